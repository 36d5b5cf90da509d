/*
 * Changes the shape of an equipment tree while keeping three things in step: the holder's outlet,
 * the node's parent pointer and the system's node list. The edits make their checks before the
 * first change, so a refused one leaves the tree as it was. An outlet given up by an edit gets a
 * new empty-outlet node, not null. Deleting works in stages: the subtree is detached and unlisted,
 * then its symbols and rows go, then its links are cut, and only then are the nodes freed. Nodes
 * from TakeOutSubtree and the old node from ReplaceNode are left to the caller.
 */
#include "TreeEdit.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "AHUMP2Map.h"
#include "AHUMap.h"
#include "EquipmentLinks.h"
#include "EquipmentMap.h"
#include "InUnitMap.h"
#include "NILUnitMap.h"
#include "NodeDrawing.h"
#include "Project.h"
#include "UnitSystem.h"

namespace {

// How many nodes a walk may meet in a tree that belongs to no system.
constexpr int kLooseTreeBound = 10000;

// The given system decides the bound, else the node's own system, else the fixed number. A system
// of 12 nodes gives 13, so an undamaged tree never reaches the bound through its listed nodes
// alone.
int NodeBound(const CUnitSystem* pSystem, const CEquipmentMap* pNode) {
  if (pSystem == nullptr && pNode != nullptr) pSystem = pNode->GetUnitSystem();
  return pSystem != nullptr ? pSystem->GetEquipmentMapCount() + 1 : kLooseTreeBound;
}

// An outlet counts as free in two forms, a null pointer or an EQUIPMENT_NIL node, so both must be
// tested before a slot is followed.
bool IsRealNode(const CEquipmentMap* pNode) { return pNode != nullptr && pNode->getType() != EQUIPMENT_NIL; }

// Holds the addresses of the node's own outlet pointers, not copies of them: writing through at[k]
// changes the tree. The addresses are good only while the node lives.
struct Slots {
  explicit Slots(CEquipmentMap* pNode) : n(GetOutletSlots(pNode, at)) {}
  // Must stay declared before n. Members are initialised in this order, and n's initialiser fills
  // this array; the other way round, the filled slots would be set back to null.
  CEquipmentMap** at[MAX_OUTLET_SLOTS] = {};
  int n;
};

// The holder's outlet that holds the node; null when none does.
CEquipmentMap** SlotHolding(CEquipmentMap* pHolder, const CEquipmentMap* pNode) {
  Slots slots(pHolder);
  for (int i = 0; i < slots.n; i++)
    if (*slots.at[i] == pNode) return slots.at[i];
  return nullptr;
}

// The extra links of an AHU and the inputs of an AHU branch joint: links that
// name a node without being its outlet.
std::vector<CEquipmentMap**> BackLinks(CEquipmentMap* pNode) {
  // The order of the links is fixed for each kind of node, which lets CopySubtree pair a source's
  // links with its copy's by position.
  if (auto* pAhu = dynamic_cast<CAHUMap*>(pNode))
    return {&pAhu->LAST_EQUIPMENT1, &pAhu->LAST_EQUIPMENT2, &pAhu->LAST_EQUIPMENT3};
  if (auto* pJoint = dynamic_cast<CAHUMP2Map*>(pNode)) return {&pJoint->LAST_LEFT_EQUIPMENT, &pJoint->LAST_RIGHT_EQUIPMENT};
  return {};
}

std::vector<CEquipmentMap*> SystemNodes(CUnitSystem* pSystem) {
  // A copy of the list without its null entries. For a null system it is empty, so the scans over
  // it find nothing.
  std::vector<CEquipmentMap*> nodes;
  if (pSystem == nullptr) return nodes;
  for (CEquipmentMap* pNode : pSystem->m_EquipmentAr)
    if (pNode != nullptr) nodes.push_back(pNode);
  return nodes;
}

// Frees nodes taken out of a system: their piping symbols (and those of
// their empty outlets) leave the editor, an indoor unit's room row leaves the
// system while units have rows of their own (ReleaseUnitRow), the links between the nodes are
// cut so that no destructor looks at a node freed before it.
void FreeTakenNodes(CUnitSystem* pSystem, const std::vector<CEquipmentMap*>& taken) {
  for (CEquipmentMap* pNode : taken) {
    RemoveEmptyOutletSymbols(pNode);
    RemovePipingSymbol(pNode);
    // The row is released while the unit node still exists, because m_pUnit is read from it.
    if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode); pIn != nullptr && pSystem != nullptr)
      pSystem->ReleaseUnitRow(pIn->m_pUnit);
  }
  for (CEquipmentMap* pNode : taken) {
    Slots slots(pNode);
    // Only links to real nodes are cleared; an empty outlet stays in its slot.
    for (int k = 0; k < slots.n; k++)
      if (IsRealNode(*slots.at[k])) *slots.at[k] = nullptr;
    for (CEquipmentMap** pLink : BackLinks(pNode)) *pLink = nullptr;
  }
  for (CEquipmentMap* pNode : taken) delete pNode;
}

}  // namespace

