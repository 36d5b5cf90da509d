// The word-processor wrappers: a document made from the capacity-table
// template, filled as the capacity tables fill it, written as .docx when the
// application is made visible and handed to the opener.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <map>

#include "Packages.h"
#include "WordAutomation.h"
#include "testsupport/Environment.h"
#include "testsupport/Opener.h"
#include "testsupport/TempFolder.h"
#include "win/paths.h"
#include "testsupport/PictureFiles.h"

namespace {

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + what.size())) n++;
  return n;
}

// Documents go to the test's folder; the opener only notes what it was given.
class WordDocument : public testsupport::TempFolderTest {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TMPDIR");
    m_oldTmp = old ? old : "";
    MakeFolder("tmp");
    setenv("TMPDIR", Native("tmp").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", Native("tmp").c_str(), 1);  // the documents shown go there too
  }
  void TearDown() override {
    unsetenv("XDG_DOCUMENTS_DIR");
    if (m_oldTmp.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", m_oldTmp.c_str(), 1);
  }
  // Tests run in the program folder, where the build puts the templates.
  static CString Template() {
    return CString(port::WindowsPath((std::filesystem::current_path() / "result" / "Capacity WordTable.dot").string()).c_str());
  }

  std::string m_oldTmp;
  testsupport::RecordingOpener m_opener{Path()};
};

// The steps the capacity tables take for one titled table.
void AddTitledTable(Word::_Document& doc, Word::Range& range, const CString& title, int nRows, int nCols) {
  range.InsertAfter(title + L"\n");
  const CString style = range.GetStyle();
  range.SetStyle(L"TITLE 2");
  range.Collapse(Word::wdCollapseEnd);
  range.SetStyle(style);
  Word::Tables tables = doc.GetTables();
  Word::Table table = tables.Add(range, nRows, nCols);
  Word::Table sample = tables.Item(1);
  table.SetBorders(sample.GetBorders());
  table.GetRows().GetFirst().SetHeadingFormat(sample.GetRows().GetFirst().GetHeadingFormat());
  table.GetRows().GetFirst().GetRange().SetBold(TRUE);
  range = doc.GetCharacters().Last();
  range.Collapse(Word::wdCollapseEnd);
  for (int r = 1; r <= nRows; r++)
    for (int c = 1; c <= nCols; c++) {
      CString s;
      s.Format(L"%s %d.%d", title.GetString(), r, c);
      table.GetCell(r, c).GetRange().SetText(s);
    }
}

TEST_F(WordDocument, TitledTablesCopyTheSampleAndTheDocumentGoesToTheOpener) {
  Word::_Application app;
  ASSERT_FALSE(app.CreateDispatch(L"Excel.Application"));
  ASSERT_TRUE(app.CreateDispatch(L"Word.Application"));
  ASSERT_TRUE(app.SetVisible(TRUE));  // nothing to show yet
  Word::_Document doc = app.GetDocuments().Add(Template());
  ASSERT_TRUE(doc.IsValid());
  ASSERT_EQ(doc.GetTables().GetCount(), 1);
  Word::Table sample = doc.GetTables().Item(1);
  EXPECT_TRUE(sample.GetRows().GetFirst().GetHeadingFormat());
  EXPECT_EQ(sample.GetCell(1, 1).GetRange().GetText(), L"Sample\r\a");
  EXPECT_EQ(sample.GetCell(2, 1).GetRange().GetText(), L"\r\a");  // an empty cell: only its end mark

  Word::Range range = doc.GetCharacters().Last();
  EXPECT_EQ(range.GetStyle(), L"Normal");
  AddTitledTable(doc, range, L"HPX-224_C", 3, 4);
  AddTitledTable(doc, range, L"Ä & <ö>", 2, 2);  // texts with XML's own characters
  ASSERT_EQ(doc.GetTables().GetCount(), 3);
  doc.GetTables().Item(1).Delete();
  EXPECT_EQ(doc.GetTables().GetCount(), 2);
  EXPECT_FALSE(sample.IsValid());
  EXPECT_TRUE(doc.GetFullName().IsEmpty());

  ASSERT_TRUE(app.SetVisible(TRUE));
  const CString written = doc.GetFullName();
  ASSERT_FALSE(written.IsEmpty());
  EXPECT_NE(written.Find(L"Capacity WordTable "), -1);
  EXPECT_EQ(written.Right(5), L".docx");
  EXPECT_EQ(m_opener.Opened(), std::vector<std::string>{port::NativePath(written.GetString())});

  std::string xml, types, styles;
  ASSERT_TRUE(Word::ReadPackagePart(written, "word/document.xml", xml));
  ASSERT_TRUE(Word::ReadPackagePart(written, "[Content_Types].xml", types));
  ASSERT_TRUE(Word::ReadPackagePart(written, "word/styles.xml", styles));
  EXPECT_EQ(Count(xml, "<w:tbl>"), 2u);
  EXPECT_EQ(Count(xml, "<w:pStyle w:val=\"TITLE2\"/>"), 2u);
  EXPECT_EQ(Count(xml, "<w:tblHeader/>"), 2u);
  EXPECT_EQ(Count(xml, "w:color=\"34AECC\""), 12u);  // six borders of each table
  EXPECT_EQ(Count(xml, "Sample"), 0u);
  EXPECT_NE(xml.find("HPX-224_C</w:t>"), std::string::npos);
  EXPECT_NE(xml.find("<w:b/></w:rPr><w:t xml:space=\"preserve\">HPX-224_C 1.1</w:t>"), std::string::npos);
  EXPECT_NE(xml.find("<w:t xml:space=\"preserve\">HPX-224_C 2.1</w:t>"), std::string::npos);
  EXPECT_NE(xml.find("\xC3\x84 &amp; &lt;\xC3\xB6&gt;"), std::string::npos);
  EXPECT_NE(types.find("wordprocessingml.document.main+xml"), std::string::npos);
  EXPECT_EQ(types.find("template.main+xml"), std::string::npos);
  EXPECT_NE(styles.find("TITLE 2"), std::string::npos);
  // Shown once: a second Visible writes nothing new.
  ASSERT_TRUE(app.SetVisible(TRUE));
  EXPECT_EQ(doc.GetFullName(), written);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Native("tmp")), {}), 1);
}

