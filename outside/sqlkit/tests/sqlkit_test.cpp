/*
 * Checks the SQLite wrapper against real database files in temporary folders. The fixture creates
 * a Language table with two rows before each of its cases, and the cases read and change it
 * through both the table helpers and the base class. Two further cases work without the fixture:
 * one for the text helpers, one for opening a file by a path in Windows form.
 */
#include <gtest/gtest.h>

#include <string>

#include "SQLLite.h"
#include "testsupport/TempFolder.h"

namespace {

class SqlkitTest : public testsupport::TempFolderTest {
 protected:
  void SetUp() override {
    m_path = port::MultiByteToWide(Native("Language.db3"), CP_UTF8);
    ASSERT_TRUE(m_db.OpenDatabase(m_path.c_str()));
    // The nocase collation on INDEX and the real type of WEIGHT are what the case-blind lookup and
    // the number formatting cases depend on.
    ASSERT_TRUE(m_db.execQuery(L"create table Language ([INDEX_CODE] text, [INDEX] text collate nocase, "
                               L"[ENGLISH] text, [GERMAN] text, [WEIGHT] real)"));
    ASSERT_TRUE(m_db.execQuery(L"insert into Language values ('LAN_1', 'Cooling', 'Cooling', 'Kühlung', 28.0)"));
    // The NULL in GERMAN and the fraction in WEIGHT serve the cases on null values and integer
    // reading.
    ASSERT_TRUE(m_db.execQuery(L"insert into Language values ('LAN_2', 'Heating', 'Heating', NULL, 22.4)"));
  }
  void TearDown() override { m_db.Close(); }

