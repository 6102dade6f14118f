/*
 * Drives a scroll bar whose position belongs to the program and whose thumb belongs to the user.
 * Mouse and timer handlers leave the stored position alone: they send WM_HSCROLL or WM_VSCROLL
 * through NotifyOwner, and the receiver answers by setting a position, which comes back through
 * the SBM_* handlers into m_state. Beside m_state runs m_nThumbOffset, the thumb's pixel place,
 * which departs from the position during a drag and is derived from it again afterwards. Geometry,
 * hit testing and painting all read these two, so code that changes the position must also refresh
 * the offset. Painting builds the whole bar off screen from a face, from brushes or from the
 * default face.
 */
#include "controls/CKwScrollBar.h"

#include "controls/CKwPaintBuffer.h"
#include "controls/KwDrawing.h"
#include "controls/KwFaceUse.h"
#include "controls/KwMessages.h"
#include "platform/framework/AfxCallGuarded.h"

namespace NS_KwWinCtrl {

namespace {

constexpr wchar_t kClassName[] = L"KwScrollBar";
constexpr UINT_PTR kRepeatTimerId = 10;
// Milliseconds. A held arrow steps once on the press, then at about 500, 600, 700 and so on until
// release.
constexpr UINT kFirstRepeatDelay = 500;
constexpr UINT kRepeatDelay = 100;
constexpr UINT_PTR kHoverTimerId = 5000;
constexpr UINT kHoverDelay = 10;
// Has to equal the initial value of m_nRepeatTimer in the class, because comparing with it is how
// the handlers tell whether a repeat is running.
constexpr UINT_PTR kNoTimer = static_cast<UINT_PTR>(-1);

// Face bitmap slots: each arrow has U, D, F, X in a row, each thumb U, D, F.
constexpr int kArrowUpSlot = 36;
constexpr int kArrowDownSlot = 40;
constexpr int kArrowLeftSlot = 44;
constexpr int kArrowRightSlot = 48;
constexpr int kThumbHorizontalSlot = 52;
constexpr int kThumbVerticalSlot = 55;
constexpr int kTrackVerticalSlot = 58;
constexpr int kTrackHorizontalSlot = 59;
// Added to a slot base: the disabled down arrow is 40 + 3 = 43. A thumb base takes no kDisabled,
// as 55 + 3 = 58 is already the vertical track's slot.
enum BitmapState { kUp = 0, kDown = 1, kHover = 2, kDisabled = 3 };

// The grip's two pen colours.
constexpr COLORREF kGripDark = 0xFFB28C;
constexpr COLORREF kGripLight = 0xFFF7EF;

// Gives black (0) when the brush has no handle, since lb starts zeroed; callers test GetSafeHandle
// first.
COLORREF BrushColour(const CBrush& brush) {
  LOGBRUSH lb = {};
  brush.GetLogBrush(&lb);
  return lb.lbColor;
}

}  // namespace

IMPLEMENT_DYNAMIC(CKwScrollBar, CScrollBar)

BEGIN_MESSAGE_MAP(CKwScrollBar, CScrollBar)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_ERASEBKGND()
  ON_WM_ENABLE()
  ON_WM_SETCURSOR()
  ON_WM_NCPAINT()
  ON_MESSAGE(SBM_GETPOS, &CKwScrollBar::OnGetPos)
  ON_MESSAGE(SBM_SETPOS, &CKwScrollBar::OnSetPos)
  ON_MESSAGE(SBM_GETRANGE, &CKwScrollBar::OnGetRange)
  ON_MESSAGE(SBM_SETRANGE, &CKwScrollBar::OnSetRange)
  ON_MESSAGE(SBM_GETSCROLLINFO, &CKwScrollBar::OnGetScrollInfo)
  ON_MESSAGE(SBM_SETSCROLLINFO, &CKwScrollBar::OnSetScrollInfo)
  ON_MESSAGE(WM_KWSKIN_SETFACE, &CKwScrollBar::OnSetFace)
END_MESSAGE_MAP()

CKwScrollBar::CKwScrollBar() {
  m_state.nThumbLength = ::GetSystemMetrics(SM_CYVTHUMB);
  m_state.nArrowSize = ::GetSystemMetrics(SM_CXHTHUMB);
  // Offsets count from the client edge, so the lowest place of the thumb is just past the first
  // arrow, not 0.
  m_nThumbOffset = m_state.nArrowSize;
  CKwSysCtrlFace* face = GetDefaultFace();
  m_crTopLeft = face->crColor[IDS_COLOR_SCROLLBAR_TOPLEFT];
  m_crBottomRight = face->crColor[IDS_COLOR_SCROLLBAR_BOTTOMRIGHT];
  m_crGrayBorder = face->crColor[IDS_COLOR_GRAYBORDER];
  m_crPoint = face->crColor[IDS_COLOR_SCROLLBAR_POINT];
}

CKwScrollBar::~CKwScrollBar() {
  // A bar whose parent is destroyed does not pass through its own DestroyWindow, so the face is
  // also left here.
  if (m_pFace) DetachWindowFromFace(m_pFace, this);
}

// Window class and creation

void CKwScrollBar::RegisterScrollBarClass() {
  // Borrows the system's Static class as a template and replaces its procedure, name and instance.
  // A second call finds the class and returns at once.
  HINSTANCE instance = AfxGetInstanceHandle();
  WNDCLASSW wc = {};
  if (::GetClassInfoW(instance, kClassName, &wc)) return;
  if (!::GetClassInfoW(nullptr, L"Static", &wc)) return;
  // Without CS_DBLCLKS the second press of a quick pair arrives as another WM_LBUTTONDOWN, so fast
  // clicking on an arrow scrolls for each press.
  wc.style &= ~CS_DBLCLKS;
  wc.hInstance = instance;
  wc.lpfnWndProc = &CKwScrollBar::ScrollBarClassProc;
  wc.lpszClassName = kClassName;
  ::RegisterClassW(&wc);
}

// Serves three situations: a message the bar's object has passed on, a window that has no object
// yet, and a window whose object is not yet behind the framework's procedure. The last two install
// that procedure and then dispatch the current message, so the first message reaches the message
// map too.
LRESULT CALLBACK CKwScrollBar::ScrollBarClassProc(HWND hWnd, UINT nMsg, WPARAM wParam,
                                                  LPARAM lParam) {
  CWnd* owner = CWnd::FromHandlePermanent(hWnd);
  WNDPROC current = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC));
  if (owner && current == AfxGetAfxWndProc()) {
    // Reached as the object's previous procedure: the object did not handle the message, and
    // from now on nothing stands between it and the system's default.
    owner->m_pfnSuper = nullptr;
    return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
  }
  if (!owner) {
    // A window made from the class name alone, for instance by a dialog template, gets its object
    // here on its first message.
    CKwScrollBar* bar = AfxCallGuarded([] { return new CKwScrollBar; },
                                       [] { return static_cast<CKwScrollBar*>(nullptr); });
    if (!bar || !bar->Attach(hWnd)) {
      // Covers both failures: deleting null does nothing, and a bar that could not attach has no
      // window to delete it later.
      delete bar;
      return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
    }
    // Nobody else holds a pointer to this object, so it has to go with its window in
    // PostNcDestroy.
    bar->m_bAutoDelete = TRUE;
    // Create has not run for this object, so the orientation is read from the window's style.
    bar->m_bHorizontal = !(::GetWindowLongW(hWnd, GWL_STYLE) & SBS_VERT);
    owner = bar;
  }
  ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxGetAfxWndProc()));
  // With no previous procedure, Default ends in the system's DefWindowProc instead of coming back
  // to this function.
  owner->m_pfnSuper = nullptr;
  return AfxCallWndProc(owner, hWnd, nMsg, wParam, lParam);
}

