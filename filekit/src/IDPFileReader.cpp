#include "IDPFileReader.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "FileBytes.h"
#include "FileIo.h"
#include "NumberBytes.h"
#include "TreeFileBytes.h"

namespace {

// The room the lists' children are read through: a few megabytes, kept for
// the next large file read or written when the reader goes.
constexpr size_t kRoom = size_t{4} << 20;

short ShortAt(const unsigned char* p) { return filekit::NumberFromValue<short>(p, 2); }
uint32_t SizeAt(const unsigned char* p) { return filekit::NumberFromValue<uint32_t>(p, 4); }

// Plain keys (ASCII without a NUL) in strictly rising order, as a tree
// writes them: a child found by its key is then the one the tree finds.
bool IsPlainKey(std::string_view key) {
  return std::all_of(key.begin(), key.end(), [](char c) { return c != 0 && static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// A node read by its head: its value, and each child's key and place.
struct CIDPFileReader::SList {
  struct SChild {
    std::string key;
    uint64_t nAt;
    uint32_t nSize;
  };
  std::string key;  // the key below the root, for a list
  uint64_t nAt = 0;
  uint64_t nSize = 0;
  std::vector<unsigned char> value;
  std::vector<SChild> children;
  size_t nHead = 0;  // the bytes of its head and table
  bool PlainAndRising() const {
    for (size_t i = 0; i < children.size(); ++i) {
      if (!IsPlainKey(children[i].key)) return false;
      if (i > 0 && !(children[i - 1].key < children[i].key)) return false;
    }
    return true;
  }
};

struct CIDPFileReader::SFile {
  int fd = -1;
  uint64_t nSize = 0;
  filekit::CLargeBytes room;
  ~SFile() {
    if (fd >= 0) ::close(fd);
  }
};

CIDPFileReader::CIDPFileReader() = default;
CIDPFileReader::~CIDPFileReader() = default;

bool CIDPFileReader::ReadAt(uint64_t nAt, size_t n, unsigned char* p) const {
  if (m_pFile == nullptr || nAt + n > m_pFile->nSize) return false;
  for (size_t nDone = 0; nDone < n;) {
    const ssize_t nRead = ::pread(m_pFile->fd, p + nDone, n - nDone, static_cast<off_t>(nAt + nDone));
    if (nRead < 0 && errno == EINTR) continue;
    if (nRead <= 0) return false;
    nDone += static_cast<size_t>(nRead);
  }
  // The body (and the magic field, read only by Open) is scrambled.
  if (nAt >= IDP_HEADER_SIZE) filekit::Descramble(p, n);
  return true;
}

bool CIDPFileReader::ReadAt(uint64_t nAt, size_t n, std::vector<unsigned char>& room) const {
  room.resize(n);
  return ReadAt(nAt, n, room.data());
}

// The head and the child table as the tree's check takes them: the value
// within the node, the entries within it, each child within what is left.
bool CIDPFileReader::ReadHead(uint64_t nAt, uint64_t nSize, SList& node) const {
  node.nAt = nAt;
  node.nSize = nSize;
  node.children.clear();
  std::vector<unsigned char> bytes;
  if (nSize < 2 || !ReadAt(nAt, 2, bytes)) return false;
  const short nLength = ShortAt(bytes.data());
  if (nLength < 0 || static_cast<uint64_t>(nLength) > nSize - 2) return false;
  const uint64_t nCountAt = 2 + static_cast<uint64_t>(nLength);
  if (nSize - nCountAt < 2 || !ReadAt(nAt, static_cast<size_t>(nCountAt + 2), bytes)) return false;
  node.value.assign(bytes.begin() + 2, bytes.begin() + 2 + nLength);
  const short nCount = ShortAt(bytes.data() + nCountAt);
  if (nCount < 0) return false;
  // The table: at most 260 bytes an entry, never beyond the node.
  const uint64_t nTable = nCountAt + 2;
  const size_t nTableMost =
      static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(nCount) * (1 + IDP_MAX_KEY_BYTES + 4), nSize - nTable));
  if (!ReadAt(nAt + nTable, nTableMost, bytes)) return false;
  size_t nEntry = 0;
  std::vector<std::pair<std::string, uint32_t>> entries;
  entries.reserve(static_cast<size_t>(nCount));
  for (short i = 0; i < nCount; ++i) {
    if (nEntry >= nTableMost) return false;
    const size_t nKey = bytes[nEntry];
    if (nEntry + 1 + nKey + 4 > nTableMost) return false;
    entries.emplace_back(std::string(reinterpret_cast<const char*>(bytes.data() + nEntry + 1), nKey),
                         SizeAt(bytes.data() + nEntry + 1 + nKey));
    nEntry += 1 + nKey + 4;
  }
  node.nHead = static_cast<size_t>(nTable) + nEntry;
  uint64_t nChild = nAt + node.nHead;
  const uint64_t nEnd = nAt + nSize;
  node.children.reserve(entries.size());
  for (auto& [key, nChildSize] : entries) {
    if (nChildSize > nEnd - nChild) return false;
    node.children.push_back({std::move(key), nChild, nChildSize});
    nChild += nChildSize;
  }
  return true;
}

CIDPFileReader::EOpened CIDPFileReader::Open(const CString& strPath, const std::vector<std::string>& lists) {
  m_lists.clear();
  m_rootEncoding.clear();
  m_strPath = strPath;
  m_pFile = std::make_unique<SFile>();
  const std::string path = filekit::NativePath(strPath);
  struct stat st {};
  if (path.empty() || (m_pFile->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC)) < 0 || ::fstat(m_pFile->fd, &st) != 0 ||
      !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) <= IDP_HEADER_SIZE)
    return kRefused;
  m_pFile->nSize = static_cast<uint64_t>(st.st_size);
  unsigned char header[IDP_HEADER_SIZE];
  if (!ReadAt(0, IDP_HEADER_SIZE, header)) return kRefused;
  filekit::Descramble(header, filekit::kTreeFileMagicSize);
  if (!filekit::HasTreeFileHeader(header, IDP_HEADER_SIZE)) return kRefused;
  m_pFile->room = filekit::TakeLargeBytes(kRoom);

