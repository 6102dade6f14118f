/*
 * Wraps the tool-tip control's messages for registering, changing and querying tools. Each tool
 * operation builds a TTTOOLINFOW in FillInToolInfo, adds its own fields and sends it to the
 * control, which holds the tools. The window and nIDTool together are the tool's key, so later
 * calls must pass the same pair as AddTool did. Create has to succeed before the other methods
 * have a window to talk to.
 */
#include "platform/framework/CToolTipCtrl.h"

#include "platform/framework/AfxModule.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
  BOOL created = CreateEx(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd->GetSafeHwnd(), nullptr);
  // Raises the tip above other windows; the flags keep its place and size and leave the activation
  // where it is.
  if (created) SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return created;
}

void CToolTipCtrl::FillInToolInfo(TTTOOLINFOW& ti, CWnd* pWnd, UINT_PTR nIDTool) const {
  ti = {};
  // The structure as the version-5 controls know it, which every version accepts.
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  HWND hWnd = pWnd->GetSafeHwnd();
  // With id 0 the window is the tool: its handle becomes uId and its parent becomes hwnd. With id
  // 5, uId is 5 and hwnd is the window itself.
  if (nIDTool == 0) {
    ti.hwnd = ::GetParent(hWnd);
    ti.uFlags = TTF_IDISHWND;
    ti.uId = reinterpret_cast<UINT_PTR>(hWnd);
  } else {
    ti.hwnd = hWnd;
    ti.uId = nIDTool;
  }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCWSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  TTTOOLINFOW ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  // A numbered tool without a rectangle gets the client area as it is now; after a resize it needs
  // SetToolRect. A whole-window tool needs no rectangle.
  if (lpRectTool)
    ti.rect = *lpRectTool;
  else if (nIDTool != 0)
    pWnd->GetClientRect(&ti.rect);
  // Tools of whole windows and rectangles are both followed by subclassing their window.
  ti.uFlags |= TTF_SUBCLASS;
  // Used by the control just when lpszText carries a string resource id instead of a pointer.
  ti.hinst = AfxGetResourceHandle();
  ti.lpszText = const_cast<LPWSTR>(lpszText);
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  // The id travels in the low 16 bits of the pointer, and the control loads the string from
  // ti.hinst.
  return AddTool(pWnd, MAKEINTRESOURCEW(nIDText), lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
  TTTOOLINFOW ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCWSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
  TTTOOLINFOW ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  ti.hinst = AfxGetResourceHandle();
  ti.lpszText = const_cast<LPWSTR>(lpszText);
  SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
  TTTOOLINFOW ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  // lpRect is read unconditionally, so it must not be null; the rectangle is in pWnd's client
  // coordinates.
  ti.rect = *lpRect;
  SendMessage(TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
}

BOOL CToolTipCtrl::GetToolInfo(TTTOOLINFOW& toolInfo, CWnd* pWnd, UINT_PTR nIDTool) const {
  FillInToolInfo(toolInfo, pWnd, nIDTool);
  return static_cast<BOOL>(
      ::SendMessageW(m_hWnd, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&toolInfo)));
}
