/*
 * Runs the Adolink classes against a real SQLite file and checks what callers of ADO would see:
 * returned text, record positions, error codes and the state of the table afterwards. Before a
 * test, the fixture builds the database with plain sqlite3 calls, closes that handle, and then
 * connects through a Jet-style connection string. Record sets work through the shared connection
 * and follow one order: attach it, Open, move, then read or edit and Update. Writes are mostly
 * verified through a second query, so that a set's own memory of a change can't hide a write that
 * didn't reach the table. Later tests change the same file through a second connection, raw
 * sqlite3 or file operations to check transactions and data stamps.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "Adolink.h"
#include "testsupport/TempFolder.h"

namespace {

// The rows carry the edge cases. The plus signs in column names force bracket quoting, 28.0 must
// read as "28", one Note is NULL and one holds an apostrophe. NOCASE makes 'w-22' equal to 'W-22'
// both in comparisons and in the UNIQUE check. ID is SQLite's row id, so an insert without one
// gets the highest plus one, here 4. Many tests count on exactly three IDU rows.
const char* kFixture = R"SQL(
CREATE TABLE IDU (
  ID INTEGER PRIMARY KEY,
  [Model+Model+Model] TEXT COLLATE NOCASE NOT NULL UNIQUE,
  [Capacity+Cooling+kW] REAL,
  [Note] TEXT COLLATE NOCASE
);
INSERT INTO IDU VALUES (1, 'W-22', 2.2, 'wall');
INSERT INTO IDU VALUES (2, 'D4-28', 28.0, NULL);
INSERT INTO IDU VALUES (3, 'K4-224', 22.4, 'it''s a cassette');
CREATE TABLE Version (VERSION TEXT COLLATE NOCASE);
INSERT INTO Version VALUES ('V1.0');
)SQL";

// Gives each test a freshly filled database and an open connection to it. Tests that need another
// handle on the same file open it from m_file.
class AdolinkTest : public testsupport::TempFolderTest {
 protected:
  void SetUp() override {
    m_file = Native("ProductV1.0.mdb");
    sqlite3* db = nullptr;
    // sqlite3_open creates the file when there is none. AdoConnect doesn't do that, so this step
    // has to come first.
    ASSERT_EQ(sqlite3_open(m_file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, kFixture, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(m_Connection.AdoConnect(ConnectionText(Wide(m_file)).c_str(), -1));
  }
  void TearDown() override { m_Connection.Disconnect(); }
  static std::wstring Wide(const std::string& text) { return port::MultiByteToWide(text, CP_UTF8); }
  static std::wstring ConnectionText(const std::wstring& path) {
    return L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path + L";Jet OLEDB:Database Password=abcde";
  }
  // Gives -1 when the query can't be opened, so a broken statement can't pass for an empty result,
  // which is 0. In Open, the argument after the text is the command kind (adCmdTable goes there
  // elsewhere), and a last argument of 1 instead of 3 makes the set refuse writes.
  long Count(const wchar_t* sql) {
    CAdoRecordSet rs;
    rs.SetAdoConnection(&m_Connection);
    return rs.Open(sql, 1, 3, 3) == 1 ? rs.GetRecordCount() : -1;
  }

  std::string m_file;
  CAdoConnection m_Connection;
};

TEST_F(AdolinkTest, ReadsJetQueriesAsText) {
  CAdoRecordSet rs;
  rs.SetAdoConnection(&m_Connection);
  ASSERT_EQ(rs.Open(L"select * From IDU", 1, 3, 3), 1);
  EXPECT_EQ(rs.GetRecordCount(), 3);
  EXPECT_EQ(rs.GetFieldsCount(), 4);
  EXPECT_EQ(rs.GetFields()->GetCount(), 4);
  // Field indexes start at 0, so 1 is the model, after ID. An index past the end, such as 7 of 4
  // fields, gives an empty name and raises nothing.
  EXPECT_EQ(rs.GetFieldName(1), CString(L"Model+Model+Model"));
  EXPECT_EQ(rs.GetFieldName(7), CString(L""));

  // Every value as text; REAL values in their shortest form; NULL as empty.
  struct {
    const wchar_t* model;
    const wchar_t* capacity;
    const wchar_t* note;
  } expected[] = {{L"W-22", L"2.2", L"wall"}, {L"D4-28", L"28", L""}, {L"K4-224", L"22.4", L"it's a cassette"}};
  rs.MoveFirst();
  for (const auto& row : expected) {
    ASSERT_FALSE(rs.IsEOF());
    // The note starts as "old" to tell NULL from a missing column: for D4-28 the read must succeed
    // and replace it with an empty text, whereas a missing column fails and leaves the variable
    // alone.
    CString model, capacity, note = L"old";
    EXPECT_TRUE(rs.GetValueString(model, L"model+model+model"));
    EXPECT_TRUE(rs.GetValueString(capacity, 2));
    EXPECT_TRUE(rs.GetValueString(note, CString(L"Note")));
    EXPECT_EQ(model, CString(row.model));
    EXPECT_EQ(capacity, CString(row.capacity));
    EXPECT_EQ(note, CString(row.note));
    rs.MoveNext();
  }
  EXPECT_TRUE(rs.IsEOF());

  // Bracketed names, text compared without case, an escaped apostrophe.
  EXPECT_EQ(Count(L"select * from IDU where [Model+Model+Model] = 'w-22'"), 1);
  // The apostrophe must come out of SqlText in a form that stays inside the quoted literal;
  // otherwise the literal would end after IT and the statement would not parse.
  const CString query = CString(L"Select* from IDU where [Note] = '") + SqlText(L"IT'S A CASSETTE") + L"'";
  EXPECT_EQ(Count(query), 1);
  EXPECT_EQ(Count(L"select * From IDU ORDER BY [Capacity+Cooling+kW]"), 3);
  EXPECT_EQ(Count(L"select max([Capacity+Cooling+kW]) as maxvalue from IDU"), 1);
}

TEST_F(AdolinkTest, FieldsAreFoundByNameWithoutCase) {
  ASSERT_TRUE(m_Connection.Execute(L"create table Names ([Model+Model+Model] TEXT, [a@b] TEXT, [x_1] TEXT)", 1));
  ASSERT_TRUE(m_Connection.Execute(L"insert into Names values ('m', 'at', 'x')", 1));
  CAdoRecordSet rs(&m_Connection);
  ASSERT_EQ(rs.Open(L"select * from Names", 1, 3, 3), 1);
  // The near misses guard the case folding. "Modem" differs in the last letter and "Mode" is a
  // mere prefix. '@' is 0x40 and '`' is 0x60, '_' is 0x5F and 0x7F is the delete character: each
  // pair differs by just the bit 0x20 that separates upper from lower case letters, so folding by
  // that bit without checking for a letter would wrongly match them.
  const struct {
    const wchar_t* szName;
    long nIndex;
  } cases[] = {{L"Model+Model+Model", 0}, {L"MODEL+model+mODEL", 0}, {L"Model+Model+Modem", -1},
               {L"Model+Model+Mode", -1}, {L"A@B", 1},  {L"a`b", -1},  {L"X_1", 2},  {L"x\u007f1", -1},
               {L"", -1}};
  // Each name asked twice, the second time after the others, and after a move.
  for (int nRound = 0; nRound < 2; nRound++) {
    for (const auto& c : cases) EXPECT_EQ(rs.GetFieldIndex(c.szName), c.nIndex) << c.szName;
    // The table has one row, so the second round runs at the end of the set: finding a field index
    // needs no current record.
    rs.MoveNext();
  }
  // A set opened again on other fields answers by its own.
  ASSERT_EQ(rs.Open(L"select [x_1], [a@b] from Names", 1, 3, 3), 1);
  // The two fields now stand in the opposite order and the model is gone, so an index remembered
  // from the first Open would give a wrong answer here.
  EXPECT_EQ(rs.GetFieldIndex(L"A@B"), 1);
  EXPECT_EQ(rs.GetFieldIndex(L"x_1"), 0);
  EXPECT_EQ(rs.GetFieldIndex(L"Model+Model+Model"), -1);
  CString szValue;
  EXPECT_TRUE(rs.GetValueString(szValue, L"A@B"));
  EXPECT_EQ(szValue, CString(L"at"));
}

TEST_F(AdolinkTest, TextsReadBackAsTheyWereWritten) {
  // Plain ASCII and texts with other characters at the start, in the middle
  // and as the last character, each read back whole.
  const wchar_t* texts[] = {L"W-22 wall", L"\u00dcbersicht", L"K\u00fchlung 28", L"Heizung \u00b0C",
                            L"\u5236\u51b7\u91cf", L"emoji \U0001F600", L"a"};
  // Each text goes into the model column too, which is unique without case, so a text added to the
  // list must differ from the others and from the fixture's models by more than case.
  for (const wchar_t* text : texts) {
    const CString sql = CString(L"insert into IDU ([Model+Model+Model], [Note]) values ('") + SqlText(text) +
                        L"', '" + SqlText(text) + L"')";
    ASSERT_TRUE(m_Connection.Execute(sql, 1)) << sql.GetString();
  }
  CAdoRecordSet rs(&m_Connection);
  for (const wchar_t* text : texts) {
    ASSERT_EQ(rs.Open(CString(L"select [Note] from IDU where [Note] = '") + SqlText(text) + L"'", 1, 3, 3), 1);
    ASSERT_EQ(rs.GetRecordCount(), 1) << text;
    CString note;
    // The suffix selects the overload by index. A plain 0 is also a null pointer constant and
    // could compete with the overload that takes a name.
    EXPECT_TRUE(rs.GetValueString(note, 0L));
    EXPECT_EQ(note, CString(text));
  }
  // Bytes that are not UTF-8 go through the decoder as before: the ASCII
  // around them is kept.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(m_file.c_str(), &db), SQLITE_OK);
  // CAST stores the three bytes as text without checking them: 0x41 is A, 0x42 is B, and 0xFF
  // cannot occur in UTF-8. ColumnText widens the A, meets a byte of 0x80 or more, and hands the
  // whole text to the decoder from its start.
  ASSERT_EQ(sqlite3_exec(db, "insert into IDU ([Model+Model+Model], [Note]) values ('bad', CAST(X'41FF42' AS TEXT))",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  ASSERT_EQ(rs.Open(L"select [Note] from IDU where [Model+Model+Model] = 'bad'", 1, 3, 3), 1);
  CString bad;
  EXPECT_TRUE(rs.GetValueString(bad, 0L));
  // The expected text comes from the same decoder, so this doesn't fix what 0xFF turns into; the
  // next two checks fix just the letters around it. The literal is split because B is a hex digit
  // and would otherwise be read as part of the escape.
  EXPECT_EQ(bad, CString(port::MultiByteToWide(std::string("A\xff" "B"), CP_UTF8)));
  EXPECT_EQ(bad.Left(1), CString(L"A"));
  EXPECT_EQ(bad.Right(1), CString(L"B"));
}

TEST_F(AdolinkTest, ValuesAsVariants) {
  CAdoRecordSet rs(&m_Connection);
  ASSERT_EQ(rs.Open(L"select * From IDU where [ID] = 2", 1, 3, 3), 1);
  // Row 2 covers the four outcomes: an integer column gives VT_I4, REAL gives VT_R8 even for a
  // whole number, text gives VT_BSTR, and the missing note gives VT_NULL, where the text reader
  // would give an empty string.
  _variant_t id, capacity, model, note;
  ASSERT_TRUE(rs.GetValue(L"ID", id));
  ASSERT_TRUE(rs.GetValue(2, capacity));
  ASSERT_TRUE(rs.GetValue(CString(L"Model+Model+Model"), model));
  ASSERT_TRUE(rs.GetValue(L"Note", note));
  EXPECT_EQ(id.vt, VT_I4);
  EXPECT_EQ(static_cast<short>(id), 2);
  EXPECT_EQ(capacity.vt, VT_R8);
  EXPECT_DOUBLE_EQ(static_cast<double>(capacity), 28.0);
  EXPECT_EQ(model.vt, VT_BSTR);
  EXPECT_STREQ(static_cast<const wchar_t*>(_bstr_t(model)), L"D4-28");
  EXPECT_EQ(note.vt, VT_NULL);
  // A failed read must leave the caller's value as it was, so callers can set a default
  // beforehand.
  _variant_t kept(7L);
  EXPECT_FALSE(rs.GetValue(L"NoSuchField", kept));
  EXPECT_EQ(static_cast<LONG>(kept), 7);
}

TEST_F(AdolinkTest, MissingColumnOrRecordLeavesTheTextUntouched) {
  CAdoRecordSet rs;
  rs.SetAdoConnection(&m_Connection);
  ASSERT_EQ(rs.Open(L"select * From IDU where [ID] = 2", 1, 3, 3), 1);
  CString text = L"fallback";
  EXPECT_FALSE(rs.GetValueString(text, L"Capacity+Heating+kW"));
  EXPECT_FALSE(rs.GetValueString(text, L""));
  // Four fields have indexes 0 to 3, so 4 is the first one past the end.
  EXPECT_FALSE(rs.GetValueString(text, 4));
  EXPECT_FALSE(rs.GetValueString(text, -1));
  EXPECT_EQ(text, CString(L"fallback"));
  // The query returned one record, so this moves to the end. The Note column exists, yet reading
  // it must now fail because there is no current record.
  rs.MoveNext();
  EXPECT_FALSE(rs.GetValueString(text, L"Note"));
  EXPECT_EQ(text, CString(L"fallback"));
}

TEST_F(AdolinkTest, NavigationAndCounts) {
  CAdoRecordSet rs(&m_Connection);
  ASSERT_EQ(rs.Open(L"select * From IDU", 1, 3, 3), 1);
  CString id;
  EXPECT_FALSE(rs.IsBOF());
  rs.MoveLast();
  rs.GetValueString(id, L"ID");
  EXPECT_EQ(id, CString(L"3"));
  rs.MovePrevious();
  rs.GetValueString(id, L"ID");
  EXPECT_EQ(id, CString(L"2"));
  // From ID 2 the first step reaches ID 1 and the second goes before the first record. That is a
  // position of its own: MoveNext from there lands on ID 1, not on ID 2.
  rs.MovePrevious();
  rs.MovePrevious();
  EXPECT_TRUE(rs.IsBOF());
  EXPECT_FALSE(rs.IsEOF());
  rs.MoveNext();
  rs.GetValueString(id, L"ID");
  EXPECT_EQ(id, CString(L"1"));
  // From ID 1 the three moves reach ID 2, ID 3 and the end. One more move reports false instead of
  // raising.
  rs.MoveNext();
  rs.MoveNext();
  rs.MoveNext();
  EXPECT_TRUE(rs.IsEOF());
  EXPECT_FALSE(rs.MoveNext());

  // An empty result is still an open set: its fields are known, it is at both ends at once, and
  // MoveFirst on it changes nothing and raises nothing.
  CAdoRecordSet empty(&m_Connection);
  ASSERT_EQ(empty.Open(L"select * From IDU where [ID] = 99", 1, 3, 3), 1);
  EXPECT_EQ(empty.GetRecordCount(), 0);
  EXPECT_EQ(empty.GetFieldsCount(), 4);
  EXPECT_TRUE(empty.IsEOF());
  EXPECT_TRUE(empty.IsBOF());
  empty.MoveFirst();
  EXPECT_TRUE(empty.IsEOF());

  // A closed record set raises as ADO does.
  empty.Close();
  EXPECT_THROW(empty.MoveFirst(), _com_error);
}

TEST_F(AdolinkTest, AddNewUpdateAndDeleteWriteTheTable) {
  {
    CAdoRecordSet rs(&m_Connection);
    ASSERT_EQ(rs.Open(L"select * From IDU", 1, 3, 3), 1);
    // AddNew is called from the last record, and after Update the new record is the current one.
    // The reads below therefore return its ID and capacity without another Open or move.
    rs.MoveLast();
    rs.AddNew();
    rs.PutCollect(1, L"F-140");
    rs.PutCollect(L"Capacity+Cooling+kW", L"14.0");
    rs.Update();
    EXPECT_EQ(rs.GetRecordCount(), 4);
    CString id, capacity;
    rs.GetValueString(id, L"ID");
    rs.GetValueString(capacity, 2);
    EXPECT_EQ(id, CString(L"4"));        // assigned by the table
    EXPECT_EQ(capacity, CString(L"14"));  // stored as REAL, read in shortest form
  }
  EXPECT_EQ(Count(L"select * From IDU where [Model+Model+Model] = 'F-140'"), 1);

  {
    // Change one field of an existing record.
    CAdoRecordSet rs(&m_Connection);
    ASSERT_EQ(rs.Open(L"select * From IDU where [ID] = 2", 1, 3, 3), 1);
    // Without AddNew before it, PutCollect edits the current record; Update then writes the change
    // to that row.
    rs.PutCollect(L"Note", L"duct");
    rs.Update();
    CString note;
    rs.GetValueString(note, L"Note");
    EXPECT_EQ(note, CString(L"duct"));
  }
  EXPECT_EQ(Count(L"select * From IDU where [Note] = 'DUCT'"), 1);

  {
    // Delete the second of four: MoveNext then reaches the third.
    CAdoRecordSet rs(&m_Connection);
    ASSERT_EQ(rs.Open(L"select * From IDU", 1, 3, 3), 1);
    rs.MoveFirst();
    rs.MoveNext();
    // After Delete the position stays on the gap: the count drops from 4 to 3, reading fails and
    // leaves "none" in place, and MoveNext goes to the old third record, K4-224. A loop that
    // deletes and then moves on thus skips no record.
    rs.Delete();
    rs.Update();
    EXPECT_EQ(rs.GetRecordCount(), 3);
    CString model = L"none";
    EXPECT_FALSE(rs.GetValueString(model, 1));
    rs.MoveNext();
    rs.GetValueString(model, 1);
    EXPECT_EQ(model, CString(L"K4-224"));
  }
  EXPECT_EQ(Count(L"select * From IDU"), 3);
  EXPECT_EQ(Count(L"select * From IDU where [ID] = 2"), 0);
}

TEST_F(AdolinkTest, FailedWritesRaiseAndLeaveTheFile) {
  CAdoRecordSet rs(&m_Connection);
  ASSERT_EQ(rs.Open(L"select * From IDU", 1, 3, 3), 1);
  // A duplicate of a unique model is refused; nothing is stored.
  rs.AddNew();
  // The unique index compares with the column's NOCASE collation, so "w-22" collides with the
  // stored "W-22".
  rs.PutCollect(1, L"w-22");
  EXPECT_THROW(rs.Update(), _com_error);
  // The refused Update is followed by CancelUpdate, which gives up the pending record. The set
  // then counts three records again, like the table.
  rs.CancelUpdate();
  EXPECT_EQ(rs.GetRecordCount(), 3);
  EXPECT_EQ(Count(L"select * From IDU"), 3);
  EXPECT_THROW(rs.PutCollect(L"NoSuchField", L"x"), _com_error);
  EXPECT_THROW(rs.PutCollect(9, L"x"), _com_error);

  // A set that does not map onto one table cannot be written.
  CAdoRecordSet summary(&m_Connection);
  // The single result row is computed from the whole table, so there is no table row that a write
  // could go to.
  ASSERT_EQ(summary.Open(L"select count(*) as n from IDU", 1, 3, 3), 1);
  EXPECT_THROW(summary.AddNew(), _com_error);
  CAdoRecordSet readOnly(&m_Connection);
  // The same query as the writable sets above; only the last argument, 1 in place of 3, makes
  // Delete raise.
  ASSERT_EQ(readOnly.Open(L"select * from IDU", 1, 3, 1), 1);
  EXPECT_THROW(readOnly.Delete(), _com_error);
}

TEST_F(AdolinkTest, CommandsAndErrors) {
  // Jet's "Delete * from" runs; bad SQL raises a COM error.
  EXPECT_TRUE(m_Connection.Execute(L"Delete * from IDU where [Model+Model+Model] = 'w-22'"));
  EXPECT_EQ(Count(L"select * From IDU"), 2);
  EXPECT_TRUE(m_Connection.Execute(L"UPDATE IDU SET [Note] = 'x' where [ID] = 3"));
  try {
    m_Connection.Execute(L"selec * frm IDU");
    // Reached just when Execute returns normally. Without it, a statement that wrongly succeeded
    // would skip the catch block and let the test pass.
    FAIL() << "no exception";
  } catch (const _com_error& e) {
    EXPECT_EQ(e.Error(), DB_E_ERRORSINCOMMAND);
    EXPECT_FALSE(e.Description().IsEmpty());
    EXPECT_STRNE(e.ErrorMessage(), L"");
  }
  // A second statement after the first is refused, and nothing of it runs.
  EXPECT_THROW(m_Connection.Execute(L"UPDATE IDU SET [Note] = 'y'; DELETE FROM IDU"), _com_error);
  EXPECT_EQ(Count(L"select * From IDU"), 2);
  // The first statement of the refused pair is valid by itself, so this shows that the text is
  // turned down before any part of it has run.
  EXPECT_EQ(Count(L"select * From IDU where [Note] = 'y'"), 0);

  // A query that cannot be opened gives 0 and the reason.
  CAdoRecordSet rs(&m_Connection);
  // Open reports a bad query by returning 0 and leaving the reason in the connection, whereas
  // Execute raises. Callers have to check the result of Open.
  EXPECT_EQ(rs.Open(L"select * From NoSuchTable", 1, 3, 3), 0);
  EXPECT_NE(m_Connection.GetLastError().Find(L"NoSuchTable"), -1);
  EXPECT_FALSE(rs.IsOpen());
  EXPECT_EQ(rs.Open(L"select * From IDU; DELETE FROM IDU", 1, 3, 3), 0);
  EXPECT_EQ(Count(L"select * From IDU"), 2);

  // Only the head of the statement is rewritten: leading blanks and the star go, DELETE FROM is
  // put in, and the rest is copied as it stands. A statement that doesn't begin with the delete
  // form comes back unchanged, even when a quoted value contains one.
  EXPECT_EQ(adolink::JetToSqlite(L"  delete * FROM [T] where [a] = 1"), L"DELETE FROM [T] where [a] = 1");
  EXPECT_EQ(adolink::JetToSqlite(L"Delete T.* from T"), L"DELETE FROM T");
  EXPECT_EQ(adolink::JetToSqlite(L"select * from T where [x] = 'Delete * from'"), L"select * from T where [x] = 'Delete * from'");
}

TEST_F(AdolinkTest, LongBlankRunsInStatementsAreRead) {
  // Values and commands with a hundred thousand blanks after a keyword.
  const std::wstring blanks(100000, L' ');
  CAdoRecordSet rs(&m_Connection);
  // The long value matches no row, but the set must still open and accept AddNew: being empty is
  // no reason to be read-only.
  ASSERT_EQ(rs.Open((L"select * From IDU where [Note] = 'group" + blanks + L"by'").c_str(), 1, 3, 3), 1);
  EXPECT_EQ(rs.GetRecordCount(), 0);
  EXPECT_NO_THROW(rs.AddNew());  // a keyword inside a value does not make the set read-only
  rs.CancelUpdate();
  EXPECT_TRUE(m_Connection.Execute((L"delete" + blanks + L"* from IDU where [ID] = 1").c_str()));
  EXPECT_EQ(Count(L"select * From IDU"), 2);
  EXPECT_EQ(adolink::JetToSqlite(L"Delete" + blanks + L"[T]." + blanks + L"*" + blanks + L"from T"), L"DELETE FROM T");
}

TEST_F(AdolinkTest, OnlyKeywordsOutsideValuesAndNamesMakeASetReadOnly) {
  // Keywords count only as code. The updatable cases hide them in quoted values, in bracketed or
  // double-quoted names, and in both comment forms. In the read-only cases, "group" and "by" are
  // still one keyword across a line break, and a union inside a subquery is enough although the
  // outer select reads a single table.
  struct Case {
    const wchar_t* sql;
    bool updatable;
  } cases[] = {
      {L"select * From IDU where [Note] = 'a union b' or [Note] = 'Group By'", true},
      {L"select [ID] as [join], [Note] as \"distinct\" from IDU", true},
      {L"select * from IDU -- union\n", true},
      {L"  SELECT * from IDU /* group by */ where [ID] > 0", true},
      {L"select [Note] from IDU group\n  by [Note]", false},
      {L"select distinct [Note] from IDU", false},
      {L"select * from IDU where [ID] in (select [ID] from IDU union select 1)", false},
      {L"select * from IDU as a join IDU as b using ([ID])", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CString(c.sql).GetString());
    CAdoRecordSet rs(&m_Connection);
    ASSERT_EQ(rs.Open(c.sql, 1, 3, 3), 1);
    if (c.updatable)
      EXPECT_NO_THROW(rs.AddNew());
    else
      EXPECT_THROW(rs.AddNew(), _com_error);
  }
  // Jet's delete form is taken apart the same way.
  struct {
    // A comment may stand between the words, like a blank. "fromage" and "deleted" show that
    // keywords must be whole words, and 'x' is a value, not a table name, so those statements come
    // back untouched.
    const wchar_t* jet;
    const wchar_t* sqlite;
  } deletes[] = {
      {L"delete [T].* from T", L"DELETE FROM T"},
      {L"delete -- all\n * from T", L"DELETE FROM T"},
      {L"delete * fromage", L"delete * fromage"},
      {L"delete 'x'.* from T", L"delete 'x'.* from T"},
      {L"deleted * from T", L"deleted * from T"},
  };
  for (const auto& d : deletes) EXPECT_EQ(adolink::JetToSqlite(d.jet), d.sqlite);
}

