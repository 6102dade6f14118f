// GIF through giflib: the first frame on its logical screen, and one-frame encoding with an 8-bit
// palette and a transparency index.

#include "platform/imagekit/GifFirstFrame.h"
#include "platform/imagekit/ImageCodecs.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>

namespace {

// The read position giflib carries in UserData. The bytes are borrowed, and nPos never passes
// nSize, so nSize - nPos cannot wrap.
struct GifSource
{
    const BYTE* pData;
    size_t nSize;
    size_t nPos;
};

// Near the end of the data it hands over what is left; giflib takes a count below the one it asked
// for as a failed read, which is how a cut file ends decoding.
int ReadFromMemory(GifFileType* gif, GifByteType* pBuffer, int nWanted)
{
    GifSource* src = static_cast<GifSource*>(gif->UserData);
    size_t n = nWanted < 0 ? 0 : static_cast<size_t>(nWanted);
    if (n > src->nSize - src->nPos)
        n = src->nSize - src->nPos;
    memcpy(pBuffer, src->pData + src->nPos, n);
    src->nPos += n;
    return static_cast<int>(n);
}

// Reads the extensions and records up to the first image descriptor; picks up the transparency
// index of the graphic control block that precedes it.
bool SeekFirstImage(GifFileType* gif, int& nTransIndex)
{
    nTransIndex = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return false;
        // Reading the descriptor also loads the frame's own colour table and readies the
        // decompressor, so DGifGetLine can follow directly.
        if (type == IMAGE_DESC_RECORD_TYPE)
            return DGifGetImageDesc(gif) != GIF_ERROR;
        if (type != EXTENSION_RECORD_TYPE)
            return false;
        int nCode;
        GifByteType* pExt;
        if (DGifGetExtension(gif, &nCode, &pExt) == GIF_ERROR)
            return false;
        // pExt[0] is the length of the sub-block and its payload starts at pExt + 1. With several
        // control blocks before the frame, the last one that parses decides the index.
        if (nCode == GRAPHICS_EXT_FUNC_CODE && pExt && pExt[0] >= 4) {
            GraphicsControlBlock gcb;
            if (DGifExtensionToGCB(pExt[0], pExt + 1, &gcb) == GIF_OK)
                nTransIndex = gcb.TransparentColor;
        }
        // The remaining sub-blocks must be read up to the terminator, where giflib sets pExt to
        // null; otherwise the next record would be looked for inside extension data.
        while (pExt) {
            if (DGifGetExtensionNext(gif, &pExt) == GIF_ERROR)
                return false;
        }
    }
}

// An index outside the table, or a missing table, gives black instead of reading past the colours.
// Alpha is 0 for the transparency index and 255 for any other.
RGBQUAD PaletteColour(const ColorMapObject* map, int nIndex, int nTransIndex)
{
    if (!map || nIndex < 0 || nIndex >= map->ColorCount)
        return RGBQUAD{0, 0, 0, static_cast<BYTE>(nIndex == nTransIndex ? 0 : 255)};
    const GifColorType& c = map->Colors[nIndex];
    return RGBQUAD{c.Blue, c.Green, c.Red, static_cast<BYTE>(nIndex == nTransIndex ? 0 : 255)};
}

// The rows of the frame in the order the file stores them.
std::vector<int> FrameRowOrder(int nHeight, bool bInterlaced)
{
    std::vector<int> rows;
    rows.reserve(nHeight);
    if (!bInterlaced) {
        for (int y = 0; y < nHeight; ++y)
            rows.push_back(y);
        return rows;
    }
    // Interlaced frames are stored in four passes. For 10 rows the order is 0, 8, then 4, then 2,
    // 6, then 1, 3, 5, 7, 9.
    static const int kStart[] = {0, 4, 2, 1};
    static const int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < nHeight; y += kStep[pass])
            rows.push_back(y);
    }
    return rows;
}

