#include "GridCtrl.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CGridCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols) {
  SetRowCount(nRows);
  SetColumnCount(nCols);
  SetFixedRowCount(nFixedRows);
  SetFixedColumnCount(nFixedCols);
}

CGridCtrl::~CGridCtrl() = default;

BOOL CGridCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle) {
  LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, nullptr, nullptr, nullptr);
  return CWnd::Create(lpszClass, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CGridCtrl::SetRowCount(int nRows) {
  if (nRows < 0) return FALSE;
  m_arRowHeight.resize(static_cast<size_t>(nRows), m_nDefRowHeight);
  m_cells.resize(static_cast<size_t>(nRows));
  for (auto& row : m_cells) row.resize(m_arColWidth.size());
  m_nFixedRows = std::min(m_nFixedRows, nRows);
  if (m_nFocusRow >= nRows) m_nFocusRow = m_nFocusCol = -1;
  Redraw();
  return TRUE;
}

BOOL CGridCtrl::SetColumnCount(int nCols) {
  if (nCols < 0) return FALSE;
  m_arColWidth.resize(static_cast<size_t>(nCols), m_nDefColWidth);
  for (auto& row : m_cells) row.resize(static_cast<size_t>(nCols));
  m_nFixedCols = std::min(m_nFixedCols, nCols);
  if (m_nFocusCol >= nCols) m_nFocusRow = m_nFocusCol = -1;
  Redraw();
  return TRUE;
}

BOOL CGridCtrl::SetFixedRowCount(int nFixedRows) {
  if (nFixedRows < 0) return FALSE;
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
  if (nRow < 0 || nRow > GetRowCount()) nRow = GetRowCount();
  m_arRowHeight.insert(m_arRowHeight.begin() + nRow, m_nDefRowHeight);
  m_cells.insert(m_cells.begin() + nRow, std::vector<Cell>(m_arColWidth.size()));
  if (lpszHeading != nullptr && GetColumnCount() > 0) m_cells[static_cast<size_t>(nRow)][0].strText = lpszHeading;
  Redraw();
  return nRow;
}

BOOL CGridCtrl::DeleteRow(int nRow) {
  if (nRow < 0 || nRow >= GetRowCount()) return FALSE;
  m_arRowHeight.erase(m_arRowHeight.begin() + nRow);
  m_cells.erase(m_cells.begin() + nRow);
  m_nFixedRows = std::min(m_nFixedRows, GetRowCount());
  if (m_nFocusRow >= GetRowCount()) m_nFocusRow = m_nFocusCol = -1;
  Redraw();
  return TRUE;
}

BOOL CGridCtrl::DeleteAllItems() {
  m_cells.clear();
  m_arRowHeight.clear();
  m_arColWidth.clear();
  m_nFixedRows = m_nFixedCols = 0;
  m_nFocusRow = m_nFocusCol = -1;
  Redraw();
  return TRUE;
}

BOOL CGridCtrl::SetColumnWidth(int nCol, int nWidth) {
  if (nCol < 0 || nCol >= GetColumnCount() || nWidth < 0) return FALSE;
  m_arColWidth[static_cast<size_t>(nCol)] = nWidth;
  Redraw();
  return TRUE;
}

int CGridCtrl::GetColumnWidth(int nCol) const {
  return nCol >= 0 && nCol < GetColumnCount() ? m_arColWidth[static_cast<size_t>(nCol)] : 0;
}

BOOL CGridCtrl::SetRowHeight(int nRow, int nHeight) {
  if (nRow < 0 || nRow >= GetRowCount() || nHeight < 0) return FALSE;
  m_arRowHeight[static_cast<size_t>(nRow)] = nHeight;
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
  Redraw();
  return TRUE;
}

CString CGridCtrl::GetItemText(int nRow, int nCol) const {
  const Cell* pCell = CellAt(nRow, nCol);
  return pCell ? pCell->strText : CString();
}

BOOL CGridCtrl::SetItemBkColour(int nRow, int nCol, COLORREF cr) {
  Cell* pCell = CellAt(nRow, nCol);
  if (!pCell) return FALSE;
  pCell->crBk = cr;
  Redraw();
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
  Redraw();
  return TRUE;
}

COLORREF CGridCtrl::GetItemFgColour(int nRow, int nCol) const {
  const Cell* pCell = CellAt(nRow, nCol);
  return pCell ? pCell->crFg : CLR_DEFAULT;
}

BOOL CGridCtrl::SetItemFormat(int nRow, int nCol, UINT nFormat) {
  Cell* pCell = CellAt(nRow, nCol);
  if (!pCell) return FALSE;
  pCell->nFormat = nFormat;
  Redraw();
  return TRUE;
}

UINT CGridCtrl::GetItemFormat(int nRow, int nCol) const {
  const Cell* pCell = CellAt(nRow, nCol);
  return pCell ? pCell->nFormat : 0;
}

BOOL CGridCtrl::SetItemData(int nRow, int nCol, LPARAM lParam) {
  Cell* pCell = CellAt(nRow, nCol);
  if (!pCell) return FALSE;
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

BOOL CGridCtrl::SetFocusCell(int nRow, int nCol) {
  if (nRow == -1 && nCol == -1) {
    m_nFocusRow = m_nFocusCol = -1;
  } else {
    if (!IsValid(nRow, nCol) || IsCellFixed(nRow, nCol)) return FALSE;
    m_nFocusRow = nRow;
    m_nFocusCol = nCol;
  }
  Redraw();
  return TRUE;
}

BOOL CGridCtrl::GetCellRect(int nRow, int nCol, LPRECT pRect) const {
  if (!IsValid(nRow, nCol) || pRect == nullptr) return FALSE;
  int x = 0, y = 0;
  for (int c = 0; c < nCol; c++) x += m_arColWidth[static_cast<size_t>(c)];
  for (int r = 0; r < nRow; r++) y += m_arRowHeight[static_cast<size_t>(r)];
  *pRect = CRect(x, y, x + m_arColWidth[static_cast<size_t>(nCol)], y + m_arRowHeight[static_cast<size_t>(nRow)]);
  return TRUE;
}

CPoint CGridCtrl::GetCellFromPt(CPoint pt) const {
  CPoint cell(-1, -1);
  if (pt.x < 0 || pt.y < 0) return cell;
  int x = 0;
  for (int c = 0; c < GetColumnCount(); c++) {
    x += m_arColWidth[static_cast<size_t>(c)];
    if (pt.x < x) { cell.x = c; break; }
  }
  int y = 0;
  for (int r = 0; r < GetRowCount(); r++) {
    y += m_arRowHeight[static_cast<size_t>(r)];
    if (pt.y < y) { cell.y = r; break; }
  }
  if (cell.x < 0 || cell.y < 0) return CPoint(-1, -1);
  return cell;
}

void CGridCtrl::AutoSizeColumns() {
  if (GetSafeHwnd() == nullptr) return;
  CClientDC dc(this);
  CFont* pOld = GetFont() ? dc.SelectObject(GetFont()) : nullptr;
  for (int c = 0; c < GetColumnCount(); c++) {
    int nWidth = 0;
    for (int r = 0; r < GetRowCount(); r++)
      nWidth = std::max(nWidth, static_cast<int>(dc.GetTextExtent(GetItemText(r, c)).cx));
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
  if (GetSafeHwnd() != nullptr) Invalidate();
}

BOOL CGridCtrl::OnEraseBkgnd(CDC* pDC) {
  (void)pDC;
  return TRUE;  // OnPaint fills every pixel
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
  for (int r = 0; r < GetRowCount(); r++) {
    for (int c = 0; c < GetColumnCount(); c++) {
      CRect rc;
      GetCellRect(r, c, &rc);
      if (!CRect().IntersectRect(&rc, &rcClient)) continue;
      const Cell& cell = m_cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
      const bool bFixed = IsCellFixed(r, c);
      const bool bFocus = m_bSelection && r == m_nFocusRow && c == m_nFocusCol;
      COLORREF crBk = cell.crBk != CLR_DEFAULT ? cell.crBk : (bFixed ? m_crFixedBk : m_crTextBk);
      COLORREF crFg = cell.crFg != CLR_DEFAULT ? cell.crFg : (bFixed ? m_crFixedText : m_crText);
      if (bFocus) {
        crBk = GetSysColor(COLOR_HIGHLIGHT);
        crFg = GetSysColor(COLOR_HIGHLIGHTTEXT);
      }
      dc.FillSolidRect(&rc, crBk);
      if (m_nGridLines & GVL_HORZ) {
        dc.MoveTo(rc.left, rc.bottom - 1);
        dc.LineTo(rc.right, rc.bottom - 1);
      }
      if (m_nGridLines & GVL_VERT) {
        dc.MoveTo(rc.right - 1, rc.top);
        dc.LineTo(rc.right - 1, rc.bottom);
      }
      dc.SetTextColor(crFg);
      CRect rcText = rc;
      rcText.DeflateRect(4, 1);
      dc.DrawText(cell.strText, &rcText, cell.nFormat);
    }
  }
  dc.SelectObject(pOldPen);
  if (pOldFont) dc.SelectObject(pOldFont);
}

void CGridCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  (void)nFlags;
  SetFocus();
  const CPoint cell = GetCellFromPt(point);
  if (!m_bSelection || cell.y < 0 || IsCellFixed(cell.y, cell.x)) return;
  if (cell.y == m_nFocusRow && cell.x == m_nFocusCol) return;
  SetFocusCell(cell.y, cell.x);
  CWnd* pParent = GetParent();
  if (pParent == nullptr) return;
  NM_GRIDVIEW nm{};
  nm.hdr.hwndFrom = GetSafeHwnd();
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  nm.hdr.code = GVN_SELCHANGED;
  nm.iRow = cell.y;
  nm.iColumn = cell.x;
  pParent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&nm));
}
