#include "platform/atlimage/CKwXImage.h"
#include "platform/imagekit/ImageCodecs.h"
#include "tests/platform/imagekit/GuardedBlock.h"
#include "tests/platform/imagekit/MemoryCanvas.h"
#include "tests/platform/imagekit/TestPictures.h"

#include <gtest/gtest.h>
#include <png.h>
#include <psapi.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr COLORREF kSentinel = RGB(1, 2, 3);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// A colour that names its pixel, so a tile drawn from the wrong place shows.
COLORREF Marker(int x, int y) { return RGB(x & 0xFF, (y * 5) & 0xFF, 77); }

// A blank 24-bit picture whose every pixel holds its Marker.
void FillMarked(CKwXImage& image, int nWidth, int nHeight) {
  ASSERT_TRUE(image.Create(nWidth, nHeight, 24));
  BYTE* pBits = static_cast<BYTE*>(image.GetBits());
  for (int y = 0; y < nHeight; ++y) {
    for (int x = 0; x < nWidth; ++x) {
      BYTE* p = pBits + y * image.GetPitch() + x * 3;
      const COLORREF c = Marker(x, y);
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  }
}

bool Near(COLORREF a, COLORREF b, int nTolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= nTolerance &&
         std::abs(GetGValue(a) - GetGValue(b)) <= nTolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= nTolerance;
}

int Load(CKwXImage& image, const Bytes& bytes) {
  return CKwXImage::LoadImageFromMemory(image, bytes.data(), bytes.size());
}

struct TileCase {
  const char* pszName;
  RECT rect;
};

TEST(CKwXImageTest, TilesCoverTheRectangleAndNothingBeyond) {
  CKwXImage tile;
  FillMarked(tile, 100, 40);
  const TileCase cases[] = {
      {"nine tiles, the last column and row cut", {0, 0, 250, 100}},
      {"exactly four tiles wide", {0, 0, 400, 40}},
      {"away from the origin", {30, 10, 170, 95}},
  };
  for (const TileCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    MemoryCanvas canvas(450, 130, kSentinel);
    CKwXImage::DrawTiled(tile, canvas.Dc(), c.rect);
    int nWrong = 0;
    for (int y = 0; y < 130; ++y) {
      for (int x = 0; x < 450; ++x) {
        const bool bInside = x >= c.rect.left && x < c.rect.right && y >= c.rect.top &&
                             y < c.rect.bottom;
        const COLORREF expected =
            bInside ? Marker((x - c.rect.left) % 100, (y - c.rect.top) % 40) : kSentinel;
        if (canvas.Pixel(x, y) != expected && nWrong++ < 3)
          ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
      }
    }
    EXPECT_EQ(nWrong, 0);
  }
}

TEST(CKwXImageTest, AnEmptyPictureTilesNothing) {
  CKwXImage empty;
  MemoryCanvas canvas(50, 50, kSentinel);
  CKwXImage::DrawTiled(empty, canvas.Dc(), RECT{0, 0, 50, 50});
  EXPECT_EQ(canvas.Pixel(0, 0), kSentinel);
  EXPECT_EQ(canvas.Pixel(49, 49), kSentinel);
}

TEST(CKwXImageTest, CopiedRectangleLandsAtTheDestinationOrigin) {
  CKwXImage source, dest;
  FillMarked(source, 200, 100);
  ASSERT_TRUE(dest.Create(150, 80, 24));
  {
    HDC hdc = dest.GetDC();
    RECT all = {0, 0, 150, 80};
    HBRUSH hBrush = CreateSolidBrush(kSentinel);
    FillRect(hdc, &all, hBrush);
    DeleteObject(hBrush);
    dest.ReleaseDC();
  }
  CKwXImage::CopyImageRect(source, dest, 10, 20, 110, 70);
  MemoryCanvas canvas(150, 80, kGreen);
  ASSERT_TRUE(dest.Draw(canvas.Dc(), RECT{0, 0, 150, 80}));
  int nWrong = 0;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 150; ++x) {
      const COLORREF expected = x < 100 && y < 50 ? Marker(x + 10, y + 20) : kSentinel;
      if (canvas.Pixel(x, y) != expected && nWrong++ < 3)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(nWrong, 0);
}

TEST(CKwXImageTest, PngWithTransparencyBlendsAndJpegCoversWhatLiesBelow) {
  CKwXImage png, jpeg;
  EXPECT_EQ(Load(png, MakePng(PNG_COLOR_TYPE_RGB_ALPHA, 8, false)), 1);
  ASSERT_FALSE(png.IsNull());
  EXPECT_TRUE(png.HasAlphaChannel());
  EXPECT_EQ(png.GetWidth(), kPatternWidth);
  EXPECT_EQ(png.GetHeight(), kPatternHeight);

  BYTE* pJpeg = nullptr;
  size_t nJpeg = 0;
  ASSERT_TRUE(PatternImage().Encode(pJpeg, nJpeg, ImageFormatJpeg));
  const Bytes jpegBytes(pJpeg, pJpeg + nJpeg);
  delete[] pJpeg;
  EXPECT_EQ(Load(jpeg, jpegBytes), 1);
  ASSERT_FALSE(jpeg.IsNull());
  EXPECT_FALSE(jpeg.HasAlphaChannel());
  CRasterImage authored;
  ASSERT_TRUE(authored.Decode(jpegBytes.data(), jpegBytes.size()));

  MemoryCanvas canvas(2 * kPatternWidth, kPatternHeight, kGreen);
  png.Draw(canvas.Dc(), RECT{0, 0, kPatternWidth, kPatternHeight});
  jpeg.Draw(canvas.Dc(), RECT{kPatternWidth, 0, 2 * kPatternWidth, kPatternHeight});
  for (int x = 0; x < kPatternWidth; ++x) {
    SCOPED_TRACE(x);
    // Row 0 is half transparent: half the pattern, half the green below.
    const COLORREF c = PatternColour(x, 0);
    const COLORREF half = RGB(GetRValue(c) / 2, (GetGValue(c) + 255) / 2, GetBValue(c) / 2);
    EXPECT_TRUE(Near(canvas.Pixel(x, 0), half, 3));
    EXPECT_TRUE(Near(canvas.Pixel(x, 1), PatternColour(x, 1), 1));
    // JPEG keeps no transparency: it shows as the authoring program decodes it, none of the green.
    EXPECT_TRUE(Near(canvas.Pixel(kPatternWidth + x, 0), authored.GetPixelColor(x, 0), 1));
  }
}

TEST(CKwXImageTest, ATransparentColourIsLeftOutWhenDrawing) {
  CKwXImage image;
  FillMarked(image, 4, 1);
  image.SetTransparentColor(Marker(1, 0));
  MemoryCanvas canvas(4, 1, kGreen);
  image.Draw(canvas.Dc(), RECT{0, 0, 4, 1});
  EXPECT_EQ(canvas.Pixel(0, 0), Marker(0, 0));
  EXPECT_EQ(canvas.Pixel(1, 0), kGreen);
  EXPECT_EQ(canvas.Pixel(2, 0), Marker(2, 0));
}

// The PNG's header declares another size (its CRC made right again, so the size is what is read).
Bytes PngDeclaring(unsigned nWidth, unsigned nHeight) {
  Bytes b = MakePng(PNG_COLOR_TYPE_RGB, 8, false);
  auto set32 = [&b](size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (24 - 8 * i));
  };
  set32(16, nWidth);
  set32(20, nHeight);
  set32(29, static_cast<unsigned>(crc32(0, &b[12], 17)));
  return b;
}

