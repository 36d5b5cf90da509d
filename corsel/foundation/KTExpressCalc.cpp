/*
 * Splits a formula text into elements and computes it with two lists, the remaining input and a
 * stack of operands and waiting operators. An operator is applied once no tighter one follows it,
 * and its result returns to the front of the input. Calculate keeps split formulas per thread,
 * together with traces of the operations that successful evaluations did. When the evaluator's own
 * map holds all variables of a formula, a trace whose conditions go the same way is replayed
 * without touching the two lists. A failure sets an error code, and 0 is handed up through the
 * callers.
 */
#include "KTExpressCalc.h"

#include <cmath>
#include <algorithm>
#include <atomic>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

namespace {

// Keeps rounding remainders from deciding a condition: 0.1 + 0.2 - 0.3 leaves about 5.6e-17, which
// counts as false, and 0.1 + 0.2 = 0.3 gives 1.
const double kTolerance = 1e-10;

// The operators the evaluator treats specially. The numbers must match the second column of
// s_operators, since elements are recognised by that id.
enum {
  opOpen = 1,
  opClose = 2,
  opIf = 3,
  opThen = 4,
  opElse = 5,
  opPlus = 16,
  opMinus = 17,
};

bool True(double a) { return std::fabs(a) > kTolerance; }

double Or(double a, double b) { return True(a) || True(b) ? 1 : 0; }
double Xor(double a, double b) { return True(a) != True(b) ? 1 : 0; }
double And(double a, double b) { return True(a) && True(b) ? 1 : 0; }
double Not(double a, double) { return std::fabs(a) < kTolerance ? 1 : 0; }
// The order comparisons are exact, while Equal and NotEqual allow the tolerance. For a = 1 and b =
// 1 + 1e-11 both = and < give 1.
double Greater(double a, double b) { return a > b ? 1 : 0; }
double Less(double a, double b) { return a < b ? 1 : 0; }
double Equal(double a, double b) { return std::fabs(a - b) < kTolerance ? 1 : 0; }
double GreaterEqual(double a, double b) { return a >= b ? 1 : 0; }
double LessEqual(double a, double b) { return a <= b ? 1 : 0; }
double NotEqual(double a, double b) { return std::fabs(a - b) > kTolerance ? 1 : 0; }
double Plus(double a, double b) { return a + b; }
double Minus(double a, double b) { return a - b; }
double Times(double a, double b) { return a * b; }
// No test for a zero divisor is needed here: the quotient becomes infinite or NaN, and the
// finiteness check after each operation turns that into ecNotFinite. The same check covers the
// root or logarithm of a negative number.
double Divide(double a, double b) { return a / b; }
// Works on fractions and takes the sign of the left operand: 7.5 % 2 gives 1.5 and (-7) % 3 gives
// -1.
double Modulo(double a, double b) { return std::fmod(a, b); }
double Power(double a, double b) { return std::pow(a, b); }
double Same(double a, double) { return a; }
// Cuts toward zero, so int(-2.7) gives -2, not -3.
double Int(double a, double) { return std::trunc(a); }
double Abs(double a, double) { return std::fabs(a); }
double Sqrt(double a, double) { return std::sqrt(a); }
double Exp(double a, double) { return std::exp(a); }
double Ln(double a, double) { return std::log(a); }
double Log(double a, double) { return std::log10(a); }
// The trigonometric functions take radians, and their inverses return them.
double Sin(double a, double) { return std::sin(a); }
double Cos(double a, double) { return std::cos(a); }
double Tan(double a, double) { return std::tan(a); }
double Cot(double a, double) { return 1 / std::tan(a); }
double Asin(double a, double) { return std::asin(a); }
double Acos(double a, double) { return std::acos(a); }
double Atan(double a, double) { return std::atan(a); }
double Sinh(double a, double) { return std::sinh(a); }
double Cosh(double a, double) { return std::cosh(a); }
double Tanh(double a, double) { return std::tanh(a); }

// Columns are name, id, priority, operand count and function; a higher priority binds tighter. "("
// stands highest, so an operator before a group waits for it, while ")", THEN and ELSE stand below
// all calculating operators, so nothing waits for what follows them. The named functions share id
// 23 and differ only in the function pointer. They bind tighter than ^, so sin x^2 is (sin x)^2.
const KTExpressCalc::SOperator s_operators[] = {
    {L"(", 1, 12, 0, nullptr},       {L")", 2, 1, 0, nullptr},        {L"IF", 3, 2, 0, nullptr},
    {L"THEN", 4, 2, 0, nullptr},     {L"ELSE", 5, 2, 0, nullptr},     {L"OR", 6, 3, 2, Or},
    {L"XOR", 7, 3, 2, Xor},          {L"AND", 8, 4, 2, And},          {L"NOT", 9, 5, 1, Not},
    {L">", 10, 6, 2, Greater},       {L"<", 11, 6, 2, Less},          {L"=", 12, 6, 2, Equal},
    {L">=", 13, 6, 2, GreaterEqual}, {L"<=", 14, 6, 2, LessEqual},    {L"!=", 15, 6, 2, NotEqual},
    {L"+", 16, 7, 2, Plus},          {L"-", 17, 7, 2, Minus},         {L"*", 18, 8, 2, Times},
    {L"/", 19, 8, 2, Divide},        {L"%", 20, 8, 2, Modulo},        {L"^", 21, 9, 2, Power},
    {L"!", 22, 11, -1, Same},        {L"int", 23, 10, 1, Int},        {L"abs", 23, 10, 1, Abs},
    {L"sqrt", 23, 10, 1, Sqrt},      {L"exp", 23, 10, 1, Exp},        {L"ln", 23, 10, 1, Ln},
    {L"log", 23, 10, 1, Log},        {L"sin", 23, 10, 1, Sin},        {L"cos", 23, 10, 1, Cos},
    {L"tan", 23, 10, 1, Tan},        {L"cot", 23, 10, 1, Cot},        {L"asin", 23, 10, 1, Asin},
    {L"acos", 23, 10, 1, Acos},      {L"atan", 23, 10, 1, Atan},      {L"sinh", 23, 10, 1, Sinh},
    {L"cosh", 23, 10, 1, Cosh},      {L"tanh", 23, 10, 1, Tanh},
};

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
// Letters of any script; ASCII letters and every character beyond ASCII.
bool IsLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c > 0x7F; }
bool IsPrintable(wchar_t c) { return (c >= 0x20 && c < 0x7F) || c > 0x9F; }

