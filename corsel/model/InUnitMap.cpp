#include "InUnitMap.h"

#include "Unit.h"

CInUnitMap::CInUnitMap() : CEquipmentMap(EQUIPMENT_IN) {}

CInUnitMap::~CInUnitMap() {
  delete m_pOwnUnit;
  m_pOwnUnit = nullptr;
  m_pUnit = nullptr;
  m_pDrawInMap = nullptr;
  m_pElectricInEntity = nullptr;
}
