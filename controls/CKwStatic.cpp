/*
 * Replaces the drawing of static controls and group boxes: plain text, etched lines, frames and a
 * captioned box. StaticKindOf condenses the window style into m_dwKind, which OnPaint uses to pick
 * the drawing; the matching style bits are then removed from the window. The text lives in
 * m_strText, and the WM_SETTEXT and WM_GETTEXT handlers work on it alone, so the native text has
 * to be fetched before subclassing. A control enters either through Create and the creation
 * messages or through SkinDlgItem, and SkinGroupBox finishes one that already has a window.
 */
#include "controls/CKwStatic.h"

#include "controls/KwDrawing.h"
#include "controls/KwFaceUse.h"
#include "controls/KwMessages.h"
#include "controls/StringDictionary.h"

namespace NS_KwWinCtrl {

namespace {

// StaticKindOf puts the kind in these four bits and leaves the rest of the style in place, so
// m_dwKind still holds the alignment in its low bits.
constexpr DWORD kKindBits = 0xF0;
constexpr DWORD kKindText = 0x00;
constexpr DWORD kKindEtched = 0x10;
constexpr DWORD kKindFrame = 0x20;
constexpr DWORD kKindWhiteFrame = 0x40;

// The band of a group box's window region: left, top, right, bottom.
constexpr int kBandLeft = 5, kBandTop = 15, kBandRight = 7, kBandBottom = 5;

// A closed 3-D frame on the outermost pixels of rect: Draw3dRectLines puts its bottom line on
// the rectangle's bottom edge, one row below the rectangle.
void FrameInside(CDC* dc, CRect rect, COLORREF topLeft, COLORREF bottomRight) {
  // For a rectangle from row 0 to 20 the bottom becomes 19, which is the last row inside it.
  rect.bottom -= 1;
  const COLORREF colours[2] = {topLeft, bottomRight};
  Draw3dRectLines(&rect, dc, colours);
}

// The caption and text alignment of a kind: its low bits.
UINT AlignmentOf(DWORD kind) {
  // The centre bit is tested first, so low bits of 3 give DT_CENTER.
  if (kind & SS_CENTER) return DT_CENTER;
  if (kind & SS_RIGHT) return DT_RIGHT;
  return DT_LEFT;
}

}  // namespace

DWORD StaticKindOf(DWORD style) {
  DWORD bits = kKindText;
  // The order decides when several patterns match: 0x0F satisfies both later tests and becomes a
  // white frame. A style of 0x50000009 yields 0x50000049, and 0x50000007 yields 0x50000027.
  if ((style & 0x12) == 0x12)
    bits = kKindEtched;
  else if ((style & 0x09) == 0x09)
    bits = kKindWhiteFrame;
  else if ((style & 0x07) == 0x07)
    bits = kKindFrame;
  return (style & ~kKindBits) | bits;
}

void GroupBoxCaptionSpan(const RECT& rect, DWORD kind, int w, int& x1, int& x2) {
  UINT align = AlignmentOf(kind);
  if (align == DT_CENTER) {
    // In a box from 0 to 100 with w = 46, a centred caption spans 27 to 73, a right one 49 to 95
    // and a left one 5 to 51.
    x1 = rect.left + (rect.right - rect.left - w) / 2;
    x2 = x1 + w;
  } else if (align == DT_RIGHT) {
    x2 = rect.right - 5;
    x1 = x2 - w;
  } else {
    x1 = rect.left + 5;
    x2 = x1 + w;
  }
  // A caption that is too wide is cut to leave 5 pixels at both sides, so the frame keeps its
  // corners: w = 200 in that box gives 5 to 95.
  if (x1 < rect.left + 5) x1 = rect.left + 5;
  if (x2 > rect.right - 5) x2 = rect.right - 5;
}

void GroupBoxFramePoints(const RECT& r, int y, int x1, int x2, POINT points[10]) {
  // The right and bottom lines lie on the last column and row inside the box, where they show.
  const int right = r.right - 1, bottom = r.bottom - 1;
  // One open line that starts at the caption's left end, runs down the left side, along the bottom
  // and up the right side, and stops at the caption's right end. The gap from x1 to x2 stays free
  // for the text. Corners are cut by 2 pixels.
  const POINT path[10] = {{x1, y},          {r.left + 2, y},     {r.left, y + 2},
                          {r.left, bottom - 2}, {r.left + 2, bottom}, {right - 2, bottom},
                          {right, bottom - 2},  {right, y + 2},       {right - 2, y},
                          {x2, y}};
  for (int i = 0; i < 10; ++i) points[i] = path[i];
}

IMPLEMENT_DYNAMIC(CKwStatic, CStatic)

BEGIN_MESSAGE_MAP(CKwStatic, CStatic)
  ON_WM_CREATE()
  ON_WM_NCCREATE()
  ON_WM_PAINT()
  ON_WM_STYLECHANGED()
  ON_WM_ERASEBKGND()
  ON_WM_ENABLE()
  ON_MESSAGE(WM_SETTEXT, &CKwStatic::OnSetText)
  ON_MESSAGE(WM_GETTEXT, &CKwStatic::OnGetText)
  ON_MESSAGE(WM_GETTEXTLENGTH, &CKwStatic::OnGetTextLength)
  ON_MESSAGE(WM_KWSKIN_SETFACE, &CKwStatic::OnSetFace)
  ON_MESSAGE(WM_KWSKIN_SETVALUE, &CKwStatic::OnSetValue)
  ON_MESSAGE(WM_KWSKIN_GETVALUE, &CKwStatic::OnGetValue)
  ON_MESSAGE(WM_SETFONT, &CKwStatic::OnSetFont)
END_MESSAGE_MAP()

CKwStatic::CKwStatic() {
  // The face is not attached; Color() uses these copies while m_pFace is null.
  CKwSysCtrlFace* face = GetDefaultFace();
  m_crDialog = face->crColor[IDS_COLOR_DLG];
  m_crStaticTopLeft = face->crColor[IDS_COLOR_STATIC_TOPLEFT];
  m_crStaticBottomRight = face->crColor[IDS_COLOR_STATIC_BOTTOMRIGHT];
  m_crEditTopLeft = face->crColor[IDS_COLOR_EDIT_TOPLEFT];
  m_crEditBottomRight = face->crColor[IDS_COLOR_EDIT_BOTTOMRIGHT];
  m_crSeparator1 = face->crColor[IDS_COLOR_SEPARATOR_LINE1];
  m_crSeparator2 = face->crColor[IDS_COLOR_SEPARATOR_LINE2];
}

CKwStatic::~CKwStatic() {
  if (m_pFace) DetachWindowFromFace(m_pFace, this);
}

void CKwStatic::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

// Setting up

BOOL CKwStatic::Create(LPCWSTR, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, CCreateContext*) {
  // The border is taken away from the window and remembered, because OnPaint draws it in the
  // skin's colours.
  if (dwStyle & WS_BORDER) {
    m_bBorder = TRUE;
    dwStyle &= ~WS_BORDER;
  }
  m_strText = lpszWindowName;
  return CreateStatic(lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CKwStatic::CreateStatic(LPCWSTR text, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                             UINT nID) {
  // Has to be set before CWnd::Create: OnNcCreate runs inside that call and derives the kind
  // itself only while it is 0.
  m_dwKind = StaticKindOf(dwStyle);
  m_strText = TranslateText(text);
  return CWnd::Create(L"Static", text, dwStyle & ~kKindBits, rect, pParentWnd, nID);
}

void CKwStatic::AskForToolTip(CWnd* dialog, CWnd* control) {
  if (m_bGroupBox || !dialog->GetSafeHwnd()) return;
  CString text;
  // The receiver gets a pointer to this local string. SendMessage returns after the handler has
  // run, so the pointer is valid during the call only and the text must be copied to be kept.
  control->GetWindowText(text);
  dialog->SendMessage(WM_KWSKIN_ADDCTRLTIP, reinterpret_cast<WPARAM>(&text),
                      reinterpret_cast<LPARAM>(control));
}

BOOL CKwStatic::SkinDlgItem(CWnd* dialog, CKwStatic* pStatic, CWnd* item) {
  CString text;
  // Read while the native window procedure still answers; after SubclassWindow, WM_GETTEXT returns
  // m_strText instead.
  item->GetWindowText(text);
  // An item that already has an object just gets its text translated. pStatic is left untouched
  // and stays with the caller.
  if (CWnd* owner = CWnd::FromHandlePermanent(item->GetSafeHwnd())) {
    owner->SetWindowText(TranslateText(text));
    return FALSE;
  }
  pStatic->AskForToolTip(dialog, item);
  pStatic->m_strText = TranslateText(text);
  DWORD style = static_cast<DWORD>(::GetWindowLongW(item->GetSafeHwnd(), GWL_STYLE));
  pStatic->m_bHasText = !text.IsEmpty();
  ::SetWindowLongW(item->GetSafeHwnd(), GWL_STYLE, static_cast<LONG>(style & ~kKindBits));
  // Derived from the style as read above, since the window's own style has just lost these bits.
  pStatic->m_dwKind = StaticKindOf(style);
  return pStatic->SubclassWindow(item->GetSafeHwnd());
}

BOOL CKwStatic::SkinGroupBox(CWnd* dialog, CKwStatic* pStatic) {
  pStatic->RefreshWindowPos();
  pStatic->m_bAutoDelete = TRUE;
  // m_dwValue is taken over from the dialog, as OnCreate does from the parent.
  if (dialog->GetSafeHwnd())
    pStatic->m_dwValue = static_cast<DWORD>(dialog->SendMessage(WM_KWSKIN_GETVALUE, 0, 0));
  pStatic->AskForToolTip(dialog, pStatic);
  CString text;
  pStatic->GetWindowText(text);
  pStatic->SetWindowText(TranslateText(text));
  if (pStatic->m_bGroupBox) {
    CRect outer;
    pStatic->GetWindowRect(&outer);
    // A window region is given relative to the window's top left corner, not to the screen.
    outer.OffsetRect(-outer.left, -outer.top);
    // Cuts the interior out of the window, so that controls inside the box are neither painted
    // over nor robbed of mouse clicks. A box of 200 by 100 keeps everything outside (5, 15) to
    // (193, 95). The region reflects the size at the time of this call.
    CRect inner(outer.left + kBandLeft, outer.top + kBandTop, outer.right - kBandRight,
                outer.bottom - kBandBottom);
    HRGN band = ::CreateRectRgnIndirect(&outer);
    HRGN hole = ::CreateRectRgnIndirect(&inner);
    ::CombineRgn(band, band, hole, RGN_DIFF);
    ::DeleteObject(hole);
    // The window owns the region from here on.
    if (!pStatic->SetWindowRgn(band, TRUE)) ::DeleteObject(band);
  }
  return TRUE;
}

CKwSysCtrlFace* CKwStatic::SetFace(CKwSysCtrlFace* face, BOOL bRedraw) {
  CKwSysCtrlFace* previous = ChangeWindowFace(this, m_pFace, face);
  if (m_hWnd && bRedraw) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return previous;
}

void CKwStatic::RefreshWindowPos() {
  HWND parent = ::GetParent(m_hWnd);
  if (!parent) return;
  CRect rect;
  // GetWindowRect gives screen coordinates, while SetWindowPos expects a child's position relative
  // to its parent, hence the mapping. The window is set to the place and size it already has.
  GetWindowRect(&rect);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&rect), 2);
  SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
               SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

void CKwStatic::PreSubclassWindow() {
  // As with WS_BORDER in Create, the system edge is removed and m_bBorder makes OnPaint draw a
  // skinned one.
  if (GetExStyle() & WS_EX_STATICEDGE) {
    ModifyStyleEx(WS_EX_STATICEDGE, 0);
    m_bBorder = TRUE;
  }
}

// Messages

BOOL CKwStatic::OnNcCreate(LPCREATESTRUCTW lpCreateStruct) {
  // Declared outside the block because lpszName points into its buffer, which has to live until
  // Default() has read it.
  CString name;
  if (m_dwKind == 0) {
    DWORD style = static_cast<DWORD>(lpCreateStruct->style);
    m_dwKind = StaticKindOf(style);
    lpCreateStruct->style = static_cast<LONG>(style & ~kKindBits);
    ::SetWindowLongW(m_hWnd, GWL_STYLE, lpCreateStruct->style);
    name = TranslateText(lpCreateStruct->lpszName);
    lpCreateStruct->lpszName = name;
  }
  return static_cast<BOOL>(Default());
}

int CKwStatic::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
  // Takes the kind bits off the window before the native control handles its creation; m_dwKind
  // has them by now.
  ModifyStyle(kKindBits, 0);
  if (Default() == -1) return -1;
  RefreshWindowPos();
  CWnd* parent = CWnd::FromHandle(lpCreateStruct->hwndParent);
  if (parent) m_dwValue = static_cast<DWORD>(parent->SendMessage(WM_KWSKIN_GETVALUE, 0, 0));
  AskForToolTip(parent, this);
  CString text;
  GetWindowText(text);
  SetWindowText(TranslateText(text));
  // Goes through OnSetFont, which keeps a private copy of the face's font.
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(FaceOrCurrent(m_pFace)->hFont[0]), 0);
  return 0;
}

