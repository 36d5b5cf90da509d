// The selection-result page of fixture projects on the demo catalogue,
// written into a temporary program folder with the delivered template and
// small picture files: the project section, the frame and numbering, the
// material, unit, piping and diagram sections, decoded from the written page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "ControlSystemCatalogue.h"
#include "DrawingDlg.h"
#include "HtmlReport.h"
#include "MainWindowServices.h"
#include "MProjectDlg.h"
#include "InUnitMap.h"
#include "MSMap.h"
#include "PipingCalculation.h"
#include "PipingSystemBuilder.h"
#include "ProductDb.h"
#include "ProductDbFixture.h"
#include "ProductRules.h"
#include "ResultFiles.h"
#include "Units.h"
#include "testsupport/Command.h"
#include "testsupport/FileFaults.h"
#include "testsupport/LibreOffice.h"
#include "testsupport/WriterFaults.h"
#include "testsupport/Pictures.h"
#include "testsupport/Text.h"
#include "webbrowser2.h"
#include "win/paths.h"
#include "OutputProjectFixture.h"
#include "UnitPresets.h"
#include "testsupport/PictureFiles.h"
#include "WriteFailures.h"

namespace html_result_test {

using testsupport::Utf8;
namespace fs = std::filesystem;

std::string DecodePage(const std::string& bytes) {
  std::wstring text;
  EXPECT_GE(bytes.size(), 2u);
  if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xFE)
    return std::string();
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
  return port::WideToMultiByte(text, CP_UTF8);
}

std::string StripTags(const std::string& s) { return std::regex_replace(s, std::regex("<[^>]*>"), ""); }

// The page as titles and tables in order: a title is "T:<text>", a table the
// rows of its cell texts.
struct Page {
  std::string html;
  std::vector<std::string> titles;
  // The tables that follow each title, by the title's text.
  std::map<std::string, std::vector<std::vector<std::vector<std::string>>>> tables;
  std::vector<std::string> pictures;

  explicit Page(std::string text) : html(std::move(text)) {
    // Titles, tables and pictures in the order they come, found by plain
    // searches: a regular expression spanning a whole table recurses once per
    // character and overflows the stack on a large page.
    static const std::string kTitle = "color=\"#808080\">", kTable = "<table", kTableEnd = "</table>",
                             kImage = "<img src=\"";
    std::string title;
    size_t at = 0;
    for (;;) {
      const size_t nTitle = html.find(kTitle, at), nTable = html.find(kTable, at), nImage = html.find(kImage, at);
      const size_t next = std::min({nTitle, nTable, nImage});
      if (next == std::string::npos) break;
      if (next == nTitle) {
        const size_t end = html.find("</font>", nTitle + kTitle.size());
        if (end == std::string::npos) break;
        title = html.substr(nTitle + kTitle.size(), end - nTitle - kTitle.size());
        titles.push_back(title);
        at = end;
      } else if (next == nImage) {
        const size_t end = html.find('"', nImage + kImage.size());
        if (end == std::string::npos) break;
        pictures.push_back(html.substr(nImage + kImage.size(), end - nImage - kImage.size()));
        at = end + 1;
      } else {
        const size_t end = html.find(kTableEnd, nTable);
        if (end == std::string::npos) break;
        at = end + kTableEnd.size();
        std::vector<std::vector<std::string>> rows;
        const std::string table = html.substr(nTable, at - nTable);
        static const std::regex image("<img src=\"([^\"]*)\"");
        if (std::regex_search(table, image)) {
          for (auto p = std::sregex_iterator(table.begin(), table.end(), image); p != std::sregex_iterator(); ++p)
            pictures.push_back((*p)[1].str());
          continue;
        }
        static const std::regex row("<TR>([\\s\\S]*?)</TR>"), cell("<td[^>]*>([\\s\\S]*?)</td>");
        for (auto r = std::sregex_iterator(table.begin(), table.end(), row); r != std::sregex_iterator(); ++r) {
          std::vector<std::string> cells;
          const std::string text = (*r)[1].str();
          for (auto c = std::sregex_iterator(text.begin(), text.end(), cell); c != std::sregex_iterator(); ++c)
            cells.push_back(StripTags((*c)[1].str()));
          rows.push_back(cells);
        }
        if (!rows.empty()) tables[title].push_back(rows);
      }
    }
  }
  // The n-th table after the title.
  std::vector<std::vector<std::string>> Table(const std::string& title, size_t n = 0) const {
    auto it = tables.find(title);
    if (it == tables.end() || n >= it->second.size()) {
      ADD_FAILURE() << "no table " << n << " after \"" << title << "\"";
      return {};
    }
    return it->second[n];
  }
  bool HasTitle(const std::string& title) const {
    return std::find(titles.begin(), titles.end(), title) != titles.end();
  }
};

std::string Tr(const wchar_t* szKey) { return Utf8(g_pLanguage->_GETString(szKey, CString())); }

// A browser of the size given in a window of its own, as the results page
// holds it.
struct CBrowserWindow {
  CWnd host;
  CWebBrowser2 browser;
  CBrowserWindow(int cx, int cy) {
    EXPECT_TRUE(host.CreateEx(0, nullptr, L"Result", WS_POPUP, 0, 0, cx, cy, nullptr, nullptr));
    EXPECT_TRUE(browser.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &host, 100));
  }
  ~CBrowserWindow() {
    browser.DestroyWindow();
    host.DestroyWindow();
  }
};

class HtmlResultTest : public OutputProjectTest {
 protected:
  void SetUp() override {
    OutputProjectTest::SetUp();
    m_folder.MakeFolder("style");
    fs::copy_file(fs::current_path() / "style" / "Html.dat", m_folder.Native("style/Html.dat"));
    g_pDrawingDlg = &m_drawing;
  }
  void TearDown() override {
    g_pDrawingDlg = nullptr;
    OutputProjectTest::TearDown();
  }

  // Writes the page and keeps a copy for people to look at.
  Page Write(CResultHtmlReport& report, const std::string& keep = std::string()) {
    m_pProject->InitSystemName();
    report.Run();
    const std::string bytes = m_folder.Read(ResultPath("result.htm"));
    if (!keep.empty()) testsupport::WriteFile(testsupport::OutputPath(keep), bytes);
    return Page(DecodePage(bytes));
  }

  CDrawingDlg m_drawing;
};

