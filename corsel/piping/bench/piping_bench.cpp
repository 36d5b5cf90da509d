// Cost of the whole-system piping calculation of a 64-unit system (a binary
// tree of 63 branch joints on the demo's largest combination) and of its
// parts, the design checks, the pipe sizing, the additional charge and the
// capacity step, each against one "select *" through Adolink of every table
// the run reads; and the pipe sizing of a chain of 512 units against one of
// 256 (the growth per doubling). Runs on a copy of the program folder's
// product database (run the benchmark in the program folder).
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <memory>

#include "PipePermittedPara.h"
#include "PipingCalculation.h"
#include "PipingSystemBuilder.h"
#include "ProductCatalogue.h"
#include "ProductDbCopy.h"
#include "port/responder.h"
#include "testsupport/BenchRatio.h"

namespace {

// The tables a run of the benchmark's system reads.
const wchar_t* const kTables[] = {
    L"_INDEX",       L"ODU_HPX_COMBINATION", L"IDU_CS1",         L"HPX_450_C",          L"HPX_450_H",
    L"_PipeDimension", L"_PERMITTED",        L"_AdditionalCharge", L"_Metric",          L"_Branch_part_Tolvane",
    L"__rule_unit_type", L"_fix_connect_odu", L"ZJT",            L"tb_zjt",             L"tb_zjt_cal_items",
    L"_MSModel",     L"__rule_connect_fresh_unit_condition",     L"_ProhibitLinkAhuKit"};

// The calculation with its design checks reachable.
class CBenchCalculation : public CPipingCalculation {
 public:
  int Checks() {
    if (!RunTreeChecks(false)) return 0;
    CPipePermittedPara permitted(PermittedRuleName());
    return RunPermittedChecks(permitted, false);
  }
};

// The demo product database's copy with its catalogue read, a project and the
// benchmark's system.
class CPipingFixture {
 public:
  CPipingFixture() {
    m_db.Main().ReadProductCatalogue();
    SetRatingConditions(*m_pProject);
    m_pSystem = std::make_unique<BinaryTreeSystem>(*m_pProject, 6);
    m_calc.m_pUnitSystem = m_pSystem->m_pSystem;
  }
  ~CPipingFixture() {
    m_pSystem.reset();
    m_pProject.reset();
  }

  // Calculate(1) gives 1 without any message box; the program ends otherwise.
  void CheckOnce() {
    port::CScriptedResponder script;
    const int nResult = m_calc.Calculate(1);
    if (nResult != 1 || !script.Shown().empty() || m_pSystem->m_nUnits != 64 || m_pSystem->m_nJoints != 63) {
      fprintf(stderr, "piping_bench: the system does not calculate cleanly (result %d, %zu boxes)\n", nResult,
              script.Shown().size());
      exit(1);
    }
  }

  CBenchCalculation m_calc;
  CProductDbCopy m_db;

