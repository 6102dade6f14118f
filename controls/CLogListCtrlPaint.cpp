// Layout, painting and hit tests of the list control (see CLogListCtrl.h).
#include "controls/CLogListCtrl.h"

#include <algorithm>

#include "controls/CKwScrollBar.h"
#include "controls/CLogListCtrlInternal.h"
#include "controls/KwDrawing.h"

namespace NS_KwWinCtrl {

using namespace LogListDrawing;

namespace {

// DrawText formats of the painters.
constexpr UINT kLabelFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_WORD_ELLIPSIS;
// No alignment bit is set here: DrawImageAndText ors in the column, cell or row alignment, where
// 0, 1 and 2 are DT_LEFT, DT_CENTER and DT_RIGHT.
constexpr UINT kCellFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_WORD_ELLIPSIS;
constexpr UINT kCornerFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

// The top pixel row is left alone because DrawSubItem draws the grid line of the row above at that
// row's rect.bottom, which is this row's top. Filling it would wipe the line out.
void FillBelowTop(CDC* pDC, const CRect& r, COLORREF colour) {
  pDC->FillSolidRect(CRect(r.left, r.top + 1, r.right, r.bottom), colour);
}

// The box filled around a label's text: v rows in from top and bottom, the right edge pulled in to
// the text; the tile view keeps both margins from going negative.
CRect TextBox(const RECT& label, SIZE text, BOOL bClamp) {
  // With a label 20 high and text 14 high, v is 2 and the box is 16 high. With a label 100 wide
  // and text 60 wide, h is 39, so the box runs from one pixel left of the text to one pixel past
  // it.
  int v = ((label.bottom - label.top) - text.cy) / 2 - 1;
  int h = (label.right - label.left) - text.cx - 1;
  if (bClamp) {
    v = std::max(0, v);
    h = std::max(0, h);
  }
  return CRect(label.left - 1, label.top + v, label.right - h, label.bottom - v);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Layout

void CLogListCtrl::RecalcLayout() {
  // An open edit is ended before any bar or rectangle moves, and the current view mode decides
  // which of the two End calls is made.
  if (m_editInfo.bEditing) {
    if (m_nViewMode == kViewReport) {
      EndReportEdit(TRUE);
    } else {
      EndGridEdit(TRUE);
    }
  }
  if (m_nViewMode == kViewReport) {
    LayoutReportView();
  } else {
    LayoutGridView();
  }
}

// The values are matched to the fields of SKwListMetrics by position, so their order here must
// follow the order of that struct.
SKwListMetrics CLogListCtrl::Metrics() const {
  return {m_nRowHeight, m_nSpacingX, m_nSpacingY, m_szThumb, m_szIcon, m_szTile, m_bShowLabels};
}

// LayoutGridView and the grid painters both take the cell size from here, so the scroll range and
// the drawn positions rest on the same numbers.
SIZE CLogListCtrl::GridCell() const { return ListGridCell(m_nViewMode, Metrics()); }

// A bar that is not needed is shrunk to nothing instead of being hidden. LayoutReportView relies
// on this when it reads the horizontal bar's client height, and an empty child cuts nothing from
// the paint region.
void CLogListCtrl::PlaceBar(CKwScrollBar* bar, BOOL bShown, int x, int y, int w, int h) {
  if (!bar->GetSafeHwnd()) return;
  if (bShown) {
    bar->MoveWindow(x, y, w, h, TRUE);
  } else {
    bar->MoveWindow(0, 0, 0, 0, TRUE);
  }
}

// The mask leaves out SIF_POS, so the position has to be set separately through SetBarPos. The
// page is raised to 0 because nPage is unsigned and a negative width from a narrow window would
// turn into a huge page.
void CLogListCtrl::SetBarRange(CKwScrollBar* bar, int maximum, int page) {
  SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE, 0, maximum, static_cast<UINT>(std::max(page, 0))};
  bar->SetScrollInfo(&info, TRUE);
}

void CLogListCtrl::SetBarPos(CKwScrollBar* bar, int pos, BOOL bRedraw) {
  if (bar && bar->GetSafeHwnd()) bar->SetScrollPos(pos, bRedraw);
}

// Gives 0 while the bar or its window does not exist, so callers need no test of their own.
int CLogListCtrl::BarMaximum(CKwScrollBar* bar) const {
  int minimum = 0, maximum = 0;
  if (bar && bar->GetSafeHwnd()) bar->GetScrollRange(&minimum, &maximum);
  return maximum;
}

// The page is asked for by message; without a bar window the zero-initialised structure supplies
// 0.
int CLogListCtrl::BarPage(CKwScrollBar* bar) const {
  SCROLLINFO info = {sizeof(info), SIF_PAGE};
  if (bar && bar->GetSafeHwnd()) bar->SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
  return static_cast<int>(info.nPage);
}

void CLogListCtrl::LayoutReportView() {
  CRect client(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&client);
  m_rcItemArea = client;
  // Until the bars exist the item area is simply the whole client rectangle and no scroll state is
  // touched.
  if (!m_pVBar) return;
  m_rcItemArea.left -= m_nRowHeaderWidth;
  m_rcItemArea.top += m_nHeaderHeight;
  m_nContentWidth = 0;
  for (INT_PTR i = 0; i < m_arrColumns.GetSize(); ++i) m_nContentWidth += m_arrColumns[i]->nWidth;
  m_nContentHeight = GetItemCount() * m_nRowHeight;
  // Both flags must be settled before a bar is placed, since each bar is made shorter when the
  // other one shows.
  const SKwReportSizes sizes = {client.Width(), client.Height(), m_nContentWidth, m_nContentHeight,
                                m_nRowHeaderWidth, m_nHeaderHeight, m_bShowHeader, m_nVScrollWidth,
                                m_nHScrollHeight};
  ReportBars(sizes, m_bVertShown, m_bHorzShown);
  const int w1 = client.Width() - 1;
  const int h1 = client.Height() - 1;
  const BOOL both = m_bVertShown && m_bHorzShown;
  // With a 300 x 200 client and bars 16 thick, w1 is 299 and h1 is 199. The vertical bar starts at
  // x 283 and is 183 high beside a horizontal bar, or 198 high alone, which leaves a pixel at each
  // end for the frame.
  PlaceBar(m_pVBar, m_bVertShown, w1 - m_nVScrollWidth, 1, m_nVScrollWidth,
           both ? h1 - m_nHScrollHeight : h1 - 1);
  PlaceBar(m_pHBar, m_bHorzShown, 1, h1 - m_nHScrollHeight,
           both ? w1 - m_nHScrollHeight - 1 : w1 - 1, m_nHScrollHeight);
  SetBarRange(m_pHBar, m_nContentWidth, w1 - 2 * m_nVScrollWidth - m_nRowHeaderWidth);
  // Read after PlaceBar, so the height is 0 when the horizontal bar is not shown. The page below
  // still uses the item area before that bar is taken off, and the range makes up for it: content
  // of 1000 with a client height of 16 gives a maximum of 1021.
  CRect hbarClient(0, 0, 0, 0);
  if (m_pHBar->GetSafeHwnd()) m_pHBar->GetClientRect(&hbarClient);
  SetBarRange(m_pVBar, m_nContentHeight + hbarClient.Height() + 5, m_rcItemArea.Height());
  // Without a bar the user could not scroll back, so a leftover offset would keep part of the
  // content out of reach.
  if (!m_bVertShown) m_nVPos = 0;
  if (!m_bHorzShown) m_nHPos = 0;
  SetBarPos(m_pVBar, m_nVPos, TRUE);
  SetBarPos(m_pHBar, m_nHPos, TRUE);
  // The bars are taken off the item area last, because the vertical page above is computed from
  // the height before this cut.
  if (m_bVertShown) m_rcItemArea.right -= m_nVScrollWidth;
  if (m_bHorzShown) m_rcItemArea.bottom -= m_nHScrollHeight;
}

// Lays out the views that flow items in cells. GridFlow works on the client less one frame pixel
// on each side and returns the content height and whether the vertical bar is needed; the
// horizontal bar is never used here and m_nHPos stays 0.
void CLogListCtrl::LayoutGridView() {
  CRect client(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&client);
  m_rcItemArea = client;
  if (!m_pVBar) return;
  const int w = client.Width() - 2;
  const int h = client.Height() - 2;
  const SKwGridFlow flow = GridFlow(w, h, GridCell(), GetItemCount(), m_nVScrollWidth, m_nViewMode == kViewList);
  m_nContentHeight = flow.nContentHeight;
  m_bVertShown = flow.bVertical;
  m_bHorzShown = FALSE;
  PlaceBar(m_pVBar, m_bVertShown, w + 1 - m_nVScrollWidth, 1, m_nVScrollWidth, h);
  PlaceBar(m_pHBar, FALSE, 0, 0, 0, 0);
  // The extra range leaves room under the last row. A content height of 400 gives a maximum of 415
  // in the icon view, paged by the inner height, and 405 in the other views, paged by the full
  // client height.
  if (m_nViewMode == kViewIcon) {
    SetBarRange(m_pVBar, m_nContentHeight + 15, h);
  } else {
    SetBarRange(m_pVBar, m_nContentHeight + 5, client.Height());
  }
  if (!m_bVertShown) m_nVPos = 0;
  m_nHPos = 0;
  SetBarPos(m_pVBar, m_nVPos, m_nViewMode != kViewThumbnail);
  if (m_bVertShown) m_rcItemArea.right -= m_nVScrollWidth + 2;
}

void CLogListCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimised window reports a width of 0; the layout and scroll positions are then kept as they
  // were.
  if (cx <= 0) return;
  RecalcLayout();
  // Must follow RecalcLayout, which sets the new range. When the window grows, the old position
  // may lie beyond the end: with a maximum of 1000, a height of 300 and a position of 800, the
  // position is pulled back to 700. The outer max keeps it from going below 0.
  if (m_bVertShown && m_nVPos > BarMaximum(m_pVBar) - cy) {
    m_nVPos = std::max(0, BarMaximum(m_pVBar) - cy);
    SetBarPos(m_pVBar, m_nVPos, TRUE);
  }
  if (m_bHorzShown && m_nHPos > BarMaximum(m_pHBar) - cx) {
    m_nHPos = std::max(0, BarMaximum(m_pHBar) - cx);
    SetBarPos(m_pHBar, m_nHPos, TRUE);
  }
}

// ---------------------------------------------------------------------------------------------
// Painting

HFONT CLogListCtrl::ControlFont() const {
  // The face's font wins, then the font set on the control if it has a live handle, then the
  // default face, so there is a fallback at each step.
  if (m_pFace) return m_pFace->hFont[0];
  if (m_pFont && m_pFont->GetSafeHandle()) return static_cast<HFONT>(m_pFont->GetSafeHandle());
  return GetDefaultFace()->hFont[0];
}

HIMAGELIST CLogListCtrl::SmallList() const {
  return m_hSmallOverride ? m_hSmallOverride : m_imlSmall.GetSafeHandle();
}

HIMAGELIST CLogListCtrl::LargeList() const {
  return m_hSmallOverride ? m_hLargeOverride : m_imlLarge.GetSafeHandle();
}

// The control's own colour, passed as copy, is used only while no face is set; slot is an index
// into the face's colour table.
COLORREF CLogListCtrl::FaceOr(int slot, COLORREF copy) const {
  return m_pFace ? m_pFace->crColor[slot] : copy;
}

CString CLogListCtrl::LabelText(_tagKwListCtrlItem* row) const { return row->GetText(m_nLabelColumn); }

void CLogListCtrl::OnPaint() {
  CPaintDC dc(this);
  DrawContent(&dc);
  // The band is drawn straight onto the window after the finished picture. The clip region chosen
  // in DrawContent is still selected, so the band does not run over child windows. The two points
  // can lie in any order, hence the normalising.
  if (m_bRubberBand) {
    dc.SetROP2(R2_XORPEN);
    CRect band(m_ptPress, m_ptRubber);
    band.NormalizeRect();
    dc.DrawFocusRect(band);
  }
}

// Cuts the rectangles of the visible direct children out of the region, which must be in client
// coordinates of the window.
void CLogListCtrl::ExcludeChildWindowsFromRegion(CWnd* window, CRgn* region) {
  for (HWND child = ::GetTopWindow(window->m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child) || ::GetParent(child) != window->m_hWnd) continue;
    CRect rect;
    ::GetWindowRect(child, &rect);
    // GetWindowRect answers in screen coordinates, while the region is in client coordinates.
    window->ScreenToClient(&rect);
    HRGN cut = ::CreateRectRgnIndirect(&rect);
    // CombineRgn needs an existing region as its target; the empty one made here is overwritten by
    // the difference, which is then copied back into the caller's region.
    HRGN rest = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(rest, static_cast<HRGN>(region->GetSafeHandle()), cut, RGN_DIFF);
    ::CombineRgn(static_cast<HRGN>(region->GetSafeHandle()), rest, nullptr, RGN_COPY);
    ::DeleteObject(cut);
    ::DeleteObject(rest);
  }
}

