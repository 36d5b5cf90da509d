/*
 * Draws one wiring line as a polyline, with its title and, for style 2, a second text at its end.
 * The style picks pen and colour and, unless a title place is set, where the title goes: an anchor
 * point is found on the line and a box built beside it. A set place is worked out from the line's
 * points and the measured text instead. Texts are painted first, the line last.
 */
#include "ElectricLineEntity.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "WiringDraw.h"

using wiring::Z;

CElectricLineEntity::CElectricLineEntity(CList<CPoint, CPoint>& points) {
  SetType(L"PIPELINE");
  SetTitle(CString());
  SetMinimumSize(CSize(-1, -1));
  // The points are copied, so the caller's list may change or go afterwards.
  for (POSITION pos = points.GetHeadPosition(); pos != nullptr;) m_PointList.AddTail(points.GetNext(pos));
  const CPoint ptFirst = m_PointList.IsEmpty() ? CPoint() : m_PointList.GetHead();
  SetRect(ptFirst.x, ptFirst.y, ptFirst.x, ptFirst.y);
  m_bShowLabel = 0;
}

namespace {

std::vector<CPoint> ToVector(const CList<CPoint, CPoint>& list) {
  std::vector<CPoint> points;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) points.push_back(list.GetNext(pos));
  return points;
}

}  // namespace

// Style 1 takes an end of the shortest segment. Other styles take the preset label point or,
// without one, the left end of the last level segment; a line with neither has no anchor and shows
// no title.
bool CElectricLineEntity::GetTitleAnchor(CPoint& pt) const {
  const std::vector<CPoint> v = ToVector(m_PointList);
  if (m_nPipeLineStyle == 1) {
    int nBest = -1;
    double dbBest = 0;
    for (size_t i = 0; i + 1 < v.size(); i++) {
      const double dx = v[i + 1].x - v[i].x, dy = v[i + 1].y - v[i].y;
      const double dbLength = dx * dx + dy * dy;
      // Squared lengths are enough to compare, and on a tie the earlier segment stays.
      if (nBest < 0 || dbLength < dbBest) {
        nBest = static_cast<int>(i);
        dbBest = dbLength;
      }
    }
    if (nBest < 0) return false;
    const CPoint a = v[nBest], b = v[nBest + 1];
    const bool bRight = m_nLabelSite == 0;
    // Site 0 picks the right-hand end, other sites the left-hand one. For a segment from x 100 to
    // 160, site 0 gives 160 and GetTitleBox then ends the text at 158.
    pt = (a.x > b.x) == bRight ? a : b;
    return true;
  }
  if (m_bHasLabelPoint) {
    pt = m_ptLabel;
    return true;
  }
  // Searches back from the end: (0,0), (50,0), (50,80), (120,80) gives (50,80).
  for (size_t i = v.size(); i-- > 1;) {
    if (v[i].y == v[i - 1].y) {
      pt = v[i].x < v[i - 1].x ? v[i] : v[i - 1];
      return true;
    }
  }
  return false;
}

bool CElectricLineEntity::GetTitleBox(double z, CRect& box, UINT& nFormat) const {
  CPoint pt;
  if (!GetTitleAnchor(pt)) return false;
  nFormat = wiring::kLeftBottom;
  const int nBottom = pt.y - wiring::kLineClear;
  if (m_nPipeLineStyle == 1 && m_nLabelSite == 0) {
    box = CRect(pt.x - 2 - Z(200, z), nBottom - Z(13, z), pt.x - 2, nBottom);
    nFormat = wiring::kRightBottom;
  } else if (m_nPipeLineStyle == 1) {
    box = CRect(pt.x + 2, nBottom - Z(13, z), pt.x + 2 + Z(120, z), nBottom);
  } else {
    const int nWidth = m_nPipeLineStyle == 2 ? Z(50, z) : Z(120, z);
    box = CRect(pt.x - 2 - nWidth, nBottom - Z(13, z), pt.x - 2, nBottom);
  }
  return true;
}

