// The sensible-heat-factor correction of an indoor unit's sensible capacity
// for the indoor humidity: 1 at the reference dry bulb of the indoor wet
// bulb, larger in drier and smaller in moister air.
#pragma once

#include <map>

#include "afx.h"

class AFX_EXT_CLASS CShfCorrection {
 public:
  // Indoor dry and wet bulb in °C, relative humidity as a fraction (0..1);
  // the factor is computed at once.
  CShfCorrection(double dbDryBulb, double dbWetBulb, double dbRelativeHumidity);
  virtual ~CShfCorrection() = default;

  double GetFactor() const { return m_dbFactor; }

  // Fills the reference table and computes the factor: the straight line through
  // (reference dry bulb, 1.0) and the dry bulb at 30 % humidity (1.085) for a
  // humidity from 0.3 up to 0.5, through the dry bulb at 80 % (0.905) from 0.5 to
  // 0.8; 1 outside. Air states at 101000 Pa.
  void Calculate();
  // Whole wet bulbs (°C) and the dry bulb (°C) at which the factor is 1.
  void InitReferenceTable();

  double m_dbDryBulb;
  double m_dbWetBulb;
  double m_dbRelativeHumidity;
  double m_dbFactor = 1.0;
  std::map<int, int> m_ReferenceTable;
};
