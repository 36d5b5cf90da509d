// The quotation of a two-system project of the demo catalogue, written into a
// workbook from the quotation template and read back cell by cell: units with
// their modules and shared panels, pipes, accessories, controllers, amounts
// and the total, with unit prices printed and not.
//
// System "Ground floor": HPX-1065 (modules HPX-280, HPX-335, HPX-450; joints
// BJM-01 and BJM-02; four unit pipes of 1 m), a joint BJ-01 on 20 m of
// 22.22/9.52 feeding a CS4-56 (5 m) and a joint BJ-02 (3 m of 15.88/9.52),
// which feeds a CS1-22 (4 m) and a CS4-28 (6.4 m); the indoor pipes are
// 12.7/6.35. System "First floor": HPX-504 (modules HPX-224 and HPX-280,
// joint BJM-01, two unit pipes of 1 m) with a four-way box MPX-4 on 12.6 m of
// 19.05/9.52 feeding two CS4-28 (3 m each).

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "ControlSystemCatalogue.h"
#include "ExcelAutomation.h"
#include "WordAutomation.h"
#include "MP4Map.h"
#include "Material.h"
#include "PipingSystemBuilder.h"
#include "PriceList.h"
#include "PriceSetDlg.h"
#include "PrintExcel.h"
#include "ProductCatalogue.h"
#include "LateCancel.h"
#include "ProductDbFixture.h"
#include "testsupport/Command.h"
#include "testsupport/LibreOffice.h"
#include "testsupport/Opener.h"
#include "testsupport/Output.h"
#include "testsupport/WriterFaults.h"
#include "UnopenedDocuments.h"
#include "WriteFailures.h"
#include "testsupport/Environment.h"
#include "win/paths.h"

namespace fs = std::filesystem;

namespace prices_quotation_test {

// The controller page's catalogue as far as the quotation reads it.
class ControllerNames : public HControllerCatalogueOwner {
 public:
  ControllerNames() : m_pSaved(g_pControllerCatalogueOwner) {
    g_pControllerCatalogueOwner = this;
    CControlStyle style;
    style.m_szModel = L"WRC-10";
    style.m_szControlName = L"Wired remote controller";
    m_catalogue.m_ControllerArray.Add(style);
    style.m_szModel = L"GRC-16";
    style.m_szControlName = L"Wired group remote controller";  // long in German
    m_catalogue.m_ControllerArray.Add(style);
  }
  ~ControllerNames() override { g_pControllerCatalogueOwner = m_pSaved; }
  ControllerNames(const ControllerNames&) = delete;
  ControllerNames& operator=(const ControllerNames&) = delete;
  CControlSystemCatalogue& GetControllerCatalogue() override { return m_catalogue; }
  bool IsControllerPageOpen() const override { return false; }

