// The piping editor's AHU branch commands: an AHU branch below a branch
// joint (kits on the leaves, AHU branch joints mirroring the joint's tree, one
// AHU), a single kit with its AHU in an empty outlet, the removal of a whole
// AHU connection, the "KWS" AHU branch and the first-branch method command.
#include <functional>

#include "AHUBoxMap.h"
#include "AHUMP2Map.h"
#include "AHUMap.h"
#include "AHUSymbols.h"
#include "AhuWalks.h"
#include "DesignMessageBoxes.h"
#include "DrawEquipmentEditor.h"
#include "DrawingDlg.h"
#include "EquipmentSymbols.h"
#include "InUnitMap.h"
#include "Language.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "NILUnitMap.h"
#include "NodeDrawing.h"
#include "OutUnitMap.h"
#include "UnitSystem.h"

namespace {

// The node a piping symbol shows; null for any other entity.
CEquipmentMap* AhuNodeOfSymbol(CEntity* pEntity) {
  if (pEntity == nullptr) return nullptr;
  if (auto* p = dynamic_cast<CDrawMp2Map*>(pEntity)) return p->m_pMap;
  if (auto* p = dynamic_cast<CDrawNILUnitMap*>(pEntity)) return p->m_pMap;
  if (auto* p = dynamic_cast<CDrawAHUBoxMap*>(pEntity)) return p->m_pMap;
  if (auto* p = dynamic_cast<CDrawAHUMap*>(pEntity)) return p->m_pMap;
  if (auto* p = dynamic_cast<CDrawAHUMP2Map*>(pEntity)) return p->m_pMap;
  if (auto* p = dynamic_cast<CDrawInMap*>(pEntity)) return p->m_pMap;
  if (auto* p = dynamic_cast<CDrawMp4Map*>(pEntity)) return p->m_pMap;
  if (auto* p = dynamic_cast<CDrawMSMap*>(pEntity)) return p->m_pMap;
  if (auto* p = dynamic_cast<CDrawOutMap*>(pEntity)) return p->m_pMap;
  return nullptr;
}

int AhuKindOfSymbol(CEntity* pEntity) {
  auto* pSymbol = dynamic_cast<CEquipmentEntity*>(pEntity);
  return pSymbol != nullptr ? pSymbol->GetKind() : SYMBOL_TEXT;
}

bool IsAhuNodeKind(const CEquipmentMap* pNode) {
  if (pNode == nullptr) return false;
  const int nType = pNode->getType();
  return nType == EQUIPMENT_AHUBOX || nType == EQUIPMENT_AHU || nType == EQUIPMENT_AHUMP2;
}

// The one outlet of a kit or AHU branch joint; null for other kinds.
CEquipmentMap** AhuOutletSlot(CEquipmentMap* pNode) {
  if (pNode == nullptr) return nullptr;
  if (pNode->getType() == EQUIPMENT_AHUBOX) return &static_cast<CAHUBoxMap*>(pNode)->NEXTEQUIPMENT;
  if (pNode->getType() == EQUIPMENT_AHUMP2) return &static_cast<CAHUMP2Map*>(pNode)->NEXTEQUIPMENT;
  return nullptr;
}

// A joint whose tree (through nested joints) holds a four-way box or a
// mode-selection box: its AHU branch could not be mirrored.
bool HoldsBoxBelow(CMP2Map* pJoint, int nDepth) {
  if (pJoint == nullptr || nDepth > 10000) return false;
  for (CEquipmentMap* pNode : {pJoint->RIGHT_EQUIPMENT, pJoint->LEFT_EQUIPMENT}) {
    if (pNode == nullptr) continue;
    const int nType = pNode->getType();
    if (nType == EQUIPMENT_MP4 || nType == EQUIPMENT_MS) return true;
    if (nType == EQUIPMENT_MP2 && HoldsBoxBelow(static_cast<CMP2Map*>(pNode), nDepth + 1)) return true;
  }
  return false;
}

void ShowAhuRefusal(const wchar_t* szKey) { _3MessageBox(TranslateString(szKey)); }

}  // namespace

// ---- Small steps the commands share ----

