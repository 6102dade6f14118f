// The two programs judge a picture's bytes alike: what the authoring program takes in, from a
// file by its name's format or from a book's block by its GIF flag, the reader takes as a book's
// picture, at the same size; what one refuses, the other refuses, naming the same size or none.
#include "platform/atlimage/CKwXImage.h"
#include "tests/platform/imagekit/ForgedPictures.h"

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
      {"a GIF declaring a vast screen", GifWithSecondFrameOf(21524, 34415), ImageFormatGif,
       {false, 21525, 34416}},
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
  }
}

}  // namespace
