// ON_WM_* entries of message maps: each cracks the message's parameters and calls the handler
// of the usual name and signature (see the default handlers in CWnd.h).
#pragma once
#include "platform/framework/CMenu.h"
#include "platform/framework/CWnd.h"

// Each macro expands to one brace-enclosed table entry: a message number as the key, three zeros,
// and a thunk body that sees the window object as self and the message as args. The body splits
// wParam and lParam into typed arguments, wraps raw handles through FromHandle where the handler
// takes an object, and calls the handler on self. Where the handler's answer or a fixed TRUE must
// reach the sender, it is stored in args.result; the other entries leave that field untouched. The
// thunk's own return value is separate and reports whether the message was handled. Reflected
// entries add WM_REFLECT_BASE to the key, so a control can handle its own notifications without
// clashing with the ordinary message.
#define AFX_HWND(lp) reinterpret_cast<HWND>(lp)

// The scroll-bar argument of WM_HSCROLL/WM_VSCROLL: whatever object owns the sending window
// (trackbars and other controls send these too), seen as a scroll bar as handlers expect.
inline CScrollBar* AfxScrollBarOf(LPARAM lParam) {
  // The cast checks nothing and converts nothing: for a trackbar the pointer still refers to
  // whatever object FromHandle gave. Handlers should compare it or use it as a plain window, and
  // not rely on state that only a real scroll bar has. A window's own standard scroll bars send an
  // lParam of 0, so there is no control behind the argument then.
  return reinterpret_cast<CScrollBar*>(CWnd::FromHandle(AFX_HWND(lParam)));
}

// The high word is a minimised flag that may be any nonzero value, so it is compared with 0 to
// give a clean bool. For example, wParam 0x00010001 arrives as state 1 (WA_ACTIVE) with minimised
// true. The other window's handle can be null, notably when it belongs to another process.
#define ON_WM_ACTIVATE() \
  {WM_ACTIVATE, 0, 0, 0, AFX_MSG_THUNK(self->OnActivate(LOWORD(args.wParam), CWnd::FromHandle(AFX_HWND(args.lParam)), HIWORD(args.wParam) != 0); return TRUE;)},
#define ON_WM_ACTIVATEAPP() \
  {WM_ACTIVATEAPP, 0, 0, 0, AFX_MSG_THUNK(self->OnActivateApp(static_cast<BOOL>(args.wParam), static_cast<DWORD>(args.lParam)); return TRUE;)},
#define ON_WM_CANCELMODE() \
  {WM_CANCELMODE, 0, 0, 0, AFX_MSG_THUNK(self->OnCancelMode(); return TRUE;)},
// The window passed is the one gaining the capture, not the one losing it.
#define ON_WM_CAPTURECHANGED() \
  {WM_CAPTURECHANGED, 0, 0, 0, AFX_MSG_THUNK(self->OnCaptureChanged(CWnd::FromHandle(AFX_HWND(args.lParam))); return TRUE;)},
// The low word of lParam is the repeat count and the high word the key flags, so flag bits sit 16
// places lower than in lParam. With lParam 0x401E0003 the handler gets count 3 and flags 0x401E:
// scan code 0x1E, and bit 14 set because the key was already down. The other key entries split
// lParam the same way.
#define ON_WM_CHAR() \
  {WM_CHAR, 0, 0, 0, AFX_MSG_THUNK(self->OnChar(static_cast<UINT>(args.wParam), LOWORD(args.lParam), HIWORD(args.lParam)); return TRUE;)},
#define ON_WM_CLOSE() \
  {WM_CLOSE, 0, 0, 0, AFX_MSG_THUNK(self->OnClose(); return TRUE;)},
// The result is a signed ordering (-1, 0 or 1), so the handler's value goes back unchanged instead
// of a fixed TRUE.
#define ON_WM_COMPAREITEM() \
  {WM_COMPAREITEM, 0, 0, 0, AFX_MSG_THUNK(args.result = self->OnCompareItem(static_cast<int>(args.wParam), reinterpret_cast<LPCOMPAREITEMSTRUCT>(args.lParam)); return TRUE;)},