TEST_F(AdolinkTest, SchemaNamesFromOutsideAreChecked) {
  EXPECT_TRUE(m_Connection.HasTable(L"idu"));
  EXPECT_TRUE(m_Connection.HasColumn(L"IDU", L"capacity+cooling+kw"));
  // Names match without case but in full: "Capacity" is just the beginning of a column's name.
  EXPECT_FALSE(m_Connection.HasColumn(L"IDU", L"Capacity"));
  EXPECT_FALSE(m_Connection.HasTable(L"IDU; DROP TABLE IDU"));
  EXPECT_FALSE(m_Connection.HasColumn(L"Nope", L"ID"));
  CAdoRecordSet rs(&m_Connection);
  EXPECT_EQ(rs.Open(L"idu", adCmdTable, 3, 3), 1);
  EXPECT_EQ(rs.GetRecordCount(), 3);
  // With adCmdTable the text is a table name. The closing bracket in this one would end a
  // bracketed name early, so Open has to reject it instead of building a statement from it.
  EXPECT_EQ(rs.Open(L"IDU]; DROP TABLE IDU; --", adCmdTable, 3, 3), 0);
}

TEST_F(AdolinkTest, CopiesShareOneConnection) {
  CAdoConnection copy = m_Connection;
  EXPECT_TRUE(copy.IsOpen());
  m_Connection.Disconnect();
  EXPECT_FALSE(copy.IsOpen());
  // The set is bound to the copy. It fails to open while the connection is closed, and works again
  // at the end without being bound anew, once the original has reconnected.
  CAdoRecordSet rs(&copy);
  EXPECT_EQ(rs.Open(L"select * From IDU", 1, 3, 3), 0);
  // Reconnecting the original opens the copy too; the Windows-form path is
  // matched without regard to case.
  std::wstring windowsForm = Wide(Native()) + L"\\productv1.0.MDB";
  for (auto& c : windowsForm)
    if (c == L'/') c = L'\\';
  ASSERT_TRUE(m_Connection.AdoConnect(ConnectionText(windowsForm).c_str()));
  EXPECT_TRUE(copy.IsOpen());
  EXPECT_EQ(rs.Open(L"select * From Version", 1, 3, 3), 1);
}