// The operator table by name in lower case. A word names an operator when it
// equals the name without regard to case, that is when their lower-case forms
// (the folding of CString::CompareNoCase) are equal.
const KTExpressCalc::SOperator* FindOperator(const CString& szToken) {
  // Built once, at the first lookup. Because keys and tokens are both lowered, a variable cannot
  // be called Log or INT in any mixture of case.
  static const std::unordered_map<std::wstring, const KTExpressCalc::SOperator*> s_byName = [] {
    std::unordered_map<std::wstring, const KTExpressCalc::SOperator*> byName;
    for (const KTExpressCalc::SOperator& op : s_operators) {
      CString szName(op.szName);
      byName.emplace(szName.MakeLower().str(), &op);
    }
    return byName;
  }();
  CString szLower(szToken);
  auto it = s_byName.find(szLower.MakeLower().str());
  return it == s_byName.end() ? nullptr : it->second;
}

// Turns one token into an element. A token that is neither a number nor in the operator table
// becomes a variable, even a run of symbols, so a misspelt operator shows up only during
// evaluation.
KTExpressCalc::CElement MakeElement(const CString& szToken, bool bNumber) {
  KTExpressCalc::CElement e;
  if (bNumber) {
    e.m_nType = KTExpressCalc::CElement::typeNumber;
    // Mantissa and exponent are converted separately, which also permits a fractional exponent.
    // For 1.5e3 the left part "1.5e" reads as 1.5 and is multiplied by 10^3 to give 1500; 1e0.5
    // gives about 3.162; a bare 2e has an empty exponent, read as 0, and gives 2.
    int nExp = szToken.FindOneOf(L"eE");
    if (nExp >= 0)
      e.m_dbValue = _wtof(szToken.Left(nExp + 1)) * std::pow(10.0, _wtof(szToken.Mid(nExp + 1)));
    else
      e.m_dbValue = _wtof(szToken);
    return e;
  }
  if (const KTExpressCalc::SOperator* pOperator = FindOperator(szToken)) {
    e.m_nType = KTExpressCalc::CElement::typeOperator;
    e.m_Operator = *pOperator;
    return e;
  }
  e.m_nType = KTExpressCalc::CElement::typeVariable;
  e.m_szName = szToken;
  return e;
}

KTExpressCalc::SItem NumberItem(double dbValue) {
  KTExpressCalc::SItem item;
  item.dbValue = dbValue;
  return item;
}

// Split formulas of this thread by their text. When it is full the cache is
// emptied, but never while a formula of this thread is being evaluated (a
// variable callback may evaluate another): the split form in use stays.
constexpr size_t kCachedFormulas = 256;
// Recorded evaluations kept per formula: one per way its conditions went.
constexpr size_t kTracesPerFormula = 4;

