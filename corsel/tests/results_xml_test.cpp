// The report options dialog, the XML quote of a fixture project (the whole
// file byte for byte, and every rule of the chosen path) and the XML report
// data, read back by an independent XML parser.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AHUMap.h"
#include "CorselModule.h"
#include "FileTools.h"
#include "InUnitMap.h"
#include "JsonkitConfig.h"
#include "Material.h"
#include "MSMap.h"
#include "MP2Map.h"
#include "ProductDbFixture.h"
#include "Project.h"
#include "ReportDlg.h"
#include "ResultDlg.h"
#include "ResultFiles.h"
#include "UnitSystem.h"
#include "XmlReportWriter.h"
#include "afxdlgs.h"
#include "ProjectSamples.h"
#include "testsupport/Command.h"
#include "testsupport/Output.h"
#include "testsupport/WriterFaults.h"
#include "WriteFailures.h"

namespace results_xml_test {

namespace fs = std::filesystem;

class ResultsXmlTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    fs::copy_file(fs::current_path() / "Price.mdb", m_folder.Path() / "Price.mdb");
    m_folder.MakeFolder(ResultPath("image"));
    m_pProject = std::make_unique<CProject>();
  }
  void TearDown() override {
    m_pProject.reset();
    ProductDbTest::TearDown();
  }

  // Two systems at positions 0 and 2 (1 empty): the first with an outdoor unit
  // of the modules HPX-224, HPX-280, HPX-224 and two indoor models, the second
  // with a single outdoor unit, an indoor model and one item of each
  // accessory list; two controllers for the project.
  void BuildQuoteProject() {
    CProject& p = *m_pProject;
    p.m_szProjectName = L"Job";
    p.m_Date = CTime(2025, 3, 14, 12, 0, 0);
    auto* pFirst = new CUnitSystem(0);
    pFirst->m_OutUnit.m_szModel = L"HPX-784";
    pFirst->m_OutUnit.m_nCustomSelectMode = 1;
    for (const wchar_t* sz : {L"HPX-224", L"HPX-280", L"HPX-224"}) pFirst->m_OutUnit.m_szUnitModelAr.Add(sz);
    AddUnit(*pFirst, L"WAL-28", 2, L"");
    AddUnit(*pFirst, L"HPX-784", 1, L"stale");
    AddUnit(*pFirst, L"NOCODE-1", 1, L"");
    auto* pBranch = new CBranch;
    pBranch->m_szModel = L"MPX-4";
    pBranch->m_nCount = 2;
    pFirst->m_Material.m_BranchAr.Add(pBranch);
    auto* pSecond = new CUnitSystem(0);
    pSecond->m_OutUnit.m_szModel = L"HPX-224";
    AddUnit(*pSecond, L"WAL-28", 3, L"");
    AddUnit(*pSecond, L"HPX-224", 1, L"");
    auto* pZjt = new CZJT;
    pZjt->m_szModel = L"ZJ-1";
    pZjt->m_nCount = 4;
    pSecond->m_Material.m_ZJTAr.Add(pZjt);
    auto* pMs = new CMSBox;
    pMs->m_szModel = L"MSX-1R";
    pMs->m_nCount = 1;
    pSecond->m_Material.m_MSBoxAr.Add(pMs);
    auto* pAhuBox = new CAHUBox;
    pAhuBox->m_szModel = L"AHB-1";
    pAhuBox->m_nCount = 1;
    pSecond->m_Material.m_AhuBoxAr.Add(pAhuBox);
    p.m_ArrayUnitSystem.Add(pFirst);
    p.m_ArrayUnitSystem.Add(nullptr);
    p.m_ArrayUnitSystem.Add(pSecond);
    for (auto [szModel, nCount] : {std::pair{L"WRC-10", 5}, std::pair{L"CCM-64", 1}}) {
      auto* pController = new CController;
      pController->m_szModel = szModel;
      pController->m_nCount = nCount;
      p.m_ProjectMaterial.m_ControllerAr.Add(pController);
    }
  }

  static void AddUnit(CUnitSystem& system, const wchar_t* szModel, int nCount, const wchar_t* szCombination) {
    auto* pItem = new CMUnit;
    pItem->m_szModel = szModel;
    pItem->m_nCount = nCount;
    pItem->m_szCombination = szCombination;
    system.m_Material.m_UnitAr.Add(pItem);
  }

  // Runs the XML command with the file dialog answered by the path.
  void Export(port::CScriptedResponder& script, const CString& szPath) {
    script.OnFileDialog(szPath);
    CResultDlg page;
    page.OnBnClickedButtonXml();
  }

  std::unique_ptr<CProject> m_pProject;
};

