// A test program that ends with exit code 3 before its main prints anything, as one whose start
// fails looks to the test command.
#include <windows.h>

#include <gtest/gtest.h>

namespace {
const int kEnded = (::ExitProcess(3), 0);
}  // namespace

TEST(EarlyExit, NeverRuns) { FAIL() << "ran past its start, exit code " << kEnded; }