// The point is in screen coordinates. When the menu is asked for from the keyboard, lParam is -1
// instead of a position, so a handler must choose its own place to show the menu.
#define ON_WM_CONTEXTMENU() \
  {WM_CONTEXTMENU, 0, 0, 0, AFX_MSG_THUNK(self->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(args.wParam)), CPoint(args.lParam)); return TRUE;)},
// The answer decides whether the window survives: 0 lets creation go on, -1 makes the system
// destroy the window and the create call fail.
#define ON_WM_CREATE() \
  {WM_CREATE, 0, 0, 0, AFX_MSG_THUNK(args.result = self->OnCreate(reinterpret_cast<LPCREATESTRUCTW>(args.lParam)); return TRUE;)},
#define ON_WM_DELETEITEM() \
  {WM_DELETEITEM, 0, 0, 0, AFX_MSG_THUNK(self->OnDeleteItem(static_cast<int>(args.wParam), reinterpret_cast<LPDELETEITEMSTRUCT>(args.lParam)); args.result = TRUE; return TRUE;)},
#define ON_WM_DESTROY() \
  {WM_DESTROY, 0, 0, 0, AFX_MSG_THUNK(self->OnDestroy(); return TRUE;)},
// The handler returns nothing, so TRUE is stored for it after the call to tell the sender that the
// item was processed. The delete and measure entries do the same.
#define ON_WM_DRAWITEM() \
  {WM_DRAWITEM, 0, 0, 0, AFX_MSG_THUNK(self->OnDrawItem(static_cast<int>(args.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(args.lParam)); args.result = TRUE; return TRUE;)},
// The entry only passes the drop handle on and does not release it; the handler must end with
// DragFinish or the memory stays allocated.
#define ON_WM_DROPFILES() \
  {WM_DROPFILES, 0, 0, 0, AFX_MSG_THUNK(self->OnDropFiles(reinterpret_cast<HDROP>(args.wParam)); return TRUE;)},
#define ON_WM_ENABLE() \
  {WM_ENABLE, 0, 0, 0, AFX_MSG_THUNK(self->OnEnable(static_cast<BOOL>(args.wParam)); return TRUE;)},
#define ON_WM_ENTERIDLE() \
  {WM_ENTERIDLE, 0, 0, 0, AFX_MSG_THUNK(self->OnEnterIdle(static_cast<UINT>(args.wParam), CWnd::FromHandle(AFX_HWND(args.lParam))); return TRUE;)},
// A nonzero answer says the background is done. Zero leaves it marked for erasing, which a later
// BeginPaint reports in fErase.
#define ON_WM_ERASEBKGND() \
  {WM_ERASEBKGND, 0, 0, 0, AFX_MSG_THUNK(args.result = self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(args.wParam))); return TRUE;)},
#define ON_WM_GETDLGCODE() \
  {WM_GETDLGCODE, 0, 0, 0, AFX_MSG_THUNK(args.result = self->OnGetDlgCode(); return TRUE;)},
// The handler answers by editing the structure in place, so no result is stored. This message can
// arrive before WM_NCCREATE, so the handler must not count on anything set up during creation.
#define ON_WM_GETMINMAXINFO() \
  {WM_GETMINMAXINFO, 0, 0, 0, AFX_MSG_THUNK(self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(args.lParam)); return TRUE;)},
#define ON_WM_HELPINFO() \
  {WM_HELP, 0, 0, 0, AFX_MSG_THUNK(args.result = self->OnHelpInfo(reinterpret_cast<HELPINFO*>(args.lParam)); return TRUE;)},
// Here lParam is not a repeat count and key flags: the low word holds the modifier keys and the
// high word the virtual key.
#define ON_WM_HOTKEY() \
  {WM_HOTKEY, 0, 0, 0, AFX_MSG_THUNK(self->OnHotKey(static_cast<UINT>(args.wParam), LOWORD(args.lParam), HIWORD(args.lParam)); return TRUE;)},
