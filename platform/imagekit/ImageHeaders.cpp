// The sizes pictures declare, read from their headers alone, apart from the decoders: a picture
// beyond the limits is refused before any decoder sees it, and a program that reads only some
// formats checks every format without linking its codec.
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

// The larger of two declared sizes, side by side.
void GrowToHold(long long& nWidth, long long& nHeight, long long nOtherWidth, long long nOtherHeight)
{
    nWidth = std::max(nWidth, nOtherWidth);
    nHeight = std::max(nHeight, nOtherHeight);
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
    return true;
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

// The image of the icon its decoder picks, a PNG or a bitmap (whose header counts the mask's rows
// too).
bool IconDeclares(const MaskedBytes& b, long long& nWidth, long long& nHeight)
{
    static const BYTE kPng[] = {0x89, 'P', 'N', 'G'};
    size_t nOffset = 0, nBytes = 0;
    if (!PickIconImage(b, nOffset, nBytes))
        return false;
    const MaskedBytes image = Within(b, nOffset, nOffset + nBytes);
    bool bPng = image.Has(0, sizeof kPng);
    for (size_t k = 0; bPng && k < sizeof kPng; ++k)
        bPng = image[k] == kPng[k];
    if (bPng)
        return PngDeclares(image, 0, nWidth, nHeight);
    if (!DibDeclares(image, 0, nWidth, nHeight))
        return false;
    nHeight /= 2;
    return true;
}

// The first frame on its logical screen, the only picture a GIF shows.
bool GifDeclares(const MaskedBytes& b, long long& nWidth, long long& nHeight)
{
    GifFirstFrame frame;
    return ReadGifShown(b, frame, nWidth, nHeight);
}

// The first directory's ImageWidth and ImageLength, each a SHORT or a LONG in the file's order.
bool TiffDeclares(const MaskedBytes& b, long long& nWidth, long long& nHeight)
{
    TiffDirectory directory(b);
    return b.Has(0, 4) && directory.Read(nWidth, nHeight);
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

bool PickIconImage(const MaskedBytes& b, size_t& nOffset, size_t& nBytes)
{
    DWORD nCount;
    if (!b.U16LE(4, nCount) || nCount == 0)
        return false;
    long long nBestArea = -1;
    DWORD nBestBits = 0;
    for (DWORD i = 0; i < nCount; ++i) {
        const size_t nEntry = 6 + 16 * static_cast<size_t>(i);
        DWORD nWidth, nHeight, nBits, nSize, nAt;
        if (!b.U8(nEntry, nWidth) || !b.U8(nEntry + 1, nHeight) || !b.U16LE(nEntry + 6, nBits) ||
            !b.U32LE(nEntry + 8, nSize) || !b.U32LE(nEntry + 12, nAt))
            return false;
        const long long nArea = (nWidth ? nWidth : 256LL) * (nHeight ? nHeight : 256LL);
        if (nArea > nBestArea || (nArea == nBestArea && nBits > nBestBits)) {
            nBestArea = nArea;
            nBestBits = nBits;
            nOffset = nAt;
            nBytes = nSize;
        }
    }
    return b.Has(nOffset, nBytes);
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
