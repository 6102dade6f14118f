/*
 * An owner-drawn button that stands in for push buttons and for check-type buttons, with hover
 * colours and a tooltip. PreSubclassWindow notes the original button type in flags before the
 * style becomes BS_OWNERDRAW, and later code asks those flags rather than the style. Mouse, focus,
 * activation and enable messages change the hover state and invalidate the window; DrawItem then
 * turns the flags and the item state into a picture. The check state lives in m_nChecked, and the
 * BM_SETCHECK and BM_GETCHECK handlers work on it.
 */
#include "controls/CMyButton.h"

namespace NS_KwWinCtrl {

namespace {
constexpr UINT_PTR kToolId = 1;
constexpr int kMaxTipWidth = 400;
}  // namespace

IMPLEMENT_DYNCREATE(CMyButton, CButton)

BEGIN_MESSAGE_MAP(CMyButton, CButton)
  ON_WM_KILLFOCUS()
  ON_WM_MOUSEMOVE()
  ON_CONTROL_REFLECT_EX(BN_CLICKED, &CMyButton::OnClickedReflect)
  ON_WM_ACTIVATE()
  ON_WM_ENABLE()
  ON_WM_CANCELMODE()
  ON_WM_GETDLGCODE()
  ON_WM_CTLCOLOR_REFLECT()
  ON_MESSAGE(BM_SETSTYLE, &CMyButton::OnSetStyle)
  ON_MESSAGE(WM_MOUSELEAVE, &CMyButton::OnMouseLeaveMessage)
  ON_MESSAGE(BM_SETCHECK, &CMyButton::OnSetCheckMessage)
  ON_MESSAGE(BM_GETCHECK, &CMyButton::OnGetCheckMessage)
END_MESSAGE_MAP()

CMyButton::CMyButton()
    : m_crBackIn(::GetSysColor(COLOR_BTNFACE)),
      m_crTextIn(::GetSysColor(COLOR_BTNTEXT)),
      m_crBackOut(::GetSysColor(COLOR_BTNFACE)),
      m_crTextOut(::GetSysColor(COLOR_BTNTEXT)),
      m_crBackFocus(::GetSysColor(COLOR_BTNFACE)),
      m_crTextFocus(::GetSysColor(COLOR_BTNTEXT)) {}

CMyButton::~CMyButton() {
  if (m_toolTip.GetSafeHwnd()) m_toolTip.DestroyWindow();
}

void CMyButton::PreSubclassWindow() {
  // The type must be read before ModifyStyle overwrites it. BS_AUTOCHECKBOX (3) sets both the
  // toggle and the check-kind flag, while BS_AUTORADIOBUTTON (9) has bit 2 clear and sets only the
  // toggle flag.
  const DWORD type = GetStyle() & 0xF;
  m_bToggle = type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON;
  m_bDefault = type == BS_DEFPUSHBUTTON;
  m_bCheckKind = (type & 2) != 0;
  ModifyStyle(0x1F, BS_OWNERDRAW, SWP_FRAMECHANGED);
  CButton::PreSubclassWindow();
}

BOOL CMyButton::PreTranslateMessage(MSG* pMsg) {
  // The tooltip is set up at the first mouse message after a text was set; with nothing pending
  // the call returns at once.
  if (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST) InitToolTip();
  if (m_toolTip.GetSafeHwnd()) m_toolTip.RelayEvent(pMsg);
  return CButton::PreTranslateMessage(pMsg);
}

LRESULT CMyButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A double click is a second press.
  if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
  // An owner-drawn button would report a double click as BN_DOUBLECLICKED, so without the change
  // the second of two quick clicks would not toggle.
  return CButton::DefWindowProc(message, wParam, lParam);
}

void CMyButton::InitToolTip() {
  if (!m_bToolTipPending) return;
  if (!m_toolTip.GetSafeHwnd()) {
    m_toolTip.Create(this, 0);
    m_toolTip.Activate(FALSE);
    // Setting a maximum width also lets the tooltip break long text into several lines.
    m_toolTip.SetMaxTipWidth(kMaxTipWidth);
  }
  m_bToolTipPending = FALSE;
  // The tool is added once, with the client rectangle of that moment; later calls change only the
  // text.
  if (m_toolTip.GetToolCount() == 0) {
    CRect client;
    GetClientRect(&client);
    m_toolTip.AddTool(this, m_strToolTip, &client, kToolId);
  }
  m_toolTip.UpdateTipText(m_strToolTip, this, kToolId);
  m_toolTip.Activate(TRUE);
}

