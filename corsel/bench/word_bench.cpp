// Cost of the Word report: the whole report of a 64-unit system (the piping
// benchmark's binary tree of branch joints on the demo's largest combination,
// every pipe sized, twenty result lines, its piping and wiring diagrams as
// pictures with their bitmap twins) with every section, written cell by cell
// through the word-processor stand-in up to the written file, against writing
// the finished document's package alone. Runs in a temporary program folder
// with a copy of the product database and the delivered template (run the
// benchmark in the program folder).
#include <benchmark/benchmark.h>
#include <QTimer>
#include <time.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PipingSystemBuilder.h"
#include "ProductDbCopy.h"
#include "ResultDlg.h"
#include "ResultFiles.h"
#include "testsupport/BenchRatio.h"
#include "win/paths.h"
#include "win/shell.h"
#include "testsupport/Environment.h"
#include "testsupport/PictureFiles.h"

namespace {

class CWordFixture {
 public:
  CWordFixture() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = m_db.Folder();
    fs::create_directories(folder / ResultPath("image"));
    fs::create_directories(folder / "tmp");
    fs::copy_file(fs::path("result") / "VRF Selection Result.dot", folder / "result" / "VRF Selection Result.dot", ec);
    if (ec) {
      fprintf(stderr, "word_bench: the report template could not be copied (run in the program folder)\n");
      exit(1);
    }
    for (const char* name : {"System0", "System0_Electric"}) {
      std::ofstream(folder / ResultPath("image") / (std::string(name) + ".emf"), std::ios::binary) << testsupport::MetafileFile(37000, 16000);
      std::ofstream(folder / ResultPath("image") / (std::string(name) + ".bmp"), std::ios::binary) << testsupport::BitmapFile(1400, 600);
    }
    m_documents.emplace((folder / "tmp").string());
    port::SetShellOpener("/bin/true");
    m_db.Main().ReadProductCatalogue();
    SetRatingConditions(*m_pProject);
    m_system = std::make_unique<BinaryTreeSystem>(*m_pProject, 6);
    SizeAsCalculated(*m_system->m_pSystem);
    m_pProject->InitSystemName();
    for (int& n : m_page.m_bPrintItem) n = 1;
    m_szBaseline = CString(port::WindowsPath((folder / "baseline.docx").string()).c_str());
  }
  ~CWordFixture() {
    m_system.reset();
    m_pProject.reset();
  }

  // The report is written whole with its pictures; the program ends otherwise.
  void CheckOnce() {
    m_page.PrintToWord();
    const CString written = m_page.m_doc.GetFullName();
    const int nTables = m_page.m_doc.GetTables().GetCount();
    const long nPictures = m_page.m_doc.GetInlineShapes().GetCount();
    if (written.IsEmpty() || m_system->m_nUnits != 64 || nTables < 10 || nPictures != 2) {
      fprintf(stderr, "word_bench: the report is not written whole (%d tables, %ld pictures)\n", nTables, nPictures);
      exit(1);
    }
    const auto size = std::filesystem::file_size(std::filesystem::path(port::NativePath(written.str())));
    fprintf(stderr, "word_bench: the report holds %d tables, %ld pictures, %ju bytes\n", nTables, nPictures,
            static_cast<uintmax_t>(size));
  }

  CResultDlg m_page;
  CString m_szBaseline;

 private:
  CProductDbCopy m_db;
  std::optional<testsupport::ScopedDocumentsFolder> m_documents;
  std::unique_ptr<CProject> m_pProject = std::make_unique<CProject>();
  std::unique_ptr<BinaryTreeSystem> m_system;
};

CWordFixture& Fixture() {
  static CWordFixture* s_pFixture = [] {
    auto* pFixture = new CWordFixture();
    pFixture->CheckOnce();
    return pFixture;
  }();
  return *s_pFixture;
}

void WriteReport(benchmark::State& state) {
  CWordFixture& f = Fixture();
  for (auto _ : state) f.m_page.PrintToWord();
}

// The finished document of the last run, its package alone written.
void WritePackage(benchmark::State& state) {
  CWordFixture& f = Fixture();
  for (auto _ : state)
    if (!f.m_page.m_doc.SaveAs(f.m_szBaseline)) state.SkipWithError("the package cannot be written");
}

