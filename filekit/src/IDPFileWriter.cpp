#include "IDPFileWriter.h"

#include <errno.h>

#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "FileIo.h"
#include "NumberBytes.h"
#include "TreeFileBytes.h"
#include "TreeOut.h"
#include "win/files.h"
#include "win/largeblocks.h"

namespace {

// The bytes made go to the file once this many are waiting; the buffer is
// room for that and for the child that passes it (a system of a project is
// a few hundred kilobytes).
constexpr size_t kFlushAt = size_t{1} << 20;
constexpr size_t kBufferRoom = 2 * kFlushAt;

// A value or count: a little-endian short, the place after it returned.
unsigned char* PutCount(unsigned char* p, short n) {
  filekit::PutNumberBytes(p, n);
  return p + 2;
}

// The numbers below nCount in the order of their decimal forms (the order of
// keys that share a name before them): 0, 1, 10, 100, ..., 11, 12, ..., 2, ...
void DecimalOrder(int nCount, std::vector<int>& order) {
  order.clear();
  if (nCount <= 0) return;
  order.reserve(static_cast<size_t>(nCount));
  order.push_back(0);
  const long long nLast = nCount - 1;
  long long n = 1;
  for (long long i = 0; i < nLast; ++i) {
    order.push_back(static_cast<int>(n));
    if (n * 10 <= nLast) {
      n *= 10;
    } else {
      if (n >= nLast) n /= 10;
      n += 1;
      while (n % 10 == 0) n /= 10;
    }
  }
}

}  // namespace

// The bytes being made, and the pieces made before on their way to the
// file: a thread of the writer's own writes each piece (scrambled there)
// while the next is made, into the other buffer.
struct CIDPFileWriter::SBuffer {
  CInterDpData::SOut out;
  CInterDpData::SOut writing;  // the piece the thread writes, or room for the next
  std::thread thread;
  std::mutex mutex;
  std::condition_variable changed;
  bool bPiece = false;  // a piece waits or is being written
  bool bEnd = false;    // no more pieces: the thread ends
  uint64_t nPieceAt = 0;
  DWORD nError = ERROR_SUCCESS;  // of the thread's writes

  ~SBuffer() { Stop(); }
  // Room a file read before left (its pages in use already), else new room.
  static void TakeRoom(CInterDpData::SOut& room) {
    size_t nKept = 0;
    if (void* p = port::TakeKeptLargeBlock(kBufferRoom, nKept)) {
      room.pBuffer.reset(static_cast<unsigned char*>(p));
      room.nRoom = nKept;
    } else {
      room.Reserve(kBufferRoom);
    }
  }
  // Waits until the piece given last is written; its error, if any.
  DWORD Wait() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return !bPiece; });
    return nError;
  }
  void Stop() {
    if (!thread.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex);
      bEnd = true;
    }
    changed.notify_all();
    thread.join();
  }
  void Write(port::SaveTemporary& file) {
    for (;;) {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [this] { return bPiece || bEnd; });
      if (!bPiece) return;
      lock.unlock();
      // Everything after the header is scrambled.
      const size_t nFrom = nPieceAt < IDP_HEADER_SIZE ? static_cast<size_t>(IDP_HEADER_SIZE - nPieceAt) : 0;
      if (writing.nSize > nFrom) filekit::Descramble(writing.Data() + nFrom, writing.nSize - nFrom);
      const DWORD nWritten = file.Append(writing.Data(), writing.nSize) ? ERROR_SUCCESS : port::ErrorFromErrno(errno);
      lock.lock();
      if (nError == ERROR_SUCCESS) nError = nWritten;
      bPiece = false;
      lock.unlock();
      changed.notify_all();
    }
  }
};

// A node whose table is written and whose children are not all written yet.
struct CIDPFileWriter::SNode {
  uint64_t nStart = 0;    // where its encoding starts in the file
  uint64_t nTableAt = 0;  // where its table starts
  size_t nTableBytes = 0;
  std::vector<uint32_t> sizeAt;  // each entry's size within the table
  // The table, once the buffer that held it went to the file: it is
  // written over its place when the file is complete.
  std::vector<unsigned char> table;
  bool bApart = false;
  size_t nNext = 0;  // the entry of the next child
  // The tree node whose children these are (or null for a list).
  CInterDpData* pTree = nullptr;
};

CIDPFileWriter::CIDPFileWriter(const CString& strPath) : CIDPFileWriter() {
  m_pFile = std::make_unique<port::SaveTemporary>(filekit::NativePath(strPath));
  if (m_pFile->Error() != ERROR_SUCCESS) {
    m_nError = m_pFile->Error();
    return;
  }
  // The header: the magic field (scrambled as the body is) and the plain version.
  unsigned char* pHeader = m_pBuffer->out.Extend(IDP_HEADER_SIZE);
  std::memset(pHeader, 0, IDP_HEADER_SIZE);
  std::memcpy(pHeader, filekit::kTreeFileMagicPath, std::strlen(filekit::kTreeFileMagicPath));
  filekit::Descramble(pHeader, filekit::kTreeFileMagicSize);
  PutCount(pHeader + filekit::kTreeFileMagicSize, 1);
}

