// The piping editor's checks and size helpers, run headless over hand-built
// systems with the demo pipe-size table.
#include <string>
#include <tuple>

#include "DrawEquipmentEditor.h"
#include "MSBoxWalks.h"
#include "MSModel.h"
#include "Metric.h"
#include "PipingCalculation.h"
#include "PipingTree.h"
#include "ProductCatalogue.h"
#include "ProductDbFixture.h"
#include "Project.h"
#include "TestCatalogue.h"
#include "Unit.h"
#include "testsupport/Text.h"

namespace {

CString Inch(const wchar_t* szMillimetre) { return GetBritishPipeSize(szMillimetre); }
using testsupport::Utf8;

class FreshAhu : public CAHUMap {
 public:
  FreshAhu() : CAHUMap(nullptr) { SetAhuFreshUnit(1); }
};

class PipingChecksTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    m_pProject = std::make_unique<CProject>();
  }
  void TearDown() override {
    m_pProject.reset();
    ProductDbTest::TearDown();
  }
  CPipingCalculation& On(PipingTree& tree) {
    m_calc.m_pUnitSystem = &tree.m_system;
    return m_calc;
  }
  // Sets the gas and liquid size of a node's incoming pipe (mm).
  static void Sizes(CEquipmentMap* pNode, const wchar_t* szGas, const wchar_t* szLiquid) {
    pNode->pipe.m_szGasPipe = szGas ? Inch(szGas) : CString();
    pNode->pipe.m_szLiquitPipe = szLiquid ? Inch(szLiquid) : CString();
  }
  static void ExpectSizes(CEquipmentMap* pNode, const wchar_t* szGas, const wchar_t* szLiquid) {
    EXPECT_EQ(Utf8(pNode->pipe.m_szGasPipe), Utf8(Inch(szGas)));
    EXPECT_EQ(Utf8(pNode->pipe.m_szLiquitPipe), Utf8(Inch(szLiquid)));
  }

  std::unique_ptr<CProject> m_pProject;
  CPipingCalculation m_calc;
};

// A two-pipe system: the top joint holds an indoor unit on its branch outlet
// and the lower joint on its main outlet; the lower joint holds an indoor
// unit on its branch outlet, its main outlet stays empty.
struct TwoJoints : PipingTree {
  TwoJoints() : PipingTree(-1) {
    m_pTop = Put(m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMP2Map());
    m_pLeft = Put(m_pTop->LEFT_EQUIPMENT, m_pTop, new LoadedInUnit(3));
    m_pLower = Put(m_pTop->RIGHT_EQUIPMENT, m_pTop, new CMP2Map());
    m_pRight = Put(m_pLower->LEFT_EQUIPMENT, m_pLower, new LoadedInUnit(3));
  }
  CMP2Map* m_pTop;
  LoadedInUnit* m_pLeft;
  CMP2Map* m_pLower;
  LoadedInUnit* m_pRight;
};

TEST_F(PipingChecksTest, FreshAirConditionOverTheDesignTemperatures) {
  struct Case {
    const wchar_t* szCondition;  // null: the demo's condition
    double dbSummer, dbWinter;   // °F
    bool bFresh;
    bool bFit;
  } cases[] = {
      {nullptr, 95, 32, true, true},
      {nullptr, 120, 32, true, false},
      {L"odu_dry_s - 34.999", 95, 32, true, true},  // 95 °F is 35.00
      {L"odu_dry_s - 35", 95, 32, true, false},     // 0 refuses
      // Written with two decimals: 95.008 °F is 35.0044 °C, written 35.00.
      {L"odu_dry_s - 35.002", 95.008, 32, true, false},
      {L"odu_dry_w + 0.001", 95, 32, true, true},
      {L"odu_dry_w + 0.001", 95, 31.9, true, false},
      {L"(odu_dry_s + 1", 95, 32, true, false},  // cannot be evaluated
      {L"", 150, -40, true, true},
      {L"0", 95, 32, false, true},  // without fresh-air units
  };
  for (const Case& c : cases) {
    if (c.szCondition) {
      Execute(L"DELETE FROM __rule_connect_fresh_unit_condition");
      CString szSQL;
      szSQL.Format(L"INSERT INTO __rule_connect_fresh_unit_condition (condition) VALUES ('%s')", c.szCondition);
      Execute(szSQL);
    }
    m_pProject->m_dbSummerDry = c.dbSummer;
    m_pProject->m_dbWinterDry = c.dbWinter;
    PipingTree tree;
    CMP2Map* pJoint = tree.Put(tree.m_pOdu->NEXTEQUIPMENT, tree.m_pOdu, new CMP2Map());
    tree.Put(pJoint->LEFT_EQUIPMENT, pJoint, new LoadedInUnit(5));
    if (c.bFresh) tree.Put(pJoint->RIGHT_EQUIPMENT, pJoint, new FreshAhu());
    EXPECT_EQ(On(tree).IsFitConnectFreshUnitCondition(), c.bFit) << "case " << (&c - cases);
  }
}

