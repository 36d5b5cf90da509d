// The editor's Edit, Copy and Paste commands: the property dialog of the
// selected symbol; four clipboard slots that refer to live nodes of a
// system's tree; pasting a new copy of such a node, with everything below it,
// onto an empty outlet or in place of an indoor unit.
#include "DefaultInUnitNo.h"
#include "DesignMessageBoxes.h"
#include "DrawEquipmentEditor.h"
#include "DrawPictureStatic.h"
#include "EquipmentSymbols.h"
#include "HTempResource.h"
#include "InUnitMap.h"
#include "CorselModule.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "NILUnitMap.h"
#include "Numbers.h"
#include "OutUnitMap.h"
#include "PipingWindows.h"
#include "TreeCommandTexts.h"
#include "TreeEdit.h"
#include "TreeWalk.h"
#include "Unit.h"
#include "UnitSystem.h"

using treecmd::IsKind;
using treecmd::Say;

namespace {

// The largest indoor unit a four-way box feeds (kW).
constexpr double kFourWayLimit = 7.1;

void ShowCapacityLimit() {
  _TRS_AfxMessageBox(Say(L"The indoor unit capacity can't exceed 24000 Btu/h(7.1 kW)"), 0);
}

// The copies of the tree below a pasted node go no deeper than the source
// system's node count: a damaged tree with a loop ends there.
int DepthBound(const CEquipmentMap* pSource) {
  const CUnitSystem* pSystem = pSource != nullptr ? pSource->GetUnitSystem() : nullptr;
  return pSystem != nullptr ? pSystem->GetEquipmentMapCount() + 1 : 1000;
}

}  // namespace

// ---- Edit ----

void CDrawEquipmentEditor::OnMenuEdit() {
  if (m_pUnitSystem == nullptr) return;
  COutUnit& out = m_pUnitSystem->m_OutUnit;
  // The rule set of the system's pipe sizes, which the dialogs list models from.
  out.m_PipeCalRule.SetSearchIndex(out.GetPipeCalRuleTableName());
  CEntity* pSelected = GetSelectedObject();
  bool bCheck = false;
  if (g_pJsonConfig != nullptr) g_pJsonConfig->getValue("config", "is_enable_check_before_odu_edit", bCheck);
  if (bCheck && !IsCanSelect() && pSelected != nullptr && KindOfEntity(pSelected) == SYMBOL_OUT) {
    _TRS_AfxMessageBox(Say(L"Design contains empty IDU ports. Please complete the design before calculating."), 0);
    return;
  }
  out.m_PipeCalRule.SetSearchIndex(out.GetPipeCalRuleTableName());
  if (pSelected != nullptr) {
    HTempResource resource(L"Corsel.dll");
    pSelected->ShowProperties(this, TRUE);
    // As when the symbol is double-clicked: the node is being edited.
    TreeEdited();
  }
  if (g_pPipingWindows != nullptr) g_pPipingWindows->ClearLaterPageFlags();
  RefreshButtonStatus();
}

// ---- Copy ----

void CDrawEquipmentEditor::ValidateClipboard() {
  // A slot refers to a live node; nodes also leave the tree by AHU branch
  // edits, a box's lowered count and the deletion of a system, which do not
  // empty the slots. A node no system holds any more is not read.
  if (!IsLiveNode(m_pCopyInUnitMap, EQUIPMENT_IN, m_pUnitSystem)) m_pCopyInUnitMap = nullptr;
  if (!IsLiveNode(m_pCopyMSMap, EQUIPMENT_MS, m_pUnitSystem)) m_pCopyMSMap = nullptr;
  if (!IsLiveNode(m_pCopyMP2Map, EQUIPMENT_MP2, m_pUnitSystem)) m_pCopyMP2Map = nullptr;
  if (!IsLiveNode(m_pCopyMP4Map, EQUIPMENT_MP4, m_pUnitSystem)) m_pCopyMP4Map = nullptr;
}

