// The price list over a copy of the demo price database: both keys of every
// row, exact keys, loads that replace the list or keep it, product codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "Adolink.h"
#include "FileTools.h"
#include "PriceList.h"
#include "testsupport/Modals.h"
#include "testsupport/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class PriceListTest : public testsupport::ModalTest {
 protected:
  void SetUp() override {
    const fs::path source = fs::current_path() / "Price.mdb";
    ASSERT_TRUE(fs::exists(source)) << "build the data first";
    fs::copy_file(source, m_folder.Path() / "Price.mdb");
  }
  void Run(const std::vector<CString>& statements) {
    XAdo ado;
    ASSERT_TRUE(ado.OpenDatabase(PriceDatabasePath()));
    XRecord record(ado);
    for (const CString& sql : statements) ASSERT_TRUE(record.Execute(sql)) << CStringA(sql).GetString();
  }
  long Rows() {
    XAdo ado;
    XRecord record(ado);
    return ado.OpenDatabase(PriceDatabasePath()) && record.QueryData(L"Select* from Price") ? static_cast<long>(record.GetRecordCount()) : -1;
  }
  testsupport::TempProgramFolder m_folder;
};

TEST_F(PriceListTest, EveryRowIsFoundByProductAndModelAndByModelAlone) {
  CPriceList list;
  EXPECT_EQ(list.m_bLoaded, 0);
  EXPECT_EQ(list.FindByModel(L"HPX-224"), nullptr);
  list.Load();
  EXPECT_EQ(list.m_bLoaded, 1);
  // Every (product, model) and every model of the demo is one of a kind.
  EXPECT_EQ(list.GetCount(), 2 * Rows());

  const CPriceInfo* p = list.Find(L"any series", L"Heat pump outdoor unit", L"HPX-224");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_szSeriesName, CString(L"VRF_2"));
  EXPECT_EQ(p->m_szProductName, CString(L"Heat pump outdoor unit"));
  EXPECT_EQ(p->m_szUnitPrice, CString(L"6032"));
  EXPECT_EQ(p->m_szRatio, CString(L"1"));
  const CPriceInfo* m = list.FindByModel(L"HPX-224");
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m, p);
  EXPECT_TRUE(m->m_szSeriesName.IsEmpty());
  EXPECT_TRUE(m->m_szProductName.IsEmpty());
  EXPECT_EQ(m->m_szModel, CString(L"HPX-224"));
  EXPECT_EQ(m->m_szUnitPrice, CString(L"6032"));
  // The demo's panel with a ratio of its own, and a size of copper pipe in both forms.
  ASSERT_NE(list.FindByModel(L"PNL-CS4"), nullptr);
  EXPECT_EQ(list.FindByModel(L"PNL-CS4")->m_szRatio, CString(L"0.9"));
  ASSERT_NE(list.FindByModel(L"\u00D83/8"), nullptr);
  ASSERT_NE(list.FindByModel(L"\u00D89.52"), nullptr);
  EXPECT_EQ(list.FindByModel(L"\u00D83/8")->m_szUnitPrice, list.FindByModel(L"\u00D89.52")->m_szUnitPrice);
  EXPECT_EQ(list.FindByModel(L"HPX-1065"), nullptr);  // priced by its modules
  // Keys compare exactly: case and blanks count, the series never.
  for (const wchar_t* psz : {L"hpx-224", L"HPX-224 ", L" HPX-224"}) EXPECT_EQ(list.FindByModel(psz), nullptr) << CStringA(psz).GetString();
  EXPECT_EQ(list.Find(L"", L"heat pump outdoor unit", L"HPX-224"), nullptr);
  EXPECT_EQ(list.Find(L"", L"Heat pump outdoor unit", L""), nullptr);
  // A second load of the same table: the same keys.
  const int nCount = list.GetCount();
  list.Load();
  EXPECT_EQ(list.GetCount(), nCount);
}

