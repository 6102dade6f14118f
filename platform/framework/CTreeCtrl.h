// Tree-view controls (WC_TREEVIEW windows).
#pragma once
#include "platform/framework/CImageList.h"
#include "platform/framework/CWnd.h"

class CEdit;

// Apart from Create, each operation ends in a message through the private Send. The items, their
// texts and the selection live in the control, and this class adds no fields. An HTREEITEM is the
// control's own handle and is dead once its item is deleted, so copies kept elsewhere must be
// dropped then.
class CTreeCtrl : public CWnd {
  DECLARE_DYNAMIC(CTreeCtrl)

 public:
  // Goes through the full, virtual Create, so a derived control's own Create takes part.
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The cast is needed because this Create hides the base class's overloads of the same name.
    return static_cast<CWnd*>(this)->Create(WC_TREEVIEWW, nullptr, dwStyle, rect, pParentWnd, nID);
  }

  HTREEITEM InsertItem(LPTVINSERTSTRUCTW lpInsertStruct) {
    return reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(lpInsertStruct)));
  }
  HTREEITEM InsertItem(UINT nMask, LPCWSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                       UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
  HTREEITEM InsertItem(LPCWSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST) {
    // With TVIF_TEXT alone, the zeros for image, state and lParam are placeholders the control
    // doesn't read.
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
  }
  HTREEITEM InsertItem(LPCWSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                       HTREEITEM hInsertAfter = TVI_LAST) {
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0,
                      0, hParent, hInsertAfter);
  }
  // The item's whole subtree goes with it, and so do the handles of those items.
  BOOL DeleteItem(HTREEITEM hItem) { return static_cast<BOOL>(Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hItem))); }
  // TVI_ROOT stands for the invisible root, so deleting it empties the tree.
  BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
  BOOL Expand(HTREEITEM hItem, UINT nCode) {
    return static_cast<BOOL>(Send(TVM_EXPAND, nCode, reinterpret_cast<LPARAM>(hItem)));
  }
  // Returns NULL when there is no such item, which ends a walk: take GetChildItem of the parent,
  // then GetNextSiblingItem until NULL.
  HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const {
    return reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
  }
  HTREEITEM GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
  HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
  HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
  HTREEITEM GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
  // This relation is a property of the whole tree, so no starting item is passed.
  HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
  // hItem must itself be visible for the answer to mean anything.
  HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }
  HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
  HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
  // The first top-level item; the others are its following siblings.
  HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
  // nCode chooses what hItem becomes: the selection, the drop highlight or the top line. A null
  // hItem with TVGN_CARET clears the selection, and with TVGN_DROPHILITE the highlight.
  BOOL Select(HTREEITEM hItem, UINT nCode) {
    return static_cast<BOOL>(Send(TVM_SELECTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
  }
  BOOL SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
  BOOL SelectDropTarget(HTREEITEM hItem) { return Select(hItem, TVGN_DROPHILITE); }
  BOOL SelectSetFirstVisible(HTREEITEM hItem) { return Select(hItem, TVGN_FIRSTVISIBLE); }
  // The caller sets hItem and mask beforehand; for TVIF_TEXT also pszText and cchTextMax, since
  // the text is copied into the caller's buffer.
  BOOL GetItem(TVITEMW* pItem) const { return static_cast<BOOL>(Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(pItem))); }
  BOOL SetItem(TVITEMW* pItem) { return static_cast<BOOL>(Send(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(pItem))); }
  CString GetItemText(HTREEITEM hItem) const;
  BOOL SetItemText(HTREEITEM hItem, LPCWSTR lpszItem);
  DWORD_PTR GetItemData(HTREEITEM hItem) const;
  BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
  BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
  BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
  // This message takes the item in wParam and the mask in lParam, unlike the neighbouring ones
  // with the item in lParam.
  UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const {
    return static_cast<UINT>(Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem), nStateMask));
  }
  BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
  BOOL ItemHasChildren(HTREEITEM hItem) const;
  // lpRect works both ways: the control reads the item handle from its first bytes, then
  // overwrites it with the rectangle. After FALSE, as for an item under a collapsed parent, it
  // holds no usable rectangle. bTextOnly narrows the result from the whole line to the text.
  BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
    *reinterpret_cast<HTREEITEM*>(lpRect) = hItem;
    return static_cast<BOOL>(Send(TVM_GETITEMRECT, bTextOnly, reinterpret_cast<LPARAM>(lpRect)));
  }
  UINT GetCount() const { return static_cast<UINT>(Send(TVM_GETCOUNT)); }
  // The number of items that fit in the window's height, not how many are showing: a tall window
  // with two items can return 20.
  UINT GetVisibleCount() const { return static_cast<UINT>(Send(TVM_GETVISIBLECOUNT)); }
  UINT GetIndent() const { return static_cast<UINT>(Send(TVM_GETINDENT)); }
  void SetIndent(UINT nIndent) { Send(TVM_SETINDENT, nIndent); }
  BOOL EnsureVisible(HTREEITEM hItem) { return static_cast<BOOL>(Send(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hItem))); }
  // Sorts the direct children by text; deeper levels keep their order.
  BOOL SortChildren(HTREEITEM hItem) { return static_cast<BOOL>(Send(TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(hItem))); }
  // The callback is given the lParam values of two items, not their handles, so each child needs
  // its data set before the sort.
  BOOL SortChildrenCB(LPTVSORTCB pSort) {
    return static_cast<BOOL>(Send(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(pSort)));
  }
  // The caller fills in pt, in client coordinates; the control fills in flags and hItem.
  HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const {
    return reinterpret_cast<HTREEITEM>(Send(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
  }
  HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  CImageList* GetImageList(UINT nImageList) const {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(Send(TVM_GETIMAGELIST, nImageList)));
  }
  // Returns the list that was set before. The tree does not destroy its image lists, so the
  // program must keep the new one alive while the tree uses it and dispose of it afterwards.
  CImageList* SetImageList(CImageList* pImageList, int nImageListType) {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        Send(TVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
             reinterpret_cast<LPARAM>(pImageList->GetSafeHandle()))));
  }
  CEdit* EditLabel(HTREEITEM hItem);
  CEdit* GetEditControl() const;

 private:
  // Const because it leaves this object unchanged, which lets getters and setters share it. The
  // call is synchronous: from another thread it blocks until the window's thread has answered.
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
  }
};
