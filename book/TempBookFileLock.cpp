#include "book/TempBookFileLock.h"

TempBookFileLock::TempBookFileLock() : m_hMutex(CreateMutexW(nullptr, FALSE, kTempBookFileMutexName)) {
  // An owner that ended without releasing leaves the mutex abandoned: it is ours then all the
  // same. Without a mutex at all the file is used unguarded rather than not at all.
  if (m_hMutex) {
    const DWORD result = WaitForSingleObject(m_hMutex, INFINITE);
    m_bOwned = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
  }
}

TempBookFileLock::~TempBookFileLock() {
  if (m_bOwned) ReleaseMutex(m_hMutex);
  if (m_hMutex) CloseHandle(m_hMutex);
}