// A table of 24 number columns: smaller text, every column at least as wide as
// its longest number at that size, and the table within the page's text width.
TEST_F(WordDocument, AWideTableFitsThePageWithoutBreakingANumber) {
  Word::_Application app;
  ASSERT_TRUE(app.CreateDispatch(L"Word.Application"));
  Word::_Document doc = app.GetDocuments().Add(Template());
  ASSERT_TRUE(doc.IsValid());
  Word::Range range = doc.GetCharacters().Last();
  const int nCols = 24;
  Word::Table table = doc.GetTables().Add(range, 3, nCols);
  table.GetRows().GetFirst().SetHeadingFormat(TRUE);
  for (int c = 1; c <= nCols; c++) {
    table.GetCell(1, c).GetRange().SetText(L"Water_Inlet_Temperature");
    table.GetCell(2, c).GetRange().SetText(L"1234.56");
    table.GetCell(3, c).GetRange().SetText(L"-12.5");
  }
  doc.GetTables().Item(1).Delete();
  ASSERT_TRUE(app.SetVisible(TRUE));
  std::string xml;
  ASSERT_TRUE(Word::ReadPackagePart(doc.GetFullName(), "word/document.xml", xml));
  // The template's text width: a landscape A4 page less its margins.
  const long nTextWidth = 16838 - 850 - 850;
  const size_t nSize = xml.find("<w:sz w:val=\"");
  ASSERT_NE(nSize, std::string::npos) << "the text is set smaller";
  const int nHalfPoints = std::atoi(xml.c_str() + nSize + 13);
  EXPECT_LT(nHalfPoints, 22);
  EXPECT_GE(nHalfPoints, 12);
  std::vector<int> widths;
  for (size_t pos = xml.find("<w:gridCol w:w=\""); pos != std::string::npos; pos = xml.find("<w:gridCol w:w=\"", pos + 1))
    widths.push_back(std::atoi(xml.c_str() + pos + 16));
  ASSERT_EQ(widths.size(), static_cast<size_t>(nCols));
  long nTotal = 0;
  for (int w : widths) {
    // Seven digits of a sans-serif face (0.56 of the size each) at that size,
    // with the cell's margins.
    EXPECT_GE(w, 7 * nHalfPoints * 28 / 5 + 2 * 57);
    nTotal += w;
  }
  EXPECT_LE(nTotal, nTextWidth);
  EXPECT_NE(xml.find("<w:tblLayout w:type=\"fixed\"/>"), std::string::npos);
}

