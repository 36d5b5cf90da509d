// Large blocks kept for reuse: what is handed out again, what is kept, and
// global memory blocks built on them.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "windows.h"
#include "win/largeblocks.h"

namespace {

constexpr size_t kMB = size_t{1} << 20;

TEST(LargeBlocks, WhatIsKeptAfterRelease) {
  // Odd sizes, so that no block another test released fits by chance.
  const struct {
    size_t size;
    bool kept;
  } cases[] = {
      {8 * kMB + 4321, true},    // a canvas-sized block
      {40 * kMB + 4321, true},   // a project file's bytes, mapped on its own
      {3 * kMB + 4321, false},   // left to malloc
      {200 * kMB + 4321, false}, // beyond what is ever kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const size_t before = port::KeptLargeBlockBytes();
    void* p = port::TakeLargeBlock(c.size);
    ASSERT_NE(p, nullptr);
    std::memset(p, 0x5A, 4096);
    port::ReleaseLargeBlock(p);
    EXPECT_EQ(port::KeptLargeBlockBytes(), c.kept ? before + c.size : before);
    if (c.kept) {
      // The same size gets the same block back; the pool is left as found.
      void* again = port::TakeLargeBlock(c.size);
      EXPECT_EQ(again, p);
      EXPECT_EQ(port::KeptLargeBlockBytes(), before);
      port::ReleaseLargeBlock(again);
    }
  }
}

TEST(LargeBlocks, KeptBlocksStayWithinTheirBoundAndTheNewestStay) {
  std::vector<void*> blocks;
  for (int i = 0; i < 6; ++i) blocks.push_back(port::TakeLargeBlock(30 * kMB + 17));
  for (void* p : blocks) port::ReleaseLargeBlock(p);
  EXPECT_LE(port::KeptLargeBlockBytes(), 96 * kMB);
  EXPECT_GE(port::KeptLargeBlockBytes(), 3 * (30 * kMB + 17));
  // The last one released is handed out first; a much smaller request does
  // not take a big block.
  void* small = port::TakeLargeBlock(8 * kMB);
  EXPECT_EQ(std::find(blocks.begin(), blocks.end(), small), blocks.end());
  void* again = port::TakeLargeBlock(30 * kMB + 17);
  EXPECT_EQ(again, blocks.back());
  port::ReleaseLargeBlock(small);
  port::ReleaseLargeBlock(again);
  port::ReleaseLargeBlock(nullptr);
}

TEST(LargeBlocks, GlobalMemoryOnReusedBlocksKeepsItsPromises) {
  const SIZE_T size = 12 * kMB + 99;
  HGLOBAL first = GlobalAlloc(GMEM_FIXED, size);
  ASSERT_NE(first, nullptr);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(first));
  std::memset(bytes, 0xAB, size);
  GlobalUnlock(first);
  EXPECT_EQ(GlobalFree(first), nullptr);

  // Zero-initialised memory is zero even where a used block is handed out again.
  HGLOBAL zeroed = GlobalAlloc(GMEM_ZEROINIT, size);
  ASSERT_NE(zeroed, nullptr);
  EXPECT_EQ(GlobalSize(zeroed), size);
  bytes = static_cast<unsigned char*>(GlobalLock(zeroed));
  const std::vector<unsigned char> zeros(size, 0);
  EXPECT_EQ(std::memcmp(bytes, zeros.data(), size), 0);
  bytes[0] = 1;
  bytes[size - 1] = 2;
  GlobalUnlock(zeroed);

  // Growing keeps the bytes, and the old handle is gone.
  HGLOBAL grown = GlobalReAlloc(zeroed, size * 2, GMEM_MOVEABLE);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(GlobalSize(grown), size * 2);
  bytes = static_cast<unsigned char*>(GlobalLock(grown));
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[size - 1], 2);
  GlobalUnlock(grown);
  if (grown != zeroed) {
    EXPECT_EQ(GlobalSize(zeroed), 0u);
  }
  EXPECT_EQ(GlobalFree(grown), nullptr);
}

// The minor page faults of this process so far.
long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// A block of 32 MB or more, a mapping of its own, holds its bytes to its last
// one and is handed out again after its release.
TEST(LargeBlocks, BlocksBeyondTheHeapAreWholeAndTakenAgain) {
  const size_t size = 33 * kMB + 7;
  auto* p = static_cast<unsigned char*>(port::TakeLargeBlock(size));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
  std::memset(p, 0x5a, size);
  EXPECT_EQ(p[size - 1], 0x5a);
  port::ReleaseLargeBlock(p);
  void* again = port::TakeLargeBlock(size);
  EXPECT_EQ(again, p);
  port::ReleaseLargeBlock(again);
}

// After the program's heap is prepared, a window's pixels freed and taken
// again (every paint) find their pages there: the second picture touches
// (almost) no fresh page, where a map of their own each would trap on every
// page again.
TEST(ProgramHeap, PixelsFreedAndTakenAgainTouchNoFreshPages) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer replaces malloc";
#else
  ASSERT_TRUE(port::PrepareProgramHeap());
  EXPECT_TRUE(port::PrepareProgramHeap());  // once only; later calls report the same
  const size_t size = 1280 * 800 * 4;
  void* pixels = std::malloc(size);
  ASSERT_NE(pixels, nullptr);
  std::memset(pixels, 0x33, size);
  std::free(pixels);
  const long nBefore = MinorFaults();
  pixels = std::malloc(size);
  ASSERT_NE(pixels, nullptr);
  std::memset(pixels, 0x44, size);
  const long nFresh = MinorFaults() - nBefore;
  std::free(pixels);
  // A fresh map of the picture's size would trap once per 4 KB page.
  EXPECT_LT(nFresh, static_cast<long>(size / 4096 / 10));
#endif
}

}  // namespace