void CKwStatic::OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct) {
  Default();
  RefreshWindowPos();
}

void CKwStatic::OnEnable(BOOL bEnable) {
  // The text colour depends on the enabled state, so the whole control is repainted.
  Invalidate(TRUE);
}

LRESULT CKwStatic::OnSetText(WPARAM, LPARAM lParam) {
  // Not passed on to the native control, so this string is the one that counts for painting and
  // for later queries.
  m_strText = reinterpret_cast<LPCWSTR>(lParam);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return 0;
}

LRESULT CKwStatic::OnGetText(WPARAM wParam, LPARAM lParam) {
  LPWSTR buffer = reinterpret_cast<LPWSTR>(lParam);
  int size = static_cast<int>(wParam);
  if (!buffer || size <= 0) return 0;
  // wParam counts the terminator: with a buffer of 4, "Hello" is returned as "Hel" and the result
  // is 3. A size of 1 yields just the terminator.
  int count = m_strText.GetLength() < size - 1 ? m_strText.GetLength() : size - 1;
  for (int i = 0; i < count; ++i) buffer[i] = m_strText[i];
  buffer[count] = L'\0';
  return count;
}

LRESULT CKwStatic::OnGetTextLength(WPARAM, LPARAM) {
  return m_strText.GetLength();
}

