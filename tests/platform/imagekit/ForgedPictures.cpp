/*
 * Builds small pictures in memory whose headers declare sizes, offsets or structures that their
 * own data need not bear out, for tests of how decoders and size checks react. Most functions take
 * a good picture from a Make function and overwrite single fields with the Set helpers, at an
 * offset fixed by the format or found by a search; the others lay the bytes down by hand or
 * through an encoder. The tables of formats, sizes and makers let a test cross formats with sizes.
 * Helpers that miss a field or fail to encode record a test failure and carry on, so a bad picture
 * still comes back to the caller.
 */
#include "tests/platform/imagekit/ForgedPictures.h"

#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <string>

// Little-endian, low byte first: 0x1234 is stored as 34 12. Bits above the sixteenth are dropped,
// and at() throws if the field does not lie within the bytes, so a picture is never grown by
// accident.
void Set16(Bytes& b, size_t at, unsigned v)
{
    b.at(at) = static_cast<BYTE>(v);
    b.at(at + 1) = static_cast<BYTE>(v >> 8);
}

// The low half goes first, so 0x00012345 is stored as 45 23 01 00.
void Set32(Bytes& b, size_t at, unsigned v)
{
    Set16(b, at, v & 0xFFFF);
    Set16(b, at + 2, v >> 16);
}

// High byte first, the order of the PNG, JPEG, JPEG 2000 and Sun raster fields written below.
void Set16BE(Bytes& b, size_t at, unsigned v)
{
    b.at(at) = static_cast<BYTE>(v >> 8);
    b.at(at + 1) = static_cast<BYTE>(v);
}

void Set32BE(Bytes& b, size_t at, unsigned v)
{
    Set16BE(b, at, v >> 16);
    Set16BE(b, at + 2, v & 0xFFFF);
}

