/*
 * Runs formulas through KTExpressCalc and CalculateFormula and checks the returned status, the
 * error code and the value. The two parameterized suites use a new evaluator for each formula, so
 * no case depends on another. The later tests keep one evaluator over several calls, because they
 * check what survives between them: the variables, the error code and the evaluation that is kept
 * for replay. Variables reach a formula from the evaluator's map, a callback or an OnGetVariable
 * override, and each source is tested for which names it answers and how often it is asked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>

#include "KTExpressCalc.h"
#include "testsupport/ParamNames.h"
#include "win/codepage.h"

namespace {

struct FormulaCase {
  const wchar_t* szFormula;
  double dbExpected;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the same
// namespace as FormulaCase. The wide formula becomes UTF-8 because the stream is narrow; a wide
// pointer written directly would not print as text.
void PrintTo(const FormulaCase& c, std::ostream* os) {
  *os << '"' << port::WideToMultiByte(c.szFormula, CP_UTF8) << "\" = " << c.dbExpected;
}

// Each case is named after its formula.
template <class Case>
std::string FormulaName(const ::testing::TestParamInfo<Case>& info) {
  // GoogleTest accepts only non-empty parameter names of letters, digits and underscores, unique
  // within a suite. Rows that differ just in blanks or case, such as "2 + 3 * 4" and "2+3*4" or
  // "SQRT(16)" and "sqrt(16)", therefore need names that stay distinct.
  return testsupport::NameFromText(info.param.szFormula);
}

class FormulaValueTest : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaValueTest, Evaluates) {
  KTExpressCalc calc;
  // No row expects -99, so a result that Calculate leaves unwritten fails the comparison below.
  double dbResult = -99;
  // A failed calculation ends the test here and reports its error code, instead of going on to
  // compare a meaningless value.
  ASSERT_EQ(calc.Calculate(GetParam().szFormula, dbResult), 1) << "error " << calc.GetErrorCode();
  EXPECT_EQ(calc.GetErrorCode(), KTExpressCalc::ecNone);
  EXPECT_NEAR(dbResult, GetParam().dbExpected, 1e-12);
}

// Some rows rest on a rule that is easy to miss. "2 ^ 3 ^ 2" groups from the left: 8 ^ 2 = 64, not
// 2 ^ 9 = 512. "0.1 + 0.2 = 0.3" is true only through the tolerance, since the sum in doubles is
// slightly above 0.3. "NOT 1e-11" is 1 because so small an operand counts as false. "3 +" succeeds
// with 3, although nothing follows the operator.
INSTANTIATE_TEST_SUITE_P(
    Formulas, FormulaValueTest,
    ::testing::Values(
        // Priorities and grouping.
        FormulaCase{L"2 + 3 * 4", 14}, FormulaCase{L"(2 + 3) * 4", 20}, FormulaCase{L"2 * (3 + 4) + 5", 19},
        FormulaCase{L"8 - 3 - 2", 3}, FormulaCase{L"2 ^ 3 ^ 2", 64}, FormulaCase{L"7 % 4 + 1", 4},
        FormulaCase{L"2+3*4", 14}, FormulaCase{L"((1+2)*(3+4))", 21},
        // Sign without a left operand.
        FormulaCase{L"-3 + 2", -1}, FormulaCase{L"(-3)", -3}, FormulaCase{L"IF -1 < 0 THEN 1 ELSE 2", 1},
        // Numbers.
        FormulaCase{L"1.5e3", 1500}, FormulaCase{L"2e-2", 0.02}, FormulaCase{L".5 + 1", 1.5},
        // Conditionals.
        FormulaCase{L"IF 1 > 2 THEN 10 ELSE 20", 20}, FormulaCase{L"IF 2 > 1 THEN 10 ELSE 20", 10},
        FormulaCase{L"IF 1 THEN 10 ELSEIF 1 THEN 20 ELSE 30", 10},
        FormulaCase{L"IF 0 THEN 10 ELSEIF 1 THEN 20 ELSE 30", 20},
        FormulaCase{L"IF 0 THEN 10 ELSEIF 0 THEN 20 ELSE 30", 30},
        FormulaCase{L"if 0 then 10 elseif 1 then 20 else 30", 20},
        FormulaCase{L"IF 1 THEN IF 0 THEN 1 ELSE 2 ELSE 3", 2},
        FormulaCase{L"IF 0 THEN IF 0 THEN 1 ELSE 2 ELSE 3", 3},
        FormulaCase{L"2 * (IF 1 > 2 THEN 3 ELSE 4)", 8}, FormulaCase{L"2 * (IF 3 > 2 THEN 3 ELSE 4) + 1", 7},
        FormulaCase{L"(IF 1 THEN 5 ELSE 6) + 1", 6},
        // Comparisons and logic with the tolerance.
        FormulaCase{L"0.1 + 0.2 = 0.3", 1}, FormulaCase{L"0.3 != 0.3", 0}, FormulaCase{L"3 >= 3", 1},
        FormulaCase{L"3 <= 2", 0}, FormulaCase{L"1 AND 0", 0}, FormulaCase{L"1 OR 0", 1},
        FormulaCase{L"1 XOR 1", 0}, FormulaCase{L"1 XOR 0", 1}, FormulaCase{L"NOT 0", 1},
        FormulaCase{L"NOT 1e-11", 1}, FormulaCase{L"1 < 2 AND 3 > 2", 1}, FormulaCase{L"1 > 2 OR 3 > 2", 1},
        // Functions.
        FormulaCase{L"SQRT(16)", 4}, FormulaCase{L"sqrt(16)", 4}, FormulaCase{L"int(-2.7)", -2},
        FormulaCase{L"abs(-2)", 2}, FormulaCase{L"log(1000)", 3}, FormulaCase{L"ln(exp(2))", 2},
        FormulaCase{L"cot(atan(2))", 0.5}, FormulaCase{L"2 * sqrt(9) + 1", 7},
        // Postfix operator and trailing operators.
        FormulaCase{L"5 !", 5}, FormulaCase{L"3 +", 3},
        // A horsepower sum of a combination table.
        FormulaCase{L"8+10", 18}),
    FormulaName<FormulaCase>);

struct FormulaErrorCase {
  const wchar_t* szFormula;
  KTExpressCalc::EErrorCode eError;
};

void PrintTo(const FormulaErrorCase& c, std::ostream* os) {
  *os << '"' << port::WideToMultiByte(c.szFormula, CP_UTF8) << "\" fails with error " << static_cast<int>(c.eError);
}

class FormulaErrorTest : public ::testing::TestWithParam<FormulaErrorCase> {};

TEST_P(FormulaErrorTest, FailsWithCode) {
  KTExpressCalc calc;
  // The start value differs from 0, so the last check proves that a failure overwrites the
  // caller's result with 0 and does not just leave it alone.
  double dbResult = -99;
  EXPECT_EQ(calc.Calculate(GetParam().szFormula, dbResult), 0);
  EXPECT_EQ(calc.GetErrorCode(), GetParam().eError);
  EXPECT_EQ(dbResult, 0);
}

// One code can stand for several mistakes. "1.2.3" splits into 1.2 and .3, two operands in a row
// just like "2 3". A missing ELSE fails whether the condition is true or false, so both "IF 1" and
// "IF 0" are listed. The last three rows produce an infinity or a NaN in floating point, and each
// is reported as ecNotFinite.
INSTANTIATE_TEST_SUITE_P(
    Errors, FormulaErrorTest,
    ::testing::Values(FormulaErrorCase{L"", KTExpressCalc::ecEmptyFormula},
                      FormulaErrorCase{L"   ", KTExpressCalc::ecEmptyFormula},
                      FormulaErrorCase{L"2 * - 3", KTExpressCalc::ecOperandExpected},
                      FormulaErrorCase{L"2 * IF 1 THEN 2 ELSE 3", KTExpressCalc::ecOperandExpected},
                      FormulaErrorCase{L"2 * -3", KTExpressCalc::ecOperandExpected},
                      // "*" and "-" written together are one element, a variable name.
                      FormulaErrorCase{L"2 *-3", KTExpressCalc::ecOperatorExpected},
                      FormulaErrorCase{L"1.2.3", KTExpressCalc::ecOperatorExpected},
                      FormulaErrorCase{L"(2 + 3", KTExpressCalc::ecOperatorExpected},
                      FormulaErrorCase{L"2 3", KTExpressCalc::ecOperatorExpected},
                      FormulaErrorCase{L"ELSE 3", KTExpressCalc::ecElseWithoutIf},
                      FormulaErrorCase{L"IF 1 THEN 10", KTExpressCalc::ecIfWithoutElse},
                      FormulaErrorCase{L"IF 0 THEN 10", KTExpressCalc::ecIfWithoutElse},
                      FormulaErrorCase{L"x + 1", KTExpressCalc::ecNoValue},
                      FormulaErrorCase{L"1 / 0", KTExpressCalc::ecNotFinite},
                      FormulaErrorCase{L"ln(0)", KTExpressCalc::ecNotFinite},
                      FormulaErrorCase{L"sqrt(-1)", KTExpressCalc::ecNotFinite}),
    FormulaName<FormulaErrorCase>);

// "!" hands back its operand unchanged: 4 ! + 1 is 4 + 1 = 5, where a factorial would give 25.
TEST(KTExpressCalc, PostfixOperatorTakesTheOperandBeforeIt) {
  KTExpressCalc calc;
  double dbResult = 0;
  EXPECT_EQ(calc.Calculate(L"4 ! + 1", dbResult), 1);
  EXPECT_EQ(dbResult, 5);
}

TEST(KTExpressCalc, VariablesFromTheMapAreCaseSensitive) {
  KTExpressCalc calc;
  calc.SetVariableData(L"L1", 1);
  calc.SetVariableData(L"L2", 2);
  double dbResult = 0;
  EXPECT_EQ(calc.Calculate(L"L1 + L2", dbResult), 1);
  EXPECT_EQ(dbResult, 3);

  // Only "x" is stored, so "X" has no value, whereas function names and keywords match in either
  // case. The successful call after it shows that a failed evaluation does not spoil the evaluator
  // for the next formula.
  calc.SetVariableData(L"x", 5);
  EXPECT_EQ(calc.Calculate(L"X", dbResult), 0);
  EXPECT_EQ(calc.GetErrorCode(), KTExpressCalc::ecNoValue);
  EXPECT_EQ(calc.Calculate(L"x * 2", dbResult), 1);
  EXPECT_EQ(dbResult, 10);

  double dbValue = 0;
  EXPECT_EQ(calc.GetVariableData(L"x", dbValue), 1);
  EXPECT_EQ(dbValue, 5);
  EXPECT_EQ(calc.GetVariableData(L"y", dbValue), 0);

  // Passing a map adds to the variables already stored and does not replace them: x keeps its 5,
  // so x + y is 5 + 7 = 12. A null pointer is what empties the store.
  KTExpressCalc::CVariableMap map;
  map[L"y"] = 7;
  calc.SetVariableData(&map);
  EXPECT_EQ(calc.Calculate(L"x + y", dbResult), 1);
  EXPECT_EQ(dbResult, 12);
  calc.SetVariableData(nullptr);
  EXPECT_EQ(calc.GetVariableData(L"x", dbValue), 0);
}

// Returning 0 means the name is not known here. nData and lParam arrive as they were given to
// SetVariableProc, so with 2 and 3 the value of L2 is 5.
int SupplyL2(LPCTSTR szName, double& dbValue, UINT nData, LONG lParam) {
  if (CString(szName) != L"L2") return 0;
  dbValue = nData + lParam;
  return 1;
}

TEST(KTExpressCalc, CallbackSuppliesMissingVariables) {
  KTExpressCalc calc;
  calc.SetVariableData(L"L1", 1);
  double dbResult = 0;
  EXPECT_EQ(calc.Calculate(L"L1 + L2", dbResult), 0);
  EXPECT_EQ(calc.GetErrorCode(), KTExpressCalc::ecNoValue);
  // L1 still comes from the map and only L2 from the callback: 1 + (2 + 3) = 6. The success also
  // clears the error code left by the failed call before it.
  calc.SetVariableProc(SupplyL2, 2, 3);
  EXPECT_EQ(calc.Calculate(L"L1 + L2", dbResult), 1);
  EXPECT_EQ(dbResult, 6);
  EXPECT_EQ(calc.GetErrorCode(), KTExpressCalc::ecNone);
}

class LengthRule : public KTExpressCalc {
 protected:
  // The override answers L3 by itself and must pass other names on to the base, or the map and the
  // callback would no longer be consulted for them.
  int OnGetVariable(LPCTSTR szName, double& dbValue) override {
    if (CString(szName) == L"L3") {
      dbValue = 30;
      return 1;
    }
    return KTExpressCalc::OnGetVariable(szName, dbValue);
  }
};

TEST(KTExpressCalc, DerivedClassSuppliesVariables) {
  LengthRule calc;
  double dbResult = 0;
  EXPECT_EQ(calc.Calculate(L"40 - L3", dbResult), 1);
  EXPECT_EQ(dbResult, 10);
}

// An evaluator of a derived class evaluates the split formula on every call;
// the evaluator itself replays what an earlier evaluation of the same formula
// did. Both must give the same answer on every call, whatever changed between.
class SplitEveryTime : public KTExpressCalc {};

// Comparing bits is stricter than comparing doubles: 0.0 and -0.0 compare equal as numbers but
// differ here, and a NaN would match an identical NaN. memcpy reads the representation without
// breaking the aliasing rules.
uint64_t ValueBits(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

TEST(KTExpressCalc, RepeatedEvaluationsGiveWhatTheSplitFormulaGives) {
  // The list mixes conditionals, which take different branches as the values change, with plain
  // arithmetic, a trailing operator that succeeds and "L1 L2", which fails on every row.
  const wchar_t* formulas[] = {
      L"IF L1 > 43 THEN 0 ELSE IF L2 < -20 THEN 0 ELSE L1 + L2",
      // More ways through its conditions than the evaluator keeps.
      L"IF L1 < 5 THEN 1 ELSEIF L1 < 10 THEN 2 ELSEIF L1 < 20 THEN 3 ELSEIF L1 < 30 THEN 4 ELSEIF L1 < 40 THEN 5 ELSE 6",
      L"IF L1 THEN L2 ELSE L3",
      L"(IF L2 < 0 THEN L1 ELSE L3) * 2 + 1",
      L"L1 / L2",
      L"(L1 + L2) * 2 <= L3 - 1",
      L"sqrt(L1 - L2) + L3 !",
      L"-L1 + NOT L2 - abs L3",
      L"L1 ^ L3",
      L"L1 > 2 AND L1 < 50 OR L2 = 0 XOR L3 != 60",
      L"L1 + ",
      L"L1 L2",
  };
  // The order matters. The first two rows are equal, so the second repeats an evaluation with
  // nothing changed, and the last returns to the same values after others came between. The rows
  // in the middle switch branches and force failures: all zeros make L1 / L2 a 0 / 0, 1e308
  // overflows when doubled, and L1 = -1 with L3 = 0.5 asks for the root of a negative number.
  const struct {
    double L1, L2, L3;
  } values[] = {
      {12.5, 7.25, 60}, {12.5, 7.25, 60}, {3, 0, 60},     {45, -30, 0},  {7, 2, 1e3},  {0, 0, 0},
      {25, -1, 400},    {35, 7.25, 60},   {1e308, 2, 60}, {-1, 2, 0.5},  {12.5, 7.25, 60},
  };
  // Both evaluators live across all rows and formulas. Created inside the loop, calc would have no
  // earlier evaluation to replay and the test would compare nothing of interest.
  KTExpressCalc calc;
  SplitEveryTime split;
  for (const auto& v : values) {
    for (KTExpressCalc* p : {static_cast<KTExpressCalc*>(&calc), static_cast<KTExpressCalc*>(&split)}) {
      p->SetVariableData(L"L1", v.L1);
      p->SetVariableData(L"L2", v.L2);
      p->SetVariableData(L"L3", v.L3);
    }
    for (const wchar_t* szFormula : formulas) {
      SCOPED_TRACE(testing::Message() << CStringA(szFormula).GetString() << " at L1 " << v.L1 << ", L2 " << v.L2
                                      << ", L3 " << v.L3);
      double dbGot = -99, dbExpected = -99;
      const int nExpected = split.Calculate(szFormula, dbExpected);
      EXPECT_EQ(calc.Calculate(szFormula, dbGot), nExpected);
      EXPECT_EQ(calc.GetErrorCode(), split.GetErrorCode());
      EXPECT_EQ(ValueBits(dbGot), ValueBits(dbExpected));
    }
  }
}

TEST(KTExpressCalc, VariablesAddedChangedOrRemovedAfterAnEvaluationAreSeen) {
  // Held by pointer so that the original can be destroyed while its copy lives on.
  auto pCalc = std::make_unique<KTExpressCalc>();
  KTExpressCalc& calc = *pCalc;
  calc.SetVariableData(L"L1", 1);
  double dbResult = -99;
  const auto expectValue = [&](double dbExpected) {
    EXPECT_EQ(calc.Calculate(L"L1 + L2", dbResult), 1);
    EXPECT_EQ(dbResult, dbExpected);
  };
  const auto expectNoValue = [&] {
    EXPECT_EQ(calc.Calculate(L"L1 + L2", dbResult), 0);
    EXPECT_EQ(calc.GetErrorCode(), KTExpressCalc::ecNoValue);
    EXPECT_EQ(dbResult, 0);
  };
  // The first evaluation runs while L2 is missing, so a kept failure would show up as soon as L2
  // is set.
  expectNoValue();
  calc.SetVariableData(L"L2", 2);  // set after the formula was split
  expectValue(3);
  expectValue(3);
  calc.SetVariableData(L"L2", 5);  // set again
  expectValue(6);
  calc.SetVariableData(nullptr);
  expectNoValue();
  KTExpressCalc::CVariableMap map;
  map[L"L1"] = 10;
  map[L"L2"] = 1;
  calc.SetVariableData(&map);
  expectValue(11);
  map[L"L2"] = 4;
  calc.SetVariableData(&map);
  expectValue(14);
  // A copy takes the variables, not what the original kept of its evaluations.
  KTExpressCalc copy(calc);
  // With the original gone, a pointer into it that the copy still held would dangle. The calc
  // reference and both lambdas are unusable from here on, which is why the copy is called
  // directly.
  pCalc.reset();
  EXPECT_EQ(copy.Calculate(L"L1 + L2", dbResult), 1);
  EXPECT_EQ(dbResult, 14);
  copy.SetVariableData(L"L1", 20);
  EXPECT_EQ(copy.Calculate(L"L1 + L2", dbResult), 1);
  EXPECT_EQ(dbResult, 24);
}

// The counter is static and keeps running for the life of the process, also when tests are
// repeated. A caller can rely on the step between two values but not on the first one.
int CountedL2(LPCTSTR szName, double& dbValue, UINT nData, LONG) {
  if (CString(szName) != L"L2") return 0;
  static int s_nCalls = 0;
  dbValue = ++s_nCalls + static_cast<double>(nData);
  return 1;
}

TEST(KTExpressCalc, SuppliersOfVariablesAreAskedOnEveryEvaluation) {
  // A derived class is asked before the map, every time.
  class Override : public KTExpressCalc {
   protected:
    int OnGetVariable(LPCTSTR szName, double& dbValue) override {
      if (CString(szName) != L"L3") return KTExpressCalc::OnGetVariable(szName, dbValue);
      dbValue = ++m_nAsked;
      return 1;
    }
    int m_nAsked = 0;
  } derived;
  // If the map were asked first, the result would be 40 - 100 = -60. The override counts 1, 2, 3
  // instead, giving 39, 38 and 37, which also shows that it is asked exactly once per evaluation.
  derived.SetVariableData(L"L3", 100);
  double dbResult = 0;
  for (double dbExpected : {39.0, 38.0, 37.0}) {
    EXPECT_EQ(derived.Calculate(L"40 - L3", dbResult), 1);
    EXPECT_EQ(dbResult, dbExpected);
  }
  // A callback gives what the map lacks, every time.
  KTExpressCalc calc;
  calc.SetVariableData(L"L1", 0);
  calc.SetVariableProc(CountedL2, 100, 0);
  double dbFirst = 0, dbSecond = 0;
  EXPECT_EQ(calc.Calculate(L"L1 + L2", dbFirst), 1);
  EXPECT_EQ(calc.Calculate(L"L1 + L2", dbSecond), 1);
  // A step of exactly 1 means one callback per evaluation; a kept value would give a step of 0.
  EXPECT_EQ(dbSecond, dbFirst + 1);
}

// -1 is returned both for a failure and for a formula whose value is -1, so only the status tells
// "1 / 0" from "0 - 1".
TEST(CalculateFormula, FailureIsAStatusDistinctFromMinusOne) {
  int nStatus = -1;
  EXPECT_EQ(CalculateFormula(L"", &nStatus), -1);
  EXPECT_EQ(nStatus, KTExpressCalc::ecEmptyFormula);

  EXPECT_EQ(CalculateFormula(L"0 - 1", &nStatus), -1);
  EXPECT_EQ(nStatus, KTExpressCalc::ecNone);

  EXPECT_EQ(CalculateFormula(L"1 / 0", &nStatus), -1);
  EXPECT_EQ(nStatus, KTExpressCalc::ecNotFinite);

  // The outdoor-temperature condition of a fresh-air unit after substitution.
  EXPECT_EQ(CalculateFormula(L"35.00 >= -5 AND 35.00 <= 43 AND -7.00 >= -7"), 1);
  // A false condition yields 0, not the -1 of a failure.
  EXPECT_EQ(CalculateFormula(L"-10.00 >= -5"), 0);
}

}  // namespace
