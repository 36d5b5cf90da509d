// The tree edits of a system's equipment tree: putting a node into an outlet
// and what is refused, taking a subtree out, copying it with its links, and
// replacing a node under its outlets.
#include <gtest/gtest.h>

#include <vector>

#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "OutUnitMap.h"
#include "TreeBuilder.h"
#include "TreeEdit.h"
#include "UnitSystem.h"

namespace {

// Outdoor unit; joint J under it; indoor unit A on J's left, joint K on J's
// right with indoor units B (left) and C (right).
class TreeEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pOdu = Add(new COutUnitMap);
    m_pOdu->SetOutUnit(&m_system.m_OutUnit);
    J = PutIntoTree(&m_system, m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMP2Map);
    A = PutIntoTree(&m_system, J->LEFT_EQUIPMENT, J, new CInUnitMap);
    K = PutIntoTree(&m_system, J->RIGHT_EQUIPMENT, J, new CMP2Map);
    B = PutIntoTree(&m_system, K->LEFT_EQUIPMENT, K, new CInUnitMap);
    C = PutIntoTree(&m_system, K->RIGHT_EQUIPMENT, K, new CInUnitMap);
  }

  template <class TNode>
  TNode* Add(TNode* pNode) {
    m_system.AddEquipmentMap(pNode);
    return pNode;
  }
  int Count() const { return m_system.GetEquipmentMapCount(); }
  bool InSystem(CEquipmentMap* pNode) const { return m_system.GetEquipmentMapIndex(pNode) >= 0; }

  CUnitSystem m_system{2};
  COutUnitMap* m_pOdu = nullptr;
  CMP2Map *J = nullptr, *K = nullptr;
  CInUnitMap *A = nullptr, *B = nullptr, *C = nullptr;
};

TEST_F(TreeEditTest, PutIntoAnOutlet) {
  ASSERT_EQ(Count(), 6);
  EXPECT_EQ(m_pOdu->NEXTEQUIPMENT, J);
  EXPECT_EQ(K->m_pParent, J);
  EXPECT_EQ(SubtreeNodes(J), (std::vector<CEquipmentMap*>{J, K, A, C, B}));  // outlets in file-key order

  // A joint put into a fresh distributor outlet; the empty outlet there goes.
  auto* pLoose = new CMP4Map;
  ASSERT_EQ(PutIntoOutlet(nullptr, pLoose, pLoose->NEXTEQUIPMENT2, new CInUnitMap), TREE_EDIT_DONE);
  EXPECT_EQ(pLoose->NEXTEQUIPMENT2->m_pParent, pLoose);
  Add(pLoose);
  Add(pLoose->NEXTEQUIPMENT2);

  CMP2Map spare;
  CMP2Map* pFree = new CMP2Map;
  CEquipmentMap* pNull = nullptr;
  const struct {
    const char* szWhat;
    CEquipmentMap* pHolder;
    CEquipmentMap** pSlot;
    CEquipmentMap* pNode;
    TreeEditResult nExpected;
  } refusals[] = {
      {"no node", K, &pNull, nullptr, TREE_EDIT_NO_NODE},
      {"another node's outlet", K, &spare.LEFT_EQUIPMENT, pFree, TREE_EDIT_NOT_AN_OUTLET},
      {"an occupied outlet", K, &K->LEFT_EQUIPMENT, pFree, TREE_EDIT_OCCUPIED},
      {"a node with a parent", pLoose, &pLoose->NEXTEQUIPMENT1, B, TREE_EDIT_SECOND_PARENT},
      {"an ancestor below itself", pLoose, &pLoose->NEXTEQUIPMENT3, J, TREE_EDIT_SECOND_PARENT},
      {"the outdoor unit", pLoose, &pLoose->NEXTEQUIPMENT1, m_pOdu, TREE_EDIT_NOT_MOVABLE},
      {"an empty outlet", pLoose, &pLoose->NEXTEQUIPMENT1, pLoose->NEXTEQUIPMENT3, TREE_EDIT_NOT_MOVABLE},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.szWhat);
    EXPECT_EQ(PutIntoOutlet(&m_system, r.pHolder, *r.pSlot, r.pNode), r.nExpected);
  }
  EXPECT_EQ(K->LEFT_EQUIPMENT, B);
  EXPECT_EQ(pLoose->NEXTEQUIPMENT1->getType(), EQUIPMENT_NIL);

  // A loop: a joint with no parent yet that holds K's holder chain above it.
  CMP2Map* pTop = new CMP2Map;
  m_system.AddEquipmentMap(pTop);
  ASSERT_EQ(PutIntoOutlet(&m_system, pTop, pTop->LEFT_EQUIPMENT, pFree), TREE_EDIT_DONE);
  EXPECT_EQ(PutIntoOutlet(&m_system, pFree, pFree->LEFT_EQUIPMENT, pTop), TREE_EDIT_CYCLE);
  EXPECT_EQ(PutIntoOutlet(&m_system, pTop, pTop->RIGHT_EQUIPMENT, pTop), TREE_EDIT_CYCLE);
  EXPECT_EQ(pTop->m_pParent, nullptr);
}

