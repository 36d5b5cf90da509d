/*
 * Runs Jet-style SQL and ADO-like record sets on SQLite. A connection's handle and last error sit
 * in one ConnectionState, which copies of the connection and its record sets share, so closing it
 * through one closes it for the others. Text commands pass through JetToSqlite and Statement, and
 * Execute, Update and Delete each write inside a WriteScope that rolls back unless it was
 * committed. CAdoRecordSet::Open loads a whole result into memory with each row's rowid where it
 * can be written back, and later edits wait in RecordState until Update stores them and reads the
 * row again. XAdo adds outer transactions, and XRecord turns the errors raised by Execute into
 * FALSE.
 */
#include "Adolink.h"
#include "AdoNames.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include "comutil.h"

#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>

#include "../../common/outside_sqlite.h"

namespace adolink {

// Held through shared_ptr by connections and record sets, so the handle lives until the last
// holder lets go, unless one of them calls Close before that.
struct ConnectionState {
  sqlite3* pDB = nullptr;
  std::wstring szLastError;
  unsigned long long nOpening = 0;     // which opening of a file pDB is, unique in the process
  sqlite3_stmt* pVersions = nullptr;   // the versions query of GetDataStamp, kept prepared
  std::wstring szSource;               // the file as the connection text names it
  std::string path;                    // and natively
  dev_t nDevice = 0;                   // the file opened, as it lay at the path then
  ino_t nInode = 0;
  ~ConnectionState() { Close(); }
  // The versions query belongs to pDB and is finalized before it. A second call does nothing, as
  // both pointers are null by then. The last error, source and path stay, so the error can still
  // be read after closing.
  void Close() {
    sqlite3_finalize(pVersions);
    pVersions = nullptr;
    if (pDB) sqlite3_close_v2(pDB);
    pDB = nullptr;
    nOpening = 0;
  }
};

// One value as read. The type stands beside the text because NULL and an empty text both have an
// empty szText, and because GetValue picks its variant from it.
struct Cell {
  int nType = SQLITE_NULL;
  std::wstring szText;
};

// The memory of one open record set. arrRows and arrRowIds run in parallel and must grow and
// shrink together. In an updatable set arrNames, arrColumns and arrNumeric run in parallel too; in
// a read-only set the last two are empty.
struct RecordState {
  std::vector<std::wstring> arrNames;    // field names as the query gives them
  std::vector<std::wstring> arrColumns;  // the table's column behind each field
  std::vector<bool> arrNumeric;          // the column is declared REAL or INTEGER (updatable sets)
  std::wstring szTable;                  // the table written to; empty: read-only
  std::vector<std::vector<Cell>> arrRows;
  // SQLite's rowid of each row, the key by which Update and Delete find it again; 0 in a read-only
  // set.
  std::vector<sqlite3_int64> arrRowIds;
  // Runs from -1 (before the first row) to arrRows.size() (at the end). With 3 rows the valid
  // records are 0, 1 and 2, and 3 means EOF.
  long nPos = 0;
  // While this is set, nPos already indexes the row that followed the deleted one, because Delete
  // takes the row out of arrRows.
  bool bOnDeleted = false;  // the current record was deleted; MoveNext stays
  // arrPending and arrTouched have one entry per field in Edit and New mode only, so they may be
  // indexed only after this was checked.
  enum { None, Edit, New } eMode = None;
  // An empty optional stands for NULL. Whether a field was put at all is told by arrTouched, since
  // a NULL put on purpose and an untouched field look the same here.
  std::vector<std::optional<std::wstring>> arrPending;
  std::vector<bool> arrTouched;
  // The names fields were asked by, each with the field it found (-1: none).
  // The fields of an open set never change, and readers ask by the same few
  // names row after row.
  struct SNameHash {
    using is_transparent = void;
    // Together with is_transparent and equal_to<> this lets a lookup take a string_view, so
    // finding a known name builds no wstring.
    size_t operator()(std::wstring_view name) const { return std::hash<std::wstring_view>{}(name); }
  };
  std::unordered_map<std::wstring, long, SNameHash, std::equal_to<>> mapFieldIndex;
};

}  // namespace adolink

using adolink::Cell;
using adolink::ConnectionState;
using adolink::RecordState;