// Before the tooltip window exists the text is only stored, so this may be called early. Null
// keeps the old text.
void CMyButton::SetToolTipText(LPCWSTR text) {
  if (!text) return;
  m_strToolTip = text;
  m_bToolTipPending = TRUE;
  if (m_toolTip.GetSafeHwnd()) InitToolTip();
}

// The control returned has no window yet if no text was ever set.
CToolTipCtrl& CMyButton::GetToolTip() {
  InitToolTip();
  return m_toolTip;
}

// Ignored for push buttons. Any nonzero value is stored as 1, and the return value is 0 in every
// case.
int CMyButton::SetCheck(int nCheck, BOOL bRepaint) {
  if (m_bToggle) {
    m_nChecked = nCheck != 0;
    if (bRepaint) Invalidate(TRUE);
  }
  return 0;
}

BOOL CMyButton::OnClicked() {
  SetFocus();
  if (m_bToggle) {
    m_nChecked = !m_nChecked;
    Invalidate(TRUE);
  }
  // FALSE lets the reflected BN_CLICKED go on to the parent, which therefore sees the check state
  // already flipped.
  return FALSE;
}

BOOL CMyButton::OnClickedReflect() { return OnClicked(); }

// The common way out of the hover state; it repaints only when there was a hover to end.
void CMyButton::ClearHover() {
  if (m_bHoverTracking && m_bHover) {
    m_bHover = FALSE;
    Invalidate(TRUE);
  }
}

void CMyButton::OnKillFocus(CWnd*) {
  Default();
  ClearHover();
}

void CMyButton::OnMouseMove(UINT nFlags, CPoint point) {
  Default();
  // A drag that began elsewhere and enters with the left button down must not light the button up.
  if (((nFlags & MK_LBUTTON) && !m_bHover) || !m_bHoverTracking) return;
  POINT screen = point;
  ClientToScreen(&screen);
  // With the mouse captured, moves also arrive from outside the button. The window test then fails
  // and the hover is cleared below.
  if (::WindowFromPoint(screen) == m_hWnd && (::GetActiveWindow() || m_bAlwaysTrack)) {
    if (m_bHover) {
      CancelToolTips(FALSE);
      return;
    }
    m_bHover = TRUE;
    if (m_toolTip.GetSafeHwnd()) m_toolTip.Pop();
    Invalidate(TRUE);
    // One request yields a single WM_MOUSELEAVE, so it is made anew each time a hover begins.
    TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
    return;
  }
  ClearHover();
}

void CMyButton::OnActivate(UINT nState, CWnd*, BOOL) {
  Default();
  if (nState == WA_INACTIVE) ClearHover();
}

void CMyButton::OnEnable(BOOL bEnable) {
  Default();
  if (!bEnable) {
    // The focus must not stay on a disabled button.
    CWnd* parent = GetParent();
    if (parent) {
      // When there is no other tab stop the search can return the button itself, and the parent
      // takes the focus instead.
      const HWND next = ::GetNextDlgTabItem(parent->GetSafeHwnd(), m_hWnd, FALSE);
      ::SetFocus(next && next != m_hWnd ? next : parent->GetSafeHwnd());
    }
  }
  ClearHover();
}

void CMyButton::OnCancelMode() {
  Default();
  ClearHover();
}

UINT CMyButton::OnGetDlgCode() {
  UINT code = static_cast<UINT>(Default());
  // The owner-draw style hides the original type, so the dialog manager is told from the flags
  // whether this is the default push button.
  if (m_bToggle)
    code |= DLGC_BUTTON;
  else
    code |= m_bDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON;
  return code;
}

