/*
 * Keeps a popup list under a combo box in step with the text typed there. SetOwner names the
 * combo, then Show reads its text, FillMatches rebuilds the entries, and the window is sized,
 * shown and given the mouse capture. With the capture, clicks outside the popup can arrive here
 * too and cancel the list. Releasing the button on a row sends that item's combo index back to the
 * owner. Painting, hit testing and scrolling all work from m_nTopEntry, the first visible row.
 */
#include "controls/CRunTimeListBox.h"

#include <algorithm>

#include "controls/CKwComboBox.h"
#include "controls/CKwDropDownWnd.h"
#include "controls/CKwPaintBuffer.h"
#include "controls/KwDrawing.h"
#include "controls/KwLayeredWindow.h"
#include "controls/KwMessages.h"

namespace NS_KwWinCtrl {

namespace {

CRunTimeListBox* g_pRunTimeListBox = nullptr;

}  // namespace

// For an owner at top 700, bottom 722 on a 768-pixel screen, 3 entries need 54 pixels and would
// span 723 to 777. The shift of 700 + 1 - 777 = -76 moves them to 647 to 701, just above the
// combo.
RECT AutoCompletePopupRect(const RECT& owner, int entries, int screenHeight) {
  const int height = CRunTimeListBox::kRowHeight * std::min(entries, CRunTimeListBox::kVisibleRows);
  RECT rc = {owner.left, owner.bottom + 1, owner.right, owner.bottom + 1 + height};
  if (rc.bottom > screenHeight) ::OffsetRect(&rc, 0, owner.top + 1 - rc.bottom);
  return rc;
}

IMPLEMENT_DYNCREATE(CRunTimeListBox, CWnd)

BEGIN_MESSAGE_MAP(CRunTimeListBox, CWnd)
  ON_WM_PAINT()
  ON_WM_CREATE()
  ON_WM_VSCROLL()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CRunTimeListBox::CRunTimeListBox()
    : m_strClassName(AfxRegisterWndClass(CS_DBLCLKS | CS_SAVEBITS)) {
  m_arrEntries.SetSize(0, 5);
  CWnd* parent = AfxGetMainWnd();
  if (!parent || !parent->GetSafeHwnd()) parent = CWnd::GetDesktopWindow();
  if (CreateEx(WS_EX_TOPMOST, m_strClassName, nullptr, WS_POPUP | WS_CLIPSIBLINGS,
               CRect(0, 0, 0, 0), parent, 0)) {
    MakeWindowLayered(m_hWnd, kOpacity);
  }
  g_pRunTimeListBox = this;
}

CRunTimeListBox::~CRunTimeListBox() {
  // A newer popup may have taken the pointer over, so it is cleared only while it still names this
  // one.
  if (g_pRunTimeListBox == this) g_pRunTimeListBox = nullptr;
}

CRunTimeListBox* CRunTimeListBox::GetRunTimeListBox() { return g_pRunTimeListBox; }

int CRunTimeListBox::OnCreate(LPCREATESTRUCTW) {
  // Returning -1 makes Windows abandon the window, so the scroll bar is created only after the
  // default handling succeeds.
  if (Default() == -1) return -1;
  m_wndScrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollBarId);
  return 0;
}

// Since the object deletes itself here, it must come from new, and nobody may use it once its
// window is destroyed.
void CRunTimeListBox::PostNcDestroy() {
  // The popup lives as long as its window.
  delete this;
}

void CRunTimeListBox::SetOwner(HWND combo) {
  if (combo == m_hOwner) return;
  m_hOwner = nullptr;
  // Only a window with a permanent CWnd in this thread's map is accepted; for another handle the
  // owner stays null and Show hides the popup.
  if (CWnd::FromHandlePermanent(combo)) m_hOwner = combo;
}

HWND CRunTimeListBox::ClearOwner() {
  const HWND owner = m_hOwner;
  m_hOwner = nullptr;
  return owner;
}

void CRunTimeListBox::ClearEntries() {
  m_arrEntries.RemoveAll();
  m_nTopEntry = 0;
  m_nHighlight = 0;
  // An empty rectangle keeps old rows off the screen until Show sizes the window for the new ones.
  if (m_hWnd) MoveWindow(0, 0, 0, 0);
}

// Both texts are lowered first, so case plays no part. When the owner is not a CKwComboBox the
// result is 0 and the old entries stay.
int CRunTimeListBox::FillMatches(CString typed) {
  auto* combo = dynamic_cast<CKwComboBox*>(CWnd::FromHandlePermanent(m_hOwner));
  if (!combo) return 0;
  ClearEntries();
  const CString lowerTyped = LowerCaseText(typed);
  for (int i = 0; i < combo->GetCount(); ++i) {
    CString item;
    combo->GetLBText(i, item);
    const CString lowerItem = LowerCaseText(item);
    if (lowerItem.Find(lowerTyped) == 0 || m_matcher.MatchPronounce(lowerItem, lowerTyped)) {
      _tag_RTLBContent entry;
      entry.strText = item;
      // List positions differ from combo positions: when only combo items 0 and 2 match, entry 1
      // carries 2, the index the combo needs back.
      entry.nData = i;
      m_arrEntries.Add(entry);
    }
  }
  return GetEntryCount();
}

