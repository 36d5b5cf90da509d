// Bytes read from a file into room of their own, for the tree data file's
// readers (filekit's and those that read records straight from a file).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

namespace filekit {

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

}  // namespace filekit
