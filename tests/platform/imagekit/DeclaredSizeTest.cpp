// The size a picture's headers declare is read before any decoder sees the bytes, in every format
// the programs read, and pictures beyond the limits go no further.

#include "platform/imagekit/CRasterImage.h"
#include "tests/platform/imagekit/ForgedPictures.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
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
            // A refusal keeps the size it read, for the message that names it.
            PictureRefusal why;
            EXPECT_EQ(bWithin, DeclaredSizeWithinLimits(stored.data(), stored.size(), mask, nFormat, &why));
            EXPECT_EQ(!bWithin, why.IsTooLarge());
            EXPECT_EQ(bWithin ? 0 : size.nWidth, why.nWidth);
            EXPECT_EQ(bWithin ? 0 : size.nHeight, why.nHeight);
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

// What the decoder reads besides the picture shown counts too: a GIF's first frame where it
// reaches beyond its screen. An icon's other images it never reads: an icon is the image its
// decoder picks, whatever the others declare.
TEST(DeclaredSize, AFrameBesideThePictureShownCountsAnIconsOtherImageDoesNot)
{
    const Bytes gif = GifWithFirstFrameOf(kMaxImageSide + 1, 2);
    long long nWidth = 0, nHeight = 0;
    ASSERT_TRUE(ReadDeclaredImageSize(gif.data(), gif.size(), 0, ImageFormatUnknown, nWidth, nHeight));
    EXPECT_FALSE(IsSaneImageSize(nWidth, nHeight));
    CRasterImage image;
    EXPECT_FALSE(image.Decode(gif.data(), gif.size()));
    EXPECT_FALSE(image.IsValid());

    const Bytes icon = IconWithOtherImageOf(8192, 4097);
    ASSERT_TRUE(ReadDeclaredImageSize(icon.data(), icon.size(), 0, ImageFormatUnknown, nWidth, nHeight));
    EXPECT_EQ(kPatternWidth, nWidth);
    EXPECT_EQ(kPatternHeight, nHeight);
    ASSERT_TRUE(image.Decode(icon.data(), icon.size()));
    EXPECT_EQ(kPatternWidth, image.GetWidth());
    EXPECT_EQ(kPatternHeight, image.GetHeight());
}

// A field of MakeIco8 (a 1 x 1 32-bit image, then the 5 x 3 8-bit one) written in place.
Bytes Ico8With(size_t at, unsigned v, bool b16 = false)
{
    Bytes b = MakeIco8();
    b16 ? Set16(b, at, v) : Set32(b, at, v);
    return b;
}

// A 1 x 1 icon whose 32-bit image names its colours by bit-field masks after its header.
Bytes IcoOfBitFields()
{
    Bytes data(40 + 12 + 4 + 4, 0);
    const unsigned header[] = {40, 1, 2, 1 | 32u << 16, BI_BITFIELDS, 0, 0, 0, 0, 0,
                               0xFF0000, 0xFF00, 0xFF, 0xFF102030};
    for (size_t i = 0; i < sizeof header / sizeof header[0]; ++i)
        Set32(data, 4 * i, header[i]);
    return WrapIcon({{1, 1, 32, data}});
}

// MakePng with the first letter of its image data chunk's name replaced: a PNG of no image data.
Bytes PngWithImageDataNamed(char first)
{
    Bytes b = MakePng(2, 8, false);
    static const char kImageData[] = "IDAT";
    const auto at = std::search(b.begin(), b.end(), kImageData, kImageData + 4);
    if (at != b.end())
        *at = static_cast<BYTE>(first);
    return b;
}

// A field of a TIFF written in place: MakeTiff's two LZW strips of 2 rows, or MakeTiledTiff's
// six 16 x 16 tiles of a 40 x 20 picture.
Bytes TiffWith(bool bTiled, unsigned nTag, unsigned k, unsigned v)
{
    Bytes b = bTiled ? MakeTiledTiff(40, 20) : MakeTiff(COMPRESSION_LZW, false);
    SetTiffValue(b, nTag, k, v);
    return b;
}