size_t PeakWorkingSet() {
  PROCESS_MEMORY_COUNTERS pmc = {};
  pmc.cb = sizeof pmc;
  GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
  return pmc.PeakWorkingSetSize;
}

TEST(CKwXImageTest, WhatDoesNotDecodeLeavesTheImageEmpty) {
  const Bytes junk = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  const Bytes truncated = [] {
    Bytes b = MakePng(PNG_COLOR_TYPE_RGB, 8, false);
    b.resize(b.size() / 2);
    return b;
  }();
  const size_t nBaseline = PeakWorkingSet();
  for (const Bytes& bytes : {junk, truncated, PngDeclaring(40000, 40000), Bytes()}) {
    CKwXImage image;
    EXPECT_EQ(Load(image, bytes), 1);
    EXPECT_TRUE(image.IsNull());
    EXPECT_EQ(image.GetWidth(), 0);
  }
  // Wine may report a peak below an earlier one (trimmed pages), so only growth counts.
  const size_t nPeak = PeakWorkingSet();
  EXPECT_LT(nPeak > nBaseline ? nPeak - nBaseline : 0, 64u * 1024 * 1024);
}

// A JPEG whose segment declares more bytes than the data hold reads as the authoring program
// reads it: the same decoder takes it or refuses it in both.
TEST(CKwXImageTest, JpegSegmentRunningPastTheDataReadsAsTheAuthoringProgramReadsIt) {
  BYTE* pJpeg = nullptr;
  size_t nJpeg = 0;
  ASSERT_TRUE(PatternImage().Encode(pJpeg, nJpeg, ImageFormatJpeg));
  const Bytes whole(pJpeg, pJpeg + nJpeg);
  delete[] pJpeg;
  const Bytes overrun = {0xFF, 0xE4, 0xD1, 0xDE, 'x', 'y'};
  Bytes atStart = whole;
  atStart.insert(atStart.begin() + 2, overrun.begin(), overrun.end());
  Bytes insteadOfEnd(whole.begin(), whole.end() - 2);
  insteadOfEnd.insert(insteadOfEnd.end(), overrun.begin(), overrun.end());
  for (const Bytes* pBytes : {&atStart, &insteadOfEnd}) {
    SCOPED_TRACE(pBytes == &atStart ? "at the start" : "instead of the end");
    CRasterImage authored;
    const bool bAuthored = authored.Decode(pBytes->data(), pBytes->size());
    CKwXImage image;
    EXPECT_EQ(Load(image, *pBytes), 1);
    EXPECT_EQ(bAuthored, !image.IsNull());
    EXPECT_EQ(authored.GetWidth(), image.GetWidth());
  }
}

