/*
 * Paints a progress bar from the object's own position and range instead of the native control's.
 * The setters store a value and invalidate; OnPaint then fills an off-screen buffer, DrawBar adds
 * frames, bar and caption, and the result is copied over in one step. GetBarRect turns the
 * position into pixels through ProgressBarRect and may write a clamped position back, so painting
 * can change state. The live objects share one class background brush, counted from
 * PreSubclassWindow to OnDestroy.
 */
#include "controls/CKwProgressCtrl.h"

#include <cwchar>

#include "controls/CKwPaintBuffer.h"
#include "controls/KwDrawing.h"
#include "controls/KwFaceUse.h"
#include "controls/KwMessages.h"

namespace NS_KwWinCtrl {

namespace {

// The class background of the progress bars while skinned ones live: ours, and the one it
// replaced, which goes back when the last of them is destroyed.
int g_liveBars = 0;
HBRUSH g_classBrush = nullptr;
HBRUSH g_previousClassBrush = nullptr;

}  // namespace

// Scales the position to pixels and anchors the bar at one side. With inner running from 1 to 199,
// range 0 to 10 and position 3, d is 198 * 3 / 10 = 59: the bar spans 1 to 60, or 140 to 199 when
// reversed.
BOOL ProgressBarRect(const RECT& inner, int lower, int upper, int pos, BOOL reversed, RECT& bar,
                     BOOL& atEnd) {
  atEnd = FALSE;
  if (upper == lower) return FALSE;
  // Widened to 64 bits before multiplying, since width times position can exceed an int. The
  // division truncates toward zero, so a position just below the lower bound can still give d = 0
  // and an empty bar.
  long long d = static_cast<long long>(inner.right - inner.left) *
                (static_cast<long long>(pos) - lower) / (static_cast<long long>(upper) - lower);
  if (d < 0) return FALSE;
  bar = inner;
  if (!reversed) {
    long long right = inner.left + d;
    if (right >= inner.right) {
      right = inner.right;
      atEnd = TRUE;
    }
    bar.right = static_cast<LONG>(right);
  } else {
    long long left = inner.right - d;
    if (inner.left >= left) {
      left = inner.left;
      atEnd = TRUE;
    }
    bar.left = static_cast<LONG>(left);
  }
  return TRUE;
}

IMPLEMENT_DYNAMIC(CKwProgressCtrl, CWnd)

BEGIN_MESSAGE_MAP(CKwProgressCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
  ON_WM_ENABLE()
  ON_MESSAGE(WM_KWSKIN_SETFACE, &CKwProgressCtrl::OnSetFace)
END_MESSAGE_MAP()

CKwProgressCtrl::CKwProgressCtrl() {
  CKwSysCtrlFace* face = GetDefaultFace();
  m_crBack = face->crColor[IDS_COLOR_PROGRESS];
  m_crFill = face->crColor[IDS_COLOR_PROGRESS_FILL];
  m_crFrameLight = face->crColor[IDS_COLOR_PROGRESS_TOPLEFT];
  m_crFrameDark = face->crColor[IDS_COLOR_PROGRESS_BOTTOMRIGHT];
}

CKwProgressCtrl::~CKwProgressCtrl() {
  if (m_pFace) DetachWindowFromFace(m_pFace, this);
}

void CKwProgressCtrl::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

BOOL CKwProgressCtrl::SkinDlgItem(UINT nID, CWnd* dialog) {
  HWND item = ::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(nID));
  if (!item) return FALSE;
  ::SetWindowTextW(item, L"");
  CWnd* owner = CWnd::FromHandlePermanent(item);
  // Subclassing runs PreSubclassWindow, which counts this bar as live.
  if (!owner) return SubclassDlgItem(nID, dialog);
  if (CKwProgressCtrl* bar = dynamic_cast<CKwProgressCtrl*>(owner))
    ChangeWindowFace(bar, bar->m_pFace, GetDefaultFace());
  return FALSE;
}

BOOL CKwProgressCtrl::AttachCurrentFace() {
  ChangeWindowFace(this, m_pFace, GetDefaultFace());
  // From here PostNcDestroy deletes the object, so it must have been allocated with new.
  m_bAutoDelete = TRUE;
  return TRUE;
}

CKwSysCtrlFace* CKwProgressCtrl::SetFace(CKwSysCtrlFace* face, BOOL bRedraw) {
  CKwSysCtrlFace* previous = ChangeWindowFace(this, m_pFace, face);
  if (m_hWnd && bRedraw) {
    Invalidate(TRUE);
    UpdateWindow();
  }
  return previous;
}

void CKwProgressCtrl::SetPos(int nPos) {
  m_nPos = nPos;
  if (m_hWnd) Invalidate(TRUE);
}

void CKwProgressCtrl::SetRange(int nLower, int nUpper) {
  m_nLower = nLower;
  m_nUpper = nUpper;
  if (m_hWnd) Invalidate(TRUE);
}

void CKwProgressCtrl::SetReversed(BOOL bReversed) {
  m_bReversed = bReversed;
  if (m_hWnd) Invalidate(TRUE);
}

void CKwProgressCtrl::SetCaption(LPCWSTR caption) {
  m_strCaption = caption;
  if (m_hWnd) Invalidate(TRUE);
}

void CKwProgressCtrl::PreSubclassWindow() {
  ModifyStyleEx(WS_EX_STATICEDGE, 0);
  // The background brush belongs to the window class, not to one window, so only the first live
  // bar swaps it and keeps the old one; later bars just raise the count.
  if (g_liveBars == 0) {
    g_classBrush = ::CreateSolidBrush(GetDefaultFace()->crColor[IDS_COLOR_PROGRESS]);
    g_previousClassBrush = reinterpret_cast<HBRUSH>(::SetClassLongPtrW(
        m_hWnd, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(g_classBrush)));
  }
  ++g_liveBars;
}

void CKwProgressCtrl::OnDestroy() {
  Default();
  if (g_liveBars > 0 && --g_liveBars == 0) {
    // The class keeps no handle of ours once we delete it.
    ::SetClassLongPtrW(m_hWnd, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(g_previousClassBrush));
    ::DeleteObject(g_classBrush);
    g_classBrush = nullptr;
    g_previousClassBrush = nullptr;
  }
}

void CKwProgressCtrl::OnEnable(BOOL bEnable) {
  Default();
  if (!bEnable) ResetPos();
  Invalidate(TRUE);
}

BOOL CKwProgressCtrl::ResetPos() {
  if (m_nPos == 0) return FALSE;
  // Goes to the lower bound, or to 0 when that is negative, and never above the upper bound: range
  // 5 to 10 gives 5, -5 to 5 gives 0, -10 to -5 gives -5.
  m_nPos = m_nLower < 0 ? 0 : m_nLower;
  if (m_nPos > m_nUpper) m_nPos = m_nUpper;
  CRect bar;
  BOOL result = GetBarRect(&bar);
  UpdateWindow();
  return result;
}

BOOL CKwProgressCtrl::GetBarRect(RECT* rect) {
  CRect inner;
  GetClientRect(&inner);
  inner.DeflateRect(1, 1);
  BOOL atEnd = FALSE;
  if (!ProgressBarRect(inner, m_nLower, m_nUpper, m_nPos, m_bReversed, *rect, atEnd)) {
    m_nBarEdge = 0;
    return FALSE;
  }
  // A position past the end is cut back for good: 15 in a range of 0 to 10 becomes 10 once laid
  // out, and widening the range later does not bring 15 back.
  if (atEnd) m_nPos = m_nUpper;
  m_nBarEdge = m_bReversed ? rect->left : rect->right;
  return TRUE;
}

LRESULT CKwProgressCtrl::OnSetFace(WPARAM wParam, LPARAM lParam) {
  return reinterpret_cast<LRESULT>(
      SetFace(reinterpret_cast<CKwSysCtrlFace*>(lParam), static_cast<BOOL>(wParam)));
}

// Painting

COLORREF CKwProgressCtrl::FaceColor(int slot) const {
  return FaceOrCurrent(m_pFace)->crColor[slot];
}

void CKwProgressCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CKwPaintBuffer buffer(&dc, client.Width(), client.Height());
  // The fill must cover the whole client area, because OnEraseBkgnd erases nothing. Without a face
  // of its own, an enabled bar uses the colour copied at construction.
  COLORREF back = IsWindowEnabled() ? (m_pFace ? m_pFace->crColor[IDS_COLOR_PROGRESS] : m_crBack)
                                    : FaceColor(IDS_COLOR_EDITGRAY);
  buffer.GetDC()->FillSolidRect(&client, back);
  DrawBar(buffer.GetDC());
  buffer.CopyToTarget();
}

