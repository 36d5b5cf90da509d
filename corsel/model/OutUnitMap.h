// The outdoor-unit node (type code 0), the root of a system's tree. It refers
// to the system's own outdoor-unit record. Layout, pipe line, symbols and the
// combination's actual capacity come with the node kinds' drawing code.
#pragma once

#include "EquipmentMap.h"

class CDrawOutMap;
class CElectricOutEntity;
class COutUnit;

class AFX_EXT_CLASS COutUnitMap : public CEquipmentMap {
 public:
  COutUnitMap();
  COutUnitMap(const COutUnitMap&) = delete;
  COutUnitMap& operator=(const COutUnitMap&) = delete;
  using CEquipmentMap::operator=;
  ~COutUnitMap() override;

  void SetOutUnit(COutUnit* pOutUnit) { m_pOutUnit = pOutUnit; }
  COutUnit* GetOutUnit() const { return m_pOutUnit; }

  CEquipmentMap* NEXTEQUIPMENT;  // the one outlet
  CDrawOutMap* m_pDrawOutMap = nullptr;
  CPoint m_ElePoint;  // position of the wiring symbol
  CElectricOutEntity* m_pElectricOutEntity = nullptr;
  COutUnit* m_pOutUnit = nullptr;  // the system's record, not owned
};
