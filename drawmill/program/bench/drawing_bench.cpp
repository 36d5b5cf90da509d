// The piping and wiring drawings of a 64-unit system (a binary tree of branch
// joints, six levels deep), through the document and the drawing writer with
// the question answered No, against exporting a plotter of the same entities
// through the document alone in the same run. A third figure is the layout
// and the symbols without the export.
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "AHUGeoPlotter.h"
#include "Composition.h"
#include "DwgDocument.h"
#include "EquipmentMap.h"
#include "FileTools.h"
#include "Project.h"
#include "UnitSystem.h"
#include "port/responder.h"
#include "testsupport/BenchRatio.h"
#include "testsupport/TempFolder.h"
#include "win/largeblocks.h"

namespace fs = std::filesystem;

namespace {

// A joint per inner node, an indoor unit per leaf; every pipe numbered.
CEquipmentMap* Branch(CUnitSystem& system, int nDepth, int& nPipe, int& nJoint) {
  CEquipmentMap* pNode = nullptr;
  if (nDepth == 0) {
    auto* pUnit = new CInUnitMap;
    pUnit->m_szModel = L"WAL-28";
    pUnit->m_szNo.Format(L"IDU%d", nPipe);
    pUnit->m_nControlZoneNo = 1 + nPipe % 5;
    pNode = pUnit;
  } else {
    auto* pJoint = new CMP2Map;
    pJoint->m_nNo = ++nJoint;
    pJoint->m_szModel = L"BJ-1";
    pNode = pJoint;
  }
  pNode->SetUnitSystem(&system);
  system.m_ArrayEquipmentMap.Add(pNode);
  pNode->m_strLabelLength.Format(L"(%d)3.0m", ++nPipe);
  pNode->m_strLabelDN = L"%%C12.7,%%C6.35";
  if (nDepth > 0) {
    pNode->SetOutlet(0, Branch(system, nDepth - 1, nPipe, nJoint));
    pNode->SetOutlet(1, Branch(system, nDepth - 1, nPipe, nJoint));
  }
  return pNode;
}

struct Fixture {
  explicit Fixture(int nDepth = 6) : system(0) {
    project.m_szProjectName = L"Benchmark";
    system.m_szSystemName = L"System1";
    system.m_nConnectPipeStyle = -1;
    auto* pOutdoor = new COutUnitMap;
    pOutdoor->m_pOutUnit = &system.m_OutUnit;
    pOutdoor->SetUnitSystem(&system);
    system.m_ArrayEquipmentMap.Add(pOutdoor);
    int nPipe = 0, nJoint = 0;
    pOutdoor->SetOutlet(0, Branch(system, nDepth, nPipe, nJoint));
  }
  CProject project;
  CUnitSystem system;
  testsupport::TempFolder folder;
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

// The same tree nine and ten levels deep (512 and 1,024 units).
Fixture& LargeFixture(int nDepth) {
  static Fixture nine(9), ten(10);
  return nDepth == 9 ? nine : ten;
}

const AcGePoint3d kOrigin(2000, -2000, 0);

// The whole drawing: copy of the template, layout, symbols, export, save.
void WholeDrawing(benchmark::State& state, bool bPiping) {
  Fixture& f = TheFixture();
  const CString szOutput = f.folder.Win("drawing.dxf");
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(fs::path(SUITE_BIN_DIR) / "Frame.dxf", f.folder.Path() / "drawing.dxf",
                  fs::copy_options::overwrite_existing);
    port::CScriptedResponder script;
    script.OnMessageBox(IDNO);
    state.ResumeTiming();
    CDwgDocument document(szOutput, &f.system, kOrigin);
    if (bPiping)
      document.MakePipingDrawing();
    else
      document.MakeWiringDrawing();
  }
}

// The same entities exported through the document alone.
void ExportOnly(benchmark::State& state, bool bPiping) {
  Fixture& f = TheFixture();
  const CString szOutput = f.folder.Win("export.dxf");
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(fs::path(SUITE_BIN_DIR) / "Frame.dxf", f.folder.Path() / "export.dxf",
                  fs::copy_options::overwrite_existing);
    port::CScriptedResponder script;
    script.OnMessageBox(IDNO);
    auto plotter = std::make_unique<CAHUGeoPlotter>();
    if (bPiping)
      ComposePipingDrawing(&f.system, kOrigin, plotter.get());
    else
      ComposeWiringDrawing(&f.system, kOrigin, plotter.get());
    state.ResumeTiming();
    CDwgDocument document(szOutput, &f.system, kOrigin);
    document.FinishDrawing(plotter.get(), nullptr);
  }
}

