/*
 * Builds a drawing in memory as a list of heap-allocated records. The drawing calls fill in a new
 * record and pass it to Append, so the order of the calls is the order of the indexes that
 * GetEntity reads. None of them sets a layer or line type; a caller who wants one sets it on the
 * record afterwards. The static and free functions are plain geometry helpers that do not touch
 * the list.
 */
#include "AHUGeoPlotter.h"

#include <algorithm>
#include <cmath>

CAHUGeoPlotter::CAHUGeoPlotter() = default;

// Pointers obtained from GetEntity are dangling after this.
CAHUGeoPlotter::~CAHUGeoPlotter() {
  for (CAHUGeEntity* pEntity : m_entities) delete pEntity;
}

// Copying the pointers would make two plotters delete the same records, so the list is left empty.
CAHUGeoPlotter::CAHUGeoPlotter(const CAHUGeoPlotter&) {}

// The target keeps its own records; nothing is taken over and nothing is freed.
CAHUGeoPlotter& CAHUGeoPlotter::operator=(const CAHUGeoPlotter&) { return *this; }

int CAHUGeoPlotter::GetSize() const { return static_cast<int>(m_entities.size()); }

CAHUGeEntity* CAHUGeoPlotter::GetEntity(int i) {
  // The negative test has to come before the cast below, which would turn -1 into a huge index.
  if (i < 0 || i >= GetSize()) return nullptr;
  return m_entities[static_cast<size_t>(i)];
}

// Takes ownership: the record must come from new and be appended once, because the destructor
// deletes each pointer in the list.
void CAHUGeoPlotter::Append(CAHUGeEntity* pEntity) { m_entities.push_back(pEntity); }

void CAHUGeoPlotter::DrawLine(AcGePoint3d ptStart, AcGePoint3d ptEnd) { Append(new CAHUGeLine(ptStart, ptEnd)); }

void CAHUGeoPlotter::DrawCircle(AcGePoint3d ptCenter, double dbRadius) {
  // The normal is fixed to the Z axis, so the circle lies parallel to the XY plane at the height
  // of its centre.
  Append(new CAHUGeCircle(ptCenter, AcGeVector3d::kZAxis, dbRadius));
}

void CAHUGeoPlotter::DrawArc(AcGePoint3d ptCenter, double dbRadius, double dbStartAngle, double dbEndAngle) {
  Append(new CAHUGeArc(ptCenter, AcGeVector3d::kZAxis, dbRadius, dbStartAngle, dbEndAngle));
}

void CAHUGeoPlotter::DrawBlock(AcGePoint3d ptInsert, AcGeScale3d scale, const wchar_t* szBlkName,
                               const wchar_t* szRefFile) {
  CAHUGeBlock* pBlock = new CAHUGeBlock;
  // A null pointer is replaced before a CString is built from it, so the record holds an empty
  // string.
  pBlock->SetBlkName(szBlkName ? CString(szBlkName) : CString());
  pBlock->SetRefFile(szRefFile ? CString(szRefFile) : CString());
  pBlock->SetScaleFactors(scale);
  pBlock->SetInsertPoint(ptInsert);
  Append(pBlock);
}

void CAHUGeoPlotter::DrawTextW(AcGePoint3d ptInsert, double dbHeight, double dbRotateAngle, const wchar_t* szText) {
  CAHUGeText* pText = new CAHUGeText;
  pText->SetText(szText ? CString(szText) : CString());
  pText->SetInsertPoint(ptInsert);
  pText->SetHeight(dbHeight);
  pText->SetRotateAngle(dbRotateAngle);
  Append(pText);
}

void CAHUGeoPlotter::DrawSolid(AcGePoint3d pt0, AcGePoint3d pt1, AcGePoint3d pt2, AcGePoint3d pt3) {
  CAHUGeSolid* pSolid = new CAHUGeSolid;
  pSolid->SetVertex(0, pt0);
  pSolid->SetVertex(1, pt1);
  pSolid->SetVertex(2, pt2);
  pSolid->SetVertex(3, pt3);
  Append(pSolid);
}

void CAHUGeoPlotter::DrawPolyline(const AcArray<AcGePoint3d>& points, int bClosed) {
  // Empty arrays leave bulges and widths at the 0 that SetVertexes gave them.
  DrawPolyline3(points, AcArray<double>(), AcArray<double>(), bClosed);
}

void CAHUGeoPlotter::DrawPolyline2(const AcArray<AcGePoint3d>& points, const AcArray<double>& bulges, int bClosed) {
  DrawPolyline3(points, bulges, AcArray<double>(), bClosed);
}

