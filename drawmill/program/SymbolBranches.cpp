// The symbols of the branch nodes: the two-way joint, the four-way
// distributor box, the mode-selection box and the empty outlet. Each places
// its outlets, draws its pipes with their labels and passes the collection of
// terminal units on.
#include <algorithm>

#include "AHUGeoPlotter.h"
#include "EquipmentMap.h"
#include "Project.h"
#include "SymbolTools.h"

namespace {

// How far right of its port an outlet node is placed.
int OutletOffset(const CEquipmentMap* pNode) { return pNode->m_nStyle == 1 ? 1700 : 2000; }

// Outlets in use: the count, but never more than the box holds.
int OutletsInUse(int nCount, int nOutlets) { return std::clamp(nCount, 0, nOutlets); }

AcArray<AcGePoint3d> Points(std::initializer_list<AcGePoint3d> list) {
  AcArray<AcGePoint3d> points;
  for (const AcGePoint3d& pt : list) points.append(pt);
  return points;
}

// Pipe from a port straight down to the outlet's height and across to its inlet.
void DrawPortPipe(CEquipmentMap& self, CAHUGeoPlotter* pPlotter, const AcGePoint3d& ptPort, CEquipmentMap* pOutlet,
                  double dbMinX) {
  // The outlet must already be placed, since its inlet gives the height of the corner. LabelAnchor
  // puts the label at that corner, along the horizontal run.
  const AcArray<AcGePoint3d> points =
      Points({ptPort, AcGePoint3d(ptPort.x, pOutlet->m_ptInlet.y, 0.0), pOutlet->m_ptInlet});
  self.DrawPipeLabels(pPlotter, points, pOutlet, dbMinX, 0);
  pPlotter->DrawPolyline(points, 0);
}

// The joint's placement point of an outlet, on the farthest indoor unit's
// column when the project lines indoor units up.
AcGePoint3d AlignedPoint(CEquipmentMap& joint, CEquipmentMap* pOutlet, AcGePoint3d pt) {
  // Only indoor units are moved, and only in x, so the row worked out by the caller is kept.
  if (g_pProject != nullptr && g_pProject->m_nAlignInUnits == 1 && pOutlet->m_nStyle == 1 &&
      joint.GetUnitSystem() != nullptr)
    pt.x = joint.GetUnitSystem()->GetMaxInUnitX();
  return pt;
}

}  // namespace

// ---- two-way branch joint -----------------------------------------------------

void CMP2Map::PlaceAt(AcGePoint3d pt) {
  m_ptPosition = pt;
  // The left port hangs 75 below the right one, so the right port has to be set first.
  m_ptRightPort = MovePointRight(pt, 460);
  m_ptLeftPort = MovePointDown(m_ptRightPort, 75);
  m_ptInlet = pt;
}

void CMP2Map::LayoutChildren() {
  if (m_pRight != nullptr) {
    // A child is placed before it lays out its own children, because their points are measured
    // from the ports that PlaceAt sets.
    m_pRight->PlaceAt(AlignedPoint(*this, m_pRight, MovePointRight(m_ptRightPort, OutletOffset(m_pRight))));
    m_pRight->LayoutChildren();
  }
  if (m_pLeft != nullptr) {
    // The left branch starts below everything on the right, at 1000 per row. If the right side is
    // another joint with two indoor units, it counts 1 + 1 + 0.2 = 2.2 rows and the left outlet
    // goes 2200 below its port. An empty right side still takes one row.
    const AcGePoint3d b = MovePointDown(m_ptLeftPort, 1000 * GetNodeRows(m_pRight));
    m_pLeft->PlaceAt(AlignedPoint(*this, m_pLeft, MovePointRight(b, OutletOffset(m_pLeft))));
    m_pLeft->LayoutChildren();
  }
}

void CMP2Map::DrawPipes(CAHUGeoPlotter* pPlotter) {
  double m = m_ptRightPort.x;
  if (m_pLeft != nullptr) {
    const AcGePoint3d c1 = MovePointRight(m_ptLeftPort, 300);
    // The bend only goes down, by the size of the height difference, which relies on the left
    // outlet lying below its port.
    const AcGePoint3d c2 = MovePointDown(c1, std::abs(m_ptLeftPort.y - m_pLeft->m_ptInlet.y));
    const AcArray<AcGePoint3d> points = Points({m_ptLeftPort, c1, c2, m_pLeft->m_ptInlet});
    // The left pipe comes first because its vertical run, 300 right of the ports, sets the limit
    // for the right pipe's label too. That label then starts 80 beyond the run instead of across
    // it.
    m = std::max(m, c2.x);
    DrawPipeLabels(pPlotter, points, m_pLeft, m, 0);
    pPlotter->DrawPolyline(points, 0);
  }
  if (m_pRight != nullptr) {
    const AcArray<AcGePoint3d> points = Points({m_ptRightPort, m_pRight->m_ptInlet});
    DrawPipeLabels(pPlotter, points, m_pRight, m, 0);
    pPlotter->DrawPolyline(points, 0);
  }
}

