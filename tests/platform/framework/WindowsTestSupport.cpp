/*
 * Drains message queues, brings windows to the front and creates host windows and system controls
 * for tests. MakeForeground drains the queue after each request, so activation messages are
 * handled before it looks.
 */
#include "tests/platform/framework/WindowsTestSupport.h"

void PumpPending() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

bool MakeForeground(HWND wnd) {
  // Gives up after 200 tries 50 ms apart, about ten seconds.
  for (int tries = 0; tries < 200; ++tries) {
    ::SetForegroundWindow(wnd);
    PumpPending();
    if (::GetForegroundWindow() == wnd && ::GetActiveWindow() == wnd) return true;
    ::Sleep(50);
  }
  return false;
}

HostWindow::HostWindow() {
  CreateEx(0, nullptr, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 420, 320,
           nullptr, nullptr);
}

HWND CreateRawChild(LPCWSTR className, DWORD style, UINT id, HWND parent, LPCWSTR text) {
  // For a child window the menu argument carries the control id.
  return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 10, 10, 150, 24, parent,
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleHandleW(nullptr),
                         nullptr);
}

std::wstring TextOf(HWND hWnd) {
  wchar_t text[512] = {};
  GetWindowTextW(hWnd, text, 512);
  return text;
}
