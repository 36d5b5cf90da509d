// CGridCtrl: a grid of text cells drawn by itself: fixed (heading) rows and
// columns, column widths and row heights, per-cell text, colours and format,
// grid lines and a focused cell chosen by clicking; editing in place, read-only
// cells, cells merged by rectangle, picture cells, click notifications, list
// mode and sorting by a click on a heading.
#pragma once

#include <memory>
#include <vector>

#include "afxcmn.h"
#include "afxwin.h"
#include "gdiplus.h"

// Grid-line choices.
#define GVL_NONE 0L
#define GVL_HORZ 1L
#define GVL_VERT 2L
#define GVL_BOTH 3L

// Default colours (CLR_DEFAULT takes the grid's own).
#define GRID_FIXED_BK RGB(236, 236, 236)
#define GRID_LINE RGB(192, 192, 192)

// Notifications to the parent through WM_NOTIFY, each with an NM_GRIDVIEW:
// GVN_SELCHANGED when a click moves the focus cell; GVN_ENDLABELEDIT when an
// edit in place ends with a changed text (the cell already holds the new text;
// a result below 0 puts the old text back); NM_CLICK, NM_DBLCLK and NM_RCLICK
// (afxcmn.h) for clicks, with the cell clicked, -1 outside the cells.
#define GVN_SELCHANGED (0U - 330U)
#define GVN_ENDLABELEDIT (0U - 331U)

// Cell states.
#define GVIS_READONLY 0x0008
#define GVIS_MODIFIED 0x0080

// The id of the edit control that edits a cell in place (a child of the grid).
#define IDC_INPLACE_CONTROL 8

struct NM_GRIDVIEW {
  NMHDR hdr;
  int iRow;
  int iColumn;
};

// A rectangle of cells, bounds included.
class CCellRange {
 public:
  CCellRange(int nMinRow = -1, int nMinCol = -1, int nMaxRow = -1, int nMaxCol = -1)
      : m_nMinRow(nMinRow), m_nMinCol(nMinCol), m_nMaxRow(nMaxRow), m_nMaxCol(nMaxCol) {}
  int GetMinRow() const { return m_nMinRow; }
  int GetMinCol() const { return m_nMinCol; }
  int GetMaxRow() const { return m_nMaxRow; }
  int GetMaxCol() const { return m_nMaxCol; }
  BOOL IsValid() const { return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= m_nMinRow && m_nMaxCol >= m_nMinCol; }
  BOOL InRange(int nRow, int nCol) const {
    return nRow >= m_nMinRow && nRow <= m_nMaxRow && nCol >= m_nMinCol && nCol <= m_nMaxCol;
  }
  BOOL Intersects(const CCellRange& r) const {
    return r.m_nMinRow <= m_nMaxRow && r.m_nMaxRow >= m_nMinRow && r.m_nMinCol <= m_nMaxCol && r.m_nMaxCol >= m_nMinCol;
  }
  bool operator==(const CCellRange& r) const = default;

 private:
  int m_nMinRow, m_nMinCol, m_nMaxRow, m_nMaxCol;
};

