// Benchmarks measured against a baseline in the same run.
//
// RatioBenchmark registers two Google benchmarks, the subject "name" and its
// baseline "name/baseline". SUITE_BENCHMARK_MAIN(registerFn) runs them as any
// Google benchmark program does (the usual --benchmark_* options apply) and then
// prints one line per pair: the subject's time per iteration, the baseline's,
// their ratio and the target the ratio should stay at or under. With
// repetitions the median of each is taken.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace suitebench {

// The short check (--check on the command line, as the tests run a benchmark):
// each benchmark runs once (one repetition of one iteration), a program
// registers only its smaller problems (it asks Checking()), no target is
// judged, and the run fails when a benchmark reports an error, a time that is
// not a positive finite figure or a counter that is not finite, or when a
// pair's two sides did not both run. The full run is scripts/bench.sh.
inline bool& CheckingFlag() {
  static bool s_bChecking = false;
  return s_bChecking;
}
inline bool Checking() { return CheckingFlag(); }

// Applies the check's one run to a benchmark (RatioBenchmark does it; a
// program calls it for what it registers itself); b otherwise.
inline benchmark::internal::Benchmark* Configured(benchmark::internal::Benchmark* b) {
  if (Checking()) b->Repetitions(1)->Iterations(1);
  return b;
}

// A warm-up and a least time of a benchmark's run, which the check leaves out
// (a benchmark with either cannot be given its one iteration).
inline benchmark::internal::Benchmark* WarmUp(benchmark::internal::Benchmark* b, double seconds) {
  return Checking() ? b : b->MinWarmUpTime(seconds);
}
inline benchmark::internal::Benchmark* MinTime(benchmark::internal::Benchmark* b, double seconds) {
  return Checking() ? b : b->MinTime(seconds);
}

// The target of a pair printed for reading only (a part of a whole that has
// the target): its ratio is shown, never judged.
inline constexpr double kNoTarget = 0;

struct Pair {
  std::string name;
  double target;
  // The benchmarks compared, when they are not "name" and "name/baseline".
  std::string subject;
  std::string baseline;
  // How many doublings of the problem lie between baseline and subject: the
  // ratio printed is the growth per doubling (1 when they are one apart).
  double doublings = 1;
  // When given, the plain doing of each side's work, measured in the same
  // run: the growth printed is the subject's beyond theirs (see
  // CompareGrowthBeyondPlain).
  std::string subjectPlain;
  std::string baselinePlain;
};

inline std::vector<Pair>& Pairs() {
  static std::vector<Pair> pairs;
  return pairs;
}

// configure, when given, is applied to both benchmarks (iterations, repetitions...).
template <class Subject, class Baseline>
void RatioBenchmark(const std::string& name, double target, Subject subject, Baseline baseline,
                    const std::function<void(benchmark::internal::Benchmark*)>& configure = {}) {
  Pairs().push_back({name, target, {}, {}, 1, {}, {}});
  benchmark::internal::Benchmark* a = benchmark::RegisterBenchmark(name.c_str(), subject);
  benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark((name + "/baseline").c_str(), baseline);
  for (benchmark::internal::Benchmark* p : {a, b}) {
    p->Unit(benchmark::kMicrosecond);
    if (configure) configure(p);
    Configured(p);
  }
}

// Compares two benchmarks registered elsewhere, such as one size of a problem
// against half of it: the growth of the time per doubling. With doublings,
// the sizes lie that many doublings apart (2 for four times the size) and the
// growth per doubling is printed.
inline void CompareBenchmarks(const std::string& name, double target, const std::string& subject,
                              const std::string& baseline, double doublings = 1) {
  Pairs().push_back({name, target, subject, baseline, doublings, {}, {}});
}

// As CompareBenchmarks, for work whose time the machine's state prices
// beyond its size (the first touch of fresh memory on a virtual machine, the
// disk): subjectPlain and baselinePlain do each side's work the plainest way
// in the same run, and the growth per doubling printed is the subject's with
// what the plain work grows beyond doubling taken out,
// 2 x ((subject / subjectPlain) / (baseline / baselinePlain)) ^ (1 / doublings):
// it shows what the subject adds to the plain work, never the machine.
inline void CompareGrowthBeyondPlain(const std::string& name, double target, const std::string& subject,
                                     const std::string& subjectPlain, const std::string& baseline,
                                     const std::string& baselinePlain, double doublings) {
  Pairs().push_back({name, target, subject, baseline, doublings, subjectPlain, baselinePlain});
}

// A baseline for lookups of a known text: the text found in an in-memory map
// of a few texts and its translation copied out.
inline void MapLookup(benchmark::State& state) {
  std::unordered_map<std::wstring, std::wstring> map;
  for (const wchar_t* psz : {L"Yes", L"No", L"Cancel", L"Ok", L"OK", L"Select", L"Total", L"Room", L"Outdoor unit"})
    map[psz] = psz;
  const std::wstring key = L"Cancel";
  for (auto _ : state) {
    auto it = map.find(key);
    std::wstring result = it == map.end() ? key : it->second;
    benchmark::DoNotOptimize(result);
  }
}

