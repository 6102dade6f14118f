/*
 * Keeps the strings of a combo's drop-down list, draws them row by row and turns mouse input into
 * a choice or a cancel. The pure functions at the top work out sort places and scroll positions;
 * the window methods apply their results to the top row, the visible row count and the selection.
 * Those three numbers are shared by painting, hit testing and the scroll bar, so a change to the
 * items or the size has to pass through the row count and then the bar update. While open, the
 * list expects to hold the mouse capture, lends it to its bar for a scroll and hands it to the
 * combo on closing. The outcome reaches the combo as WM_KWCOMBO_SELENDOK with the row index or as
 * WM_KWCOMBO_SELENDCANCEL.
 */
#include "controls/CKwDropDownWnd.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "controls/CKwMatchPronounce.h"
#include "controls/CKwPaintBuffer.h"
#include "controls/KwDrawing.h"
#include "controls/KwMessages.h"

namespace NS_KwWinCtrl {

namespace {

// Live list objects: the first one registers the window class and the last one unregisters it.
int g_listCount = 0;

// The text as the ANSI code page writes it, upper-cased first.
std::string SortKey(const CString& text) {
  // Upper-casing first makes the sort order ignore case.
  const CString upper = UpperCaseText(text);
  // The first call only measures. The explicit length keeps a terminator out of the count, and an
  // empty text gives 0 and so an empty key, which sorts first.
  const int size = ::WideCharToMultiByte(CP_ACP, 0, upper, upper.GetLength(), nullptr, 0, nullptr,
                                         nullptr);
  std::string bytes(static_cast<size_t>(std::max(size, 0)), '\0');
  if (size > 0) {
    ::WideCharToMultiByte(CP_ACP, 0, upper, upper.GetLength(), &bytes[0], size, nullptr, nullptr);
  }
  return bytes;
}

// std::string compares its chars as unsigned bytes.
static_assert(std::char_traits<char>::lt(static_cast<char>(0x7F), static_cast<char>(0x80)),
              "bytes compare unsigned");

}  // namespace

// Returns the first place whose key is not smaller, so a duplicate goes in front of its equals.
// With "b" and "d" present, "c" gets 1, "B" gets 0 and "e" gets 2, the end. The items must already
// be in this order.
int SortedInsertIndex(const CStringArray& items, const CString& text) {
  const std::string key = SortKey(text);
  for (int i = 0; i < items.GetSize(); ++i) {
    if (SortKey(items[i]) >= key) return i;
  }
  return static_cast<int>(items.GetSize());
}

// Gives the new top row for a scroll code without touching the window. Codes not listed,
// SB_ENDSCROLL among them, leave the top row alone.
int DropDownScrollTop(UINT code, int count, int top, int visible, int trackPos) {
  switch (code) {
    case SB_LINEUP:
      return top > 0 ? top - 1 : top;
    case SB_LINEDOWN:
      // Stops once the last item is on the last row: with 20 items and 8 rows, top 12 stays 12.
      return visible < count - top ? top + 1 : top;
    case SB_PAGEUP:
      // Keeps one row of overlap: from top 10 with 8 rows it goes to 3, and the old top row
      // becomes the last one shown.
      return top > 0 ? std::max(top - visible + 1, 0) : top;
    case SB_PAGEDOWN:
      if (count - top < visible) return top;
      // Moves a full page but not past the end. With 20 items and 8 rows, top 2 goes to 10, while
      // top 5 goes to 12 because only 7 items lie below its page.
      return visible >= count - top - visible ? count - visible : top + visible;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      return trackPos;
    default:
      return top;
  }
}

// Leaves the top row alone if the row already shows, otherwise puts the row near the middle. With
// 20 items and 8 rows from top 0, row 15 gives 11, and row 18 would give 14 but is held to 12. A
// highlighted row of -1 gives 0 when the items don't all fit.
int CenteredTopRow(int highlighted, int count, int top, int visible) {
  if (visible >= count) return top;
  if (highlighted >= top && highlighted < top + visible) return top;
  return std::min(std::max(highlighted - visible / 2, 0), count - visible);
}

// Moves the least that brings the row into view: with top 0 and 8 rows, row 9 gives top 2, so rows
// 2 to 9 show.
int TopRowShowing(int index, int top, int visible) {
  if (index < top) return index;
  if (index >= top + visible) return index - visible + 1;
  return top;
}

// The point goes through screen coordinates because each window counts from its own client corner.
// The message is sent, not posted, so it has been handled on return.
void PassMouseMessage(CWnd* from, CWnd* to, UINT message, UINT flags, CPoint point) {
  from->ClientToScreen(&point);
  to->ScreenToClient(&point);
  to->SendMessage(message, flags, MAKELPARAM(point.x, point.y));
}

BEGIN_MESSAGE_MAP(CKwDropDownWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_NCCALCSIZE()
  ON_WM_NCPAINT()
  ON_WM_VSCROLL()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_RBUTTONDOWN()
  ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CKwDropDownWnd::CKwDropDownWnd() : m_pScrollBar(new CKwScrollBar) {
  // The default face must exist by now. Its colours are copied, so the list keeps them if the
  // face's values change later.
  CKwSysCtrlFace* face = GetDefaultFace();
  m_crBack = face->crColor[IDS_COLOR_COMBOBOX];
  m_crSelect = face->crColor[IDS_COLOR_COMBOBOX_SELECT];
  m_crText = face->crColor[IDS_COLOR_NORMALTEXT];
  m_crSelectText = face->crColor[IDS_COLOR_HIGHLIGHTTEXT];
  m_crBorderBottomRight = face->crColor[IDS_COLOR_BORDER];
  m_crBorderTopLeft = face->crColor[IDS_COLOR_BORDER];
  if (g_listCount++ == 0) RegisterDropDownClass();
}

CKwDropDownWnd::~CKwDropDownWnd() {
  // The window goes first, because OnDestroy still uses the scroll bar object deleted below.
  if (m_hWnd) DestroyWindow();
  delete m_pScrollBar;
  delete m_pFont;
  m_arrItems.RemoveAll();
  // A class can be unregistered only when no window of it is left, so this follows the destruction
  // of the window.
  if (--g_listCount == 0) ::UnregisterClassW(kClassName, AfxGetInstanceHandle());
}

// Starts from the system's Static class and replaces the name, instance, cursor and procedure. A
// class that is already registered is kept.
void CKwDropDownWnd::RegisterDropDownClass() {
  const HINSTANCE instance = AfxGetInstanceHandle();
  WNDCLASSW wc = {};
  if (::GetClassInfoW(instance, kClassName, &wc)) return;
  if (!::GetClassInfoW(nullptr, L"Static", &wc)) return;
  wc.hInstance = instance;
  wc.lpfnWndProc = &CKwDropDownWnd::DropDownWindowProc;
  wc.lpszClassName = kClassName;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  ::RegisterClassW(&wc);
}

LRESULT CALLBACK CKwDropDownWnd::DropDownWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam,
                                                   LPARAM lParam) {
  // Only the combo makes lists, each wrapped from its creation on; this procedure is reached as
  // the object's previous one, and what the object leaves goes to the default from now on. A
  // window of the class made by name alone gets no object and stays a bare window.
  if (CWnd* owner = CWnd::FromHandlePermanent(hWnd)) owner->m_pfnSuper = nullptr;
  return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

// Returns the new number of items, not the index of the added one.
int CKwDropDownWnd::AddString(const CString& text) {
  if (m_bSort) {
    const int index = InsertSorted(text);
    // An insertion at or before the selected row pushes that item down, so the selection follows
    // it: selection 2 becomes 3 after an insertion at 2.
    if (m_nSel >= 0 && index <= m_nSel) ++m_nSel;
  } else {
    m_arrItems.Add(text);
  }
  RecalcVisibleRows();
  UpdateScrollBar();
  return static_cast<int>(m_arrItems.GetSize());
}

int CKwDropDownWnd::InsertSorted(const CString& text) {
  const int index = SortedInsertIndex(m_arrItems, text);
  m_arrItems.InsertAt(index, text);
  return index;
}

// Returns the deleted index, or -1 for an index out of range.
int CKwDropDownWnd::DeleteString(int index) {
  if (index < 0 || index >= m_arrItems.GetSize()) return -1;
  m_arrItems.RemoveAt(index);
  if (m_hWnd) {
    RecalcVisibleRows();
    UpdateScrollBar();
  }
  // Deleting the selected last item clears the selection. Deleting a selected item further up
  // keeps the number, which then names the item that moved into its place; deleting above the
  // selection lowers it by one.
  if (m_nSel == index && m_nSel >= m_arrItems.GetSize()) {
    m_nSel = -1;
  } else if (index < m_nSel) {
    --m_nSel;
  }
  return index;
}

void CKwDropDownWnd::ResetContent() {
  m_arrItems.RemoveAll();
  // With no rows and no items, UpdateScrollBar takes its hiding branch. The real row count returns
  // with the next recalculation.
  m_nVisibleRows = 0;
  m_nTopRow = 0;
  UpdateScrollBar();
  m_nSel = -1;
}

// The search includes the start item itself, does not wrap round and respects case, unlike the
// sort.
int CKwDropDownWnd::FindStringExact(int start, LPCTSTR text) {
  if (m_arrItems.IsEmpty()) return -1;
  for (int i = start == -1 ? 0 : std::max(start, 0); i < m_arrItems.GetSize(); ++i) {
    if (m_arrItems[i] == text) return i;
  }
  return -1;
}

// The index is stored unchecked, and -1 clears the selection. Only the two affected rows are
// invalidated, and the list does not scroll to the new one.
int CKwDropDownWnd::SetSel(int index) {
  const int old = m_nSel;
  m_nSel = index;
  InvalidateRow(old);
  InvalidateRow(index);
  return index;
}

void CKwDropDownWnd::SetBarPos(BOOL bRedraw) {
  if (m_pScrollBar->GetSafeHwnd()) m_pScrollBar->SetScrollPos(m_nTopRow, bRedraw);
}

// Centres a selection that is out of view, where ScrollIntoView moves only as far as needed.
// Neither invalidates the list.
void CKwDropDownWnd::EnsureVisible() {
  const int count = static_cast<int>(m_arrItems.GetSize());
  const int top = CenteredTopRow(m_nSel, count, m_nTopRow, m_nVisibleRows);
  if (top == m_nTopRow) return;
  m_nTopRow = top;
  SetBarPos(FALSE);
}

void CKwDropDownWnd::ScrollIntoView(int index) {
  if (m_nVisibleRows >= m_arrItems.GetSize()) return;
  const int top = TopRowShowing(index, m_nTopRow, m_nVisibleRows);
  if (top == m_nTopRow) return;
  m_nTopRow = top;
  SetBarPos(FALSE);
}

CFont* CKwDropDownWnd::SetFont(HFONT font) {
  // The copy is made before the old font is deleted, so the handle passed in may be that of the
  // current font.
  CFont* copy = NewFontCopy(font);
  delete m_pFont;
  m_pFont = copy;
  return m_pFont;
}

// The handle stays owned by the list or the face; callers must not delete it.
HFONT CKwDropDownWnd::TextFont() const {
  if (m_pFont && m_pFont->GetSafeHandle()) return static_cast<HFONT>(m_pFont->GetSafeHandle());
  return GetDefaultFace()->hFont[0];
}

void CKwDropDownWnd::RecalcVisibleRows() {
  if (!m_hWnd) return;
  CRect rc;
  GetWindowRect(&rc);
  // The 2 is the one-pixel border above and below. Only whole rows count: a height of 175 with
  // rows of 20 gives 8. The row height must not be zero.
  m_nVisibleRows = (rc.Height() - 2) / m_nRowHeight;
}

void CKwDropDownWnd::UpdateScrollBar() {
  if (!m_pScrollBar->GetSafeHwnd()) return;
  const int count = static_cast<int>(m_arrItems.GetSize());
  if (m_nVisibleRows < count) {
    SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS};
    info.nMin = 0;
    // The range is inclusive and the page takes up part of it: 20 items give a maximum of 19, and
    // with a page of 8 the last top row is 19 - 8 + 1 = 12.
    info.nMax = count - 1;
    info.nPage = static_cast<UINT>(m_nVisibleRows);
    info.nPos = m_nTopRow;
    m_pScrollBar->SetScrollInfo(&info, TRUE);
    // Reading the position back makes the top row follow what the bar accepted.
    m_nTopRow = m_pScrollBar->GetScrollPos();
    m_pScrollBar->ShowWindow(SW_SHOW);
    m_pScrollBar->EnableWindow(TRUE);
    m_bScrollBarShown = TRUE;
  } else {
    // Everything fits, so a scrolled list goes back to its first item.
    m_nTopRow = 0;
    m_pScrollBar->ShowWindow(SW_HIDE);
    m_pScrollBar->EnableWindow(FALSE);
    m_bScrollBarShown = FALSE;
  }
}

void CKwDropDownWnd::PositionScrollBar() {
  if (!m_bScrollBarShown || !m_pScrollBar->GetSafeHwnd()) return;
  CRect rc;
  GetWindowRect(&rc);
  const int width = ::GetSystemMetrics(SM_CXVSCROLL);
  // Coordinates are relative to the client area, hence the window size less both border pixels.
  m_pScrollBar->SetWindowPos(nullptr, rc.Width() - 2 - width, 0, width, rc.Height() - 2,
                             SWP_NOZORDER);
}

CRect CKwDropDownWnd::RowRect(int index) const {
  CRect rc;
  GetClientRect(&rc);
  rc.DeflateRect(1, 0);
  // Rows count from the top row: with a height of 20 and top row 3, item 5 starts at 40. Items
  // above the top row get negative positions.
  rc.top += (index - m_nTopRow) * m_nRowHeight;
  rc.bottom = rc.top + m_nRowHeight;
  if (m_bScrollBarShown) rc.right -= ::GetSystemMetrics(SM_CXVSCROLL);
  return rc;
}

void CKwDropDownWnd::InvalidateRow(int index) {
  if (!m_hWnd || index < m_nTopRow || index >= m_nTopRow + m_nVisibleRows) return;
  const CRect row = RowRect(index);
  InvalidateRect(&row, TRUE);
}

// Returns -1 outside the client area, 1 on an item with its index set, 2 in the scroll bar's
// column and 0 elsewhere, such as on a row below the last item.
int CKwDropDownWnd::HitTest(int x, int y, int& index) {
  index = -1;
  CRect client;
  GetClientRect(&client);
  if (!client.PtInRect(CPoint(x, y))) return -1;
  for (int i = m_nTopRow; i < m_nTopRow + m_nVisibleRows; ++i) {
    // While the bar shows, RowRect stops short of its column, so points there match no row and
    // reach the last return.
    if (!RowRect(i).PtInRect(CPoint(x, y))) continue;
    if (i >= m_arrItems.GetSize()) return 0;
    index = i;
    return 1;
  }
  return x >= client.right - ::GetSystemMetrics(SM_CXVSCROLL) ? 2 : 0;
}

void CKwDropDownWnd::HideTip() {
  if (m_pTipWnd && m_pTipWnd->GetSafeHwnd()) m_pTipWnd->ShowWindow(SW_HIDE);
}

void CKwDropDownWnd::ShowItemTip(int index) {
  if (!m_pTipWnd || index < 0 || index >= m_arrItems.GetSize()) return;
  // Mouse moves within the same row leave a showing tip alone instead of hiding and reopening it.
  if (index == m_nLastTipRow && m_pTipWnd->GetSafeHwnd() && m_pTipWnd->IsWindowVisible()) return;
  m_nLastTipRow = index;
  HideTip();
  CSize extent;
  {
    CClientDC dc(this);
    HGDIOBJ oldFont = dc.SelectObject(TextFont());
    extent = dc.GetTextExtent(m_arrItems[index]);
    dc.SelectObject(oldFont);
  }
  CRect client;
  GetClientRect(&client);
  int width = client.Width();
  if (m_bScrollBarShown) width -= ::GetSystemMetrics(SM_CXVSCROLL);
  // A text that fits needs no tip, and the previous row's tip has already been hidden.
  if (extent.cx <= width) return;
  CPoint corner(0, (index - m_nTopRow) * m_nRowHeight);
  ClientToScreen(&corner);
  m_pTipWnd->ShowTip(corner, m_arrItems[index], 0);
}

void CKwDropDownWnd::OnPaint() {
  CPaintDC dc(this);
  RecalcVisibleRows();
  // The bar is hidden before any row is drawn, because RowRect narrows the rows while it shows.
  if (m_nVisibleRows >= m_arrItems.GetSize() && m_pScrollBar->GetSafeHwnd()) {
    m_pScrollBar->ShowWindow(SW_HIDE);
    m_pScrollBar->EnableWindow(FALSE);
    m_bScrollBarShown = FALSE;
  }
  CRect client;
  GetClientRect(&client);
  // Rows are drawn off screen and copied in one step, which avoids flicker.
  CKwPaintBuffer buffer(&dc, client.Width(), client.Height());
  buffer.GetDC()->FillSolidRect(&client, m_crBack);
  for (int i = 0; i < m_arrItems.GetSize(); ++i) DrawItem(buffer.GetDC(), i);
  buffer.CopyToTarget();
}

void CKwDropDownWnd::DrawItem(CDC* dc, int index) {
  if (index < m_nTopRow || index >= m_nTopRow + m_nVisibleRows) return;
  if (index < 0 || index >= m_arrItems.GetSize()) return;
  CRect rc = RowRect(index);
  dc->FillSolidRect(&rc, m_crBack);
  const bool highlighted = index == m_nSel;
  if (highlighted) {
    CRect band = rc;
    // One pixel is left free above and below, so the frame keeps clear of the neighbouring rows.
    band.DeflateRect(0, 1);
    dc->FillSolidRect(&band, BlendColor(m_crBack, m_crSelect, 80));
    dc->Draw3dRect(&band, m_crSelect, m_crSelect);
  }
  // Indents only the text; the background and band are already drawn at full width.
  rc.left += 4;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(highlighted ? m_crSelectText : m_crText);
  HGDIOBJ oldFont = dc->SelectObject(TextFont());
  dc->DrawText(m_arrItems[index], &rc, DT_VCENTER | DT_SINGLELINE);
  dc->SelectObject(oldFont);
}

void CKwDropDownWnd::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
  // The rectangle comes in as the proposed window and goes out as the client area, less a
  // one-pixel border and cut to whole rows. A height of 175 leaves 173, so rows of 20 give 8 rows
  // and 160 pixels.
  RECT& rc = lpncsp->rgrc[0];
  ::InflateRect(&rc, -1, -1);
  const int rows = std::max(static_cast<int>(rc.bottom - rc.top), 0) / m_nRowHeight;
  // With a window user value of 1 the spare pixels go to the top and the rows keep to the bottom
  // edge; otherwise the spare is at the bottom.
  if (::GetWindowLongPtrW(m_hWnd, GWLP_USERDATA) == 1) {
    rc.top = rc.bottom - rows * m_nRowHeight;
  } else {
    rc.bottom = rc.top + rows * m_nRowHeight;
  }
  m_nVisibleRows = rows;
  if (m_pScrollBar->GetSafeHwnd()) {
    SCROLLINFO info = {sizeof(info), SIF_PAGE};
    info.nPage = static_cast<UINT>(rows);
    m_pScrollBar->SetScrollInfo(&info, TRUE);
    m_nTopRow = m_pScrollBar->GetScrollPos();
  }
  (void)bCalcValidRects;
  // The default handling gets the same structure and so starts from the reduced rectangle.
  Default();
  UpdateScrollBar();
}

