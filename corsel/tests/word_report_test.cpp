// The Word report of fixture projects on the demo catalogue, written from the
// delivered template into the test's output folder and read back from the
// package: the writing primitives, the report run with its section flags and
// breaks, the cover page, and the project and system sections cell by cell.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "AHUBoxMap.h"
#include "ControlSystemCatalogue.h"
#include "PipingCalculation.h"
#include "PipingSystemBuilder.h"
#include "ProductDbFixture.h"
#include "ProgressWnd.h"
#include "ResultDlg.h"
#include "WordAutomation.h"
#include "testsupport/Output.h"
#include "testsupport/Text.h"
#include "win/paths.h"
#include "win/shell.h"

namespace word_report_test {

using testsupport::Utf8;
namespace fs = std::filesystem;

std::string Tr(const wchar_t *szKey) { return Utf8(g_pLanguage->_GETString(szKey, CString())); }
std::string Quoted(const wchar_t *szKey) { return Utf8(TranslateString(szKey)); }

// ---------------------------------------------------------------------------
// The written package, read back

std::string Unescape(std::string s) {
  const std::pair<const char *, const char *> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
  for (const auto &[from, to] : entities)
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + 1)) s.replace(p, std::strlen(from), to);
  return s;
}

// The text of a piece of the body: its w:t texts, a line break as "\n".
std::string TextOf(const std::string &xml) {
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
    for (const DocCell &c : rows[nRow - 1]) {
      if (g == nColumn) return c.text;
      g += static_cast<size_t>(c.nSpan);
    }
    return "<no cell>";
  }
  std::vector<std::string> Row(size_t nRow) const {
    std::vector<std::string> v;
    if (nRow >= 1 && nRow <= rows.size())
      for (const DocCell &c : rows[nRow - 1]) v.push_back(c.text);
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

  bool Load(const CString &szPath) {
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
  void Paragraph(const std::string &p) {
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
  static std::string Section(const std::string &s) {
    static const std::regex type("<w:type w:val=\"([^\"]*)\"/>");
    std::smatch m;
    const std::string t = std::regex_search(s, m, type) ? m[1].str() : std::string();
    return "S:" + t + ":" + (s.find("landscape") != std::string::npos ? "landscape" : "portrait");
  }
  static DocTable ParseTable(const std::string &t) {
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
  std::vector<std::string> Styled(const std::string &style) const {
    std::vector<std::string> v;
    const std::string prefix = "P:" + style + ":";
    for (const std::string &item : items)
      if (item.rfind(prefix, 0) == 0) v.push_back(item.substr(prefix.size()));
    return v;
  }
  size_t IndexOf(const std::string &item, size_t nFrom = 0) const {
    for (size_t i = nFrom; i < items.size(); i++)
      if (items[i] == item) return i;
    return std::string::npos;
  }
  // The table that follows an item (a heading), the n-th after it.
  const DocTable *TableAfter(const std::string &item, int n = 0) const {
    for (size_t i = IndexOf(item); i < items.size(); i++)
      if (items[i][0] == 'T' && n-- == 0) return &tables[std::stoul(items[i].substr(1)) - 1];
    return nullptr;
  }
  std::vector<std::string> Sections() const {
    std::vector<std::string> v;
    for (const std::string &item : items)
      if (item.rfind("S:", 0) == 0) v.push_back(item);
    return v;
  }
};

// A picture file: a bitmap header with its pixel size (the rest of the file
// absent when asked, as a damaged file), or an enhanced metafile's header.
std::string Bitmap(int nWidth, int nHeight, bool bPixels = true) {
  const size_t nData = bPixels ? static_cast<size_t>(((nWidth * 3 + 3) & ~3) * nHeight) : 0;
  std::string b(54 + nData, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<uint32_t>(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(nWidth));
  put32(22, static_cast<uint32_t>(nHeight));
  b[26] = 1;
  b[28] = 24;
  for (size_t i = 54; i < b.size(); ++i) b[i] = static_cast<char>(0xC0);
  return b;
}

std::string Metafile(int nRight, int nBottom) {
  std::string b(108, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put32(0, 1);
  put32(4, 88);
  put32(32, static_cast<uint32_t>(nRight));
  put32(36, static_cast<uint32_t>(nBottom));
  b.replace(40, 4, " EMF");
  put32(44, 0x10000);
  put32(48, static_cast<uint32_t>(b.size()));
  put32(52, 2);
  put32(88, 14);  // EMR_EOF
  put32(92, 20);
  return b;
}

// ---------------------------------------------------------------------------

class WordReportTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    m_folder.MakeFolder("result/image");
    m_folder.MakeFolder("pic");
    fs::copy_file(fs::current_path() / "result" / "VRF Selection Result.dot",
                  m_folder.Native("result/VRF Selection Result.dot"));
    for (const char *name : {"pic/ODU2_PIPE.bmp", "pic/ODU2_GAS.bmp", "pic/ODU3_PIPE.bmp", "pic/ODU3_GAS.bmp"})
      m_folder.Write(name, Bitmap(120, 80));
    m_pProject = std::make_unique<CProject>();
    SetRatingConditions(*m_pProject);
    m_pProject->m_szProjectName = L"Tower & Hall";
    m_pProject->m_szCountry = L"Norland";
    m_pProject->m_szCity = L"Easton";
    m_pProject->m_szRevision = L"R2";
    m_pProject->m_Date = CTime(2026, 3, 9, 12, 0, 0);
    // Documents go to the output folder of the case; the opener notes them.
    const auto *info = testing::UnitTest::GetInstance()->current_test_info();
    m_output = testsupport::FreshOutputFolder(std::string("word_") + info->name());
    const char *old = std::getenv("TMPDIR");
    m_oldTmp = old ? old : "";
    setenv("TMPDIR", m_output.string().c_str(), 1);
    m_folder.Write("opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + m_folder.Native("opened.txt") + "'\n");
    ::chmod(m_folder.Native("opener.sh").c_str(), 0755);
    port::SetShellOpener(m_folder.Native("opener.sh"));
  }
  void TearDown() override {
    port::SetShellOpener("");
    if (m_oldTmp.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", m_oldTmp.c_str(), 1);
    m_builders.clear();
    m_pProject.reset();
    ProductDbTest::TearDown();
  }

  PipingSystemBuilder &Builder(const wchar_t *szOutdoorModel, const wchar_t *szName) {
    m_builders.push_back(std::make_unique<PipingSystemBuilder>(*m_pProject, szOutdoorModel, szName));
    return *m_builders.back();
  }
  static void TwoUnits(PipingSystemBuilder &b, const wchar_t *szFirst, const wchar_t *szSecond) {
    CMP2Map *pJoint = b.Joint(b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, 20);
    b.Indoor(pJoint->LEFT_EQUIPMENT, pJoint, szFirst, 5, 0);
    b.Indoor(pJoint->RIGHT_EQUIPMENT, pJoint, szSecond, 5, 0);
  }
  static void Calculate(CUnitSystem *pSystem) {
    CPipingCalculation calc;
    calc.m_pUnitSystem = pSystem;
    ASSERT_EQ(calc.Calculate(1), 1);
  }
  static void Flags(CResultDlg &page, std::initializer_list<int> on) {
    for (int &n : page.m_bPrintItem) n = 0;
    for (int i : on) page.m_bPrintItem[i] = 1;
  }

  // Runs the report and reads the document it wrote; empty when none.
  Doc Run(CResultDlg &page) {
    m_pProject->InitSystemName();
    page.PrintToWord();
    Doc doc;
    const CString written = page.m_doc.GetFullName();
    if (!written.IsEmpty()) {
      EXPECT_TRUE(doc.Load(written));
    }
    return doc;
  }
  std::vector<std::string> Written() const {
    std::vector<std::string> v;
    for (const auto &e : fs::directory_iterator(m_output)) v.push_back(e.path().filename().string());
    return v;
  }

  std::unique_ptr<CProject> m_pProject;
  std::vector<std::unique_ptr<PipingSystemBuilder>> m_builders;
  fs::path m_output;
  std::string m_oldTmp;
};

// A document of the template for the primitives, saved for reading back.
class WordPrimitivesTest : public WordReportTest {
 protected:
  void Open(CResultDlg &page) {
    ASSERT_TRUE(m_app.CreateDispatch(L"Word.Application"));
    page.m_doc = m_app.GetDocuments().Add(m_folder.Win("result/VRF Selection Result.dot"));
    ASSERT_TRUE(page.m_doc.IsValid());
    page.m_range = page.m_doc.GetCharacters().Last();
  }
  Doc Save(CResultDlg &page, const char *name) {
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
  const DocTable &a = doc.tables[2];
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
  const DocTable &b = doc.tables[3];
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
  m_folder.Write("result/image/wide.emf", Metafile(50000, 20000));
  m_folder.Write("result/image/wide.bmp", Bitmap(1400, 600));
  m_folder.Write("result/image/small.bmp", Bitmap(400, 300));
  m_folder.Write("result/image/frame.emf", Metafile(25400, 12700));  // no twin: 720 x 360 points
  m_folder.Write("result/image/huge.emf", Metafile(2540, 2540));
  m_folder.Write("result/image/huge.bmp", Bitmap(100000, 100000, false));  // a header only
  CResultDlg page;
  Open(page);
  page.PrintPic(m_folder.Win("result/image/wide.emf"), CResultDlg::D_SCALE_LANDSCAPE);
  page.PrintPic(m_folder.Win("result/image/small.bmp"), CResultDlg::D_SCALE_PORTRAIT);
  page.PrintPic(m_folder.Win("result/image/small.bmp"), CResultDlg::D_SCALE_NATURAL);
  page.PrintPic(m_folder.Win("result/image/wide.bmp"), CResultDlg::D_SCALE_NATURAL);
  page.InsetBreak(1);
  page.PrintPic(m_folder.Win("result/image/frame.emf"), CResultDlg::D_SCALE_PORTRAIT);
  page.PrintPic(m_folder.Win("result/image/huge.emf"), CResultDlg::D_SCALE_PORTRAIT);
  page.PrintPic(m_folder.Win("result/image/missing.emf"), CResultDlg::D_SCALE_PORTRAIT);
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
  page.PrintPageTitle();

  const Doc doc = Save(page, "pictures.docx");
  std::vector<std::string> pictures;
  for (const std::string &item : doc.items)
    if (item[0] == 'I') pictures.push_back(item);
  // 1400 x 600 pixels: 1050 x 450 points fitted to 651 wide; 400 x 300: 300 x
  // 225 unchanged; natural sizes; the frame of a picture without twin fitted
  // to 430 wide; the damaged twin leaves the frame (72 x 72).
  EXPECT_EQ(pictures,
            (std::vector<std::string>{"I:651x279", "I:300x225", "I:300x225", "I:1050x450", "I:430x215", "I:72x72"}));
  EXPECT_EQ(doc.Sections(), (std::vector<std::string>{"S::portrait", "S:nextPage:landscape", "S:evenPage:portrait"}));
  EXPECT_NE(doc.IndexOf("P:TEXT:after"), std::string::npos);
  EXPECT_EQ(doc.tables.back().At(1, 2), "copied cell");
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
  CUnitSystem *System(const wchar_t *szName, bool bCalculate = true) {
    PipingSystemBuilder &b = Builder(L"HPX-504", szName);
    TwoUnits(b, L"CS4-140", L"CS4-140");
    b.m_pSystem->m_OutUnit.m_szNo = L"ODU1";
    if (bCalculate) Calculate(b.m_pSystem);
    return b.m_pSystem;
  }
  // A copy of the delivered template with texts of its body replaced, made
  // by Python's zip module.
  void TemplateVariant(const std::string &name, const std::vector<std::pair<std::string, std::string>> &changes) {
    std::string script =
        "import sys, zipfile\n"
        "src, dst = sys.argv[1], sys.argv[2]\n"
        "zin = zipfile.ZipFile(src)\n"
        "zout = zipfile.ZipFile(dst, 'w', zipfile.ZIP_DEFLATED)\n"
        "for item in zin.infolist():\n"
        "    data = zin.read(item.filename)\n"
        "    if item.filename == 'word/document.xml':\n"
        "        text = data.decode('utf-8')\n";
    for (const auto &[from, to] : changes) script += "        text = text.replace('" + from + "', '" + to + "')\n";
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
  static std::vector<std::string> Headings(const Doc &doc) { return doc.Styled("TITLE2"); }
  static std::vector<std::string> Messages(const port::CScriptedResponder &script) {
    std::vector<std::string> v;
    for (const auto &r : script.Shown()) v.push_back(Utf8(r.strText));
    return v;
  }
};

// The section flags decide the headings, the breaks and their orientations;
// the cover page is filled and the model table is gone whatever is chosen.
TEST_F(WordRunTest, FlagsDecideSectionsAndBreaks) {
  CUnitSystem *pSystem = System(L"North wing");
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
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << testing::PrintToString(c.flags));
    CResultDlg page;
    for (int &n : page.m_bPrintItem) n = 0;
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
  for (int &n : page.m_bPrintItem) n = 0;
  page.m_bPrintItem[0] = 1;
  const Doc doc = Run(page);
  ASSERT_FALSE(doc.tables.empty());
  const DocTable &t = doc.tables[0];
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
  for (int &n : page.m_bPrintItem) n = 0;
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
  CUnitSystem *pEmpty = System(L"Empty");
  CArray<CEquipmentMap *, CEquipmentMap *> nodes;
  nodes.Copy(pEmpty->m_EquipmentAr);
  pEmpty->m_EquipmentAr.RemoveAll();
  CResultDlg page;
  for (int &n : page.m_bPrintItem) n = 1;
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

}  // namespace word_report_test
