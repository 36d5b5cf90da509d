// The outdoor-unit record: its project-file record, copies, the small
// operations without a database, and its lookups in the demo catalogue's
// series and combination tables (with fixture rows where the demo has none).
#include "IDPEx.h"
#include "Material.h"
#include "Metric.h"
#include "OutUnit.h"
#include "ProductCatalogue.h"
#include "ProductDbFixture.h"
#include "ResourceDll.h"
#include "testsupport/TempFolder.h"

namespace {

// An outdoor unit of the demo's heat-pump series.
void SetHeatPumpKeys(COutUnit& unit, const wchar_t* szModel) {
  // Product name, contents and prefix pick the series' index record, and the prefix also appears
  // in the names of the tables queried below. Tests for another series overwrite these fields one
  // by one after calling this.
  unit.m_szModel = szModel;
  unit.m_szProductName = L"Heat pump outdoor unit";
  unit.m_szContents = L"Heat Pump";
  unit.m_szRefrigerant = L"R410A";
  unit.m_szSeries = L"VRF_2";
  unit.m_szPrefix = L"HPX";
}

// Puts the unit into custom selection, where several lookups work from the module list instead of
// the model's own row. Emptying the list later does not end that mode: a unit with no modules is
// then still a custom one and gives, for example, a cooling capacity of "0.00".
void SetModules(COutUnit& unit, std::initializer_list<const wchar_t*> modules) {
  unit.m_nCustomSelectMode = 1;
  unit.m_szUnitModelAr.RemoveAll();
  for (const wchar_t* szModule : modules) unit.m_szUnitModelAr.Add(szModule);
}

// ---------------------------------------------------------------------------
// The record without a database

class OutUnitRecordTest : public testsupport::TempFolderTest {
 protected:

  // Saves the unit under "Unit" of a tree data file and reads it into a fresh record.
  void RoundTrip(COutUnit& unit, COutUnit& back) {
    // The empty value creates the "Unit" node first, so that GetSubItem has a node to hand to
    // SaveData.
    CIDPEx file;
    file.SetSubValue(L"Unit", CString());
    unit.SaveData(file.GetSubItem(L"Unit"));
    // A failed ASSERT leaves just this helper, not the calling test, which would then go on to
    // check an unread record.
    ASSERT_TRUE(file.Save(Path()));
    CIDPEx read;
    ASSERT_TRUE(read.Open(Path()));
    back.ReadData(read.GetSubItem(L"Unit"));
  }
  // One fixed name within the test's folder, so a test can reopen the file that RoundTrip wrote
  // and look at its raw keys.
  CString Path() const { return Win("unit.vrf"); }
};

TEST_F(OutUnitRecordTest, FreshRecordRoundTrips) {
  COutUnit unit, back;
  RoundTrip(unit, back);
  // -1 stands for "no limit known" and has to survive the file as such, not turn into 0.
  EXPECT_EQ(back.m_nMaxInUnitCount, -1);
  ASSERT_EQ(back.m_UnitPipeAr.GetSize(), 6);
  for (const UNITPIPE& pipe : back.m_UnitPipeAr) {
    EXPECT_EQ(pipe.szPipeDN, CString());
    // An untouched pipe slot has no diameter but a length of "1.0", which matters later: a pipe of
    // length "0" is left out of the count that ResetUnitPipes returns.
    EXPECT_EQ(pipe.szLength, CString(L"1.0"));
  }
  EXPECT_EQ(back.m_szUnitModelAr.GetSize(), 0);
  EXPECT_DOUBLE_EQ(back.m_dbRatio, 1.0);
}

TEST_F(OutUnitRecordTest, FilledRecordRoundTrips) {
  COutUnit unit;
  SetHeatPumpKeys(unit, L"HPX-504");
  SetModules(unit, {L"HPX-224", L"HPX-280"});
  unit.m_nMaxInUnitCount = 30;
  unit.m_dbBasicRefriVolumn = 13.6;
  unit.m_dbAddRefriVolumn = 4.25;
  unit.m_szNo = L"ODU-1";
  unit.m_szBranchModel = L"BJM-01";
  unit.m_szTon = L"14.3";
  unit.SetUnitPipeCount(2);
  unit.m_UnitPipeAr[0] = {L"\u00D83/4", L"2.5"};
  unit.m_UnitPipeAr[1] = {L"\u00D87/8,\u00D83/8", L"0"};
  unit.m_szCapacityTH = L"50.4";
  unit.m_szCoolDBT = L"80.6";

  COutUnit back;
  RoundTrip(unit, back);
  EXPECT_EQ(back.m_nMaxInUnitCount, 30);
  EXPECT_DOUBLE_EQ(back.m_dbBasicRefriVolumn, 13.6);
  EXPECT_DOUBLE_EQ(back.m_dbAddRefriVolumn, 4.25);
  EXPECT_EQ(back.m_szNo, CString(L"ODU-1"));
  EXPECT_EQ(back.m_nUnitPipeCount, 2);
  EXPECT_EQ(back.m_UnitPipeAr[0].szPipeDN, CString(L"\u00D83/4"));
  EXPECT_EQ(back.m_UnitPipeAr[0].szLength, CString(L"2.5"));
  EXPECT_EQ(back.m_UnitPipeAr[1].szPipeDN, CString(L"\u00D87/8,\u00D83/8"));
  // A stored "0" is a real length and must not be replaced by the default "1.0".
  EXPECT_EQ(back.m_UnitPipeAr[1].szLength, CString(L"0"));
  // The slot behind the two used ones still holds its default after reading.
  EXPECT_EQ(back.m_UnitPipeAr[2].szLength, CString(L"1.0"));
  ASSERT_EQ(back.m_szUnitModelAr.GetSize(), 2);
  EXPECT_EQ(back.m_szUnitModelAr[1], CString(L"HPX-280"));
  EXPECT_EQ(back.m_szModel, CString(L"HPX-504"));
  EXPECT_EQ(back.m_szPrefix, CString(L"HPX"));
  EXPECT_EQ(back.m_szCapacityTH, CString(L"50.4"));
  EXPECT_EQ(back.m_szCoolDBT, CString(L"80.6"));
  // Written for the drafting program only.
  EXPECT_EQ(back.m_szBranchModel, CString());
  EXPECT_EQ(back.m_szTon, CString());
  // ReadData does not show the joined module text, so the file is opened again and the key read
  // directly: the two modules are written as one text with "+" between them.
  CIDPEx read;
  ASSERT_TRUE(read.Open(Path()));
  CString szLinked;
  read.GetSubValue(L"Unit\\GetCommbinLinkModelAr", szLinked);
  EXPECT_EQ(szLinked, CString(L"HPX-224+HPX-280"));
}

TEST_F(OutUnitRecordTest, DamagedRecordsReadSafely) {
  struct Case {
    const char* szName;
    int nCount;
    std::vector<int> keys;  // the "UnitModel%d" keys present
    // The exact array size after reading, or -1 where the size is just bounded by the number of
    // sub-items of the node.
    INT_PTR nExpected;
  };
  // A negative count gives an empty list even though keys 0 and 1 exist. A count of 3 with key 1
  // missing still gives three entries, the middle one empty, so that the third module keeps its
  // position.
  const Case cases[] = {
      {"negative count", -5, {0, 1}, 0},
      {"missing middle key", 3, {0, 2}, 3},
      {"count beyond the node", 1000000, {0}, -1},  // cut to the node's sub-items
  };
  for (const Case& c : cases) {
    CIDPEx file;
    file.SetSubValue(L"Unit\\m_szUnitModelAr", c.nCount);
    for (int k : c.keys) {
      CString szKey;
      szKey.Format(L"Unit\\UnitModel%d", k);
      // The value carries its key number, so key 0 holds "M0" and a shifted entry would be
      // noticed.
      file.SetSubValue(szKey, CString(L"M") + CString(std::to_wstring(k).c_str()));
    }
    // Pipe keys count from 0, so this is the second slot. It is present without a length and reads
    // as empty, while the third slot has no node at all and keeps "1.0".
    file.SetSubValue(L"Unit\\UNITPIPE1\\szPipeDN", CString(L"\u00D81/2"));  // no length
    COutUnit unit;
    CIDPEx* pUnit = file.GetSubItem(L"Unit");
    unit.ReadData(pUnit);
    if (c.nExpected >= 0) {
      EXPECT_EQ(unit.m_szUnitModelAr.GetSize(), c.nExpected) << c.szName;
    } else {
      // The bound is the node's child count, which also includes the count key and the pipe. A
      // stored count of 1000000 must therefore not size the array.
      EXPECT_LE(unit.m_szUnitModelAr.GetSize(), pUnit->GetData()->GetChildCount()) << c.szName;
      EXPECT_EQ(unit.m_szUnitModelAr[0], CString(L"M0")) << c.szName;
    }
    if (c.nCount == 3) {
      EXPECT_EQ(unit.m_szUnitModelAr[1], CString()) << c.szName;
    }
    EXPECT_EQ(unit.m_UnitPipeAr[1].szPipeDN, CString(L"\u00D81/2"));
    EXPECT_EQ(unit.m_UnitPipeAr[1].szLength, CString());  // a present pipe without a length
    EXPECT_EQ(unit.m_UnitPipeAr[2].szLength, CString(L"1.0"));
  }
}

TEST_F(OutUnitRecordTest, CopiesAreDeep) {
  // Both units live on the heap so that the copy can be destroyed before the source is looked at
  // again.
  auto pSource = std::make_unique<COutUnit>();
  SetHeatPumpKeys(*pSource, L"HPX-1065");
  SetModules(*pSource, {L"HPX-280", L"HPX-335", L"HPX-450"});
  for (const wchar_t* szModel : {L"BJM-01", L"BJM-02", L"BJM-03"}) pSource->AddBranch(szModel, 1);
  pSource->m_UnitPipeAr[0].szLength = L"3.5";
  pSource->m_nMaxInUnitCount = 63;
  pSource->m_szPowerSupply = L"380V";
  pSource->m_szNo = L"ODU-2";
  pSource->m_dbRatio = 1.3;
  pSource->m_bCheckRatio = 1;
  pSource->m_dbAddRefriVolumn = 8;

  auto pCopy = std::make_unique<COutUnit>();
  // The target starts with a joint of its own. CopyFrom has to replace it: three joints are
  // expected afterwards, not four.
  pCopy->AddBranch(L"OLD", 2);
  pCopy->CopyFrom(*pSource);
  ASSERT_EQ(pCopy->m_BranchAr.GetSize(), 3);
  for (int i = 0; i < 3; i++) {
    // The joints are held by pointer, so equal contents are not enough: the copy needs objects of
    // its own.
    EXPECT_NE(pCopy->m_BranchAr[i], pSource->m_BranchAr[i]);
    EXPECT_EQ(pCopy->m_BranchAr[i]->m_szModel, pSource->m_BranchAr[i]->m_szModel);
    EXPECT_EQ(pCopy->m_BranchAr[i]->m_nCount, 1);
  }
  EXPECT_EQ(pCopy->m_szModel, CString(L"HPX-1065"));
  EXPECT_EQ(pCopy->m_szUnitModelAr.GetSize(), 3);
  EXPECT_EQ(pCopy->m_UnitPipeAr[0].szLength, CString(L"3.5"));
  EXPECT_EQ(pCopy->m_nMaxInUnitCount, 63);
  EXPECT_EQ(pCopy->m_szPowerSupply, CString(L"380V"));
  EXPECT_EQ(pCopy->m_nCustomSelectMode, 1);
  EXPECT_DOUBLE_EQ(pCopy->m_dbRatio, 1.3);
  EXPECT_EQ(pCopy->m_bCheckRatio, 1);
  EXPECT_EQ(pCopy->m_szNo, CString());  // not copied
  // The source was given 8, but the additional charge stays behind like the unit number and the
  // copy keeps 0.
  EXPECT_EQ(pCopy->m_dbAddRefriVolumn, 0.0);
  // Destroying the copy frees its joints. If the two units shared them, the next line would read a
  // deleted object and the source would later delete it again.
  pCopy.reset();
  EXPECT_EQ(pSource->m_BranchAr[2]->m_szModel, CString(L"BJM-03"));
}

TEST_F(OutUnitRecordTest, SmallOperations) {
  COutUnit unit;
  // There are six pipe slots, so a request for 9 is cut to 6, while 4 is taken as it is.
  unit.SetUnitPipeCount(9);
  EXPECT_EQ(unit.m_nUnitPipeCount, 6);
  unit.SetUnitPipeCount(4);
  EXPECT_EQ(unit.m_nUnitPipeCount, 4);
  CStringArray models;
  // The caller's array is emptied before it is filled: the result holds A and B, not three
  // entries.
  models.Add(L"stale");
  SetModules(unit, {L"A", L"B"});
  EXPECT_EQ(unit.GetUnitModelArray(models), 2);
  ASSERT_EQ(models.GetSize(), 2);
  EXPECT_EQ(models[0], CString(L"A"));
  EXPECT_EQ(unit.IsOutUnit(), 1);
  // Without a model the unit may take AHU kits whatever its series.
  EXPECT_EQ(unit.IsAllowLinkAhu(), 1);
}

TEST_F(OutUnitRecordTest, EfficiencyTexts) {
  COutUnit unit;
  unit.m_szCapacityTH = L"22.4";
  unit.m_szCapacityHC = L"25.2";
  unit.m_dbCoolPowerInput = 6.22;
  unit.m_dbHeatPowerInput = 0;
  CString szEER;
  // The text is capacity over power input with two decimals: 22.4 / 6.22 = 3.601, so "3.60".
  szEER.Format(L"%.2f", 22.4 / 6.22);
  EXPECT_EQ(unit.GetEERText(), szEER);
  // An input of 0 gives an empty text, so there is no division by zero.
  EXPECT_EQ(unit.GetCOPText(), CString());  // no heating power input
  unit.m_dbHeatPowerInput = 6.3;
  CString szCOP;
  // 25.2 / 6.3 gives "4.00": the trailing zeros stay.
  szCOP.Format(L"%.2f", 25.2 / 6.3);
  EXPECT_EQ(unit.GetCOPText(), szCOP);
}

TEST(OutUnitEfficiency, CalculatedPowerMode) {
  testsupport::TempProgramFolder folder;
  // This setting switches the efficiency texts from the rated values to the calculated ones, so it
  // is written before the unit is asked for anything.
  folder.Write("Custom.ini", "[Global]\nCalculateOduPower=TRUE\n");
  COutUnit unit;
  unit.m_szCapacityTH = L"22.4";
  unit.m_dbCoolPowerInput = 6.22;  // the rated input is not used
  unit.m_dbCalCoolCapacity = 20;
  unit.m_dbCalCoolPowerInput = 5.123;  // used as 5.12
  EXPECT_DOUBLE_EQ(unit.GetCoolPowerInput(), 5.12);
  CString szEER;
  // Calculated capacity over the input rounded to two decimals: 20 / 5.12 = 3.906, so "3.91".
  szEER.Format(L"%.2f", 20 / 5.12);
  EXPECT_EQ(unit.GetEERText(), szEER);
  unit.m_dbCalHeatCapacity = 22;
  // A rated heating input is present, but in this mode it does not stand in for the missing
  // calculated one, so the text stays empty.
  unit.m_dbHeatPowerInput = 6.3;
  EXPECT_EQ(unit.GetCOPText(), CString());  // no calculated heating input yet
}

// ---------------------------------------------------------------------------
// Lookups in the demo catalogue

class OutUnitLookupTest : public ProductDbTest {
 protected:
  // The base fixture goes first because it supplies m_pMain, and the catalogue must be read before
  // the lookups. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    SetHeatPumpKeys(m_unit, L"HPX-504");
  }
  // Starts as HPX-504, the combination of HPX-224 and HPX-280. Every test gets a new fixture
  // object, so changes to the unit do not reach the next test.
  COutUnit m_unit;
};