void CRunTimeListBox::Hide() {
  ShowWindow(SW_HIDE);
  // Capture held by another window, such as the scroll bar, is left alone.
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CRunTimeListBox::Show(BOOL show) {
  // Without a live owner there is nothing to list for. Hiding this way also forgets the owner,
  // while finding no match below keeps it for the next typed text.
  if (!::IsWindow(m_hOwner) || !show) {
    m_hOwner = nullptr;
    Hide();
    return;
  }
  auto* combo = dynamic_cast<CKwComboBox*>(CWnd::FromHandlePermanent(m_hOwner));
  CString text;
  if (combo) combo->GetText(text);
  const int count = FillMatches(text);
  if (count == 0) {
    Hide();
    return;
  }
  CRect owner;
  ::GetWindowRect(m_hOwner, &owner);
  int screenHeight = 0;
  {
    CClientDC dc(this);
    screenHeight = dc.GetDeviceCaps(VERTRES);
  }
  const CRect rc = AutoCompletePopupRect(owner, count, screenHeight);
  SetWindowPos(&wndTopMost, rc.left, rc.top + 1, rc.Width(), rc.Height(),
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // The window is shown without activation, so typing stays with the combo; the capture is what
  // lets OnLButtonDown notice a click elsewhere.
  SetCapture();
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  // Comes after SetWindowPos because the bar is laid out from the new client size.
  PlaceScrollBar();
}

void CRunTimeListBox::PlaceScrollBar() {
  if (!m_wndScrollBar.GetSafeHwnd()) return;
  const int count = GetEntryCount();
  if (count <= kVisibleRows) {
    // The bar keeps its visible style; BarVisible recognises this empty rectangle as hidden.
    m_wndScrollBar.MoveWindow(0, 0, 0, 0);
  } else {
    CRect client;
    GetClientRect(&client);
    const int width = ::GetSystemMetrics(SM_CXVSCROLL);
    m_wndScrollBar.MoveWindow(client.right - width, 0, width, client.Height());
  }
  SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS};
  info.nMin = 0;
  // The range is inclusive: 20 entries give 0 to 19, and with a page of 8 the last top entry is
  // 12, showing 12 to 19.
  info.nMax = count - 1;
  info.nPage = kVisibleRows;
  info.nPos = m_nTopEntry;
  m_wndScrollBar.SetScrollInfo(&info, TRUE);
}

void CRunTimeListBox::ScrollIntoView(int entry) {
  m_nTopEntry = TopRowShowing(entry, m_nTopEntry, kVisibleRows);
  if (m_wndScrollBar.GetSafeHwnd()) m_wndScrollBar.SetScrollPos(m_nTopEntry, FALSE);
}

BOOL CRunTimeListBox::BarVisible() const {
  if (!m_wndScrollBar.GetSafeHwnd() || !m_wndScrollBar.IsWindowVisible()) return FALSE;
  CRect bar;
  m_wndScrollBar.GetWindowRect(&bar);
  return !bar.IsRectEmpty();
}

// With top entry 3, entry 5 spans 36 to 54. The row covers the whole client width, including the
// part under the scroll bar.
CRect CRunTimeListBox::EntryRect(int entry) const {
  CRect rc;
  GetClientRect(&rc);
  rc.top = (entry - m_nTopEntry) * kRowHeight;
  rc.bottom = rc.top + kRowHeight;
  return rc;
}

int CRunTimeListBox::HitTest(int x, int y) {
  CRect client;
  GetClientRect(&client);
  const CPoint point(x, y);
  if (!client.PtInRect(point)) return -10;
  // Tested before the rows, whose rectangles also reach under the bar.
  if (BarVisible()) {
    CRect bar;
    m_wndScrollBar.GetWindowRect(&bar);
    ScreenToClient(&bar);
    if (bar.PtInRect(point)) return -1;
  }
  const int last = std::min(GetEntryCount(), m_nTopEntry + kVisibleRows);
  for (int i = m_nTopEntry; i < last; ++i) {
    if (EntryRect(i).PtInRect(point)) return i;
  }
  return 0;
}

void CRunTimeListBox::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (BarVisible()) {
    CRect bar;
    m_wndScrollBar.GetWindowRect(&bar);
    ScreenToClient(&bar);
    // Keeps the buffer's copy from painting over the child scroll bar.
    dc.ExcludeClipRect(&bar);
  }
  CKwPaintBuffer buffer(&dc, client.Width(), client.Height());
  DrawEntries(buffer.GetDC(), client);
  buffer.CopyToTarget();
}

