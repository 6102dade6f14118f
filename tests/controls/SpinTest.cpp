// The skinned spin button over a native up-down control: one step a click, the slow repeat,
// wrapping at both ends, the buddy's focus and the pressed half.
#include <gtest/gtest.h>

#include "controls/CKwSpinButtonCtrl.h"
#include "controls/CKwSysCtrlFace.h"
#include "tests/controls/ControlTestSupport.h"

using namespace NS_KwWinCtrl;

namespace {

class SpinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitSkinFaces();
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&icc);
  }
  // A native up-down of 20 x 40 at (100, 10), range 0..10, taken over as the skin pass does.
  CKwSpinButtonCtrl* Skin(DWORD style = 0) {
    item = CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | style, 100, 10, 20, 40,
                           host.hwnd(), reinterpret_cast<HMENU>(50), nullptr, nullptr);
    SendMessageW(item, UDM_SETRANGE, 0, MAKELPARAM(10, 0));
    SendMessageW(item, UDM_SETPOS, 0, MAKELPARAM(5, 0));
    auto* spin = new CKwSpinButtonCtrl;
    if (!spin->SkinDlgItem(50, Wrap(host.hwnd()))) {
      delete spin;
      return nullptr;
    }
    spin->SetFace(GetDefaultFace(), TRUE);
    return spin;
  }
  int Pos() { return static_cast<short>(LOWORD(SendMessageW(item, UDM_GETPOS, 0, 0))); }
  void Click(CKwSpinButtonCtrl* spin, int y) {
    spin->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, y));
    spin->SendMessage(WM_LBUTTONUP, 0, At(10, y));
  }
  RecordingHost host{420, 300};
  HWND item = nullptr;
};

}  // namespace

TEST(SpinStep, StepsWrapAtBothEnds) {
  struct Case {
    int value;
    int delta, lower, upper, next;
  } cases[] = {
      {5, 1, 0, 10, 6},   {5, -1, 0, 10, 4},
      {10, 1, 0, 10, 0},  {0, -1, 0, 10, 10},   // past either end: the other end
      {-3, 1, -5, 5, -2},
      {5, 1, 10, 0, 0},   {5, -1, 10, 0, 0},    // lower above upper: always an end
      {0, 1, 10, 0, 0},   {12, -1, 10, 0, 10},
  };
  for (const Case& c : cases) EXPECT_EQ(c.next, SpinStepValue(c.value, c.delta, c.lower, c.upper)) << c.value;
}

TEST_F(SpinTest, OneClickStepsOnce) {
  CKwSpinButtonCtrl* spin = Skin();
  ASSERT_NE(nullptr, spin);
  Click(spin, 5);
  EXPECT_EQ(6, Pos());
  PumpFor(600);   // the native control runs no repeat of its own
  EXPECT_EQ(6, Pos());
  Click(spin, 35);
  Click(spin, 35);
  EXPECT_EQ(4, Pos());
}

TEST_F(SpinTest, HoldingRepeatsFromTheEleventhTickAndOnlyOverTheControl) {
  CKwSpinButtonCtrl* spin = Skin();
  ASSERT_NE(nullptr, spin);
  spin->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 5));
  EXPECT_EQ(6, Pos());
  KillTimer(item, 1);   // only the ticks the test sends
  for (int tick = 1; tick <= 10; ++tick) spin->SendMessage(WM_TIMER, 1, 0);
  EXPECT_EQ(6, Pos());
  spin->SendMessage(WM_TIMER, 1, 0);
  EXPECT_EQ(7, Pos());
  spin->SendMessage(WM_TIMER, 1, 0);
  EXPECT_EQ(8, Pos());
  // Off the control the repeat pauses; back over the lower half it steps down.
  spin->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(60, 5));
  spin->SendMessage(WM_TIMER, 1, 0);
  EXPECT_EQ(8, Pos());
  spin->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(10, 35));
  spin->SendMessage(WM_TIMER, 1, 0);
  EXPECT_EQ(7, Pos());
  spin->SendMessage(WM_LBUTTONUP, 0, At(10, 35));
  EXPECT_EQ(nullptr, GetCapture());
  EXPECT_EQ(7, Pos());
}

