// Translucent popups: the layered-window attributes are looked up at run time, so a system
// without them still runs the program with opaque popups.
#pragma once
#include <windows.h>

namespace NS_KwWinCtrl {

// Adds WS_EX_LAYERED to the window and gives it the opacity (255: opaque) with LWA_ALPHA.
// The result of SetLayeredWindowAttributes, or TRUE when the system has no such function.
BOOL MakeWindowLayered(HWND window, BYTE opacity);

}  // namespace NS_KwWinCtrl
