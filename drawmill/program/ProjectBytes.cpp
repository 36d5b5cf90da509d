#include "ProjectBytes.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

static_assert(std::endian::native == std::endian::little, "the file's numbers and keys are read a word at a time");

constexpr size_t kHeaderSize = IDP_HEADER_SIZE;

// Images are numbered so that the entries cut from one are never taken for
// those of another that lies where it lay.
std::atomic<uint64_t> g_nImages{0};

short ReadShort(const unsigned char* p) { return static_cast<short>(p[0] | (p[1] << 8)); }

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

// Whether a word holds a zero byte.
constexpr uint64_t ZeroByte(uint64_t x) { return (x - kOnes) & ~x & kHighs; }

// The first n bytes (up to eight) at p as a little-endian word, the bytes
// after them zero; nAvailable bytes may be read from p.
inline uint64_t LowWord(const unsigned char* p, size_t n, size_t nAvailable) {
  uint64_t word = 0;
  if (nAvailable >= 8) {
    std::memcpy(&word, p, 8);
  } else {
    std::memcpy(&word, p, std::min(n, size_t{8}));
    return word;
  }
  return n >= 8 ? word : word & ((uint64_t{1} << (8 * n)) - 1);
}

// Orders two keys whose first eight bytes are the same by the bytes after
// them, a shorter key first where one begins the other.
inline int CompareTails(const unsigned char* a, size_t nA, const unsigned char* b, size_t nB) {
  const size_t n = std::min(nA, nB);
  for (size_t i = 8; i < n; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return nA == nB ? 0 : (nA < nB ? -1 : 1);
}

// A key's first eight bytes (zeros after a shorter key) as a number that
// orders as the bytes do. In a checked encoding at least eight bytes follow
// the start of any key (its size, then at least one child of four bytes or
// more), so the word is read whole.
inline uint64_t KeyWord(const unsigned char* p, size_t n) { return __builtin_bswap64(LowWord(p, n, 8)); }

}  // namespace

// ---------------------------------------------------------------------------
// The image

bool CProjectBytes::Read(const CString& szPath) {
  m_bRead = false;
  m_bIrregular = false;
  m_bDamaged = false;
  m_bytes.clear();
  m_deferred.clear();
  m_nDeferredChecked = 0;
  if (szPath.IsEmpty()) return false;
  // The body is checked piece by piece as it is read, while each piece is in
  // the cache; the systems below "UnitSystem" are only checked to have a
  // sound head, each in full right before it is read.
  const filekit::STreeCheckDeferral systems{"UnitSystem", &m_deferred};
  filekit::CTreeEncodingCheck check(0, &systems);
  size_t nChecked = 0;
  if (!filekit::ReadTreeFileBytes(szPath, m_bytes, check) || !check.Passed(nChecked)) {
    m_bytes.clear();
    m_deferred.clear();
    return false;
  }
  m_nImage = ++g_nImages;
  m_bRead = true;
  return true;
}

bool CProjectBytes::CheckBelow(const unsigned char* pEncoding) {
  // The systems deferred lie in file order.
  const auto it = std::lower_bound(m_deferred.begin(), m_deferred.end(), pEncoding,
                                   [](const SDeferred& deferred, const unsigned char* p) { return deferred.first < p; });
  if (it == m_deferred.end() || it->first != pEncoding) return !m_bDamaged;  // checked with the rest
  if (it->second != 0) {
    size_t nUsed = 0;
    if (!filekit::CheckTreeEncoding(it->first, it->second, 2, nUsed)) m_bDamaged = true;
    it->second = 0;  // checked
    ++m_nDeferredChecked;
  }
  return !m_bDamaged;
}

bool CProjectBytes::CheckRest() {
  if (m_nDeferredChecked < m_deferred.size()) {
    for (SDeferred& deferred : m_deferred) {
      size_t nUsed = 0;
      if (deferred.second != 0 && !filekit::CheckTreeEncoding(deferred.first, deferred.second, 2, nUsed)) m_bDamaged = true;
      deferred.second = 0;
    }
    m_nDeferredChecked = m_deferred.size();
  }
  return !m_bDamaged;
}

