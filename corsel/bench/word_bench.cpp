// Cost of the Word report: the whole report of a 64-unit system (the piping
// benchmark's binary tree of branch joints on the demo's largest combination,
// every pipe sized, twenty result lines, its piping and wiring diagrams as
// pictures with their bitmap twins) with every section, written cell by cell
// through the word-processor stand-in up to the written file, against writing
// the finished document's package alone. Runs in a temporary program folder
// with a copy of the product database and the delivered template (run the
// benchmark in the program folder).
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "PipingSystemBuilder.h"
#include "ProductDbCopy.h"
#include "ResultDlg.h"
#include "testsupport/BenchRatio.h"
#include "win/paths.h"
#include "win/shell.h"
#include "testsupport/PictureFiles.h"

namespace {

class CWordFixture {
 public:
  CWordFixture() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = m_db.Folder();
    fs::create_directories(folder / "result" / "image");
    fs::create_directories(folder / "tmp");
    fs::copy_file(fs::path("result") / "VRF Selection Result.dot", folder / "result" / "VRF Selection Result.dot", ec);
    if (ec) {
      fprintf(stderr, "word_bench: the report template could not be copied (run in the program folder)\n");
      exit(1);
    }
    for (const char* name : {"System0", "System0_Electric"}) {
      std::ofstream(folder / "result" / "image" / (std::string(name) + ".emf"), std::ios::binary) << testsupport::MetafileFile(37000, 16000);
      std::ofstream(folder / "result" / "image" / (std::string(name) + ".bmp"), std::ios::binary) << testsupport::BitmapFile(1400, 600);
    }
    setenv("TMPDIR", (folder / "tmp").string().c_str(), 1);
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

void Register() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  suitebench::RatioBenchmark("Word report, a system of 64 units with every section", 10, WriteReport, WritePackage,
                             [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); });
}

}  // namespace

SUITE_BENCHMARK_MAIN(Register)