HBRUSH CMyButton::CtlColor(CDC*, UINT) {
  // A non-null brush ends the reflected message here. The null brush paints nothing, as DrawItem
  // fills the whole item itself.
  return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

LRESULT CMyButton::OnSetStyle(WPARAM wParam, LPARAM lParam) {
  const DWORD type = wParam & 0xF;
  if (type == BS_DEFPUSHBUTTON)
    m_bDefault = TRUE;
  else if (type == BS_PUSHBUTTON)
    m_bDefault = FALSE;
  // The low four bits always come out as BS_OWNERDRAW (0xB): bit 4 is cleared and the other three
  // are set. BS_DEFPUSHBUTTON (1) thus becomes 0xB, and only m_bDefault remembers it.
  return CButton::DefWindowProc(BM_SETSTYLE, (wParam & ~static_cast<WPARAM>(0x14)) | BS_OWNERDRAW, lParam);
}

LRESULT CMyButton::OnMouseLeaveMessage(WPARAM, LPARAM) {
  ClearHover();
  return 0;
}

LRESULT CMyButton::OnSetCheckMessage(WPARAM wParam, LPARAM) {
  // There is no third state: an indeterminate check counts as checked.
  SetCheck(wParam == BST_CHECKED || wParam == BST_INDETERMINATE, TRUE);
  return 0;
}

LRESULT CMyButton::OnGetCheckMessage(WPARAM, LPARAM) { return m_nChecked; }

void CMyButton::OnDrawBackground(CDC* pDC, const RECT& rect) {
  COLORREF colour = m_crBackOut;
  // Hover or press wins over focus.
  if (m_bHover || m_bPressed)
    colour = m_crBackIn;
  else if (m_bFocused)
    colour = m_crBackFocus;
  pDC->FillSolidRect(&rect, colour);
}

void CMyButton::OnDrawBorder(CDC* pDC, const RECT& rect) {
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW), light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  if (m_bPressed)
    pDC->Draw3dRect(&rect, shadow, light);
  else
    pDC->Draw3dRect(&rect, light, shadow);
}

void CMyButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  const UINT state = lpDrawItemStruct->itemState;
  // A checked toggle is drawn as a button that stays down.
  m_bPressed = (state & ODS_SELECTED) || (m_bToggle && m_nChecked);
  m_bFocused = (state & ODS_FOCUS) != 0;
  m_bDisabled = (state & ODS_DISABLED) != 0;
  CRect item = lpDrawItemStruct->rcItem;
  dc->SetBkMode(TRANSPARENT);
  OnDrawBackground(dc, item);
  if (m_bHoverTracking) {
    // With hover tracking the button is flat and shows a border only while hovered or pressed.
    if ((m_bPressed || m_bHover) && m_bDrawBorder) OnDrawBorder(dc, item);
  } else {
    if (m_bFocused || m_bDefault) {
      dc->Draw3dRect(&item, RGB(0, 0, 0), RGB(0, 0, 0));
      // The outline takes one pixel, so the bevel moves inside it.
      item.DeflateRect(1, 1);
    }
    if (m_bPressed) {
      dc->Draw3dRect(&item, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNSHADOW));
    } else {
      dc->Draw3dRect(&item, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_3DDKSHADOW));
      CRect inner = item;
      inner.DeflateRect(1, 1);
      dc->Draw3dRect(&inner, ::GetSysColor(COLOR_3DLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    }
  }
  CString caption;
  GetWindowText(caption);
  CRect text = lpDrawItemStruct->rcItem;
  CRect measured = text;
  // DT_VCENTER works for single lines only, so the wrapped text is measured and centred by hand:
  // 16 px of text in a 40 px item starts 12 px down.
  dc->DrawText(caption, &measured, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
  text.top += (text.Height() - measured.Height()) / 2;
  if (m_bPressed && !m_bCheckKind) text.OffsetRect(1, 1);
  if (m_bDisabled) {
    // A light copy one pixel down and right, with the shadow-coloured text over it, gives the
    // etched look of a disabled caption.
    text.OffsetRect(1, 1);
    dc->SetTextColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
    dc->DrawText(caption, &text, DT_WORDBREAK | DT_CENTER);
    text.OffsetRect(-1, -1);
    dc->SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
  } else {
    dc->SetTextColor((m_bHover || m_bPressed) ? m_crTextIn : m_crTextOut);
  }
  dc->DrawText(caption, &text, DT_WORDBREAK | DT_CENTER);
  if (m_bFocused && (!m_bHoverTracking || m_bFlatFocus)) {
    CRect focus = lpDrawItemStruct->rcItem;
    // Three pixels clear the outline (1) and the double bevel (2).
    focus.DeflateRect(3, 3);
    dc->DrawFocusRect(&focus);
  }
}

}  // namespace NS_KwWinCtrl
