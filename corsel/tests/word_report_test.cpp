// The Word report of fixture projects on the demo catalogue, written from the
// delivered template into the test's output folder and read back from the
// package: the writing primitives, the report run with its section flags and
// breaks, the cover page, and the project and system sections cell by cell.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "AHUBoxMap.h"
#include "ControlSystemCatalogue.h"
#include "CorselModule.h"
#include "CustomSwitch.h"
#include "EndDialog.h"
#include "JsonkitConfig.h"
#include "MSMap.h"
#include "MainWinRes.h"
#include "MainWindowFixture.h"
#include "PipingCalculation.h"
#include "PipingSystemBuilder.h"
#include "ProductDbFixture.h"
#include "ProgressWatcher.h"
#include "ProgressWnd.h"
#include "ResultDlg.h"
#include "ResultFiles.h"
#include "WordAutomation.h"
#include "UnopenedDocuments.h"
#include "WriteFailures.h"
#include "testsupport/Environment.h"
#include "testsupport/Opener.h"
#include "testsupport/Output.h"
#include "testsupport/Text.h"
#include "win/paths.h"
#include "OutputProjectFixture.h"
#include "testsupport/PictureFiles.h"

namespace word_report_test {

using testsupport::Utf8;
namespace fs = std::filesystem;

std::string Tr(const wchar_t* szKey) { return Utf8(g_pLanguage->_GETString(szKey, CString())); }
std::string Quoted(const wchar_t* szKey) { return Utf8(TranslateString(szKey)); }

// ---------------------------------------------------------------------------
// The written package, read back

std::string Unescape(std::string s) {
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities)
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + 1)) s.replace(p, std::strlen(from), to);
  return s;
}

// The text of a piece of the body: its w:t texts, a line break as "\n".
std::string TextOf(const std::string& xml) {
  static const std::regex piece("<w:t(?: [^>]*)?>([^<]*)</w:t>|<w:br/>");
  std::string text;
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), piece); it != std::sregex_iterator(); ++it)
    text += (*it)[1].matched ? Unescape((*it)[1].str()) : "\n";
  return text;
}

struct DocCell {
  std::string text;  // paragraphs joined by "\r"
  int nSpan = 1;
  int nVMerge = 0;  // 1 restart, 2 continue
  std::string align;
};

struct DocTable {
  std::vector<std::vector<DocCell>> rows;
  bool bAutoFit = false;
  bool bBoldHeader = false;
  // The text of a cell by grid position (from 1), as the reader lays it out.
  std::string At(size_t nRow, size_t nColumn) const {
    if (nRow < 1 || nRow > rows.size()) return "<no row>";
    size_t g = 1;
    for (const DocCell& c : rows[nRow - 1]) {
      if (g == nColumn) return c.text;
      g += static_cast<size_t>(c.nSpan);
    }
    return "<no cell>";
  }
  std::vector<std::string> Row(size_t nRow) const {
    std::vector<std::string> v;
    if (nRow >= 1 && nRow <= rows.size())
      for (const DocCell& c : rows[nRow - 1]) v.push_back(c.text);
    return v;
  }
};

// The body in order: paragraphs ("P:<style>:<text>"), tables ("T<n>"),
// section ends ("S:<type>:<orientation>") and pictures ("I:<width>x<height>").
struct Doc {
  std::string xml;
  std::vector<std::string> items;
  std::vector<DocTable> tables;
  std::map<std::string, std::string> parts;

  bool Load(const CString& szPath) {
    if (!Word::ReadPackagePart(szPath, "word/document.xml", xml)) return false;
    const size_t nBody = xml.find("<w:body>");
    if (nBody == std::string::npos) return false;
    size_t p = nBody + 8;
    while (p < xml.size()) {
      const size_t nPara = xml.find("<w:p>", p), nEmpty = xml.find("<w:p/>", p), nTable = xml.find("<w:tbl>", p),
                   nSect = xml.find("<w:sectPr>", p);
      const size_t nNext = std::min({nPara, nEmpty, nTable, nSect});
      if (nNext == std::string::npos) break;
      if (nNext == nTable) {
        const size_t nEnd = xml.find("</w:tbl>", nTable);
        tables.push_back(ParseTable(xml.substr(nTable, nEnd - nTable)));
        items.push_back("T" + std::to_string(tables.size()));
        p = nEnd + 8;
      } else if (nNext == nEmpty) {
        items.push_back("P::");
        p = nEmpty + 6;
      } else if (nNext == nPara) {
        const size_t nEnd = xml.find("</w:p>", nPara);
        Paragraph(xml.substr(nPara, nEnd - nPara));
        p = nEnd + 6;
      } else {
        const size_t nEnd = xml.find("</w:sectPr>", nSect);
        items.push_back(Section(xml.substr(nSect, nEnd - nSect)));
        p = nEnd + 11;
      }
    }
    return true;
  }
  void Paragraph(const std::string& p) {
    static const std::regex style("<w:pStyle w:val=\"([^\"]*)\"/>"), extent("<wp:extent cx=\"(\\d+)\" cy=\"(\\d+)\"/>");
    std::smatch m;
    const std::string s = std::regex_search(p, m, style) ? m[1].str() : std::string();
    const size_t nSect = p.find("<w:sectPr>");
    const std::string body = nSect == std::string::npos ? p : p.substr(0, nSect) + p.substr(p.find("</w:sectPr>") + 11);
    items.push_back("P:" + s + ":" + TextOf(body));
    for (auto it = std::sregex_iterator(p.begin(), p.end(), extent); it != std::sregex_iterator(); ++it)
      items.push_back("I:" + std::to_string(std::stoll((*it)[1].str()) / 12700) + "x" +
                      std::to_string(std::stoll((*it)[2].str()) / 12700));
    if (nSect != std::string::npos) items.push_back(Section(p.substr(nSect, p.find("</w:sectPr>", nSect) - nSect)));
  }
  static std::string Section(const std::string& s) {
    static const std::regex type("<w:type w:val=\"([^\"]*)\"/>");
    std::smatch m;
    const std::string t = std::regex_search(s, m, type) ? m[1].str() : std::string();
    return "S:" + t + ":" + (s.find("landscape") != std::string::npos ? "landscape" : "portrait");
  }
  static DocTable ParseTable(const std::string& t) {
    DocTable table;
    table.bAutoFit = t.find("<w:tblLayout w:type=\"autofit\"/>") != std::string::npos;
    static const std::regex row("<w:tr>([\\s\\S]*?)</w:tr>"), cell("<w:tc>([\\s\\S]*?)</w:tc>"),
        para("<w:p>([\\s\\S]*?)</w:p>|<w:p/>"), span("<w:gridSpan w:val=\"(\\d+)\"/>"),
        jc("<w:jc w:val=\"([a-z]+)\"/>");
    for (auto r = std::sregex_iterator(t.begin(), t.end(), row); r != std::sregex_iterator(); ++r) {
      std::vector<DocCell> cells;
      const std::string rowXml = (*r)[1].str();
      if (table.rows.empty()) table.bBoldHeader = rowXml.find("<w:b/>") != std::string::npos;
      for (auto c = std::sregex_iterator(rowXml.begin(), rowXml.end(), cell); c != std::sregex_iterator(); ++c) {
        DocCell dc;
        const std::string x = (*c)[1].str();
        std::smatch m;
        if (std::regex_search(x, m, span)) dc.nSpan = std::stoi(m[1].str());
        if (x.find("<w:vMerge w:val=\"restart\"/>") != std::string::npos) dc.nVMerge = 1;
        if (x.find("<w:vMerge/>") != std::string::npos) dc.nVMerge = 2;
        if (std::regex_search(x, m, jc)) dc.align = m[1].str();
        bool bFirst = true;
        for (auto p = std::sregex_iterator(x.begin(), x.end(), para); p != std::sregex_iterator(); ++p) {
          if (!bFirst) dc.text += "\r";
          dc.text += TextOf((*p)[0].str());
          bFirst = false;
        }
        cells.push_back(dc);
      }
      table.rows.push_back(cells);
    }
    return table;
  }
  // The paragraphs of a style, in order.
  std::vector<std::string> Styled(const std::string& style) const {
    std::vector<std::string> v;
    const std::string prefix = "P:" + style + ":";
    for (const std::string& item : items)
      if (item.rfind(prefix, 0) == 0) v.push_back(item.substr(prefix.size()));
    return v;
  }
  size_t IndexOf(const std::string& item, size_t nFrom = 0) const {
    for (size_t i = nFrom; i < items.size(); i++)
      if (items[i] == item) return i;
    return std::string::npos;
  }
  // The table that follows an item (a heading), the n-th after it.
  const DocTable* TableAfter(const std::string& item, int n = 0) const {
    for (size_t i = IndexOf(item); i < items.size(); i++)
      if (items[i][0] == 'T' && n-- == 0) return &tables[std::stoul(items[i].substr(1)) - 1];
    return nullptr;
  }
  std::vector<std::string> Sections() const {
    std::vector<std::string> v;
    for (const std::string& item : items)
      if (item.rfind("S:", 0) == 0) v.push_back(item);
    return v;
  }
};

// ---------------------------------------------------------------------------

