// The library's state: the current language as last read, the connection to
// Language.db3, and the pipe-size names. Shared by the translation calls, the
// notice cache, the message boxes and the language dialogs.
#pragma once

#include <chrono>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "SQLLite.h"
#include "afx.h"

class CLanguageStore {
 public:
  CLanguageStore();
  ~CLanguageStore();
  CLanguageStore(const CLanguageStore&) = delete;
  CLanguageStore& operator=(const CLanguageStore&) = delete;

  // A statement of the connection, prepared on first use and kept while the
  // connection is open.
  CppSQLite3Statement& Statement(const wchar_t* szSQL);
  // Forgets what was read from the tables (the current language, the cells and
  // the codes), so that the next use reads them again.
  void Forget();

  CString m_strLanguage;   // display name from DefaultValue; empty until first read
  CString m_strColumnKey;  // its column in table Language; empty until first read
  CSQLLite* m_pDB;         // owned
  bool m_bOpen = false;    // the database opened and reads as an SQLite file

  // What the one-text lookups read, kept until SetLanguage or a change made
  // through another connection (checked at most every kRefreshInterval).
  bool m_bLanguageRead = false;                 // the current language was read since
  std::unordered_map<CString, CString> m_mapCells;  // text -> its cell in the current column
  long long m_nDataVersion = -1;                // SQLite's data_version when last checked
  std::chrono::nanoseconds m_tChecked{0};      // when, on the monotonic clock
  // The codes of table Language, read once, and the next number to try per prefix.
  bool m_bCodesRead = false;
  std::unordered_set<std::wstring> m_setCodes;
  std::unordered_map<std::wstring, int> m_mapNextCode;

 private:
  std::unordered_map<std::wstring, CppSQLite3Statement> m_mapStatements;
};

// The application object of the library: what loading and unloading it does.
class CLanguageApp {
 public:
  // Opens the database at strPath (the program folder's Language.db3 when empty).
  BOOL InitInstance(const CString& strPath);
  int ExitInstance();
};

// Library-wide pointers, null while the library is not started.
extern CLanguageStore* g_pLanguageStore;
extern CSQLLite* g_pLanguageDB;
typedef std::vector<std::pair<CString, CString>> CPipeSizeList;  // (metric, British)
extern CPipeSizeList* g_pPipeSizes;

namespace polyglot {
// The database is there to be read and written; false behaves as an empty store.
bool HasDatabase();
// Removes one _T( ... ) wrapper, then one pair of surrounding double quotes.
CString StripText(const CString& strText);
// Re-reads the current language and its column key into the store.
CString ReadCurrentLanguage();
// The lowest free row code for a prefix ("LAN_" when empty), read afresh.
CString NextCode(CString strPrefix);
// Adds a row by position: code first, text second, empty texts in every other
// column; nothing when table Language has no rows or a value is empty. True
// when the row was added.
bool InsertRowByPosition(const CString& strCode, const CString& strText);
// Frees the notice cache (the library is ending).
void EndNotices();
}  // namespace polyglot
