// The report-engine output run: loading the engine (every entry checked), the
// save dialog and its answers, the printer, the main report, the messages of
// a failed output, and the written PDF, .docx and .xlsx of the real engine
// read back by independent readers.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "DesignMessageBoxes.h"
#include "ExcelAutomation.h"
#include "InUnitMap.h"
#include "Language.h"
#include "Material.h"
#include "LateCancel.h"
#include "PipingSystemBuilder.h"
#include "ReportRecording.h"
#include "ResultFiles.h"
#include "UnitSystem.h"
#include "XmlReportWriter.h"
#include "afxdlgs.h"
#include "WordAutomation.h"
#include "port/responder.h"
#include "testsupport/Command.h"
#include "testsupport/LibreOffice.h"
#include "testsupport/Output.h"
#include "WriteFailures.h"

namespace report_engine_test {

using namespace report_recording;

std::string PdfText(const fs::path& path) {
  return testsupport::CommandOutput("pdftotext -layout '" + path.string() + "' - 2>/dev/null");
}

int PdfPages(const fs::path& path) {
  const std::string info = testsupport::CommandOutput("pdfinfo '" + path.string() + "' 2>/dev/null");
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

std::string PackagePart(const fs::path& package, const char* part) {
  std::string content;
  Word::ReadPackagePart(CString(port::MultiByteToWide(package.string(), CP_UTF8).c_str()), part, content);
  return content;
}

CString Win(const fs::path& path) { return CString(port::WindowsPath(path.string()).c_str()); }

// The translation of a key as the engine gets it, with an optional prefix.
std::string T(const wchar_t* pszKey, const std::string& prefix = std::string()) {
  return prefix + Utf8(TranslateString(pszKey));
}

class ReportRunTest : public ReportTest {
 protected:
  // A calculated-looking system of the demo series: outdoor unit, a joint and
  // two cassettes, with pipe sizes, numbers and result lines.
  CUnitSystem* AddSystem(const wchar_t* szName) {
    m_builders.push_back(std::make_unique<PipingSystemBuilder>(*m_pProject, L"HPX-224", szName));
    PipingSystemBuilder& b = *m_builders.back();
    CMP2Map* pJoint = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 20);
    b.Indoor(pJoint->LEFT_EQUIPMENT, pJoint, L"CS4-56", 5, 0);
    b.Indoor(pJoint->RIGHT_EQUIPMENT, pJoint, L"CS4-71", 7, 0);
    int n = 1;
    for (CEquipmentMap* pNode : b.m_pSystem->m_EquipmentAr) {
      pNode->pipe.m_szGasPipe = L"15.88";
      pNode->pipe.m_szLiquitPipe = L"9.52";
      pNode->pipe.m_nNo = n;
      pNode->m_nNo = n++;
    }
    b.m_pSystem->m_CalResultAr.Add(L"Total pipe length:32.0 m");
    m_pProject->InitSystemName();
    return b.m_pSystem;
  }

  std::vector<std::unique_ptr<PipingSystemBuilder>> m_builders;
};

// ---- Loading ----

TEST_F(ReportRunTest, EngineLoadsWithAllEntriesOrNotAtAll) {
  {
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    EXPECT_FALSE(m_page.InitReportDLL());  // no library in the program folder
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].strText, TranslateString(L"fail to link Gridpack.dll"));
  }
  // A library lacking "Print" is refused and unloaded, not called through null.
  UseEngine("ReportRecorderLacking");
  {
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    EXPECT_FALSE(m_page.InitReportDLL());
    EXPECT_EQ(script.Shown().at(0).strText, TranslateString(L"fail to link Gridpack.dll"));
  }
  EXPECT_EQ(m_page.m_Report.m_hReportDll, nullptr);
  EXPECT_EQ(m_page.m_Report.m_pPrint, nullptr);
  EXPECT_EQ(m_page.m_Report.m_pNewReport, nullptr);
  {
    // The run stops there: nothing is asked, nothing written.
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    m_page.ZPrintToReport(REPORT_TYPE_PRINTER);
    EXPECT_EQ(script.Shown().size(), 1u);
  }
  UseEngine("real");
  ASSERT_TRUE(m_page.InitReportDLL());
  const CReportEngineState& s = m_page.m_Report;
  for (const void* p : {(const void*)s.m_pNewReport, (const void*)s.m_pSetLandscape, (const void*)s.m_pNewPage,
                        (const void*)s.m_pSetPrepare, (const void*)s.m_pAddFieldName, (const void*)s.m_pSetDataSetS,
                        (const void*)s.m_pSetDataSetD, (const void*)s.m_pSetDataSetI, (const void*)s.m_pSetParamS,
                        (const void*)s.m_pSetReportTitle, (const void*)s.m_pAppendSubRpt, (const void*)s.m_pAppendSubRpt2,
                        (const void*)s.m_pAppendSheet, (const void*)s.m_pPreviewReport, (const void*)s.m_pSetPicture,
                        (const void*)s.m_pGeneratRpt, (const void*)s.m_pPrint, (const void*)s.m_pPrintView})
    EXPECT_NE(p, nullptr);
  m_page.FreeReportDLL();
  EXPECT_EQ(m_page.m_Report.m_hReportDll, nullptr);
  EXPECT_EQ(m_page.m_Report.m_pGeneratRpt, nullptr);
}

