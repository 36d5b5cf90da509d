#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "KTExpressCalc.h"
#include "testsupport/ParamNames.h"
#include "win/codepage.h"

namespace {

struct FormulaCase {
  const wchar_t* szFormula;
  double dbExpected;
};

void PrintTo(const FormulaCase& c, std::ostream* os) {
  *os << '"' << port::WideToMultiByte(c.szFormula, CP_UTF8) << "\" = " << c.dbExpected;
}

// Each case is named after its formula.
template <class Case>
std::string FormulaName(const ::testing::TestParamInfo<Case>& info) {
  return testsupport::NameFromText(info.param.szFormula);
}

class FormulaValueTest : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaValueTest, Evaluates) {
  KTExpressCalc calc;
  double dbResult = -99;
  ASSERT_EQ(calc.Calculate(GetParam().szFormula, dbResult), 1) << "error " << calc.GetErrorCode();
  EXPECT_EQ(calc.GetErrorCode(), KTExpressCalc::ecNone);
  EXPECT_NEAR(dbResult, GetParam().dbExpected, 1e-12);
}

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
  double dbResult = -99;
  EXPECT_EQ(calc.Calculate(GetParam().szFormula, dbResult), 0);
  EXPECT_EQ(calc.GetErrorCode(), GetParam().eError);
  EXPECT_EQ(dbResult, 0);
}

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

  calc.SetVariableData(L"x", 5);
  EXPECT_EQ(calc.Calculate(L"X", dbResult), 0);
  EXPECT_EQ(calc.GetErrorCode(), KTExpressCalc::ecNoValue);
  EXPECT_EQ(calc.Calculate(L"x * 2", dbResult), 1);
  EXPECT_EQ(dbResult, 10);

  double dbValue = 0;
  EXPECT_EQ(calc.GetVariableData(L"x", dbValue), 1);
  EXPECT_EQ(dbValue, 5);
  EXPECT_EQ(calc.GetVariableData(L"y", dbValue), 0);

  KTExpressCalc::CVariableMap map;
  map[L"y"] = 7;
  calc.SetVariableData(&map);
  EXPECT_EQ(calc.Calculate(L"x + y", dbResult), 1);
  EXPECT_EQ(dbResult, 12);
  calc.SetVariableData(nullptr);
  EXPECT_EQ(calc.GetVariableData(L"x", dbValue), 0);
}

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
  calc.SetVariableProc(SupplyL2, 2, 3);
  EXPECT_EQ(calc.Calculate(L"L1 + L2", dbResult), 1);
  EXPECT_EQ(dbResult, 6);
  EXPECT_EQ(calc.GetErrorCode(), KTExpressCalc::ecNone);
}

class LengthRule : public KTExpressCalc {
 protected:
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
  EXPECT_EQ(CalculateFormula(L"-10.00 >= -5"), 0);
}

}  // namespace
