#include "platform/imagekit/ImageCodecs.h"

// Every decoder is named here, so a program that calls these links all of them; one that reads
// only some formats calls their decoders itself (the signatures are in ImageSignatures.cpp).

bool ReadImageSize(const BYTE* pData, size_t nSize, int nFormat, long long& nWidth, long long& nHeight)
{
    if (!pData || nSize == 0)
        return false;
    switch (nFormat) {
    case ImageFormatGif: return ReadGifSize(pData, nSize, nWidth, nHeight);
    case ImageFormatJpeg: return ReadJpegSize(pData, nSize, nWidth, nHeight);
    default: return false;
    }
}

bool DecodeImage(const BYTE* pData, size_t nSize, int nFormat, ImagePixels& out)
{
    out = ImagePixels();
    if (!pData || nSize == 0)
        return false;
    switch (nFormat) {
    case ImageFormatBmp: return DecodeBmp(pData, nSize, out);
    case ImageFormatGif: return DecodeGif(pData, nSize, out);
    case ImageFormatJpeg: return DecodeJpeg(pData, nSize, out);
    case ImageFormatPng: return DecodePng(pData, nSize, out);
    case ImageFormatIco: return DecodeIco(pData, nSize, out);
    case ImageFormatTiff: return DecodeTiff(pData, nSize, out);
    case ImageFormatTga: return DecodeTga(pData, nSize, out);
    case ImageFormatPcx: return DecodePcx(pData, nSize, out);
    case ImageFormatWbmp: return DecodeWbmp(pData, nSize, out);
    case ImageFormatJp2:
    case ImageFormatJ2k: return DecodeJpeg2000(pData, nSize, out);
    case ImageFormatPgx: return DecodePgx(pData, nSize, out);
    case ImageFormatPnm: return DecodePnm(pData, nSize, out);
    case ImageFormatRas: return DecodeSunRaster(pData, nSize, out);
    default: return false;
    }
}
