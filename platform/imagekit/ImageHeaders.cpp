// The sizes pictures declare, read from their headers alone, apart from the decoders: a program
// that decodes through the system checks them without linking a codec.
#include "platform/imagekit/GifFirstFrame.h"
#include "platform/imagekit/ImageCodecs.h"
#include "platform/imagekit/JpegSegments.h"
#include "platform/imagekit/TiffDirectory.h"

#include <algorithm>

namespace {

// The bytes from nAt to nEnd as bytes of their own: nothing beyond them reads.
MaskedBytes Within(const MaskedBytes& b, size_t nAt, size_t nEnd)
{
    return MaskedBytes{b.pData + nAt, nEnd - nAt, b.mask};
}

// Whether both sides are given and together beyond the limits. Such a picture is refused for its
// size, whatever else is wrong with its headers: both programs then name it by that size.
bool DeclaresTooMuch(long long nWidth, long long nHeight)
{
    return nWidth > 0 && nHeight > 0 && !IsSaneImageSize(nWidth, nHeight);
}

// The larger of two declared sizes, side by side.
void GrowToHold(long long& nWidth, long long& nHeight, long long nOtherWidth, long long nOtherHeight)
{
    nWidth = std::max(nWidth, nOtherWidth);
    nHeight = std::max(nHeight, nOtherHeight);
}

// Whether the chunks from the header on lie whole in the bytes up to the first image data chunk:
// a system decoder given a PNG without image data can search for it for many seconds.
bool PngReachesImageData(const MaskedBytes& b, size_t nAt)
{
    static const BYTE kImageData[] = {'I', 'D', 'A', 'T'};
    for (size_t i = nAt + 8;;) {
        DWORD nLength;
        if (!b.U32BE(i, nLength) || nLength > b.nSize || !b.Has(i + 8, static_cast<size_t>(nLength) + 4))
            return false;
        bool bImageData = true;
        for (size_t k = 0; k < 4; ++k)
            bImageData = bImageData && b[i + 4 + k] == kImageData[k];
        if (bImageData)
            return true;
        i += 12 + static_cast<size_t>(nLength);
    }
}

bool PngDeclares(const MaskedBytes& b, size_t nAt, long long& nWidth, long long& nHeight)
{
    // The signature, then the header chunk: its length, "IHDR", the width and the height.
    static const char kHeaderChunk[] = "IHDR";
    DWORD w, h;
    if (!b.Has(nAt + 12, 4) || !b.U32BE(nAt + 16, w) || !b.U32BE(nAt + 20, h))
        return false;
    for (size_t i = 0; i < 4; ++i)
        if (b[nAt + 12 + i] != static_cast<BYTE>(kHeaderChunk[i]))
            return false;
    nWidth = w;
    nHeight = h;
    return DeclaresTooMuch(nWidth, nHeight) || PngReachesImageData(b, nAt);
}

// A device-independent bitmap's header at nAt: a core header's 16-bit sides or a later header's
// signed ones (a negative height tells rows stored top down).
bool DibDeclares(const MaskedBytes& b, size_t nAt, long long& nWidth, long long& nHeight)
{
    DWORD nHeaderSize, w, h;
    if (!b.U32LE(nAt, nHeaderSize))
        return false;
    if (nHeaderSize == 12) {
        if (!b.U16LE(nAt + 4, w) || !b.U16LE(nAt + 6, h))
            return false;
        nWidth = w;
        nHeight = h;
        return true;
    }
    if (nHeaderSize < 40 || !b.U32LE(nAt + 4, w) || !b.U32LE(nAt + 8, h))
        return false;
    nWidth = static_cast<LONG>(w);
    nHeight = static_cast<LONG>(h);
    if (nHeight < 0)
        nHeight = -nHeight;
    return true;
}

// A side of an icon's image against the byte its directory entry gives it: that side, or 0 for
// 256 and more.
bool MatchesIconEntry(long long nSide, DWORD nEntrySide)
{
    return nEntrySide == 0 ? nSide >= 256 : nSide == nEntrySide;
}

// Bytes of a bitmap's rows, each padded to 32 bits.
long long DibRowsBytes(long long nWidth, long long nRows, DWORD nBits)
{
    return (nWidth * nBits + 31) / 32 * 4 * nRows;
}

// An icon's bitmap as the system's decoder trusts it to be: an info header of a size it knows
// (not the core header), positive sides within the limits that match the directory entry (the
// height counts the AND mask's rows too), no compression (bit fields neither: the authoring
// program's own icon decoder reads none, and both programs give one answer), a bit count of a
// bitmap, and its colour table, pixels and AND mask inside the bytes the entry gives.
bool IconBitmapIsWhole(const MaskedBytes& image, DWORD nEntryWidth, DWORD nEntryHeight)
{
    DWORD nHeaderSize, w, h, nBits, nCompression, nColours;
    if (!image.U32LE(0, nHeaderSize) || !image.U32LE(4, w) || !image.U32LE(8, h) ||
        !image.U16LE(14, nBits) || !image.U32LE(16, nCompression) || !image.U32LE(32, nColours))
        return false;
    const long long nWidth = static_cast<LONG>(w), nRows = static_cast<LONG>(h) / 2;
    const bool bKnownHeader = nHeaderSize == 40 || nHeaderSize == 52 || nHeaderSize == 56 ||
                              nHeaderSize == 108 || nHeaderSize == 124;
    const bool bKnownBits = nBits == 1 || nBits == 4 || nBits == 8 || nBits == 16 || nBits == 24 ||
                            nBits == 32;
    if (!bKnownHeader || !bKnownBits || nCompression != BI_RGB || h % 2 != 0 ||
        !IsSaneImageSize(nWidth, nRows) || !MatchesIconEntry(nWidth, nEntryWidth) ||
        !MatchesIconEntry(nRows, nEntryHeight))
        return false;
    // A palette of up to 2^bits entries (all of them when none is counted); deeper pixels may
    // come with one of up to 256.
    const DWORD nMaxColours = nBits <= 8 ? 1u << nBits : 256;
    if (nColours > nMaxColours)
        return false;
    const long long nTable = 4LL * (nBits <= 8 && nColours == 0 ? nMaxColours : nColours);
    return nHeaderSize + nTable + DibRowsBytes(nWidth, nRows, nBits) + DibRowsBytes(nWidth, nRows, 1) <=
           static_cast<long long>(image.nSize);
}

// Every image of the icon, a PNG or a bitmap (whose header counts the mask's rows too): the
// largest of them, whichever one a decoder picks. Each image is judged whole within the bytes its
// entry gives (a PNG as a PNG file is, a bitmap as IconBitmapIsWhole tells), since a decoder may
// read any of them; false when one is not, unless one declares a size beyond the limits.
bool IconDeclares(const MaskedBytes& b, long long& nWidth, long long& nHeight)
{
    static const BYTE kPng[] = {0x89, 'P', 'N', 'G'};
    DWORD nCount;
    if (!b.U16LE(4, nCount) || nCount == 0)
        return false;
    nWidth = nHeight = 0;
    bool bWhole = true;
    for (DWORD i = 0; i < nCount; ++i) {
        const size_t nEntry = 6 + 16 * static_cast<size_t>(i);
        DWORD nEntryWidth, nEntryHeight, nBytes, nOffset;
        if (!b.U8(nEntry, nEntryWidth) || !b.U8(nEntry + 1, nEntryHeight) ||
            !b.U32LE(nEntry + 8, nBytes) || !b.U32LE(nEntry + 12, nOffset) || !b.Has(nOffset, nBytes))
            return false;
        const MaskedBytes image = Within(b, nOffset, nOffset + static_cast<size_t>(nBytes));
        bool bPng = image.Has(0, sizeof kPng);
        for (size_t k = 0; bPng && k < sizeof kPng; ++k)
            bPng = image[k] == kPng[k];
        long long w = 0, h = 0;
        if (bPng ? !PngDeclares(image, 0, w, h) : !DibDeclares(image, 0, w, h))
            return false;
        bWhole = bWhole && (bPng ? IsSaneImageSize(w, h) && MatchesIconEntry(w, nEntryWidth) &&
                                       MatchesIconEntry(h, nEntryHeight)
                                 : IconBitmapIsWhole(image, nEntryWidth, nEntryHeight));
        GrowToHold(nWidth, nHeight, w, bPng ? h : h / 2);
    }
    return bWhole || DeclaresTooMuch(nWidth, nHeight);
}

// The first frame on its logical screen, the only picture a GIF shows.
bool GifDeclares(const MaskedBytes& b, long long& nWidth, long long& nHeight)
{
    GifFirstFrame frame;
    return ReadGifShown(b, frame, nWidth, nHeight);
}

// The first directory's ImageWidth and ImageLength, each a SHORT or a LONG in the file's order;
// false when its strips or tiles are not what a decoder of that size needs, unless the size is
// beyond the limits.
bool TiffDeclares(const MaskedBytes& b, long long& nWidth, long long& nHeight)
{
    if (!b.Has(0, 4))
        return false;
    TiffDirectory directory(b);
    if (!directory.Read(nWidth, nHeight))
        return false;
    return IsSaneImageSize(nWidth, nHeight) ? directory.IsLayoutSound(nWidth, nHeight)
                                            : DeclaresTooMuch(nWidth, nHeight);
}

// A box of a JP2 file: its type, where its contents start and where it ends.
struct Jp2Box
{
    DWORD nType;
    size_t nContents;
    size_t nEnd;
};

constexpr DWORD Jp2BoxType(const char (&name)[5])
{
    return static_cast<DWORD>(static_cast<BYTE>(name[0])) << 24 | static_cast<BYTE>(name[1]) << 16 |
           static_cast<BYTE>(name[2]) << 8 | static_cast<BYTE>(name[3]);
}

// The box at nAt among those that fill the bytes up to nEnd: a 32-bit length that counts the
// box's own header, 0 for a box reaching nEnd, or 1 for a 64-bit length after the type. false
// when the header or the length does not fit before nEnd.
bool ReadJp2Box(const MaskedBytes& b, size_t nAt, size_t nEnd, Jp2Box& box)
{
    DWORD nLength, nType;
    if (nAt > nEnd || nEnd - nAt < 8 || !b.U32BE(nAt, nLength) || !b.U32BE(nAt + 4, nType))
        return false;
    unsigned long long nBoxLength = nLength;
    size_t nHeader = 8;
    if (nLength == 1) {
        DWORD nHigh, nLow;
        if (nEnd - nAt < 16 || !b.U32BE(nAt + 8, nHigh) || !b.U32BE(nAt + 12, nLow))
            return false;
        nBoxLength = static_cast<unsigned long long>(nHigh) << 32 | nLow;
        nHeader = 16;
    } else if (nLength == 0) {
        nBoxLength = nEnd - nAt;
    }
    if (nBoxLength < nHeader || nBoxLength > nEnd - nAt)
        return false;
    box = Jp2Box{nType, nAt + nHeader, nAt + static_cast<size_t>(nBoxLength)};
    return true;
}

// The first box of that type among those from nAt to nEnd; every box before it must read.
bool FindJp2Box(const MaskedBytes& b, size_t nAt, size_t nEnd, DWORD nType, Jp2Box& box)
{
    while (ReadJp2Box(b, nAt, nEnd, box)) {
        if (box.nType == nType)
            return true;
        nAt = box.nEnd;
    }
    return false;
}

// Whether the data open with a JP2 file's signature box.
bool HasJp2Signature(const MaskedBytes& b)
{
    Jp2Box box;
    DWORD nSignature;
    return ReadJp2Box(b, 0, b.nSize, box) && box.nType == Jp2BoxType("jP  ") && box.nEnd == 12 &&
           b.U32BE(box.nContents, nSignature) && nSignature == 0x0D0A870A;
}

// The code stream: the whole of a bare one, or the contents of a JP2 file's first contiguous
// code-stream box, found by walking the file's boxes (bytes that only look like a code stream
// elsewhere in the file are not it). Either way it must open with its start marker (SOC) and
// its size marker (SIZ).
bool FindJ2kCodeStream(const MaskedBytes& b, MaskedBytes& stream)
{
    static const BYTE kStart[] = {0xFF, 0x4F, 0xFF, 0x51};
    stream = b;
    Jp2Box box;
    if (HasJp2Signature(b)) {
        if (!FindJp2Box(b, 12, b.nSize, Jp2BoxType("jp2c"), box))
            return false;
        stream = Within(b, box.nContents, box.nEnd);
    }
    if (!stream.Has(0, sizeof kStart))
        return false;
    for (size_t i = 0; i < sizeof kStart; ++i)
        if (stream[i] != kStart[i])
            return false;
    return true;
}

// The size a JP2 file's image header box (in its header box) declares; false when it has none.
bool Jp2HeaderDeclares(const MaskedBytes& b, long long& nWidth, long long& nHeight)
{
    Jp2Box header, image;
    DWORD w, h;
    if (!FindJp2Box(b, 12, b.nSize, Jp2BoxType("jp2h"), header) ||
        !FindJp2Box(b, header.nContents, header.nEnd, Jp2BoxType("ihdr"), image))
        return false;
    const MaskedBytes contents = Within(b, image.nContents, image.nEnd);
    if (!contents.U32BE(0, h) || !contents.U32BE(4, w))
        return false;
    nWidth = w;
    nHeight = h;
    return true;
}

// The code stream's size marker: the reference grid less the picture's offset on it. A JP2 file
// declares a size in its image header box as well: the larger of the two, whichever a decoder
// takes.
bool Jpeg2000Declares(const MaskedBytes& b, long long& nWidth, long long& nHeight)
{
    J2kSizeMarker siz;
    if (!ReadJ2kSizeMarker(b, siz))
        return false;
    nWidth = static_cast<long long>(siz.nX1) - siz.nX0;
    nHeight = static_cast<long long>(siz.nY1) - siz.nY0;
    long long nHeaderWidth = 0, nHeaderHeight = 0;
    if (HasJp2Signature(b) && Jp2HeaderDeclares(b, nHeaderWidth, nHeaderHeight))
        GrowToHold(nWidth, nHeight, nHeaderWidth, nHeaderHeight);
    return true;
}

bool IsHeaderSpace(BYTE c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A decimal number at i after white space (and, where comments are allowed, comments from '#'
// to the end of the line); numbers beyond 32 bits do not read.
bool ReadHeaderNumber(const MaskedBytes& b, size_t& i, bool bComments, long long& nValue)
{
    while (i < b.nSize && (IsHeaderSpace(b[i]) || (bComments && b[i] == '#'))) {
        if (b[i] == '#')
            while (i < b.nSize && b[i] != '\n' && b[i] != '\r')
                ++i;
        else
            ++i;
    }
    nValue = 0;
    const size_t nStart = i;
    for (; i < b.nSize && b[i] >= '0' && b[i] <= '9'; ++i) {
        nValue = nValue * 10 + (b[i] - '0');
        if (nValue > 0xFFFFFFFFLL)
            return false;
    }
    return i > nStart;
}

// "P1" to "P6", then the width and the height.
bool PnmDeclares(const MaskedBytes& b, long long& nWidth, long long& nHeight)
{
    size_t i = 2;
    return ReadHeaderNumber(b, i, true, nWidth) && ReadHeaderNumber(b, i, true, nHeight);
}

// "PG", the byte order, the sign and the depth, then the width and the height.
bool PgxDeclares(const MaskedBytes& b, long long& nWidth, long long& nHeight)
{
    size_t i = 2;
    while (i < b.nSize && (IsHeaderSpace(b[i]) || b[i] == 'M' || b[i] == 'L' || b[i] == '+' || b[i] == '-'))
        ++i;
    long long nDepth;
    return ReadHeaderNumber(b, i, false, nDepth) && ReadHeaderNumber(b, i, false, nWidth) &&
           ReadHeaderNumber(b, i, false, nHeight);
}

bool SunRasterDeclares(const MaskedBytes& b, long long& nWidth, long long& nHeight)
{
    DWORD w, h;
    if (!b.U32BE(4, w) || !b.U32BE(8, h))
        return false;
    nWidth = w;
    nHeight = h;
    return true;
}

bool TgaDeclares(const MaskedBytes& b, long long& nWidth, long long& nHeight)
{
    DWORD w, h;
    if (!b.U16LE(12, w) || !b.U16LE(14, h))
        return false;
    nWidth = w;
    nHeight = h;
    return true;
}

// The window's corners, inclusive.
bool PcxDeclares(const MaskedBytes& b, long long& nWidth, long long& nHeight)
{
    DWORD nLeft, nTop, nRight, nBottom;
    if (!b.U16LE(4, nLeft) || !b.U16LE(6, nTop) || !b.U16LE(8, nRight) || !b.U16LE(10, nBottom))
        return false;
    nWidth = static_cast<long long>(nRight) - nLeft + 1;
    nHeight = static_cast<long long>(nBottom) - nTop + 1;
    return true;
}

// Multi-byte integers (seven bits a byte, the high bit set on all but the last): the type, then a
// fixed header byte, the width and the height.
bool WbmpDeclares(const MaskedBytes& b, long long& nWidth, long long& nHeight)
{
    size_t i = 0;
    auto next = [&](long long& nValue) {
        nValue = 0;
        for (int k = 0; k < 4 && i < b.nSize; ++k) {
            const BYTE c = b[i++];
            nValue = nValue << 7 | (c & 0x7F);
            if (!(c & 0x80))
                return true;
        }
        return false;
    };
    long long nType;
    if (!next(nType))
        return false;
    ++i;
    return next(nWidth) && next(nHeight);
}

} // namespace

bool ReadJ2kSizeMarker(const MaskedBytes& b, J2kSizeMarker& siz)
{
    MaskedBytes stream;
    if (!FindJ2kCodeStream(b, stream))
        return false;
    // The two markers, the size marker's length and the capabilities, then eight 32-bit fields.
    size_t i = 8;
    DWORD* const fields[] = {&siz.nX1,    &siz.nY1,    &siz.nX0,     &siz.nY0,
                             &siz.nTileW, &siz.nTileH, &siz.nTileX0, &siz.nTileY0};
    for (DWORD* pField : fields) {
        if (!stream.U32BE(i, *pField))
            return false;
        i += 4;
    }
    return true;
}

bool ReadDeclaredImageSize(const BYTE* pData, size_t nSize, BYTE mask, int nFormat,
                           long long& nWidth, long long& nHeight)
{
    const MaskedBytes b{pData, pData ? nSize : 0, mask};
    const int nSignature = DetectImageFormat(b);
    if (nFormat == ImageFormatUnknown)
        nFormat = nSignature;
    if ((nFormat == ImageFormatJpeg || nFormat == ImageFormatGif) && nFormat != nSignature)
        return false;
    switch (nFormat) {
    case ImageFormatJpeg: return ReadJpegFrameSize(b, nWidth, nHeight);
    case ImageFormatPng: return PngDeclares(b, 0, nWidth, nHeight);
    case ImageFormatGif: return GifDeclares(b, nWidth, nHeight);
    case ImageFormatBmp: return DibDeclares(b, 14, nWidth, nHeight);
    case ImageFormatIco: return IconDeclares(b, nWidth, nHeight);
    case ImageFormatTiff: return TiffDeclares(b, nWidth, nHeight);
    case ImageFormatJp2:
    case ImageFormatJ2k: return Jpeg2000Declares(b, nWidth, nHeight);
    case ImageFormatPnm: return PnmDeclares(b, nWidth, nHeight);
    case ImageFormatPgx: return PgxDeclares(b, nWidth, nHeight);
    case ImageFormatRas: return SunRasterDeclares(b, nWidth, nHeight);
    case ImageFormatTga: return TgaDeclares(b, nWidth, nHeight);
    case ImageFormatPcx: return PcxDeclares(b, nWidth, nHeight);
    case ImageFormatWbmp: return WbmpDeclares(b, nWidth, nHeight);
    default: return false;
    }
}

bool DeclaredSizeWithinLimits(const BYTE* pData, size_t nSize, BYTE mask, int nFormat,
                              PictureRefusal* pWhy)
{
    long long nWidth = 0, nHeight = 0;
    const bool bRead = ReadDeclaredImageSize(pData, nSize, mask, nFormat, nWidth, nHeight);
    const bool bWithin = bRead && IsSaneImageSize(nWidth, nHeight);
    if (pWhy) {
        const PictureRefusal declared{nWidth, nHeight};
        *pWhy = bRead && !bWithin && declared.IsTooLarge() ? declared : PictureRefusal();
    }
    return bWithin;
}
