// The AHU-kit rules, the upstream size check, the nearest-branch limit and
// the mode-selection-box rules over hand-built systems with the demo's rule
// tables; marks are read back from the nodes' symbols.
#include <string>

#include "AHUSymbols.h"
#include "DiagramContainer.h"
#include "DrawEquipmentEditor.h"
#include "EquipmentEntity.h"
#include "Geometry.h"
#include "MSModel.h"
#include "Metric.h"
#include "NodeDrawing.h"
#include "PipingCalculation.h"
#include "PipingTree.h"
#include "ProductCatalogue.h"
#include "ProductDbFixture.h"
#include "Project.h"
#include "Unit.h"
#include "port/responder.h"
#include "testsupport/Text.h"

namespace {

using testsupport::Utf8;

// An indoor unit whose record carries a cooling capacity (kW).
class RatedInUnit : public LoadedInUnit {
 public:
  explicit RatedInUnit(double dbLoad) : LoadedInUnit(dbLoad) {
    m_pOwnUnit = new CUnit();
    m_pUnit = m_pOwnUnit;
    m_pUnit->m_szCapacityTH.Format(L"%g", dbLoad);
  }
};

class PipingRulesTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    m_pProject = std::make_unique<CProject>();
    m_editor.SetDiagramEntityContainer(&m_container);
  }
  void TearDown() override {
    m_pProject.reset();
    ProductDbTest::TearDown();
  }
  // A heat-pump (or heat-recovery) system's outdoor record with its pipe rule loaded.
  CPipingCalculation& On(PipingTree& tree, const wchar_t* szModel = L"HPX-615") {
    COutUnit& out = tree.m_system.m_OutUnit;
    const bool bRecovery = CString(szModel).Left(3) == L"HRX";
    out.m_szModel = szModel;
    out.m_szProductName = bRecovery ? L"Heat recovery outdoor unit" : L"Heat pump outdoor unit";
    out.m_szContents = bRecovery ? L"Heat Recovery" : L"Heat Pump";
    out.m_szRefrigerant = L"R410A";
    out.m_szSeries = bRecovery ? L"VRF_3" : L"VRF_2";
    out.m_szPrefix = bRecovery ? L"HRX" : L"HPX";
    out.m_PipeCalRule.SetSearchIndex(out.GetPipeCalRuleTableName());
    m_calc.m_pUnitSystem = &tree.m_system;
    return m_calc;
  }
  // The node's mark, once it has a symbol in the editor.
  void GiveSymbol(CEquipmentEntity* pSymbol) { m_editor.AddObject(pSymbol); }
  static std::string Mark(CEquipmentMap* pNode) {
    auto* pSymbol = dynamic_cast<CEquipmentEntity*>(TranslateDiagramEntity(pNode));
    CString szError;
    if (!pSymbol || !pSymbol->GetError(szError)) return std::string();
    return Utf8(szError);
  }

  std::unique_ptr<CProject> m_pProject;
  CContainer m_container;
  CDrawEquipmentEditor m_editor;
  CPipingCalculation m_calc;
};

// An outdoor unit, a joint on a 3 m pipe with an indoor unit on its branch
// outlet and a kit (pipe and kit-to-AHU pipe in m) that feeds an AHU alone.
struct KitSystem : PipingTree {
  KitSystem(double dbKitPipe, double dbOutPipe, double dbAhuLoad) {
    m_pJoint = Put(m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMP2Map(), 3);
    Put(m_pJoint->LEFT_EQUIPMENT, m_pJoint, new RatedInUnit(5.6), 3);
    m_pKit = Put(m_pJoint->RIGHT_EQUIPMENT, m_pJoint, new CAHUBoxMap(nullptr), dbKitPipe);
    m_pKit->OutPipe.m_dbLength = dbOutPipe;
    m_pAhu = Put(m_pKit->NEXTEQUIPMENT, m_pKit, new CAHUMap(nullptr), 0);
    m_pAhu->SetLoad(dbAhuLoad);
  }
  CMP2Map* m_pJoint;
  CAHUBoxMap* m_pKit;
  CAHUMap* m_pAhu;
};

