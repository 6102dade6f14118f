// Formats told by their first bytes, apart from the decoders (ImageCodecs.cpp names them all):
// a program that reads one format tells it without linking every codec.
#include "platform/imagekit/ImageCodecs.h"

#include <algorithm>
#include <cstring>

namespace {

bool StartsWith(const BYTE* pData, size_t nSize, const void* pSig, size_t nSigSize)
{
    return nSize >= nSigSize && memcmp(pData, pSig, nSigSize) == 0;
}

bool IsPnmSignature(const BYTE* pData, size_t nSize)
{
    return nSize >= 3 && pData[0] == 'P' && pData[1] >= '1' && pData[1] <= '6' &&
           (pData[2] == ' ' || pData[2] == '\t' || pData[2] == '\r' || pData[2] == '\n' ||
            pData[2] == '#');
}

// An icon directory has no magic of its own beyond its zero reserved word and type 1: also ask for
// a sane count, so that other data starting with zeros is not taken for an icon.
bool IsIcoSignature(const BYTE* pData, size_t nSize)
{
    static const BYTE kIco[] = {0, 0, 1, 0};
    return StartsWith(pData, nSize, kIco, sizeof kIco) && nSize >= 6 && (pData[4] | pData[5]) != 0;
}

} // namespace

int DetectImageFormat(const BYTE* pData, size_t nSize)
{
    static const BYTE kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static const BYTE kJpeg[] = {0xFF, 0xD8, 0xFF};
    static const BYTE kJp2[] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', '\r', '\n', 0x87, '\n'};
    static const BYTE kJ2k[] = {0xFF, 0x4F, 0xFF, 0x51};
    static const BYTE kRas[] = {0x59, 0xA6, 0x6A, 0x95};
    if (!pData)
        return ImageFormatUnknown;
    if (StartsWith(pData, nSize, kPng, sizeof kPng))
        return ImageFormatPng;
    if (StartsWith(pData, nSize, kJpeg, sizeof kJpeg))
        return ImageFormatJpeg;
    if (StartsWith(pData, nSize, "GIF87a", 6) || StartsWith(pData, nSize, "GIF89a", 6))
        return ImageFormatGif;
    if (StartsWith(pData, nSize, "BM", 2))
        return ImageFormatBmp;
    if (StartsWith(pData, nSize, "II*\0", 4) || StartsWith(pData, nSize, "MM\0*", 4))
        return ImageFormatTiff;
    if (StartsWith(pData, nSize, kJp2, sizeof kJp2))
        return ImageFormatJp2;
    if (StartsWith(pData, nSize, kJ2k, sizeof kJ2k))
        return ImageFormatJ2k;
    if (StartsWith(pData, nSize, kRas, sizeof kRas))
        return ImageFormatRas;
    if (StartsWith(pData, nSize, "PG ", 3))
        return ImageFormatPgx;
    if (IsPnmSignature(pData, nSize))
        return ImageFormatPnm;
    if (IsIcoSignature(pData, nSize))
        return ImageFormatIco;
    return ImageFormatUnknown;
}

int DetectImageFormat(const MaskedBytes& bytes)
{
    // As many bytes as the longest signature (a JP2 file's), restored.
    BYTE signature[12] = {};
    const size_t nSignature = std::min(bytes.pData ? bytes.nSize : 0, sizeof signature);
    for (size_t i = 0; i < nSignature; ++i)
        signature[i] = bytes[i];
    return DetectImageFormat(signature, nSignature);
}
