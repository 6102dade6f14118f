#include "platform/atlimage/CKwXImage.h"

#include "platform/atlimage/ShownPictures.h"
#include "platform/imagekit/GifFirstFrame.h"
#include "platform/imagekit/ImageCodecs.h"

#include <algorithm>
#include <new>
#include <utility>

// The key of a picture's copies in the cache of decodings: they leave with it.
struct CKwXImage::PictureKey {
  PictureKey() : id(NewDecodedPictureId()) {}
  ~PictureKey() { CKwXImage::DecodedPictures().Forget(id); }
  PictureKey(const PictureKey&) = delete;
  PictureKey& operator=(const PictureKey&) = delete;

  const uint64_t id;
};

struct CKwXImage::Stored {
  std::vector<BYTE> bytes;        // the picture's own copy, when it has one
  const BYTE* pData = nullptr;    // the stored bytes: its copy or a block it refers to
  size_t nSize = 0;
  BYTE mask = 0;                  // what the stored bytes are XORed with
  int nFormat = ImageFormatUnknown;
  int nWidth = 0;
  int nHeight = 0;
  PictureKey key;
};

namespace {

// A picture of the pixels; nullptr when it cannot be made.
std::shared_ptr<CImage> ImageOfPixels(const ImagePixels& pixels) {
  auto pImage = std::make_shared<CImage>();
  return pImage->CreateFromPixels(pixels) ? pImage : nullptr;
}

// Decodes the stored picture whole, when it is no JPEG: from the bytes where they lie, or from a
// restored copy of them. false also when its pixels are not of the size its headers declare.
bool DecodeWhole(const BYTE* pData, size_t nSize, BYTE mask, long long nWidth, long long nHeight,
                 ImagePixels& pixels) {
  bool bDecoded;
  if (mask) {
    std::vector<BYTE> plain(pData, pData + nSize);
    for (BYTE& b : plain) b ^= mask;
    bDecoded = DecodeShownPicture(plain.data(), plain.size(), pixels);
  } else {
    bDecoded = DecodeShownPicture(pData, nSize, pixels);
  }
  return bDecoded && pixels.nWidth == nWidth && pixels.nHeight == nHeight;
}

// The size of the picture the stored bytes hold, from their headers. A JPEG or a GIF is judged
// by them alone; a picture of another format shown is decoded to be judged.
bool ReadStoredSize(const BYTE* pData, size_t nSize, BYTE mask, int nFormat, long long& nWidth,
                    long long& nHeight) {
  const MaskedBytes bytes{pData, nSize, mask};
  if (nFormat == ImageFormatJpeg) return ReadMaskedJpegSize(pData, nSize, mask, nWidth, nHeight);
  if (nFormat == ImageFormatGif) return ReadGifSize(bytes, nWidth, nHeight);
  ImagePixels judged;
  return IsShownFormat(nFormat) &&
         ReadDeclaredImageSize(pData, nSize, mask, nFormat, nWidth, nHeight) &&
         DecodeWhole(pData, nSize, mask, nWidth, nHeight, judged);
}

}  // namespace

DecodedPictureCache<CImage>& CKwXImage::DecodedPictures() {
  // Never destroyed: pictures held by objects that outlive every static still let go of theirs.
  static DecodedPictureCache<CImage>* const pCache = new DecodedPictureCache<CImage>();
  return *pCache;
}

