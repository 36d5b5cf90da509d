/*
 * Shows a scrollable table of cells with fixed rows and columns, merges, check boxes, pictures,
 * sorting and editing in place. Rows, heights and column widths live in parallel vectors that must
 * change together; the summed row tops and the total height are derived from them and serve
 * painting, hit testing and the scroll bars. Setters change the model, then call Redraw when sizes
 * may have changed or Repaint when only the look has. Mouse and keyboard handlers turn a point or
 * the focus into a cell, act on it and tell the parent through Notify. An edit runs from EditCell
 * through the edit control's End back to OnEditEnded. The parent may change or destroy the grid
 * during a notification, so code that goes on afterwards has to check again.
 */
#include "GridCtrl.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>

#include "win/paths.h"

namespace {

enum class SmallFile { kRead, kNotRead, kNotOpened };

// The file's bytes when it is no larger than nLimit. A file that cannot be
// opened cannot be decoded either, which spares the picture reader's own
// look-up of a missing file.
SmallFile ReadSmallFile(const CString& strFile, std::uintmax_t nLimit, std::string& bytes) {
  std::ifstream in(port::NativePath(strFile.GetString()), std::ios::binary | std::ios::ate);
  if (!in.is_open()) return SmallFile::kNotOpened;
  // The file was opened at its end, so the position is its size. A negative value means that the
  // size could not be had.
  const std::streamoff nSize = in.tellg();
  if (nSize < 0 || static_cast<std::uintmax_t>(nSize) > nLimit) return SmallFile::kNotRead;
  bytes.resize(static_cast<size_t>(nSize));
  in.seekg(0);
  return in.read(bytes.data(), nSize) ? SmallFile::kRead : SmallFile::kNotRead;
}

// The pictures cells show, by file: a picture in many cells (a tick in every
// row of a list) is decoded once. A picture is kept while a cell shows it,
// with the bytes it was decoded from; a file whose bytes are not those any
// more is decoded again. (Only small files are kept: their bytes are kept too.)
std::shared_ptr<Gdiplus::Image> ReadCellPicture(const CString& strFile) {
  // The limit is inclusive: a file of 262144 bytes is kept, one a byte larger is decoded anew at
  // each call.
  constexpr std::uintmax_t kLargestKept = 256 * 1024;
  struct Entry {
    // Weak, so that the cells alone keep a picture alive; the map only finds it again.
    std::weak_ptr<Gdiplus::Image> picture;
    std::string bytes;
  };
  // Shared by the grids of the process and used without a lock, so calls must come from one
  // thread.
  static std::unordered_map<std::wstring, Entry> s_pictures;
  const std::wstring key = strFile.GetString();
  std::string bytes;
  const SmallFile read = ReadSmallFile(strFile, kLargestKept, bytes);
  if (read == SmallFile::kNotOpened) return nullptr;
  const bool bKeep = read == SmallFile::kRead;
  if (bKeep) {
    auto it = s_pictures.find(key);
    if (it != s_pictures.end() && it->second.bytes == bytes)
      if (std::shared_ptr<Gdiplus::Image> pKept = it->second.picture.lock()) return pKept;
  }
  auto pImage = std::make_shared<Gdiplus::Image>(strFile.GetString());
  // Entries whose pictures no cell shows any more go as pictures come.
  std::erase_if(s_pictures, [&key](const auto& entry) { return entry.first == key || entry.second.picture.expired(); });
  // GDI+ reports a file it cannot decode through the status. An empty picture is refused too,
  // because DrawCell divides by the width and height.
  if (pImage->GetLastStatus() != Gdiplus::Ok || pImage->GetWidth() == 0 || pImage->GetHeight() == 0) return nullptr;
  if (bKeep) s_pictures[key] = Entry{pImage, std::move(bytes)};
  return pImage;
}

}  // namespace

// The edit control that edits one cell in place. It wants every key, so that
// Enter and Escape end the edit instead of closing the dialog around the grid,
// and it ends the edit when it loses the focus.
class CGridInPlaceEdit : public CEdit {
 public:
  explicit CGridInPlaceEdit(CGridCtrl* pGrid) : m_pGrid(pGrid) {}
  void Begin(int nRow, int nCol) {
    m_nRow = nRow;
    m_nCol = nCol;
    m_bActive = TRUE;
  }
  BOOL IsActive() const { return m_bActive; }
  // Ends the edit once: hides the editor and tells the grid.
  void End(BOOL bCancel) {
    if (!m_bActive) return;
    // Cleared before the window is hidden: hiding takes the focus away, and OnKillFocus calls
    // End(FALSE) again. With the flag still set, a cancelled edit would be committed by that
    // second call.
    m_bActive = FALSE;
    CString strText;
    GetWindowText(strText);
    ShowWindow(SW_HIDE);
    m_pGrid->OnEditEnded(m_nRow, m_nCol, strText, bCancel);
  }

 protected:
  afx_msg UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_RETURN || nChar == VK_ESCAPE || nChar == VK_TAB) {
      CWnd* pGrid = m_pGrid;
      End(nChar == VK_ESCAPE);
      // End notifies the parent, which may have destroyed the grid's window by now.
      if (pGrid->GetSafeHwnd()) pGrid->SetFocus();
      return;
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
  }
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // OnKeyDown has already acted on these keys; the characters that follow them must not reach
    // the edit control.
    if (nChar == VK_RETURN || nChar == VK_ESCAPE || nChar == VK_TAB) return;
    CEdit::OnChar(nChar, nRepCnt, nFlags);
  }
  afx_msg void OnKillFocus(CWnd* pNewWnd) {
    CEdit::OnKillFocus(pNewWnd);
    End(FALSE);
  }
  DECLARE_MESSAGE_MAP()

 private:
  CGridCtrl* m_pGrid;
  // The cell being edited is held by index, so the grid cancels the edit before it moves rows
  // about.
  int m_nRow = -1;
  int m_nCol = -1;
  BOOL m_bActive = FALSE;
};

BEGIN_MESSAGE_MAP(CGridInPlaceEdit, CEdit)
  ON_WM_GETDLGCODE()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CGridCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_GETDLGCODE()
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols) {
  // The totals come first, because a fixed count larger than its total would make the grid grow.
  // No window exists yet, so the Redraw in each of these calls does nothing.
  SetRowCount(nRows);
  SetColumnCount(nCols);
  SetFixedRowCount(nFixedRows);
  SetFixedColumnCount(nFixedCols);
}

