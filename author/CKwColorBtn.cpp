/*
 * Paints a palette cell as two nested rectangles whose outline colours depend on the button's
 * state.
 */
#include "author/CKwColorBtn.h"

ColorCellFrame ColorCellFrameOf(COLORREF crCell, BOOL bDisabled, BOOL bPressed, BOOL bHover) {
  // The order of the tests is the priority: a pressed cell under the mouse stays red, and a
  // disabled one stays grey whatever else holds.
  if (bDisabled) return {0xC5C5C5, crCell};
  if (bPressed) return {0x0000FF, 0xFFFFFF};
  if (bHover) return {0x00FFFF, 0xFFFFFF};
  return {0xC5C5C5, crCell};
}

void CKwColorBtn::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  // A checked cell counts as pressed, so the chosen colour keeps its red frame after the mouse
  // button is released.
  const BOOL bPressed =
      (lpDrawItemStruct->itemState & ODS_SELECTED) || (m_bCheckKind && m_nChecked);
  const ColorCellFrame frame = ColorCellFrameOf(crColor, !IsWindowEnabled(), bPressed, m_bHover);
  const HDC hDC = lpDrawItemStruct->hDC;
  CRect rc;
  GetClientRect(&rc);
  HPEN hOuter = ::CreatePen(PS_SOLID, 1, frame.crOuter);
  HPEN hInner = ::CreatePen(PS_SOLID, 1, frame.crInner);
  HBRUSH hFill = ::CreateSolidBrush(crColor);
  HGDIOBJ hOldPen = ::SelectObject(hDC, hOuter);
  HGDIOBJ hOldBrush = ::SelectObject(hDC, ::GetStockObject(HOLLOW_BRUSH));
  ::Rectangle(hDC, rc.left, rc.top, rc.right, rc.bottom);
  // Two pixels in leaves a one-pixel gap between the outer line and the inner square.
  rc.DeflateRect(2, 2);
  ::SelectObject(hDC, hInner);
  ::SelectObject(hDC, hFill);
  ::Rectangle(hDC, rc.left, rc.top, rc.right, rc.bottom);
  ::SelectObject(hDC, hOldPen);
  ::SelectObject(hDC, hOldBrush);
  ::DeleteObject(hOuter);
  ::DeleteObject(hInner);
  ::DeleteObject(hFill);
}