BOOL CKwScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // Set before the window exists because messages already arrive during creation and the geometry
  // depends on the orientation.
  m_bHorizontal = !(dwStyle & SBS_VERT);
  RegisterScrollBarClass();
  return CWnd::Create(kClassName, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CKwScrollBar::DestroyWindow() {
  // Done while the window handle is still valid.
  if (m_pFace) DetachWindowFromFace(m_pFace, this);
  return CWnd::DestroyWindow();
}

void CKwScrollBar::PostNcDestroy() {
  // The framework calls this after the window's last message, so nothing may touch the object
  // afterwards.
  if (m_bAutoDelete) delete this;
}

BOOL CKwScrollBar::SkinDlgItem(UINT nID, CKwScrollBar* bar, CWnd* dialog) {
  bar->m_pFace = GetDefaultFace();
  // On FALSE m_bAutoDelete is still unset, so the bar remains the caller's to delete.
  if (!AttachDlgItem(dialog, bar, nID)) return FALSE;
  bar->m_bAutoDelete = TRUE;
  return TRUE;
}

BOOL CKwScrollBar::AttachDlgItem(CWnd* dialog, CKwScrollBar* bar, UINT nID) {
  HWND item = ::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(nID));
  if (!item || CWnd::FromHandlePermanent(item)) return FALSE;
  // Read before subclassing: afterwards the same query would be answered by the bar's own, still
  // unfilled state.
  SCROLLINFO info = {sizeof(info), SIF_ALL};
  ::GetScrollInfo(item, SB_CTL, &info);
  if (!bar->SubclassWindow(item)) return FALSE;
  // The system bar's own procedure is never called again.
  bar->m_pfnSuper = nullptr;
  ::SetClassLongPtrW(item, GCL_STYLE, ::GetClassLongPtrW(item, GCL_STYLE) & ~CS_DBLCLKS);
  // Needed before SetPage and PosToThumbOffset, which measure the track along this direction.
  bar->m_bHorizontal = !(::GetWindowLongW(item, GWL_STYLE) & SBS_VERT);
  // Range and page go in before the position, so that the position is clamped against the values
  // taken from the item.
  bar->StoreRange(info.nMin, info.nMax, TRUE);
  bar->SetPage(static_cast<int>(info.nPage));
  bar->ClampAndSetPos(info.nPos);
  // ClampAndSetPos leaves the offset alone, so it is brought into line here.
  bar->m_nThumbOffset = bar->PosToThumbOffset(bar->m_state.nPos);
  return TRUE;
}

CKwSysCtrlFace* CKwScrollBar::SetFace(CKwSysCtrlFace* face, BOOL bRedraw) {
  CKwSysCtrlFace* previous = ChangeWindowFace(this, m_pFace, face);
  if (m_hWnd && bRedraw) {
    Invalidate(TRUE);
    UpdateWindow();
  }
  return previous;
}

// Operations

int CKwScrollBar::GetScrollPos() const {
  // Goes through the message when there is a window, so a caller of this method and one using
  // SBM_GETPOS get the same answer; before creation the state is read directly.
  return m_hWnd ? static_cast<int>(::SendMessageW(m_hWnd, SBM_GETPOS, 0, 0)) : m_state.nPos;
}

