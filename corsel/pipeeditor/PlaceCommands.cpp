// Placing equipment on the piping diagram: the end of a click or of a drop
// from the palette (the connection rules, the replacement of the node dropped
// upon, the AHU kit), the new node of a dropped picture, and the paste
// insertions that put a copy of a clipboard node with its subtree into an
// empty outlet. Every change of the tree goes through the model's tree edits.
#include <initializer_list>
#include <vector>

#include "DesignMessageBoxes.h"
#include "DrawEquipmentEditor.h"
#include "DrawPictureStatic.h"
#include "EditInUnit.h"
#include "EquipmentSymbols.h"
#include "HTempResource.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "MSModel.h"
#include "NILUnitMap.h"
#include "NodeDrawing.h"
#include "Numbers.h"
#include "OutUnitMap.h"
#include "PipingWindows.h"
#include "TreeCommandTexts.h"
#include "TreeEdit.h"
#include "Unit.h"
#include "UnitSystem.h"

using treecmd::IsKind;
using treecmd::Say;

namespace {

// The largest indoor unit a four-way box feeds (kW).
constexpr double kFourWayUnitLimit = 7.1;

// The outlet slot of a node kind by port: the outdoor unit's outlet (0); a
// joint's main (1) and branch (2) outlet; a four-way box's outlets 1 to 4; a
// mode-selection box's group outlets 1 to 6 and its main outlet (7).
CEquipmentMap** PortSlot(CEquipmentMap* pParent, int nPort) {
  switch (pParent != nullptr ? pParent->getType() : -2) {
    case EQUIPMENT_OUT: return nPort == 0 ? &static_cast<COutUnitMap*>(pParent)->NEXTEQUIPMENT : nullptr;
    case EQUIPMENT_MP2: {
      auto* p = static_cast<CMP2Map*>(pParent);
      return nPort == 1 ? &p->RIGHT_EQUIPMENT : nPort == 2 ? &p->LEFT_EQUIPMENT : nullptr;
    }
    case EQUIPMENT_MP4: return static_cast<CMP4Map*>(pParent)->GetOutletSlot(nPort);
    case EQUIPMENT_MS: return static_cast<CMSMap*>(pParent)->GetPortSlot(nPort);
    default: return nullptr;
  }
}

// The first of the listed ports of the parent that holds the node, or 0 with
// a null slot.
CEquipmentMap** FindPort(CEquipmentMap* pParent, const CEquipmentMap* pNode, const std::vector<int>& ports,
                         int* pPort = nullptr) {
  for (int nPort : ports) {
    CEquipmentMap** pSlot = PortSlot(pParent, nPort);
    if (pSlot != nullptr && *pSlot == pNode) {
      if (pPort != nullptr) *pPort = nPort;
      return pSlot;
    }
  }
  return nullptr;
}

// The port number of the slot in the parent (see PortSlot); -1 for none.
int PortOfSlot(CEquipmentMap* pParent, CEquipmentMap** pSlot) {
  for (int nPort = 0; nPort <= 7; nPort++)
    if (PortSlot(pParent, nPort) == pSlot) return nPort;
  return -1;
}

// The empty outlet's symbol leaves the picture through the parent's outlet operation.
void ReleaseOutletSymbol(CEquipmentMap* pParent, int nPort) {
  switch (pParent->getType()) {
    case EQUIPMENT_OUT: static_cast<COutUnitMap*>(pParent)->ConnectOutlet(); break;
    case EQUIPMENT_MP2:
      if (nPort == 1)
        static_cast<CMP2Map*>(pParent)->ConnectMainOutlet();
      else
        static_cast<CMP2Map*>(pParent)->ConnectBranchOutlet();
      break;
    case EQUIPMENT_MP4: static_cast<CMP4Map*>(pParent)->DeleteNext(nPort); break;
    case EQUIPMENT_MS: static_cast<CMSMap*>(pParent)->DeleteNext(nPort); break;
    default: break;
  }
}

double CoolCapacityOf(const CInUnitMap* pUnit) {
  return pUnit != nullptr && pUnit->m_pUnit != nullptr ? __tstof(pUnit->m_pUnit->GetCoolCapacity()) : 0;
}

void ShowFourWayLimit() {
  CString szText;
  szText.Format(L"%s", Say(L"The indoor unit capacity can't exceed 24000 Btu/h(7.1 kW)").GetString());
  _TRS_AfxMessageBox(szText, 0);
}

}  // namespace

