#include "EquipmentMap.h"

#include <new>

namespace {

// The arena of the scope that lives, if any. Under AddressSanitizer every
// node lives on the heap, so that a node used after it was deleted is seen.
thread_local CNodeArena* t_pNodeArena = nullptr;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kNodeArenas = false;
#else
constexpr bool kNodeArenas = true;
#endif

// Before each node: where it lives.
constexpr size_t kNodeHead = 16;
constexpr unsigned char kOnHeap = 0;
constexpr unsigned char kInArena = 1;
constexpr size_t kArenaBlock = 256 * 1024;

}  // namespace

void* CNodeArena::Allocate(size_t nSize) {
  nSize = (nSize + 15) & ~size_t{15};
  if (nSize > m_nFree) {
    const size_t nBlock = nSize > kArenaBlock ? nSize : kArenaBlock;
    m_blocks.push_back(std::make_unique_for_overwrite<unsigned char[]>(nBlock));
    m_pFree = m_blocks.back().get();
    m_nFree = nBlock;
  }
  void* p = m_pFree;
  m_pFree += nSize;
  m_nFree -= nSize;
  return p;
}

CNodeArenaScope::CNodeArenaScope(CNodeArena* pArena) : m_pBefore(t_pNodeArena) {
  if (kNodeArenas) t_pNodeArena = pArena;
}

CNodeArenaScope::~CNodeArenaScope() { t_pNodeArena = m_pBefore; }

void* CEquipmentMap::operator new(size_t nSize) {
  unsigned char* p;
  if (t_pNodeArena != nullptr) {
    p = static_cast<unsigned char*>(t_pNodeArena->Allocate(nSize + kNodeHead));
    p[0] = kInArena;
  } else {
    p = static_cast<unsigned char*>(::operator new(nSize + kNodeHead));
    p[0] = kOnHeap;
  }
  return p + kNodeHead;
}

void CEquipmentMap::operator delete(void* pNode, size_t nSize) noexcept {
  if (pNode == nullptr) return;
  unsigned char* p = static_cast<unsigned char*>(pNode) - kNodeHead;
  if (p[0] == kOnHeap) ::operator delete(p, nSize + kNodeHead);
}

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
