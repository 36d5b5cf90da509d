#include "CityTable.h"
#include "ProductDbFixture.h"
#include "port/responder.h"

namespace {

using CityTableTest = ProductDbTest;

TEST_F(CityTableTest, LoadsEveryRowWithNationAndCityInOrder) {
  CityTable table;
  table.Load();
  // Nine rows; the one without a city is left out.
  const wchar_t* const cities[] = {L"Kalmhaven", L"Vestrum", L"Oskarby", L"Porto Alvo",
                                   L"Santa Lume", L"Ribamar", L"Qadira", L"Zerun"};
  ASSERT_EQ(table.GetSize(), 8);
  for (int i = 0; i < 8; i++) EXPECT_EQ(table[i].szCity, CString(cities[i])) << i;

  // Every column lands in its own field.
  const CITY_PARAMETER& kalmhaven = table[0];
  EXPECT_EQ(kalmhaven.szNation, CString(L"Nordavia"));
  EXPECT_EQ(kalmhaven.szState, CString(L"Nordavia"));
  EXPECT_EQ(kalmhaven.szLongitude, CString(L"12.5"));
  EXPECT_EQ(kalmhaven.szLatitude, CString(L"58.2"));
  EXPECT_EQ(kalmhaven.szAltitude, CString(L"66"));
  EXPECT_EQ(kalmhaven.szPress, CString(L"101100"));
  EXPECT_EQ(kalmhaven.szVelocity, CString(L"4.2"));
  EXPECT_EQ(kalmhaven.szSummerWet, CString(L"19.5"));
  EXPECT_EQ(kalmhaven.szSummerDry, CString(L"27"));
  EXPECT_EQ(kalmhaven.szSummerIndoorDry, CString(L"26"));
  EXPECT_EQ(kalmhaven.szSummerIndoorWet, CString(L"18.5"));
  EXPECT_EQ(kalmhaven.szWinterDry, CString(L"-12"));
  EXPECT_EQ(kalmhaven.szWinterWet, CString(L"-13"));
  EXPECT_EQ(kalmhaven.szWinterIndoorDry, CString(L"21"));

  // A row with an empty Nation takes its Country as nation and state.
  EXPECT_EQ(table[7].szNation, CString(L"Tarkesh"));
  EXPECT_EQ(table[7].szState, CString(L"Tarkesh"));

  // Loading again replaces the records.
  table.Load();
  EXPECT_EQ(table.GetSize(), 8);
}

TEST_F(CityTableTest, LookupsIgnoreLetterCase) {
  CityTable table;
  table.Load();
  const struct {
    const wchar_t *szNation, *szState, *szCity;
    int nFind, nHasCity;
  } cases[] = {
      {L"SOLMIRA", L"anything", L"porto alvo", 1, 0},  // FindCity ignores the state
      {L"solmira", L"SOLMIRA", L"PORTO ALVO", 1, 1},
      {L"Nordavia", L"Nordavia", L"Oskarby", 1, 1},    // stored as "NORDAVIA"
      {L"Solmira", L"Solmira", L"Ribamar", 1, 1},      // stored as "solmira"
      {L"Tarkesh", L"Tarkesh", L"zerun", 1, 1},        // nation from Country
      {L"Tarkesh", L"Tarkesh", L"Kalmhaven", 0, 0},    // a city of another nation
      {L"Solmira", L"Solmira", L"", 0, 0},             // the row without a city was dropped
      {L"Atlantis", L"Atlantis", L"Porto Alvo", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CStringA(c.szCity).GetString());
    CITY_PARAMETER city;
    city.szCity = L"untouched";
    EXPECT_EQ(table.FindCity(c.szNation, c.szState, c.szCity, city), c.nFind);
    if (c.nFind) {
      EXPECT_TRUE(IsEqualNoCase(city.szCity, c.szCity));
    } else {
      EXPECT_EQ(city.szCity, CString(L"untouched"));
    }
    EXPECT_EQ(table.HasCity(c.szNation, c.szState, c.szCity), c.nHasCity);
  }

  EXPECT_EQ(table.HasNation(L"tarKESH"), 1);
  EXPECT_EQ(table.HasNation(L"Atlantis"), 0);
  EXPECT_EQ(table.HasState(L"nordavia", L"NORDAVIA"), 1);
  // Every record's state is its nation, so no other state is ever found.
  EXPECT_EQ(table.HasState(L"Solmira", L"Algarve"), 0);
}

TEST_F(CityTableTest, MissingTableLeavesTheTableEmptyWithoutMessage) {
  CityTable table;
  table.Load();
  ASSERT_GT(table.GetSize(), 0);
  Execute(L"DROP TABLE _Meteorology");
  port::CScriptedResponder script;  // any message box would fail the test
  table.Load();
  EXPECT_EQ(table.GetSize(), 0);
}

// A table whose third record meets a database error.
class FailingCityTable : public CityTable {
 protected:
  void AddCity(const CITY_PARAMETER& city) override {
    if (GetSize() == 2) throw _com_error(DB_E_ERRORSINCOMMAND, L"disk I/O error");
    CityTable::AddCity(city);
  }
};

TEST_F(CityTableTest, DatabaseErrorIsShownAndKeepsTheRecordsRead) {
  g_pLanguage->SetLanguage(L"German");
  FailingCityTable table;
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);
  table.Load();
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].strText, CString(L"Datenbankfehler"));
  ASSERT_EQ(table.GetSize(), 2);
  EXPECT_EQ(table[1].szCity, CString(L"Vestrum"));
}

}  // namespace

// Without a main window nothing is read and the table keeps its records.
TEST(CityTableWithoutMainWindow, LoadChangesNothing) {
  CityTable table;
  CITY_PARAMETER city;
  city.szNation = L"Solmira";
  city.szState = L"Solmira";
  city.szCity = L"Porto Alvo";
  table.Add(city);
  table.Load();
  ASSERT_EQ(table.GetSize(), 1);
  EXPECT_EQ(table.HasCity(L"solmira", L"SOLMIRA", L"porto alvo"), 1);
}