TEST_F(PipingChecksTest, IndoorKindIsAllOrNone) {
  TestCatalogue catalogue;
  for (const wchar_t* szKind : {L"2nd DC IDU", L"DC IDU"}) {
    CIndexContent& record = catalogue.Add(szKind, L"Heat Pump", L"TST");
    record.m_szInOrOut = L"IN";
    record.m_szIduCatalog = szKind;
  }
  struct Case {
    int nOfKind, nOther;
    bool bFit;
  } cases[] = {{3, 1, false}, {4, 0, true}, {0, 4, true}, {1, 0, true}, {0, 0, true}};
  for (const Case& c : cases) {
    PipingTree tree;
    CEquipmentMap* pHolder = tree.m_pOdu;
    CEquipmentMap** pSlot = &tree.m_pOdu->NEXTEQUIPMENT;
    for (int i = 0; i < c.nOfKind + c.nOther; i++) {
      auto* pJoint = tree.Put(*pSlot, pHolder, new CMP2Map());
      auto* pUnit = tree.Put(pJoint->LEFT_EQUIPMENT, pJoint, new CInUnitMap());
      pUnit->m_pOwnUnit = new CUnit();
      pUnit->m_pUnit = pUnit->m_pOwnUnit;
      MatchRecord(*pUnit->m_pUnit, catalogue.m_arrIndexContent[i < c.nOfKind ? 0 : 1]);
      pHolder = pJoint;
      pSlot = &pJoint->RIGHT_EQUIPMENT;
    }
    EXPECT_EQ(On(tree).isFitIDUKindMatching(), c.bFit) << c.nOfKind << " of the kind, " << c.nOther << " others";
  }
  g_pProductCatalogue = nullptr;
  m_calc.m_pUnitSystem = nullptr;
  EXPECT_TRUE(m_calc.isFitIDUKindMatching());
}

