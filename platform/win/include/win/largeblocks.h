// Large heap blocks kept for reuse. A picture's pixels or its file image, a
// project file read or written whole, are tens of megabytes, made and dropped
// again on every paint, export, open or save; malloc hands such blocks back
// to the kernel on free, and touching fresh pages costs more than the work
// itself. The last few freed large blocks (at most 4, 96 MB together) are
// kept and handed out again; smaller blocks are plain malloc and free. Blocks
// of 32 MB and more (beyond the heap) are mapped on their own. The kept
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

// Called once as a program starts: blocks up to 32 MB (a window's pixels, a
// tree's blocks) come from the heap instead of a mapping of their own each,
// and up to 512 MB freed at the heap's top are kept, so that memory freed and
// taken again (every paint, export, open or save) finds its pages already
// there: each fresh 4 KB page traps when first touched, and on virtual
// machines a trap costs about 10 us. Returns whether the heap took the
// settings (not under allocators that replace malloc).
bool PrepareProgramHeap();

}  // namespace port
