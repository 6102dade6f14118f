/*
 * A child window that paints its client area through its base class; whoever creates it has to
 * size it afterwards.
 */
#include "controls/CKwStubWnd.h"

namespace NS_KwWinCtrl {

BEGIN_MESSAGE_MAP(CKwStubWnd, CKwSysFaceWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CKwStubWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  // The right and bottom of the given rectangle are ignored: {5, 7, 300, 200} becomes {5, 7, 25,
  // 27}.
  RECT corner = {rect.left, rect.top, rect.left + 20, rect.top + 20};
  return CKwSysFaceWnd::Create(lpszClassName, lpszWindowName, dwStyle | WS_CLIPSIBLINGS, corner,
                               pParentWnd, nID, pContext);
}

void CKwStubWnd::OnPaint() {
  CPaintDC dc(this);
  DrawBackground(&dc);
}

}  // namespace NS_KwWinCtrl