CEquipmentMap** OutletHolding(CEquipmentMap* pHolder, const CEquipmentMap* pNode) {
  // A null node is refused because it would otherwise match an outlet that holds null.
  if (pHolder == nullptr || pNode == nullptr) return nullptr;
  return SlotHolding(pHolder, pNode);
}

bool IsLiveNode(const CEquipmentMap* pNode, int nType, const CUnitSystem* pAlso) {
  if (pNode == nullptr) return false;
  auto isIn = [pNode](const CUnitSystem* pSystem) {
    if (pSystem == nullptr) return false;
    for (CEquipmentMap* p : pSystem->m_EquipmentAr)
      if (p == pNode) return true;
    return false;
  };
  bool bFound = isIn(pAlso);
  // The given system was searched above, so the loop over the project skips it.
  if (!bFound && g_pProject != nullptr)
    for (CUnitSystem* pSystem : g_pProject->m_ArrayUnitSystem)
      if (pSystem != pAlso && isIn(pSystem)) {
        bFound = true;
        break;
      }
  // The type is read only after the address was found in a list, since && stops at a false bFound.
  // Comparing the type also rejects a different kind of node that now lives at a remembered
  // address.
  return bFound && pNode->getType() == nType;
}

TreeEditResult DeleteSubtreeAndRefill(CUnitSystem* pSystem, CEquipmentMap* pNode, CEquipmentMap** ppEmpty) {
  if (ppEmpty != nullptr) *ppEmpty = nullptr;
  if (pNode == nullptr) return TREE_EDIT_NO_NODE;
  // The slot must be looked up first, because TakeOutSubtree clears the node's parent. The address
  // belongs to the holder, which survives, so it can be read again afterwards to get the new empty
  // outlet.
  CEquipmentMap** pSlot = OutletHolding(pNode->m_pParent, pNode);
  std::vector<CEquipmentMap*> taken;
  const TreeEditResult nResult = TakeOutSubtree(pSystem, pNode, taken);
  if (nResult != TREE_EDIT_DONE) return nResult;
  FreeTakenNodes(pSystem, taken);
  if (ppEmpty != nullptr && pSlot != nullptr) *ppEmpty = *pSlot;
  return TREE_EDIT_DONE;
}

TreeEditResult LiftIntoPlace(CUnitSystem* pSystem, CEquipmentMap* pHolder, CEquipmentMap* pSurvivor) {
  if (pHolder == nullptr || pSurvivor == nullptr) return TREE_EDIT_NO_NODE;
  // The outdoor unit cannot be folded away: it is the one real node type that the edits treat as
  // having no holder to move into.
  if (!IsRealNode(pHolder) || pHolder->getType() == EQUIPMENT_OUT) return TREE_EDIT_NOT_MOVABLE;
  if (pSystem != nullptr && pSystem->GetEquipmentMapIndex(pHolder) < 0) return TREE_EDIT_NOT_IN_SYSTEM;
  CEquipmentMap* pUpper = pHolder->m_pParent;
  CEquipmentMap** pUpperSlot = OutletHolding(pUpper, pHolder);
  CEquipmentMap** pSurvivorSlot = OutletHolding(pHolder, pSurvivor);
  // The parent test refuses a survivor that the holder reaches only by a cross link, since that
  // node belongs under another holder.
  if (pUpperSlot == nullptr || pSurvivorSlot == nullptr || pSurvivor->m_pParent != pHolder)
    return TREE_EDIT_NOT_AN_OUTLET;
  *pSurvivorSlot = new CNILUnitMap(pHolder);
  *pUpperSlot = pSurvivor;
  pSurvivor->m_pParent = pUpper;
  pHolder->m_pParent = nullptr;
  // Collected only after the survivor has been moved out, so that it and its subtree are not among
  // the nodes freed. If H under U holds S and T, and S survives, U now holds S, and the rest is H,
  // T and what lies below T.
  const std::vector<CEquipmentMap*> rest = SubtreeNodes(pHolder);
  if (pSystem != nullptr)
    for (CEquipmentMap* p : rest) pSystem->RemoveEquipmentAt(p);
  FreeTakenNodes(pSystem, rest);
  return TREE_EDIT_DONE;
}

