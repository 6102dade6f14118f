// Whether a window still has something to paint. A window paints only once its thread's queue is
// empty, so a window with nothing left to paint has handled what was posted to it before: the
// condition every check of its pixels, or of a set-up it finishes through its queue, waits for.
#pragma once
#include <windows.h>

// True while the shown window or one of its shown descendants has an area to paint.
bool HasUnpainted(HWND top);
