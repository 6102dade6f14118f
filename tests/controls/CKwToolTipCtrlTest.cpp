// Tool tips: the library's own tip window driven by relayed messages on real windows, and the
// common-control tip with rectangle tools.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/CKwToolTipCtrl.h"
#include "controls/CKwToolTips.h"
#include "controls/StringDictionary.h"
#include "tests/HangBound.h"
#include "tests/controls/Screenshot.h"
#include "tests/controls/TestCanvas.h"
#include "tests/controls/TestDictionary.h"

using namespace NS_KwWinCtrl;

namespace {

constexpr COLORREF kTipFill = 0xB7A596, kTipFrame = 0x5A5148;

void PumpPending() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// An owner window with two buttons, and the tip window of the owner.
class ToolTipFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InitSkinFaces();
    crisp_.reset(new CrispFaceFont);  // before the tip copies the face's font
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), L"owner",
                                WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 400, 200,
                                nullptr, nullptr));
    ASSERT_TRUE(first_.Create(L"BUTTON", L"first", WS_CHILD | WS_VISIBLE, CRect(20, 20, 140, 60),
                              &owner_, 1001));
    ASSERT_TRUE(second_.Create(L"BUTTON", L"second", WS_CHILD | WS_VISIBLE,
                               CRect(200, 20, 320, 60), &owner_, 1002));
    ASSERT_TRUE(tip_.Create(&owner_));
    PumpPending();
  }
  void TearDown() override {
    tip_.DestroyWindow();
    PumpPending();
    crisp_.reset();
  }

  // A point of the control in screen coordinates.
  static POINT Inside(CWnd& control, int x = 10, int y = 10) {
    CRect rc;
    control.GetWindowRect(&rc);
    return {rc.left + x, rc.top + y};
  }
  // The pointer's move to `point` relayed as the dialog's loop would.
  void MoveTo(POINT point) {
    SetCursorPos(point.x, point.y);
    MSG msg = {};
    msg.hwnd = WindowFromPoint(point);
    msg.message = WM_MOUSEMOVE;
    msg.time = GetTickCount();
    msg.pt = point;
    tip_.RelayEvent(&msg);
  }
  void Relay(UINT message) {
    MSG msg = {};
    msg.hwnd = first_.m_hWnd;
    msg.message = message;
    GetCursorPos(&msg.pt);
    tip_.RelayEvent(&msg);
  }
  bool Shown() { return tip_.IsWindowVisible() != FALSE; }
  // Runs the thread's messages until the show timer has shown the tip; `timerPoint` receives
  // the message position of the timer message that showed it (the pointer as the thread saw it).
  bool WaitShown(POINT* timerPoint = nullptr) {
    const DWORD start = GetTickCount();
    while (!Shown()) {
      if (GetTickCount() - start > kHangMs) return false;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
      MSG msg;
      while (!Shown() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.hwnd == tip_.m_hWnd && msg.message == WM_TIMER && timerPoint) *timerPoint = msg.pt;
        DispatchMessageW(&msg);
      }
    }
    return true;
  }
  // The tip stays as it is until the test sends it timer messages itself.
  void StopTimers() {
    tip_.KillTimer(CKwToolTipCtrl::kShowTimerId);
    tip_.KillTimer(CKwToolTipCtrl::kHideCheckTimerId);
  }
  // What the show timer would do now.
  void ShowTimerTick() { tip_.SendMessage(WM_TIMER, CKwToolTipCtrl::kShowTimerId); }
  CRect TipRect() {
    CRect rc;
    tip_.GetWindowRect(&rc);
    return rc;
  }
  // The extent of `text` in the face's control font, as one line or wrapped at 150 px.
  static CSize TextExtent(const CString& text, bool wrapped) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetDefaultFace()->hFont[0]);
    RECT rc = {0, 0, 150, 100};
    DrawTextW(dc, text, text.GetLength(), &rc, DT_CALCRECT | (wrapped ? DT_WORDBREAK : 0));
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {rc.right - rc.left, rc.bottom - rc.top};
  }

  std::unique_ptr<CrispFaceFont> crisp_;
  CWnd owner_;
  CWnd first_;
  CWnd second_;
  CKwToolTipCtrl tip_;
};

}  // namespace

TEST_F(ToolTipFixture, RegisteringAControlTwiceKeepsItsFirstText) {
  EXPECT_TRUE(tip_.AddTool(&first_, L"打开文件"));
  EXPECT_FALSE(tip_.AddTool(&first_, L"另一个"));
  MoveTo(Inside(first_));
  EXPECT_EQ(CString(L"打开文件"), tip_.GetShownText());
}

