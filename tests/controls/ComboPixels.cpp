/*
 * Repaints a combo box at once, then counts the screen pixels between its frame and arrow button
 * that differ from the default face's combo background colour.
 */
#include "tests/controls/ComboPixels.h"

int ComboFieldTextPixels(NS_KwWinCtrl::CKwComboBox& combo) {
  combo.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CRect field, button;
  combo.GetFieldRect(&field);
  combo.GetButtonRect(&button);
  const COLORREF back = NS_KwWinCtrl::GetDefaultFace()->crColor[NS_KwWinCtrl::IDS_COLOR_COMBOBOX];
  CClientDC dc(&combo);
  int count = 0;
  for (int y = field.top + 3; y < field.bottom - 3; ++y)
    for (int x = field.left + 3; x < button.left - 1; ++x) count += dc.GetPixel(x, y) != back;
  return count;
}
