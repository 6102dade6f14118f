// Starts one of the programs in bin/ and finds its top-level window.
#pragma once
#include <windows.h>
#include <string>

#include "tests/HangBound.h"

class ProgramRunner {
public:
  // The program `exeName` in bin/, or in `folder` when one is given.
  explicit ProgramRunner(const std::wstring& exeName, const std::wstring& folder = PAGORA_BIN_DIR);
  ~ProgramRunner();  // ends the process if it still runs

  bool Start();
  // The first visible top-level window of the process with this caption, or null after timeoutMs.
  HWND WaitForWindow(const wchar_t* caption, DWORD timeoutMs = kHangMs) const;
  // Waits for the process to end; false on timeout.
  bool WaitForExit(DWORD timeoutMs, DWORD* exitCode);
  DWORD ProcessId() const { return pi_.dwProcessId; }

private:
  std::wstring path_;
  PROCESS_INFORMATION pi_{};
};

// Whether a program's exit code tells a normal end. Pagora's is the framework's result: the wParam
// of the last message its main dialog's loop took; a fault ends a program with an exception code
// (0xC0000000 and up) instead.
inline bool EndedCleanly(DWORD exitCode) { return exitCode < 0x10000; }
