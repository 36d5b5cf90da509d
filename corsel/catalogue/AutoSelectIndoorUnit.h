// The indoor-unit selection within one series: the design inputs for cooling
// and heating and the selection object. The selection itself (performance
// tables and correction factors) comes with the unit-selection code; until then
// the manual calculations report failure.
#pragma once

#include "afx.h"

// Cooling design input; temperatures in °C.
struct AFX_EXT_CLASS COOLPARA {
  virtual COOLPARA& operator=(const COOLPARA& other) = default;
  COOLPARA() = default;
  COOLPARA(const COOLPARA&) = default;
  virtual ~COOLPARA() = default;

  // Takes the indoor dry and wet bulb in °F, stores them in °C ("%.2f") and
  // adds the enthalpy of that air at the project's pressure.
  void Set(CString szDryBulbF, CString szRH, CString szWetBulbF, CString szRequiredTotal, CString szRequiredSensible,
           double dbSafety, int bCheckTotal, int bCheckSensible);

  CString m_szDryBulb;  // °C
  CString m_szRH;       // %
  CString m_szWetBulb;  // °C
  CString m_szEnthalpy;
  CString m_szRequiredTotal;     // kW
  CString m_szRequiredSensible;  // kW
  double m_dbSafety = 0;         // %
  int m_bCheckTotal = 0;
  int m_bCheckSensible = 0;
};

// Heating design input; temperatures in °C.
struct AFX_EXT_CLASS HEATPARA {
  virtual HEATPARA& operator=(const HEATPARA& other) = default;
  HEATPARA() = default;
  HEATPARA(const HEATPARA&) = default;
  virtual ~HEATPARA() = default;

  // Takes the indoor dry bulb and the outdoor dry and wet bulb in °F, stores
  // them in °C and adds the enthalpy of the outdoor air at the project's pressure.
  void Set(CString szDryBulbF, CString szRequired, double dbSafety, double dbOutdoorDryF, double dbOutdoorWetF);

  CString m_szDryBulb;  // °C
  CString m_szRequired;  // kW
  double m_dbOutdoorDryBulb = 0;  // °C
  double m_dbOutdoorWetBulb = 0;  // °C
  double m_dbOutdoorEnthalpy = 0;
  double m_dbSafety = 0;  // %
};

class AFX_EXT_CLASS CAutoSelectIndoorUnit {
 public:
  CAutoSelectIndoorUnit(CString szContents, CString szProductName, CString szRefrigerant, CString szSeries,
                        int nFanSpeed);

  void SetIndoorStyle(CString szContents, CString szProductName, CString szRefrigerant, CString szSeries);
  void SetCoolPara(const COOLPARA& para) { m_CoolPara = para; }
  void SetHeatPara(const HEATPARA& para) { m_HeatPara = para; }
  // The capacities of one model at the design conditions; 1 when the model was
  // found in the series' tables. The table lookups come with the selection code.
  int ManualSelectCoolAndCal(CString szModel);
  int ManualSelectHeatAndCal(CString szModel);

  CString GetModel() const { return m_szModel; }
  double GetActualCapacityTH() const { return m_dbActualCapacityTH; }
  double GetActualCapacitySH() const { return m_dbActualCapacitySH; }
  double GetActualCapacityHC() const { return m_dbActualCapacityHC; }

  CString m_szContents;
  CString m_szProductName;
  CString m_szRefrigerant;
  CString m_szSeries;
  COOLPARA m_CoolPara;
  HEATPARA m_HeatPara;
  int m_nFanSpeed = 0;
  double m_dbCapacityTH = 0;
  double m_dbActualCapacityTH = 0;
  double m_dbActualCapacitySH = 0;
  double m_dbCapacityHC = 0;
  double m_dbActualCapacityHC = 0;
  CString m_szModel;
};

// The capacity factor for the pipe length from an indoor unit to the first
// branch joint (heating non-zero for heating); 1.0 until the correction
// factors are built.
AFX_EXT_API double GetFactorIDUToFirstBranch(double dbLength, int bHeating);
