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

// A skinned control asks its dialog for a tool tip. wParam: the control's text (LPCWSTR);
// lParam: the control (CWnd*). The dialog answers 0 when it registered the "<text>_TIP" entry of
// the UI string dictionary, 2 when there is no such entry, 1 when an argument is missing.
constexpr UINT WM_KWSKIN_ADDCTRLTIP = 0x85D;

// Sent by a skinned dialog to itself when its caption icon is clicked (no arguments).
constexpr UINT WM_KWDLG_CAPTIONICON = 0x85E;

// The hit code of a skinned dialog's caption icon; the system defines none with this value.
constexpr UINT HTKWCAPTIONICON = 22;

}  // namespace NS_KwWinCtrl
