// One child window of the page canvas: a text box, a catalog link or a Flash window.
#pragma once
#include <windows.h>

class CWnd;

struct SKwPageChild {
  RECT rc = {0, 0, 0, 0};  // on the canvas; equal to the rectangle stored in the page
  CWnd* pWnd = nullptr;    // owned by the canvas
  int nReserved = 0;
  int nId = 0;             // a text box's child id; 0 for links and Flash windows
};
