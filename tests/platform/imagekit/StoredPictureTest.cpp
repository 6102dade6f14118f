// Pictures kept as their bytes: decoded when drawn, at the size drawn, into a cache of fixed
// bound; their size is always the stored one.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/imagekit/CRasterImage.h"
#include "platform/imagekit/DecodedPictureCache.h"
#include "tests/platform/imagekit/MemoryCanvas.h"

namespace {

// Within what a JPEG of one colour may lose.
bool Near(COLORREF a, COLORREF b) {
  return abs(GetRValue(a) - GetRValue(b)) < 8 && abs(GetGValue(a) - GetGValue(b)) < 8 &&
         abs(GetBValue(a) - GetBValue(b)) < 8;
}

// A JPEG of one colour.
std::vector<BYTE> SolidJpeg(int nWidth, int nHeight, RGBQUAD colour) {
  ImagePixels pixels;
  EXPECT_TRUE(AllocatePixels(pixels, nWidth, nHeight));
  for (RGBQUAD& px : pixels.arrPixels) px = colour;
  std::vector<BYTE> jpeg;
  EXPECT_TRUE(EncodeJpeg(pixels, 90, jpeg));
  return jpeg;
}

TEST(DecodeSize, JpegsUseTheDecodersReductionOthersTheDrawnSize) {
  struct Case {
    int w, h, drawW, drawH;
    bool bJpeg;
    int decodeW, decodeH, denominator;
  } cases[] = {
      {4000, 3000, 400, 300, true, 500, 375, 8},
      {4000, 3000, 600, 450, true, 1000, 750, 4},
      {4000, 3000, 1500, 1000, true, 2000, 1500, 2},
      {4000, 3000, 2500, 1875, true, 4000, 3000, 1},
      {4001, 3001, 500, 300, true, 501, 376, 8},   // rounded up, as the decoder does
      {4000, 3000, 400, 300, false, 400, 300, 1},
      {300, 200, 600, 400, true, 300, 200, 1},     // never larger than the picture
      {300, 200, 600, 100, false, 300, 100, 1},
  };
  for (const Case& c : cases) {
    int w = 0, h = 0, d = 0;
    DecodeSizeFor(c.w, c.h, c.drawW, c.drawH, c.bJpeg, w, h, d);
    EXPECT_EQ(c.decodeW, w) << c.w << " to " << c.drawW;
    EXPECT_EQ(c.decodeH, h) << c.w << " to " << c.drawW;
    EXPECT_EQ(c.denominator, d) << c.w << " to " << c.drawW;
  }
}

TEST(DecodedCache, KeepsTheMostRecentlyUsedWithinItsBound) {
  DecodedPictureCache<int> cache(100);
  cache.Add(1, 10, 10, std::make_shared<const int>(1), 40);
  cache.Add(2, 10, 10, std::make_shared<const int>(2), 40);
  ASSERT_TRUE(cache.Find(1, 10, 10));  // 1 is now the most recent
  cache.Add(3, 10, 10, std::make_shared<const int>(3), 40);
  EXPECT_LE(cache.Bytes(), cache.Bound());
  EXPECT_TRUE(cache.Find(1, 10, 10));
  EXPECT_FALSE(cache.Find(2, 10, 10));
  EXPECT_TRUE(cache.Find(3, 10, 10));
  EXPECT_FALSE(cache.Find(3, 20, 10));  // another size is another decoding
  // One larger than the bound is not kept, and pushes nothing out.
  cache.Add(4, 10, 10, std::make_shared<const int>(4), 101);
  EXPECT_FALSE(cache.Find(4, 10, 10));
  EXPECT_EQ(2u, cache.Count());
  cache.Forget(1);
  EXPECT_FALSE(cache.Find(1, 10, 10));
  EXPECT_EQ(40u, cache.Bytes());
}

TEST(StoredPicture, AJpegIsKeptAsItsBytesAndDecodedAtTheSizeDrawn) {
  const RGBQUAD red = {0, 0, 255, 255};
  std::vector<BYTE> jpeg = SolidJpeg(1600, 1200, red);
  const std::vector<BYTE> copy = jpeg;
  DecodedPictureCache<ImagePixels>& cache = CRasterImage::DecodedPictures();
  CRasterImage image;
  ASSERT_TRUE(image.Decode(std::move(jpeg), ImageFormatJpeg));
  EXPECT_TRUE(image.IsStored());
  EXPECT_EQ(1600, image.GetWidth());
  EXPECT_EQ(1200, image.GetHeight());
  const size_t nBefore = cache.Bytes();
  MemoryCanvas canvas(220, 170, RGB(255, 255, 255));
  ASSERT_TRUE(image.Draw(canvas.Dc(), RECT{10, 10, 210, 160}));
  EXPECT_TRUE(Near(RGB(255, 0, 0), canvas.Pixel(10, 10)));
  EXPECT_TRUE(Near(RGB(255, 0, 0), canvas.Pixel(209, 159)));
  EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(210, 160));
  // An eighth of the picture (200 x 150) was decoded, not the whole of it.
  EXPECT_EQ(nBefore + 200u * 150 * sizeof(RGBQUAD), cache.Bytes());
  // Stored as it came.
  const auto pBytes = image.EncodedBytes(ImageFormatJpeg);
  ASSERT_TRUE(pBytes);
  EXPECT_TRUE(*pBytes == copy);
  // Its decodings go with the last copy of the picture.
  CRasterImage other = image;
  image.Destroy();
  EXPECT_EQ(nBefore + 200u * 150 * sizeof(RGBQUAD), cache.Bytes());
  other.Destroy();
  EXPECT_EQ(nBefore, cache.Bytes());
}

TEST(StoredPicture, ChangingAPixelMakesThePixelsTheImagesOwnAndLeavesCopiesAlone) {
  CRasterImage image;
  ASSERT_TRUE(image.Decode(SolidJpeg(64, 48, RGBQUAD{255, 0, 0, 255}), ImageFormatJpeg));
  const CRasterImage copy = image;
  ASSERT_TRUE(image.SetPixelColor(1, 1, RGB(0, 255, 0)));
  EXPECT_FALSE(image.IsStored());
  EXPECT_EQ(RGB(0, 255, 0), image.GetPixelColor(1, 1));
  EXPECT_TRUE(copy.IsStored());
  EXPECT_TRUE(Near(RGB(0, 0, 255), copy.GetPixelColor(1, 1)));
}

TEST(StoredPicture, BytesWhoseHeaderReadsButNotTheRestFailWhenDrawn) {
  std::vector<BYTE> jpeg = SolidJpeg(320, 240, RGBQUAD{0, 255, 0, 255});
  // Cut just after the start of the scan: the frame is declared, its data are missing.
  size_t nScan = 0;
  for (size_t i = 0; i + 1 < jpeg.size() && !nScan; ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) nScan = i;
  ASSERT_GT(nScan, 0u);
  jpeg.resize(nScan + 24);
  CRasterImage whole;
  EXPECT_FALSE(whole.Decode(jpeg.data(), jpeg.size(), ImageFormatJpeg));
  CRasterImage kept;
  ASSERT_TRUE(kept.KeepEncoded(std::vector<BYTE>(jpeg), ImageFormatJpeg));
  EXPECT_EQ(320, kept.GetWidth());
  MemoryCanvas canvas(100, 100, RGB(255, 255, 255));
  EXPECT_FALSE(kept.Draw(canvas.Dc(), RECT{0, 0, 80, 60}));
  EXPECT_FALSE(CRasterImage().KeepEncoded(std::vector<BYTE>(10, 0), ImageFormatJpeg));
}

}  // namespace