namespace {

std::string ToUtf8(const std::wstring& text) { return port::WideToMultiByte(text, CP_UTF8); }
// SQLite hands back a null pointer for some names and texts; it becomes an empty text here.
std::wstring FromUtf8(const char* text) { return port::MultiByteToWide(text ? text : "", CP_UTF8); }

std::wstring ErrorOf(sqlite3* db) { return db ? FromUtf8(sqlite3_errmsg(db)) : L"The connection is closed."; }

bool SameNoCase(const std::wstring& a, const std::wstring& b) { return AdoSameName(a, b); }

// An identifier quoted for SQLite.
// A column declared with a numeric type (INTEGER, REAL, ...), as Jet's number columns.
bool IsNumericType(const char* decl) {
  // SQLite gives no declared type for an expression or for a column declared without one; neither
  // counts as numeric.
  if (decl == nullptr) return false;
  std::string t(decl);
  for (char& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // Parts of type names, searched anywhere in the declaration, so "bigint" matches by INT and
  // "decimal(10,2)" by DEC.
  for (const char* word : {"INT", "REAL", "FLOA", "DOUB", "NUM", "DEC"})
    if (t.find(word) != std::string::npos) return true;
  return false;
}

// The value a text gives a number column, as Jet converts it: empty (blanks
// only) is NULL; a number with the point, or with one "," and no point, as
// decimal mark; false for anything else.
bool NumberForColumn(const std::wstring& text, std::optional<double>& value) {
  size_t first = text.find_first_not_of(L" \t");
  // Blank text is a success without a value; Update binds NULL for it.
  if (first == std::wstring::npos) {
    value.reset();
    return true;
  }
  std::wstring t = text.substr(first, text.find_last_not_of(L" \t") - first + 1);
  const size_t comma = t.find(L',');
  // " 3,5 " is trimmed to "3,5", becomes "3.5" and gives 3.5. "1,234.5" and "1,2,3" are refused,
  // because a comma there could be a thousands separator.
  if (comma != std::wstring::npos) {
    if (t.find(L',', comma + 1) != std::wstring::npos || t.find(L'.') != std::wstring::npos) return false;
    t[comma] = L'.';
  }
  // Keeps out spellings that a C number parser may accept but a number column should not, such as
  // "inf", "nan" and "0x10".
  for (wchar_t ch : t)
    if (!(std::iswdigit(static_cast<wint_t>(ch)) || ch == L'.' || ch == L'-' || ch == L'+' || ch == L'e' || ch == L'E'))
      return false;
  wchar_t* end = nullptr;
  const double d = MsvcWcstod(t.c_str(), &end);
  // The whole text must be used up, so "1-2" is refused although it starts with a number. A result
  // too large for a double is refused as well.
  if (end == t.c_str() || *end != L'\0' || !std::isfinite(d)) return false;
  value = d;
  return true;
}

// A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier early.
// Names need this because SQLite binds values only, not identifiers.
std::wstring Quoted(const std::wstring& name) {
  std::wstring out = L"\"";
  for (wchar_t c : name) {
    out += c;
    if (c == L'"') out += L'"';
  }
  return out + L"\"";
}

// A prepared statement that finalizes itself.
class Statement {
 public:
  // Does not throw when SQLite refuses the text: get() is then null and error() has the reason, so
  // callers test get() before they step. With bSingle, text after the first statement is an error.
  Statement(sqlite3* db, const std::wstring& sql, bool bSingle = false) {
    if (!db) {
      m_szError = ErrorOf(nullptr);
      return;
    }
    const std::string text = ToUtf8(sql);
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &m_pStmt, &tail) != SQLITE_OK) {
      m_szError = ErrorOf(db);
      sqlite3_finalize(m_pStmt);
      m_pStmt = nullptr;
      return;
    }
    // SQLite reports success but gives no statement when the text is empty or holds only comments.
    if (!m_pStmt) {
      m_szError = L"The command text is empty.";
      return;
    }
    if (bSingle) {
      // SQLite compiles the first statement and leaves the rest at tail, where it would be dropped
      // silently. Semicolons and blanks may follow, so "DELETE FROM T;" passes, while "DELETE FROM
      // T; DELETE FROM U" is refused.
      for (; tail && *tail; ++tail) {
        if (*tail != ';' && !std::isspace(static_cast<unsigned char>(*tail))) {
          m_szError = L"Only one statement may be run at a time.";
          sqlite3_finalize(m_pStmt);
          m_pStmt = nullptr;
          return;
        }
      }
    }
  }
  ~Statement() { sqlite3_finalize(m_pStmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  sqlite3_stmt* get() const { return m_pStmt; }
  const std::wstring& error() const { return m_szError; }
  // n counts from 1, as SQLite numbers parameters. An empty optional binds NULL, an empty text
  // binds a text of length 0.
  void BindText(int n, const std::optional<std::wstring>& value) {
    if (!value) {
      sqlite3_bind_null(m_pStmt, n);
      return;
    }
    const std::string text = ToUtf8(*value);
    // SQLITE_TRANSIENT makes SQLite copy the bytes; the local text is gone before the statement is
    // stepped.
    sqlite3_bind_text(m_pStmt, n, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }

 private:
  sqlite3_stmt* m_pStmt = nullptr;
  std::wstring m_szError;
};

Cell ReadCell(sqlite3_stmt* stmt, int i) {
  Cell cell;
  // The type is asked for before the text, because reading a column as text can convert the value
  // and change what SQLite then reports as its type.
  cell.nType = sqlite3_column_type(stmt, i);
  cell.szText = outside::ColumnText(stmt, i, cell.nType);
  return cell;
}

// Runs a statement without result; the error text, empty on success.
std::wstring Run(sqlite3* db, const std::wstring& sql) {
  Statement stmt(db, sql, true);
  if (!stmt.get()) return stmt.error();
  int rc;
  // Rows are stepped over and dropped. The statement must still run to its end, since an error can
  // turn up after some rows.
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE ? std::wstring() : ErrorOf(db);
}

// A write in a savepoint: everything it did is undone when it fails.
class WriteScope {
 public:
  // A savepoint outside a transaction starts one, and inside a transaction begun by
  // XAdo::BeginTrans it nests. A plain BEGIN would fail in the second case.
  explicit WriteScope(sqlite3* db) : m_pDB(db) { m_bOpen = Run(db, L"SAVEPOINT adolink_write").empty(); }
  // Runs on early returns and on exceptions alike. ROLLBACK TO undoes the changes but leaves the
  // savepoint on the stack, so RELEASE must follow to remove it and end a transaction that it
  // started.
  ~WriteScope() {
    if (m_bOpen) {
      Run(m_pDB, L"ROLLBACK TO adolink_write");
      Run(m_pDB, L"RELEASE adolink_write");
    }
  }
  bool IsOpen() const { return m_bOpen; }
  // The scope stays open when the release fails, for example on a busy database, so the destructor
  // still rolls the work back.
  std::wstring Commit() {
    std::wstring error = Run(m_pDB, L"RELEASE adolink_write");
    if (error.empty()) m_bOpen = false;
    return error;
  }

 private:
  sqlite3* m_pDB;
  bool m_bOpen = false;
};

// Stores the text in the state before throwing, so GetLastError gives the same reason as the
// exception. The state may be null, as for a record set without a connection.
[[noreturn]] void Raise(HRESULT hr, const std::wstring& text, ConnectionState* state = nullptr) {
  if (state) state->szLastError = text;
  throw _com_error(hr, text.c_str());
}

// The value of a key in a connection text ("Key=Value;..."), without quotes.
std::wstring ConnectionValue(const std::wstring& text, const std::wstring& key) {
  // Walks the pairs from left to right, and the first key that matches wins. From "Provider=X;
  // Data Source = C:\a.mdb ;" the key "Data Source" gives "C:\a.mdb". A missing key and an empty
  // value both give an empty text.
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && (text[pos] == L';' || std::iswspace(static_cast<wint_t>(text[pos])))) ++pos;
    const size_t equal = text.find(L'=', pos);
    if (equal == std::wstring::npos) break;
    std::wstring name = text.substr(pos, equal - pos);
    while (!name.empty() && std::iswspace(static_cast<wint_t>(name.back()))) name.pop_back();
    size_t start = equal + 1;
    while (start < text.size() && text[start] == L' ') ++start;
    std::wstring value;
    size_t end;
    // A quoted value may hold semicolons: "a;b.mdb" in quotes is one value. XAdo::OpenDatabase
    // relies on this for its paths.
    if (start < text.size() && (text[start] == L'"' || text[start] == L'\'')) {
      const wchar_t quote = text[start];
      end = text.find(quote, start + 1);
      // Without a closing quote the value runs to the end of the text.
      if (end == std::wstring::npos) end = text.size();
      value = text.substr(start + 1, end - start - 1);
      // The search for the semicolon starts at the closing quote, so one inside the value does not
      // end the pair and anything between quote and semicolon is skipped.
      end = text.find(L';', end);
    } else {
      end = text.find(L';', start);
      value = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
      while (!value.empty() && std::iswspace(static_cast<wint_t>(value.back()))) value.pop_back();
    }
    if (SameNoCase(name, key)) return value;
    if (end == std::wstring::npos) break;
    pos = end + 1;
  }
  return std::wstring();
}

// Reads statement text as words and single characters, skipping blanks,
// comments, quoted values ('...', "...", `...`) and bracketed names ([...]).
// It never looks back, so a text of any length takes one pass.
class SqlScanner {
 public:
  explicit SqlScanner(const std::wstring& sql) : m_sql(sql) {}

  // Moves to the next word or character; false at the end of the text.
  // Quoted values and bracketed names are passed over as one token.
  bool Next() {
    SkipBlanks();
    m_start = m_pos;
    m_word.clear();
    if (m_pos >= m_sql.size()) return false;
    const wchar_t c = m_sql[m_pos];
    if (IsWordChar(c)) {
      while (m_pos < m_sql.size() && IsWordChar(m_sql[m_pos]))
        m_word.push_back(static_cast<wchar_t>(std::towlower(static_cast<wint_t>(m_sql[m_pos++]))));
    } else if (c == L'\'' || c == L'"' || c == L'`' || c == L'[') {
      // The token ends behind its closing sign, or at the end of the text when there is none.
      // 'it''s' is one token. Its word stays empty, so a keyword inside quotes or brackets is not
      // taken for SQL.
      const wchar_t close = c == L'[' ? L']' : c;
      for (++m_pos; m_pos < m_sql.size(); ++m_pos) {
        if (m_sql[m_pos] != close) continue;
        // A doubled quote stands for one inside the value.
        if (c != L'[' && m_pos + 1 < m_sql.size() && m_sql[m_pos + 1] == close) {
          ++m_pos;
          continue;
        }
        ++m_pos;
        break;
      }
      m_symbol = c;
      return true;
    } else {
      ++m_pos;
    }
    m_symbol = m_word.empty() ? c : 0;
    return true;
  }

