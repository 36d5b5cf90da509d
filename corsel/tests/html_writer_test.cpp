// The page writer and the table writer of the HTML result page on small test
// templates in a temporary program folder: the page section, titles and
// paragraphs, the UTF-16LE output, the table sections with spans, borders,
// leading columns and pictures, and the messages for damaged input.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "HtmlFile.h"
#include "Language.h"
#include "testsupport/Modals.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Text.h"
#include "testsupport/WriterFaults.h"

namespace html_writer_test {

using testsupport::Utf8;

// A template whose markers are easy to read in the expected texts. The cell
// templates write the four borders as L/R/T/B values.
const char kTemplate[] =
    "head of file, ignored [2_unused]\r\n"
    "[HTML_BODY]<html><title>^TITLE^</title>^TITLE^|^BODY^|</html>[END]\r\n"
    "[3_Texts][TABLE]<table w=\"^WIDTH^\"><tr>T:^TABLETITLE^</tr>^BODY^</table>"
    "[HEADER]<td h L^LEFT_SOLID^R^RIGHT_SOLID^T^TOP_SOLID^B^BOTTOM_SOLID^>^DATA^</td>"
    "[DATA]<td d L^LEFT_SOLID^R^RIGHT_SOLID^T^TOP_SOLID^B^BOTTOM_SOLID^>^DATA^</td>"
    "[DATAHEADER1]<td l1 L^LEFT_SOLID^R^RIGHT_SOLID^T^TOP_SOLID^B^BOTTOM_SOLID^>^DATA^</td>"
    "[DATAHEADER2]<td l2>^DATA^</td>[END]\r\n"
    "[4_Plain][TABLE]<t>^BODY^</t>[HEADER]<td h>^DATA^</td>[DATA]<td d>^DATA^</td>[END]\r\n"
    "[5_Pictures][TABLE]<p w=\"^WIDTH^\">^BODY^</p>[HEADER][DATA]<a href=\"^ADDRESS^\"><img src=\"^DATA^\"></a>[END]\r\n";

// The page as written: the byte-order mark checked, the UTF-16LE units decoded.
std::wstring ReadPage(const std::string& bytes) {
  std::wstring text;
  if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
      static_cast<unsigned char>(bytes[1]) != 0xFE || bytes.size() % 2 != 0) {
    ADD_FAILURE() << "not UTF-16LE with a byte-order mark";
    return text;
  }
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
  return text;
}

std::string U8(const std::wstring& s) { return port::WideToMultiByte(s, CP_UTF8); }

class HtmlWriterTest : public testsupport::ModalTest {
 protected:
  void SetUp() override {
    m_folder.MakeFolder("style");
    m_folder.MakeFolder("RESULT");
    m_folder.Write("style/Html.dat", kTemplate);
  }
  void TearDown() override {
    g_pLanguage = m_pSavedLanguage;
    testsupport::ModalTest::TearDown();
  }
  CString PagePath() const { return m_folder.Win("RESULT/result.htm"); }
  // A page with one empty one-cell table.
  void WritePageWithATable() {
    CHtmlFile page;
    ASSERT_EQ(page.Open(PagePath(), CString()), 1);
    CTable cells(1, 1);
    CHtmlTable table;
    table.SetTable(&cells, 100, 1);
    page.WriteTable(&table);
    page.Close();
  }
  std::string Page() const { return U8(ReadPage(m_folder.Read("RESULT/result.htm"))); }

  // The HTML of a text table built from rows of cells.
  static std::string TableHtml(const std::vector<std::vector<const wchar_t*>>& rows, int nHeaderRows,
                               const wchar_t* szTitle = nullptr, int nLeadColumns = -1,
                               std::vector<SpanData> spans = {}) {
    CTable table(static_cast<int>(rows.size()), rows.empty() ? 0 : static_cast<int>(rows[0].size()));
    for (size_t i = 0; i < rows.size(); ++i)
      for (size_t j = 0; j < rows[i].size(); ++j)
        if (rows[i][j] != nullptr) table.SetCell(static_cast<int>(i), static_cast<int>(j), rows[i][j]);
    CHtmlTable html;
    for (const SpanData& s : spans) html.AddSpan(s.row, s.col, s.rowSpan, s.colSpan);
    EXPECT_EQ(html.SetTable(&table, 100, nHeaderRows), 1);
    if (szTitle != nullptr || nLeadColumns >= 0) {
      if (szTitle != nullptr) html.m_szTitle = szTitle;
      if (nLeadColumns >= 0) html.m_nLeadColumns = nLeadColumns;
      html.BuildHtml();
    }
    return Utf8(html.m_szHtml);
  }

