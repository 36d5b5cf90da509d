/*
 * Lays out, draws, sums up and clears the box's six ports and its main outlet. Layout and line
 * drawing share the port path table and take their drops from the spacing counts, so a change to
 * either must keep node and line together. Count and MAIN_MS decide which ports get lines and
 * enter the sums, while placement handles whatever node a slot holds. Clearing a slot puts a fresh
 * empty outlet in it, and a collector at the end lists the units that hang on the ports.
 */
#include "MSMap.h"

#include <algorithm>
#include <utility>

#include "MSModel.h"
#include "EquipmentEntity.h"
#include "Geometry.h"
#include "MP2Map.h"
#include "NILUnitMap.h"
#include "NodeDrawing.h"
#include "ResourceDll.h"
#include "UnitSystem.h"

CMSMap::CMSMap(int nConnectPipeStyle) : CEquipmentMap(EQUIPMENT_MS), Model(GetMS02()) {
  if (nConnectPipeStyle != 1) return;
  for (int i = 1; i <= 7; i++) *GetPortSlot(i) = new CNILUnitMap(this);
}

// Number 7 stands for the main outlet, so loops up to 7 include it and loops up to 6 leave it out.
CEquipmentMap** CMSMap::GetPortSlot(int nPort) {
  switch (nPort) {
    case 1: return &NEXTEQUIPMENT1;
    case 2: return &NEXTEQUIPMENT2;
    case 3: return &NEXTEQUIPMENT3;
    case 4: return &NEXTEQUIPMENT4;
    case 5: return &NEXTEQUIPMENT5;
    case 6: return &NEXTEQUIPMENT6;
    case 7: return &NEXTEQUIPMENT_MAIN;
    default: return nullptr;
  }
}

CEquipmentMap* CMSMap::GetPort(int nPort) const {
  CEquipmentMap** pSlot = const_cast<CMSMap*>(this)->GetPortSlot(nPort);
  return pSlot != nullptr ? *pSlot : nullptr;
}

CEquipmentMap* CMSMap::getNextEquipmentMap(int nIndex) {
  // A damaged count must not lead past the six ports.
  if (nIndex < 0 || nIndex > Count || nIndex > 5) return nullptr;
  return GetPort(nIndex + 1);
}

CMSMap& CMSMap::operator=(const CMSMap& other) {
  if (this == &other) return *this;
  CEquipmentMap::operator=(other);
  for (int i = 1; i <= 7; i++) {
    CEquipmentMap* pMine = GetPort(i);
    CEquipmentMap* pTheirs = other.GetPort(i);
    if (pMine != nullptr && pTheirs != nullptr) pMine->operator=(*pTheirs);
  }
  Model = other.Model;
  Count = other.Count;
  m_pElectricMSEntity = nullptr;
  return *this;
}

CMSMap::~CMSMap() {
  for (int i = 1; i <= 7; i++) DeleteEmptyOutlet(*GetPortSlot(i));
  m_pDrawMSMap = nullptr;
  m_pElectricMSEntity = nullptr;
}

namespace {

// Where the path to a port starts and how far it runs, in units of u: the
// layout's start s and run w, and the line's drop offset t and run r.
struct PortPath {
  double s, w, t, r;
};

// In each row s + w and t + r both give 12.5, so nodes and line ends meet in one column, 12.5 u +
// 30 right of the bottom point. For u = 10, port 4 starts at -5 and runs 130, which with the fixed
// 30 ends at 155. A changed start needs the opposite change in its run.
const PortPath kPortPaths[6] = {
    {1.5, 11, 2.5, 10}, {1.5, 11, 1.5, 11}, {0.5, 12, 0.5, 12},
    {-0.5, 13, -0.5, 13}, {-1.5, 14, -1.5, 14}, {-2.5, 15, -2.5, 15},
};

int Times(double dbFactor, int u) { return static_cast<int>(dbFactor * u); }

}  // namespace

// Count keeps whatever was stored, and the limit is applied on reading: 9 gives 6 ports, -1 gives
// none.
int CMSMap::PortsInUse() const { return std::clamp(Count, 0, 6); }

CString CMSMap::GetSymbolBmpFile() const {
  const wchar_t* szFile = L"cs.bmp";
  if (Model == GetMS02() || Model == GetMS01())
    szFile = L"cs02.bmp";
  else if (Model == GetMS04())
    szFile = L"cs04.bmp";
  else if (Model == GetMS06())
    szFile = L"cs06.bmp";
  return BMPFilePath() + szFile;
}

// nCount is stored unclamped and has no influence on the picture, which follows Model alone.
void CMSMap::SetCount(int nCount) {
  Count = nCount;
  if (HPipingSymbols* pSymbols = GetPipingSymbols())
    pSymbols->SetSymbolPicture(this, [this] { return GetSymbolBmpFile(); });
}

int CMSMap::GetBranchAllMp2Count(CEquipmentMap* pNode) { return MSSpacingCount(pNode); }

