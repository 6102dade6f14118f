/*
 * Keeps the shown page as two half images and moves between pages by a played turn. A page change
 * has a fixed order: the turn plays, its new halves are copied here, the old page's child windows
 * go, the halves are painted, and the new page's children are made. WM_PAINT only draws the halves
 * again. m_nSection and m_nPage name the shown page for painting, the timers and the next turn.
 * The book itself belongs to the application object and can be replaced while this window lives;
 * ShowCover then starts afresh.
 */
#include "reader/CPagoraAreaDlg.h"

#include "book/PageNavigation.h"
#include "bookview/BookPainter.h"
#include "bookview/CHyperLink.h"
#include "bookview/PageChildren.h"
#include "controls/CKwSysCtrlFace.h"
#include "reader/CPagoraReaderApp.h"
#include "reader/CPagoraReaderDlg.h"
#include "reader/ReadingTimers.h"
#include "resources/reader/resource.h"

namespace {

constexpr UINT_PTR kFlipTimer = 1;
constexpr UINT_PTR kLineTimer = 2;
// One shot: a timer message comes only when no paint is pending, so the panel is made after the
// page has been painted.
constexpr UINT_PTR kMusicBoxTimer = 3;
// A COLORREF has blue in its highest colour byte, so this is blue, not red.
constexpr COLORREF kReadingLineColor = 0xFF0000;

// Gives null for a section or page that is not there: with 5 pages, page 4 is found and page 5 is
// not. The pointer goes into the book's own vector, so it must not be kept once the pages change.
const ReaderBookPage* PageAt(int nSection, int nPage) {
  if (nSection < 0 || nSection >= SectionId::Count) return nullptr;
  const auto& pages = GetReaderApp().doc.sections[static_cast<size_t>(nSection)].arrPages;
  if (nPage < 0 || nPage >= static_cast<int>(pages.size())) return nullptr;
  return &pages[static_cast<size_t>(nPage)];
}

}  // namespace

BEGIN_MESSAGE_MAP(CPagoraAreaDlg, NS_KwWinCtrl::CKwChildDialog)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_MESSAGE(WM_HYPERLINK_SHOWPAGE, &CPagoraAreaDlg::OnLinkShowPage)
END_MESSAGE_MAP()

CPagoraAreaDlg::CPagoraAreaDlg() : CKwChildDialog(IDD_PAGORA_AREA) { m_bCaptionBand = FALSE; }

CPagoraAreaDlg::~CPagoraAreaDlg() { DestroyPageChildren(); }

BOOL CPagoraAreaDlg::OnInitDialog() {
  CKwChildDialog::OnInitDialog();
  // Both timers run whatever the book is; the tick functions in OnTimer get the settings and the
  // book type.
  SetTimer(kFlipTimer, 1000, nullptr);
  SetTimer(kLineTimer, 10, nullptr);
  return TRUE;
}

void CPagoraAreaDlg::PrepareMusicBox() {
  if (m_dlgMusicBox.m_hWnd)
    m_dlgMusicBox.ReadMusicBoxAudio();
  else if (GetReaderApp().doc.nBookType == BookType::MusicBox)
    SetTimer(kMusicBoxTimer, 0, nullptr);
}

CKwAudioEditDlg& CPagoraAreaDlg::MusicBox() {
  // A content page can ask for the panel before kMusicBoxTimer fires; the timer then finds it made
  // and does nothing more.
  if (!m_dlgMusicBox.m_hWnd) {
    m_dlgMusicBox.Create(IDD_KW_AUDIOEDIT, this);
    m_dlgMusicBox.ShowWindow(SW_HIDE);
    m_dlgMusicBox.ReadMusicBoxAudio();
  }
  return m_dlgMusicBox;
}

