// A plain common-control tool tip with rectangle tools: the caption tool-bar buttons of skinned
// dialogs and the colour picker give their tips through it.
#pragma once
#include <windows.h>

#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

class CKwToolTips : public CToolTipCtrl {
  DECLARE_DYNAMIC(CKwToolTips)

 public:
  CKwToolTips() = default;
  ~CKwToolTips() override = default;

  // A tool for a rectangle of the tip's owner (its parent when it has none), subclassing that
  // window so the tip sees the pointer's moves by itself.
  BOOL AddTool(LPCRECT lpRect, UINT_PTR nIDTool, LPCWSTR lpszText);

 protected:
  DECLARE_MESSAGE_MAP()
};

}  // namespace NS_KwWinCtrl
