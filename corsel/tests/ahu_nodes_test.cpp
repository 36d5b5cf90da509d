// The AHU kit, AHU and AHU branch joint: loads and capacity ranges, layout,
// pipe lines with their labels, symbols and their drawing.
#include <cstring>
#include <vector>

#include "AHUSymbols.h"
#include "AhuDialogs.h"
#include "AhuTree.h"
#include "DrawEquipmentEditor.h"
#include "ElectricEntity.h"
#include "EquipmentSymbols.h"
#include "PipeLineEntity.h"
#include "ProductDbFixture.h"
#include "Project.h"
#include "ResourceDll.h"
#include "UnitSystem.h"
#include "testsupport/Output.h"
#include "testsupport/Text.h"

namespace {

// Kits K1 (5 kW) and K2 (7 kW) merge in the AHU branch joint J1, J1 and kit
// K3 (11 kW) in J2, which leads to the AHU (20 kW); kit KX (13 kW) reaches the
// AHU through extra link 2. Each kit's range is its capacity -1 to +1.
struct Merged {
  explicit Merged(AhuTree& t) {
    pK1 = Kit(t, 5);
    pK2 = Kit(t, 7);
    pK3 = Kit(t, 11);
    pKX = Kit(t, 13);
    pJ1 = t.AhuJoint(pK1, pK2);
    pJ2 = t.AhuJoint(pJ1, pK3);
    pAhu = t.Ahu(pJ2);
    pAhu->SetLoad(20);
  }
  static CAHUBoxMap* Kit(AhuTree& t, double dbCapacity) {
    CAHUBoxMap* pKit = t.New<CAHUBoxMap>(nullptr);
    pKit->SetCapacity(dbCapacity);
    pKit->SetCapacityMin(dbCapacity - 1);
    pKit->SetCapacityMax(dbCapacity + 1);
    return pKit;
  }
  CAHUBoxMap *pK1, *pK2, *pK3, *pKX;
  CAHUMP2Map *pJ1, *pJ2;
  CAHUMap* pAhu;
};

TEST(AhuNodeLoads, KitsJointsAndTheAhu) {
  AhuTree t;
  Merged m(t);
  // Kits into joints serve their own capacity.
  EXPECT_DOUBLE_EQ(m.pK1->GetLoad(), 5);
  EXPECT_DOUBLE_EQ(m.pJ1->GetLinkAhuBoxLoad(), 12);
  EXPECT_DOUBLE_EQ(m.pJ2->GetLinkAhuBoxLoad(), 23);
  EXPECT_DOUBLE_EQ(m.pJ1->GetLoad(), 12);  // toward a joint: the kits upstream
  EXPECT_DOUBLE_EQ(m.pJ2->GetLoad(), 20);  // toward the AHU: its load

  // A kit straight into an AHU serves the AHU's load while it is the AHU's
  // only interface, its own capacity once the AHU has a second one.
  CAHUBoxMap* pKit = Merged::Kit(t, 9);
  EXPECT_DOUBLE_EQ(pKit->GetLoad(), 9);  // into its empty outlet
  CAHUMap* pAhu = t.Ahu(pKit);
  pAhu->SetLoad(12.5);
  EXPECT_DOUBLE_EQ(pKit->GetLoad(), 12.5);
  t.Extra(pAhu, 1, m.pKX);
  EXPECT_DOUBLE_EQ(pKit->GetLoad(), 9);
  EXPECT_DOUBLE_EQ(m.pKX->GetLoad(), 13);

  // A joint that reaches its AHU only through an extra link still gives the load.
  CAHUMP2Map* pJoint = t.AhuJoint(Merged::Kit(t, 1), Merged::Kit(t, 2));
  EXPECT_DOUBLE_EQ(pJoint->GetLoad(), 0);  // into its empty outlet
  t.Extra(pAhu, 3, pJoint);
  EXPECT_DOUBLE_EQ(pJoint->GetLoad(), 12.5);
}

// An ordinary branch joint whose two kits feed one AHU stands for the AHU's
// load and actual capacity while every interface of the AHU comes from below
// it; an AHU fed from elsewhere too leaves the joint the sum of its outlets.
TEST(AhuNodeLoads, BranchJointFeedingAWholeAhu) {
  const struct {
    const char* szCase;
    bool bOutsideKit;
    double dbLoad, dbActual;
  } cases[] = {
      {"every interface from below", false, 20, 18},
      {"a third interface from outside", true, 7 + 8, -1},
  };
  for (const auto& c : cases) {
    AhuTree t;
    CMP2Map* pJoint = t.New<CMP2Map>();
    CAHUBoxMap* pRight = t.Kit(pJoint->RIGHT_EQUIPMENT, pJoint);
    CAHUBoxMap* pLeft = t.Kit(pJoint->LEFT_EQUIPMENT, pJoint);
    pRight->SetCapacity(7);
    pLeft->SetCapacity(8);
    CAHUMap* pAhu = t.Ahu(pRight);
    pAhu->SetLoad(20);
    pAhu->m_Unit.m_szActualCapacityTH = L"18";
    t.Extra(pAhu, 1, pLeft);
    if (c.bOutsideKit) {
      CAHUBoxMap* pOutside = t.New<CAHUBoxMap>(nullptr);
      t.Extra(pAhu, 2, pOutside);
    }
    EXPECT_DOUBLE_EQ(pJoint->GetLoad(), c.dbLoad) << c.szCase;
    const double dbActual =
        c.dbActual >= 0 ? c.dbActual : pLeft->GetActualCapcity() + pRight->GetActualCapcity();
    EXPECT_DOUBLE_EQ(pJoint->GetActualCapcity(), dbActual) << c.szCase;
  }
}

TEST(AhuNodeLoads, CapacityRangesOfTheKitsUpstream) {
  AhuTree t;
  Merged m(t);
  t.Extra(m.pAhu, 2, m.pKX);
  double dbMin = 100, dbMax = 200;  // the ranges are added to what the caller holds
  EXPECT_EQ(m.pAhu->GetAhuBoxCapacityRange(dbMin, dbMax), 1);
  EXPECT_DOUBLE_EQ(dbMin, 100 + 4 + 6 + 10);  // the extra link KX is not counted
  EXPECT_DOUBLE_EQ(dbMax, 200 + 6 + 8 + 12);
  dbMin = dbMax = 0;
  EXPECT_EQ(m.pJ1->GetAhuBoxCapacityRange(dbMin, dbMax), 1);
  EXPECT_DOUBLE_EQ(dbMin, 4 + 6);
  EXPECT_DOUBLE_EQ(dbMax, 6 + 8);

  // An AHU under a kit takes that kit's range; without a parent nothing.
  CAHUBoxMap* pKit = Merged::Kit(t, 3);
  dbMin = dbMax = 0;
  t.Ahu(pKit)->GetAhuBoxCapacityRange(dbMin, dbMax);
  EXPECT_DOUBLE_EQ(dbMax, 4);
  CAHUMap* pLone = t.New<CAHUMap>(nullptr);
  dbMin = dbMax = 0;
  EXPECT_EQ(pLone->GetAhuBoxCapacityRange(dbMin, dbMax), 1);
  EXPECT_DOUBLE_EQ(dbMax, 0);
}

TEST(AhuNodeLoads, SetLoadAndTheActualCapacity) {
  CAHUMap ahu(nullptr);
  ahu.SetLoad(12.5);
  EXPECT_EQ(ahu.m_Unit.GetCoolCapacity(), CString(L"12.5"));
  EXPECT_DOUBLE_EQ(ahu.GetLoad(), 12.5);
  const struct {
    const wchar_t* szActual;
    double dbExpected;
  } cases[] = {{L"10", 10}, {L"15", 12.5}, {L"12.5", 12.5}, {L"", 0}};
  for (const auto& c : cases) {
    ahu.m_Unit.m_szActualCapacityTH = c.szActual;
    EXPECT_DOUBLE_EQ(ahu.GetActualCapcity(), c.dbExpected) << CStringA(c.szActual).GetString();
  }
}

// Unread kit ranges come from the demo rule table for the AHU type of the
// kit's system.
class AhuNodeRuleTest : public ProductDbTest {};

TEST_F(AhuNodeRuleTest, UnreadKitRangesAreReadOnce) {
  AhuTree t;
  CUnitSystem system(0);
  system.setAhuType(2);
  CAHUBoxMap* pLeft = t.New<CAHUBoxMap>(nullptr);
  CAHUBoxMap* pRight = t.New<CAHUBoxMap>(nullptr);
  pLeft->SetUnitSystem(&system);
  pRight->SetUnitSystem(&system);
  pLeft->Model = L"AHK-280";  // 22.4 to 33.5 kW for type 2
  pRight->Model = L"AHK-56";  // listed for type 1 only: no row, the range stays 0 to 0
  CAHUMap* pAhu = t.Ahu(t.AhuJoint(pLeft, pRight));
  double dbMin = 0, dbMax = 0;
  pAhu->GetAhuBoxCapacityRange(dbMin, dbMax);
  EXPECT_DOUBLE_EQ(dbMin, 22.4);
  EXPECT_DOUBLE_EQ(dbMax, 33.5);
  EXPECT_DOUBLE_EQ(pLeft->GetCapacity(), 28);
  EXPECT_DOUBLE_EQ(pRight->GetCapacityMax(), 0);
  // A range once read is kept, whatever the model says now.
  pLeft->Model = L"AHK-560";
  dbMin = dbMax = 0;
  pAhu->GetAhuBoxCapacityRange(dbMin, dbMax);
  EXPECT_DOUBLE_EQ(dbMax, 33.5);
}

TEST(AhuLayout, OutletsGrowToTheRightAlongTheRightInputs) {
  AhuTree t;
  CAHUBoxMap* pKit = t.New<CAHUBoxMap>(nullptr);
  pKit->MoveWindow(CPoint(100, 200));  // right point (180, 200)
  EXPECT_EQ(pKit->CalculateNextEquipmentPoint(), pKit->NEXTEQUIPMENT);  // the empty outlet
  EXPECT_EQ(pKit->NEXTEQUIPMENT->m_LeftPt, CPoint(300, 200));

  // A kit into a joint's right input places the joint and, through it, the AHU.
  CAHUBoxMap* pLeft = t.New<CAHUBoxMap>(nullptr);
  pLeft->MoveWindow(CPoint(10, 20));
  CAHUMP2Map* pJoint = t.AhuJoint(pLeft, pKit);
  CAHUMap* pAhu = t.Ahu(pJoint);
  pJoint->m_bConnectNextAHUMapIsAssist = 1;
  EXPECT_EQ(pKit->CalculateNextEquipmentPoint(), pAhu);
  EXPECT_EQ(pJoint->m_LeftPt, CPoint(300, 200));
  EXPECT_EQ(pAhu->m_LeftPt, CPoint(300 + 50 + 120, 200));
  EXPECT_EQ(pJoint->m_bConnectNextAHUMapIsAssist, 0);
  // The left input leaves the joint where it is.
  EXPECT_EQ(pLeft->CalculateNextEquipmentPoint(), pJoint);
  EXPECT_EQ(pJoint->m_LeftPt, CPoint(300, 200));

  // A kit on an extra link is marked as such and does not move the AHU.
  CAHUBoxMap* pExtra = t.New<CAHUBoxMap>(nullptr);
  pExtra->MoveWindow(CPoint(0, 500));
  t.Extra(pAhu, 2, pExtra);
  pExtra->m_bConnectNextAHUMapIsAssist = 0;
  EXPECT_EQ(pExtra->CalculateNextEquipmentPoint(), pExtra);
  EXPECT_EQ(pExtra->m_bConnectNextAHUMapIsAssist, 1);
  EXPECT_EQ(pAhu->m_LeftPt, CPoint(470, 200));

  // A kit that is the AHU's parent places it; as an extra link as well it
  // ends its own line.
  CAHUBoxMap* pBoth = t.New<CAHUBoxMap>(nullptr);
  pBoth->MoveWindow(CPoint(0, 0));
  CAHUMap* pSecond = t.Ahu(pBoth);
  EXPECT_EQ(pBoth->CalculateNextEquipmentPoint(), pSecond);
  EXPECT_EQ(pSecond->m_LeftPt, CPoint(200, 0));
  EXPECT_EQ(pBoth->m_bConnectNextAHUMapIsAssist, 0);
  pSecond->LAST_EQUIPMENT3 = pBoth;
  EXPECT_EQ(pBoth->CalculateNextEquipmentPoint(), pBoth);
  EXPECT_EQ(pBoth->m_bConnectNextAHUMapIsAssist, 1);

  // A joint whose AHU hangs from another node returns the AHU unplaced.
  CAHUMP2Map* pSide = t.AhuJoint(t.New<CAHUBoxMap>(nullptr), t.New<CAHUBoxMap>(nullptr));
  pSide->MoveWindow(CPoint(0, 900));
  t.Extra(pAhu, 1, pSide);
  EXPECT_EQ(pSide->CalculateNextEquipmentPoint(), pAhu);
  EXPECT_EQ(pAhu->m_LeftPt, CPoint(470, 200));
}

// A piping editor over a container, as the piping page holds one.
class AhuEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { m_editor.SetDiagramEntityContainer(&m_container); }

