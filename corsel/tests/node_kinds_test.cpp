// The node kinds in the piping diagram: layouts, pipe lines with their labels,
// spacing counts, loads and actual capacities over small trees, the symbols
// they make and take out of the diagram, the indoor unit's capacity rule,
// wiring label, controllers and zones; and the equipment entity's drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "AutoSelectIndoorUnit.h"
#include "Bitmaps.h"
#include "Geometry.h"
#include "AutoSelectOutdoorUnit.h"
#include "ControlPicListDlg.h"
#include "DiagramContainer.h"
#include "DrawEquipmentEditor.h"
#include "ElectricEntity.h"
#include "EquipmentSymbols.h"
#include "TestProjectWindow.h"
#include "MSModel.h"
#include "PipeLineEntity.h"
#include "ProductCatalogue.h"
#include "ProductDbFixture.h"
#include "TestCatalogue.h"
#include "Project.h"
#include "ResourceDll.h"
#include "Units.h"
#include "port/responder.h"
#include "testsupport/TempFolder.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

// Diagram points where the picture draws them at the zoom (rounded as the
// framework rounds the rectangles it draws).
Points Zoomed(const Points& points, double dbZoom) {
  // Adding 0.5 before taking the floor rounds halves upwards: 150 at zoom 0.75 is 112.5 and
  // becomes 113, and 78 at zoom 1.37 is 106.86 and becomes 107. Each coordinate is scaled on its
  // own from the unzoomed value, so rounding errors do not build up along a line.
  Points out;
  for (auto [x, y] : points)
    out.emplace_back(static_cast<int>(std::floor(x * dbZoom + 0.5)), static_cast<int>(std::floor(y * dbZoom + 0.5)));
  return out;
}

// A line's vertices, in the diagram's coordinates whatever the zoom.
Points PointsOf(const CPipeLineEntity* pLine) {
  Points out;
  // GetNext returns the current element and moves the position on, reaching null after the last
  // one. An empty list gives an empty result.
  for (POSITION pos = pLine->m_PointList.GetHeadPosition(); pos != nullptr;) {
    const CPoint pt = pLine->m_PointList.GetNext(pos);
    out.emplace_back(pt.x, pt.y);
  }
  return out;
}

// The vertices as the line is drawn at the zoom.
Points DrawnOf(const CPipeLineEntity* pLine, double dbZoom) {
  CArray<CPoint, CPoint> drawn;
  // The line fills the array with scaled points and its stored vertices stay as they are, which is
  // why the tests can check both forms of the same line.
  pLine->GetDrawnPoints(dbZoom, drawn);
  Points out;
  for (const CPoint& pt : drawn) out.emplace_back(pt.x, pt.y);
  return out;
}

// Turns a point into a pair so that it compares directly with the expected pairs, and a failed
// check prints both coordinates.
std::pair<int, int> P(CPoint pt) { return {pt.x, pt.y}; }

// A project with a main window, a piping editor over a container and one
// two-pipe system; nodes are added to the system, which owns them.
class NodeKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window and the project exist before the editor, and the editor gets its container before
    // any node is added. The container is a direct member of the fixture, so the address handed
    // over stays valid until the fixture itself goes.
    m_pMain = std::make_unique<TestProjectWindow>();
    m_pProject = std::make_unique<CProject>();
    m_pEditor = std::make_unique<CDrawEquipmentEditor>();
    m_pEditor->SetDiagramEntityContainer(&m_Container);
    // The project's array holds the system from here on. The fixture keeps the bare pointer for
    // convenience and does not delete it.
    m_pSystem = new CUnitSystem(2);
    m_pSystem->SetSystemName(L"S1");
    m_pProject->m_ArrayUnitSystem.Add(m_pSystem);
  }
  void TearDown() override {
    // The symbols go first, while the nodes they point to still exist. The project with its system
    // and nodes follows, at a time when the editor and the main window are still there, and those
    // two go last.
    m_Container.Clear();
    m_pProject.reset();
    m_pEditor.reset();
    m_pMain.reset();
  }

  template <class Node>
  Node* Add(Node* pNode) {
    // Hands the node to the system but returns it with its concrete type, so a test can create a
    // node, add it and reach its own fields in one expression.
    m_pSystem->AddEquipmentMap(pNode);
    return pNode;
  }
  // An indoor unit of the system with its own unit record of that capacity.
  CInUnitMap* Indoor(const wchar_t* szCool = L"0", const wchar_t* szHeat = L"0") {
    auto* pIn = Add(new CInUnitMap);
    // The vector owns the record through a pointer, so growing the vector moves pointers and not
    // records, and the address stored in the node stays valid. The records go with the fixture,
    // after TearDown, so they outlive the nodes that use them.
    m_Units.push_back(std::make_unique<CUnit>());
    pIn->m_pUnit = m_Units.back().get();
    pIn->m_pUnit->m_szCapacityTH = szCool;
    pIn->m_pUnit->m_szCapacityHC = szHeat;
    return pIn;
  }
  static void Link(CEquipmentMap*& pSlot, CEquipmentMap* pNode, CEquipmentMap* pParent) {
    // The empty outlet has to go before the slot is overwritten, since its address would be lost
    // afterwards. A real node that is displaced survives: the column test puts a distributor over
    // an indoor unit and later links that same unit again. The slot is passed by reference, so the
    // field of the parent node itself changes.
    CEquipmentMap::DeleteEmptyOutlet(pSlot);
    pSlot = pNode;
    pNode->m_pParent = pParent;
  }
  // The pipe lines drawn since the last call.
  std::vector<CPipeLineEntity*> TakeLines() {
    // Copies the pointers and then empties only the editor's list. The lines stay in the diagram,
    // so the returned pointers remain usable, and the next call returns just what was drawn after
    // this one. Without the emptying, every line count in the loops would grow from pass to pass.
    std::vector<CPipeLineEntity*> lines(m_pEditor->m_PipeLineEntityAr.GetData(),
                                        m_pEditor->m_PipeLineEntityAr.GetData() + m_pEditor->m_PipeLineEntityAr.GetSize());
    m_pEditor->m_PipeLineEntityAr.RemoveAll();
    return lines;
  }

  std::unique_ptr<TestProjectWindow> m_pMain;  // the main window's answers, without a window
  std::unique_ptr<CProject> m_pProject;
  CContainer m_Container;
  std::unique_ptr<CDrawEquipmentEditor> m_pEditor;
  // Valid from SetUp until the project is reset in TearDown.
  CUnitSystem* m_pSystem = nullptr;
  std::vector<std::unique_ptr<CUnit>> m_Units;
};

// ---------------------------------------------------------------------------
// Outdoor unit

TEST_F(NodeKinds, OutdoorUnitPlacesItsChildAndDrawsTheThreeLineCases) {
  auto* pOut = Add(new COutUnitMap);
  // The given point is the middle of the symbol's left edge. With a symbol of 56 by 66 the bottom
  // point is 50 + 28 = 78 across and 80 + 33 = 113 down. The child then goes 90 to the right of
  // that and 38 below it, to (168, 151).
  pOut->MoveWindow(CPoint(50, 80));
  EXPECT_EQ(P(pOut->m_BottomPt), std::make_pair(78, 113));
  pOut->CalculateNextEquipmentPoint();
  EXPECT_EQ(P(pOut->NEXTEQUIPMENT->m_LeftPt), std::make_pair(168, 151));

  struct Case {
    const char* what;
    CPoint child;
    Points points;
  };
  // A child to the right and below gets a plain corner. The other routes go 5 down from the bottom
  // point, across to 5 left of the child, then up or down to its height and in from the left. A
  // child straight below counts as not being to the right, so it takes the detour too. Repeated
  // vertices belong to the expected result: dropping duplicates in the line code would break these
  // lists.
  const Case cases[] = {
      {"child higher than the bottom point", CPoint(200, 100), {{78, 113}, {78, 118}, {195, 118}, {195, 100}, {200, 100}}},
      {"right of and below", CPoint(168, 151), {{78, 113}, {78, 151}, {168, 151}, {168, 151}}},
      {"left of and below", CPoint(60, 200), {{78, 113}, {78, 113}, {78, 118}, {55, 118}, {55, 200}, {60, 200}}},
      {"straight below", CPoint(78, 200), {{78, 113}, {78, 113}, {78, 118}, {73, 118}, {73, 200}, {78, 200}}},
  };
  for (double dbZoom : {1.0, 1.37}) {
    m_pEditor->SetZoom(dbZoom);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << " at zoom " << dbZoom);
      // Sets the child's place by hand, so the routing is tested without the layout that would put
      // the child to the right and below.
      pOut->NEXTEQUIPMENT->m_LeftPt = c.child;
      pOut->DrawLine();
      auto lines = TakeLines();
      ASSERT_EQ(lines.size(), 1u);
      // The stored vertices must be the same at both zooms; only the drawn points scale. Storing
      // scaled vertices would pass at zoom 1.0 and fail at 1.37.
      EXPECT_EQ(PointsOf(lines[0]), c.points);
      EXPECT_EQ(DrawnOf(lines[0], dbZoom), Zoomed(c.points, dbZoom));
      EXPECT_EQ(lines[0]->m_pMap, pOut->NEXTEQUIPMENT);
      // The data of a connection sits in the node at its lower end, so the line points at the
      // child's pipe and not at the outdoor unit's.
      EXPECT_EQ(lines[0]->m_pPipe, &pOut->NEXTEQUIPMENT->pipe);
      EXPECT_TRUE(lines[0]->GetTitle().IsEmpty());
      EXPECT_TRUE(m_pEditor->IsHave(lines[0]));
    }
  }
  // Without an outlet, or without an editor, nothing is drawn and nothing crashes.
  CEquipmentMap* pKept = pOut->NEXTEQUIPMENT;
  // A missing outlet must be skipped by both the drawing and the layout. The kept node goes back
  // afterwards, so the tree is whole again before TearDown.
  pOut->NEXTEQUIPMENT = nullptr;
  pOut->DrawLine();
  pOut->CalculateNextEquipmentPoint();
  EXPECT_TRUE(TakeLines().empty());
  pOut->NEXTEQUIPMENT = pKept;
}

// ---------------------------------------------------------------------------
// Two-way branch joint

