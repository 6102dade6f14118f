/*
 * Runs a page bar whose numbered buttons each carry the section and page they lead to. A click
 * works out a target position and hands it to the program through ShowTarget; the bar does not
 * relabel itself there. Labels, targets and the pressed state come from UpdateNavigation, which
 * turns a section and page into a running page number and passes it to SetPageButtons. TurnToPage
 * plays the page animation and ends in the same update. The ten-page jumps start from the
 * positions stored in the buttons, so they depend on the last update.
 */
#include "bookview/CKwNavgDlg.h"

#include "book/PageNavigation.h"
#include "bookview/BookViewHost.h"
#include "bookview/CMainWindowFrame.h"
#include "bookview/ResourceIds.h"
#include "controls/KwDrawing.h"

namespace {

constexpr int kBarWidth = 519;
constexpr int kBarHeight = 42;
constexpr int kControlHeight = 38;

#ifdef PAGORA_READER_BUILD
constexpr wchar_t kPrevTip[] = L"前1页,热键(<-)";
constexpr wchar_t kNextTip[] = L"后1页,热键(->)";
#else
constexpr wchar_t kPrevTip[] = L"前1页";
constexpr wchar_t kNextTip[] = L"后1页";
#endif

CMainWindowFrame* MainWindow() { return ProgramMainWindow(); }

int ContentPageCount() {
  return static_cast<int>(ProgramBook().sections[SectionId::Content].arrPages.size());
}

PagePosition ShownPage() { return ProgramShownPage(); }

void ShowTarget(const PagePosition& target) { ProgramShowPage(target.nSection, target.nPage); }

bool PageExists(int nSection, int nPage) {
  // The section is checked first because it indexes the book's sections below.
  if (nSection < 0 || nSection >= SectionId::Count) return false;
  return nPage >= 0 &&
         nPage < static_cast<int>(ProgramBook().sections[nSection].arrPages.size());
}

void LoadArrowButton(NS_KwWinCtrl::CKwTransButton& button, LPCWSTR pszBitmap, LPCWSTR pszTip) {
  LoadButtonBitmaps(pszBitmap, button);
  button.SetToolTipText(pszTip);
}

void PlaceControl(CWnd& wnd, int x, int y, int width) {
  if (::IsWindow(wnd.m_hWnd)) wnd.MoveWindow(x, y, width, kControlHeight, TRUE);
}

}  // namespace

// Centres the bar and the controls separately, as their heights differ. A client area of 719 by 62
// gives x0 100, y 12 and a bar from 100,10 to 619,52. Below a width of 519, x0 turns negative and
// the bar is cut off on both sides.
NavigationLayout LayOutNavigation(int cx, int cy) {
  NavigationLayout layout;
  layout.x0 = (cx - kBarWidth) / 2;
  layout.y = (cy - kControlHeight) / 2;
  const int nBarTop = (cy - kBarHeight) / 2;
  layout.bar = {layout.x0, nBarTop, layout.x0 + kBarWidth, nBarTop + kBarHeight};
  return layout;
}

BEGIN_MESSAGE_MAP(CKwNavgDlg, NS_KwWinCtrl::CKwDialog)
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_BN_CLICKED(IDC_NAVG_PREV, &CKwNavgDlg::PreviousPage)
  ON_BN_CLICKED(IDC_NAVG_NEXT, &CKwNavgDlg::NextPage)
  ON_BN_CLICKED(IDC_NAVG_PREVTEN, &CKwNavgDlg::PreviousTenPages)
  ON_BN_CLICKED(IDC_NAVG_NEXTTEN, &CKwNavgDlg::NextTenPages)
  ON_COMMAND_RANGE(IDC_NAVG_PAGE0, IDC_NAVG_PAGE0 + CKwNavgDlg::kPageButtons - 1,
                   &CKwNavgDlg::OnPageButton)
END_MESSAGE_MAP()

