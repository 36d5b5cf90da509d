// What the capacity step reads from the outdoor performance tables, the
// altitude table and the system's actual-capacity sums, in one place.
#pragma once

#include <map>
#include <string>

#include "InUnitMap.h"
#include "Language.h"
#include "SystemPerformance.h"
#include "PipingNodes.h"
#include "RowData.h"
#include "UnitSystem.h"

// The system's correction factors (m_dbCorrectFactor, 1.0 when the system is
// made) that the capacity step writes.
enum SystemFactorIndex {
  FACTOR_IU_ALTITUDE = 0,
  FACTOR_OU_ALTITUDE = 1,
  FACTOR_COOL_PIPING_CALC = 2,
  FACTOR_HEAT_PIPING_CALC = 3,
  FACTOR_COOL_PIPING = 4,
  FACTOR_HEAT_PIPING = 5,
};

struct SystemFactors {
  explicit SystemFactors(CUnitSystem* pSystem)
      : dbIndoorAltitude(pSystem->m_dbCorrectFactor[FACTOR_IU_ALTITUDE]),
        dbOutdoorAltitude(pSystem->m_dbCorrectFactor[FACTOR_OU_ALTITUDE]),
        dbCoolCalc(pSystem->m_dbCorrectFactor[FACTOR_COOL_PIPING_CALC]),
        dbHeatCalc(pSystem->m_dbCorrectFactor[FACTOR_HEAT_PIPING_CALC]),
        dbCool(pSystem->m_dbCorrectFactor[FACTOR_COOL_PIPING]),
        dbHeat(pSystem->m_dbCorrectFactor[FACTOR_HEAT_PIPING]) {}
  double& dbIndoorAltitude;
  double& dbOutdoorAltitude;
  double& dbCoolCalc;
  double& dbHeatCalc;
  double& dbCool;
  double& dbHeat;
};

inline SystemFactors FactorsOf(CUnitSystem* pSystem) { return SystemFactors(pSystem); }

// The design indoor temperature of a room row (°C).
inline double RowIndoorTemperature(CRowData* pRow) { return pRow->GetIndoorWetTemp(); }

// ---- The outdoor performance tables and the altitude factors ----
inline double OutdoorCoolLoad(CUnitSystem* pSystem, double dbRatio, double dbOutdoor, double dbIndoor,
                              const CString& szModel, double dbWaterFlow, int bPowerInput) {
  return GetOutUnitCoolLoad(pSystem, dbRatio, dbOutdoor, dbIndoor, szModel, dbWaterFlow, bPowerInput);
}
inline double OutdoorSensibleCoolLoad(CUnitSystem* pSystem, double dbRatio, double dbOutdoor, double dbIndoor,
                                      const CString& szModel) {
  return GetOutUnitSHCoolLoad(pSystem, dbRatio, dbOutdoor, dbIndoor, szModel);
}
inline double OutdoorHeatLoad(CUnitSystem* pSystem, double dbRatio, double dbOutdoor, double dbIndoor,
                              const CString& szModel, double dbWaterFlow, int bPowerInput) {
  return GetOutUnitHeatLoad(pSystem, dbRatio, dbOutdoor, dbIndoor, szModel, dbWaterFlow, bPowerInput);
}
inline int OutdoorTempOutOfRange(CUnitSystem* pSystem, const CString& szModel, CString& szMessage) {
  return IsSummerDBTOrWaterInletTempExceedTempRange(pSystem, szModel, szMessage);
}
inline double OutdoorAltitudeFactor(double dbMetre) { return g_pLanguage ? g_pLanguage->m_Altitude.GetOUFactor(dbMetre) : 1; }
inline double IndoorAltitudeFactor(double dbMetre) { return g_pLanguage ? g_pLanguage->m_Altitude.GetIUFactor(dbMetre) : 1; }

// ---- The system's actual-capacity sums (kW) ----
// Every indoor unit's actual capacities at its design conditions, once per
// run: units of one model under the same conditions share one evaluation.
inline void CalActualCapacities(CUnitSystem* pSystem) {
  std::map<std::wstring, const CUnit*> evaluated;
  for (CEquipmentMap* pNode : SystemNodes(pSystem, 0)) {
    CUnit* pUnit = pNode->getType() == EQUIPMENT_IN ? UnitRecordOf(pNode) : nullptr;
    if (!pUnit) continue;
    CString szKey = port::PointFormat(
        L"%s|%s|%s|%s|%s|%d|%s|%s|%s|%.17g|%.17g|%d|%s|%.17g|%d", pUnit->m_szModel.GetString(),
        pUnit->m_szContents.GetString(), pUnit->m_szProductName.GetString(), pUnit->m_szRefrigerant.GetString(),
        pUnit->m_szSeries.GetString(), pUnit->m_nFanSpeed, pUnit->m_szCoolDBT.GetString(),
        pUnit->m_szCoolRH.GetString(), pUnit->m_szCoolWBT.GetString(), pUnit->m_dbCoolRTC, pUnit->m_dbCoolRSC,
        pUnit->m_nCoolSafelyFactor, pUnit->m_szHeatDBT.GetString(), pUnit->m_dbHeatRTC, pUnit->m_nHeatSafelyFactor);
    const std::wstring key(szKey.GetString());
    auto found = evaluated.find(key);
    if (found == evaluated.end()) {
      pUnit->CalActualCapacity();
      evaluated[key] = pUnit;
      continue;
    }
    pUnit->m_dbATH = found->second->m_dbATH;
    pUnit->m_dbASH = found->second->m_dbASH;
    pUnit->m_dbAHC = found->second->m_dbAHC;
  }
}

// The sums of the indoor units' actual capacities, as evaluated this run
// (CUnitSystem::CalAllATH, CalAllASH and CalAllAHC without evaluating again).
inline void SystemCalAll(CUnitSystem* pSystem) {
  double dbTH = 0, dbSH = 0, dbHC = 0;
  for (CEquipmentMap* pNode : SystemNodes(pSystem, 0)) {
    CUnit* pUnit = pNode->getType() == EQUIPMENT_IN ? UnitRecordOf(pNode) : nullptr;
    if (!pUnit) continue;
    dbTH += pUnit->m_dbATH;
    dbSH += pUnit->m_dbASH;
    dbHC += pUnit->m_dbAHC;
  }
  pSystem->m_dbAllATH = dbTH;
  pSystem->m_dbAllASH = dbSH;
  pSystem->m_dbAllAHC = dbHC;
}
