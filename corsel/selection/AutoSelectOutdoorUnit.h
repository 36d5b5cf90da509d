// The outdoor-unit selection of one system: chooses a row (a module or a
// combination of modules) of the outdoor series' model table by comparing its
// actual capacity at the design conditions with the system's indoor total,
// within the connection-ratio window 0.5 to 1.3001, and works out the actual
// capacities of a model from the modules' performance tables.
//
// The object is built on the stack for one request. Every evaluation of a
// model (GetActiveCapacity with a model) writes that model and the object's
// keys into the system's outdoor-unit record; callers that keep their model
// on failure restore it themselves. Nothing is cached between calls.
#pragma once

#include "afx.h"
#include "afxcoll.h"

class CUnitSystem;
struct SOutdoorCapacities;

class AFX_EXT_CLASS CAutoSelectOutdoorUnit {
 public:
  CAutoSelectOutdoorUnit(CUnitSystem* pSystem, CString szContents, CString szProductName, CString szRefrigerant,
                         CString szSeries, CString szPrefix);

  void SetOutdoorStyle(CString szContents, CString szProductName, CString szRefrigerant, CString szSeries,
                       CString szPrefix);
  // The design point: the outdoor dry bulb in °F and the requested connection
  // ratio in percent (the heating form also the humidity, %).
  void SetCoolPara(double dbOutdoorDryBulbF, double dbPercent);
  void SetHeatPara(double dbOutdoorDryBulbF, double dbRelativeHumidity, double dbPercent);

  // Selection for cooling (bMode non-zero) or heating: first the rows whose
  // actual capacity reaches the requirement, then those that stay below it.
  int NewAutoSelect(int bMode);
  // One direction: 1 keeps rows that reach the requirement, 0 rows that do
  // not exceed it. 1 when the chosen model's connection ratio is in the window.
  int NewAutoSelect(int bMode, int nDirection);
  // "ModelCapacity" of the model's row ("Capacity+Cooling+kW" when that text
  // is empty); 0 without a row.
  double GetModelCapacity(CString szModel);
  // The actual capacities of a model (its modules summed) at a connection
  // ratio in percent, times the outdoor altitude factor; always 1.
  int GetActiveCapacity(CString szModel, double dbPercent);
  // The same for a list of modules; the outdoor-unit record stays as it is.
  int GetActiveCapacity(CStringArray& arModules, double dbPercent);

  CString GetModel() const { return m_szModel; }
  double GetCapacityTH() const { return m_dbCapacityTH; }
  void SetCapacityTH(double dbValue) { m_dbCapacityTH = dbValue; }
  double GetCapacityHC() const { return m_dbCapacityHC; }
  void SetCapacityHC(double dbValue) { m_dbCapacityHC = dbValue; }
  double GetActualCapacityTH() const { return m_dbActualCapacityTH; }
  double GetActualCapacitySH() const { return m_dbActualCapacitySH; }
  double GetActualCapacityHC() const { return m_dbActualCapacityHC; }

  // Older selection forms, kept for the host; nothing in the library calls them.
  int AutoSelect1(int bMode);
  int AutoSelect1_130(int bMode);
  int AutoSelect1_50(int bMode);
  int ReSelectOutUnit(CString szModel, double dbRatio, double dbTotal, CStringArray& arCandidates, int bMode);
  int AutoSelect2(int bMode);
  int AutoSelectHeat1() { return 1; }

  CString m_szContents;
  CString m_szProductName;
  CString m_szRefrigerant;
  CString m_szSeries;
  CString m_szPrefix;
  CUnitSystem* m_pUnitSystem;  // not owned
  double m_dbRatioFactor = 0;  // requested connection ratio, a fraction
  double m_dbCoolDBT = 0;      // °C
  double m_dbHeatDBT = 0;      // °C
  double m_dbHeatRH = 0;       // %
  double m_dbHeatWBT = 0;      // °F
  CString m_szModel;
  double m_dbCapacityTH = 0;  // kW, catalogue
  double m_dbActualCapacityTH = 0;
  double m_dbActualCapacitySH = 0;
  double m_dbCapacityHC = 0;  // kW, catalogue
  double m_dbActualCapacityHC = 0;

 private:
  void Store(const SOutdoorCapacities& capacities);
  // The common pass of AutoSelect1_130 and AutoSelect1_50 (bAbove: rows that
  // reach the unscaled total; else rows that do not exceed it).
  int AutoSelect1Pass(int bMode, bool bAbove);
  int ReSelect(CString szModel, double dbRatio, CStringArray& arCandidates, int bMode, int nDepth);
};
