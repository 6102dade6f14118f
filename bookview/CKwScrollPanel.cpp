#include "bookview/CKwScrollPanel.h"

#include <algorithm>

#include "bookview/CPagoraAreaShowDlg.h"
#include "bookview/ResourceIds.h"
#include "bookview/ScrollPanelLayout.h"
#include "controls/CKwSysCtrlFace.h"
#include "controls/KwFaceColors.h"

namespace {

// Shows a bar at its place with the range 0..nMax, or hides it when the layout has none.
void PlaceBar(NS_KwWinCtrl::CKwScrollBar* pBar, bool bShown, const RECT& rcBar, int nMax,
              int nPage, int nPos) {
  if (!bShown) {
    pBar->ShowWindow(SW_HIDE);
    return;
  }
  pBar->MoveWindow(rcBar.left, rcBar.top, rcBar.right, rcBar.bottom);
  SCROLLINFO si = {sizeof si, SIF_ALL};
  ::GetScrollInfo(pBar->m_hWnd, SB_CTL, &si);
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = nMax;
  si.nPage = static_cast<UINT>(nPage);
  si.nPos = nPos;
  pBar->SetScrollInfo(&si, TRUE);
  pBar->ShowWindow(SW_SHOW);
}

}  // namespace

BEGIN_MESSAGE_MAP(CKwScrollPanel, CWnd)
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CKwScrollPanel::CKwScrollPanel()
    : pVertBar(new NS_KwWinCtrl::CKwScrollBar),
      pHorzBar(new NS_KwWinCtrl::CKwScrollBar),
      cyHScroll(::GetSystemMetrics(SM_CYHSCROLL)),
      cxVScroll(::GetSystemMetrics(SM_CXVSCROLL)),
      strBkImagePath(L"d:\\AlbumBg.jpg") {
#ifndef PAGORA_READER_BUILD
  imgBackground.Load(strBkImagePath);
#endif
}

CKwScrollPanel::~CKwScrollPanel() {
  delete pVertBar;
  delete pHorzBar;
}

BOOL CKwScrollPanel::Create(const RECT& rect, CWnd* pParent, CDialog* pCanvasDlg,
                            CPagoraAreaShowDlg* pPageTurnDlg, int nWidth, int nHeight) {
  // Its background is painted around the windows it holds, never over them.
  if (!CWnd::Create(nullptr, L"ScrollPanel", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, 0))
    return FALSE;
  nCanvasWidth = nWidth;
  nCanvasHeight = nHeight;
  pCanvas = pCanvasDlg;
  pPageTurn = pPageTurnDlg;
  pCanvas->Create(IDD_PAGORA_AREA, this);
  pCanvas->MoveWindow(0, 0, nWidth, nHeight);
  pCanvas->ShowWindow(SW_SHOW);
  pPageTurn->pCanvas = pCanvas;
  pPageTurn->Create(IDD_PAGORA_AREA, this);
  pPageTurn->MoveWindow(0, 0, nWidth, nHeight);
  pPageTurn->ShowWindow(SW_HIDE);
  const RECT rcEmpty = {0, 0, 0, 0};
  pHorzBar->Create(WS_CHILD | WS_TABSTOP | SBS_HORZ, rcEmpty, this, 0);
  pVertBar->Create(WS_CHILD | WS_TABSTOP | SBS_VERT, rcEmpty, this, 0);
  pHorzBar->ShowWindow(SW_HIDE);
  pVertBar->ShowWindow(SW_HIDE);
  navBar.Create(IDD_PAGORA_NAVG, this);
  navBar.MoveWindow(20, nHeight, nWidth - 40, kNavBarHeight);
  navBar.ShowWindow(SW_SHOW);
  bCreated = 1;
  return TRUE;
}

ScrollPanelLayout CKwScrollPanel::Layout() const {
  CRect rc;
  GetClientRect(&rc);
  return ComputeScrollPanelLayout(rc, nCanvasWidth, nCanvasHeight, cxVScroll, cyHScroll);
}

