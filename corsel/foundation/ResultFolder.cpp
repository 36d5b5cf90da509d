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

#include "FileTools.h"
#include "atltime.h"
#include "win/paths.h"
#include "win/shell.h"

namespace {

constexpr char kRunPrefix[] = "run-";  // of every program's folder (RunName)
constexpr char kFolderLock[] = "lock";
constexpr char kTurnLock[] = "runs.lock";

// "run-<process id>-<start time>", fixed at the first call.
const CString& RunName() {
  static const CString s_szName = [] {
    CString szName;
    szName.Format(L"run-%lu-%s", static_cast<unsigned long>(GetCurrentProcessId()),
                  CTime::GetCurrentTime().Format(L"%Y%m%d-%H%M%S").GetString());
    return szName;
  }();
  return s_szName;
}

// The open lock file of this program's folder and the folder's native path,
// while the folder is open.
int g_nOwnLock = -1;
std::string g_ownFolder;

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
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (m_fd < 0) m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);  // another user's file
    if (m_fd >= 0 && Lock(m_fd, LOCK_EX) != 0) {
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
  const int fd = ::open((folder + "/" + kFolderLock).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno != ENOENT;
  const bool bHeld = Lock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return bHeld;
}

// Removes the run folders under the result folder whose programs are gone.
void RemoveFoldersOfGonePrograms(const std::string& results, const std::string& own) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(results.c_str())) {
    while (const dirent* entry = ::readdir(dir))
      if (std::strncmp(entry->d_name, kRunPrefix, sizeof(kRunPrefix) - 1) == 0) names.emplace_back(entry->d_name);
    ::closedir(dir);
  }
  for (const std::string& name : names) {
    const std::string folder = results + "/" + name;
    struct stat st {};
    if (folder == own || ::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    if (!OwnerRuns(folder)) DeleteFolder(CString(port::WindowsPath(folder).c_str()));
  }
}

}  // namespace

CString ResultFolder() { return FilePath() + L"\\result\\" + RunName(); }

BOOL OpenResultFolder() {
  if (g_nOwnLock >= 0) return TRUE;
  const CString szResults = FilePath() + L"\\result";
  CreateDirectoryW(szResults, nullptr);
  const std::string results = port::NativePath(szResults.GetString());
  const std::string own = port::NativePath(ResultFolder().GetString());
  CTurn turn(results);
  // Without turns another start could be making its folder: nothing is removed.
  if (turn.Held()) RemoveFoldersOfGonePrograms(results, own);
  if (::mkdir(own.c_str(), 0755) != 0 && errno != EEXIST) return FALSE;
  const int fd = ::open((own + "/" + kFolderLock).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return FALSE;
  // A file system without locks keeps the folder unlocked: a start there
  // removes nothing either.
  Lock(fd, LOCK_EX | LOCK_NB);
  g_nOwnLock = fd;
  g_ownFolder = own;
  return ::mkdir((own + "/image").c_str(), 0755) == 0 || errno == EEXIST;
}

void CloseResultFolder() {
  if (g_nOwnLock < 0) return;
  {
    const std::string results = g_ownFolder.substr(0, g_ownFolder.rfind('/'));
    CTurn turn(results);
    DeleteFolder(CString(port::WindowsPath(g_ownFolder).c_str()));
    ::close(g_nOwnLock);
  }
  g_nOwnLock = -1;
  g_ownFolder.clear();
}
