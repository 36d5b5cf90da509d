// Whether a text typed into a property dialog's number field is a number:
// an optional sign, digits and one decimal mark ("." or ","), blanks around
// it ignored. An empty text counts as a number (it is read as 0).
#pragma once

#include <cwchar>
#include <cwctype>

#include "afx.h"

inline bool IsNumberText(CString szText) {
  szText.Trim();
  if (szText.IsEmpty()) return true;
  const int nComma = szText.Find(L',');
  if (nComma >= 0) {
    if (szText.Find(L',', nComma + 1) >= 0 || szText.Find(L'.') >= 0) return false;
    szText.SetAt(nComma, L'.');
  }
  bool bDigit = false;
  for (int i = 0; i < szText.GetLength(); i++) {
    const wchar_t ch = szText[i];
    if (std::iswdigit(static_cast<wint_t>(ch))) {
      bDigit = true;
    } else if (!(ch == L'.' || ((ch == L'-' || ch == L'+') && i == 0))) {
      return false;
    }
  }
  if (!bDigit) return false;
  wchar_t* pEnd = nullptr;
  std::wcstod(szText.GetString(), &pEnd);
  return pEnd != nullptr && *pEnd == L'\0';
}
