// The outdoor-unit selection of one system. Until the unit-selection code
// grows it, the actual-capacity evaluation reports failure and gives 0.
#pragma once

#include "afx.h"

class CUnitSystem;

class AFX_EXT_CLASS CAutoSelectOutdoorUnit {
 public:
  CAutoSelectOutdoorUnit(CUnitSystem* pSystem, CString szContents, CString szProductName, CString szRefrigerant,
                         CString szSeries, CString szPrefix);

  void SetOutdoorStyle(CString szContents, CString szProductName, CString szRefrigerant, CString szSeries,
                       CString szPrefix);
  // The actual capacities of a model at a connection ratio in percent.
  int GetActiveCapacity(CString szModel, double dbPercent);
  CString GetModel() const { return m_szModel; }
  double GetCapacityTH() const { return m_dbCapacityTH; }
  void SetCapacityTH(double dbValue) { m_dbCapacityTH = dbValue; }
  double GetCapacityHC() const { return m_dbCapacityHC; }
  void SetCapacityHC(double dbValue) { m_dbCapacityHC = dbValue; }
  double GetActualCapacityTH() const { return m_dbActualCapacityTH; }
  double GetActualCapacitySH() const { return m_dbActualCapacitySH; }
  double GetActualCapacityHC() const { return m_dbActualCapacityHC; }

  CString m_szContents;
  CString m_szProductName;
  CString m_szRefrigerant;
  CString m_szSeries;
  CString m_szPrefix;
  CUnitSystem* m_pUnitSystem;  // not owned
  double m_dbRatioFactor = 0;
  double m_dbCoolDBT = 0;
  double m_dbHeatDBT = 0;
  double m_dbHeatRH = 0;
  double m_dbHeatWBT = 0;
  CString m_szModel;
  double m_dbCapacityTH = 0;
  double m_dbActualCapacityTH = 0;
  double m_dbActualCapacitySH = 0;
  double m_dbCapacityHC = 0;
  double m_dbActualCapacityHC = 0;
};
