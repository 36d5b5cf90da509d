// The week and month calendar and its day cells.
#include "WMDateCtrl.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws a calendar of 42 day cells, as one week or as a six-week grid, and reports mouse clicks to
// the owner window. The control owns the cells and each cell owns its items; both are raw pointers
// freed here. SetCurrentDate gives the cells their dates, InsertItem files an item under the cell
// of its start day, and painting gives cells and items their rectangles. The mouse handlers
// hit-test against those rectangles, so they depend on the last paint, and then send WM_NOTIFY
// through Notify. The selected cell is a plain pointer into the cell list and must be cleared
// whenever the cells go.
int HeaderHeight() { return GetSystemMetrics(SM_CXVSCROLL); }

// Midnight of the same day. An invalid date comes back unchanged, since its year, month and day
// cannot be read.
COleDateTime DayOf(const COleDateTime& dt) {
  if (dt.GetStatus() != COleDateTime::valid) return dt;
  return COleDateTime(dt.GetYear(), dt.GetMonth(), dt.GetDay(), 0, 0, 0);
}

// Two dates name the same day when their days lie within half a second.
bool SameDay(const COleDateTime& a, const COleDateTime& b) {
  // The difference is compared with a tolerance because dates are stored as floating-point days,
  // where equal days need not be bit-equal.
  return std::fabs(static_cast<double>(DayOf(a).m_dt) - static_cast<double>(DayOf(b).m_dt)) < 0.5 / 86400.0;
}

// The Monday on or before a date (day-of-week 1 is Sunday).
COleDateTime MondayOf(const COleDateTime& dt) {
  // Monday (2) gives 7 % 7 = 0 days back, Saturday (7) gives 12 % 7 = 5 and Sunday (1) gives 6, so
  // a Sunday closes the week that began before it.
  const int nBack = (dt.GetDayOfWeek() + 5) % 7;
  return DayOf(dt) - COleDateTimeSpan(nBack, 0, 0, 0);
}

void Line(CDC* pDC, int x1, int y1, int x2, int y2) {
  pDC->MoveTo(x1, y1);
  pDC->LineTo(x2, y2);
}

}  // namespace

// ---------------------------------------------------------------------------
// CWVCellDataItem

CWVCellDataItem::CWVCellDataItem()
    : m_dtStart(COleDateTime::GetCurrentTime()),
      m_dtEnd(m_dtStart),
      m_dtAlarm(m_dtStart) {}

// View 0 is the week, with start and end time; any other value gives the shorter month text with
// the start time only.
CString CWVCellDataItem::GetDisplayText(int nView) const {
  const wchar_t* pszTime = m_bMilitary ? L"%H%M" : L"%I:%M%p";
  const CString strStart = m_dtStart.Format(pszTime);
  const CString strEnd = m_dtEnd.Format(pszTime);
  CString str;
  if (nView != 0)
    str.Format(L"%s  %s", strStart.GetString(), m_strText.GetString());
  else if (m_bMilitary)
    str.Format(L"%s - %s  %s", strStart.GetString(), strEnd.GetString(), m_strText.GetString());
  else
    str.Format(L"%s  %s  %s", strStart.GetString(), strEnd.GetString(), m_strText.GetString());
  return str;
}

