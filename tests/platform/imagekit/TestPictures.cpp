/*
 * Builds test pictures in memory and checks decoded images against the same source. PatternColour
 * and PatternGrey define a 5 x 3 pattern; the format builders write it and MatchesEach recomputes
 * it, so a change to either formula reaches both sides. BMP, PNM, PGX, Sun raster, TGA and icon
 * files are put together byte by byte, while PNG, TIFF, JPEG 2000, GIF and JPEG go through their
 * libraries. TIFFs pass through a temporary file, the others straight into a byte vector. Further
 * helpers make pictures of a chosen size.
 */
#include "tests/platform/imagekit/TestPictures.h"

#include <gif_lib.h>
#include <openjpeg.h>
#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <jpeglib.h>
#include <string>

// Red depends on x alone and green on y alone, so the fifteen colours differ and a flipped,
// shifted or channel-swapped picture shows. Over the 5 x 3 pattern no channel leaves 0 to 255:
// pixel (4, 2) is RGB(190, 165, 30). A larger pattern would need smaller steps.
COLORREF PatternColour(int x, int y)
{
    return RGB(10 + 45 * x, 5 + 80 * y, 250 - 40 * x - 30 * y);
}

// Values run from 5 at (0, 0) to 245 at (4, 2), so the cast loses nothing. A row spans 60 and the
// next starts 90 higher, which keeps the fifteen greys distinct.
BYTE PatternGrey(int x, int y)
{
    return static_cast<BYTE>(5 + 15 * x + 90 * y);
}

namespace {

::testing::AssertionResult MatchesEach(const CRasterImage& img, int nTolerance, COLORREF (*expected)(int, int))
{
    // The size is settled first, since the loops below read fixed coordinates that a smaller image
    // would not have.
    if (img.GetWidth() != kPatternWidth || img.GetHeight() != kPatternHeight)
        return ::testing::AssertionFailure() << "size " << img.GetWidth() << " x " << img.GetHeight();
    for (int y = 0; y < kPatternHeight; ++y) {
        for (int x = 0; x < kPatternWidth; ++x) {
            // The tolerance holds for each channel by itself and includes its limit: with 2, a red
            // of 192 passes for 190 and 193 does not. The first pixel outside it ends the
            // comparison. The colours are printed as hexadecimal COLORREFs, where red is the
            // lowest byte.
            COLORREF got = img.GetPixelColor(x, y), want = expected(x, y);
            if (abs(GetRValue(got) - GetRValue(want)) > nTolerance ||
                abs(GetGValue(got) - GetGValue(want)) > nTolerance ||
                abs(GetBValue(got) - GetBValue(want)) > nTolerance)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex
                                                     << got << ", expected " << want;
        }
    }
    return ::testing::AssertionSuccess();
}

// Spreads the grey over three equal channels, so that MatchesEach can take it through the same
// function pointer as PatternColour.
COLORREF GreyAsColour(int x, int y)
{
    BYTE v = PatternGrey(x, y);
    return RGB(v, v, v);
}

// Low byte first, and bits above the sixteenth are dropped: 0x1234 becomes 34 12.
void Put16(Bytes& b, unsigned v)
{
    b.push_back(static_cast<BYTE>(v));
    b.push_back(static_cast<BYTE>(v >> 8));
}

// The low half goes first, so the four bytes are little-endian as a whole: 40 becomes 28 00 00 00.
void Put32(Bytes& b, unsigned v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// High byte first, for the Sun raster header: 24 becomes 00 00 00 18.
void Put32BE(Bytes& b, unsigned v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(static_cast<BYTE>(v >> shift));
}

void PutText(Bytes& b, const std::string& s)
{
    b.insert(b.end(), s.begin(), s.end());
}

// A COLORREF has red in its lowest byte, the reverse of the blue-first order that the BMP, icon,
// TGA and Sun raster builders need, so the channels are taken out one by one.
void PutBgr(Bytes& b, COLORREF c)
{
    b.push_back(GetBValue(c));
    b.push_back(GetGValue(c));
    b.push_back(GetRValue(c));
}

// Numbers the pixels row by row from 0 to 14; (4, 2) is 14. The palette writers walk the colours
// in this order too, either with the same two loops or by i % 5 and i / 5, so an index finds its
// own colour.
int PatternIndex(int x, int y)
{
    return y * kPatternWidth + x;
}

// Writes the 40-byte BITMAPINFOHEADER. A negative height keeps its two's complement bits in the
// cast, so -3 becomes 0xFFFFFFFD and marks the rows as top-down. Icon builders pass twice the
// picture's height, because the AND mask is counted in it.
void PutInfoHeader(Bytes& b, int nWidth, int nHeight, int nBits, unsigned nCompression, unsigned nSizeImage,
                   unsigned nColours)
{
    Put32(b, 40);
    Put32(b, static_cast<unsigned>(nWidth));
    Put32(b, static_cast<unsigned>(nHeight));
    Put16(b, 1);
    Put16(b, nBits);
    Put32(b, nCompression);
    Put32(b, nSizeImage);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, nColours);
    Put32(b, 0);
}

// Fifteen entries of four bytes, 60 in all, in PatternIndex order. Callers append them to the
// header and must name 15 colours there, or a reader would look for a table of another length.
void PutPatternPalette(Bytes& b)
{
    for (int y = 0; y < kPatternHeight; ++y) {
        for (int x = 0; x < kPatternWidth; ++x) {
            PutBgr(b, PatternColour(x, y));
            b.push_back(0);
        }
    }
}

// The length is counted from the row's own start, so whatever precedes the row in the buffer does
// not matter. Five 24-bit pixels take 15 bytes and get one more; five indices get three; a row
// already a multiple of four gets none.
void PadTo4(Bytes& b, size_t nRowStart)
{
    while ((b.size() - nRowStart) % 4)
        b.push_back(0);
}

// A BMP file around a header and bits already built (the header starting with its size field).
Bytes WrapBmp(const Bytes& header, const Bytes& bits)
{
    Bytes b;
    PutText(b, "BM");
    // The file header takes 14 bytes. For the 24-bit pattern the file size is 14 + 40 + 48 = 102.
    Put32(b, static_cast<unsigned>(14 + header.size() + bits.size()));
    Put32(b, 0);
    // The bits begin right after the header, and the palette counts as part of it: 54 without one,
    // 14 + 40 + 60 = 114 with the fifteen entries.
    Put32(b, static_cast<unsigned>(14 + header.size()));
    b.insert(b.end(), header.begin(), header.end());
    b.insert(b.end(), bits.begin(), bits.end());
    return b;
}

// The bottom row comes first, as a positive height in the header demands. Three rows of 16 bytes
// make 48.
Bytes Bits24BottomUp()
{
    Bytes bits;
    for (int y = kPatternHeight - 1; y >= 0; --y) {
        size_t start = bits.size();
        for (int x = 0; x < kPatternWidth; ++x)
            PutBgr(bits, PatternColour(x, y));
        PadTo4(bits, start);
    }
    return bits;
}

// Shared by the 8-bit BMP and the 8-bit icon; each row is five indices and three bytes of padding,
// 24 bytes in all.
Bytes Indices8BottomUp()
{
    Bytes bits;
    for (int y = kPatternHeight - 1; y >= 0; --y) {
        size_t start = bits.size();
        for (int x = 0; x < kPatternWidth; ++x)
            bits.push_back(static_cast<BYTE>(PatternIndex(x, y)));
        PadTo4(bits, start);
    }
    return bits;
}

} // namespace

