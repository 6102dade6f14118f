// One of the four number fields of the skinned IP-address control: a byte value kept within its
// bounds as the user types; "." goes to the control, which moves to the next field.
#pragma once
#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

class CInnerEdit : public CEdit {
  DECLARE_DYNCREATE(CInnerEdit)

 public:
  CInnerEdit() = default;

  // The text as a number, kept in (and returned as) its low 8 bits.
  BYTE GetValue();
  void SetValue(BYTE value);
  // A text above the maximum becomes the maximum, one below the minimum the minimum.
  void Validate();

  BYTE m_nValue = 0;
  BYTE m_nMin = 0;
  BYTE m_nMax = 255;

 protected:
  void PostNcDestroy() override;

  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos) {}

  DECLARE_MESSAGE_MAP()
};

}  // namespace NS_KwWinCtrl