namespace {

// Gives the offset of the first match, so the sequence must be long enough not to turn up earlier
// by chance. With no match it records a failure and returns the size of the bytes.
size_t Find(const Bytes& b, std::initializer_list<BYTE> seq)
{
    auto it = std::search(b.begin(), b.end(), seq.begin(), seq.end());
    EXPECT_NE(it, b.end()) << "the writer's picture lacks the field";
    return static_cast<size_t>(it - b.begin());
}

// The header chunk at `at` (its length field) declaring the size, its CRC made right again so a
// decoder reads the size rather than stopping at a bad CRC.
void ForgePngHeader(Bytes& b, size_t at, unsigned w, unsigned h)
{
    // A chunk is a length (4 bytes), a type (4), its data and a CRC (4), so the width opens the
    // data at 8 and the height follows at 12.
    Set32BE(b, at + 8, w);
    Set32BE(b, at + 12, h);
    // The CRC covers type and data but not the length: 4 + 13 = 17 bytes from offset 4, which puts
    // the CRC itself at 4 + 17 = 21. It has to be worked out after both sides are written.
    Set32BE(b, at + 21, static_cast<unsigned>(crc32(0, &b[at + 4], 17)));
}

Bytes PngOfSize(unsigned w, unsigned h)
{
    Bytes b = MakePng(PNG_COLOR_TYPE_RGB, 8, false);
    // The header chunk comes straight after the 8-byte signature. The image data stays that of the
    // small pattern, whatever size is declared.
    ForgePngHeader(b, 8, w, h);
    return b;
}

// The first frame header (baseline or progressive): lines, then samples per line.
Bytes ForgeJpeg(Bytes b, unsigned w, unsigned h)
{
    // The search starts after the two bytes of the start marker. If no frame header turns up, it
    // stops at the last byte and the writes below throw.
    size_t sof = 2;
    while (sof + 1 < b.size() && !(b[sof] == 0xFF && (b[sof + 1] == 0xC0 || b[sof + 1] == 0xC2)))
        ++sof;
    // After the marker (2 bytes) come the segment's length (2) and the sample precision (1), so
    // the lines are at 5 and the samples per line at 7.
    Set16BE(b, sof + 5, h);
    Set16BE(b, sof + 7, w);
    return b;
}

Bytes JpegOfSize(unsigned w, unsigned h)
{
    return ForgeJpeg(MakeJpegGrey(), w, h);
}

// The logical screen, and the frame at (1, 1) reaching its edges.
Bytes GifOfSize(unsigned w, unsigned h)
{
    Bytes b = MakeGifInterlacedOnScreen();
    Set16(b, 6, w);
    Set16(b, 8, h);
    const size_t desc = Find(b, {0x2C, 1, 0, 1, 0});
    // The frame starts at 1, so a width of w - 1 ends it exactly at the screen's edge: for w = 5
    // it covers columns 1 to 4. A side of 2 still leaves a frame one pixel wide; smaller sides
    // would leave none.
    Set16(b, desc + 5, w - 1);
    Set16(b, desc + 7, h - 1);
    return b;
}

Bytes BmpOfSize(unsigned w, unsigned h)
{
    Bytes b = MakeBmp24();
    // The info header starts at 14, after the file header, with its width 4 bytes in and its
    // height 8. The pixels and the size fields stay those of the pattern.
    Set32(b, 18, w);
    Set32(b, 22, h);
    return b;
}

// The icon's one image is a PNG, its directory entry giving the sides below 256 (0 for larger).
Bytes IcoOfSize(unsigned w, unsigned h)
{
    Bytes b = MakeIcoPng();
    // The search finds the chunk's type, while ForgePngHeader wants its length field, 4 bytes
    // before.
    ForgePngHeader(b, Find(b, {'I', 'H', 'D', 'R'}) - 4, w, h);
    b.at(6) = static_cast<BYTE>(w < 256 ? w : 0);
    b.at(7) = static_cast<BYTE>(h < 256 ? h : 0);
    return b;
}

// The width and length tags of the first directory of a little-endian TIFF, its two strips
// keeping as many rows each as they can.
Bytes TiffOfSize(unsigned w, unsigned h)
{
    Bytes b = MakeTiff(COMPRESSION_LZW, false);
    SetTiffValue(b, TIFFTAG_IMAGEWIDTH, 0, w);
    SetTiffValue(b, TIFFTAG_IMAGELENGTH, 0, h);
    // Rounded up so that two strips cover an odd height: 4097 rows give 2049 a strip, the second
    // holding 2048. Rounded down, a third strip would be needed, and the tags list only two.
    SetTiffValue(b, TIFFTAG_ROWSPERSTRIP, 0, (h + 1) / 2);
    return b;
}

// The code stream's size marker: the reference grid's size (the picture sits at its origin); in a
// JP2 file its image header box too, height first.
Bytes Jpeg2000OfSize(bool bJp2, unsigned w, unsigned h)
{
    Bytes b = MakeJpeg2000(bJp2);
    const size_t siz = Find(b, {0xFF, 0x4F, 0xFF, 0x51});
    // Between the size marker and the width lie the segment's length and the capabilities, 2 bytes
    // each; with the two markers before them that makes 8.
    Set32BE(b, siz + 8, w);
    Set32BE(b, siz + 12, h);
    if (bJp2) {
        const size_t ihdr = Find(b, {'i', 'h', 'd', 'r'});
        Set32BE(b, ihdr + 4, h);
        Set32BE(b, ihdr + 8, w);
    }
    return b;
}

// The text header's "5 3".
Bytes TextHeaderOfSize(Bytes b, unsigned w, unsigned h)
{
    const size_t at = Find(b, {'5', ' ', '3'});
    const std::string size = std::to_string(w) + " " + std::to_string(h);
    // The new text may be longer than the three characters it replaces ("8192 4097" has nine), so
    // the bytes after it move. The positions are taken from begin() again for the insertion
    // because the erasure invalidates iterators.
    b.erase(b.begin() + static_cast<ptrdiff_t>(at), b.begin() + static_cast<ptrdiff_t>(at) + 3);
    b.insert(b.begin() + static_cast<ptrdiff_t>(at), size.begin(), size.end());
    return b;
}

Bytes RasOfSize(unsigned w, unsigned h)
{
    Bytes b = MakeSunRaster24();
    Set32BE(b, 4, w);
    Set32BE(b, 8, h);
    return b;
}

Bytes TgaOfSize(unsigned w, unsigned h)
{
    Bytes b = MakeTga24();
    Set16(b, 12, w);
    Set16(b, 14, h);
    return b;
}

// The pattern as 24-bit PCX: three planes a line, each byte written as itself (below 0xC0) or
// as a run of one.
Bytes PcxOfSize(unsigned w, unsigned h)
{
    Bytes b(128, 0);
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    // PCX stores the last column and row, not the size, and the first ones stay 0: a width of 5 is
    // written as 4.
    Set16(b, 8, w - 1);
    Set16(b, 10, h - 1);
    b[65] = 3;
    // PCX wants an even number of bytes a line, so the 5 columns take 6 bytes. The inner loop
    // below runs one column too far to match, repeating the last pixel.
    Set16(b, 66, kPatternWidth + 1);
    for (int y = 0; y < kPatternHeight; ++y) {
        for (int nPlane = 0; nPlane < 3; ++nPlane) {
            for (int x = 0; x <= kPatternWidth; ++x) {
                const COLORREF c = PatternColour(std::min(x, kPatternWidth - 1), y);
                const BYTE v = nPlane == 0 ? GetRValue(c) : nPlane == 1 ? GetGValue(c) : GetBValue(c);
                // A byte with its two top bits set is read as a run count, so such a value needs a
                // run in front of it: 0xC8 is written as C1 C8.
                if (v >= 0xC0)
                    b.push_back(0xC1);
                b.push_back(v);
            }
        }
    }
    return b;
}

// Seven bits a byte, the highest group first, with the top bit set on all bytes but the last: 300
// becomes 82 2C. Zero still gives one byte.
void PutMultiByte(Bytes& b, unsigned v)
{
    Bytes digits = {static_cast<BYTE>(v & 0x7F)};
    for (v >>= 7; v; v >>= 7)
        digits.insert(digits.begin(), static_cast<BYTE>(0x80 | (v & 0x7F)));
    b.insert(b.end(), digits.begin(), digits.end());
}

// A wireless bitmap of the pattern's checkerboard.
Bytes WbmpOfSize(unsigned w, unsigned h)
{
    Bytes b = {0, 0};
    PutMultiByte(b, w);
    PutMultiByte(b, h);
    // Five pixels at one bit each fit in one byte a row: 0x50 opens with 01010 and 0xA8 with
    // 10101, and the three low bits are padding.
    for (int y = 0; y < kPatternHeight; ++y)
        b.push_back(y % 2 ? 0xA8 : 0x50);
    return b;
}

// Pixels whose rows and columns are told apart.
ImagePixels Gradient(int nWidth, int nHeight)
{
    ImagePixels pixels;
    EXPECT_TRUE(AllocatePixels(pixels, nWidth, nHeight));
    // Blue follows the column and green the row. Both wrap at 256, so blue repeats every 256
    // columns and green every 32 rows (32 * 40 = 1280 = 5 * 256).
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            PixelAt(pixels, x, y) = RGBQUAD{static_cast<BYTE>(x), static_cast<BYTE>(y * 40), 200, 255};
    return pixels;
}

Bytes EncodedOfSize(int nFormat, int nWidth, int nHeight)
{
    const ImagePixels pixels = Gradient(nWidth, nHeight);
    Bytes b;
    // Any format other than JPEG comes out as a GIF.
    EXPECT_TRUE(nFormat == ImageFormatJpeg ? EncodeJpeg(pixels, 75, b) : EncodeGif(pixels, b));
    return b;
}

// A 32-bit icon bitmap of one colour, its AND mask showing every pixel.
Bytes IconBitmap32(unsigned nSide)
{
    // The header, 4 bytes a pixel, then the AND mask at one bit a pixel with rows padded to 4
    // bytes. For a side of 16 that is 40 + 1024 + 64 = 1128 bytes. The mask stays all zero.
    Bytes b(40 + 4 * nSide * nSide + (nSide + 31) / 32 * 4 * nSide, 0);
    Set32(b, 0, 40);
    Set32(b, 4, nSide);
    // An icon's bitmap declares twice its height, counting the colour rows and the mask rows
    // together.
    Set32(b, 8, 2 * nSide);
    Set16(b, 12, 1);
    Set16(b, 14, 32);
    for (unsigned i = 0; i < nSide * nSide; ++i)
        Set32(b, 40 + 4 * i, 0xFF1EC80A);
    return b;
}

// 24 bits a pixel, rows bottom up, each padded to 4 bytes.
Bytes BmpMadeAt(int nWidth, int nHeight)
{
    const ImagePixels pixels = Gradient(nWidth, nHeight);
    Bytes b = MakeBmp24();
    // Keeps the 14 + 40 bytes of headers and drops the pattern's pixels.
    b.resize(54);
    Set32(b, 18, static_cast<unsigned>(nWidth));
    Set32(b, 22, static_cast<unsigned>(nHeight));
    for (int y = nHeight - 1; y >= 0; --y) {
        for (int x = 0; x < nWidth; ++x) {
            const RGBQUAD& px = PixelAt(pixels, x, y);
            b.insert(b.end(), {px.rgbBlue, px.rgbGreen, px.rgbRed});
        }
        // Padding the total is the same as padding the row, because the rows before it already end
        // on a multiple of 4. A row of 5 pixels has 15 bytes and grows to 16.
        b.resize(54 + (b.size() - 54 + 3) / 4 * 4, 0);
    }
    Set32(b, 2, static_cast<unsigned>(b.size()));
    return b;
}

} // namespace