TEST_F(PipingChecksTest, ShortPipesOfBoxesKitsAndJoints) {
  struct Case {
    const char* szName;
    int nFailingPipe;  // 0: every pipe long enough
  };
  // A three-pipe tree: box (pipe 1) with a kit on port 1 (pipes 2 and 3), a
  // joint on port 2 (pipe 4) with an indoor unit on each outlet (pipes 5, 6).
  struct Tree : PipingTree {
    Tree() : PipingTree(1) {
      m_pBox = Put(m_pOdu->NEXTEQUIPMENT, m_pOdu, new LoadedMSBox(10), 3.0);
      m_pKit = Put(*m_pBox->GetPortSlot(1), m_pBox, new CAHUBoxMap(nullptr), 3.0);
      m_pKit->OutPipe.m_dbLength = 3.0;
      m_pJoint = Put(*m_pBox->GetPortSlot(2), m_pBox, new CMP2Map(), 3.0);
      m_pBranch = Put(m_pJoint->LEFT_EQUIPMENT, m_pJoint, new LoadedInUnit(3), 3.0);
      m_pMain = Put(m_pJoint->RIGHT_EQUIPMENT, m_pJoint, new LoadedInUnit(3), 3.0);
      PIPE* pipes[] = {&m_pBox->pipe, &m_pKit->pipe, &m_pKit->OutPipe, &m_pJoint->pipe, &m_pBranch->pipe, &m_pMain->pipe};
      for (int i = 0; i < 6; i++) pipes[i]->m_nNo = i + 1;
    }
    LoadedMSBox* m_pBox;
    CAHUBoxMap* m_pKit;
    CMP2Map* m_pJoint;
    LoadedInUnit* m_pBranch;
    LoadedInUnit* m_pMain;
  };
  auto check = [&](Tree& tree, int nExpected, const char* szName) {
    const int nResult = On(tree).CalAllPipeMustBeLessThan0_5M(0);
    EXPECT_EQ(nResult, nExpected == 0 ? 1 : 0) << szName;
  };
  {
    Tree tree;
    tree.m_pBox->pipe.m_dbLength = 0.5;  // exactly 0.5 m passes
    check(tree, 0, "all long enough");
  }
  {
    Tree tree;
    tree.m_pKit->OutPipe.m_dbLength = 0.4;
    check(tree, 3, "kit outlet pipe");
  }
  {
    Tree tree;
    tree.m_pMain->pipe.m_dbLength = 0.3;
    tree.m_pBranch->pipe.m_dbLength = 0.2;
    check(tree, 6, "main outlet before branch outlet");
  }
  {
    Tree tree;
    tree.m_pMain->m_pParent = tree.m_pBox;  // an indoor unit is tested only as a joint's outlet
    tree.m_pJoint->RIGHT_EQUIPMENT = nullptr;
    tree.m_pMain->pipe.m_dbLength = 0.1;
    check(tree, 0, "indoor unit below a box");
    tree.m_pJoint->RIGHT_EQUIPMENT = tree.m_pMain;
  }
  // The message names the first short pipe in the project's length unit.
  for (int nUnit : {1, 0}) {
    Tree tree;
    tree.m_pKit->pipe.m_dbLength = 0.4;
    tree.m_pKit->pipe.m_nNo = 7;
    tree.m_pJoint->pipe.m_dbLength = 0.1;
    m_pProject->m_nUnit_Length = nUnit;
    EXPECT_EQ(On(tree).CalAllPipeMustBeLessThan0_5M(1), 0);
    const std::vector<std::string> shown = TakeFailures();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(nUnit == 1 ? "(7) must be greater than 0.5m." : "(7) must be greater than 1.64ft."),
              std::string::npos)
        << shown[0];
  }
}

TEST_F(PipingChecksTest, EditDialogVisibleOnlyThroughTheView) {
  struct View : HPipingCalcView {
    bool IsEditDlgVisible() const override { return m_bVisible; }
    bool m_bVisible = false;
  } view;
  EXPECT_FALSE(m_calc.isHaveEditDlgVisiual());
  m_calc.m_pCalcView = &view;
  EXPECT_FALSE(m_calc.isHaveEditDlgVisiual());
  view.m_bVisible = true;
  EXPECT_TRUE(m_calc.isHaveEditDlgVisiual());
}

TEST_F(PipingChecksTest, TheEditorChecksItsSystem) {
  CDrawEquipmentEditor editor;
  EXPECT_EQ(editor.m_pUnitSystem, nullptr);
  EXPECT_FALSE(editor.isHaveEditDlgVisiual());  // no view yet
  TwoJoints tree;
  tree.m_pLower->pipe.m_dbLength = 0.2;
  editor.m_pUnitSystem = &tree.m_system;
  EXPECT_EQ(editor.CalAllPipeMustBeLessThan0_5M(0), 0);
}

TEST_F(PipingChecksTest, FirstPipeOfAnAhuSystemTakesAtMostTheGasSizeAbove) {
  PipingTree tree(1);
  auto* pBox = tree.Put(tree.m_pOdu->NEXTEQUIPMENT, tree.m_pOdu, new LoadedMSBox(10));
  Sizes(tree.m_pOdu->NEXTEQUIPMENT, L"15.88", L"9.52");
  auto* pLarger = tree.Put(*pBox->GetPortSlot(1), pBox, new CAHUBoxMap(nullptr));
  Sizes(pLarger, L"19.05", L"9.52");
  pLarger->pipe.m_bCustomPipeDN = 1;  // a fixed pipe is changed too
  auto* pSmaller = tree.Put(*pBox->GetPortSlot(2), pBox, new CAHUBoxMap(nullptr));
  Sizes(pSmaller, L"12.7", L"6.35");
  EXPECT_EQ(On(tree).CheckFirstPipeDNMustBeLessUpStreamDN(), 1);
  ExpectSizes(pLarger, L"15.88", L"9.52");
  ExpectSizes(pSmaller, L"12.7", L"6.35");

  PipingTree below(-1);  // a kit right below the outdoor unit keeps its size
  auto* pKit = below.Put(below.m_pOdu->NEXTEQUIPMENT, below.m_pOdu, new CAHUBoxMap(nullptr));
  Sizes(pKit, L"28.58", L"12.7");
  EXPECT_EQ(On(below).CheckFirstPipeDNMustBeLessUpStreamDN(), 1);
  ExpectSizes(pKit, L"28.58", L"12.7");
}

