// Reading JPEG through libjpeg(-turbo) (JpegErrorTrap.h tells how its errors come back). The
// writer is a unit of its own (JpegEncoder.cpp): a program that only reads links no encoder.

#include "platform/imagekit/ImageCodecs.h"
#include "platform/imagekit/JpegErrorTrap.h"

#include <jerror.h>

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

// Bytes stored XORed with a mask, handed to the decoder a piece at a time as it asks for them:
// the stored bytes are read only once, and never written. Segments passed over are not read at
// all. Past the end the decoder gets what jpeg_mem_src gives it: a warning and an end marker.
struct MaskedSource
{
    jpeg_source_mgr mgr;
    const BYTE* pData;
    size_t nSize;
    size_t nNext;  // the first stored byte not yet handed over
    BYTE mask;
    JOCTET piece[16 * 1024];
};

MaskedSource& SourceOf(j_decompress_ptr cinfo)
{
    return *reinterpret_cast<MaskedSource*>(cinfo->src);
}

void InitMaskedSource(j_decompress_ptr) {}

void TermMaskedSource(j_decompress_ptr) {}

boolean FillMaskedPiece(j_decompress_ptr cinfo)
{
    static const JOCTET endMarker[2] = {0xFF, JPEG_EOI};
    MaskedSource& src = SourceOf(cinfo);
    if (src.nNext >= src.nSize) {
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src.mgr.next_input_byte = endMarker;
        src.mgr.bytes_in_buffer = sizeof endMarker;
        return TRUE;
    }
    const size_t nCount = src.nSize - src.nNext < sizeof src.piece ? src.nSize - src.nNext : sizeof src.piece;
    const BYTE* pStored = src.pData + src.nNext;
    for (size_t i = 0; i < nCount; ++i)
        src.piece[i] = static_cast<JOCTET>(pStored[i] ^ src.mask);
    src.nNext += nCount;
    src.mgr.next_input_byte = src.piece;
    src.mgr.bytes_in_buffer = nCount;
    return TRUE;
}

void SkipMaskedBytes(j_decompress_ptr cinfo, long nCount)
{
    if (nCount <= 0)
        return;
    MaskedSource& src = SourceOf(cinfo);
    const size_t nSkip = static_cast<size_t>(nCount);
    if (nSkip <= src.mgr.bytes_in_buffer) {
        src.mgr.next_input_byte += nSkip;
        src.mgr.bytes_in_buffer -= nSkip;
        return;
    }
    const size_t nBeyond = nSkip - src.mgr.bytes_in_buffer;
    src.nNext += nBeyond < src.nSize - src.nNext ? nBeyond : src.nSize - src.nNext;
    src.mgr.bytes_in_buffer = 0;
}

void InstallSource(jpeg_decompress_struct& cinfo, MaskedSource& source)
{
    if (!source.mask) {
        jpeg_mem_src(&cinfo, source.pData, static_cast<unsigned long>(source.nSize));
        return;
    }
    source.mgr.init_source = InitMaskedSource;
    source.mgr.fill_input_buffer = FillMaskedPiece;
    source.mgr.skip_input_data = SkipMaskedBytes;
    source.mgr.resync_to_restart = jpeg_resync_to_restart;
    source.mgr.term_source = TermMaskedSource;
    source.mgr.next_input_byte = nullptr;
    source.mgr.bytes_in_buffer = 0;
    cinfo.src = &source.mgr;
}

// Reads the header into the created codec; false for a size beyond the limits or one the bytes
// cannot describe.
bool ReadHeader(jpeg_decompress_struct& cinfo, MaskedSource& source)
{
    const size_t nSize = source.nSize;
    InstallSource(cinfo, source);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    return IsSaneImageSize(cinfo.image_width, cinfo.image_height) && DataCanHold(nSize, cinfo);
}

bool RunReadSize(jpeg_decompress_struct& cinfo, JpegErrorTrap& trap, MaskedSource& source)
{
    if (setjmp(trap.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    return ReadHeader(cinfo, source);
}

bool RunDecode(jpeg_decompress_struct& cinfo, JpegErrorTrap& trap, MaskedSource& source,
               int nDenominator, ImagePixels& out)
{
    if (setjmp(trap.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kMaxCodecMemory;
    if (!ReadHeader(cinfo, source))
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
    return ReadMaskedJpegSize(pData, nSize, 0, nWidth, nHeight);
}

bool ReadMaskedJpegSize(const BYTE* pData, size_t nSize, BYTE mask, long long& nWidth,
                        long long& nHeight)
{
    if (!pData || nSize == 0 || nSize > ULONG_MAX)
        return false;
    jpeg_decompress_struct cinfo;
    memset(&cinfo, 0, sizeof cinfo);
    JpegErrorTrap trap;
    InstallErrorTrap(trap);
    cinfo.err = &trap.mgr;
    MaskedSource source{{}, pData, nSize, 0, mask, {}};
    const bool ok = RunReadSize(cinfo, trap, source);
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
    return DecodeMaskedJpegScaled(pData, nSize, 0, nDenominator, out);
}

bool DecodeMaskedJpegScaled(const BYTE* pData, size_t nSize, BYTE mask, int nDenominator,
                            ImagePixels& out)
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
    MaskedSource source{{}, pData, nSize, 0, mask, {}};
    bool ok = RunDecode(cinfo, trap, source, nDenominator, out);
    jpeg_destroy_decompress(&cinfo);
    if (!ok)
        out = ImagePixels();
    return ok;
}