CKwNavgDlg::CKwNavgDlg() : CKwDialog(IDD_PAGORA_NAVG) {}

void CKwNavgDlg::DoDataExchange(CDataExchange* pDX) {
  CKwDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_NAVG_PREVTEN, btnPrevTen);
  DDX_Control(pDX, IDC_NAVG_PREV, btnPrev);
  DDX_Control(pDX, IDC_NAVG_NEXT, btnNext);
  DDX_Control(pDX, IDC_NAVG_NEXTTEN, btnNextTen);
}

BOOL CKwNavgDlg::OnInitDialog() {
  CKwDialog::OnInitDialog();
  LoadArrowButton(btnPrevTen, L"btnFPrePage", L"前10页");
  LoadArrowButton(btnPrev, L"btnPrePage", kPrevTip);
  LoadArrowButton(btnNext, L"btnNextPage", kNextTip);
  LoadArrowButton(btnNextTen, L"btnFNextPage", L"后10页");
  const CRect rcButton(0, 0, kNavPageWidth, kControlHeight);
  // The IDs must stay consecutive from IDC_NAVG_PAGE0: the message map takes them as a range and
  // OnPageButton subtracts the first to get the index.
  for (int k = 0; k < kPageButtons; ++k)
    btnPages[k].Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHLIKE | BS_AUTOCHECKBOX,
                       rcButton, this, IDC_NAVG_PAGE0 + k);
  // Set last, because OnSize and SetPageButtons return early until the buttons exist, and a size
  // message can come before that.
  bInitialized = 1;
  return TRUE;
}

void CKwNavgDlg::OnSize(UINT nType, int cx, int cy) {
  CKwDialog::OnSize(nType, cx, cy);
  if (!bInitialized) return;
  CRect rc;
  GetClientRect(&rc);
  const NavigationLayout layout = LayOutNavigation(rc.Width(), rc.Height());
  const int x0 = layout.x0, y = layout.y;
  PlaceControl(btnPrevTen, x0 + kNavPrevTenX, y, kNavPrevTenWidth);
  PlaceControl(btnPrev, x0 + kNavPrevX, y, kNavPrevWidth);
  for (int k = 0; k < kPageButtons; ++k)
    PlaceControl(btnPages[k], x0 + kNavPagesX + kNavPageStep * k, y, kNavPageWidth);
  PlaceControl(btnNext, x0 + kNavNextX, y, kNavNextWidth);
  PlaceControl(btnNextTen, x0 + kNavNextTenX, y, kNavNextTenWidth);
  if (CWnd* pStatus = GetDlgItem(IDC_NAVG_STATUS)) PlaceControl(*pStatus, x0 + kNavStatusX, y, kNavStatusWidth);
}

void CKwNavgDlg::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  // The same layout as in OnSize keeps the painted bar under the controls.
  const NavigationLayout layout = LayOutNavigation(rc.Width(), rc.Height());
  NS_KwWinCtrl::DrawRoundedGradientBar(6, &dc, RGB(140, 178, 231), RGB(255, 255, 255),
                                       RGB(255, 255, 255), layout.bar, 6, 6);
}