// Together with std::equal_to<> this lets the cache be searched with a string view, without
// building a std::wstring for each lookup.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::wstring_view text) const { return std::hash<std::wstring_view>()(text); }
};

// Shared by all threads, so no two split formulas have the same serial. The first one is 1, which
// leaves 0 in SReuse to mean that nothing is bound.
std::atomic<unsigned long long> s_nFormulaSerial{0};

}  // namespace

// The operations of one evaluation in the order it did them, over registers:
// 0 holds the number 0, 1 + i the value of element i of the split formula, and
// each operation's result the next register. A condition (THEN) is a step
// without a function: the way it went. Replaying the steps gives the
// evaluation's result whenever every condition goes the same way; each result
// is checked as the evaluation checks it.
struct KTExpressCalc::STrace {
  struct SStep {
    double (*pfnCalc)(double, double) = nullptr;
    // Registers of the two operands. An operation with one operand uses register 0 for the second;
    // a condition step has its tested value in nA.
    int nA = 0;
    int nB = 0;
    bool bFalse = false;
  };
  std::vector<SStep> steps;
  int nRegs = 0;
  int nResult = -1;
  bool bValid = true;
};

// A split formula and its traces hold no variable values, only element positions, so evaluators
// with different variables can share them within a thread.
struct KTExpressCalc::SFormula {
  CElementList list;
  std::vector<double> initial;  // registers 0 .. list size: 0 and the formula's numbers
  std::vector<int> variables;   // the elements that name variables
  std::vector<STrace> traces;
  size_t nMaxRegs = 0;  // the most registers of any trace
  // Identifies the formula for Bind. Its address would not do, because a later formula may get the
  // same address after the cache is emptied.
  unsigned long long nSerial = ++s_nFormulaSerial;
};

namespace {

// The formulas are held by pointer so that their addresses stay the same when a nested evaluation
// adds others and the table grows. nEvaluating counts the evaluations in progress on this thread,
// and nEpoch tells evaluators that their remembered formula pointers are void.
struct SFormulaCache {
  std::unordered_map<std::wstring, std::unique_ptr<KTExpressCalc::SFormula>, TextHash, std::equal_to<>> formulas;
  int nEvaluating = 0;
  unsigned long long nEpoch = 0;
};

}  // namespace

KTExpressCalc::KTExpressCalc() = default;

KTExpressCalc::~KTExpressCalc() { m_mapVariable.clear(); }

// Returns 0 so that a method can record the reason and give up in one statement. A later call
// replaces the reason of an earlier one.
int KTExpressCalc::Fail(EErrorCode eError) {
  m_eError = eError;
  return 0;
}