// Two systems with a null entry between them: numbering by list position,
// the progress range and steps, the two-module outdoor unit with its spans,
// pictures, unit-pipe table and balance pipes, a system without result
// lines, and the system's own result lines kept whole.
TEST_F(HtmlResultTest, WritesEverySystemByItsPositionInTheList) {
  PipingSystemBuilder& first = Builder(L"HPX-504", L"A<B & C");
  TwoUnits(first, L"CS4-140", L"CS4-140");
  first.m_pSystem->m_OutUnit.m_szNo = L"ODU1";
  Calculate(first.m_pSystem);
  m_pProject->m_ArrayUnitSystem.Add(nullptr);
  PipingSystemBuilder& third = Builder(L"HPX-1065", L"Big/one");
  TwoUnits(third, L"CS4-140", L"CS4-112");
  m_drawing.m_pUnitSystem = first.m_pSystem;

  CUnitSystem* pFirst = first.m_pSystem;
  const CString szNote = TranslateString(L"\"1 branch = 0.5m copper pipe.\"");
  auto notes = [&] {
    int n = 0;
    for (INT_PTR i = 0; i < pFirst->m_CalResultAr.GetSize(); ++i) n += pFirst->m_CalResultAr[i] == szNote;
    return n;
  };
  const INT_PTR nLines = pFirst->m_CalResultAr.GetSize();
  const int nNotes = notes();
  ASSERT_GT(nNotes, 0);

  CResultHtmlReport report(nullptr);
  const Page page = Write(report, "result_two_systems.htm");
  EXPECT_EQ(report.m_nRangeUpper, 17);
  EXPECT_EQ(report.m_nSteps, 12);
  EXPECT_TRUE(report.m_bComplete);
  EXPECT_EQ(page.html.substr(page.html.size() - 7), "</html>");

  // The notes stay in the system for the other reports.
  EXPECT_EQ(pFirst->m_CalResultAr.GetSize(), nLines);
  EXPECT_EQ(notes(), nNotes);

  const std::vector<std::string> expectedTitles = {
      Tr(L"VRF Selection Result"), "1." + Tr(L"Project information"), Tr(L"Climate parameters"),
      Tr(L"Design temperature"), "2." + Tr(L"Total Material List"), "3.A&lt;B &amp; C",
      "3.1 " + Tr(L"Material List"), "3.2 " + Tr(L"Indoor Unit Specifications")};
  ASSERT_GE(page.titles.size(), expectedTitles.size());
  for (size_t i = 0; i < expectedTitles.size(); ++i) EXPECT_EQ(page.titles[i], expectedTitles[i]);
  EXPECT_TRUE(page.HasTitle("5.Big/one"));
  EXPECT_TRUE(page.HasTitle("5.5 " + Tr(L"Wiring Diagram")));
  for (const std::string& title : page.titles) EXPECT_NE(title.rfind("4.", 0), 0u) << title;

  // The outdoor unit table: name, model and additional charge span the
  // modules; the second module's row has only its own cells.
  const auto outdoor = page.Table("3.2 " + Tr(L"Indoor Unit Specifications"), 2);
  ASSERT_EQ(outdoor.size(), 3u);
  ASSERT_EQ(outdoor[1].size(), 10u);
  EXPECT_EQ(outdoor[1][0], "ODU1");
  EXPECT_EQ(outdoor[1][1], "HPX-504");
  EXPECT_EQ(outdoor[1][2], "HPX-224");
  EXPECT_EQ(outdoor[1][6], Utf8(FormatWeight(pFirst->m_OutUnit.m_dbAddRefriVolumn)));
  ASSERT_EQ(outdoor[2].size(), 7u);
  EXPECT_EQ(outdoor[2][0], "HPX-280");
  EXPECT_EQ(std::count(page.html.begin(), page.html.end(), '\0'), 0);
  EXPECT_NE(page.html.find("<td  rowspan = \"2\" "), std::string::npos);

  // The result lines: label and value in two cells.
  const auto result = page.Table("3.3 " + Tr(L"Piping and Mode Selection Devices"));
  EXPECT_EQ(result.size(), static_cast<size_t>(nLines - nNotes));
  CString szRatio;
  for (INT_PTR i = 0; i < pFirst->m_CalResultAr.GetSize(); ++i)
    if (pFirst->m_CalResultAr[i].Find(L"Combination ratio") == 0) szRatio = pFirst->m_CalResultAr[i];
  const std::string ratio = Utf8(szRatio);
  const size_t colon = ratio.find(':');
  bool bRatioRow = false;
  for (const auto& row : result)
    bRatioRow = bRatioRow || (row.size() == 2 && row[0] == ratio.substr(0, colon) && row[1] == ratio.substr(colon + 1));
  EXPECT_TRUE(bRatioRow) << ratio;
  // The second system has no result lines: no result table, no message.
  EXPECT_EQ(page.tables.count("5.3 " + Tr(L"Piping and Mode Selection Devices")), 0u);

  // Pictures: the diagrams relative to the page, the outdoor pictures as
  // addresses of existing files, each once per system.
  const std::string picFolder = "file://" + m_folder.Native("pic/");
  const std::vector<std::string> pictures = {"image/" + Utf8(pFirst->m_szSystemLabel) + ".bmp",
                                             picFolder + "ODU2_PIPE.bmp",
                                             picFolder + "ODU2_GAS.bmp",
                                             "image/" + Utf8(pFirst->m_szSystemLabel) + "_Electric.bmp",
                                             "image/System2.bmp",
                                             picFolder + "ODU3_PIPE.bmp",
                                             picFolder + "ODU3_GAS.bmp",
                                             "image/System2_Electric.bmp"};
  EXPECT_EQ(page.pictures, pictures);

  // Unit pipes, one row per connection pipe of the combination.
  const auto unitPipes = page.Table("3.4 " + Tr(L"Piping Diagram"));
  ASSERT_EQ(unitPipes.size(), 3u);
  for (int k = 1; k <= 2; ++k) {
    CString szSizes = ConvertPipeSizeListToDisplay(pFirst->m_OutUnit.m_UnitPipeAr[k - 1].szPipeDN);
    szSizes.Replace(L"\u00D8", L"&Oslash;");
    EXPECT_EQ(unitPipes[k][0], Tr(L"Pipe") + " L" + std::to_string(k));
    EXPECT_EQ(unitPipes[k][1], Utf8(szSizes));
    EXPECT_EQ(unitPipes[k][2], "1.0");
  }
  // The balance pipes in the "," form and in the "+" form, with their unit.
  const auto balance = [](const wchar_t* szMm) { return Utf8(ShownMmPipeSizeWithUnit(szMm)); };
  EXPECT_NE(balance(L"6.35").find(" mm"), std::string::npos);
  EXPECT_TRUE(page.HasTitle("\n" + Tr(L"Oil balance Pipe is") + " " + balance(L"6.35") + "\n" + Tr(L"Gas balance Pipe is") +
                            " " + balance(L"9.52")));
  EXPECT_TRUE(page.HasTitle("\n" + Tr(L"Gas balance pipe 1 is") + " " + balance(L"9.52") + "\n" +
                            Tr(L"Gas balance pipe 2 is") + " " + balance(L"9.52")));
}