// ---- The run with the recording engine ----

TEST_F(ReportRunTest, PrinterTypePrintsWithoutDialog) {
  UseEngine("ReportRecorder");
  SetItems({});
  m_page.ZPrintToReport(REPORT_TYPE_PRINTER);
  const Recording rec = Written();
  EXPECT_EQ(rec.prints, 1);
  EXPECT_TRUE(rec.generated.empty());
  EXPECT_EQ(rec.unloads, 1);
  EXPECT_EQ(m_page.m_Report.m_hReportDll, nullptr);
  EXPECT_EQ(m_page.m_Report.m_nReportType, REPORT_TYPE_PRINTER);
}

// The dialog of each type: its extension, initial name and filter, no
// must-exist flag; a name without the extension gets it, a name with it is
// kept; the type is passed unchanged.
TEST_F(ReportRunTest, SaveDialogOfEachType) {
  UseEngine("ReportRecorder");
  SetItems({});
  const fs::path folder = m_folder.Path();
  const struct {
    int nType;
    const char* szChosen;
    const wchar_t* szExt;
    const char* szWritten;
  } cases[] = {
      {2, "plain", L".pdf", "plain.pdf"},        {2, "kept.pdf", L".pdf", "kept.pdf"},
      {3, "three", L".pdf", "three.pdf"},        {4, "word", L".docx", "word.docx"},
      {1, "book", L".xlsx", "book.xlsx"},        {2, "name.txt", L".pdf", "name.txt.pdf"},
  };
  int nRun = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szChosen);
    port::CScriptedResponder script;
    // The platform's dialog adds the default extension to a bare name; the
    // run's own check adds it to a name with another one.
    script.On(port::ModalKind::FileSave, [&](port::CModalRequest&) {
      port::CModalReply reply(IDOK);
      reply.paths.push_back(Win(folder / c.szChosen));
      return reply;
    });
    m_page.ZPrintToReport(static_cast<gReportType>(c.nType));
    ASSERT_EQ(script.Shown().size(), 1u);
    const port::CModalRequest& r = script.Shown()[0];
    EXPECT_EQ(r.strDefExt, CString(c.szExt).Mid(1));
    EXPECT_EQ(r.strFileName, L"*" + CString(c.szExt));
    CString szFilter;
    szFilter.Format(L"datafile(*%s)|*%s|All Files(*.*)|*.*||", c.szExt, c.szExt);
    EXPECT_EQ(r.strFilter, szFilter);
    EXPECT_EQ(r.nType & OFN_FILEMUSTEXIST, 0u);
    const Recording rec = Written();
    nRun++;
    ASSERT_EQ(rec.generated.size(), static_cast<size_t>(nRun));
    EXPECT_EQ(rec.generated.back(), Utf8(Win(folder / c.szWritten)) + "|" + std::to_string(c.nType));
    EXPECT_EQ(rec.unloads, nRun);  // each output loads and unloads the engine
  }
}

