// Whole-file reads and safe whole-file writes for the file formats of Filekit.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "afx.h"

namespace filekit {

// The native form of a path built by the suite (backslashes, any case).
std::string NativePath(const CString& strPath);

// Bytes read from a file, in room that is not cleared before it is read into
// (a file of many megabytes is written over at once).
class CFileBytes {
 public:
  CFileBytes() = default;
  // A copy of n bytes.
  CFileBytes(const unsigned char* p, size_t n) {
    resize(n);
    if (n != 0) std::memcpy(m_p.get(), p, n);
  }
  unsigned char* data() { return m_p.get(); }
  const unsigned char* data() const { return m_p.get(); }
  size_t size() const { return m_nSize; }
  void clear() { m_nSize = 0; }
  // n bytes; the first of them keep their values, any new ones are not set.
  void resize(size_t n) {
    if (n > m_nCapacity) {
      const size_t nCapacity = std::max(n, m_nCapacity + m_nCapacity / 2);
      auto p = std::make_unique_for_overwrite<unsigned char[]>(nCapacity);
      if (m_nSize != 0) std::memcpy(p.get(), m_p.get(), m_nSize);
      m_p = std::move(p);
      m_nCapacity = nCapacity;
    }
    m_nSize = n;
  }

 private:
  std::unique_ptr<unsigned char[]> m_p;
  size_t m_nSize = 0;
  size_t m_nCapacity = 0;
};

// Reads the whole file; false when it cannot be opened or read.
bool ReadWholeFile(const CString& strPath, std::vector<unsigned char>& data);
bool ReadWholeFile(const CString& strPath, CFileBytes& data);
// The same, read in pieces of a few hundred kilobytes; onRead is given each
// piece's bytes and place in the file right after it is read, while they are
// still in the processor's cache.
bool ReadWholeFile(const CString& strPath, CFileBytes& data,
                   const std::function<void(unsigned char* p, size_t nAt, size_t n)>& onRead);

// Writes the bytes to a new file beside the target, flushes it to the disk and
// renames it over the target (port::WriteFileAtomically). A read-only target
// is refused. On any failure the target is left as it was, the reason is the
// last error, and the result is false.
bool WriteFileSafely(const CString& strPath, const void* pData, size_t nSize);

// True when the path names an existing file or folder.
bool PathExists(const CString& strPath);

}  // namespace filekit
