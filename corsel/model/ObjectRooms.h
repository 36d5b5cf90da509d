// Room for the model's large objects (rows, rooms, nodes of the piping tree),
// kept when they are deleted for the next ones of the same size. A project
// of thousands of units makes and deletes thousands of them at every open,
// and the C library's heap handles objects of over a kilobyte (rows are
// 3 KB) through its slower bins, merging and splitting free chunks at every
// call. Each thread keeps its own rooms; a sanitizer build keeps none, so
// that it still sees every use of a deleted object.
#pragma once

#include <cstddef>

namespace modelrooms {

// Room of nSize bytes, aligned as operator new aligns.
void* Take(std::size_t nSize);
// Room that Take gave for nSize bytes, given back.
void Give(void* p, std::size_t nSize) noexcept;
// About nBytes of objects are about to be made (a project being read): the
// memory they will take is made ready on a thread of its own meanwhile.
void Expect(std::size_t nBytes);

}  // namespace modelrooms

// The class's own operator new and delete through the rooms above (the
// delete is told the size of the object deleted: each class that uses them
// has a virtual destructor).
#define MODEL_OBJECT_ROOMS                                                                     \
  static void* operator new(std::size_t nSize) { return modelrooms::Take(nSize); }             \
  static void operator delete(void* p, std::size_t nSize) noexcept { modelrooms::Give(p, nSize); }
