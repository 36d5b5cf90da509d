/*
 * Tests how the program turns its texts into the chosen language, against the product database
 * behind the fixture. SetLanguage picks the language, lookups go through TranslateString or
 * _GETString on the shared g_pLanguage, and its m_mapText holds the texts read from _TRANSLATE.
 * Row counts taken before and after a lookup show whether an unknown text was written to that
 * table, at once or at the end of a batch. The remaining tests cover model placeholders, the
 * decimal mark, language codes, pending pairs, a closed connection, a dropped table and the
 * altitude factors.
 */
#include <unistd.h>

#include <clocale>
#include <map>
#include <string>

#include "MyDialog.h"
#include "ProductDbFixture.h"

namespace {

using TranslationTest = ProductDbTest;

TEST_F(TranslationTest, KnownTextsFollowTheLanguage) {
  // The key is passed with its quotation marks, which must be gone before the lookup, or neither
  // this nor the German text below would be found.
  EXPECT_EQ(TranslateString(L"\"Cancel\""), CString(L"Cancel"));
  g_pLanguage->SetLanguage(L"German");
  EXPECT_EQ(TranslateString(L"\"Cancel\""), CString(L"Abbrechen"));
  EXPECT_EQ(g_pLanguage->_GETString(L"Yes", L""), CString(L"Ja"));
  g_pLanguage->SetLanguage(L"Russian");
  EXPECT_EQ(TranslateString(L"\"Cancel\""), CString(L"\u041E\u0442\u043C\u0435\u043D\u0430"));
  EXPECT_EQ(GetMetreLabel(), CString(L"\u043C"));
}

// The table read for one language holds every row: the language's own column,
// or the source text for a language the table has no column for.
TEST_F(TranslationTest, EveryRowIsReadForEachLanguage) {
  for (const wchar_t* szLanguage : {L"English", L"German", L"Russian", L"Klingon"}) {
    SCOPED_TRACE(CStringA(szLanguage).GetString());
    g_pLanguage->SetLanguage(szLanguage);
    CAdoRecordSet rs;
    ASSERT_TRUE(OpenProductQuery(rs, L"select * From _TRANSLATE"));
    // Column 1 holds the source text and is the fallback. The search starts at 2, so for Klingon,
    // which matches no field name, nColumn stays 1 and each text is expected to map to itself.
    long nColumn = 1;
    for (long i = 2; i < rs.GetFieldsCount(); i++)
      if (rs.GetFieldName(i) == szLanguage) nColumn = i;
    std::map<CString, CString> expected;
    // Rows with the same source text collapse into one entry, the last row winning, so the sizes
    // compared below count distinct texts, not rows.
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) expected[FieldText(rs, 1L)] = FieldText(rs, nColumn);
    // Keeps a nearly empty table from passing the comparison with little to compare.
    ASSERT_GT(expected.size(), 100u);
    // Equal sizes, together with the search for each expected key below, also rule out extra
    // entries in m_mapText.
    EXPECT_EQ(g_pLanguage->m_mapText.size(), expected.size());
    for (const auto& [szSource, szText] : expected) {
      auto found = g_pLanguage->m_mapText.find(szSource);
      // Must be an ASSERT: the next line dereferences found, which is not allowed for end().
      ASSERT_NE(found, g_pLanguage->m_mapText.end()) << CStringA(szSource).GetString();
      EXPECT_EQ(found->second, szText) << CStringA(szSource).GetString();
    }
  }
}

TEST_F(TranslationTest, WrappersAndQuotesAreStripped) {
  g_pLanguage->SetLanguage(L"German");
  // The first three wrapped forms and the bare Ok lead to one key. Its German text is OK with a
  // capital K, so a result of OK proves a lookup and not just a stripped key. A lone quotation
  // mark strips down to an empty text.
  const struct {
    const wchar_t* szText;
    const wchar_t* szExpected;
  } cases[] = {{L"\"Ok\"", L"OK"},       {L"_T(\"Ok\")", L"OK"}, {L"_T(Ok)", L"OK"},
               {L"_T(Total)", L"Summe"}, {L"Ok", L"OK"},         {L"\"", L""}};
  for (const auto& c : cases) EXPECT_EQ(TranslateString(c.szText), CString(c.szExpected)) << CStringA(c.szText).GetString();
}

