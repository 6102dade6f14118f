/*
 * Brackets a paint with BeginPaint and EndPaint.
 */
#include "platform/framework/CPaintDC.h"

#include "platform/framework/CWnd.h"

IMPLEMENT_DYNAMIC(CPaintDC, CDC)

CPaintDC::CPaintDC(CWnd* pWnd) : m_ps(), m_hWnd(pWnd->GetSafeHwnd()) {
  Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
  if (m_hDC) {
    // EndPaint releases the DC, so the object lets go first.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
  }
}