// Looks for the split form first in the evaluator's own memory, then in the thread's cache, and
// splits the text only when both lack it. A null formula counts as empty text. dbResult is 0 after
// a failure.
int KTExpressCalc::Calculate(LPCTSTR szFormula, double& dbResult) {
  dbResult = 0;
  m_eError = ecNone;
  thread_local SFormulaCache s_cache;
  const wchar_t* pszText = szFormula ? szFormula : L"";
  SFormula* pFormula = nullptr;
  // The text of a formula never holds a NUL, so one compare up to the first
  // difference or the end tells the same text.
  if (m_reuse.pFormula != nullptr && m_reuse.pCache == &s_cache && m_reuse.nEpoch == s_cache.nEpoch &&
      std::wcscmp(m_reuse.szText.c_str(), pszText) == 0) {
    pFormula = m_reuse.pFormula;
  } else {
    const std::wstring_view text(pszText);
    auto it = s_cache.formulas.find(text);
    if (it == s_cache.formulas.end()) {
      auto pNew = std::make_unique<SFormula>();
      OnCreateElementList(szFormula, pNew->list);
      // One register more than there are elements: register 0 stays 0 and element i uses register
      // i + 1. Registers of operators are never read, but keeping them makes the numbering a plain
      // offset.
      pNew->initial.assign(pNew->list.size() + 1, 0.0);
      for (size_t i = 0; i < pNew->list.size(); i++) {
        if (pNew->list[i].m_nType == CElement::typeNumber) pNew->initial[i + 1] = pNew->list[i].m_dbValue;
        if (pNew->list[i].m_nType == CElement::typeVariable) pNew->variables.push_back(static_cast<int>(i));
      }
      // While an outer evaluation is running the cache may grow past the limit, because emptying
      // it would destroy the formula that evaluation is still reading.
      if (s_cache.formulas.size() >= kCachedFormulas && s_cache.nEvaluating == 0) {
        s_cache.formulas.clear();
        s_cache.nEpoch++;
      }
      it = s_cache.formulas.emplace(std::wstring(text), std::move(pNew)).first;
    }
    pFormula = it->second.get();
    m_reuse.pCache = &s_cache;
    m_reuse.nEpoch = s_cache.nEpoch;
    m_reuse.pFormula = pFormula;
    m_reuse.szText.assign(text);
  }
  SFormula& formula = *pFormula;
  if (formula.list.empty()) return Fail(ecEmptyFormula);
  double dbValue = 0;
  int nOk = 0;
  // Only an evaluator that takes its variables from its own map, outside any
  // other evaluation of it, with every variable of the formula there.
  const bool bFast = m_nEvaluating == 0 && typeid(*this) == typeid(KTExpressCalc) && Bind(formula);
  if (!bFast || !Replay(formula, dbValue, nOk)) {
    STrace trace;
    // Once a formula has its full number of traces, a further combination of conditions is still
    // computed through the lists, just not recorded.
    const bool bRecord = bFast && formula.traces.size() < kTracesPerFormula;
    if (bRecord) {
      trace.nRegs = static_cast<int>(formula.initial.size());
      m_pTrace = &trace;
    }
    // Must enclose the evaluation: a variable callback may call Calculate on this thread, and the
    // count keeps that call from emptying the cache.
    ++s_cache.nEvaluating;
    nOk = OnCalcElementList(formula.list, dbValue);
    --s_cache.nEvaluating;
    m_pTrace = nullptr;
    // Only a successful evaluation with a known register for each value is kept, since replaying
    // takes the recorded steps without further checks on their registers.
    if (bRecord && nOk && m_eError == ecNone && trace.bValid && trace.nResult >= 0) {
      formula.nMaxRegs = std::max(formula.nMaxRegs, static_cast<size_t>(trace.nRegs));
      formula.traces.push_back(std::move(trace));
    }
  }
  // The error code is tested as well because a callback may have used this same evaluator and left
  // an error behind, although it returned a value.
  if (!nOk || m_eError != ecNone) return 0;
  // A number beyond the range of doubles (1e999) is no result either.
  if (!std::isfinite(dbValue)) return Fail(ecNotFinite);
  dbResult = dbValue;
  return 1;
}

// Collects pointers to the map's values in the order of formula.variables, and returns false if a
// name is missing. The result is reused while formula and generation are unchanged. Assigning a
// new number to an existing variable needs no new binding, because the pointer sees it.
bool KTExpressCalc::Bind(const SFormula& formula) {
  if (m_reuse.nBoundSerial == formula.nSerial && m_reuse.nBoundGeneration == m_nGeneration) return m_reuse.bBoundAll;
  m_reuse.bound.clear();
  m_reuse.bBoundAll = true;
  for (int nElement : formula.variables) {
    auto it = m_mapVariable.find(formula.list[static_cast<size_t>(nElement)].m_szName);
    if (it == m_mapVariable.end()) {
      m_reuse.bBoundAll = false;
      break;
    }
    m_reuse.bound.push_back(&it->second);
  }
  m_reuse.nBoundSerial = formula.nSerial;
  m_reuse.nBoundGeneration = m_nGeneration;
  return m_reuse.bBoundAll;
}

// True when a recorded evaluation fitted the way the conditions went; nOk and
// dbValue are then what the evaluation gives.
bool KTExpressCalc::Replay(const SFormula& formula, double& dbValue, int& nOk) {
  if (formula.traces.empty()) return false;
  if (m_reuse.regs.size() < formula.nMaxRegs) m_reuse.regs.resize(formula.nMaxRegs);
  double* regs = m_reuse.regs.data();
  // Registers up to the number of elements are set once for all traces. The steps write only
  // behind them, so a trace that is given up halfway leaves the inputs intact for the next one.
  std::copy(formula.initial.begin(), formula.initial.end(), regs);
  for (size_t i = 0; i < formula.variables.size(); i++)
    regs[static_cast<size_t>(formula.variables[i]) + 1] = *m_reuse.bound[i];
  const size_t nFirst = formula.initial.size();
  for (const STrace& trace : formula.traces) {
    size_t nNext = nFirst;
    bool bFits = true;
    for (const STrace::SStep& step : trace.steps) {
      if (step.pfnCalc == nullptr) {
        // This must stay the same test as in the THEN case of Evaluate; otherwise a replay could
        // follow a branch that the evaluation would not take.
        if ((std::fabs(regs[static_cast<size_t>(step.nA)]) < kTolerance) != step.bFalse) {
          bFits = false;
          break;
        }
        continue;
      }
      const double dbStep = step.pfnCalc(regs[static_cast<size_t>(step.nA)], regs[static_cast<size_t>(step.nB)]);
      // The conditions so far went as recorded, so the evaluation would reach this same operation
      // and fail too. That is a finished answer, hence true with nOk 0.
      if (!std::isfinite(dbStep)) {
        nOk = Fail(ecNotFinite);
        return true;
      }
      regs[nNext++] = dbStep;
    }
    if (!bFits) continue;
    dbValue = regs[static_cast<size_t>(trace.nResult)];
    nOk = 1;
    return true;
  }
  return false;
}

