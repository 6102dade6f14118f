// The skinned slider: its position arithmetic, the TBM_* answers, what keys and the mouse post to
// the dialog, tick marks, and taking over a native trackbar.
#include <gtest/gtest.h>

#include "controls/CKwSliderCtrl.h"
#include "controls/CKwSysCtrlFace.h"
#include "tests/controls/ControlTestSupport.h"

using namespace NS_KwWinCtrl;

namespace {

class ProbeSlider : public CKwSliderCtrl {
 public:
  static int destroyed;
  ~ProbeSlider() override { ++destroyed; }
  int Stored() const { return m_nPos; }
  BOOL Vertical() const { return m_bVertical; }
  void Reverse() { m_bReversed = TRUE; }
  UINT DragInterval() const { return m_nDragInterval; }
  void SetDragInterval(UINT ms) { m_nDragInterval = ms; }
};
int ProbeSlider::destroyed = 0;

class SliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitSkinFaces();
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
  }
  // A horizontal slider of the given size at (10, 10), painted once, reporting to the host.
  void Make(ProbeSlider& slider, int width, int height) {
    ASSERT_TRUE(slider.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + width, 10 + height),
                              Wrap(host.hwnd()), 30));
    slider.m_pNotifyWnd = Wrap(host.hwnd());
    slider.UpdateWindow();
  }
  // Codes of the scroll messages that reached the host.
  std::vector<int> Codes(UINT message = WM_HSCROLL) {
    std::vector<int> codes;
    for (const HostRecord& r : host.Of(message)) codes.push_back(LOWORD(r.wParam));
    return codes;
  }
  RecordingHost host{420, 300};
};

// A move far enough from the last one of any slider to be taken.
void AfterDragInterval() { PumpFor(45); }

}  // namespace

TEST(SliderRules, PositionsAndPixelsAlongTheChannel) {
  struct Case {
    int minimum, maximum;
    BOOL reversed;
    int coord, pos;
  } fromCoord[] = {
      {0, 100, FALSE, 10, 0},  {0, 100, FALSE, 5, 0},     // at or before the start
      {0, 100, FALSE, 210, 100}, {0, 100, FALSE, 400, 100},
      {0, 100, FALSE, 110, 50},  {0, 100, FALSE, 111, 50},  // truncated
      {0, 100, TRUE, 10, 100},   {0, 100, TRUE, 210, 0},  {0, 100, TRUE, 111, 50},
      {0, 3, FALSE, 209, 2},     {5, 5, FALSE, 100, 5},     // an empty range
  };
  for (const Case& c : fromCoord)
    EXPECT_EQ(c.pos, SliderPosFromCoord(c.minimum, c.maximum, c.reversed, 10, 210, c.coord)) << c.coord;

  struct PixelCase {
    int minimum, maximum;
    BOOL reversed;
    int value, pixel;
  } toPixel[] = {
      {0, 100, FALSE, 0, 10},   {0, 100, FALSE, -5, 10},  {0, 100, FALSE, 100, 209},
      {0, 100, FALSE, 50, 110}, {0, 3, FALSE, 1, 77},      // 66.67 rounds up
      {0, 8, FALSE, 1, 35},     // 25 exactly
      {0, 400, FALSE, 1, 11},   // 0.5 rounds away from zero
      {0, 100, TRUE, 0, 209},   {0, 100, TRUE, 25, 160},
  };
  for (const PixelCase& c : toPixel)
    EXPECT_EQ(c.pixel, SliderPixelFromPos(c.minimum, c.maximum, c.reversed, 10, 210, c.value)) << c.value;
}

TEST(SliderRules, AClickWithinTwoPercentOfTheRangeIsNear) {
  EXPECT_TRUE(SliderClickIsNear(51, 50, 0, 100));
  EXPECT_FALSE(SliderClickIsNear(52, 50, 0, 100));   // exactly 2 %
  EXPECT_TRUE(SliderClickIsNear(50, 50, 0, 10));
  EXPECT_FALSE(SliderClickIsNear(5, 5, 5, 5));        // an empty range never stops a click
  EXPECT_TRUE(SliderClickIsNear(90, 0, 10, 0));       // an inverted one always does
}

