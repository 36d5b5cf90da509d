#include "ResultFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "Bitmaps.h"
#include "FileTools.h"
#include "atltime.h"
#include "win/paths.h"
#include "win/shell.h"

namespace {

constexpr char kRunPrefix[] = "run-";  // of every program's folder (RunName)
constexpr char kFolderLock[] = "lock";
constexpr char kTurnLock[] = "runs.lock";

// "run-<process id>-<start time>", fixed at the first call. The process id
// keeps apart two programs started in the same second.
const CString& RunName() {
  static const CString s_szName = [] {
    CString szName;
    szName.Format(L"run-%lu-%s", static_cast<unsigned long>(GetCurrentProcessId()),
                  CTime::GetCurrentTime().Format(L"%Y%m%d-%H%M%S").GetString());
    return szName;
  }();
  return s_szName;
}

// The open lock file of this program's folder, the folder's name, its native
// path and its identity as made, while the folder is open.
int g_nOwnLock = -1;
bool g_bOpenFailed = false;  // the last OpenResultFolder could not make it
CString g_szOwnName;
std::string g_ownFolder;
dev_t g_ownDevice = 0;
ino_t g_ownInode = 0;

int Lock(int fd, int nOperation) {
  int n = 0;
  do n = ::flock(fd, nOperation);
  while (n != 0 && errno == EINTR);
  return n;
}

// The turn of the programs of one folder: held while a program clears the
// folders of programs that are gone and makes its own, or removes its own.
// -1 where the file system keeps no such locks; the caller then goes on alone.
class CTurn {
 public:
  explicit CTurn(const std::string& results) {
    const std::string path = results + "/" + kTurnLock;
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (m_fd < 0) m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);  // another user's file
    // Only a plain file is locked (a pipe planted at the name is not waited on).
    struct stat st {};
    if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || Lock(m_fd, LOCK_EX) != 0)) {
      ::close(m_fd);
      m_fd = -1;
    }
  }
  ~CTurn() {
    if (m_fd >= 0) ::close(m_fd);  // lets the lock go
  }
  CTurn(const CTurn&) = delete;
  CTurn& operator=(const CTurn&) = delete;
  bool Held() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};

// Whether the program of a run folder still runs: its lock is held. A folder
// without a lock file was never finished by its program (folders are made and
// locked in one turn); a lock that cannot be tried counts as held, so a folder
// is removed only when its program is known to be gone.
bool OwnerRuns(const std::string& folder) {
  const int fd = ::open((folder + "/" + kFolderLock).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return errno != ENOENT;
  struct stat st {};
  const bool bHeld = ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || Lock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return bHeld;
}

// Whether an entry is a folder of this program's user, seen without
// following a link.
bool IsOwnUsersFolder(const std::string& path, struct stat& st) {
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// Removes the run folders under the result folder whose programs are gone.
// Only folders of this program's user are looked at: a link, a file or
// another user's folder at a run folder's name is left as it is.
void RemoveFoldersOfGonePrograms(const std::string& results) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(results.c_str())) {
    while (const dirent* entry = ::readdir(dir))
      if (std::strncmp(entry->d_name, kRunPrefix, sizeof(kRunPrefix) - 1) == 0) names.emplace_back(entry->d_name);
    ::closedir(dir);
  }
  for (const std::string& name : names) {
    const std::string folder = results + "/" + name;
    struct stat st {};
    if (!IsOwnUsersFolder(folder, st) || OwnerRuns(folder)) continue;
    DeleteFolder(CString(port::WindowsPath(folder).c_str()));
  }
}

