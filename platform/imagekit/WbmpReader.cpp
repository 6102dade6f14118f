// Wireless bitmaps (type 0: one bit a pixel, 1 white, 0 black), a small reader of our own.

#include "platform/imagekit/ByteReader.h"
#include "platform/imagekit/ImageCodecs.h"

#include <new>

namespace {

// A multi-byte integer: seven bits a byte, the high bit set on every byte but the last.
bool ReadMultiByte(ByteReader& r, long long& nValue)
{
    nValue = 0;
    for (int i = 0; i < 4; ++i) {
        BYTE b;
        if (!r.ReadU8(b))
            return false;
        nValue = (nValue << 7) | (b & 0x7F);
        if (!(b & 0x80))
            return true;
    }
    return false;
}

bool DecodeBody(ByteReader& r, ImagePixels& out)
{
    long long nType, nWidth, nHeight;
    BYTE fixHeader;
    if (!ReadMultiByte(r, nType) || nType != 0 || !r.ReadU8(fixHeader) || fixHeader != 0 ||
        !ReadMultiByte(r, nWidth) || !ReadMultiByte(r, nHeight) ||
        !IsSaneImageSize(nWidth, nHeight))
        return false;
    const size_t nStride = static_cast<size_t>((nWidth + 7) / 8);
    const BYTE* pBits = r.Take(nStride * static_cast<size_t>(nHeight));
    if (!pBits || !AllocatePixels(out, nWidth, nHeight))
        return false;
    for (int y = 0; y < out.nHeight; ++y)
        for (int x = 0; x < out.nWidth; ++x) {
            const BYTE v = (pBits[y * nStride + x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
            PixelAt(out, x, y) = RGBQUAD{v, v, v, 255};
        }
    out.arrPalette = {RGBQUAD{0, 0, 0, 255}, RGBQUAD{255, 255, 255, 255}};
    return true;
}

} // namespace

bool DecodeWbmp(const BYTE* pData, size_t nSize, ImagePixels& out)
{
    out = ImagePixels();
    ByteReader r(pData, nSize);
    bool ok = false;
    try {
        ok = DecodeBody(r, out);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok)
        out = ImagePixels();
    return ok;
}
