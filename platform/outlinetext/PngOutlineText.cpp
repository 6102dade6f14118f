#include "platform/outlinetext/PngOutlineText.h"

#include <cmath>

bool PngOutlineText::DrawString(const Gdiplus::FontFamily& family, INT nStyle, int nPixelSize,
                                const wchar_t* pszText, Gdiplus::Point at,
                                const Gdiplus::StringFormat& format) const {
  if (!m_pTarget) return false;
  Gdiplus::RectF bounds;
  if (!OutlineBounds(family, nStyle, nPixelSize, pszText, at, format, bounds)) return false;
  // Glyph cells start with some space and a thick outline reaches left of the cell: move the
  // outlines so that none of them falls left of or above the point.
  const Gdiplus::Point placed(at.X + static_cast<INT>(std::ceil(at.X - bounds.X)),
                              at.Y + static_cast<INT>(std::ceil(at.Y - bounds.Y)));
  Gdiplus::Graphics graphics(m_pTarget);
  if (graphics.GetLastStatus() != Gdiplus::Ok) return false;
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  return OutlineText::DrawString(graphics, family, nStyle, nPixelSize, pszText, placed, format);
}
