#include "InterDpData.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <cwchar>
#include <functional>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <iterator>
#include <limits>
#include <mutex>
#include <new>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "FileIo.h"
#include "IDPEx.h"
#include "IDPRecord.h"
#include "NumberBytes.h"
#include "TextCodec.h"
#include "TreeFileBytes.h"
#include "TreeOut.h"
#include "win/largeblocks.h"


namespace {

// Encodings of at least this many bytes are scrambled as they are copied into
// a file's image.
constexpr size_t kScrambledCopy = 64;
// An encoding a file is written from where it lies, rather than copied into
// the file's image, from this size on (a unit's record is a few hundred bytes).
constexpr size_t kPieceBytes = 256;
constexpr size_t kMagicSize = filekit::kTreeFileMagicSize;
constexpr const char* kMagicPath = filekit::kTreeFileMagicPath;
constexpr const char* kMagicOpenFile = filekit::kTreeFileMagicOpenFile;

// A node with fewer keys than this takes a key given out of order in its
// place at once: moving a few entries costs less than sorting them later.
const int kInsertInPlaceBelow = 64;

// Eight bytes at a time where there are that many.
bool IsAscii(const unsigned char* p, size_t n) {
  size_t i = 0;
  for (uint64_t word; i + 8 <= n; i += 8) {
    std::memcpy(&word, p + i, 8);
    if (word & 0x8080808080808080ull) return false;
  }
  for (; i < n; ++i)
    if (p[i] >= 0x80) return false;
  return true;
}

// ASCII without a NUL: such a key's bytes are its characters, the same in
// every code page, and they compare and hash byte by byte.
bool IsPlainKey(const unsigned char* p, size_t n) {
  size_t i = 0;
  for (uint64_t word; i + 8 <= n; i += 8) {
    std::memcpy(&word, p + i, 8);
    if ((word & 0x8080808080808080ull) || ((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull))
      return false;
  }
  for (; i < n; ++i)
    if (p[i] >= 0x80 || p[i] == 0) return false;
  return true;
}

// Eight bytes as a number that orders as they do.
uint64_t BigEndianWord(const unsigned char* p) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

// A number back into the eight bytes it was made of.
void PutBigEndianWord(unsigned char* p, uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  std::memcpy(p, &word, 8);
}

// The first eight bytes of a key, NULs after its end, as a number that orders
// as they do.
uint64_t KeyPrefix(const unsigned char* p, size_t n) {
  if (n >= 8) return BigEndianWord(p);
  if (n == 0) return 0;
  uint64_t word = 0;
  for (size_t i = 0; i < n; ++i) word = (word << 8) | p[i];
  return word << (8 * (8 - n));
}

// Two plain keys by their prefixes first: keys without a NUL that agree on
// their padded first eight bytes are either equal and shorter than eight or
// both at least eight long.
int ComparePlainKeys(const unsigned char* a, size_t na, uint64_t nPrefixA, const unsigned char* b, size_t nb,
                     uint64_t nPrefixB) {
  if (nPrefixA != nPrefixB) return nPrefixA < nPrefixB ? -1 : 1;
  if (na <= 8 || nb <= 8) return na == nb ? 0 : (na < nb ? -1 : 1);
  const size_t n = std::min(na, nb);
  size_t i = 8;
  for (; i + 8 <= n; i += 8) {
    const uint64_t wa = BigEndianWord(a + i), wb = BigEndianWord(b + i);
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  for (; i < n; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return na == nb ? 0 : (na < nb ? -1 : 1);
}

// A key's text from its bytes in the ANSI code page; ASCII bytes are the characters.
CString KeyText(const unsigned char* p, size_t n, bool bAscii) {
  if (bAscii) return CString(std::wstring(p, p + n));
  return CString(filekit::FromAnsi(std::string(reinterpret_cast<const char*>(p), n)));
}

// Keys compare as their texts do (CString::Compare: UTF-16 order, up to a
// NUL). Plain keys' bytes are their characters, so two plain keys compare
// byte by byte, eight at a time, and the shorter of two that agree is the
// first; any other key is compared through its text.
int CompareKeys(const unsigned char* a, size_t na, bool bAsciiA, const unsigned char* b, size_t nb, bool bAsciiB) {
  if (bAsciiA && bAsciiB) {
    const size_t n = std::min(na, nb);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      const uint64_t wa = BigEndianWord(a + i), wb = BigEndianWord(b + i);
      if (wa != wb) return wa < wb ? -1 : 1;
    }
    for (; i < n; ++i)
      if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return na == nb ? 0 : (na < nb ? -1 : 1);
  }
  return KeyText(a, na, bAsciiA).Compare(KeyText(b, nb, bAsciiB).GetString());
}

// A hash of a plain key of n bytes, eight bytes at a time: its first eight
// as a number, then word(i) giving those from i on.
template <class Word>
uint32_t HashPlainWords(size_t n, uint64_t nPrefix, Word word) {
  uint64_t h = (nPrefix ^ (n * 0x9E3779B97F4A7C15ull)) * 0xFF51AFD7ED558CCDull;
  for (size_t i = 8; i < n; i += 8) {
    h ^= h >> 29;
    h = (h ^ word(i)) * 0xC4CEB9FE1A85EC53ull;
  }
  h ^= h >> 32;
  return static_cast<uint32_t>(h);
}

// Bytes 8 to 11 of a key, NULs after its end, as a number that orders as they do.
uint32_t KeySecond(const unsigned char* p, size_t n) {
  return n > 8 ? static_cast<uint32_t>(KeyPrefix(p + 8, std::min<size_t>(n - 8, 4)) >> 32) : 0;
}

// A plain key of at most this many bytes is whole in its entry.
constexpr size_t kKeyInEntry = 12;

uint32_t HashPlainKey(const unsigned char* p, size_t n, uint64_t nPrefix) {
  if (n <= kKeyInEntry) return HashPlainWords(n, nPrefix, [&](size_t) { return uint64_t(KeySecond(p, n)) << 32; });
  return HashPlainWords(n, nPrefix, [&](size_t i) { return KeyPrefix(p + i, std::min<size_t>(8, n - i)); });
}

// A hash of a key's text up to a NUL, equal for keys that compare equal: a
// key whose text up to a NUL is ASCII hashes as the plain key of that text.
uint32_t HashKey(const unsigned char* p, size_t n, bool bPlain, uint64_t nPrefix) {
  if (bPlain) return HashPlainKey(p, n, nPrefix);
  const CString text = KeyText(p, n, false);
  std::string ascii;
  for (const wchar_t* q = text.GetString(); *q; ++q) {
    if (static_cast<unsigned long>(*q) >= 0x80) {
      uint32_t h = 2166136261u;
      for (const wchar_t* r = text.GetString(); *r; ++r) h = (h ^ static_cast<uint32_t>(*r)) * 16777619u;
      return h;
    }
    ascii.push_back(static_cast<char>(*q));
  }
  const auto* pAscii = reinterpret_cast<const unsigned char*>(ascii.data());
  return HashPlainKey(pAscii, ascii.size(), KeyPrefix(pAscii, ascii.size()));
}

short ReadShort(const unsigned char* p) { return static_cast<short>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }
uint32_t ReadUInt(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
// Little-endian numbers written in one store each.
unsigned char* PutShort(unsigned char* p, short v) {
  filekit::PutNumberBytes(p, v);
  return p + 2;
}
unsigned char* PutUInt(unsigned char* p, uint32_t v) {
  filekit::PutNumberBytes(p, v);
  return p + 4;
}

// Cuts a key path at its backslash bytes; empty segments are dropped.
std::vector<std::string> SplitPath(const char* pszPath) {
  std::vector<std::string> segments;
  if (!pszPath) return segments;
  std::string current;
  for (const char* p = pszPath; *p; ++p) {
    if (*p == '\\') {
      if (!current.empty()) segments.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(*p);
    }
  }
  if (!current.empty()) segments.push_back(std::move(current));
  return segments;
}

// Copies the few bytes of a key or a short value without a call: two
// overlapping words cover any length up to sixteen.
inline void CopyBytes(unsigned char* pTo, const unsigned char* pFrom, size_t n) {
  if (n >= 8 && n <= 16) {
    uint64_t a, b;
    std::memcpy(&a, pFrom, 8);
    std::memcpy(&b, pFrom + n - 8, 8);
    std::memcpy(pTo, &a, 8);
    std::memcpy(pTo + n - 8, &b, 8);
  } else if (n >= 4 && n < 8) {
    uint32_t a, b;
    std::memcpy(&a, pFrom, 4);
    std::memcpy(&b, pFrom + n - 4, 4);
    std::memcpy(pTo, &a, 4);
    std::memcpy(pTo + n - 4, &b, 4);
  } else if (n > 16) {
    std::memcpy(pTo, pFrom, n);
  } else {
    for (size_t i = 0; i < n; ++i) pTo[i] = pFrom[i];
  }
}

// Whether encoding the (checked) node at p again gives back its nSize bytes:
// every key is ASCII (the same in every code page) and every child's
// encoding is exactly its recorded size.
bool EncodesAsRead(const unsigned char* p, size_t nSize) {
  const size_t nLength = static_cast<size_t>(ReadShort(p));
  const short nCount = ReadShort(p + 2 + nLength);
  size_t pos = 4 + nLength;
  const size_t nTable = pos;
  for (int i = 0; i < nCount; ++i) {
    const size_t nKey = p[pos];
    if (!IsAscii(p + pos + 1, nKey)) return false;
    pos += 1 + nKey + 4;
  }
  const size_t nTableEnd = pos;
  for (size_t entry = nTable; entry < nTableEnd;) {
    const size_t nKey = p[entry];
    const size_t nChild = ReadUInt(p + entry + 1 + nKey);
    entry += 1 + nKey + 4;
    if (!EncodesAsRead(p + pos, nChild)) return false;
    pos += nChild;
  }
  return pos == nSize;
}

}  // namespace

namespace {

// Full blocks of trees gone, kept for the next trees (saving a project of
// 3,000 units builds a tree of about 15 MB, and fresh memory costs a page
// fault per page and more). Blocks are cut from regions that are never given
// back: a large block kept from a file read or written before, whose pages
// were just in use (the project's file read by its open becomes the room of
// its save), else new room of 32 MB. The pool thus keeps as
// many blocks as the trees used at once; it lives until the process ends, so
// trees freed at its end still find it.
constexpr size_t kFullBlock = 1u << 20;
constexpr size_t kNewRegion = size_t{32} << 20;
constexpr size_t kSmallestRegion = size_t{8} << 20;  // a smaller kept block stays with what keeps it

struct SBlockPool {
  std::mutex mutex;
  std::vector<unsigned char*> blocks;
};

SBlockPool& BlockPool() {
  static SBlockPool* pPool = new SBlockPool;
  return *pPool;
}

unsigned char* TakeFullBlock() {
  SBlockPool& pool = BlockPool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  if (pool.blocks.empty()) {
    size_t nRegion = 0;
    auto* pRegion = static_cast<unsigned char*>(port::TakeKeptLargeBlock(kSmallestRegion, nRegion));
    if (pRegion == nullptr) {
      pRegion = static_cast<unsigned char*>(port::TakeLargeBlock(kNewRegion));
      nRegion = kNewRegion;
    }
    if (pRegion == nullptr) throw std::bad_alloc();
    // The region's blocks, the first of them handed out first.
    for (size_t n = nRegion / kFullBlock; n > 0; --n) pool.blocks.push_back(pRegion + (n - 1) * kFullBlock);
  }
  unsigned char* pBlock = pool.blocks.back();
  pool.blocks.pop_back();
  return pBlock;
}

void GiveFullBlocks(std::vector<unsigned char*>& blocks) {
  SBlockPool& pool = BlockPool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  // Handed out again in the order they were taken.
  pool.blocks.insert(pool.blocks.end(), blocks.rbegin(), blocks.rend());
  blocks.clear();
}

}  // namespace

// The memory of a tree: nodes, keys, values and child tables of the nodes a
// root makes come from its blocks and go with them at once, when the root is
// cleared or destroyed. Bodies read from files stay here too, as the nodes
// read from them point into them.
struct CInterDpData::SArena {
  ~SArena() { Reset(); }

  void* Allocate(size_t nSize, size_t nAlign) {
    // Alignments are powers of two: the padding is a mask, not a division.
    size_t nPad = (0 - reinterpret_cast<uintptr_t>(m_pNext)) & (nAlign - 1);
    if (nSize + nPad > m_nLeft) {
      // A large request gets a block of its own; the current one stays in use.
      if (nSize + nAlign > m_nBlock / 4) {
        m_blocks.push_back(std::make_unique_for_overwrite<unsigned char[]>(nSize + nAlign));
        m_nBytes += nSize + nAlign;
        unsigned char* p = m_blocks.back().get();
        return p + ((0 - reinterpret_cast<uintptr_t>(p)) & (nAlign - 1));
      }
      if (m_nBlock == kFullBlock) {
        m_fullBlocks.push_back(TakeFullBlock());
        m_pNext = m_fullBlocks.back();
      } else {
        m_blocks.push_back(std::make_unique_for_overwrite<unsigned char[]>(m_nBlock));
        m_pNext = m_blocks.back().get();
      }
      m_nLeft = m_nBlock;
      m_nBytes += m_nBlock;
      m_nBlock = std::min<size_t>(m_nBlock * 2, kFullBlock);
      nPad = (0 - reinterpret_cast<uintptr_t>(m_pNext)) & (nAlign - 1);
    }
    unsigned char* p = m_pNext + nPad;
    m_pNext = p + nSize;
    m_nLeft -= nSize + nPad;
    return p;
  }

  template <class T>
  T* AllocateArray(size_t nCount) {
    return static_cast<T*>(Allocate(sizeof(T) * std::max<size_t>(nCount, 1), alignof(T)));
  }

  // Child tables outgrown by their nodes, by the power of two their room
  // reaches at least: the next node to grow takes one instead of fresh room
  // (a record of 80 keys would otherwise leave 8 + 16 + 32 + 64 entries behind).
  void* TakeTable(int nClass) {
    void* p = m_freeTables[nClass];
    if (p) std::memcpy(&m_freeTables[nClass], p, sizeof(void*));
    return p;
  }
  void GiveTable(void* p, int nClass) {
    std::memcpy(p, &m_freeTables[nClass], sizeof(void*));
    m_freeTables[nClass] = p;
  }

  void Reset() {
    std::fill(std::begin(m_freeTables), std::end(m_freeTables), nullptr);
    for (CIDPEx* pHandle : handles) pHandle->~CIDPEx();
    handles.clear();
    bodies.clear();
    m_blocks.clear();
    GiveFullBlocks(m_fullBlocks);
    m_pNext = nullptr;
    m_nLeft = 0;
    m_nBlock = kFirstBlock;
    m_nBytes = 0;
  }

  // The bytes of the blocks and bodies: more than the tree's encoding takes.
  size_t Bytes() const {
    size_t nBytes = m_nBytes;
    for (const auto& body : bodies) nBytes += body.size();
    return nBytes;
  }

  std::vector<filekit::CFileBytes> bodies;
  std::vector<CIDPEx*> handles;  // of the nodes in these blocks

 private:
  static constexpr size_t kFirstBlock = 4096;
  std::vector<std::unique_ptr<unsigned char[]>> m_blocks;
  std::vector<unsigned char*> m_fullBlocks;  // the pool's, back to it when the tree goes
  unsigned char* m_pNext = nullptr;
  size_t m_nLeft = 0;
  size_t m_nBlock = kFirstBlock;
  size_t m_nBytes = 0;
  void* m_freeTables[16] = {};
};

// Keys appended out of order, found by a hash of their text until the node
// sorts them in. Open addressing in one array of the tree's blocks, four bytes
// a slot so that the table of a large node stays small (it is probed at
// random): a slot holds the low bits of the key's hash above its index plus
// one (0: empty), and its place is the top bits of the hash, so that keys
// meeting at one place mostly differ in the bits kept. A node holds at most
// 32,767 keys: the index takes 15 bits. A growing table hashes the keys again,
// in the order they lie in the node's table.
struct CInterDpData::SUnsorted {
  static constexpr int kIndexBits = 15;
  static constexpr uint32_t kIndexMask = (uint32_t(1) << kIndexBits) - 1;
  static_assert(IDP_MAX_CHILDREN <= kIndexMask, "a key's index plus one fits its slot");
  static uint32_t Slot(uint32_t nHash, int nIndex) { return (nHash << kIndexBits) | static_cast<uint32_t>(nIndex + 1); }

  // The index of the key whose hash is nHash, or -1; then pFree receives the
  // empty slot the search ended at, where Add puts the key unless the table
  // grows first (nothing is noted in the table: a search only reads it).
  int Find(const SEntry* pEntries, const unsigned char* pKey, size_t nKey, bool bAscii, uint32_t nHash,
           int* pFree) const {
    if (nSlots == 0) return -1;
    const uint32_t nKept = nHash << kIndexBits;
    for (size_t i = nHash >> nShift;; i = (i + 1) & (nSlots - 1)) {
      const uint32_t nSlot = pSlots[i];
      if (nSlot == 0) {
        if (pFree) *pFree = static_cast<int>(i);
        return -1;
      }
      if ((nSlot & ~kIndexMask) != nKept) continue;
      const int nIndex = static_cast<int>(nSlot & kIndexMask) - 1;
      const SEntry& entry = pEntries[nIndex];
      if (CompareKeys(entry.pKey, entry.nKey, entry.bAscii, pKey, nKey, bAscii) == 0) return nIndex;
    }
  }

  // Adds the key of pEntries[nIndex], whose hash is nHash; the table holds
  // the keys before it. nFree is the slot a search for the key just ended
  // at, or -1.
  void Add(SArena& arena, const SEntry* pEntries, int nIndex, uint32_t nHash, int nFree = -1) {
    if (2 * (nCount + 1) > nSlots) {  // at most half full
      nSlots = std::max<size_t>(64, 4 * nSlots);  // fewer growths, each placing every key again
      nShift = 32 - std::bit_width(nSlots - 1);
      pSlots = arena.AllocateArray<uint32_t>(nSlots);
      std::memset(static_cast<void*>(pSlots), 0, nSlots * sizeof(uint32_t));
      for (int i = 0; i < nIndex; ++i) {
        const SEntry& entry = pEntries[i];
        // A short plain key is hashed from its entry, without its bytes.
        Place(entry.bAscii && entry.nKey <= kKeyInEntry
                  ? HashPlainWords(entry.nKey, entry.nPrefix, [&](size_t) { return uint64_t(entry.nSecond) << 32; })
                  : HashKey(entry.pKey, entry.nKey, entry.bAscii, entry.nPrefix),
              i);
      }
      Place(nHash, nIndex);
    } else if (nFree >= 0 && static_cast<size_t>(nFree) < nSlots && pSlots[nFree] == 0) {
      pSlots[nFree] = Slot(nHash, nIndex);
    } else {
      Place(nHash, nIndex);
    }
    ++nCount;
  }

  void Place(uint32_t nHash, int nIndex) {
    size_t i = nHash >> nShift;
    while (pSlots[i]) i = (i + 1) & (nSlots - 1);
    pSlots[i] = Slot(nHash, nIndex);
  }

  uint32_t* pSlots = nullptr;  // nSlots, a power of two
  size_t nSlots = 0;
  size_t nCount = 0;
  int nShift = 32;  // a hash's place: its top bits
};

CInterDpData::CInterDpData() = default;

static_assert(sizeof(void*) != 8 || sizeof(CInterDpData) == 64, "a node fills one cache line");

// Only a root is ever destroyed: the nodes it made live in its blocks.
CInterDpData::~CInterDpData() {
  ClearDataFromMemory();
  delete m_pHandle;
  if (m_bOwnArena) delete m_pArena;
}

CInterDpData::SArena& CInterDpData::Arena() {
  if (!m_pArena) {
    m_pArena = new SArena;
    m_bOwnArena = true;
  }
  return *m_pArena;
}

CInterDpData* CInterDpData::NewChild() {
  SArena& arena = Arena();
  auto* pNew = new (arena.Allocate(sizeof(CInterDpData), alignof(CInterDpData))) CInterDpData;
  pNew->m_pArena = &arena;
  return pNew;
}

CIDPEx* CInterDpData::Handle() {
  if (m_pHandle) return m_pHandle;
  if (m_pArena && !m_bOwnArena) {
    // The blocks destroy the handles of their nodes; a root deletes its own.
    m_pHandle = new (m_pArena->Allocate(sizeof(CIDPEx), alignof(CIDPEx))) CIDPEx(this);
    m_pArena->handles.push_back(m_pHandle);
  } else {
    m_pHandle = new CIDPEx(this);
  }
  return m_pHandle;
}

short CInterDpData::ClearDataFromMemory() {
  m_pData = nullptr;
  m_nLength = 0;
  m_bOwnValue = false;
  m_pEntries = nullptr;
  m_nCapacity = 0;
  m_nCount = 0;
  m_pPending = nullptr;
  m_bAsRead = false;
  m_nEncoding = 0;
  m_nUnsorted = 0;
  m_pUnsorted = nullptr;
  m_bDisordered = false;
  m_bRefused = false;
  m_bWritten = false;
  // A root frees its whole tree at once; the subtree of any other node stays
  // in its root's blocks until then.
  if (m_bOwnArena) m_pArena->Reset();
  return 0;
}

short CInterDpData::SetMainValue(short nLength, void* pData) {
  if (nLength < 0) return -1;
  const size_t n = static_cast<size_t>(nLength);
  if (n == 0) {
    m_pData = nullptr;
    m_bOwnValue = false;
  } else if (n <= ValueRoom()) {
    // pData may be (a part of) the node's own value.
    if (pData)
      std::memmove(m_pData, pData, n);
    else
      std::memset(m_pData, 0, n);
  } else {
    const size_t nRoom = (n + 7) & ~size_t(7);
    auto* pNew = static_cast<unsigned char*>(Arena().Allocate(nRoom, 8));
    if (pData)
      std::memcpy(pNew, pData, n);
    else
      std::memset(pNew, 0, n);
    m_pData = pNew;
    m_bOwnValue = true;
  }
  m_nLength = nLength;
  m_bAsRead = false;  // no longer as read
  return m_nLength;
}

void CInterDpData::RefuseValue() { m_bRefused = true; }

short CInterDpData::SetSubValue(char* pszPath, short nLength, void* pData) {
  if (nLength < 0) return -1;
  CInterDpData* pNode = GetSubValueFromPath(1, pszPath);
  if (!pNode) return -1;
  return pNode->SetMainValue(nLength, pData);
}

CString CInterDpData::GetKeyAt(int nIndex) const {
  const_cast<CInterDpData*>(this)->Normalize();
  if (nIndex < 0 || nIndex >= m_nCount) return CString();
  const SEntry& entry = m_pEntries[nIndex];
  return KeyText(entry.pKey, entry.nKey, entry.bAscii);
}

CInterDpData* CInterDpData::GetChildAt(int nIndex) const {
  const_cast<CInterDpData*>(this)->Normalize();
  if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
  return m_pEntries[nIndex].pChild;
}

void CInterDpData::InsertEntry(int nIndex, const SEntry& entry) {
  if (m_nCount >= m_nCapacity) {
    // Room for a power of two of entries, from a table another node outgrew
    // when there is one.
    SArena& arena = Arena();
    const unsigned nNew = std::bit_ceil(static_cast<unsigned>(std::max(8, m_nCapacity + 1)));
    const int nClass = std::bit_width(nNew) - 1;
    auto* pNew = static_cast<SEntry*>(arena.TakeTable(nClass));
    if (!pNew) pNew = arena.AllocateArray<SEntry>(nNew);
    if (m_nCount > 0) std::memcpy(static_cast<void*>(pNew), m_pEntries, sizeof(SEntry) * static_cast<size_t>(m_nCount));
    if (m_nCapacity >= 8) arena.GiveTable(m_pEntries, std::bit_width(static_cast<unsigned>(m_nCapacity)) - 1);
    m_pEntries = pNew;
    m_nCapacity = static_cast<uint16_t>(nNew);
  }
  std::memmove(static_cast<void*>(m_pEntries + nIndex + 1), m_pEntries + nIndex,
               sizeof(SEntry) * static_cast<size_t>(m_nCount - nIndex));
  m_pEntries[nIndex] = entry;
  ++m_nCount;
}

void CInterDpData::RemoveEntry(int nIndex) {
  std::memmove(static_cast<void*>(m_pEntries + nIndex), m_pEntries + nIndex + 1,
               sizeof(SEntry) * static_cast<size_t>(m_nCount - nIndex - 1));
  --m_nCount;
}

// ---------------------------------------------------------------------------
// Nodes read from a body

void CInterDpData::Attach(unsigned char* pEncoding, size_t nSize) {
  m_nLength = ReadShort(pEncoding);
  if (m_nLength > 0) m_pData = pEncoding + 2;
  m_bOwnValue = false;  // the body's bytes are not overwritten
  m_nCount = ReadShort(pEncoding + 2 + m_nLength);
  m_pPending = m_nCount > 0 ? pEncoding + 4 + m_nLength : nullptr;
  // A node whose encoding is too large to note is encoded anew when saved.
  m_bAsRead = nSize <= UINT32_MAX;
  m_nEncoding = nSize <= UINT32_MAX ? static_cast<uint32_t>(nSize) : 0;
  m_bWritten = false;
}

void CInterDpData::Expand() {
  if (!m_pPending) return;
  unsigned char* pEntry = m_pPending;
  m_pPending = nullptr;
  // The table was checked when the body was read.
  unsigned char* pChild = pEntry;
  for (int i = 0; i < m_nCount; ++i) pChild += 1 + *pChild + 4;
  SArena& arena = Arena();
  m_pEntries = arena.AllocateArray<SEntry>(static_cast<size_t>(m_nCount));
  m_nCapacity = static_cast<uint16_t>(m_nCount);
  // The children side by side, in the order they are read and written.
  auto* pNodes = static_cast<CInterDpData*>(arena.Allocate(sizeof(CInterDpData) * static_cast<size_t>(m_nCount), 64));
  for (int i = 0; i < m_nCount; ++i) {
    const size_t nKey = *pEntry++;
    CInterDpData* pNew = new (pNodes + i) CInterDpData;
    pNew->m_pArena = &arena;
    const bool bPlain = IsPlainKey(pEntry, nKey);
    m_pEntries[i] = {pEntry, pNew, bPlain ? KeyPrefix(pEntry, nKey) : 0, static_cast<uint16_t>(nKey), bPlain,
                     bPlain ? KeySecond(pEntry, nKey) : 0};
    const size_t nChild = ReadUInt(pEntry + nKey);
    pEntry += nKey + 4;
    pNew->Attach(pChild, nChild);
    pChild += nChild;
    // Keys are taken in file order; when that is not the sorted order, new
    // keys go where a search puts them, as they always did.
    if (i > 0 && !m_bDisordered) {
      const SEntry& a = m_pEntries[i];
      const SEntry& b = m_pEntries[i - 1];
      const int nOrder = a.bAscii && b.bAscii ? ComparePlainKeys(a.pKey, a.nKey, a.nPrefix, b.pKey, b.nKey, b.nPrefix)
                                              : CompareKeys(a.pKey, a.nKey, a.bAscii, b.pKey, b.nKey, b.bAscii);
      if (nOrder <= 0) m_bDisordered = true;
    }
  }
}

bool CInterDpData::Adopt(filekit::CFileBytes&& bytes, size_t nOffset, size_t nChecked) {
  ClearDataFromMemory();
  size_t nUsed = nChecked;
  if (nUsed == 0 && (bytes.size() < nOffset || !filekit::CheckTreeEncoding(bytes.data() + nOffset, bytes.size() - nOffset, 0, nUsed)))
    return false;
  SArena& arena = Arena();
  arena.bodies.push_back(std::move(bytes));
  Attach(arena.bodies.back().data() + nOffset, nUsed);
  return true;
}

// ---------------------------------------------------------------------------
// Keys

int CInterDpData::FindIndex(const SKey& key, uint32_t* pHash, int* pInsert) const {
  auto compare = [&](int i) {
    const SEntry& entry = m_pEntries[i];
    if (key.bPlain && entry.bAscii)
      return ComparePlainKeys(key.p, key.n, key.nPrefix, entry.pKey, entry.nKey, entry.nPrefix);
    return CompareKeys(key.p, key.n, key.bPlain, entry.pKey, entry.nKey, entry.bAscii);
  };
  // Once keys were appended out of order, every key of the node is in the
  // hash table until the node sorts them.
  if (m_pUnsorted) {
    const uint32_t nHash = HashKey(key.p, key.n, key.bPlain, key.nPrefix);
    if (pHash) *pHash = nHash;
    return m_pUnsorted->Find(m_pEntries, key.p, key.n, key.bPlain, nHash, pInsert);
  }
  int lo = 0;
  int hi = m_nCount - 1;
  // A key after the last one (keys arriving in order) needs no search.
  if (hi >= 0 && !m_bDisordered && compare(hi) > 0) {
    lo = hi + 1;
    hi = -1;
  }
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int cmp = compare(mid);
    if (cmp == 0) return mid;
    if (cmp < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  if (pInsert) *pInsert = lo;
  return -1;
}

namespace {

// The first sixteen bytes of an ASCII key without a NUL packed into two
// numbers: the packed forms order as the keys do, as far as they reach.
struct SKeyPrefix {
  uint64_t nHigh = 0, nLow = 0;
  int nIndex = 0;
};

// A plain key (no NUL) with its first eight bytes, and the four after them,
// already packed: a key of at most twelve bytes is not read.
bool PackKeyPrefix(const unsigned char* p, size_t n, bool bPlain, uint64_t nFirst, uint32_t nSecond,
                   SKeyPrefix& prefix) {
  if (!bPlain) return false;
  prefix.nHigh = nFirst;
  prefix.nLow = n <= 8 ? 0 : n <= kKeyInEntry ? uint64_t(nSecond) << 32 : KeyPrefix(p + 8, n - 8);
  return true;
}

#if defined(__x86_64__)
__attribute__((target("bmi2"))) uint64_t ExtractBits(uint64_t nValue, uint64_t nMask) {
  return _pext_u64(nValue, nMask);
}
// Each prefix's bits under the masks gathered into one number, the high
// word's above the low word's, shifted over its index (nIndexBits wide).
__attribute__((target("bmi2"))) void GatherPrefixBits(const SKeyPrefix* pPrefixes, size_t n, uint64_t nMaskHigh,
                                                      uint64_t nMaskLow, int nIndexBits, uint64_t* pOut) {
  const int nLowBits = std::popcount(nMaskLow);
  for (size_t i = 0; i < n; ++i) {
    const uint64_t nKey = (_pext_u64(pPrefixes[i].nHigh, nMaskHigh) << nLowBits) | _pext_u64(pPrefixes[i].nLow, nMaskLow);
    pOut[i] = (nKey << nIndexBits) | static_cast<uint64_t>(pPrefixes[i].nIndex);
  }
}
bool CanExtractBits() {
  static const bool bCan = __builtin_cpu_supports("bmi2");
  return bCan;
}
#else
uint64_t ExtractBits(uint64_t, uint64_t) { return 0; }
void GatherPrefixBits(const SKeyPrefix*, size_t, uint64_t, uint64_t, int, uint64_t*) {}
bool CanExtractBits() { return false; }
#endif

// Sorts numbers by their bits [nFirst, nFirst + nBits), stably, in digits of
// at most eleven bits, the counts of every digit found in one pass; the
// sorted numbers end in pWords or pSpare, whichever is returned.
uint64_t* RadixSortWords(uint64_t* pWords, uint64_t* pSpare, size_t n, int nFirst, int nBits) {
  const int nPasses = (nBits + 10) / 11;
  const int nDigitBits = (nBits + nPasses - 1) / nPasses;
  const size_t nDigits = size_t(1) << nDigitBits;
  const uint64_t nDigitMask = nDigits - 1;
  thread_local std::vector<uint32_t> t_counts;
  t_counts.assign(nDigits * static_cast<size_t>(nPasses), 0);
  uint32_t* pCounts = t_counts.data();
  for (size_t i = 0; i < n; ++i)
    for (int nPass = 0; nPass < nPasses; ++nPass)
      ++pCounts[nDigits * static_cast<size_t>(nPass) + ((pWords[i] >> (nFirst + nPass * nDigitBits)) & nDigitMask)];
  for (int nPass = 0; nPass < nPasses; ++nPass) {
    uint32_t* pPass = pCounts + nDigits * static_cast<size_t>(nPass);
    uint32_t nSum = 0;
    for (size_t d = 0; d < nDigits; ++d) {
      const uint32_t nCount = pPass[d];
      pPass[d] = nSum;
      nSum += nCount;
    }
    const int nShift = nFirst + nPass * nDigitBits;
    for (size_t i = 0; i < n; ++i) pSpare[pPass[(pWords[i] >> nShift) & nDigitMask]++] = pWords[i];
    std::swap(pWords, pSpare);
  }
  return pWords;
}

// The counts of a digit of up to eleven bits, kept for the thread's next sort.
std::vector<size_t>& DigitCounts() {
  thread_local std::vector<size_t> t_counts((size_t(1) << 11) + 1);
  return t_counts;
}

// Sorts packed prefixes by their sixteen bytes, least significant byte first,
// one stable counting pass per byte in which the keys differ (keys of one
// node mostly share their first letters and their padding).
void RadixSortPrefixes(std::vector<SKeyPrefix>& order, std::vector<SKeyPrefix>& spare) {
  const size_t n = order.size();
  if (n < 2) return;
  uint64_t nDiffHigh = 0, nDiffLow = 0;
  for (const SKeyPrefix& prefix : order) {
    nDiffHigh |= prefix.nHigh ^ order[0].nHigh;
    nDiffLow |= prefix.nLow ^ order[0].nLow;
  }
  // The bits in which the keys differ, gathered into one number in their
  // order, order the keys as their sixteen bytes do (the other bits are the
  // same in every key) and fill fewer bytes: numbered keys differ in a few
  // bits of each of their digits. Two keys equal there are equal in all
  // sixteen bytes, as before.
  const int nBits = std::popcount(nDiffHigh) + std::popcount(nDiffLow);
  constexpr int kIndexBits = 15;  // a node's keys number at most 32,767
  if (nBits <= 64 - kIndexBits && CanExtractBits() && (nDiffHigh | nDiffLow) != 0 &&
      n <= (size_t(1) << kIndexBits)) {
    // That number and the index in one word: half the bytes to move.
    thread_local std::vector<uint64_t> t_words, t_wordsSpare;
    t_words.resize(n);
    t_wordsSpare.resize(n);
    GatherPrefixBits(order.data(), n, nDiffHigh, nDiffLow, kIndexBits, t_words.data());
    const uint64_t* pSorted = RadixSortWords(t_words.data(), t_wordsSpare.data(), n, kIndexBits, nBits);
    for (size_t i = 0; i < n; ++i) {
      order[i].nHigh = pSorted[i] >> kIndexBits;
      order[i].nLow = 0;
      order[i].nIndex = static_cast<int>(pSorted[i] & ((uint64_t(1) << kIndexBits) - 1));
    }
    return;
  }
  if (nBits <= 64 && CanExtractBits() && (nDiffHigh | nDiffLow) != 0) {
    // Sorted as pairs of that number and the index, a byte a pass, and put
    // back with the number in place of the prefix.
    struct SDense {
      uint64_t nKey;
      uint64_t nIndex;
    };
    thread_local std::vector<SDense> t_dense, t_denseSpare;
    std::vector<SDense>& dense = t_dense;
    dense.resize(n);
    t_denseSpare.resize(n);
    const int nLowBits = std::popcount(nDiffLow);
    for (size_t i = 0; i < n; ++i) {
      const uint64_t nHigh = ExtractBits(order[i].nHigh, nDiffHigh);
      dense[i] = {(nLowBits == 64 ? 0 : nHigh << nLowBits) | ExtractBits(order[i].nLow, nDiffLow),
                  static_cast<uint64_t>(order[i].nIndex)};
    }
    SDense* pFrom = dense.data();
    SDense* pTo = t_denseSpare.data();
    // Digits of at most eleven bits, as few passes as that allows.
    const int nPasses = (nBits + 10) / 11;
    const int nDigitBits = (nBits + nPasses - 1) / nPasses;
    const uint64_t nDigitMask = (uint64_t(1) << nDigitBits) - 1;
    std::vector<size_t>& counts = DigitCounts();
    for (int nShift = 0; nShift < nBits; nShift += nDigitBits) {
      std::fill(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(nDigitMask + 2), 0);
      for (size_t i = 0; i < n; ++i) ++counts[1 + ((pFrom[i].nKey >> nShift) & nDigitMask)];
      for (size_t b = 1; b <= nDigitMask + 1; ++b) counts[b] += counts[b - 1];
      for (size_t i = 0; i < n; ++i) pTo[counts[(pFrom[i].nKey >> nShift) & nDigitMask]++] = pFrom[i];
      std::swap(pFrom, pTo);
    }
    for (size_t i = 0; i < n; ++i) {
      order[i].nHigh = pFrom[i].nKey;
      order[i].nLow = 0;
      order[i].nIndex = static_cast<int>(pFrom[i].nIndex);
    }
    return;
  }
  spare.resize(n);
  SKeyPrefix* pFrom = order.data();
  SKeyPrefix* pTo = spare.data();
  for (int nByte = 0; nByte < 16; ++nByte) {
    const bool bHigh = nByte >= 8;
    const int nShift = 8 * (nByte % 8);
    if ((((bHigh ? nDiffHigh : nDiffLow) >> nShift) & 0xFF) == 0) continue;
    size_t counts[257] = {};
    for (size_t i = 0; i < n; ++i) ++counts[1 + (((bHigh ? pFrom[i].nHigh : pFrom[i].nLow) >> nShift) & 0xFF)];
    for (int b = 1; b < 257; ++b) counts[b] += counts[b - 1];
    for (size_t i = 0; i < n; ++i) {
      const uint64_t nWord = bHigh ? pFrom[i].nHigh : pFrom[i].nLow;
      pTo[counts[(nWord >> nShift) & 0xFF]++] = pFrom[i];
    }
    std::swap(pFrom, pTo);
  }
  if (pFrom != order.data()) std::memcpy(static_cast<void*>(order.data()), pFrom, n * sizeof(SKeyPrefix));
}

// Below this many keys a sort compares; above it, it counts.
const size_t kRadixFrom = 256;

}  // namespace

void CInterDpData::Sort() {
  if (m_nUnsorted == 0) return;
  const int nSorted = m_nCount - m_nUnsorted;
  // Sort the packed prefixes (contiguous, compared as numbers) and the rest of
  // a key only on a tie; keys that cannot be packed compare through their
  // texts. The arrays are kept for the thread's next sort: fresh memory costs
  // page faults.
  thread_local std::vector<SKeyPrefix> t_order;
  thread_local std::vector<SKeyPrefix> t_spare;
  std::vector<SKeyPrefix>& order = t_order;
  order.resize(static_cast<size_t>(m_nCount));
  bool bPacked = true;
  bool bLong = false;  // a key longer than its packed prefix
  for (int i = 0; i < m_nCount && bPacked; ++i) {
    const SEntry& entry = m_pEntries[i];
    // Past their first eight bytes the keys are read where they lie, apart
    // from each other: fetch those of the keys a few places ahead.
    if (i + 16 < m_nCount && m_pEntries[i + 16].nKey > kKeyInEntry) __builtin_prefetch(m_pEntries[i + 16].pKey + 8);
    order[static_cast<size_t>(i)].nIndex = i;
    bPacked = PackKeyPrefix(entry.pKey, entry.nKey, entry.bAscii, entry.nPrefix, entry.nSecond,
                            order[static_cast<size_t>(i)]);
    bLong = bLong || entry.nKey > 16;
  }
  const SEntry* pEntries = m_pEntries;
  auto byKey = [pEntries](const SKeyPrefix& a, const SKeyPrefix& b) {
    const SEntry& ea = pEntries[a.nIndex];
    const SEntry& eb = pEntries[b.nIndex];
    return CompareKeys(ea.pKey, ea.nKey, ea.bAscii, eb.pKey, eb.nKey, eb.bAscii) < 0;
  };
  if (bPacked && order.size() >= kRadixFrom) {
    RadixSortPrefixes(order, t_spare);
    // Keys that share their sixteen first bytes are put in order by the rest.
    if (bLong) {
      for (size_t i = 0; i < order.size();) {
        size_t j = i + 1;
        while (j < order.size() && order[j].nHigh == order[i].nHigh && order[j].nLow == order[i].nLow) ++j;
        if (j - i > 1)
          std::sort(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j),
                    byKey);
        i = j;
      }
    }
  } else {
    auto sortAndMerge = [&](auto less) {
      std::sort(order.begin() + nSorted, order.end(), less);
      std::inplace_merge(order.begin(), order.begin() + nSorted, order.end(), less);
    };
    if (bPacked) {
      sortAndMerge([byKey](const SKeyPrefix& a, const SKeyPrefix& b) {
        if (a.nHigh != b.nHigh) return a.nHigh < b.nHigh;
        if (a.nLow != b.nLow) return a.nLow < b.nLow;
        return byKey(a, b);
      });
    } else {
      for (int i = 0; i < m_nCount; ++i) order[static_cast<size_t>(i)].nIndex = i;
      sortAndMerge(byKey);
    }
  }
  // The entries in key order, from all over the table (fetched a few keys
  // ahead), then back into it; the room is kept for the thread's next sort,
  // as fresh memory costs page faults.
  thread_local std::vector<SEntry> t_entries;
  std::vector<SEntry>& sorted = t_entries;
  sorted.resize(static_cast<size_t>(m_nCount));
  for (int i = 0; i < m_nCount; ++i) {
    if (i + 16 < m_nCount) __builtin_prefetch(&m_pEntries[order[static_cast<size_t>(i) + 16].nIndex]);
    sorted[static_cast<size_t>(i)] = m_pEntries[order[static_cast<size_t>(i)].nIndex];
  }
  std::memcpy(static_cast<void*>(m_pEntries), sorted.data(), sizeof(SEntry) * static_cast<size_t>(m_nCount));
  m_nUnsorted = 0;
  m_pUnsorted = nullptr;
}

short CInterDpData::GetSubKeyIndex(short& nInsertMode, char* pszKey) {
  Normalize();
  const auto* pKey = reinterpret_cast<const unsigned char*>(pszKey ? pszKey : "");
  const size_t nKey = std::strlen(reinterpret_cast<const char*>(pKey));
  const bool bAscii = IsPlainKey(pKey, nKey);
  int lo = 0;
  int hi = m_nCount - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    const SEntry& entry = m_pEntries[mid];
    int cmp = CompareKeys(pKey, nKey, bAscii, entry.pKey, entry.nKey, entry.bAscii);
    if (cmp == 0) {
      nInsertMode = 0;
      return static_cast<short>(mid);
    }
    if (cmp < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  if (nInsertMode == 0) return -1;
  return static_cast<short>(lo);
}

CInterDpData* CInterDpData::FindOrCreateChild(const unsigned char* pKey, size_t nKey, bool bCreate) {
  const bool bPlain = IsPlainKey(pKey, nKey);
  return FindOrCreateChild(SKey{pKey, nKey, bPlain, bPlain ? KeyPrefix(pKey, nKey) : 0}, bCreate);
}

CInterDpData* CInterDpData::FindOrCreateChild(const SKey& key, bool bCreate) {
  Expand();
  const unsigned char* pKey = key.p;
  const size_t nKey = key.n;
  const bool bAscii = key.bPlain;
  uint32_t nHash = 0;
  const bool bHashed = m_pUnsorted != nullptr;  // FindIndex then gives the key's hash
  int nInsert = m_nCount;  // the key's place among the sorted keys, or its slot in the hash table
  const int nIndex = FindIndex(key, &nHash, &nInsert);
  if (nIndex >= 0) return m_pEntries[nIndex].pChild;
  // A key must fit the one-byte length of the file, and the count its 16 bits.
  if (!bCreate || nKey > IDP_MAX_KEY_BYTES || m_nCount >= IDP_MAX_CHILDREN) return nullptr;
  SArena& arena = Arena();
  auto* pCopy = static_cast<unsigned char*>(arena.Allocate(std::max<size_t>(nKey, 1), 1));
  std::memcpy(pCopy, pKey, nKey);
  const SEntry entry{pCopy, NewChild(), key.nPrefix, static_cast<uint16_t>(nKey), bAscii,
                     bAscii ? KeySecond(pCopy, nKey) : 0};
  if (m_bDisordered) {
    // Keys read out of order: the search decides the place, as it always did.
    int lo = 0, hi = m_nCount - 1;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      const SEntry& at = m_pEntries[mid];
      if (CompareKeys(pKey, nKey, bAscii, at.pKey, at.nKey, at.bAscii) < 0)
        hi = mid - 1;
      else
        lo = mid + 1;
    }
    InsertEntry(lo, entry);
    return entry.pChild;
  }
  // A key after the last one goes to the end, and so does any key of a node
  // already holding keys out of order (put in their places once, when the
  // order is next needed: sorting once beats moving the keys behind it at
  // each insert); in a small node in order it goes to its place at once.
  if (m_nUnsorted == 0 && (nInsert == m_nCount || m_nCount < kInsertInPlaceBelow)) {
    InsertEntry(nInsert, entry);
    return entry.pChild;
  }
  InsertEntry(m_nCount, entry);
  if (!m_pUnsorted) {
    m_pUnsorted = new (arena.Allocate(sizeof(SUnsorted), alignof(SUnsorted))) SUnsorted;
    for (int i = 0; i + 1 < m_nCount; ++i) {
      const SEntry& sorted = m_pEntries[i];
      m_pUnsorted->Add(arena, m_pEntries, i, HashKey(sorted.pKey, sorted.nKey, sorted.bAscii, sorted.nPrefix));
    }
  }
  if (bHashed)
    m_pUnsorted->Add(arena, m_pEntries, m_nCount - 1, nHash, nInsert);
  else
    m_pUnsorted->Add(arena, m_pEntries, m_nCount - 1, HashKey(pKey, nKey, bAscii, key.nPrefix));
  ++m_nUnsorted;
  return entry.pChild;
}

CInterDpData* CInterDpData::GetSubValueFromKey(short nCreate, char* pszKey) {
  const char* psz = pszKey ? pszKey : "";
  return FindOrCreateChild(reinterpret_cast<const unsigned char*>(psz), std::strlen(psz), nCreate != 0);
}

CInterDpData* CInterDpData::WalkSegments(const std::vector<std::string>& segments, size_t nCount, bool bCreate) {
  CInterDpData* pNode = this;
  for (size_t i = 0; i < nCount && pNode; ++i)
    pNode = pNode->FindOrCreateChild(reinterpret_cast<const unsigned char*>(segments[i].data()), segments[i].size(),
                                     bCreate);
  return pNode;
}

namespace {

// Walks the key path given as ANSI bytes, cut at its backslash bytes.
template <class Step>
void ForEachSegment(const char* p, size_t n, Step step) {
  for (size_t start = 0; start < n;) {
    const void* pSlash = std::memchr(p + start, '\\', n - start);
    const size_t end = pSlash ? static_cast<size_t>(static_cast<const char*>(pSlash) - p) : n;
    if (end > start && !step(reinterpret_cast<const unsigned char*>(p + start), end - start)) return;
    start = end + 1;
  }
}

}  // namespace

CInterDpData* CInterDpData::GetSubValueFromPath(short nCreate, char* pszPath) {
  CInterDpData* pNode = this;
  if (!pszPath) return pNode;
  ForEachSegment(pszPath, std::strlen(pszPath), [&](const unsigned char* pKey, size_t nKey) {
    pNode = pNode->FindOrCreateChild(pKey, nKey, nCreate != 0);
    return pNode != nullptr;
  });
  return pNode;
}

CInterDpData* CInterDpData::WalkPath(std::wstring_view path, bool bCreate) {
  // Every code page keeps ASCII as it is: the characters are the key bytes,
  // cut at the backslashes, up to a NUL (as the path's ANSI form would end),
  // each segment a plain key with its first eight bytes packed as they are
  // copied; a segment too long for a key names no node. A path with any other
  // character is walked again as a whole through the code page (the nodes
  // of the ASCII segments before it are the same either way).
  const wchar_t* pPath = path.data();
  const size_t nPath = path.size();
  CInterDpData* pNode = this;
  unsigned char key[IDP_MAX_KEY_BYTES + 1];
  size_t nKey = 0;
  uint64_t nPrefix = 0;
  for (size_t i = 0;; ++i) {
    const unsigned long c = i < nPath ? static_cast<unsigned long>(pPath[i]) : 0;
    if (c == 0 || c == L'\\') {
      if (nKey > IDP_MAX_KEY_BYTES) return nullptr;
      if (nKey > 0) {
        pNode = pNode->FindOrCreateChild(SKey{key, nKey, true, nPrefix}, bCreate);
        if (!pNode) return nullptr;
      }
      if (c == 0) return pNode;
      nKey = 0;
      nPrefix = 0;
    } else if (c >= 0x80) {
      break;
    } else {
      if (nKey < 8) nPrefix |= static_cast<uint64_t>(c) << (56 - 8 * nKey);
      if (nKey <= IDP_MAX_KEY_BYTES) key[nKey] = static_cast<unsigned char>(c);
      ++nKey;
    }
  }
  pNode = this;
  if (const size_t nNul = path.find(L'\0'); nNul != std::wstring_view::npos) path = path.substr(0, nNul);
  const std::string bytes = filekit::ToAnsi(std::wstring(path));
  ForEachSegment(bytes.data(), bytes.size(), [&](const unsigned char* pKey, size_t nKey) {
    pNode = pNode->FindOrCreateChild(pKey, nKey, bCreate);
    return pNode != nullptr;
  });
  return pNode;
}

short CInterDpData::PathToStringArray(char* pszPath, CStringArray& arSegments) {
  short nAdded = 0;
  for (const std::string& segment : SplitPath(pszPath)) {
    const auto* p = reinterpret_cast<const unsigned char*>(segment.data());
    arSegments.Add(KeyText(p, segment.size(), IsAscii(p, segment.size())));
    ++nAdded;
  }
  return nAdded;
}

void CInterDpData::TransferData(long nLength, void* pBuffer) {
  filekit::Descramble(static_cast<unsigned char*>(pBuffer), nLength > 0 ? static_cast<size_t>(nLength) : 0);
}

short CInterDpData::SetValueToSubKey(char* pszPath, CInterDpData* pSource) {
  if (!pSource) return 0;
  CInterDpData* pTarget = GetSubValueFromPath(1, pszPath);
  if (!pTarget) return 0;
  SOut encoding;
  if (!pSource->EncodeAll(encoding)) return 0;
  return pTarget->Adopt(filekit::CFileBytes(encoding.Data(), encoding.nSize), 0) ? 1 : 0;
}

short CInterDpData::RenameSubKey(char* pszPath, char* pszNewKey) {
  std::vector<std::string> segments = SplitPath(pszPath);
  if (segments.empty() || !pszNewKey) return 0;
  std::string newKey(pszNewKey);
  if (newKey.size() > IDP_MAX_KEY_BYTES) return 0;
  CInterDpData* pParent = WalkSegments(segments, segments.size() - 1, false);
  if (!pParent) return 0;
  short nMode = 0;
  short nOld = pParent->GetSubKeyIndex(nMode, segments.back().data());
  if (nOld < 0) return 0;
  nMode = 1;
  short nNew = pParent->GetSubKeyIndex(nMode, newKey.data());
  SEntry entry = pParent->m_pEntries[nOld];
  auto* pCopy = static_cast<unsigned char*>(pParent->Arena().Allocate(std::max<size_t>(newKey.size(), 1), 1));
  std::memcpy(pCopy, newKey.data(), newKey.size());
  entry.pKey = pCopy;
  entry.nKey = static_cast<uint16_t>(newKey.size());
  entry.bAscii = IsPlainKey(pCopy, newKey.size());
  entry.nPrefix = entry.bAscii ? KeyPrefix(pCopy, newKey.size()) : 0;
  entry.nSecond = entry.bAscii ? KeySecond(pCopy, newKey.size()) : 0;
  // The new entry goes before index nNew as it was, and the old one leaves.
  pParent->RemoveEntry(nOld);
  pParent->InsertEntry(nOld < nNew ? nNew - 1 : nNew, entry);
  return 1;
}

short CInterDpData::DeleteSubKey(char* pszPath) {
  std::vector<std::string> segments = SplitPath(pszPath);
  if (segments.empty()) return 0;
  CInterDpData* pParent = WalkSegments(segments, segments.size() - 1, false);
  if (!pParent) return 0;
  short nMode = 0;
  short nIndex = pParent->GetSubKeyIndex(nMode, segments.back().data());
  if (nIndex < 0) return 0;
  // The subtree stays in the root's blocks until the root is cleared.
  pParent->RemoveEntry(nIndex);
  return 1;
}

// ---------------------------------------------------------------------------
// Encoding

size_t CInterDpData::EncodedSizeHint() {
  // A node still as read is about the bytes it was read from.
  if (m_pPending && m_bAsRead) return m_nEncoding;
  Expand();  // a changed node is encoded from its children
  size_t nSize = 4 + static_cast<size_t>(std::max<short>(m_nLength, 0));
  for (int i = 0; i < m_nCount; ++i) nSize += 1 + m_pEntries[i].nKey + 4 + m_pEntries[i].pChild->EncodedSizeHint();
  return nSize;
}

size_t CInterDpData::RoomHint() {
  // The encoding's size as closely as it is known: room of that size is
  // taken from large blocks kept for reuse (a file read before, an earlier
  // image), where room much larger than needed would be fresh memory.
  return EncodedSizeHint();
}

bool CInterDpData::EncodeAll(SOut& out) {
  // One allocation for the whole encoding instead of a copy at each doubling.
  out.Reserve(out.nSize + RoomHint());
  return EncodeTo(out);
}

bool CInterDpData::AppendEntry(SOut& out, const SEntry& entry) {
  if (entry.bAscii) {
    // ASCII is the same in every code page.
    unsigned char* pEntry = out.Extend(1 + entry.nKey + 4);
    pEntry[0] = static_cast<unsigned char>(entry.nKey);
    CopyBytes(pEntry + 1, entry.pKey, entry.nKey);
    return true;
  }
  // Any other key is written as its text converts, as it always was.
  const std::string ansi = filekit::ToAnsi(KeyText(entry.pKey, entry.nKey, false).str());
  if (ansi.size() > IDP_MAX_KEY_BYTES) return false;
  unsigned char* pEntry = out.Extend(1 + ansi.size() + 4);
  pEntry[0] = static_cast<unsigned char>(ansi.size());
  if (!ansi.empty()) std::memcpy(pEntry + 1, ansi.data(), ansi.size());
  return true;
}

// Appends the node's encoding. The child table comes first, so each child's
// size is written into its table entry when the child is done.
bool CInterDpData::EncodeTo(SOut& out) {
  if (m_bRefused) return false;
  // A node unchanged since it was read, whose children were never decoded,
  // encodes to the bytes it was read from when those are what encoding gives.
  if (m_pPending && m_bAsRead && (m_bWritten || EncodesAsRead(Encoding(), m_nEncoding))) {
    if (out.pPieces != nullptr && m_nEncoding >= kPieceBytes) {
      out.pPieces->push_back({out.nSize, Encoding(), m_nEncoding});
      out.nPieceBytes += m_nEncoding;
      return true;
    }
    const size_t nStart = out.nSize;
    unsigned char* pTo = out.Extend(m_nEncoding);
    if (out.bScramble && m_nEncoding >= kScrambledCopy) {
      filekit::ScrambledCopy(pTo, Encoding(), m_nEncoding);
      out.scrambled.emplace_back(nStart, out.nSize);
    } else {
      std::memcpy(pTo, Encoding(), m_nEncoding);
    }
    return true;
  }
  Normalize();
  const size_t nValue = m_nLength > 0 ? static_cast<size_t>(m_nLength) : 0;
  unsigned char* p = PutShort(out.Extend(4 + nValue), m_nLength);
  CopyBytes(p, static_cast<const unsigned char*>(m_pData), nValue);
  PutShort(p + nValue, m_nCount);
  const size_t nTable = out.nSize;
  // The keys and the children lie apart from the table, in the order they
  // were made, not in key order: all of them are fetched at once before the
  // keys are written, rather than one after the other as each is needed.
  for (int i = 0; i < m_nCount; ++i) {
    if (!m_pEntries[i].bAscii || m_pEntries[i].nKey > kKeyInEntry) __builtin_prefetch(m_pEntries[i].pKey);
    __builtin_prefetch(&m_pEntries[i].pChild->m_pEntries);
    __builtin_prefetch(&m_pEntries[i].pChild->m_nCount);
  }
  for (int i = 0; i < m_nCount; ++i) {
    const SEntry& entry = m_pEntries[i];
    if (entry.bAscii && entry.nKey <= kKeyInEntry && out.nRoom - out.nSize >= 1 + kKeyInEntry + 4) {
      // A short plain key from its entry: twelve bytes written whole, those
      // past the key's end written over next (its size follows it).
      unsigned char* pEntry = out.Extend(1 + entry.nKey + 4);
      pEntry[0] = static_cast<unsigned char>(entry.nKey);
      PutBigEndianWord(pEntry + 1, entry.nPrefix);
      uint32_t nSecond = entry.nSecond;
      if constexpr (std::endian::native == std::endian::little) nSecond = __builtin_bswap32(nSecond);
      std::memcpy(pEntry + 9, &nSecond, 4);
    } else if (!AppendEntry(out, entry)) {
      return false;
    }
  }
  // The children in table order; an entry's size field follows its key.
  size_t nEntry = nTable;
  // And the children's values, now that the children are at hand.
  for (int i = 0; i < m_nCount; ++i) __builtin_prefetch(m_pEntries[i].pChild->m_pData);
  for (int i = 0; i < m_nCount; ++i) {
    if (i + 1 < m_nCount && m_pEntries[i + 1].pChild->m_pEntries) {
      // The next child's own table is read next (a child still as read has none yet).
      const CInterDpData* pNext = m_pEntries[i + 1].pChild;
      const auto* pTable = reinterpret_cast<const char*>(pNext->m_pEntries);
      const size_t nTableBytes = std::min<size_t>(sizeof(SEntry) * static_cast<size_t>(pNext->m_nCount), 2048);
      for (size_t nAt = 0; nAt < nTableBytes; nAt += 64) __builtin_prefetch(pTable + nAt);
    }
    CInterDpData* pChild = m_pEntries[i].pChild;
    size_t nChild;
    if (pChild->m_nCount == 0 && !pChild->m_bRefused) {
      // A leaf (most nodes): its value and no children, written here.
      const size_t nLeafValue = pChild->m_nLength > 0 ? static_cast<size_t>(pChild->m_nLength) : 0;
      unsigned char* q = PutShort(out.Extend(4 + nLeafValue), pChild->m_nLength);
      CopyBytes(q, pChild->m_pData, nLeafValue);
      PutShort(q + nLeafValue, 0);
      nChild = 4 + nLeafValue;
    } else {
      const size_t nStart = out.Position();
      if (!pChild->EncodeTo(out)) return false;
      nChild = out.Position() - nStart;
      if (nChild > std::numeric_limits<uint32_t>::max()) return false;
    }
    nEntry += 1 + out.Data()[nEntry];
    PutUInt(out.Data() + nEntry, static_cast<uint32_t>(nChild));
    nEntry += 4;
  }
  return true;
}

long CInterDpData::WriteDataToBuffer(unsigned char*& pBuffer) {
  pBuffer = nullptr;
  SOut encoding;
  if (!EncodeAll(encoding) || encoding.nSize > static_cast<size_t>(std::numeric_limits<long>::max())) return 0;
  pBuffer = new unsigned char[std::max<size_t>(encoding.nSize, 1)];
  std::memcpy(pBuffer, encoding.Data(), encoding.nSize);
  return static_cast<long>(encoding.nSize);
}

// ---------------------------------------------------------------------------
// Decoding

bool CInterDpData::ReadDataFromBlock(const unsigned char* pBuffer, size_t nSize) {
  if (!pBuffer) {
    ClearDataFromMemory();
    return false;
  }
  // The encoding is checked in place and only its own bytes are kept.
  size_t nUsed = 0;
  if (!filekit::CheckTreeEncoding(pBuffer, nSize, 0, nUsed)) {
    ClearDataFromMemory();
    return false;
  }
  return Adopt(filekit::CFileBytes(pBuffer, nUsed), 0, nUsed);
}

short CInterDpData::ReadDataFromBuffer(void* pBuffer) {
  // The caller vouches for a whole encoding; its length is not known here.
  ReadDataFromBlock(static_cast<const unsigned char*>(pBuffer), std::numeric_limits<size_t>::max() / 2);
  return 0;
}

// ---------------------------------------------------------------------------
// Files

short CInterDpData::ReadFromBytes(filekit::CFileBytes& bytes, bool bDescrambled) {
  ClearDataFromMemory();
  if (bytes.size() <= IDP_HEADER_SIZE) return 0;
  if (!bDescrambled) filekit::Descramble(bytes.data(), kMagicSize);
  if (!filekit::HasTreeFileHeader(bytes.data(), bytes.size())) return 0;
  if (!bDescrambled) filekit::Descramble(bytes.data() + IDP_HEADER_SIZE, bytes.size() - IDP_HEADER_SIZE);
  // A damaged body gives no tree at all rather than a part of one.
  return Adopt(std::move(bytes), IDP_HEADER_SIZE) ? 1 : 0;
}

bool CInterDpData::BuildFileImage(const char* pszMagic, SOut& image) {
  // Header and body in one buffer: the magic field, the plain version, the encoding.
  // Pieces taken where they lie leave the buffer the tables only.
  image.Reserve(IDP_HEADER_SIZE + (image.pPieces != nullptr ? size_t{64} << 10 : RoomHint()));
  unsigned char* pHeader = image.Extend(IDP_HEADER_SIZE);
  std::memset(pHeader, 0, IDP_HEADER_SIZE);
  std::memcpy(pHeader, pszMagic, std::strlen(pszMagic) + 1);
  TransferData(static_cast<long>(kMagicSize), pHeader);
  PutShort(pHeader + kMagicSize, 1);
  image.bScramble = true;
  image.scrambled.clear();
  if (!EncodeTo(image) || image.Position() - IDP_HEADER_SIZE > static_cast<size_t>(std::numeric_limits<long>::max()))
    return false;
  // The body's bytes not copied in scrambled.
  size_t nFrom = IDP_HEADER_SIZE;
  image.scrambled.emplace_back(image.nSize, image.nSize);
  for (const auto& [nStart, nEnd] : image.scrambled) {
    TransferData(static_cast<long>(nStart - nFrom), image.Data() + nFrom);
    nFrom = nEnd;
  }
  return true;
}

short CInterDpData::ReadDataFromIdpFile(CString strPath) {
  ClearDataFromMemory();
  filekit::CFileBytes bytes;
  // The body is checked as it is read; a damaged body gives no tree at all
  // rather than a part of one.
  filekit::CTreeEncodingCheck check;
  size_t nUsed = 0;
  if (!filekit::ReadTreeFileBytes(strPath, bytes, check) || !check.Passed(nUsed)) return 0;
  return Adopt(std::move(bytes), IDP_HEADER_SIZE, nUsed) ? 1 : 0;
}

short CInterDpData::WriteDataToIdpFile(CString strPath) {
  // The thread's image buffer is kept for its next save: fresh memory of
  // the size of a project file costs a page fault per page at every save.
  constexpr size_t kKeptImage = size_t(256) << 20;
  thread_local SOut t_image;
  SOut image;
  if (t_image.nRoom <= kKeptImage) std::swap(image, t_image);
  image.nSize = 0;
  // The records and the nodes unchanged since they were read are written
  // from where they lie (scrambled there for the write and back after it)
  // rather than copied into an image of the whole file: a project's save then
  // needs no room of the file's size besides its tree.
  std::vector<SOut::SPiece> pieces;
  auto PiecesApart = [](const std::vector<SOut::SPiece>& list) {
    std::vector<std::pair<const unsigned char*, size_t>> spans;
    spans.reserve(list.size());
    for (const SOut::SPiece& piece : list) spans.emplace_back(piece.p, piece.n);
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i)
      if (spans[i - 1].first + spans[i - 1].second > spans[i].first) return false;
    return true;
  };
  image.pPieces = &pieces;
  image.nPieceBytes = 0;
  bool bBuilt = BuildFileImage(kMagicPath, image);
  image.pPieces = nullptr;
  if (bBuilt && !PiecesApart(pieces)) {
    // Pieces that share bytes cannot each be scrambled where they lie.
    pieces.clear();
    image.nSize = 0;
    image.nPieceBytes = 0;
    bBuilt = BuildFileImage(kMagicPath, image);
  }
  bool bWritten = false;
  if (bBuilt) {
    std::vector<port::FilePiece> parts;
    parts.reserve(2 * pieces.size() + 1);
    size_t nFrom = 0;
    for (const SOut::SPiece& piece : pieces) {
      if (piece.nAt > nFrom) parts.push_back({image.Data() + nFrom, piece.nAt - nFrom});
      parts.push_back({piece.p, piece.n});
      nFrom = piece.nAt;
    }
    if (image.nSize > nFrom) parts.push_back({image.Data() + nFrom, image.nSize - nFrom});
    // The pieces are the tree's own bytes: scrambled for the write only.
    for (const SOut::SPiece& piece : pieces) TransferData(static_cast<long>(piece.n), const_cast<unsigned char*>(piece.p));
    bWritten = filekit::WriteFileSafely(strPath, parts.data(), parts.size());
    for (const SOut::SPiece& piece : pieces) TransferData(static_cast<long>(piece.n), const_cast<unsigned char*>(piece.p));
  }
  if (image.nRoom <= kKeptImage) std::swap(image, t_image);
  return bWritten ? 1 : 0;
}

short CInterDpData::ReadDataFromIdpFile(CFile* pFile) {
  ClearDataFromMemory();
  if (!pFile) return 0;
  filekit::CFileBytes bytes;
  try {
    ULONGLONG nLength = pFile->GetLength();
    if (nLength > static_cast<ULONGLONG>(std::numeric_limits<UINT>::max())) return 0;
    bytes.resize(static_cast<size_t>(nLength));
    pFile->SeekToBegin();
    size_t nRead = 0;
    while (nRead < bytes.size()) {
      UINT n = pFile->Read(bytes.data() + nRead, static_cast<UINT>(bytes.size() - nRead));
      if (n == 0) break;
      nRead += n;
    }
    bytes.resize(nRead);
  } catch (CException* e) {
    e->Delete();
    return 0;
  }
  return ReadFromBytes(bytes);
}

short CInterDpData::WriteDataToIdpFile(CFile* pFile) {
  if (!pFile) return 0;
  SOut image;
  if (!BuildFileImage(kMagicOpenFile, image)) return 0;
  // Write errors are raised by the file class to the caller, as with any CFile.
  pFile->Write(image.Data(), static_cast<UINT>(image.nSize));
  return 1;
}

// ---------------------------------------------------------------------------
// Records written and read whole

template <class Fill>
void CInterDpData::AttachNew(size_t nSize, Fill fill) {
  ClearDataFromMemory();
  auto* p = static_cast<unsigned char*>(Arena().Allocate(nSize, 8));
  fill(p);
  Attach(p, nSize);
  m_bWritten = true;  // encodes back to these bytes while unchanged
}

namespace {

using filekit::NumberFromValue;
using filekit::PutNumberBytes;

// The encoding of a leaf: its value and no children.
constexpr size_t LeafSize(size_t nValue) { return 4 + nValue; }

// A point's or coordinate's encoding: an empty text and its parts by the
// one-letter keys, each a leaf of nPart bytes.
template <class T, size_t N>
void PutParts(unsigned char* p, const char (&keys)[N], const T (&parts)[N]) {
  p = PutShort(p, 2);
  *p++ = 0;
  *p++ = 0;
  p = PutShort(p, static_cast<short>(N));
  for (size_t i = 0; i < N; ++i) {
    *p++ = 1;
    *p++ = static_cast<unsigned char>(keys[i]);
    p = PutUInt(p, static_cast<uint32_t>(LeafSize(sizeof(T))));
  }
  for (size_t i = 0; i < N; ++i) {
    p = PutShort(p, static_cast<short>(sizeof(T)));
    PutNumberBytes(p, parts[i]);
    p = PutShort(p + sizeof(T), 0);
  }
}

template <size_t N, class T>
constexpr size_t PartsSize() {
  return 6 + N * (6 + LeafSize(sizeof(T)));
}

}  // namespace

namespace {

// Two overlapping words cover any length up to sixteen; longer lengths take
// sixteen bytes a step and a last step that overlaps the one before.
inline void CopyRecordBytes(unsigned char* pTo, const unsigned char* pFrom, size_t n) {
  if (n > 64) {
    std::memcpy(pTo, pFrom, n);
  } else if (n > 16) {
    uint64_t a, b;
    size_t i = 0;
    for (; i + 16 < n; i += 16) {
      std::memcpy(&a, pFrom + i, 8);
      std::memcpy(&b, pFrom + i + 8, 8);
      std::memcpy(pTo + i, &a, 8);
      std::memcpy(pTo + i + 8, &b, 8);
    }
    std::memcpy(&a, pFrom + n - 16, 8);
    std::memcpy(&b, pFrom + n - 8, 8);
    std::memcpy(pTo + n - 16, &a, 8);
    std::memcpy(pTo + n - 8, &b, 8);
  } else {
    CopyBytes(pTo, pFrom, n);
  }
}

// n NUL bytes, a word at a time; up to sixteen are written whatever n is
// (the caller has room for them).
inline void ZeroRecordBytes(unsigned char* p, size_t n) {
  const uint64_t nZero = 0;
  std::memcpy(p, &nZero, 8);
  std::memcpy(p + 8, &nZero, 8);
  if (n > 16) {
    for (size_t i = 16; i + 8 < n; i += 8) std::memcpy(p + i, &nZero, 8);
    std::memcpy(p + n - 8, &nZero, 8);
  }
}

// Characters as one byte each (the low byte of each); the characters all
// OR-ed together are returned, so that a result of 0x80 or more tells that
// the bytes are not the text.
inline uint32_t NarrowChars(unsigned char* pOut, const wchar_t* p, size_t n) {
  uint32_t nAll = 0;
  size_t i = 0;
#if defined(__SSE2__)
  if constexpr (sizeof(wchar_t) == 4) {
    __m128i all = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 4));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 8));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 12));
      all = _mm_or_si128(all, _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)));
      const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pOut + i), bytes);
    }
    for (; i + 4 <= n; i += 4) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      all = _mm_or_si128(all, a);
      const __m128i narrow = _mm_packs_epi32(a, a);
      const uint32_t nBytes = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(narrow, narrow)));
      std::memcpy(pOut + i, &nBytes, 4);
    }
    all = _mm_or_si128(all, _mm_srli_si128(all, 8));
    all = _mm_or_si128(all, _mm_srli_si128(all, 4));
    nAll = static_cast<uint32_t>(_mm_cvtsi128_si32(all));
  }
