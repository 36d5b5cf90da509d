/*
 * Answers capacity questions for an outdoor unit by passing a system's embedded record to the
 * catalogue's lookups. The thin overloads only swap the system for its record. The two capacity
 * functions gather temperatures, run the cooling, SH and heating lookups for each module, add them
 * up and scale the sums once by the altitude factor. The longer one first writes the model and its
 * keys into the record, so calling it changes the system. The open project and the language object
 * are read through globals, and fallbacks apply when these are null.
 */
#include "SystemPerformance.h"

#include "FileTools.h"
#include "Language.h"
#include "Numbers.h"
#include "OutUnit.h"
#include "Project.h"
#include "UnitSystem.h"
#include "Units.h"

namespace {

constexpr double kIndoorCoolRef = 19.0;  // °C indoor wet bulb of the outdoor ratings
constexpr double kIndoorHeatRef = 20.0;  // °C indoor dry bulb

// The pointer leads into the system itself, so it is not to be freed and lasts only as long as the
// system.
COutUnit* RecordOf(CUnitSystem* pSystem) { return pSystem != nullptr ? &pSystem->m_OutUnit : nullptr; }

// A factor of 1.0 leaves the capacities as the lookups gave them. The altitude is a text: _wtof
// reads one without a leading number as 0, so the factor is then the one for altitude 0.
double OutdoorAltitudeFactor() {
  if (g_pLanguage == nullptr || g_pProject == nullptr) return 1.0;
  return g_pLanguage->m_Altitude.GetOUFactor(_wtof(g_pProject->m_szAltitude));
}

// The project keeps its dry bulbs in °F while the lookups here are asked in °C: 95 °F becomes 35.
// Without a project the result is 0 °C.
double ProjectSummerDry() { return g_pProject ? FahrenheitToCelsius(g_pProject->m_dbSummerDry) : 0; }
double ProjectWinterDry() { return g_pProject ? FahrenheitToCelsius(g_pProject->m_dbWinterDry) : 0; }

// The three lookups of one module added to the totals.
void AddModule(CUnitSystem* pSystem, const CString& szModel, double dbPercent, double dbCoolTemp, double dbHeatTemp,
               SOutdoorCapacities& totals) {
  // The lookups take the flow by reference, so they get local copies and the system's own flow
  // rates cannot be changed from here. The SH lookup takes no flow.
  double dbCoolFlow = pSystem ? pSystem->m_dbCoolWaterFlowRate : 0;
  double dbHeatFlow = pSystem ? pSystem->m_dbHeatWaterFlowRate : 0;
  totals.dbTH += GetOutUnitCoolLoad(pSystem, dbPercent, dbCoolTemp, kIndoorCoolRef, szModel, dbCoolFlow, 0);
  totals.dbSH += GetOutUnitSHCoolLoad(pSystem, dbPercent, dbCoolTemp, kIndoorCoolRef, szModel);
  totals.dbHC += GetOutUnitHeatLoad(pSystem, dbPercent, dbHeatTemp, kIndoorHeatRef, szModel, dbHeatFlow, 0);
}

// The argument is a copy, scaled and returned. Scaling the sum once equals scaling each module: 28
// and 22.4 kW at a factor of 0.95 give 50.4 * 0.95 = 47.88 kW.
SOutdoorCapacities AtAltitude(SOutdoorCapacities totals) {
  const double f = OutdoorAltitudeFactor();
  totals.dbTH *= f;
  totals.dbSH *= f;
  totals.dbHC *= f;
  return totals;
}

}  // namespace

double GetOutUnitCoolLoad(CUnitSystem* pSystem, double dbPercent, double dbOutdoorTemp, double dbIndoorTemp,
                          CString szModel, double& dbWaterFlow, int bPowerInput) {
  // The COutUnit pointer selects the catalogue's overload; passing pSystem here would make the
  // function call itself without end.
  return GetOutUnitCoolLoad(RecordOf(pSystem), dbPercent, dbOutdoorTemp, dbIndoorTemp, szModel, dbWaterFlow,
                            bPowerInput);
}

double GetOutUnitSHCoolLoad(CUnitSystem* pSystem, double dbPercent, double dbOutdoorTemp, double dbIndoorTemp,
                            CString szModel) {
  return GetOutUnitSHCoolLoad(RecordOf(pSystem), dbPercent, dbOutdoorTemp, dbIndoorTemp, szModel);
}

