#include "bookview/ScrollPanelLayout.h"

#include <algorithm>

ScrollPanelLayout ComputeScrollPanelLayout(const RECT& rc, int nCanvasWidth, int nCanvasHeight,
                                           int cxVScroll, int cyHScroll) {
  ScrollPanelLayout layout = {};
  const int cx = rc.right - rc.left;
  const int cy = rc.bottom - rc.top;
  layout.rcClip = {rc.left, rc.top, rc.right - cxVScroll, rc.bottom - cxVScroll};
  layout.bVertBar = nCanvasHeight + kNavBarHeight > cy + cyHScroll;
  layout.rcVertBar = {rc.right - cxVScroll, rc.top, cxVScroll, rc.bottom - cyHScroll - rc.top};
  // A minimised panel has no room: its page is empty, never negative.
  layout.nVertPage = std::max(0, cy - cyHScroll);
  layout.bHorzBar = nCanvasWidth > cx + cxVScroll;
  layout.rcHorzBar = {rc.left, rc.bottom - cxVScroll, rc.right - cxVScroll - rc.left, cxVScroll};
  layout.nHorzPage = std::max(0, cx - cxVScroll);
  layout.xCanvas = layout.bHorzBar ? 0 : ((rc.right - cxVScroll - rc.left) - nCanvasWidth) / 2;
  // A bar's range is 0 .. the content's size, so its thumb stops a page before that.
  layout.nVertLimit = layout.bVertBar ? std::max(0, nCanvasHeight + kNavBarHeight - layout.nVertPage + 1) : 0;
  layout.nHorzLimit = layout.bHorzBar ? std::max(0, nCanvasWidth - layout.nHorzPage + 1) : 0;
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
