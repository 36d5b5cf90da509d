// Start-up of the program as a person starts it with the demo project, against
// a bare Qt dialog shown the same way. Each run starts the program as a new
// process (offscreen platform) and times it until it prints its window's title
// ("Selection: ..."), which the program does once its main window is up, its
// start-up request handled and the project open. The smoke run's picture is
// given a folder that does not exist, so the program ends right after the
// title without grabbing anything; what follows the title is never timed.
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/BenchRatio.h"
#include "testsupport/ProgramRun.h"

namespace {

// Starts the program in `folder` and returns the seconds until a line starting
// with "Selection: " arrives on its output (negative when it never does); the
// process then ends on its own (untimed).
double SecondsToTitle(const std::vector<std::string>& args, const std::string& folder) {
  return testsupport::SecondsToLine(testsupport::RunTimedLines(args, folder), "Selection: ");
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
