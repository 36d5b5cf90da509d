// Large blocks kept for reuse: what is handed out again, what is kept, and
// global memory blocks built on them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

// Whether a VmFlags line holds the two-letter flag.
bool HasFlag(const char* line, const char* flag) {
  for (const char* at = std::strstr(line, flag); at != nullptr; at = std::strstr(at + 1, flag))
    if (at[-1] == ' ' && (at[2] == ' ' || at[2] == '\0')) return true;
  return false;
}

// The Rss (kB) of the heap's part marked for huge pages and that part's
// bounds, read without taking memory from the heap; -1 when there is none.
long RssOfMarkedHeap(std::uintptr_t& from, std::uintptr_t& to) {
  static char text[8 << 20];
  size_t n = 0;
  const int fd = open("/proc/self/smaps", O_RDONLY);
  if (fd < 0) return -1;
  for (ssize_t got; n + 1 < sizeof text && (got = read(fd, text + n, sizeof text - 1 - n)) > 0;)
    n += static_cast<size_t>(got);
  close(fd);
  text[n] = '\0';
  bool bHeap = false;
  long rss = -1;
  for (char* line = text; *line != '\0';) {
    char* end = std::strchr(line, '\n');
    if (end != nullptr) *end = '\0';
    unsigned long a = 0, b = 0;
    char dash = 0;
    if (std::isxdigit(static_cast<unsigned char>(line[0])) && std::sscanf(line, "%lx%c%lx", &a, &dash, &b) == 3 &&
        dash == '-') {
      bHeap = std::strstr(line, "[heap]") != nullptr;
      from = a;
      to = b;
    } else if (bHeap && std::strncmp(line, "Rss:", 4) == 0) {
      rss = std::strtol(line + 4, nullptr, 10);
    } else if (bHeap && std::strncmp(line, "VmFlags:", 8) == 0 && HasFlag(line, "hg")) {
      return rss;
    }
    if (end == nullptr) break;
    line = end + 1;
  }
  return -1;
}

// The VmFlags line of the mapping that holds the address; empty when none does.
std::string FlagsOfMappingAt(std::uintptr_t address) {
  std::ifstream smaps("/proc/self/smaps");
  bool bHolds = false;
  for (std::string line; std::getline(smaps, line);) {
    unsigned long a = 0, b = 0;
    char dash = 0;
    if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
        std::sscanf(line.c_str(), "%lx%c%lx", &a, &dash, &b) == 3 && dash == '-')
      bHolds = address >= a && address < b;
    else if (bHolds && line.rfind("VmFlags:", 0) == 0)
      return line;
  }
  return std::string();
}

// A block of 32 MB or more lies in a mapping marked for huge pages, to its
// last byte.
TEST(LargeBlocks, BlocksBeyondTheHeapAreMappedInHugePages) {
  const size_t size = 33 * kMB + 7;
  auto* p = static_cast<unsigned char*>(port::TakeLargeBlock(size));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
  p[0] = 1;
  p[size - 1] = 2;
  const std::string flags = FlagsOfMappingAt(reinterpret_cast<std::uintptr_t>(p));
  ASSERT_FALSE(flags.empty());
  EXPECT_TRUE(HasFlag(flags.c_str(), "hg")) << flags;
  EXPECT_EQ(FlagsOfMappingAt(reinterpret_cast<std::uintptr_t>(p) + size - 1), flags);
  port::ReleaseLargeBlock(p);
}

// After the program's heap is prepared, its step marked for huge pages is
// still untouched (a page touched before the marking keeps its huge page from
// forming), the next block comes from that step (not from small pages below
// it), and so do a window's pixels (not a map of their own, whose every page
// traps when first touched).
TEST(ProgramHeap, BlocksComeFromAnUntouchedStepMarkedForHugePages) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer replaces malloc";
#else
  ASSERT_TRUE(port::PrepareProgramHeap());
  std::uintptr_t from = 0, to = 0;
  EXPECT_EQ(RssOfMarkedHeap(from, to), 0);
  EXPECT_TRUE(port::PrepareProgramHeap());  // once only; later calls report the same
  // Of the next block at most its first bytes share the page below the step.
  const size_t nextSize = 256 * 1024;
  void* next = std::malloc(nextSize);
  ASSERT_NE(next, nullptr);
  const auto at = reinterpret_cast<std::uintptr_t>(next);
  EXPECT_GE(at + 4096, from);
  EXPECT_LE(at + nextSize, to);

  const size_t size = 1280 * 800 * 4;
  void* pixels = std::malloc(size);
  ASSERT_NE(pixels, nullptr);
  std::memset(pixels, 0x33, size);
  EXPECT_LT(reinterpret_cast<std::uintptr_t>(pixels), reinterpret_cast<std::uintptr_t>(sbrk(0)));
  EXPECT_GE(reinterpret_cast<std::uintptr_t>(pixels), from);
  EXPECT_LE(reinterpret_cast<std::uintptr_t>(pixels) + size, to);
  std::free(pixels);
  std::free(next);
#endif
}

}  // namespace
