// The skinned scroll bar on real windows: its window class, the SBM_* answers behind the system's
// scroll functions, what the mouse makes it send, how it paints, and taking over a dialog's bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "controls/CKwScrollBar.h"
#include "controls/CKwSysCtrlFace.h"
#include "tests/controls/ControlTestSupport.h"

using namespace NS_KwWinCtrl;

namespace {

// A bar whose state the tests can read and whose arrows they can take away.
class ProbeBar : public CKwScrollBar {
 public:
  static int destroyed;
  // Counts destructions, so a test can see that an object on the heap was deleted along with its
  // window.
  ~ProbeBar() override { ++destroyed; }
  const SKwScrollState& State() const { return m_state; }
  int Track() const { return GetTrackLength(); }
  CRect Thumb() const { return GetThumbRect(); }
  void RemoveArrows() {
    m_state.nArrowSize = 0;
    // Thumb offsets are measured from the bar's edge and include the first arrow, so the stored
    // offset is stale once the arrow size changes and is worked out again from the position.
    m_nThumbOffset = PosToThumbOffset(m_state.nPos);
  }
};
int ProbeBar::destroyed = 0;

// The scroll codes (low words) of the host's WM_VSCROLL records, and their positions.
std::vector<int> Codes(const RecordingHost& host, UINT message = WM_VSCROLL) {
  std::vector<int> codes;
  for (const HostRecord& r : host.Of(message)) codes.push_back(LOWORD(r.wParam));
  return codes;
}
std::vector<int> PositionsOf(const RecordingHost& host, int code) {
  std::vector<int> positions;
  // The position travels in the high word, 16 bits wide; the cast to short brings negative values
  // back with their sign.
  for (const HostRecord& r : host.Of(WM_VSCROLL))
    if (LOWORD(r.wParam) == code) positions.push_back(static_cast<short>(HIWORD(r.wParam)));
  return positions;
}

// Goes through the system function, which for SB_CTL sends the bar a message, so it serves a plain
// system scroll bar as well as a skinned one. A page of -1 arrives as the largest UINT.
void SetInfo(HWND bar, int minimum, int maximum, int page, int pos) {
  SCROLLINFO info = {sizeof(info), SIF_ALL};
  info.nMin = minimum;
  info.nMax = maximum;
  info.nPage = static_cast<UINT>(page);
  info.nPos = pos;
  SetScrollInfo(bar, SB_CTL, &info, TRUE);
}

SCROLLINFO InfoOf(HWND bar) {
  SCROLLINFO info = {sizeof(info), SIF_ALL};
  GetScrollInfo(bar, SB_CTL, &info);
  return info;
}

class ScrollBarTest : public ::testing::Test {
 protected:
  void SetUp() override { InitSkinFaces(); }
  // A vertical bar of 20 x 200 pixels at (10, 10) of the host.
  void MakeVertical(ProbeBar& bar, int id = 7) {
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(10, 10, 30, 210), Wrap(host.hwnd()), id));
    bar.UpdateWindow();
  }
  // Parent of the bars and receiver of their scroll messages. As a fixture member it outlives the
  // bars that are local to a test body.
  RecordingHost host;
};

}  // namespace

TEST_F(ScrollBarTest, AWindowMadeFromTheClassNameAloneGetsAnObject) {
  CKwScrollBar::RegisterScrollBarClass();
  HWND bar = CreateWindowExW(0, L"KwScrollBar", L"", WS_CHILD | WS_VISIBLE | SBS_VERT, 10, 10, 20,
                             200, host.hwnd(), reinterpret_cast<HMENU>(5), AfxGetInstanceHandle(), nullptr);
  ASSERT_NE(nullptr, bar);
  EXPECT_NE(nullptr, dynamic_cast<CKwScrollBar*>(CWnd::FromHandlePermanent(bar)));
  // Without CS_DBLCLKS the second of two quick presses arrives as another WM_LBUTTONDOWN instead
  // of a double click, so fast clicking on an arrow loses no step.
  EXPECT_EQ(0u, GetClassLongPtrW(bar, GCL_STYLE) & CS_DBLCLKS);
  SCROLLINFO info = InfoOf(bar);
  EXPECT_EQ(0, info.nMin);
  EXPECT_EQ(100, info.nMax);
  EXPECT_EQ(0u, info.nPage);
  EXPECT_EQ(0, info.nPos);
  // Its style made it vertical: the second arrow is at the bottom.
  SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 195));
  SendMessageW(bar, WM_LBUTTONUP, 0, At(10, 195));
  EXPECT_EQ((std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}), Codes(host));
  EXPECT_EQ(bar, reinterpret_cast<HWND>(host.Of(WM_VSCROLL)[0].lParam));
  DestroyWindow(bar);
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(bar));
}

