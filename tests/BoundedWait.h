// A wait of a test on something outside it (a program, a window, a Unix process): polled, and
// bounded by the hang bound, so only a hang fails it.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/HangBound.h"

// Polls until `done` holds; a failure names `what` was awaited and how long.
template <class Done>
::testing::AssertionResult BoundedWait(const char* what, Done done, DWORD timeoutMs = kHangMs) {
  for (DWORD start = ::GetTickCount(); !done();) {
    if (::GetTickCount() - start > timeoutMs)
      return ::testing::AssertionFailure() << "waited " << timeoutMs << " ms for " << what;
    ::Sleep(50);
  }
  return ::testing::AssertionSuccess();
}
