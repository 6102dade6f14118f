/*
 * Skins the system edit control: it hides the native scroll bars, lays its own bar windows and a
 * corner stub over the edit, and paints the frame and colours from a face. The style bits decide
 * which bars exist; their rectangles come from the window size, and the text rectangle is narrowed
 * to leave them room. The system edit still does the scrolling, and its scroll info is copied to
 * the skinned bars after input that may have moved the text. A window must exist before bars or
 * the format rectangle are set up, whether it was created here or taken over from a dialog.
 */
#include "controls/CKwEdit.h"

#include <string>

#include "controls/CKwScrollBar.h"
#include "controls/CKwStubWnd.h"
#include "controls/KwFaceUse.h"
#include "controls/KwMessages.h"

namespace NS_KwWinCtrl {

// Scroll-bar bits count only with ES_MULTILINE, so a single-line edit reports no bars even when
// WS_VSCROLL is set. bLeft is filled in regardless and matters only once there is a vertical bar.
SKwEditBars EditBarsOf(DWORD style, DWORD exStyle) {
  SKwEditBars bars = {FALSE, FALSE, (exStyle & WS_EX_LEFTSCROLLBAR) != 0};
  if (style & ES_MULTILINE) {
    bars.bVertical = (style & WS_VSCROLL) != 0;
    bars.bHorizontal = (style & WS_HSCROLL) != 0;
  }
  return bars;
}

// Rectangles a caller doesn't need come back empty. With w = 200, h = 100, cx = cy = 17 and both
// bars on the right, vertical is {183, 0, 199, 82}, horizontal {0, 82, 182, 99} and the stub {183,
// 83, 200, 100}, filling the corner where the two bars meet.
void EditBarRects(const SKwEditBars& bars, int w, int h, int cx, int cy, RECT& vertical,
                  RECT& horizontal, RECT& stub) {
  vertical = horizontal = stub = RECT{0, 0, 0, 0};
  if (bars.bVertical && bars.bHorizontal) {
    if (bars.bLeft) {
      vertical = {0, 0, cx, h - cy - 1};
      horizontal = {cx + 1, h - 1 - cy, w - 1, h - 1};
      stub = {0, h - cy, cx, h};
    } else {
      vertical = {w - cx, 0, w - 1, h - cy - 1};
      horizontal = {0, h - 1 - cy, w - cx - 1, h - 1};
      stub = {w - cx, h - cy, w, h};
    }
  } else if (bars.bVertical) {
    vertical = bars.bLeft ? RECT{0, 0, cx, h} : RECT{w - 1 - cx, 0, w - 1, h};
  } else if (bars.bHorizontal) {
    horizontal = {0, h - 1 - cy, w, h - 1};
  }
}

// Insets the client by 2 on each side, then takes the bars off. For a 200 by 100 client with
// 17-pixel bars on the right and bottom, {2, 2, 198, 98} becomes {3, 2, 182, 82}; with a lone
// vertical bar on the left only the left edge moves, from 2 to 20.
RECT EditFormatRect(const SKwEditBars& bars, const RECT& client, int cx, int cy) {
  RECT f = {client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
  const int l = f.left, r = f.right, b = f.bottom;
  if (bars.bVertical && bars.bHorizontal) {
    if (bars.bLeft) {
      f.left = l + cx + 1;
      f.right = r - 1;
      f.bottom = b - cy;
    } else {
      f.left = l + 1;
      f.right = r - cx + 1;
      f.bottom = b - cy + 1;
    }
  } else if (bars.bVertical) {
    if (bars.bLeft)
      f.left = l + cx + 1;
    else
      f.right = r - cx + 1;
  } else if (bars.bHorizontal) {
    f.bottom = b - cy + 1;
  }
  return f;
}

// The text ends at the first zero byte or at size, whichever comes first, so a block without a
// terminator is not read past its end. A null pointer or an empty block gives an empty string.
CString AnsiBlockText(const char* bytes, SIZE_T size) {
  if (!bytes) return CString();
  SIZE_T length = 0;
  while (length < size && bytes[length]) ++length;
  int count = ::MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(length), nullptr, 0);
  if (count <= 0) return CString();
  // The buffer holds exactly the converted characters, since the explicit length leaves the
  // terminator out of count; the wstring's own terminator ends the copy into the CString.
  std::wstring wide(static_cast<size_t>(count), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(length), &wide[0], count);
  return CString(wide.c_str());
}

// Each character is replaced on its own, so the length stays the same and a CR LF pair turns into
// two spaces.
CString FlattenLineBreaks(const CString& text) {
  CString flat = text;
  flat.Replace(L'\n', L' ');
  flat.Replace(L'\r', L' ');
  return flat;
}

IMPLEMENT_DYNAMIC(CKwEdit, CEdit)

BEGIN_MESSAGE_MAP(CKwEdit, CEdit)
  ON_WM_NCPAINT()
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_CREATE()
  ON_WM_KILLFOCUS()
  ON_WM_SETFOCUS()
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_MESSAGE(WM_KWSKIN_SETFACE, &CKwEdit::OnSetFace)
END_MESSAGE_MAP()

CKwEdit::CKwEdit() {
  // These copies of the default face's colours are what Color() falls back on while the edit has
  // no face of its own.
  CKwSysCtrlFace* face = GetDefaultFace();
  m_crTopLeft = face->crColor[IDS_COLOR_EDIT_TOPLEFT];
  m_crBottomRight = face->crColor[IDS_COLOR_EDIT_BOTTOMRIGHT];
  m_crGrayTopLeft = face->crColor[IDS_COLOR_EDIT_GRAY_TOPLEFT];
  m_crGrayBottomRight = face->crColor[IDS_COLOR_EDIT_GRAY_BOTTOMRIGHT];
  m_crHighlightText = face->crColor[IDS_COLOR_EDIT_HIGHLIGHTTEXT];
  m_crText = face->crColor[IDS_COLOR_EDIT_TEXT];
  m_crGrayText = face->crColor[IDS_COLOR_EDIT_GRAYTEXT];
  m_brBackground.CreateSolidBrush(face->crColor[IDS_COLOR_EDIT]);
  m_cxBar = ::GetSystemMetrics(SM_CXVSCROLL);
  m_cyBar = ::GetSystemMetrics(SM_CYHSCROLL);
}

// The face must drop its link to this edit before the object goes. The bars and the stub are owned
// here; OnDestroy destroys their windows but leaves the objects to this destructor.
CKwEdit::~CKwEdit() {
  if (m_pFace) DetachWindowFromFace(m_pFace, this);
  m_dwRequestedStyle = 0;
  delete m_pVertBar;
  delete m_pHorzBar;
  delete m_pStub;
}

// After SkinDlgItem succeeds the object belongs to its window and must have been allocated with
// new; pointers to it are dead once the window is destroyed. Otherwise the creator deletes it.
void CKwEdit::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

// Creation and take-over

BOOL CKwEdit::Create(LPCWSTR, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                     CWnd* pParentWnd, UINT nID, CCreateContext*) {
  // The class name argument is ignored: the window class is fixed to "Edit" in CreateEdit.
  if (!m_dwRequestedStyle) m_dwRequestedStyle = dwStyle;
  return CreateEdit(&rect, nID, dwStyle, lpszWindowName, pParentWnd);
}

BOOL CKwEdit::CreateEdit(const RECT* rect, UINT nID, DWORD dwStyle, LPCWSTR text,
                         CWnd* pParentWnd) {
  if (!m_dwRequestedStyle) m_dwRequestedStyle = dwStyle;
  RECT area = rect ? *rect : RECT{0, 0, 0, 0};
  DWORD exStyle = WS_EX_STATICEDGE;
  // The left-bar request is a private style bit, so it is removed from the style given to the
  // system and passed on as WS_EX_LEFTSCROLLBAR, where EditBarsOf later finds it.
  if (m_dwRequestedStyle & KW_EDIT_LEFTSCROLLBAR) {
    dwStyle &= ~KW_EDIT_LEFTSCROLLBAR;
    exStyle |= WS_EX_LEFTSCROLLBAR;
  }
  BOOL created = CreateEx(exStyle, L"Edit", text, dwStyle, area, pParentWnd, nID);
  if (!created) return FALSE;
  // A WM_SIZE that arrives during CreateEx finds no bars and is left to the system, so the first
  // layout has to be done here.
  CreateOwnScrollBars(kCreateBars);
  UpdateFormatRect();
  return created;
}

// On FALSE the caller still owns edit, because m_bAutoDelete is set only at the end. UpdateFont
// has no window to send to yet; the font reaches the control through UpdateFormatRect after the
// attach.
BOOL CKwEdit::SkinDlgItem(CKwEdit* edit, UINT nID, CWnd* dialog) {
  ChangeWindowFace(edit, edit->m_pFace, GetDefaultFace());
  edit->UpdateFont();
  if (!AttachEditItem(dialog, edit, nID)) return FALSE;
  edit->UpdateFormatRect();
  edit->CreateOwnScrollBars(kCreateBars);
  edit->m_bAutoDelete = TRUE;
  return TRUE;
}

BOOL CKwEdit::AttachEditItem(CWnd* dialog, CKwEdit* edit, UINT nID) {
  HWND item = ::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(nID));
  if (!item) return FALSE;
  // The style is saved before subclassing, as PreSubclassWindow strips WS_BORDER from it.
  edit->m_dwRequestedStyle = static_cast<DWORD>(::GetWindowLongW(item, GWL_STYLE));
  // A window can have only one permanent CWnd. If that is already a CKwEdit, it is refreshed with
  // the default face, font and bars; in either case the result is FALSE and the new object stays
  // unattached.
  if (CWnd* owner = CWnd::FromHandlePermanent(item)) {
    if (CKwEdit* existing = dynamic_cast<CKwEdit*>(owner)) {
      ChangeWindowFace(existing, existing->m_pFace, GetDefaultFace());
      existing->UpdateFont();
      existing->CreateOwnScrollBars(kCreateBars);
      existing->UpdateFormatRect();
    }
    return FALSE;
  }
  return edit->SubclassDlgItem(nID, dialog);
}

