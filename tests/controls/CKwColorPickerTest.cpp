// The colour picker and its palette: the cell colours and hit rule, where the palette opens, the
// notifications of a chosen colour, the buddy text, the eyedropper planes, reopening a palette
// that went away, and the more-colours dialog cancelled.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "controls/CKwColorPicker.h"
#include "controls/CKwSysCtrlFace.h"
#include "controls/CKwToolTips.h"
#include "controls/ColorPalette.h"
#include "tests/controls/ButtonTestSupport.h"
#include "tests/controls/Screenshot.h"

using namespace NS_KwWinCtrl;

namespace {

void PumpMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// A picker at a place of the screen, painted once so it knows its parts.
struct PickerFixture {
  ButtonParent parent;
  CKwColorPicker picker;
  explicit PickerFixture(int x = 20, int y = 20) {
    InitSkinFaces();
    parent.SetWindowPos(nullptr, x, y, 60, 40, SWP_NOZORDER);
    parent.ShowActive();
    picker.SubclassWindow(parent.AddNativeButton(L"", BS_PUSHBUTTON, CRect(0, 0, 40, 24), 600));
    picker.UpdateWindow();
    parent.commands.clear();
  }
  // The pointer comes over the picker (which starts its hover and resets the palette toggle) and
  // presses the arrow part.
  void PressArrow() {
    picker.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(34, 10));
    picker.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(34, 10));
    PumpMessages();
  }
  int Notifications() { return parent.Count(600, 0); }
};

}  // namespace

TEST(ColorPalette, CellColoursAndTheGridLines) {
  struct Cell {
    int column, row;
    COLORREF colour;
  } cells[] = {{1, 0, 0x000000}, {6, 5, 0xFFFF00}, {18, 11, 0xFFFFFF}, {0, 0, 0xFFFFFF},
               {0, 10, RGB(23, 23, 23)}, {0, 11, 0x000000}, {7, 0, RGB(51, 0, 0)}, {1, 6, RGB(153, 0, 0)},
               {2, 1, RGB(0, 51, 51)}};
  for (const Cell& c : cells)
    EXPECT_EQ(c.colour, PaletteCellColour(c.column, c.row)) << c.column << "," << c.row;
  struct Hit {
    POINT point;
    int index;
  } hits[] = {{{5, 5}, 0}, {{15, 5}, 1}, {{15, 15}, 20}, {{10, 5}, -1}, {{5, 20}, -1}, {{189, 119}, 18 + 11 * 19},
              {{0, 0}, -1}, {{5, 125}, -1}};
  for (const Hit& h : hits) EXPECT_EQ(h.index, PaletteCellAt(h.point)) << h.point.x << "," << h.point.y;
}

TEST(ColorPalette, OpensUnderThePickerKeptOnTheScreen) {
  struct Case {
    RECT picker;
    POINT at;
  } cases[] = {
      {{100, 100, 140, 124}, {100, 123}},
      {{1000, 100, 1040, 124}, {1024 - 191, 123}},   // ends at the right edge
      {{-30, 100, 10, 124}, {0, 123}},
      {{100, 740, 140, 764}, {100, 764 - 151}},       // bottom 1 px above the picker's
  };
  for (const Case& c : cases) {
    const POINT at = PalettePosition(c.picker, 1024, 768);
    EXPECT_EQ(c.at.x, at.x);
    EXPECT_EQ(c.at.y, at.y);
  }
}

TEST(ColorPicker, EyedropperRowsAreWordAligned) {
  EXPECT_EQ(2, CursorRowBytes(16));
  EXPECT_EQ(4, CursorRowBytes(24));
  EXPECT_EQ(4, CursorRowBytes(32));
  std::vector<BYTE> andPlane(4 * 24), xorPlane(4 * 24);
  ASSERT_TRUE(BuildEyedropperPlanes(24, 24, andPlane.data(), xorPlane.data(), andPlane.size()));
  EXPECT_EQ((std::vector<BYTE>{0xFF, 0xF1, 0xFF, 0xFF}), std::vector<BYTE>(andPlane.begin(), andPlane.begin() + 4));
  EXPECT_EQ((std::vector<BYTE>{0x00, 0x0C, 0x00, 0x00}), std::vector<BYTE>(xorPlane.begin() + 4, xorPlane.begin() + 8));
  EXPECT_EQ(0xFF, andPlane[4 * 23 + 1]);
  EXPECT_EQ(0x00, xorPlane[4 * 23 + 1]);
  EXPECT_FALSE(BuildEyedropperPlanes(15, 32, andPlane.data(), xorPlane.data(), andPlane.size()));
  EXPECT_FALSE(BuildEyedropperPlanes(100, 32, andPlane.data(), xorPlane.data(), andPlane.size()));
}

