// Shell execution, processes, the process list and kernel-object handles.
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cwctype>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "windows.h"

// Starts programs, documents and URLs with posix_spawn and hands processes and process lists to
// callers as Win32-style handles. Both ShellExecute calls go through Execute, which picks between
// running a program itself and passing the file to the opener. A handle is the address of an
// object listed in one set guarded by g_shellMutex; it enters through RegisterKernelObject and
// leaves through CloseHandle, which deletes it. Waiting, exit codes and termination all rest on
// Process::Reap, which caches the end of a process, since a child can be collected just once.
extern char** environ;

namespace {

std::mutex g_shellMutex;
// Call with g_shellMutex held. The set is allocated and never freed, so it outlasts the
// destructors of other statics that may still close handles at exit.
std::unordered_set<port::KernelObject*>& Objects() {
  static auto* s = new std::unordered_set<port::KernelObject*>;
  return *s;
}

// A bare program name or path, without arguments: the whole string is used both as the program and
// as argv[0].
std::string g_opener = "xdg-open";

struct Process : port::KernelObject {
  pid_t pid = 0;
  bool child = false;  // started here, so waitpid applies
  bool ended = false;
  // Holds a real value only once ended is true.
  DWORD exitCode = STILL_ACTIVE;

  // Collects the end of a child; with block false only when it has ended.
  bool Reap(bool block) {
    // After the first collection the pid may belong to another process, so it must not be asked
    // about again.
    if (ended) return true;
    if (!child) {
      // Signal 0 delivers nothing and only tests for existence. Just ESRCH means gone; EPERM means
      // the process exists under another user, so it counts as running. The exit status of a
      // process that is not a child can't be read, hence the 0 below.
      if (::kill(pid, 0) != 0 && errno == ESRCH) {
        ended = true;
        exitCode = 0;
      }
      return ended;
    }
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, block ? 0 : WNOHANG);
    if (r == pid) {
      ended = true;
      // A child ended by a signal has no exit status and reports 1.
      exitCode = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status)) : 1;
      return true;
    }
    if (r < 0) {  // already collected elsewhere
      ended = true;
      exitCode = 0;
    }
    return ended;
  }
};

struct Snapshot : port::KernelObject {
  std::vector<PROCESSENTRY32W> entries;
  // Index of the entry Process32NextW returns next; it belongs to the handle, so all readers of
  // one snapshot share it.
  size_t next = 0;
};

// Turns a handle into its object, or null when it is unknown, closed or of another type. The set
// is searched by address before dynamic_cast reads the object, so a stale handle is not
// dereferenced. The lock ends on return: the pointer holds only until the handle is closed.
template <class T>
T* As(HANDLE h) {
  std::lock_guard<std::mutex> lock(g_shellMutex);
  auto* o = static_cast<port::KernelObject*>(h);
  if (!Objects().count(o)) return nullptr;
  return dynamic_cast<T*>(o);
}

// Returns 1 for equal and 0 for different, the reverse of wcscmp. A shorter string differs at its
// terminator, so neither is read past its end.
int EqualNoCase(const wchar_t* a, const wchar_t* b) {
  for (;; ++a, ++b) {
    const wint_t x = std::towlower(static_cast<wint_t>(*a)), y = std::towlower(static_cast<wint_t>(*b));
    if (x != y) return 0;
    if (!x) return 1;
  }
}

bool EndsWithNoCase(const std::wstring& s, const std::wstring& tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    if (std::towlower(static_cast<wint_t>(s[s.size() - tail.size() + i])) != std::towlower(static_cast<wint_t>(tail[i]))) {
      return false;
    }
  }
  return true;
}

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool IsUrl(const std::wstring& s) {
  static const wchar_t* schemes[] = {L"http://", L"https://", L"mailto:", L"file://", L"ftp://"};
  for (const wchar_t* p : schemes) {
    const size_t n = wcslen(p);
    if (s.size() > n && std::equal(p, p + n, s.begin(), [](wchar_t a, wchar_t b) {
          return std::towlower(static_cast<wint_t>(a)) == std::towlower(static_cast<wint_t>(b));
        })) {
      return true;
    }
  }
  return false;
}

