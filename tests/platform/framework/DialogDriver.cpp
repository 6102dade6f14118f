/*
 * Watches from a second thread for a visible dialog window of this process and hands the first
 * accepted one to the test's callback, which therefore runs on that thread. The constructor starts
 * the polling; the destructor raises the stop flag and joins, so a callback under way is waited
 * for.
 */
#include "tests/platform/framework/DialogDriver.h"

#include <string>

#include "tests/HangBound.h"
#include "tests/PendingPaint.h"

namespace {

struct DialogSearch {
  const std::function<bool(HWND)>& wanted;
  HWND found = nullptr;
};

// TRUE moves EnumWindows on to the next window; FALSE ends the enumeration with the match stored.
// #32770 is the window class of system dialogs.
BOOL CALLBACK TakeProcessDialog(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<DialogSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  wchar_t cls[32] = {};
  GetClassNameW(window, cls, 32);
  if (pid != GetCurrentProcessId() || !IsWindowVisible(window) || lstrcmpW(cls, L"#32770") != 0) return TRUE;
  if (search->wanted && !search->wanted(window)) return TRUE;
  search->found = window;
  return FALSE;
}

HWND FindProcessDialog(const std::function<bool(HWND)>& wanted) {
  DialogSearch search{wanted};
  const WNDENUMPROC take = &TakeProcessDialog;
  EnumWindows(take, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

std::wstring WindowText(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

DialogDriver::DialogDriver(std::function<void(HWND)> act, std::function<bool(HWND)> wanted)
    : m_thread([this, act, wanted] {
        // Unsigned subtraction keeps the elapsed time right when the tick count wraps.
        for (const DWORD start = GetTickCount(); !m_done && GetTickCount() - start < kHangMs; Sleep(50)) {
          if (HWND dialog = FindProcessDialog(wanted)) {
            // Set up once painted: what its set-up posted to it comes before its first paint.
            for (const DWORD shown = GetTickCount(); HasUnpainted(dialog) && GetTickCount() - shown < kHangMs;)
              Sleep(50);
            m_found = true;
            act(dialog);
            return;
          }
        }
      }) {}

DialogDriver::~DialogDriver() {
  m_done = true;
  m_thread.join();
}