// Swaps the sunken client edge for the thin static edge, the style OnNcPaint looks for before it
// draws the skinned frame.
void CKwEdit::PreSubclassWindow() {
  ModifyStyle(WS_BORDER, 0);
  if (GetExStyle() & WS_EX_CLIENTEDGE) ModifyStyleEx(WS_EX_CLIENTEDGE, WS_EX_STATICEDGE);
}

// Returns the face used before. The font is sent after the repaint and asks for a redraw itself,
// even when bRedraw is FALSE.
CKwSysCtrlFace* CKwEdit::SetFace(CKwSysCtrlFace* face, BOOL bRedraw) {
  CKwSysCtrlFace* previous = ChangeWindowFace(this, m_pFace, face);
  if (m_hWnd && bRedraw) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  UpdateFont();
  return previous;
}

void CKwEdit::UpdateFont() {
  if (m_pFace && m_hWnd) SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_pFace->hFont[0]), TRUE);
}

HFONT CKwEdit::FaceFont() const {
  return FaceOrCurrent(m_pFace)->hFont[0];
}

// Own scroll bars and the formatting rectangle

void CKwEdit::CreateOwnScrollBars(BarMode mode) {
  if (!m_hWnd) return;
  // The bars must be read before ShowScrollBar, which clears WS_VSCROLL and WS_HSCROLL.
  SKwEditBars bars = EditBarsOf(GetStyle(), GetExStyle());
  if (!bars.bVertical && !bars.bHorizontal) return;
  // The system's own bars give way to ours; the style keeps telling the edit to scroll.
  DWORD scrollBits = GetStyle() & (WS_VSCROLL | WS_HSCROLL);
  ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
  // Putting the bits back without a frame change keeps the native bars out of sight, while later
  // calls, such as the one from OnSize, can still tell from the style which bars are wanted.
  ModifyStyle(0, scrollBits);
  CRect window;
  GetWindowRect(&window);
  RECT vertical, horizontal, stub;
  EditBarRects(bars, window.Width(), window.Height(), m_cxBar, m_cyBar, vertical, horizontal, stub);
  if (bars.bVertical) PlaceBar(m_pVertBar, TRUE, vertical, mode);
  if (bars.bHorizontal) PlaceBar(m_pHorzBar, FALSE, horizontal, mode);
  if (bars.bVertical && bars.bHorizontal) {
    if (!m_pStub) {
      m_pStub = new CKwStubWnd;
      m_pStub->Create(nullptr, L"Stub Region", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, stub, this,
                      KW_EDIT_STUB_ID);
      m_pStub->SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    } else {
      m_pStub->MoveWindow(&stub, TRUE);
    }
  }
}