 private:
  CControlSystemCatalogue m_catalogue;
  HControllerCatalogueOwner* m_pSaved;
};

using Row = std::vector<std::string>;  // A to H as the reader shows them

class Quotation : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    fs::create_directories(m_folder.Path() / "result");
    fs::copy_file(fs::current_path() / "Price.mdb", m_folder.Path() / "Price.mdb");
    fs::copy_file(fs::current_path() / "result" / "Quotation.xls", m_folder.Path() / "result" / "Quotation.xls");
    fs::create_directories(m_folder.Path() / "tmp");
    m_documents.emplace((m_folder.Path() / "tmp").string());
    m_pProject = std::make_unique<CProject>();
  }
  void TearDown() override {
    m_builders.clear();
    m_pProject.reset();
    m_documents.reset();
    ProductDbTest::TearDown();
  }
  void Price(const CString& szSQL) {
    XAdo ado;
    ASSERT_TRUE(ado.OpenDatabase(PriceDatabasePath()));
    XRecord record(ado);
    ASSERT_TRUE(record.Execute(szSQL));
  }
  PipingSystemBuilder& System(const wchar_t* szOutdoor, const wchar_t* szName) {
    m_builders.push_back(std::make_unique<PipingSystemBuilder>(*m_pProject, szOutdoor, szName));
    m_builders.back()->m_pSystem->SetSystemName(szName);
    return *m_builders.back();
  }
  static CInUnitMap* Indoor(PipingSystemBuilder& b, CEquipmentMap*& slot, CEquipmentMap* pHolder, const wchar_t* szModel,
                            double dbLength) {
    CInUnitMap* p = b.Indoor(slot, pHolder, szModel, dbLength, 0);
    p->pipe.m_szGasPipe = L"12.7";
    p->pipe.m_szLiquitPipe = L"6.35";
    return p;
  }
  void BuildProject() {
    PipingSystemBuilder& a = System(L"HPX-1065", L"Ground floor");
    CMP2Map* j1 = PutNode(*a.m_pSystem, a.m_pOdu->NEXTEQUIPMENT, a.m_pOdu, new CMP2Map(), 20, L"9.52", L"22.22");
    j1->Model = L"BJ-01";
    Indoor(a, j1->LEFT_EQUIPMENT, j1, L"CS4-56", 5);
    CMP2Map* j2 = PutNode(*a.m_pSystem, j1->RIGHT_EQUIPMENT, j1, new CMP2Map(), 3, L"9.52", L"15.88");
    j2->Model = L"BJ-02";
    Indoor(a, j2->LEFT_EQUIPMENT, j2, L"CS1-22", 4);
    Indoor(a, j2->RIGHT_EQUIPMENT, j2, L"CS4-28", 6.4);
    PipingSystemBuilder& b = System(L"HPX-504", L"First floor");
    CMP4Map* box = PutNode(*b.m_pSystem, b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, new CMP4Map(), 12.6, L"9.52", L"19.05");
    box->Model = L"MPX-4";
    Indoor(b, box->NEXTEQUIPMENT1, box, L"CS4-28", 3);
    Indoor(b, box->NEXTEQUIPMENT2, box, L"CS4-28", 3);
    // The project's controllers as the totals last collected them.
    CProjectMaterial& totals = m_pProject->m_ProjectMaterial;
    for (auto [szModel, nCount] : {std::pair{L"WRC-10", 3}, std::pair{L"CCM-64", 0}, std::pair{L"NO-NAME", 1}}) {
      auto* p = new CController();
      p->m_szModel = szModel;
      p->m_nCount = nCount;
      totals.m_ControllerAr.Add(p);
    }
    totals.m_ControllerAr.Add(nullptr);
  }
  // Runs the quotation; the rows 1 to the last written, as the reader shows them.
  std::vector<Row> Run() {
    ControllerNames names;
    CPrintExcel writer;
    writer.PrintQuotation();
    const std::vector<std::string> opened = m_opener.Opened();
    m_opener.Clear();
    EXPECT_LE(opened.size(), 1u);
    m_written = opened.empty() ? std::string() : opened[0];
    return Read(m_written);
  }
  // The rows 1 to the last of a written workbook, as the reader shows them.
  std::vector<Row> Read(const std::string& written) {
    std::vector<Row> rows;
    if (written.empty()) return rows;
    Excel::_Application app;
    app.CreateDispatch(L"Excel.Application");
    m_sheet = app.GetWorkbooks().Add(COleVariant(CString(port::WindowsPath(written).c_str()))).GetWorksheets().Item(COleVariant(short{1}));
    for (int r = 1; r < 200; r++) {
      Row row;
      for (wchar_t c = L'A'; c <= L'H'; c++) {
        CString szCell;
        szCell.Format(L"%c%d", c, r);
        Excel::Range range = m_sheet.GetRange(COleVariant(szCell), COleVariant(szCell));
        CString sz = range.GetFormula();
        if (sz.Left(1) == L"=") sz += L" -> " + CellValueText(range.GetValue());
        row.push_back(port::WideToMultiByte(sz.GetString(), CP_UTF8));
      }
      rows.push_back(row);
    }
    while (!rows.empty() && std::all_of(rows.back().begin(), rows.back().end(), [](const std::string& s) { return s.empty(); }))
      rows.pop_back();
    return rows;
  }

  // The workbook last written, kept under build/test-output/.
  fs::path Keep(const std::string& name) const {
    const fs::path kept = testsupport::OutputPath(name);
    fs::copy_file(m_written, kept, fs::copy_options::overwrite_existing);
    return kept;
  }
  // The lines of a workbook as LibreOffice converts it to CSV: the cells'
  // values, or (bAsShown) their texts as the reader shows them in their
  // number formats (UTF-8, comma-separated).
  static std::vector<std::string> CsvLines(const fs::path& workbook, const std::string& folder, bool bAsShown = false) {
    const auto csv = testsupport::ConvertWithLibreOffice(
        workbook, bAsShown ? "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true" : "csv", folder);
    EXPECT_TRUE(csv.Succeeded());
    std::ifstream in(csv.file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::unique_ptr<CProject> m_pProject;
  std::vector<std::unique_ptr<PipingSystemBuilder>> m_builders;
  std::optional<testsupport::ScopedDocumentsFolder> m_documents;
  testsupport::RecordingOpener m_opener{m_folder.Path()};
  std::string m_written;
  Excel::_Worksheet m_sheet;
};

// The rows the quotation should hold, built as the quotation's rules say.
class Expected {
 public:
  explicit Expected(double dbRatio) : m_dbRatio(dbRatio) {
    m_rows.push_back({"Quotation", "", "", "", "", "", "", ""});
    m_rows.push_back({"No.", "Description", "Model", "Quantity", "Unit", "Unit price", "Ratio", "Amount"});
  }
  void Header(const std::string& name) {
    m_rows.push_back({name, "", "", "", "", "", "", ""});
    m_nNo = 1;
  }
  // An item row; an empty price leaves F and G empty and the amount 0. The
  // amount is to the cent.
  void Item(const std::string& description, const std::string& model, double dbQuantity, const std::string& unit,
            const std::string& price) {
    const int nRow = static_cast<int>(m_rows.size()) + 1;
    const double dbAmount = price.empty() ? 0 : Cents(dbQuantity * std::stod(price) * m_dbRatio);
    m_rows.push_back({Number(m_nNo++), description, model, Number(dbQuantity), unit, price,
                      price.empty() ? "" : Number(m_dbRatio), AmountFormula(nRow) + " -> " + Number(dbAmount)});
    m_dbTotal += dbAmount;
  }
  static std::string AmountFormula(int nRow) {
    const std::string n = std::to_string(nRow);
    return "=ROUND(D" + n + " * F" + n + " * G" + n + ", 2)";
  }
  // Rounded to the cent, half away from zero as a person rounds the decimal
  // number (a product a little below its half cent by the arithmetic counts
  // as the half).
  static double Cents(double db) { return std::round(db * 100 + std::copysign(1e-6, db)) / 100; }
  void Module(int nUnit, int nModule, const std::string& model, int nQuantity) {
    m_rows.push_back({std::to_string(nUnit) + "." + std::to_string(nModule), "", model, std::to_string(nQuantity), "", "", "", ""});
  }
  std::vector<Row> Finish() {
    m_rows.push_back({"", "", "", "", "", "", "", ""});
    std::string formula = "=ROUND(";
    for (size_t r = 4; r <= m_rows.size(); r++) formula += (r == 4 ? "H" : "+H") + std::to_string(r);
    m_rows.push_back({"Total Amount", "", "", "", "", "", "", formula + ", 2) -> " + Number(Cents(m_dbTotal))});
    return m_rows;
  }
  static std::string Number(double db) {
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.15g", db);
    return sz;
  }

 private:
  std::vector<Row> m_rows;
  double m_dbRatio;
  double m_dbTotal = 0;
  int m_nNo = 1;
};

// The fixture's quotation; bUnitPrices: the units and panels priced.
std::vector<Row> FixtureRows(bool bUnitPrices) {
  auto unit = [&](const char* price) { return bUnitPrices ? std::string(price) : std::string(); };
  Expected e(0.85);
  e.Header("Ground floor");
  e.Item("Outdoor Unit", "HPX-1065", 1, "", unit("1252697.25"));  // its modules: 1234567.25 + 8030 + 10100
  e.Module(1, 1, "HPX-280", 1);
  e.Module(1, 2, "HPX-335", 1);
  e.Module(1, 3, "HPX-450", 1);
  e.Item("Indoor Unit", "CS4-56", 1, "", unit("1060"));
  e.Item("Indoor Unit", "CS1-22", 1, "", unit("648"));
  e.Item("Cassette Deco Panel", "PNL-CS1", 1, "", unit("120"));
  e.Item("Indoor Unit", "CS4-28", 1, "", unit("780"));
  e.Item("Cassette Deco Panel", "PNL-CS4", 2, "", unit("180"));  // shared with the CS4-56 above
  // Pipes, largest first, lengths rounded up: unit pipes 22.22/9.52, 25.4/12.7,
  // 28.58/12.7 and 34.92/15.88 of 1 m besides the tree's.
  e.Item("Pipe", "\xC3\x98" "34.92", 1, "m", "10.23");
  e.Item("Pipe", "\xC3\x98" "28.58", 1, "m", "8.65");
  e.Item("Pipe", "\xC3\x98" "25.4", 1, "m", "7.85");
  e.Item("Pipe", "\xC3\x98" "22.22", 21, "m", "7.06");
  e.Item("Pipe", "\xC3\x98" "15.88", 4, "m", "5.47");
  e.Item("Pipe", "\xC3\x98" "12.7", 18, "m", "4.68");  // 5 + 4 + 6.4 + 2, up
  e.Item("Pipe", "\xC3\x98" "9.52", 24, "m", "3.88");
  e.Item("Pipe", "\xC3\x98" "6.35", 16, "m", "3.09");  // 15.4, up
  e.Item("Branch", "BJ-01", 1, "", "45");
  e.Item("Branch", "BJ-02", 1, "", "65");
  e.Item("Branch", "BJM-01", 1, "", "120");
  e.Item("Branch", "BJM-02", 1, "", "150");
  e.Header("First floor");
  e.Item("Outdoor Unit", "HPX-504", 1, "", unit("1240599.25"));  // no row of its own: 6032 + 1234567.25
  e.Module(1, 1, "HPX-224", 1);
  e.Module(1, 2, "HPX-280", 1);
  e.Item("Indoor Unit", "CS4-28", 2, "", unit("780"));
  e.Item("Cassette Deco Panel", "PNL-CS4", 2, "", unit("180"));
  e.Item("Pipe", "\xC3\x98" "22.22", 1, "m", "7.06");
  e.Item("Pipe", "\xC3\x98" "19.05", 14, "m", "6.26");  // 12.6 + 1
  e.Item("Pipe", "\xC3\x98" "12.7", 6, "m", "4.68");
  e.Item("Pipe", "\xC3\x98" "9.52", 15, "m", "3.88");
  e.Item("Pipe", "\xC3\x98" "6.35", 6, "m", "3.09");
  e.Item("Branch", "BJM-01", 1, "", "120");
  e.Item("Four divergence box", "MPX-4", 1, "", "300");  // the key "Four divergence box" shown
  e.Header("Controller");
  e.Item("Wired remote controller", "WRC-10", 3, "", "64");
  e.Item("", "NO-NAME", 1, "", "");
  return e.Finish();
}

class QuotationOfTheFixture : public Quotation {
 protected:
  void SetUp() override {
    Quotation::SetUp();
    Price(L"Delete * from Price where Model = 'HPX-504'");
    Price(L"UPDATE Price SET UnitPrice = 1234567.25 WHERE Model = 'HPX-280'");
    Price(L"UPDATE Price SET Ratio = 0.8 WHERE Model = 'HPX-224'");
    BuildProject();
    m_pProject->m_dbPriceRatio = 0.85;
  }
  void ExpectRows(const std::vector<Row>& actual, const std::vector<Row>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t r = 0; r < actual.size(); r++) EXPECT_EQ(actual[r], expected[r]) << "row " << r + 1;
  }
  Excel::Range CellAt(const wchar_t* szCell) { return m_sheet.GetRange(COleVariant(szCell), COleVariant(szCell)); }
};

