// One entry of the catalog page: a static showing an entry's title and page number, teal while it
// has the focus, with the hand cursor; a click asks its parent (the page canvas) to show the
// content page the entry names. Written for both programs: the click is posted to the parent as
// WM_HYPERLINK_SHOWPAGE, since showing another page destroys the link itself.
#pragma once
#include "platform/framework/FrameworkWindows.h"

// wParam: the content-page index a link names (its page number less one). The receiver shows the
// page when its book has it and ignores every other index.
constexpr UINT WM_HYPERLINK_SHOWPAGE = WM_APP + 0x114;

class CHyperLink : public CStatic {
  DECLARE_DYNAMIC(CHyperLink)

 public:
  static constexpr COLORREF kActiveColour = 0x808000;
  static constexpr COLORREF kColour = 0xFF0000;

  CHyperLink() = default;
  ~CHyperLink() override;

  // Creates the link over rect of the parent, naming the content page nPageNumber (1-based).
  BOOL CreateLink(CWnd* pParent, const CString& strText, const RECT& rect, int nPageNumber);
  // The link draws with a copy of the font and is fitted to its text while fitting is on.
  void SetLinkFont(CFont* pFont);
  void ShowTargetPage();

  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The process's hand cursor, loaded on first need; NULL while it cannot be loaded.
  static HCURSOR HandCursor();

  int m_bActive = 0;
  int m_bHover = 0;
  int m_bFitToText = 1;
  CString m_strText;
  CFont m_font;
  CToolTipCtrl m_toolTip;
  int m_nTargetPage = 0;

 protected:
  void PreSubclassWindow() override;
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void FitToText();
};

// Where a link fitted to a text of that size lies: the window rectangle (parent coordinates) moves
// to the text by the static's alignment style; border sizes are added by the caller.
CRect FitLinkRect(const CRect& rcWindow, DWORD dwStyle, const CSize& szText);
