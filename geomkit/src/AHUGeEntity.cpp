/*
 * Implements the records a drawing is made of: line, circle, arc, block insert, text, dimension,
 * polyline and solid, on a common base that carries layer and line type. A derived record copies
 * its own fields and leaves the rest to its direct base, so copying an arc passes through the
 * circle to the common base. The polyline spreads its vertices over three parallel arrays that
 * SetVertexes resizes together, and its indexed methods depend on those lengths staying in step.
 * In the polyline and the solid a read outside the range gives the origin or 0 and a write there
 * is dropped, except that AddVertex grows the polyline for an index past the end.
 */
#include "AHUGeEntity.h"

// The second argument must name the direct base, because IsKindOf climbs this chain. CAHUGeArc
// names CAHUGeCircle, so an arc also answers yes when asked whether it is a circle.
IMPLEMENT_DYNAMIC(CAHUGeEntity, CObject)
IMPLEMENT_DYNAMIC(CAHUGeLine, CAHUGeEntity)
IMPLEMENT_DYNAMIC(CAHUGeCircle, CAHUGeEntity)
IMPLEMENT_DYNAMIC(CAHUGeArc, CAHUGeCircle)
IMPLEMENT_DYNAMIC(CAHUGeBlock, CAHUGeEntity)
IMPLEMENT_DYNAMIC(CAHUGeText, CAHUGeEntity)
IMPLEMENT_DYNAMIC(CAHUGeDim, CAHUGeEntity)
IMPLEMENT_DYNAMIC(CAHUGePolyline, CAHUGeEntity)
IMPLEMENT_DYNAMIC(CAHUGeSolid, CAHUGeEntity)

// ---------------------------------------------------------------------------
// Base

CAHUGeEntity::CAHUGeEntity() = default;
// CObject is built with its default constructor because MFC does not let a CObject be copied. Only
// the two strings carry over.
CAHUGeEntity::CAHUGeEntity(const CAHUGeEntity& other)
    : CObject(), m_strLayer(other.m_strLayer), m_strLineType(other.m_strLineType) {}
// CObject has no usable assignment either, so the strings are assigned one by one. A field added
// to the base has to be added here and in the copy constructor, since neither is generated.
CAHUGeEntity& CAHUGeEntity::operator=(const CAHUGeEntity& other) {
  if (this != &other) {
    m_strLayer = other.m_strLayer;
    m_strLineType = other.m_strLineType;
  }
  return *this;
}
// Records are deleted through pointers to this base. The destructor of CObject is virtual, so the
// derived part, with its strings and arrays, is released too.
CAHUGeEntity::~CAHUGeEntity() = default;

// ---------------------------------------------------------------------------
// Line

CAHUGeLine::CAHUGeLine() : m_ptStart(AcGePoint3d::kOrigin), m_ptEnd(AcGePoint3d::kOrigin) {}
CAHUGeLine::CAHUGeLine(AcGePoint3d ptStart, AcGePoint3d ptEnd) : m_ptStart(ptStart), m_ptEnd(ptEnd) {}
// The base must be named in the list: a hand-written copy constructor that leaves it out
// default-constructs the base, and the copy would lose its layer and line type.
CAHUGeLine::CAHUGeLine(const CAHUGeLine& other)
    : CAHUGeEntity(other), m_ptStart(other.m_ptStart), m_ptEnd(other.m_ptEnd) {}
CAHUGeLine& CAHUGeLine::operator=(const CAHUGeLine& other) {
  if (this != &other) {
    // Assigns layer and line type, which the derived operator would otherwise leave at their old
    // values.
    CAHUGeEntity::operator=(other);
    m_ptStart = other.m_ptStart;
    m_ptEnd = other.m_ptEnd;
  }
  return *this;
}
CAHUGeLine::~CAHUGeLine() = default;

// ---------------------------------------------------------------------------
// Circle and arc

CAHUGeCircle::CAHUGeCircle() : m_ptCenter(AcGePoint3d::kOrigin), m_vNormal(AcGeVector3d::kZAxis), m_dbRadius(0) {}
// The values are stored as given: the normal is not brought to unit length and the radius is not
// checked.
CAHUGeCircle::CAHUGeCircle(AcGePoint3d ptCenter, AcGeVector3d vNormal, double dbRadius)
    : m_ptCenter(ptCenter), m_vNormal(vNormal), m_dbRadius(dbRadius) {}
CAHUGeCircle::CAHUGeCircle(const CAHUGeCircle& other)
    : CAHUGeEntity(other), m_ptCenter(other.m_ptCenter), m_vNormal(other.m_vNormal), m_dbRadius(other.m_dbRadius) {}
CAHUGeCircle& CAHUGeCircle::operator=(const CAHUGeCircle& other) {
  if (this != &other) {
    CAHUGeEntity::operator=(other);
    m_ptCenter = other.m_ptCenter;
    m_vNormal = other.m_vNormal;
    m_dbRadius = other.m_dbRadius;
  }
  return *this;
}
CAHUGeCircle::~CAHUGeCircle() = default;