TEST_F(QuotationOfTheFixture, EveryRowFollowsTheBillOfMaterialsWithPrices) {
  m_pProject->m_PriceList.Load();
  const auto rows = Run();
  ExpectRows(rows, FixtureRows(true));
  // Module models to the right, everything else centred; headers merged over A to G.
  EXPECT_EQ(CellAt(L"C5").GetHorizontalAlignment(), Excel::xlHAlignRight);
  EXPECT_EQ(CellAt(L"C4").GetHorizontalAlignment(), Excel::xlHAlignCenter);
  EXPECT_EQ(CellAt(L"H4").GetHorizontalAlignment(), Excel::xlHAlignCenter);
  EXPECT_EQ(CellAt(L"A3").GetVerticalAlignment(), Excel::xlVAlignCenter);
  std::string xml;
  ASSERT_TRUE(Word::ReadPackagePart(CString(port::WindowsPath(m_written).c_str()), "xl/worksheets/sheet1.xml", xml));
  for (const char* area : {"A1:H1", "A3:G3", "A25:G25", "A38:G38", "A42:G42"})
    EXPECT_NE(xml.find(std::string("<mergeCell ref=\"") + area + "\"/>"), std::string::npos) << area;
  EXPECT_EQ(xml.find("<mergeCell ref=\"A4:"), std::string::npos);  // single cells are no merges
  // Every unit price is a number cell (no type: not a text), as the amounts
  // that multiply it need.
  int nPrices = 0;
  for (size_t r = 2; r < rows.size(); r++) {
    if (rows[r][5].empty()) continue;
    const std::string ref = "<c r=\"F" + std::to_string(r + 1) + "\"";
    const size_t at = xml.find(ref);
    ASSERT_NE(at, std::string::npos) << ref;
    const std::string cell = xml.substr(at, xml.find('>', at) - at);
    EXPECT_EQ(cell.find(" t=\""), std::string::npos) << cell << " holds " << rows[r][5];
    nPrices++;
  }
  EXPECT_GT(nPrices, 0);
  // The price list's entries keep their ratios.
  const CPriceInfo* p = m_pProject->m_PriceList.Find(L"", L"Heat pump outdoor unit", L"HPX-224");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_szRatio, CString(L"0.8"));

  // LibreOffice, where it is installed, shows the amounts and the total.
  const fs::path kept = Keep("quotation.xlsx");
  if (!testsupport::LibreOfficeInstalled()) GTEST_SKIP() << "LibreOffice is not installed";
  const std::vector<std::string> lines = CsvLines(kept, "quotation_csv");
  ASSERT_EQ(lines.size(), 42u);
  const std::string total = rows.back()[7].substr(rows.back()[7].find("-> ") + 3);
  EXPECT_EQ(lines[41].substr(0, 12), "Total Amount");
  EXPECT_NE(lines[41].find(total), std::string::npos) << lines[41] << " against " << total;
  EXPECT_NE(lines[3].find("1252697.25"), std::string::npos) << lines[3];
}

