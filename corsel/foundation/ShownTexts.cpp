/*
 * Remembers the last text noted for each control id and finds a person's edits by comparing texts
 * exactly, so "3.0" against a noted "3" counts as changed.
 */
#include "ShownTexts.h"

void CShownTexts::Show(CWnd* pDialog, int nID, const CString& szText) {
  m_texts[nID] = szText;
  if (pDialog != nullptr) pDialog->SetDlgItemText(nID, szText);
}

bool CShownTexts::Typed(CWnd* pDialog, int nID) const {
  CString szText;
  return Typed(pDialog, nID, szText);
}

bool CShownTexts::Typed(CWnd* pDialog, int nID, CString& szText) const {
  CWnd* pItem = pDialog != nullptr ? pDialog->GetDlgItem(nID) : nullptr;
  // The control's own style bit is read because IsWindowVisible is also false while a parent
  // window is hidden.
  if (pItem == nullptr || !pItem->IsWindowEnabled() || (pItem->GetStyle() & WS_VISIBLE) == 0) return false;
  pItem->GetWindowText(szText);
  return Changed(nID, szText);
}

bool CShownTexts::Changed(int nKey, const CString& szNow) const {
  const auto it = m_texts.find(nKey);
  return it == m_texts.end() || it->second != szNow;
}

CString CShownTexts::Shown(int nID) const {
  const auto it = m_texts.find(nID);
  return it != m_texts.end() ? it->second : CString();
}