TEST_F(PipingRulesTest, KitModelPipesAndAirVolume) {
  KitSystem tree(10, 5, 20);
  CPipingCalculation& calc = On(tree);
  GiveSymbol(tree.m_pAhu->CreateDrawEntity());
  ASSERT_EQ(calc.CalAhuPipeAndModel(&tree.m_system), 1);
  EXPECT_EQ(Utf8(tree.m_pKit->Model), "AHK-224");  // type 1, 14 to 28 kW
  EXPECT_EQ(GetDNValue(tree.m_pKit->OutPipe.m_szLiquitPipe), GetDNValue(GetBritishPipeSize(L"22.22")));
  EXPECT_EQ(GetDNValue(tree.m_pKit->pipe.m_szLiquitPipe), GetDNValue(GetBritishPipeSize(L"12.7")));
  EXPECT_TRUE(tree.m_pKit->OutPipe.m_szGasPipe.IsEmpty());
  // The kit begins its AHU system: the gas size of a joint of its load.
  EXPECT_EQ(GetDNValue(tree.m_pKit->pipe.m_szGasPipe), GetDNValue(GetBritishPipeSize(L"19.05")));
  EXPECT_EQ(tree.m_pKit->GetCapacityMax(), 28);
  EXPECT_EQ(Mark(tree.m_pAhu), "");

  ASSERT_EQ(calc.CalAhuIndoorUnitAirVolume(&tree.m_system), 1);
  EXPECT_EQ(tree.m_pAhu->m_pUnit->m_nAirFlow[0], 4800);  // band (14, 28]
  EXPECT_EQ(tree.m_pAhu->m_pUnit->m_nAirFlow[6], 4800);

  // One kW above the largest kit of the type: the AHU is marked, the box
  // names it, and the kit keeps the model it had (not the last one tried).
  tree.m_pAhu->SetLoad(29);
  tree.m_pKit->Model = L"AHK-56";
  tree.m_pKit->SetCapacityMin(3.6);
  tree.m_pKit->SetCapacityMax(7.1);
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);
  EXPECT_EQ(calc.CalAhuPipeAndModel(&tree.m_system), 0);
  // The range the kits of the type can serve: the smallest kit's minimum
  // (AHK-56, 3.6 kW) to the largest kit's maximum (AHK-224, 28 kW).
  const std::string kRange = "The AHU capacity 29.00 kW lies outside the range its AHU kits can serve, 3.60 kW to 28.00 kW.";
  EXPECT_EQ(Mark(tree.m_pAhu), kRange);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(Utf8(script.Shown()[0].strText), "AHU-0: " + kRange);
  EXPECT_EQ(Utf8(calc.GetFailure()), Utf8(script.Shown()[0].strText));
  EXPECT_EQ(Utf8(tree.m_pKit->Model), "AHK-56");
  EXPECT_EQ(tree.m_pKit->GetCapacityMax(), 7.1);
}

// The kit's pipe runs against their limits; in feet (3.2808398950131 per
// metre, to the tenth) where the project shows lengths in feet.
TEST_F(PipingRulesTest, KitLengthLimits) {
  const struct {
    int nLengthUnit;  // 1 metres, 0 feet
    double dbKitPipe, dbOutPipe;
    int nResult;
    const char* szMark;
  } cases[] = {
      {1, 20, 15, 1, ""},
      {1, 20.01, 5, 0, "[20.01m]\nThe pipe length can't exceed 20m."},
      {1, 10, 15.5, 0, "The length of AhuBox to AHU is more than 15 m."},
      {0, 20.5, 5, 0, "[67.3 ft]\nThe pipe length can't exceed 65.6 ft."},
      {0, 10, 15.5, 0, "The length of AhuBox to AHU is more than 49.2 ft."},
  };
  for (const auto& c : cases) {
    m_pProject->m_nUnit_Length = c.nLengthUnit;
    KitSystem tree(c.dbKitPipe, c.dbOutPipe, 20);
    CPipingCalculation& calc = On(tree);
    GiveSymbol(tree.m_pKit->CreateDrawEntity());
    ASSERT_EQ(calc.CalAhuPipeAndModel(&tree.m_system), 1);
    // A kit that breaks a limit is named in a box with the text of its mark.
    port::CScriptedResponder script;
    if (c.nResult == 0) script.OnMessageBox(IDOK);
    EXPECT_EQ(calc.CalAhuPipeLengthLimitByRule(&tree.m_system), c.nResult) << c.dbKitPipe;
    EXPECT_EQ(Mark(tree.m_pKit), c.szMark) << c.dbKitPipe;
    if (c.nResult == 0) {
      ASSERT_EQ(script.Shown().size(), 1u);
      EXPECT_EQ(Utf8(script.Shown()[0].strText), std::string("AHU kit: ") + c.szMark);
    }
    // A kit model of another AHU type is refused.
    tree.m_pKit->Model = L"AHK-280";
    script.OnMessageBox(IDOK);
    EXPECT_EQ(calc.CalAhuPipeLengthLimitByRule(&tree.m_system), 0);
    EXPECT_EQ(Utf8(script.Shown().back().strText), "AHU kit: You have not choose any AHU box model.");
  }
}