// The quotation in a German program, under its progress window: the window
// answers between the rows, each pass of the event loop is the person's (a
// number shown there takes the program's decimal comma, though the cells are
// typed with the point) and its Cancel reads in German. Cancel or Escape at
// the last pass that shows a Cancel (every row written, the workbook about to
// be written) stops the quotation: no workbook is written or handed to a
// program, no box. From then on the window shows no Cancel, and a press or
// Escape changes nothing: the workbook is written and handed over, every
// model, quantity, price, ratio and amount as the quotation's rules say.
TEST_F(QuotationOfTheFixture, CancelStopsTheQuotationUntilItIsWrittenAndEachPassKeepsTheProgramsComma) {
  m_pProject->m_PriceList.Load();
  g_pLanguage->SetLanguage(L"German");
  SetNumberDisplayLocale(L"de-DE");
  ControllerNames names;
  int nPasses = 0;
  std::set<std::string> marks, cancels;
  std::string whole;  // the workbook of the run to its end
  size_t nOpened = 0, nFiles = testsupport::FolderNames(m_folder.Path() / "tmp").size();
  EachLateCancel(
      [&] {
        port::CScriptedResponder script;
        CPrintExcel().PrintQuotation();
        EXPECT_TRUE(script.Shown().empty());
        const std::vector<std::string> opened = m_opener.Opened();
        m_opener.Clear();
        if (whole.empty() && opened.size() == 1) whole = opened[0];
        // Nothing is left in the folder but the workbooks handed over.
        nOpened = opened.size();
        nFiles += nOpened;
        EXPECT_EQ(testsupport::FolderNames(m_folder.Path() / "tmp").size(), nFiles);
      },
      [&](CProgressWnd& progress) {
        ++nPasses;
        CString szNumber, szCancel;
        szNumber.Format(L"%.1f", 2.5);
        marks.insert(port::WideToMultiByte(szNumber.GetString(), CP_UTF8));
        progress.GetDlgItemText(IDCANCEL, szCancel);
        cancels.insert(port::WideToMultiByte(szCancel.GetString(), CP_UTF8));
      },
      [&](const SLateCancel& c, bool) { EXPECT_EQ(nOpened, c.bWritten ? 1u : 0u); });
  EXPECT_GT(nPasses, 2);
  EXPECT_EQ(marks, std::set<std::string>{"2,5"}) << "a pass of the event loop formatted with the point";
  EXPECT_EQ(cancels, std::set<std::string>{"Abbrechen"});
  g_pLanguage->SetLanguage(L"English");
  SetNumberDisplayLocale(L"en");
  // The workbook of the German run: every number as the rules say (the texts
  // are German, the pipe sizes shown as the program shows them, with the
  // comma).
  const std::vector<Row> rows = Read(whole);
  std::vector<Row> expected = FixtureRows(true);
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t r = 2; r < rows.size(); r++) {
    if (expected[r][2].rfind("\xC3\x98", 0) == 0) std::replace(expected[r][2].begin(), expected[r][2].end(), '.', ',');
    for (size_t c : {2u, 3u, 5u, 6u, 7u}) EXPECT_EQ(rows[r][c], expected[r][c]) << "row " << r + 1 << ", column " << c;
  }
}

// A module's position under its unit ("1.2") is a label, whatever the
// program's language: a text cell that every reader shows as it stands, not
// the number 1.2 that a reader shows in its own decimal mark. The units' own
// positions stay numbers.
TEST_F(QuotationOfTheFixture, ModulePositionsStayLabelsInEveryLanguage) {
  m_pProject->m_PriceList.Load();
  const std::vector<std::string> kModules = {"1.1", "1.2", "1.3", "1.1", "1.2"};
  for (auto [szLanguage, szLocale] : {std::pair{L"English", L"en"}, std::pair{L"German", L"de-DE"},
                                       std::pair{L"Russian", L"ru-RU"}}) {
    SCOPED_TRACE(port::WideToMultiByte(szLanguage, CP_UTF8));
    g_pLanguage->SetLanguage(szLanguage);
    SetNumberDisplayLocale(szLocale);
    const auto rows = Run();
    std::string xml;
    ASSERT_TRUE(Word::ReadPackagePart(CString(port::WindowsPath(m_written).c_str()), "xl/worksheets/sheet1.xml", xml));
    // The cell's type in the file: empty for a number.
    const auto type = [&](size_t nRow) {
      const std::string ref = "<c r=\"A" + std::to_string(nRow + 1) + "\"";
      const size_t at = xml.find(ref);
      if (at == std::string::npos) return std::string("missing");
      const std::string cell = xml.substr(at, xml.find('>', at) - at);
      const size_t t = cell.find(" t=\"");
      return t == std::string::npos ? std::string() : cell.substr(t + 4, cell.find('"', t + 4) - t - 4);
    };
    std::vector<std::string> modules;
    for (size_t r = 3; r < rows.size(); r++) {
      const std::string& a = rows[r][0];
      if (a.empty() || a.find_first_not_of("0123456789.") != std::string::npos) continue;
      if (a.find('.') != std::string::npos) {
        modules.push_back(a);
        EXPECT_NE(type(r), "") << "A" << r + 1 << " " << a << " is a number";
        EXPECT_NE(type(r), "missing") << "A" << r + 1;
      } else {
        EXPECT_EQ(type(r), "") << "A" << r + 1 << " " << a;
      }
    }
    EXPECT_EQ(modules, kModules);
  }
  g_pLanguage->SetLanguage(L"English");

  // LibreOffice reads the positions as the texts they are: quoted, where it
  // quotes every text cell, and as written.
  const fs::path kept = Keep("quotation_positions.xlsx");
  if (!testsupport::LibreOfficeInstalled()) GTEST_SKIP() << "LibreOffice is not installed";
  const auto csv =
      testsupport::ConvertWithLibreOffice(kept, "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true", "quotation_positions_csv");
  ASSERT_TRUE(csv.Succeeded());
  std::ifstream in(csv.file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[3].substr(0, 2), "1,") << lines[3];
  for (size_t r = 4; r <= 6; r++) EXPECT_EQ(lines[r].substr(0, 6), "\"1." + std::to_string(r - 3) + "\",") << lines[r];
}

