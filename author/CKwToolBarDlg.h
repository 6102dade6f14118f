// The editing toolbar of the main window, right of the section tabs.
#pragma once
#include "controls/CKwChildDialog.h"

class CKwToolBarDlg : public NS_KwWinCtrl::CKwChildDialog {
 public:
  CKwToolBarDlg();
};
