// The baselines of a safe save for benchmarks: the bytes written with plain
// system calls the way a save of the suite writes a whole file (a new file
// beside the target, flushed to the disk, renamed over the target), so that a
// save is measured against the same disk work. PlainStreamedSafeWrite writes
// as a streamed save does: the cached pages of a large file it replaces let
// go first, then pieces of a megabyte, the disk started on each as it is
// written.
#pragma once

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace testsupport {

inline bool PlainSafeWrite(const std::string& target, const void* pData, size_t nSize) {
  const std::string temp = target + ".plain.tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const char* p = static_cast<const char*>(pData);
  bool ok = true;
  for (size_t nDone = 0; ok && nDone < nSize;) {
    const ssize_t n = write(fd, p + nDone, nSize - nDone);
    ok = n > 0;
    if (ok) nDone += static_cast<size_t>(n);
  }
  ok = ok && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  return ok && rename(temp.c_str(), target.c_str()) == 0;
}

inline bool PlainStreamedSafeWrite(const std::string& target, const void* pData, size_t nSize) {
  constexpr size_t kPiece = size_t{1} << 20;
  if (nSize >= 4 * kPiece) {
    const int old = open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (old >= 0) {
      posix_fadvise(old, 0, 0, POSIX_FADV_DONTNEED);
      close(old);
    }
  }
  const std::string temp = target + ".plain.tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const char* p = static_cast<const char*>(pData);
  bool ok = true;
  for (size_t nPiece = 0; ok && nPiece < nSize; nPiece += kPiece) {
    const size_t nEnd = std::min(nSize, nPiece + kPiece);
    for (size_t nDone = nPiece; ok && nDone < nEnd;) {
      const ssize_t n = write(fd, p + nDone, nEnd - nDone);
      ok = n > 0;
      if (ok) nDone += static_cast<size_t>(n);
    }
    if (ok) sync_file_range(fd, static_cast<off_t>(nPiece), static_cast<off_t>(nEnd - nPiece), SYNC_FILE_RANGE_WRITE);
  }
  ok = ok && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  return ok && rename(temp.c_str(), target.c_str()) == 0;
}

}  // namespace testsupport