bool CKwXImage::KeepImageBytes(CKwXImage& image, std::vector<BYTE>&& bytes, PictureRefusal* pWhy) {
  image.Destroy();
  try {
    auto pStored = std::make_shared<Stored>();
    pStored->bytes = std::move(bytes);
    pStored->pData = pStored->bytes.data();
    pStored->nSize = pStored->bytes.size();
    return Keep(image, pStored, pWhy);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool CKwXImage::KeepImageBlock(CKwXImage& image, const BYTE* pBlock, size_t nSize, BYTE mask,
                               PictureRefusal* pWhy) {
  image.Destroy();
  try {
    auto pStored = std::make_shared<Stored>();
    pStored->pData = pBlock;
    pStored->nSize = nSize;
    pStored->mask = mask;
    return Keep(image, pStored, pWhy);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// A picture declaring a size beyond the limits is refused before any decoder sees it.
bool CKwXImage::Keep(CKwXImage& image, const std::shared_ptr<Stored>& pStored, PictureRefusal* pWhy) {
  Stored& stored = *pStored;
  if (!DeclaredSizeWithinLimits(stored.pData, stored.nSize, stored.mask, ImageFormatUnknown, pWhy))
    return false;
  stored.nFormat = DetectImageFormat(MaskedBytes{stored.pData, stored.nSize, stored.mask});
  long long nWidth = 0, nHeight = 0;
  if (!ReadStoredSize(stored.pData, stored.nSize, stored.mask, stored.nFormat, nWidth, nHeight))
    return false;
  stored.nWidth = static_cast<int>(nWidth);
  stored.nHeight = static_cast<int>(nHeight);
  image.m_pStored = pStored;
  return true;
}

int CKwXImage::GetWidth() const { return m_pStored ? m_pStored->nWidth : CImage::GetWidth(); }

int CKwXImage::GetHeight() const { return m_pStored ? m_pStored->nHeight : CImage::GetHeight(); }

void CKwXImage::Destroy() {
  m_pStored.reset();
  CImage::Destroy();
}

std::shared_ptr<const CImage> CKwXImage::PictureFor(int nWidth, int nHeight) const {
  return Decoding(nWidth, nHeight, false);
}

std::shared_ptr<const CImage> CKwXImage::PictureAt(int nWidth, int nHeight) const {
  return Decoding(nWidth, nHeight, true);
}

// A JPEG is decoded by the decoder's own reduction to about the size asked; any other picture
// whole, then averaged to the size asked.
std::shared_ptr<const CImage> CKwXImage::Decoding(int nWidth, int nHeight, bool bExact) const {
  // An image holding its pixels is drawn as it is.
  if (!m_pStored)
    return CImage::IsNull() ? nullptr : std::shared_ptr<const CImage>(std::shared_ptr<const CImage>(), this);
  const Stored& stored = *m_pStored;
  const bool bJpeg = stored.nFormat == ImageFormatJpeg;
  int nDecodeWidth = 0, nDecodeHeight = 0, nDenominator = 1;
  DecodeSizeFor(stored.nWidth, stored.nHeight, nWidth, nHeight, bJpeg, nDecodeWidth, nDecodeHeight,
                nDenominator);
  // The size kept: the decoding's, or the one asked for where that is smaller.
  int nKeptWidth = nDecodeWidth, nKeptHeight = nDecodeHeight;
  if (bExact) {
    nKeptWidth = std::max(1, std::min(nWidth, nDecodeWidth));
    nKeptHeight = std::max(1, std::min(nHeight, nDecodeHeight));
  }
  return Cached(stored.key.id, nKeptWidth, nKeptHeight, [&](ImagePixels& pixels) {
    const bool bDecoded =
        bJpeg ? DecodeMaskedJpegScaled(stored.pData, stored.nSize, stored.mask, nDenominator, pixels)
              : DecodeWhole(stored.pData, stored.nSize, stored.mask, stored.nWidth, stored.nHeight,
                            pixels);
    return bDecoded && ((pixels.nWidth == nKeptWidth && pixels.nHeight == nKeptHeight) ||
                        ShrinkPixels(pixels, nKeptWidth, nKeptHeight, pixels));
  });
}

std::shared_ptr<const CImage> CKwXImage::Cached(
    uint64_t id, int nWidth, int nHeight, const std::function<bool(ImagePixels&)>& makePixels) {
  DecodedPictureCache<CImage>& cache = DecodedPictures();
  if (std::shared_ptr<const CImage> pFound = cache.Find(id, nWidth, nHeight))
    return pFound->IsNull() ? nullptr : pFound;
  std::shared_ptr<CImage> pMade;
  try {
    ImagePixels pixels;
    if (makePixels(pixels)) pMade = ImageOfPixels(pixels);
  } catch (const std::bad_alloc&) {
    // Not kept: memory may be there the next time it is drawn.
    return nullptr;
  }
  // A picture that cannot be made is remembered as such, so it is not tried at every paint.
  if (!pMade) pMade = std::make_shared<CImage>();
  const size_t nBytes = static_cast<size_t>(pMade->GetPitch()) * pMade->GetHeight();
  cache.Add(id, nWidth, nHeight, pMade, nBytes);
  return pMade->IsNull() ? nullptr : pMade;
}

BOOL CKwXImage::Draw(HDC hDestDC, const RECT& rectDest) const {
  const std::shared_ptr<const CImage> pPicture =
      PictureFor(rectDest.right - rectDest.left, rectDest.bottom - rectDest.top);
  return pPicture ? pPicture->CImage::Draw(hDestDC, rectDest) : FALSE;
}

int CKwXImage::LoadImageFromMemory(CKwXImage& image, const void* pBytes, size_t nCount) {
  image.Destroy();
  if (pBytes && nCount != 0) image.Load(static_cast<const BYTE*>(pBytes), nCount);
  return 1;
}

void CKwXImage::CopyImageRect(const CKwXImage& source, CKwXImage& dest, int nLeft, int nTop,
                              int nRight, int nBottom) {
  HDC hSrcDC = source.GetDC();
  HDC hDestDC = dest.GetDC();
  if (hSrcDC && hDestDC)
    BitBlt(hDestDC, 0, 0, nRight - nLeft, nBottom - nTop, hSrcDC, nLeft, nTop, SRCCOPY);
  if (hDestDC) dest.ReleaseDC();
  if (hSrcDC) source.ReleaseDC();
}

void CKwXImage::DrawTiled(const CKwXImage& image, HDC hDestDC, const RECT& rect) {
  const int nWidth = image.GetWidth();
  const int nHeight = image.GetHeight();
  if (image.IsNull() || nWidth <= 0 || nHeight <= 0) return;
  // Tiles repeat the picture at its own size.
  const std::shared_ptr<const CImage> pPicture = image.PictureFor(nWidth, nHeight);
  if (!pPicture) return;
  HDC hSrcDC = pPicture->GetDC();
  if (!hSrcDC) return;
  for (int x = rect.left; x < rect.right; x += nWidth) {
    const int nTileWidth = x + nWidth > rect.right ? rect.right - x : nWidth;
    for (int y = rect.top; y < rect.bottom; y += nHeight) {
      const int nTileHeight = y + nHeight > rect.bottom ? rect.bottom - y : nHeight;
      BitBlt(hDestDC, x, y, nTileWidth, nTileHeight, hSrcDC, 0, 0, SRCCOPY);
    }
  }
  pPicture->ReleaseDC();
}
