/*
 * Computes layout, scrolling, searching and tip placement for a list box from plain values,
 * without touching a window. ListBoxRows and ListBoxColumns yield counts of the kind
 * SKwListBoxGeometry carries; ListBoxItemRect turns an item index into a rectangle, and
 * ListBoxSlotAt turns a point into a slot counted from the top index. Sorting and searching share
 * CompareNoCaseAscii, so both treat the same texts as equal.
 */
#include "controls/KwListBoxRules.h"

#include <algorithm>

namespace NS_KwWinCtrl {

int ListBoxRows(int clientHeight, int itemHeight, BOOL multiColumn) {
  if (itemHeight <= 0 || clientHeight <= 0) return 0;
  const int rows = clientHeight / itemHeight;
  // With 20-pixel items a height of 103 gives 6 rows, a height of 102 only 5.
  return rows + (clientHeight % itemHeight >= 3 && !multiColumn ? 1 : 0);
}

int ListBoxColumns(int clientWidth, int columnWidth) {
  if (columnWidth <= 0 || clientWidth <= 0) return 0;
  return clientWidth / columnWidth + (clientWidth % columnWidth ? 1 : 0);
}

int ListBoxColumnsOfItems(int count, int rows) {
  if (rows <= 0 || count <= 0) return 0;
  return (count + rows - 1) / rows;
}

// Multi-column boxes fill column by column: index 9 with top 2 and 4 rows is k = 7, so column 1,
// row 3.
RECT ListBoxItemRect(const SKwListBoxGeometry& g, int index) {
  const RECT& c = g.client;
  const int k = index - g.top;
  RECT r;
  if (!g.multiColumn) {
    r.left = c.left;
    r.right = std::min(static_cast<int>(c.left) + g.columnWidth, static_cast<int>(c.right));
    r.top = static_cast<int>(c.top) + k * g.itemHeight;
  } else {
    if (g.rows <= 0) return RECT{c.left, c.top, c.left, c.top};
    const int column = k / g.rows;
    const int row = k % g.rows;
    r.top = static_cast<int>(c.top) + row * g.itemHeight;
    r.left = static_cast<int>(c.left) + column * g.columnWidth;
    // The last column may begin beyond the client's right edge; its width then becomes 0 instead
    // of negative.
    if (column == g.columns - 1) {
      r.right = r.left + std::max(0, std::min(g.columnWidth, static_cast<int>(c.right - r.left)));
    } else {
      r.right = std::min(static_cast<int>(r.left) + g.columnWidth, static_cast<int>(c.right));
    }
  }
  r.bottom = std::min(static_cast<int>(r.top) + g.itemHeight, static_cast<int>(c.bottom));
  return r;
}

// Slots are not checked against the item count, so the caller must add the top index and test the
// result. In a single-column box i / rows stays 0.
int ListBoxSlotAt(const SKwListBoxGeometry& g, POINT point) {
  if (g.rows <= 0) return -1;
  const int slots = g.multiColumn ? g.rows * g.columns : g.rows;
  for (int i = 0; i < slots; ++i) {
    const int top = g.client.top + (i % g.rows) * g.itemHeight;
    const int left = g.client.left + (i / g.rows) * g.columnWidth;
    const RECT slot = {left, top, left + g.columnWidth, top + g.itemHeight};
    if (::PtInRect(&slot, point)) return i;
  }
  return -1;
}

// A page step moves two items, or one from top 1. Downward steps stop once top exceeds count -
// rows: with 10 items and 4 rows, 7 is the last top they reach by single lines. Only the thumb
// codes use position; unknown codes change nothing.
SKwListBoxScroll ListBoxVScroll(UINT code, int top, int thumb, int count, int rows, int position) {
  switch (code) {
    case SB_LINEUP:
      if (top > 0) return {top - 1, thumb - 1};
      break;
    case SB_LINEDOWN:
      if (top <= count - rows) return {top + 1, thumb + 1};
      break;
    case SB_PAGEUP:
      if (top >= 2) return {top - 2, thumb - 2};
      if (top > 0) return {top - 1, thumb - 1};
      break;
    case SB_PAGEDOWN:
      if (top <= count - rows) return {std::min(top + 2, count - 1), thumb + 2};
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      return {position, position};
    case SB_BOTTOM:
      if (top != count - rows + 1) return {std::max(count - rows - 1, 0), count};
      return {top, count};
    default:
      break;
  }
  return {top, thumb};
}

int CompareNoCaseAscii(LPCWSTR a, LPCWSTR b) {
  auto fold = [](WCHAR ch) -> unsigned { return ch >= L'A' && ch <= L'Z' ? ch - L'A' + L'a' : ch; };
  for (;; ++a, ++b) {
    const unsigned x = fold(*a);
    const unsigned y = fold(*b);
    if (x != y) return x < y ? -1 : 1;
    // Both characters are equal here, so a zero ends both texts. A text that is the beginning of a
    // longer one sorts before it.
    if (!x) return 0;
  }
}

// Expects the items to be in this order already. A text equal to an existing item goes in front of
// it.
int ListBoxSortedIndex(const CStringArray& items, LPCWSTR text) {
  const int count = static_cast<int>(items.GetSize());
  for (int i = 0; i < count; ++i) {
    if (CompareNoCaseAscii(items[i], text) >= 0) return i;
  }
  return count;
}

int ListBoxFindString(const CStringArray& items, int start, LPCWSTR text) {
  if (start < -1) return LB_ERR;
  const int count = static_cast<int>(items.GetSize());
  for (int i = start + 1; i < count; ++i) {
    if (CompareNoCaseAscii(items[i], text) == 0) return i;
  }
  // Wraps round to the start item itself: from 2 in five items the order is 3, 4, 0, 1, 2. The
  // count test covers a start beyond the end.
  for (int i = 0; i <= start && i < count; ++i) {
    if (CompareNoCaseAscii(items[i], text) == 0) return i;
  }
  return LB_ERR;
}

SKwListBoxTipPlace PlaceListBoxTip(const RECT& item, SIZE text, int maxWidth, int maxHeight) {
  SKwListBoxTipPlace p;
  p.tracking = {-1, -1, item.right - item.left - 1, item.bottom - item.top + 1};
  p.window = {item.left, item.top, item.left + text.cx + 3, item.bottom};
  // Every move of the window moves the tracking rectangle back, so it stays over the item.
  auto move = [&p](int dx, int dy) {
    ::OffsetRect(&p.window, dx, dy);
    ::OffsetRect(&p.tracking, -dx, -dy);
  };
  // With maxHeight 768 a bottom of 780 moves up by 18 to 762. The top and left tests come after
  // their opposites, so a tip too large for the screen keeps its upper left part visible.
  if (p.window.bottom > maxHeight - 5) move(0, maxHeight - 6 - p.window.bottom);
  if (p.window.top < 0) move(0, -p.window.top);
  if (p.window.right > maxWidth) move(maxWidth - p.window.right, 0);
  if (p.window.left < 0) move(-p.window.left, 0);
  const int height = p.window.bottom - p.window.top;
  // Text of height 20 over a 13-pixel item adds 3 + 8, giving a window 24 high.
  if (height < text.cy) p.window.bottom += (text.cy - height) / 2 + 8;
  return p;
}

}  // namespace NS_KwWinCtrl
