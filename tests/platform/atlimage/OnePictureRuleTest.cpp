// The two programs judge a picture's bytes alike: what the authoring program takes in, from a
// file by its name's format or from a book's block by its GIF flag, the reader takes as a book's
// picture, at the same size; what one refuses, the other refuses, naming the same size or none.
#include "platform/atlimage/CKwXImage.h"
#include "tests/platform/atlimage/ShownAlike.h"
#include "tests/platform/imagekit/ForgedPictures.h"
#include "tests/platform/imagekit/GoodPictures.h"

#include <gtest/gtest.h>

#include <string>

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
    const std::shared_ptr<const CImage> pShown = Shown(read);
    if (!bSized || !pShown) continue;
    // The first wrong pixel is named.
    [&] {
      for (int y = 0; y < c.nHeight; ++y)
        for (int x = 0; x < c.nWidth; ++x) {
          const COLORREF expected = PtInRect(&c.frame, POINT{x, y}) ? kGifFrameColour : kGifScreenColour;
          if (AuthoredPixel(taken, x, y) != expected || ReadPixel(*pShown, x, y) != expected) {
            ADD_FAILURE() << "pixel (" << x << ", " << y << "): expected " << std::hex << expected
                          << ", authored " << AuthoredPixel(taken, x, y) << ", read " << ReadPixel(*pShown, x, y);
            return;
          }
        }
    }();
  }
}

// Pictures a check of their structure refused, or the system's decoder refused where the image
// kit reads them: both programs read them with the same decoders, so each is shown by both, at
// one size, with the same pixels; whether decoded from memory, kept as a book's block or kept
// scrambled where the block lies. Transparency is kept.
TEST(OnePictureRule, PicturesTheSystemOrAStructureCheckRefusedAreShownAlikeByBoth) {
  const struct {
    const char* pszName;
    Bytes bytes;
    int nWidth, nHeight;
    bool bAlpha;
  } cases[] = {
      {"a planar LZW TIFF", PlanarLzwTiff(300, 200), 300, 200, false},
      {"a TIFF in one tile larger than it", TiffInOneTileLargerThanIt(300, 512), 300, 300, false},
      {"a 32-bit icon without an AND mask", IconOf32BitsWithoutAndMask(32), 32, 32, true},
      {"a GIF whose first frame's LZW data the system refuses", GifFirstFrameLzwTheSystemRefuses(),
       40, 40, false},
      {"the same GIF with data both read", GifFirstFrameLzwControl(), 40, 40, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    CRasterImage taken;
    EXPECT_TRUE(taken.Decode(c.bytes.data(), c.bytes.size()));
    EXPECT_EQ(c.nWidth, taken.GetWidth());
    EXPECT_EQ(c.nHeight, taken.GetHeight());
    CKwXImage loaded, kept, inPlace;
    CKwXImage::LoadImageFromMemory(loaded, c.bytes.data(), c.bytes.size());
    EXPECT_TRUE(CKwXImage::KeepImageBytes(kept, Bytes(c.bytes)));
    const Bytes block = Masked(c.bytes, 0x5A);
    EXPECT_TRUE(CKwXImage::KeepImageBlock(inPlace, block.data(), block.size(), 0x5A));
    for (const CKwXImage* pRead : {&loaded, &kept, &inPlace}) {
      EXPECT_EQ(c.nWidth, pRead->GetWidth());
      EXPECT_EQ(c.nHeight, pRead->GetHeight());
      const std::shared_ptr<const CImage> pShown = Shown(*pRead);
      EXPECT_TRUE(pShown);
      if (!pShown) continue;
      EXPECT_EQ(c.bAlpha, pShown->HasAlphaChannel());
      ExpectSamePixels(taken, *pRead);
    }
  }
}

}  // namespace
