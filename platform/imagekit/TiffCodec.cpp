// TIFF through libtiff: the first directory, through libtiff's RGBA reader, which handles every
// photometric interpretation and compression it was built with.

#include "platform/imagekit/ImageCodecs.h"
#include "platform/imagekit/MaskedBytes.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>

namespace {

struct TiffSource
{
    const BYTE* pData;
    size_t nSize;
    size_t nPos;
};

tmsize_t ReadFromMemory(thandle_t h, void* pOut, tmsize_t nWanted)
{
    TiffSource* src = static_cast<TiffSource*>(h);
    size_t n = nWanted < 0 ? 0 : static_cast<size_t>(nWanted);
    if (src->nPos >= src->nSize)
        return 0;
    if (n > src->nSize - src->nPos)
        n = src->nSize - src->nPos;
    memcpy(pOut, src->pData + src->nPos, n);
    src->nPos += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t RefuseWrite(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t SeekInMemory(thandle_t h, toff_t nOffset, int nWhence)
{
    TiffSource* src = static_cast<TiffSource*>(h);
    unsigned long long nBase = nWhence == SEEK_CUR ? src->nPos : nWhence == SEEK_END ? src->nSize : 0;
    unsigned long long nTarget = nBase + nOffset;
    if (nTarget > src->nSize)
        return static_cast<toff_t>(-1);
    src->nPos = static_cast<size_t>(nTarget);
    return nTarget;
}

int CloseNothing(thandle_t)
{
    return 0;
}

toff_t SizeOfMemory(thandle_t h)
{
    return static_cast<TiffSource*>(h)->nSize;
}

int MapMemory(thandle_t h, void** ppBase, toff_t* pSize)
{
    TiffSource* src = static_cast<TiffSource*>(h);
    *ppBase = const_cast<BYTE*>(src->pData);
    *pSize = src->nSize;
    return 1;
}

void UnmapNothing(thandle_t, void*, toff_t)
{
}

// Messages go nowhere: a refused file is reported by the result alone.
int Silence(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// The bytes of one value of a field type; 0 for a type libtiff does not read.
unsigned long long TypeBytes(unsigned long long nType)
{
    static const BYTE kBytes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4, 0, 0, 8, 8, 8};
    return nType < sizeof kBytes ? kBytes[nType] : 0;
}

// The numbers of a classic or a big TIFF's header and first directory, in the file's byte order.
struct TiffNumbers
{
    MaskedBytes b;
    bool bLittle;

    bool Read(size_t nAt, size_t nBytes, unsigned long long& n) const
    {
        if (!b.Has(nAt, nBytes))
            return false;
        n = 0;
        for (size_t i = 0; i < nBytes; ++i)
            n = n << 8 | b[nAt + (bLittle ? nBytes - 1 - i : i)];
        return true;
    }
};

// The work libtiff does on the first directory before it reads a pixel, judged before it sees the
// file. It registers each tag it does not know as it meets it, sorting every tag it knows again
// each time: 4087 private entries (a directory of 49 KB) held a decode 0.3 s natively and 3.4 to
// 4.6 s under the emulator, 1024 entries 0.03 s and 0.3 s. A writer's directory holds tens of
// entries; more than kMaxEntries are refused. And it
// copies out the values of every entry that lie in the file, whatever the tag, and holds them while
// it reads the picture: entries naming one region again and again made a file of a megabyte hold
// 400 MB for a second (400 entries). A writer gives each value bytes of its own, so together they
// fit in the file; more is refused. Values that cannot lie in the file are left out: libtiff
// refuses those itself, unread.
constexpr unsigned long long kMaxEntries = 1024;

bool FirstDirectoryAsksTooMuch(const BYTE* pData, size_t nSize)
{
    const TiffNumbers t{MaskedBytes{pData, nSize, 0}, nSize > 0 && pData[0] == 'I'};
    unsigned long long nVersion, nDirectory, nEntries;
    if (!t.Read(2, 2, nVersion))
        return false;
    const bool bBig = nVersion == 43;
    const size_t nNumberBytes = bBig ? 8 : 4, nCountBytes = bBig ? 8 : 2, nEntryBytes = bBig ? 20 : 12;
    if (!t.Read(bBig ? 8 : 4, nNumberBytes, nDirectory) || nDirectory > nSize ||
        !t.Read(static_cast<size_t>(nDirectory), nCountBytes, nEntries))
        return false;
    if (nEntries > kMaxEntries)
        return true;
    unsigned long long nValues = 0;
    for (unsigned long long k = 0; k < nEntries; ++k) {
        const unsigned long long nEntry = nDirectory + nCountBytes + k * nEntryBytes;
        unsigned long long nType, nCount, nOffset;
        if (nEntry > nSize || !t.Read(static_cast<size_t>(nEntry) + 2, 2, nType) ||
            !t.Read(static_cast<size_t>(nEntry) + 4, nNumberBytes, nCount) ||
            !t.Read(static_cast<size_t>(nEntry) + 4 + nNumberBytes, nNumberBytes, nOffset))
            return false;
        const unsigned long long nBytes = nCount * TypeBytes(nType);
        if (nCount <= nSize && nBytes > nNumberBytes && nBytes <= nSize && nOffset <= nSize - nBytes)
            nValues += nBytes;
    }
    return nValues > nSize;
}

// No single buffer of libtiff's own (a whole uncompressed strip, a tag array) beyond this.
constexpr tmsize_t kMaxTiffAlloc = 256 * 1024 * 1024;

TIFF* OpenFromMemory(TiffSource& src)
{
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (!opts)
        return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, kMaxTiffAlloc);
    TIFFOpenOptionsSetErrorHandlerExtR(opts, Silence, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, Silence, nullptr);
    TIFF* tif = TIFFClientOpenExt("memory", "r", &src, ReadFromMemory, RefuseWrite, SeekInMemory,
                                  CloseNothing, SizeOfMemory, MapMemory, UnmapNothing, opts);
    TIFFOpenOptionsFree(opts);
    return tif;
}

// The RGBA reader gives R in the low byte and premultiplied alpha; the picture keeps B first and
// straight alpha.
void ToStraightBgra(ImagePixels& img)
{
    for (RGBQUAD& px : img.arrPixels) {
        BYTE r = px.rgbBlue, b = px.rgbRed, a = px.rgbReserved;
        px.rgbBlue = b;
        px.rgbRed = r;
        if (a != 0 && a != 255) {
            px.rgbRed = static_cast<BYTE>(std::min(255, px.rgbRed * 255 / a));
            px.rgbGreen = static_cast<BYTE>(std::min(255, px.rgbGreen * 255 / a));
            px.rgbBlue = static_cast<BYTE>(std::min(255, px.rgbBlue * 255 / a));
        }
    }
    UpdateAlphaFlag(img);
}

unsigned long long RawPictureBytes(TIFF* tif)
{
    uint32_t nWidth = 0, nHeight = 0;
    uint16_t nBits = 1, nSamples = 1;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &nWidth);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &nHeight);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &nBits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &nSamples);
    return (static_cast<unsigned long long>(nWidth) * nSamples * nBits + 7) / 8 * nHeight;
}

