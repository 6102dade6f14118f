#include "bookview/CKwScrollPanel.h"

#include "bookview/CPagoraAreaShowDlg.h"
#include "bookview/ResourceIds.h"
#include "bookview/ScrollPanelLayout.h"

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
  if (!CWnd::Create(nullptr, L"ScrollPanel", WS_CHILD | WS_VISIBLE, rect, pParent, 0)) return FALSE;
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

void CKwScrollPanel::ClipPageWindows(const RECT& rc) {
  pCanvas->SetWindowRgn(::CreateRectRgnIndirect(&rc), TRUE);
  pPageTurn->SetWindowRgn(::CreateRectRgnIndirect(&rc), TRUE);
}

void CKwScrollPanel::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (!bCreated) return;
  CRect rc;
  GetClientRect(&rc);
  const ScrollPanelLayout layout =
      ComputeScrollPanelLayout(rc, nCanvasWidth, nCanvasHeight, cxVScroll, cyHScroll);
  ClipPageWindows(layout.rcClip);

  PlaceBar(pVertBar, layout.bVertBar, layout.rcVertBar, nCanvasHeight + kNavBarHeight,
           layout.nVertPage, nScrollY);
  PlaceBar(pHorzBar, layout.bHorzBar, layout.rcHorzBar, nCanvasWidth, layout.nHorzPage, nScrollX);
  pCanvas->MoveWindow(layout.xCanvas, 0, nCanvasWidth, nCanvasHeight);
  pPageTurn->MoveWindow(layout.xCanvas, 0, nCanvasWidth, nCanvasHeight);
  navBar.MoveWindow(layout.xCanvas, nCanvasHeight, nCanvasWidth, kNavBarHeight);
  pCanvas->Invalidate(TRUE);
  navBar.Invalidate(TRUE);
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
  CRect rc;
  GetClientRect(&rc);
  const int c = (bHorizontal ? rc.Width() : rc.Height()) - 1;
  int& nScroll = bHorizontal ? nScrollX : nScrollY;
  nScroll = ScrollPanelPosition(static_cast<int>(nSBCode), nScroll, si.nTrackPos, c,
                                si.nMax + cxVScroll - c);
  Invalidate(TRUE);
  UpdateWindow();
  pBar->SetScrollPos(nScroll, TRUE);
  const RECT rcClip = {nScrollX, nScrollY, nScrollX + rc.Width() - cxVScroll,
                       nScrollY + rc.Height() - cxVScroll};
  ClipPageWindows(rcClip);
  pCanvas->MoveWindow(-nScrollX, -nScrollY, nCanvasWidth, nCanvasHeight);
  pPageTurn->MoveWindow(-nScrollX, -nScrollY, nCanvasWidth, nCanvasHeight);
  navBar.MoveWindow(-nScrollX, nCanvasHeight - nScrollY, nCanvasWidth, kNavBarHeight);
  pCanvas->Invalidate(TRUE);
  navBar.Invalidate(TRUE);
}

BOOL CKwScrollPanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CKwScrollPanel::OnPaint() {
  CPaintDC dc(this);
#ifndef PAGORA_READER_BUILD
  // The reader's panel has no background: painting only validates it.
  if (!imgBackground.IsValid()) return;
  CRect rc;
  GetClientRect(&rc);
  imgBackground.Draw(dc, rc);
#endif
}

void CKwScrollPanel::OnDestroy() {
  CWnd::OnDestroy();
  if (::IsWindow(pHorzBar->m_hWnd)) pHorzBar->DestroyWindow();
  if (::IsWindow(pVertBar->m_hWnd)) pVertBar->DestroyWindow();
}
