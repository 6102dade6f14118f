#include "tests/platform/imagekit/DamagedPictures.h"

#include "tests/platform/imagekit/ForgedPictures.h"

#include <png.h>

#include <algorithm>

namespace {

constexpr unsigned kTiffSide = 8;

// A little-endian TIFF: its header, one directory of an 8 x 8 grey strip of one byte a pixel, the
// offset of the next directory, then the strip's bytes (which may be named as lying elsewhere).
Bytes GreyTiff(unsigned nStripOffset, unsigned nNextDirectory)
{
    struct Entry
    {
        unsigned nTag, nType, nValue;  // type 3 a 16-bit value, 4 a 32-bit one
    };
    const unsigned nEntries = 8;
    const unsigned nPixelsAt = 8 + 2 + nEntries * 12 + 4;
    const Entry entries[nEntries] = {
        {256, 3, kTiffSide},                                   // width
        {257, 3, kTiffSide},                                   // height
        {258, 3, 8},                                           // bits per sample
        {259, 3, 1},                                           // no compression
        {262, 3, 1},                                           // black is zero
        {273, 4, nStripOffset ? nStripOffset : nPixelsAt},     // the strip
        {278, 3, kTiffSide},                                   // rows per strip
        {279, 4, kTiffSide * kTiffSide},                       // the strip's bytes
    };
    Bytes b(nPixelsAt + kTiffSide * kTiffSide, 0);
    b[0] = b[1] = 'I';
    Set16(b, 2, 42);
    Set32(b, 4, 8);
    Set16(b, 8, nEntries);
    for (unsigned i = 0; i < nEntries; ++i) {
        const size_t at = 10 + 12 * i;
        Set16(b, at, entries[i].nTag);
        Set16(b, at + 2, entries[i].nType);
        Set32(b, at + 4, 1);
        Set32(b, at + 8, entries[i].nValue);
    }
    Set32(b, 10 + 12 * nEntries, nNextDirectory);
    for (unsigned i = 0; i < kTiffSide * kTiffSide; ++i)
        b[nPixelsAt + i] = static_cast<BYTE>(i * 4);
    return b;
}

} // namespace

Bytes TiffWithSecondPagePastTheEnd()
{
    return GreyTiff(0, kFarPastTheEnd);
}

Bytes TiffWithStripPastTheEnd()
{
    return GreyTiff(kFarPastTheEnd, 0);
}

Bytes BmpWithPixelsPastTheEnd()
{
    Bytes b = MakeBmp24();
    Set32(b, 10, kFarPastTheEnd);
    return b;
}

Bytes PngWithLastChunkPastTheEnd()
{
    // The end chunk, 12 bytes before the end, becomes a text chunk declaring the length.
    Bytes b = MakePng(PNG_COLOR_TYPE_RGB, 8, false);
    const size_t at = b.size() - 12;
    Set32BE(b, at, 908931378);
    const char kText[] = "tEXt";
    std::copy(kText, kText + 4, b.begin() + static_cast<ptrdiff_t>(at + 4));
    return b;
}

const std::vector<DamagedPicture>& DamagedPictures()
{
    static const std::vector<DamagedPicture> pictures = {
        {"a TIFF whose second page lies past its end", TiffWithSecondPagePastTheEnd(), true},
        {"a TIFF whose strip lies past its end", TiffWithStripPastTheEnd(), false},
        {"a BMP whose pixels lie past its end", BmpWithPixelsPastTheEnd(), false},
        {"a PNG whose last chunk runs past its end", PngWithLastChunkPastTheEnd(), false},
    };
    return pictures;
}
