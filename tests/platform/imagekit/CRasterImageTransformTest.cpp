// Copies, crops, resampling and single pixels.

#include "platform/imagekit/CRasterImage.h"
#include "tests/platform/imagekit/TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

Bytes EncodeGif(const CRasterImage& img)
{
    BYTE* pBuffer = nullptr;
    size_t nSize = 0;
    if (!img.Encode(pBuffer, nSize, ImageFormatGif))
        return Bytes();
    Bytes out(pBuffer, pBuffer + nSize);
    CRasterImage::FreeMemory(pBuffer);
    return out;
}

TEST(ImageKitCopy, CopiesAreIndependent)
{
    CRasterImage original = PatternImage();
    CRasterImage copy = original;
    ASSERT_TRUE(copy.SetPixelColor(2, 1, RGB(1, 2, 3)));
    EXPECT_TRUE(MatchesPattern(original));
    EXPECT_EQ(RGB(1, 2, 3), copy.GetPixelColor(2, 1));

    CRasterImage assigned;
    assigned = original;
    original.Destroy();
    EXPECT_TRUE(MatchesPattern(assigned));
}

// Palette, transparency and type travel with a copy: it encodes to the very same GIF.
TEST(ImageKitCopy, CopyKeepsPaletteTransparencyAndType)
{
    CRasterImage original = DecodedGif();
    CRasterImage copy(original);
    EXPECT_EQ(ImageFormatGif, copy.GetType());
    EXPECT_EQ(0, copy.GetPixelAlpha(0, 0));
    EXPECT_EQ(EncodeGif(original), EncodeGif(copy));
}

struct CropCase
{
    RECT rc;
    int nWidth, nHeight; // 0: refused
    int nLeft, nTop;     // where the result starts in the pattern
};

const CropCase kCrops[] = {
    {{1, 1, 4, 3}, 3, 2, 1, 1},
    {{0, 0, 5, 3}, 5, 3, 0, 0},
    {{-2, -2, 2, 10}, 2, 3, 0, 0}, // clipped to the picture
    {{4, 2, 9, 9}, 1, 1, 4, 2},
    {{2, 1, 2, 3}, 0, 0, 0, 0},    // empty
    {{3, 2, 1, 1}, 0, 0, 0, 0},    // inverted
    {{5, 0, 8, 3}, 0, 0, 0, 0},    // beside the picture
};

