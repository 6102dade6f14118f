#include "bookview/CMainWindowFrame.h"

#include "bookview/CAboutDlg.h"
#include "bookview/ResourceIds.h"
#include "controls/CKwNewMenu.h"
#include "platform/framework/OwnedWindows.h"

using NS_KwWinCtrl::CKwDialog;

namespace {

constexpr int kTabStripWidth = 232;

}  // namespace

BEGIN_MESSAGE_MAP(CMainWindowFrame, CKwDialog)
  ON_WM_CLOSE()
  ON_WM_ACTIVATE()
  ON_WM_WINDOWPOSCHANGED()
  ON_WM_MOUSEACTIVATE()
  ON_WM_SYSCOMMAND()
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
  ON_WM_GETMINMAXINFO()
  ON_WM_SIZE()
  // The skinned system menu (the caption icon's menu too) sends its About item as a command.
  ON_COMMAND(IDM_ABOUTBOX, &CMainWindowFrame::RunAboutBox)
END_MESSAGE_MAP()

CMainWindowFrame::CMainWindowFrame(UINT nIDTemplate) : CKwDialog(nIDTemplate) {
  m_hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME));
  bFaceCaption = TRUE;
}

BOOL CMainWindowFrame::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
    return TRUE;
  return CKwDialog::PreTranslateMessage(pMsg);
}

void CMainWindowFrame::CreateBands(CDialog& toolBar, UINT nToolBarTemplate, CDialog& area,
                                   int nWidth, int nHeight) {
  m_dlgIndex.Create(IDD_PAGORA_INDEX, this);
  m_dlgIndex.SetWindowPos(nullptr, 1, 0, kTabStripWidth, kMainBarHeight, SWP_NOZORDER);
  m_dlgIndex.ShowWindow(SW_SHOW);
  toolBar.Create(nToolBarTemplate, this);
  toolBar.SetWindowPos(nullptr, kTabStripWidth + 2, 0, 236, kMainBarHeight, SWP_NOZORDER);
  toolBar.ShowWindow(SW_SHOW);
  m_pToolBar = &toolBar;
  const RECT rcEmpty = {0, 0, 0, 0};
  m_scrollPanel.Create(rcEmpty, this, &area, &m_dlgAreaShow, nWidth, nHeight);
  m_scrollPanel.ShowWindow(SW_SHOW);
}

void CMainWindowFrame::InitFrame() {
  // Both system menus offer the About box: the window's own (Alt+Space), whose items arrive as
  // system commands, and the skinned one of the caption, whose items arrive as commands.
  CString strAbout;
  if (strAbout.LoadString(IDS_ABOUTBOX) && !strAbout.IsEmpty()) {
    const HMENU hSkinnedMenu = GetSystemMenu() ? ::GetSubMenu(GetSystemMenu(), 0) : nullptr;
    for (HMENU hMenu : {::GetSystemMenu(m_hWnd, FALSE), hSkinnedMenu}) {
      if (!hMenu) continue;
      ::AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr);
      ::AppendMenuW(hMenu, MF_STRING, IDM_ABOUTBOX, strAbout);
    }
  }
  SetDialogIcon(m_hIcon);
  AfxKeepOwnedWindowsAboveOnFocus();
}

void CMainWindowFrame::RunAboutBox() {
  CAboutDlg dlg;
  dlg.DoModal();
}

bool CMainWindowFrame::CloseWaitsForBox() {
  const HWND box = AfxBoxWaitedOnBeside(m_hWnd);
  if (!box) return false;
  AfxBringToFront(::GetWindow(box, GW_OWNER));
  return true;
}

void CMainWindowFrame::OnClose() {
  if (!CloseWaitsForBox()) CKwDialog::OnClose();
}

void CMainWindowFrame::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CKwDialog::OnActivate(nState, pWndOther, bMinimized);
  // Made active, the window is raised over the windows it owns by the platform, on the display too.
  if (nState != WA_INACTIVE) QueueRaiseOfOwnedWindows();
}

void CMainWindowFrame::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
  CKwDialog::OnWindowPosChanged(lpwndpos);
  // Moved in the stacking (SetWindowPos, BringWindowToTop, SetActiveWindow), shown, or sized
  // (maximised, restored): each can leave it over the windows it owns.
  if (!(lpwndpos->flags & SWP_NOZORDER) || (lpwndpos->flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)))
    QueueRaiseOfOwnedWindows();
}

void CMainWindowFrame::QueueRaiseOfOwnedWindows() {
  if (m_bRaiseQueued) return;
  m_bRaiseQueued = true;
  const HWND hWnd = m_hWnd;
  AfxPostToUiThread([this, hWnd] {
    if (!::IsWindow(hWnd)) return;
    m_bRaiseQueued = false;
    AfxRaiseOwnedWindows(hWnd);
  });
}

int CMainWindowFrame::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  // While a box stands over a window beside this one, a click here brings up that box instead of
  // making this window active: the keys stay with the box the user has to answer.
  if (const HWND box = AfxBoxWaitedOnBeside(m_hWnd)) {
    AfxBringToFront(::GetWindow(box, GW_OWNER));
    return MA_NOACTIVATEANDEAT;
  }
  return CKwDialog::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

void CMainWindowFrame::OnSysCommand(UINT nID, LPARAM lParam) {
  if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
    RunAboutBox();
    return;
  }
  CKwDialog::OnSysCommand(nID, lParam);
}

void CMainWindowFrame::OnPaint() {
  if (!IsIconic()) {
    CKwDialog::OnPaint();
    return;
  }
  CPaintDC dc(this);
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  CRect rc;
  GetClientRect(&rc);
  const int x = (rc.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (rc.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
  ::DrawIcon(dc, x, y, m_hIcon);
}

HCURSOR CMainWindowFrame::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

void CMainWindowFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  CKwDialog::OnGetMinMaxInfo(lpMMI);
  lpMMI->ptMinTrackSize.x = 800;
  lpMMI->ptMinTrackSize.y = 600;
}

// The tool bar stretches from the tab strip's right edge across the band, the panel over the rest
// of the client area.
void CMainWindowFrame::OnSize(UINT nType, int cx, int cy) {
  CKwDialog::OnSize(nType, cx, cy);
  if (!m_pToolBar || !::IsWindow(m_scrollPanel.m_hWnd)) return;
  CRect rcClient, rcTabs;
  GetClientRect(&rcClient);
  m_dlgIndex.GetClientRect(&rcTabs);
  const int nTabs = rcTabs.Width();
  m_pToolBar->MoveWindow(nTabs + 2, 0, rcClient.Width() - nTabs - 3, kMainBarHeight, TRUE);
  m_pToolBar->Invalidate(TRUE);
  m_scrollPanel.MoveWindow(0, kMainBarHeight, rcClient.Width(), rcClient.Height() - kMainBarHeight,
                           TRUE);
}