  struct Line {
    std::vector<CPoint> points;
    CString szLabel;
    int nSelector;
    PIPE* pPipe;
  };
  // The lines the node adds at the zoom.
  std::vector<Line> Lines(CEquipmentMap* pNode, double dbZoom = 1) {
    m_editor.SetZoom(dbZoom);
    const INT_PTR nBefore = m_editor.m_PipeLineEntityAr.GetSize();
    pNode->DrawLine();
    std::vector<Line> lines;
    for (INT_PTR i = nBefore; i < m_editor.m_PipeLineEntityAr.GetSize(); i++) {
      CPipeLineEntity* pLine = m_editor.m_PipeLineEntityAr[i];
      EXPECT_EQ(pLine->m_pMap, pNode);
      Line line{{}, pLine->GetTitle(), pLine->m_nPipeKind, pLine->m_pPipe};
      // As the line is drawn at the zoom.
      CArray<CPoint, CPoint> drawn;
      pLine->GetDrawnPoints(dbZoom, drawn);
      line.points.assign(drawn.GetData(), drawn.GetData() + drawn.GetSize());
      lines.push_back(line);
    }
    return lines;
  }

  CContainer m_container;
  CDrawEquipmentEditor m_editor;
  AhuTree m_tree;
};

using Points = std::vector<CPoint>;