// Cancel unloads and writes nothing; an existing file is replaced only after Yes.
TEST_F(ReportRunTest, CancelAndReplacing) {
  UseEngine("ReportRecorder");
  SetItems({});
  {
    port::CScriptedResponder script;
    script.On(port::ModalKind::FileSave, [](port::CModalRequest&) { return port::CModalReply::Cancel(); });
    m_page.ZPrintToReport(REPORT_TYPE_PDF);
  }
  EXPECT_EQ(m_page.m_Report.m_hReportDll, nullptr);
  EXPECT_TRUE(Written().generated.empty());
  m_folder.Write("old.pdf", "old");
  for (const INT_PTR nAnswer : {IDNO, IDYES}) {
    port::CScriptedResponder script;
    script.OnFileDialog(m_folder.Win("old.pdf"));
    script.OnMessageBox(nAnswer);
    m_page.ZPrintToReport(REPORT_TYPE_PDF);
    ASSERT_EQ(script.Shown().size(), 2u);
    EXPECT_EQ(script.Shown()[1].strText, TranslateString(L"\"File already exist, do you want to overwrite?\""));
    EXPECT_EQ(Written().generated.size(), nAnswer == IDYES ? 1u : 0u);
    EXPECT_EQ(m_page.m_Report.m_hReportDll, nullptr);
  }
}

// No systems and no section: the main template with its title only. Two runs
// build their reports anew (the recorder's numbers restart in each load).
TEST_F(ReportRunTest, MainReportOnlyAndTwoRunsFromScratch) {
  UseEngine("ReportRecorder");
  SetItems({});
  for (int i = 0; i < 2; i++) {
    port::CScriptedResponder script;
    script.OnFileDialog(m_folder.Win("main" + std::to_string(i) + ".pdf"));
    m_page.ZPrintToReport(REPORT_TYPE_PDF);
  }
  const Recording rec = Written();
  EXPECT_EQ(rec.unloads, 2);
  ASSERT_EQ(rec.reports.size(), 1u);  // both runs made report 1 only
  const RecordedReport& main = rec.At(1);
  EXPECT_EQ(main.tmpl, "main.grf");
  EXPECT_EQ(main.Param("Titlemain"), T(L"VRF Selection Result"));
  EXPECT_EQ(main.title, T(L"VRF Selection Result"));
  EXPECT_TRUE(main.parts.empty());
  EXPECT_EQ(rec.generated.size(), 2u);
}

// The main report's order: overview, material list, each system's sections
// appended to it (the system builder returns null outside the spreadsheet),
// the quotation a landscape sheet.
TEST_F(ReportRunTest, MainReportHoldsTheChosenSectionsInOrder) {
  AddSystem(L"First");
  AddSystem(L"Second");
  LoadRecorder();
  SetItems({0, 1, 2, 7});
  void* h = m_page.ZInitReport(REPORT_TYPE_PDF);
  ASSERT_NE(h, nullptr);
  const Recording rec = Live();
  std::vector<std::string> order;
  rec.Walk(1, order);
  const std::vector<std::string> expected = {"main.grf",   "Overview.grf",     "MaterialList.grf",
                                             "title2.grf", "MaterialList.grf", "title2.grf",
                                             "MaterialList.grf", "null.grf", "Quotation.grf"};
  EXPECT_EQ(order, expected);
  // The last system's name is the main report's title; the quotation's container a landscape sheet.
  EXPECT_EQ(rec.At(1).title, "Second");
  const auto& parts = rec.At(1).parts;
  ASSERT_FALSE(parts.empty());
  EXPECT_EQ(parts.back().first, "Sheet");
  EXPECT_EQ(rec.At(parts.back().second).landscape, 1);
  EXPECT_EQ(rec.At(parts.back().second).pages, 1);
}

// In spreadsheet output every system is a report of its own, a sheet of the
// main report, and the quotation another sheet.
TEST_F(ReportRunTest, SpreadsheetShapeIsASheetPerSystem) {
  AddSystem(L"First");
  AddSystem(L"Second");
  LoadRecorder();
  SetItems({2, 3, 7});
  ASSERT_NE(m_page.ZInitReport(REPORT_TYPE_EXCEL), nullptr);
  const Recording rec = Live();
  const auto& parts = rec.At(1).parts;
  ASSERT_EQ(parts.size(), 3u);
  for (const auto& [kind, part] : parts) EXPECT_EQ(kind, "Sheet");
  EXPECT_EQ(rec.At(parts[0].second).tmpl, "title2.grf");
  EXPECT_EQ(rec.At(parts[0].second).title, "First");
  EXPECT_EQ(rec.At(parts[1].second).title, "Second");
  EXPECT_EQ(rec.At(parts[2].second).tmpl, "null.grf");
  // The units' data sheets hang below the system's own report.
  std::vector<std::string> first;
  rec.Walk(parts[0].second, first);
  const std::vector<std::string> expected = {"title2.grf",    "MaterialList.grf", "title3.grf",   "indoor1-1.grf",
                                             "indoor1-2.grf", "title3.grf",       "indoor2-1.grf", "indoor2-2.grf",
                                             "indoor2-3.grf"};
  EXPECT_EQ(first, expected);
}

