/*
 * Makes buffer swaps wait for the display's retrace. InitSwapInterval feeds the extension string
 * to FindSwapIntervalProcs and passes the resulting pointers to ApplySwapInterval. An OpenGL
 * context must be current on the calling thread, since the string and the entry points are both
 * obtained from it.
 */
#include "bookview/SwapInterval.h"

#include <GL/gl.h>

#include <cstring>

namespace {

// Copied, not cast: each pointer is stored in a variable of the function's exact type.
template <class Proc>
Proc FindWglProc(const char* pszName)
{
    const PROC found = wglGetProcAddress(pszName);
    Proc proc = nullptr;
    static_assert(sizeof(proc) == sizeof(found), "function pointers of one size");
    std::memcpy(&proc, &found, sizeof(proc));
    return proc;
}

}  // namespace

SwapIntervalProcs FindSwapIntervalProcs(const char* pszExtensions)
{
    SwapIntervalProcs procs;
    if (!pszExtensions || !std::strstr(pszExtensions, "WGL_EXT_swap_control")) return procs;
    procs.pfnSwapInterval = FindWglProc<WglSwapIntervalProc>("wglSwapIntervalEXT");
    procs.pfnGetSwapInterval = FindWglProc<WglGetSwapIntervalProc>("wglGetSwapIntervalEXT");
    return procs;
}

bool ApplySwapInterval(const SwapIntervalProcs& procs)
{
    if (!procs.pfnSwapInterval || !procs.pfnGetSwapInterval) return false;
    // An interval already above 0, such as 2, is kept.
    if (procs.pfnGetSwapInterval() > 0) return false;
    procs.pfnSwapInterval(1);
    return true;
}

void InitSwapInterval()
{
    // Found pointers are reused by later calls, while an unsuccessful search is repeated on the
    // next call.
    static SwapIntervalProcs s_procs;
    if (!s_procs.pfnSwapInterval || !s_procs.pfnGetSwapInterval)
        s_procs = FindSwapIntervalProcs(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    ApplySwapInterval(s_procs);
}
