/*
 * Asks the product, piping, wiring and controller rules questions whose answers lie in a small
 * product database, and checks the text, number or flag that comes back. Most tests ask first
 * against the rows the database starts with, then change it through Execute and ask again, so a
 * lookup has to follow the tables and not a fixed list. Names with an apostrophe go in doubled
 * inside the SQL text and are asked for singly, which shows that the rules build valid queries
 * from them. Some tests also switch shared globals, such as the language, the number locale or the
 * catalogue pointer, and these steer the calls that follow them.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControllerRules.h"
#include "KTExpressCalc.h"
#include "MSModel.h"
#include "OutUnit.h"
#include "PipingCalculation.h"
#include "ProductCatalogue.h"
#include "ProductDb.h"
#include "ProductDbFixture.h"
#include "ProductRules.h"
#include "Project.h"
#include "TestCatalogue.h"
#include "UnitRules.h"
#include "ZjtTables.h"
#include "testsupport/Text.h"

namespace {

using RuleLookupTest = ProductDbTest;

TEST_F(RuleLookupTest, CatalogAndSignalWire) {
  EXPECT_EQ(FindCatalog(L"HPX-224"), CString(L"Outdoor module 22.4 kW"));  // first non-empty value
  EXPECT_EQ(FindCatalog(L"nothing"), CString());
  EXPECT_EQ(GetSignalWireOfModel(L"WAL-28"), CString(L"2 x 0.75 mm\u00B2"));
  // The doubled quote is SQL's way of writing one, so the stored model is O'Neil-28. A lookup that
  // pasted the name unescaped into its query would end the literal after the O.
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
  // One row serves both directions: the name leads to the German text and the German text back to
  // the name, with an apostrophe in each.
  Execute(L"INSERT INTO _ProductName (product_name, English, German) VALUES ('Kid''s unit', 'Kid''s unit', 'Kinder''s')");
  EXPECT_EQ(GetProductNameText(L"Kid's unit"), CString(L"Kinder's"));
  EXPECT_EQ(GetProductNameFromText(L"Kinder's"), CString(L"Kid's unit"));
  // A language without a column gives the name itself.
  g_pLanguage->SetLanguage(L"Esperanto");
  EXPECT_EQ(GetProductNameText(L"Wall mounted unit"), CString(L"Wall mounted unit"));
}

// Three outcomes are told apart: a row for the size, no row for the size, and no table at all.
TEST_F(RuleLookupTest, WaterFlowRanges) {
  double dbMin = -1, dbMax = -1;
  GetWaterFlowRange(10, dbMin, dbMax);
  EXPECT_DOUBLE_EQ(dbMin, 3.0);
  EXPECT_DOUBLE_EQ(dbMax, 7.5);
  // -1 is no value the table gives here, so finding it again proves the call left both arguments
  // alone instead of zeroing them.
  dbMin = dbMax = -1;
  GetWaterFlowRange(99, dbMin, dbMax);  // no row: unchanged
  EXPECT_DOUBLE_EQ(dbMin, -1);
  EXPECT_DOUBLE_EQ(dbMax, -1);
  // The form without a size gives a range that encloses the one for size 10: 2.4 to 15.0 around
  // 3.0 to 7.5.
  GetWaterFlowRange(dbMin, dbMax);
  EXPECT_DOUBLE_EQ(dbMin, 2.4);
  EXPECT_DOUBLE_EQ(dbMax, 15.0);
  // A missing table is not treated like a missing row: the limits are overwritten with 0 and 1e11,
  // which in effect lets any flow through, and the 2.4 and 15.0 from the call before do not
  // survive.
  Execute(L"DROP TABLE _waterflowrange");
  GetWaterFlowRange(10, dbMin, dbMax);
  EXPECT_DOUBLE_EQ(dbMin, 0);
  EXPECT_DOUBLE_EQ(dbMax, 1e11);
}

TEST_F(RuleLookupTest, BranchPartBetweenGasSizes) {
  EXPECT_EQ(findBaranchPartModel(15.88, L"HPX"), CString(L"BJ-02"));  // 15.68 lies on the bound
  EXPECT_EQ(findBaranchPartModel(12.7, L"HPX"), CString(L"BJ-01"));
  // 14.0 lies between the sizes that give BJ-01 and BJ-02. The rule returns an empty string there;
  // it does not take the nearest part.
  EXPECT_EQ(findBaranchPartModel(14.0, L"HPX"), CString());
  Execute(L"INSERT INTO _Branch_part_Tolvane (rule_name, gas, branch_part) VALUES ('O''Rule', 22.22, 'BJ-OR')");
  EXPECT_EQ(findBaranchPartModel(22.22, L"O'Rule"), CString(L"BJ-OR"));
  // German writes 22.22 as 22,22, and a comma inside the SQL would split or spoil the number. The
  // question is the same as the one just answered, so only the locale can make a difference.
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
  // Only the model changes while the matched product stays, so the large capacity flag must come
  // from the model: no for HSD-140, yes for HSD-280.
  unit.m_szModel = L"HSD-280";
  EXPECT_TRUE(IsLargeCapacityUnit(&node));
  EXPECT_FALSE(IsHighOrMiddleStaticPressUnit(nullptr));

  // This unit has no product matched to it. It gets no flag until a row names its model, and that
  // row leaves product_name NULL, so the model alone is enough to find it.
  CUnit other;
  other.m_szModel = L"Kid's duct";
  CInUnitMap otherNode;
  otherNode.m_pUnit = &other;
  EXPECT_FALSE(IsLargeCapacityUnit(&otherNode));
  Execute(L"INSERT INTO __rule_unit_type (product_name, model, is_high_middle_static_press, is_large_capacity) "
          L"VALUES (NULL, 'Kid''s duct', 0, 1)");
  EXPECT_TRUE(IsLargeCapacityUnit(&otherNode));
}

// The rules the piping calculation, the controller page and the wiring ask
// per unit, box or joint: within a run their answers come from the run's
// copy of each query, first read and asked again, also while another reader
// walks the same rows; they are the database's answers, and the next run
// answers as the database does then.
TEST_F(RuleLookupTest, RulesAskedPerUnitInARunAnswerAsTheDatabase) {
  TestCatalogue catalogue;
  CUnit duct, wall;
  MatchRecord(duct, catalogue.Add(L"High static duct unit"));
  duct.m_szModel = L"HSD-280";
  MatchRecord(wall, catalogue.Add(L"Wall mounted unit"));
  wall.m_szModel = L"WAL-28";
  CInUnitMap ductNode, wallNode;
  ductNode.m_pUnit = &duct;
  wallNode.m_pUnit = &wall;
  CPipingCalculation calculation;
  const auto yes = [](bool b) { return CString(b ? L"yes" : L"no"); };
  const auto joined = [](const CStringArray& ar) {
    CString sz;
    for (const CString& szText : ar) sz += szText + L";";
    return sz;
  };
  // The order matters: the check after the updates picks entries by index, counted from 0. Add new
  // questions at the end, or adjust those indices.
  const std::vector<std::function<CString()>> answers = {
      [] { return findBaranchPartModel(15.88, L"HPX"); },
      [] { return findBaranchPartModel(28.58, L"HRX"); },
      [] { return findBaranchPartModel(14.0, L"HPX"); },
      [&] { return yes(IsHighOrMiddleStaticPressUnit(&ductNode)) + yes(IsLargeCapacityUnit(&ductNode)); },
      [&] { return yes(IsHighOrMiddleStaticPressUnit(&wallNode)) + yes(IsLargeCapacityUnit(&wallNode)); },
      [&] { return yes(calculation.IsHighStaticPressInUnit(L"HSD-280") != 0); },
      [] { return GetMSPower(L"MSX-2R") + L"/" + GetMSMinCurrent(L"MSX-4R") + L"/" + GetMS04() + L"/" + GetMP4(); },
      [&] {
        CArray<CZjtCalItemDiameter, const CZjtCalItemDiameter&> items;
        CString sz;
        sz.Format(L"%d:", ReadZjtCalItems(L"BJ-01", 0, 0, 1, items));
        for (const CZjtCalItemDiameter& item : items) sz += item.m_szMinDiameter + L"-" + item.m_szMaxDiameter + L";";
        return sz;
      },
      [&] {
        return yes(IsCanBeSelectedForTheIDU(L"High static duct unit", L"HSD-280", L"IRC-20")) +
               yes(IsCanBeSelectedForTheIDU(L"Wall mounted unit", L"WAL-28", L"IRC-20"));
      },
      [&] {
        CStringArray chosen;
        chosen.Add(L"WRC-10");
        CString szMessage;
        // The verdict and the message are joined, so a run that gave the right verdict with
        // another message would still be noticed.
        return yes(IsRightControllerModelSelect(L"Fresh air unit", L"FAU-100", chosen, szMessage)) + szMessage;
      },
      [&] {
        CStringArray products, models;
        getCanMatchModelAr(L"CCM-32", products, models);
        return joined(products) + L"|" + joined(models);
      },
      [] {
        CCenterControllerCal cal(nullptr);
        SControllerCal rule;
        CString sz;
        sz.Format(L"%d %d %d", cal.FindRule(L"CCM-48", rule), rule.m_nMaxOduQuantity, rule.m_nMaxIduQuantity);
        return sz;
      },
  };
  // Asks all the questions in order and turns the answers into plain strings, so that two passes
  // compare as whole vectors.
  const auto all = [&] {
    std::vector<std::string> texts;
    for (const auto& answer : answers) texts.push_back(testsupport::Utf8(answer()));
    return texts;
  };
  // Taken before any run exists, so these are the database's own answers and the yardstick for the
  // run below.
  const std::vector<std::string> direct = all();
  {
    // The run lasts until the closing brace. The first pass has to fill its copies and the second
    // is answered from them; the updates come only after it has ended.
    CProductTableRun run;
    EXPECT_EQ(all(), direct);
    EXPECT_EQ(all(), direct);
    // Asked again while another reader walks the box table's copy.
    CProductQuery outer(L"select * From _MSModel");
    ASSERT_TRUE(outer.IsOpen());
    // Puts the outer reader on the second row, MSX-2R. The questions about MSX-2R and MSX-4R
    // search the same rows meanwhile, and if they shared its position they would move it.
    outer.Rows().MoveFirst();
    outer.Rows().MoveNext();
    EXPECT_EQ(all(), direct);
    EXPECT_EQ(FieldText(outer.Rows(), L"Model"), CString(L"MSX-2R"));  // its place kept
  }
  // Each of the six statements from here on alters one answer: in order, those at index 0, 4, 6,
  // 7, 8 and 11.
  Execute(L"UPDATE _Branch_part_Tolvane SET branch_part = 'BJ-22' WHERE rule_name = 'HPX' AND gas = 15.88");
  Execute(L"INSERT INTO __rule_unit_type (product_name, model, is_high_middle_static_press, is_large_capacity) "
          L"VALUES ('Wall mounted unit', NULL, 1, 1)");
  Execute(L"UPDATE _MSModel SET power = '21' WHERE Model = 'MSX-2R'");
  Execute(L"UPDATE tb_zjt_cal_items SET max_diameter = '12.7' WHERE model = 'BJ-01' AND pipe_type = 1");
  Execute(L"INSERT INTO _controllerMatchRule (model, product_name, not_match_controller_model) "
          L"VALUES ('WAL-28', NULL, 'IRC-20')");
  Execute(L"UPDATE _controlleMaxConnectQuantity SET max_idu_quantity = 64 WHERE model = 'CCM-48'");
  const std::vector<std::string> changed = all();
  // Makes sure the updates really show. Without this, a next run still serving the old copies
  // could pass the comparison below, because old and new answers would be equal.
  for (size_t i : {0, 4, 6, 7, 8, 11}) EXPECT_NE(changed[i], direct[i]) << i;
  CProductTableRun next;
  EXPECT_EQ(all(), changed);
  EXPECT_EQ(all(), changed);
}

TEST_F(RuleLookupTest, FixedOutdoorProducts) {
  CStringArray arr;
  // The leftover entry must be gone afterwards: a size of 2 shows that the list is replaced, not
  // appended to.
  arr.Add(L"old");
  EXPECT_TRUE(GetFixConnectOduProducts(L"Fresh air unit", arr));
  ASSERT_EQ(arr.GetSize(), 2);
  EXPECT_EQ(arr[0], CString(L"Heat pump outdoor unit"));
  EXPECT_EQ(arr[1], CString(L"Heat recovery outdoor unit"));
  EXPECT_FALSE(GetFixConnectOduProducts(L"Wall unit", arr));
  // The # at the end of the stored text yields neither a character in the name nor an empty second
  // entry, so the list holds just Mini.
  Execute(L"INSERT INTO _fix_connect_odu (idu_name, odu_product_name) VALUES ('O''Fresh', 'Mini#')");
  EXPECT_TRUE(GetFixConnectOduProducts(L"O'Fresh", arr));
  ASSERT_EQ(arr.GetSize(), 1);
  EXPECT_EQ(arr[0], CString(L"Mini"));
}

TEST_F(RuleLookupTest, FreshAirConditionEvaluates) {
  CString szCondition = getOutdoorTempConditionForFreshUnit();
  ASSERT_FALSE(szCondition.IsEmpty());
  // Puts the two temperatures into the condition as text, 35 becoming 35.00, and calculates it.
  // The status starts at -1, so a 0 must have been written by the calculation.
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
  // The first pair meets the condition. Each of the next two changes one temperature only, so
  // summer and winter are each shown to be able to fail it alone.
  EXPECT_EQ(evaluate(35, 7), 1);
  EXPECT_EQ(evaluate(45, 7), 0);
  EXPECT_EQ(evaluate(35, -10), 0);
}

// The step from 0.8 to 1 lies between 2.205 and 2.21, so a capacity slightly above 2.2 still
// counts as the smaller size. A negative capacity gets 0.8 too.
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
  // A module listed twice counts twice: 8 + 10 + 10 = 28. The unknown O'Model adds nothing and
  // does not upset the sum.
  EXPECT_EQ(GetTotalHP(&unit, arr), 28);
  // Has to come last, since the horse power lookups above need the catalogue to reach the unit's
  // table.
  g_pProductCatalogue = nullptr;
  EXPECT_EQ(unit.GetHorsePower(L"HPX-224"), 0);  // no catalogue, no table
}

TEST(RuleHelpers, ListsAndNames) {
  // The ending is cut off whatever its case and the rest put in capitals, but a name consisting of
  // nothing else is kept whole, so the result is not empty.
  EXPECT_EQ(GetCombinationTableName(L"ABC_Combination"), CString(L"ABC_"));
  EXPECT_EQ(GetCombinationTableName(L"Combination"), CString(L"COMBINATION"));
  EXPECT_EQ(GetCombinationTableName(L"abc"), CString(L"ABC"));

  CStringArray arr;
  for (const wchar_t* sz : {L"A", L"B", L"A", L"C", L"A"}) arr.Add(sz);
  EXPECT_EQ(GetTextCount(L"A", arr), 3);
  EXPECT_EQ(strArray2String(arr), CString(L"A,B,A,C,A"));
  // Unlike GetTextCount, which leaves the list as it was, this call removes the entries it counts:
  // A,B,A,C,A gives 3 and leaves B,C.
  EXPECT_EQ(FindModelCount(L"A", arr), 3);
  EXPECT_EQ(strArray2String(arr), CString(L"B,C"));
  CStringArray empty;
  EXPECT_EQ(strArray2String(empty), CString());

  EXPECT_EQ(IsSkipSomeDN(nullptr), 0);
  // With no style set yet, the new system answers like style 2; style 1 turns the answer to 0.
  auto pSystem = std::make_unique<CUnitSystem>(2);
  EXPECT_EQ(IsSkipSomeDN(pSystem.get()), 1);
  pSystem->SetConnectPipeStyle(1);
  EXPECT_EQ(IsSkipSomeDN(pSystem.get()), 0);
  pSystem->SetConnectPipeStyle(2);
  EXPECT_EQ(IsSkipSomeDN(pSystem.get()), 1);

  // An empty list counts as all Brio, as there is no unit in it to say otherwise.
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
  // This unit has no product name and so no catalogue entry to vouch for it; one such unit is
  // enough to turn the answer for the whole list to 0.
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
  // The result says that something was removed, not how much: both German notes go, whatever their
  // figures, and yet it is 1.
  EXPECT_EQ(removeBranchAndMSNote(notes), 1);
  ASSERT_EQ(notes.GetSize(), 2);
  EXPECT_EQ(notes[0], CString(L"Keep"));
}

}  // namespace
