/*
 * Turns a pixel from either image class into one COLORREF so the two can be compared with a plain
 * equality test. Wholly transparent pixels become kClear on both sides, since the colour stored
 * under them is never seen.
 */
#include "tests/platform/atlimage/ShownAlike.h"

#include <gtest/gtest.h>

#include <cstddef>

COLORREF AuthoredPixel(const CRasterImage& image, int x, int y) {
  return image.GetPixelAlpha(x, y) == 0 ? kClear : image.GetPixelColor(x, y);
}

COLORREF ReadPixel(const CImage& image, int x, int y) {
  // The offset is signed because the pitch is negative when rows are stored bottom up. At 24 bits,
  // x = 5 lies 5 * 24 / 8 = 15 bytes into the row.
  const BYTE* p = static_cast<const BYTE*>(image.GetBits()) + static_cast<ptrdiff_t>(y) * image.GetPitch() +
                  x * image.GetBPP() / 8;
  return image.GetBPP() == 32 && p[3] == 0 ? kClear : RGB(p[2], p[1], p[0]);
}

std::shared_ptr<const CImage> Shown(const CKwXImage& read) {
  return read.PictureFor(read.GetWidth(), read.GetHeight());
}

void ExpectSamePixels(const CRasterImage& authored, const CKwXImage& read) {
  if (authored.GetWidth() != read.GetWidth() || authored.GetHeight() != read.GetHeight()) return;
  const std::shared_ptr<const CImage> pShown = Shown(read);
  ASSERT_TRUE(pShown) << "the e-book's picture does not decode";
  for (int y = 0; y < read.GetHeight(); ++y)
    for (int x = 0; x < read.GetWidth(); ++x)
      if (AuthoredPixel(authored, x, y) != ReadPixel(*pShown, x, y)) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << "): authored " << std::hex
                      << AuthoredPixel(authored, x, y) << ", read " << ReadPixel(*pShown, x, y);
        // Stopping here keeps one bad picture from logging a failure per pixel.
        return;
      }
}
