// The texts a window shows a person, as the controls hold them: its caption
// and, of each visible descendant, its text (labels, buttons, edits, the
// result window's rich text), the items of combo boxes and list boxes, the
// column headings and cells of list controls and the items of trees and tabs.
// Grids, symbols and diagrams draw their texts themselves: the drawing layer's
// record (port::CDrawnTextRecord) has those.
#pragma once

#include <string>
#include <vector>

#include "afxcmn.h"
#include "afxwin.h"

namespace shown_texts {

struct CShownText {
  std::string where;  // the window and the control's id
  CString text;
};

// A text, one line at a time.
inline void AddText(std::vector<CShownText>& out, const std::string& where, const CString& text) {
  int nStart = 0;
  for (CString szLine = text.Tokenize(L"\r\n", nStart); nStart >= 0; szLine = text.Tokenize(L"\r\n", nStart))
    if (!szLine.IsEmpty()) out.push_back({where, szLine});
}

inline void AddTreeItems(CTreeCtrl& tree, HTREEITEM hItem, const std::string& where, std::vector<CShownText>& out) {
  for (; hItem != nullptr; hItem = tree.GetNextSiblingItem(hItem)) {
    AddText(out, where, tree.GetItemText(hItem));
    AddTreeItems(tree, tree.GetChildItem(hItem), where, out);
  }
}

// The texts of one control (its items where it has them).
inline void AddControlTexts(CWnd* pWnd, const std::string& where, std::vector<CShownText>& out) {
  CWnd* pObject = CWnd::FromHandlePermanent(pWnd->GetSafeHwnd());
  if (auto* pCombo = dynamic_cast<CComboBox*>(pObject)) {
    for (int i = 0; i < pCombo->GetCount(); i++) {
      CString szItem;
      pCombo->GetLBText(i, szItem);
      AddText(out, where, szItem);
    }
  } else if (auto* pList = dynamic_cast<CListBox*>(pObject)) {
    for (int i = 0; i < pList->GetCount(); i++) {
      CString szItem;
      pList->GetText(i, szItem);
      AddText(out, where, szItem);
    }
  } else if (auto* pListCtrl = dynamic_cast<CListCtrl*>(pObject)) {
    const int nColumns = pListCtrl->GetColumnCount_();
    for (int c = 0; c < nColumns; c++) {
      wchar_t szHeading[256] = {};
      LVCOLUMN column{};
      column.mask = LVCF_TEXT;
      column.pszText = szHeading;
      column.cchTextMax = 255;
      if (pListCtrl->GetColumnWidth(c) > 0 && pListCtrl->GetColumn(c, &column)) AddText(out, where, szHeading);
    }
    for (int r = 0; r < pListCtrl->GetItemCount(); r++)
      for (int c = 0; c < std::max(nColumns, 1); c++)
        if (nColumns == 0 || pListCtrl->GetColumnWidth(c) > 0) AddText(out, where, pListCtrl->GetItemText(r, c));
  } else if (auto* pTree = dynamic_cast<CTreeCtrl*>(pObject)) {
    AddTreeItems(*pTree, pTree->GetRootItem(), where, out);
  } else if (auto* pTab = dynamic_cast<CTabCtrl*>(pObject)) {
    for (int i = 0; i < pTab->GetItemCount(); i++) {
      wchar_t szLabel[256] = {};
      TCITEM item{};
      item.mask = TCIF_TEXT;
      item.pszText = szLabel;
      item.cchTextMax = 255;
      if (pTab->GetItem(i, &item)) AddText(out, where, szLabel);
    }
  } else {
    CString szText;
    pWnd->GetWindowText(szText);
    AddText(out, where, szText);
  }
}

inline void AddDescendants(CWnd* pWnd, const std::string& where, std::vector<CShownText>& out) {
  for (CWnd* pChild = pWnd->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
    if (!pChild->IsWindowVisible()) continue;
    AddControlTexts(pChild, where + "#" + std::to_string(pChild->GetDlgCtrlID()), out);
    AddDescendants(pChild, where, out);
  }
}

// The window's caption and the texts of its visible descendants.
inline void AddShownTexts(CWnd* pWnd, const std::string& where, std::vector<CShownText>& out) {
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr) return;
  if ((pWnd->GetStyle() & WS_CAPTION) == WS_CAPTION) {
    CString szCaption;
    pWnd->GetWindowText(szCaption);
    AddText(out, where + " caption", szCaption);
  }
  AddDescendants(pWnd, where, out);
}

}  // namespace shown_texts
