// Encoding in memory for the book file: JPEG within a tolerance, GIF exactly, both back to the
// same size.

#include "platform/imagekit/CRasterImage.h"
#include "tests/platform/imagekit/TestPictures.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The kit's buffer as bytes, released through the kit.
Bytes EncodeToBytes(const CRasterImage& img, int nFormat)
{
    BYTE* pBuffer = nullptr;
    size_t nSize = 0;
    if (!img.Encode(pBuffer, nSize, nFormat))
        return Bytes();
    Bytes out(pBuffer, pBuffer + nSize);
    CRasterImage::FreeMemory(pBuffer);
    return out;
}

CRasterImage DecodeBytes(const Bytes& data, int nFormat)
{
    CRasterImage img;
    img.Decode(data.data(), data.size(), nFormat);
    return img;
}

// A smooth picture with far more than 256 colours.
CRasterImage Gradient(int nWidth, int nHeight)
{
    CRasterImage img = PatternImage();
    img.Resample(nWidth, nHeight, ResampleBilinear);
    return img;
}

int MaxChannelDifference(COLORREF a, COLORREF b)
{
    return std::max({abs(GetRValue(a) - GetRValue(b)), abs(GetGValue(a) - GetGValue(b)),
                     abs(GetBValue(a) - GetBValue(b))});
}

int MaxDifference(const CRasterImage& a, const CRasterImage& b)
{
    int nMax = 0;
    for (int y = 0; y < a.GetHeight(); ++y) {
        for (int x = 0; x < a.GetWidth(); ++x)
            nMax = std::max(nMax, MaxChannelDifference(a.GetPixelColor(x, y), b.GetPixelColor(x, y)));
    }
    return nMax;
}

double MeanDifference(const CRasterImage& a, const CRasterImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.GetHeight(); ++y) {
        for (int x = 0; x < a.GetWidth(); ++x)
            sum += MaxChannelDifference(a.GetPixelColor(x, y), b.GetPixelColor(x, y));
    }
    return sum / (a.GetWidth() * a.GetHeight());
}

size_t DistinctColours(const CRasterImage& img)
{
    std::set<COLORREF> colours;
    for (int y = 0; y < img.GetHeight(); ++y) {
        for (int x = 0; x < img.GetWidth(); ++x)
            colours.insert(img.GetPixelColor(x, y));
    }
    return colours.size();
}

TEST(ImageKitEncode, JpegRoundTripKeepsSizeAndColoursWithinTolerance)
{
    CRasterImage source = Gradient(48, 32);
    Bytes jpeg = EncodeToBytes(source, ImageFormatJpeg);
    ASSERT_FALSE(jpeg.empty());
    CRasterImage back = DecodeBytes(jpeg, ImageFormatJpeg);
    ASSERT_TRUE(back.IsValid());
    EXPECT_EQ(ImageFormatJpeg, back.GetType());
    EXPECT_EQ(48, back.GetWidth());
    EXPECT_EQ(32, back.GetHeight());
    EXPECT_LE(MaxDifference(source, back), 12);
}

// JPEG keeps no transparency: what was transparent turns white, not the hidden colour.
TEST(ImageKitEncode, JpegPutsTransparentPixelsOnWhite)
{
    Bytes gif = MakeGifInterlacedOnScreen();
    CRasterImage source = DecodeBytes(gif, ImageFormatGif);
    ASSERT_TRUE(source.Resample(70, 50, ResampleNearest)); // keeps the transparent border 10 wide
    CRasterImage back = DecodeBytes(EncodeToBytes(source, ImageFormatJpeg), ImageFormatJpeg);
    ASSERT_TRUE(back.IsValid());
    for (POINT pt : {POINT{2, 2}, POINT{67, 2}, POINT{2, 47}, POINT{67, 47}, POINT{35, 3}})
        EXPECT_LE(MaxChannelDifference(RGB(255, 255, 255), back.GetPixelColor(pt.x, pt.y)), 8)
            << pt.x << ", " << pt.y;
}

