// The arithmetic of the skinned scroll bar: how position, range and page are kept and how a
// position maps to the thumb's pixel offset and back. Plain functions over plain records, so the
// rules can be checked without a window.
//
// Offsets are measured in pixels from the start edge of the bar's client area, the first arrow
// included; the track is the part between the two arrows.
#pragma once

namespace NS_KwWinCtrl {

struct SKwScrollState {
  int nPos = 0;
  int nMin = 0;
  int nMax = 100;
  int nPage = 0;
  int nThumbLength = 0;  // pixels along the bar
  int nArrowSize = 0;    // pixels of each arrow along the bar; 0: no arrows
};

// The number of positions, maximum - minimum + 1 (the range is assumed ordered).
long long ScrollPositionCount(const SKwScrollState& state);

// The position rule: the page is lowered to the number of positions, then the position is raised
// to the minimum and lowered to maximum - page + 1 (maximum + 1 with page 0), never below the
// minimum.
void ClampScrollPos(SKwScrollState& state, int pos);

// The range rule: the maximum is raised to the minimum, then page and position follow as in the
// position rule.
void StoreScrollRange(SKwScrollState& state, int minimum, int maximum);

// The page and the thumb length it gives on a track of trackLength pixels. A negative page only
// makes the thumb fill the track and returns -1; a page of the whole range or more is the whole
// range; page 0 gives a 15-pixel thumb; any other page a thumb in proportion, at least 12 pixels.
// Returns the page kept.
int SetScrollPage(SKwScrollState& state, int page, int trackLength);

// The thumb offset of a position: the arrow size plus the position's share of the free track
// (track length - thumb length), rounded up; the last position puts the thumb at the track's end.
int ScrollPosToThumbOffset(const SKwScrollState& state, int pos, int trackLength);

// The position of a thumb offset, rounded to the nearest, at most maximum - page + 1 (maximum with
// page 0). With no free track every offset gives the stored position.
int ScrollThumbOffsetToPos(const SKwScrollState& state, int offset, int trackLength);

// The position a thumb at `offset` stands for: the stored position while the thumb sits where that
// position puts it (mapping back through the offset could lose one), else the offset's position.
int ScrollReportedPos(const SKwScrollState& state, int offset, int trackLength);

}  // namespace NS_KwWinCtrl
