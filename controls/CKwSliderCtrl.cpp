/*
 * Draws a trackbar and moves its thumb by mouse, keyboard and TBM_* messages, with range and
 * position held in the object itself. Input handlers turn a pixel or a key into a position, hand
 * it to SetPos, which clamps it and repaints the thumb, and post a scroll message through Notify.
 * Painting runs from OnPaint through DrawSlider to Draw, which settle the orientation and lay out
 * m_rcChannel on the way. The mouse code and GetThumbRect read that rectangle, so they work with
 * the geometry of the last paint. The free functions hold the arithmetic between pixels and
 * positions.
 */
#include "controls/CKwSliderCtrl.h"

#include "controls/CKwPaintBuffer.h"
#include "controls/KwDrawing.h"
#include "controls/KwFaceUse.h"
#include "controls/KwMessages.h"

namespace NS_KwWinCtrl {

namespace {

// Face bitmap slots of the thumb: normal, pressed, (no hover), disabled.
constexpr int kSliderThumbVerticalSlot = 76;
constexpr int kSliderThumbHorizontalSlot = 80;
// ThumbBitmap adds the state to a slot base: a pressed horizontal thumb is 80 + 1 = 81, a disabled
// vertical one 76 + 3 = 79.
enum ThumbState { kThumbUp = 0, kThumbDown = 1, kThumbDisabled = 3 };

// The tick count of the last accepted mouse move, shared by every slider of the process.
DWORD g_lastAcceptedMove = 0;

// numerator / denominator rounded half away from zero (denominator > 0).
long long RoundHalfAway(long long numerator, long long denominator) {
  // Integer division truncates towards zero, so the negative case is computed on its positive
  // mirror: 5 / 2 gives 12 / 4 = 3, and -5 / 2 gives -(12 / 4) = -3.
  if (numerator >= 0) return (2 * numerator + denominator) / (2 * denominator);
  return -((-2 * numerator + denominator) / (2 * denominator));
}

}  // namespace

int SliderPosFromCoord(int minimum, int maximum, BOOL reversed, int start, int end, int coord) {
  // The two end tests also cover an empty or inverted channel: with end <= start one of them holds
  // for whatever coordinate comes in, so the division below has a positive divisor.
  if (coord <= start) return reversed ? maximum : minimum;
  if (coord >= end) return reversed ? minimum : maximum;
  // 64 bits, because range times pixel offset can exceed an int. Range 0 to 10 on a channel from 4
  // to 103, coordinate 53: 10 * 49 / 99 = 4, or 10 - 4 = 6 when reversed.
  long long d = (static_cast<long long>(maximum) - minimum) * (coord - start) /
                (static_cast<long long>(end) - start);
  return static_cast<int>(reversed ? maximum - d : minimum + d);
}

int SliderPixelFromPos(int minimum, int maximum, BOOL reversed, int start, int end, int value) {
  // Mirrored in 64 bits, as minimum + maximum may not fit an int. Past the two end tests minimum <
  // v < maximum holds, so the divisor below is positive.
  long long v = reversed ? static_cast<long long>(minimum) + maximum - value : value;
  if (v <= minimum) return start;
  if (v >= maximum) return end - 1;
  // Range 0 to 10 on a channel from 4 to 103, value 5: 99 * 5 / 10 = 49.5 rounds to 50, which
  // gives pixel 54.
  return static_cast<int>(start + RoundHalfAway((static_cast<long long>(end) - start) * (v - minimum),
                                                static_cast<long long>(maximum) - minimum));
}

BOOL SliderClickIsNear(int pos, int current, int minimum, int maximum) {
  long long range = static_cast<long long>(maximum) - minimum;
  long long distance = static_cast<long long>(pos) - current;
  if (distance < 0) distance = -distance;
  if (range < 0) return TRUE;    // the share is never positive
  if (range == 0) return FALSE;  // no share at all: the click proceeds
  // The 2 % test without a division: in a range of 200 a distance of 3 is near (150 < 200) and 4
  // is not (200 < 200 fails). In the default range of 10 even a distance of 1 is too far, so there
  // near means the same position.
  return 50 * distance < range;
}

IMPLEMENT_DYNAMIC(CKwSliderCtrl, CWnd)

BEGIN_MESSAGE_MAP(CKwSliderCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_KEYDOWN()
  ON_MESSAGE(TBM_GETPOS, &CKwSliderCtrl::OnGetPos)
  ON_MESSAGE(TBM_GETRANGEMIN, &CKwSliderCtrl::OnGetRangeMin)
  ON_MESSAGE(TBM_GETRANGEMAX, &CKwSliderCtrl::OnGetRangeMax)
  ON_MESSAGE(TBM_SETPOS, &CKwSliderCtrl::OnSetPos)
  ON_MESSAGE(TBM_SETRANGE, &CKwSliderCtrl::OnSetRange)
  ON_MESSAGE(TBM_SETRANGEMIN, &CKwSliderCtrl::OnSetRangeMin)
  ON_MESSAGE(TBM_SETRANGEMAX, &CKwSliderCtrl::OnSetRangeMax)
  ON_MESSAGE(TBM_SETPAGESIZE, &CKwSliderCtrl::OnSetPageSize)
  ON_MESSAGE(TBM_GETPAGESIZE, &CKwSliderCtrl::OnGetPageSize)
  ON_MESSAGE(TBM_SETLINESIZE, &CKwSliderCtrl::OnSetLineSize)
  ON_MESSAGE(TBM_GETLINESIZE, &CKwSliderCtrl::OnGetLineSize)
  ON_MESSAGE(TBM_GETTHUMBRECT, &CKwSliderCtrl::OnGetThumbRect)
  ON_MESSAGE(WM_KWSKIN_SETFACE, &CKwSliderCtrl::OnSetFace)
END_MESSAGE_MAP()

CKwSliderCtrl::CKwSliderCtrl() {
  // The face is read here but not kept: m_pFace stays null, and these four copies serve until
  // SetFace supplies a face. Ticks and thumb do not use the copies; they ask PaintFace() at paint
  // time.
  CKwSysCtrlFace* face = GetDefaultFace();
  m_crBack = face->crColor[IDS_COLOR_SLIDER];
  m_crChannel = face->crColor[IDS_COLOR_SLIDER_CHANNEL];
  m_crChannelLight = face->crColor[IDS_COLOR_SLIDER_TOPLEFT];
  m_crChannelDark = face->crColor[IDS_COLOR_SLIDER_BOTTOMRIGHT];
}

CKwSliderCtrl::~CKwSliderCtrl() {
  if (m_pFace) DetachWindowFromFace(m_pFace, this);
}

BOOL CKwSliderCtrl::PreCreateWindow(CREATESTRUCTW& cs) {
  // Applies to a slider created as its own window; a subclassed dialog item keeps its class. The
  // redraw styles repaint the whole client area on a size change, which the layout needs because
  // it is computed during painting.
  cs.lpszClass = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                                     ::LoadCursorW(nullptr, IDC_HAND), nullptr, nullptr);
  return CWnd::PreCreateWindow(cs);
}

void CKwSliderCtrl::PostNcDestroy() {
  // A slider with this flag must come from new, and its pointer is dead once the window is gone.
  if (m_bAutoDelete) delete this;
}

BOOL CKwSliderCtrl::SkinDlgItem(UINT nID, CWnd* dialog) {
  HWND item = ::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(nID));
  CWnd* owner = CWnd::FromHandlePermanent(item);
  // A fresh wrap only subclasses the item. m_pNotifyWnd is left as it was, and Notify posts
  // nothing while it is null.
  if (!owner) return SubclassDlgItem(nID, dialog);
  if (CKwSliderCtrl* slider = dynamic_cast<CKwSliderCtrl*>(owner)) {
    ::SetClassLongPtrW(item, GCLP_HCURSOR,
                       reinterpret_cast<LONG_PTR>(::LoadCursorW(nullptr, IDC_HAND)));
    // The class cursor set above belongs to the window class, so it changes for other windows of
    // that class too.
    ChangeWindowFace(slider, slider->m_pFace, GetDefaultFace());
    slider->m_pNotifyWnd = dialog;
  }
  return FALSE;
}

