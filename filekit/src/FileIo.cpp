#include "FileIo.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace filekit {

std::string NativePath(const CString& strPath) {
  if (strPath.IsEmpty()) return std::string();
  return port::NativePath(strPath.str());
}

bool ReadWholeFile(const CString& strPath, std::vector<unsigned char>& data) {
  data.clear();
  std::string path = NativePath(strPath);
  if (path.empty()) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  // Read straight into a buffer of the size the file has now. A file that grows
  // meanwhile is read on to its end, one that shrinks is cut where it ends.
  data.resize(static_cast<size_t>(st.st_size));
  size_t nUsed = 0;
  bool ok = true;
  for (;;) {
    unsigned char probe[4096];
    const bool bFull = nUsed == data.size();
    ssize_t n = bFull ? ::read(fd, probe, sizeof probe) : ::read(fd, data.data() + nUsed, data.size() - nUsed);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (n == 0) break;
    if (bFull) data.insert(data.end(), probe, probe + n);
    nUsed += static_cast<size_t>(n);
  }
  data.resize(ok ? nUsed : 0);
  ::close(fd);
  if (!ok) data.clear();
  return ok;
}

namespace {

bool WriteAll(int fd, const unsigned char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

bool WriteFileSafely(const CString& strPath, const void* pData, size_t nSize) {
  std::string target = NativePath(strPath);
  if (target.empty() || target.back() == '/') return false;
  static std::atomic<unsigned> s_nSerial{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".~%d.%u.tmp", static_cast<int>(::getpid()), s_nSerial.fetch_add(1));
    temp = target + suffix;
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  // Keep the permissions of the file being replaced.
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
  bool ok = WriteAll(fd, static_cast<const unsigned char*>(pData), nSize) && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

bool PathExists(const CString& strPath) {
  std::string path = NativePath(strPath);
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

}  // namespace filekit