TEST_F(ScrollBarTest, TheSystemScrollFunctionsDriveIt) {
  ProbeBar bar;
  MakeVertical(bar);
  HWND h = bar.GetSafeHwnd();
  SetScrollRange(h, SB_CTL, 10, 60, TRUE);
  int minimum = 0, maximum = 0;
  GetScrollRange(h, SB_CTL, &minimum, &maximum);
  EXPECT_EQ(10, minimum);
  EXPECT_EQ(60, maximum);
  SetScrollPos(h, SB_CTL, 30, TRUE);
  EXPECT_EQ(30, GetScrollPos(h, SB_CTL));
  // Below the minimum of 10, so the bar stores 10 instead.
  SetScrollPos(h, SB_CTL, 5, TRUE);
  EXPECT_EQ(10, GetScrollPos(h, SB_CTL));

  // With a page, the highest position is maximum - page + 1, here 100 - 10 + 1 = 91; with page 0
  // it is maximum + 1. A page of 200 is lowered to the 101 positions of 0..100, which leaves 0 as
  // the sole position. The inverted range 20..10 becomes 20..20 and pulls position 0 up to 20.
  struct Case {
    int minimum, maximum, page, pos;
    int keptMax, keptPage, keptPos;
  } cases[] = {
      {0, 100, 10, 95, 100, 10, 91},
      {0, 100, 0, 500, 100, 0, 101},
      {0, 100, 200, 50, 100, 101, 0},
      {20, 10, 0, 0, 20, 0, 20},
      {0, 100, 10, -40, 100, 10, 0},
  };
  for (const Case& c : cases) {
    SetInfo(h, c.minimum, c.maximum, c.page, c.pos);
    SCROLLINFO info = {sizeof(info), SIF_ALL | SIF_TRACKPOS};
    GetScrollInfo(h, SB_CTL, &info);
    EXPECT_EQ(c.minimum, info.nMin);
    EXPECT_EQ(c.keptMax, info.nMax) << c.minimum << ".." << c.maximum;
    EXPECT_EQ(static_cast<UINT>(c.keptPage), info.nPage) << c.page;
    EXPECT_EQ(c.keptPos, info.nPos) << c.pos;
    // With no drag under way the track position equals the stored one.
    EXPECT_EQ(c.keptPos, info.nTrackPos) << c.pos;
    EXPECT_EQ(c.keptPos, bar.GetScrollPos());
  }
  // The object's own operations go through the same messages.
  bar.SetScrollRange(0, 40, TRUE);
  bar.GetScrollRange(&minimum, &maximum);
  EXPECT_EQ(0, minimum);
  EXPECT_EQ(40, maximum);
  // The last case left the position at 0, so this 1 is not the previous position, which the Win32
  // function of the same name would return.
  EXPECT_EQ(1, bar.SetScrollPos(25, TRUE));
  EXPECT_EQ(25, bar.GetScrollPos());
}

TEST_F(ScrollBarTest, WithoutAWindowTheBarKeepsItsValues) {
  ProbeBar bar;
  SCROLLINFO info = {sizeof(info), SIF_POS};
  info.nPos = 40;
  // SetScrollInfo is refused without a window and changes nothing, whereas the range and position
  // calls below work on the object's own values.
  EXPECT_FALSE(bar.SetScrollInfo(&info, TRUE));
  EXPECT_EQ(0, bar.GetScrollPos());
  bar.SetScrollRange(5, 50, TRUE);
  bar.SetScrollPos(70, TRUE);
  int minimum = 0, maximum = 0;
  bar.GetScrollRange(&minimum, &maximum);
  EXPECT_EQ(5, minimum);
  EXPECT_EQ(50, maximum);
  // 70 is limited to maximum + 1 = 51, since the page is 0: the same rule as with a window.
  EXPECT_EQ(51, bar.GetScrollPos());
}

