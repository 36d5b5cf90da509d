// The product catalogue read from "_INDEX": the column rules of the index
// record, hidden rows, the three product families with their comparison rules,
// and the lookups by five keys, by unit and by ID.
#include <map>
#include <vector>

#include "MProjectDlg.h"
#include "ProductCatalogue.h"
#include "ProductDbFixture.h"
#include "Unit.h"

namespace {

// One "_INDEX" row of a fixture: the cells given, every other column NULL.
using IndexRow = std::map<CString, CString>;

// Fixture for tests that write their own index: each starts from an empty "_INDEX", so record
// counts and positions are known in advance. Insert a row, call ReadProductCatalogue, then look at
// the records. Nothing written after a read shows in the lists until the next read.
class CatalogueIndexTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    // The base fixture's database comes with index rows of its own, and these would shift the
    // positions and sizes that the tests state as plain numbers.
    Execute(L"DELETE FROM _INDEX");
  }

  // Writes one row from the cells of the map. Names and values are gathered in the same pass, so
  // the two lists pair up whatever order the map keeps: {ID: 7, _Series: VRF_2} becomes ([ID],
  // [_Series]) VALUES ('7', 'VRF_2'). Numbers are written as quoted text too. The row needs at
  // least one cell, or the statement has empty lists.
  void Insert(const IndexRow& row) {
    CString szColumns, szValues;
    for (const auto& [szColumn, szValue] : row) {
      if (!szColumns.IsEmpty()) {
        szColumns += L", ";
        szValues += L", ";
      }
      szColumns += L"[" + szColumn + L"]";
      szValues += L"'" + SqlText(szValue) + L"'";
    }
    Execute(L"INSERT INTO _INDEX (" + szColumns + L") VALUES (" + szValues + L")");
  }

  // A series row of the "Heat Pump" family with the cells given on top.
  static IndexRow Series(const wchar_t* szProductName, const wchar_t* szInOrOut, IndexRow extra = {}) {
    IndexRow row = {{L"_TableName", L"T"},         {L"_ProductName", szProductName}, {L"_Contents", L"Heat Pump"},
                    {L"_Refrigerant", L"R410A"},   {L"_Series", L"VRF_2"},          {L"_INOROUT", szInOrOut},
                    {L"_STYLE", L"VRF"},           {L"_ProductNamePrefix", L"HPX"}};
    // Assigning through operator[] replaces a default that is already there, where insert would
    // keep it. So {_STYLE: UNIT} turns the VRF row into a unitary one, and {_INOROUT: ...} would
    // win over the szInOrOut argument as well.
    for (const auto& [szColumn, szValue] : extra) row[szColumn] = szValue;
    return row;
  }

  // A reference to the main window's own catalogue, not a copy: it shows the result of each later
  // read and must not be used once m_pMain is reset.
  CProductCatalogue& Catalogue() { return m_pMain->m_ProductCatalogue; }
  // The position counts the rows the read has kept, in the order they were inserted. A hidden row
  // takes no position, so the number may be lower than that of the Insert call. Check the size of
  // the array before using it.
  const CIndexContent& Record(INT_PTR i) { return Catalogue().m_arrIndexContent[i]; }
};

