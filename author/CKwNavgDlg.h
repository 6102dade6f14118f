// The navigation bar below the page canvas; at its right the status text that saving, publishing
// and loading a book show while they run.
#pragma once
#include "controls/CKwDialog.h"

class CKwNavgDlg : public NS_KwWinCtrl::CKwDialog {
 public:
  CKwNavgDlg();

  // Sets the status static and repaints the bar; callable from the book workers' threads too.
  void SetStatusText(CString strText);
};
