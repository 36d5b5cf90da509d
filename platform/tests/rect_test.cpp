/*
 * Checks the rectangle, point and size classes with small fixed coordinates, covering normalising,
 * hit tests, intersection and union, moving and resizing. The cases turn on one rule: the right
 * and bottom edges lie outside the rectangle, so zero or negative width or height makes it empty.
 * Several steps reuse one rectangle, and each expected result there builds on the step before it.
 */
#include <gtest/gtest.h>

#include "afx.h"

namespace {

void ExpectRect(const RECT& r, int l, int t, int rt, int b) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, rt);
  EXPECT_EQ(r.bottom, b);
}

TEST(Rect, NormalizeSwapsReversedEdges) {
  // The two axes are swapped independently, so the rows reverse both, only the vertical, only the
  // horizontal and neither.
  struct Case { CRect in; CRect out; } cases[] = {
      {CRect(10, 20, 0, 5), CRect(0, 5, 10, 20)},
      {CRect(0, 20, 10, 5), CRect(0, 5, 10, 20)},
      {CRect(10, 5, 0, 20), CRect(0, 5, 10, 20)},
      {CRect(0, 5, 10, 20), CRect(0, 5, 10, 20)},
  };
  for (auto& c : cases) {
    c.in.NormalizeRect();
    EXPECT_TRUE(c.in == c.out);
  }
  CRect reversed(10, 20, 0, 5);
  EXPECT_TRUE(reversed.IsRectEmpty());
  // The width is plainly right minus left, 0 - 10, and stays negative until the rectangle is
  // normalised.
  EXPECT_EQ(reversed.Width(), -10);
}

TEST(Rect, PtInRectExcludesRightAndBottomEdges) {
  const CRect r(0, 0, 10, 5);
  // For a width of 10 and a height of 5 the last point inside is (9, 4).
  struct Case { int x, y; BOOL in; } cases[] = {
      {0, 0, TRUE}, {9, 4, TRUE}, {10, 0, FALSE}, {0, 5, FALSE}, {-1, 0, FALSE}, {5, -1, FALSE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(r.PtInRect(CPoint(c.x, c.y)), c.in) << c.x << "," << c.y;
    EXPECT_EQ(::PtInRect(&r, CPoint(c.x, c.y)), c.in);
  }
  EXPECT_FALSE(CRect(5, 5, 5, 10).PtInRect(CPoint(5, 6)));  // zero width holds nothing
}

TEST(Rect, IntersectionAndUnionWithEmptyRects) {
  const CRect a(0, 0, 10, 10), b(5, 5, 20, 20), touching(10, 0, 20, 10), empty(3, 3, 3, 8);
  CRect r(1, 2, 3, 4);
  EXPECT_TRUE(r.IntersectRect(a, b));
  ExpectRect(r, 5, 5, 10, 10);
  // Filled with other values again, so that the null result shows the failing call cleared it.
  r.SetRect(1, 2, 3, 4);
  EXPECT_FALSE(r.IntersectRect(a, touching));  // sharing an edge is no overlap
  EXPECT_TRUE(r.IsRectNull());
  r.SetRect(1, 2, 3, 4);
  EXPECT_FALSE(r.IntersectRect(a, empty));  // an empty rect inside another
  EXPECT_TRUE(r.IsRectNull());

  EXPECT_TRUE(r.UnionRect(a, b));
  ExpectRect(r, 0, 0, 20, 20);
  EXPECT_TRUE(r.UnionRect(empty, b));  // empty rects do not stretch the union
  ExpectRect(r, 5, 5, 20, 20);
  EXPECT_TRUE(r.UnionRect(a, empty));
  ExpectRect(r, 0, 0, 10, 10);
  // The second rectangle runs from 7 back to 2, so it is empty too and nothing is left to unite.
  EXPECT_FALSE(r.UnionRect(empty, CRect(7, 7, 2, 9)));
  EXPECT_TRUE(r.IsRectNull());

  ExpectRect(a & b, 5, 5, 10, 10);
  ExpectRect(a | b, 0, 0, 20, 20);
  CRect c = a;
  c &= touching;
  EXPECT_TRUE(c.IsRectNull());
}

TEST(Rect, MovesAndSizes) {
  CRect r(10, 20, 30, 60);
  EXPECT_EQ(r.Width(), 20);
  EXPECT_EQ(r.Height(), 40);
  EXPECT_TRUE(r.Size() == CSize(20, 40));
  EXPECT_TRUE(r.CenterPoint() == CPoint(20, 40));
  EXPECT_TRUE(CRect(-3, -3, 0, 0).CenterPoint() == CPoint(-1, -1));  // truncates towards zero
  // TopLeft gives access to the corner itself. Assigning to it moves only that corner, so the
  // rectangle grows instead of shifting.
  r.TopLeft() = CPoint(0, 0);
  ExpectRect(r, 0, 0, 30, 60);
  r.BottomRight() += CSize(1, 1);
  ExpectRect(r, 0, 0, 31, 61);

  r.SetRect(0, 0, 10, 10);
  r.InflateRect(2, 3);
  ExpectRect(r, -2, -3, 12, 13);
  r.DeflateRect(2, 3);
  ExpectRect(r, 0, 0, 10, 10);
  // The four amounts belong to left, top, right and bottom, and each pushes its own edge outwards:
  // 0 - 1, 0 - 2, 10 + 3, 10 + 4.
  r.InflateRect(1, 2, 3, 4);
  ExpectRect(r, -1, -2, 13, 14);
  r.DeflateRect(1, 2, 3, 4);
  r.OffsetRect(5, -5);
  ExpectRect(r, 5, -5, 15, 5);
  ExpectRect(r + CPoint(1, 1), 6, -4, 16, 6);
  ExpectRect(r - CSize(5, -5), 0, 0, 10, 10);
  r -= CPoint(5, -5);
  ExpectRect(r, 0, 0, 10, 10);
  CRect margins(1, 1, 1, 1);
  // Adding a rectangle moves each edge outwards by its own margin, whereas adding a point or size
  // shifts the whole.
  r += &margins;
  ExpectRect(r, -1, -1, 11, 11);
  EXPECT_TRUE(r != CRect(0, 0, 10, 10));
  EXPECT_TRUE(r.EqualRect(CRect(-1, -1, 11, 11)));

  RECT raw;
  ::SetRect(&raw, 1, 2, 3, 4);
  CRect copy;
  copy.CopyRect(&raw);
  ExpectRect(copy, 1, 2, 3, 4);
  LPRECT p = copy;
  EXPECT_EQ(p, static_cast<RECT*>(&copy));
}

TEST(Rect, PointAndSizeArithmetic) {
  CPoint p(3, 4);
  EXPECT_TRUE(p - CPoint(1, 1) == CSize(2, 3));
  EXPECT_TRUE(p + CSize(1, 1) == CPoint(4, 5));
  EXPECT_TRUE(-p == CPoint(-3, -4));
  p += CPoint(1, 1);
  EXPECT_TRUE(p == CPoint(4, 5));
  // The low half holds -5 as FFFB. It must be read as a signed 16-bit number, or x would come out
  // as 65531.
  EXPECT_TRUE(CPoint(static_cast<LPARAM>(MAKELPARAM(-5, 7))) == CPoint(-5, 7));
  EXPECT_TRUE(CSize(2, 3) + CSize(1, 1) == CSize(3, 4));
}

}  // namespace
