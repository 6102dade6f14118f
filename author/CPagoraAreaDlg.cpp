#include "author/CPagoraAreaDlg.h"

#include "author/BookPainter.h"
#include "author/CKwTextEditWnd.h"
#include "author/CKwNavgDlg.h"
#include "author/CPagoraApp.h"
#include "author/CPagoraDlg.h"
#include "book/BookStorage.h"
#include "book/NewBook.h"
#include "book/PageNavigation.h"
#include "controls/CKwSysCtrlFace.h"
#include "resources/author/resource.h"

namespace {

// Text box n of a page is child 3124 + n.
constexpr int kFirstTextBoxId = 3124;

CKwTextEditWnd* TextBoxOf(const SKwPageChild& child) {
  return static_cast<CKwTextEditWnd*>(child.pWnd);
}

// Destroys the windows of one kind of page child; the canvas owns their objects.
void DestroyChildren(std::vector<SKwPageChild>& children) {
  for (SKwPageChild& child : children) {
    child.pWnd->DestroyWindow();
    delete child.pWnd;
  }
  children.clear();
}

}  // namespace

BEGIN_MESSAGE_MAP(CPagoraAreaDlg, NS_KwWinCtrl::CKwChildDialog)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_TEXTBOX_REQUEST, &CPagoraAreaDlg::OnTextBoxRequest)
END_MESSAGE_MAP()

CPagoraAreaDlg::CPagoraAreaDlg() : CKwChildDialog(IDD_PAGORA_AREA) {}

CPagoraAreaDlg::~CPagoraAreaDlg() { DestroyPageChildren(); }

BookPage* CPagoraAreaDlg::PageAt(int nSection, int nIndex) const {
  if (nSection < 0 || nSection >= SectionId::Count) return nullptr;
  std::vector<BookPage>& pages = GetPagoraApp().doc.sections[nSection].arrPages;
  if (nIndex < 0 || nIndex >= static_cast<int>(pages.size())) return nullptr;
  return &pages[nIndex];
}

void CPagoraAreaDlg::ShowPage(int nSection, int nIndex) {
  FlushPage();
  if (CPagoraDlg* pMain = GetPagoraApp().pMainDlg)
    TurnToPage(m_nSection, nSection, m_nPage, nIndex, &pMain->m_scrollPanel.navBar);
  RebuildPage(nSection, nIndex);
}

void CPagoraAreaDlg::RebuildPage(int nSection, int nIndex) {
  // The target is checked before anything renders it: a page that does not exist is never read.
  if (!PageAt(nSection, nIndex)) {
    DestroyPageChildren();
    return;
  }
  DestroyPageChildren();
  if (::IsWindow(m_hWnd)) {
    // The catalog page shows links instead of text boxes.
    if (nSection != SectionId::Catlog) BuildTextBoxes(*PageAt(nSection, nIndex), nSection, nIndex);
    ActivateFirstTextBox();
    CClientDC dc(this);
    PaintBook(&dc, nSection);
    ShowWindow(SW_SHOW);
    if (CPagoraDlg* pMain = GetPagoraApp().pMainDlg) {
      pMain->m_dlgAreaShow.ShowWindow(SW_HIDE);
      pMain->SetActiveWindow();
    }
  }
  m_nSection = nSection;
  m_nPage = nIndex;
}

void CPagoraAreaDlg::FlushPage() {
  BookPage* pPage = PageAt(m_nSection, m_nPage);
  if (!GetPagoraApp().doc.bModified || !pPage) return;
  // The catalog's text is edited by its own dialogs, never through the page's children.
  if (m_nSection != SectionId::Catlog) FlushTextBoxes(*pPage);
}

void CPagoraAreaDlg::BuildTextBoxes(const BookPage& page, int nSection, int nIndex) {
  for (size_t j = 0; j < page.arrBoxRect.size(); ++j) {
    const RECT& rc = page.arrBoxRect[j];
    auto* pBox = new CKwTextEditWnd;
    pBox->m_nBoxId = kFirstTextBoxId + m_nTextBoxCount;
    pBox->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc, this,
                 static_cast<UINT>(pBox->m_nBoxId));
    pBox->m_block.owner = m_hWnd;
    pBox->m_block.boxRect = rc;
    const int nStyle = j < page.arrBoxStyle.size() ? page.arrBoxStyle[j] : 0;
    static const std::vector<CharItem> kNoText;
    pBox->SetTextBox(nStyle, j < page.arrBoxText.size() ? page.arrBoxText[j] : kNoText, nSection,
                     nIndex);
    m_arrTextBoxes.push_back(SKwPageChild{rc, pBox, 0, pBox->m_nBoxId});
    pBox->ShowWindow(SW_SHOW);
    ++m_nTextBoxCount;
  }
}

void CPagoraAreaDlg::FlushTextBoxes(BookPage& page) {
  if (page.arrBoxText.empty() || page.arrBoxText.size() != m_arrTextBoxes.size()) return;
  for (size_t j = 0; j < m_arrTextBoxes.size(); ++j)
    page.arrBoxText[j] = TextBoxOf(m_arrTextBoxes[j])->m_block.chars;
}

void CPagoraAreaDlg::ActivateFirstTextBox() {
  if (m_arrTextBoxes.empty()) return;
  SetActiveTextBox(m_arrTextBoxes.front().nId);
  CKwTextEditWnd* pBox = TextBoxOf(m_arrTextBoxes.front());
  pBox->SetFocus();
  pBox->MoveCaretToEnd();
}

void CPagoraAreaDlg::SetActiveTextBox(int nId) {
  for (const SKwPageChild& child : m_arrTextBoxes) TextBoxOf(child)->m_bActive = child.nId == nId;
}