// The frame read by giflib is the one GifFirstFrame read from the same bytes; it stands on the
// picture where that placement puts it.
bool DecodeFirstFrame(GifFileType* gif, const GifPlacement& at, ImagePixels& out)
{
    int nTrans;
    if (!SeekFirstImage(gif, nTrans))
        return false;
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    // 0LL widens the sums so that they cannot wrap in 32 bits. This check is what keeps the pixel
    // writes below inside the picture, as they use the size giflib read.
    if (0LL + at.nLeft + desc.Width > at.nWidth || 0LL + at.nTop + desc.Height > at.nHeight ||
        !AllocatePixels(out, at.nWidth, at.nHeight))
        return false;

    // Where the frame leaves the screen uncovered, the screen shows its background: transparent
    // when the frame has a transparency index, else the background entry of the global table.
    RGBQUAD background = nTrans != NO_TRANSPARENT_COLOR
                             ? PaletteColour(map, nTrans, nTrans)
                             : PaletteColour(gif->SColorMap, gif->SBackGroundColor, NO_TRANSPARENT_COLOR);
    std::fill(out.arrPixels.begin(), out.arrPixels.end(), background);
    std::vector<GifPixelType> line(desc.Width);
    // giflib returns lines in stored order, so y is the row each line belongs to, not a running
    // count.
    for (int y : FrameRowOrder(desc.Height, desc.Interlace)) {
        if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR)
            return false;
        for (int x = 0; x < desc.Width; ++x)
            PixelAt(out, static_cast<int>(at.nLeft) + x, static_cast<int>(at.nTop) + y) =
                PaletteColour(map, line[x], nTrans);
    }
    // The table is kept with its valid entries opaque (-1 matches none of them); which one is
    // transparent travels separately in nTransIndex, where PlanWithSourcePalette looks for it.
    if (map) {
        for (int i = 0; i < map->ColorCount; ++i)
            out.arrPalette.push_back(PaletteColour(map, i, -1));
    }
    // A transparency index beyond the table is dropped here because it names no palette entry,
    // though pixels using it have already been given alpha 0.
    out.nTransIndex = map && nTrans >= 0 && nTrans < map->ColorCount ? nTrans : -1;
    UpdateAlphaFlag(out);
    return true;
}

// ---- encoding ----

DWORD ColourKey(const RGBQUAD& c)
{
    // Alpha is left out, so pixels differing only in opacity share a key: red 255, green 128, blue
    // 0 gives 0xFF8000.
    return static_cast<DWORD>(c.rgbRed) << 16 | c.rgbGreen << 8 | c.rgbBlue;
}

bool IsTransparentPixel(const RGBQUAD& px)
{
    // GIF pixels are either shown or not, so alpha is cut at the middle: 127 becomes transparent,
    // 128 opaque.
    return px.rgbReserved < 128;
}

// What WriteGif needs. A planner that gives up may leave it half filled; the next one sets every
// field again.
struct GifPlan
{
    std::vector<GifColorType> arrColours; // the colour table, at most 256 entries
    std::vector<GifPixelType> arrIndices; // one per pixel
    int nTransIndex = NO_TRANSPARENT_COLOR;
};

bool HasTransparentPixel(const ImagePixels& img)
{
    for (const RGBQUAD& px : img.arrPixels) {
        if (IsTransparentPixel(px))
            return true;
    }
    return false;
}

GifColorType ToGifColour(const RGBQUAD& c)
{
    return GifColorType{c.rgbRed, c.rgbGreen, c.rgbBlue};
}

// Maps every opaque pixel through `lookup`; false when a colour is missing.
bool MapPixels(const ImagePixels& img, const std::unordered_map<DWORD, int>& lookup, GifPlan& plan)
{
    // plan.nTransIndex must be set before this call, since transparent pixels take it without a
    // lookup.
    plan.arrIndices.resize(img.arrPixels.size());
    for (size_t i = 0; i < img.arrPixels.size(); ++i) {
        const RGBQUAD& px = img.arrPixels[i];
        if (IsTransparentPixel(px)) {
            plan.arrIndices[i] = static_cast<GifPixelType>(plan.nTransIndex);
            continue;
        }
        auto it = lookup.find(ColourKey(px));
        if (it == lookup.end())
            return false;
        plan.arrIndices[i] = static_cast<GifPixelType>(it->second);
    }
    return true;
}

