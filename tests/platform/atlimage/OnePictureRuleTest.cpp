// The two programs judge a picture's bytes alike: what the authoring program takes in, from a
// file by its name's format or from a book's block by its GIF flag, the reader takes as a book's
// picture, at the same size; what one refuses, the other refuses, naming the same size or none.
#include "platform/atlimage/CKwXImage.h"
#include "platform/imagekit/GifFirstFrame.h"
#include "tests/platform/imagekit/ForgedPictures.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <string>

#include <gdiplus.h>

namespace {

struct Judged {
  bool bTaken;
  int nWidth, nHeight;  // the size taken, or the size named with the refusal
};

// What one program made of the bytes: the picture's size where it took them, else the size its
// refusal named.
template <class Image>
void ExpectJudged(const Judged& expected, bool bTaken, const Image& image, const PictureRefusal& why,
                  const char* pszWho) {
  SCOPED_TRACE(pszWho);
  EXPECT_EQ(expected.bTaken, bTaken);
  EXPECT_EQ(expected.nWidth, bTaken ? image.GetWidth() : static_cast<int>(why.nWidth));
  EXPECT_EQ(expected.nHeight, bTaken ? image.GetHeight() : static_cast<int>(why.nHeight));
}

// A pixel as drawn: its colour, or kClear where it lets all through.
constexpr COLORREF kClear = 0xFF000000;

COLORREF AuthoredPixel(const CRasterImage& image, int x, int y) {
  return image.GetPixelAlpha(x, y) == 0 ? kClear : image.GetPixelColor(x, y);
}

COLORREF ReadPixel(CKwXImage& image, int x, int y) {
  const BYTE* p = static_cast<const BYTE*>(image.GetBits()) + static_cast<ptrdiff_t>(y) * image.GetPitch() +
                  x * image.GetBPP() / 8;
  return image.GetBPP() == 32 && p[3] == 0 ? kClear : RGB(p[2], p[1], p[0]);
}

// Both programs draw the picture they took pixel for pixel alike; the first differing pixel is
// named.
void ExpectSamePixels(const CRasterImage& authored, CKwXImage& read) {
  if (authored.GetWidth() != read.GetWidth() || authored.GetHeight() != read.GetHeight()) return;
  ASSERT_NE(nullptr, read.GetBits()) << "the e-book's picture is decoded when taken";
  for (int y = 0; y < read.GetHeight(); ++y)
    for (int x = 0; x < read.GetWidth(); ++x)
      if (AuthoredPixel(authored, x, y) != ReadPixel(read, x, y)) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << "): authored " << std::hex
                      << AuthoredPixel(authored, x, y) << ", read " << ReadPixel(read, x, y);
        return;
      }
}