CByteRecord CProjectBytes::Root() {
  return m_bRead ? CByteRecord(m_bytes.data() + kHeaderSize, this) : CByteRecord();
}

// ---------------------------------------------------------------------------
// Records

namespace {

// Whether the words at p are the words given under the mask given, 32
// bytes a step (in one instruction where the processor has them).
__attribute__((target_clones("avx2", "default"))) bool SameUnderMask(const unsigned char* p,
                                                                       const CByteRecord::SCut::SMaskWords* pMask,
                                                                       const CByteRecord::SCut::SMaskWords* pBytes,
                                                                       size_t nWords) {
  CByteRecord::SCut::SMaskWords differ{};
  for (size_t w = 0; w < nWords; ++w) {
    CByteRecord::SCut::SMaskWords words;
    std::memcpy(&words, p + sizeof words * w, sizeof words);
    differ |= (words & pMask[w]) ^ pBytes[w];
  }
  return (differ[0] | differ[1] | differ[2] | differ[3]) == 0;
}

}  // namespace

// Takes the table at pNewTable of nNewCount entries when its keys are the
// keys cut here (a record of the same kind): only the children's places are
// new. False, and nothing changed, when any key differs.
bool CByteRecord::SCut::TakeSameKeys(const unsigned char* pNewTable, int nNewCount, const unsigned char* pEnd) {
  if (nNewCount != nCount || pTable == nullptr) return false;
  const size_t nWords = keyMask.size();
  if (nWords * sizeof(SMaskWords) <= static_cast<size_t>(pEnd - pNewTable)) {
    // The tables compared under the mask: the same bytes there are the same
    // key sizes and keys at the same places, entry by entry.
    if (!SameUnderMask(pNewTable, keyMask.data(), keyBytes.data(), nWords)) return false;
  } else {
    const unsigned char* pEntry = pNewTable;
    for (int i = 0; i < nCount; ++i) {
      const SKey& key = keys[i];
      const size_t nKey = *pEntry;
      const unsigned char* pKey = pEntry + 1;
      if (nKey != key.nKey || std::memcmp(pKey, key.pKey, nKey) != 0) return false;
      pEntry = pKey + nKey + 4;
    }
  }
  // The same keys: the sizes and places of this table's children.
  const unsigned char* pChild = pNewTable + nTableBytes;
  for (int i = 0; i < nCount; ++i) {
    SKey& key = keys[i];
    std::memcpy(&key.nSize, pNewTable + key.nSizeAt, 4);
    key.pChild = pChild;
    pChild += key.nSize;
  }
  pTable = pNewTable;
  return true;
}

void CByteRecord::SCut::MaskKeys() {
  const size_t nWords = (nTableBytes + sizeof(SMaskWords) - 1) / sizeof(SMaskWords);
  keyMask.assign(nWords, SMaskWords{} - 1);  // every bit set
  auto* pMask = reinterpret_cast<unsigned char*>(keyMask.data());
  for (int i = 0; i < nCount; ++i) std::memset(pMask + keys[i].nSizeAt, 0, 4);
  std::memset(pMask + nTableBytes, 0, nWords * sizeof(SMaskWords) - nTableBytes);
  keyBytes.assign(nWords, SMaskWords{});
  std::memcpy(keyBytes.data(), pTable, nTableBytes);
  for (size_t w = 0; w < nWords; ++w) keyBytes[w] &= keyMask[w];
}

