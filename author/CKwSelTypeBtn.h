// One big picture button of the book type dialog: the type picture over a state bitmap with the
// type's name below it. A double click presses and clicks it like a single click and is noted, so
// the dialog can take the type at once.
#pragma once
#include "controls/CKwTransButton.h"

class CKwSelTypeBtn : public NS_KwWinCtrl::CKwTransButton {
 public:
  static constexpr COLORREF kCaptionColour = 0x723C02;
  static constexpr int kIconWidth = 29;
  static constexpr int kIconHeight = 26;

  CKwSelTypeBtn();
  ~CKwSelTypeBtn() override;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

  HBITMAP hTypeIcon = nullptr;
  int bDblClicked = 0;
};

// Where the type picture stands on a button of that client size.
CRect TypeIconRect(int nWidth, int nHeight);