// The host may call at any time: the totals are collected anew first, so a
// unit added after the last collection is in the project material list.
TEST_F(ReportRunTest, ProjectTotalsAreCollectedFirst) {
  CUnitSystem* pSystem = AddSystem(L"First");
  m_pProject->m_ProjectMaterial.Collect();
  auto count = [](const RecordedReport& list, const std::string& model) {
    for (int r = 0; r < list.Rows(); r++)
      if (list.Cell(r, 0) == model) return std::stoi(list.Cell(r, 1));
    return 0;
  };
  const int nBefore = [&] {
    LoadRecorder();
    SetItems({1});
    m_page.ZInitReport(REPORT_TYPE_PDF);
    const Recording rec = Live();
    m_page.FreeReportDLL();
    return count(rec.At(rec.Of("MaterialList.grf").at(0)), "CS4-56");
  }();
  EXPECT_EQ(nBefore, 1);
  // The second cassette becomes a CS4-56 too.
  for (CEquipmentMap* pNode : pSystem->m_EquipmentAr)
    if (pNode->getType() == EQUIPMENT_IN) static_cast<CInUnitMap*>(pNode)->m_pUnit->m_szModel = L"CS4-56";
  LoadRecorder();
  m_page.ZInitReport(REPORT_TYPE_PDF);
  const Recording rec = Live();
  EXPECT_EQ(count(rec.At(rec.Of("MaterialList.grf").at(0)), "CS4-56"), 2);
}

// ---- Bad input ----

TEST_F(ReportRunTest, MissingMainTemplateIsReportedOnceAndUnloads) {
  UseEngine("ReportRecorder");
  fs::remove(m_folder.Path() / "Report" / "main.grf");
  port::CScriptedResponder script;
  script.OnFileDialog(m_folder.Win("x.pdf"));
  script.OnMessageBox(IDOK);
  m_page.ZPrintToReport(REPORT_TYPE_PDF);
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[1].strText, TranslateString(L"fail to create file!"));
  const Recording rec = Written();
  EXPECT_TRUE(rec.generated.empty());
  EXPECT_EQ(rec.unloads, 1);
}

// Sections whose templates are missing or broken are left out; the rest is written.
TEST_F(ReportRunTest, BrokenSectionTemplatesAreLeftOut) {
  AddSystem(L"First");
  fs::remove(m_folder.Path() / "Report" / "Overview.grf");
  m_folder.Write("Report/MaterialList.grf", "");
  m_folder.Write("Report/C2.grf", "<report><table>");
  UseEngine("real");
  SetItems({0, 1, 2, 3, 4, 5, 6, 7});
  const fs::path target = testsupport::OutputPath("report-broken-templates.pdf");
  fs::remove(target);
  port::CScriptedResponder script;
  script.OnFileDialog(Win(target));
  m_page.ZPrintToReport(REPORT_TYPE_PDF);
  EXPECT_EQ(script.Shown().size(), 1u);
  const std::string text = PdfText(target);
  EXPECT_NE(text.find(T(L"VRF Selection Result")), std::string::npos);
  EXPECT_NE(text.find(T(L"Indoor Unit Specifications", "1.2 ")), std::string::npos);
  EXPECT_NE(text.find(T(L"Piping and Mode Selection Devices", "1.4 ")), std::string::npos);
  EXPECT_EQ(text.find(T(L"Project Overview", "A.")), std::string::npos);
  EXPECT_EQ(text.find(T(L"Material List", "B.")), std::string::npos);
}

