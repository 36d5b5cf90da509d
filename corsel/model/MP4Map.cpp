/*
 * Creates, places and draws the outlets of a four-outlet piping node and sums up what hangs on
 * them. Outlets are numbered 1 to 4, and GetOutletSlot turns a number into the address of its
 * member, so the other methods loop over numbers. Placement and line drawing take their geometry
 * from the same OutletPath, which keeps a line's end at the node it leads to. Count limits only
 * the lines: placement and both sums go through all four outlets.
 */
#include "MP4Map.h"

#include "MSModel.h"
#include "NILUnitMap.h"
#include "NodeDrawing.h"

CMP4Map::CMP4Map() : CEquipmentMap(EQUIPMENT_MP4), Model(GetMP4()) {
  NEXTEQUIPMENT1 = new CNILUnitMap(this);
  NEXTEQUIPMENT2 = new CNILUnitMap(this);
  NEXTEQUIPMENT3 = new CNILUnitMap(this);
  NEXTEQUIPMENT4 = new CNILUnitMap(this);
}

CEquipmentMap** CMP4Map::GetOutletSlot(int nOutlet) {
  switch (nOutlet) {
    case 1: return &NEXTEQUIPMENT1;
    case 2: return &NEXTEQUIPMENT2;
    case 3: return &NEXTEQUIPMENT3;
    case 4: return &NEXTEQUIPMENT4;
    default: return nullptr;
  }
}

CEquipmentMap* CMP4Map::GetOutlet(int nOutlet) const {
  // The cast only lets the const getter share the switch; the slot is read, not written.
  CEquipmentMap** pSlot = const_cast<CMP4Map*>(this)->GetOutletSlot(nOutlet);
  return pSlot != nullptr ? *pSlot : nullptr;
}

CMP4Map& CMP4Map::operator=(const CMP4Map& other) {
  if (this == &other) return *this;
  CEquipmentMap::operator=(other);
  for (int i = 1; i <= 4; i++) {
    CEquipmentMap* pMine = GetOutlet(i);
    CEquipmentMap* pTheirs = other.GetOutlet(i);
    if (pMine != nullptr && pTheirs != nullptr) pMine->operator=(*pTheirs);
  }
  Count = other.Count;
  Model = other.Model;
  return *this;
}

CMP4Map::~CMP4Map() {
  for (int i = 1; i <= 4; i++) DeleteEmptyOutlet(*GetOutletSlot(i));
  m_pDrawMp4Map = nullptr;
}

namespace {

// The path to outlet k (1 to 4) for the unit u: it starts s right of the
// bottom point, drops v and runs w to the right.
struct Mp4Path {
  int s, v, w;
};

// Starts lie one u apart and runs grow by one u per outlet, so the ends line up about 8.5 u right
// of the bottom point. For u = 4, outlet 1 starts at 6, drops 12 and runs 28, while outlet 4
// starts at -6, drops 84 and runs 40; both end at 34. With an odd u the cast towards zero can
// shift an end by one pixel.
Mp4Path OutletPath(int k, int u) {
  static const double kStart[] = {1.5, 0.5, -0.5, -1.5};
  return {static_cast<int>(kStart[k - 1] * u), (6 * k - 3) * u, (6 + k) * u};
}

double MP4OutletShare(CEquipmentMap* pNode, bool bActual) {
  return ShareOf(pNode, bActual, {EQUIPMENT_IN, EQUIPMENT_MP2, EQUIPMENT_MS});
}

}  // namespace

CEquipmentMap* CMP4Map::CalculateNextEquipmentPoint() {
  const int u = (m_RightPt.x - m_LeftPt.x) / 5;
  for (int k = 1; k <= 4; k++) {
    CEquipmentMap* pNode = GetOutlet(k);
    if (pNode == nullptr) continue;
    const Mp4Path path = OutletPath(k, u);
    pNode->MoveWindow(CPoint(m_BottomPt.x + path.s + path.w, m_BottomPt.y + path.v));
  }
  return this;
}

void CMP4Map::DrawLine() {
  const int u = (m_RightPt.x - m_LeftPt.x) / 5;
  const int bx = m_BottomPt.x, by = m_BottomPt.y;
  for (int k = 1; k <= 4; k++) {
    CEquipmentMap* pNode = GetOutlet(k);
    if (pNode == nullptr || Count < k) continue;
    const Mp4Path path = OutletPath(k, u);
    AddPipeLine({CPoint(bx + path.s, by), CPoint(bx + path.s, by + path.v), CPoint(bx + path.s + path.w, by + path.v)},
                pNode);
  }
}

double CMP4Map::GetLoad() {
  double dbSum = 0;
  for (int k = 1; k <= 4; k++) dbSum += MP4OutletShare(GetOutlet(k), false);
  return dbSum;
}

double CMP4Map::GetActualCapcity() {
  double dbSum = 0;
  for (int k = 1; k <= 4; k++) dbSum += MP4OutletShare(GetOutlet(k), true);
  return dbSum;
}

void CMP4Map::DeleteAllEntity() {
  RemovePipingSymbol(this);
  RemoveEmptyOutletSymbols(this);
}

void CMP4Map::DeleteNext(int nOutlet) { RemoveOutletSymbol(GetOutlet(nOutlet)); }
