// Cost of the controller page on projects of 200 and 800 systems of four
// indoor units (800 and 3,200 rows): from the page being shown, which
// rebuilds its grids, until the event loop has nothing left to do (the page
// drawn). Against the grid alone: the same rows' texts written into a plain
// grid of the page's columns, as large, and drawn once (target 6; the page
// also reads its units, controllers and pictures). The growth per doubling
// of the systems has the target 2.2. Each run also reports its seconds
// against the time a person should wait at most (1 s at 800 systems), the
// processor time it took, and the longest step of the event loop (the
// window answers between steps). Runs in a temporary program folder with a
// copy of the product database and the pictures (run the benchmark in the
// program folder).
#include <benchmark/benchmark.h>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "ControllerProjects.h"
#include "DrawingDlg.h"
#include "ElectricSelectionDlg.h"
#include "GridCtrl.h"
#include "MainWinRes.h"
#include "ProductDbCopy.h"
#include "testsupport/BenchRatio.h"

namespace {

constexpr int kUnitsPerSystem = 4;

// The processor time of the process so far, in seconds.
double ProcessorSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The event loop's steps, each from its waking to its next wait; a step also
// ends where the work timed by hand ends.
class CLoopSteps {
 public:
  CLoopSteps() {
    QAbstractEventDispatcher* pDispatcher = QAbstractEventDispatcher::instance();
    if (pDispatcher == nullptr) return;
    m_waits = QObject::connect(pDispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] { Step(); });
    m_wakes = QObject::connect(pDispatcher, &QAbstractEventDispatcher::awake,
                               [this] { m_last = std::chrono::steady_clock::now(); });
  }
  ~CLoopSteps() {
    QObject::disconnect(m_waits);
    QObject::disconnect(m_wakes);
  }
  void Start() {
    m_last = std::chrono::steady_clock::now();
    m_dbLongest = 0;
  }
  void Step() {
    const auto now = std::chrono::steady_clock::now();
    m_dbLongest = std::max(m_dbLongest, std::chrono::duration<double>(now - m_last).count());
    m_last = now;
  }
  // Runs the event loop until it has nothing left to do.
  void RunUntilIdle() {
    QAbstractEventDispatcher* pDispatcher = QAbstractEventDispatcher::instance();
    for (bool bWork = true; bWork; Step()) {
      port::PumpMessages();
      bWork = pDispatcher != nullptr && pDispatcher->processEvents(QEventLoop::AllEvents);
    }
  }
  double Longest() const { return m_dbLongest; }

 private:
  QMetaObject::Connection m_waits, m_wakes;
  std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
  double m_dbLongest = 0;
};

// The demo database's copy and its pictures in a temporary program folder,
// the controller page in a window, and projects of several sizes made on
// first use.
class CPageFixture {
 public:
  CPageFixture() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::copy(fs::path("pic"), m_db.Folder() / "pic", fs::copy_options::recursive, ec);
    if (ec) {
      fprintf(stderr, "controller_page_bench: pic could not be copied (run in the program folder)\n");
      exit(1);
    }
    m_db.Main().ReadProductCatalogue();
    g_pDrawingDlg = &m_drawing;
    if (!m_host.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1280, 800), nullptr, 0) ||
        !m_page.Create(IDD_ELECTRIC_SELECTION, &m_host)) {
      fprintf(stderr, "controller_page_bench: the page cannot be made\n");
      exit(1);
    }
    m_page.MoveWindow(0, 0, 1280, 800);
    m_page.m_ControlSystemCatalogue.ReadControlSystemCatalogue();
  }
  ~CPageFixture() {
    g_pProject = nullptr;
    g_pDrawingDlg = nullptr;
  }

  // The project of nSystems systems, made the current one.
  void Use(int nSystems) {
    std::unique_ptr<CProject>& pProject = m_projects[nSystems];
    if (!pProject) {
      pProject = std::make_unique<CProject>();
      for (int i = 0; i < nSystems; i++) {
        const std::wstring name = L"S" + std::to_wstring(i + 1);
        AddSystem(*pProject, name.c_str(), SeriesKind::Recovery, {L"HRX-224"}, kUnitsPerSystem);
      }
    }
    g_pProject = pProject.get();
    m_drawing.m_pUnitSystem = pProject->m_ArrayUnitSystem[0];
  }
  // Shows the page as the main window does (hidden first, then shown).
  void Show() {
    m_page.ShowWindow(SW_HIDE);
    m_page.ShowWindow(SW_SHOW);
  }
  CElectricSelectionDlg& Page() { return m_page; }
  CWnd& Host() { return m_host; }

 private:
  CProductDbCopy m_db;
  CDrawingDlg m_drawing;
  CWnd m_host;
  CElectricSelectionDlg m_page;
  std::map<int, std::unique_ptr<CProject>> m_projects;
};

