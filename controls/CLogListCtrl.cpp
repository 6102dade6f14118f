// The list control's model and interface: its life, columns, rows, cells and selection. Layout
// and painting, input, in-place editing and drag and drop live in the CLogListCtrl*.cpp beside it.
#include "controls/CLogListCtrl.h"

#include <algorithm>
#include <vector>

#include "controls/CKwEdit.h"
#include "controls/CKwScrollBar.h"
#include "controls/KwFaceUse.h"
#include "controls/KwMessages.h"
#include "platform/framework/AfxModule.h"
#ifndef PAGORA_READER_BUILD
#include "controls/CKwComboBox.h"
#endif

namespace NS_KwWinCtrl {

namespace {

// The header band's colour; no face slot holds it.
constexpr COLORREF kHeaderColour = RGB(77, 157, 230);

}  // namespace

// Counts the live controls: the constructor that finds zero loads the shared cursors, and the
// destructor that brings it back to zero empties the slots, so a later control loads them afresh.
int CLogListCtrl::s_nInstances = 0;
HCURSOR CLogListCtrl::s_hCursors[4] = {};

BEGIN_MESSAGE_MAP(CLogListCtrl, CWnd)
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEWHEEL()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_WM_KILLFOCUS()
  ON_MESSAGE(WM_KWEDIT_ENDEDIT, &CLogListCtrl::OnEditEnded)
  ON_MESSAGE(WM_KWSKIN_SETFACE, &CLogListCtrl::OnSetFace)
  ON_MESSAGE(WM_KWSKIN_GETVALUE, &CLogListCtrl::OnGetValue)
  ON_MESSAGE(WM_KWSKIN_SETVALUE, &CLogListCtrl::OnSetValue)
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------------------------
// Life cycle

CLogListCtrl::CLogListCtrl() {
  m_nHScrollHeight = ::GetSystemMetrics(SM_CYHSCROLL);
  m_nVScrollWidth = ::GetSystemMetrics(SM_CXVSCROLL);
  // The colours come from the default face because m_pFace is still null here. SetFace does not
  // refresh these copies, so after a face change they keep the values read now.
  const CKwSysCtrlFace* face = GetDefaultFace();
  m_crHeader = kHeaderColour;
  m_crBack = face->crColor[IDS_COLOR_LISTBOX];
  m_crBackDisabled = face->crColor[IDS_COLOR_LISTBOXGRAY];
  m_crSelectFill = face->crColor[IDS_COLOR_LISTBOX_SELECTBACK];
  m_crFrameBottomRight = face->crColor[IDS_COLOR_LISTBOX_BOTTOMRIGHT];
  m_crFrameTopLeft = face->crColor[IDS_COLOR_LISTBOX_TOPLEFT];
  m_crText = face->crColor[IDS_COLOR_LISTBOX_TEXT];
  m_crTextSelected = face->crColor[IDS_COLOR_LISTBOX_TEXTSELECT];
  m_crGridLine = face->crColor[IDS_COLOR_GRIDWND_LINE];
  m_crMarker = face->crColor[IDS_COLOR_LISTBOX_SELECTBACK];
  // The test sees the count before the increment, so just the first live control loads the cursors
  // and the others share the handles.
  if (s_nInstances++ == 0) {
    s_hCursors[kArrow] = ::LoadCursorW(nullptr, IDC_ARROW);
    // This cursor comes from the module's own resources, so the framework's resource handle must
    // be set before the first control is constructed.
    s_hCursors[kListCursor] = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(KW_LIST_CURSOR_ID));
    s_hCursors[kSizeWE] = ::LoadCursorW(nullptr, IDC_SIZEWE);
    s_hCursors[kHand] = ::LoadCursorW(nullptr, IDC_HAND);
  }
}