class WordReportTest : public OutputProjectTest {
 protected:
  void SetUp() override {
    OutputProjectTest::SetUp();
    fs::copy_file(fs::current_path() / "result" / "VRF Selection Result.dot",
                  m_folder.Native("result/VRF Selection Result.dot"));
    m_pProject->m_szProjectName = L"Tower & Hall";
    m_pProject->m_szCountry = L"Norland";
    m_pProject->m_szCity = L"Easton";
    m_pProject->m_szRevision = L"R2";
    m_pProject->m_Date = CTime(2026, 3, 9, 12, 0, 0);
    // Documents go to the output folder of the case; the opener notes them.
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    m_output = testsupport::FreshOutputFolder(std::string("word_") + info->name());
    m_documents.emplace(m_output.string());
  }
  void TearDown() override {
    m_documents.reset();
    OutputProjectTest::TearDown();
  }

  static void Flags(CResultDlg& page, std::initializer_list<int> on) {
    for (int& n : page.m_bPrintItem) n = 0;
    for (int i : on) page.m_bPrintItem[i] = 1;
  }

  // Runs the report and reads the document it wrote; empty when none. A
  // written document is handed to the opener, once.
  Doc Run(CResultDlg& page) {
    m_opener.Clear();
    m_pProject->InitSystemName();
    page.PrintToWord();
    Doc doc;
    const CString written = page.m_doc.GetFullName();
    if (!written.IsEmpty()) {
      EXPECT_TRUE(doc.Load(written));
      EXPECT_EQ(m_opener.Opened(), (std::vector<std::string>{port::NativePath(written.GetString())}));
    } else {
      EXPECT_EQ(m_opener.Opened(), std::vector<std::string>());
    }
    return doc;
  }
  std::vector<std::string> Written() const {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(m_output)) v.push_back(e.path().filename().string());
    return v;
  }

  fs::path m_output;
  std::optional<testsupport::ScopedDocumentsFolder> m_documents;
  testsupport::RecordingOpener m_opener{m_folder.Path()};
};

// A document of the template for the primitives, saved for reading back.
class WordPrimitivesTest : public WordReportTest {
 protected:
  void Open(CResultDlg& page) {
    ASSERT_TRUE(m_app.CreateDispatch(L"Word.Application"));
    page.m_doc = m_app.GetDocuments().Add(m_folder.Win("result/VRF Selection Result.dot"));
    ASSERT_TRUE(page.m_doc.IsValid());
    page.m_range = page.m_doc.GetCharacters().Last();
  }
  Doc Save(CResultDlg& page, const char* name) {
    const CString path = CString(port::WindowsPath((m_output / name).string()).c_str());
    EXPECT_TRUE(page.m_doc.SaveAs(path));
    Doc doc;
    EXPECT_TRUE(doc.Load(path));
    return doc;
  }
  Word::_Application m_app;
};

// The cell rules, numbers, merges and auto-fit, each read back from the file.
TEST_F(WordPrimitivesTest, CellsFollowTheirRules) {
  CResultDlg page;
  Open(page);
  Word::Table t = page.AddTable(6, 3, TRUE);
  const auto C = CResultDlg::ALIGN_CENTER;
  // Occupied cells pass the text right, then the third write replaces.
  page.PrintToTableText(t, 1, 1, CString(L"first"), C);
  page.PrintToTableText(t, 1, 1, CString(L"second"), C);
  page.PrintToTableText(t, 1, 1, CString(L"third"), C);
  // The last column has no neighbour: the text is replaced.
  page.PrintToTableText(t, 2, 3, CString(L"old"), C);
  page.PrintToTableText(t, 2, 3, CString(L"new"), CResultDlg::ALIGN_RIGHT);
  // Blanks count as empty.
  t.GetCell(3, 1).GetRange().SetText(L"   ");
  page.PrintToTableText(t, 3, 1, CString(L"over blanks"), CResultDlg::ALIGN_LEFT);
  // Numbers with "%g"; anything but 0 and 1 aligns right.
  page.PrintToTableText(t, 4, 1, 12.0, C);
  page.PrintToTableText(t, 4, 2, 0.5, C);
  page.PrintToTableText(t, 4, 3, 1234567.0, static_cast<CResultDlg::Alignment>(7));
  // Outside the table nothing happens.
  for (auto [r, c] : {std::pair{0, 1}, {1, 0}, {7, 1}, {1, 4}}) page.PrintToTableText(t, r, c, CString(L"outside"), C);
  page.PrintToTableText(t, 5, 1, 7, 3, CString(L"outside"), C);
  page.PrintToTableText(t, 0, 1, 5, 3, CString(L"outside"), C);
  // The block form merges each row across, and writes the first cell.
  page.PrintToTableText(t, 5, 1, 6, 2, CString(L"block"), C);
  // Cells count as they stand after the merge: the row's second cell is
  // the one of the third column; a third one is no more.
  page.PrintToTableText(t, 6, 2, 6, 2, CString(L"single"), C);
  page.PrintToTableText(t, 6, 3, CString(L"outside"), C);
  page.MergeCell(t, 5, 5, 3);
  page.AutoFitTable(t);
  Word::Table down = page.AddTable(3, 2, FALSE);
  page.PrintToTableText(down, 1, 1, CString(L"top"), C);
  page.MergeCell(down, 1, 3, 1);
  page.PrintToTableText(down, 3, 2, CString(L"beside"), C);

  const Doc doc = Save(page, "cells.docx");
  const std::string all = doc.xml;
  EXPECT_EQ(all.find("outside"), std::string::npos);
  ASSERT_GE(doc.tables.size(),
            4u);  // model, project information, the two new ones
  const DocTable& a = doc.tables[2];
  EXPECT_TRUE(a.bBoldHeader);
  EXPECT_TRUE(a.bAutoFit);
  EXPECT_EQ(a.Row(1), (std::vector<std::string>{"third", "second", ""}));
  EXPECT_EQ(a.Row(2), (std::vector<std::string>{"", "", "new"}));
  EXPECT_EQ(a.rows[1][2].align, "right");
  EXPECT_EQ(a.At(3, 1), "over blanks");
  EXPECT_EQ(a.rows[2][0].align, "left");
  EXPECT_EQ(a.Row(4), (std::vector<std::string>{"12", "0.5", "1.23457e+06"}));
  EXPECT_EQ(a.rows[3][2].align, "right");
  ASSERT_EQ(a.rows[4].size(), 2u);
  EXPECT_EQ(a.rows[4][0].nSpan, 2);
  EXPECT_EQ(a.rows[4][0].text, "block");
  EXPECT_EQ(a.rows[4][1].nVMerge, 0);  // equal rows merge nothing
  ASSERT_EQ(a.rows[5].size(), 2u);
  EXPECT_EQ(a.rows[5][0].text, "");
  EXPECT_EQ(a.rows[5][1].text, "single");
  const DocTable& b = doc.tables[3];
  EXPECT_FALSE(b.bBoldHeader);
  EXPECT_FALSE(b.bAutoFit);
  EXPECT_EQ(b.rows[0][0].nVMerge, 1);
  EXPECT_EQ(b.rows[1][0].nVMerge, 2);
  EXPECT_EQ(b.rows[2][0].nVMerge, 2);
  EXPECT_EQ(b.At(3, 2), "beside");
}

// Pictures fitted into their boxes from their bitmap twins, or from their
// own frame; both section breaks with their orientations; the text after a
// bookmark; a table copied out of another file and pasted.
TEST_F(WordPrimitivesTest, PicturesBreaksBookmarksAndCopiedTables) {
  m_folder.Write(ResultPath("image/wide.emf"), testsupport::MetafileFile(50000, 20000));
  m_folder.Write(ResultPath("image/wide.bmp"), testsupport::BitmapFile(1400, 600));
  m_folder.Write(ResultPath("image/small.bmp"), testsupport::BitmapFile(400, 300));
  m_folder.Write(ResultPath("image/frame.emf"), testsupport::MetafileFile(25400, 12700));  // no twin: 720 x 360 points
  m_folder.Write(ResultPath("image/huge.emf"), testsupport::MetafileFile(2540, 2540));
  m_folder.Write(ResultPath("image/huge.bmp"), testsupport::BitmapFile(100000, 100000, false));  // a header only
  CResultDlg page;
  Open(page);
  page.PrintPic(m_folder.Win(ResultPath("image/wide.emf")), CResultDlg::D_SCALE_LANDSCAPE);
  page.PrintPic(m_folder.Win(ResultPath("image/small.bmp")), CResultDlg::D_SCALE_PORTRAIT);
  page.PrintPic(m_folder.Win(ResultPath("image/small.bmp")), CResultDlg::D_SCALE_NATURAL);
  page.PrintPic(m_folder.Win(ResultPath("image/wide.bmp")), CResultDlg::D_SCALE_NATURAL);
  page.InsetBreak(1);
  page.PrintPic(m_folder.Win(ResultPath("image/frame.emf")), CResultDlg::D_SCALE_PORTRAIT);
  page.PrintPic(m_folder.Win(ResultPath("image/huge.emf")), CResultDlg::D_SCALE_PORTRAIT);
  page.PrintPic(m_folder.Win(ResultPath("image/missing.emf")), CResultDlg::D_SCALE_PORTRAIT);
  page.EvenPageBreak(0);
  page.PrintToWordString(L"after\n", L"TEXT");
  m_folder.MakeFolder("copy");
  {
    Word::_Application other;
    ASSERT_TRUE(other.CreateDispatch(L"Word.Application"));
    Word::_Document source = other.GetDocuments().Add(m_folder.Win("result/VRF Selection Result.dot"));
    source.GetTables().Item(2).GetCell(1, 2).GetRange().SetText(L"copied cell");
    ASSERT_TRUE(source.SaveAs(m_folder.Win("copy/P-M.doc")));
  }
  page.CopyTable(m_folder.Win("copy/P-M.doc"), 2);
  page.m_range.Paste();
  // A file that is not there copies nothing: the next paste brings no stale table.
  page.CopyTable(m_folder.Win("copy/missing.doc"), 1);
  page.m_range.Paste();
  page.PrintPageTitle();

  const Doc doc = Save(page, "pictures.docx");
  std::vector<std::string> pictures;
  for (const std::string& item : doc.items)
    if (item[0] == 'I') pictures.push_back(item);
  // 1400 x 600 pixels: 1050 x 450 points fitted to 651 wide; 400 x 300: 300 x
  // 225 unchanged; natural sizes; the frame of a picture without twin fitted
  // to 430 wide; the damaged twin leaves the frame (72 x 72).
  EXPECT_EQ(pictures,
            (std::vector<std::string>{"I:651x279", "I:300x225", "I:300x225", "I:1050x450", "I:430x215", "I:72x72"}));
  EXPECT_EQ(doc.Sections(), (std::vector<std::string>{"S::portrait", "S:nextPage:landscape", "S:evenPage:portrait"}));
  EXPECT_NE(doc.IndexOf("P:TEXT:after"), std::string::npos);
  EXPECT_EQ(doc.tables.back().At(1, 2), "copied cell");
  EXPECT_EQ(doc.tables.size(), 3u);  // model, project information, the one pasted
  const auto titles = doc.Styled("PageTitle");
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Job name: Tower & Hall"), titles.end());
  EXPECT_NE(std::find(titles.begin(), titles.end(), "City/State: Norland,Easton"), titles.end());
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Revision: R2"), titles.end());
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Date: 2026 / 3 / 9"), titles.end());
  EXPECT_NE(doc.xml.find("w:name=\"JobName\""),
            std::string::npos);  // the bookmarks stay
}

