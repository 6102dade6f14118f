// The library's self-drawn list and grid control: one model of columns, rows and cells shown as a
// report, icons, tiles, thumbnails or a list, with its own skinned scroll bars, in-place editors
// and row drag and drop. It tells its owner what the user does with WM_LOGLIST_* messages.
#pragma once
#include <vector>

#include "controls/CKwSysCtrlFace.h"
#include "controls/LogListRecords.h"
#include "controls/LogListRules.h"
#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl {

#ifndef PAGORA_READER_BUILD
class CKwComboBox;
#endif
class CKwEdit;
class CKwScrollBar;
class CLogListCtrl;

// Called with every row just before the control frees it.
using KwListDeleteProc = void(CALLBACK*)(_tagKwListCtrlItem* row);
// Supplies a row's thumbnail pixels (32-bit top-down BGRA, allocated with new[]) and sets its
// thumbnail size; FALSE when there is none.
using KwListThumbnailProc = BOOL(CALLBACK*)(_tagKwListCtrlItem* row, CLogListCtrl* control);

// Ids of the control's scroll bars and of its edit editor.
constexpr UINT KW_LIST_VSCROLL_ID = 12;
constexpr UINT KW_LIST_HSCROLL_ID = 13;
constexpr UINT KW_LIST_EDIT_ID = 1;
// The program's cursor resource loaded with the shared cursors (the same image in both programs).
#ifdef PAGORA_READER_BUILD
constexpr UINT KW_LIST_CURSOR_ID = 135;
#else
constexpr UINT KW_LIST_CURSOR_ID = 579;
#endif

// Columns, rows and cells are matched by array position, so code that moves a column must move the
// cells of each row too. Layout rectangles are in content coordinates: client position plus
// m_nHPos or m_nVPos. The control owns its rows, columns, bars, editors and font; the window it
// reports to is not its own.
class CLogListCtrl : public CWnd {
 public:
  CLogListCtrl();
  ~CLogListCtrl() override;

  // Called once on a constructed control; pParent also becomes the receiver of the control's
  // notices.
  BOOL Create(CWnd* pParent, UINT nID, const RECT& rect);
  BOOL DestroyWindow() override { return CWnd::DestroyWindow(); }
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Overridable operations.
  virtual BOOL EditItem(int row, int column);
  virtual void SortItems(int column, BOOL bAscending);
  // Nonzero means row i belongs after row j in ascending order; SortItems uses this when the
  // column has no compare function of its own.
  virtual BOOL CompareItems(int column, int i, int j);
  virtual void DrawOwnerCell(CDC* pDC, _tagKwListCtrlItem* row, _tagKwListCtrlItemData* cell);
  // FALSE stops the control's own handling of the press or release.
  virtual BOOL OnCellClick(UINT message, _tagKwListCtrlItemData* cell, UINT nFlags, int x, int y);
  virtual BOOL OnReserved(WPARAM, LPARAM) { return TRUE; }
  // Override to place the editor elsewhere; the result is in client coordinates.
  virtual RECT GetCellEditRect(_tagKwListCtrlItemData* cell);

  // Model
  void RecalcLayout();
  int InsertColumn(int index, const CString& heading, int width, int format);
  int InsertItem(int index, const CString& text, int alignment, BOOL bRedraw);
  BOOL DeleteItem(int index);
  // Runs the delete callback for each row, which the destructor does not.
  BOOL DeleteAllItems();
  CString GetItemText(int row, int column) const;
  BOOL SetItemText(int row, int column, const CString& text, int alignment);
  CString GetColumnText(int column) const;
  void SetColumnWidth(int column, int width);
  int GetItemCount() const { return static_cast<int>(m_arrItems.GetSize()); }
  int GetColumnCount() const { return static_cast<int>(m_arrColumns.GetSize()); }
  // Null for an index out of range, including -1, which GetColumnText and SetColumnWidth accept as
  // the row header.
  _tagKwListCtrlColumn* GetColumn(int column) const;
  _tagKwListCtrlItem* GetItem(int row) const;
  _tagKwListCtrlItemData* GetCell(int row, int column) const;

