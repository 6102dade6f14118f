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
// lParam: the control (CWnd*). The dialog answers 0 when it registered the "<text>_TIP" entry of
// the UI string dictionary, 2 when there is no such entry, 1 when an argument is missing.
constexpr UINT WM_KWSKIN_ADDCTRLTIP = 0x85D;

// Sent by a skinned dialog to itself when its caption icon is clicked (no arguments).
constexpr UINT WM_KWDLG_CAPTIONICON = 0x85E;

// The hit code of a skinned dialog's caption icon; the system defines none with this value.
constexpr UINT HTKWCAPTIONICON = 22;

// Sent to a skinned combo box by its drop-down list: SELENDOK closes the list and takes the item
// wParam; SELENDCANCEL closes it without a choice.
constexpr UINT WM_KWCOMBO_SELENDOK = 0x808;
constexpr UINT WM_KWCOMBO_SELENDCANCEL = 0x809;

// Sent to a skinned combo box by the auto-complete popup. lParam: pointer to {command, 0, 0}:
// 0 and 4 hide the popup, 3 takes its highlighted entry.
constexpr UINT WM_KWCOMBO_AUTOCOMPLETE = 0x859;

// Sent by the list control (CLogListCtrl) to its owner; lParam is the control unless said
// otherwise. ITEMDOWN, ITEMDBLCLK, HEADERDOWN, HEADERCLICK and RBUTTONDOWN carry the hit record
// (_tagLogListHitInfo*) in wParam; SELCHANGED the control's id; COLUMNMOVED the old column in the
// low word and the insertion index in the high word; KEYDOWN the virtual key (a non-zero reply
// consumes it); EDITCELL 1 before an editor opens (a reply of -1 refuses it), 2 cancelled,
// 3 committed, with the edit record (_tagLogListEditInfo*) in lParam; DROPQUERY and ITEMSDROPPED
// the drop index with the selected rows (CArray<int, int>*) in lParam (a non-zero reply to
// DROPQUERY means the owner handled the drop); DRAGOUTSIDE 0 when the pointer left or came back,
// 1 when the rows were dropped outside.
constexpr UINT WM_LOGLIST_ITEMDOWN = 0x827;
constexpr UINT WM_LOGLIST_ITEMDBLCLK = 0x828;
constexpr UINT WM_LOGLIST_SELCHANGED = 0x829;
constexpr UINT WM_LOGLIST_COLUMNMOVED = 0x82A;
constexpr UINT WM_LOGLIST_KEYDOWN = 0x82B;
constexpr UINT WM_LOGLIST_HEADERDOWN = 0x82C;
constexpr UINT WM_LOGLIST_HEADERCLICK = 0x82D;
constexpr UINT WM_LOGLIST_EDITCELL = 0x82E;
constexpr UINT WM_LOGLIST_DROPQUERY = 0x82F;
constexpr UINT WM_LOGLIST_ITEMSDROPPED = 0x830;
constexpr UINT WM_LOGLIST_DRAGOUTSIDE = 0x831;
constexpr UINT WM_LOGLIST_RBUTTONDOWN = 0x832;

}  // namespace NS_KwWinCtrl