// Position and range

void CKwSliderCtrl::SetPos(int nPos) {
  if (nPos == GetPos()) return;
  // Must come before GetThumbRect below, which overwrites m_rcLastThumb; otherwise the old thumb
  // would stay on screen.
  if (m_hWnd) InvalidateRect(&m_rcLastThumb, TRUE);
  // Reversed in a range of 0 to 10, logical 3 is stored as 7. Clamping acts on the stored form.
  int stored = m_bReversed ? m_nMin + m_nMax - nPos : nPos;
  if (stored < m_nMin) stored = m_nMin;
  if (stored > m_nMax) stored = m_nMax;
  m_nPos = stored;
  CRect thumb;
  GetThumbRect(&thumb);
  if (m_hWnd) {
    InvalidateRect(&thumb, TRUE);
    // Paints now rather than when the queue runs empty, so the thumb keeps up with a drag.
    UpdateWindow();
  }
}

int CKwSliderCtrl::GetPos() const {
  return m_bReversed ? m_nMin + m_nMax - m_nPos : m_nPos;
}

void CKwSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw) {
  m_nMin = nMin;
  m_nMax = nMax;
  // The stored position is pulled into the new range, since GetThumbRect yields no thumb for one
  // outside it. No notification is sent.
  if (m_nPos < m_nMin) m_nPos = m_nMin;
  if (m_nPos > m_nMax) m_nPos = m_nMax;
  if (!m_hWnd) return;
  if (bRedraw) Invalidate(TRUE);
  // Without bRedraw nothing new is invalidated, so this only carries out painting that was already
  // pending.
  UpdateWindow();
}

