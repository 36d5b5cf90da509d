// Deleting equipment from the piping tree: Delete on a symbol (by its kind,
// with the delete-choice dialog for a branch joint and for an indoor unit on
// one), Delete on the outdoor unit (its model only), folding a joint left
// with one used branch, and the Delete key. A removed node's outlet always
// gets a new empty outlet; the picture is then rebuilt from the tree.
#include "DeleteAskDlg.h"
#include "DesignMessageBoxes.h"
#include "DrawEquipmentEditor.h"
#include "EquipmentSymbols.h"
#include "HTempResource.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "NILUnitMap.h"
#include "OutUnitMap.h"
#include "PipingWindows.h"
#include "Project.h"
#include "TreeCommandTexts.h"
#include "TreeEdit.h"
#include "Unit.h"
#include "UnitSystem.h"

using treecmd::IsKind;
using treecmd::Say;

namespace {

// What the delete choice names: an indoor unit's name (as its symbol shows
// it) and model, a joint's model.
CString NamedInDeleteChoice(CEquipmentMap* pNode) {
  if (auto* pUnit = dynamic_cast<CInUnitMap*>(pNode)) {
    CString szName = pUnit->m_szNo;
    if (szName.IsEmpty())
      szName.Format(L"%s%d", g_pProject != nullptr ? g_pProject->m_szIndoorUnitPrefix.GetString() : L"", pUnit->GetNo());
    const CString szModel = pUnit->m_pUnit != nullptr ? pUnit->m_pUnit->m_szModel : pUnit->m_szModel;
    return szModel.IsEmpty() ? szName : szName + L" (" + szModel + L")";
  }
  if (auto* pJoint = dynamic_cast<CMP2Map*>(pNode)) return pJoint->Model;
  return CString();
}

// Runs the delete-choice dialog of the kind for the node; its choice (-1 for
// Cancel).
int AskDeleteChoice(int nKind, CEquipmentMap* pNode) {
  HTempResource resource(L"Corsel.dll");
  CDeleteAskDlg dlg(nKind, nullptr);
  dlg.m_szWhat = NamedInDeleteChoice(pNode);
  dlg.DoModal();
  return dlg.m_nChoice;
}

bool CanHoldJoint(const CEquipmentMap* pParent) {
  return IsKind(pParent, EQUIPMENT_OUT) || IsKind(pParent, EQUIPMENT_MP2) || IsKind(pParent, EQUIPMENT_MS);
}

}  // namespace

bool CDrawEquipmentEditor::DeleteAndRefill(CEquipmentMap* pNode) {
  m_pContextEntity = nullptr;
  return DeleteSubtreeAndRefill(m_pUnitSystem, pNode) == TREE_EDIT_DONE;
}

void CDrawEquipmentEditor::FinishDeletion() {
  if (treecmd::ProjectSelection() == 0 && g_pDrawingDlg != nullptr && g_pDrawingDlg->GetSafeHwnd() != nullptr)
    g_pDrawingDlg->UpdatePicAr(CString());
  if (m_pContextEntity != nullptr && !IsHave(m_pContextEntity)) m_pContextEntity = nullptr;
  TreeEdited();
  DrawAllEquipmentMap();
  // (the rebuild has repainted the window at once)
  if (g_pPipingWindows != nullptr) g_pPipingWindows->ClearLaterPageFlags();
  RefreshButtonStatus();
}

