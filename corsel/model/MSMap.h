// The mode-selection box (type code 4) of a three-pipe system: up to six
// ports, each feeding a group of indoor units, and a main outlet that lets the
// refrigerant run on past the box. Layout, lines, loads, port clearing and the
// symbols come with the node kinds' code.
#pragma once

#include "EquipmentMap.h"

class CDrawMSMap;
class CElectricMSEntity;

class AFX_EXT_CLASS CMSMap : public CEquipmentMap {
 public:
  // With the three-pipe style 1 the six ports and the main outlet get empty
  // outlets and Count is 2; with any other style they stay null.
  explicit CMSMap(int nConnectPipeStyle);
  CMSMap(const CMSMap&) = delete;
  // The base assignment, the ports' and the main outlet's nodes from the other
  // box's (through the base assignment), the model and Count; the wiring
  // symbol pointer becomes null.
  CMSMap& operator=(const CMSMap& other);
  using CEquipmentMap::operator=;
  ~CMSMap() override;

  CString getModel() const { return Model; }
  int GetCount() const { return Count; }
  // Stores the port count. The picture of the box's symbol follows its model,
  // which the symbol code applies.
  void SetCount(int nCount) { Count = nCount; }
  // The node of port index + 1; null for an index below 0, above Count or
  // above 5.
  CEquipmentMap* getNextEquipmentMap(int nIndex);
  // Port 1 to 6, or the main outlet for 7, and its address; null otherwise.
  CEquipmentMap* GetPort(int nPort) const;
  CEquipmentMap** GetPortSlot(int nPort);

  CString Model;
  CEquipmentMap* NEXTEQUIPMENT1 = nullptr;
  CEquipmentMap* NEXTEQUIPMENT2 = nullptr;
  CEquipmentMap* NEXTEQUIPMENT3 = nullptr;
  CEquipmentMap* NEXTEQUIPMENT4 = nullptr;
  CEquipmentMap* NEXTEQUIPMENT5 = nullptr;
  CEquipmentMap* NEXTEQUIPMENT6 = nullptr;
  CEquipmentMap* NEXTEQUIPMENT_MAIN = nullptr;
  CDrawMSMap* m_pDrawMSMap = nullptr;
  CElectricMSEntity* m_pElectricMSEntity = nullptr;
  CPoint m_ElePoint;  // position of the wiring symbol
  int MAIN_MS = 0;    // 1 when the main outlet is in use
  int Count = 2;      // ports in use, 1 to 6
};
