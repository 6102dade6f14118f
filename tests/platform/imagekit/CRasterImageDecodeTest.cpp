// Every format the kit reads decodes a small fixture to the expected pixels, given its format,
// detected from its content, and loaded from a wide path.

#include "platform/imagekit/CRasterImage.h"
#include "tests/platform/imagekit/TempFile.h"
#include "tests/platform/imagekit/TestPictures.h"

#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <string>

namespace {

::testing::AssertionResult IsPattern(const CRasterImage& img)
{
    return MatchesPattern(img);
}

::testing::AssertionResult IsGreyPattern(const CRasterImage& img)
{
    return MatchesGreyPattern(img);
}

::testing::AssertionResult IsNearPattern(const CRasterImage& img)
{
    // The tolerance is fixed here because DecodeCase::check takes the image and nothing else. Only
    // the JPEG cases use the two Near checks, since that compression does not keep exact values.
    return MatchesPattern(img, 4);
}

::testing::AssertionResult IsNearGreyPattern(const CRasterImage& img)
{
    return MatchesGreyPattern(img, 2);
}

::testing::AssertionResult IsChecker(const CRasterImage& img)
{
    // The size is settled first, so the loops below never ask for a pixel outside the image.
    if (img.GetWidth() != kPatternWidth || img.GetHeight() != kPatternHeight)
        return ::testing::AssertionFailure() << "wrong size";
    for (int y = 0; y < kPatternHeight; ++y) {
        for (int x = 0; x < kPatternWidth; ++x) {
            // The pixel at (0, 0) is white and its neighbours (1, 0) and (0, 1) are black. A
            // bilevel decoder that swaps the meaning of 0 and 1 fails at the very first pixel.
            COLORREF want = (x + y) % 2 ? RGB(0, 0, 0) : RGB(255, 255, 255);
            if (img.GetPixelColor(x, y) != want)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult AlphaWhere(const CRasterImage& img, bool (*isPartial)(int, int), BYTE nPartial)
{
    // The loops follow the image's own size, so an empty image would pass. Callers therefore match
    // the pattern first, which also settles the size. Pixels that isPartial does not pick must be
    // fully opaque.
    for (int y = 0; y < img.GetHeight(); ++y) {
        for (int x = 0; x < img.GetWidth(); ++x) {
            BYTE want = isPartial(x, y) ? nPartial : 255;
            if (img.GetPixelAlpha(x, y) != want)
                return ::testing::AssertionFailure() << "alpha at (" << x << ", " << y << ") is "
                                                     << int(img.GetPixelAlpha(x, y)) << ", expected " << int(want);
        }
    }
    return ::testing::AssertionSuccess();
}

// With this predicate nPartial is never used, and AlphaWhere asks for 255 everywhere.
bool Nowhere(int, int) { return false; }
bool FirstPixel(int x, int y) { return x == 0 && y == 0; }
// The corner is written out for a pattern of 5 x 3 pixels; it has to follow if kPatternWidth or
// kPatternHeight changes.
bool LastPixel(int x, int y) { return x == 4 && y == 2; }
bool FirstRow(int, int y) { return y == 0; }

::testing::AssertionResult IsPatternOpaque(const CRasterImage& img)
{
    ::testing::AssertionResult r = IsPattern(img);
    // A colour mismatch is returned as it is, so its message reaches the log; alpha is looked at
    // only once the colours are right.
    return r ? AlphaWhere(img, Nowhere, 0) : r;
}

::testing::AssertionResult IsPatternFirstPixelClear(const CRasterImage& img)
{
    ::testing::AssertionResult r = IsPattern(img);
    return r ? AlphaWhere(img, FirstPixel, 0) : r;
}

::testing::AssertionResult IsPatternLastPixelClear(const CRasterImage& img)
{
    ::testing::AssertionResult r = IsPattern(img);
    return r ? AlphaWhere(img, LastPixel, 0) : r;
}

::testing::AssertionResult IsPatternFirstRowHalf(const CRasterImage& img)
{
    ::testing::AssertionResult r = IsPattern(img);
    // The whole first row must have alpha 128 and the other rows 255. This catches a decoder that
    // drops alpha as well as one that reads the rows upside down.
    return r ? AlphaWhere(img, FirstRow, 128) : r;
}

// The GIF fixtures: the pattern at (1, 1) of a 7 x 5 screen whose uncovered pixels show the
// background, transparent or the opaque background colour.
::testing::AssertionResult IsPatternOnScreen(const CRasterImage& img, bool bTransparent)
{
    if (img.GetWidth() != 7 || img.GetHeight() != 5)
        return ::testing::AssertionFailure() << "size " << img.GetWidth() << " x " << img.GetHeight();
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            // The frame covers x 1 to 5 and y 1 to 3, so screen pixel (1, 1) is compared with
            // pattern pixel (0, 0) and (5, 3) with (4, 2).
            bool bInFrame = x >= 1 && x < 6 && y >= 1 && y < 4;
            // The condition groups as (bInFrame || !bTransparent) ? 255 : 0. At the corner (0, 0)
            // that asks for 0 on the transparent screen and for 255 on the opaque one.
            if (img.GetPixelAlpha(x, y) != (bInFrame || !bTransparent ? 255 : 0))
                return ::testing::AssertionFailure() << "alpha at (" << x << ", " << y << ")";
            COLORREF want = bInFrame ? PatternColour(x - 1, y - 1) : RGB(255, 0, 255);
            // The colour beneath a fully transparent pixel is not compared, so a decoder may leave
            // anything there. Magenta is required only where the background is opaque.
            if ((bInFrame || !bTransparent) && img.GetPixelColor(x, y) != want)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult IsPatternOnTransparentScreen(const CRasterImage& img)
{
    return IsPatternOnScreen(img, true);
}

::testing::AssertionResult IsPatternOnMagentaScreen(const CRasterImage& img)
{
    return IsPatternOnScreen(img, false);
}

// Both members are plain function pointers, so a lambda in the table may not capture anything, and
// any tolerance or expected alpha must be built into a named check.
struct DecodeCase
{
    const char* pszName;
    Bytes (*make)();
    int nFormat;
    ::testing::AssertionResult (*check)(const CRasterImage&);
};

// GoogleTest finds this overload through the type's namespace and uses it when it prints a
// parameter. Without it the log would show the raw bytes of the struct.
void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.pszName;
}

// Each row runs through every TEST_P below. The name becomes part of the test's name, so it must
// be unique and made of letters, digits or underscores. Rows with plain IsPattern compare colours
// only; alpha is checked where the check's name says so. Bmp32TopDown expects an opaque picture
// although its alpha bytes are all zero, while the Bmp32Alpha rows expect theirs to be honoured.
const DecodeCase kCases[] = {
    {"Bmp24", MakeBmp24, ImageFormatBmp, IsPatternOpaque},
    {"Bmp8Palette", MakeBmp8, ImageFormatBmp, IsPattern},
    {"BmpRle8", MakeBmpRle8, ImageFormatBmp, IsPattern},
    {"Bmp32TopDown", MakeBmp32TopDown, ImageFormatBmp, IsPatternOpaque},  // alpha bytes all 0
    {"Bmp32Alpha", [] { return MakeBmp32Alpha(false); }, ImageFormatBmp, IsPatternFirstRowHalf},
    {"Bmp32BitFieldsAlpha", [] { return MakeBmp32Alpha(true); }, ImageFormatBmp,
     IsPatternFirstRowHalf},
    {"BmpCoreHeader", MakeBmpCore24, ImageFormatBmp, IsPattern},
    {"GifInterlacedOnScreen", MakeGifInterlacedOnScreen, ImageFormatGif, IsPatternOnTransparentScreen},
    {"GifOnOpaqueScreen", MakeGifOnOpaqueScreen, ImageFormatGif, IsPatternOnMagentaScreen},
    {"JpegGrey", MakeJpegGrey, ImageFormatJpeg, IsNearGreyPattern},
    {"JpegAdobeCmyk", MakeJpegCmyk, ImageFormatJpeg, IsNearPattern},
    {"PngRgb", [] { return MakePng(PNG_COLOR_TYPE_RGB, 8, false); }, ImageFormatPng, IsPatternOpaque},
    {"PngRgba", [] { return MakePng(PNG_COLOR_TYPE_RGB_ALPHA, 8, false); }, ImageFormatPng, IsPatternFirstRowHalf},
    {"PngGrey16", [] { return MakePng(PNG_COLOR_TYPE_GRAY, 16, false); }, ImageFormatPng, IsGreyPattern},
    {"PngPaletteWithTransparency", [] { return MakePng(PNG_COLOR_TYPE_PALETTE, 8, false); }, ImageFormatPng,
     IsPatternFirstPixelClear},
    {"PngInterlaced", [] { return MakePng(PNG_COLOR_TYPE_RGB, 8, true); }, ImageFormatPng, IsPattern},
    {"Ico32Alpha", MakeIco32, ImageFormatIco, IsPatternFirstPixelClear},
    {"Ico8LargestEntryAndMask", MakeIco8, ImageFormatIco, IsPatternLastPixelClear},
    {"IcoPng", MakeIcoPng, ImageFormatIco, IsPattern},
    {"TiffLzw", [] { return MakeTiff(COMPRESSION_LZW, false); }, ImageFormatTiff, IsPatternOpaque},
    {"TiffDeflateGrey", [] { return MakeTiff(COMPRESSION_ADOBE_DEFLATE, true); }, ImageFormatTiff, IsGreyPattern},
    {"TiffUncompressed", [] { return MakeTiff(COMPRESSION_NONE, false); }, ImageFormatTiff, IsPattern},
    {"Tga24WithId", MakeTga24, ImageFormatTga, IsPatternOpaque},
    {"Tga32RleTopDown", MakeTga32Rle, ImageFormatTga, IsPatternFirstRowHalf},
    {"TgaColourMapped", MakeTgaMapped, ImageFormatTga, IsPattern},
    {"Jp2", [] { return MakeJpeg2000(true); }, ImageFormatJp2, IsPatternOpaque},
    {"J2kCodeStream", [] { return MakeJpeg2000(false); }, ImageFormatJ2k, IsPattern},
    {"Pgx8", [] { return MakePgx(false); }, ImageFormatPgx, IsGreyPattern},
    {"Pgx12SignedLittleEndian", [] { return MakePgx(true); }, ImageFormatPgx, IsGreyPattern},
    {"PnmP1", [] { return MakePnm('1'); }, ImageFormatPnm, IsChecker},
    {"PnmP2", [] { return MakePnm('2'); }, ImageFormatPnm, IsGreyPattern},
    {"PnmP3", [] { return MakePnm('3'); }, ImageFormatPnm, IsPattern},
    {"PnmP4", [] { return MakePnm('4'); }, ImageFormatPnm, IsChecker},
    {"PnmP5", [] { return MakePnm('5'); }, ImageFormatPnm, IsGreyPattern},
    {"PnmP6", [] { return MakePnm('6'); }, ImageFormatPnm, IsPattern},
    {"PnmP6Sixteen", MakePnm16, ImageFormatPnm, IsPattern},
    {"SunRaster24", MakeSunRaster24, ImageFormatRas, IsPatternOpaque},
    {"SunRaster8RunLength", MakeSunRaster8Rle, ImageFormatRas, IsPattern},
};

// The class adds nothing of its own; it ties the TEST_P bodies to DecodeCase, so that GetParam
// returns a row of kCases.
class FormatDecode : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(FormatDecode, GivenFormatGivesThePicture)
{
    const DecodeCase& c = GetParam();
    Bytes data = c.make();
    // An empty buffer means that the fixture could not be made. Stopping here keeps that apart
    // from a failure of the decoder.
    ASSERT_FALSE(data.empty());
    CRasterImage img;
    ASSERT_TRUE(img.Decode(data.data(), data.size(), c.nFormat));
    EXPECT_TRUE(img.IsValid());
    // The type is checked as well as the pixels, because Decode must record the format it was
    // given.
    EXPECT_EQ(c.nFormat, img.GetType());
    EXPECT_TRUE(c.check(img));
}

// TGA carries no signature: only a caller that names the format reads it.
TEST_P(FormatDecode, ContentTellsTheFormat)
{
    const DecodeCase& c = GetParam();
    Bytes data = c.make();
    CRasterImage img;
    if (c.nFormat == ImageFormatTga) {
        EXPECT_FALSE(img.Decode(data.data(), data.size()));
        EXPECT_FALSE(img.IsValid());
        return;
    }
    // No format is passed, so the data alone has to lead to the right decoder; GetType then shows
    // which one was chosen.
    ASSERT_TRUE(img.Decode(data.data(), data.size()));
    EXPECT_EQ(c.nFormat, img.GetType());
    EXPECT_TRUE(c.check(img));
}

TEST_P(FormatDecode, LoadsFromAChinesePath)
{
    const DecodeCase& c = GetParam();
    // The name is written with escapes, so it does not depend on the encoding of the source file.
    // The extension .dat says nothing of the format, which leaves the content as the only clue.
    // The file is a local object so that it lasts through Load.
    TempFile file(c.make(), L"\u56fe\u7247-\u6d4b\u8bd5.dat");
    CRasterImage img;
    ASSERT_TRUE(img.Load(file.Path(), c.nFormat == ImageFormatTga ? ImageFormatTga : ImageFormatUnknown));
    EXPECT_EQ(c.nFormat, img.GetType());
    EXPECT_TRUE(c.check(img));
}

// The lambda names each test after its row, so a failure reads as Bmp24 or PnmP6 rather than as an
// index that shifts when rows are added.
INSTANTIATE_TEST_SUITE_P(ImageKit, FormatDecode, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) { return info.param.pszName; });

// Files that ImageMagick wrote, in the formats the image picker offers without a signature or
// beyond the other tables: every quadrant where it was drawn.
TEST(ImageKitDecode, PicturesWrittenByAnotherProgramShowTheirQuadrants)
{
    // The WBMP has one bit per pixel, so its picture is black in the top left quadrant and white
    // elsewhere. The two TGA files differ in the corner their rows start from, yet must give the
    // same picture.
    const struct {
        const wchar_t* pszFile;
        int nFormat;
        COLORREF crTopLeft, crTopRight, crBottomLeft, crBottomRight;
    } cases[] = {
        {L"quadrants-topleft.tga", ImageFormatTga, RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)},
        {L"quadrants-bottomleft.tga", ImageFormatTga, RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)},
        {L"quadrants-24.pcx", ImageFormatPcx, RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)},
        {L"quadrants-8.pcx", ImageFormatPcx, RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)},
        {L"quadrants.wbmp", ImageFormatWbmp, RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)},
    };
    for (const auto& c : cases) {
        // The file name is a wide string, so the trace gives the row's index instead. The
        // subtraction works only because c is a reference into cases; a copy would have an
        // unrelated address.
        SCOPED_TRACE(testing::Message() << "file " << (&c - cases));
        CRasterImage img;
        // The folder and the file name are joined with nothing between them, so IMAGEKIT_FIXTURES
        // must be a wide string that ends in a separator.
        ASSERT_TRUE(img.Load((std::wstring(IMAGEKIT_FIXTURES) + c.pszFile).c_str(), c.nFormat));
        ASSERT_EQ(16, img.GetWidth());
        ASSERT_EQ(12, img.GetHeight());
        EXPECT_EQ(c.nFormat, img.GetType());
        // The samples lie two pixels in from each corner of the 16 x 12 picture: 15 - 2 = 13
        // across and 11 - 2 = 9 down. That keeps them clear of the quadrants' edges, and a flipped
        // picture shows the wrong colour at one of them at least.
        EXPECT_EQ(c.crTopLeft, img.GetPixelColor(2, 2));
        EXPECT_EQ(c.crTopRight, img.GetPixelColor(13, 2));
        EXPECT_EQ(c.crBottomLeft, img.GetPixelColor(2, 9));
        EXPECT_EQ(c.crBottomRight, img.GetPixelColor(13, 9));
    }
}

