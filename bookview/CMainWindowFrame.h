// What the two programs' main windows share: a skinned dialog run modally and maximised with the
// tab strip and the tool bar in one band along the top and the scrolling page panel below, the
// About box on its system menu, its icon drawn while minimised, a smallest size, and Enter and Esc
// swallowed (they would end the modal main window).
#pragma once
#include "bookview/CKwScrollPanel.h"
#include "bookview/CPagoraAreaShowDlg.h"
#include "bookview/CPagoraIndexDlg.h"
#include "controls/CKwDialog.h"

// Height of the band that holds the tab strip and the tool bar.
constexpr int kMainBarHeight = 23;

class CMainWindowFrame : public NS_KwWinCtrl::CKwDialog {
 public:
  explicit CMainWindowFrame(UINT nIDTemplate);

  BOOL PreTranslateMessage(MSG* pMsg) override;

  HICON m_hIcon;
  CPagoraIndexDlg m_dlgIndex;
  CKwScrollPanel m_scrollPanel;
  CPagoraAreaShowDlg m_dlgAreaShow;

 protected:
  // The tab strip, the tool bar made from its template, and the panel holding the page area of
  // the given size and the page-turn window.
  void CreateBands(CDialog& toolBar, UINT nToolBarTemplate, CDialog& area, int nWidth,
                   int nHeight);
  // The About box added to the skinned system menu, the icon put on the caption.
  void InitFrame();
  void RunAboutBox();

  // While a box stands over a window this one owns (the modeless windows beside it stay enabled
  // under their boxes), a close waits for it: the box comes in front with the keys, and true is
  // returned; the box's caller would otherwise go on with its program's windows gone.
  bool CloseWaitsForBox();

  afx_msg void OnClose();
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnPaint();
  afx_msg HCURSOR OnQueryDragIcon();
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // Once what made this window the topmost of all is done, the windows it owns are put back above
  // it, one raise for any number of changes meanwhile.
  void QueueRaiseOfOwnedWindows();

  CWnd* m_pToolBar = nullptr;
  bool m_bRaiseQueued = false;
};
