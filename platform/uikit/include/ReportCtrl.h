// CReportCtrl: a list control in report view with full-row selection, and
// text and background colours of its own for single cells or whole rows.
#pragma once

#include <map>
#include <utility>

#include "afxcmn.h"

// Custom draw: the notification a list sends its parent (reflected to the
// control) before it paints the list, each row and each cell, so that the
// control can choose the colours of what is painted next.
#ifndef CDDS_PREPAINT
#define CDDS_PREPAINT 0x00000001
#define CDDS_POSTPAINT 0x00000002
#define CDDS_PREERASE 0x00000003
#define CDDS_POSTERASE 0x00000004
#define CDDS_ITEM 0x00010000
#define CDDS_ITEMPREPAINT (CDDS_ITEM | CDDS_PREPAINT)
#define CDDS_ITEMPOSTPAINT (CDDS_ITEM | CDDS_POSTPAINT)
#define CDDS_SUBITEM 0x00020000
#define CDRF_DODEFAULT 0x00000000
#define CDRF_NEWFONT 0x00000002
#define CDRF_SKIPDEFAULT 0x00000004
#define CDRF_NOTIFYPOSTPAINT 0x00000010
#define CDRF_NOTIFYITEMDRAW 0x00000020
#define CDRF_NOTIFYSUBITEMDRAW 0x00000020
#define CDRF_NOTIFYPOSTERASE 0x00000040

typedef struct tagNMCUSTOMDRAWINFO {
  NMHDR hdr;
  DWORD dwDrawStage;
  HDC hdc;
  RECT rc;
  DWORD_PTR dwItemSpec;  // the row
  UINT uItemState;
  LPARAM lItemlParam;
} NMCUSTOMDRAW, *LPNMCUSTOMDRAW;

typedef struct tagNMLVCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  COLORREF clrText;
  COLORREF clrTextBk;
  int iSubItem;
  DWORD dwItemType;
  COLORREF clrFace;
  int iIconEffect;
  int iIconPhase;
  int iPartId;
  int iStateId;
  RECT rcText;
  UINT uAlign;
} NMLVCUSTOMDRAW, *LPNMLVCUSTOMDRAW;
#endif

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
