// Window messages of the control library. Their values are fixed: skinned windows of both
// programs and the programs' own windows exchange them.
#pragma once
#include <windows.h>

namespace NS_KwWinCtrl {

// Attaches a skinned window to a face. wParam: redraw flag; lParam: the CKwSysCtrlFace*, NULL
// detaches. Every skinned class answers it with its SetFace operation.
constexpr UINT WM_KWSKIN_SETFACE = 0x81D;

// Posted by a skinned edit to its parent when Enter goes down and whenever it loses the focus.
// wParam: 0; lParam: the CKwEdit object.
constexpr UINT WM_KWEDIT_ENDEDIT = 0x81E;

// The dialog value protocol: a 32-bit value a dialog hands to its controls, kept and never
// interpreted. GETVALUE asks a window for the value it keeps (0 from one that keeps none; a
// skinned dialog answers 0); owner-drawn menus fetch their owner's value once and hand it to
// their submenus. SETVALUE gives it in wParam.
constexpr UINT WM_KWSKIN_GETVALUE = 0x857;
constexpr UINT WM_KWSKIN_SETVALUE = 0x858;

// A control asks its dialog for a tool tip. wParam: pointer to the control's text (CString*);
// lParam: the control (CWnd*). The dialog answers 0 when it registered a tip, 2 when the
// dictionary has none for the text, 1 when an argument is missing.
constexpr UINT WM_KWSKIN_ADDCTRLTIP = 0x85D;

}  // namespace NS_KwWinCtrl