CLogListCtrl::~CLogListCtrl() {
  if (--s_nInstances == 0) {
    for (HCURSOR& cursor : s_hCursors) {
      if (cursor) ::DestroyCursor(cursor);
      cursor = nullptr;
    }
  }
  if (m_hDragCursor) ::DestroyCursor(m_hDragCursor);
  // The font is deleted with the control, so an owner that sets m_pFont hands over a CFont made
  // with new and must neither delete it nor share it between controls.
  if (m_pFont) {
    m_pFont->DeleteObject();
    delete m_pFont;
  }
  delete m_pVBar;
  delete m_pHBar;
  delete m_pEdit;
#ifndef PAGORA_READER_BUILD
  delete m_pCombo;
#endif
  delete m_pOwnerEditor;
  m_imlLarge.DeleteImageList();
  m_imlHeader.DeleteImageList();
  for (INT_PTR i = 0; i < m_arrColumns.GetSize(); ++i) delete m_arrColumns[i];
  // FALSE keeps m_pfnDeleteItem from running for rows still present at destruction. An owner that
  // releases per-row data in that callback has to call DeleteAllItems while the control still
  // exists.
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) FreeRow(m_arrItems[i], FALSE);
  m_bmColumnDrag.DeleteObject();
  DetachWindowFromFace(m_pFace, this);
}

// Makes the window first, then the two scroll bars as its children with empty rectangles, because
// their place depends on a layout that has not run yet. The result is that of the control's own
// window; the bars do not affect it.
BOOL CLogListCtrl::Create(CWnd* pParent, UINT nID, const RECT& rect) {
  const BOOL bCreated = CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, rect, pParent, nID);
  // Must be set before the Notify call below, which sends to this window.
  m_pOwner = pParent;
  const CRect none(0, 0, 0, 0);
  m_pVBar = new CKwScrollBar;
  m_pVBar->Create(WS_CHILD | WS_VISIBLE | SBS_VERT | SBS_RIGHTALIGN, none, this, KW_LIST_VSCROLL_ID);
  m_pHBar = new CKwScrollBar;
  m_pHBar->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ | SBS_BOTTOMALIGN, none, this, KW_LIST_HSCROLL_ID);
  if (m_pVBar->GetSafeHwnd()) m_pVBar->ShowWindow(SW_SHOW);
  if (m_pHBar->GetSafeHwnd()) m_pHBar->ShowWindow(SW_SHOW);
  // Measures a sample string in the control's font, replacing the 20 by 20 default of m_szText.
  // The old font goes back into the device context before its release.
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ old = ::SelectObject(dc, ControlFont());
  ::GetTextExtentPoint32W(dc, L"WQ", 2, &m_szText);
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  // Asks the owner once for its value and keeps the answer for OnGetValue. Without an owner window
  // Notify gives 0.
  m_nDialogValue = static_cast<int>(Notify(WM_KWSKIN_GETVALUE, 0, 0));
  return bCreated;
}

// Destroys the children's windows but keeps their C++ objects, which the destructor deletes. The
// check for a handle skips children that were never created or are already gone.
void CLogListCtrl::OnDestroy() {
  CWnd::OnDestroy();
  CWnd* children[] = {m_pVBar, m_pHBar, m_pEdit,
#ifndef PAGORA_READER_BUILD
                      m_pCombo,
#endif
  };
  for (CWnd* child : children) {
    if (child && child->GetSafeHwnd()) child->DestroyWindow();
  }
}

// The callback runs before the delete, so it can still read the row and whatever is attached to
// it. DeleteAllItems frees rows one after another with their pointers still in the array, so a
// callback must look at no row but the one it is given.
void CLogListCtrl::FreeRow(_tagKwListCtrlItem* row, BOOL bCallDelete) {
  if (bCallDelete && m_pfnDeleteItem) m_pfnDeleteItem(row);
  delete row;
}

