// One catalog entry's title and page ("添加目录" / "编辑目录"), for the catalog editor.
#pragma once
#include "book/BookDocument.h"
#include "controls/CKwComboBox.h"
#include "controls/CKwDialog.h"

class CKwIndexAddDlg : public NS_KwWinCtrl::CKwDialog {
 public:
  explicit CKwIndexAddDlg(const BookDocument& doc, CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;
  // A number typed into the closed page list picks that page: the row the list's type-ahead
  // found becomes the selection, so the field shows it and OK takes it.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  HICON hIcon;
  CString strTitle;  // in: the proposed title; out: the trimmed title
  int nPage = 0;     // in: 0 to add, else the entry's 1-based page; out: the chosen page
  NS_KwWinCtrl::CKwComboBox cboPage;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

 private:
  const BookDocument& m_doc;
};
