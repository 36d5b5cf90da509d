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

}  // namespace port
