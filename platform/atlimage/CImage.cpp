#include "platform/atlimage/CImage.h"

#include "platform/atlimage/BoundedByteStream.h"

#include "platform/imagekit/GifFirstFrame.h"
#include "platform/imagekit/ImageCodecs.h"
#include "platform/imagekit/JpegSegments.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include <gdiplus.h>

namespace {

// GDI+ runs while any image that decoded exists.
class GdiplusUse {
 public:
  static void Add() {
    std::lock_guard<std::mutex> lock(Mutex());
    if (Count()++ == 0) {
      Gdiplus::GdiplusStartupInput input;
      Gdiplus::GdiplusStartup(&Token(), &input, nullptr);
    }
  }
  static void Release() {
    std::lock_guard<std::mutex> lock(Mutex());
    if (--Count() == 0) Gdiplus::GdiplusShutdown(Token());
  }

 private:
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static int& Count() {
    static int nCount = 0;
    return nCount;
  }
  static ULONG_PTR& Token() {
    static ULONG_PTR token = 0;
    return token;
  }
};

// Whether the picture has transparent parts: an alpha channel, or a palette entry that is
// transparent (a GIF's transparency index).
bool CarriesTransparency(Gdiplus::GpBitmap* pBitmap, Gdiplus::PixelFormat format) {
  using namespace Gdiplus;
  if (format & PixelFormatAlpha) return true;
  if (!(format & PixelFormatIndexed)) return false;
  INT nSize = 0;
  if (DllExports::GdipGetImagePaletteSize(pBitmap, &nSize) != Ok ||
      nSize < static_cast<INT>(sizeof(ColorPalette)))
    return false;
  std::vector<BYTE> buffer(static_cast<size_t>(nSize));
  ColorPalette* pPalette = reinterpret_cast<ColorPalette*>(buffer.data());
  return DllExports::GdipGetImagePalette(pBitmap, pPalette, nSize) == Ok &&
         (pPalette->Flags & PaletteFlagsHasAlpha) != 0;
}

// The stream's bytes, read from its start; the stream is put back at its start.
bool ReadWholeStream(IStream* pStream, std::vector<BYTE>& bytes) {
  STATSTG stat = {};
  LARGE_INTEGER start = {};
  if (FAILED(pStream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart > 0x7FFFFFFF ||
      FAILED(pStream->Seek(start, STREAM_SEEK_SET, nullptr)))
    return false;
  bytes.resize(static_cast<size_t>(stat.cbSize.QuadPart));
  ULONG nRead = 0;
  const bool bRead =
      bytes.empty() ||
      (SUCCEEDED(pStream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &nRead)) &&
       nRead == bytes.size());
  return SUCCEEDED(pStream->Seek(start, STREAM_SEEK_SET, nullptr)) && bRead;
}

// Whether the system's decoders may be handed the bytes: the size their headers declare is
// within the limits, no JPEG segment sends the decoder past the data (JpegSegments.h), and a
// JPEG's or a GIF's header reads as the image kit reads it (the authoring program refuses any
// other, such as one whose bytes cannot hold the frame or the screen it declares). Only asked for
// the size, a system decoder may decode the whole picture first. A GIF's first frame, as read for
// its size, goes to gifFrame.
bool SafeToDecode(const std::vector<BYTE>& bytes, int nFormat, GifFirstFrame& gifFrame) {
  long long nWidth = 0, nHeight = 0;
  // The image kit's reading of a GIF's size holds it to the limits as well.
  if (nFormat == ImageFormatGif)
    return ReadGifSize(bytes.data(), bytes.size(), gifFrame, nWidth, nHeight);
  return DeclaredSizeWithinLimits(bytes.data(), bytes.size(), 0, ImageFormatUnknown) &&
         JpegSegmentsFitData(bytes.data(), bytes.size()) &&
         (nFormat != ImageFormatJpeg || ReadJpegSize(bytes.data(), bytes.size(), nWidth, nHeight));
}

// A copy stretched as the system's plain copy stretches (pixels picked, none mixed).
BOOL StretchPicked(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, HDC hSrcDC,
                   int xSrc, int ySrc, int nSrcWidth, int nSrcHeight, DWORD dwROP) {
  const int nOldMode = SetStretchBltMode(hDestDC, COLORONCOLOR);
  const BOOL bDrawn = ::StretchBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, hSrcDC, xSrc,
                                   ySrc, nSrcWidth, nSrcHeight, dwROP);
  SetStretchBltMode(hDestDC, nOldMode);
  return bDrawn;
}

}  // namespace

