#include "TreeFileBytes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

}  // namespace

void Descramble(unsigned char* p, size_t n) {
  // Thirty-two bytes at a time, then eight: a body is megabytes.
  const uint64_t mask = 0x0101010101010101ull * kScramble;
  size_t i = 0;
  for (uint64_t words[4]; i + 32 <= n; i += 32) {
    std::memcpy(words, p + i, 32);
    for (uint64_t& word : words) word ^= mask;
    std::memcpy(p + i, words, 32);
  }
  for (uint64_t word; i + 8 <= n; i += 8) {
    std::memcpy(&word, p + i, 8);
    word ^= mask;
    std::memcpy(p + i, &word, 8);
  }
  for (; i < n; ++i) p[i] ^= kScramble;
}

bool HasTreeFileHeader(const unsigned char* p, size_t nSize) {
  if (nSize < IDP_HEADER_SIZE) return false;
  char magic[kMagicSize + 1];
  std::memcpy(magic, p, kMagicSize);
  magic[kMagicSize] = 0;
  if (std::strcmp(magic, kTreeFileMagicPath) != 0 && std::strcmp(magic, kTreeFileMagicOpenFile) != 0) return false;
  return ReadShort(p + kMagicSize) == 1;
}

bool ReadTreeFileBytes(const CString& strPath, CFileBytes& bytes) {
  // The magic field and the body are descrambled piece by piece as they are
  // read (the version between them is plain), while the piece is in the cache.
  auto descramble = [](unsigned char* p, size_t nAt, size_t n) {
    const size_t nEnd = nAt + n;
    if (nAt < kMagicSize) Descramble(p, std::min(nEnd, kMagicSize) - nAt);
    if (nEnd > IDP_HEADER_SIZE) {
      const size_t nFrom = std::max<size_t>(nAt, IDP_HEADER_SIZE);
      Descramble(p + (nFrom - nAt), nEnd - nFrom);
    }
  };
  if (!ReadWholeFile(strPath, bytes, descramble) || bytes.size() <= IDP_HEADER_SIZE ||
      !HasTreeFileHeader(bytes.data(), bytes.size())) {
    bytes.clear();
    return false;
  }
  return true;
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

bool CheckTreeEncoding(const unsigned char* p, size_t nSize, int nDepth, size_t& nUsed,
                       const STreeCheckDeferral* pDeferral) {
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
    const unsigned char* pKey = p + entry + 1;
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
    if (pDeferral != nullptr && pDeferral->key.empty()) {
      // A node of the deferred list: checked in full before it is read.
      if (!SoundHead(pChild, nChild)) return false;
      pDeferral->pNodes->emplace_back(pChild, nChild);
    } else {
      // The list named by the deferral passes it on to its own nodes.
      const bool bList = pDeferral != nullptr && nKey == pDeferral->key.size() &&
                         std::memcmp(pKey, pDeferral->key.data(), nKey) == 0;
      const STreeCheckDeferral nodes{std::string_view(), bList ? pDeferral->pNodes : nullptr};
      if (!CheckTreeEncoding(pChild, nChild, nDepth + 1, nChildUsed, bList ? &nodes : nullptr)) return false;
    }
    pos += nChild;
  }
  nUsed = pos;
  return true;
}

}  // namespace filekit