TEST_F(ScrollBarTest, HoldingTheFirstArrowRepeatsAfterHalfASecondThenEveryTenth) {
  ProbeBar bar;
  MakeVertical(bar);
  int arrow = bar.State().nArrowSize;
  // The real cursor has to be on the arrow, because the repeats look at where it is and not at the
  // coordinates of the press.
  ASSERT_TRUE(MoveCursorTo(bar.GetSafeHwnd(), 10, arrow / 2));
  bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, arrow / 2));
  ASSERT_EQ(1u, PositionsOf(host, SB_LINEUP).size());   // at once
  // Repeats are due at about 500, 600 and 700 ms, so 780 ms leaves room for the two that the
  // checks below need, even if a timer runs somewhat late.
  PumpFor(780);
  bar.SendMessage(WM_LBUTTONUP, 0, At(10, arrow / 2));
  std::vector<HostRecord> ups;
  for (const HostRecord& r : host.Of(WM_VSCROLL))
    if (LOWORD(r.wParam) == SB_LINEUP) ups.push_back(r);
  ASSERT_GE(ups.size(), 3u);
  // The first step came with the press (checked above); the repeats never come early, and the
  // later ones come faster than the first. A busy machine only makes a timer late, so no bound
  // above is asked of the gaps themselves.
  EXPECT_GE(ups[1].time - ups[0].time, 450u);
  EXPECT_GE(ups[2].time - ups[1].time, 60u);
  EXPECT_LT(ups[2].time - ups[1].time, ups[1].time - ups[0].time);
  EXPECT_EQ(SB_ENDSCROLL, Codes(host).back());
  // Released: no more repeats.
  size_t count = host.Of(WM_VSCROLL).size();
  PumpFor(250);
  EXPECT_EQ(count, host.Of(WM_VSCROLL).size());
}

TEST_F(ScrollBarTest, RepeatsFollowTheCursorAndTheCapture) {
  ProbeBar bar;
  MakeVertical(bar);
  // The host never answers with a new position, so the thumb stays at the start and y = 180
  // remains on the track below it throughout the test.
  SetInfo(bar.GetSafeHwnd(), 0, 100, 10, 0);
  HWND h = bar.GetSafeHwnd();
  int arrow = bar.State().nArrowSize;
  auto cursorAt = [h](int x, int y) { ASSERT_TRUE(MoveCursorTo(h, x, y)); };
  // Paging towards the end while the cursor is on the track below the thumb.
  cursorAt(10, 180);
  bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 180));
  bar.SendMessage(WM_TIMER, 10, 0);   // the first, long period: the timer is set again
  KillTimer(h, 10);                   // from here on only the ticks the test sends
  bar.SendMessage(WM_TIMER, 10, 0);
  // One page step from the press itself and one from each of the two ticks.
  EXPECT_EQ((std::vector<int>{SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN}), Codes(host));
  cursorAt(10, 200 - arrow / 2);      // on the second arrow: no paging
  bar.SendMessage(WM_TIMER, 10, 0);
  CRect thumb = bar.Thumb();
  cursorAt(10, thumb.top + 2);        // on the thumb: no paging
  bar.SendMessage(WM_TIMER, 10, 0);
  EXPECT_EQ(3u, Codes(host).size());
  cursorAt(10, 180);
  bar.SendMessage(WM_TIMER, 10, 0);
  EXPECT_EQ(4u, Codes(host).size());
  // Someone else takes the capture: the repeat ends.
  SetCapture(host.hwnd());
  bar.SendMessage(WM_TIMER, 10, 0);
  ReleaseCapture();
  // Freeing the capture does not bring the repeat back: it ended when the capture was lost.
  bar.SendMessage(WM_TIMER, 10, 0);
  EXPECT_EQ(4u, Codes(host).size());
}