// Notes one operation and returns the register its result will have, or -1 when nothing is
// recorded. Replay numbers results by counting the steps that have a function, so this must be
// called exactly once for each operation, in the order they are done.
int KTExpressCalc::RecordStep(double (*pfnCalc)(double, double), int nA, int nB) {
  if (m_pTrace == nullptr || m_nEvaluating != 1) return -1;
  if (nA < 0 || nB < 0) m_pTrace->bValid = false;
  m_pTrace->steps.push_back({pfnCalc, nA, nB, false});
  return m_pTrace->nRegs++;
}

void KTExpressCalc::SetVariableData(LPCTSTR szName, double dbValue) {
  // Only a new name changes the generation: it may complete a binding that lacked it. Map nodes do
  // not move, so pointers bound earlier remain good.
  if (m_mapVariable.insert_or_assign(CString(szName), dbValue).second) m_nGeneration++;
}

int KTExpressCalc::GetVariableData(LPCTSTR szName, double& dbValue) const {
  auto it = m_mapVariable.find(szName ? szName : L"");
  if (it == m_mapVariable.end()) return 0;
  dbValue = it->second;
  return 1;
}

void KTExpressCalc::SetVariableData(const CVariableMap* pMap) {
  if (!pMap) {
    m_mapVariable.clear();
    // Clearing destroys the values that bound pointers refer to, so the generation must change to
    // make Bind collect them again.
    m_nGeneration++;
    return;
  }
  for (const auto& pair : *pMap)
    if (m_mapVariable.insert_or_assign(pair.first, pair.second).second) m_nGeneration++;
}

void KTExpressCalc::SetVariableProc(GETVARIABLEPROC pProc, UINT nData, LONG lParam) {
  m_pfnGetVariable = pProc;
  m_nProcData = nData;
  m_lProcParam = lParam;
}

// The map comes before the callback, so a stored variable hides one the callback could supply.
int KTExpressCalc::OnGetVariable(LPCTSTR szName, double& dbValue) {
  if (GetVariableData(szName, dbValue)) return 1;
  if (m_pfnGetVariable && m_pfnGetVariable(szName, dbValue, m_nProcData, m_lProcParam)) return 1;
  return Fail(ecUndefinedVariable);
}

int KTExpressCalc::OnCreateElementList(LPCTSTR szFormula, CElementList& list) {
  list.clear();
  CString s(szFormula);
  const int n = s.GetLength();
  int i = 0;
  while (i < n) {
    wchar_t c = s[i];
    if (IsBlank(c)) {
      i++;
      continue;
    }
    int nStart = i;
    if (IsDigit(c) || c == L'.') {
      // Digits with at most one point, then an optional exponent.
      bool bPoint = false;
      while (i < n && (IsDigit(s[i]) || (s[i] == L'.' && !bPoint))) bPoint |= s[i++] == L'.';
      // An e directly after a number belongs to it, so a word needs a blank there: 3ELSE splits
      // into 3E and LSE. A sign is taken only when a digit follows, so 2e-x reads as 2e, minus, x.
      if (i < n && (s[i] == L'e' || s[i] == L'E')) {
        i++;
        if (i + 1 < n && (s[i] == L'+' || s[i] == L'-') && IsDigit(s[i + 1])) i++;
        bPoint = false;
        while (i < n && (IsDigit(s[i]) || (s[i] == L'.' && !bPoint))) bPoint |= s[i++] == L'.';
      }
      list.push_back(MakeElement(s.Mid(nStart, i - nStart), true));
      continue;
    }
    if (c == L'(' || c == L')') {
      list.push_back(MakeElement(s.Mid(i++, 1), false));
      continue;
    }
    // Neighbouring symbols form one token, which is how >= and != are read. Two separate operators
    // therefore need a blank or a bracket between them. An underscore counts as a symbol here, so
    // it can occur inside a word but not start one.
    if (IsPrintable(c) && !IsLetter(c) && !IsDigit(c)) {
      while (i < n && IsPrintable(s[i]) && !IsLetter(s[i]) && !IsDigit(s[i]) && !IsBlank(s[i]) &&
             s[i] != L'.' && s[i] != L'(' && s[i] != L')')
        i++;
      list.push_back(MakeElement(s.Mid(nStart, i - nStart), false));
      continue;
    }
    // A word: a letter (or an unprintable character with the one after it),
    // then letters, digits and underscores.
    i += IsPrintable(c) ? 1 : 2;
    while (i < n && (IsLetter(s[i]) || IsDigit(s[i]) || s[i] == L'_' || !IsPrintable(s[i])))
      i += IsPrintable(s[i]) ? 1 : 2;
    // The step of two over an unprintable last character can pass the end.
    if (i > n) i = n;
    CString szWord = s.Mid(nStart, i - nStart);
    // As ELSE and IF, the word needs no handling of its own: IF a THEN 1 ELSEIF b THEN 2 ELSE 3
    // becomes a second conditional inside the alternative of the first, with one ELSE for each IF.
    if (szWord.CompareNoCase(L"ELSEIF") == 0) {
      list.push_back(MakeElement(L"ELSE", false));
      list.push_back(MakeElement(L"IF", false));
    } else {
      list.push_back(MakeElement(szWord, false));
    }
  }
  return 1;
}

