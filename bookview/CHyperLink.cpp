/*
 * Turns a static control into a clickable link: CreateLink makes the window, gives it an
 * underlined font and fits it to its text, and a mouse release posts the target page to the
 * parent. Focus and the mouse button drive m_bActive, which chooses the colour and lets the
 * release through, while m_bHover tracks the mouse capture. SetLinkFont works on the existing
 * window, so CreateLink must come first.
 */
#include "bookview/CHyperLink.h"

namespace {

constexpr DWORD kLinkStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP;
constexpr UINT kLinkId = 0xFFFF;
constexpr int kHandCursorId = 106;

HCURSOR g_hHandCursor = nullptr;

HCURSOR LoadHandCursor() {
  wchar_t szDir[MAX_PATH];
  const UINT n = ::GetWindowsDirectoryW(szDir, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  const CString strPath = CString(szDir) + L"\\winhlp32.exe";
  const HMODULE hModule = ::LoadLibraryExW(strPath, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!hModule) return nullptr;
  HCURSOR hCopy = nullptr;
  // The copy outlives the module; a cursor loaded from it must not be used after FreeLibrary.
  if (const HCURSOR hCursor = ::LoadCursorW(hModule, MAKEINTRESOURCEW(kHandCursorId)))
    hCopy = reinterpret_cast<HCURSOR>(::CopyImage(hCursor, IMAGE_CURSOR, 0, 0, 0));
  ::FreeLibrary(hModule);
  return hCopy;
}

}  // namespace

IMPLEMENT_DYNAMIC(CHyperLink, CStatic)

BEGIN_MESSAGE_MAP(CHyperLink, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_SETCURSOR()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CHyperLink::~CHyperLink() = default;

HCURSOR CHyperLink::HandCursor() {
  // A failed load is not remembered, so each later call tries again.
  if (!g_hHandCursor) g_hHandCursor = LoadHandCursor();
  return g_hHandCursor;
}

// Centring trims both sides equally: a 100 by 40 window with 60 by 16 text loses 20 left and right
// and 12 above and below. Types other than centre and right are fitted from the left.
CRect FitLinkRect(const CRect& rcWindow, DWORD dwStyle, const CSize& szText) {
  CRect rc = rcWindow;
  if (dwStyle & SS_CENTERIMAGE) {
    const int dy = (rc.Height() - szText.cy) / 2;
    rc.top += dy;
    rc.bottom -= dy;
  } else {
    rc.bottom = rc.top + szText.cy;
  }
  const DWORD dwAlign = dwStyle & SS_TYPEMASK;
  if (dwAlign == SS_CENTER) {
    const int dx = (rc.Width() - szText.cx) / 2;
    rc.left += dx;
    rc.right -= dx;
  } else if (dwAlign == SS_RIGHT) {
    rc.left = rc.right - szText.cx;
  } else {
    rc.right = rc.left + szText.cx;
  }
  return rc;
}

BOOL CHyperLink::CreateLink(CWnd* pParent, const CString& strText, const RECT& rect,
                            int nPageNumber) {
  if (!Create(strText, kLinkStyle, rect, pParent, kLinkId)) return FALSE;
  m_nTargetPage = nPageNumber - 1;
  CString strWindowText;
  GetWindowText(strWindowText);
  if (m_strText.IsEmpty()) m_strText = strWindowText;
  if (strWindowText.IsEmpty()) SetWindowText(m_strText);
  if (const HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0))) {
    LOGFONTW lf = {};
    ::GetObjectW(hFont, sizeof lf, &lf);
    lf.lfUnderline = TRUE;
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&lf);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.m_hObject), FALSE);
    FitToText();
  } else {
    // Without a font to measure with, fitting stays off for later SetLinkFont calls too.
    m_bFitToText = 0;
  }
  HandCursor();
  m_toolTip.Create(this);
  return TRUE;
}

void CHyperLink::SetLinkFont(CFont* pFont) {
  // Hidden while font and size change, so no half-done state shows; the link ends up visible even
  // if it was hidden before.
  ShowWindow(SW_HIDE);
  LOGFONTW lf = {};
  pFont->GetLogFont(&lf);
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.m_hObject), FALSE);
  FitToText();
  ShowWindow(SW_SHOW);
}

void CHyperLink::FitToText() {
  if (!m_bFitToText) return;
  CRect rcWindow, rcClient;
  GetWindowRect(&rcWindow);
  GetParent()->ScreenToClient(&rcWindow);
  GetClientRect(&rcClient);
  CString strText;
  GetWindowText(strText);
  CClientDC dc(this);
  // A fresh DC holds the system font, so the link's own must be selected for the measure to be
  // right.
  CFont* pOld = dc.SelectObject(&m_font);
  const CSize szText = dc.GetTextExtent(strText);
  dc.SelectObject(pOld);
  const CRect rc = FitLinkRect(rcWindow, GetStyle(), szText);
  MoveWindow(rc.left, rc.top, rc.Width() + rcWindow.Width() - rcClient.Width(),
             rc.Height() + rcWindow.Height() - rcClient.Height());
}

void CHyperLink::ShowTargetPage() {
  if (CWnd* pParent = GetParent())
    pParent->PostMessage(WM_HYPERLINK_SHOWPAGE, static_cast<WPARAM>(m_nTargetPage), 0);
}

BOOL CHyperLink::PreTranslateMessage(MSG* pMsg) {
  if (m_toolTip.m_hWnd) m_toolTip.RelayEvent(pMsg);
  return CStatic::PreTranslateMessage(pMsg);
}

void CHyperLink::PreSubclassWindow() {}

HBRUSH CHyperLink::CtlColor(CDC* pDC, UINT) {
  pDC->SetTextColor(m_bActive ? kActiveColour : kColour);
  pDC->SetBkMode(TRANSPARENT);
  // The null brush leaves the parent's background showing behind the text.
  return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

BOOL CHyperLink::OnSetCursor(CWnd*, UINT, UINT) {
  if (const HCURSOR hCursor = HandCursor()) {
    ::SetCursor(hCursor);
    return TRUE;
  }
  return static_cast<BOOL>(Default());
}

void CHyperLink::OnMouseMove(UINT, CPoint point) {
  if (!m_bHover) {
    m_bHover = 1;
    Invalidate();
    // Capture brings in moves from outside the window, without which the link would not see the
    // mouse leave.
    SetCapture();
    return;
  }
  CRect rc;
  GetClientRect(&rc);
  if (!rc.PtInRect(point)) {
    m_bHover = 0;
    ReleaseCapture();
    Invalidate();
  }
}

void CHyperLink::OnLButtonDown(UINT, CPoint) {
  SetFocus();
  m_bActive = 1;
}

void CHyperLink::OnLButtonUp(UINT, CPoint) {
  if (m_bActive) ShowTargetPage();
}

void CHyperLink::OnSetFocus(CWnd*) {
  m_bActive = 1;
  Invalidate();
}

void CHyperLink::OnKillFocus(CWnd*) {
  m_bHover = 0;
  m_bActive = 0;
  Invalidate();
}

// A static without SS_NOTIFY answers HTTRANSPARENT, which hands the mouse to the window beneath;
// HTCLIENT keeps the clicks here.
LRESULT CHyperLink::OnNcHitTest(CPoint) { return HTCLIENT; }
