// Edits of a system's equipment tree, as the piping editor makes them (drop,
// paste, delete, replace) and as the tests build trees: put a node into an
// outlet, take a subtree out, copy a subtree, replace a node keeping its
// outlets, and renumber the node list.
//
// A tree edge is an outlet slot of a holder (GetOutletSlots) whose node names
// the holder as its parent. An AHU's extra links (a second or third kit that
// feeds it) and the left input of an AHU branch joint are cross links: their
// outlet names a node whose parent is another holder. Every walk here is
// bounded by the node count of the system (or, for a loose tree, a fixed
// bound), and no edit makes a loop or gives a node a second parent.
#pragma once

#include <vector>

#include "afx.h"

class CEquipmentMap;
class CUnitSystem;

enum TreeEditResult {
  TREE_EDIT_DONE = 0,
  TREE_EDIT_NO_NODE,         // a null node or holder
  TREE_EDIT_NOT_AN_OUTLET,   // the slot is none of the holder's outlets
  TREE_EDIT_OCCUPIED,        // the outlet holds a node (not an empty outlet)
  TREE_EDIT_SECOND_PARENT,   // the node already has a parent or sits in an outlet
  TREE_EDIT_CYCLE,           // the node is the holder or above it
  TREE_EDIT_NOT_IN_SYSTEM,   // the node is not in the system's node list
  TREE_EDIT_NOT_MOVABLE,     // the outdoor unit, an empty outlet, or a node without a holder
  TREE_EDIT_TOO_FEW_OUTLETS  // the new node cannot take the old node's occupied outlets
};

// The nodes of the subtree at the root, the root first, following tree edges
// only; at most the system's node count (or the loose bound) of them.
AFX_EXT_API std::vector<CEquipmentMap*> SubtreeNodes(CEquipmentMap* pRoot);

// Puts the node into the holder's outlet slot: the empty outlet there is
// deleted and the holder becomes the node's parent. With a system, a node not
// yet in its node list is appended to it (AddEquipmentMap).
AFX_EXT_API TreeEditResult PutIntoOutlet(CUnitSystem* pSystem, CEquipmentMap* pHolder, CEquipmentMap*& slot,
                                         CEquipmentMap* pNode);

// Takes the subtree at the node out of its holder, whose outlet gets a new
// empty outlet; the subtree's nodes leave the system's node list (root first
// into taken) and are not deleted. Cross links between the subtree and the
// rest of the tree are cut on both sides.
AFX_EXT_API TreeEditResult TakeOutSubtree(CUnitSystem* pSystem, CEquipmentMap* pNode,
                                          std::vector<CEquipmentMap*>& taken);

// Copies the subtree at the root into the target system (the copies join its
// node list, made as the system's deep copy makes them): tree edges and the
// cross links inside the subtree name the copies; links that leave the
// subtree are not copied. The copied root has no parent. Null when the root
// cannot be copied (null, the outdoor unit, an empty outlet).
AFX_EXT_API CEquipmentMap* CopySubtree(CEquipmentMap* pRoot, CUnitSystem& target);

// Puts the new node in the old node's place: the old node's outlet in its
// holder, its place in the system's node list, its occupied outlets (in
// order, onto the new node's outlets) and every cross link that named it.
// The old node leaves the tree with its empty outlets and is not deleted.
AFX_EXT_API TreeEditResult ReplaceNode(CUnitSystem* pSystem, CEquipmentMap* pOld, CEquipmentMap* pNew);

// Deletes the subtree at the node and refills its holder's outlet: the nodes
// leave the system's node list and are freed with their piping symbols (and,
// while every indoor unit has a room row of its own, with their room rows);
// the outlet receives a new empty outlet without symbol (the next rebuild of
// the picture makes it), returned in pEmpty.
AFX_EXT_API TreeEditResult DeleteSubtreeAndRefill(CUnitSystem* pSystem, CEquipmentMap* pNode,
                                                  CEquipmentMap** ppEmpty = nullptr);

// Folds the holder away: the survivor, a node (or empty outlet) in one of the
// holder's outlets, takes the holder's place in the holder's own holder; the
// holder's outlet that held the survivor gets a new empty outlet, and the
// holder is deleted with what remains below it. Pipe lengths are left to the
// caller.
AFX_EXT_API TreeEditResult LiftIntoPlace(CUnitSystem* pSystem, CEquipmentMap* pHolder, CEquipmentMap* pSurvivor);

// The outlet slot of the holder that holds the node; null when none does.
AFX_EXT_API CEquipmentMap** OutletHolding(CEquipmentMap* pHolder, const CEquipmentMap* pNode);

// True when the node is in the node list of a system of the open project (or
// of the given system) with the type code: a reference kept elsewhere (the
// editor's clipboard) is checked so before it is used. The node is only
// compared, never read, until it is found.
AFX_EXT_API bool IsLiveNode(const CEquipmentMap* pNode, int nType, const CUnitSystem* pAlso = nullptr);

// Numbers the nodes by their place in the system's node list (m_nTemp), the
// numbers the project file's links use.
AFX_EXT_API void RenumberNodes(CUnitSystem& system);