::testing::AssertionResult IsPatternPart(const CRasterImage& img, const CropCase& c)
{
    if (img.GetWidth() != c.nWidth || img.GetHeight() != c.nHeight)
        return ::testing::AssertionFailure() << "size " << img.GetWidth() << " x " << img.GetHeight();
    for (int y = 0; y < c.nHeight; ++y) {
        for (int x = 0; x < c.nWidth; ++x) {
            if (img.GetPixelColor(x, y) != PatternColour(c.nLeft + x, c.nTop + y))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(ImageKitCrop, InPlaceAndIntoAnotherImage)
{
    for (const CropCase& c : kCrops) {
        SCOPED_TRACE(::testing::Message() << c.rc.left << "," << c.rc.top << "," << c.rc.right << "," << c.rc.bottom);
        CRasterImage inPlace = PatternImage();
        CRasterImage source = PatternImage();
        CRasterImage dest = DecodedGif();
        bool bExpected = c.nWidth > 0;
        EXPECT_EQ(bExpected, inPlace.Crop(c.rc));
        EXPECT_EQ(bExpected, source.Crop(c.rc, dest));
        EXPECT_TRUE(MatchesPattern(source));
        if (bExpected) {
            EXPECT_TRUE(IsPatternPart(inPlace, c));
            EXPECT_TRUE(IsPatternPart(dest, c));
            EXPECT_EQ(ImageFormatBmp, dest.GetType());
        } else {
            EXPECT_TRUE(MatchesPattern(inPlace));
            EXPECT_EQ(7, dest.GetWidth()); // untouched
        }
    }
}

// The picture-story crop of a square picture: 75 rows from row 12 (12 cut at the top, 13 at the
// bottom).
TEST(ImageKitCrop, SquarePictureToFourThree)
{
    CRasterImage img = PatternImage();
    ASSERT_TRUE(img.Resample(100, 100, ResampleNearest));
    for (int y = 0; y < 100; ++y)
        img.SetPixelColor(0, y, RGB(y, 0, 0));
    ASSERT_TRUE(img.Crop(RECT{0, 12, 100, 87}));
    EXPECT_EQ(100, img.GetWidth());
    EXPECT_EQ(75, img.GetHeight());
    EXPECT_EQ(RGB(12, 0, 0), img.GetPixelColor(0, 0));
    EXPECT_EQ(RGB(86, 0, 0), img.GetPixelColor(0, 74));
}

TEST(ImageKitResample, NearestEnlargesToBlocksAndShrinksBack)
{
    CRasterImage img = PatternImage();
    ASSERT_TRUE(img.Resample(15, 9, ResampleNearest));
    EXPECT_EQ(ImageFormatBmp, img.GetType());
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 15; ++x)
            ASSERT_EQ(PatternColour(x / 3, y / 3), img.GetPixelColor(x, y)) << x << ", " << y;
    }
    CRasterImage small;
    ASSERT_TRUE(img.Resample(kPatternWidth, kPatternHeight, ResampleNearest, small));
    EXPECT_TRUE(MatchesPattern(small));
    EXPECT_EQ(15, img.GetWidth()); // the source stays
}

TEST(ImageKitResample, BilinearBlendsNeighbours)
{
    CRasterImage img = PatternImage();
    ASSERT_TRUE(img.Crop(RECT{0, 0, 2, 1}));
    img.SetPixelColor(0, 0, RGB(0, 0, 0));
    img.SetPixelColor(1, 0, RGB(255, 255, 255));
    ASSERT_TRUE(img.Resample(4, 1, ResampleBilinear));
    EXPECT_EQ(RGB(0, 0, 0), img.GetPixelColor(0, 0));
    EXPECT_EQ(RGB(64, 64, 64), img.GetPixelColor(1, 0));
    EXPECT_EQ(RGB(191, 191, 191), img.GetPixelColor(2, 0));
    EXPECT_EQ(RGB(255, 255, 255), img.GetPixelColor(3, 0));
}

// A transparent pixel's hidden colour must not tint its visible neighbour.
TEST(ImageKitResample, BilinearLendsNoColourFromTransparentPixels)
{
    CRasterImage img = DecodedGif();
    ASSERT_TRUE(img.Crop(RECT{0, 1, 2, 2})); // transparent screen pixel, then pattern (0, 0)
    ASSERT_TRUE(img.Resample(4, 1, ResampleBilinear));
    EXPECT_EQ(0, img.GetPixelAlpha(0, 0));
    EXPECT_EQ(64, img.GetPixelAlpha(1, 0));
    EXPECT_EQ(PatternColour(0, 0), img.GetPixelColor(1, 0));
    EXPECT_EQ(255, img.GetPixelAlpha(3, 0));
}

TEST(ImageKitResample, RefusesBadSizesAndModes)
{
    CRasterImage img = PatternImage();
    EXPECT_FALSE(img.Resample(0, 5));
    EXPECT_FALSE(img.Resample(5, -1));
    EXPECT_FALSE(img.Resample(40000, 40000));
    EXPECT_FALSE(img.Resample(10, 10, 7));
    EXPECT_TRUE(MatchesPattern(img));
    CRasterImage empty;
    EXPECT_FALSE(empty.Resample(10, 10));
    EXPECT_FALSE(empty.IsValid());
}

// A row of grey levels, one per pixel.
ImagePixels GreyRow(const std::vector<int>& levels)
{
    ImagePixels row;
    AllocatePixels(row, static_cast<long long>(levels.size()), 1);
    for (size_t x = 0; x < levels.size(); ++x) {
        const BYTE v = static_cast<BYTE>(levels[x]);
        row.arrPixels[x] = RGBQUAD{v, v, v, 255};
    }
    return row;
}

// Each pixel of the shrunk picture is the mean of the source it covers, source pixels on its
// borders counting by the part of them it covers, along both axes.
TEST(ImageKitShrink, AveragesWhatEachPixelCovers)
{
    const struct {
        const char* pszName;
        std::vector<int> source;
        std::vector<int> shrunk;
    } cases[] = {
        {"halved", {0, 100, 200, 50}, {50, 125}},
        {"three into two: the middle shared", {0, 90, 180}, {30, 150}},
        {"all into one", {10, 20, 30, 40, 250}, {70}},
        {"the same size", {7, 8, 9}, {7, 8, 9}},
        {"white stays white", {255, 255, 255, 255, 255, 255, 255}, {255, 255, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        const int nWidth = static_cast<int>(c.shrunk.size());
        ImagePixels across, down;
        ASSERT_TRUE(ShrinkPixels(GreyRow(c.source), nWidth, 1, across));
        ASSERT_EQ(nWidth, across.nWidth);
        ASSERT_EQ(1, across.nHeight);
        // The same source standing as a column.
        const ImagePixels row = GreyRow(c.source);
        ImagePixels column;
        AllocatePixels(column, 1, row.nWidth);
        column.arrPixels = row.arrPixels;
        ASSERT_TRUE(ShrinkPixels(column, 1, nWidth, down));
        for (int x = 0; x < nWidth; ++x) {
            EXPECT_EQ(c.shrunk[x], across.arrPixels[x].rgbGreen) << x;
            EXPECT_EQ(c.shrunk[x], down.arrPixels[x].rgbRed) << x;
            EXPECT_EQ(255, across.arrPixels[x].rgbReserved) << x;
        }
    }
}

// A source pixel's channels: one bright pixel in the top-left corner (green), one-pixel stripes
// (red), and levels that vary (blue, alpha).
RGBQUAD ShrinkSourcePixel(int x, int y)
{
    const unsigned h = static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u;
    return RGBQUAD{static_cast<BYTE>(h >> 13), static_cast<BYTE>(x == 0 && y == 0 ? 255 : 0),
                   static_cast<BYTE>((x + y) % 2 ? 255 : 0), static_cast<BYTE>(h >> 21)};
}

// Each pixel of the result, every channel, lies within 1 of the exact mean of what it covers (each
// source pixel weighing the share of it covered, in floating point here) at any ratio: one source
// pixel among thousands weighs one thousandth, and the weights of the widest sources still add up.
TEST(ImageKitShrink, EveryPixelIsTheExactWeightedMeanAtAnyRatio)
{
    const struct {
        int nSrcWidth, nSrcHeight, nWidth, nHeight;
    } cases[] = {
        {100, 1, 1, 1},   {1, 3000, 1, 1},  {4096, 1, 1, 1},  {1, 4097, 1, 1},
        {65535, 1, 1, 1}, {1, 65535, 1, 1}, {65535, 2, 3, 1}, {3, 3, 2, 2},
        {7, 7, 3, 3},     {1000, 1, 999, 1}, {1, 1000, 1, 999}, {641, 479, 7, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nSrcWidth << " x " << c.nSrcHeight << " to " << c.nWidth
                                        << " x " << c.nHeight);
        std::vector<RGBQUAD> source;
        for (int y = 0; y < c.nSrcHeight; ++y)
            for (int x = 0; x < c.nSrcWidth; ++x)
                source.push_back(ShrinkSourcePixel(x, y));
        ImagePixels shrunk;
        ASSERT_TRUE(ShrinkRows(
            c.nSrcWidth, c.nSrcHeight,
            [&](int y) { return &source[static_cast<size_t>(y) * c.nSrcWidth]; }, c.nWidth,
            c.nHeight, shrunk));
        ASSERT_EQ(c.nWidth, shrunk.nWidth);
        ASSERT_EQ(c.nHeight, shrunk.nHeight);
        const double fx = static_cast<double>(c.nSrcWidth) / c.nWidth;
        const double fy = static_cast<double>(c.nSrcHeight) / c.nHeight;
        // The part of source pixel i that [begin, end) covers.
        const auto covered = [](int i, double begin, double end) {
            return std::max(0.0, std::min(i + 1.0, end) - std::max(static_cast<double>(i), begin));
        };
        int nOff = 0;
        for (int oy = 0; oy < c.nHeight; ++oy) {
            for (int ox = 0; ox < c.nWidth; ++ox) {
                double sums[4] = {};
                for (int y = static_cast<int>(oy * fy); y < c.nSrcHeight && y < (oy + 1) * fy; ++y) {
                    for (int x = static_cast<int>(ox * fx); x < c.nSrcWidth && x < (ox + 1) * fx; ++x) {
                        const double w = covered(x, ox * fx, (ox + 1) * fx) * covered(y, oy * fy, (oy + 1) * fy);
                        const RGBQUAD& px = source[static_cast<size_t>(y) * c.nSrcWidth + x];
                        sums[0] += w * px.rgbBlue;
                        sums[1] += w * px.rgbGreen;
                        sums[2] += w * px.rgbRed;
                        sums[3] += w * px.rgbReserved;
                    }
                }
                const RGBQUAD& got = PixelAt(shrunk, ox, oy);
                const BYTE channels[4] = {got.rgbBlue, got.rgbGreen, got.rgbRed, got.rgbReserved};
                for (int k = 0; k < 4; ++k) {
                    const double mean = sums[k] / (fx * fy);
                    if (std::abs(channels[k] - mean) > 1.0 && nOff++ < 8)
                        ADD_FAILURE() << "pixel " << ox << ", " << oy << " channel " << k << ": "
                                      << int{channels[k]} << " where the mean is " << mean;
                }
            }
        }
    }
}

// A sum beyond 32 bits (a white source of the most pixels a decoder gives, all in one pixel)
// stays white.
TEST(ImageKitShrink, ALargeWhiteSourceStaysWhite)
{
    const std::vector<RGBQUAD> white(8192, RGBQUAD{255, 255, 255, 255});
    ImagePixels shrunk;
    ASSERT_TRUE(ShrinkRows(8192, 4096, [&](int) { return white.data(); }, 1, 1, shrunk));
    for (const RGBQUAD& px : shrunk.arrPixels) {
        EXPECT_EQ(255, px.rgbBlue);
        EXPECT_EQ(255, px.rgbReserved);
    }
}

// A picture of straight alpha is averaged premultiplied: a transparent pixel lends no colour, and
// the colour comes back straight.
TEST(ImageKitShrink, StraightAlphaIsAveragedPremultiplied)
{
    ImagePixels source;
    ASSERT_TRUE(AllocatePixels(source, 4, 1));
    source.arrPixels = {RGBQUAD{0, 0, 200, 255}, RGBQUAD{255, 255, 255, 0},
                        RGBQUAD{0, 100, 0, 128}, RGBQUAD{0, 100, 0, 128}};
    source.bAlpha = true;
    ImagePixels shrunk;
    ASSERT_TRUE(ShrinkStraightPixels(source, 2, 1, shrunk));
    EXPECT_TRUE(shrunk.bAlpha);
    const RGBQUAD& left = shrunk.arrPixels[0];
    EXPECT_NEAR(200, left.rgbRed, 1);  // the transparent white lends nothing
    EXPECT_EQ(0, left.rgbGreen);
    EXPECT_EQ(128, left.rgbReserved);
    const RGBQUAD& right = shrunk.arrPixels[1];
    EXPECT_NEAR(100, right.rgbGreen, 1);
    EXPECT_EQ(128, right.rgbReserved);
}

TEST(ImageKitShrink, RefusesSizesBeyondTheSourceAndLeavesTheResultAlone)
{
    const ImagePixels source = GreyRow({1, 2, 3, 4});
    ImagePixels kept = GreyRow({9});
    for (const SIZE size : {SIZE{5, 1}, SIZE{4, 2}, SIZE{0, 1}, SIZE{2, 0}, SIZE{-1, 1}}) {
        EXPECT_FALSE(ShrinkPixels(source, size.cx, size.cy, kept)) << size.cx << " x " << size.cy;
        ASSERT_EQ(1, kept.nWidth);
        EXPECT_EQ(9, kept.arrPixels[0].rgbBlue);
    }
}

TEST(ImageKitPixels, SetAndGetInsideOnly)
{
    CRasterImage img = PatternImage();
    EXPECT_TRUE(img.SetPixelColor(4, 2, RGB(9, 8, 7)));
    EXPECT_EQ(RGB(9, 8, 7), img.GetPixelColor(4, 2));
    EXPECT_EQ(255, img.GetPixelAlpha(4, 2));
    for (POINT pt : {POINT{-1, 0}, POINT{0, -1}, POINT{5, 0}, POINT{0, 3}}) {
        EXPECT_FALSE(img.SetPixelColor(pt.x, pt.y, RGB(1, 1, 1)));
        EXPECT_EQ(0u, img.GetPixelColor(pt.x, pt.y));
    }
    CRasterImage empty;
    EXPECT_FALSE(empty.SetPixelColor(0, 0, RGB(1, 1, 1)));
}

} // namespace
