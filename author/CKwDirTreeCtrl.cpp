/*
 * Builds a tree of shell folders whose items own a record with the folder interface and its
 * absolute identifier list. InitTree makes the desktop root, FillChildren inserts the levels below
 * it, and OnItemExpanding fills the grandchildren of an item as it opens. Selecting an item hands
 * its folder to the list, and OnDeleteItem releases the record along with the item. m_hRoot and
 * m_hComputer steer FillChildren, so they are set before the levels that depend on them are
 * filled.
 */
#include "author/CKwDirTreeCtrl.h"

#include <shellapi.h>

#include "author/CKwDirListCtrl.h"
#include "book/StringHelpers.h"

BEGIN_MESSAGE_MAP(CKwDirTreeCtrl, CTreeCtrl)
  ON_WM_CREATE()
  ON_NOTIFY_REFLECT(TVN_ITEMEXPANDINGW, &CKwDirTreeCtrl::OnItemExpanding)
  ON_NOTIFY_REFLECT(TVN_ITEMEXPANDEDW, &CKwDirTreeCtrl::OnItemExpanded)
  ON_NOTIFY_REFLECT(TVN_SELCHANGEDW, &CKwDirTreeCtrl::OnSelChanged)
  ON_NOTIFY_REFLECT(TVN_DELETEITEMW, &CKwDirTreeCtrl::OnDeleteItem)
END_MESSAGE_MAP()

namespace {

// The display name and small system icon of an absolute identifier list.
SHFILEINFOW ShellInfo(LPCITEMIDLIST pidl) {
  SHFILEINFOW info = {};
  ::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof info,
                   SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  return info;
}

}  // namespace

CKwDirTreeCtrl::~CKwDirTreeCtrl() {
  // The items' records go with the window (TVN_DELETEITEM); these are the tree's own.
  if (m_pDesktop) m_pDesktop->Release();
  if (m_pMalloc) {
    m_pMalloc->Free(m_pidlDesktop);
    m_pMalloc->Free(m_pidlComputer);
  }
}

int CKwDirTreeCtrl::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
  if (CTreeCtrl::OnCreate(lpCreateStruct) == -1) return -1;
  ModifyStyle(0, TVS_HASBUTTONS | TVS_SHOWSELALWAYS);
  InitTree();
  return 0;
}

FolderItemData* CKwDirTreeCtrl::ItemRecord(HTREEITEM hItem) const {
  return hItem ? reinterpret_cast<FolderItemData*>(GetItemData(hItem)) : nullptr;
}

HTREEITEM CKwDirTreeCtrl::InsertFolder(const CString& strName, LPCITEMIDLIST pidl, HTREEITEM hParent,
                                       FolderItemData* pRecord) {
  const SHFILEINFOW info = ShellInfo(pidl);
  TVINSERTSTRUCTW insert = {};
  insert.hParent = hParent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  // An empty name means the shell's display name. strText must live until InsertItem returns,
  // because pszText points into it.
  CString strText = strName.IsEmpty() ? CString(info.szDisplayName) : strName;
  insert.item.pszText = const_cast<LPWSTR>(strText.GetString());
  insert.item.iImage = info.iIcon;
  insert.item.iSelectedImage = info.iIcon;
  insert.item.lParam = reinterpret_cast<LPARAM>(pRecord);
  return InsertItem(&insert);
}

