/*
 * Fills a dialog's caption and item texts from their keys, so calls must come after its controls
 * exist.
 */
#include "PolyglotDialog.h"

namespace polyglot {

void TranslateDialog(CWnd* pDlg, const wchar_t* pszCaptionKey, const DialogText* pTexts, size_t nCount) {
  if (pszCaptionKey != nullptr) pDlg->SetWindowText(Translate(pszCaptionKey));
  for (size_t i = 0; i < nCount; i++) pDlg->SetDlgItemText(pTexts[i].nID, Translate(pTexts[i].pszKey));
}

}  // namespace polyglot
