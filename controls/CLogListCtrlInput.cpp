// Mouse, scroll bars and keys of the list control (see CLogListCtrl.h).
#include "controls/CLogListCtrl.h"

#include <algorithm>
#include <cwctype>

#include "controls/CKwScrollBar.h"
#include "controls/KwMessages.h"

namespace NS_KwWinCtrl {

// ---------------------------------------------------------------------------------------------
// Selection by the mouse

void CLogListCtrl::PressSelect(int row) {
  CArray<int, int> before;
  const int selected = GetSelectedItems(before, FALSE);
  m_nDropIndex = -1;
  m_bClickedSelected = FALSE;
  const BOOL ctrlOrShift = KeyDown(VK_CONTROL) || KeyDown(VK_SHIFT);
  // With several rows selected, or Ctrl or Shift held over an existing selection, the press leaves
  // the selection as it is and ReleaseSelect decides; otherwise a drag of several rows would lose
  // them at the press. State 21 arms such a drag, here only from a selected row.
  if (selected > 0 && m_bMultiSelect && (selected > 1 || ctrlOrShift)) {
    if (m_arrItems[row]->bSelected && m_bItemDrag) m_nMouseState = 21;
  } else {
    const DWORD now = ::GetTickCount();
    for (int i = 0; i < GetItemCount(); ++i) {
      _tagKwListCtrlItem* item = m_arrItems[i];
      if (i != row) {
        item->bSelected = FALSE;
        continue;
      }
      if (m_bItemDrag) m_nMouseState = 21;
      if (item->bSelected) {
        // Lets ReleaseSelect open the editor, since this press landed on a row that was selected
        // earlier.
        m_bClickedSelected = TRUE;
      } else if (!(ctrlOrShift && selected == 0 && m_bMultiSelect)) {
        // In a multiple-selection list, Ctrl on an empty selection leaves the row unselected here,
        // because ReleaseSelect toggles it: selecting it now would have the release switch it off
        // again.
        item->bSelected = TRUE;
        item->dwSelectTime = now;
      }
    }
    Invalidate();
    NotifySelectionChange(before);
  }
  NotifyHit(WM_LOGLIST_ITEMDOWN, &m_hit);
}

// TRUE when the release opened the editor (the release handling stops there).
BOOL CLogListCtrl::ReleaseSelect(int row, int column) {
  CArray<int, int> before;
  const int selected = GetSelectedItems(before, FALSE);
  const DWORD now = ::GetTickCount();
  if (KeyDown(VK_SHIFT)) {
    // The range runs from the first row in the old selection that is not the clicked one. With
    // only row 2 selected, a release on 5 selects 2 to 5. When there is no such row, the selection
    // stays as it is.
    int other = -1;
    for (int i = 0; i < selected && other < 0; ++i) {
      if (before[i] != row) other = before[i];
    }
    if (other >= 0) {
      for (int i = 0; i < GetItemCount(); ++i) {
        m_arrItems[i]->bSelected = i >= std::min(row, other) && i <= std::max(row, other);
        m_arrItems[i]->dwSelectTime = now;
      }
    }
  } else if (KeyDown(VK_CONTROL)) {
    m_arrItems[row]->bSelected = !m_arrItems[row]->bSelected;
    m_arrItems[row]->dwSelectTime = now;
  } else {
    // Editing starts on a plain click on a row that was already the sole selection before the
    // press; a grid view must also be showing its labels.
    if (selected == 1 && before[0] == row && m_bClickedSelected && m_bClickToEdit &&
        (m_nViewMode == kViewReport || m_bShowLabels)) {
      EditItem(row, column);
      return TRUE;
    }
    for (int i = 0; i < GetItemCount(); ++i) m_arrItems[i]->bSelected = i == row;
    m_arrItems[row]->dwSelectTime = now;
  }
  Invalidate();
  NotifySelectionChange(before);
  return FALSE;
}

// Makes the row the only selected one when it is not selected; returns the row.
int CLogListCtrl::SelectOnlyIfUnselected(int row, BOOL bStamp) {
  if (m_arrItems[row]->bSelected) return row;
  for (int i = 0; i < GetItemCount(); ++i) m_arrItems[i]->bSelected = i == row;
  if (bStamp) m_arrItems[row]->dwSelectTime = ::GetTickCount();
  return row;
}

// ---------------------------------------------------------------------------------------------
// Left button

void CLogListCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  CWnd::OnLButtonDown(nFlags, point);
  if (m_editInfo.bEditing) EndEdit(TRUE);
  if (GetFocus() != this) SetFocus();
  if (m_nViewMode == kViewReport) {
    OnLButtonDownReport(nFlags, point);
  } else {
    OnLButtonDownGrid(nFlags, point);
  }
  m_ptPress = point;
  // OnMouseMove clears this at the first move, so the drag cursor is built at most once for a
  // press.
  m_bButtonDown = TRUE;
}