TEST_F(SliderTest, TheRangeMessageTakesUnsignedHalves) {
  ProbeSlider slider;
  Make(slider, 200, 30);
  HWND h = slider.GetSafeHwnd();
  EXPECT_EQ(1, SendMessageW(h, TBM_SETRANGE, TRUE, MAKELONG(-5, 20)));
  EXPECT_EQ(65531, SendMessageW(h, TBM_GETRANGEMIN, 0, 0));
  EXPECT_EQ(20, SendMessageW(h, TBM_GETRANGEMAX, 0, 0));
  slider.SetRange(-5, 20);   // full integers through the method
  EXPECT_EQ(-5, SendMessageW(h, TBM_GETRANGEMIN, 0, 0));
  SendMessageW(h, TBM_SETPOS, FALSE, 30);
  EXPECT_EQ(20, SendMessageW(h, TBM_GETPOS, 0, 0));
  // The bound messages leave the position outside: the thumb disappears.
  SendMessageW(h, TBM_SETRANGEMAX, TRUE, 10);
  EXPECT_EQ(20, SendMessageW(h, TBM_GETPOS, 0, 0));
  RECT thumb = {1, 1, 1, 1};
  SendMessageW(h, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  EXPECT_TRUE(IsRectEmpty(&thumb) && thumb.left == 0 && thumb.top == 0);
  EXPECT_EQ(2, SendMessageW(h, TBM_SETPAGESIZE, 0, 7));
  EXPECT_EQ(7, SendMessageW(h, TBM_GETPAGESIZE, 0, 0));
  EXPECT_EQ(1, SendMessageW(h, TBM_SETLINESIZE, 0, 3));
  EXPECT_EQ(3, SendMessageW(h, TBM_GETLINESIZE, 0, 0));
  slider.Reverse();
  EXPECT_EQ(-5 + 10 - 20, SendMessageW(h, TBM_GETPOS, 0, 0));   // read back mirrored
}

TEST_F(SliderTest, KeysPostTheirCodeBeforeThePositionChanges) {
  ProbeSlider slider;
  Make(slider, 200, 30);
  slider.SetRange(0, 20, TRUE);
  slider.SetPos(10);
  int seen = -1;
  host.onRecord = [&](const HostRecord&) { seen = slider.GetPos(); };
  struct Case {
    UINT key;
    int code;
    int pos;
  } cases[] = {
      {VK_RIGHT, TB_LINEDOWN, 11}, {VK_DOWN, TB_LINEDOWN, 12}, {VK_LEFT, TB_LINEUP, 11},
      {VK_UP, TB_LINEUP, 10},      {VK_NEXT, TB_PAGEDOWN, 12}, {VK_PRIOR, TB_PAGEUP, 10},
      {VK_END, TB_BOTTOM, 20},     {VK_NEXT, TB_PAGEDOWN, 20}, {VK_HOME, TB_TOP, 0},
      {VK_PRIOR, TB_PAGEUP, 0},
  };
  for (const Case& c : cases) {
    host.records.clear();
    slider.SendMessage(WM_KEYDOWN, c.key, 0);
    EXPECT_TRUE(host.records.empty());   // posted, not sent
    EXPECT_EQ(c.pos, slider.GetPos()) << c.key;
    PumpPending();
    ASSERT_EQ(1u, host.records.size()) << c.key;
    EXPECT_EQ(c.code, LOWORD(host.records[0].wParam)) << c.key;
    EXPECT_EQ(slider.GetSafeHwnd(), reinterpret_cast<HWND>(host.records[0].lParam));
    EXPECT_EQ(c.pos, seen) << c.key;       // the handler reads the new position
  }
  host.records.clear();
  slider.SendMessage(WM_KEYDOWN, 'A', 0);
  PumpPending();
  EXPECT_TRUE(host.records.empty());
}

TEST_F(SliderTest, AClickNearThePositionPostsNothingAndAFarOneJumps) {
  ProbeSlider slider;
  Make(slider, 208, 30);   // channel from 4 to 204: two pixels a position
  slider.SetRange(0, 100, TRUE);
  slider.SetPos(50);
  slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(4 + 101, 15));   // 50: on the position
  slider.SendMessage(WM_LBUTTONUP, 0, At(4 + 101, 15));
  PumpPending();
  host.records.clear();
  slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(4 + 102, 15));   // 51: within 2 %
  PumpPending();
  EXPECT_TRUE(host.records.empty());
  EXPECT_EQ(50, slider.GetPos());
  slider.SendMessage(WM_LBUTTONUP, 0, At(4 + 102, 15));
  PumpPending();
  EXPECT_EQ((std::vector<int>{TB_THUMBPOSITION, TB_ENDTRACK}), Codes());
  host.records.clear();
  slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(4 + 180, 15));   // 90
  PumpPending();
  EXPECT_EQ(90, slider.GetPos());
  ASSERT_EQ((std::vector<int>{TB_THUMBTRACK}), Codes());
  EXPECT_EQ(0, HIWORD(host.records[0].wParam));
  slider.SendMessage(WM_LBUTTONUP, 0, At(4 + 180, 15));
  PumpPending();
  // A click on the thumb itself, far enough from the position, does not move it.
  RECT thumb = {};
  slider.GetThumbRect(&thumb);
  host.records.clear();
  slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(thumb.left + 1, 15));
  PumpPending();
  EXPECT_EQ(90, slider.GetPos());
  EXPECT_EQ((std::vector<int>{TB_THUMBTRACK}), Codes());
  slider.SendMessage(WM_LBUTTONUP, 0, At(thumb.left + 1, 15));
}