const char kExpectedQuote[] =
    "\xEF\xBB\xBF<?xml version=\"1.0\"?>"
    "<rows externalQuoteNumber=\"Job/2025\"  application=\"RQN_VRF_SELECT_BASE\" >"
    "<row productCode=\"OC-WAL28\"  quantity=\"2\"  group=\"Group1\"  position=\"IDU1\" > </row>"
    "<row productCode=\"OC-HPX224\"  quantity=\"2\"  group=\"Group1\"  position=\"ODU1\" > </row>"
    "<row productCode=\"OC-HPX280\"  quantity=\"1\"  group=\"Group1\"  position=\"ODU1\" > </row>"
    "<row productCode=\"NOCODE-1\"  quantity=\"1\"  group=\"Group1\"  position=\"IDU2\" > </row>"
    "<row productCode=\"MPX-4\"  quantity=\"2\"  group=\"Group1\" > </row>"
    "<row productCode=\"OC-WAL28\"  quantity=\"3\"  group=\"Group3\"  position=\"IDU1\" > </row>"
    "<row productCode=\"OC-HPX224\"  quantity=\"1\"  group=\"Group3\"  position=\"ODU3\" > </row>"
    "<row productCode=\"OC-MSX1R\"  quantity=\"1\"  group=\"Group3\" > </row>"
    "<row productCode=\"AHB-1\"  quantity=\"1\"  group=\"Group3\" > </row>"
    "<row productCode=\"ZJ-1\"  quantity=\"4\"  group=\"Group3\" > </row>"
    "<row productCode=\"OC-WRC10\"  quantity=\"5\" > </row>"
    "<row productCode=\"OC-CCM64\"  quantity=\"1\" > </row>"
    "</rows>";

// Only the target remains in its folder: no temporary file is left behind.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ResultsXmlTest, QuoteOfTheFixtureIsOneUtf8Line) {
  BuildQuoteProject();
  const fs::path folder = testsupport::FreshOutputFolder("results-quote");
  port::CScriptedResponder script;
  Export(script, testsupport::WinPath(folder / "Job.xml"));
  const port::CModalRequest& dialog = script.Shown().at(0);
  EXPECT_EQ(dialog.kind, port::ModalKind::FileSave);
  EXPECT_EQ(dialog.strFileName, CString(L"Job.xml"));
  EXPECT_EQ(dialog.strDefExt, CString(L"xml"));
  EXPECT_EQ(dialog.nType & OFN_FILEMUSTEXIST, 0u);
  EXPECT_EQ(testsupport::ReadFile(folder / "Job.xml"), std::string(kExpectedQuote));
  EXPECT_EQ(Listing(folder), std::vector<std::string>{"Job.xml"});
  // The outdoor unit's item takes the module list of its unit.
  EXPECT_EQ(m_pProject->m_ArrayUnitSystem[0]->m_Material.m_UnitAr[1]->m_szCombination,
            CString(L"HPX-224+HPX-280+HPX-224"));
  // An independent parser reads the file.
  const std::string cmd = "/usr/bin/python3 -c \"import sys,xml.dom.minidom as m; d=m.parse(sys.argv[1]); "
                          "print(len(d.getElementsByTagName('row')))\" '" + (folder / "Job.xml").string() + "'";
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[64] = {0};
  ASSERT_NE(fgets(line, sizeof line, pipe), nullptr);
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(std::string(line), "12\n");
}

// A project without name, date or systems gives "/0" and only its controllers.
TEST_F(ResultsXmlTest, QuoteOfAnEmptyProject) {
  m_pProject->m_szProjectName = L"";
  m_pProject->m_Date = CTime();
  const fs::path folder = testsupport::FreshOutputFolder("results-quote-empty");
  port::CScriptedResponder script;
  Export(script, testsupport::WinPath(folder / "empty.xml"));
  EXPECT_EQ(testsupport::ReadFile(folder / "empty.xml"),
            "\xEF\xBB\xBF<?xml version=\"1.0\"?><rows externalQuoteNumber=\"/0\"  application=\"RQN_VRF_SELECT_BASE\" ></rows>");
}