TEST(CKwXImageTest, LentDeviceContextIsSharedUntilTheLastRelease) {
  CKwXImage image;
  FillMarked(image, 3, 3);
  HDC hFirst = image.GetDC();
  HDC hSecond = image.GetDC();
  EXPECT_EQ(hFirst, hSecond);
  image.ReleaseDC();
  EXPECT_EQ(GetPixel(hFirst, 2, 1), Marker(2, 1));
  image.ReleaseDC();
  CKwXImage empty;
  EXPECT_EQ(empty.GetDC(), nullptr);
}

// A photo-like JPEG: every pixel differs from its neighbours, so its bytes span many of the
// pieces a masked block is restored in, and a byte restored wrongly shows in the pixels.
Bytes NoisyJpeg(int nWidth, int nHeight) {
  ImagePixels pixels;
  EXPECT_TRUE(AllocatePixels(pixels, nWidth, nHeight));
  unsigned seed = 12345;
  for (RGBQUAD& px : pixels.arrPixels) {
    seed = seed * 1103515245u + 12345u;
    px = RGBQUAD{static_cast<BYTE>(seed >> 8), static_cast<BYTE>(seed >> 16),
                 static_cast<BYTE>(seed >> 24), 255};
  }
  Bytes jpeg;
  EXPECT_TRUE(EncodeJpeg(pixels, 95, jpeg));
  return jpeg;
}

