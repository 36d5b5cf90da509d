// Geometry of the piping diagram's pipe lines and symbols: label points,
// hit bands and hit codes, markers, segment searches, the branch-joint label
// lists and boxes, and the rectangle each symbol kind is placed in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EquipmentSymbols.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "NILUnitMap.h"
#include "OutUnitMap.h"
#include "PipeLineEntity.h"
#include "Project.h"
#include "PropertyDialogs.h"

namespace {

using Points = std::vector<CPoint>;

// A plain polyline with the points.
struct Segment : CPipeLineSegment {
  explicit Segment(const Points& points) {
    for (const CPoint& pt : points) m_PointList.AddTail(pt);
  }
};

TEST(PipeLineGeometry, LabelPoint) {
  const struct {
    const char* szCase;
    Points points;
    int nMinLength;
    BOOL bFound;
    CPoint pt;
  } cases[] = {
      {"longest non-vertical", {{0, 0}, {100, 0}, {100, 50}}, 0, TRUE, {50, 0}},
      {"all vertical", {{0, 0}, {0, 80}}, 0, FALSE, {0, 0}},
      {"last segment longer than the minimum", {{0, 0}, {100, 0}, {100, 20}, {160, 20}}, 40, TRUE, {130, 20}},
      {"last segment not longer than the minimum", {{0, 0}, {100, 0}, {100, 20}, {160, 20}}, 60, TRUE, {50, 0}},
      {"minimum ignored with two vertices", {{0, 0}, {100, 0}}, 10, TRUE, {50, 0}},
      {"equal segments: the first", {{0, 0}, {60, 0}, {60, 30}, {120, 30}}, 0, TRUE, {30, 0}},
      {"slanted counts", {{0, 0}, {30, 40}, {30, 100}}, 0, TRUE, {15, 20}},
      {"vertical last segment never chosen", {{0, 0}, {20, 0}, {20, 200}}, 5, TRUE, {10, 0}},
      {"one vertex", {{5, 5}}, 0, FALSE, {0, 0}},
      {"none", {}, 0, FALSE, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szCase);
    Segment line(c.points);
    CPoint pt(0, 0);
    EXPECT_EQ(line.GetLabelPoint(pt, c.nMinLength), c.bFound);
    if (c.bFound) {
      EXPECT_EQ(pt, c.pt);
    }
  }
}

// A line of vertical segments has no label point; its label box and marker
// sit at the middle of its first segment, an empty line's at the origin.
TEST(PipeLineGeometry, LabelBoxWithoutLabelPoint) {
  Segment vertical({{40, 0}, {40, 80}, {40, 120}});
  vertical.m_size = CSize(50, 24);
  vertical.SetRectAtLabelPoint();
  EXPECT_EQ(vertical.m_pt, CPoint(40, 40));
  EXPECT_EQ(vertical.GetRect(), CRect(40, 28, 90, 64));
  EXPECT_EQ(vertical.GetLabelMarkerRect(), CRect(37, 37, 43, 43));

  Segment empty({});
  EXPECT_EQ(empty.GetLabelMarkerRect(), CRect(-3, -3, 3, 3));
  EXPECT_EQ(empty.GetVertexMarkerRect(0), CRect(0, 0, 0, 0));
  EXPECT_EQ(empty.GetHitCode(CPoint(50, 50)), HIT_NONE);
  EXPECT_EQ(empty.IsOnSegment(0, 0), FALSE);
  double dbAngle = 7;
  CPoint pt(1, 1);
  EXPECT_FALSE(empty.GetShortestSegmentLeft(dbAngle, pt));
  EXPECT_FALSE(empty.GetLastHorizontalSegment(dbAngle, pt));
}

TEST(PipeLineGeometry, SegmentBandsAndMarkers) {
  Segment line({{0, 0}, {100, 0}, {100, 50}, {130, 80}});
  ASSERT_EQ(line.GetMarkerSize(), CSize(6, 6));
  CRect band;
  ASSERT_TRUE(line.GetSegmentBand(100, 50, 100, 0, band));
  EXPECT_EQ(band, CRect(94, 0, 106, 50));  // the full marker width each side
  ASSERT_TRUE(line.GetSegmentBand(100, 0, 0, 0, band));
  EXPECT_EQ(band, CRect(0, -6, 100, 6));
  EXPECT_FALSE(line.GetSegmentBand(100, 50, 130, 80, band));

  EXPECT_TRUE(line.IsOnSegment(50, 5));
  EXPECT_TRUE(line.IsOnSegment(104, 30));
  EXPECT_FALSE(line.IsOnSegment(50, 7));
  EXPECT_FALSE(line.IsOnSegment(115, 65));  // on the slanted segment: no band

  EXPECT_EQ(line.GetVertexMarkerRect(1), CRect(97, -3, 103, 3));
  EXPECT_EQ(line.GetVertexMarkerRect(3), CRect(127, 77, 133, 83));
  EXPECT_EQ(line.GetLabelMarkerRect(), CRect(47, -3, 53, 3));
}

TEST(PipeLineGeometry, HitCodes) {
  // The label box of the line (0,0)-(200,0) is [100, -12, 150, 24]; its
  // diagonal runs from (100, -12) to (150, 24).
  Segment line({{0, 0}, {200, 0}, {200, 100}});
  line.m_size = CSize(50, 24);
  line.SetRectAtLabelPoint();
  ASSERT_EQ(line.GetRect(), CRect(100, -12, 150, 24));
  const struct {
    CPoint pt;
    int nPoint;  // GetHitCode(point)
    int nRect;   // GetHitCode(point, rectangle) without a piping editor
  } cases[] = {
      {{125, 6}, HIT_BODY, HIT_TOP_LEFT},     // on the diagonal, at the box's centre
      {{105, -8}, HIT_BODY, HIT_BODY},        // on the diagonal only
      {{201, 99}, HIT_TOP_LEFT, HIT_TOP_LEFT},  // a vertex marker
      {{101, 1}, HIT_TOP_LEFT, HIT_TOP_LEFT},   // the label marker
      {{160, 4}, HIT_NONE, HIT_TOP_LEFT},     // the band of a horizontal segment
      {{204, 60}, HIT_NONE, HIT_TOP_LEFT},    // the band of the vertical segment
      {{140, 3}, HIT_NONE, HIT_TOP_LEFT},     // the box around the rectangle's centre
      {{400, 400}, HIT_NONE, HIT_NONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y);
    EXPECT_EQ(line.GetHitCode(c.pt), c.nPoint);
    EXPECT_EQ(line.GetHitCode(c.pt, line.GetRect()), c.nRect);
  }
}

TEST(PipeLineGeometry, SegmentSearches) {
  const struct {
    const char* szCase;
    Points points;
    CPoint ptLeft, ptRight;
    double dbAngle;
  } cases[] = {
      // The integer quotient 5 / -10 is 0 before the arctangent.
      {"one slanted segment", {{10, 0}, {0, 5}}, {10, 0}, {0, 5}, 0.0},
      {"shortest of three", {{0, 0}, {100, 0}, {100, 10}, {300, 10}}, {100, 10}, {100, 10}, 0.0},
      {"steep", {{0, 0}, {10, 30}, {500, 30}}, {10, 30}, {0, 0}, std::atan(3.0)},
      {"equally short: the first", {{0, 0}, {20, 0}, {20, 20}}, {20, 0}, {0, 0}, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szCase);
    Segment line(c.points);
    double dbAngle = -1;
    CPoint pt;
    ASSERT_TRUE(line.GetShortestSegmentLeft(dbAngle, pt));
    EXPECT_EQ(pt, c.ptLeft);
    EXPECT_DOUBLE_EQ(dbAngle, c.dbAngle);
    ASSERT_TRUE(line.GetShortestSegmentRight(dbAngle, pt));
    EXPECT_EQ(pt, c.ptRight);
  }

  Segment line({{0, 0}, {50, 0}, {50, 40}, {10, 40}, {10, 90}});
  double dbAngle = 3;
  CPoint pt;
  ASSERT_TRUE(line.GetLastHorizontalSegment(dbAngle, pt));
  EXPECT_EQ(pt, CPoint(50, 40));
  EXPECT_EQ(dbAngle, 0);
  // No horizontal segment: true, the outputs as they were.
  Segment upright({{0, 0}, {0, 50}});
  dbAngle = 3;
  pt = CPoint(7, 7);
  EXPECT_TRUE(upright.GetLastHorizontalSegment(dbAngle, pt));
  EXPECT_EQ(pt, CPoint(7, 7));
  EXPECT_EQ(dbAngle, 3);
}

// A segment's clone is a plain segment without the vertices.
TEST(PipeLineGeometry, CloneLeavesTheVertices) {
  Segment line({{0, 0}, {100, 0}});
  line.SetTitle(L"P1");
  std::unique_ptr<CEntity> pClone(line.Clone());
  auto* pSegment = dynamic_cast<CPipeLineSegment*>(pClone.get());
  ASSERT_NE(pSegment, nullptr);
  EXPECT_EQ(pSegment->GetTitle(), CString(L"P1"));
  EXPECT_EQ(pSegment->m_PointList.GetCount(), 0);
  EXPECT_EQ(pSegment->GetType(), CString(L"PIPELINE"));
}

// ---- The pipe of a node ----

class PipeLabels : public ::testing::Test {
 protected:
  CPipeLineEntity* Line(const Points& points) {
    CList<CPoint, CPoint> list;
    for (const CPoint& pt : points) list.AddTail(pt);
    m_pLine.reset(new CPipeLineEntity(list, &m_node, 0));
    return m_pLine.get();
  }
  static void Set(CStringArray& ar, std::initializer_list<const wchar_t*> items) {
    ar.RemoveAll();
    for (const wchar_t* s : items) ar.Add(s);
  }
  CMP2Map m_node;
  std::unique_ptr<CPipeLineEntity> m_pLine;
};

// The length label in the project's length unit with one decimal: metres
// as they are, feet at 0.3048 m a foot.
TEST_F(PipeLabels, LengthInTheProjectsUnit) {
  CProject project;
  m_node.pipe.m_nNo = 3;
  m_node.pipe.m_nBowCount = 2;
  const struct {
    int nUnit;  // the project's length unit: 1 metres, 0 feet
    double dbMetres;
    const char* szLabel;
  } cases[] = {
      {1, 10, "(3)10.0 m,2"},
      {0, 10, "(3)32.8 ft,2"},
      {0, 3.048, "(3)10.0 ft,2"},
      {0, 0.5, "(3)1.6 ft,2"},
  };
  CPipeLineEntity* pLine = Line({{0, 0}, {100, 0}});
  for (const auto& c : cases) {
    project.m_nUnit_Length = c.nUnit;
    m_node.pipe.m_dbLength = c.dbMetres;
    CString szLength, szDiameter, szNote;
    pLine->GetLabelTexts(szLength, szDiameter, szNote);
    EXPECT_EQ(CStringA(szLength).GetString(), std::string(c.szLabel)) << c.dbMetres << " m, unit " << c.nUnit;
  }
}

// The joint models at the two ends, gas, high-pressure gas and liquid; the
// end high-pressure-gas joints carry "HG: " as the start ones do.
TEST_F(PipeLabels, JointLabelLists) {
  PIPE& pipe = m_node.pipe;
  Set(pipe.m_StartGasZjtAr, {L"BJ-1"});
  Set(pipe.m_StartHighGasZjtAr, {L"BJ-2", L"BJ-3"});
  Set(pipe.m_StartLiquidZjtAr, {L"BJ-4"});
  Set(pipe.m_EndGasZjtAr, {L"BJ-5"});
  Set(pipe.m_EndHighGasZjtAr, {L"BJ-6"});
  Set(pipe.m_EndLiquidZjtAr, {L"BJ-7"});
  pipe.m_DownPipe = static_cast<DOWNPIPE>(1);
  CPipeLineEntity* pLine = Line({{0, 0}, {100, 0}});
  CStringArray arStart, arEnd;
  int nDown = 0;
  pLine->GetJointLabels(arStart, arEnd, nDown);
  ASSERT_EQ(arStart.GetSize(), 4);
  EXPECT_EQ(arStart[0], CString(L"G: BJ-1"));
  EXPECT_EQ(arStart[1], CString(L"HG: BJ-2"));
  EXPECT_EQ(arStart[2], CString(L"HG: BJ-3"));
  EXPECT_EQ(arStart[3], CString(L"L: BJ-4"));
  ASSERT_EQ(arEnd.GetSize(), 3);
  EXPECT_EQ(arEnd[0], CString(L"G: BJ-5"));
  EXPECT_EQ(arEnd[1], CString(L"HG: BJ-6"));
  EXPECT_EQ(arEnd[2], CString(L"L: BJ-7"));
  EXPECT_EQ(nDown, 1);
}

// The boxes of the joint labels from the vertices, the label point and the
// zoom: up and to the right of the first vertex for DOWNPIPE 1, otherwise
// down and to the left; the end labels up and to the left of the last vertex.
// The vertices are the diagram's; the labels stand where they are drawn.
TEST_F(PipeLabels, JointLabelBoxes) {
  PIPE& pipe = m_node.pipe;
  Set(pipe.m_StartGasZjtAr, {L"AB"});        // "G: AB": 5 characters
  Set(pipe.m_StartLiquidZjtAr, {L"LONGER"});
  Set(pipe.m_EndGasZjtAr, {L"XYZW"});        // "G: XYZW": 7 characters
  Set(pipe.m_EndLiquidZjtAr, {L"Q"});
  CPipeLineEntity* pLine = Line({{100, 200}, {400, 200}, {400, 300}});
  for (double z : {1.0, 0.5, 1.37}) {
    SCOPED_TRACE(z);
    auto Z = [z](int v) { return static_cast<int>(v * z + 0.5); };
    const int ch = static_cast<int>(12 * z + 0.5);
    const int half = static_cast<int>(ch * 0.5);
    const int n11 = static_cast<int>(11 * z);
    const int n31 = static_cast<int>(31 * z);
    for (int nDown : {1, 0}) {
      pipe.m_DownPipe = static_cast<DOWNPIPE>(nDown);
      const CPipeLineEntity::LabelLayout layout = pLine->GetLabelLayout(z);
      // The drawn path starts with the marker square: its longest segment is
      // still the first one of the line.
      EXPECT_EQ(layout.ptLabel, CPoint((Z(100) + Z(400)) / 2, Z(200)));
      ASSERT_EQ(layout.arStartBoxes.GetSize(), 2);
      const int w = 5 * half;
      if (nDown == 1) {
        const int b0 = Z(200) + 2 - n31;
        EXPECT_EQ(layout.arStartBoxes[0], CRect(Z(100), b0 - n11, Z(100) + w, b0));
        const int b1 = b0 - n11 - 1;
        EXPECT_EQ(layout.arStartBoxes[1], CRect(Z(100), b1 - n11, Z(100) + w, b1));
        EXPECT_EQ(layout.arStartLeader[1], CPoint(Z(100), b0));
        EXPECT_EQ(layout.arStartLeader[2], CPoint(Z(100) + w, b0));
      } else {
        const int t0 = Z(200) + n31 + 1;
        EXPECT_EQ(layout.arStartBoxes[0], CRect(Z(100) - w, t0, Z(100), t0 + n11));
        const int t1 = t0 + n11 + 1;
        EXPECT_EQ(layout.arStartBoxes[1], CRect(Z(100) - w, t1, Z(100), t1 + n11));
        EXPECT_EQ(layout.arStartLeader[1], CPoint(Z(100), t1 + n11));
        EXPECT_EQ(layout.arStartLeader[2], CPoint(Z(100) - w, t1 + n11));
      }
      ASSERT_EQ(layout.arEndBoxes.GetSize(), 2);
      const int we = 7 * half;
      const int e0 = Z(300) - n31 + 1;
      EXPECT_EQ(layout.arEndBoxes[0], CRect(Z(400) - we, e0 - n11, Z(400), e0));
      EXPECT_EQ(layout.arEndBoxes[1], CRect(Z(400) - we, e0 - n11 - 1 - n11, Z(400), e0 - n11 - 1));
      EXPECT_EQ(layout.arEndLeader[2], CPoint(Z(400) - we, e0));
    }
  }
  // Drawing adds the marker squares for the draw only.
  EXPECT_EQ(pLine->m_PointList.GetCount(), 3);
}

// ---- Symbols ----

TEST(SymbolGeometry, PlacedRectangles) {
  COutUnitMap out;
  CInUnitMap in;
  CMP2Map joint;
  CMP4Map box;
  CMSMap ms(1);
  CNILUnitMap empty(nullptr);
  CDrawOutMap outSymbol(&out);
  CDrawInMap inSymbol(&in);
  CDrawMp2Map jointSymbol(&joint);
  CDrawMp4Map boxSymbol(&box);
  CDrawMSMap msSymbol(&ms);
  CDrawNILUnitMap emptySymbol(&empty);
  CDrawTextMap text(L"Note");
  // Constructed at (0, 0).
  EXPECT_EQ(outSymbol.GetRect(), CRect(0, -33, 56, 33));
  EXPECT_EQ(emptySymbol.GetRect(), CRect(0, -20, 40, 20));
  EXPECT_EQ(text.GetRect(), CRect(0, -18, 200, 18));

  outSymbol.MoveTo(100, 200);
  inSymbol.MoveTo(100, 200);
  jointSymbol.SetPoint(CPoint(100, 200));
  boxSymbol.SetPoint(CPoint(100, 200));
  msSymbol.SetPoint(CPoint(100, 200));
  emptySymbol.SetPoint(CPoint(100, 200));
  EXPECT_EQ(outSymbol.GetRect(), CRect(100, 167, 156, 233));
  EXPECT_EQ(inSymbol.GetRect(), CRect(100, 182, 180, 218));
  EXPECT_EQ(jointSymbol.GetRect(), CRect(100, 188, 150, 212));
  EXPECT_EQ(boxSymbol.GetRect(), CRect(100, 188, 150, 212));
  EXPECT_EQ(msSymbol.GetRect(), CRect(100, 188, 150, 212));
  EXPECT_EQ(emptySymbol.GetRect(), CRect(100, 188, 140, 228));  // asked 80 x 25, held to 40 x 40

  // The text's height before a placement is what the previous one kept.
  text.SetPoint(CPoint(20, 300), 500);
  EXPECT_EQ(text.GetRect(), CRect(20, 282, 220, 318));
  EXPECT_EQ(text.m_nTextWidth, 500);
  text.SetPoint(CPoint(20, 300), 500);
  EXPECT_EQ(text.GetRect(), CRect(20, 50, 220, 86));

  const struct {
    CEquipmentEntity* pSymbol;
    int nKind;
    const wchar_t* szType;
  } kinds[] = {{&outSymbol, 0, L"EQUIPMENT"}, {&inSymbol, 1, L"EQUIPMENT"},     {&jointSymbol, 2, L"EQUIPMENT"},
               {&boxSymbol, 3, L"EQUIPMENT"}, {&msSymbol, 5, L"EQUIPMENT"},     {&emptySymbol, -1, L"EQUIPMENT"},
               {&text, 10, L"TEXT"}};
  for (const auto& k : kinds) {
    EXPECT_EQ(k.pSymbol->GetKind(), k.nKind);
    EXPECT_EQ(k.pSymbol->GetType(), CString(k.szType));
  }
  // The dialogs: outdoor 173, indoor 174, joint 176, distributor 264, box 262.
  EXPECT_NE(outSymbol.m_pDlg, nullptr);
  EXPECT_EQ(outSymbol.GetPropertyDialog(), static_cast<CPropertyDlg*>(outSymbol.m_pDlg));
  EXPECT_EQ(jointSymbol.m_pDlg->m_pMap, &joint);
  EXPECT_EQ(emptySymbol.GetPropertyDialog(), nullptr);
  EXPECT_EQ(text.GetPropertyDialog(), nullptr);
}

// A symbol without its node draws nothing and moves nothing.
TEST(SymbolGeometry, SymbolWithoutNode) {
  CDrawInMap inSymbol(nullptr);
  CDrawMp2Map jointSymbol(nullptr);
  CDrawNILUnitMap emptySymbol(nullptr);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  inSymbol.Draw(&dc, CRect(0, 0, 80, 36));
  jointSymbol.Draw(&dc, CRect(0, 0, 50, 24));
  emptySymbol.Draw(&dc, CRect(0, 0, 40, 40));
  SUCCEED();
}

}  // namespace
