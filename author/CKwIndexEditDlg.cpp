/*
 * Edits the catalog through a list that serves as the working copy. Opening parses the document's
 * catalog text into rows; adding, changing and deleting touch just the list; OK joins the rows
 * into new text and replaces the old. Leaving by Cancel therefore keeps the catalog as it was.
 * Rows stay in page order because they are inserted through InsertCatalogRow.
 */
#include "author/CKwIndexEditDlg.h"

#include <cwchar>

#include "author/CKwIndexAddDlg.h"
#include "bookview/CatalogText.h"
#include "bookview/DialogListSetup.h"
#include "resources/author/resource.h"

using NS_KwWinCtrl::CKwDialog;

BEGIN_MESSAGE_MAP(CKwIndexEditDlg, CKwDialog)
  ON_BN_CLICKED(IDC_INDEX_ADD, &CKwIndexEditDlg::OnAdd)
  ON_BN_CLICKED(IDC_INDEX_CHANGE, &CKwIndexEditDlg::OnChange)
  ON_BN_CLICKED(IDC_INDEX_DELETE, &CKwIndexEditDlg::OnDelete)
END_MESSAGE_MAP()

CKwIndexEditDlg::CKwIndexEditDlg(BookDocument& doc, CWnd* pParent)
    : CKwDialog(IDD_INDEX_EDIT), m_doc(doc) {
  m_pParentWnd = pParent;
  hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME));
}

BOOL CKwIndexEditDlg::OnInitDialog() {
  CKwDialog::OnInitDialog();
  SetDialogIcon(hIcon);
  CreateDialogList(lstEntries, this, IDC_INDEX_LISTPLACE, IDC_INDEX_LIST);
  lstEntries.m_bRowNumbers = FALSE;
  CRect rcList;
  lstEntries.GetWindowRect(&rcList);
  lstEntries.InsertColumn(0, L"页码", 80, 0);
  // The page column takes 80 pixels and the title the rest less 20: a list 400 wide gives 80 +
  // 300.
  lstEntries.InsertColumn(1, L"标题", rcList.Width() - 100, 0);
  for (const CatalogEntry& entry : ParseCatalogText(CatalogTextOf(m_doc)))
    InsertCatalogRow(entry.nPage, entry.strTitle);
  lstEntries.RecalcLayout();
  lstEntries.Invalidate();
  return TRUE;
}

int CKwIndexEditDlg::RowPage(int nRow) const {
  return static_cast<int>(std::wcstol(lstEntries.GetItemText(nRow, 0).GetString(), nullptr, 10));
}

void CKwIndexEditDlg::InsertCatalogRow(int nPage, const CString& strTitle) {
  // Walks past smaller and equal pages. With rows for pages 1, 3, 3, 7, a new page 3 stops at row
  // 3, before the 7.
  int nRow = 0;
  while (nRow < lstEntries.GetItemCount() && RowPage(nRow) <= nPage) ++nRow;
  CString strPage;
  strPage.Format(L"%d", nPage);
  lstEntries.InsertItem(nRow, strPage, 0, FALSE);
  lstEntries.SetItemText(nRow, 1, strTitle, 0);
  lstEntries.RecalcLayout();
  lstEntries.Invalidate();
}

int CKwIndexEditDlg::SelectedRowOrTell() {
  const int nRow = lstEntries.GetFirstSelectedItem();
  if (nRow < 0) AfxMessageBox(L"请选择一行!", MB_OK);
  return nRow;
}

void CKwIndexEditDlg::OnAdd() {
  CKwIndexAddDlg dialog(m_doc, this);
  dialog.nPage = 0;
  if (dialog.DoModal() == IDOK) InsertCatalogRow(dialog.nPage, dialog.strTitle);
}

void CKwIndexEditDlg::OnChange() {
  const int nRow = SelectedRowOrTell();
  if (nRow < 0) return;
  CKwIndexAddDlg dialog(m_doc, this);
  dialog.strTitle = lstEntries.GetItemText(nRow, 1);
  dialog.nPage = RowPage(nRow);
  const int nOldPage = dialog.nPage;
  if (dialog.DoModal() != IDOK) return;
  // An unchanged page is rewritten in place, so the entry keeps its position among others of the
  // same page.
  if (dialog.nPage == nOldPage) {
    lstEntries.SetItemText(nRow, 1, dialog.strTitle, 0);
    lstEntries.Invalidate();
    return;
  }
  // Deleted before the insertion, which could otherwise shift nRow to another entry.
  lstEntries.DeleteItem(nRow);
  InsertCatalogRow(dialog.nPage, dialog.strTitle);
}

void CKwIndexEditDlg::OnDelete() {
  const int nRow = SelectedRowOrTell();
  if (nRow < 0) return;
  lstEntries.DeleteItem(nRow);
  lstEntries.RecalcLayout();
  lstEntries.Invalidate();
}

void CKwIndexEditDlg::OnOK() {
  // An empty list yields an empty catalog text.
  CString strCatalog;
  for (int nRow = 0; nRow < lstEntries.GetItemCount(); ++nRow)
    strCatalog += CatalogLine(RowPage(nRow), lstEntries.GetItemText(nRow, 1));
  CatalogTextOf(m_doc) = strCatalog;
  EndDialog(IDOK);
}