// Every pixel of the picture against the decoder's own output for the plain bytes.
::testing::AssertionResult SamePixels(const CImage& picture, const ImagePixels& expected) {
  if (picture.GetWidth() != expected.nWidth || picture.GetHeight() != expected.nHeight)
    return ::testing::AssertionFailure() << "size " << picture.GetWidth() << "x" << picture.GetHeight();
  const BYTE* pBits = static_cast<const BYTE*>(const_cast<CImage&>(picture).GetBits());
  for (int y = 0; y < expected.nHeight; ++y) {
    for (int x = 0; x < expected.nWidth; ++x) {
      const BYTE* p = pBits + static_cast<ptrdiff_t>(y) * picture.GetPitch() + x * 3;
      const RGBQUAD& want = PixelAt(expected, x, y);
      if (p[0] != want.rgbBlue || p[1] != want.rgbGreen || p[2] != want.rgbRed)
        return ::testing::AssertionFailure() << "pixel " << x << "," << y;
    }
  }
  return ::testing::AssertionSuccess();
}

// A JPEG block kept where it lies, scrambled or not, is read for its header only and decodes, at
// every reduction, to what the plain bytes decode to.
TEST(KeptBlock, AJpegBlockDecodesAsItsPlainBytesWhateverItsMask) {
  const Bytes plain = NoisyJpeg(640, 480);
  ASSERT_GT(plain.size(), 64u * 1024);
  for (BYTE mask : {BYTE{0}, BYTE{0x5A}, BYTE{0xFF}}) {
    SCOPED_TRACE(static_cast<int>(mask));
    const Bytes block = Masked(plain, mask);
    CKwXImage image;
    ASSERT_TRUE(CKwXImage::KeepImageBlock(image, block.data(), block.size(), mask));
    EXPECT_TRUE(image.IsStored());
    EXPECT_EQ(640, image.GetWidth());
    EXPECT_EQ(480, image.GetHeight());
    for (int nDenominator : {1, 2, 8}) {
      ImagePixels expected;
      ASSERT_TRUE(DecodeJpegScaled(plain.data(), plain.size(), nDenominator, expected));
      const std::shared_ptr<const CImage> pPicture =
          image.PictureFor(640 / nDenominator, 480 / nDenominator);
      ASSERT_TRUE(pPicture) << nDenominator;
      EXPECT_TRUE(SamePixels(*pPicture, expected)) << "1/" << nDenominator;
    }
  }
}

// A kept photo wanted at a size between two scales of the decoder comes at exactly that size:
// the larger decoding averaged down, kept so the next drawing finds it. At a scale's own size it
// is that decoding; a picture holding its pixels is itself.
TEST(KeptBlock, APictureAtASizeIsTheDecodingAveragedToItAndIsKept) {
  const Bytes plain = NoisyJpeg(640, 480);
  CKwXImage image;
  ASSERT_TRUE(CKwXImage::KeepImageBlock(image, plain.data(), plain.size(), 0));
  ImagePixels half, expected;
  ASSERT_TRUE(DecodeJpegScaled(plain.data(), plain.size(), 2, half));
  ASSERT_TRUE(ShrinkPixels(half, 200, 150, expected));
  const std::shared_ptr<const CImage> pPicture = image.PictureAt(200, 150);
  ASSERT_TRUE(pPicture);
  EXPECT_TRUE(SamePixels(*pPicture, expected));
  EXPECT_EQ(pPicture, image.PictureAt(200, 150)) << "decoded again";
  const std::shared_ptr<const CImage> pScale = image.PictureAt(320, 240);
  ASSERT_TRUE(pScale);
  EXPECT_TRUE(SamePixels(*pScale, half));
  EXPECT_EQ(pScale, image.PictureFor(320, 240)) << "one decoding for both";

  CKwXImage own;
  FillMarked(own, 100, 40);
  EXPECT_EQ(static_cast<const CImage*>(&own), own.PictureAt(50, 20).get());
}

