// Checks of a window a program's main window owns (the music window) and of a box over it: that
// they stand above the main window in the stacking Wine reports and on the display, which are
// kept apart, since the two do not always agree.
#pragma once
#include <windows.h>

#include <string>

#include "tests/e2e/ProgramDriver.h"

// The colour most of the screen's rectangle shows; CLR_INVALID when no shot came.
COLORREF ShownColour(const RECT& rc);

// What the screen shows of the owned window and of the box over it (none: null), to see later
// that the main window has covered neither.
struct ShownOverMain {
  RECT strip, box;
  COLORREF stripColour, boxColour;
};
// Read as a reference (ProgramDriver::Reference) once the owned window stands in front of the main
// window and the box in front of the owned window (the foreground window, or above in Wine's
// stacking), and both have painted.
::testing::AssertionResult SeenInFront(const ProgramDriver& program, HWND owned, HWND box, ShownOverMain& seen);

// Wine's stacking of the shown top-level windows, the highest first, with the main window and the
// owned window named, and whether the screen shows the owned window as it was seen in front: what
// a failed check prints from before and after a step.
std::string StackingNow(HWND main, HWND owned, const ShownOverMain& inFront);

// The box stands above the owned window and the owned window above the main window, in the
// stacking of the windows and on the screen, as they were seen in front (waited for, bounded). A
// failure prints the stacking now, and `before` (StackingNow before the step) when given.
void ExpectAboveTheMainWindow(const ProgramDriver& program, HWND owned, HWND box, const ShownOverMain& inFront,
                              const std::string& before = {});