void CKwDropDownWnd::OnNcPaint() {
  CWindowDC dc(this);
  DrawBorder(&dc);
}

void CKwDropDownWnd::DrawBorder(CDC* dc) {
  CRect rc;
  GetWindowRect(&rc);
  // A window DC has its origin at the window's corner, so the screen rectangle is moved to zero.
  rc.OffsetRect(-rc.left, -rc.top);
  dc->Draw3dRect(&rc, m_crBorderTopLeft, m_crBorderBottomRight);
}

void CKwDropDownWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (!pScrollBar || pScrollBar->GetSafeHwnd() != m_pScrollBar->GetSafeHwnd()) {
    Default();
    return;
  }
  // The thumb position is read from the bar because the one in the message has only 16 bits.
  SCROLLINFO info = {sizeof(info), SIF_ALL};
  ::GetScrollInfo(m_pScrollBar->GetSafeHwnd(), SB_CTL, &info);
  const int old = m_nTopRow;
  m_nTopRow = DropDownScrollTop(nSBCode, static_cast<int>(m_arrItems.GetSize()), m_nTopRow,
                                m_nVisibleRows, info.nTrackPos);
  (void)nPos;
  SCROLLINFO pos = {sizeof(pos), SIF_POS | SIF_TRACKPOS};
  pos.nPos = m_nTopRow;
  pos.nTrackPos = m_nTopRow;
  m_pScrollBar->SetScrollInfo(&pos, TRUE);
  if (old != m_nTopRow) Invalidate();
  Default();
  // The bar held the capture during the scroll; taking it back lets the list notice clicks outside
  // itself again.
  if (nSBCode == SB_ENDSCROLL) SetCapture();
}

int CKwDropDownWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CRect client;
  GetClientRect(&client);
  const int width = ::GetSystemMetrics(SM_CXVSCROLL);
  m_pScrollBar->Create(WS_CHILD | WS_VISIBLE | SBS_VERT,
                       CRect(client.right - 1 - width, client.top, client.right - 1,
                             client.bottom - 1),
                       this, kScrollBarId);
  // The bar starts hidden; UpdateScrollBar shows it once there are more items than rows.
  m_pScrollBar->ShowWindow(SW_HIDE);
  // An owner combo set before creation takes precedence over the window's owner.
  if (!m_pOwnerCombo) m_pOwnerCombo = GetOwner();
  return 0;
}

void CKwDropDownWnd::OnDestroy() {
  CWnd::OnDestroy();
  // Only the bar's window goes here. Its object lives until the destructor, so the list can be
  // created again.
  if (m_pScrollBar->GetSafeHwnd()) m_pScrollBar->DestroyWindow();
}

void CKwDropDownWnd::CloseToCombo() {
  ::ReleaseCapture();
  ShowWindow(SW_HIDE);
  // The capture goes to the combo last, after the list has released it and hidden itself.
  if (m_pOwnerCombo) m_pOwnerCombo->SetCapture();
}

void CKwDropDownWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  HideTip();
  int index = -1;
  // Pressing on an item only hides the tip; the choice is made on release.
  switch (HitTest(point.x, point.y, index)) {
    case -1:
      CloseToCombo();
      if (m_pOwnerCombo) m_pOwnerCombo->SendMessage(WM_KWCOMBO_SELENDCANCEL, 0, 0);
      break;
    case 2:
      ::ReleaseCapture();
      // The list holds the capture and so receives the bar's clicks. The bar must get the capture
      // before the press is passed on, to follow the drag itself.
      m_pScrollBar->SetCapture();
      PassMouseMessage(this, m_pScrollBar, WM_LBUTTONDOWN, nFlags, point);
      break;
    default:
      break;
  }
  Default();
}

