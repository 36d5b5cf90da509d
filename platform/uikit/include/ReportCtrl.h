// CReportCtrl: a list control in report view with full-row selection, and
// text and background colours of its own for single cells or whole rows.
#pragma once

#include <map>
#include <utility>

#include "afxcmn.h"

class CReportCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CReportCtrl)

 public:
  CReportCtrl() = default;
  ~CReportCtrl() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  // Columns from texts ("Name", "Value"), each nWidth pixels wide.
  BOOL SetColumnHeader(const CStringArray& arHeaders, int nWidth = 100);
  // Appends a row of cell texts; the index of the new row or -1.
  int InsertItemText(const CStringArray& arCells);

  // Colours of a cell (nSubItem >= 0), of every cell of a row (nSubItem -1) or
  // of every row (nItem -1). CLR_DEFAULT gives the cells back the list's own
  // colours. FALSE for a row or column that does not exist. The colours stay
  // with their row position; deleting a row moves the later rows' colours up.
  BOOL SetItemTextColor(COLORREF color = CLR_DEFAULT, int nItem = -1, int nSubItem = -1, BOOL bRedraw = TRUE);
  BOOL SetItemBkColor(COLORREF color = CLR_DEFAULT, int nItem = -1, int nSubItem = -1, BOOL bRedraw = TRUE);
  // The colour a cell is painted with: its own, or CLR_DEFAULT for the list's.
  COLORREF GetItemTextColor(int nItem, int nSubItem) const;
  COLORREF GetItemBkColor(int nItem, int nSubItem) const;

 protected:
  afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg BOOL OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg BOOL OnDeleteAllItems(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  using CellColors = std::map<std::pair<int, int>, COLORREF>;  // (row, column) -> colour
  BOOL SetCellColor(CellColors& colors, COLORREF color, int nItem, int nSubItem, BOOL bRedraw);
  static COLORREF CellColor(const CellColors& colors, int nItem, int nSubItem);

  CellColors m_mapTextColor;
  CellColors m_mapBkColor;
};
