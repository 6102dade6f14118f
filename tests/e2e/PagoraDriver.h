// Drives a running Pagora from outside: finds its main window by the window property "Pagora" and
// reads the navigation bar's status text.
#pragma once
#include "tests/e2e/ProgramDriver.h"

// The caption tool bar's Open command.
constexpr UINT kCaptionOpen = 0x915;

class PagoraDriver : public ProgramDriver {
 public:
  PagoraDriver() : ProgramDriver(L"Pagora.exe") {}

  // Starts bin/Pagora.exe and waits for its main window; false when it did not come.
  bool Start() {
    return StartAndFind([](DWORD pid) { return TopWindow(pid, nullptr, L"Pagora"); });
  }
  // The status text: static 1042 of the navigation bar.
  std::wstring StatusText() const { return TextOf(Child(kStatusId)); }
  // Waits until the status text is empty.
  bool WaitForStatusEmpty(DWORD timeoutMs = 60000) const { return WaitForEmptyText(kStatusId, timeoutMs); }

 private:
  static constexpr int kStatusId = 1042;
};