TEST(ImageKitEncode, GifRoundTripIsExact)
{
    CRasterImage source = PatternImage();
    Bytes gif = EncodeToBytes(source, ImageFormatGif);
    ASSERT_FALSE(gif.empty());
    CRasterImage back = DecodeBytes(gif, ImageFormatGif);
    EXPECT_EQ(ImageFormatGif, back.GetType());
    EXPECT_TRUE(MatchesPattern(back));
    for (int y = 0; y < kPatternHeight; ++y) {
        for (int x = 0; x < kPatternWidth; ++x)
            EXPECT_EQ(255, back.GetPixelAlpha(x, y));
    }
}

// A GIF read from a book file and saved again keeps its pixels, its transparency and its colour
// table: the second encoding gives the same bytes as the first.
TEST(ImageKitEncode, GifWithTransparencyRoundTripsToTheSameBytes)
{
    CRasterImage source = DecodeBytes(MakeGifInterlacedOnScreen(), ImageFormatGif);
    Bytes first = EncodeToBytes(source, ImageFormatGif);
    CRasterImage back = DecodeBytes(first, ImageFormatGif);
    ASSERT_EQ(source.GetWidth(), back.GetWidth());
    ASSERT_EQ(source.GetHeight(), back.GetHeight());
    for (int y = 0; y < source.GetHeight(); ++y) {
        for (int x = 0; x < source.GetWidth(); ++x) {
            EXPECT_EQ(source.GetPixelAlpha(x, y), back.GetPixelAlpha(x, y)) << x << ", " << y;
            if (source.GetPixelAlpha(x, y)) {
                EXPECT_EQ(source.GetPixelColor(x, y), back.GetPixelColor(x, y)) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(first, EncodeToBytes(back, ImageFormatGif));
}

// Changing a pixel to a colour outside the source palette must not snap it to a palette entry.
TEST(ImageKitEncode, GifOfAnEditedGifKeepsTheNewColour)
{
    CRasterImage source = DecodeBytes(MakeGifInterlacedOnScreen(), ImageFormatGif);
    ASSERT_TRUE(source.SetPixelColor(3, 2, RGB(1, 2, 3)));
    CRasterImage back = DecodeBytes(EncodeToBytes(source, ImageFormatGif), ImageFormatGif);
    EXPECT_EQ(RGB(1, 2, 3), back.GetPixelColor(3, 2));
    EXPECT_EQ(PatternColour(1, 0), back.GetPixelColor(2, 1));
    EXPECT_EQ(0, back.GetPixelAlpha(0, 0));
}

TEST(ImageKitEncode, GifOfManyColoursIsQuantisedToAPalette)
{
    CRasterImage source = Gradient(96, 64);
    ASSERT_GT(DistinctColours(source), 256u);
    CRasterImage back = DecodeBytes(EncodeToBytes(source, ImageFormatGif), ImageFormatGif);
    ASSERT_TRUE(back.IsValid());
    EXPECT_EQ(96, back.GetWidth());
    EXPECT_EQ(64, back.GetHeight());
    EXPECT_LE(DistinctColours(back), 256u);
    // giflib's median cut works on five bits a channel: close, not exact.
    EXPECT_LE(MaxDifference(source, back), 64);
    EXPECT_LE(MeanDifference(source, back), 12.0);
}

TEST(ImageKitEncode, RefusesEmptyImagesAndOtherFormats)
{
    BYTE* pBuffer = reinterpret_cast<BYTE*>(1);
    size_t nSize = 1;
    CRasterImage empty;
    EXPECT_FALSE(empty.Encode(pBuffer, nSize, ImageFormatJpeg));
    EXPECT_EQ(nullptr, pBuffer);
    EXPECT_EQ(0u, nSize);
    CRasterImage img = PatternImage();
    for (int nFormat : {int(ImageFormatPng), int(ImageFormatBmp), int(ImageFormatUnknown)}) {
        EXPECT_FALSE(img.Encode(pBuffer, nSize, nFormat)) << nFormat;
        EXPECT_EQ(nullptr, pBuffer);
    }
    CRasterImage::FreeMemory(nullptr);
}

} // namespace
