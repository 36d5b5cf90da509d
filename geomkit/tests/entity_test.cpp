/*
 * Checks the drawing records and the array type beneath the polyline. The tests cover starting
 * values, setters and getters, vertex indexing at and beyond its limits, copying and assignment,
 * and the runtime class data that tells the kinds apart. Polyline tests read a vertex back as one
 * Vertex value, so a mismatch in point, bulge or either width fails the same comparison. Each test
 * builds its own records, and the shared constants are never changed, so the order of the tests
 * does not matter.
 */
#include <gtest/gtest.h>

#include "AHUGeEntity.h"

namespace {

const AcGePoint3d kO = AcGePoint3d::kOrigin;

// The array starts with no storage and a grow length of 4.
TEST(AcArrayTest, GrowsByItsGrowLengthAndKeepsElements) {
  AcArray<int> a(0, 4);
  EXPECT_EQ(a.logicalLength(), 0);
  EXPECT_EQ(a.physicalLength(), 0);
  // append returns the index of the new element, hence the comparison with i.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.append(i * 10), i);
  EXPECT_EQ(a.logicalLength(), 5);
  EXPECT_EQ(a.physicalLength(), 8);  // 4, then 4 more
  a.setLogicalLength(20);            // needs more than one grow step
  // One step from 8 would give 12, which is too small. 20 is both the requested length and 8 plus
  // three steps of 4.
  EXPECT_EQ(a.physicalLength(), 20);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a[i], i * 10);
  // Shrinking changes the logical length; the copy made next must take over 2 elements, not the
  // former 20.
  a.setLogicalLength(2);
  EXPECT_EQ(a.logicalLength(), 2);
  AcArray<int> copy(a);
  // Writing to the copy must not show in a, which proves that the elements are not shared.
  copy[0] = 99;
  EXPECT_EQ(a[0], 0);
  EXPECT_EQ(copy.logicalLength(), 2);
}

// Layer and line type are checked on the line alone, since they belong to the common base.
TEST(EntityDefaultsTest, EveryClassStartsAsDocumented) {
  CAHUGeLine line;
  EXPECT_EQ(line.GetStartPoint(), kO);
  EXPECT_EQ(line.GetEndPoint(), kO);
  EXPECT_TRUE(line.GetLayer().IsEmpty());
  EXPECT_TRUE(line.GetLineType().IsEmpty());

  CAHUGeCircle circle;
  EXPECT_EQ(circle.GetCenterPoint(), kO);
  // The normal starts as a usable direction, not as a zero vector.
  EXPECT_EQ(circle.GetNormal(), AcGeVector3d(0, 0, 1));
  EXPECT_EQ(circle.GetRadius(), 0);

  CAHUGeArc arc;
  EXPECT_EQ(arc.GetCenterPoint(), kO);
  EXPECT_EQ(arc.GetNormal(), AcGeVector3d::kZAxis);
  EXPECT_EQ(arc.GetRadius(), 0);
  EXPECT_EQ(arc.GetStartAngle(), 0);
  EXPECT_EQ(arc.GetEndAngle(), 0);

  CAHUGeBlock block;
  EXPECT_TRUE(block.GetRefFile().IsEmpty());
  EXPECT_TRUE(block.GetBlkName().IsEmpty());
  // A block starts at scale 1 on each axis, while the sizes and angles of the other records start
  // at 0.
  EXPECT_EQ(block.GetScaleFactors(), AcGeScale3d(1, 1, 1));
  EXPECT_EQ(block.GetInsertPoint(), kO);

  CAHUGeText text;
  EXPECT_TRUE(text.GetText().IsEmpty());
  EXPECT_TRUE(text.GetTextStyle().IsEmpty());
  EXPECT_EQ(text.GetInsertPoint(), kO);
  EXPECT_EQ(text.GetHeight(), 0);
  EXPECT_EQ(text.GetRotateAngle(), 0);

  CAHUGeDim dim;
  EXPECT_EQ(dim.GetStartPoint(), kO);
  EXPECT_EQ(dim.GetEndPoint(), kO);
  EXPECT_EQ(dim.GetLeadLength(), 0);
  EXPECT_TRUE(dim.GetDimStyle().IsEmpty());

  CAHUGePolyline polyline;
  EXPECT_EQ(polyline.GetVertexes(), 0);
  EXPECT_EQ(polyline.IsClosed(), 0);

  CAHUGeSolid solid;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(solid.GetVertex(i), kO);
}