void CLogListCtrl::OnLButtonDownGrid(UINT, CPoint point) {
  if (HitTest(&m_hit, point.x, point.y)) {
    m_nAnchor = m_nRangeEnd = m_nCaret = m_hit.nRow;
    PressSelect(m_hit.nRow);
  }
  Invalidate();
}

void CLogListCtrl::OnLButtonDownReport(UINT nFlags, CPoint point) {
  const BOOL hit = HitTest(&m_hit, point.x, point.y);
  if (hit) m_nAnchor = m_nRangeEnd = m_nCaret = m_hit.nRow;
  // The last pixels of the row header start a resize, whatever the hit test found. With a width of
  // 40 that is x from 31 to 39. State 13 is a press there, and 14 follows once the mouse moves.
  if (m_nRowHeaderWidth - 10 < point.x && point.x < m_nRowHeaderWidth && m_bResizing) {
    m_nMouseState = 13;
    SetCapture();
    m_ptPress = m_ptMove = point;
    ::SetCursor(s_hCursors[kSizeWE]);
    return;
  }
  if (!hit) {
    Invalidate();
    if (GetFirstSelectedItem() >= 0) Notify(WM_LOGLIST_SELCHANGED, GetDlgCtrlID(), reinterpret_cast<LPARAM>(this));
    return;
  }
  if (m_hit.nArea == 0) {
    const int row = m_hit.nRow;
    const int column = m_hit.nColumn;
    int checked = 0;
    if (GetColumn(column) && m_arrColumns[column]->nEditor == kEditorCheck && GetCheck(row, column, checked) == 0) {
      BOOL locked = FALSE;
      // The two arrays are read as pairs: a row and a column at the same index name one locked
      // cell. A locked cell keeps its check, but the click still goes on to OnCellClick and the
      // selection.
      for (INT_PTR i = 0; i < m_arrLockedRows.GetSize() && i < m_arrLockedColumns.GetSize(); ++i) {
        locked = locked || (m_arrLockedRows[i] == row && m_arrLockedColumns[i] == column);
      }
      if (!locked) SetCheck(row, column, !checked);
    }
    auto* cell = static_cast<_tagKwListCtrlItemData*>(m_hit.pObject);
    // FALSE from OnCellClick ends the press: PressSelect is skipped, and with it the selection
    // change and WM_LOGLIST_ITEMDOWN.
    if (cell && !OnCellClick(WM_LBUTTONDOWN, cell, nFlags, point.x, point.y)) return;
    PressSelect(row);
    return;
  }
  m_rcTrackLine.SetRectEmpty();
  auto* column = static_cast<_tagKwListCtrlColumn*>(m_hit.pObject);
  // For a header hit nRow holds the index of the column, and pObject its record.
  m_nPressedColumn = m_hit.nRow;
  // Edge 0 is the body of the header, 1 its left edge and anything else its right edge; they lead
  // to states 9, 5 and 7. The body takes state 9 only when columns may be dragged.
  if (m_hit.nEdge == 0) {
    InvalidateRect(CRect(0, 0, m_rcItemArea.right, m_nHeaderHeight));
    if (m_bColumnDrag) {
      m_nMouseState = 9;
      m_ptPress = point;
      m_ptMove.x = point.x + m_nHPos - column->rcHeader.left;
    }
  } else if (m_hit.nEdge == 1) {
    m_nMouseState = 5;
    SetCapture();
    m_ptPress = m_ptMove = point;
  } else {
    m_nMouseState = 7;
    SetCapture();
    m_ptPress = point;
    ::SetCursor(s_hCursors[kSizeWE]);
  }
  if (m_hit.nRow >= 0) NotifyHit(WM_LOGLIST_HEADERDOWN, &m_hit);
}

void CLogListCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  m_bButtonDown = FALSE;
  CWnd::OnLButtonUp(nFlags, point);
  // A rubber band has made its selection during the moves; the normal release would replace it
  // with the row under the mouse.
  if (!m_bRubberBand) {
    if (m_nViewMode == kViewReport) {
      OnLButtonUpReport(nFlags, point);
    } else {
      OnLButtonUpGrid(nFlags, point);
    }
  }
  _tagLogListHitInfo local;
  if (!HitTest(&local, point.x, point.y)) ClearSelection();
  m_bRubberBand = FALSE;
  ::ReleaseCapture();
  Invalidate();
}