// Starts a program with an argument vector; never through a shell.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
            const std::wstring* commandLine, bool searchPath) {
  // These pointers borrow from args, which must stay unchanged until the spawn call returns.
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (char** e = environ; e && *e; ++e) {
    // An inherited value describes this process's own command line, so it is dropped; the child
    // gets the variable only when commandLine is given.
    if (std::strncmp(*e, "SUITE_COMMAND_LINE=", 19) != 0) envStore.emplace_back(*e);
  }
  if (commandLine) envStore.push_back("SUITE_COMMAND_LINE=" + port::WideToMultiByte(*commandLine, CP_UTF8));
  std::vector<char*> envp;
  // Pointers are taken only after envStore is complete, because growing the vector moves its
  // strings.
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
  pid_t pid = 0;
  const int rc = searchPath ? posix_spawnp(&pid, program.c_str(), &fa, nullptr, argv.data(), envp.data())
                            : posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  // The spawn calls return an error number instead of setting errno; callers just see -1.
  return rc == 0 ? pid : -1;
}

// Lets a started process end without leaving a zombie when nobody waits for it.
void ReapLater(pid_t pid) {
  std::thread([pid] {
    int status;
    ::waitpid(pid, &status, 0);
  }).detach();
}

struct Started {
  int error = 0;  // SE_ERR_ code, 0 on success
  pid_t pid = -1;  // -1 once the process has been collected
};

// How long the desktop's opener may take to say whether a program took the
// document. An opener of a desktop hands the document on and ends at once;
// one that runs longer has become the program (xdg-open without a desktop
// runs it in its place), which has taken the document.
constexpr int kOpenerVerdictMs = 3000;

