// Which tools of the editing toolbar show for a section and book type, and where: the visible ones
// in table order from x = 2, each as wide as its table width.
#pragma once
#include <vector>

#include "platform/framework/Framework.h"

struct ToolBarItem {
  UINT nId;
  int nWidth;
};

constexpr int kToolBarItemCount = 27;
// The toolbar's controls in layout order.
extern const ToolBarItem kToolBarItems[kToolBarItemCount];

struct ToolBarPlacement {
  UINT nId;
  int x;
  int nWidth;
};

// The visible controls of a section (0-4) for a book type, placed; none for another section.
std::vector<ToolBarPlacement> LayoutToolBarItems(int nSection, int nBookType);
// The section-background dialog's title for a section ("封面背景"); its button's tip adds "...".
CString SectionBackgroundTitle(int nSection);