TEST_F(ScrollBarTest, ADragSendsEachNewPositionOnceThenThePositionAndTheEnd) {
  ProbeBar bar;
  MakeVertical(bar);
  SetInfo(bar.GetSafeHwnd(), 0, 100, 10, 0);
  const SKwScrollState& state = bar.State();
  int top = bar.Thumb().top;
  // The thumb is gripped 2 pixels below its top edge, and the drag keeps that distance: a mouse at
  // top + 2 + dy puts the thumb's top at top + dy.
  bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, top + 2));
  std::vector<int> expected;
  for (int dy : {20, 20, 21, 40, 41, 200}) {
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(10, top + 2 + dy));
    // The thumb stops where its end meets the second arrow. For instance, 16-pixel arrows and a
    // 16-pixel thumb give a last offset of 200 - 16 - 16 = 168, which the move by 200 runs into.
    int offset = std::min(top + dy, 200 - state.nArrowSize - state.nThumbLength);
    int pos = ScrollThumbOffsetToPos(state, offset, bar.Track());
    // Neither the stored position nor a repeat of the one just sent is reported, so the second
    // move by 20 adds nothing.
    if (pos != state.nPos && (expected.empty() || expected.back() != pos)) expected.push_back(pos);
  }
  EXPECT_EQ(expected, PositionsOf(host, SB_THUMBTRACK));
  // The end of the track stands for 100 - 10 + 1 = 91, not for the maximum of 100.
  EXPECT_EQ(91, expected.back());
  bar.SendMessage(WM_LBUTTONUP, 0, At(10, 199));
  EXPECT_EQ(std::vector<int>{91}, PositionsOf(host, SB_THUMBPOSITION));
  EXPECT_EQ(SB_ENDSCROLL, Codes(host).back());
  // The owner did not answer: the position stays and the thumb goes back to it.
  EXPECT_EQ(0, bar.GetScrollPos());
  EXPECT_EQ(top, bar.Thumb().top);
}

TEST_F(ScrollBarTest, APressOnTheThumbWithoutAMoveReportsTheStoredPosition) {
  ProbeBar bar;
  MakeVertical(bar);
  SetInfo(bar.GetSafeHwnd(), 0, 100, 10, 90);
  CRect thumb = bar.Thumb();
  bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, thumb.top + 3));
  bar.SendMessage(WM_LBUTTONUP, 0, At(10, thumb.top + 3));
  // Turning a position into a pixel offset and back can lose one: on a 168-pixel track with a
  // 16-pixel thumb, 90 lies at offset 165, which maps back to 89. An unmoved thumb must therefore
  // report the stored value, or a mere click would scroll the owner's content.
  EXPECT_EQ(std::vector<int>{90}, PositionsOf(host, SB_THUMBPOSITION));
  EXPECT_TRUE(PositionsOf(host, SB_THUMBTRACK).empty());
}

TEST_F(ScrollBarTest, ABarWithoutArrowsNeverPages) {
  ProbeBar bar;
  MakeVertical(bar);
  SetInfo(bar.GetSafeHwnd(), 0, 100, 10, 90);
  bar.RemoveArrows();
  CRect thumb = bar.Thumb();
  // Picks a point off the thumb. Position 90 is one short of the last, so the thumb lies near the
  // bottom and y = 5 is clear of it.
  int below = thumb.top > 20 ? 5 : 195;
  bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(10, below));
  bar.SendMessage(WM_LBUTTONUP, 0, At(10, below));
  // The press on the bare track is answered with the stored position and the end code, with no
  // page step.
  EXPECT_EQ((std::vector<int>{SB_THUMBPOSITION, SB_ENDSCROLL}), Codes(host));
  EXPECT_EQ(std::vector<int>{90}, PositionsOf(host, SB_THUMBPOSITION));
}

