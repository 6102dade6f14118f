// The section tab strip of the main window: one tab per section of the book, at the window's top
// left.
#pragma once
#include "controls/CKwChildDialog.h"

class CPagoraIndexDlg : public NS_KwWinCtrl::CKwChildDialog {
 public:
  CPagoraIndexDlg();
};
