// The node kinds the wiring diagram walks: an indoor unit or an AHU kit, or null.
#pragma once

#include "AHUBoxMap.h"
#include "InUnitMap.h"

namespace wiring {

inline CInUnitMap* AsInUnit(CEquipmentMap* pNode) {
  return pNode != nullptr && pNode->getType() == EQUIPMENT_IN ? static_cast<CInUnitMap*>(pNode) : nullptr;
}

inline CAHUBoxMap* AsKit(CEquipmentMap* pNode) {
  return pNode != nullptr && pNode->getType() == EQUIPMENT_AHUBOX ? static_cast<CAHUBoxMap*>(pNode) : nullptr;
}

}  // namespace wiring
