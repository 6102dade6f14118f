// ZSoft PCX files (1-bit, 4-plane 16-colour, 8-bit with a 256-colour table, 24-bit as three
// planes), run-length encoded, a small reader of our own.

#include "platform/imagekit/ByteReader.h"
#include "platform/imagekit/ImageCodecs.h"

#include <algorithm>
#include <new>

namespace {

constexpr size_t kHeaderSize = 128;
constexpr BYTE kPaletteMarker = 0x0C;
// The marker byte and 256 RGB triples, 769 bytes counted back from the end of the file.
constexpr size_t kTrailingPalette = 1 + 256 * 3;

struct PcxHeader
{
    BYTE nBits = 0;
    BYTE nPlanes = 0;
    WORD nBytesPerLine = 0;
    int nWidth = 0;
    int nHeight = 0;
    const BYTE* pHeaderPalette = nullptr;  // 16 colours
};

// Each read moves the reader on, so the fields must be taken in file order, including those that
// are only passed over.
bool ReadHeader(const BYTE* pData, size_t nSize, PcxHeader& h)
{
    ByteReader r(pData, nSize);
    BYTE manufacturer, version, encoding;
    WORD xMin, yMin, xMax, yMax;
    if (!r.ReadU8(manufacturer) || manufacturer != 0x0A || !r.ReadU8(version) || version > 5 ||
        !r.ReadU8(encoding) || encoding != 1 || !r.ReadU8(h.nBits) || !r.ReadU16LE(xMin) ||
        !r.ReadU16LE(yMin) || !r.ReadU16LE(xMax) || !r.ReadU16LE(yMax) || !r.Skip(4))
        return false;
    h.pHeaderPalette = r.Take(48);
    BYTE reserved;
    if (!h.pHeaderPalette || !r.ReadU8(reserved) || !r.ReadU8(h.nPlanes) ||
        !r.ReadU16LE(h.nBytesPerLine) || nSize < kHeaderSize || xMax < xMin || yMax < yMin)
        return false;
    // The corners are inclusive: xMin 0 and xMax 639 make 640 columns.
    h.nWidth = xMax - xMin + 1;
    h.nHeight = yMax - yMin + 1;
    const bool bKnown = (h.nBits == 1 && (h.nPlanes == 1 || h.nPlanes == 4)) ||
                        (h.nBits == 8 && (h.nPlanes == 1 || h.nPlanes == 3));
    // One plane's line must hold the whole width, or PixelOf would read past it. Ten 1-bit pixels
    // need two bytes; one byte gives 8 < 10 and is refused.
    return bKnown && IsSaneImageSize(h.nWidth, h.nHeight) &&
           static_cast<long long>(h.nBytesPerLine) * 8 >= static_cast<long long>(h.nWidth) * h.nBits;
}

// Every scan line's planes one after the other, runs expanded; a run may cross lines.
bool ReadScanLines(ByteReader& r, size_t nTotal, std::vector<BYTE>& lines)
{
    // A run of two bytes stands for at most 63 bytes.
    if ((r.Remaining() / 2 + 1) * 63 < nTotal)
        return false;
    // Reserved only after the check above, so a tiny file cannot claim a huge buffer: 100
    // remaining bytes allow at most 51 * 63 = 3213.
    lines.reserve(nTotal);
    while (lines.size() < nTotal) {
        BYTE b;
        if (!r.ReadU8(b))
            return false;
        size_t nCount = 1;
        // Two set top bits mark a run whose length is in the low six: C5 07 stands for five bytes
        // of 07. A count of 0 adds nothing. Any other byte stands for itself.
        if ((b & 0xC0) == 0xC0) {
            nCount = b & 0x3F;
            if (!r.ReadU8(b))
                return false;
        }
        // A run reaching past the last line is trimmed, so the buffer ends at exactly nTotal
        // bytes.
        lines.insert(lines.end(), std::min(nCount, nTotal - lines.size()), b);
    }
    return true;
}

bool ReadPalette(const BYTE* pData, size_t nSize, const PcxHeader& h, std::vector<RGBQUAD>& map)
{
    // The header's 16 colours serve the four-plane kind; the branches below deal with the others.
    const BYTE* pColours = h.pHeaderPalette;
    size_t nColours = 16;
    if (h.nBits == 8 && h.nPlanes == 1) {
        // The size test comes first: it keeps the index in range and the table clear of the
        // header.
        if (nSize < kHeaderSize + kTrailingPalette || pData[nSize - kTrailingPalette] != kPaletteMarker)
            return false;
        pColours = pData + nSize - kTrailingPalette + 1;
        nColours = 256;
    } else if (h.nBits == 1 && h.nPlanes == 1) {
        // Monochrome: black and white whatever the header holds.
        map = {RGBQUAD{0, 0, 0, 255}, RGBQUAD{255, 255, 255, 255}};
        return true;
    } else if (h.nPlanes == 3) {
        // Three planes hold the colours themselves, so the map stays empty and PixelOf does not
        // consult it.
        return true;
    }
    for (size_t i = 0; i < nColours; ++i)
        map.push_back(RGBQUAD{pColours[3 * i + 2], pColours[3 * i + 1], pColours[3 * i], 255});
    return true;
}

RGBQUAD PixelOf(const PcxHeader& h, const BYTE* pLine, int x, const std::vector<RGBQUAD>& map)
{
    const size_t bpl = h.nBytesPerLine;
    if (h.nPlanes == 3)
        return RGBQUAD{pLine[2 * bpl + x], pLine[bpl + x], pLine[x], 255};
    int nIndex = 0;
    if (h.nBits == 8) {
        nIndex = pLine[x];
    } else {
        // Each plane gives one bit of the index, plane 0 the lowest, with the leftmost pixel in
        // the top bit. For x = 10 that is byte 1, shifted by 5; planes reading 1, 0, 1, 0 give
        // index 5. The map has an entry for every index the accepted formats can form.
        for (int plane = 0; plane < h.nPlanes; ++plane)
            nIndex |= ((pLine[plane * bpl + x / 8] >> (7 - x % 8)) & 1) << plane;
    }
    return map[static_cast<size_t>(nIndex)];
}

bool DecodeBody(const BYTE* pData, size_t nSize, const PcxHeader& h, ImagePixels& out)
{
    std::vector<RGBQUAD> map;
    std::vector<BYTE> lines;
    const size_t nLine = static_cast<size_t>(h.nBytesPerLine) * h.nPlanes;
    ByteReader r(pData, nSize);
    // The picture is allocated last, once the palette and all scan lines are known to be there.
    if (!ReadPalette(pData, nSize, h, map) || !r.Skip(kHeaderSize) ||
        !ReadScanLines(r, nLine * h.nHeight, lines) || !AllocatePixels(out, h.nWidth, h.nHeight))
        return false;
    for (int y = 0; y < h.nHeight; ++y)
        for (int x = 0; x < h.nWidth; ++x)
            PixelAt(out, x, y) = PixelOf(h, &lines[y * nLine], x, map);
    out.arrPalette = map;
    return true;
}

} // namespace

bool DecodePcx(const BYTE* pData, size_t nSize, ImagePixels& out)
{
    out = ImagePixels();
    PcxHeader h;
    bool ok = false;
    // The line buffer and the palette are vectors that may throw; running out of memory is
    // reported like a bad file.
    try {
        ok = ReadHeader(pData, nSize, h) && DecodeBody(pData, nSize, h, out);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok)
        out = ImagePixels();
    return ok;
}