::testing::AssertionResult MatchesPattern(const CRasterImage& img, int nTolerance)
{
    return MatchesEach(img, nTolerance, PatternColour);
}

::testing::AssertionResult MatchesGreyPattern(const CRasterImage& img, int nTolerance)
{
    return MatchesEach(img, nTolerance, GreyAsColour);
}

// Goes through the BMP decoder, and uncompressed 24-bit pixels hold the pattern exactly, so no
// tolerance is needed for what comes out.
CRasterImage PatternImage()
{
    Bytes bmp = MakeBmp24();
    CRasterImage img;
    img.Decode(bmp.data(), bmp.size(), ImageFormatBmp);
    return img;
}

// ---- BMP ----

Bytes MakeBmp24()
{
    Bytes header;
    PutInfoHeader(header, kPatternWidth, kPatternHeight, 24, BI_RGB, 0, 0);
    return WrapBmp(header, Bits24BottomUp());
}

// The header names 15 colours instead of leaving the field at 0, which would mean a full table of
// 256.
Bytes MakeBmp8()
{
    Bytes header;
    PutInfoHeader(header, kPatternWidth, kPatternHeight, 8, BI_RGB, 0, 15);
    PutPatternPalette(header);
    return WrapBmp(header, Indices8BottomUp());
}

// The bits are built before the header, because a compressed BMP has to state their size: ten
// bytes a row and two at the end, 32 in all.
Bytes MakeBmpRle8()
{
    Bytes bits;
    for (int y = kPatternHeight - 1; y >= 0; --y) {
        // a run of one for the first pixel, then the others as one absolute block of four
        bits.push_back(1);
        bits.push_back(static_cast<BYTE>(PatternIndex(0, y)));
        // A zero followed by three or more opens an absolute block; 0, 1 and 2 in that place mean
        // end of line, end of bitmap and a move. Four indices are an even number of bytes, so the
        // block needs no padding.
        bits.push_back(0);
        bits.push_back(4);
        for (int x = 1; x < kPatternWidth; ++x)
            bits.push_back(static_cast<BYTE>(PatternIndex(x, y)));
        bits.push_back(0); // end of line
        bits.push_back(0);
    }
    bits.push_back(0); // end of bitmap
    bits.push_back(1);
    Bytes header;
    PutInfoHeader(header, kPatternWidth, kPatternHeight, 8, BI_RLE8, static_cast<unsigned>(bits.size()), 15);
    PutPatternPalette(header);
    return WrapBmp(header, bits);
}

// The negative height makes the first row stored the top one. Four bytes a pixel keep the rows
// aligned without padding.
Bytes MakeBmp32TopDown()
{
    Bytes bits;
    for (int y = 0; y < kPatternHeight; ++y) {
        for (int x = 0; x < kPatternWidth; ++x) {
            PutBgr(bits, PatternColour(x, y));
            bits.push_back(0); // BMP ignores the fourth byte
        }
    }
    Bytes header;
    PutInfoHeader(header, kPatternWidth, -kPatternHeight, 32, BI_RGB, 0, 0);
    return WrapBmp(header, bits);
}

