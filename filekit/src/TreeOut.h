// The encoding of a tree as it is written, for the tree's own writer and for
// the writer of a file front to back (IDPFileWriter.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "FileBytes.h"
#include "InterDpData.h"

// The encoding as it is written: one buffer whose room is reserved once
// from a hint and grows only when the hint fell short; bytes are written
// through pointers, never cleared first.
struct CInterDpData::SOut {
  filekit::CLargeBytes pBuffer;
  size_t nSize = 0;
  size_t nRoom = 0;
  // A file's image takes the encodings of nodes unchanged since they were
  // read or written in already scrambled as it copies them; these ranges
  // [start, end), in rising order, are left alone when the rest is
  // scrambled at the end (a copy and a second pass over most of the bytes
  // become one pass).
  bool bScramble = false;
  std::vector<std::pair<size_t, size_t>> scrambled;
  // With pPieces, the encodings of nodes still as read or written whole are
  // taken where they lie instead of copied: each piece notes the buffer's
  // size where it goes; nPieceBytes counts their bytes.
  struct SPiece {
    size_t nAt;
    const unsigned char* p;
    size_t n;
  };
  std::vector<SPiece>* pPieces = nullptr;
  size_t nPieceBytes = 0;
  // The encoding's size so far, pieces included.
  size_t Position() const { return nSize + nPieceBytes; }

  unsigned char* Data() { return pBuffer.get(); }
  void Reserve(size_t n) {
    if (n > nRoom) Grow(n);
  }
  // Room for n more bytes, counted as written.
  unsigned char* Extend(size_t n) {
    if (nRoom - nSize < n) Grow(nSize + n);
    unsigned char* p = pBuffer.get() + nSize;
    nSize += n;
    return p;
  }
  void Grow(size_t nNeed) {
    const size_t nNew = std::max(nNeed, 2 * nRoom);
    filekit::CLargeBytes pNew = filekit::TakeLargeBytes(nNew);
    if (nSize) std::memcpy(pNew.get(), pBuffer.get(), nSize);
    pBuffer = std::move(pNew);
    nRoom = nNew;
  }
};
