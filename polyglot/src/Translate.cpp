// Translation through Language.db3: the library's start and end, the lookups,
// the rows added for unknown texts, the current language and the pipe-size names.
#include <time.h>

#include <chrono>
#include <cstring>
#include <initializer_list>
#include <set>

#include "LanguageStore.h"
#include "FileTools.h"
#include "XIniEx.h"
#include "comutil.h"
#include "Polyglot.h"
#include "afxwin.h"

CLanguageStore* g_pLanguageStore = nullptr;
CSQLLite* g_pLanguageDB = nullptr;
CPipeSizeList* g_pPipeSizes = nullptr;

namespace {

CLanguageApp* s_pApp = nullptr;

// Changes made to the database through other connections are looked for at
// most this often; what the lookups keep in memory is read again after one.
constexpr std::chrono::milliseconds kRefreshInterval(100);

// A new row whose code another process took meanwhile is tried again with the
// next free code, this many times in all.
constexpr int kCodeAttempts = 20;

// A query whose values are bound as parameters, never spliced into the text.
// The statement is prepared once and kept.
CppSQLite3Query Select(const wchar_t* szSQL, std::initializer_list<const wchar_t*> values = {}) {
  CppSQLite3Statement& stmt = g_pLanguageStore->Statement(szSQL);
  if (!stmt.isValid()) return CppSQLite3Query();
  int nParam = 1;
  for (const wchar_t* szValue : values) stmt.bind(nParam++, szValue);
  return stmt.execQuery();
}

int Execute(const wchar_t* szSQL, std::initializer_list<const wchar_t*> values = {}) {
  CppSQLite3Statement& stmt = g_pLanguageStore->Statement(szSQL);
  if (!stmt.isValid()) return -1;
  int nParam = 1;
  for (const wchar_t* szValue : values) stmt.bind(nParam++, szValue);
  return stmt.execDML();
}

// Forgets what was read when another connection changed the database since
// the last look (at most every kRefreshInterval).
void ForgetChangesMadeElsewhere() {
  // A coarse clock is enough for the interval and costs a fraction of a precise one.
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  const std::chrono::nanoseconds now = std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
  CLanguageStore& store = *g_pLanguageStore;
  if (store.m_nDataVersion >= 0 && now - store.m_tChecked < kRefreshInterval) return;
  store.m_tChecked = now;
  CppSQLite3Query query = Select(L"PRAGMA data_version");
  const long long nVersion = query.eof() ? -1 : query.getIntField(0, -1);
  if (nVersion != store.m_nDataVersion) store.Forget();
  store.m_nDataVersion = nVersion;
}

// The current language for a one-text lookup: read when it is not known.
void KnowCurrentLanguage() {
  if (!polyglot::HasDatabase()) return;
  ForgetChangesMadeElsewhere();
  if (!g_pLanguageStore->m_bLanguageRead) polyglot::ReadCurrentLanguage();
}

CString FormatCode(const CString& strPrefix, int n) {
  CString strCode;
  strCode.Format(L"%s%10d", strPrefix.GetString(), n);
  strCode.Replace(L' ', L'0');
  return strCode;
}

void ReadCodes() {
  CLanguageStore& store = *g_pLanguageStore;
  store.m_setCodes.clear();
  store.m_mapNextCode.clear();
  CppSQLite3Query query = Select(L"select [INDEX_CODE] from Language");
  for (; !query.eof(); query.nextRow()) store.m_setCodes.insert(query.getStringField(0, L""));
  store.m_bCodesRead = true;
}

// The lowest code for a prefix that is free as far as the store knows: the
// codes are read once and the search goes on from the last code given.
CString NextKnownFreeCode(CString strPrefix) {
  if (strPrefix.IsEmpty()) strPrefix = L"LAN_";
  CLanguageStore& store = *g_pLanguageStore;
  if (!store.m_bCodesRead) ReadCodes();
  int& n = store.m_mapNextCode[strPrefix.str()];
  for (n = n < 1 ? 1 : n;; ++n) {
    CString strCode = FormatCode(strPrefix, n);
    if (!store.m_setCodes.count(strCode.str())) return strCode;
  }
}

bool CodeTaken(const CString& strCode) {
  return !Select(L"select 1 from Language where [INDEX_CODE] = ?", {strCode.GetString()}).eof();
}

// Adds a row with the next free code through insert(code). When the insert
// fails because the code was taken meanwhile (another process added a row:
// the code column is unique), the codes are read again and the next one tried.
template <class Insert>
void AddWithNextFreeCode(Insert insert) {
  for (int nAttempt = 0; nAttempt < kCodeAttempts; ++nAttempt) {
    const CString strCode = NextKnownFreeCode(CString());
    if (insert(strCode)) {
      g_pLanguageStore->m_setCodes.insert(strCode.str());  // the named insert does not record it
      return;
    }
    if (!CodeTaken(strCode)) return;  // failed for another reason
    ReadCodes();
  }
}

// An identifier for SQL text, quoted so that any name stays one name.
CString QuotedName(const CString& strName) {
  CString strQuoted(strName);
  strQuoted.Replace(L"\"", L"\"\"");
  return L"\"" + strQuoted + L"\"";
}

// The first row of table Language whose INDEX is the text.
CppSQLite3Query FindByIndex(const CString& strText) {
  return Select(L"select * from Language where [INDEX] = ?", {strText.GetString()});
}

// The cell of the current column of a found row (empty when the column does not exist).
CString CurrentCell(const CppSQLite3Query& query) {
  g_pLanguageStore->m_strColumnKey.MakeUpper();
  return query.getStringField(g_pLanguageStore->m_strColumnKey.GetString(), L"");
}

// The one-text lookup: the translation in the current language, or the text
// when it has none; a text not in the table is added by addText. Cells read
// once are answered from memory.
template <class AddText>
CString LookUp(const CString& strText, AddText addText) {
  CLanguageStore& store = *g_pLanguageStore;
  auto found = store.m_mapCells.find(strText);
  if (found == store.m_mapCells.end()) {
    CppSQLite3Query query = FindByIndex(strText);
    if (query.eof()) {
      addText();
      return strText;
    }
    found = store.m_mapCells.emplace(strText, CurrentCell(query)).first;
  }
  return found->second.IsEmpty() ? strText : found->second;
}

void AddTextByPosition(const CString& strText) {
  if (strText.IsEmpty()) return;
  AddWithNextFreeCode([&](const CString& strCode) { return polyglot::InsertRowByPosition(strCode, strText); });
}

// Adds an untranslated row by column name: the code, the text as INDEX and
// ENGLISH, the note as CHINESE and NOTES, empty texts elsewhere.
void InsertRowByName(const CString& strText, const CString& strNote) {
  if (strText.IsEmpty()) return;
  CppSQLite3Query columns = Select(L"select * from Language limit 0");
  if (columns.numFields() == 0) return;
  AddWithNextFreeCode([&](const CString& strCode) {
    XMapVariant map;
    for (int i = 0; i < columns.numFields(); ++i) {
      CString strName = columns.fieldName(i);
      CString strUpper(strName);
      strUpper.MakeUpper();
      CString strValue;
      if (strUpper == L"INDEX_CODE")
        strValue = strCode;
      else if (strUpper == L"INDEX" || strUpper == L"ENGLISH")
        strValue = strText;
      else if (strUpper == L"CHINESE" || strUpper == L"NOTES")
        strValue = strNote;
      // The map quotes the values and doubles their apostrophes itself.
      map.Insert(strName, _variant_t(strValue.GetString()));
    }
    CString strSQL;
    strSQL.Format(L"Insert into %s (%s) VALUES (%s)", L"language", map.getCStringKeyList(true).GetString(),
                  map.getCStringValueList(true).GetString());
    return g_pLanguageDB->execQuery(strSQL) != FALSE;
  });
}

void ClipboardText(const CString& strText) {
  if (!OpenClipboard(GetDesktopWindow())) return;
  // A wide text and its terminating zero.
  const SIZE_T nBytes = (static_cast<SIZE_T>(strText.GetLength()) + 1) * sizeof(wchar_t);
  HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, nBytes);
  if (hBlock) {
    EmptyClipboard();
    wchar_t* pText = static_cast<wchar_t*>(GlobalLock(hBlock));
    wmemcpy(pText, strText.GetString(), static_cast<size_t>(strText.GetLength()) + 1);
    GlobalUnlock(hBlock);
    SetClipboardData(CF_UNICODETEXT, hBlock);
  }
  CloseClipboard();
}

}  // namespace

