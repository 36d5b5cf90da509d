// The boundaries the design foundation draws, each with a case on the bound:
// the inch rounding threshold, the "within" lookups of the unit tables, ties in
// pipe-size stepping, the nominal horsepower rows, the bracketing tolerance, the
// day table, the case-exact text insertion and the strict gas-size window of the
// branch-part rules.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "Language.h"
#include "Metric.h"
#include "Numbers.h"
#include "ProductDbFixture.h"
#include "ProductRules.h"

namespace {

const CString kDiameterMark(L"\u00D8");

TEST(InchRounding, ARemainderRoundsUpOnlyBeyondTwoTenthsOfAStep) {
  // 0.079375 mm is exactly 0.2 of a 1/64-inch step: not beyond the threshold.
  const double onThreshold = 0.079375;
  ASSERT_EQ(onThreshold / 0.396875, 0.2);
  const struct {
    double dbMm;
    const wchar_t* szInch;
  } cases[] = {
      {onThreshold, L""},
      {std::nextafter(onThreshold, 1.0), L"1/64"},
      {0.07, L""},
      {0.08, L"1/64"},
      {25.4 + 0.07, L"1"},
      {25.4 + 0.08, L"1-1/64"},
      {12.7 + 0.07, L"1/2"},
      {12.7 + 0.08, L"33/64"},
  };
  for (const auto& c : cases) {
    CGasPipe pipe;
    pipe.SetMillimetre(c.dbMm);
    EXPECT_EQ(pipe.m_szText, CString(c.szInch)) << c.dbMm;
  }
}

// A table in memory with one row per list that lies exactly on the bound of its
// lookup, so only a strict comparison refuses it.
class BoundRows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0.2 - 0.1, 0.1);  // the pairs below differ by exactly the bound
    ASSERT_EQ(0.5 - 0.3, 0.2);
    m_metric.m_arrCapacity.Add(CAPACITY{0.2, 5});  // kW on the bound of 0.1
    m_metric.m_arrCapacity.Add(CAPACITY{7.5, 0.2});  // horsepower on the bound of 0.1
    m_metric.m_arrTon.Add(CAPACITY_TON{0.2, 0.1});
    m_metric.m_arrCoolLoad.Add(SHCoolLoad{0.5, 0.4});
  }
  CMetric m_metric;
};

TEST_F(BoundRows, WithinMeansStrictlyCloserThanTheBound) {
  EXPECT_EQ(m_metric.GetHorse(0.1), 0);  // |0.2 − 0.1| is not below 0.1
  EXPECT_EQ(m_metric.GetHorse(0.1000001), 5);
  EXPECT_EQ(m_metric.GetkW(0.1), 0);
  EXPECT_EQ(m_metric.GetkW(0.1000001), 7.5);
  EXPECT_EQ(m_metric.TonToBtu_H(0.1), 0.1 * 12000);  // no pair: tons × 12000
  EXPECT_EQ(m_metric.TonToBtu_H(0.1000001), 0.1);
  EXPECT_EQ(m_metric.Btu_HToTon(0.2), 0.2 / 12000);  // no pair: Btu/h ÷ 12000
  EXPECT_EQ(m_metric.Btu_HToTon(0.1999999), 0.2);
  EXPECT_EQ(m_metric.GetSCoolLoad(L"0.3"), CString(L"0.3"));  // |0.5 − 0.3| is not below 0.2
  EXPECT_EQ(m_metric.GetSCoolLoad(L"0.3000001"), CString(L"0.40"));
  EXPECT_EQ(m_metric.GetSCoolLoad(L"0.6999999"), CString(L"0.40"));
}

class PipeSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two rows of one metric size in each direction of 12.7, and a size beyond
    // the largest step the search considers (10000 mm).
    for (const auto& row : {PIPESIZE{L"9.52", L"3/8", L"0.18", 0}, PIPESIZE{L"9.52", L"3/8b", L"0.18", 0},
                            PIPESIZE{L"12.7", L"1/2", L"0.2", 0}, PIPESIZE{L"15.88", L"5/8", L"0.25", 0},
                            PIPESIZE{L"15.88", L"5/8b", L"0.25", 0}, PIPESIZE{L"10015.88", L"far", L"9", 0}})
      m_language.m_Metric.m_arrPipeSize.Add(row);
    g_pLanguage = &m_language;
  }
  void TearDown() override { g_pLanguage = nullptr; }
  CLanguage m_language{L"English"};
};

TEST_F(PipeSteps, TiesKeepTheEarlierRowAndStepsStayBelow10000) {
  CMetric& metric = m_language.m_Metric;
  EXPECT_EQ(metric.AmplifyPipeDN(kDiameterMark + L"1/2", 0), kDiameterMark + L"5/8");
  EXPECT_EQ(metric.ReducePipeDN(kDiameterMark + L"1/2", 0), kDiameterMark + L"3/8");
  // A size equal to the given one is no step.
  EXPECT_EQ(metric.AmplifyPipeDN(L"15.88", 0), kDiameterMark + L"15.88");
  EXPECT_EQ(metric.ReducePipeDN(L"9.52", 0), kDiameterMark + L"9.52");
  // The far row lies 10000 mm above 15.88: not a step (the best difference starts at 10000).
  EXPECT_EQ(metric.AmplifyPipeDN(kDiameterMark + L"5/8", 0), kDiameterMark + L"5/8");
  EXPECT_EQ(metric.AmplifyPipeDN(L"15.89", 0), kDiameterMark + L"far");
}

