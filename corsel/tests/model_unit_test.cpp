// The unit record over series tables of its own: every fallback of the
// catalogue read, pipe sizes, single-value queries with hostile texts, the row
// getters, pictures and drawings, fan-speed texts, the project-file record and
// the copy; and the model lists of custom combinations.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <tuple>
#include <vector>

#include "AirState.h"
#include "AutoSelectIndoorUnit.h"
#include "IDPEx.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "Metric.h"
#include "ModelLists.h"
#include "ProductCatalogue.h"
#include "ProductDbHeadless.h"
#include "ProjectSaveCache.h"
#include "RowData.h"
#include "TestCatalogue.h"
#include "Project.h"
#include "ResourceDll.h"

namespace {

// Two indoor series: one table with every column of the fallback chains
// (cells empty where a fallback is meant), one that lacks the first columns.
const wchar_t* const kFixtureSql[] = {
    L"CREATE TABLE TST_IDU_A (ID INTEGER PRIMARY KEY, [Model+Model+Model] TEXT COLLATE NOCASE, ModelCapacity TEXT, "
    L"[Capacity+Cooling+kW] TEXT, [Capacity+Cooling+kW+Mid] TEXT, [Capacity+Cooling+kW+Low] TEXT, "
    L"[Capacity+Heating+kW] TEXT, [Capacity+Heating+kW+Mid] TEXT, [Capacity+Heating+kW+Low] TEXT, "
    L"[Sensible Cooling Capacity+kW] TEXT, [Sensible+Cooling+Capacity+kW] TEXT, "
    L"[Performance+AirFlowVolume+m^3/h] TEXT, [Performance+NoiseLevel+dB(A)] TEXT, [Performance+StaticPressure+Pa] TEXT, "
    L"[NetDimension+Body(WxHxD)+mm] TEXT, [PackingDimension+Body(WxHxD)+mm] TEXT, [NetDimension+WxHxD+mm] TEXT, "
    L"[NetWeight+Body+kg] TEXT, [NetWeight+Panel+kg] TEXT, [NetWeight+NetWeight+kg] TEXT, "
    L"[PowerSupply+PowerSupply+V_ph_Hz] TEXT, [PowerSupply+PowerSupply+VV_ph_Hz] TEXT, "
    L"[PowerSupply+PowerSupply+V_Hz_ph] TEXT, [Cooling+RLA+Ampere] TEXT, MinCurrent TEXT, [MinCurrent Amps+A] TEXT, "
    L"[RatedPower+RatedPower+W] TEXT, [RetedPower+RetedPower+W] TEXT, [RatedCurrent+RatedCurrent+A] TEXT, _PRICE TEXT, "
    L"[MinCurrentAmps+A] TEXT, [MaxFuseAmps+A] TEXT, [Fuse+A] TEXT, _BMP TEXT, _DWG TEXT, "
    L"[PipeDiameter+LiquidSide+mm] TEXT, [PipeDiameter+GasSide+mm] TEXT, [PipeDiameter+DrainageWaterSide+mm] TEXT)",
    L"INSERT INTO TST_IDU_A VALUES (1, 'W-22', '0.1', '2.2', '', '1.8', '2.5', '2.3', '', '', '', '300/400/500', "
    L"'30/33/36', '10', '', '800x300x200', 'x', '', '', '9', '', '', '220V/60Hz/1ph', '0.2', '', '0.3', '', '25', "
    L"'0.11', '500', '', '15', '10', 'w22.bmp', 'w22.dwg', '6.35', '12.7', '25')",
    L"INSERT INTO TST_IDU_A VALUES (2, 'W-28', '0.11', '2.8', '2.5', '2.1', '3.2', '', '2.6', '9', '2.0', '450', "
    L"'1/2/3/4/5/6/7', '', '900x300x210', 'p', 'q', '11', 'x', 'y', '220-240V/1ph/50Hz', 'v', 'w', '0.3', '0.4', 'z', "
    L"'30', '99', '0.14', '600', '0.5', '16', '', '', '', '', '', '')",
    L"INSERT INTO TST_IDU_A VALUES (3, 'W-36', '3.6', '3.6', '3.2', '3.0', '4.0', '3.6', '3.3', '', '2.7', 'a/b', "
    L"'', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '')",
    L"INSERT INTO TST_IDU_A VALUES (4, 'O''Hara-45', '45.7', '4.5', '', '', '5.0', '', '', '3.3', '', '', '', '', "
    L"'', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '')",
    L"CREATE TABLE TST_IDU_B (ID INTEGER PRIMARY KEY, [Model+Model+Model] TEXT COLLATE NOCASE, ModelCapacity TEXT, "
    L"[Capacity+Cooling+kW] TEXT, [Capacity+Heating+kW] TEXT, [Sensible Cooling Capacity+kW] TEXT, "
    L"[Performance+AirFlowVolume+m^3/h] TEXT, [NetDimension+WxHxD+mm] TEXT, [NetWeight+NetWeight+kg] TEXT, "
    L"[PowerSupply+PowerSupply+V_Hz_ph] TEXT, [MinCurrent Amps+A] TEXT, [RetedPower+RetedPower+W] TEXT, "
    L"[MaxFuseAmps+A] TEXT, _BMP TEXT)",
    L"INSERT INTO TST_IDU_B VALUES (1, 'D-56', '5.6', '5.6', '6.3', '4.2', '1/2/3/4/5/6/7', '1000x250x700', '30', "
    L"'380V/50Hz/3ph', '1.2', '120', '20', 'd56.bmp')",
    L"DROP TABLE IF EXISTS _fanSpeedRule",
    L"CREATE TABLE _fanSpeedRule (ID INTEGER PRIMARY KEY, model TEXT COLLATE NOCASE, product_name TEXT COLLATE NOCASE, "
    L"speed TEXT)",
    L"INSERT INTO _fanSpeedRule (model, product_name, speed) VALUES ('W-28', '', 'Turbo+High+Mid+Low+Quiet'), "
    L"('', 'Test duct', 'Hi+Lo'), ('O''Hara-45', '', 'One+Two')",
};

class UnitRecordTest : public HeadlessProductDbTest {
 protected:
  void SetUp() override {
    HeadlessProductDbTest::SetUp();
    for (const wchar_t* szSql : kFixtureSql) Execute(szSql);
    m_Catalogue.Install();
    auto add = [&](const wchar_t* szTable, const wchar_t* szProduct, const wchar_t* szSeries) -> CIndexContent& {
      CIndexContent& record = m_Catalogue.Add(szProduct, L"Heat Pump", szSeries);
      record.m_szTableName = szTable;
      record.m_szInOrOut = L"IN";
      record.m_szStyle = L"VRF";
      return record;
    };
    CIndexContent& wall = add(L"TST_IDU_A", L"Test wall", L"TA");
    wall.m_szBmp = L"series_a.bmp";
    wall.m_szDwg = L"series_a.dwg";
    wall.m_szCode = L"TA-C";
    CIndexContent& duct = add(L"TST_IDU_B", L"Test duct", L"TB");
    duct.m_bFreshAirUnit = 1;
    add(L"NO_SUCH_TABLE", L"Ghost", L"TG");
  }