  // The current token: a word in lower case (empty for a character), the
  // character (0 for a word; the opening quote or bracket for a quoted token),
  // and where it starts and ends in the text.
  const std::wstring& Word() const { return m_word; }
  wchar_t Symbol() const { return m_symbol; }
  size_t Start() const { return m_start; }
  size_t End() const { return m_pos; }

 private:
  // Characters from 0x80 up count as letters whatever the locale says, so a name with national
  // letters is not split into several tokens.
  static bool IsWordChar(wchar_t c) { return c == L'_' || c >= 0x80 || std::iswalnum(static_cast<wint_t>(c)); }

  // A comment that is not closed swallows the rest of the text, so the scan ends instead of
  // failing.
  void SkipBlanks() {
    while (m_pos < m_sql.size()) {
      if (std::iswspace(static_cast<wint_t>(m_sql[m_pos]))) {
        ++m_pos;
      } else if (m_sql.compare(m_pos, 2, L"--") == 0) {
        const size_t end = m_sql.find(L'\n', m_pos);
        m_pos = end == std::wstring::npos ? m_sql.size() : end + 1;
      } else if (m_sql.compare(m_pos, 2, L"/*") == 0) {
        const size_t end = m_sql.find(L"*/", m_pos + 2);
        m_pos = end == std::wstring::npos ? m_sql.size() : end + 2;
      } else {
        break;
      }
    }
  }

  // A reference, not a copy: the text must outlive the scanner.
  const std::wstring& m_sql;
  size_t m_pos = 0;
  size_t m_start = 0;
  std::wstring m_word;
  wchar_t m_symbol = 0;
};

// Where the first word of a statement ends, when that word is `word`; 0 otherwise.
size_t AfterFirstWord(const std::wstring& sql, const wchar_t* word) {
  // The word must be given in lower case, as the scanner lowers what it reads. For " SELECT a" and
  // "select" the result is 7, the position of the blank behind the word. A match has at least one
  // character, so 0 stays free for "no match".
  SqlScanner scan(sql);
  return scan.Next() && scan.Word() == word ? scan.End() : 0;
}

}  // namespace

bool AdoSameName(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const wchar_t x = a[i], y = b[i];
    if (x == y) continue;
    // Two ASCII characters differ only as the two cases of one letter, as
    // SQLite compares names; any other pair goes through towlower.
    if (x < 0x80 && y < 0x80) {
      // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61). It also makes '@' (0x40) equal to '`'
      // (0x60), which are different characters, hence the check that the result is a letter.
      const wchar_t lower = x | 0x20;
      if (lower != (y | 0x20) || lower < L'a' || lower > L'z') return false;
    } else if (std::towlower(static_cast<wint_t>(x)) != std::towlower(static_cast<wint_t>(y))) {
      return false;
    }
  }
  return true;
}

// ---- helpers ----------------------------------------------------------------

_com_error::_com_error(HRESULT hr, const wchar_t* szDescription)
    : m_hr(hr), m_szDescription(szDescription ? szDescription : L"") {
  // The message is built once and kept, so the pointer that ErrorMessage returns lives as long as
  // the error object. Without a description 0x80040E14 reads "Unknown error 0x80040E14".
  if (m_szDescription.IsEmpty())
    m_szMessage.Format(L"Unknown error 0x%08X", static_cast<unsigned>(hr));
  else
    m_szMessage = m_szDescription;
}

// The enclosing apostrophes are left to the caller: O'Neil becomes O''Neil. A null pointer gives
// an empty text.
CString SqlText(const wchar_t* szValue) {
  CString text(szValue ? szValue : L"");
  text.Replace(L"'", L"''");
  return text;
}

namespace adolink {

std::wstring JetToSqlite(const std::wstring& szSQL) {
  // Jet deletes with "Delete * from T" (or "Delete T.* from T"); SQLite knows
  // only "DELETE FROM T".
  SqlScanner scan(szSQL);
  // Any text that does not fit the pattern goes back unchanged, including "delete from T", where
  // the token after "from" is no point.
  if (!scan.Next() || scan.Word() != L"delete" || !scan.Next()) return szSQL;
  if (scan.Symbol() != L'*') {
    // A table name, plain or bracketed, and a point before the star.
    if (scan.Word().empty() && scan.Symbol() != L'[') return szSQL;
    if (!scan.Next() || scan.Symbol() != L'.' || !scan.Next() || scan.Symbol() != L'*') return szSQL;
  }
  if (!scan.Next() || scan.Word() != L"from") return szSQL;
  // Everything behind "from" is copied as it stands: "Delete T.* from [T] where a=1" becomes
  // "DELETE FROM [T] where a=1". Bracketed names may stay, since SQLite reads them too.
  return L"DELETE FROM" + szSQL.substr(scan.End());
}

CString GetDatabasePassword(const wchar_t* szFolder) {
  const std::wstring folder = szFolder && *szFolder ? std::wstring(szFolder) : port::ProgramFolder();
  const std::wstring file = folder + L"\\Database.ini";
  // The buffer holds 255 characters and the closing null; a longer value is cut.
  wchar_t value[256] = {};
  GetPrivateProfileStringW(L"Database", L"Password", L"", value, 256, file.c_str());
  return CString(value);
}

}  // namespace adolink

// ---- CAdoConnection -----------------------------------------------------------

CAdoConnection::CAdoConnection() : m_pState(std::make_shared<ConnectionState>()) {}

CAdoConnection::~CAdoConnection() = default;

BOOL CAdoConnection::OleInit() { return TRUE; }

namespace {

// Opens the database file at the path into the state, which must be closed;
// what went wrong in szError otherwise.
bool OpenFile(ConnectionState& state, const std::wstring& source, const std::string& path, std::wstring& szError) {
  struct stat st;
  // Checked first so that a missing file or a folder gets a message of its own instead of SQLite's
  // general one.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    szError = L"Could not find file '" + source + L"'.";
    return false;
  }
  sqlite3* db = nullptr;
  // No create flag is given, so a file that vanishes after the check is not made anew as an empty
  // database.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    szError = ErrorOf(db);
    // SQLite usually hands out a handle even when opening fails. It is closed after its message
    // was read, because the message belongs to it.
    sqlite3_close(db);
    return false;
  }
  // A statement that meets another connection's lock retries for up to 2000 milliseconds before it
  // fails as busy.
  sqlite3_busy_timeout(db, 2000);
  // Reading the schema tells a database from any other file.
  if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
    // SQLite reads the file only when it is first needed, so opening a file of another kind
    // succeeds and this query is where it fails.
    szError = L"Unrecognized database format '" + source + L"': " + ErrorOf(db);
    sqlite3_close(db);
    return false;
  }
  // Counts up from 1 for the whole process, so 0 can mean "closed" and stamps from two openings of
  // the same path differ.
  static std::atomic<unsigned long long> s_nOpenings{0};
  state.pDB = db;
  state.nOpening = ++s_nOpenings;
  state.szSource = source;
  state.path = path;
  // The file seen before the opening: if another was put in its place
  // meanwhile, the next stamp opens that one.
  state.nDevice = st.st_dev;
  state.nInode = st.st_ino;
  return true;
}

}  // namespace