  // Selection
  int GetFirstSelectedItem() const;
  void SelectItem(int index);
  void ClearSelection();
  void SelectRange(int a, int b);
  // Replaces the contents of out and returns the count. With bByTime the rows come in the order of
  // their selection stamps, otherwise in row order.
  int GetSelectedItems(CArray<int, int>& out, BOOL bByTime) const;
  void EnsureVisible(int row);
  void ScrollToItem(int index);
  int GetCheck(int row, int column, int& checked) const;
  void SetCheck(int row, int column, BOOL bChecked);

  // Editing
  void EndGridEdit(BOOL bCommit);
  void EndReportEdit(BOOL bCommit);
  void EndEdit(BOOL bCommit);
  RECT CalcEditRect(const CString& text, const RECT& in);
  // The reference is to live state and changes as edits open and close.
  const _tagLogListEditInfo& GetEditInfo() const { return m_editInfo; }
  CKwEdit* GetEditEditor() const { return m_pEdit; }
#ifndef PAGORA_READER_BUILD
  // The reader's library carries no combo box: there a combo column opens no editor.
  CKwComboBox* GetComboEditor() const { return m_pCombo; }
#endif

  // Drag and drop
  void MoveSelectedItems(int target);

  // Takes client coordinates. The drag code relies on nArea being 0 over the rows and 1 over the
  // header, where nRow holds a column index instead of a row.
  BOOL HitTest(_tagLogListHitInfo* out, int x, int y);
  // Returns the face in use before the call.
  CKwSysCtrlFace* SetFace(CKwSysCtrlFace* face, BOOL bRedraw);

  // Public settings; after changing a size or flag the owner calls RecalcLayout and repaints.
  int m_nHScrollHeight;
  int m_nVScrollWidth;
  int m_nHeaderHeight = 19;
  int m_nRowHeaderWidth = 100;
  int m_nRowHeight = 20;
  // Columns up to and including this one refuse a dragged column released over them; -1 freezes
  // none.
  int m_nLastFrozenColumn = -1;
  int m_nViewMode = kViewReport;
  BOOL m_bGridLines = TRUE;
  BOOL m_b3dFrames = TRUE;
  BOOL m_bMultiSelect = TRUE;
  BOOL m_bHeaderSort = TRUE;
  BOOL m_bClickToEdit = TRUE;
  BOOL m_bRowNumbers = TRUE;
  BOOL m_bColumnDrag = TRUE;
  BOOL m_bResizing = TRUE;
  // Governs the look alone: with FALSE rows are still selected and reported, but IsHighlighted
  // answers no.
  BOOL m_bHighlightSel = TRUE;
  BOOL m_bItemDrag = TRUE;
  // With TRUE, dragging rows out of the client area sends WM_LOGLIST_DRAGOUTSIDE, and releasing
  // them there leaves the list's order alone.
  BOOL m_bDragOutsideNotify = FALSE;
  BOOL m_bShowHeader = TRUE;
  SIZE m_szThumb = {75, 60};
  SIZE m_szIcon = {70, 50};
  SIZE m_szTile = {50, 50};
  int m_nSpacingX = 5;
  int m_nSpacingY = 5;
  BOOL m_bShowLabels = TRUE;
  int m_nLabelColumn = 0;
  CImageList m_imlSmall;
  CImageList m_imlLarge;
  HIMAGELIST m_hSmallOverride = nullptr;
  HIMAGELIST m_hLargeOverride = nullptr;
  CImageList m_imlHeader;
  CString m_strRowHeaderHeading;
  // Deleted by the destructor, so it must come from new.
  CFont* m_pFont = nullptr;
  // Supplied by the owner but deleted by the control's destructor, so it must be a heap object the
  // owner does not delete.
  CWnd* m_pOwnerEditor = nullptr;
  BOOL m_bDragCursor = FALSE;
  KwListDeleteProc m_pfnDeleteItem = nullptr;
  KwListThumbnailProc m_pfnThumbnail = nullptr;
  // Check-box cells a click does not toggle: parallel row and column lists.
  CArray<int, int> m_arrLockedRows;
  // Entry i here belongs with entry i of the row list, so both grow and shrink together.
  CArray<int, int> m_arrLockedColumns;