LRESULT CKwStatic::OnSetFace(WPARAM wParam, LPARAM lParam) {
  SetFace(reinterpret_cast<CKwSysCtrlFace*>(lParam), static_cast<BOOL>(wParam));
  return 1;
}

LRESULT CKwStatic::OnSetValue(WPARAM wParam, LPARAM) {
  m_dwValue = static_cast<DWORD>(wParam);
  return 0;
}

LRESULT CKwStatic::OnGetValue(WPARAM, LPARAM) {
  return m_dwValue;
}

LRESULT CKwStatic::OnSetFont(WPARAM wParam, LPARAM) {
  // The old font has to go first, as m_font can hold only one handle. A null font therefore leaves
  // none behind, and TextFont() falls back to the face.
  m_font.DeleteObject();
  HFONT font = reinterpret_cast<HFONT>(wParam);
  if (!font) return -1;
  LOGFONTW lf = {};
  // A copy is made from the font's description, so the sender may delete its own font afterwards.
  if (::GetObjectW(font, sizeof(lf), &lf)) m_font.CreateFontIndirect(&lf);
  return 0;
}

// Painting

COLORREF CKwStatic::Color(int slot) const {
  // Without a face, the frame and separator colours stay as copied at construction, while text and
  // group border colours are looked up in the default face at each call.
  if (m_pFace) return m_pFace->crColor[slot];
  switch (slot) {
    case IDS_COLOR_DLG: return m_crDialog;
    case IDS_COLOR_STATIC_TOPLEFT: return m_crStaticTopLeft;
    case IDS_COLOR_STATIC_BOTTOMRIGHT: return m_crStaticBottomRight;
    case IDS_COLOR_EDIT_TOPLEFT: return m_crEditTopLeft;
    case IDS_COLOR_EDIT_BOTTOMRIGHT: return m_crEditBottomRight;
    case IDS_COLOR_SEPARATOR_LINE1: return m_crSeparator1;
    case IDS_COLOR_SEPARATOR_LINE2: return m_crSeparator2;
    default: return GetDefaultFace()->crColor[slot];
  }
}

