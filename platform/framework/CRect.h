// RECT with the usual geometry helpers. Like the GDI calls it wraps, right and bottom are
// exclusive.
#pragma once
#include <windows.h>

#include "platform/framework/CPoint.h"
#include "platform/framework/CSize.h"

// Adds no data to RECT, so a CRect can be passed wherever the API wants a RECT pointer.
class CRect : public RECT {
 public:
  CRect() { left = top = right = bottom = 0; }
  CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  CRect(const RECT& src) { ::CopyRect(this, &src); }
  CRect(LPCRECT src) { ::CopyRect(this, src); }
  CRect(POINT point, SIZE size) {
    left = point.x; top = point.y;
    right = point.x + size.cx; bottom = point.y + size.cy;
  }
  CRect(POINT topLeft, POINT bottomRight) {
    left = topLeft.x; top = topLeft.y;
    right = bottomRight.x; bottom = bottomRight.y;
  }

  // Left 10 and right 30 give 20, for pixels 10 to 29. The result is negative while the sides are
  // crossed, until NormalizeRect swaps them.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  // RECT stores left, top, right, bottom in that order, so each pair can be read as a CPoint. The
  // result is a reference: writing to it moves that corner.
  CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(this); }
  CPoint& BottomRight() { return *(reinterpret_cast<CPoint*>(this) + 1); }
  const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(this); }
  const CPoint& BottomRight() const { return *(reinterpret_cast<const CPoint*>(this) + 1); }
  // Division rounds towards zero: sides 0 and 5 give 2, sides -5 and 0 give -2.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }

  BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
  // Stricter than IsRectEmpty, which needs only a width or height of zero or less: (5, 5, 5, 5) is
  // empty but not null.
  BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
  // Points on the left and top sides are inside, those on the right and bottom are not. Crossed
  // sides contain no point.
  BOOL PtInRect(POINT point) const { return ::PtInRect(this, point); }
  BOOL EqualRect(LPCRECT rect) const { return ::EqualRect(this, rect); }

  void SetRect(int x1, int y1, int x2, int y2) { ::SetRect(this, x1, y1, x2, y2); }
  void SetRect(POINT topLeft, POINT bottomRight) {
    SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
  }
  void SetRectEmpty() { ::SetRectEmpty(this); }
  void CopyRect(LPCRECT src) { ::CopyRect(this, src); }

  void InflateRect(int x, int y) { ::InflateRect(this, x, y); }
  void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
  // The fields are amounts per side, not positions: {1, 2, 3, 4} adds 4 to the width and 6 to the
  // height.
  void InflateRect(LPCRECT rect) {
    left -= rect->left; top -= rect->top; right += rect->right; bottom += rect->bottom;
  }
  void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
  // Nothing stops at zero: a width of 4 deflated by 3 on both sides becomes -2.
  void DeflateRect(int x, int y) { ::InflateRect(this, -x, -y); }
  void DeflateRect(SIZE size) { DeflateRect(size.cx, size.cy); }
  void DeflateRect(LPCRECT rect) {
    left += rect->left; top += rect->top; right -= rect->right; bottom -= rect->bottom;
  }
  void DeflateRect(int l, int t, int r, int b) { left += l; top += t; right -= r; bottom -= b; }

  void OffsetRect(int x, int y) { ::OffsetRect(this, x, y); }
  void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
  void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
  // Right is set first because Width() still needs the old left: 10 to 30 moved to 50 gives right
  // 70, then left 50.
  void MoveToX(int x) { right = Width() + x; left = x; }
  void MoveToY(int y) { bottom = Height() + y; top = y; }
  void MoveToXY(int x, int y) { MoveToX(x); MoveToY(y); }
  void MoveToXY(POINT point) { MoveToXY(point.x, point.y); }

  // Each axis is swapped on its own, and only when crossed.
  void NormalizeRect() {
    if (left > right) { int t = left; left = right; right = t; }
    if (top > bottom) { int t = top; top = bottom; bottom = t; }
  }

  // Without an overlap the result is FALSE and this rectangle becomes empty.
  BOOL IntersectRect(LPCRECT a, LPCRECT b) { return ::IntersectRect(this, a, b); }
  // An empty source is ignored, so the union with it is the other rectangle.
  BOOL UnionRect(LPCRECT a, LPCRECT b) { return ::UnionRect(this, a, b); }
  // The result must be a rectangle, so b is cut away only where it spans a completely in one
  // direction; otherwise the result is a.
  BOOL SubtractRect(LPCRECT a, LPCRECT b) { return ::SubtractRect(this, a, b); }

  CRect& operator=(const RECT& src) { ::CopyRect(this, &src); return *this; }
  bool operator==(const RECT& rect) const { return ::EqualRect(this, &rect) != FALSE; }
  bool operator!=(const RECT& rect) const { return !(*this == rect); }
  void operator+=(POINT point) { OffsetRect(point); }
  void operator+=(SIZE size) { OffsetRect(size); }
  // A rectangle operand grows the sides, while a point or size operand moves the whole rectangle.
  void operator+=(LPCRECT rect) { InflateRect(rect); }
  void operator-=(POINT point) { OffsetRect(-point.x, -point.y); }
  void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
  void operator-=(LPCRECT rect) { DeflateRect(rect); }
  // The API allows the target to be one of its sources, so no temporary is needed.
  void operator&=(const RECT& rect) { ::IntersectRect(this, this, &rect); }
  void operator|=(const RECT& rect) { ::UnionRect(this, this, &rect); }
  CRect operator+(POINT point) const { CRect r(*this); r.OffsetRect(point); return r; }
  CRect operator-(POINT point) const { CRect r(*this); r.OffsetRect(-point.x, -point.y); return r; }
  CRect operator+(SIZE size) const { CRect r(*this); r.OffsetRect(size); return r; }
  CRect operator-(SIZE size) const { CRect r(*this); r.OffsetRect(-size.cx, -size.cy); return r; }
  CRect operator+(LPCRECT rect) const { CRect r(*this); r.InflateRect(rect); return r; }
  CRect operator-(LPCRECT rect) const { CRect r(*this); r.DeflateRect(rect); return r; }
  CRect operator&(const RECT& rect) const { CRect r; ::IntersectRect(&r, this, &rect); return r; }
  CRect operator|(const RECT& rect) const { CRect r; ::UnionRect(&r, this, &rect); return r; }
};
