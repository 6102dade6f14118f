#include "book/TempBookFileLock.h"

TempBookFileLock::TempBookFileLock() : TempBookFileLock(nullptr, INFINITE) {}

TempBookFileLock::TempBookFileLock(HANDLE hStop, DWORD dwTimeout)
    : m_hMutex(CreateMutexW(nullptr, FALSE, kTempBookFileMutexName)) {
  // An owner that ended without releasing leaves the mutex abandoned: it is ours then all the
  // same. Without a mutex at all the file is used unguarded rather than not at all.
  if (!m_hMutex) return;
  const HANDLE handles[2] = {m_hMutex, hStop};
  const DWORD result = WaitForMultipleObjects(hStop ? 2 : 1, handles, FALSE, dwTimeout);
  m_bOwned = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED_0;
}

TempBookFileLock::~TempBookFileLock() {
  if (m_bOwned) ReleaseMutex(m_hMutex);
  if (m_hMutex) CloseHandle(m_hMutex);
}
