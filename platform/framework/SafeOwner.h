// The window that owns a box or common dialog the framework shows.
#pragma once
#include <windows.h>

// The window the user is in, among `preferred` (without one, the calling thread's main window,
// else its active window) and the popups it owns: its top-level window's most recently active
// popup (an open modal dialog, the newest of nested ones, or the window itself), never a hidden
// one nor one of another thread than the top-level window's. Owned by that window, a box keeps a
// modal dialog modal, and that dialog is active again with the keys once the box closes. NULL
// when there is no such window.
HWND AfxGetSafeOwner(HWND preferred);
