// CPoint, CSize and CRect as MFC has them: thin classes over POINT, SIZE and RECT
// that can be passed wherever the Win32 structures are expected.
#pragma once

#include "windows.h"

// Gives the Win32 point, size and rectangle structures constructors, operators and geometry
// helpers while they stay usable as the plain structures. Each class derives from its structure
// and adds no data, so a value converts in either direction without loss. The argument type picks
// the meaning of an operator: a point or size moves a rectangle, while a rectangle pointer holds
// four margins that grow or shrink it. Much of the rectangle work is passed on to the Win32
// functions, so their rules on empty rectangles and exclusive right and bottom edges apply here.
class CSize;
class CRect;

// Must stay free of data members and virtual functions: CRect views its own corners through CPoint
// references, which works only while the layout is exactly that of POINT.
class CPoint : public tagPOINT {
 public:
  CPoint() noexcept : tagPOINT{0, 0} {}
  CPoint(int initX, int initY) noexcept : tagPOINT{initX, initY} {}
  CPoint(POINT initPt) noexcept : tagPOINT(initPt) {}
  CPoint(SIZE initSize) noexcept : tagPOINT{initSize.cx, initSize.cy} {}
  // From a packed mouse position: x in the low word, y in the high word, both signed.
  CPoint(LPARAM dwPoint) noexcept
      : tagPOINT{static_cast<short>(LOWORD(dwPoint)), static_cast<short>(HIWORD(dwPoint))} {}

  // The other overloads and the compound operators end up here; the subtracting ones negate both
  // parts first.
  void Offset(int xOffset, int yOffset) noexcept {
    x += xOffset;
    y += yOffset;
  }
  void Offset(POINT point) noexcept { Offset(point.x, point.y); }
  void Offset(SIZE size) noexcept { Offset(size.cx, size.cy); }
  void SetPoint(int X, int Y) noexcept {
    x = X;
    y = Y;
  }

  BOOL operator==(POINT point) const noexcept { return x == point.x && y == point.y; }
  BOOL operator!=(POINT point) const noexcept { return !(*this == point); }
  void operator+=(SIZE size) noexcept { Offset(size); }
  void operator-=(SIZE size) noexcept { Offset(-size.cx, -size.cy); }
  void operator+=(POINT point) noexcept { Offset(point); }
  void operator-=(POINT point) noexcept { Offset(-point.x, -point.y); }

  CPoint operator+(SIZE size) const noexcept { return CPoint(x + size.cx, y + size.cy); }
  CPoint operator-(SIZE size) const noexcept { return CPoint(x - size.cx, y - size.cy); }
  CPoint operator-() const noexcept { return CPoint(-x, -y); }
  CPoint operator+(POINT point) const noexcept { return CPoint(x + point.x, y + point.y); }
  // The difference of two points is a distance, hence a CSize, whereas taking a SIZE from a point
  // gives another point. The bodies of these three stand after CRect because returning a class by
  // value needs its complete definition.
  inline CSize operator-(POINT point) const noexcept;
  inline CRect operator+(const RECT* lpRect) const noexcept;
  inline CRect operator-(const RECT* lpRect) const noexcept;
};

class CSize : public tagSIZE {
 public:
  CSize() noexcept : tagSIZE{0, 0} {}
  CSize(int initCX, int initCY) noexcept : tagSIZE{initCX, initCY} {}
  CSize(SIZE initSize) noexcept : tagSIZE(initSize) {}
  CSize(POINT initPt) noexcept : tagSIZE{initPt.x, initPt.y} {}
  // From a packed size: cx in the low word, cy in the high word, both signed.
  CSize(DWORD dwSize) noexcept
      : tagSIZE{static_cast<short>(LOWORD(dwSize)), static_cast<short>(HIWORD(dwSize))} {}

  BOOL operator==(SIZE size) const noexcept { return cx == size.cx && cy == size.cy; }
  BOOL operator!=(SIZE size) const noexcept { return !(*this == size); }
  void operator+=(SIZE size) noexcept {
    cx += size.cx;
    cy += size.cy;
  }
  void operator-=(SIZE size) noexcept {
    cx -= size.cx;
    cy -= size.cy;
  }
  void SetSize(int CX, int CY) noexcept {
    cx = CX;
    cy = CY;
  }

  CSize operator+(SIZE size) const noexcept { return CSize(cx + size.cx, cy + size.cy); }
  CSize operator-(SIZE size) const noexcept { return CSize(cx - size.cx, cy - size.cy); }
  CSize operator-() const noexcept { return CSize(-cx, -cy); }
  // With a POINT operand the result is a position, so it comes back as CPoint and not as CSize.
  CPoint operator+(POINT point) const noexcept { return CPoint(cx + point.x, cy + point.y); }
  CPoint operator-(POINT point) const noexcept { return CPoint(cx - point.x, cy - point.y); }
  inline CRect operator+(const RECT* lpRect) const noexcept;
  inline CRect operator-(const RECT* lpRect) const noexcept;
};

