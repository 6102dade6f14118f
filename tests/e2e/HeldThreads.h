// Threads of another program held (suspended) from outside, so that the work they do can be
// caught in the middle and what the program does meanwhile observed. Let go when this goes.
#pragma once
#include <windows.h>

#include <functional>
#include <set>
#include <vector>

class HeldThreads {
 public:
  explicit HeldThreads(DWORD processId) : processId_(processId) {}
  ~HeldThreads() { Release(); }
  HeldThreads(const HeldThreads&) = delete;
  HeldThreads& operator=(const HeldThreads&) = delete;

  // The ids of the process's threads now.
  static std::set<DWORD> ThreadsOf(DWORD processId);

  // Suspends the process's threads that `which` picks by id and that are not held yet; true when
  // any thread is held.
  bool Hold(const std::function<bool(DWORD threadId)>& which);
  // Lets every held thread go on.
  void Release();

 private:
  DWORD processId_;
  std::set<DWORD> heldIds_;
  std::vector<HANDLE> held_;
};