// SendMessage returns after the owner has handled the message, so pointers to locals may be
// passed, and the owner may change the control before the caller goes on. A missing owner window
// yields 0, which MoveSelectedItems reads as consent.
LRESULT CLogListCtrl::Notify(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND owner = m_pOwner ? m_pOwner->GetSafeHwnd() : nullptr;
  return owner ? ::SendMessageW(owner, message, wParam, lParam) : 0;
}

// Switches the control to another face, passes it to the children that exist and returns the
// previous one. The children receive m_pFace, as ChangeWindowFace left it, not the argument.
CKwSysCtrlFace* CLogListCtrl::SetFace(CKwSysCtrlFace* face, BOOL bRedraw) {
  CKwSysCtrlFace* previous = ChangeWindowFace(this, m_pFace, face);
  const UINT redraw = RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE;
  // Both bars are null until Create has run, and a face may be set before that.
  for (CKwScrollBar* bar : {m_pVBar, m_pHBar}) {
    if (bar) bar->SetFace(m_pFace, TRUE);
  }
  if (m_pEdit) {
    m_pEdit->SetFace(m_pFace, FALSE);
    if (m_pEdit->GetSafeHwnd()) m_pEdit->RedrawWindow(nullptr, nullptr, redraw);
    m_pEdit->UpdateFont();
  }
#ifndef PAGORA_READER_BUILD
  if (m_pCombo) {
    m_pCombo->SetFace(m_pFace, FALSE);
    if (m_pCombo->GetSafeHwnd()) {
      m_pCombo->Invalidate();
      m_pCombo->UpdateWindow();
    }
    m_pCombo->OnFaceChanged(TRUE);
  }
#endif
  if (bRedraw && m_hWnd) RedrawWindow(nullptr, nullptr, redraw);
  return previous;
}

// The message carries the redraw flag in wParam and the face pointer in lParam.
LRESULT CLogListCtrl::OnSetFace(WPARAM wParam, LPARAM lParam) {
  SetFace(reinterpret_cast<CKwSysCtrlFace*>(lParam), static_cast<BOOL>(wParam));
  return 1;
}

LRESULT CLogListCtrl::OnGetValue(WPARAM, LPARAM) { return m_nDialogValue; }

LRESULT CLogListCtrl::OnSetValue(WPARAM wParam, LPARAM) {
  m_nDialogValue = static_cast<int>(wParam);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Model

_tagKwListCtrlColumn* CLogListCtrl::GetColumn(int column) const {
  return column >= 0 && column < GetColumnCount() ? m_arrColumns[column] : nullptr;
}

_tagKwListCtrlItem* CLogListCtrl::GetItem(int row) const {
  return row >= 0 && row < GetItemCount() ? m_arrItems[row] : nullptr;
}

// The column is checked against the row's own cell array, not the column count, so a row with
// fewer cells gives null instead of reading past its end.
_tagKwListCtrlItemData* CLogListCtrl::GetCell(int row, int column) const {
  _tagKwListCtrlItem* item = GetItem(row);
  return item && column >= 0 && column < item->arrCells.GetSize() ? item->arrCells[column] : nullptr;
}

// Adds the column and gives each existing row an empty cell at the same place, because columns and
// cells are matched by array position. The position is clamped, while the return value and the
// record keep the index as passed: 99 with three columns is stored at 3 and returns 99.
int CLogListCtrl::InsertColumn(int index, const CString& heading, int width, int format) {
  _tagKwListCtrlColumn* column = new _tagKwListCtrlColumn;
  column->nIndex = column->nOrder = index;
  column->nWidth = width;
  column->nFormat = format;
  column->strHeading = heading;
  const INT_PTR at = std::clamp<INT_PTR>(index, 0, m_arrColumns.GetSize());
  m_arrColumns.InsertAt(at, column);
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto& cells = m_arrItems[i]->arrCells;
    // The second bound serves rows with fewer cells than columns: their new cell goes to the end.
    cells.InsertAt(std::min(at, cells.GetSize()), new _tagKwListCtrlItemData);
  }
  RecalcLayout();
  if (m_hWnd) {
    CRect client;
    GetClientRect(&client);
    InvalidateRect(CRect(client.left, client.top, client.right, client.top + m_nHeaderHeight));
  }
  return index;
}