// Other formats are kept as their block too, read where it lies (restored into a passing copy
// when it is scrambled) each time they are decoded.
TEST(KeptBlock, AnotherFormatIsKeptAsItsBlockAndDecodedWhenDrawn) {
  const Bytes plain = MakePng(PNG_COLOR_TYPE_RGB, 8, false);
  for (BYTE mask : {BYTE{0}, BYTE{0x5A}}) {
    SCOPED_TRACE(static_cast<int>(mask));
    Bytes block = Masked(plain, mask);
    CKwXImage image;
    ASSERT_TRUE(CKwXImage::KeepImageBlock(image, block.data(), block.size(), mask));
    EXPECT_TRUE(image.IsStored());
    EXPECT_EQ(kPatternWidth, image.GetWidth());
    EXPECT_EQ(kPatternHeight, image.GetHeight());
    ImagePixels expected;
    ASSERT_TRUE(DecodePng(plain.data(), plain.size(), expected));
    const std::shared_ptr<const CImage> pPicture = image.PictureFor(kPatternWidth, kPatternHeight);
    ASSERT_TRUE(pPicture);
    EXPECT_TRUE(SamePixels(*pPicture, expected));
    // No copy is held: a decoding at another size reads the block where it lies.
    std::fill(block.begin(), block.end(), BYTE{0});
    EXPECT_FALSE(image.PictureFor(3, 2));
  }
}

