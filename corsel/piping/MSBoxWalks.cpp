/*
 * Finds mode-selection boxes by climbing parent links, either from a given node or from the indoor
 * unit that carries a zone's controller.
 */
#include "MSBoxWalks.h"

#include "InUnitMap.h"
#include "TreeWalk.h"
#include "UnitSystem.h"

CEquipmentMap* FindMSBoxAbove(CEquipmentMap* pNode) {
  if (!pNode) return nullptr;
  CEquipmentMap* pAbove = pNode->m_pParent;
  // The step limit ends the climb even if the parent links form a loop. It starts at the parent,
  // so a box passed in is not its own result.
  for (int nSteps = TreeWalkLimit(pNode->GetUnitSystem()); pAbove && nSteps > 0; nSteps--) {
    if (pAbove->getType() == EQUIPMENT_MS) return pAbove;
    if (pAbove->getType() == EQUIPMENT_OUT) return nullptr;
    pAbove = pAbove->m_pParent;
  }
  return nullptr;
}

CEquipmentMap* FindCopyMSMap(int nControlZoneNo, CString& szControlModel, CUnitSystem* pSystem) {
  if (!pSystem || pSystem->GetConnectPipeStyle() != 1) return nullptr;
  for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++) {
    CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
    if (!pNode || pNode->getType() != EQUIPMENT_IN) continue;
    auto* pUnit = static_cast<CInUnitMap*>(pNode);
    if (!pUnit->m_bZoneController || pUnit->m_nControlZoneNo != nControlZoneNo) continue;
    // Set before the climb, so the caller gets the controller model even when no box is found.
    szControlModel = pUnit->m_szControlModel;
    return FindMSBoxAbove(pUnit);
  }
  return nullptr;
}