void CKwDirTreeCtrl::InitTree() {
  // A set m_pDesktop marks the tree as built, so a second call does nothing.
  if (m_pDesktop || !m_pMalloc) return;  // once per window
  if (FAILED(::SHGetDesktopFolder(&m_pDesktop))) return;
  ::SHGetSpecialFolderLocation(m_hWnd, CSIDL_DESKTOP, &m_pidlDesktop);
  ::SHGetSpecialFolderLocation(m_hWnd, CSIDL_DRIVES, &m_pidlComputer);
  // The record comes from the shell allocator because OnDeleteItem frees it there. It also needs
  // its own folder reference and identifier list, since the destructor gives up the tree's own
  // separately.
  auto* pRecord = static_cast<FolderItemData*>(m_pMalloc->Alloc(sizeof(FolderItemData)));
  if (!pRecord) return;
  m_pDesktop->AddRef();  // the record holds its own reference
  *pRecord = {m_pDesktop, ConcatPidls(m_pidlDesktop, nullptr), 1};
  // m_hRoot has to be known before FillChildren runs, which compares the parent with it to find
  // the computer folder.
  m_hRoot = InsertFolder(L"", m_pidlDesktop, TVI_ROOT, pRecord);
  FillChildren(m_pDesktop, m_pidlDesktop, m_hRoot, TRUE);
  if (m_hComputer) {
    Expand(m_hComputer, TVE_EXPAND);
    SelectItem(m_hComputer);
  }
  SHFILEINFOW info = {};
  // The returned handle is the system's shared image list, to which the icon indices from
  // ShellInfo refer; the tree does not own it.
  const auto hSystemList = reinterpret_cast<HIMAGELIST>(::SHGetFileInfoW(
      L"C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  SetImageList(CImageList::FromHandle(hSystemList), TVSIL_NORMAL);
}

// Inserts the subfolders of pFolder below hParent. With bDeeper each new child is filled as well,
// but its children are not, so the recursion ends after one further level. The desktop call thus
// yields children with bFilled 1 and grandchildren with bFilled 0.
void CKwDirTreeCtrl::FillChildren(IShellFolder* pFolder, LPCITEMIDLIST pidlParent, HTREEITEM hParent,
                                  BOOL bDeeper) {
  IEnumIDList* pEnum = nullptr;
  if (pFolder->EnumObjects(m_hWnd, SHCONTF_FOLDERS, &pEnum) != S_OK || !pEnum) return;
  LPITEMIDLIST pidlChild = nullptr;
  while (pEnum->Next(1, &pidlChild, nullptr) == S_OK) {
    IShellFolder* pChild = nullptr;
    const HRESULT hr = pFolder->BindToObject(pidlChild, nullptr, IID_IShellFolder,
                                             reinterpret_cast<void**>(&pChild));
    if (FAILED(hr) || !pChild) {
      m_pMalloc->Free(pidlChild);
      break;
    }
    auto* pRecord = static_cast<FolderItemData*>(m_pMalloc->Alloc(sizeof(FolderItemData)));
    LPITEMIDLIST pidlAbsolute = ConcatPidls(pidlParent, pidlChild);
    if (!pRecord || !pidlAbsolute) {
      // Either pointer may be null here; the shell allocator's Free ignores null.
      m_pMalloc->Free(pRecord);
      m_pMalloc->Free(pidlAbsolute);
      m_pMalloc->Free(pidlChild);
      pChild->Release();
      break;
    }
    *pRecord = {pChild, pidlAbsolute, bDeeper};
    // From here on the record, with the reference in pChild and pidlAbsolute, belongs to the item;
    // pidlChild remains this loop's to free.
    const HTREEITEM hItem = InsertFolder(L"", pidlAbsolute, hParent, pRecord);
    if (hParent == m_hRoot && m_pidlComputer &&
        m_pDesktop->CompareIDs(0, pidlAbsolute, m_pidlComputer) == 0)
      m_hComputer = hItem;
    // m_hComputer is set just above, before this call, so that the sort test below already
    // recognises the computer folder when its drives are inserted.
    if (bDeeper) FillChildren(pChild, pidlAbsolute, hItem, FALSE);
    m_pMalloc->Free(pidlChild);
  }
  pEnum->Release();
  // The desktop's and the computer's children keep the shell's own order; other levels are sorted
  // by name.
  if (hParent != m_hRoot && hParent != m_hComputer) SortChildren(hParent);
  if (bDeeper) Expand(hParent, TVE_EXPAND);
}

void CKwDirTreeCtrl::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* pView = reinterpret_cast<NMTREEVIEWW*>(pNMHDR);
  // The opening item's children are already there. Their own children are inserted now, so that
  // the newly visible folders can show expand buttons; collapsing needs no work.
  if (pView->action & TVE_EXPAND) {
    for (HTREEITEM hChild = GetChildItem(pView->itemNew.hItem); hChild;
         hChild = GetNextSiblingItem(hChild)) {
      FolderItemData* pRecord = ItemRecord(hChild);
      // Without this test, opening a folder again would insert its grandchildren a second time.
      if (!pRecord || pRecord->bFilled) continue;
      FillChildren(pRecord->pFolder, pRecord->pidl, hChild, FALSE);
      pRecord->bFilled = 1;
    }
  }
  *pResult = 0;
}

void CKwDirTreeCtrl::OnItemExpanded(NMHDR*, LRESULT* pResult) { *pResult = 0; }

void CKwDirTreeCtrl::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  m_hSelected = reinterpret_cast<NMTREEVIEWW*>(pNMHDR)->itemNew.hItem;
  const FolderItemData* pRecord = ItemRecord(m_hSelected);
  if (pList && pRecord) pList->ShowFolder(pRecord->pFolder, pRecord->pidl);
  *pResult = 0;
}