// Paints the whole client into a memory bitmap and copies it over in one step to avoid flicker.
// The view painters called from here also store the header, cell, label and image rectangles that
// the hit tests read later, so a change of positions in a painter changes what a click finds.
void CLogListCtrl::DrawContent(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pDC, client.Width(), client.Height());
  HGDIOBJ oldBitmap = mem.SelectObject(bitmap.GetSafeHandle());
  mem.FillSolidRect(client, IsWindowEnabled() ? FaceOr(IDS_COLOR_LISTBOX, m_crBack)
                                              : FaceOr(IDS_COLOR_LISTBOXGRAY, m_crBackDisabled));
  // The font has to be selected before a view painter runs, because the painters measure text on
  // this context as well as draw it.
  HGDIOBJ oldFont = mem.SelectObject(ControlFont());
  mem.SetBkMode(TRANSPARENT);
  switch (m_nViewMode) {
    case kViewReport: DrawReportView(&mem, client); break;
    case kViewIcon: DrawIconView(&mem, client); break;
    case kViewTile: DrawTileView(&mem, client); break;
    case kViewThumbnail: DrawThumbnailView(&mem, client); break;
    case kViewList: DrawListView(&mem, client); break;
    default: break;
  }
  // The painters leave a scrolled origin and possibly a clip region behind. Both are undone here,
  // or the frame would be shifted and the copy below, whose source point is in logical
  // coordinates, would take the wrong part of the bitmap.
  mem.SetViewportOrg(0, 0);
  ::SelectClipRgn(mem, nullptr);
  mem.IntersectClipRect(client);
  if (m_pFace) {
    mem.Draw3dRect(client, m_pFace->crColor[IDS_COLOR_BOTTOMRIGHT], m_pFace->crColor[IDS_COLOR_TOPLEFT]);
  } else {
    mem.Draw3dRect(client, m_crFrameTopLeft, m_crFrameBottomRight);
  }
  CRgn region;
  region.CreateRectRgnIndirect(client);
  // The scroll bars and other children are left out of the copy so that it does not paint over
  // them.
  ExcludeChildWindowsFromRegion(this, &region);
  pDC->SelectClipRgn(&region);
  pDC->BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  // The old objects go back before the locals are destroyed, since a bitmap still selected into a
  // context cannot be deleted.
  mem.SelectObject(oldFont);
  mem.SelectObject(oldBitmap);
}

