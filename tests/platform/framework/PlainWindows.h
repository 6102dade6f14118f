// Bare top-level windows for the stacking tests: a white window of no behaviour of its own, and
// where it stands in the system's order.
#pragma once
#include <windows.h>

// A 300 x 200 window at (x, 40) owned by `owner` (or none), with the style given.
HWND CreatePlainTopLevel(HWND owner, DWORD style, int x);

// Whether `upper` stands above `lower` in the order of top-level windows.
bool IsAbove(HWND upper, HWND lower);
