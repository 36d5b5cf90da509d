// Cost of the selection-result page, written and shown, on projects of 12 to
// 47 systems of 64 units (768 to 3,008 units; the piping benchmark's binary
// tree of branch joints on the demo's largest combination, every pipe sized,
// twenty result lines each). Runs in a temporary program folder with a copy
// of the product database and the delivered template (run the benchmark in
// the program folder).
//
// Writing: the whole page against writing the same number of characters as
// UTF-16 with plain fwrite in pieces of the size of a table cell, into a
// temporary beside the file that is renamed over it, as the page is put in
// place (target 2), and the growth per doubling of the
// units (target 2.2).
//
// Dropping: the page navigated away from while it is read stops being read
// and gives back its memory (target: a twentieth of the page read whole), and
// a view deleted meanwhile does not wait for it.
//
// Showing: the results page's browser from Navigate until the page is wholly
// in its document, the event loop running as in the program, against Qt's
// rich-text reader taking the same page in one call (the way the view once
// read it; target 1). Each run also reports its seconds against the time a
// person should wait at most (1 s at 768 units, 3 s at 3,008), the seconds
// until the window has nothing left to do (the page laid out), and the
// longest step of the event loop over both (the window repaints between
// steps).
#include <benchmark/benchmark.h>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <QTextDocument>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DrawingDlg.h"
#include "HtmlReport.h"
#include "PipingSystemBuilder.h"
#include "ProductDbCopy.h"
#include "testsupport/BenchRatio.h"
#include "ResultFiles.h"
#include "webbrowser2.h"
#include "win/paths.h"

namespace {

constexpr int kUnitsPerSystem = 64;

// The demo database's copy and its template in a temporary program folder,
// and projects of several sizes made on first use.
class CHtmlFixture {
 public:
  CHtmlFixture() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(m_db.Folder() / "style");
    fs::create_directories(m_db.Folder() / ResultPath("image"));
    fs::copy_file(fs::path("style") / "Html.dat", m_db.Folder() / "style" / "Html.dat", ec);
    if (ec) {
      fprintf(stderr, "html_bench: style/Html.dat could not be copied (run in the program folder)\n");
      exit(1);
    }
    m_db.Main().ReadProductCatalogue();
    g_pDrawingDlg = &m_drawing;
    m_szPage = CString(port::WindowsPath((m_db.Folder() / ResultPath("result.htm")).string()).c_str());
    m_baseline = (m_db.Folder() / "baseline.txt").string();
  }
  ~CHtmlFixture() { g_pDrawingDlg = nullptr; }

  // The project of nSystems systems, made the current one; the page is
  // written whole with every system once, or the program ends.
  void Use(int nSystems) {
    SProject& project = m_projects[nSystems];
    if (!project.pProject) {
      project.pProject = std::make_unique<CProject>();
      SetRatingConditions(*project.pProject);
      for (int i = 0; i < nSystems; i++) {
        project.systems.push_back(std::make_unique<BinaryTreeSystem>(*project.pProject, 6));
        SizeAsCalculated(*project.systems.back()->m_pSystem);
      }
      project.pProject->InitSystemName();
    }
    g_pProject = project.pProject.get();
    m_drawing.m_pUnitSystem = project.systems.front()->m_pSystem;
    if (project.nCharacters == 0) {
      CResultHtmlReport report(nullptr);
      report.Run();
      const auto size = std::filesystem::file_size(std::filesystem::path(port::NativePath(m_szPage.str())));
      project.nCharacters = static_cast<size_t>(size / 2);
      if (!report.m_bComplete || report.m_nSteps != 2 + 5 * nSystems ||
          project.systems.front()->m_nUnits != kUnitsPerSystem || project.nCharacters < 10000) {
        fprintf(stderr, "html_bench: the page is not written whole (%zu characters, %d steps)\n",
                project.nCharacters, report.m_nSteps);
        exit(1);
      }
    }
  }
  size_t Characters(int nSystems) { return m_projects[nSystems].nCharacters; }
  const CString& Page() const { return m_szPage; }
  const std::string& Baseline() const { return m_baseline; }