void CMP2Map::DrawPipingSymbol(CAHUGeoPlotter* pPlotter) {
  pPlotter->DrawBlock(m_ptPosition, AcGeScale3d(1.0, 1.0, 1.0), L"MP2", GetBlockFile());
  CString szLabel;
  szLabel.Format(L"B%d", m_nNo);
  pPlotter->DrawTextW(MovePointUp(MovePointRight(m_ptPosition, 50), 150), 100.0, 0.0, szLabel);
}

void CMP2Map::CollectTerminals(CEquipmentMap* pStart, AcArray<CEquipmentMap*>& list) {
  if (pStart == this) return;
  // Right before left lists the terminals from top to bottom, the order in which the signal wiring
  // chains them.
  if (m_pRight != nullptr) m_pRight->CollectTerminals(pStart, list);
  if (m_pLeft != nullptr) m_pLeft->CollectTerminals(pStart, list);
}

double CMP2Map::GetNodeRows(CEquipmentMap* pNode) {
  // An empty side keeps one row free. The fractions added below are extra space under a nested
  // group: a distributor with three outlets in use takes 3.6 rows. Joints and mode boxes recurse
  // through their own row counts.
  if (pNode == nullptr) return 1;
  switch (pNode->m_nStyle) {
    case 1:
    case 5:
    case -1: return 1;
    case 3: return OutletsInUse(static_cast<CMP4Map*>(pNode)->m_nCount, 4) + 0.6;
    case 4: return static_cast<CMSMap*>(pNode)->GetRowCount() + 0.5;
    case 2: return static_cast<CMP2Map*>(pNode)->GetRowCount() + 0.2;
    default: return 0;
  }
}

double CMP2Map::GetRowCount() { return GetNodeRows(m_pRight) + GetNodeRows(m_pLeft); }

// ---- four-way distributor box ---------------------------------------------------

namespace {

void SetMP4Ports(CMP4Map& box) {
  // The position is the box centre and the ports sit on its bottom edge, numbered from right to
  // left: for a length of 1000 they lie at +300, +100, -100 and -300. Must run again whenever the
  // position changes.
  const AcGePoint3d b = MovePointDown(box.m_ptPosition, box.m_dbBoxHeight / 2);
  box.m_ptPort[0] = MovePointRight(b, 0.3 * box.m_dbBoxLength);
  box.m_ptPort[1] = MovePointRight(b, 0.1 * box.m_dbBoxLength);
  box.m_ptPort[2] = MovePointRight(b, -0.1 * box.m_dbBoxLength);
  box.m_ptPort[3] = MovePointRight(b, -0.3 * box.m_dbBoxLength);
}

void DrawMP4Box(CMP4Map& box, CAHUGeoPlotter* pPlotter) {
  // The block is scaled on a base of 1000, so a box 800 long is drawn at 0.8.
  pPlotter->DrawBlock(box.m_ptPosition, AcGeScale3d(box.m_dbBoxLength / 1000.0, box.m_dbBoxHeight / 1000.0, 1.0), L"In",
                      GetBlockFile());
  AcGePoint3d t =
      MovePointUp(MovePointRight(box.m_ptPosition, -0.45 * box.m_dbBoxLength), 0.15 * box.m_dbBoxHeight);
  CString szLabel;
  szLabel.Format(L"MP4(%d)", box.m_nNo);
  pPlotter->DrawTextW(t, 100.0, 0.0, szLabel);
  t = MovePointDown(t, 180);
  pPlotter->DrawTextW(t, 100.0, 0.0, box.m_szModel);
}

}  // namespace