const std::vector<ForgedFormat>& ForgedFormats()
{
    // Made on the first call and kept for the rest of the program, so the reference stays good.
    // The lambdas fix a maker's extra argument, leaving each row a function of width and height
    // alone.
    static const std::vector<ForgedFormat> formats = {
        {"jpeg", ImageFormatJpeg, JpegOfSize, true},
        {"png", ImageFormatPng, PngOfSize, true},
        {"gif", ImageFormatGif, GifOfSize, true},
        {"bmp", ImageFormatBmp, BmpOfSize, true},
        {"ico", ImageFormatIco, IcoOfSize, true},
        {"tiff", ImageFormatTiff, TiffOfSize, true},
        {"jp2", ImageFormatJp2, [](unsigned w, unsigned h) { return Jpeg2000OfSize(true, w, h); }, false},
        {"j2k", ImageFormatJ2k, [](unsigned w, unsigned h) { return Jpeg2000OfSize(false, w, h); }, false},
        {"pnm", ImageFormatPnm, [](unsigned w, unsigned h) { return TextHeaderOfSize(MakePnm('6'), w, h); }, false},
        {"pgx", ImageFormatPgx, [](unsigned w, unsigned h) { return TextHeaderOfSize(MakePgx(false), w, h); }, false},
        {"ras", ImageFormatRas, RasOfSize, false},
        {"tga", ImageFormatTga, TgaOfSize, false},
        {"pcx", ImageFormatPcx, PcxOfSize, false},
        {"wbmp", ImageFormatWbmp, WbmpOfSize, false},
    };
    return formats;
}