void CKwProgressCtrl::DrawBar(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CRect inner = client;
  inner.DeflateRect(1, 1);
  COLORREF line = FaceColor(IsWindowEnabled() ? IDS_COLOR_EDIT_UNDERLAY : IDS_COLOR_EDITGRAY);
  dc->Draw3dRect(&inner, line, line);
  dc->Draw3dRect(&client, m_pFace ? m_pFace->crColor[IDS_COLOR_PROGRESS_TOPLEFT] : m_crFrameLight,
                 m_pFace ? m_pFace->crColor[IDS_COLOR_PROGRESS_BOTTOMRIGHT] : m_crFrameDark);
  CRect bar;
  // The bar uses the same deflated rectangle as the inner frame and so paints over that line.
  // Without a bar the caption is not drawn either.
  if (!GetBarRect(&bar)) return;
  FillLighteningLines(dc, bar, m_pFace ? m_pFace->crColor[IDS_COLOR_PROGRESS_FILL] : m_crFill, FALSE);
  if (m_strCaption.IsEmpty()) return;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(FaceColor(IDS_COLOR_HIGHLIGHTTEXT));
  HGDIOBJ oldFont = dc->SelectObject(GetDefaultFace()->hFont[0]);
  SIZE size = {};
  if (!::GetTextExtentPoint32W(dc->GetSafeHdc(), m_strCaption, m_strCaption.GetLength(), &size)) {
    wchar_t message[48];
    swprintf(message, 48, L"GetLastError:%lu\n", ::GetLastError());
    ::OutputDebugStringW(message);
  } else {
    int w = inner.Width(), h = inner.Height();
    // Centres the measured text with 2 pixels to spare left, right and below: a 40 x 12 caption in
    // a 198 x 18 inner area gets 77, 3, 121, 17.
    CRect text(w / 2 - size.cx / 2 - 2, h / 2 - size.cy / 2, w / 2 - size.cx / 2 + size.cx + 2,
               h / 2 - size.cy / 2 + size.cy + 2);
    dc->DrawText(m_strCaption, &text, DT_CENTER | DT_VCENTER);
  }
  dc->SelectObject(oldFont);
}

}  // namespace NS_KwWinCtrl