// The page of the two-system fixture as people see it: shown in the
// program's browser with its pictures, and read by Python's HTML parser.
TEST_F(HtmlResultTest, PageOpensInTheBrowserAndAnIndependentReader) {
  PipingSystemBuilder& first = Builder(L"HPX-504", L"A<B & C");
  TwoUnits(first, L"CS4-140", L"CS4-140");
  first.m_pSystem->m_OutUnit.m_szNo = L"ODU1";
  Calculate(first.m_pSystem);
  m_drawing.m_pUnitSystem = first.m_pSystem;
  for (const std::string& name : {ResultPath("image/System0.bmp"), ResultPath("image/System0_Electric.bmp")})
    m_folder.Write(name, testsupport::BitmapFile(2, 2, true, '\x80'));
  CResultHtmlReport report(nullptr);
  const Page page = Write(report, "result_page.htm");
  const fs::path kept = testsupport::OutputPath("result_page.htm");
  fs::create_directories(kept.parent_path() / "image");
  for (const char* name : {"System0.bmp", "System0_Electric.bmp"})
    testsupport::WriteFile(kept.parent_path() / "image" / name, testsupport::BitmapFile(2, 2, true, '\x80'));

  CBrowserWindow window(900, 2400);
  CWebBrowser2& browser = window.browser;
  browser.Navigate(m_folder.Win(ResultPath("result.htm")));
  const std::string text = Utf8(browser.GetDocumentText());
  EXPECT_NE(text.find("3.A<B & C"), std::string::npos);
  EXPECT_NE(text.find(Tr(L"Piping Diagram")), std::string::npos);
  EXPECT_NE(text.find("HPX-280"), std::string::npos);
  EXPECT_EQ(browser.GetImageCount(), static_cast<int>(page.pictures.size()));
  window.host.ShowWindow(SW_SHOW);
  EXPECT_TRUE(testsupport::SavePicture(&browser, "result_page.png"));

  // Python's parser: every table closed, the texts decoded as written.
  const std::string script =
      "import sys, html.parser\n"
      "class P(html.parser.HTMLParser):\n"
      "    def __init__(s):\n"
      "        super().__init__(); s.depth = 0; s.tables = 0; s.images = 0; s.text = []\n"
      "    def handle_starttag(s, tag, attrs):\n"
      "        if tag == 'table': s.depth += 1; s.tables += 1\n"
      "        if tag == 'img': s.images += 1\n"
      "    def handle_endtag(s, tag):\n"
      "        if tag == 'table': s.depth -= 1\n"
      "    def handle_data(s, d): s.text.append(d)\n"
      "p = P(); p.feed(open(sys.argv[1], encoding='utf-16').read()); p.close()\n"
      "t = ''.join(p.text)\n"
      "assert p.depth == 0, p.depth\n"
      "assert '3.A<B & C' in t\n"
      "print(p.tables, p.images)\n";
  const fs::path scriptPath = m_folder.Path() / "read_page.py";
  testsupport::WriteFile(scriptPath, script);
  const std::string command = "cd / && /usr/bin/python3 '" + scriptPath.string() + "' '" + kept.string() + "' 2>&1";
  int nStatus = -1;
  const std::string output = testsupport::CommandOutput(command, &nStatus);
  EXPECT_EQ(nStatus, 0) << output;
  const std::regex table("<table");
  const auto nTables = std::distance(std::sregex_iterator(page.html.begin(), page.html.end(), table),
                                     std::sregex_iterator());
  EXPECT_EQ(output, std::to_string(nTables) + " " + std::to_string(page.pictures.size()) + "\n");
}

// A page of many systems comes into the browser in pieces: its start shows at
// once, and once the event loop has brought in the rest, the view's document
// holds the last system's sections and tables as the page has them.
TEST_F(HtmlResultTest, TheViewHoldsTheLastSystemsTables) {
  constexpr int kSystems = 8;
  for (int i = 0; i < kSystems; ++i) {
    PipingSystemBuilder& b = Builder(L"HPX-504", (L"Sys" + std::to_wstring(i)).c_str());
    TwoUnits(b, L"CS4-140", L"CS4-112");
    Calculate(b.m_pSystem);
    if (i == 0) m_drawing.m_pUnitSystem = b.m_pSystem;
  }
  CResultHtmlReport report(nullptr);
  const Page page = Write(report, "result_many_systems.htm");
  ASSERT_TRUE(report.m_bComplete);
  const std::string last = std::to_string(kSystems + 2);
  const auto pipes = page.Table(Tr(L"Pipe"), kSystems - 1);
  ASSERT_EQ(pipes.size(), 4u);

  CBrowserWindow window(900, 660);
  CWebBrowser2& browser = window.browser;
  window.host.ShowWindow(SW_SHOW);
  browser.Navigate(m_folder.Win(ResultPath("result.htm")));
  EXPECT_TRUE(browser.GetBusy());
  ASSERT_TRUE(port::PumpUntil([&] { return !browser.GetBusy(); }, 120000));
  const std::string text = Utf8(browser.GetDocumentText());
  const size_t at = text.find(last + ".Sys" + std::to_string(kSystems - 1));
  ASSERT_NE(at, std::string::npos);
  // The last system's pipe table, row by row, after its title.
  size_t from = text.find(last + ".3 " + Tr(L"Piping and Mode Selection Devices"), at);
  ASSERT_NE(from, std::string::npos);
  for (const auto& row : pipes)
    for (const std::string& cell : row) {
      const std::string shown = std::regex_replace(cell, std::regex("&Oslash;"), "\u00D8");
      from = text.find(shown, from);
      ASSERT_NE(from, std::string::npos) << shown;
    }
  EXPECT_NE(text.find(last + ".5 " + Tr(L"Wiring Diagram"), from), std::string::npos);
  EXPECT_EQ(browser.GetImageCount(), static_cast<int>(page.pictures.size()));
}