void CKwNavgDlg::SetStatusText(CString strText) {
  if (!::IsWindow(m_hWnd)) return;
  ::SetDlgItemTextW(m_hWnd, IDC_NAVG_STATUS, strText);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CKwNavgDlg::SetPageButtons(int nCurrent, int nLast) {
  if (!bInitialized) return;
  // The group must span no more than kPageButtons numbers, since v - nFirst indexes btnPages. A
  // group from 11 to 13 fills buttons 0 to 2 and hides the others, which keep their old section
  // and page.
  const PageButtonGroup group = PageButtonsAround(nCurrent, nLast);
  for (int k = 0; k < kPageButtons; ++k)
    btnPages[k].ShowWindow(group.nFirst + k <= group.nEnd ? SW_SHOW : SW_HIDE);
  for (int v = group.nFirst; v <= group.nEnd; ++v) {
    CKwPageNumBtn& button = btnPages[v - group.nFirst];
    const PageButtonFields fields = PageButtonFor(v, nLast);
    button.strLabel = fields.strLabel;
    button.strSubLabel = fields.strSubLabel;
    button.nSection = fields.pos.nSection;
    button.nPage = fields.pos.nPage;
    button.SetCheck(v == nCurrent, TRUE);
    button.Invalidate(TRUE);
  }
}

void CKwNavgDlg::PreviousPage() {
  PagePosition target;
  if (MainWindow() && PreviousPageTarget(ShownPage(), ContentPageCount(), target))
    ShowTarget(target);
}

void CKwNavgDlg::NextPage() {
  PagePosition target;
  if (MainWindow() && NextPageTarget(ShownPage(), ContentPageCount(), target)) ShowTarget(target);
}

void CKwNavgDlg::PreviousTenPages() {
  PagePosition target;
  // The jump counts from the first button of the group on show, not from the page on show.
  const PagePosition first = {btnPages[0].nSection, btnPages[0].nPage};
  if (MainWindow() && PreviousTenTarget(first, ContentPageCount(), target)) ShowTarget(target);
}

void CKwNavgDlg::NextTenPages() {
  // Hidden buttons still hold old positions, so the search goes back to the last visible one and
  // stops at button 0. It tests the button's own style bit, which does not depend on the bar
  // itself being visible.
  int k = kPageButtons - 1;
  while (k > 0 && !(btnPages[k].GetStyle() & WS_VISIBLE)) --k;
  PagePosition target;
  const PagePosition lastShown = {btnPages[k].nSection, btnPages[k].nPage};
  if (MainWindow() && NextTenTarget(lastShown, ContentPageCount(), target)) ShowTarget(target);
}

void CKwNavgDlg::OnPageButton(UINT nID) {
  const int k = static_cast<int>(nID) - IDC_NAVG_PAGE0;
  for (int j = 0; j < kPageButtons; ++j) {
    if (j == k) {
      // An auto checkbox toggles on each click, so clicking the pressed button would release it;
      // this presses it again.
      btnPages[j].SetCheck(1, TRUE);
      if (MainWindow()) ShowTarget({btnPages[j].nSection, btnPages[j].nPage});
    } else {
      btnPages[j].SetCheck(0, TRUE);
    }
  }
}

void TurnToPage(int nFromSection, int nToSection, int nFromPage, int nToPage, CKwNavgDlg* pBar) {
  const PagePosition from = {nFromSection, nFromPage}, to = {nToSection, nToPage};
  // Nothing happens for the same page or one that does not exist, and the bar is not updated
  // either.
  if (from == to || !PageExists(nToSection, nToPage)) return;
  CMainWindowFrame* pMain = MainWindow();
  if (!pMain) return;
  const BOOL bForward = IsForwardTurn(from, to);
  // Both page images are rendered before the canvas is hidden and the animation area takes its
  // place. The canvas is not shown again here.
  pMain->m_dlgAreaShow.RenderPageImages(nFromSection, nFromPage, nToSection, nToPage);
  if (CDialog* pCanvas = pMain->m_scrollPanel.pCanvas) pCanvas->ShowWindow(SW_HIDE);
  pMain->m_dlgAreaShow.ShowWindow(SW_SHOW);
  pMain->m_dlgAreaShow.AnimatePageTurn(bForward);
  UpdateNavigation(nToSection, nToPage, pBar);
}

void UpdateNavigation(int nSection, int nPage, CKwNavgDlg* pBar) {
  if (CMainWindowFrame* pMain = MainWindow()) pMain->m_dlgIndex.SetSectionTabs(nSection);
  const int nPages = ContentPageCount();
  // pBar is used without a null check, so callers must pass a bar; only the main window may be
  // absent.
  pBar->SetPageButtons(PageNumberOf(nSection, nPage, nPages), LastPageNumber(nPages));
}