TEST_F(TranslationTest, UnknownTextIsReturnedAndInsertedOnce) {
  m_translations.Allow();  // adds texts to the table on purpose
  // The apostrophe checks that the insert keeps the text intact; in the SQL literals below it has
  // to be doubled.
  const CString szKey = L"Check the pipe lengths of O'Brien's system";
  long nBefore = CountRows(L"select * From _TRANSLATE");
  // Only the first of the three lookups may add a row; the other two must find the text already
  // known.
  for (int i = 0; i < 3; i++) EXPECT_EQ(g_pLanguage->_GETString(szKey, L""), szKey);
  EXPECT_EQ(CountRows(L"select * From _TRANSLATE"), nBefore + 1);
  // The new row carries the text both as its key and as its English text.
  EXPECT_EQ(CountRows(L"select * From _TRANSLATE where [INDEX] = 'Check the pipe lengths of O''Brien''s system' and "
                      L"English = 'Check the pipe lengths of O''Brien''s system'"),
            1);

  // After a reload the inserted text is known and translates to itself.
  ASSERT_EQ(g_pLanguage->UpdateData(L"V1.0"), 1);
  EXPECT_EQ(g_pLanguage->m_mapText.count(szKey), 1u);
  EXPECT_EQ(g_pLanguage->_GETString(szKey, L""), szKey);
  EXPECT_EQ(CountRows(L"select * From _TRANSLATE"), nBefore + 1);
}

TEST_F(TranslationTest, UnknownTextDifferingOnlyInLetterCaseIsAdded) {
  m_translations.Allow();  // adds texts to the table on purpose
  // The table's source column ignores letter case in comparisons; texts match exactly.
  const long nBefore = CountRows(L"select * From _TRANSLATE");
  // A test on [INDEX] alone would take a row in another letter case for this text and skip the
  // insert, so the count below would stay at nBefore.
  EXPECT_EQ(g_pLanguage->_GETString(L"Pipe Size", L""), CString(L"Pipe Size"));
  EXPECT_EQ(g_pLanguage->_GETString(L"Pipe Size", L""), CString(L"Pipe Size"));
  EXPECT_EQ(CountRows(L"select * From _TRANSLATE"), nBefore + 1);
  // A text another connection added meanwhile is found, not added again.
  Execute(L"insert into _TRANSLATE ([INDEX], English) values ('Added elsewhere', 'Added elsewhere')");
  // The row went into the table behind m_mapText, so the map misses it and the table itself has to
  // be consulted before an insert.
  EXPECT_EQ(g_pLanguage->_GETString(L"Added elsewhere", L""), CString(L"Added elsewhere"));
  EXPECT_EQ(CountRows(L"select * From _TRANSLATE where [INDEX] = 'Added elsewhere'"), 1);
}

// New texts of a batch (a dialog, a run) are known at once and written when
// the outermost batch ends, each once; a reload inside a batch writes them
// first.
TEST_F(TranslationTest, NewTextsOfABatchAreWrittenTogetherWhenItEnds) {
  m_translations.Allow();  // adds texts to the table on purpose
  const long nBefore = CountRows(L"select * From _TRANSLATE");
  Execute(L"insert into _TRANSLATE ([INDEX], English) values ('Added elsewhere', 'Added elsewhere')");
  // Takes a complete SQL literal, with its quotes and doubled apostrophes, and counts the rows
  // that hold it in both columns.
  auto rowsOf = [this](const wchar_t* szSQLText) {
    return CountRows(CString(L"select * From _TRANSLATE where [INDEX] = ") + szSQLText + L" and English = " +
                     szSQLText);
  };
  {
    CNewTextBatch outer;
    {
      CNewTextBatch inner;
      // Four lookups, but only two new texts: one is repeated and one is already in the table.
      for (const wchar_t* szText : {L"First new text", L"O'Brien's text", L"First new text", L"Added elsewhere"})
        EXPECT_EQ(g_pLanguage->_GETString(szText, L""), CString(szText));
      for (int i = 0; i < 1000; i++) {
        CString szText;
        szText.Format(L"Batch text %d", i);
        EXPECT_EQ(TranslateString(szText), szText);
      }
    }
    EXPECT_EQ(CountRows(L"select * From _TRANSLATE"), nBefore + 1);  // the inner batch wrote nothing
  }
  // One row from the Execute above, two new texts from the list and 1000 numbered ones.
  EXPECT_EQ(CountRows(L"select * From _TRANSLATE"), nBefore + 1 + 2 + 1000);
  EXPECT_EQ(rowsOf(L"'First new text'"), 1);
  EXPECT_EQ(rowsOf(L"'O''Brien''s text'"), 1);
  EXPECT_EQ(rowsOf(L"'Added elsewhere'"), 1);
  EXPECT_EQ(rowsOf(L"'Batch text 0'"), 1);
  EXPECT_EQ(rowsOf(L"'Batch text 999'"), 1);

  // This batch stays open until the test ends, so the row found below can only have been written
  // by UpdateData. Had the reload not written it first, the text would be missing from the freshly
  // read map as well.
  CNewTextBatch batch;
  EXPECT_EQ(g_pLanguage->_GETString(L"Text before a reload", L""), CString(L"Text before a reload"));
  ASSERT_EQ(g_pLanguage->UpdateData(L"V1.0"), 1);
  EXPECT_EQ(rowsOf(L"'Text before a reload'"), 1);
  EXPECT_EQ(g_pLanguage->m_mapText.count(L"Text before a reload"), 1u);
}