TEST(ColorPicker, ChosenColourNotifiesOnceAndTheSameColourNot) {
  PickerFixture f;
  EXPECT_NE(nullptr, f.picker.GetEyedropper());
  HWND buddy = f.parent.AddNativeButton(L"", BS_PUSHBUTTON, CRect(0, 30, 60, 40), 601);
  f.picker.m_hBuddy = buddy;
  f.picker.SetColor(RGB(255, 128, 0));
  PumpMessages();
  EXPECT_EQ(1, f.Notifications());
  wchar_t text[16] = {};
  ::GetWindowTextW(buddy, text, 16);
  EXPECT_STREQ(L"#FF8000", text);

  f.parent.commands.clear();
  f.PressArrow();
  ASSERT_TRUE(f.picker.IsPaletteOpen());
  f.picker.SendMessage(WM_LBUTTONUP, RGB(255, 128, 0), 0);
  PumpMessages();
  EXPECT_FALSE(f.picker.IsPaletteOpen());
  EXPECT_EQ(0, f.Notifications());

  f.PressArrow();
  ASSERT_TRUE(f.picker.IsPaletteOpen());
  f.picker.SendMessage(WM_LBUTTONUP, RGB(0, 51, 102), 0);
  PumpMessages();
  EXPECT_EQ(1, f.Notifications());
  EXPECT_EQ(RGB(0, 51, 102), f.picker.GetColor());
  EXPECT_EQ(nullptr, ::FindWindowW(kColorPaletteClass, nullptr));
}

TEST(ColorPicker, AClickOnTheMainPartKeepsTheColour) {
  PickerFixture f;
  f.picker.SetColor(RGB(10, 20, 30));
  f.picker.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(2, f.picker.GetDrawState());
  f.picker.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(RGB(10, 20, 30), f.picker.GetColor());
  EXPECT_EQ(0, f.picker.GetDrawState());
  ::ReleaseCapture();
}

TEST(ColorPicker, PaletteAtTheScreenEdgeShowsItsCells) {
  const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
  PickerFixture f(width - 50, height - 30);
  f.PressArrow();
  ASSERT_TRUE(f.picker.IsPaletteOpen());
  HWND palette = f.picker.GetPaletteWindow();
  CRect placed, picker;
  ::GetWindowRect(palette, &placed);
  f.picker.GetWindowRect(&picker);
  EXPECT_EQ(width, placed.right);
  EXPECT_EQ(picker.bottom - 1, placed.bottom);
  EXPECT_EQ(palette, ::GetCapture());
  ::UpdateWindow(palette);
  HDC dc = ::GetDC(palette);
  // Client coordinates: the cells start inside the 1-px border.
  EXPECT_EQ(0x000000u, ::GetPixel(dc, 1 * 10 + 4, 0 * 10 + 4));
  EXPECT_EQ(0xFFFF00u, ::GetPixel(dc, 6 * 10 + 4, 5 * 10 + 4));
  EXPECT_EQ(0xFFFFFFu, ::GetPixel(dc, 18 * 10 + 4, 11 * 10 + 4));
  EXPECT_EQ(0x000000u, ::GetPixel(dc, 19, 4));  // a grid line
  ::ReleaseDC(palette, dc);
  EXPECT_TRUE(SaveSampleScreenshot(placed, L"color-palette.bmp"));
  f.picker.SendMessage(WM_LBUTTONUP, f.picker.GetColor(), 0);
}