#endif
  for (; i < n; ++i) {
    const auto c = static_cast<uint32_t>(p[i]);
    nAll |= c;
    pOut[i] = static_cast<unsigned char>(c);
  }
  return nAll;
}

// The key orders of records already written, by their keys: records of one
// kind set the same keys in the same order, and take the order found for
// the first of them. A table for the thread, placed by a hash of the keys.
struct SRecordShape {
  uint64_t nHash = 0;
  std::string keys;             // the keys' bytes, each after its length, as m_keys holds them
  std::vector<uint32_t> order;  // the entries in key order, each key once
  bool bEvery = false;          // every entry is in the order (no key was set twice)
  // The record's table in that order, sizes left as NULs, and where each
  // entry's size goes.
  std::vector<unsigned char> table;
  std::vector<uint32_t> sizeAt;
  // The entries in key order cut where one was not set right after the one
  // before: each run's first and last entry. Whatever sizes the values
  // have, such a run's children lie together in the writer's buffer.
  std::vector<uint32_t> runs;
};

struct SRecordShapes {
  static constexpr size_t kSlots = 64;
  SRecordShape slots[kSlots];
  std::vector<uint32_t> scratch;
};

SRecordShapes& RecordShapes() {
  thread_local SRecordShapes t_shapes;
  return t_shapes;
}

}  // namespace