// A damaged block ending where readable memory ends: neither taking it nor drawing it reads a
// byte past it.
TEST(KeptBlock, ADamagedBlockIsNeverReadPastItsEnd) {
  const BYTE mask = 0x5A;
  const Bytes plain = NoisyJpeg(320, 240);
  Bytes overrun = plain;
  const Bytes segment = {0xFF, 0xE4, 0xD1, 0xDE, 'x', 'y'};
  overrun.insert(overrun.begin() + 2, segment.begin(), segment.end());
  const struct {
    const char* pszName;
    Bytes bytes;
    bool bHeaderReads;
  } cases[] = {
      {"cut in its scan", Bytes(plain.begin(), plain.begin() + plain.size() / 2), true},
      {"a segment running past the end", overrun, false},
      {"its first bytes only", Bytes(plain.begin(), plain.begin() + 3), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    const GuardedBlock block(Masked(c.bytes, mask));
    ASSERT_TRUE(block.Data());
    CKwXImage image;
    EXPECT_EQ(c.bHeaderReads, CKwXImage::KeepImageBlock(image, block.Data(), block.Size(), mask));
    EXPECT_EQ(c.bHeaderReads, image.IsStored());
    EXPECT_FALSE(image.PictureFor(320, 240));
  }
}

// Every pixel of the picture, as its bitmap holds it, within the tolerance of the expected ones;
// the alpha channel too where the picture has one.
::testing::AssertionResult NearPixels(const CImage& picture, const ImagePixels& expected,
                                      int nTolerance) {
  if (picture.GetWidth() != expected.nWidth || picture.GetHeight() != expected.nHeight)
    return ::testing::AssertionFailure() << "size " << picture.GetWidth() << "x" << picture.GetHeight();
  const int nBytes = picture.GetBPP() / 8;
  const auto close = [nTolerance](BYTE a, BYTE b) { return std::abs(a - b) <= nTolerance; };
  for (int y = 0; y < expected.nHeight; ++y) {
    for (int x = 0; x < expected.nWidth; ++x) {
      const BYTE* p = static_cast<const BYTE*>(picture.GetBits()) +
                      static_cast<ptrdiff_t>(y) * picture.GetPitch() + x * nBytes;
      const RGBQUAD& want = PixelAt(expected, x, y);
      if (!close(p[0], want.rgbBlue) || !close(p[1], want.rgbGreen) || !close(p[2], want.rgbRed) ||
          (nBytes == 4 && !close(p[3], want.rgbReserved)))
        return ::testing::AssertionFailure() << "pixel " << x << "," << y;
    }
  }
  return ::testing::AssertionSuccess();
}

// A book's picture of any format is kept as its bytes: wanted smaller than it is, it comes at
// exactly that size, its decoding averaged (premultiplied where it blends), made once into the
// cache of decodings and kept there until the picture goes; at its own size or larger, its whole
// decoding, kept there too.
TEST(KeptPicture, EveryFormatAskedSmallerIsItsDecodingAveragedOnceUntilItGoes) {
  const ImagePixels opaque = StripedPixels(300, 200, StripeAlpha::Opaque);
  const ImagePixels graded = StripedPixels(300, 200, StripeAlpha::Graded);
  const ImagePixels cutout = StripedPixels(300, 200, StripeAlpha::Cutout);
  Bytes gif, transparentGif;
  ASSERT_TRUE(EncodeGif(opaque, gif));
  ASSERT_TRUE(EncodeGif(cutout, transparentGif));
  const struct {
    const char* pszName;
    Bytes bytes;
    const ImagePixels& pixels;
  } cases[] = {
      {"PNG", PngOf(opaque, false), opaque},
      {"PNG with alpha", PngOf(graded, true), graded},
      {"BMP", BmpOf(opaque), opaque},
      {"GIF", gif, opaque},
      {"transparent GIF", transparentGif, cutout},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    CKwXImage image;
    ASSERT_TRUE(CKwXImage::KeepImageBytes(image, Bytes(c.bytes)));
    ASSERT_TRUE(image.IsStored());
    EXPECT_EQ(nullptr, image.GetBits()) << "decoded when taken";
    ImagePixels expected;
    ASSERT_TRUE(ShrinkPixels(Premultiplied(c.pixels), 130, 70, expected));
    const size_t nKept = CKwXImage::DecodedPictures().Count();
    const std::shared_ptr<const CImage> pSmaller = image.PictureAt(130, 70);
    ASSERT_TRUE(pSmaller);
    EXPECT_EQ(130, pSmaller->GetWidth());
    EXPECT_EQ(70, pSmaller->GetHeight());
    EXPECT_EQ(c.pixels.bAlpha, pSmaller->HasAlphaChannel());
    EXPECT_TRUE(NearPixels(*pSmaller, expected, 2));
    EXPECT_EQ(pSmaller, image.PictureAt(130, 70)) << "made again";
    EXPECT_EQ(pSmaller, image.PictureFor(130, 70));
    const std::shared_ptr<const CImage> pWhole = image.PictureAt(300, 200);
    ASSERT_TRUE(pWhole);
    EXPECT_TRUE(NearPixels(*pWhole, Premultiplied(c.pixels), 1));
    EXPECT_EQ(pWhole, image.PictureAt(600, 400));
    EXPECT_EQ(nKept + 2, CKwXImage::DecodedPictures().Count());
    image.Destroy();
    EXPECT_EQ(nKept, CKwXImage::DecodedPictures().Count()) << "kept after the picture went";
  }
}

}  // namespace

// The process's committed memory as the system counts it, which includes what its allocator keeps
// for later after a block was freed.
long long PagefileBytes() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  EXPECT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters));
  return static_cast<long long>(counters.PagefileUsage);
}

struct ShrinkCase {
  const char* pszName;
  int nWidth, nHeight;  // the picture's
  RECT rect;            // where it is drawn on a 330 x 250 canvas
};

