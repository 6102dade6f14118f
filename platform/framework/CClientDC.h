// The client-area DC of a window (the screen for NULL), released when it goes away.
#pragma once
#include "platform/framework/CDC.h"

class CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)

 public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd;
};
