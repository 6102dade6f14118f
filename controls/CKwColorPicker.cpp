/*
 * Runs an owner-drawn colour button in two parts: the main one shows the current colour, the arrow
 * one opens a popup palette. A press on the arrow opens the palette and hands it the mouse
 * capture; the chosen colour comes back in the flags of a button release, and OnLButtonUp passes
 * it to SetColor, which updates the buddy and posts a command to the parent. The mouse handlers
 * set m_nDrawState, from which DrawPicker picks the bitmaps. Their hit tests use rectangles that
 * DrawItem sets, so they are valid only after the first drawing.
 */
#include "controls/CKwColorPicker.h"

#include <cstring>

#include "controls/CKwToolTips.h"
#include "controls/ColorPalette.h"
#include "controls/KwDrawing.h"

namespace NS_KwWinCtrl {

namespace {

constexpr int kEyedropperSize = 16;
const BYTE kEyedropperAnd[kEyedropperSize][2] = {
    {0xFF, 0xF1}, {0xFF, 0xE0}, {0xFF, 0xC0}, {0xFF, 0x00}, {0xFF, 0x81}, {0xFF, 0x03},
    {0xFE, 0x07}, {0xFC, 0x17}, {0xF8, 0x3F}, {0xF0, 0x7F}, {0xE0, 0xFF}, {0xC1, 0xFF},
    {0x83, 0xFF}, {0x87, 0xFF}, {0x0F, 0xFF}, {0x3F, 0xFF}};
const BYTE kEyedropperXor[kEyedropperSize][2] = {
    {0x00, 0x00}, {0x00, 0x0C}, {0x00, 0x08}, {0x00, 0x10}, {0x00, 0x00}, {0x00, 0x40},
    {0x00, 0xE0}, {0x01, 0xC0}, {0x03, 0x80}, {0x07, 0x00}, {0x0E, 0x00}, {0x1C, 0x00},
    {0x38, 0x00}, {0x30, 0x00}, {0x40, 0x00}, {0x00, 0x00}};

HCURSOR CreateEyedropper() {
  const int width = ::GetSystemMetrics(SM_CXCURSOR), height = ::GetSystemMetrics(SM_CYCURSOR);
  const size_t size = static_cast<size_t>(CursorRowBytes(width)) * static_cast<size_t>(height > 0 ? height : 0);
  if (size == 0) return nullptr;
  BYTE* andPlane = new BYTE[size];
  BYTE* xorPlane = new BYTE[size];
  HCURSOR cursor = nullptr;
  if (BuildEyedropperPlanes(width, height, andPlane, xorPlane, size))
    cursor = ::CreateCursor(AfxGetInstanceHandle(), 0, 15, width, height, andPlane, xorPlane);
  delete[] andPlane;
  delete[] xorPlane;
  return cursor;
}

}  // namespace

int CursorRowBytes(int width) { return ((width + 15) / 16) * 2; }

bool BuildEyedropperPlanes(int width, int height, BYTE* andPlane, BYTE* xorPlane, size_t planeSize) {
  // A cursor under 16 by 16 cannot hold the picture; CreateEyedropper then returns null and
  // OnSetCursor stays with the arrow.
  if (width < 16 || width > 99 || height < 16 || height > 99) return false;
  const size_t row = static_cast<size_t>(CursorRowBytes(width));
  if (planeSize < row * static_cast<size_t>(height)) return false;
  // AND bits of 1 with XOR bits of 0 leave the screen unchanged, so a larger cursor is transparent
  // around the picture. At width 32 a row has 4 bytes, and the picture fills the first 2.
  std::memset(andPlane, 0xFF, row * height);
  std::memset(xorPlane, 0x00, row * height);
  for (int y = 0; y < kEyedropperSize; ++y) {
    std::memcpy(andPlane + row * y, kEyedropperAnd[y], 2);
    std::memcpy(xorPlane + row * y, kEyedropperXor[y], 2);
  }
  return true;
}

IMPLEMENT_DYNAMIC(CKwColorPicker, CButton)

BEGIN_MESSAGE_MAP(CKwColorPicker, CButton)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CKwColorPicker::CKwColorPicker() : m_crColor(::GetSysColor(COLOR_BTNFACE)) {
  m_hEyedropper = CreateEyedropper();
}

CKwColorPicker::~CKwColorPicker() {
  for (HBITMAP bitmap : m_hMainBitmaps)
    if (bitmap) ::DeleteObject(bitmap);
  for (HBITMAP bitmap : m_hArrowBitmaps)
    if (bitmap) ::DeleteObject(bitmap);
  delete m_pToolTip;
  if (m_hEyedropper) ::DestroyCursor(m_hEyedropper);
}

CString CKwColorPicker::FormatColorText(COLORREF colour) {
  wchar_t text[8];
  FormatPaletteColour(colour, text);
  return text;
}

// The command is posted, not sent, so the parent handles it after the current message; ShowColor
// makes the same change without telling the parent.
void CKwColorPicker::SetColor(COLORREF colour) {
  ShowColor(colour);
  if (CWnd* parent = GetParent())
    parent->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
}

void CKwColorPicker::ShowColor(COLORREF colour) {
  m_crColor = colour;
  if (m_hBuddy) ::SetWindowTextW(m_hBuddy, FormatColorText(colour));
  Invalidate(TRUE);
}

void CKwColorPicker::SetToolTipText(LPCWSTR text) {
  if (!m_pToolTip) {
    m_pToolTip = new CKwToolTips;
    m_pToolTip->Create(this, TTS_ALWAYSTIP);
  }
  CRect main;
  GetWindowRect(&main);
  main.right -= kArrowWidth;
  ScreenToClient(&main);
  m_pToolTip->AddTool(&main, 0, text);
}

// Without BS_OWNERDRAW the system sends no draw requests, and DrawItem would neither paint nor set
// the hit-test rectangles.
void CKwColorPicker::PreSubclassWindow() {
  ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(GetStyle() | BS_OWNERDRAW));
  CButton::PreSubclassWindow();
}