 private:
  std::unique_ptr<CProject> m_pProject = std::make_unique<CProject>();
  std::unique_ptr<BinaryTreeSystem> m_pSystem;
};

CPipingFixture& Fixture() {
  static CPipingFixture* s_pFixture = [] {
    auto* pFixture = new CPipingFixture();
    pFixture->CheckOnce();
    return pFixture;
  }();
  return *s_pFixture;
}

void WholeRun(benchmark::State& state) {
  CPipingFixture& f = Fixture();
  for (auto _ : state) benchmark::DoNotOptimize(f.m_calc.Calculate(1));
}
void DesignChecks(benchmark::State& state) {
  CPipingFixture& f = Fixture();
  for (auto _ : state) benchmark::DoNotOptimize(f.m_calc.Checks());
}
void PipeSizing(benchmark::State& state) {
  CPipingFixture& f = Fixture();
  for (auto _ : state) benchmark::DoNotOptimize(f.m_calc.CalculatePipeEtcSize());
}
void Charge(benchmark::State& state) {
  CPipingFixture& f = Fixture();
  CString szFormula;
  for (auto _ : state) benchmark::DoNotOptimize(f.m_calc.CalculateFillerLoad(szFormula));
}
void Capacity(benchmark::State& state) {
  CPipingFixture& f = Fixture();
  for (auto _ : state) f.m_calc.CalculateActiveLoad();
}

// A chain of nUnits indoor units on the large combination: nUnits - 1 joints
// one after the other on 0.1 m pipes, each branch outlet feeding one unit on
// 1 m and the last joint's main outlet the last unit. Only the pipe sizing
// runs on it.
class CChainFixture {
 public:
  explicit CChainFixture(int nUnits) {
    SetRatingConditions(*m_pProject);
    m_pBuilder = std::make_unique<PipingSystemBuilder>(*m_pProject, L"HPX-1350", L"Chain");
    PipingSystemBuilder& b = *m_pBuilder;
    CEquipmentMap* pHolder = b.m_pOdu;
    CEquipmentMap** pSlot = &b.m_pOdu->NEXTEQUIPMENT;
    for (int i = 0; i + 1 < nUnits; i++) {
      CMP2Map* pJoint = b.Joint(*pSlot, pHolder, i == 0 ? 10 : 0.1);
      b.Indoor(pJoint->LEFT_EQUIPMENT, pJoint, L"CS1-22", 1, 0);
      pHolder = pJoint;
      pSlot = &pJoint->RIGHT_EQUIPMENT;
    }
    b.Indoor(*pSlot, pHolder, L"CS1-22", 1, 0);
    m_calc.m_pUnitSystem = b.m_pSystem;
  }
  ~CChainFixture() {
    m_pBuilder.reset();
    m_pProject.reset();
  }

  CBenchCalculation m_calc;

 private:
  std::unique_ptr<CProject> m_pProject = std::make_unique<CProject>();
  std::unique_ptr<PipingSystemBuilder> m_pBuilder;
};

void ChainSizing(benchmark::State& state, int nUnits) {
  Fixture();  // the database copy with its catalogue read
  CChainFixture chain(nUnits);
  // A chain this long breaks the length rule checked after the sizing: its
  // message box is answered, never waited for.
  port::CScriptedResponder script;
  for (auto _ : state) {
    script.OnMessageBox(IDOK);
    benchmark::DoNotOptimize(chain.m_calc.CalculatePipeEtcSize());
  }
}

// One "select *" of every table the run reads, each row walked.
void SelectEveryTable(benchmark::State& state) {
  CPipingFixture& f = Fixture();
  for (auto _ : state) {
    long nRows = 0;
    for (const wchar_t* szTable : kTables) {
      CAdoRecordSet rs(&f.m_db.Main().m_AdoConnection);
      if (!rs.Open(CString(L"select * from ") + szTable)) continue;
      for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) nRows++;
    }
    benchmark::DoNotOptimize(nRows);
  }
}

void Register() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  auto configure = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
  suitebench::RatioBenchmark("Piping calculation, whole run of 64 units", 10, WholeRun, SelectEveryTable, configure);
  suitebench::RatioBenchmark("Piping calculation, design checks", suitebench::kNoTarget, DesignChecks, SelectEveryTable, configure);
  suitebench::RatioBenchmark("Piping calculation, CalculatePipeEtcSize", suitebench::kNoTarget, PipeSizing, SelectEveryTable, configure);
  suitebench::RatioBenchmark("Piping calculation, CalculateFillerLoad", suitebench::kNoTarget, Charge, SelectEveryTable, configure);
  suitebench::RatioBenchmark("Piping calculation, CalculateActiveLoad", suitebench::kNoTarget, Capacity, SelectEveryTable, configure);
  // Pipe sizing on chains: linear when twice the units take twice the time.
  suitebench::RatioBenchmark(
      "Pipe sizing, chain of 512 units vs 256", 2.2, [](benchmark::State& state) { ChainSizing(state, 512); },
      [](benchmark::State& state) { ChainSizing(state, 256); }, configure);
}

}  // namespace

SUITE_BENCHMARK_MAIN(Register)