TEST_F(WordDocument, WhatIsNoTemplateGivesNoDocumentAndAFailedWriteIsReported) {
  Word::_Application app;
  ASSERT_TRUE(app.CreateDispatch(L"Word.Application"));
  Write("plain.dot", "not a package");
  EXPECT_FALSE(app.GetDocuments().Add(Win("missing.dot")).IsValid());
  EXPECT_FALSE(app.GetDocuments().Add(Win("plain.dot")).IsValid());
  EXPECT_EQ(app.GetDocuments().GetCount(), 0);
  // Changes through a handle to nothing are ignored.
  Word::_Document none;
  none.GetTables().Item(1).Delete();
  none.GetCharacters().Last().InsertAfter(L"x");

  // A documents folder that cannot hold the document (a file stands in its
  // place): the document is not shown, and says where it was to go and why.
  Word::_Document doc = app.GetDocuments().Add(Template());
  ASSERT_TRUE(doc.IsValid());
  setenv("XDG_DOCUMENTS_DIR", Native("plain.dot").c_str(), 1);
  EXPECT_FALSE(app.SetVisible(TRUE));
  EXPECT_TRUE(doc.GetFullName().IsEmpty());
  CString szNotWritten;
  EXPECT_EQ(doc.GetWriteError(&szNotWritten), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(port::NativePath(szNotWritten.GetString()).rfind(Native("plain.dot") + "/Capacity WordTable ", 0), 0u);
  EXPECT_EQ(m_opener.Opened(), std::vector<std::string>());
}

}  // namespace

// Breaks end pages and sections; each section keeps its own orientation, and
// the blank document is saved where it is asked to be.
TEST_F(WordDocument, SectionsTurnOnTheirOwnAndTheDocumentIsSavedAtItsPath) {
  Word::_Application app;
  ASSERT_TRUE(app.CreateDispatch(L"Word.Application"));
  Word::_Document doc = app.GetDocuments().Add(L"");
  ASSERT_TRUE(doc.IsValid());
  auto end = [&] { return doc.GetCharacters().Last(); };
  end().InsertAfter(L"first page\n");
  end().InsertBreak(Word::wdPageBreak);
  end().InsertAfter(L"second page\n");
  end().InsertBreak(Word::wdSectionBreakNextPage);
  end().InsertAfter(L"wide page\n");
  Word::Sections sections = doc.GetSections();
  ASSERT_EQ(sections.GetCount(), 2);
  sections.Item(2).GetPageSetup().SetOrientation(Word::wdOrientLandscape);
  EXPECT_EQ(sections.Item(1).GetPageSetup().GetOrientation(), Word::wdOrientPortrait);
  EXPECT_FALSE(doc.GetInlineShapes().AddPicture(Win("missing.emf"), end()).IsValid());
  const CString path = Win("saved.docx");
  ASSERT_TRUE(doc.SaveAs(path));
  std::string xml;
  ASSERT_TRUE(Word::ReadPackagePart(path, "word/document.xml", xml));
  const size_t first = xml.find("first page"), pageBreak = xml.find("<w:br w:type=\"page\"/>"),
               second = xml.find("second page"), sectionEnd = xml.find("<w:pPr><w:sectPr>"), wide = xml.find("wide page"),
               landscape = xml.find("w:orient=\"landscape\"");
  EXPECT_LT(first, pageBreak);
  EXPECT_LT(pageBreak, second);
  EXPECT_LT(second, sectionEnd);
  EXPECT_LT(sectionEnd, wide);
  EXPECT_LT(wide, landscape);
  EXPECT_NE(landscape, std::string::npos);
  EXPECT_FALSE(doc.SaveAs(Win("nofolder\\x.docx")));
}