// The words of a PDF page with their boxes, as pdftotext -bbox gives them.
struct PdfWord {
  double x0, y0, x1, y1;
  std::string text;
};
struct PdfPage {
  double width = 0, height = 0;
  std::vector<PdfWord> words;
};

std::vector<PdfPage> PdfWords(const fs::path& pdf) {
  const std::string html = testsupport::CommandOutput("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
  std::vector<PdfPage> pages;
  auto number = [&](size_t from, const char* name) {
    const size_t at = html.find(std::string(name) + "=\"", from);
    return at == std::string::npos ? 0.0 : std::stod(html.substr(at + std::strlen(name) + 2));
  };
  for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    if (html.compare(at, 6, "<page ") == 0) {
      pages.push_back({number(at, "width"), number(at, "height"), {}});
    } else if (html.compare(at, 6, "<word ") == 0 && !pages.empty()) {
      const size_t open = html.find('>', at), close = html.find("</word>", at);
      pages.back().words.push_back({number(at, "xMin"), number(at, "yMin"), number(at, "xMax"), number(at, "yMax"),
                                    html.substr(open + 1, close - open - 1)});
    }
  }
  return pages;
}

// Printed, the quotation keeps its columns together: LibreOffice puts a
// quotation of several pages on pages that each hold the header row with all
// eight columns, every item row with its amount, every word inside the
// paper, and the title on the first page.
TEST_F(QuotationOfTheFixture, PrintsWithAllColumnsOnEveryPage) {
  for (int i = 0; i < 3; i++) BuildProject();  // long enough for several pages
  m_pProject->m_PriceList.Load();
  const auto rows = Run();
  ASSERT_GT(rows.size(), 150u);
  const fs::path kept = Keep("quotation_printed.xlsx");
  if (!testsupport::LibreOfficeInstalled()) GTEST_SKIP() << "LibreOffice is not installed";
  const auto pdf = testsupport::ConvertWithLibreOffice(kept, "pdf", "quotation_printed_pdf");
  ASSERT_TRUE(pdf.Succeeded());
  const std::vector<PdfPage> pages = PdfWords(pdf.file);
  ASSERT_GE(pages.size(), 2u);
  for (size_t n = 0; n < pages.size(); n++) {
    SCOPED_TRACE("page " + std::to_string(n + 1));
    const PdfPage& page = pages[n];
    std::map<std::string, const PdfWord*> heads;
    for (const PdfWord& w : page.words) {
      EXPECT_TRUE(w.x0 >= 0 && w.y0 >= 0 && w.x1 <= page.width && w.y1 <= page.height) << w.text << " leaves the paper";
      if (!heads.count(w.text)) heads[w.text] = &w;
    }
    for (const char* head : {"No.", "Description", "Model", "Quantity", "Unit", "price", "Ratio", "Amount"})
      ASSERT_TRUE(heads.count(head)) << "no column head " << head;
    EXPECT_EQ(heads.count("Quotation") != 0, n == 0);
    // An item row (a whole number in the first column) has its amount, at
    // the right of the amount column's left edge.
    const double dbAmountLeft = heads["Amount"]->x0 - 30;
    std::map<long, std::vector<const PdfWord*>> lines;  // by the middle of the words' height
    for (const PdfWord& w : page.words) lines[std::lround((w.y0 + w.y1) / 2)].push_back(&w);
    int nItems = 0;
    for (const auto& [y, words] : lines) {
      const PdfWord* first = *std::min_element(words.begin(), words.end(),
                                               [](const PdfWord* a, const PdfWord* b) { return a->x0 < b->x0; });
      if (first->x1 > heads["Description"]->x0 || first->text.find_first_not_of("0123456789") != std::string::npos)
        continue;
      nItems++;
      EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const PdfWord* w) { return w->x0 >= dbAmountLeft; }))
          << "item " << first->text << " at " << y << " has no amount";
    }
    EXPECT_GT(nItems, 0);
  }
}

// The descriptions of a quotation in German and in Russian, long ones among
// them, break into lines in their column: the workbook read back keeps the
// break with every description, and LibreOffice prints each whole, every word
// inside the description column.
TEST_F(QuotationOfTheFixture, LongDescriptionsArePrintedWholeInTheirColumn) {
  for (const char* szLanguage : {"German", "Russian"})
    fs::copy_file(fs::current_path() / "result" / ("Quotation_" + std::string(szLanguage) + ".xls"),
                  m_folder.Path() / "result" / ("Quotation_" + std::string(szLanguage) + ".xls"));
  auto* pGroup = new CController();
  pGroup->m_szModel = L"GRC-16";
  pGroup->m_nCount = 2;
  m_pProject->m_ProjectMaterial.m_ControllerAr.Add(pGroup);
  for (const wchar_t* szLanguage : {L"German", L"Russian"}) {
    const std::string language = port::WideToMultiByte(szLanguage, CP_UTF8);
    SCOPED_TRACE(language);
    g_pLanguage->SetLanguage(szLanguage);
    const auto rows = Run();
    ASSERT_GT(rows.size(), 3u);
    std::vector<std::string> descriptions;
    for (size_t r = 2; r < rows.size(); r++) {
      if (rows[r][1].empty()) continue;
      descriptions.push_back(rows[r][1]);
      CString szCell;
      szCell.Format(L"B%d", static_cast<int>(r + 1));
      EXPECT_TRUE(CellAt(szCell).GetWrapText()) << "row " << r + 1 << ": " << rows[r][1];
    }
    const std::string group = port::WideToMultiByte(
        g_pLanguage->_GETString(L"Wired group remote controller", CString()).GetString(), CP_UTF8);
    ASSERT_NE(std::find(descriptions.begin(), descriptions.end(), group), descriptions.end());
    const fs::path kept = Keep("quotation_long_" + language + ".xlsx");
    if (!testsupport::LibreOfficeInstalled()) GTEST_SKIP() << "LibreOffice is not installed";
    const auto pdf = testsupport::ConvertWithLibreOffice(kept, "pdf", "quotation_long_" + language + "_pdf");
    ASSERT_TRUE(pdf.Succeeded());
    const std::vector<PdfPage> pages = PdfWords(pdf.file);
    ASSERT_EQ(pages.size(), 1u);
    // The column from the left of its heading (row 2, left-aligned) to the
    // left of the next column's heading.
    const std::string heading = rows[1][1], next = rows[1][2];
    const PdfWord* pHeading = nullptr;
    const PdfWord* pNext = nullptr;
    for (const PdfWord& w : pages[0].words) {
      if (pHeading == nullptr && w.text == heading) pHeading = &w;
      if (pNext == nullptr && w.text == next) pNext = &w;
    }
    ASSERT_TRUE(pHeading != nullptr && pNext != nullptr);
    std::multiset<std::string> inColumn;
    for (const PdfWord& w : pages[0].words) {
      if (w.y0 <= pHeading->y1 || w.x1 <= pHeading->x0 - 2 || w.x0 >= pNext->x0) continue;
      EXPECT_LT(w.x1, pNext->x0) << "\"" << w.text << "\" runs into the next column";
      inColumn.insert(w.text);
    }
    for (const std::string& description : descriptions) {
      std::istringstream words(description);
      for (std::string word; words >> word;) {
        auto it = inColumn.find(word);
        EXPECT_NE(it, inColumn.end()) << "\"" << word << "\" of \"" << description << "\" is not printed in its column";
        if (it != inColumn.end()) inColumn.erase(it);
      }
    }
  }
  g_pLanguage->SetLanguage(L"English");
}

