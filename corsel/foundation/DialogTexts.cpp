/*
 * Writes each translated text straight to its control; a null caption key skips only the caption,
 * not the items.
 */
#include "DialogTexts.h"

#include "Language.h"

void TranslateDialog(CWnd* pDlg, const wchar_t* pszCaptionKey, const DialogText* pTexts, size_t nCount) {
  if (pszCaptionKey != nullptr) pDlg->SetWindowText(TranslateString(pszCaptionKey));
  for (size_t i = 0; i < nCount; i++) pDlg->SetDlgItemText(pTexts[i].nID, TranslateString(pTexts[i].pszKey));
}
