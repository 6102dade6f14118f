// Drives a running e-book (a published reader program) from outside: finds its main window by the
// caption the program's file name gives it and waits for the loader's status text to empty.
#pragma once
#include "tests/e2e/ProgramDriver.h"

class ReaderDriver : public ProgramDriver {
 public:
  // The program at `path` (a published e-book or a reader in bin/).
  explicit ReaderDriver(const std::wstring& path);

  // Starts the program and waits for its main window "[<name>] - PagoraReader v1.7" and for the
  // book to be loaded; false when either did not come.
  bool Start();
  // "[<name>] - PagoraReader v1.7" for the program's file name without its extension.
  const std::wstring& Caption() const { return caption_; }
  // Waits until the status text (static 1005 of the navigation bar) is empty.
  bool WaitForStatusEmpty(DWORD timeoutMs = 60000) const { return WaitForEmptyText(1005, timeoutMs); }

 private:
  std::wstring caption_;
};
