/*
 * Keeps the section tabs in step with the page shown. A click reaches OnTab after the button has
 * changed its own check state, and OnTab either undoes that change or releases the other tabs and
 * asks the program for page 0 of the section. SetSectionTabs sets the tabs from outside without
 * showing a page.
 */
#include "bookview/CPagoraIndexDlg.h"

#include "book/BookDocument.h"
#include "bookview/BookViewHost.h"
#include "bookview/ResourceIds.h"
#include "controls/CKwSysCtrlFace.h"

BEGIN_MESSAGE_MAP(CPagoraIndexDlg, NS_KwWinCtrl::CKwChildDialog)
  ON_BN_CLICKED(IDC_TAB_COVER, &CPagoraIndexDlg::OnCover)
  ON_BN_CLICKED(IDC_TAB_PREFACE, &CPagoraIndexDlg::OnPreface)
  ON_BN_CLICKED(IDC_TAB_CATALOG, &CPagoraIndexDlg::OnCatalog)
  ON_BN_CLICKED(IDC_TAB_CONTENT, &CPagoraIndexDlg::OnContent)
  ON_BN_CLICKED(IDC_TAB_BOTTOM, &CPagoraIndexDlg::OnBackCover)
END_MESSAGE_MAP()

CPagoraIndexDlg::CPagoraIndexDlg() : CKwChildDialog(IDD_PAGORA_INDEX) {
  m_bCaptionBand = FALSE;
  hStripBitmap = NS_KwWinCtrl::LoadSkinBitmap(L"TabTitleLeft");
  // The body bitmap already held is deleted before its handle is overwritten, otherwise it would
  // leak.
  if (m_hBodyBitmap) ::DeleteObject(m_hBodyBitmap);
  m_hBodyBitmap = hStripBitmap;
}

void CPagoraIndexDlg::DoDataExchange(CDataExchange* pDX) {
  CKwChildDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TAB_COVER, btnCover);
  DDX_Control(pDX, IDC_TAB_PREFACE, btnPreface);
  DDX_Control(pDX, IDC_TAB_CATALOG, btnCatalog);
  DDX_Control(pDX, IDC_TAB_CONTENT, btnContent);
  DDX_Control(pDX, IDC_TAB_BOTTOM, btnBackCover);
}

BOOL CPagoraIndexDlg::OnInitDialog() {
  CKwChildDialog::OnInitDialog();
  CBrush brush;
  brush.CreateSolidBrush(RGB(189, 219, 255));
  SetBkBrush(&brush);
  for (int s = 0; s < kTabs; ++s) LoadButtonBitmaps(L"btnDirect", Tab(s));
  return TRUE;
}

NS_KwWinCtrl::CKwTransButton& CPagoraIndexDlg::Tab(int nSection) {
  // The order must follow the SectionId values, since those index this table. The index is not
  // checked here, so callers pass 0 to 4.
  NS_KwWinCtrl::CKwTransButton* const tabs[kTabs] = {&btnCover, &btnPreface, &btnCatalog,
                                                     &btnContent, &btnBackCover};
  return *tabs[nSection];
}

BOOL CPagoraIndexDlg::PreTranslateMessage(MSG* pMsg) {
  // Enter and Esc would otherwise reach the dialog's default OK and Cancel handling, which closes
  // a dialog.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
    return TRUE;
  return CKwChildDialog::PreTranslateMessage(pMsg);
}

void CPagoraIndexDlg::SetSectionTabs(int nSection) {
  if (nSection >= 0 && nSection < kTabs)
    for (int s = 0; s < kTabs; ++s) Tab(s).SetCheck(s == nSection, TRUE);
  // Tabs whose windows do not exist yet are passed over.
  for (int s = 0; s < kTabs; ++s)
    if (::IsWindow(Tab(s).m_hWnd)) Tab(s).Invalidate(TRUE);
}

void CPagoraIndexDlg::OnTab(int nSection) {
  NS_KwWinCtrl::CKwTransButton& tab = Tab(nSection);
  // Unchecked after the click means it was the pressed tab: it is pressed again and the page
  // stays.
  if (!tab.GetChecked()) {
    tab.SetCheck(1, TRUE);
    return;
  }
  for (int s = 0; s < kTabs; ++s) Tab(s).SetCheck(s == nSection, TRUE);
  if (ProgramMainWindow()) ProgramShowPage(nSection, 0);
}

void CPagoraIndexDlg::OnCover() { OnTab(SectionId::Cover); }
void CPagoraIndexDlg::OnPreface() { OnTab(SectionId::Preface); }
void CPagoraIndexDlg::OnCatalog() { OnTab(SectionId::Catlog); }
void CPagoraIndexDlg::OnContent() { OnTab(SectionId::Content); }
void CPagoraIndexDlg::OnBackCover() { OnTab(SectionId::Bottom); }