// Names as a person typed them: an entity, markup and control characters in
// the system's name and a unit's name show as typed in the program's view
// and in LibreOffice (a control as its picture); none goes raw into the page.
TEST_F(HtmlResultTest, TypedNamesShowAsTyped) {
  const std::wstring szSystem = std::wstring(L"R&amp;D <b>x</b> ^$") + L'\x01' + L'\x1B' + L"end";
  PipingSystemBuilder& first = Builder(L"HPX-504", szSystem.c_str());
  TwoUnits(first, L"CS4-140", L"CS4-140");
  Calculate(first.m_pSystem);
  for (CEquipmentMap* pNode : first.m_pSystem->m_EquipmentAr)
    if (pNode != nullptr && pNode->m_nStyle == EQUIPMENT_IN) static_cast<CInUnitMap*>(pNode)->m_szNo = L"IDU&amp;1\x07";
  m_drawing.m_pUnitSystem = first.m_pSystem;
  CResultHtmlReport report(nullptr);
  const Page page = Write(report, "result_typed_names.htm");
  ASSERT_TRUE(report.m_bComplete);
  for (unsigned char c : page.html) EXPECT_TRUE(c >= 0x20 || c == '\t' || c == '\n' || c == '\r') << int(c);
  const std::string shown = "3.R&amp;D <b>x</b> ^$\u2401\u241Bend";
  const std::string unit = "IDU&amp;1\u2407";

  {
    CBrowserWindow window(900, 700);
    window.browser.Navigate(m_folder.Win(ResultPath("result.htm")));
    const std::string text = Utf8(window.browser.GetDocumentText());
    EXPECT_NE(text.find(shown), std::string::npos) << text.substr(0, 2000);
    EXPECT_NE(text.find(unit), std::string::npos);
  }

  if (!testsupport::LibreOfficeInstalled()) GTEST_SKIP() << "LibreOffice is not installed";
  const auto converted =
      testsupport::ConvertWithLibreOffice(testsupport::OutputPath("result_typed_names.htm"), "txt:Text", "result_txt");
  ASSERT_TRUE(converted.Succeeded());
  std::string read = testsupport::ReadFile(converted.file);
  EXPECT_NE(read.find(shown), std::string::npos) << read.substr(0, 2000);
  EXPECT_NE(read.find(unit), std::string::npos);
  EXPECT_NE(read.find(Tr(L"Piping Diagram")), std::string::npos);
}

// The project section in °C and in °F: converted temperatures, entity
// labels, the date, an empty altitude shown and stored as "0"; every number
// in the language's decimal mark (the comma of German: the air velocity too);
// the air pressure and velocity in the units of the others (101325 Pa is
// 407.023 in.w.g., 0.7 m/s 2.30 ft/s).
TEST_F(HtmlResultTest, ProjectSectionInBothTemperatureUnits) {
  const struct {
    int nTemp, nLength, nPressure;
    const char *szSummerDry, *szIndoorWet, *szEntity, *szAltitude, *szPressure, *szVelocity;
    const wchar_t *szLocale, *szPressureUnit, *szVelocityUnit;
  } cases[] = {
      {1, 1, 1, "35.0", "19.0", "&#8451;", "0 m", "101325", "0.7", L"en", L"(Pa)", L"(m/s)"},
      {0, 0, 0, "95", "66.2", "&#8457;", "0.0 ft", "407.023", "2.30", L"en", L"(in.w.g.)", L"(ft/s)"},
      {1, 1, 1, "35,0", "19,0", "&#8451;", "0 m", "101325", "0,7", L"de-DE", L"(Pa)", L"(m/s)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szEntity);
    SetNumberDisplayLocale(c.szLocale);
    m_pProject->m_nUnit_Temp = c.nTemp;
    m_pProject->m_nUnit_Length = c.nLength;
    m_pProject->m_nUnit_Pressure = c.nPressure;
    m_pProject->m_dbSummerDry = 95;
    m_pProject->m_szAltitude.Empty();
    m_pProject->m_szProjectName = L"Tower ?";
    m_pProject->m_Date = CTime(2024, 3, 5, 12, 0, 0);
    {
      CHtmlFile file;
      ASSERT_EQ(file.Open(m_folder.Win(ResultPath("result.htm")), CString()), 1);
      MakeProjectInfoHtml(&file);
      file.Close();
    }
    EXPECT_EQ(Utf8(m_pProject->m_szAltitude), "0");
    const Page page(DecodePage(m_folder.Read(ResultPath("result.htm"))));
    const auto info = page.Table("1." + Tr(L"Project information"));
    ASSERT_EQ(info.size(), 8u);
    EXPECT_EQ(info[0][1], "Tower &Oslash;");
    EXPECT_EQ(info[4][1], c.szAltitude);
    EXPECT_EQ(info[7][1], "2024 / 3 / 5");
    const auto temps = page.Table(Tr(L"Design temperature"));
    ASSERT_EQ(temps.size(), 8u);
    EXPECT_EQ(temps[0][0], Tr(L"Outdoor side"));
    EXPECT_EQ(temps[1][0], "&nbsp;");
    EXPECT_EQ(temps[0][1], Tr(L"Summer Dry-bulb") + "(" + c.szEntity + "):");
    EXPECT_EQ(temps[0][2], c.szSummerDry);
    EXPECT_EQ(temps[5][2], c.szIndoorWet);  // 66.2 °F, the rating conditions' 19 °C
    const auto climate = page.Table(Tr(L"Climate parameters"));
    ASSERT_EQ(climate.size(), 4u);
    EXPECT_EQ(climate[0][0], Tr(L"Atmosphere pressure") + Utf8(CString(c.szPressureUnit)) + ":");
    EXPECT_EQ(climate[0][1], c.szPressure);
    EXPECT_EQ(climate[1][0], Tr(L"Outdoor air velocity") + Utf8(CString(c.szVelocityUnit)) + ":");
    EXPECT_EQ(climate[1][1], c.szVelocity);
  }
  SetNumberDisplayLocale(L"en");
}

// The texts a page converts once (weights, temperatures, pipe sizes and
// lengths) are converted again for the next page: one report writes the page
// twice, and the second follows the display units and decimal mark as they
// are then.
TEST_F(HtmlResultTest, APageWrittenAgainFollowsTheUnitsAsTheyAreThen) {
  PipingSystemBuilder& b = Builder(L"HPX-504", L"One");
  TwoUnits(b, L"CS4-140", L"CS4-140");
  Calculate(b.m_pSystem);
  m_drawing.m_pUnitSystem = b.m_pSystem;
  CUnit* pUnit = nullptr;
  const PIPE* pPipe = nullptr;
  for (CEquipmentMap* pNode : b.m_pSystem->m_EquipmentAr) {
    if (pNode == nullptr || pNode->m_nStyle == EQUIPMENT_OUT || pNode->m_nStyle == EQUIPMENT_AHU) continue;
    if (pPipe == nullptr) pPipe = &pNode->pipe;
    if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode); pIn != nullptr && pUnit == nullptr) pUnit = pIn->m_pUnit;
  }
  ASSERT_NE(pUnit, nullptr);
  ASSERT_NE(pPipe, nullptr);

  const struct {
    int nUnits;  // 1 metric, 0 imperial
    const wchar_t* szLocale;
  } pages[] = {{1, L"en"}, {0, L"de-DE"}, {1, L"de-DE"}};
  CResultHtmlReport report(nullptr);
  const std::string section = "3.2 " + Tr(L"Indoor Unit Specifications");
  std::vector<std::string> previous;
  for (const auto& p : pages) {
    SCOPED_TRACE(Utf8(p.szLocale) + (p.nUnits == 1 ? " metric" : " imperial"));
    SetNumberDisplayLocale(p.szLocale);
    m_pProject->m_nUnit_Temp = m_pProject->m_nUnit_Length = m_pProject->m_nUnit_Weight = m_pProject->m_nUnit_Pipe =
        p.nUnits;
    const Page page = Write(report);
    ASSERT_TRUE(report.m_bComplete);
    const auto units = page.Table(section, 0);
    const auto capacity = page.Table(section, 1);
    const auto pipes = page.Table(Tr(L"Pipe"));
    ASSERT_GE(units.size(), 2u);
    ASSERT_GE(capacity.size(), 2u);
    ASSERT_GE(pipes.size(), 2u);
    CString szLength;
    szLength.Format(L"%.1f%s", ConvertLengthFromMetre(pPipe->m_dbLength), GetLengthUnitText(0).GetString());
    const std::vector<std::string> cells = {units[1][3], capacity[1][7], pipes[1][1], pipes[1][3]};
    EXPECT_EQ(cells, (std::vector<std::string>{Utf8(FormatWeight(__tstof(pUnit->m_szWeight))),
                                               Utf8(ConvertTempFromFahrenheit(pUnit->m_szHeatDBT)), Utf8(szLength),
                                               Utf8(HtmlCellText(ShownPipeSize(pPipe->m_szLiquitPipe)))}));
    for (size_t i = 0; i < previous.size() && i < cells.size(); ++i)
      EXPECT_NE(cells[i], previous[i]) << "cell " << i << " as on the page before";
    previous = cells;
  }
  SetNumberDisplayLocale(L"en");
}