// Puts one index row in the table for each case and reads them all at once, so case i is checked
// against record i. Every row has the same product name; records are told apart by position alone.
TEST_F(CatalogueIndexTest, ColumnRules) {
  struct Case {
    const wchar_t* szColumn;
    const wchar_t* szCell;  // nullptr: the cell is NULL
    // A pointer to an int member serves flags and numbers alike, since BOOL is an int; a column
    // that fills a text or a double needs a test of its own.
    int CIndexContent::*pnField;
    int nExpected;
  };
  // The yes/no columns take "yes" or "true" in any of the letter cases listed, but not "1", and
  // Duct takes its own word instead. bProhibitLinkFreshUnit fills a field of opposite sense, so an
  // empty or NULL cell means allowed. A combination quantity counts only when it is a positive
  // number: 12 stays 12, while 0, -3, "many" and NULL all give 1000. The ID 70000 wraps to 4464.
  const Case cases[] = {
      {L"FreshAirUnit", L"YES", &CIndexContent::m_bFreshAirUnit, 1},
      {L"FreshAirUnit", L"true", &CIndexContent::m_bFreshAirUnit, 1},
      {L"FreshAirUnit", L"1", &CIndexContent::m_bFreshAirUnit, 0},
      {L"FreshAirUnit", nullptr, &CIndexContent::m_bFreshAirUnit, 0},
      {L"Duct", L"duct", &CIndexContent::m_bDuct, 1},
      {L"Duct", L"yes", &CIndexContent::m_bDuct, 0},
      {L"bProhibitLinkFreshUnit", L"yes", &CIndexContent::m_bAllowLinkFreshUnit, 0},
      {L"bProhibitLinkFreshUnit", L"True", &CIndexContent::m_bAllowLinkFreshUnit, 0},
      {L"bProhibitLinkFreshUnit", L"", &CIndexContent::m_bAllowLinkFreshUnit, 1},
      {L"bProhibitLinkFreshUnit", L"NO", &CIndexContent::m_bAllowLinkFreshUnit, 1},
      {L"bProhibitLinkFreshUnit", nullptr, &CIndexContent::m_bAllowLinkFreshUnit, 1},
      {L"AllowLinkAhu", L"yes", &CIndexContent::m_bAllowLinkAhu, 1},
      {L"AllowLinkAhu", L"TRUE", &CIndexContent::m_bAllowLinkAhu, 1},
      {L"AllowLinkAhu", L"1", &CIndexContent::m_bAllowLinkAhu, 0},
      {L"is_enable_connect_three_pipe_system", L"Yes", &CIndexContent::m_bEnableConnectThreePipe, 1},
      {L"is_enable_connect_three_pipe_system", L"no", &CIndexContent::m_bEnableConnectThreePipe, 0},
      {L"max_combination_quantity", L"12", &CIndexContent::m_nMaxCombinationQuantity, 12},
      {L"max_combination_quantity", L"0", &CIndexContent::m_nMaxCombinationQuantity, 1000},
      {L"max_combination_quantity", L"-3", &CIndexContent::m_nMaxCombinationQuantity, 1000},
      {L"max_combination_quantity", L"", &CIndexContent::m_nMaxCombinationQuantity, 1000},
      {L"max_combination_quantity", L"many", &CIndexContent::m_nMaxCombinationQuantity, 1000},
      {L"max_combination_quantity", nullptr, &CIndexContent::m_nMaxCombinationQuantity, 1000},
      {L"ID", L"70000", &CIndexContent::m_nID, 70000 - 65536},  // a 16-bit value
  };
  for (const Case& c : cases) {
    IndexRow row = Series(L"Case", L"IN");
    // A null cell leaves the column out of the row so that it becomes NULL, which is a different
    // input from the empty text some cases give.
    if (c.szCell) row[c.szColumn] = c.szCell;
    Insert(row);
  }
  ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
  // Must stop the test on a mismatch: the loop below uses the same index for cases and records.
  ASSERT_EQ(Catalogue().m_arrIndexContent.GetSize(), static_cast<INT_PTR>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); i++)
    EXPECT_EQ(Record(i).*cases[i].pnField, cases[i].nExpected)
        << CStringA(cases[i].szColumn).GetString() << " = " << (cases[i].szCell ? CStringA(cases[i].szCell).GetString() : "NULL");
}

// Most texts arrive as written, "c1" staying "c1", but ISMP4 and ISWSERIES are upper-cased, so
// "yes" and "Yes" both become "YES".
TEST_F(CatalogueIndexTest, TextsAsReadOrUpperCased) {
  Insert(Series(L"Texts", L"OUT",
                {{L"Code", L"c1"},           {L"CassetteDecoPanel", L"PNL"}, {L"drawing_file_name", L"d.pdf"},
                 {L"tool_tip", L"tip"},      {L"_BMP", L"a.bmp"},             {L"_DWG", L"a.dwg"},
                 {L"idu_catalog", L"DC IDU"}, {L"model_string", L"Fam"},      {L"ISMP4", L"yes"},
                 {L"ISWSERIES", L"Yes"},     {L"MAXRATIO", L"1.3"}}));
  // The second row covers the fallbacks: a ratio that is no number reads as 0, and model_string,
  // left out here and therefore NULL, reads as an empty text.
  Insert(Series(L"Bad number", L"OUT", {{L"MAXRATIO", L"lots"}}));
  ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
  const CIndexContent& r = Record(0);
  EXPECT_EQ(r.m_szTableName, CString(L"T"));
  EXPECT_EQ(r.m_szCode, CString(L"c1"));
  EXPECT_EQ(r.m_szCassetteDecoPanel, CString(L"PNL"));
  EXPECT_EQ(r.m_szDrawingFileName, CString(L"d.pdf"));
  EXPECT_EQ(r.m_szProductNamePrefix, CString(L"HPX"));
  EXPECT_EQ(r.m_szToolTip, CString(L"tip"));
  EXPECT_EQ(r.m_szBmp, CString(L"a.bmp"));
  EXPECT_EQ(r.m_szDwg, CString(L"a.dwg"));
  EXPECT_EQ(r.m_szIduCatalog, CString(L"DC IDU"));
  EXPECT_EQ(r.m_szModelString, CString(L"Fam"));
  EXPECT_EQ(r.m_szIsMP4, CString(L"YES"));
  EXPECT_EQ(r.m_szIsWSeries, CString(L"YES"));
  EXPECT_DOUBLE_EQ(r.m_dbMaxRatio, 1.3);
  EXPECT_EQ(Record(1).m_dbMaxRatio, 0.0);
  EXPECT_EQ(Record(1).m_szModelString, CString());
}