CKwSysCtrlFace* CKwSliderCtrl::SetFace(CKwSysCtrlFace* face, BOOL bRedraw) {
  CKwSysCtrlFace* previous = ChangeWindowFace(this, m_pFace, face);
  if (m_hWnd && bRedraw) {
    Invalidate(TRUE);
    UpdateWindow();
  }
  return previous;
}

int CKwSliderCtrl::PosFromPoint(int x, int y) {
  if (m_bVertical)
    return SliderPosFromCoord(m_nMin, m_nMax, m_bReversed, m_rcChannel.top, m_rcChannel.bottom, y);
  return SliderPosFromCoord(m_nMin, m_nMax, m_bReversed, m_rcChannel.left, m_rcChannel.right, x);
}

int CKwSliderCtrl::PixelFromPos(int value) const {
  if (m_bVertical)
    return SliderPixelFromPos(m_nMin, m_nMax, m_bReversed, m_rcChannel.top, m_rcChannel.bottom, value);
  return SliderPixelFromPos(m_nMin, m_nMax, m_bReversed, m_rcChannel.left, m_rcChannel.right, value);
}

// Face

CKwSysCtrlFace* CKwSliderCtrl::PaintFace() const {
  return FaceOrCurrent(m_pFace);
}

HBITMAP CKwSliderCtrl::ThumbBitmap(int state) const {
  const int slot = m_bVertical ? kSliderThumbVerticalSlot : kSliderThumbHorizontalSlot;
  return PaintFace()->hBitmap[slot + state];
}

// Geometry