// The outdoor capacities at the system's ratio or at 100 %, by the ratio
// and the configuration switch.
TEST_F(HtmlResultTest, OutdoorCapacityFollowsRatioAndSwitch) {
  const struct {
    const wchar_t *szFirst, *szSecond;
    int nMode;
    bool bAtRatio;
  } cases[] = {
      {L"CS4-90", L"CS4-90", 0, false},   // 18.0 / 22.4
      {L"CS4-90", L"CS4-90", 1, true},
      {L"CS4-140", L"CS4-112", 0, true},  // 25.2 / 22.4
      {L"CS4-140", L"CS4-112", 1, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    std::string ini = "[other]\r\nodu_capacity_mode_for_ratio=" + std::to_string(c.nMode) + "\r\n";
    m_folder.Write("Custom.ini", ini);
    PipingSystemBuilder& b = Builder(L"HPX-224", L"S");
    TwoUnits(b, c.szFirst, c.szSecond);
    COutUnit& out = b.m_pSystem->m_OutUnit;
    out.m_szActualCapacityTH = L"11.11";
    out.m_szActualCapacityHC = L"12.12";
    out.m_szActualCapacityTH100 = L"21.21";
    out.m_szActualCapacityHC100 = L"22.22";
    m_drawing.m_pUnitSystem = b.m_pSystem;
    CResultHtmlReport report(nullptr);
    const Page page = Write(report);
    const int nSection = 3 + n;
    const auto capacity = page.Table(std::to_string(nSection) + ".2 " + Tr(L"Indoor Unit Specifications"), 3);
    ASSERT_EQ(capacity.size(), 2u);
    CString szRatio;
    szRatio.Format(L"%.2f", b.m_pSystem->GetDrawRatio() * 100.0);
    EXPECT_EQ(capacity[1][2], Utf8(szRatio));
    EXPECT_EQ(capacity[1][4], c.bAtRatio ? "11.11" : "21.21");
    EXPECT_EQ(capacity[1][7], c.bAtRatio ? "12.12" : "22.22");
    ++n;
  }
}

// The indoor units' actual capacities follow their own system's outdoor
// limits: the units' shares when the system's indoor totals exceed the
// outdoor unit's actual capacity, else their own capacities; cooling and
// heating apart, systems of one page each by its own.
TEST_F(HtmlResultTest, IndoorCapacitiesFollowTheirSystemsOutdoorLimits) {
  const struct {
    double dbAllATH, dbAllAHC;
    bool bCoolingLimited, bHeatingLimited;
  } cases[] = {
      {10.0, 10.0, true, true},
      {5.0, 5.0, false, false},
      {10.0, 5.0, true, false},
      {5.0, 10.0, false, true},
  };
  std::vector<PipingSystemBuilder*> builders;
  for (const auto& c : cases) {
    PipingSystemBuilder& b = Builder(L"HPX-224", L"S");
    TwoUnits(b, L"CS4-90", L"CS4-90");
    b.m_pSystem->m_dbAllATH = c.dbAllATH;
    b.m_pSystem->m_dbAllAHC = c.dbAllAHC;
    b.m_pSystem->m_OutUnit.m_szActualCapacityTH = L"8";
    b.m_pSystem->m_OutUnit.m_szActualCapacityHC = L"8";
    for (CEquipmentMap* pNode : b.m_pSystem->m_EquipmentAr) {
      auto* pIn = dynamic_cast<CInUnitMap*>(pNode);
      if (pIn == nullptr || pIn->m_pUnit == nullptr) continue;
      pIn->SetLengthToFirstBranch(0);  // no correction for the pipe
      CUnit& unit = *pIn->m_pUnit;
      unit.m_dbATH = 2.5;
      unit.m_dbASH = 1.5;
      unit.m_dbAHC = 2.75;
      unit.m_szActualCapacityTH = L"2";
      unit.m_szActualCapacitySH = L"1.25";
      unit.m_szActualCapacityHC = L"2.25";
    }
    builders.push_back(&b);
  }
  m_drawing.m_pUnitSystem = builders.front()->m_pSystem;
  CResultHtmlReport report(nullptr);
  const Page page = Write(report);
  auto load = [](double dbKW) { return Utf8(ConvertLoadFromKW(dbKW, TRUE)); };
  for (size_t n = 0; n < std::size(cases); ++n) {
    SCOPED_TRACE(n);
    const auto& c = cases[n];
    const auto capacity = page.Table(std::to_string(3 + n) + ".2 " + Tr(L"Indoor Unit Specifications"), 1);
    ASSERT_EQ(capacity.size(), 3u);
    for (size_t r = 1; r < capacity.size(); ++r) {
      ASSERT_GE(capacity[r].size(), 10u);
      EXPECT_EQ(capacity[r][4], load(c.bCoolingLimited ? 2.0 : 2.5));
      EXPECT_EQ(capacity[r][6], load(c.bCoolingLimited ? 1.25 : 1.5));
      EXPECT_EQ(capacity[r][9], load(c.bHeatingLimited ? 2.25 : 2.75));
    }
  }
}

// A system of the three-pipe series in feet with an MS box, a fresh-air
// unit and an AHU fed by two kits, on a water-source outdoor unit: both
// notes, the box table, the fresh-air and AHU rows and the water rows.
TEST_F(HtmlResultTest, MixedSystemInFeet) {
  m_pProject->m_nUnit_Length = 0;
  PipingSystemBuilder& b = Builder(L"WSX-224", L"Mixed");
  CUnitSystem* pSystem = b.m_pSystem;
  MakeMixedWaterSourceSystem(b);
  m_drawing.m_pUnitSystem = pSystem;

  CResultHtmlReport report(nullptr);
  const Page page = Write(report, "result_mixed.htm");
  EXPECT_TRUE(report.m_bComplete);
  EXPECT_TRUE(page.HasTitle(Utf8(TranslateString(L"\"1.The equivalent length of each branch joint is 1.6ft.\""))));
  EXPECT_TRUE(page.HasTitle(Utf8(TranslateString(L"\"2.The equivalent length of each MS box is 3.2ft.\""))));
  EXPECT_TRUE(page.HasTitle(Tr(L"MSBox")));
  const auto boxes = page.Table(Tr(L"MSBox"));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1][2], "MSB-1");

  // Indoor tables: the fresh-air unit and the AHU, no row left empty.
  const std::string section = "3.2 " + Tr(L"Indoor Unit Specifications");
  const auto units = page.Table(section, 0);
  ASSERT_EQ(units.size(), 3u);
  EXPECT_EQ(units[2][0], "AHU-7");
  EXPECT_EQ(units[2][1], Tr(L"AHU Indoor Unit"));
  EXPECT_EQ(units[2][5], Tr(L"N/A"));
  const auto capacity = page.Table(section, 1);
  ASSERT_EQ(capacity.size(), 3u);
  EXPECT_EQ(capacity[1][1], "FAU-125");
  EXPECT_EQ(capacity[1][5], "N/A");
  EXPECT_EQ(capacity[1][6], "N/A");
  EXPECT_EQ(capacity[2][6], Tr(L"N/A"));

  // Pipe table: one row per node but the outdoor unit and the AHU, two per kit.
  const auto pipes = page.Table(Tr(L"Pipe"));
  EXPECT_EQ(pipes.size(), static_cast<size_t>(pSystem->GetPipeCount() + 1));
  // The lengths in feet.
  EXPECT_EQ(pipes[1][1], Utf8(ConvertLengthFromMetre(CString(L"10")) + GetLengthUnitText(0)));

  // The water rows close the total table.
  const auto total = page.Table("2." + Tr(L"Total Material List"));
  ASSERT_GE(total.size(), 3u);
  EXPECT_EQ(total[total.size() - 2][2], Tr(L"Water inlet pipe."));
  EXPECT_EQ(total.back()[2], Tr(L"Water outlet pipe."));
}

