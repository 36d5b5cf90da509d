// The notice cache over error_warning_info.
#include <gtest/gtest.h>

#include "HNotice.h"
#include "PolyglotFixture.h"

using polyglot_test::PolyglotTest;

namespace {

class NoticeTest : public PolyglotTest {
 protected:
  // The rows go in before the library starts, which works because m_db exists since construction.
  // E02 has a NULL type and E03 occurs twice, to pin down how both are read.
  void SetUp() override {
    m_db.Exec(L"insert into error_warning_info values ('E01', 2, 'Remove P1 P2?', 'd')");
    m_db.Exec(L"insert into error_warning_info values ('E02', NULL, 'No type', '')");
    m_db.Exec(L"insert into error_warning_info values ('E03', 1, 'First', '')");
    m_db.Exec(L"insert into error_warning_info values ('E03', 3, 'Second', '')");
    PolyglotTest::SetUp();
  }
  void TearDown() override {
    // The cache is reached through a static pointer, so without this the rows of one test would
    // still answer in the next.
    HNotice::deleteNotice();
    PolyglotTest::TearDown();
  }
  // An empty list gives an empty JSON object, which is not the same as the null value some tests
  // pass; a repeated name keeps its last value.
  static Json::Value Params(std::initializer_list<std::pair<const char*, Json::Value>> members) {
    Json::Value params(Json::objectValue);
    for (const auto& [name, value] : members) params[name] = value;
    return params;
  }
};

}  // namespace

TEST_F(NoticeTest, StoredNoticesWithTheirParameters) {
  // nType goes in and out: a stored notice overwrites it. Starting from 9, a value no row has,
  // shows that the 2 came from the table.
  int nType = 9;
  EXPECT_EQ(HNoticeFunc::findNoticeInfo(L"E01", Params({{"P1", 3}, {"P2", "pipe"}}), nType, L"default"),
            CString(L"Remove 3 pipe?"));
  EXPECT_EQ(nType, 2);
  // A name that does not occur in the text, or no parameters at all, leaves the stored text as it
  // is.
  EXPECT_EQ(HNoticeFunc::findNoticeInfo(L"E01", Params({{"P9", "x"}}), nType, L""), CString(L"Remove P1 P2?"));
  EXPECT_EQ(HNoticeFunc::findNoticeInfo(L"E01", Json::Value(), nType, L""), CString(L"Remove P1 P2?"));
  // Set back to 9 so that the 0 below is seen to come from the NULL type.
  nType = 9;
  EXPECT_EQ(HNoticeFunc::findNoticeInfo(L"E02", Json::Value(), nType, L""), CString(L"No type"));
  EXPECT_EQ(nType, 0);
  // Of two rows with the same code the later one wins, with both its text and its type.
  EXPECT_EQ(HNoticeFunc::findNoticeInfo(L"E03", Json::Value(), nType, L""), CString(L"Second"));
  EXPECT_EQ(nType, 3);
  // Finding stored codes adds no rows.
  EXPECT_EQ(m_db.Count(L"error_warning_info"), 4);
}

TEST_F(NoticeTest, ParametersAreReplacedInOnePassLongestNameFirst) {
  // In the third case %x becomes 2.5 and the % behind it stays, while the empty name is ignored.
  // Values that are not strings are written as JSON text: true, 2.5, [].
  struct Case {
    const wchar_t* text;
    Json::Value params;
    const wchar_t* expected;
  } cases[] = {
      // P10 is not read as P1 followed by 0.
      {L"P1 and P10", Params({{"P1", "a"}, {"P10", "b"}}), L"a and b"},
      // An inserted value is never scanned again.
      {L"P1/P2", Params({{"P1", "P2"}, {"P2", "P1"}}), L"P2/P1"},
      {L"%n rooms, %x%", Params({{"%n", 4}, {"%x", 2.5}, {"", "never"}}), L"4 rooms, 2.5%"},
      {L"ok? B", Params({{"B", true}, {"N", Json::Value()}}), L"ok? true"},
      {L"list L", Params({{"L", Json::Value(Json::arrayValue)}}), L"list []"},
  };
  int n = 0;
  for (const Case& c : cases) {
    CString strCode;
    // Each case needs a new code, P0 to P4, because a known code would give its stored text
    // instead of c.text.
    strCode.Format(L"P%d", n++);
    int nType = 1;
    EXPECT_EQ(HNoticeFunc::findNoticeInfo(strCode, c.params, nType, c.text), CString(c.expected)) << c.text;
  }
}

TEST_F(NoticeTest, NewCodeIsStoredOnceWithItsDefault) {
  int nType = 4;
  // The value 7 goes only into the returned text. The table keeps the default with its N, so later
  // calls can fill in other values. The quote in the code tests the escaping.
  EXPECT_EQ(HNoticeFunc::findNoticeInfo(L"W'1", Params({{"N", "7"}}), nType, L"Can't place N units"),
            CString(L"Can't place 7 units"));
  EXPECT_EQ(nType, 4);
  // The second call gives the stored text, not the new default, and writes nothing.
  nType = 1;
  EXPECT_EQ(HNoticeFunc::findNoticeInfo(L"W'1", Json::Value(), nType, L"Other"), CString(L"Can't place N units"));
  EXPECT_EQ(nType, 4);
  // The row has the type the caller passed in, 4, and an empty desc; a NULL there would make the
  // whole joined text NULL.
  EXPECT_EQ(m_db.Column(L"select code || '|' || type || '|' || content || '|' || [desc] from error_warning_info "
                        L"where code like 'W%'"),
            std::vector<CString>{L"W'1|4|Can't place N units|"});
  // Ending the cache writes nothing more; the next use reads the table afresh.
  HNotice::deleteNotice();
  EXPECT_EQ(HNotice::pNotice, nullptr);
  // Four rows from SetUp and the one new code make five.
  EXPECT_EQ(m_db.Count(L"error_warning_info"), 5);
  // The doubled quote stands for a single one in SQL. The change is made behind the cache and is
  // seen only because the cache was ended before.
  m_db.Exec(L"update error_warning_info set content = 'Changed' where code = 'W''1'");
  EXPECT_EQ(HNoticeFunc::findNoticeInfo(L"W'1", Json::Value(), nType, L""), CString(L"Changed"));
}

TEST_F(NoticeTest, TextsKeepEveryCharacter) {
  int nType = 0;
  EXPECT_EQ(HNoticeFunc::findNoticeInfo(L"C1", Params({{"D", "Ø9.52"}}), nType, L"管径 D"), CString(L"管径 Ø9.52"));
  // Dropping the cache forces the next call to read the text back from the table, so storing and
  // loading are both tested.
  HNotice::deleteNotice();
  EXPECT_EQ(HNoticeFunc::findNoticeInfo(L"C1", Json::Value(), nType, L""), CString(L"管径 D"));
}

TEST(NoticeWithoutDatabase, WorksFromTheCacheAlone) {
  int nType = 2;
  EXPECT_EQ(HNoticeFunc::findNoticeInfo(L"X", Json::Value(), nType, L"Default"), CString(L"Default"));
  // The second call passes another type and default, so 2 and "Default" can only come from the
  // cache.
  nType = 0;
  EXPECT_EQ(HNoticeFunc::findNoticeInfo(L"X", Json::Value(), nType, L"Other"), CString(L"Default"));
  EXPECT_EQ(nType, 2);
  // A plain TEST has no TearDown of the fixture, so the cache is ended here to keep X out of later
  // tests.
  HNotice::deleteNotice();
}