namespace {

// The thread's last few tables cut into entries: a record and the records
// below it that are read between searches of it.
constexpr int kCuts = 16;
struct SCuts {
  CByteRecord::SCut cuts[kCuts];
  uint64_t nTick = 0;
  // The cut last made or taken for a table of a count and first key, by a
  // hash of the two: tried before the others.
  static constexpr int kKinds = 64;
  CByteRecord::SCut* byKind[kKinds] = {};
  static size_t KindOf(int nCount, uint64_t nFirst) {
    return (static_cast<uint64_t>(nCount) * 0x9E3779B97F4A7C15ull ^ nFirst * 0xC2B2AE3D27D4EB4Full) >> 58;
  }
};
thread_local SCuts t_cuts;

// Whether the key of n bytes at p is plain: not empty, ASCII, no NUL. nLow
// is its first word as read (eight bytes follow any key of a checked table).
inline bool PlainKey(const unsigned char* p, size_t n, uint64_t& nLow) {
  std::memcpy(&nLow, p, 8);
  uint64_t nBad;
  if (n < 8) {
    const uint64_t nMask = (uint64_t{1} << (8 * n)) - 1;
    nLow &= nMask;
    nBad = ZeroByte(nLow | (kOnes & ~nMask));
  } else {
    nBad = ZeroByte(nLow);
    for (size_t k = 8; k < n; k += 8) {
      uint64_t word;
      std::memcpy(&word, p + (k + 8 <= n ? k : n - 8), 8);
      nBad |= (word & kHighs) | ZeroByte(word);
    }
  }
  return n != 0 && ((nLow & kHighs) | nBad) == 0;
}

// Whether the plain key b follows the plain key a strictly (their first
// words given as numbers).
inline bool Follows(const unsigned char* a, size_t nA, uint64_t nWordA, const unsigned char* b, size_t nB,
                    uint64_t nWordB) {
  if (nWordA != nWordB) return nWordA < nWordB;
  // The same first eight bytes: a key of eight or fewer begins the other.
  if (nA <= 8 || nB <= 8) return nA < nB;
  const uint64_t a2 = KeyWord(a + 8, nA - 8), b2 = KeyWord(b + 8, nB - 8);
  if (a2 != b2) return a2 < b2;
  return CompareTails(a, nA, b, nB) < 0;
}

}  // namespace

CByteRecord::CByteRecord(const unsigned char* pEncoding, CProjectBytes* pImage)
    : m_pEncoding(pEncoding), m_pImage(pImage), m_nImage(pImage->m_nImage) {
  m_nValue = ReadShort(pEncoding);
  m_pValue = m_nValue > 0 ? pEncoding + 2 : nullptr;
  m_nCount = ReadShort(pEncoding + 2 + m_nValue);
  m_pTable = pEncoding + 4 + m_nValue;
}

void CByteRecord::Refuse() const {
  m_pImage->m_bIrregular = true;
  m_nCount = 0;
  m_pCut = nullptr;
}

inline const CByteRecord::SCut* CByteRecord::Cut() const {
  const SCut* pCut = m_pCut;
  return pCut != nullptr && pCut->pTable == m_pTable && pCut->nImage == m_nImage ? pCut : Recut();
}

