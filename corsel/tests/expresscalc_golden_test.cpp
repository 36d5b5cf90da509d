// The evaluator keeps the split form of each formula text; its results must be
// those of splitting the text on every call (expresscalc_golden.h), bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "KTExpressCalc.h"
#include "expresscalc_golden.h"

namespace {

// The expected results of formulas that read these names depend on the values set here, so
// changing one means the table's rows must be produced again.
void SetGoldenVariables(KTExpressCalc& calc) {
  calc.SetVariableData(L"a", 2);
  calc.SetVariableData(L"b", -3.5);
  calc.SetVariableData(L"L1", 1);
  calc.SetVariableData(L"L2", 2.5);
  calc.SetVariableData(L"x", 0);
  calc.SetVariableData(L"odu_dry_s", 35);
}

// Comparing bits is stricter than ==: it tells 0.0 from -0.0, and a NaN matches itself when its
// bits are the same.
uint64_t Bits(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

TEST(KTExpressCalcGolden, ResultsAndErrorsAreThoseOfSplittingEveryCall) {
  KTExpressCalc calc;
  SetGoldenVariables(calc);
  int nFailures = 0;
  // Twice over: the second pass finds every text already split.
  for (int nPass = 0; nPass < 2; nPass++) {
    for (const ExpressCalcGolden& g : kExpressCalcGolden) {
      double dbGolden;
      std::memcpy(&dbGolden, &g.nValueBits, sizeof dbGolden);
      int nResult = g.nResult, nError = g.nError;
      uint64_t nBits = g.nValueBits;
      // A result beyond the range of doubles is now an error.
      if (nResult == 1 && !std::isfinite(dbGolden)) nResult = 0, nError = KTExpressCalc::ecNotFinite, nBits = 0;
      // The value is compared on failure too, so the -99 would show up if Calculate returned an
      // error without writing its result.
      double dbResult = -99;
      const int nGot = calc.Calculate(g.szFormula, dbResult);
      // The increment runs only on a mismatch, so each one is counted but only the first ten are
      // printed; the check after the loops catches the rest.
      if ((nGot != nResult || calc.GetErrorCode() != nError || Bits(dbResult) != nBits) && ++nFailures <= 10) {
        ADD_FAILURE() << CStringA(g.szFormula).GetString() << ": " << nGot << " error " << calc.GetErrorCode()
                      << " value " << dbResult << ", expected " << nResult << " error " << nError;
      }
    }
  }
  EXPECT_EQ(nFailures, 0);
}

TEST(KTExpressCalcGolden, ANumberBeyondTheRangeOfDoublesIsAnError) {
  KTExpressCalc calc;
  calc.SetVariableData(L"big", std::numeric_limits<double>::infinity());
  // Only the final value has to be finite. 1e999 > 5 yields 1 although its left side is out of
  // range, and an overflowing branch that is not taken does no harm. 1e308 * 10 fails though both
  // operands are finite, and 0e999 is expected to fail even though it is zero mathematically.
  const struct {
    const wchar_t* szFormula;
    int nResult;
    double dbValue;
  } cases[] = {
      {L"1e999", 0, 0},       {L"0e999", 0, 0},     {L"(1e999)", 0, 0},         {L"IF 1 THEN 1e999 ELSE 0", 0, 0},
      {L"1e999 !", 0, 0},     {L"big", 0, 0},       {L"1e999 > 5", 1, 1},       {L"IF 0 THEN 1e999 ELSE 2", 1, 2},
      {L"1e308 * 10", 0, 0},  {L"1e308", 1, 1e308},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CStringA(c.szFormula).GetString());
    double dbResult = -99;
    EXPECT_EQ(calc.Calculate(c.szFormula, dbResult), c.nResult);
    EXPECT_EQ(dbResult, c.dbValue);
    EXPECT_EQ(calc.GetErrorCode(), c.nResult ? KTExpressCalc::ecNone : KTExpressCalc::ecNotFinite);
  }
  int nStatus = 0;
  // The free function has no separate result flag: it returns -1 and puts the error code in
  // nStatus.
  EXPECT_EQ(CalculateFormula(L"1e999", &nStatus), -1);
  EXPECT_EQ(nStatus, KTExpressCalc::ecNotFinite);
}

TEST(KTExpressCalcGolden, AKeptFormulaReadsTheVariablesOfEachCall) {
  KTExpressCalc calc;
  double dbResult = 0;
  calc.SetVariableData(L"L1", 3);
  ASSERT_EQ(calc.Calculate(L"L1 > 2 AND L1 < 5", dbResult), 1);
  EXPECT_EQ(dbResult, 1);
  calc.SetVariableData(L"L1", 7);
  // The return value 1 means the evaluation succeeded; the truth of the condition is in dbResult,
  // which drops to 0 because 7 < 5 is false.
  ASSERT_EQ(calc.Calculate(L"L1 > 2 AND L1 < 5", dbResult), 1);
  EXPECT_EQ(dbResult, 0);
  // Another evaluator, without the variable, fails on the same text.
  KTExpressCalc other;
  EXPECT_EQ(other.Calculate(L"L1 > 2 AND L1 < 5", dbResult), 0);
  EXPECT_EQ(other.GetErrorCode(), KTExpressCalc::ecNoValue);
}

TEST(KTExpressCalcGolden, MoreTextsThanAreKeptStillEvaluate) {
  KTExpressCalc calc;
  // The second round asks for the earliest texts again after hundreds of different ones have been
  // evaluated.
  for (int nRound = 0; nRound < 2; nRound++) {
    for (int i = 0; i < 600; i++) {
      CString szFormula;
      szFormula.Format(L"%d + 0.5 * 2", i);
      double dbResult = 0;
      ASSERT_EQ(calc.Calculate(szFormula, dbResult), 1);
      // Multiplication binds first: for i = 5 the result is 5 + 1 = 6, where strict left-to-right
      // order would give 11. These values are exact in a double, so == is enough.
      ASSERT_EQ(dbResult, i + 1);
    }
  }
}

}  // namespace
