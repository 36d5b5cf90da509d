/*
 * Runs SQL through SQLite and copies each result completely into memory, so a query object stays
 * usable after its statement or connection is gone. The connection compiles a text into a
 * statement object, which steps it, records the outcome in the connection's last-error text and
 * resets it. A statement only borrows the connection handle and the address of that error text, so
 * it must not be run after the connection object is destroyed. Texts turn into UTF-8 on the way in
 * and wide characters on the way out.
 */
#include "CppSQLite3.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cwctype>

#include "../../common/outside_sqlite.h"

namespace {

std::string ToUtf8(const wchar_t* text) { return port::WideToMultiByte(text ? text : L"", CP_UTF8); }

std::wstring ErrorText(sqlite3* db) {
  const char* message = db ? sqlite3_errmsg(db) : "database is not open";
  return port::MultiByteToWide(message ? message : "", CP_UTF8);
}

bool SameNameNoCase(const std::wstring& a, const wchar_t* b) {
  size_t i = 0;
  for (; i < a.size(); ++i) {
    // The end of b is tested before the characters are compared, so a shorter b is never read past
    // its terminator; the check after the loop rejects a longer one.
    if (!b[i] || std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
  }
  return b[i] == 0;
}

// True when only blanks and semicolons are left of a statement text.
bool OnlyBlanks(const char* tail) {
  // A null tail counts as blank. A trailing SQL comment does not, so "delete from T; -- all" is
  // treated as having more text.
  for (; tail && *tail; ++tail)
    if (*tail != ';' && !std::isspace(static_cast<unsigned char>(*tail))) return false;
  return true;
}

}  // namespace

namespace sqlkit {

std::wstring ShortestReal(double dValue) { return outside::ShortestReal(dValue); }

CString SqlText(const wchar_t* szValue) {
  CString text(szValue ? szValue : L"");
  text.Replace(L"'", L"''");
  return text;
}

}  // namespace sqlkit

// ---- CppSQLite3Query ------------------------------------------------------

CppSQLite3Query::CppSQLite3Query() : m_pResult(std::make_shared<Result>()) {}

int CppSQLite3Query::numRows() const { return static_cast<int>(m_pResult->arrRows.size()); }
int CppSQLite3Query::numFields() const { return static_cast<int>(m_pResult->arrNames.size()); }

int CppSQLite3Query::fieldIndex(const wchar_t* szField) const {
  if (!szField) return -1;
  for (size_t i = 0; i < m_pResult->arrNames.size(); ++i)
    if (SameNameNoCase(m_pResult->arrNames[i], szField)) return static_cast<int>(i);
  return -1;
}

const wchar_t* CppSQLite3Query::fieldName(int nCol) const {
  if (nCol < 0 || nCol >= numFields()) return L"";
  return m_pResult->arrNames[static_cast<size_t>(nCol)].c_str();
}

const CppSQLite3Query::Cell* CppSQLite3Query::CurrentCell(int nField) const {
  // The one bounds check behind all cell getters. The -1 that fieldIndex gives for an unknown name
  // ends here as a null cell, so the overloads by name need no check of their own. Indexing the
  // row is sound because ReadAll gives each row as many cells as there are names.
  if (eof() || nField < 0 || nField >= numFields()) return nullptr;
  return &m_pResult->arrRows[static_cast<size_t>(m_nRow)][static_cast<size_t>(nField)];
}

int CppSQLite3Query::fieldDataType(int nCol) const {
  const Cell* cell = CurrentCell(nCol);
  return cell ? cell->nType : 0;
}

bool CppSQLite3Query::fieldIsNull(int nField) const {
  const Cell* cell = CurrentCell(nField);
  return !cell || cell->nType == SQLITE_NULL;
}

bool CppSQLite3Query::fieldIsNull(const wchar_t* szField) const { return fieldIsNull(fieldIndex(szField)); }

const wchar_t* CppSQLite3Query::getStringField(int nField, const wchar_t* szNullValue) const {
  const Cell* cell = CurrentCell(nField);
  if (!cell || cell->nType == SQLITE_NULL) return szNullValue;
  // The pointer leads into the shared result and stays valid only while some query object still
  // holds that result.
  return cell->szText.c_str();
}

const wchar_t* CppSQLite3Query::getStringField(const wchar_t* szField, const wchar_t* szNullValue) const {
  return getStringField(fieldIndex(szField), szNullValue);
}

int CppSQLite3Query::getIntField(int nField, int nNullValue) const {
  const Cell* cell = CurrentCell(nField);
  if (!cell || cell->nType == SQLITE_NULL) return nNullValue;
  // The number is parsed from the stored text, so a REAL cell holding "22.4" reads as 22.
  return _wtoi(cell->szText.c_str());
}

int CppSQLite3Query::getIntField(const wchar_t* szField, int nNullValue) const {
  return getIntField(fieldIndex(szField), nNullValue);
}

double CppSQLite3Query::getFloatField(int nField, double fNullValue) const {
  const Cell* cell = CurrentCell(nField);
  if (!cell || cell->nType == SQLITE_NULL) return fNullValue;
  return _wtof(cell->szText.c_str());
}

double CppSQLite3Query::getFloatField(const wchar_t* szField, double fNullValue) const {
  return getFloatField(fieldIndex(szField), fNullValue);
}

bool CppSQLite3Query::eof() const { return m_nRow < 0 || m_nRow >= numRows(); }

void CppSQLite3Query::nextRow() {
  // The position stops at numRows() however often this is called; a negative row set through
  // setRow also counts as eof and is not advanced.
  if (!eof()) ++m_nRow;
}

void CppSQLite3Query::setRow(int nRow) { m_nRow = nRow; }

void CppSQLite3Query::finalize() {
  // A new empty result is installed instead of clearing the old one, because copies of this query
  // may share it. It also keeps m_pResult non-null, which the getters rely on.
  m_pResult = std::make_shared<Result>();
  m_nRow = 0;
}

// ---- CppSQLite3Statement --------------------------------------------------

CppSQLite3Statement::CppSQLite3Statement() = default;

CppSQLite3Statement::~CppSQLite3Statement() { finalize(); }

CppSQLite3Statement::CppSQLite3Statement(CppSQLite3Statement&& other) noexcept
    : m_pDB(other.m_pDB), m_pStmt(other.m_pStmt), m_pLastError(other.m_pLastError) {
  // The source gives up the handle, otherwise both destructors would finalize the same statement.
  other.m_pStmt = nullptr;
}

CppSQLite3Statement& CppSQLite3Statement::operator=(CppSQLite3Statement&& other) noexcept {
  // Without this test a self-assignment would finalize the very statement it is meant to keep.
  if (this != &other) {
    finalize();
    m_pDB = other.m_pDB;
    m_pStmt = other.m_pStmt;
    m_pLastError = other.m_pLastError;
    other.m_pStmt = nullptr;
  }
  return *this;
}

void CppSQLite3Statement::bind(int nParam, const wchar_t* szValue) {
  if (!m_pStmt) return;
  if (!szValue) {
    sqlite3_bind_null(m_pStmt, nParam);
    return;
  }
  const std::string text = ToUtf8(szValue);
  // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because the local text dies
  // when this method returns.
  sqlite3_bind_text(m_pStmt, nParam, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void CppSQLite3Statement::bind(int nParam, int nValue) {
  if (m_pStmt) sqlite3_bind_int(m_pStmt, nParam, nValue);
}

void CppSQLite3Statement::bind(int nParam, long long nValue) {
  if (m_pStmt) sqlite3_bind_int64(m_pStmt, nParam, nValue);
}

void CppSQLite3Statement::bind(int nParam, double dValue) {
  if (m_pStmt) sqlite3_bind_double(m_pStmt, nParam, dValue);
}

void CppSQLite3Statement::bindNull(int nParam) {
  if (m_pStmt) sqlite3_bind_null(m_pStmt, nParam);
}

int CppSQLite3Statement::execDML() {
  if (!m_pStmt) return -1;
  int rc;
  // Rows are stepped over and dropped, so a statement that yields some still runs to its end.
  while ((rc = sqlite3_step(m_pStmt)) == SQLITE_ROW) {
  }
  const int changes = rc == SQLITE_DONE ? sqlite3_changes(m_pDB) : -1;
  if (m_pLastError) *m_pLastError = rc == SQLITE_DONE ? std::wstring() : ErrorText(m_pDB);
  // SQLite refuses new bindings on a statement that has been stepped and not reset, so this makes
  // it ready for the next bind and run.
  sqlite3_reset(m_pStmt);
  return changes;
}

CppSQLite3Query CppSQLite3Statement::execQuery() {
  CppSQLite3Query query;
  if (!m_pStmt) return query;
  auto result = std::make_shared<CppSQLite3Query::Result>();
  const bool ok = CppSQLite3Query::ReadAll(m_pStmt, *result);
  if (m_pLastError) *m_pLastError = ok ? std::wstring() : ErrorText(m_pDB);
  sqlite3_reset(m_pStmt);
  // The rows are handed over only when every step succeeded; a failure halfway leaves the query
  // empty, without the rows already read.
  if (ok) query.m_pResult = result;
  return query;
}

void CppSQLite3Statement::reset() {
  if (m_pStmt) sqlite3_reset(m_pStmt);
}

void CppSQLite3Statement::finalize() {
  if (m_pStmt) sqlite3_finalize(m_pStmt);
  m_pStmt = nullptr;
}

bool CppSQLite3Query::ReadAll(sqlite3_stmt* stmt, Result& result) {
  const int columns = sqlite3_column_count(stmt);
  result.arrNames.clear();
  result.arrRows.clear();
  // Names are read before the first step, so a query that finds no rows still knows its columns.
  // An insert has zero columns and gives an empty result.
  for (int i = 0; i < columns; ++i) {
    const char* name = sqlite3_column_name(stmt, i);
    result.arrNames.push_back(port::MultiByteToWide(name ? name : "", CP_UTF8));
  }
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::vector<Cell> row(static_cast<size_t>(columns));
    for (int i = 0; i < columns; ++i) {
      auto& cell = row[static_cast<size_t>(i)];
      // The type is asked for before the text is fetched, because SQLite leaves it undefined once
      // a value has been converted.
      cell.nType = sqlite3_column_type(stmt, i);
      cell.szText = outside::ColumnText(stmt, i, cell.nType);
    }
    result.arrRows.push_back(std::move(row));
  }
  return rc == SQLITE_DONE;
}

// ---- CppSQLite3DB ---------------------------------------------------------

CppSQLite3DB::CppSQLite3DB() = default;

CppSQLite3DB::~CppSQLite3DB() { close(); }

bool CppSQLite3DB::open(const wchar_t* szFile) {
  close();
  const std::string path = port::NativePath(szFile ? szFile : L"");
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite normally returns a handle even when opening fails, and the message lives in it, so
    // the text is copied before the handle is closed.
    m_szLastError = ErrorText(db);
    sqlite3_close(db);
    return false;
  }
  // Waits up to 2000 ms for a lock held by another connection before a statement fails as busy.
  sqlite3_busy_timeout(db, 2000);
  m_pDB = db;
  m_szLastError.clear();
  return true;
}

void CppSQLite3DB::close() {
  // With sqlite3_close_v2 a statement not yet finalized does not block the close; SQLite frees the
  // connection once the last such statement is finalized.
  if (m_pDB) sqlite3_close_v2(m_pDB);
  m_pDB = nullptr;
}

bool CppSQLite3DB::tableExists(const wchar_t* szTable) {
  CppSQLite3Statement stmt = compileStatement(L"select count(*) from sqlite_master where type='table' and name=? collate nocase");
  // The name is bound as data, so an apostrophe in it cannot change the SQL. On a closed database
  // the statement is invalid, the bind does nothing and the empty result makes the answer false.
  stmt.bind(1, szTable ? szTable : L"");
  CppSQLite3Query query = stmt.execQuery();
  return !query.eof() && query.getIntField(0) > 0;
}

CppSQLite3Statement CppSQLite3DB::compileStatement(const wchar_t* szSQL) {
  CppSQLite3Statement stmt;
  stmt.m_pDB = m_pDB;
  stmt.m_pLastError = &m_szLastError;
  if (!m_pDB) {
    m_szLastError = ErrorText(nullptr);
    return stmt;
  }
  const std::string sql = ToUtf8(szSQL);
  sqlite3_stmt* prepared = nullptr;
  if (sqlite3_prepare_v2(m_pDB, sql.c_str(), static_cast<int>(sql.size()), &prepared, nullptr) != SQLITE_OK) {
    m_szLastError = ErrorText(m_pDB);
    sqlite3_finalize(prepared);
    return stmt;
  }
  // A blank text prepares without error but yields no statement, so the returned object then
  // reports isValid() as false.
  stmt.m_pStmt = prepared;
  return stmt;
}

int CppSQLite3DB::execDML(const wchar_t* szSQL) {
  // One statement per call: text after the first statement is refused, so a
  // value that slipped into the SQL unescaped cannot add a statement of its own.
  if (!m_pDB) {
    m_szLastError = ErrorText(nullptr);
    return -1;
  }
  const std::string sql = ToUtf8(szSQL);
  sqlite3_stmt* prepared = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(m_pDB, sql.c_str(), static_cast<int>(sql.size()), &prepared, &tail) != SQLITE_OK) {
    m_szLastError = ErrorText(m_pDB);
    sqlite3_finalize(prepared);
    return -1;
  }
  // SQLite points tail just past the first statement. For "update T set a=1; delete from T" it
  // holds " delete from T", and the call is refused before the update has run.
  if (!OnlyBlanks(tail)) {
    sqlite3_finalize(prepared);
    m_szLastError = L"only one statement may be run at a time";
    return -1;
  }
  CppSQLite3Statement stmt;
  stmt.m_pDB = m_pDB;
  stmt.m_pLastError = &m_szLastError;
  // From here the wrapper owns the handle and finalizes it on return; the earlier exits had to do
  // that themselves.
  stmt.m_pStmt = prepared;
  return stmt.execDML();
}

CppSQLite3Query CppSQLite3DB::execQuery(const wchar_t* szSQL) {
  CppSQLite3Statement stmt = compileStatement(szSQL);
  if (!stmt.isValid()) return CppSQLite3Query();
  return stmt.execQuery();
}

int CppSQLite3DB::execScalar(const wchar_t* szSQL, int nNullValue) {
  CppSQLite3Query query = execQuery(szSQL);
  // A failed query and one without rows both have no current cell, so each gives nNullValue, as a
  // NULL cell does.
  return query.getIntField(0, nNullValue);
}
