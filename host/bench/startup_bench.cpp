// Start-up of the program as a person starts it with the demo project, against
// a bare Qt dialog shown the same way. Each run starts the program as a new
// process (offscreen platform) and times it until it prints its window's title
// ("Selection: ..."), which the program does once its main window is up, its
// start-up request handled and the project open. The smoke run's picture is
// given a folder that does not exist, so the program ends right after the
// title without grabbing anything; what follows the title is never timed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/BenchRatio.h"

extern char** environ;

namespace {

// The environment of every run: the offscreen platform and a runtime folder
// of our own, whatever the caller's environment says.
std::vector<std::string> RunEnvironment() {
  const std::filesystem::path runtime = std::filesystem::temp_directory_path() / "startup-bench-runtime";
  std::filesystem::create_directories(runtime);
  ::chmod(runtime.c_str(), 0700);
  std::vector<std::string> env;
  for (char** p = environ; *p != nullptr; ++p) {
    if (std::strncmp(*p, "QT_QPA_PLATFORM=", 16) == 0 || std::strncmp(*p, "XDG_RUNTIME_DIR=", 16) == 0) continue;
    env.emplace_back(*p);
  }
  env.emplace_back("QT_QPA_PLATFORM=offscreen");
  env.emplace_back("XDG_RUNTIME_DIR=" + runtime.string());
  return env;
}

// Starts argv[0] in `folder`, returns the seconds until a line starting with
// "Selection: " arrives on its output (negative when it never does), then
// lets the process end on its own (untimed).
double SecondsToTitle(const std::vector<std::string>& args, const std::string& folder) {
  static const std::vector<std::string> env = RunEnvironment();
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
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
    return -1;
  }
  double seconds = -1;
  std::string out;
  char buf[4096];
  bool bOpen = true;
  while (bOpen) {
    pollfd pfd{fds[0], POLLIN, 0};
    if (::poll(&pfd, 1, 60000) <= 0) break;  // a program that hangs is ended below
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (seconds < 0) {
      const size_t at = out.find("Selection: ");
      if (at != std::string::npos && (at == 0 || out[at - 1] == '\n') && out.find('\n', at) != std::string::npos)
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
  }
  ::close(fds[0]);
  if (seconds < 0) ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return seconds;
}

void TimeRuns(benchmark::State& state, const std::vector<std::string>& args, const std::string& folder) {
  for (auto _ : state) {
    const double seconds = SecondsToTitle(args, folder);
    if (seconds < 0) {
      state.SkipWithError("the program never printed its window's title");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

void Register() {
  const std::filesystem::path program = STARTUP_PROGRAM;
  const std::string folder = program.parent_path().string();
  const std::string png = (std::filesystem::temp_directory_path() / "startup-bench-no-such-folder" / "x.png").string();
  const std::vector<std::string> selection = {program.string(), "--smoke", png,
                                              (program.parent_path() / "Projects" / "Demo.vrf").string()};
  const std::vector<std::string> bare = {STARTUP_BARE_DIALOG};
  suitebench::RatioBenchmark(
      "Start-up on the demo project", 1.5,
      [selection, folder](benchmark::State& state) { TimeRuns(state, selection, folder); },
      [bare, folder](benchmark::State& state) { TimeRuns(state, bare, folder); },
      [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Iterations(1)->Repetitions(30); });
}

}  // namespace

// Each repetition is one start, the program's and the bare dialog's in a random
// order among each other; the medians of the starts are compared.
SUITE_BENCHMARK_MAIN_INTERLEAVED(Register)
