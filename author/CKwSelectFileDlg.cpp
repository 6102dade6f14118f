/*
 * Lets the user pick pictures from a folder tree and a file list that hold pointers to each other.
 * Opening returns to the remembered folder; choosing collects full paths in arrPaths, sets nSide,
 * stores the folder for next time and closes. With nothing selected the dialog stays open.
 */
#include "author/CKwSelectFileDlg.h"

#include "author/CPagoraApp.h"
#include "resources/author/resource.h"

using NS_KwWinCtrl::CKwDialog;

BEGIN_MESSAGE_MAP(CKwSelectFileDlg, CKwDialog)
  ON_BN_CLICKED(IDC_PICK_LEFT, &CKwSelectFileDlg::OnLeft)
  ON_BN_CLICKED(IDC_PICK_RIGHT, &CKwSelectFileDlg::OnRight)
  ON_BN_CLICKED(IDC_PICK_CHOOSE, &CKwSelectFileDlg::OnChoose)
  ON_NOTIFY(NM_DBLCLK, IDC_PICK_FILES, &CKwSelectFileDlg::OnListDblClk)
END_MESSAGE_MAP()

CKwSelectFileDlg::CKwSelectFileDlg(CWnd* pParent) : CKwDialog(IDD_SELECT_FILE) {
  m_pParentWnd = pParent;
  // Linked before either control has a window, so both can reach each other from their first
  // message.
  lstFiles.pTree = &treeFolders;
  treeFolders.pList = &lstFiles;
}

void CKwSelectFileDlg::DoDataExchange(CDataExchange* pDX) {
  CKwDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PICK_FILES, lstFiles);
  DDX_Control(pDX, IDC_PICK_TREE, treeFolders);
}

BOOL CKwSelectFileDlg::OnInitDialog() {
  CKwDialog::OnInitDialog();
  treeFolders.InitTree();
  lstFiles.InitList();
  CPagoraApp& app = GetPagoraApp();
  // Comes after both controls are initialised, as it moves the tree to the remembered folder.
  treeFolders.SelectPath(treeFolders.GetComputerItem(), app.strPickerDir);
  // Only a comic book assigns a picture to the left or right page.
  if (app.doc.nBookType != BookType::Comic) {
    GetDlgItem(IDC_PICK_LEFT)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_PICK_RIGHT)->ShowWindow(SW_HIDE);
  }
  return TRUE;
}

void CKwSelectFileDlg::ChooseSide(int nPageSide) {
  arrPaths.RemoveAll();
  // Takes just the first selected file, since one page side receives one picture.
  const int nItem = lstFiles.GetNextItem(-1, LVNI_SELECTED);
  if (nItem < 0) return;
  GetPagoraApp().strPickerDir = lstFiles.strFolder;
  nSide = nPageSide;
  // Folder and name are joined without a separator, so strFolder has to end with one.
  arrPaths.Add(lstFiles.strFolder + lstFiles.GetItemText(nItem, 0));
  EndDialog(IDOK);
}

void CKwSelectFileDlg::OnLeft() { ChooseSide(1); }
void CKwSelectFileDlg::OnRight() { ChooseSide(2); }

void CKwSelectFileDlg::OnChoose() {
  arrPaths.RemoveAll();
  // Each search starts after the previous hit; -1 starts at the top and a negative result ends the
  // walk.
  for (int nItem = lstFiles.GetNextItem(-1, LVNI_SELECTED); nItem >= 0;
       nItem = lstFiles.GetNextItem(nItem, LVNI_SELECTED)) {
    arrPaths.Add(lstFiles.strFolder + lstFiles.GetItemText(nItem, 0));
    GetPagoraApp().strPickerDir = lstFiles.strFolder;
    nSide = 0;
  }
  if (arrPaths.GetSize() > 0) EndDialog(IDOK);
}

void CKwSelectFileDlg::OnOK() { OnChoose(); }

void CKwSelectFileDlg::OnListDblClk(NMHDR*, LRESULT* pResult) {
  OnChoose();
  *pResult = 0;
}
