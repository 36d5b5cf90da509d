// The additional-charge table: rows of one rule from a copy of the demo
// database, and the liquid-pipe measures of hand-built systems.
#include <cmath>
#include <numbers>

#include "Metric.h"
#include "PipeFillLoadData.h"
#include "PipingTree.h"
#include "ProductDbFixture.h"

namespace {

CString Inch(const wchar_t* szMillimetre) { return GetBritishPipeSize(szMillimetre); }

class ChargeTableTest : public ProductDbTest {
 protected:
  void Add(const wchar_t* szRule, const wchar_t* szStyle, const wchar_t* szPipeType, const wchar_t* szVal) {
    CString szSQL;
    szSQL.Format(L"INSERT INTO _AdditionalCharge (_AdditionalCharge, STYLE, Pipetype, Val) VALUES ('%s', '%s', '%s', "
                 L"'%s')",
                 szRule, szStyle, szPipeType, szVal);
    Execute(szSQL);
  }
};

TEST_F(ChargeTableTest, RowsOfOneRuleByKind) {
  Add(L"tst", L"LIQUID", L"\u00D8 9.520", L"0.06");
  Add(L"TST", L"liquid", L"12.7", L"0.1");  // kinds are case-sensitive
  Add(L"TST", L"MS", L"MSX-2R", L"0.2");
  Add(L"TST", L"CS", L"MSX-2N", L"0.25");
  Add(L"TST", L"MP4", L"MPX-4", L"0.3");
  Add(L"TST", L"ODU_MODEL", L"ODU-8", L"0.4");
  Add(L"TST", L"ODU_MODEL", L"ODU-8", L"0.9");
  Add(L"TST", L"ODU_MODEL", L"ODU-10", L"much");
  Add(L"TST", L"GAS", L"9.52", L"1");
  Add(L"OTHER", L"LIQUID", L"6.35", L"1");

  CPipeFillLoadData charge(L"Tst");
  ASSERT_EQ(charge.m_LiquidAr.GetSize(), 1);
  // Stored in the British form the pipe sizing writes.
  EXPECT_EQ(charge.m_LiquidAr[0].szPipeType, Inch(L"9.52"));
  EXPECT_EQ(charge.m_LiquidAr[0].szVal, CString(L"0.06"));
  ASSERT_EQ(charge.m_TShapeAr.GetSize(), 3);
  EXPECT_EQ(charge.m_TShapeAr[1].szPipeType, CString(L"MSX-2N"));
  EXPECT_EQ(charge.m_OduModelAr.GetSize(), 3);
  EXPECT_DOUBLE_EQ(charge.GetOduModelCharge(L"ODU-8"), 0.4);  // the first row wins
  EXPECT_DOUBLE_EQ(charge.GetOduModelCharge(L"ODU-10"), 0.0);
  EXPECT_DOUBLE_EQ(charge.GetOduModelCharge(L"odu-8"), 0.0);
  EXPECT_DOUBLE_EQ(charge.GetOduModelCharge(L"ODU-12"), 0.0);
}

TEST_F(ChargeTableTest, DemoRuleChargesTheLiquidVolume) {
  CPipeFillLoadData charge(L"HPX");
  ASSERT_EQ(charge.m_LiquidAr.GetSize(), 6);
  // 9.52 mm tube with 0.8 mm walls full of liquid at 1060 kg/m³, per metre.
  const double dbInner = (9.52 - 2 * 0.8) / 1000;
  EXPECT_EQ(charge.m_LiquidAr[1].szPipeType, Inch(L"9.52"));
  EXPECT_NEAR(__tstof(charge.m_LiquidAr[1].szVal), std::numbers::pi / 4 * dbInner * dbInner * 1060, 1e-4);
  ASSERT_EQ(charge.m_TShapeAr.GetSize(), 1);
  EXPECT_EQ(charge.m_TShapeAr[0].szPipeType, CString(L"MPX-4"));
  EXPECT_GT(charge.m_OduModelAr.GetSize(), 0);

  Execute(L"DROP TABLE _AdditionalCharge");
  CPipeFillLoadData none(L"HPX");  // no table: no rows, no message
  EXPECT_EQ(none.m_LiquidAr.GetSize(), 0);
}

// One pipe of each kind that counts, all with the 3/8" liquid size.
struct ChargeTree : PipingTree {
  explicit ChargeTree(int nStyle) : PipingTree(nStyle) {
    const CString szLiquid = Inch(L"9.52");
    m_pJoint = Put(m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMP2Map(), 12.0, szLiquid);
    m_pJoint->pipe.m_nBowCount = 2;
    Put(m_pJoint->LEFT_EQUIPMENT, m_pJoint, new LoadedInUnit(3), 5.0, Inch(L"6.35"));
    auto* pKit = Put(m_pJoint->RIGHT_EQUIPMENT, m_pJoint, new CAHUBoxMap(nullptr), 2.0, szLiquid);
    pKit->OutPipe.m_dbLength = 1.5;
  }
  CMP2Map* m_pJoint;
};

TEST_F(ChargeTableTest, LiquidPipeLengthOfASize) {
  CPipeFillLoadData charge(L"HPX");
  const double dbBend = 0.18;  // the demo's bend equivalent of 3/8"
  // The joint's 12 m with two bends and its own 0.5 m, the kit's two pipes.
  ChargeTree twoPipe(-1);
  EXPECT_NEAR(charge.GetLiquidPipeLength(Inch(L"9.52"), &twoPipe.m_system), 12 + 2 * dbBend + 0.5 + 2 + 1.5, 1e-9);
  ChargeTree threePipe(1);
  EXPECT_NEAR(charge.GetLiquidPipeLength(Inch(L"9.52"), &threePipe.m_system), 12 + 2 * dbBend + 0.5 + 3.5, 1e-9);
  ChargeTree mini(2);  // no joint allowance in a mini system
  EXPECT_NEAR(charge.GetLiquidPipeLength(Inch(L"9.52"), &mini.m_system), 12 + 2 * dbBend + 3.5, 1e-9);
  // Written with a blank and the mark, or in millimetres of another form, a
  // size is still the same size only when its text is.
  EXPECT_NEAR(charge.GetLiquidPipeLength(Inch(L"6.35"), &mini.m_system), 5, 1e-9);
  EXPECT_DOUBLE_EQ(charge.GetLiquidPipeLength(Inch(L"12.7"), &mini.m_system), 0);
  EXPECT_DOUBLE_EQ(charge.GetLiquidPipeLength(Inch(L"9.52"), nullptr), 0);
}

TEST_F(ChargeTableTest, UnitPipesBetweenOutdoorModules) {
  CPipeFillLoadData charge(L"HPX");
  const CString szLiquid = Inch(L"9.52");
  // The main pipe: 12 m, two bends of 0.18 m, the joint's own 0.5 m.
  const double dbMain = 12 + 2 * 0.18 + 0.5;
  struct Case {
    int nCount;
    double dbExpected;  // metres of 3/8"
  } cases[] = {
      {0, dbMain},
      // With unit pipes the outdoor unit's joint at the main pipe adds 0.5;
      // entries 0, 2, 3 and 5 carry the size (1, 3, 4 and 6 m).
      {2, dbMain + 0.5 + 1},
      {3, dbMain + 0.5 + 1 + 3},
      {4, dbMain + 0.5 + 1 + 3 + 4 + 0.5},  // entry 3 is a module joint
      {6, dbMain + 0.5 + 1 + 3 + 4 + 6 + 0.5 + 0.5},
  };
  for (const Case& c : cases) {
    PipingTree tree(-1);
    CMP2Map* pJoint = tree.Put(tree.m_pOdu->NEXTEQUIPMENT, tree.m_pOdu, new CMP2Map(), 12.0, szLiquid);
    pJoint->pipe.m_nBowCount = 2;
    COutUnit& outUnit = tree.m_system.m_OutUnit;
    outUnit.SetUnitPipeCount(c.nCount);
    // Two sizes and three sizes are both matched on the last one.
    const wchar_t* const kPipes[][2] = {{L"\u00D815.88,L", L"1"},          {L"L,\u00D86.35", L"2"},
                                        {L"\u00D815.88,\u00D812.7,L", L"3"}, {L"\u00D815.88,L", L"4"},
                                        {L"\u00D815.88,\u00D812.7", L"5"},   {L"\u00D815.88,L", L"6"}};
    for (int i = 0; i < 6; i++) {
      CString szDN = kPipes[i][0];
      szDN.Replace(L"L", szLiquid);
      outUnit.m_UnitPipeAr[i].szPipeDN = szDN;
      outUnit.m_UnitPipeAr[i].szLength = kPipes[i][1];
    }
    EXPECT_NEAR(charge.GetLiquidPipeLength(szLiquid, &tree.m_system), c.dbExpected, 1e-9) << c.nCount << " unit pipes";
  }
  // A unit pipe of length 0 counts neither as pipe nor as module joint.
  PipingTree tree(-1);
  COutUnit& outUnit = tree.m_system.m_OutUnit;
  outUnit.SetUnitPipeCount(4);
  for (int i = 0; i < 4; i++) outUnit.m_UnitPipeAr[i].szPipeDN = L"\u00D815.88," + szLiquid;
  outUnit.m_UnitPipeAr[3].szLength = L"0";
  EXPECT_NEAR(charge.GetLiquidPipeLength(szLiquid, &tree.m_system), 3.0, 1e-9);
}

TEST_F(ChargeTableTest, BoxesOfAModel) {
  CPipeFillLoadData charge(L"HRX");
  PipingTree tree(1);
  auto* pBox = tree.Put(tree.m_pOdu->NEXTEQUIPMENT, tree.m_pOdu, new LoadedMSBox(10));
  pBox->Model = L"MSX-2R";
  auto* pBox2 = tree.Put(*pBox->GetPortSlot(7), pBox, new LoadedMSBox(10));
  pBox2->Model = L"MSX-2R";
  auto* pDistributor = tree.Put(*pBox->GetPortSlot(1), pBox, new CMP4Map());
  pDistributor->Model = L"MSX-2R";
  EXPECT_EQ(charge.GetBoxCountOfModel(&tree.m_system, L"MSX-2R"), 3);
  EXPECT_EQ(charge.GetBoxCountOfModel(&tree.m_system, L"msx-2r"), 0);
  EXPECT_EQ(charge.GetBoxCountOfModel(nullptr, L"MSX-2R"), 0);
}

}  // namespace