TEST_F(AdolinkTest, ConnectFailsForMissingOrForeignFiles) {
  CAdoConnection other;
  EXPECT_FALSE(other.AdoConnect(ConnectionText(Wide(Native("Missing.mdb"))).c_str()));
  EXPECT_FALSE(other.GetLastError().IsEmpty());
  EXPECT_FALSE(other.IsOpen());
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // connect. SQLite opens such a file without complaint and finds out when it first reads it, so
  // AdoConnect must read something before it reports success.
  std::ofstream(Native("text.mdb")) << "this is no database, just enough text to fill a header page";
  EXPECT_FALSE(other.AdoConnect(ConnectionText(Wide(Native("text.mdb"))).c_str()));
  EXPECT_FALSE(other.AdoConnect(L"Provider=Microsoft.Jet.OLEDB.4.0"));
  EXPECT_FALSE(other.IsOpen());
  // A missing file is not created.
  EXPECT_NE(access(Native("Missing.mdb").c_str(), F_OK), 0);
}

TEST_F(AdolinkTest, XAdoAndXRecord) {
  XAdo ado;
  // A second connection to the file that m_Connection already has open. XRecord reports failures
  // by returning false, where CAdoConnection's Execute raises.
  ASSERT_TRUE(ado.OpenDatabase(Wide(m_file).c_str(), L"abcde"));
  XRecord record(ado);
  ASSERT_TRUE(record.QueryData(L"Select* from IDU"));
  EXPECT_EQ(record.GetRecordCount(), 3u);
  record.MoveFirst();
  double capacity = 0;
  CString model;
  EXPECT_TRUE(record.GetFieldValue(L"Capacity+Cooling+kW", capacity));
  EXPECT_TRUE(record.GetFieldValue(L"Model+Model+Model", model));
  EXPECT_DOUBLE_EQ(capacity, 2.2);
  EXPECT_EQ(model, CString(L"W-22"));
  EXPECT_FALSE(record.GetFieldValue(L"Price", capacity));
  EXPECT_TRUE(record.Execute(L"UPDATE IDU SET [Note] = 'digest'"));
  EXPECT_FALSE(record.Execute(L"UPDATE NoSuchTable SET [Note] = 'x'"));
  EXPECT_FALSE(record.QueryData(L"Select* from NoSuchTable"));
  // The failed query also discards the earlier result: the count goes from 3 to 0, so old records
  // can't be taken for the answer to the new query.
  EXPECT_EQ(record.GetRecordCount(), 0u);
  EXPECT_TRUE(record.IsEOF());
  XAdo missing;
  EXPECT_FALSE(missing.OpenDatabase(Wide(Native("Price.mdb")).c_str(), L"abcde"));
}

