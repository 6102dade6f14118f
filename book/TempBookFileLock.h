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
  // Waits at most dwTimeout milliseconds, and no longer once hStop (an event; may be null) is
  // set: another process may hold the file for as long as it likes, and a window that closes
  // must not wait for it. IsHeld() tells whether the wait ended with the lock.
  TempBookFileLock(HANDLE hStop, DWORD dwTimeout);
  ~TempBookFileLock();
  TempBookFileLock(const TempBookFileLock&) = delete;
  TempBookFileLock& operator=(const TempBookFileLock&) = delete;

  // False only when a bounded wait gave up; without a mutex at all the file is used unguarded.
  bool IsHeld() const { return m_bOwned || !m_hMutex; }

 private:
  HANDLE m_hMutex;
  bool m_bOwned = false;
};
