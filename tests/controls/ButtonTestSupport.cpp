/*
 * Gives button tests a real popup window to host buttons, along with helpers to paint one and read
 * its tip. Commands and tip requests reach the window as messages and pile up in two public
 * vectors, which tests read directly or through Count. Nothing clears those vectors, so counts run
 * over the window's whole life.
 */
#include "tests/controls/ButtonTestSupport.h"

#include "controls/CMyButton.h"
#include "controls/KwMessages.h"
#include "tests/controls/TestCanvas.h"

void DrawState(CButton& button, Canvas& canvas, UINT itemState) {
  DRAWITEMSTRUCT item = {};
  item.CtlType = ODT_BUTTON;
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = itemState;
  item.hwndItem = button.GetSafeHwnd();
  item.hDC = canvas.hdc();
  ::GetClientRect(button.GetSafeHwnd(), &item.rcItem);
  button.DrawItem(&item);
}

// The caller owns the returned bitmap and must delete it.
HBITMAP SolidBitmap(int width, int height, COLORREF colour) {
  HDC screen = ::GetDC(nullptr);
  // Made from the screen DC because a new memory DC holds a monochrome bitmap and would give a
  // monochrome result.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  HDC memory = ::CreateCompatibleDC(screen);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  HBRUSH brush = ::CreateSolidBrush(colour);
  const RECT all = {0, 0, width, height};
  ::FillRect(memory, &all, brush);
  ::DeleteObject(brush);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return bitmap;
}

BEGIN_MESSAGE_MAP(ButtonParent, CWnd)
  ON_MESSAGE(NS_KwWinCtrl::WM_KWSKIN_ADDCTRLTIP, &ButtonParent::OnAddTip)
END_MESSAGE_MAP()

ButtonParent::ButtonParent() {
  CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(CS_DBLCLKS), L"buttons", WS_POPUP | WS_CLIPCHILDREN,
           20, 20, 240, 160, nullptr, nullptr);
}

ButtonParent::~ButtonParent() {
  // Destroyed here, while the vectors still exist, because children may send messages as they
  // close.
  if (m_hWnd) DestroyWindow();
}

int ButtonParent::Count(UINT id, UINT code) const {
  int count = 0;
  for (const auto& command : commands)
    if (command.first == id && command.second == code) ++count;
  return count;
}

HWND ButtonParent::AddNativeButton(LPCWSTR caption, DWORD style, const RECT& rect, UINT id) {
  return ::CreateWindowExW(0, L"BUTTON", caption, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, m_hWnd,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ::GetModuleHandleW(nullptr),
                           nullptr);
}

void ButtonParent::ShowActive() {
  ShowWindow(SW_SHOW);
  ::SetForegroundWindow(m_hWnd);
  ::SetActiveWindow(m_hWnd);
  UpdateWindow();
}

BOOL ButtonParent::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A control's notification carries its window in lParam; menu and accelerator commands have zero
  // there and are not recorded. For example, wParam 0x00050003 is stored as (3, 5).
  if (lParam) commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
  return CWnd::OnCommand(wParam, lParam);
}

LRESULT ButtonParent::OnAddTip(WPARAM wParam, LPARAM lParam) {
  // The caption is copied, so the sender's string need not outlive the message.
  tips.emplace_back(*reinterpret_cast<const CString*>(wParam), reinterpret_cast<CWnd*>(lParam));
  return 0;
}

CString ToolTipText(NS_KwWinCtrl::CMyButton& button) {
  wchar_t text[100] = {};
  TTTOOLINFOW info = {};
  info.cbSize = TTTOOLINFOW_V2_SIZE;
  info.hwnd = button.GetSafeHwnd();
  info.uId = 1;
  info.lpszText = text;
  button.GetToolTip().SendMessage(TTM_GETTEXTW, 100, reinterpret_cast<LPARAM>(&info));
  return text;
}
