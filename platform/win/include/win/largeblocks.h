// Large heap blocks kept for reuse. A picture's pixels or its file image are
// tens of megabytes, made and dropped again on every paint or export; malloc
// hands such blocks back to the kernel on free, and touching fresh pages costs
// more than the drawing itself. The last few freed large blocks (at most 4,
// 96 MB together) are kept and handed out again; smaller blocks are plain
// malloc and free. The kept blocks are freed at exit.
#pragma once

#include <cstddef>

namespace port {

// Like malloc: at least `size` bytes, 16-byte aligned, or null.
void* TakeLargeBlock(size_t size);
// Like free, for a block from TakeLargeBlock (null is ignored).
void ReleaseLargeBlock(void* p);
// The bytes kept for reuse now.
size_t KeptLargeBlockBytes();

// Called once as a program starts: its heap grows in steps of 32 MB, blocks
// up to 32 MB (a window's pixels among them) come from the heap, and the
// first step asks for huge pages; every block after it comes from that step,
// none from the small pages below it. Each fresh 4 KB page traps when first
// touched, and on virtual machines a trap costs about 10 us; a start-up
// touches a few thousand. Returns whether the heap was marked for huge
// pages (not under allocators that replace malloc, nor without a heap).
bool PrepareProgramHeap();

}  // namespace port