void CMP4Map::PlaceAt(AcGePoint3d pt) {
  // The given point is the inlet on the left edge, so the centre lies half a length further right.
  // The ports are derived from the centre and must come after it.
  m_ptPosition = MovePointRight(pt, m_dbBoxLength / 2);
  m_ptInlet = pt;
  SetMP4Ports(*this);
  s_dbMP4ColumnX.x = std::max(s_dbMP4ColumnX.x, m_ptPosition.x);
}

void CMP4Map::AlignToColumn(AcGePoint3d ptColumn, int nType) {
  if (nType != 3) return;
  m_ptPosition.x = ptColumn.x;
  m_ptInlet.x = ptColumn.x - m_dbBoxLength / 2;
  SetMP4Ports(*this);
  // The ports have moved, so the outlets are placed again. That sets indoor units back to their
  // port-based x, so the unit column has to be aligned after the boxes.
  LayoutChildren();
}

void CMP4Map::LayoutChildren() {
  int nOffset = 400;
  for (int i = 0; i < OutletsInUse(m_nCount, 4); ++i) {
    if (m_pOutlet[i] == nullptr) continue;
    // The first outlet lies 400 below its port and each further one 1000 lower. As port 0 is the
    // rightmost, the deeper pipes of the ports to its left pass under the shorter ones without
    // crossing them. An empty slot takes no height, because the offset grows only for outlets that
    // exist.
    m_pOutlet[i]->PlaceAt(MovePointRight(MovePointDown(m_ptPort[i], nOffset), OutletOffset(m_pOutlet[i])));
    nOffset += 1000;
  }
}

void CMP4Map::DrawPipes(CAHUGeoPlotter* pPlotter) {
  // Labels start right of the rightmost vertical pipe, however far left their own port is.
  const double m = m_ptPort[0].x + 300;
  for (int i = 0; i < OutletsInUse(m_nCount, 4); ++i)
    if (m_pOutlet[i] != nullptr) DrawPortPipe(*this, pPlotter, m_ptPort[i], m_pOutlet[i], m);
}

void CMP4Map::DrawPipingSymbol(CAHUGeoPlotter* pPlotter) { DrawMP4Box(*this, pPlotter); }
void CMP4Map::DrawWiringSymbol(CAHUGeoPlotter* pPlotter) { DrawMP4Box(*this, pPlotter); }

void CMP4Map::CollectTerminals(CEquipmentMap* pStart, AcArray<CEquipmentMap*>& list) {
  for (int i = 0; i < OutletsInUse(m_nCount, 4); ++i)
    if (m_pOutlet[i] != nullptr) m_pOutlet[i]->CollectTerminals(pStart, list);
}

// ---- mode-selection box ---------------------------------------------------------

namespace {

void SetMSPorts(CMSMap& box) {
  const double step = box.m_dbBoxLength / 7;
  // Starts at the right end of the bottom edge, measured from the inlet across the gap and the
  // box. Six ports at steps of a seventh leave one step free at both ends: with a length of 700
  // they lie 600, 500 and so on down to 100 from the left edge.
  AcGePoint3d t = MovePointRight(MovePointDown(box.m_ptInlet, box.m_dbBoxHeight / 2), box.m_dbBoxLength + box.m_dbInletGap);
  for (AcGePoint3d& port : box.m_ptPort) port = t = MovePointRight(t, -step);
}

void DrawMSTexts(CMSMap& box, CAHUGeoPlotter* pPlotter) {
  AcGePoint3d t =
      MovePointUp(MovePointRight(box.m_ptPosition, -0.45 * box.m_dbBoxLength), 0.15 * box.m_dbBoxHeight);
  CString szLabel;
  szLabel.Format(L"%s(%d)", L"CS Box", box.m_nNo);
  pPlotter->DrawTextW(t, 100.0, 0.0, szLabel);
  t = MovePointDown(t, 200);
  pPlotter->DrawTextW(t, 100.0, 0.0, box.m_szModel);
}

}  // namespace

void CMSMap::PlaceAt(AcGePoint3d pt) {
  CEquipmentMap::PlaceAt(pt);
  m_ptInlet = pt;
  // The inlet stays at the given point, m_dbInletGap left of the box. This replaces the position
  // the base call has just set.
  m_ptPosition = MovePointRight(pt, m_dbBoxLength / 2 + m_dbInletGap);
  s_dbMSColumnX.x = std::max(s_dbMSColumnX.x, m_ptPosition.x);
  SetMSPorts(*this);
}

