#include "win/largeblocks.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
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
// Blocks from this size on are beyond the heap (malloc would map each on its
// own, in small pages): they get a mapping of their own aligned to huge
// pages and marked for them, so that a file of 50 MB read into fresh room
// traps 25 times rather than 12,000.
constexpr size_t kMappedFrom = size_t{32} << 20;
constexpr size_t kHugePage = size_t{2} << 20;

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

// The program heap's block below its first huge-page boundary; never freed.
void* g_pBelowBoundary = nullptr;

size_t& SizeOf(unsigned char* block) { return reinterpret_cast<size_t*>(block)[0]; }
size_t& MappedOf(unsigned char* block) { return reinterpret_cast<size_t*>(block)[1]; }

// A new block of kHeader + size bytes with its header filled in; null when
// there is no room.
unsigned char* NewBlock(size_t size) {
  if (size > static_cast<size_t>(-1) - kHeader - 2 * kHugePage) return nullptr;
  if (size < kMappedFrom) {
    auto* block = static_cast<unsigned char*>(std::malloc(kHeader + size));
    if (block == nullptr) return nullptr;
    SizeOf(block) = size;
    MappedOf(block) = 0;
    return block;
  }
  // A huge page more than needed, then what lies before the first boundary
  // and after the block's last huge page handed back.
  const size_t length = (kHeader + size + kHugePage - 1) & ~(kHugePage - 1);
  void* p = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
  if (aligned > start) munmap(p, aligned - start);
  if (aligned + length < start + length + kHugePage)
    munmap(reinterpret_cast<void*>(aligned + length), start + kHugePage - aligned);
  auto* block = reinterpret_cast<unsigned char*>(aligned);
  madvise(block, length, MADV_HUGEPAGE);  // where huge pages are off, small pages serve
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
  static bool s_bHuge = false;
  std::call_once(s_once, [] {
    constexpr size_t kStep = size_t{32} << 20;
    // The first step: address room only, committed as it is used. A heap
    // that grows on past it grows in small pages (the kernel cannot join the
    // marked step with what follows), so it covers what a project of many
    // thousand units takes: its tree, its objects and the save's records.
    constexpr size_t kFirstStep = size_t{512} << 20;
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    // Room left below the boundary for the header of the heap's free top.
    constexpr std::uintptr_t kTopHeader = 64;
    // mallopt answers 1 when glibc's malloc takes the setting.
    if (mallopt(M_TOP_PAD, static_cast<int>(kFirstStep)) != 1) return;
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kStep));
    // The marked step is never handed back while less than all of it is
    // free: handed back and taken again, it would come back in small pages.
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kFirstStep + kStep));
    // The heap's free top runs from topStart to its end. One block that
    // fills it up to the first huge-page boundary (at least a page on) makes
    // the heap take its first step now; the block's pages are never touched,
    // so every later block comes from whole huge pages. A page touched before
    // the step is marked would keep its huge page from ever forming, so
    // nothing above the boundary is written until then.
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (end == static_cast<std::uintptr_t>(-1)) return;
    const std::uintptr_t topStart = end - mallinfo2().keepcost;
    const std::uintptr_t from = (end + 4096 + kHugePage - 1) & ~(kHugePage - 1);
    void* p = std::malloc(from - topStart - kTopHeader);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (p == nullptr) {
      mallopt(M_TOP_PAD, static_cast<int>(kStep));
      return;
    }
    // malloc's chunk header is two words in front of the block.
    if (reinterpret_cast<std::uintptr_t>(p) != topStart + 2 * sizeof(size_t) || after <= from) {
      std::free(p);  // not taken from the top: the heap is not laid out as expected
      mallopt(M_TOP_PAD, static_cast<int>(kStep));
      return;
    }
    mallopt(M_TOP_PAD, static_cast<int>(kStep));
    g_pBelowBoundary = p;
    s_bHuge = madvise(reinterpret_cast<void*>(from), after - from, MADV_HUGEPAGE) == 0;
  });
  return s_bHuge;
}

}  // namespace port