namespace {

bool WriteCoverTemplate(const std::string& path) {
  return widgetry_tests::WritePackage(path, widgetry_tests::CoverTemplateParts());
}

// The XML of the cell elements (w:tc) of a document, in order.
std::vector<std::string> CellsXml(const std::string& xml) {
  std::vector<std::string> cells;
  for (size_t pos = xml.find("<w:tc>"); pos != std::string::npos; pos = xml.find("<w:tc>", pos + 1))
    cells.push_back(xml.substr(pos, xml.find("</w:tc>", pos) - pos));
  return cells;
}

}  // namespace

// Merges across make spanned cells, merges down vertical merges; cells are
// then counted as they stand, the grid keeps its columns, texts move into the
// merged cell, and alignment and auto-fit reach the file.
TEST_F(WordDocument, MergedCellsAreCountedAsTheyStand) {
  Word::_Application app;
  ASSERT_TRUE(app.CreateDispatch(L"Word.Application"));
  Word::_Document doc = app.GetDocuments().Add(L"");
  Word::Table t = doc.GetTables().Add(doc.GetCharacters().Last(), 3, 4);
  for (int r = 1; r <= 3; r++)
    for (int c = 1; c <= 4; c++) {
      CString s;
      s.Format(L"%d%d", r, c);
      t.GetCell(r, c).GetRange().SetText(s);
    }
  Word::Cell gone = t.GetCell(1, 2);
  t.GetCell(1, 1).Merge(t.GetCell(1, 3));  // across: 11 12 13 become one cell
  EXPECT_FALSE(gone.IsValid());
  gone.GetRange().SetText(L"ignored");
  EXPECT_EQ(t.GetColumns().GetCount(), 4);
  EXPECT_EQ(t.GetCell(1, 1).GetRange().GetText(), L"11\r12\r13\r\a");
  EXPECT_EQ(t.GetCell(1, 2).GetRange().GetText(), L"14\r\a");
  EXPECT_FALSE(t.GetCell(1, 3).IsValid());
  t.GetCell(2, 2).GetRange().SetText(L"");
  t.GetCell(2, 2).Merge(t.GetCell(3, 2));  // down: an empty top takes 32
  EXPECT_EQ(t.GetCell(2, 2).GetRange().GetText(), L"32\r\a");
  EXPECT_FALSE(t.GetCell(3, 2).IsValid());  // merged into the cell above: kept in the count, not reachable
  EXPECT_EQ(t.GetCell(3, 3).GetRange().GetText(), L"33\r\a");
  t.GetCell(2, 3).Merge(t.GetCell(3, 3));  // a second column merged down beside the first
  EXPECT_EQ(t.GetCell(2, 3).GetRange().GetText(), L"23\r33\r\a");
  t.GetCell(2, 3).Merge(t.GetCell(1, 2));  // a block that cuts through the spanned cell: nothing happens
  EXPECT_EQ(t.GetCell(1, 2).GetRange().GetText(), L"14\r\a");
  EXPECT_EQ(t.GetCell(2, 3).GetRange().GetText(), L"23\r33\r\a");

  Word::Range cell = t.GetCell(3, 4).GetRange();
  Word::ParagraphFormat format = cell.GetParagraphFormat();
  EXPECT_EQ(format.GetAlignment(), Word::wdAlignParagraphLeft);
  format.SetAlignment(Word::wdAlignParagraphRight);
  cell.SetParagraphFormat(format);
  EXPECT_EQ(cell.GetParagraphFormat().GetAlignment(), Word::wdAlignParagraphRight);
  t.GetCell(1, 1).GetRange().SetText(L"Dimension(mm)\nW x H x D");
  t.GetColumns().AutoFit();

  const CString path = Win("merged.docx");
  ASSERT_TRUE(doc.SaveAs(path));
  std::string xml;
  ASSERT_TRUE(Word::ReadPackagePart(path, "word/document.xml", xml));
  const std::vector<std::string> cells = CellsXml(xml);
  ASSERT_EQ(cells.size(), 2u + 4u + 4u);  // row 1: the spanned cell and 14
  EXPECT_NE(cells[0].find("<w:gridSpan w:val=\"3\"/>"), std::string::npos);
  EXPECT_NE(cells[0].find(">Dimension(mm)</w:t><w:br/><w:t xml:space=\"preserve\">W x H x D<"), std::string::npos);
  EXPECT_NE(cells[3].find("<w:vMerge w:val=\"restart\"/>"), std::string::npos);
  for (size_t i : {7u, 8u}) {
    EXPECT_NE(cells[i].find("<w:vMerge/>"), std::string::npos);
    EXPECT_EQ(cells[i].find("<w:t xml"), std::string::npos);
  }
  EXPECT_NE(cells[9].find("<w:jc w:val=\"right\"/>"), std::string::npos);
  EXPECT_NE(xml.find("<w:tblLayout w:type=\"autofit\"/>"), std::string::npos);
}

