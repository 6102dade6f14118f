// "添加本页目录索引": one catalog entry for the content page shown, merged into the catalog text
// in page order when OK is pressed.
#pragma once
#include "book/BookDocument.h"
#include "controls/CKwDialog.h"

class CKwIndexCreateDlg : public NS_KwWinCtrl::CKwDialog {
 public:
  explicit CKwIndexCreateDlg(BookDocument& doc, CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;

  HICON hIcon;
  CString strTitle;
  int nPage = 0;  // 0-based index of the content page

 protected:
  void OnOK() override;

 private:
  BookDocument& m_doc;
};