// The headers give the size alone: how an icon's image, a PNG's chunks or a TIFF's strips and
// tiles lie is judged by the decoder that reads them, the same in both programs, so a check of
// the structure before it refuses nothing the decoder reads. Headers that read within the limits
// are taken as such (no size named when the decoder then refuses the picture); the decoder takes
// what it can read whole.
TEST(DeclaredSize, TheStructureBeyondTheHeadersIsJudgedByTheDecoderAlone)
{
    constexpr size_t kEntry = 6 + 16;         // the 8-bit image's directory entry
    constexpr size_t kHeader = 6 + 32 + 48;   // and its header, after the 1 x 1 image's 48 bytes
    const Bytes png = MakePng(2, 8, false);
    Bytes pngOfOtherSize = MakeIcoPng();
    pngOfOtherSize[6] = kPatternWidth + 1;
    const struct {
        const char* pszName;
        Bytes bytes;
        bool bHeadersRead;
        bool bDecodes;
    } cases[] = {
        {"a 32-bit icon", MakeIco32(), true, true},
        {"an icon of a 32-bit and an 8-bit image", MakeIco8(), true, true},
        {"an icon of a PNG", MakeIcoPng(), true, true},
        {"the icon that ended the e-book", IconOfThreeImagesFirstWideRle4(), false, false},
        {"an icon image of the core header", IconWithCoreHeader(), true, false},
        {"an icon image of a header size no decoder knows", Ico8With(kHeader, 64), true, false},
        {"an icon image of a negative width", Ico8With(kHeader + 4, 0x80000005), false, false},
        {"an icon image narrower than its entry", Ico8With(kHeader + 4, kPatternWidth - 1), true, true},
        {"an icon image of a height not twice its entry's", Ico8With(kHeader + 8, kPatternHeight), true, false},
        {"an icon image of rows top down", Ico8With(kHeader + 8, static_cast<unsigned>(-2 * kPatternHeight)), true, false},
        {"an icon image compressed by runs", Ico8With(kHeader + 16, BI_RLE8), true, false},
        {"an icon image of bit fields", IcoOfBitFields(), true, false},
        {"an icon image of 7 bits a pixel", Ico8With(kHeader + 14, 7, true), true, false},
        {"an icon image of more colours than its bits tell", Ico8With(kHeader + 32, 257), true, false},
        {"an icon image whose palette runs past its bytes", Ico8With(kHeader + 32, 256), true, false},
        {"an icon image whose AND mask runs past its bytes", Ico8With(kEntry + 8, 135), true, false},
        {"an icon's PNG of a size other than its entry's", pngOfOtherSize, true, true},
        {"a PNG", png, true, true},
        {"a PNG whose image data chunk is named otherwise", PngWithImageDataNamed('w'), true, false},
        {"a PNG cut before its image data", Bytes(png.begin(), png.begin() + 40), true, false},
        {"a TIFF of strips", MakeTiff(COMPRESSION_LZW, false), true, true},
        {"a grey TIFF of plain strips", MakeTiff(COMPRESSION_NONE, true), true, true},
        {"a TIFF of tiles", MakeTiledTiff(40, 20), true, true},
        {"the TIFF whose tiles kept memory", TiffOfOneTileWiderThanIt(), true, false},
        {"tiles not a multiple of 16 wide", TiffWith(true, TIFFTAG_TILEWIDTH, 0, 24), true, false},
        {"tiles longer than the picture and 256 rows", TiffWith(true, TIFFTAG_TILELENGTH, 0, 272), true, false},
        {"a tile's bytes past the end", TiffWith(true, TIFFTAG_TILEBYTECOUNTS, 5, 0xFFFFFFFF), true, false},
        {"a tile past the end", TiffWith(true, TIFFTAG_TILEOFFSETS, 0, 1u << 20), true, false},
        {"strips of no rows", TiffWith(false, TIFFTAG_ROWSPERSTRIP, 0, 0), true, false},
        {"a strip a row, two given", TiffWith(false, TIFFTAG_ROWSPERSTRIP, 0, 1), true, false},
        {"a strip's bytes past the end", TiffWith(false, TIFFTAG_STRIPBYTECOUNTS, 1, 0xFFFF), true, false},
        {"3 bits a sample", TiffWith(false, TIFFTAG_BITSPERSAMPLE, 1, 3), true, false},
        {"9 samples a pixel", TiffWith(false, TIFFTAG_SAMPLESPERPIXEL, 0, 9), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        for (BYTE mask : {BYTE{0}, BYTE{0x5A}}) {
            const Bytes stored = Masked(c.bytes, mask);
            PictureRefusal why{1, 1};
            EXPECT_EQ(c.bHeadersRead, DeclaredSizeWithinLimits(stored.data(), stored.size(), mask, ImageFormatUnknown, &why))
                << "mask " << int{mask};
            EXPECT_FALSE(why.IsTooLarge());
        }
        CRasterImage image;
        EXPECT_EQ(c.bDecodes, image.Decode(c.bytes.data(), c.bytes.size()));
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
        PictureRefusal why{1, 1};
        EXPECT_FALSE(DeclaredSizeWithinLimits(c.bytes.data(), c.bytes.size(), 0, c.nFormat, &why));
        EXPECT_FALSE(why.IsTooLarge()) << "refused as unreadable, not as too large";
    }
}

void ExpectTooLarge(const PictureRefusal& why, const ForgedSize& size)
{
    EXPECT_TRUE(why.IsTooLarge());
    EXPECT_EQ(size.nWidth, why.nWidth);
    EXPECT_EQ(size.nHeight, why.nHeight);
}

// Each way the authoring program takes a picture refuses one beyond the limits, leaving the image
// as it was, and tells the size it declares; kept as it came, a book's picture then keeps its
// bytes undecoded, as one that does not read.
TEST(DeclaredSize, TheAuthoringProgramsPicturesBeyondTheLimitsAreRefused)
{
    for (const ForgedFormat& format : ForgedFormats()) {
        for (const ForgedSize& size : SizesBeyondTheLimits()) {
            SCOPED_TRACE(std::string(format.pszName) + ", " + size.pszName);
            Bytes bytes = format.forge(size.nWidth, size.nHeight);
            CRasterImage image = PatternImage();
            EXPECT_FALSE(image.Decode(bytes.data(), bytes.size(), format.nFormat));
            EXPECT_TRUE(MatchesPattern(image));
            PictureRefusal why;
            EXPECT_FALSE(image.Decode(Bytes(bytes), format.nFormat, &why));
            ExpectTooLarge(why, size);
            if (format.nFormat == ImageFormatJpeg || format.nFormat == ImageFormatGif) {
                why = PictureRefusal();
                EXPECT_FALSE(image.KeepEncoded(std::move(bytes), format.nFormat, &why));
                EXPECT_TRUE(MatchesPattern(image));
                ExpectTooLarge(why, size);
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

// ---- JPEG 2000: the size is the code stream's own, found by the file's boxes

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes BigEndian(unsigned long long v, int nBytes)
{
    Bytes b;
    for (int i = nBytes - 1; i >= 0; --i)
        b.push_back(static_cast<BYTE>(v >> (8 * i)));
    return b;
}

Bytes BoxHeader(unsigned nLength, const char* pszType)
{
    return Cat({BigEndian(nLength, 4), Bytes(pszType, pszType + 4)});
}

// A box whose length counts its header and contents.
Bytes Box(const char* pszType, const Bytes& contents)
{
    return Cat({BoxHeader(static_cast<unsigned>(8 + contents.size()), pszType), contents});
}

// Length 0: the box reaches the end of the file.
Bytes BoxToTheEnd(const char* pszType, const Bytes& contents)
{
    return Cat({BoxHeader(0, pszType), contents});
}

// Length 1: a 64-bit length follows the type.
Bytes BoxOfLongLength(const char* pszType, const Bytes& contents)
{
    return Cat({BoxHeader(1, pszType), BigEndian(16 + contents.size(), 8), contents});
}

// The start of a code stream: its start marker and its size marker for one component, tiles the
// size of the picture.
Bytes CodeStream(unsigned nWidth, unsigned nHeight)
{
    return Cat({{0xFF, 0x4F, 0xFF, 0x51, 0x00, 0x29, 0x00, 0x00},
                BigEndian(nWidth, 4), BigEndian(nHeight, 4), BigEndian(0, 8),
                BigEndian(nWidth, 4), BigEndian(nHeight, 4), BigEndian(0, 8),
                {0x00, 0x01, 0x07, 0x01, 0x01}});
}

Bytes Jp2Signature()
{
    return {0x00, 0x00, 0x00, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
}

// The file type box, and the header box with its image header.
Bytes Jp2Start(unsigned nWidth, unsigned nHeight)
{
    const Bytes type = Box("ftyp", {'j', 'p', '2', ' ', 0, 0, 0, 0, 'j', 'p', '2', ' '});
    const Bytes imageHeader =
        Box("ihdr", Cat({BigEndian(nHeight, 4), BigEndian(nWidth, 4), {0x00, 0x01, 0x07, 0x07, 0x00, 0x00}}));
    return Cat({Jp2Signature(), type, Box("jp2h", imageHeader)});
}

TEST(DeclaredSize, Jpeg2000DeclaresTheSizeOfItsOwnCodeStream)
{
    const Bytes stream = CodeStream(40, 30);
    const Bytes jp2 = Jp2Start(40, 30);
    const Bytes decoy = Box("xml ", CodeStream(5, 3));
    Bytes runsPastTheEnd = Cat({jp2, Box("xml ", stream)});
    Set32BE(runsPastTheEnd, jp2.size(), 4096);
    const struct {
        const char* pszName;
        Bytes bytes;
        int nFormat;
        bool bRead;
        unsigned nSizeMarkerWidth, nSizeMarkerHeight;  // the code stream's, for the tile guard
        long long nWidth, nHeight;                     // what the picture declares
    } cases[] = {
        {"a bare code stream", stream, ImageFormatJ2k, true, 40, 30, 40, 30},
        {"a bare code stream after other bytes", Cat({{0, 0, 0, 0}, stream}), ImageFormatJ2k, false},
        {"a JP2 file", Cat({jp2, Box("jp2c", stream)}), ImageFormatJp2, true, 40, 30, 40, 30},
        {"a decoy code stream in a box before the file's own",
         Cat({Jp2Start(5, 3), decoy, Box("jp2c", CodeStream(60000, 60000))}), ImageFormatJp2, true, 60000,
         60000, 60000, 60000},
        {"the code stream in a box reaching the end of the file", Cat({jp2, BoxToTheEnd("jp2c", stream)}),
         ImageFormatJp2, true, 40, 30, 40, 30},
        {"boxes of 64-bit lengths", Cat({jp2, BoxOfLongLength("xml ", {'x'}), BoxOfLongLength("jp2c", stream)}),
         ImageFormatJp2, true, 40, 30, 40, 30},
        {"an image header declaring more than the code stream", Cat({Jp2Start(60000, 30), Box("jp2c", stream)}),
         ImageFormatJp2, true, 40, 30, 60000, 30},
        {"a code stream box not opening with the markers", Cat({jp2, Box("jp2c", Cat({{0, 0}, stream}))}),
         ImageFormatJp2, false},
        {"a code stream box ending inside the size marker",
         Cat({jp2, Box("jp2c", Bytes(stream.begin(), stream.begin() + 20)),
              Box("xml ", Bytes(stream.begin() + 20, stream.end()))}),
         ImageFormatJp2, false},
        {"no code stream box", Cat({jp2, decoy}), ImageFormatJp2, false},
        {"a box running past the end of the file", runsPastTheEnd, ImageFormatJp2, false},
        {"a file cut in a box's header", Cat({jp2, decoy, Bytes{0, 0, 0}}), ImageFormatJp2, false},
        {"a box shorter than its header", Cat({jp2, BoxHeader(4, "xml "), Box("jp2c", stream)}), ImageFormatJp2,
         false},
        {"a 64-bit length shorter than its header",
         Cat({jp2, BoxHeader(1, "xml "), BigEndian(8, 8), Box("jp2c", stream)}), ImageFormatJp2, false},
    };
    for (const auto& c : cases) {
        for (BYTE mask : {BYTE{0}, BYTE{0x5A}}) {
            SCOPED_TRACE(std::string(c.pszName) + ", mask " + std::to_string(mask));
            const Bytes stored = Masked(c.bytes, mask);
            J2kSizeMarker siz{};
            const bool bSizeMarker = ReadJ2kSizeMarker(MaskedBytes{stored.data(), stored.size(), mask}, siz);
            EXPECT_EQ(c.bRead, bSizeMarker);
            long long nWidth = 0, nHeight = 0;
            const bool bDeclared = ReadDeclaredImageSize(stored.data(), stored.size(), mask, c.nFormat, nWidth, nHeight);
            EXPECT_EQ(c.bRead, bDeclared);
            if (!c.bRead || !bSizeMarker || !bDeclared)
                continue;
            EXPECT_EQ(c.nSizeMarkerWidth, siz.nX1);
            EXPECT_EQ(c.nSizeMarkerHeight, siz.nY1);
            EXPECT_EQ(c.nSizeMarkerWidth, siz.nTileW);
            EXPECT_EQ(c.nWidth, nWidth);
            EXPECT_EQ(c.nHeight, nHeight);
        }
    }
}

} // namespace
