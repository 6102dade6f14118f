// The popup list of the skinned combo box: it owns the combo's items, draws them in rows with a
// highlighted row, scrolls with its own skinned bar, follows the pointer while it holds the
// capture, shows a cut-off row in the combo's tip window, keeps its items sorted when asked, and
// tells its combo the outcome with WM_KWCOMBO_SELENDOK or WM_KWCOMBO_SELENDCANCEL.
#pragma once
#include <windows.h>

#include "controls/CKwScrollBar.h"
#include "controls/CKwTipWnd.h"
#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

// Where a text goes in items kept sorted: before the first item that is not smaller, both compared
// upper-cased as unsigned bytes of the ANSI code page (for Chinese text on a GB system: by code).
int SortedInsertIndex(const CStringArray& items, const CString& text);

// The top row after a scroll code of the list's bar, for count items, top row top, visible rows
// and the bar's track position.
int DropDownScrollTop(UINT code, int count, int top, int visible, int trackPos);

// The top row that centres the highlighted row when it is out of view (top unchanged when all
// items fit or the row is visible).
int CenteredTopRow(int highlighted, int count, int top, int visible);

// The top row after scrolling index into view by the least amount: index itself when it lies
// above top, the row that puts index last when it lies at or below top + visible.
int TopRowShowing(int index, int top, int visible);

// A mouse message at a client point of `from`, sent on to `to` with the point in its client
// coordinates (a list hands the presses on its scroll-bar strip to its bar).
void PassMouseMessage(CWnd* from, CWnd* to, UINT message, UINT flags, CPoint point);

class CKwDropDownWnd : public CWnd {
 public:
  // The list's scroll bar's control id.
  static constexpr UINT kScrollBarId = 11238;
  // The window class of the lists.
  static constexpr const wchar_t* kClassName = L"DropDownWindow";

  // Registers the list class when this is the first list object.
  CKwDropDownWnd();
  // Unregisters the list class when this was the last list object.
  ~CKwDropDownWnd() override;

  // Returns the new item count; a sorted list inserts the text in order.
  int AddString(const CString& text);
  int InsertSorted(const CString& text);
  // -1 for an index outside the items; otherwise the index.
  int DeleteString(int index);
  void ResetContent();
  // The first item from start (-1: from 0) equal to the text, case-sensitive; -1 when none.
  virtual int FindStringExact(int start, LPCTSTR text);
  // Highlights the row and repaints the old and the new one; returns the index.
  int SetSel(int index);
  void EnsureVisible();
  void ScrollIntoView(int index);
  // The list keeps a copy of the font; returns it.
  CFont* SetFont(HFONT font);
  void RecalcVisibleRows();
  void UpdateScrollBar();
  void PositionScrollBar();
  void InvalidateRow(int index);
  // -1 outside the client; 1 on a row with an item (index set); 2 on the scroll-bar strip; 0
  // elsewhere in the client.
  int HitTest(int x, int y, int& index);
  // Shows a row whose text is wider than the list in the tip window at the row's corner.
  void ShowItemTip(int index);
  // The rectangle of an item's row in client coordinates.
  CRect RowRect(int index) const;

  virtual void DrawItem(CDC* dc, int index);
  virtual void DrawBorder(CDC* dc);

  // The class "DropDownWindow": the system "Static" class's attributes with the arrow cursor.
  static void RegisterDropDownClass();
  static LRESULT CALLBACK DropDownWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

  CKwScrollBar* m_pScrollBar;
  CWnd* m_pOwnerCombo = nullptr;
  CStringArray m_arrItems;
  int m_nSel = -1;
  int m_nTopRow = 0;
  int m_nVisibleRows = 0;
  int m_nRowHeight = 18;
  BOOL m_bScrollBarShown = FALSE;
  COLORREF m_crBack;
  COLORREF m_crSelect;
  COLORREF m_crText;
  COLORREF m_crSelectText;
  COLORREF m_crBorderBottomRight;
  COLORREF m_crBorderTopLeft;
  CFont* m_pFont = nullptr;
  int m_nDialogValue = 0;
  BOOL m_bSort = FALSE;
  CKwTipWnd* m_pTipWnd = nullptr;
  POINT m_ptLastMouse = {0, 0};
  int m_nLastTipRow = -1;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg void OnNcPaint();
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);

 private:
  HFONT TextFont() const;
  void HideTip();
  // Releases the capture and hides the list, handing the capture to the combo.
  void CloseToCombo();
  void SetBarPos(BOOL bRedraw);

  DECLARE_MESSAGE_MAP()
};

}  // namespace NS_KwWinCtrl