TEST_F(AhuEditorTest, KitLinesToTheOutletAndTheAhu) {
  CAHUBoxMap* pKit = m_tree.New<CAHUBoxMap>(nullptr);
  pKit->MoveWindow(CPoint(100, 200));
  pKit->CalculateNextEquipmentPoint();
  auto lines = Lines(pKit);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points, (Points{{180, 200}, {300, 200}}));
  EXPECT_EQ(lines[0].nSelector, 1);
  EXPECT_EQ(lines[0].pPipe, &pKit->OutPipe);
  EXPECT_EQ(Lines(pKit, 2)[0].points, (Points{{360, 400}, {600, 400}}));
  EXPECT_EQ(m_container.GetSize(), 2);

  CAHUMap* pAhu = m_tree.Ahu(pKit);
  pKit->CalculateNextEquipmentPoint();
  lines = Lines(pKit, 1.5);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points, (Points{{270, 300}, {450, 300}}));
  // Parent and extra link at once: both lines.
  pAhu->LAST_EQUIPMENT2 = pKit;
  EXPECT_EQ(Lines(pKit).size(), 2u);
}

TEST_F(AhuEditorTest, KitLinesIntoTheExtraInterfaces) {
  // The AHU (80 x 25) lies at (400, 50): top (440, 38), bottom (440, 62).
  CAHUMap* pAhu = m_tree.New<CAHUMap>(nullptr);
  pAhu->MoveWindow(CPoint(400, 50));
  const struct {
    int nLink;
    int nKitY;
    Points expected;
  } cases[] = {
      {1, 200, {{180, 200}, {424, 200}, {424, 62}}},  // AHU above: into its bottom, a fifth of its width left
      {2, 200, {{180, 200}, {440, 200}, {440, 62}}},
      {3, 200, {{180, 200}, {456, 200}, {456, 62}}},
      {1, 50, {{180, 50}, {424, 50}, {424, 38}}},    // level: into its top
      {3, -40, {{180, -40}, {456, -40}, {456, 38}}},  // AHU below
  };
  for (const auto& c : cases) {
    CAHUBoxMap* pKit = m_tree.New<CAHUBoxMap>(nullptr);
    pKit->MoveWindow(CPoint(100, c.nKitY));
    pAhu->LAST_EQUIPMENT1 = pAhu->LAST_EQUIPMENT2 = pAhu->LAST_EQUIPMENT3 = nullptr;
    m_tree.Extra(pAhu, c.nLink, pKit);
    auto lines = Lines(pKit);
    ASSERT_EQ(lines.size(), 1u) << c.nLink;
    EXPECT_EQ(lines[0].points, c.expected) << c.nLink << " at " << c.nKitY;
  }
}

