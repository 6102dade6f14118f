// Helpers of the owner-drawn menu and menu hook tests.
#pragma once
#include <windows.h>

#include <functional>
#include <vector>

#include "controls/CKwNewMenu.h"
#include "controls/CKwSysFaceWnd.h"

// Commands of the test menus.
constexpr UINT ID_OPEN = 101, ID_SAVE = 102, ID_PRINT = 103, ID_PAGE = 104;

// An owner-drawn menu that notes which items it measured and drew.
class RecordingNewMenu : public NS_KwWinCtrl::CKwNewMenu {
 public:
  std::vector<UINT> measured;
  std::vector<UINT> drawn;

  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
};

// A visible top-level face-aware window: the owner of the tracked menus.
class MenuOwnerWindow : public NS_KwWinCtrl::CKwSysFaceWnd {
 public:
  // A popup window, or with a caption and a menu bar when `menu` is given.
  explicit MenuOwnerWindow(HMENU menu = nullptr);
};

// Steps run one per timer tick (every 60 ms) while a menu loop runs; after the last step the
// menu is ended (also when a step forgets to, and at the latest after five seconds).
void RunMenuScript(std::vector<std::function<void()>> steps);
// Removes the script's timer; call after the menu loop returned.
void StopMenuScript();
// Posts a key press to the window, as the menu loop reads keys.
void PostKey(HWND window, UINT key);

// A top-level popup-menu window ("#32768") the thread shows now, other than `except`.
HWND FindPopupMenuWindow(HWND except = nullptr);
// An image list with one 16 x 16 icon of a single colour.
CImageList* MakeSolidIconList(COLORREF colour);