const std::vector<ForgedSize>& SizesBeyondTheLimits()
{
    // The sizes must fit in 16 bits, as JPEG, GIF and TGA have no wider fields. 8192 x 4097 goes
    // over by its pixel count alone, 8192 more than the 33,554,432 allowed. 52171 x 51915 is
    // 2,708,457,465 pixels, more than a signed 32-bit product can hold.
    static const std::vector<ForgedSize> sizes = {
        {"a side one past the limit", kMaxImageSide + 1, 2},
        {"the other side one past the limit", 2, kMaxImageSide + 1},
        {"one row more pixels than the limit", 8192, 4097},
        {"the size a mutation found", 52171, 51915},
    };
    return sizes;
}

const std::vector<ForgedSize>& SizesAtTheLimits()
{
    static const std::vector<ForgedSize> sizes = {
        {"a side at the limit", kMaxImageSide, 2},
        {"the other side at the limit", 2, kMaxImageSide},
        {"as many pixels as the limit", 8192, 4096},
    };
    return sizes;
}

Bytes MutatedJpeg()
{
    // The scan data is still that of 64 x 48 pixels; only the frame header changes.
    return ForgeJpeg(SolidJpeg(64, 48, RGB(200, 0, 0)), 52171, 51915);
}

Bytes JpegTooShortForItsFrame()
{
    // 5792 x 5792 is 33,547,264 pixels, just under the limit of 33,554,432, so the declared size
    // passes and the lack of scan data is left for the decoder to meet.
    return ForgeJpeg(SolidJpeg(64, 48, RGB(200, 0, 0)), 5792, 5792);
}

Bytes GifWithSecondFrameOf(unsigned nWidth, unsigned nHeight)
{
    Bytes b = MakeGifInterlacedOnScreen();
    const size_t desc = Find(b, {0x2C, 1, 0, 1, 0});
    // Copies the frame from its descriptor up to, but not including, the trailer byte. The copy
    // goes in before that trailer with its own size, and the screen and first frame stay as they
    // were.
    Bytes frame(b.begin() + static_cast<ptrdiff_t>(desc), b.end() - 1);
    Set16(frame, 5, nWidth);
    Set16(frame, 7, nHeight);
    b.insert(b.end() - 1, frame.begin(), frame.end());
    return b;
}

Bytes GifWithFirstFrameOf(unsigned nWidth, unsigned nHeight)
{
    Bytes b = MakeGifInterlacedOnScreen();
    const size_t desc = Find(b, {0x2C, 1, 0, 1, 0});
    // The screen keeps its size, so a larger frame reaches beyond it. The frame still starts at
    // (1, 1), so its right edge lies at nWidth + 1.
    Set16(b, desc + 5, nWidth);
    Set16(b, desc + 7, nHeight);
    return b;
}

Bytes IconWithOtherImageOf(unsigned nWidth, unsigned nHeight)
{
    // The first image is the 1 x 1 one; its bitmap's header follows the two directory entries.
    Bytes b = MakeIco8();
    // The bitmap starts at 6 + 2 * 16 = 38. Its height field counts the mask rows too, so 4097 is
    // written as 8194. The directory entry still says 1 x 1.
    Set32(b, 6 + 2 * 16 + 4, nWidth);
    Set32(b, 6 + 2 * 16 + 8, 2 * nHeight);
    return b;
}

Bytes IconOfThreeImagesFirstWideRle4()
{
    Bytes first = IconBitmap32(16);
    // The low bits still say 16, but the sign bit is set, so read as a signed number the width is
    // -2147483632. The directory entry goes on saying 16.
    Set32(first, 4, 0x80000010);
    Set32(first, 16, BI_RLE4);
    return WrapIcon({{16, 16, 32, first},
                     {kPatternWidth, kPatternHeight, 32, MakePng(PNG_COLOR_TYPE_RGB, 8, false)},
                     {8, 8, 32, IconBitmap32(8)}});
}