std::vector<CEquipmentMap*> SubtreeNodes(CEquipmentMap* pRoot) {
  std::vector<CEquipmentMap*> nodes;
  if (!IsRealNode(pRoot)) return nodes;
  const size_t nBound = static_cast<size_t>(NodeBound(nullptr, pRoot));
  std::unordered_set<CEquipmentMap*> seen{pRoot};
  nodes.push_back(pRoot);
  // The list doubles as the queue of a breadth-first walk: R holding A and B, with C below A,
  // gives R, A, B, C. The loop goes by index because push_back may move the vector's storage.
  for (size_t i = 0; i < nodes.size() && nodes.size() < nBound; i++) {
    CEquipmentMap* pHolder = nodes[i];
    Slots slots(pHolder);
    for (int k = 0; k < slots.n && nodes.size() < nBound; k++) {
      CEquipmentMap* pChild = *slots.at[k];
      // The parent test leaves out cross links, and the set keeps a node that two slots name from
      // being listed twice.
      if (IsRealNode(pChild) && pChild->m_pParent == pHolder && seen.insert(pChild).second) nodes.push_back(pChild);
    }
  }
  return nodes;
}

TreeEditResult PutIntoOutlet(CUnitSystem* pSystem, CEquipmentMap* pHolder, CEquipmentMap*& slot,
                             CEquipmentMap* pNode) {
  if (pHolder == nullptr || pNode == nullptr) return TREE_EDIT_NO_NODE;
  Slots slots(pHolder);
  // The address of the slot is compared, not its content, so the caller must pass the holder's own
  // pointer member; a local copy of it is refused.
  if (std::find(slots.at, slots.at + slots.n, &slot) == slots.at + slots.n) return TREE_EDIT_NOT_AN_OUTLET;
  if (IsRealNode(slot)) return TREE_EDIT_OCCUPIED;
  if (!IsRealNode(pNode) || pNode->getType() == EQUIPMENT_OUT) return TREE_EDIT_NOT_MOVABLE;
  if (pNode->m_pParent != nullptr) return TREE_EDIT_SECOND_PARENT;
  // A node without a parent may still be named by some outlet in the system, so the outlets are
  // searched as well.
  for (CEquipmentMap* pOther : SystemNodes(pSystem))
    if (SlotHolding(pOther, pNode) != nullptr) return TREE_EDIT_SECOND_PARENT;
  // The node may be neither the holder nor above it; a chain of parents
  // longer than the tree can be is a loop already.
  int nSteps = NodeBound(pSystem, pHolder);
  for (CEquipmentMap* pUp = pHolder; pUp != nullptr; pUp = pUp->m_pParent)
    if (pUp == pNode || nSteps-- <= 0) return TREE_EDIT_CYCLE;

  // The empty outlet goes only after the last check, so a refusal never leaves the slot pointing
  // at a deleted node.
  CEquipmentMap::DeleteEmptyOutlet(slot);
  slot = pNode;
  pNode->m_pParent = pHolder;
  // The index test keeps a node that is already listed from being listed twice.
  if (pSystem != nullptr && pSystem->GetEquipmentMapIndex(pNode) < 0) pSystem->AddEquipmentMap(pNode);
  return TREE_EDIT_DONE;
}

