/*
 * Copies the document's author fields into the dialog's strings, lets DoDataExchange carry them to
 * and from the controls, and stores them back on OK.
 */
#include "author/CKwAuthorDlg.h"

#include "book/SoftwareLine.h"
#include "resources/author/resource.h"

CKwAuthorDlg::CKwAuthorDlg(BookDocument& doc, CWnd* pParent)
    : CKwDialog(IDD_AUTHOR_INFO), m_doc(doc) {
  m_pParentWnd = pParent;
}

void CKwAuthorDlg::DoDataExchange(CDataExchange* pDX) {
  CKwDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_AUTHOR_NAME, strAuthor);
  DDX_Text(pDX, IDC_AUTHOR_DEPT, strDept);
  DDX_Text(pDX, IDC_AUTHOR_EMAIL, strEMail);
  DDX_Text(pDX, IDC_AUTHOR_PWD, strPwd);
  DDX_Text(pDX, IDC_AUTHOR_PWDAGAIN, strPwdAgain);
}

BOOL CKwAuthorDlg::OnInitDialog() {
  CKwDialog::OnInitDialog();
  strAuthor = m_doc.strAuthor;
  strDept = m_doc.strDept;
  strEMail = m_doc.strEMail;
  strPwd = m_doc.strPwd;
  strPwdAgain = m_doc.strPwd;
  SetDlgItemText(IDC_AUTHOR_PROGRAM, SoftwareLine(m_doc));
  // FALSE moves the strings set above into the controls, so it has to follow the assignments.
  UpdateData(FALSE);
  return TRUE;
}

void CKwAuthorDlg::OnOK() {
  UpdateData(TRUE);
  // The comparison has to precede the copies below, which make both sides equal and would hide a
  // change.
  if (strAuthor != m_doc.strAuthor || strDept != m_doc.strDept || strEMail != m_doc.strEMail ||
      strPwd != m_doc.strPwd)
    m_doc.bModified = 1;
  m_doc.strAuthor = strAuthor;
  m_doc.strDept = strDept;
  m_doc.strEMail = strEMail;
  m_doc.strPwd = strPwd;
  EndDialog(IDOK);
}
