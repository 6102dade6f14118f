// The reader's damaged pictures: headers that send a decoder past the picture's bytes (an offset
// or a length beyond its end) end nothing; the picture is read as far as it is whole, or refused
// as one that does not read.
#include "platform/atlimage/CKwXImage.h"
#include "tests/HangBound.h"
#include "tests/platform/imagekit/DamagedPictures.h"
#include "tests/platform/imagekit/ForgedPictures.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <functional>
#include <string>

namespace {

constexpr DWORD kEndedByFault = 0xFA17;

// A fault nothing handles ends the thread that made it, not the test program.
LONG WINAPI EndFaultedThread(EXCEPTION_POINTERS*) { ExitThread(kEndedByFault); }

DWORD WINAPI RunWork(void* pWork) {
  (*static_cast<const std::function<void()>*>(pWork))();
  return 0;
}

// Whether the work ended without a fault that would have ended the program, on a thread of its
// own.
::testing::AssertionResult EndsWithoutAFault(const std::function<void()>& work) {
  const LPTOP_LEVEL_EXCEPTION_FILTER previous = SetUnhandledExceptionFilter(EndFaultedThread);
  HANDLE hThread = CreateThread(nullptr, 0, RunWork, const_cast<std::function<void()>*>(&work), 0, nullptr);
  if (!hThread) {
    SetUnhandledExceptionFilter(previous);
    return ::testing::AssertionFailure() << "no thread";
  }
  const DWORD dwWait = WaitForSingleObject(hThread, kHangMs);
  DWORD dwExit = STILL_ACTIVE;
  GetExitCodeThread(hThread, &dwExit);
  CloseHandle(hThread);
  SetUnhandledExceptionFilter(previous);
  if (dwWait != WAIT_OBJECT_0) return ::testing::AssertionFailure() << "the read did not end";
  if (dwExit == kEndedByFault) return ::testing::AssertionFailure() << "the read faulted";
  return ::testing::AssertionSuccess();
}

// Each damaged picture, decoded from memory and taken as a book's picture (its own bytes, and a
// scrambled block left where it lies): a whole first page reads at its size, the rest is refused.
TEST(ReaderDamagedPicture, APictureSendingTheDecoderPastItsBytesIsReadOrRefusedWithoutAFault) {
  for (const DamagedPicture& picture : DamagedPictures()) {
    SCOPED_TRACE(picture.pszName);
    CKwXImage loaded, kept, inPlace;
    bool bKept = false, bInPlace = false;
    const Bytes block = Masked(picture.bytes, 0x5A);
    const ::testing::AssertionResult ended = EndsWithoutAFault([&] {
      CKwXImage::LoadImageFromMemory(loaded, picture.bytes.data(), picture.bytes.size());
      bKept = CKwXImage::KeepImageBytes(kept, Bytes(picture.bytes));
      bInPlace = CKwXImage::KeepImageBlock(inPlace, block.data(), block.size(), 0x5A);
    });
    EXPECT_TRUE(ended);
    if (!ended) continue;
    EXPECT_EQ(picture.bWholePicture, !loaded.IsNull());
    EXPECT_EQ(picture.bWholePicture, bKept);
    EXPECT_EQ(picture.bWholePicture, bInPlace);
    if (picture.bWholePicture) {
      EXPECT_EQ(8, kept.GetWidth());
      EXPECT_EQ(8, kept.GetHeight());
    }
  }
}

// Pictures whose headers declare more than their bytes hold: an icon image wider than its entry
// and compressed by runs (a decoder of the system wrote past a heap block), an icon image of the
// core header without its palette, a TIFF tile wider than its picture whose bytes run to 4 GB.
// Both programs refuse them as pictures that do not read, every time they are read.
TEST(ReaderDamagedPicture, AnIconOrTiffNotWholeIsRefusedByBothProgramsEveryTimeItIsRead) {
  const struct {
    const char* pszName;
    Bytes bytes;
  } cases[] = {
      {"an icon image of the core header", IconWithCoreHeader()},
      {"the icon that ended the e-book", IconOfThreeImagesFirstWideRle4()},
      {"the TIFF whose tiles kept memory", TiffOfOneTileWiderThanIt()},
  };
  for (const auto& c : cases) {
    for (int nRead = 1; nRead <= 2; ++nRead) {
      SCOPED_TRACE(std::string(c.pszName) + ", read " + std::to_string(nRead));
      CRasterImage authored;
      PictureRefusal whyAuthored{1, 1};
      EXPECT_FALSE(authored.Decode(Bytes(c.bytes), ImageFormatUnknown, &whyAuthored));
      EXPECT_FALSE(whyAuthored.IsTooLarge());
      CKwXImage loaded, kept, inPlace;
      bool bKept = true, bInPlace = true;
      PictureRefusal whyKept{1, 1};
      const Bytes block = Masked(c.bytes, 0x5A);
      const ::testing::AssertionResult ended = EndsWithoutAFault([&] {
        CKwXImage::LoadImageFromMemory(loaded, c.bytes.data(), c.bytes.size());
        bKept = CKwXImage::KeepImageBytes(kept, Bytes(c.bytes), &whyKept);
        bInPlace = CKwXImage::KeepImageBlock(inPlace, block.data(), block.size(), 0x5A);
      });
      ASSERT_TRUE(ended);
      EXPECT_TRUE(loaded.IsNull());
      EXPECT_FALSE(bKept);
      EXPECT_FALSE(bInPlace);
      EXPECT_FALSE(whyKept.IsTooLarge());
    }
  }
}

// Icons and TIFFs of the layouts the test pictures and libtiff's writer make (bitmaps of 32 and 8
// bits and a PNG in icons; strips, plain and compressed, and tiles in TIFFs) read in the e-book as
// the authoring program reads them.
TEST(ReaderDamagedPicture, WholeIconsAndTiffsOfEveryLayoutStillRead) {
  const struct {
    const char* pszName;
    Bytes bytes;
  } cases[] = {
      {"a 32-bit icon", MakeIco32()},
      {"an icon of a PNG", MakeIcoPng()},
      {"a TIFF of LZW strips", MakeTiff(COMPRESSION_LZW, false)},
      {"a grey TIFF of plain strips", MakeTiff(COMPRESSION_NONE, true)},
      {"a TIFF of tiles", MakeTiledTiff(40, 20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    CRasterImage authored;
    ASSERT_TRUE(authored.Decode(c.bytes.data(), c.bytes.size()));
    CKwXImage kept;
    ASSERT_TRUE(CKwXImage::KeepImageBytes(kept, Bytes(c.bytes)));
    EXPECT_EQ(authored.GetWidth(), kept.GetWidth());
    EXPECT_EQ(authored.GetHeight(), kept.GetHeight());
  }
}

// The bytes of the process's own committed memory.
long long CommittedBytes() {
  long long nBytes = 0;
  MEMORY_BASIC_INFORMATION info;
  for (const BYTE* p = nullptr; VirtualQuery(p, &info, sizeof info) == sizeof info;) {
    if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE) nBytes += static_cast<long long>(info.RegionSize);
    const BYTE* pNext = static_cast<const BYTE*>(info.BaseAddress) + info.RegionSize;
    if (pNext <= p) break;
    p = pNext;
  }
  return nBytes;
}

// A decoder of the system that refused the wide-tiled TIFF kept tens of megabytes each time, for
// the life of the process: refused by the image kit, it costs nothing that stays.
TEST(ReaderDamagedPicture, ARefusedTiffKeepsNoMemory) {
  const Bytes tiff = TiffOfOneTileWiderThanIt();
  // The decoders' first use is made before counting.
  CKwXImage started;
  const Bytes whole = MakeTiledTiff(40, 20);
  CKwXImage::LoadImageFromMemory(started, whole.data(), whole.size());
  ASSERT_FALSE(started.IsNull());
  const long long nBefore = CommittedBytes();
  for (int i = 0; i < 8; ++i) {
    CKwXImage image;
    CKwXImage::LoadImageFromMemory(image, tiff.data(), tiff.size());
    EXPECT_TRUE(image.IsNull());
  }
  EXPECT_LT(CommittedBytes() - nBefore, 16LL << 20) << "memory kept after the refused reads";
}

// The colour of the picture's top-left pixel; CLR_INVALID for no picture.
COLORREF TopLeftColour(const CImage* pImage) {
  HDC hDC = pImage ? pImage->GetDC() : nullptr;
  if (!hDC) return CLR_INVALID;
  const COLORREF cr = ::GetPixel(hDC, 0, 0);
  pImage->ReleaseDC();
  return cr;
}

// A GIF with no colour table at all, neither its screen's nor its frame's: decoded from memory and
// taken as a book's picture, it shows as the authoring program shows it, 1 x 1 in the colour the
// image kit gives it.
TEST(ReaderDamagedPicture, AGifWithoutAnyColourTableShowsAsTheAuthoringProgramShowsIt) {
  for (const char* pszVersion : {"89a", "87a"}) {
    SCOPED_TRACE(pszVersion);
    const Bytes gif = GifWithoutColourTables(pszVersion);
    CRasterImage authored;
    ASSERT_TRUE(authored.Decode(gif.data(), gif.size()));
    ASSERT_EQ(1, authored.GetWidth());
    ASSERT_EQ(1, authored.GetHeight());
    CKwXImage loaded, kept, inPlace;
    bool bKept = false, bInPlace = false;
    const Bytes block = Masked(gif, 0x5A);
    const ::testing::AssertionResult ended = EndsWithoutAFault([&] {
      CKwXImage::LoadImageFromMemory(loaded, gif.data(), gif.size());
      bKept = CKwXImage::KeepImageBytes(kept, Bytes(gif));
      bInPlace = CKwXImage::KeepImageBlock(inPlace, block.data(), block.size(), 0x5A);
    });
    ASSERT_TRUE(ended);
    EXPECT_TRUE(bKept);
    EXPECT_TRUE(bInPlace);
    for (const CKwXImage* pImage : {&loaded, &kept, &inPlace}) {
      EXPECT_EQ(1, pImage->GetWidth());
      EXPECT_EQ(1, pImage->GetHeight());
      EXPECT_EQ(authored.GetPixelColor(0, 0), TopLeftColour(pImage->PictureFor(1, 1).get()));
    }
  }
}

}  // namespace
