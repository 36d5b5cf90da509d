#include "AHUMP2Map.h"

#include "NILUnitMap.h"

CAHUMP2Map::CAHUMP2Map() : CEquipmentMap(EQUIPMENT_AHUMP2), NEXTEQUIPMENT(new CNILUnitMap(this)) {}

CAHUMP2Map& CAHUMP2Map::operator=(const CAHUMP2Map& other) {
  if (this == &other) return *this;
  CEquipmentMap::operator=(other);
  Model = other.Model;
  return *this;
}

CAHUMP2Map::~CAHUMP2Map() {
  DeleteEmptyOutlet(NEXTEQUIPMENT);
  m_pDrawAHUMP2Map = nullptr;
}
