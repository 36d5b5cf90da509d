#include "EquipmentMap.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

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

// The blocks of the arenas: cut one after the other from one region of the
// process, asked for in huge pages (the nodes of a large project then take a
// few entries of the processor's address cache instead of one per 4 KB
// page), and kept for the next arena when one is deleted. The region is
// reserved once and committed only as it is used; once it is used up,
// blocks come from the heap.
class CBlockRegion {
 public:
  static constexpr size_t kBytes = size_t{64} << 20;
  static constexpr size_t kHugePage = size_t{2} << 20;

  CBlockRegion() {
    void* p = ::mmap(nullptr, kBytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                     -1, 0);
    if (p == MAP_FAILED) return;
    // Aligned to a huge page, so that the blocks fill whole ones.
    const auto n = reinterpret_cast<uintptr_t>(p);
    m_pBase = reinterpret_cast<unsigned char*>((n + kHugePage - 1) & ~(kHugePage - 1));
    ::madvise(m_pBase, kBytes, MADV_HUGEPAGE);
  }

  // A block of kArenaBlock bytes, or null once the region is used up.
  unsigned char* Take() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_kept.empty()) {
      unsigned char* p = m_kept.back();
      m_kept.pop_back();
      return p;
    }
    if (m_pBase == nullptr || m_nUsed + kArenaBlock > kBytes) return nullptr;
    unsigned char* p = m_pBase + m_nUsed;
    m_nUsed += kArenaBlock;
    return p;
  }
  bool Holds(const unsigned char* p) const { return m_pBase != nullptr && p >= m_pBase && p < m_pBase + kBytes; }
  void Keep(unsigned char* p) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_kept.push_back(p);
  }

 private:
  std::mutex m_mutex;
  unsigned char* m_pBase = nullptr;
  size_t m_nUsed = 0;
  std::vector<unsigned char*> m_kept;
};

// Never deleted: an arena may give its blocks back while the process ends.
CBlockRegion& Blocks() {
  static CBlockRegion* pRegion = new CBlockRegion;
  return *pRegion;
}

}  // namespace

CNodeArena::~CNodeArena() {
  for (unsigned char* p : m_blocks) {
    if (Blocks().Holds(p))
      Blocks().Keep(p);
    else
      delete[] p;
  }
}

void* CNodeArena::Allocate(size_t nSize) {
  nSize = (nSize + 15) & ~size_t{15};
  if (nSize > m_nFree) {
    unsigned char* pBlock = nSize <= kArenaBlock ? Blocks().Take() : nullptr;
    size_t nBlock = kArenaBlock;
    if (pBlock == nullptr) {
      nBlock = nSize > kArenaBlock ? nSize : kArenaBlock;
      pBlock = new unsigned char[nBlock];
    }
    m_blocks.push_back(pBlock);
    m_pFree = pBlock;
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

void CInUnitMap::ForgetModel() {
  for (CString* p : {&m_szModel, &m_szBMPFile, &m_szDWGFile, &m_szCapacityTH, &m_szCapacityHC, &m_szCapacitySH,
                     &m_szActualCapacityTH, &m_szActualCapacityHC, &m_szActualCapacitySH, &m_szATH, &m_szAHC, &m_szASH})
    p->Empty();
  m_ArrayGroupController.RemoveAll();
  m_ArrayStandardController.RemoveAll();
}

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
