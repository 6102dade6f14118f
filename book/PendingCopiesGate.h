// The media working copies an e-book writes after its cover shows: until they are whole, a player
// that opens one waits, so it never renders an empty or half-written file (nor holds one open
// while it is written). One gate for the process; it stands open while nothing is being written.
#pragma once
#include <windows.h>

// The loader closes the gate before it hands the book over, and opens it when the copies are
// written or given up.
void ClosePendingCopiesGate();
void OpenPendingCopiesGate();

// Waits at most dwTimeout milliseconds for the gate to open; true when it is open. A player waits
// on its window's thread: the thread's windows are painted meanwhile, and input that comes is
// refused with a beep, so nothing done during the wait acts after it.
bool WaitForPendingCopies(DWORD dwTimeout);
