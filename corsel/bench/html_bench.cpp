// Cost of the selection-result page: the whole page of projects of 3 to 24
// systems of 64 units (192 to 1,536 units; the piping benchmark's binary
// tree of branch joints on the demo's largest combination, every pipe sized,
// twenty result lines each), against writing the same number of characters
// as UTF-16 with plain fwrite in pieces of the size of a table cell, and the
// growth per doubling of the units. Runs in a temporary program folder with a
// copy of the product database and the delivered template (run the
// benchmark in the program folder).
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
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
    fs::create_directories(m_db.Folder() / "result" / "image");
    fs::copy_file(fs::path("style") / "Html.dat", m_db.Folder() / "style" / "Html.dat", ec);
    if (ec) {
      fprintf(stderr, "html_bench: style/Html.dat could not be copied (run in the program folder)\n");
      exit(1);
    }
    m_db.Main().ReadProductCatalogue();
    g_pDrawingDlg = &m_drawing;
    m_szPage = CString(port::WindowsPath((m_db.Folder() / "result" / "result.htm").string()).c_str());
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
// byte-order mark and then pieces of 120 characters (a table cell's size).
void WriteCharacters(benchmark::State& state, int nSystems) {
  CHtmlFixture& f = Fixture();
  f.Use(nSystems);
  const size_t nCharacters = f.Characters(nSystems);
  const std::u16string piece(120, u'x');
  for (auto _ : state) {
    FILE* pFile = fopen(f.Baseline().c_str(), "wb");
    if (pFile == nullptr) return state.SkipWithError("the baseline file cannot be written");
    const unsigned char bom[2] = {0xFF, 0xFE};
    fwrite(bom, 1, 2, pFile);
    for (size_t n = 0; n < nCharacters; n += piece.size()) fwrite(piece.data(), 2, piece.size(), pFile);
    fclose(pFile);
  }
}

std::string Name(int nSystems) {
  return "Selection-result page, " + std::to_string(nSystems) + " systems of " + std::to_string(kUnitsPerSystem) +
         " units";
}

void Register() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const int sizes[] = {3, 6, 12, 24};  // 192 to 1,536 units
  for (int nSystems : sizes)
    suitebench::RatioBenchmark(
        Name(nSystems), 5, [nSystems](benchmark::State& state) { WritePage(state, nSystems); },
        [nSystems](benchmark::State& state) { WriteCharacters(state, nSystems); },
        [](benchmark::internal::Benchmark* b) { b->Repetitions(5)->Unit(benchmark::kMillisecond); });
  // Linear in the project's size: each size twice the one before.
  for (size_t i = 1; i < std::size(sizes); i++)
    suitebench::CompareBenchmarks("Page growth per doubling, " + std::to_string(sizes[i] * kUnitsPerSystem) + " units",
                                  2.2, Name(sizes[i]), Name(sizes[i - 1]));
}

}  // namespace

SUITE_BENCHMARK_MAIN(Register)