void CLogListCtrl::DrawReportView(CDC* pDC, CRect rect) {
  // Keeps the painters off the one-pixel frame drawn by DrawContent. The header comes before the
  // rows because DrawReportRows sets a clip region that starts below it.
  rect.DeflateRect(1, 1);
  if (m_bShowHeader) DrawHeader(pDC, rect);
  DrawReportRows(pDC, rect);
}

// Paints in layers: the scrolling columns, then the frozen ones over them, then the drag image,
// and last the corner above the row headers, which covers whatever has scrolled beneath it.
void CLogListCtrl::DrawHeader(CDC* pDC, const CRect& rect) {
  const int w = rect.Width();
  // From here on x is a content coordinate. With m_nHPos at 100, a column at 150 appears at 51,
  // while something drawn at m_nHPos + 20 stays at 21 however far the list is scrolled.
  pDC->SetViewportOrg(1 - m_nHPos, 0);
  pDC->SetTextColor(m_crText);
  const CRect band(m_nHPos, 2, m_nHPos + w, m_nHeaderHeight);
  pDC->FillSolidRect(band, m_crHeader);
  if (m_b3dFrames) pDC->Draw3dRect(band, m_crFrameBottomRight, m_crFrameTopLeft);
  int x = m_nRowHeaderWidth;
  for (int i = 0; i < GetColumnCount(); ++i) {
    _tagKwListCtrlColumn* column = m_arrColumns[i];
    // The index is renewed from the position in the array, since DrawHeaderCell compares it with
    // the pressed column, the drop index and the last column.
    column->nIndex = i;
    // An empty rectangle can contain no point, so a hidden column cannot be hit, and x is not
    // moved on for it.
    if (!column->bVisible) {
      ::SetRectEmpty(&column->rcHeader);
      continue;
    }
    column->rcHeader = CRect(x, 2, x + column->nWidth, m_nHeaderHeight);
    // Rectangles are stored for columns outside the view too, but only those that are in view and
    // not frozen are drawn in this pass.
    if (x + column->nWidth >= m_nHPos && i > m_nLastFrozenColumn && x <= m_nHPos + w) {
      DrawHeaderCell(pDC, column, column->rcHeader);
    }
    x += column->nWidth;
  }
  // The frozen pass counts x from the view's left edge and adds m_nHPos, so these columns do not
  // move. Their rectangles are replaced with the shifted ones for the hit test, and each is filled
  // first to cover headings scrolled under it. A negative m_nLastFrozenColumn freezes nothing.
  x = m_nRowHeaderWidth;
  for (int i = 0; i <= m_nLastFrozenColumn && i < GetColumnCount() && x <= w; ++i) {
    _tagKwListCtrlColumn* column = m_arrColumns[i];
    if (!column->bVisible) continue;
    column->rcHeader = CRect(m_nHPos + x, 2, m_nHPos + x + column->nWidth, m_nHeaderHeight);
    pDC->FillSolidRect(&column->rcHeader, m_crHeader);
    DrawHeaderCell(pDC, column, column->rcHeader);
    x += column->nWidth;
  }
  // SRCPAINT ors the drag image with the header, so the heading beneath shows through its dark
  // parts. The copy starts at 1, 1 to leave out the image's first row and column.
  if (m_nMouseState == 10 && m_bmColumnDrag.GetSafeHandle()) {
    CDC image;
    image.CreateCompatibleDC(pDC);
    HGDIOBJ old = image.SelectObject(m_bmColumnDrag.GetSafeHandle());
    pDC->BitBlt(m_rcColumnDrag.left, m_rcColumnDrag.top, m_rcColumnDrag.Width() - 1,
                m_rcColumnDrag.Height() - 1, &image, 1, 1, SRCPAINT);
    image.SelectObject(old);
  }
  // A width of 0 or 1 counts as having no row headers.
  if (m_nRowHeaderWidth > 1) {
    pDC->FillSolidRect(CRect(m_nHPos - 1, 2, m_nHPos + m_nRowHeaderWidth - 1, m_nHeaderHeight - 1), m_crHeader);
    if (!m_strRowHeaderHeading.IsEmpty()) {
      CRect text(m_nHPos + 5, 2, m_nHPos + m_nRowHeaderWidth - 5, m_nHeaderHeight - 1);
      pDC->DrawText(m_strRowHeaderHeading, text, kCornerFormat);
    }
    if (m_b3dFrames) {
      pDC->Draw3dRect(CRect(m_nHPos, 2, m_nHPos + m_nRowHeaderWidth, m_nHeaderHeight), m_crFrameTopLeft,
                      m_crFrameBottomRight);
    }
  }
}

