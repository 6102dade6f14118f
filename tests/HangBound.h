// The bound of every wait of a test on a program or a window (its answer, a change it makes, a
// tick of its timer, its end): one that only a hang reaches. The programs run natively or under
// the emulator, alone or beside other work, so one step takes from milliseconds to minutes; a test
// that fails past this bound names what it waited for. The build sets it (PAGORA_HANG_SECONDS in
// cmake/Pagora.cmake) and makes every test's time limit a multiple of it, so that message comes
// before the test's time runs out.
#pragma once
#include <windows.h>

#include <string>

constexpr DWORD kHangMs = PAGORA_HANG_SECONDS * 1000;

// A test that ran out one bound has hung: what it does next waits on the same stuck program, so
// each later wait of that test would run out its bound too, and the test would end only at its
// time limit. Its later waits are given no time (each checks once); the next test starts afresh.
class HangBound {
 public:
  // The time a wait begun now may take: `timeoutMs`, or 0 once a wait of the running test has
  // run out its bound.
  static DWORD Left(DWORD timeoutMs);
  // Notes that a wait for `what` given `timeoutMs` (by Left) ended without what it waited for; one
  // given time has run it out, and the running test has hung. The failure to report: how long it
  // waited, or that it was not waited for after the earlier hang.
  static std::string RanOut(const std::string& what, DWORD timeoutMs);
};
