/*
 * Colours an edit field from the default face and tells its parent when the focus leaves both of
 * them. Each reflected colour request rebuilds m_brBack, which this object owns, so the brush
 * handle given to Windows lasts until the next request or SetBackColor. Losing the focus repaints
 * the edit and its parent first, then passes WM_KILLFOCUS up unless the focus stays with the
 * parent or a window belonging to it.
 */
#include "controls/CInComboEdit.h"

#include "controls/CKwSysCtrlFace.h"

namespace NS_KwWinCtrl {

BEGIN_MESSAGE_MAP(CInComboEdit, CEdit)
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_KILLFOCUS()
  ON_WM_CREATE()
END_MESSAGE_MAP()

CInComboEdit::CInComboEdit() {
  CKwSysCtrlFace* face = GetDefaultFace();
  m_brBack.CreateSolidBrush(face->crColor[IDS_COLOR_EDIT]);
  m_crText = face->crColor[IDS_COLOR_NORMALTEXT];
}

CInComboEdit::~CInComboEdit() {
  if (m_hWnd) DestroyWindow();
  delete m_pEditFont;
}

void CInComboEdit::SetEditFont(HFONT font, BOOL redraw) {
  delete m_pEditFont;
  m_pEditFont = nullptr;
  if (m_hWnd) SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

void CInComboEdit::SetBackColor(COLORREF colour) {
  m_brBack.DeleteObject();
  m_brBack.CreateSolidBrush(colour);
}

int CInComboEdit::OnCreate(LPCREATESTRUCTW) {
  if (Default() == -1) return -1;
  SetEditFont(GetDefaultFace()->hFont[0], TRUE);
  return 0;
}

HBRUSH CInComboEdit::CtlColor(CDC* pDC, UINT nCtlColor) {
  CKwSysCtrlFace* face = GetDefaultFace();
  // From here the handle is null, so a control kind with no case below returns no brush.
  m_brBack.DeleteObject();
  switch (nCtlColor) {
    case CTLCOLOR_EDIT:
      pDC->SetBkMode(TRANSPARENT);
      pDC->SetBkColor(face->crColor[IDS_COLOR_EDIT]);
      pDC->SetTextColor(face->crColor[::GetFocus() == m_hWnd ? IDS_COLOR_HIGHLIGHTTEXT
                                                              : IDS_COLOR_NORMALTEXT]);
      m_brBack.CreateSolidBrush(face->crColor[IDS_COLOR_EDIT]);
      break;
    // Windows asks with this kind for a read-only or disabled edit, hence the grey text.
    case CTLCOLOR_STATIC:
      pDC->SetBkMode(TRANSPARENT);
      pDC->SetBkColor(face->crColor[IDS_COLOR_DLG]);
      pDC->SetTextColor(face->crColor[IDS_COLOR_GRAYTEXT]);
      m_brBack.CreateSolidBrush(face->crColor[IDS_COLOR_DLG]);
      break;
    default:
      break;
  }
  return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
}

void CInComboEdit::OnKillFocus(CWnd* pNewWnd) {
  Default();
  Invalidate();
  CWnd* combo = GetParent();
  if (!combo) return;
  combo->Invalidate();
  const HWND newFocus = pNewWnd ? pNewWnd->GetSafeHwnd() : nullptr;
  if (newFocus) {
    // A window with no owner answers its parent.
    HWND owner = ::GetWindow(newFocus, GW_OWNER);
    if (!owner) owner = ::GetParent(newFocus);
    // Focus on the parent itself, or on a window it owns such as a popup, has not left the pair.
    if (newFocus == combo->GetSafeHwnd() || owner == combo->GetSafeHwnd()) return;
  }
  combo->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(newFocus), 0);
}

}  // namespace NS_KwWinCtrl