TEST_F(ScrollBarTest, PaintsItsTrackFromTheBrushOrTheFaceAndGreysOutWhenDisabled) {
  ProbeBar bar;
  MakeVertical(bar);
  HWND h = bar.GetSafeHwnd();
  int arrow = bar.State().nArrowSize;
  // Captures are taken of the host, so the bar's origin of (10, 10) is added to each point inside
  // the bar.
  POINT track = {10 + 10, 10 + 200 - arrow - 8};   // host coordinates, below the thumb
  CBrush green(RGB(100, 230, 10));
  bar.SetColorBrush(&green);
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // The track is painted lighter than the brush: each channel gains 30 and stops at 255, so 100,
  // 230, 10 becomes 130, 255, 40.
  EXPECT_EQ(RGB(130, 255, 40), Capture(host.hwnd()).At(track.x, track.y));

  CKwSysCtrlFace* face = GetDefaultFace();
  bar.SetFace(face, TRUE);
  Capture faced(host.hwnd());
  EXPECT_EQ(face->crColor[IDS_COLOR_SCROLLBAR], faced.At(track.x, track.y));
  // A COLORREF holds blue in its high byte, so this is red 0x73, green 0x96, blue 0xC6. The
  // literal also pins the face's value, which the comparison above would not notice changing.
  EXPECT_EQ(0xC69673u, faced.At(track.x, track.y));
  // The leftmost pixel column of the bar, which shows the frame colour and not the track.
  EXPECT_EQ(face->crColor[IDS_COLOR_SCROLLBAR_POINT], faced.At(10, 10 + 100));
  CRect thumb = bar.Thumb();
  POINT thumbMiddle = {10 + 10, 10 + thumb.top + thumb.Height() / 2 + 4};
  EXPECT_NE(face->crColor[IDS_COLOR_SCROLLBAR], faced.At(thumbMiddle.x, thumbMiddle.y));

  bar.EnableWindow(FALSE);
  Capture disabled(host.hwnd());
  // Between the arrow's frame and its glyph, and no thumb over the track.
  EXPECT_EQ(face->crColor[IDS_COLOR_BTNGRAY], disabled.At(10 + 2, 10 + arrow / 2));
  EXPECT_EQ(face->crColor[IDS_COLOR_BTNGRAY], disabled.At(10 + 2, 10 + 200 - arrow / 2));
  EXPECT_EQ(0x908982u, disabled.At(10 + 2, 10 + arrow / 2));
  // The same point differed from the track colour while the bar was enabled; now the track shows
  // there.
  EXPECT_EQ(face->crColor[IDS_COLOR_SCROLLBAR], disabled.At(thumbMiddle.x, thumbMiddle.y));
}

TEST_F(ScrollBarTest, TheThumbShowsTheHoverBitmapWhileTheMouseIsOnIt) {
  ProbeBar bar;
  MakeVertical(bar);
  bar.SetFace(GetDefaultFace(), TRUE);
  CRect thumb = bar.Thumb();
  POINT middle = {thumb.left + thumb.Width() / 2 + 3, thumb.top + thumb.Height() / 2 + 5};
  COLORREF normal = Capture(host.hwnd()).At(10 + middle.x, 10 + middle.y);
  ASSERT_TRUE(MoveCursorTo(bar.GetSafeHwnd(), middle.x, middle.y));
  bar.SendMessage(WM_MOUSEMOVE, 0, At(middle.x, middle.y));
  EXPECT_NE(normal, Capture(host.hwnd()).At(10 + middle.x, 10 + middle.y));
  ASSERT_TRUE(MoveCursorTo(host.hwnd(), 300, 250));
  // The cursor left without a mouse message to the bar, so it is this timer that ends the hover
  // state. The test sends the tick itself instead of waiting for it.
  bar.SendMessage(WM_TIMER, 5000, 0);
  EXPECT_EQ(normal, Capture(host.hwnd()).At(10 + middle.x, 10 + middle.y));
}

TEST_F(ScrollBarTest, ArrowBitmapsNamedByTheOwnerReplaceTheFacesArrows) {
  ProbeBar bar;
  MakeVertical(bar);
  bar.SetFace(GetDefaultFace(), TRUE);
  int arrow = bar.State().nArrowSize;
  // Reads the inside of the first arrow button, leaving out a 3-pixel border, so that two readings
  // differ only when the arrow picture does.
  auto glyph = [&] {
    Capture shot(host.hwnd());
    std::vector<COLORREF> pixels;
    for (int y = 3; y < arrow - 3; ++y)
      for (int x = 3; x < 17; ++x) pixels.push_back(shot.At(10 + x, 10 + y));
    return pixels;
  };
  std::vector<COLORREF> faceArrow = glyph();
  bar.SetArrowBitmapNames(L"IDB_ARROWDOWN_U", L"IDB_ARROWUP_U");   // swapped on purpose
  bar.RedrawWindow();
  std::vector<COLORREF> named = glyph();
  EXPECT_NE(faceArrow, named);
  bar.SetArrowBitmapNames(L"IDB_ARROWDOWN_U", L"");   // both names are needed
  bar.RedrawWindow();
  EXPECT_EQ(faceArrow, glyph());
}

