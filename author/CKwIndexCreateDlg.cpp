/*
 * Asks for the title of a catalog entry for one given content page and merges it into the book's
 * catalog text. The caller sets nPage and may propose a title; the document is written when OK
 * passes its checks.
 */
#include "author/CKwIndexCreateDlg.h"

#include "bookview/CatalogText.h"
#include "resources/author/resource.h"

CKwIndexCreateDlg::CKwIndexCreateDlg(BookDocument& doc, CWnd* pParent)
    : CKwDialog(IDD_INDEX_CREATE), m_doc(doc) {
  m_pParentWnd = pParent;
  hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME));
}

BOOL CKwIndexCreateDlg::OnInitDialog() {
  CKwDialog::OnInitDialog();
  SetDialogIcon(hIcon);
  SetDlgItemText(IDC_INDEX_TITLE, strTitle);
  return TRUE;
}

void CKwIndexCreateDlg::OnOK() {
  GetDlgItemText(IDC_INDEX_TITLE, strTitle);
  strTitle.Trim();
  if (strTitle.IsEmpty()) {
    AfxMessageBox(L"文字不能为空!", MB_OK);
    return;
  }
  if (nPage < 0) {
    AfxMessageBox(L"页码不能为空!", MB_OK);
    return;
  }
  // The reference leads into the document, so the assignment changes the book itself. Catalog
  // pages count from 1: nPage 0 is entered as page 1.
  CString& strCatalog = CatalogTextOf(m_doc);
  strCatalog = AddCatalogEntry(strCatalog, nPage + 1, strTitle);
  EndDialog(IDOK);
}
