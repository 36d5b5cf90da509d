// Cost of loading the price list (the results page reloads it on every show
// and hide) against reading the same rows through the database wrapper, and of
// the quotation of ten 64-unit systems up to the written workbook against
// writing as many cells straight through libxlsxwriter.
// Run the benchmark in the program folder: it reads the demo databases.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Adolink.h"
#include "ExcelAutomation.h"
#include "PipingSystemBuilder.h"
#include "PriceList.h"
#include "PrintExcel.h"
#include "ProductCatalogue.h"
#include "ProductDbCopy.h"
#include "testsupport/BenchRatio.h"
#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"
#include "win/shell.h"

namespace {

namespace fs = std::filesystem;

void LoadPriceList(benchmark::State& state) {
  for (auto _ : state) {
    CPriceList list;
    list.Load();
    if (list.GetCount() == 0) state.SkipWithError("no price database in the program folder");
    benchmark::DoNotOptimize(list.GetCount());
  }
}

// The rows themselves: the database opened, the table queried and every row's
// five texts read to the end.
void ReadPriceRows(benchmark::State& state) {
  for (auto _ : state) {
    XAdo ado;
    ado.OpenDatabase(PriceDatabasePath(), adolink::GetDatabasePassword());
    XRecord record(ado);
    record.QueryData(L"Select* from Price");
    CString sz[5];
    for (record.MoveFirst(); !record.IsEOF(); record.MoveNext()) {
      record.GetFieldValue(L"SeriesName", sz[0]);
      record.GetFieldValue(L"ProductName", sz[1]);
      record.GetFieldValue(L"Model", sz[2]);
      record.GetFieldValue(L"UnitPrice", sz[3]);
      record.GetFieldValue(L"Ratio", sz[4]);
      benchmark::DoNotOptimize(sz);
    }
  }
}

constexpr int kSystems = 10;

// Ten systems of 64 one-way cassettes behind 63 joints, every pipe sized, in a
// program folder of their own with the price database and the template; the
// workbooks go to a temporary folder of their own and to no opener.
class CQuotationFixture {
 public:
  CQuotationFixture() {
    for (const char* name : {"Price.mdb", "result/Quotation.xls"}) {
      std::error_code ec;
      fs::create_directories(m_db.Folder() / "result");
      fs::copy_file(name, m_db.Folder() / name, ec);
      if (ec) {
        fprintf(stderr, "%s could not be copied (run in the program folder)\n", name);
        exit(1);
      }
    }
    m_documents.emplace(m_tmp.Native());
    port::SetShellOpener("true");
    m_db.Main().ReadProductCatalogue();
    SetRatingConditions(*m_pProject);
    static const wchar_t* sizes[][2] = {{L"28.58", L"12.7"}, {L"22.22", L"9.52"}, {L"19.05", L"9.52"}, {L"15.88", L"6.35"}};
    for (int i = 0; i < kSystems; i++) {
      m_systems.push_back(std::make_unique<BinaryTreeSystem>(*m_pProject, 6));
      int n = 0;
      for (CEquipmentMap* pNode : m_systems.back()->m_pSystem->m_EquipmentAr) {
        const bool bJoint = pNode->getType() == EQUIPMENT_MP2;
        pNode->pipe.m_szGasPipe = bJoint ? sizes[n % 4][0] : L"12.7";
        pNode->pipe.m_szLiquitPipe = bJoint ? sizes[n % 4][1] : L"6.35";
        if (bJoint) static_cast<CMP2Map*>(pNode)->Model = n % 2 ? L"BJ-02" : L"BJ-01";
        n++;
      }
    }
    m_pProject->m_PriceList.Load();
  }
  // Removes the workbooks written so far.
  void Clean() {
    for (const auto& entry : fs::directory_iterator(m_tmp.Path())) fs::remove(entry.path());
  }
  // The cells of the last workbook written: the count a plain writer matches.
  int CountCells() {
    int nCells = 0;
    for (const auto& entry : fs::directory_iterator(m_tmp.Path())) {
      Excel::_Application app;
      app.CreateDispatch(L"Excel.Application");
      Excel::_Worksheet sheet = app.GetWorkbooks()
                                    .Add(COleVariant(CString(port::WindowsPath(entry.path().string()).c_str())))
                                    .GetWorksheets()
                                    .Item(COleVariant(short{1}));
      for (int r = 1; r <= 2000; r++)
        for (wchar_t c = L'A'; c <= L'H'; c++) {
          CString szCell;
          szCell.Format(L"%c%d", c, r);
          if (sheet.GetRange(COleVariant(szCell), COleVariant(szCell)).GetValue().vt != VT_EMPTY) nCells++;
        }
    }
    return nCells;
  }
  const testsupport::TempFolder& Tmp() const { return m_tmp; }

 private:
  CProductDbCopy m_db;
  testsupport::TempFolder m_tmp;
  std::optional<testsupport::ScopedDocumentsFolder> m_documents;
  std::unique_ptr<CProject> m_pProject = std::make_unique<CProject>();
  std::vector<std::unique_ptr<BinaryTreeSystem>> m_systems;
};

CQuotationFixture& Quotation() {
  static CQuotationFixture* s_pFixture = new CQuotationFixture();
  return *s_pFixture;
}

int g_nCells = 0;

void PrintQuotation(benchmark::State& state) {
  CQuotationFixture& f = Quotation();
  for (auto _ : state) {
    CPrintExcel writer;
    writer.PrintQuotation();
    state.PauseTiming();
    if (g_nCells == 0) g_nCells = f.CountCells();
    f.Clean();
    state.ResumeTiming();
  }
  state.counters["cells"] = g_nCells;
}

// As many cells, texts and numbers alike, written straight into a workbook.
void WriteCellsPlainly(benchmark::State& state) {
  CQuotationFixture& f = Quotation();
  const std::string path = f.Tmp().Native("plain.xlsx");
  for (auto _ : state) {
    lxw_workbook* wb = workbook_new(path.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    for (int i = 0; i < g_nCells; i++) {
      const lxw_row_t r = static_cast<lxw_row_t>(i / 8);
      const lxw_col_t c = static_cast<lxw_col_t>(i % 8);
      if (c % 2)
        worksheet_write_number(ws, r, c, i * 1.5, nullptr);
      else
        worksheet_write_string(ws, r, c, "HPX-1350", nullptr);
    }
    workbook_close(wb);
  }
}

void Register() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  suitebench::RatioBenchmark("CPriceList::Load, demo table", 4, LoadPriceList, ReadPriceRows);
  suitebench::RatioBenchmark("PrintQuotation, ten systems of 64 units", 20, PrintQuotation, WriteCellsPlainly);
}

}  // namespace

SUITE_BENCHMARK_MAIN(Register)
