#include "author/CPagoraAreaDlg.h"

#include "author/CKwAuthorDlg.h"
#include "author/CKwPageFootWnd.h"
#include "author/CKwTextEditWnd.h"
#include "author/CPagoraApp.h"
#include "author/CPagoraDlg.h"
#include "author/CPagoraTypeDlg.h"
#include "author/TextImport.h"
#include "book/BookFile.h"
#include "book/BookStorage.h"
#include "book/ImportedText.h"
#include "book/MediaFiles.h"
#include "book/NewBook.h"
#include "book/PageNavigation.h"
#include "book/UntakenFiles.h"
#include "bookview/BookPainter.h"
#include "bookview/CHyperLink.h"
#include "bookview/CKwFlashEditWnd.h"
#include "bookview/CKwNavgDlg.h"
#include "bookview/CatalogLinkLayout.h"
#include "bookview/PageChildren.h"
#include "controls/CKwSysCtrlFace.h"
#include "resources/author/resource.h"

namespace {

// Text box n of a page is child 3124 + n.
constexpr int kFirstTextBoxId = 3124;

CKwTextEditWnd* TextBoxOf(const SKwPageChild& child) {
  return static_cast<CKwTextEditWnd*>(child.pWnd);
}
constexpr UINT kFooterId = 0xFFFF;
constexpr DWORD kFooterStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP;

// A box's clipboard command as the toolbar runs it: with the focus in the box.
std::function<void(CKwTextEditWnd&)> FocusedCommand(void (CKwTextEditWnd::*pfnCommand)()) {
  return [pfnCommand](CKwTextEditWnd& box) {
    box.SetFocus();
    (box.*pfnCommand)();
  };
}

// The canvas's text boxes as an import fills them.
class CanvasImportTarget : public TextImportTarget {
 public:
  explicit CanvasImportTarget(CPagoraAreaDlg& canvas) : m_canvas(canvas) {}
  int BoxCount() override { return static_cast<int>(m_canvas.m_arrTextBoxes.size()); }
  CString FillBox(int nBox, const CString& strOffered) override {
    const SKwPageChild& child = m_canvas.m_arrTextBoxes[static_cast<size_t>(nBox)];
    // The old characters go with the page drawn again beneath the box, in the one painting that
    // shows the new ones at the end of the fill: each character is drawn as a filled outline,
    // so a box painted once more after its fill made a long import half as long again.
    m_canvas.RedrawWindow(&child.rc, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    CString strRest;
    TextBoxOf(child)->m_block.FillFromText(strOffered, strRest);
    return strRest;
  }
  void AddPage() override {
    GetPagoraApp().doc.bModified = 1;
    m_canvas.AddPage();
  }

 private:
  CPagoraAreaDlg& m_canvas;
};

}  // namespace

BEGIN_MESSAGE_MAP(CPagoraAreaDlg, NS_KwWinCtrl::CKwChildDialog)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_TEXTBOX_REQUEST, &CPagoraAreaDlg::OnTextBoxRequest)
  ON_WM_LBUTTONDBLCLK()
  ON_MESSAGE(WM_HYPERLINK_SHOWPAGE, &CPagoraAreaDlg::OnLinkShowPage)
END_MESSAGE_MAP()

CPagoraAreaDlg::CPagoraAreaDlg() : CKwChildDialog(IDD_PAGORA_AREA) {}

CPagoraAreaDlg::~CPagoraAreaDlg() { DestroyPageChildren(); }

int CPagoraAreaDlg::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CKwChildDialog::OnCreate(lpCreateStruct) == -1) return -1;
  m_dlgMusicBox.Create(IDD_KW_AUDIOEDIT, this);
  m_dlgMusicBox.ShowWindow(SW_HIDE);
  return 0;
}

bool CPagoraAreaDlg::IsMusicBox() const { return GetPagoraApp().doc.nBookType == BookType::MusicBox; }

void CPagoraAreaDlg::ShowMusicBoxPanel() { ShowMusicBoxOverText(m_dlgMusicBox, GetPagoraApp().doc); }

void CPagoraAreaDlg::SaveSongList() {
  std::vector<BookPage>& pages = GetPagoraApp().doc.sections[SectionId::Content].arrPages;
  if (!pages.empty() && m_dlgMusicBox.m_hWnd) pages[0].strExtraInfo = m_dlgMusicBox.WriteMusicBoxAudio();
}

