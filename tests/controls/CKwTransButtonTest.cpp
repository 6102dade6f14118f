// The bitmap buttons: the base's toggle, default and focus rules, its tool tip, and the four-state
// look of the transparent button.
#include <gtest/gtest.h>

#include <functional>

#include "controls/CKwSysCtrlFace.h"
#include "controls/CKwTransButton.h"
#include "tests/controls/ButtonTestSupport.h"
#include "tests/controls/TestCanvas.h"

using namespace NS_KwWinCtrl;

namespace {

const COLORREF kUp = RGB(200, 0, 0), kDown = RGB(0, 150, 0), kHover = RGB(0, 0, 200),
               kGrey = RGB(90, 90, 90);

// A transparent button over a native template button of the given type.
struct TransFixture {
  ButtonParent parent;
  CKwTransButton button;
  explicit TransFixture(DWORD type, UINT id = 400) {
    InitSkinFaces();
    parent.ShowActive();
    HWND item = parent.AddNativeButton(L"", type | WS_TABSTOP, CRect(0, 0, 40, 20), id);
    button.SubclassWindow(item);
  }
};

}  // namespace

TEST(TransButton, AutoCheckBoxTogglesAtEveryClickAndShowsPressedWhileChecked) {
  TransFixture f(BS_AUTOCHECKBOX);
  f.button.m_hBitmapU = SolidBitmap(8, 8, kUp);
  f.button.m_hBitmapD = SolidBitmap(8, 8, kDown);
  EXPECT_TRUE(f.button.IsToggle());
  Canvas canvas(40, 20);
  for (int click = 1; click <= 3; ++click) {
    f.button.SendMessage(BM_CLICK, 0, 0);
    EXPECT_EQ(click % 2, f.button.SendMessage(BM_GETCHECK, 0, 0));
    EXPECT_EQ(click, f.parent.Count(400, BN_CLICKED));
    DrawState(f.button, canvas, 0);
    EXPECT_EQ(click % 2 ? kDown : kUp, canvas.At(20, 10));
  }
  // 2 checks like 1; 3 and above uncheck.
  struct Step { WPARAM state; int checked; } steps[] = {{2, 1}, {3, 0}, {1, 1}, {7, 0}};
  for (const Step& s : steps) {
    f.button.SendMessage(BM_SETCHECK, s.state, 0);
    EXPECT_EQ(s.checked, f.button.SendMessage(BM_GETCHECK, 0, 0)) << s.state;
  }
}

TEST(TransButton, LookOfEachState) {
  InitSkinFaces();
  CKwTransButton full, onlyUp;
  full.m_hBitmapU = SolidBitmap(2, 2, kUp);
  full.m_hBitmapF = SolidBitmap(2, 2, kHover);
  full.m_hBitmapD = SolidBitmap(2, 2, kDown);
  full.m_hBitmapX = SolidBitmap(2, 2, kGrey);
  onlyUp.m_hBitmapU = SolidBitmap(2, 2, kUp);
  struct Case {
    CKwTransButton* button;
    BOOL disabled, pressed, hovering;
    HBITMAP bitmap;
    COLORREF text;
    int offset;
  } cases[] = {
      {&full, FALSE, FALSE, FALSE, full.m_hBitmapU, 0x8C4110, 0},
      {&full, FALSE, TRUE, TRUE, full.m_hBitmapD, 0x8C4110, 1},
      {&full, FALSE, FALSE, TRUE, full.m_hBitmapF, 0x622E0B, 0},
      {&full, TRUE, TRUE, TRUE, full.m_hBitmapX, 0x8C4110, 0},
      {&onlyUp, TRUE, FALSE, FALSE, onlyUp.m_hBitmapU, 0x8C4110, 0},
      {&onlyUp, FALSE, TRUE, FALSE, onlyUp.m_hBitmapU, 0x8C4110, 1},
      {&onlyUp, FALSE, FALSE, TRUE, onlyUp.m_hBitmapU, 0x622E0B, 0},
  };
  for (const Case& c : cases) {
    const TransButtonLook look = ChooseTransButtonLook(*c.button, c.disabled, c.pressed, c.hovering);
    EXPECT_EQ(c.bitmap, look.bitmap) << c.disabled << c.pressed << c.hovering;
    EXPECT_EQ(c.text, look.text);
    EXPECT_EQ(c.offset, look.offset);
  }
}

TEST(TransButton, WithoutNormalBitmapNothingIsDrawnDisabledWithoutXShowsNormal) {
  TransFixture f(BS_PUSHBUTTON);
  f.button.SetWindowText(L"Caption");
  Canvas canvas(40, 20);
  DrawState(f.button, canvas, ODS_SELECTED);
  EXPECT_EQ(40 * 20, canvas.Count(kPaper, 0, 0, 40, 20));
  f.button.m_hBitmapU = SolidBitmap(8, 8, kUp);
  f.button.EnableWindow(FALSE);
  DrawState(f.button, canvas, ODS_DISABLED);
  EXPECT_EQ(kUp, canvas.At(1, 1));
}

