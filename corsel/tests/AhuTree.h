// Hand-built equipment trees for the AHU tests: the tree owns its nodes and
// links them through the tree edits (TreeBuilder.h); the extra links of an AHU
// and the left input of an AHU branch joint are cross links set here.
#pragma once

#include <memory>
#include <vector>

#include "AHUBoxMap.h"
#include "AHUMP2Map.h"
#include "AHUMap.h"
#include "EquipmentLinks.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "MSMap.h"
#include "NILUnitMap.h"
#include "OutUnitMap.h"
#include "TreeBuilder.h"

class AhuTree {
 public:
  AhuTree() = default;
  AhuTree(const AhuTree&) = delete;
  AhuTree& operator=(const AhuTree&) = delete;
  // The nodes go in any order: outlets that hold real nodes are cleared
  // first, as the system does, so that no destructor looks at a deleted node.
  ~AhuTree() {
    for (auto& pNode : m_nodes) {
      CEquipmentMap** arSlots[MAX_OUTLET_SLOTS];
      const int nSlots = GetOutletSlots(pNode.get(), arSlots);
      for (int i = 0; i < nSlots; i++)
        if (*arSlots[i] && (*arSlots[i])->getType() != EQUIPMENT_NIL) *arSlots[i] = nullptr;
    }
  }

  template <class TNode, class... TArgs>
  TNode* New(TArgs&&... args) {
    m_nodes.push_back(std::make_unique<TNode>(std::forward<TArgs>(args)...));
    return static_cast<TNode*>(m_nodes.back().get());
  }

  // Puts a node into an outlet of the holder: the empty outlet there is deleted.
  template <class TNode>
  TNode* Put(CEquipmentMap*& slot, CEquipmentMap* pHolder, TNode* pNode) {
    return PutIntoTree(nullptr, slot, pHolder, pNode);
  }

  COutUnitMap* Odu() { return New<COutUnitMap>(); }
  CMP2Map* Joint(CEquipmentMap*& slot, CEquipmentMap* pHolder) { return Put(slot, pHolder, New<CMP2Map>()); }
  CInUnitMap* Indoor(CEquipmentMap*& slot, CEquipmentMap* pHolder) { return Put(slot, pHolder, New<CInUnitMap>()); }
  CAHUBoxMap* Kit(CEquipmentMap*& slot, CEquipmentMap* pHolder, double dbPipe = 0, double dbOutPipe = 0) {
    CAHUBoxMap* pKit = Put(slot, pHolder, New<CAHUBoxMap>(nullptr));
    pKit->pipe.m_dbLength = dbPipe;
    pKit->OutPipe.m_dbLength = dbOutPipe;
    return pKit;
  }
  // An AHU in the kit's or AHU branch joint's outlet, the kit its tree parent.
  CAHUMap* Ahu(CEquipmentMap* pHolder) { return Put(Outlet(pHolder), pHolder, New<CAHUMap>(nullptr)); }
  // A kit or AHU branch joint that reaches the AHU through extra link n (1 to 3).
  void Extra(CAHUMap* pAhu, int n, CEquipmentMap* pLink) {
    CEquipmentMap*& slot = n == 1 ? pAhu->LAST_EQUIPMENT1 : n == 2 ? pAhu->LAST_EQUIPMENT2 : pAhu->LAST_EQUIPMENT3;
    slot = pLink;
    CEquipmentMap::DeleteEmptyOutlet(Outlet(pLink));
    Outlet(pLink) = pAhu;
    pLink->m_bConnectNextAHUMapIsAssist = 1;
  }
  // An AHU branch joint fed by two kits or joints; the right input is its parent.
  CAHUMP2Map* AhuJoint(CEquipmentMap* pLeft, CEquipmentMap* pRight, double dbPipe = 0) {
    CAHUMP2Map* pJoint = New<CAHUMP2Map>();
    pJoint->pipe.m_dbLength = dbPipe;
    Put(Outlet(pRight), pRight, pJoint);
    CEquipmentMap::DeleteEmptyOutlet(Outlet(pLeft));
    Outlet(pLeft) = pJoint;
    pJoint->LAST_LEFT_EQUIPMENT = pLeft;
    pJoint->LAST_RIGHT_EQUIPMENT = pRight;
    return pJoint;
  }

  // The one outlet of a kit or AHU branch joint.
  static CEquipmentMap*& Outlet(CEquipmentMap* pNode) {
    if (pNode->getType() == EQUIPMENT_AHUBOX) return static_cast<CAHUBoxMap*>(pNode)->NEXTEQUIPMENT;
    return static_cast<CAHUMP2Map*>(pNode)->NEXTEQUIPMENT;
  }

 private:
  std::vector<std::unique_ptr<CEquipmentMap>> m_nodes;
};