const CByteRecord::SCut* CByteRecord::Recut() const {
  SCuts& cuts = t_cuts;
  const uint64_t nImage = m_nImage;
  // A table with the keys of one cut from this image (checked then) takes
  // that cut's keys: most records are of a few kinds. Any other is cut into
  // the room used longest ago.
  const uint64_t nFirst = m_nCount > 0 ? KeyWord(m_pTable + 1, *m_pTable) : 0;
  const unsigned char* pEnd = m_pImage->m_bytes.data() + m_pImage->m_bytes.size();
  auto takes = [&](SCut& cut) {
    return cut.nImage == nImage && cut.nCount == m_nCount && (m_nCount == 0 || cut.keys[0].nPrefix == nFirst) &&
           cut.TakeSameKeys(m_pTable, m_nCount, pEnd);
  };
  SCut*& pKind = cuts.byKind[SCuts::KindOf(m_nCount, nFirst)];
  if (pKind != nullptr && takes(*pKind)) {
    pKind->nUsed = ++cuts.nTick;
    m_pCut = pKind;
    return pKind;
  }
  SCut* pRoom = &cuts.cuts[0];
  for (SCut& cut : cuts.cuts) {
    if (&cut != pKind && takes(cut)) {
      cut.nUsed = ++cuts.nTick;
      m_pCut = &cut;
      pKind = &cut;
      return &cut;
    }
    if (cut.nUsed < pRoom->nUsed) pRoom = &cut;
  }
  SCut& cut = *pRoom;
  cut.pTable = nullptr;
  std::memset(cut.slots, 0, sizeof cut.slots);
  std::memset(cut.memos, 0, sizeof cut.memos);
  // One pass over the table (each child's size kept where its place goes),
  // then the children's places, which follow the table.
  const unsigned char* pEntry = m_pTable;
  for (int i = 0; i < m_nCount; ++i) {
    const size_t nKey = *pEntry;
    const unsigned char* pKey = pEntry + 1;
    uint64_t nLow;
    SCut::SKey& key = cut.keys[i];
    const bool bPlain = PlainKey(pKey, nKey, nLow);
    key.nPrefix = __builtin_bswap64(nLow);
    key.pKey = pKey;
    key.nKey = static_cast<uint32_t>(nKey);
    if (!bPlain || (i > 0 && !Follows(cut.keys[i - 1].pKey, cut.keys[i - 1].nKey, cut.keys[i - 1].nPrefix, pKey, nKey,
                                      key.nPrefix))) {
      Refuse();
      return nullptr;
    }
    if (nKey > 8) {
      uint64_t nTail;
      std::memcpy(&nTail, pKey + nKey - 8, 8);
      key.nTail = __builtin_bswap64(nTail);
    } else {
      key.nTail = 0;
    }
    std::memcpy(&key.nSize, pKey + nKey, 4);
    key.nSizeAt = static_cast<uint32_t>(pKey + nKey - m_pTable);
    size_t nSlot = IdpRecordKeyHash(key.nPrefix, key.nTail, nKey) & (SCut::kSlots - 1);
    while (cut.slots[nSlot] != 0) nSlot = (nSlot + 1) & (SCut::kSlots - 1);
    cut.slots[nSlot] = static_cast<unsigned char>(i + 1);
    pEntry = pKey + nKey + 4;
  }
  const unsigned char* pChild = pEntry;
  for (int i = 0; i < m_nCount; ++i) {
    cut.keys[i].pChild = pChild;
    pChild += cut.keys[i].nSize;
  }
  cut.pTable = m_pTable;
  cut.nImage = nImage;
  cut.nCount = m_nCount;
  cut.nTableBytes = static_cast<size_t>(pEntry - m_pTable);
  cut.MaskKeys();
  cut.nUsed = ++cuts.nTick;
  m_pCut = &cut;
  pKind = &cut;
  return &cut;
}

bool CByteRecord::Checked() const {
  if (m_bChecked) return true;  // a table found not canonical has no entries left
  m_bChecked = true;
  const unsigned char* pEntry = m_pTable;
  const unsigned char* pBefore = nullptr;
  size_t nBefore = 0;
  uint64_t nBeforeWord = 0;
  for (int i = 0; i < m_nCount; ++i) {
    const size_t nKey = *pEntry;
    const unsigned char* pKey = pEntry + 1;
    uint64_t nLow;
    const bool bPlain = PlainKey(pKey, nKey, nLow);
    const uint64_t nWord = __builtin_bswap64(nLow);
    if (!bPlain || (pBefore != nullptr && !Follows(pBefore, nBefore, nBeforeWord, pKey, nKey, nWord))) {
      Refuse();
      return false;
    }
    pBefore = pKey;
    nBefore = nKey;
    nBeforeWord = nWord;
    pEntry = pKey + nKey + 4;
  }
  m_nAt = 0;
  m_pAtEntry = m_pTable;
  m_pBeforeEntry = nullptr;
  m_pAtChild = pEntry;  // the children follow the table
  return true;
}

void CByteRecord::Seek(int nIndex) const {
  if (nIndex < m_nAt) {
    const unsigned char* pEntry = m_pTable;
    for (int i = 0; i < m_nCount; ++i) pEntry += 1 + *pEntry + 4;
    m_nAt = 0;
    m_pAtEntry = m_pTable;
    m_pBeforeEntry = nullptr;
    m_pAtChild = pEntry;
  }
  while (m_nAt < nIndex) Step();
}