void CKwScrollPanel::PlaceWindows(const ScrollPanelLayout& layout) {
  // The pages and the bar below them stand where the scroll positions put them, and each is cut
  // to the part of the panel the scroll bars leave free (the bar below the pages is as wide as
  // they are and would cover the vertical bar's arrow).
  const int x = layout.xCanvas - nScrollX, y = -nScrollY;
  const struct {
    CWnd* pWnd;
    int y, height;
  } windows[] = {{pCanvas, y, nCanvasHeight},
                 {pPageTurn, y, nCanvasHeight},
                 {&navBar, y + nCanvasHeight, kNavBarHeight}};
  for (const auto& w : windows) {
    CRect rcClip(layout.rcClip);
    rcClip.OffsetRect(-x, -w.y);
    w.pWnd->SetWindowRgn(::CreateRectRgnIndirect(&rcClip), TRUE);
    w.pWnd->MoveWindow(x, w.y, nCanvasWidth, w.height);
  }
  pCanvas->Invalidate(TRUE);
  navBar.Invalidate(TRUE);
}

void CKwScrollPanel::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (!bCreated) return;
  // The scroll positions are kept as far as the new size allows, so bars and pages agree.
  const ScrollPanelLayout layout = Layout();
  nScrollX = std::min(nScrollX, layout.nHorzLimit);
  nScrollY = std::min(nScrollY, layout.nVertLimit);
  PlaceBar(pVertBar, layout.bVertBar, layout.rcVertBar, layout.nVertMax, layout.nVertPage, nScrollY);
  PlaceBar(pHorzBar, layout.bHorzBar, layout.rcHorzBar, layout.nHorzMax, layout.nHorzPage, nScrollX);
  PlaceWindows(layout);
}

void CKwScrollPanel::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (pScrollBar && pScrollBar->m_hWnd == pHorzBar->m_hWnd) ScrollTo(pHorzBar, nSBCode, true);
  CWnd::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CKwScrollPanel::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (pScrollBar && pScrollBar->m_hWnd == pVertBar->m_hWnd) ScrollTo(pVertBar, nSBCode, false);
  CWnd::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CKwScrollPanel::ScrollTo(NS_KwWinCtrl::CKwScrollBar* pBar, UINT nSBCode, bool bHorizontal) {
  SCROLLINFO si = {sizeof si, SIF_ALL};
  ::GetScrollInfo(pBar->m_hWnd, SB_CTL, &si);
  const ScrollPanelLayout layout = Layout();
  // A page moves by what the view shows, less a pixel that stays in sight.
  const int nPageStep = std::max(1, (bHorizontal ? layout.nHorzPage : layout.nVertPage) - 1);
  int& nScroll = bHorizontal ? nScrollX : nScrollY;
  nScroll = ScrollPanelPosition(static_cast<int>(nSBCode), nScroll, si.nTrackPos, nPageStep,
                                bHorizontal ? layout.nHorzLimit : layout.nVertLimit);
  pBar->SetScrollPos(nScroll, TRUE);
  PlaceWindows(layout);
}

BOOL CKwScrollPanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CKwScrollPanel::OnPaint() {
  // Around the pages (beside them in a wide window, below the bar) nothing else paints: without
  // a background image the panel shows the dialog colour of the window it lies in.
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
#ifndef PAGORA_READER_BUILD
  if (imgBackground.IsValid()) {
    imgBackground.Draw(dc, rc);
    return;
  }
#endif
  dc.FillSolidRect(&rc, NS_KwWinCtrl::GetDefaultFace()->crColor[NS_KwWinCtrl::IDS_COLOR_DLG]);
}

void CKwScrollPanel::OnDestroy() {
  CWnd::OnDestroy();
  if (::IsWindow(pHorzBar->m_hWnd)) pHorzBar->DestroyWindow();
  if (::IsWindow(pVertBar->m_hWnd)) pVertBar->DestroyWindow();
}
