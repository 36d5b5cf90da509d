/*
 * Forwards to the base connection, turning results into BOOL and adding cell lookups by row and
 * column.
 */
#include "SQLLite.h"

CSQLLite::CSQLLite() = default;

CSQLLite::~CSQLLite() { Close(); }

BOOL CSQLLite::OpenDatabase(const wchar_t* szPath) { return open(szPath) ? TRUE : FALSE; }

void CSQLLite::Close() { close(); }

BOOL CSQLLite::TableExists(const wchar_t* szTable) { return tableExists(szTable) ? TRUE : FALSE; }

// Zero changed rows still counts as success; only -1 gives FALSE.
BOOL CSQLLite::execQuery(const wchar_t* szSQL) { return execDML(szSQL) >= 0 ? TRUE : FALSE; }

CppSQLite3Query CSQLLite::GetTable(const wchar_t* szSQL, const wchar_t* szTable) {
  CppSQLite3Query query = CppSQLite3DB::execQuery(szSQL);
  // A failure reads, for example, "Language: " followed by SQLite's message.
  if (!m_szLastError.empty() && szTable && *szTable) m_szLastError = std::wstring(szTable) + L": " + m_szLastError;
  return query;
}

int CSQLLite::GetTableCol(const CppSQLite3Query& query, const wchar_t* szColumn) {
  return query.fieldIndex(szColumn);
}

CString CSQLLite::GetTableValue(const CppSQLite3Query& query, int nRow, int nCol) {
  // The copy shares the rows but has its own position, so the caller's walk is undisturbed.
  CppSQLite3Query row(query);
  row.setRow(nRow);
  return CString(row.getStringField(nCol, L""));
}