void CKwSliderCtrl::GetThumbRect(RECT* rect) {
  // Works on the stored position, so m_bReversed plays no part here. Each path also records the
  // result in m_rcLastThumb, which SetPos needs to erase the thumb later.
  CRect out;
  if (m_nPos < m_nMin || m_nPos > m_nMax) {
    m_rcLastThumb = out;
    *rect = out;
    return;
  }
  CRect area;
  GetClientRect(&area);
  int half = m_nHalfThumb;
  if (m_bVertical)
    area.DeflateRect(2, half);
  else
    area.DeflateRect(half, 2);
  // Measured on the normal thumb whatever the state is, so the pressed and disabled bitmaps are
  // drawn at that size too.
  SIZE bitmap = BitmapSize(ThumbBitmap(kThumbUp));
  bool hasBitmap = bitmap.cx > 0;
  bool atMin = m_nPos == m_nMin;
  bool atMax = !atMin && m_nPos == m_nMax;
  int channelLength = m_bVertical ? m_rcChannel.Height() : m_rcChannel.Width();
  long long d = 0;
  // Left at 0 at the ends, which are placed without it. Strictly between them m_nMax > m_nMin
  // holds, so the divisor is positive.
  if (!atMin && !atMax)
    d = static_cast<long long>(channelLength) * (static_cast<long long>(m_nPos) - m_nMin) /
        (static_cast<long long>(m_nMax) - m_nMin);
  // Along the axis: [start, end) from the channel's ends; across it from the area.
  int channelStart = m_bVertical ? m_rcChannel.top : m_rcChannel.left;
  int channelEnd = m_bVertical ? m_rcChannel.bottom : m_rcChannel.right;
  int start, end;
  if (!hasBitmap) {
    int length = m_nThumbLength;
    // Example with thumb length 7, half 3 and a channel from 4 to 103: at the minimum the thumb
    // covers 1 to 8, at the maximum 99 to 106. For position 5 of 0 to 10, d is 99 * 5 / 10 = 49,
    // start is 4 - 3 + 49 = 50, and the thumb is centred on the channel.
    if (atMin) {
      start = channelStart - half;
      end = start + length;
    } else if (atMax) {
      end = channelEnd + half;
      start = end - length;
    } else {
      start = static_cast<int>(channelStart - length / 2 + d);
      int lowest = channelStart - length / 2;
      int highest = channelEnd + length / 2 - length;
      if (start < lowest) start = lowest;
      if (start > highest) start = highest;
      end = start + length;
    }
    if (m_bVertical)
      out.SetRect(area.left, start, area.right, end);
    else
      out.SetRect(start, area.top, end, area.bottom + 1);
  } else {
    int along = m_bVertical ? bitmap.cy : bitmap.cx;
    int across = m_bVertical ? bitmap.cx : bitmap.cy;
    if (atMin) {
      // With the default thumb length and inset this is the same pixel as channelStart - half
      // above: 4 - 3 = 1.
      start = 1;
      end = along + 1;
    } else if (atMax) {
      end = channelEnd + half;
      start = end - along;
    } else if (m_bVertical) {
      // Centred on the position; a tall bitmap near the end is pushed back so that it stops at the
      // channel's end.
      start = static_cast<int>(channelStart + d - along / 2);
      end = start + along;
      if (end > channelEnd) end = channelEnd;
      start = end - along;
    } else {
      start = static_cast<int>(channelStart + d - along / 2);
      if (start <= 0) start = 0;
      end = start + along;
    }
    if (m_bVertical) {
      int left = area.left + (area.Width() - across) / 2;
      out.SetRect(left, start, left + across, end);
    } else {
      int top = area.top + (area.Height() - across) / 2;
      out.SetRect(start, top, end, top + across);
    }
  }
  m_rcLastThumb = out;
  *rect = out;
}

// Painting

void CKwSliderCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // The picture is built in the buffer and copied over in one go, so the background fill is not
  // seen before the thumb is drawn.
  CKwPaintBuffer buffer(&dc, client.Width(), client.Height());
  DrawSlider(buffer.GetDC());
  buffer.CopyToTarget();
}

void CKwSliderCtrl::DrawSlider(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pFace ? m_pFace->crColor[IDS_COLOR_SLIDER] : m_crBack);
  // Decided once, at the first paint, when the client size is known; a square counts as
  // horizontal. Later size changes do not turn the slider.
  if (m_bOrientationPending) {
    m_bVertical = client.Width() < client.Height();
    m_bOrientationPending = FALSE;
  }
  CRect inner = client;
  // A client narrower than 11 pixels is not inset, and m_nHalfThumb keeps its previous value.
  if (client.Width() >= 11) {
    m_nHalfThumb = m_nThumbLength / 2;
    if (m_bVertical)
      inner.DeflateRect(2, m_nHalfThumb);
    else
      inner.DeflateRect(m_nHalfThumb, 2);
  }
  Draw(dc, &inner);
}

