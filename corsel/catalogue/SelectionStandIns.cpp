/*
 * Adds up capacities and loads over a system's equipment nodes, picking the nodes by their type.
 * CalAllATH and CalAllAHC recompute the indoor units and store the totals in the system; GetAllATH
 * and GetAllAHC read those stored totals, so the recomputing has to come first. The remaining sums
 * are taken afresh from the units on each call and are not stored. A null system gives 0 or does
 * nothing.
 */
#include "SelectionStandIns.h"

#include "AHUMap.h"
#include "InUnitMap.h"
#include "Numbers.h"
#include "Project.h"
#include "Unit.h"
#include "UnitSystem.h"

namespace selection_standin {

namespace {

// Calls visit for the unit record of every indoor-unit node (type 1).
template <typename Visit>
void ForEachIndoorUnit(CUnitSystem* pSystem, Visit visit) {
  if (pSystem == nullptr) return;
  for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++) {
    CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
    // The type has to be tested before the cast below, which checks nothing itself.
    if (pNode == nullptr || pNode->getType() != EQUIPMENT_IN) continue;
    CUnit* pUnit = static_cast<CInUnitMap*>(pNode)->m_pUnit;
    if (pUnit) visit(*pUnit);
  }
}

double AhuLoads(CUnitSystem* pSystem) {
  double dbLoad = 0;
  if (pSystem == nullptr) return dbLoad;
  for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++) {
    CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
    if (pNode && pNode->getType() == EQUIPMENT_AHU) dbLoad += pNode->GetLoad();
  }
  return dbLoad;
}

}  // namespace

void CalAllATH(CUnitSystem* pSystem) {
  if (pSystem == nullptr) return;
  double dbSum = 0;
  ForEachIndoorUnit(pSystem, [&](CUnit& unit) {
    // m_dbATH is read only after the unit has recalculated. The total replaces the stored one, so
    // repeated calls don't accumulate.
    unit.CalActualCapacity();
    dbSum += unit.m_dbATH;
  });
  pSystem->m_dbAllATH = dbSum;
}

void CalAllAHC(CUnitSystem* pSystem) {
  if (pSystem == nullptr) return;
  double dbSum = 0;
  ForEachIndoorUnit(pSystem, [&](CUnit& unit) {
    unit.CalActualCapacity();
    dbSum += unit.m_dbAHC;
  });
  pSystem->m_dbAllAHC = dbSum;
}

double GetAllATH(CUnitSystem* pSystem) {
  if (pSystem == nullptr) return 0;
  return pSystem->m_dbAllATH + (pSystem->IsHaveAhuEquipment() ? AhuLoads(pSystem) : 0);
}

double GetAllAHC(CUnitSystem* pSystem) { return pSystem ? pSystem->m_dbAllAHC : 0; }

double GetAllModelCapacityTH(CUnitSystem* pSystem) {
  // Without an open project the cooling side is taken, that is, the model capacity.
  const bool bHeating = g_pProject != nullptr && g_pProject->m_nSelectByCoolOrHeat != 0;
  double dbSum = 0;
  ForEachIndoorUnit(pSystem,
                    [&](CUnit& unit) { dbSum += __tstof(bHeating ? unit.GetHeatCapacity() : unit.GetModelCapacity()); });
  // Both parts accept a null system, so the result is then 0.
  return dbSum + AhuLoads(pSystem);
}

// AHU nodes count here with their unit's cooling capacity, not with the node's load as in
// GetAllModelCapacityTH; GetAllCapacityHC leaves them out.
double GetAllCapacityTH(CUnitSystem* pSystem) {
  double dbSum = 0;
  ForEachIndoorUnit(pSystem, [&](CUnit& unit) { dbSum += __tstof(unit.GetCoolCapacity()); });
  if (pSystem == nullptr) return dbSum;
  for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++) {
    CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
    if (pNode && pNode->getType() == EQUIPMENT_AHU) dbSum += __tstof(static_cast<CAHUMap*>(pNode)->m_pUnit->GetCoolCapacity());
  }
  return dbSum;
}

double GetAllCapacityHC(CUnitSystem* pSystem) {
  double dbSum = 0;
  ForEachIndoorUnit(pSystem, [&](CUnit& unit) { dbSum += __tstof(unit.GetHeatCapacity()); });
  return dbSum;
}

int IsHaveAirUnit(CUnitSystem* pSystem) {
  int bFresh = 0;
  ForEachIndoorUnit(pSystem, [&](CUnit& unit) { bFresh |= unit.IsFreshUnit() ? 1 : 0; });
  return bFresh;
}

}  // namespace selection_standin
