// The loads, capacities, ratios and tests of a system over hand-built node
// trees, with a catalogue of three index records (an outdoor series of the
// newer generation, a wall unit of its indoor series, a fresh-air unit).
#include <gtest/gtest.h>

#include <string>

#include "ModelBuilding.h"
#include "ProductCatalogue.h"
#include "Project.h"
#include "testsupport/Text.h"

namespace {

using testsupport::Utf8;

// %g drops trailing zeros and keeps six significant digits: 28 gives "28" and 19.99 gives "19.99".
CString Number(double dbValue) {
  CString szText;
  szText.Format(L"%g", dbValue);
  return szText;
}

// Content, refrigerant and series are the same in all three records and are repeated in the units
// built below, so that a unit can be matched to its record. Product name, prefix, direction,
// catalogue and fresh-air flag tell the records apart.
CIndexContent IndexRecord(const wchar_t* szProduct, const wchar_t* szPrefix, const wchar_t* szInOrOut,
                          const wchar_t* szIduCatalog, int bFresh) {
  CIndexContent record;
  record.m_szProductName = szProduct;
  record.m_szContents = L"Heat Pump";
  record.m_szRefrigerant = L"R410A";
  record.m_szSeries = L"VRF_2";
  record.m_szProductNamePrefix = szPrefix;
  record.m_szInOrOut = szInOrOut;
  record.m_szIduCatalog = szIduCatalog;
  record.m_bFreshAirUnit = bFresh;
  return record;
}

class SystemSumsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_catalogue.AddIndexContent(IndexRecord(L"Heat pump outdoor unit", L"HPX", L"OUT", L"Brio", 0));
    m_catalogue.AddIndexContent(IndexRecord(L"Wall mounted unit", L"", L"IN", L"2nd DC IDU", 0));
    m_catalogue.AddIndexContent(IndexRecord(L"Fresh air unit", L"", L"IN", L"DC IDU", 1));
    // The global points at a member of this fixture, so TearDown must clear it before the fixture
    // is destroyed.
    g_pProductCatalogue = &m_catalogue;
    NewSystem();
  }
  void TearDown() override { g_pProductCatalogue = nullptr; }

  // A new system of the project with its outdoor unit of the outdoor series.
  void NewSystem() {
    // Systems from earlier calls are not removed here; m_pSystem and m_pOdu move on to the newest
    // one.
    m_pSystem = AddTestSystem(m_project, L"S1");
    m_pSystem->SetConnectPipeStyle(-1);
    COutUnit& out = m_pSystem->m_OutUnit;
    out.m_szProductName = L"Heat pump outdoor unit";
    out.m_szContents = L"Heat Pump";
    out.m_szRefrigerant = L"R410A";
    out.m_szSeries = L"VRF_2";
    out.m_szPrefix = L"HPX";
    m_pOdu = new COutUnitMap;
    m_pOdu->SetOutUnit(&out);
    m_pSystem->AddEquipmentMap(m_pOdu);
  }

  // Capacities are stored as texts. Leaving out dbHeat writes "0", which counts as having no
  // heating capacity.
  void SetOutdoor(double dbCool, double dbModel, double dbHeat = 0) {
    m_pSystem->m_OutUnit.m_szCapacityTH = Number(dbCool);
    m_pSystem->m_OutUnit.m_szModelCapacity = Number(dbModel);
    m_pSystem->m_OutUnit.m_szCapacityHC = Number(dbHeat);
  }

  // An indoor unit of the wall or the fresh-air series with its own record.
  CInUnitMap* AddIndoor(double dbCool, double dbModel, bool bFresh = false) {
    auto* pNode = new CInUnitMap;
    // Both pointers name the same new CUnit, so a test that edits m_pUnit edits the node's own
    // record.
    pNode->m_pOwnUnit = pNode->m_pUnit = new CUnit;
    CUnit& unit = *pNode->m_pUnit;
    unit.m_szProductName = bFresh ? L"Fresh air unit" : L"Wall mounted unit";
    unit.m_szContents = L"Heat Pump";
    unit.m_szRefrigerant = L"R410A";
    unit.m_szSeries = L"VRF_2";
    unit.m_szCapacityTH = Number(dbCool);
    unit.m_szModelCapacity = Number(dbModel);
    m_pSystem->AddEquipmentMap(pNode);
    return pNode;
  }

  // An air handling unit brings its capacity as a load set on the node, where AddIndoor writes
  // capacity texts.
  CAHUMap* AddAhu(double dbLoad, int bFresh) {
    auto* pAhu = new CAHUMap(nullptr);
    pAhu->SetLoad(dbLoad);
    pAhu->SetAhuFreshUnit(bFresh);
    m_pSystem->AddEquipmentMap(pAhu);
    return pAhu;
  }

  CProject m_project;  // loads in kW
  CProductCatalogue m_catalogue;
  CUnitSystem* m_pSystem = nullptr;
  COutUnitMap* m_pOdu = nullptr;
};

