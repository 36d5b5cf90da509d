#include "NILUnitMap.h"

#include "EquipmentSymbols.h"

CNILUnitMap::CNILUnitMap(CEquipmentMap* pParent) : CEquipmentMap(EQUIPMENT_NIL) { m_pParent = pParent; }

CNILUnitMap::~CNILUnitMap() { m_pDrawNILUnitMap = nullptr; }

CDrawNILUnitMap* CNILUnitMap::CreateDrawEntity() {
  m_pDrawNILUnitMap = new CDrawNILUnitMap(this);
  m_pDrawNILUnitMap->SetPoint(m_LeftPt);
  return m_pDrawNILUnitMap;
}
