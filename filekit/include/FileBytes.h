// Bytes read from a file into room of their own, for the tree data file's
// readers (filekit's and those that read records straight from a file).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "win/largeblocks.h"

namespace filekit {

// Room for bytes of a whole file: a large block, kept for the next file read
// or written when it is freed (port::TakeLargeBlock).
struct SLargeBlockFree {
  void operator()(unsigned char* p) const { port::ReleaseLargeBlock(p); }
};
using CLargeBytes = std::unique_ptr<unsigned char[], SLargeBlockFree>;
inline CLargeBytes TakeLargeBytes(size_t n) {
  CLargeBytes p(static_cast<unsigned char*>(port::TakeLargeBlock(n)));
  if (!p) throw std::bad_alloc();
  return p;
}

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
      CLargeBytes p = TakeLargeBytes(nCapacity);
      if (m_nSize != 0) std::memcpy(p.get(), m_p.get(), m_nSize);
      m_p = std::move(p);
      m_nCapacity = nCapacity;
    }
    m_nSize = n;
  }

 private:
  CLargeBytes m_p;
  size_t m_nSize = 0;
  size_t m_nCapacity = 0;
};

}  // namespace filekit