TEST_F(SystemSumsTest, AnEmptySystemGivesZeros) {
  CUnitSystem empty(0);
  EXPECT_EQ(empty.GetAllCapacityTH(), 0);
  EXPECT_EQ(empty.GetAllInUnitLoad(), 0);
  EXPECT_EQ(empty.GetOutUnitLoad(), 0);
  EXPECT_EQ(empty.GetOutUnitModelLoad(), 0);
  // The ratios give 0 when there is no capacity to divide by.
  EXPECT_EQ(empty.GetDrawRatio(), 0);
  EXPECT_EQ(empty.GetRatioAllFreshUnitToAllIDU(), 0);
  EXPECT_EQ(empty.GetTotalMinCurrent(), CString(L"0.0"));
  // With no unit to contradict it, the "all" test is true while the "have" test is false, so a
  // caller that needs real fresh-air units must ask both.
  EXPECT_EQ(empty.IsAllFreshUnit(), 1);
  EXPECT_EQ(empty.IsHaveFreshUnit(), 0);
  EXPECT_EQ(empty.IsBrioOduUnit(), 0);
}

TEST_F(SystemSumsTest, RowRatioRoundsToTwoDecimals) {
  m_pSystem->m_OutUnit.m_szCapacityTH = L"28.0";
  CRowData rows[2];
  rows[0].m_Unit.m_szCapacityTH = L"12.3";
  rows[1].m_Unit.m_szCapacityTH = L"18.5";
  for (CRowData& row : rows) m_pSystem->AddRowData(&row);
  EXPECT_DOUBLE_EQ(m_pSystem->GetAllRowCapacityTH(), 30.8);
  // 12.3 + 18.5 = 30.8, and 30.8 / 28 = 1.1.
  EXPECT_DOUBLE_EQ(m_pSystem->GetRatio(), 1.1);
  // The list holds the addresses of the local rows, so it is emptied before they go out of scope.
  // The checks above are EXPECT, so a failure still reaches this line.
  m_pSystem->m_RowList.RemoveAll();
}

TEST_F(SystemSumsTest, OutdoorLoadFollowsTheSelectionMode) {
  SetOutdoor(28, 28, 0);
  EXPECT_EQ(m_pSystem->GetOutUnitLoad(), 28);
  // 1 selects by heating: the load then comes from the heating capacity, 31.5 below, as soon as
  // there is one.
  m_project.m_nSelectByCoolOrHeat = 1;
  EXPECT_EQ(m_pSystem->GetOutUnitLoad(), 28);  // no heating capacity: cooling
  SetOutdoor(28, 28, 31.5);
  EXPECT_EQ(m_pSystem->GetOutUnitLoad(), 31.5);
}

