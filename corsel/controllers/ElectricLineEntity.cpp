#include "ElectricLineEntity.h"

#include <cstdlib>
#include <vector>

#include "WiringDraw.h"

using wiring::Z;

CElectricLineEntity::CElectricLineEntity(CList<CPoint, CPoint>& points) {
  SetType(L"PIPELINE");
  SetTitle(CString());
  SetMinimumSize(CSize(-1, -1));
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

bool CElectricLineEntity::GetTitleAnchor(CPoint& pt) const {
  const std::vector<CPoint> v = ToVector(m_PointList);
  if (m_nPipeLineStyle == 1) {
    int nBest = -1;
    double dbBest = 0;
    for (size_t i = 0; i + 1 < v.size(); i++) {
      const double dx = v[i + 1].x - v[i].x, dy = v[i + 1].y - v[i].y;
      const double dbLength = dx * dx + dy * dy;
      if (nBest < 0 || dbLength < dbBest) {
        nBest = static_cast<int>(i);
        dbBest = dbLength;
      }
    }
    if (nBest < 0) return false;
    const CPoint a = v[nBest], b = v[nBest + 1];
    const bool bRight = m_nLabelSite == 0;
    pt = (a.x > b.x) == bRight ? a : b;
    return true;
  }
  if (m_bHasLabelPoint) {
    pt = m_ptLabel;
    return true;
  }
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
  if (m_nPipeLineStyle == 1 && m_nLabelSite == 0) {
    box = CRect(pt.x - 2 - Z(200, z), pt.y - Z(13, z), pt.x - 2, pt.y);
    nFormat = wiring::kRightBottom;
  } else if (m_nPipeLineStyle == 1) {
    box = CRect(pt.x + 2, pt.y - Z(13, z), pt.x + 2 + Z(120, z), pt.y);
  } else {
    const int nWidth = m_nPipeLineStyle == 2 ? Z(50, z) : Z(120, z);
    box = CRect(pt.x - 2 - nWidth, pt.y - Z(13, z), pt.x - 2, pt.y);
  }
  return true;
}

void CElectricLineEntity::Draw(CDC* pDC, CRect /*rect*/) {
  if (pDC == nullptr) return;
  const double z = GetZoom();
  if (m_nPipeLineStyle == 0 || m_nPipeLineStyle == 2) {
    m_nColorMode = 2;
    m_nPenStyle = PS_SOLID;
  } else {
    m_nPenStyle = PS_DASH;
  }
  {
    wiring::CWireFont font(pDC, 12, z);
    CRect box;
    UINT nFormat = 0;
    if (m_bLabel && GetTitleBox(z, box, nFormat)) wiring::Text(pDC, GetTitle(), box, nFormat, font.Height());
    if (m_nPipeLineStyle == 2 && !m_szLabelContent.IsEmpty() && !m_PointList.IsEmpty()) {
      const CPoint pt = m_PointList.GetTail();
      wiring::Text(pDC, m_szLabelContent, CRect(pt.x + 2, pt.y - Z(13, z), pt.x + 2 + Z(80, z), pt.y),
                   wiring::kLeftBottom, font.Height());
    }
  }
  COLORREF cr = RGB(0, 0, 0);
  if (m_nColorMode == 1) cr = RGB(0, 90, 245);
  else if (m_nColorMode == 2) cr = RGB(255, 0, 0);
  wiring::Lines(pDC, ToVector(m_PointList), cr, m_nPenStyle);
}