CGridCtrl::~CGridCtrl() {
  if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->DestroyWindow();
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle) {
  // Without CS_DBLCLKS the window would get no double-click messages. It needs no background
  // brush, as OnPaint fills the client area.
  LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, nullptr, nullptr, nullptr);
  if (!CWnd::Create(lpszClass, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID)) return FALSE;
  // Rows and columns may have been set before there was a window, when Redraw could not set up the
  // bars.
  UpdateScrollBars();
  return TRUE;
}

BOOL CGridCtrl::SetRowCount(int nRows) {
  if (nRows < 0) return FALSE;
  const int nOld = GetRowCount();
  // Rows already there keep their cells: only those added or dropped are touched.
  for (int r = nRows; r < nOld; r++) m_nRowsHeight -= m_arRowHeight[static_cast<size_t>(r)];
  // m_nRowsHeight is the running sum of m_arRowHeight, kept so that the scroll bars need not add
  // up all rows. With a default height of 20, going from 3 rows to 5 adds 40.
  if (nRows > nOld) m_nRowsHeight += (nRows - nOld) * m_nDefRowHeight;
  m_arRowHeight.resize(static_cast<size_t>(nRows), m_nDefRowHeight);
  m_cells.resize(static_cast<size_t>(nRows), std::vector<Cell>(m_arColWidth.size()));
  // The tops stay good up to the smaller of the two counts, as no row above that has changed.
  RowsChangedFrom(std::min(nRows, nOld));
  m_nFixedRows = std::min(m_nFixedRows, nRows);
  if (m_nFocusRow >= nRows) m_nFocusRow = m_nFocusCol = -1;
  if (nRows < nOld) DropMergesOutside();
  Redraw();
  return TRUE;
}

BOOL CGridCtrl::SetColumnCount(int nCols) {
  if (nCols < 0) return FALSE;
  m_arColWidth.resize(static_cast<size_t>(nCols), m_nDefColWidth);
  // Every row holds as many cells as there are column widths; IsValid checks against the counts
  // alone, and CellAt then indexes without a further check.
  for (auto& row : m_cells) row.resize(static_cast<size_t>(nCols));
  m_nFixedCols = std::min(m_nFixedCols, nCols);
  if (m_nFocusCol >= nCols) m_nFocusRow = m_nFocusCol = -1;
  DropMergesOutside();
  Redraw();
  return TRUE;
}

BOOL CGridCtrl::SetFixedRowCount(int nFixedRows) {
  if (nFixedRows < 0) return FALSE;
  // More fixed rows than rows makes the grid grow rather than fail.
  if (nFixedRows > GetRowCount()) SetRowCount(nFixedRows);
  m_nFixedRows = nFixedRows;
  Redraw();
  return TRUE;
}

BOOL CGridCtrl::SetFixedColumnCount(int nFixedCols) {
  if (nFixedCols < 0) return FALSE;
  if (nFixedCols > GetColumnCount()) SetColumnCount(nFixedCols);
  m_nFixedCols = nFixedCols;
  Redraw();
  return TRUE;
}

int CGridCtrl::InsertRow(LPCTSTR lpszHeading, int nRow) {
  // A row number out of range, -1 included, appends. The number returned tells the caller where
  // the row went.
  if (nRow < 0 || nRow > GetRowCount()) nRow = GetRowCount();
  // Cancelled, since the editor knows its cell by number and would write to another row after the
  // shift.
  EndEditing(TRUE);
  // Merges below the new row move down with their rows; one that spans it grows.
  for (auto& m : m_merges) {
    if (m.GetMinRow() >= nRow)
      m = CCellRange(m.GetMinRow() + 1, m.GetMinCol(), m.GetMaxRow() + 1, m.GetMaxCol());
    else if (m.GetMaxRow() >= nRow)
      m = CCellRange(m.GetMinRow(), m.GetMinCol(), m.GetMaxRow() + 1, m.GetMaxCol());
  }
  m_arRowHeight.insert(m_arRowHeight.begin() + nRow, m_nDefRowHeight);
  m_nRowsHeight += m_nDefRowHeight;
  RowsChangedFrom(nRow);
  m_cells.insert(m_cells.begin() + nRow, std::vector<Cell>(m_arColWidth.size()));
  if (lpszHeading != nullptr && GetColumnCount() > 0) m_cells[static_cast<size_t>(nRow)][0].strText = lpszHeading;
  Redraw();
  return nRow;
}

BOOL CGridCtrl::DeleteRow(int nRow) {
  if (nRow < 0 || nRow >= GetRowCount()) return FALSE;
  EndEditing(TRUE);
  std::vector<CCellRange> merges;
  // Merges above the row stay, those below move up and those across it lose a row: 2 to 4 becomes
  // 2 to 3 when row 3 goes. A merge that lies in the deleted row alone goes with it.
  for (const auto& m : m_merges) {
    if (m.GetMaxRow() < nRow) {
      merges.push_back(m);
    } else if (m.GetMinRow() > nRow) {
      merges.emplace_back(m.GetMinRow() - 1, m.GetMinCol(), m.GetMaxRow() - 1, m.GetMaxCol());
    } else if (m.GetMaxRow() > m.GetMinRow()) {
      merges.emplace_back(m.GetMinRow(), m.GetMinCol(), m.GetMaxRow() - 1, m.GetMaxCol());
    }
  }
  m_merges = std::move(merges);
  // Must come before the erase, while the row's height can still be read.
  m_nRowsHeight -= m_arRowHeight[static_cast<size_t>(nRow)];
  m_arRowHeight.erase(m_arRowHeight.begin() + nRow);
  RowsChangedFrom(nRow);
  m_cells.erase(m_cells.begin() + nRow);
  m_nFixedRows = std::min(m_nFixedRows, GetRowCount());
  if (m_nFocusRow >= GetRowCount()) m_nFocusRow = m_nFocusCol = -1;
  Redraw();
  return TRUE;
}

// Columns go as well as rows, so both counts have to be set again before cells can be filled.
BOOL CGridCtrl::DeleteAllItems() {
  EndEditing(TRUE);
  m_merges.clear();
  m_cells.clear();
  m_arRowHeight.clear();
  m_arColWidth.clear();
  m_nRowsHeight = 0;
  RowsChangedFrom(0);
  m_nFixedRows = m_nFixedCols = 0;
  m_nFocusRow = m_nFocusCol = -1;
  Redraw();
  return TRUE;
}

BOOL CGridCtrl::SetColumnWidth(int nCol, int nWidth) {
  if (nCol < 0 || nCol >= GetColumnCount() || nWidth < 0) return FALSE;
  // Column positions are not kept but summed whenever they are needed, so there is nothing to drop
  // here.
  m_arColWidth[static_cast<size_t>(nCol)] = nWidth;
  Redraw();
  return TRUE;
}

