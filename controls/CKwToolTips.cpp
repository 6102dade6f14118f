/*
 * Adds rectangle tools to a common-control tool tip by filling a TTTOOLINFOW for the owner window
 * and sending it to the control.
 */
#include "controls/CKwToolTips.h"

namespace NS_KwWinCtrl {

IMPLEMENT_DYNAMIC(CKwToolTips, CToolTipCtrl)

BEGIN_MESSAGE_MAP(CKwToolTips, CToolTipCtrl)
END_MESSAGE_MAP()

BOOL CKwToolTips::AddTool(LPCRECT lpRect, UINT_PTR nIDTool, LPCWSTR lpszText) {
  TTTOOLINFOW ti = {};
  ti.cbSize = sizeof(ti);
  ti.uFlags = TTF_SUBCLASS;
  ti.hwnd = GetOwner()->GetSafeHwnd();
  ti.uId = nIDTool;
  // Without a rectangle the zeroed one stays, which contains no point.
  if (lpRect) ti.rect = *lpRect;
  ti.lpszText = const_cast<LPWSTR>(lpszText);
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
}

}  // namespace NS_KwWinCtrl
