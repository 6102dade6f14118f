/*
 * Runs the palette window: draws the colour grid, the preview band and the button, and tracks the
 * colour under the mouse. Messages pass from ColorPaletteProc to HandlePaletteMessage, and all of
 * them work on one static PaletteState. WM_CREATE records the picker, which then supplies the
 * starting colour with WM_PALETTE_SETCOLOR. Mouse moves update the current colour, and a button
 * release posts it back to the picker. The free functions after the handler do the colour and
 * position arithmetic without touching that state.
 */
#include "controls/ColorPalette.h"

#include <cwchar>

#include "platform/framework/AfxCallGuarded.h"

namespace NS_KwWinCtrl {

namespace {

// Each cell is 9 pixels of colour plus a 1-pixel line: column 2 fills x 20 to 28 and its line is
// at 29.
constexpr int kPitch = 10, kCell = 9;
const RECT kPreviewBox = {5, 125, 40, 143};
// Covers the preview box and the colour text but ends before the button at x 167, which therefore
// needs no repaint.
const RECT kTextArea = {0, 120, 150, 145};

// What the open palette knows; one palette exists at a time.
struct PaletteState {
  HWND report = nullptr;
  COLORREF current = 0;
  // Restored as the current colour when the mouse enters the band below the grid.
  COLORREF initial = 0;
  POINT press = {0, 0};
  BOOL moved = FALSE;
  int hovered = -1;  // kept from one opening to the next
  HFONT font = nullptr;
  HWND moreColors = nullptr;
};

// The state outlives each window, so a value that WM_CREATE does not set carries over from the
// last opening.
PaletteState& State() {
  static PaletteState state;
  return state;
}

// Inverse of PaletteCellAt: index 59 is column 2, row 3, giving 20, 30, 30, 40 with the grid lines
// included.
RECT CellRect(int index) {
  const int x = (index % kPaletteColumns) * kPitch, y = (index / kPaletteColumns) * kPitch;
  return RECT{x, y, x + kPitch, y + kPitch};
}

// Posting lets the palette finish its own handler before the picker reacts, possibly by closing
// it.
void PostToPicker(UINT message, WPARAM wParam, LPARAM lParam) {
  if (State().report) ::PostMessageW(State().report, message, wParam, lParam);
}

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  ::MoveToEx(dc, x1, y1, nullptr);
  ::LineTo(dc, x2, y2);
}

void EraseBackground(HWND hWnd, HDC dc) {
  (void)hWnd;
  HGDIOBJ oldPen = ::SelectObject(dc, KwBlackPen());
  // The lines are drawn only when the background is erased, so invalidating a cell must request an
  // erase to restore them.
  for (int x = kCell; x < kPaletteColumns * kPitch; x += kPitch) Line(dc, x, 0, x, kPaletteGridHeight);
  for (int y = kCell; y < kPaletteGridHeight; y += kPitch) Line(dc, 0, y, kPaletteWidth - 1, y);
  const RECT band = {0, kPaletteGridHeight, kPaletteWidth, kPaletteHeight};
  ::FillRect(dc, &band, static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH)));
  // The outline runs from 4 to 40 across, leaving exactly the inside that kPreviewBox fills from 5
  // to 39.
  HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
  ::Rectangle(dc, 4, 124, 41, 144);
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
}

void Paint(HWND hWnd) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hWnd, &ps);
  for (int row = 0; row < kPaletteRows; ++row)
    for (int column = 0; column < kPaletteColumns; ++column) {
      HBRUSH brush = ::CreateSolidBrush(PaletteCellColour(column, row));
      const RECT cell = {column * kPitch, row * kPitch, column * kPitch + kCell, row * kPitch + kCell};
      ::FillRect(dc, &cell, brush);
      ::DeleteObject(brush);
    }
  PaletteState& state = State();
  // DrawFocusRect inverts pixels, so it must follow the fresh cell colours; a second call on the
  // same pixels would remove it.
  if (state.hovered != -1) {
    const RECT cell = CellRect(state.hovered);
    ::DrawFocusRect(dc, &cell);
  }
  HBRUSH preview = ::CreateSolidBrush(state.current);
  ::FillRect(dc, &kPreviewBox, preview);
  ::DeleteObject(preview);
  wchar_t text[8];
  FormatPaletteColour(state.current, text);
  HGDIOBJ oldFont = ::SelectObject(dc, state.font);
  ::SetBkMode(dc, TRANSPARENT);
  ::TextOutW(dc, 80, 127, text, 7);
  ::SelectObject(dc, oldFont);
  ::EndPaint(hWnd, &ps);
}