TreeEditResult TakeOutSubtree(CUnitSystem* pSystem, CEquipmentMap* pNode, std::vector<CEquipmentMap*>& taken) {
  taken.clear();
  if (pNode == nullptr) return TREE_EDIT_NO_NODE;
  if (!IsRealNode(pNode) || pNode->getType() == EQUIPMENT_OUT || pNode->m_pParent == nullptr)
    return TREE_EDIT_NOT_MOVABLE;
  if (pSystem != nullptr && pSystem->GetEquipmentMapIndex(pNode) < 0) return TREE_EDIT_NOT_IN_SYSTEM;
  CEquipmentMap* pHolder = pNode->m_pParent;
  CEquipmentMap** pSlot = SlotHolding(pHolder, pNode);
  if (pSlot == nullptr) return TREE_EDIT_NOT_MOVABLE;

  // The subtree is fixed before any link is cut, so the cuts below cannot change which nodes count
  // as inside.
  const std::vector<CEquipmentMap*> inside = SubtreeNodes(pNode);
  const std::unordered_set<CEquipmentMap*> isInside(inside.begin(), inside.end());
  // Cross links between the subtree and the rest are cut on both sides: an
  // outlet gets an empty outlet, a back link becomes null.
  std::vector<CEquipmentMap*> all = SystemNodes(pSystem);
  // Adds the subtree's nodes that the system does not list, so their links are examined too,
  // without visiting a listed node twice. With a null system the scan covers the subtree alone.
  for (CEquipmentMap* p : inside)
    if (!pSystem || pSystem->GetEquipmentMapIndex(p) < 0) all.push_back(p);
  for (CEquipmentMap* pFrom : all) {
    const bool bFromInside = isInside.count(pFrom) != 0;
    Slots slots(pFrom);
    for (int k = 0; k < slots.n; k++) {
      // Handling this slot here as well would create an empty outlet that the assignment after the
      // loop overwrites and loses.
      if (slots.at[k] == pSlot) continue;  // the subtree's own outlet, handled below
      CEquipmentMap*& target = *slots.at[k];
      // The two sides differ only when the link crosses the border: from inside to outside or from
      // outside to inside. Links with both ends on the same side stay.
      if (IsRealNode(target) && (isInside.count(target) != 0) != bFromInside) target = new CNILUnitMap(pFrom);
    }
    for (CEquipmentMap** pLink : BackLinks(pFrom))
      if (*pLink != nullptr && (isInside.count(*pLink) != 0) != bFromInside) *pLink = nullptr;
  }
  *pSlot = new CNILUnitMap(pHolder);
  // With no parent left, the node can be given to PutIntoOutlet again.
  pNode->m_pParent = nullptr;
  if (pSystem != nullptr)
    for (CEquipmentMap* p : inside) pSystem->RemoveEquipmentAt(p);
  taken = inside;
  return TREE_EDIT_DONE;
}

CEquipmentMap* CopySubtree(CEquipmentMap* pRoot, CUnitSystem& target) {
  if (!IsRealNode(pRoot) || pRoot->getType() == EQUIPMENT_OUT) return nullptr;
  // The sources are listed before the first copy is added, so the root may belong to the target
  // system itself without its copies being copied in turn.
  const std::vector<CEquipmentMap*> sources = SubtreeNodes(pRoot);
  std::unordered_map<CEquipmentMap*, CEquipmentMap*> copyOf;
  for (CEquipmentMap* pSource : sources) {
    CEquipmentMap* pCopy = target.CopyNode(pSource);
    if (pCopy == nullptr) continue;
    pCopy->SetUnitSystem(&target);
    // The count before the append is the copy's index in the list: in a target with 5 entries the
    // first copy gets 5, the next 6.
    pCopy->m_nTemp = target.GetEquipmentMapCount();
    target.m_EquipmentAr.Add(pCopy);
    copyOf[pSource] = pCopy;
  }
  // Gives null for whatever has no copy: a null pointer, an empty outlet or a node outside the
  // subtree. The links are set in a second pass because a link may name a node that is copied
  // later.
  auto mapped = [&copyOf](CEquipmentMap* pSource) -> CEquipmentMap* {
    auto it = copyOf.find(pSource);
    return it != copyOf.end() ? it->second : nullptr;
  };
  for (CEquipmentMap* pSource : sources) {
    CEquipmentMap* pCopy = mapped(pSource);
    if (pCopy == nullptr) continue;
    Slots from(pSource), to(pCopy);
    for (int k = 0; k < std::min(from.n, to.n); k++) {
      CEquipmentMap* pChild = mapped(*from.at[k]);
      if (pChild == nullptr) continue;
      // The copy's outlet may already hold an empty outlet of its own, which is deleted before the
      // pointer is overwritten.
      CEquipmentMap::DeleteEmptyOutlet(*to.at[k]);
      *to.at[k] = pChild;
      // Only a tree edge sets the parent. Across a cross link the outlet names the copied child,
      // but the child's parent comes from its real holder.
      if ((*from.at[k])->m_pParent == pSource) pChild->m_pParent = pCopy;
    }
    const std::vector<CEquipmentMap**> linksFrom = BackLinks(pSource), linksTo = BackLinks(pCopy);
    for (size_t k = 0; k < std::min(linksFrom.size(), linksTo.size()); k++) *linksTo[k] = mapped(*linksFrom[k]);
  }
  CEquipmentMap* pRootCopy = mapped(pRoot);
  if (pRootCopy != nullptr) pRootCopy->m_pParent = nullptr;
  return pRootCopy;
}

