// Cost of the selection-result page: the whole page of a project of three
// 64-unit systems (the piping benchmark's binary tree of branch joints on the
// demo's largest combination, every pipe sized, twenty result lines each),
// against writing the same number of characters to a Unicode text file in
// pieces of the size of a table cell. Runs in a temporary program folder with
// a copy of the product database and the delivered template (run the
// benchmark in the program folder).
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DrawingDlg.h"
#include "HtmlReport.h"
#include "PipingSystemBuilder.h"
#include "ProductDbCopy.h"
#include "afxfile.h"
#include "testsupport/BenchRatio.h"
#include "win/paths.h"

namespace {

constexpr int kSystems = 3;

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
    SetRatingConditions(*m_pProject);
    for (int i = 0; i < kSystems; i++) {
      m_systems.push_back(std::make_unique<BinaryTreeSystem>(*m_pProject, 6));
      SizeAsCalculated(*m_systems.back()->m_pSystem);
    }
    m_pProject->InitSystemName();
    m_drawing.m_pUnitSystem = m_systems.front()->m_pSystem;
    g_pDrawingDlg = &m_drawing;
    m_szPage = CString(port::WindowsPath((m_db.Folder() / "result" / "result.htm").string()).c_str());
    m_szBaseline = CString(port::WindowsPath((m_db.Folder() / "baseline.txt").string()).c_str());
  }
  ~CHtmlFixture() {
    g_pDrawingDlg = nullptr;
    m_systems.clear();
    m_pProject.reset();
  }

  // The page is written whole with every system; the program ends otherwise.
  void CheckOnce() {
    CResultHtmlReport report(nullptr);
    report.Run();
    const auto size = std::filesystem::file_size(std::filesystem::path(port::NativePath(m_szPage.str())));
    m_nCharacters = static_cast<size_t>(size / 2);
    if (!report.m_bComplete || report.m_nSteps != 2 + 5 * kSystems || m_systems.front()->m_nUnits != 64 ||
        m_nCharacters < 10000) {
      fprintf(stderr, "html_bench: the page is not written whole (%zu characters, %d steps)\n", m_nCharacters,
              report.m_nSteps);
      exit(1);
    }
    fprintf(stderr, "html_bench: the page holds %zu characters\n", m_nCharacters);
  }

  size_t m_nCharacters = 0;
  CString m_szBaseline;

 private:
  CProductDbCopy m_db;
  std::unique_ptr<CProject> m_pProject = std::make_unique<CProject>();
  std::vector<std::unique_ptr<BinaryTreeSystem>> m_systems;
  CDrawingDlg m_drawing;
  CString m_szPage;
};

CHtmlFixture& Fixture() {
  static CHtmlFixture* s_pFixture = [] {
    auto* pFixture = new CHtmlFixture();
    pFixture->CheckOnce();
    return pFixture;
  }();
  return *s_pFixture;
}

void WritePage(benchmark::State& state) {
  Fixture();
  for (auto _ : state) {
    CResultHtmlReport report(nullptr);
    benchmark::DoNotOptimize(report.Run());
  }
}

// The same characters through the Unicode text file, 120 characters a write.
void WriteCharacters(benchmark::State& state) {
  CHtmlFixture& f = Fixture();
  const CString szPiece(std::wstring(120, L'x').c_str());
  for (auto _ : state) {
    CStdioFileEx file;
    if (!file.Open(f.m_szBaseline, CFile::modeCreate | CFile::modeWrite | CFile::typeText | CStdioFileEx::modeWriteUnicode))
      state.SkipWithError("the baseline file cannot be written");
    for (size_t n = 0; n < f.m_nCharacters; n += 120) file.WriteString(szPiece);
    file.Close();
  }
}

void Register() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  suitebench::RatioBenchmark("Selection-result page, three systems of 64 units", 30, WritePage, WriteCharacters,
                             [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); });
}

}  // namespace

SUITE_BENCHMARK_MAIN(Register)