namespace {

// The node's piping symbol, made and shown first when it has none yet (a
// tree the picture has not been built from).
CEntity* AhuSymbolOf(CDrawEquipmentEditor* pEditor, CEquipmentMap* pNode) {
  if (CEntity* pSymbol = TranslateDiagramEntity(pNode)) return pSymbol;
  CEntity* pSymbol = nullptr;
  switch (pNode->getType()) {
    case EQUIPMENT_IN: pSymbol = static_cast<CInUnitMap*>(pNode)->CreateDrawEntity(); break;
    case EQUIPMENT_MP2: pSymbol = static_cast<CMP2Map*>(pNode)->CreateDrawEntity(); break;
    case EQUIPMENT_MP4: pSymbol = static_cast<CMP4Map*>(pNode)->CreateDrawMp4Map(); break;
    case EQUIPMENT_MS: pSymbol = static_cast<CMSMap*>(pNode)->CreateDrawMSMap(); break;
    case EQUIPMENT_AHUBOX: pSymbol = static_cast<CAHUBoxMap*>(pNode)->CreateDrawEntity(); break;
    case EQUIPMENT_AHU: pSymbol = static_cast<CAHUMap*>(pNode)->CreateDrawEntity(); break;
    case EQUIPMENT_AHUMP2: pSymbol = static_cast<CAHUMP2Map*>(pNode)->CreateDrawEntity(); break;
    default: return nullptr;
  }
  pEditor->AddObject(pSymbol);
  return pSymbol;
}

// Puts a new node into the holder's outlet slot, whose empty outlet goes, and
// adds it to the system.
void LinkAhuNode(CUnitSystem* pSystem, CEquipmentMap* pHolder, CEquipmentMap*& slot, CEquipmentMap* pNode) {
  CEquipmentMap::DeleteEmptyOutlet(slot);
  slot = pNode;
  pNode->m_pParent = pHolder;
  if (pSystem->GetEquipmentMapIndex(pNode) < 0) pSystem->AddEquipmentMap(pNode);
}

// A new empty outlet below the holder, its symbol shown.
CNILUnitMap* NewAhuEmptyOutlet(CEquipmentMap* pHolder) {
  auto* pEmpty = new CNILUnitMap(pHolder);
  AddEmptyOutletSymbol(pEmpty);
  return pEmpty;
}

}  // namespace

// Deletes the node with what hangs below it through its symbol; the context
// entity is forgotten when it was that symbol.
static void DeleteNodeAndSymbol(CDrawEquipmentEditor* pEditor, CEquipmentMap* pNode) {
  if (pNode == nullptr || pEditor->m_pUnitSystem == nullptr) return;
  CEntity* pSymbol = AhuSymbolOf(pEditor, pNode);
  if (pSymbol == nullptr) return;
  if (pEditor->m_pContextEntity == pSymbol) pEditor->m_pContextEntity = nullptr;
  pEditor->m_pUnitSystem->DeleteEquipmentMap(pSymbol);
}

// ---- AHU Box ----

