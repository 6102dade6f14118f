// A page-number button of the navigation bar: a check-box-type bitmap button that shows the name of
// the section over the page's number, and remembers which page it stands for.
#pragma once
#include "controls/CKwTransButton.h"

// The bitmap and text colours a page-number button draws in one state.
struct PageNumLook {
  HBITMAP bitmap;
  COLORREF label;
  COLORREF subLabel;
  int offset;
};

class CKwPageNumBtn : public NS_KwWinCtrl::CKwTransButton {
 public:
  // Loads the "btnPageNum" state bitmaps.
  CKwPageNumBtn();

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  // Pressed is the drawn press or, for a check-box or radio type, the checked state.
  PageNumLook ChooseLook(BOOL bDisabled, BOOL bPressed, BOOL bHovering) const;

  CString strLabel = L"封面";
  CString strSubLabel = L"1/1";
  int nSection = 0;
  int nPage = 0;

  static constexpr COLORREF kLabelColour = RGB(184, 225, 254);
  static constexpr COLORREF kSubLabelColour = RGB(2, 60, 114);
  static constexpr COLORREF kLitLabelColour = RGB(41, 164, 235);
  static constexpr COLORREF kLitSubLabelColour = RGB(255, 255, 255);
};