TEST_F(NodeKinds, JointDropsItsLeftBranchBelowTheRightOutlet) {
  struct Case {
    const char* what;
    // Builds the node for the right outlet only when its case runs. A null result means that the
    // joint keeps the empty outlet it was built with.
    std::function<CEquipmentMap*()> make;
    int nCount;
  };
  const Case cases[] = {
      {"indoor unit", [&] { return Indoor(); }, 1},
      {"distributor", [&] { return Add(new CMP4Map); }, 4},
      {"empty outlet", [] { return nullptr; }, 1},
      {"joint with two units", [&] {
         auto* pInner = Add(new CMP2Map);
         Link(pInner->LEFT_EQUIPMENT, Indoor(), pInner);
         Link(pInner->RIGHT_EQUIPMENT, Indoor(), pInner);
         return pInner;
       }, 2},
      {"box with two empty ports", [&] {
         auto* pBox = Add(new CMSMap(1));
         return pBox;
       }, 3},  // ports 1 and 2, plus 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new joint for each case, so nothing left from the previous one can add to the counts.
    auto* pJoint = Add(new CMP2Map);
    if (CEquipmentMap* pRight = c.make()) Link(pJoint->RIGHT_EQUIPMENT, pRight, pJoint);
    pJoint->MoveWindow(CPoint(100, 200));
    EXPECT_EQ(pJoint->GetRightOutletMp2Count(), c.nCount);
    pJoint->CalculateNextEquipmentPoint();
    // The right outlet lies 50 + 120 to the right of the joint's left point and 2 above it.
    EXPECT_EQ(P(pJoint->RIGHT_EQUIPMENT->m_LeftPt), std::make_pair(270, 198));
    // One position drops the left branch by 60, more positions drop it by 72 each. A distributor
    // counts 4, so the left node lands at 209 + 288 = 497; an empty outlet counts 1 and gives 209
    // + 60 = 269.
    const int d = c.nCount == 1 ? 60 : 72 * c.nCount;
    EXPECT_EQ(P(pJoint->LEFT_EQUIPMENT->m_LeftPt), std::make_pair(270, 209 + d));
    // The left outlet is still empty and adds one position to those of the right branch.
    EXPECT_EQ(pJoint->GetBranchAllMp2Count(), c.nCount + 1);
  }
}

TEST_F(NodeKinds, JointLinesAndTheLeftLineTitleInEveryLabelMode) {
  auto* pJoint = Add(new CMP2Map);
  CInUnitMap* pLeft = Indoor();
  Link(pJoint->LEFT_EQUIPMENT, pLeft, pJoint);
  pJoint->MoveWindow(CPoint(100, 200));
  // Number and length are set on the node below the joint, because the title of the left line
  // comes from the pipe of the node it leads to.
  pLeft->pipe.m_nNo = 7;
  pLeft->pipe.m_dbLength = 12.34;

  struct Case {
    int nMode;
    int nUnitLength;  // 1 metres, 0 feet
    const wchar_t* gas;
    const wchar_t* liquid;
    const wchar_t* title;
  };
  // Mode 0 names the pipes by number, and mode 1 shows the two sizes but only when both are
  // filled: with one missing, just the length remains. Modes 2 and -1 give no title. Lengths are
  // kept in metres and converted for display: 12.34 m shows as 12.3 m, or as 40.486 ft rounded to
  // 40.5 ft.
  const Case cases[] = {
      {0, 1, L"", L"", L"PG-7,PL-7,12.3 m"},
      {0, 0, L"", L"", L"PG-7,PL-7,40.5 ft"},
      {1, 1, L"", L"\u00D86.35", L"12.3 m"},
      {1, 1, L"\u00D812.7", L"", L"12.3 m"},
      {1, 0, L"\u00D812.7", L"\u00D86.35", L"\u00D812.7,\u00D86.35,40.5 ft"},
      {1, 1, L"\u00D812.7", L"\u00D86.35", L"\u00D812.7,\u00D86.35,12.3 m"},
      {2, 1, L"\u00D812.7", L"\u00D86.35", L""},
      {-1, 0, L"", L"", L""},
  };
  for (double dbZoom : {1.0, 0.75}) {
    m_pEditor->SetZoom(dbZoom);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << c.nMode << " unit " << c.nUnitLength << " zoom " << dbZoom);
      // The joint gets the label mode through the editor and the length unit through the project,
      // so both must be set before DrawLine makes the lines.
      m_pEditor->ReDraw(c.nMode);
      m_pProject->m_nUnit_Length = c.nUnitLength;
      pLeft->pipe.m_szGasPipe = c.gas;
      pLeft->pipe.m_szLiquitPipe = c.liquid;
      pJoint->DrawLine();
      auto lines = TakeLines();
      ASSERT_EQ(lines.size(), 2u);
      // The right line comes first and the left one second, an order the checks rely on. The right
      // line carries no title in any mode, even in those that label the left one.
      EXPECT_EQ(DrawnOf(lines[0], dbZoom), Zoomed({{150, 200}, {270, 200}}, dbZoom));
      EXPECT_TRUE(lines[0]->GetTitle().IsEmpty());
      EXPECT_EQ(lines[0]->m_pMap, pJoint->RIGHT_EQUIPMENT);
      EXPECT_EQ(DrawnOf(lines[1], dbZoom), Zoomed({{150, 209}, {165, 209}, {165, 269}, {270, 269}}, dbZoom));
      EXPECT_EQ(lines[1]->GetTitle(), CString(c.title));
      EXPECT_EQ(lines[1]->m_pMap, pLeft);
    }
  }
}

TEST_F(NodeKinds, DrawingModeOneLinesIndoorUnitsUpInOneColumn) {
  // This unit hangs on no joint. It is there for its x of 400, which sets the column for the other
  // indoor units in drawing mode 1.
  CInUnitMap* pFar = Indoor();
  pFar->MoveWindow(CPoint(400, 50));
  auto* pJoint = Add(new CMP2Map);
  CInUnitMap* pRight = Indoor();
  CInUnitMap* pLeft = Indoor();
  Link(pJoint->RIGHT_EQUIPMENT, pRight, pJoint);
  Link(pJoint->LEFT_EQUIPMENT, pLeft, pJoint);
  pJoint->MoveWindow(CPoint(100, 200));

  for (int nMode : {0, 1}) {
    SCOPED_TRACE(nMode);
    m_pProject->m_nDrawMode = nMode;
    // Only x changes with the mode. The units move from 270 to 400 while their heights stay at 198
    // and 269, and the lines have to stretch to the new x.
    const int x = nMode == 1 ? 400 : 270;
    pJoint->CalculateNextEquipmentPoint();
    EXPECT_EQ(P(pRight->m_LeftPt), std::make_pair(x, 198));
    EXPECT_EQ(P(pLeft->m_LeftPt), std::make_pair(x, 269));
    m_pEditor->ReDraw(2);
    pJoint->DrawLine();
    auto lines = TakeLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(PointsOf(lines[0]), (Points{{150, 200}, {x, 200}}));
    EXPECT_EQ(PointsOf(lines[1]).back(), std::make_pair(x, 269));
  }
  // A joint in the column rule places a distributor at its own x.
  m_pProject->m_nDrawMode = 1;
  auto* pBox = Add(new CMP4Map);
  Link(pJoint->RIGHT_EQUIPMENT, pBox, pJoint);
  pJoint->CalculateNextEquipmentPoint();
  EXPECT_EQ(P(pBox->m_LeftPt), std::make_pair(270, 198));
  // The unit that the distributor displaced goes back into its outlet; it was still alive, because
  // Link removes only empty outlets.
  Link(pJoint->RIGHT_EQUIPMENT, pRight, pJoint);
}

TEST_F(NodeKinds, BoxesAndJointsBelowAJoint) {
  auto* pTop = Add(new CMP2Map);
  auto* pMid = Add(new CMP2Map);
  auto* pLow = Add(new CMP2Map);
  EXPECT_EQ(pTop->IsHaveMSBoxBelow(), 0);
  EXPECT_EQ(pTop->GetMp2CountBelow(), 0);
  // One joint hangs on a left outlet and the next on a right one, so a count of 2 needs both sides
  // to be followed. The joint that is asked does not count itself.
  Link(pTop->LEFT_EQUIPMENT, pMid, pTop);
  Link(pMid->RIGHT_EQUIPMENT, pLow, pMid);
  EXPECT_EQ(pTop->GetMp2CountBelow(), 2);
  EXPECT_EQ(pTop->IsHaveMSBoxBelow(), 0);
  auto* pBox = Add(new CMSMap(1));
  Link(pLow->LEFT_EQUIPMENT, pBox, pLow);
  EXPECT_EQ(pTop->IsHaveMSBoxBelow(), 1);
  // With joints on both outlets only the right one is searched.
  auto* pRight = Add(new CMP2Map);
  Link(pTop->RIGHT_EQUIPMENT, pRight, pTop);
  EXPECT_EQ(pTop->IsHaveMSBoxBelow(), 0);
  // Unlike the search for a box, the count takes both sides at once: pMid and pLow on the left and
  // pRight on the right.
  EXPECT_EQ(pTop->GetMp2CountBelow(), 3);
}

// ---------------------------------------------------------------------------
// Four-way distributor

