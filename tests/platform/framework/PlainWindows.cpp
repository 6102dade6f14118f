/*
 * Creates top-level windows of one shared class and tells how they are stacked by walking the
 * system's window list upward.
 */
#include "tests/platform/framework/PlainWindows.h"

#include <gtest/gtest.h>

HWND CreatePlainTopLevel(HWND owner, DWORD style, int x) {
  static constexpr wchar_t kClass[] = L"PlainTopLevel";
  // A static local, so only the first call registers the class: registering the same name again
  // would fail.
  static const ATOM registered = [] {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kClass;
    return ::RegisterClassW(&wc);
  }();
  EXPECT_NE(0, registered);
  return ::CreateWindowExW(0, kClass, L"", style, x, 40, 300, 200, owner, nullptr, ::GetModuleHandleW(nullptr),
                           nullptr);
}

bool IsAbove(HWND upper, HWND lower) {
  // Starts one window higher, so a window is never above itself.
  for (HWND w = ::GetWindow(lower, GW_HWNDPREV); w; w = ::GetWindow(w, GW_HWNDPREV))
    if (w == upper) return true;
  return false;
}