// The pointer is taken by reference so that a new bar lands in the member. With kMoveBars and no
// bar yet, nothing is created and the call returns early.
void CKwEdit::PlaceBar(CKwScrollBar*& bar, BOOL bVertical, const RECT& rect, BarMode mode) {
  // A bar is made once; asking again for one that exists only moves it.
  if (mode == kCreateBars && !bar) {
    bar = new CKwScrollBar;
    DWORD style = WS_CHILD | WS_VISIBLE | (bVertical ? SBS_VERT | SBS_RIGHTALIGN : SBS_BOTTOMALIGN);
    bar->Create(style, rect, this, bVertical ? KW_EDIT_VSCROLL_ID : KW_EDIT_HSCROLL_ID);
    bar->SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  } else if (bar) {
    bar->MoveWindow(&rect, TRUE);
  }
  if (!bar || !bar->GetSafeHwnd()) return;
  SCROLLINFO info = {sizeof(info), SIF_ALL};
  ::GetScrollInfo(m_hWnd, bVertical ? SB_VERT : SB_HORZ, &info);
  if (info.nPage < static_cast<UINT>(info.nMax))
    bar->SendMessage(SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
  else
    bar->EnableWindow(FALSE);
}

void CKwEdit::UpdateFormatRect() {
  if (!m_hWnd) return;
  HFONT font = FaceFont();
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  CRect client;
  GetClientRect(&client);
  if (IsMultiLine()) {
    // A multiline edit gets the rectangle that stays clear of the skinned bars; without it text
    // would run underneath them.
    RECT f = EditFormatRect(EditBarsOf(GetStyle(), GetExStyle()), client, m_cxBar, m_cyBar);
    SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&f));
    return;
  }
  LOGFONTW lf = {};
  ::GetObjectW(font, sizeof(lf), &lf);
  CRect rect;
  GetRect(&rect);
  rect.top = client.top + (client.Height() - (lf.lfHeight + 2)) / 2;
  rect.bottom = rect.top + lf.lfHeight + 2;
  SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&rect));
}

