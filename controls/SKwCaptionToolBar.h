// One button of a skinned dialog's caption tool bar: a 22-pixel image button in the caption that
// sends its own message to the dialog when it is released. A derived dialog appends its records
// before its window is created; the dialog owns the tip object of each record.
#pragma once
#include <windows.h>

#include "platform/framework/Framework.h"

namespace NS_KwWinCtrl {

class CKwToolTips;

struct SKwCaptionToolBar {
  UINT nMessage = 0;          // sent to the dialog (wParam 0, lParam 0) on release
  RECT rect = {0, 0, 0, 0};   // window coordinates
  CString strTip;
  // 0 normal, 1 pressed, 2 hovered, 3 disabled (not drawn by the frame); not owned.
  HBITMAP hBitmap[4] = {nullptr, nullptr, nullptr, nullptr};
  BOOL bHover = FALSE;
  BOOL bPressed = FALSE;
  CKwToolTips* pToolTips = nullptr;  // made by the dialog's OnInitDialog, deleted by the dialog
};

}  // namespace NS_KwWinCtrl