void CKwDropDownWnd::OnLButtonUp(UINT, CPoint point) {
  int index = -1;
  const int hit = HitTest(point.x, point.y, index);
  // Release on an empty row closes the list without a message; release outside or on the bar
  // leaves it open.
  if (hit == 0 || hit == 1) {
    CloseToCombo();
    if (hit == 1) {
      // Set before the message, so the combo already finds the new selection when it handles it.
      m_nSel = index;
      if (m_pOwnerCombo) m_pOwnerCombo->SendMessage(WM_KWCOMBO_SELENDOK, index, 0);
    }
  }
  Default();
}

void CKwDropDownWnd::OnMouseMove(UINT nFlags, CPoint point) {
  Default();
  if (!IsWindowVisible()) return;
  int index = -1;
  const int hit = HitTest(point.x, point.y, index);
  if (hit == 1) {
    // Small vertical moves are ignored: with a row height of 20, fewer than 6 pixels from the last
    // accepted point change nothing. That point stays put meanwhile, so slow movement adds up, and
    // a resting mouse does not override a selection set by other means.
    if (std::abs(point.y - m_ptLastMouse.y) < m_nRowHeight / 3) return;
    SetSel(index);
    ShowItemTip(index);
    m_ptLastMouse = point;
  } else if (hit == 2) {
    PassMouseMessage(this, m_pScrollBar, WM_MOUSEMOVE, nFlags, point);
  }
}

void CKwDropDownWnd::OnRButtonDown(UINT, CPoint point) {
  HideTip();
  int index = -1;
  // A right click outside cancels like a left one; inside it only hides the tip.
  if (HitTest(point.x, point.y, index) == -1) {
    CloseToCombo();
    if (m_pOwnerCombo) m_pOwnerCombo->SendMessage(WM_KWCOMBO_SELENDCANCEL, 0, 0);
  }
  Default();
}

void CKwDropDownWnd::OnCaptureChanged(CWnd*) {
  HideTip();
  CPoint cursor;
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  CRect client;
  GetClientRect(&client);
  // Losing the capture closes the list only if the cursor is outside it. Handing the capture to
  // the bar with the cursor over it therefore keeps the list open.
  if (!client.PtInRect(cursor)) {
    ::ReleaseCapture();
    ShowWindow(SW_HIDE);
  }
  Default();
}

}  // namespace NS_KwWinCtrl