// A dialog's set-up texts wait for it to show; later texts go at once.
TEST_F(TranslationTest, ADialogWritesItsSetUpTextsWhenItShows) {
  m_translations.Allow();  // adds texts to the table on purpose
  // Constructing the dialog is enough to hold new texts back; no batch is opened here.
  CMyDialog dlg(0, 0);
  EXPECT_EQ(TranslateString(L"Set-up text of a dialog"), CString(L"Set-up text of a dialog"));
  EXPECT_EQ(CountRows(L"select * From _TRANSLATE where [INDEX] = 'Set-up text of a dialog'"), 0);
  // Calls the handler directly in place of the window message; this is the point where the held
  // texts are written.
  dlg.OnShowWindow(TRUE, 0);
  EXPECT_EQ(CountRows(L"select * From _TRANSLATE where [INDEX] = 'Set-up text of a dialog'"), 1);
  // The dialog still exists here, so it is the showing, not its destruction, that ends the holding
  // back.
  EXPECT_EQ(TranslateString(L"Later text of a dialog"), CString(L"Later text of a dialog"));
  EXPECT_EQ(CountRows(L"select * From _TRANSLATE where [INDEX] = 'Later text of a dialog'"), 1);
}

// m_translations.Allow() is left out because no row may be added.
TEST_F(TranslationTest, EmptyKeyGivesEmptyTextAndAddsNothing) {
  long nBefore = CountRows(L"select * From _TRANSLATE");
  EXPECT_EQ(g_pLanguage->_GETString(L"", L""), CString());
  EXPECT_EQ(CountRows(L"select * From _TRANSLATE"), nBefore);
}

// Two spellings that differ only in letter case must give the same German text, even where the row
// of one has no German text of its own.
TEST_F(TranslationTest, EmptyTranslationBorrowsFromAnotherLetterCase) {
  g_pLanguage->SetLanguage(L"German");
  EXPECT_EQ(g_pLanguage->_GETString(L"PIPE SIZE", L""), CString(L"Rohrgr\u00F6\u00DFe"));
  EXPECT_EQ(g_pLanguage->_GETString(L"Pipe size", L""), CString(L"Rohrgr\u00F6\u00DFe"));
}

TEST_F(TranslationTest, LanguageWithoutColumnShowsKeys) {
  g_pLanguage->SetLanguage(L"Esperanto");
  EXPECT_EQ(TranslateString(L"\"Cancel\""), CString(L"Cancel"));
}

TEST_F(TranslationTest, OnlyTheFirstPlaceholderKindIsReplaced) {
  // Both occurrences of the first kind found are replaced, while the other kind stays as it is.
  EXPECT_EQ(g_pLanguage->ReplaceMSModel(L"MSMODEL_02 and MSMODEL_04 and MSMODEL_02"),
            CString(L"MSX-2R and MSMODEL_04 and MSX-2R"));
  // MSMODEL_02 is the beginning of MSMODEL_02E, so the longer name has to be tried first;
  // otherwise this would give "MSX-2RE or MSX-2R".
  EXPECT_EQ(g_pLanguage->ReplaceMSModel(L"MSMODEL_02E or MSMODEL_02"), CString(L"MSX-2E or MSMODEL_02"));
  EXPECT_EQ(g_pLanguage->ReplaceMSModel(L"MSMODEL_04 / MSMODEL_06"), CString(L"MSX-4R / MSMODEL_06"));
  EXPECT_EQ(g_pLanguage->ReplaceMSModel(L"MSMODEL_06"), CString(L"MSX-6R"));
  EXPECT_EQ(g_pLanguage->ReplaceMSModel(L"no boxes"), CString(L"no boxes"));
  g_pLanguage->SetLanguage(L"German");
  // The key is looked up with its placeholder still in it, and the model name appears in the
  // translated sentence.
  EXPECT_EQ(TranslateString(L"\"Connect MSMODEL_02 before the indoor units.\""),
            CString(L"MSX-2R vor den Innenger\u00E4ten anschlie\u00DFen."));
}

