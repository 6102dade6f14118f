#include "platform/atlimage/CKwXImage.h"

#include <cstring>

int CKwXImage::LoadImageFromMemory(CKwXImage& image, const void* pBytes, size_t nCount) {
  if (!pBytes || nCount == 0 || nCount > 0x7FFFFFFF) return 1;
  HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, nCount);
  if (!hBlock) return 1;
  void* pBlock = GlobalLock(hBlock);
  if (!pBlock) {
    GlobalFree(hBlock);
    return 1;
  }
  memcpy(pBlock, pBytes, nCount);
  GlobalUnlock(hBlock);
  IStream* pStream = nullptr;
  // The stream frees the block when it is released.
  if (FAILED(CreateStreamOnHGlobal(hBlock, TRUE, &pStream)) || !pStream) {
    GlobalFree(hBlock);
    return 1;
  }
  image.Load(pStream);
  pStream->Release();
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
  HDC hSrcDC = image.GetDC();
  if (!hSrcDC) return;
  for (int x = rect.left; x < rect.right; x += nWidth) {
    const int nTileWidth = x + nWidth > rect.right ? rect.right - x : nWidth;
    for (int y = rect.top; y < rect.bottom; y += nHeight) {
      const int nTileHeight = y + nHeight > rect.bottom ? rect.bottom - y : nHeight;
      BitBlt(hDestDC, x, y, nTileWidth, nTileHeight, hSrcDC, 0, 0, SRCCOPY);
    }
  }
  image.ReleaseDC();
}