LRESULT CKwColorPicker::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PALETTE_MORECOLORS) {
    OpenMoreColors();
    return 1;
  }
  return CButton::DefWindowProc(message, wParam, lParam);
}

void CKwColorPicker::OpenMoreColors() {
  // The palette is topmost and holds the capture, so it must be gone before the modal dialog needs
  // the mouse.
  ClosePalette();
  CColorDialog dialog(0, CC_FULLOPEN, nullptr);
  if (dialog.DoModal() == IDOK) SetColor(dialog.GetColor());
}

void CKwColorPicker::ClosePalette() {
  // The window goes first because a class cannot be unregistered while a window of it exists.
  // OnLButtonUp calls this at each release, so it also has to work with no palette open.
  if (m_hPalette && ::IsWindow(m_hPalette)) ::DestroyWindow(m_hPalette);
  ::UnregisterClassW(kColorPaletteClass, AfxGetInstanceHandle());
  m_bPaletteOpen = FALSE;
  m_hPalette = nullptr;
}

BOOL CKwColorPicker::OpenPalette() {
  // A palette destroyed some other way is closed, and its class may still be registered.
  if (m_bPaletteOpen && !::IsWindow(m_hPalette)) ClosePalette();
  // An open palette is kept and only gets the colour again. For a new one the class is
  // unregistered beforehand, since registering an existing name fails and throws here.
  if (!m_bPaletteOpen) {
    ::UnregisterClassW(kColorPaletteClass, AfxGetInstanceHandle());
    WNDCLASSW wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &ColorPaletteProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kColorPaletteClass;
    if (!::RegisterClassW(&wc)) AfxThrowResourceException();
    HDC dc = ::GetDC(m_hWnd);
    const int width = ::GetDeviceCaps(dc, HORZRES), height = ::GetDeviceCaps(dc, VERTRES);
    ::ReleaseDC(m_hWnd, dc);
    CRect picker;
    GetWindowRect(&picker);
    const POINT at = PalettePosition(picker, width, height);
    m_hPalette = ::CreateWindowExW(WS_EX_TOPMOST, kColorPaletteClass, L"Palatte", WS_POPUP | WS_VISIBLE | WS_BORDER,
                                   at.x, at.y, kPaletteWidth, kPaletteHeight, m_hWnd, nullptr,
                                   AfxGetInstanceHandle(), nullptr);
    if (!m_hPalette) return FALSE;
  }
  ::PostMessageW(m_hPalette, WM_PALETTE_SETCOLOR, m_crColor, 0);
  ::ShowWindow(m_hPalette, SW_SHOW);
  ::SetCapture(m_hPalette);
  m_bPaletteOpen = TRUE;
  return TRUE;
}