// The language sets the decimal mark of every number the program formats;
// the process locale stays, so what a writer formats keeps the point.
TEST_F(TranslationTest, LanguageSwitchSetsTheDecimalMark) {
  // A null locale only queries. The result is copied because a later setlocale call may overwrite
  // the returned string.
  const std::string locale = std::setlocale(LC_NUMERIC, nullptr);
  g_pLanguage->SetLanguage(L"German");
  EXPECT_TRUE(IsEuropeNumberMode());
  EXPECT_DOUBLE_EQ(__tstof(L"2,5"), 2.5);
  CString szShown;
  szShown.Format(L"%g", 2.5);
  EXPECT_EQ(szShown, CString(L"2,5"));
  // PointFormat keeps the point even while Format writes a comma, which is what files read by
  // other programs depend on.
  EXPECT_EQ(port::PointFormat(L"%g", 2.5), CString(L"2.5"));
  EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), locale);
  g_pLanguage->SetLanguage(L"English");
  EXPECT_FALSE(IsEuropeNumberMode());
}

TEST_F(TranslationTest, LanguageCodes) {
  EXPECT_EQ(GetLanguageCode(L"Russian"), CString(L"ru-RU"));
  EXPECT_EQ(GetLanguageCode(L"russian"), CString(L"ru-RU"));
  // Esperanto gives an empty code, while the unknown name Klingon falls back to en, so a caller
  // can meet both results.
  EXPECT_EQ(GetLanguageCode(L"Esperanto"), CString());
  EXPECT_EQ(GetLanguageCode(L"Klingon"), CString(L"en"));
  // A name with an apostrophe is a value, never part of the query.
  EXPECT_EQ(GetLanguageCode(L"x' or '1'='1"), CString(L"en"));
  Execute(L"INSERT INTO _TRANSLATE_LANGUAGE (LANGUAGE, code, ISSELECT) VALUES ('O''Dialect', 'fr-FR', 'yes')");
  EXPECT_EQ(GetLanguageCode(L"O'Dialect"), CString(L"fr-FR"));
}

TEST_F(TranslationTest, SaveDataWritesPendingPairs) {
  g_pLanguage->SaveData();
  EXPECT_EQ(CountRows(L"select * From _TableTemp"), 0);
  // The second member does not reach the row: the check below expects the first one in both
  // columns.
  g_pLanguage->m_arrPending.Add(STR_CONTENTS{L"Pending", L"ignored"});
  g_pLanguage->SaveData();
  EXPECT_EQ(CountRows(L"select * From _TableTemp where [INDEX] = 'Pending' and English = 'Pending'"), 1);
}

TEST_F(TranslationTest, ClosedConnectionIsReopenedBeforeInserting) {
  m_translations.Allow();  // adds texts to the table on purpose
  m_pMain->CloseDatabase();
  // The connection is closed at this point, so InsertNewString has to open it again itself before
  // it can write the row.
  g_pLanguage->InsertNewString(L"Reopened text");
  ASSERT_TRUE(m_pMain->m_AdoConnection.IsOpen());
  EXPECT_EQ(CountRows(L"select * From _TRANSLATE where [INDEX] = 'Reopened text'"), 1);
}

TEST_F(TranslationTest, WithoutTheTableEveryTextIsItsKey) {
  Execute(L"DROP TABLE _TRANSLATE");
  // A failed read returns 0, where the reloads above return 1, and must leave the map empty
  // instead of keeping texts read earlier.
  EXPECT_EQ(g_pLanguage->UpdateData(L"V1.0"), 0);
  EXPECT_TRUE(g_pLanguage->m_mapText.empty());
  EXPECT_EQ(TranslateString(L"\"Cancel\""), CString(L"Cancel"));
}

TEST_F(TranslationTest, AltitudeTableIsLoaded) {
  // Must be an ASSERT, so that entry 1 is not read from an array that is too short.
  ASSERT_EQ(g_pLanguage->m_Altitude.GetSize(), 7);
  EXPECT_DOUBLE_EQ(g_pLanguage->m_Altitude[1].dbAltitudeFeet, 1000);
  EXPECT_DOUBLE_EQ(g_pLanguage->m_Altitude[1].dbIU, 0.99);
  EXPECT_DOUBLE_EQ(g_pLanguage->m_Altitude[1].dbOU, 0.97);
}

}  // namespace
