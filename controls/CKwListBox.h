// The skinned list box. It keeps its items, item data, selection and scroll state itself and
// answers the LB_* messages from them; the native list box underneath only lends its window, its
// style and its control id. It draws everything itself, scrolls with its own skinned bars, shows
// a cut-off item in its tip, and finds items by typed letters or pinyin initials. The skin pass
// wraps every "ListBox" of a skinned dialog in one (SkinDlgItem).
#pragma once
#include <windows.h>

#include "controls/CKwMatchPronounce.h"
#include "controls/CKwSysCtrlFace.h"
#include "controls/KwListBoxRules.h"
#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

class CKwListBoxTip;
class CKwScrollBar;

// Control ids of a list box's own scroll bars.
constexpr UINT KW_LISTBOX_VSCROLL_ID = 10001;
constexpr UINT KW_LISTBOX_HSCROLL_ID = 10002;

class CKwListBox : public CWnd {
  DECLARE_DYNAMIC(CKwListBox)

 public:
  // Colours from the current face; requires a non-empty face list.
  CKwListBox();
  ~CKwListBox() override;

  // The skin pass's entry: takes the dialog item over with the current face; on success the
  // object deletes itself with the window, the frame becomes a static edge and the tip exists.
  BOOL SkinDlgItem(UINT nID, CWnd* pDialog);
  // Takes the item's client rectangle, style and id and subclasses it. When a CKwListBox already
  // wraps the item, that one is brought up to date instead and 0 returned.
  BOOL SubclassListBox(UINT nID, CWnd* pDialog);
  // Decodes the style's selection mode, sorting, columns, tab stops and bar flags.
  void ApplyStyle(DWORD dwStyle);

  // Returns the previous face; NULL detaches.
  CKwSysCtrlFace* SetFace(CKwSysCtrlFace* face, BOOL bRedraw);
  // The tip and the scroll bars follow the face.
  virtual void OnFaceChanged(BOOL bRedraw);

  BOOL DestroyWindow() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Layout
  void RecalcLayout();
  void UpdateScrollBars();
  CRect GetItemRect(int index) const;
  // -1 outside the client; 2 on the visible vertical bar, 3 on the horizontal one; 1 on an item
  // (index set); 0 elsewhere (index -1).
  int HitTest(CPoint point, int& index) const;

  // Drawing of one item; with no DC given, through the window's own DC.
  void DrawItem(CDC* pDC, int index);
  void DrawSelectedItem(CDC* pDC, int index);
  // The item's text; its length, or -1 (text emptied) for an index without an item.
  int GetItemString(int index, CString& text);
  // Selects the next item whose text the typed prefix matches (letters or pinyin initials).
  void SelectByPrefix(const CString& prefix);

  // State, read by the tests and the skin pass.
  BOOL m_bAutoDelete = FALSE;
  int m_nHorizontalExtent = 0;
  CKwListBoxTip* m_pTip;
  COLORREF m_crSelectBack;
  COLORREF m_crSelectText;
  COLORREF m_crBack;
  COLORREF m_crText;
  COLORREF m_crTopLeft;
  COLORREF m_crBottomRight;
  int m_nTextOffset = 0;
  int m_nCurSel = -1;
  DWORD m_dwStyle = 0;
  UINT m_nID = 0;
  int m_nItemHeight = 14;
  int m_nColumnWidth = 0;
  int m_nRows = 0;
  int m_nColumns = 0;
  int m_nTopIndex = 0;
  CBrush m_brBack;
  CRect m_rcClient;
  CStringArray m_arrTexts;
  CDWordArray m_arrData;
  int m_nCount = 0;
  BOOL m_bHorzBar = FALSE;
  BOOL m_bVertBar = FALSE;
  BOOL m_bMultiColumn = FALSE;
  BOOL m_bSorted = FALSE;
  BOOL m_bMultiSel = FALSE;
  BOOL m_bTabStops = FALSE;
  CString m_strSelFlags;
  int* m_pTabStops = nullptr;
  int m_nTabStops = 0;
  CKwScrollBar* m_pHorzScrollBar = nullptr;
  CKwScrollBar* m_pVertScrollBar = nullptr;
  CKwSysCtrlFace* m_pFace = nullptr;
  DWORD m_dwSkinValue = 0;
  CKwMatchPronounce m_matcher;

 protected:
  void PostNcDestroy() override;

  // LB_* answers
  afx_msg LRESULT OnAddString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnInsertString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDeleteString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSelItemRangeEx(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnResetContent(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetSel(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetCurSel(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetSel(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetCurSel(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetTextLen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetCount(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnAddNothing(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetTopIndex(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFindString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetSelCount(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetSelItems(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetTabStops(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetHorizontalExtent(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetHorizontalExtent(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetColumnWidth(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetTopIndex(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetItemRect(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetItemData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetItemData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetCaretIndex(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetItemHeight(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetItemHeight(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnItemFromPoint(WPARAM wParam, LPARAM lParam);

  // Other messages
  afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetFace(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetValue(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetValue(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
  afx_msg void OnNcPaint();
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);

 private:
  // The frame becomes a static edge and is recomputed; the tip window exists, hidden.
  void FinishTakeOver();
  SKwListBoxGeometry Geometry() const;
  BOOL IsValidIndex(int index) const { return index >= 0 && index < m_nCount; }
  BOOL IsFlagged(int index) const;
  void SetFlag(int index, BOOL selected);
  int FirstFlagged() const;
  void Notify(UINT code);
  // The index that the text went to.
  int InsertItem(int index, LPCWSTR text);
  void RefreshClientRect();
  // Colours of the face, or of the members without one.
  COLORREF FaceColor(int slot, COLORREF member) const;
  HFONT TextFont() const;
  void PaintItem(CDC* pDC, int index, BOOL selected);
  void RedrawItem(int index, BOOL selected);
  BOOL IsVertBarVisible() const;
  BOOL IsHorzBarVisible() const;
  CKwScrollBar* CreateBar(BOOL vertical, const CRect& rect);
  void DeleteBar(CKwScrollBar*& bar);
  void MoveBarPos(CKwScrollBar* bar, int delta);
  void SetVertRange();
  void PlaceBars();
  CRect VisibleArea() const;
  void InvalidateItemColumn(int index);
  void HideTip();
  void SelectAfterDeletion();
  void MoveCurrent(int from, int to);
  void CollapseToCurrent();

  int m_nLastMouseItem = -1;

  DECLARE_MESSAGE_MAP()
};

}  // namespace NS_KwWinCtrl
