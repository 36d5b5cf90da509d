// Texts a person cannot read whole: every text a window shows measured against
// the room its control gives it, in the font it is drawn in. The layer measures
// its controls (labels, buttons, check boxes, group titles, combo boxes, list
// headers and the caption); the grids of the UI kit, which draw their own
// cells, are measured here the way they draw them.
#pragma once

#include <string>

#include "GridCtrl.h"
#include "afxwin.h"
#include "win/codepage.h"

namespace textfit {

inline std::string Utf8(const CString& s) { return port::WideToMultiByte(s.str(), CP_UTF8); }

inline std::string Describe(CWnd* pWnd, const CString& szText, CSize need, CSize room) {
  CString szClass;
  if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr) {
    wchar_t buffer[64] = {};
    ::GetClassNameW(pWnd->GetSafeHwnd(), buffer, 64);
    szClass = buffer;
  }
  CString szLine;
  szLine.Format(L"\n  \"%s\" (%s %d): needs %dx%d, has %dx%d", szText.GetString(), szClass.GetString(),
                pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr ? pWnd->GetDlgCtrlID() : 0, need.cx, need.cy,
                room.cx, room.cy);
  return Utf8(szLine);
}

// The grid's headings (its fixed rows and columns) as it draws them: the text
// in the cell's rectangle less 4 pixels each side and 1 above and below, in the
// grid's font and the cell's format. (Its other cells hold data, which the
// grid scrolls.)
inline std::string GridCuts(CGridCtrl* pGrid) {
  std::string found;
  CClientDC dc(pGrid);
  CFont* pOld = pGrid->GetFont() != nullptr ? dc.SelectObject(pGrid->GetFont()) : nullptr;
  for (int r = 0; r < pGrid->GetRowCount(); r++) {
    if (pGrid->GetRowHeight(r) <= 0) continue;
    for (int c = 0; c < pGrid->GetColumnCount(); c++) {
      const CCellRange merge = pGrid->GetMergedRange(r, c);
      if (merge.GetMinRow() != r || merge.GetMinCol() != c || pGrid->GetColumnWidth(c) <= 0) continue;
      if (!pGrid->IsCellFixed(r, c)) continue;
      const CString szText = pGrid->GetItemText(r, c);
      if (szText.IsEmpty() || pGrid->IsCheckBoxCell(r, c) || !pGrid->GetItemPicture(r, c).IsEmpty()) continue;
      CRect rcCell;
      pGrid->GetCellRect(r, c, &rcCell);
      CRect rcText = rcCell;
      rcText.DeflateRect(4, 1);
      const UINT nFormat = pGrid->GetItemFormat(r, c);
      CRect rcNeed(0, 0, (nFormat & DT_WORDBREAK) ? rcText.Width() : 0, 0);
      dc.DrawText(szText, &rcNeed, (nFormat & ~(DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) | DT_CALCRECT);
      const int nHeight = (nFormat & DT_SINGLELINE) ? std::min(rcNeed.Height(), rcText.Height()) : rcNeed.Height();
      if (rcNeed.Width() > rcText.Width() || nHeight > rcText.Height() + 1)
        found += Describe(pGrid, szText, rcNeed.Size(), rcText.Size());
    }
  }
  if (pOld != nullptr) dc.SelectObject(pOld);
  return found;
}

inline void WalkGrids(CWnd* pWnd, std::string& found) {
  for (CWnd* pChild = pWnd->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
    if (!pChild->IsWindowVisible()) continue;
    if (auto* pGrid = dynamic_cast<CGridCtrl*>(CWnd::FromHandlePermanent(pChild->GetSafeHwnd())))
      found += GridCuts(pGrid);
    WalkGrids(pChild, found);
  }
}

// A line for each cut text of the window and its visible descendants; empty
// when every text fits.
inline std::string CutTexts(CWnd* pWnd) {
  std::string found;
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr || !pWnd->IsWindowVisible()) return found;
  for (const port::CutText& cut : port::FindCutTexts(pWnd))
    found += Describe(cut.pWnd, cut.strText, cut.sizeNeeded, cut.sizeRoom);
  WalkGrids(pWnd, found);
  return found;
}

}  // namespace textfit