TEST_F(AdolinkTest, PasswordComesFromTheSettingsFile) {
  EXPECT_EQ(adolink::GetDatabasePassword(Wide(Native()).c_str()), CString(L""));
  // The same key stands in another section first, so a reader that ignored sections would pick the
  // wrong value. The blanks around the key and the value must be trimmed.
  std::ofstream(Native("Database.ini")) << "; settings\n[Other]\nPassword=wrong\n[Database]\n  Password = abcde \n";
  EXPECT_EQ(adolink::GetDatabasePassword(Wide(Native()).c_str()), CString(L"abcde"));
}

}  // namespace

namespace {

// A number column takes a number (point, or one "," as decimal mark) or
// nothing; any other text is refused as Jet refuses it, and nothing is written.
TEST_F(AdolinkTest, NumberColumnsTakeNumbersOrNothing) {
  struct {
    const wchar_t* szInput;
    const wchar_t* szStored;  // nullptr: refused
  } const cases[] = {{L"22.5", L"22.5"}, {L"22,5", L"22.5"}, {L" 7 ", L"7"},    {L"", L""},        {L"-1e2", L"-100"},
                     {L"1,2,3", nullptr}, {L"1.2,3", nullptr}, {L"3.5 kW", nullptr}, {L"abc", nullptr}, {L"1e999", nullptr}};
  // The cases run on one file and build on each other. The accepted ones come first, so during the
  // refused ones the first row still holds the note "-1e2" from the last accepted write, and a
  // note that differs from the input shows that nothing was stored. Keep that order when adding
  // cases.
  for (const auto& c : cases) {
    CAdoRecordSet rs;
    rs.SetAdoConnection(&m_Connection);
    ASSERT_EQ(rs.Open(L"select * From IDU", 1, 3, 3), 1);
    rs.MoveFirst();
    rs.PutCollect(2L, c.szInput);
    // Both fields go into one Update, so a bad number must hold back the valid note as well.
    rs.PutCollect(3L, c.szInput);  // a text column takes the text as it stands
    bool bRaised = false;
    try {
      rs.Update();
    } catch (const _com_error&) {
      bRaised = true;
      rs.CancelUpdate();
    }
    EXPECT_EQ(bRaised, c.szStored == nullptr) << CString(c.szInput).GetString();
    CAdoRecordSet check;
    check.SetAdoConnection(&m_Connection);
    ASSERT_EQ(check.Open(L"select * From IDU", 1, 3, 3), 1);
    CString szNumber, szNote;
    check.GetValueString(szNumber, 2L);
    check.GetValueString(szNote, 3L);
    if (c.szStored) {
      EXPECT_EQ(szNumber, c.szStored);
      EXPECT_EQ(szNote, c.szInput);
      _variant_t v;
      check.GetValue(2L, v);
      // Tests the first character of the expected text. For the empty input that is the
      // terminator, so NULL is expected, not 0; the text reader alone couldn't tell NULL from an
      // empty value.
      EXPECT_EQ(v.vt, *c.szStored ? VT_R8 : VT_NULL);
    } else {
      EXPECT_NE(szNote, c.szInput);  // the whole write was refused
    }
  }
}

TEST_F(AdolinkTest, CommandParametersAreBoundNeverSpliced) {
  // The first value would end a quoted literal and start a second statement if it were pasted into
  // the text. Bound to its placeholder it is stored character for character. The second value
  // finds 'W-22' because the column's own collation governs the comparison.
  m_Connection.Execute(L"UPDATE IDU SET [Note] = ? WHERE [Model+Model+Model] = ?", {L"O'Brien'); DROP TABLE IDU; --",
                                                                                      L"w-22"});
  CAdoRecordSet rs;
  rs.SetAdoConnection(&m_Connection);
  ASSERT_EQ(rs.Open(L"select * From IDU where ID = 1", 1, 3, 3), 1);
  CString szNote;
  rs.GetValueString(szNote, L"Note");
  EXPECT_EQ(szNote, L"O'Brien'); DROP TABLE IDU; --");
  EXPECT_EQ(Count(L"select * From IDU"), 3);
  // The number of values must match the number of placeholders: two for one raises.
  EXPECT_THROW(m_Connection.Execute(L"UPDATE IDU SET [Note] = ?", {L"a", L"b"}), _com_error);
  EXPECT_THROW(m_Connection.Execute(L"UPDATE Nowhere SET x = ?", {L"a"}), _com_error);
}

}  // namespace

