// Cost of the controller rules on a project of 8 Brio systems of 32 wall
// units each (every unit with a wired, a group and a standard controller, one
// central-controller group of all systems): the series check of the whole
// project, the two match rules and the catalogue lookup for every unit, and
// the group quantity of every central model. The baseline is one
// "select *" of "_controllerMatchRule" through Adolink per unit. No rule
// result is cached, so every call runs its own query. Runs on a copy of the
// program folder's product database (run the benchmark in the program folder).
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <vector>

#include "ControlPicListDlg.h"
#include "DrawingDlg.h"
#include "ControllerProjects.h"
#include "ControllerRules.h"
#include "ProductDbCopy.h"
#include "testsupport/BenchRatio.h"

namespace {

constexpr int kSystems = 8;
constexpr int kUnitsPerSystem = 32;

class CControllersFixture {
 public:
  CControllersFixture() {
    m_db.Main().ReadProductCatalogue();
    m_page.m_ControlSystemCatalogue.ReadControlSystemCatalogue();
    auto* pGroup = new CCenterControlGroup;
    pGroup->setGroupName(L"CGroup1");
    for (int s = 0; s < kSystems; s++) {
      CString szName;
      szName.Format(L"System %d", s + 1);
      CUnitSystem* pSystem =
          AddSystem(m_project, szName, SeriesKind::Brio, {L"HPX-280", L"HPX-335"}, kUnitsPerSystem);
      for (CInUnitMap* pUnit : Indoors(*pSystem)) {
        pUnit->m_ArrayGroupController.Add(Entry(L"GRC-26", 1, 4));
        pUnit->m_ArrayStandardController.Add(Entry(L"WRC-30", 1, 1));
        pUnit->m_ArrayStandardController.Add(Entry(L"IRC-20", 1, 0, true, 1));
        m_units.push_back(pUnit);
      }
      pGroup->AddUnitSystem(pSystem);
    }
    pGroup->m_ArrayController.Add(Entry(L"CCM-16", 2, 2));
    m_project.m_CenterControllers.Add(pGroup);
    m_pGroup = pGroup;
  }

  // The project checks cleanly; the program ends otherwise.
  void CheckOnce() {
    if (m_units.size() != kSystems * kUnitsPerSystem || m_project.IsAllBrioSystem() != 1 ||
        CheckInUnitControllerSeries() != 1 || CCenterControllerCal(m_pGroup).CalculateQuantity(L"CCM-16") != 16) {
      fprintf(stderr, "controllers_bench: the project does not check as built\n");
      exit(1);
    }
  }

  CProductDbCopy m_db;
  CElectricSelectionDlg m_page;
  CProject m_project;
  CCenterControlGroup* m_pGroup = nullptr;
  std::vector<CInUnitMap*> m_units;
};

CControllersFixture& Fixture() {
  static CControllersFixture* s_pFixture = [] {
    auto* pFixture = new CControllersFixture();
    pFixture->CheckOnce();
    return pFixture;
  }();
  return *s_pFixture;
}

void SeriesCheck(benchmark::State& state) {
  Fixture();
  for (auto _ : state) benchmark::DoNotOptimize(CheckInUnitControllerSeries());
}

void CanBeSelected(benchmark::State& state) {
  CControllersFixture& f = Fixture();
  for (auto _ : state) {
    int nAllowed = 0;
    for (CInUnitMap* pUnit : f.m_units)
      nAllowed += IsCanBeSelectedForTheIDU(pUnit->m_pUnit->m_szProductName, pUnit->m_pUnit->m_szModel, L"WRC-30");
    benchmark::DoNotOptimize(nAllowed);
  }
}

void RightSelection(benchmark::State& state) {
  CControllersFixture& f = Fixture();
  CStringArray chosen;
  chosen.Add(L"WRC-30");
  chosen.Add(L"IRC-20");
  for (auto _ : state) {
    int nRight = 0;
    CString szMessage;
    for (CInUnitMap* pUnit : f.m_units)
      nRight += IsRightControllerModelSelect(pUnit->m_pUnit->m_szProductName, pUnit->m_pUnit->m_szModel, chosen,
                                             szMessage);
    benchmark::DoNotOptimize(nRight);
  }
}

void LookupEveryEntry(benchmark::State& state) {
  CControllersFixture& f = Fixture();
  const CControlSystemCatalogue& catalogue = f.m_page.m_ControlSystemCatalogue;
  for (auto _ : state) {
    int nBrio = 0;
    for (CInUnitMap* pUnit : f.m_units) {
      for (const HArrayController* pList : {&pUnit->m_ArrayGroupController, &pUnit->m_ArrayStandardController})
        for (const HController& entry : *pList) nBrio += catalogue.GetControlStyle(entry.m_szModel).m_bIsOnlyBrio;
    }
    benchmark::DoNotOptimize(nBrio);
  }
}

void GroupQuantities(benchmark::State& state) {
  CControllersFixture& f = Fixture();
  const CControlSystemCatalogue& catalogue = f.m_page.m_ControlSystemCatalogue;
  for (auto _ : state) {
    int nTotal = 0;
    for (const CControlStyle& style : catalogue.m_ZPNArray) {
      CCenterControllerCal cal(f.m_pGroup);
      nTotal += cal.CalculateQuantity(style.m_szModel);
    }
    benchmark::DoNotOptimize(nTotal);
  }
}

// One "select *" of the match-rule table per unit, each row walked.
void SelectPerUnit(benchmark::State& state) {
  CControllersFixture& f = Fixture();
  for (auto _ : state) {
    long nRows = 0;
    for (size_t i = 0; i < f.m_units.size(); i++) {
      CAdoRecordSet rs(&f.m_db.Main().m_AdoConnection);
      if (!rs.Open(L"select * from _controllerMatchRule")) continue;
      for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) nRows++;
    }
    benchmark::DoNotOptimize(nRows);
  }
}