// ---------------------------------------------------------------------------
// The report run

class WordRunTest : public WordReportTest {
 protected:
  // A calculated system: a two-module outdoor unit feeding two cassettes.
  CUnitSystem* System(const wchar_t* szName, bool bCalculate = true) {
    PipingSystemBuilder& b = Builder(L"HPX-504", szName);
    TwoUnits(b, L"CS4-140", L"CS4-140");
    b.m_pSystem->m_OutUnit.m_szNo = L"ODU1";
    if (bCalculate) Calculate(b.m_pSystem);
    return b.m_pSystem;
  }
  // A copy of the delivered template with texts of its body replaced, made
  // by Python's zip module.
  void TemplateVariant(const std::string& name, const std::vector<std::pair<std::string, std::string>>& changes) {
    std::string script =
        "import sys, zipfile\n"
        "src, dst = sys.argv[1], sys.argv[2]\n"
        "zin = zipfile.ZipFile(src)\n"
        "zout = zipfile.ZipFile(dst, 'w', zipfile.ZIP_DEFLATED)\n"
        "for item in zin.infolist():\n"
        "    data = zin.read(item.filename)\n"
        "    if item.filename == 'word/document.xml':\n"
        "        text = data.decode('utf-8')\n";
    for (const auto& [from, to] : changes) script += "        text = text.replace('" + from + "', '" + to + "')\n";
    script +=
        "        data = text.encode('utf-8')\n"
        "    zout.writestr(item, data)\n"
        "zout.close()\n";
    m_folder.Write("variant.py", script);
    const std::string command = "cd / && /usr/bin/python3 '" + m_folder.Native("variant.py") + "' '" +
                                m_folder.Native("result/VRF Selection Result.dot") + "' '" +
                                m_folder.Native("result/" + name) + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static std::vector<std::string> Headings(const Doc& doc) { return doc.Styled("TITLE2"); }
  static std::vector<std::string> Messages(const port::CScriptedResponder& script) {
    std::vector<std::string> v;
    for (const auto& r : script.Shown()) v.push_back(Utf8(r.strText));
    return v;
  }
};

// The section flags decide the headings, the breaks and their orientations;
// the cover page is filled and the model table is gone whatever is chosen.
TEST_F(WordRunTest, FlagsDecideSectionsAndBreaks) {
  CUnitSystem* pSystem = System(L"North wing");
  ASSERT_GT(pSystem->m_CalResultAr.GetSize(), 0);
  const std::string name = "North wing";
  const struct {
    std::vector<int> flags;
    std::vector<std::string> headings;
    std::vector<std::string> sections;
  } cases[] = {
      {{0}, {"A. Project Overview"}, {"S::portrait"}},
      {{5},
       {"A. Project Overview", name, "1.1 " + Tr(L"Piping Diagram")},
       {"S::portrait", "S:evenPage:landscape", "S:evenPage:portrait"}},
      {{0, 3},
       {"A. Project Overview", name, "1.1 " + Tr(L"Indoor Unit Specifications"),
        "1.2 " + Tr(L"Outdoor Unit Specifications")},
       {"S::portrait", "S:nextPage:portrait", "S:evenPage:landscape", "S:nextPage:landscape"}},
      {{3, 5},
       {"A. Project Overview", name, "1.1 " + Tr(L"Indoor Unit Specifications"),
        "1.2 " + Tr(L"Outdoor Unit Specifications"), "1.3 " + Tr(L"Piping Diagram")},
       {"S::portrait", "S:evenPage:landscape", "S:nextPage:landscape", "S:evenPage:landscape", "S:evenPage:portrait"}},
      {{1, 4},
       {"A. Project Overview", "A." + Tr(L"Material List"), name, "1.1 " + Tr(L"Piping and Mode Selection Devices")},
       {"S::portrait", "S:nextPage:portrait"}},
      {{6}, {"A. Project Overview", name, "1.1 " + Tr(L"Wiring Diagram")}, {"S::portrait"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << testing::PrintToString(c.flags));
    CResultDlg page;
    for (int& n : page.m_bPrintItem) n = 0;
    for (int i : c.flags) page.m_bPrintItem[i] = 1;
    const Doc doc = Run(page);
    EXPECT_EQ(Headings(doc), c.headings);
    EXPECT_EQ(doc.Sections(), c.sections);
    // The model table is gone: the first table is the project information.
    ASSERT_FALSE(doc.tables.empty());
    EXPECT_EQ(doc.tables[0].rows.size(), 22u);
    const auto titles = doc.Styled("PageTitle");
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Job name: Tower & Hall"), titles.end());
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Date: 2026 / 3 / 9"), titles.end());
    const bool bOverview = c.flags[0] == 0;
    EXPECT_EQ(doc.tables[0].At(1, 2), bOverview ? "Tower & Hall" : "");
  }
}

// The project information table of the template, row by row.
TEST_F(WordRunTest, ProjectInformationFillsTheTemplatesTable) {
  m_pProject->m_szProjectSite = L"1 Quay Street";
  m_pProject->m_szSurName = L"A. Client";
  m_pProject->m_szAltitude = L"12";
  m_pProject->m_szVelocity = L"3.5";
  m_pProject->m_szLongitude = L"8.5";
  m_pProject->m_szLatitude = L"47.4";
  m_pProject->m_dbSummerDry = 95;
  CResultDlg page;
  for (int& n : page.m_bPrintItem) n = 0;
  page.m_bPrintItem[0] = 1;
  const Doc doc = Run(page);
  ASSERT_FALSE(doc.tables.empty());
  const DocTable& t = doc.tables[0];
  const std::string c = Utf8(GetTempUnitText(0));
  EXPECT_EQ(t.Row(1), (std::vector<std::string>{Tr(L"Project Name:"), "Tower & Hall", ""}));
  EXPECT_EQ(t.Row(2), (std::vector<std::string>{Tr(L"Project address:"), "1 Quay Street", ""}));
  EXPECT_EQ(t.Row(5), (std::vector<std::string>{Tr(L"Altitude:"), "12" + Utf8(GetLengthUnitText(0)), ""}));
  EXPECT_EQ(t.Row(8), (std::vector<std::string>{Tr(L"Date:"), "2026 / 3 / 9", ""}));
  EXPECT_EQ(t.Row(9), (std::vector<std::string>{"Climate parameters"}));
  EXPECT_EQ(t.Row(11), (std::vector<std::string>{Tr(L"Outdoor air velocity(m/s):"), "3.5", ""}));
  EXPECT_EQ(t.Row(14), (std::vector<std::string>{"Design temperature"}));
  // 95 °F shown in °C with one decimal.
  EXPECT_EQ(t.Row(15), (std::vector<std::string>{Tr(L"Outdoor side"), Tr(L"Summer Dry-bulb") + c, "35.0"}));
  EXPECT_EQ(t.Row(19)[0], Tr(L"Indoor side"));
  EXPECT_EQ(t.Row(22)[1], Tr(L"Winter Wet-bulb") + c);
  EXPECT_EQ(t.rows[0][1].align, "center");
}

// Two systems of which the first is not calculated: one message, and the
// second is written under its own number. A template whose first four
// bookmarks lack "Date" gets no date; the language's template comes first.
TEST_F(WordRunTest, UncalculatedSystemsBookmarksAndTheLanguagesTemplate) {
  System(L"Not yet", false);
  System(L"Ready");
  TemplateVariant("VRF Selection Result_English.dot",
                  {{"w:name=\"Date\"", "w:name=\"Other\""}, {"A. Project Overview", "A. Overview of the project"}});
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);
  CResultDlg page;
  for (int& n : page.m_bPrintItem) n = 0;
  page.m_bPrintItem[6] = 1;
  const Doc doc = Run(page);
  EXPECT_EQ(Messages(script), (std::vector<std::string>{Quoted(L"\"Please first calculate system.\"")}));
  const auto headings = Headings(doc);
  EXPECT_EQ(headings,
            (std::vector<std::string>{"A. Overview of the project", "Ready", "2.1 " + Tr(L"Wiring Diagram")}));
  const auto titles = doc.Styled("PageTitle");
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Date: "), titles.end());
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Revision: R2"), titles.end());
  EXPECT_EQ(doc.xml.find("2026 / 3 / 9"), std::string::npos);
}

// Templates that are missing or no package: the message, and nothing
// written; null system entries and a system without nodes pass quietly.
TEST_F(WordRunTest, BadTemplatesAndBadSystems) {
  fs::rename(m_folder.Native("result/VRF Selection Result.dot"), m_folder.Native("result/kept.dot"));
  {
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    CResultDlg page;
    page.PrintToWord();
    EXPECT_EQ(Messages(script), (std::vector<std::string>{"No Find VRF Selection Result.dot"}));
    EXPECT_FALSE(page.m_doc.IsValid());
  }
  m_folder.Write("result/VRF Selection Result.dot", "not a package");
  {
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    CResultDlg page;
    page.PrintToWord();
    EXPECT_EQ(Messages(script), (std::vector<std::string>{"No Find VRF Selection Result.dot"}));
  }
  EXPECT_TRUE(Written().empty());
  fs::remove(m_folder.Native("result/VRF Selection Result.dot"));
  fs::rename(m_folder.Native("result/kept.dot"), m_folder.Native("result/VRF Selection Result.dot"));

  // A null entry, and a system whose nodes are gone after its calculation.
  m_pProject->m_ArrayUnitSystem.Add(nullptr);
  CUnitSystem* pEmpty = System(L"Empty");
  CArray<CEquipmentMap*, CEquipmentMap*> nodes;
  nodes.Copy(pEmpty->m_EquipmentAr);
  pEmpty->m_EquipmentAr.RemoveAll();
  CResultDlg page;
  for (int& n : page.m_bPrintItem) n = 1;
  CProgressWnd progress;
  Doc doc = Run(page);
  pEmpty->m_EquipmentAr.Copy(nodes);
  const auto headings = Headings(doc);
  // The system ends after the header row of its indoor-unit table.
  EXPECT_EQ(headings,
            (std::vector<std::string>{"A. Project Overview", "B." + Tr(L"Material List"), "Empty",
                                      "2.1 " + Tr(L"Material List"), "2.2 " + Tr(L"Indoor Unit Specifications")}));
  ASSERT_FALSE(doc.tables.empty());
  EXPECT_EQ(doc.tables.back().rows.size(), 1u);
}

// When no program on the computer opens the written report (the desktop's
// opener says "no method available" at once or later, after the report has
// returned, or there is none), the person is told where it was saved, as they
// read a path; the report is in the documents folder, not among the temporary
// files. An opener that runs on, or takes the report later, gives no box.
TEST_F(WordRunTest, WithoutAProgramThatOpensItTheReportSaysWhereItIsSaved) {
  System(L"North wing");
  const fs::path documents = m_folder.Path() / "Documents";
  fs::create_directories(documents);
  testsupport::ScopedEnvironment folder("XDG_DOCUMENTS_DIR", documents.string());
  ExpectWhereDocumentIs(m_folder, documents, kEveryOpener, [&] {
    CResultDlg page;
    Flags(page, {0});
    m_pProject->InitSystemName();
    page.PrintToWord();
  });
}

// The progress window's Cancel, its button or Escape, while the last system's
// sections are written: the report stops, no document is written or handed
// to a program, and no box follows. From the moment the document is packed
// and written the report can no longer stop: the window shows no Cancel, a
// press or Escape changes nothing, and the report is written and handed over.
TEST_F(WordRunTest, CancelStopsTheReportUntilItIsWrittenAndThenShowsNone) {
  System(L"North wing");
  System(L"South wing");
  m_pProject->InitSystemName();
  const int nSystems = 2;
  // Two steps before the systems, five for each (Step in the system's own
  // sections and after it).
  const int nLastSystem = 2 + 5 * (nSystems - 1);
  const struct {
    const char* szWhat;
    bool bEscape;
    bool bWritten;  // acted on while the document is written: it goes on
  } cases[] = {{"Cancel in the last system", false, false},
               {"Escape in the last system", true, false},
               {"Cancel while the report is written", false, true},
               {"Escape while the report is written", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szWhat);
    port::CScriptedResponder script;
    CResultDlg page;
    Flags(page, {0, 1, 2, 3, 4, 5, 6});
    m_opener.Clear();
    const size_t nBefore = Written().size();
    bool bCancelShown = true;
    CProgressWatcher watcher(
        [&](CProgressWnd& progress) {
          const bool bShown = progress.GetDlgItem(IDCANCEL)->IsWindowVisible() != FALSE;
          return c.bWritten ? !bShown : progress.GetStepCount() > nLastSystem;
        },
        [&](CProgressWnd& progress) {
          CWnd* pCancel = progress.GetDlgItem(IDCANCEL);
          bCancelShown = pCancel->IsWindowVisible() != FALSE;
          if (c.bEscape)
            port::user::Key(&progress, VK_ESCAPE);
          else
            EXPECT_EQ(port::user::Click(pCancel), c.bWritten ? FALSE : TRUE);
        });
    page.PrintToWord();
    ASSERT_TRUE(watcher.m_bActed) << "no pass of the event loop at that moment";
    EXPECT_TRUE(script.Shown().empty());
    if (!c.bWritten) {
      EXPECT_TRUE(bCancelShown);
      EXPECT_TRUE(page.m_doc.GetFullName().IsEmpty());
      EXPECT_EQ(Written().size(), nBefore);
      EXPECT_EQ(m_opener.Opened(), std::vector<std::string>());
    } else {
      EXPECT_FALSE(bCancelShown);
      const CString written = page.m_doc.GetFullName();
      ASSERT_FALSE(written.IsEmpty());
      Doc doc;
      EXPECT_TRUE(doc.Load(written));
      EXPECT_EQ(Written().size(), nBefore + 1);
      EXPECT_EQ(m_opener.Opened(), (std::vector<std::string>{port::NativePath(written.GetString())}));
    }
  }
}

// A report that cannot be written (its folder full, read-only or gone) names
// the file it was to be and why, in the program's language, in its one box;
// nothing is left in the folder and nothing is handed to a program.
TEST_F(WordRunTest, AReportThatCannotBeWrittenSaysWhy) {
  for (const WriteFault& fault : kWriteFaults) {
    for (const FailureTexts& texts : kFailureTexts) {
      SCOPED_TRACE(std::string(fault.szName) + ", " + Utf8(texts.szLanguage));
      g_pLanguage->SetLanguage(texts.szLanguage);
      port::CScriptedResponder script;
      script.OnMessageBox(IDOK);
      CResultDlg page;
      Flags(page, {0, 1});
      m_opener.Clear();
      UnderFault(fault.kind, m_output, [&] { page.PrintToWord(); });
      CString szPath;
      EXPECT_NE(page.m_doc.GetWriteError(&szPath), static_cast<DWORD>(ERROR_SUCCESS));
      EXPECT_TRUE(page.m_doc.GetFullName().IsEmpty());
      EXPECT_EQ(port::NativePath(szPath.GetString()).rfind((m_output / "VRF Selection Result ").string(), 0), 0u)
          << Utf8(szPath);
      EXPECT_EQ(Messages(script), std::vector<std::string>{Utf8(FileFailureText(texts, fault.kind, szPath))});
      EXPECT_TRUE(Written().empty());
      EXPECT_EQ(m_opener.Opened(), std::vector<std::string>());
    }
  }
  g_pLanguage->SetLanguage(L"English");
  // The folder able again, the next report is written.
  CResultDlg page;
  Flags(page, {0});
  EXPECT_FALSE(Run(page).items.empty());
}

// Two reports started within one second take two files: a report of another
// program already under the name the second gives (or one made meanwhile) is
// never replaced, and the report of this program made just before neither.
TEST_F(WordRunTest, TwoReportsInOneSecondTakeTwoFiles) {
  // Another program's reports for every second the test may take.
  const time_t now = std::time(nullptr);
  std::vector<std::string> others;
  for (time_t t = now - 1; t <= now + 60; t++) {
    const CString szName = CTime(t).Format(L"VRF Selection Result %Y-%m-%d %H%M%S.docx");
    others.push_back(Utf8(szName));
    testsupport::WriteFile(m_output / others.back(), "another program's report");
  }
  CResultDlg first, second;
  Flags(first, {0});
  Flags(second, {1});
  const Doc firstDoc = Run(first);
  const Doc secondDoc = Run(second);
  const CString szFirst = first.m_doc.GetFullName(), szSecond = second.m_doc.GetFullName();
  ASSERT_FALSE(szFirst.IsEmpty());
  ASSERT_FALSE(szSecond.IsEmpty());
  EXPECT_NE(szFirst, szSecond);
  // Each file is its own report.
  EXPECT_EQ(Headings(firstDoc), (std::vector<std::string>{"A. Project Overview"}));
  ASSERT_FALSE(firstDoc.tables.empty());
  EXPECT_EQ(firstDoc.tables[0].At(1, 2), "Tower & Hall");
  EXPECT_EQ(Headings(secondDoc), (std::vector<std::string>{"A. Project Overview", "A." + Tr(L"Material List")}));
  for (const std::string& other : others) EXPECT_EQ(testsupport::ReadFile(m_output / other), "another program's report");
  EXPECT_EQ(Written().size(), others.size() + 2);
  // The two reports stay for people (and the documents' reader); the other
  // program's stand-ins are no documents.
  for (const std::string& other : others) fs::remove(m_output / other);
}

// Every section of a calculated two-module system, cell by cell against the
// model: material list with module rows, unit tables with the merged
// whole-unit cells, result lines and notes, pipes and joints, pictures fitted
// from their twins, the unit-pipe table and the balance pipes. The system
// keeps its own result lines.
TEST_F(WordRunTest, SectionsOfASystemCellByCell) {
  CUnitSystem* pSystem = System(L"North wing");
  m_folder.Write(ResultPath("image/System0.emf"), testsupport::MetafileFile(100000, 50000));
  m_folder.Write(ResultPath("image/System0.bmp"), testsupport::BitmapFile(1400, 600));
  m_folder.Write(ResultPath("image/System0_Electric.emf"), testsupport::MetafileFile(25400, 12700));
  const CStringArray& lines = pSystem->m_CalResultAr;
  const INT_PTR nLines = lines.GetSize();
  const CString szNote = TranslateString(L"\"1 branch = 0.5m copper pipe.\"");
  int nNotes = 0;
  for (INT_PTR i = 0; i < nLines; i++) nNotes += lines[i] == szNote;
  ASSERT_GT(nNotes, 0);

  CResultDlg page;
  for (int& n : page.m_bPrintItem) n = 0;
  for (int i : {2, 3, 4, 5, 6}) page.m_bPrintItem[i] = 1;
  const Doc doc = Run(page);
  EXPECT_EQ(pSystem->m_CalResultAr.GetSize(), nLines);
  int nNotesAfter = 0;
  for (INT_PTR i = 0; i < lines.GetSize(); i++) nNotesAfter += lines[i] == szNote;
  EXPECT_EQ(nNotesAfter, nNotes);

  const std::string P = "P:TITLE2:";
  EXPECT_EQ(Headings(doc), (std::vector<std::string>{"A. Project Overview", "North wing", "1.1 " + Tr(L"Material List"),
                                                     "1.2 " + Tr(L"Indoor Unit Specifications"),
                                                     "1.3 " + Tr(L"Outdoor Unit Specifications"),
                                                     "1.4 " + Tr(L"Piping and Mode Selection Devices"),
                                                     "1.5 " + Tr(L"Piping Diagram"), "1.6 " + Tr(L"Wiring Diagram")}));

  // Material list: the outdoor unit, then its modules right-aligned with the
  // unit's count through "%g".
  const DocTable* material = doc.TableAfter(P + "1.1 " + Tr(L"Material List"));
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->Row(1), (std::vector<std::string>{Tr(L"Model"), Tr(L"Qty"), Tr(L"Description")}));
  EXPECT_EQ(material->Row(2)[0], "HPX-504");
  EXPECT_EQ(material->Row(3), (std::vector<std::string>{"HPX-224", "1", material->Row(2)[2]}));
  EXPECT_EQ(material->rows[2][0].align, "right");
  EXPECT_EQ(material->Row(4)[0], "HPX-280");
  EXPECT_EQ(material->rows.size(), static_cast<size_t>(pSystem->Count() + 2 + 1));