// A target the engine cannot write is reported, not passed over as success.
TEST_F(ReportRunTest, UnwritableTargetIsReported) {
  UseEngine("real");
  SetItems({});
  // A missing folder; a folder as target (replacing it is agreed to): the
  // file and why.
  m_folder.MakeFolder("folder.pdf");
  const struct {
    const char* szTarget;
    WriteFaultKind why;
  } cases[] = {{"nofolder/x.pdf", WriteFaultKind::kGone}, {"folder.pdf", WriteFaultKind::kReadOnly}};
  for (const auto& [szTarget, why] : cases) {
    SCOPED_TRACE(szTarget);
    const bool bExists = fs::exists(m_folder.Path() / szTarget);
    port::CScriptedResponder script;
    script.OnFileDialog(m_folder.Win(szTarget));
    if (bExists) script.OnMessageBox(IDYES);
    script.OnMessageBox(IDOK);
    m_page.ZPrintToReport(REPORT_TYPE_PDF);
    ASSERT_EQ(script.Shown().size(), bExists ? 3u : 2u);
    EXPECT_EQ(script.Shown().back().strText, FileFailureText(kFailureTexts[0], why, m_folder.Win(szTarget)));
    EXPECT_EQ(fs::is_directory(m_folder.Path() / szTarget), bExists);
  }
}

// ---- Cancel ----

// The price export (the quotation alone chosen, two systems, written as a
// workbook by the engine) under its progress window, in a German program: the
// window answers between the sections and the quotation's rows, its Cancel
// reads in German. Cancel or Escape at the last pass that shows a Cancel
// (every section built, the report about to be written) stops it: no file is
// written, the engine is unloaded, no box. From then on the window shows no
// Cancel, and a press or Escape changes nothing: the workbook is written.
TEST_F(ReportRunTest, CancelStopsThePriceExportUntilItIsWrittenAndThenShowsNone) {
  AddSystem(L"First");
  AddSystem(L"Second");
  UseEngine("real");
  SetItems({7});
  g_pLanguage->SetLanguage(L"German");
  const fs::path target = m_folder.Path() / "prices.xlsx";
  int nPasses = 0;
  std::set<CString> cancels;
  EachLateCancel(
      [&] {
        fs::remove(target);
        port::CScriptedResponder script;
        script.OnFileDialog(Win(target));
        m_page.ZPrintToReport(REPORT_TYPE_EXCEL);
        EXPECT_EQ(script.Shown().size(), 1u);  // the save dialog; no box
        EXPECT_EQ(m_page.m_Report.m_hReportDll, nullptr);
      },
      [&](CProgressWnd& progress) {
        ++nPasses;
        CString szCancel;
        progress.GetDlgItemText(IDCANCEL, szCancel);
        cancels.insert(szCancel);
      },
      [&](const SLateCancel& c, bool) { EXPECT_EQ(fs::exists(target), c.bWritten); });
  EXPECT_GT(nPasses, 3);  // the sections, each system, the quotation's rows
  EXPECT_EQ(cancels, std::set<CString>{L"Abbrechen"});
  g_pLanguage->SetLanguage(L"English");
}

// ---- The real engine's documents ----

