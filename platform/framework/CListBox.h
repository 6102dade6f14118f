// List boxes ("LISTBOX" windows).
#pragma once
#include "platform/framework/CWnd.h"

// Methods are thin wrappers over LB_ messages, so failures come back as the control reports them,
// usually LB_ERR (-1).
class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)

 public:
  // Goes through the full, virtual Create, so a derived control's own Create takes part.
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The cast is needed because this four-parameter Create hides the longer one inherited from
    // CWnd.
    return static_cast<CWnd*>(this)->Create(L"LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
  }

  int GetCount() const { return Send(LB_GETCOUNT); }
  int GetCurSel() const { return Send(LB_GETCURSEL); }
  // Passing -1 clears the selection, and the control then returns LB_ERR although nothing failed.
  // For single-selection list boxes only; multiple-selection ones use SetSel.
  int SetCurSel(int nSelect) { return Send(LB_SETCURSEL, static_cast<WPARAM>(nSelect)); }
  int GetSel(int nIndex) const { return Send(LB_GETSEL, static_cast<WPARAM>(nIndex)); }
  // This message takes the flag in wParam and the index in lParam, the reverse of most index
  // messages here. Index -1 applies the flag to all items.
  int SetSel(int nIndex, BOOL bSelect = TRUE) { return Send(LB_SETSEL, bSelect, nIndex); }
  int GetSelCount() const { return Send(LB_GETSELCOUNT); }
  // rgIndex must have room for nMaxItems integers. The result is the number of indexes written, or
  // LB_ERR for a single-selection list box.
  int GetSelItems(int nMaxItems, LPINT rgIndex) const {
    return Send(LB_GETSELITEMS, static_cast<WPARAM>(nMaxItems), reinterpret_cast<LPARAM>(rgIndex));
  }
  int GetTopIndex() const { return Send(LB_GETTOPINDEX); }
  int SetTopIndex(int nIndex) { return Send(LB_SETTOPINDEX, static_cast<WPARAM>(nIndex)); }
  int GetCaretIndex() const { return Send(LB_GETCARETINDEX); }
  int SetCaretIndex(int nIndex, BOOL bScroll = TRUE) { return Send(LB_SETCARETINDEX, static_cast<WPARAM>(nIndex), bScroll); }
  DWORD_PTR GetItemData(int nIndex) const {
    // Bypasses Send, whose cast to int would cut off the upper half of a 64-bit value;
    // GetItemDataPtr depends on getting the whole pointer back.
    return static_cast<DWORD_PTR>(::SendMessageW(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
  }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return Send(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData));
  }
  void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
  int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
  int GetItemRect(int nIndex, LPRECT lpRect) const {
    return Send(LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
  }
  int GetItemHeight(int nIndex) const { return Send(LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)); }
  int SetItemHeight(int nIndex, UINT cyItemHeight) {
    // The height travels in the low word, so only 16 bits of cyItemHeight arrive. The index
    // matters only with LBS_OWNERDRAWVARIABLE; otherwise it must be 0 and the height applies to
    // all items.
    return Send(LB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), MAKELONG(cyItemHeight, 0));
  }
  // The control is not told the buffer's size: it must hold GetTextLen(nIndex) + 1 characters. The
  // CString overload takes care of that.
  int GetText(int nIndex, LPWSTR lpszBuffer) const {
    return Send(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer));
  }
  void GetText(int nIndex, CString& rString) const;
  int GetTextLen(int nIndex) const { return Send(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex)); }
  void SetHorizontalExtent(int cxExtent) { Send(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(cxExtent)); }
  int GetHorizontalExtent() const { return Send(LB_GETHORIZONTALEXTENT); }
  UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const {
    // The low word is the index of the nearest item and the high word tells whether the point lies
    // outside the client area: 0x00010005 gives item 5 with bOutside TRUE.
    DWORD result = static_cast<DWORD>(::SendMessageW(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
    bOutside = HIWORD(result) != 0;
    return LOWORD(result);
  }
  int AddString(LPCWSTR lpszItem) { return Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)); }
  int DeleteString(UINT nIndex) { return Send(LB_DELETESTRING, nIndex); }
  int InsertString(int nIndex, LPCWSTR lpszItem) {
    // Index -1 appends. Unlike AddString, this does not sort the item into place, even in a list
    // box with LBS_SORT.
    return Send(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszItem));
  }
  void ResetContent() { Send(LB_RESETCONTENT); }
  int FindString(int nStartAfter, LPCWSTR lpszItem) const {
    // The search begins after nStartAfter and wraps round to the top; -1 searches from the first
    // item. It matches prefixes, while FindStringExact needs the whole string.
    return Send(LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem));
  }
  int FindStringExact(int nIndexStart, LPCWSTR lpszFind) const {
    return Send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind));
  }
  int SelectString(int nStartAfter, LPCWSTR lpszItem) {
    return Send(LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem));
  }

  // Owner-drawn list boxes: the parent reflects these to the list box.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  // Returns a negative value, 0 or a positive value as the first item sorts before, with or after
  // the second. The default 0 makes all items equal.
  virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
  virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  int Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    // The narrowing suits counts, indexes and LB_ERR; a message that returns pointer-sized data
    // must not go through here.
    return static_cast<int>(::SendMessageW(m_hWnd, message, wParam, lParam));
  }
};
