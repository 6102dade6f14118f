// What the programs do when a system library they load on its first call (pagora_delay_loaded)
// cannot be loaded, or lacks a function they call. The user is told once per library which
// library failed and which feature goes with it, and each function of that library is answered
// by a stand-in that fails the way the function itself reports failure (a file dialog as if
// cancelled, no sound, no OpenGL drawing, no system codec): the program goes on without the
// feature. A dialog the user asks for is told instead each time it cannot be shown. A function
// without a stand-in cannot be answered; the user is told that the program ends.
#pragma once
#include <windows.h>

#include <delayimp.h>

class DelayLoadFailure {
 public:
  // The toolchain's delay-load helper calls this when a library did not load (dliFailLoadLib:
  // the result stands for the library) or a function was not found (dliFailGetProc: the result
  // is called instead). Null lets the helper raise its exception.
  static FARPROC WINAPI OnFailure(unsigned notice, PDelayLoadInfo info);

  // The stand-in for the function of the library ("comdlg32.dll"); null when the program cannot go
  // on without it: a library not loaded so, or a function that has none.
  static FARPROC StandInFor(LPCSTR pszLibrary, LPCSTR pszFunction);

 private:
  // Tells the user once per library; the first of two threads that fail together tells. Every
  // message is shown over the main window, whichever thread made the call.
  static void TellOnce(LPCSTR pszLibrary, LPCSTR pszMissingFunction);
  static void TellProgramEnds(LPCSTR pszLibrary, LPCSTR pszMissingFunction);
  // The module handed to the helper for a library that did not load: the program itself, which
  // exports nothing, so every function of that library is looked up in vain and gets its
  // stand-in.
  static HMODULE ModuleWithoutExports();
};
