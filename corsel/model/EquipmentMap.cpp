/*
 * Gives the nodes of the equipment tree their shared behaviour: symbol geometry, walks up and down
 * the tree, unit counting, equivalent length and error marks. GetOutletSlots maps a node's class
 * to its downstream links, and the recursive count descends through it, while isConnectToMe climbs
 * through m_pParent. Some decisions follow the type code m_nStyle and others the object's class,
 * so the two have to agree on each node.
 */
#include "EquipmentMap.h"

#include <typeinfo>

#include "AHUBoxMap.h"
#include "AHUMP2Map.h"
#include "EquipmentEntity.h"
#include "EquipmentLinks.h"
#include "Geometry.h"
#include "InUnitMap.h"
#include "Language.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "NodeDrawing.h"
#include "Numbers.h"
#include "OutUnitMap.h"
#include "Unit.h"

namespace {

// Symbol size of each type code; any other code gets 0 x 0.
CSize SymbolSize(int nStyle) {
  switch (nStyle) {
    case EQUIPMENT_NIL: return CSize(80, 25);
    case EQUIPMENT_OUT: return CSize(56, 66);
    case EQUIPMENT_IN: return CSize(80, 36);
    case EQUIPMENT_MP2:
    case EQUIPMENT_MP4:
    case EQUIPMENT_MS:
    case EQUIPMENT_AHUMP2: return CSize(50, 24);
    case EQUIPMENT_AHUBOX:
    case EQUIPMENT_AHU: return CSize(80, 25);
    default: return CSize(0, 0);
  }
}

}  // namespace

int GetOutletSlots(CEquipmentMap* pNode, CEquipmentMap** arSlots[MAX_OUTLET_SLOTS]) {
  int n = 0;
  // Indoor units and two-way joints, most of a tree's nodes, by their exact
  // type first: a failed cast through every kind costs more than the rest.
  if (pNode != nullptr) {
    // This tests the exact class: an object of a class derived from CMP2Map does not match here
    // and is left to the casts below.
    const std::type_info& type = typeid(*pNode);
    if (type == typeid(CInUnitMap)) return 0;
    if (type == typeid(CMP2Map)) {
      auto* pMP2 = static_cast<CMP2Map*>(pNode);
      arSlots[n++] = &pMP2->RIGHT_EQUIPMENT;
      arSlots[n++] = &pMP2->LEFT_EQUIPMENT;
      return n;
    }
  }
  // A null node gets here too: dynamic_cast of null yields null, so no branch is taken and 0 is
  // returned.
  if (auto* pOut = dynamic_cast<COutUnitMap*>(pNode)) {
    arSlots[n++] = &pOut->NEXTEQUIPMENT;
  } else if (auto* pMP2 = dynamic_cast<CMP2Map*>(pNode)) {
    arSlots[n++] = &pMP2->RIGHT_EQUIPMENT;
    arSlots[n++] = &pMP2->LEFT_EQUIPMENT;
  } else if (auto* pMP4 = dynamic_cast<CMP4Map*>(pNode)) {
    for (int i = 1; i <= 4; i++) arSlots[n++] = pMP4->GetOutletSlot(i);
  } else if (auto* pMS = dynamic_cast<CMSMap*>(pNode)) {
    // Seven ports fill the array exactly; a kind with more outlets needs MAX_OUTLET_SLOTS raised
    // first.
    for (int i = 1; i <= 7; i++) arSlots[n++] = pMS->GetPortSlot(i);
  } else if (auto* pBox = dynamic_cast<CAHUBoxMap*>(pNode)) {
    arSlots[n++] = &pBox->NEXTEQUIPMENT;
  } else if (auto* pJoint = dynamic_cast<CAHUMP2Map*>(pNode)) {
    arSlots[n++] = &pJoint->NEXTEQUIPMENT;
  }
  return n;
}

CEquipmentMap::CEquipmentMap(int nStyle) : m_nStyle(nStyle) {
  CSize size = SymbolSize(nStyle);
  m_nWidth = size.cx;
  m_nHeight = size.cy;
}

CEquipmentMap& CEquipmentMap::operator=(const CEquipmentMap& other) {
  if (this == &other) return *this;
  m_nWidth = other.m_nWidth;
  m_nHeight = other.m_nHeight;
  m_Coordinate = other.m_Coordinate;
  m_LeftPt = other.m_LeftPt;
  m_RightPt = other.m_RightPt;
  m_TopPt = other.m_TopPt;
  m_BottomPt = other.m_BottomPt;
  pipe = other.pipe;
  // The type code is copied but the object's class cannot change, so both sides have to be of the
  // same kind.
  m_nStyle = other.m_nStyle;
  m_nNo = other.m_nNo;
  return *this;
}

