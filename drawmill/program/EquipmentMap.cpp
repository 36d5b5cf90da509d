#include "EquipmentMap.h"

CEquipmentMap::CEquipmentMap(int nStyle) : m_nStyle(nStyle) {
  switch (nStyle) {
    case 1: m_nWidth = 80; m_nHeight = 36; break;
    case 0: m_nWidth = 56; m_nHeight = 66; break;
    case 2:
    case 3:
    case 4: m_nWidth = 50; m_nHeight = 24; break;
    case -1: m_nWidth = 80; m_nHeight = 25; break;
    default: break;
  }
}

CEquipmentMap::~CEquipmentMap() = default;

void CEquipmentMap::MakeOwnOutlets() {
  for (int i = 0; i < GetOutletSlotCount() && i < 6; ++i) *GetOutletSlot(i) = m_pOwnOutlet[i] = new CNILUnitMap(this);
}

void CEquipmentMap::FillEmptyOutlets() {
  for (int i = 0; i < GetOutletSlotCount() && i < 6; ++i)
    if (*GetOutletSlot(i) == nullptr) *GetOutletSlot(i) = m_pOwnOutlet[i] = new CNILUnitMap(this);
}

bool CEquipmentMap::HoldsOwnOutlet(int i) {
  CEquipmentMap** slot = GetOutletSlot(i);
  return slot != nullptr && i < 6 && *slot != nullptr && *slot == m_pOwnOutlet[i];
}

void CEquipmentMap::SetOutlet(int i, CEquipmentMap* pNode) {
  CEquipmentMap** slot = GetOutletSlot(i);
  if (slot == nullptr) return;
  if (HoldsOwnOutlet(i)) {
    delete *slot;
    m_pOwnOutlet[i] = nullptr;
  }
  *slot = pNode;
}

void CEquipmentMap::DeleteOwnOutlets() {
  for (int i = 0; i < GetOutletSlotCount() && i < 6; ++i) {
    if (HoldsOwnOutlet(i)) {
      delete *GetOutletSlot(i);
      *GetOutletSlot(i) = nullptr;
    }
    m_pOwnOutlet[i] = nullptr;
  }
}

CNILUnitMap::CNILUnitMap(CEquipmentMap* pParent) : CEquipmentMap(-1) { m_pParent = pParent; }

COutUnitMap::COutUnitMap(bool bOwnOutlets) : CEquipmentMap(0) {
  if (bOwnOutlets) MakeOwnOutlets();
}
COutUnitMap::~COutUnitMap() { DeleteOwnOutlets(); }

CInUnitMap::CInUnitMap() : CEquipmentMap(1) {}

CMP2Map::CMP2Map(bool bOwnOutlets) : CEquipmentMap(2) {
  if (bOwnOutlets) MakeOwnOutlets();
}
CMP2Map::~CMP2Map() { DeleteOwnOutlets(); }

CMP4Map::CMP4Map(bool bOwnOutlets) : CEquipmentMap(3) {
  if (bOwnOutlets) MakeOwnOutlets();
}
CMP4Map::~CMP4Map() { DeleteOwnOutlets(); }

CMSMap::CMSMap(bool bOwnOutlets) : CEquipmentMap(4) {
  if (bOwnOutlets) MakeOwnOutlets();
}
CMSMap::~CMSMap() { DeleteOwnOutlets(); }

CAHUBoxMap::CAHUBoxMap(bool bOwnOutlets) : CEquipmentMap(5) {
  if (bOwnOutlets) MakeOwnOutlets();
}
CAHUBoxMap::~CAHUBoxMap() { DeleteOwnOutlets(); }

CAHUMap::CAHUMap(CEquipmentMap* pParent) : CEquipmentMap(6), m_pUnit(new CUnit) { m_pParent = pParent; }
CAHUMap::~CAHUMap() {
  delete m_pUnit;
  for (auto*& p : m_pLast) p = nullptr;
}

CAHUMP2Map::CAHUMP2Map(bool bOwnOutlets) : CEquipmentMap(7) {
  if (bOwnOutlets) MakeOwnOutlets();
}
CAHUMP2Map::~CAHUMP2Map() { DeleteOwnOutlets(); }

CEquipmentMap* CreateEquipmentMap(int nStyle, bool bOwnOutlets) {
  switch (nStyle) {
    case -1: return new CNILUnitMap(nullptr);
    case 0: return new COutUnitMap(bOwnOutlets);
    case 1: return new CInUnitMap;
    case 2: return new CMP2Map(bOwnOutlets);
    case 3: return new CMP4Map(bOwnOutlets);
    case 4: return new CMSMap(bOwnOutlets);
    case 5: return new CAHUBoxMap(bOwnOutlets);
    case 6: return new CAHUMap(nullptr);
    case 7: return new CAHUMP2Map(bOwnOutlets);
    default: return nullptr;
  }
}