void CDrawEquipmentEditor::OnMenuAhuBox() {
  if (m_pUnitSystem == nullptr || m_pContextEntity == nullptr) return;
  const int nKind = AhuKindOfSymbol(m_pContextEntity);
  CEquipmentMap* pNode = AhuNodeOfSymbol(m_pContextEntity);
  if (nKind == SYMBOL_MP2 && pNode != nullptr) {
    auto* pJoint = static_cast<CMP2Map*>(pNode);
    if (FindLastAhu(pJoint) != nullptr) return ShowAhuRefusal(L"\"AHU is already layed.\"");
    if (m_pUnitSystem->GetConnectPipeStyle() == 2) return ShowAhuRefusal(L"\"Mini vrf is't supported.\"");
    if (pJoint->m_pParent != nullptr && pJoint->m_pParent->getType() == EQUIPMENT_MS)
      return ShowAhuRefusal(L"\"Every port of CS Box can only connect one AHU Kit.\"");
    // A box below the joint could not be joined into the branch: its kits
    // would be left without an AHU. Refused before anything changes.
    if (HoldsBoxBelow(pJoint, 0))
      return ShowAhuRefusal(L"\"AHU branch can only be made of branch joints and indoor units.\"");
    DeleteDownStreamMP2Content(pJoint);
    CArray<CEquipmentMap*, CEquipmentMap*> arKits;
    CreateAhuBoxOfMP2(pJoint, arKits);
    if (CAHUMP2Map* pLast = CreateAhuMp2AfterAhuBox(pJoint)) {
      auto* pAhu = new CAHUMap(pLast);
      pAhu->SetUnitSystem(m_pUnitSystem);
      AddObject(pAhu->CreateDrawEntity());
      LinkAhuNode(m_pUnitSystem, pLast, pLast->NEXTEQUIPMENT, pAhu);
    }
  } else if (nKind == SYMBOL_NIL && pNode != nullptr) {
    CEquipmentMap* pEmpty = pNode;
    CEquipmentMap* pParent = pEmpty->m_pParent;
    if (pParent != nullptr && pParent->getType() == EQUIPMENT_MP2 && pParent->m_pParent != nullptr &&
        pParent->m_pParent->getType() == EQUIPMENT_MS)
      return ShowAhuRefusal(L"\"AHU kit can not connect to the branch joint which is connected to cs box.\"");
    // Places one kit with its AHU in the outlet slot of the holder.
    auto placeKit = [&](CEquipmentMap*& slot) {
      auto* pKit = new CAHUBoxMap(pParent);
      pKit->SetUnitSystem(m_pUnitSystem);
      AddObject(pKit->CreateDrawEntity());
      if (m_pContextEntity == TranslateDiagramEntity(slot)) m_pContextEntity = nullptr;
      RemovePipingSymbol(slot);
      LinkAhuNode(m_pUnitSystem, pParent, slot, pKit);
      auto* pAhu = new CAHUMap(pKit);
      pAhu->SetUnitSystem(m_pUnitSystem);
      AddObject(pAhu->CreateDrawEntity());
      LinkAhuNode(m_pUnitSystem, pKit, pKit->NEXTEQUIPMENT, pAhu);
    };
    const int nParent = pParent != nullptr ? pParent->getType() : EQUIPMENT_NIL;
    if (nParent == EQUIPMENT_MP2) {
      auto* pJoint = static_cast<CMP2Map*>(pParent);
      if (pJoint->LEFT_EQUIPMENT == pEmpty)
        placeKit(pJoint->LEFT_EQUIPMENT);
      else if (pJoint->RIGHT_EQUIPMENT == pEmpty)
        placeKit(pJoint->RIGHT_EQUIPMENT);
    } else if (nParent == EQUIPMENT_OUT) {
      auto* pOdu = static_cast<COutUnitMap*>(pParent);
      if (pOdu->NEXTEQUIPMENT == pEmpty) placeKit(pOdu->NEXTEQUIPMENT);
    } else if (nParent == EQUIPMENT_MS) {
      auto* pBox = static_cast<CMSMap*>(pParent);
      for (int i = 1; i <= pBox->GetCount() && i <= 6; i++)
        if (pBox->GetPort(i) == pEmpty) {
          placeKit(*pBox->GetPortSlot(i));
          break;
        }
    }
  }
  DrawAllEquipmentMap();
  if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  if (m_pCalcView != nullptr) m_pCalcView->RefreshButtonStatus();
  TreeEdited();
}

void CDrawEquipmentEditor::DeleteDownStreamMP2Content(CEquipmentMap* pNode) {
  if (pNode == nullptr) return;
  if (pNode->getType() == EQUIPMENT_MP2) {
    auto* pJoint = static_cast<CMP2Map*>(pNode);
    for (CEquipmentMap** pSlot : {&pJoint->LEFT_EQUIPMENT, &pJoint->RIGHT_EQUIPMENT}) {
      CEquipmentMap* pChild = *pSlot;
      if (pChild == nullptr) continue;
      switch (pChild->getType()) {
        case EQUIPMENT_IN:
          if (g_pDrawingDlg != nullptr) g_pDrawingDlg->SetpUnitNoLayered(static_cast<CInUnitMap*>(pChild)->m_pUnit);
          DeleteNodeAndSymbol(this, pChild);
          *pSlot = NewAhuEmptyOutlet(pJoint);
          break;
        case EQUIPMENT_MP2: DeleteDownStreamMP2Content(pChild); break;
        case EQUIPMENT_AHUBOX:
          DeleteDownStreamMP2Content(pChild);
          // The kit's whole AHU connection went, and an empty outlet took its
          // place; a kit that led to no AHU leaves its slot to fill here.
          if (*pSlot == pChild || *pSlot == nullptr) *pSlot = NewAhuEmptyOutlet(pJoint);
          break;
        default: break;
      }
    }
  } else if (pNode->getType() == EQUIPMENT_AHUBOX) {
    // A kit that feeds an AHU goes with its whole connection, so that no
    // other kit keeps a link into the deleted part.
    if (FindLastAhu(pNode) != nullptr)
      DeleteAhuEquipmentMap(pNode);
    else
      DeleteNodeAndSymbol(this, pNode);
  }
}

