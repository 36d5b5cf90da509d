#include "FileIo.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace filekit {

std::string NativePath(const CString& strPath) {
  if (strPath.IsEmpty()) return std::string();
  return port::NativePath(strPath.str());
}

namespace {

// A piece of a file read at once when each piece is handed on as it comes.
constexpr size_t kPiece = size_t{256} << 10;

// Reads the file into bytes of either kind: a vector, or room not cleared
// first; onRead, when given, sees each piece as it is read.
template <class Bytes>
bool ReadInto(const CString& strPath, Bytes& data,
              const std::function<void(unsigned char*, size_t, size_t)>* pOnRead = nullptr) {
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
    size_t nWanted = data.size() - nUsed;
    if (pOnRead != nullptr) nWanted = std::min(nWanted, kPiece);
    ssize_t n = bFull ? ::read(fd, probe, sizeof probe) : ::read(fd, data.data() + nUsed, nWanted);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (n == 0) break;
    if (bFull) {
      data.resize(nUsed + static_cast<size_t>(n));
      std::memcpy(data.data() + nUsed, probe, static_cast<size_t>(n));
    }
    if (pOnRead != nullptr) (*pOnRead)(data.data() + nUsed, nUsed, static_cast<size_t>(n));
    nUsed += static_cast<size_t>(n);
  }
  data.resize(ok ? nUsed : 0);
  ::close(fd);
  if (!ok) data.clear();
  return ok;
}

}  // namespace

bool ReadWholeFile(const CString& strPath, std::vector<unsigned char>& data) { return ReadInto(strPath, data); }
bool ReadWholeFile(const CString& strPath, CFileBytes& data) { return ReadInto(strPath, data); }
bool ReadWholeFile(const CString& strPath, CFileBytes& data,
                   const std::function<void(unsigned char*, size_t, size_t)>& onRead) {
  return ReadInto(strPath, data, &onRead);
}

bool WriteFileSafely(const CString& strPath, const void* pData, size_t nSize) {
  const port::FilePiece whole{pData, nSize};
  return WriteFileSafely(strPath, &whole, 1);
}

bool WriteFileSafely(const CString& strPath, const port::FilePiece* pPieces, size_t nCount) {
  const DWORD error = port::WriteFileAtomically(NativePath(strPath), pPieces, nCount);
  SetLastError(error);
  return error == ERROR_SUCCESS;
}

bool PathExists(const CString& strPath) {
  std::string path = NativePath(strPath);
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

}  // namespace filekit