TEST_F(TreeEditTest, TakeASubtreeOut) {
  std::vector<CEquipmentMap*> taken;
  EXPECT_EQ(TakeOutSubtree(&m_system, m_pOdu, taken), TREE_EDIT_NOT_MOVABLE);
  EXPECT_EQ(TakeOutSubtree(&m_system, nullptr, taken), TREE_EDIT_NO_NODE);
  CMP2Map stranger;
  EXPECT_EQ(TakeOutSubtree(&m_system, stranger.LEFT_EQUIPMENT, taken), TREE_EDIT_NOT_MOVABLE);
  stranger.m_pParent = J;
  EXPECT_EQ(TakeOutSubtree(&m_system, &stranger, taken), TREE_EDIT_NOT_IN_SYSTEM);
  stranger.m_pParent = nullptr;

  ASSERT_EQ(TakeOutSubtree(&m_system, K, taken), TREE_EDIT_DONE);
  EXPECT_EQ(taken, (std::vector<CEquipmentMap*>{K, C, B}));
  EXPECT_EQ(J->RIGHT_EQUIPMENT->getType(), EQUIPMENT_NIL);
  EXPECT_EQ(J->RIGHT_EQUIPMENT->m_pParent, J);
  EXPECT_EQ(K->m_pParent, nullptr);
  EXPECT_EQ(K->LEFT_EQUIPMENT, B);  // the subtree stays whole
  EXPECT_EQ(Count(), 3);
  for (CEquipmentMap* pNode : taken) EXPECT_FALSE(InSystem(pNode));

  // What was taken goes back in where it came from.
  EXPECT_EQ(PutIntoOutlet(&m_system, J, J->RIGHT_EQUIPMENT, K), TREE_EDIT_DONE);
  EXPECT_EQ(Count(), 4);  // only the root rejoins the node list
  for (CEquipmentMap* pNode : {static_cast<CEquipmentMap*>(B), static_cast<CEquipmentMap*>(C)}) Add(pNode);
}