// 32-bit pixels bottom-up (BI_RGB, alpha in the fourth byte) or top-down with a version 4 header
// whose masks name the alpha bits (BI_BITFIELDS); the first row half transparent.
Bytes MakeBmp32Alpha(bool bBitFields)
{
    Bytes bits;
    for (int row = 0; row < kPatternHeight; ++row) {
        // Separates the order in the file from the place in the picture: the first row stored is y
        // = 0 top-down and y = 2 bottom-up. The alpha below goes by y, so the half transparent row
        // is the top one in both forms.
        const int y = bBitFields ? row : kPatternHeight - 1 - row;
        for (int x = 0; x < kPatternWidth; ++x) {
            PutBgr(bits, PatternColour(x, y));
            bits.push_back(y == 0 ? 128 : 255);
        }
    }
    Bytes header;
    if (!bBitFields) {
        PutInfoHeader(header, kPatternWidth, kPatternHeight, 32, BI_RGB, 0, 0);
        return WrapBmp(header, bits);
    }
    PutInfoHeader(header, kPatternWidth, -kPatternHeight, 32, BI_BITFIELDS, 0, 0);
    // PutInfoHeader wrote 40 as a little-endian size; 108 fits in the lowest byte, so changing
    // that byte alone is enough.
    header[0] = 108;
    // The masks follow in the order red, green, blue, alpha. They match the bytes written above:
    // blue, green, red, alpha read as a little-endian number is 0xAARRGGBB.
    for (unsigned mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        Put32(header, mask);
    // Forty bytes and four masks make 56; the remaining 52 fields' bytes of the version 4 header
    // are zero.
    header.resize(108, 0);
    return WrapBmp(header, bits);
}

// The older header has 16-bit sizes and takes 12 bytes, so the bits start at 26. Its height has no
// sign to spare for top-down rows, hence the bottom-up bits.
Bytes MakeBmpCore24()
{
    Bytes header;
    Put32(header, 12);
    Put16(header, kPatternWidth);
    Put16(header, kPatternHeight);
    Put16(header, 1);
    Put16(header, 24);
    return WrapBmp(header, Bits24BottomUp());
}

// ---- PNM, PGX, Sun raster, TGA ----

Bytes MakePnm(char cKind)
{
    Bytes b;
    PutText(b, std::string("P") + cKind + "\n# made by the test\n5 3\n");
    // Kinds 1 and 4 hold one bit a pixel and have no line for the maximum value; they carry a
    // checkerboard, white at (0, 0), in place of the pattern.
    bool bChecker = cKind == '1' || cKind == '4';
    if (!bChecker)
        PutText(b, "255\n");
    for (int y = 0; y < kPatternHeight; ++y) {
        BYTE packed = 0;
        for (int x = 0; x < kPatternWidth; ++x) {
            COLORREF c = PatternColour(x, y);
            BYTE g = PatternGrey(x, y);
            bool bBlack = (x + y) % 2 == 1;
            switch (cKind) {
            case '1': PutText(b, bBlack ? "1" : "0"); break; // digits need no separator
            case '2': PutText(b, std::to_string(g) + " "); break;
            case '3':
                PutText(b, std::to_string(GetRValue(c)) + " " + std::to_string(GetGValue(c)) + " " +
                               std::to_string(GetBValue(c)) + "\n");
                break;
            // The leftmost pixel takes the highest bit, and a set bit is black. Row 0 is black at
            // x = 1 and 3, which gives 0x50; row 1 at 0, 2 and 4, which gives 0xA8.
            case '4': packed |= bBlack ? 0x80 >> x : 0; break;
            case '5': b.push_back(g); break;
            default:
                b.push_back(GetRValue(c));
                b.push_back(GetGValue(c));
                b.push_back(GetBValue(c));
            }
        }
        // Packed rows end on a whole byte; five pixels fit in one, with its three low bits left at
        // zero.
        if (cKind == '4')
            b.push_back(packed);
    }
    return b;
}

// Repeating a byte scales 0 to 255 onto 0 to 65535 exactly, so reducing to eight bits gives the
// value back: 190 becomes BE BE, 48830, and 48830 / 257 is 190.
Bytes MakePnm16()
{
    Bytes b;
    PutText(b, "P6 5 3 65535\n");
    for (int y = 0; y < kPatternHeight; ++y) {
        for (int x = 0; x < kPatternWidth; ++x) {
            COLORREF c = PatternColour(x, y);
            for (BYTE v : {GetRValue(c), GetGValue(c), GetBValue(c)}) {
                b.push_back(v); // v * 257, big-endian
                b.push_back(v);
            }
        }
    }
    return b;
}

// The header's LM announces little-endian samples, which is how Put16 writes them; with eight bits
// the order has no effect.
Bytes MakePgx(bool bSigned12)
{
    Bytes b;
    PutText(b, bSigned12 ? "PG LM -12 5 3\n" : "PG ML +8 5 3\n");
    for (int y = 0; y < kPatternHeight; ++y) {
        for (int x = 0; x < kPatternWidth; ++x) {
            // The shift by four takes a grey to twelve bits and subtracting 2048 centres the range
            // on zero. Grey 5 becomes 80 - 2048 = -1968, stored as 50 F8.
            if (bSigned12)
                Put16(b, static_cast<unsigned>((PatternGrey(x, y) << 4) - 2048) & 0xFFFF);
            else
                b.push_back(PatternGrey(x, y));
        }
    }
    return b;
}

namespace {

// Eight big-endian words, 32 bytes. The length is that of the pixel data as stored, after
// run-length encoding where there is one, so callers build their bits first.
void PutRasHeader(Bytes& b, int nDepth, unsigned nLength, int nType, int nMapType, unsigned nMapLength)
{
    Put32BE(b, 0x59A66A95);
    Put32BE(b, kPatternWidth);
    Put32BE(b, kPatternHeight);
    Put32BE(b, nDepth);
    Put32BE(b, nLength);
    Put32BE(b, nType);
    Put32BE(b, nMapType);
    Put32BE(b, nMapLength);
}

} // namespace

// A row is 15 bytes of blue, green and red and one of padding, so the data length in the header is
// 48.
Bytes MakeSunRaster24()
{
    Bytes bits;
    for (int y = 0; y < kPatternHeight; ++y) {
        for (int x = 0; x < kPatternWidth; ++x)
            PutBgr(bits, PatternColour(x, y));
        bits.push_back(0); // rows are padded to 16 bits
    }
    Bytes b;
    PutRasHeader(b, 24, static_cast<unsigned>(bits.size()), 1, 0, 0);
    b.insert(b.end(), bits.begin(), bits.end());
    return b;
}

// Indices 0x80 + i, so the escape 0x80 0x00 is needed for pixel (0, 0); each row's pad byte
// repeats its last pixel, giving a run.
Bytes MakeSunRaster8Rle()
{
    // The map is stored as three planes of 256: the reds, then the greens, then the blues. Index
    // 0x80 + 14 has its red at 142, its green at 398 and its blue at 654.
    Bytes map(3 * 256, 0);
    for (int i = 0; i < 15; ++i) {
        COLORREF c = PatternColour(i % kPatternWidth, i / kPatternWidth);
        map[0x80 + i] = GetRValue(c);
        map[256 + 0x80 + i] = GetGValue(c);
        map[512 + 0x80 + i] = GetBValue(c);
    }
    Bytes bits;
    for (int y = 0; y < kPatternHeight; ++y) {
        for (int x = 0; x < kPatternWidth - 1; ++x) {
            BYTE v = static_cast<BYTE>(0x80 + PatternIndex(x, y));
            bits.push_back(v);
            if (v == 0x80)
                bits.push_back(0);
        }
        bits.push_back(0x80); // the last pixel and the pad byte: a run of two
        // The byte after the escape is the run's length less one, so 1 stands for two copies. A
        // zero here would turn the escape into a single literal 0x80.
        bits.push_back(1);
        bits.push_back(static_cast<BYTE>(0x80 + PatternIndex(kPatternWidth - 1, y)));
    }
    Bytes b;
    // Row 0 takes eight bytes because of its escaped pixel and the others seven, so the length
    // given is 22, though the rows unpack to 18.
    PutRasHeader(b, 8, static_cast<unsigned>(bits.size()), 2, 1, static_cast<unsigned>(map.size()));
    b.insert(b.end(), map.begin(), map.end());
    b.insert(b.end(), bits.begin(), bits.end());
    return b;
}

namespace {

// Writes the 18 bytes before the identification text. That text, nIdLength bytes long, and then
// the colour map must follow in this order, before the pixels.
void PutTgaHeader(Bytes& b, int nIdLength, int nMapType, int nType, int nMapLength, int nMapDepth, int nDepth,
                  int nDescriptor)
{
    b.push_back(static_cast<BYTE>(nIdLength));
    b.push_back(static_cast<BYTE>(nMapType));
    b.push_back(static_cast<BYTE>(nType));
    Put16(b, 0);
    Put16(b, nMapLength);
    b.push_back(static_cast<BYTE>(nMapDepth));
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, kPatternWidth);
    Put16(b, kPatternHeight);
    b.push_back(static_cast<BYTE>(nDepth));
    b.push_back(static_cast<BYTE>(nDescriptor));
}

// Alpha is 128 in the top row and 255 below, as in MakeBmp32Alpha and the PNG with alpha.
void PutBgra(Bytes& b, int x, int y)
{
    PutBgr(b, PatternColour(x, y));
    b.push_back(y == 0 ? 128 : 255);
}

} // namespace

