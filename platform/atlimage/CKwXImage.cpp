#include "platform/atlimage/CKwXImage.h"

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
  int nWidth = 0;
  int nHeight = 0;
  PictureKey key;
};

namespace {

// A picture of the pixels: 32-bit and blended with bAlpha (the pixels then premultiplied), else
// 24-bit; nullptr when it cannot be made.
std::shared_ptr<CImage> ImageOfPixels(const ImagePixels& pixels, bool bAlpha) {
  auto pImage = std::make_shared<CImage>();
  if (!pImage->Create(pixels.nWidth, pixels.nHeight, bAlpha ? 32 : 24,
                      bAlpha ? CImage::createAlphaChannel : 0))
    return nullptr;
  BYTE* pBits = static_cast<BYTE*>(pImage->GetBits());
  for (int y = 0; y < pixels.nHeight; ++y) {
    BYTE* pOut = pBits + static_cast<ptrdiff_t>(y) * pImage->GetPitch();
    const RGBQUAD* pIn = &PixelAt(pixels, 0, y);
    for (const RGBQUAD* pEnd = pIn + pixels.nWidth; pIn != pEnd; ++pIn) {
      *pOut++ = pIn->rgbBlue;
      *pOut++ = pIn->rgbGreen;
      *pOut++ = pIn->rgbRed;
      if (bAlpha) *pOut++ = pIn->rgbReserved;
    }
  }
  return pImage;
}

// The picture's pixels averaged down to nWidth x nHeight, read a row at a time from its bitmap.
// A 32-bit picture's channels stay premultiplied as the bitmap holds them: their averages are what
// blending the whole picture smaller would show.
bool ShrinkImage(const CImage& image, int nWidth, int nHeight, ImagePixels& pixels) {
  const BYTE* const pBits = static_cast<const BYTE*>(image.GetBits());
  const int nPitch = image.GetPitch();
  std::vector<RGBQUAD> row;
  const auto rowAt = [&](int y) -> const RGBQUAD* {
    const BYTE* pRow = pBits + static_cast<ptrdiff_t>(y) * nPitch;
    if (image.GetBPP() == 32) return reinterpret_cast<const RGBQUAD*>(pRow);
    row.resize(static_cast<size_t>(image.GetWidth()));
    for (RGBQUAD& px : row) {
      px = RGBQUAD{pRow[0], pRow[1], pRow[2], 255};
      pRow += 3;
    }
    return row.data();
  };
  return ShrinkRows(image.GetWidth(), image.GetHeight(), rowAt, nWidth, nHeight, pixels);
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

// A picture declaring a size beyond the limits is refused before any decoder sees it. A JPEG
// whose header reads is kept as the stored bytes; anything else is decoded now, from the bytes
// restored when they are masked, by CImage::Load, which refuses a JPEG whose header the image kit
// refuses before any decoder of the system sees it.
bool CKwXImage::Keep(CKwXImage& image, const std::shared_ptr<Stored>& pStored, PictureRefusal* pWhy) {
  Stored& stored = *pStored;
  if (!DeclaredSizeWithinLimits(stored.pData, stored.nSize, stored.mask, ImageFormatUnknown, pWhy))
    return false;
  long long nWidth = 0, nHeight = 0;
  if (DetectImageFormat(MaskedBytes{stored.pData, stored.nSize, stored.mask}) != ImageFormatJpeg ||
      !ReadMaskedJpegSize(stored.pData, stored.nSize, stored.mask, nWidth, nHeight)) {
    // The system's decoders read a copy of their own: restored, or the bytes the picture held.
    std::vector<BYTE> plain =
        stored.bytes.empty() ? std::vector<BYTE>(stored.pData, stored.pData + stored.nSize)
                             : std::move(stored.bytes);
    if (stored.mask)
      for (BYTE& b : plain) b ^= stored.mask;
    image.Load(std::move(plain));
    if (image.IsNull()) return false;
    image.m_pHeldKey = std::make_shared<const PictureKey>();
    return true;
  }
  stored.nWidth = static_cast<int>(nWidth);
  stored.nHeight = static_cast<int>(nHeight);
  image.m_pStored = pStored;
  return true;
}

int CKwXImage::GetWidth() const { return m_pStored ? m_pStored->nWidth : CImage::GetWidth(); }

int CKwXImage::GetHeight() const { return m_pStored ? m_pStored->nHeight : CImage::GetHeight(); }

void CKwXImage::Destroy() {
  m_pStored.reset();
  m_pHeldKey.reset();
  CImage::Destroy();
}

std::shared_ptr<const CImage> CKwXImage::PictureFor(int nWidth, int nHeight) const {
  return Decoding(nWidth, nHeight, false);
}

std::shared_ptr<const CImage> CKwXImage::PictureAt(int nWidth, int nHeight) const {
  return Decoding(nWidth, nHeight, true);
}

std::shared_ptr<const CImage> CKwXImage::Decoding(int nWidth, int nHeight, bool bExact) const {
  if (!m_pStored) return HeldPicture(nWidth, nHeight, bExact);
  const Stored& stored = *m_pStored;
  int nDecodeWidth = 0, nDecodeHeight = 0, nDenominator = 1;
  DecodeSizeFor(stored.nWidth, stored.nHeight, nWidth, nHeight, true, nDecodeWidth, nDecodeHeight,
                nDenominator);
  // The size kept: the decoding's, or the one asked for where that is smaller.
  int nKeptWidth = nDecodeWidth, nKeptHeight = nDecodeHeight;
  if (bExact) {
    nKeptWidth = std::max(1, std::min(nWidth, nDecodeWidth));
    nKeptHeight = std::max(1, std::min(nHeight, nDecodeHeight));
  }
  return Cached(stored.key.id, nKeptWidth, nKeptHeight, false, [&](ImagePixels& pixels) {
    return DecodeMaskedJpegScaled(stored.pData, stored.nSize, stored.mask, nDenominator, pixels) &&
           ((pixels.nWidth == nKeptWidth && pixels.nHeight == nKeptHeight) ||
            ShrinkPixels(pixels, nKeptWidth, nKeptHeight, pixels));
  });
}

// A book's picture holding its pixels, asked for at an exact size smaller than its own, comes as
// a copy averaged to that size and kept, as a stored picture's decoding is: drawing the whole
// picture stretched would convert all of it at every paint. Anything else, and a picture keyed
// by a transparent colour (which averaging would spread into its neighbours), is the image itself;
// so is a copy that could not be made.
std::shared_ptr<const CImage> CKwXImage::HeldPicture(int nWidth, int nHeight, bool bExact) const {
  if (CImage::IsNull()) return nullptr;
  const std::shared_ptr<const CImage> pItself(std::shared_ptr<const CImage>(), this);
  const int nOwnWidth = CImage::GetWidth(), nOwnHeight = CImage::GetHeight();
  const int nKeptWidth = std::max(1, std::min(nWidth, nOwnWidth));
  const int nKeptHeight = std::max(1, std::min(nHeight, nOwnHeight));
  if (!bExact || !m_pHeldKey || GetTransparentColor() != CLR_INVALID ||
      (nKeptWidth == nOwnWidth && nKeptHeight == nOwnHeight))
    return pItself;
  const std::shared_ptr<const CImage> pShrunk =
      Cached(m_pHeldKey->id, nKeptWidth, nKeptHeight, HasAlphaChannel(),
             [&](ImagePixels& pixels) { return ShrinkImage(*this, nKeptWidth, nKeptHeight, pixels); });
  return pShrunk ? pShrunk : pItself;
}

std::shared_ptr<const CImage> CKwXImage::Cached(
    uint64_t id, int nWidth, int nHeight, bool bAlpha,
    const std::function<bool(ImagePixels&)>& makePixels) {
  DecodedPictureCache<CImage>& cache = DecodedPictures();
  if (std::shared_ptr<const CImage> pFound = cache.Find(id, nWidth, nHeight))
    return pFound->IsNull() ? nullptr : pFound;
  std::shared_ptr<CImage> pMade;
  try {
    ImagePixels pixels;
    if (makePixels(pixels)) pMade = ImageOfPixels(pixels, bAlpha);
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
  if (!pBytes || nCount == 0) return 1;
  const BYTE* pFirst = static_cast<const BYTE*>(pBytes);
  try {
    image.Load(std::vector<BYTE>(pFirst, pFirst + nCount));
  } catch (const std::bad_alloc&) {
    image.Destroy();
  }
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
