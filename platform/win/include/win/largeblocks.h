// Large heap blocks kept for reuse. A picture's pixels or its file image, a
// project file read or written whole, are tens of megabytes, made and dropped
// again on every paint, export, open or save; malloc hands such blocks back
// to the kernel on free, and touching fresh pages costs more than the work
// itself. The last few freed large blocks (at most 4, 96 MB together) are
// kept and handed out again; smaller blocks are plain malloc and free. Blocks
// of 32 MB and more (beyond the heap) are mapped on their own in huge pages,
// so that even a first use traps once per 2 MB rather than per 4 KB. The kept
// blocks are freed at exit.
#pragma once

#include <cstddef>

namespace port {

// Like malloc: at least `size` bytes, 16-byte aligned, or null.
void* TakeLargeBlock(size_t size);
// Like free, for a block from TakeLargeBlock (null is ignored).
void ReleaseLargeBlock(void* p);
// The bytes kept for reuse now.
size_t KeptLargeBlockBytes();
// Takes a kept block of at least `size` bytes whatever its size, for room
// that is cut into pieces and never given back: the last one released (its
// pages the likeliest still cached), with its size in `kept`; null when none
// is kept.
void* TakeKeptLargeBlock(size_t size, size_t& kept);

// Called once as a program starts: its heap takes a first step of 512 MB of
// address room marked for huge pages (committed only as it is used, and kept
// until more than all of it lies free at the heap's top), then grows in steps
// of 32 MB;
// blocks up to 32 MB (a window's pixels, a tree's blocks) come from the
// heap; every block after the preparation comes from the marked step, none
// from the small pages below it. Each fresh 4 KB page traps when first
// touched, and on virtual machines a trap costs about 10 us; a start-up
// touches a few thousand. Returns whether the heap was marked for huge
// pages (not under allocators that replace malloc, nor without a heap).
bool PrepareProgramHeap();

}  // namespace port
