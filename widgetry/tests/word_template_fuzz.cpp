// Bounded random-mutation test of the word-processor template reader under
// AddressSanitizer and UBSan (the reader and writer are compiled into this
// test): the program folder's templates and a small one with a cover page,
// their body and styles damaged (raw damage, numbers no page or table can
// have, elements added, removed or repeated) or the package's bytes damaged,
// are refused or give a document that takes what the reports write into it
// and is saved complete, every part well-formed XML. The generator is seeded,
// so a failure repeats.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Mutate.h"
#include "PackageParts.h"
#include "Packages.h"
#include "WordAutomation.h"
#include "testsupport/PictureFiles.h"
#include "testsupport/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The parts of a package.
std::map<std::string, std::string> ReadParts(const fs::path& path) {
  std::map<std::string, std::string> parts;
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (za == nullptr) return parts;
  for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
    zip_stat_t st;
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
    std::string data(static_cast<size_t>(st.size), '\0');
    if (zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0)) {
      zip_fread(f, data.data(), st.size);
      zip_fclose(f);
    }
    parts[st.name] = data;
  }
  zip_discard(za);
  return parts;
}

// Values of attributes: sizes, spans, merges, styles and names that no page
// or table can have.
const std::vector<std::string> kValues = {"", "-1", "0", "63", "64", "99999999999", "2147483647", "-2147483648",
                                          "9999999999999999999999", "1e3", "abc", "restart", "continue", "page",
                                          "landscape", "_GoBack", "JobName", "Date", "TITLE2", "&amp;&lt;",
                                          std::string(100000, 'A')};

// Elements of a body: paragraphs, runs, breaks, bookmarks, tables and cells,
// sections.
const std::vector<std::string> kElements = {
    "<w:p><w:r><w:t>x</w:t></w:r></w:p>", "<w:r><w:br w:type=\"page\"/></w:r>",
    "<w:bookmarkStart w:id=\"9\" w:name=\"Revision\"/>", "<w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>",
    "<w:tbl/>", "<w:tr/>", "<w:tc><w:tcPr><w:gridSpan w:val=\"64\"/><w:vMerge/></w:tcPr><w:p/></w:tc>",
    "<w:sectPr><w:pgSz w:w=\"99999999999\" w:h=\"0\"/><w:pgMar w:left=\"40000\" w:right=\"40000\"/></w:sectPr>",
    "<w:pPr><w:pStyle w:val=\"Missing\"/><w:jc w:val=\"end\"/></w:pPr>", "<w:b/>", "<w:t>&#xD7FF;</w:t>",
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"\"/>"};

// What the reports do with a document: fill the bookmarks, copy the model
// table's borders, add and fill a table with merges, break to a landscape
// section, add a picture, fit a table.
void FillLikeAReport(Word::_Document& doc, const CString& picture) {
  Word::Bookmarks marks = doc.GetBookmarks();
  for (int i = 1; i <= marks.GetCount() && i <= 8; ++i) marks.Item(i).GetRange().InsertAfter(L"Job & Hall \u00D8");
  Word::Range end = doc.GetCharacters().Last();
  end.InsertAfter(L"Heading\n");
  end.SetStyle(L"TITLE 2");
  end.Collapse(Word::wdCollapseEnd);
  Word::Tables tables = doc.GetTables();
  Word::Table table = tables.Add(doc.GetCharacters().Last(), 3, 4);
  Word::Table model = tables.Item(1);
  table.SetBorders(model.GetBorders());
  table.GetRows().GetFirst().SetHeadingFormat(model.GetRows().GetFirst().GetHeadingFormat());
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 4; ++c) table.GetCell(r, c).GetRange().SetText(r == 2 ? L"Dimension(mm)\nW x H" : L"12.5");
  table.GetCell(1, 1).Merge(table.GetCell(1, 3));
  table.GetCell(2, 2).Merge(table.GetCell(3, 2));
  for (int c = 1; c <= model.GetColumns().GetCount() && c <= 8; ++c)
    model.GetCell(1, c).GetRange().SetText(L"model cell");
  doc.GetCharacters().Last().InsertBreak(Word::wdSectionBreakEvenPage);
  Word::Sections sections = doc.GetSections();
  sections.Item(sections.GetCount()).GetPageSetup().SetOrientation(Word::wdOrientLandscape);
  Word::InlineShape shape = doc.GetInlineShapes().AddPicture(picture, doc.GetCharacters().Last());
  shape.SetWidth(651);
  shape.SetHeight(279);
  table.GetColumns().AutoFit();
  model.Delete();
}

class WordTemplateFuzz : public testsupport::TempFolderTest {};

TEST_F(WordTemplateFuzz, DamagedTemplatesAreRefusedOrGiveCompleteDocuments) {
  std::vector<std::map<std::string, std::string>> seeds{widgetry_tests::CoverTemplateParts()};
  for (const char* name : {"VRF Selection Result.dot", "Capacity WordTable.dot", "Capacity Table_German.dot"}) {
    seeds.push_back(ReadParts(fs::current_path() / "result" / name));
    ASSERT_TRUE(seeds.back().count("word/document.xml")) << name;
  }
  Write("diagram.emf", testsupport::MetafileFile(2540, 1270));
  Write("diagram.bmp", testsupport::BitmapFile(400, 300, false));
  const CString picture = Win("diagram.emf");
  std::mt19937 rng(1216);
  auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  const std::vector<unsigned char> interesting{0, 'P', 'K', 0xFF, 0x7F, '<', '>'};
  int nDocuments = 0;
  for (int n = 0; n < fuzz::Cases(300); ++n) {
    std::map<std::string, std::string> parts = seeds[pick(seeds.size())];
    // Mostly the body, else the styles or the section of the package.
    const char* part = pick(4) == 0 ? "word/styles.xml" : "word/document.xml";
    parts[part] = fuzz::MutatedXml(parts[part], rng, kValues, kElements);
    ASSERT_TRUE(widgetry_tests::WritePackage(Native("damaged.dotx"), parts));
    if (pick(8) == 0) Write("damaged.dotx", fuzz::Mutated(Read("damaged.dotx"), rng, interesting));
    Word::_Application app;
    ASSERT_TRUE(app.CreateDispatch(L"Word.Application"));
    Word::_Document doc = app.GetDocuments().Add(Win("damaged.dotx"));
    if (!doc.IsValid()) continue;
    ++nDocuments;
    FillLikeAReport(doc, picture);
    ASSERT_TRUE(doc.SaveAs(Win("out.docx"))) << "case " << n;
    ASSERT_TRUE(fuzz::PartsAreWellFormed(Native("out.docx"))) << "case " << n;
    doc.Close();
  }
  // Most damaged templates are still templates, so that the writing sees them.
  EXPECT_GT(nDocuments, fuzz::Cases(300) / 3);
}

}  // namespace