void Register() {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The heap as the drafting program prepares it as it starts: memory freed
  // at the heap's top stays, instead of going back to the system after every
  // drawing and being faulted in again, page by page, by the next one.
  port::PrepareProgramHeap();
  auto config = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond);
    b->Iterations(10);
  };
  for (bool bPiping : {true, false}) {
    suitebench::RatioBenchmark(
        bPiping ? "Piping drawing of 64 units" : "Wiring drawing of 64 units", 3.0,
        [bPiping](benchmark::State& state) { WholeDrawing(state, bPiping); },
        [bPiping](benchmark::State& state) { ExportOnly(state, bPiping); }, config);
  }
  auto* pPiping = benchmark::RegisterBenchmark("Layout and symbols of 64 units, piping", [](benchmark::State& state) {
    for (auto _ : state) {
      CAHUGeoPlotter plotter;
      ComposePipingDrawing(&TheFixture().system, kOrigin, &plotter);
    }
  });
  suitebench::Configured(pPiping->Unit(benchmark::kMillisecond));
  auto* pWiring = benchmark::RegisterBenchmark("Layout and symbols of 64 units, wiring", [](benchmark::State& state) {
    for (auto _ : state) {
      CAHUGeoPlotter plotter;
      ComposeWiringDrawing(&TheFixture().system, kOrigin, &plotter);
    }
  });
  suitebench::Configured(pWiring->Unit(benchmark::kMillisecond));
  // The piping layout with its labels and lists grows with the tree, not
  // with its square: the time per doubling from 512 to 1,024 units. Its work
  // does (instructions and cache misses counted under a simulator both grow
  // 2.0 times); its time is shared with the machine. Without the program's
  // heap each drawing's memory went back to the system and was faulted in
  // again by the next (70,000 page faults in a run against 3,000 with it, at
  // 20 to 55 us a page on this virtual machine), which weighed more on the
  // larger sizes; and half of the time is the file system's (each indoor unit
  // looks for its block setting and file), whose price other programs
  // change. So the two sizes' runs, short and many, alternate in a random
  // order, a change of load weighing on both alike, and their medians are
  // compared. Three runs of each, one size after the other, read 1.45 alone
  // and 3.42 beside the other tests.
  for (int nDepth : {9, 10}) {
    benchmark::internal::Benchmark* pLayout = benchmark::RegisterBenchmark(
        nDepth == 9 ? "Piping layout and symbols of 512 units" : "Piping layout and symbols of 1024 units",
        [nDepth](benchmark::State& state) {
          Fixture& f = LargeFixture(nDepth);
          for (auto _ : state) {
            CAHUGeoPlotter plotter;
            ComposePipingDrawing(&f.system, kOrigin, &plotter);
          }
        });
    suitebench::Configured(suitebench::MinTime(pLayout->Unit(benchmark::kMillisecond)->Repetitions(25), 0.1));
  }
  suitebench::CompareBenchmarks("Piping layout, growth from 512 to 1024 units", 2.2,
                                "Piping layout and symbols of 1024 units", "Piping layout and symbols of 512 units");
}

}  // namespace

SUITE_BENCHMARK_MAIN_INTERLEAVED(Register)
