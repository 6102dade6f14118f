// Run-length compressed bitmaps, read code by code: runs, pixels as they are with their padding,
// the end of a line, moves, and bits that end early or reach past a row.

#include "platform/imagekit/ImageCodecs.h"
#include "tests/platform/imagekit/ForgedPictures.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

constexpr int kWidth = 6;
constexpr int kHeight = 2;
// RGBQUAD lists blue first, so entry 0 is red 10, green 20, blue 30. The four entries must differ
// from each other, and none may be black, because RowsOf tells colours apart by value and keeps
// black for '.'.
const RGBQUAD kColours[] = {{30, 20, 10, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};

Bytes SixByTwo(unsigned nCompression, const Bytes& codes, unsigned nSizeImage = 0)
{
    return RunLengthBmp(kWidth, kHeight, nCompression, {std::begin(kColours), std::end(kColours)}, codes,
                        nSizeImage);
}

// The rows top first, a digit for a colour of the table, '.' for a pixel no code reached.
std::string RowsOf(const ImagePixels& img)
{
    std::string rows;
    for (int y = 0; y < img.nHeight; ++y) {
        if (y)
            rows += '/';
        for (int x = 0; x < img.nWidth; ++x) {
            const RGBQUAD& px = img.arrPixels[static_cast<size_t>(y) * img.nWidth + x];
            char c = '?';
            if (px.rgbBlue == 0 && px.rgbGreen == 0 && px.rgbRed == 0)
                c = '.';
            for (int i = 0; i < 4; ++i) {
                if (px.rgbBlue == kColours[i].rgbBlue && px.rgbGreen == kColours[i].rgbGreen &&
                    px.rgbRed == kColours[i].rgbRed)
                    c = static_cast<char>('0' + i);
            }
            // A wrong alpha shows up in the text itself: where the reserved byte is not 255 the
            // pixel reads '!', even one that no code reached.
            rows += px.rgbReserved == 255 ? c : '!';
        }
    }
    return rows;
}

TEST(BmpRunLength, EveryCodeLandsItsPixelsWhereWindowsPutsThem)
{
    // Rows are stored bottom first, so the codes that come first fill the right-hand part of
    // pszRows. In the first case 3,1 draws three pixels of colour 1, 0,0 ends that line, 6,2 fills
    // the row above and 0,1 ends the picture, which gives "222222/111...". The move 0,2,2,1 starts
    // at x = 1 after one pixel, so the next pixel lands at x = 3, one row up. Three literal bytes
    // take one byte of padding, and so do five nibbles, which fill three bytes.
    const struct {
        const char* pszCase;
        unsigned nCompression;
        Bytes codes;
        const char* pszRows; // top row first
    } cases[] = {
        {"runs, a row each", BI_RLE8, {3, 1, 0, 0, 6, 2, 0, 1}, "222222/111..."},
        {"pixels as they are, padded to a word", BI_RLE8, {0, 3, 1, 2, 3, 0, 0, 0, 2, 0, 0, 1},
         "00..../123..."},
        {"a run past the row's end is dropped there", BI_RLE8, {8, 1, 0, 0, 1, 2, 0, 1}, "2...../111111"},
        {"a move right and up", BI_RLE8, {1, 1, 0, 2, 2, 1, 1, 3, 0, 1}, "...3../1....."},
        {"a move past the top ends the picture", BI_RLE8, {1, 1, 0, 2, 0, 5, 1, 3, 0, 1}, "....../1....."},
        {"no end code: the bits' end is the picture's", BI_RLE8, {2, 1, 0, 0, 1}, "....../11...."},
        {"pixels as they are, cut short", BI_RLE8, {1, 3, 0, 5, 1, 2}, "....../3....."},
        {"nothing after the end code counts", BI_RLE8, {1, 3, 0, 1, 6, 2}, "....../3....."},
        {"a run of two alternating colours", BI_RLE4, {5, 0x12, 0, 1}, "....../12121."},
        {"nibbles as they are, odd and padded", BI_RLE4, {0, 3, 0x12, 0x30, 0, 0, 0, 5, 0x12, 0x31, 0x20, 0, 0, 1},
         "12312./123..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        const Bytes bmp = SixByTwo(c.nCompression, c.codes);
        ImagePixels img;
        ASSERT_TRUE(DecodeBmp(bmp.data(), bmp.size(), img));
        EXPECT_EQ(kWidth, img.nWidth);
        EXPECT_EQ(kHeight, img.nHeight);
        EXPECT_EQ(c.pszRows, RowsOf(img));
        EXPECT_FALSE(img.bAlpha);
    }
}

TEST(BmpRunLength, TheBitsAreReadWithinTheirDeclaredSize)
{
    const Bytes codes = {2, 1, 0, 0, 2, 2, 0, 1};
    // A size of 4 covers only 2,1,0,0. Were the size ignored, the codes 2,2 that follow would draw
    // "22...." in the upper row.
    const Bytes within = SixByTwo(BI_RLE8, codes, 4);
    ImagePixels img;
    ASSERT_TRUE(DecodeBmp(within.data(), within.size(), img));
    EXPECT_EQ("....../11....", RowsOf(img));
    // The size claims nine bytes where eight exist. Codes that merely stop early still decode, but
    // a declared size that the data cannot supply is refused.
    const Bytes beyond = SixByTwo(BI_RLE8, codes, static_cast<unsigned>(codes.size()) + 1);
    EXPECT_FALSE(DecodeBmp(beyond.data(), beyond.size(), img)) << "bits cut short of their size";
}

} // namespace