TEST_F(SliderTest, DraggingPostsEachNewPositionAtMostOncePerFortyMilliseconds) {
  ProbeSlider slider;
  Make(slider, 208, 30);
  slider.SetRange(0, 100, TRUE);
  AfterDragInterval();
  EXPECT_EQ(40u, slider.DragInterval());
  slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(4 + 40, 15));   // 20
  // A move within the interval is ignored. Painting the first move may take longer than 40 ms on
  // a busy machine, so for this move the interval is made longer than any machine takes.
  slider.SetDragInterval(10 * 60 * 1000);
  slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(4 + 60, 15));   // too soon: ignored
  slider.SetDragInterval(40);
  EXPECT_EQ(20, slider.GetPos());
  EXPECT_EQ(slider.GetSafeHwnd(), GetCapture());
  AfterDragInterval();
  slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(4 + 60, 15));   // 30
  AfterDragInterval();
  slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(4 + 61, 15));   // still 30: nothing
  slider.SendMessage(WM_LBUTTONUP, 0, At(4 + 61, 15));
  PumpPending();
  EXPECT_EQ(nullptr, GetCapture());
  std::vector<int> positions;
  for (const HostRecord& r : host.Of(WM_HSCROLL))
    if (LOWORD(r.wParam) == TB_THUMBTRACK) positions.push_back(HIWORD(r.wParam));
  EXPECT_EQ((std::vector<int>{20, 30}), positions);
  EXPECT_EQ((std::vector<int>{TB_THUMBTRACK, TB_THUMBTRACK, TB_THUMBPOSITION, TB_ENDTRACK}), Codes());
}

TEST_F(SliderTest, TicksNeedAStripOfTwentyFourPixels) {
  for (int width : {31, 32}) {   // strips of 23 and 24 pixels
    ProbeSlider slider;
    Make(slider, width, 30);
    SendMessageW(slider.GetSafeHwnd(), TBM_SETRANGEMIN, TRUE, 5);   // no thumb over the marks
    slider.UpdateWindow();
    Capture shot(host.hwnd());
    // The first mark stands below the strip (rows 12..17) at the channel's start, x = 4.
    COLORREF mark = shot.At(10 + 4, 10 + 21);
    if (width == 31)
      EXPECT_EQ(Colour(IDS_COLOR_SLIDER), mark);
    else
      EXPECT_EQ(Colour(IDS_COLOR_TOPLEFT), mark);
    EXPECT_EQ(Colour(IDS_COLOR_SLIDER_CHANNEL), shot.At(10 + 10, 10 + 15));
  }
}

