// "目录编辑": the whole catalog as a list in page order, with adding, changing and deleting
// entries; OK writes the catalog text anew from the list.
#pragma once
#include "book/BookDocument.h"
#include "controls/CKwDialog.h"
#include "controls/CLogListCtrl.h"

class CKwIndexEditDlg : public NS_KwWinCtrl::CKwDialog {
 public:
  explicit CKwIndexEditDlg(BookDocument& doc, CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;
  // A row before the first row of a greater page (after those of the same page), else last.
  void InsertCatalogRow(int nPage, const CString& strTitle);

  HICON hIcon;
  NS_KwWinCtrl::CLogListCtrl lstEntries;

 protected:
  void OnOK() override;
  afx_msg void OnAdd();
  afx_msg void OnChange();
  afx_msg void OnDelete();
  DECLARE_MESSAGE_MAP()

 private:
  int RowPage(int nRow) const;
  // The first selected row; none tells the user and gives -1.
  int SelectedRowOrTell();

  BookDocument& m_doc;
};