// ---------------------------------------------------------------------------
// The store and the application object

CLanguageStore::CLanguageStore() : m_pDB(new CSQLLite) {}

CLanguageStore::~CLanguageStore() {
  m_mapStatements.clear();
  m_pDB->Close();
  delete m_pDB;
}

CppSQLite3Statement& CLanguageStore::Statement(const wchar_t* szSQL) {
  CppSQLite3Statement& stmt = m_mapStatements[szSQL];
  // A statement that failed to prepare (a table missing then) is tried again.
  if (!stmt.isValid()) stmt = m_pDB->compileStatement(szSQL);
  return stmt;
}

void CLanguageStore::Forget() {
  m_bLanguageRead = false;
  m_mapCells.clear();
  m_bCodesRead = false;
  m_setCodes.clear();
  m_mapNextCode.clear();
}

BOOL CLanguageApp::InitInstance(const CString& strPath) {
  g_pLanguageStore = new CLanguageStore;
  g_pLanguageDB = g_pLanguageStore->m_pDB;

  const CString strDatabase = strPath.IsEmpty() ? GetRunPath() + L"\\Language.db3" : strPath;
  if (FileExists(strDatabase) && g_pLanguageDB->OpenDatabase(strDatabase)) {
    // A file that is not an SQLite database opens but fails its first read:
    // such a file behaves as a missing one and is never written.
    CppSQLite3Query check = g_pLanguageDB->GetTable(L"select count(*) from sqlite_master");
    g_pLanguageStore->m_bOpen = !check.eof();
    if (!g_pLanguageStore->m_bOpen) g_pLanguageDB->Close();
    // Each new text is a transaction of its own. With write-ahead logging a
    // commit needs no flush to disk, and a crash still loses no committed row
    // nor damages the file (a read-only file keeps its journal mode).
    if (g_pLanguageStore->m_bOpen) {
      g_pLanguageDB->execDML(L"PRAGMA journal_mode=WAL");
      g_pLanguageDB->execDML(L"PRAGMA synchronous=NORMAL");
    }
  }
  if (!g_pLanguageStore->m_bOpen) AfxMessageBox(strDatabase, MB_OK);

  g_pPipeSizes = new CPipeSizeList;
  if (polyglot::HasDatabase() && g_pLanguageDB->TableExists(L"Metric")) {
    CString strSQL;
    strSQL.Format(L"SELECT * FROM %s", L"Metric");
    CppSQLite3Query query = g_pLanguageDB->GetTable(strSQL, L"Metric");
    for (; !query.eof(); query.nextRow()) {
      if (query.numFields() < 2 || query.fieldIsNull(0) || query.fieldIsNull(1)) continue;
      g_pPipeSizes->emplace_back(query.getStringField(0, L""), query.getStringField(1, L""));
    }
  }
  return TRUE;
}