void CKwSliderCtrl::Draw(CDC* dc, const RECT* inner) {
  // Has to be set before DrawTicks and GetThumbRect run, since both take their coordinates from
  // it.
  m_rcChannel = *inner;
  if (m_bVertical)
    m_rcChannel.DeflateRect(1, m_nChannelInset);
  else
    m_rcChannel.DeflateRect(m_nChannelInset, 1);
  CRect strip = m_rcChannel;
  if (m_bVertical) {
    // The visible groove is 6 pixels thick and centred across the channel: a channel 20 wide
    // leaves (20 - 6) / 2 = 7 on the left. m_rcChannel itself keeps its full width.
    strip.left = m_rcChannel.left + (m_rcChannel.Width() - 6) / 2;
    strip.right = strip.left + 6;
  } else {
    strip.top = m_rcChannel.top + (m_rcChannel.Height() - 6) / 2;
    strip.bottom = strip.top + 6;
  }
  dc->FillSolidRect(&strip, m_pFace ? m_pFace->crColor[IDS_COLOR_SLIDER_CHANNEL] : m_crChannel);
  if (m_bDrawTicks) DrawTicks(dc, strip);
  dc->Draw3dRect(&strip, m_pFace ? m_pFace->crColor[IDS_COLOR_SLIDER_TOPLEFT] : m_crChannelLight,
                 m_pFace ? m_pFace->crColor[IDS_COLOR_SLIDER_BOTTOMRIGHT] : m_crChannelDark);

  CRect thumb;
  // Drawn last, so that the thumb covers the groove and its border.
  GetThumbRect(&thumb);
  if (thumb.IsRectNull()) return;
  HBITMAP bitmap = ThumbBitmap(!IsWindowEnabled() ? kThumbDisabled : m_bPressed ? kThumbDown : kThumbUp);
  if (bitmap) {
    CDC source;
    source.CreateCompatibleDC(dc);
    HGDIOBJ old = source.SelectObject(bitmap);
    dc->BitBlt(thumb.left, thumb.top, thumb.Width(), thumb.Height(), &source, 0, 0, SRCCOPY);
    // The bitmap belongs to the face, so it is only taken out of the DC again, not deleted.
    source.SelectObject(old);
    source.DeleteDC();
    return;
  }
  CPen black(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = dc->SelectObject(&black);
  DrawLine(dc, thumb.left, thumb.top + 1, thumb.left, thumb.bottom - 1);
  DrawLine(dc, thumb.left + 1, thumb.top, thumb.right - 1, thumb.top);
  DrawLine(dc, thumb.right - 1, thumb.top + 1, thumb.right - 1, thumb.bottom - 1);
  DrawLine(dc, thumb.left + 1, thumb.bottom - 1, thumb.right - 1, thumb.bottom - 1);
  // The old pen goes back before black is destroyed at the end of the scope; a pen still selected
  // could not be deleted.
  dc->SelectObject(oldPen);
  thumb.DeflateRect(1, 1);
  FillLighteningLines(dc, thumb, PaintFace()->crColor[IDS_COLOR_SLIDER_THUMB], m_bVertical);
}

void CKwSliderCtrl::DrawTicks(CDC* dc, RECT strip) {
  int length = m_bVertical ? strip.bottom - strip.top : strip.right - strip.left;
  // A tick is two pixels wide, so ticks are left out when they would run together: the default 11
  // need a strip of at least 24 pixels (24 / 2 = 12).
  if (m_nTickCount >= length / 2) return;
  CKwSysCtrlFace* face = PaintFace();
  CPen light(PS_SOLID, 1, face->crColor[IDS_COLOR_TOPLEFT]);
  CPen dark(PS_SOLID, 1, face->crColor[IDS_COLOR_BOTTOMRIGHT]);
  CPen* old = dc->SelectObject(&light);
  for (int i = 0; i < m_nTickCount; ++i) {
    // Spreads the ticks from minimum to maximum inclusive: 11 ticks over 0 to 10 fall on 0, 1, 2
    // and so on. A single tick sits at the minimum, which also avoids dividing by zero.
    long long step = m_nTickCount > 1 ? (static_cast<long long>(m_nMax) - m_nMin) * i / (m_nTickCount - 1) : 0;
    int p = PixelFromPos(static_cast<int>(m_nMin + step));
    for (int k = 0; k < 2; ++k) {
      dc->SelectObject(k == 0 ? &light : &dark);
      // The dark line lies one pixel before the light one, giving an engraved look.
      int q = p - k;
      if (m_bVertical) {
        DrawLine(dc, strip.right + 4, q, strip.right + 1, q);
        DrawLine(dc, strip.left - 3, q, strip.left - 6, q);
      } else {
        DrawLine(dc, q, strip.bottom + 4, q, strip.bottom + 1);
        DrawLine(dc, q, strip.top - 3, q, strip.top - 6);
      }
    }
  }
  dc->SelectObject(old);
}

// Input

void CKwSliderCtrl::Notify(UINT code, int pos) {
  // The notify window may be destroyed before the slider, so its handle is checked at each call.
  if (!m_pNotifyWnd || !::IsWindow(m_pNotifyWnd->GetSafeHwnd())) return;
  // Posted, so the handler runs after the current input message is finished. The position is cut
  // to 16 bits in wParam; a handler with a larger range has to ask with TBM_GETPOS.
  m_pNotifyWnd->PostMessage(m_bVertical ? WM_VSCROLL : WM_HSCROLL,
                            MAKEWPARAM(code, static_cast<WORD>(pos)),
                            reinterpret_cast<LPARAM>(m_hWnd));
}

void CKwSliderCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  CRect thumb;
  GetThumbRect(&thumb);
  // The extra pixel widens both the repainted area and the hit test below.
  thumb.InflateRect(1, 1);
  InvalidateRect(&thumb, TRUE);
  m_bPressed = TRUE;
  SetFocus();
  int p = PosFromPoint(point.x, point.y);
  // A near click leaves the thumb in place and posts nothing, but m_bPressed is already set, so
  // the thumb still shows as pressed.
  if (SliderClickIsNear(p, m_nPos, m_nMin, m_nMax)) return;
  // A click on the thumb itself does not make it jump to the pointer.
  if (!thumb.PtInRect(point)) SetPos(p);
  Notify(TB_THUMBTRACK, 0);
}

void CKwSliderCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  DWORD now = ::GetTickCount();
  // The unsigned difference stays right when the tick count wraps. With the default of 40, a move
  // is dropped unless at least 41 ms have passed; a dropped move leaves the time stamp alone, so a
  // steady stream still gets through.
  if (now - g_lastAcceptedMove <= m_nDragInterval) return;
  g_lastAcceptedMove = now;
  if (!(nFlags & MK_LBUTTON)) {
    Default();
    return;
  }
  int p = PosFromPoint(point.x, point.y);
  if (p == m_nPos) return;
  SetPos(p);
  // Taken at the first move that changes the position, so the drag goes on when the pointer leaves
  // the window.
  if (::GetCapture() != m_hWnd) SetCapture();
  Notify(TB_THUMBTRACK, p);
}

void CKwSliderCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  ::ReleaseCapture();
  if (m_bPressed) {
    CRect thumb;
    GetThumbRect(&thumb);
    thumb.InflateRect(1, 1);
    InvalidateRect(&thumb, TRUE);
  }
  m_bPressed = FALSE;
  // Both codes go out on a release even when the press posted nothing, first the final position,
  // then the end of tracking.
  Notify(TB_THUMBPOSITION, 0);
  Notify(TB_ENDTRACK, 0);
}

void CKwSliderCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // No range check is needed here because SetPos clamps: at 9 of 0 to 10, a page of 2 asks for 11
  // and ends at 10. For other keys the code stays -1, so no message is posted.
  int value = m_nPos;
  int code = -1;
  switch (nChar) {
    case VK_PRIOR: value = m_nPos - m_nPageSize; code = TB_PAGEUP; break;
    case VK_NEXT: value = m_nPos + m_nPageSize; code = TB_PAGEDOWN; break;
    case VK_END: value = m_nMax; code = TB_BOTTOM; break;
    case VK_HOME: value = m_nMin; code = TB_TOP; break;
    case VK_LEFT:
    case VK_UP: value = m_nPos - m_nLineSize; code = TB_LINEUP; break;
    case VK_RIGHT:
    case VK_DOWN: value = m_nPos + m_nLineSize; code = TB_LINEDOWN; break;
    default: break;
  }
  // Posted first: the handler runs later and reads the new position.
  if (code >= 0) Notify(static_cast<UINT>(code), 0);
  SetPos(value);
  Default();
}

