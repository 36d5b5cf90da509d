// The AHU branch joint (type code 7): merges a left and a right input (kits
// or further AHU branch joints) into one outlet that leads on to the AHU.
// Layout, lines, loads and the symbol come with the AHU code.
#pragma once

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

  CEquipmentMap* LAST_RIGHT_EQUIPMENT = nullptr;
  CEquipmentMap* LAST_LEFT_EQUIPMENT = nullptr;
  CEquipmentMap* NEXTEQUIPMENT;
  CDrawAHUMP2Map* m_pDrawAHUMP2Map = nullptr;
  CString Model;
};
