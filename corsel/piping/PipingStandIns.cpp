/*
 * Answers load questions about a system by walking its equipment nodes afresh on each call. One
 * test picks out indoor units and AHUs, a second narrows them to those taking fresh air, and the
 * sums and ratios build on both. A null system gives 0 throughout.
 */
#include "PipingStandIns.h"

#include "AHUMap.h"
#include "InUnitMap.h"
#include "OutUnitMap.h"
#include "Unit.h"
#include "UnitSystem.h"

namespace piping_standin {

namespace {

bool IsIndoorLoad(CEquipmentMap* pNode) {
  return pNode && (pNode->getType() == EQUIPMENT_IN || pNode->getType() == EQUIPMENT_AHU);
}

// Dereferences pNode unchecked, so IsIndoorLoad must pass first. An indoor node without a unit
// counts as not fresh.
bool TakesFreshAir(CEquipmentMap* pNode) {
  if (pNode->getType() == EQUIPMENT_AHU) return static_cast<CAHUMap*>(pNode)->GetAhuFreshUnit() != 0;
  CUnit* pUnit = pNode->getType() == EQUIPMENT_IN ? static_cast<CInUnitMap*>(pNode)->m_pUnit : nullptr;
  return pUnit && pUnit->IsFreshUnit();
}

template <typename Filter>
double SumIndoorLoads(CUnitSystem* pSystem, Filter filter) {
  double dbLoad = 0;
  if (!pSystem) return dbLoad;
  for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++) {
    CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
    // The short-circuit keeps null nodes away from the filter.
    if (IsIndoorLoad(pNode) && filter(pNode)) dbLoad += pNode->GetLoad();
  }
  return dbLoad;
}

}  // namespace

int IsHaveFreshUnit(CUnitSystem* pSystem) {
  if (!pSystem) return 0;
  for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++) {
    CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
    if (IsIndoorLoad(pNode) && TakesFreshAir(pNode)) return 1;
  }
  return 0;
}

double GetAllInUnitLoad(CUnitSystem* pSystem) {
  return SumIndoorLoads(pSystem, [](CEquipmentMap*) { return true; });
}

double GetAllFreshUnitLoad(CUnitSystem* pSystem) { return SumIndoorLoads(pSystem, TakesFreshAir); }

double GetRatioAllFreshUnitToAllIDU(CUnitSystem* pSystem) {
  const double dbAll = GetAllInUnitLoad(pSystem);
  // Fresh loads are also in dbAll: 20 kW fresh of 50 kW gives 0.4.
  return dbAll > 0 ? GetAllFreshUnitLoad(pSystem) / dbAll : 0;
}

double GetDrawRatio(CUnitSystem* pSystem) {
  CEquipmentMap* pOut = pSystem ? pSystem->GetOutUnitMap() : nullptr;
  const double dbOut = pOut ? pOut->GetLoad() : 0;
  // Not capped at 1: 55 kW indoor over 50 kW outdoor gives 1.1.
  return dbOut > 0 ? GetAllInUnitLoad(pSystem) / dbOut : 0;
}

}  // namespace piping_standin
