/*
 * Keeps a scroll bar's position, range and page consistent and converts between positions and
 * thumb pixels in integer arithmetic. StoreScrollRange and ClampScrollPos adjust the stored
 * numbers, while SetScrollPage sets the page together with the thumb length. Both conversions read
 * that thumb length, so SetScrollPage has to run again after the track length or the range
 * changes. Sums are done in 64 bits and cut back to int at the end.
 */
#include "controls/KwScrollBarRules.h"

#include <climits>

namespace NS_KwWinCtrl {

namespace {

// Thumb, page and window sizes never come near this; capping them keeps every product of a pixel
// count and a position count inside 64 bits.
constexpr long long kPixelLimit = 1LL << 28;

// With at most 2^28 pixels and 2^32 positions, the largest product, 2 * span * along, stays near
// 2^61.
long long CapPixels(long long pixels) {
  if (pixels > kPixelLimit) return kPixelLimit;
  if (pixels < -kPixelLimit) return -kPixelLimit;
  return pixels;
}

int ToInt(long long value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// The highest position the rules allow: maximum - page + 1 (maximum + 1 with page 0).
long long LastPos(const SKwScrollState& state) {
  return static_cast<long long>(state.nMax) - state.nPage + 1;
}

void LowerPageToCount(SKwScrollState& state) {
  if (state.nPage > ScrollPositionCount(state)) state.nPage = ToInt(ScrollPositionCount(state));
}

// A quotient of integers rounded up (denominator > 0).
long long CeilDiv(long long numerator, long long denominator) {
  long long q = numerator / denominator;
  // Division truncates toward zero, which already rounds a negative quotient up, so only a
  // positive one with a remainder needs the extra step: 8145 / 92 gives 89.
  if (numerator % denominator != 0 && numerator > 0) ++q;
  return q;
}

}  // namespace

long long ScrollPositionCount(const SKwScrollState& state) {
  return static_cast<long long>(state.nMax) - state.nMin + 1;
}

void ClampScrollPos(SKwScrollState& state, int pos) {
  // Once the page is at most the count, LastPos of an ordered range cannot be below nMin. With
  // 0..100 and page 10, position 95 becomes 91.
  LowerPageToCount(state);
  long long p = pos;
  if (p < state.nMin) p = state.nMin;
  if (p > LastPos(state)) p = LastPos(state);
  if (p < state.nMin) p = state.nMin;
  state.nPos = ToInt(p);
}

void StoreScrollRange(SKwScrollState& state, int minimum, int maximum) {
  state.nMin = minimum;
  state.nMax = maximum < minimum ? minimum : maximum;
  ClampScrollPos(state, state.nPos);
}

int SetScrollPage(SKwScrollState& state, int page, int trackLength) {
  long long count = ScrollPositionCount(state);
  if (page < 0) {
    state.nThumbLength = trackLength;
    return -1;
  }
  if (page >= count) {
    state.nPage = ToInt(count);
    state.nThumbLength = trackLength;
  } else if (page == 0) {
    state.nPage = 0;
    state.nThumbLength = 15;
  } else {
    state.nPage = page;
    // Range 0..100 with page 10 on a 200-pixel track gives 200 * 10 / 102 = 19 pixels.
    long long thumb = CapPixels(trackLength) * page / (count + 1);
    state.nThumbLength = thumb <= 12 ? 12 : static_cast<int>(thumb);
  }
  return state.nPage;
}

int ScrollPosToThumbOffset(const SKwScrollState& state, int pos, int trackLength) {
  long long free = CapPixels(static_cast<long long>(trackLength) - state.nThumbLength);
  // With that 19-pixel thumb, 181 pixels are free and there are 92 steps: position 45 lands 89
  // pixels past the arrow, and the last position, 91, at the full 181.
  long long steps = state.nPage > 0 ? ScrollPositionCount(state) - state.nPage + 1
                                    : ScrollPositionCount(state);
  bool atEnd = pos == LastPos(state) || (state.nPage == 0 && pos == state.nMax);
  // The share of the free track, as numerator / steps (0 without free track).
  long long numerator;
  if (atEnd)
    numerator = free * (steps > 0 ? steps : 1);
  else if (trackLength <= state.nThumbLength || steps <= 0)
    numerator = 0;
  else
    numerator = free * (static_cast<long long>(pos) - state.nMin);
  if (steps <= 0) steps = 1;
  if (numerator < 0) return 0;
  return ToInt(state.nArrowSize + CeilDiv(numerator, steps));
}

int ScrollThumbOffsetToPos(const SKwScrollState& state, int offset, int trackLength) {
  long long free = CapPixels(static_cast<long long>(trackLength) - state.nThumbLength);
  if (free <= 0) return state.nPos;
  long long span = state.nPage > 0 ? ScrollPositionCount(state) - state.nPage
                                   : ScrollPositionCount(state);
  long long along = CapPixels(static_cast<long long>(offset) - state.nArrowSize);
  // trunc(span / free * along + 0.5), exactly.
  long long p = state.nMin + (2 * span * along + free) / (2 * free);
  long long last = state.nPage > 0 ? LastPos(state) : state.nMax;
  if (p > last) p = last;
  return ToInt(p);
}

int ScrollReportedPos(const SKwScrollState& state, int offset, int trackLength) {
  // In the same example position 90 sits 178 pixels along, which would map back to 89; comparing
  // offsets first keeps an unmoved thumb at 90.
  if (offset == ScrollPosToThumbOffset(state, state.nPos, trackLength)) return state.nPos;
  return ScrollThumbOffsetToPos(state, offset, trackLength);
}

}  // namespace NS_KwWinCtrl
