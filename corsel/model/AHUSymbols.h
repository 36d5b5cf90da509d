// The piping symbols of the AHU kinds: the kit (kind 6), the AHU (kind 7) and
// the AHU branch joint (kind 8). Each shows its node's picture with its number
// and model, or the AHU's name, model and capacities, and owns the node's
// property dialog.
#pragma once

#include "EquipmentEntity.h"

class CAHUBoxMap;
class CAHUMap;
class CAHUMP2Map;

class AFX_EXT_CLASS CDrawAHUBoxMap : public CEquipmentEntity {
 public:
  explicit CDrawAHUBoxMap(CAHUBoxMap* pMap);
  ~CDrawAHUBoxMap() override;

  // Moves the kit to the rectangle's left centre and draws picture, number,
  // model and error mark.
  void Draw(CDC* pDC, CRect rect) override;

  CAHUBoxMap* m_pMap;  // not owned
};

class AFX_EXT_CLASS CDrawAHUMap : public CEquipmentEntity {
 public:
  explicit CDrawAHUMap(CAHUMap* pMap);
  ~CDrawAHUMap() override;

  // Moves the AHU to the rectangle's left centre and draws picture, name,
  // model text, capacities and error mark.
  void Draw(CDC* pDC, CRect rect) override;
  // The load and the actual capacity in the display load unit: "load
  // unit(actual unit)".
  CString GetCapacityText() const;

  CAHUMap* m_pMap;  // not owned
};

class AFX_EXT_CLASS CDrawAHUMP2Map : public CEquipmentEntity {
 public:
  explicit CDrawAHUMP2Map(CAHUMP2Map* pMap);
  ~CDrawAHUMP2Map() override;

  // Moves the joint to the rectangle's left centre and draws picture, number,
  // model and error mark.
  void Draw(CDC* pDC, CRect rect) override;

  CAHUMP2Map* m_pMap;  // not owned
};
