// Outlined text over GDI+ paths: the glyph outlines of a string are filled with a colour or a
// brush and stroked with an outline pen, optionally over a shadow of the same outlines drawn
// first at an offset. The outlines are drawn at several samples per pixel and laid over the
// target smoothed, so no stroke is lost however thin.
#pragma once
#include <windows.h>

#include <gdiplus.h>

#include <memory>

class OutlineText {
 public:
  OutlineText();
  ~OutlineText();
  OutlineText(const OutlineText&) = delete;
  OutlineText& operator=(const OutlineText&) = delete;

  // Fill and outline; a thickness of 0 strokes nothing.
  void TextOutline(Gdiplus::Color fill, Gdiplus::Color outline, int nThickness);
  // The brush is copied.
  void TextOutline(const Gdiplus::Brush& fill, Gdiplus::Color outline, int nThickness);

  void EnableShadow(bool bEnable) { m_bShadow = bEnable; }
  // The shadow's outline is stroked `nThickness` wide and filled in the same colour.
  void Shadow(Gdiplus::Color color, int nThickness, Gdiplus::Point offset);

  // Bounds of the string's outlines drawn at `at` (the outline pen included).
  bool MeasureString(const Gdiplus::FontFamily& family, INT nStyle, int nPixelSize,
                     const wchar_t* pszText, Gdiplus::Point at,
                     const Gdiplus::StringFormat& format, float& fWidth, float& fHeight) const;
  bool DrawString(Gdiplus::Graphics& graphics, const Gdiplus::FontFamily& family, INT nStyle,
                  int nPixelSize, const wchar_t* pszText, Gdiplus::Point at,
                  const Gdiplus::StringFormat& format) const;

 protected:
  // Where the string's outlines drawn at `at` lie, the outline pen included.
  bool OutlineBounds(const Gdiplus::FontFamily& family, INT nStyle, int nPixelSize,
                     const wchar_t* pszText, Gdiplus::Point at,
                     const Gdiplus::StringFormat& format, Gdiplus::RectF& bounds) const;

 private:
  // Shadow, outline and fill, in that order, straight onto the graphics.
  void DrawLayers(Gdiplus::Graphics& graphics, const Gdiplus::FontFamily& family, INT nStyle,
                  int nPixelSize, const wchar_t* pszText, Gdiplus::Point at,
                  const Gdiplus::StringFormat& format) const;

  std::unique_ptr<Gdiplus::Brush> m_pFill;
  Gdiplus::Color m_outline;
  int m_nThickness = 0;
  bool m_bShadow = false;
  Gdiplus::Color m_shadow;
  int m_nShadowThickness = 0;
  Gdiplus::Point m_shadowOffset;
};
