/*
 * Paints an up-down control as two framed halves with arrows and steps its value on a press, then
 * slowly repeats while the button is held. OnLButtonDown records the pressed half, steps at once,
 * captures the mouse and starts a timer; OnMouseMove updates the half, OnTimer steps by it, and
 * OnLButtonUp ends the sequence. m_nPressedHalf links these handlers with OnPaint, which draws
 * that half sunken. Value and range are read from the native control through UDM_* messages for
 * every step, so no copy is kept here.
 */
#include "controls/CKwSpinButtonCtrl.h"

#include "controls/KwFaceUse.h"
#include "controls/KwMessages.h"

namespace NS_KwWinCtrl {

namespace {

constexpr UINT_PTR kSpinTimerId = 1;
// In milliseconds, and the length of one tick. Together with the 10 quiet ticks, the first
// repeated step comes on the 11th tick, about 11 seconds after the press, and then one follows per
// tick.
constexpr UINT kSpinRepeatDelay = 1000;
// Marks that no timer runs. SetTimer reports failure as 0, which OnLButtonDown turns into this
// value.
constexpr UINT_PTR kNoSpinTimer = static_cast<UINT_PTR>(-1);
// Ticks of the repeat timer that pass before holding the button steps.
constexpr int kQuietTicks = 10;

void FillTriangle(CDC* dc, const POINT points[3], COLORREF colour) {
  HRGN region = ::CreatePolygonRgn(points, 3, WINDING);
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FillRgn(dc->GetSafeHdc(), region, brush);
  ::DeleteObject(brush);
  ::DeleteObject(region);
  // Filling a region leaves out its right and bottom edge pixels, so the outline completes the
  // shape. It is drawn with the pen selected in dc, not with colour. The first point is repeated
  // to close it.
  const POINT outline[4] = {points[0], points[1], points[2], points[0]};
  dc->Polyline(outline, 4);
}

}  // namespace

int SpinStepValue(int value, int delta, int lower, int upper) {
  // Summed in 64 bits so that it cannot overflow. In 0 to 100, 100 + 1 wraps to 0 and 0 - 1 to
  // 100. The excess is not carried over: 98 + 5 also gives 0.
  long long next = static_cast<long long>(value) + delta;
  if (next < lower) return upper;
  if (next > upper) return lower;
  return static_cast<int>(next);
}

IMPLEMENT_DYNAMIC(CKwSpinButtonCtrl, CSpinButtonCtrl)

BEGIN_MESSAGE_MAP(CKwSpinButtonCtrl, CSpinButtonCtrl)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_MESSAGE(WM_KWSKIN_SETFACE, &CKwSpinButtonCtrl::OnSetFace)
END_MESSAGE_MAP()

CKwSpinButtonCtrl::CKwSpinButtonCtrl() {
  CKwSysCtrlFace* face = GetDefaultFace();
  m_crBack = face->crColor[IDS_COLOR_BTN];
  m_crLight = face->crColor[IDS_COLOR_TOPLEFT];
  m_crDark = face->crColor[IDS_COLOR_BOTTOMRIGHT];
  m_crArrow = face->crColor[IDS_COLOR_ARROW];
}

CKwSpinButtonCtrl::~CKwSpinButtonCtrl() {
  if (m_pFace) DetachWindowFromFace(m_pFace, this);
}

void CKwSpinButtonCtrl::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

BOOL CKwSpinButtonCtrl::SkinDlgItem(UINT nID, CWnd* dialog) {
  m_pFace = GetDefaultFace();
  HWND item = ::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(nID));
  if (!item || CWnd::FromHandlePermanent(item)) return FALSE;
  if (!SubclassDlgItem(nID, dialog)) return FALSE;
  // Set only after subclassing has worked: on FALSE the caller still owns the object.
  m_bAutoDelete = TRUE;
  return TRUE;
}

CKwSysCtrlFace* CKwSpinButtonCtrl::SetFace(CKwSysCtrlFace* face, BOOL bRedraw) {
  CKwSysCtrlFace* previous = ChangeWindowFace(this, m_pFace, face);
  if (m_hWnd && bRedraw) {
    Invalidate(TRUE);
    UpdateWindow();
  }
  return previous;
}

void CKwSpinButtonCtrl::Step(int delta) {
  // The words are sign-extended through short, so that 0xFFFF is read as -1 and negative ranges
  // work.
  int value = static_cast<short>(LOWORD(SendMessage(UDM_GETPOS, 0, 0)));
  DWORD range = static_cast<DWORD>(SendMessage(UDM_GETRANGE, 0, 0));
  // UDM_GETRANGE packs the upper end in the low word and the lower end in the high word.
  int lower = static_cast<short>(HIWORD(range));
  int upper = static_cast<short>(LOWORD(range));
  int next = SpinStepValue(value, delta, lower, upper);
  SendMessage(UDM_SETPOS, 0, MAKELONG(static_cast<WORD>(next), 0));
}

LRESULT CKwSpinButtonCtrl::OnSetFace(WPARAM wParam, LPARAM lParam) {
  return reinterpret_cast<LRESULT>(
      SetFace(reinterpret_cast<CKwSysCtrlFace*>(lParam), static_cast<BOOL>(wParam)));
}

// Input

int CKwSpinButtonCtrl::HalfAt(CPoint point) const {
  CRect client;
  GetClientRect(&client);
  // The middle row belongs to the lower half: with a height of 21, rows 0 to 9 are upper and row
  // 10 onwards is lower.
  return point.y < client.top + client.Height() / 2 ? kUpper : kLower;
}

void CKwSpinButtonCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  m_nPressedHalf = HalfAt(point);
  Step(m_nPressedHalf == kUpper ? 1 : -1);
  Invalidate(TRUE);
  // With the capture, the button-up arrives here even when the pointer has left the control.
  SetCapture();
  m_bTracking = TRUE;
  m_nRepeatCount = 0;
  UINT_PTR id = SetTimer(kSpinTimerId, kSpinRepeatDelay);
  m_nTimer = id ? id : kNoSpinTimer;
  CWnd* buddy = GetBuddy();
  if (buddy && ::GetFocus() != buddy->GetSafeHwnd()) buddy->SetFocus();
  // The press stays ours: the native control would step on it as well and repeat on its own
  // timers.
}

void CKwSpinButtonCtrl::OnTimer(UINT_PTR nIDEvent) {
  // Our repeat is ours alone: the native control would step on a tick of the same id too.
  if (nIDEvent != m_nTimer) {
    Default();
    return;
  }
  // The pointer is off the control while the button is held: the timer keeps running, but no step
  // is taken and the count stands still.
  if (m_nPressedHalf == kNone) return;
  if (m_nRepeatCount < kQuietTicks)
    ++m_nRepeatCount;
  else
    Step(m_nPressedHalf == kUpper ? 1 : -1);
}

void CKwSpinButtonCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bTracking) {
    Default();
    return;
  }
  // The button came up without a button-up message reaching this window. Setting kNone also stops
  // OnTimer from stepping.
  if (!(nFlags & MK_LBUTTON)) {
    m_nPressedHalf = kNone;
    m_bTracking = FALSE;
    Invalidate(TRUE);
    return;
  }
  CRect client;
  GetClientRect(&client);
  int half = kNone;
  if (client.PtInRect(point)) {
    int middle = client.top + client.Height() / 2;
    // Exactly on the middle row the current half is kept, so the pressed look does not flicker
    // between the two.
    half = point.y < middle ? kUpper : point.y > middle ? kLower : m_nPressedHalf;
  }
  if (half != m_nPressedHalf) {
    m_nPressedHalf = half;
    Invalidate(TRUE);
  }
  Default();
}

void CKwSpinButtonCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  m_nPressedHalf = kNone;
  m_bTracking = FALSE;
  Invalidate(TRUE);
  // KillTimer is skipped when no timer was started, and the marker is reset so that OnTimer passes
  // later ticks on.
  if (m_nTimer != kNoSpinTimer) KillTimer(m_nTimer);
  m_nTimer = kNoSpinTimer;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  Default();
}

// Painting

COLORREF CKwSpinButtonCtrl::Color(int slot) const {
  // Without a face, the four colours copied at construction are used; a slot not listed here falls
  // back to the arrow colour.
  if (m_pFace) return m_pFace->crColor[slot];
  switch (slot) {
    case IDS_COLOR_BTN: return m_crBack;
    case IDS_COLOR_TOPLEFT: return m_crLight;
    case IDS_COLOR_BOTTOMRIGHT: return m_crDark;
    default: return m_crArrow;
  }
}

void CKwSpinButtonCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect c;
  GetClientRect(&c);
  COLORREF light = Color(IDS_COLOR_TOPLEFT), dark = Color(IDS_COLOR_BOTTOMRIGHT);
  CRect outer(c.left + 1, c.top, c.right, c.bottom);
  dc.FillSolidRect(&outer, Color(IDS_COLOR_BTN));
  if (!GetBuddy()) {
    dc.Draw3dRect(&outer, dark, light);
  } else {
    // Open towards the buddy on the left.
    CPen darkPen(PS_SOLID, 1, dark), lightPen(PS_SOLID, 1, light);
    CPen* old = dc.SelectObject(&darkPen);
    dc.MoveTo(c.left + 1, c.top);
    dc.LineTo(c.right - 1, c.top);
    dc.SelectObject(&lightPen);
    // Continues from where the dark line ended. LineTo leaves out its last pixel, so the top right
    // corner takes the light colour.
    dc.LineTo(c.right - 1, c.bottom - 1);
    dc.LineTo(c.left + 1, c.bottom - 1);
    dc.SelectObject(old);
  }
  CRect w(c.left + 1, c.top + 1, c.right - 1, c.bottom - 1);
  int mid = w.bottom - (w.bottom - w.top) / 2;
  CRect upper(w.left, w.top, w.right, mid), lower(w.left, mid, w.right, w.bottom);
  dc.Draw3dRect(&w, light, dark);
  // Swapping the light and dark edges makes the pressed half look sunken.
  if (m_nPressedHalf == kUpper)
    dc.Draw3dRect(&upper, dark, light);
  else
    dc.Draw3dRect(&upper, light, dark);
  if (m_nPressedHalf == kLower)
    dc.Draw3dRect(&lower, dark, light);
  else
    dc.Draw3dRect(&lower, light, dark);

  COLORREF arrow = Color(IDS_COLOR_ARROW);
  // Centres the tip over the base: for a half from 1 to 17 the tip is at 1 + 2 + 12 / 2 = 9 and
  // the base runs from 5 to 13.
  int cxUp = upper.left + 2 + (upper.right - upper.left - 4) / 2;
  const POINT up[3] = {{cxUp, upper.top + 3}, {upper.left + 4, upper.bottom - 4},
                       {upper.right - 4, upper.bottom - 4}};
  FillTriangle(&dc, up, arrow);
  int cxDown = lower.left + 2 + (lower.right - lower.left - 4) / 2;
  const POINT down[3] = {{lower.left + 4, lower.top + 3}, {lower.right - 4, lower.top + 3},
                         {cxDown, lower.bottom - 4}};
  FillTriangle(&dc, down, arrow);
}

}  // namespace NS_KwWinCtrl