// The position in the high word is only 16 bits wide and has meaning only for the thumb codes. A
// range beyond 65535 needs GetScrollInfo for the true position.
#define ON_WM_HSCROLL() \
  {WM_HSCROLL, 0, 0, 0, AFX_MSG_THUNK(self->OnHScroll(LOWORD(args.wParam), HIWORD(args.wParam), AfxScrollBarOf(args.lParam)); return TRUE;)},
#define ON_WM_INITMENU() \
  {WM_INITMENU, 0, 0, 0, AFX_MSG_THUNK(self->OnInitMenu(CMenu::FromHandle(reinterpret_cast<HMENU>(args.wParam))); return TRUE;)},
#define ON_WM_INITMENUPOPUP() \
  {WM_INITMENUPOPUP, 0, 0, 0, AFX_MSG_THUNK(self->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(args.wParam)), LOWORD(args.lParam), HIWORD(args.lParam)); return TRUE;)},
#define ON_WM_KEYDOWN() \
  {WM_KEYDOWN, 0, 0, 0, AFX_MSG_THUNK(self->OnKeyDown(static_cast<UINT>(args.wParam), LOWORD(args.lParam), HIWORD(args.lParam)); return TRUE;)},
#define ON_WM_KEYUP() \
  {WM_KEYUP, 0, 0, 0, AFX_MSG_THUNK(self->OnKeyUp(static_cast<UINT>(args.wParam), LOWORD(args.lParam), HIWORD(args.lParam)); return TRUE;)},
// The argument is the window receiving the focus, and it may be null. In the WM_SETFOCUS entry the
// same parameter means the window that lost it.
#define ON_WM_KILLFOCUS() \
  {WM_KILLFOCUS, 0, 0, 0, AFX_MSG_THUNK(self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(args.wParam))); return TRUE;)},
#define ON_WM_LBUTTONDBLCLK() \
  {WM_LBUTTONDBLCLK, 0, 0, 0, AFX_MSG_THUNK(self->OnLButtonDblClk(static_cast<UINT>(args.wParam), CPoint(args.lParam)); return TRUE;)},
#define ON_WM_LBUTTONDOWN() \
  {WM_LBUTTONDOWN, 0, 0, 0, AFX_MSG_THUNK(self->OnLButtonDown(static_cast<UINT>(args.wParam), CPoint(args.lParam)); return TRUE;)},
#define ON_WM_LBUTTONUP() \
  {WM_LBUTTONUP, 0, 0, 0, AFX_MSG_THUNK(self->OnLButtonUp(static_cast<UINT>(args.wParam), CPoint(args.lParam)); return TRUE;)},
#define ON_WM_MBUTTONDBLCLK() \
  {WM_MBUTTONDBLCLK, 0, 0, 0, AFX_MSG_THUNK(self->OnMButtonDblClk(static_cast<UINT>(args.wParam), CPoint(args.lParam)); return TRUE;)},
#define ON_WM_MBUTTONDOWN() \
  {WM_MBUTTONDOWN, 0, 0, 0, AFX_MSG_THUNK(self->OnMButtonDown(static_cast<UINT>(args.wParam), CPoint(args.lParam)); return TRUE;)},
#define ON_WM_MBUTTONUP() \
  {WM_MBUTTONUP, 0, 0, 0, AFX_MSG_THUNK(self->OnMButtonUp(static_cast<UINT>(args.wParam), CPoint(args.lParam)); return TRUE;)},
