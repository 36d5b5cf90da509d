// The AHU branch joint (type code 7): merges a left and a right input (kits
// or further AHU branch joints) into one outlet that leads on to the AHU.
// Chains of kits and joints grow to the right along the right inputs; the
// left input comes in from another height.
#pragma once

#include <initializer_list>

#include "EquipmentMap.h"

class CDrawAHUMP2Map;

class AFX_EXT_CLASS CAHUMP2Map : public CEquipmentMap {
 public:
  CAHUMP2Map();
  CAHUMP2Map(const CAHUMP2Map&) = delete;
  // The base assignment and the model.
  CAHUMP2Map& operator=(const CAHUMP2Map& other);
  using CEquipmentMap::operator=;
  ~CAHUMP2Map() override;

  // Places the outlet 120 units to the right of the joint; the result is the
  // last node placed, or the node that ends the joint's line.
  CEquipmentMap* CalculateNextEquipmentPoint() override;
  // Adds the line of the joint's own pipe to its outlet.
  void DrawLine() override;
  // Toward another AHU branch joint the kits' loads upstream, toward an AHU
  // the AHU's load, else 0 (kW).
  double GetLoad() override;
  // Takes its piping symbol, and that of an empty outlet, out of the editor.
  void DeleteAllEntity() override;

  // Adds the capacity ranges (kW) of the kits upstream; always 1.
  int GetAhuBoxCapacityRange(double& dbMin, double& dbMax);
  // The summed loads (kW) of the kits upstream.
  double GetLinkAhuBoxLoad();
  // Adds the line that comes into this joint's left input from the node whose
  // right point is ptFrom, labelled with this joint's pipe by the editor's
  // pipe-label mode; the line is bound to the pipe nSelector of pLineNode.
  void AddLeftInputLine(CPoint ptFrom, CEquipmentMap* pLineNode, int nSelector);

  // The piping symbol, placed with its left centre at the joint's left point.
  CDrawAHUMP2Map* CreateDrawEntity();

  CEquipmentMap* LAST_RIGHT_EQUIPMENT = nullptr;
  CEquipmentMap* LAST_LEFT_EQUIPMENT = nullptr;
  CEquipmentMap* NEXTEQUIPMENT;
  CDrawAHUMP2Map* m_pDrawAHUMP2Map = nullptr;
  CString Model;
};

// Places an outlet of a kit or AHU branch joint with its left point 120
// units to the right of the holder's right point.
void PlaceAhuOutlet(CEquipmentMap* pFrom, CEquipmentMap* pOutlet);
// The label of a pipe in the editor's pipe-label mode: 0 numbers and length,
// 1 sizes and length (the length alone while a size is missing), else none.
CString AhuPipeLabel(const PIPE& pipe, int nMode);