Bytes RunLengthBmp(int nWidth, int nHeight, unsigned nCompression, const std::vector<RGBQUAD>& colours,
                   const Bytes& codes, unsigned nSizeImage)
{
    Bytes b(14 + 40, 0);
    b[0] = 'B';
    b[1] = 'M';
    // The pixel codes follow the headers and the 4-byte palette entries: 16 colours put them at 14
    // + 40 + 64 = 118.
    Set32(b, 10, static_cast<unsigned>(14 + 40 + 4 * colours.size()));
    Set32(b, 14, 40);
    Set32(b, 18, static_cast<unsigned>(nWidth));
    Set32(b, 22, static_cast<unsigned>(nHeight));
    Set16(b, 26, 1);
    Set16(b, 28, nCompression == BI_RLE4 ? 4 : 8);
    Set32(b, 30, nCompression);
    // Taken from the caller rather than from codes, so a test can declare a size that differs from
    // the bytes given.
    Set32(b, 34, nSizeImage);
    Set32(b, 46, static_cast<unsigned>(colours.size()));
    for (const RGBQUAD& c : colours)
        b.insert(b.end(), {c.rgbBlue, c.rgbGreen, c.rgbRed, 0});
    b.insert(b.end(), codes.begin(), codes.end());
    Set32(b, 2, static_cast<unsigned>(b.size()));
    return b;
}

Bytes Rle4BmpOfFewCodesForMillionsOfPixels()
{
    const Bytes codes = {6, 0x12, 0, 7,    0x34, 0x34, 0x34, 0x34, 0, 0, 6, 0x12, 0,    2,
                         1, 0,    0, 6,    0x34, 0x34, 0x34, 0,    0, 0, 6, 0x12, 0,    7,
                         0x34, 0x34, 0x34, 0x34, 0, 0, 6,    0x12, 0, 7, 0x34, 0x34, 0x34, 0x34,
                         0, 0,    6, 0x12, 0, 7, 0x34, 0x34, 0x34, 0x34, 0, 0, 0,    1};
    std::vector<RGBQUAD> colours;
    for (int i = 0; i < 16; ++i)
        colours.push_back({static_cast<BYTE>(i * 15), static_cast<BYTE>(255 - i * 15), static_cast<BYTE>(i * 7), 0});
    // The headers ask for 27405 x 170 = 4,658,850 pixels, while the codes are only 56 bytes long.
    return RunLengthBmp(27405, 170, BI_RLE4, colours, codes, static_cast<unsigned>(codes.size()));
}

Bytes IconWithCoreHeader()
{
    Bytes image(12, 0);
    Set32(image, 0, 12);
    // The core header has 16-bit sides, unlike the 40-byte one. The height of 2 is one row of
    // colours and one of mask.
    Set16(image, 4, 31);
    Set16(image, 6, 2);
    Set16(image, 8, 1);
    Set16(image, 10, 1);
    image.insert(image.end(), {0, 0, 0, 0x25, 0x5B, 0x0D, 0xD5, 0xF1, 0x14, 0x25});
    return WrapIcon({{31, 1, 1, image}});
}

// Overwrites value k, counted from 0, of a tag in the first directory of a little-endian TIFF. k
// must stay below the tag's count, as it is not compared with it. Values of type SHORT take the
// low 16 bits of v; any other type is written as 32 bits.
void SetTiffValue(Bytes& b, unsigned nTag, unsigned k, unsigned v)
{
    const size_t ifd = b.at(4) | b.at(5) << 8 | b.at(6) << 16 | static_cast<size_t>(b.at(7)) << 24;
    const unsigned nEntries = b.at(ifd) | b.at(ifd + 1) << 8;
    for (unsigned i = 0; i < nEntries; ++i) {
        const size_t e = ifd + 2 + 12 * i;
        const unsigned tag = b[e] | b[e + 1] << 8, type = b[e + 2] | b[e + 3] << 8;
        const size_t count = b[e + 4] | b[e + 5] << 8 | b[e + 6] << 16 | static_cast<size_t>(b[e + 7]) << 24;
        if (tag != nTag)
            continue;
        const size_t nValueSize = type == TIFF_SHORT ? 2 : 4;
        // Values that fit in 4 bytes sit in the entry itself; longer lists sit elsewhere and the
        // entry holds their offset. One SHORT is in place, while three (6 bytes) are reached
        // through the offset.
        const size_t at = count * nValueSize <= 4
                              ? e + 8
                              : (b[e + 8] | b[e + 9] << 8 | b[e + 10] << 16 | static_cast<size_t>(b[e + 11]) << 24);
        if (type == TIFF_SHORT)
            Set16(b, at + 2 * k, v);
        else
            Set32(b, at + 4 * k, v);
        return;
    }
    // Reached only when no entry matched; the bytes are then unchanged.
    ADD_FAILURE() << "the TIFF has no tag " << nTag;
}