  // Indoor tables: header, then the two cassettes by name.
  const DocTable* units = doc.TableAfter(P + "1.2 " + Tr(L"Indoor Unit Specifications"));
  const DocTable* capacity = doc.TableAfter(P + "1.2 " + Tr(L"Indoor Unit Specifications"), 1);
  ASSERT_TRUE(units && capacity);
  EXPECT_EQ(units->rows.size(), 3u);
  EXPECT_EQ(units->At(1, 5), Tr(L"Dimension") + Utf8(GetDimensionUnitText(1)) + "\nW x H x D");
  EXPECT_EQ(units->At(2, 2), "CS4-140");
  EXPECT_TRUE(units->bAutoFit);
  EXPECT_EQ(capacity->At(1, 3), Tr(L"Cooling AT") + "\n" + Utf8(GetTempUnitText(1)));
  EXPECT_EQ(capacity->At(2, 1), units->At(2, 1));
  EXPECT_EQ(capacity->rows[0].size(), 12u);

  // Outdoor tables: name, model and additional charge span the module rows.
  const std::string outdoor = P + "1.3 " + Tr(L"Outdoor Unit Specifications");
  const DocTable* modules = doc.TableAfter(outdoor);
  ASSERT_NE(modules, nullptr);
  ASSERT_EQ(modules->rows.size(), 3u);
  for (size_t c : {0u, 1u, 6u}) {
    EXPECT_EQ(modules->rows[1][c].nVMerge, 1) << c;
    EXPECT_EQ(modules->rows[2][c].nVMerge, 2) << c;
  }
  COutUnit& out = pSystem->m_OutUnit;
  EXPECT_EQ(modules->At(2, 1), "ODU1");
  EXPECT_EQ(modules->At(2, 2), "HPX-504");
  EXPECT_EQ(modules->At(2, 3), "HPX-224");
  EXPECT_EQ(modules->At(3, 3), "HPX-280");
  EXPECT_EQ(modules->At(2, 7), Utf8(FormatWeight(out.m_dbAddRefriVolumn)));
  const DocTable* odu = doc.TableAfter(outdoor, 1);
  const DocTable* efficiency = doc.TableAfter(outdoor, 2);
  ASSERT_TRUE(odu && efficiency);
  CString szRatio;
  szRatio.Format(L"%.2f", pSystem->GetDrawRatio(0) * 100.0);
  EXPECT_EQ(odu->At(2, 3), Utf8(szRatio));
  EXPECT_EQ(efficiency->At(1, 5), Tr(IsCalculateODUPower() ? L"Cooling Power(kW)" : L"Cooling Rated Power(kW)"));
  const auto text = doc.Styled("TEXT");
  EXPECT_NE(std::find(text.begin(), text.end(), Tr(L"CC: Available Cooling Capacity")), text.end());

