// The skinned scroll bar's arithmetic: the position, range and page rules and the mapping between
// positions and thumb offsets.
#include <gtest/gtest.h>

#include <climits>

#include "controls/KwScrollBarRules.h"

using namespace NS_KwWinCtrl;

namespace {

SKwScrollState State(int minimum, int maximum, int page, int pos, int thumb = 16, int arrow = 16) {
  SKwScrollState s;
  s.nMin = minimum;
  s.nMax = maximum;
  s.nPage = page;
  s.nPos = pos;
  s.nThumbLength = thumb;
  s.nArrowSize = arrow;
  return s;
}

}  // namespace

TEST(ScrollBarRules, PageSetsTheThumbLength) {
  struct Case {
    int page;
    int result;
    int keptPage;
    int thumb;
  } cases[] = {
      {-1, -1, 7, 200},     // negative: thumb fills the track, page stays
      {100, 100, 100, 200}, // the whole range (0..99 is 100 positions)
      {150, 100, 100, 200}, // more than the range
      {0, 0, 0, 15},        // page 0: a fixed thumb
      {10, 10, 10, 19},     // 200 * 10 / 101
      {7, 7, 7, 13},        // 200 * 7 / 101 = 13.8
      {6, 6, 6, 12},        // 11.9: at least 12
      {1, 1, 1, 12},
  };
  for (const Case& c : cases) {
    SKwScrollState s = State(0, 99, 7, 0);
    EXPECT_EQ(c.result, SetScrollPage(s, c.page, 200)) << c.page;
    EXPECT_EQ(c.keptPage, s.nPage) << c.page;
    EXPECT_EQ(c.thumb, s.nThumbLength) << c.page;
  }
}

TEST(ScrollBarRules, PositionStaysWithinTheRangeLessThePage) {
  struct Case {
    int minimum, maximum, page, pos;
    int expectedPos, expectedPage;
  } cases[] = {
      {0, 100, 0, 50, 50, 0},
      {0, 100, 0, 101, 101, 0},    // page 0 reaches maximum + 1
      {0, 100, 0, 500, 101, 0},
      {0, 100, 0, -5, 0, 0},
      {0, 100, 10, 95, 91, 10},    // maximum - page + 1
      {-50, 50, 20, -80, -50, 20},
      {0, 100, 500, 40, 0, 101},   // the page is first lowered to the 101 positions
      {0, 100, INT_MAX, 40, 0, 101},
      {INT_MIN, INT_MAX, 0, INT_MAX, INT_MAX, 0},  // maximum + 1 does not fit: capped
      {INT_MIN, INT_MAX, 0, INT_MIN, INT_MIN, 0},
      {INT_MIN, INT_MAX, INT_MAX, 0, 0, INT_MAX},
      {INT_MIN, INT_MAX, INT_MAX, INT_MAX, 1, INT_MAX},
  };
  for (const Case& c : cases) {
    SKwScrollState s = State(c.minimum, c.maximum, c.page, 0);
    ClampScrollPos(s, c.pos);
    EXPECT_EQ(c.expectedPos, s.nPos) << c.minimum << ".." << c.maximum << " page " << c.page << " pos " << c.pos;
    EXPECT_EQ(c.expectedPage, s.nPage) << c.minimum << ".." << c.maximum << " page " << c.page;
  }
}