TEST(MyButton, DefaultPushButtonAndToolTip) {
  TransFixture f(BS_DEFPUSHBUTTON, 401);
  EXPECT_TRUE(f.button.IsDefault());
  EXPECT_FALSE(f.button.IsToggle());
  EXPECT_TRUE(f.button.SendMessage(WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
  f.button.SendMessage(BM_CLICK, 0, 0);
  EXPECT_EQ(0, f.button.SendMessage(BM_GETCHECK, 0, 0));
  EXPECT_EQ(1, f.parent.Count(401, BN_CLICKED));
  // BM_SETSTYLE with a plain push type takes the default look away.
  f.button.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, FALSE);
  EXPECT_TRUE(f.button.SendMessage(WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON);
  EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), f.button.GetStyle() & 0xF);

  f.button.SetToolTipText(nullptr);
  EXPECT_EQ(nullptr, f.button.GetToolTip().GetSafeHwnd());
  f.button.SetToolTipText(L"First");
  f.button.SetToolTipText(L"Second");
  EXPECT_EQ(1, f.button.GetToolTip().GetToolCount());
  EXPECT_EQ(CString(L"Second"), ToolTipText(f.button));
}

// The hover look follows the pointer: on while the pointer is over the button, off when it
// leaves, moves onto another window, or the button is disabled or loses the mouse; a press
// dragged in from outside does not light it.
TEST(MyButton, HoverFollowsThePointerAndShowsTheHoverLook) {
  TransFixture f(BS_PUSHBUTTON, 402);
  f.button.m_hBitmapU = SolidBitmap(8, 8, kUp);
  f.button.m_hBitmapF = SolidBitmap(8, 8, kHover);
  Canvas canvas(40, 20);
  auto look = [&] {
    DrawState(f.button, canvas, 0);
    return canvas.At(20, 10);
  };
  const LPARAM over = MAKELPARAM(10, 10), besideIt = MAKELPARAM(10, 100);  // the parent, below
  EXPECT_EQ(kUp, look());
  f.button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, over);
  EXPECT_FALSE(f.button.IsHovering());
  struct Leaving {
    const char* name;
    std::function<void()> leave;
  } ways[] = {
      {"mouse leave", [&] { f.button.SendMessage(WM_MOUSELEAVE, 0, 0); }},
      {"move beside", [&] { f.button.SendMessage(WM_MOUSEMOVE, 0, besideIt); }},
      {"cancel mode", [&] { f.button.SendMessage(WM_CANCELMODE, 0, 0); }},
      {"disabled", [&] { f.button.EnableWindow(FALSE); }},
  };
  for (const Leaving& way : ways) {
    f.button.EnableWindow(TRUE);
    f.button.SendMessage(WM_MOUSEMOVE, 0, over);
    EXPECT_TRUE(f.button.IsHovering()) << way.name;
    EXPECT_EQ(kHover, look()) << way.name;
    f.button.SendMessage(WM_MOUSEMOVE, 0, over);  // moving on over it keeps the look
    EXPECT_TRUE(f.button.IsHovering()) << way.name;
    way.leave();
    EXPECT_FALSE(f.button.IsHovering()) << way.name;
    if (f.button.IsWindowEnabled()) {
      EXPECT_EQ(kUp, look()) << way.name;
    }
  }
}

TEST(MyButton, DisablingMovesTheFocusOnEnablingMovesNothing) {
  InitSkinFaces();
  ButtonParent parent;
  parent.ShowActive();
  CMyButton first, second;
  first.SubclassWindow(parent.AddNativeButton(L"1", WS_TABSTOP, CRect(0, 0, 40, 20), 410));
  second.SubclassWindow(parent.AddNativeButton(L"2", WS_TABSTOP, CRect(0, 30, 40, 50), 411));
  HWND other = parent.AddNativeButton(L"3", WS_TABSTOP, CRect(0, 60, 40, 80), 412);
  // Also when the focus was elsewhere, disabling moves it to the tab item after the button.
  ::SetFocus(other);
  first.EnableWindow(FALSE);
  EXPECT_EQ(second.GetSafeHwnd(), ::GetFocus());
  ::SetFocus(other);
  first.EnableWindow(TRUE);
  EXPECT_EQ(other, ::GetFocus());
  // Without another tab item the parent takes it.
  second.EnableWindow(FALSE);
  ::EnableWindow(other, FALSE);
  first.EnableWindow(FALSE);
  EXPECT_EQ(parent.GetSafeHwnd(), ::GetFocus());
}