TEST_F(SpinTest, WrapsAtBothEndsAlsoBelowZero) {
  CKwSpinButtonCtrl* spin = Skin();
  ASSERT_NE(nullptr, spin);
  // Without a buddy the native control flags an error in the high word of its position: the
  // position is its low word alone.
  EXPECT_NE(0, HIWORD(SendMessageW(item, UDM_GETPOS, 0, 0)));
  SendMessageW(item, UDM_SETPOS, 0, MAKELPARAM(10, 0));
  Click(spin, 5);
  EXPECT_EQ(0, Pos());
  Click(spin, 35);
  EXPECT_EQ(10, Pos());
  SendMessageW(item, UDM_SETRANGE, 0, MAKELPARAM(3, -3));
  SendMessageW(item, UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(-2), 0));
  Click(spin, 35);
  EXPECT_EQ(-3, Pos());
  Click(spin, 35);
  EXPECT_EQ(3, Pos());
}

TEST_F(SpinTest, APressGivesTheBuddyTheFocus) {
  HWND buddy = CreateWindowExW(0, L"Edit", L"5", WS_CHILD | WS_VISIBLE | WS_BORDER, 40, 10, 60, 40,
                               host.hwnd(), reinterpret_cast<HMENU>(51), nullptr, nullptr);
  CKwSpinButtonCtrl* spin = Skin();
  ASSERT_NE(nullptr, spin);
  SendMessageW(item, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
  SetFocus(host.hwnd());
  Click(spin, 5);
  EXPECT_EQ(buddy, GetFocus());
  EXPECT_EQ(6, Pos());
}

TEST_F(SpinTest, ThePressedHalfIsDrawnSunken) {
  CKwSpinButtonCtrl* spin = Skin();
  ASSERT_NE(nullptr, spin);
  CKwSysCtrlFace face;   // colours told apart: the default face draws all three alike
  face.crColor[IDS_COLOR_TOPLEFT] = RGB(255, 0, 0);
  face.crColor[IDS_COLOR_BOTTOMRIGHT] = RGB(0, 0, 255);
  face.crColor[IDS_COLOR_BTN] = RGB(0, 160, 0);
  face.crColor[IDS_COLOR_ARROW] = RGB(255, 255, 0);
  spin->SetFace(&face, TRUE);
  // The upper half's top-left corner: light while raised, dark while pressed.
  Capture raised(host.hwnd());
  EXPECT_EQ(RGB(255, 0, 0), raised.At(100 + 1, 10 + 1));
  EXPECT_EQ(RGB(0, 0, 255), raised.At(100 + 5, 10));            // the sunken outer frame
  RECT client = {};
  GetClientRect(item, &client);
  int apex = 1 + 2 + (client.right - 2 - 4) / 2;
  EXPECT_EQ(RGB(255, 255, 0), raised.At(100 + apex, 10 + 13));  // inside the up arrow
  spin->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 5));
  spin->UpdateWindow();
  Capture pressed(host.hwnd());
  EXPECT_EQ(RGB(0, 0, 255), pressed.At(100 + 1, 10 + 1));
  EXPECT_EQ(RGB(0, 160, 0), pressed.At(100 + 4, 10 + 17));
  EXPECT_EQ(RGB(255, 0, 0), pressed.At(100 + 1, 10 + 21));    // the lower half stays raised
  spin->SendMessage(WM_LBUTTONUP, 0, At(10, 5));
  spin->SetFace(nullptr, FALSE);
}

TEST_F(SpinTest, AnItemWithAnObjectIsLeftAlone) {
  CKwSpinButtonCtrl* spin = Skin();
  ASSERT_NE(nullptr, spin);
  CKwSpinButtonCtrl other;
  EXPECT_FALSE(other.SkinDlgItem(50, Wrap(host.hwnd())));
  EXPECT_EQ(spin, CWnd::FromHandlePermanent(item));
}

TEST_F(SpinTest, ZeroSizeSpinsCrashNothing) {
  CKwSpinButtonCtrl* spin = Skin();
  ASSERT_NE(nullptr, spin);
  for (int size : {0, 1, 3}) {
    spin->MoveWindow(100, 10, size, size);
    spin->RedrawWindow();
    Click(spin, 0);
    spin->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(0, 0));
  }
  SendMessageW(item, UDM_SETRANGE, 0, MAKELPARAM(0, 0));   // a single value
  Click(spin, 0);
  EXPECT_EQ(0, Pos());
  EXPECT_TRUE(IsWindow(item));
}