// The chosen path: blanks, upper case and another extension keep a distinct
// temporary; an existing file is asked about (No keeps it, Yes replaces it);
// cancel and an empty path do nothing; a long path and an unwritable folder
// are refused with a message and an existing file stays as it was.
TEST_F(ResultsXmlTest, QuotePathRules) {
  BuildQuoteProject();
  const fs::path folder = testsupport::FreshOutputFolder("results-quote-paths");
  // A name without extension gets the dialog's default one.
  const struct {
    const char* szChosen;
    const char* szWritten;
  } names[] = {{"My JOB.XML", "My JOB.XML"}, {"quote.txt", "quote.txt"}, {"plain", "plain.xml"}};
  for (const auto& n : names) {
    SCOPED_TRACE(n.szChosen);
    port::CScriptedResponder script;
    Export(script, testsupport::WinPath(folder / n.szChosen));
    EXPECT_EQ(testsupport::ReadFile(folder / n.szWritten), std::string(kExpectedQuote));
  }
  EXPECT_EQ(Listing(folder), (std::vector<std::string>{"My JOB.XML", "plain.xml", "quote.txt"}));

  const fs::path target = folder / "quote.txt";
  testsupport::WriteFile(target, "kept");
  {
    port::CScriptedResponder script;
    script.OnFileDialog(testsupport::WinPath(target));
    script.OnMessageBox(IDNO);
    CResultDlg page;
    page.OnBnClickedButtonXml();
    const port::CModalRequest& box = script.Shown().back();
    EXPECT_EQ(box.strText, TranslateString(L"\"File already exist, do you want to overwrite?\""));
    EXPECT_EQ(box.strCaption, TranslateString(L"Question"));
    EXPECT_EQ(box.nType & 0xFu, static_cast<UINT>(MB_YESNO));
  }
  EXPECT_EQ(testsupport::ReadFile(target), "kept");
  {
    port::CScriptedResponder script;
    script.OnFileDialog(testsupport::WinPath(target));
    script.OnMessageBox(IDYES);
    CResultDlg page;
    page.OnBnClickedButtonXml();
  }
  EXPECT_EQ(testsupport::ReadFile(target), std::string(kExpectedQuote));
  {
    port::CScriptedResponder script;
    Export(script, CString());
  }
  EXPECT_EQ(Listing(folder), (std::vector<std::string>{"My JOB.XML", "plain.xml", "quote.txt"}));

  // Too long: refused before anything is written.
  {
    port::CScriptedResponder script;
    script.OnFileDialog(testsupport::WinPath(folder / (std::string(270, 'a') + ".xml")));
    script.OnMessageBox(IDOK);
    CResultDlg page;
    page.OnBnClickedButtonXml();
    EXPECT_EQ(script.Shown().back().strText, TranslateString(L"\"The path is too long.\""));
  }
  // A folder that is not there: the file and why, nothing written.
  {
    port::CScriptedResponder script;
    script.OnFileDialog(testsupport::WinPath(folder / "missing" / "q.xml"));
    script.OnMessageBox(IDOK);
    CResultDlg page;
    page.OnBnClickedButtonXml();
    EXPECT_EQ(script.Shown().back().strText, FileFailureText(kFailureTexts[0], WriteFaultKind::kGone,
                                                             testsupport::WinPath(folder / "missing" / "q.xml")));
  }
  EXPECT_FALSE(fs::exists(folder / "missing"));
  // A target that cannot be replaced (a folder of that name): the message,
  // the target as it was and no temporary file left.
  const fs::path blocked = folder / "blocked";
  fs::create_directories(blocked / "q.xml");
  testsupport::WriteFile(blocked / "q.xml" / "inside.txt", "kept");
  {
    port::CScriptedResponder script;
    script.OnFileDialog(testsupport::WinPath(blocked / "q.xml"));
    script.OnMessageBox(IDYES);
    script.OnMessageBox(IDOK);
    CResultDlg page;
    page.OnBnClickedButtonXml();
    EXPECT_EQ(script.Shown().back().strText, FileFailureText(kFailureTexts[0], WriteFaultKind::kReadOnly,
                                                             testsupport::WinPath(blocked / "q.xml")));
  }
  EXPECT_EQ(testsupport::ReadFile(blocked / "q.xml" / "inside.txt"), "kept");
  EXPECT_EQ(Listing(blocked), std::vector<std::string>{"q.xml"});
}