// Starts at 1 for the box itself; the main outlet's node joins in only while MAIN_MS is set.
int CMSMap::GetBranchAllMp2Count() {
  int nCount = 1;
  for (int k = 1; k <= PortsInUse(); k++) nCount += MSSpacingCount(GetPort(k));
  if (MAIN_MS) nCount += MSSpacingCount(NEXTEQUIPMENT_MAIN);
  return nCount;
}

// Adds up what stands ahead of the port: the main outlet first, then the ports with lower numbers,
// whatever Count and MAIN_MS say. With counts of 1 on the main outlet, 2 on port 1 and 0 on port
// 2, port 3 gets 3. Layout and DrawLine both rely on this value for the drop.
int CMSMap::GetBranchAllMp2Count(int nPort) {
  int nCount = MSSpacingCount(NEXTEQUIPMENT_MAIN);
  for (int k = 1; k < nPort && k <= 6; k++) nCount += MSSpacingCount(GetPort(k));
  return nCount;
}

void CMSMap::CalculateNextEquipmentPoint(CEquipmentMap* pNode) {
  if (HasOwnLayout(pNode)) pNode->CalculateNextEquipmentPoint();
}

CEquipmentMap* CMSMap::CalculateNextEquipmentPoint() {
  const int u = (m_RightPt.x - m_LeftPt.x) / 8;
  const int bx = m_BottomPt.x, by = m_BottomPt.y;
  for (int k = 6; k >= 1; k--) {
    CEquipmentMap* pNode = GetPort(k);
    if (pNode == nullptr) continue;
    const PortPath& path = kPortPaths[k - 1];
    const int d = SpacingDrop(GetBranchAllMp2Count(k));
    pNode->MoveWindow(CPoint(bx + Times(path.s, u) + Times(path.w, u) + 30, by + d));
    // Comes after the move, because a node's own layout starts from that node's position.
    CalculateNextEquipmentPoint(pNode);
  }
  if (NEXTEQUIPMENT_MAIN != nullptr) {
    // The node sits 2 above its line, which DrawLine puts at 12 above the bottom point.
    NEXTEQUIPMENT_MAIN->MoveWindow(CPoint(bx + Times(2.5, u) + Times(10, u) + 30, by - 12 - 2));
    CalculateNextEquipmentPoint(NEXTEQUIPMENT_MAIN);
  }
  return this;
}

void CMSMap::DrawLine() {
  const int u = (m_RightPt.x - m_LeftPt.x) / 8;
  const int bx = m_BottomPt.x, by = m_BottomPt.y;
  const bool bMain = MAIN_MS && NEXTEQUIPMENT_MAIN != nullptr;
  if (bMain)
    AddPipeLine({CPoint(bx + Times(2.5, u), by - 12), CPoint(bx + Times(2.5, u) + Times(10, u) + 30, by - 12)},
                NEXTEQUIPMENT_MAIN);
  for (int k = 1; k <= PortsInUse(); k++) {
    CEquipmentMap* pNode = GetPort(k);
    if (pNode == nullptr) continue;
    const PortPath& path = kPortPaths[k - 1];
    const int t = Times(path.t, u);
    const int d = SpacingDrop(GetBranchAllMp2Count(k));
    AddPipeLine({CPoint(bx + t, by), CPoint(bx + t, by + d), CPoint(bx + t + Times(path.r, u) + 30, by + d)}, pNode);
  }
  if (bMain) {
    // The main outlet gets a second line, from the box's bottom edge along the path of port
    // position 6, so its node is tied to two lines.
    const int d6 = SpacingDrop(GetBranchAllMp2Count(6));
    const int t = Times(-2.5, u);
    AddPipeLine({CPoint(bx + t, by), CPoint(bx + t, by + d6), CPoint(bx + Times(12.5, u) + 30, by + d6)},
                NEXTEQUIPMENT_MAIN);
  }
}

double CMSMap::GetLoad(CEquipmentMap* pNode) {
  return ShareOf(pNode, false, {EQUIPMENT_IN, EQUIPMENT_MS, EQUIPMENT_MP2, EQUIPMENT_AHUBOX});
}

double CMSMap::GetActualCapcity(CEquipmentMap* pNode) {
  return ShareOf(pNode, true, {EQUIPMENT_IN, EQUIPMENT_MS, EQUIPMENT_MP2});
}

double CMSMap::GetLoad() {
  double dbSum = 0;
  for (int k = 1; k <= PortsInUse(); k++) dbSum += GetLoad(GetPort(k));
  if (MAIN_MS) dbSum += GetLoad(NEXTEQUIPMENT_MAIN);
  return dbSum;
}

double CMSMap::GetActualCapcity() {
  double dbSum = 0;
  for (int k = 1; k <= PortsInUse(); k++) dbSum += GetActualCapcity(GetPort(k));
  if (MAIN_MS) dbSum += GetActualCapcity(NEXTEQUIPMENT_MAIN);
  return dbSum;
}

