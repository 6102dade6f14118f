// JPEG 2000 through OpenJPEG: JP2 files and bare code streams, components scaled to 8 bits.

#include "platform/imagekit/ImageCodecs.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>

namespace {

// The read position shared by the three stream callbacks. They keep nPos at or below nSize, so
// nSize - nPos cannot wrap. The stream holds a pointer to this object, which must outlive it.
struct OpjSource
{
    const BYTE* pData;
    size_t nSize;
    size_t nPos;
};

OPJ_SIZE_T ReadFromMemory(void* pOut, OPJ_SIZE_T nWanted, void* pUser)
{
    OpjSource* src = static_cast<OpjSource*>(pUser);
    size_t nLeft = src->nSize - src->nPos;
    // OpenJPEG takes -1, not 0, as the end of the data. A request larger than the rest is answered
    // with fewer bytes.
    if (nLeft == 0)
        return static_cast<OPJ_SIZE_T>(-1);
    size_t n = std::min<size_t>(nWanted, nLeft);
    memcpy(pOut, src->pData + src->nPos, n);
    src->nPos += n;
    return n;
}

OPJ_OFF_T SkipInMemory(OPJ_OFF_T nCount, void* pUser)
{
    OpjSource* src = static_cast<OpjSource*>(pUser);
    // The sign is tested before the cast, which would turn a negative count into a huge one. A
    // skip past the end fails and leaves the position alone.
    if (nCount < 0 || static_cast<unsigned long long>(nCount) > src->nSize - src->nPos)
        return -1;
    src->nPos += static_cast<size_t>(nCount);
    return nCount;
}

OPJ_BOOL SeekInMemory(OPJ_OFF_T nOffset, void* pUser)
{
    OpjSource* src = static_cast<OpjSource*>(pUser);
    // The offset counts from the start of the data; nSize itself is accepted, and the next read
    // then reports the end.
    if (nOffset < 0 || static_cast<unsigned long long>(nOffset) > src->nSize)
        return OPJ_FALSE;
    src->nPos = static_cast<size_t>(nOffset);
    return OPJ_TRUE;
}

// Swallows the library's messages; failures are noticed through return values alone.
void Silence(const char*, void*)
{
}

opj_stream_t* OpenStream(OpjSource& src)
{
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    if (!stream)
        return nullptr;
    // No free function is given, because the source belongs to the caller and is not released with
    // the stream.
    opj_stream_set_user_data(stream, &src, nullptr);
    opj_stream_set_user_data_length(stream, src.nSize);
    opj_stream_set_read_function(stream, ReadFromMemory);
    opj_stream_set_skip_function(stream, SkipInMemory);
    opj_stream_set_seek_function(stream, SeekInMemory);
    return stream;
}

// The code stream's size marker, read before the library sees the stream: the picture within the
// limits, and no more tiles than the bytes can hold (each tile needs a tile-part header of 14
// bytes). A few hundred bytes declaring tens of thousands of tiles kept the library busy for
// seconds before it refused them.
bool SizeMarkerFits(const BYTE* pData, size_t nSize)
{
    J2kSizeMarker siz;
    if (!ReadJ2kSizeMarker(MaskedBytes{pData, nSize, 0}, siz))
        return false;
    // The tile grid may not start right of or below the picture's origin. With nX1 above nX0 this
    // also keeps the subtractions below from going under zero, and the zero tests protect the
    // divisions.
    if (siz.nX1 <= siz.nX0 || siz.nY1 <= siz.nY0 || !IsSaneImageSize(siz.nX1 - siz.nX0, siz.nY1 - siz.nY0) ||
        siz.nTileW == 0 || siz.nTileH == 0 || siz.nTileX0 > siz.nX0 || siz.nTileY0 > siz.nY0)
        return false;
    // Tiles across times tiles down, each rounded up. With origins at 0, a 1000 x 600 picture in
    // 256 x 256 tiles has 4 x 3 = 12 tiles and so needs at least 168 bytes.
    const unsigned long long nTiles =
        (static_cast<unsigned long long>(siz.nX1 - siz.nTileX0) + siz.nTileW - 1) / siz.nTileW *
        ((static_cast<unsigned long long>(siz.nY1 - siz.nTileY0) + siz.nTileH - 1) / siz.nTileH);
    return nTiles * 14 <= nSize;
}

// A partial code stream must fail rather than decode as a blurred picture.
opj_codec_t* OpenCodec(const BYTE* pData, size_t nSize)
{
    // Whatever is not recognised as a JP2 file is handed over as a bare code stream.
    OPJ_CODEC_FORMAT format = DetectImageFormat(pData, nSize) == ImageFormatJp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K;
    opj_codec_t* codec = opj_create_decompress(format);
    if (!codec)
        return nullptr;
    opj_set_error_handler(codec, Silence, nullptr);
    opj_set_warning_handler(codec, Silence, nullptr);
    opj_set_info_handler(codec, Silence, nullptr);
    opj_dparameters_t params;
    opj_set_default_decoder_parameters(&params);
    // Strict mode is what makes a cut stream fail, so a decoder that cannot be set to it is given
    // up.
    if (!opj_setup_decoder(codec, &params) || !opj_decoder_set_strict_mode(codec, OPJ_TRUE)) {
        opj_destroy_codec(codec);
        return nullptr;
    }
    return codec;
}

// Checks what the library itself read, before any pixel is decoded. The precision limits keep the
// shifts in To8Bit within range, and four components are the most that ConvertImage can place.
bool IsUsableHeader(const opj_image_t* image)
{
    if (!image || image->numcomps < 1 || image->numcomps > 4 || image->x1 <= image->x0 ||
        image->y1 <= image->y0)
        return false;
    for (OPJ_UINT32 i = 0; i < image->numcomps; ++i) {
        if (image->comps[i].prec < 1 || image->comps[i].prec > 31 || image->comps[i].dx == 0 ||
            image->comps[i].dy == 0)
            return false;
    }
    return IsSaneImageSize(image->x1 - image->x0, image->y1 - image->y0);
}

// Signed samples are first moved up to start at 0, then the range is brought to 0..255. A signed
// 12-bit -2048 becomes 0 and 2047 becomes 4095 >> 4 = 255; an unsigned 4-bit 10 becomes 10 * 255 /
// 15 = 150. Low precisions are multiplied rather than shifted so that their maximum reaches 255.
int To8Bit(const opj_image_comp_t& comp, OPJ_INT32 v)
{
    long long n = v;
    if (comp.sgnd)
        n += 1LL << (comp.prec - 1);
    if (comp.prec > 8)
        n >>= comp.prec - 8;
    else if (comp.prec < 8)
        n = n * 255 / ((1LL << comp.prec) - 1);
    return static_cast<int>(std::clamp<long long>(n, 0, 255));
}

// Component c's sample for picture pixel (x, y), picture size being that of component 0: chroma
// components may be subsampled.
int SampleAt(const opj_image_t* image, OPJ_UINT32 c, int x, int y)
{
    const opj_image_comp_t& base = image->comps[0];
    const opj_image_comp_t& comp = image->comps[c];
    // Scales by the real component sizes: with 5 luma and 3 chroma columns, x = 4 reads column 4 *
    // 3 / 5 = 2.
    size_t cx = std::min<size_t>(static_cast<size_t>(x) * comp.w / base.w, comp.w - 1);
    size_t cy = std::min<size_t>(static_cast<size_t>(y) * comp.h / base.h, comp.h - 1);
    return To8Bit(comp, comp.data[cy * comp.w + cx]);
}

BYTE ClampByte(double v)
{
    return static_cast<BYTE>(std::clamp(v, 0.0, 255.0));
}

// Chroma is centred on 128, so cb = cr = 128 gives the grey y, y, y. RGBQUAD lists blue first.
RGBQUAD YccToBgr(int y, int cb, int cr)
{
    return RGBQUAD{ClampByte(y + 1.772 * (cb - 128)),
                   ClampByte(y - 0.34414 * (cb - 128) - 0.71414 * (cr - 128)),
                   ClampByte(y + 1.402 * (cr - 128)), 255};
}

bool ConvertImage(const opj_image_t* image, ImagePixels& out)
{
    // SampleAt dereferences the data and subtracts 1 from w and h, so each component must have
    // samples and a size.
    for (OPJ_UINT32 i = 0; i < image->numcomps; ++i) {
        if (!image->comps[i].data || image->comps[i].w == 0 || image->comps[i].h == 0)
            return false;
    }
    if (!AllocatePixels(out, image->comps[0].w, image->comps[0].h))
        return false;
    bool bColour = image->numcomps >= 3;
    bool bYcc = bColour && image->color_space == OPJ_CLRSPC_SYCC;
    // The last of two or four components is taken as alpha. 0 means none, which is unambiguous
    // because component 0 always carries grey or colour.
    OPJ_UINT32 nAlpha = image->numcomps == 2 || image->numcomps == 4 ? image->numcomps - 1 : 0;
    for (int y = 0; y < out.nHeight; ++y) {
        for (int x = 0; x < out.nWidth; ++x) {
            int c0 = SampleAt(image, 0, x, y);
            int c1 = bColour ? SampleAt(image, 1, x, y) : c0;
            int c2 = bColour ? SampleAt(image, 2, x, y) : c0;
            RGBQUAD px = bYcc ? YccToBgr(c0, c1, c2)
                              : RGBQUAD{static_cast<BYTE>(c2), static_cast<BYTE>(c1), static_cast<BYTE>(c0), 255};
            if (nAlpha)
                px.rgbReserved = static_cast<BYTE>(SampleAt(image, nAlpha, x, y));
            PixelAt(out, x, y) = px;
        }
    }
    UpdateAlphaFlag(out);
    return true;
}

bool DecodeStream(opj_codec_t* codec, opj_stream_t* stream, ImagePixels& out)
{
    opj_image_t* image = nullptr;
    // The order matters: the header is judged before the costly decoding, and conversion starts
    // only once the stream has ended properly. The image is destroyed whichever step fails.
    bool ok = opj_read_header(stream, codec, &image) && IsUsableHeader(image) &&
              opj_decode(codec, stream, image) && opj_end_decompress(codec, stream) &&
              ConvertImage(image, out);
    opj_image_destroy(image);
    return ok;
}

} // namespace

// The size marker is checked before any library object exists. The codec and the stream are
// released on every path, and out is emptied at the start and again on failure, so a caller never
// receives half a picture.
bool DecodeJpeg2000(const BYTE* pData, size_t nSize, ImagePixels& out)
{
    out = ImagePixels();
    if (!SizeMarkerFits(pData, nSize))
        return false;
    OpjSource src = {pData, nSize, 0};
    opj_stream_t* stream = OpenStream(src);
    opj_codec_t* codec = stream ? OpenCodec(pData, nSize) : nullptr;
    bool ok = codec && DecodeStream(codec, stream, out);
    if (codec)
        opj_destroy_codec(codec);
    if (stream)
        opj_stream_destroy(stream);
    if (!ok)
        out = ImagePixels();
    return ok;
}
