/*
 * Builds the item and column structures that list-view messages expect, so callers can pass plain
 * arguments. The structures start zeroed and the mask names the fields that count, except for the
 * text and state messages, which ignore the mask. The finished structure goes to the matching
 * overload in the class or straight to Send.
 */
#include "platform/framework/CListCtrl.h"

#include "platform/framework/CEdit.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

int CListCtrl::InsertItem(int nItem, LPCWSTR lpszItem) {
  LVITEMW item = {};
  item.mask = LVIF_TEXT;
  item.iItem = nItem;
  item.pszText = const_cast<LPWSTR>(lpszItem);
  return InsertItem(&item);
}

int CListCtrl::InsertItem(int nItem, LPCWSTR lpszItem, int nImage) {
  LVITEMW item = {};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = nItem;
  item.pszText = const_cast<LPWSTR>(lpszItem);
  item.iImage = nImage;
  return InsertItem(&item);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCWSTR lpszText) {
  LVITEMW item = {};
  // The row travels in wParam and the column in iSubItem, so neither iItem nor the mask is set;
  // column 0 is the item's own label.
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPWSTR>(lpszText);
  return static_cast<BOOL>(Send(LVM_SETITEMTEXTW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

// nLen counts the terminating null, so at most nLen - 1 characters arrive; the result is the
// number copied, without the null.
int CListCtrl::GetItemText(int nItem, int nSubItem, LPWSTR lpszText, int nLen) const {
  LVITEMW item = {};
  item.iSubItem = nSubItem;
  item.pszText = lpszText;
  item.cchTextMax = nLen;
  return static_cast<int>(Send(LVM_GETITEMTEXTW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  // The control does not tell the text's length: grow the buffer until the text fits.
  CString text;
  for (int size = 256;; size *= 2) {
    int length = GetItemText(nItem, nSubItem, text.GetBuffer(size), size);
    text.ReleaseBuffer(length);
    // A completely filled buffer may mean cut text, so it is read again. With 300 characters the
    // first pass yields 255, which is not below 255; the second, with size 512, yields 300 and
    // returns.
    if (length < size - 1) return text;
  }
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  LVITEMW item = {};
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  GetItem(&item);
  // If GetItem fails, lParam keeps its zero, so the result cannot be told from an item whose data
  // is 0.
  return static_cast<DWORD_PTR>(item.lParam);
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  LVITEMW item = {};
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  item.lParam = static_cast<LPARAM>(dwData);
  return SetItem(&item);
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  LVITEMW item = {};
  // Only the state bits named in nMask change. An nItem of -1 applies the change to all items.
  item.stateMask = nMask;
  item.state = nState;
  return static_cast<BOOL>(Send(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  LVHITTESTINFO info = {};
  info.pt = pt;
  int item = HitTest(&info);
  if (pFlags) *pFlags = info.flags;
  return item;
}

CEdit* CListCtrl::EditLabel(int nItem) {
  return reinterpret_cast<CEdit*>(
      FromHandle(reinterpret_cast<HWND>(Send(LVM_EDITLABELW, static_cast<WPARAM>(nItem)))));
}

CEdit* CListCtrl::GetEditControl() const {
  return reinterpret_cast<CEdit*>(FromHandle(reinterpret_cast<HWND>(Send(LVM_GETEDITCONTROL))));
}

int CListCtrl::InsertColumn(int nCol, LPCWSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMNW column = {};
  column.mask = LVCF_TEXT | LVCF_FMT;
  column.pszText = const_cast<LPWSTR>(lpszColumnHeading);
  column.fmt = nFormat;
  // With -1 the mask bit stays off, so the control uses its own default instead of reading a width
  // of -1.
  if (nWidth != -1) {
    column.mask |= LVCF_WIDTH;
    column.cx = nWidth;
  }
  if (nSubItem != -1) {
    column.mask |= LVCF_SUBITEM;
    column.iSubItem = nSubItem;
  }
  return InsertColumn(nCol, &column);
}
