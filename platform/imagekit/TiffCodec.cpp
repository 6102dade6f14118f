// TIFF through libtiff: the first directory, through libtiff's RGBA reader, which handles every
// photometric interpretation and compression it was built with.

#include "platform/imagekit/ImageCodecs.h"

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