void CLogListCtrl::OnLButtonUpGrid(UINT, CPoint point) {
  if (m_nMouseState == 22) {
    Drop(point);
  } else if (m_nPressedColumn >= 0) {
    m_nPressedColumn = -1;
    InvalidateRect(CRect(0, 0, m_rcItemArea.right, m_nHeaderHeight));
  } else if (HitTest(&m_hit, point.x, point.y) && ReleaseSelect(m_hit.nRow, m_hit.nColumn)) {
    return;
  }
  m_rcTrackLine.SetRectEmpty();
  m_nMouseState = 0;
}

void CLogListCtrl::EndTracking(int cursor) {
  ::ReleaseCapture();
  m_nPressedColumn = -1;
  Invalidate();
  ::SetCursor(s_hCursors[cursor]);
}

void CLogListCtrl::OnLButtonUpReport(UINT nFlags, CPoint point) {
  const int xx = point.x + m_nHPos;
  _tagKwListCtrlColumn* pressed = GetColumn(m_nPressedColumn);
  switch (m_nMouseState) {
    case 6:
      // Dragging a left edge resizes what lies before it: the row header for the first visible
      // column, else the preceding column. With that column starting at 100, a release at content
      // x 180 makes it 80 wide.
      if (pressed) {
        int first = 0;
        while (first < GetColumnCount() && !m_arrColumns[first]->bVisible) ++first;
        if (m_nPressedColumn == first) {
          m_nRowHeaderWidth = m_bShowHeader ? std::max<int>(1, m_nRowHeaderWidth + xx - m_ptMove.x) : 1;
        } else if (_tagKwListCtrlColumn* previous = GetColumn(m_nPressedColumn - 1)) {
          previous->nWidth = std::max<int>(0, xx - previous->rcHeader.left);
        }
        RecalcLayout();
        Invalidate();
      }
      EndTracking(kArrow);
      break;
    case 8:
      // A release left of the column's own start would give a negative width, so it changes
      // nothing.
      if (pressed && xx >= pressed->rcHeader.left) {
        pressed->nWidth = xx - pressed->rcHeader.left;
        RecalcLayout();
        Invalidate();
      }
      EndTracking(kArrow);
      break;
    case 14:
      m_nRowHeaderWidth = m_bShowHeader ? std::max<int>(1, m_nRowHeaderWidth + m_nHPos - m_ptMove.x + point.x) : 1;
      EndTracking(kArrow);
      break;
    case 5:
    case 7:
    case 13:
      EndTracking(kArrow);
      break;
    case 10:
      // The column is moved first, because ReleaseHeaderPress resets m_nPressedColumn and
      // m_rcColumnDrag.
      ReleaseColumnDrag(point);
      ReleaseHeaderPress(point);
      break;
    case 9:
      ReleaseHeaderPress(point);
      break;
    case 22:
      Drop(point);
      break;
    default:
      // A press in state 21 that never became a drag (22) ends up here too and is treated as a
      // plain click.
      if (m_nPressedColumn >= 0) {
        m_nPressedColumn = -1;
        InvalidateRect(CRect(0, 0, m_rcItemArea.right, m_nHeaderHeight));
      } else if (HitTest(&m_hit, point.x, point.y) && m_hit.nArea == 0) {
        auto* cell = static_cast<_tagKwListCtrlItemData*>(m_hit.pObject);
        if (cell && !OnCellClick(WM_LBUTTONUP, cell, nFlags, point.x, point.y)) return;
        if (ReleaseSelect(m_hit.nRow, m_hit.nColumn)) return;
      }
      break;
  }
  m_rcTrackLine.SetRectEmpty();
  m_nMouseState = 0;
}

void CLogListCtrl::ReleaseHeaderPress(CPoint point) {
  _tagLogListHitInfo local;
  // Tests at y 5 rather than at the release point, so a release that slipped below the header
  // still counts for the column at that x.
  HitTest(&local, point.x, 5);
  if (local.nArea == 0) {
    NotifyHit(WM_LOGLIST_ITEMDBLCLK, &local);
  } else if (m_bHeaderSort && local.nRow < GetColumnCount()) {
    // The hit names the column record; after a column move its place is looked up again.
    auto* column = static_cast<_tagKwListCtrlColumn*>(local.pObject);
    if (column && column->bSortable) {
      int index = 0;
      while (m_arrColumns[index] != column) ++index;
      // Flipped before sorting, so a column whose flag is FALSE is sorted ascending by the next
      // click.
      column->bSortAscending = !column->bSortAscending;
      SortItems(index, column->bSortAscending);
      for (INT_PTR i = 0; i < m_arrColumns.GetSize(); ++i) m_arrColumns[i]->bSortMark = FALSE;
      column->bSortMark = TRUE;
      Invalidate();
      UpdateWindow();
    }
    NotifyHit(WM_LOGLIST_HEADERCLICK, &local);
  }
  Invalidate();
  m_rcColumnDrag.SetRectEmpty();
  m_nPressedColumn = -1;
  m_nDropIndex = -1;
  ::SetCursor(s_hCursors[kArrow]);
}

