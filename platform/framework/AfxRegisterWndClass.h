// Window classes made on demand for framework windows.
#pragma once
#include <windows.h>

// The window class for windows of the given style, cursor, background and icon (window
// procedure DefWindowProc), registered in the program's module on first use. Equal arguments
// give the same class; the name stays valid for the life of the process.
LPCWSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                            HICON hIcon = nullptr);