// The results page prints every unit's dimensions whole under both presets:
// each of an indoor unit's three (W x H x D as the catalogue writes them) and
// each outdoor module's; in inches whole inches and 64ths.
TEST_F(HtmlResultTest, DimensionsPrintWholeUnderBothPresets) {
  PipingSystemBuilder& b = Builder(L"HPX-504", L"S");
  CMP2Map* pJoint = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 20);
  CUnit& wall = *b.Indoor(pJoint->LEFT_EQUIPMENT, pJoint, L"CS4-56", 5, 0)->m_pUnit;
  wall.m_szModel = L"WAL-56";
  wall.m_szProductName = L"Wall mounted unit";
  wall.m_szPrefix = L"WAL";
  b.Indoor(pJoint->RIGHT_EQUIPMENT, pJoint, L"CS4-56", 5, 0);
  m_drawing.m_pUnitSystem = b.m_pSystem;
  const struct {
    const char* szPreset;
    int nPreset;
    std::vector<std::string> indoor;   // WAL-56 1100x330x235, CS4-56 840x250x840 mm
    std::vector<std::string> modules;  // HPX-224 and HPX-280, 930x1690x765 mm each
  } presets[] = {
      {"English", 0, {"43-5/16x13x9-1/4", "33-5/64x9-27/32x33-5/64"}, {"36-5/8x66-35/64x30-1/8", "36-5/8x66-35/64x30-1/8"}},
      {"metric", 1, {"1100x330x235", "840x250x840"}, {"930x1690x765", "930x1690x765"}},
  };
  for (const auto& p : presets) {
    SCOPED_TRACE(p.szPreset);
    ApplyUnitPreset(*m_pProject, p.nPreset);
    CResultHtmlReport report(nullptr);
    const Page page = Write(report, std::string("result_dimensions_") + p.szPreset + ".htm");
    const std::string section = "3.2 " + Tr(L"Indoor Unit Specifications");
    const auto units = page.Table(section, 0);
    ASSERT_EQ(units.size(), 3u);
    std::vector<std::string> indoor;
    for (size_t r = 1; r < units.size(); r++) indoor.push_back(units[r][4]);
    std::sort(indoor.begin(), indoor.end());
    std::vector<std::string> expected = p.indoor;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(indoor, expected);
    const auto outdoor = page.Table(section, 2);
    ASSERT_EQ(outdoor.size(), 3u);
    ASSERT_GE(outdoor[1].size(), 4u);
    ASSERT_GE(outdoor[2].size(), 2u);
    EXPECT_EQ((std::vector<std::string>{outdoor[1][3], outdoor[2][1]}), p.modules);
  }
}

// The AHU's row of both material lists names it in the language, as every
// other unit's product is named.
TEST_F(HtmlResultTest, MaterialListsNameTheAhuInTheLanguage) {
  PipingSystemBuilder& b = Builder(L"WSX-224", L"Mixed");
  MakeMixedWaterSourceSystem(b);
  m_drawing.m_pUnitSystem = b.m_pSystem;
  const struct Case {
    const wchar_t* szLanguage;
    const char* szAhu;
  } cases[] = {
      {L"English", "AHU Indoor Unit"},
      {L"German", "AHU-Innenger\u00E4t"},
      {L"Russian", "\u0412\u043D\u0443\u0442\u0440\u0435\u043D\u043D\u0438\u0439 \u0431\u043B\u043E\u043A AHU"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.szLanguage));
    g_pLanguage->SetLanguage(c.szLanguage);
    CResultHtmlReport report(nullptr);
    const Page page = Write(report, "result_ahu_" + Utf8(c.szLanguage) + ".htm");
    for (const std::string& title : {"2." + Tr(L"Total Material List"), "3.1 " + Tr(L"Material List")}) {
      int nAhuRows = 0, nEnglish = 0;
      for (const auto& row : page.Table(title)) {
        if (row.size() < 3) continue;
        nAhuRows += row[2] == c.szAhu ? 1 : 0;
        nEnglish += row[2] == "AHU Indoor Unit" ? 1 : 0;
      }
      EXPECT_EQ(nAhuRows, 1) << title;
      if (std::string(c.szAhu) != "AHU Indoor Unit") {
        EXPECT_EQ(nEnglish, 0) << title;
      }
    }
  }
  g_pLanguage->SetLanguage(L"English");
}