Bytes TiffOfOneTileWiderThanIt()
{
    // The tile's rows of pixels, deflated.
    Bytes pixels(262144);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<BYTE>(i * 31);
    uLongf nPacked = compressBound(static_cast<uLong>(pixels.size()));
    Bytes packed(nPacked);
    EXPECT_EQ(Z_OK, compress2(packed.data(), &nPacked, pixels.data(), static_cast<uLong>(pixels.size()), 9));
    // compress2 is given the room in nPacked and leaves the packed length there, so the spare
    // bytes are cut off before anything is appended.
    packed.resize(nPacked);
    Bytes b = {'I', 'I', 42, 0, 0, 0, 0, 0};
    b.insert(b.end(), packed.begin(), packed.end());
    // Three 16-bit values need 6 bytes and do not fit in a directory entry, so they are placed
    // here and the entry gives this offset.
    const size_t bits = b.size();
    b.insert(b.end(), {8, 0, 8, 0, 8, 0});
    const struct {
        unsigned nTag, nType, nCount, nValue;
    } entries[] = {
        {TIFFTAG_IMAGEWIDTH, TIFF_SHORT, 1, 40},
        {TIFFTAG_IMAGELENGTH, TIFF_SHORT, 1, 16},
        {TIFFTAG_BITSPERSAMPLE, TIFF_SHORT, 3, static_cast<unsigned>(bits)},
        {TIFFTAG_COMPRESSION, TIFF_SHORT, 1, COMPRESSION_ADOBE_DEFLATE},
        {TIFFTAG_PHOTOMETRIC, TIFF_SHORT, 1, PHOTOMETRIC_RGB},
        {TIFFTAG_SAMPLESPERPIXEL, TIFF_SHORT, 1, 3},
        {TIFFTAG_PLANARCONFIG, TIFF_SHORT, 1, PLANARCONFIG_CONTIG},
        {TIFFTAG_TILEWIDTH, TIFF_SHORT, 1, 65535},
        {TIFFTAG_TILELENGTH, TIFF_SHORT, 1, 16},
        {TIFFTAG_TILEOFFSETS, TIFF_LONG, 1, 8},
        {TIFFTAG_TILEBYTECOUNTS, TIFF_LONG, 1, 0xFFFFFFFF},
    };
    const size_t ifd = b.size();
    Set32(b, 4, static_cast<unsigned>(ifd));
    // The entry count, 12 bytes an entry, and 4 zero bytes that say no further directory follows.
    b.resize(ifd + 2 + 12 * (sizeof entries / sizeof entries[0]) + 4, 0);
    Set16(b, ifd, sizeof entries / sizeof entries[0]);
    for (size_t i = 0; i < sizeof entries / sizeof entries[0]; ++i) {
        const size_t at = ifd + 2 + 12 * i;
        Set16(b, at, entries[i].nTag);
        Set16(b, at + 2, entries[i].nType);
        Set32(b, at + 4, entries[i].nCount);
        // A single SHORT belongs in the first two bytes of the value field. The bits-per-sample
        // entry is SHORT as well, but its field holds an offset, which needs all 32 bits.
        if (entries[i].nType == TIFF_SHORT && entries[i].nCount == 1)
            Set16(b, at + 8, entries[i].nValue);
        else
            Set32(b, at + 8, entries[i].nValue);
    }
    return b;
}

Bytes JpegWithStrayByteAfterItsStart()
{
    Bytes b = EncodedOfSize(ImageFormatJpeg, 37, 23);
    // Goes in right behind the two-byte start marker, so the next marker is not where a strict
    // reader looks for it.
    b.insert(b.begin() + 2, 0);
    return b;
}

Bytes GifOfVersion88a()
{
    Bytes b = EncodedOfSize(ImageFormatGif, 37, 23);
    b[4] = '8';
    return b;
}

Bytes UnsignedGifDeclaringAVastScreen()
{
    // Only the signature's first letter and the screen are changed; the frame stays 1 x 1 while
    // the screen claims 21524 x 34415, some 740 million pixels.
    Bytes b = GifWithoutColourTables("89a");
    b[0] = 'F';
    Set16(b, 6, 21524);
    Set16(b, 8, 34415);
    return b;
}

Bytes GifWithoutColourTables(const char* pszVersion)
{
    Bytes b = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0,    // the screen, no table
               0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0,                     // the frame, no table
               2, 2, 0x44, 1, 0,                                    // its pixel, index 0
               0x3B};
    // Replaces the three version characters after "GIF"; pszVersion must have at least three.
    std::copy(pszVersion, pszVersion + 3, b.begin() + 3);
    return b;
}