int CGridCtrl::GetColumnWidth(int nCol) const {
  return nCol >= 0 && nCol < GetColumnCount() ? m_arColWidth[static_cast<size_t>(nCol)] : 0;
}

BOOL CGridCtrl::SetRowHeight(int nRow, int nHeight) {
  if (nRow < 0 || nRow >= GetRowCount() || nHeight < 0) return FALSE;
  int& nOld = m_arRowHeight[static_cast<size_t>(nRow)];
  // An unchanged height returns early and so spares the kept row tops and a redraw.
  if (nOld == nHeight) return TRUE;
  // Only the difference enters the sum: a row going from 20 to 35 adds 15.
  m_nRowsHeight += nHeight - nOld;
  nOld = nHeight;
  RowsChangedFrom(nRow);
  Redraw();
  return TRUE;
}

int CGridCtrl::GetRowHeight(int nRow) const {
  return nRow >= 0 && nRow < GetRowCount() ? m_arRowHeight[static_cast<size_t>(nRow)] : 0;
}

BOOL CGridCtrl::IsValid(int nRow, int nCol) const {
  return nRow >= 0 && nRow < GetRowCount() && nCol >= 0 && nCol < GetColumnCount();
}

CGridCtrl::Cell* CGridCtrl::CellAt(int nRow, int nCol) {
  return IsValid(nRow, nCol) ? &m_cells[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)] : nullptr;
}

const CGridCtrl::Cell* CGridCtrl::CellAt(int nRow, int nCol) const {
  return IsValid(nRow, nCol) ? &m_cells[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)] : nullptr;
}

BOOL CGridCtrl::SetItemText(int nRow, int nCol, LPCTSTR lpszText) {
  Cell* pCell = CellAt(nRow, nCol);
  if (!pCell) return FALSE;
  pCell->strText = lpszText != nullptr ? lpszText : L"";
  // A text does not change the size of a cell, so the scroll bars can stay as they are.
  Repaint();
  return TRUE;
}

CString CGridCtrl::GetItemText(int nRow, int nCol) const {
  const Cell* pCell = CellAt(nRow, nCol);
  return pCell ? pCell->strText : CString();
}

BOOL CGridCtrl::SetItemBkColour(int nRow, int nCol, COLORREF cr) {
  Cell* pCell = CellAt(nRow, nCol);
  if (!pCell) return FALSE;
  // CLR_DEFAULT gives the cell back to the grid's colours, which DrawCell picks by whether the
  // cell is fixed.
  pCell->crBk = cr;
  Repaint();
  return TRUE;
}

COLORREF CGridCtrl::GetItemBkColour(int nRow, int nCol) const {
  const Cell* pCell = CellAt(nRow, nCol);
  return pCell ? pCell->crBk : CLR_DEFAULT;
}

BOOL CGridCtrl::SetItemFgColour(int nRow, int nCol, COLORREF cr) {
  Cell* pCell = CellAt(nRow, nCol);
  if (!pCell) return FALSE;
  pCell->crFg = cr;
  Repaint();
  return TRUE;
}

COLORREF CGridCtrl::GetItemFgColour(int nRow, int nCol) const {
  const Cell* pCell = CellAt(nRow, nCol);
  return pCell ? pCell->crFg : CLR_DEFAULT;
}

BOOL CGridCtrl::SetItemFormat(int nRow, int nCol, UINT nFormat) {
  Cell* pCell = CellAt(nRow, nCol);
  if (!pCell) return FALSE;
  // Passed to DrawText as it stands, so these are DT_ flags.
  pCell->nFormat = nFormat;
  Repaint();
  return TRUE;
}

UINT CGridCtrl::GetItemFormat(int nRow, int nCol) const {
  const Cell* pCell = CellAt(nRow, nCol);
  return pCell ? pCell->nFormat : 0;
}

BOOL CGridCtrl::SetItemData(int nRow, int nCol, LPARAM lParam) {
  Cell* pCell = CellAt(nRow, nCol);
  if (!pCell) return FALSE;
  // The value belongs to the caller and is not drawn, hence no repaint.
  pCell->lParam = lParam;
  return TRUE;
}

LPARAM CGridCtrl::GetItemData(int nRow, int nCol) const {
  const Cell* pCell = CellAt(nRow, nCol);
  return pCell ? pCell->lParam : 0;
}

void CGridCtrl::SetBkColor(COLORREF cr) { m_crBk = cr; Redraw(); }
void CGridCtrl::SetTextBkColor(COLORREF cr) { m_crTextBk = cr; Redraw(); }
void CGridCtrl::SetTextColor(COLORREF cr) { m_crText = cr; Redraw(); }
void CGridCtrl::SetFixedBkColor(COLORREF cr) { m_crFixedBk = cr; Redraw(); }
void CGridCtrl::SetFixedTextColor(COLORREF cr) { m_crFixedText = cr; Redraw(); }
void CGridCtrl::SetGridLineColor(COLORREF cr) { m_crGridLine = cr; Redraw(); }
void CGridCtrl::SetGridLines(int nWhichLines) { m_nGridLines = nWhichLines; Redraw(); }

void CGridCtrl::SetEditable(BOOL bEditable) {
  m_bEditable = bEditable;
  if (!bEditable) EndEditing(TRUE);
}

BOOL CGridCtrl::SetItemState(int nRow, int nCol, UINT nState) {
  Cell* pCell = CellAt(nRow, nCol);
  if (!pCell) return FALSE;
  // Replaces the whole state: a caller who wants to keep other flags, such as GVIS_MODIFIED, must
  // read them first and pass them back.
  pCell->nState = nState;
  if ((nState & GVIS_READONLY) && IsEditing() && m_nEditRow == nRow && m_nEditCol == nCol) EndEditing(TRUE);
  Repaint();
  return TRUE;
}

UINT CGridCtrl::GetItemState(int nRow, int nCol) const {
  const Cell* pCell = CellAt(nRow, nCol);
  return pCell ? pCell->nState : 0;
}

// Pictures and check boxes are excluded because DrawCell shows them instead of the text, so an
// edited text would not be seen.
BOOL CGridCtrl::IsCellEditable(int nRow, int nCol) const {
  const Cell* pCell = CellAt(nRow, nCol);
  return pCell && m_bEditable && !IsCellFixed(nRow, nCol) && !(pCell->nState & GVIS_READONLY) && !pCell->pPicture &&
         !pCell->bCheckBox;
}

