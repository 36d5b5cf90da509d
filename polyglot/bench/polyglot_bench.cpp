// Cost of the translation library: a known text against a lookup in an
// in-memory map, and new texts (each added as a row) early and late in a run of
// many, which shows whether the cost per text grows with the table. Runs on a
// copy of the program folder's Language.db3 (run the benchmark there, or give
// the database's path in POLYGLOT_BENCH_DB).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unordered_map>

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

void MapLookup(benchmark::State& state) {
  std::unordered_map<std::wstring, std::wstring> map;
  for (const wchar_t* psz : {L"Yes", L"No", L"Cancel", L"Ok", L"OK", L"Select", L"Ready", L"General", L"Display"})
    map[psz] = psz;
  const std::wstring key = L"Cancel";
  for (auto _ : state) {
    auto it = map.find(key);
    std::wstring result = it == map.end() ? key : it->second;
    benchmark::DoNotOptimize(result);
  }
}

// Adds nCount new texts on a fresh database; times texts [nFrom, nFrom + nTimed).
void NewTexts(benchmark::State& state, int nFrom, int nTimed) {
  const int nCount = NewTextCount();
  for (auto _ : state) {
    state.PauseTiming();
    CDatabaseCopy db;
    PolyglotStartup(db.Path());
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < nCount; ++i) {
      if (i == nFrom) state.ResumeTiming();
      CString strText;
      strText.Format(L"New text number %d of the benchmark", i);
      benchmark::DoNotOptimize(Translate(strText));
      if (i == nFrom + nTimed - 1) state.PauseTiming();
    }
    const double dbSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["texts"] = nCount;
    state.counters["avg_ms_per_text"] = dbSeconds * 1e3 / nCount;
    PolyglotShutdown();
    state.ResumeTiming();
  }
}

void Register() {
  suitebench::RatioBenchmark(
      "Translate, known text", 5, [](benchmark::State& state) { KnownText(state, true); }, MapLookup);
  suitebench::RatioBenchmark(
      "TTranslate, known text", 5, [](benchmark::State& state) { KnownText(state, false); }, MapLookup);
  // The last tenth of the new texts against the first tenth: a flat cost per text is linear.
  const int nTenth = NewTextCount() / 10;
  suitebench::RatioBenchmark(
      "Translate, new texts (last tenth vs first)", 1.5,
      [nTenth](benchmark::State& state) { NewTexts(state, 9 * nTenth, nTenth); },
      [nTenth](benchmark::State& state) { NewTexts(state, 0, nTenth); },
      [](benchmark::internal::Benchmark* b) { b->Iterations(1)->Unit(benchmark::kMillisecond); });
}

}  // namespace

SUITE_BENCHMARK_MAIN(Register)
