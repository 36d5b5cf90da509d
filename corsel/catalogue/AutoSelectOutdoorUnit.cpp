/*
 * Keeps the series texts of one system's outdoor unit, and answers a capacity request by storing
 * the ratio, clearing the three actual capacities and returning 0.
 */
#include "AutoSelectOutdoorUnit.h"

CAutoSelectOutdoorUnit::CAutoSelectOutdoorUnit(CUnitSystem* pSystem, CString szContents, CString szProductName,
                                               CString szRefrigerant, CString szSeries, CString szPrefix)
    : m_pUnitSystem(pSystem) {
  SetOutdoorStyle(szContents, szProductName, szRefrigerant, szSeries, szPrefix);
}

void CAutoSelectOutdoorUnit::SetOutdoorStyle(CString szContents, CString szProductName, CString szRefrigerant,
                                             CString szSeries, CString szPrefix) {
  m_szContents = szContents;
  m_szProductName = szProductName;
  m_szRefrigerant = szRefrigerant;
  m_szSeries = szSeries;
  m_szPrefix = szPrefix;
}

int CAutoSelectOutdoorUnit::GetActiveCapacity(CString, double dbPercent) {
  // Percent becomes a fraction, so 130 is stored as 1.3.
  m_dbRatioFactor = dbPercent * 0.01;
  m_dbActualCapacityTH = m_dbActualCapacitySH = m_dbActualCapacityHC = 0;
  return 0;
}
