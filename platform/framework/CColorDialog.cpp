/*
 * Runs the system colour chooser on m_cc, which the constructor fills and DoModal hands over. The
 * custom colours live in one static array, so edits made in one dialog show up in the next.
 */
#include "platform/framework/CColorDialog.h"

#include "platform/framework/CModalFocus.h"
#include "platform/framework/SafeOwner.h"

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

COLORREF* CColorDialog::GetSavedCustomColors() {
  static COLORREF custom[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                RGB(255, 255, 255)};
  return custom;
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : m_cc() {
  m_pParentWnd = pParentWnd;
  m_cc.lStructSize = sizeof m_cc;
  m_cc.lpCustColors = GetSavedCustomColors();
  m_cc.Flags = dwFlags;
  // Black is also 0, so a caller who wants it preselected passes CC_RGBINIT in dwFlags; rgbResult
  // is already zeroed.
  if (clrInit != 0) {
    m_cc.rgbResult = clrInit;
    m_cc.Flags |= CC_RGBINIT;
  }
}

INT_PTR CColorDialog::DoModal() {
  m_cc.hwndOwner = AfxGetSafeOwner(m_pParentWnd->GetSafeHwnd());
  CModalFocus focus;
  // IDCANCEL also covers a chooser that failed to open.
  return ::ChooseColorW(&m_cc) ? IDOK : IDCANCEL;
}