namespace {

// The head of a 1 x 1 GIF89a whose 2-colour global table is black and white, then its frame up to
// its one pixel's data: white (index 1).
const Bytes kWhiteGifUpToItsData = {
    'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,    // the screen, a table of 2
    0, 0, 0, 0xFF, 0xFF, 0xFF,                               // black, white
    0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0,                         // the frame at (0, 0), no table
    2, 2, 0x4C, 1};                                          // code size 2, clear, 1, end

// The write callback for giflib: UserData is the pointer handed to EGifOpen, and returning less
// than n would tell the library that the write failed.
int AppendGifBytes(GifFileType* gif, const GifByteType* data, int n)
{
    Bytes* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

} // namespace

Bytes GifCommentUnterminatedAfterItsFrame()
{
    Bytes b = kWhiteGifUpToItsData;
    // The first 0 closes the frame's data, so the frame is whole. The comment's one block of 2
    // bytes is followed by neither a closing 0 nor the trailer.
    b.insert(b.end(), {0, 0x21, 0xFE, 2, 'a', 'b'});
    return b;
}

Bytes GifCutInItsSecondFrame()
{
    return {'G', 'I', 'F', '8', '9', 'a', 8, 0, 6, 0, 0xF1, 0, 0, 0x25, 0x49, 0xB2, 0x60, 0xEF, 0xB5,
            0x0B, 0x30, 0x1D, 0xD5, 0x33, 0x9A, 0x21, 0xF9, 4, 1, 0, 0, 1, 0, 0x2C, 0, 0, 0, 0, 8,
            0, 6, 0, 0, 2, 0x13, 0xCC, 0x06, 0x10, 0x22, 0xD0, 0x0B, 0x8E, 0x0A, 0x21, 0x42, 0x27,
            0xC6, 0xA2, 0x6E, 0xA7, 0xC1, 0x24, 0x61, 0x01, 0, 0x21, 0xFE, 1, 'c', 0, 0x2C, 2, 0,
            2, 0, 3, 0, 3, 0, 0x80, 0x37, 0xA7, 0xEE, 0x65, 0x91};
}

Bytes GifFirstFrameUnterminated()
{
    // Ends right after the pixel's data block, without the 0 that closes the data or the trailer.
    return kWhiteGifUpToItsData;
}

Bytes GifFrameOnScreen(unsigned nScreenWidth, unsigned nScreenHeight, unsigned nLeft, unsigned nTop,
                       unsigned nWidth, unsigned nHeight)
{
    const GifColorType colours[2] = {
        {GetRValue(kGifScreenColour), GetGValue(kGifScreenColour), GetBValue(kGifScreenColour)},
        {GetRValue(kGifFrameColour), GetGValue(kGifFrameColour), GetBValue(kGifFrameColour)}};
    Bytes b;
    int err = 0;
    GifFileType* gif = EGifOpen(&b, AppendGifBytes, &err);
    ColorMapObject* map = GifMakeMapObject(2, colours);
    // The writer is given a screen that holds the frame; the screen asked for is set afterwards.
    EGifPutScreenDesc(gif, 0xFFFF, 0xFFFF, 1, 0, map);
    EGifPutImageDesc(gif, static_cast<int>(nLeft), static_cast<int>(nTop), static_cast<int>(nWidth),
                     static_cast<int>(nHeight), false, nullptr);
    // Each pixel is index 1, the frame's colour; index 0, the screen's, is the background.
    std::vector<GifPixelType> row(nWidth, 1);
    for (unsigned y = 0; y < nHeight; ++y)
        EGifPutLine(gif, row.data(), static_cast<int>(nWidth));
    // Closing writes the trailer and frees gif. The library works on its own copy of the colour
    // map, so map is freed separately.
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    // The screen's size lies at 6 and 8. Written only now, it may be smaller than the frame
    // without the writer refusing it.
    Set16(b, 6, nScreenWidth);
    Set16(b, 8, nScreenHeight);
    return b;
}

Bytes GifOfManyFrames(int nFrames)
{
    // The first 19 bytes are the 13 of signature and screen and the 6 of the colour table; what
    // follows them is the frame, repeated below.
    Bytes b(kWhiteGifUpToItsData.begin(), kWhiteGifUpToItsData.begin() + 19);
    for (int i = 0; i < nFrames; ++i) {
        b.insert(b.end(), {0x21, 0xF9, 4, 0, 0, 0, 0, 0});
        b.insert(b.end(), kWhiteGifUpToItsData.begin() + 19, kWhiteGifUpToItsData.end());
        // The first frame stays white (index 1) and the later ones turn black (index 0), so a test
        // can tell which frame was read.
        if (i > 0)
            b[b.size() - 2] = 0x44;  // clear, 0, end
        b.push_back(0);
    }
    b.push_back(0x3B);
    return b;
}

const std::vector<PictureMaker>& PictureMakers()
{
    // Unlike the forged formats, these encode as many pixels as they declare, so the pictures can
    // be decoded whole.
    static const std::vector<PictureMaker> makers = {
        {"jpeg", ImageFormatJpeg, [](int w, int h) { return EncodedOfSize(ImageFormatJpeg, w, h); }},
        {"gif", ImageFormatGif, [](int w, int h) { return EncodedOfSize(ImageFormatGif, w, h); }},
        {"bmp", ImageFormatBmp, BmpMadeAt},
    };
    return makers;
}

Bytes GifWithControlBlocksBeforeItsFrame(int nBlocks)
{
    Bytes b(kWhiteGifUpToItsData.begin(), kWhiteGifUpToItsData.begin() + 19);
    for (int i = 0; i < nBlocks; ++i)
        b.insert(b.end(), {0x21, 0xF9, 4, 0, 1, 0, 0, 0});
    // Each block is 8 bytes, so 5 from the end is its flags byte and 2 from the end its
    // transparent index. nBlocks must be at least 1: with no block, both writes would land in the
    // colour table.
    b[b.size() - 5] = 1;  // the last block: index 1 is transparent
    b[b.size() - 2] = 1;
    b.insert(b.end(), kWhiteGifUpToItsData.begin() + 19, kWhiteGifUpToItsData.end());
    b.insert(b.end(), {0, 0x3B});
    return b;
}

Bytes PngWithChunksBeforeItsData(const char* pszType, const Bytes& data, int nCount)
{
    Bytes chunk(4);
    // The length counts the data alone, while the CRC below covers the type as well, hence its
    // data.size() + 4. pszType must have four characters.
    Set32BE(chunk, 0, static_cast<unsigned>(data.size()));
    chunk.insert(chunk.end(), pszType, pszType + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    chunk.resize(chunk.size() + 4);
    Set32BE(chunk, chunk.size() - 4, static_cast<unsigned>(crc32(0, &chunk[4], static_cast<uInt>(data.size() + 4))));
    Bytes b = MakePng(PNG_COLOR_TYPE_RGB, 8, false);
    // The signature's 8 bytes and the header chunk's 25 (4 + 4 + 13 + 4). The header must stay the
    // first chunk, so the copies go in right behind it.
    const size_t nAfterHeader = 8 + 25;
    Bytes chunks;
    chunks.reserve(chunk.size() * nCount);
    for (int i = 0; i < nCount; ++i)
        chunks.insert(chunks.end(), chunk.begin(), chunk.end());
    b.insert(b.begin() + nAfterHeader, chunks.begin(), chunks.end());
    return b;
}

Bytes CompressedText(size_t nBytes)
{
    const Bytes text(nBytes, 'a');
    uLongf nPacked = compressBound(static_cast<uLong>(nBytes));
    // The opening of a compressed text chunk's data: the keyword "k", the 0 that ends it, and
    // compression method 0, which is deflate.
    Bytes b = {'k', 0, 0};
    b.resize(3 + nPacked);
    EXPECT_EQ(Z_OK, compress2(&b[3], &nPacked, text.data(), static_cast<uLong>(nBytes), 9));
    // Cut from the worst-case room to the length compress2 reported. One letter repeated packs
    // very tightly, so a few bytes here can unpack to a large text.
    b.resize(3 + nPacked);
    return b;
}

Bytes GreyTiffWithPrivateTags(unsigned nTags, unsigned nType, unsigned nCount, unsigned nOffset, size_t nSpare)
{
    Bytes b = {'I', 'I', 42, 0, 0, 0, 0, 0};
    for (int i = 0; i < 64; ++i)
        b.push_back(static_cast<BYTE>(4 * i));
    // The spare zero bytes begin at 8 + 64 = 72, after the pixels, and give the private tags'
    // values somewhere to lie when nOffset points there.
    b.resize(b.size() + nSpare);
    struct Entry
    {
        unsigned nTag, nType, nCount, nValue;
    };
    std::vector<Entry> entries = {
        {TIFFTAG_IMAGEWIDTH, TIFF_SHORT, 1, 8},      {TIFFTAG_IMAGELENGTH, TIFF_SHORT, 1, 8},
        {TIFFTAG_BITSPERSAMPLE, TIFF_SHORT, 1, 8},   {TIFFTAG_COMPRESSION, TIFF_SHORT, 1, COMPRESSION_NONE},
        {TIFFTAG_PHOTOMETRIC, TIFF_SHORT, 1, PHOTOMETRIC_MINISBLACK},
        {TIFFTAG_STRIPOFFSETS, TIFF_LONG, 1, 8},     {TIFFTAG_SAMPLESPERPIXEL, TIFF_SHORT, 1, 1},
        {TIFFTAG_ROWSPERSTRIP, TIFF_SHORT, 1, 8},    {TIFFTAG_STRIPBYTECOUNTS, TIFF_LONG, 1, 64},
    };
    // Tag numbers rise from 50000, which keeps the directory in the ascending order TIFF asks for.
    // They must stay within 16 bits, so nTags can be at most 15536. The private tags share one
    // offset, so their values may overlap.
    for (unsigned i = 0; i < nTags; ++i)
        entries.push_back({50000 + i, nType, nCount, nOffset});
    const size_t ifd = b.size();
    Set32(b, 4, static_cast<unsigned>(ifd));
    b.resize(ifd + 2 + 12 * entries.size() + 4, 0);
    Set16(b, ifd, static_cast<unsigned>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t at = ifd + 2 + 12 * i;
        Set16(b, at, entries[i].nTag);
        Set16(b, at + 2, entries[i].nType);
        Set32(b, at + 4, entries[i].nCount);
        // A SHORT entry keeps only the low 16 bits of its value, so with nType SHORT an nOffset
        // meant as an offset must be below 65536.
        if (entries[i].nType == TIFF_SHORT)
            Set16(b, at + 8, entries[i].nValue);
        else
            Set32(b, at + 8, entries[i].nValue);
    }
    return b;
}