#define ON_WM_MEASUREITEM() \
  {WM_MEASUREITEM, 0, 0, 0, AFX_MSG_THUNK(self->OnMeasureItem(static_cast<int>(args.wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(args.lParam)); args.result = TRUE; return TRUE;)},
// The answer packs two values: the high word is an action such as MNC_EXECUTE and the low word an
// item position, so it must pass through whole.
#define ON_WM_MENUCHAR() \
  {WM_MENUCHAR, 0, 0, 0, AFX_MSG_THUNK(args.result = self->OnMenuChar(LOWORD(args.wParam), HIWORD(args.wParam), CMenu::FromHandle(reinterpret_cast<HMENU>(args.lParam))); return TRUE;)},
// The menu stays a raw HMENU here, unlike in the other menu entries. When a menu closes, the flags
// are 0xFFFF and the handle is null, which handlers must test before using either.
#define ON_WM_MENUSELECT() \
  {WM_MENUSELECT, 0, 0, 0, AFX_MSG_THUNK(self->OnMenuSelect(LOWORD(args.wParam), HIWORD(args.wParam), reinterpret_cast<HMENU>(args.lParam)); return TRUE;)},
#define ON_WM_MOUSEACTIVATE() \
  {WM_MOUSEACTIVATE, 0, 0, 0, AFX_MSG_THUNK(args.result = self->OnMouseActivate(CWnd::FromHandle(reinterpret_cast<HWND>(args.wParam)), LOWORD(args.lParam), HIWORD(args.lParam)); return TRUE;)},
#define ON_WM_MOUSEHOVER() \
  {WM_MOUSEHOVER, 0, 0, 0, AFX_MSG_THUNK(self->OnMouseHover(static_cast<UINT>(args.wParam), CPoint(args.lParam)); return TRUE;)},
#define ON_WM_MOUSELEAVE() \
  {WM_MOUSELEAVE, 0, 0, 0, AFX_MSG_THUNK(self->OnMouseLeave(); return TRUE;)},
#define ON_WM_MOUSEMOVE() \
  {WM_MOUSEMOVE, 0, 0, 0, AFX_MSG_THUNK(self->OnMouseMove(static_cast<UINT>(args.wParam), CPoint(args.lParam)); return TRUE;)},
// The distance must be sign-extended: for wParam 0xFF880008 the high word 0xFF88 becomes -120,
// whereas unsigned it would read 65416 and scroll the wrong way. The low word, 0x0008, is the key
// state (MK_CONTROL). The point is in screen coordinates, unlike that of the client-area button
// and move messages.
#define ON_WM_MOUSEWHEEL() \
  {WM_MOUSEWHEEL, 0, 0, 0, AFX_MSG_THUNK(args.result = self->OnMouseWheel(LOWORD(args.wParam), static_cast<short>(HIWORD(args.wParam)), CPoint(args.lParam)); return TRUE;)},
// Positions can be negative, on a monitor left of or above the primary one, so both words are cast
// to short. With lParam 0x0014FFF6 the handler gets x = -10 and y = 20.
#define ON_WM_MOVE() \
  {WM_MOVE, 0, 0, 0, AFX_MSG_THUNK(self->OnMove(static_cast<short>(LOWORD(args.lParam)), static_cast<short>(HIWORD(args.lParam))); return TRUE;)},
// The rectangle belongs to the sender, and a handler changes the drag by writing to it. The stored
// TRUE reports the message as processed; the sizing entry works alike.
#define ON_WM_MOVING() \
  {WM_MOVING, 0, 0, 0, AFX_MSG_THUNK(self->OnMoving(static_cast<UINT>(args.wParam), reinterpret_cast<LPRECT>(args.lParam)); args.result = TRUE; return TRUE;)},
#define ON_WM_NCACTIVATE() \
  {WM_NCACTIVATE, 0, 0, 0, AFX_MSG_THUNK(args.result = self->OnNcActivate(static_cast<BOOL>(args.wParam)); return TRUE;)},
// When wParam is FALSE, lParam points to a single RECT. The cast still serves because rgrc[0] is
// the structure's first member, but the handler may touch the other rectangles and lppos only when
// its first argument is TRUE.
#define ON_WM_NCCALCSIZE() \
  {WM_NCCALCSIZE, 0, 0, 0, AFX_MSG_THUNK(self->OnNcCalcSize(static_cast<BOOL>(args.wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(args.lParam)); return TRUE;)},
#define ON_WM_NCCREATE() \
  {WM_NCCREATE, 0, 0, 0, AFX_MSG_THUNK(args.result = self->OnNcCreate(reinterpret_cast<LPCREATESTRUCTW>(args.lParam)); return TRUE;)},
#define ON_WM_NCDESTROY() \
  {WM_NCDESTROY, 0, 0, 0, AFX_MSG_THUNK(self->OnNcDestroy(); return TRUE;)},
// The point is in screen coordinates and must be converted before it is compared with client
// positions. The hit code returned steers later cursor and non-client mouse messages.
#define ON_WM_NCHITTEST() \
  {WM_NCHITTEST, 0, 0, 0, AFX_MSG_THUNK(args.result = static_cast<LRESULT>(self->OnNcHitTest(CPoint(args.lParam))); return TRUE;)},
#define ON_WM_NCLBUTTONDBLCLK() \
  {WM_NCLBUTTONDBLCLK, 0, 0, 0, AFX_MSG_THUNK(self->OnNcLButtonDblClk(static_cast<UINT>(args.wParam), CPoint(args.lParam)); return TRUE;)},
#define ON_WM_NCLBUTTONDOWN() \
  {WM_NCLBUTTONDOWN, 0, 0, 0, AFX_MSG_THUNK(self->OnNcLButtonDown(static_cast<UINT>(args.wParam), CPoint(args.lParam)); return TRUE;)},
#define ON_WM_NCLBUTTONUP() \
  {WM_NCLBUTTONUP, 0, 0, 0, AFX_MSG_THUNK(self->OnNcLButtonUp(static_cast<UINT>(args.wParam), CPoint(args.lParam)); return TRUE;)},
#define ON_WM_NCMOUSEMOVE() \
  {WM_NCMOUSEMOVE, 0, 0, 0, AFX_MSG_THUNK(self->OnNcMouseMove(static_cast<UINT>(args.wParam), CPoint(args.lParam)); return TRUE;)},
// The update region in wParam is not handed over, so the handler works without knowing which part
// of the frame needs drawing.
#define ON_WM_NCPAINT() \
  {WM_NCPAINT, 0, 0, 0, AFX_MSG_THUNK(self->OnNcPaint(); return TRUE;)},
#define ON_WM_NCRBUTTONDOWN() \
  {WM_NCRBUTTONDOWN, 0, 0, 0, AFX_MSG_THUNK(self->OnNcRButtonDown(static_cast<UINT>(args.wParam), CPoint(args.lParam)); return TRUE;)},
#define ON_WM_NCRBUTTONUP() \
  {WM_NCRBUTTONUP, 0, 0, 0, AFX_MSG_THUNK(self->OnNcRButtonUp(static_cast<UINT>(args.wParam), CPoint(args.lParam)); return TRUE;)},
// The handler must validate the update region, normally through BeginPaint; otherwise the system
// keeps generating WM_PAINT.
#define ON_WM_PAINT() \
  {WM_PAINT, 0, 0, 0, AFX_MSG_THUNK(self->OnPaint(); return TRUE;)},
// Only the low word of wParam, the child's event, is split off. The meaning of lParam depends on
// that event, a child handle or a pair of coordinates, so it is passed whole.
#define ON_WM_PARENTNOTIFY() \
  {WM_PARENTNOTIFY, 0, 0, 0, AFX_MSG_THUNK(self->OnParentNotify(LOWORD(args.wParam), args.lParam); return TRUE;)},
#define ON_WM_QUERYDRAGICON() \
  {WM_QUERYDRAGICON, 0, 0, 0, AFX_MSG_THUNK(args.result = reinterpret_cast<LRESULT>(self->OnQueryDragIcon()); return TRUE;)},
#define ON_WM_RBUTTONDBLCLK() \
  {WM_RBUTTONDBLCLK, 0, 0, 0, AFX_MSG_THUNK(self->OnRButtonDblClk(static_cast<UINT>(args.wParam), CPoint(args.lParam)); return TRUE;)},
#define ON_WM_RBUTTONDOWN() \
  {WM_RBUTTONDOWN, 0, 0, 0, AFX_MSG_THUNK(self->OnRButtonDown(static_cast<UINT>(args.wParam), CPoint(args.lParam)); return TRUE;)},
#define ON_WM_RBUTTONUP() \
  {WM_RBUTTONUP, 0, 0, 0, AFX_MSG_THUNK(self->OnRButtonUp(static_cast<UINT>(args.wParam), CPoint(args.lParam)); return TRUE;)},
// The two words of lParam are the hit-test code and the mouse message that caused the call. A TRUE
// answer stops further cursor processing, so it should be given only once a cursor is set.
#define ON_WM_SETCURSOR() \
  {WM_SETCURSOR, 0, 0, 0, AFX_MSG_THUNK(args.result = self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(args.wParam)), LOWORD(args.lParam), HIWORD(args.lParam)); return TRUE;)},