CAHUGeArc::CAHUGeArc() : m_dbStartAngle(0), m_dbEndAngle(0) {}
CAHUGeArc::CAHUGeArc(AcGePoint3d ptCenter, AcGeVector3d vNormal, double dbRadius, double dbStartAngle,
                     double dbEndAngle)
    : CAHUGeCircle(ptCenter, vNormal, dbRadius), m_dbStartAngle(dbStartAngle), m_dbEndAngle(dbEndAngle) {}
// Copying starts with the circle, which in turn copies the common base, so centre, normal, radius,
// layer and line type need no mention here.
CAHUGeArc::CAHUGeArc(const CAHUGeArc& other)
    : CAHUGeCircle(other), m_dbStartAngle(other.m_dbStartAngle), m_dbEndAngle(other.m_dbEndAngle) {}
CAHUGeArc& CAHUGeArc::operator=(const CAHUGeArc& other) {
  if (this != &other) {
    // Goes one level up, not straight to CAHUGeEntity, or centre, normal and radius would keep
    // their old values.
    CAHUGeCircle::operator=(other);
    m_dbStartAngle = other.m_dbStartAngle;
    m_dbEndAngle = other.m_dbEndAngle;
  }
  return *this;
}
CAHUGeArc::~CAHUGeArc() = default;

// ---------------------------------------------------------------------------
// Block insert

CAHUGeBlock::CAHUGeBlock() : m_scale(1, 1, 1), m_ptInsert(AcGePoint3d::kOrigin) {}
CAHUGeBlock::CAHUGeBlock(const CAHUGeBlock& other)
    : CAHUGeEntity(other),
      m_strRefFile(other.m_strRefFile),
      m_strBlkName(other.m_strBlkName),
      m_scale(other.m_scale),
      m_ptInsert(other.m_ptInsert) {}
CAHUGeBlock& CAHUGeBlock::operator=(const CAHUGeBlock& other) {
  if (this != &other) {
    CAHUGeEntity::operator=(other);
    m_strRefFile = other.m_strRefFile;
    m_strBlkName = other.m_strBlkName;
    m_scale = other.m_scale;
    m_ptInsert = other.m_ptInsert;
  }
  return *this;
}
CAHUGeBlock::~CAHUGeBlock() = default;

// ---------------------------------------------------------------------------
// Text

CAHUGeText::CAHUGeText() : m_ptInsert(AcGePoint3d::kOrigin), m_dbHeight(0), m_dbRotateAngle(0) {}
CAHUGeText::CAHUGeText(const CAHUGeText& other)
    : CAHUGeEntity(other),
      m_strText(other.m_strText),
      m_ptInsert(other.m_ptInsert),
      m_strTextStyle(other.m_strTextStyle),
      m_dbHeight(other.m_dbHeight),
      m_dbRotateAngle(other.m_dbRotateAngle) {}
CAHUGeText& CAHUGeText::operator=(const CAHUGeText& other) {
  if (this != &other) {
    CAHUGeEntity::operator=(other);
    m_strText = other.m_strText;
    m_ptInsert = other.m_ptInsert;
    m_strTextStyle = other.m_strTextStyle;
    m_dbHeight = other.m_dbHeight;
    m_dbRotateAngle = other.m_dbRotateAngle;
  }
  return *this;
}
CAHUGeText::~CAHUGeText() = default;

// ---------------------------------------------------------------------------
// Dimension

// The lead length (the offset of the dimension line) starts at 0 like every
// other number of the record.
CAHUGeDim::CAHUGeDim() : m_ptStart(0, 0, 0), m_ptEnd(0, 0, 0), m_dbLeadLength(0) {}
CAHUGeDim::CAHUGeDim(const CAHUGeDim& other)
    : CAHUGeEntity(other),
      m_ptStart(other.m_ptStart),
      m_ptEnd(other.m_ptEnd),
      m_dbLeadLength(other.m_dbLeadLength),
      m_strDimStyle(other.m_strDimStyle) {}
CAHUGeDim& CAHUGeDim::operator=(const CAHUGeDim& other) {
  if (this != &other) {
    CAHUGeEntity::operator=(other);
    m_ptStart = other.m_ptStart;
    m_ptEnd = other.m_ptEnd;
    m_dbLeadLength = other.m_dbLeadLength;
    m_strDimStyle = other.m_strDimStyle;
  }
  return *this;
}
CAHUGeDim::~CAHUGeDim() = default;

// ---------------------------------------------------------------------------
// Polyline

CAHUGePolyline::CAHUGePolyline() : m_bClosed(0) {}
// A count below 1 is ignored by SetVertexes and leaves the polyline without vertices.
CAHUGePolyline::CAHUGePolyline(int nVertexes) : m_bClosed(0) { SetVertexes(nVertexes); }
// The arrays' own copies put every element into storage of the new record.
CAHUGePolyline::CAHUGePolyline(const CAHUGePolyline& other)
    : CAHUGeEntity(other),
      m_points(other.m_points),
      m_bulges(other.m_bulges),
      m_widths(other.m_widths),
      m_bClosed(other.m_bClosed) {}
