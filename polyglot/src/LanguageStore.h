// The library's state: the current language as last read, the connection to
// Language.db3, and the pipe-size names. Shared by the translation calls, the
// notice cache, the message boxes and the language dialogs.
#pragma once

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

  CString m_strLanguage;   // display name from DefaultValue; empty until first read
  CString m_strColumnKey;  // its column in table Language; empty until first read
  CSQLLite* m_pDB;         // owned
  bool m_bOpen = false;    // the database opened and reads as an SQLite file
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
CString StripText(CString strText);
// Re-reads the current language and its column key into the store.
CString ReadCurrentLanguage();
// The lowest free row code for a prefix ("LAN_" when empty).
CString NextCode(CString strPrefix);
// Adds a row by position: code first, text second, empty texts in every other
// column; nothing when table Language has no rows or a value is empty.
void InsertRowByPosition(const CString& strCode, const CString& strText);
// Frees the notice cache (the library is ending).
void EndNotices();
}  // namespace polyglot
