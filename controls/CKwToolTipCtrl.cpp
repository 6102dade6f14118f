/*
 * Runs a tip window from relayed messages rather than from its own mouse input. A move over a
 * visible registered control arms the tip: Arm copies the text, sizes the window and starts two
 * timers, one that shows it and one that looks for reasons to drop it. Leaving the control disarms
 * the tip, while a key or a click only hides it. Create has to come first, as RelayEvent does
 * nothing without a window.
 */
#include "controls/CKwToolTipCtrl.h"

#include "controls/KwFaceUse.h"
#include "controls/StringDictionary.h"

namespace NS_KwWinCtrl {

namespace {

// The tip sits this far right of and below the pointer: first where the pointer entered the
// control, then, when it is shown, where the pointer is then.
constexpr int kArmOffset = 10;
constexpr int kShowOffset = 13;
// Room around the text on every side.
constexpr int kTextMargin = 2;

bool PointInWindow(HWND window, POINT point) {
  RECT rc;
  return ::GetWindowRect(window, &rc) && ::PtInRect(&rc, point);
}

}  // namespace

BEGIN_MESSAGE_MAP(CKwToolTipCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CKwToolTipCtrl::CKwToolTipCtrl() : m_rcDefault(0, 0, 150, 100) {}

CKwToolTipCtrl::~CKwToolTipCtrl() {
  for (POSITION pos = m_mapTools.GetStartPosition(); pos;) {
    void* control = nullptr;
    void* record = nullptr;
    m_mapTools.GetNextAssoc(pos, control, record);
    delete static_cast<SKwToolRecord*>(record);
  }
  m_mapTools.RemoveAll();
  // The face's list would otherwise keep a pointer to a freed object.
  if (m_pFace) DetachWindowFromFace(m_pFace, this);
}

BOOL CKwToolTipCtrl::Create(CWnd* pOwnerDialog) {
  BOOL created = CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(CS_SAVEBITS), nullptr, WS_POPUP,
                          CRect(0, 0, 0, 0), pOwnerDialog, 0);
  // A popup created under a child window is owned by that child's top-level window, so the dialog
  // itself is recorded for GetOwner, which the hide check compares with.
  if (created) SetOwner(pOwnerDialog);
  CKwSysCtrlFace* face = GetDefaultFace();
  m_crText = face->crColor[IDS_COLOR_HIGHLIGHTTEXT];
  m_crBack = face->crColor[IDS_COLOR_TIPWND];
  // A second call keeps the font of the first. This copy serves PaintingFont while no face is set.
  if (!m_font.GetSafeHandle()) {
    LOGFONTW lf = {};
    ::GetObjectW(face->hFont[0], sizeof(lf), &lf);
    m_font.CreateFontIndirect(&lf);
  }
  return created;
}

BOOL CKwToolTipCtrl::AddTool(CWnd* pControl, LPCWSTR lpszText, LPCRECT lpRect, UINT_PTR nExtra) {
  void* existing = nullptr;
  if (m_mapTools.Lookup(pControl, existing)) return FALSE;
  auto* record = new SKwToolRecord;
  record->cbSize = sizeof(SKwToolRecord);
  // The handle is read once, here, so the control needs its window by now; a null handle never
  // counts as visible and its tool would be skipped.
  record->hWnd = pControl->GetSafeHwnd();
  record->nExtra = nExtra;
  record->rect = lpRect ? *lpRect : static_cast<RECT>(m_rcDefault);
  record->strText = lpszText ? lpszText : L"";
  m_mapTools.SetAt(pControl, record);
  return TRUE;
}

// An armed tip shows the copy made by Arm, so a new text appears only after the control is left
// and entered again.
void CKwToolTipCtrl::SetToolText(CWnd* pControl, LPCWSTR lpszText) {
  void* existing = nullptr;
  if (m_mapTools.Lookup(pControl, existing))
    static_cast<SKwToolRecord*>(existing)->strText = lpszText ? lpszText : L"";
  else
    AddTool(pControl, lpszText);
}

void CKwToolTipCtrl::RelayEvent(MSG* pMsg) {
  if (!m_hWnd) return;
  switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // Still armed: the tip stays away until the pointer has left the control.
      StopShowTimer();
      HideTip();
      break;
    case WM_MOUSEMOVE:
      OnRelayedMouseMove(pMsg->pt);
      break;
    default:
      break;
  }
}

void CKwToolTipCtrl::OnRelayedMouseMove(POINT point) {
  for (POSITION pos = m_mapTools.GetStartPosition(); pos;) {
    void* control = nullptr;
    void* value = nullptr;
    m_mapTools.GetNextAssoc(pos, control, value);
    const SKwToolRecord& tool = *static_cast<SKwToolRecord*>(value);
    if (!::IsWindowVisible(tool.hWnd)) continue;
    // While armed, the first visible tool only serves to reach this test of the current one, which
    // ends the pass. Going straight onto a neighbouring control therefore takes two moves: one
    // disarms, the next arms.
    if (m_bArmed) {
      if (!PointInWindow(m_hCurrentTool, point)) Disarm();
      return;
    }
    if (!PointInWindow(tool.hWnd, point)) continue;
    Arm(tool, point);
    return;
  }
}