// Waits for the opener's verdict: 0 when a program took the document (the
// opener ended with status 0, or still runs, then collected later), else
// SE_ERR_NOASSOC (it ended with another status: "no method available").
int OpenerVerdict(Started& started) {
  const pid_t pid = started.pid;
  int status = 0;
  pid_t r = 0;
  // A process descriptor becomes readable when the process ends, so poll can wait for that with a
  // time limit, which waitpid lacks.
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    pollfd pfd{pidfd, POLLIN, 0};
    while (::poll(&pfd, 1, kOpenerVerdictMs) < 0 && errno == EINTR) {
    }
    ::close(pidfd);
    r = ::waitpid(pid, &status, WNOHANG);
  } else {
    // Without process descriptors: look at it every few milliseconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOpenerVerdictMs);
    while ((r = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (r == 0) return 0;  // still running: the program it became has the document
  // The pid has been collected and may be reused, so callers must not wait for it or signal it.
  started.pid = -1;
  // The test of r matters: when waitpid fails, status keeps its initial 0, which would otherwise
  // read as a successful exit.
  if (r == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) return 0;
  return SE_ERR_NOASSOC;
}

// Decides in a fixed order: verb, empty name, URL, executable, then existing document. URLs come
// before any file test because they are not paths. "explore" and "runas" are accepted but run just
// like "open". Only the opener is waited for; a started program is returned at once with its pid.
Started Execute(LPCWSTR verb, LPCWSTR file, LPCWSTR params, LPCWSTR dir) {
  Started out;
  const std::wstring v = verb ? verb : L"";
  if (!v.empty() && !EqualNoCase(v.c_str(), L"open") && !EqualNoCase(v.c_str(), L"explore") &&
      !EqualNoCase(v.c_str(), L"runas")) {
    out.error = SE_ERR_NOASSOC;
    return out;
  }
  if (!file || !*file) {
    out.error = SE_ERR_FNF;
    return out;
  }
  const std::wstring f(file);
  const std::string workDir = dir && *dir ? port::NativePath(dir) : std::string();
  if (IsUrl(f)) {
    out.pid = Spawn(g_opener, {g_opener, port::WideToMultiByte(f, CP_UTF8)}, workDir, nullptr, true);
    out.error = out.pid < 0 ? SE_ERR_NOASSOC : OpenerVerdict(out);
    return out;
  }
  std::string native = port::NativePath(f);
  bool program = IsExecutableFile(native);
  if (!program && EndsWithNoCase(f, L".exe")) {
    // "X.exe" of the suite is the program "X" beside it.
    const std::string stripped = port::NativePath(f.substr(0, f.size() - 4));
    if (IsExecutableFile(stripped)) {
      native = stripped;
      program = true;
    }
  }
  if (program) {
    // The program receives its parameters twice: split into argv after its own path, and as the
    // unsplit text in SUITE_COMMAND_LINE, which keeps the original quoting. Null parameters give
    // an empty text.
    const std::wstring cmd = params ? params : L"";
    std::vector<std::string> args{native};
    for (const auto& a : port::SplitCommandLine(cmd)) args.push_back(port::WideToMultiByte(a, CP_UTF8));
    out.pid = Spawn(native, args, workDir, &cmd, false);
    if (out.pid < 0) out.error = SE_ERR_ACCESSDENIED;
    return out;
  }
  // Checked before the opener starts, so a missing file is reported as not found and not as
  // lacking a program.
  if (!Exists(native)) {
    out.error = SE_ERR_FNF;
    return out;
  }
  out.pid = Spawn(g_opener, {g_opener, native}, workDir, nullptr, true);
  out.error = out.pid < 0 ? SE_ERR_NOASSOC : OpenerVerdict(out);
  return out;
}

}  // namespace

// The set takes over the object, which CloseHandle later deletes, so it must come from new. The
// handle is the address of the KernelObject base, which is what the casts back from HANDLE expect.
HANDLE port::RegisterKernelObject(KernelObject* pObject) {
  if (!pObject) return nullptr;
  std::lock_guard<std::mutex> lock(g_shellMutex);
  Objects().insert(pObject);
  return pObject;
}

port::KernelObject* port::LookUpKernelObject(HANDLE h) {
  std::lock_guard<std::mutex> lock(g_shellMutex);
  auto* o = static_cast<KernelObject*>(h);
  return Objects().count(o) ? o : nullptr;
}

void port::SetShellOpener(const std::string& program) { g_opener = program.empty() ? "xdg-open" : program; }

// Unlike Execute, this does not wait for the opener's verdict: the caller gets a process handle,
// can read the exit code from it and must close it. pnError may be null; otherwise it is written
// on success too, with 0.
HANDLE port::StartOpener(LPCWSTR lpFile, int* pnError) {
  int nError = 0;
  pid_t pid = -1;
  const std::string native = lpFile != nullptr ? port::NativePath(lpFile) : std::string();
  if (native.empty() || !Exists(native))
    nError = SE_ERR_FNF;
  else if ((pid = Spawn(g_opener, {g_opener, native}, std::string(), nullptr, true)) < 0)
    nError = SE_ERR_NOASSOC;
  if (pnError != nullptr) *pnError = nError;
  if (nError != 0) return nullptr;
  auto* proc = new Process;
  proc->pid = pid;
  proc->child = true;
  return port::RegisterKernelObject(proc);
}

// Splits by the Windows quoting rules, treating the first word like the others, since the text
// holds parameters without a program name. Blanks separate words only outside quotes. A pair of
// quotes alone yields an empty argument, and an unclosed quote runs to the end of the text.
std::vector<std::wstring> port::SplitCommandLine(const std::wstring& cmd) {
  std::vector<std::wstring> args;
  size_t i = 0;
  const size_t n = cmd.size();
  while (true) {
    while (i < n && (cmd[i] == L' ' || cmd[i] == L'\t')) ++i;
    if (i >= n) break;
    std::wstring arg;
    bool quoted = false;
    while (i < n) {
      size_t slashes = 0;
      while (i < n && cmd[i] == L'\\') {
        ++slashes;
        ++i;
      }
      if (i < n && cmd[i] == L'"') {
        // Backslashes are special only before a quote: each pair gives one, and an odd one left
        // over makes the quote literal. Two and a quote give one backslash and switch quoting;
        // three and a quote give one backslash and a literal quote.
        arg.append(slashes / 2, L'\\');
        if (slashes % 2) {
          arg.push_back(L'"');
          ++i;
        } else if (quoted && i + 1 < n && cmd[i + 1] == L'"') {
          arg.push_back(L'"');  // "" inside quotes is one quote
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
        continue;
      }
      // No quote follows, so every backslash stands for itself, as in C:\dir\file. They are added
      // before the checks below, so trailing ones are kept.
      arg.append(slashes, L'\\');
      if (i >= n) break;
      if (!quoted && (cmd[i] == L' ' || cmd[i] == L'\t')) break;
      arg.push_back(cmd[i++]);
    }
    args.push_back(arg);
  }
  return args;
}

// Windows callers take a result above 32 as success, so 42 signals success and the SE_ERR_ codes,
// which lie at or below 32, signal failure.
HINSTANCE ShellExecuteW(HWND, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR lpDirectory, INT) {
  Started s = Execute(lpOperation, lpFile, lpParameters, lpDirectory);
  if (s.error) {
    SetLastError(s.error == SE_ERR_FNF ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
    return reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(s.error));
  }
  // The pid is -1 when the opener was already collected; waitpid(-1) would take the status of an
  // arbitrary child.
  if (s.pid > 0) ReapLater(s.pid);
  return reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(42));
}

BOOL ShellExecuteExW(SHELLEXECUTEINFOW* p) {
  if (!p) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Cleared first, so a failed call, or one that did not ask for the process, leaves no old handle
  // behind.
  p->hProcess = nullptr;
  Started s = Execute(p->lpVerb, p->lpFile, p->lpParameters, p->lpDirectory);
  p->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(s.error ? s.error : 42));
  if (s.error) {
    SetLastError(s.error == SE_ERR_FNF ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (p->fMask & SEE_MASK_NOCLOSEPROCESS) {
    auto* proc = new Process;
    // May be -1 for an opener already collected. Setting ended then makes Reap return before it
    // reaches waitpid or kill with that value.
    proc->pid = s.pid;
    proc->child = true;
    // An opener that has ended already, with success.
    proc->ended = s.pid <= 0;
    if (proc->ended) proc->exitCode = 0;
    p->hProcess = port::RegisterKernelObject(proc);
  } else if (s.pid > 0) {
    ReapLater(s.pid);
  }
  return TRUE;
}

// Works on process handles only. A child can be waited for in waitpid without a limit; a timed
// wait, or one for a process opened by id, polls every 5 ms. With 0 milliseconds the state is
// checked once before WAIT_TIMEOUT.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  auto* p = As<Process>(hHandle);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  if (dwMilliseconds == INFINITE && p->child) {
    p->Reap(true);
    return WAIT_OBJECT_0;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(dwMilliseconds);
  while (!p->Reap(false)) {
    if (dwMilliseconds != INFINITE && std::chrono::steady_clock::now() >= deadline) return WAIT_TIMEOUT;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WAIT_OBJECT_0;
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
  auto* p = As<Process>(hProcess);
  if (!p || !lpExitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Refreshes the state without blocking; a process still running is a success with STILL_ACTIVE
  // as its code.
  p->Reap(false);
  *lpExitCode = p->ended ? p->exitCode : STILL_ACTIVE;
  return TRUE;
}

BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode) {
  auto* p = As<Process>(hProcess);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A process that ended by itself keeps its own exit code.
  if (p->Reap(false)) return TRUE;
  if (::kill(p->pid, SIGKILL) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Collects the killed child so no zombie stays. Reap records 1 for a death by signal, so the
  // caller's code has to be stored afterwards.
  if (p->child) p->Reap(true);
  p->ended = true;
  p->exitCode = uExitCode;
  return TRUE;
}

HANDLE OpenProcess(DWORD, BOOL, DWORD dwProcessId) {
  const pid_t pid = static_cast<pid_t>(dwProcessId);
  // Zero and negative ids are refused because kill would address process groups with them.
  if (pid <= 0 || ::kill(pid, 0) != 0) {
    SetLastError(errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* p = new Process;
  p->pid = pid;
  // Makes Reap test for existence instead of calling waitpid, and keeps CloseHandle from waiting
  // for it.
  p->child = false;
  return port::RegisterKernelObject(p);
}

DWORD GetProcessId(HANDLE Process) {
  // The parameter hides the type of the same name, hence the leading colons.
  auto* p = As<::Process>(Process);
  return p ? static_cast<DWORD>(p->pid) : 0;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

BOOL CloseHandle(HANDLE hObject) {
  port::KernelObject* o = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_shellMutex);
    o = static_cast<port::KernelObject*>(hObject);
    // Erasing under the lock lets just one of two concurrent closers go on to delete; an unknown
    // handle fails here before it is dereferenced.
    if (!Objects().erase(o)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
  }
  // Closing the handle does not end the process. A child still running is passed on by pid, as the
  // object is deleted next.
  if (auto* p = dynamic_cast<Process*>(o); p && p->child && !p->ended) ReapLater(p->pid);
  delete o;
  return TRUE;
}

// Copies the process list once, in ascending pid order; later starts and exits don't change it.
// Failure is INVALID_HANDLE_VALUE, not null. The second parameter is ignored.
HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD) {
  if (!(dwFlags & TH32CS_SNAPPROCESS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  auto* snap = new Snapshot;
  std::vector<pid_t> pids;
  if (DIR* d = ::opendir("/proc")) {
    while (dirent* e = ::readdir(d)) {
      char* end = nullptr;
      const long pid = std::strtol(e->d_name, &end, 10);
      // Keeps only names that are numbers throughout, which skips entries such as "self".
      if (*end == 0 && pid > 0) pids.push_back(static_cast<pid_t>(pid));
    }
    ::closedir(d);
  }
  std::sort(pids.begin(), pids.end());
  for (pid_t pid : pids) {
    const std::string base = "/proc/" + std::to_string(pid);
    std::string name;
    char buf[4096];
    const ssize_t n = ::readlink((base + "/exe").c_str(), buf, sizeof(buf) - 1);
    if (n > 0) {
      // readlink writes no terminator, so the length comes from n.
      std::string exe(buf, static_cast<size_t>(n));
      // Linux appends this to the link once the executable's file has been removed or replaced:
      // "/usr/bin/foo (deleted)" becomes "foo".
      const std::string deleted = " (deleted)";
      if (exe.size() > deleted.size() && exe.compare(exe.size() - deleted.size(), deleted.size(), deleted) == 0) {
        exe.resize(exe.size() - deleted.size());
      }
      name = exe.substr(exe.rfind('/') + 1);
    } else {
      // The exe link can't be read for kernel threads or, without the rights, for other users'
      // processes; comm still gives a name, though a shortened one.
      std::ifstream comm(base + "/comm");
      std::getline(comm, name);
    }
    // The process may have ended since the directory was read.
    if (name.empty()) continue;
    PROCESSENTRY32W pe{};
    pe.dwSize = sizeof(pe);
    pe.th32ProcessID = static_cast<DWORD>(pid);
    std::ifstream stat(base + "/stat");
    std::string statLine;
    std::getline(stat, statLine);
    // The name stands in parentheses and may itself hold blanks or parentheses, so parsing starts
    // after the last one: "12 (a) b) S 1" leaves " S 1", state S and parent 1.
    const size_t close = statLine.rfind(')');
    if (close != std::string::npos) {
      char state;
      int ppid = 0;
      if (std::sscanf(statLine.c_str() + close + 1, " %c %d", &state, &ppid) == 2) {
        // A process that has ended but is not yet waited for (a zombie) is no
        // longer running; a Windows snapshot never lists it.
        if (state == 'Z' || state == 'X') continue;
        pe.th32ParentProcessID = static_cast<DWORD>(ppid);
      }
    }
    pe.cntThreads = 1;
    const std::wstring w = port::MultiByteToWide(name, CP_UTF8);
    // Longer names are cut; the terminator comes from the zeroed structure.
    wcsncpy(pe.szExeFile, w.c_str(), MAX_PATH - 1);
    snap->entries.push_back(pe);
  }
  return port::RegisterKernelObject(snap);
}

BOOL Process32FirstW(HANDLE hSnapshot, LPPROCESSENTRY32W lppe) {
  auto* s = As<Snapshot>(hSnapshot);
  if (!s || !lppe) return FALSE;
  // Rewinds the handle, so a list can be walked again from the start.
  s->next = 0;
  return Process32NextW(hSnapshot, lppe);
}

BOOL Process32NextW(HANDLE hSnapshot, LPPROCESSENTRY32W lppe) {
  auto* s = As<Snapshot>(hSnapshot);
  if (!s || !lppe) return FALSE;
  // Also the result of Process32FirstW on an empty list; the caller's structure is left untouched.
  if (s->next >= s->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *lppe = s->entries[s->next++];
  return TRUE;
}