int KTExpressCalc::OnGetElementValue(const SItem& item, double& dbValue) {
  if (!item.pElement) {
    dbValue = item.dbValue;
    return 1;
  }
  // A variable is looked up only when an operation needs its value. If that fails, ecNoValue
  // replaces the reason OnGetVariable set, so callers see ecNoValue for an unknown name.
  if (item.pElement->m_nType == CElement::typeVariable && OnGetVariable(item.pElement->m_szName, dbValue)) return 1;
  return Fail(ecNoValue);
}

int KTExpressCalc::OnPopTailOperator(CItemList& stack, SItem& item) {
  if (stack.empty() || !stack.back().IsOperator()) return Fail(ecOperatorExpected);
  item = stack.back();
  stack.pop_back();
  return 1;
}

int KTExpressCalc::OnPopHeadVariable(CItemList& list, SItem& item) {
  if (list.empty() || !list.back().IsOperand()) return Fail(ecOperandExpected);
  item = list.back();
  list.pop_back();
  return 1;
}

int KTExpressCalc::OnPopTailVariable(CItemList& stack, SItem& item) {
  if (stack.empty() || !stack.back().IsOperand()) return Fail(ecOperandExpected);
  item = stack.back();
  stack.pop_back();
  return 1;
}

// Compares op with the next operator in the input, skipping operands. Equal priority does not
// count as higher, so operators of one level work from left to right: 2^3^2 is 8^2 = 64.
int KTExpressCalc::OnNextPriTypeIsHigherThis(const CItemList& list, const SItem& op) {
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (!it->IsOperand()) return it->IsOperator() && it->Operator().nPriority > op.Operator().nPriority;
  return 0;
}

int KTExpressCalc::Finish(double dbValue, SItem& result) {
  if (!std::isfinite(dbValue)) return Fail(ecNotFinite);
  result = NumberItem(dbValue);
  return 1;
}

// Applies an operator popped during a reduction to the operand v.
int KTExpressCalc::ApplyReduced(CItemList& stack, const SItem& op, SItem& operand) {
  double b = 0;
  if (op.Operator().nOperands == 1) {
    if (!OnGetElementValue(operand, b)) return 0;
    const int nReg = RecordStep(op.Operator().pfnCalc, operand.nReg, 0);
    if (!Finish(op.Operator().pfnCalc(b, 0), operand)) return 0;
    operand.nReg = nReg;
    return 1;
  }
  if (op.Operator().nOperands == 2) {
    double a = 0;
    int nRegA = 0;
    if (!stack.empty() && stack.back().IsOperand()) {
      SItem left;
      OnPopTailVariable(stack, left);
      if (!OnGetElementValue(left, a)) return 0;
      nRegA = left.nReg;
    } else if (op.Operator().nId != opPlus && op.Operator().nId != opMinus) {
      return Fail(ecOperandExpected);
    }
    if (!OnGetElementValue(operand, b)) return 0;
    const int nReg = RecordStep(op.Operator().pfnCalc, nRegA, operand.nReg);
    if (!Finish(op.Operator().pfnCalc(a, b), operand)) return 0;
    operand.nReg = nReg;
    return 1;
  }
  // Reached by a "(" or IF still on the stack at the end of the input, as in "(2 + 3", since these
  // take no operands.
  return Fail(ecOperatorExpected);
}

