// The skinned up-down control: two framed halves with filled arrow triangles, stepping the
// native control's value itself on a press, with a slow auto-repeat. Value, range and buddy stay
// with the native up-down control underneath; the class answers no UDM_* message itself.
#pragma once
#include "controls/CKwSysCtrlFace.h"
#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

// One step from `value` within [lower, upper]: past either end the value wraps to the other.
int SpinStepValue(int value, int delta, int lower, int upper);

class CKwSpinButtonCtrl : public CSpinButtonCtrl {
  DECLARE_DYNAMIC(CKwSpinButtonCtrl)

 public:
  CKwSpinButtonCtrl();
  ~CKwSpinButtonCtrl() override;

  // The skin pass's entry: takes the current face and the item; FALSE when an object already
  // wraps it. On success the control deletes itself with its window.
  BOOL SkinDlgItem(UINT nID, CWnd* dialog);
  // Returns the previous face; NULL detaches. With bRedraw the control repaints at once.
  CKwSysCtrlFace* SetFace(CKwSysCtrlFace* face, BOOL bRedraw);
  // The native control's value (the signed low word of its position: the high word only flags
  // a buddy whose text is no number) moved by delta, wrapping at the ends of its range.
  void Step(int delta);

 protected:
  enum Half { kNone = 0, kUpper = 1, kLower = 2 };

  void PostNcDestroy() override;
  int HalfAt(CPoint point) const;
  COLORREF Color(int slot) const;

  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnSetFace(WPARAM wParam, LPARAM lParam);

  // From the current face at construction, for a control without face.
  COLORREF m_crBack;
  COLORREF m_crLight;
  COLORREF m_crDark;
  COLORREF m_crArrow;
  int m_nPressedHalf = kNone;
  BOOL m_bTracking = FALSE;
  int m_nRepeatCount = 0;
  UINT_PTR m_nTimer = static_cast<UINT_PTR>(-1);
  BOOL m_bAutoDelete = FALSE;
  CKwSysCtrlFace* m_pFace = nullptr;

  DECLARE_MESSAGE_MAP()
};

}  // namespace NS_KwWinCtrl