#define ON_WM_SETFOCUS() \
  {WM_SETFOCUS, 0, 0, 0, AFX_MSG_THUNK(self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(args.wParam))); return TRUE;)},
// The section name may be null, so a handler must check it before comparing strings.
#define ON_WM_SETTINGCHANGE() \
  {WM_SETTINGCHANGE, 0, 0, 0, AFX_MSG_THUNK(self->OnSettingChange(static_cast<UINT>(args.wParam), reinterpret_cast<LPCWSTR>(args.lParam)); return TRUE;)},
#define ON_WM_SHOWWINDOW() \
  {WM_SHOWWINDOW, 0, 0, 0, AFX_MSG_THUNK(self->OnShowWindow(static_cast<BOOL>(args.wParam), static_cast<UINT>(args.lParam)); return TRUE;)},
// Minimising reports a client size of 0 by 0, so a handler that divides by or lays out from these
// values must allow for zero.
#define ON_WM_SIZE() \
  {WM_SIZE, 0, 0, 0, AFX_MSG_THUNK(self->OnSize(static_cast<UINT>(args.wParam), static_cast<short>(LOWORD(args.lParam)), static_cast<short>(HIWORD(args.lParam))); return TRUE;)},
#define ON_WM_SIZING() \
  {WM_SIZING, 0, 0, 0, AFX_MSG_THUNK(self->OnSizing(static_cast<UINT>(args.wParam), reinterpret_cast<LPRECT>(args.lParam)); args.result = TRUE; return TRUE;)},