void CDrawEquipmentEditor::OnMenuCopy() {
  m_pCopyInUnitMap = nullptr;
  m_pCopyMSMap = nullptr;
  if (m_pUnitSystem == nullptr || m_pContextEntity == nullptr) return;
  CEquipmentMap* pNode = NodeOfEntity(m_pContextEntity);
  switch (KindOfEntity(m_pContextEntity)) {
    case SYMBOL_IN:
    case SYMBOL_MS:
    case SYMBOL_MP2:
    case SYMBOL_MP4: break;
    default: return;
  }
  m_pCopyInUnitMap = dynamic_cast<CInUnitMap*>(pNode);
  m_pCopyMSMap = dynamic_cast<CMSMap*>(pNode);
  m_pCopyMP2Map = dynamic_cast<CMP2Map*>(pNode);
  m_pCopyMP4Map = dynamic_cast<CMP4Map*>(pNode);
}

// ---- Paste ----

void CDrawEquipmentEditor::OnMenuPaste() { PasteCommand(0); }
void CDrawEquipmentEditor::OnMenuPasteMSBox() { PasteCommand(1); }
void CDrawEquipmentEditor::OnMenuPasteMP2() { PasteCommand(2); }
void CDrawEquipmentEditor::OnMenuPasteMP4() { PasteCommand(3); }

