/*
 * Wraps a GDI region handle. The Create functions make a new region and hand it to Attach, whose
 * result they return; the other methods pass the held handle to the GDI call of the same kind.
 * Those calls change or query an existing region, so a Create function or another attachment has
 * to come first.
 */
#pragma once
#include "platform/framework/CGdiObject.h"

class CRgn : public CGdiObject {
  DECLARE_DYNAMIC(CRgn)

 public:
  static CRgn* FromHandle(HRGN hRgn) { return AfxGdiFromHandle<CRgn>(hRgn); }
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }

  /* GDI leaves the right and bottom edges out: (0, 0, 10, 10) covers the pixels 0 to 9 each way. */
  BOOL CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
  BOOL CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
  BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2) {
    return Attach(::CreateEllipticRgn(x1, y1, x2, y2));
  }
  BOOL CreateEllipticRgnIndirect(LPCRECT lpRect) { return Attach(::CreateEllipticRgnIndirect(lpRect)); }
  BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3) {
    return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
  }
  BOOL CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode) {
    return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode));
  }

  /* Reshapes the region already held, so the handle stays the same and nothing is attached. */
  void SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn(*this, x1, y1, x2, y2); }
  void SetRectRgn(LPCRECT lpRect) {
    ::SetRectRgn(*this, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
  }
  int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode) {
    /* GDI writes the result into this object's region, which must therefore exist beforehand. The
       return value is the kind of region produced (NULLREGION, SIMPLEREGION, COMPLEXREGION) or
       ERROR. */
    return ::CombineRgn(*this, static_cast<HRGN>(pRgn1->GetSafeHandle()),
                        static_cast<HRGN>(pRgn2->GetSafeHandle()), nCombineMode);
  }
  int CopyRgn(const CRgn* pRgnSrc) {
    /* RGN_COPY uses just the first source, hence the null second one. */
    return ::CombineRgn(*this, static_cast<HRGN>(pRgnSrc->GetSafeHandle()), nullptr, RGN_COPY);
  }
  BOOL EqualRgn(const CRgn* pRgn) const {
    return ::EqualRgn(*this, static_cast<HRGN>(pRgn->GetSafeHandle()));
  }
  int OffsetRgn(int x, int y) { return ::OffsetRgn(*this, x, y); }
  int OffsetRgn(POINT point) { return ::OffsetRgn(*this, point.x, point.y); }
  int GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox(*this, lpRect); }
  BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
  BOOL PtInRegion(POINT point) const { return ::PtInRegion(*this, point.x, point.y); }
  BOOL RectInRegion(LPCRECT lpRect) const { return ::RectInRegion(*this, lpRect); }
};