// Trackbar messages

LRESULT CKwSliderCtrl::OnGetPos(WPARAM, LPARAM) {
  return GetPos();
}

LRESULT CKwSliderCtrl::OnGetRangeMin(WPARAM, LPARAM) {
  return m_nMin;
}

LRESULT CKwSliderCtrl::OnGetRangeMax(WPARAM, LPARAM) {
  return m_nMax;
}

LRESULT CKwSliderCtrl::OnSetPos(WPARAM, LPARAM lParam) {
  SetPos(static_cast<int>(lParam));
  return 1;
}

LRESULT CKwSliderCtrl::OnSetRange(WPARAM wParam, LPARAM lParam) {
  // The packed form carries two unsigned words, so ends outside 0 to 65535 have to be set with
  // TBM_SETRANGEMIN and TBM_SETRANGEMAX.
  SetRange(LOWORD(lParam), HIWORD(lParam), static_cast<BOOL>(wParam));
  return 1;
}

LRESULT CKwSliderCtrl::OnSetRangeMin(WPARAM wParam, LPARAM lParam) {
  // Unlike SetRange, this does not clamp the position. With position 3 and a new minimum of 5 the
  // thumb is not drawn until SetPos or SetRange brings the position back into the range.
  m_nMin = static_cast<int>(lParam);
  if (wParam && m_hWnd) Invalidate(TRUE);
  return 1;
}

LRESULT CKwSliderCtrl::OnSetRangeMax(WPARAM wParam, LPARAM lParam) {
  m_nMax = static_cast<int>(lParam);
  if (wParam && m_hWnd) Invalidate(TRUE);
  return 1;
}

LRESULT CKwSliderCtrl::OnSetPageSize(WPARAM, LPARAM lParam) {
  int previous = m_nPageSize;
  m_nPageSize = static_cast<int>(lParam);
  return previous;
}

LRESULT CKwSliderCtrl::OnGetPageSize(WPARAM, LPARAM) {
  return m_nPageSize;
}

LRESULT CKwSliderCtrl::OnSetLineSize(WPARAM, LPARAM lParam) {
  int previous = m_nLineSize;
  m_nLineSize = static_cast<int>(lParam);
  return previous;
}

LRESULT CKwSliderCtrl::OnGetLineSize(WPARAM, LPARAM) {
  return m_nLineSize;
}

LRESULT CKwSliderCtrl::OnGetThumbRect(WPARAM, LPARAM lParam) {
  // A null pointer is accepted and skipped; the answer is 1 either way.
  if (RECT* rect = reinterpret_cast<RECT*>(lParam)) GetThumbRect(rect);
  return 1;
}

LRESULT CKwSliderCtrl::OnSetFace(WPARAM wParam, LPARAM lParam) {
  return reinterpret_cast<LRESULT>(
      SetFace(reinterpret_cast<CKwSysCtrlFace*>(lParam), static_cast<BOOL>(wParam)));
}

}  // namespace NS_KwWinCtrl