  // Result lines without the notes, label and value in two cells.
  const std::string piping = P + "1.4 " + Tr(L"Piping and Mode Selection Devices");
  const DocTable* result = doc.TableAfter(piping);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->rows.size(), static_cast<size_t>(nLines - nNotes));
  EXPECT_FALSE(result->bBoldHeader);
  EXPECT_NE(std::find(text.begin(), text.end(), Quoted(L"\"1.The equivalent length of each branch joint is 0.5m.\"")),
            text.end());
  const DocTable* pipes = doc.TableAfter(piping, 1);
  ASSERT_NE(pipes, nullptr);
  EXPECT_EQ(pipes->rows.size(), static_cast<size_t>(pSystem->GetPipeCount() + 1));
  EXPECT_NE(std::find(text.begin(), text.end(), Tr(L"Distributor")), text.end());
  EXPECT_EQ(std::find(text.begin(), text.end(), Tr(L"MSBox")), text.end());
  const DocTable* joints = doc.TableAfter(piping, 2);
  ASSERT_NE(joints, nullptr);
  EXPECT_EQ(joints->rows.size(), 2u);
  EXPECT_EQ(joints->At(1, 2), Tr(L"Load") + Utf8(GetLoadUnitText(0)));

  // Pictures: the piping diagram from its twin into the landscape box, the
  // module pictures (120 x 80 pixels) at their size, the wiring diagram from
  // its frame into the portrait box; the unit pipes and balance pipes.
  std::vector<std::string> pictures;
  for (const std::string& item : doc.items)
    if (item[0] == 'I') pictures.push_back(item);
  EXPECT_EQ(pictures, (std::vector<std::string>{"I:651x279", "I:90x60", "I:90x60", "I:430x215"}));
  const DocTable* unitPipes = doc.TableAfter(P + "1.5 " + Tr(L"Piping Diagram"));
  ASSERT_NE(unitPipes, nullptr);
  ASSERT_EQ(unitPipes->rows.size(), 3u);
  EXPECT_EQ(unitPipes->At(2, 1), Tr(L"Pipe") + " L1");
  EXPECT_EQ(unitPipes->At(3, 1), Tr(L"Pipe") + " L2");
  // The balance pipes with their unit.
  EXPECT_NE(std::find(text.begin(), text.end(), Tr(L"Oil balance Pipe is") + " " + Utf8(ShownMmPipeSizeWithUnit(L"6.35"))),
            text.end());
  EXPECT_NE(std::find(text.begin(), text.end(), Tr(L"Gas balance Pipe is") + " " + Utf8(ShownMmPipeSizeWithUnit(L"9.52"))),
            text.end());
  EXPECT_NE(Utf8(ShownMmPipeSizeWithUnit(L"6.35")).find(Utf8(GetPipeUnitText(0))), std::string::npos);
  EXPECT_EQ(doc.Sections(),
            (std::vector<std::string>{"S::portrait", "S:evenPage:landscape", "S:nextPage:landscape",
                                      "S:evenPage:portrait", "S:evenPage:landscape", "S:evenPage:portrait"}));
}