int CKwScrollBar::SetScrollPos(int nPos, BOOL bRedraw) {
  if (m_hWnd) return static_cast<int>(SendMessage(SBM_SETPOS, static_cast<WPARAM>(nPos), bRedraw));
  return static_cast<int>(OnSetPos(static_cast<WPARAM>(nPos), bRedraw));
}

void CKwScrollBar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const {
  if (m_hWnd)
    ::SendMessageW(m_hWnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(lpMinPos),
                   reinterpret_cast<LPARAM>(lpMaxPos));
  else
    const_cast<CKwScrollBar*>(this)->OnGetRange(reinterpret_cast<WPARAM>(lpMinPos),
                                                reinterpret_cast<LPARAM>(lpMaxPos));
}

void CKwScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw) {
  if (m_hWnd)
    SendMessage(SBM_SETRANGE, static_cast<WPARAM>(nMinPos), nMaxPos);
  else
    OnSetRange(static_cast<WPARAM>(nMinPos), nMaxPos);
  // Storing the range through SBM_SETRANGE does not repaint. Setting the current position again
  // does, and it also clamps the position to the new range and moves the thumb to match.
  if (bRedraw) SetScrollPos(GetScrollPos(), TRUE);
}

BOOL CKwScrollBar::SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
  if (!m_hWnd) return FALSE;
  // The position that the message returns is dropped; TRUE means that a window was there to
  // receive it.
  SendMessage(SBM_SETSCROLLINFO, bRedraw, reinterpret_cast<LPARAM>(lpScrollInfo));
  return TRUE;
}

void CKwScrollBar::SetColorBrush(CBrush* pBrush) {
  // The old brushes must go before new ones are created in the same objects. With a null brush the
  // function stops after this, and the bar falls back to face colours.
  m_brTrack.DeleteObject();
  m_brThumb.DeleteObject();
  m_brArrow.DeleteObject();
  LOGBRUSH lb = {};
  if (!pBrush || !pBrush->GetLogBrush(&lb)) return;
  m_brThumb.CreateBrushIndirect(&lb);
  m_brArrow.CreateBrushIndirect(&lb);
  // Changes lb itself, so the track brush has to be created after the thumb and arrow brushes.
  lb.lbColor = RaiseChannels(lb.lbColor, 30);
  m_brTrack.CreateBrushIndirect(&lb);
}

void CKwScrollBar::SetArrowBitmapNames(LPCWSTR first, LPCWSTR second) {
  m_strArrowBitmap[0] = first;
  m_strArrowBitmap[1] = second;
}

void CKwScrollBar::SetNotifyWindowFromOwner() {
  // Fixes the handle at the time of the call. While m_hWndNotify is null, NotifyOwner looks the
  // owner up for each notification instead.
  m_hWndNotify = GetOwner()->GetSafeHwnd();
}

// Geometry

int CKwScrollBar::GetExtent() const {
  CRect client;
  GetClientRect(&client);
  return m_bHorizontal ? client.Width() : client.Height();
}

int CKwScrollBar::GetTrackLength() const {
  // With an extent of 200 and arrows of 17 this is 166. It turns negative when the window is
  // shorter than its two arrows.
  return GetExtent() - 2 * m_state.nArrowSize;
}

// Each arrow spans the full thickness of the bar. On a horizontal bar 200 wide with arrows of 17,
// the first covers x 0 to 17 and the second 183 to 200, right edges excluded.
void CKwScrollBar::GetArrowRects(CRect& first, CRect& second) const {
  CRect client;
  GetClientRect(&client);
  first = second = client;
  int a = m_state.nArrowSize;
  if (m_bHorizontal) {
    first.right = client.left + a;
    second.left = client.right - a;
  } else {
    first.bottom = client.top + a;
    second.top = client.bottom - a;
  }
}

CRect CKwScrollBar::GetThumbRect() const {
  CRect client;
  GetClientRect(&client);
  // During a drag the thumb follows the mouse through m_nThumbOffset; otherwise it sits where the
  // position puts it. An offset of 60 and a length of 17 give a thumb from 60 to 77.
  int start = m_bDragging ? m_nThumbOffset : PosToThumbOffset(m_state.nPos);
  CRect thumb = client;
  if (m_bHorizontal) {
    thumb.left = client.left + start;
    thumb.right = thumb.left + m_state.nThumbLength;
  } else {
    thumb.top = client.top + start;
    thumb.bottom = thumb.top + m_state.nThumbLength;
  }
  return thumb;
}

// Arrows are tested before the thumb, so they win where a very short bar makes them overlap.
// kElsewhere is the track on either side of the thumb.
int CKwScrollBar::HitTest(CPoint point) const {
  CRect client;
  GetClientRect(&client);
  if (!client.PtInRect(point)) return kOutside;
  CRect first, second;
  GetArrowRects(first, second);
  if (first.PtInRect(point)) return kFirstArrow;
  if (second.PtInRect(point)) return kSecondArrow;
  if (GetThumbRect().PtInRect(point)) return kThumb;
  return kElsewhere;
}

CRect CKwScrollBar::PartRect(int part) const {
  CRect first, second;
  GetArrowRects(first, second);
  if (part == kFirstArrow) return first;
  if (part == kSecondArrow) return second;
  if (part == kThumb) return GetThumbRect();
  // kOutside and kElsewhere have no rectangle of their own, so a hover change from or to them
  // repaints the whole client area.
  CRect client;
  GetClientRect(&client);
  return client;
}

