// Bounded random-mutation test of the report engine's template reader under
// AddressSanitizer and UBSan (the reader and the outputs are compiled into
// this test): the program folder's templates and one that uses every block,
// damaged byte by byte and with pieces of templates spliced in, give no
// report or a report that every output writes completely, the parts of the
// word-processor document and the workbook well-formed XML. The generator is
// seeded, so a failure repeats.
#include <gtest/gtest.h>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Mutate.h"
#include "PackageParts.h"
#include "Output.h"
#include "ReportModel.h"
#include "testsupport/PictureFiles.h"
#include "testsupport/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace gridpack;

const char kEveryBlock[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<report orientation="landscape">
  <heading parameter="Titlemain"/>
  <heading/>
  <text>Notes &amp; more</text>
  <table>
    <column field="Field1" parameter="Parameter1" width="12.5" align="right"/>
    <column field="Field2" head="Model" unit="Unit" width="40" align="center"/>
    <column field="Field3" width="5000"/>
  </table>
  <picture box="PictureBox1" width="180" height="90"/>
  <total field="Field3" label="Parameter10"/>
</report>)";

// Elements a template may gain, each well-formed: blocks and columns with
// numbers no length can have, texts with what XML cannot hold as references.
const std::vector<std::string> kElements = {
    "<table><column field=\"Field2\" width=\"1e308\"/></table>", "<column field=\"Field1\" width=\"-0\"/>",
    "<picture box=\"PictureBox1\" width=\"1000\" height=\"1000\"/>", "<heading parameter=\"Huge\"/>",
    "<total field=\"Field9\" label=\"Parameter10\"/>", "<text><![CDATA[<x>]]></text>", "<unknown a=\"b\"/>",
    "<table/>", "<picture/>", "<total/>", "<text/>", "<heading/>", "<!-- c -->", "<?pi x?>"};

// Attribute values a template may hold instead of its own.
const std::vector<std::string> kValues = {"", "-1", "0", "0.0000001", "1e308", "-1e308", "nan", "inf", "99999999999999999999",
                               "1000.0001", "abc", "landscape", "portrait", "right", "center", "Field9", "Huge",
                               "PictureBox1", "&amp;&lt;", "\xEF\xBF\xBD", " 12 ", std::string(100000, '9')};

// A report on the template with fields, parameters, rows (numbers, texts, a
// long word) and a picture.
Report ReportOn(std::shared_ptr<const Template> tpl, const std::wstring& picture) {
  Report r;
  r.tpl = std::move(tpl);
  r.title = L"Fuzz";
  for (int i = 1; i <= 10; ++i) {
    r.fields.push_back("Field" + std::to_string(i));
    r.params["Parameter" + std::to_string(i)] = L"Head " + std::to_wstring(i);
  }
  r.params["Titlemain"] = L"Title";
  r.params["Huge"] = std::wstring(600, L'W');
  r.params["Unit"] = L"(kW)";
  for (int row = 0; row < 4; ++row) {
    r.rows[row][0].kind = Cell::Kind::Number;
    r.rows[row][0].number = row * 1.5;
    r.rows[row][1].kind = Cell::Kind::Text;
    r.rows[row][1].text = row == 2 ? std::wstring(300, L'M') : L"HPX-224 \u03C6 9.52";
    r.rows[row][2].kind = Cell::Kind::Number;
    r.rows[row][2].number = 1e300;
  }
  r.pictures["PictureBox1"] = picture;
  return r;
}

class TemplateFuzz : public testsupport::TempFolderTest {};

TEST_F(TemplateFuzz, DamagedTemplatesGiveNoReportOrCompleteOutputs) {
  std::vector<std::string> seeds{kEveryBlock};
  for (const auto& entry : fs::directory_iterator(fs::current_path() / "Report"))
    if (entry.path().extension() == ".grf") seeds.push_back(testsupport::ReadFile(entry.path()));
  ASSERT_GT(seeds.size(), 10u);
  Write("diagram.emf", testsupport::MetafileFile(2540, 1270));
  const std::wstring picture = Win("diagram.emf").GetString();
  std::mt19937 rng(20261216);
  int nReports = 0;
  for (int n = 0; n < fuzz::Cases(300); ++n) {
    const std::string text =
        fuzz::MutatedXml(seeds[std::uniform_int_distribution<size_t>(0, seeds.size() - 1)(rng)], rng, kValues, kElements);
    std::string error;
    std::shared_ptr<const Template> tpl = ParseTemplate(text, &error);
    if (!tpl) {
      EXPECT_FALSE(error.empty()) << "case " << n;
      continue;
    }
    // The outputs of every fifth report: each complete.
    if (nReports++ % 5 != 0) continue;
    const Report report = ReportOn(tpl, picture);
    ASSERT_TRUE(WritePdf(report, Win("out.pdf").GetString())) << "case " << n;
    ASSERT_TRUE(WriteDocx(report, Win("out.docx").GetString())) << "case " << n;
    ASSERT_TRUE(fuzz::PartsAreWellFormed(Native("out.docx"))) << "case " << n;
    ASSERT_TRUE(WriteXlsx(report, Win("out.xlsx").GetString())) << "case " << n;
    ASSERT_TRUE(fuzz::PartsAreWellFormed(Native("out.xlsx"))) << "case " << n;
  }
  // Most damaged templates stay templates, so that the outputs see them.
  EXPECT_GT(nReports, fuzz::Cases(300) / 3);
}

}  // namespace