BOOL CAdoConnection::AdoConnect(const wchar_t* szConnect, long /*lOptions*/) {
  // The old connection goes first, so a failed connect leaves this connection and its copies
  // closed, not on the former file.
  m_pState->Close();
  const std::wstring source = ConnectionValue(szConnect ? szConnect : L"", L"Data Source");
  if (source.empty()) {
    m_pState->szLastError = L"The connection text names no data source.";
    return FALSE;
  }
  std::wstring szError;
  if (!OpenFile(*m_pState, source, port::NativePath(source), szError)) {
    m_pState->szLastError = szError;
    return FALSE;
  }
  m_pState->szLastError.clear();
  return TRUE;
}

BOOL CAdoConnection::Disconnect() {
  // Record sets opened before keep their rows and can still be read, but Update with pending
  // changes and Delete then raise because the connection is closed.
  m_pState->Close();
  return TRUE;
}

BOOL CAdoConnection::IsOpen() const { return m_pState->pDB != nullptr; }

CString CAdoConnection::GetLastError() const { return CString(m_pState->szLastError); }

BOOL CAdoConnection::Execute(const wchar_t* szSQL, long lOptions) {
  if (!m_pState->pDB) Raise(ADO_E_OBJECTCLOSED, L"The connection is closed.", m_pState.get());
  if (lOptions != adCmdText && lOptions != adCmdUnspecified)
    Raise(DB_E_ERRORSINCOMMAND, L"Only text commands can be executed.", m_pState.get());
  WriteScope scope(m_pState->pDB);
  // A null pointer is run as an empty text and fails with "The command text is empty." The error
  // is copied out at once, before the rollback in the scope's destructor runs statements of its
  // own and replaces SQLite's message.
  std::wstring error = scope.IsOpen() ? Run(m_pState->pDB, adolink::JetToSqlite(szSQL ? szSQL : L""))
                                      : ErrorOf(m_pState->pDB);
  if (error.empty()) error = scope.Commit();
  if (!error.empty()) Raise(DB_E_ERRORSINCOMMAND, error, m_pState.get());
  return TRUE;
}

BOOL CAdoConnection::Execute(const wchar_t* szSQL, const std::vector<CString>& arParameters) {
  if (!m_pState->pDB) Raise(ADO_E_OBJECTCLOSED, L"The connection is closed.", m_pState.get());
  WriteScope scope(m_pState->pDB);
  if (!scope.IsOpen()) Raise(DB_E_ERRORSINCOMMAND, ErrorOf(m_pState->pDB), m_pState.get());
  std::wstring error;
  {
    // The inner block finalizes the statement before the savepoint is released or rolled back, as
    // SQLite can refuse to release one while a write is still in progress. On an exception the
    // order is the same, since the scope was made first.
    Statement stmt(m_pState->pDB, adolink::JetToSqlite(szSQL ? szSQL : L""), true);
    if (!stmt.get()) Raise(DB_E_ERRORSINCOMMAND, stmt.error(), m_pState.get());
    // SQLite takes a parameter without a value as NULL, so too few values would run and store the
    // wrong thing; the counts are compared before anything runs.
    if (sqlite3_bind_parameter_count(stmt.get()) != static_cast<int>(arParameters.size()))
      Raise(DB_E_ERRORSINCOMMAND, L"The command's parameters do not match its values.", m_pState.get());
    for (size_t i = 0; i < arParameters.size(); ++i)
      stmt.BindText(static_cast<int>(i + 1), std::wstring(arParameters[i].GetString()));
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) error = ErrorOf(m_pState->pDB);
  }
  if (error.empty()) error = scope.Commit();
  if (!error.empty()) Raise(DB_E_ERRORSINCOMMAND, error, m_pState.get());
  return TRUE;
}

// A closed connection gives FALSE, because the statement then has no handle. The name is bound, so
// text from outside does not become part of the SQL. NOCASE folds ASCII letters only.
BOOL CAdoConnection::HasTable(const wchar_t* szTable) const {
  Statement stmt(m_pState->pDB, L"SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE");
  if (!stmt.get()) return FALSE;
  stmt.BindText(1, std::wstring(szTable ? szTable : L""));
  return sqlite3_step(stmt.get()) == SQLITE_ROW && sqlite3_column_int(stmt.get(), 0) > 0;
}

CAdoDataStamp CAdoConnection::GetDataStamp() const {
  CAdoDataStamp stamp;
  ConnectionState& state = *m_pState;
  // Inside a transaction of this connection a read may see what a rollback
  // takes back without moving any count.
  if (!state.pDB || !sqlite3_get_autocommit(state.pDB)) return stamp;
  struct stat st;
  const bool bFile = ::stat(state.path.c_str(), &st) == 0;
  if (bFile && (st.st_dev != state.nDevice || st.st_ino != state.nInode)) {
    // Another file at the path: opened in place of the one the connection has.
    ConnectionState fresh;
    std::wstring szError;
    // The new file is opened fully before the old handle is closed; a file that is still being
    // copied may not open, and then the old connection is kept and the next call tries again.
    if (OpenFile(fresh, state.szSource, state.path, szError)) {
      state.Close();
      // The state was just closed, so the swap leaves fresh with a null handle and its destructor
      // closes nothing. The source and path are the same and need no copying.
      std::swap(state.pDB, fresh.pDB);
      state.nOpening = fresh.nOpening;
      state.nDevice = fresh.nDevice;
      state.nInode = fresh.nInode;
    }
  }
  // Prepared at the first stamp and kept for later ones. After a reopening it is null again,
  // because Close finalized it, and is prepared for the new handle.
  if (!state.pVersions &&
      sqlite3_prepare_v2(state.pDB, "SELECT data_version, schema_version FROM pragma_data_version, pragma_schema_version",
                         -1, &state.pVersions, nullptr) != SQLITE_OK) {
    sqlite3_finalize(state.pVersions);
    state.pVersions = nullptr;
    return stamp;
  }
  const bool bRead = sqlite3_step(state.pVersions) == SQLITE_ROW;
  if (bRead) {
    stamp.nOthersCommits = sqlite3_column_int64(state.pVersions, 0);
    stamp.nSchema = sqlite3_column_int64(state.pVersions, 1);
  }
  // Ends the read that the step began. A statement left in mid-read would hold its lock, and its
  // view of the database would not move on to later commits.
  sqlite3_reset(state.pVersions);
  if (!bRead) return stamp;
  stamp.nOwnChanges = sqlite3_total_changes64(state.pDB);
  // Set only once the versions were read, so a stamp with a non-zero nOpening is a full one. Every
  // failure before this returns the empty stamp; two of those compare equal, so callers must rule
  // them out before trusting equality.
  stamp.nOpening = state.nOpening;
  // When the file could not be found at the path, its three fields stay 0 while the counts are
  // still given.
  if (bFile) {
    stamp.nFileInode = static_cast<unsigned long long>(st.st_ino);
    stamp.nFileSize = static_cast<long long>(st.st_size);
    stamp.nFileModified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  }
  return stamp;
}