const unsigned char* CByteRecord::FindSlow(const CIDPRecordKey& key) const {
  if (m_nCount == 0) return nullptr;
  const size_t nWanted = key.Length();
  const wchar_t* pWanted = key.Text();
  if (m_nCount == 1 && nWanted != 0 && *m_pTable == nWanted) {
    // A table of one entry (a unit's controller list) whose key is the
    // plain key wanted: canonical, its child right after it. Any other is
    // cut as the rest are.
    const unsigned char* pKey = m_pTable + 1;
    uint64_t nLow;
    if (PlainKey(pKey, nWanted, nLow) && __builtin_bswap64(nLow) == key.Prefix()) {
      bool bSame = true;
      if (nWanted > 8) {
        uint64_t nTail;
        std::memcpy(&nTail, pKey + nWanted - 8, 8);
        bSame = __builtin_bswap64(nTail) == key.Tail();
        for (size_t i = 8; i + 8 < nWanted && bSame; ++i) bSame = static_cast<unsigned char>(pWanted[i]) == pKey[i];
      }
      if (bSame) return pKey + nWanted + 4;
    }
  }
  if (m_nCount <= kSmallTable) {
    const SCut* pCut = Cut();
    if (pCut == nullptr) return nullptr;
    SCut::SMemo& memo = pCut->memos[SCut::MemoOf(pWanted)];
    if (memo.pText != pWanted) {
      memo.pText = pWanted;
      memo.nPlace = -1;
      for (size_t nSlot = key.Hash() & (SCut::kSlots - 1); pCut->slots[nSlot] != 0;
           nSlot = (nSlot + 1) & (SCut::kSlots - 1)) {
        const SCut::SKey& entry = pCut->keys[pCut->slots[nSlot] - 1];
        if (entry.nPrefix != key.Prefix() || entry.nTail != key.Tail() || entry.nKey != nWanted) continue;
        // The bytes between the first and the last eight.
        bool bSame = true;
        for (size_t i = 8; i + 8 < nWanted && bSame; ++i) bSame = static_cast<unsigned char>(pWanted[i]) == entry.pKey[i];
        if (bSame) {
          memo.nPlace = pCut->slots[nSlot] - 1;
          break;
        }
      }
    }
    return memo.nPlace >= 0 ? pCut->keys[memo.nPlace].pChild : nullptr;
  }
  if (!Checked()) return nullptr;
  // Orders the wanted key against an entry's: first eight bytes as numbers,
  // then the rest byte by byte.
  auto compare = [&](const unsigned char* pEntry) {
    const size_t nKey = *pEntry;
    const uint64_t nWord = KeyWord(pEntry + 1, nKey);
    if (nWord != key.Prefix()) return key.Prefix() < nWord ? -1 : 1;
    const size_t n = std::min(nWanted, nKey);
    for (size_t i = 8; i < n; ++i) {
      const auto a = static_cast<unsigned char>(pWanted[i]);
      if (a != pEntry[1 + i]) return a < pEntry[1 + i] ? -1 : 1;
    }
    return nWanted == nKey ? 0 : (nWanted < nKey ? -1 : 1);
  };
  // On from the entry reached: a key between it and the entry before is
  // missing, a key before both starts the walk over.
  if (m_nAt > 0) {
    const int nOrder = m_nAt < m_nCount ? compare(m_pAtEntry) : -1;
    if (nOrder == 0) return m_pAtChild;
    if (nOrder < 0) {
      if (compare(m_pBeforeEntry) > 0) return nullptr;
      Seek(0);
    }
  }
  while (m_nAt < m_nCount) {
    const int nOrder = compare(m_pAtEntry);
    if (nOrder == 0) return m_pAtChild;
    if (nOrder < 0) return nullptr;
    Step();
  }
  return nullptr;
}

