// The window that owns a box or common dialog the framework shows.
#pragma once
#include <windows.h>

// `preferred` (or, without one, the calling thread's active window), lifted to its top-level
// window and then to that window's most recently active popup; NULL when the thread has none.
HWND AfxGetSafeOwner(HWND preferred);
