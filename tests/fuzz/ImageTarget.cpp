/*
 * Decodes each input with the image kit and holds the result against the size its own headers
 * declare. The seeds are small built pictures plus a JPEG and a GIF encoded here from stripes,
 * each wrapped with header offsets and format markers for the mutator to aim at. A refused input
 * only has to leave the image invalid, while a decoded one has its size checked and is at times
 * encoded and decoded again. The count of decoded pictures also picks which of them get that
 * costly second pass, so it must be raised before the pick.
 */
#include "tests/fuzz/ImageTarget.h"

#include "platform/imagekit/CRasterImage.h"
#include "tests/platform/imagekit/TestPictures.h"

#include <gtest/gtest.h>

namespace {

// A picture large enough that its codecs use their multi-row and multi-block paths.
ImagePixels Stripes(int nWidth, int nHeight) {
  ImagePixels pixels;
  AllocatePixels(pixels, nWidth, nHeight);
  // The channels follow x, y and x + y, so neighbouring pixels differ. The casts keep the low
  // byte: at x = 37 the first channel is 259 - 256 = 3.
  for (int y = 0; y < nHeight; ++y)
    for (int x = 0; x < nWidth; ++x)
      PixelAt(pixels, x, y) = RGBQUAD{static_cast<BYTE>(x * 7), static_cast<BYTE>(y * 5),
                                      static_cast<BYTE>((x + y) * 3), 255};
  return pixels;
}

}  // namespace

// The fields overlap on purpose of coverage: four bytes wide at offsets 0, 4, 8 and two bytes wide
// at 2, 6, 10. Four bytes must remain even for a two-byte field, so a file of 10 bytes gets
// offsets 0, 2, 4 and 6.
FuzzSeed PictureSeed(Bytes bytes) {
  FuzzSeed seed;
  seed.bytes = std::move(bytes);
  // Sizes sit in the first bytes of every format's header.
  for (size_t nOffset = 0; nOffset < 32 && nOffset + 4 <= seed.bytes.size(); nOffset += 2)
    seed.fields.push_back(FuzzField{nOffset, nOffset % 4 ? 2u : 4u});
  seed.tokens = {std::string("\xFF\xC0", 2), std::string("\xFF\xDA", 2), ",", "!", "\x2C", "IDAT",
                 "IHDR", std::string(4, '\xFF'), std::string(4, '\0')};
  return seed;
}

std::vector<FuzzSeed> MakePictureSeeds() {
  std::vector<Bytes> files = {
      MakeBmp24(),     MakeBmp8(),          MakeBmpRle8(),        MakeBmp32TopDown(),
      MakeBmpCore24(), MakePnm('1'),        MakePnm('3'),         MakePnm('5'),
      MakePnm('6'),    MakePnm16(),         MakePgx(false),       MakePgx(true),
      MakeSunRaster24(), MakeSunRaster8Rle(), MakeTga24(),        MakeTga32Rle(),
      MakeTgaMapped(), MakeIco32(),         MakeIco8(),           MakeIcoPng(),
      MakePng(2, 8, false), MakePng(3, 8, true), MakePng(6, 16, false), MakeTiff(1, false),
      MakeTiff(5, true), MakeTiff(8, false), MakeJpeg2000(true),  MakeJpeg2000(false),
      MakeGifInterlacedOnScreen(), MakeGifOnOpaqueScreen(), MakeJpegCmyk(), MakeJpegGrey()};
  const ImagePixels stripes = Stripes(40, 24);
  Bytes jpeg, gif;
  EncodeJpeg(stripes, 90, jpeg);
  EncodeGif(stripes, gif);
  files.push_back(jpeg);
  files.push_back(gif);
  std::vector<FuzzSeed> seeds;
  // A file that came out empty gives no seed. The vector is not read again, so its buffers are
  // moved out.
  for (Bytes& file : files)
    if (!file.empty()) seeds.push_back(PictureSeed(std::move(file)));
  return seeds;
}

void ImageTarget::Run(const std::vector<BYTE>& input) {
  CRasterImage image;
  const int nFormat = DetectImageFormat(input.data(), input.size());
  // Content of no known format is still tried as TGA, so such bytes reach a decoder. nFormat
  // itself stays unknown for the ReadImageSize call below.
  const int nDecodedAs = nFormat == ImageFormatUnknown ? ImageFormatTga : nFormat;
  const bool bDecoded = image.Decode(input.data(), input.size(), nDecodedAs);
  if (!bDecoded) {
    ++nRefused_;
    EXPECT_FALSE(image.IsValid());
    return;
  }
  ++nDecoded_;
  EXPECT_TRUE(IsSaneImageSize(image.GetWidth(), image.GetHeight()));
  // Nothing decodes larger than the size the headers declared, which let the bytes through.
  long long nDeclaredWidth = 0, nDeclaredHeight = 0;
  EXPECT_TRUE(ReadDeclaredImageSize(input.data(), input.size(), 0, nDecodedAs, nDeclaredWidth,
                                    nDeclaredHeight));
  EXPECT_LE(image.GetWidth(), nDeclaredWidth);
  EXPECT_LE(image.GetHeight(), nDeclaredHeight);
  long long nWidth = 0, nHeight = 0;
  // This reader gets the detected format, not the TGA fallback. Where it gives a size, that size
  // must match exactly; the declared size above is only an upper bound.
  if (ReadImageSize(input.data(), input.size(), nFormat, nWidth, nHeight)) {
    EXPECT_EQ(nWidth, image.GetWidth());
    EXPECT_EQ(nHeight, image.GetHeight());
  }
  if (!TimeForCostlyCheck(nDecoded_)) return;
  const int nStored = image.GetType() == ImageFormatGif ? ImageFormatGif : ImageFormatJpeg;
  const auto pStored = image.EncodedBytes(nStored);
  if (!pStored) return;  // a picture beyond what the stored format holds
  CRasterImage again;
  // A failed assertion leaves Run here, so the sizes below are compared only for a picture that
  // decoded. Pixels are not compared, since JPEG is lossy.
  ASSERT_TRUE(again.Decode(pStored->data(), pStored->size(), nStored));
  EXPECT_EQ(image.GetWidth(), again.GetWidth());
  EXPECT_EQ(image.GetHeight(), again.GetHeight());
}

std::vector<FuzzSeed> ImageTarget::MakeSeeds() { return MakePictureSeeds(); }

std::string ImageTarget::Counts() const {
  return std::to_string(nDecoded_) + " decoded, " + std::to_string(nRefused_) + " refused";
}
