// Damaged database files and formulas: a product database with bytes changed
// in its pages, opened and read through Adolink and Sqlkit, and mutated
// formulas through the evaluator. Each must fail or answer, never crash.
#include <sqlite3.h>

#include <cmath>
#include <vector>

#include "Adolink.h"
#include "CppSQLite3.h"
#include "KTExpressCalc.h"
#include "Mutate.h"
#include "testsupport/TempFolder.h"

namespace {

// Lends the database test its file helpers (Native, Read, Write, Win); the formula tests need no
// folder and use a plain TEST.
class FuzzDatabases : public testsupport::TempFolderTest {};

// Table IDU gets 120 rows with Capacity i * 0.7, so the later filter Capacity > 20 starts at row
// 29 (20.3) and keeps 92 rows of an undamaged file.
const char kSchema[] = R"SQL(
CREATE TABLE IDU (ID INTEGER PRIMARY KEY, [Model+Model+Model] TEXT COLLATE NOCASE UNIQUE, [Capacity] REAL, Note TEXT);
CREATE INDEX IDU_Capacity ON IDU([Capacity]);
CREATE TABLE Version (VERSION TEXT);
INSERT INTO Version VALUES ('V1.0');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120)
INSERT INTO IDU SELECT i, 'M-' || i, i * 0.7, printf('%.*c', i % 50, 'x') FROM n;
)SQL";

TEST_F(FuzzDatabases, DamagedDatabaseFilesOpenOrFailSafely) {
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(Native("seed.mdb").c_str(), &db));
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr));
  // Closed before the file is read back, so the seed bytes are a finished database.
  sqlite3_close(db);
  const std::string seed = Read("seed.mdb");
  const std::vector<unsigned char> interesting = {0x00, 0x01, 0x05, 0x0D, 0x7F, 0x80, 0xFF};
  std::mt19937 rng(3);
  for (int iteration = 0; iteration < fuzz::Cases(25); ++iteration) {
    // Damage inside the pages as well as in the header.
    std::string file = seed;
    // The offset of one 4096-byte block: a three-block seed gives 0, 4096 or 8192. Block 0 also
    // holds the file header.
    const size_t page = 4096 * (rng() % (seed.size() / 4096));
    std::string piece = fuzz::Mutated(file.substr(page, 4096), rng, interesting);
    // Mutation can lengthen or shorten the piece. Padding or cutting it back to 4096 bytes keeps
    // every other page at its offset.
    piece.resize(4096, '\0');
    file.replace(page, 4096, piece);
    // Every fifth case is also mutated as a whole, which may change the file's length and shift
    // its pages.
    if (iteration % 5 == 0) file = fuzz::Mutated(file, rng, interesting);
    Write("case.mdb", file);

    CAdoConnection connection;
    // A refused connection is an accepted result; Sqlkit still gets its turn on the same file.
    if (connection.AdoConnect((L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + Win("case.mdb").str()).c_str())) {
      for (const wchar_t* sql : {L"select * From IDU", L"select * From IDU where [Capacity] > 20 order by [Capacity]",
                                 L"select * From Version"}) {
        CAdoRecordSet rs(&connection);
        if (rs.Open(sql, adCmdText, adOpenStatic, adLockOptimistic) != 1) continue;
        CString value;
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
          for (long f = 0; f < rs.GetFieldsCount(); ++f) rs.GetValueString(value, f);
      }
      // Writes into the damaged file too. A _com_error counts as a clean failure, and Sqlkit
      // afterwards reads whatever the update left.
      try {
        connection.Execute(L"UPDATE IDU SET Note = 'fuzz' WHERE ID < 5");
      } catch (const _com_error&) {
      }
    }
    CppSQLite3DB sqlkit;
    if (sqlkit.open(Win("case.mdb"))) {
      try {
        CppSQLite3Query query = sqlkit.execQuery(L"select * from IDU");
        for (; !query.eof(); query.nextRow())
          for (int f = 0; f < query.numFields(); ++f) query.getStringField(f);
      } catch (...) {
      }
    }
  }
}

TEST(FuzzFormula, MutatedFormulasEvaluateOrFail) {
  const std::wstring seeds[] = {L"(1+2)*3-4/5", L"-2.5e3*(4+(6-1))/7", L"1/0", L"sqrt(16)+abs(-3)", L"((((1))))",
                                L"1e308*10", L"3.14159*2^2"};
  // A zero unit cuts the formula short, because the CString is built from c_str(): "1/0" with its
  // slash zeroed is evaluated as "1".
  const std::vector<wchar_t> interesting = {L'(', L')', L'+', L'-', L'*', L'/', L'^', L'.', L'e', L'E', L'9', L'0', L' ', 0xFF10, 0};
  std::mt19937 rng(428);
  for (int iteration = 0; iteration < fuzz::Cases(8000); ++iteration) {
    std::vector<wchar_t> units(seeds[iteration % std::size(seeds)].begin(), seeds[iteration % std::size(seeds)].end());
    fuzz::Mutate(units, rng, interesting);
    int status = -1;
    const double value = CalculateFormula(CString(std::wstring(units.begin(), units.end()).c_str()), &status);
    if (status != 0) {
      // A failed formula must return -1. The reverse is not checked, since a valid formula such as
      // 2-3 also gives -1.
      EXPECT_EQ(-1, value);
    }
  }
  // Deep nesting and long texts.
  int status = 0;
  CalculateFormula(CString(std::wstring(100000, L'(').c_str()), &status);
  EXPECT_NE(0, status);
  // Only has to return; neither its value nor its status is checked.
  CalculateFormula(CString((std::wstring(50000, L'-') + L"1").c_str()), &status);
  std::wstring sum = L"1";
  for (int i = 0; i < 20000; ++i) sum += L"+1";
  // A long flat sum must not be refused as too deep: 1 plus 20,000 ones is 20001.
  EXPECT_EQ(20001, CalculateFormula(CString(sum.c_str()), &status));
}

}  // namespace
