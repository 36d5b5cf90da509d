#include "KTExpressCalc.h"

#include <cmath>
#include <cwctype>

namespace {

const double kTolerance = 1e-10;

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
double Greater(double a, double b) { return a > b ? 1 : 0; }
double Less(double a, double b) { return a < b ? 1 : 0; }
double Equal(double a, double b) { return std::fabs(a - b) < kTolerance ? 1 : 0; }
double GreaterEqual(double a, double b) { return a >= b ? 1 : 0; }
double LessEqual(double a, double b) { return a <= b ? 1 : 0; }
double NotEqual(double a, double b) { return std::fabs(a - b) > kTolerance ? 1 : 0; }
double Plus(double a, double b) { return a + b; }
double Minus(double a, double b) { return a - b; }
double Times(double a, double b) { return a * b; }
double Divide(double a, double b) { return a / b; }
double Modulo(double a, double b) { return std::fmod(a, b); }
double Power(double a, double b) { return std::pow(a, b); }
double Same(double a, double) { return a; }
double Int(double a, double) { return std::trunc(a); }
double Abs(double a, double) { return std::fabs(a); }
double Sqrt(double a, double) { return std::sqrt(a); }
double Exp(double a, double) { return std::exp(a); }
double Ln(double a, double) { return std::log(a); }
double Log(double a, double) { return std::log10(a); }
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

KTExpressCalc::CElement MakeElement(const CString& szToken, bool bNumber) {
  KTExpressCalc::CElement e;
  if (bNumber) {
    e.m_nType = KTExpressCalc::CElement::typeNumber;
    int nExp = szToken.FindOneOf(L"eE");
    if (nExp >= 0)
      e.m_dbValue = _wtof(szToken.Left(nExp + 1)) * std::pow(10.0, _wtof(szToken.Mid(nExp + 1)));
    else
      e.m_dbValue = _wtof(szToken);
    return e;
  }
  for (const KTExpressCalc::SOperator& op : s_operators) {
    if (szToken.CompareNoCase(op.szName) == 0) {
      e.m_nType = KTExpressCalc::CElement::typeOperator;
      e.m_Operator = op;
      return e;
    }
  }
  e.m_nType = KTExpressCalc::CElement::typeVariable;
  e.m_szName = szToken;
  return e;
}

KTExpressCalc::CElement NumberElement(double dbValue) {
  KTExpressCalc::CElement e;
  e.m_nType = KTExpressCalc::CElement::typeNumber;
  e.m_dbValue = dbValue;
  return e;
}

}  // namespace

KTExpressCalc::KTExpressCalc() = default;

KTExpressCalc::~KTExpressCalc() { m_mapVariable.clear(); }

int KTExpressCalc::Fail(EErrorCode eError) {
  m_eError = eError;
  return 0;
}

int KTExpressCalc::Calculate(LPCTSTR szFormula, double& dbResult) {
  dbResult = 0;
  m_eError = ecNone;
  CElementList list;
  OnCreateElementList(szFormula, list);
  if (list.empty()) return Fail(ecEmptyFormula);
  double dbValue = 0;
  if (!OnCalcElementList(list, dbValue) || m_eError != ecNone) return 0;
  dbResult = dbValue;
  return 1;
}

void KTExpressCalc::SetVariableData(LPCTSTR szName, double dbValue) { m_mapVariable[CString(szName)] = dbValue; }

int KTExpressCalc::GetVariableData(LPCTSTR szName, double& dbValue) const {
  auto it = m_mapVariable.find(CString(szName));
  if (it == m_mapVariable.end()) return 0;
  dbValue = it->second;
  return 1;
}

void KTExpressCalc::SetVariableData(const CVariableMap* pMap) {
  if (!pMap) {
    m_mapVariable.clear();
    return;
  }
  for (const auto& pair : *pMap) m_mapVariable[pair.first] = pair.second;
}

void KTExpressCalc::SetVariableProc(GETVARIABLEPROC pProc, UINT nData, LONG lParam) {
  m_pfnGetVariable = pProc;
  m_nProcData = nData;
  m_lProcParam = lParam;
}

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
    if (i > n) i = n;
    CString szWord = s.Mid(nStart, i - nStart);
    if (szWord.CompareNoCase(L"ELSEIF") == 0) {
      list.push_back(MakeElement(L"ELSE", false));
      list.push_back(MakeElement(L"IF", false));
    } else {
      list.push_back(MakeElement(szWord, false));
    }
  }
  return 1;
}