TEST_F(OutUnitLookupTest, IndexFlags) {
  struct Case {
    const wchar_t *szProduct, *szContents, *szPrefix, *szModel;
    int bWater, bMP4, bAhu;
  };
  // The third row differs from the first in its prefix alone, which is enough to lose both the MP4
  // and the AHU flag. The second differs in its model alone and loses just the AHU flag, so that
  // one also depends on the model.
  const Case cases[] = {
      {L"Heat pump outdoor unit", L"Heat Pump", L"HPX", L"HPX-280", 0, 1, 1},
      {L"Heat pump outdoor unit", L"Heat Pump", L"HPX", L"HPX-224", 0, 1, 0},  // barred by _ProhibitLinkAhuKit
      {L"Heat pump outdoor unit", L"Heat Pump", L"HPY", L"HPX-280", 0, 0, 0},  // no index record
      {L"Water source outdoor unit", L"Water Source", L"WSX", L"WSX-280", 1, 0, 0},
  };
  for (const Case& c : cases) {
    COutUnit unit;
    SetHeatPumpKeys(unit, c.szModel);
    unit.m_szProductName = c.szProduct;
    unit.m_szContents = c.szContents;
    unit.m_szPrefix = c.szPrefix;
    EXPECT_EQ(unit.IsWaterSeries(), c.bWater) << CStringA(c.szModel).GetString();
    EXPECT_EQ(unit.IsMP4Series(), c.bMP4) << CStringA(c.szModel).GetString();
    EXPECT_EQ(unit.IsAllowLinkAhu(), c.bAhu) << CStringA(c.szModel).GetString();
  }
}