// Runs step(i) for i = 0 .. nCount - 1 on a fixture made afresh for each run
// (makeFixture returns it; it ends when the run does) and times only steps
// [nFrom, nFrom + nTimed): a slice late in a run against one early in it shows
// whether the cost of a step grows. The counter avg_ms_per_step gives the
// average over the whole run.
template <class MakeFixture, class Step>
void TimeSlice(benchmark::State& state, int nCount, int nFrom, int nTimed, MakeFixture makeFixture, Step step) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      auto fixture = makeFixture();
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < nCount; ++i) {
        if (i == nFrom) state.ResumeTiming();
        step(i);
        if (i == nFrom + nTimed - 1) state.PauseTiming();
      }
      const double dbSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      state.counters["steps"] = nCount;
      state.counters["avg_ms_per_step"] = dbSeconds * 1e3 / nCount;
    }
    state.ResumeTiming();
  }
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      const std::string& name = run.run_name.function_name;
      if (run.error_occurred) {
        Fault(name + ": " + run.error_message);
        continue;
      }
      if (run.iterations <= 0) continue;
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      if (!(std::isfinite(seconds) && seconds > 0)) Fault(name + ": a time of " + std::to_string(seconds) + " s");
      for (const auto& [counter, value] : run.counters)
        if (!std::isfinite(value.value))
          Fault(name + ": the counter " + counter + " is " + std::to_string(value.value));
      m_seconds[name].push_back(seconds);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Prints the pairs; false when a ratio is above its target.
  bool PrintRatios() {
    bool ok = true;
    std::printf("\n%-44s %14s %14s %8s %8s\n", "subject", "time", "baseline", "ratio", "target");
    for (const Pair& pair : Pairs()) {
      const std::string subjectName = pair.subject.empty() ? pair.name : pair.subject;
      const std::string baselineName = pair.baseline.empty() ? pair.name + "/baseline" : pair.baseline;
      const double subject = Median(subjectName);
      const double baseline = Median(baselineName);
      if (Checking())
        for (const std::string& side : {subjectName, baselineName, pair.subjectPlain, pair.baselinePlain})
          if (!side.empty() && Median(side) <= 0) Fault(pair.name + ": " + side + " has no time");
      if (subject < 0 || baseline <= 0) continue;  // filtered out or failed
      double ratio = pair.doublings == 1 ? subject / baseline : std::pow(subject / baseline, 1 / pair.doublings);
      if (!pair.subjectPlain.empty()) {
        const double subjectPlain = Median(pair.subjectPlain), baselinePlain = Median(pair.baselinePlain);
        if (subjectPlain <= 0 || baselinePlain <= 0) continue;
        ratio = 2 * ratio / std::pow(subjectPlain / baselinePlain, 1 / pair.doublings);
      }
      if (Checking() && !(std::isfinite(ratio) && ratio > 0))
        Fault(pair.name + ": a ratio of " + std::to_string(ratio));
      if (pair.target <= kNoTarget) {
        std::printf("%-44s %14s %14s %8.2f %8s\n", pair.name.c_str(), Time(subject).c_str(), Time(baseline).c_str(),
                    ratio, "-");
        continue;
      }
      // A check's one run on a machine doing other work judges no target.
      const bool above = ratio > pair.target && !Checking();
      ok = ok && !above;
      std::printf("%-44s %14s %14s %8.2f %8.2f%s\n", pair.name.c_str(), Time(subject).c_str(), Time(baseline).c_str(),
                  ratio, pair.target, above ? "  ABOVE TARGET" : "");
    }
    return ok;
  }

  // What the check found wrong, each said once.
  const std::vector<std::string>& Faults() const { return m_faults; }

 private:
  void Fault(const std::string& what) {
    if (std::find(m_faults.begin(), m_faults.end(), what) == m_faults.end()) m_faults.push_back(what);
  }

  double Median(const std::string& name) {
    auto it = m_seconds.find(name);
    if (it == m_seconds.end() || it->second.empty()) return -1;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }

  static std::string Time(double seconds) {
    char text[32];
    if (seconds >= 1e-3)
      std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    else if (seconds >= 1e-6)
      std::snprintf(text, sizeof text, "%.3f us", seconds * 1e6);
    else
      std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
    return text;
  }

  std::map<std::string, std::vector<double>> m_seconds;
  std::vector<std::string> m_faults;
};

// Runs the registered benchmarks; the exit status stays 0 when a ratio is above
// its target (the figures are for people; machines differ). With --check, the
// short check: the exit status is 1 when it finds a figure wrong or missing.
inline int Main(int argc, char** argv, void (*registerFn)()) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::string(argv[i]) == "--check")
      CheckingFlag() = true;
    else
      args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  args.push_back(nullptr);
  registerFn();
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  RatioReporter reporter;
  const size_t nRun = benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  if (!Checking()) return 0;
  std::vector<std::string> faults = reporter.Faults();
  if (nRun == 0) faults.push_back("no benchmark ran");
  for (const std::string& fault : faults) std::printf("check: %s\n", fault.c_str());
  std::printf("check: %s\n", faults.empty() ? "every benchmark ran once, its figures sane" : "FAILED");
  return faults.empty() ? 0 : 1;
}

// As Main, with the repetitions of all benchmarks run in a random order among
// each other, so that a machine that slows down or speeds up during the run
// weighs on a subject and its baseline alike (a later option given on the
// command line wins).
inline int MainInterleaved(int argc, char** argv, void (*registerFn)()) {
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave);
  int n = static_cast<int>(args.size());
  args.push_back(nullptr);
  return Main(n, args.data(), registerFn);
}

}  // namespace suitebench

#define SUITE_BENCHMARK_MAIN(registerFn) \
  int main(int argc, char** argv) { return suitebench::Main(argc, argv, registerFn); }
#define SUITE_BENCHMARK_MAIN_INTERLEAVED(registerFn) \
  int main(int argc, char** argv) { return suitebench::MainInterleaved(argc, argv, registerFn); }
