/*
 * Draws an owner-drawn button by stretching one state bitmap over its client area and centring the
 * caption on top. DrawItem gathers the state and ChooseTransButtonLook turns it into a bitmap, a
 * text colour and an offset. The bitmaps are either the button's own or come from a process-wide
 * cache keyed by name, and m_bSharedBitmaps decides whether the destructor deletes them.
 */
#include "controls/CKwTransButton.h"

#include "controls/CKwSysCtrlFace.h"
#include "controls/KwDrawing.h"

#include <array>
#include <map>
#include <string>

namespace NS_KwWinCtrl {

namespace {
constexpr int kCaptionFont = 4;

HBITMAP OrNormal(HBITMAP bitmap, HBITMAP normal) { return bitmap ? bitmap : normal; }

// Kept to the end of the process: each load of a bitmap costs the start-up of the window whose
// buttons show it.
const std::array<HBITMAP, 4>& SharedButtonBitmaps(const CString& strName) {
  static std::map<std::wstring, std::array<HBITMAP, 4>> loaded;
  // A new name gets four null handles here. References into a std::map survive later insertions,
  // so the returned one stays valid.
  std::array<HBITMAP, 4>& states = loaded[std::wstring(static_cast<LPCWSTR>(strName))];
  // A null normal bitmap counts as not loaded, so a failed load is tried again at the next
  // request.
  if (!states[0]) LoadButtonBitmaps(strName, states.data());
  return states;
}
}  // namespace

IMPLEMENT_DYNAMIC(CKwTransButton, CMyButton)

BEGIN_MESSAGE_MAP(CKwTransButton, CMyButton)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CKwTransButton::~CKwTransButton() {
  for (HBITMAP* bitmap : {&m_hBitmapU, &m_hBitmapF, &m_hBitmapD, &m_hBitmapX}) {
    if (*bitmap && !m_bSharedBitmaps) ::DeleteObject(*bitmap);
    *bitmap = nullptr;
  }
}

BOOL CKwTransButton::EraseBackground(CDC*) { return TRUE; }

BOOL CKwTransButton::OnEraseBkgnd(CDC* pDC) { return EraseBackground(pDC); }

// Disabled wins over pressed, and pressed over hover; a missing bitmap falls back to the normal
// one. A pressed toggle tries its hover bitmap in between and keeps the caption still, while a
// plain button moves it by 1. With only m_hBitmapU and m_hBitmapF set, a pressed toggle shows
// m_hBitmapF and a pressed plain button m_hBitmapU.
TransButtonLook ChooseTransButtonLook(const CKwTransButton& button, BOOL disabled, BOOL pressed,
                                      BOOL hovering) {
  const HBITMAP normal = button.m_hBitmapU;
  TransButtonLook look = {normal, CKwTransButton::kTextColour, 0};
  if (disabled) {
    look.bitmap = OrNormal(button.m_hBitmapX, normal);
  } else if (pressed) {
    if (button.IsToggle()) {
      look.bitmap = button.m_hBitmapD ? button.m_hBitmapD : OrNormal(button.m_hBitmapF, normal);
    } else {
      look.bitmap = OrNormal(button.m_hBitmapD, normal);
      look.offset = 1;
    }
  } else if (hovering) {
    look.bitmap = OrNormal(button.m_hBitmapF, normal);
    look.text = CKwTransButton::kHoverTextColour;
  }
  return look;
}

void LoadButtonBitmaps(const CString& strName, CKwTransButton& button) {
  const std::array<HBITMAP, 4>& states = SharedButtonBitmaps(strName);
  // Set together with the handles, or the destructor would delete bitmaps that other buttons still
  // show.
  button.m_bSharedBitmaps = TRUE;
  button.m_hBitmapU = states[0];
  button.m_hBitmapF = states[1];
  button.m_hBitmapD = states[2];
  button.m_hBitmapX = states[3];
}

void CKwTransButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  const UINT state = lpDrawItemStruct->itemState;
  const BOOL pressed = (state & ODS_SELECTED) || (m_bToggle && m_nChecked);
  const TransButtonLook look = ChooseTransButtonLook(*this, !IsWindowEnabled(), pressed, m_bHover);
  if (!look.bitmap) return;
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  CRect client;
  GetClientRect(&client);
  StretchBitmapToRect(dc, look.bitmap, client.left, client.top, client.right, client.bottom);
  dc->SetBkMode(TRANSPARENT);
  // Moved after the bitmap is drawn, so a press shifts the caption alone.
  client.OffsetRect(look.offset, look.offset);
  dc->SetTextColor(look.text);
  HGDIOBJ oldFont = ::SelectObject(dc->m_hDC, GetDefaultFace()->hFont[kCaptionFont]);
  CString caption;
  GetWindowText(caption);
  dc->DrawText(caption, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  ::SelectObject(dc->m_hDC, oldFont);
}

}  // namespace NS_KwWinCtrl