// Rules on the window's track

int CKwScrollBar::PosToThumbOffset(int pos) const {
  return ScrollPosToThumbOffset(m_state, pos, GetTrackLength());
}

int CKwScrollBar::ThumbOffsetToPos(int offset) const {
  return ScrollReportedPos(m_state, offset, GetTrackLength());
}

// Invalidates the thumb before and after the change, so both the place it leaves and the one it
// takes are redrawn. It does not update m_nThumbOffset; callers that need it do so next.
void CKwScrollBar::ClampAndSetPos(int pos) {
  BOOL visible = m_hWnd && IsWindowVisible();
  if (visible) InvalidateRect(GetThumbRect(), FALSE);
  ClampScrollPos(m_state, pos);
  if (visible) InvalidateRect(GetThumbRect(), TRUE);
}

void CKwScrollBar::StoreRange(int minimum, int maximum, BOOL bRepaint) {
  StoreScrollRange(m_state, minimum, maximum);
  if (bRepaint && m_hWnd && IsWindowVisible()) {
    Invalidate(TRUE);
    UpdateWindow();
  }
}

int CKwScrollBar::SetPage(int page) {
  // The track length goes along because the thumb's length is measured against it.
  int result = SetScrollPage(m_state, page, GetTrackLength());
  if (m_hWnd) {
    Invalidate(TRUE);
    UpdateWindow();
  }
  return result;
}

// Notifications and auto-repeat

void CKwScrollBar::NotifyOwner(UINT code) {
  WORD pos = 0;
  if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) {
    int reported = ThumbOffsetToPos(m_nThumbOffset);
    if (code == SB_THUMBTRACK) {
      // Several pixels can stand for one position, so a drag reports a position only when it
      // differs from the last one sent.
      if (reported == m_nLastTrackPos) return;
      m_nLastTrackPos = reported;
    }
    // The message has just 16 bits for the position: 70000 arrives as 4464. The full value can be
    // fetched with SIF_TRACKPOS, which OnGetScrollInfo computes from the same offset.
    pos = static_cast<WORD>(reported);
  }
  HWND target = m_hWndNotify ? m_hWndNotify : GetOwner()->GetSafeHwnd();
  ::SendMessageW(target, m_bHorizontal ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, pos),
                 reinterpret_cast<LPARAM>(m_hWnd));
}

// Ends a running repeat first, so one timer serves at a time. If no timer can be had, the caller's
// own notification still gives a single step.
void CKwScrollBar::StartAutoRepeat(int code) {
  StopAutoRepeat();
  UINT_PTR id = SetTimer(kRepeatTimerId, kFirstRepeatDelay);
  if (!id) return;
  m_nRepeatTimer = id;
  m_nRepeat = code;
  m_bFirstDelay = TRUE;
}

void CKwScrollBar::StopAutoRepeat() {
  if (m_nRepeatTimer != kNoTimer) KillTimer(m_nRepeatTimer);
  // Reads m_nRepeat before it is reset below. The flag is cleared without a repaint, which is why
  // OnLButtonUp clears and redraws the arrows itself beforehand.
  if (m_nRepeat == kRepeatFirstArrow) m_bFirstArrowPressed = FALSE;
  if (m_nRepeat == kRepeatSecondArrow) m_bSecondArrowPressed = FALSE;
  m_nRepeat = kNoRepeat;
  m_nRepeatTimer = kNoTimer;
  m_bFirstDelay = FALSE;
}

// Fills in the point in client coordinates even when it returns FALSE; the timer code then
// hit-tests with it.
BOOL CKwScrollBar::CursorInClient(CPoint& point) const {
  ::GetCursorPos(&point);
  ScreenToClient(&point);
  CRect client;
  GetClientRect(&client);
  return client.PtInRect(point);
}

// Paints before returning, so a pressed arrow is visible before the owner's handler, which may
// take long, gets to run.
void CKwScrollBar::RepaintNow(const CRect& rect) {
  InvalidateRect(rect, TRUE);
  UpdateWindow();
}

// Mouse and timers

void CKwScrollBar::OnLButtonDown(UINT nFlags, CPoint point) {
  m_bDragging = FALSE;
  // With the capture the release arrives here even when the mouse has left the bar. OnMouseMove
  // and OnTimer also take it as the sign that the press is still on.
  SetCapture();
  CRect first, second;
  GetArrowRects(first, second);
  CRect thumb = GetThumbRect();
  int along = Along(point);
  int thumbStart = m_bHorizontal ? thumb.left : thumb.top;
  int thumbEnd = m_bHorizontal ? thumb.right : thumb.bottom;
  bool handled = false;
  if (m_state.nArrowSize != 0) {
    handled = true;
    if (first.PtInRect(point)) {
      m_bFirstArrowPressed = TRUE;
      StartAutoRepeat(kRepeatFirstArrow);
      RepaintNow(first);
      NotifyOwner(SB_LINEUP);
    } else if (second.PtInRect(point)) {
      m_bSecondArrowPressed = TRUE;
      StartAutoRepeat(kRepeatSecondArrow);
      RepaintNow(second);
      NotifyOwner(SB_LINEDOWN);
    } else if (along < thumbStart) {
      // A page step repeats until the thumb reaches the cursor; OnTimer makes that check.
      StartAutoRepeat(kRepeatPageUp);
      NotifyOwner(SB_PAGEUP);
    } else if (along >= thumbEnd) {
      StartAutoRepeat(kRepeatPageDown);
      NotifyOwner(SB_PAGEDOWN);
    } else {
      handled = false;  // on the thumb
    }
  }
  if (!handled) {
    if (thumb.PtInRect(point)) {
      // Keeps the grabbed spot under the mouse: pressing at 66 on a thumb that starts at 60 stores
      // 6, and a later move to 80 puts the thumb at 74.
      m_nGrabOffset = along - thumbStart;
      m_bThumbPressed = TRUE;
      RepaintNow(thumb);
      // Windows can send WM_MOUSEMOVE without any movement; remembering the point keeps such a
      // message from starting a drag.
      m_ptLastMouse = point;
    } else {
      m_nGrabOffset = 0;
      NotifyOwner(SB_THUMBPOSITION);
      InvalidateRect(thumb, TRUE);
    }
  }
  Default();
}

