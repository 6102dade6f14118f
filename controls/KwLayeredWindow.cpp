/*
 * Makes a window translucent as a whole. The layered style is set first, because
 * SetLayeredWindowAttributes works only on a window that already has it; then the function is
 * looked up by name and called.
 */
#include "controls/KwLayeredWindow.h"

#include <cstring>

namespace NS_KwWinCtrl {

namespace {

using SetLayeredWindowAttributesProc = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);

SetLayeredWindowAttributesProc FindSetLayeredWindowAttributes() {
  // Takes no reference on the module, so there is nothing to release.
  const HMODULE user32 = ::GetModuleHandleW(L"User32.dll");
  const FARPROC found = user32 ? ::GetProcAddress(user32, "SetLayeredWindowAttributes") : nullptr;
  // Copied, not cast: the pointer is stored in a variable of the function's exact type.
  SetLayeredWindowAttributesProc proc = nullptr;
  static_assert(sizeof(proc) == sizeof(found), "function pointers of one size");
  std::memcpy(&proc, &found, sizeof(proc));
  return proc;
}

}  // namespace

BOOL MakeWindowLayered(HWND window, BYTE opacity) {
  ::SetWindowLongW(window, GWL_EXSTYLE, ::GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
  const SetLayeredWindowAttributesProc setAttributes = FindSetLayeredWindowAttributes();
  return setAttributes ? setAttributes(window, 0, opacity, LWA_ALPHA) : TRUE;
}

}  // namespace NS_KwWinCtrl