void CWVCellDataItem::DrawItem(CDC* pDC, int nView) {
  const CString strText = GetDisplayText(nView);
  // The rectangle starts with no height; DT_CALCRECT grows it to the text's size without drawing,
  // which yields the line height used below.
  CRect rcCalc(m_rcBand.left, m_rcBand.top, m_rcBand.right, m_rcBand.top);
  pDC->DrawText(strText, &rcCalc, DT_CALCRECT | DT_SINGLELINE);
  const int nHeight = rcCalc.Height();
  pDC->FillSolidRect(&m_rcBand, m_bHighlight ? GetSysColor(COLOR_HIGHLIGHT) : m_crBack);
  int nLeft = m_rcBand.left;
  // The text moves right by 20 only when an image was really drawn: a negative index, a missing
  // image list or a failed Draw leaves it at the band's edge.
  if (m_nImage >= 0 && m_pImageList && m_pImageList->Draw(pDC, m_nImage, m_rcBand.TopLeft(), ILD_TRANSPARENT))
    nLeft += 20;
  // The text box is one line high at the top of the band, so in a taller band the text stays at
  // the top although DT_VCENTER is set.
  CRect rcText(nLeft, m_rcBand.top, m_rcBand.right, m_rcBand.top + nHeight);
  pDC->SetTextColor(m_bHighlight ? RGB(255, 255, 255) : m_crText);
  pDC->DrawText(strText, &rcText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

// ---------------------------------------------------------------------------
// CWVCellData

CWVCellData::CWVCellData() : m_dtDate(COleDateTime::GetCurrentTime()) {
  // The hourly values start at zero so that a cell painted before it has data shows only the axes
  // of its two charts.
  std::fill(std::begin(m_dOnShut), std::end(m_dOnShut), 0.0);
  std::fill(std::begin(m_dElectricCharge), std::end(m_dElectricCharge), 0.0);
}

CWVCellData::~CWVCellData() { DeleteAllItems(); }

// Recolours the items along with the cell, which overwrites any colour given to a single item
// through SetItemColor.
void CWVCellData::SetBkColor(COLORREF cr) {
  m_crBack = cr;
  for (POSITION pos = m_items.GetHeadPosition(); pos;) m_items.GetNext(pos)->SetBkColor(cr);
}

// Creates the item, which the cell then owns. Time format, background and image list are taken
// from the cell as they are now, so the image list has to be set on the cell beforehand, as
// CWMDateCtrl::InsertItem does.
long CWVCellData::InsertCellItem(const COleDateTime& dtStart, const COleDateTime& dtEnd, const CString& strText,
                                 int nImage) {
  auto* pItem = new CWVCellDataItem;
  pItem->SetItemID(m_nItemCounter++);
  pItem->SetItemText(strText);
  pItem->SetStartTime(dtStart);
  pItem->SetEndTime(dtEnd);
  pItem->SetMilitaryTime(m_bMilitary);
  pItem->SetBkColor(m_crBack);
  pItem->SetItemData(0);
  pItem->SetImageList(m_pImageList);
  pItem->SetItemImage(nImage);
  pItem->SetHightlight(FALSE);
  m_items.AddTail(pItem);
  m_pCurrent = pItem;
  return pItem->GetItemID();
}

CWVCellDataItem* CWVCellData::GetItem(long nID) {
  for (POSITION pos = m_items.GetHeadPosition(); pos;) {
    CWVCellDataItem* p = m_items.GetNext(pos);
    if (p->GetItemID() == nID) return p;
  }
  return nullptr;
}

// The index counts from 0 in order of insertion; one past the end gives null.
CWVCellDataItem* CWVCellData::GetItemAt(int nIndex) {
  POSITION pos = m_items.FindIndex(nIndex);
  return pos ? m_items.GetAt(pos) : nullptr;
}

void CWVCellData::SetItemData(long nID, DWORD dwData) {
  if (CWVCellDataItem* p = GetItem(nID)) p->SetItemData(dwData);
}

// Returns 0 for an unknown ID as well as for an item whose data is 0; a caller that must tell them
// apart asks GetItem first.
DWORD CWVCellData::GetItemData(long nID) {
  CWVCellDataItem* p = GetItem(nID);
  return p ? p->GetItemData() : 0;
}

void CWVCellData::SetItemColor(long nID, COLORREF cr) {
  if (CWVCellDataItem* p = GetItem(nID)) p->SetBkColor(cr);
}

int CWVCellData::DeleteItem(long nID) {
  for (POSITION pos = m_items.GetHeadPosition(); pos;) {
    // GetNext moves pos on, so the position of the item itself is kept for RemoveAt.
    POSITION at = pos;
    CWVCellDataItem* p = m_items.GetNext(pos);
    if (p->GetItemID() != nID) continue;
    // Cleared before the delete, or the current item would point at freed memory.
    if (m_pCurrent == p) m_pCurrent = nullptr;
    m_items.RemoveAt(at);
    delete p;
    return 1;
  }
  return 0;
}

void CWVCellData::DeleteAllItems() {
  // RemoveAll frees only the list's nodes, so the items themselves are deleted first.
  for (POSITION pos = m_items.GetHeadPosition(); pos;) delete m_items.GetNext(pos);
  m_items.RemoveAll();
  m_pCurrent = nullptr;
}

void CWVCellData::UnhighlightItems() {
  for (POSITION pos = m_items.GetHeadPosition(); pos;) m_items.GetNext(pos)->SetHightlight(FALSE);
}

// Makes the item under the point the current one, or none, and returns 1 or 0. The item rectangles
// are those set by the last DrawItems.
int CWVCellData::HitItemTest(CPoint pt) {
  m_pCurrent = nullptr;
  int nHit = 0;
  for (POSITION pos = m_items.GetHeadPosition(); pos;) {
    CWVCellDataItem* p = m_items.GetNext(pos);
    // The loop does not stop at a hit: every item must lose its highlight, and where bands overlap
    // the later item wins.
    p->SetHightlight(FALSE);
    CRect rc;
    p->GetRectArea(rc);
    if (rc.PtInRect(pt)) {
      m_pCurrent = p;
      nHit = 1;
    }
  }
  return nHit;
}

// Draws two 24-hour bar charts under the cell's header, then the items in bands. The cell
// rectangle must already be set, and the caller's font must be selected in the DC, since the items
// use it.
void CWVCellData::DrawItems(CDC* pDC, int nView) {
  const int hh = HeaderHeight();
  const int L = m_rcCell.left, T = m_rcCell.top, R = m_rcCell.right;
  CRect rcArea(L + 1, T + hh + 3, R - 1, 0);
  // With a cell top of 0 and a header height of 17, the area starts at 20, the first chart's axis
  // lies at 37 and the second's, 30 lower, at 67.
  rcArea.bottom = rcArea.top + hh;

  CPen penRed(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* pOldPen = pDC->SelectObject(&penRed);
  int y = rcArea.bottom;
  Line(pDC, L + 10, y, R - 10, y);
  Line(pDC, L + 10, y, L + 10, y - 20);
  CFont fontLabel;
  fontLabel.CreateFont(8, 4, 1, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  CFont* pOldFont = pDC->SelectObject(&fontLabel);
  CRect rcLabel(L, y - 32, L + 40, y - 20);
  pDC->DrawText(L"On/Shut", &rcLabel, DT_SINGLELINE | DT_BOTTOM);
  // One bar per hour, 3 pixels apart: hour 0 at L + 13, hour 23 at L + 82. A value of 1.0 is 15
  // pixels high, 0.4 is 6, and 0 draws nothing.
  for (int i = 0; i < 24; ++i) Line(pDC, L + 13 + 3 * i, y, L + 13 + 3 * i, y - static_cast<int>(15 * m_dOnShut[i]));

  rcArea.bottom += 30;
  y = rcArea.bottom;
  Line(pDC, L + 10, y, R - 10, y);
  Line(pDC, L + 10, y, L + 10, y - 20);
  CRect rcLabel2(L, y - 32, L + 60, y - 20);
  pDC->DrawText(L"Electric Charge", &rcLabel2, DT_SINGLELINE | DT_BOTTOM);
  // The label font must leave the DC before it is deleted; from here on text is in the calendar's
  // own font again.
  pDC->SelectObject(pOldFont);
  fontLabel.DeleteObject();

  // The second chart is scaled to the day's largest value: with a maximum of 40, a value of 10
  // gives 15 * 10 / 40 = 3 pixels after truncation. A maximum of 0 gives flat bars instead of a
  // division by zero.
  double dMax = 0;
  for (double d : m_dElectricCharge) dMax = std::max(dMax, d);
  for (int i = 0; i < 24; ++i) {
    const int h = dMax > 0 ? static_cast<int>(15 * m_dElectricCharge[i] / dMax) : 0;
    Line(pDC, L + 13 + 3 * i, y, L + 13 + 3 * i, y - h);
  }
  pDC->SelectObject(pOldPen);

  bool bNotFit = false;
  for (POSITION pos = m_items.GetHeadPosition(); pos;) {
    CWVCellDataItem* p = m_items.GetNext(pos);
    m_pCurrent = p;
    p->SetRectArea(rcArea);
    COleDateTime dtStart;
    p->GetStartTime(dtStart);
    // SetCurrentDate changes the cells' dates but leaves the items where they are, so an item is
    // drawn only while its start day matches its cell. One that does not match still takes up its
    // band.
    if (SameDay(dtStart, m_dtDate)) {
      // An item is drawn only when its band ends inside the cell. PtInRect leaves out the bottom
      // edge, so a band ending exactly there does not fit.
      if (m_rcCell.PtInRect(CPoint(rcArea.left, rcArea.bottom)))
        p->DrawItem(pDC, nView);
      else
        bNotFit = true;
    }
    rcArea.top += hh;
    rcArea.bottom = rcArea.top + hh;
  }
  if (bNotFit) DrawDoNotFit(pDC, m_rcCell);
}

// Draws the marker for items that did not fit, a 20 by 9 box in the cell's lower right corner, and
// keeps its rectangle in m_rcMarker.
void CWVCellData::DrawDoNotFit(CDC* pDC, const CRect& rcCell) {
  m_rcMarker.SetRect(rcCell.right - 20, rcCell.bottom - 9, rcCell.right, rcCell.bottom);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CBrush brush(m_crBack);
  CPen* pOldPen = pDC->SelectObject(&pen);
  CBrush* pOldBrush = pDC->SelectObject(&brush);
  pDC->Rectangle(&m_rcMarker);
  const int x = m_rcMarker.left, y = m_rcMarker.top;
  // Four lines of 7, 5, 3 and 1 pixels form an arrow pointing down, since LineTo leaves out its
  // end point; three small dots follow.
  Line(pDC, x + 2, y + 2, x + 9, y + 2);
  Line(pDC, x + 3, y + 3, x + 8, y + 3);
  Line(pDC, x + 4, y + 4, x + 7, y + 4);
  Line(pDC, x + 5, y + 5, x + 6, y + 5);
  CBrush black(RGB(0, 0, 0));
  pDC->SelectObject(&black);
  pDC->Rectangle(x + 10, y + 2, x + 12, y + 4);
  pDC->Rectangle(x + 13, y + 2, x + 15, y + 4);
  pDC->Rectangle(x + 16, y + 2, x + 18, y + 4);
  // The old brush and pen go back before the local ones are destroyed at the end of the scope.
  pDC->SelectObject(pOldBrush);
  pDC->SelectObject(pOldPen);
}

// ---------------------------------------------------------------------------
// CWMDateCtrl

BEGIN_MESSAGE_MAP(CWMDateCtrl, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CWMDateCtrl::CWMDateCtrl() {
  const COleDateTime now = COleDateTime::GetCurrentTime();
  m_dtFirstOfMonth = COleDateTime(now.GetYear(), now.GetMonth(), 1, 0, 0, 0);
  // Six rows of seven days hold any month: at most 6 days before the 1st plus 31 make 37. The IDs
  // 1 to 42 follow the list order, which GetCell relies on.
  for (int i = 1; i <= 42; ++i) {
    auto* pCell = new CWVCellData;
    pCell->SetCellID(i);
    pCell->SetBkColor(RGB(255, 255, 213));
    pCell->SetMilitaryTime(FALSE);
    m_cells.AddTail(pCell);
  }
}

// The window is destroyed while this class's handlers are still in place, so OnDestroy runs and
// frees the cells; the second FreeCells then finds an empty list.
CWMDateCtrl::~CWMDateCtrl() {
  if (GetSafeHwnd()) DestroyWindow();
  FreeCells();
}

// Cells are made only in the constructor, so after this the control has no days or items left. The
// selection points into the list and is cleared with it.
void CWMDateCtrl::FreeCells() {
  for (POSITION pos = m_cells.GetHeadPosition(); pos;) delete m_cells.GetNext(pos);
  m_cells.RemoveAll();
  m_pSelected = nullptr;
}

BOOL CWMDateCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(ClassName(), L"", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// IDs count from 1 while FindIndex counts from 0; an ID beyond the list gives null.
CWVCellData* CWMDateCtrl::GetCell(int nID) {
  POSITION pos = m_cells.FindIndex(nID - 1);
  return pos ? m_cells.GetAt(pos) : nullptr;
}

// Shows the month around a date. Any view other than WMDATE_VIEW_WEEK becomes the month view,
// stored as 1, with the week as 0.
void CWMDateCtrl::SetCurrentDate(const COleDateTime& dt, BOOL bMilitary, int nView) {
  m_bMilitary = bMilitary;
  m_nView = nView == WMDATE_VIEW_WEEK ? 0 : 1;
  m_dtCurrent = DayOf(dt);
  m_dtFirstOfMonth = COleDateTime(m_dtCurrent.GetYear(), m_dtCurrent.GetMonth(), 1, 0, 0, 0);
  // Cell 1 is the Monday on or before the 1st. When the 1st is a Wednesday, cell 1 lies two days
  // earlier and cell 3 holds the 1st.
  COleDateTime day = MondayOf(m_dtFirstOfMonth);
  for (POSITION pos = m_cells.GetHeadPosition(); pos;) {
    CWVCellData* pCell = m_cells.GetNext(pos);
    pCell->SetMilitaryTime(m_bMilitary);
    pCell->SetCellDate(day);
    // This also resets the colours of the items in the cell, so colours given with SetItemColor do
    // not outlast a change of date.
    pCell->SetBkColor(day.GetMonth() == m_dtFirstOfMonth.GetMonth() ? m_crCurrentMonth : m_crOtherMonth);
    day += COleDateTimeSpan(1, 0, 0, 0);
  }
  // The same cells now stand for other days, so the old selection no longer means anything.
  m_pSelected = nullptr;
  RedrawControl();
}

// Unlike SetCurrentDate, an unknown view value is ignored and nothing is redrawn.
void CWMDateCtrl::SetView(int nView, BOOL bRedraw) {
  if (nView == WMDATE_VIEW_WEEK)
    m_nView = 0;
  else if (nView == WMDATE_VIEW_MONTH)
    m_nView = 1;
  else
    return;
  if (bRedraw) RedrawControl();
}

void CWMDateCtrl::SetBkColor(COLORREF cr) {
  m_crCurrentMonth = cr;
  // Days of the neighbouring months take this colour too, until the next SetCurrentDate gives them
  // their own again.
  for (POSITION pos = m_cells.GetHeadPosition(); pos;) m_cells.GetNext(pos)->SetBkColor(cr);
  RedrawControl();
}

long CWMDateCtrl::InsertItem(const COleDateTime& dtStart, const COleDateTime& dtEnd, const CString& strText,
                             int nImage) {
  // Only the 42 days of the current grid can take items; a start date outside them gives -1.
  CWVCellData* pCell = GetCellByDate(dtStart);
  if (pCell == nullptr) return -1;
  pCell->SetImageList(m_pImageList);
  const long nCellID = pCell->InsertCellItem(dtStart, dtEnd, strText, nImage);
  ++m_nItemCounter;
  if (CWVCellDataItem* pItem = pCell->GetItem(nCellID)) pItem->SetItemID(m_nItemCounter);
  return m_nItemCounter;
}

void CWMDateCtrl::SetItemData(long nID, DWORD dwData) {
  // The ID does not tell which cell holds the item, so every cell is asked; those without it do
  // nothing.
  for (POSITION pos = m_cells.GetHeadPosition(); pos;) m_cells.GetNext(pos)->SetItemData(nID, dwData);
}

DWORD CWMDateCtrl::GetItemData(long nID) {
  for (POSITION pos = m_cells.GetHeadPosition(); pos;) {
    CWVCellData* pCell = m_cells.GetNext(pos);
    // The item is looked for first, so that one whose data is 0 ends the search just as any other
    // does.
    if (pCell->GetItem(nID)) return pCell->GetItemData(nID);
  }
  return 0;
}

void CWMDateCtrl::SetItemColor(long nID, COLORREF cr) {
  for (POSITION pos = m_cells.GetHeadPosition(); pos;) m_cells.GetNext(pos)->SetItemColor(nID, cr);
}

// Does not redraw, unlike DeleteAllItems; the caller has to call RedrawControl.
int CWMDateCtrl::DeleteItem(long nID) {
  int nDeleted = FALSE;
  for (POSITION pos = m_cells.GetHeadPosition(); pos;)
    if (m_cells.GetNext(pos)->DeleteItem(nID)) nDeleted = TRUE;
  return nDeleted;
}

void CWMDateCtrl::DeleteAllItems() {
  for (POSITION pos = m_cells.GetHeadPosition(); pos;) m_cells.GetNext(pos)->DeleteAllItems();
  RedrawControl();
}

// The first and last day on show, both at midnight; either pointer may be null. The month view
// gives the whole grid, days of neighbouring months included, and the week view Monday to Sunday.
void CWMDateCtrl::GetDateRange(COleDateTime* pFirst, COleDateTime* pLast) {
  if (m_nView == 1) {
    if (pFirst && GetCell(1)) *pFirst = GetCell(1)->GetCellDate();
    if (pLast && GetCell(42)) *pLast = GetCell(42)->GetCellDate();
    return;
  }
  const COleDateTime monday = MondayOf(m_dtCurrent);
  if (pFirst) *pFirst = monday;
  if (pLast) *pLast = monday + COleDateTimeSpan(6, 0, 0, 0);
}

CWVCellData* CWMDateCtrl::GetCellByDate(const COleDateTime& dt) {
  for (POSITION pos = m_cells.GetHeadPosition(); pos;) {
    CWVCellData* pCell = m_cells.GetNext(pos);
    if (SameDay(pCell->GetCellDate(), dt)) return pCell;
  }
  return nullptr;
}

void CWMDateCtrl::RedrawControl() {
  // Without a window this does nothing, so dates, colours and items can be set before Create.
  if (GetSafeHwnd()) Invalidate(TRUE);
}

BOOL CWMDateCtrl::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, m_crCurrentMonth);
  // TRUE tells Windows that the background is done, so the default erase is skipped.
  return TRUE;
}

void CWMDateCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  PaintTo(&dc, rc.Width(), rc.Height());
}

void CWMDateCtrl::PaintTo(CDC* pDC, int W, int H) {
  // Only cells drawn in this pass may be hit. In the week view the other 35 keep an empty
  // rectangle, which contains no point, so CellAt cannot find them.
  for (POSITION pos = m_cells.GetHeadPosition(); pos;) m_cells.GetNext(pos)->SetCellRect(CRect(0, 0, 0, 0));
  CFont font;
  font.CreatePointFont(m_nFontSize, m_strFontName, pDC);
  CFont* pOldFont = pDC->SelectObject(&font);
  // Needed for the header texts to show the gradient or highlight behind them rather than a solid
  // box.
  pDC->SetBkMode(TRANSPARENT);
  if (m_nView == 1)
    DrawMonth(pDC, W, H);
  else
    DrawWeek(pDC, W, H);
  // The font is local, so it must be out of the DC before it is destroyed.
  pDC->SelectObject(pOldFont);
}

void CWMDateCtrl::DrawGradient(CDC* pDC, const CRect& rc, COLORREF crTop) {
  TRIVERTEX vert[2];
  vert[0].x = rc.left;
  vert[0].y = rc.top;
  // TRIVERTEX colours have 16 bits per channel, so each 8-bit value goes into the high byte: 255
  // becomes 65280.
  vert[0].Red = static_cast<USHORT>(GetRValue(crTop) << 8);
  vert[0].Green = static_cast<USHORT>(GetGValue(crTop) << 8);
  vert[0].Blue = static_cast<USHORT>(GetBValue(crTop) << 8);
  vert[0].Alpha = 0;
  vert[1].x = rc.right;
  vert[1].y = rc.bottom;
  vert[1].Red = static_cast<USHORT>(GetRValue(m_crGradientBottom) << 8);
  vert[1].Green = static_cast<USHORT>(GetGValue(m_crGradientBottom) << 8);
  vert[1].Blue = static_cast<USHORT>(GetBValue(m_crGradientBottom) << 8);
  vert[1].Alpha = 0;
  GRADIENT_RECT gr{0, 1};
  pDC->GradientFill(vert, 2, &gr, 1, GRADIENT_FILL_RECT_V);
  CPen pen(PS_SOLID, 1, m_crGradientLine);
  CPen* pOld = pDC->SelectObject(&pen);
  Line(pDC, rc.left, rc.bottom - 1, rc.right, rc.bottom - 1);
  pDC->SelectObject(pOld);
}

void CWMDateCtrl::DrawWeek(CDC* pDC, int W, int H) {
  const int hh = HeaderHeight();
  const int h = H / 3;
  // Monday to Wednesday fill the left half, Thursday and Friday two thirds of the right, and the
  // weekend shares the last third. With H = 300, Saturday spans 201 to 250 and Sunday 251 to 300.
  // The gaps of one pixel are for the separating lines, which the later fills leave intact.
  const CRect rects[7] = {
      {0, 0, W / 2, h},
      {0, h + 1, W / 2, 2 * h},
      {0, 2 * h + 1, W / 2, H},
      {W / 2 + 1, 0, W, h},
      {W / 2 + 1, h + 1, W, 2 * h},
      {W / 2 + 1, 2 * h + 1, W, 2 * h + h / 2},
      {W / 2 + 1, 2 * h + h / 2 + 1, W, H},
  };
  // The current date's week always lies within the grid, because the grid is made of whole weeks
  // around its month.
  const COleDateTime monday = MondayOf(m_dtCurrent);
  for (int k = 0; k < 7; ++k)
    if (CWVCellData* pCell = GetCellByDate(monday + COleDateTimeSpan(k, 0, 0, 0))) pCell->SetCellRect(rects[k]);

  CPen penBlack(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* pOldPen = pDC->SelectObject(&penBlack);
  Line(pDC, W / 2, 0, W / 2, H);
  Line(pDC, 0, h, W, h);
  Line(pDC, 0, 2 * h, W, 2 * h);
  Line(pDC, W / 2, 2 * h + h / 2, W, 2 * h + h / 2);
  pDC->SelectObject(pOldPen);

  for (int k = 0; k < 7; ++k) {
    CWVCellData* pCell = GetCellByDate(monday + COleDateTimeSpan(k, 0, 0, 0));
    if (pCell == nullptr) continue;
    const CRect rc = rects[k];
    pDC->FillSolidRect(&rc, pCell->GetBkColor());
    CRect rcBand(rc.left + 1, rc.top + 1, rc.right, rc.top + 1 + hh);
    const CString strHeader = pCell->GetCellDate().Format(L"%A, %B %d");
    const BOOL bSelected = pCell == m_pSelected;
    COLORREF crText = RGB(0, 0, 0);
    if (SameDay(pCell->GetCellDate(), m_dtCurrent)) {
      rcBand.SetRect(rc.left, rc.top + 1, rc.right - 1, rc.top + 1 + hh);
      DrawGradient(pDC, rcBand, m_crWeekGradientTop);
      if (bSelected) {
        // On the current day the highlight covers just the width of the right-aligned text, so the
        // gradient stays visible beside it.
        const int cx = pDC->GetTextExtent(strHeader).cx;
        pDC->FillSolidRect(rcBand.right - cx, rcBand.top, cx, rcBand.Height(), GetSysColor(COLOR_HIGHLIGHT));
        crText = RGB(255, 255, 255);
      }
    } else if (bSelected) {
      pDC->FillSolidRect(&rcBand, GetSysColor(COLOR_HIGHLIGHT));
      crText = RGB(255, 255, 255);
    } else {
      pDC->FillSolidRect(&rcBand, GetSysColor(COLOR_BTNFACE));
    }
    pDC->SetTextColor(crText);
    pDC->DrawText(strHeader, &rcBand, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM | DT_END_ELLIPSIS);
    pCell->DrawItems(pDC, 0);
  }
}

void CWMDateCtrl::DrawMonth(CDC* pDC, int W, int H) {
  const int hh = HeaderHeight();
  const int cw = W / 7;
  const int ch = H / 6 - 2;
  const COLORREF crEtch = RGB(172, 168, 153);

  CRect rcBand(0, 0, W, hh);
  pDC->FillSolidRect(&rcBand, m_crWeekGradientTop);
  pDC->Draw3dRect(&rcBand, RGB(255, 255, 255), crEtch);
  // Only the weekday names are used here, so when no valid date is set the Monday of the default
  // date serves as well.
  COleDateTime day = MondayOf(m_dtCurrent.GetStatus() == COleDateTime::valid ? m_dtCurrent : COleDateTime());
  pDC->SetTextColor(RGB(0, 0, 0));
  CRect rcName(2, 2, cw - 1, hh - 1);
  CPen penEtch(PS_SOLID, 1, crEtch);
  CPen penWhite(PS_SOLID, 1, RGB(255, 255, 255));
  for (int k = 1; k <= 7; ++k) {
    pDC->DrawText(day.Format(L"%A"), &rcName, DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    CPen* pOld = pDC->SelectObject(&penEtch);
    // A dark and a white line side by side look etched. With cw = 100 the first pair is at x = 100
    // and 101, and the white one meets the grid line drawn below it at k * (cw + 1).
    Line(pDC, k * cw + (k - 1), 2, k * cw + (k - 1), hh - 2);
    pDC->SelectObject(&penWhite);
    Line(pDC, k * cw + k, 2, k * cw + k, hh - 2);
    pDC->SelectObject(pOld);
    rcName.left = rcName.right + 1;
    rcName.right = rcName.left + cw + 1;
    day += COleDateTimeSpan(1, 0, 0, 0);
  }

  for (int r = 1; r <= 6; ++r) {
    for (int c = 1; c <= 7; ++c) {
      CWVCellData* pCell = GetCell((r - 1) * 7 + c);
      if (pCell == nullptr) continue;
      CRect rc;
      rc.top = hh + (r - 1) * ch;
      rc.bottom = hh + r * ch;
      // Columns after the first start just past the grid line: with cw = 100, column 1 runs from 0
      // to 101, the line is at 101 and column 2 starts at 102.
      rc.left = c == 1 ? 0 : (c - 1) * (cw + 1) + 1;
      rc.right = c == 1 ? cw + 1 : c * (cw + 1);
      pDC->FillSolidRect(&rc, pCell->GetBkColor());
      pCell->SetCellRect(rc);
      pCell->SetCellHdrRect(CRect(rc.left + 2, rc.top + 1, rc.right - 1, rc.top + hh + 1));
    }
  }
  // The grid is drawn after all cells are filled, because each horizontal line lies on the first
  // pixel row of the cells below it and a later fill would cover it.
  CPen penBlack(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* pOldPen = pDC->SelectObject(&penBlack);
  for (int k = 1; k <= 6; ++k) Line(pDC, 0, hh + k * ch, W, hh + k * ch);
  for (int k = 1; k <= 7; ++k) Line(pDC, k * (cw + 1), hh, k * (cw + 1), H);
  pDC->SelectObject(pOldPen);

  for (int id = 1; id <= 42; ++id) {
    CWVCellData* pCell = GetCell(id);
    CRect rcHdr;
    pCell->GetCellHdrRect(rcHdr);
    const COleDateTime dt = pCell->GetCellDate();
    // The month's name appears in the first cell and on every 1st, the places where the reader
    // needs to know which month the days belong to.
    const BOOL bFirst = id == 1 || dt.GetDay() == 1;
    const BOOL bSelected = pCell == m_pSelected;
    if (SameDay(dt, m_dtCurrent)) {
      CRect rcGrad(rcHdr.left - 1, rcHdr.top, rcHdr.right - 2, rcHdr.bottom);
      DrawGradient(pDC, rcGrad, m_crCurrentMonth);
      if (bSelected) {
        const CString strWidth = dt.GetDay() == 1 ? dt.Format(L"%B, %d") : dt.Format(L"%d");
        const int cx = pDC->GetTextExtent(strWidth).cx;
        pDC->FillSolidRect(rcHdr.right - cx, rcHdr.top, cx, rcHdr.Height(), GetSysColor(COLOR_HIGHLIGHT));
      }
    } else if (bSelected) {
      CRect rcSel(rcHdr.left - 1, rcHdr.top + 1, rcHdr.right - 1, rcHdr.bottom + 1);
      pDC->FillSolidRect(&rcSel, GetSysColor(COLOR_HIGHLIGHT));
    }
    CString strText;
    if (bFirst)
      strText.Format(L"%s %d", dt.Format(L"%B").GetString(), dt.GetDay());
    else
      strText.Format(L"%d", dt.GetDay());
    CRect rcText(rcHdr);
    rcText.right -= 5;
    pDC->SetTextColor(bSelected ? RGB(255, 255, 255) : RGB(0, 0, 0));
    pDC->DrawText(strText, &rcText, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM | DT_END_ELLIPSIS);
    pCell->DrawItems(pDC, 1);
  }
}

// Uses the rectangles of the last paint, so it gives null before the first paint and for points
// outside the cells shown.
CWVCellData* CWMDateCtrl::CellAt(CPoint point) {
  for (POSITION pos = m_cells.GetHeadPosition(); pos;) {
    CWVCellData* pCell = m_cells.GetNext(pos);
    CRect rc;
    pCell->GetCellRect(rc);
    if (rc.PtInRect(point)) return pCell;
  }
  return nullptr;
}

// Sends the notification synchronously; the structure lives on the stack, so the receiver must not
// keep its address. The cell reported is m_pSelected, whichever item is passed.
void CWMDateCtrl::Notify(UINT nCode, CPoint point, CWVCellDataItem* pItem) {
  NMWMDATE nm{};
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  nm.pCell = m_pSelected;
  nm.pItem = pItem;
  nm.x = point.x;
  nm.y = point.y;
  nm.bDNFClicked = m_pSelected ? m_pSelected->GetDNFClick() : FALSE;
  // A click on the marker of the selected cell is reported as a double-click whatever code was
  // passed, so the owner can treat both alike.
  nm.hdr.code = nm.bDNFClicked ? static_cast<UINT>(NM_DBLCLK) : static_cast<UINT>(nCode);
  nm.nItemID = pItem ? pItem->GetItemID() : 0;
  CWnd* pOwner = GetOwner();
  if (pOwner == nullptr) pOwner = GetParent();
  if (pOwner) pOwner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&nm));
}

void CWMDateCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  for (POSITION pos = m_cells.GetHeadPosition(); pos;) {
    CWVCellData* pCell = m_cells.GetNext(pos);
    pCell->SetHighlight(FALSE);
    pCell->UnhighlightItems();
  }
  m_pSelected = CellAt(point);
  if (m_pSelected) {
    m_pSelected->SetHighlight(TRUE);
    CRect rcMarker;
    m_pSelected->GetDNFRect(rcMarker);
    const BOOL bMarker = rcMarker.PtInRect(point);
    // Must be set before Notify, which reads the flag to choose the code.
    m_pSelected->SetDNFClicked(bMarker);
    // The cell is reported first, without an item; a hit on an item then brings a second NM_CLICK
    // that carries it.
    Notify(NM_CLICK, point, nullptr);
    // m_pSelected is tested again because the owner may have changed the date while handling the
    // first notification, which clears the selection.
    if (!bMarker && m_pSelected && m_pSelected->HitItemTest(point)) {
      CWVCellDataItem* pItem = m_pSelected->GetCurrentItem();
      pItem->SetHightlight(TRUE);
      Notify(NM_CLICK, point, pItem);
    }
  }
  RedrawControl();
  CWnd::OnLButtonDown(nFlags, point);
}

void CWMDateCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (CWVCellData* pCell = CellAt(point)) {
    // Also removes the item highlights; with no item under the point the current item is null and
    // the notification carries none.
    pCell->HitItemTest(point);
    Notify(NM_DBLCLK, point, pCell->GetCurrentItem());
    RedrawControl();
  }
  CWnd::OnLButtonDblClk(nFlags, point);
}

// Selects and highlights as the left button does, but sends nothing: the owner hears of it from
// OnRButtonUp.
void CWMDateCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
  for (POSITION pos = m_cells.GetHeadPosition(); pos;) m_cells.GetNext(pos)->UnhighlightItems();
  m_pSelected = nullptr;
  if (CWVCellData* pHit = CellAt(point)) {
    for (POSITION pos = m_cells.GetHeadPosition(); pos;) m_cells.GetNext(pos)->SetHighlight(FALSE);
    m_pSelected = pHit;
    pHit->SetHighlight(TRUE);
    CRect rcMarker;
    pHit->GetDNFRect(rcMarker);
    const BOOL bMarker = rcMarker.PtInRect(point);
    pHit->SetDNFClicked(bMarker);
    if (!bMarker && pHit->HitItemTest(point)) pHit->GetCurrentItem()->SetHightlight(TRUE);
  }
  RedrawControl();
  CWnd::OnRButtonDown(nFlags, point);
}

void CWMDateCtrl::OnRButtonUp(UINT nFlags, CPoint point) {
  // The cell under the pointer only decides whether to notify; the one reported is the selection
  // made when the button went down.
  if (CellAt(point)) Notify(NM_RCLICK, point, m_pSelected ? m_pSelected->GetCurrentItem() : nullptr);
  CWnd::OnRButtonUp(nFlags, point);
}

void CWMDateCtrl::OnDestroy() {
  FreeCells();
  CWnd::OnDestroy();
}