// A full disk: the page written so far is not put in place of the old one,
// the report is not complete and says why.
TEST_F(HtmlResultTest, AFullDiskKeepsTheOldPageAndSaysSo) {
  PipingSystemBuilder& b = Builder(L"HPX-224", L"S");
  TwoUnits(b, L"CS4-56", L"CS4-56");
  Calculate(b.m_pSystem);
  m_drawing.m_pUnitSystem = b.m_pSystem;
  m_pProject->InitSystemName();
  m_folder.Write(ResultPath("result.htm"), "the old page");
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);
  CResultHtmlReport report(nullptr);
  {
    testsupport::FileSizeLimit limit(4096);
    EXPECT_EQ(report.Run(), 0);
    EXPECT_EQ(limit.Raised(), 0);
  }
  EXPECT_FALSE(report.m_bComplete);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].strText,
            FileFailureText(kFailureTexts[0], WriteFaultKind::kDiskFull, ResultFolder() + L"\\result.htm"));
  EXPECT_EQ(m_folder.Read(ResultPath("result.htm")), "the old page");
  EXPECT_EQ(testsupport::FolderNames(m_folder.Native(ResultPath())), (std::vector<std::string>{"image", "result.htm"}));
}

// The early ends: no piping page, and a system without nodes.
TEST_F(HtmlResultTest, EndsEarlyWithoutPipingPageOrNodes) {
  PipingSystemBuilder& b = Builder(L"HPX-224", L"S");
  TwoUnits(b, L"CS4-56", L"CS4-56");
  AddTestSystem(*m_pProject, L"Empty");
  g_pDrawingDlg = nullptr;
  {
    CResultHtmlReport report(nullptr);
    const Page page = Write(report);
    EXPECT_FALSE(report.m_bComplete);
    EXPECT_EQ(report.m_nSteps, 2);
    EXPECT_EQ(report.m_nRangeUpper, 12);
    EXPECT_EQ(page.titles.back(), "2." + Tr(L"Total Material List"));
    EXPECT_EQ(page.html.find("</html>"), std::string::npos);
  }
  g_pDrawingDlg = &m_drawing;
  m_drawing.m_pUnitSystem = b.m_pSystem;
  {
    CResultHtmlReport report(nullptr);
    const Page page = Write(report);
    EXPECT_FALSE(report.m_bComplete);
    EXPECT_EQ(page.titles.back(), "4.2 " + Tr(L"Indoor Unit Specifications"));
    EXPECT_TRUE(page.HasTitle("3.5 " + Tr(L"Wiring Diagram")));
  }
}

// Unit records without catalogue rows and null nodes: the page is written
// whole, the missing catalogue texts as N/A.
TEST_F(HtmlResultTest, UnitsWithoutCatalogueRows) {
  PipingSystemBuilder& b = Builder(L"HPX-224", L"S");
  CMP2Map* pJoint = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 20);
  CInUnitMap* pUnknown = b.Indoor(pJoint->LEFT_EQUIPMENT, pJoint, L"CS4-56", 5, 0);
  pUnknown->m_pUnit->m_szModel = L"XX-1";
  pUnknown->m_szNo = L"U<1>";
  CInUnitMap* pWithout = b.Indoor(pJoint->RIGHT_EQUIPMENT, pJoint, L"CS4-56", 5, 0);
  pWithout->m_pUnit = nullptr;
  b.m_pSystem->m_EquipmentAr.Add(nullptr);
  m_drawing.m_pUnitSystem = b.m_pSystem;
  CResultHtmlReport report(nullptr);
  const Page page = Write(report);
  EXPECT_TRUE(report.m_bComplete);
  const auto units = page.Table("3.2 " + Tr(L"Indoor Unit Specifications"), 0);
  ASSERT_EQ(units.size(), 3u);
  EXPECT_EQ(units[1][0], "U&lt;1&gt;");
  EXPECT_EQ(units[1][1], "XX-1");
  EXPECT_EQ(units[1][2], Tr(L"N/A"));
  EXPECT_EQ(units[1][4], Tr(L"N/A"));
  EXPECT_EQ(units[2][1], "&nbsp;");
}

// The controller page's chosen central and BMS controllers: the pictures
// that exist close the page, the others are left out without a message.
TEST_F(HtmlResultTest, ControllerPicturesThatExist) {
  class ControllerPage : public HControllerCatalogueOwner {
   public:
    ControllerPage() : m_pSaved(g_pControllerCatalogueOwner) { g_pControllerCatalogueOwner = this; }
    ~ControllerPage() override { g_pControllerCatalogueOwner = m_pSaved; }
    CControlSystemCatalogue& GetControllerCatalogue() override { return m_catalogue; }
    bool IsControllerPageOpen() const override { return true; }
    CControlSystemCatalogue m_catalogue;
    HControllerCatalogueOwner* m_pSaved;
  } controllerPage;
  const struct {
    const wchar_t *szModel, *szPicture;
    bool bBms;
    int nNum;
  } styles[] = {{L"CCM-64", L"CCM64_LINK.bmp", false, 1},
                {L"GTW-128", L"GTW_missing.bmp", true, 1},
                {L"CCM-16", L"CCM16_LINK.bmp", false, 0}};
  for (const auto& c : styles) {
    CControlStyle style;
    style.m_szModel = c.szModel;
    style.m_szLinkBmp = c.szPicture;
    style.m_nNum = c.nNum;
    style.m_bIsShow = 1;
    (c.bBms ? controllerPage.m_catalogue.m_BMSArray : controllerPage.m_catalogue.m_ZPNArray).Add(style);
  }
  m_folder.Write("pic/CCM64_LINK.bmp", testsupport::BitmapFile(2, 2, true, '\x80'));
  m_folder.Write("pic/CCM16_LINK.bmp", testsupport::BitmapFile(2, 2, true, '\x80'));
  PipingSystemBuilder& b = Builder(L"HPX-224", L"S");
  TwoUnits(b, L"CS4-56", L"CS4-56");
  m_drawing.m_pUnitSystem = b.m_pSystem;
  CResultHtmlReport report(nullptr);
  const Page page = Write(report);
  ASSERT_FALSE(page.pictures.empty());
  EXPECT_EQ(page.pictures.back(), "file://" + m_folder.Native("pic/CCM64_LINK.bmp"));
  EXPECT_EQ(std::count_if(page.pictures.begin(), page.pictures.end(),
                          [](const std::string& p) { return p.find("CCM") != std::string::npos; }),
            1);
}