CIDPFileWriter::CIDPFileWriter() : m_pBuffer(std::make_unique<SBuffer>()) {
  SBuffer::TakeRoom(m_pBuffer->out);
  CIDPEx::ForgetRefusedText();
}

// The thread ends before the file: a file not committed is removed.
CIDPFileWriter::~CIDPFileWriter() { m_pBuffer->Stop(); }

uint64_t CIDPFileWriter::Position() const { return m_nFlushed + m_pBuffer->out.nSize; }

bool CIDPFileWriter::Fail() {
  m_bFailed = true;
  return false;
}

bool CIDPFileWriter::PutSize(SNode& node, size_t nEntry, uint64_t nSize) {
  if (nEntry >= node.sizeAt.size()) return Fail();
  if (nSize > std::numeric_limits<uint32_t>::max()) Refuse();  // more than a table entry can tell
  const auto nValue = static_cast<uint32_t>(nSize);
  unsigned char* pTable = node.bApart ? node.table.data() : m_pBuffer->out.Data() + (node.nTableAt - m_nFlushed);
  filekit::PutNumberBytes(pTable + node.sizeAt[nEntry], nValue);
  return true;
}

bool CIDPFileWriter::EndChild(uint64_t nSize) {
  if (m_nodes.empty()) {
    m_bDone = true;  // the root
    return true;
  }
  SNode& parent = m_nodes.back();
  if (!PutSize(parent, parent.nNext++, nSize)) return false;
  FlushIfFull();
  return !m_bFailed;
}

bool CIDPFileWriter::CloseNode() {
  SNode node = std::move(m_nodes.back());
  m_nodes.pop_back();
  if (node.nNext != node.sizeAt.size()) return Fail();
  if (node.bApart) m_tablesApart.push_back({node.nTableAt, std::move(node.table)});
  return EndChild(Position() - node.nStart);
}

void CIDPFileWriter::FlushIfFull() {
  if (m_pFile != nullptr && m_pBuffer->out.nSize >= kFlushAt) Flush();
}

void CIDPFileWriter::Flush() {
  CInterDpData::SOut& out = m_pBuffer->out;
  for (SNode& node : m_nodes) {
    if (node.bApart) continue;
    const unsigned char* pTable = out.Data() + (node.nTableAt - m_nFlushed);
    node.table.assign(pTable, pTable + node.nTableBytes);
    node.bApart = true;
  }
  const size_t nSize = out.nSize;
  SBuffer& buffer = *m_pBuffer;
  if (Writing()) {
    if (!buffer.thread.joinable()) {
      SBuffer::TakeRoom(buffer.writing);
      buffer.thread = std::thread([&buffer, &file = *m_pFile] { buffer.Write(file); });
    }
    // The thread has written the piece before: this one goes to it, and the
    // next is made in the room the other left.
    m_nError = buffer.Wait();
    if (Writing()) {
      {
        std::lock_guard<std::mutex> lock(buffer.mutex);
        std::swap(buffer.out, buffer.writing);
        buffer.nPieceAt = m_nFlushed;
        buffer.bPiece = true;
      }
      buffer.changed.notify_all();
    }
  }
  m_nFlushed += nSize;
  buffer.out.nSize = 0;
}

bool CIDPFileWriter::WriteItem(CIDPEx* pItem) {
  if (m_bFailed || m_bDone || pItem == nullptr) return Fail();
  CInterDpData::SOut& out = m_pBuffer->out;
  const size_t nFrom = out.nSize;
  if (Writing() && !pItem->GetData()->EncodeTo(out)) Refuse();
  return EndChild(out.nSize - nFrom) && Writing();
}

bool CIDPFileWriter::WriteItem(CIDPEx* pItem, const std::function<EChild(std::string_view key)>& child) {
  if (m_bFailed || m_bDone || pItem == nullptr) return Fail();
  CInterDpData* pNode = pItem->GetData();
  if (pNode->m_bRefused) Refuse();
  pNode->Normalize();
  CInterDpData::SOut& out = m_pBuffer->out;
  SNode node;
  node.nStart = Position();
  node.pTree = pNode;
  const size_t nValue = pNode->m_nLength > 0 ? static_cast<size_t>(pNode->m_nLength) : 0;
  unsigned char* p = PutCount(out.Extend(4 + nValue), pNode->m_nLength);
  if (nValue != 0) std::memcpy(p, pNode->m_pData, nValue);
  PutCount(p + nValue, pNode->m_nCount);
  node.nTableAt = Position();
  const size_t nTable = out.nSize;
  for (int i = 0; i < pNode->m_nCount; ++i) {
    if (!CInterDpData::AppendEntry(out, pNode->m_pEntries[i])) PutCount(out.Extend(5), 0), Refuse();
    node.sizeAt.push_back(static_cast<uint32_t>(out.nSize - 4 - nTable));
  }
  node.nTableBytes = out.nSize - nTable;
  m_nodes.push_back(std::move(node));
  const size_t nDepth = m_nodes.size();
  for (int i = 0; i < pNode->m_nCount && !m_bFailed; ++i) {
    const CInterDpData::SEntry& entry = pNode->m_pEntries[i];
    const std::string_view key = entry.bAscii ? std::string_view(reinterpret_cast<const char*>(entry.pKey), entry.nKey)
                                              : std::string_view();
    m_pOffered = entry.pChild;
    const EChild eChild = child(key);
    m_pOffered = nullptr;
    if (m_bFailed) break;
    if (eChild == kFromTree) {
      const size_t nFrom = out.nSize;
      if (Writing() && !entry.pChild->EncodeTo(out)) Refuse();
      EndChild(out.nSize - nFrom);
    } else if (m_nodes.size() != nDepth || m_nodes.back().nNext != static_cast<size_t>(i) + 1) {
      return Fail();  // the callback did not write the child whole
    }
  }
  if (m_bFailed) return false;
  return CloseNode() && Writing();
}

