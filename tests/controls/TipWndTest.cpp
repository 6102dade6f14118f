// The combo box's tip window: size and place of a shown text, the delayed show, clicks handed to
// the owner, the layered opacity and the class shared by all tips.
#include <gtest/gtest.h>

#include <memory>

#include "controls/CKwTipWnd.h"
#include "controls/KwMessages.h"
#include "tests/HangBound.h"
#include "tests/controls/ControlTestSupport.h"

using namespace NS_KwWinCtrl;

namespace {

// Starts each test with a created but hidden tip owned by the recording host's window. The tip is
// reset in TearDown, while the host is still alive, so its owner outlasts it.
class TipWndTest : public testing::Test {
 protected:
  void SetUp() override {
    InitSkinFaces();
    owner_ = CWnd::FromHandle(host_.hwnd());
    tip_.reset(new CKwTipWnd);
    ASSERT_TRUE(tip_->CreateTip(owner_, 255));
  }
  void TearDown() override { tip_.reset(); }

  // Measures with the face's font 0, selected into the tip's own DC, so that the expected size
  // comes from the same font metrics as the tip's.
  SIZE TextExtent(const CString& text) {
    HDC dc = GetDC(tip_->GetSafeHwnd());
    HGDIOBJ old = SelectObject(dc, GetDefaultFace()->hFont[0]);
    SIZE size = {};
    GetTextExtentPoint32W(dc, text, text.GetLength(), &size);
    SelectObject(dc, old);
    ReleaseDC(tip_->GetSafeHwnd(), dc);
    return size;
  }
  CRect TipRect() {
    CRect rc;
    tip_->GetWindowRect(&rc);
    return rc;
  }

  RecordingHost host_;
  CWnd* owner_ = nullptr;
  std::unique_ptr<CKwTipWnd> tip_;
};

}  // namespace

TEST_F(TipWndTest, IsCreatedHiddenTopMostLayeredAndOpaque) {
  const HWND tip = tip_->GetSafeHwnd();
  EXPECT_FALSE(IsWindowVisible(tip));
  EXPECT_EQ(host_.hwnd(), GetWindow(tip, GW_OWNER));
  const LONG_PTR exStyle = GetWindowLongPtrW(tip, GWL_EXSTYLE);
  EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
  EXPECT_TRUE(exStyle & WS_EX_LAYERED);
  BYTE alpha = 0;
  DWORD flags = 0;
  // The colour key is not asked for; flags equal to LWA_ALPHA alone show that none is set.
  ASSERT_TRUE(GetLayeredWindowAttributes(tip, nullptr, &alpha, &flags));
  EXPECT_EQ(255, alpha);
  EXPECT_EQ(static_cast<DWORD>(LWA_ALPHA), flags);
}

TEST_F(TipWndTest, ShowsTheTextAtThePointSixWiderAndFourHigher) {
  const CString text = L"Arial 宋体 and a longer text";
  const SIZE extent = TextExtent(text);
  // A delay of 0 shows the tip within the call, before any message is pumped. A text measuring 100
  // x 15 would give the rectangle (150, 120, 256, 139).
  tip_->ShowTip({150, 120}, text, 0);
  EXPECT_TRUE(tip_->IsWindowVisible());
  EXPECT_EQ(CRect(150, 120, 150 + extent.cx + 6, 120 + extent.cy + 4), TipRect());
  EXPECT_EQ(std::wstring(text), TextOf(tip_->GetSafeHwnd()));

  // Filled in the tip colour, framed in the underlay colour.
  PumpPending();
  // The pixels are read only after the pending paint has run. The two corners lie on the frame and
  // (1, 1) just inside it, so the frame is one pixel wide there.
  Capture shot(tip_->GetSafeHwnd());
  const CKwSysCtrlFace* face = GetDefaultFace();
  EXPECT_EQ(face->crColor[IDS_COLOR_UNDERLAY], shot.At(0, 0));
  EXPECT_EQ(face->crColor[IDS_COLOR_UNDERLAY], shot.At(shot.width() - 1, shot.height() - 1));
  EXPECT_EQ(face->crColor[IDS_COLOR_TIPWND], shot.At(1, 1));
}