// The arrays are replaced whole, lengths included, so a target with more vertices than the source
// ends with the source's count.
CAHUGePolyline& CAHUGePolyline::operator=(const CAHUGePolyline& other) {
  if (this != &other) {
    CAHUGeEntity::operator=(other);
    m_points = other.m_points;
    m_bulges = other.m_bulges;
    m_widths = other.m_widths;
    m_bClosed = other.m_bClosed;
  }
  return *this;
}
CAHUGePolyline::~CAHUGePolyline() = default;

// Sets the vertex count, keeping the vertices below both the old and the new count. A count below
// 1 changes nothing, so this method cannot empty a polyline.
void CAHUGePolyline::SetVertexes(int n) {
  if (n < 1) return;
  // Must be read before the arrays are resized, because GetVertexes takes the count from m_points.
  const int nOld = GetVertexes();
  m_points.setLogicalLength(n);
  m_bulges.setLogicalLength(n);
  // Two widths per vertex: the start width of vertex i is at 2 * i and its end width at 2 * i + 1.
  m_widths.setLogicalLength(2 * n);
  // Clears just the added vertices. Growing from 2 to 5 resets points and bulges 2 to 4 and widths
  // 4 to 9; when shrinking the loop does not run.
  for (int i = nOld; i < n; ++i) {
    m_points[i] = AcGePoint3d::kOrigin;
    m_bulges[i] = 0;
    m_widths[2 * i] = 0;
    m_widths[2 * i + 1] = 0;
  }
}

// The length of m_points is the count for all three arrays; no separate counter is kept.
int CAHUGePolyline::GetVertexes() const { return m_points.logicalLength(); }

// Writes a whole vertex, replacing the one at i if it exists. It does not insert, so later
// vertices are not moved.
void CAHUGePolyline::AddVertex(int i, AcGePoint3d pt, double dbBulge, double dbStartWidth, double dbEndWidth) {
  if (i < 0) return;
  // Growing first makes the writes below valid. On an empty polyline i = 4 gives 5 vertices, of
  // which 0 to 3 stay at the origin with no bulge or width.
  if (i >= GetVertexes()) SetVertexes(i + 1);
  m_points[i] = pt;
  m_bulges[i] = dbBulge;
  m_widths[2 * i] = dbStartWidth;
  m_widths[2 * i + 1] = dbEndWidth;
}

void CAHUGePolyline::SetPoint(int i, const AcGePoint3d& pt) {
  if (InRange(i)) m_points[i] = pt;
}
// The origin is also a legal vertex, so a caller has to compare i with GetVertexes to tell a
// missing vertex from a real one.
AcGePoint3d CAHUGePolyline::GetPoint(int i) const { return InRange(i) ? m_points[i] : AcGePoint3d::kOrigin; }
void CAHUGePolyline::SetBulge(int i, double dbBulge) {
  if (InRange(i)) m_bulges[i] = dbBulge;
}
double CAHUGePolyline::GetBulge(int i) const { return InRange(i) ? m_bulges[i] : 0.0; }
void CAHUGePolyline::SetWidths(int i, double dbStartWidth, double dbEndWidth) {
  // The check is on the vertex index and comes before the doubling, so both width slots are known
  // to exist.
  if (!InRange(i)) return;
  m_widths[2 * i] = dbStartWidth;
  m_widths[2 * i + 1] = dbEndWidth;
}
double CAHUGePolyline::GetStartWidths(int i) const { return InRange(i) ? m_widths[2 * i] : 0.0; }
double CAHUGePolyline::GetEndWidths(int i) const { return InRange(i) ? m_widths[2 * i + 1] : 0.0; }
// The int is stored unchanged and IsClosed returns that same value, not one reduced to 0 or 1.
void CAHUGePolyline::SetClosed(int bClosed) { m_bClosed = bClosed; }
int CAHUGePolyline::IsClosed() const { return m_bClosed; }

// ---------------------------------------------------------------------------
// Solid

CAHUGeSolid::CAHUGeSolid() {
  for (AcGePoint3d& pt : m_vertices) pt = AcGePoint3d::kOrigin;
}
// The vertices are default-constructed first and then overwritten, as the array is not in the
// initializer list.
CAHUGeSolid::CAHUGeSolid(const CAHUGeSolid& other) : CAHUGeEntity(other) {
  for (int i = 0; i < 4; ++i) m_vertices[i] = other.m_vertices[i];
}
CAHUGeSolid& CAHUGeSolid::operator=(const CAHUGeSolid& other) {
  if (this != &other) {
    CAHUGeEntity::operator=(other);
    for (int i = 0; i < 4; ++i) m_vertices[i] = other.m_vertices[i];
  }
  return *this;
}
CAHUGeSolid::~CAHUGeSolid() = default;

// A solid has four fixed corners, so unlike a polyline it never grows and any other index is
// ignored.
void CAHUGeSolid::SetVertex(int i, const AcGePoint3d& pt) {
  if (i >= 0 && i <= 3) m_vertices[i] = pt;
}
AcGePoint3d CAHUGeSolid::GetVertex(int i) const { return i >= 0 && i <= 3 ? m_vertices[i] : AcGePoint3d::kOrigin; }