// The normals differ from the default Z axis, so a constructor that dropped its argument would
// fail here.
TEST(EntityDefaultsTest, ValueConstructorsKeepTheirArguments) {
  CAHUGeLine line(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6));
  EXPECT_EQ(line.GetStartPoint(), AcGePoint3d(1, 2, 3));
  EXPECT_EQ(line.GetEndPoint(), AcGePoint3d(4, 5, 6));
  CAHUGeCircle circle(AcGePoint3d(1, 1, 0), AcGeVector3d(1, 0, 0), 7.5);
  EXPECT_EQ(circle.GetCenterPoint(), AcGePoint3d(1, 1, 0));
  EXPECT_EQ(circle.GetNormal(), AcGeVector3d(1, 0, 0));
  EXPECT_EQ(circle.GetRadius(), 7.5);
  // Centre, normal and radius are read through the circle's getters, which shows that the arc
  // constructor passes them on.
  CAHUGeArc arc(AcGePoint3d(2, 2, 2), AcGeVector3d(0, 1, 0), 3, 0.5, 1.5);
  EXPECT_EQ(arc.GetCenterPoint(), AcGePoint3d(2, 2, 2));
  EXPECT_EQ(arc.GetNormal(), AcGeVector3d(0, 1, 0));
  EXPECT_EQ(arc.GetRadius(), 3);
  EXPECT_EQ(arc.GetStartAngle(), 0.5);
  EXPECT_EQ(arc.GetEndAngle(), 1.5);
}

TEST(EntityAccessTest, SettersReachTheGettersAndReferencesWriteThrough) {
  CAHUGeText text;
  text.SetText(L"ODU-1");
  text.SetTextStyle(L"Standard");
  text.SetInsertPoint(AcGePoint3d(10, 20, 0));
  text.SetHeight(100);
  text.SetRotateAngle(0.25);
  text.SetLayer(L"TEXT");
  text.SetLineType(L"DASHED");
  // A const view of the same object: reads through c pick the const getters and still see later
  // changes to text.
  const CAHUGeText& c = text;
  EXPECT_EQ(c.GetText(), L"ODU-1");
  EXPECT_EQ(c.GetTextStyle(), L"Standard");
  EXPECT_EQ(c.GetInsertPoint(), AcGePoint3d(10, 20, 0));
  EXPECT_EQ(c.GetHeight(), 100);
  EXPECT_EQ(c.GetRotateAngle(), 0.25);
  EXPECT_EQ(c.GetLayer(), L"TEXT");
  EXPECT_EQ(c.GetLineType(), L"DASHED");
  text.GetInsertPoint().x = 11;  // the non-const getter hands out the field
  text.GetHeight() = 150;
  EXPECT_EQ(c.GetInsertPoint().x, 11);
  EXPECT_EQ(c.GetHeight(), 150);

  CAHUGeBlock block;
  block.SetBlkName(L"In");
  block.SetRefFile(L"\\bin\\Block.dwg");
  block.SetScaleFactors(AcGeScale3d(1.34, 0.606, 1));
  block.SetInsertPoint(AcGePoint3d(5, 6, 0));
  // Writes one factor through the returned reference; the check below expects 1.34 and 0.606
  // untouched and 2 for z.
  block.GetScaleFactors().sz = 2;
  EXPECT_EQ(block.GetBlkName(), L"In");
  EXPECT_EQ(block.GetRefFile(), L"\\bin\\Block.dwg");
  EXPECT_EQ(block.GetScaleFactors(), AcGeScale3d(1.34, 0.606, 2));
  EXPECT_EQ(block.GetInsertPoint(), AcGePoint3d(5, 6, 0));

  CAHUGeDim dim;
  dim.SetStartPoint(AcGePoint3d(0, 0, 0));
  dim.SetEndPoint(AcGePoint3d(1000, 0, 0));
  dim.SetLeadLength(300);
  dim.SetDimStyle(L"ISO-25");
  EXPECT_EQ(dim.GetEndPoint(), AcGePoint3d(1000, 0, 0));
  EXPECT_EQ(dim.GetLeadLength(), 300);
  EXPECT_EQ(dim.GetDimStyle(), L"ISO-25");

  CAHUGeArc arc;
  // These first three setters are inherited from the circle.
  arc.SetCenterPoint(AcGePoint3d(1, 2, 3));
  arc.SetNormal(AcGeVector3d(0, 0, -1));
  arc.SetRadius(4);
  arc.SetStartAngle(1);
  arc.SetEndAngle(2);
  EXPECT_EQ(arc.GetCenterPoint(), AcGePoint3d(1, 2, 3));
  EXPECT_EQ(arc.GetNormal(), AcGeVector3d(0, 0, -1));
  EXPECT_EQ(arc.GetRadius(), 4);
  EXPECT_EQ(arc.GetStartAngle(), 1);
  EXPECT_EQ(arc.GetEndAngle(), 2);

  CAHUGeLine line;
  line.SetStartPoint(AcGePoint3d(1, 1, 1));
  line.SetEndPoint(AcGePoint3d(2, 2, 2));
  EXPECT_EQ(line.GetStartPoint(), AcGePoint3d(1, 1, 1));
  EXPECT_EQ(line.GetEndPoint(), AcGePoint3d(2, 2, 2));
}