LRESULT CPagoraAreaDlg::OnTextBoxRequest(WPARAM wParam, LPARAM) {
  CPagoraDlg* pMain = GetPagoraApp().pMainDlg;
  switch (wParam) {
    case kBoxOpenDocument:
      OpenDocument();
      if (pMain) pMain->UpdateTitle();
      break;
    case kBoxSaveDocument:
      SaveDocument();
      if (pMain) pMain->UpdateTitle();
      break;
    case kBoxPreviousPage:
      if (pMain) pMain->m_scrollPanel.navBar.PreviousPage();
      break;
    case kBoxNextPage:
      if (pMain) pMain->m_scrollPanel.navBar.NextPage();
      break;
    default:
      // A new book (Ctrl+N) is carried out with the new-book command.
      break;
  }
  return 0;
}

void CPagoraAreaDlg::DestroyPageChildren() {
  DestroyChildren(m_arrTextBoxes);
  m_nTextBoxCount = 0;
  DestroyChildren(m_arrLinks);
  DestroyChildren(m_arrFlash);
  m_nFlashCount = 0;
}

void CPagoraAreaDlg::AddPage() {
  BookDocument& doc = GetPagoraApp().doc;
  BookSection& content = doc.sections[SectionId::Content];
  const int i = m_nPage;
  if (static_cast<unsigned>(i) < content.arrPages.size() - 1)
    InsertPageAfter(doc, content, i, doc.nBookType);
  else
    AppendPage(doc, content, doc.nBookType);
  ShowPage(SectionId::Content, i + 1);
}

void CPagoraAreaDlg::DeletePage() {
  std::vector<BookPage>& pages = GetPagoraApp().doc.sections[SectionId::Content].arrPages;
  const int n = static_cast<int>(pages.size());
  const int i = m_nPage;
  if (n < 2 || i < 0 || i > n - 1) return;
  if (i > 0) {
    ShowPage(SectionId::Content, i - 1);
    pages.erase(pages.begin() + i);
  } else {
    // The first page's successor takes its place: erase first, then build that page without
    // flushing, so the canvas never shows or writes back the deleted page.
    pages.erase(pages.begin());
    RebuildPage(SectionId::Content, 0);
  }
  if (CPagoraDlg* pMain = GetPagoraApp().pMainDlg) {
    pMain->m_dlgIndex.SetSectionTabs(SectionId::Content);
    const int j = i > 0 ? i - 1 : 0;
    const int nPages = static_cast<int>(pages.size());
    pMain->m_scrollPanel.navBar.SetPageButtons(PageNumberOf(SectionId::Content, j, nPages),
                                               LastPageNumber(nPages));
  }
}

void CPagoraAreaDlg::PaintBook(CDC* pTarget, int nSection) {
  CRect rc;
  GetClientRect(&rc);
  CDC memDC;
  memDC.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pTarget, rc.Width(), rc.Height());
  CBitmap* pOld = memDC.SelectObject(&bitmap);
  CPagoraApp& app = GetPagoraApp();
  const BookPaintView view = {&app.doc, nSection, m_nPage, rc.Width(), rc.Height(), app.nLinePitch,
                              NS_KwWinCtrl::GetDefaultFace()->crColor[NS_KwWinCtrl::IDS_COLOR_DLG]};
  RenderBookPage(&memDC, view);
  pTarget->BitBlt(0, 0, rc.Width(), rc.Height(), &memDC, 0, 0, SRCCOPY);
  memDC.SelectObject(pOld);
}

void CPagoraAreaDlg::OnPaint() {
  CPaintDC dc(this);
  PaintBook(&dc, m_nSection);
}

BOOL CPagoraAreaDlg::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CPagoraAreaDlg::QuerySaveChanges() {
  // A running save decides the modified flag when it ends (a failed one marks the book again).
  WaitForBookSave();
  BookDocument& doc = GetPagoraApp().doc;
  if (!doc.bModified) return TRUE;
  switch (AfxMessageBox(L"是否保存对文档的修改?", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      // A save that did not start (cancelled, busy) keeps the changes: the operation stops.
      if (!SaveBook(doc, 0)) return FALSE;
      WaitForBookSave();
      return TRUE;
    case IDNO:
      return TRUE;
    default:
      return FALSE;
  }
}

void CPagoraAreaDlg::OpenDocument() {
  if (!QuerySaveChanges()) return;
  CFileDialog dialog(TRUE, L"efx", L"", OFN_HIDEREADONLY, L"Pagora书籍文件(*.efx)|*.efx||", this);
  dialog.m_ofn.lpstrTitle = L"打开Pagora书籍文件";
  if (dialog.DoModal() != IDOK) return;
  ShowPage(SectionId::Cover, 0);
  // Whatever the old book left unsaved stays out of the new one: its cover is never flushed into
  // the loaded book's cover.
  GetPagoraApp().doc.bModified = 0;
  LoadBook(GetPagoraApp().doc, dialog.GetPathName());
}

int CPagoraAreaDlg::SaveWithFlag(int bSaveAs) {
  BookDocument& doc = GetPagoraApp().doc;
  const int bWasModified = doc.bModified;
  doc.bModified = 1;
  FlushPage();
  const int nResult = SaveBook(doc, bSaveAs);
  // A started save owns the flag (cleared now, set again if it fails); one that did not start
  // leaves the book as marked as it was.
  if (!nResult) doc.bModified = bWasModified;
  return nResult;
}

int CPagoraAreaDlg::SaveDocument() { return SaveWithFlag(0); }

int CPagoraAreaDlg::SaveDocumentAs() { return SaveWithFlag(1); }

int CPagoraAreaDlg::PublishDocument() {
  BookDocument& doc = GetPagoraApp().doc;
  doc.bModified = 1;
  FlushPage();
  return PublishBook(doc);
}