namespace {

// The length of the text at p: its bytes before the first NUL, or all n; and
// whether any of them lies above ASCII. Read a word at a time while eight
// bytes of the value are left (texts are written as bytes with NULs after them).
inline size_t TextLength(const unsigned char* p, size_t n, bool& bHigh) {
  size_t k = 0;
  uint64_t nHigh = 0;
  for (; k + 8 <= n; k += 8) {
    uint64_t word;
    std::memcpy(&word, p + k, 8);
    const uint64_t nZero = ZeroByte(word);
    if (nZero != 0) {
      const size_t nBefore = static_cast<size_t>(std::countr_zero(nZero)) / 8;
      nHigh |= nBefore == 0 ? 0 : word & kHighs & (~uint64_t{0} >> (64 - 8 * nBefore));
      bHigh = nHigh != 0;
      return k + nBefore;
    }
    nHigh |= word & kHighs;
  }
  for (; k < n && p[k] != 0; ++k) nHigh |= p[k] & 0x80u;
  bHigh = nHigh != 0;
  return k;
}

}  // namespace

namespace {

// Widens n ASCII bytes into p, eight a step where the processor has the
// instructions for it.
inline void WidenAscii(const unsigned char* pText, size_t n, wchar_t* p) {
  size_t i = 0;
#if defined(__SSE2__)
  if constexpr (sizeof(wchar_t) == 4) {
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
      const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pText + i));
      const __m128i halves = _mm_unpacklo_epi8(bytes, zero);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_unpacklo_epi16(halves, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 4), _mm_unpackhi_epi16(halves, zero));
    }
  }
#endif
  for (; i < n; ++i) p[i] = static_cast<wchar_t>(pText[i]);
}

}  // namespace

int CByteRecord::GetAsciiText(const CIDPRecordKey& key, std::string_view& text) const {
  text = std::string_view();
  const unsigned char* pChild = Find(key);
  if (pChild == nullptr) return 0;
  const short nLength = ReadShort(pChild);
  // Most texts of a project are empty: their value starts with a NUL.
  if (nLength <= 0 || pChild[2] == 0) return 1;
  const unsigned char* pText = pChild + 2;
  bool bHigh = false;
  const size_t n = TextLength(pText, static_cast<size_t>(nLength), bHigh);
  if (bHigh) return -1;
  text = std::string_view(reinterpret_cast<const char*>(pText), n);
  return 1;
}

int CByteRecord::GetSubValue(const CIDPRecordKey& key, CString& strValue) const {
  std::string_view text;
  const int nFound = GetAsciiText(key, text);
  if (nFound >= 0) {
    SetAsciiText(strValue, text);
    return nFound;
  }
  // A text with a byte above ASCII: decoded from the code page, as the tree decodes it.
  const unsigned char* pChild = Find(key);
  filekit::SetValueText(pChild + 2, static_cast<size_t>(ReadShort(pChild)), strValue);
  return 1;
}

void SetAsciiText(CString& strValue, std::string_view text) {
  if (text.empty()) {
    strValue.Empty();
    return;
  }
  const size_t n = text.size();
  WidenAscii(reinterpret_cast<const unsigned char*>(text.data()), n, strValue.GetBufferSetLength(static_cast<int>(n)));
}

