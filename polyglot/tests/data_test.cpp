// The shipped Language.db3 of the program folder (the tests' working folder):
// every offered language is complete for every row, and the texts that the
// libraries show have rows.
#include <gtest/gtest.h>

#include <set>

#include "CppSQLite3.h"
#include "PolyglotFixture.h"

namespace {

// Tells words from bare numbers and signs: "12.7" and the empty text give false, "3 m" gives true.
// iswalpha goes by the current C locale, so what counts beyond ASCII depends on that.
bool HasLetter(const CString& str) {
  for (int i = 0; i < str.GetLength(); ++i)
    if (iswalpha(static_cast<wint_t>(str[i]))) return true;
  return false;
}

// Reads the file directly through CppSQLite3 and never starts the library, so the tests see the
// data as stored.
class ShippedLanguageDb : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_db.open(L"Language.db3")); }
  // The INDEX texts of table Language.
  std::set<std::wstring> Keys() {
    // A set drops duplicate texts and compares exactly, including case; a NULL cell is entered as
    // the empty text.
    std::set<std::wstring> keys;
    for (CppSQLite3Query q = m_db.execQuery(L"select [INDEX] from Language"); !q.eof(); q.nextRow())
      keys.insert(q.getStringField(0, L""));
    return keys;
  }
  CppSQLite3DB m_db;
};

}  // namespace

TEST_F(ShippedLanguageDb, OfferedLanguagesAreCompleteAndOneIsCurrent) {
  // Both no current language and two current ones fail here.
  EXPECT_EQ(m_db.execScalar(L"select count(*) from DefaultValue where [DEFAULT] = 1"), 1);
  std::vector<CString> columns;
  // COLUMN_KEY holds the name of a column of Language, which is put into the query below.
  for (CppSQLite3Query q = m_db.execQuery(L"select COLUMN_KEY from DefaultValue where HIDE = 0"); !q.eof(); q.nextRow())
    columns.emplace_back(q.getStringField(0, L""));
  // Without this an empty result would let the loop below pass without checking anything.
  ASSERT_GE(columns.size(), 2u);
  for (const CString& strColumn : columns) {
    // ifnull makes a NULL cell count as missing just like an empty one; a plain comparison with ''
    // would pass over NULL.
    CString strSQL = L"select [INDEX] from Language where ifnull(\"" + strColumn + L"\", '') = ''";
    CppSQLite3Query q = m_db.execQuery(strSQL);
    // A failed query could otherwise pass for a complete language, since the loop would find no
    // rows to report.
    EXPECT_TRUE(m_db.lastError()[0] == 0) << m_db.lastError();
    // Each gap is reported as a failure of its own without stopping, so one run lists them all.
    for (; !q.eof(); q.nextRow()) ADD_FAILURE() << "no " << CStringA(strColumn).GetString() << " text for row "
                                                << port::WideToMultiByte(q.getStringField(0, L""), CP_UTF8);
  }
  // LAN codes are the ones given to texts added at run time. The test with two processes also
  // relies on their absence when it expects exactly 300 of them.
  EXPECT_EQ(m_db.execScalar(L"select count(*) from Language where INDEX_CODE like 'LAN%'"), 0);
  EXPECT_GT(m_db.execScalar(L"select count(*) from Metric"), 0);
}

TEST_F(ShippedLanguageDb, TextsOfTheLibrariesHaveRows) {
  const std::set<std::wstring> keys = Keys();
  // Ok and OK are separate keys, because the comparison respects case.
  for (const wchar_t* pszText : {L"Yes", L"No", L"Cancel", L"Ok", L"OK", L"Select", L"Ready"})
    EXPECT_TRUE(keys.count(pszText)) << port::WideToMultiByte(pszText, CP_UTF8);
}

// Labels, descriptions and choices of the option dialogs are shown translated.
TEST_F(ShippedLanguageDb, OptionDialogTextsHaveRows) {
  const std::set<std::wstring> keys = Keys();
  CppSQLite3DB parameters;
  ASSERT_TRUE(parameters.open(L"Parameter.db3"));
  std::vector<CString> tables;
  for (CppSQLite3Query q = parameters.execQuery(L"select name from sqlite_master where type = 'table'"); !q.eof();
       q.nextRow())
    tables.emplace_back(q.getStringField(0, L""));
  for (const CString& strTable : tables) {
    CppSQLite3Query q = parameters.execQuery(L"select * from \"" + strTable + L"\"");
    // Columns are read by position, up to index 7, so a table with fewer than eight cannot be one
    // of the option tables.
    if (q.numFields() < 8) continue;
    for (; !q.eof(); q.nextRow()) {
      std::vector<CString> texts = {q.getStringField(2, L""), q.getStringField(7, L"")};
      // Only rows with 2 in field 5 have field 6 read as a list of choices separated by
      // semicolons.
      if (q.getIntField(5, 0) == 2) {
        CString strOptions = q.getStringField(6, L"");
        int nStart = 0;
        // Tokenize moves nStart on and sets it to -1 when no token is left, which ends the loop.
        // "a;b" gives "a", then "b", then stops; empty parts are skipped.
        for (CString strChoice = strOptions.Tokenize(L";", nStart); nStart >= 0;
             strChoice = strOptions.Tokenize(L";", nStart))
          texts.push_back(strChoice);
      }
      for (const CString& strText : texts) {
        // Empty texts and bare numbers read the same in every language and need no row.
        if (!HasLetter(strText)) continue;
        EXPECT_TRUE(keys.count(strText.str()))
            << CStringA(strTable).GetString() << ": " << port::WideToMultiByte(strText.str(), CP_UTF8);
      }
    }
  }
}
