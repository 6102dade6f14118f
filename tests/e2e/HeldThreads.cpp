#include "tests/e2e/HeldThreads.h"

#include <tlhelp32.h>

std::set<DWORD> HeldThreads::ThreadsOf(DWORD processId) {
  std::set<DWORD> ids;
  const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return ids;
  THREADENTRY32 entry = {sizeof entry};
  for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == processId) ids.insert(entry.th32ThreadID);
  ::CloseHandle(snapshot);
  return ids;
}

bool HeldThreads::Hold(const std::function<bool(DWORD threadId)>& which) {
  for (DWORD id : ThreadsOf(processId_)) {
    if (heldIds_.count(id) || !which(id)) continue;
    const HANDLE thread = ::OpenThread(THREAD_SUSPEND_RESUME, FALSE, id);
    if (!thread) continue;
    if (::SuspendThread(thread) == static_cast<DWORD>(-1)) {
      ::CloseHandle(thread);
      continue;
    }
    heldIds_.insert(id);
    held_.push_back(thread);
  }
  return !held_.empty();
}

void HeldThreads::Release() {
  for (HANDLE thread : held_) {
    ::ResumeThread(thread);
    ::CloseHandle(thread);
  }
  held_.clear();
  heldIds_.clear();
}
