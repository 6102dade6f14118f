// POINT with arithmetic.
#pragma once
#include <windows.h>

#include "platform/framework/CSize.h"

// Adds no fields or virtual functions, so it keeps POINT's layout, which CRect relies on when it
// casts its corners to CPoint.
class CPoint : public POINT {
 public:
  CPoint() { x = y = 0; }
  CPoint(int initX, int initY) { x = initX; y = initY; }
  CPoint(POINT initPt) { x = initPt.x; y = initPt.y; }
  CPoint(SIZE initSize) { x = initSize.cx; y = initSize.cy; }
  // From a message's packed coordinates (signed 16-bit halves).
  explicit CPoint(LPARAM dwPoint) {
    // The cast to short keeps the sign: 0xFFF6 becomes -10 and not 65526. Negative values occur on
    // a monitor left of the primary one.
    x = static_cast<short>(LOWORD(dwPoint));
    y = static_cast<short>(HIWORD(dwPoint));
  }

  void Offset(int xOffset, int yOffset) { x += xOffset; y += yOffset; }
  void Offset(POINT point) { Offset(point.x, point.y); }
  void Offset(SIZE size) { Offset(size.cx, size.cy); }
  void SetPoint(int X, int Y) { x = X; y = Y; }

  bool operator==(POINT point) const { return x == point.x && y == point.y; }
  bool operator!=(POINT point) const { return !(*this == point); }
  void operator+=(SIZE size) { Offset(size); }
  void operator-=(SIZE size) { Offset(-size.cx, -size.cy); }
  void operator+=(POINT point) { Offset(point); }
  void operator-=(POINT point) { Offset(-point.x, -point.y); }
  CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
  CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
  CPoint operator-() const { return CPoint(-x, -y); }
  CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
  // The difference of two points is a distance, hence a CSize: (10, 8) minus (4, 3) gives (6, 5).
  // Subtracting a SIZE gives a point.
  CSize operator-(POINT point) const { return CSize(x - point.x, y - point.y); }
};
