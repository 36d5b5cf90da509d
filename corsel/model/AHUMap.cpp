#include "AHUMap.h"

CAHUMap::CAHUMap(CEquipmentMap* pParent) : CEquipmentMap(EQUIPMENT_AHU) { m_pParent = pParent; }

CAHUMap& CAHUMap::operator=(const CAHUMap& other) {
  if (this == &other) return *this;
  CEquipmentMap::operator=(other);
  m_szStyle = other.m_szStyle;
  m_szModel = other.m_szModel;
  AhuName = other.AhuName;
  m_dbLoad = other.m_dbLoad;
  AhuFreshUnit = other.AhuFreshUnit;
  m_szDirection = other.m_szDirection;
  LAST_EQUIPMENT1 = LAST_EQUIPMENT2 = LAST_EQUIPMENT3 = nullptr;
  return *this;
}

CAHUMap::~CAHUMap() {
  m_pUnit = nullptr;
  m_pDrawAHUMap = nullptr;
  m_pElectricAhuEntity = nullptr;
}
