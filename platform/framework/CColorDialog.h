// The system's colour chooser.
#pragma once
#include <windows.h>
#include <commdlg.h>

#include "platform/framework/CDialog.h"

class CColorDialog : public CDialog {
  DECLARE_DYNAMIC(CColorDialog)

 public:
  // clrInit other than 0 preselects that colour (CC_RGBINIT is added).
  explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

  // IDOK with the chosen colour in m_cc.rgbResult, IDCANCEL otherwise.
  INT_PTR DoModal() override;
  COLORREF GetColor() const { return m_cc.rgbResult; }
  void SetCurrentColor(COLORREF clr) { m_cc.rgbResult = clr; }
  // The sixteen custom colours, shared by every colour dialog of the process.
  static COLORREF* GetSavedCustomColors();

  CHOOSECOLORW m_cc;
};
