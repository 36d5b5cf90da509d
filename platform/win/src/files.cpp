#include "win/files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

#include "win/codepage.h"
#include "win/crt.h"

namespace {

std::wstring FromUtf8(const std::string& text) { return port::MultiByteToWide(text, CP_UTF8); }

bool Fail(DWORD error) {
  SetLastError(error);
  return false;
}

std::string ParentOf(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : p.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A missing file is "file not found" when its folder exists, "path not found" otherwise.
DWORD NotFoundError(const std::string& path) {
  return IsFolder(ParentOf(path)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

DWORD ErrorFor(int error, const std::string& path) {
  if (error == ENOENT) return NotFoundError(path);
  return port::ErrorFromErrno(error);
}

DWORD AttributesOf(const struct stat& st, const std::string& name) {
  DWORD attributes = 0;
  if (S_ISDIR(st.st_mode))
    attributes |= FILE_ATTRIBUTE_DIRECTORY;
  else {
    attributes |= FILE_ATTRIBUTE_ARCHIVE;
    if (!(st.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  }
  if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
  return attributes;
}

void FillFindDataFrom(const struct stat& st, const std::string& name, WIN32_FIND_DATAW& data) {
  std::memset(&data, 0, sizeof data);
  data.dwFileAttributes = AttributesOf(st, name);
  data.ftCreationTime = port::FileTimeFromUnix(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
  data.ftLastAccessTime = port::FileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec);
  data.ftLastWriteTime = port::FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  if (!S_ISDIR(st.st_mode)) {
    auto size = static_cast<unsigned long long>(st.st_size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
  }
  std::wstring wide = FromUtf8(name);
  size_t n = std::min(wide.size(), static_cast<size_t>(MAX_PATH - 1));
  std::wmemcpy(data.cFileName, wide.c_str(), n);
  data.cFileName[n] = L'\0';
}

// stat of a file named in Windows form: the path as written first, so that a
// file there is looked at once, else the path NativePath resolves. The native
// path looked at goes to path; false with errno set when nothing is there.
bool StatNamed(const wchar_t* name, std::string& path, struct stat& st) {
  path = port::NativePathAsWritten(name);
  if (stat(path.c_str(), &st) == 0) return true;
  path = port::NativePath(name);
  return stat(path.c_str(), &st) == 0;
}

void FillFindData(const std::string& folder, const std::string& name, WIN32_FIND_DATAW& data) {
  struct stat st;
  std::string full = folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
  if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0) std::memset(&st, 0, sizeof st);
  FillFindDataFrom(st, name, data);
}

struct FindState {
  std::string folder;
  std::vector<std::string> names;
  size_t next = 0;
};

std::mutex g_findMutex;
std::set<FindState*> g_finds;

FindState* LookupFind(HANDLE handle) {
  std::lock_guard<std::mutex> lock(g_findMutex);
  auto* state = static_cast<FindState*>(handle);
  return g_finds.count(state) ? state : nullptr;
}

bool MatchHere(const wchar_t* name, const wchar_t* pattern) {
  // iterative match with backtracking on the last star
  const wchar_t* star = nullptr;
  const wchar_t* resume = nullptr;
  while (*name) {
    if (*pattern == L'*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == L'?' || (*pattern && _wcsnicmp(pattern, name, 1) == 0)) {
      ++pattern;
      ++name;
    } else if (star) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == L'*') ++pattern;
  return *pattern == L'\0';
}

// Copies a file's bytes; false with errno set on failure.
bool CopyBytes(int from, int to) {
  char buffer[65536];
  for (;;) {
    ssize_t n = read(from, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(to, buffer + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += w;
    }
  }
}

// Copies `from` to `to` through a temporary file beside the file `to` names
// (a link stays a link). The copy keeps the source's permissions and times.
DWORD CopyNative(const std::string& from, const std::string& to, bool failIfExists) {
  struct stat source;
  if (stat(from.c_str(), &source) != 0) return ErrorFor(errno, from);
  if (S_ISDIR(source.st_mode)) return ERROR_ACCESS_DENIED;
  struct stat target;
  if (failIfExists && lstat(to.c_str(), &target) == 0) return ERROR_FILE_EXISTS;
  if (stat(to.c_str(), &target) == 0) {
    if (S_ISDIR(target.st_mode) || !(target.st_mode & S_IWUSR)) return ERROR_ACCESS_DENIED;
    if (target.st_dev == source.st_dev && target.st_ino == source.st_ino) return ERROR_SHARING_VIOLATION;
  } else if (errno != ENOENT) {
    return ErrorFor(errno, to);
  }
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return ErrorFor(errno, from);
  port::SaveTemporary temp(to);
  if (temp.Error() != ERROR_SUCCESS) {
    close(in);
    return temp.Error();
  }
  const bool ok = CopyBytes(in, temp.Descriptor());
  const int error = ok ? 0 : errno;
  close(in);
  if (!ok) return ErrorFor(error, to);
  const struct timespec times[2] = {source.st_atim, source.st_mtim};
  futimens(temp.Descriptor(), times);
  temp.SetMode(source.st_mode & 07777);
  return temp.Commit(failIfExists);
}

// The target of a move: when it names the source itself in another letter
// case, the name is taken as given so that the case changes.
std::string MoveTarget(const std::string& source, LPCWSTR target) {
  std::string resolved = port::NativePath(target);
  if (resolved == source) {
    std::string folder = ParentOf(resolved);
    std::wstring text = target;
    size_t sep = text.find_last_of(L"\\/");
    std::wstring last = sep == std::wstring::npos ? text : text.substr(sep + 1);
    return (folder == "/" ? std::string() : folder) + "/" + port::WideToMultiByte(last, CP_UTF8);
  }
  return resolved;
}

// The process ids in the name of a temporary file that a save of `name` makes
// ("<name>.~<pid>.<n>.tmp", or "<name>.tmp<pid>" of older versions), and of a
// temporary that a save of such a temporary made in turn (a library saving
// into the path it was given: "<name>.~<pid>.<n>.tmp.~<pid>.<m>.tmp"), the
// first save's first; none for any other name.
std::vector<pid_t> TemporaryOwners(const std::string& entry, const std::string& name) {
  if (entry.size() <= name.size() || entry.compare(0, name.size(), name) != 0) return {};
  std::string_view rest(entry);
  rest.remove_prefix(name.size());
  auto digits = [](std::string_view text) {
    return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (rest.starts_with(".tmp")) {
    rest.remove_prefix(4);
    if (!digits(rest)) return {};
    return {static_cast<pid_t>(std::strtol(std::string(rest).c_str(), nullptr, 10))};
  }
  std::vector<pid_t> owners;
  // ".~<pid>.<n>.tmp", once or more.
  while (!rest.empty()) {
    if (!rest.starts_with(".~") || owners.size() >= 8) return {};
    rest.remove_prefix(2);
    const size_t dot = rest.find('.');
    const size_t end = rest.find(".tmp", dot == std::string_view::npos ? 0 : dot);
    if (dot == std::string_view::npos || end == std::string_view::npos || end <= dot + 1) return {};
    const std::string_view pid = rest.substr(0, dot), serial = rest.substr(dot + 1, end - dot - 1);
    if (!digits(pid) || serial.find_first_not_of("0123456789") != std::string_view::npos) return {};
    owners.push_back(static_cast<pid_t>(std::strtol(std::string(pid).c_str(), nullptr, 10)));
    rest.remove_prefix(end + 4);
  }
  if (std::find(owners.begin(), owners.end(), 0) != owners.end()) return {};
  return owners;
}

// Whether a process of that id still runs (one this process may not signal
// runs too).
bool ProcessRuns(pid_t pid) { return pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH; }

// Removes the temporaries of `target` whose process no longer runs.
void RemoveStaleSaveTemporaries(const std::string& target) {
  const std::string folder = ParentOf(target);
  const std::string name = NameOf(target);
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (dirent* entry = readdir(dir)) {
    // A temporary of a temporary is stale once none of its savers runs.
    const std::vector<pid_t> owners = TemporaryOwners(entry->d_name, name);
    if (!owners.empty() && std::none_of(owners.begin(), owners.end(), ProcessRuns)) stale.push_back(entry->d_name);
  }
  closedir(dir);
  const std::string prefix = folder == "/" ? folder : folder + "/";
  for (const auto& entry : stale) unlink((prefix + entry).c_str());
}

// The file a path names once its symbolic links are followed, the links'
// targets being links themselves included; a path that is no link stays as it
// is, and so does the last target, which need not exist. False for a chain
// that does not end (ELOOP in errno).
bool FollowLinks(std::string& path) {
  for (int i = 0; i < 40; ++i) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::vector<char> buffer(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return true;
    std::string target(buffer.data(), static_cast<size_t>(n));
    if (target.front() != '/') {
      const std::string parent = ParentOf(path);
      target = (parent == "/" ? std::string() : parent) + "/" + target;
    }
    path = target;
  }
  errno = ELOOP;
  return false;
}

// The process's file creation mask, read without changing it (umask() would
// change it for every thread meanwhile); the usual 022 where the system does
// not tell.
mode_t CreationMask() {
  FILE* status = fopen("/proc/self/status", "re");
  if (status == nullptr) return 022;
  char line[256];
  mode_t mask = 022;
  while (fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "Umask:", 6) == 0) {
      mask = static_cast<mode_t>(std::strtol(line + 6, nullptr, 8) & 0777);
      break;
    }
  }
  fclose(status);
  return mask;
}

// The cached pages of a file about to be replaced by a large one are let go
// first: the rename would drop them anyway, and the new file's pages then
// take memory just used instead of memory the system has not touched for a
// while, which on a virtual machine costs several times more to fill. Small
// files are left alone.
constexpr size_t kLargeFile = size_t{4} << 20;

void LetGoOfCachedPages(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  close(fd);
}

void LetGoOfCachedPages(const std::string& path, const port::FilePiece* pieces, size_t count) {
  size_t size = 0;
  for (size_t i = 0; i < count; ++i) size += pieces[i].size;
  if (size >= kLargeFile) LetGoOfCachedPages(path);
}

// All n bytes at the offset (or, at -1, where the file stands).
bool WriteAll(int fd, const char* p, size_t n, off_t offset) {
  while (n > 0) {
    const ssize_t written = offset < 0 ? write(fd, p, n) : pwrite(fd, p, n, offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    p += written;
    n -= static_cast<size_t>(written);
    if (offset >= 0) offset += written;
  }
  return true;
}

// The pieces one after another, as many at a time as one call takes.
bool WritePieces(int fd, const port::FilePiece* pieces, size_t count) {
  constexpr size_t kAtOnce = 1024;  // IOV_MAX on Linux
  iovec parts[kAtOnce];
  size_t next = 0;    // the first piece not yet in parts
  size_t skip = 0;    // bytes of that piece already written
  while (next < count) {
    size_t n = 0;
    for (size_t i = next; i < count && n < kAtOnce; ++i, ++n) {
      const size_t from = i == next ? skip : 0;
      parts[n].iov_base = const_cast<char*>(static_cast<const char*>(pieces[i].data) + from);
      parts[n].iov_len = pieces[i].size - from;
    }
    const ssize_t written = writev(fd, parts, static_cast<int>(n));
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // On past what was written.
    size_t left = static_cast<size_t>(written);
    while (next < count && left >= pieces[next].size - skip) {
      left -= pieces[next].size - skip;
      ++next;
      skip = 0;
    }
    skip += left;
    if (written == 0 && n > 0 && parts[0].iov_len > 0) return false;
  }
  return true;
}

int CreateTree(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? ERROR_ALREADY_EXISTS : ERROR_FILE_EXISTS;
  std::string parent = ParentOf(path);
  if (parent != path && parent != "." && parent != "/") {
    int r = CreateTree(parent);
    if (r != ERROR_SUCCESS && r != ERROR_ALREADY_EXISTS) return r;
  }
  if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return static_cast<int>(ErrorFor(errno, path));
  return ERROR_SUCCESS;
}

}  // namespace

namespace port {

DWORD ErrorFromErrno(int error) {
  switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY: return ERROR_SHARING_VIOLATION;
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EXDEV: return 17L;  // ERROR_NOT_SAME_DEVICE
    default: return ERROR_ACCESS_DENIED;
  }
}

bool MatchesWildcard(const std::wstring& name, const std::wstring& pattern) {
  if (MatchHere(name.c_str(), pattern.c_str())) return true;
  // "x.*" also matches "x" without any extension
  if (pattern.size() >= 2 && pattern.ends_with(L".*") && name.find(L'.') == std::wstring::npos)
    return MatchHere(name.c_str(), pattern.substr(0, pattern.size() - 2).c_str());
  // "x." matches "x" without any extension
  if (pattern.size() >= 2 && pattern.back() == L'.' && pattern.find_first_not_of(L'.') != std::wstring::npos &&
      name.find(L'.') == std::wstring::npos)
    return MatchHere(name.c_str(), pattern.substr(0, pattern.size() - 1).c_str());
  return false;
}

DWORD ErrorFromErrno(int error, const std::string& nativePath) { return ErrorFor(error, nativePath); }

void RemoveStaleTemporaries(const std::string& nativePath) {
  std::string target = nativePath;
  if (!target.empty() && FollowLinks(target)) RemoveStaleSaveTemporaries(target);
}

bool IsSaveTemporary(const std::string& nativePath) {
  // "<name>.~<process id>.<n>.tmp"
  const std::string name = NameOf(nativePath);
  const size_t mark = name.rfind(".~");
  return mark != std::string::npos && mark > 0 && !TemporaryOwners(name, name.substr(0, mark)).empty();
}

DWORD WriteFileAtomically(const std::string& linkPath, const void* data, size_t size) {
  const FilePiece whole{data, size};
  return WriteFileAtomically(linkPath, &whole, 1);
}

DWORD WriteFileAtomically(const std::string& linkPath, const FilePiece* pieces, size_t count, bool bFlush) {
  SaveTemporary temp(linkPath);
  if (temp.Error() != ERROR_SUCCESS) return temp.Error();
  // (Letting go of the pages of a file that is not flushed either would only
  // start writing out the replaced file's last bytes, which the rename drops.)
  if (bFlush) LetGoOfCachedPages(temp.Target(), pieces, count);
  if (!WritePieces(temp.Descriptor(), pieces, count)) {
    const DWORD error = ErrorFor(errno, temp.Target());
    temp.Discard();
    return error;
  }
  return temp.Commit(false, bFlush);
}

namespace {

// The guards of this thread, and whether the signal was blocked before the first.
thread_local int t_nGuards = 0;
thread_local bool t_bWasBlocked = false;

sigset_t FileSizeSignal() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGXFSZ);
  return set;
}

}  // namespace

FileSizeSignalGuard::FileSizeSignalGuard() {
  if (t_nGuards++ > 0) return;
  const sigset_t set = FileSizeSignal();
  sigset_t old;
  t_bWasBlocked = pthread_sigmask(SIG_BLOCK, &set, &old) != 0 || sigismember(&old, SIGXFSZ);
}

FileSizeSignalGuard::~FileSizeSignalGuard() {
  if (--t_nGuards > 0 || t_bWasBlocked) return;
  const sigset_t set = FileSizeSignal();
  // A write beyond the limit left the signal pending: it is taken, not delivered.
  sigset_t pending;
  const struct timespec none = {0, 0};
  while (sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ)) {
    if (sigtimedwait(&set, nullptr, &none) < 0 && errno != EINTR) break;
  }
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

SaveTemporary::SaveTemporary(const std::string& linkPath) : m_target(linkPath) {
  if (linkPath.empty() || linkPath.back() == '/') {
    m_error = ERROR_PATH_NOT_FOUND;
    return;
  }
  // A link keeps standing: the file it points to is replaced, its temporary
  // made beside it.
  if (!FollowLinks(m_target)) {
    m_error = ErrorFor(errno, linkPath);
    return;
  }
  struct stat old;
  if (stat(m_target.c_str(), &old) == 0 && (S_ISDIR(old.st_mode) || !(old.st_mode & S_IWUSR))) {
    m_error = ERROR_ACCESS_DENIED;
    return;
  }
  RemoveStaleSaveTemporaries(m_target);
  static std::atomic<unsigned> s_serial{0};
  for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
    m_path = m_target + ".~" + std::to_string(getpid()) + "." + std::to_string(s_serial.fetch_add(1)) + ".tmp";
    // Only the owner may read it until Commit gives it the file's permissions:
    // a private file has no readable copy beside it while it is saved.
    m_fd = open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (m_fd < 0 && errno != EEXIST) {
      m_error = ErrorFor(errno, m_target);
      break;
    }
  }
  if (m_fd < 0) {
    if (m_error == ERROR_SUCCESS) m_error = ERROR_ALREADY_EXISTS;
    m_path.clear();
  }
}

SaveTemporary::~SaveTemporary() { Discard(); }

bool SaveTemporary::Append(const void* pData, size_t nSize) {
  if (m_fd < 0) {
    errno = EBADF;
    return false;
  }
  if (m_nAppended == 0) {
    struct stat old;
    if (stat(m_target.c_str(), &old) == 0 && static_cast<unsigned long long>(old.st_size) >= kLargeFile)
      LetGoOfCachedPages(m_target);
  }
  if (!WriteAll(m_fd, static_cast<const char*>(pData), nSize, -1)) return false;
  // Only a hint: the flush at Commit writes whatever it did not start.
  sync_file_range(m_fd, static_cast<off_t>(m_nAppended), static_cast<off_t>(nSize), SYNC_FILE_RANGE_WRITE);
  m_nAppended += nSize;
  return true;
}

bool SaveTemporary::AppendFile(const std::string& nativeSource) {
  const int in = open(nativeSource.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!Append(buffer, static_cast<size_t>(n))) {
      ok = false;
      break;
    }
  }
  const int error = errno;
  close(in);
  errno = error;
  return ok;
}

bool SaveTemporary::WriteAt(unsigned long long nOffset, const void* pData, size_t nSize) {
  if (m_fd < 0) {
    errno = EBADF;
    return false;
  }
  return WriteAll(m_fd, static_cast<const char*>(pData), nSize, static_cast<off_t>(nOffset));
}

void SaveTemporary::SetMode(unsigned mode) {
  m_bModeSet = true;
  m_mode = mode & 07777;
}

void SaveTemporary::Discard() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
  if (!m_path.empty()) unlink(m_path.c_str());
  m_path.clear();
}

DWORD SaveTemporary::Commit(bool bFailIfExists, bool bFlush) {
  if (m_error != ERROR_SUCCESS) return m_error;
  if (m_path.empty()) return ERROR_INVALID_HANDLE;
  int error = 0;
  if (m_fd >= 0 && close(m_fd) != 0) error = errno;
  m_fd = -1;
  // The temporary as it stands under its path now, whoever wrote it there.
  const int fd = error ? -1 : open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (!error && fd < 0) error = errno;
  if (fd >= 0) {
    struct stat old, made;
    const bool exists = stat(m_target.c_str(), &old) == 0;
    if (fstat(fd, &made) != 0 || !S_ISREG(made.st_mode)) {
      error = EIO;
    } else if (exists && !S_ISREG(old.st_mode)) {
      error = EISDIR;
    } else {
      // The replaced file's owner where this process may give it (else the
      // file is the writer's, as any new file), then the permissions.
      if (exists && (made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
          fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Neither is ours to give: the file is the writer's, as any new file.
      }
      // A new file gets the permissions any new file gets.
      const mode_t mode = m_bModeSet ? m_mode : exists ? (old.st_mode & 07777) : (0666 & ~CreationMask());
      if (fchmod(fd, mode) != 0) error = errno;
      if (!error && bFlush && fsync(fd) != 0) error = errno;
    }
    close(fd);
  }
  if (!error) {
    if (!bFailIfExists) {
      if (rename(m_path.c_str(), m_target.c_str()) != 0) error = errno;
    } else if (link(m_path.c_str(), m_target.c_str()) != 0) {
      // link never replaces an entry that appeared meanwhile
      error = errno;
    }
  }
  if (error || bFailIfExists) unlink(m_path.c_str());
  m_path.clear();
  if (!error) return ERROR_SUCCESS;
  m_error = error == EEXIST ? ERROR_FILE_EXISTS : ErrorFor(error, m_target);
  return m_error;
}

FILETIME FileTimeFromUnix(long long seconds, long nanoseconds) {
  unsigned long long ticks =
      static_cast<unsigned long long>(seconds + 11644473600LL) * 10000000ULL + static_cast<unsigned long long>(nanoseconds / 100);
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
  time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return time;
}

long long UnixSecondsFromFileTime(const FILETIME& time) {
  unsigned long long ticks = (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return static_cast<long long>(ticks / 10000000ULL) - 11644473600LL;
}

}  // namespace port

BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES) {
  if (!lpPathName || !*lpPathName) return Fail(ERROR_PATH_NOT_FOUND);
  std::string path = port::NativePath(lpPathName);
  if (mkdir(path.c_str(), 0777) != 0) return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFor(errno, path));
  return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR lpPathName) {
  if (!lpPathName || !*lpPathName) return Fail(ERROR_PATH_NOT_FOUND);
  std::string path = port::NativePath(lpPathName);
  if (rmdir(path.c_str()) != 0) return Fail(errno == ENOTDIR ? ERROR_DIRECTORY : ErrorFor(errno, path));
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR lpFileName) {
  if (!lpFileName || !*lpFileName) return Fail(ERROR_PATH_NOT_FOUND);
  std::string path = port::NativePath(lpFileName);
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return Fail(ErrorFor(errno, path));
  if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  if (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR)) return Fail(ERROR_ACCESS_DENIED);
  if (unlink(path.c_str()) != 0) return Fail(ErrorFor(errno, path));
  return TRUE;
}

BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
  if (!lpExistingFileName || !lpNewFileName || !*lpExistingFileName || !*lpNewFileName)
    return Fail(ERROR_PATH_NOT_FOUND);
  DWORD error = CopyNative(port::NativePath(lpExistingFileName), port::NativePath(lpNewFileName), bFailIfExists != 0);
  if (error != ERROR_SUCCESS) return Fail(error);
  return TRUE;
}

BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags) {
  if (!lpExistingFileName || !lpNewFileName || !*lpExistingFileName || !*lpNewFileName)
    return Fail(ERROR_PATH_NOT_FOUND);
  std::string from = port::NativePath(lpExistingFileName);
  struct stat source;
  if (lstat(from.c_str(), &source) != 0) return Fail(ErrorFor(errno, from));
  std::string to = MoveTarget(from, lpNewFileName);
  const bool replace = (dwFlags & MOVEFILE_REPLACE_EXISTING) != 0;
  struct stat target;
  if (to != from && lstat(to.c_str(), &target) == 0) {
    bool sameEntry = target.st_dev == source.st_dev && target.st_ino == source.st_ino;
    if (!sameEntry) {
      if (!replace) return Fail(ERROR_ALREADY_EXISTS);
      if (S_ISDIR(target.st_mode) || S_ISDIR(source.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    }
  }
  int r = replace ? rename(from.c_str(), to.c_str())
                  : renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (r != 0 && !replace && errno == EINVAL) r = rename(from.c_str(), to.c_str());  // file system without NOREPLACE
  if (r == 0) return TRUE;
  if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
  if (errno == EXDEV && S_ISREG(source.st_mode) && (dwFlags & MOVEFILE_COPY_ALLOWED)) {
    DWORD error = CopyNative(from, to, !replace);
    if (error != ERROR_SUCCESS) return Fail(error);
    unlink(from.c_str());
    return TRUE;
  }
  return Fail(ErrorFor(errno, errno == ENOENT ? to : from));
}

BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName) {
  return MoveFileExW(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

DWORD GetFileAttributesW(LPCWSTR lpFileName) {
  if (!lpFileName || !*lpFileName) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::string path;
  struct stat st;
  if (!StatNamed(lpFileName, path, st)) {
    SetLastError(ErrorFor(errno, path));
    return INVALID_FILE_ATTRIBUTES;
  }
  return AttributesOf(st, NameOf(path));
}

BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes) {
  if (!lpFileName || !*lpFileName) return Fail(ERROR_FILE_NOT_FOUND);
  std::string path = port::NativePath(lpFileName);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return Fail(ErrorFor(errno, path));
  if (S_ISDIR(st.st_mode)) return TRUE;
  mode_t mode = st.st_mode & 07777;
  if (dwFileAttributes & FILE_ATTRIBUTE_READONLY)
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  else
    mode |= S_IWUSR;
  if (chmod(path.c_str(), mode) != 0) return Fail(ErrorFor(errno, path));
  return TRUE;
}

BOOL GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation) {
  if (fInfoLevelId != GetFileExInfoStandard || !lpFileInformation) return Fail(ERROR_INVALID_PARAMETER);
  if (!lpFileName || !*lpFileName) return Fail(ERROR_FILE_NOT_FOUND);
  std::string path;
  struct stat st;
  if (!StatNamed(lpFileName, path, st)) return Fail(ErrorFor(errno, path));
  WIN32_FIND_DATAW find;
  FillFindDataFrom(st, NameOf(path), find);
  auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(lpFileInformation);
  data->dwFileAttributes = find.dwFileAttributes;
  data->ftCreationTime = find.ftCreationTime;
  data->ftLastAccessTime = find.ftLastAccessTime;
  data->ftLastWriteTime = find.ftLastWriteTime;
  data->nFileSizeHigh = find.nFileSizeHigh;
  data->nFileSizeLow = find.nFileSizeLow;
  return TRUE;
}

bool port::GetFileIdentity(const wchar_t* path, FileIdentity& identity) {
  identity = FileIdentity();
  if (path == nullptr || *path == L'\0') return false;
  struct stat st;
  std::string native = port::NativePathAsWritten(path);
  if (lstat(native.c_str(), &st) != 0) {
    native = port::NativePath(path);
    if (lstat(native.c_str(), &st) != 0) return false;
  }
  if (!S_ISREG(st.st_mode)) return false;
  identity.device = static_cast<unsigned long long>(st.st_dev);
  identity.inode = static_cast<unsigned long long>(st.st_ino);
  identity.size = static_cast<unsigned long long>(st.st_size);
  identity.modifiedSeconds = static_cast<long long>(st.st_mtim.tv_sec);
  identity.modifiedNanoseconds = st.st_mtim.tv_nsec;
  return true;
}

HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData) {
  if (!lpFileName || !lpFindFileData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::wstring text = lpFileName;
  size_t sep = text.find_last_of(L"\\/");
  std::wstring folderPart = sep == std::wstring::npos ? std::wstring() : text.substr(0, sep + 1);
  std::wstring pattern = sep == std::wstring::npos ? text : text.substr(sep + 1);
  if (pattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  if (folderPart.size() == 2 && folderPart[1] == L':') folderPart += L'\\';
  std::string folder = folderPart.empty() ? std::string() : port::NativePath(folderPart);
  const std::string folderForOpen = folder.empty() ? std::string(".") : folder;

  auto state = std::make_unique<FindState>();
  state->folder = folder;
  if (pattern.find_first_of(L"*?") == std::wstring::npos) {
    std::string full = port::NativePath(text);
    struct stat st;
    if (lstat(full.c_str(), &st) != 0) {
      SetLastError(IsFolder(folderForOpen) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
    state->names.push_back(NameOf(full));
  } else {
    DIR* dir = opendir(folderForOpen.c_str());
    if (!dir) {
      SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : port::ErrorFromErrno(errno));
      return INVALID_HANDLE_VALUE;
    }
    std::vector<std::pair<std::wstring, std::string>> found;
    while (dirent* entry = readdir(dir)) {
      std::wstring name = FromUtf8(entry->d_name);
      if (port::MatchesWildcard(name, pattern)) found.emplace_back(name, entry->d_name);
    }
    closedir(dir);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
      int c = _wcsicmp(a.first.c_str(), b.first.c_str());
      return c != 0 ? c < 0 : a.second < b.second;
    });
    for (auto& entry : found) state->names.push_back(std::move(entry.second));
    if (state->names.empty()) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
  }
  FillFindData(state->folder, state->names[0], *lpFindFileData);
  state->next = 1;
  FindState* raw = state.release();
  {
    std::lock_guard<std::mutex> lock(g_findMutex);
    g_finds.insert(raw);
  }
  SetLastError(ERROR_SUCCESS);
  return static_cast<HANDLE>(raw);
}

BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData) {
  FindState* state = LookupFind(hFindFile);
  if (!state || !lpFindFileData) return Fail(ERROR_INVALID_HANDLE);
  if (state->next >= state->names.size()) return Fail(ERROR_NO_MORE_FILES);
  FillFindData(state->folder, state->names[state->next++], *lpFindFileData);
  return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
  std::lock_guard<std::mutex> lock(g_findMutex);
  auto* state = static_cast<FindState*>(hFindFile);
  if (!g_finds.erase(state)) return Fail(ERROR_INVALID_HANDLE);
  delete state;
  return TRUE;
}

BOOL PathFileExistsW(LPCWSTR pszPath) {
  if (!pszPath || !*pszPath) return FALSE;
  return GetFileAttributesW(pszPath) != INVALID_FILE_ATTRIBUTES;
}

int SHCreateDirectoryExW(HWND, LPCWSTR pszPath, const SECURITY_ATTRIBUTES*) {
  if (!pszPath || !*pszPath) {
    SetLastError(ERROR_BAD_PATHNAME);
    return ERROR_BAD_PATHNAME;
  }
  int r = CreateTree(port::NativePath(pszPath));
  SetLastError(static_cast<DWORD>(r));
  return r;
}

BOOL MakeSureDirectoryPathExists(LPCSTR DirPath) {
  if (!DirPath) return Fail(ERROR_INVALID_PARAMETER);
  std::wstring path = port::MultiByteToWide(DirPath, CP_ACP);
  size_t sep = path.find_last_of(L"\\/");
  if (sep == std::wstring::npos || sep == 0) return TRUE;
  int r = CreateTree(port::NativePath(path.substr(0, sep)));
  if (r != ERROR_SUCCESS && r != ERROR_ALREADY_EXISTS) return Fail(static_cast<DWORD>(r));
  return TRUE;
}
