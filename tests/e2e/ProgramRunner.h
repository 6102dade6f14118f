// Starts one of the programs in bin/ and finds its top-level window.
#pragma once
#include <windows.h>
#include <string>

class ProgramRunner {
public:
  explicit ProgramRunner(const std::wstring& exeName);
  ~ProgramRunner();  // ends the process if it still runs

  bool Start();
  // The first visible top-level window of the process with this caption, or null after timeoutMs.
  HWND WaitForWindow(const wchar_t* caption, DWORD timeoutMs = 20000) const;
  // Waits for the process to end; false on timeout.
  bool WaitForExit(DWORD timeoutMs, DWORD* exitCode);

private:
  std::wstring path_;
  PROCESS_INFORMATION pi_{};
};
