/*
 * Draws and hit-tests the polylines of a piping diagram and places the texts of a pipe around
 * them. Much of the work starts from the label point, the middle of a chosen non-vertical segment,
 * which anchors the title, the entity rectangle and the pipe's diameter and length texts. The base
 * class uses its vertices as they stand, while the pipe class scales them to the zoom before
 * drawing. A pipe's labels are made in two steps: GetLabelLayout sizes the boxes from character
 * counts alone, so DistanceTo can use them without a device, and FitLabelLayout then corrects them
 * with the font that Draw has selected.
 */
#include "PipeLineEntity.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "AHUBoxMap.h"
#include "AhuWalks.h"
#include "DrawEquipmentEditor.h"
#include "EditPipeDlg.h"
#include "HTempResource.h"
#include "Language.h"
#include "Metric.h"
#include "SymbolDrawing.h"
#include "Numbers.h"
#include "Units.h"

namespace sd = symboldraw;


namespace {

// Works in doubles, so the squares of long distances cannot overflow an int.
double SegmentLength(CPoint a, CPoint b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

// Halving is integer division, so an odd marker size loses a unit: a marker 7 wide reaches 3 to
// each side and gives a square 6 wide.
CRect SquareAround(CPoint pt, CSize marker) {
  return CRect(pt.x - marker.cx / 2, pt.y - marker.cy / 2, pt.x + marker.cx / 2, pt.y + marker.cy / 2);
}

// The character cell of the label texts at the zoom.
int CharCell(double z) { return static_cast<int>(12 * z + 0.5); }

}  // namespace

// ---- Polyline ----

CPipeLineSegment::CPipeLineSegment() : m_PointList(10), m_size(0, 0) {
  SetMinimumSize(CSize(-1, -1));
  SetType(L"PIPELINE");
  SetTitle(CString());
}

CPipeLineSegment::~CPipeLineSegment() { m_PointList.RemoveAll(); }

// The caller owns the returned object. It is a plain segment even when called on a pipe, so the
// copy is never bound to a node's record.
CEntity* CPipeLineSegment::Clone() {
  auto* pClone = new CPipeLineSegment;
  pClone->Copy(this);
  return pClone;
}

// Copies the list into an array because the searches below need neighbouring vertices by index.
// Later changes to the array do not reach m_PointList.
void CPipeLineSegment::Vertices(CArray<CPoint, CPoint>& points) const {
  points.RemoveAll();
  for (POSITION pos = m_PointList.GetHeadPosition(); pos != nullptr;) points.Add(m_PointList.GetNext(pos));
}

// Picks the longest non-vertical segment, the first one among equals, and then lets a long enough
// last segment replace it. For (0,0), (100,0), (100,50), (140,50) a minimum of 0 gives (50,0), the
// middle of the first segment. A minimum of 30 gives (120,50), as the last segment is 40 long.
// When FALSE is returned, pt is left as it was.
BOOL CPipeLineSegment::LabelPointOf(const CArray<CPoint, CPoint>& points, CPoint& pt, int nMinLength) {
  const INT_PTR nCount = points.GetSize();
  if (nCount < 2) return FALSE;
  INT_PTR nBest = -1;
  double dbBest = 0;
  for (INT_PTR i = 0; i + 1 < nCount; i++) {
    // A horizontal text has no width to stand on along a vertical segment, so such segments are no
    // candidates.
    if (points[i].x == points[i + 1].x) continue;
    const double dbLength = SegmentLength(points[i], points[i + 1]);
    if (nBest < 0 || dbLength > dbBest) {
      nBest = i;
      dbBest = dbLength;
    }
  }
  // With exactly two vertices the last segment is the only one, and the loop has already judged
  // it.
  if (nMinLength != 0 && nCount > 2) {
    const CPoint a = points[nCount - 2];
    const CPoint b = points[nCount - 1];
    if (a.x != b.x && SegmentLength(a, b) > nMinLength) nBest = nCount - 2;
  }
  if (nBest < 0) return FALSE;
  pt = CPoint((points[nBest].x + points[nBest + 1].x) / 2, (points[nBest].y + points[nBest + 1].y) / 2);
  return TRUE;
}

BOOL CPipeLineSegment::GetLabelPoint(CPoint& pt, int nMinLength) const {
  CArray<CPoint, CPoint> points;
  Vertices(points);
  return LabelPointOf(points, pt, nMinLength);
}

// Falls back in two stages, so callers always get a point: first to the middle of a vertical
// line's first segment, then to (0,0) when there are fewer than two vertices.
CPoint CPipeLineSegment::LabelPointOrOriginOf(const CArray<CPoint, CPoint>& points, int nMinLength) {
  CPoint pt(0, 0);
  if (LabelPointOf(points, pt, nMinLength)) return pt;
  // A line of vertical segments only: the middle of its first segment.
  if (points.GetSize() >= 2) return CPoint((points[0].x + points[1].x) / 2, (points[0].y + points[1].y) / 2);
  return CPoint(0, 0);
}

CPoint CPipeLineSegment::LabelPointOrOrigin(int nMinLength) const {
  CArray<CPoint, CPoint> points;
  Vertices(points);
  return LabelPointOrOriginOf(points, nMinLength);
}

CRect CPipeLineSegment::GetVertexMarkerRect(int nIndex, CRect /*rect*/) const {
  POSITION pos = m_PointList.FindIndex(nIndex);
  // An index past the end gives an empty rectangle, which PtInRect reports as containing no point,
  // so callers need no check of their own.
  if (pos == nullptr) return CRect(0, 0, 0, 0);
  return SquareAround(m_PointList.GetAt(pos), GetMarkerSize());
}

CRect CPipeLineSegment::GetLabelMarkerRect() const { return SquareAround(LabelPointOrOrigin(0), GetMarkerSize()); }

// Stores a snapshot of the label point in m_pt and the entity rectangle. Call it again after
// changing m_PointList or m_size, because DistanceTo relies on both stored values.
void CPipeLineSegment::SetRectAtLabelPoint() {
  m_pt = LabelPointOrOrigin(0);
  CDiagramLine::SetRect(CRect(m_pt.x, m_pt.y - m_size.cy / 2, m_pt.x + m_size.cx, m_pt.y + m_size.cy));
}

// The band is two marker widths thick but is not lengthened past the ends. With a marker 8 wide,
// the segment from (10,20) to (60,20) gets the rectangle (10,12)-(60,28). The min and max calls
// keep it normalized whichever way the segment runs, as PtInRect needs.
BOOL CPipeLineSegment::GetSegmentBand(int x1, int y1, int x2, int y2, CRect& rect) const {
  const int mw = GetMarkerSize().cx;
  if (x1 == x2) {
    rect = CRect(x1 - mw, std::min(y1, y2), x1 + mw, std::max(y1, y2));
    return TRUE;
  }
  if (y1 == y2) {
    rect = CRect(std::min(x1, x2), y1 - mw, std::max(x1, x2), y1 + mw);
    return TRUE;
  }
  return FALSE;
}

// Slanted segments have no band and so never match here. PtInRect leaves out the right and bottom
// edges of each band.
BOOL CPipeLineSegment::IsOnSegment(int x, int y) const {
  CArray<CPoint, CPoint> points;
  Vertices(points);
  for (INT_PTR i = 0; i + 1 < points.GetSize(); i++) {
    CRect band;
    if (GetSegmentBand(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, band) && band.PtInRect(CPoint(x, y)))
      return TRUE;
  }
  return FALSE;
}

int CPipeLineSegment::GetHitCode(CPoint point) const {
  (void)CDiagramLine::GetHitCode(point);
  int nResult = HIT_NONE;
  const CRect rect = GetRect();
  // The array is passed through LineDDA to HitTest: the point's x and y, then a flag read back
  // afterwards. It must stay alive for the whole LineDDA call, which runs the callback before it
  // returns.
  int data[3] = {point.x, point.y, FALSE};
  LineDDA(rect.left, rect.top, rect.right, rect.bottom, HitTest, reinterpret_cast<LPARAM>(data));
  if (data[2]) nResult = HIT_BODY;
  // The marker tests come after the body test so that a marker overrides HIT_BODY where the two
  // overlap.
  for (int i = 0; i < static_cast<int>(m_PointList.GetCount()); i++)
    if (GetVertexMarkerRect(i).PtInRect(point)) nResult = HIT_TOP_LEFT;
  if (GetLabelMarkerRect().PtInRect(point)) nResult = HIT_TOP_LEFT;
  return nResult;
}

// Differs from the overload above in that it first converts the point through the editor, and also
// accepts the bands of the segments and a wide box around the rectangle's centre. The tests run
// from weakest to strongest, each later match replacing the result.
int CPipeLineSegment::GetHitCode(const CPoint& pointIn, const CRect& rectIn) const {
  CPoint point = pointIn;
  if (g_pDrawEquipmentEditor != nullptr) {
    g_pDrawEquipmentEditor->ScreenToVirtual(point);
    const double dbZoom = g_pDrawEquipmentEditor->GetZoom();
    // The cast drops the fraction: at zoom 1.5 the point (7,3) becomes (10,4).
    if (dbZoom != 1) point = CPoint(static_cast<int>(point.x * dbZoom), static_cast<int>(point.y * dbZoom));
  }
  CRect rect = rectIn;
  // The swap follows the entity's own orientation, not that of the rectangle passed in, so the
  // diagonal given to LineDDA runs in the direction the entity implies.
  if (GetBottom() < GetTop()) std::swap(rect.top, rect.bottom);
  if (GetRight() < GetLeft()) std::swap(rect.left, rect.right);
  int data[3] = {point.x, point.y, FALSE};
  LineDDA(rect.left, rect.top, rect.right, rect.bottom, HitTest, reinterpret_cast<LPARAM>(data));
  int nResult = data[2] ? HIT_BODY : HIT_NONE;
  for (int i = 0; i < static_cast<int>(m_PointList.GetCount()); i++)
    if (GetVertexMarkerRect(i).PtInRect(point)) nResult = HIT_TOP_LEFT;
  if (GetLabelMarkerRect().PtInRect(point)) nResult = HIT_TOP_LEFT;
  const CSize marker = GetMarkerSize();
  const CPoint centre = rect.CenterPoint();
  // With a marker of 8 by 8 this box reaches 40 to the left and right of the centre and 16 above
  // and below it, a larger target than the label marker.
  const CRect around(centre.x - 10 * (marker.cx / 2), centre.y - 4 * (marker.cy / 2), centre.x + 10 * (marker.cx / 2),
                     centre.y + 4 * (marker.cy / 2));
  if (around.PtInRect(point)) nResult = HIT_TOP_LEFT;
  if (IsOnSegment(point.x, point.y)) nResult = HIT_TOP_LEFT;
  return nResult;
}

void CPipeLineSegment::DrawSelectionMarkers(CDC* pDC, CRect /*rect*/) const {
  if (pDC == nullptr) return;
  pDC->SelectStockObject(BLACK_BRUSH);
  for (int i = 0; i < static_cast<int>(m_PointList.GetCount()); i++) pDC->Rectangle(GetVertexMarkerRect(i));
  pDC->Rectangle(GetLabelMarkerRect());
}

void CPipeLineSegment::Draw(CDC* pDC, CRect /*rect*/) {
  if (pDC == nullptr) return;
  COLORREF crPen = RGB(0, 0, 0);
  if (m_nColorMode == 1) crPen = RGB(0, 90, 245);
  else if (m_nColorMode == 2) crPen = RGB(255, 0, 0);
  CPen pen;
  // The width stays 1 because GDI draws dashed and dotted styles of such pens only at that width.
  pen.CreatePen(m_nPenStyle, 1, crPen);
  CPen* pOld = pDC->SelectObject(&pen);
  pDC->SelectStockObject(BLACK_BRUSH);
  CArray<CPoint, CPoint> points;
  Vertices(points);
  if (points.IsEmpty()) {
    // The old pen must go back before this return too: the local pen is destroyed on leaving, and
    // GDI does not delete an object that is still selected.
    pDC->SelectObject(pOld);
    return;
  }
  pDC->Polyline(points.GetData(), static_cast<int>(points.GetSize()));
  pDC->SelectObject(pOld);
  pDC->SelectStockObject(BLACK_PEN);
  if (m_bShowLabel && !GetTitle().IsEmpty()) {
    const double z = GetZoom();
    const int ch = CharCell(z);
    sd::CFontGuard font(pDC, z, 12);
    const CPoint a = LabelPointOrOrigin(0);
    const int nLen = GetTitle().GetLength();
    // The box is one character cell wide for each character and centred on the label point. At
    // zoom 1 a title of 10 characters at x = 200 spans 140 to 260, with its bottom one pixel above
    // the line.
    const int nLeft = a.x - nLen * ch / 2;
    sd::DrawBox(pDC, GetTitle(), CRect(nLeft, a.y - sd::Scaled(12, z) - 1, nLeft + nLen * ch, a.y - 1), sd::kCentredLine);
  }
}

// Returns the first of equally short segments, with its vertices in list order. The start value is
// also a limit: a segment of that length or more is not considered. ptA and ptB are written only
// when TRUE is returned.
BOOL CPipeLineSegment::ShortestSegment(CPoint& ptA, CPoint& ptB) const {
  CArray<CPoint, CPoint> points;
  Vertices(points);
  if (points.GetSize() < 2) return FALSE;
  double dbBest = 9999999;
  bool bFound = false;
  for (INT_PTR i = 0; i + 1 < points.GetSize(); i++) {
    const double dbLength = SegmentLength(points[i], points[i + 1]);
    if (dbLength < dbBest) {
      dbBest = dbLength;
      ptA = points[i];
      ptB = points[i + 1];
      bFound = true;
    }
  }
  return bFound ? TRUE : FALSE;
}

namespace {

double SegmentAngle(CPoint a, CPoint b) {
  if (std::fabs(static_cast<double>(b.x - a.x)) <= 0.00001) return 0;
  return std::atan(static_cast<double>((b.y - a.y) / (b.x - a.x)));
}

}  // namespace

BOOL CPipeLineSegment::GetShortestSegmentLeft(double& dbAngle, CPoint& pt) const {
  CPoint a, b;
  if (!ShortestSegment(a, b)) return FALSE;
  // The point is the end with the larger x; on a vertical segment it is the later vertex.
  pt = a.x > b.x ? a : b;
  dbAngle = SegmentAngle(a, b);
  return TRUE;
}

BOOL CPipeLineSegment::GetShortestSegmentRight(double& dbAngle, CPoint& pt) const {
  CPoint a, b;
  if (!ShortestSegment(a, b)) return FALSE;
  // The mirror case takes the end with the smaller x, and again the later vertex on a vertical
  // segment.
  pt = a.x < b.x ? a : b;
  dbAngle = SegmentAngle(a, b);
  return TRUE;
}

BOOL CPipeLineSegment::GetLastHorizontalSegment(double& dbAngle, CPoint& pt) const {
  CArray<CPoint, CPoint> points;
  Vertices(points);
  if (points.GetSize() < 2) return FALSE;
  for (INT_PTR i = points.GetSize() - 2; i >= 0; i--) {
    const CPoint a = points[i];
    const CPoint b = points[i + 1];
    if (a.y != b.y) continue;
    pt = a.x > b.x ? a : b;
    dbAngle = 0;
    return TRUE;
  }
  return TRUE;
}

// ---- The pipe of a node ----

CPipeLineEntity::CPipeLineEntity(CList<CPoint, CPoint>& points, CEquipmentMap* pMap, int nPipeKind)
    : m_nPipeKind(nPipeKind), m_pMap(pMap) {
  // m_pPipe stays null without a node, or when a non-zero kind is asked of a node that is not an
  // AHU box. The label methods then return empty texts and Draw shows the bare line. The type
  // check is what makes the static_cast to CAHUBoxMap valid.
  if (pMap != nullptr) {
    if (nPipeKind == 0)
      m_pPipe = &pMap->pipe;
    else if (pMap->getType() == EQUIPMENT_AHUBOX)
      m_pPipe = &static_cast<CAHUBoxMap*>(pMap)->OutPipe;
  }
  m_nKind = 4;
  SetMinimumSize(CSize(-1, -1));
  SetType(L"PIPELINE");
  SetTitle(CString());
  // Appends copies of the points, so the caller keeps its own list.
  m_PointList.AddTail(&points);
  // The size and the vertices must be set before SetRectAtLabelPoint, which reads both.
  m_size = CSize(50, 24);
  SetConstraints(CSize(50, 24), CSize(50, 24));
  SetRectAtLabelPoint();
  m_bShowLabel = 1;
  m_nColorMode = 0;
  {
    // The inner block ends the life of the resource object as soon as the dialog is constructed.
    HTempResource resource(L"Corsel.dll");
    m_pDlg = new CEditPipeDlg(pMap, nPipeKind, nullptr);
  }
  SetPropertyDialog(m_pDlg, IDD_EDIT_PIPE);
  // This comes last, so the dialog has been given the original kind 0 while drawing and labelling
  // use 2. m_pPipe still points to the node's own pipe.
  if (nPipeKind == 0 && pMap != nullptr && IsAhuSystemMp2(pMap)) m_nPipeKind = 2;
}

CPipeLineEntity::~CPipeLineEntity() {
  // Detaches the dialog from the base class first, so that the base is not left holding a pointer
  // to the object deleted below.
  SetPropertyDialog(nullptr, 0);
  if (m_pDlg != nullptr) {
    if (m_pDlg->GetSafeHwnd() != nullptr) m_pDlg->DestroyWindow();
    delete m_pDlg;
    m_pDlg = nullptr;
  }
  m_pMap = nullptr;
}

void CPipeLineEntity::GetJointLabels(CStringArray& arStart, CStringArray& arEnd, int& nDown) const {
  arStart.RemoveAll();
  arEnd.RemoveAll();
  nDown = 0;
  if (m_pPipe == nullptr) return;
  CStringArray arModels;
  DOWNPIPE down = DOWNPIPE_NONE;
  auto add = [&arModels](CStringArray& arTo, const wchar_t* szPrefix) {
    for (INT_PTR i = 0; i < arModels.GetSize(); i++) arTo.Add(szPrefix + arModels[i]);
  };
  // The order of these calls fixes the order of the labels: gas, high-pressure gas, liquid. One
  // direction variable is passed to all three start calls, and nDown takes the value it holds
  // after the last.
  m_pPipe->GetStartGasZjtText(arModels, down);
  add(arStart, L"G: ");
  m_pPipe->GetStartHighGasZjtText(arModels, down);
  add(arStart, L"HG: ");
  m_pPipe->GetStartLiquidZjtText(arModels, down);
  add(arStart, L"L: ");
  nDown = static_cast<int>(down);
  m_pPipe->GetEndGasZjtText(arModels);
  add(arEnd, L"G: ");
  // The end high-pressure-gas joints are named as the start ones are.
  m_pPipe->GetEndHighGasZjtText(arModels);
  add(arEnd, L"HG: ");
  m_pPipe->GetEndLiquidZjtText(arModels);
  add(arEnd, L"L: ");
}

void CPipeLineEntity::GetLabelTexts(CString& szLength, CString& szDiameter, CString& szNote) const {
  szLength.Empty();
  szDiameter.Empty();
  szNote.Empty();
  if (m_pPipe == nullptr) return;
  const PIPE& p = *m_pPipe;
  // The list's separator cannot be read as the decimal mark of the length
  // or the size before it.
  const CString szSeparator = ShownListSeparator();
  szLength.Format(L"(%d)%s%s%s%d", p.m_nNo, ToDisplayNumber(ConvertLengthFromMetre(p.m_dbLength), 1).GetString(),
                  GetLengthUnitText(0).GetString(), szSeparator.GetString(), p.m_nBowCount);
  const CString szGas = ShownPipeSize(p.m_szGasPipe);
  const CString szLiquid = ShownPipeSize(p.m_szLiquitPipe);
  // The cases are ordered: a usable second gas size gives three sizes, no gas size at all gives
  // the liquid alone, and otherwise gas and liquid are joined. A kind-2 pipe in that last case
  // keeps only the liquid here and moves its gas size to the note.
  if (GetDNValue(p.m_szGasPipe1) > 0) {
    szDiameter.Format(L"%s%s%s%s%s", ShownPipeSize(p.m_szGasPipe1).GetString(), szSeparator.GetString(),
                      szGas.GetString(), szSeparator.GetString(), szLiquid.GetString());
  } else if (p.m_szGasPipe.IsEmpty() && p.m_szGasPipe1.IsEmpty()) {
    szDiameter.Format(L"%s", szLiquid.GetString());
  } else if (m_nPipeKind != 2) {
    szDiameter.Format(L"%s%s%s", szGas.GetString(), szSeparator.GetString(), szLiquid.GetString());
  } else {
    szDiameter.Format(L"%s", szLiquid.GetString());
    szNote.Format(L"%s(%s)", szGas.GetString(), TranslateString(L"\"To IU\"").GetString());
  }
  // With neither a main gas size nor a liquid size, the formats above could leave bare separators,
  // so the text is cleared.
  if (p.m_szGasPipe.IsEmpty() && p.m_szLiquitPipe.IsEmpty()) szDiameter.Empty();
}

void CPipeLineEntity::GetDrawnPoints(double dbZoom, CArray<CPoint, CPoint>& points) const {
  points.RemoveAll();
  for (POSITION pos = m_PointList.GetHeadPosition(); pos != nullptr;) {
    const CPoint pt = m_PointList.GetNext(pos);
    // Uses floor rather than a plain cast so that negative coordinates round to the nearest pixel
    // as well: at zoom 0.9, x = -3 gives -2.7 and then -3, where adding 0.5 and casting would give
    // -2.
    points.Add(CPoint(static_cast<int>(std::floor(dbZoom * pt.x + 0.5)),
                      static_cast<int>(std::floor(dbZoom * pt.y + 0.5))));
  }
}

void CPipeLineEntity::GetDrawnPath(double dbZoom, const CStringArray& arStart, const CStringArray& arEnd,
                                   CArray<CPoint, CPoint>& path) const {
  path.RemoveAll();
  CArray<CPoint, CPoint> points;
  GetDrawnPoints(dbZoom, points);
  if (points.IsEmpty()) return;
  const CPoint v0 = points[0];
  const CPoint vn = points[points.GetSize() - 1];
  if (!arStart.IsEmpty()) {
    // The marker strokes lead into the first vertex, and those at the other end lead out of the
    // last, so the whole path can be drawn as one polyline.
    for (CPoint pt : {CPoint(v0.x, v0.y), CPoint(v0.x, v0.y - 3), CPoint(v0.x + 3, v0.y - 3), CPoint(v0.x + 3, v0.y),
                      CPoint(v0.x, v0.y + 1)})
      path.Add(pt);
  }
  path.Append(points);
  if (!arEnd.IsEmpty()) {
    for (CPoint pt : {CPoint(vn.x, vn.y + 1), CPoint(vn.x + 3, vn.y), CPoint(vn.x + 3, vn.y - 3), CPoint(vn.x, vn.y - 3),
                      CPoint(vn.x, vn.y)})
      path.Add(pt);
  }
}

CPipeLineEntity::LabelLayout CPipeLineEntity::GetLabelLayout(double z) const {
  LabelLayout layout;
  GetJointLabels(layout.arStart, layout.arEnd, layout.nDown);
  GetLabelTexts(layout.szLength, layout.szDiameter, layout.szNote);
  CArray<CPoint, CPoint> path;
  GetDrawnPath(z, layout.arStart, layout.arEnd, path);
  // Leaves before points[0] is read; the texts are filled in but the boxes stay empty.
  if (path.IsEmpty()) return layout;
  CArray<CPoint, CPoint> points;
  GetDrawnPoints(z, points);
  const CPoint v0 = points[0];
  const CPoint vn = points[points.GetSize() - 1];
  const int ch = CharCell(z);
  const int half = static_cast<int>(ch * 0.5);
  const int nLen = std::max(layout.szLength.GetLength(), layout.szDiameter.GetLength());
  const int nWidth = nLen * ch;
  CPoint a(0, 0);
  // Half the text width is the minimum for preferring the last segment: 20 characters at zoom 1
  // are 240 wide, so it must be longer than 120. The fallback is reached only when no joint
  // markers are drawn, since each marker adds non-vertical strokes to the path.
  if (!LabelPointOf(path, a, static_cast<int>(nWidth * 0.5))) a = LabelPointOrOriginOf(points, 0);
  layout.ptLabel = a;
  const int nLeft = a.x - nLen * ch / 2;
  const CRect d(nLeft, a.y - sd::Scaled(12, z) - 2, nLeft + nLen * ch, a.y - 2);
  layout.rcDiameter = d;
  if (m_nPipeKind == 2) {
    CRect n;
    // The note gets a wider box than the sizes: a diameter box from 100 to 200 gives a note box
    // from 50 to 275.
    n.left = static_cast<int>(d.left - 0.5 * d.Width());
    n.bottom = d.top - 1;
    n.top = n.bottom - sd::Scaled(12, z);
    n.right = static_cast<int>(n.left + 1.5 * (d.right - n.left));
    layout.rcNote = n;
  }
  layout.rcLength = CRect(d.left, a.y + 1, d.right, a.y + 1 + sd::Scaled(12, z));

  if (!layout.arStart.IsEmpty()) {
    // Only the first label is counted, at half a cell for each character. This is an estimate that
    // FitLabelLayout replaces with measured widths.
    const int nBoxWidth = layout.arStart[0].GetLength() * half;
    if (layout.nDown == 1) {
      // Up and to the right of the first vertex, stacking upward.
      int nBottom = a.y + 2 - sd::Scaled(31, z);
      for (INT_PTR i = 0; i < layout.arStart.GetSize(); i++) {
        const int nTop = nBottom - sd::Scaled(11, z);
        layout.arStartBoxes.Add(CRect(v0.x, nTop, v0.x + nBoxWidth, nBottom));
        nBottom = nTop - 1;
      }
      const CRect& first = layout.arStartBoxes[0];
      layout.arStartLeader.Add(v0);
      layout.arStartLeader.Add(CPoint(first.left, first.bottom));
      layout.arStartLeader.Add(CPoint(first.right, first.bottom));
    } else {
      // Down and to the left, stacking downward; the leader under the last label.
      int nTop = v0.y + sd::Scaled(31, z) + 1;
      for (INT_PTR i = 0; i < layout.arStart.GetSize(); i++) {
        const int nBottom = nTop + sd::Scaled(11, z);
        layout.arStartBoxes.Add(CRect(v0.x - nBoxWidth, nTop, v0.x, nBottom));
        nTop = nBottom + 1;
      }
      const CRect& last = layout.arStartBoxes[layout.arStartBoxes.GetSize() - 1];
      layout.arStartLeader.Add(v0);
      layout.arStartLeader.Add(CPoint(last.right, last.bottom));
      layout.arStartLeader.Add(CPoint(last.left, last.bottom));
    }
  }
  if (!layout.arEnd.IsEmpty()) {
    const int nBoxWidth = layout.arEnd[0].GetLength() * half;
    int nBottom = vn.y - sd::Scaled(31, z) + 1;
    for (INT_PTR i = 0; i < layout.arEnd.GetSize(); i++) {
      const int nTop = nBottom - sd::Scaled(11, z);
      layout.arEndBoxes.Add(CRect(vn.x - nBoxWidth, nTop, vn.x, nBottom));
      nBottom = nTop - 1;
    }
    const CRect& first = layout.arEndBoxes[0];
    layout.arEndLeader.Add(vn);
    layout.arEndLeader.Add(CPoint(first.right, first.bottom));
    layout.arEndLeader.Add(CPoint(first.left, first.bottom));
  }
  return layout;
}

namespace {

// Measures with the font currently selected on the device, so the label font must be selected
// before the call. The 2 pixels are spare room beside the text.
int WidestText(CDC* pDC, const CStringArray& arTexts) {
  int nWidest = 0;
  for (INT_PTR i = 0; i < arTexts.GetSize(); i++) nWidest = std::max<int>(nWidest, pDC->GetTextExtent(arTexts[i]).cx);
  return nWidest + 2;
}

// The symbols of the piping diagram as they are drawn at the zoom.
std::vector<CRect> SymbolBodies(double z) {
  std::vector<CRect> bodies;
  CContainer* pObjects = g_pDrawEquipmentEditor != nullptr ? g_pDrawEquipmentEditor->GetDiagramEntityContainer() : nullptr;
  // Without an editor there are no symbols to avoid, so the end labels keep their place on the
  // left.
  if (pObjects == nullptr) return bodies;
  for (int i = 0; i < pObjects->GetSize(); i++) {
    CEntity* pObject = pObjects->GetAt(i);
    if (dynamic_cast<CPipeLineSegment*>(pObject) != nullptr || pObject->GetType() != L"EQUIPMENT") continue;
    bodies.emplace_back(static_cast<int>(z * pObject->GetLeft() + 0.5), static_cast<int>(z * pObject->GetTop() + 0.5),
                        static_cast<int>(z * pObject->GetRight() + 0.5),
                        static_cast<int>(z * pObject->GetBottom() + 0.5));
  }
  return bodies;
}

// IntersectRect reports no overlap for rectangles that only share an edge, so a label may touch a
// symbol.
bool MeetsAny(const CRect& rc, const std::vector<CRect>& bodies) {
  for (const CRect& body : bodies) {
    CRect both;
    if (both.IntersectRect(&rc, &body)) return true;
  }
  return false;
}

}  // namespace

// Expects a layout made by GetLabelLayout at the current zoom, because it rebuilds the path at
// GetZoom() and looks for layout.ptLabel on it. The joint boxes keep their starting edge and are
// stacked again from there.
void CPipeLineEntity::FitLabelLayout(CDC* pDC, LabelLayout& layout) const {
  if (pDC == nullptr || m_PointList.IsEmpty()) return;
  const double z = GetZoom();
  TEXTMETRIC tm{};
  pDC->GetTextMetrics(&tm);
  // The lower bound equals the spacing GetLabelLayout uses, a box plus its one-pixel gap, so a
  // small font never packs the lines closer than that.
  const int h = std::max<int>(tm.tmHeight, sd::Scaled(11, z) + 1);
  CArray<CPoint, CPoint> points;
  GetDrawnPoints(z, points);
  const CPoint v0 = points[0];
  const CPoint vn = points[points.GetSize() - 1];
  if (!layout.arStartBoxes.IsEmpty()) {
    const int w = std::max(WidestText(pDC, layout.arStart), layout.arStartBoxes[0].Width());
    // This must be a copy: the loops below overwrite box 0 while its old edge still anchors every
    // box.
    const CRect first = layout.arStartBoxes[0];
    const INT_PTR n = layout.arStartBoxes.GetSize();
    layout.arStartLeader.RemoveAll();
    layout.arStartLeader.Add(v0);
    if (layout.nDown == 1) {
      for (INT_PTR i = 0; i < n; i++)
        layout.arStartBoxes[i] = CRect(v0.x, first.bottom - static_cast<int>(i + 1) * h, v0.x + w,
                                       first.bottom - static_cast<int>(i) * h);
      layout.arStartLeader.Add(CPoint(v0.x, first.bottom));
      layout.arStartLeader.Add(CPoint(v0.x + w, first.bottom));
    } else {
      for (INT_PTR i = 0; i < n; i++)
        layout.arStartBoxes[i] = CRect(v0.x - w, first.top + static_cast<int>(i) * h, v0.x,
                                       first.top + static_cast<int>(i + 1) * h);
      const int nBottom = first.top + static_cast<int>(n) * h;
      layout.arStartLeader.Add(CPoint(v0.x, nBottom));
      layout.arStartLeader.Add(CPoint(v0.x - w, nBottom));
    }
  }
  if (!layout.arEndBoxes.IsEmpty()) {
    const int w = std::max(WidestText(pDC, layout.arEnd), layout.arEndBoxes[0].Width());
    const int nBottom = layout.arEndBoxes[0].bottom;
    const INT_PTR n = layout.arEndBoxes.GetSize();
    const int nTop = nBottom - static_cast<int>(n) * h;
    const std::vector<CRect> bodies = SymbolBodies(z);
    // The whole stack is tested as one rectangle on each side. If both sides would cover a symbol,
    // it stays on the left.
    const bool bRight = MeetsAny(CRect(vn.x - w, nTop, vn.x, nBottom), bodies) &&
                        !MeetsAny(CRect(vn.x, nTop, vn.x + w, nBottom), bodies);
    const int nLeft = bRight ? vn.x : vn.x - w;
    for (INT_PTR i = 0; i < n; i++)
      layout.arEndBoxes[i] =
          CRect(nLeft, nBottom - static_cast<int>(i + 1) * h, nLeft + w, nBottom - static_cast<int>(i) * h);
    layout.arEndLeader.RemoveAll();
    layout.arEndLeader.Add(vn);
    // Either way this point lies at vn.x, so the leader runs vertically from the vertex and then
    // along the bottom of the labels.
    layout.arEndLeader.Add(CPoint(bRight ? nLeft : nLeft + w, nBottom));
    layout.arEndLeader.Add(CPoint(bRight ? nLeft + w : nLeft, nBottom));
  }
  // The segment the diameter stands on: the one whose middle is the label point.
  layout.arDiameterLines.RemoveAll();
  layout.arDiameterBoxes.RemoveAll();
  if (layout.szDiameter.IsEmpty()) return;
  CArray<CPoint, CPoint> path;
  GetDrawnPath(z, layout.arStart, layout.arEnd, path);
  int nRoom = 0;
  for (INT_PTR i = 0; i + 1 < path.GetSize(); i++) {
    const CPoint a = path[i], b = path[i + 1];
    // Exact comparison works because the label point was computed with the same integer halving on
    // the same path. A vertical segment gives a room of 0, which turns line breaking off below.
    if (CPoint((a.x + b.x) / 2, (a.y + b.y) / 2) == layout.ptLabel) nRoom = std::max<int>(nRoom, std::abs(b.x - a.x));
  }
  const CString szSeparator = ShownListSeparator();
  const int nWidth = pDC->GetTextExtent(layout.szDiameter).cx;
  // The 4 pixels are a margin: a text 90 wide stays on one line with a room of 94 and is broken at
  // 93.
  if (nRoom > 0 && nWidth + 4 > nRoom && layout.szDiameter.Find(szSeparator) >= 0) {
    CString szMark = szSeparator;
    szMark.TrimRight();
    int nStart = 0;
    for (;;) {
      const int nAt = layout.szDiameter.Find(szSeparator, nStart);
      if (nAt < 0) {
        layout.arDiameterLines.Add(layout.szDiameter.Mid(nStart));
        break;
      }
      // Each line but the last keeps the separator without its trailing blanks: with ", " as
      // separator, "A, B, C" becomes "A,", "B," and "C".
      layout.arDiameterLines.Add(layout.szDiameter.Mid(nStart, nAt - nStart) + szMark);
      nStart = nAt + szSeparator.GetLength();
    }
  } else {
    layout.arDiameterLines.Add(layout.szDiameter);
  }
  const INT_PTR nLines = layout.arDiameterLines.GetSize();
  for (INT_PTR i = 0; i < nLines; i++) {
    CRect box = layout.rcDiameter;
    // The last line stays in rcDiameter and earlier ones go above it: three lines at a height of
    // 15 move by -30, -15 and 0. The note moves by the same 30 to stay on top.
    box.OffsetRect(0, -static_cast<int>(nLines - 1 - i) * h);
    layout.arDiameterBoxes.Add(box);
  }
  if (nLines > 1) layout.rcNote.OffsetRect(0, -static_cast<int>(nLines - 1) * h);
}

void CPipeLineEntity::Draw(CDC* pDC, CRect /*rect*/) {
  if (pDC == nullptr || m_PointList.IsEmpty()) return;
  const double z = GetZoom();
  LabelLayout layout = GetLabelLayout(z);
  CArray<CPoint, CPoint> path;
  GetDrawnPath(z, layout.arStart, layout.arEnd, path);
  CPen pen;
  pen.CreatePen(PS_SOLID, m_nPipeKind == 2 ? 4 : 1, RGB(0, 0, 0));
  CPen* pOld = pDC->SelectObject(&pen);
  pDC->SelectStockObject(BLACK_BRUSH);
  pDC->Polyline(path.GetData(), static_cast<int>(path.GetSize()));
  pDC->SelectObject(pOld);
  if (!m_bShowLabel) return;
  // A pipe without a record has both texts empty and ends here, with only its line drawn.
  if (layout.szLength.IsEmpty() && layout.szDiameter.IsEmpty()) return;

  // The font has to be selected before FitLabelLayout, which measures the texts on this device.
  sd::CFontGuard font(pDC, z, 12, FW_THIN);
  FitLabelLayout(pDC, layout);
  for (INT_PTR i = 0; i < layout.arDiameterLines.GetSize(); i++)
    sd::DrawBox(pDC, layout.arDiameterLines[i], layout.arDiameterBoxes[i], sd::kCentredLine);
  if (m_nPipeKind == 2) sd::DrawBox(pDC, layout.szNote, layout.rcNote, sd::kCentredLine);
  sd::DrawBox(pDC, layout.szLength, layout.rcLength, sd::kCentredLine);
  auto leader = [pDC](const CArray<CPoint, CPoint>& points) {
    if (points.GetSize() < 3) return;
    pDC->MoveTo(points[0]);
    pDC->LineTo(points[1]);
    pDC->LineTo(points[2]);
  };
  for (INT_PTR i = 0; i < layout.arStartBoxes.GetSize(); i++)
    sd::DrawBox(pDC, layout.arStart[i], layout.arStartBoxes[i], sd::kLeftLine);
  leader(layout.arStartLeader);
  for (INT_PTR i = 0; i < layout.arEndBoxes.GetSize(); i++)
    sd::DrawBox(pDC, layout.arEnd[i], layout.arEndBoxes[i], sd::kLeftLine);
  leader(layout.arEndLeader);
}

// Uses the scaled vertices, where the base class uses the stored ones, so that the markers sit on
// the line as drawn at the current zoom.
void CPipeLineEntity::DrawSelectionMarkers(CDC* pDC, CRect /*rect*/) const {
  if (pDC == nullptr) return;
  CArray<CPoint, CPoint> points;
  GetDrawnPoints(GetZoom(), points);
  pDC->SelectStockObject(BLACK_BRUSH);
  for (INT_PTR i = 0; i < points.GetSize(); i++) pDC->Rectangle(SquareAround(points[i], GetMarkerSize()));
  pDC->Rectangle(SquareAround(LabelPointOrOriginOf(points, 0), GetMarkerSize()));
}

namespace {

// Projects the point onto the segment and clamps the position to its ends. For (13,4) and the
// segment (0,0)-(10,0), t is 1.3, clamped to 1, and the distance is 5. A segment of zero length
// gives the distance to its single point. dbLength holds the squared length.
double DistanceToSegment(CPoint pt, CPoint a, CPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double dbLength = dx * dx + dy * dy;
  const double t = dbLength > 0 ? std::clamp(((pt.x - a.x) * dx + (pt.y - a.y) * dy) / dbLength, 0.0, 1.0) : 0.0;
  return std::hypot(pt.x - (a.x + t * dx), pt.y - (a.y + t * dy));
}

// How far from its label point a pipe's texts reach at most, in diagram units
// (a label of forty characters, a size and a note line above the point).
constexpr int kLabelReachX = 260;
constexpr int kLabelReachY = 60;

double DistanceToBox(CPoint pt, CRect rc) {
  rc.NormalizeRect();
  // An empty box counts as infinitely far, so the unset note box of a pipe that is not kind 2
  // cannot attract points near the origin.
  if (rc.IsRectEmpty()) return std::numeric_limits<double>::infinity();
  const double dx = std::max({static_cast<double>(rc.left - pt.x), 0.0, static_cast<double>(pt.x - rc.right)});
  const double dy = std::max({static_cast<double>(rc.top - pt.y), 0.0, static_cast<double>(pt.y - rc.bottom)});
  return std::hypot(dx, dy);
}

}  // namespace

// Takes the smallest distance to the segments, the label rectangle and the text boxes, and gives
// infinity for a pipe without vertices. The layout is built only for points near m_pt, which
// spares formatting the texts of distant pipes.
double CPipeLineEntity::DistanceTo(CPoint ptDiagram) const {
  double dbBest = std::numeric_limits<double>::infinity();
  CArray<CPoint, CPoint> points;
  Vertices(points);
  for (INT_PTR i = 0; i + 1 < points.GetSize(); i++)
    dbBest = std::min(dbBest, DistanceToSegment(ptDiagram, points[i], points[i + 1]));
  if (points.IsEmpty()) return dbBest;
  dbBest = std::min(dbBest, DistanceToBox(ptDiagram, GetRect()));
  // The texts stand around the label point, as they do at zoom 1, where the
  // picture's units are the diagram's; a point far from it is not on them.
  if (std::abs(ptDiagram.x - m_pt.x) > kLabelReachX || std::abs(ptDiagram.y - m_pt.y) > kLabelReachY)
    return dbBest;
  const LabelLayout layout = GetLabelLayout(1.0);
  for (const CRect& rc : {layout.rcDiameter, layout.rcNote, layout.rcLength})
    dbBest = std::min(dbBest, DistanceToBox(ptDiagram, rc));
  return dbBest;
}

// The rectangle matters only without an editor; with one, the answer depends on the point alone.
int CPipeLineEntity::GetHitCode(const CPoint& point, const CRect& rect) const {
  if (g_pDrawEquipmentEditor == nullptr) return CPipeLineSegment::GetHitCode(point, rect);
  return g_pDrawEquipmentEditor->GetObjectHitCode(this, point);
}