// Draws the image before a cell's text and moves the text's rectangle past it.
void CLogListCtrl::DrawImageAndText(CDC* pDC, CRect rect, int alignment, HIMAGELIST list, int image,
                                    const CString& text, BOOL bCentreMinimum) {
  const int textWidth = pDC->GetTextExtent(text).cx;
  const SIZE size = IconSize(list);
  // The image is dropped when it would not fit with 4 pixels to spare in width or is not lower
  // than the rectangle; the text then has the whole rectangle to itself.
  if (HasImage(list, image) && size.cx + 4 < rect.Width() && size.cy < rect.Height()) {
    const int y = rect.top + (rect.Height() - size.cy) / 2;
    int x = rect.left + 2;
    // In a rectangle from 0 to 100 with a 16 wide image and 40 wide text, right alignment puts the
    // image at 40 and the text ends at 100. Centring gives an offset of 22, so the image is at 22
    // and the text starts at 40. Text too long for the space is held by the max calls from pushing
    // the image off the left side.
    if (alignment == 2) {
      x = std::max<int>(rect.left + 2, rect.right - 4 - size.cx - textWidth);
    } else if (alignment == 1) {
      const int offset = (rect.Width() - size.cx - textWidth - 4) / 2 + 2;
      x = rect.left + (bCentreMinimum ? std::max(2, offset) : offset);
    }
    DrawImage(pDC, list, image, x, y);
    rect.left = x + size.cx + 2;
    // The rectangle is narrowed to the text itself, from 40 to 80 in that example. Otherwise
    // DrawText would centre the text in all the remaining space and leave a gap after the image.
    if (alignment == 1) rect.right = std::min<int>(rect.right, rect.left + textWidth);
  }
  pDC->DrawText(text, rect, alignment | kCellFormat);
}

// The rectangle is a copy that shrinks as the arrow and margins take their share; frames and
// markers use column->rcHeader, which keeps the full size.
void CLogListCtrl::DrawHeaderCell(CDC* pDC, _tagKwListCtrlColumn* column, CRect rect) {
  if (column->nFormat == 0) rect.left += 4;
  if (column->nFormat == 2) rect.right -= 4;
  // A column with an image number uses the header list they share; otherwise image 0 of the
  // column's own list is tried, and an empty list draws nothing.
  HIMAGELIST list = column->nImage >= 0 ? m_imlHeader.GetSafeHandle() : column->imageList.GetSafeHandle();
  const int image = column->nImage >= 0 ? column->nImage : 0;
  // A header not higher than the text shows the image alone, without heading or arrow.
  if (m_nHeaderHeight > m_szText.cy) {
    if (m_bHeaderSort && column->nWidth > 20 && m_nHeaderHeight > 16 && column->bSortable &&
        column->bSortMark) {
      const int textWidth = pDC->GetTextExtent(column->strHeading).cx;
      // The arrow follows the heading. In a column from 0 to 100 with 40 wide text it stands at 59
      // for left and 85 for centred headings, the limits keeping it inside a narrow column. For
      // right alignment it is placed at 81, near the edge, and the heading ends before it at 65.
      int x;
      if (column->nFormat == 2) {
        x = rect.right - 15;
        rect.right = x;
        x = std::max<int>(x, rect.left + 10);
      } else if (column->nFormat == 1) {
        x = std::min<int>(rect.right - 5, rect.left + (rect.Width() + textWidth) / 2 + 15);
      } else {
        x = std::min<int>(textWidth + rect.left + 15, rect.right - 10);
      }
      DrawTriangleArrow(pDC, column->bSortAscending ? 0 : 1, x, rect.top + (m_nHeaderHeight - 16) / 2);
      rect.right -= 16;
    }
    DrawImageAndText(pDC, rect, column->nFormat, list, image, column->strHeading, TRUE);
  } else {
    DrawImageAndText(pDC, rect, column->nFormat, list, image, CString(), TRUE);
  }
  const CRect& header = column->rcHeader;
  if (m_b3dFrames) {
    // Swapping the two frame colours makes the pressed header look sunken.
    const BOOL pressed = column->nIndex == m_nPressedColumn;
    pDC->Draw3dRect(&header, pressed ? m_crFrameTopLeft : m_crFrameBottomRight,
                    pressed ? m_crFrameBottomRight : m_crFrameTopLeft);
    if (column->nIndex == GetColumnCount() - 1) {
      pDC->Draw3dRect(CRect(header.right, header.top, header.right + 1, header.bottom - 1), m_crFrameTopLeft,
                      m_crFrameBottomRight);
    }
  }
  // The drop index names a gap, not a column: with 4 columns it runs from 0 to 4. Gaps 0 to 3 are
  // marked on the left edge of that column, and gap 4 on the right edge of the last one.
  if (m_nMouseState == 10) {
    if (m_nDropIndex == column->nIndex) {
      pDC->Draw3dRect(CRect(header.left - 1, header.top, header.left + 1, header.bottom), m_crMarker, m_crMarker);
    } else if (m_nDropIndex == GetColumnCount() && column->nIndex == GetColumnCount() - 1) {
      pDC->Draw3dRect(CRect(header.right - 1, header.top, header.right + 1, header.bottom), m_crMarker, m_crMarker);
    }
  }
}