void CEquipmentMap::MoveWindow(CPoint pt) {
  const int nHalf = m_nHeight / 2;
  const int nLeft = pt.x, nRight = pt.x + m_nWidth;
  // A 50 x 24 symbol placed at (100, 200) gets its right point at (150, 200), top at (125, 188)
  // and bottom at (125, 212).
  const int nTop = pt.y - nHalf, nBottom = pt.y + nHalf;
  m_LeftPt = pt;
  m_RightPt = CPoint(nRight, pt.y);
  m_TopPt = CPoint((nLeft + nRight) / 2, nTop);
  m_BottomPt = CPoint((nLeft + nRight) / 2, nBottom);
}

void CEquipmentMap::MoveWindow(const RECT* pRect, int) {
  if (pRect == nullptr) return;
  m_LeftPt = CPoint(pRect->left, pRect->top + m_nHeight / 2);
  m_RightPt = CPoint(pRect->right, pRect->top + m_nHeight / 2);
  m_TopPt = CPoint(pRect->left + m_nWidth / 2, pRect->top);
  m_BottomPt = CPoint(pRect->left + m_nWidth / 2, pRect->bottom);
}

void CEquipmentMap::SetModel(CString szModel) {
  m_szModel = szModel;
  if (m_nStyle != EQUIPMENT_IN) return;
  auto* pIn = dynamic_cast<CInUnitMap*>(this);
  if (pIn == nullptr || pIn->m_pUnit == nullptr) return;
  pIn->m_pUnit->m_szModel = szModel;
  pIn->m_pUnit->ReadModelInfo();
}

double CEquipmentMap::GetEquivalentLength() {
  double dbLength = pipe.m_dbLength;
  if (pipe.m_nBowCount != 0 && g_pLanguage != nullptr)
    dbLength += pipe.m_nBowCount * __tstof(g_pLanguage->GetBendEquipvalentLength(pipe.m_szLiquitPipe));
  // A 10 m pipe without bends counts as 10.5 m into a two-way joint and 11 m into a mode-selection
  // box.
  if (m_nStyle == EQUIPMENT_MP2) dbLength += 0.5;
  if (m_nStyle == EQUIPMENT_MS) dbLength += 1.0;
  return dbLength;
}

int CEquipmentMap::GetAllInUnitCount(double& dbCapacity) {
  switch (m_nStyle) {
    case EQUIPMENT_IN: {
      auto* pIn = dynamic_cast<CInUnitMap*>(this);
      // The capacity is overwritten, not summed, and stays untouched for a unit without a record,
      // so the caller has to initialise it. A joint with 12000 on the right and 9000 on the left
      // returns 2 and leaves 9000, because the left slot is walked last.
      if (pIn != nullptr && pIn->m_pUnit != nullptr) dbCapacity = __tstof(pIn->m_pUnit->GetCoolCapacity());
      return 1;
    }
    case EQUIPMENT_OUT:
    case EQUIPMENT_MP2:
    case EQUIPMENT_MP4:
    case EQUIPMENT_MS: {
      CEquipmentMap** arSlots[MAX_OUTLET_SLOTS];
      int nSlots = GetOutletSlots(this, arSlots);
      // Cutting the count to 6 works only because GetOutletSlots puts the main outlet last.
      if (m_nStyle == EQUIPMENT_MS) nSlots = std::min(nSlots, 6);  // the main outlet is not counted
      int nCount = 0;
      for (int i = 0; i < nSlots; i++)
        if (*arSlots[i] != nullptr) nCount += (*arSlots[i])->GetAllInUnitCount(dbCapacity);
      return nCount;
    }
    default:
      return 0;
  }
}

void CEquipmentMap::SetError(int nFlag, CString szError) {
  // The check relies on the numeric order of the codes: it shuts out empty outlets (-1), and a new
  // kind numbered above 7 would be ignored until the upper bound is moved.
  if (m_nStyle < EQUIPMENT_OUT || m_nStyle > EQUIPMENT_AHUMP2) return;
  if (HPipingSymbols* pSymbols = GetPipingSymbols()) pSymbols->SetSymbolError(this, nFlag, szError);
}

bool CEquipmentMap::isConnectToMe(CEquipmentMap* pNode) {
  if (pNode == nullptr) return false;
  for (CEquipmentMap* pParent = pNode->m_pParent; pParent != nullptr; pParent = pParent->m_pParent) {
    // Compared before the outdoor unit ends the walk, so an outdoor unit is itself found as
    // upstream. The walk starts at the parent, so a node is not connected to itself.
    if (pParent == this) return true;
    if (pParent->m_nStyle == EQUIPMENT_OUT) return false;
  }
  return false;
}

void CEquipmentMap::DeleteEmptyOutlet(CEquipmentMap*& pOutlet) {
  if (pOutlet != nullptr && pOutlet->m_nStyle == EQUIPMENT_NIL) {
    delete pOutlet;
    pOutlet = nullptr;
  }
}