BOOL CGridCtrl::SetItemPicture(int nRow, int nCol, LPCTSTR lpszFile) {
  Cell* pCell = CellAt(nRow, nCol);
  if (!pCell) return FALSE;
  const CString strFile = lpszFile != nullptr ? lpszFile : L"";
  if (strFile.IsEmpty()) {
    pCell->strPicture.Empty();
    pCell->pPicture.reset();
    Repaint();
    return TRUE;
  }
  std::shared_ptr<Gdiplus::Image> pImage = ReadCellPicture(strFile);
  // A file that cannot be shown leaves the cell's old picture and file name in place. The cell's
  // text is untouched in either case.
  if (pImage == nullptr) return FALSE;
  pCell->strPicture = strFile;
  pCell->pPicture = std::move(pImage);
  Repaint();
  return TRUE;
}

CString CGridCtrl::GetItemPicture(int nRow, int nCol) const {
  const Cell* pCell = CellAt(nRow, nCol);
  return pCell ? pCell->strPicture : CString();
}

BOOL CGridCtrl::MergeCells(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol) {
  const CCellRange range(nMinRow, nMinCol, nMaxRow, nMaxCol);
  if (!range.IsValid() || !IsValid(nMaxRow, nMaxCol)) return FALSE;
  // Older merges that overlap the new one are dropped whole, so merges never overlap and
  // GetMergedRange can stop at its first hit. A range of one cell is not stored, which makes such
  // a call a way to undo a merge.
  std::erase_if(m_merges, [&](const CCellRange& m) { return m.Intersects(range); });
  if (nMinRow != nMaxRow || nMinCol != nMaxCol) m_merges.push_back(range);
  // The focus rests on a merge's top-left cell.
  if (range.InRange(m_nFocusRow, m_nFocusCol)) {
    m_nFocusRow = nMinRow;
    m_nFocusCol = nMinCol;
  }
  Repaint();
  return TRUE;
}

void CGridCtrl::UnMergeAllCells() {
  m_merges.clear();
  Repaint();
}

CCellRange CGridCtrl::GetMergedRange(int nRow, int nCol) const {
  for (const auto& m : m_merges)
    if (m.InRange(nRow, nCol)) return m;
  // A cell outside the merges comes back as a range of one, so callers need no special case.
  return CCellRange(nRow, nCol, nRow, nCol);
}

BOOL CGridCtrl::IsMergedCell(int nRow, int nCol) const {
  return std::any_of(m_merges.begin(), m_merges.end(), [&](const CCellRange& m) { return m.InRange(nRow, nCol); });
}

void CGridCtrl::DropMergesOutside() {
  std::erase_if(m_merges, [&](const CCellRange& m) { return !IsValid(m.GetMaxRow(), m.GetMaxCol()); });
  // Also looks after the editor: an edit whose cell has gone is cancelled.
  if (IsEditing() && !IsValid(m_nEditRow, m_nEditCol)) EndEditing(TRUE);
}

BOOL CGridCtrl::SortTextItems(int nCol, BOOL bAscending) {
  if (nCol < 0 || nCol >= GetColumnCount()) return FALSE;
  EndEditing(TRUE);
  const auto first = m_cells.begin() + m_nFixedRows;
  // With no rows below the fixed ones there is nothing to sort, and the sort column and the focus
  // stay as they are.
  if (first >= m_cells.end()) return TRUE;
  // Rows move with their heights; merges among them would no longer fit their texts.
  std::vector<size_t> order(static_cast<size_t>(GetRowCount() - m_nFixedRows));
  for (size_t i = 0; i < order.size(); i++) order[i] = i + static_cast<size_t>(m_nFixedRows);
  // Row numbers are sorted, not the rows: with one fixed row and the texts b, a, c below it, order
  // becomes 2, 1, 3. Descending order turns the comparison round instead of reversing the result,
  // so equal texts keep their order both ways. Texts compare character by character, so 10 comes
  // before 9.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const int n = m_cells[a][static_cast<size_t>(nCol)].strText.Compare(m_cells[b][static_cast<size_t>(nCol)].strText);
    return bAscending ? n < 0 : n > 0;
  });
  // The fixed rows are copied in front unchanged, then the others are moved in behind them in the
  // new order.
  std::vector<std::vector<Cell>> cells(m_cells.begin(), first);
  std::vector<int> heights(m_arRowHeight.begin(), m_arRowHeight.begin() + m_nFixedRows);
  for (size_t i : order) {
    cells.push_back(std::move(m_cells[i]));
    heights.push_back(m_arRowHeight[i]);
  }
  m_cells = std::move(cells);
  m_arRowHeight = std::move(heights);
  RowsChangedFrom(m_nFixedRows);
  // Merges that lie wholly in the fixed rows survive, as those rows have not moved.
  std::erase_if(m_merges, [&](const CCellRange& m) { return m.GetMaxRow() >= m_nFixedRows; });
  m_nFocusRow = m_nFocusCol = -1;
  m_nSortColumn = nCol;
  m_bSortAscending = bAscending;
  Redraw();
  return TRUE;
}

BOOL CGridCtrl::SetFocusCell(int nRow, int nCol) {
  // The pair -1, -1 clears the focus; other cells outside the grid, and fixed ones, are refused.
  // No notification is sent from here; OnLButtonDown sends its own.
  if (nRow == -1 && nCol == -1) {
    m_nFocusRow = m_nFocusCol = -1;
  } else {
    if (!IsValid(nRow, nCol) || IsCellFixed(nRow, nCol)) return FALSE;
    const CCellRange m = GetMergedRange(nRow, nCol);
    m_nFocusRow = m.GetMinRow();
    m_nFocusCol = m.GetMinCol();
  }
  Repaint();
  return TRUE;
}

// Gives client coordinates, and for a merged cell the rectangle of the whole merge. The result may
// lie outside the window or under the fixed cells.
BOOL CGridCtrl::GetCellRect(int nRow, int nCol, LPRECT pRect) const {
  if (!IsValid(nRow, nCol) || pRect == nullptr) return FALSE;
  const CCellRange m = GetMergedRange(nRow, nCol);
  int x = 0, y = 0;
  for (int c = 0; c < m.GetMinCol(); c++) x += m_arColWidth[static_cast<size_t>(c)];
  y = RowTop(m.GetMinRow());
  int cx = 0;
  for (int c = m.GetMinCol(); c <= m.GetMaxCol(); c++) cx += m_arColWidth[static_cast<size_t>(c)];
  const int cy = RowTop(m.GetMaxRow() + 1) - y;
  // Only cells past the fixed ones scroll. With columns of 50, 80 and 80, the first one fixed, and
  // a scroll of 30, column 2 starts at 50 + 80 - 30 = 100.
  if (m.GetMinCol() >= m_nFixedCols) x -= m_nScrollX;
  if (m.GetMinRow() >= m_nFixedRows) y -= m_nScrollY;
  *pRect = CRect(x, y, x + cx, y + cy);
  return TRUE;
}

