// Outlined text drawn into a transparent bitmap, as the music box's animated labels are made: the
// bitmap is sized from the measured text and keeps everything the glyphs do not cover clear.
#include "platform/outlinetext/PngOutlineText.h"

#include <gtest/gtest.h>

namespace {

class PngOutlineTextTest : public ::testing::Test {
 protected:
  PngOutlineTextTest() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
  }
  ~PngOutlineTextTest() override { Gdiplus::GdiplusShutdown(token); }
  ULONG_PTR token = 0;
};

TEST_F(PngOutlineTextTest, DrawsTheLabelWholeOnATransparentBitmap) {
  const Gdiplus::FontFamily family(L"Tahoma");
  ASSERT_EQ(Gdiplus::Ok, family.GetLastStatus());
  const Gdiplus::Color body(0xFF7DBEFF), outline(0xFF0079F2);
  PngOutlineText label;
  label.TextOutline(body, outline, 8);
  const Gdiplus::StringFormat format;
  const Gdiplus::Point origin(0, 0);
  float fWidth = 0, fHeight = 0;
  ASSERT_TRUE(label.MeasureString(family, Gdiplus::FontStyleBold, 48, L"Lyric", origin, format,
                                  fWidth, fHeight));
  const int nWidth = static_cast<int>(fWidth + 5), nHeight = static_cast<int>(fHeight + 5);
  Gdiplus::Bitmap bitmap(nWidth, nHeight, PixelFormat32bppARGB);
  label.SetPngImage(&bitmap);
  ASSERT_TRUE(label.DrawString(family, Gdiplus::FontStyleBold, 48, L"Lyric", origin, format));

  int nBody = 0, nOutline = 0, nClear = 0, nBorderInk = 0;
  for (int y = 0; y < nHeight; ++y)
    for (int x = 0; x < nWidth; ++x) {
      Gdiplus::Color pixel;
      bitmap.GetPixel(x, y, &pixel);
      nBody += pixel.GetValue() == body.GetValue();
      nOutline += pixel.GetValue() == outline.GetValue();
      nClear += pixel.GetA() == 0;
      // Nothing of the label reaches the bitmap's edges: it was not cut off.
      if (x == 0 || y == 0 || x == nWidth - 1 || y == nHeight - 1) nBorderInk += pixel.GetA() != 0;
    }
  EXPECT_GT(nBody, 50);
  EXPECT_GT(nOutline, 50);
  EXPECT_GT(nClear, nWidth * nHeight / 4);
  EXPECT_EQ(0, nBorderInk);
}

TEST_F(PngOutlineTextTest, WithoutATargetNothingIsDrawn) {
  const Gdiplus::FontFamily family(L"Tahoma");
  PngOutlineText label;
  label.TextOutline(Gdiplus::Color(0xFF7DBEFF), Gdiplus::Color(0xFF0079F2), 8);
  EXPECT_FALSE(label.DrawString(family, Gdiplus::FontStyleBold, 48, L"x", Gdiplus::Point(0, 0),
                                Gdiplus::StringFormat()));
}

}  // namespace