void CDrawEquipmentEditor::OnMenuDel() {
  CEntity* pSymbol = m_pContextEntity;
  if (pSymbol == nullptr || m_pUnitSystem == nullptr) return;
  m_pCopyInUnitMap = nullptr;
  m_pCopyMSMap = nullptr;
  m_pCopyMP2Map = nullptr;
  m_pCopyMP4Map = nullptr;
  if (g_pPipingWindows != nullptr) g_pPipingWindows->ClearWiringDiagram();
  CEquipmentMap* pNode = NodeOfEntity(pSymbol);
  CEquipmentMap* pParent = pNode != nullptr ? pNode->m_pParent : nullptr;
  switch (KindOfEntity(pSymbol)) {
    case SYMBOL_OUT:
      // The whole system: the next showing gives it a new outdoor unit.
      ClearDiagram();
      m_pUnitSystem->DeleteAllEquipmentMap();
      if (g_pDrawingDlg != nullptr) g_pDrawingDlg->SetpUnitNoLayered();
      m_pContextEntity = nullptr;
      break;
    case SYMBOL_IN:
      if (IsKind(pParent, EQUIPMENT_OUT) || IsKind(pParent, EQUIPMENT_MS) || IsKind(pParent, EQUIPMENT_MP4)) {
        UnmarkSubtree(pNode);
        DeleteAndRefill(pNode);
      } else if (IsKind(pParent, EQUIPMENT_MP2)) {
        const int nChoice = AskDeleteChoice(1, pNode);
        if (nChoice == CDeleteAskDlg::CHOICE_NONE) return;
        auto* pJoint = static_cast<CMP2Map*>(pParent);
        const bool bMain = pJoint->RIGHT_EQUIPMENT == pNode;
        UnmarkSubtree(pNode);
        DeleteAndRefill(pNode);
        // With the branch: the joint folds away, the node of its other outlet
        // taking its place with the summed pipe length (a joint left with two
        // empty outlets goes, and its place gets an empty outlet).
        if (nChoice == CDeleteAskDlg::CHOICE_UP && CanHoldJoint(pJoint->m_pParent)) {
          CEquipmentMap* pOther = bMain ? pJoint->LEFT_EQUIPMENT : pJoint->RIGHT_EQUIPMENT;
          if (pOther == nullptr || IsKind(pOther, EQUIPMENT_NIL)) {
            DeleteAndRefill(pJoint);
          } else {
            pOther->pipe.m_dbLength += pJoint->pipe.m_dbLength;
            LiftIntoPlace(m_pUnitSystem, pJoint, pOther);
          }
        }
      }
      break;
    case SYMBOL_MP2:
      OnMenuDeleteBranchNew(pSymbol);
      return;
    case SYMBOL_MP4:
      UnmarkSubtree(pNode);
      if (CanHoldJoint(pParent)) DeleteAndRefill(pNode);
      break;
    case SYMBOL_MS: {
      if (_TRS_MessageBox(GetSafeHwnd(), Say(L"Do you want to delete MS?"), Say(L"Warning"),
                          MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
      UnmarkSubtree(pNode);
      if (IsKind(pParent, EQUIPMENT_MS)) {
        // Only the box on the upper box's main outlet.
        if (static_cast<CMSMap*>(pParent)->NEXTEQUIPMENT_MAIN == pNode) DeleteAndRefill(pNode);
      } else if (IsKind(pParent, EQUIPMENT_OUT) || IsKind(pParent, EQUIPMENT_MP2)) {
        DeleteAndRefill(pNode);
      }
      break;
    }
    default:
      break;
  }
  FinishDeletion();
}

void CDrawEquipmentEditor::OnMenuDeleteBranchNew(CEntity* pSymbol) {
  if (pSymbol == nullptr || m_pUnitSystem == nullptr) return;
  auto* pJoint = dynamic_cast<CMP2Map*>(NodeOfEntity(pSymbol));
  if (pJoint == nullptr) return;
  const int nChoice = AskDeleteChoice(0, pJoint);
  if (nChoice == CDeleteAskDlg::CHOICE_ALL) {
    UnmarkSubtree(pJoint);
    if (CanHoldJoint(pJoint->m_pParent)) DeleteAndRefill(pJoint);
  } else if (nChoice == CDeleteAskDlg::CHOICE_UP || nChoice == CDeleteAskDlg::CHOICE_DOWN) {
    CEquipmentMap* pBranch = nChoice == CDeleteAskDlg::CHOICE_UP ? pJoint->RIGHT_EQUIPMENT : pJoint->LEFT_EQUIPMENT;
    if (IsKind(pBranch, EQUIPMENT_IN) || IsKind(pBranch, EQUIPMENT_MP2) || IsKind(pBranch, EQUIPMENT_MP4) ||
        IsKind(pBranch, EQUIPMENT_MS)) {
      UnmarkSubtree(pBranch);
      if (DeleteAndRefill(pBranch)) DeleteMp2AndLikeNextToUp(pJoint);
    }
  }
  FinishDeletion();
}

void CDrawEquipmentEditor::DeleteMp2AndLikeNextToUp(CMP2Map* pJoint) {
  if (pJoint == nullptr || m_pUnitSystem == nullptr) return;
  const bool bMainEmpty = IsKind(pJoint->RIGHT_EQUIPMENT, EQUIPMENT_NIL);
  const bool bBranchEmpty = IsKind(pJoint->LEFT_EQUIPMENT, EQUIPMENT_NIL);
  if (!bMainEmpty && !bBranchEmpty) return;
  CEquipmentMap* pSurvivor = bBranchEmpty ? pJoint->RIGHT_EQUIPMENT : pJoint->LEFT_EQUIPMENT;
  CEquipmentMap* pUpper = pJoint->m_pParent;
  if (pSurvivor == nullptr || !CanHoldJoint(pUpper) || OutletHolding(pUpper, pJoint) == nullptr) return;
  pSurvivor->pipe.m_dbLength += pJoint->pipe.m_dbLength;
  m_pContextEntity = nullptr;
  LiftIntoPlace(m_pUnitSystem, pJoint, pSurvivor);
}

void CDrawEquipmentEditor::OnMenuDelOut() {
  if (m_pContextEntity == nullptr || m_pUnitSystem == nullptr) return;
  if (_TRS_MessageBox(GetSafeHwnd(), Say(L"Do you want to delete outdoor unit?"), Say(L"Warning"),
                      MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  COutUnit& out = m_pUnitSystem->m_OutUnit;
  out.m_szModel.Empty();
  // What the last calculation gave the unit that is gone (the "ODU:" line of
  // its symbol) goes with it; the system is not calculated.
  for (CString* pText : {&out.m_szActualCapacityTH, &out.m_szActualCapacityHC, &out.m_szActualCapacitySH,
                         &out.m_szActualCapacityTH100, &out.m_szActualCapacityHC100, &out.m_szActualCapacitySH100})
    pText->Empty();
  TreeEdited();
  SetUnitSystem(m_pUnitSystem);
  DrawAllEquipmentMap();
  // (the rebuild has repainted the window at once)
  if (g_pPipingWindows != nullptr) g_pPipingWindows->ClearLaterPageFlags();
  RefreshButtonStatus();
}

void CDrawEquipmentEditor::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // The key acts by the kind of the context entity; other kinds, and no
  // entity, leave it unhandled and not passed on.
  const int nKind = m_pContextEntity != nullptr && IsHave(m_pContextEntity) ? KindOfEntity(m_pContextEntity) : -2;
  switch (nKind) {
    case SYMBOL_OUT:
    case SYMBOL_IN:
    case SYMBOL_MP2:
    case SYMBOL_MS:
    case SYMBOL_AHUBOX:
    case SYMBOL_AHU: break;
    default: return;
  }
  SetPanning(FALSE);
  if (GetDiagramEntityContainer() != nullptr && nChar == VK_DELETE) {
    switch (nKind) {
      case SYMBOL_OUT: OnMenuDelOut(); break;
      case SYMBOL_AHUBOX:
      case SYMBOL_AHU: OnMenuDeleteAhuBranch(); break;
      default: OnMenuDel(); break;
    }
  }
  CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}
