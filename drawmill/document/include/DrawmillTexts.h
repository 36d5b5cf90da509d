// What the drafting program shows a person, in the suite's language: the
// design program makes its language the current one of the translation
// library (Language.db3 in the program folder), whose texts the drafting
// program shows. Without the library's database every text shows as its key.
#pragma once

#include "Polyglot.h"
#include "afxwin.h"

namespace drawmill {

// The key's translation in the current language (the key when it has none).
inline CString Text(const wchar_t* pszKey) { return Translate(pszKey); }

// A message box as AfxMessageBox shows it (over the program's main window,
// captioned with its name), its standard buttons translated. The text is shown
// as given (the caller translates it), with the icon the type gives.
int ShowMessage(const CString& szText, UINT nType);

}  // namespace drawmill