Bytes MakeTga24()
{
    Bytes b;
    // The 3 is the length of the text written next and must change with it. Descriptor 0 puts the
    // origin at the bottom left, so the rows follow bottom-up; TGA rows have no padding.
    PutTgaHeader(b, 3, 0, 2, 0, 0, 24, 0);
    PutText(b, "id!");
    for (int y = kPatternHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kPatternWidth; ++x)
            PutBgr(b, PatternColour(x, y));
    }
    return b;
}

// A raw packet of seven pixels crossing from row 0 into row 1, then run packets of one.
Bytes MakeTga32Rle()
{
    Bytes b;
    // In the descriptor 0x20 puts the first row at the top and the low 8 counts the alpha bits.
    PutTgaHeader(b, 0, 0, 10, 0, 0, 32, 0x28);
    // A packet's low seven bits hold its pixel count less one, so 6 announces seven raw pixels:
    // five of row 0 and two of row 1.
    b.push_back(6);
    for (int i = 0; i < 7; ++i)
        PutBgra(b, i % kPatternWidth, i / kPatternWidth);
    for (int i = 7; i < kPatternWidth * kPatternHeight; ++i) {
        // The high bit marks a run and a count field of 0 means one pixel, so the remaining eight
        // pixels take five bytes apiece.
        b.push_back(0x80);
        PutBgra(b, i % kPatternWidth, i / kPatternWidth);
    }
    return b;
}

// The map holds fifteen 24-bit colours in PatternIndex order, so the pixels, stored from the top
// row, are simply the numbers 0 to 14.
Bytes MakeTgaMapped()
{
    Bytes b;
    PutTgaHeader(b, 0, 1, 1, 15, 24, 8, 0x20);
    for (int i = 0; i < 15; ++i)
        PutBgr(b, PatternColour(i % kPatternWidth, i / kPatternWidth));
    for (int i = 0; i < 15; ++i)
        b.push_back(static_cast<BYTE>(i));
    return b;
}

// ---- icons ----

Bytes WrapIcon(const std::vector<IconImage>& images)
{
    Bytes b;
    Put16(b, 0);
    Put16(b, 1);
    Put16(b, static_cast<unsigned>(images.size()));
    // Image data start after the 6-byte header and one 16-byte entry for each image. In MakeIco8
    // the first image is at 38 and, being 48 bytes long, puts the second at 86.
    size_t offset = 6 + 16 * images.size();
    for (const IconImage& img : images) {
        // A side of 256 becomes 0 in the cast, which is how the icon format writes 256.
        b.push_back(static_cast<BYTE>(img.nWidth));
        b.push_back(static_cast<BYTE>(img.nHeight));
        b.push_back(0);
        b.push_back(0);
        Put16(b, 1);
        Put16(b, img.nBits);
        Put32(b, static_cast<unsigned>(img.data.size()));
        Put32(b, static_cast<unsigned>(offset));
        offset += img.data.size();
    }
    // The data must follow in the order of the entries, since the offsets above were summed in
    // that order.
    for (const IconImage& img : images)
        b.insert(b.end(), img.data.begin(), img.data.end());
    return b;
}

namespace {

// AND mask rows are 32-bit aligned; one byte covers the pattern's five pixels.
void PutAndMask(Bytes& b, int nHiddenX, int nHiddenY)
{
    for (int y = kPatternHeight - 1; y >= 0; --y) {
        // A set bit hides its pixel, the leftmost being the highest bit. Hiding (4, 2) puts 0x08
        // in the first row written, the bottom one. With -1 for both no row matches, so nothing is
        // hidden and the shift is not evaluated.
        b.push_back(y == nHiddenY ? static_cast<BYTE>(0x80 >> nHiddenX) : 0);
        b.insert(b.end(), 3, 0);
    }
}

} // namespace

