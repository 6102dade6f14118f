/*
 * Turns encoded picture data into a GDI DIB section and paints it onto a device context. A stream
 * is read whole into memory, its bytes are decoded to pixels, and CreateFromPixels copies those
 * row by row into a section made by Create. Drawing borrows the memory DC through GetDC, picks a
 * blend, a colour key or a plain stretch, and gives the DC back with ReleaseDC. The bitmap, its
 * measures and the counted DC are shared by these methods, so Destroy takes back the DC before it
 * deletes the bitmap.
 */
#include "platform/atlimage/CImage.h"

#include "platform/atlimage/ShownPictures.h"

#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace {

// The stream's bytes, read from its start; the stream is put back at its start.
bool ReadWholeStream(IStream* pStream, std::vector<BYTE>& bytes) {
  STATSTG stat = {};
  LARGE_INTEGER start = {};
  // A size above 0x7FFFFFFF is refused before memory is asked for, which also keeps the later cast
  // to ULONG exact.
  if (FAILED(pStream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart > 0x7FFFFFFF ||
      FAILED(pStream->Seek(start, STREAM_SEEK_SET, nullptr)))
    return false;
  bytes.resize(static_cast<size_t>(stat.cbSize.QuadPart));
  ULONG nRead = 0;
  // An empty stream succeeds without a Read; otherwise a short read counts as failure, even when
  // Read itself reports success.
  const bool bRead =
      bytes.empty() ||
      (SUCCEEDED(pStream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &nRead)) &&
       nRead == bytes.size());
  // The rewind comes first in the condition so that it also happens after a failed read.
  return SUCCEEDED(pStream->Seek(start, STREAM_SEEK_SET, nullptr)) && bRead;
}

// A copy stretched as the system's plain copy stretches (pixels picked, none mixed).
BOOL StretchPicked(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, HDC hSrcDC,
                   int xSrc, int ySrc, int nSrcWidth, int nSrcHeight, DWORD dwROP) {
  // The stretch mode belongs to the caller's DC, so it is put back after the copy.
  const int nOldMode = SetStretchBltMode(hDestDC, COLORONCOLOR);
  const BOOL bDrawn = ::StretchBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, hSrcDC, xSrc,
                                   ySrc, nSrcWidth, nSrcHeight, dwROP);
  SetStretchBltMode(hDestDC, nOldMode);
  return bDrawn;
}

}  // namespace

CImage::CImage() = default;

// The member defaults make this an empty image, so the assignment's Destroy finds nothing to free.
CImage::CImage(CImage&& other) noexcept { *this = std::move(other); }

CImage& CImage::operator=(CImage&& other) noexcept {
  if (this == &other) return *this;
  // The old bitmap goes first, then the other image's DC is closed, so the handle taken over is
  // not still selected into a DC this object does not know.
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
  // Cleared before Destroy, which would otherwise delete the bitmap that now belongs to this
  // object.
  other.m_hBitmap = nullptr;
  other.Destroy();
  return *this;
}

CImage::~CImage() { Destroy(); }

// Overwrites the handle without freeing an earlier one, so the image must be empty when this is
// called. On failure the fields stay as they were.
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
  // Rows are padded to whole 32-bit units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
  // units, so 16 bytes for 15 used.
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

// Outstanding DC uses are dropped first, because GDI does not delete a bitmap still selected into
// a DC. The transparent colour survives, so it applies to the next picture loaded too.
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
  return Load(bytes.data(), bytes.size());
}

HRESULT CImage::Load(const BYTE* pData, size_t nSize) {
  Destroy();
  ImagePixels pixels;
  try {
    if (!DecodeShownPicture(pData, nSize, pixels)) return E_FAIL;
  } catch (const std::bad_alloc&) {
    return E_FAIL;
  }
  return CreateFromPixels(pixels) ? S_OK : E_FAIL;
}

BOOL CImage::CreateFromPixels(const ImagePixels& pixels) {
  if (!Create(pixels.nWidth, pixels.nHeight, pixels.bAlpha ? 32 : 24,
              pixels.bAlpha ? createAlphaChannel : 0))
    return FALSE;
  const int nBytes = m_nBPP / 8;
  for (int y = 0; y < m_nHeight; ++y) {
    BYTE* pOut = static_cast<BYTE*>(m_pBits) + static_cast<ptrdiff_t>(y) * m_nPitch;
    const RGBQUAD* pIn = &PixelAt(pixels, 0, y);
    // An RGBQUAD starts with blue, green and red, so copying 3 bytes drops the fourth and copying
    // 4 keeps it as alpha.
    for (int x = 0; x < m_nWidth; ++x, pOut += nBytes) memcpy(pOut, pIn + x, nBytes);
  }
  return TRUE;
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
    // The DC's original bitmap is remembered because it must be selected back before the DC is
    // deleted.
    m_hOldBitmap = SelectObject(m_hDC, m_hBitmap);
  }
  ++m_nDCUses;
  return m_hDC;
}

void CImage::ReleaseDC() const {
  // A release without a matching GetDC does nothing, so the count cannot fall below zero.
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
  // Alpha takes precedence: a transparent colour set on such a picture is ignored.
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
  // One smaller side is enough: 100x50 drawn at 40x80 goes through a 40x80 copy. Zero or negative
  // extents, which GDI uses for mirroring, take the direct stretch.
  const bool bShrunk = nDestWidth > 0 && nDestHeight > 0 && nSrcWidth > 0 && nSrcHeight > 0 &&
                       (nDestWidth < nSrcWidth || nDestHeight < nSrcHeight);
  CImage shrunk;
  // If the copy or its DC cannot be had, the handle is null and the direct stretch below still
  // draws the picture.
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
