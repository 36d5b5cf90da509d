#include "ObjectRooms.h"

#include <new>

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
      ::operator delete(p);
    }
}

SRooms* Rooms() {
  [[gnu::tls_model("initial-exec")]] thread_local SRooms t_rooms;
  return t_bGone ? nullptr : &t_rooms;
}

}  // namespace

void* Take(std::size_t nSize) {
  if constexpr (kKeepRooms) {
    if (SRooms* pRooms = Rooms()) {
      for (SRooms::SList& list : pRooms->lists) {
        if (list.nSize != nSize) continue;
        if (void* p = list.pFirst) {
          list.pFirst = *static_cast<void**>(p);
          if (list.pFirst == nullptr) list.pLast = nullptr;
          pRooms->nBytes -= nSize;
          return p;
        }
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
    if (pRooms != nullptr && nSize >= sizeof(void*) && pRooms->nBytes + nSize <= kMaxBytesKept) {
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
  }
  ::operator delete(p);
}

}  // namespace modelrooms