TEST_F(QuotationOfTheFixture, UnitPricesFollowTheSwitchAndTheLoadedList) {
  // A list never loaded shows no price at all, pipes and accessories included.
  const auto rows = Run();
  ASSERT_EQ(rows.size(), 42u);
  for (size_t r = 3; r < rows.size(); r++) {
    EXPECT_EQ(rows[r][5], "") << "row " << r + 1;
    EXPECT_EQ(rows[r][6], "") << "row " << r + 1;
  }
  EXPECT_EQ(rows.back()[7].substr(rows.back()[7].find("-> ")), "-> 0");
  // Loaded, with the switch off: the units and panels alone go without.
  m_pProject->m_PriceList.Load();
  m_pProject->m_bPrintPrice = 0;
  ExpectRows(Run(), FixtureRows(false));
}

// The quotation orders each pipe size in whole units of the length the
// project shows, never less than the tree draws, each unit priced at the
// price per metre over the units of a metre, to the cent: totals of 12.5,
// 10.2 and 8.7 m are 13, 11 and 9 m, or 42, 34 and 29 ft, in the workbook as
// written and as LibreOffice reads it; every amount is the quantity times the
// price and the ratio to the cent, and the total the sum of the amounts. (The
// outdoor unit's own pipes add 1 m of 22.22 and 19.05 and 2 m of 9.52.)
TEST_F(Quotation, PipesAreOrderedInWholeUnitsOfTheLengthShown) {
  PipingSystemBuilder& b = System(L"HPX-504", L"Hall");
  CMP2Map* joint = PutNode(*b.m_pSystem, b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, new CMP2Map(), 9.2, L"9.52", L"19.05");
  joint->Model = L"BJ-01";
  Indoor(b, joint->LEFT_EQUIPMENT, joint, L"CS4-28", 12.5);
  CInUnitMap* pOther = Indoor(b, joint->RIGHT_EQUIPMENT, joint, L"CS4-28", 8.7);
  pOther->pipe.m_szGasPipe = L"15.88";
  pOther->pipe.m_szLiquitPipe = L"9.52";
  m_pProject->m_PriceList.Load();
  m_pProject->m_dbPriceRatio = 0.85;
  constexpr double kMetresPerFoot = 0.3048;
  const struct Case {
    int nUnitLength;  // 1 metres, 0 feet
    const char* szUnit;
    double dbMetresPerUnit;
    std::map<std::string, std::string> ordered;  // size -> quantity
    const char* szFile;
  } kCases[] = {
      {1, "m", 1, {{"19.05", "11"}, {"12.7", "13"}, {"15.88", "9"}, {"6.35", "13"}, {"9.52", "20"}, {"22.22", "1"}},
       "quotation_pipe_lengths"},
      {0, "ft", kMetresPerFoot,
       {{"19.05", "34"}, {"12.7", "42"}, {"15.88", "29"}, {"6.35", "42"}, {"9.52", "66"}, {"22.22", "4"}},
       "quotation_pipe_lengths_feet"},
  };
  std::map<std::string, double> pricePerMetre;  // the metric quotation's, by size
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.szUnit);
    m_pProject->m_nUnit_Length = c.nUnitLength;
    const auto rows = Run();
    std::map<std::string, std::string> ordered;  // size -> quantity
    for (size_t r = 0; r < rows.size(); r++) {
      const Row& row = rows[r];
      if (row[1] != "Pipe") continue;
      const std::string size = row[2].substr(2);
      SCOPED_TRACE(size);
      ordered[size] = row[3];
      EXPECT_EQ(row[4], c.szUnit);
      ASSERT_FALSE(row[5].empty());
      // The price of the unit shown: the list's price per metre over its units.
      if (c.dbMetresPerUnit == 1) pricePerMetre[size] = std::stod(row[5]);
      ASSERT_EQ(pricePerMetre.count(size), 1u);
      EXPECT_EQ(row[5], Expected::Number(Expected::Cents(pricePerMetre[size] * c.dbMetresPerUnit)));
      // The amount is the quantity shown times the unit price and the ratio.
      EXPECT_EQ(row[7], Expected::AmountFormula(static_cast<int>(r) + 1) + " -> " +
                            Expected::Number(Expected::Cents(std::stod(row[3]) * std::stod(row[5]) * std::stod(row[6]))));
    }
    EXPECT_EQ(ordered, c.ordered);
    // Worked out from the lengths as well: the least whole number of units
    // that holds them.
    EXPECT_EQ(ordered["9.52"], Expected::Number(std::ceil(19.9 / c.dbMetresPerUnit)));
    const fs::path kept = Keep(std::string(c.szFile) + ".xlsx");
    if (!testsupport::LibreOfficeInstalled()) GTEST_SKIP() << "LibreOffice is not installed";
    std::string read;
    double dbSum = 0;
    std::string total;
    for (const std::string& line : CsvLines(kept, std::string(c.szFile) + "_csv", true)) {
      read += line + "\n";
      if (line.rfind("Total Amount", 0) == 0) total = line.substr(line.rfind(',') + 1);
      const size_t comma = line.rfind(',');
      if (line.rfind("Total Amount", 0) != 0 && comma != std::string::npos && comma + 1 < line.size() &&
          std::isdigit(static_cast<unsigned char>(line[comma + 1])))
        dbSum += std::stod(line.substr(comma + 1));
    }
    // The reader's total is the sum of its amounts, no arithmetic's last digits.
    ASSERT_FALSE(total.empty()) << read;
    EXPECT_NEAR(std::stod(total), dbSum, 0.001) << read;
    // Money in one form, as the reader shows it: two decimals.
    const auto cents = [](const std::string& text) {
      return text.size() > 3 && text[text.size() - 3] == '.' &&
             std::all_of(text.begin(), text.end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) || ch == '.'; });
    };
    EXPECT_TRUE(cents(total)) << total;
    // (The size's sign is left out: the reader writes its own character set.)
    // The reader's amount is the quantity times the price and the ratio too.
    for (const char* size : {"19.05", "12.7", "15.88"}) {
      const std::string row = std::string(size) + "," + c.ordered.at(size) + "," + c.szUnit + ",";
      const size_t at = read.find(row);
      ASSERT_NE(at, std::string::npos) << row << " in\n" << read;
      std::vector<std::string> fields;  // quantity, unit, price, ratio, amount
      std::stringstream line(read.substr(at, read.find('\n', at) - at));
      for (std::string field; std::getline(line, field, ',');) fields.push_back(field);
      ASSERT_EQ(fields.size(), 6u) << row;
      EXPECT_NEAR(std::stod(fields[5]), std::stod(fields[1]) * std::stod(fields[3]) * std::stod(fields[4]), 0.005) << row;
      EXPECT_TRUE(cents(fields[3])) << row << fields[3];
      EXPECT_TRUE(cents(fields[5])) << row << fields[5];
    }
  }
}