// The XML quote and the XML report data under a full disk, a read-only
// folder, a folder in the file's place and a link: the old file stays and the
// quote's failure is shown, or the file behind the link gets the new one.
TEST_F(ResultsXmlTest, QuoteAndReportDataKeepTheOldFileUnderFaults) {
  BuildQuoteProject();
  const auto quote = [](const fs::path& target) {
    port::CScriptedResponder script;
    script.OnFileDialog(testsupport::WinPath(target)).OnMessageBox(IDYES).OnMessageBox(IDOK);
    CResultDlg page;
    page.OnBnClickedButtonXml();
    script.Clear();
    // A failure names the file the person chose.
    for (const port::CModalRequest& shown : script.Shown())
      for (const WriteFault& fault : kWriteFaults)
        if (shown.strText == FileFailureText(kFailureTexts[0], fault.kind, testsupport::WinPath(target))) return false;
    return true;
  };
  const auto data = [&](const fs::path& target) {
    CXmlReportWriter writer(m_pProject.get());
    return writer.WriteReport(testsupport::WinPath(target)) != 0;
  };
  const testsupport::WriterCase cases[] = {
      {"quote", "Job.xml", quote, [](const std::string& bytes) { return bytes == kExpectedQuote; }},
      {"report data", "data.xml", data, [](const std::string& bytes) { return bytes.compare(0, 2, "\xFF\xFE") == 0; }},
  };
  for (const auto& c : cases) testsupport::ExpectWriterKeepsOldFile(c);
}

// Report-engine text: every diameter mark becomes "φ", in a new buffer that
// ends with a zero, also for an empty text.
TEST(ReportEngineText, DiameterMarksBecomePhi) {
  const struct {
    const wchar_t* szIn;
    const char* szOut;
  } cases[] = {{L"\u00D812.7/\u00D86.35", "\xCF\x86" "12.7/\xCF\x86" "6.35"}, {L"", ""}, {L"Caf\u00E9", "Caf\xC3\xA9"}};
  for (const auto& c : cases) {
    std::unique_ptr<char[]> text(ToAnsiReportText(c.szIn));
    EXPECT_STREQ(text.get(), c.szOut);
  }
}

// ---------------------------------------------------------------------------
// The report options dialog.

class ReportOptionsTest : public ResultsXmlTest {
 protected:
  void SetUp() override {
    ResultsXmlTest::SetUp();
    m_pConfig = std::make_unique<JsonkitConfig>(m_folder.Win("config.json"));
    m_pBefore = g_pJsonConfig;
    g_pJsonConfig = m_pConfig.get();
  }
  void TearDown() override {
    g_pJsonConfig = m_pBefore;
    ResultsXmlTest::TearDown();
  }
  std::unique_ptr<JsonkitConfig> m_pConfig;
  JsonkitConfig* m_pBefore = nullptr;
};

const int kItemIds[8] = {IDC_CHECK_REPORT_OVERVIEW, IDC_CHECK_REPORT_MATERIAL,       IDC_CHECK_REPORT_GROUP_MATERIAL,
                         IDC_CHECK_REPORT_INDOOR,   IDC_CHECK_REPORT_PIPING,         IDC_CHECK_REPORT_PIPING_DIAGRAM,
                         IDC_CHECK_REPORT_WIRING_DIAGRAM, IDC_CHECK_REPORT_PRICING};

TEST_F(ReportOptionsTest, WithoutTheSwitchTheDialogAcceptsAtOnce) {
  port::CScriptedResponder script;
  GReportDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  for (int n : dlg.m_bItems) EXPECT_EQ(n, 1);
  EXPECT_EQ(dlg.m_bExcel + dlg.m_bWord + dlg.m_bPdf, 3);
  EXPECT_EQ(dlg.m_szFolder, FilePath());
  const Json::Value config = m_pConfig->getJsonValue("config");
  ASSERT_TRUE(config.isMember("is_enable_select_items_to_print_report"));
  EXPECT_FALSE(config["is_enable_select_items_to_print_report"].asBool());
}