// The controller page with its window over the same project: shown (the
// checks, the standard controllers, the grids, merges and hidden rows) and
// painted once.
struct CPageWindow {
  CWnd host;
  CDrawingDlg drawing;
};

CPageWindow& PageWindow() {
  static CPageWindow* s_pWindow = [] {
    CControllersFixture& f = Fixture();
    auto* pWindow = new CPageWindow;
    pWindow->host.CreateEx(0, nullptr, L"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1280, 800), nullptr, 0);
    if (!f.m_page.Create(IDD_ELECTRIC_SELECTION, &pWindow->host)) {
      fprintf(stderr, "controllers_bench: the controller page was not created\n");
      exit(1);
    }
    f.m_page.MoveWindow(0, 0, 1280, 800);
    g_pDrawingDlg = &pWindow->drawing;
    return pWindow;
  }();
  return *s_pWindow;
}

void ShowPage(benchmark::State& state) {
  CControllersFixture& f = Fixture();
  PageWindow();
  for (auto _ : state) {
    f.m_page.ShowWindow(SW_HIDE);
    f.m_page.ShowWindow(SW_SHOW);
    f.m_page.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    benchmark::DoNotOptimize(f.m_page.m_Grid.GetRowCount());
  }
}

// The same grids filled with the same texts and no pictures, plus one query
// of the match rules per unit.
void FillGridsPlain(benchmark::State& state) {
  CControllersFixture& f = Fixture();
  PageWindow();
  CGridCtrl& grid = f.m_page.m_Grid;
  for (auto _ : state) {
    grid.SetRowCount(1);
    grid.SetRowCount(1 + static_cast<int>(f.m_units.size()));
    int nRow = 1;
    for (CInUnitMap* pUnit : f.m_units) {
      CAdoRecordSet rs(&f.m_db.Main().m_AdoConnection);
      if (rs.Open(L"select * from _controllerMatchRule where [model] = '" + SqlText(pUnit->m_pUnit->m_szModel) + L"'"))
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        }
      for (int c = 1; c < grid.GetColumnCount(); c++) grid.SetItemText(nRow, c, pUnit->m_pUnit->m_szModel);
      nRow++;
    }
    grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    benchmark::DoNotOptimize(grid.GetRowCount());
  }
}

// The series check's own figure against its absolute goal (5 ms), printed
// after the ratios.
void PrintSeriesGoal() {
  Fixture();
  const int nRuns = 50;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < nRuns; i++) benchmark::DoNotOptimize(CheckInUnitControllerSeries());
  const double dbMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / nRuns;
  printf("\nCheckInUnitControllerSeries over %d units: %.3f ms per call (goal: under 5 ms)%s\n",
         kSystems * kUnitsPerSystem, dbMs, dbMs < 5 ? "" : "  ABOVE GOAL");
}

void Register() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  auto configure = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
  suitebench::RatioBenchmark("IsCanBeSelectedForTheIDU, every unit", 3, CanBeSelected, SelectPerUnit, configure);
  suitebench::RatioBenchmark("IsRightControllerModelSelect, every unit", 3, RightSelection, SelectPerUnit, configure);
  suitebench::RatioBenchmark("CheckInUnitControllerSeries, whole project", 3, SeriesCheck, SelectPerUnit, configure);
  suitebench::RatioBenchmark("GetControlStyle, every entry", 3, LookupEveryEntry, SelectPerUnit, configure);
  suitebench::RatioBenchmark("CCenterControllerCal, every central model", 3, GroupQuantities, SelectPerUnit,
                             configure);
  suitebench::RatioBenchmark("controller page shown and painted", 4, ShowPage, FillGridsPlain, configure);
}

}  // namespace

int main(int argc, char** argv) {
  const int nStatus = suitebench::Main(argc, argv, Register);
  if (nStatus == 0) PrintSeriesGoal();
  return nStatus;
}
