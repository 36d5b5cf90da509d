// An indoor unit whose model is in no performance table, so that the system's
// recomputation keeps the actual capacities the test gives it.
#pragma once

#include <memory>
#include <vector>

#include "InUnitMap.h"
#include "Unit.h"
#include "UnitSystem.h"

// Adds the unit's node to the system; the unit record is kept in units. A
// fresh-air unit is of the heat-pump two-pipe series.
inline CUnit* AddNoTableIndoor(CUnitSystem& system, std::vector<std::unique_ptr<CUnit>>& units, double dbActualTH,
                               double dbActualHC, double dbModelCapacity, bool bFreshAir = false) {
  auto* pNode = new CInUnitMap;
  system.AddEquipmentMap(pNode);
  units.push_back(std::make_unique<CUnit>());
  CUnit* pUnit = units.back().get();
  pNode->m_pUnit = pUnit;
  pUnit->m_szModel = L"NO-TABLE";
  if (bFreshAir) {
    pUnit->m_szProductName = L"Fresh air unit";
    pUnit->m_szContents = L"Heat Pump";
    pUnit->m_szRefrigerant = L"R410A";
    pUnit->m_szSeries = L"VRF_2";
  }
  pUnit->m_dbATH = dbActualTH;
  pUnit->m_dbAHC = dbActualHC;
  pUnit->m_szModelCapacity.Format(L"%g", dbModelCapacity);
  return pUnit;
}