void CIDPRecordWriter::Clear() {
  m_entries.clear();
  m_keys.clear();
  m_children.clear();
  m_value.clear();
  m_nEvery = 4;
  m_bRefused = false;
}

// The keys lie one after the other in m_keys, each after its length byte,
// as the record's table holds them: equal key lists are equal bytes.
[[gnu::always_inline]] inline bool CIDPRecordWriter::AddKey(const SKeyIn& key, uint32_t nChild, uint32_t nSize) {
  if (key.pCompiled == nullptr) return AddTextKey(key.pszText, nChild, nSize);
  // A plain name of known length whose first and last eight bytes are known
  // as numbers: stored as two words, the bytes between narrowed. The first
  // word may reach past a short key into the buffer's slack.
  const CIDPRecordKey& compiled = *key.pCompiled;
  const size_t n = compiled.Length();
  unsigned char* pOut = m_keys.Append(1 + n);
  *pOut++ = static_cast<unsigned char>(n);
  PutBigEndianWord(pOut, compiled.Prefix());
  if (n > 8) {
    if (n > 16) NarrowChars(pOut + 8, compiled.Text() + 8, n - 16);
    PutBigEndianWord(pOut + n - 8, compiled.Tail());
  }
  SEntry& entry = *m_entries.Append(1);
  entry.nPrefix = compiled.Prefix();
  entry.nKey = static_cast<uint32_t>(pOut - m_keys.data());
  entry.nChild = nChild;
  entry.nSize = nSize;
  entry.nKeyBytes = static_cast<uint16_t>(n);
  m_nEvery += 1 + n + 4 + size_t(nSize);
  return true;
}