void CDrawEquipmentEditor::CreateAhuBoxOfMP2(CMP2Map* pJoint, CArray<CEquipmentMap*, CEquipmentMap*>& arKits) {
  if (pJoint == nullptr || m_pUnitSystem == nullptr) return;
  if (pJoint->RIGHT_EQUIPMENT != nullptr && pJoint->RIGHT_EQUIPMENT->getType() == EQUIPMENT_MP2)
    CreateAhuBoxOfMP2(static_cast<CMP2Map*>(pJoint->RIGHT_EQUIPMENT), arKits);
  if (pJoint->LEFT_EQUIPMENT != nullptr && pJoint->LEFT_EQUIPMENT->getType() == EQUIPMENT_MP2)
    CreateAhuBoxOfMP2(static_cast<CMP2Map*>(pJoint->LEFT_EQUIPMENT), arKits);
  for (CEquipmentMap** pSlot : {&pJoint->RIGHT_EQUIPMENT, &pJoint->LEFT_EQUIPMENT}) {
    if (*pSlot == nullptr || (*pSlot)->getType() != EQUIPMENT_NIL) continue;
    if (m_pContextEntity == TranslateDiagramEntity(*pSlot)) m_pContextEntity = nullptr;
    RemovePipingSymbol(*pSlot);
    auto* pKit = new CAHUBoxMap(pJoint);
    pKit->SetUnitSystem(m_pUnitSystem);
    AddObject(pKit->CreateDrawEntity());
    arKits.Add(pKit);
    LinkAhuNode(m_pUnitSystem, pJoint, *pSlot, pKit);
  }
}

CAHUMP2Map* CDrawEquipmentEditor::CreateAhuMp2AfterAhuBox(CMP2Map* pJoint) {
  if (pJoint == nullptr || m_pUnitSystem == nullptr) return nullptr;
  // The node that continues one side: a kit itself, or the AHU branch joint
  // that mirrors a nested branch joint.
  auto side = [&](CEquipmentMap* pNode) -> CEquipmentMap* {
    if (pNode == nullptr) return nullptr;
    if (pNode->getType() == EQUIPMENT_AHUBOX) return pNode;
    if (pNode->getType() == EQUIPMENT_MP2) return CreateAhuMp2AfterAhuBox(static_cast<CMP2Map*>(pNode));
    return nullptr;
  };
  CEquipmentMap* pLeftSide = pJoint->LEFT_EQUIPMENT;
  CEquipmentMap* pRightSide = pJoint->RIGHT_EQUIPMENT;
  const bool bLeft = pLeftSide != nullptr &&
                     (pLeftSide->getType() == EQUIPMENT_AHUBOX || pLeftSide->getType() == EQUIPMENT_MP2);
  const bool bRight = pRightSide != nullptr &&
                      (pRightSide->getType() == EQUIPMENT_AHUBOX || pRightSide->getType() == EQUIPMENT_MP2);
  if (!bLeft || !bRight) return nullptr;
  CEquipmentMap* pLeft = side(pLeftSide);
  CEquipmentMap* pRight = side(pRightSide);
  // A nested joint that yields no AHU branch joint leaves nothing to join.
  if (pLeft == nullptr || pRight == nullptr) return nullptr;
  auto* pAhuJoint = new CAHUMP2Map();
  pAhuJoint->SetUnitSystem(m_pUnitSystem);
  AddObject(pAhuJoint->CreateDrawEntity());
  // The right input is the joint's parent in the tree, the left a cross link.
  LinkAhuNode(m_pUnitSystem, pRight, *AhuOutletSlot(pRight), pAhuJoint);
  CEquipmentMap** pLeftOutlet = AhuOutletSlot(pLeft);
  CEquipmentMap::DeleteEmptyOutlet(*pLeftOutlet);
  *pLeftOutlet = pAhuJoint;
  pAhuJoint->LAST_LEFT_EQUIPMENT = pLeft;
  pAhuJoint->LAST_RIGHT_EQUIPMENT = pRight;
  return pAhuJoint;
}