  // The root, then each child of it: a list by its head and then child by
  // child, any other whole (each checked as the tree's check takes it).
  SList root;
  if (!ReadHead(IDP_HEADER_SIZE, m_pFile->nSize - IDP_HEADER_SIZE, root)) return kRefused;
  // The tree finds a list by its key as it is read here when the root
  // holds that key once.
  for (const std::string& list : lists)
    if (std::count_if(root.children.begin(), root.children.end(),
                      [&list](const SList::SChild& child) { return child.key == list; }) > 1)
      return kAsTree;
  std::vector<unsigned char> encoding(root.nHead);
  if (!ReadAt(IDP_HEADER_SIZE, root.nHead, encoding.data())) return kRefused;
  // Each list's size in the root's table becomes the size of its head alone.
  size_t nEntry = 4 + root.value.size();
  std::vector<unsigned char> child;
  for (const SList::SChild& entry : root.children) {
    nEntry += 1 + entry.key.size();
    const bool bList = std::find(lists.begin(), lists.end(), entry.key) != lists.end();
    if (!bList) {
      size_t nUsed = 0;
      if (!ReadAt(entry.nAt, entry.nSize, child) || !filekit::CheckTreeEncoding(child.data(), child.size(), 1, nUsed))
        return kRefused;
      encoding.insert(encoding.end(), child.begin(), child.end());
    } else {
      SList& list = m_lists.emplace_back();
      list.key = entry.key;
      if (!ReadHead(entry.nAt, entry.nSize, list)) return kRefused;
      if (!list.PlainAndRising()) return kAsTree;
      // The list's own value and no children.
      const size_t nStub = 4 + list.value.size();
      filekit::PutNumberBytes(encoding.data() + nEntry, static_cast<uint32_t>(nStub));
      const size_t nAt = encoding.size();
      encoding.resize(nAt + nStub);
      filekit::PutNumberBytes(encoding.data() + nAt, static_cast<short>(list.value.size()));
      if (!list.value.empty()) std::memcpy(encoding.data() + nAt + 2, list.value.data(), list.value.size());
      filekit::PutNumberBytes(encoding.data() + nAt + 2 + list.value.size(), short{0});
    }
    nEntry += 4;
  }
  // The lists' children, each checked whole.
  for (SList& list : m_lists) {
    const std::string key = list.key;
    if (!ForEachChild(key, [](std::string_view, const CIDPRecordReader&) {})) return kRefused;
  }
  m_rootEncoding = std::move(encoding);
  m_bFailed = false;
  return kRead;
}