TEST(NominalHorsePower, EveryRowAndItsThreshold) {
  g_pLanguage = nullptr;  // no unit tables: the nominal rows decide
  const struct {
    const wchar_t* szkW;
    double dbHorse;
  } cases[] = {
      // Each nominal capacity, and W exactly 10 above it, which belongs to the next row.
      {L"2.2", 0.8}, {L"2.21", 1},   {L"2.8", 1},   {L"2.81", 1.2}, {L"3.6", 1.2},  {L"3.61", 1.7},
      {L"4.5", 1.7}, {L"4.51", 2},   {L"5.6", 2},   {L"5.61", 2.5}, {L"7.1", 2.5},  {L"7.11", 3},
      {L"8", 3},     {L"8.01", 3.2}, {L"9", 3.2},   {L"9.01", 4},   {L"11.2", 4},   {L"11.21", 5},
      {L"14", 5},    {L"14.01", 5},  {L"2.2099", 0.8}, {L"8.0099", 3}, {L"9.0099", 3.2},
      {L"0", 0.8},   {L"-9", 3.2},
      // Beyond the rows: W ÷ 2800 written with "%.0f" (6.5 is written 6) and read back.
      {L"16", 6},    {L"18.2", 6},   {L"19.6", 7},  {L"30", 11},
  };
  for (const auto& c : cases) EXPECT_EQ(GetHorsePower(c.szkW), c.dbHorse) << CStringA(c.szkW).GetString();
}

TEST(Bewteen, WithinAThousandthIncludesTheBound) {
  const struct {
    double dbFirst, dbSecond, dbValue, dbLower, dbUpper;
  } cases[] = {
      {10, 0, 0.001, 0.001, 0.001},     // exactly 0.001 above the lower entry of a pair
      {10, 0, -0.001, -0.001, -0.001},  // below the list, but within 0.001 of its first entry
      {10, 0, 0.0011, 0, 10},
      {10, 0, -0.0011, 0, 0},
      {10, 0, 5, 0, 10},
      {10, 0, 10, 10, 10},
      {10, 0, 12, 10, 10},
      {0, -10, -0.001, -0.001, -0.001}, // exactly 0.001 below the upper entry of a pair
      {0, -10, 0.001, 0.001, 0.001},    // above the list, but within 0.001 of its last entry
      {0, -10, -0.0011, -10, 0},
  };
  for (const auto& c : cases) {
    CArray<double, double> arr;
    arr.Add(c.dbFirst);
    arr.Add(c.dbSecond);
    double dbLower = 99, dbUpper = 99;
    Bewteen(c.dbValue, arr, dbLower, dbUpper);
    EXPECT_EQ(dbLower, c.dbLower) << c.dbValue;
    EXPECT_EQ(dbUpper, c.dbUpper) << c.dbValue;
  }
}

TEST(DayTable, EveryMonthOfTheYear) {
  const int daysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  for (int month = 1; month <= 12; month++) {
    for (int day : {1, 15}) {
      int nHour = -1;
      EXPECT_EQ(GetDay(month, day, nHour), 1);
      EXPECT_EQ(nHour, (daysBefore[month - 1] + day - 1) * 24) << month << "/" << day;
    }
  }
  int nHour = 7;
  EXPECT_EQ(GetDay(0, 1, nHour), 0);
  EXPECT_EQ(nHour, 7);
}

using BoundQueries = ProductDbTest;

TEST_F(BoundQueries, NewTextsDifferingOnlyInLetterCaseAreInserted) {
  m_translations.Allow();  // adds texts to the table on purpose
  const long nBefore = CountRows(L"select * From _TRANSLATE");
  ASSERT_GE(CountRows(L"select * From _TRANSLATE where [INDEX] = 'Cancel'"), 1);
  g_pLanguage->InsertNewString(L"Cancel");  // present: nothing added
  EXPECT_EQ(CountRows(L"select * From _TRANSLATE"), nBefore);
  g_pLanguage->InsertNewString(L"CANCEL");
  g_pLanguage->InsertNewString(L"cancel");
  EXPECT_EQ(CountRows(L"select * From _TRANSLATE"), nBefore + 2);
}

TEST_F(BoundQueries, BranchPartsLieStrictlyInsideTheGasSizeWindow) {
  // The only rows of this rule lie on the bounds of the window around 15.88.
  Execute(L"INSERT INTO _Branch_part_Tolvane (rule_name, gas, branch_part) VALUES ('EDGE', 15.68, 'LOW')");
  Execute(L"INSERT INTO _Branch_part_Tolvane (rule_name, gas, branch_part) VALUES ('EDGE', 16.08, 'HIGH')");
  EXPECT_EQ(findBaranchPartModel(15.88, L"EDGE"), CString());
  EXPECT_EQ(findBaranchPartModel(15.87, L"EDGE"), CString(L"LOW"));
  EXPECT_EQ(findBaranchPartModel(15.89, L"EDGE"), CString(L"HIGH"));
}

}  // namespace