int CDrawEquipmentEditor::CreateAhuMp2AfterAhuBox(CMP2Map* pJoint, CEquipmentMap*& pFirst, CEquipmentMap*& pSecond) {
  if (pJoint == nullptr) return 0;
  CEquipmentMap* pRight = pJoint->RIGHT_EQUIPMENT;
  CEquipmentMap* pLeft = pJoint->LEFT_EQUIPMENT;
  auto is = [](CEquipmentMap* pNode, int nType) { return pNode != nullptr && pNode->getType() == nType; };
  const bool bLeftKit = is(pLeft, EQUIPMENT_AHUBOX), bLeftJoint = is(pLeft, EQUIPMENT_MP2);
  const bool bRightKit = is(pRight, EQUIPMENT_AHUBOX), bRightJoint = is(pRight, EQUIPMENT_MP2);
  if (!(bLeftKit || bLeftJoint) || !(bRightKit || bRightJoint)) return 0;
  // The main side is made first.
  CEquipmentMap* pFirstNode = bRightKit ? pRight : CreateAhuMp2AfterAhuBox(static_cast<CMP2Map*>(pRight));
  CEquipmentMap* pSecondNode = bLeftKit ? pLeft : CreateAhuMp2AfterAhuBox(static_cast<CMP2Map*>(pLeft));
  pFirst = pFirstNode;
  pSecond = pSecondNode;
  return 1;
}

// ---- Delete AHU Branch ----

