/*
 * Places, draws and totals the kits that merge through AHU branch joints on their way to an AHU.
 * Placement and drawing go downstream through NEXTEQUIPMENT, while loads and capacity ranges are
 * gathered upstream through the two input links. Where several lines meet, one of them decides the
 * position: a joint follows its right input, an AHU its parent. The links must therefore agree in
 * both directions.
 */
#include "AHUMP2Map.h"

#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "AHUSymbols.h"
#include "NILUnitMap.h"
#include "NodeDrawing.h"
#include "SystemViews.h"

CAHUMP2Map::CAHUMP2Map() : CEquipmentMap(EQUIPMENT_AHUMP2), NEXTEQUIPMENT(new CNILUnitMap(this)) {}

CAHUMP2Map& CAHUMP2Map::operator=(const CAHUMP2Map& other) {
  if (this == &other) return *this;
  CEquipmentMap::operator=(other);
  Model = other.Model;
  return *this;
}

CAHUMP2Map::~CAHUMP2Map() {
  DeleteEmptyOutlet(NEXTEQUIPMENT);
  m_pDrawAHUMP2Map = nullptr;
}

CEquipmentMap* CAHUMP2Map::CalculateNextEquipmentPoint() {
  CEquipmentMap* pNext = NEXTEQUIPMENT;
  if (pNext == nullptr) return this;
  switch (pNext->getType()) {
    case EQUIPMENT_NIL:
      PlaceAhuOutlet(this, pNext);
      return pNext->CalculateNextEquipmentPoint();
    case EQUIPMENT_AHU:
      // An AHU reached through an extra link is returned where it stands; placing it from here too
      // would pull it off its parent's line.
      if (pNext->m_pParent != this) return pNext;
      m_bConnectNextAHUMapIsAssist = 0;
      PlaceAhuOutlet(this, pNext);
      return pNext->CalculateNextEquipmentPoint();
    case EQUIPMENT_AHUMP2:
      if (static_cast<CAHUMP2Map*>(pNext)->LAST_RIGHT_EQUIPMENT != this) return pNext;
      PlaceAhuOutlet(this, pNext);
      return pNext->CalculateNextEquipmentPoint();
    default:
      return this;
  }
}

void CAHUMP2Map::DrawLine() {
  CEquipmentMap* pNext = NEXTEQUIPMENT;
  if (pNext == nullptr) return;
  bool bStraight = pNext->getType() == EQUIPMENT_NIL || (pNext->getType() == EQUIPMENT_AHU && pNext->m_pParent == this);
  if (pNext->getType() == EQUIPMENT_AHUMP2) {
    auto* pJoint = static_cast<CAHUMP2Map*>(pNext);
    // The right input runs level into the next joint. A left input is drawn by that joint with its
    // own pipe label, though the line stays bound to this node.
    if (pJoint->LAST_RIGHT_EQUIPMENT == this)
      bStraight = true;
    else if (pJoint->LAST_LEFT_EQUIPMENT == this)
      pJoint->AddLeftInputLine(m_RightPt, this, 0);
  }
  if (bStraight) AddPipeLine({m_RightPt, pNext->m_LeftPt}, this);
}

double CAHUMP2Map::GetLoad() {
  if (NEXTEQUIPMENT == nullptr) return 0;
  if (NEXTEQUIPMENT->getType() == EQUIPMENT_AHUMP2) return GetLinkAhuBoxLoad();
  if (NEXTEQUIPMENT->getType() == EQUIPMENT_AHU) return NEXTEQUIPMENT->GetLoad();
  return 0;
}

void CAHUMP2Map::DeleteAllEntity() {
  RemovePipingSymbol(this);
  // Like the kit, the joint takes the symbol of the empty outlet it owns along.
  RemoveEmptyOutletSymbols(this);
}

int CAHUMP2Map::GetAhuBoxCapacityRange(double& dbMin, double& dbMax) {
  // Ranges are added to what the caller passes in, so both totals must start at a known value:
  // kits of 5 to 10 and 8 to 16 turn 0 and 0 into 13 and 26. When the bound refuses the step
  // nothing is added, and the result is still 1.
  const CLoadWalkBound bound(this);
  if (!bound) return 1;
  for (CEquipmentMap* pInput : {LAST_LEFT_EQUIPMENT, LAST_RIGHT_EQUIPMENT}) {
    if (pInput == nullptr) continue;
    if (pInput->getType() == EQUIPMENT_AHUBOX)
      static_cast<CAHUBoxMap*>(pInput)->AddCapacityRange(dbMin, dbMax);
    else if (pInput->getType() == EQUIPMENT_AHUMP2)
      static_cast<CAHUMP2Map*>(pInput)->GetAhuBoxCapacityRange(dbMin, dbMax);
  }
  return 1;
}

double CAHUMP2Map::GetLinkAhuBoxLoad() {
  const CLoadWalkBound bound(this);
  if (!bound) return 0;
  double dbLoad = 0;
  for (CEquipmentMap* pInput : {LAST_LEFT_EQUIPMENT, LAST_RIGHT_EQUIPMENT}) {
    if (pInput == nullptr) continue;
    if (pInput->getType() == EQUIPMENT_AHUBOX)
      dbLoad += static_cast<CAHUBoxMap*>(pInput)->GetLinkAhuLoad();
    else if (pInput->getType() == EQUIPMENT_AHUMP2)
      dbLoad += static_cast<CAHUMP2Map*>(pInput)->GetLinkAhuBoxLoad();
  }
  return dbLoad;
}

void CAHUMP2Map::AddLeftInputLine(CPoint ptFrom, CEquipmentMap* pLineNode, int nSelector) {
  // Up from below the joint's left point, 15 units to its left, then across
  // to the input's level.
  const CPoint pt = m_LeftPt;
  const int nMode = g_pPipingDiagram != nullptr ? g_pPipingDiagram->GetLabelMode() : 0;
  // With the left point at (200, 100) and the input at (80, 40), the line runs (200, 109), (185,
  // 109), (185, 40), (80, 40).
  AddPipeLine({CPoint(pt.x, pt.y + 9), CPoint(pt.x - 15, pt.y + 9), CPoint(pt.x - 15, ptFrom.y), ptFrom}, pLineNode,
              AhuPipeLabel(pipe, nMode), nSelector);
}

void PlaceAhuOutlet(CEquipmentMap* pFrom, CEquipmentMap* pOutlet) {
  pOutlet->MoveWindow(CPoint(pFrom->m_RightPt.x + 120, pFrom->m_RightPt.y));
}

CString AhuPipeLabel(const PIPE& pipe, int nMode) {
  // Stays empty in modes other than 0 and 1. Pipe number 3 of 5 m reads "PG-3,PL-3,5.0m" in mode
  // 0.
  CString szLabel;
  if (nMode == 0)
    szLabel.Format(L"PG-%d,PL-%d,%.1fm", pipe.m_nNo, pipe.m_nNo, pipe.m_dbLength);
  else if (nMode == 1 && (pipe.m_szGasPipe.IsEmpty() || pipe.m_szLiquitPipe.IsEmpty()))
    szLabel.Format(L"%.1fm", pipe.m_dbLength);
  else if (nMode == 1)
    szLabel.Format(L"%s,%s,%.1fm", pipe.m_szGasPipe.GetString(), pipe.m_szLiquitPipe.GetString(), pipe.m_dbLength);
  return szLabel;
}
