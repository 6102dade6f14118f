/*
 * Places the main window's bands from current client sizes, so it has to run again after a resize.
 */
#include "author/MainWindowFrame.h"

void LayoutMainWindowBands(CWnd& main, CWnd& tabs, CWnd& toolBar, CWnd& panel) {
  CRect rcClient, rcTabs;
  main.GetClientRect(&rcClient);
  tabs.GetClientRect(&rcTabs);
  const int nTabs = rcTabs.Width();
  // With a 1000 wide client and 300 wide tabs, the bar runs from 302 to 999.
  toolBar.MoveWindow(nTabs + 2, 0, rcClient.Width() - nTabs - 3, kMainBarHeight, TRUE);
  toolBar.Invalidate(TRUE);
  panel.MoveWindow(0, kMainBarHeight, rcClient.Width(), rcClient.Height() - kMainBarHeight, TRUE);
}

void PaintMinimizedIcon(CWnd& wnd, HICON hIcon) {
  CPaintDC dc(&wnd);
  wnd.SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  CRect rc;
  wnd.GetClientRect(&rc);
  const int x = (rc.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (rc.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
  ::DrawIcon(dc, x, y, hIcon);
}