TEST_F(TipWndTest, ADelayedTipShowsTheLatestPointAndTextWhenItsTimerFires) {
  tip_->ShowTip({10, 10}, L"first", 5000);
  // The second call replaces the pending tip along with its delay: after 20 ms the second text is
  // due, not the first one after 5000.
  tip_->ShowTip({200, 150}, L"second", 20);
  EXPECT_FALSE(tip_->IsWindowVisible());
  // The unsigned difference of tick counts stays right when the counter wraps; kHangMs ends the
  // wait if the timer does not fire.
  const DWORD start = GetTickCount();
  while (!tip_->IsWindowVisible() && GetTickCount() - start < kHangMs) PumpFor(10);
  ASSERT_TRUE(tip_->IsWindowVisible());
  EXPECT_EQ(CPoint(200, 150), TipRect().TopLeft());
  EXPECT_EQ(L"second", TextOf(tip_->GetSafeHwnd()));

  // Fired once: another tick of the same id finds no pending tip.
  tip_->ShowWindow(SW_HIDE);
  tip_->SendMessage(WM_TIMER, CKwTipWnd::kDelayTimerId, 0);
  EXPECT_FALSE(tip_->IsWindowVisible());
}

TEST_F(TipWndTest, MouseButtonsOnTheTipArePostedToItsOwner) {
  tip_->ShowTip({150, 120}, L"click", 0);
  PumpPending();
  const UINT buttons[] = {WM_LBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDBLCLK};
  for (UINT message : buttons) {
    // The messages are handed to PreTranslateMessage directly, as a message loop would do it. TRUE
    // means the tip has dealt with them.
    MSG msg = {tip_->GetSafeHwnd(), message, MK_LBUTTON, MAKELPARAM(3, 4)};
    EXPECT_TRUE(tip_->PreTranslateMessage(&msg));
  }
  MSG move = {tip_->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 4)};
  tip_->PreTranslateMessage(&move);  // not a button: the owner is not told
  // Posted messages come out in the order they went in. The point is still (3, 4), so it is passed
  // on without conversion to the owner's coordinates.
  for (UINT message : buttons) {
    MSG posted = {};
    ASSERT_TRUE(PeekMessageW(&posted, host_.hwnd(), WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    EXPECT_EQ(message, posted.message);
    EXPECT_EQ(static_cast<WPARAM>(MK_LBUTTON), posted.wParam);
    EXPECT_EQ(MAKELPARAM(3, 4), posted.lParam);
  }
  MSG more = {};
  EXPECT_FALSE(PeekMessageW(&more, host_.hwnd(), WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
}

TEST_F(TipWndTest, TheLastTipUnregistersItsClassAndTheNextRegistersItAgain) {
  WNDCLASSW wc;
  const CString name = CKwTipWnd::GetTipClassName();
  {
    // Constructing a tip is enough to hold the class, without a window: it survives the reset of
    // tip_ and goes when this one leaves the scope.
    CKwTipWnd second;
    tip_.reset();
    EXPECT_TRUE(GetClassInfoW(GetModuleHandleW(nullptr), name, &wc));
    EXPECT_TRUE(wc.style & CS_SAVEBITS);
  }
  EXPECT_FALSE(GetClassInfoW(GetModuleHandleW(nullptr), name, &wc));
  tip_.reset(new CKwTipWnd);
  EXPECT_TRUE(GetClassInfoW(GetModuleHandleW(nullptr), name, &wc));
  EXPECT_TRUE(tip_->CreateTip(owner_, 255));
}

TEST_F(TipWndTest, AFaceOfItsOwnPaintsTheTipAndHoldsItInItsList) {
  CKwSysCtrlFace face;
  face.crColor[IDS_COLOR_TIPWND] = RGB(10, 200, 30);
  LOGFONTW lf = {};
  GetObjectW(GetDefaultFace()->hFont[0], sizeof(lf), &lf);
  // The face gets a font handle of its own, made from the default font's description, rather than
  // sharing the default face's handle.
  face.hFont[0] = CreateFontIndirectW(&lf);
  EXPECT_EQ(reinterpret_cast<LRESULT>(&face),
            tip_->SendMessage(WM_KWSKIN_SETFACE, 0, reinterpret_cast<LPARAM>(&face)));
  EXPECT_EQ(&face, tip_->GetFace());
  EXPECT_EQ(1, face.arrWindows.GetSize());
  tip_->ShowTip({150, 120}, L"face", 0);
  PumpPending();
  EXPECT_EQ(RGB(10, 200, 30), Capture(tip_->GetSafeHwnd()).At(2, 2));
  // The face is a local that ends before TearDown destroys the tip, so the tip has to leave it and
  // its window list here.
  tip_->SendMessage(WM_KWSKIN_SETFACE, 0, 0);
  EXPECT_EQ(0, face.arrWindows.GetSize());
}
