#include "TreeFileBytes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileIo.h"
#include "IDPEx.h"
#include "InterDpData.h"

namespace filekit {

namespace {

constexpr unsigned char kScramble = kTreeFileScramble;
constexpr size_t kMagicSize = kTreeFileMagicSize;
// Damaged files may nest without end; real trees are a few levels deep.
constexpr int kMaxDepth = 1024;

short ReadShort(const unsigned char* p) { return static_cast<short>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }
uint32_t ReadUInt(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// Whether a node encoding of nSize bytes at p has a sound head: its value
// and its child count lie within it.
bool SoundHead(const unsigned char* p, size_t nSize) {
  if (nSize < 4) return false;
  const short nLength = ReadShort(p);
  return nLength >= 0 && static_cast<size_t>(nLength) + 4 <= nSize && ReadShort(p + 2 + nLength) >= 0;
}

// A node of nSize given bytes that is a leaf: a sound value and no children.
inline bool IsLeaf(const unsigned char* p, size_t nSize) {
  return SoundHead(p, nSize) && ReadShort(p + 2 + ReadShort(p)) == 0;
}

// Four vectors of V at a time from byte i on; returns where it stopped. All
// four are read before any is written, so the copy may be made in place. The
// compiler gives V's operations the instructions of the function it is inlined
// into.
template <typename V>
__attribute__((always_inline)) inline size_t ScrambledBlocks(unsigned char* pTo, const unsigned char* pFrom, size_t n,
                                                             size_t i) {
  constexpr size_t kSize = sizeof(V);
  const V mask = V{} + kScramble;
  for (; i + 4 * kSize <= n; i += 4 * kSize) {
    V a, b, c, d;
    std::memcpy(&a, pFrom + i, kSize);
    std::memcpy(&b, pFrom + i + kSize, kSize);
    std::memcpy(&c, pFrom + i + 2 * kSize, kSize);
    std::memcpy(&d, pFrom + i + 3 * kSize, kSize);
    a ^= mask;
    b ^= mask;
    c ^= mask;
    d ^= mask;
    std::memcpy(pTo + i, &a, kSize);
    std::memcpy(pTo + i + kSize, &b, kSize);
    std::memcpy(pTo + i + 2 * kSize, &c, kSize);
    std::memcpy(pTo + i + 3 * kSize, &d, kSize);
  }
  return i;
}

typedef unsigned char Bytes16 __attribute__((vector_size(16)));
typedef unsigned char Bytes32 __attribute__((vector_size(32)));

#if defined(__x86_64__)
// A hundred and twenty-eight bytes at a time on processors with 32-byte
// registers; the number of bytes done is returned.
__attribute__((target("avx2"))) size_t ScrambledCopyWide(unsigned char* pTo, const unsigned char* pFrom, size_t n) {
  return ScrambledBlocks<Bytes32>(pTo, pFrom, n, 0);
}
bool CanScrambleWide() {
  static const bool bCan = __builtin_cpu_supports("avx2");
  return bCan;
}
#else
size_t ScrambledCopyWide(unsigned char*, const unsigned char*, size_t) { return 0; }
bool CanScrambleWide() { return false; }
#endif

}  // namespace

void Descramble(unsigned char* p, size_t n) { ScrambledCopy(p, p, n); }

void ScrambledCopy(unsigned char* pTo, const unsigned char* pFrom, size_t n) {
  // Sixty-four bytes at a time (or more), then eight: a body is megabytes.
  size_t i = CanScrambleWide() ? ScrambledCopyWide(pTo, pFrom, n) : 0;
  i = ScrambledBlocks<Bytes16>(pTo, pFrom, n, i);
  const uint64_t mask = 0x0101010101010101ull * kScramble;
  for (uint64_t word; i + 8 <= n; i += 8) {
    std::memcpy(&word, pFrom + i, 8);
    word ^= mask;
    std::memcpy(pTo + i, &word, 8);
  }
  for (; i < n; ++i) pTo[i] = pFrom[i] ^ kScramble;
}

bool HasTreeFileHeader(const unsigned char* p, size_t nSize) {
  if (nSize < IDP_HEADER_SIZE) return false;
  char magic[kMagicSize + 1];
  std::memcpy(magic, p, kMagicSize);
  magic[kMagicSize] = 0;
  if (std::strcmp(magic, kTreeFileMagicPath) != 0 && std::strcmp(magic, kTreeFileMagicOpenFile) != 0) return false;
  return ReadShort(p + kMagicSize) == 1;
}

namespace {

// The magic field and the body of the piece of nAt + n bytes at p descrambled
// (the version between them is plain).
void DescramblePiece(unsigned char* p, size_t nAt, size_t n) {
  const size_t nEnd = nAt + n;
  if (nAt < kMagicSize) Descramble(p, std::min(nEnd, kMagicSize) - nAt);
  if (nEnd > IDP_HEADER_SIZE) {
    const size_t nFrom = std::max<size_t>(nAt, IDP_HEADER_SIZE);
    Descramble(p + (nFrom - nAt), nEnd - nFrom);
  }
}

}  // namespace

bool ReadTreeFileBytes(const CString& strPath, CFileBytes& bytes) {
  // Each piece is descrambled as it is read, while it is in the cache.
  if (!ReadWholeFile(strPath, bytes, DescramblePiece) || bytes.size() <= IDP_HEADER_SIZE ||
      !HasTreeFileHeader(bytes.data(), bytes.size())) {
    bytes.clear();
    return false;
  }
  return true;
}

bool ReadTreeFileBytes(const CString& strPath, CFileBytes& bytes, CTreeEncodingCheck& check) {
  // Each piece is descrambled and its part of the body checked as it is
  // read, while it is in the cache; the body's size is the file's size when
  // it was opened.
  bool bStarted = false;
  auto onRead = [&](unsigned char* p, size_t nAt, size_t n) {
    DescramblePiece(p, nAt, n);
    const size_t nEnd = nAt + n;
    if (nEnd <= IDP_HEADER_SIZE) return;
    const size_t nBody = bytes.size() - IDP_HEADER_SIZE;
    if (!bStarted) {
      check.Start(nBody);
      bStarted = true;
    }
    // A file that grew while it was read is checked again below.
    if (check.Size() == nBody) check.Feed(p - nAt + IDP_HEADER_SIZE, nEnd - IDP_HEADER_SIZE);
  };
  if (!ReadWholeFile(strPath, bytes, onRead) || bytes.size() <= IDP_HEADER_SIZE ||
      !HasTreeFileHeader(bytes.data(), bytes.size())) {
    bytes.clear();
    return false;
  }
  const size_t nBody = bytes.size() - IDP_HEADER_SIZE;
  if (!bStarted || check.Size() != nBody) {
    check.Start(nBody);
    check.Feed(bytes.data() + IDP_HEADER_SIZE, nBody);
  }
  return true;
}

namespace {

// Reads n bytes at nAt of the open file, descrambled as the file's reader
// descrambles them; false when the file is shorter.
bool ReadDescrambled(int fd, size_t nAt, size_t n, std::vector<unsigned char>& bytes) {
  bytes.resize(n);
  for (size_t nDone = 0; nDone < n;) {
    const ssize_t nRead = ::pread(fd, bytes.data() + nDone, n - nDone, static_cast<off_t>(nAt + nDone));
    if (nRead < 0 && errno == EINTR) continue;
    if (nRead <= 0) return false;
    nDone += static_cast<size_t>(nRead);
  }
  DescramblePiece(bytes.data(), nAt, n);
  return true;
}

// The root's value, its child table and the child named key, read from the
// open file of nFile bytes: the child's value, or false.
bool ReadRootChildValue(int fd, size_t nFile, std::string_view key, std::vector<unsigned char>& value) {
  std::vector<unsigned char> bytes;
  if (nFile <= IDP_HEADER_SIZE || !ReadDescrambled(fd, 0, IDP_HEADER_SIZE + 2, bytes) ||
      !HasTreeFileHeader(bytes.data(), bytes.size()))
    return false;
  // The root's value length, then its child count behind the value.
  const short nRootValue = ReadShort(bytes.data() + IDP_HEADER_SIZE);
  if (nRootValue < 0) return false;
  size_t nAt = IDP_HEADER_SIZE + 2 + static_cast<size_t>(nRootValue);
  if (!ReadDescrambled(fd, nAt, 2, bytes)) return false;
  const short nCount = ReadShort(bytes.data());
  nAt += 2;
  if (nCount < 0) return false;
  // The child table: at most 260 bytes an entry.
  const size_t nTableMost = std::min(static_cast<size_t>(nCount) * (1 + IDP_MAX_KEY_BYTES + 4), nFile - std::min(nFile, nAt));
  if (!ReadDescrambled(fd, nAt, nTableMost, bytes)) return false;
  size_t nEntry = 0;
  uint64_t nChild = 0;  // the child's place among the children's encodings
  bool bFound = false;
  uint32_t nSize = 0;
  for (short i = 0; i < nCount; ++i) {
    if (nEntry + 1 > bytes.size()) return false;
    const size_t nKey = bytes[nEntry];
    if (nEntry + 1 + nKey + 4 > bytes.size()) return false;
    const uint32_t nChildSize = ReadUInt(bytes.data() + nEntry + 1 + nKey);
    if (!bFound && std::string_view(reinterpret_cast<const char*>(bytes.data() + nEntry + 1), nKey) == key) {
      bFound = true;
      nSize = nChildSize;
    } else if (!bFound) {
      nChild += nChildSize;
    }
    nEntry += 1 + nKey + 4;
  }
  if (!bFound) return false;
  const uint64_t nChildAt = nAt + nEntry + nChild;
  if (nChildAt + nSize > nFile || nSize < 4 || !ReadDescrambled(fd, nChildAt, 2, bytes)) return false;
  const short nLength = ReadShort(bytes.data());
  if (nLength < 0 || static_cast<size_t>(nLength) + 4 > nSize) return false;
  return ReadDescrambled(fd, nChildAt + 2, static_cast<size_t>(nLength), value);
}

}  // namespace

bool ReadTreeFileRootText(const CString& strPath, std::string_view key, CString& strValue) {
  strValue.Empty();
  const std::string path = NativePath(strPath);
  if (path.empty()) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  std::vector<unsigned char> value;
  const bool bRead = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                     ReadRootChildValue(fd, static_cast<size_t>(st.st_size), key, value);
  ::close(fd);
  if (bRead && !value.empty()) SetValueText(value.data(), value.size(), strValue);
  return bRead;
}

void SetValueText(const unsigned char* pData, size_t nLength, CString& strValue) {
  const void* pEnd = std::memchr(pData, 0, nLength);
  const size_t n = pEnd ? static_cast<size_t>(static_cast<const unsigned char*>(pEnd) - pData) : nLength;
  wchar_t* p = strValue.GetBufferSetLength(static_cast<int>(n));
  unsigned char nHigh = 0;
  for (size_t i = 0; i < n; ++i) {
    nHigh |= pData[i];
    p[i] = static_cast<wchar_t>(pData[i]);
  }
  if (nHigh >= 0x80) strValue = CIDPEx::DecodeText(pData, static_cast<int>(nLength));
}

void CTreeEncodingCheck::Start(size_t nSize) {
  if (m_pDeferral != nullptr) {
    if (m_bStarted)
      m_pDeferral->pNodes->resize(m_nDeferredBefore);
    else
      m_nDeferredBefore = m_pDeferral->pNodes->size();
  }
  m_bStarted = true;
  m_stack.clear();
  m_nSize = nSize;
  m_nUsed = 0;
  m_bDone = false;
  m_bFailed = false;
  Push(0, nSize, m_nDepth, m_pDeferral == nullptr ? 0 : m_pDeferral->key.empty() ? 2 : 1);
}

void CTreeEncodingCheck::Push(size_t nStart, size_t nEnd, int nDepth, int nDeferral) {
  m_stack.push_back(SFrame{nStart, nEnd, 0, 0, 0, 0, 0, 0, nDepth, -1, 0, nDeferral});
}

void CTreeEncodingCheck::Feed(const unsigned char* p, size_t nAvailable) {
  if (m_bDone || m_bFailed) return;
  nAvailable = std::min(nAvailable, m_nSize);
  Run(p, nAvailable);
}

void CTreeEncodingCheck::Run(const unsigned char* p, size_t nAvailable) {
  if (m_bFailed || m_stack.empty()) return;
  auto fail = [this] { m_bFailed = true; };
  // Node after node, as far as the bytes given reach.
  for (;;) {
    SFrame& f = m_stack.back();
    // Each wait below is for bytes inside the node's recorded size, so the
    // whole encoding given never waits.
    if (f.nCount < 0) {
      // The head: the value's length, the value and the child count.
      const size_t nSize = f.nEnd - f.nStart;
      if (f.nDepth > kMaxDepth || nSize < 2) return fail();
      if (f.nStart + 2 > nAvailable) return;
      const short nLength = ReadShort(p + f.nStart);
      if (nLength < 0 || static_cast<size_t>(nLength) > nSize - 2) return fail();
      const size_t nAt = f.nStart + 2 + static_cast<size_t>(nLength);
      if (f.nEnd - nAt < 2) return fail();
      if (nAt + 2 > nAvailable) return;
      const short nCount = ReadShort(p + nAt);
      if (nCount < 0) return fail();
      f.nCount = f.nTotal = nCount;
      f.nTable = f.nEntry = nAt + 2;
      // The places of the table's entries and its end, after those of the
      // node above. What lies there before is from an earlier node at this
      // depth: the walk below tries it first.
      f.nFirst = f.nNext = m_stack.size() == 1 ? 0 : m_stack[m_stack.size() - 2].LastPlace() + 1;
      if (m_places.size() <= f.LastPlace()) m_places.resize(f.LastPlace() + 1);
    }
    if (f.nTableEnd == 0) {
      // The whole child table, before any child.
      // Entries lie one after another: each lies within the node when the
      // last one ends within it, and each length byte read lies before its end.
      // Each entry's place in the table is noted, so that the children are
      // walked below without reading the entries' lengths one after another
      // again.
      const size_t nEnd = f.nEnd, nTable = f.nTable;
      const size_t nLimit = std::min(nEnd, nAvailable);
      size_t nAt = f.nEntry;
      int nCount = f.nCount;
      size_t* pPlace = m_places.data() + f.nFirst + static_cast<size_t>(f.nTotal - nCount);
      // Sibling nodes mostly have the same keys: the places noted for an
      // earlier table are taken as long as each entry's length leads to the
      // next one. Unlike the walk below, no entry's place waits for the
      // length before it to be read.
      if (nCount > 0 && nTable + pPlace[0] == nAt) {
        for (; nCount > 0; --nCount, ++pPlace) {
          const size_t nPlace = nTable + pPlace[0];
          if (nPlace >= nLimit || pPlace[0] + size_t{p[nPlace]} + 5 != pPlace[1]) break;
        }
        nAt = nTable + pPlace[0];
      }
      for (; nCount > 0; --nCount) {
        if (nAt >= nLimit) {
          if (nAt >= nEnd) return fail();
          f.nEntry = nAt;
          f.nCount = nCount;
          return;
        }
        *pPlace++ = nAt - nTable;
        nAt += size_t{p[nAt]} + 5;
      }
      *pPlace = nAt - nTable;  // the table's end
      if (nAt > nEnd) return fail();
      f.nCount = 0;
      f.nEntry = nAt;
      if (nAt > nAvailable) return;
      f.nTableEnd = nAt;
      f.nChild = nAt;
    }
    // The children, each exactly its recorded size (the loop keeps its places
    // in locals and notes them in the node where it stops).
    const size_t nEnd = f.nEnd, nTable = f.nTable;
    const bool bLeaves = f.nDepth < kMaxDepth;  // a leaf's own depth is within the limit
    const size_t* const pPlaces = m_places.data();
    const size_t nPlaces = f.LastPlace();
    size_t nNext = f.nNext, nAt = f.nChild;
    // An entry's size field ends where the next entry (or the table) starts.
    auto childSize = [&](size_t nIndex) { return ReadUInt(p + nTable + pPlaces[nIndex + 1] - 4); };
    if (nEnd <= nAvailable && bLeaves) {
      // The whole node is given: its leaves one after another, until a child
      // that is not a sound leaf, which the loop below takes.
      for (; nNext < nPlaces; ++nNext) {
        const size_t nChild = childSize(nNext);
        if (nChild > nEnd - nAt || !IsLeaf(p + nAt, nChild)) break;
        nAt += nChild;
      }
    }
    bool bPushed = false;
    while (nNext < nPlaces) {
      const size_t nEntry = nTable + pPlaces[nNext];
      const size_t nKey = p[nEntry];
      const size_t nChild = childSize(nNext);
      if (nChild > nEnd - nAt) return fail();
      // Most children are leaves: a value and no children of their own, most
      // often all given already.
      if (nChild >= 4 && nAt + nChild <= nAvailable) {
        if (bLeaves && IsLeaf(p + nAt, nChild)) {
          ++nNext;
          nAt += nChild;
          continue;
        }
      } else if (nChild >= 4) {
        const size_t nHeadEnd = nAt + 2;
        if (nHeadEnd > nAvailable) break;
        const short nChildLength = ReadShort(p + nAt);
        if (nChildLength >= 0 && static_cast<size_t>(nChildLength) + 4 <= nChild) {
          if (nHeadEnd + 2 + static_cast<size_t>(nChildLength) > nAvailable) break;
          if (ReadShort(p + nHeadEnd + nChildLength) == 0 && bLeaves) {
            ++nNext;
            nAt += nChild;
            continue;
          }
        }
      }
      const size_t nChildAt = nAt;
      ++nNext;
      nAt += nChild;
      if (f.nDeferral == 2) {
        // A node of the deferred list: checked in full before it is read.
        if (!SoundHead(p + nChildAt, nChild)) return fail();
        m_pDeferral->pNodes->emplace_back(p + nChildAt, nChild);
        continue;
      }
      // The list named by the deferral passes it on to its own nodes.
      const bool bList = f.nDeferral == 1 && nKey == m_pDeferral->key.size() &&
                         std::memcmp(p + nEntry + 1, m_pDeferral->key.data(), nKey) == 0;
      f.nNext = nNext;
      f.nChild = nAt;
      Push(nChildAt, nChildAt + nChild, f.nDepth + 1, bList ? 2 : 0);
      bPushed = true;
      break;
    }
    if (bPushed) continue;  // the child first (the node was noted before the push)
    f.nNext = nNext;
    f.nChild = nAt;
    if (nNext < nPlaces) return;  // waits for the next child's head
    // The node is done.
    if (m_stack.size() == 1) {
      m_nUsed = f.nChild - f.nStart;
      m_bDone = true;
    }
    m_stack.pop_back();
    if (m_stack.empty()) return;
  }
}
bool CheckTreeEncoding(const unsigned char* p, size_t nSize, int nDepth, size_t& nUsed,
                       const STreeCheckDeferral* pDeferral) {
  // The check's room is kept for the thread's next check: a project's
  // systems are checked one after another.
  thread_local CTreeEncodingCheck t_check;
  t_check.Reset(nDepth, pDeferral);
  t_check.Start(nSize);
  t_check.Feed(p, nSize);
  return t_check.Passed(nUsed);
}

}  // namespace filekit
