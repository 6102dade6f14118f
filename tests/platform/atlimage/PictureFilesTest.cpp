// The pictures that once ended, stalled or split the two programs' reads, each taken in as the
// authoring program's picture dialog takes a file in and stores it in a book, and each read by
// the e-book as a book's block: both show it at one size with the same pixels, or both refuse it
// naming the same size or none; neither spends long on any.
#include "author/CKwImageProcess.h"
#include "author/CPagoraApp.h"
#include "book/BookPictures.h"
#include "platform/atlimage/CKwXImage.h"
#include "tests/platform/atlimage/ShownAlike.h"
#include "tests/platform/imagekit/ForgedPictures.h"
#include "tests/platform/imagekit/GoodPictures.h"
#include "tests/platform/imagekit/TempFile.h"

#include <gtest/gtest.h>

#include <tiff.h>

#include <chrono>
#include <cstdio>
#include <functional>

CPagoraApp theApp;

namespace {

// Far above what any read should take even under an emulator beside heavy load: a read this long
// is one that stalls. The times themselves are printed.
constexpr double kSecondsAtMost = 10.0;

double SecondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(PictureFiles, BothProgramsShowOrRefuseEachAlikeAndQuickly) {
  const struct {
    const wchar_t* pszFile;
    Bytes bytes;
    bool bShown;
    int nWidth, nHeight;  // the size shown, or the size named with the refusal
  } cases[] = {
      {L"icon-three-images-first-wide-rle4.ico", IconOfThreeImagesFirstWideRle4(), false, 0, 0},
      {L"gif-comment-unterminated.gif", GifCommentUnterminatedAfterItsFrame(), true, 1, 1},
      {L"gif-cut-in-second-frame.gif", GifCutInItsSecondFrame(), true, 8, 6},
      {L"tiff-tiles-65535x16-count-max.tif", TiffOfOneTileWiderThanIt(), false, 0, 0},
      {L"icon-core-header-31x1.ico", IconWithCoreHeader(), false, 0, 0},
      {L"gif-control-extensions-100000-before-the-frame.gif", GifWithControlBlocksBeforeItsFrame(100000), true, 1, 1},
      {L"gif-first-frame-lzw-the-system-refuses.gif", GifFirstFrameLzwTheSystemRefuses(), true, 40, 40},
      {L"gif-first-frame-lzw-control.gif", GifFirstFrameLzwControl(), true, 40, 40},
      {L"png-10000-private-chunks-before-the-data.png", PngWithChunksBeforeItsData("prVt", {'x'}, 10000), true,
       kPatternWidth, kPatternHeight},
      {L"tiff-16-tags-of-count-0x80000006.tif", GreyTiffWithPrivateTags(16, TIFF_RATIONAL, 0x80000006, 8, 0), true, 8, 8},
      {L"tiff-64-tags-of-count-0xc0000000.tif", GreyTiffWithPrivateTags(64, TIFF_RATIONAL, 0xC0000000, 8, 0), true, 8, 8},
      {L"tiff-good-planar-lzw-300x200.tif", PlanarLzwTiff(300, 200), true, 300, 200},
      {L"tiff-good-tiles-512-on-300x300.tif", TiffInOneTileLargerThanIt(300, 512), true, 300, 300},
      {L"icon-good-32-bit-without-and-mask.ico", IconOf32BitsWithoutAndMask(32), true, 32, 32},
      {L"bmp-rle4-27405x170-in-174-bytes.bmp", Rle4BmpOfFewCodesForMillionsOfPixels(), true, 27405, 170},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszFile);
    // The authoring program takes the file in, as its picture dialog does.
    const TempFile file(c.bytes, c.pszFile);
    CRasterImage taken;
    PictureRefusal whyTaken;
    bool bTaken = false;
    const double fTaking = SecondsOf([&] { bTaken = ReadPictureFile(taken, file.Path(), &whyTaken); });
    // The e-book reads the same bytes as a book's block and draws them.
    CKwXImage read;
    PictureRefusal whyRead;
    bool bRead = false;
    const double fReading = SecondsOf([&] {
      bRead = CKwXImage::KeepImageBytes(read, Bytes(c.bytes), &whyRead) && Shown(read) != nullptr;
    });
    std::printf("%ls: authoring %s in %.3f s, e-book %s in %.3f s\n", c.pszFile, bTaken ? "shows" : "refuses",
                fTaking, bRead ? "shows" : "refuses", fReading);
    EXPECT_LT(fTaking, kSecondsAtMost);
    EXPECT_LT(fReading, kSecondsAtMost);

    EXPECT_EQ(c.bShown, bTaken);
    EXPECT_EQ(c.bShown, bRead);
    if (!bTaken || !bRead) {
      EXPECT_EQ(c.nWidth, whyTaken.nWidth);
      EXPECT_EQ(c.nHeight, whyTaken.nHeight);
      EXPECT_EQ(c.nWidth, whyRead.nWidth);
      EXPECT_EQ(c.nHeight, whyRead.nHeight);
      continue;
    }
    EXPECT_EQ(c.nWidth, taken.GetWidth());
    EXPECT_EQ(c.nHeight, taken.GetHeight());
    EXPECT_EQ(c.nWidth, read.GetWidth());
    EXPECT_EQ(c.nHeight, read.GetHeight());
    ExpectSamePixels(taken, read);

    // What the authoring program stores in the book (a GIF as it came, anything else as a JPEG
    // of its pixels), reopened by it and read by the e-book: one picture again.
    const bool bGif = taken.GetType() == ImageFormatGif;
    const auto pStored = taken.EncodedBytes(bGif ? ImageFormatGif : ImageFormatJpeg);
    ASSERT_TRUE(pStored);
    CRasterImage reopened;
    PictureRefusal why;
    EXPECT_TRUE(BookPictures::Decode(reopened, Bytes(*pStored), bGif, why));
    CKwXImage readStored;
    EXPECT_TRUE(CKwXImage::KeepImageBytes(readStored, Bytes(*pStored)));
    EXPECT_EQ(c.nWidth, reopened.GetWidth());
    EXPECT_EQ(c.nHeight, reopened.GetHeight());
    EXPECT_EQ(c.nWidth, readStored.GetWidth());
    EXPECT_EQ(c.nHeight, readStored.GetHeight());
    ExpectSamePixels(reopened, readStored);
  }
}

}  // namespace
