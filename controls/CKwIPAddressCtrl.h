// The skinned IP-address control over a native "SysIPAddress32": four number fields of its own
// with dots drawn between them, the focus moving from field to field, and every field change
// reported to the dialog with IPN_FIELDCHANGED. The native control's own fields are hidden; the
// IPM_* messages still reach the native control.
#pragma once
#include "controls/CInnerEdit.h"
#include "controls/CKwSysFaceWnd.h"

namespace NS_KwWinCtrl {

// The ids of the four fields, left to right.
constexpr UINT KW_IP_FIRST_FIELD_ID = 1508;
constexpr int KW_IP_FIELDS = 4;

// The client rectangle of field i in a control whose client rectangle is `client`: a quarter of
// the width each, less the 5-pixel gap that holds the dot.
RECT IPFieldRect(const RECT& client, int field);

class CKwIPAddressCtrl : public CKwSysFaceWnd {
  DECLARE_DYNCREATE(CKwIPAddressCtrl)

 public:
  CKwIPAddressCtrl();
  ~CKwIPAddressCtrl() override;

  // The skin pass's entry: takes over the item. When an object already wraps it, that control
  // gets the static edge, its fields and the dialog instead, and 0 is returned.
  BOOL SkinDlgItem(UINT nID, CWnd* dialog);
  // Creates the four fields (those that do not exist yet).
  void CreateFields();
  // The field with the focus moves it to the next (the fourth to the first) or the previous one.
  void NextField();
  void PrevField();

  void DrawBackground(CDC* pDC) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Set by the skin pass: the control deletes itself with its window and reports to this one.
  BOOL m_bAutoDelete = FALSE;
  CWnd* m_pDialog = nullptr;

 protected:
  void PostNcDestroy() override;
  int FocusedField() const;
  CInnerEdit* Field(int i) const;
  void NotifyFieldChanged(int field, int value);

  afx_msg void OnPaint();
  afx_msg void OnNcPaint();
  afx_msg int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
  afx_msg void OnFieldChanged(UINT nID);

  RECT m_rcFields[KW_IP_FIELDS] = {};
  CBrush m_brField;
  BOOL m_bFocus = FALSE;

  DECLARE_MESSAGE_MAP()
};

}  // namespace NS_KwWinCtrl