// Walks all rows, not just those in view, because the hit test needs cell rectangles for the
// others too. Rows in view go through DrawReportRow, the rest only have their rectangles stored.
void CLogListCtrl::DrawReportRows(CDC* pDC, const CRect& rect) {
  // A clip region is in device coordinates, so the scrolled origin set below does not shift it.
  // Selecting it makes a copy, which is why it can be deleted at once.
  HRGN clip = ::CreateRectRgn(m_rcItemArea.left, m_bShowHeader ? m_rcItemArea.top + 1 : 0,
                              m_rcItemArea.right - 1, m_rcItemArea.bottom - 1);
  ::SelectClipRgn(*pDC, clip);
  ::DeleteObject(clip);
  // This pen stays selected through the loop because DrawSubItem draws its grid lines with
  // whatever pen it finds; the marker pen below must therefore be swapped back after each use.
  CPen pen(PS_SOLID, 1, m_crGridLine);
  HGDIOBJ oldPen = pDC->SelectObject(pen.GetSafeHandle());
  // Rows are laid out in content coordinates starting below the header, so at scroll position 0
  // the first row touches its lower edge. HitTestReport adds the scroll position to get back to
  // the same coordinates.
  int y = m_bShowHeader ? m_nHeaderHeight : 0;
  pDC->SetViewportOrg(1 - m_nHPos, -m_nVPos);
  const int count = GetItemCount();
  for (int i = 0; i < count; ++i) {
    _tagKwListCtrlItem* row = m_arrItems[i];
    row->nIndex = i;
    // Row numbers start at 1 and replace the row's text on each paint, so a moved row shows its
    // new number.
    if (m_bRowNumbers) row->strRowText.Format(L"%d", i + 1);
    row->rcRow = CRect(rect.left, y, rect.right, y + m_nRowHeight);
    if (y + m_nRowHeight < m_nVPos || y > m_nVPos + rect.Height()) {
      int x = m_nRowHeaderWidth;
      for (int j = 0; j < row->arrCells.GetSize() && j < GetColumnCount(); ++j) {
        _tagKwListCtrlItemData* cell = row->arrCells[j];
        if (!m_arrColumns[j]->bVisible) {
          ::SetRectEmpty(&cell->rcCell);
          continue;
        }
        cell->rcCell = CRect(x, y, x + m_arrColumns[j]->nWidth, y + m_nRowHeight);
        x += m_arrColumns[j]->nWidth;
      }
    } else {
      pDC->SetTextColor(IsHighlighted(row) ? m_crTextSelected : m_crText);
      DrawReportRow(pDC, row, y, rect);
      if (m_nMouseState == 22) {
        const int right = std::min<int>(rect.right, m_nContentWidth + m_nRowHeaderWidth);
        CPen marker(PS_SOLID, 1, m_crMarker);
        HGDIOBJ old = pDC->SelectObject(marker.GetSafeHandle());
        // INT_MIN stands for no line. One line goes above the row at the drop index; the second
        // goes below the last row when the index equals the number of rows.
        for (int line : {m_nDropIndex == i ? y : INT_MIN,
                         i == count - 1 && m_nDropIndex == count ? y + m_nRowHeight : INT_MIN}) {
          if (line == INT_MIN) continue;
          pDC->MoveTo(rect.left, line);
          pDC->LineTo(right, line);
        }
        pDC->SelectObject(old);
      }
    }
    y += m_nRowHeight;
    m_nItemsBottom = y;
  }
  pDC->SelectObject(oldPen);
}

// DrawSubItem stores the cell's rectangle itself, so only the owner-drawn branch has to do it
// here. The frozen pass of DrawReportRow depends on this to replace the scrolled rectangle.
void CLogListCtrl::PaintCell(CDC* pDC, _tagKwListCtrlItem* row, int column, const CRect& rect) {
  _tagKwListCtrlItemData* cell = row->arrCells[column];
  if (cell->bOwnerDraw) {
    cell->rcCell = rect;
    DrawOwnerCell(pDC, row, cell);
  } else {
    DrawSubItem(pDC, row, column, rect);
  }
}

void CLogListCtrl::DrawReportRow(CDC* pDC, _tagKwListCtrlItem* row, int y, const CRect& rect) {
  const COLORREF fill = m_pFace ? m_pFace->crColor[IDS_COLOR_WINDOW] : m_crHeader;
  const COLORREF topLeft = m_pFace ? m_pFace->crColor[IDS_COLOR_BOTTOMRIGHT] : m_crFrameTopLeft;
  const COLORREF bottomRight = m_pFace ? m_pFace->crColor[IDS_COLOR_TOPLEFT] : m_crFrameBottomRight;
  // A row may have more or fewer cells than there are columns; only the pairs that exist on both
  // sides are used.
  const int cells = static_cast<int>(std::min<INT_PTR>(row->arrCells.GetSize(), m_arrColumns.GetSize()));
  int x = m_nRowHeaderWidth;
  for (int j = 0; j < cells; ++j) {
    _tagKwListCtrlColumn* column = m_arrColumns[j];
    _tagKwListCtrlItemData* cell = row->arrCells[j];
    if (!column->bVisible) {
      ::SetRectEmpty(&cell->rcCell);
      continue;
    }
    const CRect box(x, y, x + column->nWidth, y + m_nRowHeight);
    cell->rcCell = box;
    // Frozen cells are skipped in this pass but still take up their width, so that the columns
    // after them start at the right place.
    if (box.right >= m_nHPos && j > m_nLastFrozenColumn) PaintCell(pDC, row, j, box);
    x = box.right;
    // Columns past the right edge need no painting, so the walk stops early, except while
    // m_bDragCursor is set.
    if (!m_bDragCursor && x > m_nHPos + rect.Width()) break;
  }
  // Frozen cells are painted after the scrolling ones and shifted by m_nHPos. Each is filled
  // first, because cells scrolled beneath it are already on the bitmap.
  x = m_nRowHeaderWidth;
  for (int j = 0; j <= m_nLastFrozenColumn && j < cells && x <= rect.Width(); ++j) {
    _tagKwListCtrlColumn* column = m_arrColumns[j];
    if (!column->bVisible) continue;
    const CRect box(m_nHPos + x, y, m_nHPos + x + column->nWidth, y + m_nRowHeight);
    FillBelowTop(pDC, box, fill);
    PaintCell(pDC, row, j, box);
    x += column->nWidth;
  }
  if (m_nRowHeaderWidth > 1) {
    CRect box(m_nHPos, y, m_nHPos + m_nRowHeaderWidth, y + m_nRowHeight + 1);
    // Rows after the first start one pixel lower, which spares the line at the bottom of the
    // header box above.
    if (row->nIndex > 0) box.top += 1;
    pDC->FillSolidRect(box, fill);
    // With row headers shown, rcRow ends up as the header box alone, not the whole row set in
    // DrawReportRows.
    row->rcRow = box;
    if (m_b3dFrames) pDC->Draw3dRect(box, topLeft, bottomRight);
    if (m_nRowHeight > m_szText.cy) {
      if (row->nRowAlign == 0) box.left += 4;
      if (row->nRowAlign == 2) box.right -= 4;
      // A negative nReportImage means the row brings its own list, from which image 0 is drawn.
      const BOOL own = row->nReportImage < 0;
      DrawImageAndText(pDC, box, row->nRowAlign, own ? row->imageList.GetSafeHandle() : SmallList(),
                       own ? 0 : row->nReportImage, row->strRowText, FALSE);
    }
  }
}

