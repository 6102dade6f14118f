/*
 * Draws the text of m_strInfo straight to the window's DC, so DrawInfo can be called at any time
 * after a text change without waiting for WM_PAINT. The control's own style bits decide the text
 * layout through InfoTextFlags.
 */
#include "bookview/CKwInfoShowStatic.h"

IMPLEMENT_DYNAMIC(CKwInfoShowStatic, CStatic)

BEGIN_MESSAGE_MAP(CKwInfoShowStatic, CStatic)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

UINT InfoTextFlags(DWORD dwStyle) {
  static const UINT kAlign[4] = {DT_LEFT, DT_CENTER, DT_RIGHT, DT_LEFT};
  UINT flags = kAlign[dwStyle & 3];
  if (dwStyle & SS_CENTERIMAGE) flags |= DT_VCENTER | DT_SINGLELINE;
  if (dwStyle & SS_NOPREFIX) flags |= DT_NOPREFIX;
  if (dwStyle & 0xC000) flags |= DT_WORD_ELLIPSIS;
  if ((dwStyle & SS_ELLIPSISMASK) == SS_ENDELLIPSIS) flags |= DT_END_ELLIPSIS;
  if ((dwStyle & SS_ELLIPSISMASK) == SS_PATHELLIPSIS) flags |= DT_PATH_ELLIPSIS;
  // The mask includes the centring and ellipsis bits, so SS_CENTER with SS_CENTERIMAGE gives
  // DT_CENTER, DT_VCENTER and DT_SINGLELINE without word breaks.
  if (!(dwStyle & 0xC20C)) flags |= DT_WORDBREAK;
  return flags;
}

void CKwInfoShowStatic::DrawInfo() {
  if (!m_hWnd) return;
  HDC dc = ::GetDC(m_hWnd);
  RECT rect;
  ::GetClientRect(m_hWnd, &rect);
  ::FillRect(dc, &rect, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HGDIOBJ oldPen = ::SelectObject(dc, pen);
  HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
  ::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
  HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(255, 255, 255));
  ::InflateRect(&rect, -3, -3);
  ::DrawTextW(dc, m_strInfo, -1, &rect, InfoTextFlags(static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE))));
  ::SelectObject(dc, oldFont);
  ::SelectObject(dc, oldPen);
  ::SelectObject(dc, oldBrush);
  ::DeleteObject(pen);
  ::ReleaseDC(m_hWnd, dc);
}

// The short-lived CPaintDC validates the update region; without it Windows would keep sending
// WM_PAINT.
void CKwInfoShowStatic::OnPaint() {
  { CPaintDC dc(this); }
  DrawInfo();
}

// DrawInfo fills the whole client area, so erasing first would only add flicker.
BOOL CKwInfoShowStatic::OnEraseBkgnd(CDC*) { return TRUE; }
