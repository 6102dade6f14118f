// Small helpers of the window-layer tests.
#pragma once
#include <windows.h>

#include <string>

#include "platform/framework/FrameworkWindows.h"

// Dispatches every message waiting in the calling thread's queue.
void PumpPending();

// Makes the window the foreground window, as a click on it does; false when it did not become
// that within the bound.
bool MakeForeground(HWND wnd);

// A visible top-level window for controls to live in; destroyed with the object.
class HostWindow : public CWnd {
 public:
  HostWindow();
};

// A system control as a child of `parent`, owned by no framework object.
HWND CreateRawChild(LPCWSTR className, DWORD style, UINT id, HWND parent, LPCWSTR text = L"");

// The window's text.
std::wstring TextOf(HWND hWnd);
