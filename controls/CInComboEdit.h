// The editing field of an editable skinned combo box: a plain edit in the face's colours that
// tells its combo when the focus leaves both of them, so the combo can close its list.
#pragma once
#include <windows.h>

#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

class CInComboEdit : public CEdit {
 public:
  CInComboEdit();
  ~CInComboEdit() override;

  // Drops the kept font object and gives the edit the caller's font, which must outlive the edit.
  void SetEditFont(HFONT font, BOOL redraw);
  void SetBackColor(COLORREF colour);

  COLORREF m_crText;

 protected:
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg int OnCreate(LPCREATESTRUCTW lpCreateStruct);

  CBrush m_brBack;
  CFont* m_pEditFont = nullptr;

  DECLARE_MESSAGE_MAP()
};

}  // namespace NS_KwWinCtrl
