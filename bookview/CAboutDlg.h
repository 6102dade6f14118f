// The About box of the authoring program, opened from the system menu.
#pragma once
#include "controls/CKwDialog.h"

class CAboutDlg : public NS_KwWinCtrl::CKwDialog {
 public:
  CAboutDlg();
};
