/*
 * Shows a status text on the navigation bar, ignoring calls while its window does not exist.
 */
#include "author/CKwNavgDlg.h"

#include "author/ResourceIds.h"

CKwNavgDlg::CKwNavgDlg() : CKwDialog(IDD_PAGORA_NAVG) {}

void CKwNavgDlg::SetStatusText(CString strText) {
  if (!::IsWindow(m_hWnd)) return;
  ::SetDlgItemTextW(m_hWnd, IDC_NAVG_STATUS, strText);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}
