// The reader's author information: who made the book and with what, shown read-only.
#pragma once
#include "controls/CKwDialog.h"

class CKwAuthorDlg : public NS_KwWinCtrl::CKwDialog
{
    DECLARE_DYNAMIC(CKwAuthorDlg)

public:
    explicit CKwAuthorDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CString strAuthor;
    CString strDept;
    CString strEMail;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
