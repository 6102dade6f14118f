/*
 * Measures a text with the control face's font, places a popup over the item and keeps the mouse
 * through capture until the pointer or a key ends it. Show stores the text and look before it
 * positions the window, because PaintText reads them both in the direct paint and in later
 * repaints. While the capture lasts, mouse input arrives in the tip's client coordinates, so
 * OnMouseMove and PreTranslateMessage convert it to screen coordinates, and TargetAt converts it
 * again for the window that gets it.
 */
#include "controls/CKwListBoxTip.h"

#include "controls/CKwSysCtrlFace.h"
#include "controls/KwDrawing.h"
#include "controls/KwListBoxRules.h"

namespace NS_KwWinCtrl {

namespace {

int g_liveTips = 0;

}  // namespace

BEGIN_MESSAGE_MAP(CKwListBoxTip, CWnd)
  ON_WM_MOUSEMOVE()
  ON_WM_NCPAINT()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CKwListBoxTip::CKwListBoxTip() {
  CKwSysCtrlFace* face = GetDefaultFace();
  m_crSelectBack = face->crColor[IDS_COLOR_LISTBOX_SELECTBACK];
  m_crBack = face->crColor[IDS_COLOR_LISTBOX];
  const HINSTANCE instance = AfxGetInstanceHandle();
  WNDCLASSW wc = {};
  if (g_liveTips == 0 && !::GetClassInfoW(instance, kClassName, &wc)) {
    wc.style = CS_CLASSDC | CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INFOBK + 1));
    wc.lpszClassName = kClassName;
    if (!::RegisterClassW(&wc)) AfxThrowResourceException();
  }
  // Counted after the registration has succeeded: if the constructor throws, no destructor runs,
  // and the count must not include that object.
  ++g_liveTips;
}

CKwListBoxTip::~CKwListBoxTip() {
  // The window has to go before the class does, since Windows refuses to unregister a class that
  // still has a window.
  if (m_hWnd) DestroyWindow();
  if (--g_liveTips == 0) ::UnregisterClassW(kClassName, AfxGetInstanceHandle());
}

BOOL CKwListBoxTip::Create(CWnd* pOwner) {
  m_pOwner = pOwner;
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, L"",
                  WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER, 0, 0, 0, 0, pOwner->GetSafeHwnd(),
                  nullptr);
}

void CKwListBoxTip::Hide() {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (m_hWnd) ShowWindow(SW_HIDE);
}

