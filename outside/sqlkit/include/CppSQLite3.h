// Sqlkit: a small wrapper over SQLite 3 with wide-character texts.
// Texts are UTF-16/32 in memory (wchar_t) and UTF-8 in the database. Nothing
// here throws: a statement that fails gives an empty result or a failure code,
// and the connection keeps the last error text.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "afx.h"

struct sqlite3;
struct sqlite3_stmt;

#define SQLKIT_API __attribute__((visibility("default")))

// The whole result of a query, held in memory and walked row by row with eof
// and nextRow (or addressed with setRow). Copies are cheap and independent.
class SQLKIT_API CppSQLite3Query {
 public:
  CppSQLite3Query();
  CppSQLite3Query(const CppSQLite3Query&) = default;
  CppSQLite3Query& operator=(const CppSQLite3Query&) = default;

  int numRows() const;
  int numFields() const;
  // The index of a column by name (ignoring case as SQLite does), or -1.
  int fieldIndex(const wchar_t* szField) const;
  // The column's name; an empty text for an index outside the columns.
  const wchar_t* fieldName(int nCol) const;
  // The SQLite type of the current row's cell (SQLITE_INTEGER ... SQLITE_NULL),
  // 0 when there is no such cell.
  int fieldDataType(int nCol) const;
  bool fieldIsNull(int nField) const;
  bool fieldIsNull(const wchar_t* szField) const;

  // The cell text of the current row; a NULL cell, a missing column or no
  // current row give szNullValue itself.
  const wchar_t* getStringField(int nField, const wchar_t* szNullValue = L"") const;
  const wchar_t* getStringField(const wchar_t* szField, const wchar_t* szNullValue = L"") const;
  int getIntField(int nField, int nNullValue = 0) const;
  int getIntField(const wchar_t* szField, int nNullValue = 0) const;
  double getFloatField(int nField, double fNullValue = 0.0) const;
  double getFloatField(const wchar_t* szField, double fNullValue = 0.0) const;

  bool eof() const;
  void nextRow();
  // Makes row nRow current (eof when it lies outside the rows).
  void setRow(int nRow);
  // Drops the result.
  void finalize();

 private:
  friend class CppSQLite3DB;
  friend class CppSQLite3Statement;
  struct Cell {
    int nType = 0;                 // SQLite type; 5 (SQLITE_NULL) for NULL
    std::wstring szText;           // value as text; REAL in its shortest form
  };
  struct Result {
    std::vector<std::wstring> arrNames;
    std::vector<std::vector<Cell>> arrRows;
  };
  const Cell* CurrentCell(int nField) const;
  // Reads every row of a prepared statement; false when a step fails.
  static bool ReadAll(sqlite3_stmt* pStmt, Result& result);

  std::shared_ptr<const Result> m_pResult;
  int m_nRow = 0;
};

// A prepared statement with bound parameters (1-based, as SQLite numbers them).
class SQLKIT_API CppSQLite3Statement {
 public:
  CppSQLite3Statement();
  ~CppSQLite3Statement();
  CppSQLite3Statement(CppSQLite3Statement&& other) noexcept;
  CppSQLite3Statement& operator=(CppSQLite3Statement&& other) noexcept;
  CppSQLite3Statement(const CppSQLite3Statement&) = delete;
  CppSQLite3Statement& operator=(const CppSQLite3Statement&) = delete;

  bool isValid() const { return m_pStmt != nullptr; }
  void bind(int nParam, const wchar_t* szValue);
  void bind(int nParam, int nValue);
  void bind(int nParam, long long nValue);
  void bind(int nParam, double dValue);
  void bindNull(int nParam);
  // Runs a statement without result: the number of changed rows, -1 on failure.
  int execDML();
  // Runs a query: its whole result (empty on failure).
  CppSQLite3Query execQuery();
  // Makes the statement ready to run again; the bindings stay.
  void reset();
  void finalize();

 private:
  friend class CppSQLite3DB;
  sqlite3* m_pDB = nullptr;
  sqlite3_stmt* m_pStmt = nullptr;
  std::wstring* m_pLastError = nullptr;
};

// One SQLite connection.
class SQLKIT_API CppSQLite3DB {
 public:
  CppSQLite3DB();
  virtual ~CppSQLite3DB();
  CppSQLite3DB(const CppSQLite3DB&) = delete;
  CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;

  // Opens (and creates when missing) a database file; a path in Windows form
  // is resolved as the platform does. Any open database is closed first.
  bool open(const wchar_t* szFile);
  void close();
  bool isOpen() const { return m_pDB != nullptr; }

  bool tableExists(const wchar_t* szTable);
  // Statements without result: the number of changed rows, -1 on failure.
  int execDML(const wchar_t* szSQL);
  // A query's whole result; empty (no columns, eof) on failure.
  CppSQLite3Query execQuery(const wchar_t* szSQL);
  // The first column of the first row as an integer, nNullValue when none.
  int execScalar(const wchar_t* szSQL, int nNullValue = 0);
  CppSQLite3Statement compileStatement(const wchar_t* szSQL);
  // The text of the last failure on this connection (empty after a success).
  const wchar_t* lastError() const { return m_szLastError.c_str(); }

 protected:
  sqlite3* m_pDB = nullptr;
  std::wstring m_szLastError;
};

namespace sqlkit {
// The shortest text that reads back as the same double ("28", "22.4").
SQLKIT_API std::wstring ShortestReal(double dValue);
// A text value for SQL between apostrophes: every apostrophe doubled.
SQLKIT_API CString SqlText(const wchar_t* szValue);
}  // namespace sqlkit