  static std::unique_ptr<CUnit> Unit(const wchar_t* szProduct, const wchar_t* szSeries, const wchar_t* szModel,
                                     int nFanSpeed = 0) {
    auto pUnit = std::make_unique<CUnit>();
    pUnit->m_szProductName = szProduct;
    pUnit->m_szContents = L"Heat Pump";
    pUnit->m_szRefrigerant = L"R410A";
    pUnit->m_szSeries = szSeries;
    pUnit->m_szModel = szModel;
    pUnit->m_nFanSpeed = nFanSpeed;
    return pUnit;
  }
  static std::unique_ptr<CUnit> Wall(const wchar_t* szModel, int nFanSpeed = 0) {
    return Unit(L"Test wall", L"TA", szModel, nFanSpeed);
  }

  TestCatalogue m_Catalogue;
};

// Texts of the record before the read, so that a read that leaves a field
// alone shows it.
void Preset(CUnit& unit) {
  for (CString* pField : {&unit.m_szModelCapacity, &unit.m_szSound, &unit.m_szWeight, &unit.m_szCurrent,
                          &unit.m_szMinCurrent, &unit.m_szStaticPressure, &unit.m_szPrice, &unit.m_szMinCurrentAmps,
                          &unit.m_szMaxFuseAmps, &unit.m_szFuse, &unit.m_szBmpFile, &unit.m_szDwgFile,
                          &unit.m_szRatedCurrent, &unit.m_szDimension, &unit.m_szPower, &unit.m_szRatedPower})
    *pField = L"old";
}

TEST_F(UnitRecordTest, CatalogueReadTakesEachFallback) {
  const CString szSensibleOf22 = g_pLanguage->GetSCoolLoad(L"2.2");
  const struct {
    const wchar_t* szProduct;
    const wchar_t* szSeries;
    const wchar_t* szModel;
    int nFanSpeed;
    CString CUnit::*pField;
    CString szExpected;
  } cases[] = {
      // "ModelCapacity" of 0.1 or less is replaced by the nominal cooling capacity; 0.11 stays.
      {L"Test wall", L"TA", L"W-22", 0, &CUnit::m_szModelCapacity, L"2.2"},
      {L"Test wall", L"TA", L"W-28", 0, &CUnit::m_szModelCapacity, L"0.11"},
      {L"Test wall", L"TA", L"W-22", 0, &CUnit::m_szSound, L"30/33/36"},
      // Dimension: net, then packing, then the plain net dimension.
      {L"Test wall", L"TA", L"W-28", 0, &CUnit::m_szDimension, L"900x300x210"},
      {L"Test wall", L"TA", L"W-22", 0, &CUnit::m_szDimension, L"800x300x200"},
      {L"Test duct", L"TB", L"D-56", 0, &CUnit::m_szDimension, L"1000x250x700"},
      {L"Test wall", L"TA", L"W-36", 0, &CUnit::m_szDimension, L""},
      // Weight: body, then panel, then net weight.
      {L"Test wall", L"TA", L"W-28", 0, &CUnit::m_szWeight, L"11"},
      {L"Test wall", L"TA", L"W-22", 0, &CUnit::m_szWeight, L"9"},
      // A column the table lacks leaves the field as it was, and a field that
      // is not empty takes no fallback.
      {L"Test duct", L"TB", L"D-56", 0, &CUnit::m_szWeight, L"old"},
      // Power supply in its three spellings.
      {L"Test wall", L"TA", L"W-28", 0, &CUnit::m_szPower, L"220-240V/1ph/50Hz"},
      {L"Test wall", L"TA", L"W-22", 0, &CUnit::m_szPower, L"220V/60Hz/1ph"},
      {L"Test duct", L"TB", L"D-56", 0, &CUnit::m_szPower, L"380V/50Hz/3ph"},
      {L"Test wall", L"TA", L"W-22", 0, &CUnit::m_szCurrent, L"0.2"},
      {L"Test duct", L"TB", L"D-56", 0, &CUnit::m_szCurrent, L"old"},  // no such column
      // Minimum current, then the spelling with a blank.
      {L"Test wall", L"TA", L"W-28", 0, &CUnit::m_szMinCurrent, L"0.4"},
      {L"Test wall", L"TA", L"W-22", 0, &CUnit::m_szMinCurrent, L"0.3"},
      {L"Test duct", L"TB", L"D-56", 0, &CUnit::m_szMinCurrent, L"old"},
      // Rated power and its misspelt column.
      {L"Test wall", L"TA", L"W-28", 0, &CUnit::m_szRatedPower, L"30"},
      {L"Test wall", L"TA", L"W-22", 0, &CUnit::m_szRatedPower, L"25"},
      {L"Test duct", L"TB", L"D-56", 0, &CUnit::m_szRatedPower, L"120"},
      {L"Test wall", L"TA", L"W-28", 0, &CUnit::m_szRatedCurrent, L"0.14"},
      {L"Test duct", L"TB", L"D-56", 0, &CUnit::m_szRatedCurrent, L""},  // emptied first
      // Static pressure goes through an empty text: no column empties it.
      {L"Test wall", L"TA", L"W-22", 0, &CUnit::m_szStaticPressure, L"10"},
      {L"Test duct", L"TB", L"D-56", 0, &CUnit::m_szStaticPressure, L""},
      {L"Test wall", L"TA", L"W-22", 0, &CUnit::m_szPrice, L"500"},
      {L"Test duct", L"TB", L"D-56", 0, &CUnit::m_szPrice, L"old"},
      // "MinCurrentAmps+A", else "MinCurrent".
      {L"Test wall", L"TA", L"W-28", 0, &CUnit::m_szMinCurrentAmps, L"0.5"},
      {L"Test wall", L"TA", L"W-22", 0, &CUnit::m_szMinCurrentAmps, L""},
      {L"Test duct", L"TB", L"D-56", 0, &CUnit::m_szMinCurrentAmps, L"old"},
      {L"Test wall", L"TA", L"W-22", 0, &CUnit::m_szMaxFuseAmps, L"15"},
      {L"Test wall", L"TA", L"W-28", 0, &CUnit::m_szFuse, L""},
      {L"Test wall", L"TA", L"W-22", 0, &CUnit::m_szBmpFile, L"w22.bmp"},
      {L"Test wall", L"TA", L"W-22", 0, &CUnit::m_szDwgFile, L"w22.dwg"},
      {L"Test duct", L"TB", L"D-56", 0, &CUnit::m_szDwgFile, L"old"},
      // Capacities by fan speed; an empty speed column gives the nominal one.
      {L"Test wall", L"TA", L"W-28", 0, &CUnit::m_szCapacityTH, L"2.8"},
      {L"Test wall", L"TA", L"W-28", 1, &CUnit::m_szCapacityTH, L"2.5"},
      {L"Test wall", L"TA", L"W-28", 2, &CUnit::m_szCapacityTH, L"2.1"},
      {L"Test wall", L"TA", L"W-28", 7, &CUnit::m_szCapacityTH, L"2.8"},
      {L"Test wall", L"TA", L"W-22", 1, &CUnit::m_szCapacityTH, L"2.2"},
      {L"Test wall", L"TA", L"W-22", 1, &CUnit::m_szCapacityHC, L"2.3"},
      {L"Test wall", L"TA", L"W-22", 2, &CUnit::m_szCapacityTH, L"1.8"},
      {L"Test wall", L"TA", L"W-22", 2, &CUnit::m_szCapacityHC, L"2.5"},
      {L"Test wall", L"TA", L"W-28", 1, &CUnit::m_szCapacityHC, L"3.2"},
      {L"Test duct", L"TB", L"D-56", 1, &CUnit::m_szCapacityTH, L"5.6"},  // no speed columns at all
      // Sensible: the second column overwrites the first; a table without it
      // keeps the first; nothing gives the sensible share of the total.
      {L"Test wall", L"TA", L"W-28", 0, &CUnit::m_szCapacitySH, L"2.0"},
      {L"Test wall", L"TA", L"W-36", 0, &CUnit::m_szCapacitySH, L"2.7"},
      {L"Test duct", L"TB", L"D-56", 0, &CUnit::m_szCapacitySH, L"4.2"},
      {L"Test wall", L"TA", L"W-22", 0, &CUnit::m_szCapacitySH, szSensibleOf22},
      {L"Test wall", L"TA", L"O'Hara-45", 0, &CUnit::m_szCapacitySH, g_pLanguage->GetSCoolLoad(L"4.5")},
  };
  for (const auto& c : cases) {
    auto pUnit = Unit(c.szProduct, c.szSeries, c.szModel, c.nFanSpeed);
    Preset(*pUnit);
    EXPECT_EQ(pUnit->ReadModelInfo(), 1);
    EXPECT_EQ((*pUnit).*(c.pField), c.szExpected)
        << CStringA(c.szModel).GetString() << " speed " << c.nFanSpeed << ": " << CStringA((*pUnit).*(c.pField)).GetString();
    // A save reloads its units through its cache: the first unit from the
    // table, an equal second one from the first's answer; both get the same.
    const CList<CRowData*, CRowData*> rows;
    CProjectSaveCache cache(rows);
    for (const char* szWhich : {"first", "second"}) {
      auto pSaved = Unit(c.szProduct, c.szSeries, c.szModel, c.nFanSpeed);
      Preset(*pSaved);
      cache.ReadModelInfo(*pSaved);
      EXPECT_EQ((*pSaved).*(c.pField), c.szExpected)
          << CStringA(c.szModel).GetString() << " speed " << c.nFanSpeed << ", " << szWhich << " through a save";
    }
  }
}

TEST_F(UnitRecordTest, AirFlowAndNoisePerFanSpeed) {
  const struct {
    const wchar_t* szProduct;
    const wchar_t* szSeries;
    const wchar_t* szModel;
    std::vector<int> airFlow, noise;
  } cases[] = {
      {L"Test wall", L"TA", L"W-22", {300, 400, 500, 0, 0, 0, 0}, {30, 33, 36, 0, 0, 0, 0}},  // three values
      {L"Test wall", L"TA", L"W-28", {450, 450, 450, 450, 450, 450, 450}, {1, 2, 3, 4, 5, 6, 7}},  // one, seven
      {L"Test wall", L"TA", L"W-36", {9, 9, 9, 9, 9, 9, 9}, {9, 9, 9, 9, 9, 9, 9}},  // two parts, empty: unchanged
      {L"Test duct", L"TB", L"D-56", {1, 2, 3, 4, 5, 6, 7}, {9, 9, 9, 9, 9, 9, 9}},  // no noise column
  };
  for (const auto& c : cases) {
    auto pUnit = Unit(c.szProduct, c.szSeries, c.szModel);
    pUnit->SetAirFlow(9, -1);
    for (int& n : pUnit->m_nNoise) n = 9;
    ASSERT_EQ(pUnit->ReadModelInfo(), 1);
    EXPECT_EQ(std::vector<int>(pUnit->m_nAirFlow, pUnit->m_nAirFlow + 7), c.airFlow) << CStringA(c.szModel).GetString();
    EXPECT_EQ(std::vector<int>(pUnit->m_nNoise, pUnit->m_nNoise + 7), c.noise) << CStringA(c.szModel).GetString();
  }
}

TEST_F(UnitRecordTest, MissingModelsAndTablesChangeNothing) {
  auto pMissing = Wall(L"W-99");
  Preset(*pMissing);
  EXPECT_EQ(pMissing->ReadModelInfo(), 1);
  EXPECT_EQ(pMissing->m_szSound + pMissing->m_szPrice, CString(L"oldold"));
  auto pCase = Wall(L"w-22");  // models compare with their letter case
  EXPECT_EQ(pCase->ReadModelInfo(), 1);
  EXPECT_TRUE(pCase->m_szCapacityTH.IsEmpty());
  auto pGhost = Unit(L"Ghost", L"TG", L"W-22");
  EXPECT_EQ(pGhost->ReadModelInfo(), 0);
  EXPECT_EQ(pGhost->ReadPipeDiameters(), 0);
  auto pUnknown = Unit(L"Nobody", L"TX", L"W-22");  // no index record, no table
  EXPECT_EQ(pUnknown->ReadModelInfo(), 0);
  g_pProductCatalogue = nullptr;
  EXPECT_EQ(Wall(L"W-22")->ReadModelInfo(), 0);
}

// The cache of one project save answers a unit from the reload of an earlier
// unit with equal keys and fields; texts holding any control character neither
// shift the fields it gives back nor make two different units look equal.
TEST_F(UnitRecordTest, SaveCacheKeepsEveryUnitsOwnTexts) {
  CString CUnit::*const fields[] = {&CUnit::m_szModelCapacity, &CUnit::m_szSound, &CUnit::m_szDimension,
                                    &CUnit::m_szPrice, &CUnit::m_szCapacitySH};
  std::vector<wchar_t> controls;
  for (wchar_t c = 1; c < 0x20; c++) controls.push_back(c);
  for (wchar_t c = 0x7F; c < 0xA0; c++) controls.push_back(c);
  const CList<CRowData*, CRowData*> rows;
  for (wchar_t c : controls) {
    SCOPED_TRACE(static_cast<int>(c));
    const CString szControl(c);
    CProjectSaveCache cache(rows);
    // A model the table lacks: the reload keeps the unit's texts.
    auto texts = [&](CUnit& unit, int nVariant) {
      for (size_t i = 0; i < std::size(fields); i++) unit.*fields[i] = CString(L"f") + szControl + CString(L"x");
      if (nVariant == 1) {
        unit.m_szSound = L"a" + szControl + L"b";
        unit.m_szDimension = L"c";
      } else if (nVariant == 2) {
        unit.m_szSound = L"a";
        unit.m_szDimension = L"b" + szControl + L"c";
      }
      unit.m_nAirFlow[2] = 300;
      unit.m_nNoise[6] = -7;
    };
    for (int nVariant : {0, 0, 1, 2, 1}) {
      auto pUnit = Wall(L"W-99");
      texts(*pUnit, nVariant);
      auto pExpected = Wall(L"W-99");
      texts(*pExpected, nVariant);
      cache.ReadModelInfo(*pUnit);
      for (CString CUnit::*pField : fields) EXPECT_EQ((*pUnit).*pField, (*pExpected).*pField) << nVariant;
      EXPECT_EQ(pUnit->m_nAirFlow[2], 300);
      EXPECT_EQ(pUnit->m_nNoise[6], -7);
    }
  }
}

// Within one save a unit with the keys and fields of an earlier one is
// answered from that earlier lookup: a change of the table or of the series
// picture afterwards does not reach it (the save never sees one), while a
// direct reload does.
TEST_F(UnitRecordTest, SaveCacheAnswersEqualUnitsFromTheFirstLookup) {
  const CList<CRowData*, CRowData*> rows;
  CProjectSaveCache cache(rows);
  auto pFirst = Wall(L"W-22");
  cache.ReadModelInfo(*pFirst);
  const CString szBmp = cache.SeriesBmpFile(*pFirst);
  EXPECT_EQ(pFirst->m_szSound, CString(L"30/33/36"));
  EXPECT_EQ(szBmp, BMPFilePath() + L"series_a.bmp");

  Execute(L"UPDATE TST_IDU_A SET [Performance+NoiseLevel+dB(A)] = '40/41/42' WHERE ID = 1");
  for (INT_PTR i = 0; i < m_Catalogue.m_arrIndexContent.GetSize(); i++)
    if (m_Catalogue.m_arrIndexContent[i].m_szTableName == L"TST_IDU_A") m_Catalogue.m_arrIndexContent[i].m_szBmp = L"b.bmp";
  auto pDirect = Wall(L"W-22");
  pDirect->ReadModelInfo();
  EXPECT_EQ(pDirect->m_szSound, CString(L"40/41/42"));
  EXPECT_NE(pDirect->GetSeriesBmpFilePath(), szBmp);

  auto pSecond = Wall(L"W-22");
  cache.ReadModelInfo(*pSecond);
  EXPECT_EQ(pSecond->m_szSound, CString(L"30/33/36"));
  EXPECT_EQ(cache.SeriesBmpFile(*pSecond), szBmp);
  // Another model is looked up afresh.
  auto pOther = Wall(L"W-28");
  cache.ReadModelInfo(*pOther);
  EXPECT_EQ(pOther->m_szSound, CString(L"1/2/3/4/5/6/7"));
}

TEST_F(UnitRecordTest, PipeDiameters) {
  auto pUnit = Wall(L"W-22");
  EXPECT_EQ(pUnit->ReadPipeDiameters(), 1);
  EXPECT_EQ(pUnit->m_szLiquidPipeDN, GetBritishPipeSize(L"6.35"));
  EXPECT_EQ(pUnit->m_szGasPipeDN, GetBritishPipeSize(L"12.7"));
  EXPECT_EQ(pUnit->m_szDrainPipeDN, GetBritishPipeSize(L"25"));
  EXPECT_FALSE(pUnit->m_szGasPipeDN.IsEmpty());
  EXPECT_EQ(pUnit->IsPipeDiameterEmpty(), 0);
  EXPECT_EQ(Wall(L"W-28")->IsPipeDiameterEmpty(), 1);
  auto pMissing = Wall(L"W-99");
  pMissing->m_szGasPipeDN = L"kept";
  EXPECT_EQ(pMissing->ReadPipeDiameters(), 1);
  EXPECT_EQ(pMissing->m_szGasPipeDN, CString(L"kept"));
}

// A model or column with SQL in it finds its own row or nothing: the model is
// quoted, a column is used only when the table has it.
TEST_F(UnitRecordTest, SingleValueQueriesQuoteTheModelAndCheckTheColumn) {
  auto pUnit = Wall(L"W-22");
  const struct {
    const wchar_t* szModel;
    const wchar_t* szColumn;
    double dbExpected;
  } cases[] = {
      {L"O'Hara-45", L"Capacity+Cooling+kW", 4.5},
      {L"O'Hara-45", L"Sensible Cooling Capacity+kW", 3.3},
      {L"O'Hara-45", L"Capacity+Heating+kW", 5.0},
      {L"W-28", L"Capacity+Cooling+kW", 2.8},
      {L"W-99", L"Capacity+Cooling+kW", 0},
      {L"x' or '1'='1", L"Capacity+Cooling+kW", 0},
      {L"W-28", L"No such column", 0},
      {L"W-28", L"Capacity+Cooling+kW] from TST_IDU_A --", 0},
      {L"W-28", L"", 0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(pUnit->QueryValueByModel(c.szModel, c.szColumn), c.dbExpected)
        << CStringA(c.szModel).GetString() << " / " << CStringA(c.szColumn).GetString();
  EXPECT_DOUBLE_EQ(pUnit->QueryCapacityTH(L"O'Hara-45"), 4.5);
  EXPECT_DOUBLE_EQ(pUnit->QueryCapacitySH(L"O'Hara-45"), 3.3);
  EXPECT_DOUBLE_EQ(pUnit->QueryCapacityHC(L"W-28"), 3.2);
  EXPECT_EQ(pUnit->QueryColumnByModel(L"O'Hara-45"), 45);
  EXPECT_EQ(pUnit->QueryColumnByModel(L"x' or '1'='1"), 0);
  EXPECT_EQ(Wall(L"W-22")->QueryColumnByModel(L"W-36"), 3);
  EXPECT_EQ(Unit(L"Test duct", L"TB", L"D-56")->QueryColumnByModel(L"D-56"), 5);
  EXPECT_EQ(Unit(L"Ghost", L"TG", L"")->QueryColumnByModel(L"W-22"), 0);
  // The tables are still there.
  EXPECT_EQ(CountRows(L"select * from TST_IDU_A"), 4);
}

TEST_F(UnitRecordTest, RowGettersPicturesAndDrawings) {
  auto pUnit = Wall(L"W-22");
  EXPECT_EQ(pUnit->GetMaxFuseAmps(), CString(L"15"));
  EXPECT_EQ(pUnit->GetBmpFileFromTable(), BMPFilePath() + L"w22.bmp");
  EXPECT_EQ(Wall(L"W-28")->GetBmpFileFromTable(), BMPFilePath());  // a row with an empty cell
  EXPECT_EQ(Wall(L"W-99")->GetBmpFileFromTable(), CString());
  EXPECT_EQ(Wall(L"W-99")->GetMaxFuseAmps(), CString());
  EXPECT_EQ(pUnit->GetOutDwgFile(), CString(L"w22.dwg"));  // the name before "COMBINATION" is the table itself
  EXPECT_EQ(pUnit->GetPipeLimit(), CString());               // no such column

  // The model's picture when its file exists, else the series picture.
  EXPECT_EQ(pUnit->GetBmpFilePath(), BMPFilePath() + L"series_a.bmp");
  EXPECT_EQ(pUnit->m_szBmpFile, CString(L"w22.bmp"));  // read on the way
  m_folder.Write("pic/w22.bmp", "BM");
  EXPECT_EQ(pUnit->GetBmpFilePath(), BMPFilePath() + L"w22.bmp");
  EXPECT_EQ(pUnit->GetSeriesBmpFilePath(), BMPFilePath() + L"series_a.bmp");

  EXPECT_EQ(pUnit->GetDwgFile(), CString(L"w22.dwg"));
  auto pNoDrawing = Wall(L"W-28");
  pNoDrawing->m_szDwgFile = L"stale.dwg";
  EXPECT_EQ(pNoDrawing->GetDwgFile(), CString(L"series_a.dwg"));
  EXPECT_EQ(pUnit->GetCatalogueCode(), CString(L"TA-C"));
  EXPECT_EQ(pUnit->IsFreshUnit(), 0);
  EXPECT_EQ(Unit(L"Test duct", L"TB", L"D-56")->IsFreshUnit(), 1);
}

TEST_F(UnitRecordTest, FanSpeedTexts) {
  const struct {
    const wchar_t* szProduct;
    const wchar_t* szSeries;
    const wchar_t* szModel;
    int nFanSpeed;
    const wchar_t* szExpected;
  } cases[] = {
      {L"Test wall", L"TA", L"W-28", 0, L"(Turbo)"},      // the model's rule
      {L"Test wall", L"TA", L"W-28", 4, L"(Quiet)"},
      {L"Test wall", L"TA", L"W-28", 5, L""},             // a speed without a name
      {L"Test duct", L"TB", L"D-56", 1, L"(Lo)"},         // the product's rule
      {L"Test wall", L"TA", L"W-22", 1, L"(Middle)"},     // no rule: the translated defaults
      {L"Test wall", L"TA", L"W-22", 2, L"(Low)"},
      {L"Test wall", L"TA", L"W-22", 3, L""},
      {L"Test wall", L"TA", L"W-22", -1, L""},
      {L"Test wall", L"TA", L"O'Hara-45", 1, L"(Two)"},
  };
  // The rules' speeds are translated as the defaults are; the fixture's own
  // names ("Lo", "Two") are not in the table and are added to it as any text
  // it lacks.
  m_translations.Allow();
  for (const auto& c : cases)
    EXPECT_EQ(Unit(c.szProduct, c.szSeries, c.szModel, c.nFanSpeed)->GetFanSpeedText(), CString(c.szExpected))
        << CStringA(c.szModel).GetString() << " " << c.nFanSpeed;
  g_pLanguage->SetLanguage(L"German");
  EXPECT_EQ(Unit(L"Test wall", L"TA", L"W-28", 4)->GetFanSpeedText(), CString(L"(Leise)"));
  EXPECT_EQ(Unit(L"Test wall", L"TA", L"W-22", 2)->GetFanSpeedText(), CString(L"(Niedrig)"));
  g_pLanguage->SetLanguage(L"English");
}

// A new model on an indoor-unit node reaches its unit record, which reloads
// its catalogue values; on any other kind only the node's text changes.
TEST_F(UnitRecordTest, NodeModelReloadsTheIndoorUnitsRecord) {
  auto pUnit = Wall(L"W-22");
  CInUnitMap inUnit;
  inUnit.m_pUnit = pUnit.get();
  inUnit.SetModel(L"W-28");
  EXPECT_EQ(inUnit.GetModel(), CString(L"W-28"));
  EXPECT_EQ(pUnit->m_szModel, CString(L"W-28"));
  EXPECT_EQ(pUnit->m_szCapacityTH, CString(L"2.8"));
  EXPECT_EQ(pUnit->m_szDimension, CString(L"900x300x210"));

  CInUnitMap bare;  // no unit record yet
  bare.SetModel(L"W-22");
  EXPECT_EQ(bare.GetModel(), CString(L"W-22"));

  CMP2Map joint;
  joint.SetModel(L"BJ-1");
  EXPECT_EQ(joint.GetModel(), CString(L"BJ-1"));
  EXPECT_EQ(pUnit->m_szModel, CString(L"W-28"));
}

// The selection inputs take °F and hold °C; the enthalpy is worked out at the
// project's pressure, which is always the standard one.
TEST(UnitRecord, SelectionInputsConvertToCelsiusAtTheStandardPressure) {
  CAirState indoor(101325);
  indoor.SetD_RH(27, 0.5);  // the enthalpy of the dry bulb at the given humidity
  CAirState outdoor(101325);
  outdoor.SetD_W(7, 6);
  for (bool bProject : {false, true}) {
    std::unique_ptr<CProject> pProject;
    if (bProject) {
      pProject = std::make_unique<CProject>();
      pProject->SetPress(L"60000");  // ignored: the calculations work at 101325 Pa
    }
    COOLPARA cool;
    cool.Set(L"80.6", L"50", L"66.2", L"2.8", L"2.1", 10, 1, 0);
    EXPECT_EQ(cool.m_szDryBulb, CString(L"27.00"));
    EXPECT_EQ(cool.m_szWetBulb, CString(L"19.00"));
    EXPECT_EQ(cool.m_szRH + L"|" + cool.m_szRequiredTotal + L"|" + cool.m_szRequiredSensible, CString(L"50|2.8|2.1"));
    EXPECT_NEAR(_wtof(cool.m_szEnthalpy), indoor.GetE(), 0.005) << bProject;
    EXPECT_DOUBLE_EQ(cool.m_dbSafety, 10);
    EXPECT_EQ(cool.m_bCheckTotal * 10 + cool.m_bCheckSensible, 10);

    HEATPARA heat;
    heat.Set(L"68", L"3.2", 5, 44.6, 42.8);
    EXPECT_EQ(heat.m_szDryBulb, CString(L"20.00"));
    EXPECT_EQ(heat.m_szRequired, CString(L"3.2"));
    EXPECT_NEAR(heat.m_dbOutdoorDryBulb, 7.0, 1e-9);
    EXPECT_NEAR(heat.m_dbOutdoorWetBulb, 6.0, 1e-9);
    EXPECT_NEAR(heat.m_dbOutdoorEnthalpy, outdoor.GetE(), 1e-9) << bProject;
    EXPECT_DOUBLE_EQ(heat.m_dbSafety, 5);
  }
  // Empty and non-numeric texts read as 0 °F.
  COOLPARA empty;
  empty.Set(L"", L"", L"x", L"", L"", 0, 0, 0);
  EXPECT_EQ(empty.m_szDryBulb, CString(L"-17.78"));
  EXPECT_EQ(empty.m_szWetBulb, CString(L"-17.78"));
}

// The shipped demo catalogue's wall series read end to end: its typed columns
// come back as the texts the record keeps, at each fan speed.
TEST_F(HeadlessProductDbTest, DemoWallSeriesReadsAtEachFanSpeed) {
  TestCatalogue catalogue;
  CIndexContent& wall = catalogue.Add(L"Wall mounted unit");
  wall.m_szTableName = L"IDU_WALL";
  wall.m_szInOrOut = L"IN";
  wall.m_szStyle = L"VRF";
  const struct {
    int nFanSpeed;
    const wchar_t *szCool, *szHeat, *szFanSpeed;
  } cases[] = {{0, L"2.8", L"3.2", L"(Turbo)"}, {1, L"2.52", L"2.88", L"(High)"}, {2, L"2.24", L"2.56", L"(Middle)"}};
  // A unit of the wall series, as a room row holds it.
  auto setUp = [&wall](CUnit& unit, const wchar_t* szModel, int nFanSpeed) {
    MatchRecord(unit, wall);
    unit.m_szModel = szModel;
    unit.m_nFanSpeed = nFanSpeed;
  };
  for (const auto& c : cases) {
    CUnit unit;
    setUp(unit, L"WAL-28", c.nFanSpeed);
    ASSERT_EQ(unit.ReadModelInfo(), 1);
    EXPECT_EQ(unit.m_szCapacityTH, CString(c.szCool)) << c.nFanSpeed;
    EXPECT_EQ(unit.m_szCapacityHC, CString(c.szHeat)) << c.nFanSpeed;
    // The demo table leaves the second sensible column empty, which empties
    // the first one's value: the sensible share of the total stands in.
    EXPECT_EQ(unit.m_szCapacitySH, g_pLanguage->GetSCoolLoad(c.szCool)) << c.nFanSpeed;
    EXPECT_GT(_wtof(unit.m_szCapacitySH), 0.6 * _wtof(c.szCool));
    EXPECT_EQ(unit.m_szModelCapacity, CString(L"2.8"));
    EXPECT_EQ(unit.m_szDimension, CString(L"790x270x195"));
    EXPECT_EQ(unit.m_szWeight, CString(L"15"));
    EXPECT_EQ(unit.GetFanSpeedText(), CString(c.szFanSpeed));
    EXPECT_EQ(std::vector<int>(unit.m_nAirFlow, unit.m_nAirFlow + 7),
              (std::vector<int>{450, 410, 370, 330, 290, 250, 210}));
    EXPECT_EQ(unit.ReadPipeDiameters(), 1);
    EXPECT_EQ(unit.m_szLiquidPipeDN, GetBritishPipeSize(L"6.35"));
    EXPECT_EQ(unit.m_szGasPipeDN, GetBritishPipeSize(L"9.52"));
  }
  // The smallest model's capacity column is the fallback of its 0.1 model capacity.
  CUnit small;
  setUp(small, L"WAL-22", 0);
  ASSERT_EQ(small.ReadModelInfo(), 1);
  EXPECT_EQ(small.m_szModelCapacity, CString(L"2.2"));
}

TEST(UnitRecord, AirFlowAndNoiseTexts) {
  CUnit unit;
  unit.SetAirFlow(600, -1);
  unit.SetAirFlow(450, 1);
  unit.SetAirFlow(0, 2);
  unit.SetAirFlow(999, 7);  // no such speed
  unit.SetAirFlow(999, -2);
  unit.m_nNoise[1] = 35;
  const struct {
    int nFanSpeed;
    const wchar_t* szAirFlow;
    const wchar_t* szNoise;
  } cases[] = {{0, L"600", L""}, {1, L"450", L"35"}, {2, L"", L""}, {6, L"600", L""}, {-1, L"", L""}, {7, L"", L""}};
  for (const auto& c : cases) {
    unit.m_nFanSpeed = c.nFanSpeed;
    EXPECT_EQ(unit.GetAirFlowText(), CString(c.szAirFlow)) << c.nFanSpeed;
    EXPECT_EQ(unit.GetNoiseLevelText(), CString(c.szNoise)) << c.nFanSpeed;
  }
}

TEST(UnitRecord, NewRecordDefaults) {
  CUnit unit;
  EXPECT_EQ(unit.m_szCoolDBT, CString(L"80.6"));
  EXPECT_EQ(unit.m_szCoolWBT, CString(L"66.2"));
  EXPECT_EQ(unit.m_szHeatDBT, CString(L"68.0"));
  EXPECT_EQ(unit.m_szCoolRH, CString(L"0"));
  EXPECT_EQ(unit.m_nStyle, -1);
  EXPECT_EQ(unit.m_nFanSpeed, 0);
  EXPECT_DOUBLE_EQ(unit.m_dbCoolCorrection * unit.m_dbHeatCorrection, 1.0);
  EXPECT_EQ(unit.IsOutUnit(), 0);
  unit.m_szRatedPower = L"1.5";
  EXPECT_DOUBLE_EQ(unit.GetCoolPowerInput(), 1.5);
  EXPECT_DOUBLE_EQ(unit.GetHeatPowerInput(), 1.5);
  unit.SetCoolCapacity(L"2.8");
  unit.SetSensibleCapacity(L"2.1");
  unit.SetHeatCapacity(L"3.2");
  EXPECT_EQ(unit.GetCoolCapacity() + unit.GetSensibleCapacity() + unit.GetHeatCapacity(), CString(L"2.82.13.2"));
  // Without a selection the actual capacities keep their values.
  unit.m_dbATH = 1.5;
  unit.CalActualCapacity();
  EXPECT_DOUBLE_EQ(unit.m_dbATH, 1.5);
}

// A record with a value in every stored key.
void FillStoredKeys(CUnit& unit) {
  unit.m_szModel = L"W-28";
  unit.m_szCapacityTH = L"2.8";
  unit.m_szCapacitySH = L"2.0";
  unit.m_szCapacityHC = L"3.2";
  unit.m_szContents = L"Heat Pump";
  unit.m_szProductName = L"Wall \u00E9";
  unit.m_nStyle = 2;
  unit.m_szRefrigerant = L"R410A";
  unit.m_szSeries = L"TA";
  unit.m_szPrefix = L"P";
  unit.m_nFanSpeed = 2;
  unit.m_szPower = L"220V";
  unit.m_szMinCurrent = L"0.4";
  unit.m_szCurrent = L"0.3";
  unit.m_szRatedPower = L"30";
  unit.m_szRatedCurrent = L"0.14";
  unit.m_szSound = L"1/2/3";
  unit.m_szDimension = L"900x300x210";
  unit.m_szWeight = L"11";
  unit.m_szStaticPressure = L"10";
  unit.m_dbATH = 2.61;
  unit.m_dbASH = 1.9;
  unit.m_dbAHC = 3.05;
  unit.m_bCheckManual = 1;
  unit.m_szCoolDBT = L"78.8";
  unit.m_szCoolRH = L"45";
  unit.m_szCoolWBT = L"64.4";
  unit.m_dbCoolRTC = 2.5;
  unit.m_dbCoolRSC = 1.8;
  unit.m_szHeatDBT = L"70";
  unit.m_dbHeatRTC = 2.9;
  unit.m_nCoolSafelyFactor = 10;
  unit.m_nHeatSafelyFactor = 5;
}

TEST(UnitRecord, ProjectFileRecordRoundTrip) {
  CUnit unit;
  FillStoredKeys(unit);
  unit.m_szPrice = L"600";  // not stored
  unit.SetAirFlow(450, -1);
  CIDPEx tree;
  tree.SetSubValue(L"Unit", CString());
  unit.SaveData(tree.GetSubItem(L"Unit"));
  CString szOutDwg = L"x";
  EXPECT_EQ(tree.GetSubValue(L"Unit\\OutDWG", szOutDwg), 1);  // written for the drafting program
  EXPECT_TRUE(szOutDwg.IsEmpty());

  CUnit back;
  back.ReadData(tree.GetSubItem(L"Unit"));
  CUnit expected;
  FillStoredKeys(expected);
  const CString CUnit::*texts[] = {
      &CUnit::m_szModel,      &CUnit::m_szCapacityTH,   &CUnit::m_szCapacitySH, &CUnit::m_szCapacityHC,
      &CUnit::m_szContents,   &CUnit::m_szProductName,  &CUnit::m_szRefrigerant, &CUnit::m_szSeries,
      &CUnit::m_szPrefix,     &CUnit::m_szPower,        &CUnit::m_szMinCurrent,  &CUnit::m_szCurrent,
      &CUnit::m_szRatedPower, &CUnit::m_szRatedCurrent, &CUnit::m_szSound,       &CUnit::m_szDimension,
      &CUnit::m_szWeight,     &CUnit::m_szStaticPressure, &CUnit::m_szCoolDBT,   &CUnit::m_szCoolRH,
      &CUnit::m_szCoolWBT,    &CUnit::m_szHeatDBT};
  for (auto pText : texts) EXPECT_EQ(back.*pText, expected.*pText);
  const int CUnit::*ints[] = {&CUnit::m_nStyle, &CUnit::m_nFanSpeed, &CUnit::m_bCheckManual,
                              &CUnit::m_nCoolSafelyFactor, &CUnit::m_nHeatSafelyFactor};
  for (auto pInt : ints) EXPECT_EQ(back.*pInt, expected.*pInt);
  const double CUnit::*doubles[] = {&CUnit::m_dbATH,     &CUnit::m_dbASH,     &CUnit::m_dbAHC,
                                    &CUnit::m_dbCoolRTC, &CUnit::m_dbCoolRSC, &CUnit::m_dbHeatRTC};
  for (auto pDouble : doubles) EXPECT_DOUBLE_EQ(back.*pDouble, expected.*pDouble);
  EXPECT_TRUE(back.m_szPrice.IsEmpty());  // the unstored fields come back only with a catalogue read
  EXPECT_EQ(back.m_nAirFlow[0], 0);

  // Missing keys: numbers keep their values, texts are emptied.
  CIDPEx empty;
  empty.SetSubValue(L"Unit", CString());
  CUnit kept;
  FillStoredKeys(kept);
  kept.ReadData(empty.GetSubItem(L"Unit"));
  EXPECT_EQ(kept.m_nStyle, 2);
  EXPECT_DOUBLE_EQ(kept.m_dbATH, 2.61);
  EXPECT_TRUE(kept.m_szModel.IsEmpty());
  EXPECT_TRUE(kept.m_szCoolDBT.IsEmpty());
  kept.ReadData(nullptr);  // nothing to read from
}

TEST(UnitRecord, CopyTakesTheListedFieldsOnly) {
  CUnit source, target;
  FillStoredKeys(source);
  source.m_szIduCatalog = L"DC IDU";
  source.m_szLiquidPipeDN = L"1/4";
  source.m_szGasPipeDN = L"1/2";
  source.m_szDrainPipeDN = L"1";
  source.m_szMinCurrentAmps = L"0.5";
  source.m_szFuse = L"10";
  source.m_szBmpFile = L"w.bmp";
  source.m_szDwgFile = L"w.dwg";
  source.m_szActualCapacityTH = L"2.4";
  source.SetAirFlow(450, -1);
  CRoom room;
  source.SetRoom(&room);
  target.CopyFrom(source);
  const CString CUnit::*copied[] = {
      &CUnit::m_szModel,      &CUnit::m_szCapacityTH,   &CUnit::m_szCapacitySH,    &CUnit::m_szCapacityHC,
      &CUnit::m_szContents,   &CUnit::m_szProductName,  &CUnit::m_szRefrigerant,   &CUnit::m_szSeries,
      &CUnit::m_szPrefix,     &CUnit::m_szIduCatalog,   &CUnit::m_szCoolDBT,       &CUnit::m_szCoolRH,
      &CUnit::m_szCoolWBT,    &CUnit::m_szHeatDBT,      &CUnit::m_szLiquidPipeDN,  &CUnit::m_szGasPipeDN,
      &CUnit::m_szDrainPipeDN, &CUnit::m_szMinCurrentAmps, &CUnit::m_szFuse,      &CUnit::m_szDimension};
  for (auto pText : copied) EXPECT_EQ(target.*pText, source.*pText);
  const CString CUnit::*kept[] = {&CUnit::m_szPower,  &CUnit::m_szCurrent, &CUnit::m_szRatedPower,
                                  &CUnit::m_szRatedCurrent, &CUnit::m_szSound, &CUnit::m_szWeight,
                                  &CUnit::m_szStaticPressure, &CUnit::m_szMinCurrent, &CUnit::m_szBmpFile,
                                  &CUnit::m_szDwgFile, &CUnit::m_szActualCapacityTH};
  for (auto pText : kept) EXPECT_TRUE((target.*pText).IsEmpty());
  EXPECT_EQ(target.m_nStyle, 2);
  EXPECT_EQ(target.m_nFanSpeed, 2);
  EXPECT_EQ(target.m_nCoolSafelyFactor + target.m_nHeatSafelyFactor, 15);
  EXPECT_DOUBLE_EQ(target.m_dbCoolRTC + target.m_dbCoolRSC + target.m_dbHeatRTC, 7.2);
  EXPECT_DOUBLE_EQ(target.m_dbATH + target.m_dbASH + target.m_dbAHC, 7.56);
  EXPECT_EQ(target.m_bCheckManual, 0);
  EXPECT_EQ(target.m_nAirFlow[3], 0);
  EXPECT_EQ(target.GetRoom(), &room);
}

TEST(ModelLists, GroupedTexts) {
  const struct {
    std::vector<const wchar_t*> texts;
    const wchar_t* szExpected;
    INT_PTR nItems;
  } cases[] = {
      {{L"900x300", L"900x300", L"1000x400", L"900x300"}, L"(900x300)*3\n(1000x400)*1", 2},
      {{L"A"}, L"(A)*1", 1},
      {{L"a", L"A"}, L"(a)*1\n(A)*1", 2},
      {{}, L"", 0},
  };
  for (const auto& c : cases) {
    CStringArray arTexts;
    for (const wchar_t* szText : c.texts) arTexts.Add(szText);
    ModelCountList list(arTexts);
    EXPECT_EQ(list.GetText(), CString(c.szExpected));
    EXPECT_EQ(list.GetText(), CString(c.szExpected));  // a second call adds nothing
    EXPECT_EQ(list.m_ArrayItem.GetSize(), c.nItems);
  }
  CStringArray arTexts;
  arTexts.Add(L"X");
  arTexts.Add(L"X");
  ModelCountList list(arTexts);
  EXPECT_EQ(list.CountOf(L"X"), 2);
  EXPECT_EQ(list.CountOf(L"x"), 0);
  EXPECT_FALSE(list.HasItem(L"X"));
  list.GetText();
  EXPECT_TRUE(list.HasItem(L"X"));
  CStringArray arOther;
  arOther.Add(L"Y");
  EXPECT_EQ(list.SetList(arOther), 1);
  EXPECT_EQ(list.CountOf(L"X"), 0);
}

TEST(ModelLists, CustomCombinationNames) {
  const struct {
    const wchar_t* szPattern;
    std::vector<std::tuple<double, int, const wchar_t*>> modules;
    const wchar_t* szExpected;
  } cases[] = {
      {L"HPX-#", {{22.4, 1, L"HPX-224"}}, L"HPX-224"},
      {L"C**#", {{10, 5, L"M1"}}, L"C005100"},
      {L"C**", {{10, 10, L"M1"}}, L"C010"},
      {L"C**", {{10, 12, L"M1"}}, L"C012"},
      {L"C**", {{10, 120, L"M1"}}, L"C120"},
      {L"C*-*", {{10, 5, L"M1"}}, L"C5-5"},
      // "@": the numbers at the marker's position, 08 and 10 followed by a letter.
      {L"MX@", {{8, 1, L"MX08A"}, {10, 1, L"MX10B"}}, L"MX018"},
      {L"MX@", {{8, 1, L"MX08A"}, {10, 1, L"MX10"}}, L"MX008"},   // digits that end the model add nothing
      {L"MX@", {{8, 1, L"MX8A"}}, L"MX000"},                      // one digit adds nothing
      {L"MX@", {{8, 1, L"MX1234B"}}, L"MX1234"},                  // a longer number is not cut
      {L"@", {{1, 1, L"ab"}}, L"000"},
  };
  for (const auto& c : cases) {
    CustomModuleList list(c.szPattern);
    for (const auto& [dbCapacity, nCount, szModel] : c.modules) list.Add(dbCapacity, nCount, szModel);
    CStringArray arModels;
    arModels.Add(L"stale");
    EXPECT_EQ(list.FormatCustomOutUnitModel(arModels), CString(c.szExpected)) << CStringA(c.szPattern).GetString();
    ASSERT_EQ(arModels.GetSize(), static_cast<INT_PTR>(c.modules.size()));
    EXPECT_EQ(arModels[0], CString(std::get<2>(c.modules[0])));
  }
  CustomModuleList list(L"");
  list.Add(22.4, 2, L"A");
  list.Add(28, 1, L"B");
  EXPECT_DOUBLE_EQ(list.m_dbTotalCapacity, 50.4);
  EXPECT_EQ(list.m_nTotalCount, 3);
  CStringArray empty;
  EXPECT_EQ(list.SumNumbersAt(empty, 0), 0);
}

}  // namespace