TreeEditResult ReplaceNode(CUnitSystem* pSystem, CEquipmentMap* pOld, CEquipmentMap* pNew) {
  if (pOld == nullptr || pNew == nullptr) return TREE_EDIT_NO_NODE;
  if (!IsRealNode(pOld) || !IsRealNode(pNew)) return TREE_EDIT_NOT_MOVABLE;
  // Replacing a node by itself must succeed before the next test, which would refuse it for having
  // a parent.
  if (pOld == pNew) return TREE_EDIT_DONE;
  if (pNew->m_pParent != nullptr) return TREE_EDIT_SECOND_PARENT;
  const int nIndex = pSystem != nullptr ? pSystem->GetEquipmentMapIndex(pOld) : -1;
  if (pSystem != nullptr && nIndex < 0) return TREE_EDIT_NOT_IN_SYSTEM;
  if (pSystem != nullptr && pSystem->GetEquipmentMapIndex(pNew) >= 0) return TREE_EDIT_SECOND_PARENT;
  for (CEquipmentMap* pOther : SystemNodes(pSystem))
    if (SlotHolding(pOther, pNew) != nullptr) return TREE_EDIT_SECOND_PARENT;
  Slots from(pOld), to(pNew);
  // Only occupied outlets need a counterpart: an old node with four outlets and only the first two
  // in use can be replaced by one with two, but not if the third is in use.
  for (int k = 0; k < from.n; k++)
    if (IsRealNode(*from.at[k]) && k >= to.n) return TREE_EDIT_TOO_FEW_OUTLETS;

  // The old node's place in its holder's outlet.
  if (CEquipmentMap* pHolder = pOld->m_pParent) {
    if (CEquipmentMap** pSlot = SlotHolding(pHolder, pOld)) *pSlot = pNew;
    pNew->m_pParent = pHolder;
  }
  // Its occupied outlets, each onto the new node's outlet of the same place.
  for (int k = 0; k < from.n; k++) {
    CEquipmentMap* pChild = *from.at[k];
    if (!IsRealNode(pChild)) continue;
    CEquipmentMap::DeleteEmptyOutlet(*to.at[k]);
    *to.at[k] = pChild;
    // A child reached by a cross link keeps its own parent; only the outlet moves to the new node.
    if (pChild->m_pParent == pOld) pChild->m_pParent = pNew;
    *from.at[k] = new CNILUnitMap(pOld);
  }
  // Cross links that named the old node.
  for (CEquipmentMap* pOther : SystemNodes(pSystem)) {
    // The old node is still in the list at this point, and its outlets have been dealt with above.
    if (pOther == pOld) continue;
    Slots slots(pOther);
    for (int k = 0; k < slots.n; k++)
      if (*slots.at[k] == pOld) *slots.at[k] = pNew;
    for (CEquipmentMap** pLink : BackLinks(pOther))
      if (*pLink == pOld) *pLink = pNew;
  }
  pOld->m_pParent = nullptr;
  if (pSystem != nullptr) {
    pNew->SetUnitSystem(pSystem);
    // The new node takes over both the number and the list position, so the numbering of the other
    // nodes is unaffected.
    pNew->m_nTemp = pOld->m_nTemp;
    pSystem->m_EquipmentAr.SetAt(nIndex, pNew);
  }
  return TREE_EDIT_DONE;
}

void RenumberNodes(CUnitSystem& system) {
  // A null entry uses up its number, so m_nTemp equals the list index: for a list of A, null, B,
  // node A gets 0 and B gets 2.
  for (int i = 0; i < system.GetEquipmentMapCount(); i++)
    if (CEquipmentMap* pNode = system.GetEquipmentMap(i)) pNode->m_nTemp = i;
}