[[gnu::noinline]] bool CIDPRecordWriter::AddTextKey(const wchar_t* pszKey, uint32_t nChild, uint32_t nSize) {
  const size_t n = pszKey != nullptr ? ::wcsnlen(pszKey, IDP_MAX_KEY_BYTES + 1) : 0;
  if (n == 0 || n > IDP_MAX_KEY_BYTES) {
    m_bRefused = true;
    return false;
  }
  const size_t nStart = m_keys.size();
  unsigned char* pOut = m_keys.Append(1 + n);
  *pOut++ = static_cast<unsigned char>(n);
  if (NarrowChars(pOut, pszKey, n) >= 0x80 || std::wmemchr(pszKey, L'\\', n) != nullptr) {
    // Not a plain name: a character beyond ASCII or a backslash.
    m_keys.resize(nStart);
    m_bRefused = true;
    return false;
  }
  SEntry& entry = *m_entries.Append(1);
  entry.nPrefix = KeyPrefix(pOut, n);
  entry.nKey = static_cast<uint32_t>(nStart + 1);
  entry.nChild = nChild;
  entry.nSize = nSize;
  entry.nKeyBytes = static_cast<uint16_t>(n);
  m_nEvery += 1 + n + 4 + size_t(nSize);
  return true;
}

[[gnu::always_inline]] inline unsigned char* CIDPRecordWriter::AddLeaf(const SKeyIn& key, size_t nValue) {
  const size_t nChild = m_children.size();
  if (!AddKey(key, static_cast<uint32_t>(nChild), static_cast<uint32_t>(LeafSize(nValue)))) return nullptr;
  unsigned char* p = m_children.Append(LeafSize(nValue));
  PutShort(p, static_cast<short>(nValue));
  PutShort(p + 2 + nValue, 0);
  return p + 2;
}

