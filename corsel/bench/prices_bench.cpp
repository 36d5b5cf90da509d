// Cost of loading the price list (the results page reloads it on every show
// and hide) against reading the same rows through the database wrapper.
// Run the benchmark in the program folder: it reads the demo price database.
#include <benchmark/benchmark.h>

#include "Adolink.h"
#include "PriceList.h"
#include "testsupport/BenchRatio.h"

namespace {

void LoadPriceList(benchmark::State& state) {
  for (auto _ : state) {
    CPriceList list;
    list.Load();
    if (list.GetCount() == 0) state.SkipWithError("no price database in the program folder");
    benchmark::DoNotOptimize(list.GetCount());
  }
}

// The rows themselves: the database opened, the table queried and every row's
// five texts read to the end.
void ReadPriceRows(benchmark::State& state) {
  for (auto _ : state) {
    XAdo ado;
    ado.OpenDatabase(PriceDatabasePath(), adolink::GetDatabasePassword());
    XRecord record(ado);
    record.QueryData(L"Select* from Price");
    CString sz[5];
    for (record.MoveFirst(); !record.IsEOF(); record.MoveNext()) {
      record.GetFieldValue(L"SeriesName", sz[0]);
      record.GetFieldValue(L"ProductName", sz[1]);
      record.GetFieldValue(L"Model", sz[2]);
      record.GetFieldValue(L"UnitPrice", sz[3]);
      record.GetFieldValue(L"Ratio", sz[4]);
      benchmark::DoNotOptimize(sz);
    }
  }
}

void Register() { suitebench::RatioBenchmark("CPriceList::Load, demo table", 4, LoadPriceList, ReadPriceRows); }

}  // namespace

SUITE_BENCHMARK_MAIN(Register)