// Copies range, page and position from the edit's own scroll info, which the system keeps up to
// date although its bars are hidden. Call it after Default(), or the bar shows the old position.
void CKwEdit::FeedBar(CKwScrollBar* bar, int nBar) {
  if (!bar || !bar->GetSafeHwnd()) return;
  SCROLLINFO info = {sizeof(info), SIF_ALL};
  ::GetScrollInfo(m_hWnd, nBar, &info);
  bar->SendMessage(SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
}

void CKwEdit::SyncScrollBars() {
  const struct {
    CKwScrollBar* bar;
    int nBar;
  } pairs[2] = {{m_pVertBar, SB_VERT}, {m_pHorzBar, SB_HORZ}};
  for (const auto& pair : pairs) {
    if (!pair.bar || !pair.bar->GetSafeHwnd()) continue;
    SCROLLINFO info = {sizeof(info), SIF_ALL};
    ::GetScrollInfo(m_hWnd, pair.nBar, &info);
    // nMax is the last index, not a count: with a page of 10, nMax 9 means ten lines that all fit
    // and the bar is disabled, while nMax 10 enables it. EnableWindow is called only when the
    // state changes.
    BOOL fits = info.nMax < static_cast<int>(info.nPage);
    if (pair.bar->IsWindowEnabled() && fits)
      pair.bar->EnableWindow(FALSE);
    else if (!pair.bar->IsWindowEnabled() && !fits)
      pair.bar->EnableWindow(TRUE);
    pair.bar->SetScrollInfo(&info, TRUE);
  }
  Invalidate(FALSE);
}

// Painting

COLORREF CKwEdit::Color(int slot) const {
  if (m_pFace) return m_pFace->crColor[slot];
  switch (slot) {
    case IDS_COLOR_EDIT_TOPLEFT: return m_crTopLeft;
    case IDS_COLOR_EDIT_BOTTOMRIGHT: return m_crBottomRight;
    case IDS_COLOR_EDIT_GRAY_TOPLEFT: return m_crGrayTopLeft;
    case IDS_COLOR_EDIT_GRAY_BOTTOMRIGHT: return m_crGrayBottomRight;
    case IDS_COLOR_EDIT_HIGHLIGHTTEXT: return m_crHighlightText;
    case IDS_COLOR_EDIT_TEXT: return m_crText;
    case IDS_COLOR_EDIT_GRAYTEXT: return m_crGrayText;
    // Slots without a stored copy, such as IDS_COLOR_EDITGRAY, are read from the default face.
    default: return GetDefaultFace()->crColor[slot];
  }
}

void CKwEdit::OnNcPaint() {
  GetWindowRect(&m_rcWindow);
  // Shifted to start at 0, 0 because a window DC counts from the window's corner. OnSetFocus
  // reuses this rectangle for its repaint.
  m_rcWindow.OffsetRect(-m_rcWindow.left, -m_rcWindow.top);
  if (!(GetExStyle() & WS_EX_STATICEDGE)) return;
  CWindowDC dc(this);
  BOOL enabled = IsWindowEnabled();
  dc.Draw3dRect(&m_rcWindow, Color(enabled ? IDS_COLOR_EDIT_TOPLEFT : IDS_COLOR_EDIT_GRAY_TOPLEFT),
                Color(enabled ? IDS_COLOR_EDIT_BOTTOMRIGHT : IDS_COLOR_EDIT_GRAY_BOTTOMRIGHT));
  CRect inner = m_rcWindow;
  // A second ring, one pixel further in, takes the background colour so that no strip of another
  // colour shows between frame and text; read-only and disabled edits use the gray one.
  inner.DeflateRect(1, 1);
  COLORREF line;
  if (!enabled || (GetStyle() & ES_READONLY)) {
    line = Color(IDS_COLOR_EDITGRAY);
  } else if (m_pFace) {
    line = m_pFace->crColor[IDS_COLOR_EDIT];
  } else {
    LOGBRUSH lb = {};
    m_brBackground.GetLogBrush(&lb);
    line = lb.lbColor;
  }
  dc.Draw3dRect(&inner, line, line);
}

// Read-only and disabled edits ask for colours with CTLCOLOR_STATIC, so they get the gray pair.
// Returning null lets MFC offer the message to the parent.
HBRUSH CKwEdit::CtlColor(CDC* pDC, UINT nCtlColor) {
  if (nCtlColor == CTLCOLOR_EDIT) {
    if (GetStyle() & ES_READONLY) return nullptr;
    pDC->SetTextColor(Color(::GetFocus() == m_hWnd ? IDS_COLOR_EDIT_HIGHLIGHTTEXT : IDS_COLOR_EDIT_TEXT));
    COLORREF back = FaceOrCurrent(m_pFace)->crColor[IDS_COLOR_EDIT];
    pDC->SetBkColor(back);
    // The brush is a member because the control paints with it after this returns. The old one
    // must be deleted first, since a CBrush can't take a second handle.
    m_brColor.DeleteObject();
    m_brColor.CreateSolidBrush(back);
    return m_brColor;
  }
  if (nCtlColor == CTLCOLOR_STATIC) {
    pDC->SetTextColor(Color(IDS_COLOR_EDIT_GRAYTEXT));
    COLORREF back = FaceOrCurrent(m_pFace)->crColor[IDS_COLOR_EDITGRAY];
    pDC->SetBkColor(back);
    m_brColor.DeleteObject();
    m_brColor.CreateSolidBrush(back);
    return m_brColor;
  }
  return nullptr;
}

// Messages

int CKwEdit::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
  // Default() lets the system edit finish its own creation, which it needs before it can accept a
  // font.
  if (Default() == -1) return -1;
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(FaceFont()), TRUE);
  return 0;
}

