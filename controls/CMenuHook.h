// The frame of popup-menu windows in the skin. Owner drawing paints a menu's items, but the
// system still paints the popup window's own frame and background; while a skinned window shows
// its popup, a thread hook subclasses every popup-menu window ("#32768") the system creates and
// gives it a flat 1-px frame and a background in the skin's menu colours. One CMenuHook record
// describes each subclassed window.
#pragma once
#include <windows.h>

#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

class CMenuHook {
 public:
  // A record for the window, holding the popup last announced (which it takes).
  explicit CMenuHook(HWND hWnd);
  // Gives the window its own procedure and look back when the record is in the list, then tells
  // the menu that its popup went away.
  virtual ~CMenuHook();
  CMenuHook(const CMenuHook&) = delete;
  CMenuHook& operator=(const CMenuHook&) = delete;

  // The window's record; with bLookupOnly clear a new one is made when there is none.
  static CMenuHook* FindMenuHook(HWND hWnd, BOOL bLookupOnly);
  // The client part of a window rectangle: 1 px in from each side.
  static void OnNcCalcSize(RECT* pRect);

  HWND GetWindow() const { return m_hWnd; }
  // The popup the window shows: what the window answers once it can, else the menu announced
  // when the record was made.
  HMENU GetMenu();
  POINT GetPosition() const { return m_ptPosition; }

  // A position change of the window: the first position is taken, a move keeps the record, a
  // move with a new size deletes it (the window gets its own procedure and look back).
  void OnWindowPos(const WINDOWPOS& pos);
  // The frame in the skin's menu colours, on a DC of the whole window.
  void PaintFrame(HDC hDC) const;

 private:
  HWND m_hWnd;
  HMENU m_hMenu;
  POINT m_ptPosition = {0, 0};  // first reported screen position, (0, 0) until then
};

// The records of the subclassed windows, and the hook while one is installed.
extern CArray<CMenuHook*, CMenuHook*> g_arrMenuHooks;
extern HHOOK g_hMenuHook;

// Window properties of a subclassed window: its previous procedure, style and extended style.
extern const wchar_t kOldMenuWndProcProp[];
extern const wchar_t kOldMenuWndStyleProp[];
extern const wchar_t kOldMenuWndExStyleProp[];

// Installs the WH_CALLWNDPROC hook of the calling thread unless one is installed; TRUE when this
// call installed it (the caller then removes it).
BOOL InstallMenuHook();
// Deletes every record (each gives its window back), empties the list and removes the hook.
BOOL RemoveMenuHook();
LRESULT CALLBACK MenuHookProc(int nCode, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MenuWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace NS_KwWinCtrl
