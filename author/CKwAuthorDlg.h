// The author information of a book ("当前文档制作者信息"): author, department and e-mail, edited
// in place in the document's head. The book's password string rides along in two hidden fields so
// that OK writes it back exactly as it was read.
#pragma once
#include "book/BookDocument.h"
#include "controls/CKwDialog.h"

class CKwAuthorDlg : public NS_KwWinCtrl::CKwDialog {
 public:
  explicit CKwAuthorDlg(BookDocument& doc, CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;

  CString strAuthor;
  CString strDept;
  CString strEMail;
  CString strPwd;
  CString strPwdAgain;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Stores the fields into the document; a change marks the book modified, so closing asks.
  void OnOK() override;

 private:
  BookDocument& m_doc;
};