// ---------------------------------------------------------------------------------------------
// Mouse moves

void CLogListCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  CWnd::OnMouseMove(nFlags, point);
  if (m_nViewMode == kViewReport) {
    TrackMouseReport(nFlags, point.x, point.y);
  } else {
    TrackMouseGrid(nFlags, point.x, point.y);
  }
  if (m_bDragCursor && m_bButtonDown) BuildDragCursor(m_ptPress.x, m_ptPress.y);
  m_bButtonDown = FALSE;
}

void CLogListCtrl::MoveTrackingLine(int x) {
  CClientDC dc(this);
  // Inverting the same pixels twice restores them, so the old line is wiped by drawing it again.
  // m_rcTrackLine must therefore hold the line now on screen, and be empty when there is none; the
  // release code empties it.
  if (!m_rcTrackLine.IsRectEmpty()) dc.InvertRect(m_rcTrackLine);
  int bottom = m_nItemsBottom - m_nVPos;
  if (m_bHorzShown && m_rcItemArea.bottom < bottom) {
    bottom -= m_nHScrollHeight + 5;
  } else if (!m_bHorzShown && m_nHeaderHeight >= bottom) {
    bottom = m_nHeaderHeight - 2;
  }
  m_rcTrackLine = CRect(x, 2, x + 1, bottom);
  dc.InvertRect(m_rcTrackLine);
}

void CLogListCtrl::TrackMouseReport(UINT nFlags, int x, int y) {
  const int xx = x + m_nHPos;
  _tagKwListCtrlColumn* pressed = GetColumn(m_nPressedColumn);
  // A move turns the press states 5, 7, 9 and 13 into 6, 8, 10 and 14; the release uses this to
  // tell a drag from a click.
  switch (m_nMouseState) {
    case 5:
    case 6: {
      m_nMouseState = 6;
      if (x == m_ptPress.x || !pressed) break;
      int first = 0;
      while (first < GetColumnCount() && !m_arrColumns[first]->bVisible) ++first;
      _tagKwListCtrlColumn* previous = GetColumn(m_nPressedColumn - 1);
      // The preceding column can't get a negative width, so the line stops following the mouse
      // left of its start. The first visible column borders on the row header and skips this
      // limit.
      if (m_nPressedColumn != first && previous && xx < previous->rcHeader.left) break;
      MoveTrackingLine(x);
      break;
    }
    case 7:
    case 8:
      m_nMouseState = 8;
      if (x != m_ptPress.x && pressed && xx >= pressed->rcHeader.left) MoveTrackingLine(x);
      break;
    case 9:
      SetCapture();
      CaptureColumnImage();
      [[fallthrough]];
    case 10:
      m_nMouseState = 10;
      if (x != m_ptPress.x && pressed) TrackColumnDrag(x);
      break;
    case 13:
    case 14:
      m_nMouseState = 14;
      if (x != m_ptPress.x) MoveTrackingLine(xx);
      break;
    case 21:
    case 22:
      TrackDrag(nFlags, x, y, TRUE);
      break;
    default:
      break;
  }
  _tagLogListHitInfo local;
  if ((nFlags & MK_LBUTTON) && !HitTest(&local, m_ptPress.x, m_ptPress.y)) TrackRubberBand(nFlags, CPoint(x, y));
}

void CLogListCtrl::TrackRubberBand(UINT, CPoint point) {
  if (!m_bRubberBand) {
    m_bRubberBand = TRUE;
    ClearSelection();
    Invalidate();
  }
  m_ptRubber = point;
  CRect band(m_ptPress, point);
  // A drag up or left gives a reversed rectangle, which IntersectRect would take as empty.
  // Pressing at (50, 80) and moving to (20, 30) with m_nVPos 100 and m_nHPos 0 gives (20, 130) to
  // (50, 180), in the content coordinates of rcRow.
  band.NormalizeRect();
  band.OffsetRect(m_nHPos, m_nVPos);
  SelectItemsInRect(band);
  Invalidate();
}

