// Cost of the translation library: a known text against a lookup in an
// in-memory map, and new texts (each added as a row) early and late in a run of
// many, which shows whether the cost per text grows with the table. Runs on a
// copy of the program folder's Language.db3 (run the benchmark there, or give
// the database's path in POLYGLOT_BENCH_DB).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Polyglot.h"
#include "testsupport/BenchRatio.h"

namespace {

namespace fs = std::filesystem;

// A fresh copy of the database in a temporary folder, removed afterwards.
class CDatabaseCopy {
 public:
  CDatabaseCopy() {
    char szTemplate[] = "/tmp/polyglot_benchXXXXXX";
    m_folder = mkdtemp(szTemplate);
    const char* pszSource = getenv("POLYGLOT_BENCH_DB");
    fs::copy_file(pszSource ? pszSource : "Language.db3", m_folder / "Language.db3");
    m_path = (m_folder / "Language.db3").wstring();
  }
  ~CDatabaseCopy() { fs::remove_all(m_folder); }
  const wchar_t* Path() const { return m_path.c_str(); }

 private:
  fs::path m_folder;
  std::wstring m_path;
};

// New texts in one run; POLYGLOT_BENCH_TEXTS changes it.
int NewTextCount() {
  const char* psz = getenv("POLYGLOT_BENCH_TEXTS");
  return psz ? std::max(100, atoi(psz)) : 10000;
}

void KnownText(benchmark::State& state, bool bStrip) {
  CDatabaseCopy db;
  PolyglotStartup(db.Path());
  // As the libraries call it: the quoted text for Translate.
  const CString strText = bStrip ? L"\"Cancel\"" : L"Cancel";
  for (auto _ : state) {
    CString strResult = bStrip ? Translate(strText) : TTranslate(strText);
    benchmark::DoNotOptimize(strResult);
  }
  PolyglotShutdown();
}

// The library started on a fresh copy of the database, and ended.
struct CStartedCopy {
  CStartedCopy() { PolyglotStartup(db.Path()); }
  ~CStartedCopy() { PolyglotShutdown(); }
  CDatabaseCopy db;
};

// New texts; times texts [nFrom, nFrom + nTimed) of a run.
void NewTexts(benchmark::State& state, int nFrom, int nTimed) {
  suitebench::TimeSlice(
      state, NewTextCount(), nFrom, nTimed, [] { return std::make_unique<CStartedCopy>(); },
      [](int i) {
        CString strText;
        strText.Format(L"New text number %d of the benchmark", i);
        benchmark::DoNotOptimize(Translate(strText));
      });
}

void Register() {
  suitebench::RatioBenchmark(
      "Translate, known text", 5, [](benchmark::State& state) { KnownText(state, true); }, suitebench::MapLookup);
  suitebench::RatioBenchmark(
      "TTranslate, known text", 5, [](benchmark::State& state) { KnownText(state, false); }, suitebench::MapLookup);
  // The last tenth of the new texts against the first tenth: a flat cost per text is linear.
  const int nTenth = NewTextCount() / 10;
  suitebench::RatioBenchmark(
      "Translate, new texts (last tenth vs first)", 1.5,
      [nTenth](benchmark::State& state) { NewTexts(state, 9 * nTenth, nTenth); },
      [nTenth](benchmark::State& state) { NewTexts(state, 0, nTenth); },
      [](benchmark::internal::Benchmark* b) { b->Iterations(1)->Unit(benchmark::kMillisecond); });
  // One dialog that brings 1,000 texts the database does not hold yet, as a
  // new dialog's first showing does: each should cost under 1 ms
  // (avg_ms_per_step).
  benchmark::RegisterBenchmark("Translate, 1,000 new texts of one dialog",
                               [](benchmark::State& state) {
                                 suitebench::TimeSlice(
                                     state, 1000, 0, 1000, [] { return std::make_unique<CStartedCopy>(); },
                                     [](int i) {
                                       CString strText;
                                       strText.Format(L"Text %d of a new dialog", i);
                                       benchmark::DoNotOptimize(Translate(strText));
                                     });
                               })
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

SUITE_BENCHMARK_MAIN(Register)