BookPage* CPagoraAreaDlg::PageAt(int nSection, int nIndex) const {
  if (nSection < 0 || nSection >= SectionId::Count) return nullptr;
  std::vector<BookPage>& pages = GetPagoraApp().doc.sections[nSection].arrPages;
  if (nIndex < 0 || nIndex >= static_cast<int>(pages.size())) return nullptr;
  return &pages[nIndex];
}

void CPagoraAreaDlg::ShowPage(int nSection, int nIndex) {
  // A page that does not exist is never shown: the shown page stays as it is.
  if (!PageAt(nSection, nIndex)) return;
  FlushPage();
  if (CPagoraDlg* pMain = GetPagoraApp().pMainDlg)
    TurnToPage(m_nSection, nSection, m_nPage, nIndex, &pMain->m_scrollPanel.navBar);
  RebuildPage(nSection, nIndex);
}

void CPagoraAreaDlg::RebuildPage(int nSection, int nIndex) {
  CPagoraDlg* pMainDlg = GetPagoraApp().pMainDlg;
  if (nSection != m_nSection && pMainDlg) pMainDlg->m_dlgToolBar.LayoutToolBar(nSection);
  // The target is checked before anything renders it: a page that does not exist is never read.
  const BookPage* pPage = PageAt(nSection, nIndex);
  DestroyPageChildren();
  if (!pPage) return;
  BuildPageChildren(*pPage, nSection, nIndex);
  if (::IsWindow(m_hWnd)) {
    // The catalog page shows links instead of text boxes.
    if (nSection != SectionId::Catlog) BuildTextBoxes(*PageAt(nSection, nIndex), nSection, nIndex);
    ActivateFirstTextBox();
    CClientDC dc(this);
    PaintCanvas(&dc, nSection);
    ShowWindow(SW_SHOW);
    if (CPagoraDlg* pMain = GetPagoraApp().pMainDlg) pMain->m_dlgAreaShow.ShowWindow(SW_HIDE);
    ActivateMainWindow();
  }
  m_nSection = nSection;
  m_nPage = nIndex;
  if (nSection == SectionId::Content && IsMusicBox()) ShowMusicBoxPanel();
}

void CPagoraAreaDlg::FlushPage() {
  BookPage* pPage = PageAt(m_nSection, m_nPage);
  if (!GetPagoraApp().doc.bModified || !pPage) return;
  // The catalog's text is edited by its own dialogs, never through the page's children.
  if (m_nSection != SectionId::Catlog) FlushTextBoxes(*pPage);
  if (m_nSection == SectionId::Content) FlushImages(*pPage);
  if (m_nSection == SectionId::Content && IsMusicBox()) SaveSongList();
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
  if (WindowTakesInput()) pBox->SetFocus();
  pBox->MoveCaretToEnd();
}

void CPagoraAreaDlg::SetActiveTextBox(int nId) {
  for (const SKwPageChild& child : m_arrTextBoxes) TextBoxOf(child)->m_bActive = child.nId == nId;
}

LRESULT CPagoraAreaDlg::OnTextBoxRequest(WPARAM wParam, LPARAM) {
  CPagoraDlg* pMain = GetPagoraApp().pMainDlg;
  switch (wParam) {
    case kBoxNewDocument:
      NewDocument();
      break;
    case kBoxOpenDocument:
      OpenDocument();
      break;
    case kBoxSaveDocument:
      SaveDocument();
      break;
    case kBoxPreviousPage:
      if (pMain) pMain->m_scrollPanel.navBar.PreviousPage();
      break;
    case kBoxNextPage:
      if (pMain) pMain->m_scrollPanel.navBar.NextPage();
      break;
    default:
      break;
  }
  return 0;
}

void CPagoraAreaDlg::DestroyPageChildren() {
  DestroyPageChildWindows(m_arrTextBoxes);
  m_nTextBoxCount = 0;
  DestroyImageElements();
  DestroyLinks();
  DestroyFlashWindows();
  DestroyFooters();
  HideMusicBox(m_dlgMusicBox);
}

void CPagoraAreaDlg::BuildPageChildren(const BookPage& page, int nSection, int nIndex) {
  if (nSection == SectionId::Catlog) {
    RenderCatalogPage(page);
  } else if (nSection == SectionId::Content) {
    BuildImageElements(page);
    CreateFooters(nIndex);
    if (GetPagoraApp().doc.nBookType == BookType::FlashCollection) CreateFlashWindows(page);
  }
}

