// The page-turn window: lies over the page canvas, hidden while no page turns. It is made and
// placed by the scroll panel together with the canvas, from the canvas's template.
#pragma once
#include "platform/framework/FrameworkWindows.h"

class CPagoraAreaShowDlg : public CDialog {
 public:
  CPagoraAreaShowDlg();
};
