/*
 * Launches a program, polls the top-level windows until a visible one belongs to that process,
 * then closes it and waits for its end. The time returned leaves out the closing; -1 means a
 * failed start or no window.
 */
#include "tests/bench/StartupTiming.h"

#include "tests/bench/BenchFigures.h"

#include <windows.h>

namespace {

constexpr double kWindowBoundSeconds = 60;
constexpr DWORD kCloseBoundMs = 10000;

struct WindowSearch {
  DWORD dwProcessId;
  HWND hFound;
};

BOOL CALLBACK FindShownWindow(HWND hWnd, LPARAM lParam) {
  auto* search = reinterpret_cast<WindowSearch*>(lParam);
  DWORD dwProcessId = 0;
  GetWindowThreadProcessId(hWnd, &dwProcessId);
  // TRUE goes on to the next window; FALSE below ends the enumeration at the first match.
  if (dwProcessId != search->dwProcessId || !IsWindowVisible(hWnd)) return TRUE;
  search->hFound = hWnd;
  return FALSE;
}

}  // namespace

double TimeToWindow(const std::wstring& program) {
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  // CreateProcessW may write into the command line, so it needs a modifiable buffer.
  std::wstring commandLine = L"\"" + program + L"\"";
  const double t0 = NowSeconds();
  if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &si, &pi))
    return -1;
  WindowSearch search = {pi.dwProcessId, nullptr};
  double dSeconds = -1;
  while (NowSeconds() - t0 < kWindowBoundSeconds) {
    EnumWindows(FindShownWindow, reinterpret_cast<LPARAM>(&search));
    if (search.hFound) {
      dSeconds = NowSeconds() - t0;
      break;
    }
    // The 1 ms wait also paces the polling.
    if (WaitForSingleObject(pi.hProcess, 1) == WAIT_OBJECT_0) break;  // ended without a window
  }
  if (search.hFound) PostMessageW(search.hFound, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(pi.hProcess, kCloseBoundMs) != WAIT_OBJECT_0) {
    TerminateProcess(pi.hProcess, 1);
    // TerminateProcess only begins the ending; a caller may delete the program file next.
    WaitForSingleObject(pi.hProcess, kCloseBoundMs);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return dSeconds;
}