void CLogListCtrl::DrawSubItem(CDC* pDC, _tagKwListCtrlItem* row, int column, CRect rect) {
  _tagKwListCtrlItemData* cell = row->arrCells[column];
  cell->rcCell = rect;
  // The selection colour takes the place of the row's colour, while a cell fill is laid over
  // either, inset by 2. Zero means no colour for crBack, crFill and crText, so pure black cannot
  // be asked for through them.
  if (IsHighlighted(row)) {
    FillBelowTop(pDC, rect, FaceOr(IDS_COLOR_LISTBOX_SELECTBACK, m_crSelectFill));
  } else if (row->crBack) {
    FillBelowTop(pDC, rect, row->crBack);
  }
  if (cell->crFill) {
    CRect box(rect);
    box.DeflateRect(2, 2);
    pDC->FillSolidRect(box, cell->crFill);
    pDC->Draw3dRect(box, 0, 0);
  }
  if (m_bGridLines) {
    // The bottom line lies at rect.bottom, the first pixel row of the next row, which FillBelowTop
    // spares. LineTo leaves out its end point, so aiming at left - 1 still covers the left pixel.
    pDC->MoveTo(rect.right - 1, rect.top);
    pDC->LineTo(rect.right - 1, rect.bottom);
    pDC->LineTo(rect.left - 1, rect.bottom);
  }
  // Rows no higher than the text show just their fills and grid lines.
  if (m_nRowHeight <= m_szText.cy) return;
  // In a check column the text is the state and is not drawn: empty picks glyph 0, any text picks
  // glyph 1. If the glyph or its size cannot be had, the cell stays blank.
  if (m_arrColumns[column]->nEditor == kEditorCheck) {
    HBITMAP glyph = GetCurrentFaceBitmap(cell->strText.IsEmpty() ? 0 : 1);
    BITMAP info = {};
    if (glyph && ::GetObjectW(glyph, sizeof(info), &info)) {
      CDC image;
      image.CreateCompatibleDC(pDC);
      HGDIOBJ old = image.SelectObject(glyph);
      pDC->BitBlt(rect.left + (rect.Width() - info.bmWidth) / 2, rect.top + (rect.Height() - info.bmHeight) / 2,
                  info.bmWidth, info.bmHeight, &image, 0, 0, SRCCOPY);
      image.SelectObject(old);
    }
    return;
  }
  if (cell->nAlign == 0) rect.left += 4;
  if (cell->nAlign == 2) rect.right -= 4;
  // Either branch yields the colour that was in force, so the last line puts back the row's colour
  // for the next cell.
  const COLORREF oldText = cell->crText ? pDC->SetTextColor(cell->crText) : pDC->GetTextColor();
  HIMAGELIST list = cell->imageList.GetSafeHandle() ? cell->imageList.GetSafeHandle() : SmallList();
  DrawImageAndText(pDC, rect, cell->nAlign, list, cell->nImage, cell->strText, TRUE);
  pDC->SetTextColor(oldText);
}

void CLogListCtrl::DrawIconImage(CDC* pDC, _tagKwListCtrlItem* row, int x, int y) {
  HIMAGELIST list = LargeList();
  // The background colour belongs to the image list, not to this drawing, so it is put back
  // straight after; other items and users of the list would otherwise inherit it.
  if (IsHighlighted(row) && list) {
    const COLORREF old = ImageList_SetBkColor(list, GetDefaultFace()->crColor[IDS_COLOR_HIGHLIGHT]);
    DrawImage(pDC, list, row->nLargeImage, x, y, ILD_TRANSPARENT | ILD_BLEND50);
    ImageList_SetBkColor(list, old);
  } else {
    DrawImage(pDC, list, row->nLargeImage, x, y);
  }
}

// Needs rcCell and nIndex to be set for this paint. The gap before an item is marked 2 pixels left
// of its cell; the gap after the last item, when the drop index equals the item count, 2 pixels
// right of it.
void CLogListCtrl::DrawDropMarker(CDC* pDC, _tagKwListCtrlItem* row) {
  if (m_nMouseState != 22) return;
  CPen marker(PS_SOLID, 1, m_crMarker);
  HGDIOBJ old = pDC->SelectObject(marker.GetSafeHandle());
  const RECT& cell = row->rcCell;
  if (m_nDropIndex == row->nIndex) {
    pDC->MoveTo(cell.left - 2, cell.top + 2);
    pDC->LineTo(cell.left - 2, cell.bottom - 2);
  }
  if (row->nIndex == GetItemCount() - 1 && m_nDropIndex == GetItemCount()) {
    pDC->MoveTo(cell.right + 2, cell.top + 2);
    pDC->LineTo(cell.right + 2, cell.bottom - 2);
  }
  pDC->SelectObject(old);
}

void CLogListCtrl::DrawIconView(CDC* pDC, CRect rect) {
  const int barWidth = m_bVertShown ? m_nVScrollWidth : 0;
  rect.right -= barWidth;
  HRGN clip = ::CreateRectRgnIndirect(&m_rcItemArea);
  ::SelectClipRgn(*pDC, clip);
  ::DeleteObject(clip);
  pDC->SetViewportOrg(1 - m_nHPos, -m_nVPos);
  const SIZE cell = GridCell();
  const int sx = m_nSpacingX, sy = m_nSpacingY;
  int x = 5, y = 0;
  const int count = GetItemCount();
  // The first pass only places the items, on or off screen, so that the hit test knows them all.
  // It also resets label rectangles that a selected item enlarged in an earlier paint.
  for (int i = 0; i < count; ++i) {
    _tagKwListCtrlItem* row = m_arrItems[i];
    row->nIndex = i;
    row->rcCell = CRect(x + sx, y + sy, x + cell.cx, y + cell.cy);
    row->rcLabel = CRect(x + sx + 1, y + m_szIcon.cy + sy + 6, x + cell.cx - 1, y + cell.cy + 6);
    row->rcImage = CRect(x + sx, y + sy + 3, x + cell.cx, y + m_szIcon.cy + sy + 3);
    // The test asks whether another cell would still fit after this one. With a width of 300 and
    // cells of 90, items go to 5, 95 and 185; at 185 the sum is 365, so the next item starts a new
    // row.
    if (x + 2 * cell.cx > rect.Width()) {
      x = 5;
      y += cell.cy;
    } else {
      x += cell.cx;
    }
  }
  const int iconWidth = IconSize(LargeList()).cx;
  // Painted from last to first so that earlier items end up on top: the wrapped label of a
  // selected item can reach into the row below, which is already drawn by then.
  for (int i = count - 1; i >= 0; --i) {
    _tagKwListCtrlItem* row = m_arrItems[i];
    if (row->rcCell.bottom < m_nVPos || row->rcCell.top > m_nVPos + rect.Height()) continue;
    const CRect image(row->rcImage);
    if (!IsHighlighted(row) && row->crBack) pDC->FillSolidRect(&row->rcLabel, row->crBack);
    DrawIconImage(pDC, row, image.left + std::max(0, (image.Width() - iconWidth) / 2), image.top);
    if (m_bShowLabels) {
      const CString text = LabelText(row);
      if (IsHighlighted(row)) {
        pDC->SetTextColor(m_crTextSelected);
        // The wrapped rectangle is stored back in the row, so a click on the enlarged label counts
        // as a hit on the label.
        row->rcLabel = WrappedLabelRect(*pDC, text, row->rcLabel);
        pDC->FillSolidRect(&row->rcLabel, m_crSelectFill);
        pDC->DrawText(text, &row->rcLabel, kWrappedFormat);
      } else {
        pDC->SetTextColor(m_crText);
        pDC->DrawText(text, &row->rcLabel, kLabelFormat);
      }
    }
    DrawDropMarker(pDC, row);
  }
  // The guard matters because an empty list has no last item to read.
  if (count > 0) m_nItemsBottom = m_arrItems[count - 1]->rcCell.bottom;
  rect.right += barWidth;
  HRGN back = ::CreateRectRgnIndirect(&rect);
  ::SelectClipRgn(*pDC, back);
  ::DeleteObject(back);
}