  testsupport::TempProgramFolder m_folder;
  CLanguage* m_pSavedLanguage = g_pLanguage;
};

// The whole page byte for byte: the page section filled (the title at its
// first place only, an empty title as a non-breaking space), titles with "?"
// as the diameter entity, a paragraph as it is, a table, the closing tag.
TEST_F(HtmlWriterTest, WritesThePageSectionTitlesParagraphsAndTablesInOrder) {
  g_pLanguage = nullptr;
  {
    CHtmlFile page;
    ASSERT_EQ(page.Open(PagePath(), CString()), 1);
    page.WriteTitle(L"Pipe ?9.52", 2, L"left");
    page.WriteParagraph(L"Pipe ?9.52", 1, L"center");
    CTable cells(1, 1);
    cells.SetCell(0, 0, L"x");
    auto* pTable = new CHtmlTable();
    pTable->m_nTableType = 4;
    pTable->m_nRowCount = 1;
    pTable->m_nColCount = 1;
    pTable->m_arrData.Add(L"x");
    page.WriteTable(pTable);  // built by the writer: its HTML is still empty
    delete pTable;
    EXPECT_EQ(page.Close(), 1);
  }
  const std::string bytes = m_folder.Read("RESULT/result.htm");
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
  const std::string expected =
      "<html><title>&nbsp;</title>^TITLE^||"
      "\n<p align=\"left\"><b><font face=\"Arial, Helvetica, sans-serif\" size=\"2\" color=\"#808080\">"
      "Pipe &Oslash;9.52</font></b></p>"
      "\n<p align=\"center\"><font face=\"Arial, Helvetica, sans-serif\" size=\"1\" color=\"#000000\">"
      "Pipe ?9.52</font></p>"
      "<t><TR><td d>x</td></TR></t></html>";
  EXPECT_EQ(Page(), expected);
  // Two bytes per character, line feeds included.
  EXPECT_EQ(bytes.size(), 2 + 2 * ReadPage(bytes).size());

  // A second writer on the same path writes the page anew.
  {
    CHtmlFile page;
    ASSERT_EQ(page.Open(PagePath(), L"Second"), 1);
    page.Close();
  }
  EXPECT_EQ(Page(), "<html><title>Second</title>^TITLE^||</html>");
}

// A page longer than the pieces the writer hands to the file, with a
// character beyond the basic plane at its end: every unit in order, the
// character as its two surrogates.
TEST_F(HtmlWriterTest, WritesLongPagesAndCharactersBeyondTheBasicPlane) {
  g_pLanguage = nullptr;
  std::wstring szLong;
  for (int i = 0; szLong.size() < 150000; ++i) szLong += std::to_wstring(i) + L' ';
  {
    CHtmlFile page;
    ASSERT_EQ(page.Open(PagePath(), CString()), 1);
    page.WriteParagraph(CString(szLong) + L"\U0001F600", 1, L"left");
    EXPECT_EQ(page.Close(), 1);
  }
  const std::wstring expected =
      L"<html><title>&nbsp;</title>^TITLE^||"
      L"\n<p align=\"left\"><font face=\"Arial, Helvetica, sans-serif\" size=\"1\" color=\"#000000\">" +
      szLong + L"\xD83D\xDE00</font></p></html>";
  const std::wstring written = ReadPage(m_folder.Read("RESULT/result.htm"));
  ASSERT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected) << "first difference at "
                                   << std::mismatch(written.begin(), written.end(), expected.begin()).first -
                                          written.begin();
}

