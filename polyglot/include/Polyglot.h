// Polyglot: translation of user-interface texts through Language.db3 in the
// program folder. The key of every translation is the English text; the
// current language is kept in the database, so every module that loads the
// library shares it.
//
// The host starts the library once (PolyglotStartup) before the first call and
// ends it (PolyglotShutdown) before it exits; nothing relies on the order of
// static construction or destruction.
#pragma once

#include <vector>

#include "afx.h"

#define POLYGLOT_API __attribute__((visibility("default")))

// Start and end of the library (what loading and unloading it does). Startup
// opens Language.db3 of the program folder (or the database file given) and
// loads the pipe-size names; a second call does nothing. Shutdown closes the
// database and frees the library's state. Both return 1 when they did their work.
POLYGLOT_API int PolyglotStartup(LPCTSTR lpszDatabase = nullptr);
POLYGLOT_API int PolyglotShutdown();

// One text: removes one _T( ... ) wrapper and one pair of surrounding double
// quotes, looks the text up by INDEX in the current language and adds it as an
// untranslated row when it is missing. The text itself when not translated.
POLYGLOT_API CString Translate(CString strText);
// The same without removing the wrapper or the quotes.
POLYGLOT_API CString TTranslate(CString strText);
// By INDEX_CODE, then by INDEX; never adds a row.
POLYGLOT_API CString Translate(CString strText, CString strCode);
// By any column, answering from any column; never adds a row.
POLYGLOT_API CString Translate(CString strText, CString strKeyColumn, CString strResultColumn);
POLYGLOT_API CString TTranslate(CString strText, CString strKeyColumn, CString strResultColumn);
// As the one-text Translate; a missing text is added with its note.
POLYGLOT_API CString NewTranslate(CString strText, CString strNote);
// The text's translations in every language column of the open database: for
// each language of DefaultValue (in its order) whose column key names a column
// of table Language, the non-empty cell of the first row whose INDEX is the
// text. Never adds a row; empty when the text is unknown or the library has no
// database.
POLYGLOT_API std::vector<CString> GetTranslations(CString strText);

// The current language's display name, read afresh; empty when none is current.
POLYGLOT_API CString GetLanguage();
// Makes the language with that display name current. 1 when a row became
// current; 0 (and the previous language stays current) otherwise.
POLYGLOT_API int SetLanguage(CString strLanguage);
// Display names of the offered languages, comma-separated.
POLYGLOT_API CString GetLanguageKind();
// The first free row code for a prefix ("LAN_" when empty), also put on the
// clipboard; "ERROR" when the library has no database.
POLYGLOT_API CString GetDefaultIndex(CString strPrefix);
// Pipe-size names: the metric name of a British name and the reverse; empty
// when unknown.
POLYGLOT_API CString GetDNMetric(CString strBritish);
POLYGLOT_API CString GetDNBritish(CString strMetric);

// Narrow forms (ANSI code page). Returned arrays belong to the caller (delete[]).
extern "C" {
POLYGLOT_API char* QtTranslate(const char* pszText);
POLYGLOT_API char* QtGetLanguage();
POLYGLOT_API bool QtSetLanguage(const char* pszLanguage);
POLYGLOT_API char* QtGetLanguageKind();
}

// The language dialogs. InvokeSelectLanguageDlg: true when the user chose OK
// and the current language changed.
POLYGLOT_API bool InvokeSelectLanguageDlg();
POLYGLOT_API void InvokLanguageDlg();

// Message boxes whose Yes, No, Cancel and OK buttons carry translated captions.
// Text and caption are shown as given (callers translate them).
POLYGLOT_API int _TRS_MessageBox(HWND hOwner, const wchar_t* lpszText, const wchar_t* lpszCaption, UINT nType);
POLYGLOT_API int _TRS_MessageBox(const wchar_t* lpszText, const wchar_t* lpszCaption, UINT nType);
POLYGLOT_API void _TRS_AfxMessageBox(const wchar_t* lpszText, const wchar_t* lpszCaption);
