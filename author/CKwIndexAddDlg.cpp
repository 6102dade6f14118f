/*
 * Lets the user enter or change one catalog entry, a title and a page. The caller sets strTitle
 * and nPage, runs the dialog and reads both back after IDOK. The combo is bound in DoDataExchange,
 * filled with one row per content page in OnInitDialog, kept in step with typed digits by
 * PreTranslateMessage and read in OnOK. Row and page differ by one throughout.
 */
#include "author/CKwIndexAddDlg.h"

#include "resources/author/resource.h"

CKwIndexAddDlg::CKwIndexAddDlg(const BookDocument& doc, CWnd* pParent)
    : CKwDialog(IDD_INDEX_ADD), m_doc(doc) {
  m_pParentWnd = pParent;
  hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME));
}

void CKwIndexAddDlg::DoDataExchange(CDataExchange* pDX) {
  CKwDialog::DoDataExchange(pDX);
  // Bound before the skin pass, which then brings this very combo up to date.
  if (!cboPage.m_hWnd) cboPage.AttachDlgItem(IDC_INDEX_PAGE, this);
}

BOOL CKwIndexAddDlg::OnInitDialog() {
  CKwDialog::OnInitDialog();
  SetDialogIcon(hIcon);
  SetWindowText(nPage > 0 ? L"编辑目录" : L"添加目录");
  SetDlgItemText(IDC_INDEX_TITLE, strTitle);
  const int nPages = static_cast<int>(m_doc.sections[SectionId::Content].arrPages.size());
  for (int i = 1; i <= nPages; ++i) {
    CString strNumber;
    strNumber.Format(L"%d", i);
    cboPage.AddString(strNumber);
  }
  // Rows 0 to n-1 stand for pages 1 to n, so page 5 selects row 4; when adding, no row is
  // preselected here.
  if (nPage > 0) {
    cboPage.SetCurSel(nPage - 1, FALSE);
    cboPage.Invalidate();
  }
  return TRUE;
}

BOOL CKwIndexAddDlg::PreTranslateMessage(MSG* pMsg) {
  // The base call comes first, so the row is read after a key it dispatches has moved it.
  const BOOL handled = CKwDialog::PreTranslateMessage(pMsg);
  if (pMsg->message == WM_CHAR && pMsg->hwnd == cboPage.GetSafeHwnd() && !cboPage.IsDropped()) {
    const int row = static_cast<int>(cboPage.SendMessage(CB_GETCURSEL));
    if (row >= 0 && row != cboPage.GetSelection()) cboPage.SetCurSel(row, TRUE);
  }
  return handled;
}

// An empty title or a missing page keeps the dialog open; nPage changes just before it closes.
void CKwIndexAddDlg::OnOK() {
  GetDlgItemText(IDC_INDEX_TITLE, strTitle);
  strTitle.Trim();
  if (strTitle.IsEmpty()) {
    AfxMessageBox(L"文字不能为空!", MB_OK);
    return;
  }
  const int nSel = cboPage.GetSelection();
  if (nSel == -1) {
    AfxMessageBox(L"页码不能为空!", MB_OK);
    return;
  }
  nPage = nSel + 1;
  EndDialog(IDOK);
}