// The mask hides nothing, so the transparency of pixel (0, 0) rests on its alpha byte alone. The
// height in the header is doubled to 6 for colours and mask together.
Bytes MakeIco32()
{
    Bytes data;
    PutInfoHeader(data, kPatternWidth, 2 * kPatternHeight, 32, BI_RGB, 0, 0);
    for (int y = kPatternHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kPatternWidth; ++x) {
            PutBgr(data, PatternColour(x, y));
            data.push_back(x == 0 && y == 0 ? 0 : 255);
        }
    }
    PutAndMask(data, -1, -1);
    return WrapIcon({{kPatternWidth, kPatternHeight, 32, data}});
}

// Two images: one opaque blue pixel of 32 bits comes first, then the pattern in 8 bits with pixel
// (4, 2) hidden by its mask. A reader that took the first entry, or the deepest, would return the
// wrong size.
Bytes MakeIco8()
{
    Bytes small;
    PutInfoHeader(small, 1, 2, 32, BI_RGB, 0, 0);
    // Little-endian, this is FF 00 00 FF: blue at full, no green or red, alpha 255. The zero after
    // it is the one mask row, padded to four bytes.
    Put32(small, 0xFF0000FF);
    Put32(small, 0);
    Bytes data;
    PutInfoHeader(data, kPatternWidth, 2 * kPatternHeight, 8, BI_RGB, 0, 15);
    PutPatternPalette(data);
    Bytes indices = Indices8BottomUp();
    data.insert(data.end(), indices.begin(), indices.end());
    PutAndMask(data, 4, 2);
    return WrapIcon({{1, 1, 32, small}, {kPatternWidth, kPatternHeight, 8, data}});
}

// The entry's data are a whole PNG file, with neither a bitmap header nor an AND mask around them.
Bytes MakeIcoPng()
{
    return WrapIcon({{kPatternWidth, kPatternHeight, 32, MakePng(PNG_COLOR_TYPE_RGB, 8, false)}});
}

// ---- PNG ----