#define ON_WM_STYLECHANGED() \
  {WM_STYLECHANGED, 0, 0, 0, AFX_MSG_THUNK(self->OnStyleChanged(static_cast<int>(args.wParam), reinterpret_cast<LPSTYLESTRUCT>(args.lParam)); return TRUE;)},
// The int cast restores the negative index, GWL_STYLE (-16) or GWL_EXSTYLE (-20), that tells which
// set of styles is meant. Here the handler can still alter styleNew in place; in the changed entry
// it is too late.
#define ON_WM_STYLECHANGING() \
  {WM_STYLECHANGING, 0, 0, 0, AFX_MSG_THUNK(self->OnStyleChanging(static_cast<int>(args.wParam), reinterpret_cast<LPSTYLESTRUCT>(args.lParam)); return TRUE;)},
#define ON_WM_SYSCHAR() \
  {WM_SYSCHAR, 0, 0, 0, AFX_MSG_THUNK(self->OnSysChar(static_cast<UINT>(args.wParam), LOWORD(args.lParam), HIWORD(args.lParam)); return TRUE;)},
#define ON_WM_SYSCOLORCHANGE() \
  {WM_SYSCOLORCHANGE, 0, 0, 0, AFX_MSG_THUNK(self->OnSysColorChange(); return TRUE;)},
// The command is passed unmasked, although the system uses its low four bits itself. A handler
// must compare after masking with 0xFFF0: 0xF012 then gives 0xF010, SC_MOVE.
#define ON_WM_SYSCOMMAND() \
  {WM_SYSCOMMAND, 0, 0, 0, AFX_MSG_THUNK(self->OnSysCommand(static_cast<UINT>(args.wParam), args.lParam); return TRUE;)},
#define ON_WM_SYSKEYDOWN() \
  {WM_SYSKEYDOWN, 0, 0, 0, AFX_MSG_THUNK(self->OnSysKeyDown(static_cast<UINT>(args.wParam), LOWORD(args.lParam), HIWORD(args.lParam)); return TRUE;)},
