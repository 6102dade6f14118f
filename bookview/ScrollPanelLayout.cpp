#include "bookview/ScrollPanelLayout.h"

#include <algorithm>

ScrollPanelLayout ComputeScrollPanelLayout(const RECT& rc, int nCanvasWidth, int nCanvasHeight,
                                           int cxVScroll, int cyHScroll) {
  ScrollPanelLayout layout = {};
  const int cx = rc.right - rc.left;
  const int cy = rc.bottom - rc.top;
  const int nContentHeight = nCanvasHeight + kNavBarHeight;
  // Each bar takes the room of the other direction, so one that comes in can call in the other;
  // two rounds settle it, since a bar once needed stays needed.
  bool bHorz = false, bVert = false;
  for (int round = 0; round < 2; ++round) {
    bHorz = nCanvasWidth > cx - (bVert ? cxVScroll : 0);
    bVert = nContentHeight > cy - (bHorz ? cyHScroll : 0);
  }
  // A minimised panel has no room: its pages are empty, never negative.
  const int nViewWidth = std::max(0, cx - (bVert ? cxVScroll : 0));
  const int nViewHeight = std::max(0, cy - (bHorz ? cyHScroll : 0));
  layout.rcClip = {rc.left, rc.top, rc.left + nViewWidth, rc.top + nViewHeight};
  layout.bVertBar = bVert;
  layout.rcVertBar = {rc.right - cxVScroll, rc.top, cxVScroll, nViewHeight};
  layout.nVertPage = nViewHeight;
  layout.nVertMax = nContentHeight - 1;
  layout.bHorzBar = bHorz;
  layout.rcHorzBar = {rc.left, rc.bottom - cyHScroll, nViewWidth, cyHScroll};
  layout.nHorzPage = nViewWidth;
  layout.nHorzMax = nCanvasWidth - 1;
  layout.xCanvas = bHorz ? 0 : (nViewWidth - nCanvasWidth) / 2;
  // The last position shows the last pixel at the view's end.
  layout.nVertLimit = bVert ? nContentHeight - nViewHeight : 0;
  layout.nHorzLimit = bHorz ? nCanvasWidth - nViewWidth : 0;
  return layout;
}

int ScrollPanelPosition(int nCode, int nPos, int nTrackPos, int nPageStep, int nUpperBound) {
  switch (nCode) {
    case SB_LINEUP: return std::max(0, nPos - 10);
    case SB_LINEDOWN: return std::min(nUpperBound, nPos + 10);
    case SB_PAGEUP: return std::max(0, nPos - nPageStep);
    case SB_PAGEDOWN: return std::min(nUpperBound, nPos + nPageStep);
    case SB_THUMBTRACK: return nTrackPos;
    default: return nPos;
  }
}
