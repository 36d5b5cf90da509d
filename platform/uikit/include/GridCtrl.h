// CGridCtrl: a grid of text cells drawn by itself: fixed (heading) rows and
// columns, column widths and row heights, per-cell text, colours and format,
// grid lines and a focused cell chosen by clicking.
#pragma once

#include <vector>

#include "afxwin.h"

// Grid-line choices.
#define GVL_NONE 0L
#define GVL_HORZ 1L
#define GVL_VERT 2L
#define GVL_BOTH 3L

// Default colours (CLR_DEFAULT takes the grid's own).
#define GRID_FIXED_BK RGB(236, 236, 236)
#define GRID_LINE RGB(192, 192, 192)

// Notification a click on a cell sends to the parent through WM_NOTIFY.
#define GVN_SELCHANGED (0U - 330U)

struct NM_GRIDVIEW {
  NMHDR hdr;
  int iRow;
  int iColumn;
};

class CGridCtrl : public CWnd {
  DECLARE_DYNAMIC(CGridCtrl)

 public:
  CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
  ~CGridCtrl() override;

  BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);

  // Size. Growing adds empty cells of the default width and height; shrinking
  // drops the cells beyond the new size.
  BOOL SetRowCount(int nRows);
  BOOL SetColumnCount(int nCols);
  int GetRowCount() const { return static_cast<int>(m_arRowHeight.size()); }
  int GetColumnCount() const { return static_cast<int>(m_arColWidth.size()); }
  BOOL SetFixedRowCount(int nFixedRows);
  BOOL SetFixedColumnCount(int nFixedCols);
  int GetFixedRowCount() const { return m_nFixedRows; }
  int GetFixedColumnCount() const { return m_nFixedCols; }
  int InsertRow(LPCTSTR lpszHeading, int nRow = -1);  // -1 appends; the index of the row or -1
  BOOL DeleteRow(int nRow);
  BOOL DeleteAllItems();

  BOOL SetColumnWidth(int nCol, int nWidth);
  int GetColumnWidth(int nCol) const;
  BOOL SetRowHeight(int nRow, int nHeight);
  int GetRowHeight(int nRow) const;
  void SetDefCellHeight(int nHeight) { m_nDefRowHeight = nHeight; }
  void SetDefCellWidth(int nWidth) { m_nDefColWidth = nWidth; }

  // Cells
  BOOL SetItemText(int nRow, int nCol, LPCTSTR lpszText);
  CString GetItemText(int nRow, int nCol) const;
  BOOL SetItemBkColour(int nRow, int nCol, COLORREF cr = CLR_DEFAULT);
  COLORREF GetItemBkColour(int nRow, int nCol) const;
  BOOL SetItemFgColour(int nRow, int nCol, COLORREF cr = CLR_DEFAULT);
  COLORREF GetItemFgColour(int nRow, int nCol) const;
  BOOL SetItemFormat(int nRow, int nCol, UINT nFormat);  // DT_ flags
  UINT GetItemFormat(int nRow, int nCol) const;
  BOOL SetItemData(int nRow, int nCol, LPARAM lParam);
  LPARAM GetItemData(int nRow, int nCol) const;
  BOOL IsValid(int nRow, int nCol) const;
  BOOL IsCellFixed(int nRow, int nCol) const { return nRow < m_nFixedRows || nCol < m_nFixedCols; }

  // Colours of the whole grid
  void SetBkColor(COLORREF cr);
  COLORREF GetBkColor() const { return m_crBk; }
  void SetTextBkColor(COLORREF cr);
  COLORREF GetTextBkColor() const { return m_crTextBk; }
  void SetTextColor(COLORREF cr);
  COLORREF GetTextColor() const { return m_crText; }
  void SetFixedBkColor(COLORREF cr);
  COLORREF GetFixedBkColor() const { return m_crFixedBk; }
  void SetFixedTextColor(COLORREF cr);
  COLORREF GetFixedTextColor() const { return m_crFixedText; }
  void SetGridLineColor(COLORREF cr);
  void SetGridLines(int nWhichLines = GVL_BOTH);
  int GetGridLines() const { return m_nGridLines; }

  // Behaviour. The grid shows text only: editing in place is not offered.
  void SetEditable(BOOL bEditable = TRUE) { m_bEditable = bEditable; }
  BOOL IsEditable() const { return m_bEditable; }
  void EnableSelection(BOOL bEnable = TRUE) { m_bSelection = bEnable; }
  BOOL SetFocusCell(int nRow, int nCol);
  CPoint GetFocusCell() const { return CPoint(m_nFocusCol, m_nFocusRow); }  // x column, y row; -1 none

  // Geometry: the rectangle of a cell in client coordinates; the cell under a
  // client point (x column, y row; -1 outside).
  BOOL GetCellRect(int nRow, int nCol, LPRECT pRect) const;
  CPoint GetCellFromPt(CPoint pt) const;
  // Widths of the columns made to fit their texts.
  void AutoSizeColumns();
  BOOL Refresh();

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  struct Cell {
    CString strText;
    COLORREF crBk = CLR_DEFAULT;
    COLORREF crFg = CLR_DEFAULT;
    UINT nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    LPARAM lParam = 0;
  };
  Cell* CellAt(int nRow, int nCol);
  const Cell* CellAt(int nRow, int nCol) const;
  void Redraw();

  std::vector<std::vector<Cell>> m_cells;  // [row][col]
  std::vector<int> m_arRowHeight;
  std::vector<int> m_arColWidth;
  int m_nFixedRows = 0;
  int m_nFixedCols = 0;
  int m_nDefRowHeight = 22;
  int m_nDefColWidth = 80;
  COLORREF m_crBk = GetSysColor(COLOR_WINDOW);
  COLORREF m_crTextBk = GetSysColor(COLOR_WINDOW);
  COLORREF m_crText = GetSysColor(COLOR_WINDOWTEXT);
  COLORREF m_crFixedBk = GRID_FIXED_BK;
  COLORREF m_crFixedText = GetSysColor(COLOR_WINDOWTEXT);
  COLORREF m_crGridLine = GRID_LINE;
  int m_nGridLines = GVL_BOTH;
  BOOL m_bEditable = TRUE;
  BOOL m_bSelection = TRUE;
  int m_nFocusRow = -1;
  int m_nFocusCol = -1;
};
