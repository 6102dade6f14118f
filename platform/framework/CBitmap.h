/*
 * Wraps a GDI bitmap handle held in m_hObject. Each creating call makes the handle with GDI and
 * passes it straight to Attach, whose result is the method's own.
 */
#pragma once
#include "platform/framework/CGdiObject.h"

class CDC;

class CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)

 public:
  static CBitmap* FromHandle(HBITMAP hBitmap) { return AfxGdiFromHandle<CBitmap>(hBitmap); }
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }

  // From the resources of AfxGetResourceHandle().
  BOOL LoadBitmap(LPCWSTR lpszResourceName);
  BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEW(nIDResource)); }
  // A null module handle makes the system look among its own predefined bitmaps, so nIDBitmap is
  // an OBM_ value.
  BOOL LoadOEMBitmap(UINT nIDBitmap) {
    return Attach(::LoadBitmapW(nullptr, MAKEINTRESOURCEW(nIDBitmap)));
  }
  BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
  }
  BOOL CreateBitmapIndirect(LPBITMAP lpBitmap) { return Attach(::CreateBitmapIndirect(lpBitmap)); }
  BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
  // Creates an ordinary compatible bitmap; nothing here lets the system discard its contents.
  BOOL CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight) {
    return CreateCompatibleBitmap(pDC, nWidth, nHeight);
  }

  int GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }
  // dwCount is in bytes, and the result is the number of bytes copied, 0 on failure.
  DWORD SetBitmapBits(DWORD dwCount, const void* lpBits) {
    return static_cast<DWORD>(::SetBitmapBits(static_cast<HBITMAP>(m_hObject), dwCount, lpBits));
  }
  DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const {
    return static_cast<DWORD>(::GetBitmapBits(static_cast<HBITMAP>(m_hObject), dwCount, lpBits));
  }
};
