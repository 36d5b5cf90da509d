#include "MP2Map.h"

#include "AHUMap.h"
#include "AhuWalks.h"
#include "MSMap.h"
#include "NILUnitMap.h"
#include "NodeDrawing.h"
#include "SystemViews.h"

CMP2Map::CMP2Map() : CEquipmentMap(EQUIPMENT_MP2) {
  LEFT_EQUIPMENT = new CNILUnitMap(this);
  RIGHT_EQUIPMENT = new CNILUnitMap(this);
}

CMP2Map& CMP2Map::operator=(const CMP2Map& other) {
  if (this == &other) return *this;
  CEquipmentMap::operator=(other);
  if (LEFT_EQUIPMENT != nullptr && other.LEFT_EQUIPMENT != nullptr) LEFT_EQUIPMENT->operator=(*other.LEFT_EQUIPMENT);
  if (RIGHT_EQUIPMENT != nullptr && other.RIGHT_EQUIPMENT != nullptr) RIGHT_EQUIPMENT->operator=(*other.RIGHT_EQUIPMENT);
  Model = other.Model;
  m_szModel2 = other.m_szModel2;
  return *this;
}

CMP2Map::~CMP2Map() {
  DeleteEmptyOutlet(RIGHT_EQUIPMENT);
  DeleteEmptyOutlet(LEFT_EQUIPMENT);
  m_pDrawMp2Map = nullptr;
}

namespace {

// An outlet's share: indoor units, AHU kits, joints, boxes and distributors count.
double OutletShare(CEquipmentMap* pNode, bool bActual) {
  return ShareOf(pNode, bActual, {EQUIPMENT_IN, EQUIPMENT_AHUBOX, EQUIPMENT_MP2, EQUIPMENT_MS, EQUIPMENT_MP4});
}

// The AHU that the joint feeds as a whole, whose load then stands for the
// joint's: the last AHU below both outlets when it hangs under the AHU branch
// joint that mirrors this joint in the piping editor, or when every interface
// of the AHU comes from below this joint. Null otherwise.
CAHUMap* WholeAhuBelow(CMP2Map* pJoint) {
  CAHUMap* pAhu = FindLastAhu(pJoint);
  if (pAhu == nullptr) return nullptr;
  CEquipmentMap* pParent = pAhu->m_pParent;
  if (pParent != nullptr && pParent->getType() == EQUIPMENT_AHUMP2 && g_pPipingDiagram != nullptr &&
      g_pPipingDiagram->FindMirrorJoint(pParent) == pJoint)
    return pAhu;
  return getAhuInterfaceCount(pAhu) == getNextTermnialInterfaceCount(pJoint) ? pAhu : nullptr;
}

}  // namespace

CEquipmentMap* CMP2Map::CalculateNextEquipmentPoint() {
  const int rx = m_RightPt.x, ry = m_RightPt.y;
  if (RIGHT_EQUIPMENT != nullptr) {
    RIGHT_EQUIPMENT->MoveWindow(CPoint(InUnitColumn(this, RIGHT_EQUIPMENT, rx + 120), ry - 2));
    if (HasOwnLayout(RIGHT_EQUIPMENT)) RIGHT_EQUIPMENT->CalculateNextEquipmentPoint();
  }
  if (LEFT_EQUIPMENT != nullptr) {
    const int d = SpacingDrop(GetRightOutletMp2Count());
    LEFT_EQUIPMENT->MoveWindow(CPoint(InUnitColumn(this, LEFT_EQUIPMENT, rx + 120), ry + 9 + d));
    if (HasOwnLayout(LEFT_EQUIPMENT)) LEFT_EQUIPMENT->CalculateNextEquipmentPoint();
  }
  return this;
}

void CMP2Map::DrawLine() {
  const int rx = m_RightPt.x, ry = m_RightPt.y;
  if (RIGHT_EQUIPMENT != nullptr)
    AddPipeLine({CPoint(rx, ry), CPoint(InUnitColumn(this, RIGHT_EQUIPMENT, rx + 120), ry)}, RIGHT_EQUIPMENT);
  if (LEFT_EQUIPMENT != nullptr) {
    const int d = SpacingDrop(GetRightOutletMp2Count());
    const int nMode = g_pPipingDiagram != nullptr ? g_pPipingDiagram->GetLabelMode() : -1;
    AddPipeLine({CPoint(rx, ry + 9), CPoint(rx + 15, ry + 9), CPoint(rx + 15, ry + 9 + d),
                 CPoint(InUnitColumn(this, LEFT_EQUIPMENT, rx + 120), ry + 9 + d)},
                LEFT_EQUIPMENT, BranchLineTitle(LEFT_EQUIPMENT->pipe, nMode));
  }
}

double CMP2Map::GetLoad() {
  if (CAHUMap* pAhu = WholeAhuBelow(this)) return pAhu->GetLoad();
  return OutletShare(LEFT_EQUIPMENT, false) + OutletShare(RIGHT_EQUIPMENT, false);
}

double CMP2Map::GetActualCapcity() {
  if (CAHUMap* pAhu = WholeAhuBelow(this)) return pAhu->GetActualCapcity();
  return OutletShare(LEFT_EQUIPMENT, true) + OutletShare(RIGHT_EQUIPMENT, true);
}

void CMP2Map::DeleteAllEntity() {
  RemovePipingSymbol(this);
  RemoveEmptyOutletSymbols(this);
}

void CMP2Map::ConnectMainOutlet() { RemoveOutletSymbol(RIGHT_EQUIPMENT); }

void CMP2Map::ConnectBranchOutlet() { RemoveOutletSymbol(LEFT_EQUIPMENT); }

int CMP2Map::GetRightOutletMp2Count() { return Mp2SpacingCount(RIGHT_EQUIPMENT); }

int CMP2Map::GetBranchAllMp2Count() { return Mp2SpacingCount(RIGHT_EQUIPMENT) + Mp2SpacingCount(LEFT_EQUIPMENT); }

// The walks below a joint are bounded as the load walks are (CLoadWalkBound),
// so that a tree whose outlets form a loop ends them instead of the stack.
int CMP2Map::IsHaveMSBoxBelow() {
  const CLoadWalkBound bound(this);
  if (!bound) return 0;
  return MemoOfNode(this, MEMO_MS_BOX_BELOW, [this]() -> double {
           auto isType = [](CEquipmentMap* pNode, int nType) { return pNode != nullptr && pNode->getType() == nType; };
           if (isType(LEFT_EQUIPMENT, EQUIPMENT_MS) || isType(RIGHT_EQUIPMENT, EQUIPMENT_MS)) return 1;
           if (isType(RIGHT_EQUIPMENT, EQUIPMENT_MP2))
             return static_cast<CMP2Map*>(RIGHT_EQUIPMENT)->IsHaveMSBoxBelow();
           if (isType(LEFT_EQUIPMENT, EQUIPMENT_MP2)) return static_cast<CMP2Map*>(LEFT_EQUIPMENT)->IsHaveMSBoxBelow();
           return 0;
         }) != 0
             ? 1
             : 0;
}

int CMP2Map::GetMp2CountBelow() {
  const CLoadWalkBound bound(this);
  if (!bound) return 0;
  int nCount = 0;
  for (CEquipmentMap* pNode : {LEFT_EQUIPMENT, RIGHT_EQUIPMENT})
    if (pNode != nullptr && pNode->getType() == EQUIPMENT_MP2) nCount += 1 + static_cast<CMP2Map*>(pNode)->GetMp2CountBelow();
  return nCount;
}
