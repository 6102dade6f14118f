/*
 * Draws an owner-drawn book type button in three layers: state bitmap, type picture, then caption.
 * The constructor loads the bitmaps, the base class's look chooser picks one for the current
 * state, and DrawItem stretches it over the client area. Double clicks are turned into presses
 * before the base class sees them.
 */
#include "author/CKwSelTypeBtn.h"

#include "author/CPagoraApp.h"
#include "controls/CKwSysCtrlFace.h"
#include "controls/KwDrawing.h"

namespace {
constexpr int kCaptionFont = 4;
}  // namespace

CRect TypeIconRect(int nWidth, int nHeight) {
  const int left = (nWidth - CKwSelTypeBtn::kIconWidth) / 2;
  // Centred, then raised 5 pixels towards the top to leave room for the caption. A 100 x 100
  // button gives left 35 and top 37 - 5 = 32.
  const int top = (nHeight - CKwSelTypeBtn::kIconHeight) / 2 - 5;
  return CRect(left, top, left + CKwSelTypeBtn::kIconWidth, top + CKwSelTypeBtn::kIconHeight);
}

CKwSelTypeBtn::CKwSelTypeBtn() {
  hTypeIcon = NS_KwWinCtrl::LoadSkinBitmap(L"booktypeicon");
  HBITMAP hStates[4];
  LoadButtonBitmaps(L"btnseltype", hStates);
  m_hBitmapU = hStates[0];
  m_hBitmapF = hStates[1];
  m_hBitmapD = hStates[2];
  m_hBitmapX = hStates[3];
}

CKwSelTypeBtn::~CKwSelTypeBtn() {
  if (hTypeIcon) ::DeleteObject(hTypeIcon);
}

BOOL CKwSelTypeBtn::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_LBUTTONDBLCLK && pMsg->hwnd == m_hWnd) {
    // Rewritten before the base call, so the second press acts as an ordinary one. The flag is not
    // cleared in this class.
    pMsg->message = WM_LBUTTONDOWN;
    bDblClicked = 1;
  }
  return CKwTransButton::PreTranslateMessage(pMsg);
}

void CKwSelTypeBtn::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  const BOOL pressed = (lpDrawItemStruct->itemState & ODS_SELECTED) || m_nChecked;
  const NS_KwWinCtrl::TransButtonLook look =
      NS_KwWinCtrl::ChooseTransButtonLook(*this, !IsWindowEnabled(), pressed, m_bHover);
  if (!look.bitmap) return;
  // Any bitmap other than the normal and disabled ones counts as lit and gets a white caption.
  const BOOL lit = look.bitmap != m_hBitmapU && look.bitmap != m_hBitmapX;
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  CRect rc;
  GetClientRect(&rc);
  NS_KwWinCtrl::StretchBitmapToRect(pDC, look.bitmap, rc.left, rc.top, rc.right, rc.bottom);
  if (hTypeIcon) {
    const CRect rcIcon = TypeIconRect(rc.Width(), rc.Height());
    NS_KwWinCtrl::StretchBitmapToRect(pDC, hTypeIcon, rcIcon.left, rcIcon.top, rcIcon.right,
                                      rcIcon.bottom);
  }
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(lit ? RGB(255, 255, 255) : kCaptionColour);
  const HGDIOBJ hOldFont =
      pDC->SelectObject(NS_KwWinCtrl::GetDefaultFace()->hFont[kCaptionFont]);
  CString strCaption;
  GetWindowText(strCaption);
  // A strip 17 pixels high, ending 12 above the bottom edge.
  CRect rcText(rc.left, rc.bottom - 29, rc.right, rc.bottom - 12);
  pDC->DrawText(strCaption, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  pDC->SelectObject(hOldFont);
}
