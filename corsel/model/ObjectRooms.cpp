#include "ObjectRooms.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>
#include <thread>

namespace modelrooms {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepRooms = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepRooms = false;
#else
constexpr bool kKeepRooms = true;
#endif
#else
constexpr bool kKeepRooms = true;
#endif

// The sizes kept, each with its free rooms linked through their first bytes,
// taken again in the order they were given back: a project deleted and read
// again lies in memory in the order it had.
constexpr int kSizes = 16;
// At most this many bytes are kept by a thread.
constexpr std::size_t kMaxBytesKept = std::size_t{64} << 20;

struct SRooms {
  struct SList {
    std::size_t nSize = 0;
    void* pFirst = nullptr;
    void* pLast = nullptr;
  };
  SList lists[kSizes];
  std::size_t nBytes = 0;

  ~SRooms();
};

// New rooms are cut one after the other from one region of the process,
// reserved once and never given back (it is committed only as it is used);
// room cut from it never goes to the heap: it is kept by the thread that
// deletes the object, as a room of its size, and is left unused when that
// thread ends or keeps no room of that size. Once the region is used up,
// rooms come from the heap as before. It lies in small pages: huge pages
// made a large project's first open in a process 1.5 times as long on a
// virtual machine (the kernel clears whole 2 MB pages, often fresh from the
// host).
constexpr std::size_t kRegionBytes = kMaxBytesKept;
constexpr std::size_t kAlign = alignof(std::max_align_t);
constexpr std::size_t kPage = 4096;

struct SRegion {
  unsigned char* pBase = nullptr;
  std::atomic<std::size_t> nUsed{0};

