// The outdoor-unit node (type code 0), the root of a system's tree. It refers
// to the system's own outdoor-unit record, places its child, draws the pipe to
// it, makes its piping and wiring symbols and computes the combination's
// actual capacity.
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

  void UpdateElectricEntity() override;
  // Places the outlet node 40 down and 88 right of the bottom point and runs
  // its layout.
  CEquipmentMap* CalculateNextEquipmentPoint() override;
  // The pipe line from the bottom point to the outlet node.
  void DrawLine() override;
  void DeleteAllEntity() override;
  void DrawLine(int, CDC*) {}

  // A new piping symbol at the left point; the previous one goes first.
  CDrawOutMap* CreateDrawEntity();
  // The wiring symbol: the modules' pictures and fuses of a combination, or
  // the unit's one picture; titled with the unit's number text.
  CElectricOutEntity* CreateElectricEntity();
  // Before a new node goes into the outlet: the outlet node's symbol leaves the diagram.
  void ConnectOutlet();
  // The module pictures and fuse texts of the combination; 1 when it has more
  // than one module.
  int GetModuleSymbolFiles(CStringArray& arPictures, CStringArray& arFuses);
  // The combination's actual cooling and heating capacities into the record's
  // texts, at a connection ratio of 100 %.
  void CalActiveLoad();

  CEquipmentMap* NEXTEQUIPMENT;  // the one outlet
  CDrawOutMap* m_pDrawOutMap = nullptr;
  CPoint m_ElePoint;  // position of the wiring symbol
  CElectricOutEntity* m_pElectricOutEntity = nullptr;
  COutUnit* m_pOutUnit = nullptr;  // the system's record, not owned
};
