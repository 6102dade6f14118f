#include "platform/outlinetext/OutlineText.h"

namespace {

// The outlines of a string at a point, in a font of that pixel size.
void AddString(Gdiplus::GraphicsPath& path, const Gdiplus::FontFamily& family, INT nStyle,
               int nPixelSize, const wchar_t* pszText, Gdiplus::Point at,
               const Gdiplus::StringFormat& format) {
  path.AddString(pszText, -1, &family, nStyle, static_cast<Gdiplus::REAL>(nPixelSize), at,
                 &format);
}

void StrokePath(Gdiplus::Graphics& graphics, const Gdiplus::GraphicsPath& path,
                Gdiplus::Color color, int nThickness) {
  if (nThickness <= 0) return;
  Gdiplus::Pen pen(color, static_cast<Gdiplus::REAL>(nThickness));
  pen.SetLineJoin(Gdiplus::LineJoinRound);
  graphics.DrawPath(&pen, &path);
}

}  // namespace

OutlineText::OutlineText() = default;
OutlineText::~OutlineText() = default;

void OutlineText::TextOutline(Gdiplus::Color fill, Gdiplus::Color outline, int nThickness) {
  m_pFill = std::make_unique<Gdiplus::SolidBrush>(fill);
  m_outline = outline;
  m_nThickness = nThickness;
}

void OutlineText::TextOutline(const Gdiplus::Brush& fill, Gdiplus::Color outline,
                              int nThickness) {
  m_pFill.reset(fill.Clone());
  m_outline = outline;
  m_nThickness = nThickness;
}

void OutlineText::Shadow(Gdiplus::Color color, int nThickness, Gdiplus::Point offset) {
  m_shadow = color;
  m_nShadowThickness = nThickness;
  m_shadowOffset = offset;
}

bool OutlineText::OutlineBounds(const Gdiplus::FontFamily& family, INT nStyle, int nPixelSize,
                                const wchar_t* pszText, Gdiplus::Point at,
                                const Gdiplus::StringFormat& format,
                                Gdiplus::RectF& bounds) const {
  Gdiplus::GraphicsPath path;
  AddString(path, family, nStyle, nPixelSize, pszText, at, format);
  Gdiplus::Pen pen(m_outline, static_cast<Gdiplus::REAL>(m_nThickness > 0 ? m_nThickness : 1));
  return path.GetBounds(&bounds, nullptr, m_nThickness > 0 ? &pen : nullptr) == Gdiplus::Ok;
}

bool OutlineText::MeasureString(const Gdiplus::FontFamily& family, INT nStyle, int nPixelSize,
                                const wchar_t* pszText,
                                Gdiplus::Point at, const Gdiplus::StringFormat& format,
                                float& fWidth, float& fHeight) const {
  Gdiplus::RectF bounds;
  if (!OutlineBounds(family, nStyle, nPixelSize, pszText, at, format, bounds)) return false;
  fWidth = bounds.Width;
  fHeight = bounds.Height;
  return true;
}

bool OutlineText::DrawString(Gdiplus::Graphics& graphics, const Gdiplus::FontFamily& family,
                             INT nStyle, int nPixelSize, const wchar_t* pszText,
                             Gdiplus::Point at, const Gdiplus::StringFormat& format) const {
  if (!m_pFill) return false;
  if (m_bShadow) {
    Gdiplus::GraphicsPath shadow;
    const Gdiplus::Point shifted(at.X + m_shadowOffset.X, at.Y + m_shadowOffset.Y);
    AddString(shadow, family, nStyle, nPixelSize, pszText, shifted, format);
    Gdiplus::SolidBrush brush(m_shadow);
    graphics.FillPath(&brush, &shadow);
    StrokePath(graphics, shadow, m_shadow, m_nShadowThickness);
  }
  Gdiplus::GraphicsPath path;
  AddString(path, family, nStyle, nPixelSize, pszText, at, format);
  // The outline goes under the fill so that a thick pen does not eat into the glyphs.
  StrokePath(graphics, path, m_outline, m_nThickness);
  return graphics.FillPath(m_pFill.get(), &path) == Gdiplus::Ok;
}
