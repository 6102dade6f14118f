// List-view controls (WC_LISTVIEW windows).
#pragma once
#include "platform/framework/CImageList.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/Position.h"

class CEdit;

// Methods wrap LVM_ messages and keep no state of their own; the control holds the items, columns
// and selection.
class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)

 public:
  // Goes through the full, virtual Create, so a derived control's own Create takes part.
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The cast reaches the longer Create of CWnd, which this four-parameter one hides.
    return static_cast<CWnd*>(this)->Create(WC_LISTVIEWW, nullptr, dwStyle, rect, pParentWnd, nID);
  }

  int GetItemCount() const { return static_cast<int>(Send(LVM_GETITEMCOUNT)); }
  // In an ordinary list this only reserves memory ahead of many insertions; with LVS_OWNERDATA it
  // sets the number of items shown.
  BOOL SetItemCount(int nItems) { return static_cast<BOOL>(Send(LVM_SETITEMCOUNT, static_cast<WPARAM>(nItems))); }
  int GetSelectedCount() const { return static_cast<int>(Send(LVM_GETSELECTEDCOUNT)); }
  int GetSelectionMark() const { return static_cast<int>(Send(LVM_GETSELECTIONMARK)); }
  int GetTopIndex() const { return static_cast<int>(Send(LVM_GETTOPINDEX)); }
  int GetCountPerPage() const { return static_cast<int>(Send(LVM_GETCOUNTPERPAGE)); }
  // The search starts after nItem and leaves it out, so -1 begins at the first item. The result is
  // -1 when nothing matches.
  int GetNextItem(int nItem, int nFlags) const {
    return static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0)));
  }
  // Selected items in list order: a position (index + 1, 0 at the end) and the item at it.
  POSITION GetFirstSelectedItemPosition() const {
    // The added 1 lets item 0 have a position that is not null, while "not found" (-1) becomes
    // null.
    return reinterpret_cast<POSITION>(static_cast<INT_PTR>(GetNextItem(-1, LVNI_SELECTED) + 1));
  }
  int GetNextSelectedItem(POSITION& pos) const {
    int item = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
    // The next position is found before the current item is returned. With items 2 and 5 selected,
    // pos goes 3, 6, null while the calls return 2, then 5. Positions are plain indexes, so
    // deleting the returned item shifts the later ones and pos no longer fits.
    pos = reinterpret_cast<POSITION>(static_cast<INT_PTR>(GetNextItem(item, LVNI_SELECTED) + 1));
    return item;
  }

  int InsertItem(const LVITEMW* pItem) {
    // Returns the index the item really got, which can differ from iItem in a sorted list; use the
    // result for later calls on the item. It is -1 on failure.
    return static_cast<int>(Send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
  }
  int InsertItem(int nItem, LPCWSTR lpszItem);
  int InsertItem(int nItem, LPCWSTR lpszItem, int nImage);
  BOOL DeleteItem(int nItem) { return static_cast<BOOL>(Send(LVM_DELETEITEM, static_cast<WPARAM>(nItem))); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(Send(LVM_DELETEALLITEMS)); }
  BOOL GetItem(LVITEMW* pItem) const { return static_cast<BOOL>(Send(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(pItem))); }
  BOOL SetItem(const LVITEMW* pItem) { return static_cast<BOOL>(Send(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(pItem))); }
  BOOL SetItemText(int nItem, int nSubItem, LPCWSTR lpszText);
  CString GetItemText(int nItem, int nSubItem) const;
  int GetItemText(int nItem, int nSubItem, LPWSTR lpszText, int nLen) const;
  DWORD_PTR GetItemData(int nItem) const;
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  UINT GetItemState(int nItem, UINT nMask) const {
    return static_cast<UINT>(Send(LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), nMask));
  }
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    // The message reads the wanted part of the item (an LVIR_ code) from the left field and then
    // overwrites the rectangle with the answer, so this must be set before sending.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(Send(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
  }
  BOOL SetItemPosition(int nItem, POINT pt) {
    // This message takes a pointer to a POINT with full 32-bit coordinates; LVM_SETITEMPOSITION
    // would pack them into 16 bits each.
    return static_cast<BOOL>(Send(LVM_SETITEMPOSITION32, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&pt)));
  }
  BOOL EnsureVisible(int nItem, BOOL bPartialOK) {
    return static_cast<BOOL>(Send(LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK));
  }
  BOOL RedrawItems(int nFirst, int nLast) {
    // Only marks the items, both ends included, for repainting; they are drawn at the next
    // WM_PAINT.
    return static_cast<BOOL>(Send(LVM_REDRAWITEMS, static_cast<WPARAM>(nFirst), nLast));
  }
  BOOL Update(int nItem) { return static_cast<BOOL>(Send(LVM_UPDATE, static_cast<WPARAM>(nItem))); }
  BOOL Arrange(UINT nCode) { return static_cast<BOOL>(Send(LVM_ARRANGE, nCode)); }
  int HitTest(LVHITTESTINFO* pHitTestInfo) const {
    return static_cast<int>(Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
  }
  int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  // pfnCompare receives the lParam values of two items, not their indexes, then dwData. Give items
  // distinct data with SetItemData before sorting, or the callback cannot tell them apart.
  BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
    return static_cast<BOOL>(Send(LVM_SORTITEMS, dwData, reinterpret_cast<LPARAM>(pfnCompare)));
  }
  CEdit* EditLabel(int nItem);
  CEdit* GetEditControl() const;

  int InsertColumn(int nCol, const LVCOLUMNW* pColumn) {
    return static_cast<int>(Send(LVM_INSERTCOLUMNW, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
  }
  int InsertColumn(int nCol, LPCWSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                   int nSubItem = -1);
  BOOL DeleteColumn(int nCol) { return static_cast<BOOL>(Send(LVM_DELETECOLUMN, static_cast<WPARAM>(nCol))); }
  int GetColumnWidth(int nCol) const { return static_cast<int>(Send(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol))); }
  BOOL SetColumnWidth(int nCol, int cx) {
    // Only the low 16 bits of cx are sent; LVSCW_AUTOSIZE (-1) and LVSCW_AUTOSIZE_USEHEADER (-2)
    // may be passed in place of a width.
    return static_cast<BOOL>(Send(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0)));
  }

  CImageList* GetImageList(int nImageList) const {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(Send(LVM_GETIMAGELIST, static_cast<WPARAM>(nImageList))));
  }
  // Returns the list used before, or null if there was none. Unless the control has
  // LVS_SHAREIMAGELISTS, it destroys its image lists together with itself, so an object that still
  // owns the list would destroy it a second time.
  CImageList* SetImageList(CImageList* pImageList, int nImageListType) {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        Send(LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
             reinterpret_cast<LPARAM>(pImageList->GetSafeHandle()))));
  }
  DWORD GetExtendedStyle() const { return static_cast<DWORD>(Send(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
  DWORD SetExtendedStyle(DWORD dwNewStyle) {
    // A mask of 0 in wParam means that the whole extended style is replaced. To add a style,
    // combine it with GetExtendedStyle() first, or the others are switched off.
    return static_cast<DWORD>(Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
  }
  COLORREF GetBkColor() const { return static_cast<COLORREF>(Send(LVM_GETBKCOLOR)); }
  BOOL SetBkColor(COLORREF cr) { return static_cast<BOOL>(Send(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(cr))); }
  COLORREF GetTextColor() const { return static_cast<COLORREF>(Send(LVM_GETTEXTCOLOR)); }
  BOOL SetTextColor(COLORREF cr) { return static_cast<BOOL>(Send(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(cr))); }
  COLORREF GetTextBkColor() const { return static_cast<COLORREF>(Send(LVM_GETTEXTBKCOLOR)); }
  BOOL SetTextBkColor(COLORREF cr) { return static_cast<BOOL>(Send(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(cr))); }
  CSize SetIconSpacing(int cx, int cy) {
    // The old spacing comes back packed as the new one is sent: cx in the low word, cy in the high
    // word.
    DWORD old = static_cast<DWORD>(Send(LVM_SETICONSPACING, 0, MAKELPARAM(cx, cy)));
    return CSize(LOWORD(old), HIWORD(old));
  }
  // Measures the text alone; a column needs some extra width for padding, or the text is cut
  // short.
  int GetStringWidth(LPCWSTR lpsz) const {
    return static_cast<int>(Send(LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(lpsz)));
  }

 private:
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    // Returns the full LRESULT because some answers are window or image list handles; callers
    // narrow it to the type they need.
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
  }
};