TEST_F(ReportOptionsTest, ExportChecksItsFieldsAndHandsBackWordWithTheItems) {
  m_pConfig->setValue("config", "is_enable_select_items_to_print_report", true);
  m_folder.Write("Jobs/job.vrf", "x");
  m_pProject->m_szProjectFilePath = m_folder.Win("Jobs/job.vrf");
  port::CScriptedResponder script;
  script.OnDialog(IDD_REPORT_OPTIONS, [&](port::CModalRequest& r) {
    CWnd* pDlg = r.pWnd;
    CString szFolder;
    pDlg->GetDlgItemText(IDC_EDIT_REPORT_FOLDER, szFolder);
    EXPECT_EQ(szFolder, m_folder.Win("Jobs"));
    EXPECT_TRUE(port::GrabWindow(pDlg, testsupport::WinPath(testsupport::OutputPath("report-options.png"))));
    // Clearing one item clears "ALL"; ticking "ALL" ticks every item.
    port::user::Click(pDlg->GetDlgItem(IDC_CHECK_REPORT_MATERIAL));
    EXPECT_EQ(pDlg->IsDlgButtonChecked(IDC_CHECK_REPORT_ALL), 0u);
    port::user::Click(pDlg->GetDlgItem(IDC_CHECK_REPORT_ALL));
    for (int nId : kItemIds) EXPECT_EQ(pDlg->IsDlgButtonChecked(nId), 1u) << nId;
    // No item: refused.
    port::user::Click(pDlg->GetDlgItem(IDC_CHECK_REPORT_ALL));
    for (int nId : kItemIds) pDlg->CheckDlgButton(nId, 0);
    return IDOK;
  });
  script.OnMessageBox(IDOK);
  script.OnDialog(IDD_REPORT_OPTIONS, [&](port::CModalRequest& r) {
    CWnd* pDlg = r.pWnd;
    EXPECT_EQ(script.Shown()[script.Shown().size() - 2].strText, CString(L"Please selcted print item."));
    for (int nId : kItemIds) pDlg->CheckDlgButton(nId, 1);
    for (int nId : {IDC_CHECK_REPORT_EXCEL, IDC_CHECK_REPORT_WORD, IDC_CHECK_REPORT_PDF}) pDlg->CheckDlgButton(nId, 0);
    return IDOK;
  });
  script.OnMessageBox(IDOK);
  script.OnDialog(IDD_REPORT_OPTIONS, [&](port::CModalRequest& r) {
    CWnd* pDlg = r.pWnd;
    EXPECT_EQ(script.Shown()[script.Shown().size() - 2].strText, CString(L"Please selcted print format."));
    pDlg->CheckDlgButton(IDC_CHECK_REPORT_PDF, 1);
    pDlg->SetDlgItemText(IDC_EDIT_REPORT_FOLDER, L"");
    return IDOK;
  });
  script.OnMessageBox(IDOK);
  script.OnDialog(IDD_REPORT_OPTIONS, [&](port::CModalRequest& r) {
    CWnd* pDlg = r.pWnd;
    EXPECT_EQ(script.Shown()[script.Shown().size() - 2].strText, CString(L"Please selcted one floder."));
    // The browse button is hidden in the layout; its command still works.
    pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_REPORT_BROWSE, BN_CLICKED),
                      reinterpret_cast<LPARAM>(pDlg->GetDlgItem(IDC_BUTTON_REPORT_BROWSE)->GetSafeHwnd()));
    EXPECT_EQ(script.Shown().back().strText, CString(L"Please select one floder"));
    return IDOK;
  });
  script.OnFolderDialog(m_folder.Win("Jobs"));
  GReportDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  for (int i = 0; i < 8; i++) EXPECT_EQ(dlg.m_bItems[i], 1) << i;
  EXPECT_EQ(dlg.m_bItems[8], 0);
  EXPECT_EQ(dlg.m_bWord, 1);
  EXPECT_EQ(dlg.m_bExcel + dlg.m_bPdf, 0);
  EXPECT_EQ(dlg.m_szFolder, m_folder.Win("Jobs"));
}

// ---------------------------------------------------------------------------
// The report data, read back by Python's XML parser: one line per element,
// "<depth> <tag>" followed by its attributes as " name=value" in document
// order, with line feeds in values written as "\\n".