int KTExpressCalc::OnGetElementValue(const CElement& element, double& dbValue) {
  if (element.m_nType == CElement::typeNumber) {
    dbValue = element.m_dbValue;
    return 1;
  }
  if (element.m_nType == CElement::typeVariable && OnGetVariable(element.m_szName, dbValue)) return 1;
  return Fail(ecNoValue);
}

int KTExpressCalc::OnPopTailOperator(std::vector<CElement>& stack, CElement& element) {
  if (stack.empty() || !stack.back().IsOperator()) return Fail(ecOperatorExpected);
  element = stack.back();
  stack.pop_back();
  return 1;
}

int KTExpressCalc::OnPopHeadVariable(CElementList& list, CElement& element) {
  if (list.empty() || !list.front().IsOperand()) return Fail(ecOperandExpected);
  element = list.front();
  list.pop_front();
  return 1;
}

int KTExpressCalc::OnPopTailVariable(std::vector<CElement>& stack, CElement& element) {
  if (stack.empty() || !stack.back().IsOperand()) return Fail(ecOperandExpected);
  element = stack.back();
  stack.pop_back();
  return 1;
}

int KTExpressCalc::OnNextPriTypeIsHigherThis(const CElementList& list, const CElement& op) {
  for (const CElement& e : list)
    if (!e.IsOperand()) return e.IsOperator() && e.m_Operator.nPriority > op.m_Operator.nPriority;
  return 0;
}

int KTExpressCalc::Finish(double dbValue, CElement& result) {
  if (!std::isfinite(dbValue)) return Fail(ecNotFinite);
  result = NumberElement(dbValue);
  return 1;
}

// Applies an operator popped during a reduction to the operand v.
int KTExpressCalc::ApplyReduced(std::vector<CElement>& stack, const CElement& op, CElement& operand) {
  double b = 0;
  if (op.m_Operator.nOperands == 1) {
    if (!OnGetElementValue(operand, b)) return 0;
    return Finish(op.m_Operator.pfnCalc(b, 0), operand);
  }
  if (op.m_Operator.nOperands == 2) {
    double a = 0;
    if (!stack.empty() && stack.back().IsOperand()) {
      CElement left;
      OnPopTailVariable(stack, left);
      if (!OnGetElementValue(left, a)) return 0;
    } else if (op.m_Operator.nId != opPlus && op.m_Operator.nId != opMinus) {
      return Fail(ecOperandExpected);
    }
    if (!OnGetElementValue(operand, b)) return 0;
    return Finish(op.m_Operator.pfnCalc(a, b), operand);
  }
  return Fail(ecOperatorExpected);
}

// Reduces the stack down to the nearest "(" or "IF", which is consumed.
int KTExpressCalc::ReduceToGroup(std::vector<CElement>& stack, CElement& operand) {
  if (!OnPopTailVariable(stack, operand)) return 0;
  CElement op;
  if (!OnPopTailOperator(stack, op)) return 0;
  while (!op.IsOperator(opOpen) && !op.IsOperator(opIf)) {
    if (!ApplyReduced(stack, op, operand)) return 0;
    if (!OnPopTailOperator(stack, op)) return 0;
  }
  return 1;
}

int KTExpressCalc::ApplyOrDefer(CElementList& list, std::vector<CElement>& stack, CElement op) {
  while (!list.empty()) {
    if (OnNextPriTypeIsHigherThis(list, op)) {
      stack.push_back(op);
      return 1;
    }
    double dbResult = 0;
    double a = 0, b = 0;
    CElement operand;
    switch (op.m_Operator.nOperands) {
      case -1:
        if (!OnPopTailVariable(stack, operand) || !OnGetElementValue(operand, a)) return 0;
        dbResult = op.m_Operator.pfnCalc(a, 0);
        break;
      case 1:
        if (!OnPopHeadVariable(list, operand) || !OnGetElementValue(operand, a)) return 0;
        dbResult = op.m_Operator.pfnCalc(a, 0);
        break;
      case 2:
        if (!OnPopHeadVariable(list, operand)) return 0;
        if (!stack.empty() && stack.back().IsOperand()) {
          CElement left;
          OnPopTailVariable(stack, left);
          if (!OnGetElementValue(left, a)) return 0;
        } else if (op.m_Operator.nId != opPlus && op.m_Operator.nId != opMinus) {
          return Fail(ecOperandExpected);
        }
        if (!OnGetElementValue(operand, b)) return 0;
        dbResult = op.m_Operator.pfnCalc(a, b);
        break;
      default:
        return Fail(ecBadOperandCount);
    }
    if (!std::isfinite(dbResult)) return Fail(ecNotFinite);
    list.push_front(NumberElement(dbResult));
    if (stack.empty()) return 1;
    if (!stack.back().IsOperator()) return Fail(ecOperatorExpected);
    if (stack.back().IsOperator(opOpen) || stack.back().IsOperator(opIf)) return 1;
    op = stack.back();
    stack.pop_back();
  }
  return 1;
}