// Section breaks carry their kind into the section they begin; pictures are
// media parts; bookmarks of the template are found in order and written back;
// a table copied from a second, closed application pastes as often as asked.
TEST_F(WordDocument, BreaksPicturesBookmarksAndTheOwnClipboard) {
  ASSERT_TRUE(WriteCoverTemplate(Native("cover.dotx")));
  Write("diagram.bmp", testsupport::BitmapFile(400, 300, false));
  Write("diagram.emf", testsupport::MetafileFile(2540, 1270));  // one inch by half an inch
  Word::_Application app;
  ASSERT_TRUE(app.CreateDispatch(L"Word.Application"));
  Word::_Document doc = app.GetDocuments().Add(Win("cover.dotx"));
  ASSERT_TRUE(doc.IsValid());

  Word::Bookmarks marks = doc.GetBookmarks();
  ASSERT_EQ(marks.GetCount(), 2);
  EXPECT_EQ(marks.Item(1).GetName(), L"JobName");
  EXPECT_EQ(marks.Item(2).GetName(), L"Date");
  EXPECT_FALSE(marks.Item(3).IsValid());
  Word::Range at = marks.Item(1).GetRange();
  at.InsertAfter(L"Tower & Hall");

  // A second application copies the table of a file and goes away.
  {
    Word::_Application other;
    ASSERT_TRUE(other.CreateDispatch(L"Word.Application"));
    Word::_Document source = other.GetDocuments().Add(Win("cover.dotx"));
    source.GetTables().Item(1).GetRange().Copy();
    source.Close();
    EXPECT_FALSE(source.IsValid());
    other.Quit();
    EXPECT_EQ(other.GetDocuments().GetCount(), 0);
  }
  Word::Range end = doc.GetCharacters().Last();
  end.Paste();
  end.Paste();
  EXPECT_EQ(doc.GetTables().GetCount(), 3);
  EXPECT_EQ(doc.GetTables().Item(3).GetCell(1, 2).GetRange().GetText(), L"b\r\a");

  end = doc.GetCharacters().Last();
  end.InsertBreak(Word::wdSectionBreakEvenPage);
  doc.GetSections().Item(doc.GetSections().GetCount()).GetPageSetup().SetOrientation(Word::wdOrientLandscape);
  Word::InlineShape bmp = doc.GetInlineShapes().AddPicture(Win("diagram.bmp"), FALSE, TRUE, end);
  ASSERT_TRUE(bmp.IsValid());
  EXPECT_FLOAT_EQ(bmp.GetWidth(), 300.0f);
  EXPECT_FLOAT_EQ(bmp.GetHeight(), 225.0f);
  Word::Range after = bmp.GetRange();
  after.Collapse(Word::wdCollapseEnd);
  after.InsertAfter(L"after the picture\n");
  after.Collapse(Word::wdCollapseEnd);
  after.InsertBreak(Word::wdSectionBreakNextPage);
  doc.GetSections().Item(doc.GetSections().GetCount()).GetPageSetup().SetOrientation(Word::wdOrientPortrait);
  ASSERT_TRUE(doc.GetInlineShapes().AddPicture(Win("diagram.emf"), doc.GetCharacters().Last()).IsValid());
  ASSERT_EQ(doc.GetInlineShapes().GetCount(), 2);
  EXPECT_NEAR(doc.GetInlineShapes().Item(2).GetWidth(), 72.0f, 0.01f);
  EXPECT_EQ(doc.GetSections().GetCount(), 3);
  EXPECT_EQ(doc.GetSections().Item(1).GetPageSetup().GetOrientation(), Word::wdOrientPortrait);
  EXPECT_EQ(doc.GetSections().Item(2).GetPageSetup().GetOrientation(), Word::wdOrientLandscape);

  const CString path = Win("report.docx");
  ASSERT_TRUE(doc.SaveAs(path));
  std::string xml, bmpPart, emfPart, rels;
  ASSERT_TRUE(Word::ReadPackagePart(path, "word/document.xml", xml));
  ASSERT_TRUE(Word::ReadPackagePart(path, "word/media/picture1.bmp", bmpPart));
  ASSERT_TRUE(Word::ReadPackagePart(path, "word/media/picture2.emf", emfPart));
  ASSERT_TRUE(Word::ReadPackagePart(path, "word/_rels/document.xml.rels", rels));
  EXPECT_EQ(bmpPart, testsupport::BitmapFile(400, 300, false));
  EXPECT_NE(rels.find("media/picture2.emf"), std::string::npos);
  EXPECT_NE(xml.find(">Job: </w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"JobName\"/><w:bookmarkEnd w:id=\"0\"/>"
                     "<w:r><w:t xml:space=\"preserve\">Tower &amp; Hall<"),
            std::string::npos);
  EXPECT_EQ(xml.find("_GoBack"), std::string::npos);
  EXPECT_EQ(Count(xml, "<w:tbl>"), 3u);
  // Section 1 ends portrait, section 2 begins on an even page in landscape,
  // section 3 on the next page in portrait.
  std::vector<std::string> sections;
  for (size_t pos = xml.find("<w:sectPr"); pos != std::string::npos; pos = xml.find("<w:sectPr", pos + 1))
    sections.push_back(xml.substr(pos, xml.find("</w:sectPr>", pos) - pos));
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[0].find("<w:type"), std::string::npos);
  EXPECT_EQ(sections[0].find("landscape"), std::string::npos);
  EXPECT_NE(sections[1].find("<w:type w:val=\"evenPage\"/><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>"),
            std::string::npos);
  EXPECT_NE(sections[2].find("<w:type w:val=\"nextPage\"/><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"), std::string::npos);
  const size_t picture = xml.find("picture1.bmp"), text = xml.find("after the picture");
  EXPECT_LT(picture, text);
  EXPECT_LT(xml.find("<w:sectPr"), picture);
}

