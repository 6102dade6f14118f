// A reading of the screen that a later check may take as its reference. The screen shows a state
// the test has seen only when it is read while that state holds (the windows in their stacking,
// painted) and the display has caught up with the paint, which it shows a little after the window
// made it: so it is read while the state is seen to hold before and after the read, and again
// until two readings in a row made so agree.
#pragma once
#include <gtest/gtest.h>

#include <utility>

#include "tests/BoundedWait.h"

// `seen()` confirms the state (it may wait for the program to answer, which gives the display
// time to catch up); `read()` reads the screen; `same(a, b)` compares two readings. `out` is the
// last reading once two agreed, within the hang bound.
template <class Reading, class Seen, class Read, class Same>
::testing::AssertionResult SteadyReading(const char* what, Seen seen, Read read, Same same, Reading& out) {
  bool bLast = false;  // `out` holds a reading made while the state held, and it has held since
  return BoundedWait(what, [&] {
    if (!seen()) return bLast = false;
    Reading now = read();
    if (!seen()) return bLast = false;
    const bool bSteady = bLast && same(out, now);
    out = std::move(now);
    bLast = true;
    return bSteady;
  });
}
