#include "InterDpData.h"

#include <cstring>
#include <limits>
#include <string>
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

CString KeyFromAnsi(const std::string& bytes) { return CString(filekit::FromAnsi(bytes)); }
std::string KeyToAnsi(const CString& key) { return filekit::ToAnsi(key.str()); }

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

}  // namespace

CInterDpData::CInterDpData() : m_nLength(0), m_pData(nullptr), m_nCount(0), m_pHandle(nullptr) {}

CInterDpData::~CInterDpData() {
  ClearDataFromMemory();
  delete m_pHandle;
}

short CInterDpData::ClearDataFromMemory() {
  delete[] m_pData;
  m_pData = nullptr;
  m_nLength = 0;
  for (INT_PTR i = 0; i < m_SubArray.GetSize(); ++i) delete static_cast<CInterDpData*>(m_SubArray.GetAt(i));
  m_SubArray.RemoveAll();
  m_KeyArray.RemoveAll();
  m_nCount = 0;
  return 0;
}

short CInterDpData::SetMainValue(short nLength, void* pData) {
  if (nLength < 0) return -1;
  unsigned char* pNew = nullptr;
  if (nLength > 0) {
    pNew = new unsigned char[static_cast<size_t>(nLength)];
    if (pData)
      std::memcpy(pNew, pData, static_cast<size_t>(nLength));
    else
      std::memset(pNew, 0, static_cast<size_t>(nLength));
  }
  delete[] m_pData;
  m_pData = pNew;
  m_nLength = nLength;
  return m_nLength;
}

short CInterDpData::SetSubValue(char* pszPath, short nLength, void* pData) {
  if (nLength < 0) return -1;
  CInterDpData* pNode = GetSubValueFromPath(1, pszPath);
  if (!pNode) return -1;
  return pNode->SetMainValue(nLength, pData);
}

