/*
 * Works out positions for diagram drawing and marks rows in report lists. The point and rectangle
 * helpers take their arguments by value and return new results, while LinkPtList refills the list
 * it is given. The SetSelectedColor overloads find a row by nearest number or by exact text, then
 * select it or paint its cells.
 */
#include "Geometry.h"

#include <cmath>
#include <cstdlib>

#include "FoundationRes.h"
#include "MainWindowServices.h"
#include "Numbers.h"
#include "ReportCtrl.h"

CPoint Polar_Right(CPoint pt, int nDist) { return CPoint(pt.x + nDist, pt.y); }
// The distance is cut toward zero, not rounded: 7.9 moves the point by 7.
CPoint Polar_Right(CPoint pt, double dbDist) { return Polar_Right(pt, static_cast<int>(dbDist)); }
CPoint Polar_Down(CPoint pt, int nDist) { return CPoint(pt.x, pt.y + nDist); }
CPoint Polar_Down(CPoint pt, double dbDist) { return Polar_Down(pt, static_cast<int>(dbDist)); }

// Moves each edge inward by nDist; a negative distance enlarges the rectangle.
CRect RectTo(CRect rect, int nDist) {
  return CRect(rect.left + nDist, rect.top + nDist, rect.right - nDist, rect.bottom - nDist);
}

// Right and bottom are counted from left and top, so the size stays exact for odd values: size 15
// around x = 100 runs from 93 to 108.
CRect CalRect(CPoint ptCenter, int nSize) {
  const int nLeft = ptCenter.x - nSize / 2;
  const int nTop = ptCenter.y - nSize / 2;
  return CRect(nLeft, nTop, nLeft + nSize, nTop + nSize);
}

CRect StretchRect(CRect rcArea, int nWidth, int nHeight) {
  rcArea.DeflateRect(1, 1);
  const int nAreaW = rcArea.Width();
  const int nAreaH = rcArea.Height();
  // A picture within one pixel of the area in both directions fills it, without a scaling step.
  if (std::abs(nAreaW - nWidth) < 2 && std::abs(nAreaH - nHeight) < 2) return rcArea;
  // An empty area or picture has nothing to fit: the picture stays a point in
  // the middle of the area.
  if (nAreaW <= 0 || nAreaH <= 0 || nWidth <= 0 || nHeight <= 0) {
    const CPoint ptMid(rcArea.left + nAreaW / 2, rcArea.top + nAreaH / 2);
    return CRect(ptMid, ptMid);
  }
  const double dbScaleW = static_cast<double>(nWidth) / nAreaW;
  const double dbScaleH = static_cast<double>(nHeight) / nAreaH;
  // The larger ratio decides, so both sides fit and the proportions stay. A 200 x 50 picture in a
  // 100 x 50 area (after the deflation) has ratios 2 and 1, becomes 100 x 25 and sits 12 below the
  // top.
  const double dbScale = dbScaleW > dbScaleH ? dbScaleW : dbScaleH;
  const int nW = static_cast<int>(nWidth / dbScale);
  const int nH = static_cast<int>(nHeight / dbScale);
  const int nLeft = rcArea.left + (nAreaW - nW) / 2;
  const int nTop = rcArea.top + (nAreaH - nH) / 2;
  return CRect(nLeft, nTop, nLeft + nW, nTop + nH);
}

