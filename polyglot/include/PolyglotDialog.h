// The texts of a dialog of the suite's libraries (Polyglot, Widgetry) in the
// current language. Each dialog lists the keys of its caption and of its items
// once, in a table, and hands them to polyglot::TranslateDialog in OnInitDialog:
//
//   polyglot::TranslateDialog(this, L"\"Select\"", {{IDOK, L"\"OK\""}, {IDCANCEL, L"\"Cancel\""}});
//
// The design library translates through its own table instead (its
// DialogTexts.h).
#pragma once

#include <cstddef>
#include <initializer_list>

#include "Polyglot.h"
#include "afxwin.h"

namespace polyglot {

// An item of a dialog and the key of its text.
struct DialogText {
  int nID;
  const wchar_t* pszKey;
};

// Sets the dialog's caption to the translation of pszCaptionKey (a null key
// leaves the caption alone) and each item's text to the translation of its key,
// through the one-text Translate: one pair of surrounding double quotes is
// removed before the lookup.
POLYGLOT_API void TranslateDialog(CWnd* pDlg, const wchar_t* pszCaptionKey, const DialogText* pTexts, size_t nCount);

inline void TranslateDialog(CWnd* pDlg, const wchar_t* pszCaptionKey, std::initializer_list<DialogText> texts) {
  TranslateDialog(pDlg, pszCaptionKey, texts.begin(), texts.size());
}

}  // namespace polyglot