void CLogListCtrl::SelectItemsInRect(const CRect& rect) {
  // A band one pixel wide still meets the rows it crosses.
  CRect band(rect);
  band.right = std::max(band.right, band.left + 1);
  band.bottom = std::max(band.bottom, band.top + 1);
  const DWORD now = ::GetTickCount();
  for (int i = 0; i < GetItemCount(); ++i) {
    _tagKwListCtrlItem* row = m_arrItems[i];
    RECT meet;
    const BOOL inside = ::IntersectRect(&meet, &row->rcRow, &band);
    // Stamps a row as it enters the band, not at each move, so rows already inside keep their
    // earlier time. Rows the band has left are deselected by the next line.
    if (inside && !row->bSelected) row->dwSelectTime = now;
    row->bSelected = inside;
  }
}

void CLogListCtrl::TrackMouseGrid(UINT nFlags, int x, int y) {
  if (m_nMouseState == 21 || m_nMouseState == 22) TrackDrag(nFlags, x, y, FALSE);
}

// ---------------------------------------------------------------------------------------------
// Double click and right button

void CLogListCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
  CWnd::OnLButtonDblClk(nFlags, point);
  if (m_nViewMode == kViewReport) {
    ReportDoubleClick(point.x, point.y);
  } else if (HitTest(&m_hit, point.x, point.y)) {
    NotifyHit(WM_LOGLIST_ITEMDBLCLK, &m_hit);
  }
}

void CLogListCtrl::ReportDoubleClick(int x, int y) {
  m_hit = _tagLogListHitInfo();
  if (!HitTestReport(&m_hit, x, y)) return;
  if (m_hit.nArea == 1 && (m_hit.nEdge == 1 || m_hit.nEdge == 2) && m_nMouseState != 9 && m_nMouseState != 10) {
    // Index -1 stands for the row header and an index past the last column counts as width 0, so
    // the walk below needs no bounds checks.
    auto width = [this](int i) {
      return i < 0 ? m_nRowHeaderWidth : i < GetColumnCount() ? m_arrColumns[i]->nWidth : 0;
    };
    int d = x + m_nHPos;
    int i = -1;
    BOOL found = FALSE;
    // Takes off one width after another until x lies within 5 pixels of a right edge. With a row
    // header of 40 and column 0 of 100, x 143 leaves 103, then 3: column 0 is the one to fit. A
    // double click on a left edge thus finds the column before it.
    while (i <= m_hit.nRow + 1) {
      d -= width(i);
      if (d >= -5 && d <= 5) {
        found = TRUE;
        break;
      }
      ++i;
    }
    if (found) {
      CClientDC dc(this);
      HGDIOBJ old = dc.SelectObject(ControlFont());
      int widest = dc.GetTextExtent(GetColumnText(i)).cx;
      for (int row = 0; row < GetItemCount(); ++row) {
        widest = std::max<int>(widest, dc.GetTextExtent(GetItemText(row, i)).cx);
      }
      dc.SelectObject(old);
      // The column is widened but not narrowed, with 10 pixels to spare: a widest text of 90 takes
      // a width of 80 to 100 but leaves 120 as it is.
      if (width(i) < widest + 10) SetColumnWidth(i, widest + 10);
    }
  }
  NotifyHit(WM_LOGLIST_ITEMDBLCLK, &m_hit);
}

void CLogListCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
  CWnd::OnRButtonDown(nFlags, point);
  SetFocus();
  if (m_nViewMode == kViewReport) {
    OnRButtonDownReport(nFlags, point);
  } else {
    OnRButtonDownGrid(nFlags, point);
  }
  m_ptPress = point;
}

void CLogListCtrl::OnRButtonDownReport(UINT nFlags, CPoint point) {
  if (m_nRowHeaderWidth - 10 < point.x && point.x < m_nRowHeaderWidth && m_bResizing) {
    ::SetCursor(s_hCursors[kSizeWE]);
    return;
  }
  if (HitTest(&m_hit, point.x, point.y)) {
    if (m_hit.nArea != 0) return;
    auto* cell = static_cast<_tagKwListCtrlItemData*>(m_hit.pObject);
    if (!cell || OnCellClick(WM_RBUTTONDOWN, cell, nFlags, point.x, point.y)) {
      CArray<int, int> before;
      GetSelectedItems(before, FALSE);
      SelectOnlyIfUnselected(m_hit.nRow, FALSE);
      m_nDropIndex = -1;
      m_bClickedSelected = FALSE;
      NotifySelectionChange(before);
      Invalidate();
      NotifyHit(WM_LOGLIST_RBUTTONDOWN, &m_hit);
    }
    return;
  }
  Invalidate();
  if (GetFirstSelectedItem() >= 0) Notify(WM_LOGLIST_SELCHANGED, GetDlgCtrlID(), reinterpret_cast<LPARAM>(this));
  Notify(WM_LOGLIST_RBUTTONDOWN, 0, reinterpret_cast<LPARAM>(this));
}

