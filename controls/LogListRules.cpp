/*
 * Computes the list control's layout and text order from plain sizes, rectangles and strings,
 * keeping no state between calls. Only the label functions need a device context, because they
 * measure text with the font selected in it. The cell size from ListGridCell is what GridFlow
 * expects as its cell, and a zero width there means a single column.
 */
#include "controls/LogListRules.h"

#include <algorithm>
#include <cmath>

namespace NS_KwWinCtrl {

// With spacing 10, a 32-pixel icon and row height 20, an icon cell is 78 wide and 59 high with
// labels, 48 high without.
SIZE ListGridCell(int view, const SKwListMetrics& m) {
  switch (view) {
    case kViewIcon:
      return {m.nSpacingX + m.szIcon.cx + 36,
              m.bShowLabels ? m.nSpacingY + m.szIcon.cy + m.nRowHeight - 3
                            : m.nSpacingY + m.szIcon.cy + 6};
    case kViewThumbnail:
      return {m.nSpacingX + m.szThumb.cx + 6,
              m.bShowLabels ? m.nSpacingY + m.szThumb.cy + m.nRowHeight + 3
                            : m.nSpacingY + m.szThumb.cy + 12};
    case kViewTile:
      return {m.nSpacingX + m.szTile.cx + 106,
              std::max<LONG>(m.nSpacingY + m.szTile.cy + 6, m.nRowHeight + m.nSpacingY - 9)};
    case kViewList:
      return {0, std::max<LONG>(m.nSpacingY + m.szTile.cy, m.nRowHeight + m.nSpacingY - 12)};
    default:
      return {0, m.nRowHeight};
  }
}

void ReportBars(const SKwReportSizes& s, BOOL& bVertical, BOOL& bHorizontal) {
  const int w1 = s.nClientWidth - 1;
  const int h1 = s.nClientHeight - 1;
  const int room = w1 - s.nRowHeaderWidth;
  bHorizontal = s.nContentWidth > room;
  bVertical = (bHorizontal && s.nContentHeight + s.nHBarHeight > h1) ||
              s.nContentHeight > h1 - s.nHeaderHeight;
  if (bVertical && s.nContentWidth + s.nHBarHeight > room) bHorizontal = TRUE;
  // Tested last because it overrides the results above: a client narrower than the vertical bar
  // shows neither bar, however large the content.
  if (w1 < s.nVBarWidth ||
      (h1 < s.nHBarHeight + (s.bShowHeader ? 1 : 0) && s.nRowHeaderWidth != 0)) {
    bVertical = bHorizontal = FALSE;
  }
}

SKwGridFlow GridFlow(int w, int h, SIZE cell, int rows, int vBarWidth, BOOL bOneColumn) {
  auto columns = [&](int width) {
    return bOneColumn || cell.cx <= 0 ? 1 : std::max(1, width / static_cast<int>(cell.cx));
  };
  auto height = [&](int cols) { return (rows + cols - 1) / cols * static_cast<int>(cell.cy); };
  SKwGridFlow flow = {columns(w), 0, FALSE};
  flow.nContentHeight = height(flow.nColumns);
  // The bar takes width, so the columns are counted again. For 23 cells of 100 x 80 in 500 x 300,
  // 5 columns need 400 pixels; with a 17-pixel bar 4 columns remain and need 480. Fewer columns
  // never shorten the content, so the bar stays needed.
  if (h < flow.nContentHeight) {
    flow.bVertical = TRUE;
    flow.nColumns = columns(w - vBarWidth);
    flow.nContentHeight = height(flow.nColumns);
  }
  return flow;
}

namespace {
int RoundHalfAway(double v) { return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }
}  // namespace

// Tries the full width first and falls back to the full height when the picture would stick out at
// the top. In a 100 x 100 rectangle at the origin, 200 x 100 gives {0, 25, 100, 75} and 100 x 200
// gives {25, 0, 75, 100}. w is a divisor and must not be 0.
RECT FitThumbnail(const RECT& image, int w, int h) {
  const double iw = image.right - image.left;
  const double ih = image.bottom - image.top;
  const double r = static_cast<double>(h) / w;
  double fw = iw;
  double fh = iw * r;
  double left = image.left;
  double top = image.top + (ih - fh) / 2;
  if (top < image.top) {
    fh = ih;
    fw = ih / r;
    top = image.top;
    left = image.left + (iw - fw) / 2;
  }
  return {RoundHalfAway(left), RoundHalfAway(top), RoundHalfAway(left + fw), RoundHalfAway(top + fh)};
}

namespace {
int Extent(HDC dc, LPCWSTR text, int length) {
  SIZE size = {0, 0};
  ::GetTextExtentPoint32W(dc, text, length, &size);
  return size.cx;
}
}  // namespace

int WrappedLineCount(HDC dc, const CString& text, int width) {
  LPCWSTR rest = text;
  int length = text.GetLength();
  int lines = 1;
  while (Extent(dc, rest, length) > width) {
    // Starting at one character guarantees progress even when a single character is wider than the
    // line.
    int run = 1;
    while (run < length && Extent(dc, rest, run + 1) <= width) ++run;
    rest += run;
    length -= run;
    // Leaving before the count goes up avoids an empty last line: three characters, each too wide,
    // make 3 lines.
    if (length == 0) break;
    ++lines;
  }
  return lines;
}

RECT WrappedLabelRect(HDC dc, const CString& text, const RECT& in) {
  SIZE size = {0, 0};
  ::GetTextExtentPoint32W(dc, text, text.GetLength(), &size);
  RECT out = in;
  out.bottom = out.top + WrappedLineCount(dc, text, in.right - in.left) * size.cy;
  return out;
}

// The terminating zero compares lowest, so "ab" is less than "abc". Equal texts give TRUE in both
// argument orders, so this is not the strict ordering std::sort requires.
BOOL ListTextNotLess(const CString& a, const CString& b) {
  auto fold = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; };
  LPCWSTR p = a;
  LPCWSTR q = b;
  for (;; ++p, ++q) {
    const wchar_t x = fold(*p);
    const wchar_t y = fold(*q);
    if (x != y) return x > y;
    if (x == 0) return TRUE;
  }
}

}  // namespace NS_KwWinCtrl