double GetOutUnitHeatLoad(CUnitSystem* pSystem, double dbPercent, double dbOutdoorTemp, double dbIndoorTemp,
                          CString szModel, double& dbWaterFlow, int bPowerInput) {
  return GetOutUnitHeatLoad(RecordOf(pSystem), dbPercent, dbOutdoorTemp, dbIndoorTemp, szModel, dbWaterFlow,
                            bPowerInput);
}

int IsSummerDBTOrWaterInletTempExceedTempRange(CUnitSystem* pSystem, CString szModel, CString& szMessage) {
  if (pSystem == nullptr || g_pProject == nullptr) return 0;
  // Both temperatures are passed on as the project stores them, without the °F to °C step of the
  // capacity functions.
  return IsSummerDBTOrWaterInletTempExceedTempRange(RecordOf(pSystem), g_pProject->m_dbSummerDry,
                                                    g_pProject->m_dbCoolInletWaterTempature, szModel, szMessage);
}

void LookArrayFromDataBase(CUnitSystem* pSystem, double dbPre, double dbTemperature, CString szTable,
                           CArray<double, double>& arIndoorTemps, CArray<double, double>& arValues,
                           CString szQuantity) {
  LookArrayFromDataBase(RecordOf(pSystem), dbPre, dbTemperature, szTable, arIndoorTemps, arValues, szQuantity);
}

void LookArrayFromDataBase(CUnitSystem* pSystem, double dbPre, double dbInletTemperature, double dbWaterFlow,
                           CString szTable, CArray<double, double>& arIndoorTemps, CArray<double, double>& arValues,
                           CString szQuantity) {
  LookArrayFromDataBase(RecordOf(pSystem), dbPre, dbInletTemperature, dbWaterFlow, szTable, arIndoorTemps,
                        arValues, szQuantity);
}

SOutdoorCapacities GetOutdoorActualCapacities(CUnitSystem* pSystem, CString szContents, CString szProductName,
                                              CString szRefrigerant, CString szSeries, CString szPrefix,
                                              CString szModel, double dbPercent) {
  if (pSystem == nullptr) return SOutdoorCapacities();
  COutUnit& record = pSystem->m_OutUnit;
  // The record is filled before anything is asked of it: the module list and the water-series test
  // below both come from this record.
  record.m_szModel = szModel;
  record.m_szContents = szContents;
  record.m_szProductName = szProductName;
  record.m_szRefrigerant = szRefrigerant;
  record.m_szSeries = szSeries;
  record.m_szPrefix = szPrefix;

  CStringArray arModules;
  const CString szModules = record.GetCombinationModules();
  if (!szModules.IsEmpty()) SplitCString(arModules, szModules, L"+");

  double dbCoolTemp = ProjectSummerDry();
  double dbHeatTemp = ProjectWinterDry();
  if (record.IsWaterSeries()) {
    dbCoolTemp = FahrenheitToCelsius(pSystem->m_dbCoolInletWaterTempature);
    dbHeatTemp = FahrenheitToCelsius(pSystem->m_dbHeatInletWaterTempature);
  }
  SOutdoorCapacities totals;
  // A single module is looked up under the model name given by the caller, not under the name in
  // the list. An empty list adds nothing, and the totals stay 0.
  if (arModules.GetSize() == 1) {
    AddModule(pSystem, szModel, dbPercent, dbCoolTemp, dbHeatTemp, totals);
  } else {
    for (INT_PTR i = 0; i < arModules.GetSize(); i++)
      AddModule(pSystem, arModules[i], dbPercent, dbCoolTemp, dbHeatTemp, totals);
  }
  return AtAltitude(totals);
}

SOutdoorCapacities GetOutdoorActualCapacities(CUnitSystem* pSystem, const CStringArray& arModules,
                                              double dbPercent) {
  SOutdoorCapacities totals;
  // A null system is allowed here: AddModule then uses flows of 0 and the lookups get a null
  // pointer for the system.
  for (INT_PTR i = 0; i < arModules.GetSize(); i++)
    AddModule(pSystem, arModules[i], dbPercent, ProjectSummerDry(), ProjectWinterDry(), totals);
  return AtAltitude(totals);
}