// Edges are stored as given and may be reversed until NormalizeRect is called. The right and
// bottom edges lie just outside the area, so the width is right - left with no extra 1.
class CRect : public tagRECT {
 public:
  CRect() noexcept : tagRECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) noexcept : tagRECT{l, t, r, b} {}
  CRect(const RECT& srcRect) noexcept : tagRECT(srcRect) {}
  // A null pointer gives the all-zero rectangle; the operators below that build a CRect from a
  // pointer rely on this.
  CRect(const RECT* lpSrcRect) noexcept : tagRECT{0, 0, 0, 0} {
    if (lpSrcRect) *static_cast<RECT*>(this) = *lpSrcRect;
  }
  // The far corner is derived from the size: point (10, 20) with size (30, 40) gives the edges 10,
  // 20, 40, 60.
  CRect(POINT point, SIZE size) noexcept
      : tagRECT{point.x, point.y, point.x + size.cx, point.y + size.cy} {}
  CRect(POINT topLeft, POINT bottomRight) noexcept
      : tagRECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  // Negative when the edges are reversed: left 30 and right 10 give -20.
  int Width() const noexcept { return right - left; }
  int Height() const noexcept { return bottom - top; }
  CSize Size() const noexcept { return CSize(Width(), Height()); }
  // TopLeft and BottomRight are views of the corners: changing them moves the edges.
  CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(&left); }
  CPoint& BottomRight() noexcept { return *reinterpret_cast<CPoint*>(&right); }
  const CPoint& TopLeft() const noexcept { return *reinterpret_cast<const CPoint*>(&left); }
  const CPoint& BottomRight() const noexcept { return *reinterpret_cast<const CPoint*>(&right); }
  // Integer division drops the fraction towards zero: edges 0 and 5 give 2, edges -5 and 0 give
  // -2.
  CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }
  void SwapLeftRight() noexcept { SwapLeftRight(this); }
  static void SwapLeftRight(LPRECT lpRect) noexcept {
    LONG temp = lpRect->left;
    lpRect->left = lpRect->right;
    lpRect->right = temp;
  }

  // Lets a CRect object be passed without & where a RECT pointer is expected. The pointer refers
  // to this object, so writes through it change the edges and it must not outlive the object.
  operator LPRECT() noexcept { return this; }
  operator LPCRECT() const noexcept { return this; }

  // True when the width or height is zero or negative, so edges 5, 5, 5, 5 are empty although
  // IsRectNull, which wants four zeros, says no.
  BOOL IsRectEmpty() const noexcept { return ::IsRectEmpty(this); }
  BOOL IsRectNull() const noexcept { return left == 0 && right == 0 && top == 0 && bottom == 0; }
  // The left and top edges count as inside, the right and bottom ones do not. A rectangle with
  // reversed edges contains no point, so normalize it first.
  BOOL PtInRect(POINT point) const noexcept { return ::PtInRect(this, point); }

  void SetRect(int x1, int y1, int x2, int y2) noexcept { ::SetRect(this, x1, y1, x2, y2); }
  void SetRect(POINT topLeft, POINT bottomRight) noexcept {
    ::SetRect(this, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
  }
  void SetRectEmpty() noexcept { ::SetRectEmpty(this); }
  void CopyRect(LPCRECT lpSrcRect) noexcept { ::CopyRect(this, lpSrcRect); }
  BOOL EqualRect(LPCRECT lpRect) const noexcept { return ::EqualRect(this, lpRect); }

  // Moves both edges of an axis outwards, so the width grows by 2 * x and the height by 2 * y.
  void InflateRect(int x, int y) noexcept { ::InflateRect(this, x, y); }
  void InflateRect(SIZE size) noexcept { ::InflateRect(this, size.cx, size.cy); }
  // The fields of lpRect are used as a margin for each side, not as a position. The pointer is
  // read unchecked and must not be null.
  void InflateRect(LPCRECT lpRect) noexcept {
    left -= lpRect->left;
    top -= lpRect->top;
    right += lpRect->right;
    bottom += lpRect->bottom;
  }
  void InflateRect(int l, int t, int r, int b) noexcept {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
  }
  // Nothing stops the edges from crossing: deflating 0..10 by 6 leaves left 6 and right 4.
  void DeflateRect(int x, int y) noexcept { ::InflateRect(this, -x, -y); }
  void DeflateRect(SIZE size) noexcept { ::InflateRect(this, -size.cx, -size.cy); }
  void DeflateRect(LPCRECT lpRect) noexcept {
    left += lpRect->left;
    top += lpRect->top;
    right -= lpRect->right;
    bottom -= lpRect->bottom;
  }
  void DeflateRect(int l, int t, int r, int b) noexcept {
    left += l;
    top += t;
    right -= r;
    bottom -= b;
  }

  void OffsetRect(int x, int y) noexcept { ::OffsetRect(this, x, y); }
  void OffsetRect(SIZE size) noexcept { ::OffsetRect(this, size.cx, size.cy); }
  void OffsetRect(POINT point) noexcept { ::OffsetRect(this, point.x, point.y); }
  void MoveToY(int y) noexcept {
    // The far edge has to be set first, as Height() still needs the old top. With top 10, bottom
    // 30 and y 5, bottom becomes 25 and then top 5.
    bottom = Height() + y;
    top = y;
  }
  void MoveToX(int x) noexcept {
    right = Width() + x;
    left = x;
  }
  void MoveToXY(int x, int y) noexcept {
    MoveToX(x);
    MoveToY(y);
  }
  void MoveToXY(POINT point) noexcept { MoveToXY(point.x, point.y); }

  // Swaps edges so that left <= right and top <= bottom.
  void NormalizeRect() noexcept {
    // Each axis is handled on its own: 30, 10, 10, 5 becomes 10, 5, 30, 10.
    if (left > right) SwapLeftRight();
    if (top > bottom) {
      LONG temp = top;
      top = bottom;
      bottom = temp;
    }
  }

  // When the sources do not overlap, this rectangle is set to all zeros and the result is FALSE.
  BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept {
    return ::IntersectRect(this, lpRect1, lpRect2);
  }
  // The smallest rectangle enclosing both sources; an empty source is ignored and does not stretch
  // the result.
  BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept {
    return ::UnionRect(this, lpRect1, lpRect2);
  }

  CRect& operator=(const RECT& srcRect) noexcept {
    ::CopyRect(this, &srcRect);
    return *this;
  }
  BOOL operator==(const RECT& rect) const noexcept { return ::EqualRect(this, &rect); }
  BOOL operator!=(const RECT& rect) const noexcept { return !::EqualRect(this, &rect); }
  void operator+=(POINT point) noexcept { OffsetRect(point); }
  void operator+=(SIZE size) noexcept { OffsetRect(size); }
  void operator+=(LPCRECT lpRect) noexcept { InflateRect(lpRect); }
  void operator-=(POINT point) noexcept { ::OffsetRect(this, -point.x, -point.y); }
  void operator-=(SIZE size) noexcept { ::OffsetRect(this, -size.cx, -size.cy); }
  void operator-=(LPCRECT lpRect) noexcept { DeflateRect(lpRect); }
  void operator&=(const RECT& rect) noexcept { ::IntersectRect(this, this, &rect); }
  void operator|=(const RECT& rect) noexcept { ::UnionRect(this, this, &rect); }

  CRect operator+(POINT pt) const noexcept {
    CRect rect(*this);
    rect.OffsetRect(pt);
    return rect;
  }
  CRect operator-(POINT pt) const noexcept {
    CRect rect(*this);
    rect.OffsetRect(-pt.x, -pt.y);
    return rect;
  }
  CRect operator+(SIZE size) const noexcept {
    CRect rect(*this);
    rect.OffsetRect(size);
    return rect;
  }
  CRect operator-(SIZE size) const noexcept {
    CRect rect(*this);
    rect.OffsetRect(-size.cx, -size.cy);
    return rect;
  }
  // Grows a copy by margins: 10, 10, 20, 20 plus 1, 2, 3, 4 gives 9, 8, 23, 24.
  CRect operator+(LPCRECT lpRect) const noexcept {
    CRect rect(this);
    rect.InflateRect(lpRect);
    return rect;
  }
  CRect operator-(LPCRECT lpRect) const noexcept {
    CRect rect(this);
    rect.DeflateRect(lpRect);
    return rect;
  }
  CRect operator&(const RECT& rect2) const noexcept {
    CRect rect;
    ::IntersectRect(&rect, this, &rect2);
    return rect;
  }
  CRect operator|(const RECT& rect2) const noexcept {
    CRect rect;
    ::UnionRect(&rect, this, &rect2);
    return rect;
  }
};

inline CSize CPoint::operator-(POINT point) const noexcept { return CSize(x - point.x, y - point.y); }
// Here the rectangle is the thing moved and the point is the offset, unlike CRect + pointer, which
// inflates. A null lpRect counts as the zero rectangle, so the result is an empty one located at
// the point.
inline CRect CPoint::operator+(const RECT* lpRect) const noexcept {
  CRect rect(lpRect);
  rect.OffsetRect(x, y);
  return rect;
}
inline CRect CPoint::operator-(const RECT* lpRect) const noexcept {
  CRect rect(lpRect);
  rect.OffsetRect(-x, -y);
  return rect;
}
inline CRect CSize::operator+(const RECT* lpRect) const noexcept {
  CRect rect(lpRect);
  rect.OffsetRect(cx, cy);
  return rect;
}
inline CRect CSize::operator-(const RECT* lpRect) const noexcept {
  CRect rect(lpRect);
  rect.OffsetRect(-cx, -cy);
  return rect;
}