TEST_F(Quotation, WithoutSystemsOnlyTheControllersAndTheTotalAreWritten) {
  // A system whose bill of materials is empty shows only its header.
  AddTestSystem(*m_pProject, L"Empty")->SetSystemName(L"Empty");
  m_pProject->m_PriceList.Load();
  const auto rows = Run();
  const std::vector<Row> expected = {
      {"Quotation", "", "", "", "", "", "", ""},
      {"No.", "Description", "Model", "Quantity", "Unit", "Unit price", "Ratio", "Amount"},
      {"Empty", "", "", "", "", "", "", ""},
      {"Controller", "", "", "", "", "", "", ""},
      {"", "", "", "", "", "", "", ""},
      {"Total Amount", "", "", "", "", "", "", "=ROUND(H4+H5, 2) -> 0"},
  };
  EXPECT_EQ(rows, expected);
}

// A written quotation that no program on the computer opens (the opener says
// so at once or later, after the quotation has returned): the person is told
// where it was saved, and it is there in the documents folder, not among the
// temporary files; an opener that runs on gives no box.
TEST_F(Quotation, WithoutAProgramThatOpensItTheQuotationSaysWhereItIsSaved) {
  AddTestSystem(*m_pProject, L"Empty")->SetSystemName(L"Empty");
  const fs::path documents = m_folder.Path() / "Documents";
  fs::create_directories(documents);
  testsupport::ScopedEnvironment folder("XDG_DOCUMENTS_DIR", documents.string());
  static constexpr OpenerCase kCases[] = {{"no method available", kNoAtOnce, true},
                                          {"no method available later", kNoLater, true},
                                          {"runs on, then took it", kSilent, false}};
  ExpectWhereDocumentIs(m_folder, documents, kCases, [] {
    CPrintExcel writer;
    writer.PrintQuotation();
  });
}

// The quotation prints on the paper of the desktop's locale: A4 in Germany
// and Russia, Letter in the United States (a locale not installed here too).
TEST_F(Quotation, ThePaperIsTheDesktops) {
  AddTestSystem(*m_pProject, L"Empty")->SetSystemName(L"Empty");
  for (const auto& [szLocale, szPaper] : {std::pair{"de_DE.UTF-8", "9"}, std::pair{"ru_RU.UTF-8", "9"},
                                          std::pair{"en_US.UTF-8", "1"}}) {
    SCOPED_TRACE(szLocale);
    testsupport::ScopedEnvironment locale("LC_ALL", szLocale);
    ASSERT_FALSE(Run().empty());
    std::string xml;
    ASSERT_TRUE(Word::ReadPackagePart(CString(port::WindowsPath(m_written).c_str()), "xl/worksheets/sheet1.xml", xml));
    EXPECT_NE(xml.find(std::string("paperSize=\"") + szPaper + "\""), std::string::npos) << xml;
  }
}

// A quotation that cannot be written (its folder full, read-only or gone)
// names the file it was to be and why, in the program's language, in its one
// box; nothing is left in the folder and nothing is handed to a program.
TEST_F(Quotation, AQuotationThatCannotBeWrittenSaysWhy) {
  AddTestSystem(*m_pProject, L"Empty")->SetSystemName(L"Empty");
  const fs::path folder = m_folder.Path() / "tmp";
  for (const WriteFault& fault : kWriteFaults) {
    for (const FailureTexts& texts : kFailureTexts) {
      SCOPED_TRACE(std::string(fault.szName) + ", " + port::WideToMultiByte(texts.szLanguage, CP_UTF8));
      g_pLanguage->SetLanguage(texts.szLanguage);
      port::CScriptedResponder script;
      script.OnMessageBox(IDOK);
      m_opener.Clear();
      UnderFault(fault.kind, folder, [] {
        CPrintExcel writer;
        writer.PrintQuotation();
      });
      ASSERT_EQ(script.Shown().size(), 1u);
      const std::string named = port::WideToMultiByte(NamedPath(texts, fault.kind, script.Shown()[0].strText), CP_UTF8);
      EXPECT_EQ(named.rfind((folder / "Quotation ").string(), 0), 0u) << port::WideToMultiByte(script.Shown()[0].strText.str(), CP_UTF8);
      EXPECT_TRUE(named.ends_with(".xlsx")) << named;
      EXPECT_TRUE(testsupport::FolderNames(folder).empty());
      EXPECT_EQ(m_opener.Opened(), std::vector<std::string>());
    }
  }
  g_pLanguage->SetLanguage(L"English");
}