// Builds a row with one cell per column and puts the text into the first. With bRedraw FALSE
// neither layout nor repaint happens, so a caller can add many rows cheaply and then call
// RecalcLayout and repaint once.
int CLogListCtrl::InsertItem(int index, const CString& text, int alignment, BOOL bRedraw) {
  _tagKwListCtrlItem* row = new _tagKwListCtrlItem;
  for (INT_PTR i = 0; i < m_arrColumns.GetSize(); ++i) row->arrCells.Add(new _tagKwListCtrlItemData);
  row->SetText(0, text, alignment);
  row->nIndex = index;
  // The position is clamped: with five rows, -1 inserts at the front and 99 at 5, the end.
  m_arrItems.InsertAt(std::clamp<INT_PTR>(index, 0, m_arrItems.GetSize()), row);
  if (bRedraw) {
    RecalcLayout();
    if (m_hWnd) {
      Invalidate();
      UpdateWindow();
    }
  }
  return index;
}

// An open edit ends before rows go: committed while the edited row stays (its notice still names
// the row by its index before the removal), cancelled when the edited row itself is removed, so
// the editor never writes into a freed cell.
void CLogListCtrl::EndEditBeforeRemoving(int row) {
  // With row 4 being edited, removing row 2 commits, removing row 4 cancels, and -1, which stands
  // for all rows, cancels.
  if (m_editInfo.bEditing) EndEdit(row >= 0 && m_editInfo.nRow != row);
}

BOOL CLogListCtrl::DeleteItem(int index) {
  _tagKwListCtrlItem* row = GetItem(index);
  if (!row) return FALSE;
  EndEditBeforeRemoving(index);
  // From here until RemoveAt the array still holds the freed pointer, so layout and painting have
  // to wait until after it.
  FreeRow(row, TRUE);
  m_arrItems.RemoveAt(index);
  RecalcLayout();
  if (m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
  return TRUE;
}

BOOL CLogListCtrl::DeleteAllItems() {
  EndEditBeforeRemoving(-1);
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) FreeRow(m_arrItems[i], TRUE);
  m_arrItems.RemoveAll();
#ifndef PAGORA_READER_BUILD
  // The combo box object goes with the rows, so an owner must not keep the pointer from
  // GetComboEditor across this call. The edit editor stays.
  if (m_pCombo) {
    if (m_pCombo->GetSafeHwnd()) m_pCombo->DestroyWindow();
    delete m_pCombo;
    m_pCombo = nullptr;
  }
#endif
  RecalcLayout();
  if (m_hWnd) Invalidate();
  return TRUE;
}

CString CLogListCtrl::GetItemText(int row, int column) const {
  _tagKwListCtrlItem* item = GetItem(row);
  return item ? item->GetText(column) : CString();
}

BOOL CLogListCtrl::SetItemText(int row, int column, const CString& text, int alignment) {
  _tagKwListCtrlItem* item = GetItem(row);
  if (!item) return FALSE;
  // An open edit is cancelled first, whichever cell it is in, and the text typed there is dropped.
  // The view mode decides which of the two closing routines applies.
  if (m_editInfo.bEditing) {
    if (m_nViewMode == kViewReport) {
      EndReportEdit(FALSE);
    } else {
      EndGridEdit(FALSE);
    }
  }
  item->SetText(column, text, alignment);
  if (m_hWnd) Invalidate();
  return TRUE;
}

CString CLogListCtrl::GetColumnText(int column) const {
  if (column < 0) return m_strRowHeaderHeading;
  _tagKwListCtrlColumn* record = GetColumn(column);
  return record ? record->strHeading : CString();
}

