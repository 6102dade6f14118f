// The whole-window DC (frame included) of a window, released when it goes away.
#pragma once
#include "platform/framework/CDC.h"

class CWindowDC : public CDC {
  DECLARE_DYNAMIC(CWindowDC)

 public:
  explicit CWindowDC(CWnd* pWnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd;
};
