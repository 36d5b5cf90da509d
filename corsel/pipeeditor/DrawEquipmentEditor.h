// The piping-diagram editor: the editor of a system's piping tree, and the
// nodes it holds for pasting.
#pragma once

#include "DrawEditor.h"

class CInUnitMap;
class CMSMap;
class CMP2Map;
class CMP4Map;

class AFX_EXT_CLASS CDrawEquipmentEditor : public CDrawEditor {
 public:
  CDrawEquipmentEditor() = default;
  ~CDrawEquipmentEditor() override = default;

  // The copied indoor unit, mode-selection box, two-way branch joint and
  // four-way distributor box held for pasting; null when none is held.
  CInUnitMap* GetCopyInUnitMap() const { return m_pCopyInUnitMap; }
  CMSMap* GetCopyMSMap() const { return m_pCopyMSMap; }
  CMP2Map* GetCopyMP2Map() const { return m_pCopyMP2Map; }
  CMP4Map* GetCopyMP4Map() const { return m_pCopyMP4Map; }

 protected:
  CInUnitMap* m_pCopyInUnitMap = nullptr;
  CMSMap* m_pCopyMSMap = nullptr;
  CMP2Map* m_pCopyMP2Map = nullptr;
  CMP4Map* m_pCopyMP4Map = nullptr;
};