void CLogListCtrl::OnRButtonDownGrid(UINT, CPoint point) {
  if (KeyDown(VK_CONTROL) || KeyDown(VK_SHIFT)) {
    Notify(WM_LOGLIST_RBUTTONDOWN, GetFirstSelectedItem() >= 0 ? 1 : 0, reinterpret_cast<LPARAM>(this));
    return;
  }
  if (HitTest(&m_hit, point.x, point.y)) {
    CArray<int, int> before;
    GetSelectedItems(before, FALSE);
    SelectOnlyIfUnselected(m_hit.nRow, FALSE);
    Invalidate();
    NotifySelectionChange(before);
    NotifyHit(WM_LOGLIST_RBUTTONDOWN, &m_hit);
  } else {
    Notify(WM_LOGLIST_RBUTTONDOWN, 0, reinterpret_cast<LPARAM>(this));
  }
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void CLogListCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  // The editor stands at fixed client coordinates and would not move with the content, so it is
  // closed first.
  if (m_editInfo.bEditing) EndEdit(TRUE);
  SetFocus();
  if (!m_pVBar || !m_pVBar->GetSafeHwnd()) return;
  const int before = m_pVBar->GetScrollPos();
  SCROLLINFO info = {sizeof(info), SIF_ALL};
  m_pVBar->SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
  int thumb = static_cast<int>(nPos);
  // A 16-bit position above 32767 can arrive sign-extended: -536 is turned back into 65000.
  if (thumb < 0) thumb += 65536;
  BOOL set = TRUE;
  switch (nSBCode) {
    case SB_LINEUP: info.nPos -= m_nRowHeight; break;
    case SB_LINEDOWN: info.nPos += m_nRowHeight; break;
    case SB_PAGEUP: info.nPos -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: info.nPos += static_cast<int>(info.nPage); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: info.nPos = thumb; break;
    case SB_TOP: info.nPos = info.nMin; break;
    case SB_BOTTOM: info.nPos = info.nMax; break;
    default: set = FALSE; break;
  }
  if (set) {
    // SIF_POS leaves range and page as they are. The position is read back afterwards because the
    // bar may hold it within its range, and m_nVPos must match what the bar shows.
    info.fMask = SIF_POS;
    m_pVBar->SetScrollInfo(&info, TRUE);
    m_nVPos = m_pVBar->GetScrollPos();
  } else {
    m_nVPos = before;
  }
  Invalidate();
}

void CLogListCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  if (m_editInfo.bEditing) EndEdit(TRUE);
  SetFocus();
  if (!m_pHBar || !m_pHBar->GetSafeHwnd()) return;
  SCROLLINFO info = {sizeof(info), SIF_ALL};
  m_pHBar->SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
  CRect client;
  GetClientRect(&client);
  int delta = 0;
  switch (nSBCode) {
    case SB_LINELEFT: delta = -10; break;
    case SB_LINERIGHT: delta = 10; break;
    case SB_PAGELEFT: delta = -(client.Width() - 1); break;
    case SB_PAGERIGHT: delta = client.Width() - 1; break;
    case SB_THUMBPOSITION:
      m_pHBar->SetScrollPos(static_cast<int>(nPos), TRUE);
      m_nHPos = static_cast<int>(nPos);
      break;
    case SB_THUMBTRACK: m_nHPos = static_cast<int>(nPos); break;
    default: m_nHPos = m_pHBar->GetScrollPos(); break;
  }
  if (delta) {
    m_pHBar->SetScrollPos(info.nPos + delta, TRUE);
    m_nHPos = m_pHBar->GetScrollPos();
  }
  Invalidate();
  UpdateWindow();
}

BOOL CLogListCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  if (m_bVertShown) {
    // The size of zDelta plays no part: a message moves the bar by 1 and then by a line. With rows
    // 20 high, 100 becomes 121 if the range allows. The horizontal bar gets the wheel only when no
    // vertical one is shown.
    m_pVBar->SetScrollPos(m_pVBar->GetScrollPos() + (zDelta < 0 ? 1 : -1), TRUE);
    OnVScroll(zDelta < 0 ? SB_LINEDOWN : SB_LINEUP, 0, nullptr);
  } else if (m_bHorzShown) {
    m_pHBar->SetScrollPos(m_pHBar->GetScrollPos() + (zDelta <= 0 ? 5 : -5), TRUE);
    OnHScroll(zDelta <= 0 ? SB_LINERIGHT : SB_LINELEFT, 0, nullptr);
  } else {
    CWnd::OnMouseWheel(nFlags, zDelta, pt);
  }
  return TRUE;
}