TEST_F(NodeKinds, DistributorPlacesAllOutletsAndDrawsToThoseInUse) {
  auto* pBox = Add(new CMP4Map);
  pBox->MoveWindow(CPoint(100, 200));
  ASSERT_EQ(P(pBox->m_BottomPt), std::make_pair(125, 212));
  auto* pJoint = Add(new CMP2Map);
  Link(pBox->NEXTEQUIPMENT4, pJoint, pBox);
  pBox->CalculateNextEquipmentPoint();
  // All four outlets stand 85 to the right of the bottom point. The first is 30 below it and each
  // further one 60 lower: 242, 302, 362 and 422.
  const Points ends = {{210, 242}, {210, 302}, {210, 362}, {210, 422}};
  for (int k = 1; k <= 4; k++) EXPECT_EQ(P(pBox->GetOutlet(k)->m_LeftPt), ends[k - 1]) << k;
  // The distributor does not run the layout of the nodes it places.
  EXPECT_EQ(P(pJoint->RIGHT_EQUIPMENT->m_LeftPt), std::make_pair(0, 0));

  // The lines start 10 apart, with the first outlet taking the rightmost start. Each later line
  // begins further left and turns further down, so it passes below the earlier ones without
  // crossing them. Reversing the starts would make them cross.
  const std::vector<Points> lines = {
      {{140, 212}, {140, 242}, {210, 242}},
      {{130, 212}, {130, 302}, {210, 302}},
      {{120, 212}, {120, 362}, {210, 362}},
      {{110, 212}, {110, 422}, {210, 422}},
  };
  for (double dbZoom : {1.0, 1.25}) {
    m_pEditor->SetZoom(dbZoom);
    for (int nCount = 1; nCount <= 4; nCount++) {
      SCOPED_TRACE(testing::Message() << "count " << nCount << " zoom " << dbZoom);
      // The count decides only how many lines are drawn, beginning with outlet 1. All four outlets
      // were placed above whatever the count was.
      pBox->Count = nCount;
      pBox->DrawLine();
      auto drawn = TakeLines();
      ASSERT_EQ(drawn.size(), static_cast<size_t>(nCount));
      for (int k = 0; k < nCount; k++) {
        EXPECT_EQ(DrawnOf(drawn[k], dbZoom), Zoomed(lines[k], dbZoom));
        EXPECT_EQ(drawn[k]->m_pMap, pBox->GetOutlet(k + 1));
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Mode-selection box

TEST_F(NodeKinds, BoxPortsDropByTheirPositionCounts) {
  auto* pBox = Add(new CMSMap(1));
  pBox->SetCount(6);
  pBox->MoveWindow(CPoint(100, 200));
  ASSERT_EQ(P(pBox->m_BottomPt), std::make_pair(125, 212));
  pBox->CalculateNextEquipmentPoint();
  // Empty outlets everywhere: port k has the position count k.
  for (int k = 1; k <= 6; k++) {
    EXPECT_EQ(pBox->GetBranchAllMp2Count(k), k);
    // The same drop rule as at a joint: position 1 is 60 down and position k is 72 x k down, so
    // port 6 lies at 212 + 432 = 644.
    const int d = k == 1 ? 60 : 72 * k;
    EXPECT_EQ(P(pBox->GetPort(k)->m_LeftPt), std::make_pair(230, 212 + d)) << k;
  }
  EXPECT_EQ(P(pBox->NEXTEQUIPMENT_MAIN->m_LeftPt), std::make_pair(230, 198));
  // Six empty ports count 1 each, plus 1 for the box, which makes 7. The main outlet adds its
  // position only once MAIN_MS is set, giving 8.
  EXPECT_EQ(pBox->GetBranchAllMp2Count(), 7);
  pBox->MAIN_MS = 1;
  EXPECT_EQ(pBox->GetBranchAllMp2Count(), 8);

  // A joint with an indoor unit on each outlet in port 1 pushes port 2 down
  // to 72 x 3 and runs its own layout.
  auto* pJoint = Add(new CMP2Map);
  // Two units on the joint make port 1 two positions deep. Port 2 then has position count 1 + 2 =
  // 3 and moves from 144 to 216 below the bottom point.
  Link(pJoint->LEFT_EQUIPMENT, Indoor(), pJoint);
  Link(pJoint->RIGHT_EQUIPMENT, Indoor(), pJoint);
  Link(pBox->NEXTEQUIPMENT1, pJoint, pBox);
  pBox->CalculateNextEquipmentPoint();
  EXPECT_EQ(P(pBox->NEXTEQUIPMENT2->m_LeftPt), std::make_pair(230, 212 + 216));
  // The joint itself was put at (230, 272), and its right outlet follows at 50 + 120 across and 2
  // up. Unlike a distributor, the box also lays out the joints on its ports.
  EXPECT_EQ(P(pJoint->RIGHT_EQUIPMENT->m_LeftPt), std::make_pair(230 + 50 + 120, 272 - 2));
  EXPECT_EQ(pBox->GetMP2CountAfterMS(), 1);
}

TEST_F(NodeKinds, BoxLinesToPortsInUseAndTheMainOutletAlongPortSix) {
  auto* pBox = Add(new CMSMap(1));
  pBox->MoveWindow(CPoint(100, 200));
  const Points main = {{140, 200}, {230, 200}};
  // Each port's line starts 6 further left than the one before: 140 for port 1, 134 for port 2,
  // and so 110 for port 6. Port 2 lies at position count 2, which is 212 + 144 = 356.
  const Points port1 = {{140, 212}, {140, 272}, {230, 272}};
  const Points port2 = {{134, 212}, {134, 356}, {230, 356}};
  // Port 6 lies at position count 6 (the main outlet and ports 1 to 5).
  const Points along6 = {{110, 212}, {110, 644}, {230, 644}};
  for (double dbZoom : {1.0, 1.5, 0.8}) {
    m_pEditor->SetZoom(dbZoom);
    for (int bMain : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "main " << bMain << " zoom " << dbZoom);
      pBox->MAIN_MS = bMain;
      pBox->DrawLine();
      auto lines = TakeLines();
      std::vector<Points> expected;
      // The order is fixed: the straight main line first, then the ports in use, then the second
      // main line on port 6's route. With the default count of 2, ports 3 to 6 get no lines, yet
      // they still hold positions, so that route ends at 644 all the same.
      if (bMain) expected.push_back(Zoomed(main, dbZoom));
      expected.push_back(Zoomed(port1, dbZoom));
      expected.push_back(Zoomed(port2, dbZoom));
      if (bMain) expected.push_back(Zoomed(along6, dbZoom));
      ASSERT_EQ(lines.size(), expected.size());
      for (size_t i = 0; i < lines.size(); i++) {
        EXPECT_EQ(DrawnOf(lines[i], dbZoom), expected[i]) << i;
        EXPECT_TRUE(lines[i]->GetTitle().IsEmpty());
      }
      if (bMain) {
        // Both the first and the last line lead to the one node on the main outlet.
        EXPECT_EQ(lines.front()->m_pMap, pBox->NEXTEQUIPMENT_MAIN);
        EXPECT_EQ(lines.back()->m_pMap, pBox->NEXTEQUIPMENT_MAIN);
      }
    }
  }
}

TEST_F(NodeKinds, ADamagedPortCountNeverWalksPastTheSixthPort) {
  auto* pBox = Add(new CMSMap(1));
  CInUnitMap* pSixth = Indoor(L"2.5");
  CInUnitMap* pMain = Indoor(L"4.0");
  Link(pBox->NEXTEQUIPMENT6, pSixth, pBox);
  Link(pBox->NEXTEQUIPMENT_MAIN, pMain, pBox);
  auto* pJoint = Add(new CMP2Map);
  Link(pBox->NEXTEQUIPMENT3, pJoint, pBox);
  // Written straight into the field, past SetCount, so that the walks over the ports meet a count
  // above the six ports there are.
  pBox->Count = 9;
  pBox->MoveWindow(CPoint(100, 200));

  // The main outlet, not in use, adds nothing whatever the count says.
  EXPECT_DOUBLE_EQ(pBox->GetLoad(), 2.5);
  EXPECT_DOUBLE_EQ(pBox->GetActualCapcity(), 0.0);
  // 1 for the box, 1 for each of the five ports without a joint, and 2 for the two empty outlets
  // of the joint on port 3.
  EXPECT_EQ(pBox->GetBranchAllMp2Count(), 1 + 5 + 2);
  EXPECT_EQ(pBox->GetMP2CountAfterMS(), 1);
  // Port 6 holds a unit and still index 6 gives null, so this look-up does not take port numbers.
  EXPECT_EQ(pBox->getNextEquipmentMap(6), nullptr);
  pBox->CalculateNextEquipmentPoint();
  pBox->DrawLine();
  EXPECT_EQ(TakeLines().size(), 6u);
  // The walks limit themselves and leave the stored count untouched.
  EXPECT_EQ(pBox->GetCount(), 9);
  // A box built for another style has no ports: every walk copes.
  auto* pBare = Add(new CMSMap(0));
  // Turning the main outlet on in a box that has no outlets makes the walks meet a null main node
  // as well.
  pBare->MAIN_MS = 1;
  pBare->CalculateNextEquipmentPoint();
  pBare->DrawLine();
  EXPECT_TRUE(TakeLines().empty());
  EXPECT_DOUBLE_EQ(pBare->GetLoad(), 0.0);
  EXPECT_EQ(pBare->GetMP2CountAfterMS(), 0);
}

TEST_F(NodeKinds, TheBoxModelChoosesThePicture) {
  auto* pBox = Add(new CMSMap(1));
  EXPECT_EQ(pBox->GetCount(), 2);
  CDrawMSMap* pSymbol = pBox->CreateDrawMSMap();
  m_pEditor->AddObject(pSymbol);
  EXPECT_EQ(pSymbol->GetBmpFile(), BMPFilePath() + L"cs02.bmp");
  struct Case {
    CString model;
    const wchar_t* file;
  };
  // The picture follows the exact model text. A single trailing space after a known model already
  // leads to the general picture, and so does an unknown model.
  const Case cases[] = {
      {GetMS01(), L"cs02.bmp"}, {GetMS02(), L"cs02.bmp"}, {GetMS04(), L"cs04.bmp"},
      {GetMS06(), L"cs06.bmp"}, {L"MSB-99", L"cs.bmp"},   {GetMS06() + L" ", L"cs.bmp"},
  };
  for (const Case& c : cases) {
    pBox->Model = c.model;
    // SetCount refreshes the symbol, as no other call stands between the new model and the check.
    // The count is 6 in every case, which shows that it does not choose the picture.
    pBox->SetCount(6);
    EXPECT_EQ(pSymbol->GetBmpFile(), BMPFilePath() + c.file) << CStringA(c.model).GetString();
  }
  // The wiring symbol takes the same picture and an empty title.
  pBox->m_ElePoint = CPoint(300, 40);
  std::unique_ptr<CElectricMSEntity> pWiring(pBox->CreteElectricMSEntity());
  // The model still has the trailing space from the last case above, so the wiring symbol starts
  // with the general picture.
  EXPECT_EQ(pWiring->GetBmpFile(), BMPFilePath() + L"cs.bmp");
  EXPECT_TRUE(pWiring->GetTitle().IsEmpty());
  EXPECT_EQ(pWiring->m_pMap, pBox);
  EXPECT_EQ(pWiring->m_pt, CPoint(300, 40));
  pBox->Model = GetMS04();
  // Gives the symbol a title that the update has to remove; without it the empty title below would
  // prove nothing.
  pWiring->SetTitle(L"stale");
  pBox->UpdateElectricEntity();
  EXPECT_EQ(pWiring->GetBmpFile(), BMPFilePath() + L"cs04.bmp");
  EXPECT_TRUE(pWiring->GetTitle().IsEmpty());
  // The test owns the wiring symbol and deletes it when the body ends, but the box lives until
  // TearDown. Clearing the pointer keeps the box from holding a deleted symbol.
  pBox->m_pElectricMSEntity = nullptr;
}

TEST_F(NodeKinds, ClearingPortsReplacesTheirNodesWithEmptyOutlets) {
  auto* pBox = Add(new CMSMap(1));
  pBox->SetCount(6);
  std::vector<CInUnitMap*> units;
  for (int k = 1; k <= 6; k++) {
    CInUnitMap* pIn = Indoor();
    // The slot's address gives access to the port field itself, so Link can replace the empty
    // outlet in it.
    Link(*pBox->GetPortSlot(k), pIn, pBox);
    m_pEditor->AddObject(pIn->CreateDrawEntity());
    units.push_back(pIn);
  }
  m_pEditor->AddObject(pBox->CreateDrawMSMap());
  // Six indoor units and the box. The empty outlets are not in the system's list, so replacing
  // them does not alter this count.
  ASSERT_EQ(m_pSystem->GetEquipmentMapCount(), 7);
  ASSERT_EQ(m_Container.GetSize(), 7);

  // Port numbers outside 1 to 6 change nothing, and 7 does not reach the main outlet through this
  // call.
  for (int nPort : {0, 7, -1}) pBox->DeleteEntity(nPort);
  EXPECT_EQ(m_pSystem->GetEquipmentMapCount(), 7);

  // Clears port 3 and every port after it, not port 3 alone. Four of the seven nodes leave the
  // system, so units[2] to units[5] must not be used from here on; ports 1 and 2 keep theirs.
  pBox->DeleteEntity(3);
  EXPECT_EQ(pBox->NEXTEQUIPMENT1, units[0]);
  EXPECT_EQ(pBox->NEXTEQUIPMENT2, units[1]);
  EXPECT_EQ(m_pSystem->GetEquipmentMapCount(), 3);
  for (int k = 3; k <= 6; k++) {
    auto* pEmpty = dynamic_cast<CNILUnitMap*>(pBox->GetPort(k));
    ASSERT_NE(pEmpty, nullptr) << k;
    EXPECT_EQ(pEmpty->m_pParent, pBox);
    EXPECT_TRUE(m_pEditor->IsHave(pEmpty->m_pDrawNILUnitMap));
  }
  // The box and two indoor units keep their symbols, and the four new empty outlets have brought
  // one each.
  EXPECT_EQ(m_Container.GetSize(), 3 + 4);

  // Clearing empty outlets again replaces them (the old ones are deleted), and
  // the main outlet goes the same way.
  pBox->DeleteEntity(5);
  // The argument decides whether the new empty main outlet gets a symbol. After false it has none,
  // after true it has one in the diagram, which brings the total to 8.
  pBox->DeleteSubMS(false);
  EXPECT_EQ(static_cast<CNILUnitMap*>(pBox->NEXTEQUIPMENT_MAIN)->m_pDrawNILUnitMap, nullptr);
  pBox->DeleteSubMS(true);
  ASSERT_EQ(pBox->NEXTEQUIPMENT_MAIN->getType(), EQUIPMENT_NIL);
  EXPECT_EQ(pBox->NEXTEQUIPMENT_MAIN->m_pParent, pBox);
  EXPECT_TRUE(m_pEditor->IsHave(static_cast<CNILUnitMap*>(pBox->NEXTEQUIPMENT_MAIN)->m_pDrawNILUnitMap));
  EXPECT_EQ(m_Container.GetSize(), 3 + 4 + 1);

  // Before a new node goes into a port its node's symbol leaves the diagram.
  pBox->DeleteNext(1);
  EXPECT_EQ(units[0]->m_pDrawInMap, nullptr);
  // Here 7 does stand for the main outlet, unlike in DeleteEntity, and 9 has no effect. The 8
  // symbols less these two leave 6.
  pBox->DeleteNext(7);
  EXPECT_EQ(static_cast<CNILUnitMap*>(pBox->NEXTEQUIPMENT_MAIN)->m_pDrawNILUnitMap, nullptr);
  EXPECT_EQ(m_Container.GetSize(), 3 + 4 - 1);
  pBox->DeleteNext(9);
  // Takes out the box's own symbol and those of its four empty outlets. The symbol of an indoor
  // unit on a port is not the box's to remove, so one remains.
  pBox->DeleteAllEntity();
  EXPECT_EQ(m_Container.GetSize(), 1);  // port 2's indoor unit
}

// ---------------------------------------------------------------------------
// Loads and actual capacities over a small tree

TEST_F(NodeKinds, LoadsAndActualCapacitiesOfJointsDistributorsAndBoxes) {
  // joint: left an indoor unit (2.2), right a distributor with units on
  // outlets 1 (2.8) and 3 (3.6) and a box on outlet 2; the box has a unit on
  // port 1 (1.0), a joint with two units (0.5 + 0.7) on port 2, a unit beyond
  // its count on port 3 (5.0) and a unit on its main outlet (1.5).
  auto* pJoint = Add(new CMP2Map);
  auto* pMp4 = Add(new CMP4Map);
  auto* pBox = Add(new CMSMap(1));
  auto* pInner = Add(new CMP2Map);
  struct Unit {
    // Points at the parent's outlet field and not at the node in it, so the loop below can put a
    // new unit there.
    CEquipmentMap** slot;
    CEquipmentMap* parent;
    const wchar_t* cool;
    double ath;
  };
  const Unit units[] = {
      {&pJoint->LEFT_EQUIPMENT, pJoint, L"2.2", 2.0}, {&pMp4->NEXTEQUIPMENT1, pMp4, L"2.8", 2.6},
      {&pMp4->NEXTEQUIPMENT3, pMp4, L"3.6", 3.3},     {&pBox->NEXTEQUIPMENT1, pBox, L"1.0", 0.9},
      {&pInner->LEFT_EQUIPMENT, pInner, L"0.5", 0.4}, {&pInner->RIGHT_EQUIPMENT, pInner, L"0.7", 0.6},
      {&pBox->NEXTEQUIPMENT3, pBox, L"5.0", 4.5},     {&pBox->NEXTEQUIPMENT_MAIN, pBox, L"1.5", 1.4},
  };
  for (const Unit& u : units) {
    // Every unit gets the same heating capacity of 9, so the heating total simply shows how many
    // units were counted.
    CInUnitMap* pIn = Indoor(u.cool, L"9");
    pIn->m_pUnit->m_dbATH = u.ath;
    Link(*u.slot, pIn, u.parent);
  }
  Link(pJoint->RIGHT_EQUIPMENT, pMp4, pJoint);
  Link(pMp4->NEXTEQUIPMENT2, pBox, pMp4);
  Link(pBox->NEXTEQUIPMENT2, pInner, pBox);

  // Sums of decimal fractions such as 0.5 + 0.7 are not exact in binary, hence a tolerance in
  // place of equality.
  EXPECT_NEAR(pInner->GetLoad(), 1.2, 1e-9);
  EXPECT_NEAR(pBox->GetLoad(), 2.2, 1e-9);  // ports 1 and 2 only
  // The actual capacities follow the same ports as the load: 0.9 on port 1 and 0.4 + 0.6 through
  // the joint on port 2. The 4.5 on port 3 lies beyond the count.
  EXPECT_NEAR(pBox->GetActualCapcity(), 1.9, 1e-9);
  pBox->MAIN_MS = 1;
  // Setting MAIN_MS adds the 1.5 of the main outlet to the 2.2 of the ports. The nodes above see
  // the change at once, since they add up their branches again on each call.
  EXPECT_NEAR(pBox->GetLoad(), 3.7, 1e-9);
  EXPECT_NEAR(pMp4->GetLoad(), 2.8 + 3.6 + 3.7, 1e-9);
  EXPECT_NEAR(pJoint->GetLoad(), 2.2 + 2.8 + 3.6 + 3.7, 1e-9);
  EXPECT_NEAR(pJoint->GetActualCapcity(), 2.0 + 2.6 + 3.3 + 0.9 + 0.4 + 0.6 + 1.4, 1e-9);
  // Asking for one node ignores the count, so the unit on port 3 gives its 5.0 here although the
  // box's total leaves it out.
  EXPECT_NEAR(pBox->GetLoad(pBox->NEXTEQUIPMENT3), 5.0, 1e-9);
  EXPECT_DOUBLE_EQ(pBox->GetLoad(nullptr), 0.0);

  // Selecting by heating turns every load to the heating capacities.
  m_pProject->m_nSelectByCoolOrHeat = 1;
  // Eight units were made and seven count: the one on port 3 is still beyond the box's count.
  EXPECT_NEAR(pJoint->GetLoad(), 9.0 * 7, 1e-9);

  // A distributor adds its outlets whatever its count; it leaves a distributor
  // or an empty outlet out.
  m_pProject->m_nSelectByCoolOrHeat = 0;
  pMp4->Count = 1;
  EXPECT_NEAR(pMp4->GetLoad(), 2.8 + 3.6 + 3.7, 1e-9);
  auto* pNested = Add(new CMP4Map);
  // The nested distributor has a load of 8 of its own, so the unchanged totals show that it is
  // left out and not merely empty.
  Link(pNested->NEXTEQUIPMENT1, Indoor(L"8"), pNested);
  Link(pMp4->NEXTEQUIPMENT4, pNested, pMp4);
  EXPECT_NEAR(pMp4->GetLoad(), 2.8 + 3.6 + 3.7, 1e-9);
  EXPECT_NEAR(pJoint->GetLoad(), 2.2 + 2.8 + 3.6 + 3.7, 1e-9);
}

TEST_F(NodeKinds, AnAhuKitAddsItsLoadToABoxButNotItsActualCapacity) {
  auto* pBox = Add(new CMSMap(1));
  // The kit is told its box in the constructor, but it still has to be added to the system and
  // linked into the port, as any other node.
  auto* pKit = new CAHUBoxMap(pBox);
  m_pSystem->AddEquipmentMap(pKit);
  Link(pBox->NEXTEQUIPMENT1, pKit, pBox);
  EXPECT_DOUBLE_EQ(pBox->GetActualCapcity(), 0.0);
  // Compares with what the kit itself reports, so the test holds whatever load a new kit has. In
  // the layout the kit takes one position.
  EXPECT_DOUBLE_EQ(pBox->GetLoad(), pKit->GetLoad());
  EXPECT_EQ(pBox->GetBranchAllMp2Count(pKit), 1);
}

// ---------------------------------------------------------------------------
// Indoor unit

TEST_F(NodeKinds, IndoorLoadAndActualCapacityRule) {
  // A unit without a record gives zero for every capacity, and its label falls back to a fixed
  // text with the number 0.
  auto* pLone = Add(new CInUnitMap);
  EXPECT_DOUBLE_EQ(pLone->GetLoad(), 0.0);
  EXPECT_DOUBLE_EQ(pLone->GetActualCapcity(), 0.0);
  EXPECT_DOUBLE_EQ(pLone->GetActiveSH(), 0.0);
  EXPECT_TRUE(pLone->GetElectricTitle() == L"IDU0");
  EXPECT_EQ(pLone->IsBrioIdu(), 0);

  CInUnitMap* pIn = Indoor(L"2.8", L"3.2");
  CUnit& unit = *pIn->m_pUnit;
  unit.m_dbATH = 2.5;
  unit.m_dbASH = 1.9;
  unit.m_dbAHC = 0.0;
  unit.m_szActualCapacityTH = L"2.1";
  unit.m_szActualCapacitySH = L"1.6";
  unit.m_szActualCapacityHC = L"2.9";
  // The distance to the first branch reduces or keeps the capacity through a factor. The expected
  // values take it from the same function, once for cooling and once for heating, so the cases
  // test which capacity is chosen and not the factor itself.
  pIn->SetLengthToFirstBranch(30);
  const double fCool = GetFactorIDUToFirstBranch(30, 0);
  const double fHeat = GetFactorIDUToFirstBranch(30, 1);

  struct Case {
    const char* what;
    double allATH, allAHC;
    const wchar_t* outTH;
    const wchar_t* outHC;
    double th, sh, hc;
  };
  // When the indoor total is strictly above the outdoor unit's capacity, the actual capacity text
  // is used: 10 against 8 gives 2.1. A total that is equal or below, or an outdoor text of 0,
  // gives the unit's own 2.5. Heating shows 2.9 in every case because the unit's own heating value
  // is still 0 and the text stands in for it.
  const Case cases[] = {
      {"indoor total above the outdoor unit", 10, 12, L"8", L"9", 2.1, 1.6, 2.9},
      {"outdoor text 0", 10, 12, L"0", L"0", 2.5, 1.9, 2.9},
      {"indoor total below", 7, 8, L"8", L"9", 2.5, 1.9, 2.9},
      {"indoor total equal", 8, 9, L"8", L"9", 2.5, 1.9, 2.9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_pSystem->m_dbAllATH = c.allATH;
    m_pSystem->m_dbAllAHC = c.allAHC;
    m_pSystem->m_OutUnit.m_szActualCapacityTH = c.outTH;
    m_pSystem->m_OutUnit.m_szActualCapacityHC = c.outHC;
    EXPECT_NEAR(pIn->GetActiveTH(), c.th * fCool, 1e-9);
    EXPECT_NEAR(pIn->GetActiveSH(), c.sh * fCool, 1e-9);
    EXPECT_NEAR(pIn->GetActiveHC(), c.hc * fHeat, 1e-9);
  }
  // The unit's own heating capacity counts once it is positive.
  unit.m_dbAHC = 3.0;
  // The totals are still those of the last case, 9 against 9, so only the new positive value can
  // have changed the result.
  EXPECT_NEAR(pIn->GetActiveHC(), 3.0 * fHeat, 1e-9);

  // The load is the capacity text of the record without any factor, while the actual capacity is
  // the corrected one. The project's cooling or heating choice switches both.
  EXPECT_DOUBLE_EQ(pIn->GetLoad(), 2.8);
  EXPECT_NEAR(pIn->GetActualCapcity(), 2.5 * fCool, 1e-9);
  m_pProject->m_nSelectByCoolOrHeat = 1;
  EXPECT_DOUBLE_EQ(pIn->GetLoad(), 3.2);
  EXPECT_NEAR(pIn->GetActualCapcity(), 3.0 * fHeat, 1e-9);

  // With AHUs in the system the indoor total counts their load as well: the
  // indoor units alone stay below the outdoor unit, with the AHU they exceed it.
  m_pSystem->m_dbAllATH = 7;
  m_pSystem->m_OutUnit.m_szActualCapacityTH = L"8";
  Add(new CAHUBoxMap(nullptr));
  // The indoor units alone give 7, which is below 8. The added 3 makes 10, and the unit goes over
  // to the actual capacity texts 2.1 and 1.6.
  Add(new CAHUMap(nullptr))->SetLoad(3);
  EXPECT_DOUBLE_EQ(m_pSystem->GetAllATH(), 10);
  EXPECT_NEAR(pIn->GetActiveTH(), 2.1 * fCool, 1e-9);
  EXPECT_NEAR(pIn->GetActiveSH(), 1.6 * fCool, 1e-9);
}

TEST_F(NodeKinds, WiringLabelOfTheIndoorUnit) {
  // The label counts the rows linked to the room itself: rows elsewhere in
  // the project whose unit names the room do not count, and the position is
  // the unit's place among the room's numbered rows.
  CFloor floor;
  CRoom room;
  room.m_szRoomNo = L"R12";
  room.m_pFloor = &floor;
  // A linked row stands in two lists, the project's and the room's, and its unit names the room as
  // well. The label depends on the room's list, so leaving out that one step would turn the row
  // into a stray one.
  auto linkedRow = [&](int nRowNo) {
    auto* pRow = new CRowData;
    pRow->m_pRoom = &room;
    pRow->m_nRowNo = nRowNo;
    pRow->m_Unit.SetRoom(&room);
    m_pProject->m_ListRowData.AddTail(pRow);
    room.m_ListLinkedRow.AddTail(pRow);
    return pRow;
  };
  auto strayRow = [&] {  // names the room but is not among its rows
    auto* pRow = new CRowData;
    pRow->m_Unit.SetRoom(&room);
    m_pProject->m_ListRowData.AddTail(pRow);
    return pRow;
  };
  CRowData* pFirst = linkedRow(1);
  // The stray row goes between the two numbered ones in the project's list. A position taken from
  // that list would give the second row a 3.
  CRowData* pStray = strayRow();
  auto* pIn = Add(new CInUnitMap);
  pIn->m_pUnit = &pFirst->m_Unit;
  pIn->m_nNo = 4;
  m_pProject->m_nSelection = 0;
  EXPECT_EQ(pIn->GetElectricTitle(), CString(L"R12"));  // one linked row, however many name the room

  CRowData* pSecond = linkedRow(2);
  CRowData* pUnnumbered = linkedRow(0);
  // With more than one linked row the label gains a position. A row without a number, or one that
  // is not linked to the room, gets position 1, the same as the first row.
  const struct {
    CRowData* pRow;
    const wchar_t* szLabel;
  } cases[] = {{pFirst, L"R12-1"}, {pSecond, L"R12-2"}, {pUnnumbered, L"R12-1"}, {pStray, L"R12-1"}};
  for (const auto& c : cases) {
    pIn->m_pUnit = &c.pRow->m_Unit;
    EXPECT_EQ(pIn->GetElectricTitle(), CString(c.szLabel));
  }
  pIn->m_pUnit = &pSecond->m_Unit;

  // Selection mode 1 labels by number text, else prefix and number.
  m_pProject->m_nSelection = 1;
  m_pProject->m_szIndoorUnitPrefix = L"IU-";
  EXPECT_EQ(pIn->GetElectricTitle(), CString(L"IU-4"));
  // A number text on the unit wins over the prefix and the number 4.
  pIn->m_szNo = L"A7";
  EXPECT_EQ(pIn->GetElectricTitle(), CString(L"A7"));

  // The wiring symbol carries the label, the draw flag and the position.
  pIn->m_bDrawControlModel = 1;
  pIn->SetElectricPoint(120, 300);
  EXPECT_EQ(pIn->GetElePoint(), CPoint(120, 300));
  std::unique_ptr<CElectricInEntity> pWiring(pIn->CreateElectricEntity());
  EXPECT_EQ(pWiring->GetTitle(), CString(L"A7"));
  EXPECT_EQ(pWiring->m_bDrawControlModel, 1);
  EXPECT_EQ(pWiring->m_pMap, pIn);
  EXPECT_EQ(pWiring->m_pt, CPoint(120, 300));
  // Emptying the number text brings the prefixed number back, but the wiring symbol keeps its old
  // title until the update runs.
  pIn->m_szNo.Empty();
  pIn->UpdateElectricEntity();
  EXPECT_EQ(pWiring->GetTitle(), CString(L"IU-4"));
  EXPECT_EQ(pWiring->m_bDrawControlModel, 0);  // no controller page
  // The test owns the wiring symbol, so the node has to forget it before the symbol is deleted at
  // the end of the body.
  pIn->m_pElectricInEntity = nullptr;
}

TEST_F(NodeKinds, IndoorControllers) {
  auto* pIn = Add(new CInUnitMap);
  auto entry = [](const wchar_t* szModel, int nType) {
    HController c;
    c.m_szModel = szModel;
    c.m_nType = nType;
    return c;
  };
  EXPECT_TRUE(pIn->GetControllerModelOfKind(4).IsEmpty());
  EXPECT_TRUE(pIn->GetControllerModelOfKind(1).IsEmpty());
  // The standard list holds types 0, 1 and 4, the group list one more of type 4 under another
  // model. The checks below can thus tell from the model which list an answer came from.
  pIn->m_ArrayStandardController.Add(entry(L"RC-0", 0));
  pIn->m_ArrayStandardController.Add(entry(L"WC-1", 1));
  pIn->m_ArrayStandardController.Add(entry(L"GC-4", 4));
  pIn->m_ArrayGroupController.Add(entry(L"GRP", 4));
  // The group list comes before the standard one, so GRP hides GC-4. Type 1 is found in the
  // standard list, and type 0 gives nothing although RC-0 has that type.
  EXPECT_EQ(pIn->GetControllerModelOfKind(4), CString(L"GRP"));
  EXPECT_EQ(pIn->GetControllerModelOfKind(1), CString(L"WC-1"));
  EXPECT_TRUE(pIn->GetControllerModelOfKind(0).IsEmpty());

  CString szFirst = L"keep", szSecond = L"keep";
  // A failed look-up must leave the caller's two strings alone, which the text put in beforehand
  // makes visible.
  EXPECT_EQ(pIn->GetWiredControllerModels(4, szFirst, szSecond), 0);
  EXPECT_EQ(szFirst, CString(L"keep"));
  szFirst.Empty();
  szSecond.Empty();
  // Both models come from the standard list: the first is its type 1 entry and the second its type
  // 4 entry, not GRP.
  EXPECT_EQ(pIn->GetWiredControllerModels(1, szFirst, szSecond), 1);
  EXPECT_EQ(szFirst, CString(L"WC-1"));
  EXPECT_EQ(szSecond, CString(L"GC-4"));

  HController found;
  // The second argument picks the list and is not the controller's type: 1 searches the standard
  // list and 4 the group list. That is why GC-4, itself of type 4, is found with 1 and missed with
  // 4. The model compares exactly, including case.
  EXPECT_EQ(pIn->FindController(L"GC-4", 1, found), 1);
  EXPECT_EQ(found.m_nType, 4);
  EXPECT_EQ(pIn->FindController(L"GC-4", 4, found), 0);
  EXPECT_EQ(pIn->FindController(L"GRP", 4, found), 1);
  EXPECT_EQ(pIn->FindController(L"wc-1", 1, found), 0);
  EXPECT_EQ(pIn->IsHaveController(L"GRP"), 1);
  EXPECT_EQ(pIn->IsHaveController(L"RC-0"), 1);
  EXPECT_EQ(pIn->IsHaveController(L"XX"), 0);

  // Without the controller page the default controller is not set, and the
  // unit does not ask again.
  pIn->InitDefaultController();
  EXPECT_EQ(pIn->ControllAr.GetSize(), 0);
  // The flag is set although no controller was found, so this unit will not pick one up later. The
  // next part needs a new unit for that reason.
  EXPECT_EQ(pIn->m_bIsSetedDefaultStandardControl, 1);

  // While this page exists the units can find a default controller in its catalogue.
  CElectricSelectionDlg page;
  CControlStyle wired;
  wired.m_szModel = L"WC-1";
  wired.m_bDefault = 1;
  wired.m_bIsDraw = 1;
  page.m_ControlSystemCatalogue.m_ControllerArray.Add(wired);
  auto* pOther = Add(new CInUnitMap);
  pOther->InitDefaultController();
  // The second call must not add the controller again, so the list still has one entry.
  pOther->InitDefaultController();
  ASSERT_EQ(pOther->ControllAr.GetSize(), 1);
  EXPECT_EQ(pOther->ControllAr[0].m_szControlModel, CString(L"WC-1"));
  EXPECT_EQ(pOther->ControllAr[0].m_bDrawControlModel, 1);
  EXPECT_EQ(pOther->ControllAr[0].m_nNum, 1);
  EXPECT_EQ(pOther->m_szControlModel, CString(L"WC-1"));
  EXPECT_EQ(pOther->m_bDrawControlModel, 1);
  Controller have;
  EXPECT_EQ(pOther->IsHaveControllerModel(L"WC-1", have), 1);
  EXPECT_EQ(have.m_nNum, 1);
  EXPECT_EQ(pOther->IsHaveControllerModel(L"WC-2", have), 0);
  // The page's window does not exist: no wired controller is drawn.
  EXPECT_EQ(pIn->IsDrawWiredController(), 0);
}

TEST_F(NodeKinds, ControlZones) {
  EXPECT_EQ(m_pSystem->GetDefaultControlZoneNo(), 1);
  std::vector<CInUnitMap*> units;
  // Zones 1, 2 and 4 are taken, one of them twice, so the first free number is the gap at 3 and
  // not the 5 after the highest.
  for (int nZone : {1, 2, 4, 2}) {
    units.push_back(Indoor());
    units.back()->m_nControlZoneNo = nZone;
  }
  EXPECT_EQ(m_pSystem->IsUsedControlZoneNo(4), 1);
  EXPECT_EQ(m_pSystem->IsUsedControlZoneNo(3), 0);
  EXPECT_EQ(m_pSystem->GetDefaultControlZoneNo(), 3);

  CArray<CEquipmentMap*, CEquipmentMap*> arSame;
  // The result is 0 when the zone is shared and 1 when the unit is alone in it. The array holds
  // the whole zone, including the unit that was asked, in the order of the system's nodes.
  EXPECT_EQ(units[1]->GetSameZoneUnitsOfMS(arSame), 0);
  ASSERT_EQ(arSame.GetSize(), 2);
  EXPECT_EQ(arSame[0], units[1]);
  EXPECT_EQ(arSame[1], units[3]);
  EXPECT_EQ(units[2]->GetSameZoneUnitsOfMS(arSame), 1);
  // The array held two units before this call and holds one after it, so each call starts it
  // afresh.
  EXPECT_EQ(arSame.GetSize(), 1);

  EXPECT_EQ(units[3]->FindZoneControllerUnit(), nullptr);
  // The flag is put on the later unit of the zone on purpose. The refresh moves it to the first
  // one, so a shared zone has a single carrier.
  units[3]->m_bZoneController = 1;
  units[3]->RefreshDrawControlFlag();
  EXPECT_EQ(units[1]->m_bZoneController, 1);
  EXPECT_EQ(units[3]->m_bZoneController, 0);
  EXPECT_EQ(units[3]->FindZoneControllerUnit(), units[1]);
  units[2]->RefreshDrawControlFlag();
  EXPECT_EQ(units[2]->m_bZoneController, 1);

  // Units given no zone (-1, or a number below 1) are in no group: each is
  // alone in its zone and carries its own zone controller.
  std::vector<CInUnitMap*> loners;
  for (int nZone : {-1, -1, 0}) {
    loners.push_back(Indoor());
    loners.back()->m_nControlZoneNo = nZone;
  }
  for (CInUnitMap* pLoner : loners) {
    EXPECT_EQ(pLoner->GetSameZoneUnitsOfMS(arSame), 1);
    ASSERT_EQ(arSame.GetSize(), 1);
    EXPECT_EQ(arSame[0], pLoner);
    pLoner->RefreshDrawControlFlag();
    EXPECT_EQ(pLoner->m_bZoneController, 1);
    EXPECT_EQ(pLoner->FindZoneControllerUnit(), pLoner);
  }
  // Equal numbers alone do not make a shared zone: both units have -1 and still do not share. A
  // unit always shares with itself.
  EXPECT_FALSE(loners[0]->SharesZoneWith(loners[1]));
  EXPECT_TRUE(loners[0]->SharesZoneWith(loners[0]));
  EXPECT_TRUE(units[1]->SharesZoneWith(units[3]));

  // In a three-pipe system only the units on the boxes' ports count.
  m_pSystem->SetConnectPipeStyle(1);
  auto* pBox = Add(new CMSMap(1));
  // Only the second unit of zone 2 now sits on a port. Asking the first one returns a list that
  // does not contain it, so callers must not expect to find the asking unit there.
  Link(pBox->NEXTEQUIPMENT1, units[3], pBox);
  EXPECT_EQ(units[1]->GetSameZoneUnitsOfMS(arSame), 1);
  ASSERT_EQ(arSame.GetSize(), 1);
  EXPECT_EQ(arSame[0], units[3]);

  // A unit in no system has no zone to search and gets 0 and null.
  CInUnitMap loose;
  EXPECT_EQ(loose.GetSameZoneUnitsOfMS(arSame), 0);
  EXPECT_EQ(loose.FindZoneControllerUnit(), nullptr);
}

TEST_F(NodeKinds, IndoorCopiesAndAssignment) {
  CInUnitMap* pFrom = Indoor(L"2.8");
  pFrom->m_szCoolDryTemp = L"80.6";
  pFrom->m_szHeatDryTemp = L"68";
  pFrom->pipe.m_dbLength = 7.5;
  pFrom->m_Coordinate.z = -2.0;
  pFrom->m_bCheckOverrideProjectDesignPara = 1;
  pFrom->m_nNo = 9;
  pFrom->RoomName = L"Office";
  pFrom->m_szNo = L"X";
  pFrom->m_bZoneController = 1;
  pFrom->m_nControlZoneNo = 1;
  HController c;
  c.m_szModel = L"WC-1";
  pFrom->m_ArrayStandardController.Add(c);

  CInUnitMap* pPasted = Indoor();
  // The text must be gone after the paste: CopyFrom neither keeps the target's number text nor
  // takes over the source's. The zone controller flag is not taken over either, while the number 9
  // and the room name are.
  pPasted->m_szNo = L"keep?";
  pPasted->CopyFrom(pFrom);
  EXPECT_EQ(pPasted->m_szCoolDryTemp, CString(L"80.6"));
  EXPECT_DOUBLE_EQ(pPasted->pipe.m_dbLength, 7.5);
  EXPECT_DOUBLE_EQ(pPasted->m_Coordinate.z, -2.0);
  EXPECT_EQ(pPasted->m_bCheckOverrideProjectDesignPara, 1);
  EXPECT_EQ(pPasted->m_nNo, 9);
  EXPECT_EQ(pPasted->RoomName, CString(L"Office"));
  EXPECT_TRUE(pPasted->m_szNo.IsEmpty());
  EXPECT_EQ(pPasted->m_ArrayStandardController.GetSize(), 1);
  EXPECT_EQ(pPasted->m_bZoneController, 0);

  CInUnitMap* pTo = Indoor(L"1.0");
  // Set so that the assignment has something to reset; afterwards the unit may ask for a default
  // controller again.
  pTo->m_bIsSetedDefaultStandardControl = 1;
  *pTo = *pFrom;
  EXPECT_EQ(pTo->m_pUnit->m_szCapacityTH, CString(L"2.8"));
  // The contents of the record are copied into the target's own record. Sharing the source's
  // record would let a change to one unit alter the other.
  EXPECT_NE(pTo->m_pUnit, pFrom->m_pUnit);
  EXPECT_EQ(pTo->m_szHeatDryTemp, CString(L"68"));
  // Assignment takes the zone controller flag over, where CopyFrom clears it. Both leave the
  // number text empty.
  EXPECT_EQ(pTo->m_bZoneController, 1);
  EXPECT_TRUE(pTo->m_szNo.IsEmpty());
  EXPECT_EQ(pTo->m_bIsSetedDefaultStandardControl, 0);
  EXPECT_EQ(pTo->m_nControlZoneNo, 2);  // the system's first free zone
  EXPECT_DOUBLE_EQ(pTo->pipe.m_dbLength, 7.5);
}

// ---------------------------------------------------------------------------
// Symbols

TEST_F(NodeKinds, RecreatingSymbolsHeldByTheEditorLeavesNoDanglingEntity) {
  auto* pOut = Add(new COutUnitMap);
  CInUnitMap* pIn = Indoor();
  pOut->MoveWindow(CPoint(50, 80));
  pIn->MoveWindow(CPoint(300, 200));
  m_pEditor->AddObject(pOut->CreateDrawEntity());
  m_pEditor->AddObject(pIn->CreateDrawEntity());
  ASSERT_EQ(m_Container.GetSize(), 2);

  // Kept as an address only. It is compared below and never followed, as the symbol may be gone by
  // then.
  CDrawOutMap* pOldOut = pOut->m_pDrawOutMap;
  CDrawOutMap* pNewOut = pOut->CreateDrawEntity();
  // The old symbol has left the diagram and the new one is not in it yet; CreateDrawEntity does
  // not add what it makes. The check for the old address must come before the AddObject call.
  EXPECT_EQ(m_Container.GetSize(), 1);
  EXPECT_FALSE(m_pEditor->IsHave(pOldOut));
  m_pEditor->AddObject(pNewOut);
  EXPECT_EQ(pNewOut->GetRect(), CRect(50, 47, 106, 113));
  EXPECT_EQ(pNewOut->m_pMap, pOut);

  pIn->CreateDrawEntity();  // the old one is taken out of the diagram
  EXPECT_EQ(m_Container.GetSize(), 1);
  // The symbol is 80 by 36 with the node's point at the middle of its left edge, so it reaches
  // from 200 - 18 to 200 + 18.
  EXPECT_EQ(pIn->m_pDrawInMap->GetRect(), CRect(300, 182, 380, 218));
  pIn->CreateDrawEntity();  // a symbol no diagram holds is deleted
  m_pEditor->AddObject(pIn->m_pDrawInMap);
  EXPECT_EQ(m_Container.GetSize(), 2);

  // Taking the symbols out clears the nodes' pointers; doing it twice is harmless.
  for (int i = 0; i < 2; i++) {
    pOut->DeleteAllEntity();
    pIn->DeleteAllEntity();
  }
  EXPECT_EQ(pOut->m_pDrawOutMap, nullptr);
  EXPECT_EQ(pIn->m_pDrawInMap, nullptr);
  EXPECT_EQ(m_Container.GetSize(), 0);
}

TEST_F(NodeKinds, OutletSymbolsLeaveBeforeANewNodeGoesIn) {
  auto* pOut = Add(new COutUnitMap);
  auto* pJoint = Add(new CMP2Map);
  auto* pMp4 = Add(new CMP4Map);
  // Makes the symbol that fits the node's kind and puts it into the diagram. A node of another
  // kind is passed over without a symbol.
  auto show = [&](CEquipmentMap* pNode) {
    if (auto* p = dynamic_cast<CNILUnitMap*>(pNode)) m_pEditor->AddObject(p->CreateDrawEntity());
    if (auto* p = dynamic_cast<CMP2Map*>(pNode)) m_pEditor->AddObject(p->CreateDrawEntity());
    if (auto* p = dynamic_cast<CMP4Map*>(pNode)) m_pEditor->AddObject(p->CreateDrawMp4Map());
  };
  for (CEquipmentMap* pNode : {pOut->NEXTEQUIPMENT, pJoint->LEFT_EQUIPMENT, pJoint->RIGHT_EQUIPMENT,
                               static_cast<CEquipmentMap*>(pMp4), pMp4->NEXTEQUIPMENT2})
    show(pNode);
  ASSERT_EQ(m_Container.GetSize(), 5);
  // Each call takes out the symbol of one outlet, the outdoor unit's and the joint's right one, so
  // 5 become 3. The empty outlet nodes stay in place without a symbol.
  pOut->ConnectOutlet();
  pJoint->ConnectMainOutlet();
  EXPECT_EQ(m_Container.GetSize(), 3);
  EXPECT_EQ(static_cast<CNILUnitMap*>(pJoint->RIGHT_EQUIPMENT)->m_pDrawNILUnitMap, nullptr);
  pJoint->ConnectBranchOutlet();
  EXPECT_EQ(m_Container.GetSize(), 2);
  // A distributor in the outlet keeps its symbol.
  Link(pJoint->LEFT_EQUIPMENT, pMp4, pJoint);
  pJoint->ConnectBranchOutlet();
  EXPECT_EQ(m_Container.GetSize(), 2);
  // Outlet 2 loses its symbol, while 5 is no outlet and does nothing. The distributor's own symbol
  // is the one left.
  pMp4->DeleteNext(2);
  pMp4->DeleteNext(5);
  EXPECT_EQ(m_Container.GetSize(), 1);
  show(pJoint);
  pJoint->DeleteAllEntity();
  pMp4->DeleteAllEntity();
  EXPECT_EQ(m_Container.GetSize(), 0);
}

TEST_F(NodeKinds, SymbolsArePlacedAtTheLeftPoint) {
  auto* pJoint = Add(new CMP2Map);
  auto* pMp4 = Add(new CMP4Map);
  auto* pBox = Add(new CMSMap(1));
  auto* pEmpty = static_cast<CNILUnitMap*>(pJoint->LEFT_EQUIPMENT);
  for (CEquipmentMap* pNode : std::initializer_list<CEquipmentMap*>{pJoint, pMp4, pBox, pEmpty})
    pNode->MoveWindow(CPoint(100, 200));
  // The nodes were moved before their symbols are made, and the symbols take over the place. At 50
  // by 24 around a left point of (100, 200) they run from 188 to 212.
  m_pEditor->AddObject(pJoint->CreateDrawEntity());
  m_pEditor->AddObject(pMp4->CreateDrawMp4Map());
  m_pEditor->AddObject(pBox->CreateDrawMSMap());
  m_pEditor->AddObject(pEmpty->CreateDrawEntity());
  for (CEquipmentEntity* pSymbol : {static_cast<CEquipmentEntity*>(pJoint->m_pDrawMp2Map),
                                    static_cast<CEquipmentEntity*>(pMp4->m_pDrawMp4Map),
                                    static_cast<CEquipmentEntity*>(pBox->m_pDrawMSMap)})
    EXPECT_EQ(pSymbol->GetRect(), CRect(100, 188, 150, 212));
  EXPECT_EQ(pEmpty->m_pDrawNILUnitMap->m_pt, CPoint(100, 200));
  EXPECT_EQ(pEmpty->m_pDrawNILUnitMap->m_size, CSize(80, 25));
}

// ---------------------------------------------------------------------------
// Equipment entity

TEST(EquipmentEntity, NewEntityTitleBandAndErrorMarkGeometry) {
  CEquipmentEntity entity;
  // The text is filled first to show that GetError empties it when there is no error.
  CString szError = L"x";
  EXPECT_EQ(entity.GetError(szError), 0);
  EXPECT_TRUE(szError.IsEmpty());
  EXPECT_EQ(entity.m_nKind, -1);

  const CRect rect(100, 200, 180, 236);
  // The title band ends 1 above the symbol, and the error mark ends 1 above the band while
  // reaching 20 further out on each side. Their heights are 12 times the zoom, so at 1.5 the band
  // starts at 199 - 18 = 181 and the mark at 180 - 18 = 162. The widths and the 20 do not scale.
  EXPECT_EQ(CEquipmentEntity::TitleBandRect(rect, 1.0), CRect(100, 187, 180, 199));
  EXPECT_EQ(CEquipmentEntity::TitleBandRect(rect, 1.5), CRect(100, 181, 180, 199));
  EXPECT_EQ(CEquipmentEntity::ErrorMarkRect(rect, 1.0), CRect(80, 174, 200, 186));
  EXPECT_EQ(CEquipmentEntity::ErrorMarkRect(rect, 1.5), CRect(80, 162, 200, 180));

  // A symbol placed by MoveTo is exactly its size, its top half a height above the point.
  CEquipmentEntity symbol(L"T", L"", CSize(80, 36), CPoint(10, 50));
  EXPECT_EQ(symbol.GetRect(), CRect(10, 32, 90, 68));
  symbol.MoveTo(100, 200);
  EXPECT_EQ(symbol.GetRect(), CRect(100, 182, 180, 218));
}

TEST(EquipmentEntity, TextFormAndClone) {
  CEquipmentEntity symbol(L"IDU1", L"pic.bmp", CSize(80, 36), CPoint(10, 50));
  std::unique_ptr<CEntity> pClone(symbol.Clone());
  auto* pCopy = dynamic_cast<CEquipmentEntity*>(pClone.get());
  ASSERT_NE(pCopy, nullptr);
  EXPECT_EQ(pCopy->GetRect(), symbol.GetRect());
  EXPECT_EQ(pCopy->GetTitle(), CString(L"IDU1"));
  // The type name differs from the word in front of the text form: the reader accepts the
  // framework's "basic" and rejects a text that starts with "EQUIPMENT", even with all its fields.
  EXPECT_EQ(pCopy->GetType(), CString(L"EQUIPMENT"));

  // A default entity reads the framework's own text form; anything else is
  // rejected without leaving anything allocated.
  std::unique_ptr<CEntity> pRead(CEquipmentEntity::CreateFromString(L"basic:1,2,81,38,A,B,0;"));
  ASSERT_NE(pRead, nullptr);
  EXPECT_NE(dynamic_cast<CEquipmentEntity*>(pRead.get()), nullptr);
  EXPECT_EQ(pRead->GetRect(), CRect(1, 2, 81, 38));
  EXPECT_EQ(pRead->GetTitle(), CString(L"A"));
  for (const wchar_t* szText : {L"", L"EQUIPMENT:1,2,3,4,A,B,0;", L"basic:1,2,3;", L"garbage"})
    EXPECT_EQ(CEquipmentEntity::CreateFromString(szText), nullptr) << CStringA(szText).GetString();
}

// Draws entities on a white offscreen bitmap and reads pixels back.
class EntityDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    m_hScreen = port::CreateDisplayDC();
    m_dc.CreateCompatibleDC(CDC::FromHandle(m_hScreen));
    // The bitmap has to match the screen and not the memory context. A new memory context holds a
    // monochrome bitmap, and one made to match that could not show red.
    m_bitmap.CreateCompatibleBitmap(CDC::FromHandle(m_hScreen), 300, 300);
    m_pOld = m_dc.SelectObject(&m_bitmap);
    m_dc.FillSolidRect(0, 0, 300, 300, RGB(255, 255, 255));
  }
  void TearDown() override {
    // The bitmap is a later member than the context and so is destroyed first. It must be out of
    // the context by then, since a selected bitmap cannot be deleted properly.
    m_dc.SelectObject(m_pOld);
    DeleteDC(m_hScreen);
  }
  int Count(CRect rect, std::function<bool(COLORREF)> test) {
    int n = 0;
    // The right and bottom edges are left out, as usual for rectangles. Keep the area inside the
    // 300 by 300 bitmap: GetPixel gives an invalid colour outside it, which a test for "not white"
    // would count.
    for (int y = rect.top; y < rect.bottom; y++)
      for (int x = rect.left; x < rect.right; x++)
        if (test(m_dc.GetPixel(x, y))) n++;
    return n;
  }
  // The limits leave room for smoothed text edges, and no colour can be both red and dark, because
  // red needs more than 200 in the channel where dark allows less than 100.
  static bool IsRed(COLORREF cr) { return GetRValue(cr) > 200 && GetGValue(cr) < 80 && GetBValue(cr) < 80; }
  static bool IsDark(COLORREF cr) { return GetRValue(cr) < 100 && GetGValue(cr) < 100 && GetBValue(cr) < 100; }

  HDC m_hScreen = nullptr;
  CDC m_dc;
  CBitmap m_bitmap;
  CBitmap* m_pOld = nullptr;
};

TEST_F(EntityDrawing, AMissingOrUnreadablePictureDrawsOnlyTheTitle) {
  testsupport::TempFolder folder;
  { std::ofstream(folder.Path() / "broken.bmp") << "not a bitmap"; }
  for (const CString& szPicture : {CString(L"/nowhere/missing.bmp"), folder.Win("broken.bmp")}) {
    SCOPED_TRACE(CStringA(szPicture).GetString());
    // Wipes the bitmap for each picture, otherwise the title from the pass before would be counted
    // again.
    m_dc.FillSolidRect(0, 0, 300, 300, RGB(255, 255, 255));
    CEquipmentEntity entity(L"IDU12", szPicture, CSize(80, 36), CPoint(100, 150));
    entity.SetIsShowTitle(1);
    const CRect rect = entity.GetRect();
    entity.Draw(&m_dc, rect);
    // The symbol's own area stays clear while the title appears in the band above it. With the
    // title switched off, nothing at all may be drawn, not even a replacement for the picture.
    EXPECT_EQ(Count(rect, IsDark), 0);
    EXPECT_GT(Count(CEquipmentEntity::TitleBandRect(rect, 1.0), IsDark), 0);
    entity.SetIsShowTitle(0);
    m_dc.FillSolidRect(0, 0, 300, 300, RGB(255, 255, 255));
    entity.Draw(&m_dc, rect);
    EXPECT_EQ(Count(CRect(0, 0, 300, 300), IsDark), 0);
  }
}

TEST_F(EntityDrawing, ThePictureIsFittedIntoTheRectangle) {
  const CString szPicture = BMPFilePath() + L"ODU1.bmp";
  const CSize picture = GetBmpSize(szPicture);
  // Stops here if the picture cannot be read; the fitted rectangle is worked out from its size.
  ASSERT_GT(picture.cx, 0);
  CEquipmentEntity entity(L"ODU1", szPicture, CSize(56, 66), CPoint(100, 150));
  const CRect rect = entity.GetRect();
  const CRect fitted = StretchRect(rect, picture.cx, picture.cy);
  entity.Draw(&m_dc, rect);
  auto notWhite = [](COLORREF cr) { return cr != RGB(255, 255, 255); };
  EXPECT_GT(Count(fitted, notWhite), 0);
  // Equal counts for the whole bitmap and for the fitted rectangle mean that no pixel was drawn
  // outside it. The check above rules out that both are zero.
  EXPECT_EQ(Count(CRect(0, 0, 300, 300), notWhite), Count(fitted, notWhite));
}

TEST_F(EntityDrawing, ErrorMarkAndSelectedErrorText) {
  CEquipmentEntity entity(L"", L"", CSize(80, 36), CPoint(100, 150));
  const CRect rect = entity.GetRect();
  entity.ShowError(&m_dc, rect);
  EXPECT_EQ(Count(CRect(0, 0, 300, 300), IsRed), 0);

  entity.SetError(1, L"Pipe too long");
  entity.ShowError(&m_dc, rect);
  const CRect mark = CEquipmentEntity::ErrorMarkRect(rect, 1.0);
  // Taken while the entity is not selected, as the measure that the longer text has to exceed.
  const int nMark = Count(mark, IsRed);
  EXPECT_GT(nMark, 0);

  // The mark must be wiped first, or its pixels would add to those of the error text.
  m_dc.FillSolidRect(0, 0, 300, 300, RGB(255, 255, 255));
  entity.Select(TRUE);
  entity.ShowError(&m_dc, rect);
  // The text starts at the mark's left, 10 above it, and is wider than "!".
  EXPECT_GT(Count(CRect(mark.left, mark.top - 10, 300, mark.bottom), IsRed), nMark);
  // ShowError draws in red and has to put the text colour back, or later texts on the same context
  // would come out red.
  EXPECT_EQ(m_dc.GetTextColor(), RGB(0, 0, 0));
}

TEST_F(EntityDrawing, SelectionMarkersOnTheCornersOnly) {
  CEquipmentEntity entity(L"", L"", CSize(80, 36), CPoint(100, 150));
  entity.Select(TRUE);
  entity.DrawObject(&m_dc, 1.0);
  const CRect rect = entity.GetRect();
  // The right and bottom edges lie just outside the rectangle's own pixels, so the markers have to
  // reach over the corners. The middles of the top and left edges stay free.
  for (CPoint pt : {rect.TopLeft(), CPoint(rect.right, rect.top), CPoint(rect.left, rect.bottom), rect.BottomRight()})
    EXPECT_TRUE(IsDark(m_dc.GetPixel(pt.x, pt.y))) << pt.x << "," << pt.y;
  for (CPoint pt : {CPoint(rect.CenterPoint().x, rect.top), CPoint(rect.left, rect.CenterPoint().y)})
    EXPECT_FALSE(IsDark(m_dc.GetPixel(pt.x, pt.y))) << pt.x << "," << pt.y;
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// The outdoor combination's modules and the indoor catalogue, over the demo
// product database.

class OutdoorModules : public ProductDbTest {
 protected:
  void SetUp() override {
    // The override replaces the base fixture's set-up, so that has to be called by hand, and
    // before the parts that use the database.
    ProductDbTest::SetUp();
    m_Catalogue.Install();
    CIndexContent& record = m_Catalogue.Add(L"Heat pump outdoor unit");
    record.m_szTableName = L"ODU_HPX_COMBINATION";
    // The table name must be in the record before the unit is matched to it. The node then gets
    // the unit's address; the unit is declared before the node and so outlives it.
    MatchRecord(m_Unit, record);
    m_Unit.m_szNo = L"ODU1";
    m_Node.SetOutUnit(&m_Unit);
  }
  // A module record with the unit's keys, as the split makes it.
  CString ModuleFuse(const wchar_t* szModel) {
    // Builds a module on its own from the same record and asks it for its fuse. The expected texts
    // thus come from the database and not from numbers written into the test.
    COutUnit module;
    MatchRecord(module, m_Catalogue.m_arrIndexContent[0]);
    module.m_szModel = szModel;
    return module.GetMaxFuseAmps();
  }

  TestCatalogue m_Catalogue;
  COutUnit m_Unit;
  COutUnitMap m_Node;
};

TEST_F(OutdoorModules, ACombinationSplitsIntoItsModules) {
  m_Unit.m_szModel = L"HPX-504";
  CStringArray arPictures, arFuses;
  ASSERT_EQ(m_Node.GetModuleSymbolFiles(arPictures, arFuses), 1);
  ASSERT_EQ(arPictures.GetSize(), 2);
  ASSERT_EQ(arFuses.GetSize(), 2);
  EXPECT_EQ(arPictures[0], BMPFilePath() + L"ODU1.bmp");
  EXPECT_EQ(arPictures[1], BMPFilePath() + L"ODU1.bmp");
  // Without this check two empty fuse texts would also compare equal. The modules come in the
  // order of the combination: 224 and 280 make 504.
  EXPECT_FALSE(ModuleFuse(L"HPX-224").IsEmpty());
  EXPECT_EQ(arFuses[0], ModuleFuse(L"HPX-224"));
  EXPECT_EQ(arFuses[1], ModuleFuse(L"HPX-280"));

  // The wiring symbol shows the modules, titled with the unit's number text.
  std::unique_ptr<CElectricOutEntity> pWiring(m_Node.CreateElectricEntity());
  EXPECT_EQ(pWiring->GetTitle(), CString(L"ODU1"));
  EXPECT_EQ(pWiring->m_BmpFileAr.GetSize(), 2);
  EXPECT_EQ(pWiring->m_pMap, &m_Node);
  EXPECT_EQ(pWiring->m_pt, CPoint(150, 100));
  EXPECT_EQ(m_Node.m_pElectricOutEntity, pWiring.get());

  // A single module falls back to the unit's one picture.
  m_Unit.m_szModel = L"HPX-224";
  m_Unit.m_szNo = L"ODU2";
  m_Node.UpdateElectricEntity();
  EXPECT_EQ(pWiring->GetTitle(), CString(L"ODU2"));
  EXPECT_EQ(pWiring->GetBmpFile(), m_Unit.GetBMPFile());
  // The node is a fixture member and outlives the wiring symbol, which is deleted at the end of
  // this body, so the pointer is cleared here.
  m_Node.m_pElectricOutEntity = nullptr;
}

TEST_F(OutdoorModules, NoSplitWithoutACombinationTableOrRow) {
  struct Case {
    const wchar_t* table;
    const wchar_t* model;
  };
  const Case cases[] = {
      {L"ODU_HPX_COMBINATION", L"HPX-224"},   // empty "_Model"
      {L"ODU_HPX_COMBINATION", L"HPX-9999"},  // no row
      {L"ODU_HPX_COMBINATION", L"hpx-504"},   // the model compares exactly
      {L"COMBINATION_HPX", L"HPX-504"},       // "COMBINATION" at the first character
      {L"ODU_HPX", L"HPX-504"},               // no "COMBINATION"
      {L"NOPE_X_COMBINATION", L"HPX-504"},    // no model table: no message
      {L"X'; DROP TABLE [_INDEX]; --COMBINATION", L"HPX-504"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CStringA(c.table).GetString());
    m_Catalogue.m_arrIndexContent[0].m_szTableName = c.table;
    m_Unit.m_szModel = c.model;
    CStringArray arPictures, arFuses;
    EXPECT_EQ(m_Node.GetModuleSymbolFiles(arPictures, arFuses), 0);
    // For HPX-224 only the result 0 is required; what the arrays hold in that case is left open.
    if (CString(c.model) != L"HPX-224") {
      EXPECT_EQ(arPictures.GetSize(), 0);
    }
  }
  // The last table name contains a statement that would remove the index table. That the table
  // still has rows shows the name was not run as part of a query.
  EXPECT_GT(CountRows(L"select * From [_INDEX]"), 0);
  COutUnitMap bare;
  CStringArray arPictures, arFuses;
  EXPECT_EQ(bare.GetModuleSymbolFiles(arPictures, arFuses), 0);
}

TEST_F(OutdoorModules, ActualCapacityTextsOnlyWithASystem) {
  m_Unit.m_szModel = L"HPX-280";
  // A marker text: it must survive the first call, because without a system there is nothing to
  // calculate from, and it must be replaced by the second.
  m_Unit.m_szODUActualCapacityTH = L"untouched";
  m_Node.CalActiveLoad();
  EXPECT_EQ(m_Unit.m_szODUActualCapacityTH, CString(L"untouched"));
  CUnitSystem system(2);
  m_Node.SetUnitSystem(&system);
  m_Node.CalActiveLoad();
  // Works out the expected capacities separately, from the unit's own keys and its rated
  // capacities, at 100.0. They are written with one decimal, since the node stores texts and not
  // numbers.
  CAutoSelectOutdoorUnit select(&system, m_Unit.m_szContents, m_Unit.m_szProductName, m_Unit.m_szRefrigerant,
                                m_Unit.m_szSeries, m_Unit.m_szPrefix);
  select.SetCapacityTH(__tstof(m_Unit.GetCoolCapacity()));
  select.SetCapacityHC(__tstof(m_Unit.GetHeatCapacity()));
  select.GetActiveCapacity(m_Unit.m_szModel, 100.0);
  CString szTH, szHC;
  szTH.Format(L"%.1f", select.GetActualCapacityTH());
  szHC.Format(L"%.1f", select.GetActualCapacityHC());
  EXPECT_EQ(m_Unit.m_szODUActualCapacityTH, szTH);
  EXPECT_EQ(m_Unit.m_szODUActualCapacityHC, szHC);
}

TEST(IndoorCatalogue, BrioIndoorUnitsCompareTheCatalogueTextExactly) {
  TestCatalogue catalogue;
  CIndexContent& record = catalogue.Add(L"Duct", L"Heat Pump", L"HPX");
  record.m_szInOrOut = L"IN";
  CUnit unit;
  MatchRecord(unit, record);
  CInUnitMap node;
  node.m_pUnit = &unit;
  for (auto [szCatalog, nBrio] : {std::pair{L"2nd DC IDU", 1}, {L"2nd DC IDU ", 0}, {L"2ND DC IDU", 0}, {L"", 0}}) {
    // Changes the catalogue after the unit was matched to its record, so the answer must be looked
    // up each time. A trailing space or another case already turns it into 0.
    catalogue.m_arrIndexContent[0].m_szIduCatalog = szCatalog;
    EXPECT_EQ(node.IsBrioIdu(), nBrio) << CStringA(szCatalog).GetString();
  }
}

}  // namespace