// A polyline's vertex as one tuple, for comparing whole vertices.
struct Vertex {
  AcGePoint3d pt;
  double bulge, startWidth, endWidth;
  // Doubles are compared exactly. That holds because the expected values are the same literals or
  // the same expressions as the stored ones.
  bool operator==(const Vertex& o) const {
    return pt == o.pt && bulge == o.bulge && startWidth == o.startWidth && endWidth == o.endWidth;
  }
};
// Reads through the range-checked getters, so it may be called with an index that does not exist
// and then gives a vertex equal to kEmptyVertex.
Vertex VertexOf(const CAHUGePolyline& p, int i) {
  return {p.GetPoint(i), p.GetBulge(i), p.GetStartWidths(i), p.GetEndWidths(i)};
}
// Stands both for a vertex that was never filled and for one that does not exist. Tests therefore
// check the count separately where the difference matters.
const Vertex kEmptyVertex{AcGePoint3d::kOrigin, 0, 0, 0};

TEST(PolylineTest, CountsBelowOneGiveNoVertices) {
  // Both counts reach the early return in SetVertexes; the streamed n names the failing one.
  for (int n : {0, -3}) {
    CAHUGePolyline p(n);
    EXPECT_EQ(p.GetVertexes(), 0) << n;
    EXPECT_EQ(VertexOf(p, 0), kEmptyVertex) << n;
  }
  CAHUGePolyline three(3);
  EXPECT_EQ(three.GetVertexes(), 3);
  // A polyline that already has vertices must keep them too, not just a new one.
  three.SetVertexes(0);  // ignored
  three.SetVertexes(-1);
  EXPECT_EQ(three.GetVertexes(), 3);
}