// Every text is plain text, escaped once: markup, every "&" (a typed entity
// shows as typed), the placeholders' "^" and the C0 controls (as their
// pictures, tab, line feed and carriage return kept) in titles, paragraphs
// and cells; the cells' own marks become entities after the escape.
TEST_F(HtmlWriterTest, EscapesEveryTextOnce) {
  const struct {
    std::wstring text;
    const char* szHtml;
  } cases[] = {
      {L"A<B & C>", "A&lt;B &amp; C&gt;"},
      {L"&amp; &#8451; &deg; &nbsp", "&amp;amp; &amp;#8451; &amp;deg; &amp;nbsp"},
      {L"plain ^$ ^DATA^ text", "plain &#94;$ &#94;DATA&#94; text"},
      {std::wstring(L"a\x01" L"b\x1F" L"c\x7F" L"\td\ne\rf") + L'\0' + L"g",
       "a\u2401b\u241Fc\u2421\td\ne\rf\u2400g"},
  };
  for (const auto& c : cases) {
    const CString szText(std::wstring_view(c.text));
    EXPECT_EQ(Utf8(HtmlEscapeText(szText)), c.szHtml) << Utf8(szText);
    // No C0 control, "<" or lone "&" is left in what goes into the page.
    for (const CString& szHtml : {HtmlEscapeText(szText), HtmlCellText(szText), HtmlAttributeText(szText)})
      for (wchar_t ch : szHtml.view()) EXPECT_TRUE(ch >= 0x20 || ch == L'\t' || ch == L'\n' || ch == L'\r') << int(ch);
  }
  EXPECT_EQ(Utf8(HtmlCellText(L"A<B & C 25\u00B0C \u00D812.7 \u2103 \u2109 &Oslash;")),
            "A&lt;B &amp; C 25&#176;C &Oslash;12.7 &#8451; &#8457; &amp;Oslash;");
  EXPECT_EQ(Utf8(HtmlAttributeText(L"image/a\"b&c.bmp")), "image/a&quot;b&amp;c.bmp");

  g_pLanguage = nullptr;
  {
    CHtmlFile page;
    ASSERT_EQ(page.Open(PagePath(), L"T&amp;"), 1);
    page.WriteTitle(L"Room <1> & ?", 2, L"left");
    page.WriteParagraph(L"x<y &amp;", 1, L"left");
    page.WriteParagraph(CString(std::wstring(10000, L'<').c_str()), 1, L"left");
    page.Close();
  }
  const std::string page = Page();
  std::string lessThan;
  for (int i = 0; i < 10000; ++i) lessThan += "&lt;";
  EXPECT_NE(page.find(">" + lessThan + "</font>"), std::string::npos);
  EXPECT_NE(page.find("<title>T&amp;amp;</title>"), std::string::npos) << page;
  EXPECT_NE(page.find(">Room &lt;1&gt; &amp; &Oslash;</font>"), std::string::npos) << page;
  EXPECT_NE(page.find(">x&lt;y &amp;amp;</font>"), std::string::npos) << page;
}

// A number's digits as a format's "%d" gives them, after what the text holds.
TEST_F(HtmlWriterTest, AppendsDecimalsAsTheFormatDoes) {
  for (int n : {0, 7, -1, 10, -10, 99, 100, 123456789, INT_MAX, INT_MIN, INT_MIN + 1}) {
    CString szExpected;
    szExpected.Format(L"(%d", n);
    std::wstring szText(L"(");
    AppendDecimal(szText, n);
    EXPECT_EQ(Utf8(CString(std::wstring_view(szText))), Utf8(szExpected)) << n;
  }
}

// The cell table's substitutions, its text form and a cell outside the grid.
TEST_F(HtmlWriterTest, CellTableStoresSubstitutedTexts) {
  CTable table(2, 2);
  table.SetCell(0, 0, L"25\u00B0C");
  table.SetCell(0, 1, L"77\u00B0F");
  table.SetCell(1, 0, L"\u042412.7 ?12.7");
  table.SetCell(1, 1, L"d");
  for (auto [r, c] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) table.SetCell(r, c, L"outside");
  EXPECT_EQ(table.GetRowCount(), 2);
  EXPECT_EQ(table.GetColCount(), 2);
  EXPECT_EQ(Utf8(table.GetCellString()), "25&#176;C^$77&deg;F^$&Oslash;12.7 &Oslash;12.7^$d^$");

  // A text the cell keeps as it is given is one its escape would not change:
  // every character of the basic plane up to the temperature units and some
  // beyond, alone and among letters.
  CTable one(1, 1);
  std::vector<int> changed;
  for (unsigned cp = 1; cp < 0x10400; cp = cp < 0x2200 ? cp + 1 : cp + 0x3F1) {
    const wchar_t ch = static_cast<wchar_t>(cp);
    for (const std::wstring& text : {std::wstring(1, ch), L"ab" + std::wstring(1, ch) + L"cd"}) {
      const CString szText(std::wstring_view{text});
      one.SetCell(0, 0, szText);
      if (one.GetCell(0, 0) != HtmlCellText(szText)) changed.push_back(static_cast<int>(cp));
    }
  }
  EXPECT_TRUE(changed.empty()) << changed.size() << " characters stored unlike their escape";
}

