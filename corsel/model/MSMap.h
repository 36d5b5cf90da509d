// The mode-selection box (type code 4) of a three-pipe system: up to six
// ports, each feeding a group of indoor units, and a main outlet that lets the
// refrigerant run on past the box. The box's model chooses its picture. Every
// walk over the ports stops at the sixth port, whatever the count holds.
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
  // Stores the port count, then gives the piping symbol, when there is one,
  // the picture that the box's model chooses.
  void SetCount(int nCount);
  // The node of port index + 1; null for an index below 0, above Count or
  // above 5.
  CEquipmentMap* getNextEquipmentMap(int nIndex);
  // Port 1 to 6, or the main outlet for 7, and its address; null otherwise.
  CEquipmentMap* GetPort(int nPort) const;
  CEquipmentMap** GetPortSlot(int nPort);

  void UpdateElectricEntity() override;
  // Places the nodes of all six ports (6 down to 1) and the main outlet.
  CEquipmentMap* CalculateNextEquipmentPoint() override;
  // Runs the node's own layout when it is a joint, box, distributor or AHU kit.
  void CalculateNextEquipmentPoint(CEquipmentMap* pNode);
  void DrawLine() override;
  // The sum of the shares of ports 1 to Count and of the main outlet in use.
  double GetLoad() override;
  double GetActualCapcity() override;
  // One port's share: indoor units, boxes, joints and (for the load only) AHU kits.
  double GetLoad(CEquipmentMap* pNode);
  double GetActualCapcity(CEquipmentMap* pNode);
  void DeleteAllEntity() override;
  void DrawLine(int, CDC*) {}

  // The picture file that the box's model chooses.
  CString GetSymbolBmpFile() const;
  CDrawMSMap* CreateDrawMSMap();
  CElectricMSEntity* CreteElectricMSEntity();
  // Ports from nPort to 6: each node goes with its subtree through the system
  // and a new empty outlet, with its symbol in the diagram, takes its place.
  void DeleteEntity(int nPort);
  // The same for the main outlet, when bDelete is true.
  void DeleteSubMS(bool bDelete);
  // Before a new node goes into a port (1 to 6, 7 the main outlet): the node's
  // symbol leaves the diagram.
  void DeleteNext(CEquipmentMap* pNode);
  void DeleteNext(int nPort);
  // Vertical spacing counts: of a node in a port, of the whole box, and the
  // position count of port k.
  int GetBranchAllMp2Count(CEquipmentMap* pNode);
  int GetBranchAllMp2Count();
  int GetBranchAllMp2Count(int nPort);
  // The number of two-way branch joints directly behind the box.
  int GetMP2CountAfterMS();
  // Ports 1 to Count, never past the sixth.
  int PortsInUse() const;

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

// Appends the indoor units and AHU kits on the box's ports 1 to its port count,
// in port order; a branch joint is walked, its outlet that stands earlier in
// the system's node list first.
AFX_EXT_API void GetMSLinkedInUnits(CMSMap* pBox, CArray<CEquipmentMap*, CEquipmentMap*>& arUnits);
