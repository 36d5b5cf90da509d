#include "MSMap.h"

#include "MSModel.h"
#include "NILUnitMap.h"

CMSMap::CMSMap(int nConnectPipeStyle) : CEquipmentMap(EQUIPMENT_MS), Model(GetMS02()) {
  if (nConnectPipeStyle != 1) return;
  for (int i = 1; i <= 7; i++) *GetPortSlot(i) = new CNILUnitMap(this);
}

CEquipmentMap** CMSMap::GetPortSlot(int nPort) {
  switch (nPort) {
    case 1: return &NEXTEQUIPMENT1;
    case 2: return &NEXTEQUIPMENT2;
    case 3: return &NEXTEQUIPMENT3;
    case 4: return &NEXTEQUIPMENT4;
    case 5: return &NEXTEQUIPMENT5;
    case 6: return &NEXTEQUIPMENT6;
    case 7: return &NEXTEQUIPMENT_MAIN;
    default: return nullptr;
  }
}

CEquipmentMap* CMSMap::GetPort(int nPort) const {
  CEquipmentMap** pSlot = const_cast<CMSMap*>(this)->GetPortSlot(nPort);
  return pSlot != nullptr ? *pSlot : nullptr;
}

CEquipmentMap* CMSMap::getNextEquipmentMap(int nIndex) {
  // A damaged count must not lead past the six ports.
  if (nIndex < 0 || nIndex > Count || nIndex > 5) return nullptr;
  return GetPort(nIndex + 1);
}

CMSMap& CMSMap::operator=(const CMSMap& other) {
  if (this == &other) return *this;
  CEquipmentMap::operator=(other);
  for (int i = 1; i <= 7; i++) {
    CEquipmentMap* pMine = GetPort(i);
    CEquipmentMap* pTheirs = other.GetPort(i);
    if (pMine != nullptr && pTheirs != nullptr) pMine->operator=(*pTheirs);
  }
  Model = other.Model;
  Count = other.Count;
  m_pElectricMSEntity = nullptr;
  return *this;
}

CMSMap::~CMSMap() {
  for (int i = 1; i <= 7; i++) DeleteEmptyOutlet(*GetPortSlot(i));
  m_pDrawMSMap = nullptr;
  m_pElectricMSEntity = nullptr;
}