// The source's own palette keeps its order and its transparency index, so a decoded GIF encodes
// back to the same colour table.
bool PlanWithSourcePalette(const ImagePixels& img, bool bTransparent, GifPlan& plan)
{
    if (img.arrPalette.empty() || img.arrPalette.size() > 256)
        return false;
    if (bTransparent && img.nTransIndex < 0)
        return false;
    plan.arrColours.clear();
    std::unordered_map<DWORD, int> lookup;
    for (size_t i = 0; i < img.arrPalette.size(); ++i) {
        plan.arrColours.push_back(ToGifColour(img.arrPalette[i]));
        // The transparent entry is not offered to opaque pixels, which would otherwise vanish when
        // they share its colour. Of duplicate colours, emplace keeps the first index.
        if (static_cast<int>(i) != img.nTransIndex)
            lookup.emplace(ColourKey(img.arrPalette[i]), static_cast<int>(i));
    }
    // Without transparent pixels no index is announced, but the entry stays in the table so that
    // the other indices do not shift.
    plan.nTransIndex = bTransparent ? img.nTransIndex : NO_TRANSPARENT_COLOR;
    return MapPixels(img, lookup, plan);
}

// The picture's own colours, when they fit beside the transparency entry.
bool PlanWithExactColours(const ImagePixels& img, bool bTransparent, GifPlan& plan)
{
    // One of the 256 indices is held back for transparency when it is needed.
    size_t nLimit = bTransparent ? 255 : 256;
    plan.arrColours.clear();
    std::unordered_map<DWORD, int> lookup;
    for (const RGBQUAD& px : img.arrPixels) {
        if (IsTransparentPixel(px) || lookup.count(ColourKey(px)))
            continue;
        // Reached only for a colour not yet seen, so exactly nLimit colours still pass and the
        // next new one ends the attempt.
        if (lookup.size() == nLimit)
            return false;
        lookup.emplace(ColourKey(px), static_cast<int>(plan.arrColours.size()));
        plan.arrColours.push_back(ToGifColour(px));
    }
    plan.nTransIndex = NO_TRANSPARENT_COLOR;
    if (bTransparent) {
        // The transparent entry follows the colours: with 10 of them, indices 0 to 9 are colours
        // and 10 is transparent. The limit above keeps it at 255 or less.
        plan.nTransIndex = static_cast<int>(plan.arrColours.size());
        plan.arrColours.push_back(GifColorType{0, 0, 0});
    }
    return MapPixels(img, lookup, plan);
}

// The one plan that may change colours: giflib reduces the picture to a table and writes an index
// for each pixel. Transparent pixels take part in the reduction with whatever colour they hold.
bool PlanWithQuantisedColours(const ImagePixels& img, bool bTransparent, GifPlan& plan)
{
    size_t nPixels = img.arrPixels.size();
    std::vector<GifByteType> red(nPixels), green(nPixels), blue(nPixels);
    for (size_t i = 0; i < nPixels; ++i) {
        red[i] = img.arrPixels[i].rgbRed;
        green[i] = img.arrPixels[i].rgbGreen;
        blue[i] = img.arrPixels[i].rgbBlue;
    }
    // Asking for 255 colours leaves index 255 unused by the quantiser. The table still has 256
    // entries, so that index has a place in it.
    int nColours = bTransparent ? 255 : 256;
    plan.arrColours.assign(256, GifColorType{0, 0, 0});
    plan.arrIndices.resize(nPixels);
    if (GifQuantizeBuffer(img.nWidth, img.nHeight, &nColours, red.data(), green.data(), blue.data(),
                          plan.arrIndices.data(), plan.arrColours.data()) == GIF_ERROR)
        return false;
    plan.nTransIndex = NO_TRANSPARENT_COLOR;
    if (bTransparent) {
        plan.nTransIndex = 255;
        // Has to follow the quantiser, which gave these pixels ordinary colour indices.
        for (size_t i = 0; i < nPixels; ++i) {
            if (IsTransparentPixel(img.arrPixels[i]))
                plan.arrIndices[i] = 255;
        }
    }
    return true;
}

// The first plan that succeeds wins. The first two reproduce opaque colours exactly, so the lossy
// one runs only after both have failed.
bool PlanGif(const ImagePixels& img, GifPlan& plan)
{
    bool bTransparent = HasTransparentPixel(img);
    return PlanWithSourcePalette(img, bTransparent, plan) ||
           PlanWithExactColours(img, bTransparent, plan) ||
           PlanWithQuantisedColours(img, bTransparent, plan);
}