void CPagoraAreaDlg::BuildImageElements(const BookPage& page) {
  for (size_t j = 0; j < page.arrImageRect.size(); ++j) {
    const RECT& rc = page.arrImageRect[j];
    m_arrImages.emplace_back(this, rc, j < page.arrImage.size() ? page.arrImage[j] : CRasterImage());
    if (m_hWnd) InvalidateRect(&rc, TRUE);
  }
}

void CPagoraAreaDlg::DestroyImageElements() {
  m_arrImages.clear();
  if (m_hWnd) Invalidate(TRUE);
}

void CPagoraAreaDlg::FlushImages(BookPage& page) {
  if (page.arrImageRect.empty() || m_arrImages.size() != page.arrImageRect.size()) return;
  page.arrImage.resize(m_arrImages.size());
  for (size_t j = 0; j < m_arrImages.size(); ++j) page.arrImage[j] = m_arrImages[j].image;
}

void CPagoraAreaDlg::CreateFlashWindows(const BookPage& page) {
  BuildFlashWindows(this, page, m_arrFlash, m_nFlashCount);
}

void CPagoraAreaDlg::DestroyFlashWindows() { ::DestroyFlashWindows(m_arrFlash, m_nFlashCount); }

void CPagoraAreaDlg::CreateFooters(int nIndex) {
  const BookDocument& doc = GetPagoraApp().doc;
  const RECT& rcL = doc.rcLeftText;
  const RECT& rcR = doc.rcRightText;
  const int mB = doc.nMarginBottom;
  CString strText;
  strText.Format(L"- %d -", nIndex + 1);
  auto create = [&](const RECT& rc) {
    CKwPageFootWnd* pFoot = new CKwPageFootWnd;
    pFoot->Create(L"", kFooterStyle, rc, this, kFooterId);
    pFoot->m_strText = strText;
    pFoot->ShowWindow(SW_SHOW);
    return pFoot;
  };
  if (doc.bSinglePage) {
    m_pFootLeft = create(CRect(rcL.left, rcL.bottom, rcR.right, rcL.bottom + mB - 2));
  } else {
    m_pFootLeft = create(CRect(rcL.left, rcL.bottom, rcL.right, rcL.bottom + mB - 2));
    m_pFootRight = create(CRect(rcR.left, rcR.bottom, rcR.right, rcR.bottom + mB - 2));
  }
}

void CPagoraAreaDlg::DestroyFooters() {
  for (CKwPageFootWnd** ppFoot : {&m_pFootLeft, &m_pFootRight}) {
    if (!*ppFoot) continue;
    (*ppFoot)->DestroyWindow();
    delete *ppFoot;
    *ppFoot = nullptr;
  }
}

void CPagoraAreaDlg::RenderCatalogPage(const BookPage& page) {
  BuildCatalogLinks(this, page, GetPagoraApp().doc, GetPagoraApp().nLinePitch, m_arrLinks);
}

void CPagoraAreaDlg::DestroyLinks() { DestroyPageChildWindows(m_arrLinks); }

LRESULT CPagoraAreaDlg::OnLinkShowPage(WPARAM wParam, LPARAM) {
  const int nPage = static_cast<int>(wParam);
  if (nPage >= 0 && PageAt(SectionId::Content, nPage)) ShowPage(SectionId::Content, nPage);
  return 0;
}

