#include "AutoSelectIndoorUnit.h"

#include "AirState.h"
#include "Numbers.h"
#include "Project.h"
#include "Units.h"

namespace {

// The project's pressure; the standard pressure without a project.
double ProjectPressure() { return g_pProject ? __tstof(g_pProject->GetPress()) : 101325; }

CString Format2(double dbValue) {
  CString szText;
  szText.Format(L"%.2f", dbValue);
  return szText;
}

}  // namespace

void COOLPARA::Set(CString szDryBulbF, CString szRH, CString szWetBulbF, CString szRequiredTotal,
                   CString szRequiredSensible, double dbSafety, int bCheckTotal, int bCheckSensible) {
  const double dbDry = FahrenheitToCelsius(__tstof(szDryBulbF));
  const double dbWet = FahrenheitToCelsius(__tstof(szWetBulbF));
  m_szDryBulb = Format2(dbDry);
  m_szRH = szRH;
  m_szWetBulb = Format2(dbWet);
  // The enthalpy of the indoor air from its dry bulb and humidity; the wet
  // bulb does not enter it.
  CAirState air(ProjectPressure());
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
  CAirState air(ProjectPressure());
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