void CMSMap::AlignToColumn(AcGePoint3d ptColumn, int nType) {
  if (nType != 4) return;
  m_ptPosition.x = ptColumn.x;
  // The inlet is worked back from the aligned centre, and SetMSPorts measures from the inlet, so
  // this has to come before the ports are set.
  m_ptInlet.x = MovePointRight(ptColumn, -(m_dbBoxLength / 2 + m_dbInletGap)).x;
  s_dbMSColumnX.x = std::max(s_dbMSColumnX.x, m_ptPosition.x);
  SetMSPorts(*this);
  LayoutChildren();
}

void CMSMap::LayoutChildren() {
  const double step = m_dbBoxLength / 7;
  const int nInUse = OutletsInUse(m_nCount, 6);
  // The extra 200 applies to every outlet, not just the first, so the spacing between rows stays
  // the same.
  const int nFirst = m_pOutlet[0] != nullptr ? 200 : 0;
  if (m_pOutlet[0] != nullptr && nInUse >= 1) {
    const AcGePoint3d p1 =
        MovePointRight(MovePointDown(MovePointRight(m_ptPort[0], OutletOffset(m_pOutlet[0])), nFirst), step);
    m_pOutlet[0]->PlaceAt(p1);
    LayoutOutlet(m_pOutlet[0]);
  }
  for (int i = 2; i <= nInUse; ++i) {
    CEquipmentMap* pNode = m_pOutlet[i - 1];
    if (pNode == nullptr) continue;
    // Port i lies i steps left of the box's right edge, and adding i * step cancels that, so
    // outlets with the same offset share one column. With one indoor unit in the first slot, the
    // second outlet goes 1 * 1000 + 200 = 1200 below its port.
    const AcGePoint3d pi = MovePointRight(
        MovePointRight(MovePointDown(m_ptPort[i - 1], 1000 * GetRowsBefore(i) + nFirst), OutletOffset(pNode)),
        i * step);
    pNode->PlaceAt(pi);
    LayoutOutlet(pNode);
  }
}

void CMSMap::LayoutOutlet(CEquipmentMap* pNode) {
  if (pNode == nullptr) return;
  // Only the styles listed here are asked to lay out further nodes; the others are finished once
  // placed.
  switch (pNode->m_nStyle) {
    case 2:
    case 3:
    case 4:
    case 5: pNode->LayoutChildren(); break;
    default: break;
  }
}

void CMSMap::DrawPipes(CAHUGeoPlotter* pPlotter) {
  const double m = m_ptPort[0].x + 300;
  for (int i = 0; i < OutletsInUse(m_nCount, 6); ++i)
    if (m_pOutlet[i] != nullptr) DrawPortPipe(*this, pPlotter, m_ptPort[i], m_pOutlet[i], m);
}

void CMSMap::DrawPipingSymbol(CAHUGeoPlotter* pPlotter) {
  // This block is scaled on a base of 600, while the wiring drawing's "In" block uses 1000. The
  // two divisors go with their blocks and are not interchangeable.
  pPlotter->DrawBlock(m_ptPosition, AcGeScale3d(m_dbBoxLength / 600.0, m_dbBoxHeight / 600.0, 1.0), L"MS",
                      GetBlockFile());
  DrawMSTexts(*this, pPlotter);
}

void CMSMap::DrawWiringSymbol(CAHUGeoPlotter* pPlotter) {
  pPlotter->DrawBlock(m_ptPosition, AcGeScale3d(m_dbBoxLength / 1000.0, m_dbBoxHeight / 1000.0, 1.0), L"In",
                      GetBlockFile());
  DrawMSTexts(*this, pPlotter);
  if (m_szPowersupply.IsEmpty()) return;
  // The supply line leaves the top edge 46 in from the left corner, rises 188 and runs 245 to the
  // right, ending at its text.
  const AcGePoint3d c = MovePointUp(MovePointRight(m_ptPosition, 46 - m_dbBoxLength / 2), m_dbBoxHeight / 2);
  DrawTerminalMark(pPlotter, c);
  const AcGePoint3d d = MovePointUp(c, 188);
  const AcGePoint3d e = MovePointRight(d, 245);
  pPlotter->DrawPolyline(Points({c, d, e}), 0);
  pPlotter->DrawTextW(MovePointDown(MovePointRight(e, 20), 30), 100.0, 0.0, m_szPowersupply);
}

