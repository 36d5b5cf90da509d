// Cost of the report-engine output: the whole PDF of a project with one
// 64-unit system (the piping benchmark's binary tree of branch joints on the
// demo's largest combination, every pipe sized, twenty result lines), every
// section chosen, the save dialog answered, up to the written file; against
// drawing as many text lines on as many pages through the PDF device context
// alone. Runs in a temporary program folder with a copy of the product
// database, the report templates and the engine (run the benchmark in the
// program folder).
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "DrawingDlg.h"
#include "PipingSystemBuilder.h"
#include "ProductDbCopy.h"
#include "ResultDlg.h"
#include "afxgdi.h"
#include "ResultFiles.h"
#include "port/responder.h"
#include "testsupport/BenchRatio.h"
#include "win/paths.h"

namespace {

namespace fs = std::filesystem;

std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

class CReportFixture {
 public:
  CReportFixture() {
    std::error_code ec;
    const fs::path folder = m_db.Folder();
    fs::copy(fs::path("Report"), folder / "Report", fs::copy_options::recursive, ec);
    if (!ec) fs::create_directories(folder / "res" / "Report", ec);
    if (!ec) fs::copy_file(fs::path("res") / "Report" / "null.grf", folder / "res" / "Report" / "null.grf", ec);
    if (!ec) fs::copy_file(fs::path("libGridpack.so"), folder / "libGridpack.so", ec);
    if (ec) {
      fprintf(stderr, "report_engine_bench: the templates or the engine could not be copied (run in the program folder)\n");
      exit(1);
    }
    fs::create_directories(folder / ResultPath("image"));
    m_db.Main().ReadProductCatalogue();
    SetRatingConditions(*m_pProject);
    m_pSystem = std::make_unique<BinaryTreeSystem>(*m_pProject, 6);
    SizeAsCalculated(*m_pSystem->m_pSystem);
    m_pProject->InitSystemName();
    g_pProject = m_pProject.get();
    m_drawing.m_pUnitSystem = m_pSystem->m_pSystem;
    g_pDrawingDlg = &m_drawing;
    m_target = folder / "report.pdf";
    m_baseline = folder / "baseline.pdf";
  }
  ~CReportFixture() {
    g_pDrawingDlg = nullptr;
    g_pProject = nullptr;
    m_pSystem.reset();
    m_pProject.reset();
  }

  // One whole output with the dialog answered; false when nothing was written.
  bool Output() {
    fs::remove(m_target);
    port::CScriptedResponder script;
    script.OnFileDialog(CString(port::WindowsPath(m_target.string()).c_str()));
    CResultDlg page;
    page.ZPrintToReport(REPORT_TYPE_PDF);
    return fs::exists(m_target);
  }

  // The written report is whole: every section of the system and the
  // quotation; its pages and text lines set the baseline's size.
  void CheckOnce() {
    if (!Output() || m_pSystem->m_nUnits != 64) {
      fprintf(stderr, "report_engine_bench: no report was written\n");
      exit(1);
    }
    const std::string text = Capture("pdftotext -layout '" + m_target.string() + "' - 2>/dev/null");
    const std::string info = Capture("pdfinfo '" + m_target.string() + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    m_nPages = at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
    for (char ch : text)
      if (ch == '\n') m_nLines++;
    if (text.find("1.6 ") == std::string::npos || m_nPages < 5 || m_nLines < 200) {
      fprintf(stderr, "report_engine_bench: the report is not whole (%d pages, %d lines)\n", m_nPages, m_nLines);
      exit(1);
    }
    fprintf(stderr, "report_engine_bench: the report has %d pages and %d text lines\n", m_nPages, m_nLines);
  }

  // The same pages and lines drawn straight on the PDF device context.
  bool Baseline() const {
    HDC dc = port::CreatePdfDC(CString(port::WindowsPath(m_baseline.string()).c_str()));
    if (dc == nullptr) return false;
    DOCINFOW info{};
    info.cbSize = sizeof info;
    info.lpszDocName = L"baseline";
    bool bOk = StartDocW(dc, &info) > 0;
    const int nPerPage = (m_nLines + m_nPages - 1) / m_nPages;
    int nLine = 0;
    for (int p = 0; p < m_nPages && bOk; p++) {
      bOk = StartPage(dc) > 0;
      for (int k = 0; k < nPerPage && nLine < m_nLines; k++, nLine++) {
        RECT rc{100, 100 + k * 60, 4000, 160 + k * 60};
        const wchar_t* pszLine = L"IDU12   CS1-22   27.0/19.0   2.20   2.20   1.63   1.63   20.0   2.50   2.50   N/A";
        DrawTextW(dc, pszLine, -1, &rc, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
      }
      EndPage(dc);
    }
    if (bOk) bOk = EndDoc(dc) > 0;
    DeleteDC(dc);
    return bOk;
  }

 private:
  CProductDbCopy m_db;
  std::unique_ptr<CProject> m_pProject = std::make_unique<CProject>();
  std::unique_ptr<BinaryTreeSystem> m_pSystem;
  CDrawingDlg m_drawing;
  fs::path m_target;
  fs::path m_baseline;
  int m_nPages = 0;
  int m_nLines = 0;
};

CReportFixture& Fixture() {
  static CReportFixture* s_pFixture = [] {
    auto* pFixture = new CReportFixture();
    pFixture->CheckOnce();
    return pFixture;
  }();
  return *s_pFixture;
}

void WriteReport(benchmark::State& state) {
  CReportFixture& f = Fixture();
  for (auto _ : state)
    if (!f.Output()) state.SkipWithError("the report was not written");
}

void DrawPages(benchmark::State& state) {
  CReportFixture& f = Fixture();
  for (auto _ : state)
    if (!f.Baseline()) state.SkipWithError("the baseline was not written");
}

void Register() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  suitebench::RatioBenchmark("Report-engine PDF of a 64-unit system", 10, WriteReport, DrawPages,
                             [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); });
}

}  // namespace

SUITE_BENCHMARK_MAIN(Register)
