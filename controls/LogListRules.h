// The geometry and ordering rules of the list control, apart from its window so they can be
// checked on their own: cell sizes of the grid views, when the report needs its bars, how a grid
// flows, where a thumbnail goes, how a label wraps, how text compares and how dropped rows move.
#pragma once
#include <windows.h>

#include "platform/framework/CArray.h"
#include "platform/framework/CString.h"

namespace NS_KwWinCtrl {

enum KwListView { kViewReport = 1, kViewIcon = 2, kViewTile = 3, kViewThumbnail = 4, kViewList = 5 };

// The sizes the grid cells are made of.
struct SKwListMetrics {
  int nRowHeight;
  int nSpacingX, nSpacingY;
  SIZE szThumb, szIcon, szTile;
  BOOL bShowLabels;
};

// Cell of a grid view; the list view's width is 0 (it takes the whole width).
SIZE ListGridCell(int view, const SKwListMetrics& m);

struct SKwReportSizes {
  int nClientWidth, nClientHeight;
  int nContentWidth, nContentHeight;
  int nRowHeaderWidth, nHeaderHeight;
  BOOL bShowHeader;
  int nVBarWidth, nHBarHeight;
};
// Which bars the report view shows.
void ReportBars(const SKwReportSizes& s, BOOL& bVertical, BOOL& bHorizontal);

struct SKwGridFlow {
  int nColumns;
  int nContentHeight;
  BOOL bVertical;
};
// How `rows` cells flow into a grid of inner size w x h; the list view keeps one column.
SKwGridFlow GridFlow(int w, int h, SIZE cell, int rows, int vBarWidth, BOOL bOneColumn);

// Where a w x h picture goes in the image rectangle: fitted keeping its aspect, centred, each
// edge rounded half away from zero.
RECT FitThumbnail(const RECT& image, int w, int h);

// Lines a label needs in `width` pixels with the DC's font: one when it fits, else runs of the
// longest prefix (at least one character) that fits, until what remains fits.
int WrappedLineCount(HDC dc, const CString& text, int width);
// `in` with its bottom at its top + the lines the text needs in its width x the text's height.
RECT WrappedLabelRect(HDC dc, const CString& text, const RECT& in);

// Non-zero when a compares greater than or equal to b, letters A-Z folded to a-z and every other
// character compared by its UTF-16 code unit.
BOOL ListTextNotLess(const CString& a, const CString& b);

// Moves the entries at the rows `selected` (ascending) before the entry `target` (the count: to
// the end), keeping their order; a target inside their span moves nothing. FALSE when nothing
// moved.
template <class T, class A>
BOOL MoveSelectedEntries(CArray<T, A>& rows, const CArray<int, int>& selected, int target) {
  const INT_PTR n = selected.GetSize();
  if (n == 0 || target < 0 || target > rows.GetSize()) return FALSE;
  const int first = selected[0];
  const int last = selected[n - 1];
  if (target >= first && target <= last) return FALSE;
  CArray<T, A> moved;
  for (INT_PTR i = 0; i < n; ++i) moved.Add(rows[selected[i]]);
  for (INT_PTR i = n - 1; i >= 0; --i) rows.RemoveAt(selected[i]);
  const INT_PTR at = target < first ? target : target - n;
  for (INT_PTR i = 0; i < n; ++i) rows.InsertAt(at + i, moved[i]);
  return TRUE;
}

}  // namespace NS_KwWinCtrl