void CDrawEquipmentEditor::PasteCommand(int nWhat) {
  enum { kUnit = 0, kModeBox = 1, kJoint = 2, kFourWay = 3 };
  ValidateClipboard();
  CEquipmentMap* pSource = nullptr;
  switch (nWhat) {
    case kUnit: pSource = m_pCopyInUnitMap; break;
    case kModeBox: pSource = m_pCopyMSMap; break;
    case kJoint: pSource = m_pCopyMP2Map; break;
    case kFourWay: pSource = m_pCopyMP4Map; break;
    default: return;
  }
  if (treecmd::SelectionMethod() != 1 || pSource == nullptr || m_pUnitSystem == nullptr) return;
  if (m_pContextEntity == nullptr) return;
  const int nKind = KindOfEntity(m_pContextEntity);
  if (nKind != SYMBOL_NIL && nKind != SYMBOL_IN) {
    m_pContextEntity = nullptr;
    return;
  }
  CEquipmentMap* pNode = NodeOfEntity(m_pContextEntity);
  CEquipmentMap* pParent = pNode != nullptr ? pNode->m_pParent : nullptr;
  if (pParent == nullptr) return;
  const bool bOutlet = nKind == SYMBOL_NIL;
  const bool bThreePipe = m_pUnitSystem->GetConnectPipeStyle() == 1;
  auto reset = [this]() {
    m_pContextEntity = nullptr;
    if (g_pDrawingDlg != nullptr) g_pDrawingDlg->m_bDragging = 0;
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  };
  auto modeBoxAbove = [this](CEquipmentMap* p) {
    CEquipmentMap* pBox = nullptr;
    CEquipmentMap* pChild = nullptr;
    return IsHaveMSofParentEquipment(p, pBox, pChild) != 0;
  };
  auto fourWayAbove = [this](CEquipmentMap* p) {
    CEquipmentMap* pBox = nullptr;
    return IsHaveMp4ofParentEquipment(p, pBox) != 0;
  };
  const bool bBelowSource = pSource->isConnectToMe(pNode);
  const double dbUnitCapacity =
      nWhat == kUnit && static_cast<CInUnitMap*>(pSource)->m_pUnit != nullptr
          ? __tstof(static_cast<CInUnitMap*>(pSource)->m_pUnit->GetCoolCapacity())
          : 0;

  // The checks before any question.
  switch (nWhat) {
    case kUnit:
      if (bOutlet && IsKind(pParent, EQUIPMENT_MP4) && dbUnitCapacity > kFourWayLimit) {
        ShowCapacityLimit();
        return;
      }
      if (bOutlet && bThreePipe && !modeBoxAbove(pNode)) {
        _3MessageBox(Say(L"Indoor unit must be connected after CS Box."));
        reset();
        return;
      }
      break;
    case kFourWay:
      if (bBelowSource) return;
      if (bOutlet && IsKind(pParent, EQUIPMENT_MP4)) {
        _TRS_AfxMessageBox(Say(L"MP4 can't be connected after MP4."), 0);
        return;
      }
      break;
    case kModeBox:
      if (bBelowSource) return;
      if (bOutlet && IsKind(pParent, EQUIPMENT_MP4)) {
        _TRS_AfxMessageBox(Say(L"CS box can't be connected after MP4."), 0);
        return;
      }
      if (bThreePipe && modeBoxAbove(pNode)) {
        _TRS_AfxMessageBox(Say(L"CS box can't be connected after MS box."), 0);
        reset();
        return;
      }
      break;
    case kJoint: {
      if (bBelowSource) return;
      if (bOutlet && IsKind(pParent, EQUIPMENT_MP4) && pSource->GetLoad() > kFourWayLimit) {
        ShowCapacityLimit();
        return;
      }
      const bool bSourceBox = IsHaveMSOfChildEquipment(pSource) != 0;
      if (bThreePipe && modeBoxAbove(pNode) && bSourceBox) {
        _TRS_AfxMessageBox(Say(L"CS box can't be connected after MS box."), 0);
        reset();
        return;
      }
      // The walk over the source is bounded by the source's own system,
      // which need not be the one edited.
      int nSteps = TreeWalkLimit(pSource->GetUnitSystem());
      const bool bSourceUnits = IsHaveInUnitOfChildEquipment(pSource, nSteps) != 0;
      if (bThreePipe && bSourceUnits && !bSourceBox && !modeBoxAbove(pNode)) {
        _TRS_AfxMessageBox(Say(L"Indoor unit must be connected after MS box."), 0);
        reset();
        return;
      }
      if (fourWayAbove(pNode)) {
        _TRS_AfxMessageBox(Say(L"Branch can't be connected after MP4."), 0);
        reset();
        return;
      }
      break;
    }
    default: break;
  }

  CNILUnitMap* pEmpty = bOutlet ? static_cast<CNILUnitMap*>(pNode) : nullptr;
  if (!bOutlet) {
    // A unit pasted onto itself is the unit already there: nothing to ask,
    // nothing to do.
    if (nWhat == kUnit && pNode == pSource) return;
    // An indoor unit is replaced, after the question, by an empty outlet.
    if (!MessageQuery(GetSafeHwnd(), Say(L"Warning"), treecmd::ReplaceQuestion(pNode))) return;
    if ((nWhat == kUnit) && IsKind(pParent, EQUIPMENT_MP4) && dbUnitCapacity > kFourWayLimit) {
      ShowCapacityLimit();
      return;
    }
    if (nWhat == kFourWay && IsKind(pParent, EQUIPMENT_MP4)) {
      _TRS_AfxMessageBox(Say(L"MP4 can't be connected after MP4."), 0);
      return;
    }
    if (nWhat == kModeBox && IsKind(pParent, EQUIPMENT_MP4)) {
      _TRS_AfxMessageBox(Say(L"CS box can't be connected after MP4."), 0);
      return;
    }
    if ((nWhat == kFourWay || nWhat == kModeBox) && IsKind(pParent, EQUIPMENT_MS)) {
      _TRS_AfxMessageBox(Say(L"CS box can't be connected after MS box."), 0);
      return;
    }
    // The outlets whose unit is replaced.
    bool bReplace = IsKind(pParent, EQUIPMENT_OUT) || IsKind(pParent, EQUIPMENT_MP2);
    if (nWhat == kUnit && IsKind(pParent, EQUIPMENT_MP4)) bReplace = true;
    if ((nWhat == kUnit || nWhat == kJoint) && IsKind(pParent, EQUIPMENT_MS)) {
      auto* pBox = static_cast<CMSMap*>(pParent);
      for (int k = 1; k <= 6; k++)
        if (pBox->GetPort(k) == pNode) bReplace = true;
    }
    if (bReplace) {
      if (g_pPipingWindows != nullptr) g_pPipingWindows->RemoveWiringSymbol(pNode);
      UnmarkSubtree(pNode);
      m_pContextEntity = nullptr;
      CEquipmentMap* pNew = nullptr;
      if (DeleteSubtreeAndRefill(m_pUnitSystem, pNode, &pNew) == TREE_EDIT_DONE && pNew != nullptr) {
        pEmpty = static_cast<CNILUnitMap*>(pNew);
        AddObject(pEmpty->CreateDrawEntity());
        m_pContextEntity = pEmpty->m_pDrawNILUnitMap;
      }
      // The source may have been the unit replaced.
      ValidateClipboard();
    }
  }
  if (pEmpty != nullptr) {
    switch (nWhat) {
      case kUnit:
        if (m_pCopyInUnitMap != nullptr) AddEquipment(pEmpty, m_pCopyInUnitMap);
        break;
      case kModeBox:
        if (m_pCopyMSMap != nullptr) AddMSBox(pEmpty, m_pCopyMSMap);
        break;
      case kJoint:
        if (m_pCopyMP2Map != nullptr) AddMP2(pEmpty, m_pCopyMP2Map);
        break;
      case kFourWay:
        if (m_pCopyMP4Map != nullptr) AddMP4(pEmpty, m_pCopyMP4Map);
        break;
      default: break;
    }
  }
  if (m_pContextEntity != nullptr && !IsHave(m_pContextEntity)) m_pContextEntity = nullptr;
  if (pEmpty != nullptr) TreeEdited();
  DrawAllEquipmentMap();
  // (the rebuild has repainted the window at once)
  if (nWhat == kUnit || nWhat == kJoint) RefreshButtonStatus();
}

