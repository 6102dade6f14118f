/*
 * A base window that can keep a face of its own and otherwise paints with the current one.
 * SetFace, called directly or through the message, changes the face, repaints if asked and then
 * calls OnFaceChanged.
 */
#include "controls/CKwSysFaceWnd.h"

#include "controls/CKwNewMenu.h"
#include "controls/KwFaceUse.h"
#include "controls/KwMessages.h"

namespace NS_KwWinCtrl {

IMPLEMENT_DYNCREATE(CKwSysFaceWnd, CWnd)

BEGIN_MESSAGE_MAP(CKwSysFaceWnd, CWnd)
  ON_WM_INITMENUPOPUP()
  ON_WM_MEASUREITEM()
  ON_MESSAGE(WM_KWSKIN_SETFACE, &CKwSysFaceWnd::OnSetFace)
END_MESSAGE_MAP()

CKwSysFaceWnd::~CKwSysFaceWnd() {
  // The face keeps plain window pointers, so without this its list would still point to the
  // destroyed object.
  if (m_pFace) DetachWindowFromFace(m_pFace, this);
}

CKwSysCtrlFace* CKwSysFaceWnd::SetFace(CKwSysCtrlFace* face, BOOL redraw) {
  CKwSysCtrlFace* previous = ChangeWindowFace(this, m_pFace, face);
  if (m_hWnd && redraw) {
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::UpdateWindow(m_hWnd);
  }
  // The hook also runs without a window or a redraw, and comes after the repaint request.
  OnFaceChanged(redraw);
  return previous;
}

CKwSysCtrlFace* CKwSysFaceWnd::PaintingFace() const {
  return FaceOrCurrent(m_pFace);
}

void CKwSysFaceWnd::DrawBackground(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, PaintingFace()->crColor[IDS_COLOR_WINDOW]);
}

void CKwSysFaceWnd::OnFaceChanged(BOOL) {}

void CKwSysFaceWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL) {
  Default();
  CKwNewMenu::InitPopupMenu(pPopupMenu, this);
}

void CKwSysFaceWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  // Menu items the helper does not take, and all other control types, go on to the base class.
  if (lpMeasureItemStruct->CtlType == ODT_MENU && MeasureMenuItemOfWindow(lpMeasureItemStruct, this))
    return;
  CWnd::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

LRESULT CKwSysFaceWnd::OnSetFace(WPARAM wParam, LPARAM lParam) {
  return reinterpret_cast<LRESULT>(
      SetFace(reinterpret_cast<CKwSysCtrlFace*>(lParam), static_cast<BOOL>(wParam)));
}

}  // namespace NS_KwWinCtrl