HFONT CKwStatic::TextFont() const {
  // A font set by WM_SETFONT wins over the face here; DrawGroupBox asks the face first.
  if (m_font.GetSafeHandle()) return static_cast<HFONT>(m_font.GetSafeHandle());
  return FaceOrCurrent(m_pFace)->hFont[0];
}

void CKwStatic::OnPaint() {
  CPaintDC dc(this);
  dc.SetBkMode(TRANSPARENT);
  CRect r;
  GetClientRect(&r);
  DWORD kind = m_dwKind & kKindBits;
  // Only a frame kind marked as a group box takes this path; other frames are drawn below with
  // plain text.
  if (kind == kKindFrame && m_bGroupBox) {
    DrawGroupBox(&dc, r);
    return;
  }
  if (kind == kKindText) {
    if (m_bBorder) {
      // Around the client area, on the pixels of the edge the static was made with: they lie
      // outside the client area, so the frame is drawn on the window.
      CWindowDC windowDc(this);
      CRect frame;
      GetWindowRect(&frame);
      frame.OffsetRect(-frame.left, -frame.top);
      FrameInside(&windowDc, frame, Color(IDS_COLOR_STATIC_TOPLEFT), Color(IDS_COLOR_STATIC_BOTTOMRIGHT));
    }
  } else if (kind == kKindEtched) {
    dc.FillSolidRect(&r, Color(IDS_COLOR_DLG));
    const int slots[5] = {IDS_COLOR_SEPARATOR_LINE1, IDS_COLOR_SEPARATOR_LINE2, IDS_COLOR_DLG,
                          IDS_COLOR_SEPARATOR_LINE1, IDS_COLOR_SEPARATOR_LINE2};
    // Five lines of one pixel run along the longer side, forming two grooves with a line of dialog
    // colour between them.
    bool across = r.Width() >= r.Height();
    for (int i = 0; i < 5; ++i) {
      if (across)
        dc.FillSolidRect(r.left, r.top + i, r.Width(), 1, Color(slots[i]));
      else
        dc.FillSolidRect(r.left + i, r.top, 1, r.Height(), Color(slots[i]));
    }
  } else {
    FrameInside(&dc, r, Color(IDS_COLOR_EDIT_TOPLEFT), Color(IDS_COLOR_EDIT_BOTTOMRIGHT));
  }
  m_bHasText = !m_strText.IsEmpty();
  DrawStaticText(&dc);
}