CImage::CImage() = default;

CImage::CImage(CImage&& other) noexcept { *this = std::move(other); }

CImage& CImage::operator=(CImage&& other) noexcept {
  if (this == &other) return *this;
  Destroy();
  while (other.m_nDCUses > 0) other.ReleaseDC();
  m_hBitmap = other.m_hBitmap;
  m_pBits = other.m_pBits;
  m_nWidth = other.m_nWidth;
  m_nHeight = other.m_nHeight;
  m_nBPP = other.m_nBPP;
  m_nPitch = other.m_nPitch;
  m_bAlpha = other.m_bAlpha;
  m_crTransparent = other.m_crTransparent;
  other.m_hBitmap = nullptr;
  other.Destroy();
  // Each object keeps its own use of GDI+: the moved-from one still releases its own.
  if (other.m_bUsesGdiplus && !m_bUsesGdiplus) {
    GdiplusUse::Add();
    m_bUsesGdiplus = true;
  }
  return *this;
}

CImage::~CImage() {
  Destroy();
  if (m_bUsesGdiplus) GdiplusUse::Release();
}

bool CImage::MakeSection(int nWidth, int nHeight, int nBPP) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = nWidth;
  info.bmiHeader.biHeight = -nHeight;  // rows top to bottom
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(nBPP);
  info.bmiHeader.biCompression = BI_RGB;
  void* pBits = nullptr;
  HBITMAP hBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
  if (!hBitmap) return false;
  m_hBitmap = hBitmap;
  m_pBits = pBits;
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  m_nBPP = nBPP;
  m_nPitch = ((nWidth * nBPP + 31) / 32) * 4;
  return true;
}

BOOL CImage::Create(int nWidth, int nHeight, int nBPP, DWORD dwFlags) {
  Destroy();
  if ((nBPP != 24 && nBPP != 32) || !IsSaneImageSize(nWidth, nHeight)) return FALSE;
  if (!MakeSection(nWidth, nHeight, nBPP)) return FALSE;
  m_bAlpha = nBPP == 32 && (dwFlags & createAlphaChannel);
  return TRUE;
}

void CImage::Destroy() {
  while (m_nDCUses > 0) ReleaseDC();
  if (m_hBitmap) DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
  m_pBits = nullptr;
  m_nWidth = m_nHeight = m_nBPP = m_nPitch = 0;
  m_bAlpha = false;
}

HRESULT CImage::Load(IStream* pStream) {
  Destroy();
  std::vector<BYTE> bytes;
  try {
    if (!pStream || !ReadWholeStream(pStream, bytes)) return E_FAIL;
  } catch (const std::bad_alloc&) {
    return E_FAIL;
  }
  return Load(std::move(bytes));
}

HRESULT CImage::Load(std::vector<BYTE>&& bytes) {
  Destroy();
  if (!m_bUsesGdiplus) {
    GdiplusUse::Add();
    m_bUsesGdiplus = true;
  }
  const int nFormat = DetectImageFormat(bytes.data(), bytes.size());
  GifFirstFrame gifFrame;
  if (!SafeToDecode(bytes, nFormat, gifFrame)) return E_FAIL;
  const bool bGif = nFormat == ImageFormatGif;
  // A GIF's decoder is handed only what is shown, its first frame alone: it then reads no other
  // frame, and no decoder places the frame on a screen its own way.
  std::shared_ptr<const std::vector<BYTE>> pBytes;
  try {
    if (bGif) bytes = GifFirstFrameAlone(bytes, gifFrame);
    pBytes = std::make_shared<const std::vector<BYTE>>(std::move(bytes));
  } catch (const std::bad_alloc&) {
    return E_FAIL;
  }
  // The bytes go at the end of the load, also where a decoder keeps the stream.
  IStream* pStream = BoundedByteStream::Over(pBytes);
  if (!pStream) return E_FAIL;
  const bool bDecoded = DecodeWithGdiplus(pStream) && (!bGif || PlaceOnGifScreen(gifFrame));
  pStream->Release();
  if (!bDecoded) {
    Destroy();
    return E_FAIL;
  }
  return S_OK;
}

