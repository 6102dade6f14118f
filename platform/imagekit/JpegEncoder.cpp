// Writing JPEG through libjpeg(-turbo) (JpegErrorTrap.h tells how its errors come back).

#include "platform/imagekit/ImageCodecs.h"
#include "platform/imagekit/JpegErrorTrap.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// JPEG has no alpha, so each pixel is laid on white: at alpha 0 a channel becomes 255, at 255 it
// keeps its value, and a 0 at alpha 128 becomes 255 * 127 / 255 = 127. The row must hold three
// samples per pixel.
void CompositeRowOverWhite(const ImagePixels& img, int y, std::vector<JSAMPLE>& row)
{
    for (int x = 0; x < img.nWidth; ++x) {
        const RGBQUAD& px = PixelAt(img, x, y);
        int a = px.rgbReserved;
        row[x * 3 + 0] = static_cast<JSAMPLE>((px.rgbRed * a + 255 * (255 - a)) / 255);
        row[x * 3 + 1] = static_cast<JSAMPLE>((px.rgbGreen * a + 255 * (255 - a)) / 255);
        row[x * 3 + 2] = static_cast<JSAMPLE>((px.rgbBlue * a + 255 * (255 - a)) / 255);
    }
}

bool RunEncode(jpeg_compress_struct& cinfo, JpegErrorTrap& trap, const ImagePixels& img, int nQuality,
               std::vector<JSAMPLE>& row, unsigned char** ppBuffer, unsigned long* pSize)
{
    // A library error returns here a second time with a nonzero value. The row and the output
    // buffer belong to the caller, which can still clean up after the jump.
    if (setjmp(trap.jump))
        return false;
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, ppBuffer, pSize);
    cinfo.image_width = img.nWidth;
    cinfo.image_height = img.nHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; the quality then
    // replaces the default tables.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, nQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    for (int y = 0; y < img.nHeight; ++y) {
        CompositeRowOverWhite(img, y, row);
        JSAMPROW pRow = row.data();
        jpeg_write_scanlines(&cinfo, &pRow, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

} // namespace

bool EncodeJpeg(const ImagePixels& img, int nQuality, std::vector<BYTE>& out)
{
    out.clear();
    if (img.arrPixels.empty() || img.nWidth > JPEG_MAX_DIMENSION || img.nHeight > JPEG_MAX_DIMENSION)
        return false;
    std::vector<JSAMPLE> row(static_cast<size_t>(img.nWidth) * 3);
    jpeg_compress_struct cinfo;
    // Should creation fail early, the destroy call finds a null memory manager and does nothing.
    memset(&cinfo, 0, sizeof cinfo);
    JpegErrorTrap trap;
    InstallErrorTrap(trap);
    cinfo.err = &trap.mgr;
    // A null start makes jpeg_mem_dest allocate the buffer with malloc, hence free at the end
    // instead of delete.
    unsigned char* pBuffer = nullptr;
    unsigned long nSize = 0;
    bool ok = RunEncode(cinfo, trap, img, nQuality, row, &pBuffer, &nSize);
    jpeg_destroy_compress(&cinfo);
    // Copying may run out of memory; catching that here lets the buffer still be freed.
    try {
        if (ok)
            out.assign(pBuffer, pBuffer + nSize);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    free(pBuffer);
    return ok;
}
