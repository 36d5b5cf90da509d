// Texts the program shows while it starts, before its translation table is
// open: the database version choice and the messages of opening the product
// database. They are read from the translation table of the default
// version's database, in the language "default.ini" names (English without
// the file); a text that cannot be read there is shown as its key.
#pragma once

#include "afxwin.h"

// The key's translation: by the translation table once it is open
// (TranslateString); before, from the default version's database, or the key
// itself when that database, its translation table or the key's row in the
// language cannot be read.
AFX_EXT_API CString StartupText(CString szKey);
// A message box of the start: the text and the caption as given (translated
// with StartupText by the caller), the standard buttons translated by
// StartupText.
AFX_EXT_API int StartupMessageBox(HWND hWnd, const CString& szText, const CString& szCaption, UINT nType);