namespace {

// libpng calls this for each piece of output; the pointer it hands back is the vector given to
// png_set_write_fn.
void AppendToBytes(png_structp png, png_bytep data, png_size_t n)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// A vector has nothing to flush, but the function must be given: with a null pointer libpng may
// fall back on its own flush, which takes the output for a FILE.
void FlushNothing(png_structp)
{
}

// One row of the pattern in the colour type and depth asked for.
Bytes PngRow(int y, int nColourType, int nBitDepth)
{
    Bytes row;
    for (int x = 0; x < kPatternWidth; ++x) {
        COLORREF c = PatternColour(x, y);
        switch (nColourType) {
        case PNG_COLOR_TYPE_PALETTE: row.push_back(static_cast<BYTE>(PatternIndex(x, y))); break;
        case PNG_COLOR_TYPE_GRAY:
            // At 16 bits the same byte is written twice, giving v * 257, as in MakePnm16. The
            // depth must be 8 or 16, as less would write no samples.
            for (int i = 0; i < nBitDepth / 8; ++i)
                row.push_back(PatternGrey(x, y));
            break;
        default:
            for (BYTE v : {GetRValue(c), GetGValue(c), GetBValue(c)}) {
                for (int i = 0; i < nBitDepth / 8; ++i)
                    row.push_back(v);
            }
            // Alpha is written as one byte whatever the depth, so this colour type goes with 8
            // bits.
            if (nColourType == PNG_COLOR_TYPE_RGB_ALPHA)
                row.push_back(y == 0 ? 128 : 255);
        }
    }
    return row;
}

// Must run before png_write_info, which writes the palette and its transparency. The transparency
// list covers entry 0; entries beyond its end are opaque.
void SetPatternPalette(png_structp png, png_infop info)
{
    png_color palette[15];
    for (int i = 0; i < 15; ++i) {
        COLORREF c = PatternColour(i % kPatternWidth, i / kPatternWidth);
        palette[i] = png_color{GetRValue(c), GetGValue(c), GetBValue(c)};
    }
    png_set_PLTE(png, info, palette, 15);
    png_byte alpha[1] = {0}; // entry 0, pixel (0, 0), transparent
    png_set_tRNS(png, info, alpha, 1, nullptr);
}

// A PNG of the rows given, top first, with what `addChunks` adds to the header's chunks; empty when
// the PNG library fails.
Bytes WritePng(int nWidth, int nHeight, int nBitDepth, int nColourType, bool bInterlaced,
               const std::vector<Bytes>& rows,
               const std::function<void(png_structp, png_infop)>& addChunks)
{
    // These point into the caller's rows, which must stay in place until png_write_image returns.
    // The cast drops const for libpng's sake; the rows are read, not changed.
    std::vector<png_bytep> pointers;
    for (const Bytes& row : rows)
        pointers.push_back(const_cast<png_bytep>(row.data()));
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so failures in the calls below end in this
    // branch, which frees both structures and returns no bytes.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return Bytes();
    }
    png_set_write_fn(png, &out, AppendToBytes, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(nWidth), static_cast<png_uint_32>(nHeight), nBitDepth,
                 nColourType, bInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Chunks are added between the header and png_write_info, because the latter puts them into
    // the file ahead of the pixels.
    addChunks(png, info);
    png_write_info(png, info);
    // Takes the whole picture at once and makes the interlacing passes itself, so callers pass
    // plain rows in both cases.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace

Bytes MakePng(int nColourType, int nBitDepth, bool bInterlaced)
{
    std::vector<Bytes> rows;
    for (int y = 0; y < kPatternHeight; ++y)
        rows.push_back(PngRow(y, nColourType, nBitDepth));
    return WritePng(kPatternWidth, kPatternHeight, nBitDepth, nColourType, bInterlaced, rows,
                    [nColourType](png_structp png, png_infop info) {
                        // A palette picture must have its colours set before the header's chunks
                        // are written; the other types add nothing.
                        if (nColourType == PNG_COLOR_TYPE_PALETTE)
                            SetPatternPalette(png, info);
                    });
}

// The channels repeat at 3, 5 and 7 pixels, so neighbouring pixels differ and scaling or shifting
// errors become visible. Cutout alpha is 0 or 255; Graded gives 1, 128 and 255 for remainders 0, 1
// and 2. With neither, the alpha stays as AllocatePixels left it.
ImagePixels StripedPixels(int nWidth, int nHeight, StripeAlpha alpha)
{
    ImagePixels img;
    EXPECT_TRUE(AllocatePixels(img, nWidth, nHeight));
    for (int y = 0; y < nHeight; ++y) {
        for (int x = 0; x < nWidth; ++x) {
            RGBQUAD& px = PixelAt(img, x, y);
            px.rgbRed = x % 3 == 0 ? 255 : 0;
            px.rgbGreen = y % 5 == 0 ? 255 : 20;
            px.rgbBlue = (x + y) % 7 == 0 ? 230 : 40;
            if (alpha == StripeAlpha::Cutout)
                px.rgbReserved = (x + 2 * y) % 4 == 0 ? 0 : 255;
            else if (alpha == StripeAlpha::Graded)
                px.rgbReserved = static_cast<BYTE>((x + 2 * y) % 3 * 127 + 1);
        }
    }
    // Comes after the loops, once the alpha bytes have their final values.
    UpdateAlphaFlag(img);
    return img;
}

// Works on its own copy, so the caller's pixels keep their colours. Adding 127 before the division
// rounds to the nearest value: 255 at alpha 128 gives 32767 / 255 = 128. The alpha itself is
// unchanged.
ImagePixels Premultiplied(ImagePixels img)
{
    for (RGBQUAD& px : img.arrPixels)
        for (BYTE* c : {&px.rgbBlue, &px.rgbGreen, &px.rgbRed})
            *c = static_cast<BYTE>((*c * px.rgbReserved + 127) / 255);
    return img;
}

// Without bAlpha the fourth byte is left out and the file is plain RGB, whatever alpha the pixels
// hold.
Bytes PngOf(const ImagePixels& img, bool bAlpha)
{
    std::vector<Bytes> rows(img.nHeight);
    for (int y = 0; y < img.nHeight; ++y) {
        for (int x = 0; x < img.nWidth; ++x) {
            const RGBQUAD& px = PixelAt(img, x, y);
            rows[y].insert(rows[y].end(), {px.rgbRed, px.rgbGreen, px.rgbBlue});
            if (bAlpha)
                rows[y].push_back(px.rgbReserved);
        }
    }
    return WritePng(img.nWidth, img.nHeight, 8, bAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, false, rows,
                    [](png_structp, png_infop) {});
}

// Writes 24 bits a pixel, so alpha is lost. Rows go bottom-up and are padded: a width of 3 takes 9
// bytes and 3 of padding.
Bytes BmpOf(const ImagePixels& img)
{
    Bytes header, bits;
    for (int y = img.nHeight - 1; y >= 0; --y) {
        const size_t nRowStart = bits.size();
        for (int x = 0; x < img.nWidth; ++x) {
            const RGBQUAD& px = PixelAt(img, x, y);
            bits.insert(bits.end(), {px.rgbBlue, px.rgbGreen, px.rgbRed});
        }
        PadTo4(bits, nRowStart);
    }
    PutInfoHeader(header, img.nWidth, img.nHeight, 24, BI_RGB, static_cast<unsigned>(bits.size()), 0);
    return WrapBmp(header, bits);
}

// ---- TIFF ----

namespace {

Bytes ReadAll(const wchar_t* pszPath)
{
    Bytes b;
    FILE* f = _wfopen(pszPath, L"rb");
    if (!f)
        return b;
    // An int, so that a byte of 0xFF stays distinct from EOF; in a signed char it would end the
    // file early.
    int c;
    while ((c = fgetc(f)) != EOF)
        b.push_back(static_cast<BYTE>(c));
    fclose(f);
    return b;
}

} // namespace

// GetTempPathW returns the folder with its closing backslash, so the name is appended as it is.
std::wstring TempPath(const wchar_t* pszName)
{
    wchar_t szDir[MAX_PATH];
    GetTempPathW(MAX_PATH, szDir);
    return std::wstring(szDir) + pszName;
}

// The file name is fixed, so calls must not overlap, whether in one process or in several that
// share the temporary folder. The result is empty when the file cannot be created.
Bytes WrittenTiff(const std::function<void(TIFF*)>& fill)
{
    std::wstring path = TempPath(L"pagora-imagekit-fixture.tif");
    TIFF* tif = TIFFOpenW(path.c_str(), "w");
    if (!tif)
        return Bytes();
    fill(tif);
    // Closing writes out what libtiff still holds, the directory included, so the file must not be
    // read before this.
    TIFFClose(tif);
    Bytes b = ReadAll(path.c_str());
    DeleteFileW(path.c_str());
    return b;
}

// The fields are set before the first scanline, as libtiff fixes the layout when writing begins.
// With two rows to a strip, the first strip holds rows 0 and 1 and the second holds row 2 alone.
Bytes MakeTiff(int nCompression, bool bGrey)
{
    return WrittenTiff([&](TIFF* tif) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kPatternWidth);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kPatternHeight);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, bGrey ? 1 : 3);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, bGrey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, nCompression);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2); // two strips
        for (int y = 0; y < kPatternHeight; ++y) {
            Bytes row;
            for (int x = 0; x < kPatternWidth; ++x) {
                COLORREF c = PatternColour(x, y);
                if (bGrey) {
                    row.push_back(PatternGrey(x, y));
                } else {
                    row.push_back(GetRValue(c));
                    row.push_back(GetGValue(c));
                    row.push_back(GetBValue(c));
                }
            }
            TIFFWriteScanline(tif, row.data(), y, 0);
        }
    });
}

// Sets what strips and tiles have in common; the caller adds the strip height or the tile size
// before writing pixels.
void SetRgbTiffFields(TIFF* tif, int nWidth, int nHeight, int nPlanar, int nCompression)
{
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, nWidth);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, nHeight);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, nPlanar);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, nCompression);
}

