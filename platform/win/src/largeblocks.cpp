#include "win/largeblocks.h"

#include <cstdlib>
#include <mutex>

namespace port {

namespace {

// Blocks below this size are left to malloc, which reuses them itself.
constexpr size_t kSmallestKept = size_t{4} << 20;
constexpr int kMostKept = 4;
constexpr size_t kMostKeptBytes = size_t{96} << 20;
// The block's size sits in front of the caller's bytes.
constexpr size_t kHeader = 64;

struct Spare {
  unsigned char* block;
  size_t size;
};

// Plain data, so that it outlives every block released during exit.
struct SparePool {
  Spare spares[kMostKept];
  int count;
  size_t bytes;
  bool closed;
};
SparePool g_pool = {};
std::mutex g_poolMutex;

size_t& SizeOf(unsigned char* block) { return *reinterpret_cast<size_t*>(block); }

void RemoveSpare(int i) {
  g_pool.bytes -= g_pool.spares[i].size;
  for (int j = i + 1; j < g_pool.count; ++j) g_pool.spares[j - 1] = g_pool.spares[j];
  --g_pool.count;
}

// Frees the spares at exit; blocks released afterwards are freed at once.
struct PoolCloser {
  ~PoolCloser() {
    std::lock_guard<std::mutex> lock(g_poolMutex);
    for (int i = 0; i < g_pool.count; ++i) std::free(g_pool.spares[i].block);
    g_pool.count = 0;
    g_pool.bytes = 0;
    g_pool.closed = true;
  }
} g_poolCloser;

}  // namespace

void* TakeLargeBlock(size_t size) {
  if (size >= kSmallestKept && size <= kMostKeptBytes) {
    // The smallest kept block that fits, wasting at most a quarter; of equal
    // ones the last released, whose pages are the likeliest still cached.
    std::lock_guard<std::mutex> lock(g_poolMutex);
    int best = -1;
    for (int i = 0; i < g_pool.count; ++i) {
      const size_t have = g_pool.spares[i].size;
      if (have >= size && have - size <= size / 4 && (best < 0 || have <= g_pool.spares[best].size)) best = i;
    }
    if (best >= 0) {
      unsigned char* block = g_pool.spares[best].block;
      RemoveSpare(best);
      return block + kHeader;
    }
  }
  if (size > static_cast<size_t>(-1) - kHeader) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(kHeader + size));
  if (!block) return nullptr;
  SizeOf(block) = size;
  return block + kHeader;
}

void ReleaseLargeBlock(void* p) {
  if (!p) return;
  unsigned char* block = static_cast<unsigned char*>(p) - kHeader;
  const size_t size = SizeOf(block);
  unsigned char* evicted[kMostKept + 1] = {};
  int nEvicted = 0;
  {
    std::lock_guard<std::mutex> lock(g_poolMutex);
    if (g_pool.closed || size < kSmallestKept || size > kMostKeptBytes) {
      evicted[nEvicted++] = block;
    } else {
      // The oldest spares make room for the newest.
      while (g_pool.count == kMostKept || g_pool.bytes + size > kMostKeptBytes) {
        evicted[nEvicted++] = g_pool.spares[0].block;
        RemoveSpare(0);
      }
      g_pool.spares[g_pool.count++] = Spare{block, size};
      g_pool.bytes += size;
    }
  }
  for (int i = 0; i < nEvicted; ++i) std::free(evicted[i]);
}

size_t KeptLargeBlockBytes() {
  std::lock_guard<std::mutex> lock(g_poolMutex);
  return g_pool.bytes;
}

}  // namespace port
