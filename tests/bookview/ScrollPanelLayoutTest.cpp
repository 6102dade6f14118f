/*
 * Checks the arithmetic that fits a page of 960 x 640 into a panel of any size: which scroll bars
 * show, where they lie, how far they go and where the page starts. Layout passes a panel rectangle
 * at the origin and constant bar thicknesses, so the results depend on no window or desktop
 * setting. The scrolled content is 46 pixels taller than the page, hence the kHeight + 46 in the
 * vertical checks. The last case covers the step from a scroll code and a position to the next
 * position.
 */
#include <gtest/gtest.h>

#include "bookview/ScrollPanelLayout.h"

namespace {

constexpr int kCx = 16;  // the scroll-bar thicknesses of these cases
constexpr int kCy = 16;
constexpr int kWidth = 960;
constexpr int kHeight = 640;

ScrollPanelLayout Layout(int cx, int cy) {
  const RECT rc = {0, 0, cx, cy};
  return ComputeScrollPanelLayout(rc, kWidth, kHeight, kCx, kCy);
}

TEST(ScrollPanelLayout, ABarShowsExactlyWhenItsDirectionDoesNotFitBesideTheOtherBar) {
  constexpr int kContentHeight = kHeight + 46;
  // At 975 x 685 the height is one pixel short of 686, so the vertical bar shows; it leaves 959 of
  // the width, one short of 960, and the horizontal bar follows. At 976 wide exactly 960 remain
  // and the vertical bar stays alone.
  const struct {
    int cx, cy;
    bool bHorz, bVert;
  } cases[] = {
      {1200, 800, false, false},
      {kWidth, kContentHeight, false, false},          // an exact fit needs no bar
      {kWidth - 1, 800, true, false},
      {1200, kContentHeight - 1, false, true},
      // One bar takes the room the other direction needed.
      {kWidth + kCx - 1, kContentHeight - 1, true, true},
      {kWidth - 1, kContentHeight + kCy - 1, true, true},
      // ... or leaves just enough.
      {kWidth + kCx, kContentHeight - 1, false, true},
      {kWidth - 1, kContentHeight + kCy, true, false},
      {400, 300, true, true},
  };
  for (const auto& c : cases) {
    const ScrollPanelLayout layout = Layout(c.cx, c.cy);
    EXPECT_EQ(c.bHorz, layout.bHorzBar) << c.cx << "x" << c.cy;
    EXPECT_EQ(c.bVert, layout.bVertBar) << c.cx << "x" << c.cy;
  }
}

// At every size, in each direction: without a bar the content lies whole inside the view; with
// one, the view and the bar's last position reach both of its ends, and the bar's range and
// page say the same.
TEST(ScrollPanelLayout, EveryPartOfThePageCanBeBroughtIntoViewAtEverySize) {
  // Steps of 50 become single pixels near the limits: 900 to 1100 covers widths 960 and 976, 600
  // to 800 covers heights 686 and 702.
  for (int cx = 100; cx <= 1100; cx += (cx < 900 ? 50 : 1)) {
    for (int cy = 100; cy <= 800; cy += (cy < 600 ? 50 : 1)) {
      const ScrollPanelLayout layout = Layout(cx, cy);
      SCOPED_TRACE(testing::Message() << cx << "x" << cy);
      EXPECT_EQ(layout.nHorzPage, layout.rcClip.right - layout.rcClip.left);
      EXPECT_EQ(layout.nVertPage, layout.rcClip.bottom - layout.rcClip.top);
      EXPECT_EQ(cx - (layout.bVertBar ? kCx : 0), layout.nHorzPage);
      EXPECT_EQ(cy - (layout.bHorzBar ? kCy : 0), layout.nVertPage);
      if (layout.bHorzBar) {
        EXPECT_EQ(0, layout.xCanvas);
        EXPECT_EQ(kWidth, layout.nHorzLimit + layout.nHorzPage);
        // Windows lets a thumb go no further than nMax - nPage + 1. With a page of 384 the limit
        // is 960 - 384 = 576, so nMax must be 959.
        EXPECT_EQ(layout.nHorzLimit, layout.nHorzMax - layout.nHorzPage + 1);
      } else {
        EXPECT_LE(0, layout.xCanvas);
        EXPECT_LE(layout.xCanvas + kWidth, layout.nHorzPage);
      }
      if (layout.bVertBar) {
        EXPECT_EQ(kHeight + 46, layout.nVertLimit + layout.nVertPage);
        EXPECT_EQ(layout.nVertLimit, layout.nVertMax - layout.nVertPage + 1);
      } else {
        EXPECT_LE(kHeight + 46, layout.nVertPage);
      }
    }
  }
}

TEST(ScrollPanelLayout, CentresInTheWidthTheVerticalBarLeaves) {
  EXPECT_EQ((1200 - kWidth) / 2, Layout(1200, 800).xCanvas);
  // 600 is below 686, so the vertical bar shows and the page starts at 112 instead of 120.
  EXPECT_EQ((1200 - kCx - kWidth) / 2, Layout(1200, 600).xCanvas);
  // A panel narrower than the page starts it at 0, not at a negative offset.
  EXPECT_EQ(0, Layout(400, 800).xCanvas);
  EXPECT_EQ(0, Layout(kWidth + 1, 800).xCanvas);  // half a pixel, truncated
}

TEST(ScrollPanelLayout, PlacesTheBarsAtTheEdgesAndClipsThePagesToWhatTheBarsLeave) {
  const ScrollPanelLayout layout = Layout(400, 300);
  // Bar rectangles hold a position in left and top but a size in right and bottom, while rcClip is
  // an ordinary rectangle.
  EXPECT_EQ(400 - kCx, layout.rcVertBar.left);
  EXPECT_EQ(0, layout.rcVertBar.top);
  EXPECT_EQ(kCx, layout.rcVertBar.right);           // width
  EXPECT_EQ(300 - kCy, layout.rcVertBar.bottom);     // height
  EXPECT_EQ(300 - kCy, layout.rcHorzBar.top);
  EXPECT_EQ(400 - kCx, layout.rcHorzBar.right);
  EXPECT_EQ(kCy, layout.rcHorzBar.bottom);
  const RECT clip = {0, 0, 400 - kCx, 300 - kCy};
  EXPECT_TRUE(::EqualRect(&clip, &layout.rcClip));
  // One bar alone runs the whole edge, and no strip is kept free for the other.
  const ScrollPanelLayout vertical = Layout(1200, 600);
  EXPECT_EQ(600, vertical.rcVertBar.bottom);
  const RECT clipVertical = {0, 0, 1200 - kCx, 600};
  EXPECT_TRUE(::EqualRect(&clipVertical, &vertical.rcClip));
  const ScrollPanelLayout horizontal = Layout(900, 800);
  EXPECT_EQ(900, horizontal.rcHorzBar.right);
  const RECT clipHorizontal = {0, 0, 900, 800 - kCy};
  EXPECT_TRUE(::EqualRect(&clipHorizontal, &horizontal.rcClip));
}

TEST(ScrollPanelLayout, AMinimisedPanelGetsAnEmptyPageNeverANegativeOne) {
  // Taking the bars' 16 pixels from a size of 0 would give a page of -16.
  const ScrollPanelLayout layout = Layout(0, 0);
  EXPECT_EQ(0, layout.nVertPage);
  EXPECT_EQ(0, layout.nHorzPage);
}

TEST(ScrollPanelPosition, LinesAndPagesStopAtZeroAndAtTheBound) {
  // With a page of 63 and a bound of 100, a line down from 95 would reach 105 and stops at 100,
  // and a page up from 60 stops at 0. SB_THUMBTRACK takes the track position 33 whatever the old
  // position was; the last two codes leave the position alone.
  const struct {
    int code, pos, expected;
  } cases[] = {
      {SB_LINEDOWN, 0, 10},   {SB_LINEDOWN, 95, 100}, {SB_LINEUP, 25, 15},
      {SB_LINEUP, 5, 0},      {SB_PAGEDOWN, 0, 63},   {SB_PAGEDOWN, 50, 100},
      {SB_PAGEUP, 70, 7},     {SB_PAGEUP, 60, 0},     {SB_THUMBTRACK, 40, 33},
      {SB_ENDSCROLL, 40, 40}, {SB_THUMBPOSITION, 40, 40},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, ScrollPanelPosition(c.code, c.pos, 33, 63, 100)) << c.code << " " << c.pos;
}

}  // namespace
