// The control zones of a system's indoor units.
#include "InUnitMap.h"
#include "UnitSystem.h"

int CUnitSystem::IsUsedControlZoneNo(int nZone) const {
  for (CEquipmentMap* pNode : m_EquipmentAr) {
    auto* pIn = dynamic_cast<CInUnitMap*>(pNode);
    if (pIn != nullptr && pIn->m_nControlZoneNo == nZone) return 1;
  }
  return 0;
}

int CUnitSystem::GetDefaultControlZoneNo() const {
  int nZone = 1;
  while (IsUsedControlZoneNo(nZone)) nZone++;
  return nZone;
}

void CUnitSystem::InitAllZoneNo() {
  for (CEquipmentMap* pNode : m_EquipmentAr) {
    auto* pIn = dynamic_cast<CInUnitMap*>(pNode);
    if (pIn != nullptr && pIn->m_nControlZoneNo == -1) pIn->m_nControlZoneNo = GetDefaultControlZoneNo();
  }
}
