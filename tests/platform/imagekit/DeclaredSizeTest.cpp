// The size a picture's headers declare is read before any decoder sees the bytes, in every format
// the programs read, and pictures beyond the limits go no further.

#include "platform/imagekit/CRasterImage.h"
#include "tests/platform/imagekit/ForgedPictures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Formats without a signature are read only when named.
bool HasSignature(int nFormat)
{
    return nFormat != ImageFormatTga && nFormat != ImageFormatPcx && nFormat != ImageFormatWbmp;
}

void ExpectDeclares(const ForgedFormat& format, const ForgedSize& size, bool bWithin)
{
    SCOPED_TRACE(std::string(format.pszName) + ", " + size.pszName);
    const Bytes bytes = format.forge(size.nWidth, size.nHeight);
    for (BYTE mask : {BYTE{0}, BYTE{0x5A}}) {
        const Bytes stored = Masked(bytes, mask);
        for (int nFormat : {format.nFormat, int{ImageFormatUnknown}}) {
            if (nFormat == ImageFormatUnknown && !HasSignature(format.nFormat))
                continue;
            long long nWidth = 0, nHeight = 0;
            ASSERT_TRUE(ReadDeclaredImageSize(stored.data(), stored.size(), mask, nFormat, nWidth, nHeight))
                << "mask " << int{mask} << ", format " << nFormat;
            EXPECT_EQ(size.nWidth, nWidth);
            EXPECT_EQ(size.nHeight, nHeight);
            EXPECT_EQ(bWithin, DeclaredSizeWithinLimits(stored.data(), stored.size(), mask, nFormat));
        }
    }
}

TEST(DeclaredSize, EveryFormatsHeadersGiveTheSizeTheyDeclare)
{
    for (const ForgedFormat& format : ForgedFormats()) {
        ExpectDeclares(format, ForgedSize{"the writer's own", kPatternWidth, kPatternHeight}, true);
        for (const ForgedSize& size : SizesAtTheLimits())
            ExpectDeclares(format, size, true);
        for (const ForgedSize& size : SizesBeyondTheLimits())
            ExpectDeclares(format, size, false);
    }
}

// What a decoder may read besides the picture shown counts too: every frame of a GIF, every
// image of an icon.
TEST(DeclaredSize, FramesAndImagesBesideThePictureShownCount)
{
    const struct {
        const char* pszName;
        Bytes bytes;
    } cases[] = {
        {"a GIF's second frame", GifWithSecondFrameOf(kMaxImageSide + 1, 2)},
        {"an icon's other image", IconWithOtherImageOf(8192, 4097)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        long long nWidth = 0, nHeight = 0;
        ASSERT_TRUE(ReadDeclaredImageSize(c.bytes.data(), c.bytes.size(), 0, ImageFormatUnknown, nWidth, nHeight));
        EXPECT_FALSE(IsSaneImageSize(nWidth, nHeight));
        CRasterImage image;
        EXPECT_FALSE(image.Decode(c.bytes.data(), c.bytes.size()));
        EXPECT_FALSE(image.IsValid());
    }
}

TEST(DeclaredSize, HeadersThatDoNotReadDeclareNothing)
{
    const Bytes jpeg = MakeJpegGrey();
    const Bytes png = MakePng(2, 8, false);
    const struct {
        const char* pszName;
        Bytes bytes;
        int nFormat;
    } cases[] = {
        {"no picture", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}, ImageFormatUnknown},
        {"nothing", {}, ImageFormatUnknown},
        {"a JPEG cut before its frame header", Bytes(jpeg.begin(), jpeg.begin() + 20), ImageFormatJpeg},
        {"a JPEG scan before any frame header",
         {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x08, 1, 1, 0x00, 0, 63, 0, 0x12, 0xFF, 0xC0, 0x00, 0x0B, 8, 0, 8, 0, 8, 1, 1, 0x11, 0},
         ImageFormatJpeg},
        {"a PNG cut in its header", Bytes(png.begin(), png.begin() + 20), ImageFormatPng},
        {"a GIF without a frame", {'G', 'I', 'F', '8', '9', 'a', 5, 0, 3, 0, 0, 0, 0, 0x3B}, ImageFormatGif},
        {"a TGA of fewer bytes than its header", {0, 0, 2, 0, 0}, ImageFormatTga},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        long long nWidth = 0, nHeight = 0;
        EXPECT_FALSE(ReadDeclaredImageSize(c.bytes.data(), c.bytes.size(), 0, c.nFormat, nWidth, nHeight));
        EXPECT_FALSE(DeclaredSizeWithinLimits(c.bytes.data(), c.bytes.size(), 0, c.nFormat));
    }
}

// Each way the authoring program takes a picture refuses one beyond the limits, leaving the image
// as it was; kept as it came, a book's picture then keeps its bytes undecoded, as one that does
// not read.
TEST(DeclaredSize, TheAuthoringProgramsPicturesBeyondTheLimitsAreRefused)
{
    for (const ForgedFormat& format : ForgedFormats()) {
        for (const ForgedSize& size : SizesBeyondTheLimits()) {
            SCOPED_TRACE(std::string(format.pszName) + ", " + size.pszName);
            Bytes bytes = format.forge(size.nWidth, size.nHeight);
            CRasterImage image = PatternImage();
            EXPECT_FALSE(image.Decode(bytes.data(), bytes.size(), format.nFormat));
            EXPECT_TRUE(MatchesPattern(image));
            if (format.nFormat == ImageFormatJpeg || format.nFormat == ImageFormatGif) {
                EXPECT_FALSE(image.KeepEncoded(std::move(bytes), format.nFormat));
                EXPECT_TRUE(MatchesPattern(image));
            }
        }
    }
    const Bytes lent = Masked(MutatedJpeg(), 0x5A);
    CRasterImage image;
    EXPECT_FALSE(image.KeepLent(std::make_shared<int>(0), lent.data(), lent.size(), 0x5A));
    EXPECT_FALSE(image.IsValid());
}

// Real pictures as wide or as tall as the limits allow are taken and read to their last pixel.
TEST(DeclaredSize, PicturesAtTheLimitsStillRead)
{
    for (const PictureMaker& maker : PictureMakers()) {
        for (const ForgedSize& size : SizesAtTheLimits()) {
            if (size.nWidth * size.nHeight > 2 * kMaxImageSide)
                continue;  // as many pixels as the limit: the headers' check covers it
            SCOPED_TRACE(std::string(maker.pszName) + ", " + size.pszName);
            const Bytes bytes = maker.make(static_cast<int>(size.nWidth), static_cast<int>(size.nHeight));
            CRasterImage image;
            ASSERT_TRUE(image.Decode(bytes.data(), bytes.size()));
            EXPECT_EQ(static_cast<int>(size.nWidth), image.GetWidth());
            EXPECT_EQ(static_cast<int>(size.nHeight), image.GetHeight());
            EXPECT_NE(image.GetPixelColor(0, 0), image.GetPixelColor(image.GetWidth() - 1, image.GetHeight() - 1));
        }
    }
}

} // namespace