void DrawMoreColorsButton(const DRAWITEMSTRUCT* item) {
  HDC dc = item->hDC;
  const RECT& r = item->rcItem;
  ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH)));
  // An exact comparison: with a further state bit set the button is drawn raised.
  const BOOL pressed = item->itemState == (ODS_SELECTED | ODS_FOCUS);
  HGDIOBJ oldPen = ::SelectObject(dc, pressed ? KwBlackPen() : KwWhitePen());
  Line(dc, r.left, r.top, r.right - 1, r.top);
  Line(dc, r.left, r.top, r.left, r.bottom - 1);
  ::SelectObject(dc, pressed ? KwWhitePen() : KwBlackPen());
  Line(dc, r.left, r.bottom - 1, r.right, r.bottom - 1);
  Line(dc, r.right - 1, r.top, r.right - 1, r.bottom);
  const int shift = pressed ? 1 : 0;
  // A COLORREF has red in its low byte, so these are red, green and yellow.
  const COLORREF squares[3] = {0x0000FF, 0x00FF00, 0x00FFFF};
  ::SelectObject(dc, KwDarkShadowPen());
  for (int i = 0; i < 3; ++i) {
    HBRUSH brush = ::CreateSolidBrush(squares[i]);
    HGDIOBJ oldBrush = ::SelectObject(dc, brush);
    // The 5-pixel squares start at 3, 5 and 7, overlapping diagonally; a pressed button moves them
    // one pixel.
    const int at = 3 + 2 * i + shift;
    ::Rectangle(dc, at, at, at + 5, at + 5);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(brush);
  }
  ::SelectObject(dc, oldPen);
}

void OnCreate(HWND hWnd, const CREATESTRUCTW* create) {
  PaletteState& state = State();
  state.report = create->hwndParent;
  // A placeholder until WM_PALETTE_SETCOLOR arrives; the initial colour is not set here.
  state.current = ::GetSysColor(COLOR_BTNFACE);
  state.font = ::CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_STROKE_PRECIS,
                             CLIP_STROKE_PRECIS, DRAFT_QUALITY, VARIABLE_PITCH, L"\u5b8b\u4f53");
  state.moreColors = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 167, 126, 16,
                                       16, hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kMoreColorsButtonId)),
                                       create->hInstance, nullptr);
  ::ShowWindow(state.moreColors, SW_SHOW);
}

void OnMouseMove(HWND hWnd, LPARAM lParam) {
  PaletteState& state = State();
  // The casts keep the sign: under capture, points left of or above the window are negative.
  POINT screen = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ::ClientToScreen(hWnd, &screen);
  LPARAM cursor = 0;
  HWND under = nullptr;
  if (screen.x != state.press.x || screen.y != state.press.y) {
    state.moved = TRUE;
    under = ::WindowFromPoint(screen);
  }
  if (under) {
    RECT underRect;
    ::GetWindowRect(under, &underRect);
    HDC windowDc = ::GetWindowDC(under);
    // Takes the colour really on the screen, so any window under the mouse can be sampled, not
    // just the grid. A window DC starts at the window's corner, hence the subtraction.
    const COLORREF seen = ::GetPixel(windowDc, screen.x - underRect.left, screen.y - underRect.top);
    ::ReleaseDC(under, windowDc);
    RECT palette;
    ::GetWindowRect(hWnd, &palette);
    if (::PtInRect(&palette, screen)) {
      const POINT inside = {screen.x - palette.left, screen.y - palette.top};
      int index = -1;
      if (inside.y < kPaletteGridHeight) {
        // Gives -1 on a grid line, which drops the focus frame but keeps the last colour.
        index = PaletteCellAt(inside);
      } else {
        state.current = state.initial;
        RECT button;
        ::GetWindowRect(state.moreColors, &button);
        if (::PtInRect(&button, screen))
          ::ReleaseCapture();
        else
          cursor = 1;
      }
      // Moving within one cell repaints nothing; a change repaints the cell left, the cell entered
      // and the text.
      if (index != state.hovered) {
        if (state.hovered != -1) {
          const RECT old = CellRect(state.hovered);
          ::InvalidateRect(hWnd, &old, TRUE);
        }
        if (index != -1) {
          state.current = seen;
          const RECT cell = CellRect(index);
          ::InvalidateRect(hWnd, &cell, TRUE);
        }
        ::InvalidateRect(hWnd, &kTextArea, TRUE);
        state.hovered = index;
      }
    } else {
      state.current = seen;
      ::InvalidateRect(hWnd, &kTextArea, TRUE);
    }
  }
  // The last parameter is 1 only in the band beside the button, otherwise 0.
  PostToPicker(WM_SETCURSOR, 0, cursor);
}

