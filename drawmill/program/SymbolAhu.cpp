// The AHU symbols: the AHU kit on a branch of the tree, the AHU it feeds and
// the AHU branch joint that merges the pipes of two kits.
#include <algorithm>
#include <cmath>

#include "AHUGeoPlotter.h"
#include "EquipmentMap.h"
#include "SymbolTools.h"

namespace {

// The order of the list is kept, so callers give the points as a pipe or lead runs, from its start
// to its end.
AcArray<AcGePoint3d> AhuPoints(std::initializer_list<AcGePoint3d> list) {
  AcArray<AcGePoint3d> points;
  for (const AcGePoint3d& pt : list) points.append(pt);
  return points;
}

// The box is one block scaled to size: a length of 1000 gives an x scale of 1, a length of 600
// gives 0.6.
void DrawAhuBox(CAHUGeoPlotter* pPlotter, const AcGePoint3d& pt, double dbLength, double dbHeight) {
  pPlotter->DrawBlock(pt, AcGeScale3d(dbLength * 0.001, dbHeight * 0.001, 1.0), L"In", GetBlockFile());
}

// Places the node an AHU kit or AHU joint feeds, from its outlet: a joint is
// placed only by the kit or joint that is its right upstream link.
void LayoutFed(CEquipmentMap* pFeeder, CEquipmentMap* pNext, const AcGePoint3d& ptOutlet) {
  if (pNext == nullptr) return;
  // The gap is 1700 to a node of style 1 and 2000 to any other, measured from the feeder's outlet.
  const AcGePoint3d q = MovePointRight(ptOutlet, pNext->m_nStyle == 1 ? 1700 : 2000);
  // Both feeders of a joint come through here. Only the right one goes on, so the joint and all
  // behind it are laid out from one outlet, not moved again by the left feeder. The style test
  // must come first, as it is what justifies the cast.
  if (pNext->m_nStyle == 7 && static_cast<CAHUMP2Map*>(pNext)->m_pLastRight != pFeeder) return;
  // Placing comes before the children, whose layout starts from the outlet that PlaceAt sets.
  pNext->PlaceAt(q);
  pNext->LayoutChildren();
}

// The pipe from a kit's or joint's outlet to the node it feeds.
AcArray<AcGePoint3d> FedPipe(CEquipmentMap* pFeeder, CEquipmentMap* pNext, const AcGePoint3d& ptOutlet) {
  // pNext must not be null here; both DrawPipes test it first. The joint's inlets are read as they
  // stand, so layout has to be done before pipes are drawn.
  if (pNext->m_nStyle == 7) {
    auto* pJoint = static_cast<CAHUMP2Map*>(pNext);
    if (pJoint->m_pLastRight == pFeeder) return AhuPoints({ptOutlet, pJoint->m_ptRightInlet});
    // The left feeder's pipe runs level at the outlet's height to the x of the left inlet, then
    // straight up or down into it.
    return AhuPoints({ptOutlet, AcGePoint3d(pJoint->m_ptLeftInlet.x, ptOutlet.y, 0.0), pJoint->m_ptLeftInlet});
  }
  return AhuPoints({ptOutlet, pNext->m_ptInlet});
}

}  // namespace

// ---- AHU kit ----------------------------------------------------------------------

void CAHUBoxMap::PlaceAt(AcGePoint3d pt) {
  // Never left of the kit placed before in this layout.
  if (s_pLastAHUBox != nullptr && s_pLastAHUBox->m_ptInlet.x > pt.x) pt.x = s_pLastAHUBox->m_ptInlet.x;
  // With pt.x at 5000 and a length of 600, the centre lies at 5300 and the outlet at 5600.
  m_ptPosition = MovePointRight(pt, m_dbLength / 2);
  m_ptInlet = pt;
  m_ptOutlet = MovePointRight(m_ptPosition, m_dbLength / 2);
  // The pointer is shared by all kits and read at the next placement, so it must not outlive the
  // kit it points to.
  s_pLastAHUBox = this;
  // Keeps the rightmost centre met so far; AlignToColumn takes such a centre x, not an edge.
  if (s_bPipingMode) s_dbUnitColumnX.x = std::max(s_dbUnitColumnX.x, m_ptPosition.x);
}