// Outdoor unit, box, joints A and B, indoor unit C on B's branch outlet.
struct BoxChain : PipingTree {
  explicit BoxChain(int nStyle = 1) : PipingTree(nStyle) {
    m_pBox = Put(m_pOdu->NEXTEQUIPMENT, m_pOdu, new LoadedMSBox(20));
    m_pA = Put(*m_pBox->GetPortSlot(1), m_pBox, new CMP2Map());
    m_pB = Put(m_pA->RIGHT_EQUIPMENT, m_pA, new CMP2Map());
    m_pC = Put(m_pB->LEFT_EQUIPMENT, m_pB, new LoadedInUnit(3));
  }
  LoadedMSBox* m_pBox;
  CMP2Map* m_pA;
  CMP2Map* m_pB;
  LoadedInUnit* m_pC;
};

TEST_F(PipingChecksTest, DemandCarriedUpToTheBox) {
  BoxChain tree;
  Sizes(tree.m_pBox, L"22.22", L"12.7");
  Sizes(tree.m_pA, L"12.7", L"9.52");
  Sizes(tree.m_pB, L"12.7", L"6.35");
  Sizes(tree.m_pC, L"12.7", L"6.35");
  On(tree).AmplifyPipeToMS(tree.m_pC, Inch(L"19.05"), Inch(L"9.52"));
  ExpectSizes(tree.m_pC, L"19.05", L"9.52");
  // B carries one step above its own sizes; A one step above its gas size,
  // its liquid size already holds the demand.
  ExpectSizes(tree.m_pB, L"15.88", L"9.52");
  ExpectSizes(tree.m_pA, L"15.88", L"9.52");
  ExpectSizes(tree.m_pBox, L"22.22", L"12.7");

  // A smaller demand changes nothing; a box or no node is left alone.
  On(tree).AmplifyPipeToMS(tree.m_pC, Inch(L"9.52"), Inch(L"6.35"));
  ExpectSizes(tree.m_pC, L"19.05", L"9.52");
  On(tree).AmplifyPipeToMS(tree.m_pBox, Inch(L"28.58"), Inch(L"15.88"));
  ExpectSizes(tree.m_pBox, L"22.22", L"12.7");
  On(tree).AmplifyPipeToMS(nullptr, Inch(L"28.58"), Inch(L"15.88"));

  EXPECT_EQ(m_calc.FindMp2LinkToMs(tree.m_pC), tree.m_pA);
  EXPECT_EQ(m_calc.FindMp2LinkToMs(tree.m_pA), tree.m_pA);
  EXPECT_EQ(m_calc.FindMp2LinkToMs(tree.m_pBox), nullptr);
  EXPECT_EQ(m_calc.FindMp2LinkToMs(nullptr), nullptr);
}

TEST_F(PipingChecksTest, DamagedTreesEndTheWalks) {
  BoxChain tree;
  Sizes(tree.m_pA, L"12.7", L"9.52");
  Sizes(tree.m_pB, L"12.7", L"6.35");
  // A parent loop without a box and a joint that is its own outlet.
  tree.m_pA->m_pParent = tree.m_pB;
  On(tree).AmplifyPipeToMS(tree.m_pC, Inch(L"19.05"), Inch(L"9.52"));
  EXPECT_EQ(m_calc.FindMp2LinkToMs(tree.m_pC), nullptr);
  EXPECT_EQ(FindMSBoxAbove(tree.m_pC), nullptr);
  CEquipmentMap* pLeft = tree.m_pB->LEFT_EQUIPMENT;
  tree.m_pB->LEFT_EQUIPMENT = tree.m_pA;
  m_calc.CheckMP2PipeToInMap(tree.m_pA);
  tree.m_pB->LEFT_EQUIPMENT = pLeft;
  tree.m_pA->m_pParent = tree.m_pBox;
}

