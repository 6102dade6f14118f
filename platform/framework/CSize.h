// SIZE with arithmetic.
#pragma once
#include <windows.h>

class CSize : public SIZE {
 public:
  CSize() { cx = cy = 0; }
  CSize(int initCX, int initCY) { cx = initCX; cy = initCY; }
  CSize(SIZE initSize) { cx = initSize.cx; cy = initSize.cy; }
  CSize(POINT initPt) { cx = initPt.x; cy = initPt.y; }
  // Unpacks two signed 16-bit halves, as found in message parameters. The casts to short keep the
  // sign: 0xFFFB0003 gives cx = 3 and cy = -5, where plain words would give cy = 65531.
  explicit CSize(DWORD dwSize) {
    cx = static_cast<short>(LOWORD(dwSize));
    cy = static_cast<short>(HIWORD(dwSize));
  }

  void SetSize(int CX, int CY) { cx = CX; cy = CY; }
  bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
  // Defined through operator==, so the two cannot disagree.
  bool operator!=(SIZE size) const { return !(*this == size); }
  void operator+=(SIZE size) { cx += size.cx; cy += size.cy; }
  void operator-=(SIZE size) { cx -= size.cx; cy -= size.cy; }
  CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
  CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
  CSize operator-() const { return CSize(-cx, -cy); }
};