TEST_F(AhuEditorTest, LinesIntoAhuBranchJointsAndTheirLabels) {
  // Kit R is the right input, kit L (higher up) the left input of joint J.
  CAHUBoxMap* pRight = m_tree.New<CAHUBoxMap>(nullptr);
  CAHUBoxMap* pLeft = m_tree.New<CAHUBoxMap>(nullptr);
  pRight->MoveWindow(CPoint(100, 200));
  pLeft->MoveWindow(CPoint(100, 100));
  CAHUMP2Map* pJoint = m_tree.AhuJoint(pLeft, pRight, 12.34);
  pJoint->pipe.m_nNo = 7;
  pRight->CalculateNextEquipmentPoint();  // J at (300, 200)

  auto lines = Lines(pRight);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points, (Points{{180, 200}, {300, 200}}));
  EXPECT_EQ(lines[0].szLabel, CString());

  const struct {
    int nMode;
    const wchar_t* szGas;
    const wchar_t* szLiquid;
    const wchar_t* szLabel;
  } labels[] = {
      {0, L"", L"", L"PG-7,PL-7,12.3m"},
      {1, L"\u00D815.88", L"\u00D89.52", L"\u00D815.88,\u00D89.52,12.3m"},
      {1, L"\u00D815.88", L"", L"12.3m"},
      {1, L"", L"\u00D89.52", L"12.3m"},
      {2, L"\u00D815.88", L"\u00D89.52", L""},
  };
  for (const auto& c : labels) {
    m_editor.ReDraw(c.nMode);
    pJoint->pipe.m_szGasPipe = c.szGas;
    pJoint->pipe.m_szLiquitPipe = c.szLiquid;
    lines = Lines(pLeft);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].szLabel, CString(c.szLabel)) << c.nMode;
    EXPECT_EQ(lines[0].points, (Points{{300, 209}, {285, 209}, {285, 100}, {180, 100}}));
    EXPECT_EQ(lines[0].pPipe, &pLeft->OutPipe);
  }
  EXPECT_EQ(Lines(pLeft, 2)[0].points, (Points{{600, 418}, {570, 418}, {570, 200}, {360, 200}}));

  // The joint's own line to its empty outlet.
  pJoint->CalculateNextEquipmentPoint();  // outlet at (470, 200)
  lines = Lines(pJoint);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points, (Points{{350, 200}, {470, 200}}));
  EXPECT_EQ(lines[0].nSelector, 0);
  EXPECT_EQ(lines[0].pPipe, &pJoint->pipe);
}