std::vector<std::string> ParseElements(const fs::path& file) {
  const fs::path script = testsupport::OutputPath("dump_report_data.py");
  std::ofstream(script) << "import sys, xml.etree.ElementTree as E\n"
                           "def walk(e, d):\n"
                           "    line = '%d %s' % (d, e.tag) + ''.join(' %s=%s' % (k, v.replace('\\n', '\\\\n')) "
                           "for k, v in e.attrib.items())\n"
                           "    sys.stdout.buffer.write((line + '\\n').encode('utf-8'))\n"
                           "    for c in e: walk(c, d + 1)\n"
                           "walk(E.parse(sys.argv[1]).getroot(), 0)\n";
  const std::string cmd = "/usr/bin/python3 '" + script.string() + "' '" + file.string() + "'";
  std::vector<std::string> lines;
  int nStatus = -1;
  const std::string text = testsupport::CommandOutput(cmd, &nStatus);
  EXPECT_EQ(nStatus, 0) << "the parser refused " << file;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of the children of the first element whose line starts with the
// given text, with their own children.
std::vector<std::string> Children(const std::vector<std::string>& lines, const std::string& start,
                                  const std::string& after = std::string()) {
  std::vector<std::string> out;
  size_t from = 0;
  if (!after.empty())
    while (from < lines.size() && lines[from].rfind(after, 0) != 0) from++;
  for (size_t i = from; i < lines.size(); i++) {
    if (lines[i].rfind(start, 0) != 0) continue;
    const int nDepth = std::stoi(lines[i]);
    for (size_t j = i + 1; j < lines.size() && std::stoi(lines[j]) > nDepth; j++)
      if (std::stoi(lines[j]) == nDepth + 1) out.push_back(lines[j].substr(lines[j].find(' ') + 1));
    break;
  }
  return out;
}

std::vector<std::string> Tags(const std::vector<std::string>& children) {
  std::vector<std::string> tags;
  for (const std::string& c : children) tags.push_back(c.substr(0, c.find(' ')));
  return tags;
}

int CountValues(const std::string& line) {
  int n = 0;
  for (size_t at = line.find(" Value"); at != std::string::npos; at = line.find(" Value", at + 1)) n++;
  return n;
}

TEST_F(ResultsXmlTest, ReportDataOfTheSampleProject) {
  CProject& project = *m_pProject;
  samples::BuildProject(project);
  // The systems at positions 0 and 2; the first with a label holding "/" and
  // an outdoor unit of three modules.
  project.m_ArrayUnitSystem.InsertAt(1, static_cast<CUnitSystem*>(nullptr));
  CUnitSystem* pTwo = project.m_ArrayUnitSystem[0];
  pTwo->m_szSystemLabel = L"Sys/A";
  pTwo->m_OutUnit.m_nCustomSelectMode = 1;
  for (const wchar_t* sz : {L"HPX-224", L"HPX-280", L"HPX-224"}) pTwo->m_OutUnit.m_szUnitModelAr.Add(sz);
  pTwo->m_CalResultAr.Add(L"Total length:120 m");
  pTwo->m_CalResultAr.Add(L"a:b:c");
  pTwo->m_CalResultAr.Add(L"1 branch = 0.5m copper pipe.");
  for (int nHumidity : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "humidity mode " << nHumidity);
    project.m_nHumidity = nHumidity;
    const fs::path file = testsupport::OutputPath("report-data-" + std::to_string(nHumidity) + ".xml");
    CXmlReportWriter writer(&project);
    EXPECT_NE(writer.WriteReport(testsupport::WinPath(file)), 0);
    const std::vector<std::string> lines = ParseElements(file);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "0 project");
    EXPECT_EQ(Tags(Children(lines, "0 project")), (std::vector<std::string>{"standard_report", "vostrel_report"}));
    EXPECT_EQ(Tags(Children(lines, "1 standard_report")),
              (std::vector<std::string>{"project_parameter", "project_material_list", "systems"}));
    // Project parameters: the wet-bulb or the humidity items at the same places.
    std::vector<std::string> names;
    for (const std::string& item : Children(lines, "2 project_parameter")) names.push_back(item.substr(0, item.find(" Value=")));
    ASSERT_EQ(names.size(), 16u);
    EXPECT_EQ(names[0], "Item Name=Project name");
    EXPECT_EQ(names[11], nHumidity == 0 ? "Item Name=Cooling condition: indoor wet bulb"
                                        : "Item Name=Cooling condition: indoor rel. humidity");
    EXPECT_EQ(names[15], nHumidity == 0 ? "Item Name=Heating condition: outdoor wet bulb"
                                        : "Item Name=Heating condition: outdoor rel. humidity");
    // Systems keep their positions; the device sections only where present.
    EXPECT_EQ(Children(lines, "2 systems"), (std::vector<std::string>{"system1 Name=Two", "system3 Name=Three"}));
    EXPECT_EQ(Tags(Children(lines, "3 system1")),
              (std::vector<std::string>{"material_list", "idu_spec", "odu_spec", "mark_info", "check_result", "pipe",
                                        "distributor", "mp4", "graph_path"}));
    EXPECT_EQ(Tags(Children(lines, "3 system3")),
              (std::vector<std::string>{"material_list", "idu_spec", "odu_spec", "mark_info", "check_result", "pipe",
                                        "distributor", "msbox", "graph_path"}));
    // Unit rows: every row 17 texts, the AHU's among them, heads with line feeds.
    const std::vector<std::string> idu = Children(lines, "4 idu_spec");
    ASSERT_EQ(Tags(idu), (std::vector<std::string>{"column_head", "row0", "row1", "row2"}));
    for (const std::string& row : idu) EXPECT_EQ(CountValues(row), 17) << row;
    EXPECT_NE(idu[0].find(" Value7=Cooling AT\\n("), std::string::npos) << idu[0];
    EXPECT_NE(idu[3].find(" Value0=AHU north Value1=AHU Indoor Unit Value2=N/A"), std::string::npos) << idu[3];
    const std::vector<std::string> odu = Children(lines, "4 odu_spec");
    ASSERT_EQ(Tags(odu), (std::vector<std::string>{"column_head", "row0", "row1", "row2"}));
    EXPECT_NE(odu[1].find(" Value2=HPX-224 "), std::string::npos) << odu[1];
    EXPECT_NE(odu[2].find(" Value0= Value1= Value2=HPX-280 "), std::string::npos) << odu[2];
    // A single outdoor unit is its own one module.
    EXPECT_EQ(Tags(Children(lines, "4 odu_spec", "3 system3")), (std::vector<std::string>{"column_head", "row0"}));
    // Check results: one item for one colon, none for two, the equivalence note split.
    EXPECT_EQ(Children(lines, "4 check_result"),
              (std::vector<std::string>{"Item Name=Total length Value=120 m",
                                        "Item Name=1 branch  Value= 0.5m copper pipe."}));
    // Every node but the outdoor unit and the AHU, each AHU kit twice: one
    // counter without gaps.
    EXPECT_EQ(Tags(Children(lines, "4 pipe")), (std::vector<std::string>{"column_head", "pipe0", "pipe1", "pipe2", "pipe3",
                                                                          "pipe4", "pipe5", "pipe6", "pipe7"}));
    EXPECT_EQ(Tags(Children(lines, "4 distributor")), (std::vector<std::string>{"column_head", "distr0"}));
    EXPECT_EQ(Tags(Children(lines, "4 mp4")), (std::vector<std::string>{"column_head", "MP4_0"}));
    EXPECT_EQ(Tags(Children(lines, "4 msbox")), (std::vector<std::string>{"column_head", "MSBOX0"}));
    const std::vector<std::string> graph = Children(lines, "4 graph_path");
    ASSERT_EQ(graph.size(), 3u);
    const std::string images = port::WideToMultiByte((ResultFolder() + L"\\image\\").str(), CP_UTF8);
    EXPECT_NE(graph[0].find(images + "Sys_A.bmp"), std::string::npos) << graph[0];
    EXPECT_EQ(graph[1], "commbin_link_model_diagram");
    EXPECT_NE(graph[2].find(images + "Sys_A_Electric.bmp"), std::string::npos) << graph[2];
    // The partner report: the same system numbers, AHUs numbered with the units.
    EXPECT_EQ(Tags(Children(lines, "2 rev0")), (std::vector<std::string>{"system1", "system3"}));
    EXPECT_EQ(Tags(Children(lines, "3 system1")).size(), 9u);
    std::vector<std::string> rev;
    bool bInRev = false;
    for (const std::string& line : lines) {
      if (line == "2 rev0") bInRev = true;
      if (bInRev && line.rfind("4 IDU_", 0) == 0) rev.push_back(line.substr(2));
      if (bInRev && line.rfind("3 system3", 0) == 0) break;
    }
    EXPECT_EQ(rev, (std::vector<std::string>{"IDU_1", "IDU_2", "IDU_3"}));
  }
}

}  // namespace results_xml_test