// Page sizes a template gives that no page can have (ten digits and more,
// margins that pass the page, values at the edge of int), and a section with
// a very long attribute: the document is still made, at the default A4 page
// with 1-inch margins, and the template's table spans that page's text width,
// in the portrait section and in the landscape one that follows.
TEST_F(WordDocument, PageSizesNoPageCanHaveTakeTheDefaults) {
  const struct {
    const char* szName;
    std::string section;
  } cases[] = {
      {"ten digits", "<w:pgSz w:w=\"9999999999\" w:h=\"16838\"/>"},
      {"twenty digits", "<w:pgSz w:w=\"99999999999999999999\" w:h=\"99999999999999999999\"/>"},
      {"margins past int", "<w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:left=\"2147483647\" w:right=\"2147483647\"/>"},
      {"page at the edge of int", "<w:pgSz w:w=\"2147483647\" w:h=\"2147483647\"/><w:pgMar w:left=\"1440\" w:right=\"1440\"/>"},
      {"an attribute of 200,000 characters",
       "<w:pgSz w:w=\"11906\" w:h=\"16838\" w:code=\"" + std::string(200000, 'A') + "\"/><w:pgMar w:left=\"1440\" w:right=\"1440\"/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szName);
    ASSERT_TRUE(widgetry_tests::WritePackage(Native("pages.dotx"), widgetry_tests::CoverTemplateParts(c.section)));
    Word::_Application app;
    ASSERT_TRUE(app.CreateDispatch(L"Word.Application"));
    Word::_Document doc = app.GetDocuments().Add(Win("pages.dotx"));
    ASSERT_TRUE(doc.IsValid());
    Word::Range end = doc.GetCharacters().Last();
    end.InsertBreak(Word::wdSectionBreakNextPage);
    doc.GetSections().Item(2).GetPageSetup().SetOrientation(Word::wdOrientLandscape);
    Word::Table wide = doc.GetTables().Add(doc.GetCharacters().Last(), 2, 2);
    wide.GetCell(1, 1).GetRange().SetText(L"Capacity");
    ASSERT_TRUE(doc.SaveAs(Win("pages.docx")));
    std::string xml;
    ASSERT_TRUE(Word::ReadPackagePart(Win("pages.docx"), "word/document.xml", xml));
    // The template's table across the portrait text width; the page sizes written.
    EXPECT_NE(xml.find("<w:tblW w:w=\"9026\" w:type=\"dxa\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<w:pgSz w:w=\"11906\" w:h=\"16838\""), std::string::npos);
    EXPECT_NE(xml.find("<w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>"), std::string::npos);
  }
}

// A template on A4 or on Letter prints on the paper of the desktop's locale,
// turned as it was: Letter in the United States (a locale not installed here
// too), A4 in Germany; a template on another paper (A3) keeps it.
TEST_F(WordDocument, TheTemplatesPaperBecomesTheDesktops) {
  const std::string kA4 = "<w:pgSz w:w=\"11906\" w:h=\"16838\"/>", kLetter = "<w:pgSz w:w=\"12240\" w:h=\"15840\"/>";
  const std::string kA3 = "<w:pgSz w:w=\"16838\" w:h=\"23811\"/>";
  const struct {
    const char* szLocale;
    std::string section, expected;
  } cases[] = {
      {"en_US.UTF-8", kA4, kLetter},
      {"en_US.UTF-8", "<w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>",
       "<w:pgSz w:w=\"15840\" w:h=\"12240\" w:orient=\"landscape\"/>"},
      {"en_US.UTF-8", kLetter, kLetter},
      {"de_DE.UTF-8", kLetter, kA4},
      {"ru_RU.UTF-8", kA4, kA4},
      {"en_US.UTF-8", kA3, kA3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.szLocale) + " " + c.section);
    testsupport::ScopedEnvironment locale("LC_ALL", c.szLocale);
    ASSERT_TRUE(widgetry_tests::WritePackage(Native("paper.dotx"), widgetry_tests::CoverTemplateParts(c.section)));
    Word::_Application app;
    ASSERT_TRUE(app.CreateDispatch(L"Word.Application"));
    Word::_Document doc = app.GetDocuments().Add(Win("paper.dotx"));
    ASSERT_TRUE(doc.IsValid());
    ASSERT_TRUE(doc.SaveAs(Win("paper.docx")));
    std::string xml;
    ASSERT_TRUE(Word::ReadPackagePart(Win("paper.docx"), "word/document.xml", xml));
    EXPECT_NE(xml.find(c.expected), std::string::npos) << xml.substr(xml.find("<w:sectPr"));
  }
}

