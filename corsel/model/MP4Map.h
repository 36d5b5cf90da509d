// The four-way distributor (type code 3): up to four outlets stacked below
// it, placed whatever the count of outlets in use; lines go to the outlets in use.
#pragma once

#include "EquipmentMap.h"

class CDrawMp4Map;

class AFX_EXT_CLASS CMP4Map : public CEquipmentMap {
 public:
  CMP4Map();
  CMP4Map(const CMP4Map&) = delete;
  // The base assignment, the four outlets' nodes from the other distributor's
  // (through the base assignment), Count and the model.
  CMP4Map& operator=(const CMP4Map& other);
  using CEquipmentMap::operator=;
  ~CMP4Map() override;

  // Outlet 1 to 4 and its address; null for any other number.
  CEquipmentMap* GetOutlet(int nOutlet) const;
  CEquipmentMap** GetOutletSlot(int nOutlet);

  // Places the nodes of all four outlets; their own layouts are not run.
  CEquipmentMap* CalculateNextEquipmentPoint() override;
  void DrawLine() override;
  // The sum over the four outlets of the loads (or actual capacities) of
  // indoor units, joints and boxes.
  double GetLoad() override;
  double GetActualCapcity() override;
  void DeleteAllEntity() override;
  void DrawLine(int, CDC*) {}

  CDrawMp4Map* CreateDrawMp4Map();
  // Before the piping editor replaces the node of outlet 1 to 4: its symbol
  // leaves the diagram; any other number does nothing.
  void DeleteNext(int nOutlet);

  CString Model;
  int Count = 4;  // outlets in use, 1 to 4
  CEquipmentMap* NEXTEQUIPMENT1;
  CEquipmentMap* NEXTEQUIPMENT2;
  CEquipmentMap* NEXTEQUIPMENT3;
  CEquipmentMap* NEXTEQUIPMENT4;
  CDrawMp4Map* m_pDrawMp4Map = nullptr;
};
