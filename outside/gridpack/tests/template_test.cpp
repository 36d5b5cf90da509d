// The template reader: blocks in order with their settings, and damaged or
// hostile files refused without harm.
#include <gtest/gtest.h>

#include <string>

#include "ReportModel.h"

using namespace gridpack;

// The checks follow the order of the elements in the text: two headings, a text, a table, a
// picture and a total make six blocks.
TEST(Template, ReadsEveryBlockKindInOrder) {
  std::string error;
  auto tpl = ParseTemplate(R"(<?xml version="1.0" encoding="UTF-8"?>
<report orientation="landscape">
  <heading parameter="Titlemain"/>
  <heading/>
  <text>Notes &amp; more</text>
  <table>
    <column field="Field1" parameter="Parameter1" width="12.5" align="right"/>
    <column field="Field2" head="Model" width="abc" align="center"/>
    <column field="Field3" width="5000"/>
  </table>
  <picture box="PictureBox1" width="180" height="0"/>
  <total field="Field9" label="Parameter10"/>
</report>)",
                           &error);
  ASSERT_TRUE(tpl) << error;
  EXPECT_EQ(tpl->landscape, std::optional<bool>(true));
  ASSERT_EQ(tpl->blocks.size(), 6u);
  EXPECT_EQ(tpl->blocks[0].kind, Block::Kind::Heading);
  EXPECT_EQ(tpl->blocks[0].param, "Titlemain");
  // A heading without a parameter still takes its place in the list, with an empty param.
  EXPECT_EQ(tpl->blocks[1].param, "");
  EXPECT_EQ(tpl->blocks[2].text, L"Notes & more");
  const auto& cols = tpl->blocks[3].columns;
  ASSERT_EQ(cols.size(), 3u);
  EXPECT_EQ(cols[0].field, "Field1");
  EXPECT_EQ(cols[0].headParam, "Parameter1");
  EXPECT_DOUBLE_EQ(cols[0].widthMm, 12.5);
  EXPECT_EQ(cols[0].align, Align::Right);
  EXPECT_EQ(cols[1].headText, L"Model");
  EXPECT_DOUBLE_EQ(cols[1].widthMm, 30.0);  // no number: the default
  EXPECT_EQ(cols[1].align, Align::Center);
  EXPECT_DOUBLE_EQ(cols[2].widthMm, 1000.0);  // clamped
  EXPECT_EQ(tpl->blocks[4].box, "PictureBox1");
  // The height of 0 is raised to 1, just as the column width of 5000 comes down to 1000.
  EXPECT_DOUBLE_EQ(tpl->blocks[4].heightMm, 1.0);
  EXPECT_EQ(tpl->blocks[5].kind, Block::Kind::Total);
  // No column of the table shows Field9: the reader keeps a total's field as written and does not
  // match it against the columns.
  EXPECT_EQ(tpl->blocks[5].field, "Field9");
  // The label attribute lands in param, the same member that holds a heading's parameter.
  EXPECT_EQ(tpl->blocks[5].param, "Parameter10");
}

TEST(Template, OrientationIsLeftToTheReportWhenNotGiven) {
  auto tpl = ParseTemplate("<report><unknown/><text>a</text></report>");
  ASSERT_TRUE(tpl);
  EXPECT_FALSE(tpl->landscape.has_value());
  ASSERT_EQ(tpl->blocks.size(), 1u);  // the unknown element is left out
}

TEST(Template, DamagedOrHostileFilesAreRefused) {
  // Each entity repeats the one before it ten times: a has 10 characters, b has 100, and so on up
  // to h with 100 million.
  const std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">"
      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
      "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
      "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
      "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]><report><text>&h;</text></report>";
  const std::string external =
      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
      "<report><text>&x;</text></report>";
  // The binary case passes its length of 12 (3 bytes and the 9 of the element), because the
  // leading zero byte would otherwise end the text at once.
  struct Case {
    const char* name;
    std::string xml;
  } cases[] = {
      {"empty", ""},
      {"cut off", "<report><table><column field=\"F"},
      {"other root", "<template><text>a</text></template>"},
      {"binary", std::string("\x00\xff\xfe<report/>", 12)},
      {"too large", "<report><text>" + std::string(kMaxTemplateBytes, 'a') + "</text></report>"},
  };
  for (const Case& c : cases) EXPECT_FALSE(ParseTemplate(c.xml)) << c.name;
  // Entities are never expanded into the report's texts, nor files read.
  for (const std::string& xml : {laughs, external}) {
    auto tpl = ParseTemplate(xml);
    // Refusing the file and giving a template are both accepted; only a template has a text to
    // check.
    if (!tpl) continue;
    ASSERT_EQ(tpl->blocks.size(), 1u);
    EXPECT_LT(tpl->blocks[0].text.size(), 1000u);
    EXPECT_EQ(tpl->blocks[0].text.find(L"root:"), std::wstring::npos);
  }
}

TEST(Template, BlocksAndColumnsAreBounded) {
  std::string xml = "<report>";
  // The texts alone overfill the list, so the table after them is dropped as well. The surplus is
  // cut off, and the template still counts as valid.
  for (int i = 0; i < kMaxBlocks + 10; ++i) xml += "<text>x</text>";
  xml += "<table>";
  xml += "</table></report>";
  auto tpl = ParseTemplate(xml);
  ASSERT_TRUE(tpl);
  EXPECT_EQ(tpl->blocks.size(), static_cast<size_t>(kMaxBlocks));
  std::string wide = "<report><table>";
  for (int i = 0; i < kMaxColumns + 5; ++i) wide += "<column field=\"F\"/>";
  wide += "</table></report>";
  tpl = ParseTemplate(wide);
  ASSERT_TRUE(tpl);
  EXPECT_EQ(tpl->blocks[0].columns.size(), static_cast<size_t>(kMaxColumns));
}

TEST(Text, InvalidUtf8IsReplacedNotCut) {
  // Bytes that form no character are replaced one by one, so the three bytes of the overlong form
  // give three U+FFFD, while the bracket after the cut sequence survives. The literal with \xff is
  // split before the b, which would otherwise be read as a further hex digit.
  struct Case {
    const char* in;
    std::wstring out;
  } cases[] = {
      {"plain", L"plain"},
      {"\xc3\x98 12.7", L"\u00d8 12.7"},
      {"a\xff" "b", L"a\ufffdb"},
      {"\xc3(x", L"\ufffd(x"},                 // a sequence cut short
      {"\xe0\x80\xaf!", L"\ufffd\ufffd\ufffd!"},  // overlong
      {"\xed\xa0\x80z", L"\ufffd\ufffd\ufffdz"},  // surrogate
      {"\xf0\x9f\x98\x80", L"\U0001F600"},
  };
  for (const Case& c : cases) EXPECT_EQ(FromUtf8(c.in), c.out) << c.in;
  EXPECT_EQ(ToUtf8(L"\u03c6 9.52"), "\xcf\x86 9.52");
}

TEST(Text, NumbersShowShortestWithPoint) {
  EXPECT_EQ(NumberText(1631.5), L"1631.5");
  // The sum is 0.30000000000000004 as a double, so the text is rounded to fewer digits than would
  // restore the exact value.
  EXPECT_EQ(NumberText(0.1 + 0.2), L"0.3");
  EXPECT_EQ(NumberText(42), L"42");
  EXPECT_EQ(NumberText(-3.25), L"-3.25");
}