namespace {

// The box of a title in one of the places other than its style's, for the
// text in the font selected now; false when the line has too few points.
bool PlacedTitleBox(CDC* pDC, const std::vector<CPoint>& v, CElectricLineEntity::TitlePlace nPlace,
                    const CString& szTitle, double z, const std::vector<CRect>& arKeepClear, CRect& box,
                    UINT& nFormat) {
  // The places below read the second point as well as the last.
  if (v.size() < 2) return false;
  const int nWidth = pDC->GetTextExtent(szTitle).cx + 2;
  const int nLine = Z(13, z);
  switch (nPlace) {
    case CElectricLineEntity::TITLE_AFTER_START: {
      const CPoint a = v[0];
      const int y = a.y - wiring::kLineClear;
      const int nRoom = std::abs(v[1].x - a.x) - 4;
      // A title wider than the first segment is wrapped: a segment of 100 leaves room for 96, so a
      // title of 90 stays on one line and one of 150 breaks. A vertical first segment has no room
      // to wrap into and keeps one line.
      if (nWidth <= nRoom || nRoom <= 0) {
        box = CRect(a.x + 2, y - nLine, a.x + 2 + nWidth, y);
        nFormat = wiring::kLeftBottom;
        return true;
      }
      CRect measure(0, 0, nRoom, 0);
      pDC->DrawText(szTitle, &measure, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
      // The box grows upward by the measured height, so the last row stays just above the line.
      // The measured width can exceed the room when a single word is too long.
      box = CRect(a.x + 2, y - measure.Height(), a.x + 2 + std::max<int>(nRoom, measure.Width()), y);
      nFormat = DT_WORDBREAK | DT_NOPREFIX;
      return true;
    }
    case CElectricLineEntity::TITLE_BEFORE_END: {
      const CPoint b = v.back();
      const int y = b.y - wiring::kLineClear;
      box = CRect(b.x - 2 - nWidth, y - nLine, b.x - 2, y);
      nFormat = wiring::kRightBottom;
      CRect reach = box, both;
      // Grown by one so that boxes that merely touch count as meeting.
      reach.InflateRect(1, 1);
      const bool bMeets = std::any_of(arKeepClear.begin(), arKeepClear.end(),
                                      [&](const CRect& rc) { return both.IntersectRect(&reach, &rc) != FALSE; });
      // Goes one level deep only, since TITLE_ABOVE_END does no check of its own.
      if (bMeets) return PlacedTitleBox(pDC, v, CElectricLineEntity::TITLE_ABOVE_END, szTitle, z, {}, box, nFormat);
      return true;
    }
    case CElectricLineEntity::TITLE_LEFT_OF_BEND: {
      const int x = v[1].x;
      const int y = v.back().y - wiring::kLineClear;
      box = CRect(x - 2 - nWidth, y - nLine, x - 2, y);
      nFormat = wiring::kRightBottom;
      return true;
    }
    case CElectricLineEntity::TITLE_ABOVE_END: {
      const CPoint b = v.back();
      box = CRect(b.x, b.y - Z(19, z) - nLine, b.x + nWidth, b.y - Z(19, z));
      nFormat = wiring::kLeftBottom;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

void CElectricLineEntity::Draw(CDC* pDC, CRect /*rect*/) {
  if (pDC == nullptr) return;
  const double z = GetZoom();
  if (m_nPipeLineStyle == 0 || m_nPipeLineStyle == 2) {
    // Styles 0 and 2 are solid red whatever colour was set before; other styles are dashed and
    // keep their colour mode.
    m_nColorMode = 2;
    m_nPenStyle = PS_SOLID;
  } else {
    m_nPenStyle = PS_DASH;
  }
  {
    // Must be selected before PlacedTitleBox is called, which measures the title in the current
    // font.
    wiring::CWireFont font(pDC, 12, z);
    CRect box;
    UINT nFormat = 0;
    const bool bBox = m_nTitlePlace == TITLE_OF_STYLE
                          ? GetTitleBox(z, box, nFormat)
                          : PlacedTitleBox(pDC, ToVector(m_PointList), m_nTitlePlace, GetTitle(), z, m_arKeepClear,
                                           box, nFormat);
    if (m_bLabel && bBox) wiring::Text(pDC, GetTitle(), box, nFormat, font.Height());
    if (m_nPipeLineStyle == 2 && !m_szLabelContent.IsEmpty() && !m_PointList.IsEmpty()) {
      const CPoint pt = m_PointList.GetTail();
      const int y = pt.y - wiring::kLineClear;
      CRect rcContent(pt.x + 2, y - Z(13, z), pt.x + 2 + Z(80, z), y);
      // With more than two points the second one is a bend, and the text can start there instead
      // of past the end.
      if (m_bContentRightOfBend && m_PointList.GetCount() > 2) {
        const int x = m_PointList.GetAt(m_PointList.FindIndex(1)).x + 3;
        rcContent = CRect(x, y - Z(13, z), x + Z(80, z), y);
      }
      wiring::Text(pDC, m_szLabelContent, rcContent, wiring::kLeftBottom, font.Height());
    }
  }
  COLORREF cr = RGB(0, 0, 0);
  if (m_nColorMode == 1) cr = RGB(0, 90, 245);
  else if (m_nColorMode == 2) cr = RGB(255, 0, 0);
  wiring::Lines(pDC, ToVector(m_PointList), cr, m_nPenStyle);
}