// The other two polyline calls end here. With no points SetVertexes ignores the 0, and a polyline
// without vertices is still appended.
void CAHUGeoPlotter::DrawPolyline3(const AcArray<AcGePoint3d>& points, const AcArray<double>& bulges,
                                   const AcArray<double>& widths, int bClosed) {
  CAHUGePolyline* pPolyline = new CAHUGePolyline;
  const int n = points.logicalLength();
  pPolyline->SetVertexes(n);
  for (int i = 0; i < n; ++i) pPolyline->SetPoint(i, points[i]);
  // The limit is the shorter of the two lengths: 5 bulges for 3 points set 3, and 2 bulges leave
  // the last vertex straight.
  for (int i = 0; i < std::min(bulges.logicalLength(), n); ++i) pPolyline->SetBulge(i, bulges[i]);
  // Widths come in start and end pairs. For 3 points and 5 widths, 5 / 2 = 2 vertices get widths,
  // the fifth value is unused and the third vertex keeps 0.
  for (int i = 0; i < std::min(widths.logicalLength() / 2, n); ++i)
    pPolyline->SetWidths(i, widths[2 * i], widths[2 * i + 1]);
  pPolyline->SetClosed(bClosed);
  Append(pPolyline);
}

// Base (10, 20), angle 0 and distance 5 give (15, 20, 0). The z of the base is not used.
AcGePoint3d CAHUGeoPlotter::Arx_Polar(AcGePoint3d ptBase, double dbAngle, double dbDistance) {
  return AcGePoint3d(ptBase.x + std::cos(dbAngle) * dbDistance, ptBase.y + std::sin(dbAngle) * dbDistance, 0);
}

int CAHUGeoPlotter::CalculateRectPoint(AcGePoint3d ptBase, int nMode, double dbLength, double dbWidth,
                                       double dbAngle, AcArray<AcGePoint3d>& points) {
  // The quarter turn is this constant, not the full-precision pi / 2.
  const double kQuarterTurn = 1.5707963;
  // u is the unit direction of the length and v that of the width, a quarter turn
  // counter-clockwise from u.
  const double ux = std::cos(dbAngle), uy = std::sin(dbAngle);
  const double vx = std::cos(dbAngle + kQuarterTurn), vy = std::sin(dbAngle + kQuarterTurn);
  const double bx = ptBase.x, by = ptBase.y;
  switch (nMode) {
    case 0:
      // These are midpoints of the sides, not corners. Base (0, 0), length 4, width 2 and angle 0
      // give about (-2, 0), (2, 0), (0, 1), (0, -1).
      points.append(AcGePoint3d(bx - dbLength / 2 * ux, by - dbLength / 2 * uy, 0));
      points.append(AcGePoint3d(bx + dbLength / 2 * ux, by + dbLength / 2 * uy, 0));
      points.append(AcGePoint3d(bx + dbWidth / 2 * vx, by + dbWidth / 2 * vy, 0));
      points.append(AcGePoint3d(bx - dbWidth / 2 * vx, by - dbWidth / 2 * vy, 0));
      break;
    case 1:
      // The same values give about (0, 0), (4, 0), (4, 2), (0, 2). The points go after whatever
      // the array already holds, as it is not cleared.
      points.append(ptBase);
      points.append(AcGePoint3d(bx + dbLength * ux, by + dbLength * uy, 0));
      points.append(AcGePoint3d(bx + dbLength * ux + dbWidth * vx, by + dbLength * uy + dbWidth * vy, 0));
      points.append(AcGePoint3d(bx + dbWidth * vx, by + dbWidth * vy, 0));
      break;
    default:
      for (int i = 0; i < 4; ++i) points.append(AcGePoint3d(0, 0, 0));
      break;
  }
  return 1;
}

// With a = (2, -3, 5) and b = (4, 1, 0) the result is (0.5, 1, 1): y has a negative ratio and z a
// zero divisor.
AcGeScale3d CAHUGeoPlotter::CalculateScale(AcGeScale3d a, AcGeScale3d b) {
  auto ratio = [](double dbA, double dbB) {
    if (dbB == 0) return 1.0;
    const double r = dbA / dbB;
    return r > 0 ? r : 1.0;
  };
  return AcGeScale3d(ratio(a.sx, b.sx), ratio(a.sy, b.sy), ratio(a.sz, b.sz));
}

AcGePoint3d CentPoint(const AcGePoint3d& pt1, const AcGePoint3d& pt2) {
  return AcGePoint3d((pt1.x + pt2.x) * 0.5, (pt1.y + pt2.y) * 0.5, (pt1.z + pt2.z) * 0.5);
}

// For (0, 0) and (10, 4) the midpoint is (5, 2); side 0 gives (5, 4) and side 2 gives (0, 2). The
// z stays that of the midpoint.
AcGePoint3d BoundPoint(const AcGePoint3d& pt1, const AcGePoint3d& pt2, int nSide) {
  AcGePoint3d pt = CentPoint(pt1, pt2);
  switch (nSide) {
    case 0: pt.y = std::max(pt1.y, pt2.y); break;
    case 1: pt.y = std::min(pt1.y, pt2.y); break;
    case 2: pt.x = std::min(pt1.x, pt2.x); break;
    case 3: pt.x = std::max(pt1.x, pt2.x); break;
    default: break;
  }
  return pt;
}