int CLanguageApp::ExitInstance() {
  polyglot::EndNotices();
  delete g_pPipeSizes;
  g_pPipeSizes = nullptr;
  delete g_pLanguageStore;  // closes and frees the connection
  g_pLanguageStore = nullptr;
  g_pLanguageDB = nullptr;
  return 0;
}

int PolyglotStartup(LPCTSTR lpszDatabase) {
  if (s_pApp) return 0;
  s_pApp = new CLanguageApp;
  s_pApp->InitInstance(CString(lpszDatabase));
  return 1;
}

int PolyglotShutdown() {
  if (!s_pApp) return 0;
  s_pApp->ExitInstance();
  delete s_pApp;
  s_pApp = nullptr;
  return 1;
}

// ---------------------------------------------------------------------------
// Shared steps

namespace polyglot {

bool HasDatabase() { return g_pLanguageStore && g_pLanguageStore->m_bOpen && g_pLanguageDB->isOpen(); }

CString StripText(const CString& strText) {
  const std::wstring_view text = strText.view();
  size_t nFirst = 0, nEnd = text.size();
  if (nEnd >= 4 && text.compare(0, 3, L"_T(") == 0 && text[nEnd - 1] == L')') nFirst = 3, nEnd -= 1;
  if (nEnd - nFirst >= 2 && text[nFirst] == L'"' && text[nEnd - 1] == L'"') nFirst += 1, nEnd -= 1;
  if (nFirst == 0 && nEnd == text.size()) return strText;
  return CString(text.substr(nFirst, nEnd - nFirst));
}

CString ReadCurrentLanguage() {
  if (!HasDatabase()) return CString();
  CString strSQL;
  strSQL.Format(L"%s where [DEFAULT] = 1", L"select * from DefaultValue");
  CppSQLite3Query query = Select(strSQL);
  CString strName, strKey;
  for (; !query.eof(); query.nextRow()) {  // the last current row wins
    strName = query.getStringField(0, L"");
    if (query.numFields() > 3) strKey = query.getStringField(3, L"");
  }
  CLanguageStore& store = *g_pLanguageStore;
  store.m_bLanguageRead = true;
  if (strName.IsEmpty()) return CString();
  // The cells read so far belong to the column of the previous language.
  CString strOldKey(store.m_strColumnKey), strNewKey(strKey);
  if (strOldKey.MakeUpper() != strNewKey.MakeUpper()) store.m_mapCells.clear();
  store.m_strLanguage = strName;
  store.m_strColumnKey = strKey;
  return strName;
}

CString NextCode(CString strPrefix) {
  if (!HasDatabase()) {
    if (strPrefix.IsEmpty()) strPrefix = L"LAN_";
    return FormatCode(strPrefix, 1);
  }
  ReadCodes();
  return NextKnownFreeCode(strPrefix);
}

bool InsertRowByPosition(const CString& strCode, const CString& strText) {
  if (!HasDatabase() || strCode.IsEmpty() || strText.IsEmpty()) return false;
  CppSQLite3Query query = Select(L"select * from Language limit 1");
  if (query.eof()) return false;  // an empty table receives no rows this way
  CString strSQL(L"INSERT INTO language VALUES (?,?");
  for (int i = 2; i < query.numFields(); ++i) strSQL += L",''";
  strSQL += L")";
  if (Execute(strSQL, {strCode.GetString(), strText.GetString()}) <= 0) return false;
  if (g_pLanguageStore->m_bCodesRead) g_pLanguageStore->m_setCodes.insert(strCode.str());
  return true;
}

}  // namespace polyglot