// The equivalence notes by length unit and series: the MS-box note in
// metres is the calculation's own 1.0 m.
TEST_F(WordRunTest, NotesByUnitAndSeries) {
  CUnitSystem* pSystem = System(L"Notes");
  const struct {
    int nLength;
    const wchar_t* szSeries;
    std::vector<const wchar_t*> notes;
  } cases[] = {
      {1,
       L"VRF_3",
       {L"\"1.The equivalent length of each branch joint is 0.5m.\"",
        L"\"2.The equivalent length of each MS box is 1.0m.\""}},
      {0,
       L"vrf_3",
       {L"\"1.The equivalent length of each branch joint is 1.6ft.\"",
        L"\"2.The equivalent length of each MS box is 3.2ft.\""}},
      {1, L"VRF_2", {L"\"1.The equivalent length of each branch joint is 0.5m.\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.szSeries));
    m_pProject->m_nUnit_Length = c.nLength;
    pSystem->m_szSeries = c.szSeries;
    CResultDlg page;
    for (int& n : page.m_bPrintItem) n = 0;
    page.m_bPrintItem[4] = 1;
    const Doc doc = Run(page);
    const auto text = doc.Styled("TEXT");
    const auto note = std::find(text.begin(), text.end(), Quoted(L"\"Note:\""));
    ASSERT_NE(note, text.end());
    std::vector<std::string> expected, got;
    for (const wchar_t* key : c.notes) expected.push_back(Quoted(key));
    for (auto it = note + 1; it != text.end() && (it->rfind("1.", 0) == 0 || it->rfind("2.", 0) == 0); ++it)
      got.push_back(*it);
    EXPECT_EQ(got, expected);
  }
}

// End to end: the end page's print command of a running main window writes
// the report of the calculated demo project with every section chosen in the
// options dialog and hands it to the opener.
class WordEndPageTest : public MainWindowTest {};

TEST_F(WordEndPageTest, PrintOnTheEndPageWritesTheDemoProjectsReport) {
  fs::copy_file(fs::current_path() / "result" / "VRF Selection Result.dot",
                m_folder.Native("result/VRF Selection Result.dot"));
  const fs::path output = testsupport::FreshOutputFolder("word_end_page");
  std::optional<testsupport::ScopedDocumentsFolder> documents(std::in_place, output.string());
  testsupport::RecordingOpener opener(m_folder.Path());
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    LoadDemoProject();
    ASSERT_EQ(g_pProject->m_ArrayUnitSystem.GetSize(), 2);
    for (CUnitSystem* pSystem : g_pProject->m_ArrayUnitSystem) {
      CPipingCalculation calc;
      calc.m_pUnitSystem = pSystem;
      ASSERT_EQ(calc.Calculate(1), 1);
    }
    g_pProject->InitSystemName();
    ASSERT_NE(main.m_pEndPage, nullptr);
    script.OnDialog(IDD_REPORT_OPTIONS, [](port::CModalRequest& r) {
      EXPECT_EQ(r.pWnd->IsDlgButtonChecked(IDC_CHECK_REPORT_ALL), BST_CHECKED);
      return port::CModalReply(IDOK);
    });
    main.m_pEndPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_END_PRINT, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(main.m_pEndPage->GetDlgItem(IDC_END_PRINT)->GetSafeHwnd()));
    const CString written = main.m_pResultPage->m_doc.GetFullName();
    ASSERT_FALSE(written.IsEmpty());
    Doc doc;
    ASSERT_TRUE(doc.Load(written));
    const auto headings = doc.Styled("TITLE2");
    for (const std::string& h : {std::string("A. Project Overview"), "B." + Tr(L"Material List"),
                                 Utf8(g_pProject->m_ArrayUnitSystem[0]->m_szSystemName), "1.6 " + Tr(L"Wiring Diagram"),
                                 "2.6 " + Tr(L"Wiring Diagram")})
      EXPECT_NE(std::find(headings.begin(), headings.end(), h), headings.end()) << h;
    EXPECT_EQ(doc.tables[0].At(1, 2), Utf8(g_pProject->m_szProjectName));
    // The project's material list: the two-module unit followed by its modules, right-aligned.
    const DocTable* material = doc.TableAfter("P:TITLE2:B." + Tr(L"Material List"));
    ASSERT_NE(material, nullptr);
    size_t nUnit = 0;
    for (size_t r = 2; r <= material->rows.size(); r++)
      if (material->At(r, 1) == "HPX-504") nUnit = r;
    ASSERT_NE(nUnit, 0u);
    EXPECT_EQ(material->At(nUnit + 1, 1), "HPX-224");
    EXPECT_EQ(material->At(nUnit + 2, 1), "HPX-280");
    EXPECT_EQ(material->rows[nUnit][0].align, "right");
    EXPECT_EQ(fs::path(port::NativePath(written.GetString())).parent_path(), output);
  });
  documents.reset();
  const std::vector<std::string> opened = opener.Opened();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(fs::path(opened[0]).parent_path(), output);
}

// The outdoor capacity by ratio and switch, the efficiency headers by the
// power switch, the ten legend lines; the rules of the result-line table and
// the gas column of the pipe table; a single-module unit has nothing after
// its diagram's break.
TEST_F(WordRunTest, SwitchesLineRulesAndPipeSizes) {
  CUnitSystem* pSystem = System(L"Switches");
  COutUnit& out = pSystem->m_OutUnit;
  ASSERT_LT(pSystem->GetDrawRatio(0), 1.0);
  ASSERT_NE(out.m_szActualCapacityTH, out.m_szActualCapacityTH100);
  const CString szCorrection = TranslateString(L"\"CORRECTION COEFFICIENTS\"");
  pSystem->m_CalResultAr.RemoveAll();
  for (const CString& szLine : {CString(L"Caption: value"), CString(L"a:b:c"), szCorrection, CString(L"plain"),
                                TranslateString(L"\"1 branch = 0.5m copper pipe.\"")})
    pSystem->m_CalResultAr.Add(szLine);
  // The joint's pipe with a second gas size; a cassette's without sizes.
  CEquipmentMap* pJoint = nullptr;
  CEquipmentMap* pIndoor = nullptr;
  for (CEquipmentMap* pNode : pSystem->m_EquipmentAr) {
    if (pNode->m_nStyle == EQUIPMENT_MP2) pJoint = pNode;
    if (pNode->m_nStyle == EQUIPMENT_IN && pIndoor == nullptr) pIndoor = pNode;
  }
  ASSERT_TRUE(pJoint && pIndoor);
  pJoint->pipe.m_szGasPipe1 = L"15.88";
  pIndoor->pipe.m_szGasPipe.Empty();
  pIndoor->pipe.m_szLiquitPipe.Empty();

  const struct {
    const char* szIni;
    bool bAtRatio;
    const wchar_t* szCoolingHeader;
  } cases[] = {
      {"", false, L"Cooling Rated Power(kW)"},
      {"[other]\nodu_capacity_mode_for_ratio=1\n[Global]\nCalculateOduPower=TRUE\n", true, L"Cooling Power(kW)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szIni);
    m_folder.Write("Custom.ini", c.szIni);
    CResultDlg page;
    for (int& n : page.m_bPrintItem) n = 0;
    page.m_bPrintItem[3] = page.m_bPrintItem[4] = 1;
    const Doc doc = Run(page);
    const std::string outdoor = "P:TITLE2:1.2 " + Tr(L"Outdoor Unit Specifications");
    const DocTable* capacity = doc.TableAfter(outdoor, 1);
    const DocTable* efficiency = doc.TableAfter(outdoor, 2);
    ASSERT_TRUE(capacity && efficiency);
    EXPECT_EQ(capacity->At(2, 5),
              Utf8(ConvertLoadFromKW(c.bAtRatio ? out.m_szActualCapacityTH : out.m_szActualCapacityTH100, TRUE)));
    EXPECT_EQ(capacity->At(2, 8),
              Utf8(ConvertLoadFromKW(c.bAtRatio ? out.m_szActualCapacityHC : out.m_szActualCapacityHC100, TRUE)));
    EXPECT_EQ(efficiency->At(1, 5), Tr(c.szCoolingHeader));
    // The legend: ten paragraphs right after the efficiency table.
    size_t nTable = 0;
    for (size_t i = doc.IndexOf(outdoor); i < doc.items.size(); i++)
      if (doc.items[i][0] == 'T' && ++nTable == 3) {
        nTable = i;
        break;
      }
    static const wchar_t* const kLegend[] = {L"Req.TC: Required Total Cooling Capacity",
                                             L"Req.SC: Required Sensible Cooling Capacity",
                                             L"Req.TH: Required Total Heating Capacity",
                                             L"TC: Available Total Cooling Capacity",
                                             L"SC: Available Sensible Cooling Capacity",
                                             L"TH: Available Total Heating Capacity",
                                             L"AT: Ambient Temperature",
                                             L"ESP: External static pressure",
                                             L"Req.CC: Required Cooling Capacity",
                                             L"CC: Available Cooling Capacity"};
    for (size_t k = 0; k < 10; k++) EXPECT_EQ(doc.items[nTable + 1 + k], "P:TEXT:" + Tr(kLegend[k]));

    const DocTable* result = doc.TableAfter("P:TITLE2:1.3 " + Tr(L"Piping and Mode Selection Devices"));
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->rows.size(), 4u);  // the note is printed below instead
    EXPECT_EQ(result->Row(1), (std::vector<std::string>{"Caption", " value"}));
    EXPECT_EQ(result->Row(2), (std::vector<std::string>{"", ""}));
    ASSERT_EQ(result->rows[2].size(), 1u);
    EXPECT_EQ(result->rows[2][0].nSpan, 2);
    EXPECT_EQ(result->Row(3)[0], Utf8(szCorrection));
    EXPECT_EQ(result->Row(4), (std::vector<std::string>{"", ""}));
    const DocTable* pipes = doc.TableAfter("P:TITLE2:1.3 " + Tr(L"Piping and Mode Selection Devices"), 1);
    ASSERT_NE(pipes, nullptr);
    bool bSecondGas = false, bNoSizes = false;
    const std::string second =
        Utf8(ConvertPipeSizeToDisplay(L"15.88") + L"," + ConvertPipeSizeToDisplay(pJoint->pipe.m_szGasPipe));
    for (size_t r = 2; r <= pipes->rows.size(); r++) {
      bSecondGas = bSecondGas || pipes->At(r, 3) == second;
      bNoSizes = bNoSizes || (pipes->At(r, 3) == "N/A" && pipes->At(r, 4).empty());
    }
    EXPECT_TRUE(bSecondGas) << second;
    EXPECT_TRUE(bNoSizes) << testing::PrintToString(pipes->Row(2)) << testing::PrintToString(pipes->Row(3))
                          << testing::PrintToString(pipes->Row(4));
  }
  m_folder.Write("Custom.ini", "");

  // A single-module unit: after its diagram's break nothing more.
  m_pProject->m_ArrayUnitSystem.RemoveAll();
  PipingSystemBuilder& single = Builder(L"HPX-224", L"Single");
  TwoUnits(single, L"CS4-56", L"CS4-56");
  Calculate(single.m_pSystem);
  CResultDlg page;
  for (int& n : page.m_bPrintItem) n = 0;
  page.m_bPrintItem[5] = 1;
  const Doc doc = Run(page);
  m_pProject->m_ArrayUnitSystem.Add(pSystem);  // given back for the cleanup
  const size_t nHeading = doc.IndexOf("P:TITLE2:1.1 " + Tr(L"Piping Diagram"));
  ASSERT_NE(nHeading, std::string::npos);
  std::vector<std::string> after(doc.items.begin() + static_cast<long>(nHeading) + 1, doc.items.end());
  EXPECT_EQ(after, (std::vector<std::string>{"P::", "S:evenPage:landscape", "P::", "S:evenPage:portrait"}));
}