// Names of the project reach the sheet as the texts they are, whatever they
// start with: a system or a controller named like a formula is no formula, a
// model with leading zeros or a leading apostrophe keeps them; quantities and
// prices stay numbers and the amounts formulas. LibreOffice shows the same.
TEST_F(Quotation, NamesStayTextsWhateverTheyStartWith) {
  const wchar_t kLink[] = L"=HYPERLINK(\"http://example.com\",\"open\")";
  AddTestSystem(*m_pProject, L"S")->SetSystemName(kLink);
  for (auto [szModel, nCount] : {std::pair{L"=1+2", 1}, std::pair{L"0123", 2}, std::pair{L"'quoted", 1},
                                 std::pair{L"-2+3", 1}, std::pair{L"WRC-10", 4}}) {
    auto* p = new CController();
    p->m_szModel = szModel;
    p->m_nCount = nCount;
    m_pProject->m_ProjectMaterial.m_ControllerAr.Add(p);
  }
  m_pProject->m_PriceList.Load();
  const auto rows = Run();
  const std::string link = "=HYPERLINK(\"http://example.com\",\"open\")";
  const std::vector<Row> expected = {
      {"Quotation", "", "", "", "", "", "", ""},
      {"No.", "Description", "Model", "Quantity", "Unit", "Unit price", "Ratio", "Amount"},
      {link + " -> " + link, "", "", "", "", "", "", ""},
      {"Controller", "", "", "", "", "", "", ""},
      {"1", "", "=1+2 -> =1+2", "1", "", "", "", Expected::AmountFormula(5) + " -> 0"},
      {"2", "", "0123", "2", "", "", "", Expected::AmountFormula(6) + " -> 0"},
      {"3", "", "'quoted", "1", "", "", "", Expected::AmountFormula(7) + " -> 0"},
      {"4", "", "-2+3", "1", "", "", "", Expected::AmountFormula(8) + " -> 0"},
      {"5", "Wired remote controller", "WRC-10", "4", "", "64", "1", Expected::AmountFormula(9) + " -> 256"},
      {"", "", "", "", "", "", "", ""},
      {"Total Amount", "", "", "", "", "", "", "=ROUND(H4+H5+H6+H7+H8+H9+H10, 2) -> 256"},
  };
  EXPECT_EQ(rows, expected);
  // In the file, the amounts and the total are the only formulas.
  std::string xml;
  ASSERT_TRUE(Word::ReadPackagePart(CString(port::WindowsPath(m_written).c_str()), "xl/worksheets/sheet1.xml", xml));
  for (size_t at = xml.find("<f>"); at != std::string::npos; at = xml.find("<f>", at + 1)) {
    const size_t cell = xml.rfind("<c r=\"", at);
    ASSERT_NE(cell, std::string::npos);
    EXPECT_EQ(xml[cell + 6], 'H') << xml.substr(cell, at - cell + 20);
  }

  const fs::path kept = Keep("quotation_names.xlsx");
  if (!testsupport::LibreOfficeInstalled()) GTEST_SKIP() << "LibreOffice is not installed";
  const std::vector<std::string> lines = CsvLines(kept, "quotation_names_csv");
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[2].substr(0, 12), "\"=HYPERLINK(") << lines[2];
  EXPECT_EQ(lines[4].substr(0, 9), "1,,=1+2,1") << lines[4];
  EXPECT_EQ(lines[5].substr(0, 9), "2,,0123,2") << lines[5];
  EXPECT_EQ(lines[7].substr(0, 9), "4,,-2+3,1") << lines[7];
  EXPECT_NE(lines[10].find(",256"), std::string::npos) << lines[10];
}

TEST_F(Quotation, TheLanguagesTemplateWinsAndFailuresAreReported) {
  // The language's template: the same workbook under the language's name,
  // its title changed.
  std::string xml;
  ASSERT_TRUE(Word::ReadPackagePart(m_folder.Win("result/Quotation.xls"), "xl/worksheets/sheet1.xml", xml));
  {
    Excel::_Application app;
    app.CreateDispatch(L"Excel.Application");
    Excel::_Workbook book = app.GetWorkbooks().Add(COleVariant(m_folder.Win("result/Quotation.xls")));
    Excel::_Worksheet sheet = book.GetWorksheets().Item(COleVariant(short{1}));
    sheet.GetRange(COleVariant(L"A1"), COleVariant(L"A1")).SetValue(COleVariant(L"Angebot"));
    app.SetVisible(TRUE);
    fs::copy_file(port::NativePath(book.GetFullName().GetString()), m_folder.Path() / "result" / "Quotation_English.xls");
  }
  m_opener.Clear();
  auto rows = Run();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0][0], "Angebot");

  fs::remove(m_folder.Path() / "result" / "Quotation_English.xls");
  // A workbook that cannot be written (a file stands in its folder's place):
  // the file it was to be, and why, not a missing program.
  setenv("XDG_DOCUMENTS_DIR", (m_folder.Path() / "result" / "Quotation.xls").c_str(), 1);
  {
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    CPrintExcel writer;
    writer.PrintQuotation();
    ASSERT_EQ(script.Shown().size(), 1u);
    const std::wstring named = NamedPath(kFailureTexts[0], WriteFaultKind::kGone, script.Shown()[0].strText);
    EXPECT_EQ(port::WideToMultiByte(named, CP_UTF8).rfind((m_folder.Path() / "result" / "Quotation.xls" / "Quotation ").string(), 0), 0u)
        << port::WideToMultiByte(script.Shown()[0].strText.str(), CP_UTF8);
  }
  fs::remove(m_folder.Path() / "result" / "Quotation.xls");
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);
  {
    CPrintExcel writer;
    writer.PrintQuotation();
  }
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].strText, CString(L"No Find Quotation.xls"));
  EXPECT_EQ(m_opener.Opened(), std::vector<std::string>());
}

}  // namespace prices_quotation_test
