#include "platform/framework/CModalFocus.h"

CModalFocus::~CModalFocus() {
  const HWND hWnd = m_hWndFocus;
  if (!hWnd || !::IsWindow(hWnd) || ::GetFocus() == hWnd) return;
  // The box may have been closed by a switch to another window, or its work may have hidden or
  // disabled the field: the focus then stays where the system put it.
  if (::GetAncestor(hWnd, GA_ROOT) != ::GetActiveWindow()) return;
  if (!::IsWindowVisible(hWnd) || !::IsWindowEnabled(hWnd)) return;
  ::SetFocus(hWnd);
}