void CKwStatic::DrawStaticText(CDC* dc) {
  if (m_strText.IsEmpty()) return;
  CRect r;
  GetClientRect(&r);
  // Keeps the text clear of the border.
  if (m_bBorder) r.DeflateRect(2, 2);
  if (r.Width() <= 0 || r.Height() <= 0) return;
  HGDIOBJ oldFont = dc->SelectObject(TextFont());
  dc->SetBkColor(Color(IDS_COLOR_DLG));
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(Color(IsWindowEnabled() ? IDS_COLOR_NORMALTEXT : IDS_COLOR_GRAYTEXT));
  UINT flags = AlignmentOf(m_dwKind);
  CSize extent = dc->GetTextExtent(m_strText);
  // A text that fits the width and has no line break is drawn as a single line.
  if (extent.cx <= r.Width() && m_strText.Find(L'\n') < 0) flags |= DT_SINGLELINE;
  CRect measured = r;
  dc->DrawText(m_strText, &measured, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL);
  // Measuring shrinks the rectangle to the text. Widening it again lets the alignment refer to the
  // control: a 60 pixel text centred in 100 starts at 20, not at 0.
  if (measured.right < r.right) measured.right = r.right;
  // A text too tall for the control is cut at the bottom edge and drawn without the word-break
  // flags.
  if (measured.bottom > r.bottom)
    measured.bottom = r.bottom;
  else
    flags |= DT_WORDBREAK | DT_EDITCONTROL;
  dc->DrawText(m_strText, &measured, flags);
  dc->SelectObject(oldFont);
}

