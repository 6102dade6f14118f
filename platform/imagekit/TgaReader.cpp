// Truevision TGA files (colour-mapped, true-colour and grey, plain or run-length encoded), a small
// reader of our own. TGA has no signature, so it is read only when asked for by name.

#include "platform/imagekit/ByteReader.h"
#include "platform/imagekit/ImageCodecs.h"

#include <algorithm>
#include <new>

namespace {

struct TgaHeader
{
    BYTE nIdLength, nMapType, nImageType;
    WORD nMapFirst, nMapLength;
    BYTE nMapDepth;
    WORD nWidth, nHeight;
    BYTE nDepth, nDescriptor;
};

bool ReadHeader(ByteReader& r, TgaHeader& h)
{
    WORD xOrigin, yOrigin;
    // The fields are read in file order, 18 bytes in all. The origins are read just to move past
    // them.
    return r.ReadU8(h.nIdLength) && r.ReadU8(h.nMapType) && r.ReadU8(h.nImageType) &&
           r.ReadU16LE(h.nMapFirst) && r.ReadU16LE(h.nMapLength) && r.ReadU8(h.nMapDepth) &&
           r.ReadU16LE(xOrigin) && r.ReadU16LE(yOrigin) && r.ReadU16LE(h.nWidth) &&
           r.ReadU16LE(h.nHeight) && r.ReadU8(h.nDepth) && r.ReadU8(h.nDescriptor);
}

int BaseType(const TgaHeader& h)
{
    // Bit 3 marks run-length encoding, so type 10 is base type 2 with runs.
    return h.nImageType & ~8;
}

bool IsRunLength(const TgaHeader& h)
{
    return (h.nImageType & 8) != 0;
}

bool IsSupported(const TgaHeader& h)
{
    // The mask lets through types 0 to 3 and 8 to 11; the switch below then refuses 0 and 8. Later
    // steps rely on the depths accepted here, as Colour handles no others.
    if (h.nMapType > 1 || (h.nImageType & ~(8 | 3)) != 0 || !IsSaneImageSize(h.nWidth, h.nHeight))
        return false;
    switch (BaseType(h)) {
    case 1: return h.nMapType == 1 && h.nDepth == 8;
    case 2: return h.nDepth == 15 || h.nDepth == 16 || h.nDepth == 24 || h.nDepth == 32;
    case 3: return h.nDepth == 8;
    default: return false;
    }
}

int BytesPerEntry(int nBits)
{
    return (nBits + 7) / 8;
}

// True-colour values are stored blue first; 15- and 16-bit ones pack 5 bits per channel.
RGBQUAD Colour(const BYTE* p, int nBits, bool bAlpha)
{
    if (nBits == 15 || nBits == 16) {
        // Blue is in the low five bits, then green, then red: 0x7C00 gives red 31 * 255 / 31 = 255
        // and no green or blue. The top bit is ignored and the pixel is opaque.
        int v = p[0] | p[1] << 8;
        auto five = [](int c) { return static_cast<BYTE>((c & 31) * 255 / 31); };
        return RGBQUAD{five(v), five(v >> 5), five(v >> 10), 255};
    }
    if (nBits == 8)
        return RGBQUAD{p[0], p[0], p[0], 255};
    return RGBQUAD{p[0], p[1], p[2], static_cast<BYTE>(nBits == 32 && bAlpha ? p[3] : 255)};
}

bool ReadColourMap(ByteReader& r, const TgaHeader& h, std::vector<RGBQUAD>& map)
{
    // A map is read whenever the header announces one, even for true-colour pictures, because the
    // pixels start after it.
    if (h.nMapType == 0)
        return true;
    int nBits = h.nMapDepth;
    if (nBits != 15 && nBits != 16 && nBits != 24 && nBits != 32)
        return false;
    for (int i = 0; i < h.nMapLength; ++i) {
        const BYTE* p = r.Take(BytesPerEntry(nBits));
        if (!p)
            return false;
        // Entries of 32 bits keep their alpha byte whatever the descriptor says; bAlpha in
        // DecodeBody governs direct pixels.
        map.push_back(Colour(p, nBits, true));
    }
    return true;
}

// The stored pixel values in file order, runs expanded; packets may cross rows.
bool ReadPixelValues(ByteReader& r, const TgaHeader& h, std::vector<BYTE>& values)
{
    size_t nBpp = BytesPerEntry(h.nDepth);
    size_t nTotal = static_cast<size_t>(h.nWidth) * h.nHeight * nBpp;
    if (!IsRunLength(h)) {
        const BYTE* p = r.Take(nTotal);
        if (!p)
            return false;
        values.assign(p, p + nTotal);
        return true;
    }
    // A packet of 1 + nBpp bytes stands for at most 128 pixels.
    if ((r.Remaining() / (1 + nBpp) + 1) * 128 * nBpp < nTotal)
        return false;
    // The estimate above has to come before this reserve, so that a small file with large
    // dimensions does not claim the whole buffer.
    values.reserve(nTotal);
    while (values.size() < nTotal) {
        BYTE head;
        if (!r.ReadU8(head))
            return false;
        bool bRun = (head & 0x80) != 0;
        // A head of 0x85 is a run of 5 + 1 = 6 pixels, 0x05 the same number of literal ones. The
        // count is cut to the pixels still missing; as whole pixels are appended, the division
        // leaves no remainder.
        size_t nCount = std::min<size_t>((head & 0x7F) + 1, (nTotal - values.size()) / nBpp);
        // A run stores one pixel value, a literal packet stores each of its own.
        const BYTE* p = r.Take(bRun ? nBpp : nCount * nBpp);
        if (!p)
            return false;
        for (size_t i = 0; i < nCount; ++i) {
            const BYTE* pValue = bRun ? p : p + i * nBpp;
            values.insert(values.end(), pValue, pValue + nBpp);
        }
    }
    return true;
}

bool DecodeBody(ByteReader& r, const TgaHeader& h, ImagePixels& out)
{
    std::vector<RGBQUAD> map;
    std::vector<BYTE> values;
    // The identification field, the map and the pixels follow each other in the file, so they must
    // be consumed in this order.
    if (!r.Skip(h.nIdLength) || !ReadColourMap(r, h, map) || !ReadPixelValues(r, h, values) ||
        !AllocatePixels(out, h.nWidth, h.nHeight))
        return false;
    size_t nBpp = BytesPerEntry(h.nDepth);
    bool bTopDown = (h.nDescriptor & 0x20) != 0;
    bool bRightToLeft = (h.nDescriptor & 0x10) != 0;
    // The low four descriptor bits count the alpha bits per pixel. When they are 0, the fourth
    // byte of a 32-bit pixel is ignored and the pixel is opaque.
    bool bAlpha = (h.nDescriptor & 0x0F) != 0;
    for (int row = 0; row < h.nHeight; ++row) {
        // Without the top-down bit the first stored row is the bottom one: at height 48, row 0
        // goes to y = 47.
        int y = bTopDown ? row : h.nHeight - 1 - row;
        for (int col = 0; col < h.nWidth; ++col) {
            int x = bRightToLeft ? h.nWidth - 1 - col : col;
            const BYTE* p = &values[(static_cast<size_t>(row) * h.nWidth + col) * nBpp];
            RGBQUAD px;
            if (BaseType(h) == 1) {
                // Stored indexes count from nMapFirst: with 16 there, value 18 picks map entry 2.
                // Values outside the map become opaque black.
                int nIndex = p[0] - h.nMapFirst;
                px = nIndex >= 0 && nIndex < static_cast<int>(map.size()) ? map[nIndex] : RGBQUAD{0, 0, 0, 255};
            } else {
                px = Colour(p, h.nDepth, bAlpha);
            }
            PixelAt(out, x, y) = px;
        }
    }
    out.arrPalette = map;
    UpdateAlphaFlag(out);
    return true;
}

} // namespace

bool DecodeTga(const BYTE* pData, size_t nSize, ImagePixels& out)
{
    out = ImagePixels();
    ByteReader r(pData, nSize);
    TgaHeader h;
    bool ok = false;
    try {
        // The order matters: IsSupported judges a header that has been read completely, and
        // DecodeBody runs for accepted ones alone.
        ok = ReadHeader(r, h) && IsSupported(h) && DecodeBody(r, h, out);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok)
        out = ImagePixels();
    return ok;
}
