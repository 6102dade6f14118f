// Outlined text drawn into a picture of its own: a 32-bit bitmap with an alpha channel, so that
// what the glyphs do not cover stays transparent and the picture can be laid over anything. The
// outlines are placed with their top-left corner at the point, so a bitmap as large as the
// measured string (MeasureString) holds all of it.
#pragma once
#include "platform/outlinetext/OutlineText.h"

class PngOutlineText : public OutlineText {
 public:
  // The bitmap DrawString draws into (not owned); it should be PixelFormat32bppARGB.
  void SetPngImage(Gdiplus::Bitmap* pBitmap) { m_pTarget = pBitmap; }

  // Draws onto the target bitmap, smoothed; false without a target or when drawing failed.
  bool DrawString(const Gdiplus::FontFamily& family, INT nStyle, int nPixelSize,
                  const wchar_t* pszText, Gdiplus::Point at,
                  const Gdiplus::StringFormat& format) const;

 private:
  Gdiplus::Bitmap* m_pTarget = nullptr;
};