  // Read-only state for owners and tests.
  BOOL IsVerticalBarShown() const { return m_bVertShown; }
  BOOL IsHorizontalBarShown() const { return m_bHorzShown; }
  CKwScrollBar* GetVerticalBar() const { return m_pVBar; }
  CKwScrollBar* GetHorizontalBar() const { return m_pHBar; }
  int GetMouseState() const { return m_nMouseState; }
  // A row index or the row count during a drag, -1 for no target, -2 while the pointer is outside
  // and m_bDragOutsideNotify is set.
  int GetDropIndex() const { return m_nDropIndex; }
  CRect GetItemArea() const { return m_rcItemArea; }
  int GetVerticalPos() const { return m_nVPos; }
  int GetHorizontalPos() const { return m_nHPos; }
  int GetCaret() const { return m_nCaret; }
  // The handle stays the control's: the next cursor build or the destructor destroys it, so
  // callers must not store it.
  HCURSOR GetDragCursor() const { return m_hDragCursor; }
  static int GetInstanceCount() { return s_nInstances; }
  // No range check: which must be 0 to 3. The slots are filled while at least one control exists.
  static HCURSOR SharedCursor(int which) { return s_hCursors[which]; }

 protected:
  // These values index s_hCursors, whose size has to grow with them.
  enum SharedCursors { kArrow = 0, kListCursor = 1, kSizeWE = 2, kHand = 3 };

  // Layout (views), painting and hit tests: CLogListCtrlPaint.cpp.
  void LayoutReportView();
  void LayoutGridView();
  SKwListMetrics Metrics() const;
  SIZE GridCell() const;
  void PlaceBar(CKwScrollBar* bar, BOOL bShown, int x, int y, int w, int h);
  void SetBarRange(CKwScrollBar* bar, int maximum, int page);
  void SetBarPos(CKwScrollBar* bar, int pos, BOOL bRedraw);
  int BarMaximum(CKwScrollBar* bar) const;
  int BarPage(CKwScrollBar* bar) const;

  // Painting
  HFONT ControlFont() const;
  HIMAGELIST SmallList() const;
  HIMAGELIST LargeList() const;
  COLORREF FaceOr(int slot, COLORREF copy) const;
  void DrawContent(CDC* pDC);
  void DrawReportView(CDC* pDC, CRect rect);
  void DrawHeader(CDC* pDC, const CRect& rect);
  void DrawHeaderCell(CDC* pDC, _tagKwListCtrlColumn* column, CRect rect);
  void DrawReportRows(CDC* pDC, const CRect& rect);
  void DrawReportRow(CDC* pDC, _tagKwListCtrlItem* row, int y, const CRect& rect);
  void PaintCell(CDC* pDC, _tagKwListCtrlItem* row, int column, const CRect& rect);
  void DrawSubItem(CDC* pDC, _tagKwListCtrlItem* row, int column, CRect rect);
  void DrawImageAndText(CDC* pDC, CRect rect, int alignment, HIMAGELIST list, int image,
                        const CString& text, BOOL bCentreMinimum);
  void DrawIconView(CDC* pDC, CRect rect);
  void DrawThumbnailView(CDC* pDC, CRect rect);
  void DrawTileView(CDC* pDC, CRect rect);
  void DrawListView(CDC* pDC, CRect rect);
  void DrawIconImage(CDC* pDC, _tagKwListCtrlItem* row, int x, int y);
  BOOL EnsureThumbnail(_tagKwListCtrlItem* row);
  void DrawThumbnailPixels(CDC* pDC, _tagKwListCtrlItem* row, const RECT& rect);
  void DrawDropMarker(CDC* pDC, _tagKwListCtrlItem* row);
  CString LabelText(_tagKwListCtrlItem* row) const;
  // Selection and its display are separate: a selected row is drawn as such just when
  // m_bHighlightSel is also set.
  BOOL IsHighlighted(_tagKwListCtrlItem* row) const { return row->bSelected && m_bHighlightSel; }
  static void ExcludeChildWindowsFromRegion(CWnd* window, CRgn* region);

  // Hit tests
  void PaintPendingRows();
  BOOL HitTestReport(_tagLogListHitInfo* out, int x, int y);
  BOOL HitTestGrid(_tagLogListHitInfo* out, int x, int y);

