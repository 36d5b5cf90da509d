// A SQLite database file built from a script of SQL statements in a temporary
// folder, with a few reads and writes on connections of its own. Needs Sqlkit.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CppSQLite3.h"
#include "testsupport/TempFolder.h"

namespace testsupport {

class TempDatabase {
 public:
  // A null script leaves the file unmade.
  explicit TempDatabase(const wchar_t* pszSQL, const std::string& fileName = "Language.db3")
      : m_path(m_folder.Native(fileName)), m_wpath(port::MultiByteToWide(m_path, CP_UTF8)) {
    if (pszSQL == nullptr) return;
    CppSQLite3DB db;
    db.open(Path());
    db.execDML(L"BEGIN");
    const std::wstring sql(pszSQL);
    // One statement at a time.
    size_t start = 0;
    for (size_t end; (end = sql.find(L';', start)) != std::wstring::npos; start = end + 1) {
      const std::wstring stmt = sql.substr(start, end - start);
      if (stmt.find_first_not_of(L" \n\t") == std::wstring::npos) continue;
      EXPECT_GE(db.execDML(stmt.c_str()), 0) << db.lastError();
    }
    db.execDML(L"COMMIT");
  }

  const wchar_t* Path() const { return m_wpath.c_str(); }
  const std::string& NativePath() const { return m_path; }

  // Runs a statement.
  int Exec(const wchar_t* pszSQL) const {
    CppSQLite3DB db;
    db.open(Path());
    return db.execDML(pszSQL);
  }
  // One column of every row of a query; NULL reads "<null>".
  std::vector<CString> Column(const wchar_t* pszSQL, int nCol = 0) const {
    CppSQLite3DB db;
    db.open(Path());
    std::vector<CString> values;
    for (CppSQLite3Query q = db.execQuery(pszSQL); !q.eof(); q.nextRow())
      values.emplace_back(q.fieldIsNull(nCol) ? L"<null>" : q.getStringField(nCol, L""));
    return values;
  }
  int Count(const wchar_t* pszTable) const {
    CppSQLite3DB db;
    db.open(Path());
    return db.execScalar((std::wstring(L"select count(*) from ") + pszTable).c_str());
  }

 private:
  TempFolder m_folder;
  std::string m_path;
  std::wstring m_wpath;
};

}  // namespace testsupport