// A failed load or decode keeps the picture the image had: an image element whose new file
// cannot be read keeps showing its old one.
TEST(ImageKitDecode, FailureKeepsThePreviousPicture)
{
    CRasterImage img = PatternImage();
    Bytes png = MakePng(PNG_COLOR_TYPE_RGB, 8, false);
    // The bytes are a good PNG under the wrong format. A named format is binding: Decode must not
    // fall back on what the content says.
    EXPECT_FALSE(img.Decode(png.data(), png.size(), ImageFormatJpeg));
    EXPECT_FALSE(img.Load(TempPath(L"pagora-imagekit-missing.png").c_str()));
    EXPECT_FALSE(img.Load(nullptr));
    EXPECT_TRUE(MatchesPattern(img));
    // PatternImage starts out as a BMP, so this shows that the failed calls left the type alone as
    // well as the pixels.
    EXPECT_EQ(ImageFormatBmp, img.GetType());
}

TEST(ImageKitDecode, FormatsWithoutADecoderAreRefused)
{
    Bytes bmp = MakeBmp24();
    // The bytes are a valid BMP, so only the format number can cause the refusal. PCX and WBMP are
    // refused here by Decode although Load reads both from files in the test above. The last two
    // values match no format, and the int casts let the constants share one list with them.
    for (int nFormat : {int(ImageFormatPcx), int(ImageFormatWbmp), int(ImageFormatWmf), 99, -1}) {
        CRasterImage img;
        EXPECT_FALSE(img.Decode(bmp.data(), bmp.size(), nFormat)) << nFormat;
        EXPECT_FALSE(img.IsValid());
        EXPECT_EQ(ImageFormatUnknown, img.GetType());
    }
}

TEST(ImageKitDecode, EmptyImageHasNoSizeAndNoType)
{
    CRasterImage img;
    EXPECT_FALSE(img.IsValid());
    EXPECT_EQ(0, img.GetWidth());
    EXPECT_EQ(0, img.GetHeight());
    EXPECT_EQ(ImageFormatUnknown, img.GetType());
    // The image is filled first so that Destroy has something to clear; afterwards it must answer
    // just as a new one does, type included.
    img = PatternImage();
    img.Destroy();
    EXPECT_FALSE(img.IsValid());
    EXPECT_EQ(0, img.GetWidth());
    EXPECT_EQ(ImageFormatUnknown, img.GetType());
}

} // namespace