// An nTile of 0 selects strips of nRowsPerStrip; otherwise the tiles are square and nRowsPerStrip
// is ignored. TIFF wants tile sides that are multiples of 16.
Bytes MakeRgbTiff(int nWidth, int nHeight, int nTile, int nRowsPerStrip, int nCompression)
{
    const auto pixel = [](int x, int y, BYTE* p) {
        // The casts wrap, so red repeats every 32 columns and green every 32 rows: x = 33 gives
        // 264, stored as 8.
        p[0] = static_cast<BYTE>(x * 8);
        p[1] = static_cast<BYTE>(y * 8);
        p[2] = 200;
    };
    return WrittenTiff([&](TIFF* tif) {
        SetRgbTiffFields(tif, nWidth, nHeight, PLANARCONFIG_CONTIG, nCompression);
        if (nTile == 0) {
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, nRowsPerStrip);
            Bytes row(3 * static_cast<size_t>(nWidth));
            for (int y = 0; y < nHeight; ++y) {
                for (int x = 0; x < nWidth; ++x)
                    pixel(x, y, &row[3 * x]);
                TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0);
            }
            return;
        }
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, nTile);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, nTile);
        Bytes tile(3 * static_cast<size_t>(nTile) * nTile);
        for (int y0 = 0; y0 < nHeight; y0 += nTile) {
            for (int x0 = 0; x0 < nWidth; x0 += nTile) {
                // Tiles are stored whole, so those at the right and bottom edges are filled past
                // the picture. At width 20 and tile 16 the second tile covers columns 16 to 31, of
                // which 16 to 19 are in the picture.
                for (int i = 0; i < nTile * nTile; ++i)
                    pixel(x0 + i % nTile, y0 + i / nTile, &tile[3 * i]);
                TIFFWriteTile(tif, tile.data(), static_cast<uint32_t>(x0), static_cast<uint32_t>(y0), 0, 0);
            }
        }
    });
}

Bytes MakeTiledTiff(int nWidth, int nHeight)
{
    return MakeRgbTiff(nWidth, nHeight, 16, 0, COMPRESSION_ADOBE_DEFLATE);
}

// ---- JPEG 2000 ----

namespace {

// An output file in memory for OpenJPEG. The three callbacks below share nPos, and the encoder may
// go back to fill in lengths, so the position can lie before the end of the data.
struct GrowingStream
{
    Bytes data;
    size_t nPos = 0;
};

OPJ_SIZE_T WriteToStream(void* pData, OPJ_SIZE_T n, void* pUser)
{
    GrowingStream* s = static_cast<GrowingStream*>(pUser);
    // Grows only for a write that passes the end. Four bytes written at 10 in a stream of 100
    // overwrite in place and leave the size at 100.
    if (s->nPos + n > s->data.size())
        s->data.resize(s->nPos + n);
    memcpy(s->data.data() + s->nPos, pData, n);
    s->nPos += n;
    return n;
}

OPJ_OFF_T SkipInStream(OPJ_OFF_T n, void* pUser)
{
    GrowingStream* s = static_cast<GrowingStream*>(pUser);
    s->nPos += static_cast<size_t>(n);
    // Skipping past the end fills the gap with zeros, so that the data reach the position.
    if (s->nPos > s->data.size())
        s->data.resize(s->nPos);
    return n;
}

OPJ_BOOL SeekInStream(OPJ_OFF_T n, void* pUser)
{
    static_cast<GrowingStream*>(pUser)->nPos = static_cast<size_t>(n);
    return OPJ_TRUE;
}

// Three planes of 8 bits without subsampling, filled in PatternIndex order. The caller owns the
// image and must destroy it.
opj_image_t* PatternForJpeg2000()
{
    opj_image_cmptparm_t parms[3] = {};
    for (opj_image_cmptparm_t& p : parms) {
        p.dx = p.dy = 1;
        p.w = kPatternWidth;
        p.h = kPatternHeight;
        p.prec = 8;
    }
    opj_image_t* image = opj_image_create(3, parms, OPJ_CLRSPC_SRGB);
    // opj_image_create sets up the components but not the extent of the image, which the encoder
    // needs.
    image->x1 = kPatternWidth;
    image->y1 = kPatternHeight;
    for (int y = 0; y < kPatternHeight; ++y) {
        for (int x = 0; x < kPatternWidth; ++x) {
            COLORREF c = PatternColour(x, y);
            image->comps[0].data[PatternIndex(x, y)] = GetRValue(c);
            image->comps[1].data[PatternIndex(x, y)] = GetGValue(c);
            image->comps[2].data[PatternIndex(x, y)] = GetBValue(c);
        }
    }
    return image;
}

} // namespace