bool CImage::DecodeWithGdiplus(IStream* pStream) {
  using namespace Gdiplus;
  GpBitmap* pBitmap = nullptr;
  if (DllExports::GdipCreateBitmapFromStream(pStream, &pBitmap) != Ok || !pBitmap) return false;
  UINT nWidth = 0, nHeight = 0;
  PixelFormat format = 0;
  bool bDecoded = DllExports::GdipGetImageWidth(pBitmap, &nWidth) == Ok &&
                  DllExports::GdipGetImageHeight(pBitmap, &nHeight) == Ok &&
                  DllExports::GdipGetImagePixelFormat(pBitmap, &format) == Ok &&
                  IsSaneImageSize(nWidth, nHeight);
  if (bDecoded) {
    // Transparency is kept premultiplied, as blending wants it.
    const bool bAlpha = CarriesTransparency(pBitmap, format);
    bDecoded = MakeSection(static_cast<int>(nWidth), static_cast<int>(nHeight), bAlpha ? 32 : 24);
    if (bDecoded) {
      m_bAlpha = bAlpha;
      Rect whole(0, 0, static_cast<INT>(nWidth), static_cast<INT>(nHeight));
      BitmapData data = {};
      const PixelFormat wanted = bAlpha ? PixelFormat32bppPARGB : PixelFormat24bppRGB;
      bDecoded = DllExports::GdipBitmapLockBits(pBitmap, &whole, ImageLockModeRead, wanted,
                                                &data) == Ok;
      if (bDecoded) {
        const size_t nRowBytes = static_cast<size_t>(nWidth) * (bAlpha ? 4 : 3);
        for (UINT y = 0; y < nHeight; ++y)
          memcpy(static_cast<BYTE*>(m_pBits) + static_cast<size_t>(y) * m_nPitch,
                 static_cast<const BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride,
                 nRowBytes);
        DllExports::GdipBitmapUnlockBits(pBitmap, &data);
      }
      GdiFlush();
    }
  }
  DllExports::GdipDisposeImage(pBitmap);
  return bDecoded;
}

bool CImage::PlaceOnGifScreen(const GifFirstFrame& frame) {
  if (m_nWidth != static_cast<int>(frame.nWidth) || m_nHeight != static_cast<int>(frame.nHeight))
    return false;
  const GifPlacement at = frame.Placement();
  const int nWidth = static_cast<int>(at.nWidth);
  const int nHeight = static_cast<int>(at.nHeight);
  if (nWidth == m_nWidth && nHeight == m_nHeight) return true;
  const bool bAlpha = m_bAlpha || frame.bTransparent;
  CImage placed;
  if (!placed.MakeSection(nWidth, nHeight, bAlpha ? 32 : 24)) return false;
  placed.m_bAlpha = bAlpha;
  // Transparency is kept premultiplied: a transparent screen is all zeros.
  const RGBQUAD around = frame.bTransparent ? RGBQUAD{0, 0, 0, 0} : frame.screenColour;
  const int nFrom = m_nBPP / 8, nTo = placed.m_nBPP / 8;
  BYTE* const pFirstRow = static_cast<BYTE*>(placed.m_pBits);
  for (int x = 0; x < nWidth; ++x) memcpy(pFirstRow + x * nTo, &around, nTo);
  for (int y = 1; y < nHeight; ++y)
    memcpy(pFirstRow + static_cast<size_t>(y) * placed.m_nPitch, pFirstRow,
           static_cast<size_t>(nWidth) * nTo);
  for (int y = 0; y < m_nHeight; ++y) {
    const BYTE* pFrom = static_cast<const BYTE*>(m_pBits) + static_cast<size_t>(y) * m_nPitch;
    BYTE* pTo = static_cast<BYTE*>(placed.m_pBits) +
                static_cast<size_t>(at.nTop + y) * placed.m_nPitch + at.nLeft * nTo;
    for (int x = 0; x < m_nWidth; ++x) {
      memcpy(pTo + x * nTo, pFrom + x * nFrom, 3);
      if (nTo == 4) pTo[x * nTo + 3] = nFrom == 4 ? pFrom[x * nFrom + 3] : BYTE(255);
    }
  }
  placed.m_crTransparent = m_crTransparent;
  *this = std::move(placed);
  return true;
}