// The stored strips or tiles must lie inside the file, and together they must be able to hold the
// picture: no compression libtiff offers packs more than 4096 bytes into one (LZW comes closest).
bool DataCanHold(TIFF* tif, size_t nFileSize)
{
    bool bTiled = TIFFIsTiled(tif) != 0;
    uint32_t nChunks = bTiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    uint64_t* pOffsets = nullptr;
    uint64_t* pCounts = nullptr;
    if (nChunks == 0 ||
        !TIFFGetField(tif, bTiled ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS, &pOffsets) ||
        !TIFFGetField(tif, bTiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &pCounts) ||
        !pOffsets || !pCounts)
        return false;
    unsigned long long nStored = 0;
    for (uint32_t i = 0; i < nChunks; ++i) {
        if (pOffsets[i] > nFileSize || pCounts[i] > nFileSize - pOffsets[i])
            return false;
        nStored += pCounts[i];
    }
    return nStored * 4096 >= RawPictureBytes(tif);
}

bool ReadFirstDirectory(TIFF* tif, size_t nFileSize, ImagePixels& out)
{
    uint32_t nWidth = 0, nHeight = 0;
    char szMessage[1024];
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &nWidth) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &nHeight) ||
        !IsSaneImageSize(nWidth, nHeight) || !TIFFRGBAImageOK(tif, szMessage) ||
        !DataCanHold(tif, nFileSize) || !AllocatePixels(out, nWidth, nHeight))
        return false;
    uint32_t* pRaster = reinterpret_cast<uint32_t*>(out.arrPixels.data());
    if (!TIFFReadRGBAImageOriented(tif, nWidth, nHeight, pRaster, ORIENTATION_TOPLEFT, 1))
        return false;
    ToStraightBgra(out);
    return true;
}

} // namespace

bool DecodeTiff(const BYTE* pData, size_t nSize, ImagePixels& out)
{
    out = ImagePixels();
    if (FirstDirectoryAsksTooMuch(pData, nSize))
        return false;
    TiffSource src = {pData, nSize, 0};
    TIFF* tif = OpenFromMemory(src);
    if (!tif)
        return false;
    bool ok = ReadFirstDirectory(tif, nSize, out);
    TIFFClose(tif);
    if (!ok)
        out = ImagePixels();
    return ok;
}