TEST_F(ScrollBarTest, TakesOverADialogsScrollBarWithItsValues) {
  HWND item = CreateWindowExW(0, L"ScrollBar", L"", WS_CHILD | WS_VISIBLE | SBS_VERT, 40, 10, 20,
                              200, host.hwnd(), reinterpret_cast<HMENU>(42), nullptr, nullptr);
  SetInfo(item, 0, 50, 5, 20);
  int destroyed = ProbeBar::destroyed;
  // Allocated with new because a skinned bar is deleted when its window is destroyed; an object on
  // the stack must not be handed over this way.
  ProbeBar* bar = new ProbeBar;
  ASSERT_TRUE(CKwScrollBar::SkinDlgItem(42, bar, Wrap(host.hwnd())));
  EXPECT_EQ(bar, CWnd::FromHandlePermanent(item));
  // The values were given to the plain system bar before the take-over, so reading them back shows
  // that they were carried into the new object.
  SCROLLINFO info = InfoOf(item);
  EXPECT_EQ(0, info.nMin);
  EXPECT_EQ(50, info.nMax);
  EXPECT_EQ(5u, info.nPage);
  EXPECT_EQ(20, info.nPos);
  EXPECT_EQ(0u, GetClassLongPtrW(item, GCL_STYLE) & CS_DBLCLKS);
  SendMessageW(item, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 195));
  SendMessageW(item, WM_LBUTTONUP, 0, At(10, 195));
  EXPECT_EQ((std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}), Codes(host));

  // A window that already has an object is not taken twice.
  ProbeBar other;
  // The refusal also matters for ownership: other is on the stack and must not become an object
  // that its window deletes.
  EXPECT_FALSE(CKwScrollBar::SkinDlgItem(42, &other, Wrap(host.hwnd())));
  EXPECT_FALSE(CKwScrollBar::AttachDlgItem(Wrap(host.hwnd()), &other, 43));   // no such item
  // The skinned bar goes with its window.
  DestroyWindow(item);
  EXPECT_EQ(destroyed + 1, ProbeBar::destroyed);
}

TEST_F(ScrollBarTest, ZeroSizeBarsAndExtremeValuesKeepTheirValueAndPaintNothingOutside) {
  for (DWORD style : {DWORD(SBS_VERT), DWORD(SBS_HORZ)}) {
    // An empty bar, a single pixel, and one of 35 x 7 pixels: sizes that leave little or no track
    // between the arrows.
    for (CRect rect : {CRect(0, 0, 0, 0), CRect(5, 5, 6, 6), CRect(5, 5, 40, 12)}) {
      ProbeBar bar;
      ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | style, rect, Wrap(host.hwnd()), 9));
      HWND h = bar.GetSafeHwnd();
      SetInfo(h, INT_MIN, INT_MAX, -1, INT_MAX);
      // An inverted range at the integer limits: raising the maximum to the minimum makes both
      // INT_MAX, where maximum + 1 no longer fits an int.
      SetInfo(h, INT_MAX, INT_MIN, INT_MAX, INT_MIN);
      SetInfo(h, 0, 100, 0, 101);
      // These three messages carry null where a pointer belongs; the bar has to come through them
      // and still work afterwards.
      SendMessageW(h, SBM_GETRANGE, 0, 0);
      SendMessageW(h, SBM_GETSCROLLINFO, 0, 0);
      SendMessageW(h, SBM_SETSCROLLINFO, TRUE, 0);
      RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      // The last two points lie outside the bar. Each round runs a press, a drag, a repeat tick
      // and a release, then a move without a button.
      for (LPARAM point : {At(0, 0), At(3, 3), At(-5, 300), At(300, -5)}) {
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
        bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(2, 2));
        bar.SendMessage(WM_TIMER, 10, 0);
        bar.SendMessage(WM_LBUTTONUP, 0, point);
        bar.SendMessage(WM_MOUSEMOVE, 0, point);
      }
      bar.EnableWindow(FALSE);
      RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      // After all of that, ordinary values must read back unchanged: 50 is below the limit of 91
      // and a page of 10 fits the 101 positions, so no rule alters them.
      SetInfo(h, 0, 100, 10, 50);
      const SCROLLINFO info = InfoOf(h);
      EXPECT_EQ(50, info.nPos) << rect.Width();
      EXPECT_EQ(10u, info.nPage) << rect.Width();
      EXPECT_EQ(100, info.nMax) << rect.Width();
      // A bar smaller than its arrows and frame must not draw over its parent; pixels outside its
      // rectangle are expected to keep the button-face colour.
      EXPECT_EQ(0, PixelsPaintedOutside(host.hwnd(), rect, GetSysColor(COLOR_BTNFACE))) << rect.Width();
    }
  }
}