TEST_F(OutUnitLookupTest, HorsePowerByExactModel) {
  EXPECT_EQ(m_unit.GetHorsePower(L"HPX-280"), 10);
  // A combination row counts its whole total: "8+10" is 18 (read as an
  // integer it would be 8, and a customised set holding it a wrong total).
  EXPECT_EQ(m_unit.GetHorsePower(L"HPX-504"), 18);
  EXPECT_EQ(m_unit.GetHorsePower(L"hpx-280"), 0);  // the key column compares exactly
  EXPECT_EQ(m_unit.GetHorsePower(L"HPX-280 "), 0);
  EXPECT_EQ(m_unit.GetHorsePower(L"nothing"), 0);
  // The doubled quote is SQL's way to store one apostrophe. The lookup gets the plain name and has
  // to quote it itself, or its statement would break.
  Execute(L"INSERT INTO ODU_HPX_COMBINATION ([Model+Model+Model], HorsePower) VALUES ('O''Brien-1', '7')");
  EXPECT_EQ(m_unit.GetHorsePower(L"O'Brien-1"), 7);
}

TEST_F(OutUnitLookupTest, IndoorUnitLimits) {
  EXPECT_EQ(m_unit.GetMaxInUnitCountOfModel(L"HPX-504"), 30);
  EXPECT_EQ(m_unit.GetMaxInUnitCountOfModel(L"nothing"), -1);
  EXPECT_EQ(m_unit.m_nMaxInUnitCount, -1);
  EXPECT_EQ(m_unit.CalMaxInUnitCount(), 30);

  // A custom combination of 8 and 10 horsepower takes the first row worth 18.
  SetModules(m_unit, {L"HPX-224", L"HPX-280"});
  EXPECT_EQ(m_unit.CalMaxInUnitCount(), 30);  // HPX-504, "8+10"
  struct Case {
    const wchar_t* szHorsePower;
    int nExpected;
  };
  // The modules add up to 8 + 10 = 18. A row of 17.95 still counts as 18 and 18.2 does not, so the
  // comparison has a small tolerance. "9+9" is summed to 18 before comparing, and a text without a
  // number matches nothing.
  const Case cases[] = {{L"18", 41}, {L"17.95", 41}, {L"18.2", -1}, {L"9+9", 41}, {L"x", -1}};
  for (const Case& c : cases) {
    // The modules' own rows (8, 10, 12, 14 and 16 horsepower) stay; the one
    // combination row is the case's.
    Execute(L"DELETE FROM ODU_HPX_COMBINATION WHERE IFNULL([_Model], '') <> '' OR [Model+Model+Model] = 'A'");
    // The limit 41 differs from HPX-504's 30, so a match can come from this row alone. The next
    // pass deletes row 'A' again before adding its own.
    Execute((L"INSERT INTO ODU_HPX_COMBINATION ([Model+Model+Model], HorsePower, "
             L"[MaxIndoorUnitNos+MaxIndoorUnitNos+Pieces]) VALUES ('A', '" + CString(c.szHorsePower) + L"', 41)")
                .GetString());
    // The unit is still the custom pair set above, so its total is found from the modules' own
    // rows. That is why the DELETE has to spare them.
    EXPECT_EQ(m_unit.CalMaxInUnitCount(), c.nExpected) << CStringA(c.szHorsePower).GetString();
  }
  // A table that cannot be read gives 0 and leaves -1 in the record.
  Execute(L"DROP VIEW ODU_HPX_");
  // 0 means the table could not be read, as opposed to -1 for a table that was read but has no
  // fitting row.
  EXPECT_EQ(m_unit.GetMaxInUnitCountByHP(18), 0);
  EXPECT_EQ(m_unit.m_nMaxInUnitCount, -1);
  EXPECT_EQ(m_unit.CalMaxInUnitCount(), 0);
}

