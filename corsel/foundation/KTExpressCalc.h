// Evaluator of the rule formulas stored in the product databases.
//
// A formula is split into numbers, variables and operators and evaluated with
// operator priorities, IF/THEN/ELSE conditionals, comparisons and logic with a
// tolerance of 1e-10, mathematical functions and named variables supplied by
// the caller, by a callback or by a derived class. The split form of each text
// is kept (per thread, a bounded number of texts), so a formula evaluated again
// is not split again; with its variables all in the evaluator's map, it is
// evaluated by replaying the operations an earlier evaluation did.
#pragma once

#include <map>
#include <string>
#include <string_view>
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
  // Names compare exactly; a name is looked up without copying it.
  struct SNameLess {
    using is_transparent = void;
    bool operator()(const CString& a, const CString& b) const { return a.view() < b.view(); }
    bool operator()(const CString& a, const wchar_t* b) const { return a.view() < b; }
    bool operator()(const wchar_t* a, const CString& b) const { return a < b.view(); }
  };
  typedef std::map<CString, double, SNameLess> CVariableMap;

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

  // A formula split into its elements, in order.
  typedef std::vector<CElement> CElementList;

  // One entry of the evaluation: an element of the split formula, or (with no
  // element) a number computed on the way or read from the formula.
  struct SItem {
    const CElement* pElement = nullptr;
    double dbValue = 0;
    int nReg = -1;  // where a recorded evaluation keeps this value
    bool IsOperand() const { return !pElement || pElement->IsOperand(); }
    bool IsOperator() const { return pElement && pElement->IsOperator(); }
    bool IsOperator(int nId) const { return pElement && pElement->IsOperator(nId); }
    const SOperator& Operator() const { return pElement->m_Operator; }
  };
  // The remaining input of an evaluation keeps its head at the back; the work
  // stack keeps its top at the back.
  typedef std::vector<SItem> CItemList;
  // A split formula with what its evaluations recorded (defined with the code).
  struct SFormula;
  struct STrace;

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
  // Evaluates a split formula; the list is not changed.
  int OnCalcElementList(const CElementList& list, double& dbResult);
  int OnPopTailOperator(CItemList& stack, SItem& item);
  int OnPopHeadVariable(CItemList& list, SItem& item);
  int OnPopTailVariable(CItemList& stack, SItem& item);
  int OnGetElementValue(const SItem& item, double& dbValue);
  int OnCutOneOfIfThenElse(CItemList& list, int bConditionFalse);
  int OnNextPriTypeIsHigherThis(const CItemList& list, const SItem& op);

 private:
  int Fail(EErrorCode eError);
  int Evaluate(CItemList& list, CItemList& stack, double& dbResult);
  int ApplyOrDefer(CItemList& list, CItemList& stack, SItem op);
  int ReduceToGroup(CItemList& stack, SItem& operand);
  int ApplyReduced(CItemList& stack, const SItem& op, SItem& operand);
  int AfterGroupClosed(CItemList& list, CItemList& stack);
  int Finish(double dbValue, SItem& result);

  // A formula this evaluator evaluated before is found again without a search
  // and, when every variable it names is in the map (and no derived class
  // supplies variables), evaluated by replaying the operations an earlier
  // evaluation of it did. A copy of an evaluator starts without this.
  struct SReuse {
    SReuse() = default;
    SReuse(const SReuse&) {}
    SReuse& operator=(const SReuse&) {
      Reset();
      return *this;
    }
    void Reset() {
      pCache = nullptr;
      pFormula = nullptr;
      nBoundSerial = 0;
    }
    const void* pCache = nullptr;  // the thread's cache the formula is in
    unsigned long long nEpoch = 0;  // the cache's emptyings so far
    SFormula* pFormula = nullptr;
    std::wstring szText;
    unsigned long long nBoundSerial = 0;  // the formula the pointers below are for
    unsigned long long nBoundGeneration = 0;
    bool bBoundAll = false;
    std::vector<const double*> bound;  // the map's value of each variable of the formula
    std::vector<double> regs;
  };
  bool Bind(const SFormula& formula);
  bool Replay(const SFormula& formula, double& dbValue, int& nOk);
  int RecordStep(double (*pfnCalc)(double, double), int nA, int nB);

  CVariableMap m_mapVariable;
  unsigned long long m_nGeneration = 0;  // changes when a variable is added or all are removed
  SReuse m_reuse;
  STrace* m_pTrace = nullptr;  // the evaluation being recorded
  GETVARIABLEPROC m_pfnGetVariable = nullptr;
  UINT m_nProcData = 0;
  LONG m_lProcParam = 0;
  EErrorCode m_eError = ecNone;
  // Working lists of an evaluation, kept between calls.
  CItemList m_scratchList;
  CItemList m_scratchStack;
  int m_nEvaluating = 0;
};

// Evaluates a formula with a fresh evaluator: the value, or -1 on failure. A
// caller that must tell a failure from a value of -1 passes pnStatus, which
// receives the evaluator's error code (0 on success).
AFX_EXT_API double CalculateFormula(CString szFormula, int* pnStatus = nullptr);
