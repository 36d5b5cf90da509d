// Faults a test can bring about in file writes: a file-size limit that makes
// every write beyond it fail (as a full disk does), a folder the test's own
// rights cannot write into, and the process id of a process that has ended
// (the owner of a temporary file left by a killed save).
#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>

namespace testsupport {

// How often a write beyond a file-size limit raised the signal that ends a
// process which does not ignore it (SIGXFSZ), while a FileSizeLimit lived.
inline volatile sig_atomic_t g_nFileSizeSignals = 0;
inline void CountFileSizeSignal(int) { g_nFileSizeSignals = g_nFileSizeSignals + 1; }

// While it lives, the process's standard output and error, where they are
// files (a run with its output sent to a log), go into a pipe; they are
// written to their files when it goes. What is written meanwhile (a failure
// the test reports, a warning of a library) then neither fails under a
// file-size limit nor raises its signal as though the writer under test had.
class HeldStandardOutput {
 public:
  HeldStandardOutput() {
    std::fflush(stdout);
    std::fflush(stderr);
    for (int i = 0; i < 2; ++i) {
      struct stat st {};
      if (::fstat(i + 1, &st) != 0 || !S_ISREG(st.st_mode)) continue;
      int ends[2];
      // Never blocking: output beyond the pipe's room is lost, not waited for.
      if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) continue;
      ::fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);
      m_saved[i] = ::dup(i + 1);
      if (m_saved[i] < 0 || ::dup2(ends[1], i + 1) < 0) {
        if (m_saved[i] >= 0) ::close(m_saved[i]);
        m_saved[i] = -1;
        ::close(ends[0]);
        ::close(ends[1]);
        continue;
      }
      ::close(ends[1]);
      m_held[i] = ends[0];
    }
  }
  ~HeldStandardOutput() {
    std::fflush(stdout);
    std::fflush(stderr);
    for (int i = 0; i < 2; ++i) {
      if (m_saved[i] < 0) continue;
      ::dup2(m_saved[i], i + 1);
      ::close(m_saved[i]);
      char buffer[4096];
      ssize_t n;
      while ((n = ::read(m_held[i], buffer, sizeof buffer)) > 0) {
        for (ssize_t done = 0; done < n;) {
          const ssize_t w = ::write(i + 1, buffer + done, static_cast<size_t>(n - done));
          if (w <= 0) break;
          done += w;
        }
      }
      ::close(m_held[i]);
    }
  }
  HeldStandardOutput(const HeldStandardOutput&) = delete;
  HeldStandardOutput& operator=(const HeldStandardOutput&) = delete;

 private:
  int m_saved[2] = {-1, -1};
  int m_held[2] = {-1, -1};
};

// While it lives, no file of this process grows beyond the given size: the
// write that would pass it fails with EFBIG, whatever the user's rights. The
// signal such a write raises is counted instead of ending the test (Raised):
// a writer that guards itself against it raises none. The standard output
// and error are held meanwhile (above).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    g_nFileSizeSignals = 0;
    m_oldHandler = ::signal(SIGXFSZ, &CountFileSizeSignal);
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    struct rlimit limit = m_old;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    ::signal(SIGXFSZ, m_oldHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  int Raised() const { return g_nFileSizeSignals; }

 private:
  HeldStandardOutput m_output;  // made before the limit, released after it
  struct rlimit m_old {};
  void (*m_oldHandler)(int) = nullptr;
};

// While it lives, the calling thread is held to the permissions of files and
// folders even when it runs as root (which otherwise writes into any folder):
// the rights to override them are dropped from its effective set and given
// back afterwards. Nothing changes for a process without them.
class WithoutRightsOverride {
 public:
  WithoutRightsOverride() {
    m_header.version = _LINUX_CAPABILITY_VERSION_3;
    m_header.pid = 0;
    if (::syscall(SYS_capget, &m_header, m_saved) != 0) return;
    __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
      reduced[cap / 32].effective &= ~(1u << (cap % 32));
    m_bDropped = ::syscall(SYS_capset, &m_header, reduced) == 0;
  }
  ~WithoutRightsOverride() {
    if (m_bDropped) ::syscall(SYS_capset, &m_header, m_saved);
  }
  WithoutRightsOverride(const WithoutRightsOverride&) = delete;
  WithoutRightsOverride& operator=(const WithoutRightsOverride&) = delete;

 private:
  __user_cap_header_struct m_header {};
  __user_cap_data_struct m_saved[2] {};
  bool m_bDropped = false;
};

// The id of a process that has just ended.
inline pid_t EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

}  // namespace testsupport
