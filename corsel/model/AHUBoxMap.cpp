#include "AHUBoxMap.h"

#include "NILUnitMap.h"

CAHUBoxMap::CAHUBoxMap(CEquipmentMap* pParent) : CEquipmentMap(EQUIPMENT_AHUBOX) {
  m_pParent = pParent;
  NEXTEQUIPMENT = new CNILUnitMap(this);
}

CAHUBoxMap& CAHUBoxMap::operator=(const CAHUBoxMap& other) {
  if (this == &other) return *this;
  CEquipmentMap::operator=(other);
  Model = other.Model;
  m_szModel2 = other.m_szModel2;
  m_pElectricAhuBoxEntity = nullptr;
  return *this;
}

CAHUBoxMap::~CAHUBoxMap() {
  DeleteEmptyOutlet(NEXTEQUIPMENT);
  m_pDrawAHUBoxMap = nullptr;
  m_pElectricAhuBoxEntity = nullptr;
}