TEST_F(SystemSumsTest, DrawRatioUsesModelCapacitiesUnlessTheSystemHasAnAhu) {
  SetOutdoor(20, 25);
  AddIndoor(10, 15);
  AddIndoor(12, 15);
  // Model capacities give 15 + 15 = 30 over 25. The cooling texts would give 22 over 20, so the
  // two ways cannot be confused.
  EXPECT_DOUBLE_EQ(m_pSystem->GetDrawRatio(), 30.0 / 25);
  AddAhu(4, 0);
  EXPECT_DOUBLE_EQ(m_pSystem->GetDrawRatio(), 34.0 / 25);  // the AHU's load counts as model capacity
  // The AHU node alone kept the ratio on model capacities; adding this box node switches it to
  // loads: 10 + 12 + 4 = 26 over 20.
  m_pSystem->AddEquipmentMap(new CAHUBoxMap(nullptr));
  // With AHU equipment: the indoor loads (cooling texts and the AHU load)
  // over the outdoor cooling capacity.
  EXPECT_DOUBLE_EQ(m_pSystem->GetAllInUnitLoad(), 26);
  EXPECT_DOUBLE_EQ(m_pSystem->GetDrawRatio(), 26.0 / 20);
}

TEST_F(SystemSumsTest, FreshAirSharesAndTests) {
  SetOutdoor(28, 28);
  AddIndoor(18, 18);
  AddIndoor(10, 10, true);
  AddAhu(4, 1);
  EXPECT_EQ(m_pSystem->IsHaveFreshUnit(), 1);
  EXPECT_EQ(m_pSystem->IsHaveAirUnit(), 1);
  EXPECT_EQ(m_pSystem->IsAllFreshUnit(), 0);
  // The fresh-air indoor unit gives 10 and the fresh AHU 4. The total below is 18 + 10 + 4 = 32.
  EXPECT_DOUBLE_EQ(m_pSystem->GetAllFreshUnitLoad(), 14);
  EXPECT_DOUBLE_EQ(m_pSystem->GetRatioAllFreshUnitToAllIDU(), 14.0 / 32);
  // The AHU is not counted against the outdoor capacity.
  EXPECT_DOUBLE_EQ(m_pSystem->GetAllFreshInUnitSystemAllIDUActRatio(), 10.0 / 28);
}

TEST_F(SystemSumsTest, OverMaxRatioMessages) {
  struct Case {
    // The outdoor figure serves as both cooling and model capacity, and each indoor figure
    // likewise. A share above 0.3 and a combination ratio above 1 each give a message: 10/28 with
    // 18/28 = 0.64 gives the first alone, 6/20 with 26/20 = 1.3 the second alone, and 6/20 with
    // 20/20 neither.
    double dbFresh, dbOther, dbOutdoor;
    std::vector<const wchar_t*> messages;
  } cases[] = {
      // Share 10/28 = 0.357 and combination ratio 33.6/28 = 1.2.
      {10, 23.6, 28,
       {L"Fresh unit's capacity exceed max ratio of System.(36%/30%)", L"Combination ratio is:120%,and exceed 100%!"}},
      {10, 8, 28, {L"Fresh unit's capacity exceed max ratio of System.(36%/30%)"}},
      {6, 14, 20, {}},  // a share of exactly 0.3 passes
      {6, 20, 20, {L"Combination ratio is:130%,and exceed 100%!"}},
  };
  for (const Case& c : cases) {
    // A new system for each case, or the indoor units of earlier cases would add to the sums.
    NewSystem();
    SetOutdoor(c.dbOutdoor, c.dbOutdoor);
    AddIndoor(c.dbFresh, c.dbFresh, true);
    AddIndoor(c.dbOther, c.dbOther);
    CStringArray messages;
    // An entry already in the list must survive, since the call appends its messages and does not
    // clear the list.
    messages.Add(L"kept");
    const int bOver = m_pSystem->IsOverMaxRatio(messages);
    // ASSERT, because the loop below indexes the list by the expected count.
    ASSERT_EQ(messages.GetSize(), static_cast<INT_PTR>(c.messages.size() + 1)) << c.dbFresh << "/" << c.dbOther;
    EXPECT_EQ(messages[0], CString(L"kept"));
    for (size_t i = 0; i < c.messages.size(); i++) EXPECT_EQ(Utf8(messages[i + 1]), Utf8(c.messages[i]));
    // The result is 1 even for the case without messages, so it is the list that shows whether a
    // limit was passed.
    EXPECT_EQ(bOver, 1);
  }
}