// The reverse of GetCellRect: x of the result is the column and y the row, both -1 when no cell is
// hit. A point in a merge gives the merge's top-left cell.
CPoint CGridCtrl::GetCellFromPt(CPoint pt) const {
  CPoint cell(-1, -1);
  if (pt.x < 0 || pt.y < 0) return cell;
  // Past the fixed cells the point meets the scrolled ones.
  if (pt.x >= FixedWidth()) pt.x += m_nScrollX;
  if (pt.y >= FixedHeight()) pt.y += m_nScrollY;
  int x = 0;
  for (int c = 0; c < GetColumnCount(); c++) {
    x += m_arColWidth[static_cast<size_t>(c)];
    if (pt.x < x) { cell.x = c; break; }
  }
  // RowAt answers with the last row for a point below the grid, so such points must be kept out
  // here.
  if (pt.y < RowTop(GetRowCount())) cell.y = RowAt(pt.y);
  if (cell.x < 0 || cell.y < 0) return CPoint(-1, -1);
  const CCellRange m = GetMergedRange(cell.y, cell.x);
  return CPoint(m.GetMinCol(), m.GetMinRow());
}

void CGridCtrl::AutoSizeColumns() {
  if (GetSafeHwnd() == nullptr) return;
  CClientDC dc(this);
  // Widths are measured in the font that OnPaint draws with; a fresh DC would hold another one.
  CFont* pOld = GetFont() ? dc.SelectObject(GetFont()) : nullptr;
  for (int c = 0; c < GetColumnCount(); c++) {
    int nWidth = 0;
    for (int r = 0; r < GetRowCount(); r++)
      nWidth = std::max(nWidth, static_cast<int>(dc.GetTextExtent(GetItemText(r, c)).cx));
    // The 8 pixels are the 4 that DrawCell leaves free on either side of the text.
    m_arColWidth[static_cast<size_t>(c)] = nWidth + 8;
  }
  if (pOld) dc.SelectObject(pOld);
  Redraw();
}

BOOL CGridCtrl::Refresh() {
  Redraw();
  return TRUE;
}

void CGridCtrl::Redraw() {
  if (GetSafeHwnd() == nullptr) return;
  UpdateScrollBars();
  Invalidate();
}

void CGridCtrl::Repaint() {
  if (GetSafeHwnd() != nullptr) Invalidate();
}

// The tops are summed once and kept; a change to a row's height, or a row
// added or removed, drops those below it.
int CGridCtrl::RowTop(int nRow) const {
  // Entry n is the top of row n, and one entry past the last row gives the bottom of the grid.
  // Heights of 20, 30 and 20 give 0, 20, 50, 70. The list grows only as far as it is asked for.
  if (m_rowTops.empty()) m_rowTops.push_back(0);
  while (static_cast<int>(m_rowTops.size()) <= nRow)
    m_rowTops.push_back(m_rowTops.back() + m_arRowHeight[m_rowTops.size() - 1]);
  return m_rowTops[static_cast<size_t>(nRow)];
}

void CGridCtrl::RowsChangedFrom(int nRow) {
  // The top of row nRow depends only on the rows above it, so it is kept too: of 0, 20, 50, 70 a
  // change to row 1 leaves 0, 20. Any code that alters m_arRowHeight has to call this before the
  // tops are used again.
  if (static_cast<int>(m_rowTops.size()) > nRow + 1) m_rowTops.resize(static_cast<size_t>(nRow) + 1);
}

int CGridCtrl::RowAt(int y) const {
  // Fills the list down to the bottom entry, which the search below then leaves out. With tops 0,
  // 20, 50, a y of 25 finds 50 as the first larger one and so gives row 1. A y past the end gives
  // the last row, and an empty grid gives 0.
  RowTop(GetRowCount());
  // The last row whose top lies at or above y (rows of no height are passed).
  const auto it = std::upper_bound(m_rowTops.begin(), m_rowTops.end() - 1, y);
  return std::clamp(static_cast<int>(it - m_rowTops.begin()) - 1, 0, std::max(0, GetRowCount() - 1));
}

int CGridCtrl::FixedWidth() const {
  int n = 0;
  for (int c = 0; c < m_nFixedCols; c++) n += m_arColWidth[static_cast<size_t>(c)];
  return n;
}

int CGridCtrl::FixedHeight() const { return RowTop(m_nFixedRows); }

// The bars cover what the scrolling cells need beyond the fixed ones; a
// scroll position past the end (after cells were removed) comes back.
void CGridCtrl::UpdateScrollBars() {
  CRect rc;
  GetClientRect(&rc);
  int nWidth = 0, nHeight = 0;
  for (int c = m_nFixedCols; c < GetColumnCount(); c++) nWidth += m_arColWidth[static_cast<size_t>(c)];
  nHeight = m_nRowsHeight - FixedHeight();
  const int nPageX = std::max(0, rc.Width() - FixedWidth()), nPageY = std::max(0, rc.Height() - FixedHeight());
  // The largest position puts the end of the cells at the end of the window: 500 pixels of cells
  // in a page of 200 scroll as far as 300.
  m_nScrollX = std::clamp(m_nScrollX, 0, std::max(0, nWidth - nPageX));
  m_nScrollY = std::clamp(m_nScrollY, 0, std::max(0, nHeight - nPageY));
  const struct {
    int nBar, nTotal, nPage, nPos;
  } bars[] = {{SB_HORZ, nWidth, nPageX, m_nScrollX}, {SB_VERT, nHeight, nPageY, m_nScrollY}};
  for (const auto& b : bars) {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // Windows lets a bar travel to nMax - nPage + 1, so total - 1 gives the same limit as the
    // clamp above: 499 - 200 + 1 = 300. A range of 0 takes the bar away when everything fits.
    si.nMax = b.nTotal > b.nPage ? b.nTotal - 1 : 0;
    si.nPage = static_cast<UINT>(b.nPage);
    si.nPos = b.nPos;
    SetScrollInfo(b.nBar, &si, TRUE);
  }
}

void CGridCtrl::ScrollTo(int x, int y) {
  // The editor is a window of its own and would stay where it is while the cells move. Ending the
  // edit can let the parent destroy the grid, hence the check that follows.
  EndEditing();
  if (GetSafeHwnd() == nullptr) return;
  m_nScrollX = x;
  m_nScrollY = y;
  Redraw();  // clamps the positions and moves the bars
}