// A joint on a port counts as 1 plus the joints below it, so a joint with two more under it gives
// 3. A further box is followed only through the main outlet; a box on a port adds nothing.
int CMSMap::GetMP2CountAfterMS() {
  auto jointCount = [](CEquipmentMap* pNode) {
    auto* pJoint = dynamic_cast<CMP2Map*>(pNode);
    return pJoint != nullptr ? 1 + pJoint->GetMp2CountBelow() : 0;
  };
  int nCount = 0;
  for (int k = 1; k <= PortsInUse(); k++) nCount += jointCount(GetPort(k));
  if (MAIN_MS) {
    nCount += jointCount(NEXTEQUIPMENT_MAIN);
    if (auto* pBox = dynamic_cast<CMSMap*>(NEXTEQUIPMENT_MAIN)) nCount += pBox->GetMP2CountAfterMS();
  }
  return nCount;
}

void CMSMap::DeleteAllEntity() {
  RemovePipingSymbol(this);
  RemoveEmptyOutletSymbols(this);
}

namespace {

// Empties one slot of the box: its node goes (an empty outlet with its symbol,
// any other node with its subtree through the system) and a new empty outlet
// with a symbol in the diagram takes its place. A node the system cannot
// delete stays where it is.
void ClearSlot(CMSMap* pBox, CEquipmentMap*& pSlot) {
  CEquipmentMap* pNode = pSlot;
  if (pNode != nullptr && pNode->getType() == EQUIPMENT_NIL) {
    RemovePipingSymbol(pNode);
    delete pNode;
  } else if (pNode != nullptr) {
    CUnitSystem* pSystem = pBox->GetUnitSystem();
    // Without a system the node cannot be taken out, so the slot keeps it.
    if (pSystem == nullptr) return;
    pSystem->DeleteEquipmentMap(TranslateDiagramEntity(pNode));
    // An index of 0 or more means the system still lists the node; overwriting the slot would lose
    // the box's pointer to it.
    if (pSystem->GetEquipmentMapIndex(pNode) >= 0) return;
  }
  // A null slot comes straight here, so clearing also fills slots that the constructor left null.
  auto* pEmpty = new CNILUnitMap(pBox);
  pSlot = pEmpty;
  AddEmptyOutletSymbol(pEmpty);
}

}  // namespace

// Goes on to port 6 whatever Count is: 3 clears ports 3 to 6. Count itself stays as it was, and 7
// is refused because DeleteSubMS handles the main outlet.
void CMSMap::DeleteEntity(int nPort) {
  if (nPort < 1 || nPort > 6) return;
  for (int k = nPort; k <= 6; k++) ClearSlot(this, *GetPortSlot(k));
}

void CMSMap::DeleteSubMS(bool bDelete) {
  if (bDelete) ClearSlot(this, NEXTEQUIPMENT_MAIN);
}

void CMSMap::DeleteNext(CEquipmentMap* pNode) { RemoveOutletSymbol(pNode); }

void CMSMap::DeleteNext(int nPort) { RemoveOutletSymbol(GetPort(nPort)); }

namespace {

void CollectBranchUnits(CMP2Map* pJoint, CArray<CEquipmentMap*, CEquipmentMap*>& arUnits);

void CollectUnit(CEquipmentMap* pNode, CArray<CEquipmentMap*, CEquipmentMap*>& arUnits, bool bKits) {
  if (pNode == nullptr) return;
  if (pNode->getType() == EQUIPMENT_IN || (bKits && pNode->getType() == EQUIPMENT_AHUBOX))
    arUnits.Add(pNode);
  else if (auto* pJoint = dynamic_cast<CMP2Map*>(pNode))
    CollectBranchUnits(pJoint, arUnits);
}

// The outlet whose node has the lower index in the system goes first: with the right node at 9 and
// the left at 4, the left units are added first. Without a system, or with an outlet null, the
// right outlet leads.
void CollectBranchUnits(CMP2Map* pJoint, CArray<CEquipmentMap*, CEquipmentMap*>& arUnits) {
  CEquipmentMap* pFirst = pJoint->RIGHT_EQUIPMENT;
  CEquipmentMap* pSecond = pJoint->LEFT_EQUIPMENT;
  CUnitSystem* pSystem = pJoint->GetUnitSystem();
  if (pSystem != nullptr && pFirst != nullptr && pSecond != nullptr &&
      pSystem->GetEquipmentMapIndex(pSecond) < pSystem->GetEquipmentMapIndex(pFirst))
    std::swap(pFirst, pSecond);
  // Below a joint only indoor units count; AHU kits are skipped.
  CollectUnit(pFirst, arUnits, false);
  CollectUnit(pSecond, arUnits, false);
}

}  // namespace

// The array is not emptied first, and the main outlet is not visited. Boxes and distributors on a
// port are passed over with whatever hangs on them.
void GetMSLinkedInUnits(CMSMap* pBox, CArray<CEquipmentMap*, CEquipmentMap*>& arUnits) {
  if (pBox == nullptr) return;
  for (int nPort = 1; nPort <= 6 && nPort <= pBox->GetCount(); nPort++) CollectUnit(pBox->GetPort(nPort), arUnits, true);
}
