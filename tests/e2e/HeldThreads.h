// Threads of another program held before they run a single instruction of their own, so that the
// work they would do is caught before it begins, however fast the machine: for a while the test is
// the program's debugger, and the system tells a debugger of each new thread before the thread
// starts. The threads held are the ones the program starts through its C runtime (its own workers,
// not the system's helper threads). The test stops being the debugger as soon as it holds them all;
// they are let go when this goes or on Release.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "tests/HangBound.h"

class HeldThreads {
 public:
  // Becomes the debugger of the running process, to hold the next `count` threads it starts.
  // Attached() says whether that worked and Failure() why not; only threads started after the
  // constructor returns are held. An attach that fails ends the program: one left half made can
  // leave it frozen.
  HeldThreads(DWORD processId, size_t count);
  // Starts the program with the test as its debugger from its first instruction, to hold the
  // first `count` threads it starts. Process() is what starting it gave (the handles are this
  // object's).
  HeldThreads(const std::wstring& program, size_t count);
  ~HeldThreads();
  HeldThreads(const HeldThreads&) = delete;
  HeldThreads& operator=(const HeldThreads&) = delete;

  bool Attached() const { return attached_; }
  // Why the attach failed, for the test's message; empty when it worked.
  const std::string& Failure() const { return failure_; }
  const PROCESS_INFORMATION& Process() const { return process_; }

  // Waits until all the threads asked for are held; false when they were not within the time (or
  // the program ended first).
  bool WaitUntilHeld(DWORD timeoutMs = kHangMs);
  // The ids of the threads held so far.
  std::vector<DWORD> HeldIds() const;
  // Lets every held thread go on.
  void Release();

 private:
  struct Module {
    ULONG_PTR begin;
    ULONG_PTR end;
  };

  static DWORD WINAPI DebugThread(LPVOID self);
  void Debug();
  bool Begin();
  // Ends the debug thread within a bound, ending the program when the thread is stuck in it.
  void StopDebugging();
  void EndProgram();
  // What the event asks of the debugger; false once the debugging is over.
  bool Handle(const DEBUG_EVENT& event, DWORD& continueStatus);
  // From now on the threads the program starts are new.
  void Arm();
  bool StartsInRuntime(LPVOID start) const;

  const DWORD wantedCount_;
  std::wstring program_;
  DWORD processId_ = 0;
  PROCESS_INFORMATION process_ = {};
  HANDLE debuggee_ = nullptr;  // the process as the debug events give it
  bool attached_ = false;
  std::string failure_;
  DWORD attachError_ = 0;  // what refused the attach, set by the debug thread before it ends
  bool armed_ = false;  // told of what was there: threads from now on are new
  std::vector<Module> runtime_;
  mutable CRITICAL_SECTION lock_;
  std::vector<HANDLE> held_;
  std::vector<DWORD> heldIds_;
  HANDLE begun_ = nullptr;     // set once attached (or failed to)
  HANDLE finished_ = nullptr;  // set once the debugging is over
  HANDLE thread_ = nullptr;
  volatile LONG stop_ = 0;
};