TEST_F(AhuEditorTest, JointLinesByOutlet) {
  // Joints A and B merge in joint C, A as its left input, B as its right.
  auto joint = [&](int x, int y) {
    CAHUMP2Map* pJoint = m_tree.AhuJoint(m_tree.New<CAHUBoxMap>(nullptr), m_tree.New<CAHUBoxMap>(nullptr));
    pJoint->MoveWindow(CPoint(x, y));
    return pJoint;
  };
  CAHUMP2Map* pA = joint(0, 0);
  CAHUMP2Map* pB = joint(0, 100);
  CAHUMP2Map* pC = m_tree.AhuJoint(pA, pB, 4);
  m_editor.ReDraw(0);
  pB->CalculateNextEquipmentPoint();  // C at (170, 100)
  EXPECT_EQ(Lines(pB)[0].points, (Points{{50, 100}, {170, 100}}));
  auto lines = Lines(pA);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points, (Points{{170, 109}, {155, 109}, {155, 0}, {50, 0}}));
  EXPECT_EQ(lines[0].szLabel, CString(L"PG-0,PL-0,4.0m"));  // the outlet joint's pipe
  EXPECT_EQ(lines[0].pPipe, &pA->pipe);

  // Toward the AHU: a line when the joint is its parent, none through an extra link.
  CAHUMap* pAhu = m_tree.Ahu(pC);
  pC->CalculateNextEquipmentPoint();
  EXPECT_EQ(Lines(pC)[0].points, (Points{{220, 100}, {340, 100}}));
  CAHUMP2Map* pD = joint(0, 300);
  m_tree.Extra(pAhu, 1, pD);
  EXPECT_TRUE(Lines(pD).empty());

  // Without an editor no line is made.
  CDrawEquipmentEditor* pSaved = g_pDrawEquipmentEditor;
  g_pDrawEquipmentEditor = nullptr;
  pC->DrawLine();
  g_pDrawEquipmentEditor = pSaved;
  EXPECT_EQ(m_editor.m_PipeLineEntityAr.GetSize(), 3);
}

