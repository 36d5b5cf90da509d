// The pipe-size rule set of a series, table "_PipeDimension": pipe sizes,
// branch-joint and mode-selection-box models by capacity and pipe length,
// with the enlargement parameters of the pipe sizing. Each outdoor-unit
// record holds one; every user loads it with SetSearchIndex right before
// reading it.
#pragma once

#include "afx.h"
#include "afxcoll.h"
#include "afxtempl.h"

// Style codes of the rows.
enum {
  PIPE_STYLE_OUT = 0,     // "OUT": main pipe of the outdoor unit, by horsepower
  PIPE_STYLE_MP2 = 1,     // "MP2": two-way branch joint
  PIPE_STYLE_UNIT = 2,    // any other text: indoor units and other pipes
  PIPE_STYLE_MS = 3,      // "MS" or "CS": mode-selection box
  PIPE_STYLE_MP2_MS = 4,  // "MP2_MS" or "MP2_CS": three-pipe joint feeding boxes
};

// One row of a rule set. Numbers stay texts and are read every time a rule is
// evaluated, so an empty or non-numeric cell counts as 0.
class AFX_EXT_CLASS CPipeDimension {
 public:
  // The style code of an exact (case-sensitive) "STYLE" text.
  static int StyleCode(const CString& szStyle);
  // Capacity window: Capacity_MIN <= c < Capacity_MAX, or c == Capacity_MIN.
  bool HoldsCapacity(double dbCapacity) const;
  // Length window: LiquidPipeLength_Min <= L < LiquidPipeLength_Max; a row
  // whose two bounds are both 0 holds every length.
  bool HoldsLength(double dbLength) const;

  int m_nStyle = PIPE_STYLE_UNIT;
  CString m_szCapacityMin;
  CString m_szCapacityMax;
  CString m_szLiquid;
  CString m_szGas;
  CString m_szGas1;
  CString m_szBranchPart;
  CString m_szLiquidPipeLengthMin;
  CString m_szLiquidPipeLengthMax;
};

class AFX_EXT_CLASS CPipeCalRule {
 public:
  CPipeCalRule() = default;
  // Copies what the assignment copies.
  CPipeCalRule(const CPipeCalRule& other) { *this = other; }
  // Copies the rule name and the branch-joint models only; the rows, the box
  // models and the parameters come with the next SetSearchIndex.
  virtual CPipeCalRule& operator=(const CPipeCalRule& other);
  virtual ~CPipeCalRule();

  // Loads the rows of the rule (exact name) in table order, both model lists
  // of this rule and the parameter cells of its last row.
  void SetSearchIndex(const CString& szRuleName);

  // The box lookup, styles 3 and 4 only, capacity in kW: the first row of the
  // style holding it gives all four texts; without one they stay empty.
  int GetPipeDiameter1(CString& szLiquid, CString& szGas, CString& szGas1, CString& szBranchPart, int nStyle,
                       double dbCapacity);
  // The general lookup: capacity in horsepower for style 0, in kW otherwise;
  // with a pipe length (m) the row must hold it too. Without a matching row
  // the four texts keep what the caller had in them.
  int GetPipeDiameter2(CString& szLiquid, CString& szGas, CString& szGas1, CString& szBranchPart, int nStyle,
                       double dbCapacity, double dbLength = 0);
  // The distinct non-empty branch parts of the style's rows, in table order.
  void GetBranchModelAr(CStringArray& arModels, int nStyle);
  void GetMSModelAr(CStringArray& arModels);
  int IsHave(CStringArray& arModels, CString szText);
  // The largest box capacity of the rule, at least 14 kW.
  double GetMSMaxLoad();
  // The sizes of the first box row of exactly that model.
  int GetNewThreePipeMSPipeDiameter1(CString& szLiquid, CString& szGas, CString& szGas1, CString& szBranchPart,
                                     CString szModel);

  CString m_szRuleName;
  CStringArray m_BranchModelAr;
  CStringArray m_MSModelAr;
  int m_bUnitPipeDNAmplify = 0;
  double m_dbUnitPipeDNAmplifyLength = 999.0;  // m
  int m_bFirstBranch2UnitPath = 0;
  double m_dbFirstBranch2UnitPathLength1 = 999.0;  // m
  double m_dbFirstBranch2UnitPathLength2 = 999.0;  // m
  CArray<CPipeDimension, const CPipeDimension&> m_DimensionAr;

 private:
  void ReadParameterCells(const CString& szUnitPipeAmplify, const CString& szFirstBranchPath);
};