// Reduces the stack down to the nearest "(" or "IF", which is consumed.
int KTExpressCalc::ReduceToGroup(CItemList& stack, SItem& operand) {
  if (!OnPopTailVariable(stack, operand)) return 0;
  SItem op;
  if (!OnPopTailOperator(stack, op)) return 0;
  while (!op.IsOperator(opOpen) && !op.IsOperator(opIf)) {
    if (!ApplyReduced(stack, op, operand)) return 0;
    if (!OnPopTailOperator(stack, op)) return 0;
  }
  return 1;
}

// Applies op, then the operators waiting on the stack, until a tighter one follows or a group
// begins. In 2 + 3 * 4 the plus is deferred because * follows; * then gives 12, the plus is taken
// from the stack and finds 12 as its right operand, and the result is 14.
int KTExpressCalc::ApplyOrDefer(CItemList& list, CItemList& stack, SItem op) {
  while (!list.empty()) {
    if (OnNextPriTypeIsHigherThis(list, op)) {
      stack.push_back(op);
      return 1;
    }
    double dbResult = 0;
    double a = 0, b = 0;
    int nReg = -1;
    SItem operand;
    switch (op.Operator().nOperands) {
      case -1:
        // A postfix operator follows its operand, which is already on the stack; the other kinds
        // find theirs at the head of the input.
        if (!OnPopTailVariable(stack, operand) || !OnGetElementValue(operand, a)) return 0;
        dbResult = op.Operator().pfnCalc(a, 0);
        nReg = RecordStep(op.Operator().pfnCalc, operand.nReg, 0);
        break;
      case 1:
        if (!OnPopHeadVariable(list, operand) || !OnGetElementValue(operand, a)) return 0;
        dbResult = op.Operator().pfnCalc(a, 0);
        nReg = RecordStep(op.Operator().pfnCalc, operand.nReg, 0);
        break;
      case 2: {
        if (!OnPopHeadVariable(list, operand)) return 0;
        int nRegA = 0;
        // Without a left operand, plus and minus act as signs by calculating with 0: -3 is 0 - 3.
        // Since ^ binds tighter, -2^2 gives -4. The missing operand is register 0 in the trace.
        if (!stack.empty() && stack.back().IsOperand()) {
          SItem left;
          OnPopTailVariable(stack, left);
          if (!OnGetElementValue(left, a)) return 0;
          nRegA = left.nReg;
        } else if (op.Operator().nId != opPlus && op.Operator().nId != opMinus) {
          return Fail(ecOperandExpected);
        }
        if (!OnGetElementValue(operand, b)) return 0;
        dbResult = op.Operator().pfnCalc(a, b);
        nReg = RecordStep(op.Operator().pfnCalc, nRegA, operand.nReg);
        break;
      }
      default:
        return Fail(ecBadOperandCount);
    }
    if (!std::isfinite(dbResult)) return Fail(ecNotFinite);
    // The result goes to the head of the input, not onto the stack, so a waiting operator or the
    // main loop picks it up like any operand read from the formula.
    list.push_back(NumberItem(dbResult));
    list.back().nReg = nReg;
    if (stack.empty()) return 1;
    // A value directly before the operation, as in "2 sin 3", has no operator to join it to the
    // result.
    if (!stack.back().IsOperator()) return Fail(ecOperatorExpected);
    if (stack.back().IsOperator(opOpen) || stack.back().IsOperator(opIf)) return 1;
    // The waiting operator is compared afresh with what follows now: in 1 + 2^2 * 3 the plus goes
    // back onto the stack after ^, because * comes next.
    op = stack.back();
    stack.pop_back();
  }
  return 1;
}

// After a group or a condition is closed, the operator waiting on the stack
// (if any) is applied or deferred.
int KTExpressCalc::AfterGroupClosed(CItemList& list, CItemList& stack) {
  if (stack.empty()) return 1;
  SItem op;
  if (!OnPopTailOperator(stack, op)) return 0;
  if (op.IsOperator(opOpen) || op.IsOperator(opIf)) {
    // An enclosing group or condition is still open and must stay until its own ")" or THEN.
    stack.push_back(op);
    return 1;
  }
  return ApplyOrDefer(list, stack, op);
}

