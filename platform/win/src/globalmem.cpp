// Global memory blocks: a header with the size in front of the caller's bytes.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "windows.h"
#include "win/largeblocks.h"

namespace {

// The handle is the address of this header, while GlobalLock hands out data, which is aligned for
// any ordinary type.
struct Block {
  SIZE_T size;
  UINT locks;
  alignas(std::max_align_t) unsigned char data[1];
};

std::mutex g_mutex;
// Allocated once and not destroyed, so handles can still be checked during exit. Callers hold
// g_mutex.
std::unordered_set<void*>& Live() {
  static auto* s = new std::unordered_set<void*>;
  return *s;
}

// Tests the address against the set before reading through it; an address that is not in the set
// gives null.
Block* BlockOf(HGLOBAL h) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Live().count(h) ? static_cast<Block*>(h) : nullptr;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
  // A large block (a picture's bits) reuses one freed recently.
  auto* b = static_cast<Block*>(port::TakeLargeBlock(offsetof(Block, data) + (dwBytes ? dwBytes : 1)));
  if (!b) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // A reused block still holds its former header and bytes, so both fields are set anew; size
  // keeps the size asked for, even 0.
  b->size = dwBytes;
  b->locks = 0;
  if (uFlags & GMEM_ZEROINIT) std::memset(b->data, 0, dwBytes ? dwBytes : 1);
  std::lock_guard<std::mutex> lock(g_mutex);
  Live().insert(b);
  return b;
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) {
  Block* old = BlockOf(hMem);
  if (!old) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // A new block keeps the old bytes; the handle changes, as with a fixed block.
  HGLOBAL h = GlobalAlloc(uFlags, dwBytes);
  // The old block is untouched at this point and stays with the caller on failure.
  if (!h) return nullptr;
  auto* b = static_cast<Block*>(h);
  // Shrinking 100 bytes to 40 copies 40; growing 40 to 100 also copies 40.
  std::memcpy(b->data, old->data, old->size < dwBytes ? old->size : dwBytes);
  GlobalFree(hMem);
  return h;
}

LPVOID GlobalLock(HGLOBAL hMem) {
  Block* b = BlockOf(hMem);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ++b->locks;
  return b->data;
}

BOOL GlobalUnlock(HGLOBAL hMem) {
  Block* b = BlockOf(hMem);
  if (!b || b->locks == 0) {
    SetLastError(b ? NO_ERROR : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return --b->locks != 0;
}

SIZE_T GlobalSize(HGLOBAL hMem) {
  Block* b = BlockOf(hMem);
  return b ? b->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
  if (!hMem) return nullptr;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // A handle leaves the set before its memory is released, so freeing it twice in a row fails
    // here.
    if (!Live().erase(hMem)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return hMem;
    }
  }
  port::ReleaseLargeBlock(hMem);
  return nullptr;
}
