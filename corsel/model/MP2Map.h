// The two-way branch joint (type code 2): a right outlet that continues the
// run and a left outlet that branches off below. Layout, lines, loads and the
// symbol come with the node kinds' code.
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

  CString Model;
  CString m_szModel2;
  CEquipmentMap* RIGHT_EQUIPMENT;
  CEquipmentMap* LEFT_EQUIPMENT;
  CDrawMp2Map* m_pDrawMp2Map = nullptr;
};
