// A parent window for button tests: it records the commands and tip requests its buttons send
// and reflects notifications back to them as a dialog does.
#pragma once
#include <windows.h>

#include <utility>
#include <vector>

#include "platform/framework/FrameworkWindows.h"

class Canvas;
namespace NS_KwWinCtrl {
class CMyButton;
}

// Draws the owner-drawn button in one item state into the canvas, over its client rectangle.
void DrawState(CButton& button, Canvas& canvas, UINT itemState);
// A bitmap of one colour.
HBITMAP SolidBitmap(int width, int height, COLORREF colour);
// The text of the button's one tool tip.
CString ToolTipText(NS_KwWinCtrl::CMyButton& button);

class ButtonParent : public CWnd {
 public:
  ButtonParent();
  ~ButtonParent() override;

  std::vector<std::pair<UINT, UINT>> commands;    // (id, notification code)
  std::vector<std::pair<CString, CWnd*>> tips;    // WM_KWSKIN_ADDCTRLTIP: caption and control

  int Count(UINT id, UINT code) const;
  // A plain "BUTTON" child, as a dialog template would make it.
  HWND AddNativeButton(LPCWSTR caption, DWORD style, const RECT& rect, UINT id);
  // Shown and made the active window, so hover tracking runs.
  void ShowActive();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg LRESULT OnAddTip(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
