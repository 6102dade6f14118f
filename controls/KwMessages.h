// Window messages of the control library. Their values are fixed: skinned windows of both
// programs and the programs' own windows exchange them.
#pragma once
#include <windows.h>

namespace NS_KwWinCtrl {

// Attaches a skinned window to a face. wParam: redraw flag; lParam: the CKwSysCtrlFace*, NULL
// detaches. Every skinned class answers it with its SetFace operation.
constexpr UINT WM_KWSKIN_SETFACE = 0x81D;

}  // namespace NS_KwWinCtrl