TEST_F(CatalogueIndexTest, HiddenRowsAreInNoList) {
  // Each row is named after its own ISHIDE cell, so the names left show which values hide. The
  // three spellings of "yes" go; "no", the empty text and "yes " with its trailing space stay, 3
  // of 6.
  for (const wchar_t* szHide : {L"yes", L"YES", L"Yes", L"no", L"", L"yes "})
    Insert(Series(szHide, L"IN", {{L"ISHIDE", szHide}}));
  ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
  ASSERT_EQ(Catalogue().m_arrIndexContent.GetSize(), 3);
  EXPECT_EQ(Record(0).m_szProductName, CString(L"no"));
  EXPECT_EQ(Record(1).m_szProductName, CString(L""));
  EXPECT_EQ(Record(2).m_szProductName, CString(L"yes "));  // not trimmed
  // A lookup that finds nothing returns an empty record, not an error, so the empty name is the
  // sign that the hidden row can't be reached.
  EXPECT_EQ(Catalogue().GetIndexContent(L"Yes", L"Heat Pump", L"R410A", L"VRF_2", L"HPX").m_szProductName, CString());
  const CMultiProduct* pProduct = Catalogue().GetMultiProduct(L"Heat Pump", L"R410A", L"VRF_2");
  ASSERT_NE(pProduct, nullptr);
  // Hidden rows have to be kept out of the product's indoor list as well as the index; with the
  // same keys on all six rows, a leak would show here as more than 3.
  EXPECT_EQ(pProduct->m_arrIndoor.GetSize(), 3);
}

// The product style a unit of a series carries follows its family, whatever
// the case of the text; an unknown family counts as "VRF".
TEST_F(CatalogueIndexTest, TheFamilyGivesTheStyleOfTheUnitsOfItsSeries) {
  const struct {
    const wchar_t* szStyle;
    int nCode;
  } cases[] = {{L"VRF", 2},   {L"vrf", 2},   {L"UNIT", 0},  {L"Unit", 0},
               {L"MULTI", 1}, {L"multi", 1}, {L"SPLIT", 2}, {L"", 2}};
  for (const auto& c : cases) Insert(Series(c.szStyle, L"OUT", {{L"_STYLE", c.szStyle}}));
  ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
  ASSERT_EQ(Catalogue().m_arrIndexContent.GetSize(), static_cast<INT_PTR>(std::size(cases)));
  // Finds each record's case by its product name, which is the style text itself. The comparison
  // is exact, so "VRF" and "vrf" are separate records, each matching one case.
  for (INT_PTR i = 0; i < Catalogue().m_arrIndexContent.GetSize(); i++)
    for (const auto& c : cases)
      if (Record(i).m_szProductName == c.szStyle) {
        EXPECT_EQ(Record(i).StyleCode(), c.nCode) << CStringA(c.szStyle).GetString();
      }
}

