// Encoding in memory for the book file: JPEG within a tolerance, GIF exactly, both back to the
// same size; and the bytes a picture is stored with: those it was read from while it is
// unchanged, else one encoding shared by every copy.

#include "platform/imagekit/CRasterImage.h"
#include "tests/platform/imagekit/TempFile.h"
#include "tests/platform/imagekit/TestPictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>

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

// ---- The bytes a picture is stored with

// A JPEG or GIF is stored as it was read, byte for byte (no second encoding, no loss), whether it
// came from memory, from bytes given up, or from a file, and so is every copy of it.
TEST(ImageKitStoredBytes, UnchangedPicturesKeepTheBytesTheyWereReadFrom)
{
    struct Case
    {
        const char* name;
        Bytes source;
        int nFormat;
    };
    const Case cases[] = {
        {"jpeg", EncodeToBytes(Gradient(48, 32), ImageFormatJpeg), ImageFormatJpeg},
        {"grey jpeg", MakeJpegGrey(), ImageFormatJpeg},
        {"gif", MakeGifInterlacedOnScreen(), ImageFormatGif},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage fromMemory = DecodeBytes(c.source, c.nFormat);
        const auto pStored = fromMemory.EncodedBytes(c.nFormat);
        ASSERT_TRUE(pStored);
        EXPECT_EQ(c.source, *pStored);
        const CRasterImage copy = fromMemory;
        EXPECT_EQ(pStored, copy.EncodedBytes(c.nFormat));

        Bytes givenUp = c.source;
        CRasterImage fromGivenUp;
        ASSERT_TRUE(fromGivenUp.Decode(std::move(givenUp)));
        EXPECT_EQ(c.source, *fromGivenUp.EncodedBytes(c.nFormat));

        TempFile file(c.source, L"stored-picture.bin");
        CRasterImage fromFile;
        ASSERT_TRUE(fromFile.Load(file.Path()));
        EXPECT_EQ(c.source, *fromFile.EncodedBytes(c.nFormat));
    }
}

// Another format, or a picture read from a format that is not stored, is encoded once: asking
// again, through any copy sharing the pixels, gives the same bytes without encoding them again.
// The bytes read are never given up for those of another format.
TEST(ImageKitStoredBytes, OtherFormatsAreEncodedOnce)
{
    const Bytes jpeg = EncodeToBytes(Gradient(48, 32), ImageFormatJpeg);
    CRasterImage fromJpeg = DecodeBytes(jpeg, ImageFormatJpeg);
    const auto pGif = fromJpeg.EncodedBytes(ImageFormatGif);
    ASSERT_TRUE(pGif);
    EXPECT_EQ(ImageFormatGif, DecodeBytes(*pGif, ImageFormatGif).GetType());
    EXPECT_EQ(jpeg, *fromJpeg.EncodedBytes(ImageFormatJpeg));

    // A save encodes its copy of the book: the book it was copied from finds that encoding.
    CRasterImage fromBmp = PatternImage();
    const CRasterImage savedCopy = fromBmp;
    const auto pJpeg = savedCopy.EncodedBytes(ImageFormatJpeg);
    ASSERT_TRUE(pJpeg);
    EXPECT_EQ(pJpeg, savedCopy.EncodedBytes(ImageFormatJpeg));
    EXPECT_EQ(pJpeg, fromBmp.EncodedBytes(ImageFormatJpeg));
    EXPECT_EQ(kPatternWidth, DecodeBytes(*pJpeg, ImageFormatJpeg).GetWidth());

    EXPECT_FALSE(fromBmp.EncodedBytes(ImageFormatPng));
    EXPECT_FALSE(CRasterImage().EncodedBytes(ImageFormatJpeg));
}

// Every change lets the bytes read go: the changed picture is encoded anew, once, and its
// encoding shows the change. The picture it was copied from keeps its pixels and its bytes.
TEST(ImageKitStoredBytes, ChangedPicturesAreEncodedAgainOnce)
{
    struct Change
    {
        const char* name;
        std::function<bool(CRasterImage&)> apply;
    };
    const Change changes[] = {
        {"pixel", [](CRasterImage& img) { return img.SetPixelColor(3, 2, RGB(1, 2, 3)); }},
        {"crop", [](CRasterImage& img) { return img.Crop(RECT{1, 1, 6, 4}); }},
        {"crop into", [](CRasterImage& img) { return CRasterImage(img).Crop(RECT{1, 1, 6, 4}, img); }},
        {"resample", [](CRasterImage& img) { return img.Resample(14, 10, ResampleNearest); }},
        {"decode",
         [](CRasterImage& img) {
             const Bytes bmp = MakeBmp24();
             return img.Decode(bmp.data(), bmp.size());
         }},
    };
    const Bytes gif = MakeGifOnOpaqueScreen();
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        const CRasterImage original = DecodeBytes(gif, ImageFormatGif);
        CRasterImage changed = original;
        ASSERT_TRUE(c.apply(changed));
        const auto pEncoded = changed.EncodedBytes(ImageFormatGif);
        ASSERT_TRUE(pEncoded);
        EXPECT_NE(gif, *pEncoded);
        EXPECT_EQ(pEncoded, changed.EncodedBytes(ImageFormatGif));
        const CRasterImage back = DecodeBytes(*pEncoded, ImageFormatGif);
        ASSERT_EQ(changed.GetWidth(), back.GetWidth());
        ASSERT_EQ(changed.GetHeight(), back.GetHeight());
        EXPECT_EQ(0, MaxDifference(changed, back));

        EXPECT_EQ(gif, *original.EncodedBytes(ImageFormatGif));
        EXPECT_EQ(0, MaxDifference(original, DecodeBytes(gif, ImageFormatGif)));
    }
}

// A save writes a copy of the book on another thread while the user goes on changing the
// pictures: the copy is encoded as it was when it was taken.
TEST(ImageKitStoredBytes, CopyEncodedOnAnotherThreadIsUntouchedByChangesToTheOriginal)
{
    CRasterImage original = Gradient(96, 64);
    const CRasterImage snapshot = original;
    const Bytes expected = EncodeToBytes(snapshot, ImageFormatGif);
    std::shared_ptr<const std::vector<BYTE>> pFromWorker;
    std::thread worker([&] { pFromWorker = snapshot.EncodedBytes(ImageFormatGif); });
    for (int y = 0; y < original.GetHeight(); ++y) {
        for (int x = 0; x < original.GetWidth(); ++x)
            original.SetPixelColor(x, y, RGB(x, y, 7));
    }
    worker.join();
    ASSERT_TRUE(pFromWorker);
    EXPECT_EQ(expected, *pFromWorker);
    EXPECT_EQ(RGB(5, 6, 7), original.GetPixelColor(5, 6));
}