TEST_F(OutUnitLookupTest, PowerSupply) {
  m_unit.m_szModel = L"HPX-224";
  EXPECT_EQ(m_unit.GetPowerSupply(), CString(L"380-415V, 3ph, 50Hz"));
  // GetPowerSupply also fills the current fields from the same row, so callers get them without a
  // second lookup.
  EXPECT_EQ(m_unit.m_szCurrent, CString(L"10"));
  EXPECT_EQ(m_unit.m_szMinCurrent, CString(L"12.5"));
  EXPECT_EQ(m_unit.IsThreePhasePower(), 1);

  // A custom combination has no row of its own: the first module's supply.
  m_unit.m_szModel = L"custom";
  SetModules(m_unit, {L"HPX-280", L"HPX-224"});
  EXPECT_EQ(m_unit.GetPowerSupply(), CString(L"380-415V, 3ph, 50Hz"));
  m_unit.m_szUnitModelAr.RemoveAll();
  m_unit.m_szCurrent = L"kept";
  // With neither a row nor a module the text is empty, and the current set before the call is left
  // alone, not cleared.
  EXPECT_EQ(m_unit.GetPowerSupply(), CString());
  EXPECT_EQ(m_unit.m_szCurrent, CString(L"kept"));

  struct Case {
    const wchar_t* szSupply;
    int bThree;
  };
  // The spelling varies: "3N~" and an upper-case "3PH" both count as three-phase. The 3 must
  // belong to the phase, and "1ph" gives 0.
  for (const Case& c : {Case{L"380V 3N~ 50Hz", 1}, Case{L"400V/3PH/50Hz", 1}, Case{L"220-240V, 1ph, 50Hz", 0}}) {
    Execute((L"UPDATE ODU_HPX_COMBINATION SET [PowerSupply+PowerSupply+V_ph_Hz] = '" + CString(c.szSupply) +
             L"' WHERE [Model+Model+Model] = 'HPX-224'")
                .GetString());
    // The unit is still in custom mode with an empty module list, so the answer has to come from
    // the model's own row, which was just changed.
    m_unit.m_szModel = L"HPX-224";
    EXPECT_EQ(m_unit.IsThreePhasePower(), c.bThree) << CStringA(c.szSupply).GetString();
  }

  // The third column when the first two are empty.
  COutUnit mini;
  SetHeatPumpKeys(mini, L"MNX-80");
  mini.m_szProductName = L"Mini outdoor unit";
  mini.m_szContents = L"Mini";
  mini.m_szSeries = L"Mini HP";
  mini.m_szPrefix = L"MNX";
  EXPECT_FALSE(mini.GetPowerSupply().IsEmpty());
  // The lookup also stores its text in the record.
  EXPECT_EQ(mini.m_szPowerSupply, mini.GetPowerSupply());
}

TEST_F(OutUnitLookupTest, ModulesOfACombination) {
  EXPECT_EQ(m_unit.GetCombinationModules(), CString(L"HPX-224+HPX-280"));
  // The call above filled this field as a side effect of reading the combination's row.
  EXPECT_EQ(m_unit.m_szTon, CString(L"14.3"));
  EXPECT_EQ(m_unit.GetModuleCount(), 2);
  m_unit.m_szModel = L"HPX-224";  // a module's own row has an empty "_Model"
  EXPECT_EQ(m_unit.GetCombinationModules(), CString(L"HPX-224"));
  EXPECT_EQ(m_unit.GetModuleCount(), 1);
  m_unit.m_szModel = L"nothing";
  EXPECT_EQ(m_unit.GetModuleCount(), 0);
  CArray<COutUnit*, COutUnit*> modules;
  EXPECT_EQ(m_unit.GetModuleUnits(modules), 0);
  m_unit.m_szModel = L"HPX-1065";
  // The return value tells success, not the number of units: it is 1 here for three modules.
  ASSERT_EQ(m_unit.GetModuleUnits(modules), 1);
  ASSERT_EQ(modules.GetSize(), 3);
  EXPECT_EQ(modules[2]->m_szModel, CString(L"HPX-450"));
  EXPECT_EQ(modules[2]->m_szPrefix, CString(L"HPX"));
  // Each unit made for a module carries the series keys as well as its model, so it can run
  // lookups of its own.
  EXPECT_EQ(modules[2]->GetHorsePower(L"HPX-450"), 16);
  // The array holds plain pointers and the caller owns the units, so they are deleted here.
  for (COutUnit* pModule : modules) delete pModule;

  // "ModelCapacity" of at most 0.1 is replaced by the nominal cooling capacity.
  struct Case {
    const wchar_t* szCell;
    const wchar_t* szExpected;
  };
  // The limit itself is replaced and 0.11 is the first value kept. An empty cell is treated like 0
  // and also gives the nominal 50.4.
  for (const Case& c : {Case{L"0", L"50.4"}, Case{L"0.1", L"50.4"}, Case{L"0.11", L"0.11"}, Case{L"", L"50.4"}}) {
    Execute((L"UPDATE ODU_HPX_COMBINATION SET ModelCapacity = '" + CString(c.szCell) +
             L"' WHERE [Model+Model+Model] = 'HPX-504'")
                .GetString());
    m_unit.m_szModel = L"HPX-504";
    // Called for its side effect of setting m_szModelCapacity; the returned module text is not
    // needed.
    m_unit.GetCombinationModules();
    EXPECT_EQ(m_unit.m_szModelCapacity, CString(c.szExpected)) << CStringA(c.szCell).GetString();
  }
}