void CKwScrollBar::OnMouseMove(UINT nFlags, CPoint point) {
  // The flags must equal MK_LBUTTON exactly, so a move with Ctrl, Shift or another button held
  // does not drag. A running repeat also rules it out, since the press was then on an arrow or the
  // track.
  if (nFlags == MK_LBUTTON && m_nRepeatTimer == kNoTimer && ::GetCapture() == m_hWnd &&
      point != m_ptLastMouse) {
    m_nHoverPart = kOutside;
    if (m_nThumbOffset == PosToThumbOffset(m_state.nPos)) m_bDragging = TRUE;
    int lowest = m_state.nArrowSize;
    // With an extent of 200 and arrows and thumb of 17 each, the offset runs from 17 to 166. On a
    // track shorter than the thumb this limit is below the lower one and wins, being applied last.
    int highest = GetExtent() - m_state.nArrowSize - m_state.nThumbLength;
    int offset = Along(point) - m_nGrabOffset;
    if (offset < lowest) offset = lowest;
    if (offset > highest) offset = highest;
    CRect oldThumb = GetThumbRect();
    m_nThumbOffset = offset;
    if (ThumbOffsetToPos(offset) == m_state.nPos) {
      // The mouse has not moved far enough to mean another position, so the thumb stays at the
      // place of the current one and the owner hears nothing.
      m_nThumbOffset = PosToThumbOffset(m_state.nPos);
    } else {
      // An owner that answers by setting the position also resets m_nThumbOffset, so the thumb's
      // new rectangle is taken after this call.
      NotifyOwner(SB_THUMBTRACK);
      oldThumb.InflateRect(2, 2);
      InvalidateRect(oldThumb, FALSE);
      InvalidateRect(GetThumbRect(), FALSE);
      UpdateWindow();
    }
    m_ptLastMouse = point;
  } else {
    int part = HitTest(point);
    if (part != m_nHoverPart) {
      int old = m_nHoverPart;
      CRect oldRect = PartRect(old);
      // Changed before the two repaints: the part just left has to be drawn as no longer hovered.
      m_nHoverPart = part;
      RepaintNow(oldRect);
      RepaintNow(PartRect(part));
      // The timer is started on entry from outside and then watches for the cursor leaving, as no
      // further mouse move need arrive here once it has gone.
      if (part != kOutside && old == kOutside) {
        m_bHoverTimer = SetTimer(kHoverTimerId, kHoverDelay) != 0;
      }
    }
  }
  Default();
}

void CKwScrollBar::OnLButtonUp(UINT nFlags, CPoint point) {
  CRect first, second;
  GetArrowRects(first, second);
  if (m_bFirstArrowPressed) {
    m_bFirstArrowPressed = FALSE;
    RepaintNow(first);
  }
  if (m_bSecondArrowPressed) {
    m_bSecondArrowPressed = FALSE;
    RepaintNow(second);
  }
  if (m_bDragging || m_bThumbPressed) {
    // Sent while the offset still holds the place where the thumb was dropped. The next line
    // derives it from whatever position the owner has set, so the thumb goes back if the owner
    // kept the old one.
    NotifyOwner(SB_THUMBPOSITION);
    m_nThumbOffset = PosToThumbOffset(m_state.nPos);
    m_bDragging = FALSE;
    m_bThumbPressed = FALSE;
    Invalidate(TRUE);
    UpdateWindow();
  }
  // Forgets the last reported position, so that the next drag reports even if it begins with the
  // same one.
  m_nLastTrackPos = -1;
  // The owner's handler may have taken the capture meanwhile. In that case the next repeat tick
  // finds it gone and ends the repeat.
  if (::GetCapture() == m_hWnd) {
    ::ReleaseCapture();
    StopAutoRepeat();
  }
  // Comes after the final position and the end of the repeat, so the owner gets it as the close of
  // the whole action.
  NotifyOwner(SB_ENDSCROLL);
  Default();
}