void CKwDirTreeCtrl::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult) {
  // A deletion notice describes the item in itemOld, and its lParam is the record set in
  // InsertFolder.
  auto* pRecord = reinterpret_cast<FolderItemData*>(reinterpret_cast<NMTREEVIEWW*>(pNMHDR)->itemOld.lParam);
  if (pRecord && m_pMalloc) {
    // The folder and the identifier list are released first, as the record holding their pointers
    // is freed last.
    pRecord->pFolder->Release();
    m_pMalloc->Free(pRecord->pidl);
    m_pMalloc->Free(pRecord);
  }
  *pResult = 0;
}

BOOL CKwDirTreeCtrl::IsComputerFolder(LPCITEMIDLIST pidl) const {
  return m_pDesktop && m_pidlComputer && pidl && m_pDesktop->CompareIDs(0, pidl, m_pidlComputer) == 0;
}

CString CKwDirTreeCtrl::ItemPath(HTREEITEM hItem) const {
  const FolderItemData* pRecord = ItemRecord(hItem);
  wchar_t szPath[MAX_PATH] = {};
  if (!pRecord || !::SHGetPathFromIDListW(pRecord->pidl, szPath)) return CString();
  return szPath;
}

void CKwDirTreeCtrl::SelectPath(HTREEITEM hStart, const CString& strPath) {
  if (strPath.IsEmpty()) return;
  CStringArray pieces;
  SplitString(L"\\", strPath, pieces);
  HTREEITEM hCurrent = hStart;
  HTREEITEM hFound = nullptr;
  CString strCumulative;
  for (int i = 0; i < pieces.GetSize(); ++i) {
    // For "C:\Pics\Old" the compared paths are "C:\", "C:\Pics" and "C:\Pics\Old". A drive's root
    // path ends in a backslash, so the second piece is added without another one.
    if (i == 0) strCumulative = pieces[0] + L"\\";
    else if (i == 1) strCumulative += pieces[1];
    else strCumulative += L"\\" + pieces[i];
    for (HTREEITEM hChild = GetChildItem(hCurrent); hChild; hChild = GetNextSiblingItem(hChild)) {
      if (ItemPath(hChild).CompareNoCase(strCumulative) != 0) continue;
      // The first expansion runs OnItemExpanding, which keeps the inserted folders one level ahead
      // of this walk.
      Expand(hChild, TVE_EXPAND);
      hCurrent = hFound = hChild;
      break;
    }
  }
  // When a piece has no matching folder, hFound still names the deepest folder reached.
  SelectItem(hFound ? hFound : hStart);
}