CPageFixture& Fixture() {
  static CPageFixture* s_pFixture = new CPageFixture();
  return *s_pFixture;
}

void ShowPage(benchmark::State& state, int nSystems, double dbTargetSeconds) {
  CPageFixture& f = Fixture();
  f.Use(nSystems);
  CLoopSteps steps;
  steps.RunUntilIdle();
  double dbSeconds = 0, dbProcessor = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double dbProcessorStart = ProcessorSeconds();
    steps.Start();
    f.Show();
    steps.Step();
    steps.RunUntilIdle();
    dbSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    dbProcessor = ProcessorSeconds() - dbProcessorStart;
    state.SetIterationTime(dbSeconds);
  }
  if (f.Page().m_Grid.GetRowCount() != 1 + nSystems * kUnitsPerSystem)
    state.SkipWithError("the page does not show every unit");
  state.counters["rows"] = f.Page().m_Grid.GetRowCount();
  state.counters["seconds"] = dbSeconds;
  state.counters["target_seconds"] = dbTargetSeconds;
  state.counters["processor_seconds"] = dbProcessor;
  state.counters["longest_step_ms"] = steps.Longest() * 1e3;
}

// The page's rows written into a plain grid of its size and columns, and
// drawn once.
void FillGrid(benchmark::State& state, int nSystems) {
  CPageFixture& f = Fixture();
  f.Use(nSystems);
  f.Show();
  CLoopSteps steps;
  steps.RunUntilIdle();
  CGridCtrl& page = f.Page().m_Grid;
  const int nRows = page.GetRowCount(), nCols = page.GetColumnCount();
  CRect rc;
  page.GetWindowRect(&rc);
  double dbProcessor = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double dbProcessorStart = ProcessorSeconds();
    steps.Start();
    {
      CGridCtrl grid;
      grid.Create(CRect(0, 0, rc.Width(), rc.Height()), &f.Host(), 4000);
      grid.SetColumnCount(nCols);
      grid.SetFixedRowCount(1);
      grid.SetRowCount(nRows);
      for (int r = 0; r < nRows; r++)
        for (int c = 0; c < nCols; c++) grid.SetItemText(r, c, page.GetItemText(r, c));
      grid.UpdateWindow();
      steps.Step();
      steps.RunUntilIdle();
      grid.DestroyWindow();
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    dbProcessor = ProcessorSeconds() - dbProcessorStart;
  }
  state.counters["processor_seconds"] = dbProcessor;
  state.counters["longest_step_ms"] = steps.Longest() * 1e3;
}

std::string Name(int nSystems) {
  return "Controller page, " + std::to_string(nSystems) + " systems of " + std::to_string(kUnitsPerSystem) + " units";
}

void Register() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const struct {
    int nSystems;
    double dbSeconds;
  } sizes[] = {{200, 0.25}, {800, 1.0}};
  for (const auto& s : sizes) {
    if (suitebench::Checking() && s.nSystems != sizes[0].nSystems) continue;  // the check: the smaller project
    suitebench::RatioBenchmark(
        Name(s.nSystems), 6, [s](benchmark::State& state) { ShowPage(state, s.nSystems, s.dbSeconds); },
        [s](benchmark::State& state) { FillGrid(state, s.nSystems); },
        [](benchmark::internal::Benchmark* b) {
          b->Repetitions(3)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
        });
  }
  // Linear in the systems: two doublings apart.
  if (!suitebench::Checking())
    suitebench::CompareBenchmarks("Controller page growth per doubling, 800 systems", 2.2, Name(800), Name(200), 2);
}

}  // namespace

SUITE_BENCHMARK_MAIN(Register)