// Text tables: header and data rows, borders by row and column, the leading
// column templates, spans, hidden and empty cells, titles.
TEST_F(HtmlWriterTest, BuildsTextTablesFromTheirSection) {
  const struct {
    const char* szName;
    std::string html;
    std::string expected;
  } cases[] = {
      {"header row and one data row: borders by row and column, first column its own template",
       TableHtml({{L"No.", L"Model"}, {L"1", L"CS4-56"}}, 1),
       "<table w=\"100%\">"
       "<TR><td h LsolidRTsolidBsolid>No.</td><td h LsolidRsolidTsolidBsolid>Model</td></TR>"
       "<TR><td l1 LsolidRTBsolid>1</td><td d LsolidRsolidTBsolid>CS4-56</td></TR></table>"},
      {"no header rows: row 0 carries the top border",
       TableHtml({{L"a", L"b"}, {L"c", L"d"}}, 0),
       "<table w=\"100%\"><TR><td l1 LsolidRTsolidBsolid>a</td><td d LsolidRsolidTsolidBsolid>b</td></TR>"
       "<TR><td l1 LsolidRTBsolid>c</td><td d LsolidRsolidTBsolid>d</td></TR></table>"},
      {"empty cell, \"none\" and a cell under a span",
       TableHtml({{L"h1", L"h2", L"h3"}, {L"", L"none", L"$#$"}}, 1),
       "<table w=\"100%\"><TR><td h LsolidRTsolidBsolid>h1</td><td h LsolidRTsolidBsolid>h2</td>"
       "<td h LsolidRsolidTsolidBsolid>h3</td></TR>"
       "<TR><td l1 LsolidRTBsolid>&nbsp;</td><td d LsolidRTBsolid></td></TR></table>"},
      // Each attribute text has a blank on either side.
      {"a span of three rows hides the cells below it",
       TableHtml({{L"h"}, {L"s"}, {L"$#$"}, {L"$#$"}}, 1, nullptr, -1, {{1, 0, 3, 0}}),
       "<table w=\"100%\"><TR><td h LsolidRsolidTsolidBsolid>h</td></TR>"
       "<TR><td  rowspan = \"3\" l1 LsolidRsolidTBsolid>s</td></TR><TR></TR><TR></TR></table>"},
      {"row and column span together, row first",
       TableHtml({{L"h", L"$#$"}, {L"a", L"b"}}, 1, nullptr, -1, {{0, 0, 1, 2}}),
       "<table w=\"100%\"><TR><td  rowspan = \"1\"  colspan = \"2\" h LsolidRTsolidBsolid>h</td></TR>"
       "<TR><td l1 LsolidRTBsolid>a</td><td d LsolidRsolidTBsolid>b</td></TR></table>"},
      {"a title fills its row",
       TableHtml({{L"h"}}, 1, L"Units"),
       "<table w=\"100%\"><tr>T:Units</tr><TR><td h LsolidRsolidTsolidBsolid>h</td></TR></table>"},
      {"two leading columns use both templates, no leading column none",
       TableHtml({{L"a", L"b", L"c"}}, 0, nullptr, 2) + "|" + TableHtml({{L"a", L"b"}}, 0, nullptr, 0),
       "<table w=\"100%\"><TR><td l1 LsolidRTsolidBsolid>a</td><td l2>b</td>"
       "<td d LsolidRsolidTsolidBsolid>c</td></TR></table>|"
       "<table w=\"100%\"><TR><td d LsolidRTsolidBsolid>a</td><td d LsolidRsolidTsolidBsolid>b</td></TR></table>"},
      {"one header row and no data rows", TableHtml({{L"only"}}, 1),
       "<table w=\"100%\"><TR><td h LsolidRsolidTsolidBsolid>only</td></TR></table>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szName);
    EXPECT_EQ(c.html, c.expected);
  }
}

// Cell templates where a cell's text meets a placeholder: the text goes in
// first, then each border at the first of its placeholders in the cell as it
// stands, so a text ("none" is none) may complete one, and a placeholder in
// a text (set directly, not escaped) is left when the template has its own
// before it.
TEST_F(HtmlWriterTest, CellTextsAndBordersFillInTurn) {
  m_folder.Write("style/Html.dat", std::string(kTemplate) +
                                       "[6_Joined][TABLE]<t>^BODY^</t>[HEADER][DATA]<td ^TOP_^DATA^SOLID^>[END]\r\n"
                                       "[7_After][TABLE]<t>^BODY^</t>[HEADER][DATA]<td>^DATA^|^LEFT_SOLID^</td>[END]\r\n");
  const struct {
    int nType;
    std::vector<const wchar_t*> texts;  // one column, a row each
    const char* szExpected;
  } cases[] = {
      {6, {L"none", L"none"}, "<t><TR><td solid></TR><TR><td ></TR></t>"},
      {6, {L"x", L""}, "<t><TR><td ^TOP_xSOLID^></TR><TR><td ^TOP_&nbsp;SOLID^></TR></t>"},
      {7, {L"^LEFT_SOLID^", L"a"}, "<t><TR><td>solid|^LEFT_SOLID^</td></TR><TR><td>a|solid</td></TR></t>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szExpected);
    CHtmlTable table;
    table.m_nTableType = c.nType;
    table.m_nRowCount = static_cast<int>(c.texts.size());
    table.m_nColCount = 1;
    for (const wchar_t* szText : c.texts) table.m_arrData.Add(szText);
    table.BuildHtml();
    EXPECT_EQ(Utf8(table.m_szHtml), c.szExpected);
  }
}

// The tables of an open page take their sections from the template the page
// read: the same HTML as tables that read the file themselves.
TEST_F(HtmlWriterTest, TablesOfAPageBuildAsTablesOfTheirOwn) {
  g_pLanguage = nullptr;
  CHtmlFile page;
  ASSERT_EQ(page.Open(PagePath(), CString()), 1);
  CTable cells(3, 3);
  const wchar_t* const texts[3][3] = {{L"No.", L"Model", L"Qty"}, {L"1", L"CS4-56", L"$#$"}, {L"", L"none", L"2"}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) cells.SetCell(i, j, texts[i][j]);
  const auto text = [&](CHtmlTable& table) {
    table.AddSpan(1, 1, 1, 2);
    table.SetTable(&cells, 80, 1);
    table.m_nLeadColumns = 2;
    table.m_szTitle = L"Units";
    table.BuildHtml();
    return Utf8(table.m_szHtml);
  };
  const auto picture = [](CHtmlTable& table) {
    table.m_nTableType = 5;
    table.m_nRowCount = 1;
    table.m_nColCount = 1;
    table.m_nWidth = 50;
    table.m_arrLink.Add(L"big.bmp");
    table.m_arrData.Add(L"image/System0.bmp");
    table.BuildHtml();
    return Utf8(table.m_szHtml);
  };
  CHtmlTable ownText, pageText(page), ownPicture, pagePicture(page);
  const std::string expected = text(ownText);
  EXPECT_NE(expected.find("<td l2></td>"), std::string::npos) << expected;
  EXPECT_EQ(text(pageText), expected);
  EXPECT_EQ(picture(pagePicture), picture(ownPicture));
  page.Close();
}

// Picture tables: the link is dropped when it is empty and wraps the picture
// when it is given.
TEST_F(HtmlWriterTest, BuildsPictureTablesWithAndWithoutLink) {
  for (auto [szLink, szExpected] :
       {std::pair{L"", "<p w=\"50%\"><TR><TD><img src=\"image/System0.bmp\"></TD></TR></p>"},
        std::pair{L"none", "<p w=\"50%\"><TR><TD><img src=\"image/System0.bmp\"></TD></TR></p>"},
        std::pair{L"big.bmp", "<p w=\"50%\"><TR><TD><a href=\"big.bmp\"><img src=\"image/System0.bmp\"></a></TD></TR></p>"}}) {
    CHtmlTable table;
    table.m_nTableType = 5;
    table.m_nRowCount = 1;
    table.m_nColCount = 1;
    table.m_nWidth = 50;
    table.m_arrLink.Add(szLink);
    table.m_arrData.Add(L"image/System0.bmp");
    table.BuildHtml();
    EXPECT_EQ(Utf8(table.m_szHtml), szExpected);
  }
}

// The count warnings: more header rows than rows, and a table whose data
// cells do not fill it (built by the page writer: no data rows). A typed
// cell separator stays in its cell: the table keeps its size.
TEST_F(HtmlWriterTest, WarnsWhenCountsDoNotFitAndBuildsNothing) {
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK).OnMessageBox(IDOK);
  CTable tooFew(1, 2);
  CHtmlTable header;
  EXPECT_EQ(header.SetTable(&tooFew, 100, 2), 0);
  EXPECT_TRUE(header.m_szHtml.IsEmpty());

  CHtmlTable data;
  data.m_nTableType = 3;
  data.m_nRowCount = 2;
  data.m_nColCount = 1;
  data.m_nHeaderRows = 1;
  data.m_arrHeader.Add(L"h");
  data.BuildHtml();  // as the page writer would: no data rows, a message
  EXPECT_EQ(Utf8(data.m_szHtml), "<table w=\"0%\"><TR><td h LsolidRsolidTsolidBsolid>h</td></TR></table>");

  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(Utf8(script.Shown()[0].strText), "Warning file's Header data count is not equal to table header size.");
  EXPECT_EQ(Utf8(script.Shown()[1].strText), "data is lack to fill all table ce;.");

  CTable typed(2, 1);
  typed.SetCell(0, 0, L"h");
  typed.SetCell(1, 0, L"a^$b");
  CHtmlTable whole;
  EXPECT_EQ(whole.SetTable(&typed, 100, 1), 1);
  EXPECT_NE(Utf8(whole.m_szHtml).find(">a&#94;$b</td>"), std::string::npos) << Utf8(whole.m_szHtml);
  EXPECT_EQ(script.Shown().size(), 2u);

  // A cell's HTML that holds the separator is taken apart as the table
  // writer's cells are (here one cell too many: both messages, as SetTable
  // and WriteTable give them), not read in place as one.
  script.OnMessageBox(IDOK).OnMessageBox(IDOK);
  CTable pieces(2, 1);
  pieces.SetCell(0, 0, L"h");
  pieces.SetCellHtml(1, 0, L"a^$b");
  {
    CHtmlFile page;
    ASSERT_EQ(page.Open(PagePath(), L"T"), 1);
    CHtmlTable html(page);
    page.WriteCells(html, pieces, 100, 1);
    page.Close();
  }
  ASSERT_EQ(script.Shown().size(), 4u);
  EXPECT_EQ(Utf8(script.Shown()[2].strText), "Warning file's data count is not equal to table size.");
  EXPECT_EQ(Utf8(script.Shown()[3].strText), "data is lack to fill all table ce;.");
}

// The language's own template is chosen over the common file.
TEST_F(HtmlWriterTest, PrefersTheLanguagesTemplate) {
  CLanguage english(L"English");
  g_pLanguage = &english;
  EXPECT_EQ(Utf8(HtmlTemplatePath()), Utf8(m_folder.Win("style/Html.dat")));
  m_folder.Write("style/Html_English.dat", "[HTML_BODY]<english>^BODY^[END][3_x][TABLE]E^BODY^[HEADER]h[DATA]d[END]");
  EXPECT_EQ(Utf8(HtmlTemplatePath()), Utf8(m_folder.Win("style/Html_English.dat")));
  {
    CHtmlFile page;
    ASSERT_EQ(page.Open(PagePath(), CString()), 1);
    page.Close();
  }
  EXPECT_EQ(Page(), "<english></html>");
}

// Damaged or missing templates and an unwritable page: the messages, no
// crash, the page written as far as it can be.
TEST_F(HtmlWriterTest, ReportsMissingTemplatesAndUnwritablePages) {
  g_pLanguage = nullptr;
  port::CScriptedResponder script;

  // No template: one message for the page, one for each table built.
  std::filesystem::remove(m_folder.Native("style/Html.dat"));
  script.OnMessageBox(IDOK).OnMessageBox(IDOK);
  {
    CHtmlFile page;
    ASSERT_EQ(page.Open(PagePath(), CString()), 1);
    page.WriteTitle(L"t", 1, L"left");
    CTable cells(1, 1);
    CHtmlTable table;
    table.SetTable(&cells, 100, 1);
    page.WriteTable(&table);
    page.Close();
  }
  ASSERT_EQ(script.Shown().size(), 2u);
  const std::string szMissing = "Can't Open " + Utf8(m_folder.Win("style/Html.dat")) + " File!";
  EXPECT_EQ(Utf8(script.Shown()[0].strText), szMissing);
  EXPECT_EQ(Utf8(script.Shown()[1].strText), szMissing);
  EXPECT_EQ(Page().substr(0, 4), "\n<p ");
  EXPECT_EQ(Page().substr(Page().size() - 7), "</html>");

  // A template far larger than any template (3 GiB, most of it never
  // written): refused unread, with the same messages.
  m_folder.Write("style/Html.dat", kTemplate);
  std::filesystem::resize_file(m_folder.Native("style/Html.dat"), 3ull << 30);
  script.OnMessageBox(IDOK).OnMessageBox(IDOK);
  WritePageWithATable();
  ASSERT_EQ(script.Shown().size(), 4u);
  EXPECT_EQ(Utf8(script.Shown()[2].strText), szMissing);
  EXPECT_EQ(Utf8(script.Shown()[3].strText), szMissing);
  EXPECT_EQ(Page(), "</html>");

  // Templates without their markers: no page head, no table, no message.
  const struct {
    const char* szTemplate;
    const char* szPage;
  } damaged[] = {
      {"", "</html>"},
      {"0123456789ABC[END]", "ABC</html>"},            // no "[HTML_BODY]": from character 10
      {"[HTML_BODY]<h>^BODY^", "</html>"},              // no "[END]"
      {"[HTML_BODY]<h>[END][3_x][TABLE]<t>^BODY^[END]", "<h></html>"},  // no "[HEADER]"/"[DATA]"
  };
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.szTemplate);
    m_folder.Write("style/Html.dat", c.szTemplate);
    WritePageWithATable();
    EXPECT_EQ(Page(), c.szPage);
  }

  // A page that cannot be created: its path and why in the message, nothing
  // written.
  m_folder.Write("style/Html.dat", kTemplate);
  script.OnMessageBox(IDOK);
  {
    CHtmlFile page;
    EXPECT_EQ(page.Open(m_folder.Win("missing/folder/result.htm"), CString()), 0);
    EXPECT_FALSE(page.IsOpen());
    page.WriteTitle(L"lost", 1, L"left");
    page.Close();
  }
  ASSERT_EQ(script.Shown().size(), 5u);
  EXPECT_EQ(Utf8(script.Shown()[4].strText), "The file " + m_folder.Native("missing/folder/result.htm") +
                                                 " could not be written. The folder does not exist.");
  EXPECT_FALSE(m_folder.Exists("missing"));
}

// The page under a full disk (the page was cut where the buffer was first
// written, the old page gone, and the page reported written), a read-only
// folder, a folder in the page's place and a link: the old page stays and the
// failure is shown, or the file behind the link gets the whole page.
TEST_F(HtmlWriterTest, APageKeepsTheOldOneUnderFaults) {
  g_pLanguage = nullptr;
  const auto page = [](const std::filesystem::path& target) {
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK).OnMessageBox(IDOK);
    int nClosed = 0;
    {
      CHtmlFile file;
      file.Open(testsupport::WinPath(target), L"Page");
      for (int i = 0; i < 200; ++i) file.WriteParagraph(L"A paragraph long enough to fill the writer's buffers.", 2, L"left");
      nClosed = file.Close();
    }
    script.Clear();
    // Every failure is shown, once.
    EXPECT_EQ(script.Shown().size(), nClosed == 1 ? 0u : 1u);
    return nClosed == 1;
  };
  testsupport::ExpectWriterKeepsOldFile({"page", "result.htm", page, [](const std::string& bytes) {
                                           return U8(ReadPage(bytes)).ends_with("</p></html>");
                                         }});
}

}  // namespace html_writer_test
