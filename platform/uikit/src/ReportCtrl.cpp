/*
 * A report list in which a cell can have its own text and background colour. The setters write to
 * two maps keyed by row and column, and OnCustomDraw looks the cells up in them while the list
 * paints; a cell without an entry takes the list's colour. Because the keys are row numbers, the
 * maps have to follow the rows, which the two delete handlers see to.
 */
#include "ReportCtrl.h"

IMPLEMENT_DYNAMIC(CReportCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CReportCtrl, CListCtrl)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CReportCtrl::OnCustomDraw)
  ON_NOTIFY_REFLECT_EX(LVN_DELETEITEM, &CReportCtrl::OnDeleteItem)
  ON_NOTIFY_REFLECT_EX(LVN_DELETEALLITEMS, &CReportCtrl::OnDeleteAllItems)
END_MESSAGE_MAP()

CReportCtrl::~CReportCtrl() = default;

BOOL CReportCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // The view type is a two-bit field, not a set of flags, so it is cleared first: LVS_SMALLICON
  // (2) or-ed with LVS_REPORT (1) would give LVS_LIST (3).
  if (!CListCtrl::Create((dwStyle & ~LVS_TYPEMASK) | LVS_REPORT | LVS_SHOWSELALWAYS, rect, pParentWnd, nID))
    return FALSE;
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  return TRUE;
}

BOOL CReportCtrl::SetColumnHeader(const CStringArray& arHeaders, int nWidth) {
  while (GetColumnCount_() > 0) DeleteColumn(0);
  // A failed insertion returns at once and leaves the columns added so far in place.
  for (int i = 0; i < arHeaders.GetSize(); ++i)
    if (InsertColumn(i, arHeaders.GetAt(i), LVCFMT_LEFT, nWidth) < 0) return FALSE;
  return TRUE;
}

int CReportCtrl::InsertItemText(const CStringArray& arCells) {
  if (arCells.GetSize() == 0) return -1;
  const int nRow = InsertItem(GetItemCount(), arCells.GetAt(0));
  if (nRow < 0) return -1;
  // Uses the row number InsertItem gave back, not the one asked for.
  for (int i = 1; i < arCells.GetSize(); ++i) SetItemText(nRow, i, arCells.GetAt(i));
  return nRow;
}

BOOL CReportCtrl::SetItemTextColor(COLORREF color, int nItem, int nSubItem, BOOL bRedraw) {
  return SetCellColor(m_mapTextColor, color, nItem, nSubItem, bRedraw);
}

BOOL CReportCtrl::SetItemBkColor(COLORREF color, int nItem, int nSubItem, BOOL bRedraw) {
  return SetCellColor(m_mapBkColor, color, nItem, nSubItem, bRedraw);
}

COLORREF CReportCtrl::GetItemTextColor(int nItem, int nSubItem) const {
  return CellColor(m_mapTextColor, nItem, nSubItem);
}

COLORREF CReportCtrl::GetItemBkColor(int nItem, int nSubItem) const { return CellColor(m_mapBkColor, nItem, nSubItem); }

// A row or column of -1 means all of them: row 2 with column -1 in a list of three columns sets
// (2,0), (2,1) and (2,2). Only rows present now are coloured. On an empty list, row -1 loops from
// 0 to -1, does nothing and still returns TRUE.
BOOL CReportCtrl::SetCellColor(CellColors& colors, COLORREF color, int nItem, int nSubItem, BOOL bRedraw) {
  const int nRows = GetItemCount();
  const int nCols = GetColumnCount_() > 0 ? GetColumnCount_() : 1;
  if (nItem < -1 || nItem >= nRows || nSubItem < -1 || nSubItem >= nCols) return FALSE;
  const int nFirstRow = nItem < 0 ? 0 : nItem;
  const int nLastRow = nItem < 0 ? nRows - 1 : nItem;
  const int nFirstCol = nSubItem < 0 ? 0 : nSubItem;
  const int nLastCol = nSubItem < 0 ? nCols - 1 : nSubItem;
  for (int r = nFirstRow; r <= nLastRow; ++r)
    for (int c = nFirstCol; c <= nLastCol; ++c) {
      // The default colour is stored as a missing entry, which CellColor reads back as
      // CLR_DEFAULT.
      if (color == CLR_DEFAULT)
        colors.erase({r, c});
      else
        colors[{r, c}] = color;
    }
  if (bRedraw && nRows > 0) RedrawItems(nFirstRow, nLastRow);
  return TRUE;
}

COLORREF CReportCtrl::CellColor(const CellColors& colors, int nItem, int nSubItem) {
  const auto it = colors.find({nItem, nSubItem});
  return it == colors.end() ? CLR_DEFAULT : it->second;
}

// Before the list paints: ask for each row, then for each cell, and give every
// cell its own colours or the list's.
void CReportCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* pDraw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
  *pResult = CDRF_DODEFAULT;
  switch (pDraw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      *pResult = CDRF_NOTIFYITEMDRAW;
      break;
    case CDDS_ITEMPREPAINT:
      *pResult = CDRF_NOTIFYSUBITEMDRAW;
      break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      const int nItem = static_cast<int>(pDraw->nmcd.dwItemSpec);
      // Both colours are assigned even when they are CLR_DEFAULT, so that one cell's colour does
      // not carry over to the next.
      pDraw->clrText = GetItemTextColor(nItem, pDraw->iSubItem);
      pDraw->clrTextBk = GetItemBkColor(nItem, pDraw->iSubItem);
      *pResult = CDRF_NEWFONT;
      break;
    }
    default:
      break;
  }
}

// A deleted row takes its colours along; the later rows' colours move up.
BOOL CReportCtrl::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult) {
  const int nItem = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iItem;
  for (CellColors* pColors : {&m_mapTextColor, &m_mapBkColor}) {
    // Keys in a map cannot be changed in place, so a new map is built. With row 2 deleted, (1,0)
    // stays, (2,0) is dropped and (3,0) becomes (2,0).
    CellColors moved;
    for (const auto& [cell, color] : *pColors) {
      if (cell.first < nItem)
        moved[cell] = color;
      else if (cell.first > nItem)
        moved[{cell.first - 1, cell.second}] = color;
    }
    pColors->swap(moved);
  }
  *pResult = 0;
  return FALSE;  // the parent hears of it too
}

BOOL CReportCtrl::OnDeleteAllItems(NMHDR*, LRESULT* pResult) {
  m_mapTextColor.clear();
  m_mapBkColor.clear();
  *pResult = 0;
  return FALSE;
}