// A template with nothing of its own (no styles but the default, no
// bookmarks, no tables): the run writes its sections, and no table of the
// report is taken for the model table and deleted.
TEST_F(WordRunTest, ATemplateWithoutTablesKeepsTheReportsTables) {
  System(L"Plain");
  {
    Word::_Application app;
    ASSERT_TRUE(app.CreateDispatch(L"Word.Application"));
    Word::_Document blank = app.GetDocuments().Add(L"");
    ASSERT_TRUE(blank.SaveAs(m_folder.Win("result/VRF Selection Result_English.dot")));
  }
  CResultDlg page;
  for (int& n : page.m_bPrintItem) n = 0;
  page.m_bPrintItem[0] = page.m_bPrintItem[1] = 1;
  const Doc doc = Run(page);
  ASSERT_EQ(doc.tables.size(), 1u);
  EXPECT_EQ(doc.tables[0].At(1, 1), Tr(L"Model"));
  EXPECT_GT(doc.tables[0].rows.size(), 3u);
}

// The options dialog: its ALL sets every flag; otherwise flags 0 to 7 take
// the eight checks and flag 8 keeps its value. Cancel runs nothing.
TEST_F(WordRunTest, TheOptionsDialogSetsTheFlags) {
  System(L"Options");
  m_folder.Write("config.json", "{\"config\": {\"is_enable_select_items_to_print_report\": true}}");
  JsonkitConfig config(m_folder.Win("config.json"));
  JsonkitConfig* pBefore = g_pJsonConfig;
  g_pJsonConfig = &config;
  port::CScriptedResponder script;
  CResultDlg page;
  page.m_bPrintItem[8] = 7;  // kept when ALL is not chosen
  script.OnDialog(IDD_REPORT_OPTIONS, IDCANCEL);
  page.OnButtonWord();
  EXPECT_FALSE(page.m_doc.IsValid());
  script.OnDialog(IDD_REPORT_OPTIONS, [](port::CModalRequest& r) {
    auto* pDlg = static_cast<CDialog*>(r.pWnd);
    pDlg->CheckDlgButton(IDC_CHECK_REPORT_ALL, BST_UNCHECKED);
    pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHECK_REPORT_ALL, BN_CLICKED), 0);
    for (int nID : {IDC_CHECK_REPORT_OVERVIEW, IDC_CHECK_REPORT_MATERIAL, IDC_CHECK_REPORT_GROUP_MATERIAL,
                    IDC_CHECK_REPORT_INDOOR, IDC_CHECK_REPORT_PIPING, IDC_CHECK_REPORT_PIPING_DIAGRAM,
                    IDC_CHECK_REPORT_WIRING_DIAGRAM, IDC_CHECK_REPORT_PRICING})
      pDlg->CheckDlgButton(nID, nID == IDC_CHECK_REPORT_WIRING_DIAGRAM ? BST_CHECKED : BST_UNCHECKED);
    return port::CModalReply(IDOK);
  });
  m_pProject->InitSystemName();
  page.OnButtonWord();
  EXPECT_EQ(std::vector<int>(page.m_bPrintItem, page.m_bPrintItem + 9), (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 0, 7}));
  ASSERT_TRUE(page.m_doc.IsValid());
  Doc doc;
  ASSERT_TRUE(doc.Load(page.m_doc.GetFullName()));
  EXPECT_EQ(doc.Styled("TITLE2").back(), "1.1 " + Tr(L"Wiring Diagram"));
  script.OnDialog(IDD_REPORT_OPTIONS, [](port::CModalRequest& r) {
    auto* pDlg = static_cast<CDialog*>(r.pWnd);
    pDlg->CheckDlgButton(IDC_CHECK_REPORT_ALL, BST_CHECKED);
    pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHECK_REPORT_ALL, BN_CLICKED), 0);
    return port::CModalReply(IDOK);
  });
  page.OnButtonWord();
  // Export itself clears the dialog's ALL: the eight checks are taken.
  EXPECT_EQ(std::vector<int>(page.m_bPrintItem, page.m_bPrintItem + 9), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 7}));
  // Switched off, the dialog answers at once with ALL: every flag is set.
  config.setValue("config", "is_enable_select_items_to_print_report", false);
  page.OnButtonWord();
  EXPECT_EQ(std::vector<int>(page.m_bPrintItem, page.m_bPrintItem + 9), std::vector<int>(9, 1));
  g_pJsonConfig = pBefore;
}

// A system of the three-pipe series in feet with an MS box, a fresh-air unit
// and an AHU fed by two kits, on a water-source outdoor unit: the AHU and
// fresh-air rows, two pipe rows per kit, the MS-box table and the water rows
// of the project's material list.
TEST_F(WordRunTest, MixedSystemInFeet) {
  m_pProject->m_nUnit_Length = 0;
  PipingSystemBuilder& b = Builder(L"WSX-224", L"Mixed");
  CUnitSystem* pSystem = b.m_pSystem;
  CAHUBoxMap* pKit1 = MakeMixedWaterSourceSystem(b);
  pSystem->m_CalResultAr.Add(L"Combination ratio: 50.00%");

  CResultDlg page;
  for (int& n : page.m_bPrintItem) n = 0;
  for (int i : {1, 3, 4}) page.m_bPrintItem[i] = 1;
  const Doc doc = Run(page);
  const std::string indoor = "P:TITLE2:1.1 " + Tr(L"Indoor Unit Specifications");
  const DocTable* units = doc.TableAfter(indoor);
  const DocTable* capacity = doc.TableAfter(indoor, 1);
  ASSERT_TRUE(units && capacity);
  ASSERT_EQ(units->rows.size(), 3u);
  EXPECT_EQ(units->Row(3)[0], "AHU-7");
  EXPECT_EQ(units->Row(3)[1], Tr(L"AHU Indoor Unit"));
  for (size_t c = 3; c <= 9; c++) EXPECT_EQ(units->At(3, c), Tr(L"N/A")) << c;
  EXPECT_EQ(capacity->At(2, 2), "FAU-125");
  EXPECT_EQ(capacity->At(2, 6), "N/A");
  EXPECT_EQ(capacity->At(2, 7), "N/A");
  EXPECT_EQ(capacity->At(3, 7), Quoted(L"\"N/A\""));

  const std::string piping = "P:TITLE2:1.3 " + Tr(L"Piping and Mode Selection Devices");
  const DocTable* pipes = doc.TableAfter(piping, 1);
  ASSERT_NE(pipes, nullptr);
  EXPECT_EQ(pipes->rows.size(), static_cast<size_t>(pSystem->GetPipeCount() + 1));
  EXPECT_EQ(pipes->At(2, 2), Utf8(ConvertLengthFromMetre(CString(L"10")) + GetLengthUnitText(0)));
  // The kit's own pipe (2 m, the only one of that length), then its pipe on to the AHU.
  auto length = [](double dbMetre) {
    CString sz;
    sz.Format(L"%.1f%s", ConvertLengthFromMetre(dbMetre), GetLengthUnitText(0).GetString());
    return Utf8(sz);
  };
  size_t nKit = 0;
  for (size_t r = pipes->rows.size(); r >= 2; r--)
    if (pipes->At(r, 2) == length(2.0)) nKit = r;
  ASSERT_NE(nKit, 0u);
  EXPECT_EQ(pipes->At(nKit + 1, 2), length(pKit1->OutPipe.m_dbLength));
  const auto text = doc.Styled("TEXT");
  EXPECT_NE(std::find(text.begin(), text.end(), Tr(L"MSBox")), text.end());
  const DocTable* boxes = doc.TableAfter(piping, 3);
  ASSERT_NE(boxes, nullptr);
  EXPECT_EQ(boxes->At(2, 3), "MSB-1");
  EXPECT_NE(std::find(text.begin(), text.end(), Quoted(L"\"2.The equivalent length of each MS box is 3.2ft.\"")),
            text.end());

  const DocTable* total = doc.TableAfter("P:TITLE2:A." + Tr(L"Material List"));
  ASSERT_NE(total, nullptr);
  ASSERT_GE(total->rows.size(), 3u);
  EXPECT_EQ(total->Row(total->rows.size() - 1),
            (std::vector<std::string>{Tr(L"DN32 or larger"), Tr(L"---"), Tr(L"Water inlet pipe.")}));
  EXPECT_EQ(total->Row(total->rows.size())[2], Tr(L"Water outlet pipe."));
}

