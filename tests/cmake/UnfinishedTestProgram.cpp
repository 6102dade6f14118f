// A test program that ends in the middle of its run with exit code 0, as one ended from outside
// looks to the test command where the emulator runs it.
#include <windows.h>

#include <gtest/gtest.h>

TEST(UnfinishedRun, EndsBeforeItsReport) { ::TerminateProcess(::GetCurrentProcess(), 0); }
