// The piping calculation's tree measures, unit numbering, mirror joints and
// piping factors on hand-built trees, without a product database.
#include <gtest/gtest.h>

#include <memory>

#include "AHUMP2Map.h"
#include "AhuTree.h"
#include "MP4Map.h"
#include "PipingCalculation.h"
#include "PipingTree.h"
#include "Project.h"
#include "ProjectSamples.h"
#include "testsupport/TempFolder.h"

namespace {

class PipingMeasuresTest : public ::testing::Test {
 protected:
  CPipingCalculation& On(PipingTree& tree) {
    m_calc.m_pUnitSystem = &tree.m_system;
    return m_calc;
  }
  CPipingCalculation m_calc;
};

// Outdoor unit at elevation 0; joint J1 on a 10 m main pipe with unit A on
// its branch outlet (5 m) and joint J2 (4 m) on its main outlet; J2 holds B
// (6 m) and C (8 m).
struct Chain : PipingTree {
  Chain() {
    J1 = Put(m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMP2Map(), 10);
    A = Put(J1->LEFT_EQUIPMENT, J1, new LoadedInUnit(5.6), 5);
    J2 = Put(J1->RIGHT_EQUIPMENT, J1, new CMP2Map(), 4);
    B = Put(J2->LEFT_EQUIPMENT, J2, new LoadedInUnit(2.8), 6);
    C = Put(J2->RIGHT_EQUIPMENT, J2, new LoadedInUnit(2.8), 8);
  }
  CMP2Map *J1, *J2;
  LoadedInUnit *A, *B, *C;
};

TEST_F(PipingMeasuresTest, RunsToTheOutdoorUnitAndToTheFirstBranch) {
  Chain tree;
  CPipingCalculation& calc = On(tree);
  // Each joint's pipe counts 0.5 m more as equivalent length.
  EXPECT_DOUBLE_EQ(calc.GetGoOutUnitLength(tree.C), 8 + 4.5 + 10.5);
  EXPECT_DOUBLE_EQ(calc.GetGoOutUnitActualLength(tree.C), 8 + 4 + 10);
  EXPECT_DOUBLE_EQ(calc.GetGoOutUnitActiveLength(tree.C), 8 + 4.5 + 10.5);
  EXPECT_DOUBLE_EQ(calc.GetFirstMP2ToMostFurthestInLength(tree.C), 8 + 4.5);
  EXPECT_DOUBLE_EQ(calc.GetFirstMP2ToMostFurthestInLength(tree.A), 5);
  EXPECT_DOUBLE_EQ(calc.GetAllPipeLength(1), 10.5 + 5 + 4.5 + 6 + 8);
  EXPECT_DOUBLE_EQ(calc.GetAllPipeLength(0), 33);
  EXPECT_DOUBLE_EQ(calc.GetOut_INMaxLength(), 23);
  EXPECT_DOUBLE_EQ(calc.GetOut_INMaxActualLength(), 22);
  EXPECT_DOUBLE_EQ(calc.GetFirstMP2ToMostFurthestInEquivalentLength(), 12.5);
  EXPECT_DOUBLE_EQ(calc.GetMP2_Out_InMinLength(), 5);
  EXPECT_DOUBLE_EQ(calc.GetPipeLengthBetweenMP2(), 4);
  EXPECT_EQ(calc.GetFirstBranch(), tree.J1);
  EXPECT_EQ(calc.GetInUnitMapCountAfterMP2(tree.J1), 3);
  EXPECT_DOUBLE_EQ(calc.MaxLengthOfInUnitToMap(tree.J1), 8 + 4.5);
  EXPECT_EQ(calc.IsChildAndParent(tree.C, tree.J1), 1);
  EXPECT_EQ(calc.IsChildAndParent(tree.J1, tree.C), 0);
  calc.CalculateIDUToFirstBranchLength();
  EXPECT_DOUBLE_EQ(tree.B->m_dbLengthToFirstBranch, 10.5);

  // Strictly between the bounds: 12.5 and 10.5 stay, 5 and the bound itself do not.
  CEquipmentMapArray arFar;
  EXPECT_EQ(calc.GetFirstMP22MostInUnitMaxLengthMoreThanLength(5, 12.5, arFar), 1);
  EXPECT_EQ(arFar[0], tree.B);
  EXPECT_EQ(calc.GetFirstMP22MostInUnitMaxLengthMoreThanLength(5, 12.6, arFar), 2);
  EXPECT_EQ(calc.GetFirstMP22MostInUnitMaxLengthMoreThanLength(5, 12.6, arFar), 2);  // each node once
}

TEST_F(PipingMeasuresTest, SmallAndEmptySystems) {
  PipingTree lone;
  CPipingCalculation& calc = On(lone);
  EXPECT_EQ(calc.GetAllPipeLength(1), 0);
  EXPECT_EQ(calc.GetOut_INMaxLength(), 0);
  EXPECT_EQ(calc.GetOutMaxHeightDifferent_Up(), 0);
  EXPECT_EQ(calc.GetInMaxHeightDifferent(), 0);
  EXPECT_EQ(calc.GetMP2_Out_InMinLength(), 0);
  EXPECT_EQ(calc.GetFirstBranch(), nullptr);

  PipingTree direct;
  auto* pUnit = direct.Put(direct.m_pOdu->NEXTEQUIPMENT, direct.m_pOdu, new LoadedInUnit(2.8), 7);
  On(direct);
  EXPECT_EQ(calc.GetFirstMP2ToMostFurthestInLength(pUnit), 0);
  EXPECT_EQ(calc.GetGoOutUnitLength(pUnit), 7);

  calc.m_pUnitSystem = nullptr;
  EXPECT_EQ(calc.GetMP2_Out_InMinLength(), -1);
  EXPECT_EQ(calc.GetPipeLengthBetweenMP2(), -1);
}

TEST_F(PipingMeasuresTest, HeightDifferences) {
  Chain tree;
  tree.m_pOdu->m_Coordinate.z = 10;
  tree.A->m_Coordinate.z = 15;
  tree.B->m_Coordinate.z = 15;
  tree.C->m_Coordinate.z = 5;
  CPipingCalculation& calc = On(tree);
  EXPECT_EQ(calc.GetOutMaxHeightDifferent_Up(), 5);
  EXPECT_EQ(calc.GetOutMaxHeightDifferent_Down(), -5);
  EXPECT_EQ(calc.GetOutMaxHeightDifferent(), 5);  // the first of equal magnitudes
  EXPECT_EQ(calc.GetInMaxHeightDifferent(), 10);
  EXPECT_EQ(calc.GetUnit_OutHeightDifferent(tree.C), 5);
  // A unit level with the outdoor unit is a candidate below it (0), not above.
  tree.A->m_Coordinate.z = tree.B->m_Coordinate.z = tree.C->m_Coordinate.z = 10;
  EXPECT_EQ(calc.GetOutMaxHeightDifferent_Up(), 0);
  EXPECT_EQ(calc.GetOutMaxHeightDifferent_Down(), 0);
}

TEST_F(PipingMeasuresTest, ModeSelectionBoxCountsOnlyItsGroupsInUse) {
  PipingTree tree(1);
  auto* pBox = tree.Put(tree.m_pOdu->NEXTEQUIPMENT, tree.m_pOdu, new CMSMap(1), 5);
  pBox->SetCount(2);
  tree.Put(pBox->NEXTEQUIPMENT1, pBox, new LoadedInUnit(4), 12);
  auto* pJoint = tree.Put(pBox->NEXTEQUIPMENT2, pBox, new CMP2Map(), 3);
  tree.Put(pJoint->LEFT_EQUIPMENT, pJoint, new LoadedInUnit(2), 30);
  tree.Put(pJoint->RIGHT_EQUIPMENT, pJoint, new LoadedInUnit(2), 4);
  tree.Put(pBox->NEXTEQUIPMENT3, pBox, new LoadedInUnit(9), 80);  // group 3 is not in use
  CPipingCalculation& calc = On(tree);
  EXPECT_EQ(calc.GetInUnitMapCountAfterMS(pBox), 3);
  EXPECT_DOUBLE_EQ(calc.GetInUnitMapCapacityAfterMs(pBox), 0 + 4);  // joints carry their load; units their record's capacity
  EXPECT_DOUBLE_EQ(calc.GetMSBoxToInMaxLength(pBox), 3.5 + 30);
  CEquipmentMap *pFound = nullptr, *pOutlet = nullptr;
  ASSERT_EQ(calc.IsHaveMSofParentEquipment(pJoint->LEFT_EQUIPMENT, pFound, pOutlet), 1);
  EXPECT_EQ(pFound, pBox);
  EXPECT_EQ(pOutlet, pJoint);
}

TEST_F(PipingMeasuresTest, UnitsBelowADistributorAreNotChildrenOfTheOutdoorUnit) {
  PipingTree tree;
  auto* pMp4 = tree.Put(tree.m_pOdu->NEXTEQUIPMENT, tree.m_pOdu, new CMP4Map(), 5);
  auto* pUnit = tree.Put(pMp4->NEXTEQUIPMENT1, pMp4, new LoadedInUnit(2.8), 3);
  CPipingCalculation& calc = On(tree);
  EXPECT_EQ(calc.IsHaveInUnitOfChildEquipment(tree.m_pOdu), 0);
  EXPECT_EQ(calc.IsMP4OfParentEquipment(pUnit), 1);
  CEquipmentMap* pFound = nullptr;
  EXPECT_EQ(calc.IsHaveMp4ofParentEquipment(pUnit, pFound), 1);
  EXPECT_EQ(pFound, pMp4);
  // The walk up stops at the distributor.
  EXPECT_DOUBLE_EQ(calc.GetGoMSBoxNextEquipmentLength(pUnit, tree.m_pOdu), 3);
}

TEST_F(PipingMeasuresTest, AhuKitCountsBothPipesToTheOutdoorUnitButNotToTheFirstBranch) {
  PipingTree tree;
  auto* pJoint = tree.Put(tree.m_pOdu->NEXTEQUIPMENT, tree.m_pOdu, new CMP2Map(), 10);
  tree.Put(pJoint->RIGHT_EQUIPMENT, pJoint, new LoadedInUnit(2.8), 4);
  auto* pKit = tree.Put(pJoint->LEFT_EQUIPMENT, pJoint, new CAHUBoxMap(nullptr), 6);
  pKit->OutPipe.m_dbLength = 2;
  auto* pAhu = tree.Put(pKit->NEXTEQUIPMENT, pKit, new CAHUMap(nullptr), 0);
  CPipingCalculation& calc = On(tree);
  EXPECT_DOUBLE_EQ(calc.GetGoOutUnitLength(pAhu), 6 + 2 + 10.5);
  EXPECT_DOUBLE_EQ(calc.GetFirstMP2ToMostFurthestInEquivalentLength(), 6);  // 8 less the kit-to-AHU pipe
  EXPECT_DOUBLE_EQ(calc.GetMP2_Out_InMinLength(), 4);
}

// The total counts what the diagram shows: a kit's own pipe and its outgoing
// pipe to the AHU (or into an AHU branch joint, whose own pipe leads on to
// the AHU), never the AHU's own pipe record, which no line shows.
TEST_F(PipingMeasuresTest, TotalLengthCountsTheKitsOutgoingPipesAndNotTheAhusOwnRecord) {
  PipingTree tree;
  auto* pJoint = tree.Put(tree.m_pOdu->NEXTEQUIPMENT, tree.m_pOdu, new CMP2Map(), 10);
  auto* pLeft = tree.Put(pJoint->LEFT_EQUIPMENT, pJoint, new CAHUBoxMap(nullptr), 6);
  auto* pRight = tree.Put(pJoint->RIGHT_EQUIPMENT, pJoint, new CAHUBoxMap(nullptr), 4);
  pLeft->OutPipe.m_dbLength = 8;
  pRight->OutPipe.m_dbLength = 2;
  // The AHU branch joint hangs on the right kit; the left kit's outgoing
  // pipe goes into its left input.
  auto* pAhuJoint = tree.Put(pRight->NEXTEQUIPMENT, pRight, new CAHUMP2Map(), 1.5);
  CEquipmentMap::DeleteEmptyOutlet(pLeft->NEXTEQUIPMENT);
  pLeft->NEXTEQUIPMENT = pAhuJoint;
  pAhuJoint->LAST_LEFT_EQUIPMENT = pLeft;
  pAhuJoint->LAST_RIGHT_EQUIPMENT = pRight;
  auto* pAhu = tree.Put(pAhuJoint->NEXTEQUIPMENT, pAhuJoint, new CAHUMap(nullptr), 3);
  CPipingCalculation& calc = On(tree);
  EXPECT_DOUBLE_EQ(calc.GetAllPipeLength(0), 10 + (6 + 8) + (4 + 2) + 1.5);
  EXPECT_DOUBLE_EQ(calc.GetAllPipeLength(1), 10.5 + (6 + 8) + (4 + 2) + 1.5);
  pLeft->OutPipe.m_dbLength = 10;
  EXPECT_DOUBLE_EQ(calc.GetAllPipeLength(0), 33.5);
  // The run to the outdoor unit counts the same outgoing pipe.
  EXPECT_DOUBLE_EQ(calc.GetGoOutUnitActualLength(pLeft), 6 + 10 + 10);
  pAhu->pipe.m_dbLength = 40;
  EXPECT_DOUBLE_EQ(calc.GetAllPipeLength(0), 33.5);
}

// The total pipe length counts every pipe the diagram shows, the kits'
// outgoing pipes included, and not the AHU's own pipe record, which nobody
// sees or edits: a kit's outgoing pipe of 8 m, then 10 m, makes the total 2 m
// longer, and the reopened project gives the same total.
TEST(PipingTotalLength, FollowsAKitsOutgoingPipeAndComesBackFromTheFile) {
  testsupport::TempProgramFolder folder;
  const CString szFile((folder.Path() / "kit.prj").wstring().c_str());
  // The two-pipe sample: joint 3 m, two indoor units 4.5 m, distributor 3 m,
  // two kits 3 m each with outgoing pipes (the first one's typed, the
  // second's 3 m); a branch joint counts 0.5 m more as equivalent length.
  const auto totals = [](CUnitSystem& system) {
    CPipingCalculation calc;
    calc.m_pUnitSystem = &system;
    return std::make_pair(calc.GetAllPipeLength(0), calc.GetAllPipeLength(1));
  };
  {
    CProject project;
    samples::BuildProject(project);
    CUnitSystem& two = *project.m_ArrayUnitSystem[0];
    auto* pKit1 = static_cast<CAHUBoxMap*>(two.GetEquipmentMap(5));
    auto* pAhu = static_cast<CAHUMap*>(two.GetEquipmentMap(7));
    ASSERT_EQ(pKit1->getType(), EQUIPMENT_AHUBOX);
    ASSERT_EQ(pAhu->getType(), EQUIPMENT_AHU);
    pKit1->OutPipe.m_dbLength = 8;
    EXPECT_EQ(totals(two), std::make_pair(3 + 4.5 + 3 + 4.5 + (3 + 8) + (3 + 3.0), 32.5));
    pKit1->OutPipe.m_dbLength = 10;
    EXPECT_EQ(totals(two), std::make_pair(34.0, 34.5));
    pAhu->pipe.m_dbLength = 50;  // a record no one can reach
    EXPECT_EQ(totals(two), std::make_pair(34.0, 34.5));
    ASSERT_EQ(project.SaveProjectToFile(szFile), 1);
  }
  CProject project;
  ASSERT_EQ(project.OpenProjectData(szFile), 1);
  CUnitSystem& two = *project.m_ArrayUnitSystem[0];
  EXPECT_EQ(static_cast<CAHUBoxMap*>(two.GetEquipmentMap(5))->OutPipe.m_dbLength, 10);
  EXPECT_EQ(totals(two), std::make_pair(34.0, 34.5));
}

TEST_F(PipingMeasuresTest, BrokenTreesEndTheWalks) {
  Chain tree;
  tree.J1->m_pParent = tree.J2;  // a parent loop
  CPipingCalculation& calc = On(tree);
  EXPECT_GT(calc.GetGoOutUnitLength(tree.C), 0);
  EXPECT_EQ(calc.IsChildAndParent(tree.C, tree.m_pOdu), 0);
  tree.J2->RIGHT_EQUIPMENT = tree.J1;  // and an outlet loop
  EXPECT_GE(calc.GetInUnitMapCountAfterMP2(tree.J1), 0);
  EXPECT_GE(calc.MaxLengthOfInUnitToMap(tree.J1), 0);
  calc.AmplifyPipeDNOfBetweenMP2(tree.J1);
  // The joint's load counts the loop a limited number of times.
  const double dbLoad = calc.GetInUnitMapCapacityAfterMsEquipmentMapX(tree.J1);
  EXPECT_GE(dbLoad, 5.6 + 2.8);
  EXPECT_LT(dbLoad, 1e4);
  tree.J2->RIGHT_EQUIPMENT = tree.C;
}

TEST(PipingFactors, FormulasOfLengthAndHeight) {
  const struct {
    double dbL, dbH, dbCool, dbHeat;
  } cases[] = {
      {0, 0, 1, 1},  // 1.01229 and 1.00789 are capped
      {100, 0, 1.01229 - 0.0969135, 1.00789 - 0.042256},
      {50, 10, 1.01229 - 0.000969135 * 50 - 0.000264078, 1.00789 - 0.00042256 * 50 - 0.000126425},
      {50, -10, 1.00854 - 0.000942503 * 50 - 0.00261382,
       (1.00518 - 0.262 + 0.00473386 + 0.000473415 - 0.00000173848) /
           (1 - 0.237 - 0.00824757500 + 0.00059491625 + 0.0045949 + 0.000521772)},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(CPipingCalculation::GetCoolPipingFactor(c.dbL, c.dbH), c.dbCool, 1e-12) << c.dbL << " " << c.dbH;
    EXPECT_NEAR(CPipingCalculation::GetHeatPipingFactor(c.dbL, c.dbH), c.dbHeat, 1e-12) << c.dbL << " " << c.dbH;
  }
  EXPECT_NEAR(CPipingCalculation::GetCoolPipingFactor(100, 0), 0.9153765, 1e-12);
  EXPECT_NEAR(CPipingCalculation::GetHeatPipingFactor(100, 0), 0.965634, 1e-12);
}

// ---- Numbering ----

class PipingNumberingTest : public PipingMeasuresTest {
 protected:
  // A system of the project with an outdoor unit labelled szNo.
  void AddLabelled(const wchar_t* szNo) {
    auto* pSystem = new CUnitSystem(2);
    pSystem->m_OutUnit.m_szNo = szNo;
    auto* pOdu = new COutUnitMap();
    pOdu->SetOutUnit(&pSystem->m_OutUnit);
    pSystem->AddEquipmentMap(pOdu);
    m_project.m_ArrayUnitSystem.Add(pSystem);
  }
  CProject m_project;
};

TEST_F(PipingNumberingTest, DefaultOutdoorNumberFillsGaps) {
  EXPECT_EQ(m_calc.GetDefaultOutNo(), 1);
  for (const wchar_t* szNo : {L"ODU1", L"ODU2", L"ODU4", L"odu3", L"ODUx"}) AddLabelled(szNo);
  m_project.m_ArrayUnitSystem.Add(new CUnitSystem(2));  // a system without nodes is skipped
  EXPECT_EQ(m_calc.GetDefaultOutNo(), 3);
  m_project.m_szOutdoorUnitPrefix = L"OU";
  EXPECT_EQ(m_calc.GetDefaultOutNo(), 1);
  AddLabelled(L"OU1");
  EXPECT_EQ(m_calc.GetDefaultOutNo(), 2);
}

TEST_F(PipingNumberingTest, PipesAndNodesAreNumberedInListOrder) {
  PipingTree tree;
  auto* pJoint = tree.Put(tree.m_pOdu->NEXTEQUIPMENT, tree.m_pOdu, new CMP2Map(), 5);
  auto* pA = tree.Put(pJoint->LEFT_EQUIPMENT, pJoint, new LoadedInUnit(2.8), 3);
  auto* pJoint2 = tree.Put(pJoint->RIGHT_EQUIPMENT, pJoint, new CMP2Map(), 3);
  auto* pKit = tree.Put(pJoint2->LEFT_EQUIPMENT, pJoint2, new CAHUBoxMap(nullptr), 3);
  auto* pAhu = tree.Put(pKit->NEXTEQUIPMENT, pKit, new CAHUMap(nullptr), 0);
  auto* pBox = tree.Put(pJoint2->RIGHT_EQUIPMENT, pJoint2, new CMSMap(1), 3);
  pA->m_nNo = 17;
  m_project.m_ArrayUnitSystem.Add(new CUnitSystem(2));
  AddLabelled(L"ODU1");
  CPipingCalculation& calc = On(tree);
  calc.DrawAllEquipmentMapNo();
  EXPECT_EQ(pJoint->pipe.m_nNo, 1);
  EXPECT_EQ(pA->pipe.m_nNo, 2);
  EXPECT_EQ(pJoint2->pipe.m_nNo, 3);
  EXPECT_EQ(pKit->pipe.m_nNo, 4);
  EXPECT_EQ(pKit->OutPipe.m_nNo, 5);
  EXPECT_EQ(pAhu->pipe.m_nNo, 0);  // the AHU takes no pipe number
  EXPECT_EQ(pBox->pipe.m_nNo, 6);
  EXPECT_EQ(pA->m_nNo, 17);  // indoor units keep theirs
  EXPECT_EQ(pJoint->m_nNo, 1);
  EXPECT_EQ(pJoint2->m_nNo, 2);
  EXPECT_EQ(pBox->m_nNo, 1);  // each kind counts on its own
  EXPECT_EQ(pKit->m_nNo, 1);
  EXPECT_EQ(tree.m_pOdu->m_nNo, 3);  // one more than the next free label number
}

// An ordinary joint M whose two kits meet again in an AHU branch joint, and
// one whose kits meet directly at the AHU.
TEST(PipingMirror, AhuBranchJointTakesTheNumberOfTheJointItMirrors) {
  AhuTree tree;
  COutUnitMap* pOdu = tree.Odu();
  CMP2Map* pFirst = tree.Joint(pOdu->NEXTEQUIPMENT, pOdu);
  CInUnitMap* pUnit = tree.Indoor(pFirst->LEFT_EQUIPMENT, pFirst);
  CMP2Map* pSplit = tree.Joint(pFirst->RIGHT_EQUIPMENT, pFirst);
  CAHUBoxMap* pLeft = tree.Kit(pSplit->LEFT_EQUIPMENT, pSplit, 2, 1);
  CAHUBoxMap* pRight = tree.Kit(pSplit->RIGHT_EQUIPMENT, pSplit, 2, 1);
  CAHUMP2Map* pMerge = tree.AhuJoint(pLeft, pRight, 1);
  tree.Ahu(pMerge);
  CAHUMP2Map* pOrphan = tree.New<CAHUMP2Map>();
  pOrphan->LAST_LEFT_EQUIPMENT = pLeft;
  pOrphan->LAST_RIGHT_EQUIPMENT = pUnit;  // not a kit: no mirror

  CUnitSystem system(2);
  for (CEquipmentMap* pNode : std::initializer_list<CEquipmentMap*>{pOdu, pFirst, pUnit, pSplit, pLeft, pRight, pMerge, pOrphan})
    system.m_EquipmentAr.Add(pNode);
  CPipingCalculation calc;
  calc.m_pUnitSystem = &system;
  EXPECT_EQ(calc.FindMirrorMP2(pMerge), pSplit);
  EXPECT_EQ(calc.FindMirrorMP2(pOrphan), nullptr);
  EXPECT_EQ(calc.FindMirrorMP2(pSplit), nullptr);
  pOrphan->m_nNo = 9;
  calc.ResetSortAHUBoxNo();
  EXPECT_EQ(pMerge->m_nNo, 2);
  EXPECT_EQ(pOrphan->m_nNo, 0);
  system.m_EquipmentAr.RemoveAll();  // the tree owns the nodes
}

}  // namespace
