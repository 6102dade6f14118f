// The keyboard focus of the calling thread kept across a modal box or dialog. When the box closes,
// the system makes its owner active again, and a top-level window that is not a dialog then takes
// the focus itself: the keys typed next would go to no field. Given back, they go where they went
// before the box opened.
#pragma once
#include <windows.h>

class CModalFocus {
 public:
  CModalFocus() : m_hWndFocus(::GetFocus()) {}
  // Puts the focus back on the window that had it, when that window is still there to take keys
  // and its top-level window is the active one again.
  ~CModalFocus();
  CModalFocus(const CModalFocus&) = delete;
  CModalFocus& operator=(const CModalFocus&) = delete;

 private:
  HWND m_hWndFocus;
};