COLORREF CImage::SetTransparentColor(COLORREF color) {
  const COLORREF previous = m_crTransparent;
  m_crTransparent = color;
  return previous;
}

HDC CImage::GetDC() const {
  if (!m_hBitmap) return nullptr;
  if (m_nDCUses == 0) {
    m_hDC = CreateCompatibleDC(nullptr);
    if (!m_hDC) return nullptr;
    m_hOldBitmap = SelectObject(m_hDC, m_hBitmap);
  }
  ++m_nDCUses;
  return m_hDC;
}

void CImage::ReleaseDC() const {
  if (m_nDCUses == 0) return;
  if (--m_nDCUses == 0) {
    SelectObject(m_hDC, m_hOldBitmap);
    DeleteDC(m_hDC);
    m_hDC = nullptr;
    m_hOldBitmap = nullptr;
  }
}

BOOL CImage::Draw(HDC hDestDC, const RECT& rectDest) const {
  return Draw(hDestDC, rectDest.left, rectDest.top, rectDest.right - rectDest.left,
              rectDest.bottom - rectDest.top, 0, 0, m_nWidth, m_nHeight);
}

BOOL CImage::Draw(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc,
                  int ySrc, int nSrcWidth, int nSrcHeight) const {
  HDC hSrcDC = GetDC();
  if (!hSrcDC) return FALSE;
  BOOL bDrawn;
  if (m_bAlpha) {
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    bDrawn = AlphaBlend(hDestDC, xDest, yDest, nDestWidth, nDestHeight, hSrcDC, xSrc, ySrc,
                        nSrcWidth, nSrcHeight, blend);
  } else if (m_crTransparent != CLR_INVALID) {
    bDrawn = TransparentBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, hSrcDC, xSrc, ySrc,
                            nSrcWidth, nSrcHeight, m_crTransparent);
  } else {
    bDrawn = DrawCopied(hDestDC, xDest, yDest, nDestWidth, nDestHeight, hSrcDC, xSrc, ySrc,
                        nSrcWidth, nSrcHeight);
  }
  ReleaseDC();
  return bDrawn;
}

// Drawn smaller than it is, the picture is first stretched into a copy of the drawn size in its
// own format: the system converts the whole source to the destination's format before it
// stretches, which costs the time and memory of the whole picture at every draw (memory the
// system's allocator may keep afterwards) where the copy costs those of what is seen. The pixels
// picked are the same.
BOOL CImage::DrawCopied(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                        HDC hSrcDC, int xSrc, int ySrc, int nSrcWidth, int nSrcHeight) const {
  const bool bShrunk = nDestWidth > 0 && nDestHeight > 0 && nSrcWidth > 0 && nSrcHeight > 0 &&
                       (nDestWidth < nSrcWidth || nDestHeight < nSrcHeight);
  CImage shrunk;
  HDC hShrunkDC = bShrunk && shrunk.MakeSection(nDestWidth, nDestHeight, m_nBPP) ? shrunk.GetDC()
                                                                                 : nullptr;
  if (hShrunkDC && StretchPicked(hShrunkDC, 0, 0, nDestWidth, nDestHeight, hSrcDC, xSrc, ySrc,
                                 nSrcWidth, nSrcHeight, SRCCOPY))
    return StretchPicked(hDestDC, xDest, yDest, nDestWidth, nDestHeight, hShrunkDC, 0, 0,
                         nDestWidth, nDestHeight, SRCCOPY);
  return StretchPicked(hDestDC, xDest, yDest, nDestWidth, nDestHeight, hSrcDC, xSrc, ySrc,
                       nSrcWidth, nSrcHeight, SRCCOPY);
}

BOOL CImage::StretchBlt(HDC hDestDC, const RECT& rectDest, DWORD dwROP) const {
  HDC hSrcDC = GetDC();
  if (!hSrcDC) return FALSE;
  const BOOL bDrawn = StretchPicked(hDestDC, rectDest.left, rectDest.top,
                                    rectDest.right - rectDest.left, rectDest.bottom - rectDest.top,
                                    hSrcDC, 0, 0, m_nWidth, m_nHeight, dwROP);
  ReleaseDC();
  return bDrawn;
}
