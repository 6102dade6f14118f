// The image picker's folder tree: the shell's namespace from the desktop, filled one level ahead
// of what is shown (so every folder gets its expand button), telling its list which folder is
// selected.
#pragma once
#include "author/CShellPidl.h"
#include "platform/framework/FrameworkWindows.h"

class CKwDirListCtrl;

// What each tree item carries, allocated with the shell allocator.
struct FolderItemData {
  IShellFolder* pFolder;
  LPITEMIDLIST pidl;  // absolute, from the desktop
  int bFilled;        // the item's own children have been inserted
};

class CKwDirTreeCtrl : public CTreeCtrl, public CShellPidl {
 public:
  ~CKwDirTreeCtrl() override;

  void InitTree();
  void FillChildren(IShellFolder* pFolder, LPCITEMIDLIST pidlParent, HTREEITEM hParent,
                    BOOL bDeeper);
  // Walks down from the start item along the folders of the path and selects the last one
  // found (the start item when none is); an empty path does nothing.
  void SelectPath(HTREEITEM hStart, const CString& strPath);
  // The filesystem folder of an item, "" when it has none.
  CString ItemPath(HTREEITEM hItem) const;
  // The identifier list is the computer folder's.
  BOOL IsComputerFolder(LPCITEMIDLIST pidl) const;
  FolderItemData* ItemRecord(HTREEITEM hItem) const;

  HTREEITEM GetComputerItem() const { return m_hComputer; }
  CKwDirListCtrl* pList = nullptr;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  afx_msg void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  HTREEITEM InsertFolder(const CString& strName, LPCITEMIDLIST pidl, HTREEITEM hParent,
                         FolderItemData* pRecord);

  IShellFolder* m_pDesktop = nullptr;
  LPITEMIDLIST m_pidlDesktop = nullptr;
  LPITEMIDLIST m_pidlComputer = nullptr;
  HTREEITEM m_hRoot = nullptr;
  HTREEITEM m_hComputer = nullptr;
  HTREEITEM m_hSelected = nullptr;
};
