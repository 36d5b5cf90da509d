#include "MP4Map.h"

#include "MSModel.h"
#include "NILUnitMap.h"

CMP4Map::CMP4Map() : CEquipmentMap(EQUIPMENT_MP4), Model(GetMP4()) {
  NEXTEQUIPMENT1 = new CNILUnitMap(this);
  NEXTEQUIPMENT2 = new CNILUnitMap(this);
  NEXTEQUIPMENT3 = new CNILUnitMap(this);
  NEXTEQUIPMENT4 = new CNILUnitMap(this);
}

CEquipmentMap** CMP4Map::GetOutletSlot(int nOutlet) {
  switch (nOutlet) {
    case 1: return &NEXTEQUIPMENT1;
    case 2: return &NEXTEQUIPMENT2;
    case 3: return &NEXTEQUIPMENT3;
    case 4: return &NEXTEQUIPMENT4;
    default: return nullptr;
  }
}

CEquipmentMap* CMP4Map::GetOutlet(int nOutlet) const {
  CEquipmentMap** pSlot = const_cast<CMP4Map*>(this)->GetOutletSlot(nOutlet);
  return pSlot != nullptr ? *pSlot : nullptr;
}

CMP4Map& CMP4Map::operator=(const CMP4Map& other) {
  if (this == &other) return *this;
  CEquipmentMap::operator=(other);
  for (int i = 1; i <= 4; i++) {
    CEquipmentMap* pMine = GetOutlet(i);
    CEquipmentMap* pTheirs = other.GetOutlet(i);
    if (pMine != nullptr && pTheirs != nullptr) pMine->operator=(*pTheirs);
  }
  Count = other.Count;
  Model = other.Model;
  return *this;
}

CMP4Map::~CMP4Map() {
  for (int i = 1; i <= 4; i++) DeleteEmptyOutlet(*GetOutletSlot(i));
  m_pDrawMp4Map = nullptr;
}