TEST_F(PriceListTest, AnEmptyProductNameAndTwoRowsOfOneModel) {
  Run({L"Delete * from Price",
       L"INSERT INTO Price (SeriesName, ProductName, Model, UnitPrice, Ratio) VALUES ('S', '', 'M-1', 10, 0.8)",
       L"INSERT INTO Price (SeriesName, ProductName, Model, UnitPrice, Ratio) VALUES ('S', 'Wall', 'M-2', 20, 1)",
       L"INSERT INTO Price (SeriesName, ProductName, Model, UnitPrice, Ratio) VALUES ('T', 'Duct', 'M-2', 1234567.25, 1)",
       L"INSERT INTO Price (SeriesName, ProductName, Model, UnitPrice, Ratio) VALUES ('U', 'Wall', 'm-2', '', NULL)"});
  CPriceList list;
  list.Load();
  // One key for both entries of the row without a product name: the second,
  // without series, stays.
  const CPriceInfo* p = list.FindByModel(L"M-1");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(list.Find(L"S", L"", L"M-1"), p);
  EXPECT_TRUE(p->m_szSeriesName.IsEmpty());
  EXPECT_EQ(p->m_szRatio, CString(L"0.8"));
  // Two rows of one model: told apart by product name; by model the last read.
  ASSERT_NE(list.Find(L"", L"Wall", L"M-2"), nullptr);
  EXPECT_EQ(list.Find(L"", L"Wall", L"M-2")->m_szUnitPrice, CString(L"20"));
  EXPECT_EQ(list.Find(L"", L"Duct", L"M-2")->m_szUnitPrice, CString(L"1234567.25"));
  EXPECT_EQ(list.FindByModel(L"M-2")->m_szUnitPrice, CString(L"1234567.25"));
  // Another case of the model is another key; an empty price stays empty.
  ASSERT_NE(list.FindByModel(L"m-2"), nullptr);
  EXPECT_TRUE(list.FindByModel(L"m-2")->m_szUnitPrice.IsEmpty());
  EXPECT_EQ(list.GetCount(), 6);
  // Add enters a key of its own, in place of the entry the key held.
  list.Add(L"X", L"Wall", L"M-2", L"21", L"1");
  EXPECT_EQ(list.Find(L"", L"Wall", L"M-2")->m_szUnitPrice, CString(L"21"));
  EXPECT_EQ(list.GetCount(), 6);
}

// A load that reads the table replaces the list, so deleted rows lose their
// prices; one that cannot read it keeps the list.
TEST_F(PriceListTest, ALoadReplacesTheListOnlyWhenItReadTheTable) {
  CPriceList list;
  list.Load();
  ASSERT_NE(list.FindByModel(L"WAL-22"), nullptr);
  Run({L"Delete * from Price where Model = 'WAL-22'"});
  list.Load();
  EXPECT_EQ(list.FindByModel(L"WAL-22"), nullptr);
  EXPECT_EQ(list.Find(L"", L"Wall mounted unit", L"WAL-22"), nullptr);
  EXPECT_NE(list.FindByModel(L"WAL-28"), nullptr);
  const int nCount = list.GetCount();

  const struct {
    const char* szName;
    std::vector<CString> statements;  // empty: the database is removed
  } unreadable[] = {
      {"a table without the ratio", {L"ALTER TABLE Price DROP COLUMN Ratio"}},
      {"no price table", {L"ALTER TABLE Price RENAME TO Price2"}},
      {"no database", {}},
  };
  for (const auto& c : unreadable) {
    SCOPED_TRACE(c.szName);
    fs::remove(m_folder.Path() / "Price.mdb");
    fs::copy_file(fs::current_path() / "Price.mdb", m_folder.Path() / "Price.mdb");
    if (c.statements.empty())
      fs::remove(m_folder.Path() / "Price.mdb");
    else
      Run(c.statements);
    list.Load();
    EXPECT_EQ(list.GetCount(), nCount);
    EXPECT_EQ(list.m_bLoaded, 1);
  }
  // A database that is no database at all.
  std::ofstream(m_folder.Path() / "Price.mdb") << "not a database";
  list.Load();
  EXPECT_EQ(list.GetCount(), nCount);

  // An empty table: no prices, and the flag stays set.
  fs::remove(m_folder.Path() / "Price.mdb");
  fs::copy_file(fs::current_path() / "Price.mdb", m_folder.Path() / "Price.mdb");
  Run({L"Delete * from Price"});
  list.Load();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.m_bLoaded, 1);
  CPriceList never;
  never.Load();
  EXPECT_EQ(never.m_bLoaded, 0);  // a load without rows does not set it
}

TEST_F(PriceListTest, ProductCodesComeFromTheDatabaseElseTheModel) {
  Run({L"INSERT INTO Price (SeriesName, ProductName, Model, UnitPrice, Ratio, product_code) "
       L"VALUES ('', 'Controller', 'O''Brien-1', 5, 1, 'OC-OB1')"});
  CPriceList list;
  const struct {
    const wchar_t* szModel;
    const wchar_t* szCode;
  } cases[] = {
      {L"HPX-224", L"OC-HPX224"},
      {L"MPX-4", L"MPX-4"},          // an empty code
      {L"NO-SUCH", L"NO-SUCH"},      // no row
      {L"O'Brien-1", L"OC-OB1"},     // an apostrophe
      {L"x' OR '1'='1", L"x' OR '1'='1"},
  };
  for (const auto& c : cases) EXPECT_EQ(list.GetProductCode(c.szModel), CString(c.szCode)) << CStringA(c.szModel).GetString();
  fs::remove(m_folder.Path() / "Price.mdb");
  EXPECT_EQ(list.GetProductCode(L"HPX-224"), CString(L"HPX-224"));
}

}  // namespace