BOOL CAdoConnection::HasColumn(const wchar_t* szTable, const wchar_t* szColumn) const {
  if (!HasTable(szTable)) return FALSE;
  Statement stmt(m_pState->pDB, L"SELECT count(*) FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE");
  if (!stmt.get()) return FALSE;
  stmt.BindText(1, std::wstring(szTable ? szTable : L""));
  stmt.BindText(2, std::wstring(szColumn ? szColumn : L""));
  return sqlite3_step(stmt.get()) == SQLITE_ROW && sqlite3_column_int(stmt.get(), 0) > 0;
}

// ---- CAdoFields ---------------------------------------------------------------

long CAdoFields::GetCount() const { return m_pOwner ? m_pOwner->GetFieldsCount() : 0; }

CString CAdoFields::GetName(long nIndex) const { return m_pOwner ? m_pOwner->GetFieldName(nIndex) : CString(); }

// ---- CAdoRecordSet ------------------------------------------------------------

CAdoRecordSet::CAdoRecordSet() { m_Fields.m_pOwner = this; }

// The default constructor runs first and points m_Fields back at this object. That pointer stays
// valid because record sets cannot be copied.
CAdoRecordSet::CAdoRecordSet(CAdoConnection* pConnection) : CAdoRecordSet() { SetAdoConnection(pConnection); }

CAdoRecordSet::~CAdoRecordSet() = default;

// Takes a share of the connection's state, so the CAdoConnection object itself may go away. A null
// pointer detaches the set, and Open then returns 0.
void CAdoRecordSet::SetAdoConnection(CAdoConnection* pConnection) {
  m_pConnection = pConnection ? pConnection->GetState() : nullptr;
}

namespace {

// Whether a select may be written back: one table, plain columns, no
// grouping, joins or compounds.
bool LooksUpdatable(const std::wstring& sql) {
  // A quick look at the words, not a parse. A list of tables such as "T, U" passes here; Open
  // settles those cases with the column origins and the rowid query.
  if (!AfterFirstWord(sql, L"select")) return false;
  SqlScanner scan(sql);
  // "by" counts only right after "group", so "order by" leaves the set updatable.
  bool afterGroup = false;
  while (scan.Next()) {
    const std::wstring& word = scan.Word();
    if (word == L"distinct" || word == L"union" || word == L"intersect" || word == L"except" || word == L"join" ||
        (afterGroup && word == L"by"))
      return false;
    afterGroup = word == L"group";
  }
  return true;
}

}  // namespace

long CAdoRecordSet::Open(const wchar_t* szSource, long lOption, long /*lCursorType*/, long lLockType) {
  // Edits that were not stored are dropped here without being written, and a failed Open leaves
  // the set closed, not on its former rows.
  Close();
  ConnectionState* connection = m_pConnection.get();
  if (!connection || !connection->pDB) {
    if (connection) connection->szLastError = L"The connection is closed.";
    return 0;
  }
  std::wstring sql = szSource ? szSource : L"";
  if (lOption == adCmdTable || lOption == adCmdTableDirect) {
    Statement check(connection->pDB, L"SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE");
    check.BindText(1, sql);
    if (!check.get() || sqlite3_step(check.get()) != SQLITE_ROW) {
      connection->szLastError = L"The table '" + sql + L"' does not exist.";
      return 0;
    }
    // The name is taken from the schema as it is spelled there and then quoted; the caller's text
    // served only for the lookup.
    sql = L"SELECT * FROM " + Quoted(FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))));
  } else {
    sql = adolink::JetToSqlite(sql);
  }

  Statement plain(connection->pDB, sql, true);
  if (!plain.get()) {
    connection->szLastError = plain.error();
    return 0;
  }
  auto state = std::make_unique<RecordState>();
  const int columns = sqlite3_column_count(plain.get());

  // An updatable set reads the rowid of each row in front of the fields.
  std::unique_ptr<Statement> withRowId;
  if (lLockType != adLockReadOnly && columns > 0 && LooksUpdatable(sql)) {
    std::wstring table;
    bool single = true;
    for (int i = 0; i < columns && single; ++i) {
      const char* t = sqlite3_column_table_name(plain.get(), i);
      const char* origin = sqlite3_column_origin_name(plain.get(), i);
      const char* db = sqlite3_column_database_name(plain.get(), i);
      // An expression such as count(*) has no table or origin column and makes the set read-only.
      // So does a column outside "main", since the later writes name the table without its
      // database.
      if (!t || !origin || !db || std::string(db) != "main") {
        single = false;
        break;
      }
      if (i == 0)
        table = FromUtf8(t);
      else if (!SameNoCase(table, FromUtf8(t)))
        single = false;
      // The column behind the field, not its alias: for "select a as b" the field is named b and
      // writes go to a.
      state->arrColumns.push_back(FromUtf8(origin));
      state->arrNumeric.push_back(IsNumericType(sqlite3_column_decltype(plain.get(), i)));
    }
    if (single) {
      // "select a from T" becomes "SELECT _rowid_, a from T"; all that follows the first word is
      // kept as it was.
      const std::wstring rewritten = L"SELECT _rowid_," + sql.substr(AfterFirstWord(sql, L"select"));
      withRowId = std::make_unique<Statement>(connection->pDB, rewritten);
      // This query is also a test. A table made WITHOUT ROWID has no _rowid_, and with two tables
      // the name is ambiguous; preparing then fails and the set falls back to the plain query,
      // read-only.
      if (withRowId->get() && sqlite3_column_count(withRowId->get()) == columns + 1)
        state->szTable = table;
      else
        withRowId.reset();
    }
    // The loop may have stopped halfway, so what it gathered is dropped and a read-only set
    // carries no column data.
    if (state->szTable.empty()) {
      state->arrColumns.clear();
      state->arrNumeric.clear();
    }
  }

  sqlite3_stmt* stmt = withRowId ? withRowId->get() : plain.get();
  const int first = withRowId ? 1 : 0;
  for (int i = 0; i < columns; ++i) state->arrNames.push_back(FromUtf8(sqlite3_column_name(stmt, i + first)));
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::vector<Cell> row;
    row.reserve(static_cast<size_t>(columns));
    for (int i = 0; i < columns; ++i) row.push_back(ReadCell(stmt, i + first));
    state->arrRows.push_back(std::move(row));
    // The rowid is column 0 of the rewritten query, which is why the fields are read from first =
    // 1 there.
    state->arrRowIds.push_back(withRowId ? sqlite3_column_int64(stmt, 0) : 0);
  }
  // An error partway through discards the rows read so far, so a caller does not take a partial
  // result for a whole one.
  if (rc != SQLITE_DONE) {
    connection->szLastError = ErrorOf(connection->pDB);
    return 0;
  }
  // The state is put in place last. The set starts on its first record, or at EOF when there are
  // no rows.
  m_pState = std::move(state);
  return 1;
}

BOOL CAdoRecordSet::IsOpen() const { return m_pState != nullptr; }

void CAdoRecordSet::Close() { m_pState.reset(); }

void CAdoRecordSet::RequireOpen() const {
  if (!m_pState)
    Raise(ADO_E_OBJECTCLOSED, L"Operation is not allowed when the object is closed.", m_pConnection.get());
}

BOOL CAdoRecordSet::MoveFirst() {
  RequireOpen();
  // Leaving a record stores its pending changes, as in ADO. If that write is refused the error is
  // raised before nPos changes, so the set stays on the record being edited. The other moves do
  // the same.
  Update();
  m_pState->nPos = 0;
  m_pState->bOnDeleted = false;
  return TRUE;
}