// Rows that differ from their neighbours in the case of one key show which comparisons are exact.
// All 13 stay in the index whether or not a family takes them in; only the families' lists differ.
TEST_F(CatalogueIndexTest, FamiliesAndTheirComparisonRules) {
  Insert(Series(L"Outdoor", L"OUT"));
  Insert(Series(L"Wall", L"IN"));
  Insert(Series(L"Lower contents", L"IN", {{L"_Contents", L"heat pump"}}));  // filed into the same product
  Insert(Series(L"Lower style", L"IN", {{L"_STYLE", L"vrf"}}));               // in the index only
  Insert(Series(L"Lower kind", L"in"));                                       // in the product's lists nowhere
  Insert(Series(L"Other series", L"IN", {{L"_Series", L"vrf_2"}}));           // series compare exactly
  const IndexRow multi = {{L"_Contents", L"Multi Split"}, {L"_Series", L"Multi"}, {L"_STYLE", L"MULTI"}};
  Insert(Series(L"Multi outdoor", L"OUT", multi));
  Insert(Series(L"Multi wall", L"IN", multi));
  Insert(Series(L"Multi outdoor (twin)", L"OUT", multi));
  Insert(Series(L"Multi second wall", L"IN", {{L"_Contents", L"MULTI SPLIT"}, {L"_Series", L"Multi"}, {L"_STYLE", L"MULTI"}}));
  const IndexRow unitary = {{L"_Contents", L"Unitary"}, {L"_Series", L"U"}, {L"_STYLE", L"UNIT"}};
  Insert(Series(L"Unitary outdoor", L"OUT", unitary));
  Insert(Series(L"Unitary duct", L"IN", unitary));
  Insert(Series(L"Unitary lower duct", L"IN", {{L"_Contents", L"unitary"}, {L"_Series", L"U"}, {L"_STYLE", L"UNIT"}}));
  ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
  EXPECT_EQ(Catalogue().m_arrIndexContent.GetSize(), 13);

  const CMultiProductCatalogue& multiCatalogue = Catalogue().m_MultiProductCatalogue;
  // "VRF_2" and "vrf_2" make two products, while "heat pump" joins "Heat Pump" and keeps the
  // spelling of the first row.
  ASSERT_EQ(multiCatalogue.m_arrMultiProduct.GetSize(), 2);
  const CMultiProduct* pVrf = multiCatalogue.m_arrMultiProduct[0];
  EXPECT_EQ(pVrf->m_szContents, CString(L"Heat Pump"));
  ASSERT_EQ(pVrf->m_arrOutdoor.GetSize(), 1);
  EXPECT_EQ(pVrf->m_arrOutdoor[0].m_szProductName, CString(L"Outdoor"));
  ASSERT_EQ(pVrf->m_arrIndoor.GetSize(), 2);
  EXPECT_EQ(pVrf->m_arrIndoor[0].m_szProductName, CString(L"Wall"));
  EXPECT_EQ(pVrf->m_arrIndoor[1].m_szProductName, CString(L"Lower contents"));
  EXPECT_EQ(multiCatalogue.m_arrMultiProduct[1]->m_szSeries, CString(L"vrf_2"));

  // The catalogue's own lookups compare all three keys exactly; the family's ignore the contents' case.
  EXPECT_EQ(Catalogue().GetMultiProduct(L"Heat Pump", L"R410A", L"VRF_2"), pVrf);
  EXPECT_EQ(Catalogue().GetMultiProduct(L"heat pump", L"R410A", L"VRF_2"), nullptr);
  EXPECT_EQ(multiCatalogue.GetMultiProduct(L"HEAT PUMP", L"R410A", L"VRF_2"), pVrf);
  EXPECT_EQ(multiCatalogue.GetMultiProduct(L"Heat Pump", L"r410a", L"VRF_2"), nullptr);

  // Four rows make one product, since this family ignores the case of the contents. It holds a
  // single outdoor name, which each further OUT row overwrites, but a list of indoor records.
  ASSERT_EQ(multiCatalogue.m_arrMultiVariableProduct.GetSize(), 1);
  const CMultiVariableProduct* pMulti = multiCatalogue.m_arrMultiVariableProduct[0];
  EXPECT_EQ(pMulti->m_szOutdoorProductName, CString(L"Multi outdoor (twin)"));  // the later OUT row
  ASSERT_EQ(pMulti->m_arrIndoor.GetSize(), 2);
  EXPECT_EQ(Catalogue().GetMultiVariableProduct(L"Multi Split", L"R410A", L"Multi"), pMulti);
  EXPECT_EQ(Catalogue().GetMultiVariableProduct(L"MULTI SPLIT", L"R410A", L"Multi"), nullptr);
  EXPECT_EQ(multiCatalogue.GetMultiVariableProduct(L"MULTI SPLIT", L"R410A", L"Multi"), pMulti);

  const CUnitaryCatalogue& unitaryCatalogue = Catalogue().m_UnitaryCatalogue;
  ASSERT_EQ(unitaryCatalogue.m_arrUnitary.GetSize(), 2);  // contents compare exactly
  EXPECT_EQ(unitaryCatalogue.m_arrUnitary[0]->m_szOutdoorProductName, CString(L"Unitary outdoor"));
  EXPECT_EQ(unitaryCatalogue.m_arrUnitary[0]->m_arrIndoor.GetSize(), 1);
  // The lower-case "unitary" row opened an entry of its own. With no OUT row under that spelling,
  // its outdoor name stays empty.
  EXPECT_EQ(unitaryCatalogue.m_arrUnitary[1]->m_szOutdoorProductName, CString());
  EXPECT_EQ(Catalogue().GetUnitary(L"unitary", L"R410A", L"U"), unitaryCatalogue.m_arrUnitary[1]);
  // Without a series the contents and refrigerant are enough; once a series is given it must match
  // exactly, so "u" doesn't find "U".
  EXPECT_EQ(Catalogue().GetUnitary(L"Unitary", L"R410A"), unitaryCatalogue.m_arrUnitary[0]);
  EXPECT_EQ(Catalogue().GetUnitary(L"Unitary", L"R410A", L"u"), nullptr);
  EXPECT_EQ(unitaryCatalogue.GetUnitary(L"UNITARY", L"R410A", L"U"), nullptr);
}

