// Reading JPEG through libjpeg(-turbo) (JpegErrorTrap.h tells how its errors come back). The
// writer is a unit of its own (JpegEncoder.cpp): a program that only reads links no encoder.

#include "platform/imagekit/ImageCodecs.h"
#include "platform/imagekit/JpegErrorTrap.h"

#include <climits>
#include <csetjmp>
#include <cstring>

namespace {

// What libjpeg may hold for itself (whole-image coefficient buffers of progressive files).
constexpr long kMaxCodecMemory = 320L * 1024 * 1024;

// With Huffman coding every MCU costs at least one bit, and an MCU covers at most 32 x 32 pixels.
bool DataCanHold(size_t nSize, const jpeg_decompress_struct& cinfo)
{
    if (cinfo.arith_code)
        return true;
    unsigned long long nMcus = (cinfo.image_width + 31ULL) / 32 * ((cinfo.image_height + 31ULL) / 32);
    return static_cast<unsigned long long>(nSize) * 8 >= nMcus;
}

// Adobe writes CMYK inverted; others plain.
void CmykToBgra(ImagePixels& img, bool bInverted)
{
    for (RGBQUAD& px : img.arrPixels) {
        BYTE c = px.rgbBlue, m = px.rgbGreen, y = px.rgbRed, k = px.rgbReserved;
        if (!bInverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        px = RGBQUAD{static_cast<BYTE>(y * k / 255), static_cast<BYTE>(m * k / 255),
                     static_cast<BYTE>(c * k / 255), 255};
    }
}

// Reads the header into the created codec; false for a size beyond the limits or one the bytes
// cannot describe.
bool ReadHeader(jpeg_decompress_struct& cinfo, const BYTE* pData, size_t nSize)
{
    jpeg_mem_src(&cinfo, pData, static_cast<unsigned long>(nSize));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    return IsSaneImageSize(cinfo.image_width, cinfo.image_height) && DataCanHold(nSize, cinfo);
}

bool RunReadSize(jpeg_decompress_struct& cinfo, JpegErrorTrap& trap, const BYTE* pData, size_t nSize)
{
    if (setjmp(trap.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    return ReadHeader(cinfo, pData, nSize);
}

bool RunDecode(jpeg_decompress_struct& cinfo, JpegErrorTrap& trap, const BYTE* pData, size_t nSize,
               int nDenominator, ImagePixels& out)
{
    if (setjmp(trap.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kMaxCodecMemory;
    if (!ReadHeader(cinfo, pData, nSize))
        return false;
    bool bCmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = bCmyk ? JCS_CMYK : JCS_EXT_BGRA;
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned>(nDenominator);
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 4 || !AllocatePixels(out, cinfo.output_width, cinfo.output_height))
        return false;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(&PixelAt(out, 0, cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    if (bCmyk)
        CmykToBgra(out, cinfo.saw_Adobe_marker);
    return true;
}

} // namespace

bool ReadJpegSize(const BYTE* pData, size_t nSize, long long& nWidth, long long& nHeight)
{
    if (!pData || nSize == 0 || nSize > ULONG_MAX)
        return false;
    jpeg_decompress_struct cinfo;
    memset(&cinfo, 0, sizeof cinfo);
    JpegErrorTrap trap;
    InstallErrorTrap(trap);
    cinfo.err = &trap.mgr;
    const bool ok = RunReadSize(cinfo, trap, pData, nSize);
    if (ok) {
        nWidth = cinfo.image_width;
        nHeight = cinfo.image_height;
    }
    jpeg_destroy_decompress(&cinfo);
    return ok;
}

bool DecodeJpeg(const BYTE* pData, size_t nSize, ImagePixels& out)
{
    return DecodeJpegScaled(pData, nSize, 1, out);
}

bool DecodeJpegScaled(const BYTE* pData, size_t nSize, int nDenominator, ImagePixels& out)
{
    out = ImagePixels();
    if (nDenominator != 1 && nDenominator != 2 && nDenominator != 4 && nDenominator != 8)
        return false;
    if (nSize > ULONG_MAX) // the memory source counts in unsigned long
        return false;
    jpeg_decompress_struct cinfo;
    memset(&cinfo, 0, sizeof cinfo);
    JpegErrorTrap trap;
    InstallErrorTrap(trap);
    cinfo.err = &trap.mgr;
    bool ok = RunDecode(cinfo, trap, pData, nSize, nDenominator, out);
    jpeg_destroy_decompress(&cinfo);
    if (!ok)
        out = ImagePixels();
    return ok;
}
