// The pictures that once ended, stalled or split the two programs' reads, each taken in as the
// authoring program's picture dialog takes a file in and stores it in a book, and each read by
// the e-book as a book's block: both show it at one size with the same pixels, or both refuse it
// naming the same size or none; neither spends long on any.
#include "author/CKwImageProcess.h"
#include "author/CPagoraApp.h"
#include "book/BookPictures.h"
#include "platform/atlimage/CKwXImage.h"
#include "tests/platform/atlimage/ShownAlike.h"
#include "tests/platform/imagekit/PictureFiles.h"
#include "tests/platform/imagekit/TempFile.h"

#include <gtest/gtest.h>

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
  for (const PictureFile& c : PictureFiles()) {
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
