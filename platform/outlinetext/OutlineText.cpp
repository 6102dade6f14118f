#include "platform/outlinetext/OutlineText.h"

#include <cmath>

namespace {

// Samples per pixel along each axis. The system's GDI+ fills a path without smoothing and with
// its points snapped to whole pixels, so a stroke narrower than a pixel, or lying across two,
// covers no pixel centre and is lost ('a' reads as '3' at 16 pixels, 'W' falls apart at 12).
// Drawn this many times larger and each block of samples averaged into one pixel, every stroke
// of a quarter pixel or more leaves its share of colour, and edges come out smoothed.
constexpr int kSamples = 4;

// The outlines of a string at a point, in a font of that pixel size (its em). The line is laid
// out as a default string format lays out text: a sixth of the em before its first glyph, which
// the system's path leaves out.
void AddString(Gdiplus::GraphicsPath& path, const Gdiplus::FontFamily& family, INT nStyle,
               int nPixelSize, const wchar_t* pszText, Gdiplus::Point at,
               const Gdiplus::StringFormat& format) {
  const Gdiplus::REAL fEm = static_cast<Gdiplus::REAL>(nPixelSize);
  const Gdiplus::PointF origin(static_cast<Gdiplus::REAL>(at.X) + fEm / 6.0f,
                               static_cast<Gdiplus::REAL>(at.Y));
  path.AddString(pszText, -1, &family, nStyle, fEm, origin, &format);
}

void StrokePath(Gdiplus::Graphics& graphics, const Gdiplus::GraphicsPath& path,
                Gdiplus::Color color, int nThickness) {
  if (nThickness <= 0) return;
  Gdiplus::Pen pen(color, static_cast<Gdiplus::REAL>(nThickness));
  pen.SetLineJoin(Gdiplus::LineJoinRound);
  graphics.DrawPath(&pen, &path);
}

// Whole pixels holding the bounds, with a pixel to spare on every side.
Gdiplus::Rect PixelsAround(const Gdiplus::RectF& bounds) {
  const INT left = static_cast<INT>(std::floor(bounds.X)) - 1;
  const INT top = static_cast<INT>(std::floor(bounds.Y)) - 1;
  const INT right = static_cast<INT>(std::ceil(bounds.X + bounds.Width)) + 1;
  const INT bottom = static_cast<INT>(std::ceil(bounds.Y + bounds.Height)) + 1;
  return Gdiplus::Rect(left, top, right - left, bottom - top);
}

// Each kSamples x kSamples block of the samples as one pixel of `pixels` (both 32-bit ARGB):
// colours weighted by their cover, the cover averaged.
bool AverageSamples(Gdiplus::Bitmap& samples, Gdiplus::Bitmap& pixels) {
  const INT nWidth = static_cast<INT>(pixels.GetWidth());
  const INT nHeight = static_cast<INT>(pixels.GetHeight());
  Gdiplus::Rect fine(0, 0, nWidth * kSamples, nHeight * kSamples);
  Gdiplus::Rect coarse(0, 0, nWidth, nHeight);
  Gdiplus::BitmapData in = {}, out = {};
  if (samples.LockBits(&fine, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &in) !=
      Gdiplus::Ok)
    return false;
  if (pixels.LockBits(&coarse, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &out) !=
      Gdiplus::Ok) {
    samples.UnlockBits(&in);
    return false;
  }
  const auto* pIn = static_cast<const BYTE*>(in.Scan0);
  auto* pOut = static_cast<BYTE*>(out.Scan0);
  for (INT y = 0; y < nHeight; ++y) {
    auto* row = reinterpret_cast<UINT32*>(pOut + static_cast<ptrdiff_t>(y) * out.Stride);
    for (INT x = 0; x < nWidth; ++x) {
      UINT32 a = 0, r = 0, g = 0, b = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        const auto* sample = reinterpret_cast<const UINT32*>(
            pIn + static_cast<ptrdiff_t>(y * kSamples + sy) * in.Stride);
        for (int sx = 0; sx < kSamples; ++sx) {
          const UINT32 argb = sample[x * kSamples + sx];
          const UINT32 alpha = argb >> 24;
          a += alpha;
          r += ((argb >> 16) & 0xFF) * alpha;
          g += ((argb >> 8) & 0xFF) * alpha;
          b += (argb & 0xFF) * alpha;
        }
      }
      UINT32 value = 0;
      if (a) {
        const UINT32 cover = (a + kSamples * kSamples / 2) / (kSamples * kSamples);
        value = (cover << 24) | (((r + a / 2) / a) << 16) | (((g + a / 2) / a) << 8) |
                ((b + a / 2) / a);
      }
      row[x] = value;
    }
  }
  pixels.UnlockBits(&out);
  samples.UnlockBits(&in);
  return true;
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

void OutlineText::DrawLayers(Gdiplus::Graphics& graphics, const Gdiplus::FontFamily& family,
                             INT nStyle, int nPixelSize, const wchar_t* pszText,
                             Gdiplus::Point at, const Gdiplus::StringFormat& format) const {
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
  graphics.FillPath(m_pFill.get(), &path);
}

bool OutlineText::DrawString(Gdiplus::Graphics& graphics, const Gdiplus::FontFamily& family,
                             INT nStyle, int nPixelSize, const wchar_t* pszText,
                             Gdiplus::Point at, const Gdiplus::StringFormat& format) const {
  if (!m_pFill) return false;
  Gdiplus::RectF bounds;
  if (!OutlineBounds(family, nStyle, nPixelSize, pszText, at, format, bounds)) return false;
  if (m_bShadow) {
    const INT nReach = m_nShadowThickness > m_nThickness ? m_nShadowThickness : m_nThickness;
    Gdiplus::RectF shifted(bounds);
    shifted.Offset(static_cast<Gdiplus::REAL>(m_shadowOffset.X),
                   static_cast<Gdiplus::REAL>(m_shadowOffset.Y));
    shifted.Inflate(static_cast<Gdiplus::REAL>(nReach), static_cast<Gdiplus::REAL>(nReach));
    Gdiplus::RectF::Union(bounds, bounds, shifted);
  }
  const Gdiplus::Rect area = PixelsAround(bounds);
  if (area.Width <= 0 || area.Height <= 0) return true;
  Gdiplus::Bitmap samples(area.Width * kSamples, area.Height * kSamples, PixelFormat32bppARGB);
  Gdiplus::Bitmap pixels(area.Width, area.Height, PixelFormat32bppARGB);
  if (samples.GetLastStatus() != Gdiplus::Ok || pixels.GetLastStatus() != Gdiplus::Ok)
    return false;
  {
    Gdiplus::Graphics fine(&samples);
    fine.Clear(Gdiplus::Color(0, 0, 0, 0));
    fine.ScaleTransform(static_cast<Gdiplus::REAL>(kSamples), static_cast<Gdiplus::REAL>(kSamples));
    fine.TranslateTransform(static_cast<Gdiplus::REAL>(-area.X), static_cast<Gdiplus::REAL>(-area.Y));
    DrawLayers(fine, family, nStyle, nPixelSize, pszText, at, format);
  }
  if (!AverageSamples(samples, pixels)) return false;
  // Laid over the target pixel for pixel.
  const Gdiplus::GraphicsState state = graphics.Save();
  graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
  graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  const Gdiplus::Status drawn = graphics.DrawImage(&pixels, area, 0, 0, area.Width, area.Height,
                                                   Gdiplus::UnitPixel);
  graphics.Restore(state);
  return drawn == Gdiplus::Ok;
}
