// A temporary Language.db3 with a few rows, opened by the library for each test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CppSQLite3.h"
#include "Polyglot.h"

// Readable CString values in test failures.
inline void PrintTo(const CString& str, std::ostream* os) { *os << '"' << port::WideToMultiByte(str.str(), CP_UTF8) << '"'; }

namespace polyglot_test {

inline const wchar_t* kSchema = LR"(
CREATE TABLE Language (INDEX_CODE TEXT, [INDEX] TEXT, ENGLISH TEXT, CHINESE TEXT, NOTES TEXT);
CREATE TABLE DefaultValue (LANGUAGE TEXT, [DEFAULT] INTEGER, HIDE INTEGER, COLUMN_KEY TEXT);
CREATE TABLE Metric (METRIC TEXT, BRITISH TEXT, REMARK TEXT);
CREATE TABLE error_warning_info (code TEXT, type INTEGER, content TEXT, [desc] TEXT);
INSERT INTO DefaultValue VALUES ('English', 1, 0, 'english');
INSERT INTO DefaultValue VALUES ('Chinese', 0, 0, 'chinese');
INSERT INTO DefaultValue VALUES ('Klingon', 0, 1, 'KLINGON');
INSERT INTO DefaultValue VALUES ('INDEX', 0, 0, 'INDEX');
INSERT INTO Language VALUES ('SYS_01', 'Total', 'Total', '合计', '');
INSERT INTO Language VALUES ('SYS_02', 'Yes', 'Yes', '是', '');
INSERT INTO Language VALUES ('SYS_03', 'No', 'No', '否', '');
INSERT INTO Language VALUES ('SYS_04', 'Cancel', 'Cancel', '取消', '');
INSERT INTO Language VALUES ('SYS_05', 'Ok', 'OK', '确定', '');
INSERT INTO Language VALUES ('SYS_06', 'OK', 'OK', '确定', '');
INSERT INTO Language VALUES ('SYS_07', 'Select', 'Select', '选择', '');
INSERT INTO Language VALUES ('SYS_08', 'Room', 'Room', '', '');
INSERT INTO Metric VALUES ('Ø6.35', 'Ø1/4', 'x');
INSERT INTO Metric VALUES ('Ø9.52', 'Ø3/8', NULL);
INSERT INTO Metric VALUES ('Ø12.7', NULL, NULL);
INSERT INTO Metric VALUES ('Ø9.53', 'Ø3/8', NULL);
)";

// Makes a temporary folder with a database built from the SQL text.
class CTempDatabase {
 public:
  explicit CTempDatabase(const wchar_t* pszSQL) {
    char szTemplate[] = "/tmp/polyglot_testXXXXXX";
    m_folder = mkdtemp(szTemplate);
    m_path = m_folder + "/Language.db3";
    if (pszSQL) {
      CppSQLite3DB db;
      db.open(Path());
      db.execDML(L"BEGIN");
      std::wstring sql(pszSQL);
      // One statement at a time.
      size_t start = 0;
      for (size_t end; (end = sql.find(L';', start)) != std::wstring::npos; start = end + 1) {
        std::wstring stmt = sql.substr(start, end - start);
        if (stmt.find_first_not_of(L" \n\t") == std::wstring::npos) continue;
        EXPECT_GE(db.execDML(stmt.c_str()), 0) << db.lastError();
      }
      db.execDML(L"COMMIT");
    }
  }
  ~CTempDatabase() { std::filesystem::remove_all(m_folder); }
  CTempDatabase(const CTempDatabase&) = delete;
  CTempDatabase& operator=(const CTempDatabase&) = delete;

  const wchar_t* Path() {
    m_wpath.assign(m_path.begin(), m_path.end());
    return m_wpath.c_str();
  }
  const std::string& NativePath() const { return m_path; }

  // Runs a statement on a connection of its own.
  int Exec(const wchar_t* pszSQL) {
    CppSQLite3DB db;
    db.open(Path());
    return db.execDML(pszSQL);
  }
  // The first column of every row of a query, read on a connection of its own.
  std::vector<CString> Column(const wchar_t* pszSQL, int nCol = 0) {
    CppSQLite3DB db;
    db.open(Path());
    std::vector<CString> values;
    for (CppSQLite3Query q = db.execQuery(pszSQL); !q.eof(); q.nextRow())
      values.emplace_back(q.fieldIsNull(nCol) ? L"<null>" : q.getStringField(nCol, L""));
    return values;
  }
  int Count(const wchar_t* pszTable) {
    CppSQLite3DB db;
    db.open(Path());
    return db.execScalar((std::wstring(L"select count(*) from ") + pszTable).c_str());
  }

 private:
  std::string m_folder, m_path;
  std::wstring m_wpath;
};

// The library started on a fresh temporary database for each test.
class PolyglotTest : public ::testing::Test {
 protected:
  explicit PolyglotTest(const wchar_t* pszSQL = kSchema) : m_db(pszSQL) {}
  void SetUp() override { ASSERT_EQ(PolyglotStartup(m_db.Path()), 1); }
  void TearDown() override { PolyglotShutdown(); }

  CTempDatabase m_db;
};

}  // namespace polyglot_test