  // Mouse, scrolling and keys: CLogListCtrlInput.cpp.
  BOOL KeyDown(int vk) const { return ::GetKeyState(vk) < 0; }
  void PressSelect(int row);
  BOOL ReleaseSelect(int row, int column);
  void OnLButtonDownGrid(UINT nFlags, CPoint point);
  void OnLButtonDownReport(UINT nFlags, CPoint point);
  void OnLButtonUpGrid(UINT nFlags, CPoint point);
  void OnLButtonUpReport(UINT nFlags, CPoint point);
  void ReleaseHeaderPress(CPoint point);
  void ReleaseOnRow(UINT nFlags, CPoint point);
  void EndTracking(int cursor);
  void TrackMouseReport(UINT nFlags, int x, int y);
  void TrackMouseGrid(UINT nFlags, int x, int y);
  void MoveTrackingLine(int x);
  void TrackRubberBand(UINT nFlags, CPoint point);
  void SelectItemsInRect(const CRect& rect);
  void ReportDoubleClick(int x, int y);
  void OnRButtonDownReport(UINT nFlags, CPoint point);
  void OnRButtonDownGrid(UINT nFlags, CPoint point);
  int SelectOnlyIfUnselected(int row, BOOL bStamp);
  void EnsureRowVisible(int row);
  BOOL TabToNextControl();

  // Keyboard
  BOOL OnListKeyDown(UINT vk);
  BOOL OnKeyDownReport(UINT vk);
  BOOL OnKeyDownIconGrid(UINT vk, BOOL bArrowsBothWays);
  BOOL NavigateKey(UINT vk, int page, BOOL bArrowsBothWays);
  void SingleTail();
  void RangeTail();
  void ScrollCaretIntoView(int row);

  // Editing: CLogListCtrlEdit.cpp.
  BOOL EditReportCell(int column, int row);
  BOOL EditGridLabel(int row);
  BOOL AskToEdit();
  void EnsureEditEditor(DWORD style);
  void OpenEdit(const RECT& rect, const CString& text);
  BOOL OpenOwnerEditor(const RECT& rect);
#ifndef PAGORA_READER_BUILD
  BOOL OpenCombo(_tagKwListCtrlColumn* column, const RECT& rect, const CString& text);
#endif
  void CloseEditor(CWnd* editor, BOOL bCommit, CString* target);

  // Column and row drag and drop, and the drag cursor: CLogListCtrlDrag.cpp.
  void ReleaseColumnDrag(CPoint point);
  void CaptureColumnImage();
  void TrackColumnDrag(int x);
  int ColumnDropIndex(int x) const;
  // The second argument is a gap between columns, from 0 to the column count, not the final index
  // of the column.
  void MoveColumn(int from, int to);
  // Serves both the report and the other views; bReport chooses the rules where they differ.
  void TrackDrag(UINT nFlags, int x, int y, BOOL bReport);
  void Drop(CPoint point);
  void AutoScrollVertical(int y, BOOL bRecalc);

  // Drag cursor
  void BuildDragCursor(int x, int y);
  // Reads m_rcDrag and fills m_dragPixels, so BuildDragCursor must set the former first and use
  // the latter before it frees them.
  BOOL BuildDragImage(CBitmap* bitmap, CDC* pDC, BITMAPINFO* info, int px, int py);
  // Besides measuring, this may narrow the rows' label rectangles to their text, and DrawDragItem
  // then draws into those.
  CRect DragItemBounds(CDC* pDC, const CArray<int, int>& rows);
  void DrawDragItem(CDC* pDC, _tagKwListCtrlItem* row);

