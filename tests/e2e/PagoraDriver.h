// Drives a running Pagora from outside: finds its main window by the window property "Pagora" and
// waits for the navigation bar's status text to empty.
#pragma once
#include "tests/e2e/ProgramDriver.h"

class PagoraDriver : public ProgramDriver {
 public:
  PagoraDriver() : ProgramDriver(L"Pagora.exe") {}

  // Starts bin/Pagora.exe and waits for its main window; false when it did not come.
  bool Start() {
    return StartAndFind([](DWORD pid) { return TopWindow(pid, nullptr, L"Pagora"); });
  }
  // Waits until the status text (static 1042 of the navigation bar) is empty.
  bool WaitForStatusEmpty(DWORD timeoutMs = 60000) const { return WaitForEmptyText(1042, timeoutMs); }
};
