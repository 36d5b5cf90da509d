#include "OutUnitMap.h"

#include "NILUnitMap.h"

COutUnitMap::COutUnitMap() : CEquipmentMap(EQUIPMENT_OUT), NEXTEQUIPMENT(new CNILUnitMap(this)) {
  m_Coordinate.z = 3.0;
}

COutUnitMap::~COutUnitMap() {
  DeleteEmptyOutlet(NEXTEQUIPMENT);
  NEXTEQUIPMENT = nullptr;
  m_pDrawOutMap = nullptr;
  m_pElectricOutEntity = nullptr;
  m_pOutUnit = nullptr;
}
