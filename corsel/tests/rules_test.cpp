#include <memory>

#include "KTExpressCalc.h"
#include "OutUnit.h"
#include "ProductCatalogue.h"
#include "ProductDbFixture.h"
#include "ProductRules.h"
#include "Project.h"
#include "TestCatalogue.h"
#include "UnitRules.h"

namespace {

using RuleLookupTest = ProductDbTest;

TEST_F(RuleLookupTest, CatalogAndSignalWire) {
  EXPECT_EQ(FindCatalog(L"HPX-224"), CString(L"Outdoor module 22.4 kW"));  // first non-empty value
  EXPECT_EQ(FindCatalog(L"nothing"), CString());
  EXPECT_EQ(GetSignalWireOfModel(L"WAL-28"), CString(L"2 x 0.75 mm\u00B2"));
  Execute(L"INSERT INTO _Catalog (Model, Catalog) VALUES ('O''Neil-28', 'Console O''Neil')");
  Execute(L"INSERT INTO tbl_wire_spec (model_or_product_name, signal_wire) VALUES ('Kid''s wall', '3 x 1.0 mm')");
  EXPECT_EQ(FindCatalog(L"O'Neil-28"), CString(L"Console O'Neil"));
  EXPECT_EQ(GetSignalWireOfModel(L"Kid's wall"), CString(L"3 x 1.0 mm"));
}

TEST_F(RuleLookupTest, ProductNamesInTheCurrentLanguage) {
  g_pLanguage->SetLanguage(L"German");
  EXPECT_EQ(GetProductNameText(L"Wall mounted unit"), CString(L"Wandger\u00E4t"));
  EXPECT_EQ(GetProductNameFromText(L"Wandger\u00E4t"), CString(L"Wall mounted unit"));
  EXPECT_EQ(GetProductNameText(L"Unknown unit"), CString(L"Unknown unit"));
  Execute(L"INSERT INTO _ProductName (product_name, English, German) VALUES ('Kid''s unit', 'Kid''s unit', 'Kinder''s')");
  EXPECT_EQ(GetProductNameText(L"Kid's unit"), CString(L"Kinder's"));
  EXPECT_EQ(GetProductNameFromText(L"Kinder's"), CString(L"Kid's unit"));
  // A language without a column gives the name itself.
  g_pLanguage->SetLanguage(L"Esperanto");
  EXPECT_EQ(GetProductNameText(L"Wall mounted unit"), CString(L"Wall mounted unit"));
}

TEST_F(RuleLookupTest, WaterFlowRanges) {
  double dbMin = -1, dbMax = -1;
  GetWaterFlowRange(10, dbMin, dbMax);
  EXPECT_DOUBLE_EQ(dbMin, 3.0);
  EXPECT_DOUBLE_EQ(dbMax, 7.5);
  dbMin = dbMax = -1;
  GetWaterFlowRange(99, dbMin, dbMax);  // no row: unchanged
  EXPECT_DOUBLE_EQ(dbMin, -1);
  EXPECT_DOUBLE_EQ(dbMax, -1);
  GetWaterFlowRange(dbMin, dbMax);
  EXPECT_DOUBLE_EQ(dbMin, 2.4);
  EXPECT_DOUBLE_EQ(dbMax, 15.0);
  Execute(L"DROP TABLE _waterflowrange");
  GetWaterFlowRange(10, dbMin, dbMax);
  EXPECT_DOUBLE_EQ(dbMin, 0);
  EXPECT_DOUBLE_EQ(dbMax, 1e11);
}

TEST_F(RuleLookupTest, BranchPartBetweenGasSizes) {
  EXPECT_EQ(findBaranchPartModel(15.88, L"HPX"), CString(L"BJ-02"));  // 15.68 lies on the bound
  EXPECT_EQ(findBaranchPartModel(12.7, L"HPX"), CString(L"BJ-01"));
  EXPECT_EQ(findBaranchPartModel(14.0, L"HPX"), CString());
  Execute(L"INSERT INTO _Branch_part_Tolvane (rule_name, gas, branch_part) VALUES ('O''Rule', 22.22, 'BJ-OR')");
  EXPECT_EQ(findBaranchPartModel(22.22, L"O'Rule"), CString(L"BJ-OR"));
  SetNumberDisplayLocale(L"de-DE");  // the sizes in the query keep the point
  EXPECT_EQ(findBaranchPartModel(22.22, L"O'Rule"), CString(L"BJ-OR"));
}

TEST_F(RuleLookupTest, UnitTypeFlagsByProductOrModel) {
  TestCatalogue catalogue;
  CUnit unit;
  MatchRecord(unit, catalogue.Add(L"High static duct unit"));
  unit.m_szModel = L"HSD-140";
  CInUnitMap node;
  node.m_pUnit = &unit;
  EXPECT_TRUE(IsHighOrMiddleStaticPressUnit(&node));
  EXPECT_FALSE(IsLargeCapacityUnit(&node));
  unit.m_szModel = L"HSD-280";
  EXPECT_TRUE(IsLargeCapacityUnit(&node));
  EXPECT_FALSE(IsHighOrMiddleStaticPressUnit(nullptr));

  CUnit other;
  other.m_szModel = L"Kid's duct";
  CInUnitMap otherNode;
  otherNode.m_pUnit = &other;
  EXPECT_FALSE(IsLargeCapacityUnit(&otherNode));
  Execute(L"INSERT INTO __rule_unit_type (product_name, model, is_high_middle_static_press, is_large_capacity) "
          L"VALUES (NULL, 'Kid''s duct', 0, 1)");
  EXPECT_TRUE(IsLargeCapacityUnit(&otherNode));
}

TEST_F(RuleLookupTest, FixedOutdoorProducts) {
  CStringArray arr;
  arr.Add(L"old");
  EXPECT_TRUE(GetFixConnectOduProducts(L"Fresh air unit", arr));
  ASSERT_EQ(arr.GetSize(), 2);
  EXPECT_EQ(arr[0], CString(L"Heat pump outdoor unit"));
  EXPECT_EQ(arr[1], CString(L"Heat recovery outdoor unit"));
  EXPECT_FALSE(GetFixConnectOduProducts(L"Wall unit", arr));
  Execute(L"INSERT INTO _fix_connect_odu (idu_name, odu_product_name) VALUES ('O''Fresh', 'Mini#')");
  EXPECT_TRUE(GetFixConnectOduProducts(L"O'Fresh", arr));
  ASSERT_EQ(arr.GetSize(), 1);
  EXPECT_EQ(arr[0], CString(L"Mini"));
}

TEST_F(RuleLookupTest, FreshAirConditionEvaluates) {
  CString szCondition = getOutdoorTempConditionForFreshUnit();
  ASSERT_FALSE(szCondition.IsEmpty());
  auto evaluate = [&](double dbSummer, double dbWinter) {
    CString szFormula = szCondition, szS, szW;
    szS.Format(L"%.2f", dbSummer);
    szW.Format(L"%.2f", dbWinter);
    szFormula.Replace(L"odu_dry_s", szS);
    szFormula.Replace(L"odu_dry_w", szW);
    int nStatus = -1;
    double dbResult = CalculateFormula(szFormula, &nStatus);
    EXPECT_EQ(nStatus, 0) << CStringA(szFormula).GetString();
    return dbResult;
  };
  EXPECT_EQ(evaluate(35, 7), 1);
  EXPECT_EQ(evaluate(45, 7), 0);
  EXPECT_EQ(evaluate(35, -10), 0);
}

TEST_F(RuleLookupTest, HorsePowerOfCapacities) {
  const struct {
    const wchar_t* szkW;
    double dbHorse;
  } cases[] = {{L"2.2", 0.8},  {L"1.5", 0.8}, {L"2.205", 0.8}, {L"2.21", 1}, {L"16", 6},
               {L"28", 10},    {L"22.4", 8},  {L"14", 5},      {L"-2.2", 0.8}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(GetHorsePower(c.szkW), c.dbHorse) << CStringA(c.szkW).GetString();
}

TEST_F(RuleLookupTest, TotalHorsePowerOfModules) {
  TestCatalogue catalogue;
  CIndexContent& outdoor = catalogue.Add(L"Heat pump outdoor unit");
  outdoor.m_szTableName = L"ODU_HPX_COMBINATION";
  COutUnit unit;
  MatchRecord(unit, outdoor);
  CStringArray arr;
  arr.Add(L"HPX-224");
  arr.Add(L"HPX-280");
  arr.Add(L"HPX-280");
  arr.Add(L"O'Model");
  EXPECT_EQ(GetTotalHP(&unit, arr), 28);
  g_pProductCatalogue = nullptr;
  EXPECT_EQ(unit.GetHorsePower(L"HPX-224"), 0);  // no catalogue, no table
}

TEST(RuleHelpers, ListsAndNames) {
  EXPECT_EQ(GetCombinationTableName(L"ABC_Combination"), CString(L"ABC_"));
  EXPECT_EQ(GetCombinationTableName(L"Combination"), CString(L"COMBINATION"));
  EXPECT_EQ(GetCombinationTableName(L"abc"), CString(L"ABC"));

  CStringArray arr;
  for (const wchar_t* sz : {L"A", L"B", L"A", L"C", L"A"}) arr.Add(sz);
  EXPECT_EQ(GetTextCount(L"A", arr), 3);
  EXPECT_EQ(strArray2String(arr), CString(L"A,B,A,C,A"));
  EXPECT_EQ(FindModelCount(L"A", arr), 3);
  EXPECT_EQ(strArray2String(arr), CString(L"B,C"));
  CStringArray empty;
  EXPECT_EQ(strArray2String(empty), CString());

  EXPECT_EQ(IsSkipSomeDN(nullptr), 0);
  auto pSystem = std::make_unique<CUnitSystem>(2);
  EXPECT_EQ(IsSkipSomeDN(pSystem.get()), 1);
  pSystem->SetConnectPipeStyle(1);
  EXPECT_EQ(IsSkipSomeDN(pSystem.get()), 0);
  pSystem->SetConnectPipeStyle(2);
  EXPECT_EQ(IsSkipSomeDN(pSystem.get()), 1);

  CArray<CInUnitMap*, CInUnitMap*> none;
  EXPECT_EQ(IsAllBrioIdu(none), 1);
}

TEST_F(RuleLookupTest, BrioIndoorUnitsAndNotes) {
  TestCatalogue catalogue;
  catalogue.Add(L"Wall mounted unit", L"", L"", L"").m_szIduCatalog = L"2nd DC IDU";
  CUnit unit;
  unit.m_szProductName = L"Wall mounted unit";
  CInUnitMap node;
  node.m_pUnit = &unit;
  CArray<CInUnitMap*, CInUnitMap*> arr;
  arr.Add(&node);
  EXPECT_EQ(IsAllBrioIdu(arr), 1);
  CUnit other;
  CInUnitMap otherNode;
  otherNode.m_pUnit = &other;
  arr.Add(&otherNode);
  EXPECT_EQ(IsAllBrioIdu(arr), 0);

  g_pLanguage->SetLanguage(L"German");
  CStringArray notes;
  notes.Add(L"1 Abzweig = 0,5 m Kupferrohr.");
  notes.Add(L"Keep");
  notes.Add(L"1 MS = 3,2 ft Kupferrohr.");
  notes.Add(L"1 branch = 0.5m copper pipe.");  // untranslated text stays
  EXPECT_EQ(removeBranchAndMSNote(notes), 1);
  ASSERT_EQ(notes.GetSize(), 2);
  EXPECT_EQ(notes[0], CString(L"Keep"));
}

}  // namespace