void CLogListCtrl::EnsureRowVisible(int row) {
  if (m_nViewMode != kViewReport || !GetItem(row)) return;
  const int top = row * m_nRowHeight;
  if (top < m_nVPos) {
    m_nVPos = top;
  } else if (top >= m_nVPos + m_rcItemArea.Height() - m_nRowHeight) {
    // Scrolls just far enough to bring the row to the bottom edge. In an area 100 high with rows
    // of 20, row 7 has its top at 140, so m_nVPos becomes 60 and the row ends at 160, the edge of
    // the view.
    m_nVPos = top + m_nRowHeight - m_rcItemArea.Height();
  }
  m_nVPos = std::max(0, m_nVPos);
  if (m_bVertShown) SetBarPos(m_pVBar, m_nVPos, TRUE);
  Invalidate();
}

void CLogListCtrl::ScrollToItem(int index) {
  if (m_nViewMode == kViewReport) {
    EnsureRowVisible(index);
    return;
  }
  const SIZE cell = GridCell();
  m_nGridCellHeight = cell.cy;
  CRect client;
  GetClientRect(&client);
  int x = 5, y = 0;
  // Repeats the flow of the grid to find the line the item is on. With cells 100 wide in a client
  // width of 350, three fit (x 5, 105 and 205) and item 3 starts the second line; list view has
  // one item to a line.
  for (int i = 0; i < index; ++i) {
    if (m_nViewMode == kViewList || client.Width() < 2 * cell.cx + x) {
      x = 5;
      y += cell.cy;
    } else {
      x += cell.cx;
    }
  }
  if (y >= m_nVPos && y <= m_nVPos + client.Height()) return;
  m_nVPos = y;
  // The last position is the maximum less the page plus 1: a maximum of 999 and a page of 200 give
  // 800.
  if (m_bVertShown) m_nVPos = std::min(m_nVPos, BarMaximum(m_pVBar) - BarPage(m_pVBar) + 1);
  SetBarPos(m_pVBar, m_nVPos, TRUE);
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Keyboard

BOOL CLogListCtrl::TabToNextControl() {
  // Climbs past the parents marked as control parents, so that Tab can leave a nested page.
  // Without an ancestor, FALSE lets the key go on to the base class.
  CWnd* ancestor = GetParent();
  while (ancestor && (ancestor->GetExStyle() & WS_EX_CONTROLPARENT)) ancestor = ancestor->GetParent();
  if (!ancestor) return FALSE;
  CWnd* next = ancestor->GetNextDlgTabItem(this, KeyDown(VK_SHIFT));
  if (next) next->SetFocus();
  return TRUE;
}

BOOL CLogListCtrl::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_MOUSEMOVE && m_hDragCursor) {
    ::SetCursor(m_hDragCursor);
  } else if (pMsg->message == WM_LBUTTONUP && m_hDragCursor) {
    ::DestroyCursor(m_hDragCursor);
    m_hDragCursor = nullptr;
  } else if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    // Escape is tested before the window check below, because the focus is in the editor and not
    // in the list while an edit is open. It is consumed even without an edit.
    if (m_editInfo.bEditing) EndEdit(FALSE);
    return TRUE;
  } else if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
    // Reached for keys sent to the list window itself; those typed into an open editor pass by.
    if (OnListKeyDown(static_cast<UINT>(pMsg->wParam))) return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

BOOL CLogListCtrl::OnListKeyDown(UINT vk) {
  if (vk == VK_TAB) return TabToNextControl();
  switch (m_nViewMode) {
    case kViewReport:
      return OnKeyDownReport(vk);
    case kViewIcon:
      // OnKeyDownIconGrid derives its page from this height, so it is brought up to date first.
      // Icon view takes the key whatever comes back, while the other grid views pass the answer
      // on.
      m_nGridCellHeight = GridCell().cy;
      OnKeyDownIconGrid(vk, TRUE);
      return TRUE;
    case kViewThumbnail:
      m_nGridCellHeight = GridCell().cy;
      return OnKeyDownIconGrid(vk, TRUE);
    case kViewTile:
    case kViewList:
      m_nGridCellHeight = GridCell().cy;
      return OnKeyDownIconGrid(vk, FALSE);
    default:
      return FALSE;
  }
}

void CLogListCtrl::ScrollCaretIntoView(int row) {
  if (m_nViewMode == kViewReport) {
    EnsureRowVisible(row);
  } else {
    ScrollToItem(row);
  }
}

void CLogListCtrl::SingleTail() {
  // Expects the new m_nCaret to be set already. Anchor and range end fall back to it, so a later
  // Shift starts a fresh range.
  ClearSelection();
  SelectItem(m_nCaret);
  m_nAnchor = m_nRangeEnd = m_nCaret;
  ScrollCaretIntoView(m_nCaret);
  Invalidate();
}

