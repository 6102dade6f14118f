// The module handles of the running program: where its code and its resources live.
#pragma once
#include <windows.h>

// The program's module (set by the start-up code; the executable's module before that).
HINSTANCE AfxGetInstanceHandle();
void AfxSetInstanceHandle(HINSTANCE instance);

// Where string tables and other resources are looked up; the program's module unless changed.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resource);
