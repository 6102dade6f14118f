// The temporary book file "PagoraTemp.efx" has one fixed name in a folder that every running
// instance of both programs shares. Whoever writes, reads and deletes it holds this lock for the
// whole time, so two instances publishing or loading at once never use each other's file.
#pragma once
#include <windows.h>

// The name of the machine-wide mutex; both programs use it.
constexpr wchar_t kTempBookFileMutexName[] = L"PagoraTempBookFile";

class TempBookFileLock {
 public:
  // Waits until no other thread or process holds the lock.
  TempBookFileLock();
  ~TempBookFileLock();
  TempBookFileLock(const TempBookFileLock&) = delete;
  TempBookFileLock& operator=(const TempBookFileLock&) = delete;

 private:
  HANDLE m_hMutex;
  bool m_bOwned = false;
};
