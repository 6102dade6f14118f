// What the list control's painting and its drag image share; only the control's own sources
// include this.
#pragma once
#include "platform/framework/FrameworkWindows.h"

namespace NS_KwWinCtrl::LogListDrawing {

// DrawText formats of the painters.
constexpr UINT kWrappedFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL;
constexpr UINT kListFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

inline SIZE IconSize(HIMAGELIST list) {
  int cx = 0, cy = 0;
  if (list) ImageList_GetIconSize(list, &cx, &cy);
  return {cx, cy};
}

inline BOOL HasImage(HIMAGELIST list, int image) { return list && image >= 0; }

inline void DrawImage(CDC* pDC, HIMAGELIST list, int image, int x, int y, UINT style = ILD_TRANSPARENT) {
  if (HasImage(list, image)) ImageList_Draw(list, image, *pDC, x, y, style);
}

}  // namespace NS_KwWinCtrl::LogListDrawing