// The processor time of the process so far, in seconds.
double ProcessorSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The report of 47 such systems (3,008 units), each with its diagrams and
// their bitmap twins at the size the piping page writes them (25 MB and
// 12.75 MB; the files of all systems are links to one pair), against writing
// its finished package alone. Also reported: the seconds against the 3 s a
// person should wait at most, the processor time, and the longest time the
// window's events were not taken (a timer that fires whenever they are).
class CLargeWordFixture {
 public:
  static constexpr int kSystems = 47;
  CLargeWordFixture() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = m_db.Folder();
    const fs::path images = folder / ResultPath("image");
    fs::create_directories(images);
    fs::create_directories(folder / "tmp");
    fs::copy_file(fs::path("result") / "VRF Selection Result.dot", folder / "result" / "VRF Selection Result.dot", ec);
    if (ec) {
      fprintf(stderr, "word_bench: the report template could not be copied (run in the program folder)\n");
      exit(1);
    }
    std::ofstream(folder / "piping.emf", std::ios::binary) << testsupport::MetafileFile(37000, 16000);
    std::ofstream(folder / "piping.bmp", std::ios::binary) << testsupport::BitmapFile(4096, 2133);
    std::ofstream(folder / "wiring.bmp", std::ios::binary) << testsupport::BitmapFile(2048, 2133);
    m_documents.emplace((folder / "tmp").string());
    port::SetShellOpener("/bin/true");
    m_db.Main().ReadProductCatalogue();
    SetRatingConditions(*m_pProject);
    for (int i = 0; i < kSystems; i++) {
      m_systems.push_back(std::make_unique<BinaryTreeSystem>(*m_pProject, 6));
      SizeAsCalculated(*m_systems.back()->m_pSystem);
    }
    m_pProject->InitSystemName();
    for (auto& system : m_systems) {
      std::string label = port::NativePath(std::wstring(system->m_pSystem->m_szSystemLabel.GetString()));
      std::replace(label.begin(), label.end(), '/', '_');
      fs::create_hard_link(folder / "piping.emf", images / (label + ".emf"), ec);
      fs::create_hard_link(folder / "piping.bmp", images / (label + ".bmp"), ec);
      fs::create_hard_link(folder / "piping.emf", images / (label + "_Electric.emf"), ec);
      fs::create_hard_link(folder / "wiring.bmp", images / (label + "_Electric.bmp"), ec);
    }
    for (int& n : m_page.m_bPrintItem) n = 1;
    m_szBaseline = CString(port::WindowsPath((folder / "baseline.docx").string()).c_str());
  }

  // The fixture's project made the current one.
  void Use() { g_pProject = m_pProject.get(); }

  CResultDlg m_page;
  CString m_szBaseline;

 private:
  CProductDbCopy m_db;
  std::optional<testsupport::ScopedDocumentsFolder> m_documents;
  std::unique_ptr<CProject> m_pProject = std::make_unique<CProject>();
  std::vector<std::unique_ptr<BinaryTreeSystem>> m_systems;
};

CLargeWordFixture& LargeFixture() {
  static CLargeWordFixture* s_pFixture = new CLargeWordFixture();
  return *s_pFixture;
}

void WriteLargeReport(benchmark::State& state) {
  CLargeWordFixture& f = LargeFixture();
  f.Use();
  double dbSeconds = 0, dbProcessor = 0, dbLongest = 0;
  QTimer ticks;
  ticks.setInterval(0);
  auto last = std::chrono::steady_clock::now();
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    const auto now = std::chrono::steady_clock::now();
    dbLongest = std::max(dbLongest, std::chrono::duration<double>(now - last).count());
    last = now;
  });
  for (auto _ : state) {
    dbLongest = 0;
    ticks.start();
    port::PumpMessages();
    const auto start = std::chrono::steady_clock::now();
    const double dbProcessorStart = ProcessorSeconds();
    last = start;
    f.m_page.PrintToWord();
    port::PumpMessages();
    ticks.stop();
    dbSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    dbProcessor = ProcessorSeconds() - dbProcessorStart;
  }
  const long nPictures = f.m_page.m_doc.GetInlineShapes().GetCount();
  if (nPictures < 2 * CLargeWordFixture::kSystems) state.SkipWithError("the report does not hold every picture");
  state.counters["pictures"] = static_cast<double>(nPictures);
  state.counters["seconds"] = dbSeconds;
  state.counters["target_seconds"] = 3;
  state.counters["processor_seconds"] = dbProcessor;
  state.counters["longest_step_ms"] = dbLongest * 1e3;
}

void WriteLargePackage(benchmark::State& state) {
  CLargeWordFixture& f = LargeFixture();
  f.Use();
  for (auto _ : state)
    if (!f.m_page.m_doc.SaveAs(f.m_szBaseline)) state.SkipWithError("the package cannot be written");
}

void Register() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  suitebench::RatioBenchmark("Word report, a system of 64 units with every section", 10, WriteReport, WritePackage,
                             [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); });
  suitebench::RatioBenchmark("Word report, 47 systems of 64 units", 3, WriteLargeReport, WriteLargePackage,
                             [](benchmark::internal::Benchmark* b) {
                               b->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
                             });
}

}  // namespace

SUITE_BENCHMARK_MAIN(Register)