TEST_F(SliderTest, ATallSliderReportsVertically) {
  ProbeSlider slider;
  Make(slider, 30, 200);
  EXPECT_TRUE(slider.Vertical());
  slider.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  PumpPending();
  EXPECT_EQ((std::vector<int>{TB_LINEDOWN}), Codes(WM_VSCROLL));
  // The orientation stays what the first paint decided.
  slider.MoveWindow(10, 10, 200, 30);
  slider.UpdateWindow();
  EXPECT_TRUE(slider.Vertical());
}

TEST_F(SliderTest, TakesOverANativeTrackbar) {
  HWND item = CreateWindowExW(0, TRACKBAR_CLASSW, L"", WS_CHILD | WS_VISIBLE, 10, 100, 200, 30,
                              host.hwnd(), reinterpret_cast<HMENU>(31), nullptr, nullptr);
  ASSERT_NE(nullptr, item);
  int destroyed = ProbeSlider::destroyed;
  ProbeSlider* slider = new ProbeSlider;
  ASSERT_TRUE(slider->SkinDlgItem(31, Wrap(host.hwnd())));
  slider->m_bAutoDelete = TRUE;
  slider->m_pNotifyWnd = Wrap(host.hwnd());
  slider->SetFace(GetDefaultFace(), TRUE);
  EXPECT_EQ(0, SendMessageW(item, TBM_GETPOS, 0, 0));
  EXPECT_EQ(10, SendMessageW(item, TBM_GETRANGEMAX, 0, 0));
  // A second object only sets the first one up for the dialog.
  ProbeSlider other;
  slider->m_pNotifyWnd = nullptr;
  EXPECT_FALSE(other.SkinDlgItem(31, Wrap(host.hwnd())));
  EXPECT_EQ(host.hwnd(), slider->m_pNotifyWnd->GetSafeHwnd());
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(LoadCursorW(nullptr, IDC_HAND)), GetClassLongPtrW(item, GCLP_HCURSOR));
  DestroyWindow(item);
  EXPECT_EQ(destroyed + 1, ProbeSlider::destroyed);
}

TEST_F(SliderTest, ZeroSizeSlidersAndOddRangesKeepTheirValueAndPaintNothingOutside) {
  for (CRect rect : {CRect(0, 0, 0, 0), CRect(0, 0, 5, 5), CRect(0, 0, 10, 40)}) {
    ProbeSlider slider;
    ASSERT_TRUE(slider.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, Wrap(host.hwnd()), 32));
    slider.m_pNotifyWnd = Wrap(host.hwnd());
    for (auto range : {std::make_pair(0, 0), std::make_pair(10, -10), std::make_pair(INT_MIN, INT_MAX)}) {
      slider.SetRange(range.first, range.second, TRUE);
      slider.SetPos(INT_MAX);
      slider.RedrawWindow();
      AfterDragInterval();
      slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(2, 2));
      slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(-50, 300));
      slider.SendMessage(WM_LBUTTONUP, 0, At(-50, 300));
      slider.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    }
    PumpPending();
    // Whatever its size, it keeps the value it is given, moves by its keys and tells its owner.
    slider.SetRange(0, 100, TRUE);
    slider.SetPos(40);
    EXPECT_EQ(40, slider.SendMessage(TBM_GETPOS, 0, 0)) << rect.Width();
    host.records.clear();
    slider.SendMessage(WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(100, slider.SendMessage(TBM_GETPOS, 0, 0)) << rect.Width();
    PumpPending();
    EXPECT_EQ(1u, host.Of(WM_HSCROLL).size() + host.Of(WM_VSCROLL).size()) << rect.Width();
    EXPECT_EQ(0, PixelsPaintedOutside(host.hwnd(), rect, GetSysColor(COLOR_BTNFACE))) << rect.Width();
  }
}