void CIDPRecordWriter::SetText(const SKeyIn& key, const wchar_t* p, size_t n, const CString* pText) {
  if (2 * n + 2 <= IDP_MAX_VALUE_LENGTH) {
    // ASCII: one byte a character, the rest of the twice-as-long value NULs;
    // written while it is checked, taken back at the first other character.
    unsigned char* pValue = AddLeaf(key, 2 * n + 2);
    if (!pValue) return;
    if (NarrowChars(pValue, p, n) < 0x80) {
      // The value's NULs, then its end's two: all of them NULs, and the
      // buffer's slack takes what a word writes past them.
      ZeroRecordBytes(pValue + n, n + 4);
      return;
    }
    const SEntry& entry = m_entries.back();
    m_nEvery -= 1 + size_t(entry.nKeyBytes) + 4 + size_t(entry.nSize);
    m_children.resize(entry.nChild);
    m_keys.resize(entry.nKey - 1);
    m_entries.resize(m_entries.size() - 1);
  }
  SetConvertedText(key, p, n, pText);
}

// Kept apart from SetText, whose ASCII path then needs little of the stack.
[[gnu::noinline]] void CIDPRecordWriter::SetConvertedText(const SKeyIn& key, const wchar_t* p, size_t n,
                                                          const CString* pText) {
  thread_local std::vector<unsigned char> t_bytes;
  const bool bEncoded = pText != nullptr ? CIDPEx::EncodeText(*pText, t_bytes)
                        : n <= static_cast<size_t>(std::numeric_limits<int>::max())
                            ? CIDPEx::EncodeText(CString(p, static_cast<int>(n)), t_bytes)
                            : false;
  if (!bEncoded) {
    m_bRefused = true;  // as a tree refuses it: the record cannot be written
    CIDPEx::NoteRefusedText(View(key.pszText), p, n);
    return;
  }
  if (unsigned char* pValue = AddLeaf(key, t_bytes.size())) std::memcpy(pValue, t_bytes.data(), t_bytes.size());
}