int CPagoraAreaDlg::ShowPage(int nSection, int nPage) {
  if (!PageAt(nSection, nPage)) return 0;
  CPagoraReaderDlg* pMain = GetReaderApp().pMainDlg;
  // Compared while the members still name the page shown so far. After they are updated below, the
  // test could not tell a turn.
  const bool bTurn = nSection != m_nSection || nPage != m_nPage;
  if (pMain) {
    TurnToPage(m_nSection, nSection, m_nPage, nPage, &pMain->m_scrollPanel.navBar);
    if (bTurn) TakeTurnedHalves();
  }
  DestroyPageChildren();
  // Painted at once instead of invalidated, so the new page is drawn before the turn window is
  // hidden.
  CClientDC dc(this);
  PaintHalves(&dc);
  BuildPageChildren(nSection, nPage);
  ShowWindow(SW_SHOW);
  if (pMain) pMain->m_dlgAreaShow.ShowWindow(SW_HIDE);
  m_nSection = nSection;
  m_nPage = nPage;
  // Showing the same page again restarts the reading line too, as the paint above has wiped its
  // lines.
  m_nLineChar = 0;
  m_nLineTicks = 0;
  return 1;
}

// Needs pMainDlg to be set, which ShowPage checks. A half is skipped if either of its images is
// missing and then keeps its old picture.
void CPagoraAreaDlg::TakeTurnedHalves() {
  CPagoraAreaShowDlg& turn = GetReaderApp().pMainDlg->m_dlgAreaShow;
  CRect rc;
  GetClientRect(&rc);
  const int m = rc.right / 2;
  if (!turn.imgNewLeft.IsNull() && !m_imgLeft.IsNull())
    CKwXImage::CopyImageRect(turn.imgNewLeft, m_imgLeft, rc.left, rc.top, m, rc.bottom);
  if (!turn.imgNewRight.IsNull() && !m_imgRight.IsNull())
    CKwXImage::CopyImageRect(turn.imgNewRight, m_imgRight, rc.left, rc.top, m, rc.bottom);
}

void CPagoraAreaDlg::DestroyPageChildren() {
  DestroyPageChildWindows(m_arrLinks);
  m_nLinkCount = 0;
  DestroyFlashWindows(m_arrFlash, m_nFlashCount);
  // The panel is only hidden and serves the next content page; links and Flash windows are made
  // anew.
  HideMusicBox(m_dlgMusicBox);
}

void CPagoraAreaDlg::BuildPageChildren(int nSection, int nPage) {
  const ReaderBookPage* pPage = PageAt(nSection, nPage);
  if (!pPage) return;
  CPagoraReaderApp& app = GetReaderApp();
  if (nSection == SectionId::Catlog) {
    BuildCatalogLinks(this, *pPage, app.doc, app.nLinePitch, m_arrLinks);
    m_nLinkCount = static_cast<int>(m_arrLinks.size());
  } else if (nSection == SectionId::Content) {
    if (app.doc.nBookType == BookType::FlashCollection)
      BuildFlashWindows(this, *pPage, m_arrFlash, m_nFlashCount);
    if (app.doc.nBookType == BookType::MusicBox) ShowMusicBoxOverText(MusicBox(), app.doc);
  }
}

LRESULT CPagoraAreaDlg::OnLinkShowPage(WPARAM wParam, LPARAM) {
  // Posted by a link, which this page change destroys.
  ShowPage(SectionId::Content, static_cast<int>(wParam));
  return 0;
}

void CPagoraAreaDlg::ShowCover() {
  CPagoraReaderDlg* pMain = GetReaderApp().pMainDlg;
  if (!pMain) return;
  pMain->m_dlgIndex.SetSectionTabs(SectionId::Cover);
  const int nContent =
      static_cast<int>(GetReaderApp().doc.sections[SectionId::Content].arrPages.size());
  pMain->m_scrollPanel.navBar.SetPageButtons(0, LastPageNumber(nContent));
  // The links or Flash windows of a page of the book shown before belong to no page now.
  DestroyPageChildren();
  m_nSection = SectionId::Cover;
  m_nPage = 0;
  m_nLineChar = 0;
  m_nLineTicks = 0;
  if (const ReaderBookPage* pCover = PageAt(SectionId::Cover, 0))
    pMain->m_dlgAreaShow.RenderPage(*pCover, SectionId::Cover, 0, m_imgLeft, m_imgRight);
}

