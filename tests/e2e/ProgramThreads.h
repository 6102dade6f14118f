// What the threads of another program are doing, told when a wait on the program reached its bound:
// whether its user-interface thread worked all along (work that takes that long) or was held (a
// wait of its own that answers no sent message, a lock, a loop), and where each thread stands. A
// failure past the hang bound then names its cause, as one seen once in a loaded run must.
#pragma once
#include <windows.h>

#include <string>

class ProgramThreads {
 public:
  // Notes the processor time the thread `uiThreadId` of the process has used so far.
  ProgramThreads(DWORD processId, DWORD uiThreadId);

  // Every thread of the process: its id, the processor time it used, and its backtrace (module,
  // function, offset), the user-interface thread first with the time it used since this was made.
  // A frame of a shipped program, whose symbols the build moved to <program>.debug in its build
  // folder, shows as module and address: `nm -C --numeric-sort` of that file names its function.
  std::string Describe() const;

 private:
  const DWORD processId_;
  const DWORD uiThreadId_;
  const ULONGLONG uiTimeBefore_;  // in 100 ns units
  const DWORD tickBefore_;
};
