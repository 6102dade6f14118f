// The bound of every wait of a test on a program or a window (its answer, a change it makes, a
// tick of its timer, its end): one that only a hang reaches. The programs run natively or under
// the emulator, alone or beside other work, so one step takes from milliseconds to minutes; a test
// that fails past this bound names what it waited for. The build sets it (PAGORA_HANG_SECONDS in
// cmake/Pagora.cmake) and makes every test's time limit a multiple of it, so that message comes
// before the test's time runs out.
#pragma once
#include <windows.h>

constexpr DWORD kHangMs = PAGORA_HANG_SECONDS * 1000;
