#pragma once
// The codecs behind the image class. Every decoder takes a whole file in memory, refuses what it
// cannot read completely (returning false with `out` left empty) and checks every declared size
// before it allocates for it.

#include "platform/imagekit/ImagePixels.h"
#include "platform/imagekit/MaskedBytes.h"

#include <vector>

// Format numbers as the image picker and the book file know them.
enum ImageFormat
{
    ImageFormatUnknown = 0,
    ImageFormatBmp = 1,
    ImageFormatGif = 2,
    ImageFormatJpeg = 3,
    ImageFormatPng = 4,
    ImageFormatIco = 5,
    ImageFormatTiff = 6,
    ImageFormatTga = 7,
    ImageFormatPcx = 8,
    ImageFormatWbmp = 9,
    ImageFormatWmf = 10,
    ImageFormatJp2 = 11,
    ImageFormatJ2k = 12,
    ImageFormatPgx = 13,
    ImageFormatPnm = 14,
    ImageFormatRas = 15,
};

// The format whose signature starts the data; ImageFormatUnknown when none does (TGA has none).
int DetectImageFormat(const BYTE* pData, size_t nSize);
// The same for bytes that may be stored XORed with a mask, read where they lie.
int DetectImageFormat(const MaskedBytes& bytes);

// Decodes with the decoder of nFormat; false for a format without one.
bool DecodeImage(const BYTE* pData, size_t nSize, int nFormat, ImagePixels& out);

// The size the picture's headers declare, read from them alone, before any decoder sees the bytes,
// which may be stored XORed with `mask`. nFormat, or ImageFormatUnknown for the one the signature
// tells. An icon declares the largest of its images, the one its decoder picks. A GIF declares the
// picture it shows, its first frame on its logical screen (GifFirstFrame.h), and is none unless
// that frame is whole. false when the headers do not read as that format, and for JPEG or GIF
// bytes without the signature of their format, whatever a file's name or a book's block expects:
// the e-book tells those two formats by their signature alone, so neither program takes them
// otherwise.
bool ReadDeclaredImageSize(const BYTE* pData, size_t nSize, BYTE mask, int nFormat,
                           long long& nWidth, long long& nHeight);
// The image of an icon that its decoder reads: the largest by its directory entry, the deepest of
// equal size, the first of equal depth; where its bytes lie. false when the directory does not
// read or the image's bytes lie beyond the data.
bool PickIconImage(const MaskedBytes& b, size_t& nOffset, size_t& nBytes);

// Why a picture was not taken, as the user is told: the size its headers declare where that is
// beyond the limits; 0 x 0 for a picture refused for anything else (its headers do not read or
// declare no picture, its data do not decode).
struct PictureRefusal
{
    long long nWidth = 0;
    long long nHeight = 0;

    bool IsTooLarge() const { return nWidth > 0 && nHeight > 0; }
};

// Whether the data may be handed to a decoder: their headers read and declare a size within the
// limits (IsSaneImageSize). Both programs ask before any decoder sees a picture's bytes, so a
// picture beyond the limits costs no decoder any work. pWhy, when given, receives the declared
// size of a picture refused as too large (both sides positive, beyond the limits), else 0 x 0:
// the refusal is named from what this read, without reading the headers again.
bool DeclaredSizeWithinLimits(const BYTE* pData, size_t nSize, BYTE mask, int nFormat,
                              PictureRefusal* pWhy = nullptr);

// A JPEG 2000 code stream's size marker (SIZ): the reference grid, the picture's offset on it, the
// tile size and the tiles' offset. The code stream is the whole of a bare one, or the contents of
// a JP2 file's first contiguous code-stream box ('jp2c') found by walking the file's boxes; it
// must open with its start marker (FF4F) and the size marker (FF51). false otherwise: those bytes
// met anywhere else in the file are not the picture's size.
struct J2kSizeMarker
{
    DWORD nX1, nY1, nX0, nY0, nTileW, nTileH, nTileX0, nTileY0;
};
bool ReadJ2kSizeMarker(const MaskedBytes& bytes, J2kSizeMarker& siz);

// The size of the picture that decoding the data as ImageFormatGif or ImageFormatJpeg would
// give, read from the headers alone (nothing is decoded or allocated for the pixels); false when
// the headers do not read, for a size beyond the limits, and for every other format.
bool ReadImageSize(const BYTE* pData, size_t nSize, int nFormat, long long& nWidth, long long& nHeight);
bool ReadGifSize(const BYTE* pData, size_t nSize, long long& nWidth, long long& nHeight);
bool ReadJpegSize(const BYTE* pData, size_t nSize, long long& nWidth, long long& nHeight);

bool DecodeBmp(const BYTE* pData, size_t nSize, ImagePixels& out);
bool DecodeIco(const BYTE* pData, size_t nSize, ImagePixels& out);
bool DecodeGif(const BYTE* pData, size_t nSize, ImagePixels& out);
bool DecodeJpeg(const BYTE* pData, size_t nSize, ImagePixels& out);
// The decoder's own reduction: 1/nDenominator of each side (rounded up), nDenominator 1, 2, 4
// or 8. Every scan of the data is read, so a damaged file fails as it does at full size.
bool DecodeJpegScaled(const BYTE* pData, size_t nSize, int nDenominator, ImagePixels& out);
// The same over bytes stored XORed with `mask` (a scrambled book's block, left where it is): the
// decoder restores them a piece at a time as it reads them, never more than nSize of them.
bool ReadMaskedJpegSize(const BYTE* pData, size_t nSize, BYTE mask, long long& nWidth,
                        long long& nHeight);
bool DecodeMaskedJpegScaled(const BYTE* pData, size_t nSize, BYTE mask, int nDenominator,
                            ImagePixels& out);
bool DecodePng(const BYTE* pData, size_t nSize, ImagePixels& out);
bool DecodeTiff(const BYTE* pData, size_t nSize, ImagePixels& out);
// JP2 files and bare J2K code streams alike.
bool DecodeJpeg2000(const BYTE* pData, size_t nSize, ImagePixels& out);
bool DecodePnm(const BYTE* pData, size_t nSize, ImagePixels& out);
bool DecodePgx(const BYTE* pData, size_t nSize, ImagePixels& out);
bool DecodeSunRaster(const BYTE* pData, size_t nSize, ImagePixels& out);
bool DecodeTga(const BYTE* pData, size_t nSize, ImagePixels& out);
bool DecodePcx(const BYTE* pData, size_t nSize, ImagePixels& out);
bool DecodeWbmp(const BYTE* pData, size_t nSize, ImagePixels& out);

// Pixels that are not opaque are composited over white: JPEG keeps no transparency.
bool EncodeJpeg(const ImagePixels& img, int nQuality, std::vector<BYTE>& out);
// One frame with an 8-bit palette: the source palette when it still holds every colour, else the
// picture's own colours when there are few enough, else a quantised palette; pixels that are
// mostly transparent get the transparency index.
bool EncodeGif(const ImagePixels& img, std::vector<BYTE>& out);
