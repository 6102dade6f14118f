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

TEST(ScrollPanelLayout, BarsOnlyWhenTheCanvasExceedsTheClientByMoreThanABar) {
  const struct {
    int cx, cy;
    bool bHorz, bVert;
  } cases[] = {
      {1200, 800, false, false},
      {kWidth - kCx, 800, false, false},          // exactly one bar narrower: still no bar
      {kWidth - kCx - 1, 800, true, false},
      {1200, kHeight + 46 - kCy, false, false},   // the same tolerance vertically
      {1200, kHeight + 46 - kCy - 1, false, true},
      {400, 300, true, true},
  };
  for (const auto& c : cases) {
    const ScrollPanelLayout layout = Layout(c.cx, c.cy);
    EXPECT_EQ(c.bHorz, layout.bHorzBar) << c.cx << "x" << c.cy;
    EXPECT_EQ(c.bVert, layout.bVertBar) << c.cx << "x" << c.cy;
  }
}

TEST(ScrollPanelLayout, CentresInTheWidthLeftBesideTheBarStrip) {
  EXPECT_EQ((1200 - kCx - kWidth) / 2, Layout(1200, 800).xCanvas);
  EXPECT_EQ(0, Layout(400, 800).xCanvas);
  // Narrower by less than a bar: centred to the left of 0, truncated toward zero.
  EXPECT_EQ(-8, Layout(kWidth - 1, 800).xCanvas);
}

TEST(ScrollPanelLayout, PlacesTheBarsAtTheEdgesAndClipsThePages) {
  const ScrollPanelLayout layout = Layout(400, 300);
  EXPECT_EQ(400 - kCx, layout.rcVertBar.left);
  EXPECT_EQ(0, layout.rcVertBar.top);
  EXPECT_EQ(kCx, layout.rcVertBar.right);           // width
  EXPECT_EQ(300 - kCy, layout.rcVertBar.bottom);     // height
  EXPECT_EQ(300 - kCx, layout.rcHorzBar.top);
  EXPECT_EQ(400 - kCx, layout.rcHorzBar.right);
  EXPECT_EQ(300 - kCy, layout.nVertPage);
  EXPECT_EQ(400 - kCx, layout.nHorzPage);
  const RECT clip = {0, 0, 400 - kCx, 300 - kCx};
  EXPECT_TRUE(::EqualRect(&clip, &layout.rcClip));
}

TEST(ScrollPanelLayout, AMinimisedPanelGetsAnEmptyPageNeverANegativeOne) {
  const ScrollPanelLayout layout = Layout(0, 0);
  EXPECT_EQ(0, layout.nVertPage);
  EXPECT_EQ(0, layout.nHorzPage);
}

TEST(ScrollPanelPosition, LinesAndPagesStopAtZeroAndAtTheBound) {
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
