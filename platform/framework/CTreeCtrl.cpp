/*
 * Holds the tree operations that need a structure prepared. The item accessors zero a TVITEMW,
 * name the wanted fields in its mask and pass it to GetItem or SetItem, which send it to the
 * control. Fields outside the mask are neither read nor changed, so each accessor leaves the
 * item's other attributes alone.
 */
#include "platform/framework/CTreeCtrl.h"

#include "platform/framework/CEdit.h"

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCWSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  TVINSERTSTRUCTW insert = {};
  insert.hParent = hParent;
  insert.hInsertAfter = hInsertAfter;
  // The mask decides which of the following arguments count; an image or lParam passed without its
  // TVIF_ bit is ignored.
  insert.item.mask = nMask;
  insert.item.pszText = const_cast<LPWSTR>(lpszItem);
  insert.item.iImage = nImage;
  insert.item.iSelectedImage = nSelectedImage;
  insert.item.state = nState;
  insert.item.stateMask = nStateMask;
  insert.item.lParam = lParam;
  return InsertItem(&insert);
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
  CString text;
  for (int size = 256;; size *= 2) {
    TVITEMW item = {};
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    item.pszText = text.GetBuffer(size);
    item.cchTextMax = size;
    BOOL ok = GetItem(&item);
    text.ReleaseBuffer();
    // A text filling the buffer may have been cut, so it is read again at twice the size. With 300
    // characters, the first round yields 255, which is not below 255; the second yields 300, below
    // 511, and ends the loop.
    if (!ok || text.GetLength() < size - 1) return ok ? text : CString();
  }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCWSTR lpszItem) {
  TVITEMW item = {};
  item.mask = TVIF_TEXT;
  item.hItem = hItem;
  item.pszText = const_cast<LPWSTR>(lpszItem);
  return SetItem(&item);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
  TVITEMW item = {};
  item.mask = TVIF_PARAM;
  item.hItem = hItem;
  // A result of 0 can mean a failed lookup or a stored 0.
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
  TVITEMW item = {};
  item.mask = TVIF_PARAM;
  item.hItem = hItem;
  item.lParam = static_cast<LPARAM>(dwData);
  return SetItem(&item);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
  TVITEMW item = {};
  item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  item.hItem = hItem;
  BOOL ok = GetItem(&item);
  // Both outputs are assigned even after a failure; use them just when the result is TRUE.
  nImage = item.iImage;
  nSelectedImage = item.iSelectedImage;
  return ok;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
  TVITEMW item = {};
  item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  item.hItem = hItem;
  item.iImage = nImage;
  item.iSelectedImage = nSelectedImage;
  return SetItem(&item);
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
  TVITEMW item = {};
  item.mask = TVIF_STATE;
  item.hItem = hItem;
  item.state = nState;
  // Bits outside the mask keep their value: nState 0 with mask TVIS_BOLD removes bold and nothing
  // else.
  item.stateMask = nStateMask;
  return SetItem(&item);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
  TVITEMW item = {};
  item.mask = TVIF_CHILDREN;
  item.hItem = hItem;
  // Reads the item's own flag, which a program may set before it inserts children, so TRUE does
  // not promise that GetChildItem finds one.
  return GetItem(&item) && item.cChildren != 0;
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  TVHITTESTINFO info = {};
  info.pt = pt;
  HTREEITEM hit = HitTest(&info);
  // Written for a miss too, where the flags tell on which side of the items the point lies.
  if (pFlags) *pFlags = info.flags;
  return hit;
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem) {
  // The edit window belongs to the tree and goes when editing ends, so don't keep the pointer.
  return reinterpret_cast<CEdit*>(
      FromHandle(reinterpret_cast<HWND>(Send(TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(hItem)))));
}

CEdit* CTreeCtrl::GetEditControl() const {
  return reinterpret_cast<CEdit*>(FromHandle(reinterpret_cast<HWND>(Send(TVM_GETEDITCONTROL))));
}