namespace {

// The number a value's bytes hold; 0 when the value is shorter than the number.
template <class T>
T NumberOf(const unsigned char* pChild) {
  const short nLength = ReadShort(pChild);
  if (nLength < static_cast<short>(sizeof(T))) return T{};
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, pChild + 2, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
  T value;
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

}  // namespace

int CByteRecord::GetSubValue(const CIDPRecordKey& key, double& dbValue) const {
  const unsigned char* pChild = Find(key);
  if (pChild == nullptr) return 0;
  dbValue = NumberOf<double>(pChild);
  return 1;
}

int CByteRecord::GetSubValue(const CIDPRecordKey& key, int& nValue) const {
  const unsigned char* pChild = Find(key);
  if (pChild == nullptr) return 0;
  nValue = NumberOf<int32_t>(pChild);
  return 1;
}

bool CByteRecord::LetterChildren(const char* pLetters, int nLetters, const unsigned char** ppChildren) const {
  if (m_nCount != nLetters) return false;
  // Entries of a one-letter key: its size (1), the letter and the child's size.
  const unsigned char* pEntry = m_pTable;
  for (int i = 0; i < nLetters; ++i, pEntry += 6)
    if (pEntry[0] != 1 || pEntry[1] != static_cast<unsigned char>(pLetters[i])) return false;
  const unsigned char* pChild = pEntry;
  for (int i = 0; i < nLetters; ++i) {
    ppChildren[i] = pChild;
    uint32_t nSize;
    std::memcpy(&nSize, m_pTable + 6 * i + 2, 4);
    pChild += nSize;
  }
  return true;
}

int CByteRecord::GetSubValue(const CIDPRecordKey& key, CPoint& pt) const {
  const CByteRecord point = GetSubItem(key);
  if (!point) return 0;
  const unsigned char* children[3];
  if (point.LetterChildren("XY", 2, children) || point.LetterChildren("XYZ", 3, children)) {
    pt.x = NumberOf<int32_t>(children[0]);
    pt.y = NumberOf<int32_t>(children[1]);
    return 1;
  }
  if (const unsigned char* p = point.Find(L"X"_key)) pt.x = NumberOf<int32_t>(p);
  if (const unsigned char* p = point.Find(L"Y"_key)) pt.y = NumberOf<int32_t>(p);
  return 1;
}

int CByteRecord::GetSubValue(const CIDPRecordKey& key, COORDINATE& coord) const {
  const CByteRecord point = GetSubItem(key);
  if (!point) return 0;
  const unsigned char* children[3];
  if (point.LetterChildren("XYZ", 3, children)) {
    coord.x = NumberOf<double>(children[0]);
    coord.y = NumberOf<double>(children[1]);
    coord.z = NumberOf<double>(children[2]);
    return 1;
  }
  if (point.LetterChildren("XY", 2, children)) {
    coord.x = NumberOf<double>(children[0]);
    coord.y = NumberOf<double>(children[1]);
    return 1;
  }
  point.GetSubValue(L"X"_key, coord.x);
  point.GetSubValue(L"Y"_key, coord.y);
  point.GetSubValue(L"Z"_key, coord.z);
  return 1;
}

CByteRecord CByteRecord::GetSubItem(const CIDPRecordKey& key) const {
  const unsigned char* pChild = Find(key);
  return pChild ? CByteRecord(pChild, m_pImage) : CByteRecord();
}

CByteRecord CByteRecord::GetSubItem(const CString& /*strKey*/) const { return CByteRecord(); }

void CByteRecord::GetValue(int& nValue) const {
  if (m_pTable == nullptr) return;
  nValue = 0;
  if (m_pValue != nullptr && m_nValue >= 4) std::memcpy(&nValue, m_pValue, 4);
  if constexpr (std::endian::native == std::endian::big) nValue = static_cast<int>(__builtin_bswap32(static_cast<uint32_t>(nValue)));
}

CString CByteRecord::GetKeyAt(int nIndex) const {
  std::string_view key;
  if (!GetPlainKeyAt(nIndex, key)) return CString();
  return CString(std::wstring(key.begin(), key.end()));
}

bool CByteRecord::GetPlainKeyAt(int nIndex, std::string_view& key) const {
  if (nIndex < 0 || nIndex >= m_nCount) return false;
  if (m_nCount <= kSmallTable) {
    const SCut* pCut = Cut();
    if (pCut == nullptr) return false;
    key = std::string_view(reinterpret_cast<const char*>(pCut->keys[nIndex].pKey), pCut->keys[nIndex].nKey);
    return true;
  }
  if (!Checked()) return false;
  Seek(nIndex);
  key = std::string_view(reinterpret_cast<const char*>(m_pAtEntry + 1), *m_pAtEntry);
  return true;
}

CByteRecord CByteRecord::GetSubItemAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_nCount) return CByteRecord();
  if (m_nCount <= kSmallTable) {
    const SCut* pCut = Cut();
    return pCut ? CByteRecord(pCut->keys[nIndex].pChild, m_pImage) : CByteRecord();
  }
  if (!Checked()) return CByteRecord();
  Seek(nIndex);
  return CByteRecord(m_pAtChild, m_pImage);
}
