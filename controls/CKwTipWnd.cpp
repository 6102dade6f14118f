/*
 * Shows one line of text in a layered top-most popup. All tip objects share one window class,
 * registered and dropped by the count in g_tipCount. CreateTip makes the window hidden; ShowTip
 * then either stores point and text for OnTimer, which calls it again without a delay, or sizes,
 * places and paints the tip at once. The window text carries the string from ShowTip to DrawTip.
 */
#include "controls/CKwTipWnd.h"

#include "controls/CKwPaintBuffer.h"
#include "controls/KwFaceUse.h"
#include "controls/KwLayeredWindow.h"
#include "controls/KwMessages.h"

namespace NS_KwWinCtrl {

namespace {

// Tip objects alive, and the class their windows share while any exists.
int g_tipCount = 0;
CString g_tipClassName;

}  // namespace

BEGIN_MESSAGE_MAP(CKwTipWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_KWSKIN_SETFACE, &CKwTipWnd::OnSetFace)
END_MESSAGE_MAP()

CKwTipWnd::CKwTipWnd() {
  // Copied once, so these colours stay as they were at construction; DrawTip uses them while the
  // tip has no face of its own.
  CKwSysCtrlFace* face = GetDefaultFace();
  m_crBack = face->crColor[IDS_COLOR_TIPWND];
  m_crText = face->crColor[IDS_COLOR_HIGHLIGHTTEXT];
  m_crFrame = face->crColor[IDS_COLOR_UNDERLAY];
  if (g_tipCount++ == 0) g_tipClassName = AfxRegisterWndClass(CS_DBLCLKS | CS_SAVEBITS);
}

CKwTipWnd::~CKwTipWnd() {
  // The window must go before the class is unregistered below, since Windows refuses to unregister
  // a class that still has windows.
  if (m_hWnd) DestroyWindow();
  DetachWindowFromFace(m_pFace, this);
  if (--g_tipCount == 0) {
    ::UnregisterClassW(g_tipClassName, AfxGetInstanceHandle());
    g_tipClassName.Empty();
  }
}

CString CKwTipWnd::GetTipClassName() { return g_tipClassName; }

BOOL CKwTipWnd::CreateTip(CWnd* owner, BYTE opacity) {
  m_pOwner = owner;
  if (!CreateEx(WS_EX_TOPMOST, g_tipClassName, nullptr, WS_POPUP | WS_CLIPSIBLINGS,
                CRect(0, 0, 0, 0), owner, 0)) {
    return FALSE;
  }
  ShowWindow(SW_HIDE);
  return MakeWindowLayered(m_hWnd, opacity);
}

HFONT CKwTipWnd::TextFont() const { return FaceOrCurrent(m_pFace)->hFont[0]; }

void CKwTipWnd::ShowTip(POINT screenPoint, const CString& text, UINT delay) {
  if (!m_hWnd) return;
  if (delay) {
    m_ptPending = screenPoint;
    m_strPending = text;
    // Setting the same timer id again restarts it, so of several calls within the delay the last
    // one shows. A tip already on screen stays until the timer fires.
    m_nDelayTimer = SetTimer(kDelayTimerId, delay);
    return;
  }
  SIZE extent = {0, 0};
  {
    CClientDC dc(this);
    HGDIOBJ oldFont = dc.SelectObject(TextFont());
    ::GetTextExtentPoint32W(dc.GetSafeHdc(), text, text.GetLength(), &extent);
    dc.SelectObject(oldFont);
  }
  SetWindowText(text);
  // Text of 80 by 13 pixels gives a window of 86 by 17. Showing without activation leaves the
  // keyboard focus where it was.
  SetWindowPos(&wndTopMost, screenPoint.x, screenPoint.y, extent.cx + kExtraWidth,
               extent.cy + kExtraHeight, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Invalidate();
  UpdateWindow();
}

void CKwTipWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != m_nDelayTimer || !m_nDelayTimer) return;
  // Killing the timer first makes the delay one-shot; hiding the window keeps the old text from
  // appearing at the new place.
  KillTimer(m_nDelayTimer);
  m_nDelayTimer = 0;
  ShowWindow(SW_HIDE);
  ShowTip(m_ptPending, m_strPending, 0);
}

BOOL CKwTipWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CKwTipWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CKwPaintBuffer buffer(&dc, client.Width(), client.Height());
  DrawTip(buffer.GetDC(), client);
  buffer.CopyToTarget();
}

void CKwTipWnd::DrawTip(CDC* dc, const CRect& client) {
  dc->SetBkMode(TRANSPARENT);
  COLORREF back = m_crBack, text = m_crText, frame = m_crFrame;
  if (m_pFace) {
    back = m_pFace->crColor[IDS_COLOR_TIPWND];
    text = m_pFace->crColor[IDS_COLOR_HIGHLIGHTTEXT];
    frame = m_pFace->crColor[IDS_COLOR_UNDERLAY];
  }
  dc->FillSolidRect(&client, back);
  dc->Draw3dRect(&client, frame, frame);
  dc->SetBkColor(back);
  dc->SetTextColor(text);
  HGDIOBJ oldFont = dc->SelectObject(TextFont());
  CString shown;
  GetWindowText(shown);
  CRect rc = client;
  dc->DrawText(shown, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc->SelectObject(oldFont);
}

CKwSysCtrlFace* CKwTipWnd::SetFace(CKwSysCtrlFace* face) {
  ChangeWindowFace(this, m_pFace, face);
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return face;
}

LRESULT CKwTipWnd::OnSetFace(WPARAM, LPARAM lParam) {
  return reinterpret_cast<LRESULT>(SetFace(reinterpret_cast<CKwSysCtrlFace*>(lParam)));
}

BOOL CKwTipWnd::PreTranslateMessage(MSG* pMsg) {
  // The range holds presses, releases and double clicks of the left, right and middle buttons;
  // moves and the wheel lie outside it. TRUE ends the handling here even without an owner.
  if (pMsg->message >= WM_LBUTTONDOWN && pMsg->message <= WM_MBUTTONDBLCLK) {
    if (m_pOwner) ::PostMessageW(m_pOwner->GetSafeHwnd(), pMsg->message, pMsg->wParam, pMsg->lParam);
    return TRUE;
  }
  return PreTranslateInput(pMsg);
}

}  // namespace NS_KwWinCtrl