// ---- Building the copy ----

void CDrawEquipmentEditor::CopyMP2ToNewMP2(CMP2Map* pSource, CMP2Map* pNew) {
  CopyJointContents(pSource, pNew, DepthBound(pSource));
}

void CDrawEquipmentEditor::CopyJointContents(CMP2Map* pSource, CMP2Map* pNew, int nDepth) {
  if (pSource == nullptr || pNew == nullptr || m_pUnitSystem == nullptr || nDepth <= 0) return;
  // The branch outlet first, then the main outlet.
  CEquipmentMap* const arFrom[2] = {pSource->LEFT_EQUIPMENT, pSource->RIGHT_EQUIPMENT};
  CEquipmentMap** const arTo[2] = {&pNew->LEFT_EQUIPMENT, &pNew->RIGHT_EQUIPMENT};
  for (int i = 0; i < 2; i++) {
    CEquipmentMap* pFrom = arFrom[i];
    if (pFrom == nullptr || pFrom->m_pParent != pSource) continue;
    switch (pFrom->getType()) {
      case EQUIPMENT_IN: {
        // The copy gets a name no unit of the system has, as a new unit does
        // (the source's number would give it the source's name).
        auto* pUnit = new CInUnitMap();
        pUnit->m_pUnit = static_cast<CInUnitMap*>(pFrom)->m_pUnit;
        pUnit->CopyFrom(static_cast<CInUnitMap*>(pFrom));
        pUnit->SetNo(m_pUnitSystem->GetNextInUnitDefaultNo());
        if (PutIntoOutlet(m_pUnitSystem, pNew, *arTo[i], pUnit) != TREE_EDIT_DONE) delete pUnit;
        break;
      }
      case EQUIPMENT_MP2: {
        auto* pFromJoint = static_cast<CMP2Map*>(pFrom);
        auto* pJoint = new CMP2Map();
        pJoint->Model = pFromJoint->Model;
        pJoint->pipe = pFromJoint->pipe;
        pJoint->SetNo(m_pUnitSystem->GetNextInUnitDefaultNo());
        if (PutIntoOutlet(m_pUnitSystem, pNew, *arTo[i], pJoint) != TREE_EDIT_DONE) {
          delete pJoint;
          break;
        }
        CopyJointContents(pFromJoint, pJoint, nDepth - 1);
        break;
      }
      case EQUIPMENT_MS: {
        auto* pFromBox = static_cast<CMSMap*>(pFrom);
        auto* pBox = new CMSMap(1);
        pBox->Model = pFromBox->Model;
        pBox->pipe = pFromBox->pipe;
        pBox->SetCount(pFromBox->GetCount());
        pBox->SetNo(m_pUnitSystem->GetNextInUnitDefaultNo());
        if (PutIntoOutlet(m_pUnitSystem, pNew, *arTo[i], pBox) != TREE_EDIT_DONE) {
          delete pBox;
          break;
        }
        CopyModeBoxContents(pFromBox, pBox, nDepth - 1);
        break;
      }
      case EQUIPMENT_MP4: {
        auto* pFromBox = static_cast<CMP4Map*>(pFrom);
        auto* pBox = new CMP4Map();
        pBox->Model = pFromBox->Model;
        pBox->pipe = pFromBox->pipe;
        pBox->Count = pFromBox->Count;
        pBox->SetNo(m_pUnitSystem->GetNextInUnitDefaultNo());
        if (PutIntoOutlet(m_pUnitSystem, pNew, *arTo[i], pBox) != TREE_EDIT_DONE) {
          delete pBox;
          break;
        }
        CopyMP4ToNewMP4(pFromBox, pBox);
        break;
      }
      default:
        break;  // an empty outlet or an AHU kind: the new joint keeps its own empty outlet
    }
  }
}

