// The word-processor wrappers: a document made from the capacity-table
// template, filled as the capacity tables fill it, written as .docx when the
// application is made visible and handed to the opener.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "WordAutomation.h"
#include "testsupport/TempFolder.h"
#include "win/paths.h"
#include "win/shell.h"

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
    Write("opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + Native("opened.txt") + "'\n");
    ::chmod(Native("opener.sh").c_str(), 0755);
    port::SetShellOpener(Native("opener.sh"));
  }
  void TearDown() override {
    port::SetShellOpener("");
    if (m_oldTmp.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", m_oldTmp.c_str(), 1);
  }
  // The opener runs on its own: its note is awaited until its line is complete.
  std::string Opened() {
    for (int i = 0; i < 2000; ++i) {
      const std::string text = Exists("opened.txt") ? Read("opened.txt") : std::string();
      if (!text.empty() && text.back() == '\n') return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::string();
  }
  // Tests run in the program folder, where the build puts the templates.
  static CString Template() {
    return CString(port::WindowsPath((std::filesystem::current_path() / "result" / "Capacity WordTable.dot").string()).c_str());
  }

  std::string m_oldTmp;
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
  EXPECT_EQ(Opened(), port::NativePath(written.GetString()) + "\n");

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

  // A temporary folder that cannot hold the document (a file stands in its
  // place): the document is not shown.
  Word::_Document doc = app.GetDocuments().Add(Template());
  ASSERT_TRUE(doc.IsValid());
  setenv("TMPDIR", Native("plain.dot").c_str(), 1);
  EXPECT_FALSE(app.SetVisible(TRUE));
  EXPECT_TRUE(doc.GetFullName().IsEmpty());
  EXPECT_FALSE(Exists("opened.txt"));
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