void CKwScrollBar::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kRepeatTimerId && m_nRepeatTimer != kNoTimer) {
    // The first tick comes after the long delay; the timer is then set again with the short one,
    // and this same tick already scrolls.
    if (m_bFirstDelay) {
      KillTimer(kRepeatTimerId);
      UINT_PTR id = SetTimer(kRepeatTimerId, kRepeatDelay);
      m_nRepeatTimer = id ? id : kNoTimer;
      m_bFirstDelay = FALSE;
    }
    if (::GetCapture() != m_hWnd) {
      StopAutoRepeat();
      return;
    }
    CPoint cursor;
    BOOL inClient = CursorInClient(cursor);
    CRect thumb = GetThumbRect();
    if (thumb.PtInRect(cursor)) {
      // Paging stops as soon as the thumb reaches the cursor.
      InvalidateRect(thumb, TRUE);
      return;
    }
    CRect first, second;
    GetArrowRects(first, second);
    // A cursor off the track pauses paging without stopping the timer, so it resumes when the
    // cursor returns. The arrows behave alike: each repeats while the cursor is on it.
    BOOL onTrack = inClient && !first.PtInRect(cursor) && !second.PtInRect(cursor);
    if (m_nRepeat == kRepeatFirstArrow && first.PtInRect(cursor)) NotifyOwner(SB_LINEUP);
    else if (m_nRepeat == kRepeatSecondArrow && second.PtInRect(cursor)) NotifyOwner(SB_LINEDOWN);
    else if (m_nRepeat == kRepeatPageUp && onTrack) NotifyOwner(SB_PAGEUP);
    else if (m_nRepeat == kRepeatPageDown && onTrack) NotifyOwner(SB_PAGEDOWN);
  } else if (nIDEvent == kHoverTimerId) {
    CPoint cursor;
    if (!CursorInClient(cursor)) {
      // The cursor is outside the client area here, so this yields kOutside. That clears the
      // highlight and lets the next entry start the timer again.
      m_nHoverPart = HitTest(cursor);
      Invalidate(TRUE);
      UpdateWindow();
      KillTimer(kHoverTimerId);
      m_bHoverTimer = FALSE;
    }
  }
  Default();
}

void CKwScrollBar::OnEnable(BOOL bEnable) {
  // Colours, arrow pictures and the presence of the thumb all depend on the enabled state, which
  // has already changed when WM_ENABLE arrives.
  Invalidate(TRUE);
  UpdateWindow();
  Default();
}

BOOL CKwScrollBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (message == WM_MOUSEMOVE) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    // TRUE ends the cursor handling, so no other window replaces the arrow.
    return TRUE;
  }
  return static_cast<BOOL>(Default());
}

// Scroll-bar messages

LRESULT CKwScrollBar::OnGetPos(WPARAM, LPARAM) {
  return m_state.nPos;
}

LRESULT CKwScrollBar::OnSetPos(WPARAM wParam, LPARAM lParam) {
  // The cast brings negative positions back: -5 widened to WPARAM becomes -5 again as an int.
  ClampAndSetPos(static_cast<int>(wParam));
  // Also applies in the middle of a drag: the thumb then jumps to the place of the position just
  // set.
  m_nThumbOffset = PosToThumbOffset(m_state.nPos);
  if (lParam && m_hWnd && IsWindowVisible()) {
    Invalidate(TRUE);
    UpdateWindow();
  }
  return 1;
}

LRESULT CKwScrollBar::OnGetRange(WPARAM wParam, LPARAM lParam) {
  // Either pointer may be null and is then skipped. A stored maximum below the minimum is reported
  // as the minimum: 5 and 0 read back as 5 and 5.
  if (LPINT minimum = reinterpret_cast<LPINT>(wParam)) *minimum = m_state.nMin;
  if (LPINT maximum = reinterpret_cast<LPINT>(lParam))
    *maximum = m_state.nMax < m_state.nMin ? m_state.nMin : m_state.nMax;
  return 1;
}

LRESULT CKwScrollBar::OnSetRange(WPARAM wParam, LPARAM lParam) {
  StoreRange(static_cast<int>(wParam), static_cast<int>(lParam), FALSE);
  return 0;
}

LRESULT CKwScrollBar::OnGetScrollInfo(WPARAM, LPARAM lParam) {
  SCROLLINFO* info = reinterpret_cast<SCROLLINFO*>(lParam);
  if (!info) return FALSE;
  if (info->fMask & SIF_RANGE) {
    info->nMin = m_state.nMin;
    info->nMax = m_state.nMax < m_state.nMin ? m_state.nMin : m_state.nMax;
  }
  if (info->fMask & SIF_PAGE) info->nPage = static_cast<UINT>(m_state.nPage);
  if (info->fMask & SIF_POS) info->nPos = m_state.nPos;
  // Taken from the thumb's pixel offset, so during a drag it runs ahead of nPos, which waits for
  // the owner.
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = ThumbOffsetToPos(m_nThumbOffset);
  return 1;
}

LRESULT CKwScrollBar::OnSetScrollInfo(WPARAM wParam, LPARAM lParam) {
  const SCROLLINFO* info = reinterpret_cast<const SCROLLINFO*>(lParam);
  // Without a structure nothing changes, and the current position is still returned.
  if (!info) return m_state.nPos;
  if (info->fMask & SIF_RANGE) StoreRange(info->nMin, info->nMax, static_cast<BOOL>(wParam));
  if (info->fMask & SIF_PAGE) SetPage(static_cast<int>(info->nPage));
  if (info->fMask & SIF_POS) {
    // Last of the three, so that a position sent together with a new range or page is clamped
    // against those and not the old ones.
    ClampAndSetPos(info->nPos);
    m_nThumbOffset = PosToThumbOffset(m_state.nPos);
  }
  if (wParam && m_hWnd && IsWindowVisible()) {
    Invalidate(TRUE);
    UpdateWindow();
  }
  return m_state.nPos;
}

