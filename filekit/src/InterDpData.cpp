#include "InterDpData.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <functional>
#include <limits>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "FileIo.h"
#include "IDPEx.h"
#include "TextCodec.h"


namespace {

// Every byte of the magic field and of the body is combined with this constant.
const unsigned char kScramble = 0x6B;
const size_t kMagicSize = 21;
const char kMagicPath[] = "INTERXDATA";
const char kMagicOpenFile[] = "2008 PROJECT";
// Damaged files may nest without end; real trees are a few levels deep.
const int kMaxDepth = 1024;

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

// A key from its bytes in the ANSI code page; ASCII bytes are the characters.
CString KeyFromBytes(const unsigned char* p, size_t n) {
  if (IsAscii(p, n)) return CString(std::wstring(p, p + n));
  return CString(filekit::FromAnsi(std::string(reinterpret_cast<const char*>(p), n)));
}
CString KeyFromAnsi(const std::string& bytes) {
  return KeyFromBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

short ReadShort(const unsigned char* p) { return static_cast<short>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }
uint32_t ReadUInt(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
unsigned char* PutShort(unsigned char* p, short v) {
  auto u = static_cast<uint16_t>(v);
  p[0] = static_cast<unsigned char>(u & 0xFF);
  p[1] = static_cast<unsigned char>(u >> 8);
  return p + 2;
}
unsigned char* PutUInt(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
  return p + 4;
}
void AppendShort(std::vector<unsigned char>& out, short v) {
  out.resize(out.size() + 2);
  PutShort(out.data() + out.size() - 2, v);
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

// Checks the node encoding at p, of which nSize bytes are available, and its
// whole subtree; nUsed receives the encoding's size.
bool CheckNode(const unsigned char* p, size_t nSize, int nDepth, size_t& nUsed) {
  if (nDepth > kMaxDepth || nSize < 2) return false;
  const short nLength = ReadShort(p);
  size_t pos = 2;
  if (nLength < 0 || static_cast<size_t>(nLength) > nSize - pos) return false;
  pos += static_cast<size_t>(nLength);
  if (nSize - pos < 2) return false;
  const short nCount = ReadShort(p + pos);
  pos += 2;
  if (nCount < 0) return false;
  // The whole child table first, then the children, each exactly its recorded size.
  const size_t nTable = pos;
  for (int i = 0; i < nCount; ++i) {
    if (nSize - pos < 1) return false;
    const size_t nKey = p[pos++];
    if (nSize - pos < nKey + 4) return false;
    pos += nKey + 4;
  }
  const size_t nTableEnd = pos;
  for (size_t entry = nTable; entry < nTableEnd;) {
    const size_t nKey = p[entry];
    const size_t nChild = ReadUInt(p + entry + 1 + nKey);
    entry += 1 + nKey + 4;
    if (nChild > nSize - pos) return false;
    const unsigned char* pChild = p + pos;
    // Most children are leaves: a value and no children of their own.
    const short nChildLength = nChild >= 4 ? ReadShort(pChild) : -1;
    if (nChildLength >= 0 && static_cast<size_t>(nChildLength) + 4 <= nChild &&
        ReadShort(pChild + 2 + nChildLength) == 0 && nDepth < kMaxDepth) {
      pos += nChild;
      continue;
    }
    size_t nChildUsed = 0;
    if (!CheckNode(pChild, nChild, nDepth + 1, nChildUsed)) return false;
    pos += nChild;
  }
  nUsed = pos;
  return true;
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

// The bytes a tree was read from: the nodes of the tree take their values from
// them and decode their children from them when first used.
struct CInterDpData::SBody {
  std::vector<unsigned char> bytes;
};

// Keys appended out of order, found by a hash of their text (the text up to a
// NUL, as keys compare) until the node sorts them in. Open addressing in one
// compact array: a slot holds 32 bits of the key's hash and its index plus one
// (0: empty).
struct CInterDpData::SUnsorted {
  static uint32_t Hash(const wchar_t* psz) { return static_cast<uint32_t>(std::hash<std::wstring_view>()(psz)); }

  // The index of the key whose hash is nHash, or -1.
  int Find(const CStringArray& keys, const wchar_t* psz, uint32_t nHash) const {
    if (slots.empty()) return -1;
    for (size_t i = nHash & (slots.size() - 1);; i = (i + 1) & (slots.size() - 1)) {
      const SSlot& slot = slots[i];
      if (slot.nIndexPlusOne == 0) return -1;
      if (slot.nHash == nHash && std::wcscmp(keys.GetAt(slot.nIndexPlusOne - 1).GetString(), psz) == 0)
        return slot.nIndexPlusOne - 1;
    }
  }

  void Add(int nIndex, uint32_t nHash) {
    if (2 * (nCount + 1) > slots.size()) {  // at most half full
      std::vector<SSlot> old(std::max<size_t>(64, 2 * slots.size()));
      old.swap(slots);
      for (const SSlot& slot : old)
        if (slot.nIndexPlusOne) Place(slot);
    }
    Place({nHash, nIndex + 1});
    ++nCount;
  }

 private:
  struct SSlot {
    uint32_t nHash = 0;
    int nIndexPlusOne = 0;
  };

  void Place(const SSlot& slot) {
    size_t i = slot.nHash & (slots.size() - 1);
    while (slots[i].nIndexPlusOne) i = (i + 1) & (slots.size() - 1);
    slots[i] = slot;
  }

  std::vector<SSlot> slots;  // a power of two in size
  size_t nCount = 0;
};

CInterDpData::CInterDpData() : m_nLength(0), m_pData(nullptr), m_nCount(0), m_pHandle(nullptr) {}

CInterDpData::~CInterDpData() {
  ClearDataFromMemory();
  delete m_pHandle;
}

short CInterDpData::ClearDataFromMemory() {
  if (m_bOwnsData) delete[] m_pData;
  m_pData = nullptr;
  m_bOwnsData = true;
  m_nLength = 0;
  // Children are deleted in the order of their addresses, about the order they
  // were made in, which the allocator frees fastest (keys put in their places
  // after arriving out of order leave the children in another).
  std::sort(m_SubArray.begin(), m_SubArray.end(), std::less<void*>());
  for (void* pChild : m_SubArray) delete static_cast<CInterDpData*>(pChild);
  m_SubArray.RemoveAll();
  m_KeyArray.RemoveAll();
  m_nCount = 0;
  m_pPending = nullptr;
  m_pEncoding = nullptr;
  m_nUnsorted = 0;
  m_pUnsorted.reset();
  m_bDisordered = false;
  m_pBody.reset();  // after the children, which point into it
  return 0;
}

short CInterDpData::SetMainValue(short nLength, void* pData) {
  if (nLength < 0) return -1;
  const size_t n = static_cast<size_t>(nLength);
  // Numbers and short texts, most values, are kept in the node itself.
  const bool bInline = n <= sizeof m_Inline;
  unsigned char* pNew = nullptr;
  if (n > 0) {
    // pData may be the node's own value: copy before freeing it.
    unsigned char buffer[sizeof m_Inline];
    pNew = bInline ? buffer : new unsigned char[n];
    if (pData)
      std::memcpy(pNew, pData, n);
    else
      std::memset(pNew, 0, n);
    if (bInline) {
      std::memcpy(m_Inline, buffer, n);
      pNew = m_Inline;
    }
  }
  if (m_bOwnsData) delete[] m_pData;
  m_pData = pNew;
  m_bOwnsData = n > 0 && !bInline;
  m_nLength = nLength;
  m_pEncoding = nullptr;  // no longer as read
  return m_nLength;
}

short CInterDpData::SetSubValue(char* pszPath, short nLength, void* pData) {
  if (nLength < 0) return -1;
  CInterDpData* pNode = GetSubValueFromPath(1, pszPath);
  if (!pNode) return -1;
  return pNode->SetMainValue(nLength, pData);
}

CString CInterDpData::GetKeyAt(int nIndex) const {
  const_cast<CInterDpData*>(this)->Normalize();
  return m_KeyArray.GetAt(nIndex);
}

CInterDpData* CInterDpData::GetChildAt(int nIndex) const {
  const_cast<CInterDpData*>(this)->Normalize();
  return static_cast<CInterDpData*>(m_SubArray.GetAt(nIndex));
}

// ---------------------------------------------------------------------------
// Nodes read from a body

void CInterDpData::Attach(unsigned char* pEncoding, size_t nSize) {
  m_nLength = ReadShort(pEncoding);
  if (m_nLength > 0) {
    m_pData = pEncoding + 2;
    m_bOwnsData = false;
  }
  m_nCount = ReadShort(pEncoding + 2 + m_nLength);
  m_pPending = m_nCount > 0 ? pEncoding + 4 + m_nLength : nullptr;
  m_pEncoding = pEncoding;
  m_nEncoding = nSize;
}

void CInterDpData::Expand() {
  if (!m_pPending) return;
  unsigned char* pEntry = m_pPending;
  m_pPending = nullptr;
  // The table was checked when the body was read.
  unsigned char* pChild = pEntry;
  for (int i = 0; i < m_nCount; ++i) pChild += 1 + *pChild + 4;
  m_KeyArray.SetSize(m_nCount);
  m_SubArray.SetSize(m_nCount);
  for (int i = 0; i < m_nCount; ++i) {
    const size_t nKey = *pEntry++;
    m_KeyArray[i] = KeyFromBytes(pEntry, nKey);
    const size_t nChild = ReadUInt(pEntry + nKey);
    pEntry += nKey + 4;
    auto* pNew = new CInterDpData;
    pNew->Attach(pChild, nChild);
    m_SubArray[i] = pNew;
    pChild += nChild;
    // Keys are taken in file order; when that is not the sorted order, new
    // keys go where a search puts them, as they always did.
    if (i > 0 && !m_bDisordered && m_KeyArray[i].Compare(m_KeyArray[i - 1]) <= 0) m_bDisordered = true;
  }
}

bool CInterDpData::Adopt(std::vector<unsigned char>&& bytes, size_t nOffset, size_t nChecked) {
  ClearDataFromMemory();
  size_t nUsed = nChecked;
  if (nUsed == 0 && (bytes.size() < nOffset || !CheckNode(bytes.data() + nOffset, bytes.size() - nOffset, 0, nUsed)))
    return false;
  m_pBody = std::make_unique<SBody>();
  m_pBody->bytes = std::move(bytes);
  Attach(m_pBody->bytes.data() + nOffset, nUsed);
  return true;
}

// ---------------------------------------------------------------------------
// Keys

int CInterDpData::FindIndex(const CString& strKey, uint32_t* pHash) const {
  int lo = 0;
  int hi = m_nCount - m_nUnsorted - 1;
  // A key after the last sorted one (keys arriving in order) needs no search there.
  if (hi >= 0 && !m_bDisordered && strKey.Compare(m_KeyArray.GetAt(hi)) > 0) hi = -1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int cmp = strKey.Compare(m_KeyArray.GetAt(mid));
    if (cmp == 0) return mid;
    if (cmp < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  if (!m_pUnsorted) return -1;
  const uint32_t nHash = SUnsorted::Hash(strKey.GetString());
  if (pHash) *pHash = nHash;
  return m_pUnsorted->Find(m_KeyArray, strKey.GetString(), nHash);
}

// The first sixteen characters of a key packed into two numbers, eight bits a
// character, when every key of the node is ASCII without a NUL: the packed
// forms then order as CString::Compare orders the keys, as far as they reach.
struct SKeyPrefix {
  uint64_t nHigh = 0, nLow = 0;
  int nIndex = 0;
};

bool PackKeyPrefix(const std::wstring& key, SKeyPrefix& prefix) {
  uint64_t packed[2] = {0, 0};
  for (size_t i = 0; i < key.size(); ++i) {
    const auto c = static_cast<unsigned long>(key[i]);
    if (c == 0 || c >= 0x80) return false;
    if (i < 16) packed[i / 8] |= static_cast<uint64_t>(c) << (8 * (7 - i % 8));
  }
  prefix.nHigh = packed[0];
  prefix.nLow = packed[1];
  return true;
}

void CInterDpData::Sort() {
  if (m_nUnsorted == 0) return;
  const int nSorted = m_nCount - m_nUnsorted;
  // Sort the packed prefixes (contiguous, compared as numbers) and the rest of
  // a key only on a tie; keys that cannot be packed compare as CStrings. The
  // array is kept for the thread's next sort: fresh memory costs page faults.
  thread_local std::vector<SKeyPrefix> t_order;
  std::vector<SKeyPrefix>& order = t_order;
  order.assign(static_cast<size_t>(m_nCount), SKeyPrefix());
  bool bPacked = true;
  for (int i = 0; i < m_nCount && bPacked; ++i) {
    order[static_cast<size_t>(i)].nIndex = i;
    bPacked = PackKeyPrefix(m_KeyArray.GetAt(i).str(), order[static_cast<size_t>(i)]);
  }
  auto sortAndMerge = [&](auto less) {
    std::sort(order.begin() + nSorted, order.end(), less);
    std::inplace_merge(order.begin(), order.begin() + nSorted, order.end(), less);
  };
  if (bPacked) {
    sortAndMerge([this](const SKeyPrefix& a, const SKeyPrefix& b) {
      if (a.nHigh != b.nHigh) return a.nHigh < b.nHigh;
      if (a.nLow != b.nLow) return a.nLow < b.nLow;
      return m_KeyArray.GetAt(a.nIndex).str() < m_KeyArray.GetAt(b.nIndex).str();
    });
  } else {
    for (int i = 0; i < m_nCount; ++i) order[static_cast<size_t>(i)].nIndex = i;
    sortAndMerge([this](const SKeyPrefix& a, const SKeyPrefix& b) {
      return m_KeyArray.GetAt(a.nIndex).Compare(m_KeyArray.GetAt(b.nIndex)) < 0;
    });
  }
  // Put keys and children in that order, cycle by cycle, in place: entry i
  // takes the entry order[i] names.
  CString* pKeys = m_KeyArray.GetData();
  void** pChildren = m_SubArray.GetData();
  for (int i = 0; i < m_nCount; ++i) {
    int nFrom = order[static_cast<size_t>(i)].nIndex;
    if (nFrom < 0 || nFrom == i) continue;
    CString strKey = std::move(pKeys[i]);
    void* pChild = pChildren[i];
    int nTo = i;
    while (nFrom != i) {
      pKeys[nTo] = std::move(pKeys[nFrom]);
      pChildren[nTo] = pChildren[nFrom];
      order[static_cast<size_t>(nTo)].nIndex = -1;
      nTo = nFrom;
      nFrom = order[static_cast<size_t>(nTo)].nIndex;
    }
    pKeys[nTo] = std::move(strKey);
    pChildren[nTo] = pChild;
    order[static_cast<size_t>(nTo)].nIndex = -1;
  }
  order.clear();
  m_nUnsorted = 0;
  m_pUnsorted.reset();
}

short CInterDpData::GetSubKeyIndex(short& nInsertMode, char* pszKey) {
  Normalize();
  CString strKey = KeyFromAnsi(pszKey ? std::string(pszKey) : std::string());
  int lo = 0;
  int hi = m_nCount - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int cmp = strKey.Compare(m_KeyArray.GetAt(mid));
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

CInterDpData* CInterDpData::FindOrCreateChild(const CString& strKey, size_t nAnsiBytes, bool bCreate) {
  Expand();
  uint32_t nHash = 0;
  const bool bHashed = m_pUnsorted != nullptr;  // FindIndex then gives the key's hash
  const int nIndex = FindIndex(strKey, &nHash);
  if (nIndex >= 0) return static_cast<CInterDpData*>(m_SubArray.GetAt(nIndex));
  // A key must fit the one-byte length of the file, and the count its 16 bits.
  if (!bCreate || nAnsiBytes > IDP_MAX_KEY_BYTES || m_nCount >= IDP_MAX_CHILDREN) return nullptr;
  auto* pNew = new CInterDpData;
  if (m_bDisordered) {
    // Keys read out of order: the search decides the place, as it always did.
    int lo = 0, hi = m_nCount - 1;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      if (strKey.Compare(m_KeyArray.GetAt(mid)) < 0)
        hi = mid - 1;
      else
        lo = mid + 1;
    }
    m_KeyArray.InsertAt(lo, strKey);
    m_SubArray.InsertAt(lo, pNew);
    ++m_nCount;
    return pNew;
  }
  // A key after the last one goes to the end; any other is appended as well
  // and put in its place when the order is next needed (sorting once beats
  // moving the keys behind it at each insert).
  const bool bInOrder = m_nUnsorted == 0 && (m_nCount == 0 || strKey.Compare(m_KeyArray.GetAt(m_nCount - 1)) > 0);
  m_KeyArray.Add(strKey);
  m_SubArray.Add(pNew);
  ++m_nCount;
  if (!bInOrder) {
    if (!m_pUnsorted) m_pUnsorted = std::make_unique<SUnsorted>();
    m_pUnsorted->Add(m_nCount - 1, bHashed ? nHash : SUnsorted::Hash(strKey.GetString()));
    ++m_nUnsorted;
  }
  return pNew;
}

CInterDpData* CInterDpData::GetSubValueFromKey(short nCreate, char* pszKey) {
  const std::string key = pszKey ? std::string(pszKey) : std::string();
  return FindOrCreateChild(KeyFromAnsi(key), key.size(), nCreate != 0);
}

CInterDpData* CInterDpData::WalkSegments(const std::vector<std::string>& segments, size_t nCount, bool bCreate) {
  CInterDpData* pNode = this;
  for (size_t i = 0; i < nCount && pNode; ++i)
    pNode = pNode->FindOrCreateChild(KeyFromAnsi(segments[i]), segments[i].size(), bCreate);
  return pNode;
}

CInterDpData* CInterDpData::GetSubValueFromPath(short nCreate, char* pszPath) {
  std::vector<std::string> segments = SplitPath(pszPath);
  return WalkSegments(segments, segments.size(), nCreate != 0);
}

CInterDpData* CInterDpData::WalkPath(const CString& strPath, bool bCreate) {
  // The path ends at a NUL, as its ANSI form would.
  const std::wstring_view path(strPath.GetString());
  if (!std::all_of(path.begin(), path.end(), [](wchar_t c) { return static_cast<unsigned long>(c) < 0x80; })) {
    std::string ansi = filekit::ToAnsi(std::wstring(path));
    return GetSubValueFromPath(bCreate ? 1 : 0, ansi.data());
  }
  // Every code page keeps ASCII as it is: the characters are the key bytes.
  // The segments end at NULs put in place of the backslashes, and each is
  // copied into one key kept for the thread: a path walk allocates nothing.
  thread_local std::wstring t_path;
  thread_local CString t_segment;
  t_path.assign(path);
  std::replace(t_path.begin(), t_path.end(), L'\\', L'\0');
  CInterDpData* pNode = this;
  for (size_t start = 0; start <= t_path.size() && pNode;) {
    size_t end = t_path.find(L'\0', start);
    if (end == std::wstring::npos) end = t_path.size();
    if (end > start) {
      t_segment = t_path.c_str() + start;
      pNode = pNode->FindOrCreateChild(t_segment, end - start, bCreate);
    }
    start = end + 1;
  }
  return pNode;
}

short CInterDpData::PathToStringArray(char* pszPath, CStringArray& arSegments) {
  short nAdded = 0;
  for (const std::string& segment : SplitPath(pszPath)) {
    arSegments.Add(KeyFromAnsi(segment));
    ++nAdded;
  }
  return nAdded;
}

void CInterDpData::TransferData(long nLength, void* pBuffer) {
  auto* p = static_cast<unsigned char*>(pBuffer);
  const size_t n = nLength > 0 ? static_cast<size_t>(nLength) : 0;
  // Eight bytes at a time: a body is megabytes.
  const uint64_t mask = 0x0101010101010101ull * kScramble;
  size_t i = 0;
  for (uint64_t word; i + 8 <= n; i += 8) {
    std::memcpy(&word, p + i, 8);
    word ^= mask;
    std::memcpy(p + i, &word, 8);
  }
  for (; i < n; ++i) p[i] ^= kScramble;
}

short CInterDpData::SetValueToSubKey(char* pszPath, CInterDpData* pSource) {
  if (!pSource) return 0;
  CInterDpData* pTarget = GetSubValueFromPath(1, pszPath);
  if (!pTarget) return 0;
  std::vector<unsigned char> encoding;
  if (!pSource->EncodeAll(encoding)) return 0;
  return pTarget->Adopt(std::move(encoding), 0) ? 1 : 0;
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
  void* pChild = pParent->m_SubArray.GetAt(nOld);
  pParent->m_KeyArray.InsertAt(nNew, KeyFromAnsi(newKey));
  pParent->m_SubArray.InsertAt(nNew, pChild);
  int nRemove = nOld < nNew ? nOld : nOld + 1;
  pParent->m_KeyArray.RemoveAt(nRemove);
  pParent->m_SubArray.RemoveAt(nRemove);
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
  delete pParent->GetChildAt(nIndex);
  pParent->m_KeyArray.RemoveAt(nIndex);
  pParent->m_SubArray.RemoveAt(nIndex);
  --pParent->m_nCount;
  return 1;
}

// ---------------------------------------------------------------------------
// Encoding

size_t CInterDpData::EncodedSizeHint() {
  // A node still as read is about the bytes it was read from; a key is
  // counted at one byte a character (its ANSI form may be longer).
  if (m_pPending && m_pEncoding) return m_nEncoding;
  Expand();  // a changed node is encoded from its children
  size_t nSize = 4 + static_cast<size_t>(std::max<short>(m_nLength, 0));
  for (int i = 0; i < m_nCount; ++i)
    nSize += 1 + m_KeyArray.GetAt(i).str().size() + 4 +
             static_cast<CInterDpData*>(m_SubArray.GetAt(i))->EncodedSizeHint();
  return nSize;
}

bool CInterDpData::EncodeAll(std::vector<unsigned char>& out) {
  // One allocation for the whole encoding instead of a copy at each doubling.
  out.reserve(out.size() + EncodedSizeHint());
  return EncodeTo(out);
}

// Appends the node's encoding. The child table comes first, so each child's
// size is written into its table entry when the child is done.
bool CInterDpData::EncodeTo(std::vector<unsigned char>& out) {
  // A node unchanged since it was read, whose children were never decoded,
  // encodes to the bytes it was read from when those are what encoding gives.
  if (m_pPending && m_pEncoding && EncodesAsRead(m_pEncoding, m_nEncoding)) {
    out.insert(out.end(), m_pEncoding, m_pEncoding + m_nEncoding);
    return true;
  }
  Normalize();
  AppendShort(out, m_nLength);
  if (m_nLength > 0) out.insert(out.end(), m_pData, m_pData + m_nLength);
  AppendShort(out, m_nCount);
  const size_t nTable = out.size();
  for (int i = 0; i < m_nCount; ++i) {
    const std::wstring& key = m_KeyArray.GetAt(i).str();
    if (std::all_of(key.begin(), key.end(), [](wchar_t c) { return static_cast<unsigned long>(c) < 0x80; })) {
      // ASCII is the same in every code page.
      if (key.size() > IDP_MAX_KEY_BYTES) return false;
      const size_t nAt = out.size();
      out.resize(nAt + 1 + key.size() + 4);
      unsigned char* p = out.data() + nAt;
      *p++ = static_cast<unsigned char>(key.size());
      for (wchar_t c : key) *p++ = static_cast<unsigned char>(c);
    } else {
      const std::string ansi = filekit::ToAnsi(key);
      if (ansi.size() > IDP_MAX_KEY_BYTES) return false;
      out.push_back(static_cast<unsigned char>(ansi.size()));
      out.insert(out.end(), ansi.begin(), ansi.end());
      out.resize(out.size() + 4);
    }
  }
  // The children in table order; an entry's size field follows its key.
  size_t nEntry = nTable;
  for (int i = 0; i < m_nCount; ++i) {
    const size_t nStart = out.size();
    if (!static_cast<CInterDpData*>(m_SubArray.GetAt(i))->EncodeTo(out)) return false;
    const size_t nChild = out.size() - nStart;
    if (nChild > std::numeric_limits<uint32_t>::max()) return false;
    nEntry += 1 + out[nEntry];
    PutUInt(out.data() + nEntry, static_cast<uint32_t>(nChild));
    nEntry += 4;
  }
  return true;
}

long CInterDpData::WriteDataToBuffer(unsigned char*& pBuffer) {
  pBuffer = nullptr;
  std::vector<unsigned char> encoding;
  if (!EncodeAll(encoding) || encoding.size() > static_cast<size_t>(std::numeric_limits<long>::max())) return 0;
  pBuffer = new unsigned char[encoding.size()];
  std::memcpy(pBuffer, encoding.data(), encoding.size());
  return static_cast<long>(encoding.size());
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
  if (!CheckNode(pBuffer, nSize, 0, nUsed)) {
    ClearDataFromMemory();
    return false;
  }
  return Adopt(std::vector<unsigned char>(pBuffer, pBuffer + nUsed), 0, nUsed);
}

short CInterDpData::ReadDataFromBuffer(void* pBuffer) {
  // The caller vouches for a whole encoding; its length is not known here.
  ReadDataFromBlock(static_cast<const unsigned char*>(pBuffer), std::numeric_limits<size_t>::max() / 2);
  return 0;
}

// ---------------------------------------------------------------------------
// Files

short CInterDpData::ReadFromBytes(std::vector<unsigned char>& bytes) {
  ClearDataFromMemory();
  if (bytes.size() < IDP_HEADER_SIZE) return 0;
  char magic[kMagicSize + 1];
  std::memcpy(magic, bytes.data(), kMagicSize);
  TransferData(static_cast<long>(kMagicSize), magic);
  magic[kMagicSize] = 0;
  if (std::strcmp(magic, kMagicPath) != 0 && std::strcmp(magic, kMagicOpenFile) != 0) return 0;
  if (ReadShort(bytes.data() + kMagicSize) != 1) return 0;
  size_t nBody = bytes.size() - IDP_HEADER_SIZE;
  if (nBody == 0) return 0;
  TransferData(static_cast<long>(nBody), bytes.data() + IDP_HEADER_SIZE);
  // A damaged body gives no tree at all rather than a part of one.
  return Adopt(std::move(bytes), IDP_HEADER_SIZE) ? 1 : 0;
}

bool CInterDpData::BuildFileImage(const char* pszMagic, std::vector<unsigned char>& image) {
  // Header and body in one buffer: the magic field, the plain version, the encoding.
  image.assign(IDP_HEADER_SIZE, 0);
  std::memcpy(image.data(), pszMagic, std::strlen(pszMagic) + 1);
  TransferData(static_cast<long>(kMagicSize), image.data());
  PutShort(image.data() + kMagicSize, 1);
  if (!EncodeAll(image) || image.size() - IDP_HEADER_SIZE > static_cast<size_t>(std::numeric_limits<long>::max()))
    return false;
  TransferData(static_cast<long>(image.size() - IDP_HEADER_SIZE), image.data() + IDP_HEADER_SIZE);
  return true;
}

short CInterDpData::ReadDataFromIdpFile(CString strPath) {
  ClearDataFromMemory();
  std::vector<unsigned char> bytes;
  if (!filekit::ReadWholeFile(strPath, bytes)) return 0;
  return ReadFromBytes(bytes);
}

short CInterDpData::WriteDataToIdpFile(CString strPath) {
  std::vector<unsigned char> image;
  if (!BuildFileImage(kMagicPath, image)) return 0;
  return filekit::WriteFileSafely(strPath, image.data(), image.size()) ? 1 : 0;
}

short CInterDpData::ReadDataFromIdpFile(CFile* pFile) {
  ClearDataFromMemory();
  if (!pFile) return 0;
  std::vector<unsigned char> bytes;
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
  std::vector<unsigned char> image;
  if (!BuildFileImage(kMagicOpenFile, image)) return 0;
  // Write errors are raised by the file class to the caller, as with any CFile.
  pFile->Write(image.data(), static_cast<UINT>(image.size()));
  return 1;
}