void CDrawEquipmentEditor::CopyMP4ToNewMP4(CMP4Map* pSource, CMP4Map* pNew) {
  if (pSource == nullptr || pNew == nullptr || m_pUnitSystem == nullptr) return;
  CDefaultInUnitNo numbers(m_pUnitSystem);
  for (int i = 1; i <= pSource->Count && i <= 4; i++) {
    auto* pFrom = dynamic_cast<CInUnitMap*>(pSource->GetOutlet(i));
    if (pFrom == nullptr) continue;
    auto* pUnit = new CInUnitMap();
    pUnit->m_pUnit = pFrom->m_pUnit;
    pUnit->CopyFrom(pFrom);
    pUnit->SetNo(m_pUnitSystem->GetNextInUnitDefaultNo());
    if (PutIntoOutlet(m_pUnitSystem, pNew, *pNew->GetOutletSlot(i), pUnit) != TREE_EDIT_DONE) delete pUnit;
  }
}

void CDrawEquipmentEditor::CopyMSBoxToNewMSBox(CMSMap* pSource, CMSMap* pNew) {
  CopyModeBoxContents(pSource, pNew, DepthBound(pSource));
}

void CDrawEquipmentEditor::CopyModeBoxContents(CMSMap* pSource, CMSMap* pNew, int nDepth) {
  if (pSource == nullptr || pNew == nullptr || m_pUnitSystem == nullptr || nDepth <= 0) return;
  CDefaultInUnitNo numbers(m_pUnitSystem);
  for (int i = 1; i <= pSource->GetCount() && i <= 6; i++) {
    CEquipmentMap* pFrom = pSource->GetPort(i);
    CEquipmentMap** pTo = pNew->GetPortSlot(i);
    if (pFrom == nullptr || pTo == nullptr || pFrom->m_pParent != pSource) continue;
    if (auto* pFromUnit = dynamic_cast<CInUnitMap*>(pFrom)) {
      auto* pUnit = new CInUnitMap();
      pUnit->m_pUnit = pFromUnit->m_pUnit;
      pUnit->CopyFrom(pFromUnit);
      pUnit->SetNo(i == 1 ? m_pUnitSystem->GetNextInUnitDefaultNo() : numbers.GetDefaultInUnitNo());
      if (PutIntoOutlet(m_pUnitSystem, pNew, *pTo, pUnit) != TREE_EDIT_DONE) delete pUnit;
    } else if (auto* pFromJoint = dynamic_cast<CMP2Map*>(pFrom)) {
      auto* pJoint = new CMP2Map();
      pJoint->Model = pFromJoint->Model;
      pJoint->pipe = pFromJoint->pipe;
      pJoint->SetNo(m_pUnitSystem->GetNextInUnitDefaultNo());
      if (PutIntoOutlet(m_pUnitSystem, pNew, *pTo, pJoint) != TREE_EDIT_DONE) {
        delete pJoint;
        continue;
      }
      CopyJointContents(pFromJoint, pJoint, nDepth - 1);
    }
  }
}