void CRunTimeListBox::DrawEntries(CDC* dc, const CRect& client) {
  const CKwSysCtrlFace* face = GetDefaultFace();
  const COLORREF back = face->crColor[IDS_COLOR_BACK_CLIENT];
  const COLORREF highlight = face->crColor[IDS_COLOR_HIGHLIGHT];
  const COLORREF border = face->crColor[IDS_COLOR_BORDER];
  dc->FillSolidRect(&client, back);
  dc->Draw3dRect(&client, border, border);
  dc->SetBkMode(TRANSPARENT);
  HGDIOBJ oldFont = dc->SelectObject(face->hFont[0]);
  const int last = std::min(GetEntryCount(), m_nTopEntry + kVisibleRows);
  for (int i = m_nTopEntry; i < last; ++i) {
    CRect row = EntryRect(i);
    const bool highlighted = i == m_nHighlight;
    if (highlighted) {
      dc->FillSolidRect(&row, BlendColor(highlight, back, 30));
      dc->Draw3dRect(&row, highlight, highlight);
    }
    // Indents the text only; the highlight above has already been drawn at full width.
    row.left += 5;
    dc->SetTextColor(face->crColor[highlighted ? IDS_COLOR_HIGHLIGHTTEXT : IDS_COLOR_NORMALTEXT]);
    dc->DrawText(m_arrEntries[i].strText, &row, DT_VCENTER | DT_SINGLELINE);
  }
  dc->SelectObject(oldFont);
}

void CRunTimeListBox::OnMouseMove(UINT nFlags, CPoint point) {
  Default();
  const int hit = HitTest(point.x, point.y);
  if (hit == -10) return;
  if (hit == -1) {
    // The popup holds the capture, so the bar gets its mouse moves only by being handed them.
    PassMouseMessage(this, &m_wndScrollBar, WM_MOUSEMOVE, nFlags, point);
    return;
  }
  if (hit == m_nHighlight) return;
  const CRect old = EntryRect(m_nHighlight);
  m_nHighlight = hit;
  const CRect now = EntryRect(hit);
  InvalidateRect(&old);
  InvalidateRect(&now);
}

void CRunTimeListBox::OnLButtonDown(UINT nFlags, CPoint point) {
  Default();
  const int hit = HitTest(point.x, point.y);
  if (hit == -1) {
    ::ReleaseCapture();
    m_wndScrollBar.SetCapture();
    PassMouseMessage(this, &m_wndScrollBar, WM_LBUTTONDOWN, nFlags, point);
  } else if (hit == -10) {
    if (::IsWindow(m_hOwner)) {
      // The array may live on the stack because SendMessageW returns only after the combo has
      // handled it. Here 4 accompanies a cancel, as 3 accompanies a pick in OnLButtonUp.
      DWORD command[3] = {4, 0, 0};
      ::SendMessageW(m_hOwner, WM_KWCOMBO_SELENDCANCEL, 0, 0);
      ::SendMessageW(m_hOwner, WM_KWCOMBO_AUTOCOMPLETE, 0, reinterpret_cast<LPARAM>(command));
    } else {
      Hide();
      m_hOwner = nullptr;
    }
  }
}

void CRunTimeListBox::OnLButtonUp(UINT, CPoint point) {
  Default();
  if (!::IsWindow(m_hOwner)) {
    Hide();
    m_hOwner = nullptr;
    return;
  }
  const int hit = HitTest(point.x, point.y);
  // A release on the bar or outside gives a negative hit and leaves the list open; the upper check
  // covers an empty list, where HitTest can return 0.
  if (hit < 0 || hit >= GetEntryCount()) return;
  m_nHighlight = hit;
  // Stays set across both messages, since handling them may change the combo's text.
  m_bBusy = TRUE;
  DWORD command[3] = {3, 0, 0};
  ::SendMessageW(m_hOwner, WM_KWCOMBO_SELENDOK, static_cast<WPARAM>(m_arrEntries[hit].nData), 0);
  ::SendMessageW(m_hOwner, WM_KWCOMBO_AUTOCOMPLETE, 0, reinterpret_cast<LPARAM>(command));
  m_bBusy = FALSE;
}

void CRunTimeListBox::OnVScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar) {
  if (!pScrollBar || pScrollBar->GetSafeHwnd() != m_wndScrollBar.GetSafeHwnd()) {
    Default();
    return;
  }
  // The thumb position is read from the bar because the one in the message is limited to 16 bits.
  SCROLLINFO info = {sizeof(info), SIF_ALL};
  ::GetScrollInfo(m_wndScrollBar.GetSafeHwnd(), SB_CTL, &info);
  const int old = m_nTopEntry;
  m_nTopEntry = DropDownScrollTop(nSBCode, GetEntryCount(), m_nTopEntry, kVisibleRows,
                                  info.nTrackPos);
  m_wndScrollBar.SetScrollPos(m_nTopEntry, TRUE);
  if (old != m_nTopEntry) Invalidate();
  // The bar had the capture during the scroll; without taking it back, later clicks outside would
  // no longer close the list.
  if (nSBCode == SB_ENDSCROLL) {
    SetFocus();
    SetCapture();
    SetWindowPos(nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
}

}  // namespace NS_KwWinCtrl