TEST_F(AhuEditorTest, SymbolsAndTheirRemoval) {
  CAHUBoxMap* pKit = m_tree.New<CAHUBoxMap>(nullptr);
  pKit->MoveWindow(CPoint(100, 200));
  CAHUMP2Map* pJoint = m_tree.New<CAHUMP2Map>();
  pJoint->MoveWindow(CPoint(300, 100));
  CAHUMap* pAhu = m_tree.New<CAHUMap>(nullptr);
  pAhu->MoveWindow(CPoint(500, 40));

  const struct {
    CEquipmentEntity* pSymbol;
    int nKind;
    const wchar_t* szPicture;
    CRect rect;
  } symbols[] = {
      {pKit->CreateDrawEntity(), 6, L"AhuBox.bmp", CRect(100, 182, 180, 218)},
      {pAhu->CreateDrawEntity(), 7, L"AHU.bmp", CRect(500, 22, 580, 58)},
      {pJoint->CreateDrawEntity(), 8, L"Ahump2.bmp", CRect(300, 88, 350, 112)},
  };
  for (const auto& s : symbols) {
    EXPECT_EQ(s.pSymbol->GetKind(), s.nKind);
    EXPECT_EQ(s.pSymbol->GetBmpFile(), BMPFilePath() + s.szPicture);
    EXPECT_EQ(s.pSymbol->GetRect(), s.rect) << s.nKind;
    EXPECT_EQ(s.pSymbol->GetType(), CString(L"EQUIPMENT"));
    EXPECT_EQ(s.pSymbol->m_bShowTitle, 1);
    ASSERT_NE(s.pSymbol->GetPropertyDialog(), nullptr);
    EXPECT_EQ(s.pSymbol->GetPropertyDialog()->GetEntity(), s.pSymbol);
    EXPECT_NE(s.pSymbol->GetPropertyDialog()->m_hWnd, nullptr);
    m_editor.AddObject(s.pSymbol);
  }
  EXPECT_EQ(pKit->m_pDrawAHUBoxMap, symbols[0].pSymbol);
  auto* pKitDialog = dynamic_cast<CEditAhuBoxDlg*>(symbols[0].pSymbol->GetPropertyDialog());
  ASSERT_NE(pKitDialog, nullptr);
  EXPECT_EQ(pKitDialog->m_pMap, pKit);
  auto* pAhuDialog = dynamic_cast<CEditAhuDlg*>(symbols[1].pSymbol->GetPropertyDialog());
  ASSERT_NE(pAhuDialog, nullptr);
  EXPECT_EQ(pAhuDialog->m_pMap, pAhu);

  // The kit and the joint take their empty outlet's symbol along; the AHU only its own.
  auto* pKitOutlet = static_cast<CNILUnitMap*>(pKit->NEXTEQUIPMENT);
  auto* pJointOutlet = static_cast<CNILUnitMap*>(pJoint->NEXTEQUIPMENT);
  for (CNILUnitMap* pOutlet : {pKitOutlet, pJointOutlet}) {
    pOutlet->m_pDrawNILUnitMap = new CDrawNILUnitMap(pOutlet);
    m_editor.AddObject(pOutlet->m_pDrawNILUnitMap);
  }
  EXPECT_EQ(m_container.GetSize(), 5);
  pKit->DeleteAllEntity();
  EXPECT_EQ(pKit->m_pDrawAHUBoxMap, nullptr);
  EXPECT_EQ(pKitOutlet->m_pDrawNILUnitMap, nullptr);
  EXPECT_EQ(m_container.GetSize(), 3);
  pAhu->DeleteAllEntity();
  EXPECT_EQ(pAhu->m_pDrawAHUMap, nullptr);
  pJoint->DeleteAllEntity();
  EXPECT_EQ(pJointOutlet->m_pDrawNILUnitMap, nullptr);
  EXPECT_EQ(m_container.GetSize(), 0);
  pJoint->DeleteAllEntity();  // nothing left to remove
}

TEST(AhuWiringSymbols, CreatedAndRefreshed) {
  CAHUBoxMap kit(nullptr);
  kit.m_nNo = 4;
  kit.SetElePoint(CPoint(30, 60));
  kit.UpdateElectricEntity();  // no symbol yet
  std::unique_ptr<CElectricAhuBoxEntity> pKitSymbol(kit.CreateElectricEntity());
  EXPECT_EQ(kit.m_pElectricAhuBoxEntity, pKitSymbol.get());
  EXPECT_EQ(pKitSymbol->GetTitle(), CString(L"4"));
  EXPECT_EQ(pKitSymbol->GetBmpFile(), BMPFilePath() + L"AhuBox.bmp");
  EXPECT_EQ(pKitSymbol->m_pt, CPoint(30, 60));
  EXPECT_EQ(pKitSymbol->m_pMap, &kit);
  kit.m_nNo = 9;
  pKitSymbol->SetBmpFile(L"other.bmp");
  kit.UpdateElectricEntity();
  EXPECT_EQ(pKitSymbol->GetTitle(), CString(L"9"));
  EXPECT_EQ(pKitSymbol->GetBmpFile(), BMPFilePath() + L"AhuBox.bmp");

  CAHUMap ahu(nullptr);
  ahu.SetElePoint(CPoint(5, 6));
  std::unique_ptr<CElectricAhuEntity> pAhuSymbol(ahu.CreateElectricEntity());
  EXPECT_EQ(pAhuSymbol->GetTitle(), CString());
  EXPECT_EQ(pAhuSymbol->GetBmpFile(), BMPFilePath() + L"AHU.bmp");
  EXPECT_EQ(pAhuSymbol->m_pt, CPoint(5, 6));
  EXPECT_EQ(pAhuSymbol->m_pMap, &ahu);
  pAhuSymbol->SetTitle(L"x");
  ahu.UpdateElectricEntity();
  EXPECT_EQ(pAhuSymbol->GetTitle(), CString());
}

// A device context that keeps every text line drawn through it.
class RecordingDC : public CDC {
 public:
  struct Text {
    CString szText;
    CRect rect;
    UINT nFormat;
  };
  RecordingDC() {
    CreateCompatibleDC(nullptr);
    m_bitmap.CreateBitmap(400, 300, 1, 32, nullptr);
    m_pOldBitmap = SelectObject(&m_bitmap);
  }
  ~RecordingDC() override { SelectObject(m_pOldBitmap); }
  int DrawText(LPCTSTR psz, int nCount, LPRECT pRect, UINT nFormat) override {
    m_texts.push_back({CString(psz, nCount), *pRect, nFormat});
    return CDC::DrawText(psz, nCount, pRect, nFormat);
  }
  BOOL TextOut(int x, int y, LPCTSTR psz, int nCount) override {
    m_texts.push_back({CString(psz, nCount), CRect(x, y, x, y), 0});
    return CDC::TextOut(x, y, psz, nCount);
  }
  std::vector<Text> m_texts;

