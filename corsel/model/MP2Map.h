// The two-way branch joint (type code 2): a right outlet that continues the
// run and a left outlet that branches off below: the left branch drops below
// everything that hangs on the right outlet.
#pragma once

#include "EquipmentMap.h"

class CDrawMp2Map;

class AFX_EXT_CLASS CMP2Map : public CEquipmentMap {
 public:
  CMP2Map();
  CMP2Map(const CMP2Map&) = delete;
  // The base assignment, the outlets' nodes from the other joint's (through
  // the base assignment), then both models.
  CMP2Map& operator=(const CMP2Map& other);
  using CEquipmentMap::operator=;
  ~CMP2Map() override;

  CString& GetModel2() { return m_szModel2; }

  CEquipmentMap* CalculateNextEquipmentPoint() override;
  void DrawLine() override;
  // The sum over the left, then the right outlet of the loads (or actual
  // capacities) of indoor units, AHU kits, joints, boxes and distributors.
  double GetLoad() override;
  double GetActualCapcity() override;
  void DeleteAllEntity() override;
  void DrawLine(int, CDC*) {}

  // A new piping symbol at the left point (an existing one is kept by the diagram).
  CDrawMp2Map* CreateDrawEntity();
  // Before a new node goes into the right or the left outlet: the outlet
  // node's symbol leaves the diagram.
  void ConnectMainOutlet();
  void ConnectBranchOutlet();
  // Vertical spacing counts: of the right outlet's node, and of both outlets' nodes.
  int GetRightOutletMp2Count();
  int GetBranchAllMp2Count();
  // 1 when a mode-selection box hangs below the joint through branch joints.
  int IsHaveMSBoxBelow();
  // The number of branch joints below this one, reached through joints only.
  int GetMp2CountBelow();

  CString Model;
  CString m_szModel2;
  CEquipmentMap* RIGHT_EQUIPMENT;
  CEquipmentMap* LEFT_EQUIPMENT;
  CDrawMp2Map* m_pDrawMp2Map = nullptr;
};
