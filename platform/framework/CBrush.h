/*
 * Wraps a GDI brush handle held in m_hObject. The creating calls pass a new handle to Attach,
 * except for system colour brushes, which are stored directly.
 */
#pragma once
#include "platform/framework/CGdiObject.h"

class CBitmap;

class CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)

 public:
  CBrush() = default;
  // The creation result is dropped here; a caller that needs it uses the default constructor and
  // then CreateSolidBrush.
  explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
  CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }

  static CBrush* FromHandle(HBRUSH hBrush) { return AfxGdiFromHandle<CBrush>(hBrush); }
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }

  BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
  BOOL CreateHatchBrush(int nIndex, COLORREF crColor) {
    return Attach(::CreateHatchBrush(nIndex, crColor));
  }
  BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush) {
    return Attach(::CreateBrushIndirect(lpLogBrush));
  }
  BOOL CreatePatternBrush(CBitmap* pBitmap);
  // System colour brushes are shared by the system and must never be deleted.
  BOOL CreateSysColorBrush(int nIndex) {
    // The handle is stored below without Attach, so this check is what keeps an existing one from
    // being overwritten.
    if (m_hObject) return FALSE;
    m_hObject = ::GetSysColorBrush(nIndex);
    return m_hObject != nullptr;
  }
  int GetLogBrush(LOGBRUSH* pLogBrush) const { return GetObject(sizeof(LOGBRUSH), pLogBrush); }
};
