// The indoor temperatures a system's capacity is worked out at: the cooling
// wet bulb and the heating dry bulb (°F) that the largest share of the
// system's indoor model capacity is designed for.
#pragma once

#include <vector>

#include "afx.h"

class CUnit;
class CUnitSystem;

// One design temperature (°F) and the summed model capacity designed for it.
struct TEMPCASE {
  double dbTemp;
  double dbWeight;
};

class AFX_EXT_CLASS CFindCoolAndHeatIndoorTemp {
 public:
  explicit CFindCoolAndHeatIndoorTemp(CUnitSystem* pSystem);
  ~CFindCoolAndHeatIndoorTemp();
  CFindCoolAndHeatIndoorTemp(const CFindCoolAndHeatIndoorTemp&) = delete;
  CFindCoolAndHeatIndoorTemp& operator=(const CFindCoolAndHeatIndoorTemp&) = delete;

  // The cooling search, then the heating search. Both temperatures are 0
  // before and after a calculation on a null system.
  void Calculate();
  double GetCoolWetTemp() const { return m_dbCoolWetTemp; }
  double GetHeatDryTemp() const { return m_dbHeatDryTemp; }

 private:
  void CalculateCool();
  void CalculateHeat();
  // Adds the weight to the case of the temperature (within 0.0001); 1 when
  // such a case existed, 0 when a new one was appended.
  static int IsHaveTemp(std::vector<TEMPCASE>& cases, double dbTemp, double dbWeight);
  // The temperature of the first case with the largest positive weight; 0 when
  // no weight is positive.
  static double FindMaxTemp(std::vector<TEMPCASE>& cases);
  // The weight-averaged temperature; 0 when the weights sum to 0 or less.
  static double FindAverageTemp(std::vector<TEMPCASE>& cases);
  // The cases of one mode: the unit record's text (m_szCoolWBT or m_szHeatDBT)
  // of every indoor unit, weighted by its model capacity; the project's value
  // when no case has a positive weight.
  double Search(std::vector<TEMPCASE>& cases, CString CUnit::*pTempText, double dbProjectTemp);

  double m_dbCoolWetTemp = 0.0;  // °F
  double m_dbHeatDryTemp = 0.0;  // °F
  CUnitSystem* m_pSystem;        // not owned
  std::vector<TEMPCASE> m_CoolCases;
  std::vector<TEMPCASE> m_HeatCases;
};