void CAHUBoxMap::AlignToColumn(AcGePoint3d ptColumn, int nType) {
  // A kit answers only to column type 5 and an AHU only to 6, so one pass over mixed nodes moves
  // one kind.
  if (nType != 5) return;
  m_ptPosition.x = ptColumn.x;
  m_ptInlet = MovePointRight(m_ptPosition, -m_dbLength / 2);
}

void CAHUBoxMap::LayoutChildren() { LayoutFed(this, m_pNext, m_ptOutlet); }

void CAHUBoxMap::DrawPipes(CAHUGeoPlotter* pPlotter) {
  if (m_pNext == nullptr) return;
  const AcArray<AcGePoint3d> points = FedPipe(this, m_pNext, m_ptOutlet);
  DrawPipeLabels(pPlotter, points, this, m_ptOutlet.x, 1);
  pPlotter->DrawPolyline(points, 0);
}

void CAHUBoxMap::DrawPipingSymbol(CAHUGeoPlotter* pPlotter) {
  DrawAhuBox(pPlotter, m_ptPosition, m_dbLength, m_dbHeight);
  pPlotter->DrawTextW(MovePointUp(MovePointRight(m_ptPosition, -0.45 * m_dbLength), 0.15 * m_dbHeight), 100.0, 0.0,
                      m_szModel);
}

void CAHUBoxMap::DrawWiringSymbol(CAHUGeoPlotter* pPlotter) {
  DrawPipingSymbol(pPlotter);
  // A kit with no power supply text gets its piping symbol alone, without terminal or lead.
  if (m_szPowersupply.IsEmpty()) return;
  // The terminal sits on the bottom edge, 46 in from the left corner; the lead drops 188 from it
  // and turns right 245 to the text.
  const AcGePoint3d p = MovePointDown(MovePointRight(m_ptPosition, -m_dbLength / 2 + 46), m_dbHeight / 2);
  DrawTerminalMark(pPlotter, p);
  const AcGePoint3d d = MovePointDown(p, 188);
  const AcGePoint3d e = MovePointRight(d, 245);
  pPlotter->DrawPolyline(AhuPoints({p, d, e}), 0);
  pPlotter->DrawTextW(MovePointDown(MovePointRight(e, 20), 30), 100.0, 0.0, m_szPowersupply);
}

// A kit reached from another start is itself the terminal and ends the walk. Only the kit the walk
// starts at passes it on to the node it feeds.
void CAHUBoxMap::CollectTerminals(CEquipmentMap* pStart, AcArray<CEquipmentMap*>& list) {
  if (pStart != this) {
    list.append(this);
    return;
  }
  if (m_pNext != nullptr) m_pNext->CollectTerminals(pStart, list);
}

void CAHUBoxMap::DrawLinkedAHU(CAHUGeoPlotter* pPlotter, CAHUMap* pAhu) {
  if (pAhu == nullptr) return;
  // Centres stand one length plus 2600 apart, and both boxes have this kit's size, so the line
  // between their facing edges is 2600 long.
  const AcGePoint3d a = MovePointRight(m_ptPosition, m_dbLength + 2600);
  DrawAhuBox(pPlotter, a, m_dbLength, m_dbHeight);
  pPlotter->DrawLine(MovePointRight(m_ptPosition, m_dbLength / 2), MovePointRight(a, -m_dbLength / 2));
  const AcGePoint3d t = MovePointUp(MovePointRight(a, -0.45 * m_dbLength), 0.15 * m_dbHeight);
  pPlotter->DrawTextW(t, 100.0, 0.0, pAhu->m_szStyle);
  pPlotter->DrawTextW(MovePointDown(t, 200), 90.0, 0.0, L"AHU");
  DrawTerminalMark(pPlotter, MovePointRight(m_ptPosition, m_dbLength / 2));
}