// The list's head is at its back: scanning from the head walks the indexes down.
int KTExpressCalc::OnCutOneOfIfThenElse(CItemList& list, int bConditionFalse) {
  int nDepth = 1;
  std::ptrdiff_t nElse = -1;
  for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(list.size()) - 1; i >= 0; i--) {
    if (list[i].IsOperator(opIf)) nDepth++;
    if (list[i].IsOperator(opElse) && --nDepth == 0) {
      nElse = i;
      break;
    }
  }
  if (nElse < 0) return Fail(ecIfWithoutElse);
  if (bConditionFalse) {
    list.erase(list.begin() + nElse, list.end());
    return 1;
  }
  // Drop the alternative up to the ")" that closes a group opened before it.
  std::ptrdiff_t nEnd = nElse;
  // The count starts at 1 for the bracket around the whole conditional. For (IF a THEN 1 ELSE 2) +
  // 3 with a true, "ELSE 2" goes and ") + 3" stays. Without such a bracket the alternative runs to
  // the end of the formula.
  int nGroup = 1;
  for (; nEnd >= 0; nEnd--) {
    if (list[nEnd].IsOperator(opOpen)) nGroup++;
    if (list[nEnd].IsOperator(opClose) && --nGroup == 0) break;
  }
  list.erase(list.begin() + (nEnd + 1), list.begin() + nElse + 1);
  return 1;
}

int KTExpressCalc::OnCalcElementList(const CElementList& list, double& dbResult) {
  // The evaluator's own lists are reused; a nested evaluation (from a variable
  // callback) takes fresh ones.
  CItemList localList, localStack;
  const bool bNested = m_nEvaluating++ > 0;
  CItemList& items = bNested ? localList : m_scratchList;
  CItemList& stack = bNested ? localStack : m_scratchStack;
  // The input with its head at the back; numbers of the formula become values.
  items.clear();
  stack.clear();
  // Items point into the split formula, so it must stay unchanged until the evaluation ends. The
  // register number comes from the element's position, matching the layout Calculate prepared.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    SItem item;
    if (it->m_nType == CElement::typeNumber)
      item.dbValue = it->m_dbValue;
    else
      item.pElement = &*it;
    item.nReg = static_cast<int>(&*it - list.data()) + 1;
    items.push_back(item);
  }
  const int nOk = Evaluate(items, stack, dbResult);
  --m_nEvaluating;
  return nOk;
}

int KTExpressCalc::Evaluate(CItemList& list, CItemList& stack, double& dbResult) {
  while (!list.empty()) {
    SItem e = list.back();
    list.pop_back();
    if (e.IsOperand()) {
      // Two operands in a row, such as "2 3", have nothing to combine them.
      if (!stack.empty() && !stack.back().IsOperator()) return Fail(ecOperatorExpected);
      stack.push_back(e);
      continue;
    }
    switch (e.Operator().nId) {
      case opOpen:
      case opIf:
        stack.push_back(e);
        break;
      case opClose: {
        SItem operand;
        if (!ReduceToGroup(stack, operand)) return 0;
        list.push_back(operand);
        if (!AfterGroupClosed(list, stack)) return 0;
        break;
      }
      case opThen: {
        SItem condition;
        double dbCondition = 0;
        if (!ReduceToGroup(stack, condition) || !OnGetElementValue(condition, dbCondition)) return 0;
        const bool bFalse = std::fabs(dbCondition) < kTolerance;
        // The way the condition went is recorded as a step, because the steps after it are right
        // only for that branch.
        if (m_pTrace != nullptr && m_nEvaluating == 1) {
          if (condition.nReg < 0) m_pTrace->bValid = false;
          m_pTrace->steps.push_back({nullptr, condition.nReg, 0, bFalse});
        }
        if (!OnCutOneOfIfThenElse(list, bFalse)) return 0;
        if (!AfterGroupClosed(list, stack)) return 0;
        break;
      }
      case opElse:
        // THEN removes the ELSE that belongs to it, so one met here has no condition before it.
        return Fail(ecElseWithoutIf);
      default:
        if (!ApplyOrDefer(list, stack, e)) return 0;
        break;
    }
  }
  // Final reduction.
  SItem operand;
  if (!OnPopTailVariable(stack, operand)) return 0;
  while (!stack.empty()) {
    SItem op;
    if (!OnPopTailOperator(stack, op)) return 0;
    if (!ApplyReduced(stack, op, operand)) return 0;
  }
  // A formula that is a single number or variable has no steps; its result is then the register of
  // that element.
  if (m_pTrace != nullptr && m_nEvaluating == 1) m_pTrace->nResult = operand.nReg;
  return OnGetElementValue(operand, dbResult);
}

// With no variables and no callback, a formula fails as soon as it needs a named value. The split
// form and its traces still come from the thread's cache, so repeated calls with one text do not
// split it anew while it stays cached.
double CalculateFormula(CString szFormula, int* pnStatus) {
  KTExpressCalc calc;
  double dbResult = 0;
  int bOk = calc.Calculate(szFormula, dbResult);
  if (pnStatus) *pnStatus = calc.GetErrorCode();
  return bOk ? dbResult : -1;
}