// Posted, not sent, so the parent acts after the current key or focus handling is over. The
// message carries this object's pointer, so the edit has to outlive its delivery.
void CKwEdit::PostEndEdit() {
  HWND parent = ::GetParent(m_hWnd);
  if (parent && ::IsWindow(parent))
    ::PostMessageW(parent, WM_KWEDIT_ENDEDIT, 0, reinterpret_cast<LPARAM>(this));
}

void CKwEdit::OnKillFocus(CWnd* pNewWnd) {
  Default();
  if (!::IsWindow(m_hWnd)) return;
  Invalidate(TRUE);
  PostEndEdit();
}

void CKwEdit::OnSetFocus(CWnd* pOldWnd) {
  Default();
  InvalidateRect(&m_rcWindow, TRUE);
}

void CKwEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  Default();
  SyncScrollBars();
}

void CKwEdit::MoveFocusToNextTabItem() {
  HWND ancestor = ::GetParent(m_hWnd);
  // Climbs past nested containers marked WS_EX_CONTROLPARENT, such as a page inside a dialog, to
  // the first ancestor without that style, so tabbing can leave the page. Holding Shift goes
  // backwards.
  while (ancestor && (::GetWindowLongW(ancestor, GWL_EXSTYLE) & WS_EX_CONTROLPARENT))
    ancestor = ::GetParent(ancestor);
  if (!ancestor) return;
  HWND next = ::GetNextDlgTabItem(ancestor, m_hWnd, ::GetKeyState(VK_SHIFT) < 0);
  if (next) ::SetFocus(next);
}

void CKwEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_DELETE) {
    SyncScrollBars();
    Default();
  } else if (nChar == VK_RETURN) {
    // In a single-line edit the parent can get this message twice for one Return: once here and
    // once from OnKillFocus when the focus moves on. A multiline or ES_WANTRETURN edit keeps the
    // focus and handles the key.
    PostEndEdit();
    if (GetStyle() & (ES_MULTILINE | ES_WANTRETURN))
      Default();
    else
      MoveFocusToNextTabItem();
  } else {
    Default();
  }
  if (::IsWindow(m_hWnd)) Invalidate(TRUE);
}

void CKwEdit::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // The system scrolls first, so that FeedBar reads the new position.
  Default();
  if (::GetFocus() != m_hWnd) SetFocus();
  FeedBar(m_pVertBar, SB_VERT);
  Invalidate(FALSE);
  UpdateWindow();
}

void CKwEdit::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  Default();
  if (::GetFocus() != m_hWnd) SetFocus();
  FeedBar(m_pHorzBar, SB_HORZ);
  Invalidate(FALSE);
  UpdateWindow();
}

BOOL CKwEdit::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  BOOL result = static_cast<BOOL>(Default());
  FeedBar(m_pVertBar, SB_VERT);
  Invalidate(TRUE);
  return result;
}

// A disabled child window gets no mouse input; it goes to the edit below, which would show its
// text cursor over the bar. Enabled bars are skipped because they receive the mouse themselves.
void CKwEdit::SetArrowCursorOverBars(CPoint point) {
  for (CKwScrollBar* bar : {m_pVertBar, m_pHorzBar}) {
    if (!bar || !bar->GetSafeHwnd() || bar->IsWindowEnabled()) continue;
    CRect rect;
    bar->GetWindowRect(&rect);
    ScreenToClient(&rect);
    if (rect.PtInRect(point)) ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  }
}

