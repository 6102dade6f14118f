// Sun raster files (1, 8, 24 and 32 bits, plain or run-length encoded), a small reader of our own.

#include "platform/imagekit/ByteReader.h"
#include "platform/imagekit/ImageCodecs.h"

#include <algorithm>
#include <new>

namespace {

enum : DWORD
{
    kMagic = 0x59A66A95,
    kTypeOld = 0,
    kTypeStandard = 1,
    kTypeByteEncoded = 2,
    kTypeRgb = 3,
    kMapNone = 0,
    kMapEqualRgb = 1,
    kMapRaw = 2,
};

struct RasHeader
{
    DWORD nWidth, nHeight, nDepth, nLength, nType, nMapType, nMapLength;
};

bool ReadHeader(ByteReader& r, RasHeader& h)
{
    DWORD magic;
    if (!r.ReadU32BE(magic) || magic != kMagic || !r.ReadU32BE(h.nWidth) || !r.ReadU32BE(h.nHeight) ||
        !r.ReadU32BE(h.nDepth) || !r.ReadU32BE(h.nLength) || !r.ReadU32BE(h.nType) ||
        !r.ReadU32BE(h.nMapType) || !r.ReadU32BE(h.nMapLength))
        return false;
    bool bDepth = h.nDepth == 1 || h.nDepth == 8 || h.nDepth == 24 || h.nDepth == 32;
    bool bType = h.nType == kTypeOld || h.nType == kTypeStandard || h.nType == kTypeByteEncoded ||
                 h.nType == kTypeRgb;
    bool bMap = h.nMapType == kMapNone || h.nMapType == kMapEqualRgb || h.nMapType == kMapRaw;
    return bDepth && bType && bMap && IsSaneImageSize(h.nWidth, h.nHeight);
}

// An RGB colour map stores all reds, then all greens, then all blues.
bool ReadColourMap(ByteReader& r, const RasHeader& h, std::vector<RGBQUAD>& map)
{
    // The map's bytes are taken whatever its type, so that the reader stands at the pixel data
    // afterwards. A raw map is passed over and leaves the map empty, which makes PixelOf fall back
    // to grey.
    const BYTE* p = r.Take(h.nMapLength);
    if (!p)
        return false;
    if (h.nMapType != kMapEqualRgb)
        return true;
    size_t n = h.nMapLength / 3;
    if (n > 256)
        return false;
    // With 6 bytes, n is 2 and entry 0 is made of p[0] as red, p[2] as green and p[4] as blue;
    // RGBQUAD lists blue first.
    for (size_t i = 0; i < n; ++i)
        map.push_back(RGBQUAD{p[2 * n + i], p[n + i], p[i], 255});
    return true;
}

size_t RowStride(const RasHeader& h)
{
    // Rows are padded to 16 bits: 3 pixels of 24 bits are 72 bits, (72 + 15) / 16 = 5 words, so 10
    // bytes.
    return (static_cast<size_t>(h.nWidth) * h.nDepth + 15) / 16 * 2;
}

// Byte encoding: 0x80 n v repeats v n + 1 times, 0x80 0 stands for 0x80 itself.
bool ExpandRuns(ByteReader& r, size_t nWanted, std::vector<BYTE>& bits)
{
    bits.reserve(nWanted);
    while (bits.size() < nWanted) {
        BYTE b, n, v;
        if (!r.ReadU8(b))
            return false;
        if (b != 0x80) {
            bits.push_back(b);
            continue;
        }
        if (!r.ReadU8(n))
            return false;
        // An escaped 0x80 has no value byte after it, so this case must be settled before v is
        // read.
        if (n == 0) {
            bits.push_back(0x80);
            continue;
        }
        if (!r.ReadU8(v))
            return false;
        // The sum n + 1 is computed as int, so a count byte of 255 gives 256 copies. The minimum
        // cuts a last run that would go past the picture, keeping the buffer at exactly nWanted
        // bytes.
        bits.insert(bits.end(), std::min<size_t>(n + 1, nWanted - bits.size()), v);
    }
    return true;
}

bool ReadBits(ByteReader& r, const RasHeader& h, std::vector<BYTE>& bits)
{
    // The amount of data follows from the dimensions. Runs are expanded over the whole picture at
    // once, row padding included, so a run may cross rows.
    size_t nWanted = RowStride(h) * h.nHeight;
    if (h.nType != kTypeByteEncoded) {
        const BYTE* p = r.Take(nWanted);
        if (!p)
            return false;
        bits.assign(p, p + nWanted);
        return true;
    }
    // A run of three bytes stands for at most 256.
    if (r.Remaining() * 86 < nWanted)
        return false;
    return ExpandRuns(r, nWanted, bits);
}

RGBQUAD Grey(BYTE v)
{
    return RGBQUAD{v, v, v, 255};
}

RGBQUAD PixelOf(const BYTE* row, DWORD x, const RasHeader& h, const std::vector<RGBQUAD>& map)
{
    switch (h.nDepth) {
    case 1: {
        bool bSet = (row[x / 8] & (0x80 >> (x % 8))) != 0;
        // Both bit values need an entry; with a shorter map the bitmap is drawn in black and
        // white.
        if (map.size() >= 2)
            return map[bSet ? 1 : 0];
        return Grey(bSet ? 0 : 255); // a set bit is black
    }
    // Indexes past the end of the map are shown as grey levels, which also serves greyscale files
    // that have no map.
    case 8: return row[x] < map.size() ? map[row[x]] : Grey(row[x]);
    case 24: {
        const BYTE* p = row + x * 3;
        // The RGB type stores red first, the other types blue first.
        return h.nType == kTypeRgb ? RGBQUAD{p[2], p[1], p[0], 255} : RGBQUAD{p[0], p[1], p[2], 255};
    }
    default: { // 32: a pad byte, then the colour
        const BYTE* p = row + x * 4 + 1;
        return h.nType == kTypeRgb ? RGBQUAD{p[2], p[1], p[0], 255} : RGBQUAD{p[0], p[1], p[2], 255};
    }
    }
}

bool DecodeBody(ByteReader& r, const RasHeader& h, ImagePixels& out)
{
    std::vector<RGBQUAD> map;
    std::vector<BYTE> bits;
    // The map precedes the pixels in the file, so this order is fixed. Pixels are allocated last,
    // once the data has proved long enough.
    if (!ReadColourMap(r, h, map) || !ReadBits(r, h, bits) || !AllocatePixels(out, h.nWidth, h.nHeight))
        return false;
    size_t nStride = RowStride(h);
    for (DWORD y = 0; y < h.nHeight; ++y) {
        for (DWORD x = 0; x < h.nWidth; ++x)
            PixelAt(out, x, y) = PixelOf(&bits[y * nStride], x, h, map);
    }
    out.arrPalette = map;
    return true;
}

} // namespace

bool DecodeSunRaster(const BYTE* pData, size_t nSize, ImagePixels& out)
{
    out = ImagePixels();
    ByteReader r(pData, nSize);
    RasHeader h;
    bool ok = false;
    try {
        // The map and the expanded bits live in vectors, which throw when memory runs out; that
        // ends as an ordinary refusal.
        ok = ReadHeader(r, h) && DecodeBody(r, h, out);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok)
        out = ImagePixels();
    return ok;
}
