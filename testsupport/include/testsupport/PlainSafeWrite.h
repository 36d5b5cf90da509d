// The baseline of a safe save for benchmarks: the bytes written with plain
// system calls the way a save of the suite writes a whole file (a new file
// beside the target, flushed to the disk, renamed over the target), so that a
// save is measured against the same disk work.
#pragma once

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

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

}  // namespace testsupport
