/*
 * Tests that a plotter turns drawing calls into entities kept in call order, and that the geometry
 * helpers give points and scales worked out beforehand. The recording tests draw first, then fetch
 * entities by index and cast them to their class to read the values back. The deletion test relies
 * on the replaced global operator new and delete: it points g_pFreed at a vector for the length of
 * one delete, then searches that vector for the addresses it expects. The geometry tests need no
 * plotter object and mostly run small tables of cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "AHUGeoPlotter.h"

// Every block freed while g_pFreed is set is noted there: the test program's
// operator delete stands in for the library's. Its operator new allocates
// with malloc so that both ends of every block match (the compiler cannot
// tell that the two replacements belong together).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
std::vector<void*>* g_pFreed = nullptr;
void* operator new(std::size_t n) {
  // malloc(0) may return null, which would look like a failed allocation here, so a request for no
  // bytes asks for one.
  if (void* p = std::malloc(n != 0 ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  if (g_pFreed && p) {
    // Growing the vector frees its old buffer through this same operator, which would then push
    // into the vector in the middle of its own reallocation. With the pointer cleared that inner
    // call goes straight to free.
    std::vector<void*>* pNotes = g_pFreed;
    g_pFreed = nullptr;  // the note itself may allocate and free
    pNotes->push_back(p);
    g_pFreed = pNotes;
  }
  std::free(p);
}
// The compiler may pick the sized form when it knows the type's size, so it is passed on to be
// noted and freed in the same way.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

const AcGePoint3d kZero = AcGePoint3d::kOrigin;

void ExpectNear(const AcGePoint3d& actual, const AcGePoint3d& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-9) << what;
}

AcArray<AcGePoint3d> Points(std::initializer_list<AcGePoint3d> list) {
  AcArray<AcGePoint3d> a;
  for (const AcGePoint3d& p : list) a.append(p);
  return a;
}
AcArray<double> Doubles(std::initializer_list<double> list) {
  AcArray<double> a;
  for (double d : list) a.append(d);
  return a;
}

TEST(PlotterTest, KeepsDrawingCallsInOrderWithTheirValues) {
  CAHUGeoPlotter plotter;
  EXPECT_EQ(plotter.GetSize(), 0);
  // An index past the end gives null, here on a plotter that has drawn nothing yet.
  EXPECT_EQ(plotter.GetEntity(0), nullptr);
  plotter.DrawLine(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6));
  plotter.DrawCircle(AcGePoint3d(7, 8, 0), 9);
  plotter.DrawArc(AcGePoint3d(1, 1, 0), 2, 0.5, 1.5);
  plotter.DrawBlock(AcGePoint3d(3, 3, 0), AcGeScale3d(2, 3, 1), L"In", L"\\bin\\Block.dwg");
  // Null names still record a block, and its name and reference file read back as empty strings.
  plotter.DrawBlock(AcGePoint3d(0, 0, 0), AcGeScale3d(), nullptr, nullptr);
  plotter.DrawTextW(AcGePoint3d(5, 5, 0), 100, 0.3, L"%%C12.7");
  plotter.DrawTextW(AcGePoint3d(5, 5, 0), 100, 0, nullptr);
  plotter.DrawSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0));
  // This has to be an ASSERT, because the lines below dereference entities up to index 7. The
  // probes at -1 and 8 then sit just outside the valid range on either side.
  ASSERT_EQ(plotter.GetSize(), 8);
  EXPECT_EQ(plotter.GetEntity(-1), nullptr);
  EXPECT_EQ(plotter.GetEntity(8), nullptr);

  auto* pLine = DYNAMIC_DOWNCAST(CAHUGeLine, plotter.GetEntity(0));
  ASSERT_NE(pLine, nullptr);
  EXPECT_EQ(pLine->GetStartPoint(), AcGePoint3d(1, 2, 3));
  EXPECT_EQ(pLine->GetEndPoint(), AcGePoint3d(4, 5, 6));

  CAHUGeEntity* pCircleEntity = plotter.GetEntity(1);
  // Equality of the runtime class pins the exact class, where DYNAMIC_DOWNCAST would also accept a
  // class derived from it. The static_cast that follows rests on this.
  EXPECT_EQ(pCircleEntity->GetRuntimeClass(), CAHUGeCircle::GetThisClass());
  auto* pCircle = static_cast<CAHUGeCircle*>(pCircleEntity);
  EXPECT_EQ(pCircle->GetCenterPoint(), AcGePoint3d(7, 8, 0));
  EXPECT_EQ(pCircle->GetRadius(), 9);
  EXPECT_EQ(pCircle->GetNormal(), AcGeVector3d::kZAxis);

  auto* pArc = DYNAMIC_DOWNCAST(CAHUGeArc, plotter.GetEntity(2));
  ASSERT_NE(pArc, nullptr);
  // DrawArc is given no normal, so the Z axis is the value the entity has by default.
  EXPECT_EQ(pArc->GetNormal(), AcGeVector3d::kZAxis);
  EXPECT_EQ(pArc->GetRadius(), 2);
  EXPECT_EQ(pArc->GetStartAngle(), 0.5);
  EXPECT_EQ(pArc->GetEndAngle(), 1.5);

  auto* pBlock = DYNAMIC_DOWNCAST(CAHUGeBlock, plotter.GetEntity(3));
  ASSERT_NE(pBlock, nullptr);
  EXPECT_EQ(pBlock->GetBlkName(), L"In");
  EXPECT_EQ(pBlock->GetRefFile(), L"\\bin\\Block.dwg");
  EXPECT_EQ(pBlock->GetScaleFactors(), AcGeScale3d(2, 3, 1));
  EXPECT_EQ(pBlock->GetInsertPoint(), AcGePoint3d(3, 3, 0));
  auto* pNullBlock = DYNAMIC_DOWNCAST(CAHUGeBlock, plotter.GetEntity(4));
  ASSERT_NE(pNullBlock, nullptr);
  EXPECT_TRUE(pNullBlock->GetBlkName().IsEmpty());
  EXPECT_TRUE(pNullBlock->GetRefFile().IsEmpty());

  auto* pText = DYNAMIC_DOWNCAST(CAHUGeText, plotter.GetEntity(5));
  ASSERT_NE(pText, nullptr);
  EXPECT_EQ(pText->GetText(), L"%%C12.7");
  EXPECT_EQ(pText->GetHeight(), 100);
  EXPECT_EQ(pText->GetRotateAngle(), 0.3);
  // Text style and layer are no arguments of DrawTextW and stay empty.
  EXPECT_TRUE(pText->GetTextStyle().IsEmpty());
  EXPECT_TRUE(pText->GetLayer().IsEmpty());
  EXPECT_TRUE(static_cast<CAHUGeText*>(plotter.GetEntity(6))->GetText().IsEmpty());

  auto* pSolid = DYNAMIC_DOWNCAST(CAHUGeSolid, plotter.GetEntity(7));
  ASSERT_NE(pSolid, nullptr);
  // Vertices keep the order of the arguments, so the fourth point (1, 1, 0) is vertex 3 and is not
  // moved to run round the outline.
  EXPECT_EQ(pSolid->GetVertex(1), AcGePoint3d(1, 0, 0));
  EXPECT_EQ(pSolid->GetVertex(2), AcGePoint3d(0, 1, 0));
  EXPECT_EQ(pSolid->GetVertex(3), AcGePoint3d(1, 1, 0));
}

TEST(PlotterTest, PolylinesTakeWhatTheirArraysHold) {
  CAHUGeoPlotter plotter;
  const auto three = Points({AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0)});
  // An empty array still records a polyline, one without vertices, which is why the size below is
  // 4 and not 3.
  plotter.DrawPolyline(AcArray<AcGePoint3d>(), 0);
  plotter.DrawPolyline(three, 1);
  // One bulge for three points: vertex 0 gets 0.5 and the others stay at 0.
  plotter.DrawPolyline2(three, Doubles({0.5}), 0);
  // More bulges and fewer widths than points: the extra bulges are ignored,
  // the single pair of widths reaches vertex 0 only, an odd width is dropped.
  plotter.DrawPolyline3(three, Doubles({0.1, 0.2, 0.3, 0.4, 0.5}), Doubles({5, 6, 7}), 1);
  ASSERT_EQ(plotter.GetSize(), 4);

  auto* pEmpty = DYNAMIC_DOWNCAST(CAHUGePolyline, plotter.GetEntity(0));
  ASSERT_NE(pEmpty, nullptr);
  EXPECT_EQ(pEmpty->GetVertexes(), 0);

  auto* pPlain = static_cast<CAHUGePolyline*>(plotter.GetEntity(1));
  ASSERT_EQ(pPlain->GetVertexes(), 3);
  EXPECT_EQ(pPlain->IsClosed(), 1);
  EXPECT_EQ(pPlain->GetPoint(2), AcGePoint3d(10, 10, 0));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pPlain->GetBulge(i), 0);

  auto* pBulged = static_cast<CAHUGePolyline*>(plotter.GetEntity(2));
  EXPECT_EQ(pBulged->GetBulge(0), 0.5);
  EXPECT_EQ(pBulged->GetBulge(1), 0);
  EXPECT_EQ(pBulged->GetStartWidths(0), 0);

  auto* pFull = static_cast<CAHUGePolyline*>(plotter.GetEntity(3));
  ASSERT_EQ(pFull->GetVertexes(), 3);
  EXPECT_EQ(pFull->GetBulge(0), 0.1);
  EXPECT_EQ(pFull->GetBulge(1), 0.2);
  EXPECT_EQ(pFull->GetBulge(2), 0.3);
  EXPECT_EQ(pFull->GetStartWidths(0), 5);
  EXPECT_EQ(pFull->GetEndWidths(0), 6);
  // Widths are read in pairs of start and end, so {5, 6, 7} gives vertex 0 the pair 5 and 6. Had
  // the 7 left over been used, vertex 1 would start with it.
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(pFull->GetStartWidths(i), 0) << i;
    EXPECT_EQ(pFull->GetEndWidths(i), 0) << i;
  }
  EXPECT_EQ(pFull->IsClosed(), 1);
}

class ExposedPlotter : public CAHUGeoPlotter {
 public:
  ExposedPlotter() = default;
  // The base has to be named here. A hand-written copy constructor that leaves it out
  // default-constructs the base, and the empty copy in the test would then prove nothing.
  ExposedPlotter(const ExposedPlotter& other) : CAHUGeoPlotter(other) {}
  ExposedPlotter& operator=(const ExposedPlotter& other) {
    CAHUGeoPlotter::operator=(other);
    return *this;
  }
};

TEST(PlotterTest, CopiesStartEmptyAndAssignmentDoesNothing) {
  ExposedPlotter source;
  source.DrawLine(kZero, AcGePoint3d(1, 0, 0));
  ExposedPlotter copy(source);
  EXPECT_EQ(copy.GetSize(), 0);
  ExposedPlotter target;
  target.DrawCircle(kZero, 1);
  // Two circles against the source's one line: a target that took over the source's contents would
  // have size 1, so the 2 checked below shows that it kept its own.
  target.DrawCircle(kZero, 2);
  target = source;
  EXPECT_EQ(target.GetSize(), 2);
  EXPECT_EQ(source.GetSize(), 1);
}

TEST(PlotterTest, DeletingThePlotterDeletesEveryEntity) {
  auto* pPlotter = new CAHUGeoPlotter;
  pPlotter->DrawLine(kZero, kZero);
  pPlotter->DrawTextW(kZero, 1, 0, L"x");
  pPlotter->DrawPolyline(Points({kZero, kZero}), 0);
  std::vector<void*> entities;
  // The addresses are collected while the plotter still exists, since afterwards there is nothing
  // left to ask for them.
  for (int i = 0; i < pPlotter->GetSize(); ++i) entities.push_back(pPlotter->GetEntity(i));
  std::vector<void*> freed;
  g_pFreed = &freed;
  delete pPlotter;
  g_pFreed = nullptr;
  // The freed list also holds whatever other blocks the plotter released, so the addresses are
  // searched for and the lists are not compared as a whole.
  for (void* p : entities) EXPECT_NE(std::find(freed.begin(), freed.end(), p), freed.end());
  EXPECT_NE(std::find(freed.begin(), freed.end(), static_cast<void*>(pPlotter)), freed.end());
}

TEST(PlotterGeometryTest, PolarPointLosesTheBaseHeight) {
  // Five units along a quarter turn add 5 to y and nothing to x: (10, 20) becomes (10, 25), and
  // the z of 30 comes back as 0.
  const AcGePoint3d p = CAHUGeoPlotter::Arx_Polar(AcGePoint3d(10, 20, 30), M_PI / 2, 5);
  ExpectNear(p, AcGePoint3d(10, 25, 0), "quarter turn");
  ExpectNear(CAHUGeoPlotter::Arx_Polar(AcGePoint3d(1, 1, -4), 0, -2), AcGePoint3d(-1, 1, 0), "negative distance");
}

TEST(PlotterGeometryTest, RectanglePointsPerMode) {
  // The height of 7 shows which points are computed: it survives only in mode 1, whose first point
  // is the base itself.
  const AcGePoint3d base(100, 200, 7);
  struct Case {
    int mode;
    AcGePoint3d expected[4];
  };
  // Worked out with the quarter turn 1.5707963, length 400, width 2000 and an
  // angle of 0.5: using the exact pi / 2 instead moves the width points by
  // some 1e-5.
  const Case cases[] = {
      {0,
       {AcGePoint3d(-75.516512378075, 104.114892279159, 0), AcGePoint3d(275.516512378075, 295.885107720841, 0),
        AcGePoint3d(-379.425515089469, 1077.582574736530, 0), AcGePoint3d(579.425515089469, -677.582574736530, 0)}},
      {1,
       {AcGePoint3d(100, 200, 7), AcGePoint3d(451.033024756149, 391.770215441681, 0),
        AcGePoint3d(-507.818005422789, 2146.935364914742, 0), AcGePoint3d(-858.851030178938, 1955.165149473060, 0)}},
      {5, {kZero, kZero, kZero, kZero}},
      {-1, {kZero, kZero, kZero, kZero}},
  };
  // In mode 0 the base is the centre and the points are the middles of the sides: half the length
  // (200) back and forward along the angle, then half the width (1000) to either side. In mode 1
  // the base is a corner and the points go round the rectangle: 400 along the angle, 2000 across,
  // and back. Other modes append four origins and still return 1.
  for (const Case& c : cases) {
    AcArray<AcGePoint3d> points;
    points.append(AcGePoint3d(-1, -1, -1));  // appended after what is there
    EXPECT_EQ(CAHUGeoPlotter::CalculateRectPoint(base, c.mode, 400, 2000, 0.5, points), 1);
    ASSERT_EQ(points.length(), 5) << c.mode;
    EXPECT_EQ(points[0], AcGePoint3d(-1, -1, -1));
    for (int i = 0; i < 4; ++i) {
      // The tolerance lies far below the 1e-5 that another value of the quarter turn would cause,
      // so such a change fails here.
      EXPECT_NEAR(points[i + 1].x, c.expected[i].x, 1e-8) << "mode " << c.mode << " point " << i;
      EXPECT_NEAR(points[i + 1].y, c.expected[i].y, 1e-8) << "mode " << c.mode << " point " << i;
      EXPECT_EQ(points[i + 1].z, c.expected[i].z) << "mode " << c.mode << " point " << i;
    }
  }
}

TEST(PlotterGeometryTest, ScaleRatios) {
  struct Case {
    AcGeScale3d a, b, expected;
  };
  // The ratio is a / b for each axis, and 1 stands in where it is not positive or the divisor is
  // 0. The sign that counts is the ratio's: -2 / -4 gives 0.5, while -4 / 1 gives 1.
  const Case cases[] = {
      {AcGeScale3d(2, 0, -4), AcGeScale3d(1, 1, 1), AcGeScale3d(2, 1, 1)},
      {AcGeScale3d(3, 6, 1), AcGeScale3d(2, 4, 4), AcGeScale3d(1.5, 1.5, 0.25)},
      {AcGeScale3d(5, 5, 5), AcGeScale3d(0, -5, 0), AcGeScale3d(1, 1, 1)},  // zero divisor, negative ratio
      {AcGeScale3d(-2, 0, 1), AcGeScale3d(-4, 0, 1), AcGeScale3d(0.5, 1, 1)},
  };
  for (const Case& c : cases) {
    const AcGeScale3d s = CAHUGeoPlotter::CalculateScale(c.a, c.b);
    EXPECT_EQ(s, c.expected) << s.sx << " " << s.sy << " " << s.sz;
  }
}

TEST(PlotterGeometryTest, CentreAndBoundPoints) {
  const AcGePoint3d a(0, 0, 0), b(4, 2, 2);
  ExpectNear(CentPoint(a, b), AcGePoint3d(2, 1, 1), "centre");
  struct Case {
    int side;
    AcGePoint3d expected;
  };
  // Sides 0 and 1 are the middles at the largest and smallest y, 2 and 3 those at the smallest and
  // largest x. Other numbers give the centre.
  const Case cases[] = {
      {0, AcGePoint3d(2, 2, 1)}, {1, AcGePoint3d(2, 0, 1)},  {2, AcGePoint3d(0, 1, 1)},
      {3, AcGePoint3d(4, 1, 1)}, {7, AcGePoint3d(2, 1, 1)}, {-1, AcGePoint3d(2, 1, 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoundPoint(a, b, c.side), c.expected) << c.side;
    // Swapping the corners must change nothing, so the sides follow from the smaller and larger
    // coordinates and not from the order of the arguments.
    EXPECT_EQ(BoundPoint(b, a, c.side), c.expected) << c.side << " (points swapped)";
  }
}

}  // namespace
