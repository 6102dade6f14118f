// Window messages of the control library. Their values are fixed: skinned windows of both
// programs and the programs' own windows exchange them.
#pragma once
#include <windows.h>

namespace NS_KwWinCtrl {

// Attaches a skinned window to a face. wParam: redraw flag; lParam: the CKwSysCtrlFace*, NULL
// detaches. Every skinned class answers it with its SetFace operation.
constexpr UINT WM_KWSKIN_SETFACE = 0x81D;

// Asks a window for the 32-bit value it keeps (a skinned dialog answers 0). Owner-drawn menus
// fetch their owner's value once and hand it to their submenus.
constexpr UINT WM_KWSKIN_GETVALUE = 0x857;
// Gives a window the dialog value to keep in wParam.
constexpr UINT WM_KWSKIN_SETVALUE = 0x858;

// A control asks its dialog for a tool tip. wParam: pointer to the control's text (CString*);
// lParam: the control (CWnd*).
constexpr UINT WM_KWSKIN_ADDCTRLTIP = 0x85D;

}  // namespace NS_KwWinCtrl
