// The owner-drawn base of the programs' own buttons: a hover look while the mouse is over it, a
// check state for toggle buttons, a tool tip, and the button messages answered by itself.
#pragma once
#include <windows.h>

#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

class CMyButton : public CButton {
  DECLARE_DYNCREATE(CMyButton)

 public:
  CMyButton();
  ~CMyButton() override;

  // A toggle button takes the state (non-zero checks) and, with repaint, is invalidated.
  virtual int SetCheck(int nCheck, BOOL bRepaint);
  // The click: the focus, and a toggle button flips its state. FALSE lets the parent hear it too.
  virtual BOOL OnClicked();
  virtual void OnDrawBackground(CDC* pDC, const RECT& rect);
  virtual void OnDrawBorder(CDC* pDC, const RECT& rect);

  // Makes the tip window once a text waits for it and gives it the text.
  void InitToolTip();
  // Sets (or replaces) the one tool's text and activates the tip; a null text changes nothing.
  // The tip window is made when the mouse first reaches the button or the tip is asked for: most
  // tips are never shown, and each window costs the start-up of the window holding the button.
  void SetToolTipText(LPCWSTR text);
  CToolTipCtrl& GetToolTip();

  BOOL IsToggle() const { return m_bToggle; }
  BOOL IsDefault() const { return m_bDefault; }
  BOOL IsHovering() const { return m_bHover; }
  int GetChecked() const { return m_nChecked; }

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void PreSubclassWindow() override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void ClearHover();

  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnClickedReflect();
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg void OnCancelMode();
  afx_msg UINT OnGetDlgCode();
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMouseLeaveMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetCheckMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetCheckMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  BOOL m_bHoverTracking = TRUE;
  BOOL m_bHover = FALSE;
  BOOL m_bPressed = FALSE;
  BOOL m_bFocused = FALSE;
  BOOL m_bDisabled = FALSE;
  BOOL m_bDefault = FALSE;
  BOOL m_bCheckKind = FALSE;
  BOOL m_bToggle = FALSE;
  BOOL m_bDrawBorder = TRUE;
  BOOL m_bFlatFocus = FALSE;
  COLORREF m_crBackIn, m_crTextIn, m_crBackOut, m_crTextOut, m_crBackFocus, m_crTextFocus;
  int m_nChecked = 0;
  CToolTipCtrl m_toolTip;
  CString m_strToolTip;
  BOOL m_bToolTipPending = FALSE;  // a text the tip window has not been given yet
  BOOL m_bAlwaysTrack = TRUE;
};

}  // namespace NS_KwWinCtrl
