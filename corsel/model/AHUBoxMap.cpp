/*
 * A kit node in the piping tree that places, draws and rates what hangs on its outlet. The layout
 * and drawing walks both branch on the type of the next node and on whether this kit is its main
 * input or a secondary one. Only the main input positions the next node and carries the layout
 * walk on through it; a secondary input just draws its own pipe to it. The capacity range is read
 * from the rules on first need and then kept.
 */
#include "AHUBoxMap.h"

#include "AHUMP2Map.h"
#include "AHUMap.h"
#include "AHUSymbols.h"
#include "AhuRules.h"
#include "AhuWalks.h"
#include "NILUnitMap.h"
#include "NodeDrawing.h"
#include "ResourceDll.h"
#include "UnitSystem.h"

CAHUBoxMap::CAHUBoxMap(CEquipmentMap* pParent) : CEquipmentMap(EQUIPMENT_AHUBOX) {
  m_pParent = pParent;
  // A new kit starts with an empty outlet as its next node, so the walks have something to place
  // and draw a pipe to.
  NEXTEQUIPMENT = new CNILUnitMap(this);
}

CAHUBoxMap& CAHUBoxMap::operator=(const CAHUBoxMap& other) {
  if (this == &other) return *this;
  CEquipmentMap::operator=(other);
  Model = other.Model;
  m_szModel2 = other.m_szModel2;
  // The drawn entity belongs to the kit copied from, so the copy starts without one.
  m_pElectricAhuBoxEntity = nullptr;
  return *this;
}

CAHUBoxMap::~CAHUBoxMap() {
  DeleteEmptyOutlet(NEXTEQUIPMENT);
  m_pDrawAHUBoxMap = nullptr;
  m_pElectricAhuBoxEntity = nullptr;
}

// Returns the node where the walk stopped, which is this kit when nothing further can be placed
// from here.
CEquipmentMap* CAHUBoxMap::CalculateNextEquipmentPoint() {
  CEquipmentMap* pNext = NEXTEQUIPMENT;
  if (pNext == nullptr) return this;
  switch (pNext->getType()) {
    case EQUIPMENT_NIL:
      PlaceAhuOutlet(this, pNext);
      return pNext->CalculateNextEquipmentPoint();
    case EQUIPMENT_AHU: {
      auto* pAhu = static_cast<CAHUMap*>(pNext);
      // The result of the AHU's own walk is dropped; the AHU itself is returned below unless this
      // kit is an extra link.
      if (pAhu->m_pParent == this) {
        m_bConnectNextAHUMapIsAssist = 0;
        PlaceAhuOutlet(this, pAhu);
        pAhu->CalculateNextEquipmentPoint();
      }
      // An AHU reached through an extra link stays where its parent put it.
      if (pAhu->GetExtraLinkIndex(this) != 0) {
        m_bConnectNextAHUMapIsAssist = 1;
        return this;
      }
      return pAhu;
    }
    case EQUIPMENT_AHUMP2: {
      auto* pJoint = static_cast<CAHUMP2Map*>(pNext);
      if (pJoint->LAST_RIGHT_EQUIPMENT == this) {
        PlaceAhuOutlet(this, pJoint);
        return pJoint->CalculateNextEquipmentPoint();
      }
      // The left input hands back the joint without moving it, as its position comes from the
      // right input.
      if (pJoint->LAST_LEFT_EQUIPMENT == this) return pJoint;
      return this;
    }
    default:
      return this;
  }
}

void CAHUBoxMap::DrawLine() {
  CEquipmentMap* pNext = NEXTEQUIPMENT;
  if (pNext == nullptr) return;
  switch (pNext->getType()) {
    case EQUIPMENT_NIL:
      AddPipeLine({m_RightPt, pNext->m_LeftPt}, this, CString(), 1);
      return;
    case EQUIPMENT_AHU: {
      auto* pAhu = static_cast<CAHUMap*>(pNext);
      if (pAhu->m_pParent == this) AddPipeLine({m_RightPt, pAhu->m_LeftPt}, this, CString(), 1);
      const int nLink = pAhu->GetExtraLinkIndex(this);
      if (nLink == 0) return;
      // Into the AHU's top when the AHU lies level with or below the kit, else
      // into its bottom; the three extra interfaces sit a fifth of the AHU's
      // width apart.
      const CPoint ptEnd = pAhu->m_LeftPt.y >= m_LeftPt.y ? pAhu->m_TopPt : pAhu->m_BottomPt;
      // The shift is cut to whole units: a width of 64 gives 12, so with ptEnd.x at 200 links 1, 2
      // and 3 enter at 188, 200 and 212.
      const int nShift = static_cast<int>(0.2 * pAhu->m_nWidth);
      const int x = ptEnd.x + (nLink == 1 ? -nShift : nLink == 3 ? nShift : 0);
      // Runs level from the kit's outlet to the interface's x, then straight up or down into the
      // AHU.
      AddPipeLine({m_RightPt, CPoint(x, m_RightPt.y), CPoint(x, ptEnd.y)}, this, CString(), 1);
      return;
    }
    case EQUIPMENT_AHUMP2: {
      auto* pJoint = static_cast<CAHUMP2Map*>(pNext);
      if (pJoint->LAST_RIGHT_EQUIPMENT == this)
        AddPipeLine({m_RightPt, pJoint->m_LeftPt}, this, CString(), 1);
      else if (pJoint->LAST_LEFT_EQUIPMENT == this)
        pJoint->AddLeftInputLine(m_RightPt, this, 1);
      return;
    }
    default:
      return;
  }
}

void CAHUBoxMap::DeleteAllEntity() {
  RemovePipingSymbol(this);
  RemoveEmptyOutletSymbols(this);
}

// An AHU with a single interface is served by this kit alone, so its whole load counts. Otherwise
// the kit's own capacity is returned as it stands; the rule is not read here.
double CAHUBoxMap::GetLinkAhuLoad() {
  CEquipmentMap* pNext = NEXTEQUIPMENT;
  if (pNext != nullptr && pNext->getType() == EQUIPMENT_AHU && getAhuInterfaceCount(pNext) == 1)
    return pNext->GetLoad();
  return m_dbCapacity;
}

void CAHUBoxMap::ReadCapacityRange() {
  // Two zero limits mean not read yet. Once either is set, a later change of Model does not reload
  // the range.
  if (m_dbCapacityMin != 0 || m_dbCapacityMax != 0) return;
  // A kit outside any system takes the AHU type of a new system.
  const int nAhuType = m_pUnitSystem != nullptr ? m_pUnitSystem->getAhuType() : 1;
  CString szPipeIn, szPipeOut;
  double dbCapacity = 0, dbMin = 0, dbMax = 0;
  // The locals keep the members untouched when no rule is found, so the next call tries again.
  if (!GetAhuCalRule(Model, szPipeIn, szPipeOut, dbCapacity, dbMin, dbMax, nAhuType)) return;
  m_dbCapacity = dbCapacity;
  m_dbCapacityMin = dbMin;
  m_dbCapacityMax = dbMax;
}

// Adds to the caller's sums, which must be initialised: from 0 and 0, kits of 5 to 10 and 8 to 16
// give 13 and 26.
void CAHUBoxMap::AddCapacityRange(double& dbMin, double& dbMax) {
  ReadCapacityRange();
  dbMin += m_dbCapacityMin;
  dbMax += m_dbCapacityMax;
}