// A GIF is its first frame on its logical screen, the screen grown only to the frame's own size
// where the frame is wider or taller, the screen's colour around it: what follows the first frame
// neither makes it a picture nor not, and a first frame whose data do not end is none.
TEST(OnePictureRule, BothProgramsTakeOrRefuseEachJpegOrGifAndNameOneSize) {
  const struct {
    const char* pszName;
    Bytes bytes;
    int nFormat;  // what the file's name or the block's flag says
    Judged expected;
  } cases[] = {
      {"a JPEG", PictureMakers()[0].make(37, 23), ImageFormatJpeg, {true, 37, 23}},
      {"a GIF", PictureMakers()[1].make(37, 23), ImageFormatGif, {true, 37, 23}},
      {"a JPEG with a stray byte after its start", JpegWithStrayByteAfterItsStart(), ImageFormatJpeg,
       {false, 0, 0}},
      {"a GIF of version 88a", GifOfVersion88a(), ImageFormatGif, {false, 0, 0}},
      {"a block starting FIF89a declaring a vast screen", UnsignedGifDeclaringAVastScreen(),
       ImageFormatGif, {false, 0, 0}},
      {"a GIF whose first frame declares a vast screen", GifWithFirstFrameOf(21524, 34415),
       ImageFormatGif, {false, 21524, 34415}},
      {"a GIF whose second frame declares a vast screen", GifWithSecondFrameOf(21524, 34415),
       ImageFormatGif, {true, 7, 5}},
      {"a GIF whose comment after its frame runs to the end", GifCommentUnterminatedAfterItsFrame(),
       ImageFormatGif, {true, 1, 1}},
      {"a GIF cut in its second frame", GifCutInItsSecondFrame(), ImageFormatGif, {true, 8, 6}},
      {"a GIF whose first frame's data do not end", GifFirstFrameUnterminated(), ImageFormatGif,
       {false, 0, 0}},
      {"a GIF whose frame reaches beyond its screen", GifFrameOnScreen(40, 30, 20, 15, 40, 30),
       ImageFormatGif, {true, 40, 30}},
      {"a GIF whose frame stands inside a larger screen", GifFrameOnScreen(60, 45, 10, 5, 40, 30),
       ImageFormatGif, {true, 60, 45}},
      {"a GIF whose small frame stands far below its small screen", GifFrameOnScreen(256, 24, 8, 28928, 40, 24),
       ImageFormatGif, {true, 256, 24}},
      {"a GIF whose frame is wider than its screen", GifFrameOnScreen(40, 30, 10, 5, 64, 20), ImageFormatGif,
       {true, 64, 30}},
      {"a GIF of 30,000 frames", GifOfManyFrames(30000), ImageFormatGif, {true, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    PictureRefusal why;
    CRasterImage taken;
    const bool bTaken = taken.Decode(Bytes(c.bytes), c.nFormat, &why);
    ExpectJudged(c.expected, bTaken, taken, why, "taken in from a file");
    CRasterImage kept;
    const bool bKept = kept.KeepEncoded(Bytes(c.bytes), c.nFormat, &why);
    ExpectJudged(c.expected, bKept, kept, why, "read from a book");
    CKwXImage read;
    const bool bRead = CKwXImage::KeepImageBytes(read, Bytes(c.bytes), &why);
    ExpectJudged(c.expected, bRead, read, why, "read by the e-book");
    if (c.nFormat == ImageFormatGif && bTaken && bRead) {
      ExpectSamePixels(taken, read);
      ExpectSamePixels(kept, read);
    }
  }
}

// How many frames the system's decoder finds in the bytes; 0 when it reads none.
UINT FramesTheSystemFinds(const Bytes& bytes) {
  using namespace Gdiplus;
  GdiplusStartupInput input;
  ULONG_PTR token = 0;
  EXPECT_EQ(Ok, GdiplusStartup(&token, &input, nullptr));
  IStream* pStream = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
  GpBitmap* pBitmap = nullptr;
  UINT nFrames = 0;
  if (pStream && DllExports::GdipCreateBitmapFromStream(pStream, &pBitmap) == Ok) {
    GUID time = FrameDimensionTime;
    DllExports::GdipImageGetFrameCount(pBitmap, &time, &nFrames);
    DllExports::GdipDisposeImage(pBitmap);
  }
  if (pStream) pStream->Release();
  GdiplusShutdown(token);
  return nFrames;
}

// What the e-book hands the system of a GIF is its first frame alone, whole, at its screen's
// corner, on a screen of its own size: the decoder finds one frame however many follow, and gives
// the frame the reader then places on the picture.
TEST(OnePictureRule, TheSystemIsHandedAGifsFirstFrameAlone) {
  const struct {
    const char* pszName;
    Bytes bytes;
  } cases[] = {
      {"30,000 frames", GifOfManyFrames(30000)},
      {"a frame beyond its screen", GifFrameOnScreen(40, 30, 20, 15, 40, 30)},
      {"a GIF cut in its second frame", GifCutInItsSecondFrame()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    GifFirstFrame first;
    ASSERT_TRUE(ReadGifFirstFrame(MaskedBytes{c.bytes.data(), c.bytes.size(), 0}, first));
    const Bytes alone = GifFirstFrameAlone(c.bytes, first);
    GifFirstFrame handed;
    ASSERT_TRUE(ReadGifFirstFrame(MaskedBytes{alone.data(), alone.size(), 0}, handed));
    EXPECT_EQ(alone.size(), handed.nEnd + 1) << "only a trailer follows the frame";
    EXPECT_EQ(0x3B, alone.back());
    EXPECT_EQ(first.nWidth, handed.nScreenWidth);
    EXPECT_EQ(first.nHeight, handed.nScreenHeight);
    EXPECT_EQ(0u, handed.nLeft + handed.nTop);
    EXPECT_EQ(1u, FramesTheSystemFinds(alone));
  }
}

// Each program places the frame on the picture: where it stands when it lies wholly on the
// picture, else at the picture's corner; the screen's colour where the frame leaves it.
TEST(OnePictureRule, BothProgramsPlaceAGifsFrameOnItsPicture) {
  const struct {
    const char* pszName;
    Bytes bytes;
    int nWidth, nHeight;  // the picture
    RECT frame;           // where the frame stands on it
  } cases[] = {
      {"a frame inside a larger screen", GifFrameOnScreen(60, 45, 10, 5, 40, 30), 60, 45, {10, 5, 50, 35}},
      {"a frame reaching beyond its screen", GifFrameOnScreen(40, 30, 20, 15, 40, 30), 40, 30, {0, 0, 40, 30}},
      {"a frame partly below its screen", GifFrameOnScreen(60, 45, 10, 30, 20, 20), 60, 45, {0, 0, 20, 20}},
      {"a small frame far below a small screen", GifFrameOnScreen(256, 24, 8, 28928, 40, 24), 256, 24,
       {0, 0, 40, 24}},
      {"a frame wider than its screen, on the picture where it stands",
       GifFrameOnScreen(40, 30, 0, 5, 64, 20), 64, 30, {0, 5, 64, 25}},
      {"a frame wider than its screen, off the picture where it stands",
       GifFrameOnScreen(40, 30, 10, 5, 64, 20), 64, 30, {0, 0, 64, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    CRasterImage taken;
    EXPECT_TRUE(taken.Decode(Bytes(c.bytes), ImageFormatGif));
    CKwXImage read;
    EXPECT_TRUE(CKwXImage::KeepImageBytes(read, Bytes(c.bytes)));
    const bool bSized = taken.GetWidth() == c.nWidth && taken.GetHeight() == c.nHeight &&
                        read.GetWidth() == c.nWidth && read.GetHeight() == c.nHeight;
    EXPECT_TRUE(bSized) << "authored " << taken.GetWidth() << " x " << taken.GetHeight() << ", read "
                        << read.GetWidth() << " x " << read.GetHeight();
    if (!bSized) continue;
    // The first wrong pixel is named.
    [&] {
      for (int y = 0; y < c.nHeight; ++y)
        for (int x = 0; x < c.nWidth; ++x) {
          const COLORREF expected = PtInRect(&c.frame, POINT{x, y}) ? kGifFrameColour : kGifScreenColour;
          if (AuthoredPixel(taken, x, y) != expected || ReadPixel(read, x, y) != expected) {
            ADD_FAILURE() << "pixel (" << x << ", " << y << "): expected " << std::hex << expected
                          << ", authored " << AuthoredPixel(taken, x, y) << ", read " << ReadPixel(read, x, y);
            return;
          }
        }
    }();
  }
}

}  // namespace