// The demo project through the main window's way to the results page: the
// page is written first and holds both systems.
TEST_F(HtmlResultTest, EnteringTheResultsPageWritesThePage) {
  const fs::path demo = fs::current_path() / "Projects" / "Demo.vrf";
  ASSERT_TRUE(fs::exists(demo)) << "build the data first";
  ASSERT_EQ(m_pProject->OpenProjectData(CString(port::WindowsPath(demo.string()).c_str())), 1);
  ASSERT_EQ(m_pProject->m_ArrayUnitSystem.GetSize(), 2);
  for (CUnitSystem* pSystem : m_pProject->m_ArrayUnitSystem) Calculate(pSystem);
  m_drawing.m_pUnitSystem = m_pProject->m_ArrayUnitSystem[0];
  m_pProject->InitSystemName();
  EXPECT_FALSE(m_folder.Exists(ResultPath("result.htm")));
  m_pMain->m_bControlSelct = 1;
  m_pMain->NextToResultPage(0);
  ASSERT_TRUE(m_folder.Exists(ResultPath("result.htm")));
  const std::string bytes = m_folder.Read(ResultPath("result.htm"));
  testsupport::WriteFile(testsupport::OutputPath("result_demo.htm"), bytes);
  const Page page(DecodePage(bytes));
  EXPECT_TRUE(page.HasTitle("3.System1"));
  EXPECT_TRUE(page.HasTitle("4.System2"));
  EXPECT_TRUE(page.HasTitle("4.5 " + Tr(L"Wiring Diagram")));
  EXPECT_EQ(page.html.substr(page.html.size() - 7), "</html>");
}

// The main window's answers, counting the lookups of the product connection
// and making a change of the database at one of them: a change by another
// program at a set point of the work, whatever the work's speed.
class CChangingServices final : public HMainWindowServices {
 public:
  explicit CChangingServices(CMProjectDlg& main) : m_main(main) { SetMainWindowServices(this); }
  ~CChangingServices() { RegisterMainWindowServices(true); }
  CAdoConnection* ProductConnection() override {
    if (++m_nCalls == m_nChangeAt && m_change) m_change();
    return &m_main.m_AdoConnection;
  }
  void EnsureProductDatabaseOpen(const CString& szVersion) override {
    if (!m_main.m_AdoConnection.IsOpen()) m_main.OpenDatabase(szVersion);
  }
  CString ProductDatabaseVersion() override { return m_main.GetDatabaseVersion(); }
  CWnd* MainWindow() override { return nullptr; }
  void SaveUnitSetDefaults() override {}
  void SetPageState(int) override {}

  CMProjectDlg& m_main;
  long m_nCalls = 0;
  long m_nChangeAt = 0;  // the lookup that changes the database; 0 none
  std::function<void()> m_change;
};

// RESULT's page is made from one state of the product database. The
// database replaced by another file (renamed over it, as installers do),
// emptied or cut by another program halfway through the work gives either
// the page a fresh program makes from one of the two databases, or one box
// that says the database changed, the page not shown and none written;
// never a page of two databases shown as the result.
TEST_F(HtmlResultTest, ADatabaseChangedWhileTheResultsAreMadeGivesOneDatabasesPageOrABox) {
  const fs::path demo = fs::current_path() / "Projects" / "Demo.vrf";
  ASSERT_TRUE(fs::exists(demo)) << "build the data first";
  const std::string database = m_folder.Native("Database/ProductV1.0.mdb");
  const std::string original = m_folder.Native("original.mdb");
  fs::copy_file(database, original);
  const CString szChanged = TranslateString(
      L"\"The product database was changed while the results were made; nothing made from it is shown. "
      L"Press RESULT again to make them from the database as it is now.\"");
  CChangingServices services(*m_pMain);
  // The page as RESULT makes it now; empty when none is shown.
  const auto result = [&]() {
    fs::remove(m_folder.Native(ResultPath("result.htm")));
    m_pMain->m_nCurrentPage = 1;
    m_pMain->m_bControlSelct = 1;
    m_pMain->NextToResultPage(0);
    return m_pMain->m_nCurrentPage == 5 ? m_folder.Read(ResultPath("result.htm")) : std::string();
  };
  // The project and the page of a fresh program over the database at the path.
  const auto fresh = [&]() {
    services.m_nChangeAt = 0;
    if (m_pMain->OpenDatabase(L"") != 1) return std::string();
    m_pProject = std::make_unique<CProject>();
    if (m_pProject->OpenProjectData(CString(port::WindowsPath(demo.string()).c_str())) != 1) return std::string();
    for (CUnitSystem* pSystem : m_pProject->m_ArrayUnitSystem) Calculate(pSystem);
    m_drawing.m_pUnitSystem = m_pProject->m_ArrayUnitSystem[0];
    m_pProject->InitSystemName();
    return result();
  };
  const auto restore = [&]() {
    fs::copy_file(original, database + ".new", fs::copy_options::overwrite_existing);
    fs::rename(database + ".new", database);
  };
  const struct {
    const char* szWhat;
    std::function<void()> change;
  } cases[] = {
      {"another database renamed over it",
       [&]() {
         // The same tables without their rows but the translations.
         fs::copy_file(original, database + ".new", fs::copy_options::overwrite_existing);
         CAdoConnection other;
         ASSERT_TRUE(other.AdoConnect(L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                                      CString(port::WindowsPath(database + ".new").c_str())));
         CAdoRecordSet rs(&other);
         ASSERT_TRUE(rs.Open(L"select name from sqlite_master where type = 'table'"));
         std::vector<CString> tables;
         for (; !rs.IsEOF(); rs.MoveNext()) tables.push_back(FieldText(rs, 0L));
         rs.Close();
         for (const CString& szTable : tables)
           if (szTable.Find(L"_TRANSLATE") != 0) other.Execute(L"DELETE FROM [" + szTable + L"]");
         other.Disconnect();
         fs::rename(database + ".new", database);
       }},
      {"emptied", [&]() { fs::resize_file(database, 0); }},
      {"cut", [&]() { fs::resize_file(database, fs::file_size(database) / 2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szWhat);
    restore();
    const std::string before = fresh();
    ASSERT_FALSE(before.empty());
    const long nLookups = services.m_nCalls;
    services.m_nCalls = 0;
    // Again, counting the lookups of one page.
    ASSERT_EQ(result(), before);
    ASSERT_GT(services.m_nCalls, 10);
    services.m_nChangeAt = services.m_nCalls / 2;
    services.m_nCalls = 0;
    services.m_change = c.change;
    (void)nLookups;
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    const std::string page = result();
    if (HasFatalFailure()) return;
    EXPECT_GE(services.m_nCalls, services.m_nChangeAt) << "the change was not made";
    if (page.empty()) {
      ASSERT_EQ(script.Shown().size(), 1u);
      EXPECT_EQ(script.Shown()[0].strText, szChanged);
      EXPECT_FALSE(m_folder.Exists(ResultPath("result.htm")));
    } else {
      script.Clear();
      EXPECT_TRUE(script.Shown().empty());
      const std::string after = fresh();
      EXPECT_TRUE(page == before || (!after.empty() && page == after)) << "a page of two databases";
    }
  }
  restore();
  m_pMain->OpenDatabase(L"");
}

}  // namespace html_result_test