void CPagoraAreaDlg::PaintBook(CDC* pTarget, int nSection) {
  CRect rc;
  GetClientRect(&rc);
  CPagoraReaderApp& app = GetReaderApp();
  // The section comes from the caller but the page from m_nPage, so m_nPage must fit that section
  // before the call.
  const BookPaintView view = {&app.doc, nSection, m_nPage, rc.Width(), rc.Height(), app.nLinePitch,
                              NS_KwWinCtrl::GetDefaultFace()->crColor[NS_KwWinCtrl::IDS_COLOR_DLG]};
  RenderBookPage(pTarget, view);
}

// At a width of 801, m is 400: the left half takes x 0 to 399, the right one 400 to 800, and no
// column is missed. One BitBlt then shows both together. The old bitmap is selected back first,
// because GDI does not delete a bitmap still selected into a DC.
void CPagoraAreaDlg::PaintHalves(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  const int m = rc.right / 2;
  const HDC hMem = ::CreateCompatibleDC(pDC->GetSafeHdc());
  const HBITMAP hBitmap = ::CreateCompatibleBitmap(pDC->GetSafeHdc(), rc.Width(), rc.Height());
  const HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
  m_imgLeft.Draw(hMem, RECT{rc.left, rc.top, m, rc.bottom});
  m_imgRight.Draw(hMem, RECT{m, rc.top, rc.right, rc.bottom});
  ::BitBlt(pDC->GetSafeHdc(), rc.left, rc.top, rc.Width(), rc.Height(), hMem, rc.left, rc.top,
           SRCCOPY);
  ::SelectObject(hMem, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hMem);
}

void CPagoraAreaDlg::OnPaint() {
  // Made even with nothing to draw: it validates the window, and without that WM_PAINT would keep
  // coming.
  CPaintDC dc(this);
  if (!m_imgLeft.IsNull()) PaintHalves(&dc);
}

// TRUE says the background is done, so no fill flashes up before PaintHalves covers the client
// area.
BOOL CPagoraAreaDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CPagoraAreaDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kMusicBoxTimer) {
    // A Windows timer repeats until it is killed.
    KillTimer(kMusicBoxTimer);
    MusicBox();
    return;
  }
  const CPagoraReaderApp& app = GetReaderApp();
  if (nIDEvent == kFlipTimer &&
      AutoFlipTick(m_nFlipTicks, app.iAutoFlip, app.iAutoFlipTime, app.doc.nBookType) &&
      app.pMainDlg)
    app.pMainDlg->m_scrollPanel.navBar.NextPage();
  if (nIDEvent == kLineTimer &&
      ReadingLineTick(m_nLineTicks, app.iShowLine, app.iShowLineWordNum, app.doc.nBookType,
                      m_nSection))
    StepReadingLine();
}

void CPagoraAreaDlg::StepReadingLine() {
  const auto& pages = GetReaderApp().doc.sections[SectionId::Content].arrPages;
  // m_nPage counts within the shown section, but these are the content's pages, so it may lie
  // outside them.
  if (m_nPage < 0 || m_nPage >= static_cast<int>(pages.size())) return;
  POINT ptOrigin = {0, 0};
  if (const CharItem* c = ReadingLineChar(pages[static_cast<size_t>(m_nPage)], m_nLineChar, ptOrigin))
    DrawReadingLine(ptOrigin, *c);
}

// Drawn on the window only, so the next PaintHalves wipes it. With origin (40, 100) and a box from
// x 10 to 26 with bottom 20, the line runs at y 120 from x 50 to 65, as LineTo leaves out its end
// point.
void CPagoraAreaDlg::DrawReadingLine(POINT ptOrigin, const CharItem& c) {
  if (IsUnderlined(c)) {
    CClientDC dc(this);
    const HPEN hPen = ::CreatePen(PS_SOLID, 1, kReadingLineColor);
    const HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hPen);
    const int y = ptOrigin.y + c.rcBox.bottom;
    ::MoveToEx(dc.GetSafeHdc(), ptOrigin.x + c.rcBox.left, y, nullptr);
    ::LineTo(dc.GetSafeHdc(), ptOrigin.x + c.rcBox.right, y);
    ::SelectObject(dc.GetSafeHdc(), hOld);
    ::DeleteObject(hPen);
  }
  // Counted for characters without a line too, or the reading line would stick at the first of
  // them.
  ++m_nLineChar;
}
