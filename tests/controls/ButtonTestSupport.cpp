#include "tests/controls/ButtonTestSupport.h"

#include "controls/KwMessages.h"

BEGIN_MESSAGE_MAP(ButtonParent, CWnd)
  ON_MESSAGE(NS_KwWinCtrl::WM_KWSKIN_ADDCTRLTIP, &ButtonParent::OnAddTip)
END_MESSAGE_MAP()

ButtonParent::ButtonParent() {
  CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(CS_DBLCLKS), L"buttons", WS_POPUP | WS_CLIPCHILDREN,
           20, 20, 240, 160, nullptr, nullptr);
}

ButtonParent::~ButtonParent() {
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
  if (lParam) commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
  return CWnd::OnCommand(wParam, lParam);
}

LRESULT ButtonParent::OnAddTip(WPARAM wParam, LPARAM lParam) {
  tips.emplace_back(*reinterpret_cast<const CString*>(wParam), reinterpret_cast<CWnd*>(lParam));
  return 0;
}