// The wiring diagram's section closes with the pictures of the chosen central
// controllers that exist (a missing one is left out without a message); a
// balance-pipe text of the "+" form gives the two gas balance pipes.
TEST_F(WordRunTest, ControllerPicturesAndGasBalancePipes) {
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
  } styles[] = {{L"CCM-64", L"CCM64_LINK.bmp", false}, {L"GTW-128", L"GTW_missing.bmp", true}};
  for (const auto& c : styles) {
    CControlStyle style;
    style.m_szModel = c.szModel;
    style.m_szLinkBmp = c.szPicture;
    style.m_nNum = 1;
    style.m_bIsShow = 1;
    (c.bBms ? controllerPage.m_catalogue.m_BMSArray : controllerPage.m_catalogue.m_ZPNArray).Add(style);
  }
  m_folder.Write("pic/CCM64_LINK.bmp", testsupport::BitmapFile(40, 40));
  PipingSystemBuilder& b = Builder(L"HPX-1065", L"Big");
  TwoUnits(b, L"CS4-140", L"CS4-112");
  b.m_pSystem->m_CalResultAr.Add(L"Combination ratio: 23.70%");  // too small to calculate; written all the same
  ASSERT_EQ(b.m_pSystem->m_OutUnit.GetGasBalancePipe().Find(L"+") > 0, true);
  CResultDlg page;
  for (int& n : page.m_bPrintItem) n = 0;
  page.m_bPrintItem[5] = page.m_bPrintItem[6] = 1;
  const Doc doc = Run(page);
  const auto text = doc.Styled("TEXT");
  const std::string balance = " " + Utf8(ShownMmPipeSizeWithUnit(L"9.52"));
  EXPECT_NE(std::find(text.begin(), text.end(), Tr(L"Gas balance pipe 1 is") + balance), text.end());
  EXPECT_NE(std::find(text.begin(), text.end(), Tr(L"Gas balance pipe 2 is") + balance), text.end());
  const size_t nWiring = doc.IndexOf("P:TITLE2:1.2 " + Tr(L"Wiring Diagram"));
  ASSERT_NE(nWiring, std::string::npos);
  std::vector<std::string> pictures;
  for (size_t i = nWiring; i < doc.items.size(); i++)
    if (doc.items[i][0] == 'I') pictures.push_back(doc.items[i]);
  EXPECT_EQ(pictures, std::vector<std::string>{"I:30x30"});
}

// Progress steps of one system: four with flags 2 to 5, one for a system
// without nodes (it ends after the indoor-unit table's header), none for a
// missing system.
TEST_F(WordRunTest, ProgressStepsOfASystem) {
  CUnitSystem* pSystem = System(L"Steps");
  Word::_Application app;
  ASSERT_TRUE(app.CreateDispatch(L"Word.Application"));
  CResultDlg page;
  page.m_doc = app.GetDocuments().Add(m_folder.Win("result/VRF Selection Result.dot"));
  page.m_range = page.m_doc.GetCharacters().Last();
  for (int& n : page.m_bPrintItem) n = 0;
  for (int i : {2, 3, 4, 5}) page.m_bPrintItem[i] = 1;
  {
    CProgressWnd progress;
    page.PrintSystem(pSystem, 0, progress, 0);
    EXPECT_EQ(progress.GetStepCount(), 4);
    page.PrintSystem(nullptr, 1, progress, 1);
    EXPECT_EQ(progress.GetStepCount(), 4);
  }
  CArray<CEquipmentMap*, CEquipmentMap*> nodes;
  nodes.Copy(pSystem->m_EquipmentAr);
  pSystem->m_EquipmentAr.RemoveAll();
  CProgressWnd progress;
  page.PrintSystem(pSystem, 0, progress, 0);
  pSystem->m_EquipmentAr.Copy(nodes);
  EXPECT_EQ(progress.GetStepCount(), 1);
}

// The exported project overview of its own: heading, 17 rows of label and
// value, the humidity mode choosing wet bulb or relative humidity.
TEST_F(WordPrimitivesTest, ProjectOverviewTableOfItsOwn) {
  m_pProject->m_szReference = L"REF-1";
  m_pProject->m_dbCoolRH = 50;
  m_pProject->m_dbWinterRH = 85;
  for (int nHumidity : {0, 1}) {
    SCOPED_TRACE(nHumidity);
    m_pProject->m_nHumidity = nHumidity;
    CResultDlg page;
    Open(page);
    page.PrintProjectInfo();
    const Doc doc = Save(page, nHumidity == 0 ? "overview-wet.docx" : "overview-rh.docx");
    EXPECT_NE(doc.IndexOf("P:TITLE2:A." + Tr(L"Project Overview")), std::string::npos);
    const DocTable& t = doc.tables.back();
    ASSERT_EQ(t.rows.size(), 17u);
    EXPECT_EQ(t.Row(1), (std::vector<std::string>{Tr(L"Project Name"), "Tower & Hall"}));
    EXPECT_EQ(t.Row(7), (std::vector<std::string>{Tr(L"Reference"), "REF-1"}));
    EXPECT_EQ(t.Row(9), (std::vector<std::string>{Tr(L"Project date"), "2026 / 3 / 9"}));
    const std::string c = Utf8(GetTempUnitText(0));
    EXPECT_EQ(t.Row(13), (std::vector<std::string>{Tr(L"Cooling condition: outdoor dry bulb"), "35.0" + c}));
    if (nHumidity == 0) {
      EXPECT_EQ(t.Row(12), (std::vector<std::string>{Tr(L"Cooling condition: indoor wet bulb"), "19.0" + c}));
      EXPECT_EQ(t.At(17, 1), Tr(L"Heating condition: outdoor wet bulb"));
    } else {
      EXPECT_EQ(t.Row(12), (std::vector<std::string>{Tr(L"Cooling condition: indoor rel. humidity"), "50"}));
      EXPECT_EQ(t.Row(17), (std::vector<std::string>{Tr(L"Heating condition: outdoor rel. humidity"), "85"}));
    }
  }
}

// Indoor-unit names from the node's own number text, else the project's
// prefix and the equipment number; with the humidity setting 1 the cooling
// condition shows the relative humidity.
TEST_F(WordRunTest, IndoorNamesAndTheHumiditySetting) {
  CUnitSystem* pSystem = System(L"Names");
  std::vector<CInUnitMap*> units;
  for (CEquipmentMap* pNode : pSystem->m_EquipmentAr)
    if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode)) units.push_back(pIn);
  ASSERT_EQ(units.size(), 2u);
  units[0]->m_szNo.Empty();
  units[0]->m_nNo = 3;
  units[1]->m_szNo = L"Lobby";
  m_pProject->m_szIndoorUnitPrefix = L"IDU";
  m_pProject->m_nHumidity = 1;
  units[1]->m_pUnit->m_szCoolRH = L"50";
  CResultDlg page;
  for (int& n : page.m_bPrintItem) n = 0;
  page.m_bPrintItem[3] = 1;
  const Doc doc = Run(page);
  const std::string indoor = "P:TITLE2:1.1 " + Tr(L"Indoor Unit Specifications");
  const DocTable* unitTable = doc.TableAfter(indoor);
  const DocTable* capacity = doc.TableAfter(indoor, 1);
  ASSERT_TRUE(unitTable && capacity);
  EXPECT_EQ(unitTable->At(2, 1), "IDU3");
  EXPECT_EQ(capacity->At(2, 1), "IDU3");
  EXPECT_EQ(unitTable->At(3, 1), "Lobby");
  CString szCell;
  szCell.Format(L"%.1f/%.1f%%", __tstof(ConvertTempFromFahrenheit(units[1]->m_pUnit->m_szCoolDBT)),
                __tstof(units[1]->m_pUnit->m_szCoolRH));
  EXPECT_EQ(capacity->At(3, 3), Utf8(szCell));
  EXPECT_NE(capacity->At(3, 3).find("%"), std::string::npos);
}

}  // namespace word_report_test