// ---- The end of a click or a drop ----

void CDrawEquipmentEditor::EndDrop() {
  m_pContextEntity = nullptr;
  if (g_pDrawingDlg != nullptr) g_pDrawingDlg->m_bDragging = 0;
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
}

void CDrawEquipmentEditor::OnLButtonUp(UINT nFlags, CPoint point) {
  CDrawEditor::OnLButtonUp(nFlags, point);
  CDrawingDlg* pPage = g_pDrawingDlg;
  if (pPage == nullptr || pPage->m_bDragging == 0) {
    // A plain click: the symbol under the point becomes the context entity,
    // and the one selected (whatever the framework's own pick of the button's
    // release took in).
    CEntity* pEntity = GetDiagramEntity(point);
    SelectOnly(pEntity);
    if (pEntity != nullptr) m_pContextEntity = pEntity;
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return;
  }
  CDrawPictureStatic* pPicture = pPage->m_pCurPicture;
  // A drag whose picture is gone (the palette was rebuilt) ends here: left
  // set, every later click would be taken for a drop, or ignored.
  if (pPicture == nullptr || m_pUnitSystem == nullptr) {
    EndDrop();
    return;
  }
  CEntity* pTarget = GetDiagramEntity(point);
  if (pTarget == nullptr) {
    EndDrop();
    return;
  }
  const int nKind = pPicture->m_nStyle;
  const int nTargetKind = KindOfEntity(pTarget);

  if (nKind == PICTURE_AHU_KIT) {
    if (nTargetKind != SYMBOL_MP2 && nTargetKind != SYMBOL_NIL) {
      EndDrop();
      return;
    }
    if (m_pUnitSystem->GetConnectPipeStyle() == 2) {
      _3MessageBox(Say(L"This series doesn't support AHU kit."));
      EndDrop();
      return;
    }
    if (!m_pUnitSystem->m_OutUnit.MayLinkAhu()) {
      _3MessageBox(TranslateString(L"The outdoor unit can't connect AHU equipment."));
      EndDrop();
      return;
    }
    m_pContextEntity = pTarget;
    OnMenuAhuBox();
    DrawAllEquipmentMap();
    // (the rebuild has repainted the window at once)
    EndDrop();
    return;
  }
  if (nKind < PICTURE_INDOOR || nKind > PICTURE_MS || !DropRulesAllow(nKind, pTarget)) {
    EndDrop();
    return;
  }
  if (nTargetKind != SYMBOL_NIL && nTargetKind != SYMBOL_IN && nTargetKind != SYMBOL_MP2 && nTargetKind != SYMBOL_MS) {
    EndDrop();
    return;
  }
  if (nTargetKind != SYMBOL_NIL) {
    pTarget = ReplaceDroppedUpon(pTarget);
    if (pTarget == nullptr) {
      EndDrop();
      return;
    }
  }
  m_pContextEntity = pTarget;
  const bool bPlaced = PlaceDragged(static_cast<CNILUnitMap*>(NodeOfEntity(pTarget)));

  // Completion. A unit chosen from the rooms is placed once: its picture
  // gets its mark (only when it was placed: a unit that found no place stays
  // available).
  const int nSelection = treecmd::SelectionMethod();
  if (nKind == PICTURE_INDOOR && treecmd::ProjectSelection() == 0 && bPlaced && pPage->m_pCurPicture == pPicture) {
    pPicture->m_bLayered = 1;
    if (pPicture->GetSafeHwnd() != nullptr) pPicture->Invalidate();
  }
  pPage->m_bDragging = 0;
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  if (bPlaced) m_pContextEntity = nullptr;
  // A node placed, or one replaced by an empty outlet for it.
  if (bPlaced || nTargetKind != SYMBOL_NIL) TreeEdited();
  DrawAllEquipmentMap();
  if (treecmd::ProjectSelection() == 0 && pPage->GetSafeHwnd() != nullptr) pPage->UpdatePicAr(CString());
  (void)nSelection;
  // (the rebuild has repainted the window at once)
  RefreshButtonStatus();
}