BOOL CAdoRecordSet::MoveLast() {
  RequireOpen();
  Update();
  m_pState->nPos = static_cast<long>(m_pState->arrRows.size()) - 1;
  // Without rows the position goes back to 0, where both IsEOF and IsBOF hold, just as after
  // opening an empty set.
  if (m_pState->nPos < 0) m_pState->nPos = 0;
  m_pState->bOnDeleted = false;
  return TRUE;
}

BOOL CAdoRecordSet::MoveNext() {
  RequireOpen();
  Update();
  // With rows A, B, C and B deleted, the rows are A, C and nPos is still 1. Moving on only clears
  // the flag, which makes C current; adding 1 would skip it.
  if (m_pState->bOnDeleted) {
    m_pState->bOnDeleted = false;
    return TRUE;
  }
  // The step from the last record to the end still returns TRUE; FALSE comes only when the set was
  // at the end already.
  if (IsEOF()) return FALSE;
  ++m_pState->nPos;
  return TRUE;
}

BOOL CAdoRecordSet::MovePrevious() {
  RequireOpen();
  Update();
  // No special case is needed after a deletion: in the same example nPos goes from 1 to 0 and A
  // becomes current.
  m_pState->bOnDeleted = false;
  if (m_pState->nPos < 0) return FALSE;
  --m_pState->nPos;
  return TRUE;
}

BOOL CAdoRecordSet::IsEOF() const {
  // A closed set counts as being at its end, so a loop over it does not start. After the last row
  // is deleted this is true at once, before MoveNext.
  return !m_pState || m_pState->nPos >= static_cast<long>(m_pState->arrRows.size());
}

BOOL CAdoRecordSet::IsBOF() const { return !m_pState || m_pState->nPos < 0 || m_pState->arrRows.empty(); }

// -1 for a closed set. Deleted rows drop out of the count, and new ones join it when Update has
// stored them.
long CAdoRecordSet::GetRecordCount() const { return m_pState ? static_cast<long>(m_pState->arrRows.size()) : -1; }

long CAdoRecordSet::GetAbsolutePosition() const {
  if (IsEOF() || IsBOF() || m_pState->bOnDeleted) return -1;
  return m_pState->nPos;
}

long CAdoRecordSet::GetFieldsCount() const { return m_pState ? static_cast<long>(m_pState->arrNames.size()) : 0; }

CString CAdoRecordSet::GetFieldName(long nIndex) const {
  if (!m_pState || nIndex < 0 || nIndex >= GetFieldsCount()) return CString();
  return CString(m_pState->arrNames[static_cast<size_t>(nIndex)]);
}

CAdoFields* CAdoRecordSet::GetFields() { return &m_Fields; }

long CAdoRecordSet::GetFieldIndex(const wchar_t* szName) const {
  if (!m_pState || !szName) return -1;
  // Each spelling is kept under its own key, so "Name" and "NAME" are two entries with the same
  // index. This const method writes to the map, so one record set must not be read by several
  // threads at once.
  const auto found = m_pState->mapFieldIndex.find(std::wstring_view(szName));
  if (found != m_pState->mapFieldIndex.end()) return found->second;
  std::wstring name(szName);
  long nIndex = -1;
  // The first field wins when several have the same name.
  for (size_t i = 0; i < m_pState->arrNames.size(); ++i)
    if (SameNoCase(m_pState->arrNames[i], name)) {
      nIndex = static_cast<long>(i);
      break;
    }
  m_pState->mapFieldIndex.emplace(std::move(name), nIndex);
  return nIndex;
}

BOOL CAdoRecordSet::GetValueString(CString& szValue, const wchar_t* szField) const {
  return GetValueString(szValue, GetFieldIndex(szField));
}

BOOL CAdoRecordSet::GetValueString(CString& szValue, long nIndex) const {
  if (!m_pState || nIndex < 0 || nIndex >= GetFieldsCount()) return FALSE;
  const size_t column = static_cast<size_t>(nIndex);
  if (m_pState->eMode != RecordState::None) {
    // A record being edited shows the values put into it.
    if (m_pState->arrTouched[column]) {
      szValue = m_pState->arrPending[column] ? CString(*m_pState->arrPending[column]) : CString();
      return TRUE;
    }
    // A field of a new record that was not put yet reads as empty with TRUE, although there is no
    // stored row behind it and the position may be at EOF.
    if (m_pState->eMode == RecordState::New) {
      szValue.Empty();
      return TRUE;
    }
  }
  if (IsEOF() || IsBOF() || m_pState->bOnDeleted) return FALSE;
  szValue = m_pState->arrRows[static_cast<size_t>(m_pState->nPos)][column].szText;
  return TRUE;
}

BOOL CAdoRecordSet::GetValue(const wchar_t* szField, _variant_t& value) const {
  return GetValue(GetFieldIndex(szField), value);
}

// Reads the stored row only; values put but not yet stored show up through GetValueString, not
// here.
BOOL CAdoRecordSet::GetValue(long nIndex, _variant_t& value) const {
  if (!m_pState || nIndex < 0 || nIndex >= GetFieldsCount() || IsEOF() || IsBOF() || m_pState->bOnDeleted)
    return FALSE;
  const Cell& cell = m_pState->arrRows[static_cast<size_t>(m_pState->nPos)][static_cast<size_t>(nIndex)];
  switch (cell.nType) {
    case SQLITE_INTEGER: {
      // Jet's Long where it fits, a Double beyond.
      const long long number = std::wcstoll(cell.szText.c_str(), nullptr, 10);
      if (number >= INT32_MIN && number <= INT32_MAX)
        value = _variant_t(static_cast<LONG>(number));
      else
        value = _variant_t(static_cast<double>(number));
      break;
    }
    case SQLITE_FLOAT:
      value = _variant_t(MsvcWcstod(cell.szText.c_str(), nullptr));
      break;
    case SQLITE_NULL:
      // Clear frees what the variant held, such as a string, before its type is overwritten.
      value.Clear();
      value.vt = VT_NULL;
      break;
    // Texts and blobs both arrive here and are passed on as their text.
    default:
      value = _variant_t(cell.szText.c_str());
      break;
  }
  return TRUE;
}

BOOL CAdoRecordSet::IsFieldNull(const wchar_t* szField) const {
  const long index = GetFieldIndex(szField);
  // A closed set is covered as well, because GetFieldIndex gives -1 for it. The answer is about
  // the stored row, not about pending values.
  if (index < 0 || IsEOF() || IsBOF() || m_pState->bOnDeleted) return TRUE;
  return m_pState->arrRows[static_cast<size_t>(m_pState->nPos)][static_cast<size_t>(index)].nType == SQLITE_NULL;
}

BOOL CAdoRecordSet::AddNew() {
  RequireOpen();
  // A record still being edited is stored first. The position does not move until the new record
  // is stored, so CancelUpdate returns to the record that was current.
  Update();
  if (m_pState->szTable.empty())
    Raise(ADO_E_NOTUPDATABLE, L"The record set cannot be updated.", m_pConnection.get());
  m_pState->eMode = RecordState::New;
  m_pState->arrPending.assign(m_pState->arrNames.size(), std::nullopt);
  m_pState->arrTouched.assign(m_pState->arrNames.size(), false);
  return TRUE;
}

