// The AHU rule lookups on a copy of the demo product database (kits AHK-56 to
// AHK-560, joints AHJ-01 to AHJ-04, one length row, four air-volume bands).
#include "AhuRules.h"
#include "ProductDbFixture.h"
#include "testsupport/CommaLocale.h"

namespace {

using AhuRuleTest = ProductDbTest;

// Builds a list that already holds entries, for lookups that append to the caller's array.
CStringArray Texts(std::initializer_list<const wchar_t*> texts) {
  CStringArray arr;
  for (const wchar_t* sz : texts) arr.Add(sz);
  return arr;
}

// The size check comes first because the loop indexes arr by the expected count. ASSERT_EQ leaves
// only this helper, so the calling test goes on after a mismatch. The index printed on failure is
// already incremented: 1 means the first entry.
void ExpectTexts(const CStringArray& arr, std::initializer_list<const wchar_t*> expected) {
  ASSERT_EQ(arr.GetSize(), static_cast<INT_PTR>(expected.size()));
  int i = 0;
  for (const wchar_t* sz : expected) EXPECT_EQ(arr[i++], CString(sz)) << i;
}

TEST_F(AhuRuleTest, KitRowByModelAndType) {
  // The rows with nFound 0 repeat the values the outputs are preset to, so they prove that a miss
  // leaves the caller's strings and numbers untouched.
  const struct {
    const wchar_t* szModel;
    int nType;
    int nFound;
    const wchar_t* szIn;
    const wchar_t* szOut;
    double dbCapacity, dbMin, dbMax;
  } cases[] = {
      {L"AHK-112", 1, 1, L"3/8", L"3/4", 11.2, 7.1, 14},
      {L"ahk-112", 1, 1, L"3/8", L"3/4", 11.2, 7.1, 14},  // the key is compared without case
      {L"AHK-224", 2, 1, L"1/2", L"7/8", 22.4, 14, 28},    // listed for both types
      {L"AHK-560", 2, 1, L"5/8", L"", 56, 45, 61.5},       // an outlet without an inch size
      {L"AHK-56", 2, 0, L"in", L"out", -1, -1, -1},        // a model of the other type
      {L"AHK-999", 1, 0, L"in", L"out", -1, -1, -1},
  };
  for (const auto& c : cases) {
    CString szIn = L"in", szOut = L"out";
    double dbCapacity = -1, dbMin = -1, dbMax = -1;
    EXPECT_EQ(GetAhuCalRule(c.szModel, szIn, szOut, dbCapacity, dbMin, dbMax, c.nType), c.nFound)
        << CStringA(c.szModel).GetString();
    EXPECT_EQ(szIn, CString(c.szIn));
    EXPECT_EQ(szOut, CString(c.szOut));
    EXPECT_DOUBLE_EQ(dbCapacity, c.dbCapacity);
    EXPECT_DOUBLE_EQ(dbMin, c.dbMin);
    EXPECT_DOUBLE_EQ(dbMax, c.dbMax);
  }
}

TEST_F(AhuRuleTest, ModelsWithApostrophesFindTheirRowsAndNoOther) {
  // The doubled apostrophe is SQL quoting, so the stored model is AHK-O'Hare. The pipe sizes go in
  // as millimetres and come back in inches: 15.88 is read as 5/8.
  Execute(L"INSERT INTO AhuCalRule (AhuModel, AhuType, Capacity, Capacity_Min, Capacity_Max, Pipe_In, Pipe_Out) "
          L"VALUES ('AHK-O''Hare', 1, 8, 6, 9, '9.52', '15.88')");
  Execute(L"INSERT INTO _ProhibitLinkAhuKit (Model) VALUES ('O''Neil-80')");
  CString szIn, szOut;
  double dbCapacity = 0, dbMin = 0, dbMax = 0;
  EXPECT_EQ(GetAhuCalRule(L"AHK-O'Hare", szIn, szOut, dbCapacity, dbMin, dbMax, 1), 1);
  EXPECT_DOUBLE_EQ(dbCapacity, 8);
  EXPECT_EQ(szOut, CString(L"5/8"));
  // A model written to widen the condition is only a model no row holds.
  dbCapacity = -1;
  // If the apostrophe ended the literal, '1'='1' would match every row, and the lookup would
  // return 1 and overwrite the -1. The next model tries the same with a trailing --, which would
  // comment out the rest of the condition.
  EXPECT_EQ(GetAhuCalRule(L"AHK-56' or '1'='1", szIn, szOut, dbCapacity, dbMin, dbMax, 1), 0);
  EXPECT_EQ(GetAhuCalRule(L"x' or AhuType = 1 --", szIn, szOut, dbCapacity, dbMin, dbMax, 1), 0);
  EXPECT_DOUBLE_EQ(dbCapacity, -1);

  EXPECT_EQ(IsProhibitLinkAhuModel(L"O'Neil-80"), 1);
  EXPECT_EQ(IsProhibitLinkAhuModel(L"HPX-280' or '1'='1"), 0);
  // Seven demo rows, three of type 1 and four of type 2, plus the one inserted above.
  EXPECT_EQ(CountRows(L"select * from AhuCalRule"), 8);  // nothing changed the tables
}

TEST_F(AhuRuleTest, KitModelsOfATypeRunUpByCapacityWithoutRepeats) {
  CStringArray arr;
  EXPECT_EQ(GetAhuModelsOfType(arr, 2), 4);
  ExpectTexts(arr, {L"AHK-224", L"AHK-280", L"AHK-450", L"AHK-560"});
  // The result counts the models found for the type, not those added, so it stays 4 when the array
  // already holds them all.
  EXPECT_EQ(GetAhuModelsOfType(arr, 2), 4);  // a second call adds nothing
  ExpectTexts(arr, {L"AHK-224", L"AHK-280", L"AHK-450", L"AHK-560"});

  CStringArray arrHeld = Texts({L"AHK-112"});
  // Three models are found but only two appended. The held AHK-112 keeps its place in front, so
  // the capacity order applies just to the new entries.
  EXPECT_EQ(GetAhuModelsOfType(arrHeld, 1), 3);
  ExpectTexts(arrHeld, {L"AHK-112", L"AHK-56", L"AHK-224"});

  CStringArray arrNone;
  EXPECT_EQ(GetAhuModelsOfType(arrNone, 3), 0);
}

TEST_F(AhuRuleTest, AhuTypesListed) {
  EXPECT_EQ(HasAhuType(1), 1);
  EXPECT_EQ(HasAhuType(2), 1);
  EXPECT_EQ(HasAhuType(3), 0);
  Execute(L"DELETE FROM AhuCalRule");
  EXPECT_EQ(HasAhuType(1), 0);
}

TEST_F(AhuRuleTest, BranchJointByWholeKilowatts) {
  // The capacity is cut to whole kilowatts before the bands are compared, so 40.7 is looked up as
  // 40 and 69.9 as 69, while 70 is past the last band. 1e30 does not fit an int and must still end
  // as a plain miss.
  const struct {
    double dbCapacity;
    int nFound;
    const wchar_t* szModel;
    const wchar_t* szLiquid;
  } cases[] = {
      {0, 1, L"AHJ-01", L"3/8"},     {12.9, 1, L"AHJ-01", L"3/8"},  // 12: the band from 12.5 does not match
      {13, 1, L"AHJ-02", L"3/8"},    {22.4, 1, L"AHJ-02", L"3/8"},  // 22 lies below 22.4
      {23, 1, L"AHJ-03", L"1/2"},    {40.7, 1, L"AHJ-04", L"5/8"},  {69.9, 1, L"AHJ-04", L"5/8"},
      {70, 0, L"old", L"old"},       {-0.5, 1, L"AHJ-01", L"3/8"},  // -0.5 cuts to 0
      {-1, 0, L"old", L"old"},       {1e30, 0, L"old", L"old"},
  };
  for (const auto& c : cases) {
    CString szModel = L"old", szLiquid = L"old";
    EXPECT_EQ(GetAhuBranchJointModel(c.dbCapacity, szModel, szLiquid), c.nFound) << c.dbCapacity;
    EXPECT_EQ(szModel, CString(c.szModel)) << c.dbCapacity;
    EXPECT_EQ(szLiquid, CString(c.szLiquid)) << c.dbCapacity;
  }
}

TEST_F(AhuRuleTest, BranchJointModelsKeepRepeats) {
  CStringArray arr;
  // Unlike the kit models, joint models are appended without a check for repeats. The result is
  // the count of this call, 4 again, although the array then holds 8.
  EXPECT_EQ(GetAhuBranchJointModels(arr), 4);
  EXPECT_EQ(GetAhuBranchJointModels(arr), 4);
  ExpectTexts(arr, {L"AHJ-01", L"AHJ-02", L"AHJ-03", L"AHJ-04", L"AHJ-01", L"AHJ-02", L"AHJ-03", L"AHJ-04"});
}

TEST_F(AhuRuleTest, LengthRulesFromTheFirstRow) {
  // The second row's values differ from the first row's 15, 40 and 20, so a lookup that read the
  // wrong row would show 1, 2 or 3.
  Execute(L"INSERT INTO AhuLengthRule (AhuBoxToInUnitMaxLength, AhuBoxToFirstMp2OfAhuSystemMaxLength, "
          L"AhuBoxToFirstMp2OfAhuSystemMaxLength_NoParallel) VALUES (1, 2, 3)");
  double dbA = -1, dbB = -1, dbC = -1;
  EXPECT_EQ(GetAhuBoxToInUnitMaxLength(dbA), 1);
  EXPECT_EQ(GetAhuBoxToFirstMp2MaxLength(dbB), 1);
  EXPECT_EQ(GetAhuBoxToFirstMp2MaxLengthNoParallel(dbC), 1);
  EXPECT_DOUBLE_EQ(dbA, 15);
  EXPECT_DOUBLE_EQ(dbB, 40);
  EXPECT_DOUBLE_EQ(dbC, 20);

  Execute(L"DELETE FROM AhuLengthRule");
  EXPECT_EQ(GetAhuBoxToInUnitMaxLength(dbA), 0);
  EXPECT_DOUBLE_EQ(dbA, 15);  // unchanged
  // A failing query looks the same to the caller as an empty table: result 0 and the old value
  // kept.
  Execute(L"DROP TABLE AhuLengthRule");
  EXPECT_EQ(GetAhuBoxToFirstMp2MaxLength(dbB), 0);
  EXPECT_DOUBLE_EQ(dbB, 40);
}

TEST_F(AhuRuleTest, AirVolumeBandsOpenBelowClosedAbove) {
  // A limit belongs to the band below it: 7.1 gives 1200 and 7.11 gives 2400. 28.000001 also needs
  // enough digits in the query; rounded to 28 it would give 4800 instead of 9600.
  const struct {
    double dbCapacity;
    int nFound;
    double dbVolume;
  } cases[] = {{0, 0, -1}, {0.5, 1, 1200}, {7.1, 1, 1200}, {7.11, 1, 2400}, {14, 1, 2400},
               {28, 1, 4800}, {28.000001, 1, 9600}, {56, 1, 9600}, {56.5, 0, -1}};
  // The same cases run once per number format, and szWhere tells in a failure which one was
  // active.
  auto check = [&](const char* szWhere) {
    for (const auto& c : cases) {
      double dbVolume = -1;
      EXPECT_EQ(GetAhuAirVolume(c.dbCapacity, dbVolume), c.nFound) << szWhere << " " << c.dbCapacity;
      EXPECT_DOUBLE_EQ(dbVolume, c.dbVolume) << szWhere << " " << c.dbCapacity;
    }
  };
  check("point");
  SetNumberDisplayLocale(L"de-DE");  // a comma language writes the query with the point all the same
  check("display comma");
  // The named object keeps the comma locale in force until the test ends. The check is skipped
  // where that locale could not be set.
  testsupport::ScopedCommaLocale comma;
  if (comma.active()) check("process comma");
}

TEST_F(AhuRuleTest, ProhibitedOutdoorModels) {
  EXPECT_EQ(IsProhibitLinkAhuModel(L"HPX-224"), 1);
  EXPECT_EQ(IsProhibitLinkAhuModel(L"HPX-280"), 0);
  EXPECT_EQ(IsProhibitLinkAhuModel(L""), 0);
  // Without the table a listed model counts as allowed, so 0 means either not listed or not
  // readable.
  Execute(L"DROP TABLE _ProhibitLinkAhuKit");
  EXPECT_EQ(IsProhibitLinkAhuModel(L"HPX-224"), 0);  // silently
}

TEST_F(AhuRuleTest, AClosedConnectionIsOpenedFirst) {
  m_pMain->m_AdoConnection.Disconnect();
  // Without this check the test could pass on a connection that had never been closed.
  ASSERT_FALSE(m_pMain->m_AdoConnection.IsOpen());
  EXPECT_EQ(HasAhuType(2), 1);
  EXPECT_TRUE(m_pMain->m_AdoConnection.IsOpen());
}

}  // namespace
