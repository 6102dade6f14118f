/*
 * One switch answers both whether a format is shown and which decoder reads it, so the two cannot
 * disagree; a format it does not list yields null.
 */
#include "platform/atlimage/ShownPictures.h"

#include "platform/imagekit/ImageCodecs.h"

namespace {

using Decoder = bool (*)(const BYTE*, size_t, ImagePixels&);

Decoder DecoderOf(int nFormat) {
  switch (nFormat) {
    case ImageFormatBmp: return DecodeBmp;
    case ImageFormatGif: return DecodeGif;
    case ImageFormatJpeg: return DecodeJpeg;
    case ImageFormatPng: return DecodePng;
    case ImageFormatIco: return DecodeIco;
    case ImageFormatTiff: return DecodeTiff;
    default: return nullptr;
  }
}

}  // namespace

bool IsShownFormat(int nFormat) { return DecoderOf(nFormat) != nullptr; }

bool DecodeShownPicture(const BYTE* pData, size_t nSize, ImagePixels& out) {
  out = ImagePixels();
  const int nFormat = DetectImageFormat(pData, nSize);
  const Decoder decode = DecoderOf(nFormat);
  // The tests stop at the first failure: a null decoder is never called, and an oversized picture
  // never reaches its decoder.
  if (!decode || !DeclaredSizeWithinLimits(pData, nSize, 0, nFormat) || !decode(pData, nSize, out))
    return false;
  if (out.bAlpha)
    for (RGBQUAD& px : out.arrPixels) px = PremultipliedPixel(px);
  return true;
}