void CDrawEquipmentEditor::OnMenuDeleteAhuBranch() {
  if (m_pUnitSystem == nullptr || m_pContextEntity == nullptr) return;
  const int nKind = AhuKindOfSymbol(m_pContextEntity);
  if (nKind != SYMBOL_AHUBOX && nKind != SYMBOL_AHU && nKind != SYMBOL_AHUMP2) return;
  CEquipmentMap* pNode = AhuNodeOfSymbol(m_pContextEntity);
  if (pNode == nullptr) return;
  if (_TRS_MessageBox(GetSafeHwnd(), TranslateString(L"Do you want to delete?"), TranslateString(L"Warning"),
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  DeleteAhuEquipmentMap(pNode);
  TreeEdited();
  DrawAllEquipmentMap();
  if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  if (m_pCalcView != nullptr) m_pCalcView->RefreshButtonStatus();
}

void CDrawEquipmentEditor::DeleteAhuEquipmentMap(CEquipmentMap* pNode) {
  if (!IsAhuNodeKind(pNode)) return;
  if (CAHUMap* pAhu = FindLastAhu(pNode)) DeleteAhu(pAhu);
}

void CDrawEquipmentEditor::DeleteAhu(CEquipmentMap* pNode) {
  if (pNode == nullptr || m_pUnitSystem == nullptr) return;
  // Clears a feeding node's outlet and deletes what feeds it in turn.
  auto upstream = [&](CEquipmentMap* pFeed) {
    if (CEquipmentMap** pSlot = AhuOutletSlot(pFeed)) {
      *pSlot = nullptr;
      DeleteAhu(pFeed);
    }
  };
  switch (pNode->getType()) {
    case EQUIPMENT_AHU: {
      auto* pAhu = static_cast<CAHUMap*>(pNode);
      CEquipmentMap* pParent = pAhu->m_pParent;
      // The kits that reach the AHU through its extra links go with it too.
      CEquipmentMap* arExtra[] = {pAhu->LAST_EQUIPMENT1, pAhu->LAST_EQUIPMENT2, pAhu->LAST_EQUIPMENT3};
      pAhu->LAST_EQUIPMENT1 = pAhu->LAST_EQUIPMENT2 = pAhu->LAST_EQUIPMENT3 = nullptr;
      DeleteNodeAndSymbol(this, pAhu);
      upstream(pParent);
      for (CEquipmentMap* pExtra : arExtra)
        if (pExtra != nullptr && pExtra != pParent) upstream(pExtra);
      break;
    }
    case EQUIPMENT_AHUMP2: {
      auto* pJoint = static_cast<CAHUMP2Map*>(pNode);
      CEquipmentMap* pLeft = pJoint->LAST_LEFT_EQUIPMENT;
      CEquipmentMap* pRight = pJoint->LAST_RIGHT_EQUIPMENT;
      DeleteNodeAndSymbol(this, pJoint);
      upstream(pLeft);
      upstream(pRight);
      break;
    }
    case EQUIPMENT_AHUBOX: {
      CEquipmentMap* pParent = pNode->m_pParent;
      const int nParent = pParent != nullptr ? pParent->getType() : EQUIPMENT_NIL;
      if (nParent == EQUIPMENT_MP2) {
        auto* pJoint = static_cast<CMP2Map*>(pParent);
        if (pJoint->LEFT_EQUIPMENT == pNode) pJoint->LEFT_EQUIPMENT = NewAhuEmptyOutlet(pJoint);
        if (pJoint->RIGHT_EQUIPMENT == pNode) pJoint->RIGHT_EQUIPMENT = NewAhuEmptyOutlet(pJoint);
      } else if (nParent == EQUIPMENT_MS) {
        auto* pBox = static_cast<CMSMap*>(pParent);
        for (int i = 1; i <= 6; i++)
          if (pBox->GetPort(i) == pNode) *pBox->GetPortSlot(i) = NewAhuEmptyOutlet(pBox);
      } else if (nParent == EQUIPMENT_OUT) {
        auto* pOdu = static_cast<COutUnitMap*>(pParent);
        if (pOdu->NEXTEQUIPMENT == pNode) pOdu->NEXTEQUIPMENT = NewAhuEmptyOutlet(pOdu);
      }
      DeleteNodeAndSymbol(this, pNode);
      break;
    }
    default: break;
  }
}

CEquipmentMap* CDrawEquipmentEditor::FindUpStreamMp2(CEquipmentMap* pNode) {
  // An AHU branch joint has no tree parent of its own to start from.
  if (pNode == nullptr || (pNode->getType() != EQUIPMENT_AHU && pNode->getType() != EQUIPMENT_AHUBOX))
    return nullptr;
  CEquipmentMap* pUp = pNode->m_pParent;
  // Each step goes one parent up; the bound keeps a damaged tree from looping.
  for (int nSteps = 0; pUp != nullptr && nSteps < 100000; nSteps++) {
    if (pUp->getType() == EQUIPMENT_MP2) {
      auto* pJoint = static_cast<CMP2Map*>(pUp);
      return IsAhuNodeKind(pJoint->LEFT_EQUIPMENT) || IsAhuNodeKind(pJoint->RIGHT_EQUIPMENT) ? nullptr : pJoint;
    }
    if (pUp->getType() == EQUIPMENT_OUT) return pUp;
    if (pUp->getType() != EQUIPMENT_AHU && pUp->getType() != EQUIPMENT_AHUBOX) return nullptr;
    pUp = pUp->m_pParent;
  }
  return nullptr;
}

// ---- KWS Ahu and the first-branch method ----

void CDrawEquipmentEditor::OnInKwsahu() {
  if (m_pUnitSystem == nullptr || m_pContextEntity == nullptr) return;
  CEquipmentMap* pNode = AhuNodeOfSymbol(m_pContextEntity);
  if (AhuKindOfSymbol(m_pContextEntity) == SYMBOL_MP2 && pNode != nullptr) {
    auto* pJoint = static_cast<CMP2Map*>(pNode);
    if (FindLastAhu(pJoint) != nullptr) return ShowAhuRefusal(L"\"AHU is already layed.\"");
    if (m_pUnitSystem->GetConnectPipeStyle() == 1)
      return ShowAhuRefusal(L"\"Three pipe and Mini vrf is't supported.\"");
    DeleteDownStreamMP2Content(pJoint);
    CArray<CEquipmentMap*, CEquipmentMap*> arKits;
    CreateAhuBoxOfMP2(pJoint, arKits);
    if (arKits.GetSize() > 0) {
      auto* pAhu = new CAHUMap(nullptr);
      pAhu->SetUnitSystem(m_pUnitSystem);
      CEquipmentMap* pFirst = arKits[0];
      LinkAhuNode(m_pUnitSystem, pFirst, *AhuOutletSlot(pFirst), pAhu);
      pFirst->m_bConnectNextAHUMapIsAssist = 0;
      CEquipmentMap** arLinks[] = {&pAhu->LAST_EQUIPMENT1, &pAhu->LAST_EQUIPMENT2, &pAhu->LAST_EQUIPMENT3};
      for (int i = 1; i < arKits.GetSize() && i <= 3; i++) {
        CEquipmentMap* pKit = arKits[i];
        *arLinks[i - 1] = pKit;
        CEquipmentMap** pOutlet = AhuOutletSlot(pKit);
        CEquipmentMap::DeleteEmptyOutlet(*pOutlet);
        *pOutlet = pAhu;
        pKit->m_bConnectNextAHUMapIsAssist = 1;
      }
      AddObject(pAhu->CreateDrawEntity());
    }
    TreeEdited();
  }
  DrawAllEquipmentMap();
  if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  if (m_pCalcView != nullptr) m_pCalcView->RefreshButtonStatus();
}

void CDrawEquipmentEditor::OnOutFirstbranchcalmethod() {
  if (m_pUnitSystem == nullptr) return;
  int nMethod = m_pUnitSystem->GetCalFirstBranchMedhod();
  if (RunFirstBranchCalMethodDlg(nMethod) == 1) m_pUnitSystem->setCalFirstBranchMedhod(nMethod);
}