template <class T>
void CIDPRecordWriter::SetNumber(const SKeyIn& key, T value) {
  if (unsigned char* p = AddLeaf(key, sizeof(T))) PutNumberBytes(p, value);
}

void CIDPRecordWriter::SetDouble(const SKeyIn& key, double dbValue) { SetNumber(key, dbValue); }
void CIDPRecordWriter::SetFloat(const SKeyIn& key, float fValue) { SetNumber(key, fValue); }
void CIDPRecordWriter::SetInt32(const SKeyIn& key, int32_t nValue) { SetNumber(key, nValue); }
void CIDPRecordWriter::SetUInt32(const SKeyIn& key, uint32_t nValue) { SetNumber(key, nValue); }

void CIDPRecordWriter::SetPoint(const SKeyIn& key, CPoint pt) {
  constexpr size_t nSize = PartsSize<2, int32_t>();
  const size_t nChild = m_children.size();
  if (!AddKey(key, static_cast<uint32_t>(nChild), nSize)) return;
  const int32_t parts[2] = {static_cast<int32_t>(pt.x), static_cast<int32_t>(pt.y)};
  PutParts(m_children.Append(nSize), {'X', 'Y'}, parts);
}

void CIDPRecordWriter::SetCoordinate(const SKeyIn& key, COORDINATE coord) {
  constexpr size_t nSize = PartsSize<3, double>();
  const size_t nChild = m_children.size();
  if (!AddKey(key, static_cast<uint32_t>(nChild), nSize)) return;
  const double parts[3] = {coord.x, coord.y, coord.z};
  PutParts(m_children.Append(nSize), {'X', 'Y', 'Z'}, parts);
}

void CIDPRecordWriter::SetRecord(const SKeyIn& key, const CIDPRecordWriter& child) {
  if (child.m_bRefused) {
    m_bRefused = true;
    return;
  }
  // The child's order stays valid: nothing below orders another record meanwhile.
  const SOrder order = child.Order();
  const size_t nSize = order.nSize + child.m_value.size();
  const size_t nChild = m_children.size();
  if (nSize > UINT32_MAX || order.nCount > IDP_MAX_CHILDREN ||
      !AddKey(key, static_cast<uint32_t>(nChild), static_cast<uint32_t>(nSize))) {
    m_bRefused = true;
    return;
  }
  child.EncodeInto(m_children.Append(nSize), order);
}

void CIDPRecordWriter::SetValue(const CString& strValue) {
  // ASCII as EncodeText gives it: one byte a character, then NULs.
  const size_t n = static_cast<size_t>(strValue.GetLength());
  if (2 * n + 2 <= IDP_MAX_VALUE_LENGTH) {
    // The buffer's slack takes what a word writes past the value.
    m_value.resize(2 * n + 2);
    if (NarrowChars(m_value.data(), strValue.GetString(), n) < 0x80) {
      ZeroRecordBytes(m_value.data() + n, n + 2);
      return;
    }
  }
  thread_local std::vector<unsigned char> t_bytes;
  if (!CIDPEx::EncodeText(strValue, t_bytes)) {
    m_value.clear();
    m_bRefused = true;
    CIDPEx::NoteRefusedText({}, strValue.GetString(), static_cast<size_t>(strValue.GetLength()));
    return;
  }
  m_value.resize(t_bytes.size());
  if (!t_bytes.empty()) std::memcpy(m_value.data(), t_bytes.data(), t_bytes.size());
}

void CIDPRecordWriter::SetValue(int nValue) {
  m_value.resize(sizeof(int32_t));
  PutNumberBytes(m_value.data(), static_cast<int32_t>(nValue));
}

// The entries in key order, each key once (the last set of it).
CIDPRecordWriter::SOrder CIDPRecordWriter::Order() const {
  static constexpr uint32_t kFirst[1] = {0};
  const size_t nEntries = m_entries.size();
  const SEntry* pEntries = m_entries.data();
  if (nEntries <= 1) return {kFirst, nEntries, m_nEvery};
  SRecordShapes& shapes = RecordShapes();
  auto found = [&](const SRecordShape& shape) -> SOrder {
    size_t nSize = m_nEvery;
    if (!shape.bEvery) {
      nSize = 4;
      for (uint32_t i : shape.order) nSize += 1 + pEntries[i].nKeyBytes + 4 + size_t(pEntries[i].nSize);
    }
    return {shape.order.data(), shape.order.size(), nSize,           shape.table.data(),
            shape.sizeAt.data(),  shape.table.size(),  shape.runs.data(), shape.runs.size() / 2};
  };
  // The keys with their lengths are the whole list of keys set: the writer's
  // last list first, then the list's place in the table.
  auto same = [&](const SRecordShape& shape) {
    return shape.keys.size() == m_keys.size() && std::memcmp(shape.keys.data(), m_keys.data(), m_keys.size()) == 0;
  };
  if (same(shapes.slots[m_nLastShape % SRecordShapes::kSlots])) return found(shapes.slots[m_nLastShape % SRecordShapes::kSlots]);
  // The keys' lengths and first bytes, in the order they were set, as a hash.
  uint64_t nHash = nEntries;
  for (size_t i = 0; i < nEntries; ++i)
    nHash = (nHash ^ pEntries[i].nPrefix ^ (uint64_t(pEntries[i].nKeyBytes) << 56)) * 0x9E3779B97F4A7C15ull;
  nHash ^= nHash >> 29;
  const uint32_t nSlot = static_cast<uint32_t>((nHash >> 40) % SRecordShapes::kSlots);
  SRecordShape& shape = shapes.slots[nSlot];
  m_nLastShape = nSlot;
  if (shape.nHash == nHash && same(shape)) return found(shape);
  std::vector<uint32_t>& order = shapes.scratch;
  order.resize(nEntries);
  std::iota(order.begin(), order.end(), 0u);
  auto keyOf = [&](uint32_t i) { return m_keys.data() + pEntries[i].nKey; };
  auto compare = [&](uint32_t a, uint32_t b) {
    const SEntry& ea = pEntries[a];
    const SEntry& eb = pEntries[b];
    return ComparePlainKeys(keyOf(a), ea.nKeyBytes, ea.nPrefix, keyOf(b), eb.nKeyBytes, eb.nPrefix);
  };
  // Records are written mostly in a fixed order of their own: sort only when
  // they are not already in key order.
  bool bSorted = true;
  for (size_t i = 1; i < nEntries && bSorted; ++i) bSorted = compare(order[i - 1], order[i]) < 0;
  if (!bSorted) {
    // Equal keys keep the order they were set in (the index decides).
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      const int nOrder = compare(a, b);
      return nOrder != 0 ? nOrder < 0 : a < b;
    });
    size_t nOut = 0;
    for (size_t i = 0; i < order.size(); ++i) {
      if (i + 1 < order.size() && compare(order[i], order[i + 1]) == 0) continue;  // a later set of the key follows
      order[nOut++] = order[i];
    }
    order.resize(nOut);
  }
  shape.nHash = nHash;
  shape.keys.assign(m_keys.begin(), m_keys.end());
  shape.bEvery = order.size() == nEntries;
  shape.order.swap(order);
  // The table: each key after its length, then room for its size.
  shape.table.clear();
  shape.sizeAt.clear();
  for (uint32_t i : shape.order) {
    const unsigned char* pKey = keyOf(i) - 1;
    shape.table.insert(shape.table.end(), pKey, pKey + 1 + pEntries[i].nKeyBytes);
    shape.sizeAt.push_back(static_cast<uint32_t>(shape.table.size()));
    shape.table.insert(shape.table.end(), 4, 0);
  }
  shape.runs.clear();
  for (size_t k = 0; k < shape.order.size(); ++k) {
    if (k == 0 || shape.order[k] != shape.order[k - 1] + 1) {
      if (k != 0) shape.runs.push_back(shape.order[k - 1]);
      shape.runs.push_back(shape.order[k]);
    }
  }
  shape.runs.push_back(shape.order.back());
  return found(shape);
}

void CIDPRecordWriter::EncodeInto(unsigned char* p, const SOrder& order, const unsigned char* pValue,
                                  size_t nValue) const {
  p = PutShort(p, static_cast<short>(nValue));
  CopyRecordBytes(p, pValue, nValue);
  p = PutShort(p + nValue, static_cast<short>(order.nCount));
  const SEntry* pEntries = m_entries.data();
  if (order.pTable != nullptr) {
    // The table of the key list, with this record's sizes.
    CopyRecordBytes(p, order.pTable, order.nTable);
    for (size_t k = 0; k < order.nCount; ++k) PutUInt(p + order.pSizeAt[k], pEntries[order.pIndex[k]].nSize);
    p += order.nTable;
  } else {
    const unsigned char* pKeys = m_keys.data();
    for (size_t k = 0; k < order.nCount; ++k) {
      const SEntry& entry = pEntries[order.pIndex[k]];
      // The key's length and bytes as they lie in m_keys.
      CopyRecordBytes(p, pKeys + entry.nKey - 1, 1 + size_t(entry.nKeyBytes));
      p = PutUInt(p + 1 + entry.nKeyBytes, entry.nSize);
    }
  }
  // The children in key order; children that lie one after the other in
  // their buffer in that order are copied at once.
  const unsigned char* pChildren = m_children.data();
  if (order.pRuns != nullptr) {
    for (size_t r = 0; r < order.nRuns; ++r) {
      const SEntry& first = pEntries[order.pRuns[2 * r]];
      const SEntry& last = pEntries[order.pRuns[2 * r + 1]];
      const size_t nBytes = last.nChild + size_t(last.nSize) - first.nChild;
      CopyRecordBytes(p, pChildren + first.nChild, nBytes);
      p += nBytes;
    }
    return;
  }
  size_t nRun = 0;
  size_t nRunBytes = 0;
  for (size_t k = 0; k < order.nCount; ++k) {
    const SEntry& entry = pEntries[order.pIndex[k]];
    if (entry.nChild != nRun + nRunBytes) {
      CopyRecordBytes(p, pChildren + nRun, nRunBytes);
      p += nRunBytes;
      nRun = entry.nChild;
      nRunBytes = 0;
    }
    nRunBytes += entry.nSize;
  }
  CopyRecordBytes(p, pChildren + nRun, nRunBytes);
}

bool CIDPRecordWriter::Encode(std::vector<unsigned char>& bytes) const {
  bytes.clear();
  if (m_bRefused) return false;
  const SOrder order = Order();
  const size_t nSize = order.nSize + m_value.size();
  if (order.nCount > IDP_MAX_CHILDREN || m_value.size() > IDP_MAX_VALUE_LENGTH) return false;
  bytes.resize(nSize);
  EncodeInto(bytes.data(), order);
  return true;
}

bool CIDPRecordWriter::Put(CInterDpData* pNode, const unsigned char* pValue, size_t nValue) const {
  SOrder order{nullptr, 0, 0};
  if (!m_bRefused) order = Order();
  const size_t nSize = order.nSize + nValue;
  if (m_bRefused || order.nCount > IDP_MAX_CHILDREN || nValue > IDP_MAX_VALUE_LENGTH || nSize > UINT32_MAX) {
    // As a tree refuses a value: the node stays, and saving the tree fails.
    pNode->RefuseValue();
    return false;
  }
  pNode->AttachNew(nSize, [&](unsigned char* p) { EncodeInto(p, order, pValue, nValue); });
  return true;
}

bool CIDPRecordWriter::WriteTo(CIDPEx* pItem, const wchar_t* pszKey) const {
  if (pItem == nullptr) return false;
  // A plain name (a list's numbered key) is the item's child by its bytes,
  // as walking it as a path finds it; anything else is walked as a path.
  const size_t n = pszKey != nullptr ? ::wcsnlen(pszKey, IDP_MAX_KEY_BYTES + 1) : 0;
  CInterDpData* pNode = nullptr;
  unsigned char key[IDP_MAX_KEY_BYTES + 16];
  if (n > 0 && n <= IDP_MAX_KEY_BYTES && NarrowChars(key, pszKey, n) < 0x80 &&
      std::memchr(key, '\\', n) == nullptr)
    pNode = pItem->m_pNode->FindOrCreateChild(CInterDpData::SKey{key, n, true, KeyPrefix(key, n)}, true);
  else
    pNode = pItem->MakeNode(CIDPEx::View(pszKey));
  return pNode != nullptr && Put(pNode, m_value.data(), m_value.size());
}