void CPagoraAreaDlg::OnLButtonDblClk(UINT, CPoint point) {
  for (CKwImageProcess& element : m_arrImages)
    if (::PtInRect(&element.rect, point)) {
      element.OnDblClick();
      return;
    }
  Default();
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

void CPagoraAreaDlg::PaintBook(CDC* pTarget, int nSection) { PaintPage(pTarget, nSection, false); }

void CPagoraAreaDlg::PaintCanvas(CDC* pTarget, int nSection, HRGN hShown) {
  PaintPage(pTarget, nSection, true, hShown);
}

void CPagoraAreaDlg::PaintPage(CDC* pTarget, int nSection, bool bWithBoxText, HRGN hShown) {
  CRect rc;
  GetClientRect(&rc);
  CDC memDC;
  memDC.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pTarget, rc.Width(), rc.Height());
  CBitmap* pOld = memDC.SelectObject(&bitmap);
  if (hShown) ::SelectClipRgn(memDC.GetSafeHdc(), hShown);
  CPagoraApp& app = GetPagoraApp();
  const BookPaintView view = {&app.doc, nSection, m_nPage, rc.Width(), rc.Height(), app.nLinePitch,
                              NS_KwWinCtrl::GetDefaultFace()->crColor[NS_KwWinCtrl::IDS_COLOR_DLG]};
  RenderBookPage(&memDC, view);
  if (nSection == SectionId::Content)
    for (const CKwImageProcess& element : m_arrImages) element.Paint(&memDC);
  // The boxes hold the page being left while a turn renders the pages.
  if (bWithBoxText)
    for (const SKwPageChild& child : m_arrTextBoxes) TextBoxOf(child)->PaintOnCanvas(memDC.GetSafeHdc());
  // The page is copied over the boxes: their caret is hidden meanwhile, or its inverted line
  // would stay where the copy left it.
  ::HideCaret(nullptr);
  pTarget->BitBlt(0, 0, rc.Width(), rc.Height(), &memDC, 0, 0, SRCCOPY);
  ::ShowCaret(nullptr);
  memDC.SelectObject(pOld);
}

void CPagoraAreaDlg::OnPaint() {
  // Only the invalid part is drawn: while the author types, each reflow has the places of a few
  // letters painted.
  HRGN hUpdate = ::CreateRectRgn(0, 0, 0, 0);
  const bool bPart = ::GetUpdateRgn(m_hWnd, hUpdate, FALSE) > NULLREGION;
  CPaintDC dc(this);
  PaintCanvas(&dc, m_nSection, bPart ? hUpdate : nullptr);
  ::DeleteObject(hUpdate);
}

