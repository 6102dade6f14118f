// The image picker ("选择图片"): a folder tree beside the folder's pictures as thumbnails. It
// ends with the chosen files' full paths and the page side they go to, and remembers the folder
// for the next picker.
#pragma once
#include "author/CKwDirListCtrl.h"
#include "author/CKwDirTreeCtrl.h"
#include "controls/CKwDialog.h"

class CKwSelectFileDlg : public NS_KwWinCtrl::CKwDialog {
 public:
  explicit CKwSelectFileDlg(CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;

  CKwDirListCtrl lstFiles;
  CKwDirTreeCtrl treeFolders;
  CStringArray arrPaths;
  int nSide = 0;  // 0 every chosen file, 1 left page, 2 right page

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Enter: the selection is chosen as by "选择".
  void OnOK() override;
  afx_msg void OnLeft();
  afx_msg void OnRight();
  afx_msg void OnChoose();
  afx_msg void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void ChooseSide(int nPageSide);
};
