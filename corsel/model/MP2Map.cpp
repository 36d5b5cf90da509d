#include "MP2Map.h"

#include "NILUnitMap.h"

CMP2Map::CMP2Map() : CEquipmentMap(EQUIPMENT_MP2) {
  LEFT_EQUIPMENT = new CNILUnitMap(this);
  RIGHT_EQUIPMENT = new CNILUnitMap(this);
}

CMP2Map& CMP2Map::operator=(const CMP2Map& other) {
  if (this == &other) return *this;
  CEquipmentMap::operator=(other);
  if (LEFT_EQUIPMENT != nullptr && other.LEFT_EQUIPMENT != nullptr) LEFT_EQUIPMENT->operator=(*other.LEFT_EQUIPMENT);
  if (RIGHT_EQUIPMENT != nullptr && other.RIGHT_EQUIPMENT != nullptr) RIGHT_EQUIPMENT->operator=(*other.RIGHT_EQUIPMENT);
  Model = other.Model;
  m_szModel2 = other.m_szModel2;
  return *this;
}

CMP2Map::~CMP2Map() {
  DeleteEmptyOutlet(RIGHT_EQUIPMENT);
  DeleteEmptyOutlet(LEFT_EQUIPMENT);
  m_pDrawMp2Map = nullptr;
}