void CAHUBoxMap::DrawKitLink(CAHUGeoPlotter* pPlotter, CAHUBoxMap* pPrevious, int nLane) {
  if (pPrevious == nullptr) return;
  const double d = 728 + 300 * nLane;
  // The drop grows with the reach, so slanted ends have the same slope in every lane: lane 0 goes
  // 728 out and 150 down, lane 1 goes 1028 out and about 212 down.
  const double e = 150 * d / 728;
  const AcGePoint3d a = MovePointRight(pPrevious->m_ptPosition, m_dbLength / 2);
  const AcGePoint3d b = MovePointDown(MovePointRight(a, d), e);
  const AcGePoint3d r = MovePointRight(m_ptPosition, m_dbLength / 2);
  const AcGePoint3d c = MovePointUp(MovePointRight(r, d), e);
  pPlotter->DrawPolyline(AhuPoints({a, b, c, r}), 0);
  DrawTerminalMark(pPlotter, r);
}

// ---- AHU ----------------------------------------------------------------------------

void CAHUMap::PlaceAt(AcGePoint3d pt) {
  m_ptPosition = MovePointRight(pt, m_dbLength / 2);
  m_ptInlet = pt;
  if (s_bPipingMode == 1) s_dbUnitColumnX.x = std::max(s_dbUnitColumnX.x, m_ptPosition.x);
}

void CAHUMap::AlignToColumn(AcGePoint3d ptColumn, int nType) {
  if (nType != 6) return;
  m_ptPosition.x = ptColumn.x;
  m_ptInlet = MovePointRight(m_ptPosition, -m_dbLength / 2);
}

void CAHUMap::DrawPipingSymbol(CAHUGeoPlotter* pPlotter) {
  DrawAhuBox(pPlotter, m_ptPosition, m_dbLength, m_dbHeight);
  const AcGePoint3d t = MovePointUp(MovePointRight(m_ptPosition, -0.45 * m_dbLength), 0.15 * m_dbHeight);
  pPlotter->DrawTextW(t, 100.0, 0.0, L"AHU " + m_szStyle);
  pPlotter->DrawTextW(MovePointDown(t, 200), 100.0, 0.0, m_szNo);
  pPlotter->DrawTextW(MovePointUp(MovePointRight(m_ptPosition, m_dbLength / 2 + 100), 100), 100.0, 0.0,
                      m_szActiveLoad);
}

// ---- AHU branch joint -------------------------------------------------------------------

void CAHUMP2Map::PlaceAt(AcGePoint3d pt) {
  m_ptRightInlet = pt;
  m_ptPosition = MovePointRight(pt, 460);
  // The two inlets share an x, the left one 75 below the right, which keeps the pipes of the two
  // feeders apart where they arrive.
  m_ptLeftInlet = MovePointDown(m_ptRightInlet, 75);
  m_ptInlet = m_ptPosition;
  m_ptOutlet = m_ptPosition;
}

void CAHUMP2Map::LayoutChildren() { LayoutFed(this, m_pNext, m_ptOutlet); }

void CAHUMP2Map::DrawPipes(CAHUGeoPlotter* pPlotter) {
  if (m_pNext == nullptr) return;
  const AcArray<AcGePoint3d> points = FedPipe(this, m_pNext, m_ptOutlet);
  DrawPipeLabels(pPlotter, points, m_pNext, m_ptOutlet.x, 0);
  pPlotter->DrawPolyline(points, 0);
}

void CAHUMP2Map::DrawPipingSymbol(CAHUGeoPlotter* pPlotter) {
  // The x scale of -1 mirrors the block about its insertion point, which is also the joint's
  // outlet.
  pPlotter->DrawBlock(m_ptPosition, AcGeScale3d(-1.0, 1.0, 1.0), L"MP2", GetBlockFile());
  CString szLabel;
  szLabel.Format(L"B%d", m_nNo);
  pPlotter->DrawTextW(MovePointRight(MovePointUp(m_ptPosition, 150), -150), 100.0, 0.0, szLabel);
}

void CAHUMP2Map::CollectTerminals(CEquipmentMap* pStart, AcArray<CEquipmentMap*>& list) {
  if (pStart == this || m_pNext == nullptr) return;
  // The walk passes only when it started at one of the two nodes linked directly upstream. The
  // null tests keep a null start from matching an empty link.
  if ((m_pLastRight != nullptr && pStart == m_pLastRight) || (m_pLastLeft != nullptr && pStart == m_pLastLeft))
    m_pNext->CollectTerminals(pStart, list);
}
