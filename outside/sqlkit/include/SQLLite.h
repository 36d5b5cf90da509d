// CSQLLite: the suite's SQLite connection with table-style helpers over
// CppSQLite3DB. Its execQuery runs statements without result; the base's
// execQuery (CppSQLite3DB::execQuery) stays reachable for queries.
#pragma once

#include "CppSQLite3.h"

class SQLKIT_API CSQLLite : public CppSQLite3DB {
 public:
  CSQLLite();
  ~CSQLLite() override;

  // Opens the database file at a path (Windows form allowed). TRUE when open.
  BOOL OpenDatabase(const wchar_t* szPath);
  void Close();
  BOOL TableExists(const wchar_t* szTable);
  // Runs a statement without result. TRUE when it ran.
  BOOL execQuery(const wchar_t* szSQL);
  // Runs a query and returns its whole result; szTable names the table the
  // query reads (kept for the error text). An empty result when it fails.
  CppSQLite3Query GetTable(const wchar_t* szSQL, const wchar_t* szTable = L"");
  // The index of a column of a result by name (ignoring case), or -1.
  int GetTableCol(const CppSQLite3Query& query, const wchar_t* szColumn);
  // The text of one cell of a result; empty for NULL or outside the result.
  CString GetTableValue(const CppSQLite3Query& query, int nRow, int nCol);
};