TEST_F(OutUnitLookupTest, ModelAndCombinationData) {
  m_unit.m_szModel = L"HPX-224";
  m_unit.ReadModelData();
  EXPECT_EQ(m_unit.m_szMaxFuseAmps, CString(L"16"));
  EXPECT_EQ(m_unit.m_szSound, CString(L"56"));
  EXPECT_EQ(m_unit.m_szDimension, CString(L"930x1690x765"));
  EXPECT_EQ(m_unit.m_szWeight, CString(L"219.6"));
  EXPECT_DOUBLE_EQ(m_unit.m_dbBasicRefriVolumn, 6.4);

  // Noise: the loudest module; weight and charge: the sums; texts joined by "+".
  Execute(L"UPDATE ODU_HPX_COMBINATION SET [Performance+NoiseLevel+dB(A)] = '58', [NetWeight+Body+kg] = 210.4 "
          L"WHERE [Model+Model+Model] IN ('HPX-280', 'HPX-335')");
  // The weights get fractions so that the order of adding and rounding shows in the sums below.
  Execute(L"UPDATE ODU_HPX_COMBINATION SET [NetWeight+Body+kg] = 200.4 WHERE [Model+Model+Model] = 'HPX-224'");
  m_unit.m_szModel = L"HPX-504";
  m_unit.ReadCombinationData();
  EXPECT_EQ(m_unit.m_szSound, CString(L"58"));
  // The sum is rounded, not its parts: 200.4 + 210.4 = 410.8 gives "411", where rounding each
  // weight first would give 410.
  EXPECT_EQ(m_unit.m_szWeight, CString(L"411"));
  EXPECT_DOUBLE_EQ(m_unit.m_dbBasicRefriVolumn, 6.4 + 7.2);
  EXPECT_NEAR(m_unit.m_dbCoolPowerInput, 6.22 + 7.78, 1e-9);
  EXPECT_NEAR(m_unit.m_dbHeatPowerInput, 6.3 + 7.88, 1e-9);
  EXPECT_EQ(m_unit.m_szDimension, CString(L"930x1690x765+930x1690x765"));
  EXPECT_EQ(m_unit.m_szCatalog, CString(L"Outdoor module 22.4 kW+Outdoor module 28.0 kW"));
  EXPECT_EQ(m_unit.m_szBranchModel, CString(L"BJM-01"));
  EXPECT_EQ(m_unit.m_szEER, CString(L"12.3"));  // "EER(95F)"
  EXPECT_EQ(m_unit.m_szSEER, CString(L"18.5"));
  EXPECT_EQ(m_unit.m_szMinCurrentAmps, CString(L"28.1"));
  // The model is still HPX-504, but in custom mode the three listed modules are read instead of
  // that row's two.
  SetModules(m_unit, {L"HPX-224", L"HPX-280", L"HPX-335"});
  m_unit.ReadCombinationData();
  EXPECT_EQ(m_unit.m_szSound, CString(L"58"));  // 56, 58, 58
  // 200.4 + 210.4 + 210.4 = 621.2. The second call starts its sums anew and does not add to the
  // 411 from before.
  EXPECT_EQ(m_unit.m_szWeight, CString(L"621"));
}

TEST_F(OutUnitLookupTest, RuleNamesAndTexts) {
  EXPECT_EQ(m_unit.GetPermittedCalRule(), CString(L"HPX"));
  m_unit.m_szModel = L"HPX-670";
  // An empty rule in an existing row is a valid answer. The fallback to the last row's rule is for
  // a model without any row, as the next case shows.
  EXPECT_EQ(m_unit.GetPermittedCalRule(), CString());  // the row's own empty rule
  m_unit.m_szModel = L"custom";
  EXPECT_EQ(m_unit.GetPermittedCalRule(), CString(L"HPX_LONG"));  // the last row's rule
  EXPECT_EQ(m_unit.GetPipeCalRuleTableName(), CString(L"HPX"));
  EXPECT_EQ(m_unit.GetAdditionalChargeTableName(), CString(L"HPX"));
  m_unit.m_szModel = L"HPX-1065";
  EXPECT_EQ(m_unit.GetGasBalancePipe(), CString(L"9.52+9.52"));
  EXPECT_EQ(m_unit.GetTShapes(), CString(L"34.92+15.88+9.52"));
  // "+" separates the pipes and "," the diameters within one pipe, so this text describes four
  // pipes. ResetUnitPipes splits it the same way.
  EXPECT_EQ(m_unit.GetUnitPipe(), CString(L"22.22,9.52+25.4,12.7+28.58,12.7+34.92,15.88"));
  EXPECT_EQ(m_unit.GetModuleBranch(), CString(L"BJM-01+BJM-02"));
}

