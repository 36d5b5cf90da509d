// The texts of a dialog of the design library in the current language. Each
// dialog lists the keys of its caption and of its items once, in a table, and
// hands them to TranslateDialog in OnInitDialog:
//
//   TranslateDialog(this, L"Option", {{IDC_LABEL_LOAD, L"Load Unit"}, {IDOK, L"\"Ok\""}});
#pragma once

#include <cstddef>
#include <initializer_list>

#include "afxwin.h"

// An item of a dialog and the key of its text.
struct DialogText {
  int nID;
  const wchar_t* pszKey;
};

// Sets the dialog's caption to the translation of pszCaptionKey (a null key
// leaves the caption alone) and each item's text to the translation of its key,
// through TranslateString: one pair of surrounding double quotes is removed
// before the lookup, and the key itself stands while no translation table is
// loaded.
AFX_EXT_API void TranslateDialog(CWnd* pDlg, const wchar_t* pszCaptionKey, const DialogText* pTexts, size_t nCount);

inline void TranslateDialog(CWnd* pDlg, const wchar_t* pszCaptionKey, std::initializer_list<DialogText> texts) {
  TranslateDialog(pDlg, pszCaptionKey, texts.begin(), texts.size());
}

template <size_t N>
void TranslateDialog(CWnd* pDlg, const wchar_t* pszCaptionKey, const DialogText (&texts)[N]) {
  TranslateDialog(pDlg, pszCaptionKey, texts, N);
}
