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

COutUnitMap::COutUnitMap() : CEquipmentMap(0) { MakeOwnOutlets(); }
COutUnitMap::~COutUnitMap() { DeleteOwnOutlets(); }

CInUnitMap::CInUnitMap() : CEquipmentMap(1) {}

CMP2Map::CMP2Map() : CEquipmentMap(2) { MakeOwnOutlets(); }
CMP2Map::~CMP2Map() { DeleteOwnOutlets(); }

CMP4Map::CMP4Map() : CEquipmentMap(3) { MakeOwnOutlets(); }
CMP4Map::~CMP4Map() { DeleteOwnOutlets(); }

CMSMap::CMSMap() : CEquipmentMap(4) { MakeOwnOutlets(); }
CMSMap::~CMSMap() { DeleteOwnOutlets(); }

CAHUBoxMap::CAHUBoxMap() : CEquipmentMap(5) { MakeOwnOutlets(); }
CAHUBoxMap::~CAHUBoxMap() { DeleteOwnOutlets(); }

CAHUMap::CAHUMap(CEquipmentMap* pParent) : CEquipmentMap(6), m_pUnit(new CUnit) { m_pParent = pParent; }
CAHUMap::~CAHUMap() {
  delete m_pUnit;
  for (auto*& p : m_pLast) p = nullptr;
}

CAHUMP2Map::CAHUMP2Map() : CEquipmentMap(7) { MakeOwnOutlets(); }
CAHUMP2Map::~CAHUMP2Map() { DeleteOwnOutlets(); }

CEquipmentMap* CreateEquipmentMap(int nStyle) {
  switch (nStyle) {
    case -1: return new CNILUnitMap(nullptr);
    case 0: return new COutUnitMap;
    case 1: return new CInUnitMap;
    case 2: return new CMP2Map;
    case 3: return new CMP4Map;
    case 4: return new CMSMap;
    case 5: return new CAHUBoxMap;
    case 6: return new CAHUMap(nullptr);
    case 7: return new CAHUMP2Map;
    default: return nullptr;
  }
}