// Pixels are fetched when first needed. The wanted size is written into the row before the
// callback runs, and a refusal sets it to 0 x 0. As long as pThumbPixels stays null, the callback
// is asked again on each paint of the row.
BOOL CLogListCtrl::EnsureThumbnail(_tagKwListCtrlItem* row) {
  if (!row->pThumbPixels && m_pfnThumbnail) {
    row->nThumbWidth = m_szThumb.cx;
    row->nThumbHeight = m_szThumb.cy;
    if (!m_pfnThumbnail(row, this)) row->nThumbWidth = row->nThumbHeight = 0;
  }
  return row->pThumbPixels && row->nThumbWidth > 0 && row->nThumbHeight > 0;
}

void CLogListCtrl::DrawThumbnailPixels(CDC* pDC, _tagKwListCtrlItem* row, const RECT& rect) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = row->nThumbWidth;
  // A negative height tells GDI that the first row of pixels is the top one; a positive height
  // would show the picture upside down.
  info.bmiHeader.biHeight = -row->nThumbHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const int oldMode = pDC->SetStretchBltMode(COLORONCOLOR);
  ::StretchDIBits(*pDC, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, 0,
                  row->nThumbWidth, row->nThumbHeight, row->pThumbPixels, &info, DIB_RGB_COLORS, SRCCOPY);
  pDC->SetStretchBltMode(oldMode);
}

void CLogListCtrl::DrawThumbnailView(CDC* pDC, CRect rect) {
  if (m_bVertShown) rect.right -= m_nVScrollWidth;
  const SIZE cell = GridCell();
  // Whole columns are centred in the width. With a width of 500, cells of 120 and a spacing of 10,
  // there are 4 columns and x0 is 5. The cell width must not be 0.
  const int columns = rect.Width() / cell.cx;
  const int x0 = (rect.Width() - columns * cell.cx - m_nSpacingX) / 2;
  pDC->SetViewportOrg(-m_nHPos, -m_nVPos);
  const int sx = m_nSpacingX, sy = m_nSpacingY;
  const SIZE icon = IconSize(LargeList());
  int x = x0, y = 0;
  for (int i = 0; i < GetItemCount(); ++i) {
    _tagKwListCtrlItem* row = m_arrItems[i];
    row->nIndex = i;
    if (m_bRowNumbers) row->strRowText.Format(L"%d", i + 1);
    // The cell is 6 wider than the thumbnail, which leaves a margin of 3 on each side for the
    // image and label rectangles.
    row->rcCell = CRect(x + sx, y + sy, x + sx + m_szThumb.cx + 6, y + cell.cy);
    row->rcRow = row->rcCell;
    row->rcLabel = CRect(x + sx + 3, y + m_szThumb.cy + sy + 6, x + sx + m_szThumb.cx + 3, y + cell.cy);
    row->rcImage = CRect(x + sx + 3, y + sy + 3, x + sx + m_szThumb.cx + 3, y + m_szThumb.cy + sy + 3);
    // The test also limits the thumbnail callback to items in view, so a long list does not load
    // all its pictures at once.
    if (row->rcCell.bottom >= m_nVPos && row->rcCell.top <= m_nVPos + rect.Height()) {
      const BOOL lit = IsHighlighted(row);
      pDC->SetTextColor(lit ? m_crTextSelected : m_crText);
      pDC->FillSolidRect(&row->rcCell, lit ? m_crSelectFill : row->crBack ? row->crBack : m_crHeader);
      pDC->Draw3dRect(&row->rcCell, m_crFrameBottomRight, m_crFrameTopLeft);
      const CRect image(row->rcImage);
      if (EnsureThumbnail(row)) {
        DrawThumbnailPixels(pDC, row, FitThumbnail(image, row->nThumbWidth, row->nThumbHeight));
      } else {
        // Without a thumbnail the large icon is centred instead; one bigger than the image area
        // starts at its top left corner.
        DrawImage(pDC, LargeList(), row->nLargeImage, image.left + std::max<int>(0, (image.Width() - icon.cx) / 2),
                  image.top + std::max<int>(0, (image.Height() - icon.cy) / 2));
      }
      pDC->Draw3dRect(image, m_crFrameTopLeft, m_crFrameBottomRight);
      if (m_bShowLabels) pDC->DrawText(LabelText(row), &row->rcLabel, kLabelFormat);
      DrawDropMarker(pDC, row);
    }
    x += cell.cx;
    // The wrap test comes after the step, so the first item of a row is placed even when the view
    // is narrower than a cell.
    if (x + cell.cx > rect.Width()) {
      y += cell.cy;
      x = x0;
    }
    m_nItemsBottom = row->rcCell.bottom;
  }
}

void CLogListCtrl::DrawTileView(CDC* pDC, CRect rect) {
  if (m_bVertShown) rect.right -= m_nVScrollWidth;
  pDC->SetViewportOrg(1 - m_nHPos, -m_nVPos);
  const SIZE cell = GridCell();
  const int sx = m_nSpacingX, sy = m_nSpacingY;
  const int tileHeight = IconSize(SmallList()).cy;
  int x = 5, y = 0;
  for (int i = 0; i < GetItemCount(); ++i) {
    _tagKwListCtrlItem* row = m_arrItems[i];
    row->nIndex = i;
    row->rcCell = CRect(x + sx, y + sy, x + cell.cx, y + cell.cy);
    row->rcLabel = CRect(x + m_szTile.cx + sx + 10, y + sy, x + cell.cx, y + cell.cy);
    row->rcImage = CRect(x + sx + 4, y + sy, x + m_szTile.cx + sx + 10, y + cell.cy);
    if (row->rcCell.bottom >= m_nVPos && row->rcCell.top <= m_nVPos + rect.Height()) {
      const CString text = LabelText(row);
      if (IsHighlighted(row)) {
        pDC->SetTextColor(m_crTextSelected);
        // The box is filled before the text is drawn and fits the measured text, not the whole
        // label area of the tile.
        pDC->FillSolidRect(TextBox(row->rcLabel, pDC->GetTextExtent(text), TRUE), m_crSelectFill);
      } else {
        pDC->SetTextColor(m_crText);
      }
      const CRect image(row->rcImage);
      DrawImage(pDC, SmallList(), row->nSmallImage, image.left,
                image.top + std::max(0, (image.Height() - tileHeight) / 2));
      pDC->DrawText(text, &row->rcLabel, kCellFormat);
      DrawDropMarker(pDC, row);
    }
    x += cell.cx;
    if (x + cell.cx > rect.Width()) {
      x = 5;
      y += cell.cy;
    }
    m_nItemsBottom = row->rcCell.bottom;
  }
}