TEST_F(OutUnitLookupTest, CapacityAndFuseTexts) {
  EXPECT_EQ(m_unit.GetCombinationCoolCapacity(), CString(L"50.4"));
  EXPECT_EQ(m_unit.GetCapacityCoolText(), CString(L"50.4"));
  m_unit.m_szModel = L"O'Custom";
  SetModules(m_unit, {L"HPX-224", L"HPX-335"});
  // The model has no row, and its apostrophe must not break the statement.
  EXPECT_EQ(m_unit.GetCombinationCoolCapacity(), CString());
  // Without a row the modules' capacities are added, 22.4 + 33.5, and formatted with two decimals,
  // whereas a row's own text such as "50.4" is passed on unchanged.
  EXPECT_EQ(m_unit.GetCapacityCoolText(), CString(L"55.90"));
  m_unit.m_szUnitModelAr.RemoveAll();
  EXPECT_EQ(m_unit.GetCapacityCoolText(), CString(L"0.00"));

  m_unit.m_szModel = L"HPX-224";
  // The model to look up is the argument; the unit supplies the series, not its own model HPX-224.
  EXPECT_EQ(m_unit.GetModelMaxFuseAmps(L"HPX-335"), CString(L"25"));
  EXPECT_EQ(m_unit.GetMaxFuseAmps(), CString(L"16"));
  SetModules(m_unit, {L"HPX-335", L"HPX-224"});
  EXPECT_EQ(m_unit.GetMaxFuseAmps(), CString(L"16.00"));  // the last module's, formatted
}

TEST_F(OutUnitLookupTest, UnitPipesAndBranchJoints) {
  m_unit.m_szModel = L"HPX-1065";
  // The result is the number of joints plus the number of pipes whose length is not 0: two joints
  // and four pipes at their default length.
  EXPECT_EQ(m_unit.ResetUnitPipes(), 2 + 4);
  ASSERT_EQ(m_unit.m_BranchAr.GetSize(), 2);
  EXPECT_EQ(m_unit.m_BranchAr[1]->m_szModel, CString(L"BJM-02"));
  EXPECT_EQ(m_unit.m_BranchAr[1]->m_nCount, 1);
  EXPECT_EQ(m_unit.m_nUnitPipeCount, 4);
  // The table holds millimetres; the record stores the inch-fraction text for display.
  EXPECT_EQ(m_unit.m_UnitPipeAr[3].szPipeDN, MmListToInchFractionText(L"34.92,15.88"));

  // Two joints and three pipes whose lengths are 1.0, 0 and 1.0.
  Execute(L"UPDATE ODU_HPX_COMBINATION SET PIPE = '19.05+22.22+25.4' WHERE [Model+Model+Model] = 'HPX-1065'");
  // ResetUnitPipes rewrites the diameters but keeps the lengths, so this 0 still counts in both
  // calls below.
  m_unit.m_UnitPipeAr[1].szLength = L"0";
  // Two joints and the first and third pipe make 4; the second pipe has length 0.
  EXPECT_EQ(m_unit.ResetUnitPipes(), 4);
  EXPECT_EQ(m_unit.m_UnitPipeAr[3].szPipeDN, MmListToInchFractionText(L"34.92,15.88"));  // beyond n: kept

  // Five joints are no set; seven pipes store six.
  Execute(L"UPDATE ODU_HPX_COMBINATION SET BRANCH = 'A+B+C+D+E', PIPE = '6.35+6.35+6.35+6.35+6.35+6.35+9.52' "
          L"WHERE [Model+Model+Model] = 'HPX-1065'");
  // The five joints add nothing, so the result is 6 - 1 = 5.
  EXPECT_EQ(m_unit.ResetUnitPipes(), 5);  // six pipes, one of length 0
  EXPECT_EQ(m_unit.m_BranchAr.GetSize(), 0);
  EXPECT_EQ(m_unit.m_nUnitPipeCount, 6);
  // The last slot holds the sixth pipe; the 9.52 in seventh place is dropped.
  EXPECT_EQ(m_unit.m_UnitPipeAr[5].szPipeDN, MmListToInchFractionText(L"6.35"));
}