// The palette itself, moved over and released on as a user does: the cell under the pointer is
// framed, the colour seen under it shows in the lower band's preview, and the release (or the
// palette losing the activation) sends that colour to the picker; over the lower band the preview
// goes back to the picker's colour, which a release then keeps.
TEST(ColorPicker, ThePaletteFramesTheCellUnderThePointerAndSendsItsColourOnReleaseOrDeactivation) {
  const COLORREF initial = RGB(1, 2, 3);
  struct Case {
    const char* name;
    int column, row;  // the cell moved over, or -1: the lower band
    bool deactivate;
    COLORREF chosen;
  } cases[] = {
      {"released over a cell", 6, 5, false, 0xFFFF00},
      {"deactivated over a cell", 4, 2, true, PaletteCellColour(4, 2)},
      {"released over the lower band", -1, -1, false, initial},
  };
  for (const Case& c : cases) {
    PickerFixture f;
    f.picker.SetColor(initial);
    PumpMessages();
    f.parent.commands.clear();
    f.PressArrow();
    ASSERT_TRUE(f.picker.IsPaletteOpen()) << c.name;
    HWND palette = f.picker.GetPaletteWindow();
    ::UpdateWindow(palette);
    const POINT to = c.column >= 0 ? POINT{c.column * 10 + 4, c.row * 10 + 4} : POINT{60, 135};
    ::SendMessageW(palette, WM_MOUSEMOVE, 0, MAKELPARAM(to.x, to.y));
    ::UpdateWindow(palette);
    HDC dc = ::GetDC(palette);
    EXPECT_EQ(c.chosen, ::GetPixel(dc, 10, 130)) << c.name << ": the preview";
    if (c.column >= 0) {
      int framed = 0;  // the focus frame's dots along the cell's top edge
      for (int x = c.column * 10; x < c.column * 10 + 9; ++x) framed += ::GetPixel(dc, x, c.row * 10) != c.chosen ? 1 : 0;
      EXPECT_GT(framed, 2) << c.name;
    }
    ::ReleaseDC(palette, dc);
    if (c.deactivate)
      ::SendMessageW(palette, WM_ACTIVATE, WA_INACTIVE, 0);
    else
      ::SendMessageW(palette, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    PumpMessages();
    EXPECT_FALSE(f.picker.IsPaletteOpen()) << c.name;
    EXPECT_EQ(c.chosen, f.picker.GetColor()) << c.name;
    EXPECT_EQ(c.chosen != initial ? 1 : 0, f.Notifications()) << c.name;
  }
}

TEST(ColorPicker, APaletteGoneAnotherWayOpensAgain) {
  PickerFixture f;
  f.PressArrow();
  HWND first = f.picker.GetPaletteWindow();
  ASSERT_TRUE(::IsWindow(first));
  ::DestroyWindow(first);  // the class stays registered
  PumpMessages();          // what the palette posted as it went (a deactivation reports a choice)
  f.PressArrow();
  EXPECT_TRUE(f.picker.IsPaletteOpen());
  EXPECT_TRUE(::IsWindow(f.picker.GetPaletteWindow()));
  f.picker.SendMessage(WM_LBUTTONUP, f.picker.GetColor(), 0);
}

namespace {
void CALLBACK CancelColourDialog(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = ::GetActiveWindow();
  wchar_t name[16] = {};
  ::GetClassNameW(dialog, name, 16);
  if (std::wcscmp(name, L"#32770") == 0) {
    ::KillTimer(nullptr, id);
    ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  }
}
}  // namespace

TEST(ColorPicker, MoreColoursCancelledClosesThePaletteAndKeepsTheColour) {
  PickerFixture f;
  f.picker.SetColor(RGB(1, 2, 3));
  f.PressArrow();
  ASSERT_TRUE(f.picker.IsPaletteOpen());
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &CancelColourDialog);
  f.picker.SendMessage(WM_PALETTE_MORECOLORS, 0, 0);
  ::KillTimer(nullptr, timer);
  EXPECT_FALSE(f.picker.IsPaletteOpen());
  EXPECT_EQ(nullptr, ::FindWindowW(kColorPaletteClass, nullptr));
  EXPECT_EQ(RGB(1, 2, 3), f.picker.GetColor());
}

TEST(ColorPicker, ToolTipCoversTheMainPart) {
  PickerFixture f;
  f.picker.SetToolTipText(L"Text colour");
  ASSERT_NE(nullptr, f.picker.GetToolTip());
  EXPECT_EQ(1, f.picker.GetToolTip()->GetToolCount());
  TTTOOLINFOW info = {};
  info.cbSize = TTTOOLINFOW_V2_SIZE;
  wchar_t text[32] = {};
  info.lpszText = text;
  ASSERT_TRUE(f.picker.GetToolTip()->SendMessage(TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&info)));
  EXPECT_STREQ(L"Text colour", text);
  EXPECT_EQ(CRect(0, 0, 40 - CKwColorPicker::kArrowWidth, 24), CRect(info.rect));
}
