// Dragging of the list control's columns and rows, and the cursor that carries the rows (see
// CLogListCtrl.h).
#include "controls/CLogListCtrl.h"

#include <algorithm>
#include <vector>

#include "controls/CLogListCtrlInternal.h"
#include "controls/KwMessages.h"

namespace NS_KwWinCtrl {

using namespace LogListDrawing;

namespace {

// The drag image's label format.
constexpr UINT kDragLabelFormat = kWrappedFormat | DT_CENTER;
// The key colour around the hand of the drag cursor.
constexpr COLORREF kHandKey = RGB(0, 128, 128);

// COLORREF keeps red in the low byte, a 32-bit DIB pixel keeps blue there, so the two are swapped
// before comparing. The hand's key colour RGB(0, 128, 128) is 0x808000 as a COLORREF and 0x008080
// as a pixel.
DWORD DibColour(COLORREF cr) { return (GetRValue(cr) << 16) | (GetGValue(cr) << 8) | GetBValue(cr); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Column drag

void CLogListCtrl::ReleaseColumnDrag(CPoint point) {
  ::ReleaseCapture();
  _tagLogListHitInfo local;
  // The test uses a fixed y inside the header, so a release counts by its horizontal position
  // however far the pointer has strayed up or down.
  if (!HitTest(&local, point.x, 5) || local.nArea != 1) return;
  if (local.nRow == m_nPressedColumn || local.nRow <= m_nLastFrozenColumn) return;
  const int to = ColumnDropIndex(point.x);
  const int from = m_nPressedColumn;
  // The target is a gap between columns, and the gap just before the dragged column is its present
  // place.
  if (to < 0 || to == from) return;
  MoveColumn(from, to);
  RecalcLayout();
  // The low word is the old index and the high word the gap, both as they were before the move. An
  // owner with data parallel to the columns must apply the same insert-then-remove rule as
  // MoveColumn.
  Notify(WM_LOGLIST_COLUMNMOVED, MAKELONG(from, to), reinterpret_cast<LPARAM>(this));
}

void CLogListCtrl::MoveColumn(int from, int to) {
  // The pointer is inserted first and its old entry removed after, so a move to the left shifts
  // the old entry by one. With A B C D, moving 3 to gap 1 gives A D B C D and then removes index
  // 4; moving 0 to gap 3 gives A B C A D and removes index 0, leaving B C A D.
  const INT_PTR removeAt = from > to ? from + 1 : from;
  m_arrColumns.InsertAt(to, m_arrColumns[from]);
  m_arrColumns.RemoveAt(removeAt);
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto& cells = m_arrItems[i]->arrCells;
    // A row with too few cells is left alone. The target may equal the cell count, since inserting
    // at the end is allowed.
    if (from >= cells.GetSize() || to > cells.GetSize()) continue;
    cells.InsertAt(to, cells[from]);
    cells.RemoveAt(removeAt);
  }
}

int CLogListCtrl::ColumnDropIndex(int x) const {
  // Header rectangles are in content coordinates, so the scroll position is added to the client x
  // first.
  const int xx = x + m_nHPos;
  const int count = GetColumnCount();
  if (count == 0) return -1;
  if (xx < m_arrColumns[0]->rcHeader.left) return 0;
  if (xx > m_arrColumns[count - 1]->rcHeader.right) return count;
  for (int i = 0; i < count; ++i) {
    const RECT& header = m_arrColumns[i]->rcHeader;
    // The middle of a header divides the gap before it from the gap after it: for a header from
    // 100 to 200, 149 gives i and 150 gives i + 1.
    if (xx >= header.left && xx < header.right) return xx < (header.left + header.right) / 2 ? i : i + 1;
  }
  return -1;
}

void CLogListCtrl::CaptureColumnImage() {
  _tagKwListCtrlColumn* column = GetColumn(m_nPressedColumn);
  if (!column) return;
  const CRect header(column->rcHeader);
  CClientDC dc(this);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  // The previous picture must go first, because a CBitmap can hold one handle at a time.
  m_bmColumnDrag.DeleteObject();
  m_bmColumnDrag.CreateCompatibleBitmap(&dc, header.Width(), header.Height());
  HGDIOBJ oldBitmap = mem.SelectObject(m_bmColumnDrag.GetSafeHandle());
  mem.FillSolidRect(CRect(0, 0, header.Width(), header.Height()), m_crBack);
  mem.SetTextColor(m_crText);
  mem.SetBkMode(TRANSPARENT);
  HGDIOBJ oldFont = mem.SelectObject(ControlFont());
  // Shifts the origin so that the header, drawn at its content position, lands at the bitmap's top
  // left corner: a left edge of 240 maps to 0.
  mem.SetViewportOrg(-header.left, -header.top);
  const int drop = m_nDropIndex;
  // The drop index is cleared while the picture is drawn, so that DrawHeaderCell sees no pending
  // drop, and then put back for the drag in progress.
  m_nDropIndex = -1;
  DrawHeaderCell(&mem, column, header);
  m_nDropIndex = drop;
  mem.SelectObject(oldFont);
  // Taking the bitmap out of this device context lets a later one select it, as a bitmap can be in
  // just one at a time.
  mem.SelectObject(oldBitmap);
}

void CLogListCtrl::TrackColumnDrag(int x) {
  // Each mouse move beyond either side scrolls by 10 pixels, stopping at 0 and at the bar's
  // maximum. The drop index below is computed afterwards, so it refers to the new position.
  if (x < m_nRowHeaderWidth) {
    m_nHPos = std::max(0, m_nHPos - 10);
  } else if (x > m_rcItemArea.right) {
    m_nHPos = std::min(BarMaximum(m_pHBar), m_nHPos + 10);
  }
  SetBarPos(m_pHBar, m_nHPos, TRUE);
  Invalidate();
  _tagKwListCtrlColumn* column = m_arrColumns[m_nPressedColumn];
  m_rcColumnDrag = column->rcHeader;
  // Moves the rectangle so that its left edge becomes m_nHPos + x - m_ptMove.x, keeping the width.
  // With 50, 300 and 20 that is 330.
  m_rcColumnDrag.OffsetRect(m_nHPos + x - m_ptMove.x - m_rcColumnDrag.left, 0);
  m_nDropIndex = ColumnDropIndex(x);
  InvalidateRect(CRect(0, 0, m_rcItemArea.right, m_nHeaderHeight));
  // Paints at once, so that the dragged header keeps up with the pointer instead of waiting for
  // the queue to empty.
  UpdateWindow();
}

// ---------------------------------------------------------------------------------------------
// Row drag and drop

void CLogListCtrl::AutoScrollVertical(int y, BOOL bRecalc) {
  if (y < m_rcItemArea.top) {
    // A step is 10 pixels but stops at the top: from 4 the position goes to 0.
    m_nVPos = std::max(0, m_nVPos - 10);
    SetBarPos(m_pVBar, m_nVPos, TRUE);
    Invalidate();
  } else if (y > m_rcItemArea.bottom) {
    m_nVPos = std::min(BarMaximum(m_pVBar), m_nVPos + 10);
    SetBarPos(m_pVBar, m_nVPos, TRUE);
    if (bRecalc) RecalcLayout();
    Invalidate();
  }
}

void CLogListCtrl::TrackDrag(UINT nFlags, int x, int y, BOOL bReport) {
  // Outside the report view a move without the button means that the release was missed, so the
  // drag ends here with nothing moved.
  if (!bReport && !(nFlags & MK_LBUTTON)) {
    m_nMouseState = 0;
    return;
  }
  const CPoint point(x, y);
  // Windows can send a mouse move although the pointer has not moved; without this test a plain
  // click could start a drag.
  if (point == m_ptPress) return;
  // The first real move turns the press into a drag. Capture keeps moves and the release coming
  // when the pointer leaves the window; Drop gives it up.
  if (m_nMouseState == 21) {
    if (!bReport) ::SetCursor(s_hCursors[kHand]);
    SetCapture();
    m_nMouseState = 22;
  }
  if (!bReport) AutoScrollVertical(y, TRUE);
  CRect client;
  GetClientRect(&client);
  if (m_bDragOutsideNotify && !client.PtInRect(point)) {
    // The index is set before the notice, so an owner that calls GetDropIndex reads -2 while the
    // pointer is outside and -1 in the single notice on its return.
    m_nDropIndex = -2;
    Notify(WM_LOGLIST_DRAGOUTSIDE, 0, reinterpret_cast<LPARAM>(this));
    if (bReport) return;
  } else {
    if (m_nDropIndex == -2) {
      m_nDropIndex = -1;
      Notify(WM_LOGLIST_DRAGOUTSIDE, 0, reinterpret_cast<LPARAM>(this));
    }
    if (m_bVertShown) AutoScrollVertical(y, FALSE);
  }
  // Tested after any scrolling, so the row found is the one now under the pointer. In the report
  // view a hit outside the rows does not count.
  const BOOL hit = HitTest(&m_hit, x, y) && (!bReport || m_hit.nArea == 0);
  if (hit) {
    m_ptPress = point;
    if (m_hit.nRow == m_nDropIndex) return;
    CArray<int, int> selected;
    if (GetSelectedItems(selected, FALSE) == 0) return;
    // A row between the first and last selected is no target. With rows 3 and 6 selected, row 2 or
    // 8 becomes the drop index, while row 4 resets it to -1.
    if (m_hit.nRow < selected[0] || m_hit.nRow > selected[selected.GetSize() - 1]) {
      m_nDropIndex = m_hit.nRow;
      Invalidate();
    } else if (m_nDropIndex != -1) {
      m_nDropIndex = -1;
      Invalidate();
    } 
  } else if (y + m_nVPos >= m_nItemsBottom && m_nDropIndex != GetItemCount()) {
    // Below the last row the target is one past the last index, which appends the rows.
    m_nDropIndex = GetItemCount();
    Invalidate();
  }
}

void CLogListCtrl::Drop(CPoint point) {
  ::ReleaseCapture();
  ::SetCursor(s_hCursors[kArrow]);
  CRect client;
  GetClientRect(&client);
  if (m_bDragOutsideNotify && !client.PtInRect(point)) {
    // The 1 in wParam tells a release outside from the notices sent during the drag, which carry
    // 0.
    Notify(WM_LOGLIST_DRAGOUTSIDE, 1, reinterpret_cast<LPARAM>(this));
  } else {
    MoveSelectedItems(m_nDropIndex);
  }
  Invalidate();
  // Reset after the move, which reads it. If there was no target, the index is negative and
  // MoveSelectedItems returns at once.
  m_nDropIndex = -1;
  m_nMouseState = 0;
}

void CLogListCtrl::MoveSelectedItems(int target) {
  if (target < 0 || target > GetItemCount()) return;
  CArray<int, int> selected;
  if (GetSelectedItems(selected, FALSE) == 0) return;
  // A nonzero answer from the owner forbids the move. The list of rows is a local, so the owner
  // must copy it if it wants it later.
  if (Notify(WM_LOGLIST_DROPQUERY, target, reinterpret_cast<LPARAM>(&selected))) return;
  MoveSelectedEntries(m_arrItems, selected, target);
  Notify(WM_LOGLIST_ITEMSDROPPED, target, reinterpret_cast<LPARAM>(&selected));
}

// ---------------------------------------------------------------------------------------------
// Drag cursor

CRect CLogListCtrl::DragItemBounds(CDC* pDC, const CArray<int, int>& rows) {
  CRect bounds(0, 0, 0, 0);
  for (INT_PTR k = 0; k < rows.GetSize(); ++k) {
    _tagKwListCtrlItem* row = m_arrItems[rows[k]];
    CRect part;
    switch (m_nViewMode) {
      case kViewIcon:
        row->rcLabel = WrappedLabelRect(*pDC, row->GetText(0), row->rcLabel);
        part = CRect(row->rcCell.left, row->rcCell.top, row->rcImage.right, row->rcLabel.bottom);
        break;
      case kViewTile: {
        CRect& label = reinterpret_cast<CRect&>(row->rcLabel);
        const CSize text = pDC->GetTextExtent(LabelText(row));
        // Shrinks the label around its middle: a height of 50 and text of 16 give 16, which leaves
        // 18 pixels.
        const int v = std::max<int>(0, (label.Height() - text.cy) / 2 - 1);
        label.left -= 1;
        label.right = label.left + text.cx;
        label.top += v;
        label.bottom -= v;
        part = CRect(row->rcCell.left, row->rcCell.top, label.right, row->rcCell.bottom);
        break;
      }
      case kViewReport: part = row->rcRow; break;
      default: part = row->rcCell; break;
    }
    bounds = bounds.IsRectEmpty() ? part : bounds | part;
  }
  if (m_nViewMode == kViewIcon) bounds.right += 1;
  if (m_nViewMode == kViewReport) {
    // The width comes from the columns, not the row rectangle: three columns of 80 make 240,
    // including any part scrolled out of view.
    bounds.right = bounds.left;
    for (INT_PTR i = 0; i < m_arrColumns.GetSize(); ++i) bounds.right += m_arrColumns[i]->nWidth;
    bounds.InflateRect(0, 2);
  }
  return bounds;
}

// Draws at content coordinates, so the caller must have shifted the origin of the device context.
void CLogListCtrl::DrawDragItem(CDC* pDC, _tagKwListCtrlItem* row) {
  const CRect image(row->rcImage);
  const CString text = row->GetText(0);
  switch (m_nViewMode) {
    case kViewIcon:
      // Centres the icon: 32 pixels in a width of 70 start 19 from the left. The lower bound of 0
      // keeps an icon wider than its area at the left edge.
      DrawIconImage(pDC, row, image.left + std::max<int>(0, (image.Width() - IconSize(LargeList()).cx) / 2), image.top);
      pDC->DrawText(text, &row->rcLabel, kDragLabelFormat);
      break;
    case kViewThumbnail: {
      pDC->Draw3dRect(&row->rcCell, m_crFrameBottomRight, m_crFrameTopLeft);
      pDC->Draw3dRect(image, m_crFrameBottomRight, m_crFrameTopLeft);
      // A row without thumbnail pixels shows its large icon, centred in the same frame.
      if (EnsureThumbnail(row)) {
        DrawThumbnailPixels(pDC, row, image);
      } else {
        const SIZE icon = IconSize(LargeList());
        DrawIconImage(pDC, row, image.left + std::max<int>(0, (image.Width() - icon.cx) / 2),
                      image.top + std::max<int>(0, (image.Height() - icon.cy) / 2));
      }
      pDC->DrawText(text, &row->rcLabel, kDragLabelFormat);
      break;
    }
    case kViewTile:
    case kViewList:
      DrawImage(pDC, SmallList(), row->nSmallImage, image.left,
                image.top + std::max<int>(0, (image.Height() - IconSize(SmallList()).cy) / 2));
      pDC->DrawText(text, &row->rcLabel, m_nViewMode == kViewTile ? kDragLabelFormat : kListFormat);
      break;
    default: {
      CPen pen(PS_SOLID, 1, m_crGridLine);
      HGDIOBJ old = pDC->SelectObject(pen.GetSafeHandle());
      // Stops at the shorter of the cell and column counts, as a row may hold fewer or more cells
      // than there are columns.
      for (int j = 0; j < row->arrCells.GetSize() && j < GetColumnCount(); ++j) {
        const CRect cell(row->arrCells[j]->rcCell);
        // A cell with an empty rectangle has no place on screen to copy.
        if (cell.IsRectEmpty()) continue;
        DrawSubItem(pDC, row, j, cell);
        pDC->MoveTo(cell.left, cell.top);
        pDC->LineTo(cell.right, cell.top);
        if (j == 0) {
          pDC->MoveTo(cell.left, cell.top);
          pDC->LineTo(cell.left, cell.bottom);
        }
      }
      pDC->SelectObject(old);
      break;
    }
  }
}

void CLogListCtrl::BuildDragCursor(int x, int y) {
  CArray<int, int> rows;
  // In selection order, so where rectangles overlap, rows selected later are drawn on top.
  GetSelectedItems(rows, TRUE);
  _tagLogListHitInfo hit;
  // The cursor is built just when the pointer is over a selected row; otherwise the previous one
  // stays.
  if (!HitTest(&hit, x, y) || hit.nArea != 0 || !GetItem(hit.nRow) || !m_arrItems[hit.nRow]->bSelected) return;
  CClientDC dc(this);
  // Measuring and drawing below use the same font, so the text fits the bounds found here.
  HGDIOBJ oldFont = dc.SelectObject(GetDefaultFace()->hFont[0]);
  const CRect bounds = DragItemBounds(&dc, rows);
  dc.SelectObject(oldFont);
  if (bounds.IsRectEmpty()) return;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap picture;
  picture.CreateCompatibleBitmap(&dc, bounds.Width(), bounds.Height());
  HGDIOBJ oldBitmap = mem.SelectObject(picture.GetSafeHandle());
  // The selection colour is the background that BuildDragImage later makes transparent.
  mem.FillSolidRect(CRect(0, 0, bounds.Width(), bounds.Height()), m_crSelectFill);
  oldFont = mem.SelectObject(GetDefaultFace()->hFont[0]);
  mem.SetBkMode(TRANSPARENT);
  mem.SetViewportOrg(-bounds.left, -bounds.top);
  for (INT_PTR k = 0; k < rows.GetSize(); ++k) DrawDragItem(&mem, m_arrItems[rows[k]]);
  mem.SetViewportOrg(0, 0);
  mem.SelectObject(oldFont);
  mem.SelectObject(oldBitmap);
  CPoint pointer;
  ::GetCursorPos(&pointer);
  ScreenToClient(&pointer);
  // The hot spot is the pointer's place within the picture: a client x of 40 with m_nHPos at 100
  // and bounds starting at 20 gives 120.
  const CPoint hotSpot(pointer.x + m_nHPos - bounds.left, pointer.y + m_nVPos - bounds.top);
  // BuildDragImage takes the picture's size from this member, so it is set before that call.
  m_rcDrag = bounds;
  BITMAPINFO info = {};
  BuildDragImage(&picture, &dc, &info, hotSpot.x, hotSpot.y);
  HBITMAP colour = ::CreateDIBitmap(dc, &info.bmiHeader, CBM_INIT, m_dragPixels[0].data(), &info, DIB_RGB_COLORS);
  ICONINFO icon = {FALSE, static_cast<DWORD>(std::max<LONG>(0, hotSpot.x)), static_cast<DWORD>(std::max<LONG>(0, hotSpot.y)),
                   colour, colour};
  if (m_hDragCursor) ::DestroyCursor(m_hDragCursor);
  // CreateIconIndirect copies the bitmaps, so the source can be deleted right after. FALSE in the
  // first field asks for a cursor, which makes the hot spot count.
  m_hDragCursor = ::CreateIconIndirect(&icon);
  ::DeleteObject(colour);
  // Swapping with an empty vector gives the memory back; clear would keep it allocated for the
  // life of the control.
  for (auto& pixels : m_dragPixels) std::vector<DWORD>().swap(pixels);
}

// Joins the picture of the rows and the hand into 32-bit pixels with alpha. The image is 32 pixels
// wider and taller than the rows, to leave room for the hand at the right and bottom: 200 by 60
// becomes 232 by 92.
BOOL CLogListCtrl::BuildDragImage(CBitmap* bitmap, CDC* pDC, BITMAPINFO* info, int px, int py) {
  m_rcDrag.NormalizeRect();
  const int width = m_rcDrag.Width();
  const int height = m_rcDrag.Height();
  const int w = width + 32;
  const int h = height + 32;
  for (auto& pixels : m_dragPixels) pixels.assign(static_cast<size_t>(w) * h, 0);
  *info = BITMAPINFO();
  info->bmiHeader.biSize = sizeof(info->bmiHeader);
  info->bmiHeader.biWidth = width;
  info->bmiHeader.biHeight = height;
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = 32;
  info->bmiHeader.biCompression = BI_RGB;
  std::vector<DWORD> picture(static_cast<size_t>(width) * height);
  ::GetDIBits(*pDC, static_cast<HBITMAP>(bitmap->GetSafeHandle()), 0, height, picture.data(), info, DIB_RGB_COLORS);
  // Bottom-up rows: the picture's rows are the top rows of the larger image.
  for (int r = 0; r < height; ++r) {
    // Row 0 is the bottom one, so the picture starts at row 32 and the added band below it stays
    // empty.
    std::copy_n(picture.begin() + static_cast<size_t>(r) * width, width,
                m_dragPixels[0].begin() + static_cast<size_t>(r + 32) * w);
  }
  // Gives each pixel an alpha of 0x80, about half opaque; the loop at the end then clears or
  // raises it where needed.
  for (DWORD& pixel : m_dragPixels[0]) pixel = (pixel & 0xFFFFFF) | 0x80000000;
  // The header now describes the larger image. The second GetDIBits needs this, and so does the
  // caller, which creates its bitmap from the same header.
  info->bmiHeader.biWidth = w;
  info->bmiHeader.biHeight = h;
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap canvas;
  canvas.CreateCompatibleBitmap(pDC, w, h);
  HGDIOBJ old = mem.SelectObject(canvas.GetSafeHandle());
  // The hand is drawn on a canvas of its own, filled with a key colour, so that its pixels can be
  // told from the background.
  mem.FillSolidRect(CRect(0, 0, w, h), kHandKey);
  if (HBITMAP hand = LoadSkinBitmap(L"IDB_CURHAND")) {
    BITMAP size = {};
    ::GetObjectW(hand, sizeof(size), &size);
    CDC handDC;
    handDC.CreateCompatibleDC(pDC);
    HGDIOBJ oldHand = handDC.SelectObject(hand);
    // The hand's top left corner is placed on the hot spot.
    mem.BitBlt(px, py, size.bmWidth, size.bmHeight, &handDC, 0, 0, SRCCOPY);
    handDC.SelectObject(oldHand);
    ::DeleteObject(hand);
  }
  // GetDIBits requires that the bitmap is not selected into a device context.
  mem.SelectObject(old);
  ::GetDIBits(*pDC, static_cast<HBITMAP>(canvas.GetSafeHandle()), 0, h, m_dragPixels[1].data(), info, DIB_RGB_COLORS);
  const DWORD fill = DibColour(m_crSelectFill);
  const DWORD key = DibColour(kHandKey);
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      DWORD& pixel = m_dragPixels[0][static_cast<size_t>(r) * w + c];
      const DWORD hand = m_dragPixels[1][static_cast<size_t>(r) * w + c] & 0xFFFFFF;
      // Background between and around the drawn parts becomes fully transparent.
      if ((pixel & 0xFFFFFF) == fill) pixel &= 0xFFFFFF;
      if (hand != key) {
        // The hand is opaque and covers the rows wherever its pixel differs from the key.
        pixel = hand | 0xFF000000;
      } else if (r < 32 || c >= w - 32) {
        // The added margins had received the half alpha too and would show as a dark band. In a
        // width of 232 these are columns 200 to 231, plus the 32 lowest rows.
        pixel &= 0xFFFFFF;
      }
    }
  }
  return TRUE;
}

}  // namespace NS_KwWinCtrl