// ---------------------------------------------------------------------------
// Exports

CString TTranslate(CString strText) {
  KnowCurrentLanguage();
  if (!polyglot::HasDatabase()) return strText;
  return LookUp(strText, [&] { AddTextByPosition(strText); });
}

CString Translate(CString strText) {
  KnowCurrentLanguage();
  strText = polyglot::StripText(strText);
  if (!polyglot::HasDatabase()) return strText;
  return LookUp(strText, [&] { AddTextByPosition(strText); });
}

CString Translate(CString strText, CString strCode) {
  strText = polyglot::StripText(strText);
  strCode = polyglot::StripText(strCode);
  if (!polyglot::HasDatabase()) return strText;
  CppSQLite3Query query = Select(L"select * from Language where [INDEX_CODE] = ?", {strCode.GetString()});
  if (query.eof()) query = FindByIndex(strText);
  if (query.eof()) return strText;
  // The column key of the last read of the current language; this form does not read it.
  CString strKey(g_pLanguageStore->m_strColumnKey);
  strKey.MakeUpper();
  const int nCol = g_pLanguageDB->GetTableCol(query, strKey);
  if (nCol < 0) return strText;
  return g_pLanguageDB->GetTableValue(query, 0, nCol);
}

static CString LookUpByColumn(const CString& strText, const CString& strKeyColumn, CString strResultColumn) {
  if (!polyglot::HasDatabase()) return strText;
  // The key column names a column of the table, or nothing is found.
  CppSQLite3Query columns = g_pLanguageDB->GetTable(L"select * from Language limit 0", L"Language");
  const int nKey = columns.fieldIndex(strKeyColumn);
  if (nKey < 0) return strText;
  CString strSQL = L"select * from Language where " + QuotedName(columns.fieldName(nKey)) + L" = ?";
  CppSQLite3Query query = Select(strSQL, {strText.GetString()});
  if (query.eof()) return strText;
  strResultColumn.MakeUpper();
  CString strCell = query.getStringField(strResultColumn.GetString(), L"");
  return strCell.IsEmpty() ? strText : strCell;
}

CString Translate(CString strText, CString strKeyColumn, CString strResultColumn) {
  return LookUpByColumn(polyglot::StripText(strText), polyglot::StripText(strKeyColumn),
                        polyglot::StripText(strResultColumn));
}

CString TTranslate(CString strText, CString strKeyColumn, CString strResultColumn) {
  return LookUpByColumn(strText, strKeyColumn, strResultColumn);
}

CString NewTranslate(CString strText, CString strNote) {
  KnowCurrentLanguage();
  strText = polyglot::StripText(strText);
  strNote = polyglot::StripText(strNote);
  if (!polyglot::HasDatabase()) return strText;
  return LookUp(strText, [&] { InsertRowByName(strText, strNote); });
}