// After a group or a condition is closed, the operator waiting on the stack
// (if any) is applied or deferred.
int KTExpressCalc::AfterGroupClosed(CElementList& list, std::vector<CElement>& stack) {
  if (stack.empty()) return 1;
  CElement op;
  if (!OnPopTailOperator(stack, op)) return 0;
  if (op.IsOperator(opOpen) || op.IsOperator(opIf)) {
    stack.push_back(op);
    return 1;
  }
  return ApplyOrDefer(list, stack, op);
}

int KTExpressCalc::OnCutOneOfIfThenElse(CElementList& list, int bConditionFalse) {
  int nDepth = 1;
  size_t nElse = 0;
  bool bFound = false;
  for (size_t i = 0; i < list.size(); i++) {
    if (list[i].IsOperator(opIf)) nDepth++;
    if (list[i].IsOperator(opElse) && --nDepth == 0) {
      nElse = i;
      bFound = true;
      break;
    }
  }
  if (!bFound) return Fail(ecIfWithoutElse);
  if (bConditionFalse) {
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(nElse) + 1);
    return 1;
  }
  // Drop the alternative up to the ")" that closes a group opened before it.
  size_t nEnd = nElse;
  int nGroup = 1;
  for (; nEnd < list.size(); nEnd++) {
    if (list[nEnd].IsOperator(opOpen)) nGroup++;
    if (list[nEnd].IsOperator(opClose) && --nGroup == 0) break;
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(nElse), list.begin() + static_cast<std::ptrdiff_t>(nEnd));
  return 1;
}

int KTExpressCalc::OnCalcElementList(CElementList& list, double& dbResult) {
  std::vector<CElement> stack;
  while (!list.empty()) {
    CElement e = list.front();
    list.pop_front();
    if (e.IsOperand()) {
      if (!stack.empty() && !stack.back().IsOperator()) return Fail(ecOperatorExpected);
      stack.push_back(e);
      continue;
    }
    switch (e.m_Operator.nId) {
      case opOpen:
      case opIf:
        stack.push_back(e);
        break;
      case opClose: {
        CElement operand;
        if (!ReduceToGroup(stack, operand)) return 0;
        list.push_front(operand);
        if (!AfterGroupClosed(list, stack)) return 0;
        break;
      }
      case opThen: {
        CElement condition;
        double dbCondition = 0;
        if (!ReduceToGroup(stack, condition) || !OnGetElementValue(condition, dbCondition)) return 0;
        if (!OnCutOneOfIfThenElse(list, std::fabs(dbCondition) < kTolerance)) return 0;
        if (!AfterGroupClosed(list, stack)) return 0;
        break;
      }
      case opElse:
        return Fail(ecElseWithoutIf);
      default:
        if (!ApplyOrDefer(list, stack, e)) return 0;
        break;
    }
  }
  // Final reduction.
  CElement operand;
  if (!OnPopTailVariable(stack, operand)) return 0;
  while (!stack.empty()) {
    CElement op;
    if (!OnPopTailOperator(stack, op)) return 0;
    if (!ApplyReduced(stack, op, operand)) return 0;
  }
  return OnGetElementValue(operand, dbResult);
}

double CalculateFormula(CString szFormula, int* pnStatus) {
  KTExpressCalc calc;
  double dbResult = 0;
  int bOk = calc.Calculate(szFormula, dbResult);
  if (pnStatus) *pnStatus = calc.GetErrorCode();
  return bOk ? dbResult : -1;
}