// bJp2 chooses between the boxed JP2 file and the bare codestream; both come from the same image
// and settings.
Bytes MakeJpeg2000(bool bJp2)
{
    opj_image_t* image = PatternForJpeg2000();
    opj_cparameters_t params;
    opj_set_default_encoder_parameters(&params);
    params.numresolution = 1; // a 5 x 3 picture has room for no more
    params.tcp_numlayers = 1;
    params.tcp_rates[0] = 0; // lossless
    params.cp_disto_alloc = 1;
    opj_codec_t* codec = opj_create_compress(bJp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    GrowingStream sink;
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    // No function to free the user data is given, because the sink is a local of this function and
    // outlives the stream.
    opj_stream_set_user_data(stream, &sink, nullptr);
    opj_stream_set_write_function(stream, WriteToStream);
    opj_stream_set_skip_function(stream, SkipInStream);
    opj_stream_set_seek_function(stream, SeekInStream);
    // The steps must run in this order, and the first that fails skips the rest. The stream, codec
    // and image are released in either case, and a failure returns no bytes.
    bool ok = opj_setup_encoder(codec, &params, image) && opj_start_compress(codec, image, stream) &&
              opj_encode(codec, stream) && opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    return ok ? sink.data : Bytes();
}

// ---- GIF ----

namespace {

// The return value is the count written; giflib takes a smaller one for a write error.
int AppendGif(GifFileType* gif, const GifByteType* data, int n)
{
    Bytes* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

} // namespace

namespace {

// The pattern at (1, 1) of a 7 x 5 screen whose background is entry 15 (magenta); with
// transparency, entry 15 is also the transparency index.
Bytes MakeGifOnScreen(bool bTransparent)
{
    GifColorType colours[16];
    for (int i = 0; i < 15; ++i) {
        COLORREF c = PatternColour(i % kPatternWidth, i / kPatternWidth);
        colours[i] = GifColorType{GetRValue(c), GetGValue(c), GetBValue(c)};
    }
    colours[15] = GifColorType{255, 0, 255};
    Bytes out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, AppendGif, &err);
    // Asks for GIF89a, the version that has graphic-control blocks.
    EGifSetGifVersion(gif, true);
    // giflib takes maps whose size is a power of two, so the fifteen colours and magenta fill
    // exactly 16.
    ColorMapObject* map = GifMakeMapObject(16, colours);
    EGifPutScreenDesc(gif, 7, 5, 8, 15, map);
    if (bTransparent) {
        GraphicsControlBlock gcb = {DISPOSAL_UNSPECIFIED, false, 0, 15};
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        // The block applies to the image that follows it, so it has to be written before the image
        // descriptor.
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    }
    EGifPutImageDesc(gif, 1, 1, kPatternWidth, kPatternHeight, true, nullptr);
    // giflib writes lines in the order given. Interlacing takes every eighth row from 0, then from
    // 4, then every fourth from 2, then every second from 1; with three rows that leaves 0, 2, 1.
    for (int y : {0, 2, 1}) { // interlaced order of three rows
        GifPixelType row[kPatternWidth];
        for (int x = 0; x < kPatternWidth; ++x)
            row[x] = static_cast<GifPixelType>(PatternIndex(x, y));
        EGifPutLine(gif, row, kPatternWidth);
    }
    // Closing writes the trailer, so the bytes are complete only after it. The map is freed
    // separately, as giflib made its own copy.
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

} // namespace

Bytes MakeGifInterlacedOnScreen()
{
    return MakeGifOnScreen(true);
}

// Passes no format to Decode, unlike PatternImage, which names BMP.
CRasterImage DecodedGif()
{
    Bytes gif = MakeGifInterlacedOnScreen();
    CRasterImage img;
    img.Decode(gif.data(), gif.size());
    return img;
}

// Without the control block magenta is an ordinary colour, so the background entry is not marked
// transparent.
Bytes MakeGifOnOpaqueScreen()
{
    return MakeGifOnScreen(false);
}

// ---- JPEG variants ----

namespace {

Bytes CompressJpeg(J_COLOR_SPACE inSpace, int nComponents, const Bytes& samples, J_COLOR_SPACE fileSpace)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* pBuffer = nullptr;
    unsigned long nSize = 0;
    // libjpeg allocates the buffer and may replace it as the output grows; the pointer and size
    // are final after jpeg_finish_compress, and the buffer is freed here with free.
    jpeg_mem_dest(&cinfo, &pBuffer, &nSize);
    cinfo.image_width = kPatternWidth;
    cinfo.image_height = kPatternHeight;
    cinfo.input_components = nComponents;
    cinfo.in_color_space = inSpace;
    // The defaults depend on in_color_space, so that is set first. They also choose a colour space
    // for the file, so jpeg_set_colorspace has to come after them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, fileSpace); // no chroma subsampling
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    for (int y = 0; y < kPatternHeight; ++y) {
        // Rows lie one after another without padding: with four components row 2 starts at byte 2
        // * 5 * 4 = 40.
        JSAMPROW row = const_cast<JSAMPROW>(&samples[static_cast<size_t>(y) * kPatternWidth * nComponents]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes out(pBuffer, pBuffer + nSize);
    jpeg_destroy_compress(&cinfo);
    free(pBuffer);
    return out;
}

} // namespace

// Adobe's convention stores ink inverted: no ink (white) is 255. K is left without ink, so the
// stored C, M and Y are the red, green and blue themselves.
Bytes MakeJpegCmyk()
{
    Bytes samples;
    for (int y = 0; y < kPatternHeight; ++y) {
        for (int x = 0; x < kPatternWidth; ++x) {
            COLORREF c = PatternColour(x, y);
            // Pixel (0, 0) is stored as 10, 5, 250, 255.
            samples.insert(samples.end(), {GetRValue(c), GetGValue(c), GetBValue(c), 255});
        }
    }
    return CompressJpeg(JCS_CMYK, 4, samples, JCS_CMYK);
}

// One component throughout, so the file holds fifteen grey samples and no colour conversion takes
// place.
Bytes MakeJpegGrey()
{
    Bytes samples;
    for (int y = 0; y < kPatternHeight; ++y) {
        for (int x = 0; x < kPatternWidth; ++x)
            samples.push_back(PatternGrey(x, y));
    }
    return CompressJpeg(JCS_GRAYSCALE, 1, samples, JCS_GRAYSCALE);
}

// Quality 50 is lossy, so compare the decoded colour with some tolerance, as Reddish does. A
// failed EXPECT marks the running test as failed but does not stop it.
Bytes SolidJpeg(int nWidth, int nHeight, COLORREF colour) {
  ImagePixels pixels;
  EXPECT_TRUE(AllocatePixels(pixels, nWidth, nHeight));
  for (RGBQUAD& px : pixels.arrPixels)
    px = RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 255};
  Bytes jpeg;
  EXPECT_TRUE(EncodeJpeg(pixels, 50, jpeg));
  return jpeg;
}

// The limits are exclusive and leave room for JPEG losses: (201, 59, 59) passes, (200, 0, 0) does
// not.
bool Reddish(COLORREF cr) { return GetRValue(cr) > 200 && GetGValue(cr) < 60 && GetBValue(cr) < 60; }

// Changes a copy and leaves the caller's bytes alone. The same mask applied twice gives the bytes
// back, and a mask of 0 changes nothing.
Bytes Masked(Bytes bytes, BYTE mask) {
  for (BYTE& b : bytes) b ^= mask;
  return bytes;
}
