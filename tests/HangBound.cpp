#include "tests/HangBound.h"

#include <gtest/gtest.h>

namespace {

// The test that hung (null: none has, or no test runs) and what its wait was for. Waits run on
// the test's own thread and on threads it starts, so both are read and written under the lock.
SRWLOCK lock = SRWLOCK_INIT;
const ::testing::TestInfo* hungTest = nullptr;
std::string hungFor;

const ::testing::TestInfo* RunningTest() { return ::testing::UnitTest::GetInstance()->current_test_info(); }

}  // namespace

DWORD HangBound::Left(DWORD timeoutMs) {
  ::AcquireSRWLockShared(&lock);
  const bool hung = hungTest && hungTest == RunningTest();
  ::ReleaseSRWLockShared(&lock);
  return hung ? 0 : timeoutMs;
}

std::string HangBound::RanOut(const std::string& what, DWORD timeoutMs) {
  const ::testing::TestInfo* running = RunningTest();
  ::AcquireSRWLockExclusive(&lock);
  std::string failure;
  if (hungTest && hungTest == running) {
    failure = "did not wait for " + what + ": the test hung before, waiting for " + hungFor;
  } else {
    failure = "waited " + std::to_string(timeoutMs) + " ms for " + what;
    // A look with no time given (is a box shown now?) may well find nothing: no hang.
    if (timeoutMs && running) {
      hungTest = running;
      hungFor = what;
    }
  }
  ::ReleaseSRWLockExclusive(&lock);
  return failure;
}
