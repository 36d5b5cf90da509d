// Whole-process runs for benchmarks that time a program as a person starts
// it: the program is started as a new process, and each line it prints is
// taken with the seconds since its start at which the line arrived.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

// The environment of every run: the offscreen platform and a runtime folder
// of our own, whatever the caller's environment says.
inline const std::vector<std::string>& ProgramRunEnvironment() {
  static const std::vector<std::string> env = [] {
    const std::filesystem::path runtime = std::filesystem::temp_directory_path() / "program-bench-runtime";
    std::filesystem::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    std::vector<std::string> vars;
    for (char** p = environ; *p != nullptr; ++p) {
      if (std::strncmp(*p, "QT_QPA_PLATFORM=", 16) == 0 || std::strncmp(*p, "XDG_RUNTIME_DIR=", 16) == 0) continue;
      vars.emplace_back(*p);
    }
    vars.emplace_back("QT_QPA_PLATFORM=offscreen");
    vars.emplace_back("XDG_RUNTIME_DIR=" + runtime.string());
    return vars;
  }();
  return env;
}

struct STimedLine {
  double seconds;  // since the start, when the whole line had arrived
  std::string text;
};

// Starts args[0] with its arguments in `folder` (its standard error thrown
// away) and returns its output's lines with their arrival times. A program
// that prints nothing for a minute is killed; stop, when given, ends the run
// early (the program is killed) once it returns true for a line.
template <class Stop>
std::vector<STimedLine> RunTimedLines(const std::vector<std::string>& args, const std::string& folder, Stop stop) {
  const std::vector<std::string>& env = ProgramRunEnvironment();
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  std::vector<STimedLine> lines;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return lines;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    return lines;
  }
  std::string pending;
  char buf[4096];
  bool bStopped = false;
  while (!bStopped) {
    pollfd pfd{fds[0], POLLIN, 0};
    if (::poll(&pfd, 1, 60000) <= 0) {
      bStopped = true;  // a program that hangs is ended below
      break;
    }
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    pending.append(buf, static_cast<size_t>(n));
    for (size_t at; !bStopped && (at = pending.find('\n')) != std::string::npos;) {
      lines.push_back({seconds, pending.substr(0, at)});
      pending.erase(0, at + 1);
      bStopped = stop(lines.back());
    }
  }
  ::close(fds[0]);
  if (bStopped) ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return lines;
}

inline std::vector<STimedLine> RunTimedLines(const std::vector<std::string>& args, const std::string& folder) {
  return RunTimedLines(args, folder, [](const STimedLine&) { return false; });
}

// The seconds at which the first line beginning with prefix arrived; negative
// when none did.
inline double SecondsToLine(const std::vector<STimedLine>& lines, const std::string& prefix) {
  for (const STimedLine& line : lines)
    if (line.text.compare(0, prefix.size(), prefix) == 0) return line.seconds;
  return -1;
}

}  // namespace testsupport