// A picture drawn smaller than itself shows the pixels the system's plain stretch picks, wherever
// it lies on the canvas, cut at the canvas's edges or not.
TEST(CKwXImageTest, APictureDrawnSmallerShowsThePixelsAPlainStretchPicks) {
  const ShrinkCase cases[] = {
      {"smaller both ways", 1000, 700, {0, 0, 320, 240}},
      {"a tall strip shortened only", 127, 3000, {0, 0, 127, 240}},
      {"narrowed, lengthened", 700, 100, {5, 7, 91, 240}},
      {"away from the origin", 333, 777, {17, 3, 117, 203}},
      {"cut by the canvas's edges", 900, 900, {-40, 200, 300, 400}},
      {"larger than itself", 50, 40, {2, 2, 322, 242}},
  };
  for (const ShrinkCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    CKwXImage picture;
    FillMarked(picture, c.nWidth, c.nHeight);
    MemoryCanvas drawn(330, 250, kSentinel), stretched(330, 250, kSentinel);
    ASSERT_TRUE(picture.Draw(drawn.Dc(), c.rect));
    HDC hPictureDC = picture.GetDC();
    SetStretchBltMode(stretched.Dc(), COLORONCOLOR);
    StretchBlt(stretched.Dc(), c.rect.left, c.rect.top, c.rect.right - c.rect.left,
               c.rect.bottom - c.rect.top, hPictureDC, 0, 0, c.nWidth, c.nHeight, SRCCOPY);
    picture.ReleaseDC();
    int nWrong = 0;
    for (int y = 0; y < 250; ++y) {
      for (int x = 0; x < 330; ++x) {
        if (drawn.Pixel(x, y) != stretched.Pixel(x, y) && nWrong++ < 3)
          ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
      }
    }
    EXPECT_EQ(nWrong, 0);
  }
}

// Drawing a large picture as a page does, smaller than itself, costs memory of the size drawn: the
// system converting the whole picture for the draw takes a converted copy's worth at every draw
// (the process's peak grows by it), which its allocator may hold after the picture is gone.
TEST(CKwXImageTest, ALargePictureDrawnSmallerLeavesNoMemoryOfItsSize) {
  const long long nBefore = PagefileBytes();
  CKwXImage picture;
  FillMarked(picture, 2400, 2400);
  const size_t nPeakBefore = PeakWorkingSet();
  for (int i = 0; i < 2; ++i) {
    MemoryCanvas canvas(320, 240, kSentinel);
    ASSERT_TRUE(picture.Draw(canvas.Dc(), RECT{0, 0, 320, 240}));
  }
  // Wine may report a peak below an earlier one (trimmed pages), so only growth counts.
  const size_t nPeak = PeakWorkingSet();
  EXPECT_LT(nPeak > nPeakBefore ? nPeak - nPeakBefore : 0, 8u << 20)
      << "memory taken while drawing the picture";
  picture.Destroy();
  EXPECT_LT(PagefileBytes() - nBefore, 8LL << 20) << "memory kept after drawing the picture";
}

// A book's pictures hold only their bytes, whatever their format: many large GIFs, each drawn in
// turn at its whole size and again, take no more memory than the cache of decodings holds, which
// keeps within its bound however many pictures there are.
TEST(KeptPicture, ManyLargePicturesDrawnInTurnTakeNoMoreThanTheCacheOfDecodings) {
  constexpr int kSide = 2048;
  constexpr int kPictures = 24;
  Bytes gif;
  ASSERT_TRUE(EncodeGif(StripedPixels(kSide, kSide, StripeAlpha::Opaque), gif));
  DecodedPictureCache<CImage>& cache = CKwXImage::DecodedPictures();
  const long long nBefore = PagefileBytes();
  std::vector<CKwXImage> pictures(kPictures);
  for (CKwXImage& picture : pictures) ASSERT_TRUE(CKwXImage::KeepImageBytes(picture, Bytes(gif)));
  const long long nBytesHeld = static_cast<long long>(gif.size()) * kPictures;
  EXPECT_LT(PagefileBytes() - nBefore, nBytesHeld + (16LL << 20)) << "more than their bytes";
  for (int nPass = 0; nPass < 2; ++nPass)
    for (const CKwXImage& picture : pictures) ASSERT_TRUE(picture.PictureFor(kSide, kSide));
  EXPECT_LE(cache.Bytes(), cache.Bound());
  EXPECT_LT(PagefileBytes() - nBefore,
            nBytesHeld + static_cast<long long>(cache.Bound()) + (64LL << 20));
}