// An AHU fed by kit P (its tree parent) under J's left and, as an extra link,
// by kit Q under K's left.
TEST_F(TreeEditTest, CrossLinksOfAnAhuAreCutCopiedAndKeptByReplacement) {
  std::vector<CEquipmentMap*> taken;
  ASSERT_EQ(TakeOutSubtree(&m_system, A, taken), TREE_EDIT_DONE);
  delete A;
  ASSERT_EQ(TakeOutSubtree(&m_system, B, taken), TREE_EDIT_DONE);
  delete B;
  auto* P = PutIntoTree(&m_system, J->LEFT_EQUIPMENT, J, new CAHUBoxMap(nullptr));
  auto* Q = PutIntoTree(&m_system, K->LEFT_EQUIPMENT, K, new CAHUBoxMap(nullptr));
  auto* pAhu = PutIntoTree(&m_system, P->NEXTEQUIPMENT, P, new CAHUMap(nullptr));
  CEquipmentMap::DeleteEmptyOutlet(Q->NEXTEQUIPMENT);
  Q->NEXTEQUIPMENT = pAhu;
  pAhu->LAST_EQUIPMENT1 = Q;
  EXPECT_EQ(SubtreeNodes(Q), (std::vector<CEquipmentMap*>{Q}));  // a cross link is no tree edge

  // A copy of J's subtree re-points every link inside it to the copies.
  CUnitSystem copy(2);
  CEquipmentMap* pCopy = CopySubtree(J, copy);
  ASSERT_NE(pCopy, nullptr);
  ASSERT_EQ(copy.GetEquipmentMapCount(), 6);  // J, P, K, AHU, Q, C
  auto* pJ = static_cast<CMP2Map*>(pCopy);
  auto* pP = static_cast<CAHUBoxMap*>(pJ->LEFT_EQUIPMENT);
  auto* pK = static_cast<CMP2Map*>(pJ->RIGHT_EQUIPMENT);
  auto* pQ = static_cast<CAHUBoxMap*>(pK->LEFT_EQUIPMENT);
  auto* pAhuCopy = static_cast<CAHUMap*>(pP->NEXTEQUIPMENT);
  EXPECT_EQ(pJ->m_pParent, nullptr);
  for (CEquipmentMap* pNode : std::vector<CEquipmentMap*>{pP, pK, pQ, pAhuCopy, pK->RIGHT_EQUIPMENT})
    EXPECT_GE(copy.GetEquipmentMapIndex(pNode), 0);
  EXPECT_EQ(pAhuCopy->m_pParent, pP);
  EXPECT_EQ(pQ->NEXTEQUIPMENT, pAhuCopy);
  EXPECT_EQ(pAhuCopy->LAST_EQUIPMENT1, pQ);
  // Copying only K's subtree leaves Q's link to the AHU outside behind.
  CUnitSystem part(2);
  auto* pKOnly = static_cast<CMP2Map*>(CopySubtree(K, part));
  ASSERT_NE(pKOnly, nullptr);
  EXPECT_EQ(static_cast<CAHUBoxMap*>(pKOnly->LEFT_EQUIPMENT)->NEXTEQUIPMENT->getType(), EQUIPMENT_NIL);
  EXPECT_EQ(CopySubtree(m_pOdu, part), nullptr);

  // Replacing kit Q keeps the AHU's extra link on the new kit.
  auto* pNewKit = new CAHUBoxMap(nullptr);
  ASSERT_EQ(ReplaceNode(&m_system, Q, pNewKit), TREE_EDIT_DONE);
  EXPECT_EQ(pAhu->LAST_EQUIPMENT1, pNewKit);
  EXPECT_EQ(pNewKit->NEXTEQUIPMENT, pAhu);
  EXPECT_EQ(pNewKit->m_pParent, K);
  EXPECT_EQ(Q->NEXTEQUIPMENT->getType(), EQUIPMENT_NIL);
  delete Q;

  // Taking K's subtree out cuts the extra link on both sides.
  ASSERT_EQ(TakeOutSubtree(&m_system, K, taken), TREE_EDIT_DONE);
  EXPECT_EQ(pAhu->LAST_EQUIPMENT1, nullptr);
  EXPECT_EQ(pNewKit->NEXTEQUIPMENT->getType(), EQUIPMENT_NIL);
  EXPECT_EQ(pAhu->m_pParent, P);
  for (CEquipmentMap* pNode : taken) Add(pNode);  // the system deletes them
  PutIntoTree(&m_system, J->RIGHT_EQUIPMENT, J, K);
}

TEST_F(TreeEditTest, ReplaceANodeKeepingItsOutlets) {
  const int nIndex = m_system.GetEquipmentMapIndex(K);
  // K by a distributor: right and left become its outlets 1 and 2.
  auto* pBox = new CMP4Map;
  ASSERT_EQ(ReplaceNode(&m_system, K, pBox), TREE_EDIT_DONE);
  EXPECT_EQ(J->RIGHT_EQUIPMENT, pBox);
  EXPECT_EQ(pBox->m_pParent, J);
  EXPECT_EQ(pBox->NEXTEQUIPMENT1, C);
  EXPECT_EQ(pBox->NEXTEQUIPMENT2, B);
  EXPECT_EQ(pBox->NEXTEQUIPMENT3->getType(), EQUIPMENT_NIL);
  EXPECT_EQ(B->m_pParent, pBox);
  EXPECT_EQ(m_system.GetEquipmentMapIndex(pBox), nIndex);
  EXPECT_EQ(K->m_pParent, nullptr);
  EXPECT_EQ(K->LEFT_EQUIPMENT->getType(), EQUIPMENT_NIL);
  EXPECT_EQ(K->RIGHT_EQUIPMENT->getType(), EQUIPMENT_NIL);
  delete K;

  // Back to a joint: the distributor's third outlet holds a unit it cannot take.
  PutIntoTree(&m_system, pBox->NEXTEQUIPMENT3, pBox, new CInUnitMap);
  auto* pJoint = new CMP2Map;
  EXPECT_EQ(ReplaceNode(&m_system, pBox, pJoint), TREE_EDIT_TOO_FEW_OUTLETS);
  EXPECT_EQ(ReplaceNode(&m_system, pBox, B), TREE_EDIT_SECOND_PARENT);
  EXPECT_EQ(ReplaceNode(&m_system, pBox, m_pOdu->NEXTEQUIPMENT), TREE_EDIT_SECOND_PARENT);
  EXPECT_EQ(J->RIGHT_EQUIPMENT, pBox);
  delete pJoint;

  // Renumbering follows the node list.
  m_system.RemoveEquipmentAt(A);
  RenumberNodes(m_system);
  for (int i = 0; i < Count(); i++) EXPECT_EQ(m_system.GetEquipmentMap(i)->m_nTemp, i);
  m_system.AddEquipmentMap(A);
}

}  // namespace
