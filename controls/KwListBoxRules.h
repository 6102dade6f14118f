// The arithmetic of the skinned list box and its tip: rows and columns that fit, item rectangles
// and slots, the vertical scroll codes, sorted insertion and searching, and where a tip stands on
// the screen. Every division here guards its divisor: a box too low for one whole row has no rows.
#pragma once
#include <windows.h>

#include "platform/framework/Framework.h"

namespace NS_KwWinCtrl {

// Rows that fit a client height: the whole rows, plus one partly visible row when at least 3 px
// of it show and the box is single-column. 0 for an item height of 0 or less.
int ListBoxRows(int clientHeight, int itemHeight, BOOL multiColumn);

// Columns that a client width holds: the whole columns, plus one for a remainder. 0 for a column
// width of 0 or less.
int ListBoxColumns(int clientWidth, int columnWidth);

// ⌈count / rows⌉, 0 when there are no rows.
int ListBoxColumnsOfItems(int count, int rows);

// What the item rectangles and slots depend on.
struct SKwListBoxGeometry {
  RECT client;
  int itemHeight;
  int columnWidth;
  int rows;
  int columns;
  int top;
  BOOL multiColumn;
};

// The rectangle of an item (client coordinates); an empty rectangle at the client's top left
// when a multi-column box has no rows.
RECT ListBoxItemRect(const SKwListBoxGeometry& g, int index);

// The first slot (0-based from the top index) that holds the point, -1 when none: rows slots in
// a single-column box, rows x columns in a multi-column one.
int ListBoxSlotAt(const SKwListBoxGeometry& g, POINT point);

// The top index and the thumb after a code of the vertical bar.
struct SKwListBoxScroll {
  int top;
  int thumb;
};
SKwListBoxScroll ListBoxVScroll(UINT code, int top, int thumb, int count, int rows, int position);

// Compares two texts with ASCII letters folded to lower case (as _wcsicmp in the "C" locale);
// other characters compare by their code units.
int CompareNoCaseAscii(LPCWSTR a, LPCWSTR b);

// Where a sorted box puts a new text: before the first item that compares >= 0 with it.
int ListBoxSortedIndex(const CStringArray& items, LPCWSTR text);

// LB_FINDSTRING: the first item equal to the text (ASCII case folded), searched from start + 1 to
// the end and then from 0 to start; start -1 searches all; LB_ERR for a start below -1 or no match.
int ListBoxFindString(const CStringArray& items, int start, LPCWSTR text);

// A list box tip over an item: the window rectangle (screen) and the tracking rectangle (tip
// client coordinates) for an item rectangle (screen) and a text extent, kept inside a screen of
// maxWidth x maxHeight (SM_CXMAXIMIZED - 10 and SM_CYMAXIMIZED).
struct SKwListBoxTipPlace {
  RECT window;
  RECT tracking;
};
SKwListBoxTipPlace PlaceListBoxTip(const RECT& item, SIZE text, int maxWidth, int maxHeight);

}  // namespace NS_KwWinCtrl
