// A test program that imports a library whose start fails (RefusingLibrary.cpp): Wine ends it
// before its main, as a program whose start fails under load looks to the test command.
#include <gtest/gtest.h>

extern "C" __declspec(dllimport) int RefusingLibraryValue();

TEST(RefusedStart, NeverRuns) { FAIL() << "ran past its start: " << RefusingLibraryValue(); }
