#include "tests/platform/framework/DialogDriver.h"

#include <string>

#include "tests/PendingPaint.h"

namespace {

BOOL CALLBACK TakeProcessDialog(HWND window, LPARAM found) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  wchar_t cls[32] = {};
  GetClassNameW(window, cls, 32);
  if (pid != GetCurrentProcessId() || !IsWindowVisible(window) || lstrcmpW(cls, L"#32770") != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

HWND FindProcessDialog() {
  HWND found = nullptr;
  EnumWindows(TakeProcessDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

std::wstring WindowText(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

DialogDriver::DialogDriver(std::function<void(HWND)> act)
    : m_thread([this, act] {
        for (int tries = 0; tries < 200; ++tries) {
          if (HWND dialog = FindProcessDialog()) {
            // Set up once painted: what its set-up posted to it comes before its first paint.
            for (int waits = 0; waits < 600 && HasUnpainted(dialog); ++waits) Sleep(50);
            m_found = true;
            act(dialog);
            return;
          }
          Sleep(50);
        }
      }) {}

DialogDriver::~DialogDriver() {
  m_thread.join();
}