TEST_F(PipingChecksTest, JointsLargerThanBothOutletsShrink) {
  TwoJoints tree;
  auto [pTop, pLeft, pLower, pRight] = std::tuple(tree.m_pTop, tree.m_pLeft, tree.m_pLower, tree.m_pRight);
  Sizes(pTop, L"28.58", L"12.7");
  Sizes(pLeft, L"15.88", L"12.7");  // as large as the joint's liquid size
  Sizes(pLower, L"15.88", L"9.52");
  Sizes(pRight, L"12.7", L"6.35");  // the lower joint's other outlet is empty
  m_calc.m_pUnitSystem = &tree.m_system;
  m_calc.CheckMP2PipeToInMap(pTop);
  // A two-pipe system skips 25.4 mm: 28.58 steps down to 22.22.
  ExpectSizes(pTop, L"22.22", L"12.7");
  ExpectSizes(pLower, L"12.7", L"6.35");
  m_calc.CheckMP2PipeToInMap(pLeft);  // not a joint: nothing
  ExpectSizes(pLeft, L"15.88", L"12.7");
}

TEST_F(PipingChecksTest, BentPipeSizesInTableOrder) {
  TwoJoints tree;
  auto [pJoint, pLeft, pLower, pRight] = std::tuple(tree.m_pTop, tree.m_pLeft, tree.m_pLower, tree.m_pRight);
  Sizes(pJoint, L"22.22", L"15.88");
  Sizes(pLeft, L"12.7", L"9.52");
  Sizes(pLower, L"15.88", L"12.7");
  Sizes(pRight, L"12.7", L"9.52");
  pJoint->pipe.m_nBowCount = 1;
  pLeft->pipe.m_nBowCount = 2;
  pRight->pipe.m_nBowCount = 1;  // the same size again
  CArray<PIPESIZE, const PIPESIZE&> sizes;
  sizes.Add(PIPESIZE());
  AnalysisUserBendPipe(&tree.m_system, sizes);
  ASSERT_EQ(sizes.GetSize(), 2);
  EXPECT_EQ(sizes[0].szMetric, CString(L"9.52"));
  EXPECT_EQ(sizes[1].szMetric, CString(L"15.88"));

  AnalysisUserBendPipe(nullptr, sizes);
  EXPECT_EQ(sizes.GetSize(), 0);
  sizes.Add(PIPESIZE());
  m_pProject.reset();  // without a project the list stays as it was
  AnalysisUserBendPipe(&tree.m_system, sizes);
  EXPECT_EQ(sizes.GetSize(), 1);
}

TEST_F(PipingChecksTest, BoxAboveAndTheZoneControllerUnit) {
  BoxChain tree;
  tree.m_pC->m_nControlZoneNo = 2;
  auto* pOther = tree.Put(tree.m_pB->RIGHT_EQUIPMENT, tree.m_pB, new LoadedInUnit(3));
  pOther->m_nControlZoneNo = 2;
  pOther->m_bZoneController = 1;
  pOther->m_szControlModel = L"CM-1";
  EXPECT_EQ(FindMSBoxAbove(tree.m_pC), tree.m_pBox);
  EXPECT_EQ(FindMSBoxAbove(tree.m_pBox), nullptr);
  EXPECT_EQ(FindMSBoxAbove(nullptr), nullptr);
  CString szModel;
  EXPECT_EQ(FindCopyMSMap(2, szModel, &tree.m_system), tree.m_pBox);
  EXPECT_EQ(szModel, CString(L"CM-1"));
  szModel = L"unchanged";
  EXPECT_EQ(FindCopyMSMap(3, szModel, &tree.m_system), nullptr);
  tree.m_system.SetConnectPipeStyle(-1);
  EXPECT_EQ(FindCopyMSMap(2, szModel, &tree.m_system), nullptr);
  EXPECT_EQ(szModel, CString(L"unchanged"));
  EXPECT_EQ(FindCopyMSMap(2, szModel, nullptr), nullptr);
}

}  // namespace
