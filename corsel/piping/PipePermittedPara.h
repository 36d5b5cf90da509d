// The permitted piping limits of one rule set of the product database's table
// "_PERMITTED": total length by outdoor horsepower, farthest lengths fixed or
// by outdoor capacity, first-branch and height-difference limits, the
// nearest-branch limit and the parameters of the pipe-size check. Lengths in
// metres; 1000 stands for "no limit".
#pragma once

#include "afx.h"
#include "afxtempl.h"

class AFX_EXT_CLASS CPipePermittedPara {
 public:
  // Sets the defaults, keeps the rule name and reads the table.
  explicit CPipePermittedPara(const CString& szPermittedRule);
  CPipePermittedPara(const CPipePermittedPara&) = delete;
  CPipePermittedPara& operator=(const CPipePermittedPara&) = delete;
  virtual ~CPipePermittedPara() = default;

  // Applies every row of the rule; each cell is read on its own, so a
  // malformed cell leaves only its own members at their defaults.
  void Load();

  // The total-length limit for the outdoor unit's cooling capacity (kW text),
  // by its horsepower; 1000 when no interval holds it.
  double GetTotalLengthLimit(const CString& szCapacity) const;
  // The farthest actual / equivalent length limit for the outdoor unit's
  // cooling capacity (kW text): the fixed value when the rule has no
  // capacity list, else the limit of the interval holding the capacity (0
  // when none does).
  double GetFarthestActualLimit(const CString& szCapacity) const;
  double GetFarthestEquivalentLimit(const CString& szCapacity) const;

  CString m_szPermittedRule;
  CArray<double, double> m_TotalLengthLimitAr;
  CArray<double, double> m_TotalLengthHPAr;
  double m_dbEquivalentLengthFromFirstBranch = 1000.0;
  double m_dbDropDown = 1000.0;
  double m_dbDropUp = 1000.0;
  double m_dbDropInIn = 1000.0;
  int m_bDoubleCalPipeLengthBetweenMP2 = 0;
  int m_bPipeDNCheck = 0;
  double m_dbPipeDNCheckA = 0.0;
  double m_dbPipeDNCheckB1 = 0.0;
  double m_dbPipeDNCheckB2 = 0.0;
  double m_dbPipeDNCheckC1 = 0.0;
  double m_dbPipeDNCheckC2 = 0.0;
  double m_dbPipeDNCheckD = 0.0;
  double m_dbIdu2NearBranchMaxLength = 0.0;
  double m_dbFarthestActualLength = 1000.0;
  double m_dbFarthestEquivalentLength = 1000.0;
  CArray<double, double> m_FarthestActualLimitAr;
  CArray<double, double> m_FarthestActualCapacityAr;
  CArray<double, double> m_FarthestEquivalentLimitAr;
  CArray<double, double> m_FarthestEquivalentCapacityAr;

 private:
  // One "breakpoints+limits" cell; FALSE (nothing appended) when it does not
  // split into two parts of equally many numbers.
  static BOOL ParseBreakpoints(const CString& szCell, CArray<double, double>& arBreakpoints,
                               CArray<double, double>& arLimits);
  // A farthest-length cell: one number without "+", else breakpoints+limits.
  static BOOL ParseFarthest(const CString& szCell, double& dbFixed, CArray<double, double>& arBreakpoints,
                            CArray<double, double>& arLimits);
  // The pipe-size check "A+B1,B2+C1,C2+D"; values before a failing part stay.
  BOOL ParsePipeDNCheck(const CString& szCell);
  // The limit of the first interval X[i] < v <= X[i+1]; dbNone when none holds v.
  static double IntervalLimit(double dbValue, const CArray<double, double>& arBreakpoints,
                              const CArray<double, double>& arLimits, double dbNone);
};