BOOL CGridCtrl::EnsureVisible(int nRow, int nCol) {
  if (!IsValid(nRow, nCol) || GetSafeHwnd() == nullptr) return FALSE;
  CRect rcCell, rc;
  GetCellRect(nRow, nCol, &rcCell);
  GetClientRect(&rc);
  int x = m_nScrollX, y = m_nScrollY;
  // The fixed columns cover the left part, so that is where sight begins. To the right it scrolls
  // by what sticks out, but never so far that the left edge slips under them: with 50 fixed and a
  // window 300 wide, a cell from 100 to 500 moves by min(200, 50) = 50.
  if (nCol >= m_nFixedCols) {
    if (rcCell.left < FixedWidth()) x -= FixedWidth() - rcCell.left;
    else if (rcCell.right > rc.right) x += std::min(rcCell.right - rc.right, rcCell.left - FixedWidth());
  }
  if (nRow >= m_nFixedRows) {
    if (rcCell.top < FixedHeight()) y -= FixedHeight() - rcCell.top;
    else if (rcCell.bottom > rc.bottom) y += std::min(rcCell.bottom - rc.bottom, rcCell.top - FixedHeight());
  }
  // Scrolls only when needed, since ScrollTo would end a running edit.
  if (x != m_nScrollX || y != m_nScrollY) ScrollTo(x, y);
  return TRUE;
}

void CGridCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Redraw();
}

void CGridCtrl::OnScroll(int nBar, UINT nSBCode) {
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  // The scroll message carries only 16 bits of the thumb position; si.nTrackPos has all of it,
  // which tall grids need.
  GetScrollInfo(nBar, &si);
  const int nLine = nBar == SB_HORZ ? m_nDefColWidth : m_nDefRowHeight;
  int nPos = nBar == SB_HORZ ? m_nScrollX : m_nScrollY;
  switch (nSBCode) {
    case SB_LINEUP: nPos -= nLine; break;
    case SB_LINEDOWN: nPos += nLine; break;
    case SB_PAGEUP: nPos -= static_cast<int>(si.nPage); break;
    case SB_PAGEDOWN: nPos += static_cast<int>(si.nPage); break;
    case SB_TOP: nPos = 0; break;
    // Lies beyond the last valid position; the clamp in UpdateScrollBars brings it back, as it
    // does for steps past either end.
    case SB_BOTTOM: nPos = si.nMax; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: nPos = si.nTrackPos; break;
    default: return;
  }
  if (nBar == SB_HORZ)
    ScrollTo(nPos, m_nScrollY);
  else
    ScrollTo(m_nScrollX, nPos);
}

void CGridCtrl::OnHScroll(UINT nSBCode, UINT, CScrollBar*) { OnScroll(SB_HORZ, nSBCode); }
void CGridCtrl::OnVScroll(UINT nSBCode, UINT, CScrollBar*) { OnScroll(SB_VERT, nSBCode); }

BOOL CGridCtrl::OnMouseWheel(UINT, short zDelta, CPoint) {
  // One notch of the wheel moves three default row heights; a positive delta goes up.
  ScrollTo(m_nScrollX, m_nScrollY - zDelta / WHEEL_DELTA * 3 * m_nDefRowHeight);
  return TRUE;
}

BOOL CGridCtrl::OnEraseBkgnd(CDC* pDC) {
  (void)pDC;
  return TRUE;  // OnPaint fills every pixel
}

BOOL CGridCtrl::IsSelected(int nRow, int nCol) const {
  if (!m_bSelection || m_nFocusRow < 0) return FALSE;
  // In list mode the focus cell stands for its row, and the fixed cells in it keep their own look.
  if (m_bListMode) return nRow == m_nFocusRow && !IsCellFixed(nRow, nCol);
  return nRow == m_nFocusRow && nCol == m_nFocusCol;
}

