// The DC of one WM_PAINT: BeginPaint when made, EndPaint when it goes away.
#pragma once
#include "platform/framework/CDC.h"

class CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)

 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps;

 protected:
  HWND m_hWnd;
};
