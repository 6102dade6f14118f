// Per-thread state of the window layer: the message the framework is handling now (Default()
// replays it), the object waiting for its window to be created, and the popup menu being tracked.
#pragma once
#include <windows.h>

class CWnd;

class CWndThreadState {
 public:
  static CWndThreadState& Current();

  MSG lastSentMsg = {};           // message of the innermost framework window procedure
  MSG msgCur = {};                // message last taken from the queue by AfxPumpMessage
  CWnd* pWndInit = nullptr;       // attached to the next window this thread creates
  HHOOK hCbtHook = nullptr;       // WH_CBT hook present while pWndInit waits
  HWND hTrackingWindow = nullptr; // owner of the popup menu in CMenu::TrackPopupMenu
  HMENU hTrackingMenu = nullptr;  // that popup menu
  HWND hLockoutNotifyWindow = nullptr;  // a window in UpdateData: its notifications are dropped
  int nWndProcDepth = 0;          // framework window procedures running on this thread
};
