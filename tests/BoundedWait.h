// A wait of a test on something outside it (a program, a window, a Unix process): polled, and
// bounded by the hang bound, so only a hang fails it; after one hang the test's later waits look
// once (HangBound).
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/HangBound.h"

// Polls until `done` holds; a failure names `what` was awaited and how long. A wait inside
// `done` that runs out its bound ends this one too.
template <class Done>
::testing::AssertionResult BoundedWait(const char* what, Done done, DWORD timeoutMs = kHangMs) {
  const DWORD bound = HangBound::Left(timeoutMs);
  for (DWORD start = ::GetTickCount(); !done();) {
    if (::GetTickCount() - start >= bound || !HangBound::Left(bound))
      return ::testing::AssertionFailure() << HangBound::RanOut(what, bound);
    ::Sleep(50);
  }
  return ::testing::AssertionSuccess();
}