TEST_F(SystemSumsTest, OverMaxRatioOnlyChecksTheCombinationWhenAllUnitsTakeFreshAir) {
  SetOutdoor(20, 20);
  AddIndoor(12, 12, true);
  AddIndoor(12, 12, true);
  CStringArray messages;
  // The fresh-air share is 24/20, far above 0.3, yet no share message comes because there is no
  // other kind of indoor unit.
  EXPECT_EQ(m_pSystem->IsOverMaxRatio(messages), 1);
  ASSERT_EQ(messages.GetSize(), 1);
  EXPECT_EQ(Utf8(messages[0]), "Combination ratio is:120%,and exceed 100%!");
}

TEST_F(SystemSumsTest, WithoutFreshAirUnitsNothingIsChecked) {
  SetOutdoor(10, 10);
  AddIndoor(30, 30);
  CStringArray messages;
  // The combination ratio of 30/10 would be over the limit, but without a fresh-air unit the
  // result is 0 and the list stays empty.
  EXPECT_EQ(m_pSystem->IsOverMaxRatio(messages), 0);
  EXPECT_EQ(messages.GetSize(), 0);
}

TEST_F(SystemSumsTest, IndoorTotalsTextInKwAndBtuh) {
  CInUnitMap* pIn = AddIndoor(3, 3);
  // An ordinary indoor unit gives its totals from these numbers, the AHU below from its actual
  // capacity texts.
  pIn->m_pUnit->m_dbATH = 2.5;
  pIn->m_pUnit->m_dbASH = 2;
  pIn->m_pUnit->m_dbAHC = 3;
  EXPECT_EQ(Utf8(m_pSystem->GetIUTotal()), "2.50/2.00/3.00 kW");
  CAHUMap* pAhu = AddAhu(5, 0);
  pAhu->m_pUnit->m_szActualCapacityTH = L"5";
  pAhu->m_pUnit->m_szActualCapacitySH = L"4";
  pAhu->m_pUnit->m_szActualCapacityHC = L"6";
  // Cooling is 2.5 + 5 and heating 3 + 6. The middle figure turns into dashes once an AHU is
  // present, although both units have one.
  EXPECT_EQ(Utf8(m_pSystem->GetIUTotal()), "7.50/--/9.00 kW");
  // 0 selects Btu/h for the load texts.
  m_project.m_nUnit_Load = 0;
  // 7.5 and 9 kW at 3411.9 Btu/h per kW, grouped as the outdoor unit's
  // capacities beside them are.
  EXPECT_EQ(Utf8(m_pSystem->GetIUTotal()), "25,589/--/30,707 Btu/h");
}

TEST_F(SystemSumsTest, IndoorTotalsTakeTheSharesWhenTheOutdoorUnitLimits) {
  CInUnitMap* pIn = AddIndoor(3, 3);
  pIn->m_pUnit->m_dbATH = 4;
  pIn->m_pUnit->m_szActualCapacityTH = L"3.5";
  // The outdoor unit limits when its actual capacity is below this sum. At 3.5 against 4 the total
  // takes the unit's text, 3.5; at 4.5 it takes the unit's own 4.
  m_pSystem->m_dbAllATH = 4;
  m_pSystem->m_OutUnit.m_szActualCapacityTH = L"3.5";
  EXPECT_EQ(Utf8(m_pSystem->GetIUTotal()).substr(0, 5), "3.50/");
  m_pSystem->m_OutUnit.m_szActualCapacityTH = L"4.5";
  EXPECT_EQ(Utf8(m_pSystem->GetIUTotal()).substr(0, 5), "4.00/");
}

