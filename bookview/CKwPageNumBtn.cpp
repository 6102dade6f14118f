/*
 * Paints a button as a stretched bitmap with two centred lines of text over it. DrawItem gathers
 * the state from the draw request, the check state and the hover flag, and ChooseLook turns it
 * into bitmap, colours and offset without painting. Without a bitmap nothing is drawn, text
 * included.
 */
#include "bookview/CKwPageNumBtn.h"

#include "controls/CKwSysCtrlFace.h"
#include "controls/KwDrawing.h"

namespace {
constexpr int kLabelFont = 2;
constexpr UINT kLineFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
}  // namespace

CKwPageNumBtn::CKwPageNumBtn() { LoadButtonBitmaps(L"btnPageNum", *this); }

// Disabled outranks pressed, and pressed outranks hovering. The lit colours come only with a lit
// bitmap: pressed with m_hBitmapD and m_hBitmapF both null keeps the normal bitmap and colours.
PageNumLook CKwPageNumBtn::ChooseLook(BOOL bDisabled, BOOL bPressed, BOOL bHovering) const {
  PageNumLook look = {m_hBitmapU, kLabelColour, kSubLabelColour, 0};
  HBITMAP lit = nullptr;
  if (bDisabled) {
    if (m_hBitmapX) look.bitmap = m_hBitmapX;
  } else if (bPressed) {
    lit = m_hBitmapD ? m_hBitmapD : m_hBitmapF;
    if (!IsToggle()) look.offset = 1;
  } else if (bHovering) {
    lit = m_hBitmapF;
  }
  if (lit) {
    look = {lit, kLitLabelColour, kLitSubLabelColour, look.offset};
  }
  return look;
}

void CKwPageNumBtn::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  const UINT state = lpDrawItemStruct->itemState;
  const BOOL bPressed = (state & ODS_SELECTED) || (IsToggle() && GetChecked());
  const PageNumLook look = ChooseLook(!IsWindowEnabled(), bPressed, IsHovering());
  if (!look.bitmap) return;
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  CRect client;
  GetClientRect(&client);
  NS_KwWinCtrl::StretchBitmapToRect(dc, look.bitmap, client.left, client.top, client.right,
                                    client.bottom);
  dc->SetBkMode(TRANSPARENT);
  // Comes after the bitmap is stretched, so a pressed button that is no toggle shifts only its
  // text.
  client.OffsetRect(look.offset, look.offset);
  HGDIOBJ oldFont = ::SelectObject(dc->m_hDC, NS_KwWinCtrl::GetDefaultFace()->hFont[kLabelFont]);
  CRect line(client.left, client.top + 3, client.right, client.top + 16);
  dc->SetTextColor(look.label);
  dc->DrawText(strLabel, &line, kLineFormat);
  line = CRect(client.left, client.top + 19, client.right, client.top + 32);
  dc->SetTextColor(look.subLabel);
  dc->DrawText(strSubLabel, &line, kLineFormat);
  ::SelectObject(dc->m_hDC, oldFont);
}