LRESULT CKwScrollBar::OnSetFace(WPARAM wParam, LPARAM lParam) {
  return reinterpret_cast<LRESULT>(
      SetFace(reinterpret_cast<CKwSysCtrlFace*>(lParam), static_cast<BOOL>(wParam)));
}

// Painting

CKwSysCtrlFace* CKwScrollBar::PaintFace() const {
  // Used where any face will do. Painting code tests m_pFace itself where a bar without a face
  // prefers its brushes or the colours kept at construction.
  return FaceOrCurrent(m_pFace);
}

COLORREF CKwScrollBar::FaceColor(int slot) const {
  return PaintFace()->crColor[slot];
}

void CKwScrollBar::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // The bar is put together in the buffer and copied in one go, which avoids flicker. OnEraseBkgnd
  // clears nothing, so the painting has to cover the full client area; FillTrack does.
  CKwPaintBuffer buffer(&dc, client.Width(), client.Height());
  PaintBar(buffer.GetDC());
  buffer.CopyToTarget();
}

void CKwScrollBar::PaintBar(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  FillTrack(dc, client);
  DrawArrows(dc);
  // Later layers cover earlier ones, so the order matters. The thumb is left out on a disabled bar
  // or when it does not fit: an extent of 40 with arrows of 17 leaves a track of 6, too short for
  // a thumb of 17.
  if (IsWindowEnabled() && m_state.nThumbLength <= GetTrackLength()) DrawThumb(dc);
  COLORREF point = m_pFace ? m_pFace->crColor[IDS_COLOR_SCROLLBAR_POINT] : m_crPoint;
  dc->Draw3dRect(&client, point, point);
}

void CKwScrollBar::FillTrack(CDC* dc, const CRect& client) {
  if (m_pFace) {
    HBITMAP pattern = GetFaceBitmap(m_pFace, m_bHorizontal ? kTrackHorizontalSlot : kTrackVerticalSlot);
    if (pattern) {
      // The brush is made for this one fill and deleted after it; deleting a pattern brush leaves
      // the face's bitmap intact.
      HBRUSH brush = ::CreatePatternBrush(pattern);
      ::FillRect(dc->GetSafeHdc(), &client, brush);
      ::DeleteObject(brush);
    } else {
      dc->FillSolidRect(&client, m_pFace->crColor[IDS_COLOR_SCROLLBAR]);
    }
  } else if (m_brTrack.GetSafeHandle()) {
    ::FillRect(dc->GetSafeHdc(), &client, m_brTrack);
  } else {
    dc->FillSolidRect(&client, GetDefaultFace()->crColor[IDS_COLOR_SCROLLBAR]);
  }
}

void CKwScrollBar::FrameColours(BOOL bPressed, COLORREF& topLeft, COLORREF& bottomRight) const {
  // A disabled bar ignores bPressed. On an enabled one, pressing uses the bottom-right colour on
  // all sides, so the raised look goes flat.
  if (!IsWindowEnabled()) {
    topLeft = m_pFace ? m_pFace->crColor[IDS_COLOR_SCROLLBAR_GRAYTOPLEFT] : m_crGrayBorder;
    bottomRight = m_pFace ? m_pFace->crColor[IDS_COLOR_SCROLLBAR_GRAYBOTTOMRIGHT] : m_crGrayBorder;
    return;
  }
  bottomRight = m_pFace ? m_pFace->crColor[IDS_COLOR_SCROLLBAR_BOTTOMRIGHT] : m_crBottomRight;
  if (bPressed)
    topLeft = bottomRight;
  else
    topLeft = m_pFace ? m_pFace->crColor[IDS_COLOR_SCROLLBAR_TOPLEFT] : m_crTopLeft;
}

void CKwScrollBar::DrawArrowFrame(CDC* dc, const CRect& rect, BOOL bPressed) {
  COLORREF topLeft, bottomRight;
  FrameColours(bPressed, topLeft, bottomRight);
  dc->Draw3dRect(&rect, topLeft, bottomRight);
}