long CAdoRecordSet::ResolveIndex(long nIndex) const {
  // Turns the -1 that GetFieldIndex gives for an unknown name, and any index out of range, into
  // the ADO error before it can index an array.
  if (nIndex < 0 || nIndex >= GetFieldsCount())
    Raise(ADO_E_ITEMNOTFOUND, L"Item cannot be found in the collection corresponding to the requested name or ordinal.",
          m_pConnection.get());
  return nIndex;
}

BOOL CAdoRecordSet::PutCollect(long nIndex, const wchar_t* szValue) {
  RequireOpen();
  const size_t column = static_cast<size_t>(ResolveIndex(nIndex));
  if (m_pState->szTable.empty())
    Raise(ADO_E_NOTUPDATABLE, L"The record set cannot be updated.", m_pConnection.get());
  // The first value put into an existing record starts the edit and needs a current record. After
  // AddNew the mode is New already and this check is passed over.
  if (m_pState->eMode == RecordState::None) {
    if (IsEOF() || IsBOF() || m_pState->bOnDeleted)
      Raise(ADO_E_NOCURRENTRECORD, L"Either BOF or EOF is True, or the current record has been deleted.",
            m_pConnection.get());
    m_pState->eMode = RecordState::Edit;
    m_pState->arrPending.assign(m_pState->arrNames.size(), std::nullopt);
    m_pState->arrTouched.assign(m_pState->arrNames.size(), false);
  }
  // A null pointer is kept as an empty optional and stored as NULL; an empty text stays a text,
  // though Update turns it into NULL for a number column.
  m_pState->arrPending[column] = szValue ? std::optional<std::wstring>(szValue) : std::nullopt;
  m_pState->arrTouched[column] = true;
  return TRUE;
}

BOOL CAdoRecordSet::PutCollect(const wchar_t* szField, const wchar_t* szValue) {
  RequireOpen();
  return PutCollect(ResolveIndex(GetFieldIndex(szField)), szValue);
}

BOOL CAdoRecordSet::CancelUpdate() {
  // Works on a closed set too. Delete uses it to drop an edit, and Update to leave edit mode once
  // the record is stored.
  if (m_pState) {
    m_pState->eMode = RecordState::None;
    m_pState->arrPending.clear();
    m_pState->arrTouched.clear();
  }
  return TRUE;
}

BOOL CAdoRecordSet::Update() {
  RequireOpen();
  RecordState& state = *m_pState;
  // Nothing pending is a success, so the moves can call this every time.
  if (state.eMode == RecordState::None) return TRUE;
  ConnectionState* connection = m_pConnection.get();
  sqlite3* db = connection ? connection->pDB : nullptr;
  // A failed write keeps the pending values, so the caller may still cancel.
  if (!db) Raise(ADO_E_OBJECTCLOSED, L"The connection is closed.", connection);

  // Several fields may stand for one column; the last value put wins.
  std::vector<std::wstring> columns;
  std::vector<std::optional<std::wstring>> values;
  std::vector<bool> numeric;
  for (size_t i = 0; i < state.arrNames.size(); ++i) {
    if (!state.arrTouched[i]) continue;
    size_t k = 0;
    while (k < columns.size() && !SameNoCase(columns[k], state.arrColumns[i])) ++k;
    if (k == columns.size()) {
      columns.push_back(state.arrColumns[i]);
      values.push_back(state.arrPending[i]);
      numeric.push_back(i < state.arrNumeric.size() && state.arrNumeric[i]);
    } else {
      values[k] = state.arrPending[i];
    }
  }
  // A number column takes a number or nothing; any other text is refused as
  // Jet refuses it, and nothing is written.
  std::vector<std::optional<double>> numbers(values.size());
  // All values are checked before the savepoint is opened. "12,5" for a REAL column passes as
  // 12.5, and "abc" raises with the edit still pending.
  for (size_t k = 0; k < values.size(); ++k) {
    if (!numeric[k] || !values[k]) continue;
    if (!NumberForColumn(*values[k], numbers[k]))
      Raise(DB_E_CANTCONVERTVALUE, L"Data type mismatch in criteria expression: \"" + *values[k] + L"\" is no number.",
            connection);
  }

  std::wstring sql;
  if (state.eMode == RecordState::New) {
    // AddNew without a PutCollect: SQL allows no empty column list, so this form fills the row
    // with the columns' defaults.
    if (columns.empty()) {
      sql = L"INSERT INTO " + Quoted(state.szTable) + L" DEFAULT VALUES";
    } else {
      std::wstring names, marks;
      for (size_t k = 0; k < columns.size(); ++k) {
        names += (k ? L"," : L"") + Quoted(columns[k]);
        marks += k ? L",?" : L"?";
      }
      sql = L"INSERT INTO " + Quoted(state.szTable) + L" (" + names + L") VALUES (" + marks + L")";
    }
  } else {
    std::wstring sets;
    for (size_t k = 0; k < columns.size(); ++k) sets += (k ? L"," : L"") + Quoted(columns[k]) + L"=?";
    // An edit begins with a put, so there is at least one column to set. For a and b the text is
    // UPDATE "T" SET "a"=?,"b"=? WHERE _rowid_=?.
    sql = L"UPDATE " + Quoted(state.szTable) + L" SET " + sets + L" WHERE _rowid_=?";
  }

  WriteScope scope(db);
  if (!scope.IsOpen()) Raise(DB_E_ERRORSINCOMMAND, ErrorOf(db), connection);
  sqlite3_int64 rowid = 0;
  {
    Statement write(db, sql);
    if (!write.get()) Raise(DB_E_ERRORSINCOMMAND, write.error(), connection);
    // A number column gets a double, or NULL for blank text; other columns get their text.
    // SQLite's column affinity turns a whole double such as 3.0 back into 3 for an INTEGER column.
    for (size_t k = 0; k < values.size(); ++k) {
      if (!numeric[k] || !values[k])
        write.BindText(static_cast<int>(k + 1), values[k]);
      else if (numbers[k])
        sqlite3_bind_double(write.get(), static_cast<int>(k + 1), *numbers[k]);
      else
        sqlite3_bind_null(write.get(), static_cast<int>(k + 1));
    }
    if (state.eMode == RecordState::Edit)
      sqlite3_bind_int64(write.get(), static_cast<int>(values.size() + 1), state.arrRowIds[static_cast<size_t>(state.nPos)]);
    if (sqlite3_step(write.get()) != SQLITE_DONE) Raise(DB_E_INTEGRITYVIOLATION, ErrorOf(db), connection);
    rowid = state.eMode == RecordState::New ? sqlite3_last_insert_rowid(db) : state.arrRowIds[static_cast<size_t>(state.nPos)];
  }
  // Read the stored record back, so the set shows what the table holds
  // (defaults, numbers in the column's type).
  std::wstring select = L"SELECT ";
  // The columns are read in field order, so each value lands under its field even when a field has
  // an alias or two fields share a column.
  for (size_t i = 0; i < state.arrColumns.size(); ++i) select += (i ? L"," : L"") + Quoted(state.arrColumns[i]);
  select += L" FROM " + Quoted(state.szTable) + L" WHERE _rowid_=?";
  std::vector<Cell> row;
  {
    Statement read(db, select);
    if (!read.get()) Raise(DB_E_ERRORSINCOMMAND, read.error(), connection);
    sqlite3_bind_int64(read.get(), 1, rowid);
    if (sqlite3_step(read.get()) == SQLITE_ROW)
      for (int i = 0; i < static_cast<int>(state.arrColumns.size()); ++i) row.push_back(ReadCell(read.get(), i));
  }
  // Memory is changed only after the release succeeded. Up to here an exception rolls the table
  // back and leaves the rows and pending values as they were.
  const std::wstring error = scope.Commit();
  if (!error.empty()) Raise(DB_E_ERRORSINCOMMAND, error, connection);

  // The stored row could not be read back, so the record shows NULL in each field instead of
  // having too few cells.
  if (row.size() != state.arrColumns.size()) row.assign(state.arrColumns.size(), Cell());
  if (state.eMode == RecordState::New) {
    state.arrRows.push_back(std::move(row));
    state.arrRowIds.push_back(rowid);
    // A new record goes to the end of the set, whatever order the query asked for, and becomes the
    // current one.
    state.nPos = static_cast<long>(state.arrRows.size()) - 1;
  } else {
    state.arrRows[static_cast<size_t>(state.nPos)] = std::move(row);
  }
  state.bOnDeleted = false;
  CancelUpdate();
  return TRUE;
}