#define ON_WM_SYSKEYUP() \
  {WM_SYSKEYUP, 0, 0, 0, AFX_MSG_THUNK(self->OnSysKeyUp(static_cast<UINT>(args.wParam), LOWORD(args.lParam), HIWORD(args.lParam)); return TRUE;)},
#define ON_WM_TIMER() \
  {WM_TIMER, 0, 0, 0, AFX_MSG_THUNK(self->OnTimer(static_cast<UINT_PTR>(args.wParam)); return TRUE;)},
#define ON_WM_VSCROLL() \
  {WM_VSCROLL, 0, 0, 0, AFX_MSG_THUNK(self->OnVScroll(LOWORD(args.wParam), HIWORD(args.wParam), AfxScrollBarOf(args.lParam)); return TRUE;)},
// Windows sends WM_SIZE and WM_MOVE from its default processing of this message, so a handler that
// does not pass it on also silences those entries.
#define ON_WM_WINDOWPOSCHANGED() \
  {WM_WINDOWPOSCHANGED, 0, 0, 0, AFX_MSG_THUNK(self->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(args.lParam)); return TRUE;)},
#define ON_WM_WINDOWPOSCHANGING() \
  {WM_WINDOWPOSCHANGING, 0, 0, 0, AFX_MSG_THUNK(self->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(args.lParam)); return TRUE;)},

// WM_CTLCOLORBTN ... WM_CTLCOLORSTATIC all reach HBRUSH OnCtlColor(CDC*, CWnd*, UINT nCtlColor).
#define ON_WM_CTLCOLOR() \
  {WM_CTLCOLOR, 0, 0, 0, AFX_MSG_THUNK( \
      args.result = reinterpret_cast<LRESULT>(self->OnCtlColor( \
          CDC::FromHandle(reinterpret_cast<HDC>(args.wParam)), CWnd::FromHandle(AFX_HWND(args.lParam)), \
          args.message - WM_CTLCOLORMSGBOX)); \
      return TRUE;)},

// Reflected to the control: HBRUSH CtlColor(CDC*, UINT nCtlColor); a NULL brush leaves the
// colours to the parent.
#define ON_WM_CTLCOLOR_REFLECT() \
  {WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, AFX_MSG_THUNK( \
      AFX_CTLCOLOR* ctl = reinterpret_cast<AFX_CTLCOLOR*>(args.lParam); \
      HBRUSH brush = self->CtlColor(CDC::FromHandle(ctl->hDC), ctl->nCtlType); \
      args.result = reinterpret_cast<LRESULT>(brush); \
      return brush ? TRUE : FALSE;)},
// The control's own class draws the item, so the control ID in wParam is dropped and only the
// structure is passed.
#define ON_WM_DRAWITEM_REFLECT() \
  {WM_REFLECT_BASE + WM_DRAWITEM, 0, 0, 0, AFX_MSG_THUNK( \
      self->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(args.lParam)); args.result = TRUE; return TRUE;)},
#define ON_WM_MEASUREITEM_REFLECT() \
  {WM_REFLECT_BASE + WM_MEASUREITEM, 0, 0, 0, AFX_MSG_THUNK( \
      self->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(args.lParam)); args.result = TRUE; return TRUE;)},
// No scroll-bar argument is needed, since self is the control that sent the message. No result is
// stored either, unlike in the draw and measure entries above.
#define ON_WM_HSCROLL_REFLECT() \
  {WM_REFLECT_BASE + WM_HSCROLL, 0, 0, 0, AFX_MSG_THUNK( \
      self->HScroll(LOWORD(args.wParam), HIWORD(args.wParam)); return TRUE;)},
#define ON_WM_VSCROLL_REFLECT() \
  {WM_REFLECT_BASE + WM_VSCROLL, 0, 0, 0, AFX_MSG_THUNK( \
      self->VScroll(LOWORD(args.wParam), HIWORD(args.wParam)); return TRUE;)},