bool CDrawEquipmentEditor::DropRulesAllow(int nKind, CEntity* pTarget) {
  const int nTargetKind = KindOfEntity(pTarget);
  CEquipmentMap* pNode = NodeOfEntity(pTarget);
  const int nStyle = m_pUnitSystem->GetConnectPipeStyle();
  auto among = [nTargetKind](std::initializer_list<int> kinds) {
    for (int k : kinds)
      if (k == nTargetKind) return true;
    return false;
  };
  CEquipmentMap* pBoxNode = nullptr;
  CEquipmentMap* pGroupChild = nullptr;
  const bool bBox = pNode != nullptr && IsHaveMSofParentEquipment(pNode, pBoxNode, pGroupChild) != 0;
  auto* pBox = bBox ? dynamic_cast<CMSMap*>(pBoxNode) : nullptr;
  const bool bMainPath = pBox != nullptr && pGroupChild == pBox->NEXTEQUIPMENT_MAIN;
  auto places = [&]() { return pGroupChild != nullptr ? GetInUnitMapCountAfterMSEquipmentMapX(pGroupChild) : 0; };
  auto refuse = [](const wchar_t* szKey) {
    _TRS_AfxMessageBox(Say(szKey), 0);
    return false;
  };
  const wchar_t* szGroupOfFour = L"The quantity of each group downstream indoor units for each MS should be less than 4.";
  const std::initializer_list<int> kBoxTargets = {SYMBOL_IN, SYMBOL_MP2, SYMBOL_MP4, SYMBOL_NIL};

  if (nKind == PICTURE_MS && nStyle != 1) return refuse(L"This series doesn't support three pipe.");
  if (nKind == PICTURE_MS && among(kBoxTargets) && pBox != nullptr && (!pBox->MAIN_MS || !bMainPath))
    return refuse(L"CS box already exists.");
  if (nKind == PICTURE_MP4 && among(kBoxTargets)) {
    CEquipmentMap* pFourWay = nullptr;
    if (pNode != nullptr && IsHaveMp4ofParentEquipment(pNode, pFourWay))
      return refuse(L"Another four-divergence box cannot be connected to below thefour-divergence box.");
  }
  if (nKind == PICTURE_JOINT && among({SYMBOL_IN, SYMBOL_NIL}) && pBox != nullptr) {
    const CString szModel = pBox->getModel();
    if (szModel == GetMS04E()) return refuse(L"MSMODEL_04E can connect with one indoor unit only.");
    if (szModel == GetMS02E()) {
      _3MessageBox(Say(L"MSMODEL_02E can connect with one indoor unit only."));
      return false;
    }
    if (szModel == GetMS02N1()) return refuse(L"MSMODEL_02_OLD can connect with one indoor unit only.");
    if (places() > 3 && !bMainPath) return refuse(szGroupOfFour);
    if (places() > 1 && pBox->MAIN_MS && bMainPath)
      return refuse(L"The quantity of each group downstream MS for each Main MS should be less than 2.");
  }
  if (nKind == PICTURE_MP4 && among({SYMBOL_IN, SYMBOL_NIL}) && pBox != nullptr && places() > 3)
    return refuse(szGroupOfFour);
  if (nKind == PICTURE_INDOOR && among({SYMBOL_IN, SYMBOL_MP2, SYMBOL_NIL})) {
    if (pBox == nullptr && nStyle == 1) return refuse(L"Indoor unit must be connected after MS box.");
    if (pBox != nullptr && places() > 4) return refuse(szGroupOfFour);
  }
  return true;
}

CEntity* CDrawEquipmentEditor::ReplaceDroppedUpon(CEntity* pTarget) {
  CEquipmentMap* pNode = NodeOfEntity(pTarget);
  if (pNode == nullptr || pNode->m_pParent == nullptr) return nullptr;
  if (!MessageQuery(GetSafeHwnd(), Say(L"Warning"), treecmd::ReplaceQuestion(pNode))) return nullptr;
  if (g_pPipingWindows != nullptr) {
    g_pPipingWindows->ClearWiringDiagram();
    g_pPipingWindows->RemoveWiringSymbol(pNode);
  }
  UnmarkSubtree(pNode);
  m_pContextEntity = nullptr;
  CEquipmentMap* pEmpty = nullptr;
  if (DeleteSubtreeAndRefill(m_pUnitSystem, pNode, &pEmpty) != TREE_EDIT_DONE || pEmpty == nullptr) return nullptr;
  auto* pOutlet = static_cast<CNILUnitMap*>(pEmpty);
  AddObject(pOutlet->CreateDrawEntity());
  DrawAllEquipmentMap();
  return pOutlet->m_pDrawNILUnitMap;
}

