#include "ReportCtrl.h"

IMPLEMENT_DYNAMIC(CReportCtrl, CListCtrl)

CReportCtrl::~CReportCtrl() = default;

BOOL CReportCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!CListCtrl::Create((dwStyle & ~LVS_TYPEMASK) | LVS_REPORT | LVS_SHOWSELALWAYS, rect, pParentWnd, nID))
    return FALSE;
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  return TRUE;
}

BOOL CReportCtrl::SetColumnHeader(const CStringArray& arHeaders, int nWidth) {
  while (GetColumnCount_() > 0) DeleteColumn(0);
  for (int i = 0; i < arHeaders.GetSize(); ++i)
    if (InsertColumn(i, arHeaders.GetAt(i), LVCFMT_LEFT, nWidth) < 0) return FALSE;
  return TRUE;
}

int CReportCtrl::InsertItemText(const CStringArray& arCells) {
  if (arCells.GetSize() == 0) return -1;
  const int nRow = InsertItem(GetItemCount(), arCells.GetAt(0));
  if (nRow < 0) return -1;
  for (int i = 1; i < arCells.GetSize(); ++i) SetItemText(nRow, i, arCells.GetAt(i));
  return nRow;
}