class CGridInPlaceEdit;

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
  // GVIS_ flags; a GVIS_READONLY cell cannot be edited in place.
  BOOL SetItemState(int nRow, int nCol, UINT nState);
  UINT GetItemState(int nRow, int nCol) const;
  // A cell is edited in place when the grid is editable and the cell is neither
  // fixed, read-only nor a picture.
  BOOL IsCellEditable(int nRow, int nCol) const;

  // Picture cells: the cell draws the picture file (BMP, PNG, JPEG, GIF) scaled
  // into it, keeping its proportions, instead of its text. FALSE, and the cell
  // unchanged, when the file is not a picture; an empty path makes it a text
  // cell again.
  BOOL SetItemPicture(int nRow, int nCol, LPCTSTR lpszFile);
  CString GetItemPicture(int nRow, int nCol) const;  // the file shown, empty for a text cell
  // Check-box cells: the cell draws a check box instead of its text; a click
  // on it toggles the box (unless the cell is read-only) before NM_CLICK is sent.
  BOOL SetCellCheckBox(int nRow, int nCol, BOOL bCheckBox = TRUE);
  BOOL IsCheckBoxCell(int nRow, int nCol) const;
  BOOL SetCheck(int nRow, int nCol, BOOL bChecked = TRUE);
  BOOL GetCheck(int nRow, int nCol) const;

  // Merged cells: the rectangle is drawn, selected and hit-tested as one cell,
  // its top-left cell, whose text and picture it shows. A merge replaces the
  // merges it overlaps; merges outside the grid are dropped when it shrinks.
  BOOL MergeCells(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol);
  BOOL MergeCells(const CCellRange& range) {
    return MergeCells(range.GetMinRow(), range.GetMinCol(), range.GetMaxRow(), range.GetMaxCol());
  }
  void UnMergeAllCells();
  // The merge that holds the cell; the cell alone when it is not merged.
  CCellRange GetMergedRange(int nRow, int nCol) const;
  BOOL IsMergedCell(int nRow, int nCol) const;
  const std::vector<CCellRange>& GetMerges() const { return m_merges; }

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

  // Behaviour. An editable grid edits a cell in place on a double click, on a
  // character typed or F2 on the focus cell; Enter or leaving the editor ends the
  // edit, Escape cancels it.
  void SetEditable(BOOL bEditable = TRUE);
  BOOL IsEditable() const { return m_bEditable; }
  void EnableSelection(BOOL bEnable = TRUE) { m_bSelection = bEnable; }
  BOOL SetFocusCell(int nRow, int nCol);
  CPoint GetFocusCell() const { return CPoint(m_nFocusCol, m_nFocusRow); }  // x column, y row; -1 none
  // List mode: a click selects and shows the whole row.
  void SetListMode(BOOL bEnableListMode = TRUE) { m_bListMode = bEnableListMode; Redraw(); }
  BOOL GetListMode() const { return m_bListMode; }
  void SetSingleRowSelection(BOOL bSing = TRUE) { m_bSingleRowSelection = bSing; }
  BOOL GetSingleRowSelection() const { return m_bSingleRowSelection; }
  // Sorting by a click on a cell of a fixed row: the rows below the fixed rows
  // are sorted by that column's texts, ascending, and descending on the next click.
  void SetHeaderSort(BOOL bSortOnClick = TRUE) { m_bSortOnClick = bSortOnClick; }
  BOOL GetHeaderSort() const { return m_bSortOnClick; }
  BOOL SortTextItems(int nCol, BOOL bAscending);
  int GetSortColumn() const { return m_nSortColumn; }
  BOOL GetSortAscending() const { return m_bSortAscending; }

  // Starts editing a cell in place (FALSE when it is not editable); ends an edit
  // under way as Enter would (bCancel: as Escape would).
  BOOL EditCell(int nRow, int nCol, UINT nFirstChar = 0);
  void EndEditing(BOOL bCancel = FALSE);
  BOOL IsEditing() const;

  // Geometry: the rectangle of a cell in client coordinates; the cell under a
  // client point (x column, y row; -1 outside).
  // A merged cell's rectangle is that of its whole merge; the cell under a point
  // in a merge is the merge's top-left cell.
  BOOL GetCellRect(int nRow, int nCol, LPRECT pRect) const;
  CPoint GetCellFromPt(CPoint pt) const;
  // Scrolling: the rows below the fixed rows and the columns right of the fixed
  // columns move under them; scroll bars show while the cells do not fit.
  CPoint GetScrollOffset() const { return CPoint(m_nScrollX, m_nScrollY); }
  // Scrolls so that the cell is in view.
  BOOL EnsureVisible(int nRow, int nCol);
  // Widths of the columns made to fit their texts.
  void AutoSizeColumns();
  BOOL Refresh();

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  friend class CGridInPlaceEdit;
  struct Cell {
    CString strText;
    COLORREF crBk = CLR_DEFAULT;
    COLORREF crFg = CLR_DEFAULT;
    UINT nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    LPARAM lParam = 0;
    UINT nState = 0;
    CString strPicture;
    std::shared_ptr<Gdiplus::Image> pPicture;
    bool bCheckBox = false;
    bool bChecked = false;
  };
  Cell* CellAt(int nRow, int nCol);
  const Cell* CellAt(int nRow, int nCol) const;
  // After a change of the cells' sizes: the scroll bars follow, and the grid
  // is drawn again; after a change of what cells show, drawn again only.
  void Redraw();
  void Repaint();
  // The top of a row, with the rows above it laid end to end (the row count:
  // the bottom of the last); the row at a height (the last row past the end).
  int RowTop(int nRow) const;
  int RowAt(int y) const;
  void RowsChangedFrom(int nRow);
  void DropMergesOutside();
  void DrawCell(CDC& dc, int nRow, int nCol, const CRect& rc);
  BOOL IsSelected(int nRow, int nCol) const;
  LRESULT Notify(UINT nCode, int nRow, int nCol);
  void OnEditEnded(int nRow, int nCol, const CString& strText, BOOL bCancel);

  int FixedWidth() const;
  int FixedHeight() const;
  void UpdateScrollBars();
  void ScrollTo(int x, int y);
  void OnScroll(int nBar, UINT nSBCode);

  int m_nScrollX = 0;  // pixels the scrolling cells are moved left
  int m_nScrollY = 0;  // and up
  std::vector<CCellRange> m_merges;
  BOOL m_bListMode = FALSE;
  BOOL m_bSingleRowSelection = FALSE;
  BOOL m_bSortOnClick = FALSE;
  int m_nSortColumn = -1;
  BOOL m_bSortAscending = TRUE;
  std::unique_ptr<CGridInPlaceEdit> m_pEdit;
  int m_nEditRow = -1;
  int m_nEditCol = -1;

  std::vector<std::vector<Cell>> m_cells;  // [row][col]
  std::vector<int> m_arRowHeight;
  std::vector<int> m_arColWidth;
  int m_nRowsHeight = 0;                // the heights of every row, summed
  mutable std::vector<int> m_rowTops;  // the tops of the first rows, as far as they are known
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
  CPoint m_ptPressed{-1, -1};  // the cell under the last left press (x column, y row)
  int m_nFocusRow = -1;
  int m_nFocusCol = -1;
};

namespace port::user {
// A left click in the middle of a cell of the grid, as a user makes it.
BOOL ClickCell(CGridCtrl* pGrid, int nRow, int nCol);
}  // namespace port::user