std::vector<CString> GetTranslations(CString strText) {
  std::vector<CString> result;
  if (!polyglot::HasDatabase() || !g_pLanguageDB->TableExists(L"DefaultValue")) return result;
  CppSQLite3Query query = FindByIndex(strText);
  if (query.eof()) return result;
  // The column key is the fourth column of DefaultValue, whatever its name. It
  // is used only when it names a column of table Language, and each column
  // answers once.
  std::set<int> seen;
  CppSQLite3Query languages = g_pLanguageDB->GetTable(L"select * from DefaultValue", L"DefaultValue");
  if (languages.numFields() <= 3) return result;
  for (; !languages.eof(); languages.nextRow()) {
    const CString strKey = languages.getStringField(3, L"");
    const int nCol = strKey.IsEmpty() ? -1 : query.fieldIndex(strKey.GetString());
    if (nCol < 0 || !seen.insert(nCol).second) continue;
    const CString strCell = query.getStringField(nCol, L"");
    if (!strCell.IsEmpty()) result.push_back(strCell);
  }
  return result;
}

CString GetLanguage() {
  if (polyglot::HasDatabase()) ForgetChangesMadeElsewhere();
  return polyglot::ReadCurrentLanguage();
}

int SetLanguage(CString strLanguage) {
  if (!polyglot::HasDatabase()) return 0;
  // Both updates in one transaction: when no row carries the name, the
  // previous language stays current.
  if (g_pLanguageDB->execDML(L"BEGIN IMMEDIATE") < 0) return 0;
  const bool bCleared = Execute(L"update DefaultValue set [DEFAULT] = 0") >= 0;
  const int nSet = bCleared ? Execute(L"update DefaultValue set [DEFAULT] = 1 where [LANGUAGE] = ?",
                                      {strLanguage.GetString()})
                            : -1;
  if (nSet > 0 && g_pLanguageDB->execDML(L"COMMIT") >= 0) {
    // The next one-text lookup reads the language and its cells again.
    g_pLanguageStore->m_bLanguageRead = false;
    g_pLanguageStore->m_mapCells.clear();
    return 1;
  }
  g_pLanguageDB->execDML(L"ROLLBACK");
  return 0;
}

CString GetLanguageKind() {
  if (!polyglot::HasDatabase()) return CString();
  CString strSQL;
  strSQL.Format(L"%s where [HIDE] = 0", L"select * from DefaultValue");
  CppSQLite3Query query = g_pLanguageDB->GetTable(strSQL, L"DefaultValue");
  CString strKinds;
  for (bool bFirst = true; !query.eof(); query.nextRow(), bFirst = false) {
    if (!bFirst) strKinds += L",";
    strKinds += query.getStringField(0, L"");
  }
  return strKinds;
}

CString GetDefaultIndex(CString strPrefix) {
  if (!polyglot::HasDatabase()) return L"ERROR";
  CString strCode = polyglot::NextCode(strPrefix);
  ClipboardText(strCode);
  return strCode;
}

CString GetDNMetric(CString strBritish) {
  if (!g_pPipeSizes) return CString();
  for (const auto& [strMetric, strName] : *g_pPipeSizes)
    if (strName == strBritish) return strMetric;
  return CString();
}

CString GetDNBritish(CString strMetric) {
  if (!g_pPipeSizes) return CString();
  for (const auto& [strName, strBritish] : *g_pPipeSizes)
    if (strName == strMetric) return strBritish;
  return CString();
}

// ---------------------------------------------------------------------------
// Narrow exports

char* QtTranslate(const char* pszText) {
  CString strText(pszText ? pszText : "");
  const std::string strAnsi = port::WideToMultiByte(TTranslate(strText).str(), CP_ACP);
  char* pszResult = new char[strAnsi.size() + 1];
  memcpy(pszResult, strAnsi.c_str(), strAnsi.size() + 1);
  return pszResult;
}

char* QtGetLanguage() { return CXString(GetLanguage())._2char(); }

bool QtSetLanguage(const char* pszLanguage) {
  CString strName = CXString(pszLanguage ? pszLanguage : "")._2CString();
  strName.MakeUpper();
  return SetLanguage(strName) != 0;
}

char* QtGetLanguageKind() { return CXString(GetLanguageKind())._2char(); }
