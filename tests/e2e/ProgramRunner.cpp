/*
 * Launches a program, polls the desktop for its window and waits for its end, all through the
 * process information that Start() fills in. Start() therefore has to succeed before either wait
 * is used. The destructor ends a process that still runs and closes both handles.
 */
#include "tests/e2e/ProgramRunner.h"

#include "tests/BoundedWait.h"

ProgramRunner::ProgramRunner(const std::wstring& exeName, const std::wstring& folder)
    : path_(folder + L"\\" + exeName) {}

ProgramRunner::~ProgramRunner() {
  if (pi_.hProcess) {
    // A wait of 0 ms only polls, so a process that has already ended is not terminated.
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 99);
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
  }
}

bool ProgramRunner::Start() {
  STARTUPINFOW si = {sizeof si};
  // CreateProcessW may write to the command line, so it needs a buffer of its own; the quotes keep
  // a path with spaces in one argument.
  std::wstring cmd = L"\"" + path_ + L"\"";
  return CreateProcessW(path_.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_) != 0;
}

namespace {
struct Search {
  DWORD pid;
  const wchar_t* caption;
  HWND found;
};

BOOL CALLBACK MatchWindow(HWND wnd, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  wchar_t text[256] = L"";
  GetWindowTextW(wnd, text, 256);
  // Returning FALSE stops EnumWindows, so the first match is the one kept.
  if (pid == s->pid && IsWindowVisible(wnd) && lstrcmpW(text, s->caption) == 0) {
    s->found = wnd;
    return FALSE;
  }
  return TRUE;
}
}  // namespace

HWND ProgramRunner::WaitForWindow(const wchar_t* caption, DWORD timeoutMs) const {
  Search s{pi_.dwProcessId, caption, nullptr};
  BoundedWait(
      "a window of the program with the caption",
      [&] {
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&s));
        return s.found != nullptr;
      },
      timeoutMs);
  return s.found;
}

bool ProgramRunner::WaitForExit(DWORD timeoutMs, DWORD* exitCode) {
  const DWORD bound = HangBound::Left(timeoutMs);
  // `exitCode` is written only after the process has ended; on a timeout it keeps the caller's
  // value.
  if (WaitForSingleObject(pi_.hProcess, bound) != WAIT_OBJECT_0) {
    HangBound::RanOut("the program's end", bound);
    return false;
  }
  GetExitCodeProcess(pi_.hProcess, exitCode);
  return true;
}
