#pragma once
// Fixtures of the image kit's tests: one small picture with distinct colours, written in every
// format the kit reads, by the codec libraries themselves or byte by byte where the format is
// simple enough.

#include "platform/imagekit/CRasterImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Bytes = std::vector<BYTE>;

// The pattern: 5 x 3 pixels, each colour different in every channel, so a swapped channel, a
// flipped row or a shifted column shows.
constexpr int kPatternWidth = 5;
constexpr int kPatternHeight = 3;
COLORREF PatternColour(int x, int y);
BYTE PatternGrey(int x, int y);

// Checks every pixel of img against the pattern within the tolerance per channel.
::testing::AssertionResult MatchesPattern(const CRasterImage& img, int nTolerance = 0);
::testing::AssertionResult MatchesGreyPattern(const CRasterImage& img, int nTolerance = 0);

// An image holding the pattern (decoded from MakeBmp24).
CRasterImage PatternImage();

// Byte-built formats.
Bytes MakeBmp24();
Bytes MakeBmp8();
Bytes MakeBmpRle8();
Bytes MakeBmp32TopDown();
Bytes MakeBmp32Alpha(bool bBitFields);
Bytes MakeBmpCore24();
Bytes MakePnm(char cKind);        // '1' to '6'; 1 and 4 hold a checkerboard, 2 and 5 the grey pattern
Bytes MakePnm16();                // P6 with a maximum of 65535
Bytes MakePgx(bool bSigned12);    // 8-bit unsigned big-endian, or 12-bit signed little-endian
Bytes MakeSunRaster24();
Bytes MakeSunRaster8Rle();
Bytes MakeTga24();
Bytes MakeTga32Rle();             // top-down, with alpha 128 in the pattern's first row
Bytes MakeTgaMapped();
Bytes MakeIco32();                // alpha 0 at (0, 0)
Bytes MakeIco8();                 // AND mask hides (4, 2)
Bytes MakeIcoPng();
// An icon of the images, each listed in the directory with its size and bit count.
struct IconImage
{
    int nWidth, nHeight, nBits;
    Bytes data;
};
Bytes WrapIcon(const std::vector<IconImage>& images);

// Library-built formats.
// The file libtiff writes when `fill` has set the fields and written the pixels.
Bytes WrittenTiff(const std::function<void(struct tiff*)>& fill);
// An 8-bit RGB picture of that size, its planes and compression, set on a TIFF being written.
void SetRgbTiffFields(struct tiff* tif, int nWidth, int nHeight, int nPlanar, int nCompression);
Bytes MakePng(int nColourType, int nBitDepth, bool bInterlaced);
Bytes MakeTiff(int nCompression, bool bGrey);  // two strips
// A picture of few colours in stripes 3, 5 and 7 pixels apart: shrunk by averaging it shows
// colours none of its pixels has, where picking pixels shows its own. Its alpha: opaque, stripes
// of fully transparent pixels, or stripes of alpha 1, 128 and 255 (straight).
enum class StripeAlpha { Opaque, Cutout, Graded };
ImagePixels StripedPixels(int nWidth, int nHeight, StripeAlpha alpha);
// The colours multiplied by their alpha, as a blended bitmap holds them.
ImagePixels Premultiplied(ImagePixels img);
// The pixels as a PNG, RGB or with their alpha channel, and as a 24-bit BMP.
Bytes PngOf(const ImagePixels& img, bool bAlpha);
Bytes BmpOf(const ImagePixels& img);
// An RGB TIFF, red rising to the right and green downwards: in tiles of nTile x nTile pixels, or
// in strips of nRowsPerStrip rows when nTile is 0.
Bytes MakeRgbTiff(int nWidth, int nHeight, int nTile, int nRowsPerStrip, int nCompression);
// A deflated one of 16 x 16 tiles.
Bytes MakeTiledTiff(int nWidth, int nHeight);
Bytes MakeJpeg2000(bool bJp2);
Bytes MakeGifInterlacedOnScreen(); // a 7 x 5 screen, the pattern at (1, 1), transparent elsewhere
// The interlaced GIF decoded.
CRasterImage DecodedGif();
Bytes MakeGifOnOpaqueScreen();     // the same without transparency: magenta background elsewhere
Bytes MakeJpegCmyk();              // Adobe-style inverted CMYK of the pattern
Bytes MakeJpegGrey();

// The bytes XORed with the mask, as a scrambled book stores them.
Bytes Masked(Bytes bytes, BYTE mask);

// The temporary folder with a file name appended.
std::wstring TempPath(const wchar_t* pszName);

// A JPEG of one colour, made once for all the pictures of a book that share its bytes.
Bytes SolidJpeg(int nWidth, int nHeight, COLORREF colour);
// Whether a pixel read back shows the red of a SolidJpeg after its lossy round trip.
bool Reddish(COLORREF cr);
