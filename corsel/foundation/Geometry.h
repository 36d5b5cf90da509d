// Small geometric helpers of the diagram editors and property dialogs (points
// beside a point, rectangles around or inside others, the polyline of a link),
// labels on diagrams and selecting a report row by value or text.
#pragma once

#include "DiagramFwd.h"
#include "afxwin.h"

class CReportCtrl;

AFX_EXT_API CPoint Polar_Right(CPoint pt, int nDist);
AFX_EXT_API CPoint Polar_Right(CPoint pt, double dbDist);
AFX_EXT_API CPoint Polar_Down(CPoint pt, int nDist);
AFX_EXT_API CPoint Polar_Down(CPoint pt, double dbDist);
// The rectangle moved in by nDist on every side.
AFX_EXT_API CRect RectTo(CRect rect, int nDist);
// The square of side nSize centred on the point.
AFX_EXT_API CRect CalRect(CPoint ptCenter, int nSize);
// The rectangle of a nWidth x nHeight picture fitted, centred and in proportion,
// into the area.
AFX_EXT_API CRect StretchRect(CRect rcArea, int nWidth, int nHeight);
// The polyline of a link between two symbols in 45-degree steps; rect1 is the
// first symbol's rectangle (rect2 is not used). Empties the list first; leaves it
// empty for an arrangement that cannot be linked.
AFX_EXT_API void LinkPtList(CList<CPoint, CPoint>& listPt, CPoint pt1, CRect rect1, CPoint pt2, CRect rect2,
                            bool bRightSide, int bVerticalAllowed);
// The width of the desktop window relative to 1280 pixels.
AFX_EXT_API double GetSreecScale();

// A centred label between two points in the design library's shared font; the
// caller owns it.
AFX_EXT_API CStatic* CreateTitleStatic(CWnd* pParent, CString szText, CPoint ptA, CPoint ptB);
// Selects the row whose number in the column is nearest to the value.
AFX_EXT_API void SetSelectedColor(CReportCtrl& list, double dbValue, int nColumn);
// Colours every cell of the row whose number in the column is nearest to the
// value: white on blue when nReset is 0, black on white otherwise. Selects nothing.
AFX_EXT_API void SetSelectedColor(CReportCtrl& list, double dbValue, int nColumn, int nReset);
// Selects and focuses the first row whose text in the column equals the text.
AFX_EXT_API void SetSelectedColor(CReportCtrl& list, CString szText, int nColumn);