void CKwEdit::OnLButtonDown(UINT nFlags, CPoint point) {
  SetArrowCursorOverBars(point);
  SetFocus();
  // Opens the gate in OnMouseMove, which withholds moves from the system edit until a press has
  // started a selection. The capture keeps the moves coming when the pointer leaves the edit.
  m_bSelecting = TRUE;
  SetCapture();
  Default();
}

void CKwEdit::OnLButtonUp(UINT nFlags, CPoint point) {
  ::ReleaseCapture();
  m_bSelecting = FALSE;
  Default();
}

void CKwEdit::OnMouseMove(UINT nFlags, CPoint point) {
  SetArrowCursorOverBars(point);
  if (!m_bSelecting) return;
  Default();
  CRect client;
  GetClientRect(&client);
  // Dragging outside the client makes the edit scroll by itself, so the bar on that axis is
  // brought up to date; inside the client nothing needs copying.
  if (point.y < client.top || point.y >= client.bottom) FeedBar(m_pVertBar, SB_VERT);
  if (point.x < client.left || point.x >= client.right) FeedBar(m_pHorzBar, SB_HORZ);
}

void CKwEdit::OnDestroy() {
  Default();
  for (CWnd* child : {static_cast<CWnd*>(m_pVertBar), static_cast<CWnd*>(m_pHorzBar),
                      static_cast<CWnd*>(m_pStub)}) {
    if (child && child->GetSafeHwnd()) child->DestroyWindow();
  }
}

void CKwEdit::OnSize(UINT nType, int cx, int cy) {
  Default();
  // Default() has already applied the system's own resize handling, so the rectangle set here is
  // the one that remains. Without bars the layout is left to the system.
  if (m_pVertBar || m_pHorzBar) {
    CreateOwnScrollBars(kMoveBars);
    UpdateFormatRect();
  }
}

// wParam is the redraw flag and lParam the face. The previous face is not reported back; the reply
// is 1.
LRESULT CKwEdit::OnSetFace(WPARAM wParam, LPARAM lParam) {
  SetFace(reinterpret_cast<CKwSysCtrlFace*>(lParam), static_cast<BOOL>(wParam));
  return 1;
}

// Paste and the messages the system edit handles

LRESULT CKwEdit::PasteSingleLine() {
  // The system edit would cut a single-line paste at the first line break; here the breaks become
  // spaces and the whole text goes in. The clipboard owns the data handle, so it is unlocked but
  // never freed.
  if (!OpenClipboard()) return 0;
  CString text;
  if (HGLOBAL data = ::GetClipboardData(CF_TEXT)) {
    // A block that cannot be locked pastes nothing.
    if (const char* bytes = static_cast<const char*>(::GlobalLock(data))) {
      text = AnsiBlockText(bytes, ::GlobalSize(data));
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  // The text is already a copy, so the clipboard is closed before ReplaceSel notifies the parent.
  // TRUE makes the paste undoable.
  if (!text.IsEmpty()) ReplaceSel(FlattenLineBreaks(text), TRUE);
  return 0;
}

// Default() calls in the handlers end up here too. Single-line pastes of CF_TEXT are taken over; a
// multiline paste, cut or text change runs in the system edit first and the bars are synced to the
// result.
LRESULT CKwEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  BOOL multiLine = m_hWnd && IsMultiLine();
  if (message == WM_PASTE && !multiLine && ::IsClipboardFormatAvailable(CF_TEXT))
    return PasteSingleLine();
  LRESULT result = CEdit::DefWindowProc(message, wParam, lParam);
  if (((message == WM_PASTE || message == WM_CUT || message == WM_SETTEXT) && multiLine) ||
      message == EM_SCROLLCARET)
    SyncScrollBars();
  return result;
}

}  // namespace NS_KwWinCtrl