void CMSMap::CollectTerminals(CEquipmentMap* pStart, AcArray<CEquipmentMap*>& list) {
  // A box reached from another start counts as a single terminal and hides its outlets, so the
  // signal line stops at it. Only the start itself passes the call on, and it does so for all six
  // slots, whatever the count.
  if (pStart != this) {
    list.append(this);
    return;
  }
  for (CEquipmentMap* pOutlet : m_pOutlet)
    if (pOutlet != nullptr) pOutlet->CollectTerminals(pStart, list);
}

double CMSMap::GetNodeRows(CEquipmentMap* pNode) {
  if (pNode == nullptr) return 1;
  switch (pNode->m_nStyle) {
    case 1:
    case 5:
    case -1: return 1;
    case 4: return static_cast<CMSMap*>(pNode)->GetRowCount() + 0.5;
    case 2: return static_cast<CMP2Map*>(pNode)->GetRowCount() + 0.2;
    default: return 0;
  }
}

double CMSMap::GetRowCount() {
  double dbRows = 0;
  // An empty slot within the count adds one row, as it does in GetRowsBefore, so the space
  // reserved by a parent matches the layout.
  for (int i = 0; i < OutletsInUse(m_nCount, 6); ++i) dbRows += GetNodeRows(m_pOutlet[i]);
  return dbRows;
}

double CMSMap::GetRowsBefore(int i) {
  double dbRows = 0;
  // i counts from 1, so i = 3 adds the rows of slots 0 and 1.
  for (int k = 0; k < std::min(i - 1, 6); ++k) dbRows += GetNodeRows(m_pOutlet[k]);
  return dbRows;
}

void CMSMap::DrawSignalWiring(CAHUGeoPlotter* pPlotter, int nLane) {
  for (int i = 1; i <= OutletsInUse(m_nCount, 6); ++i) DrawOutletSignalWiring(i, pPlotter, nLane);
}

void CMSMap::DrawOutletSignalWiring(int i, CAHUGeoPlotter* pPlotter, int nLane) {
  if (i < 1 || i > 6 || m_pOutlet[i - 1] == nullptr) return;
  const double m = m_ptPort[0].x + 300;
  const double d1 = 728 + 300 * nLane;
  // Both offsets grow in the same ratio, so the slanted ends stay parallel from lane to lane: lane
  // 0 uses 728 and 150, lane 1 uses 1028 and about 212. Separate lanes keep the vertical runs 300
  // apart.
  const double d2 = 150 * d1 / 728;
  AcArray<CEquipmentMap*> terminals;
  m_pOutlet[i - 1]->CollectTerminals(this, terminals);
  const AcGePoint3d& port = m_ptPort[i - 1];
  for (int k = 0; k < terminals.length(); ++k) {
    CEquipmentMap* pUnit = terminals[k];
    // Only the first terminal is wired to the port; each later one is linked to the terminal
    // before it, making a daisy chain in the order of collection.
    if (k == 0) {
      DrawTerminalMark(pPlotter, port);
      const AcArray<AcGePoint3d> points =
          Points({port, AcGePoint3d(port.x, pUnit->m_ptInlet.y, 0.0), pUnit->m_ptInlet});
      pPlotter->DrawPolyline(points, 0);
      DrawPipeNote(pPlotter, points, pUnit, m, L"PQE");
    } else {
      const AcGePoint3d& p = terminals[k - 1]->m_ptInlet;
      // The link leaves the previous inlet to the left and downwards, drops straight and comes
      // back down to this inlet. The shape relies on each terminal lying below the one before.
      const AcGePoint3d b = MovePointDown(MovePointRight(p, -d1), d2);
      const AcGePoint3d d = MovePointUp(MovePointRight(pUnit->m_ptInlet, -d1), d2);
      pPlotter->DrawPolyline(Points({p, b, d, pUnit->m_ptInlet}), 0);
      pPlotter->DrawTextW(MovePointDown(MovePointRight(b, -300), 125), 100.0, 0.0, L"PQE");
    }
    DrawTerminalMark(pPlotter, pUnit->m_ptInlet);
  }
}

// ---- empty outlet ----------------------------------------------------------------

void CNILUnitMap::PlaceAt(AcGePoint3d) {}

void CNILUnitMap::AlignToColumn(AcGePoint3d ptColumn, int nType) {
  if (nType != -1) return;
  // PlaceAt ignores its point for an empty outlet, so x is set only here, and the inlet follows 50
  // to the left at the height the position already has.
  m_ptPosition.x = ptColumn.x;
  m_ptInlet = MovePointRight(m_ptPosition, -50);
}
