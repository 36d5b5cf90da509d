// Cost of the design library's translation table (a known text against a
// lookup in an in-memory map; new texts early and late in a run) and of the
// formula evaluator on typical rule formulas against the same logic written as
// plain C++ with its variables as locals.
// The translation runs on a copy of the program folder's product database
// (run the benchmark in the program folder).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "KTExpressCalc.h"
#include "Language.h"
#include "ProductDbCopy.h"
#include "testsupport/BenchRatio.h"

namespace {

// The translation runs in German, over the demo catalogue's texts.
constexpr wchar_t kLanguage[] = L"German";

int NewTextCount() {
  const char* psz = getenv("CORSEL_BENCH_TEXTS");
  return psz ? std::max(100, atoi(psz)) : 500;
}

void TranslateKnown(benchmark::State& state) {
  CProductDbCopy product(kLanguage);
  const CString szText = L"\"Cancel\"";
  for (auto _ : state) {
    CString szResult = TranslateString(szText);
    benchmark::DoNotOptimize(szResult);
  }
}

// New texts, each asked for twice; times texts [nFrom, nFrom + nTimed) of a run.
void TranslateNew(benchmark::State& state, int nFrom, int nTimed) {
  suitebench::TimeSlice(
      state, NewTextCount(), nFrom, nTimed, [] { return std::make_unique<CProductDbCopy>(kLanguage); },
      [](int i) {
        CString szText;
        szText.Format(L"New text number %d of the benchmark", i);
        benchmark::DoNotOptimize(TranslateString(szText));
        benchmark::DoNotOptimize(TranslateString(szText));
      });
}

// One dialog that brings 1,000 texts the table does not hold yet, each asked
// for twice, in one batch that writes them when it ends with the last text
// (timed with it): each should cost under 1 ms (avg_ms_per_step).
struct CDialogTexts {
  CProductDbCopy db{kLanguage};
  std::unique_ptr<CNewTextBatch> pBatch = std::make_unique<CNewTextBatch>();
};

void TranslateNewOfOneDialog(benchmark::State& state) {
  constexpr int kTexts = 1000;
  CDialogTexts* pCurrent = nullptr;
  suitebench::TimeSlice(
      state, kTexts, 0, kTexts,
      [&pCurrent] {
        auto pFixture = std::make_unique<CDialogTexts>();
        pCurrent = pFixture.get();
        return pFixture;
      },
      [&pCurrent](int i) {
        CString szText;
        szText.Format(L"Text %d of a new dialog", i);
        benchmark::DoNotOptimize(TranslateString(szText));
        benchmark::DoNotOptimize(TranslateString(szText));
        if (i == kTexts - 1) pCurrent->pBatch.reset();
      });
}

// --- rule formulas ---

// The same rules written as plain C++ over local variables.
struct SRule {
  const char* name;
  const wchar_t* szFormula;
  double (*pfnCompiled)(double L1, double L2, double L3);
};

double Compiled4And(double L1, double L2, double) { return L1 > 2 && L1 < 50 && L2 >= 1.5 && L2 <= 30 ? 1 : 0; }
double CompiledIfThenElse(double L1, double L2, double) { return L1 > 43 ? 0 : (L2 < -20 ? 0 : L1 + L2); }
double CompiledElseIf(double L1, double, double) { return L1 < 5 ? 1 : L1 < 10 ? 2 : L1 < 20 ? 3 : 4; }
double CompiledArithmetic(double L1, double L2, double L3) { return (L1 + L2) * 2 <= L3 - 1 ? 1 : 0; }

const SRule kRules[] = {
    {"4 comparisons joined by AND", L"L1 > 2 AND L1 < 50 AND L2 >= 1.5 AND L2 <= 30", Compiled4And},
    {"IF/THEN/ELSE", L"IF L1 > 43 THEN 0 ELSE IF L2 < -20 THEN 0 ELSE L1 + L2", CompiledIfThenElse},
    {"ELSEIF chain", L"IF L1 < 5 THEN 1 ELSEIF L1 < 10 THEN 2 ELSEIF L1 < 20 THEN 3 ELSE 4", CompiledElseIf},
    {"arithmetic over 3 variables", L"(L1 + L2) * 2 <= L3 - 1", CompiledArithmetic},
};

void Evaluate(benchmark::State& state, const SRule& rule) {
  KTExpressCalc calc;
  calc.SetVariableData(L"L1", 12.5);
  calc.SetVariableData(L"L2", 7.25);
  calc.SetVariableData(L"L3", 60);
  double dbResult = 0;
  for (auto _ : state) {
    calc.Calculate(rule.szFormula, dbResult);
    benchmark::DoNotOptimize(dbResult);
  }
}

// The rule compiled, its variables locals whose values the compiler cannot
// know (nothing is folded or hoisted out of the loop).
void Compiled(benchmark::State& state, const SRule& rule) {
  double L1 = 12.5, L2 = 7.25, L3 = 60;
  double (*volatile pfnCompiled)(double, double, double) = rule.pfnCompiled;
  for (auto _ : state) {
    benchmark::DoNotOptimize(L1);
    benchmark::DoNotOptimize(L2);
    benchmark::DoNotOptimize(L3);
    double dbResult = pfnCompiled(L1, L2, L3);
    benchmark::DoNotOptimize(dbResult);
  }
}

void Register() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  suitebench::RatioBenchmark("TranslateString, known text", 5, TranslateKnown, suitebench::MapLookup);
  const int nTenth = NewTextCount() / 10;
  suitebench::RatioBenchmark(
      "TranslateString, new texts (last tenth vs first)", 1.5,
      [nTenth](benchmark::State& state) { TranslateNew(state, 9 * nTenth, nTenth); },
      [nTenth](benchmark::State& state) { TranslateNew(state, 0, nTenth); },
      [](benchmark::internal::Benchmark* b) { b->Iterations(1)->Unit(benchmark::kMillisecond); });
  benchmark::RegisterBenchmark("TranslateString, 1,000 new texts of one dialog", TranslateNewOfOneDialog)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  for (const SRule& rule : kRules) {
    suitebench::RatioBenchmark(
        std::string("KTExpressCalc, ") + rule.name, 30, [&rule](benchmark::State& state) { Evaluate(state, rule); },
        [&rule](benchmark::State& state) { Compiled(state, rule); },
        [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kNanosecond); });
  }
}

}  // namespace

SUITE_BENCHMARK_MAIN(Register)
