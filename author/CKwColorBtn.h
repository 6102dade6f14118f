// One cell of the colour palette: a square of its colour in a frame that shows whether the mouse
// is over it and whether it is the chosen one.
#pragma once
#include "controls/CKwTransButton.h"

// The two outlines of a cell: the outer frame and the inner square's edge.
struct ColorCellFrame {
  COLORREF crOuter;
  COLORREF crInner;
};
// Normal and disabled cells frame their colour in grey; hover is yellow around white; the chosen
// (pressed or checked) cell red around white.
ColorCellFrame ColorCellFrameOf(COLORREF crCell, BOOL bDisabled, BOOL bPressed, BOOL bHover);

class CKwColorBtn : public NS_KwWinCtrl::CKwTransButton {
 public:
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

  COLORREF crColor = 0xFFFFFF;
};