void CDrawEquipmentEditor::UnmarkSubtree(CEquipmentMap* pNode) {
  CDrawingDlg* pPage = g_pDrawingDlg;
  if (pPage == nullptr || pNode == nullptr) return;
  switch (pNode->getType()) {
    case EQUIPMENT_IN: pPage->SetpUnitNoLayered(static_cast<CInUnitMap*>(pNode)->m_pUnit); break;
    case EQUIPMENT_MP2: pPage->SetpUnitNoLayered(static_cast<CMP2Map*>(pNode)); break;
    case EQUIPMENT_MP4: pPage->SetpUnitNoLayered(static_cast<CMP4Map*>(pNode)); break;
    case EQUIPMENT_MS: pPage->SetpUnitNoLayered(static_cast<CMSMap*>(pNode)); break;
    default: break;
  }
}

// ---- New nodes ----

bool CDrawEquipmentEditor::PutIntoEmptyOutlet(CEquipmentMap* pParent, CEquipmentMap*& slot, CEquipmentMap* pNode) {
  if (pParent == nullptr || pNode == nullptr || !IsKind(slot, EQUIPMENT_NIL)) return false;
  const CPoint ptLocation = slot->m_LeftPt;
  const int nPort = PortOfSlot(pParent, &slot);
  if (nPort >= 0) ReleaseOutletSymbol(pParent, nPort);
  RemovePipingSymbol(slot);  // an outlet no operation above names
  if (m_pContextEntity != nullptr && !IsHave(m_pContextEntity)) m_pContextEntity = nullptr;
  if (PutIntoOutlet(m_pUnitSystem, pParent, slot, pNode) != TREE_EDIT_DONE) return false;
  pNode->MoveWindow(ptLocation);
  return true;
}

void CDrawEquipmentEditor::AddUnit(CEquipmentMap* pParent, int nKind, CUnit* /*pUnit*/, CPoint ptLocation) {
  if (!IsKind(pParent, EQUIPMENT_OUT) || m_pUnitSystem == nullptr) return;
  CEquipmentMap* pNode = nullptr;
  switch (nKind) {
    case PICTURE_JOINT: pNode = new CMP2Map(); break;
    case PICTURE_MS: pNode = new CMSMap(1); break;
    case PICTURE_MP4: pNode = new CMP4Map(); break;
    default: return;
  }
  auto* pOut = static_cast<COutUnitMap*>(pParent);
  if (!PutIntoEmptyOutlet(pOut, pOut->NEXTEQUIPMENT, pNode)) {
    delete pNode;
    return;
  }
  pNode->MoveWindow(ptLocation);
}

CInUnitMap* CDrawEquipmentEditor::NewDroppedIndoorUnit(CUnit* pUnit, CNILUnitMap* pEmpty, CEquipmentMap* pParent) {
  auto* pNode = new CInUnitMap();
  if (treecmd::SelectionMethod() != 1) {
    // A unit of the rooms: the node is that row's unit.
    pNode->m_pUnit = pUnit;
    return pNode;
  }
  // A catalogue unit: the node works on its own copy, so that the dialog's
  // choice does not change the palette's record.
  pNode->m_pOwnUnit = new CUnit();
  pNode->m_pOwnUnit->CopyFrom(*pUnit);
  pNode->m_pUnit = pNode->m_pOwnUnit;
  pNode->SetNo(m_pUnitSystem->GetNextInUnitDefaultNo());
  for (;;) {
    INT_PTR nResult;
    {
      HTempResource resource(L"Corsel.dll");
      CEditInUnit dlg(pNode, nullptr);
      nResult = dlg.DoModal();
    }
    if (nResult != IDOK) break;
    const double dbCapacity = CoolCapacityOf(pNode);
    if (IsKind(pParent, EQUIPMENT_MP2) || IsKind(pParent, EQUIPMENT_MS)) {
      if (CheckMSCapacity(pEmpty, dbCapacity)) return pNode;
      break;
    }
    if (IsKind(pParent, EQUIPMENT_MP4) && dbCapacity > kFourWayUnitLimit) {
      ShowFourWayLimit();
      continue;
    }
    return pNode;
  }
  delete pNode;
  return nullptr;
}