void CKwStatic::DrawGroupBox(CDC* dc, const CRect& r) {
  HFONT font = m_pFace                     ? m_pFace->hFont[0]
               : m_font.GetSafeHandle() ? static_cast<HFONT>(m_font.GetSafeHandle())
                                          : GetDefaultFace()->hFont[0];
  HGDIOBJ oldFont = dc->SelectObject(font);
  CSize extent = dc->GetTextExtent(m_strText);
  // The 6 extra pixels become a gap of 3 on both sides, as the caption is centred in its span: a
  // text of 40 gives w = 46, and from 5 to 51 it occupies 8 to 48. An empty text leaves no gap in
  // the frame.
  int w = m_strText.IsEmpty() ? 0 : extent.cx + 6;
  int h = extent.cy / 2;

  // Only the ring under frame and caption is filled, so the interior is left as it is. With a text
  // height of 13, h is 6, and the ring is 7 pixels wide at the sides and 14 at the top.
  CRect inner(r.left + h + 1, r.top + extent.cy + 1, r.right - h - 1, r.bottom - h - 1);
  CRgn band, hole;
  band.CreateRectRgnIndirect(&r);
  hole.CreateRectRgnIndirect(&inner);
  band.CombineRgn(&band, &hole, RGN_DIFF);
  CBrush dialogBrush(Color(IDS_COLOR_DLG));
  dc->FillRgn(&band, &dialogBrush);

  int x1 = 0, x2 = 0;
  GroupBoxCaptionSpan(r, m_dwKind, w, x1, x2);
  // Half the text height down, so the top line runs level with the middle of the caption.
  int y = r.top + h;
  POINT points[10];
  GroupBoxFramePoints(r, y, x1, x2, points);
  CPen pen(PS_SOLID, 1, Color(IDS_COLOR_GROUP_BORDER));
  CPen* oldPen = dc->SelectObject(&pen);
  dc->MoveTo(x1, y);
  dc->Polyline(points, 10);
  dc->SelectObject(oldPen);

  dc->SetBkColor(Color(IDS_COLOR_DLG));
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(Color(IsWindowEnabled() ? IDS_COLOR_NORMALTEXT : IDS_COLOR_GRAYTEXT));
  // Uses the clamped span, so a long caption is clipped before it reaches the corners.
  CRect caption(x1, r.top, x2, r.top + extent.cy);
  dc->DrawText(m_strText, &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc->SelectObject(oldFont);
}

}  // namespace NS_KwWinCtrl
