// PNG through libpng, every colour type expanded to 8-bit BGRA.

#include "platform/imagekit/ImageCodecs.h"

#include <png.h>

#include <cstring>
#include <new>

namespace {

struct PngSource
{
    const BYTE* pData;
    size_t nSize;
    size_t nPos;
};

void ReadFromMemory(png_structp png, png_bytep pOut, png_size_t nWanted)
{
    PngSource* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (nWanted > src->nSize - src->nPos)
        png_error(png, "truncated");
    memcpy(pOut, src->pData + src->nPos, nWanted);
    src->nPos += nWanted;
}

[[noreturn]] void JumpOnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp)
{
}

// Only the pixels are read: every chunk beside them (texts, profiles, private chunks) is skipped
// over its bytes. Kept, each compressed text would be inflated and held until the end: a file of a
// megabyte made libpng inflate and hold a gigabyte of them, 12 s natively. libpng's own bounds on
// the chunks it keeps, how many and how large each, stay set as well.
void SkipChunksBesideThePixels(png_structp png)
{
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_cache_max(png, 128);
    png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
}

// Deflate expands at most 1032 times; the unfiltered rows must fit that bound.
bool DataCanHold(size_t nSize, png_structp png, png_infop info)
{
    unsigned long long nRowBytes =
        (static_cast<unsigned long long>(png_get_image_width(png, info)) * png_get_channels(png, info) *
             png_get_bit_depth(png, info) + 7) / 8 + 1;
    unsigned long long nRaw = nRowBytes * png_get_image_height(png, info);
    return static_cast<unsigned long long>(nSize) * 1100 >= nRaw;
}

void RequestBgra(png_structp png)
{
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
}

bool RunDecode(png_structp png, png_infop info, PngSource& src, std::vector<png_bytep>& rows,
               ImagePixels& out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &src, ReadFromMemory);
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    SkipChunksBesideThePixels(png);
    png_read_info(png, info);
    png_uint_32 nWidth = png_get_image_width(png, info);
    png_uint_32 nHeight = png_get_image_height(png, info);
    if (!IsSaneImageSize(nWidth, nHeight) || !DataCanHold(src.nSize, png, info))
        return false;
    RequestBgra(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(nWidth) * 4 ||
        !AllocatePixels(out, nWidth, nHeight))
        return false;
    rows.resize(nHeight);
    for (png_uint_32 y = 0; y < nHeight; ++y)
        rows[y] = reinterpret_cast<png_bytep>(&PixelAt(out, 0, y));
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    UpdateAlphaFlag(out);
    return true;
}

} // namespace

bool DecodePng(const BYTE* pData, size_t nSize, ImagePixels& out)
{
    out = ImagePixels();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    PngSource src = {pData, nSize, 0};
    std::vector<png_bytep> rows;
    bool ok = false;
    try {
        ok = info && RunDecode(png, info, src, rows, out);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!ok)
        out = ImagePixels();
    return ok;
}
