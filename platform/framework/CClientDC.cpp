/*
 * Holds the DC obtained from GetDC for its lifetime, then releases it to the same window.
 */
#include "platform/framework/CClientDC.h"

#include "platform/framework/CWnd.h"

IMPLEMENT_DYNAMIC(CClientDC, CDC)

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd()) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC() {
  // Detach leaves m_hDC null, so ~CDC, which runs next, does not delete the DC.
  if (m_hDC) ::ReleaseDC(m_hWnd, Detach());
}