void LinkPtList(CList<CPoint, CPoint>& listPt, CPoint pt1, CRect rect1, CPoint pt2, CRect rect2, bool bRightSide,
                int bVerticalAllowed) {
  (void)rect2;
  const int s = 15;  // the 45-degree step
  const int c = 5;   // the corner cut
  // The old points go first, so the list stays empty when neither case below applies, for instance
  // for two equal points.
  listPt.RemoveAll();
  if (pt1.y == pt2.y && pt1.x != pt2.x) {
    // Horizontal: the points always run from left to right.
    const CPoint ptL = pt1.x < pt2.x ? pt1 : pt2;
    const CPoint ptR = pt1.x < pt2.x ? pt2 : pt1;
    listPt.AddTail(ptL);
    listPt.AddTail(CPoint(ptL.x + s, ptL.y - s));
    listPt.AddTail(CPoint(ptR.x - s, ptR.y - s));
    listPt.AddTail(ptR);
    return;
  }
  if (pt1.x == pt2.x && pt2.y > pt1.y && bVerticalAllowed) {
    // Vertical: around the first symbol, 10 units outside it.
    const int d = bRightSide ? 1 : -1;
    // Only rect1 sets how far out the line runs. On the right side with pt1.x = 20 and rect1.right
    // = 40, X is 50 and the x values run 20, 35, 45, 50, 50, 45, 35, 20.
    const int X = bRightSide ? rect1.right + 10 : rect1.left - 10;
    listPt.AddTail(pt1);
    listPt.AddTail(CPoint(pt1.x + d * s, pt1.y - s));
    listPt.AddTail(CPoint(X - d * c, pt1.y - s));
    listPt.AddTail(CPoint(X, pt1.y - s + c));
    listPt.AddTail(CPoint(X, pt2.y - s - c));
    listPt.AddTail(CPoint(X - d * c, pt2.y - s));
    listPt.AddTail(CPoint(pt2.x + d * s, pt2.y - s));
    listPt.AddTail(pt2);
  }
}

// The desktop window spans the primary screen.
double GetSreecScale() { return GetSystemMetrics(SM_CXSCREEN) / 1280.0; }

// The label is 16 high, centred on ptA.y, and spans the two x values less 2 at each end; ptB.y is
// not used. The object comes from new and is not deleted here, so the caller has to keep the
// pointer and delete it.
CStatic* CreateTitleStatic(CWnd* pParent, CString szText, CPoint ptA, CPoint ptB) {
  CStatic* pStatic = new CStatic;
  const CRect rc(ptA.x + 2, ptA.y - 8, ptB.x - 2, ptA.y + 8);
  pStatic->Create(szText, WS_CHILD | SS_CENTER, rc, pParent, IDC_CREATED_STATIC);
  if (g_pFont != nullptr) pStatic->SetFont(g_pFont);
  pStatic->ShowWindow(SW_SHOW);
  return pStatic;
}

namespace {

// The first row whose number in the column is nearest to the value; -1 for an
// empty list.
int NearestRow(CReportCtrl& list, double dbValue, int nColumn) {
  int nBest = -1;
  double dbBest = 1e11;
  for (int i = 0; i < list.GetItemCount(); i++) {
    const double dbDist = std::fabs(dbValue - __tstof(list.GetItemText(i, nColumn)));
    // The strict comparison keeps the earlier row on a tie: for 5, rows holding 4 and 6 give the
    // row with 4.
    if (dbDist < dbBest) {
      dbBest = dbDist;
      nBest = i;
    }
  }
  return nBest;
}

// The number of columns of the list.
int ColumnCount(CListCtrl& list) {
  LVCOLUMN column{};
  column.mask = LVCF_WIDTH;
  int nCount = 0;
  while (list.GetColumn(nCount, &column)) nCount++;
  return nCount;
}

}  // namespace

void SetSelectedColor(CReportCtrl& list, double dbValue, int nColumn) {
  const int nRow = NearestRow(list, dbValue, nColumn);
  if (nRow < 0) return;
  list.SetItemState(nRow, LVIS_SELECTED, LVIS_SELECTED);
  list.EnsureVisible(nRow, FALSE);
}

// Paints the cells instead of setting the selection state, so a painted row keeps its colours
// until a call with a non-zero nReset finds the same row and turns it back to black on white.
void SetSelectedColor(CReportCtrl& list, double dbValue, int nColumn, int nReset) {
  const int nRow = NearestRow(list, dbValue, nColumn);
  if (nRow < 0) return;
  const COLORREF crBk = nReset == 0 ? RGB(49, 106, 197) : RGB(255, 255, 255);
  const COLORREF crText = nReset == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0);
  const int nColumns = ColumnCount(list);
  for (int nCol = 0; nCol < nColumns; nCol++) {
    list.SetItemBkColor(crBk, nRow, nCol, FALSE);
    list.SetItemTextColor(crText, nRow, nCol, TRUE);
  }
}

// Takes the first row whose text matches exactly; without a match the present selection stays.
void SetSelectedColor(CReportCtrl& list, CString szText, int nColumn) {
  for (int i = 0; i < list.GetItemCount(); i++) {
    if (list.GetItemText(i, nColumn) == szText) {
      list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      list.EnsureVisible(i, FALSE);
      return;
    }
  }
}