void CKwScrollBar::DrawArrows(CDC* dc) {
  CRect r[2];
  GetArrowRects(r[0], r[1]);
  // Leaves a pixel for the outer frame that PaintBar draws last.
  r[0].DeflateRect(1, 1);
  r[1].DeflateRect(1, 1);
  CKwSysCtrlFace* face = PaintFace();
  BOOL enabled = IsWindowEnabled();
  BOOL pressed[2] = {m_bFirstArrowPressed, m_bSecondArrowPressed};
  const int hoverColour[2] = {IDS_COLOR_BACK_FOCUS, IDS_COLOR_BTNFOCUS};
  COLORREF normal = m_pFace                       ? m_pFace->crColor[IDS_COLOR_SCROLLBAR_PAGE]
                    : m_brArrow.GetSafeHandle() ? BrushColour(m_brArrow)
                                                  : face->crColor[IDS_COLOR_SCROLLBAR_PAGE];
  for (int i = 0; i < 2; ++i) {
    COLORREF fill = !enabled                      ? face->crColor[IDS_COLOR_BTNGRAY]
                    : pressed[i]                  ? face->crColor[IDS_COLOR_BTNSELECT]
                    : m_nHoverPart == kFirstArrow + i ? face->crColor[hoverColour[i]]
                                                    : normal;
    dc->FillSolidRect(&r[i], fill);
    DrawArrowFrame(dc, r[i], pressed[i]);
    // Each kind of picture below adjusts this inner rectangle. An arrow of 17 is filled at 15 and
    // is 11 here; disabled bitmaps keep 11, named and face bitmaps grow to 13, and the drawn glyph
    // uses 15.
    r[i].DeflateRect(2, 2);
  }

  const int base[2] = {m_bHorizontal ? kArrowLeftSlot : kArrowUpSlot,
                       m_bHorizontal ? kArrowRightSlot : kArrowDownSlot};
  HDC hdc = dc->GetSafeHdc();
  auto bitmap = [face, &base](int i, int state) { return face->hBitmap[base[i] + state]; };
  // Each kind of picture is taken only when both arrows have it, so the two never differ in style;
  // otherwise the next kind is tried.
  if (!enabled && bitmap(0, kDisabled) && bitmap(1, kDisabled)) {
    for (int i = 0; i < 2; ++i) DrawBitmapStretched(&r[i], bitmap(i, kDisabled), hdc);
  } else if (!m_strArrowBitmap[0].IsEmpty() && !m_strArrowBitmap[1].IsEmpty()) {
    for (int i = 0; i < 2; ++i) {
      r[i].InflateRect(1, 1);
      // Loaded anew at every paint and deleted right after drawing, unlike the face's bitmaps,
      // which stay with the face.
      HBITMAP loaded = LoadSkinBitmap(m_strArrowBitmap[i]);
      DrawBitmapStretched(&r[i], loaded, hdc);
      if (loaded) ::DeleteObject(loaded);
    }
  } else if (bitmap(0, kUp) && bitmap(1, kUp)) {
    for (int i = 0; i < 2; ++i) {
      r[i].InflateRect(1, 1);
      DrawBitmapStretched(&r[i], bitmap(i, pressed[i] ? kDown : kUp), hdc);
      // Drawn on top of the up or down picture, not in place of it.
      if (m_nHoverPart == kFirstArrow + i) DrawBitmapStretched(&r[i], bitmap(i, kHover), hdc);
    }
  } else {
    // Kinds 0 and 1 are the top and bottom arrows of a vertical bar, 2 and 3 the left and right
    // ones of a horizontal bar.
    const int kind[2] = {m_bHorizontal ? 2 : 0, m_bHorizontal ? 3 : 1};
    for (int i = 0; i < 2; ++i) {
      r[i].InflateRect(2, 2);
      DrawMarlettArrow(kind[i], dc, face->crColor[IDS_COLOR_ARROW],
                       r[i].left + r[i].Width() / 2, r[i].top + r[i].Height() / 2);
    }
  }
}

void CKwScrollBar::DrawThumb(CDC* dc) {
  // Trimmed below across the bar's thickness, so that the outer frame stays visible beside the
  // thumb.
  CRect r = GetThumbRect();
  if (m_bHorizontal)
    r.DeflateRect(0, 1);
  else
    r.DeflateRect(1, 0);
  CKwSysCtrlFace* face = PaintFace();
  BOOL active = m_bDragging || m_bThumbPressed;
  int base = m_bHorizontal ? kThumbHorizontalSlot : kThumbVerticalSlot;
  HDC hdc = dc->GetSafeHdc();
  // The up bitmap decides between pictures and a plain fill. The frame and the grip are drawn over
  // both.
  if (HBITMAP up = face->hBitmap[base + kUp]) {
    DrawBitmapStretched(&r, active ? face->hBitmap[base + kDown] : up, hdc);
    if (m_nHoverPart == kThumb) DrawBitmapStretched(&r, face->hBitmap[base + kHover], hdc);
  } else {
    COLORREF normal = m_pFace                       ? m_pFace->crColor[IDS_COLOR_SCROLLBAR_THUMB]
                      : m_brThumb.GetSafeHandle() ? BrushColour(m_brThumb)
                                                    : face->crColor[IDS_COLOR_SCROLLBAR_THUMB];
    COLORREF fill = active                    ? face->crColor[IDS_COLOR_BTNSELECT]
                    : m_nHoverPart == kThumb ? face->crColor[IDS_COLOR_BTNFOCUS]
                                               : normal;
    dc->FillSolidRect(&r, fill);
  }
  COLORREF topLeft, bottomRight;
  FrameColours(active, topLeft, bottomRight);
  dc->Draw3dRect(&r, topLeft, bottomRight);

  // The grip is three pairs of lines around the thumb's centre, each light line one pixel beside
  // its dark one. On a horizontal thumb with its centre at 68, the dark lines stand at 65, 67 and
  // 69 and the light ones at 66, 68 and 70.
  int mx = r.left + r.Width() / 2;
  int my = r.top + r.Height() / 2;
  CPen dark(PS_SOLID, 1, kGripDark), light(PS_SOLID, 1, kGripLight);
  CPen* old = dc->SelectObject(&dark);
  for (int d = 0; d <= 4; d += 2) {
    dc->SelectObject(&dark);
    if (m_bHorizontal)
      DrawLine(dc, mx - 3 + d, my - 3, mx - 3 + d, my + 3);
    else
      DrawLine(dc, mx - 4, my - 3 + d, mx + 2, my - 3 + d);
    dc->SelectObject(&light);
    if (m_bHorizontal)
      DrawLine(dc, mx - 2 + d, my - 2, mx - 2 + d, my + 4);
    else
      DrawLine(dc, mx - 2, my - 2 + d, mx + 3, my - 2 + d);
  }
  // The earlier pen goes back before the two local pens are destroyed, as a pen still selected
  // into a DC cannot be deleted.
  dc->SelectObject(old);
}

}  // namespace NS_KwWinCtrl