bool CIDPRecordWriter::WriteInto(CIDPEx* pItem) const {
  if (pItem == nullptr) return false;
  CInterDpData* pNode = pItem->m_pNode;
  if (pNode->m_nCount == 0) {
    // A node without keys becomes the record with its own value.
    const size_t nValue = pNode->m_nLength > 0 ? static_cast<size_t>(pNode->m_nLength) : 0;
    const std::vector<unsigned char> value(pNode->m_pData, pNode->m_pData + nValue);
    return Put(pNode, value.data(), value.size());
  }
  // Keys beside the node's others: each key's node becomes the record's child.
  if (m_bRefused) {
    pNode->RefuseValue();
    return false;
  }
  const SOrder order = Order();
  for (size_t k = 0; k < order.nCount; ++k) {
    const SEntry& entry = m_entries.data()[order.pIndex[k]];
    const unsigned char* pKey = m_keys.data() + entry.nKey;
    CInterDpData* pChild =
        pNode->FindOrCreateChild(CInterDpData::SKey{pKey, entry.nKeyBytes, true, entry.nPrefix}, true);
    if (pChild == nullptr) {
      pNode->RefuseValue();
      return false;
    }
    pChild->AttachNew(entry.nSize, [&](unsigned char* p) { std::memcpy(p, m_children.data() + entry.nChild, entry.nSize); });
  }
  return true;
}

// ---------------------------------------------------------------------------

CIDPRecordReader::CIDPRecordReader(CIDPEx* pItem) : m_pItem(pItem) {
  if (pItem == nullptr) return;
  m_pNode = pItem->m_pNode;
  if (m_pNode->m_pPending) {
    // Children still in the file's bytes: read from them.
    m_pEncoding = m_pNode->m_pPending;
    m_pValue = m_pNode->m_pData;
    m_nValue = m_pNode->m_nLength;
    m_nCount = m_pNode->m_nCount;
    m_pTable = m_pNode->m_pPending;
  }
}

void CIDPRecordReader::FromEncoding(const unsigned char* pEncoding) {
  m_pWhole = pEncoding;
  m_nValue = ReadShort(pEncoding);
  m_pValue = m_nValue > 0 ? pEncoding + 2 : nullptr;
  m_nCount = ReadShort(pEncoding + 2 + m_nValue);
  m_pTable = pEncoding + 4 + m_nValue;
  m_pEncoding = m_pTable;
}

CIDPRecordReader CIDPRecordReader::Of(const SFound& found) {
  CIDPRecordReader reader;
  if (found.pEncoding) {
    reader.FromEncoding(found.pEncoding);
  } else if (found.pNode) {
    reader.m_pNode = found.pNode;
    if (found.pNode->m_pPending) {
      reader.m_pEncoding = found.pNode->m_pPending;
      reader.m_pValue = found.pNode->m_pData;
      reader.m_nValue = found.pNode->m_nLength;
      reader.m_nCount = found.pNode->m_nCount;
      reader.m_pTable = found.pNode->m_pPending;
    }
  }
  return reader;
}

namespace {

// Whether a key is plain (ASCII without a NUL), a word at a time: the last
// word of a key of eight bytes or more overlaps the one before it.
bool IsPlainKeyFast(const unsigned char* p, size_t n) {
  if (n < 8) return IsPlainKey(p, n);
  auto bad = [](uint64_t word) {
    return (word & 0x8080808080808080ull) | ((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull);
  };
  uint64_t nBad = 0;
  uint64_t word;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::memcpy(&word, p + i, 8);
    nBad |= bad(word);
  }
  if (i < n) {
    std::memcpy(&word, p + n - 8, 8);
    nBad |= bad(word);
  }
  return nBad == 0;
}

}  // namespace

bool CIDPRecordReader::FillChildren(SChild* pOut) const {
  // The children follow the table: their places are counted from the
  // table's end, known once the table has been walked, and set after it.
  const unsigned char* pEntry = m_pTable;
  uintptr_t nChild = 0;
  bool bOrdered = true;
  for (int i = 0; i < m_nCount; ++i) {
    const size_t nKey = *pEntry++;
    bool bPlain;
    uint64_t nPrefix;
    if (nKey < 8 && std::endian::native == std::endian::little) {
      // A checked table has at least eight bytes from any key on (its size,
      // then at least one child of four bytes or more): the key's first word
      // is read whole, and the bytes after the key masked off.
      uint64_t word;
      std::memcpy(&word, pEntry, 8);
      const uint64_t nMask = nKey == 0 ? 0 : ~uint64_t{0} >> (8 * (8 - nKey));
      word &= nMask;
      const uint64_t nFilled = word | (0x0101010101010101ull & ~nMask);  // no NUL after the end
      bPlain = ((word & 0x8080808080808080ull) |
                ((nFilled - 0x0101010101010101ull) & ~nFilled & 0x8080808080808080ull)) == 0;
      nPrefix = __builtin_bswap64(word);
    } else {
      bPlain = IsPlainKeyFast(pEntry, nKey);
      nPrefix = BigEndianWord(pEntry);
    }
    if (!bPlain) nPrefix = 0;
    SChild& child = pOut[i];
    child = {nPrefix, pEntry, reinterpret_cast<const unsigned char*>(nChild), static_cast<uint16_t>(nKey), bPlain};
    // A table of plain keys in strictly rising order (every table the suite
    // writes) holds each key once, and a search finds a key wherever it is.
    if (bOrdered) {
      if (!bPlain) {
        bOrdered = false;
      } else if (i > 0) {
        const SChild& before = pOut[i - 1];
        bOrdered = before.nPrefix != nPrefix
                       ? before.nPrefix < nPrefix
                       : ComparePlainKeys(before.pKey, before.nKey, before.nPrefix, pEntry, nKey, nPrefix) < 0;
      }
    }
    uint32_t nSize;
    std::memcpy(&nSize, pEntry + nKey, 4);
    if constexpr (std::endian::native != std::endian::little) nSize = __builtin_bswap32(nSize);
    nChild += nSize;
    pEntry += nKey + 4;
  }
  for (int i = 0; i < m_nCount; ++i) pOut[i].pEncoding = pEntry + reinterpret_cast<uintptr_t>(pOut[i].pEncoding);
  return bOrdered;
}

namespace {

// Rooms for the entries of records' tables, left by records no longer read:
// a file of thousands of records reads them with few allocations.
// Reached at every record read: in the program's own thread storage (the
// library is loaded with the program, not later), with no call to find it.
[[gnu::tls_model("initial-exec")]] thread_local bool t_bRoomsGone = false;
template <class T>
struct SRooms {
  std::vector<T> rooms;
  ~SRooms() { t_bRoomsGone = true; }  // a record let go after this keeps its room
};
constexpr size_t kRoomsKept = 64;

}  // namespace

std::vector<CIDPRecordReader::CChildren>* CIDPRecordReader::ChildRooms() {
  [[gnu::tls_model("initial-exec")]] thread_local SRooms<CChildren> t_rooms;
  return t_bRoomsGone ? nullptr : &t_rooms.rooms;
}

CIDPRecordReader::~CIDPRecordReader() {
  if (m_children.capacity() == 0) return;
  std::vector<CChildren>* pRooms = ChildRooms();
  if (pRooms == nullptr || pRooms->size() >= kRoomsKept) return;
  m_children.clear();
  pRooms->push_back(std::move(m_children));
}

namespace {

// The keys of tables cut lately, each as its entries' length bytes and key
// bytes one after another (eight bytes of padding after the last), with
// what cutting found of each key and whether the keys were plain and in
// strictly rising order.
struct SKnownTable {
  struct SKey {
    uint64_t nPrefix;
    bool bPlain;
  };
  short nCount = -1;
  bool bOrdered = false;
  std::vector<unsigned char> keys;
  std::vector<SKey> entries;
};
constexpr int kKnownTables = 8;
// Longer tables (numbered lists) are mostly read once.
constexpr short kLongestKnownTable = 256;
[[gnu::tls_model("initial-exec")]] thread_local SKnownTable t_knownTables[kKnownTables];
[[gnu::tls_model("initial-exec")]] thread_local int t_nNextKnownTable = 0;

// Whether n key bytes at a (in a checked table, eight bytes readable from
// any key on) and at b (a known table's copy, padded) are the same.
bool SameKeyBytes(const unsigned char* a, const unsigned char* b, size_t n) {
  uint64_t wa, wb;
  if (n <= 8) {
    if (n == 0) return true;
    std::memcpy(&wa, a, 8);
    std::memcpy(&wb, b, 8);
    const uint64_t nMask = ~uint64_t{0} >> (8 * (8 - n));
    if constexpr (std::endian::native == std::endian::little) return ((wa ^ wb) & nMask) == 0;
    return std::memcmp(a, b, n) == 0;
  }
  if (n <= 16) {
    std::memcpy(&wa, a, 8);
    std::memcpy(&wb, b, 8);
    if (wa != wb) return false;
    std::memcpy(&wa, a + n - 8, 8);
    std::memcpy(&wb, b + n - 8, 8);
    return wa == wb;
  }
  return std::memcmp(a, b, n) == 0;
}

}  // namespace

bool CIDPRecordReader::FillLikeBefore(SChild* pOut) const {
  for (const SKnownTable& known : t_knownTables) {
    if (known.nCount != m_nCount) continue;
    const unsigned char* pEntry = m_pTable;
    const unsigned char* pStored = known.keys.data();
    uintptr_t nChild = 0;
    int i = 0;
    for (; i < m_nCount; ++i) {
      const size_t nKey = *pEntry;
      if (nKey != *pStored || !SameKeyBytes(pEntry + 1, pStored + 1, nKey)) break;
      const SKnownTable::SKey& key = known.entries[static_cast<size_t>(i)];
      pOut[i] = {key.nPrefix, pEntry + 1, reinterpret_cast<const unsigned char*>(nChild), static_cast<uint16_t>(nKey),
                 key.bPlain};
      nChild += ReadUInt(pEntry + 1 + nKey);
      pEntry += 1 + nKey + 4;
      pStored += 1 + nKey;
    }
    if (i < m_nCount) continue;
    for (int j = 0; j < m_nCount; ++j) pOut[j].pEncoding = pEntry + reinterpret_cast<uintptr_t>(pOut[j].pEncoding);
    m_bOrdered = known.bOrdered;
    return true;
  }
  return false;
}

void CIDPRecordReader::KeepKeys(const SChild* pChildren) const {
  SKnownTable& known = t_knownTables[t_nNextKnownTable];
  t_nNextKnownTable = (t_nNextKnownTable + 1) % kKnownTables;
  known.nCount = m_nCount;
  known.bOrdered = m_bOrdered;
  known.keys.clear();
  known.entries.clear();
  for (int i = 0; i < m_nCount; ++i) {
    const SChild& child = pChildren[i];
    known.keys.push_back(static_cast<unsigned char>(child.nKey));
    known.keys.insert(known.keys.end(), child.pKey, child.pKey + child.nKey);
    known.entries.push_back({child.nPrefix, child.bPlain});
  }
  known.keys.insert(known.keys.end(), 8, 0);
}

void CIDPRecordReader::Index() const {
  m_bIndexed = true;
  if (m_children.capacity() == 0) {
    std::vector<CChildren>* pRooms = ChildRooms();
    if (pRooms != nullptr && !pRooms->empty()) {
      m_children = std::move(pRooms->back());
      pRooms->pop_back();
    }
  }
  m_children.resize(static_cast<size_t>(std::max<short>(m_nCount, 0)));
  if (m_nCount > kLongestKnownTable) {
    m_bOrdered = FillChildren(m_children.data());
  } else if (!FillLikeBefore(m_children.data())) {
    m_bOrdered = FillChildren(m_children.data());
    KeepKeys(m_children.data());
  }
}

const CIDPRecordReader::SChild* CIDPRecordReader::Entries() const {
  if (!m_bIndexed) {
    if (m_nCount < kSmallTable) {
      // A small table (a point) keeps its entries in the record itself.
      m_bIndexed = true;
      m_bOrdered = FillChildren(m_small);
    } else {
      Index();
    }
  }
  return m_nCount < kSmallTable ? m_small : m_children.data();
}

namespace {

// Where a key was last found in a record, by a hash of the key and of the
// record's number of keys: records of one kind hold their keys at the same
// places, so a record in rising order mostly finds a key at the first place
// it looks.
constexpr size_t kHintSlots = 8192;
// A hint is the place of a key found there, or with this bit the place
// before which a missing key would stand.
constexpr uint16_t kHintMissing = 0x8000;
constexpr uint16_t kHintPlace = 0x7FFF;
// Shared by threads: a hint another thread left is checked like any other.
std::atomic<uint16_t> g_hints[kHintSlots];

}  // namespace

namespace {

// The key's bytes: a key of ASCII characters written into the buffer.
template <class C>
const unsigned char* KeyBytes(const C* pKey, size_t nKey, unsigned char (&buffer)[IDP_MAX_KEY_BYTES]) {
  if constexpr (sizeof(C) == 1) {
    return reinterpret_cast<const unsigned char*>(pKey);
  } else {
    for (size_t i = 0; i < nKey; ++i) buffer[i] = static_cast<unsigned char>(pKey[i]);
    return buffer;
  }
}

// Two keys, one of them no plain name, compared through their texts (off
// the common path, which compares plain keys by their bytes).
template <class C>
[[gnu::noinline]] int CompareByText(const C* pKey, size_t nKey, bool bPlain, const unsigned char* pOther, size_t nOther,
                                    bool bOtherPlain) {
  unsigned char buffer[IDP_MAX_KEY_BYTES];
  return CompareKeys(KeyBytes(pKey, nKey, buffer), nKey, bPlain, pOther, nOther, bOtherPlain);
}

}  // namespace

template <class C>
CIDPRecordReader::SFound CIDPRecordReader::SearchTree(const SQuery<C>& key) const {
  SFound found;
  unsigned char buffer[IDP_MAX_KEY_BYTES];
  if (m_pNode)
    found.pNode = m_pNode->FindOrCreateChild(
        CInterDpData::SKey{KeyBytes(key.pKey, key.nKey, buffer), key.nKey, key.bPlain, key.nPrefix}, false);
  return found;
}

namespace {

// A hint's slot for a plain key in a table of nCount keys: records of
// different kinds (different numbers of keys) keep their own places.
std::atomic<uint16_t>& HintSlot(uint32_t nHash, short nCount) {
  const uint32_t nKind = static_cast<uint32_t>(nCount) * 0x9E3779B1u;
  return g_hints[(nHash ^ (nKind >> 16)) & (kHintSlots - 1)];
}

}  // namespace

template <class C>
CIDPRecordReader::SFound CIDPRecordReader::Search(const SQuery<C>& key) const {
  // The common case first: a plain key of an ordered table, at the place the
  // same key was found before in a record of its kind.
  if (m_pEncoding != nullptr && key.bPlain) {
    const SChild* pChildren = Entries();
    if (m_bOrdered) {
      const uint16_t nStored = HintSlot(key.nHash, m_nCount).load(std::memory_order_relaxed);
      if ((nStored & kHintMissing) == 0 && nStored < m_nCount) {
        const SChild& child = pChildren[nStored];
        if (child.nPrefix == key.nPrefix && child.nKey == key.nKey) {
          bool bSame = key.nKey <= 8;
          if (!bSame && BigEndianWord(child.pKey + key.nKey - 8) == key.nTail) {
            bSame = true;
            for (size_t i = 8; i + 8 < key.nKey; ++i)
              if (static_cast<unsigned char>(key.pKey[i]) != child.pKey[i]) bSame = false;
          }
          if (bSame) return SFound{child.pEncoding, nullptr};
        }
      }
    }
  }
  return SearchTable(key);
}