void CKwToolTipCtrl::Arm(const SKwToolRecord& tool, POINT point) {
  m_bArmed = TRUE;
  // Text and tool must be set before measuring, because GetShownText reads both.
  m_strText = tool.strText;
  m_hCurrentTool = tool.hWnd;
  m_nShowTimer = SetTimer(kShowTimerId, m_nShowDelay);
  CRect tip = MeasureShownText();
  // Measured text of 100 by 16 pixels makes a tip of 104 by 20.
  tip.InflateRect(kTextMargin, kTextMargin);
  SetWindowPos(nullptr, point.x + kArmOffset, point.y + kArmOffset, tip.Width(), tip.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
  m_nHideCheckTimer = SetTimer(kHideCheckTimerId, kHideCheckPeriod);
}

void CKwToolTipCtrl::Disarm() {
  m_bArmed = FALSE;
  HideTip();
  StopShowTimer();
}

void CKwToolTipCtrl::HideTip() {
  if (m_hWnd && IsWindowVisible()) ShowWindow(SW_HIDE);
}

void CKwToolTipCtrl::StopShowTimer() {
  if (m_nShowTimer) KillTimer(m_nShowTimer);
  m_nShowTimer = 0;
}

void CKwToolTipCtrl::StopHideCheckTimer() {
  KillTimer(m_nHideCheckTimer);
  // This value marks the timer as not running, so later timer events do not match it.
  m_nHideCheckTimer = static_cast<UINT_PTR>(-1);
}

CString CKwToolTipCtrl::GetShownText() const {
  if (::IsWindowEnabled(m_hCurrentTool)) return m_strText;
  return TranslateText(L"IDS_COMM_CONNOT_SET");
}

HFONT CKwToolTipCtrl::PaintingFont() const {
  return m_pFace ? m_pFace->hFont[0] : static_cast<HFONT>(m_font);
}

CRect CKwToolTipCtrl::MeasureShownText() {
  CRect text = m_rcDefault;
  CClientDC dc(this);
  HGDIOBJ oldFont = dc.SelectObject(PaintingFont());
  dc.DrawText(GetShownText(), &text, DT_CALCRECT | DT_WORDBREAK);
  dc.SelectObject(oldFont);
  return text;
}

void CKwToolTipCtrl::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == m_nShowTimer) {
    // The timer goes on after the tip is up; this test keeps later ticks from moving it.
    if (m_hWnd && !IsWindowVisible()) {
      DWORD pos = ::GetMessagePos();
      // The position is packed as two signed 16-bit halves; without the casts a pointer at x = -5,
      // on a monitor left of the primary one, would read as 65531.
      int x = static_cast<short>(LOWORD(pos)), y = static_cast<short>(HIWORD(pos));
      SetWindowPos(nullptr, x + kShowOffset, y + kShowOffset, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
  } else if (nIDEvent == m_nHideCheckTimer) {
    if (m_bArmed) {
      // Work for another window means the user has turned elsewhere; the tip's own timers and
      // painting and the pointer over its control are not such work.
      MSG waiting;
      // The peek leaves the message in the queue. One for a window other than the dialog, the tip
      // or the current control disarms the tip; an empty queue changes nothing.
      if (::PeekMessageW(&waiting, nullptr, 0, 0, PM_NOREMOVE) &&
          waiting.hwnd != GetOwner()->GetSafeHwnd() && waiting.hwnd != m_hWnd &&
          waiting.hwnd != m_hCurrentTool) {
        Disarm();
        StopHideCheckTimer();
      }
    } else {
      StopHideCheckTimer();
    }
  }
  CWnd::OnTimer(nIDEvent);
}

void CKwToolTipCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect rc(0, 0, 0, 0);
  if (!m_strText.IsEmpty()) GetClientRect(&rc);
  COLORREF back = m_crBack;
  COLORREF text = m_crText;
  COLORREF frame = GetDefaultFace()->crColor[IDS_COLOR_UNDERLAY];
  if (m_pFace) {
    back = m_pFace->crColor[IDS_COLOR_TIPWND];
    text = m_pFace->crColor[IDS_COLOR_HIGHLIGHTTEXT];
    frame = m_pFace->crColor[IDS_COLOR_UNDERLAY];
  }
  dc.FillSolidRect(&rc, back);
  dc.Draw3dRect(&rc, frame, frame);
  // Inside the one-pixel frame, one pixel of the margin is left on each side.
  rc.DeflateRect(1, 1);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(text);
  HGDIOBJ oldFont = dc.SelectObject(PaintingFont());
  dc.DrawText(GetShownText(), &rc, DT_CENTER | DT_WORDBREAK | DT_NOCLIP);
  dc.SelectObject(oldFont);
}

CKwSysCtrlFace* CKwToolTipCtrl::SetFace(CKwSysCtrlFace* face) {
  if (face == m_pFace) return m_pFace;
  CKwSysCtrlFace* previous = ChangeWindowFace(this, m_pFace, face);
  if (m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
  return previous;
}

}  // namespace NS_KwWinCtrl