// The table name differs in every row and so tells which record a lookup returned; an empty one
// means that none was found.
TEST_F(CatalogueIndexTest, LookupsByKeysUnitAndID) {
  Insert(Series(L"Outdoor", L"OUT", {{L"ID", L"7"}, {L"_TableName", L"FIRST"}}));
  Insert(Series(L"Outdoor", L"OUT", {{L"ID", L"8"}, {L"_TableName", L"SECOND"}, {L"_ProductNamePrefix", L"HPY"}}));
  Insert(Series(L"Outdoor", L"OUT", {{L"ID", L"9"}, {L"_TableName", L"THIRD"}}));  // same keys as the first
  Insert(Series(L"Wall", L"IN", {{L"ID", L"12"}, {L"_TableName", L"IDU_WALL"}, {L"_ProductNamePrefix", L""}}));
  ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
  const CProductCatalogue& catalogue = Catalogue();

  struct Case {
    const wchar_t *szProduct, *szContents, *szPrefix;
    const wchar_t* szTable;  // empty: no record
  };
  const Case cases[] = {
      {L"Outdoor", L"Heat Pump", L"HPX", L"FIRST"},     // the first of two equal rows
      {L"Outdoor", L"Heat Pump", L"HPY", L"SECOND"},    // outdoor rows compare the prefix
      {L"Outdoor", L"Heat Pump", L"hpx", L""},          // exactly
      {L"Outdoor", L"Heat Pump", L"", L""},
      {L"Wall", L"Heat Pump", L"ANY", L"IDU_WALL"},     // indoor rows do not
      {L"wall", L"Heat Pump", L"", L""},
      {L"Wall", L"Heat pump", L"", L""},
  };
  // Runs every case through both overloads, with the keys as texts and as fields of a unit, which
  // must agree. Neither is told whether the product is indoor or outdoor: the row's own _INOROUT
  // decides if the prefix counts, which is why "ANY" still finds the wall unit.
  for (const Case& c : cases) {
    EXPECT_EQ(catalogue.GetIndexContent(c.szProduct, c.szContents, L"R410A", L"VRF_2", c.szPrefix).m_szTableName,
              CString(c.szTable))
        << CStringA(c.szProduct).GetString() << " " << CStringA(c.szPrefix).GetString();
    CUnit unit;
    unit.m_szProductName = c.szProduct;
    unit.m_szContents = c.szContents;
    unit.m_szRefrigerant = L"R410A";
    unit.m_szSeries = L"VRF_2";
    unit.m_szPrefix = c.szPrefix;
    EXPECT_EQ(catalogue.GetIndexContent(&unit).m_szTableName, CString(c.szTable));
  }
  EXPECT_EQ(catalogue.GetIndexContent(L"Outdoor", L"Heat Pump", L"R410A", L"vrf_2", L"HPX").m_szTableName, CString());
  // A null unit is allowed and gives the default record. Its defaults aren't all zero: the
  // combination quantity is 1000, as for an empty cell.
  const CIndexContent none = catalogue.GetIndexContent(static_cast<const CUnit*>(nullptr));
  EXPECT_EQ(none.m_szTableName, CString());
  EXPECT_EQ(none.m_nMaxCombinationQuantity, 1000);
  EXPECT_EQ(none.m_bAllowLinkAhu, 0);

  // The ID reaches the third row, which a lookup by keys never returns because the first row has
  // the same keys.
  EXPECT_EQ(catalogue.GetIndexContent(9).m_szTableName, CString(L"THIRD"));
  EXPECT_EQ(catalogue.GetIndexContent(12).m_szTableName, CString(L"IDU_WALL"));
  EXPECT_EQ(catalogue.GetIndexContent(99).m_szTableName, CString());
}