namespace {

// Statements inside a transaction are kept together or undone together; a
// failed statement inside it undoes only itself until the rollback.
TEST_F(AdolinkTest, TransactionsKeepOrUndoTheirStatementsTogether) {
  XAdo ado;
  ASSERT_TRUE(ado.OpenDatabase(Wide(m_file).c_str()));
  XRecord record(ado);
  EXPECT_FALSE(ado.CommitTrans());  // none running
  EXPECT_FALSE(ado.RollbackTrans());
  ASSERT_TRUE(ado.BeginTrans());
  EXPECT_FALSE(ado.BeginTrans());  // one at a time
  EXPECT_TRUE(record.Execute(L"Delete * from IDU"));
  EXPECT_TRUE(record.Execute(L"INSERT INTO IDU ([Model+Model+Model], [Note]) VALUES (?, ?)", {L"O'Neil", L"a'b"}));
  // Both failing inserts return false and leave the transaction running, so the RollbackTrans
  // below still has something to undo.
  EXPECT_FALSE(record.Execute(L"INSERT INTO IDU ([Model+Model+Model]) VALUES (?)", {L"o'neil"}));  // unique, without case
  EXPECT_FALSE(record.Execute(L"INSERT INTO IDU ([Model+Model+Model]) VALUES (?)", {L"a", L"b"}));  // too many values
  ASSERT_TRUE(ado.RollbackTrans());
  // Counted through m_Connection, not the connection that rolled back, so it shows the state of
  // the file.
  EXPECT_EQ(Count(L"select * From IDU"), 3);

  ASSERT_TRUE(ado.BeginTrans());
  EXPECT_TRUE(record.Execute(L"Delete * from IDU"));
  EXPECT_TRUE(record.Execute(L"INSERT INTO IDU ([Model+Model+Model], [Note]) VALUES (?, ?)", {L"O'Neil", L"a'b"}));
  ASSERT_TRUE(ado.CommitTrans());
  EXPECT_EQ(Count(L"select * From IDU where [Note] = 'a''b'"), 1);
  EXPECT_EQ(Count(L"select * From IDU"), 1);

  // A connection closed inside a transaction keeps nothing of it.
  ASSERT_TRUE(ado.BeginTrans());
  EXPECT_TRUE(record.Execute(L"Delete * from IDU"));
  ado.Close();
  EXPECT_FALSE(ado.BeginTrans());
  EXPECT_EQ(Count(L"select * From IDU"), 1);
}

// The stamp stays while the database only is read and moves with every write
// that reaches the file, whoever makes it, and with every new opening.
TEST_F(AdolinkTest, DataStampMovesWithEveryChangeOfTheFile) {
  // A default-constructed stamp means that nothing is vouched for, and it is what a closed
  // connection returns. An open one has a nonzero nOpening, which keeps the two apart.
  const CAdoDataStamp first = m_Connection.GetDataStamp();
  EXPECT_NE(first.nOpening, 0u);
  EXPECT_EQ(Count(L"select * From IDU"), 3);
  EXPECT_EQ(m_Connection.GetDataStamp(), first);
  EXPECT_EQ(CAdoConnection(m_Connection).GetDataStamp(), first);  // a copy shares the connection

  XAdo other;
  ASSERT_TRUE(other.OpenDatabase(Wide(m_file).c_str()));
  XRecord otherRecord(other);
  // The order matters: the insert needs the table made just before it, and the drop removes it
  // again. The last entry changes no data at all, yet reopening must still give a new stamp.
  const std::pair<const char*, std::function<void()>> writes[] = {
      {"own update", [&] { m_Connection.Execute(L"UPDATE IDU SET [Note] = 'x' WHERE ID = 1"); }},
      {"own new table", [&] { m_Connection.Execute(L"CREATE TABLE Extra (A TEXT)"); }},
      {"other connection's insert", [&] { EXPECT_TRUE(otherRecord.Execute(L"INSERT INTO Extra VALUES ('a')")); }},
      {"other connection's dropped table", [&] { EXPECT_TRUE(otherRecord.Execute(L"DROP TABLE Extra")); }},
      {"opened again", [&] { ASSERT_TRUE(m_Connection.AdoConnect(ConnectionText(Wide(m_file)).c_str())); }},
  };
  for (const auto& [szWrite, write] : writes) {
    SCOPED_TRACE(szWrite);
    const CAdoDataStamp before = m_Connection.GetDataStamp();
    write();
    EXPECT_NE(m_Connection.GetDataStamp(), before);
  }
  // Inside its own transaction a connection vouches for nothing: a rollback
  // takes back what was read without moving any count.
  XAdo ado;
  ASSERT_TRUE(ado.OpenDatabase(Wide(m_file).c_str()));
  ASSERT_TRUE(ado.BeginTrans());
  // Two empty stamps compare equal, so a caller that keeps data by stamp must check for the empty
  // one before it trusts a match.
  EXPECT_EQ(ado.GetConnection().GetDataStamp(), CAdoDataStamp());
  ASSERT_TRUE(ado.RollbackTrans());
  EXPECT_NE(ado.GetConnection().GetDataStamp(), CAdoDataStamp());

  m_Connection.Disconnect();
  EXPECT_EQ(m_Connection.GetDataStamp(), CAdoDataStamp());
}

// A file put in place of the database while the connection is open, as
// installers and copy tools put it, or changed by another program: the next
// stamp differs and what is read from then on is the new file's.
TEST_F(AdolinkTest, AFileRenamedOrCopiedOverTheDatabaseIsReadFromTheNextStamp) {
  namespace fs = std::filesystem;
  // A copy of the database as it is now, changed by the statement.
  const auto changedCopy = [&](const std::string& name, const char* szSQL) {
    const std::string path = Native(name);
    fs::copy_file(m_file, path, fs::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    // Checks with EXPECT because the lambda returns a path; ASSERT returns without a value and
    // wouldn't compile here.
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, szSQL, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    return path;
  };
  // A failed read gives a text that none of the cases expects, so it shows up as a mismatch.
  const auto note = [&] {
    CAdoRecordSet rs;
    rs.SetAdoConnection(&m_Connection);
    CString szNote;
    return rs.Open(L"select [Note] From IDU WHERE ID = 1", 1, 3, 3) == 1 && rs.GetValueString(szNote, L"Note")
               ? std::string(CStringA(szNote).GetString())
               : std::string("(not read)");
  };
  const struct {
    const char* szWay;
    std::function<void()> change;
    const char* szNote;  // ID 1's note afterwards
  } ways[] = {
      {"a changed copy renamed over it",
       [&] {
         const std::string copy = changedCopy("copy.mdb", "UPDATE IDU SET [Note] = 'renamed over'");
         ASSERT_EQ(::rename(copy.c_str(), m_file.c_str()), 0);
       },
       "renamed over"},
      // Only the file's identity tells this one apart: the same size, the
      // same time, even SQLite's change counter.
      {"a copy of the same size and time renamed over it",
       [&] {
         // The new note has as many letters as the 'renamed over' left by the case before, so the
         // file size stays the same. Moving this case or rewording either note would break that.
         const std::string copy = changedCopy("copy.mdb", "UPDATE IDU SET [Note] = 'RENAMED OVER'");
         std::string bytes = testsupport::ReadFile(copy);
         const std::string old = testsupport::ReadFile(m_file);
         ASSERT_EQ(bytes.size(), old.size());
         // Bytes 24 to 27 of the SQLite header hold the change counter. Bytes 92 to 99 hold the
         // counter value for which the version number is valid, and that number itself. With the
         // old bytes put back, the header no longer shows that a write took place.
         std::copy(old.begin() + 24, old.begin() + 28, bytes.begin() + 24);  // the change counter
         std::copy(old.begin() + 92, old.begin() + 100, bytes.begin() + 92);  // and its companion
         testsupport::WriteFile(copy, bytes);
         struct stat st {};
         ASSERT_EQ(::stat(m_file.c_str(), &st), 0);
         // The times are set after the copy's last write, since writing would move them again. The
         // rename keeps them and the copy's own inode.
         const timespec times[2] = {st.st_atim, st.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, copy.c_str(), times, 0), 0);
         ASSERT_EQ(::rename(copy.c_str(), m_file.c_str()), 0);
       },
       "RENAMED OVER"},
      {"a changed copy's bytes copied over it",
       [&] {
         const std::string copy = changedCopy("copy.mdb", "UPDATE IDU SET [Note] = 'copied over'");
         testsupport::WriteFile(m_file, testsupport::ReadFile(copy));
       },
       "copied over"},
      {"another program's statement",
       [&] {
         // Runs the sqlite3 command-line program, so it must be on the path. The inner double
         // quotes keep the SQL one shell argument.
         ASSERT_EQ(std::system(("sqlite3 '" + m_file + "' \"UPDATE IDU SET [Note] = 'another program'\"").c_str()), 0);
       },
       "another program"},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.szWay);
    const CAdoDataStamp before = m_Connection.GetDataStamp();
    // Makes sure the expected note isn't there yet; otherwise the check after the change would
    // prove nothing.
    EXPECT_NE(note(), way.szNote);
    way.change();
    // A failed ASSERT inside the lambda only leaves the lambda, so the test has to stop itself
    // here.
    if (HasFatalFailure()) return;
    // Asking for the stamp is what makes the connection look at the file again, so it must come
    // before the note is read.
    EXPECT_NE(m_Connection.GetDataStamp(), before);
    EXPECT_EQ(note(), way.szNote);
    EXPECT_EQ(Count(L"select * From IDU"), 3);
  }

  // A file that is no database put in place: the connection stays on the
  // one it has until a database lies there again.
  const CAdoDataStamp before = m_Connection.GetDataStamp();
  // Made before the broken file goes in, because changedCopy copies whatever lies at m_file at
  // that moment.
  const std::string good = changedCopy("good.mdb", "UPDATE IDU SET [Note] = 'at last'");
  testsupport::WriteFile(Native("broken.mdb"), std::string(4096, 'x'));
  ASSERT_EQ(::rename(Native("broken.mdb").c_str(), m_file.c_str()), 0);
  // Called for its effect: the connection gets its chance to notice the broken file. The rename
  // removed only the old file's name, and an open handle still reads its content, so the note from
  // the last case above must come back.
  m_Connection.GetDataStamp();
  EXPECT_EQ(note(), "another program");
  ASSERT_EQ(::rename(good.c_str(), m_file.c_str()), 0);
  EXPECT_NE(m_Connection.GetDataStamp(), before);
  EXPECT_EQ(note(), "at last");
}

}  // namespace
