// The skinned progress bar: a double frame, a bar filled line by line with a lightening colour
// and an optional centred caption. It keeps its own position, range, direction and caption, set
// by its owner; the PBM_* messages reach only the native control underneath, which does not
// change what is drawn.
#pragma once
#include "controls/CKwSysCtrlFace.h"
#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

// The bar inside `inner` for a position between two bounds, growing from the left or, reversed,
// from the right. FALSE (no bar) below the lower bound and when the bounds are equal; a position
// at or past the far end gives the whole inner rectangle and `atEnd` set.
BOOL ProgressBarRect(const RECT& inner, int lower, int upper, int pos, BOOL reversed, RECT& bar,
                     BOOL& atEnd);

class CKwProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CKwProgressCtrl)

 public:
  CKwProgressCtrl();
  ~CKwProgressCtrl() override;

  // The skin pass's entry: clears the item's text and takes it over. When an object already
  // wraps the item, that one is attached to the current face and 0 returned.
  BOOL SkinDlgItem(UINT nID, CWnd* dialog);
  // Attaches to the current face and deletes itself with its window from now on.
  BOOL AttachCurrentFace();
  // Returns the previous face; NULL detaches. With bRedraw the bar repaints at once.
  CKwSysCtrlFace* SetFace(CKwSysCtrlFace* face, BOOL bRedraw);

  // The owner's settings; each repaints the bar.
  void SetPos(int nPos);
  void SetRange(int nLower, int nUpper);
  void SetReversed(BOOL bReversed);
  void SetCaption(LPCWSTR caption);
  int GetPos() const { return m_nPos; }

  virtual BOOL GetBarRect(RECT* rect);
  virtual void DrawBar(CDC* dc);

 protected:
  void PreSubclassWindow() override;
  void PostNcDestroy() override;
  BOOL ResetPos();
  COLORREF FaceColor(int slot) const;

  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg LRESULT OnSetFace(WPARAM wParam, LPARAM lParam);

  int m_nPos = 0;
  int m_nLower = 0;
  int m_nUpper = 10;
  int m_nBarEdge = 0;        // the moving end of the bar at the last layout
  BOOL m_bAutoDelete = FALSE;
  BOOL m_bReversed = FALSE;
  // From the current face at construction, for a bar without face.
  COLORREF m_crBack;
  COLORREF m_crFill;
  COLORREF m_crFrameLight;
  COLORREF m_crFrameDark;
  CKwSysCtrlFace* m_pFace = nullptr;
  CString m_strCaption;

  DECLARE_MESSAGE_MAP()
};

}  // namespace NS_KwWinCtrl