CIDPFileReader::SList* CIDPFileReader::Find(std::string_view list) {
  for (SList& candidate : m_lists)
    if (candidate.key == list) return &candidate;
  return nullptr;
}

bool CIDPFileReader::ReadRoot(CIDPEx& root) {
  return !m_rootEncoding.empty() && root.GetData()->ReadDataFromBlock(m_rootEncoding.data(), m_rootEncoding.size());
}

int CIDPFileReader::ChildCount(std::string_view list) const {
  for (const SList& candidate : m_lists)
    if (candidate.key == list) return static_cast<int>(candidate.children.size());
  return 0;
}

bool CIDPFileReader::ForEachChild(std::string_view list,
                                  const std::function<void(std::string_view key, const CIDPRecordReader& record)>& each) {
  SList* pList = Find(list);
  if (pList == nullptr || m_pFile == nullptr) return false;
  std::vector<unsigned char> large;  // a child larger than the room
  size_t i = 0;
  while (i < pList->children.size()) {
    // As many children as the room holds (at least one), read at once.
    const uint64_t nFrom = pList->children[i].nAt;
    size_t nEnd = i;
    uint64_t nBytes = 0;
    while (nEnd < pList->children.size() && (nEnd == i || nBytes + pList->children[nEnd].nSize <= kRoom))
      nBytes += pList->children[nEnd++].nSize;
    unsigned char* pRoom = m_pFile->room.get();
    if (nBytes > kRoom) {
      large.resize(static_cast<size_t>(nBytes));
      pRoom = large.data();
    }
    if (!ReadAt(nFrom, static_cast<size_t>(nBytes), pRoom)) return !(m_bFailed = true);
    for (; i < nEnd; ++i) {
      const SList::SChild& child = pList->children[i];
      const unsigned char* p = pRoom + (child.nAt - nFrom);
      // Checked again: the file may have changed since Open.
      size_t nUsed = 0;
      if (!filekit::CheckTreeEncoding(p, child.nSize, 2, nUsed)) return !(m_bFailed = true);
      CIDPRecordReader record;
      record.FromEncoding(p);
      each(child.key, record);
    }
  }
  return true;
}

bool CIDPFileReader::ReadChild(std::string_view list, std::string_view key, CIDPEx& tree) {
  SList* pList = Find(list);
  if (pList == nullptr || m_pFile == nullptr) return false;
  auto it = std::lower_bound(pList->children.begin(), pList->children.end(), key,
                             [](const SList::SChild& child, std::string_view k) { return child.key < k; });
  if (it == pList->children.end() || it->key != key) return false;
  // The tree takes the bytes read (checked again there: the file may have
  // changed since Open); the room they take goes with the tree's next read.
  filekit::CFileBytes bytes;
  bytes.resize(it->nSize);
  if (ReadAt(it->nAt, it->nSize, bytes.data()) && tree.GetData()->Adopt(std::move(bytes), 0)) return true;
  m_bFailed = true;
  return false;
}
