// Evaluator of the rule formulas stored in the product databases.
//
// A formula is split into numbers, variables and operators and evaluated with
// operator priorities, IF/THEN/ELSE conditionals, comparisons and logic with a
// tolerance of 1e-10, mathematical functions and named variables supplied by
// the caller, by a callback or by a derived class.
#pragma once

#include <deque>
#include <map>
#include <vector>

#include "afx.h"

class AFX_EXT_CLASS KTExpressCalc {
 public:
  enum EErrorCode {
    ecNone = 0,
    ecUndefinedVariable = 1,
    ecEmptyFormula = 2,
    ecOperandExpected = 4,
    ecOperatorExpected = 5,
    ecElseWithoutIf = 7,
    ecIfWithoutElse = 8,
    ecBadOperandCount = 9,
    ecNoValue = 10,
    ecNotFinite = 11,
  };

  // Asked for a variable missing from the map; non-zero when it gave the value.
  typedef int (*GETVARIABLEPROC)(LPCTSTR szName, double& dbValue, UINT nData, LONG lParam);
  typedef std::map<CString, double> CVariableMap;

  // One row of the operator table.
  struct SOperator {
    const wchar_t* szName = L"";
    int nId = 0;
    int nPriority = 0;
    int nOperands = 0;  // -1 operand before, 0 none, 1 operand after, 2 both sides
    double (*pfnCalc)(double a, double b) = nullptr;
  };

  class AFX_EXT_CLASS CElement {
   public:
    enum { typeEmpty = 0, typeNumber = 1, typeVariable = 2, typeOperator = 3 };
    CElement() = default;
    virtual ~CElement() = default;

    bool IsOperand() const { return m_nType == typeNumber || m_nType == typeVariable; }
    bool IsOperator() const { return m_nType == typeOperator; }
    bool IsOperator(int nId) const { return m_nType == typeOperator && m_Operator.nId == nId; }

    int m_nType = typeEmpty;
    double m_dbValue = 0;
    CString m_szName;
    SOperator m_Operator;
  };

  typedef std::deque<CElement> CElementList;

  KTExpressCalc();
  virtual ~KTExpressCalc();

  // Evaluates the formula; 0 on failure with the reason in GetErrorCode.
  int Calculate(LPCTSTR szFormula, double& dbResult);
  void SetVariableData(LPCTSTR szName, double dbValue);
  int GetVariableData(LPCTSTR szName, double& dbValue) const;
  // Null removes every variable; otherwise sets every pair of the map.
  void SetVariableData(const CVariableMap* pMap);
  void SetVariableProc(GETVARIABLEPROC pProc, UINT nData, LONG lParam);
  EErrorCode GetErrorCode() const { return m_eError; }

 protected:
  virtual int OnGetVariable(LPCTSTR szName, double& dbValue);

  int OnCreateElementList(LPCTSTR szFormula, CElementList& list);
  int OnCalcElementList(CElementList& list, double& dbResult);
  int OnPopTailOperator(std::vector<CElement>& stack, CElement& element);
  int OnPopHeadVariable(CElementList& list, CElement& element);
  int OnPopTailVariable(std::vector<CElement>& stack, CElement& element);
  int OnGetElementValue(const CElement& element, double& dbValue);
  int OnCutOneOfIfThenElse(CElementList& list, int bConditionFalse);
  int OnNextPriTypeIsHigherThis(const CElementList& list, const CElement& op);

 private:
  int Fail(EErrorCode eError);
  int ApplyOrDefer(CElementList& list, std::vector<CElement>& stack, CElement op);
  int ReduceToGroup(std::vector<CElement>& stack, CElement& operand);
  int ApplyReduced(std::vector<CElement>& stack, const CElement& op, CElement& operand);
  int AfterGroupClosed(CElementList& list, std::vector<CElement>& stack);
  int Finish(double dbValue, CElement& result);

  CVariableMap m_mapVariable;
  GETVARIABLEPROC m_pfnGetVariable = nullptr;
  UINT m_nProcData = 0;
  LONG m_lProcParam = 0;
  EErrorCode m_eError = ecNone;
};

// Evaluates a formula with a fresh evaluator: the value, or -1 on failure. A
// caller that must tell a failure from a value of -1 passes pnStatus, which
// receives the evaluator's error code (0 on success).
AFX_EXT_API double CalculateFormula(CString szFormula, int* pnStatus = nullptr);