// The exception is caught here because it must not travel through giflib's C code; returning 0
// instead of nCount reports a failed write.
int WriteToVector(GifFileType* gif, const GifByteType* pData, int nCount)
{
    auto* out = static_cast<std::vector<BYTE>*>(gif->UserData);
    try {
        out->insert(out->end(), pData, pData + nCount);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return nCount;
}

// A colour table's size must be a power of two.
ColorMapObject* MakeColourMap(std::vector<GifColorType> colours)
{
    // Five colours give a table of 8, the last three black; a single colour still gets 2 entries.
    // The parameter is a copy, so the plan's own table keeps its size.
    size_t nSize = 2;
    while (nSize < colours.size())
        nSize *= 2;
    colours.resize(nSize, GifColorType{0, 0, 0});
    return GifMakeMapObject(static_cast<int>(nSize), colours.data());
}

// The blocks go out in the order the format demands: screen and global table, then the graphic
// control block, which applies to the image after it, then the descriptor and rows. After a
// failure the remaining steps are skipped, but the map is still freed.
bool WriteGif(GifFileType* gif, const ImagePixels& img, GifPlan& plan)
{
    ColorMapObject* map = MakeColourMap(plan.arrColours);
    if (!map)
        return false;
    bool ok = EGifPutScreenDesc(gif, img.nWidth, img.nHeight, 8, 0, map) != GIF_ERROR;
    if (ok && plan.nTransIndex != NO_TRANSPARENT_COLOR) {
        GraphicsControlBlock gcb = {DISPOSAL_UNSPECIFIED, false, 0, plan.nTransIndex};
        GifByteType ext[4];
        size_t nLen = EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(nLen), ext) != GIF_ERROR;
    }
    // A null map means no local table, so the frame uses the global one written with the screen.
    ok = ok && EGifPutImageDesc(gif, 0, 0, img.nWidth, img.nHeight, false, nullptr) != GIF_ERROR;
    for (int y = 0; ok && y < img.nHeight; ++y) {
        // The offset is computed in size_t because the product of two sides up to 65535 can exceed
        // an int.
        GifPixelType* row = &plan.arrIndices[static_cast<size_t>(y) * img.nWidth];
        ok = EGifPutLine(gif, row, img.nWidth) != GIF_ERROR;
    }
    GifFreeMapObject(map);
    return ok;
}

} // namespace

bool DecodeGif(const BYTE* pData, size_t nSize, ImagePixels& out)
{
    out = ImagePixels();
    long long nWidth = 0, nHeight = 0;
    GifFirstFrame first;
    // Size and first frame are checked from the raw bytes before giflib is opened, so a refused
    // picture costs no decoding.
    if (!ReadGifSize(pData, nSize, first, nWidth, nHeight))
        return false;
    // giflib holds a pointer to this local until DGifCloseFile, so it must stay in scope that
    // long.
    GifSource src = {pData, nSize, 0};
    int nError = 0;
    GifFileType* gif = DGifOpen(&src, ReadFromMemory, &nError);
    if (!gif)
        return false;
    bool ok = false;
    // Running out of memory is turned into a plain failure, so that the close below still runs and
    // giflib's memory is released.
    try {
        ok = DecodeFirstFrame(gif, first.Placement(), out);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    DGifCloseFile(gif, &nError);
    // Decoding can fail midway through the rows; the partly filled picture is dropped so that the
    // caller sees an empty one.
    if (!ok)
        out = ImagePixels();
    return ok;
}

bool EncodeGif(const ImagePixels& img, std::vector<BYTE>& out)
{
    out.clear();
    // GIF stores each side in 16 bits, so 65535 is the largest that can be written.
    if (img.arrPixels.empty() || img.nWidth > 0xFFFF || img.nHeight > 0xFFFF)
        return false;
    GifPlan plan;
    try {
        if (!PlanGif(img, plan))
            return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    int nError = 0;
    GifFileType* gif = EGifOpen(&out, WriteToVector, &nError);
    if (!gif)
        return false;
    // Selects GIF89a, the version that knows graphic control blocks. It must precede
    // EGifPutScreenDesc, which writes the signature.
    EGifSetGifVersion(gif, true);
    bool ok = WriteGif(gif, img, plan);
    // The close stands left of && so that it runs even after a failed write. It also writes the
    // trailer, so its own failure makes the file incomplete.
    ok = EGifCloseFile(gif, &nError) != GIF_ERROR && ok;
    if (!ok)
        out.clear();
    return ok;
}
