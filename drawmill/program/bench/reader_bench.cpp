// Reading a large project (50 systems, 3,000 indoor units, written by the
// fixture tool) with the drafting program's reader, against opening the same
// tree data file alone in the same run; medians of five repetitions, the
// two sides' repetitions in a random order among each other.
#include <filesystem>

#include "IDPEx.h"
#include "Project.h"
#include "testsupport/BenchRatio.h"
#include "win/paths.h"

namespace {

CString LargeProject() {
  return CString(port::WindowsPath((std::filesystem::path(DRAWMILL_FIXTURE_DIR) / "large.vrf").string()).c_str());
}

// Each side runs twice untimed before it is timed: the first runs of a
// process grow its heap (tens of megabytes of fresh pages), a cost that the
// side run first would otherwise pay alone.
template <class Run>
void WarmUp(Run run) {
  for (int i = 0; i < 2; ++i) run();
}

void Register() {
  suitebench::RatioBenchmark(
      "OpenProjectData_large", 3.0,
      [](benchmark::State& state) {
        const CString szPath = LargeProject();
        WarmUp([&] {
          CProject project;
          project.OpenProjectData(szPath);
        });
        for (auto _ : state) {
          CProject project;
          project.OpenProjectData(szPath);
          if (project.GetUnitSystemCount() != 50) state.SkipWithError("the large project was not read");
        }
      },
      [](benchmark::State& state) {
        const CString szPath = LargeProject();
        WarmUp([&] {
          CIDPEx tree;
          tree.Open(szPath);
        });
        for (auto _ : state) {
          CIDPEx tree;
          benchmark::DoNotOptimize(tree.Open(szPath));
        }
      },
      [](benchmark::internal::Benchmark* p) { p->Iterations(5)->Repetitions(5); });
}

}  // namespace

SUITE_BENCHMARK_MAIN_INTERLEAVED(Register)
