// The formula evaluator's fixed tables, row by row: the priority of every
// operator, the function behind every name, the tolerance of the comparisons and
// the logic, the tokenizer's exponent rule, the cut of a conditional's branches
// and every error code a formula can reach.
#include <gtest/gtest.h>

#include <cmath>

#include "KTExpressCalc.h"

namespace {

// A formula's outcome: its value, or the error it fails with.
struct Outcome {
  const wchar_t* szFormula;
  double dbValue;
  KTExpressCalc::EErrorCode eError = KTExpressCalc::ecNone;
};

void ExpectOutcomes(std::initializer_list<Outcome> cases) {
  for (const Outcome& c : cases) {
    KTExpressCalc calc;
    calc.SetVariableData(L"x", 0.5);
    double dbResult = -99;
    const int bOk = calc.Calculate(c.szFormula, dbResult);
    SCOPED_TRACE(CStringA(c.szFormula).GetString());
    EXPECT_EQ(calc.GetErrorCode(), c.eError);
    EXPECT_EQ(bOk, c.eError == KTExpressCalc::ecNone ? 1 : 0);
    EXPECT_NEAR(dbResult, c.dbValue, 1e-12);
  }
}

const auto E4 = KTExpressCalc::ecOperandExpected;
const auto E5 = KTExpressCalc::ecOperatorExpected;
const auto E11 = KTExpressCalc::ecNotFinite;

// For each row, a formula that changes when its priority is lowered by one and
// one that changes when it is raised by one (an operator of equal priority to
// the right applies after it; a higher one, before it).
TEST(OperatorTable, PriorityOfEveryBinaryRow) {
  ExpectOutcomes({
      // OR and XOR (3): equal to each other, below AND (4).
      {L"1 OR 0 XOR 1", 0},  // (1 OR 0) XOR 1
      {L"1 XOR 0 OR 1", 1},  // (1 XOR 0) OR 1
      {L"1 OR 0 AND 0", 1},  // 1 OR (0 AND 0)
      {L"1 XOR 1 AND 0", 1},  // 1 XOR (1 AND 0)
      {L"0 AND 0 OR 1", 1},  // (0 AND 0) OR 1
      {L"0 AND 0 XOR 1", 1},
      // AND (4): below NOT (5); NOT below the comparisons (6).
      {L"0 AND NOT 0", 0},  // NOT waits for its operand: 0 AND (NOT 0)
      {L"NOT 0 < 0", 1},    // NOT (0 < 0)
      {L"NOT 1 = 2", 1},
      // Comparisons (6): equal among themselves, below + and - (7).
      {L"0 > 0 < 1", 1},   // (0 > 0) < 1
      {L"0 < 2 > 1", 0},   // (0 < 2) > 1
      {L"0 < 2 = 1", 1},   // (0 < 2) = 1
      {L"0 = 0 < 0", 0},   // (0 = 0) < 0
      {L"0 >= 0 < 0", 0},
      {L"0 < 2 >= 2", 0},
      {L"0 <= 0 < 0", 0},
      {L"0 < 2 <= 1", 1},
      {L"0 != 2 < 2", 1},
      {L"0 > 0 + 2", 0},   // 0 > (0 + 2)
      {L"0 < 0 + 2", 1},
      {L"2 = 0 + 2", 1},
      {L"2 >= 0 + 3", 0},
      {L"2 <= 0 + 1", 0},
      {L"0 != 0 + 2", 1},
      // + and - (7): equal, below * / % (8).
      {L"0 - 0 + 1", 1},   // (0 - 0) + 1
      {L"5 - 2 - 1", 2},
      {L"1 + 0 * 0", 1},   // 1 + (0 * 0)
      {L"1 - 0 % 1", 1},   // 1 - (0 % 1)
      {L"1 + 4 / 2", 3},
      // * / % (8): equal, below ^ (9).
      {L"1 % 1 * 2", 0},   // (1 % 1) * 2
      {L"8 / 2 * 2", 8},
      {L"7 % 4 % 2", 1},
      {L"0 * 0 ^ 0", 0},   // 0 * (0 ^ 0)
      {L"0 / 1 ^ 0", 0},
      {L"0 % 1 ^ 0", 0},
      // ^ (9): left to right, below the functions (10).
      {L"2 ^ 3 ^ 2", 64},
      {L"2 ^ sqrt 16", 16},  // the function takes its operand first
  });
}

TEST(OperatorTable, PriorityOfTheUnaryRows) {
  ExpectOutcomes({
      // Every function (10) waits for nothing but its operand: above ^ ...
      {L"2 ^ int 1.5", 2},
      {L"2 ^ abs 1", 2},
      {L"4 ^ sqrt 0.25", 2},
      {L"2 ^ exp 0", 2},
      {L"2 ^ ln 1", 1},
      {L"2 ^ log 100", 4},
      {L"2 ^ sin 0", 1},
      {L"2 ^ cos 0", 2},
      {L"2 ^ tan 0", 1},
      {L"2 ^ cot 1.5707963267948966", 1},
      {L"2 ^ asin 0", 1},
      {L"2 ^ acos 1", 1},
      {L"2 ^ atan 0", 1},
      {L"2 ^ sinh 0", 1},
      {L"2 ^ cosh 0", 2},
      {L"2 ^ tanh 0", 1},
      // ... and not above another function: one function cannot take another
      // as its operand without parentheses.
      {L"abs int 1", 0, E4},
      {L"abs abs 1", 0, E4},
      {L"abs sqrt 1", 0, E4},
      {L"abs exp 1", 0, E4},
      {L"abs ln 1", 0, E4},
      {L"abs log 1", 0, E4},
      {L"abs sin 1", 0, E4},
      {L"abs cos 1", 0, E4},
      {L"abs tan 1", 0, E4},
      {L"abs cot 1", 0, E4},
      {L"abs asin 1", 0, E4},
      {L"abs acos 1", 0, E4},
      {L"abs atan 1", 0, E4},
      {L"abs sinh 1", 0, E4},
      {L"abs cosh 1", 0, E4},
      {L"abs tanh 1", 0, E4},
      {L"int abs 1", 0, E4},
      {L"abs (abs 1)", 1},
      // "(" (12) stands above every operator, so a function or an operator
      // before it waits for the group; "!" (11) before "(" waits for it too.
      {L"sqrt (16)", 4},
      {L"2 * (3)", 6},
      {L"ln 0 ! (0)", 0, E11},  // the only way "(" and "!" (11) differ: which error comes first
      // ")" (1) and THEN (2) stand below "!": a "!" before them is applied, not left
      // for the reduction of the group or the condition, which cannot apply it.
      {L"(0 !)", 0},
      {L"IF 0 ! THEN 1 ELSE 2", 2},
      // IF (2) stands below OR: a conditional straight after an operator fails.
      {L"0 OR IF 0 THEN 1 ELSE 2", 0, E4},
      {L"2 * IF 1 THEN 3 ELSE 4", 0, E4},
      {L"2 * (IF 1 THEN 3 ELSE 4)", 6},
  });
}

TEST(OperatorTable, EveryNameMapsToItsOwnFunction) {
  const double x = 0.5;
  const struct {
    const wchar_t* szFormula;
    double dbExpected;
  } cases[] = {
      {L"int x", 0},         {L"int(-2.7)", -2},        {L"abs x", 0.5},       {L"abs(-3)", 3},
      {L"sqrt x", std::sqrt(x)}, {L"exp x", std::exp(x)}, {L"ln x", std::log(x)}, {L"log x", std::log10(x)},
      {L"sin x", std::sin(x)}, {L"cos x", std::cos(x)},  {L"tan x", std::tan(x)}, {L"cot x", 1 / std::tan(x)},
      {L"asin x", std::asin(x)}, {L"acos x", std::acos(x)}, {L"atan x", std::atan(x)},
      {L"sinh x", std::sinh(x)}, {L"cosh x", std::cosh(x)}, {L"tanh x", std::tanh(x)},
      {L"8 % 3", 2},           {L"(-7) % 3", -1},         {L"2 ^ 0.5", std::sqrt(2.0)},
      {L"7 / 2", 3.5},         {L"7 * 2", 14},            {L"7 - 2", 5},         {L"7 + 2", 9},
      {L"x ! + 0", 0.5},           {L"SinH x", std::sinh(x)}, {L"COT x", 1 / std::tan(x)},
  };
  for (const auto& c : cases) {
    KTExpressCalc calc;
    calc.SetVariableData(L"x", x);
    double dbResult = 0;
    ASSERT_EQ(calc.Calculate(c.szFormula, dbResult), 1) << CStringA(c.szFormula).GetString();
    EXPECT_NEAR(dbResult, c.dbExpected, 1e-15) << CStringA(c.szFormula).GetString();
  }
}

TEST(OperatorTable, ComparisonsAndLogicWithTheTolerance) {
  ExpectOutcomes({
      {L"2 > 1", 1},        {L"1 > 1", 0},         {L"1 > 2", 0},         {L"1 < 2", 1},
      {L"1 < 1", 0},        {L"2 < 1", 0},         {L"1 >= 1", 1},        {L"1 >= 2", 0},
      {L"1 <= 1", 1},       {L"2 <= 1", 0},
      // Equal within strictly less than 1e-10; unequal beyond strictly more.
      {L"0 = 5e-11", 1},    {L"0 = 1e-10", 0},     {L"0 = 2e-10", 0},
      {L"0 != 5e-11", 0},   {L"0 != 1e-10", 0},    {L"0 != 2e-10", 1},
      // True is a magnitude strictly above 1e-10.
      {L"1e-10 OR 0", 0},   {L"2e-10 OR 0", 1},    {L"0 OR -2e-10", 1},
      {L"2e-10 AND 1", 1},  {L"1e-10 AND 1", 0},   {L"1 AND 1", 1},
      {L"2e-10 XOR 0", 1},  {L"1e-10 XOR 0", 0},   {L"1 XOR 1", 0},       {L"0 XOR 0", 0},
      {L"NOT 5e-11", 1},    {L"NOT 1e-10", 0},     {L"NOT -5e-11", 1},
      // A condition is false below 1e-10.
      {L"IF 5e-11 THEN 1 ELSE 2", 2},              {L"IF 1e-10 THEN 1 ELSE 2", 1},
      {L"IF -1 THEN 1 ELSE 2", 1},
  });
}

TEST(Tokenizer, ASignAfterTheExponentLetterBelongsToItOnlyBeforeADigit) {
  ExpectOutcomes({
      {L"2e-2", 0.02},
      {L"2e+3", 2000},
      {L"2E3", 2000},
      {L"2e-x", 1.5},    // "2e" is 2·10^0, then minus x
      {L"2e+ 3", 5},     // a blank after the sign: 2 + 3
      {L"1.5e2", 150},
      {L"2e-1.5", 2 * std::pow(10.0, -1.5)},
      {L"1.2.3", 0, E5},  // a second point starts a second number
      {L".5", 0.5},
  });
}

TEST(Conditionals, TheTrueBranchKeepsTheGroupAroundTheConditional) {
  ExpectOutcomes({
      // The alternative is cut up to the ")" of a group opened before its ELSE;
      // groups inside the alternative are counted.
      {L"(IF 1 THEN 2 ELSE (3 + 4) * 2) + 10", 12},
      {L"(IF 0 THEN 2 ELSE (3 + 4) * 2) + 10", 24},
      {L"((IF 1 THEN 2 ELSE ((3))) * 5)", 10},
      {L"(IF 1 THEN 2 ELSE 3) * (IF 0 THEN 4 ELSE 5)", 10},
      // Nested conditionals pair each ELSE with its IF.
      {L"IF 1 THEN IF 0 THEN 1 ELSE 2 ELSE 3", 2},
      {L"IF 0 THEN IF 1 THEN 1 ELSE 2 ELSE 3", 3},
      {L"IF 0 THEN 1 ELSEIF 0 THEN 2 ELSEIF 1 THEN 3 ELSE 4", 3},
  });
}

// A derived class that asks for a variable the way the evaluation does.
class VariableProbe : public KTExpressCalc {
 public:
  int Ask(LPCTSTR szName, double& dbValue) { return OnGetVariable(szName, dbValue); }
};

TEST(ErrorCodes, EveryReachableCode) {
  ExpectOutcomes({
      {L"", 0, KTExpressCalc::ecEmptyFormula},
      {L" \t ", 0, KTExpressCalc::ecEmptyFormula},
      {L"* 3", 0, E4},                    // no left operand, and not + or -
      {L"(* 3)", 0, E4},
      {L"- 3", -3},                       // + and - take 0 instead
      {L"2 3", 0, E5},                    // two operands in a row
      {L"(2 + 3", 0, E5},                 // an unclosed group
      {L"IF 1", 0, E5},                   // an IF left at the end
      {L"2 + 3)", 0, E5},                 // a ")" without its "("
      {L"ELSE 3", 0, KTExpressCalc::ecElseWithoutIf},
      {L"1 + 2 ELSE 3", 0, KTExpressCalc::ecElseWithoutIf},
      {L"IF 1 THEN 10", 0, KTExpressCalc::ecIfWithoutElse},
      {L"IF 0 THEN IF 1 THEN 2 ELSE 3", 0, KTExpressCalc::ecIfWithoutElse},
      {L"y + 1", 0, KTExpressCalc::ecNoValue},
      {L"1 / 0", 0, E11},
      {L"0 % 0", 0, E11},
      {L"ln 0", 0, E11},
      {L"acos 2", 0, E11},
      {L"(-8) ^ 0.5", 0, E11},
  });
  // 1 is set by OnGetVariable itself; Calculate then ends with 10 (above), so
  // only a derived class that asks directly sees it.
  VariableProbe probe;
  double dbValue = 0;
  EXPECT_EQ(probe.Ask(L"y", dbValue), 0);
  EXPECT_EQ(probe.GetErrorCode(), KTExpressCalc::ecUndefinedVariable);
  // 9 cannot be reached: the only rows with an operand count other than -1, 1
  // and 2 are "(", ")", IF, THEN and ELSE, and the evaluation handles each of
  // them itself before it would apply or defer an operator.
}

// "2 * -3": the blank ends the operator run after "*", so the formula reads as
// 2, *, -, 3 and fails with 4 like "2 * - 3". Only written together ("2 *-3") do
// "*" and "-" form one element, a variable name after an operand: 5.
TEST(Tokenizer, AnOperatorRunEndsAtABlank) {
  ExpectOutcomes({
      {L"2 * -3", 0, E4},
      {L"2 * - 3", 0, E4},
      {L"2 *-3", 0, E5},
      {L"3 >= 3", 1},
      {L"3 > = 3", 0, E4},  // two elements, ">" and "="
  });
}

}  // namespace