LRESULT HandlePaletteMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  PaletteState& state = State();
  switch (message) {
    case WM_CREATE:
      OnCreate(hWnd, reinterpret_cast<const CREATESTRUCTW*>(lParam));
      return 0;
    case WM_DESTROY:
      if (state.font) ::DeleteObject(state.font);
      state.font = nullptr;
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) return 0;
      // Losing activation takes the same path as a button release, including its test below.
      return HandlePaletteMessage(hWnd, WM_LBUTTONUP, wParam, lParam);
    case WM_LBUTTONUP: {
      const POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      // Reports after a real move, or when the release is at the very point of the press.
      if (state.moved || (point.x == state.press.x && point.y == state.press.y))
        PostToPicker(WM_LBUTTONUP, state.current, lParam);
      return 0;
    }
    case WM_LBUTTONDOWN:
      state.press = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      state.moved = FALSE;
      ::InvalidateRect(hWnd, &kPreviewBox, TRUE);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(hWnd, lParam);
      return 0;
    case WM_PAINT:
      Paint(hWnd);
      return 0;
    case WM_ERASEBKGND:
      EraseBackground(hWnd, reinterpret_cast<HDC>(wParam));
      // Non-zero tells Windows that the background is already erased.
      return 1;
    case WM_DRAWITEM:
      if (wParam == kMoreColorsButtonId) {
        DrawMoreColorsButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
      }
      break;
    case WM_COMMAND:
      PostToPicker(WM_PALETTE_MORECOLORS, 0, 0);
      return 0;
    case WM_PALETTE_SETCOLOR:
      // Must come after creation, which overwrites the current colour.
      state.current = state.initial = static_cast<COLORREF>(wParam);
      return 0;
  }
  return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

HPEN MakePen(COLORREF colour) { return ::CreatePen(PS_SOLID, 1, colour); }

}  // namespace

// Six blocks of 6 x 6 cells, each with its own red. Column 8, row 7 gives blue 1 x 51, green 1 x
// 51 and red (1 + 3) x 51, so RGB(204, 51, 51).
COLORREF PaletteCellColour(int column, int row) {
  static const int kGreys[kPaletteRows] = {255, 232, 209, 186, 163, 140, 117, 94, 71, 48, 23, 0};
  if (column == 0) return RGB(kGreys[row], kGreys[row], kGreys[row]);
  const int step = 51;
  const int blue = (row % 6) * step;
  const int green = ((column - 1) % 6) * step;
  const int red = (((column - 1) / 6) + (row / 6) * 3) * step;
  return RGB(red, green, blue);
}

// Multiples of 10 count as lines, so x 20 gives -1, while (25, 31) is 2 + 3 x 19 = 59. OnMouseMove
// passes points measured from the window's corner.
int PaletteCellAt(POINT point) {
  if (point.x < 0 || point.y < 0 || point.x >= kPaletteColumns * kPitch || point.y >= kPaletteGridHeight)
    return -1;
  if (point.x % kPitch == 0 || point.y % kPitch == 0) return -1;
  return point.x / kPitch + (point.y / kPitch) * kPaletteColumns;
}

// On a 1024 x 768 screen, a picker with left 900 and bottom 720 gives x 833, and y 719 becomes 569
// since the palette would pass the bottom edge. The left edge is corrected last, so it wins on a
// narrow screen.
POINT PalettePosition(const RECT& picker, int screenWidth, int screenHeight) {
  POINT at = {picker.left, picker.bottom - 1};
  if (at.x > screenWidth - kPaletteWidth) at.x = screenWidth - kPaletteWidth;
  if (at.x < 0) at.x = 0;
  if (at.y > screenHeight - kPaletteHeight) at.y = picker.bottom - 151;
  return at;
}

// Eight characters hold the sign, six digits and the terminator; 0x0000FF, which is red, becomes
// #FF0000.
void FormatPaletteColour(COLORREF colour, wchar_t (&text)[8]) {
  std::swprintf(text, 8, L"#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// A C++ exception must not travel through a window procedure into Windows, so the handler runs
// guarded, with 0 as the fallback answer.
LRESULT CALLBACK ColorPaletteProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return AfxCallGuarded([&] { return HandlePaletteMessage(hWnd, message, wParam, lParam); },
                        [] { return LRESULT{0}; });
}

// Each pen is made on first use and shared from then on, so callers must deselect it and never
// delete it.
HPEN KwBlackPen() {
  static const HPEN pen = MakePen(RGB(0, 0, 0));
  return pen;
}

HPEN KwWhitePen() {
  static const HPEN pen = MakePen(RGB(255, 255, 255));
  return pen;
}

HPEN KwDarkShadowPen() {
  // Uses the system colour in force at the first call.
  static const HPEN pen = MakePen(::GetSysColor(COLOR_3DDKSHADOW));
  return pen;
}

}  // namespace NS_KwWinCtrl