void CDrawEquipmentEditor::AddEquipment(CNILUnitMap* pEmpty) { PlaceDragged(pEmpty); }

bool CDrawEquipmentEditor::PlaceDragged(CNILUnitMap* pEmpty) {
  CDrawingDlg* pPage = g_pDrawingDlg;
  if (pEmpty == nullptr || pPage == nullptr || pPage->m_pCurPicture == nullptr || m_pUnitSystem == nullptr) return false;
  CDrawPictureStatic* pPicture = pPage->m_pCurPicture;
  const int nKind = pPicture->m_nStyle;
  if (nKind == PICTURE_INDOOR && pPicture->m_pUnit == nullptr) return false;
  CEquipmentMap* pParent = pEmpty->m_pParent;
  if (pParent == nullptr) return false;
  const double dbLength = pEmpty->pipe.m_dbLength;
  const int nBows = pEmpty->pipe.m_nBowCount;

  CEquipmentMap** pSlot = nullptr;
  switch (pParent->getType()) {
    case EQUIPMENT_OUT:
      if (nKind >= PICTURE_INDOOR && nKind <= PICTURE_MS) pSlot = FindPort(pParent, pEmpty, {0});
      break;
    case EQUIPMENT_MP2:
      if (nKind >= PICTURE_INDOOR && nKind <= PICTURE_MS) pSlot = FindPort(pParent, pEmpty, {1, 2});
      break;
    case EQUIPMENT_MS:
      if (nKind == PICTURE_INDOOR || nKind == PICTURE_MP4) pSlot = FindPort(pParent, pEmpty, {1, 2, 3, 4, 5, 6});
      if (nKind == PICTURE_JOINT) pSlot = FindPort(pParent, pEmpty, {1, 2, 3, 4, 5, 6, 7});
      if (nKind == PICTURE_MS) pSlot = FindPort(pParent, pEmpty, {7});
      break;
    case EQUIPMENT_MP4:
      if (nKind == PICTURE_INDOOR) pSlot = FindPort(pParent, pEmpty, {1, 2, 3, 4});
      break;
    default:
      break;
  }
  if (pSlot == nullptr) return false;

  if (IsKind(pParent, EQUIPMENT_OUT) && nKind != PICTURE_INDOOR) {
    AddUnit(pParent, nKind, nullptr, pEmpty->m_LeftPt);
    return !IsKind(static_cast<COutUnitMap*>(pParent)->NEXTEQUIPMENT, EQUIPMENT_NIL);
  }
  CEquipmentMap* pNode = nullptr;
  switch (nKind) {
    case PICTURE_INDOOR: {
      CInUnitMap* pUnit = NewDroppedIndoorUnit(pPicture->m_pUnit, pEmpty, pParent);
      if (pUnit == nullptr) return false;
      // The dialog may have rebuilt the picture: the outlet is looked up again.
      pSlot = FindPort(pParent, pEmpty, {0, 1, 2, 3, 4, 5, 6});
      if (pSlot == nullptr) {
        delete pUnit;
        return false;
      }
      pUnit->pipe.m_dbLength = dbLength;
      if (IsKind(pParent, EQUIPMENT_OUT)) pUnit->pipe.m_nBowCount = nBows;
      pNode = pUnit;
      break;
    }
    case PICTURE_JOINT: pNode = new CMP2Map(); break;
    case PICTURE_MP4: pNode = new CMP4Map(); break;
    case PICTURE_MS: pNode = new CMSMap(IsKind(pParent, EQUIPMENT_MS) ? 1 : m_pUnitSystem->GetConnectPipeStyle()); break;
    default: return false;
  }
  if (!PutIntoEmptyOutlet(pParent, *pSlot, pNode)) {
    delete pNode;
    return false;
  }
  return true;
}

// ---- Paste insertions ----