BOOL CPagoraAreaDlg::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CPagoraAreaDlg::QuerySaveChanges() {
  // A running save or publish ends first: a save decides the modified flag when it ends (a failed
  // one marks the book again), and a publish still reads the book's working copies.
  WaitForBookJob();
  ShowBookTitle();
  BookDocument& doc = GetPagoraApp().doc;
  if (!doc.bModified) return TRUE;
  switch (AfxMessageBox(L"是否保存对文档的修改?", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: {
      // The save of the save command, so the shown page's edits go with it. One that did not
      // start (cancelled, busy) or failed keeps the book: the operation stops.
      if (!SaveDocument()) return FALSE;
      const bool bSaved = WaitForBookJob();
      ShowBookTitle();
      return bSaved ? TRUE : FALSE;
    }
    case IDNO:
      return TRUE;
    default:
      return FALSE;
  }
}

void CPagoraAreaDlg::NewDocument() {
  if (!QuerySaveChanges()) return;
  CPagoraTypeDlg dialog(this);
  if (dialog.DoModal() != IDOK) return;
  BookDocument& doc = GetPagoraApp().doc;
  ShowPage(SectionId::Cover, 0);
  NewBook(doc, dialog.nBookType);
  ShowPage(SectionId::Cover, 0);
  CPagoraDlg* pMain = GetPagoraApp().pMainDlg;
  if (pMain) pMain->m_dlgToolBar.LayoutToolBar(0);
  doc.bModified = 0;
  // The old book's tracks and songs leave with it.
  if (pMain) pMain->m_dlgToolBar.m_dlgBkAudio.ClearMusicList();
  m_dlgMusicBox.ClearMusicBox();
  if (pMain) pMain->ShowCoverNavigation();
  ShowBookTitle();
}

void CPagoraAreaDlg::OpenDocument() {
  if (!QuerySaveChanges()) return;
  CFileDialog dialog(TRUE, L"efx", L"", OFN_HIDEREADONLY, L"Pagora书籍文件(*.efx)|*.efx||", this);
  dialog.m_ofn.lpstrTitle = L"打开Pagora书籍文件";
  if (dialog.DoModal() != IDOK) return;
  // The shown page stays until a book is read (the loader then shows its cover): a refused file
  // leaves the book where it was, with its mark. Whatever the old book left unsaved stays out of
  // the new one: its page is never flushed into the loaded book.
  BookDocument& doc = GetPagoraApp().doc;
  const int bWasModified = doc.bModified;
  doc.bModified = 0;
  const CString strPath = dialog.GetPathName();
  int nRead = 0;
  if (!LoadBook(doc, strPath, &nRead)) {
    doc.bModified = bWasModified;
    ReportUnopenedBook(strPath, nRead);
  }
  ShowBookTitle();
}

void CPagoraAreaDlg::ReportUnopenedBook(const CString& strPath, int nRead) {
  CString strWhy = L"文件无法读取，或不是Pagora书籍文件，或已损坏。";
  if (nRead == kBookPicturesTooLarge) strWhy = L"书籍过大，内存不足以装载。";
  if (nRead == kBookWorkingCopiesUnmade)
    strWhy = L"临时文件夹中无法存放书中的音乐和动画：\n" + GetPagoraApp().GetTempDir();
  AfxMessageBox(L"无法打开文件\n" + strPath + L"\n" + strWhy, MB_OK | MB_ICONWARNING);
}

void CPagoraAreaDlg::ShowBookTitle() {
  if (CPagoraDlg* pMain = GetPagoraApp().pMainDlg) pMain->UpdateTitle();
}

int CPagoraAreaDlg::SaveWithFlag(int bSaveAs) {
  BookDocument& doc = GetPagoraApp().doc;
  const int bWasModified = doc.bModified;
  doc.bModified = 1;
  FlushPage();
  if (IsMusicBox()) SaveSongList();
  const int nResult = SaveBook(doc, bSaveAs);
  // A started save owns the flag (cleared now, set again if it fails); one that did not start
  // leaves the book as marked as it was.
  if (!nResult) doc.bModified = bWasModified;
  ShowBookTitle();
  return nResult;
}

int CPagoraAreaDlg::SaveDocument() { return SaveWithFlag(0); }

int CPagoraAreaDlg::SaveDocumentAs() { return SaveWithFlag(1); }

int CPagoraAreaDlg::PublishDocument() {
  BookDocument& doc = GetPagoraApp().doc;
  doc.bModified = 1;
  FlushPage();
  if (IsMusicBox()) SaveSongList();
  return PublishBook(doc);
}

void CPagoraAreaDlg::SetImageElementPicture(size_t j, const CRasterImage& picture, bool bCopyToPage) {
  if (j >= m_arrImages.size()) return;
  m_arrImages[j].SetPicture(picture);
  BookPage* pPage = PageAt(SectionId::Content, m_nPage);
  if (bCopyToPage && pPage && j < pPage->arrImage.size()) pPage->arrImage[j] = m_arrImages[j].image;
}

void CPagoraAreaDlg::InsertImages(int nMode, const CStringArray& arrFiles) {
  const int nFiles = static_cast<int>(arrFiles.GetSize());
  std::vector<UntakenFile> untaken;
  auto read = [&](const CString& strPath, CRasterImage& picture) {
    PictureRefusal why;
    if (ReadPictureFile(picture, strPath, &why)) return true;
    untaken.push_back(UnloadedPicture(strPath, why));
    return false;
  };
  if ((nMode == 1 || nMode == 2) && nFiles > 0) {
    const size_t j = static_cast<size_t>(nMode - 1);
    CRasterImage picture;
    if (j < m_arrImages.size() && read(arrFiles[0], picture))
      SetImageElementPicture(j, picture, false);
  } else if (nMode == 0) {
    // Pictures per page: one in an album, two in a picture story.
    const int nBookType = GetPagoraApp().doc.nBookType;
    int nPerPage = 0;
    if (nBookType == BookType::Album) nPerPage = 1;
    if (nBookType == BookType::Comic) nPerPage = 2;
    // A file not taken in takes no place: no page is added for it.
    int nPlaced = 0;
    for (int i = 0; nPerPage > 0 && i < nFiles; ++i) {
      CRasterImage picture;
      if (!read(arrFiles[i], picture)) continue;
      const int j = nPlaced++ % nPerPage;
      if (j == 0 && nPlaced > 1) AddPage();
      SetImageElementPicture(static_cast<size_t>(j), picture, true);
    }
  }
  TellUntakenFiles(untaken);
}

void CPagoraAreaDlg::InsertFlash(const CString& strPath) {
  BookPage* pPage = PageAt(SectionId::Content, m_nPage);
  if (!pPage || pPage->arrFlash.empty()) return;
  UntakenFile why;
  if (AddFlashFile(pPage->arrFlash[0], strPath, &why)) {
    GetPagoraApp().doc.bModified = 1;
    if (!m_arrFlash.empty()) {
      CKwFlashEditWnd* pFlash = static_cast<CKwFlashEditWnd*>(m_arrFlash[0].pWnd);
      pFlash->m_flash.SetMovie(strPath);
      pFlash->m_flash.ShowWindow(SW_SHOW);
    }
  } else {
    TellUntakenFiles({why});
  }
  ActivateMainWindow();
}

void CPagoraAreaDlg::EditAuthorInfo() {
  CKwAuthorDlg dialog(GetPagoraApp().doc, this);
  dialog.DoModal();
}

void CPagoraAreaDlg::ImportTextFile(const CString& strPath) {
  CString strText;
  // A file that cannot be read changes nothing.
  if (!ReadImportedTextFile(strPath, strText)) {
    TellUntakenFiles({UnreadFile(strPath)});
    return;
  }
  GetPagoraApp().doc.bModified = 1;
  const bool bStartSecond = m_arrTextBoxes.size() >= 2 && TextBoxOf(m_arrTextBoxes[1])->m_bActive;
  CanvasImportTarget target(*this);
  ImportText(strText, bStartSecond, target);
}

CString CPagoraAreaDlg::GetFirstLineText() const {
  if (m_arrTextBoxes.empty()) return CString();
  return FirstLineText(TextBoxOf(m_arrTextBoxes.front())->m_block.chars);
}

void CPagoraAreaDlg::ForwardToActiveBox(const std::function<void(CKwTextEditWnd&)>& work) {
  for (const SKwPageChild& child : m_arrTextBoxes) {
    CKwTextEditWnd* pBox = TextBoxOf(child);
    if (!pBox->m_bActive) continue;
    work(*pBox);
    if (!WindowTakesInput()) break;
    pBox->SetFocus();
    // The caret stands where the work left it.
    pBox->ShowEditCaret(TRUE);
    break;
  }
  ActivateMainWindow();
}

bool CPagoraAreaDlg::WindowTakesInput() const {
  // A message box or dialog of the program disables the window it is shown over while it is up.
  // The toolbar still hears of formats shown meanwhile (a colour picker's notice arrives posted),
  // and giving the main window the keys then would put it in front of the box, which no key
  // would reach.
  const HWND hRoot = ::GetAncestor(m_hWnd, GA_ROOT);
  return hRoot && ::IsWindowEnabled(hRoot);
}

void CPagoraAreaDlg::ActivateMainWindow() {
  CPagoraDlg* pMain = GetPagoraApp().pMainDlg;
  if (pMain && WindowTakesInput()) pMain->SetActiveWindow();
}

void CPagoraAreaDlg::FocusActiveTextBox() {
  ForwardToActiveBox([](CKwTextEditWnd&) {});
}

void CPagoraAreaDlg::ApplyFont(int nFont) {
  ForwardToActiveBox([nFont](CKwTextEditWnd& box) { box.m_block.SetSelectionFont(box.m_ptCaret, nFont); });
}

void CPagoraAreaDlg::ApplyEffect(int nEffect) {
  ForwardToActiveBox([nEffect](CKwTextEditWnd& box) { box.m_block.SetSelectionEffect(nEffect); });
}

void CPagoraAreaDlg::ApplyTextColor(int nColor) {
  ForwardToActiveBox([nColor](CKwTextEditWnd& box) { box.m_block.SetSelectionColor(nColor); });
}

void CPagoraAreaDlg::ApplyOutlineColor(int nColor) {
  ForwardToActiveBox([nColor](CKwTextEditWnd& box) { box.m_block.SetSelectionOutlineColor(nColor); });
}

void CPagoraAreaDlg::ApplyCentred(BOOL bCentred) {
  ForwardToActiveBox(
      [bCentred](CKwTextEditWnd& box) { box.m_block.SetParagraphCentred(box.m_ptCaret, bCentred); });
}

void CPagoraAreaDlg::CutText() { ForwardToActiveBox(FocusedCommand(&CKwTextEditWnd::OnEditCut)); }

void CPagoraAreaDlg::CopyText() { ForwardToActiveBox(FocusedCommand(&CKwTextEditWnd::OnEditCopy)); }

void CPagoraAreaDlg::PasteText() { ForwardToActiveBox(FocusedCommand(&CKwTextEditWnd::OnEditPaste)); }
