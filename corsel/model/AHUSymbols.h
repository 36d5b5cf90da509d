// The piping symbols of the AHU kinds (kit, AHU, AHU branch joint). Their
// pictures, texts and property dialogs come with the AHU code.
#pragma once

#include "EquipmentEntity.h"

class CAHUBoxMap;
class CAHUMap;
class CAHUMP2Map;

class AFX_EXT_CLASS CDrawAHUBoxMap : public CEquipmentEntity {
 public:
  explicit CDrawAHUBoxMap(CAHUBoxMap* pMap);
  ~CDrawAHUBoxMap() override;

  CAHUBoxMap* m_pMap;  // not owned
};

class AFX_EXT_CLASS CDrawAHUMap : public CEquipmentEntity {
 public:
  explicit CDrawAHUMap(CAHUMap* pMap);
  ~CDrawAHUMap() override;

  CAHUMap* m_pMap;  // not owned
};

class AFX_EXT_CLASS CDrawAHUMP2Map : public CEquipmentEntity {
 public:
  explicit CDrawAHUMP2Map(CAHUMP2Map* pMap);
  ~CDrawAHUMP2Map() override;

  CAHUMP2Map* m_pMap;  // not owned
};