TEST_F(PipingRulesTest, UpstreamSizesAreRaisedButEmptySizesStay) {
  PipingTree tree;
  auto* pJoint = tree.Put(tree.m_pOdu->NEXTEQUIPMENT, tree.m_pOdu, new CMP2Map(), 3, GetBritishPipeSize(L"9.52"),
                          CString());
  auto* pUnit = tree.Put(pJoint->LEFT_EQUIPMENT, pJoint, new RatedInUnit(5.6), 3, GetBritishPipeSize(L"12.7"),
                         GetBritishPipeSize(L"15.88"));
  CPipingCalculation& calc = On(tree);
  calc.checkSystemPipeDN();
  EXPECT_EQ(Utf8(pJoint->pipe.m_szLiquitPipe), Utf8(pUnit->pipe.m_szLiquitPipe));
  EXPECT_TRUE(pJoint->pipe.m_szGasPipe.IsEmpty());
}

TEST_F(PipingRulesTest, NearestBranchLimitOfTheHeatRecoverySeries) {
  for (double dbLength : {15.0, 15.5}) {
    PipingTree tree(1);
    auto* pJoint = tree.Put(tree.m_pOdu->NEXTEQUIPMENT, tree.m_pOdu, new CMP2Map(), 3);
    auto* pUnit = tree.Put(pJoint->LEFT_EQUIPMENT, pJoint, new RatedInUnit(5.6), dbLength);
    CPipingCalculation& calc = On(tree, L"HRX-615");
    CString szMessage = L"before";
    const bool bFits = calc.isFitIduToNearBranchMaxLength(szMessage);
    EXPECT_EQ(bFits, dbLength <= 15) << dbLength;
    if (!bFits) {
      // The key ends with a blank and the format adds one.
      EXPECT_EQ(Utf8(szMessage), "IDU0: Error: In this case, the length from indoor unit to the nearest branch joint "
                                 "should be less than  15.00 m");
    }
    (void)pUnit;
  }
}

// A three-pipe box whose first group holds a chain of joints with n units.
struct BoxSystem : PipingTree {
  BoxSystem(int nUnits, double dbCapacity, const CString& szModel) : PipingTree(1) {
    m_pBox = Put(m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMSMap(1), 5);
    m_pBox->SetCount(1);
    m_pBox->Model = szModel;
    CEquipmentMap* pHolder = m_pBox;
    CEquipmentMap** pSlot = &m_pBox->NEXTEQUIPMENT1;
    for (int i = 1; i < nUnits; i++) {
      auto* pJoint = Put(*pSlot, pHolder, new CMP2Map(), 2);
      Put(pJoint->LEFT_EQUIPMENT, pJoint, new RatedInUnit(dbCapacity), 2);
      pHolder = pJoint;
      pSlot = &pJoint->RIGHT_EQUIPMENT;
    }
    Put(*pSlot, pHolder, new RatedInUnit(dbCapacity), 2);
  }
  CMSMap* m_pBox;
};

TEST_F(PipingRulesTest, ModeSelectionBoxRules) {
  const struct {
    int nUnits;
    double dbCapacity;
    CString szModel;
    int nResult;
    std::string szMessage;
  } cases[] = {
      {4, 2.8, GetMS04(), 1, ""},
      {5, 2.8, GetMS04(), 0, "(1):The quantity of each group downstream indoor units for each MS should be less than 4."},
      {1, 20.8, GetMS02E(), 1, ""},
      {1, 22, GetMS02E(), 0, Utf8(L"Only 20,25 or 28kW indoor unit can be connected with " + GetMS02E() + L".")},
      {2, 10, GetMS02E(), 0, Utf8(GetMS02E() + L" can connect with one indoor unit only.")},
  };
  for (const auto& c : cases) {
    BoxSystem tree(c.nUnits, c.dbCapacity, c.szModel);
    CPipingCalculation& calc = On(tree, L"HRX-615");
    calc.DrawAllEquipmentMapNo();
    CString szMessage;
    EXPECT_EQ(calc.CalculateNewPipePermitted(tree.m_pBox, szMessage), c.nResult) << c.nUnits << " " << c.dbCapacity;
    EXPECT_EQ(Utf8(szMessage), c.szMessage);
  }
}

}  // namespace