 private:
  struct SProject {
    std::unique_ptr<CProject> pProject;
    std::vector<std::unique_ptr<BinaryTreeSystem>> systems;
    size_t nCharacters = 0;
  };
  CProductDbCopy m_db;
  std::map<int, SProject> m_projects;
  CDrawingDlg m_drawing;
  CString m_szPage;
  std::string m_baseline;
};

CHtmlFixture& Fixture() {
  static CHtmlFixture* s_pFixture = new CHtmlFixture();
  return *s_pFixture;
}

void WritePage(benchmark::State& state, int nSystems) {
  Fixture().Use(nSystems);
  state.counters["characters"] = static_cast<double>(Fixture().Characters(nSystems));
  for (auto _ : state) {
    CResultHtmlReport report(nullptr);
    benchmark::DoNotOptimize(report.Run());
  }
}

// The same number of characters written as UTF-16 by plain fwrite, a
// byte-order mark and then pieces of 120 characters (a table cell's size),
// put in place as the page is: written to a temporary beside the file and
// renamed over the file of the round before (neither waits for the disk).
void WriteCharacters(benchmark::State& state, int nSystems) {
  CHtmlFixture& f = Fixture();
  f.Use(nSystems);
  const size_t nCharacters = f.Characters(nSystems);
  const std::u16string piece(120, u'x');
  const std::string temporary = f.Baseline() + ".tmp";
  for (auto _ : state) {
    FILE* pFile = fopen(temporary.c_str(), "wb");
    if (pFile == nullptr) return state.SkipWithError("the baseline file cannot be written");
    const unsigned char bom[2] = {0xFF, 0xFE};
    fwrite(bom, 1, 2, pFile);
    for (size_t n = 0; n < nCharacters; n += piece.size()) fwrite(piece.data(), 2, piece.size(), pFile);
    if (fclose(pFile) != 0 || rename(temporary.c_str(), f.Baseline().c_str()) != 0)
      return state.SkipWithError("the baseline file cannot be written");
  }
}

// The page written, then shown in a browser of the results page's size:
// from Navigate until the whole page is in the view's document, the event
// loop running meanwhile as the program's does (waiting for events when it
// has none; a step is the time from its waking to its next wait); then on
// until the event loop finds nothing more to do, the page laid out.
void ShowPage(benchmark::State& state, int nSystems, double dbTargetSeconds) {
  CHtmlFixture& f = Fixture();
  f.Use(nSystems);
  CResultHtmlReport report(nullptr);
  report.Run();
  CWnd host;
  CWebBrowser2 browser;
  if (!host.CreateEx(0, nullptr, L"Result", WS_POPUP, 0, 0, 1000, 700, nullptr, nullptr) ||
      !browser.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 660), &host, 100))
    return state.SkipWithError("the browser cannot be made");
  host.ShowWindow(SW_SHOW);
  port::PumpMessages();
  QAbstractEventDispatcher* pDispatcher = QAbstractEventDispatcher::instance();
  if (pDispatcher == nullptr) return state.SkipWithError("no event loop");
  double dbLongest = 0, dbSeconds = 0, dbIdleSeconds = 0;
  auto last = std::chrono::steady_clock::now();
  auto step = [&] {
    const auto now = std::chrono::steady_clock::now();
    dbLongest = std::max(dbLongest, std::chrono::duration<double>(now - last).count());
    last = now;
  };
  const QMetaObject::Connection waits =
      QObject::connect(pDispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] { step(); });
  const QMetaObject::Connection wakes = QObject::connect(pDispatcher, &QAbstractEventDispatcher::awake,
                                                         [&] { last = std::chrono::steady_clock::now(); });
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    last = start;
    browser.Navigate(f.Page());
    while (browser.GetBusy()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
      port::PumpMessages();
    }
    step();
    dbSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(dbSeconds);
    for (bool bWork = true; bWork; step()) {
      port::PumpMessages();
      bWork = pDispatcher->processEvents(QEventLoop::AllEvents);
    }
    dbIdleSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  QObject::disconnect(waits);
  QObject::disconnect(wakes);
  if (browser.GetDocumentText().Find(L"Wiring Diagram") < 0) state.SkipWithError("the page is not in the view");
  state.counters["seconds"] = dbSeconds;
  state.counters["target_seconds"] = dbTargetSeconds;
  state.counters["idle_seconds"] = dbIdleSeconds;
  state.counters["longest_step_ms"] = dbLongest * 1e3;
  browser.DestroyWindow();
  host.DestroyWindow();
}

