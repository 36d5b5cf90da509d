// Lookups, rows added for unknown texts, the current language, codes and the
// pipe-size names, on a temporary database.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "PolyglotFixture.h"
#include "afxwin.h"
#include "port/responder.h"

using polyglot_test::PolyglotTest;

namespace {

// Lookups keep what they read; a change made through another connection is
// seen once the library looks for one again (a tenth of a second at most).
void WaitForChangesElsewhereToShow() { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }

CString ClipboardText() {
  CString str;
  if (!OpenClipboard(nullptr)) return str;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    str = static_cast<const wchar_t*>(GlobalLock(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return str;
}

}  // namespace

TEST_F(PolyglotTest, OneTextFormsStripWrapperAndQuotesOnlyInTranslate) {
  struct Case {
    const wchar_t* text;
    const wchar_t* english;
    const wchar_t* chinese;
  } cases[] = {
      {LR"(_T("Total"))", L"Total", L"合计"},
      {LR"("Total")", L"Total", L"合计"},
      {L"_T(Total)", L"Total", L"合计"},
      {L"Total", L"Total", L"合计"},
      {L"\"", L"\"", L"\""},        // one quote is not a pair
      {L"_T()", L"", L""},           // an empty wrapper leaves nothing
  };
  for (const Case& c : cases) EXPECT_EQ(Translate(c.text), CString(c.english)) << c.text;
  ASSERT_EQ(SetLanguage(L"Chinese"), 1);
  for (const Case& c : cases) EXPECT_EQ(Translate(c.text), CString(c.chinese)) << c.text;
  EXPECT_EQ(TTranslate(L"Total"), CString(L"合计"));
  // The lone quote was added as a new text; TTranslate looks the quoted form
  // up as it is and adds it too.
  EXPECT_EQ(TTranslate(LR"("Total")"), CString(LR"("Total")"));
  EXPECT_EQ(m_db.Column(L"select [INDEX] from Language where INDEX_CODE like 'LAN%' order by INDEX_CODE"),
            (std::vector<CString>{L"\"", L"\"Total\""}));
}

TEST_F(PolyglotTest, EmptyCellGivesTheTextButTheCodeLookupGivesTheCell) {
  ASSERT_EQ(SetLanguage(L"Chinese"), 1);
  EXPECT_EQ(Translate(L"Room"), CString(L"Room"));
  EXPECT_EQ(Translate(L"Room", L"SYS_08"), CString());
  // By code first, then by text; nothing is added by this form.
  EXPECT_EQ(Translate(L"whatever", L"SYS_01"), CString(L"合计"));
  EXPECT_EQ(Translate(L"Total", L"NO_SUCH"), CString(L"合计"));
  EXPECT_EQ(Translate(L"Unknown", L"NO_SUCH"), CString(L"Unknown"));
  EXPECT_EQ(m_db.Count(L"Language"), 8);
}

TEST(PolyglotCodeLookup, UsesOnlyTheColumnOfTheLastRead) {
  testsupport::TempDatabase db(polyglot_test::kSchema);
  ASSERT_EQ(PolyglotStartup(db.Path()), 1);
  // No read of the current language yet: no column matches.
  EXPECT_EQ(Translate(L"Total", L"SYS_01"), CString(L"Total"));
  GetLanguage();
  EXPECT_EQ(Translate(L"Total", L"SYS_01"), CString(L"Total"));  // the English cell
  SetLanguage(L"Chinese");
  EXPECT_EQ(Translate(L"Total", L"SYS_01"), CString(L"Total"));  // not read again yet
  GetLanguage();
  EXPECT_EQ(Translate(L"Total", L"SYS_01"), CString(L"合计"));
  PolyglotShutdown();
}

TEST_F(PolyglotTest, MissingTextIsAddedOnceAndComesBackUnchanged) {
  EXPECT_EQ(Translate(LR"(_T("Outdoor unit"))"), CString(L"Outdoor unit"));
  EXPECT_EQ(Translate(L"Outdoor unit"), CString(L"Outdoor unit"));
  EXPECT_EQ(Translate(L"It's cold"), CString(L"It's cold"));
  EXPECT_EQ(m_db.Column(L"select INDEX_CODE from Language where INDEX_CODE like 'LAN%' order by rowid"),
            (std::vector<CString>{L"LAN_0000000001", L"LAN_0000000002"}));
  // The new rows hold the code, the text and empty texts elsewhere.
  EXPECT_EQ(m_db.Column(L"select [INDEX] || '|' || ENGLISH || '|' || CHINESE || '|' || NOTES from Language "
                        L"where INDEX_CODE like 'LAN%' order by rowid"),
            (std::vector<CString>{L"Outdoor unit|||", L"It's cold|||"}));
  // Empty texts are never added.
  EXPECT_EQ(Translate(L""), CString());
  EXPECT_EQ(Translate(LR"("")"), CString());
  EXPECT_EQ(m_db.Count(L"Language"), 10);
  // Once translated, the row answers.
  m_db.Exec(L"update Language set ENGLISH = 'Outdoor Unit' where [INDEX] = 'Outdoor unit'");
  WaitForChangesElsewhereToShow();
  EXPECT_EQ(Translate(L"Outdoor unit"), CString(L"Outdoor Unit"));
}

TEST(PolyglotAdding, EmptyLanguageTableReceivesNoRowsByPosition) {
  testsupport::TempDatabase db(polyglot_test::kSchema);
  db.Exec(L"delete from Language");
  ASSERT_EQ(PolyglotStartup(db.Path()), 1);
  EXPECT_EQ(Translate(L"Total"), CString(L"Total"));
  EXPECT_EQ(db.Count(L"Language"), 0);
  // NewTranslate inserts by name, whatever the table holds.
  EXPECT_EQ(NewTranslate(L"\"Select\"", L"\"选择\""), CString(L"Select"));
  EXPECT_EQ(db.Column(L"select INDEX_CODE || '|' || [INDEX] || '|' || ENGLISH || '|' || CHINESE || '|' || NOTES "
                      L"from Language"),
            std::vector<CString>{L"LAN_0000000001|Select|Select|选择|选择"});
  PolyglotShutdown();
}

TEST_F(PolyglotTest, NewTranslateStoresApostrophesOnce) {
  EXPECT_EQ(NewTranslate(L"_T(\"Can't open '%s'\")", L"note's"), CString(L"Can't open '%s'"));
  EXPECT_EQ(m_db.Column(L"select [INDEX] || '|' || ENGLISH || '|' || CHINESE || '|' || NOTES from Language "
                        L"where INDEX_CODE = 'LAN_0000000001'"),
            std::vector<CString>{L"Can't open '%s'|Can't open '%s'|note's|note's"});
  EXPECT_EQ(NewTranslate(L"Total", L"ignored"), CString(L"Total"));
  ASSERT_EQ(SetLanguage(L"Chinese"), 1);
  EXPECT_EQ(NewTranslate(L"Total", L"ignored"), CString(L"合计"));
  EXPECT_EQ(m_db.Count(L"Language"), 9);
}

TEST_F(PolyglotTest, LookupByAnyColumn) {
  EXPECT_EQ(Translate(L"合计", L"chinese", L"english"), CString(L"Total"));
  EXPECT_EQ(Translate(LR"(_T("SYS_01"))", L"\"INDEX_CODE\"", L"\"Chinese\""), CString(L"合计"));
  EXPECT_EQ(TTranslate(L"SYS_01", L"INDEX_CODE", L"CHINESE"), CString(L"合计"));
  EXPECT_EQ(TTranslate(L"\"SYS_01\"", L"INDEX_CODE", L"CHINESE"), CString(L"\"SYS_01\""));
  EXPECT_EQ(Translate(L"SYS_08", L"INDEX_CODE", L"CHINESE"), CString(L"SYS_08"));  // empty cell
  EXPECT_EQ(Translate(L"SYS_01", L"INDEX_CODE", L"NO_COLUMN"), CString(L"SYS_01"));
  // A key column that is not a column of the table finds nothing and changes nothing.
  EXPECT_EQ(Translate(L"x", L"INDEX] = 'x' or 1=1 or [INDEX", L"CHINESE"), CString(L"x"));
  EXPECT_EQ(Translate(L"x", L"NO_COLUMN", L"CHINESE"), CString(L"x"));
  EXPECT_EQ(m_db.Count(L"Language"), 8);
}

// Every language column of the open database answers, in the order of its
// languages; empty cells, keys that name no column and unknown texts give
// nothing, and nothing is added.
TEST_F(PolyglotTest, TranslationsInEveryLanguageColumn) {
  ASSERT_GE(m_db.Exec(L"ALTER TABLE Language ADD COLUMN GERMAN TEXT"), 0);
  ASSERT_GE(m_db.Exec(L"UPDATE Language SET GERMAN = 'Summe' WHERE [INDEX] = 'Total'"), 0);
  ASSERT_GE(m_db.Exec(L"INSERT INTO DefaultValue VALUES ('German', 0, 1, 'German')"), 0);
  ASSERT_GE(m_db.Exec(L"INSERT INTO DefaultValue VALUES ('Again', 0, 0, 'CHINESE')"), 0);
  ASSERT_GE(m_db.Exec(L"INSERT INTO DefaultValue VALUES ('Odd', 0, 0, 'CHINESE FROM Language; DROP TABLE Language; --')"), 0);
  ASSERT_GE(m_db.Exec(L"INSERT INTO Language VALUES ('SYS_09', 'O''Brien', '', 'x''y', '', '')"), 0);
  using List = std::vector<CString>;
  struct Case {
    const wchar_t* pszText;
    List expected;
  };
  for (const Case& c : {Case{L"Total", List{L"Total", L"合计", L"Total", L"Summe"}},
                        Case{L"Room", List{L"Room", L"Room"}},
                        Case{L"O'Brien", List{L"x'y", L"O'Brien"}},
                        Case{L"Unknown", List{}},
                        Case{L"' or 1=1 --", List{}}}) {
    EXPECT_EQ(GetTranslations(c.pszText), c.expected) << port::WideToMultiByte(c.pszText, CP_UTF8);
  }
  EXPECT_EQ(m_db.Count(L"Language"), 9);
}

// The language's column key is the fourth column of DefaultValue, whatever its
// name, as for the current language.
TEST_F(PolyglotTest, TranslationsReadTheColumnKeyByPosition) {
  ASSERT_GE(m_db.Exec(L"ALTER TABLE DefaultValue RENAME COLUMN COLUMN_KEY TO SPALTE"), 0);
  EXPECT_EQ(GetTranslations(L"Total"), (std::vector<CString>{L"Total", L"合计", L"Total"}));
  // A table without a fourth column names no language column.
  ASSERT_GE(m_db.Exec(L"ALTER TABLE DefaultValue DROP COLUMN SPALTE"), 0);
  EXPECT_TRUE(GetTranslations(L"Total").empty());
}

TEST_F(PolyglotTest, SetLanguageSwitchesInOneStepAndTellsWhetherItDid) {
  EXPECT_EQ(GetLanguage(), CString(L"English"));
  EXPECT_EQ(SetLanguage(L"Chinese"), 1);
  EXPECT_EQ(GetLanguage(), CString(L"Chinese"));
  // A name that no row carries keeps the current language.
  EXPECT_EQ(SetLanguage(L"Martian"), 0);
  EXPECT_EQ(SetLanguage(L"chinese"), 0);  // names compare exactly
  EXPECT_EQ(GetLanguage(), CString(L"Chinese"));
  // The name is a value, never part of the statement.
  EXPECT_EQ(SetLanguage(L"x' or '1'='1"), 0);
  EXPECT_EQ(m_db.Column(L"select LANGUAGE from DefaultValue where [DEFAULT] = 1"), std::vector<CString>{L"Chinese"});
  EXPECT_EQ(SetLanguage(L"English"), 1);
  EXPECT_EQ(Translate(L"Total"), CString(L"Total"));
}

TEST_F(PolyglotTest, CurrentLanguageChangedElsewhereIsReadAgain) {
  // Another process may change it between calls.
  EXPECT_EQ(Translate(L"Total"), CString(L"Total"));
  m_db.Exec(L"update DefaultValue set [DEFAULT] = 1");  // several current rows: the last one wins
  EXPECT_EQ(GetLanguage(), CString(L"INDEX"));
  m_db.Exec(L"update DefaultValue set [DEFAULT] = 1 where LANGUAGE = 'Chinese'");
  m_db.Exec(L"update DefaultValue set [DEFAULT] = 0 where LANGUAGE <> 'Chinese'");
  WaitForChangesElsewhereToShow();
  EXPECT_EQ(Translate(L"Total"), CString(L"合计"));
  // No current row: an empty name, and the previous column stays in use.
  m_db.Exec(L"update DefaultValue set [DEFAULT] = 0");
  EXPECT_EQ(GetLanguage(), CString());
  EXPECT_EQ(Translate(L"Total"), CString(L"合计"));
}

TEST_F(PolyglotTest, OfferedLanguages) {
  EXPECT_EQ(GetLanguageKind(), CString(L"English,Chinese,INDEX"));
}

TEST_F(PolyglotTest, DefaultIndexIsTheLowestFreeCodeAndGoesToTheClipboard) {
  EXPECT_EQ(GetDefaultIndex(L""), CString(L"LAN_0000000001"));
  EXPECT_EQ(ClipboardText(), CString(L"LAN_0000000001"));
  EXPECT_EQ(GetDefaultIndex(L"A B"), CString(L"A0B0000000001"));
  m_db.Exec(L"insert into Language (INDEX_CODE, [INDEX]) values ('LAN_0000000001', 'a'), ('LAN_0000000003', 'b')");
  EXPECT_EQ(GetDefaultIndex(L""), CString(L"LAN_0000000002"));
  EXPECT_EQ(GetDefaultIndex(L"SYS_"), CString(L"SYS_0000000001"));
  EXPECT_EQ(ClipboardText(), CString(L"SYS_0000000001"));
}

TEST_F(PolyglotTest, PipeSizeNames) {
  EXPECT_EQ(GetDNMetric(L"Ø1/4"), CString(L"Ø6.35"));
  EXPECT_EQ(GetDNMetric(L"Ø3/8"), CString(L"Ø9.52"));  // the first pair wins
  EXPECT_EQ(GetDNBritish(L"Ø9.53"), CString(L"Ø3/8"));
  EXPECT_EQ(GetDNBritish(L"Ø12.7"), CString());  // a pair with a NULL name is not loaded
  EXPECT_EQ(GetDNMetric(L"ø1/4"), CString());   // exact comparison
  EXPECT_EQ(GetDNMetric(L"Ø9/8"), CString());
}

TEST_F(PolyglotTest, NarrowExports) {
  ASSERT_EQ(SetLanguage(L"Chinese"), 1);
  std::unique_ptr<char[]> language(QtGetLanguage());
  EXPECT_STREQ(language.get(), "Chinese");
  std::unique_ptr<char[]> kinds(QtGetLanguageKind());
  EXPECT_STREQ(kinds.get(), "English,Chinese,INDEX");
  std::unique_ptr<char[]> text(QtTranslate("Caf\xe9"));  // Windows-1252
  EXPECT_STREQ(text.get(), "Caf\xe9");
  EXPECT_EQ(m_db.Column(L"select [INDEX] from Language where INDEX_CODE = 'LAN_0000000001'"),
            std::vector<CString>{L"Café"});
  // The name is upper-cased first: only a row named in capitals matches.
  EXPECT_FALSE(QtSetLanguage("English"));
  EXPECT_EQ(GetLanguage(), CString(L"Chinese"));
  m_db.Exec(L"update DefaultValue set LANGUAGE = 'ENGLISH' where LANGUAGE = 'English'");
  EXPECT_TRUE(QtSetLanguage("English"));
  EXPECT_EQ(GetLanguage(), CString(L"ENGLISH"));
}

// A database that is missing or not a database behaves as an empty store: the
// path is shown once, lookups give their text, and nothing is written.
TEST(PolyglotWithoutDatabase, BehavesAsAnEmptyStore) {
  for (const char* content : {"", "this is not a database"}) {
    testsupport::TempDatabase db(nullptr);
    if (*content) {
      FILE* f = fopen(db.NativePath().c_str(), "w");
      fputs(content, f);
      fclose(f);
    }
    {
      port::CScriptedResponder script;
      script.OnMessageBox(IDOK);
      ASSERT_EQ(PolyglotStartup(db.Path()), 1);
      ASSERT_EQ(script.Shown().size(), 1u);
      EXPECT_EQ(script.Shown()[0].strText, CString(db.Path()));
    }
    EXPECT_EQ(Translate(L"_T(\"Total\")"), CString(L"Total"));
    EXPECT_EQ(TTranslate(L"\"Total\""), CString(L"\"Total\""));
    EXPECT_EQ(Translate(L"Total", L"SYS_01"), CString(L"Total"));
    EXPECT_EQ(Translate(L"Total", L"INDEX", L"CHINESE"), CString(L"Total"));
    EXPECT_EQ(NewTranslate(L"Total", L"n"), CString(L"Total"));
    EXPECT_EQ(GetLanguage(), CString());
    EXPECT_EQ(GetLanguageKind(), CString());
    EXPECT_EQ(SetLanguage(L"English"), 0);
    EXPECT_EQ(GetDefaultIndex(L""), CString(L"ERROR"));
    EXPECT_EQ(GetDNMetric(L"Ø1/4"), CString());
    EXPECT_TRUE(GetTranslations(L"Total").empty());
    PolyglotShutdown();
    if (*content) {
      EXPECT_EQ(std::filesystem::file_size(db.NativePath()), strlen(content));
    } else {
      EXPECT_FALSE(std::filesystem::exists(db.NativePath()));
    }
  }
}

TEST(PolyglotLifecycle, NotStartedTranslatesToTheTextAndStartsOnce) {
  EXPECT_EQ(Translate(L"_T(\"Total\")"), CString(L"Total"));
  EXPECT_EQ(GetDefaultIndex(L""), CString(L"ERROR"));
  EXPECT_TRUE(GetTranslations(L"Total").empty());
  EXPECT_EQ(PolyglotShutdown(), 0);
  testsupport::TempDatabase db(polyglot_test::kSchema);
  ASSERT_EQ(PolyglotStartup(db.Path()), 1);
  EXPECT_EQ(PolyglotStartup(db.Path()), 0);
  EXPECT_EQ(GetLanguage(), CString(L"English"));
  EXPECT_EQ(PolyglotShutdown(), 1);
  EXPECT_EQ(GetLanguage(), CString());
}