TEST(PolylineTest, AddingAVertexBeyondTheEndFillsTheGapWithEmptyVertices) {
  CAHUGePolyline p;
  // Index 4 on an empty polyline calls for 5 vertices, with 0 to 3 as the gap.
  p.AddVertex(4, AcGePoint3d(1, 2, 3), 0.5, 10, 20);
  // Stops the test on a wrong count, as the vertex checks below would then mean little.
  ASSERT_EQ(p.GetVertexes(), 5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(VertexOf(p, i), kEmptyVertex) << i;
  EXPECT_EQ(VertexOf(p, 4), (Vertex{AcGePoint3d(1, 2, 3), 0.5, 10, 20}));
  p.AddVertex(-1, AcGePoint3d(9, 9, 9), 1, 1, 1);  // ignored
  EXPECT_EQ(p.GetVertexes(), 5);
  // Vertex 1 was one of the empty fillers; replacing it must leave the count at 5.
  p.AddVertex(1, AcGePoint3d(7, 7, 0), -1, 2, 3);  // within the count: replaces
  EXPECT_EQ(p.GetVertexes(), 5);
  EXPECT_EQ(VertexOf(p, 1), (Vertex{AcGePoint3d(7, 7, 0), -1, 2, 3}));
}

TEST(PolylineTest, ShrinkingKeepsTheFirstVerticesAndRegrowingStartsEmpty) {
  CAHUGePolyline p;
  // Gives every vertex after the first distinct values, for example (2, 20, 0) with bulge 0.2 and
  // widths 2 and 4, so a mixed-up index shows.
  for (int i = 0; i < 5; ++i) p.AddVertex(i, AcGePoint3d(i, 10.0 * i, 0), 0.1 * i, i, 2.0 * i);
  p.SetVertexes(2);
  ASSERT_EQ(p.GetVertexes(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(VertexOf(p, i), (Vertex{AcGePoint3d(i, 10.0 * i, 0), 0.1 * i, 1.0 * i, 2.0 * i}));
  // Index 2 is now past the end, so the getters answer with their fallback values.
  EXPECT_EQ(VertexOf(p, 2), kEmptyVertex);  // dropped
  // Growing from 2 to 4 has to reset vertices 2 and 3. Without that reset, old values left in the
  // arrays' storage could show again.
  p.SetVertexes(4);  // the dropped vertices do not come back
  for (int i = 2; i < 4; ++i) EXPECT_EQ(VertexOf(p, i), kEmptyVertex) << i;
}

TEST(PolylineTest, IndexedAccessOutsideTheVerticesChangesNothing) {
  CAHUGePolyline p(2);
  // 2 is the first index past the end. The last value is the smallest int, written as a difference
  // because 2147483648 does not fit an int and the list needs one type. Doubling it for the width
  // index would overflow, so the range check must come first.
  for (int i : {-1, 2, 1000000, -2147483647 - 1}) {
    p.SetPoint(i, AcGePoint3d(5, 5, 5));
    p.SetBulge(i, 3);
    p.SetWidths(i, 4, 4);
    EXPECT_EQ(VertexOf(p, i), kEmptyVertex) << i;
  }
  // SetPoint, SetBulge and SetWidths do not grow the polyline; that is left to AddVertex and
  // SetVertexes.
  EXPECT_EQ(p.GetVertexes(), 2);
  EXPECT_EQ(VertexOf(p, 0), kEmptyVertex);
  EXPECT_EQ(VertexOf(p, 1), kEmptyVertex);
  // Index 1 is the last valid one, so the upper limit is tested from both sides.
  p.SetPoint(1, AcGePoint3d(1, 1, 0));
  p.SetBulge(1, 0.4);
  p.SetWidths(1, 5, 6);
  EXPECT_EQ(VertexOf(p, 1), (Vertex{AcGePoint3d(1, 1, 0), 0.4, 5, 6}));
  p.SetClosed(1);
  EXPECT_EQ(p.IsClosed(), 1);
}

TEST(SolidTest, OnlyVerticesZeroToThreeExist) {
  CAHUGeSolid s;
  for (int i = 0; i < 4; ++i) s.SetVertex(i, AcGePoint3d(i, i, 0));
  // 4 and -1 lie just outside the range. The loop below proves that neither write landed in a
  // neighbouring corner.
  s.SetVertex(4, AcGePoint3d(9, 9, 9));
  s.SetVertex(-1, AcGePoint3d(9, 9, 9));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.GetVertex(i), AcGePoint3d(i, i, 0));
  EXPECT_EQ(s.GetVertex(4), kO);
  EXPECT_EQ(s.GetVertex(-1), kO);
}

TEST(CopyTest, CopiesTakeEveryFieldAndStayIndependent) {
  CAHUGePolyline source;
  source.AddVertex(0, AcGePoint3d(1, 1, 0), 0.5, 1, 2);
  source.AddVertex(1, AcGePoint3d(2, 2, 0), 0, 3, 4);
  source.SetClosed(1);
  source.SetLayer(L"PIPE");
  source.SetLineType(L"HIDDEN");

  CAHUGePolyline copy(source);
  CAHUGePolyline assigned;
  // The target starts with 8 vertices, so the assignment has to cut it down to 2 and not merely
  // overwrite the first ones.
  assigned.AddVertex(7, AcGePoint3d(9, 9, 9), 1, 1, 1);
  assigned = source;
  for (CAHUGePolyline* p : {&copy, &assigned}) {
    ASSERT_EQ(p->GetVertexes(), 2);
    EXPECT_EQ(VertexOf(*p, 0), VertexOf(source, 0));
    EXPECT_EQ(VertexOf(*p, 1), VertexOf(source, 1));
    EXPECT_EQ(p->IsClosed(), 1);
    EXPECT_EQ(p->GetLayer(), L"PIPE");
    EXPECT_EQ(p->GetLineType(), L"HIDDEN");
    // From here the copies are changed in point, bulge, width and count. The checks after the loop
    // then prove that the source shares none of its arrays with them.
    p->SetPoint(0, AcGePoint3d(50, 50, 0));
    p->SetBulge(1, -1);
    p->SetWidths(0, 8, 8);
    p->AddVertex(2, AcGePoint3d(3, 3, 0), 0, 0, 0);
  }
  EXPECT_EQ(source.GetVertexes(), 2);
  EXPECT_EQ(VertexOf(source, 0), (Vertex{AcGePoint3d(1, 1, 0), 0.5, 1, 2}));
  EXPECT_EQ(source.GetBulge(1), 0);

  CAHUGeArc arc(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, 1), 4, 0.1, 0.2);
  // The layer sits two levels above the arc, so it arrives only if the arc copies through the
  // circle to the common base.
  arc.SetLayer(L"L");
  CAHUGeArc arcCopy(arc);
  // Starts with default values, so matching values below must come from the assignment.
  CAHUGeArc arcAssigned;
  arcAssigned = arc;
  for (CAHUGeArc* p : {&arcCopy, &arcAssigned}) {
    EXPECT_EQ(p->GetCenterPoint(), AcGePoint3d(1, 2, 3));
    EXPECT_EQ(p->GetRadius(), 4);
    EXPECT_EQ(p->GetStartAngle(), 0.1);
    EXPECT_EQ(p->GetEndAngle(), 0.2);
    EXPECT_EQ(p->GetLayer(), L"L");
  }

  CAHUGeText text;
  text.SetText(L"A");
  text.SetTextStyle(L"S");
  text.SetHeight(100);
  CAHUGeText textCopy(text);
  // Changing the copy's text must leave the original at A, while style and height stay as copied.
  textCopy.SetText(L"B");
  EXPECT_EQ(text.GetText(), L"A");
  EXPECT_EQ(textCopy.GetTextStyle(), L"S");
  EXPECT_EQ(textCopy.GetHeight(), 100);

  CAHUGeBlock block;
  block.SetBlkName(L"MS");
  block.SetRefFile(L"f");
  // Three different factors, none of them the default 1, so a lost or swapped axis would show.
  block.SetScaleFactors(AcGeScale3d(2, 3, 4));
  CAHUGeBlock blockAssigned;
  blockAssigned = block;
  EXPECT_EQ(blockAssigned.GetBlkName(), L"MS");
  EXPECT_EQ(blockAssigned.GetRefFile(), L"f");
  EXPECT_EQ(blockAssigned.GetScaleFactors(), AcGeScale3d(2, 3, 4));

  CAHUGeDim dim;
  dim.SetLeadLength(5);
  dim.SetDimStyle(L"D");
  CAHUGeDim dimCopy(dim);
  EXPECT_EQ(dimCopy.GetLeadLength(), 5);
  EXPECT_EQ(dimCopy.GetDimStyle(), L"D");

  CAHUGeSolid solid;
  // Uses the last corner, which a copy loop ending one step early would miss.
  solid.SetVertex(3, AcGePoint3d(1, 2, 3));
  CAHUGeSolid solidCopy(solid);
  solidCopy.SetVertex(3, AcGePoint3d(0, 0, 0));
  EXPECT_EQ(solid.GetVertex(3), AcGePoint3d(1, 2, 3));

  CAHUGeLine line(AcGePoint3d(1, 0, 0), AcGePoint3d(2, 0, 0));
  CAHUGeLine lineAssigned;
  lineAssigned = line;
  EXPECT_EQ(lineAssigned.GetEndPoint(), AcGePoint3d(2, 0, 0));
}

TEST(CopyTest, SelfAssignmentChangesNothing) {
  CAHUGePolyline p;
  // Index 2 on an empty polyline gives 3 vertices.
  p.AddVertex(2, AcGePoint3d(1, 2, 3), 0.5, 1, 2);
  CAHUGePolyline& same = p;
  // The reference names the same object, so the operator sees its own address and skips the
  // copying. Count, point, bulge and widths must come through unchanged.
  p = same;
  ASSERT_EQ(p.GetVertexes(), 3);
  EXPECT_EQ(VertexOf(p, 2), (Vertex{AcGePoint3d(1, 2, 3), 0.5, 1, 2}));
  CAHUGeText t;
  t.SetText(L"keep");
  CAHUGeText& sameText = t;
  t = sameText;
  EXPECT_EQ(t.GetText(), L"keep");
}

TEST(RuntimeClassTest, KindsAreToldApartAsTheExportDoes) {
  // One expected row of class data: the record itself, its name and the record of its direct base.
  struct Case {
    const CRuntimeClass* pClass;
    const char* name;
    const CRuntimeClass* pBase;
  };
  // CAHUGeArc is the one row whose base is CAHUGeCircle; the other drawable kinds derive directly
  // from CAHUGeEntity.
  const Case cases[] = {
      {CAHUGeEntity::GetThisClass(), "CAHUGeEntity", CObject::GetThisClass()},
      {CAHUGeLine::GetThisClass(), "CAHUGeLine", CAHUGeEntity::GetThisClass()},
      {CAHUGeCircle::GetThisClass(), "CAHUGeCircle", CAHUGeEntity::GetThisClass()},
      {CAHUGeArc::GetThisClass(), "CAHUGeArc", CAHUGeCircle::GetThisClass()},
      {CAHUGeBlock::GetThisClass(), "CAHUGeBlock", CAHUGeEntity::GetThisClass()},
      {CAHUGeText::GetThisClass(), "CAHUGeText", CAHUGeEntity::GetThisClass()},
      {CAHUGeDim::GetThisClass(), "CAHUGeDim", CAHUGeEntity::GetThisClass()},
      {CAHUGePolyline::GetThisClass(), "CAHUGePolyline", CAHUGeEntity::GetThisClass()},
      {CAHUGeSolid::GetThisClass(), "CAHUGeSolid", CAHUGeEntity::GetThisClass()},
  };
  for (const Case& c : cases) {
    // Compares the characters of the names, not the addresses of the strings.
    EXPECT_STREQ(c.pClass->m_lpszClassName, c.name);
    // 0xFFFF and the null creation function are what IMPLEMENT_DYNAMIC sets: such classes can be
    // identified at run time but not created from their class record.
    EXPECT_EQ(c.pClass->m_wSchema, 0xFFFFu) << c.name;
    EXPECT_EQ(c.pClass->m_pfnCreateObject, nullptr) << c.name;
    // With no creation function to call, CreateObject has to give null.
    EXPECT_EQ(c.pClass->CreateObject(), nullptr) << c.name;
    EXPECT_EQ(c.pClass->m_pBaseClass, c.pBase) << c.name;
  }
  // The static member and GetThisClass must lead to one and the same record, since kinds are
  // compared by address.
  EXPECT_EQ(&CAHUGeLine::classCAHUGeLine, CAHUGeLine::GetThisClass());

  CAHUGeArc arc;
  CAHUGeCircle circle;
  // Asking through a CObject pointer shows that GetRuntimeClass is virtual and reports the real
  // class, not that of the pointer.
  const CObject* pArc = &arc;
  EXPECT_EQ(pArc->GetRuntimeClass(), CAHUGeArc::GetThisClass());
  EXPECT_TRUE(arc.IsKindOf(CAHUGeArc::GetThisClass()));
  // An arc is also a kind of circle, so code that sorts records with IsKindOf has to ask for the
  // arc first or it will take arcs for circles.
  EXPECT_TRUE(arc.IsKindOf(CAHUGeCircle::GetThisClass()));
  EXPECT_TRUE(circle.IsKindOf(CAHUGeCircle::GetThisClass()));
  // The relation runs one way: a circle is not an arc.
  EXPECT_FALSE(circle.IsKindOf(CAHUGeArc::GetThisClass()));
  EXPECT_FALSE(circle.IsKindOf(CAHUGeLine::GetThisClass()));
  EXPECT_TRUE(circle.IsKindOf(CAHUGeEntity::GetThisClass()));
}

}  // namespace