  // Writes the picture as a 32-bit BMP for people to look at.
  void Save(const std::string& name) {
    BITMAP bm{};
    m_bitmap.GetBitmap(&bm);
    std::vector<uint8_t> bits(static_cast<size_t>(bm.bmWidthBytes) * bm.bmHeight);
    m_bitmap.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
    BITMAPINFOHEADER bih{40, bm.bmWidth, bm.bmHeight, 1, 32, BI_RGB, static_cast<DWORD>(bits.size()), 0, 0, 0, 0};
    std::vector<uint8_t> dib(sizeof(bih));
    std::memcpy(dib.data(), &bih, sizeof(bih));
    for (int y = bm.bmHeight - 1; y >= 0; y--)  // bottom-up rows
      dib.insert(dib.end(), bits.begin() + y * bm.bmWidthBytes, bits.begin() + (y + 1) * bm.bmWidthBytes);
    EXPECT_TRUE(port::WriteBmpFile(CString(testsupport::OutputPath(name).wstring().c_str()), dib.data(), dib.size()));
  }

 private:
  CBitmap m_bitmap;
  CBitmap* m_pOldBitmap = nullptr;
};

// A symbol whose zoom the test sets, as the diagram does before drawing it.
template <class TSymbol>
struct Zoomable : TSymbol {
  using TSymbol::TSymbol;
  using TSymbol::SetZoom;
};

constexpr UINT kCentred = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_CENTER;
constexpr UINT kLeft = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_LEFT;

// Draws the symbol at the zoom and compares the text lines drawn.
void ExpectTexts(CEquipmentEntity& symbol, const CRect& rect, const std::vector<RecordingDC::Text>& expected) {
  RecordingDC dc;
  symbol.Draw(&dc, rect);
  ASSERT_EQ(dc.m_texts.size(), expected.size());
  for (size_t i = 0; i < expected.size(); i++) {
    EXPECT_EQ(dc.m_texts[i].szText, expected[i].szText) << i;
    EXPECT_EQ(dc.m_texts[i].rect, expected[i].rect) << i;
    EXPECT_EQ(dc.m_texts[i].nFormat, expected[i].nFormat) << i;
  }
}

TEST(AhuSymbolDrawing, KitAndJointNumberAndModel) {
  CAHUBoxMap kit(nullptr);
  kit.m_nNo = 3;
  kit.Model = L"AHK-112";
  Zoomable<CDrawAHUBoxMap> symbol(&kit);
  const CRect rect(100, 50, 180, 86);
  const struct {
    double dbZoom;
    CRect number, model;
  } cases[] = {
      {1, CRect(80, 37, 200, 49), CRect(50, 87, 230, 99)},
      {2, CRect(80, 25, 200, 49), CRect(50, 87, 230, 111)},  // 24 high, 25 above the rectangle
  };
  for (const auto& c : cases) {
    symbol.SetZoom(c.dbZoom);
    ExpectTexts(symbol, rect, {{L"(3)", c.number, kCentred}, {L"AHK-112", c.model, kCentred}});
  }
  EXPECT_EQ(symbol.GetTitle(), CString(L"AHK-112"));
  EXPECT_EQ(kit.m_LeftPt, CPoint(100, 68));  // moved to the rectangle's left centre

  // Without the show-text flag only the error mark is drawn; a missing
  // picture changes nothing else.
  symbol.m_bShowTitle = 0;
  symbol.SetBmpFile(L"/nowhere/AhuBox.bmp");
  symbol.SetError(1, L"Kit too small");
  symbol.SetZoom(1);
  ExpectTexts(symbol, rect, {{L"!", CRect(80, 24, 200, 36), kCentred}});
  symbol.Select(TRUE);  // selected, the error text at the mark's corner, 10 above
  ExpectTexts(symbol, rect, {{L"Kit too small", CRect(80, 14, 80, 14), 0}});

  CAHUMP2Map joint;
  joint.m_nNo = 5;
  joint.Model = L"AHJ-02";
  CDrawAHUMP2Map jointSymbol(&joint);
  ExpectTexts(jointSymbol, CRect(0, 0, 50, 24),
              {{L"(5)", CRect(-20, -13, 70, -1), kCentred}, {L"AHJ-02", CRect(-50, 25, 100, 37), kCentred}});
  EXPECT_EQ(jointSymbol.GetTitle(), CString(L"AHJ-02"));
  jointSymbol.m_pMap = nullptr;  // a symbol without its node draws nothing
  ExpectTexts(jointSymbol, CRect(0, 0, 50, 24), {});
}