void CLogListCtrl::RangeTail() {
  // The caller moves the range end and the anchor stays, so the range can grow and shrink again.
  // With anchor and range end at 5, two presses of Shift+Up leave 3 to 5 selected.
  SelectRange(m_nRangeEnd, m_nAnchor);
  ScrollCaretIntoView(m_nRangeEnd);
  m_nCaret = m_nRangeEnd;
  Invalidate();
}

// The keys every view moves by; FALSE for a key it does not handle. Up (and Left where the arrows
// move both ways) stop at row 0, also without a caret: a caret of -1 would select every row.
BOOL CLogListCtrl::NavigateKey(UINT vk, int page, BOOL bArrowsBothWays) {
  const int last = GetItemCount() - 1;
  const BOOL extending = KeyDown(VK_SHIFT) && m_bMultiSelect;
  if (KeyDown(VK_CONTROL) && towupper(vk) == L'A') {
    ClearSelection();
    for (int i = 0; i <= last; ++i) m_arrItems[i]->bSelected = TRUE;
    if (m_bVertShown) SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    return TRUE;
  }
  const BOOL up = vk == VK_UP || (bArrowsBothWays && vk == VK_LEFT);
  const BOOL down = vk == VK_DOWN || (bArrowsBothWays && vk == VK_RIGHT);
  if (vk == VK_PRIOR || up) {
    const int step = up ? 1 : page;
    if (extending) {
      m_nRangeEnd = std::max(0, m_nRangeEnd - step);
      RangeTail();
    } else {
      m_nCaret = std::max(0, m_nCaret - step);
      SingleTail();
    }
    return TRUE;
  }
  if (vk == VK_NEXT || down) {
    const int step = down ? 1 : page;
    // Rows may have gone since the anchor was set, so it is held to the last row, and for a range
    // also to 0 or above.
    m_nAnchor = std::min(m_nAnchor, last);
    if (extending) {
      m_nAnchor = std::max(m_nAnchor, 0);
      m_nRangeEnd = std::min(last, m_nRangeEnd + step);
      RangeTail();
    } else {
      m_nCaret = std::min(last, m_nCaret + step);
      SingleTail();
    }
    return TRUE;
  }
  if (vk == VK_END || vk == VK_HOME) {
    const int row = vk == VK_END ? last : 0;
    if (extending) {
      SelectRange(m_nAnchor, row);
    } else {
      ClearSelection();
      SelectItem(row);
      m_nAnchor = row;
    }
    if (m_bVertShown) SendMessage(WM_VSCROLL, vk == VK_END ? SB_BOTTOM : SB_TOP, 0);
    m_nRangeEnd = m_nCaret = row;
    Invalidate();
    return TRUE;
  }
  return FALSE;
}

BOOL CLogListCtrl::OnKeyDownIconGrid(UINT vk, BOOL bArrowsBothWays) {
  // The inner max keeps a height of 0 from being divided by. A bar page of 500 with cells 120 high
  // makes a step of 5 items.
  const int page = BarPage(m_pVBar) / std::max(1, m_nGridCellHeight) + 1;
  if (NavigateKey(vk, page, bArrowsBothWays)) return TRUE;
  return Notify(WM_LOGLIST_KEYDOWN, vk, reinterpret_cast<LPARAM>(this)) != 0;
}

BOOL CLogListCtrl::OnKeyDownReport(UINT vk) {
  const int page = BarPage(m_pVBar) / std::max(1, m_nRowHeight) + 1;
  BOOL handled = NavigateKey(vk, page, FALSE);
  if (!handled && (vk == VK_LEFT || vk == VK_RIGHT) && m_bHorzShown) {
    // NavigateKey was called with FALSE, so Left and Right are free to scroll sideways. The
    // position is held at both ends: 4 less 10 gives 0.
    m_nHPos = std::clamp(m_nHPos + (vk == VK_LEFT ? -10 : 10), 0, BarMaximum(m_pHBar));
    SetBarPos(m_pHBar, m_nHPos, TRUE);
    Invalidate();
    handled = TRUE;
  }
#ifdef PAGORA_READER_BUILD
  // The reader's owners see only the keys the list leaves to them, as in the grid views.
  if (handled) return TRUE;
#endif
  // A key the list moved by is consumed whatever the owner answers: the dialog would take an
  // arrow on to the next control.
  return Notify(WM_LOGLIST_KEYDOWN, vk, reinterpret_cast<LPARAM>(this)) != 0 || handled;
}

}  // namespace NS_KwWinCtrl
