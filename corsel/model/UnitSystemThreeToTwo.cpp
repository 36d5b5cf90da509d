// A three-pipe system turned into one of the matching two-pipe line: the
// units take their two-pipe identities and every mode-selection box gives way
// to two-way branch joints that feed the same units.
#include <vector>

#include "AHUMP2Map.h"
#include "AHUMap.h"
#include "DesignMessageBoxes.h"
#include "EquipmentLinks.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "MSMap.h"
#include "NILUnitMap.h"
#include "NodeDrawing.h"
#include "OutUnitMap.h"
#include "SystemViews.h"
#include "ThreeToTwo.h"
#include "UnitSystem.h"

namespace {

bool IsPlacedNode(const CEquipmentMap* pNode) { return pNode != nullptr && pNode->getType() != EQUIPMENT_NIL; }

CUnitPara ThreePipeUnit(const CUnit& unit, const wchar_t* szKind) {
  CUnitPara para;
  para.m_szProductName = unit.m_szProductName;
  para.m_szContents = unit.m_szContents;
  para.m_szModel = unit.m_szModel;
  para.m_szInOrOut = szKind;
  para.m_szSeries = unit.m_szSeries;
  return para;
}

// Puts the node into the joint's outlet; an empty place keeps the joint's
// own empty outlet.
void PutInto(CMP2Map* pJoint, CEquipmentMap*& slot, CEquipmentMap* pNode) {
  if (!IsPlacedNode(pNode)) return;
  CEquipmentMap::DeleteEmptyOutlet(slot);
  slot = pNode;
  pNode->m_pParent = pJoint;
}

}  // namespace

int CUnitSystem::_3PipeTo2Pipe() {
  C3To2Compare compare;
  // Every outdoor model must have its two-pipe counterpart.
  CString szMissing;
  for (CEquipmentMap* pNode : m_EquipmentAr) {
    auto* pOut = pNode != nullptr && pNode->getType() == EQUIPMENT_OUT ? dynamic_cast<COutUnitMap*>(pNode) : nullptr;
    if (pOut == nullptr || pOut->GetOutUnit() == nullptr) continue;
    CUnitPara found;
    if (!compare.Find2Unit(ThreePipeUnit(*pOut->GetOutUnit(), L"OUT"), found))
      szMissing += L"\n" + pOut->GetOutUnit()->m_szModel;
  }
  if (!szMissing.IsEmpty()) {
    CString szText;
    szText.Format(L"%s\n%s", L"No find fit model:", szMissing.GetString());
    _3MessageBox(szText);
    return 0;
  }

  for (CEquipmentMap* pNode : m_EquipmentAr) {
    if (pNode == nullptr) continue;
    if (pNode->getType() == EQUIPMENT_OUT) {
      auto* pOut = dynamic_cast<COutUnitMap*>(pNode);
      COutUnit* pUnit = pOut != nullptr ? pOut->GetOutUnit() : nullptr;
      CUnitPara found;
      if (pUnit == nullptr || !compare.Find2Unit(ThreePipeUnit(*pUnit, L"OUT"), found)) continue;
      pUnit->m_szProductName = found.m_szProductName;
      pUnit->m_szContents = found.m_szContents;
      pUnit->m_szModel = found.m_szModel;
      pUnit->m_szSeries = found.m_szSeries;
      m_szSeries = found.m_szSeries;
      if (g_pPipingDiagram != nullptr && GetPipingSymbols() != nullptr) GetPipingSymbols()->MakeOutdoorSymbol(pOut);
      m_szContents = found.m_szContents;
    } else if (pNode->getType() == EQUIPMENT_IN) {
      CUnit* pUnit = static_cast<CInUnitMap*>(pNode)->m_pUnit;
      CUnitPara found;
      if (pUnit == nullptr || !compare.Find2Unit(ThreePipeUnit(*pUnit, L"IN"), found)) continue;
      pUnit->m_szProductName = found.m_szProductName;
      pUnit->m_szContents = found.m_szContents;
      pUnit->m_szModel = found.m_szModel;
    }
  }
  RefreshUnitAr(CString());
  if (m_szSeries.CompareNoCase(L"VRF_2") == 0 || m_szSeries.CompareNoCase(L"Two pipe system") == 0)
    m_nConnectPiptStyle = -1;

  // Each box gives way to joints; the boxes go afterwards.
  const int nNodes = GetEquipmentMapCount();
  for (int i = 0; i < nNodes; i++) {
    auto* pBox = m_EquipmentAr[i] != nullptr && m_EquipmentAr[i]->getType() == EQUIPMENT_MS
                     ? dynamic_cast<CMSMap*>(m_EquipmentAr[i])
                     : nullptr;
    if (pBox != nullptr) ReplaceModeBox(pBox);
  }
  for (int i = GetEquipmentMapCount() - 1; i >= 0; i--) {
    CEquipmentMap* pNode = m_EquipmentAr[i];
    if (pNode == nullptr || pNode->getType() != EQUIPMENT_MS) continue;
    RemoveEntitiesFromEditor(pNode);
    m_EquipmentAr.RemoveAt(i);
    delete pNode;  // with the empty outlets it still holds
  }
  for (int i = 0; i < GetEquipmentMapCount(); i++)
    if (m_EquipmentAr[i] != nullptr) m_EquipmentAr[i]->m_nTemp = i;
  return 1;
}