short CInterDpData::GetSubKeyIndex(short& nInsertMode, char* pszKey) {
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

CInterDpData* CInterDpData::FindChild(const CString& strKey) const {
  int lo = 0;
  int hi = m_nCount - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int cmp = strKey.Compare(m_KeyArray.GetAt(mid));
    if (cmp == 0) return GetChildAt(mid);
    if (cmp < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return nullptr;
}

CInterDpData* CInterDpData::FindOrCreateChild(const std::string& key, bool bCreate) {
  std::string copy = key;
  short nMode = 0;
  short nIndex = GetSubKeyIndex(nMode, copy.data());
  if (nIndex >= 0) return GetChildAt(nIndex);
  // A key must fit the one-byte length of the file, and the count its 16 bits.
  if (!bCreate || key.size() > IDP_MAX_KEY_BYTES || m_nCount >= IDP_MAX_CHILDREN) return nullptr;
  nMode = 1;
  nIndex = GetSubKeyIndex(nMode, copy.data());
  auto* pNew = new CInterDpData;
  m_KeyArray.InsertAt(nIndex, KeyFromAnsi(key));
  m_SubArray.InsertAt(nIndex, pNew);
  ++m_nCount;
  return pNew;
}

CInterDpData* CInterDpData::GetSubValueFromKey(short nCreate, char* pszKey) {
  return FindOrCreateChild(pszKey ? std::string(pszKey) : std::string(), nCreate != 0);
}

CInterDpData* CInterDpData::WalkSegments(const std::vector<std::string>& segments, size_t nCount, bool bCreate) {
  CInterDpData* pNode = this;
  for (size_t i = 0; i < nCount && pNode; ++i) pNode = pNode->FindOrCreateChild(segments[i], bCreate);
  return pNode;
}

CInterDpData* CInterDpData::GetSubValueFromPath(short nCreate, char* pszPath) {
  std::vector<std::string> segments = SplitPath(pszPath);
  return WalkSegments(segments, segments.size(), nCreate != 0);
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
  for (long i = 0; i < nLength; ++i) p[i] ^= kScramble;
}

short CInterDpData::SetValueToSubKey(char* pszPath, CInterDpData* pSource) {
  if (!pSource) return 0;
  CInterDpData* pTarget = GetSubValueFromPath(1, pszPath);
  if (!pTarget) return 0;
  unsigned char* pBlock = nullptr;
  long nSize = pSource->WriteDataToBuffer(pBlock);
  if (!pBlock) return 0;
  bool ok = pTarget->ReadDataFromBlock(pBlock, static_cast<size_t>(nSize));
  delete[] pBlock;
  return ok ? 1 : 0;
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

bool CInterDpData::EncodeTo(std::vector<unsigned char>& out) const {
  // Bottom-up: a child's size must be known before the child table is written.
  std::vector<std::vector<unsigned char>> children(static_cast<size_t>(m_nCount));
  std::vector<std::string> keys(static_cast<size_t>(m_nCount));
  size_t total = 4 + static_cast<size_t>(m_nLength);
  for (int i = 0; i < m_nCount; ++i) {
    keys[i] = KeyToAnsi(m_KeyArray.GetAt(i));
    if (keys[i].size() > IDP_MAX_KEY_BYTES) return false;
    if (!GetChildAt(i)->EncodeTo(children[i]) || children[i].size() > std::numeric_limits<uint32_t>::max())
      return false;
    total += 5 + keys[i].size() + children[i].size();
  }
  out.resize(total);
  unsigned char* p = PutShort(out.data(), m_nLength);
  if (m_nLength > 0) {
    std::memcpy(p, m_pData, static_cast<size_t>(m_nLength));
    p += m_nLength;
  }
  p = PutShort(p, m_nCount);
  for (int i = 0; i < m_nCount; ++i) {
    *p++ = static_cast<unsigned char>(keys[i].size());
    std::memcpy(p, keys[i].data(), keys[i].size());
    p += keys[i].size();
    p = PutUInt(p, static_cast<uint32_t>(children[i].size()));
  }
  for (int i = 0; i < m_nCount; ++i) {
    if (!children[i].empty()) std::memcpy(p, children[i].data(), children[i].size());
    p += children[i].size();
    std::vector<unsigned char>().swap(children[i]);
  }
  return true;
}

long CInterDpData::WriteDataToBuffer(unsigned char*& pBuffer) {
  pBuffer = nullptr;
  std::vector<unsigned char> encoding;
  if (!EncodeTo(encoding) || encoding.size() > static_cast<size_t>(std::numeric_limits<long>::max())) return 0;
  pBuffer = new unsigned char[encoding.size()];
  std::memcpy(pBuffer, encoding.data(), encoding.size());
  return static_cast<long>(encoding.size());
}

// ---------------------------------------------------------------------------
// Decoding

bool CInterDpData::DecodeBlock(const unsigned char* p, size_t nSize, int nDepth) {
  ClearDataFromMemory();
  if (nDepth > kMaxDepth || nSize < 2) return false;
  short nLength = ReadShort(p);
  size_t pos = 2;
  if (nLength < 0 || static_cast<size_t>(nLength) > nSize - pos) return false;
  if (nLength > 0) {
    m_pData = new unsigned char[static_cast<size_t>(nLength)];
    std::memcpy(m_pData, p + pos, static_cast<size_t>(nLength));
    m_nLength = nLength;
    pos += static_cast<size_t>(nLength);
  }
  if (nSize - pos < 2) return false;
  short nCount = ReadShort(p + pos);
  pos += 2;
  if (nCount < 0) return false;
  // Read the whole child table first.
  std::vector<size_t> sizes;
  std::vector<CString> keys;
  for (int i = 0; i < nCount; ++i) {
    if (nSize - pos < 1) return false;
    size_t nKey = p[pos++];
    if (nSize - pos < nKey + 4) return false;
    keys.push_back(KeyFromAnsi(std::string(reinterpret_cast<const char*>(p + pos), nKey)));
    pos += nKey;
    sizes.push_back(ReadUInt(p + pos));
    pos += 4;
  }
  // Then the children, each exactly its recorded size.
  for (int i = 0; i < nCount; ++i) {
    if (sizes[i] > nSize - pos) return false;
    auto* pChild = new CInterDpData;
    m_KeyArray.Add(keys[i]);
    m_SubArray.Add(pChild);
    ++m_nCount;
    if (!pChild->DecodeBlock(p + pos, sizes[i], nDepth + 1)) return false;
    pos += sizes[i];
  }
  return true;
}

bool CInterDpData::ReadDataFromBlock(const unsigned char* pBuffer, size_t nSize) {
  if (!pBuffer) {
    ClearDataFromMemory();
    return false;
  }
  return DecodeBlock(pBuffer, nSize, 0);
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
  unsigned char* pBody = bytes.data() + IDP_HEADER_SIZE;
  TransferData(static_cast<long>(nBody), pBody);
  // A damaged body gives no tree at all rather than a part of one.
  if (!ReadDataFromBlock(pBody, nBody)) {
    ClearDataFromMemory();
    return 0;
  }
  return 1;
}

bool CInterDpData::BuildFileImage(const char* pszMagic, std::vector<unsigned char>& image) {
  unsigned char* pBody = nullptr;
  long nBody = WriteDataToBuffer(pBody);
  if (!pBody) return false;
  image.assign(IDP_HEADER_SIZE + static_cast<size_t>(nBody), 0);
  std::memcpy(image.data(), pszMagic, std::strlen(pszMagic) + 1);
  TransferData(static_cast<long>(kMagicSize), image.data());
  PutShort(image.data() + kMagicSize, 1);
  TransferData(nBody, pBody);
  std::memcpy(image.data() + IDP_HEADER_SIZE, pBody, static_cast<size_t>(nBody));
  delete[] pBody;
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