  // Selection notices, row removal and the owner's notices: CLogListCtrl.cpp.
  BOOL SameSelection(const CArray<int, int>& before) const;
  // Needs a list of selected rows taken before the change, in row order.
  void NotifySelectionChange(const CArray<int, int>& before);
  void EndEditBeforeRemoving(int row);
  LRESULT Notify(UINT message, WPARAM wParam, LPARAM lParam);
  // The owner gets the hit record in wParam and the control in lParam. The record belongs to the
  // caller, so the owner should copy what it wants to keep.
  LRESULT NotifyHit(UINT message, _tagLogListHitInfo* hit) {
    return Notify(message, reinterpret_cast<WPARAM>(hit), reinterpret_cast<LPARAM>(this));
  }
  // Does not take the row out of m_arrItems; the caller does that.
  void FreeRow(_tagKwListCtrlItem* row, BOOL bCallDelete);

  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  // Claims the background as erased, which avoids flicker but means that painting has to cover the
  // whole client area itself.
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnDestroy();
  afx_msg void OnKillFocus(CWnd* pNewWnd) { CWnd::OnKillFocus(pNewWnd); }
  afx_msg LRESULT OnEditEnded(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetFace(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetValue(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetValue(WPARAM wParam, LPARAM lParam);

  // Set by Create and not owned. While it is null, Notify sends nothing and answers 0.
  CWnd* m_pOwner = nullptr;
  // Colour copies from the current face at construction.
  COLORREF m_crHeader;
  COLORREF m_crBack;
  COLORREF m_crBackDisabled;
  COLORREF m_crSelectFill;
  COLORREF m_crFrameBottomRight;
  COLORREF m_crFrameTopLeft;
  COLORREF m_crText;
  COLORREF m_crTextSelected;
  COLORREF m_crGridLine;
  COLORREF m_crMarker;
  HCURSOR m_hDragCursor = nullptr;
  // The first holds the dragged rows and becomes the cursor image, the second the hand. Both have
  // the size of the enlarged image and are emptied after the build.
  std::vector<DWORD> m_dragPixels[2];   // one cursor build's pixels, bottom-up
  // Bounds of the dragged rows in content coordinates.
  CRect m_rcDrag;
  BOOL m_bRubberBand = FALSE;
  CPoint m_ptRubber;
  // Null until a face is set.
  CKwSysCtrlFace* m_pFace = nullptr;
  CKwScrollBar* m_pVBar = nullptr;
  CKwScrollBar* m_pHBar = nullptr;
  // Gates scrolling by the bar: EnsureVisible moves the bar's thumb just when this is set.
  BOOL m_bVertShown = FALSE;
  BOOL m_bHorzShown = FALSE;
  int m_nContentHeight = 0;
  int m_nContentWidth = 0;
  int m_nHPos = 0;
  // Add this to a client y to get a content y; AutoScrollVertical keeps it between 0 and the bar's
  // maximum while it scrolls.
  int m_nVPos = 0;
  SIZE m_szText = {20, 20};
  // In a row drag, 21 means pressed but not yet moved and 22 means dragging with the mouse
  // captured; 0 is the state after a drop.
  int m_nMouseState = 0;
  int m_nDropIndex = -1;
  // Where the dragged header is shown, in content coordinates.
  CRect m_rcColumnDrag;
  CBitmap m_bmColumnDrag;
  // Index of the column whose header is held. TrackColumnDrag uses it unchecked, so it must be
  // valid while a column drag runs.
  int m_nPressedColumn = -1;
  // In content coordinates; a row drag that hits nothing at or below this line targets the end of
  // the list.
  int m_nItemsBottom = 20;
  CRect m_rcTrackLine;
  // During a row drag this moves along with the pointer, so it then holds the last point handled
  // over a row, not where the button went down.
  CPoint m_ptPress;
  CPoint m_ptMove;
  BOOL m_bClickedSelected = FALSE;
  CArray<_tagKwListCtrlColumn*, _tagKwListCtrlColumn*> m_arrColumns;
  // Holds owning pointers: taking one out without FreeRow leaks the row, unless it is put back
  // elsewhere.
  CArray<_tagKwListCtrlItem*, _tagKwListCtrlItem*> m_arrItems;
  // Overwritten by the hit tests of a row drag; code that must not disturb it uses a local record,
  // as ReleaseColumnDrag does.
  _tagLogListHitInfo m_hit;
  // In client coordinates; leaving it during a drag starts automatic scrolling.
  CRect m_rcItemArea;
  CKwEdit* m_pEdit = nullptr;
#ifndef PAGORA_READER_BUILD
  CKwComboBox* m_pCombo = nullptr;
#endif
  _tagLogListEditInfo m_editInfo;
  BOOL m_bButtonDown = FALSE;
  // Fetched from the owner in Create and replaced by OnSetValue.
  int m_nDialogValue = 0;
  int m_nAnchor = -1;
  int m_nRangeEnd = -1;
  int m_nCaret = -1;
  int m_nGridCellHeight = 16;

  static int s_nInstances;
  static HCURSOR s_hCursors[4];

  DECLARE_MESSAGE_MAP()
};

}  // namespace NS_KwWinCtrl