TEST_F(ToolTipFixture, HoveringShowsTheTipBelowRightOfThePointerFourPixelsLargerThanItsText) {
  tip_.AddTool(&first_, L"短提示");
  const POINT entry = Inside(first_, 10, 10);
  MoveTo(entry);
  EXPECT_TRUE(tip_.IsArmed());
  EXPECT_FALSE(Shown());  // pending until the show timer runs
  EXPECT_EQ(CPoint(entry.x + 10, entry.y + 10), TipRect().TopLeft());
  POINT pointer = {-100, -100};
  ASSERT_TRUE(WaitShown(&pointer));
  EXPECT_EQ(CPoint(pointer.x + 13, pointer.y + 13), TipRect().TopLeft());
  const CSize text = TextExtent(L"短提示", false);
  EXPECT_EQ(text.cx + 4, TipRect().Width());
  EXPECT_EQ(text.cy + 4, TipRect().Height());
}

TEST_F(ToolTipFixture, ALongTextWrapsAtOneHundredFiftyPixels) {
  const CString text = L"这一段提示文字很长，长到一行放不下，会在一百五十像素处折成几行显示";
  tip_.AddTool(&first_, text);
  MoveTo(Inside(first_));
  const CSize wrapped = TextExtent(text, true);
  const CSize line = TextExtent(L"这", false);
  EXPECT_LE(TipRect().Width(), 150 + 4);
  EXPECT_GT(TextExtent(text, false).cx, 150);
  EXPECT_EQ(wrapped.cx + 4, TipRect().Width());
  EXPECT_EQ(wrapped.cy + 4, TipRect().Height());
  EXPECT_GE(TipRect().Height(), 2 * line.cy + 4);
}

TEST_F(ToolTipFixture, ADisabledControlShowsTheCannotSetText) {
  tip_.AddTool(&first_, L"打开文件");
  first_.EnableWindow(FALSE);
  MoveTo(Inside(first_));
  EXPECT_EQ(CString(L"IDS_COMM_CONNOT_SET"), tip_.GetShownText());

  MoveTo(Inside(second_));  // leaves: disarmed
  TestDictionary dictionary(L"IDS_COMM_CONNOT_SET=此项不能设置\r\n");
  MoveTo(Inside(first_));
  EXPECT_EQ(CString(L"此项不能设置"), tip_.GetShownText());
  EXPECT_EQ(TextExtent(L"此项不能设置", true).cx + 4, TipRect().Width());
}

TEST_F(ToolTipFixture, AClickHidesTheTipUntilThePointerLeavesTheControl) {
  tip_.AddTool(&first_, L"打开文件");
  tip_.AddTool(&second_, L"保存文件");
  MoveTo(Inside(first_));
  ASSERT_TRUE(WaitShown());

  Relay(WM_LBUTTONDOWN);
  EXPECT_FALSE(Shown());
  MoveTo(Inside(first_, 40, 20));
  ShowTimerTick();
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(tip_.IsArmed());

  MoveTo(Inside(second_));  // out of the first control: disarmed
  EXPECT_FALSE(tip_.IsArmed());
  MoveTo(Inside(first_));
  EXPECT_TRUE(tip_.IsArmed());
  EXPECT_TRUE(WaitShown());
}

TEST_F(ToolTipFixture, AnInvisibleControlNeverShowsATip) {
  tip_.AddTool(&first_, L"打开文件");
  first_.ShowWindow(SW_HIDE);
  MoveTo(Inside(first_));
  EXPECT_FALSE(tip_.IsArmed());
  ShowTimerTick();
  EXPECT_FALSE(Shown());
}

TEST_F(ToolTipFixture, TheHideCheckDisarmsWhenAnotherWindowHasWork) {
  tip_.AddTool(&first_, L"打开文件");
  MoveTo(Inside(first_));
  ASSERT_TRUE(WaitShown());
  StopTimers();  // the test plays the hide check itself
  PumpPending();

  owner_.PostMessage(WM_NULL);
  tip_.SendMessage(WM_TIMER, CKwToolTipCtrl::kHideCheckTimerId);
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(tip_.IsArmed());
  PumpPending();

  second_.PostMessage(WM_NULL);
  tip_.SendMessage(WM_TIMER, CKwToolTipCtrl::kHideCheckTimerId);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(tip_.IsArmed());
  PumpPending();
}

// The pointer resting on a control: in every run the tip shows and stays past the hide check,
// its text on the screen (the tip's own timers and painting are no work for another window).
TEST_F(ToolTipFixture, ARestingPointerShowsTheTipWithItsTextEveryTime) {
  tip_.AddTool(&first_, L"保存当前的电子书文件");
  for (int run = 0; run < 10; ++run) {
    SCOPED_TRACE(run);
    MoveTo(Inside(first_));
    ASSERT_TRUE(WaitShown());
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < CKwToolTipCtrl::kHideCheckPeriod + 150) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
      PumpPending();
    }
    ASSERT_TRUE(Shown());
    const CRect rc = TipRect();
    HDC screen = GetDC(nullptr);
    int ink = 0;
    for (int y = rc.top + 1; y < rc.bottom - 1; ++y)
      for (int x = rc.left + 1; x < rc.right - 1; ++x) ink += GetPixel(screen, x, y) == RGB(0, 0, 0);
    ReleaseDC(nullptr, screen);
    EXPECT_GT(ink, 0);
    if (run == 0) {
      EXPECT_TRUE(SaveSampleScreenshot(rc, L"tooltip-resting.bmp"));
    }
    MoveTo(Inside(second_));  // leaves: hidden and disarmed for the next run
    EXPECT_FALSE(Shown());
  }
}