void CLogListCtrl::DrawListView(CDC* pDC, CRect rect) {
  // Cells and labels keep the width from before the bar is taken off. What runs under the bar is
  // not seen, because DrawContent leaves child windows out of its copy.
  const int full = rect.Width();
  if (m_bVertShown) rect.right -= m_nVScrollWidth;
  pDC->SetViewportOrg(1 - m_nHPos, -m_nVPos);
  const SIZE cell = GridCell();
  const int sx = m_nSpacingX, sy = m_nSpacingY;
  const int tileHeight = IconSize(SmallList()).cy;
  int y = 3;
  for (int i = 0; i < GetItemCount(); ++i) {
    _tagKwListCtrlItem* row = m_arrItems[i];
    row->nIndex = i;
    row->rcCell = CRect(sx + 5, y + sy, full + 5, y + cell.cy);
    row->rcLabel = CRect(sx + m_szTile.cx + 15, y + sy, full + 5, y + cell.cy);
    row->rcImage = CRect(sx + 9, y + sy, sx + m_szTile.cx + 15, y + cell.cy);
    if (row->rcCell.bottom >= m_nVPos && row->rcCell.top <= m_nVPos + rect.Height()) {
      const CString text = LabelText(row);
      // The box is worked out before the selection test because an unselected row with a colour of
      // its own fills the same area.
      const CRect box = TextBox(row->rcLabel, pDC->GetTextExtent(text), FALSE);
      if (IsHighlighted(row)) {
        pDC->FillSolidRect(box, m_crSelectFill);
        pDC->SetTextColor(m_crTextSelected);
      } else {
        if (row->crBack) pDC->FillSolidRect(box, row->crBack);
        pDC->SetTextColor(m_crText);
      }
      const CRect image(row->rcImage);
      DrawImage(pDC, SmallList(), row->nSmallImage, image.left,
                image.top + std::max(0, (image.Height() - tileHeight) / 2));
      pDC->DrawText(text, &row->rcLabel, kListFormat);
      DrawDropMarker(pDC, row);
    }
    y += cell.cy;
    m_nItemsBottom = row->rcCell.bottom;
  }
}

// ---------------------------------------------------------------------------------------------
// Hit tests

// Cells take their rectangles when they are painted, and a paint waits for an empty queue: rows
// put in since the last paint get theirs here before a click or an edit looks for them.
void CLogListCtrl::PaintPendingRows() {
  // UpdateWindow paints at once, before it returns, if part of the window is invalid. A hidden
  // window is not painted, so its rectangles stay as they were.
  if (m_hWnd && ::IsWindowVisible(m_hWnd)) UpdateWindow();
}

// Takes client coordinates. The pending paint must come first, as both tests only compare the
// point with rectangles stored by the painters.
BOOL CLogListCtrl::HitTest(_tagLogListHitInfo* out, int x, int y) {
  PaintPendingRows();
  *out = _tagLogListHitInfo();
  return m_nViewMode == kViewReport ? HitTestReport(out, x, y) : HitTestGrid(out, x, y);
}

BOOL CLogListCtrl::HitTestReport(_tagLogListHitInfo* out, int x, int y) {
  // For a hit in the header nRow carries the column's index and pObject the column. A miss there
  // returns FALSE with nArea already set to 1, and the rows are not searched.
  if (y < m_nHeaderHeight && m_bShowHeader) {
    out->nArea = 1;
    // Only the horizontal scroll is added, since the header does not move with the rows.
    const POINT point = {x + m_nHPos, y};
    for (int i = 0; i < GetColumnCount(); ++i) {
      _tagKwListCtrlColumn* column = m_arrColumns[i];
      if (!column->bVisible || !::PtInRect(&column->rcHeader, point)) continue;
      out->nRow = i;
      out->pObject = column;
      out->nEdge = 0;
      // In a column from 100 to 200, points up to 104 give edge 1 and points from 196 give edge 2.
      // The left edge is tested first and wins in a column too narrow for both zones.
      if (m_bResizing) {
        if (point.x <= column->rcHeader.left + 4) {
          out->nEdge = 1;
        } else if (point.x >= column->rcHeader.right - 4) {
          out->nEdge = 2;
        }
      }
      return TRUE;
    }
    return FALSE;
  }
  const POINT point = {x + m_nHPos, y + m_nVPos};
  for (int i = 0; i < GetItemCount(); ++i) {
    _tagKwListCtrlItem* row = m_arrItems[i];
    // Cells are tried from the lowest index up, so a frozen cell is found before a scrolled one
    // lying under it at the same point.
    for (int j = 0; j < row->arrCells.GetSize(); ++j) {
      if (!::PtInRect(&row->arrCells[j]->rcCell, point)) continue;
      out->nRow = i;
      out->nColumn = j;
      out->pObject = row->arrCells[j];
      return TRUE;
    }
  }
  return FALSE;
}

// Finds the first item whose cell holds the point. Label and image are told apart afterwards, the
// label winning where they overlap, so both flags are never set together.
BOOL CLogListCtrl::HitTestGrid(_tagLogListHitInfo* out, int x, int y) {
  const POINT point = {x + m_nHPos, y + m_nVPos};
  for (int i = 0; i < GetItemCount(); ++i) {
    _tagKwListCtrlItem* row = m_arrItems[i];
    if (!::PtInRect(&row->rcCell, point)) continue;
    out->nRow = i;
    out->nColumn = 0;
    out->bOnLabel = ::PtInRect(&row->rcLabel, point);
    out->bOnImage = !out->bOnLabel && ::PtInRect(&row->rcImage, point);
    // Unlike the report view, which hands out the cell, this is the address of the item's slot in
    // the array, so it must not be kept once items are added or removed.
    out->pObject = m_arrItems.GetData() + i;
    return TRUE;
  }
  return FALSE;
}

}  // namespace NS_KwWinCtrl