void CUnitSystem::ReplaceModeBox(CMSMap* pBox) {
  // The ports in use: the count, or the highest port holding a unit when a
  // damaged box has one beyond it.
  int nHighest = 0;
  for (int k = 1; k <= 6; k++)
    if (IsPlacedNode(pBox->GetPort(k))) nHighest = k;
  const int nCount = pBox->GetCount();
  const int n = nCount >= 1 && nCount <= 6 ? (nHighest > nCount ? nHighest : nCount) : (nHighest > 0 ? nHighest : 1);
  CEquipmentMap* o[7] = {};
  for (int k = 1; k <= n; k++) o[k] = pBox->GetPort(k);

  std::vector<CMP2Map*> joints;
  auto join = [&joints](CEquipmentMap* pLeft, CEquipmentMap* pRight) {
    auto* pJoint = new CMP2Map;
    PutInto(pJoint, pJoint->LEFT_EQUIPMENT, pLeft);
    PutInto(pJoint, pJoint->RIGHT_EQUIPMENT, pRight);
    joints.push_back(pJoint);
    return pJoint;
  };
  CEquipmentMap* pTop = nullptr;
  switch (n) {
    case 1:
      pTop = o[1];
      break;
    case 2:
      pTop = join(o[1], o[2]);
      break;
    case 3:
      pTop = join(join(o[1], o[2]), o[3]);
      break;
    case 4: {
      CMP2Map* j1 = join(o[1], o[2]);
      CMP2Map* j2 = join(o[3], o[4]);
      pTop = join(j1, j2);
      break;
    }
    case 5: {
      CMP2Map* j1 = join(o[1], o[2]);
      CMP2Map* j2 = join(o[3], o[4]);
      CMP2Map* j3 = join(j2, o[5]);
      pTop = join(j1, j3);
      break;
    }
    default: {  // six ports: A, B, C, D, E in the array, C and D made first
      CMP2Map* c = join(o[3], o[4]);
      CMP2Map* d = join(o[5], o[6]);
      CMP2Map* a = join(o[1], c);
      CMP2Map* b = join(o[2], d);
      CMP2Map* e = join(a, b);
      joints = {a, b, c, d, e};
      pTop = e;
      break;
    }
  }
  // A unit in the main outlet stays connected: one more joint takes the
  // box's place with the ports on its left and the main outlet on its right.
  if (IsPlacedNode(pBox->NEXTEQUIPMENT_MAIN)) {
    CEquipmentMap* pMain = pBox->NEXTEQUIPMENT_MAIN;
    pBox->NEXTEQUIPMENT_MAIN = nullptr;
    pTop = join(pTop, pMain);
  }
  for (int k = 1; k <= 6; k++) {
    CEquipmentMap*& slot = *pBox->GetPortSlot(k);
    if (IsPlacedNode(slot)) slot = nullptr;  // taken over; the empty ones go with the box
  }
  for (CMP2Map* pJoint : joints) AddEquipmentMap(pJoint);

  // Every link to the box now leads to what takes its place; an outlet of a
  // second holder (a damaged tree) gets an empty outlet, an upstream link none.
  CEquipmentMap* pParent = pBox->m_pParent;
  bool bPlaced = false;
  for (CEquipmentMap* pNode : m_EquipmentAr) {
    if (pNode == nullptr || pNode == pBox) continue;
    if (pNode->m_pParent == pBox) pNode->m_pParent = nullptr;
    CEquipmentMap** arSlots[MAX_OUTLET_SLOTS];
    const int nSlots = GetOutletSlots(pNode, arSlots);
    for (int s = 0; s < nSlots; s++) {
      if (*arSlots[s] != pBox) continue;
      if (!bPlaced && IsPlacedNode(pTop)) {
        *arSlots[s] = pTop;
        bPlaced = true;
      } else {
        *arSlots[s] = new CNILUnitMap(pNode);
      }
    }
    if (auto* pAhu = dynamic_cast<CAHUMap*>(pNode)) {
      for (CEquipmentMap** pp : {&pAhu->LAST_EQUIPMENT1, &pAhu->LAST_EQUIPMENT2, &pAhu->LAST_EQUIPMENT3})
        if (*pp == pBox) *pp = nullptr;
    } else if (auto* pJoint = dynamic_cast<CAHUMP2Map*>(pNode)) {
      if (pJoint->LAST_LEFT_EQUIPMENT == pBox) pJoint->LAST_LEFT_EQUIPMENT = nullptr;
      if (pJoint->LAST_RIGHT_EQUIPMENT == pBox) pJoint->LAST_RIGHT_EQUIPMENT = nullptr;
    }
  }
  if (IsPlacedNode(pTop)) pTop->m_pParent = pParent;
  pBox->m_pParent = nullptr;
}
