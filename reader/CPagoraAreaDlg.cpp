#include "reader/CPagoraAreaDlg.h"

#include "author/ResourceIds.h"
#include "book/PageNavigation.h"
#include "reader/CPagoraReaderApp.h"
#include "reader/CPagoraReaderDlg.h"
#include "reader/ReadingTimers.h"

namespace {

constexpr UINT_PTR kFlipTimer = 1;
constexpr UINT_PTR kLineTimer = 2;
constexpr COLORREF kReadingLineColor = 0xFF0000;

// The tab of the section pressed, the other four released, each redrawn.
void PressSectionTab(CWnd& tabs, int nSection) {
  static const int kTabs[SectionId::Count] = {IDC_TAB_COVER, IDC_TAB_PREFACE, IDC_TAB_CATALOG,
                                              IDC_TAB_CONTENT, IDC_TAB_BOTTOM};
  if (!::IsWindow(tabs.m_hWnd)) return;
  for (int i = 0; i < SectionId::Count; ++i) {
    const HWND hTab = ::GetDlgItem(tabs.m_hWnd, kTabs[i]);
    if (!hTab) continue;
    ::SendMessageW(hTab, BM_SETCHECK, i == nSection ? BST_CHECKED : BST_UNCHECKED, 0);
    ::InvalidateRect(hTab, nullptr, TRUE);
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CPagoraAreaDlg, NS_KwWinCtrl::CKwChildDialog)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CPagoraAreaDlg::CPagoraAreaDlg() : CKwChildDialog(IDD_PAGORA_AREA) { m_bCaptionBand = FALSE; }

BOOL CPagoraAreaDlg::OnInitDialog() {
  CKwChildDialog::OnInitDialog();
  SetTimer(kFlipTimer, 1000, nullptr);
  SetTimer(kLineTimer, 10, nullptr);
  return TRUE;
}

int CPagoraAreaDlg::ShowPage(int nSection, int nPage) {
  const ReaderBookDocument& doc = GetReaderApp().doc;
  if (nSection < 0 || nSection >= SectionId::Count || nPage < 0 ||
      nPage >= static_cast<int>(doc.sections[static_cast<size_t>(nSection)].arrPages.size()))
    return 0;
  CClientDC dc(this);
  PaintHalves(&dc);
  ShowWindow(SW_SHOW);
  m_nSection = nSection;
  m_nPage = nPage;
  m_nLineChar = 0;
  m_nLineTicks = 0;
  return 1;
}

void CPagoraAreaDlg::TurnOnePage(bool bForward) {
  const int nContentPages =
      static_cast<int>(GetReaderApp().doc.sections[SectionId::Content].arrPages.size());
  const PagePosition shown = {m_nSection, m_nPage};
  PagePosition target;
  if (bForward ? NextPageTarget(shown, nContentPages, target)
               : PreviousPageTarget(shown, nContentPages, target))
    ShowPage(target.nSection, target.nPage);
}

void CPagoraAreaDlg::ShowCover() {
  if (CPagoraReaderDlg* pMain = GetReaderApp().pMainDlg) PressSectionTab(pMain->m_dlgIndex, 0);
  m_nSection = SectionId::Cover;
  m_nPage = 0;
}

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
  CPaintDC dc(this);
  if (!m_imgLeft.IsNull()) PaintHalves(&dc);
}

BOOL CPagoraAreaDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CPagoraAreaDlg::OnTimer(UINT_PTR nIDEvent) {
  const CPagoraReaderApp& app = GetReaderApp();
  if (nIDEvent == kFlipTimer &&
      AutoFlipTick(m_nFlipTicks, app.iAutoFlip, app.iAutoFlipTime, app.doc.nBookType))
    TurnOnePage(true);
  if (nIDEvent == kLineTimer &&
      ReadingLineTick(m_nLineTicks, app.iShowLine, app.iShowLineWordNum, app.doc.nBookType,
                      m_nSection))
    StepReadingLine();
}

void CPagoraAreaDlg::StepReadingLine() {
  const auto& pages = GetReaderApp().doc.sections[SectionId::Content].arrPages;
  if (m_nPage < 0 || m_nPage >= static_cast<int>(pages.size())) return;
  POINT ptOrigin = {0, 0};
  if (const CharItem* c = ReadingLineChar(pages[static_cast<size_t>(m_nPage)], m_nLineChar, ptOrigin))
    DrawReadingLine(ptOrigin, *c);
}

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
  ++m_nLineChar;
}