TEST_F(SystemSumsTest, FinalRatioIsInKwWhateverTheLoadUnit) {
  SetOutdoor(10, 10);
  CInUnitMap* pIn = AddIndoor(12, 12);
  pIn->m_pUnit->m_dbATH = 7.5;
  m_pSystem->m_OutUnit.m_szActualCapacityTH = L"10";
  // Used in place of the actual capacity when the combination ratio is not above 1. Here 12/10 =
  // 1.2 gives 7.5/10 = 0.75; later 8/10 = 0.8 gives 7.5/8.
  m_pSystem->m_OutUnit.m_szActualCapacityTH100 = L"8";
  // Both load units must give the same figures, also in the two output arguments.
  for (int nLoadUnit : {1, 0}) {
    m_project.m_nUnit_Load = nLoadUnit;
    double dbIndoor = 0, dbOutdoor = 0;
    EXPECT_DOUBLE_EQ(m_pSystem->GetFinalActualRatio(dbIndoor, dbOutdoor), 0.75) << nLoadUnit;
    EXPECT_DOUBLE_EQ(dbIndoor, 7.5);
    EXPECT_DOUBLE_EQ(dbOutdoor, 10);  // combination ratio 1.2: the actual capacity
  }
  pIn->m_pUnit->m_szModelCapacity = L"8";  // ratio 0.8: the second set
  double dbIndoor = 0, dbOutdoor = 0;
  EXPECT_DOUBLE_EQ(m_pSystem->GetFinalActualRatio(dbIndoor, dbOutdoor), 7.5 / 8);
  EXPECT_DOUBLE_EQ(dbOutdoor, 8);
}

TEST_F(SystemSumsTest, LargeUnitsAndMinimumCurrent) {
  AddIndoor(20.0, 20)->m_pUnit->m_szMinCurrent = L"0.2";
  AddIndoor(19.99, 20)->m_pUnit->m_szMinCurrent = L"0.3";
  // The limit of 20 is inclusive: 20.0 counts as large, 19.99 does not.
  EXPECT_EQ(m_pSystem->getBigCapacityIDUQuantity(), 1);
  EXPECT_EQ(m_pSystem->GetTotalMinCurrent(), CString(L"0.5"));
}

TEST_F(SystemSumsTest, SeriesTestsOfSystemAndProject) {
  AddIndoor(5, 5);
  EXPECT_EQ(m_pSystem->IsBrioOduUnit(), 1);
  EXPECT_EQ(m_pSystem->IsBrioAllIduUnit(), 1);
  // Needs both the outdoor unit and every indoor unit to be of the newer generation; one older
  // indoor unit below makes it 0.
  EXPECT_EQ(m_pSystem->IsAllBrioSystem(), 1);
  EXPECT_EQ(m_project.IsAllBrioSystem(), 1);
  EXPECT_EQ(m_project.IsOldAllOduUnit(), 0);
  AddIndoor(5, 5, true);  // an indoor series of the older generation
  EXPECT_EQ(m_pSystem->IsBrioAllIduUnit(), 0);
  EXPECT_EQ(m_pSystem->IsAllBrioSystem(), 0);
  EXPECT_EQ(m_project.IsBrioAllIduUnit(), 0);
  EXPECT_EQ(m_project.IsHaveFreshUnit(), 1);
  m_pSystem->m_OutUnit.m_szPrefix = L"OLD";  // no index record: not the newer generation
  EXPECT_EQ(m_pSystem->IsBrioOduUnit(), 0);
  EXPECT_EQ(m_project.IsOldAllOduUnit(), 1);
}

TEST_F(SystemSumsTest, RoomLoadsOfTheRows) {
  CFloor* pFloor = AddTestFloor(m_project, 1, L"F1");
  CRowData rows[3];
  // Stops at two so that the third row keeps no room; the sums must skip it and give 1000 + 2500
  // and 800 + 1200.
  for (int i = 0; i < 2; i++) {
    CRoom* pRoom = pFloor->AddRoom();
    pRoom->m_szLoad = i == 0 ? L"1000" : L"2500";
    pRoom->m_szHeatLoad = i == 0 ? L"800" : L"1200";
    rows[i].m_pRoom = pRoom;
  }
  for (CRowData& row : rows) m_pSystem->AddRowData(&row);  // the third has no room
  m_project.m_nLoadCalculation = 1;
  EXPECT_FLOAT_EQ(m_pSystem->GetAllRoomCoolLoad(), 3500);
  EXPECT_FLOAT_EQ(m_pSystem->GetAllRoomHeatLoad(), 2000);
  // Empties the list before the local rows it points to are destroyed.
  m_pSystem->m_RowList.RemoveAll();
}

}  // namespace