  SRegion() {
    void* p = ::mmap(nullptr, kRegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return;
    pBase = static_cast<unsigned char*>(p);
  }
  bool Holds(const void* p) const {
    const auto n = reinterpret_cast<std::uintptr_t>(p) - reinterpret_cast<std::uintptr_t>(pBase);
    return pBase != nullptr && n < kRegionBytes;
  }
  void* Cut(std::size_t nSize) {
    if (pBase == nullptr) return nullptr;
    const std::size_t nRoom = (nSize + kAlign - 1) / kAlign * kAlign;
    std::size_t nAt = nUsed.load(std::memory_order_relaxed);
    do {
      if (nRoom > kRegionBytes - nAt) return nullptr;
    } while (!nUsed.compare_exchange_weak(nAt, nAt + nRoom, std::memory_order_relaxed));
    if (nAt + nRoom > nReady.load(std::memory_order_acquire)) Prepare(nAt + nRoom);
    return pBase + nAt;
  }

  // Has the pages of the next nBytes of the region written once by a thread
  // of its own, ahead of the rooms cut from them. On a virtual machine that
  // keeps page tables of its own for the guest's programs, the program's
  // first write to a page traps even after the kernel made the page present
  // (10 to 20 us a page here); once any thread of the process has written
  // it, the others write it at the price of memory. Each step is made
  // present (and written) by one thread alone before any room is cut from
  // it: a step the helper has taken is waited for, one it has not reached is
  // made present by the thread that needs it, as without an expectation.
  void Expect(std::size_t nBytes) {
    if (pBase == nullptr || nBytes == 0) return;
    const std::size_t nFrom = nUsed.load(std::memory_order_relaxed) / kStep;
    const std::size_t nTo = std::min(kSteps, (nUsed.load(std::memory_order_relaxed) + nBytes + kStep - 1) / kStep);
    if (nFrom >= nTo) return;
    try {
      std::thread([this, nFrom, nTo] {
        for (std::size_t i = nFrom; i < nTo; ++i) Claim(i, true);
      }).detach();
    } catch (...) {
      // Without a thread the pages come as they are needed.
    }
  }

 private:
  // The region's pages are made present a step at a time, ahead of the rooms
  // cut from them, with one call each step instead of a page fault for every
  // page the new objects touch (a fault costs most on a virtual machine).
  // Where the call is refused, the pages come by faults as before.
  static constexpr std::size_t kStep = std::size_t{256} << 10;
  static constexpr std::size_t kSteps = kRegionBytes / kStep;
  enum : unsigned char { kFresh, kTaken, kReady };
  std::atomic<unsigned char> state[kSteps] = {};
  // The region up to here is made present: the steps below it are ready.
  std::atomic<std::size_t> nReady{0};

  // Makes step i present unless another thread took it; bWrite also writes
  // each of its pages once. False when another thread took it first.
  bool Claim(std::size_t i, bool bWrite) {
    unsigned char eFresh = kFresh;
    if (!state[i].compare_exchange_strong(eFresh, kTaken, std::memory_order_acquire)) return false;
    unsigned char* p = pBase + i * kStep;
#ifdef MADV_POPULATE_WRITE
    ::madvise(p, kStep, MADV_POPULATE_WRITE);
#endif
    if (bWrite)
      for (std::size_t n = 0; n < kStep; n += kPage) static_cast<volatile unsigned char*>(p)[n] = 0;
    state[i].store(kReady, std::memory_order_release);
    return true;
  }

  void Prepare(std::size_t nNeeded) {
    const std::size_t nLast = std::min(kSteps, (nNeeded + kStep - 1) / kStep);
    for (std::size_t i = nReady.load(std::memory_order_acquire) / kStep; i < nLast; ++i) {
      if (Claim(i, false)) continue;
      // Taken by another thread: no room is cut from it before it is ready.
      while (state[i].load(std::memory_order_acquire) != kReady) std::this_thread::yield();
    }
    std::size_t nAt = nReady.load(std::memory_order_relaxed);
    const std::size_t nTo = nLast * kStep;
    while (nAt < nTo && !nReady.compare_exchange_weak(nAt, nTo, std::memory_order_release)) {
    }
  }
};

SRegion& Region() {
  static SRegion* s_pRegion = new SRegion;  // never destroyed: its rooms may be in use to the end
  return *s_pRegion;
}

// Reached at every object made and deleted: in the program's own thread
// storage (the library is loaded with the program, not later), with no call
// to find it.
[[gnu::tls_model("initial-exec")]] thread_local bool t_bGone = false;

SRooms::~SRooms() {
  t_bGone = true;
  for (SList& list : lists)
    while (list.pFirst != nullptr) {
      void* p = list.pFirst;
      list.pFirst = *static_cast<void**>(p);
      if (!Region().Holds(p)) ::operator delete(p);
    }
}

SRooms* Rooms() {
  [[gnu::tls_model("initial-exec")]] thread_local SRooms t_rooms;
  return t_bGone ? nullptr : &t_rooms;
}

}  // namespace

void Expect(std::size_t nBytes) {
  if constexpr (kKeepRooms) {
    // The rooms this thread keeps (a project read before) are taken first.
    const SRooms* pRooms = Rooms();
    const std::size_t nKept = pRooms != nullptr ? pRooms->nBytes : 0;
    if (nBytes > nKept) Region().Expect(nBytes - nKept);
  }
}

void* Take(std::size_t nSize) {
  if constexpr (kKeepRooms) {
    if (SRooms* pRooms = Rooms()) {
      for (SRooms::SList& list : pRooms->lists) {
        if (list.nSize == 0) list.nSize = nSize;  // a size not seen before takes a free list
        if (list.nSize != nSize) continue;
        if (void* p = list.pFirst) {
          list.pFirst = *static_cast<void**>(p);
          if (list.pFirst == nullptr) list.pLast = nullptr;
          pRooms->nBytes -= nSize;
          return p;
        }
        // Only a size with a free list here is cut from the region, so that
        // its room is kept when it is given back.
        if (void* p = Region().Cut(nSize)) return p;
        break;
      }
    }
  }
  return ::operator new(nSize);
}

void Give(void* p, std::size_t nSize) noexcept {
  if (p == nullptr) return;
  if constexpr (kKeepRooms) {
    SRooms* pRooms = Rooms();
    // Room of the region is always kept: it cannot go back to the heap.
    if (pRooms != nullptr && nSize >= sizeof(void*) &&
        (pRooms->nBytes + nSize <= kMaxBytesKept || Region().Holds(p))) {
      for (SRooms::SList& list : pRooms->lists) {
        if (list.nSize == 0) list.nSize = nSize;  // a size not seen before takes a free list
        if (list.nSize != nSize) continue;
        *static_cast<void**>(p) = nullptr;
        if (list.pLast != nullptr)
          *static_cast<void**>(list.pLast) = p;
        else
          list.pFirst = p;
        list.pLast = p;
        pRooms->nBytes += nSize;
        return;
      }
    }
    // After the thread's rooms are gone, room of the region is left as it is.
    if (Region().Holds(p)) return;
  }
  ::operator delete(p);
}

}  // namespace modelrooms