TEST(AhuSymbolDrawing, AhuNameModelAndCapacities) {
  CProject project;
  project.m_nUnit_Load = 1;  // kW, labelled " kW" after the number's space
  CAHUMap ahu(nullptr);
  ahu.m_nNo = 3;
  ahu.SetLoad(12.5);
  ahu.m_Unit.m_szActualCapacityTH = L"10";
  ahu.m_Unit.m_szActualCapacityHC = L"11";
  ahu.SetModelString(L"AHU-X 12");
  Zoomable<CDrawAHUMap> symbol(&ahu);
  EXPECT_EQ(symbol.GetCapacityText(), CString(L"12.50  kW(10.00  kW)"));
  const CRect rect(100, 50, 180, 86);
  const struct {
    double dbZoom;
    CRect name, model, capacity;
  } cases[] = {
      {1, CRect(181, 70, 311, 82), CRect(181, 56, 571, 68), CRect(100 - 200, 38, 180 + 200, 50)},
      {2, CRect(181, 90, 441, 114), CRect(181, 64, 961, 88), CRect(100 - 400, 26, 180 + 400, 50)},
  };
  for (const auto& c : cases) {
    symbol.SetZoom(c.dbZoom);
    ExpectTexts(symbol, rect,
                {{L"AHU-3", c.name, kLeft}, {L"AHU-X 12", c.model, kLeft}, {L"12.50  kW(10.00  kW)", c.capacity, kCentred}});
  }
  EXPECT_EQ(symbol.GetTitle(), CString(L"AHU-3"));

  // A larger actual capacity shows the load twice; a named AHU shows its
  // name; without a heating capacity no capacity text.
  ahu.m_Unit.m_szActualCapacityTH = L"15";
  EXPECT_EQ(symbol.GetCapacityText(), CString(L"12.50  kW(12.50  kW)"));
  ahu.SetAhuName(L"Lobby");
  for (const wchar_t* szHeating : {L"0", L""}) {
    ahu.m_Unit.m_szActualCapacityHC = szHeating;
    RecordingDC dc;
    symbol.SetZoom(1);
    symbol.Draw(&dc, rect);
    ASSERT_EQ(dc.m_texts.size(), 2u);
    EXPECT_EQ(dc.m_texts[0].szText, CString(L"Lobby"));
  }
}

TEST(AhuSymbolDrawing, PicturesAndTextsOffscreen) {
  CProject project;
  project.m_nUnit_Load = 1;
  CAHUBoxMap kit(nullptr);
  kit.m_nNo = 1;
  kit.Model = L"AHK-224";
  CAHUMap ahu(nullptr);
  ahu.m_nNo = 2;
  ahu.SetLoad(20);
  ahu.m_Unit.m_szActualCapacityTH = L"22.4";
  ahu.m_Unit.m_szActualCapacityHC = L"25";
  ahu.SetModelString(L"AHU 20 kW");
  CAHUMP2Map joint;
  joint.m_nNo = 3;
  joint.Model = L"AHJ-02";
  Zoomable<CDrawAHUBoxMap> kitSymbol(&kit);
  Zoomable<CDrawAHUMap> ahuSymbol(&ahu);
  Zoomable<CDrawAHUMP2Map> jointSymbol(&joint);
  ahuSymbol.SetError(1, L"Kits too small");
  for (double dbZoom : {1.0, 2.0}) {
    RecordingDC dc;
    dc.PatBlt(0, 0, 400, 300, WHITENESS);
    auto at = [&](int x, int y, CSize size) {
      return CRect(x, y, x + static_cast<int>(size.cx * dbZoom), y + static_cast<int>(size.cy * dbZoom));
    };
    const CRect rcKit = at(60, 40, CSize(80, 36));
    const CRect rcAhu = at(60, 190, CSize(80, 36));
    const CRect rcJoint = at(300, 40, CSize(50, 24));
    kitSymbol.SetZoom(dbZoom);
    ahuSymbol.SetZoom(dbZoom);
    jointSymbol.SetZoom(dbZoom);
    kitSymbol.Draw(&dc, rcKit);
    ahuSymbol.Draw(&dc, rcAhu);
    jointSymbol.Draw(&dc, rcJoint);
    // Each picture lies in its rectangle; number and model lines around it.
    for (const CRect& rc : {rcKit, rcAhu, rcJoint}) {
      int nInk = 0;
      for (int x = rc.left; x < rc.right; x += 2)
        for (int y = rc.top; y < rc.bottom; y += 2) nInk += (dc.GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
      EXPECT_GT(nInk, 10) << dbZoom;
    }
    EXPECT_EQ(dc.m_texts.size(), 2u + 4u + 2u);  // the AHU: name, model, capacities, error mark
    dc.Save(dbZoom == 1 ? "ahu_symbols_zoom1.bmp" : "ahu_symbols_zoom2.bmp");
  }
}

}  // namespace
