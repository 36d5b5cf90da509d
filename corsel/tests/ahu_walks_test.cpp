// The walks over AHU subsystems on small hand-built trees, and the kit-model
// choice on a fixture rule table.
#include <algorithm>
#include <functional>
#include <unordered_map>
#include <vector>

#include "AHUBoxMap.h"
#include "AhuRules.h"
#include "EquipmentLinks.h"
#include "MP2Map.h"
#include "AhuTree.h"
#include "AhuWalks.h"
#include "MP4Map.h"
#include "PointerTable.h"
#include "ProductDbHeadless.h"
#include "UnitSystem.h"

namespace {

// One question about a node of a tree built for the case.
struct TreeCase {
  const char* szName;
  std::function<CEquipmentMap*(AhuTree&)> build;  // returns the node asked about
  int nExpected;
};

void RunCases(const std::vector<TreeCase>& cases, int (*question)(CEquipmentMap*)) {
  for (const TreeCase& c : cases) {
    AhuTree tree;
    CEquipmentMap* pNode = c.build(tree);
    EXPECT_EQ(question(pNode), c.nExpected) << c.szName;
  }
}

// Outdoor unit, then a branch joint with two fresh outlets.
CMP2Map* JointUnderOdu(AhuTree& t) {
  COutUnitMap* pOdu = t.Odu();
  return t.Joint(pOdu->NEXTEQUIPMENT, pOdu);
}

TEST(AhuFirstEquipment, Kits) {
  RunCases(
      {
          {"under the outdoor unit", [](AhuTree& t) -> CEquipmentMap* {
             COutUnitMap* pOdu = t.Odu();
             CAHUBoxMap* pKit = t.Kit(pOdu->NEXTEQUIPMENT, pOdu);
             t.Ahu(pKit);
             return pKit;
           }, 1},
          {"under a mode-selection box", [](AhuTree& t) -> CEquipmentMap* {
             CMSMap* pBox = t.New<CMSMap>(1);
             CAHUBoxMap* pKit = t.Kit(pBox->NEXTEQUIPMENT3, pBox);
             t.Ahu(pKit);
             return pKit;
           }, 1},
          {"under a four-way distributor", [](AhuTree& t) -> CEquipmentMap* {
             CMP4Map* pBox = t.New<CMP4Map>();
             CAHUBoxMap* pKit = t.Kit(pBox->NEXTEQUIPMENT1, pBox);
             t.Ahu(pKit);
             return pKit;
           }, 0},
          {"without a parent", [](AhuTree& t) -> CEquipmentMap* {
             CAHUBoxMap* pKit = t.New<CAHUBoxMap>(nullptr);
             t.Ahu(pKit);
             return pKit;
           }, 0},
          {"left outlet beside an indoor unit", [](AhuTree& t) -> CEquipmentMap* {
             CMP2Map* pJoint = JointUnderOdu(t);
             CAHUBoxMap* pKit = t.Kit(pJoint->LEFT_EQUIPMENT, pJoint);
             t.Indoor(pJoint->RIGHT_EQUIPMENT, pJoint);
             t.Ahu(pKit);
             return pKit;
           }, 1},
          {"beside an empty outlet", [](AhuTree& t) -> CEquipmentMap* {
             CMP2Map* pJoint = JointUnderOdu(t);
             CAHUBoxMap* pKit = t.Kit(pJoint->LEFT_EQUIPMENT, pJoint);
             t.Ahu(pKit);
             return pKit;
           }, 0},
          {"beside a kit of another AHU", [](AhuTree& t) -> CEquipmentMap* {
             CMP2Map* pJoint = JointUnderOdu(t);
             CAHUBoxMap* pKit = t.Kit(pJoint->LEFT_EQUIPMENT, pJoint);
             t.Ahu(pKit);
             t.Ahu(t.Kit(pJoint->RIGHT_EQUIPMENT, pJoint));
             return pKit;
           }, 1},
          {"beside a kit, both without AHU", [](AhuTree& t) -> CEquipmentMap* {
             CMP2Map* pJoint = JointUnderOdu(t);
             t.Kit(pJoint->RIGHT_EQUIPMENT, pJoint);
             return t.Kit(pJoint->LEFT_EQUIPMENT, pJoint);
           }, 0},
          {"beside a kit into one single-linked AHU", [](AhuTree& t) -> CEquipmentMap* {
             CMP2Map* pJoint = JointUnderOdu(t);
             CAHUBoxMap* pLeft = t.Kit(pJoint->LEFT_EQUIPMENT, pJoint);
             CAHUBoxMap* pRight = t.Kit(pJoint->RIGHT_EQUIPMENT, pJoint);
             t.Ahu(t.AhuJoint(pLeft, pRight));
             return pLeft;
           }, 0},
          {"beside a kit on an extra link of its AHU", [](AhuTree& t) -> CEquipmentMap* {
             CMP2Map* pJoint = JointUnderOdu(t);
             CAHUBoxMap* pLeft = t.Kit(pJoint->LEFT_EQUIPMENT, pJoint);
             CAHUMap* pAhu = t.Ahu(pLeft);
             t.Extra(pAhu, 2, t.Kit(pJoint->RIGHT_EQUIPMENT, pJoint));
             return pJoint->RIGHT_EQUIPMENT;  // its outlet is the AHU itself
           }, 1},
          {"parallel kit", [](AhuTree& t) -> CEquipmentMap* {
             CMP2Map* pJoint = JointUnderOdu(t);
             CAHUBoxMap* pLeft = t.Kit(pJoint->LEFT_EQUIPMENT, pJoint);
             CAHUMap* pAhu = t.Ahu(pLeft);
             t.Extra(pAhu, 1, t.Kit(pJoint->RIGHT_EQUIPMENT, pJoint));
             t.Extra(pAhu, 2, t.New<CAHUBoxMap>(nullptr));
             return pLeft;
           }, 0},
          {"beside a joint that ends elsewhere", [](AhuTree& t) -> CEquipmentMap* {
             CMP2Map* pJoint = JointUnderOdu(t);
             CAHUBoxMap* pKit = t.Kit(pJoint->LEFT_EQUIPMENT, pJoint);
             t.Ahu(pKit);
             CMP2Map* pSibling = t.Joint(pJoint->RIGHT_EQUIPMENT, pJoint);
             t.Indoor(pSibling->LEFT_EQUIPMENT, pSibling);
             t.Indoor(pSibling->RIGHT_EQUIPMENT, pSibling);
             return pKit;
           }, 1},
          {"without AHU beside a joint", [](AhuTree& t) -> CEquipmentMap* {
             CMP2Map* pJoint = JointUnderOdu(t);
             CAHUBoxMap* pKit = t.Kit(pJoint->LEFT_EQUIPMENT, pJoint);
             CMP2Map* pSibling = t.Joint(pJoint->RIGHT_EQUIPMENT, pJoint);
             t.Indoor(pSibling->LEFT_EQUIPMENT, pSibling);
             return pKit;
           }, 0},
          {"beside an AHU-only joint of its single-linked AHU", [](AhuTree& t) -> CEquipmentMap* {
             CMP2Map* pJoint = JointUnderOdu(t);
             CAHUBoxMap* pKit = t.Kit(pJoint->LEFT_EQUIPMENT, pJoint);
             CMP2Map* pSibling = t.Joint(pJoint->RIGHT_EQUIPMENT, pJoint);
             CAHUMP2Map* pInner = t.AhuJoint(t.Kit(pSibling->LEFT_EQUIPMENT, pSibling),
                                             t.Kit(pSibling->RIGHT_EQUIPMENT, pSibling));
             t.Ahu(t.AhuJoint(pKit, pInner));
             return pKit;
           }, 0},
          {"beside a joint into its AHU's extra link", [](AhuTree& t) -> CEquipmentMap* {
             CMP2Map* pJoint = JointUnderOdu(t);
             CAHUBoxMap* pKit = t.Kit(pJoint->LEFT_EQUIPMENT, pJoint);
             CAHUMap* pAhu = t.Ahu(pKit);
             CMP2Map* pSibling = t.Joint(pJoint->RIGHT_EQUIPMENT, pJoint);
             t.Extra(pAhu, 1, t.AhuJoint(t.Kit(pSibling->LEFT_EQUIPMENT, pSibling),
                                         t.Kit(pSibling->RIGHT_EQUIPMENT, pSibling)));
             return pKit;  // the final test: not parallel and straight into the AHU
           }, 1},
      },
      IsFirstAhuEquipment);
}

// Two kits under a joint into one AHU through an AHU branch joint.
CMP2Map* KitPair(AhuTree& t, CEquipmentMap*& slot, CEquipmentMap* pHolder, CAHUMP2Map** ppMerge = nullptr) {
  CMP2Map* pJoint = t.Joint(slot, pHolder);
  CAHUMP2Map* pMerge = t.AhuJoint(t.Kit(pJoint->LEFT_EQUIPMENT, pJoint), t.Kit(pJoint->RIGHT_EQUIPMENT, pJoint));
  if (ppMerge) *ppMerge = pMerge;
  return pJoint;
}

TEST(AhuFirstEquipment, BranchJoints) {
  RunCases(
      {
          {"two kits into a single-linked AHU under the outdoor unit", [](AhuTree& t) -> CEquipmentMap* {
             COutUnitMap* pOdu = t.Odu();
             CAHUMP2Map* pMerge = nullptr;
             CMP2Map* pJoint = KitPair(t, pOdu->NEXTEQUIPMENT, pOdu, &pMerge);
             t.Ahu(pMerge);
             return pJoint;
           }, 1},
          {"the same AHU with an extra link", [](AhuTree& t) -> CEquipmentMap* {
             COutUnitMap* pOdu = t.Odu();
             CAHUMP2Map* pMerge = nullptr;
             CMP2Map* pJoint = KitPair(t, pOdu->NEXTEQUIPMENT, pOdu, &pMerge);
             t.Extra(t.Ahu(pMerge), 3, t.New<CAHUBoxMap>(nullptr));
             return pJoint;
           }, 0},
          {"parallel kits under the outdoor unit", [](AhuTree& t) -> CEquipmentMap* {
             CMP2Map* pJoint = JointUnderOdu(t);
             CAHUMap* pAhu = t.Ahu(t.Kit(pJoint->LEFT_EQUIPMENT, pJoint));
             t.Extra(pAhu, 1, t.Kit(pJoint->RIGHT_EQUIPMENT, pJoint));
             t.Extra(pAhu, 2, t.New<CAHUBoxMap>(nullptr));
             return pJoint;
           }, 1},
          {"two kits into an AHU with two interfaces", [](AhuTree& t) -> CEquipmentMap* {
             CMP2Map* pJoint = JointUnderOdu(t);
             CAHUMap* pAhu = t.Ahu(t.Kit(pJoint->LEFT_EQUIPMENT, pJoint));
             t.Extra(pAhu, 1, t.Kit(pJoint->RIGHT_EQUIPMENT, pJoint));
             return pJoint;  // both kits are first, so the joint is no AHU-only branch
           }, 0},
          {"two kits without AHU", [](AhuTree& t) -> CEquipmentMap* {
             CMP2Map* pJoint = JointUnderOdu(t);
             t.Kit(pJoint->LEFT_EQUIPMENT, pJoint);
             t.Kit(pJoint->RIGHT_EQUIPMENT, pJoint);
             return pJoint;
           }, 0},
          {"an indoor unit and a kit", [](AhuTree& t) -> CEquipmentMap* {
             CMP2Map* pJoint = JointUnderOdu(t);
             t.Ahu(t.Kit(pJoint->LEFT_EQUIPMENT, pJoint));
             t.Indoor(pJoint->RIGHT_EQUIPMENT, pJoint);
             return pJoint;
           }, 0},
          {"beside a kit of another AHU", [](AhuTree& t) -> CEquipmentMap* {
             CMP2Map* pUpper = JointUnderOdu(t);
             CAHUMP2Map* pMerge = nullptr;
             CMP2Map* pJoint = KitPair(t, pUpper->LEFT_EQUIPMENT, pUpper, &pMerge);
             t.Ahu(pMerge);
             t.Ahu(t.Kit(pUpper->RIGHT_EQUIPMENT, pUpper));
             return pJoint;
           }, 1},
          {"beside a kit of the same AHU", [](AhuTree& t) -> CEquipmentMap* {
             CMP2Map* pUpper = JointUnderOdu(t);
             CAHUMP2Map* pMerge = nullptr;
             CMP2Map* pJoint = KitPair(t, pUpper->LEFT_EQUIPMENT, pUpper, &pMerge);
             t.Ahu(t.AhuJoint(t.Kit(pUpper->RIGHT_EQUIPMENT, pUpper), pMerge));
             return pJoint;
           }, 0},
          {"beside an indoor unit", [](AhuTree& t) -> CEquipmentMap* {
             CMP2Map* pUpper = JointUnderOdu(t);
             CAHUMP2Map* pMerge = nullptr;
             CMP2Map* pJoint = KitPair(t, pUpper->LEFT_EQUIPMENT, pUpper, &pMerge);
             t.Ahu(pMerge);
             t.Indoor(pUpper->RIGHT_EQUIPMENT, pUpper);
             return pJoint;
           }, 1},
          {"beside an AHU-only joint of the same AHU", [](AhuTree& t) -> CEquipmentMap* {
             CMP2Map* pUpper = JointUnderOdu(t);
             CAHUMP2Map* pLeft = nullptr;
             CAHUMP2Map* pRight = nullptr;
             CMP2Map* pJoint = KitPair(t, pUpper->LEFT_EQUIPMENT, pUpper, &pLeft);
             KitPair(t, pUpper->RIGHT_EQUIPMENT, pUpper, &pRight);
             t.Ahu(t.AhuJoint(pLeft, pRight));
             return pJoint;  // the parallel test: its kits are not parallel
           }, 0},
          {"beside a joint of indoor units, ending at a single-linked AHU", [](AhuTree& t) -> CEquipmentMap* {
             CMP2Map* pUpper = JointUnderOdu(t);
             CAHUMP2Map* pMerge = nullptr;
             CMP2Map* pJoint = KitPair(t, pUpper->LEFT_EQUIPMENT, pUpper, &pMerge);
             t.Ahu(pMerge);
             CMP2Map* pSibling = t.Joint(pUpper->RIGHT_EQUIPMENT, pUpper);
             t.Indoor(pSibling->LEFT_EQUIPMENT, pSibling);
             t.Indoor(pSibling->RIGHT_EQUIPMENT, pSibling);
             return pJoint;
           }, 1},
          {"beside a joint of indoor units, ending at an AHU with an extra link", [](AhuTree& t) -> CEquipmentMap* {
             CMP2Map* pUpper = JointUnderOdu(t);
             CAHUMP2Map* pMerge = nullptr;
             CMP2Map* pJoint = KitPair(t, pUpper->LEFT_EQUIPMENT, pUpper, &pMerge);
             t.Extra(t.Ahu(pMerge), 1, t.New<CAHUBoxMap>(nullptr));
             CMP2Map* pSibling = t.Joint(pUpper->RIGHT_EQUIPMENT, pUpper);
             t.Indoor(pSibling->LEFT_EQUIPMENT, pSibling);
             return pJoint;
           }, 0},
          {"beside an empty outlet", [](AhuTree& t) -> CEquipmentMap* {
             CMP2Map* pUpper = JointUnderOdu(t);
             CAHUMP2Map* pMerge = nullptr;
             CMP2Map* pJoint = KitPair(t, pUpper->LEFT_EQUIPMENT, pUpper, &pMerge);
             t.Ahu(pMerge);
             return pJoint;
           }, 0},
          {"under a mode-selection box", [](AhuTree& t) -> CEquipmentMap* {
             CMSMap* pBox = t.New<CMSMap>(1);
             CAHUMP2Map* pMerge = nullptr;
             CMP2Map* pJoint = KitPair(t, pBox->NEXTEQUIPMENT1, pBox, &pMerge);
             t.Ahu(pMerge);
             return pJoint;
           }, 0},
      },
      IsFirstAhuEquipment);
}

TEST(AhuFirstEquipment, OtherNodesAreNeverFirst) {
  AhuTree t;
  CMP2Map* pJoint = JointUnderOdu(t);
  CAHUBoxMap* pKit = t.Kit(pJoint->LEFT_EQUIPMENT, pJoint);
  CAHUMap* pAhu = t.Ahu(pKit);
  CInUnitMap* pIndoor = t.Indoor(pJoint->RIGHT_EQUIPMENT, pJoint);
  for (CEquipmentMap* pNode : {static_cast<CEquipmentMap*>(pAhu), static_cast<CEquipmentMap*>(pIndoor),
                               pJoint->m_pParent, static_cast<CEquipmentMap*>(nullptr)})
    EXPECT_EQ(IsFirstAhuEquipment(pNode), 0);
}

// A larger AHU subsystem: J0 under the outdoor unit splits into kit K1 and
// joint J1 with kits K2 and K3; K2 and K3 merge in AJb, K1 and AJb in AJa,
// which leads to the single-linked AHU A. Pipe lengths are powers of two, so
// every sum shows which pipes it took.
struct Subsystem {
  explicit Subsystem(AhuTree& t) {
    pOdu = t.Odu();
    pJ0 = t.Joint(pOdu->NEXTEQUIPMENT, pOdu);
    pJ0->pipe.m_dbLength = 1;
    pK1 = t.Kit(pJ0->LEFT_EQUIPMENT, pJ0, 2, 4);
    pJ1 = t.Joint(pJ0->RIGHT_EQUIPMENT, pJ0);
    pJ1->pipe.m_dbLength = 8;
    pK2 = t.Kit(pJ1->LEFT_EQUIPMENT, pJ1, 16, 32);
    pK3 = t.Kit(pJ1->RIGHT_EQUIPMENT, pJ1, 64, 128);
    pAJb = t.AhuJoint(pK2, pK3, 256);
    pAJa = t.AhuJoint(pK1, pAJb, 512);
    pAhu = t.Ahu(pAJa);
  }
  COutUnitMap* pOdu;
  CMP2Map *pJ0, *pJ1;
  CAHUBoxMap *pK1, *pK2, *pK3;
  CAHUMP2Map *pAJa, *pAJb;
  CAHUMap* pAhu;
};

TEST(AhuWalks, SubsystemStructure) {
  AhuTree t;
  Subsystem s(t);
  EXPECT_EQ(FindLastAhu(s.pK2), s.pAhu);
  EXPECT_EQ(FindLastAhu(s.pAJb), s.pAhu);
  EXPECT_EQ(FindLastAhu(s.pAhu), s.pAhu);
  EXPECT_EQ(FindLastAhu(s.pJ1), s.pAhu);
  EXPECT_EQ(FindLastAhu(s.pJ0), s.pAhu);
  EXPECT_EQ(FindLastAhu(s.pOdu), nullptr);
  EXPECT_EQ(FindLastAhu(nullptr), nullptr);

  const struct {
    const char* szName;
    CEquipmentMap* pNode;
    int nFirst, nAhuOnly, nSameLast, nLitter, nTerminals;
  } cases[] = {
      {"J0", s.pJ0, 1, 1, 1, 1, 3}, {"J1", s.pJ1, 0, 1, 1, 0, 2}, {"K1", s.pK1, 0, 0, 0, 0, 0},
      {"K2", s.pK2, 0, 0, 0, 0, 0}, {"AJa", s.pAJa, 0, 1, 0, 0, 0}, {"AHU", s.pAhu, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsFirstAhuEquipment(c.pNode), c.nFirst) << c.szName;
    EXPECT_EQ(IsAhuOnlyBranch(c.pNode), c.nAhuOnly) << c.szName;
    EXPECT_EQ(IsSameLastAHUOfMP2(c.pNode), c.nSameLast) << c.szName;
    EXPECT_EQ(IsFirstMP2OfLitterAhuSystem(c.pNode), c.nLitter) << c.szName;
    EXPECT_EQ(getNextTermnialInterfaceCount(c.pNode), c.nTerminals) << c.szName;
  }

  const struct {
    const char* szName;
    CEquipmentMap* pNode;
    CEquipmentMap* pFirst;
  } firsts[] = {
      {"K2", s.pK2, s.pJ0},  {"J1", s.pJ1, s.pJ0}, {"J0", s.pJ0, s.pJ0},
      {"K1", s.pK1, s.pJ0},  {"AJb", s.pAJb, nullptr},  // neither input is first
      {"AHU", s.pAhu, nullptr}, {"ODU", s.pOdu, nullptr}, {"null", nullptr, nullptr},
  };
  for (const auto& c : firsts) EXPECT_EQ(FindFirstEquipmentOfAhuSystem(c.pNode), c.pFirst) << c.szName;
}

TEST(AhuWalks, SubsystemLengths) {
  AhuTree t;
  Subsystem s(t);
  const struct {
    const char* szName;
    CEquipmentMap* pNode;
    double dbToLast, dbMaxToLast, dbBoxToAhu, dbToFirst;
  } cases[] = {
      // to the AHU: outlet pipes and AHU branch-joint pipes, 0.5 m per joint passed
      {"K1", s.pK1, 512 + 4 + 0.5, 516.5, 4 + 512, 2},
      {"K2", s.pK2, 512 + 256 + 0.5 + 32 + 0.5, 801, 32 + 256 + 512, 16 + 8},
      {"K3", s.pK3, 512 + 256 + 0.5 + 128 + 0.5, 897, 128 + 256 + 512, 64 + 8},
      {"AJb", s.pAJb, 512 + 256 + 0.5, 0, 256 + 512, 0},
      {"AJa", s.pAJa, 512, 0, 512, 0},
      {"J1", s.pJ1, 0, std::max(801.0 + 16, 897.0 + 64) + 0.5, 0, 8},
      {"J0", s.pJ0, 0, std::max(516.5 + 2, 961.5 + 8) + 0.5, 0, 0},
      {"AHU", s.pAhu, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(GetPipeLengthToLastAhu(c.pNode), c.dbToLast) << c.szName;
    EXPECT_DOUBLE_EQ(GetMaxPipeLengthToLastAhu(c.pNode), c.dbMaxToLast) << c.szName;
    EXPECT_DOUBLE_EQ(GetLengthAhuBoxToAhu(c.pNode), c.dbBoxToAhu) << c.szName;
    EXPECT_DOUBLE_EQ(GetLengthAhuBoxToFirstMp2OfAhuSystem(c.pNode), c.dbToFirst) << c.szName;
  }
  EXPECT_DOUBLE_EQ(GetAhuPipeLengthUpTo(s.pK2, s.pJ1), 16);
  EXPECT_DOUBLE_EQ(GetAhuPipeLengthUpTo(s.pK2, s.pJ0), 16 + 8);
  EXPECT_DOUBLE_EQ(GetAhuPipeLengthUpTo(s.pK2, nullptr), 16 + 8 + 1);  // up to the outdoor unit
  EXPECT_DOUBLE_EQ(GetAhuPipeLengthUpTo(s.pAJa, nullptr), 0);
}

TEST(AhuWalks, ChainOfAhuBranchJoints) {
  // kit, AHU branch joint, AHU branch joint, AHU: three pipes and 1.0 m.
  AhuTree t;
  COutUnitMap* pOdu = t.Odu();
  CAHUBoxMap* pKit = t.Kit(pOdu->NEXTEQUIPMENT, pOdu, 1, 2);
  CAHUMP2Map* pFirst = t.AhuJoint(t.New<CAHUBoxMap>(nullptr), pKit, 4);
  CAHUMP2Map* pSecond = t.AhuJoint(t.New<CAHUBoxMap>(nullptr), pFirst, 8);
  t.Ahu(pSecond);
  EXPECT_DOUBLE_EQ(GetPipeLengthToLastAhu(pKit), 2 + 4 + 8 + 1.0);
  EXPECT_DOUBLE_EQ(GetMaxPipeLengthToLastAhu(pKit), 15);
  EXPECT_DOUBLE_EQ(GetLengthAhuBoxToAhu(pKit), 14);
  // a kit straight under the outdoor unit is first, with nothing up to it
  EXPECT_EQ(IsFirstAhuEquipment(pKit), 1);
  EXPECT_DOUBLE_EQ(GetLengthAhuBoxToFirstMp2OfAhuSystem(pKit), 0);
  EXPECT_EQ(FindFirstEquipmentOfAhuSystem(pSecond), nullptr);  // its left input is no first node
}

TEST(AhuWalks, MissingLinksAddNothing) {
  AhuTree t;
  CAHUBoxMap* pKit = t.New<CAHUBoxMap>(nullptr);
  pKit->pipe.m_dbLength = 3;
  pKit->OutPipe.m_dbLength = 5;
  CEquipmentMap::DeleteEmptyOutlet(pKit->NEXTEQUIPMENT);  // no outlet at all
  CAHUMP2Map* pMerge = t.New<CAHUMP2Map>();
  CEquipmentMap::DeleteEmptyOutlet(pMerge->NEXTEQUIPMENT);
  CMP2Map* pJoint = t.New<CMP2Map>();
  CEquipmentMap::DeleteEmptyOutlet(pJoint->LEFT_EQUIPMENT);  // the right one keeps its empty outlet (pipe 3 m)
  CAHUMap* pAhu = t.New<CAHUMap>(nullptr);

  EXPECT_EQ(FindLastAhu(pKit), nullptr);
  EXPECT_EQ(FindLastAhu(pMerge), nullptr);
  EXPECT_EQ(FindLastAhu(pJoint), nullptr);
  EXPECT_EQ(IsSameLastAHUOfMP2(pJoint), 1);  // two nulls
  EXPECT_EQ(getNextTermnialInterfaceCount(pJoint), 1);  // the right empty outlet
  EXPECT_DOUBLE_EQ(GetPipeLengthToLastAhu(pKit), 0);
  EXPECT_DOUBLE_EQ(GetLengthAhuBoxToAhu(pKit), 5);
  EXPECT_DOUBLE_EQ(GetLengthAhuBoxToAhu(pMerge), 3);  // its own pipe, nothing beyond
  EXPECT_DOUBLE_EQ(GetMaxPipeLengthToLastAhu(pJoint), 3 + 0.5);
  EXPECT_DOUBLE_EQ(GetLengthAhuBoxToFirstMp2OfAhuSystem(pKit), 3);
  EXPECT_EQ(getAhuInterfaceCount(pAhu), 0);
  EXPECT_EQ(getAhuInterfaceCount(nullptr), 0);
  EXPECT_EQ(getAhuInterfaceCount(pKit), 0);
  CAhuBoxArray arrBox;
  GetAllAhuBoxOfLinkAhu(pAhu, arrBox);  // an AHU without parent or extra links
  EXPECT_EQ(arrBox.GetSize(), 0);
  GetAllAhuBoxOfLinkAhu(pMerge, arrBox);
  EXPECT_EQ(arrBox.GetSize(), 0);
  EXPECT_EQ(IsParallelAhuKit(pKit), 0);
  EXPECT_EQ(FindFirstEquipmentOfAhuSystem(pMerge), nullptr);
}

TEST(AhuWalks, InterfacesAndParallelKits) {
  AhuTree t;
  CMP2Map* pJoint = JointUnderOdu(t);
  CAHUBoxMap* pLeft = t.Kit(pJoint->LEFT_EQUIPMENT, pJoint);
  CAHUBoxMap* pRight = t.Kit(pJoint->RIGHT_EQUIPMENT, pJoint);
  CAHUMap* pAhu = t.Ahu(pLeft);
  EXPECT_EQ(getAhuInterfaceCount(pAhu), 1);
  t.Extra(pAhu, 1, pRight);
  EXPECT_EQ(getAhuInterfaceCount(pAhu), 2);
  EXPECT_EQ(IsParallelAhuKit(pLeft), 0);  // two interfaces are not enough
  CAHUBoxMap* pFar = t.New<CAHUBoxMap>(nullptr);
  t.Extra(pAhu, 3, pFar);
  EXPECT_EQ(getAhuInterfaceCount(pAhu), 3);
  EXPECT_EQ(IsParallelAhuKit(pLeft), 1);
  EXPECT_EQ(IsParallelAhuKit(pRight), 1);
  EXPECT_EQ(IsParallelAhuKit(pFar), 0);  // no branch joint above it
  EXPECT_EQ(IsParallelAhuKit(pAhu), 0);
}

TEST(AhuWalks, FirstNodeFoundFromTheAhuJointInputs) {
  // Two joints under one: kit K1 sits beside an empty outlet (not first), kit
  // K2 beside an indoor unit (first); K1 and K2 merge into the AHU.
  AhuTree t;
  CMP2Map* pUpper = JointUnderOdu(t);
  CMP2Map* pLeft = t.Joint(pUpper->LEFT_EQUIPMENT, pUpper);
  CMP2Map* pRight = t.Joint(pUpper->RIGHT_EQUIPMENT, pUpper);
  CAHUBoxMap* pK1 = t.Kit(pLeft->LEFT_EQUIPMENT, pLeft);
  CAHUBoxMap* pK2 = t.Kit(pRight->LEFT_EQUIPMENT, pRight);
  t.Indoor(pRight->RIGHT_EQUIPMENT, pRight);
  CAHUMP2Map* pMerge = t.AhuJoint(pK1, pK2);
  CAHUMap* pAhu = t.Ahu(pMerge);
  EXPECT_EQ(FindFirstEquipmentOfAhuSystem(pMerge), pK2);
  EXPECT_EQ(FindFirstEquipmentOfAhuSystem(pAhu), pK2);  // from its parent, the AHU branch joint
  EXPECT_EQ(FindFirstEquipmentOfAhuSystem(pK1), nullptr);  // up to the outdoor unit, nothing first
  // The same with the inputs swapped: the left input wins.
  pMerge->LAST_LEFT_EQUIPMENT = pK2;
  pMerge->LAST_RIGHT_EQUIPMENT = pK1;
  EXPECT_EQ(FindFirstEquipmentOfAhuSystem(pMerge), pK2);
}

TEST(AhuWalks, KitsOfAnAhuSortedByLoad) {
  AhuTree t;
  Subsystem s(t);
  s.pK1->SetCapacity(5);
  s.pK2->SetCapacity(20);
  s.pK3->SetCapacity(10);
  CAHUBoxMap* pExtra = t.New<CAHUBoxMap>(nullptr);
  pExtra->SetCapacity(7);
  t.Extra(s.pAhu, 2, pExtra);

  CAhuBoxArray arrBox;
  GetAllAhuBoxOfLinkAhu(s.pAhu, arrBox);
  ASSERT_EQ(arrBox.GetSize(), 4);
  EXPECT_EQ(arrBox[0], s.pK2);
  EXPECT_EQ(arrBox[1], s.pK3);
  EXPECT_EQ(arrBox[2], pExtra);
  EXPECT_EQ(arrBox[3], s.pK1);

  CAhuBoxArray arrJoint;
  GetAllAhuBoxOfLinkAhu(s.pAJb, arrJoint);
  ASSERT_EQ(arrJoint.GetSize(), 2);
  EXPECT_EQ(arrJoint[0], s.pK2);
  CAhuBoxArray arrKit;
  arrKit.Add(s.pK1);
  GetAllAhuBoxOfLinkAhu(s.pK3, arrKit);  // appended to what the list holds, then sorted
  ASSERT_EQ(arrKit.GetSize(), 2);
  EXPECT_EQ(arrKit[0], s.pK3);
}

TEST(AhuWalks, SortExchangesOnlyForAGreaterLoad) {
  AhuTree t;
  auto kit = [&](double dbCapacity) {
    CAHUBoxMap* pKit = t.New<CAHUBoxMap>(nullptr);
    pKit->SetCapacity(dbCapacity);
    return pKit;
  };
  CAHUBoxMap* p1 = kit(1);
  CAHUBoxMap* p2a = kit(2);
  CAHUBoxMap* p2b = kit(2);
  CAHUBoxMap* p3 = kit(3);
  CAhuBoxArray arr;
  for (CEquipmentMap* p : {p1, p2a, p2b, p3}) arr.Add(p);
  SortAhuBoxArray(arr);
  // The exchanges: (2a,1,2b,3), (3,1,2b,2a), (3,2b,1,2a), (3,2b,2a,1).
  const CEquipmentMap* expected[] = {p3, p2b, p2a, p1};
  for (int i = 0; i < 4; i++) EXPECT_EQ(arr[i], expected[i]) << i;

  CAhuBoxArray arrGap;
  arrGap.Add(nullptr);
  arrGap.Add(p1);
  arrGap.Add(p3);
  SortAhuBoxArray(arrGap);  // an entry that is not set is left where it is
  EXPECT_EQ(arrGap[0], nullptr);
  EXPECT_EQ(arrGap[1], p3);
}

// The kit-model choice over a rule table of three candidates A < B < C of AHU
// type 5 (A 1-2 kW, B 10-20 kW, C 100-200 kW) and two kits.
class AhuKitChoiceTest : public HeadlessProductDbTest {
 protected:
  void SetUp() override {
    HeadlessProductDbTest::SetUp();
    Execute(L"INSERT INTO AhuCalRule (AhuModel, AhuType, Capacity, Capacity_Min, Capacity_Max, Pipe_In, Pipe_Out) "
            L"VALUES ('C', 5, 150, 100, 200, '', ''), ('A', 5, 1.5, 1, 2, '', ''), ('B', 5, 15, 10, 20, '', ''), "
            L"('A', 6, 99, 99, 99, '', '')");
    m_pFirst = m_tree.New<CAHUBoxMap>(nullptr);
    m_pSecond = m_tree.New<CAHUBoxMap>(nullptr);
    m_arrBox.Add(m_pFirst);
    m_arrBox.Add(m_pSecond);
  }

  CString Models() const { return m_pFirst->Model + L"," + m_pSecond->Model; }

  AhuTree m_tree;
  CAHUBoxMap* m_pFirst = nullptr;
  CAHUBoxMap* m_pSecond = nullptr;
  CAhuBoxArray m_arrBox;
};

TEST_F(AhuKitChoiceTest, FirstFittingAssignmentInTheOrderTried) {
  // The order of the fit tests: (A,A) three times, (B,A), (B,B), (C,B), (C,C),
  // (B,C), (B,B), (C,B), (C,C), (C,C), (C,C). Each load fits its pair first.
  const struct {
    double dbLoad;
    int nResult;
    const wchar_t* szModels;
  } cases[] = {
      {2, 1, L"A,A"},   {4, 1, L"A,A"},    {15, 1, L"B,A"},   {11, 1, L"B,A"},  {30, 1, L"B,B"},
      {150, 1, L"C,B"}, {300, 1, L"C,C"},  {400, 1, L"C,C"},  {5, 0, L"C,C"},   {1000, 0, L"C,C"},
  };
  for (const auto& c : cases) {
    m_pFirst->Model = m_pSecond->Model = L"none";
    EXPECT_EQ(CalculateAhuBoxModel(m_arrBox, c.dbLoad, 5), c.nResult) << c.dbLoad;
    EXPECT_EQ(Models(), CString(c.szModels)) << c.dbLoad;
  }
  // The kits carry the chosen rows.
  CalculateAhuBoxModel(m_arrBox, 150, 5);
  EXPECT_DOUBLE_EQ(m_pFirst->GetCapacity(), 150);
  EXPECT_DOUBLE_EQ(m_pFirst->GetCapacityMin(), 100);
  EXPECT_DOUBLE_EQ(m_pSecond->GetCapacityMax(), 20);
}

TEST_F(AhuKitChoiceTest, NoChoiceLeavesTheKits) {
  m_pFirst->Model = L"mine";
  m_pFirst->SetCapacityMin(3);
  EXPECT_EQ(CalculateAhuBoxModel(m_arrBox, -0.1, 5), 0);  // a negative load
  EXPECT_EQ(CalculateAhuBoxModel(m_arrBox, 10, 7), 0);    // no models of the type
  // Models listed for the type whose rows cannot be read give no candidate.
  Execute(L"INSERT INTO AhuCalRule (AhuModel, AhuType, Capacity, Capacity_Min, Capacity_Max) VALUES (NULL, 8, 1, 1, 1)");
  EXPECT_EQ(CalculateAhuBoxModel(m_arrBox, 1, 8), 0);
  EXPECT_EQ(m_pFirst->Model, CString(L"mine"));
  EXPECT_DOUBLE_EQ(m_pFirst->GetCapacityMin(), 3);

  CAhuBoxArray arrEmpty;
  EXPECT_EQ(IsFit(arrEmpty, 0), 1);
  EXPECT_EQ(IsFit(arrEmpty, 0.1), 0);
  EXPECT_EQ(CalculateAhuBoxModel(arrEmpty, 0, 5), 1);
}

TEST_F(AhuKitChoiceTest, FitReadsAnUnreadRangeOnceForTheSystemsType) {
  CUnitSystem system(0);
  system.setAhuType(2);
  m_pFirst->SetUnitSystem(&system);
  m_pFirst->Model = L"AHK-280";  // 22.4 to 33.5 kW for type 2
  m_pSecond->Model = L"AHK-112";  // 7.1 to 14 kW for type 1, the type of a kit outside any system
  EXPECT_EQ(IsFit(m_arrBox, 30), 1);
  EXPECT_DOUBLE_EQ(m_pFirst->GetCapacity(), 28);
  EXPECT_DOUBLE_EQ(m_pFirst->GetCapacityMin(), 22.4);
  EXPECT_DOUBLE_EQ(m_pSecond->GetCapacityMax(), 14);
  EXPECT_EQ(IsFit(m_arrBox, 47.5), 1);  // both ends included
  EXPECT_EQ(IsFit(m_arrBox, 47.6), 0);
  EXPECT_EQ(IsFit(m_arrBox, 29.4), 0);

  // A range already read is not read again; a model without a row keeps 0 to 0.
  m_pFirst->Model = L"AHK-56";
  m_pSecond->Model = L"AHK-999";
  m_pSecond->SetCapacityMin(0);
  m_pSecond->SetCapacityMax(0);
  EXPECT_EQ(IsFit(m_arrBox, 30), 1);
  EXPECT_DOUBLE_EQ(m_pFirst->GetCapacityMax(), 33.5);
  EXPECT_DOUBLE_EQ(m_pSecond->GetCapacityMax(), 0);
}

// Loops of a tree made by hand: an outlet that holds an ancestor, and an AHU
// branch joint whose inputs and outlet are itself.
void LoopBack(CEquipmentMap*& outlet, CEquipmentMap* pAncestor) {
  CEquipmentMap::DeleteEmptyOutlet(outlet);
  outlet = pAncestor;
}
CAHUMP2Map* SelfFedAhuJoint(AhuTree& tree) {
  CAHUMP2Map* pAhuJoint = tree.New<CAHUMP2Map>();
  LoopBack(pAhuJoint->NEXTEQUIPMENT, pAhuJoint);
  pAhuJoint->LAST_LEFT_EQUIPMENT = pAhuJoint;
  pAhuJoint->LAST_RIGHT_EQUIPMENT = pAhuJoint;
  return pAhuJoint;
}

// A tree made by hand with a loop: a branch joint whose outlet holds its own
// ancestor. Every walk ends and finds nothing beyond what the loop hides.
TEST(AhuWalkBounds, ALoopEndsEveryWalk) {
  AhuTree tree;
  COutUnitMap* pOdu = tree.Odu();
  CMP2Map* pUpper = tree.Joint(pOdu->NEXTEQUIPMENT, pOdu);
  CMP2Map* pLower = tree.Joint(pUpper->LEFT_EQUIPMENT, pUpper);
  CAHUBoxMap* pKit = tree.Kit(pLower->RIGHT_EQUIPMENT, pLower, 2, 3);
  LoopBack(pLower->LEFT_EQUIPMENT, pUpper);
  CAHUBoxMap* pKitLoop = tree.New<CAHUBoxMap>(nullptr);  // a kit feeding itself
  CEquipmentMap::DeleteEmptyOutlet(pKitLoop->NEXTEQUIPMENT);
  pKitLoop->NEXTEQUIPMENT = pKitLoop;
  pKitLoop->m_pParent = pKitLoop;
  CAHUMP2Map* pAhuJoint = SelfFedAhuJoint(tree);

  for (CEquipmentMap* pNode : std::initializer_list<CEquipmentMap*>{pUpper, pLower, pKitLoop, pAhuJoint}) {
    EXPECT_EQ(FindLastAhu(pNode), nullptr);
    IsAhuOnlyBranch(pNode);
    IsFirstAhuEquipment(pNode);
    FindFirstEquipmentOfAhuSystem(pNode);
    getNextTermnialInterfaceCount(pNode);
    GetPipeLengthToLastAhu(pNode);
    GetMaxPipeLengthToLastAhu(pNode);
    GetLengthAhuBoxToAhu(pNode);
    GetLengthAhuBoxToFirstMp2OfAhuSystem(pNode);
    GetAhuPipeLengthUpTo(pNode, nullptr);
    CAhuBoxArray kits;
    GetAllAhuBoxOfLinkAhu(pNode, kits);
  }
  // Away from the loop the walks still answer as before.
  EXPECT_DOUBLE_EQ(GetAhuPipeLengthUpTo(pKit, pUpper), 2 + pLower->pipe.m_dbLength);
  // The loop is bounded with its pipes counted a limited number of times.
  EXPECT_LT(GetMaxPipeLengthToLastAhu(pUpper), 1e7);
  // Cut the loop: nothing was changed by walking it.
  pLower->LEFT_EQUIPMENT = nullptr;
  pKitLoop->NEXTEQUIPMENT = nullptr;
  pKitLoop->m_pParent = nullptr;
  pAhuJoint->NEXTEQUIPMENT = nullptr;
}

// The same kind of loop under the loads: a joint whose outlet holds its own
// ancestor, and an AHU branch joint fed by itself. The joint's load and actual
// capacity, the kits' load and capacity range behind the AHU branch joint end,
// each with the loop counted a limited number of times; a joint beside the
// loop keeps its own load.
TEST(AhuWalkBounds, ALoopEndsTheLoadWalks) {
  AhuTree tree;
  COutUnitMap* pOdu = tree.Odu();
  CMP2Map* pUpper = tree.Joint(pOdu->NEXTEQUIPMENT, pOdu);
  CMP2Map* pLower = tree.Joint(pUpper->LEFT_EQUIPMENT, pUpper);
  CAHUBoxMap* pKit = tree.Kit(pLower->RIGHT_EQUIPMENT, pLower, 2, 3);
  pKit->SetCapacity(5);
  LoopBack(pLower->LEFT_EQUIPMENT, pUpper);
  CMP2Map* pSide = tree.Joint(pUpper->RIGHT_EQUIPMENT, pUpper);
  CAHUBoxMap* pSideKit = tree.Kit(pSide->LEFT_EQUIPMENT, pSide, 1, 1);
  pSideKit->SetCapacity(7);
  CAHUMP2Map* pAhuJoint = SelfFedAhuJoint(tree);

  for (CEquipmentMap* pNode : std::initializer_list<CEquipmentMap*>{pUpper, pLower}) {
    const double dbLoad = pNode->GetLoad();
    EXPECT_GE(dbLoad, 5);
    EXPECT_LT(dbLoad, 1e5);
    EXPECT_LT(pNode->GetActualCapcity(), 1e5);
  }
  EXPECT_DOUBLE_EQ(pSide->GetLoad(), 7);
  // The sizing's and the layout's walks below a joint end too.
  for (CMP2Map* pJoint : {pUpper, pLower}) {
    EXPECT_EQ(pJoint->IsHaveMSBoxBelow(), 0);
    EXPECT_LT(pJoint->GetMp2CountBelow(), 1e5);
    EXPECT_LT(pJoint->GetBranchAllMp2Count(), 1e5);
  }
  EXPECT_EQ(pSide->GetMp2CountBelow(), 0);
  EXPECT_DOUBLE_EQ(pAhuJoint->GetLoad(), 0);
  double dbMin = 0, dbMax = 0;
  EXPECT_EQ(pAhuJoint->GetAhuBoxCapacityRange(dbMin, dbMax), 1);
  EXPECT_EQ(dbMin, 0);
  // Cut the loops: the loads are the tree's own again.
  pLower->LEFT_EQUIPMENT = nullptr;
  pAhuJoint->NEXTEQUIPMENT = nullptr;
  pAhuJoint->LAST_LEFT_EQUIPMENT = pAhuJoint->LAST_RIGHT_EQUIPMENT = nullptr;
  EXPECT_DOUBLE_EQ(pUpper->GetLoad(), 5 + 7);
  EXPECT_EQ(pUpper->GetMp2CountBelow(), 2);
}

// The remembered answers of a save are the function's own, asked top down or
// bottom up: over ordinary trees, a line of joints, subtrees reached twice, and
// where the walk bounds end the function's walk early (loops, a tree deeper
// than its system allows, a walk of too many steps).
TEST(AhuWalkBounds, RememberedLengthsAreTheFunctionsOwn) {
  struct SCase {
    const char* szName;
    std::function<std::vector<CEquipmentMap*>(AhuTree&, CUnitSystem&)> build;  // the nodes asked about
  };
  // A line of joints under the outdoor unit, each with an indoor unit, ending
  // in a kit and its AHU; pipes of odd lengths.
  auto line = [](AhuTree& t, int nJoints, std::vector<CEquipmentMap*>& nodes) {
    COutUnitMap* pOdu = t.Odu();
    CEquipmentMap* pHolder = pOdu;
    CEquipmentMap** pSlot = &pOdu->NEXTEQUIPMENT;
    for (int i = 0; i < nJoints; i++) {
      CMP2Map* pJoint = t.Joint(*pSlot, pHolder);
      pJoint->pipe.m_dbLength = 0.1 * (i % 7) + 1.3;
      t.Indoor(pJoint->LEFT_EQUIPMENT, pJoint)->pipe.m_dbLength = 0.7;
      nodes.push_back(pJoint);
      pHolder = pJoint;
      pSlot = &pJoint->RIGHT_EQUIPMENT;
    }
    CAHUBoxMap* pKit = t.Kit(*pSlot, pHolder, 2.2, 3.3);
    t.Ahu(pKit);
    nodes.push_back(pKit);
    return nodes.front();
  };
  const SCase cases[] = {
      {"a subsystem of kits and AHU branch joints",
       [](AhuTree& t, CUnitSystem&) {
         Subsystem s(t);
         return std::vector<CEquipmentMap*>{s.pJ0, s.pJ1, s.pK1, s.pK2, s.pK3, s.pAJa, s.pAJb, s.pAhu, s.pOdu, nullptr};
       }},
      {"a line of 60 joints",
       [line](AhuTree& t, CUnitSystem&) {
         std::vector<CEquipmentMap*> nodes;
         line(t, 60, nodes);
         return nodes;
       }},
      {"a subtree reached from two joints",
       [](AhuTree& t, CUnitSystem&) {
         COutUnitMap* pOdu = t.Odu();
         CMP2Map* pTop = t.Joint(pOdu->NEXTEQUIPMENT, pOdu);
         CMP2Map* pShared = t.Joint(pTop->LEFT_EQUIPMENT, pTop);
         t.Kit(pShared->LEFT_EQUIPMENT, pShared, 1.5, 2.5);
         CEquipmentMap::DeleteEmptyOutlet(pTop->RIGHT_EQUIPMENT);
         pTop->RIGHT_EQUIPMENT = pShared;
         return std::vector<CEquipmentMap*>{pTop, pShared};
       }},
      {"loops of joints, of a kit and of an AHU branch joint",
       [](AhuTree& t, CUnitSystem&) {
         COutUnitMap* pOdu = t.Odu();
         CMP2Map* pUpper = t.Joint(pOdu->NEXTEQUIPMENT, pOdu);
         CMP2Map* pLower = t.Joint(pUpper->LEFT_EQUIPMENT, pUpper);
         pLower->pipe.m_dbLength = 1.25;
         CAHUBoxMap* pKit = t.Kit(pLower->RIGHT_EQUIPMENT, pLower, 2, 3);
         t.Ahu(pKit);
         CEquipmentMap::DeleteEmptyOutlet(pLower->LEFT_EQUIPMENT);
         pLower->LEFT_EQUIPMENT = pUpper;
         CMP2Map* pSide = t.Joint(pUpper->RIGHT_EQUIPMENT, pUpper);  // a branch beside the loop
         CAHUBoxMap* pKitLoop = t.Kit(pSide->LEFT_EQUIPMENT, pSide, 1, 1);
         CEquipmentMap::DeleteEmptyOutlet(pKitLoop->NEXTEQUIPMENT);
         CAHUMP2Map* pAhuJoint = t.New<CAHUMP2Map>();
         pAhuJoint->pipe.m_dbLength = 4;
         CEquipmentMap::DeleteEmptyOutlet(pAhuJoint->NEXTEQUIPMENT);
         pKitLoop->NEXTEQUIPMENT = pAhuJoint;
         pAhuJoint->NEXTEQUIPMENT = pAhuJoint;
         return std::vector<CEquipmentMap*>{pUpper, pLower, pKit, pSide, pKitLoop};
       }},
      {"a loose line deeper than a loose tree may be walked",
       [line](AhuTree& t, CUnitSystem&) {
         std::vector<CEquipmentMap*> nodes;
         line(t, 4100, nodes);  // four bounded steps a node: 4,004 for a tree without a system
         return std::vector<CEquipmentMap*>{nodes[0], nodes[50], nodes[96], nodes[97], nodes[98], nodes[99],
                                            nodes[2000], nodes.back()};
       }},
      {"a line deeper than its system allows",
       [line](AhuTree& t, CUnitSystem& system) {
         std::vector<CEquipmentMap*> nodes;
         line(t, 6, nodes);
         nodes[0]->SetUnitSystem(&system);  // a system of no nodes: a walk 4 deep
         nodes[2]->SetUnitSystem(&system);
         return nodes;
       }},
      {"a line of AHU branch joints of odd lengths",
       [](AhuTree& t, CUnitSystem&) {
         COutUnitMap* pOdu = t.Odu();
         CMP2Map* pJoint = t.Joint(pOdu->NEXTEQUIPMENT, pOdu);
         CAHUBoxMap* pKit = t.Kit(pJoint->LEFT_EQUIPMENT, pJoint, 0.3, 1.1);
         CAHUMP2Map* pFirst = t.AhuJoint(t.New<CAHUBoxMap>(nullptr), pKit, 0.2);
         CAHUMP2Map* pSecond = t.AhuJoint(t.New<CAHUBoxMap>(nullptr), pFirst, 0.1);
         t.Ahu(pSecond);
         return std::vector<CEquipmentMap*>{pJoint, pKit, pFirst, pSecond};
       }},
      {"a walk of too many steps",
       [](AhuTree& t, CUnitSystem&) {
         // Each level a joint whose two outlets are joints that both hold the
         // next level: 4^13 paths below the top. One outlet's pipe is long, on
         // the left and the right by turns, so that a walk cut short misses it.
         COutUnitMap* pOdu = t.Odu();
         CMP2Map* pLevel = t.Joint(pOdu->NEXTEQUIPMENT, pOdu);
         std::vector<CEquipmentMap*> levels{pLevel};
         for (int i = 0; i < 13; i++) {
           CMP2Map* pLeft = t.Joint(pLevel->LEFT_EQUIPMENT, pLevel);
           CMP2Map* pRight = t.Joint(pLevel->RIGHT_EQUIPMENT, pLevel);
           (i % 2 ? pLeft : pRight)->pipe.m_dbLength = 100;
           (i % 2 ? pRight : pLeft)->pipe.m_dbLength = 1;
           CMP2Map* pNext = t.Joint(pLeft->LEFT_EQUIPMENT, pLeft);
           for (CMP2Map* pSide : {pLeft, pRight}) {
             CEquipmentMap*& slot = pSide == pLeft ? pSide->RIGHT_EQUIPMENT : pSide->LEFT_EQUIPMENT;
             CEquipmentMap::DeleteEmptyOutlet(slot);
             slot = pNext;
           }
           CEquipmentMap::DeleteEmptyOutlet(pRight->RIGHT_EQUIPMENT);
           pRight->RIGHT_EQUIPMENT = pNext;
           levels.push_back(pNext);
           pLevel = pNext;
         }
         return std::vector<CEquipmentMap*>{levels[0], levels[1], levels[2], levels[3], levels[8], levels[13]};
       }},
  };
  for (const SCase& c : cases) {
    for (bool bTopDown : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.szName << (bTopDown ? ", top down" : ", bottom up"));
      CUnitSystem system(2);
      AhuTree tree;
      std::vector<CEquipmentMap*> nodes = c.build(tree, system);
      if (!bTopDown) std::reverse(nodes.begin(), nodes.end());
      CMaxPipeLengthToLastAhu remembered;
      for (size_t i = 0; i < nodes.size(); i++) {
        const double dbOwn = GetMaxPipeLengthToLastAhu(nodes[i]);
        EXPECT_EQ(remembered(nodes[i]), dbOwn) << "node " << i;
        if (bTopDown) {
          EXPECT_EQ(remembered(nodes[i]), dbOwn) << "node " << i << ", asked again";
        }
      }
      for (CEquipmentMap* pNode : nodes)
        if (pNode) pNode->SetUnitSystem(nullptr);
    }
  }
}

// The loads of the largest sound trees a system's load walks allow (as deep
// as the system has nodes, or as broad) are those of a walk without any
// bound: the bounds end damaged trees only. Each joint's load is compared
// with the sum of the kits below it, worked out here without a bound.
TEST(AhuWalkBounds, TheLargestTreesTheLoadWalksAllowLoseNothing) {
  struct SCase {
    const char* szName;
    std::function<CEquipmentMap*(AhuTree&)> build;  // the top joint
  };
  // Kits of capacities 1 to 7 kW by turns, so that a node counted twice or
  // left out changes the sum.
  int nKit = 0;
  auto kit = [&nKit](AhuTree& t, CEquipmentMap*& slot, CEquipmentMap* pHolder) {
    t.Kit(slot, pHolder)->SetCapacity(1 + nKit++ % 7);
  };
  const SCase cases[] = {
      {"a line of 3000 joints with nothing on their branch outlets",
       [&](AhuTree& t) {
         COutUnitMap* pOdu = t.Odu();
         CMP2Map* pTop = t.Joint(pOdu->NEXTEQUIPMENT, pOdu);
         CMP2Map* pJoint = pTop;
         for (int i = 1; i < 3000; i++) pJoint = t.Joint(pJoint->RIGHT_EQUIPMENT, pJoint);
         kit(t, pJoint->RIGHT_EQUIPMENT, pJoint);
         return pTop;
       }},
      {"a line of 2000 joints with a kit on every branch outlet",
       [&](AhuTree& t) {
         COutUnitMap* pOdu = t.Odu();
         CMP2Map* pTop = t.Joint(pOdu->NEXTEQUIPMENT, pOdu);
         CMP2Map* pJoint = pTop;
         for (int i = 0; i < 2000; i++) {
           kit(t, pJoint->LEFT_EQUIPMENT, pJoint);
           if (i + 1 < 2000) pJoint = t.Joint(pJoint->RIGHT_EQUIPMENT, pJoint);
         }
         kit(t, pJoint->RIGHT_EQUIPMENT, pJoint);
         return pTop;
       }},
      {"a full tree of joints twelve levels deep",
       [&](AhuTree& t) {
         COutUnitMap* pOdu = t.Odu();
         CMP2Map* pTop = t.Joint(pOdu->NEXTEQUIPMENT, pOdu);
         std::vector<CMP2Map*> level{pTop};
         for (int d = 1; d < 12; d++) {
           std::vector<CMP2Map*> next;
           for (CMP2Map* pJoint : level) {
             next.push_back(t.Joint(pJoint->LEFT_EQUIPMENT, pJoint));
             next.push_back(t.Joint(pJoint->RIGHT_EQUIPMENT, pJoint));
           }
           level.swap(next);
         }
         for (CMP2Map* pJoint : level) {
           kit(t, pJoint->LEFT_EQUIPMENT, pJoint);
           kit(t, pJoint->RIGHT_EQUIPMENT, pJoint);
         }
         return pTop;
       }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.szName);
    AhuTree tree;
    CEquipmentMap* pTop = c.build(tree);
    // Every node below the top, parents first, by a walk of its own.
    std::vector<CEquipmentMap*> nodes{pTop};
    for (size_t i = 0; i < nodes.size(); i++) {
      CEquipmentMap** arSlots[MAX_OUTLET_SLOTS];
      const int nSlots = GetOutletSlots(nodes[i], arSlots);
      for (int k = 0; k < nSlots; k++)
        if (*arSlots[k] != nullptr && (*arSlots[k])->getType() != EQUIPMENT_NIL) nodes.push_back(*arSlots[k]);
    }
    // The system holds the tree and nothing more: its walks are bounded by
    // the tree's own size.
    CUnitSystem system(2);
    for (CEquipmentMap* pNode : nodes) {
      system.m_EquipmentAr.Add(pNode);
      pNode->SetUnitSystem(&system);
    }
    std::unordered_map<CEquipmentMap*, double> below;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
      CEquipmentMap* pNode = *it;
      if (pNode->getType() == EQUIPMENT_AHUBOX) {
        below[pNode] = static_cast<CAHUBoxMap*>(pNode)->GetCapacity();
        continue;
      }
      auto* pJoint = static_cast<CMP2Map*>(pNode);
      below[pNode] = below[pJoint->LEFT_EQUIPMENT] + below[pJoint->RIGHT_EQUIPMENT];
    }
    int nDiffering = 0;
    for (CEquipmentMap* pNode : nodes)
      if (pNode->getType() == EQUIPMENT_MP2 && pNode->GetLoad() != below[pNode]) nDiffering++;
    EXPECT_EQ(nDiffering, 0);
    EXPECT_DOUBLE_EQ(pTop->GetLoad(), below[pTop]);
    for (CEquipmentMap* pNode : nodes) pNode->SetUnitSystem(nullptr);
    system.m_EquipmentAr.RemoveAll();
  }
}

