/*
 * Converts the Fahrenheit design inputs to Celsius, adds the enthalpies, and records which series
 * an indoor-unit selection works in. Both Set methods read the design pressure at the moment of
 * the call, so a later change of pressure needs another Set. The constructor takes the series
 * through SetIndoorStyle, which can also switch an existing object to another series.
 */
#include "AutoSelectIndoorUnit.h"

#include "AirState.h"
#include "DesignClimate.h"
#include "Numbers.h"
#include "Units.h"

namespace {

CString Format2(double dbValue) {
  return port::PointFormat(L"%.2f", dbValue);
}

}  // namespace

void COOLPARA::Set(CString szDryBulbF, CString szRH, CString szWetBulbF, CString szRequiredTotal,
                   CString szRequiredSensible, double dbSafety, int bCheckTotal, int bCheckSensible) {
  const double dbDry = FahrenheitToCelsius(__tstof(szDryBulbF));
  const double dbWet = FahrenheitToCelsius(__tstof(szWetBulbF));
  // Only the stored text is rounded: 80 °F is kept as "26.67", while the enthalpy below uses the
  // unrounded dbDry.
  m_szDryBulb = Format2(dbDry);
  m_szRH = szRH;
  m_szWetBulb = Format2(dbWet);
  // The enthalpy of the indoor air from its dry bulb and humidity; the wet
  // bulb does not enter it.
  CAirState air(GetDesignPressure());
  // The humidity arrives in percent and is passed on as a fraction, so "50" becomes 0.5.
  air.SetD_RH(dbDry, _wtof(szRH) * 0.01);
  m_szEnthalpy = Format2(air.GetE());
  m_szRequiredTotal = szRequiredTotal;
  m_szRequiredSensible = szRequiredSensible;
  m_dbSafety = dbSafety;
  m_bCheckTotal = bCheckTotal;
  m_bCheckSensible = bCheckSensible;
}

void HEATPARA::Set(CString szDryBulbF, CString szRequired, double dbSafety, double dbOutdoorDryF,
                   double dbOutdoorWetF) {
  m_szDryBulb = Format2(FahrenheitToCelsius(__tstof(szDryBulbF)));
  m_szRequired = szRequired;
  m_dbSafety = dbSafety;
  m_dbOutdoorDryBulb = FahrenheitToCelsius(dbOutdoorDryF);
  m_dbOutdoorWetBulb = FahrenheitToCelsius(dbOutdoorWetF);
  CAirState air(GetDesignPressure());
  // Reads the converted members, so both outdoor temperatures must be assigned first.
  air.SetD_W(m_dbOutdoorDryBulb, m_dbOutdoorWetBulb);
  m_dbOutdoorEnthalpy = air.GetE();
}

CAutoSelectIndoorUnit::CAutoSelectIndoorUnit(CString szContents, CString szProductName, CString szRefrigerant,
                                             CString szSeries, int nFanSpeed)
    : m_nFanSpeed(nFanSpeed) {
  SetIndoorStyle(szContents, szProductName, szRefrigerant, szSeries);
}

void CAutoSelectIndoorUnit::SetIndoorStyle(CString szContents, CString szProductName, CString szRefrigerant,
                                           CString szSeries) {
  m_szContents = szContents;
  m_szProductName = szProductName;
  m_szRefrigerant = szRefrigerant;
  m_szSeries = szSeries;
}

