// The reader's animation waits for the vertical retrace between frames where the OpenGL driver
// offers it (the "WGL_EXT_swap_control" extension).
#pragma once
#include <windows.h>

using WglSwapIntervalProc = BOOL(WINAPI*)(int nInterval);
using WglGetSwapIntervalProc = int(WINAPI*)();

struct SwapIntervalProcs
{
    WglSwapIntervalProc pfnSwapInterval = nullptr;
    WglGetSwapIntervalProc pfnGetSwapInterval = nullptr;
};

// The two entry points of the extension, looked up in the current context when the context's
// extension string names it; none without a string (no current context) or without the name.
SwapIntervalProcs FindSwapIntervalProcs(const char* pszExtensions);

// With both entry points, an interval not above 0 becomes 1. Returns whether it was set.
bool ApplySwapInterval(const SwapIntervalProcs& procs);

// The animation window's step after its OpenGL state: the current context's extension string,
// the entry points (kept for the process once found) and the interval.
void InitSwapInterval();