// The table the walks keep their answers in: found again after it grows,
// missing keys absent, a null address a key like any other.
TEST(PointerTable, FindsEveryKeyAcrossGrowth) {
  std::vector<int> objects(1000);
  CPointerTable<int> table;
  for (size_t i = 0; i < objects.size(); ++i) {
    table[&objects[i]] = static_cast<int>(i);
    if (i % 97 == 0) {
      // Everything made so far is still there after each growth.
      for (size_t j = 0; j <= i; ++j) ASSERT_EQ(static_cast<int>(j), *table.Find(&objects[j])) << i << " " << j;
    }
  }
  const int missing = 0;
  EXPECT_EQ(nullptr, table.Find(&missing));
  EXPECT_EQ(nullptr, table.Find(nullptr));
  table[nullptr] = 7;
  ASSERT_NE(nullptr, table.Find(nullptr));
  EXPECT_EQ(7, *table.Find(nullptr));
  EXPECT_EQ(999, table[&objects[999]]);  // an existing key is not made again
  CPointerTable<int> reserved;
  reserved.Reserve(500);
  int* pFirst = &reserved[&objects[0]];
  for (size_t i = 1; i < 500; ++i) reserved[&objects[i]] = 1;
  EXPECT_EQ(pFirst, reserved.Find(&objects[0]));  // the reserved room did not move
}

}  // namespace