// Qt's rich-text reader taking the same page in one call, as the view did.
void ReadPageWhole(benchmark::State& state, int nSystems) {
  CHtmlFixture& f = Fixture();
  f.Use(nSystems);
  CResultHtmlReport report(nullptr);
  report.Run();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    QFile file(QString::fromStdString(port::NativePath(f.Page().str())));
    if (!file.open(QIODevice::ReadOnly)) return state.SkipWithError("the page cannot be read");
    const QByteArray bytes = file.readAll();
    QTextDocument doc;
    doc.setHtml(QStringDecoder(QStringConverter::Utf16).decode(bytes));
    benchmark::DoNotOptimize(doc.blockCount());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

// The peak of the process's resident memory since it was last reset, in MB,
// and the reset.
double PeakResidentMb() {
  FILE* pFile = fopen("/proc/self/status", "r");
  if (pFile == nullptr) return 0;
  char line[256];
  double dbKb = 0;
  while (fgets(line, sizeof line, pFile) != nullptr)
    if (strncmp(line, "VmHWM:", 6) == 0) dbKb = atof(line + 6);
  fclose(pFile);
  return dbKb / 1024;
}
void ResetPeakResident() {
  if (FILE* pFile = fopen("/proc/self/clear_refs", "w")) {
    fputs("5", pFile);
    fclose(pFile);
  }
}

// A page dropped while it is read: the result page navigated to, then after
// 10 ms a short page, timed from the second navigation until the dropped
// page's readings have ended and given back what they held (the time
// measured). Besides: eight navigations to the result page 10 ms apart,
// until the last is shown, with the peak of the resident memory over them
// against before; and the view deleted while the page is read, how long the
// deletion holds the window.
void DropPage(benchmark::State& state, int nSystems) {
  CHtmlFixture& f = Fixture();
  f.Use(nSystems);
  CResultHtmlReport report(nullptr);
  report.Run();
  const std::string shortPage = f.Baseline() + ".htm";
  if (FILE* pFile = fopen(shortPage.c_str(), "wb")) {
    fputs("<html><body><p>short</p></body></html>", pFile);
    fclose(pFile);
  }
  const CString szShort(port::WindowsPath(shortPage).c_str());
  auto makeBrowser = [](CWnd& host, CWebBrowser2& browser) {
    return host.CreateEx(0, nullptr, L"Result", WS_POPUP, 0, 0, 1000, 700, nullptr, nullptr) &&
           browser.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 660), &host, 100);
  };
  auto settled = [] {
    const port::SPageReadings r = port::PageReadings();
    return r.nThreads == 0 && r.nPages == 0;
  };
  auto pumpFor = [](int nMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    while (std::chrono::steady_clock::now() < end) port::PumpMessages(1);
  };
  double dbStop = 0, dbEight = 0, dbPeak = 0, dbBase = 0, dbDelete = 0;
  for (auto _ : state) {
    CWnd host;
    CWebBrowser2 browser;
    if (!makeBrowser(host, browser)) return state.SkipWithError("the browser cannot be made");
    host.ShowWindow(SW_SHOW);
    browser.Navigate(f.Page());
    pumpFor(10);
    const auto start = std::chrono::steady_clock::now();
    browser.Navigate(szShort);
    while (!settled()) port::PumpMessages(1);
    dbStop = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(dbStop);

    port::PumpMessages();
    dbBase = PeakResidentMb();
    ResetPeakResident();
    dbBase = std::min(dbBase, PeakResidentMb());
    const auto eight = std::chrono::steady_clock::now();
    for (int i = 0; i < 8; i++) {
      browser.Navigate(f.Page());
      if (i < 7) pumpFor(10);
    }
    while (browser.GetBusy()) port::PumpMessages(1);
    dbEight = std::chrono::duration<double>(std::chrono::steady_clock::now() - eight).count();
    dbPeak = PeakResidentMb();
    while (!settled()) port::PumpMessages(1);

    CWnd host2;
    CWebBrowser2 browser2;
    if (!makeBrowser(host2, browser2)) return state.SkipWithError("the browser cannot be made");
    host2.ShowWindow(SW_SHOW);
    browser2.Navigate(f.Page());
    pumpFor(10);
    const auto deletion = std::chrono::steady_clock::now();
    browser2.DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dbDelete = std::chrono::duration<double>(std::chrono::steady_clock::now() - deletion).count();
    host2.DestroyWindow();
    browser.DestroyWindow();
    host.DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    while (!settled()) port::PumpMessages(1);
  }
  state.counters["stop_ms"] = dbStop * 1e3;
  state.counters["target_stop_ms"] = 100;
  state.counters["eight_navigations_s"] = dbEight;
  state.counters["resident_before_mb"] = dbBase;
  state.counters["resident_peak_mb"] = dbPeak;
  state.counters["view_deleted_ms"] = dbDelete * 1e3;
}