// Makes this program's folder under the result folder, new: where something
// already lies at its name (a folder, a file, a link), the next free name
// "<run name>-<n>" (NewOwnFolder). Its lock file and picture folder are made
// new in it. The open lock file, -1 when no folder could be made.
int MakeOwnFolder(const CString& szResults) {
  const CString szFolder = NewOwnFolder(szResults + L"\\" + RunName(), false);
  if (szFolder.IsEmpty()) return -1;
  const std::string folder = port::NativePath(szFolder.GetString());
  struct stat st {};
  const int fd = ::open((folder + "/" + kFolderLock).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0 || ::lstat(folder.c_str(), &st) != 0 || ::mkdir((folder + "/image").c_str(), 0755) != 0) {
    if (fd >= 0) ::close(fd);
    DeleteFolder(szFolder);
    return -1;
  }
  // A file system without locks keeps the folder unlocked: a start there
  // removes nothing either.
  Lock(fd, LOCK_EX | LOCK_NB);
  g_szOwnName = szFolder.Mid(szResults.GetLength() + 1);
  g_ownFolder = folder;
  g_ownDevice = st.st_dev;
  g_ownInode = st.st_ino;
  return fd;
}

}  // namespace

CString ResultFolder() { return FilePath() + L"\\result\\" + (g_szOwnName.IsEmpty() ? RunName() : g_szOwnName); }

bool ResultFolderFailed() { return g_bOpenFailed; }

namespace {

// Whether the folder (native, without a trailing slash) is the program's
// own result folder or lies under it.
bool IsAtOrUnderOwnName(const std::string& folder, const std::string& own) {
  return folder.compare(0, own.size(), own) == 0 && (folder.size() == own.size() || folder[own.size()] == '/');
}

}  // namespace

bool MakeResultFolderPath(const CString& szFolder) {
  CString szPath = szFolder;
  szPath.TrimRight(L"\\");
  const std::string folder = port::NativePath(szPath.GetString());
  const std::string own = port::NativePath(ResultFolder().GetString());
  // The library used without its start (tests, tools) makes folders as
  // MakeFolderPath does.
  if (!IsAtOrUnderOwnName(folder, own) || (g_nOwnLock < 0 && !g_bOpenFailed)) return MakeFolderPath(szFolder);
  // Nothing is made at the name while the program has no folder there, nor
  // under a name that no longer is the folder it made.
  struct stat st {};
  if (g_nOwnLock < 0 || !IsOwnUsersFolder(g_ownFolder, st) || st.st_dev != g_ownDevice || st.st_ino != g_ownInode) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  // Below it, each folder made or found must be a folder of its own, no link.
  std::string path = g_ownFolder;
  for (size_t nFrom = own.size(); nFrom < folder.size();) {
    const size_t nSlash = folder.find('/', nFrom + 1);
    path = folder.substr(0, nSlash);
    nFrom = nSlash == std::string::npos ? folder.size() : nSlash;
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
      SetLastError(errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
      return false;
    }
    if (!IsOwnUsersFolder(path, st)) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return false;
    }
  }
  return true;
}

BOOL OpenResultFolder() {
  if (g_nOwnLock >= 0) return TRUE;
  const CString szResults = FilePath() + L"\\result";
  CreateDirectoryW(szResults, nullptr);
  const std::string results = port::NativePath(szResults.GetString());
  CTurn turn(results);
  // Without turns another start could be making its folder: nothing is removed.
  if (turn.Held()) RemoveFoldersOfGonePrograms(results);
  g_nOwnLock = MakeOwnFolder(szResults);
  g_bOpenFailed = g_nOwnLock < 0;
  return g_nOwnLock >= 0;
}

void CloseResultFolder() {
  g_bOpenFailed = false;
  if (g_nOwnLock < 0) return;
  {
    const std::string results = g_ownFolder.substr(0, g_ownFolder.rfind('/'));
    CTurn turn(results);
    // Removed only while the name is still the folder this program made.
    struct stat st {};
    if (IsOwnUsersFolder(g_ownFolder, st) && st.st_dev == g_ownDevice && st.st_ino == g_ownInode)
      DeleteFolder(CString(port::WindowsPath(g_ownFolder).c_str()));
    ::close(g_nOwnLock);
  }
  g_nOwnLock = -1;
  g_szOwnName.Empty();
  g_ownFolder.clear();
}
