#include "win/largeblocks.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdlib>
#include <mutex>

namespace port {

namespace {

// Blocks below this size are left to malloc, which reuses them itself.
constexpr size_t kSmallestKept = size_t{4} << 20;
constexpr int kMostKept = 4;
constexpr size_t kMostKeptBytes = size_t{96} << 20;
// The block's size, and the length of its own mapping (0 for a block from
// malloc), sit in front of the caller's bytes.
constexpr size_t kHeader = 64;
// Blocks from this size on are beyond the heap: they get a mapping of their
// own, in small pages. (Huge pages were tried: the kernel has to find and
// clear whole 2 MB pages, which on virtual machines often come back from the
// host first, and a project's first open in a process took 1.5-2 times as
// long.)
constexpr size_t kMappedFrom = size_t{32} << 20;
constexpr size_t kPage = 4096;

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

size_t& SizeOf(unsigned char* block) { return reinterpret_cast<size_t*>(block)[0]; }
size_t& MappedOf(unsigned char* block) { return reinterpret_cast<size_t*>(block)[1]; }

// A new block of kHeader + size bytes with its header filled in; null when
// there is no room.
unsigned char* NewBlock(size_t size) {
  if (size > static_cast<size_t>(-1) - kHeader - kPage) return nullptr;
  if (size < kMappedFrom) {
    auto* block = static_cast<unsigned char*>(std::malloc(kHeader + size));
    if (block == nullptr) return nullptr;
    SizeOf(block) = size;
    MappedOf(block) = 0;
    return block;
  }
  const size_t length = (kHeader + size + kPage - 1) & ~(kPage - 1);
  void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  auto* block = static_cast<unsigned char*>(p);
  SizeOf(block) = size;
  MappedOf(block) = length;
  return block;
}

void FreeBlock(unsigned char* block) {
  if (MappedOf(block) != 0)
    munmap(block, MappedOf(block));
  else
    std::free(block);
}

void RemoveSpare(int i) {
  g_pool.bytes -= g_pool.spares[i].size;
  for (int j = i + 1; j < g_pool.count; ++j) g_pool.spares[j - 1] = g_pool.spares[j];
  --g_pool.count;
}

// Frees the spares at exit; blocks released afterwards are freed at once.
struct PoolCloser {
  ~PoolCloser() {
    std::lock_guard<std::mutex> lock(g_poolMutex);
    for (int i = 0; i < g_pool.count; ++i) FreeBlock(g_pool.spares[i].block);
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
  unsigned char* block = NewBlock(size);
  return block != nullptr ? block + kHeader : nullptr;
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
  for (int i = 0; i < nEvicted; ++i) FreeBlock(evicted[i]);
}

void* TakeKeptLargeBlock(size_t size, size_t& kept) {
  std::lock_guard<std::mutex> lock(g_poolMutex);
  for (int i = g_pool.count - 1; i >= 0; --i) {
    if (g_pool.spares[i].size < size) continue;
    unsigned char* block = g_pool.spares[i].block;
    kept = g_pool.spares[i].size;
    RemoveSpare(i);
    return block + kHeader;
  }
  return nullptr;
}

size_t KeptLargeBlockBytes() {
  std::lock_guard<std::mutex> lock(g_poolMutex);
  return g_pool.bytes;
}

bool PrepareProgramHeap() {
  static std::once_flag s_once;
  static bool s_bPrepared = false;
  std::call_once(s_once, [] {
    constexpr size_t kStep = size_t{32} << 20;
    // Memory freed at the heap's top is kept up to this much: taken again,
    // its pages are already there.
    constexpr size_t kKept = size_t{512} << 20;
    // mallopt answers 1 when glibc's malloc takes the setting.
    if (mallopt(M_TOP_PAD, static_cast<int>(kStep)) != 1) return;
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kStep));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKept + kStep));
    s_bPrepared = true;
  });
  return s_bPrepared;
}

}  // namespace port