void CLogListCtrl::SetColumnWidth(int column, int width) {
  if (column >= GetColumnCount()) return;
  if (column < 0) {
    // A negative column means the row header band, which keeps a width of at least one pixel: a
    // request for 0 gives 1.
    m_nRowHeaderWidth = std::max(width, 1);
    if (m_hWnd) Invalidate();
    return;
  }
  _tagKwListCtrlColumn* record = m_arrColumns[column];
  // The bar's maximum moves by the difference: widening a column from 80 to 120 adds 40. Narrowing
  // the mask to SIF_RANGE leaves the bar's page and position alone.
  const int grown = width - record->nWidth;
  record->nWidth = width;
  if (m_pHBar && m_pHBar->GetSafeHwnd()) {
    SCROLLINFO info = {sizeof(info), SIF_ALL};
    m_pHBar->SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
    info.fMask = SIF_RANGE;
    info.nMax += grown;
    m_pHBar->SendMessage(SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
  }
  RecalcLayout();
  if (m_hWnd) Invalidate();
}

// Exchange sort on the row pointers, so text and selection flags travel with their row while the
// caret stays a plain index. It compares each pair once, about 500,000 comparisons for 1000 rows,
// and leaves layout and repaint to the caller.
void CLogListCtrl::SortItems(int column, BOOL bAscending) {
  BeginWaitCursor();
  _tagKwListCtrlColumn* record = GetColumn(column);
  const int count = GetItemCount();
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      const BOOL after = record && record->pfnCompare
                             ? record->pfnCompare(record, m_arrItems[i], m_arrItems[j])
                             : CompareItems(column, i, j);
      // A compare result of nonzero means the first row belongs after the second in ascending
      // order. For "b", "a" it is TRUE, so ascending swaps them and descending does not; for "a",
      // "b" it is FALSE, so descending swaps.
      if ((after != 0) == (bAscending != 0)) std::swap(m_arrItems[i], m_arrItems[j]);
    }
  }
  EndWaitCursor();
}

// The indexes are positions at the moment of the call. SortItems moves rows between calls, so an
// override must not cache by index.
BOOL CLogListCtrl::CompareItems(int column, int i, int j) {
  return ListTextNotLess(GetItemText(i, column), GetItemText(j, column));
}

void CLogListCtrl::DrawOwnerCell(CDC*, _tagKwListCtrlItem*, _tagKwListCtrlItemData*) {}

BOOL CLogListCtrl::OnCellClick(UINT, _tagKwListCtrlItemData*, UINT, int, int) { return TRUE; }

// Cell rectangles are in content coordinates; taking off the scroll position gives client ones. A
// cell from 300 to 380 with m_nHPos at 120 becomes 180 to 261, the extra pixel covering the far
// edge.
RECT CLogListCtrl::GetCellEditRect(_tagKwListCtrlItemData* cell) {
  CRect rect(cell->rcCell);
  rect.OffsetRect(-m_nHPos, -m_nVPos);
  rect.right += 1;
  rect.bottom += 1;
  return rect;
}

// ---------------------------------------------------------------------------------------------
// Selection

int CLogListCtrl::GetFirstSelectedItem() const {
  for (int i = 0; i < GetItemCount(); ++i) {
    if (m_arrItems[i]->bSelected) return i;
  }
  return -1;
}

// Adds to the selection without clearing other rows; a negative index selects every row. The time
// stamp feeds the by-time order of GetSelectedItems. No notice is sent.
void CLogListCtrl::SelectItem(int index) {
  if (index >= GetItemCount()) return;
  const DWORD now = ::GetTickCount();
  for (int i = 0; i < GetItemCount(); ++i) {
    if (index < 0 || i == index) {
      m_arrItems[i]->bSelected = TRUE;
      m_arrItems[i]->dwSelectTime = now;
    }
  }
  if (m_hWnd) Invalidate();
}