  std::wstring m_path;
  CSQLLite m_db;
};

TEST_F(SqlkitTest, NonAsciiTextRoundTrips) {
  const wchar_t* texts[] = {L"Kühlung", L"制冷量", L"Охлаждение", L"emoji \U0001F600", L"l'unité"};
  for (const wchar_t* text : texts) {
    CppSQLite3Statement stmt = m_db.compileStatement(L"update Language set [GERMAN] = ? where [INDEX_CODE] = 'LAN_1'");
    // A bound value needs no doubled apostrophe, so l'unité goes in as it stands.
    stmt.bind(1, text);
    EXPECT_EQ(stmt.execDML(), 1);
    CppSQLite3Query query = m_db.GetTable(L"select * from Language where [INDEX_CODE] = 'LAN_1'", L"Language");
    ASSERT_FALSE(query.eof());
    EXPECT_STREQ(query.getStringField(L"GERMAN"), text);
  }
  // A non-ASCII text inside the SQL itself reaches the database as UTF-8.
  CppSQLite3Query query = m_db.GetTable(L"select * from Language where [GERMAN] = 'l''unité'", L"Language");
  // The loop's last text is still in the row LAN_1, so exactly one row matches.
  EXPECT_EQ(query.numRows(), 1);
}

TEST_F(SqlkitTest, TableHelpersAddressCellsByRowAndColumn) {
  CppSQLite3Query query = m_db.GetTable(L"select * from Language", L"Language");
  EXPECT_EQ(query.numRows(), 2);
  EXPECT_EQ(query.numFields(), 5);
  EXPECT_STREQ(query.fieldName(3), L"GERMAN");
  EXPECT_STREQ(query.fieldName(9), L"");
  EXPECT_EQ(m_db.GetTableCol(query, L"german"), 3);
  EXPECT_EQ(m_db.GetTableCol(query, L"FRENCH"), -1);
  EXPECT_EQ(m_db.GetTableValue(query, 1, 1), CString(L"Heating"));
  EXPECT_EQ(m_db.GetTableValue(query, 1, 3), CString(L""));   // NULL
  EXPECT_EQ(m_db.GetTableValue(query, 5, 1), CString(L""));   // beyond the rows
  // REAL cells read in their shortest form.
  EXPECT_EQ(m_db.GetTableValue(query, 0, 4), CString(L"28"));
  EXPECT_EQ(m_db.GetTableValue(query, 1, 4), CString(L"22.4"));
  // The walk is independent of the cell addressing above.
  int rows = 0;
  // GetTableValue moved only its own copies, so this walk still starts at row 0 and counts both
  // rows.
  for (; !query.eof(); query.nextRow()) ++rows;
  EXPECT_EQ(rows, 2);
}

TEST_F(SqlkitTest, NullValueIsReturnedItself) {
  CppSQLite3Query query = m_db.GetTable(L"select * from Language where [INDEX_CODE] = 'LAN_2'", L"Language");
  const wchar_t* nullValue = L"<null>";
  // This compares addresses, not characters: the caller's own pointer must come back, which lets
  // it tell a NULL from a cell with equal text.
  EXPECT_EQ(query.getStringField(L"GERMAN", nullValue), nullValue);
  EXPECT_EQ(query.getStringField(L"NOSUCH", nullValue), nullValue);
  EXPECT_STREQ(query.getStringField(L"ENGLISH", nullValue), L"Heating");
  EXPECT_EQ(query.getIntField(L"GERMAN", 7), 7);
  // Parsing the text "22.4" as an integer stops at the point.
  EXPECT_EQ(query.getIntField(L"WEIGHT", 7), 22);
  EXPECT_DOUBLE_EQ(query.getFloatField(4), 22.4);
  // The result has a single row, so one step reaches eof, and after that even a valid column gives
  // the null value.
  query.nextRow();
  EXPECT_TRUE(query.eof());
  EXPECT_EQ(query.getStringField(0, nullValue), nullValue);
}

TEST_F(SqlkitTest, IndexLookupIgnoresCaseThroughTheSchema) {
  // The comparison takes the collation declared on the column, so COOLING finds Cooling.
  CppSQLite3Query query = m_db.GetTable(L"select * from Language where [INDEX] = 'COOLING'", L"Language");
  EXPECT_EQ(query.numRows(), 1);
  EXPECT_TRUE(m_db.TableExists(L"Language"));
  EXPECT_TRUE(m_db.TableExists(L"language"));
  EXPECT_FALSE(m_db.TableExists(L"Metric"));
  // The apostrophes are part of a bound name; pasted into the SQL, this text would have made the
  // condition true.
  EXPECT_FALSE(m_db.TableExists(L"Language' or '1'='1"));
}

TEST_F(SqlkitTest, FailuresGiveResultsNotExceptions) {
  CppSQLite3Query query = m_db.GetTable(L"select * from NoSuchTable", L"NoSuchTable");
  EXPECT_TRUE(query.eof());
  EXPECT_EQ(query.numFields(), 0);
  EXPECT_NE(std::wstring(m_db.lastError()).find(L"NoSuchTable"), std::wstring::npos);
  EXPECT_FALSE(m_db.execQuery(L"insert into NoSuchTable values (1)"));
  // The positional insert of the base class on the same connection.
  CppSQLite3Query inserted = m_db.CppSQLite3DB::execQuery(L"INSERT INTO language VALUES ('LAN_3','Fan','','', 1)");
  // The insert runs although it goes through the query path, because reading the result steps the
  // statement to its end. It has no rows to return, and the count of 3 below shows that the row
  // arrived.
  EXPECT_EQ(inserted.numRows(), 0);
  EXPECT_EQ(m_db.GetTable(L"select * from Language", L"Language").numRows(), 3);
}

TEST_F(SqlkitTest, OnlyOneStatementRunsPerCall) {
  EXPECT_FALSE(m_db.execQuery(L"update Language set [ENGLISH] = 'x'; delete from Language"));
  // The update in front was not run either: the whole text is refused before its first step.
  EXPECT_EQ(m_db.GetTable(L"select * from Language where [ENGLISH] = 'x'").numRows(), 0);
  EXPECT_EQ(m_db.GetTable(L"select * from Language").numRows(), 2);
  // A closing semicolon and blanks are accepted, and an update that matches no row still succeeds.
  EXPECT_TRUE(m_db.execQuery(L"update Language set [ENGLISH] = 'y' where [INDEX_CODE] = 'LAN_9';  "));
}

TEST(SqlkitHelpers, ShortestRealAndSqlText) {
  // The sum 0.1 + 0.2 is not the double nearest to 0.3, so it needs 17 digits to read back the
  // same. Negative zero loses its sign.
  struct {
    double value;
    const wchar_t* text;
  } cases[] = {{28.0, L"28"}, {22.4, L"22.4"}, {0.1 + 0.2, L"0.30000000000000004"}, {-0.0, L"0"}, {1e-7, L"1e-07"},
               {12.7, L"12.7"}, {1060, L"1060"}};
  for (const auto& c : cases) EXPECT_EQ(sqlkit::ShortestReal(c.value), c.text) << c.value;
  EXPECT_EQ(sqlkit::SqlText(L"it's 'x'"), CString(L"it''s ''x''"));
  EXPECT_EQ(sqlkit::SqlText(nullptr), CString(L""));
}

TEST(SqlkitOpen, WindowsFormPathFindsTheFileIgnoringCase) {
  const testsupport::TempFolder temp;
  const std::string folder = temp.Native();
  {
    // The inner scope closes this connection before the file is opened again under another
    // spelling.
    CppSQLite3DB db;
    ASSERT_TRUE(db.open(port::MultiByteToWide(folder + "/Parameter.db3", CP_UTF8).c_str()));
    EXPECT_EQ(db.execDML(L"create table T (a)"), 0);
  }
  std::wstring windowsForm = port::MultiByteToWide(folder, CP_UTF8) + L"\\PARAMETER.DB3";
  for (auto& c : windowsForm)
    if (c == L'/') c = L'\\';
  CSQLLite db;
  ASSERT_TRUE(db.OpenDatabase(windowsForm.c_str()));
  // Opening creates a missing file, so success alone proves little; finding T shows that the
  // existing Parameter.db3 was opened and not a new empty one.
  EXPECT_TRUE(db.TableExists(L"T"));
  db.Close();
}

}  // namespace
