#include <gtest/gtest.h>

#include "tests/e2e/HeldThreads.h"
#include "tests/e2e/ProgramRunner.h"

// Becoming the debugger of a program stops its threads wherever they are, here in the middle of
// the system's drawing code: the attach must not make the program run anything there (it once
// froze the program for good when it found a thread inside the C library's allocator), so each of
// many attaches in a row is told of the program, and the program goes on running after each.
TEST(HeldThreads, AttachesToABusyProgramWhereverItStopsIt) {
  ProgramRunner busy(L"busy_program.exe", PAGORA_E2E_FIXTURE_DIR);
  ASSERT_TRUE(busy.Start());
  for (int attach = 0; attach < 300; ++attach) {
    HeldThreads held(busy.ProcessId(), 1);
    ASSERT_TRUE(held.Attached()) << held.Failure() << " (attach " << attach << ")";
  }
  DWORD code = 0;
  EXPECT_FALSE(busy.WaitForExit(0, &code)) << "ended " << code;
}
