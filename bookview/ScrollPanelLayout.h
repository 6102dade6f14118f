// Where the scroll panel puts its bars and windows for a client size, and how its scroll
// positions move; plain rules so they can be checked without windows.
#pragma once
#include <windows.h>

constexpr int kNavBarHeight = 46;

struct ScrollPanelLayout {
  bool bVertBar;
  RECT rcVertBar;   // x, y, width, height as MoveWindow takes them
  int nVertPage;    // the height of the part that shows the pages
  int nVertMax;     // the bar's range is 0 .. nVertMax
  bool bHorzBar;
  RECT rcHorzBar;
  int nHorzPage;    // the width of the part that shows the pages
  int nHorzMax;
  int xCanvas;      // canvas, page-turn window and navigation bar, when not scrolled
  RECT rcClip;      // the part of the panel the pages and the navigation bar may cover
  int nVertLimit;   // the largest scroll positions the bars allow (0 without the bar)
  int nHorzLimit;
};

// rcClient is the panel's client rectangle. A bar shows exactly when the pages and the
// navigation bar do not fit in its direction, in the room the other bar leaves.
ScrollPanelLayout ComputeScrollPanelLayout(const RECT& rcClient, int nCanvasWidth,
                                           int nCanvasHeight, int cxVScroll, int cyHScroll);

// The scroll position after a scroll code: lines move 10 pixels, pages nPageStep, the thumb
// goes to nTrackPos; moves back stop at 0, moves forward at nUpperBound; other codes keep it.
int ScrollPanelPosition(int nCode, int nPos, int nTrackPos, int nPageStep, int nUpperBound);