BOOL CAdoRecordSet::Delete() {
  RequireOpen();
  // Changes pending on the record are dropped. After AddNew this abandons the new record, and the
  // record that was current before it is the one deleted.
  CancelUpdate();
  RecordState& state = *m_pState;
  ConnectionState* connection = m_pConnection.get();
  if (state.szTable.empty()) Raise(ADO_E_NOTUPDATABLE, L"The record set cannot be updated.", connection);
  if (IsEOF() || IsBOF() || state.bOnDeleted)
    Raise(ADO_E_NOCURRENTRECORD, L"Either BOF or EOF is True, or the current record has been deleted.", connection);
  sqlite3* db = connection ? connection->pDB : nullptr;
  if (!db) Raise(ADO_E_OBJECTCLOSED, L"The connection is closed.", connection);
  WriteScope scope(db);
  if (!scope.IsOpen()) Raise(DB_E_ERRORSINCOMMAND, ErrorOf(db), connection);
  {
    Statement erase(db, L"DELETE FROM " + Quoted(state.szTable) + L" WHERE _rowid_=?");
    if (!erase.get()) Raise(DB_E_ERRORSINCOMMAND, erase.error(), connection);
    sqlite3_bind_int64(erase.get(), 1, state.arrRowIds[static_cast<size_t>(state.nPos)]);
    if (sqlite3_step(erase.get()) != SQLITE_DONE) Raise(DB_E_INTEGRITYVIOLATION, ErrorOf(db), connection);
  }
  const std::wstring error = scope.Commit();
  if (!error.empty()) Raise(DB_E_ERRORSINCOMMAND, error, connection);
  // Both arrays lose the same element, and only after the commit; otherwise later rowids would
  // belong to the wrong rows.
  state.arrRows.erase(state.arrRows.begin() + state.nPos);
  state.arrRowIds.erase(state.arrRowIds.begin() + state.nPos);
  // As in ADO the deleted record stays current until the next move; MoveNext
  // then reaches the record that followed it.
  state.bOnDeleted = true;
  return TRUE;
}

// ---- XAdo and XRecord ---------------------------------------------------------

XAdo::XAdo() = default;

// Closes the shared state, so an XRecord made from this object finds its connection closed
// afterwards even though it holds a copy.
XAdo::~XAdo() { m_Connection.Disconnect(); }

BOOL XAdo::OpenDatabase(const wchar_t* szPath, const wchar_t* /*szPassword*/) {
  std::wstring path = szPath ? szPath : L"";
  // The path goes between quotes in the connection text, where a quote of its own would end the
  // value early. The quotes are needed so that a path may contain a semicolon.
  if (path.find(L'"') != std::wstring::npos) return FALSE;
  return m_Connection.AdoConnect((L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"" + path + L"\"").c_str());
}

BOOL XAdo::BeginTrans() {
  sqlite3* db = m_Connection.GetState()->pDB;
  // SQLite is in autocommit mode exactly while no transaction is open, so this refuses to begin a
  // second one.
  if (db == nullptr || !sqlite3_get_autocommit(db)) return FALSE;
  return Run(db, L"BEGIN").empty();
}

BOOL XAdo::CommitTrans() {
  sqlite3* db = m_Connection.GetState()->pDB;
  // Until this commit the writes of Execute, Update and Delete only release savepoints nested in
  // the transaction, and none of them is final.
  if (db == nullptr || sqlite3_get_autocommit(db)) return FALSE;
  if (Run(db, L"COMMIT").empty()) return TRUE;
  Run(db, L"ROLLBACK");  // a commit that failed leaves nothing half written
  return FALSE;
}

BOOL XAdo::RollbackTrans() {
  sqlite3* db = m_Connection.GetState()->pDB;
  if (db == nullptr || sqlite3_get_autocommit(db)) return FALSE;
  // Record sets are not read again: one that was changed during the transaction still shows the
  // values that were rolled back until it is reopened.
  return Run(db, L"ROLLBACK").empty();
}

// The copied connection shares its state with ado, so the record takes part in the transactions
// and reopenings of that object.
XRecord::XRecord(XAdo& ado) : m_Connection(ado.GetConnection()) { m_RecordSet.SetAdoConnection(&m_Connection); }

XRecord::~XRecord() = default;

BOOL XRecord::QueryData(const wchar_t* szSQL) { return m_RecordSet.Open(szSQL, adCmdText, adOpenStatic, adLockOptimistic) == 1; }

BOOL XRecord::Execute(const wchar_t* szSQL) {
  // The exception ends here, but its text stays in the shared connection's last error.
  try {
    return m_Connection.Execute(szSQL);
  } catch (const _com_error&) {
    return FALSE;
  }
}

BOOL XRecord::Execute(const wchar_t* szSQL, const std::vector<CString>& arValues) {
  try {
    return m_Connection.Execute(szSQL, arValues);
  } catch (const _com_error&) {
    return FALSE;
  }
}

unsigned long XRecord::GetRecordCount() const {
  const long count = m_RecordSet.GetRecordCount();
  // The -1 of a closed set becomes 0, as the result has no sign.
  return count > 0 ? static_cast<unsigned long>(count) : 0;
}

// The test keeps a closed set from raising; it gives FALSE instead.
BOOL XRecord::MoveFirst() { return m_RecordSet.IsOpen() ? m_RecordSet.MoveFirst() : FALSE; }

BOOL XRecord::MoveNext() { return m_RecordSet.IsOpen() ? m_RecordSet.MoveNext() : FALSE; }

BOOL XRecord::IsEOF() const { return m_RecordSet.IsEOF(); }

BOOL XRecord::GetFieldValue(const wchar_t* szField, CString& szValue) const {
  return m_RecordSet.GetValueString(szValue, szField);
}

BOOL XRecord::GetFieldValue(const wchar_t* szField, double& dValue) const {
  CString text;
  if (!m_RecordSet.GetValueString(text, szField)) return FALSE;
  // NULL reads as an empty text and gives 0 with TRUE, so a caller who must tell NULL from 0 needs
  // the text form or a condition in the query. On FALSE dValue is left alone.
  dValue = _wtof(text);
  return TRUE;
}
