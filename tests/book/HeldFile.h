// A file held open without sharing while the object lives, as another program may hold it: no one
// else can open it, to read or otherwise.
#pragma once
#include <windows.h>

class HeldFile {
 public:
  explicit HeldFile(LPCWSTR pszPath)
      : handle_(CreateFileW(pszPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~HeldFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  bool IsHeld() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};
