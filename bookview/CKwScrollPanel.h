// The client area of the main window below the tabs and toolbar: the page canvas and the page-
// turn window at one place with the navigation bar below them. When the panel is smaller than
// they are it shows its own skinned scroll bars and moves them against its client area; otherwise
// it centres them horizontally.
#pragma once
#include "bookview/CKwNavgDlg.h"
#include "bookview/ScrollPanelLayout.h"
#include "controls/CKwScrollBar.h"
#include "platform/framework/FrameworkWindows.h"
#ifndef PAGORA_READER_BUILD
#include "platform/imagekit/CRasterImage.h"
#endif

class CPagoraAreaShowDlg;

class CKwScrollPanel : public CWnd {
 public:
  CKwScrollPanel();
  ~CKwScrollPanel() override;

  // Creates the panel, then canvas, page-turn window, bars and navigation bar inside it.
  BOOL Create(const RECT& rect, CWnd* pParent, CDialog* pCanvasDlg,
              CPagoraAreaShowDlg* pPageTurnDlg, int nWidth, int nHeight);

  CDialog* pCanvas = nullptr;
  CPagoraAreaShowDlg* pPageTurn = nullptr;
  CKwNavgDlg navBar;
  NS_KwWinCtrl::CKwScrollBar* pVertBar;
  NS_KwWinCtrl::CKwScrollBar* pHorzBar;
  int cyHScroll;
  int cxVScroll;
  int bCreated = 0;
  int nScrollX = 0;
  int nScrollY = 0;
  int nCanvasWidth = 0;
  int nCanvasHeight = 0;
  CString strBkImagePath;
#ifndef PAGORA_READER_BUILD
  CRasterImage imgBackground;  // the reader's panel loads and draws none
#endif

 protected:
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  ScrollPanelLayout Layout() const;
  // Pages and navigation bar at the scroll positions, each cut to the panel's free part.
  void PlaceWindows(const ScrollPanelLayout& layout);
  void ScrollTo(NS_KwWinCtrl::CKwScrollBar* pBar, UINT nSBCode, bool bHorizontal);
};