using CatalogueDemoTest = ProductDbTest;

// Uses the base fixture directly, so the index keeps the rows it comes with, and the numbers below
// have to change along with that data.
TEST_F(CatalogueDemoTest, FamiliesOfTheDemoCatalogue) {
  CProductCatalogue& catalogue = m_pMain->m_ProductCatalogue;
  ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
  EXPECT_EQ(g_pProductCatalogue, &catalogue);
  // One row of the table is not listed, hence the minus one.
  EXPECT_EQ(CountRows(L"select * From _INDEX") - 1, catalogue.m_arrIndexContent.GetSize());
  const CMultiProductCatalogue& multi = catalogue.m_MultiProductCatalogue;
  ASSERT_EQ(multi.m_arrMultiProduct.GetSize(), 4);
  const wchar_t* contents[] = {L"Heat Pump", L"Heat Recovery", L"Water Source", L"Mini"};
  const INT_PTR indoor[] = {9, 9, 3, 2};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(multi.m_arrMultiProduct[i]->m_szContents, CString(contents[i]));
    EXPECT_EQ(multi.m_arrMultiProduct[i]->m_arrOutdoor.GetSize(), 1) << i;
    EXPECT_EQ(multi.m_arrMultiProduct[i]->m_arrIndoor.GetSize(), indoor[i]) << i;
  }
  ASSERT_EQ(multi.m_arrMultiVariableProduct.GetSize(), 1);
  EXPECT_EQ(multi.m_arrMultiVariableProduct[0]->m_szOutdoorProductName, CString(L"Multi outdoor unit (twin)"));
  ASSERT_EQ(catalogue.m_UnitaryCatalogue.m_arrUnitary.GetSize(), 1);
  EXPECT_EQ(catalogue.m_UnitaryCatalogue.m_arrUnitary[0]->m_szOutdoorProductName, CString(L"Unitary outdoor unit"));
  for (const CIndexContent& record : catalogue.m_arrIndexContent)
    EXPECT_NE(record.m_szProductName, CString(L"Wall mounted unit (previous)"));
  // Reading again rebuilds the lists rather than adding to them.
  ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
  // multi refers into the live catalogue, so it shows the second read without being fetched again.
  EXPECT_EQ(multi.m_arrMultiProduct.GetSize(), 4);
  // The catalogue dies with its main window; lookups then find nothing.
  m_pMain.reset();
  // From here on catalogue and multi refer to a destroyed object; only the global pointer, now
  // null, may be looked at.
  EXPECT_EQ(g_pProductCatalogue, nullptr);
}

TEST_F(CatalogueIndexTest, MissingIndexLeavesTheCatalogueEmpty) {
  // A successful read first gives the catalogue something to lose; otherwise the empty lists below
  // would prove nothing about the failed read.
  Insert(Series(L"Outdoor", L"OUT"));
  ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
  Execute(L"DROP TABLE _INDEX");
  EXPECT_EQ(m_pMain->ReadProductCatalogue(), 0);
  // A failed read returns 0 but leaves the global pointer set to the emptied catalogue, so lookups
  // still work and return empty records.
  EXPECT_EQ(g_pProductCatalogue, &Catalogue());
  EXPECT_EQ(Catalogue().m_arrIndexContent.GetSize(), 0);
  EXPECT_EQ(Catalogue().m_MultiProductCatalogue.m_arrMultiProduct.GetSize(), 0);
  EXPECT_EQ(Catalogue().GetIndexContent(L"Outdoor", L"Heat Pump", L"R410A", L"VRF_2", L"HPX").m_szTableName, CString());
}

}  // namespace