TEST_F(ReportRunTest, RealEngineWritesEveryOutput) {
  AddSystem(L"First");
  AddSystem(L"Second");
  // A damaged piping picture and a missing wiring picture are left out.
  m_folder.Write(ResultPath("image/System0.emf"), "not a metafile");
  UseEngine("real");
  SetItems({0, 1, 2, 3, 4, 5, 6, 7});
  const struct {
    gReportType nType;
    const char* szName;
  } outputs[] = {{REPORT_TYPE_PDF, "report-engine-run.pdf"},
                 {REPORT_TYPE_WORD, "report-engine-run.docx"},
                 {REPORT_TYPE_EXCEL, "report-engine-run.xlsx"}};
  for (const auto& o : outputs) {
    const fs::path target = testsupport::OutputPath(o.szName);
    fs::remove(target);
    port::CScriptedResponder script;
    script.OnFileDialog(Win(target));
    m_page.ZPrintToReport(o.nType);
    EXPECT_EQ(script.Shown().size(), 1u) << o.szName;
    ASSERT_TRUE(fs::exists(target)) << o.szName;
  }
  const fs::path pdf = testsupport::OutputPath("report-engine-run.pdf");
  const std::string text = PdfText(pdf);
  for (const std::string& szText :
       {T(L"VRF Selection Result"), T(L"Project Overview", "A."), T(L"Material List", "B."),
        T(L"Material List", "1.1 "), T(L"Indoor Unit Specifications", "1.2 "), T(L"Outdoor Unit Specifications", "1.3 "),
        T(L"Piping and Mode Selection Devices", "1.4 "), T(L"Piping Diagram", "1.5 "), T(L"Wiring Diagram", "1.6 "),
        T(L"Material List", "2.1 "), T(L"Project Quotation"), T(L"Total Amount"), std::string("Total pipe length")})
    EXPECT_NE(text.find(szText), std::string::npos) << szText;
  EXPECT_GE(PdfPages(pdf), 14);
  const std::string document = PackagePart(testsupport::OutputPath("report-engine-run.docx"), "word/document.xml");
  EXPECT_NE(document.find(T(L"Wiring Diagram", "2.6 ")), std::string::npos);
  EXPECT_NE(document.find("w:orient=\"landscape\""), std::string::npos);
  const fs::path xlsx = testsupport::OutputPath("report-engine-run.xlsx");
  const std::string workbook = PackagePart(xlsx, "xl/workbook.xml");
  // The main report's sheet, one per system, the quotation's sheet.
  size_t at = 0;
  for (const std::string& szSheet : {T(L"VRF Selection Result"), std::string("First"), std::string("Second")}) {
    at = workbook.find("name=\"" + szSheet + "\"", at);
    EXPECT_NE(at, std::string::npos) << szSheet;
  }
  EXPECT_NE(workbook.find("sheetId=\"4\""), std::string::npos);
  EXPECT_EQ(workbook.find("sheetId=\"5\""), std::string::npos);
  // The spreadsheet stand-in reads the first sheet back: the main report's
  // title, then the overview.
  Excel::_Application app;
  ASSERT_TRUE(app.CreateDispatch(L"excel.application"));
  Excel::_Workbook book = app.GetWorkbooks().Add(COleVariant(Win(xlsx)));
  ASSERT_TRUE(book.IsValid());
  Excel::_Worksheet first = book.GetWorksheets().Item(COleVariant(1L));
  COleVariant a1 = first.GetRange(COleVariant(L"A1"), COleVariant(L"")).GetValue();
  COleVariant a2 = first.GetRange(COleVariant(L"A2"), COleVariant(L"")).GetValue();
  ASSERT_EQ(a1.vt, VT_BSTR);
  ASSERT_EQ(a2.vt, VT_BSTR);
  EXPECT_EQ(CString(a1.bstrVal), TranslateString(L"VRF Selection Result"));
  EXPECT_EQ(CString(a2.bstrVal), L"A." + TranslateString(L"Project Overview"));
  app.Quit();
}