void CKwColorPicker::OnMouseMove(UINT, CPoint point) {
  // The button holds the capture while hovered so that it still gets the move that leaves it.
  // Testing GetCapture too means that after the capture was lost, the next move takes it again.
  if (m_bHover && ::GetCapture() == m_hWnd) {
    if (!m_rcItem.PtInRect(point)) {
      m_bHover = FALSE;
      ::ReleaseCapture();
      m_nDrawState = 0;
      m_bPaletteToggle = FALSE;
      Invalidate(TRUE);
    }
  } else {
    m_bHover = TRUE;
    SetCapture();
    m_nDrawState = 1;
    m_bPaletteToggle = FALSE;
    Invalidate(TRUE);
  }
  Default();
}

void CKwColorPicker::OnLButtonDown(UINT, CPoint point) {
  if (m_rcMain.PtInRect(point)) {
    m_nDrawState = 2;
    Invalidate(TRUE);
    Default();
  } else if (m_rcArrow.PtInRect(point)) {
    m_nDrawState = 3;
    Invalidate(TRUE);
    // A second press with no change of hover in between turns the toggle off and opens nothing.
    m_bPaletteToggle = !m_bPaletteToggle;
    // The native button takes the capture on a press, so it must run before OpenPalette gives the
    // capture to the palette.
    Default();
    if (m_bPaletteToggle) {
      POINT screen = point;
      ClientToScreen(&screen);
      if (OpenPalette())
        ::PostMessageW(m_hPalette, WM_LBUTTONDOWN, m_crColor, MAKELPARAM(screen.x, screen.y));
    }
    if (CWnd* parent = GetParent()) {
      CRect window;
      GetWindowRect(&window);
      parent->ScreenToClient(&window);
      parent->InvalidateRect(&window, TRUE);
    }
  }
}

void CKwColorPicker::OnLButtonUp(UINT nFlags, CPoint) {
  m_nDrawState = 0;
  // Only a release posted by the palette carries a colour; the picker's own release carries key
  // flags and keeps the colour.
  const BOOL fromPalette = m_bPaletteOpen;
  ClosePalette();
  const COLORREF chosen = static_cast<COLORREF>(nFlags);
  if (!fromPalette || chosen == m_crColor)
    Invalidate(TRUE);
  else
    SetColor(chosen);
  Default();
}

BOOL CKwColorPicker::OnSetCursor(CWnd*, UINT nHitTest, UINT) {
  if (m_bPaletteOpen && m_hEyedropper && nHitTest != HTCLIENT)
    ::SetCursor(m_hEyedropper);
  else
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  return TRUE;
}

void CKwColorPicker::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  const int saved = dc->SaveDC();
  m_rcItem = lpDrawItemStruct->rcItem;
  // The parts meet at right - kArrowWidth; PtInRect leaves out the right edge, so a point on that
  // line belongs to the arrow.
  m_rcMain = CRect(m_rcItem.left, m_rcItem.top, m_rcItem.right - kArrowWidth, m_rcItem.bottom);
  m_rcArrow = CRect(m_rcItem.right - kArrowWidth, m_rcItem.top, m_rcItem.right, m_rcItem.bottom);
  DrawPicker(dc);
  dc->RestoreDC(saved);
}

void CKwColorPicker::DrawPicker(CDC* pDC) {
  pDC->FillSolidRect(&m_rcItem, m_crBackground);
  // State 0 is idle, 1 hover, 2 main part pressed, 3 arrow pressed. Pressing one part shows the
  // other as hovered: state 3 gives main look 1 and arrow look 2.
  static const int kMainLook[4] = {0, 1, 2, 1}, kArrowLook[4] = {0, 1, 1, 2};
  const int state = (m_nDrawState >= 0 && m_nDrawState < 4) ? m_nDrawState : 0;
  if (HBITMAP main = m_hMainBitmaps[kMainLook[state]])
    StretchBitmapToRect(pDC, main, m_rcMain.left, m_rcMain.top, m_rcMain.right, m_rcMain.bottom);
  if (HBITMAP arrow = m_hArrowBitmaps[kArrowLook[state]])
    StretchBitmapToRect(pDC, arrow, m_rcArrow.left, m_rcArrow.top, m_rcArrow.right, m_rcArrow.bottom);
  // For a main part from y 0 to 22 the bar runs from 14 to 20; a part only 16 high leaves it no
  // height.
  const CRect bar(m_rcMain.left + 3, m_rcMain.top + 14, m_rcMain.right - 3, m_rcMain.bottom - 2);
  pDC->FillSolidRect(&bar, m_crColor);
}

}  // namespace NS_KwWinCtrl