// A template whose package lacks its content types, or one of whose XML
// parts (read or only passed on) is not well-formed, is refused: a document
// made from it would be one that no reader opens.
TEST_F(WordDocument, TemplatesWithADamagedPartAreRefused) {
  const struct {
    const char* szName;
    const char* szPart;
    const char* szContent;  // null: the part taken out
  } cases[] = {
      {"no content types", "[Content_Types].xml", nullptr},
      {"styles cut short", "word/styles.xml", "<?xml version=\"1.0\"?><w:styles xmlns:w=\"x\"><w:style"},
      {"a part passed on unread", "word/settings.xml", "<a><b></a>"},
      {"relationships cut short", "word/_rels/document.xml.rels", "<Relationships"},
  };
  Word::_Application app;
  ASSERT_TRUE(app.CreateDispatch(L"Word.Application"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szName);
    std::map<std::string, std::string> parts = widgetry_tests::CoverTemplateParts();
    if (c.szContent == nullptr)
      parts.erase(c.szPart);
    else
      parts[c.szPart] = c.szContent;
    ASSERT_TRUE(widgetry_tests::WritePackage(Native("damaged.dotx"), parts));
    EXPECT_FALSE(app.GetDocuments().Add(Win("damaged.dotx")).IsValid());
  }
  EXPECT_EQ(app.GetDocuments().GetCount(), 0);
  ASSERT_TRUE(widgetry_tests::WritePackage(Native("cover.dotx"), widgetry_tests::CoverTemplateParts()));
  EXPECT_TRUE(app.GetDocuments().Add(Win("cover.dotx")).IsValid());
}