bool CIDPFileWriter::WriteRecord(const CIDPRecordWriter& record) {
  if (m_bFailed || m_nodes.empty()) return Fail();
  if (record.m_bRefused) Refuse();
  size_t nSize = 0;
  if (Writing()) {
    const CIDPRecordWriter::SOrder order = record.Order();
    nSize = order.nSize + record.m_value.size();
    if (order.nCount > IDP_MAX_CHILDREN || record.m_value.size() > IDP_MAX_VALUE_LENGTH || nSize > UINT32_MAX)
      Refuse();
    else
      record.EncodeInto(m_pBuffer->out.Extend(nSize), order);
  }
  return EndChild(Writing() ? nSize : 0) && Writing();
}

bool CIDPFileWriter::BeginList(const char* szName, int nCount, std::vector<int>& order) {
  order.clear();
  CInterDpData* pOffered = m_pOffered;
  m_pOffered = nullptr;
  if (m_bFailed || pOffered == nullptr || nCount < 0) return Fail();
  const size_t nName = std::strlen(szName);
  if (nCount > IDP_MAX_CHILDREN || nName + 11 > IDP_MAX_KEY_BYTES) Refuse();
  DecimalOrder(nCount, order);
  CInterDpData::SOut& out = m_pBuffer->out;
  SNode node;
  node.nStart = Position();
  const size_t nValue = pOffered->m_nLength > 0 ? static_cast<size_t>(pOffered->m_nLength) : 0;
  unsigned char* p = PutCount(out.Extend(4 + nValue), pOffered->m_nLength);
  if (nValue != 0) std::memcpy(p, pOffered->m_pData, nValue);
  PutCount(p + nValue, static_cast<short>(nCount));
  node.nTableAt = Position();
  const size_t nTable = out.nSize;
  node.sizeAt.reserve(order.size());
  for (int n : order) {
    char digits[16];
    const size_t nDigits = static_cast<size_t>(std::snprintf(digits, sizeof digits, "%d", n));
    const size_t nKey = nName + nDigits;
    unsigned char* pEntry = out.Extend(1 + nKey + 4);
    pEntry[0] = static_cast<unsigned char>(nKey);
    std::memcpy(pEntry + 1, szName, nName);
    std::memcpy(pEntry + 1 + nName, digits, nDigits);
    node.sizeAt.push_back(static_cast<uint32_t>(out.nSize - 4 - nTable));
  }
  node.nTableBytes = out.nSize - nTable;
  m_nodes.push_back(std::move(node));
  FlushIfFull();
  return Writing();
}

bool CIDPFileWriter::EndList() {
  if (m_bFailed || m_nodes.empty() || m_nodes.back().pTree != nullptr) return Fail();
  return CloseNode();
}

bool CIDPFileWriter::Commit() {
  if (!m_bDone || !m_nodes.empty()) Fail();
  if (m_pFile != nullptr && !m_bFailed && Writing()) {
    Flush();
    if (Writing()) m_nError = m_pBuffer->Wait();
    m_pBuffer->Stop();
    // The tables of the lists whose first pieces went out before the lists ended.
    for (auto& [nAt, table] : m_tablesApart) {
      if (!Writing()) break;
      filekit::Descramble(table.data(), table.size());
      if (!m_pFile->WriteAt(nAt, table.data(), table.size())) m_nError = port::ErrorFromErrno(errno);
    }
    if (Writing()) m_nError = m_pFile->Commit();
  }
  const bool bWritten = !m_bFailed && Writing();
  if (!bWritten && m_pFile != nullptr) m_pFile->Discard();
  if (!bWritten && m_nError == ERROR_SUCCESS) m_nError = ERROR_INVALID_PARAMETER;
  m_bFailed = !bWritten;
  SetLastError(m_nError);
  return bWritten;
}

bool CIDPFileWriter::TakeTree(CIDPEx& tree) {
  if (m_bFailed || !m_bDone || m_pFile != nullptr) return false;
  CInterDpData::SOut& out = m_pBuffer->out;
  return tree.GetData()->ReadDataFromBlock(out.Data(), out.nSize);
}