TEST_F(ToolTipFixture, TheTipIsFilledAndFramedInTheSkinsTipColours) {
  tip_.AddTool(&first_, L"保存当前的电子书文件");
  MoveTo(Inside(first_));
  ASSERT_TRUE(WaitShown());
  StopTimers();
  tip_.UpdateWindow();
  const CRect rc = TipRect();
  EXPECT_TRUE(SaveSampleScreenshot(rc, L"tooltip-shown.bmp"));

  CWindowDC dc(&tip_);
  const int w = rc.Width(), h = rc.Height();
  EXPECT_EQ(kTipFrame, dc.GetPixel(0, 0));
  EXPECT_EQ(kTipFrame, dc.GetPixel(w - 1, h / 2));
  EXPECT_EQ(kTipFrame, dc.GetPixel(w / 2, h - 1));
  int fill = 0, ink = 0;
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x) {
      const COLORREF pixel = dc.GetPixel(x, y);
      fill += pixel == kTipFill;
      ink += pixel == RGB(0, 0, 0);
    }
  EXPECT_GT(fill, (w - 2) * (h - 2) / 2);
  EXPECT_GT(ink, 0);  // the text, in the face's highlight-text colour
}

TEST_F(ToolTipFixture, AFaceOfItsOwnPaintsTheTipAndHoldsItInItsList) {
  CKwSysCtrlFace own;
  own.crColor[IDS_COLOR_TIPWND] = RGB(200, 230, 120);
  own.crColor[IDS_COLOR_UNDERLAY] = RGB(20, 60, 20);
  LOGFONTW lf = {};
  GetObjectW(GetDefaultFace()->hFont[0], sizeof(lf), &lf);
  own.hFont[0] = CreateFontIndirectW(&lf);
  EXPECT_EQ(nullptr, tip_.SetFace(&own));
  EXPECT_EQ(1, own.arrWindows.GetSize());

  tip_.AddTool(&first_, L"保存");
  MoveTo(Inside(first_));
  EXPECT_TRUE(WaitShown());
  StopTimers();
  tip_.UpdateWindow();
  CWindowDC dc(&tip_);
  EXPECT_EQ(RGB(20, 60, 20), dc.GetPixel(0, 0));
  EXPECT_EQ(RGB(200, 230, 120), dc.GetPixel(1, 1));

  EXPECT_EQ(&own, tip_.SetFace(nullptr));
  EXPECT_EQ(0, own.arrWindows.GetSize());
}

TEST_F(ToolTipFixture, ADestroyedTipLeavesItsFacesWindowList) {
  auto* tip = new CKwToolTipCtrl;
  ASSERT_TRUE(tip->Create(&owner_));
  CKwSysCtrlFace* face = GetDefaultFace();
  tip->SetFace(face);
  const INT_PTR attached = face->arrWindows.GetSize();
  delete tip;
  EXPECT_EQ(attached - 1, face->arrWindows.GetSize());
  for (int i = 0; i < face->arrWindows.GetSize(); ++i) EXPECT_NE(tip, face->arrWindows[i]);
}

TEST(KwToolTips, RectangleToolsBelongToTheTipsOwner) {
  InitSkinFaces();
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE, 100, 100,
                             300, 100, nullptr, nullptr));
  CKwToolTips tips;
  ASSERT_TRUE(tips.Create(&owner));
  const CRect button(33, 3, 55, 25);
  EXPECT_TRUE(tips.AddTool(&button, 0x918, L"发布电子书"));

  wchar_t text[64] = {};
  TTTOOLINFOW ti = {};
  ti.cbSize = sizeof(ti);
  ti.hwnd = owner.m_hWnd;
  ti.uId = 0x918;
  ti.lpszText = text;
  ASSERT_TRUE(tips.SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti)));
  EXPECT_EQ(button, CRect(ti.rect));
  EXPECT_EQ(static_cast<UINT>(TTF_SUBCLASS), ti.uFlags & (TTF_SUBCLASS | TTF_IDISHWND));
  EXPECT_STREQ(L"发布电子书", text);
  EXPECT_STREQ("CKwToolTips", tips.GetRuntimeClass()->m_lpszClassName);
}