void CGridCtrl::DrawCell(CDC& dc, int r, int c, const CRect& rc) {
  const Cell& cell = m_cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
  const bool bFixed = IsCellFixed(r, c);
  COLORREF crBk = cell.crBk != CLR_DEFAULT ? cell.crBk : (bFixed ? m_crFixedBk : m_crTextBk);
  COLORREF crFg = cell.crFg != CLR_DEFAULT ? cell.crFg : (bFixed ? m_crFixedText : m_crText);
  // Selection wins over the cell's own colours as well as over the grid's.
  if (IsSelected(r, c)) {
    crBk = GetSysColor(COLOR_HIGHLIGHT);
    crFg = GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  dc.FillSolidRect(&rc, crBk);
  // The lines take the last pixel row and column of the cell, so neighbours do not draw them
  // twice. They use the pen OnPaint has selected.
  if (m_nGridLines & GVL_HORZ) {
    dc.MoveTo(rc.left, rc.bottom - 1);
    dc.LineTo(rc.right, rc.bottom - 1);
  }
  if (m_nGridLines & GVL_VERT) {
    dc.MoveTo(rc.right - 1, rc.top);
    dc.LineTo(rc.right - 1, rc.bottom);
  }
  CRect rcInner = rc;
  rcInner.DeflateRect(1, 1, 2, 2);
  if (cell.bCheckBox) {
    // At most 13 pixels, less in a small cell: an inner area of 60 by 17 gives 13, placed 23 from
    // its left and 2 from its top.
    const int n = std::min(13, std::max(0, std::min(rcInner.Width(), rcInner.Height())));
    CRect box(rcInner.left + (rcInner.Width() - n) / 2, rcInner.top + (rcInner.Height() - n) / 2, 0, 0);
    box.right = box.left + n;
    box.bottom = box.top + n;
    if (n <= 2) return;
    dc.FillSolidRect(&box, RGB(255, 255, 255));
    CPen penBox(PS_SOLID, 1, RGB(96, 96, 96));
    CPen* pOld = dc.SelectObject(&penBox);
    dc.MoveTo(box.left, box.top);
    dc.LineTo(box.right - 1, box.top);
    dc.LineTo(box.right - 1, box.bottom - 1);
    dc.LineTo(box.left, box.bottom - 1);
    dc.LineTo(box.left, box.top);
    if (cell.bChecked) {
      CPen penMark(PS_SOLID, 2, RGB(0, 0, 0));
      dc.SelectObject(&penMark);
      // In a box of 13 the tick runs from (3, 6) through (5, 9) to (10, 3), counted from the box's
      // corner.
      dc.MoveTo(box.left + 3, box.top + n / 2);
      dc.LineTo(box.left + n / 2 - 1, box.bottom - 4);
      dc.LineTo(box.right - 3, box.top + 3);
    }
    dc.SelectObject(pOld);
    return;
  }
  if (cell.pPicture) {
    // Scaled to fit, proportions kept, centred.
    const double w = cell.pPicture->GetWidth(), h = cell.pPicture->GetHeight();
    // The tighter direction decides: a 200 by 100 picture in 60 by 40 gets min(0.3, 0.4) = 0.3, so
    // it is 60 by 30 and sits 5 pixels down. Small pictures are enlarged in the same way.
    const double scale = std::min(rcInner.Width() / w, rcInner.Height() / h);
    const int cx = std::max(1, static_cast<int>(w * scale)), cy = std::max(1, static_cast<int>(h * scale));
    Gdiplus::Graphics graphics(dc.GetSafeHdc());
    graphics.DrawImage(cell.pPicture.get(), rcInner.left + (rcInner.Width() - cx) / 2,
                       rcInner.top + (rcInner.Height() - cy) / 2, cx, cy);
    return;
  }
  dc.SetTextColor(crFg);
  CRect rcText = rc;
  rcText.DeflateRect(4, 1);
  dc.DrawText(cell.strText, &rcText, cell.nFormat);
}

void CGridCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect rcClient;
  GetClientRect(&rcClient);
  dc.FillSolidRect(&rcClient, m_crBk);
  CFont* pOldFont = GetFont() ? dc.SelectObject(GetFont()) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  CPen penLine(PS_SOLID, 1, m_crGridLine);
  CPen* pOldPen = dc.SelectObject(&penLine);
  // The scrolling cells first, then the fixed rows and columns over them, and
  // the corner that is fixed both ways last.
  // Only the rows in sight are visited: the fixed ones and the scrolling
  // ones from the first in sight to the last.
  const int nFirst = std::max(m_nFixedRows, RowAt(m_nScrollY + FixedHeight()));
  // With rows of 20, one of them fixed, a scroll of 50 and a window 100 high, the rows in sight
  // run from RowAt(70) = 3 to RowAt(150) = 7.
  const int nLast = std::min(GetRowCount() - 1, RowAt(m_nScrollY + std::max(0, rcClient.bottom)));
  auto drawRow = [&](int nPass, int r) {
    for (int c = 0; c < GetColumnCount(); c++) {
      // A merge is drawn once, by its top-left cell, over its whole
      // rectangle; one that begins above the rows in sight by the first.
      const CCellRange m = GetMergedRange(r, c);
      if (m.GetMinCol() != c || (m.GetMinRow() != r && !(r == nFirst && m.GetMinRow() < r))) continue;
      // The sum is 0 for a scrolling cell, 1 for one fixed in one direction and 2 for the corner,
      // which is the pass that draws it.
      if ((m.GetMinRow() < m_nFixedRows) + (c < m_nFixedCols) != nPass) continue;
      CRect rc;
      GetCellRect(m.GetMinRow(), c, &rc);
      if (!CRect().IntersectRect(&rc, &rcClient)) continue;
      DrawCell(dc, m.GetMinRow(), c, rc);
    }
  };
  for (int nPass = 0; nPass < 3; nPass++) {
    for (int r = 0; r < m_nFixedRows; r++) drawRow(nPass, r);
    for (int r = nFirst; r <= nLast; r++) drawRow(nPass, r);
  }
  dc.SelectObject(pOldPen);
  if (pOldFont) dc.SelectObject(pOldFont);
}

// SendMessage returns only after the parent's handler has run, so the grid may have been altered
// or its window destroyed by then. Without a parent the answer is 0, which OnEditEnded takes as
// consent.
LRESULT CGridCtrl::Notify(UINT nCode, int nRow, int nCol) {
  CWnd* pParent = GetParent();
  if (pParent == nullptr) return 0;
  NM_GRIDVIEW nm{};
  nm.hdr.hwndFrom = GetSafeHwnd();
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  nm.hdr.code = nCode;
  nm.iRow = nRow;
  nm.iColumn = nCol;
  return pParent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&nm));
}

BOOL CGridCtrl::SetCellCheckBox(int nRow, int nCol, BOOL bCheckBox) {
  Cell* pCell = CellAt(nRow, nCol);
  if (pCell == nullptr) return FALSE;
  // Only the way the cell is shown and clicked changes; its text, picture and tick are kept.
  pCell->bCheckBox = bCheckBox != FALSE;
  Repaint();
  return TRUE;
}

BOOL CGridCtrl::IsCheckBoxCell(int nRow, int nCol) const {
  const Cell* pCell = CellAt(nRow, nCol);
  return pCell != nullptr && pCell->bCheckBox;
}

BOOL CGridCtrl::SetCheck(int nRow, int nCol, BOOL bChecked) {
  Cell* pCell = CellAt(nRow, nCol);
  if (pCell == nullptr) return FALSE;
  // Sets the tick without telling the parent, unlike a click, which ends in NM_CLICK.
  pCell->bChecked = bChecked != FALSE;
  Repaint();
  return TRUE;
}

BOOL CGridCtrl::GetCheck(int nRow, int nCol) const {
  const Cell* pCell = CellAt(nRow, nCol);
  return pCell != nullptr && pCell->bChecked;
}

// Clicks the middle of a cell through the press and release messages, so the handlers below run as
// for a real click. A cell with no area is refused. If the press already destroyed the window, the
// click counts as done.
BOOL port::user::ClickCell(CGridCtrl* pGrid, int nRow, int nCol) {
  CRect rc;
  if (pGrid == nullptr || pGrid->GetSafeHwnd() == nullptr || !pGrid->GetCellRect(nRow, nCol, &rc) || rc.IsRectEmpty())
    return FALSE;
  const POINT pt{rc.CenterPoint().x, rc.CenterPoint().y};
  if (!port::user::Mouse(pGrid, WM_LBUTTONDOWN, pt, MK_LBUTTON)) return FALSE;
  return pGrid->GetSafeHwnd() == nullptr || port::user::Mouse(pGrid, WM_LBUTTONUP, pt);
}

void CGridCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  (void)nFlags;
  // Noted before the edit ends, because ending it may scroll or change the grid; OnLButtonUp
  // compares it with the cell of the release. The cell is looked up again below for the same
  // reason.
  m_ptPressed = GetCellFromPt(point);
  EndEditing();
  if (GetSafeHwnd() == nullptr) return;
  SetFocus();
  const CPoint cell = GetCellFromPt(point);
  if (cell.y < 0) return;
  if (cell.y < m_nFixedRows) {
    if (m_bSortOnClick && cell.x >= 0) {
      // A second click on the heading of the sorted column turns the order round; another column
      // starts ascending.
      const BOOL bAscending = m_nSortColumn == cell.x ? !m_bSortAscending : TRUE;
      SortTextItems(cell.x, bAscending);
    }
    return;
  }
  if (!m_bSelection || IsCellFixed(cell.y, cell.x)) return;
  // A click on the focus cell is no change, so the parent hears GVN_SELCHANGED only for a new one.
  if (cell.y == m_nFocusRow && cell.x == m_nFocusCol) return;
  SetFocusCell(cell.y, cell.x);
  Notify(GVN_SELCHANGED, cell.y, cell.x);
}

void CGridCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  (void)nFlags;
  const CPoint cell = GetCellFromPt(point);
  const CPoint pressed = m_ptPressed;
  // Reset so that a release without a press on the grid before it cannot toggle a box.
  m_ptPressed = CPoint(-1, -1);
  Cell* pCell = cell.y >= 0 ? CellAt(cell.y, cell.x) : nullptr;
  if (pCell && pCell->bCheckBox && cell == pressed && !IsCellFixed(cell.y, cell.x) &&
      !(pCell->nState & GVIS_READONLY)) {
    // Toggled before NM_CLICK goes out, so the parent already reads the new state from GetCheck.
    // Pressing on one cell and releasing on another changes nothing.
    pCell->bChecked = !pCell->bChecked;
    Redraw();
  }
  // Sent for clicks beside the cells too, with -1 for both row and column.
  Notify(NM_CLICK, cell.y, cell.x);
}

void CGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
  (void)nFlags;
  const CPoint cell = GetCellFromPt(point);
  // Kept from before the notification, so that IsWindow can tell afterwards whether the parent has
  // destroyed the grid.
  HWND hWnd = GetSafeHwnd();
  Notify(NM_DBLCLK, cell.y, cell.x);
  if (!::IsWindow(hWnd) || cell.y < 0) return;
  if (IsCellEditable(cell.y, cell.x)) EditCell(cell.y, cell.x);
}

void CGridCtrl::OnRButtonUp(UINT nFlags, CPoint point) {
  (void)nFlags;
  EndEditing();
  const CPoint cell = GetCellFromPt(point);
  Notify(NM_RCLICK, cell.y, cell.x);
}

// In a dialog, arrows and typed characters come to the grid, which OnChar needs; Tab, Enter and
// Escape are left to the dialog.
UINT CGridCtrl::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void CGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_F2 && m_nFocusRow >= 0) {
    EditCell(m_nFocusRow, m_nFocusCol);
    return;
  }
  CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

// When EditCell refuses, as for a read-only cell, the character goes on to the default handling.
void CGridCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // A printable character typed on the focus cell starts an edit with it.
  if (nChar >= 0x20 && nChar != 0x7F && m_nFocusRow >= 0 && EditCell(m_nFocusRow, m_nFocusCol, nChar)) return;
  CWnd::OnChar(nChar, nRepCnt, nFlags);
}

BOOL CGridCtrl::IsEditing() const { return m_pEdit && m_pEdit->IsActive(); }

BOOL CGridCtrl::EditCell(int nRow, int nCol, UINT nFirstChar) {
  if (GetSafeHwnd() == nullptr || !IsCellEditable(nRow, nCol)) return FALSE;
  const CCellRange m = GetMergedRange(nRow, nCol);
  nRow = m.GetMinRow();
  nCol = m.GetMinCol();
  EndEditing();
  // Checked again because ending the earlier edit may have changed the grid, and because the cell
  // may now be the top-left one of a merge.
  if (GetSafeHwnd() == nullptr || !IsCellEditable(nRow, nCol)) return FALSE;
  // Scrolls before the rectangle is taken, so that the editor lands where the cell ends up, and
  // before Begin, since scrolling ends an active edit.
  EnsureVisible(nRow, nCol);
  CRect rc;
  GetCellRect(nRow, nCol, &rc);
  // The same margins as in DrawCell, which leave the grid lines visible around the editor.
  rc.DeflateRect(1, 1, 2, 2);
  // One editor serves all edits of the grid; its window is created when first needed, or again if
  // it has gone.
  if (!m_pEdit) m_pEdit = std::make_unique<CGridInPlaceEdit>(this);
  if (m_pEdit->GetSafeHwnd() == nullptr &&
      !m_pEdit->Create(WS_CHILD | ES_AUTOHSCROLL | ES_LEFT, rc, this, IDC_INPLACE_CONTROL))
    return FALSE;
  if (GetFont()) m_pEdit->SetFont(GetFont());
  m_pEdit->MoveWindow(&rc);
  m_nEditRow = nRow;
  m_nEditCol = nCol;
  SetFocusCell(nRow, nCol);
  CString strText = GetItemText(nRow, nCol);
  if (nFirstChar != 0) strText = CString(static_cast<wchar_t>(nFirstChar));
  m_pEdit->SetWindowText(strText);
  // Only from here does the editor count as active, with its text already in place.
  m_pEdit->Begin(nRow, nCol);
  m_pEdit->ShowWindow(SW_SHOW);
  m_pEdit->SetFocus();
  // After a typed character the caret stands behind it, so typing goes on; otherwise the old text
  // is selected and the first key replaces it.
  if (nFirstChar != 0)
    m_pEdit->SetSel(strText.GetLength(), strText.GetLength());
  else
    m_pEdit->SetSel(0, -1);
  return TRUE;
}

void CGridCtrl::EndEditing(BOOL bCancel) {
  // The work is done in End, which calls OnEditEnded back before it returns.
  if (IsEditing()) m_pEdit->End(bCancel);
}

void CGridCtrl::OnEditEnded(int nRow, int nCol, const CString& strText, BOOL bCancel) {
  m_nEditRow = m_nEditCol = -1;
  Cell* pCell = CellAt(nRow, nCol);
  // A cancelled edit, a cell that has gone and an unchanged text end here, without a notification.
  if (bCancel || pCell == nullptr || pCell->strText == strText) return;
  const CString strOld = pCell->strText;
  // Stored before the parent is asked, so that its handler finds the new text in the cell; strOld
  // allows the way back.
  pCell->strText = strText;
  pCell->nState |= GVIS_MODIFIED;
  Redraw();
  HWND hWnd = GetSafeHwnd();
  const LRESULT result = Notify(GVN_ENDLABELEDIT, nRow, nCol);
  if (!::IsWindow(hWnd)) return;
  // A negative answer refuses the text and restores the old one. The cell is looked up again
  // because the handler may have added or removed rows, which leaves the earlier pointer stale.
  if (static_cast<long>(result) < 0 && (pCell = CellAt(nRow, nCol)) != nullptr) {
    pCell->strText = strOld;
    Redraw();
  }
}