void CLogListCtrl::ClearSelection() {
  for (int i = 0; i < GetItemCount(); ++i) m_arrItems[i]->bSelected = FALSE;
}

void CLogListCtrl::SelectRange(int a, int b) {
  const int last = GetItemCount() - 1;
  // An empty list must leave here, since std::clamp needs a lower bound no greater than the upper.
  if (last < 0) return;
  a = std::clamp(a, 0, last);
  b = std::clamp(b, 0, last);
  // Rows outside the range lose their selection, and the ends may come in either order: with five
  // rows, 7 and 2 select rows 2 to 4. Time stamps are left as they were.
  for (int i = 0; i <= last; ++i) m_arrItems[i]->bSelected = i >= std::min(a, b) && i <= std::max(a, b);
}

int CLogListCtrl::GetSelectedItems(CArray<int, int>& out, BOOL bByTime) const {
  std::vector<int> rows;
  for (int i = 0; i < GetItemCount(); ++i) {
    if (m_arrItems[i]->bSelected) rows.push_back(i);
  }
  if (bByTime) {
    // The sort is stable so that rows stamped with the same tick, as when SelectItem(-1) marks
    // them all, stay in row order.
    std::stable_sort(rows.begin(), rows.end(), [this](int a, int b) {
      return m_arrItems[a]->dwSelectTime < m_arrItems[b]->dwSelectTime;
    });
  }
  out.RemoveAll();
  for (int row : rows) out.Add(row);
  return static_cast<int>(out.GetSize());
}

// Compares position by position, so the earlier list must have been taken in row order, with
// bByTime FALSE.
BOOL CLogListCtrl::SameSelection(const CArray<int, int>& before) const {
  CArray<int, int> now;
  GetSelectedItems(now, FALSE);
  if (now.GetSize() != before.GetSize()) return FALSE;
  for (INT_PTR i = 0; i < now.GetSize(); ++i) {
    if (now[i] != before[i]) return FALSE;
  }
  return TRUE;
}

// The caller takes the list of selected rows before it changes anything and passes it here
// afterwards; an unchanged selection sends nothing.
void CLogListCtrl::NotifySelectionChange(const CArray<int, int>& before) {
  if (!SameSelection(before)) Notify(WM_LOGLIST_SELCHANGED, GetDlgCtrlID(), reinterpret_cast<LPARAM>(this));
}

// Sets the position from the row without testing whether it is already in view. Icon, tile and
// list views return with the position unchanged.
void CLogListCtrl::EnsureVisible(int row) {
  _tagKwListCtrlItem* item = GetItem(row);
  if (!item) return;
  if (m_nViewMode == kViewReport) {
    m_nVPos = (m_bShowHeader ? m_nHeaderHeight : 0) + row * m_nRowHeight;
  } else if (m_nViewMode == kViewThumbnail) {
    m_nVPos = item->rcCell.top;
  } else {
    return;
  }
  if (m_bVertShown) SetBarPos(m_pVBar, m_nVPos, TRUE);
}

// Returns 0 and fills checked for a check-box cell; otherwise returns -1 and leaves checked
// untouched. The state is the cell's text: empty means unchecked, anything else checked.
int CLogListCtrl::GetCheck(int row, int column, int& checked) const {
  _tagKwListCtrlColumn* record = GetColumn(column);
  if (!GetItem(row) || !record || record->nEditor != kEditorCheck) return -1;
  checked = !GetItemText(row, column).IsEmpty();
  return 0;
}

void CLogListCtrl::SetCheck(int row, int column, BOOL bChecked) {
  _tagKwListCtrlColumn* record = GetColumn(column);
  if (GetItem(row) && record && record->nEditor == kEditorCheck) {
    // Goes through SetItemText, so it also cancels an open edit and repaints.
    SetItemText(row, column, bChecked ? L"m" : L"", 0);
  }
}

}  // namespace NS_KwWinCtrl
