#include "book/TempBookFileLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Another instance holds the temporary book file: a bounded wait for it ends at its time, or at
// once when its stop is set, without the lock. Each wait runs on a thread of its own, which the
// test waits for within a bound; one that does not end there fails and is let go.
TEST(TempBookFileLockTest, ABoundedWaitEndsWithoutALockHeldElsewhere) {
  auto pOtherInstance = std::make_unique<TempBookFileLock>();
  ASSERT_TRUE(pOtherInstance->IsHeld());
  const HANDLE hStop = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  const struct {
    const char* name;
    HANDLE hStop;
    DWORD dwTimeout;
  } cases[] = {{"its time up", nullptr, 0}, {"its stop set", hStop, INFINITE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HANDLE hEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> bHeld{true};
    std::thread waiter([&] {
      {
        TempBookFileLock lock(c.hStop, c.dwTimeout);
        bHeld = lock.IsHeld();
      }
      SetEvent(hEnded);
    });
    const bool bEnded = WaitForSingleObject(hEnded, 30000) == WAIT_OBJECT_0;
    if (!bEnded) pOtherInstance.reset();
    waiter.join();
    CloseHandle(hEnded);
    ASSERT_TRUE(bEnded) << "the wait did not end";
    EXPECT_FALSE(bHeld);
  }
  CloseHandle(hStop);
}

}  // namespace