namespace {

// The outlets a paste puts a copy into, in the order they are tested.
std::vector<int> PastePorts(int nParentType, bool bUnitsOnly, bool bJoint) {
  switch (nParentType) {
    case EQUIPMENT_OUT: return {0};
    case EQUIPMENT_MP2: return {1, 2};
    case EQUIPMENT_MP4:
      if (bUnitsOnly) return {1, 2, 3, 4};
      return {};
    case EQUIPMENT_MS:
      if (bUnitsOnly || bJoint) return {1, 2, 3, 4, 5, 6};
      return {};
    default: return {};
  }
}

// A copy of an indoor unit: the same unit record (the system gives it a row
// of its own when it joins), the source's settings, no name.
CInUnitMap* CopyOfIndoorUnit(CInUnitMap* pSource) {
  auto* pCopy = new CInUnitMap();
  pCopy->m_pUnit = pSource->m_pUnit;
  pCopy->CopyFrom(pSource);
  return pCopy;
}

}  // namespace

CEquipmentMap** CDrawEquipmentEditor::PasteOutlet(CNILUnitMap* pEmpty, CEquipmentMap* pSource, bool bUnitsOnly,
                                                  bool bJoint) {
  if (treecmd::SelectionMethod() != 1 || pSource == nullptr || pEmpty == nullptr || g_pDrawingDlg == nullptr ||
      m_pUnitSystem == nullptr || pEmpty->m_pParent == nullptr)
    return nullptr;
  // A copy inside its own source would copy itself without end.
  if (pSource->isConnectToMe(pEmpty)) return nullptr;
  CEquipmentMap* pParent = pEmpty->m_pParent;
  return FindPort(pParent, pEmpty, PastePorts(pParent->getType(), bUnitsOnly, bJoint));
}

bool CDrawEquipmentEditor::PutPastedCopy(CNILUnitMap* pEmpty, CEquipmentMap** pSlot, CEquipmentMap* pCopy) {
  pCopy->SetNo(m_pUnitSystem->GetNextInUnitDefaultNo());
  if (PutIntoEmptyOutlet(pEmpty->m_pParent, *pSlot, pCopy)) return true;
  delete pCopy;
  return false;
}

void CDrawEquipmentEditor::AddEquipment(CNILUnitMap* pEmpty, CInUnitMap* pSource) {
  CEquipmentMap** pSlot = PasteOutlet(pEmpty, pSource, true, false);
  if (pSlot != nullptr) PutPastedCopy(pEmpty, pSlot, CopyOfIndoorUnit(pSource));
}

void CDrawEquipmentEditor::AddMP2(CNILUnitMap* pEmpty, CMP2Map* pSource) {
  CEquipmentMap** pSlot = m_pCopyMP2Map == nullptr ? nullptr : PasteOutlet(pEmpty, pSource, false, true);
  if (pSlot == nullptr) return;
  auto* pCopy = new CMP2Map();
  pCopy->Model = pSource->Model;
  pCopy->pipe = pSource->pipe;
  if (PutPastedCopy(pEmpty, pSlot, pCopy)) CopyMP2ToNewMP2(pSource, pCopy);
}

void CDrawEquipmentEditor::AddMP4(CNILUnitMap* pEmpty, CMP4Map* pSource) {
  CEquipmentMap** pSlot = PasteOutlet(pEmpty, pSource, false, false);
  if (pSlot == nullptr) return;
  auto* pCopy = new CMP4Map();
  pCopy->Model = pSource->Model;
  pCopy->Count = pSource->Count;
  pCopy->pipe = pSource->pipe;
  if (PutPastedCopy(pEmpty, pSlot, pCopy)) CopyMP4ToNewMP4(pSource, pCopy);
}

void CDrawEquipmentEditor::AddMSBox(CNILUnitMap* pEmpty, CMSMap* pSource) {
  CEquipmentMap** pSlot = PasteOutlet(pEmpty, pSource, false, false);
  if (pSlot == nullptr) return;
  auto* pCopy = new CMSMap(1);
  pCopy->SetCount(pSource->GetCount());
  pCopy->Model = pSource->Model;
  pCopy->pipe = pSource->pipe;
  if (PutPastedCopy(pEmpty, pSlot, pCopy)) CopyMSBoxToNewMSBox(pSource, pCopy);
}
