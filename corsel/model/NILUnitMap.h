// The empty outlet (type code -1): the placeholder in every free outlet, on
// which the user drops new equipment. The node whose outlet it fills owns it.
#pragma once

#include "EquipmentMap.h"

class CDrawNILUnitMap;

class AFX_EXT_CLASS CNILUnitMap : public CEquipmentMap {
 public:
  explicit CNILUnitMap(CEquipmentMap* pParent);
  CNILUnitMap(const CNILUnitMap&) = delete;
  CNILUnitMap& operator=(const CNILUnitMap&) = delete;
  using CEquipmentMap::operator=;
  ~CNILUnitMap() override;

  // A new piping symbol placed as 80 x 25 with its left centre at the left point.
  CDrawNILUnitMap* CreateDrawEntity();

  CDrawNILUnitMap* m_pDrawNILUnitMap = nullptr;  // piping symbol, held by the diagram once added
};
