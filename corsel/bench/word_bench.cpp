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

namespace {

void Equip(CUnitSystem& system) {
  static const struct {
    const wchar_t *szGas, *szLiquid;
  } sizes[] = {{L"28.58", L"12.7"}, {L"22.22", L"9.52"}, {L"19.05", L"9.52"}, {L"15.88", L"6.35"}};
  int i = 0;
  for (CEquipmentMap* pNode : system.m_EquipmentAr) {
    PIPE& pipe = pNode->pipe;
    if (pNode->getType() == EQUIPMENT_IN) {
      pipe.m_szGasPipe = L"12.7";
      pipe.m_szLiquitPipe = L"6.35";
    } else if (pNode->getType() == EQUIPMENT_MP2) {
      pipe.m_szGasPipe = sizes[i % 4].szGas;
      pipe.m_szLiquitPipe = sizes[i % 4].szLiquid;
      static_cast<CMP2Map*>(pNode)->Model = i % 2 ? L"BJ-22" : L"BJ-11";
    }
    pipe.m_nNo = i++;
  }
  for (int k = 0; k < 20; k++) {
    CString szLine;
    szLine.Format(L"Result line %d: %d.00 kW", k, k);
    system.m_CalResultAr.Add(szLine);
  }
}

// A picture file of the size of a diagram: a bitmap of 1400 x 600 pixels, or
// an enhanced metafile's header with its frame.
std::string Bitmap(int nWidth, int nHeight) {
  const size_t nRow = static_cast<size_t>((nWidth * 3 + 3) & ~3);
  std::string b(54 + nRow * static_cast<size_t>(nHeight), '\xC0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  std::fill(b.begin(), b.begin() + 54, '\0');
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<uint32_t>(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(nWidth));
  put32(22, static_cast<uint32_t>(nHeight));
  b[26] = 1;
  b[28] = 24;
  return b;
}

std::string Metafile() {
  std::string b(108, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put32(0, 1);
  put32(4, 88);
  put32(32, 37000);
  put32(36, 16000);
  b.replace(40, 4, " EMF");
  put32(44, 0x10000);
  put32(48, static_cast<uint32_t>(b.size()));
  put32(52, 2);
  put32(88, 14);
  put32(92, 20);
  return b;
}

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
      std::ofstream(folder / "result" / "image" / (std::string(name) + ".emf"), std::ios::binary) << Metafile();
      std::ofstream(folder / "result" / "image" / (std::string(name) + ".bmp"), std::ios::binary) << Bitmap(1400, 600);
    }
    setenv("TMPDIR", (folder / "tmp").string().c_str(), 1);
    port::SetShellOpener("/bin/true");
    m_db.Main().ReadProductCatalogue();
    SetRatingConditions(*m_pProject);
    m_system = std::make_unique<BinaryTreeSystem>(*m_pProject, 6);
    Equip(*m_system->m_pSystem);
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
