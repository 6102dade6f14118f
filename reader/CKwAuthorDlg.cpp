/*
 * Shows the open book's author, department, e-mail and software line: OnInitDialog copies the
 * first three from the application's document into the strings, and DoDataExchange carries them to
 * the controls.
 */
#include "reader/CKwAuthorDlg.h"

#include "book/SoftwareLine.h"
#include "reader/CPagoraReaderApp.h"
#include "resources/reader/resource.h"

IMPLEMENT_DYNAMIC(CKwAuthorDlg, NS_KwWinCtrl::CKwDialog)

CKwAuthorDlg::CKwAuthorDlg(CWnd* pParent) : CKwDialog(IDD_AUTHOR_DIALOG)
{
    m_pParentWnd = pParent;
}

void CKwAuthorDlg::DoDataExchange(CDataExchange* pDX)
{
    CKwDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_STATIC_AUTHOR, strAuthor);
    DDX_Text(pDX, IDC_STATIC_DEPT, strDept);
    DDX_Text(pDX, IDC_STATIC_EMAIL, strEMail);
}

BOOL CKwAuthorDlg::OnInitDialog()
{
    CKwDialog::OnInitDialog();
    const ReaderBookDocument& doc = GetReaderApp().doc;
    strAuthor = doc.strAuthor;
    strDept = doc.strDept;
    strEMail = doc.strEMail;
    SetDlgItemText(IDC_STATIC_SOFTWARE, SoftwareLine(doc));
    // Must follow the assignments: an exchange before them would show the strings still empty.
    UpdateData(FALSE);
    return TRUE;
}