TEST(ScrollBarRules, RangeRaisesAnInvertedMaximumAndKeepsThePositionInside) {
  struct Case {
    int minimum, maximum, page, pos;
    int keptMax, keptPage, keptPos;
  } cases[] = {
      {0, 50, 0, 30, 50, 0, 30},
      {10, 5, 0, 30, 10, 0, 11},     // nMax < nMin: a single position (and maximum + 1 with page 0)
      {10, 5, 8, 30, 10, 1, 10},     // ... its page lowered to that one position
      {0, 20, 10, 30, 20, 10, 11},
      {40, 60, 0, 30, 60, 0, 40},
      {0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SKwScrollState s = State(0, 100, c.page, c.pos);
    StoreScrollRange(s, c.minimum, c.maximum);
    EXPECT_EQ(c.minimum, s.nMin);
    EXPECT_EQ(c.keptMax, s.nMax) << c.minimum << ".." << c.maximum;
    EXPECT_EQ(c.keptPage, s.nPage) << c.minimum << ".." << c.maximum;
    EXPECT_EQ(c.keptPos, s.nPos) << c.minimum << ".." << c.maximum;
  }
}

// A 200-pixel bar with 16-pixel arrows: a 168-pixel track.
TEST(ScrollBarRules, PositionsMapToThumbOffsetsAndBack) {
  const int track = 168;
  SKwScrollState paged = State(0, 100, 10, 0, 16);  // free track 152, 92 steps
  struct Case {
    int pos;
    int offset;
    int back;  // the offset's position
  } pagedCases[] = {
      {0, 16, 0},
      {1, 18, 1},       // ceil(1.65) + 16
      {50, 99, 50},     // ceil(82.6) + 16
      {90, 165, 89},    // ceil(148.7) + 16: the way back loses one
      {91, 168, 91},    // maximum - page + 1: the thumb at the track's end
      {-3, 0, -9},      // before the minimum
  };
  for (const Case& c : pagedCases) {
    EXPECT_EQ(c.offset, ScrollPosToThumbOffset(paged, c.pos, track)) << c.pos;
    EXPECT_EQ(c.back, ScrollThumbOffsetToPos(paged, c.offset, track)) << c.offset;
  }

  SKwScrollState unpaged = State(0, 100, 0, 0, 15);  // free track 153, 101 steps
  EXPECT_EQ(16 + 153, ScrollPosToThumbOffset(unpaged, 100, track));  // maximum: the end
  EXPECT_EQ(16 + 153, ScrollPosToThumbOffset(unpaged, 101, track));  // maximum + 1 as well
  EXPECT_EQ(100, ScrollThumbOffsetToPos(unpaged, 16 + 153, track));  // lowered to the maximum
  EXPECT_EQ(100, ScrollThumbOffsetToPos(unpaged, 16 + 500, track));
  EXPECT_EQ(50, ScrollThumbOffsetToPos(unpaged, 16 + 76, track));
}

TEST(ScrollBarRules, TheStoredPositionIsReportedWhileTheThumbSitsOnIt) {
  const int track = 168;
  SKwScrollState s = State(0, 100, 10, 90, 16);
  EXPECT_EQ(90, ScrollReportedPos(s, ScrollPosToThumbOffset(s, 90, track), track));
  EXPECT_EQ(89, ScrollReportedPos(s, 164, track));  // one pixel off: the offset's own position
  EXPECT_EQ(91, ScrollReportedPos(s, 168, track));
}

TEST(ScrollBarRules, WithoutFreeTrackEveryOffsetGivesTheStoredPosition) {
  for (int thumb : {168, 200}) {   // the thumb fills the track, or is longer
    SKwScrollState s = State(0, 100, 0, 37, thumb);
    for (int offset : {0, 16, 100, 1000}) EXPECT_EQ(37, ScrollThumbOffsetToPos(s, offset, 168));
    EXPECT_EQ(16, ScrollPosToThumbOffset(s, 50, 168)) << thumb;
  }
  SKwScrollState tiny = State(0, 100, 0, 5, 15);   // a zero-size window: negative track
  EXPECT_EQ(5, ScrollThumbOffsetToPos(tiny, 40, -32));
  EXPECT_EQ(16, ScrollPosToThumbOffset(tiny, 5, -32));
  EXPECT_EQ(0, ScrollPosToThumbOffset(tiny, 101, -32));
}

TEST(ScrollBarRules, HugeRangesStayInsideIntegers) {
  SKwScrollState s = State(INT_MIN, INT_MAX, 0, 0, 15);
  EXPECT_EQ(16, ScrollPosToThumbOffset(s, INT_MIN, 168));
  EXPECT_EQ(16 + 153, ScrollPosToThumbOffset(s, INT_MAX, 168));
  EXPECT_EQ(INT_MIN, ScrollThumbOffsetToPos(s, 16, 168));
  EXPECT_EQ(INT_MAX, ScrollThumbOffsetToPos(s, 16 + 153, 168));
  int middle = ScrollThumbOffsetToPos(s, 16 + 76, 168);
  EXPECT_LT(middle, 0);
  EXPECT_GT(middle, INT_MIN / 2);
}