void CKwListBoxTip::Show(LPCWSTR text, BOOL selected, const RECT& item) {
  if (!m_hWnd || ::IsRectEmpty(&item) || !text || !*text || IsWindowVisible() || !::GetFocus()) {
    return;
  }
  m_strText = text;
  m_bSelected = selected;
  m_rcItemBox = {-1, -1, item.right - item.left, item.bottom - item.top + 1};
  SIZE extent;
  {
    CClientDC dc(this);
    HGDIOBJ oldFont = dc.SelectObject(GetDefaultFace()->hFont[0]);
    // The extent comes back packed in one DWORD, width in the low word and height in the high
    // word, so each is limited to 16 bits.
    const DWORD size = ::GetTabbedTextExtentW(dc.GetSafeHdc(), text, m_strText.GetLength(), 0, nullptr);
    dc.SelectObject(oldFont);
    extent = {LOWORD(size), HIWORD(size)};
  }
  SetCapture();
  const SKwListBoxTipPlace place =
      PlaceListBoxTip(item, extent, ::GetSystemMetrics(SM_CXMAXIMIZED) - 10,
                      ::GetSystemMetrics(SM_CYMAXIMIZED));
  m_rcTrack = place.tracking;
  const RECT& w = place.window;
  // Shown without activation, so the keyboard focus stays where it was. The text is then drawn at
  // once instead of waiting for a paint message.
  SetWindowPos(&wndTop, w.left, w.top, w.right - w.left, w.bottom - w.top,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  CClientDC dc(this);
  PaintText(&dc);
}

void CKwListBoxTip::PaintText(CDC* dc) {
  CKwSysCtrlFace* face = GetDefaultFace();
  CRect client;
  GetClientRect(&client);
  dc->SetBkMode(TRANSPARENT);
  if (m_bSelected) {
    dc->SetTextColor(face->crColor[IDS_COLOR_HIGHLIGHTTEXT]);
    dc->FillSolidRect(&client, BlendColor(m_crBack, m_crSelectBack, 63));
  } else {
    dc->SetTextColor(face->crColor[IDS_COLOR_NORMALTEXT]);
    dc->FillSolidRect(&client, BlendColor(m_crSelectBack, m_crBack, 63));
  }
  HGDIOBJ oldFont = dc->SelectObject(face->hFont[0]);
  ::TabbedTextOutW(dc->GetSafeHdc(), 0, 0, m_strText, m_strText.GetLength(), 0, nullptr, 0);
  dc->SelectObject(oldFont);
}

// A repaint while shown (the window uncovered) draws the same text again.
void CKwListBoxTip::OnPaint() {
  CPaintDC dc(this);
  PaintText(&dc);
}

void CKwListBoxTip::OnNcPaint() {
  CWindowDC dc(this);
  CRect window;
  GetWindowRect(&window);
  // A window DC has its origin at the window's top left corner, so the screen rectangle is moved
  // there: (100, 200)-(300, 220) becomes (0, 0)-(200, 20).
  window.OffsetRect(-window.left, -window.top);
  const COLORREF frame = GetDefaultFace()->crColor[IDS_COLOR_HIGHLIGHT];
  dc.Draw3dRect(&window, frame, frame);
}

CWnd* CKwListBoxTip::TargetAt(POINT screen, BOOL& inClient, POINT& client) const {
  CWnd* target = CWnd::WindowFromPoint(screen);
  if (!target || target->GetSafeHwnd() == m_hWnd) target = m_pOwner;
  inClient = FALSE;
  client = screen;
  if (!target || !target->GetSafeHwnd()) return nullptr;
  inClient = target->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTCLIENT;
  if (inClient) target->ScreenToClient(&client);
  return target;
}

void CKwListBoxTip::OnMouseMove(UINT nFlags, CPoint point) {
  if (::PtInRect(&m_rcTrack, point)) return;
  // Hidden before the lookup, so that WindowFromPoint finds what lies beneath. The hidden window
  // keeps its position, which the conversion to screen coordinates still needs.
  Hide();
  ClientToScreen(&point);
  BOOL inClient = FALSE;
  POINT client;
  CWnd* target = TargetAt(point, inClient, client);
  if (target && inClient) target->PostMessage(WM_MOUSEMOVE, nFlags, MAKELPARAM(client.x, client.y));
}

BOOL CKwListBoxTip::PreTranslateMessage(MSG* pMsg) {
  const UINT message = pMsg->message;
  if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
      message == WM_SYSKEYUP) {
    Hide();
    if (m_pOwner) m_pOwner->PostMessage(message, pMsg->wParam, pMsg->lParam);
    return TRUE;
  }
  // The range spans down, up and double-click of the left, right and middle buttons; wheel
  // messages lie beyond it.
  if (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK) {
    Hide();
    // Captured clicks can lie left of or above the tip, so the words are read as signed: 0xFFFB is
    // -5, not 65531.
    POINT point = {static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam))};
    ::ClientToScreen(m_hWnd, &point);
    BOOL inClient = FALSE;
    POINT client;
    CWnd* target = TargetAt(point, inClient, client);
    LPARAM lParam = pMsg->lParam;
    if (inClient) lParam = MAKELPARAM(client.x, client.y);
    if (target) target->PostMessage(message, pMsg->wParam, lParam);
    return TRUE;
  }
  // No window of this thread has the focus any more, so the tip goes and the message is swallowed.
  if (!::GetFocus()) {
    Hide();
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

}  // namespace NS_KwWinCtrl