TEST_F(OutUnitLookupTest, CustomCombinationRules) {
  SetModules(m_unit, {L"HPX-224", L"HPX-280"});
  m_unit.m_szModel = L"custom";
  // The modules' own pipe texts are read first, as the combination's text below is built from
  // them.
  const CString szFirst = m_unit.GetCustomSingleUnitPipe(L"HPX-224");
  const CString szSecond = m_unit.GetCustomSingleUnitPipe(L"HPX-280");
  ASSERT_FALSE(szFirst.IsEmpty());
  EXPECT_EQ(m_unit.GetUnitPipe(), szFirst + L"+" + szSecond);
  EXPECT_EQ(m_unit.GetModuleBranch(), CString(L"BJM-01"));
  EXPECT_EQ(m_unit.GetBMPFile(), BMPFilePath() + L"ODU2.bmp");

  // The rule is a template in which UNITn stands for the pipe text of the n-th module. A
  // placeholder may occur twice, and the second module's pipe then appears twice.
  Execute(L"UPDATE _custom_odu_pipe_rule SET pipe_model = 'UNIT1+UNIT2+UNIT2' WHERE odu_quantity = 2");
  EXPECT_EQ(m_unit.GetUnitPipe(), szFirst + L"+" + szSecond + L"+" + szSecond);

  // Ten modules: "UNIT10" is no "UNIT1" followed by a zero.
  CString szTemplate, szExpected;
  m_unit.m_szUnitModelAr.RemoveAll();
  for (int i = 1; i <= 10; i++) {
    CString szModule, szPipe;
    szModule.Format(L"M%d", i);
    szPipe.Format(L"P%d", i);
    m_unit.m_szUnitModelAr.Add(szModule);
    // Every module needs a pipe rule under the family name HPX, since its placeholder is filled
    // from there.
    Execute((L"INSERT INTO _custom_single_odu_pipe_rule (model_string, odu_model, pipe_model) VALUES ('HPX', '" +
             szModule + L"', '" + szPipe + L"')")
                .GetString());
    // Template and expected text grow together, with a "+" before all but the first entry:
    // "UNIT1+UNIT2" goes with "P1+P2".
    szTemplate += (i > 1 ? L"+UNIT" : L"UNIT") + CString(std::to_wstring(i).c_str());
    szExpected += (i > 1 ? L"+" : L"") + szPipe;
  }
  // Rules are chosen by family name and number of modules, so ten modules need a row with quantity
  // 10.
  Execute((L"INSERT INTO _custom_odu_pipe_rule (model_string, odu_quantity, branch_model, pipe_model) VALUES ('HPX', 10, "
           L"'BJM-09', '" + szTemplate + L"')")
              .GetString());
  EXPECT_EQ(m_unit.GetUnitPipe(), szExpected);
  EXPECT_EQ(m_unit.GetCustomUnitPipe(10), szExpected);
  // No picture rule for ten modules: the bare picture folder.
  EXPECT_EQ(m_unit.GetBMPFile(), BMPFilePath());

  // A family name with an apostrophe is found.
  Execute(L"INSERT INTO _custom_single_odu_pipe_rule (model_string, odu_model, pipe_model) VALUES ('HPX', 'O''Neil', "
          L"'12.7')");
  EXPECT_EQ(m_unit.GetCustomSingleUnitPipe(L"O'Neil"), CString(L"12.7"));

  // A series without a family name has no custom rules.
  COutUnit water;
  SetHeatPumpKeys(water, L"custom");
  water.m_szProductName = L"Water source outdoor unit";
  water.m_szContents = L"Water Source";
  water.m_szPrefix = L"WSX";
  SetModules(water, {L"WSX-224", L"WSX-280"});
  EXPECT_EQ(water.GetUnitPipe(), CString());
  EXPECT_EQ(water.GetBMPFile(), BMPFilePath());
  // No rule means neither joints nor pipes, so there is nothing to count.
  EXPECT_EQ(water.ResetUnitPipes(), 0);
}

TEST_F(OutUnitLookupTest, PicturesAndDrawings) {
  EXPECT_EQ(m_unit.GetBMPFile(), BMPFilePath() + L"ODU2.bmp");
  m_unit.m_szModel = L"nothing";
  // Here the result is empty, unlike a custom combination without a picture rule, which gives the
  // bare folder path.
  EXPECT_EQ(m_unit.GetBMPFile(), CString());  // a standard combination without a row
  EXPECT_EQ(m_unit.GetDWGFile(), CString());

  COutUnit mini;
  SetHeatPumpKeys(mini, L"MNX-160");
  mini.m_szProductName = L"Mini outdoor unit";
  mini.m_szContents = L"Mini";
  mini.m_szSeries = L"Mini HP";
  mini.m_szPrefix = L"MNX";
  EXPECT_EQ(mini.GetModelDWGFile(L"MNX-160"), CString(L"Default.dwg"));  // an empty cell
  EXPECT_EQ(mini.GetDWGFile(), CString(L"Default.dwg"));

  m_unit.m_szModel = L"HPX-504";
  // One drawing per module, joined by "+"; both modules use the same file, and it is listed twice.
  EXPECT_EQ(m_unit.GetDWGFile(), CString(L"ODU1.dwg+ODU1.dwg"));
  SetModules(m_unit, {L"HPX-224", L"nothing"});
  // A module without a row leaves an empty entry behind the "+", so the position of a drawing
  // still matches its module.
  EXPECT_EQ(m_unit.GetDWGFile(), CString(L"ODU1.dwg+"));
}

}  // namespace