std::string Name(int nSystems) {
  return "Selection-result page, " + std::to_string(nSystems) + " systems of " + std::to_string(kUnitsPerSystem) +
         " units";
}

std::string ShowName(int nSystems) {
  return "Result page shown, " + std::to_string(nSystems * kUnitsPerSystem) + " units";
}

void Register() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The check: the smallest project alone.
  const std::vector<int> sizes = suitebench::Checking() ? std::vector<int>{12} : std::vector<int>{12, 24, 47};
  for (int nSystems : sizes)
    suitebench::RatioBenchmark(
        Name(nSystems), 2, [nSystems](benchmark::State& state) { WritePage(state, nSystems); },
        [nSystems](benchmark::State& state) { WriteCharacters(state, nSystems); },
        [](benchmark::internal::Benchmark* b) { b->Repetitions(3)->Unit(benchmark::kMillisecond); });
  // Linear in the project's size.
  for (size_t i = 1; i < sizes.size(); i++)
    suitebench::CompareBenchmarks("Page growth per doubling, " + std::to_string(sizes[i] * kUnitsPerSystem) + " units",
                                  2.2, Name(sizes[i]), Name(sizes[i - 1]),
                                  std::log2(static_cast<double>(sizes[i]) / sizes[i - 1]));
  const struct {
    int nSystems;
    double dbSeconds;
  } shown[] = {{12, 1.0}, {47, 3.0}};
  for (const auto& s : shown) {
    if (s.nSystems > sizes.back()) continue;  // larger than the check makes
    suitebench::RatioBenchmark(
        ShowName(s.nSystems), 1, [s](benchmark::State& state) { ShowPage(state, s.nSystems, s.dbSeconds); },
        [s](benchmark::State& state) { ReadPageWhole(state, s.nSystems); },
        [](benchmark::internal::Benchmark* b) {
          // Timed by hand: the page shown, not the layout that follows.
          b->Repetitions(3)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
        });
  }
  // A dropped page stops at once: against the page read whole, whose reading
  // it spares (0.1 s against 2 to 3 s at 3,008 units).
  const int nDropped = sizes.back();
  suitebench::RatioBenchmark(
      "Result page dropped while read, " + std::to_string(nDropped * kUnitsPerSystem) + " units", 0.05,
      [nDropped](benchmark::State& state) { DropPage(state, nDropped); },
      [nDropped](benchmark::State& state) { ReadPageWhole(state, nDropped); },
      [](benchmark::internal::Benchmark* b) {
        b->Repetitions(3)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
      });
}

}  // namespace

SUITE_BENCHMARK_MAIN(Register)