// Names holding every control character, U+FFFE, U+FFFF, a lone surrogate
// and a value beyond Unicode: the XML report data, the XML quote and the
// engine's .docx and .xlsx are all well-formed XML for libxml2 (through lxml),
// keep the rest of the names, and LibreOffice opens both documents.
TEST_F(ReportRunTest, NamesWithCharactersNoXmlCanHoldGiveWellFormedDocuments) {
  std::wstring hostile = L"Room ";
  for (wchar_t c = 1; c < 0x20; c++) hostile += c;
  hostile += L"\uFFFE\uFFFF";
  hostile += static_cast<wchar_t>(0xD800);
  hostile += static_cast<wchar_t>(0x110000);
  hostile += L" end";
  const CString szHostile(hostile.c_str());
  CUnitSystem* pSystem = AddSystem(L"First");
  pSystem->SetSystemName(szHostile);
  m_pProject->m_szProjectName = szHostile;
  for (CEquipmentMap* pNode : pSystem->m_EquipmentAr)
    if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode)) {
      pIn->RoomName = szHostile;
      pIn->m_szNo = szHostile;
    }
  auto* pController = new CController;
  pController->m_szModel = szHostile;
  pController->m_nCount = 1;
  m_pProject->m_ProjectMaterial.m_ControllerAr.Add(pController);
  if (!fs::exists(m_folder.Path() / "Price.mdb")) fs::copy_file(fs::current_path() / "Price.mdb", m_folder.Path() / "Price.mdb");

  const fs::path folder = testsupport::FreshOutputFolder("report-hostile-names");
  const fs::path data = folder / "data.xml", quote = folder / "quote.xml", docx = folder / "report.docx",
                 xlsx = folder / "report.xlsx";
  CXmlReportWriter writer(m_pProject.get());
  EXPECT_NE(writer.WriteReport(Win(data)), 0);
  {
    port::CScriptedResponder script;
    script.OnFileDialog(Win(quote));
    m_page.OnBnClickedButtonXml();
  }
  UseEngine("real");
  SetItems({0, 1, 2, 3, 4, 5, 6, 7});
  for (const auto& [nType, target] : {std::pair{REPORT_TYPE_WORD, docx}, std::pair{REPORT_TYPE_EXCEL, xlsx}}) {
    port::CScriptedResponder script;
    script.OnFileDialog(Win(target));
    m_page.ZPrintToReport(nType);
    EXPECT_EQ(script.Shown().size(), 1u) << target;
  }
  const fs::path check = folder / "well_formed.py";
  testsupport::WriteFile(check,
                         "import sys, zipfile\n"
                         "from lxml import etree\n"
                         "for path in sys.argv[1:]:\n"
                         "    if path.endswith(('.docx', '.xlsx')):\n"
                         "        z = zipfile.ZipFile(path)\n"
                         "        parts = [n for n in z.namelist() if n.endswith(('.xml', '.rels'))]\n"
                         "        for n in parts: etree.fromstring(z.read(n))\n"
                         "        print(path.rsplit('/', 1)[-1], len(parts), 'parts')\n"
                         "    else:\n"
                         "        etree.parse(path)\n"
                         "        print(path.rsplit('/', 1)[-1])\n");
  int nStatus = -1;
  const std::string out = testsupport::CommandOutput("/usr/bin/python3 '" + check.string() + "' '" + data.string() +
                                                         "' '" + quote.string() + "' '" + docx.string() + "' '" +
                                                         xlsx.string() + "' 2>&1",
                                                     &nStatus);
  EXPECT_EQ(nStatus, 0) << out;
  // What XML can hold stays: the tab, line feed and carriage return among the
  // control characters, and the text around them.
  const std::string text = testsupport::ReadFile(quote);
  EXPECT_NE(text.find("externalQuoteNumber=\"Room \t&#10;&#13; end/"), std::string::npos) << text.substr(0, 200);
  EXPECT_NE(PackagePart(docx, "word/document.xml").find(">Room \t"), std::string::npos);
  EXPECT_NE(PackagePart(xlsx, "xl/sharedStrings.xml").find("Room "), std::string::npos);

  if (!testsupport::LibreOfficeInstalled()) GTEST_SKIP() << "LibreOffice is not installed";
  const auto pdf = testsupport::ConvertWithLibreOffice(docx, "pdf", "report_hostile_docx");
  EXPECT_TRUE(pdf.Succeeded());
  const auto csv = testsupport::ConvertWithLibreOffice(xlsx, "csv", "report_hostile_xlsx");
  ASSERT_TRUE(csv.Succeeded());
  EXPECT_NE(testsupport::ReadFile(csv.file).find("end"), std::string::npos);
}

// The printer type draws the same pages on the platform's printer.
TEST_F(ReportRunTest, RealEnginePrints) {
  AddSystem(L"First");
  UseEngine("real");
  SetItems({0, 7});
  port::SetPrintToFileOnly(true);
  port::SetPrintToFileFolder(Win(testsupport::FreshOutputFolder("report-engine-print")));
  m_page.ZPrintToReport(REPORT_TYPE_PRINTER);
  port::SetPrintToFileOnly(false);
  port::SetPrintToFileFolder(CString());
  EXPECT_EQ(m_page.m_Report.m_hReportDll, nullptr);
  const CString szPrinted = port::LastPrintFile();
  ASSERT_FALSE(szPrinted.IsEmpty());
  const std::string text = PdfText(port::NativePath(szPrinted.GetString()));
  EXPECT_NE(text.find(T(L"Project Overview", "A.")), std::string::npos);
  EXPECT_NE(text.find(T(L"Project Quotation")), std::string::npos);
}

}  // namespace report_engine_test