template <class C>
CIDPRecordReader::SFound CIDPRecordReader::SearchTable(const SQuery<C>& key) const {
  if (m_pEncoding == nullptr) return SearchTree(key);
  SFound found;
  const C* pKey = key.pKey;
  const size_t nKey = key.nKey;
  // The table is cut into its entries once.
  const SChild* pChildren = Entries();
  // Whether a plain child holds the key: the first eight bytes as numbers,
  // then the bytes after them.
  auto same = [&](const SChild& child) {
    if (child.nPrefix != key.nPrefix || child.nKey != nKey) return false;
    if (nKey <= 8) return true;
    if (BigEndianWord(child.pKey + nKey - 8) != key.nTail) return false;
    for (size_t i = 8; i + 8 < nKey; ++i)
      if (static_cast<unsigned char>(pKey[i]) != child.pKey[i]) return false;
    return true;
  };
  // The search a node makes over its keys in file order (a sorted table
  // gives the same answer with or without its shortcut for a key after the
  // last). Two plain keys compare by their first eight bytes as numbers, then
  // byte by byte; any other pair through their texts.
  auto compare = [&](const SChild& child) {
    if (!key.bPlain || !child.bPlain) return CompareByText(pKey, nKey, key.bPlain, child.pKey, child.nKey, child.bPlain);
    if (key.nPrefix != child.nPrefix) return key.nPrefix < child.nPrefix ? -1 : 1;
    if (nKey <= 8 || child.nKey <= 8) return nKey == child.nKey ? 0 : (nKey < child.nKey ? -1 : 1);
    const size_t n = std::min<size_t>(nKey, child.nKey);
    for (size_t i = 8; i < n; ++i) {
      const auto a = static_cast<unsigned char>(pKey[i]);
      if (a != child.pKey[i]) return a < child.pKey[i] ? -1 : 1;
    }
    return nKey == child.nKey ? 0 : (nKey < child.nKey ? -1 : 1);
  };
  // In an ordered table the place a key was found at, or the place between
  // two keys where it was missing, is checked first: one or two compares.
  std::atomic<uint16_t>* pHint = nullptr;
  if (m_bOrdered && key.bPlain) {
    pHint = &HintSlot(key.nHash, m_nCount);
    const uint16_t nStored = pHint->load(std::memory_order_relaxed);
    const int nHint = nStored & kHintPlace;
    if ((nStored & kHintMissing) == 0) {
      if (nHint < m_nCount && same(pChildren[nHint])) {
        found.pEncoding = pChildren[nHint].pEncoding;
        return found;
      }
    } else if (nHint <= m_nCount && (nHint == 0 || compare(pChildren[nHint - 1]) > 0) &&
               (nHint == m_nCount || compare(pChildren[nHint]) < 0)) {
      return found;
    }
  }
  int lo = 0, hi = m_nCount - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int cmp = compare(pChildren[mid]);
    if (cmp == 0) {
      found.pEncoding = pChildren[mid].pEncoding;
      if (pHint) pHint->store(static_cast<uint16_t>(mid), std::memory_order_relaxed);
      return found;
    }
    if (cmp < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  if (pHint) pHint->store(static_cast<uint16_t>(kHintMissing | lo), std::memory_order_relaxed);
  return found;
}

CIDPRecordReader::SFound CIDPRecordReader::FindKey(const unsigned char* pKey, size_t nKey, bool bPlain,
                                                   uint64_t nPrefix) const {
  const uint64_t nTail = bPlain && nKey > 8 ? BigEndianWord(pKey + nKey - 8) : 0;
  return Search(SQuery<unsigned char>{pKey, nKey, bPlain, nPrefix, nTail, IdpRecordKeyHash(nPrefix, nTail, nKey)});
}

CIDPRecordReader::SFound CIDPRecordReader::Find(const wchar_t* pszPath) const {
  // The path as a tree walks it: ASCII segments cut at backslashes up to a
  // NUL; a path with any other character through the code page.
  const std::wstring_view path = pszPath ? std::wstring_view(pszPath) : std::wstring_view();
  bool bAscii = true;
  for (wchar_t c : path) bAscii = bAscii && static_cast<unsigned long>(c) < 0x80;
  const std::string bytes = bAscii ? std::string(path.begin(), path.end()) : filekit::ToAnsi(std::wstring(path));
  SFound found;
  const CIDPRecordReader* pAt = this;
  CIDPRecordReader next;
  bool bFirst = true;
  bool bMissing = false;
  ForEachSegment(bytes.data(), bytes.size(), [&](const unsigned char* pKey, size_t nKey) {
    if (nKey > IDP_MAX_KEY_BYTES) {
      bMissing = true;
      return false;
    }
    if (!bFirst) {
      next = Of(found);
      pAt = &next;
    }
    bFirst = false;
    const bool bPlain = IsPlainKey(pKey, nKey);
    found = pAt->FindKey(pKey, nKey, bPlain, bPlain ? KeyPrefix(pKey, nKey) : 0);
    if (!found) bMissing = true;
    return !bMissing;
  });
  if (bMissing) return SFound{};
  if (bFirst) {
    // An empty path names the record itself.
    found.pNode = m_pNode;
    found.pEncoding = m_pNode ? nullptr : m_pWhole;
  }
  return found;
}

CIDPRecordReader::SFound CIDPRecordReader::FindSimple(const wchar_t* pszKey, bool& bSimple) const {
  bSimple = pszKey != nullptr && *pszKey != 0;
  size_t nKey = 0;
  uint64_t nPrefix = 0;
  for (const wchar_t* q = pszKey; bSimple && *q; ++q, ++nKey) {
    const auto c = static_cast<unsigned long>(*q);
    if (c >= 0x80 || c == L'\\' || nKey >= IDP_MAX_KEY_BYTES) {
      bSimple = false;
      return SFound{};
    }
    if (nKey < 8) nPrefix |= static_cast<uint64_t>(c) << (56 - 8 * nKey);
  }
  if (!bSimple) return SFound{};
  uint64_t nTail = 0;
  if (nKey > 8)
    for (size_t i = nKey - 8; i < nKey; ++i) nTail = (nTail << 8) | static_cast<uint64_t>(pszKey[i]);
  return Search(SQuery<wchar_t>{pszKey, nKey, true, nPrefix, nTail, IdpRecordKeyHash(nPrefix, nTail, nKey)});
}

CIDPRecordReader::SFound CIDPRecordReader::FindKey(const CIDPRecordKey& key) const {
  return Search(SQuery<wchar_t>{key.Text(), key.Length(), true, key.Prefix(), key.Tail(), key.Hash()});
}

CIDPRecordReader::SFound CIDPRecordReader::Lookup(const wchar_t* pszKey) const {
  bool bSimple = false;
  const SFound found = FindSimple(pszKey, bSimple);
  return bSimple ? found : Find(pszKey);
}

bool CIDPRecordReader::ValueOf(const SFound& found, const unsigned char*& pData, short& nLength) {
  if (found.pEncoding) {
    nLength = ReadShort(found.pEncoding);
    pData = nLength > 0 ? found.pEncoding + 2 : nullptr;
    return true;
  }
  if (found.pNode) {
    nLength = found.pNode->m_nLength;
    pData = found.pNode->m_pData;
    return true;
  }
  return false;
}

template <class K>
int CIDPRecordReader::GetText(const K& key, CString& strValue) const {
  strValue.Empty();
  const unsigned char* pData = nullptr;
  short nLength = 0;
  if (!ValueOf(Lookup(key), pData, nLength)) return 0;
  if (pData == nullptr || nLength <= 0) return 1;
  filekit::SetValueText(pData, static_cast<size_t>(nLength), strValue);
  return 1;
}

template <class K, class T>
int CIDPRecordReader::GetNumber(const K& key, T& value) const {
  const unsigned char* pData = nullptr;
  short nLength = 0;
  if (!ValueOf(Lookup(key), pData, nLength)) return 0;
  value = NumberFromValue<T>(pData, nLength);
  return 1;
}

namespace {

// The values of a record read from bytes whose table holds exactly the keys
// of one letter given, in that order (a point's "X", "Y" and "Z"): what a
// search of each key finds there. False for any other table.
template <size_t N>
bool LetterValues(const unsigned char* pEncoding, const char (&letters)[N + 1], const unsigned char* (&values)[N],
                  short (&lengths)[N]) {
  const short nValue = ReadShort(pEncoding);
  if (nValue < 0) return false;
  const unsigned char* p = pEncoding + 2 + nValue;
  if (ReadShort(p) != static_cast<short>(N)) return false;
  p += 2;
  uint32_t sizes[N];
  for (size_t i = 0; i < N; ++i, p += 6) {
    if (p[0] != 1 || p[1] != static_cast<unsigned char>(letters[i])) return false;
    sizes[i] = ReadUInt(p + 2);
  }
  for (size_t i = 0; i < N; ++i) {
    lengths[i] = ReadShort(p);
    values[i] = lengths[i] > 0 ? p + 2 : nullptr;
    p += sizes[i];
  }
  return true;
}

}  // namespace

template <class K>
int CIDPRecordReader::GetPoint(const K& key, CPoint& pt) const {
  const SFound found = Lookup(key);
  if (!found) return 0;
  const unsigned char* values[2];
  short lengths[2];
  if (found.pEncoding && LetterValues<2>(found.pEncoding, "XY", values, lengths)) {
    pt.x = NumberFromValue<int32_t>(values[0], lengths[0]);
    pt.y = NumberFromValue<int32_t>(values[1], lengths[1]);
    return 1;
  }
  const CIDPRecordReader point = Of(found);
  int32_t n = 0;
  if (point.GetNumber(L"X"_key, n)) pt.x = n;
  if (point.GetNumber(L"Y"_key, n)) pt.y = n;
  return 1;
}

template <class K>
int CIDPRecordReader::GetCoordinate(const K& key, COORDINATE& coord) const {
  const SFound found = Lookup(key);
  if (!found) return 0;
  const unsigned char* values[3];
  short lengths[3];
  if (found.pEncoding && LetterValues<3>(found.pEncoding, "XYZ", values, lengths)) {
    coord.x = NumberFromValue<decltype(coord.x)>(values[0], lengths[0]);
    coord.y = NumberFromValue<decltype(coord.y)>(values[1], lengths[1]);
    coord.z = NumberFromValue<decltype(coord.z)>(values[2], lengths[2]);
    return 1;
  }
  const CIDPRecordReader point = Of(found);
  point.GetNumber(L"X"_key, coord.x);
  point.GetNumber(L"Y"_key, coord.y);
  point.GetNumber(L"Z"_key, coord.z);
  return 1;
}

#define IDP_RECORD_GETTERS(K)                                                                                         \
  int CIDPRecordReader::GetSubValue(K key, CString& strValue) const { return GetText(key, strValue); }             \
  int CIDPRecordReader::GetSubValue(K key, double& dbValue) const { return GetNumber(key, dbValue); }             \
  int CIDPRecordReader::GetSubValue(K key, float& fValue) const { return GetNumber(key, fValue); }                \
  int CIDPRecordReader::GetSubValue(K key, int& nValue) const {                                                    \
    int32_t v = 0;                                                                                                 \
    if (!GetNumber(key, v)) return 0;                                                                              \
    nValue = v;                                                                                                    \
    return 1;                                                                                                      \
  }                                                                                                                \
  int CIDPRecordReader::GetSubValue(K key, unsigned long& nValue) const {                                          \
    uint32_t v = 0;                                                                                                \
    if (!GetNumber(key, v)) return 0;                                                                              \
    nValue = v;                                                                                                    \
    return 1;                                                                                                      \
  }                                                                                                                \
  int CIDPRecordReader::GetSubValue(K key, DWORD& nValue) const {                                                  \
    uint32_t v = 0;                                                                                                \
    if (!GetNumber(key, v)) return 0;                                                                              \
    nValue = v;                                                                                                    \
    return 1;                                                                                                      \
  }                                                                                                                \
  int CIDPRecordReader::GetSubValue(K key, CPoint& pt) const { return GetPoint(key, pt); }                         \
  int CIDPRecordReader::GetSubValue(K key, COORDINATE& coord) const { return GetCoordinate(key, coord); }

IDP_RECORD_GETTERS(const wchar_t*)
IDP_RECORD_GETTERS(const CIDPRecordKey&)
#undef IDP_RECORD_GETTERS

CIDPRecordReader CIDPRecordReader::GetSubItem(const CIDPRecordKey& key) const {
  if (!*this) return CIDPRecordReader();
  return Of(FindKey(key));
}

CIDPRecordReader CIDPRecordReader::GetSubItem(const wchar_t* pszKey) const {
  if (!*this) return CIDPRecordReader();
  bool bSimple = false;
  const SFound found = FindSimple(pszKey, bSimple);
  return Of(bSimple ? found : Find(pszKey));
}

CIDPEx* CIDPRecordReader::Item() const {
  if (m_pItem) return m_pItem;
  return m_pNode ? m_pNode->Handle() : nullptr;
}

void CIDPRecordReader::GetValue(int& nValue) const {
  if (!*this) return;
  nValue = NumberFromValue<int32_t>(m_pEncoding ? m_pValue : m_pNode->m_pData,
                                    m_pEncoding ? m_nValue : m_pNode->m_nLength);
}

void CIDPRecordReader::GetValue(CString& strValue) const {
  strValue.Empty();
  if (!*this) return;
  strValue = m_pEncoding ? CIDPEx::DecodeText(m_pValue, m_nValue)
                         : CIDPEx::DecodeText(m_pNode->m_pData, m_pNode->m_nLength);
}

int CIDPRecordReader::GetChildCount() const {
  if (m_pEncoding) return m_nCount;
  return m_pNode ? m_pNode->GetChildCount() : 0;
}

CString CIDPRecordReader::GetKeyAt(int nIndex) const {
  if (m_pEncoding == nullptr) return m_pNode ? m_pNode->GetKeyAt(nIndex) : CString();
  if (nIndex < 0 || nIndex >= m_nCount) return CString();
  const SChild& child = Entries()[nIndex];
  return KeyText(child.pKey, child.nKey, child.bPlain);
}

bool CIDPRecordReader::GetPlainKeyAt(int nIndex, std::string_view& key) const {
  if (m_pEncoding == nullptr || nIndex < 0 || nIndex >= m_nCount) return false;
  const SChild& child = Entries()[nIndex];
  if (!child.bPlain || child.nKey == 0 || std::memchr(child.pKey, '\\', child.nKey) != nullptr) return false;
  key = std::string_view(reinterpret_cast<const char*>(child.pKey), child.nKey);
  return true;
}

CIDPRecordReader CIDPRecordReader::GetSubItemAt(int nIndex) const {
  std::string_view key;
  if (!GetPlainKeyAt(nIndex, key)) return GetSubItem(GetKeyAt(nIndex));
  // A plain name is searched as such; in a table of plain keys in strictly
  // rising order the search ends at the key's own place.
  const SChild& child = Entries()[nIndex];
  if (m_bOrdered) return Of(SFound{child.pEncoding, nullptr});
  return Of(FindKey(child.pKey, child.nKey, true, child.nPrefix));
}
