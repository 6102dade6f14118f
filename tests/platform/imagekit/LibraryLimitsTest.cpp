// What a file may ask of the codec libraries: a picture's bytes that ask a library to hold much
// more than the file, or to walk many blocks, cost no more than the bytes themselves, and the
// pictures around them still read.

#include "platform/imagekit/CRasterImage.h"
#include "platform/imagekit/ImageCodecs.h"
#include "tests/platform/imagekit/ForgedPictures.h"

#include <gtest/gtest.h>
#include <psapi.h>
#include <tiffio.h>

namespace {

size_t PeakWorkingSet()
{
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return pmc.PeakWorkingSetSize;
}

// First in its process, so that no earlier test raised the peak it reads. 256 compressed texts of
// a megabyte each in a file of a quarter of a megabyte: kept, libpng inflated all of them and held
// them until the picture was read.
TEST(LibraryLimits, APngsTextsAreNeitherInflatedNorKept)
{
    const Bytes png = PngWithChunksBeforeItsData("zTXt", CompressedText(1 << 20), 256);
    ASSERT_LT(png.size(), 1u << 20);
    const size_t nBefore = PeakWorkingSet();
    CRasterImage image;
    ASSERT_TRUE(image.Decode(png.data(), png.size(), ImageFormatPng));
    EXPECT_LT(PeakWorkingSet() - nBefore, 64u << 20);
    EXPECT_TRUE(MatchesPattern(image));
}

// Many blocks before the pixels are walked, each for its bytes: the picture reads as it would
// without them.
TEST(LibraryLimits, ManyBlocksBeforeThePixelsAreWalked)
{
    const Bytes privateChunk = {'x'};
    CRasterImage png;
    const Bytes pngBytes = PngWithChunksBeforeItsData("prVt", privateChunk, 10000);
    ASSERT_TRUE(png.Decode(pngBytes.data(), pngBytes.size(), ImageFormatPng));
    EXPECT_TRUE(MatchesPattern(png));

    // The last graphic-control block before the frame rules it: its white pixel is transparent.
    CRasterImage gif;
    const Bytes gifBytes = GifWithControlBlocksBeforeItsFrame(100000);
    ASSERT_TRUE(gif.Decode(gifBytes.data(), gifBytes.size(), ImageFormatGif));
    ASSERT_EQ(1, gif.GetWidth());
    ASSERT_EQ(1, gif.GetHeight());
    EXPECT_EQ(RGB(255, 255, 255), gif.GetPixelColor(0, 0));
    EXPECT_EQ(0, gif.GetPixelAlpha(0, 0));
}

// libtiff registers every tag it does not know, and copies out the values of every entry of the
// first directory that lie in the file: a directory may hold 1024 entries, and their values
// together no more bytes than the file. Entries whose values cannot lie in the file cost nothing
// (libtiff refuses them unread) and leave the picture readable.
TEST(LibraryLimits, ATiffsDirectoryMayNotAskForMoreThanItsFile)
{
    constexpr unsigned kMegabyte = 1u << 20;
    const struct {
        const char* pszName;
        Bytes bytes;
        bool bReads;
    } cases[] = {
        {"16 rational entries of count 0x80000006", GreyTiffWithPrivateTags(16, TIFF_RATIONAL, 0x80000006, 8, 0), true},
        {"64 rational entries of count 0xC0000000", GreyTiffWithPrivateTags(64, TIFF_RATIONAL, 0xC0000000, 8, 0), true},
        {"an entry of a megabyte of its own", GreyTiffWithPrivateTags(1, TIFF_UNDEFINED, kMegabyte, 72, kMegabyte), true},
        {"300 entries naming the same megabyte", GreyTiffWithPrivateTags(300, TIFF_UNDEFINED, kMegabyte, 72, kMegabyte),
         false},
        {"two entries naming the same megabyte", GreyTiffWithPrivateTags(2, TIFF_UNDEFINED, kMegabyte, 72, kMegabyte),
         false},
        {"1024 entries", GreyTiffWithPrivateTags(1015, TIFF_SHORT, 1, 0, 0), true},
        {"1025 entries", GreyTiffWithPrivateTags(1016, TIFF_SHORT, 1, 0, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        ImagePixels pixels;
        ASSERT_EQ(c.bReads, DecodeImage(c.bytes.data(), c.bytes.size(), ImageFormatTiff, pixels));
        if (!c.bReads)
            continue;
        ASSERT_EQ(8, pixels.nWidth);
        ASSERT_EQ(8, pixels.nHeight);
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(4 * i, PixelAt(pixels, i % 8, i / 8).rgbGreen) << "pixel " << i;
    }
}

} // namespace
