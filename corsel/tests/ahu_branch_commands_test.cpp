// The piping editor's AHU branch commands on hand-built trees: AHU Box on a
// branch joint and on an empty outlet, its refusals, Delete AHU Branch, the
// KWS AHU command, the two-output continuation of a joint and the
// first-branch method command. Each test looks at the tree afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "AHUBoxMap.h"
#include "AHUMP2Map.h"
#include "AHUMap.h"
#include "AHUSymbols.h"
#include "AhuWalks.h"
#include "DiagramContainer.h"
#include "DrawEquipmentEditor.h"
#include "EquipmentSymbols.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "ModelBuilding.h"
#include "NILUnitMap.h"
#include "OutUnitMap.h"
#include "PagesRes.h"
#include "PipeEditorRes.h"
#include "Project.h"
#include "TreeBuilder.h"
#include "UnitSystem.h"
#include "port/responder.h"
#include "testsupport/Modals.h"

namespace {

// The fixture holds one project, one system with an outdoor unit and one editor working on that
// system. A test grows a tree from the outdoor unit's outlet with Joint, Indoor, Box and Put,
// makes one node the context entity with RightClick, and then runs a command handler. It reads the
// links and counts the nodes by kind afterwards, with ExpectSoundTree as the general check of the
// links. Commands act on the context entity and on the editor's current system, so both have to be
// set before the call.
class AhuBranchCommandsTest : public testsupport::ModalTest {
 protected:
  void SetUp() override {
    m_editor.SetDiagramEntityContainer(&m_container);
    m_pSystem = AddTestSystem(m_project, L"S");
    // Style -1 is neither 1 nor 2, the styles under which the refusal tests below expect a
    // message.
    m_pSystem->SetConnectPipeStyle(-1);
    m_pOdu = new COutUnitMap();
    // Once it is in the system the outdoor unit has an empty outlet in NEXTEQUIPMENT, the slot
    // from which each tree starts.
    m_pSystem->AddEquipmentMap(m_pOdu);
    m_editor.SetUnitSystem(m_pSystem);
    // Set last, so that a command which changes the tree shows itself by clearing the flag to 0,
    // while one that refuses leaves the 1.
    m_pSystem->m_bCalculated = 1;
  }

  // The slot is a reference to the holder's own link, so the edit changes the tree itself and not
  // a copy of the pointer. The empty outlet that stood in the slot is deleted, so a pointer to it
  // taken earlier must not be used again. The new node goes into the system's node list.
  template <class TNode>
  TNode* Put(CEquipmentMap*& slot, CEquipmentMap* pHolder, TNode* pNode) {
    return PutIntoTree(m_pSystem, slot, pHolder, pNode);
  }
  CMP2Map* Joint(CEquipmentMap*& slot, CEquipmentMap* pHolder) { return Put(slot, pHolder, new CMP2Map()); }
  CInUnitMap* Indoor(CEquipmentMap*& slot, CEquipmentMap* pHolder) { return Put(slot, pHolder, new CInUnitMap()); }
  // Count is set only after the box is in the tree, so the edit itself still sees the count the
  // constructor gave.
  CMSMap* Box(CEquipmentMap*& slot, CEquipmentMap* pHolder, int nCount) {
    auto* pBox = Put(slot, pHolder, new CMSMap(1));
    pBox->Count = nCount;
    return pBox;
  }

  // Makes the node's symbol the context entity, as a right click does.
  void RightClick(CEquipmentMap* pNode) {
    CEntity* pSymbol = nullptr;
    // CreateDrawEntity is called on the concrete class, so a kind needs its own case here before a
    // test can click it. Indoor units and mode-selection boxes have none.
    switch (pNode->getType()) {
      case EQUIPMENT_NIL: pSymbol = static_cast<CNILUnitMap*>(pNode)->CreateDrawEntity(); break;
      case EQUIPMENT_MP2: pSymbol = static_cast<CMP2Map*>(pNode)->CreateDrawEntity(); break;
      case EQUIPMENT_AHUBOX: pSymbol = static_cast<CAHUBoxMap*>(pNode)->CreateDrawEntity(); break;
      case EQUIPMENT_AHU: pSymbol = static_cast<CAHUMap*>(pNode)->CreateDrawEntity(); break;
      case EQUIPMENT_AHUMP2: pSymbol = static_cast<CAHUMP2Map*>(pNode)->CreateDrawEntity(); break;
      // FAIL returns from this helper only, before a null symbol could reach the editor. The
      // calling test runs on with the context entity it had.
      default: FAIL() << "no context symbol for this kind";
    }
    // The symbol joins the editor's diagram before it becomes the context entity, so the command
    // finds it in both places.
    m_editor.AddObject(pSymbol);
    m_editor.m_pContextEntity = pSymbol;
  }

  // Counts the nodes of one kind in the system's node list. Empty outlets are not in that list: an
  // outdoor unit with one bare joint counts as two nodes, although the joint has two empty
  // outlets.
  int Count(int nType) const {
    int n = 0;
    for (int i = 0; i < m_pSystem->GetEquipmentMapCount(); i++)
      if (m_pSystem->GetEquipmentMap(i)->getType() == nType) n++;
    return n;
  }
  bool InSystem(CEquipmentMap* pNode) const { return m_pSystem->GetEquipmentMapIndex(pNode) >= 0; }

  // Every link of every node names a node of the system (or an empty outlet
  // whose parent is the holder), every kit and AHU branch joint leads on to an
  // AHU: the shape a broken edit leaves behind shows here.
  void ExpectSoundTree() {
    std::set<CEquipmentMap*> nodes;
    for (int i = 0; i < m_pSystem->GetEquipmentMapCount(); i++) nodes.insert(m_pSystem->GetEquipmentMap(i));
    // A null link passes, because an AHU fed by fewer than four kits keeps null in its unused
    // extra links. An empty outlet is checked through its parent instead of the set, since the
    // node list does not hold it.
    auto linked = [&](CEquipmentMap* pHolder, CEquipmentMap* pLink) {
      if (pLink == nullptr) return;
      if (pLink->getType() == EQUIPMENT_NIL)
        EXPECT_EQ(pLink->m_pParent, pHolder);
      else
        EXPECT_TRUE(nodes.count(pLink)) << "a link names a node that left the system";
    };
    for (CEquipmentMap* pNode : nodes) {
      switch (pNode->getType()) {
        case EQUIPMENT_MP2: {
          auto* p = static_cast<CMP2Map*>(pNode);
          linked(p, p->LEFT_EQUIPMENT);
          linked(p, p->RIGHT_EQUIPMENT);
          break;
        }
        case EQUIPMENT_AHUBOX: {
          auto* p = static_cast<CAHUBoxMap*>(pNode);
          linked(p, p->NEXTEQUIPMENT);
          EXPECT_NE(FindLastAhu(p), nullptr) << "a kit without an AHU";
          break;
        }
        case EQUIPMENT_AHUMP2: {
          auto* p = static_cast<CAHUMP2Map*>(pNode);
          linked(p, p->NEXTEQUIPMENT);
          linked(p, p->LAST_LEFT_EQUIPMENT);
          linked(p, p->LAST_RIGHT_EQUIPMENT);
          break;
        }
        case EQUIPMENT_AHU: {
          auto* p = static_cast<CAHUMap*>(pNode);
          // The parent of an AHU is checked like a link: it is the main feed, a kit or an AHU
          // joint, and the three LAST_EQUIPMENT links carry the further kits.
          linked(p, p->m_pParent);
          linked(p, p->LAST_EQUIPMENT1);
          linked(p, p->LAST_EQUIPMENT2);
          linked(p, p->LAST_EQUIPMENT3);
          break;
        }
        // The outdoor unit and the mode-selection box land here, so a test that changes their
        // outlets has to look at those itself.
        default: break;
      }
    }
  }

  // Casts to a kit and records a failure for null or another kind. An ASSERT cannot stand in a
  // function that returns a value, so the cast still runs after the failure and the result is of
  // use only when the check passed.
  static CAHUBoxMap* Kit(CEquipmentMap* pNode) {
    EXPECT_TRUE(pNode != nullptr && pNode->getType() == EQUIPMENT_AHUBOX);
    return static_cast<CAHUBoxMap*>(pNode);
  }
  static CAHUMP2Map* AhuJoint(CEquipmentMap* pNode) {
    EXPECT_TRUE(pNode != nullptr && pNode->getType() == EQUIPMENT_AHUMP2);
    return static_cast<CAHUMP2Map*>(pNode);
  }

  // The editor points to the container and to a system made in the project. Members are destroyed
  // in reverse order, so it has to stay declared after both to go first.
  CProject m_project;
  CContainer m_container;
  CDrawEquipmentEditor m_editor;
  CUnitSystem* m_pSystem = nullptr;
  // Points to a node of the system's list. A test that calls DeleteAllEquipmentMap must put a new
  // outdoor unit here before it builds again.
  COutUnitMap* m_pOdu = nullptr;
};

TEST_F(AhuBranchCommandsTest, JointWithTwoIndoorUnitsBecomesTwoKitsJoinedIntoOneAhu) {
  CMP2Map* pJ = Joint(m_pOdu->NEXTEQUIPMENT, m_pOdu);
  Indoor(pJ->LEFT_EQUIPMENT, pJ);
  Indoor(pJ->RIGHT_EQUIPMENT, pJ);
  RightClick(pJ);
  m_editor.OnMenuAhuBox();

  EXPECT_EQ(Count(EQUIPMENT_IN), 0);
  CAHUBoxMap* pLeft = Kit(pJ->LEFT_EQUIPMENT);
  CAHUBoxMap* pRight = Kit(pJ->RIGHT_EQUIPMENT);
  EXPECT_EQ(pLeft->m_pParent, pJ);
  CAHUMP2Map* pA = AhuJoint(pLeft->NEXTEQUIPMENT);
  // Both kits lead on to the same AHU joint and its two LAST links lead back to them, so the
  // branch parts at the joint and closes again before the AHU.
  EXPECT_EQ(pRight->NEXTEQUIPMENT, pA);
  EXPECT_EQ(pA->LAST_LEFT_EQUIPMENT, pLeft);
  EXPECT_EQ(pA->LAST_RIGHT_EQUIPMENT, pRight);
  ASSERT_EQ(pA->NEXTEQUIPMENT->getType(), EQUIPMENT_AHU);
  EXPECT_EQ(pA->NEXTEQUIPMENT->m_pParent, pA);
  EXPECT_EQ(m_pSystem->GetEquipmentMapCount(), 6);  // outdoor, joint, two kits, AHU joint, AHU
  // The cleared flag shows that the command ran through to its completion step.
  EXPECT_EQ(m_pSystem->m_bCalculated, 0);
  EXPECT_EQ(m_editor.m_pContextEntity, pJ->m_pDrawMp2Map);  // the joint's symbol stays
  ExpectSoundTree();
}

// Empty outlets get kits as well as indoor units do: the outer joint's indoor unit gives one kit
// and the inner joint's two bare outlets give two. Joining three kits in pairs takes two AHU
// joints, which end in one AHU.
TEST_F(AhuBranchCommandsTest, NestedJointGivesThreeKitsAndTwoAhuJoints) {
  CMP2Map* pJ = Joint(m_pOdu->NEXTEQUIPMENT, m_pOdu);
  CMP2Map* pInner = Joint(pJ->RIGHT_EQUIPMENT, pJ);
  Indoor(pJ->LEFT_EQUIPMENT, pJ);
  RightClick(pJ);
  m_editor.OnMenuAhuBox();

  EXPECT_EQ(Count(EQUIPMENT_AHUBOX), 3);
  EXPECT_EQ(Count(EQUIPMENT_AHUMP2), 2);
  EXPECT_EQ(Count(EQUIPMENT_AHU), 1);
  CAHUMP2Map* pInnerJoint = AhuJoint(Kit(pInner->LEFT_EQUIPMENT)->NEXTEQUIPMENT);
  EXPECT_EQ(pInnerJoint->LAST_RIGHT_EQUIPMENT, pInner->RIGHT_EQUIPMENT);
  // The AHU side mirrors the refrigerant side: the inner joint's kits meet first, and their AHU
  // joint then meets the outer kit in a second one, each on the side it has at the branch joint.
  CAHUMP2Map* pOuter = AhuJoint(pInnerJoint->NEXTEQUIPMENT);
  EXPECT_EQ(pOuter->LAST_LEFT_EQUIPMENT, pJ->LEFT_EQUIPMENT);
  EXPECT_EQ(pOuter->LAST_RIGHT_EQUIPMENT, pInnerJoint);
  EXPECT_EQ(pOuter->NEXTEQUIPMENT->getType(), EQUIPMENT_AHU);
  ExpectSoundTree();
}

TEST_F(AhuBranchCommandsTest, ThirtyTwoLeavesMirrorIntoThirtyOneAhuJoints) {
  // Each level puts a joint on both outlets. With four levels below the top joint that makes
  // 1+2+4+8+16 = 31 joints with 32 free outlets, and so 32 kits and 31 AHU joints.
  std::function<void(CMP2Map*, int)> grow = [&](CMP2Map* pJoint, int nLevels) {
    if (nLevels == 0) return;
    grow(Joint(pJoint->RIGHT_EQUIPMENT, pJoint), nLevels - 1);
    grow(Joint(pJoint->LEFT_EQUIPMENT, pJoint), nLevels - 1);
  };
  CMP2Map* pTop = Joint(m_pOdu->NEXTEQUIPMENT, m_pOdu);
  grow(pTop, 4);
  RightClick(pTop);
  m_editor.OnMenuAhuBox();
  EXPECT_EQ(Count(EQUIPMENT_AHUBOX), 32);
  EXPECT_EQ(Count(EQUIPMENT_AHUMP2), 31);
  EXPECT_EQ(Count(EQUIPMENT_AHU), 1);
  ExpectSoundTree();
  CAhuBoxArray kits;
  // Counting the kits backwards from the AHU shows that all 32 can be reached through the LAST
  // links, which the node counts alone would not prove.
  GetAllAhuBoxOfLinkAhu(FindLastAhu(pTop), kits);
  EXPECT_EQ(kits.GetSize(), 32);
}

// A joint already holding an AHU branch deeper down: the command rebuilds
// the branch over the whole joint and no kit keeps a link into the old one.
TEST_F(AhuBranchCommandsTest, OuterJointOverAnInnerAhuBranchIsRebuiltWithoutLooseLinks) {
  CMP2Map* pJ = Joint(m_pOdu->NEXTEQUIPMENT, m_pOdu);
  CMP2Map* pInner = Joint(pJ->RIGHT_EQUIPMENT, pJ);
  Indoor(pJ->LEFT_EQUIPMENT, pJ);
  RightClick(pInner);
  m_editor.OnMenuAhuBox();
  // The inner joint now has its own two kits, one AHU joint and an AHU, which the second command
  // has to take apart.
  ASSERT_EQ(Count(EQUIPMENT_AHU), 1);

  RightClick(pJ);
  m_editor.OnMenuAhuBox();
  // The indoor unit and the inner joint's two outlets give three kits again. An AHU joint or AHU
  // left over from the first branch would raise the counts below.
  EXPECT_EQ(Count(EQUIPMENT_AHUBOX), 3);
  EXPECT_EQ(Count(EQUIPMENT_AHUMP2), 2);
  EXPECT_EQ(Count(EQUIPMENT_AHU), 1);
  EXPECT_EQ(Count(EQUIPMENT_IN), 0);
  ExpectSoundTree();
}

// Each refusal shows its message and leaves the tree as it was.
TEST_F(AhuBranchCommandsTest, RefusalsChangeNothing) {
  struct Case {
    const char* szName;
    // Called in the loop only after the tree was emptied. The lambdas read m_pOdu through the
    // fixture at that moment, so they build on the new outdoor unit.
    std::function<CEquipmentMap*()> build;  // the joint to click
    const wchar_t* szMessage;
  };
  const Case cases[] = {
      {"second time",
       [&] {
         CMP2Map* pJ = Joint(m_pOdu->NEXTEQUIPMENT, m_pOdu);
         RightClick(pJ);
         // The first run succeeds and is part of the setup. The refusal is expected from the
         // loop's own call, and the nodes are counted after this one.
         m_editor.OnMenuAhuBox();
         return pJ;
       },
       L"AHU is already layed."},
      {"mini system",
       [&] {
         m_pSystem->SetConnectPipeStyle(2);
         CMP2Map* pJ = Joint(m_pOdu->NEXTEQUIPMENT, m_pOdu);
         Indoor(pJ->LEFT_EQUIPMENT, pJ);
         return pJ;
       },
       L"Mini vrf is't supported."},
      {"joint on a mode-selection box",
       [&] {
         CMSMap* pBox = Box(m_pOdu->NEXTEQUIPMENT, m_pOdu, 2);
         // The joint offers two outlets where a box port takes a single kit, so the command has to
         // look above the clicked joint as well as below it.
         return Joint(*pBox->GetPortSlot(1), pBox);
       },
       L"Every port of CS Box can only connect one AHU Kit."},
      {"four-way box on an outlet",
       [&] {
         CMP2Map* pJ = Joint(m_pOdu->NEXTEQUIPMENT, m_pOdu);
         Put(pJ->LEFT_EQUIPMENT, pJ, new CMP4Map());
         Indoor(pJ->RIGHT_EQUIPMENT, pJ);
         return pJ;
       },
       L"AHU branch can only be made of branch joints and indoor units."},
      {"mode-selection box below a nested joint",
       [&] {
         CMP2Map* pJ = Joint(m_pOdu->NEXTEQUIPMENT, m_pOdu);
         CMP2Map* pInner = Joint(pJ->RIGHT_EQUIPMENT, pJ);
         // The box sits one joint deeper than the clicked one, and the left outlet before it could
         // take a kit. An unchanged tree therefore shows that the whole subtree is examined before
         // anything is replaced.
         Box(pInner->LEFT_EQUIPMENT, pInner, 2);
         Indoor(pInner->RIGHT_EQUIPMENT, pInner);
         return pJ;
       },
       L"AHU branch can only be made of branch joints and indoor units."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    // Run by hand before each case and once more by the test framework at the end, so TearDown has
    // to bear being repeated.
    TearDown();
    m_pSystem->DeleteAllEquipmentMap();
    EmptyDiagram(&m_editor);
    // Undoes the style 2 of the mini system case, which would otherwise refuse the cases after it
    // with the wrong message.
    m_pSystem->SetConnectPipeStyle(-1);
    m_pOdu = new COutUnitMap();
    m_pSystem->AddEquipmentMap(m_pOdu);
    CEquipmentMap* pJoint = c.build();
    RightClick(pJoint);
    const int nNodes = m_pSystem->GetEquipmentMapCount();
    const int nIndoor = Count(EQUIPMENT_IN);
    // Set after build, because the command run inside the "second time" case has already cleared
    // it.
    m_pSystem->m_bCalculated = 1;
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    m_editor.OnMenuAhuBox();
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].strText, c.szMessage);
    EXPECT_EQ(m_pSystem->GetEquipmentMapCount(), nNodes);
    EXPECT_EQ(Count(EQUIPMENT_IN), nIndoor);
    EXPECT_EQ(m_pSystem->m_bCalculated, 1);  // no completion step
  }
}

TEST_F(AhuBranchCommandsTest, EmptyOutletGetsOneKitWithItsAhu) {
  CMSMap* pBox = Box(m_pOdu->NEXTEQUIPMENT, m_pOdu, 4);
  // The command deletes this outlet, so the port is read again through the box afterwards and this
  // pointer is not.
  CEquipmentMap* pEmpty = pBox->GetPort(3);
  RightClick(pEmpty);
  m_editor.OnMenuAhuBox();
  CAHUBoxMap* pKit = Kit(pBox->GetPort(3));
  EXPECT_EQ(pKit->m_pParent, pBox);
  // A single kit needs no AHU joint: it leads straight to the AHU, whose parent is then the kit.
  ASSERT_EQ(pKit->NEXTEQUIPMENT->getType(), EQUIPMENT_AHU);
  EXPECT_EQ(pKit->NEXTEQUIPMENT->m_pParent, pKit);
  EXPECT_EQ(m_editor.m_pContextEntity, nullptr);  // its symbol went with the outlet
  EXPECT_EQ(pBox->GetPort(2)->getType(), EQUIPMENT_NIL);
  ExpectSoundTree();

  // The outdoor unit's outlet and a joint's branch outlet take one the same way.
  CUnitSystem* pOther = AddTestSystem(m_project, L"T");
  auto* pOdu = new COutUnitMap();
  pOther->AddEquipmentMap(pOdu);
  // The command edits the editor's current system, so the switch must come before the click on a
  // node of the other one.
  m_editor.SetUnitSystem(pOther);
  RightClick(pOdu->NEXTEQUIPMENT);
  m_editor.OnMenuAhuBox();
  EXPECT_EQ(Kit(pOdu->NEXTEQUIPMENT)->NEXTEQUIPMENT->getType(), EQUIPMENT_AHU);
}

TEST_F(AhuBranchCommandsTest, EmptyOutletUnderAJointOnABoxIsRefused) {
  CMSMap* pBox = Box(m_pOdu->NEXTEQUIPMENT, m_pOdu, 2);
  CMP2Map* pJ = Joint(*pBox->GetPortSlot(1), pBox);
  // The clicked outlet belongs to the joint, not to the box, so the refusal depends on the command
  // looking two holders up. Its message differs from the one for clicking the joint itself.
  RightClick(pJ->LEFT_EQUIPMENT);
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);
  m_editor.OnMenuAhuBox();
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].strText, L"AHU kit can not connect to the branch joint which is connected to cs box.");
  EXPECT_EQ(pJ->LEFT_EQUIPMENT->getType(), EQUIPMENT_NIL);
}

TEST_F(AhuBranchCommandsTest, CommandsWithoutSystemOrContextDoNothing) {
  CMP2Map* pJ = Joint(m_pOdu->NEXTEQUIPMENT, m_pOdu);
  m_editor.OnMenuAhuBox();  // no context entity
  m_editor.OnMenuDeleteAhuBranch();
  m_editor.OnInKwsahu();
  RightClick(pJ);
  // The context entity stays set, so only the absent system can stop the calls that follow.
  m_editor.SetUnitSystem(nullptr);
  m_editor.OnMenuAhuBox();
  m_editor.OnInKwsahu();
  m_editor.OnOutFirstbranchcalmethod();
  // Only the outdoor unit and the joint are counted, so no kit was added by any of the calls.
  EXPECT_EQ(m_pSystem->GetEquipmentMapCount(), 2);
  EXPECT_EQ(m_pSystem->m_bCalculated, 1);
}

// Delete AHU Branch on each part of a three-kit branch.
TEST_F(AhuBranchCommandsTest, DeleteAhuBranchRemovesTheWholeConnectionAfterYes) {
  // One round for each clickable part: 0 is the outer kit, 1 and 2 are the inner joint's kits, 3
  // is the AHU and 4 is the AHU joint the outer kit leads to. The tree is built anew each time
  // because the Yes at the end removes the branch.
  for (int nPart = 0; nPart < 5; nPart++) {
    SCOPED_TRACE(nPart);
    m_pSystem->DeleteAllEquipmentMap();
    EmptyDiagram(&m_editor);
    m_pOdu = new COutUnitMap();
    m_pSystem->AddEquipmentMap(m_pOdu);
    CMP2Map* pJ = Joint(m_pOdu->NEXTEQUIPMENT, m_pOdu);
    CMP2Map* pInner = Joint(pJ->RIGHT_EQUIPMENT, pJ);
    RightClick(pJ);
    m_editor.OnMenuAhuBox();
    // Collected after the command, which is what creates these nodes.
    CEquipmentMap* arParts[] = {pJ->LEFT_EQUIPMENT, pInner->LEFT_EQUIPMENT, pInner->RIGHT_EQUIPMENT,
                                FindLastAhu(pJ), Kit(pJ->LEFT_EQUIPMENT)->NEXTEQUIPMENT};
    RightClick(arParts[nPart]);

    {  // No keeps everything.
      port::CScriptedResponder script;
      script.OnMessageBox(IDNO);
      m_editor.OnMenuDeleteAhuBranch();
      ASSERT_EQ(script.Shown().size(), 1u);
      EXPECT_EQ(script.Shown()[0].strText, L"Do you want to delete?");
      EXPECT_EQ(script.Shown()[0].strCaption, L"Warning");
      EXPECT_EQ(Count(EQUIPMENT_AHUBOX), 3);
    }
    port::CScriptedResponder script;
    script.OnMessageBox(IDYES);
    m_editor.OnMenuDeleteAhuBranch();
    EXPECT_EQ(Count(EQUIPMENT_AHUBOX), 0);
    EXPECT_EQ(Count(EQUIPMENT_AHUMP2), 0);
    EXPECT_EQ(Count(EQUIPMENT_AHU), 0);
    EXPECT_EQ(Count(EQUIPMENT_MP2), 2);  // the joints that fed the kits stay
    // The outlets are read again from the joints, since the kits that stood there are gone. Each
    // has to be an empty outlet and not null, or nothing could be connected to it any more.
    for (CEquipmentMap* pOutlet : {pJ->LEFT_EQUIPMENT, pInner->LEFT_EQUIPMENT, pInner->RIGHT_EQUIPMENT}) {
      ASSERT_NE(pOutlet, nullptr);
      EXPECT_EQ(pOutlet->getType(), EQUIPMENT_NIL);
    }
    EXPECT_EQ(m_editor.m_pContextEntity, nullptr);
    ExpectSoundTree();
  }
}

TEST_F(AhuBranchCommandsTest, DeleteAhuBranchAsksNothingForOtherSymbols) {
  CMP2Map* pJ = Joint(m_pOdu->NEXTEQUIPMENT, m_pOdu);
  RightClick(pJ);
  m_editor.OnMenuDeleteAhuBranch();  // an unscripted box would fail the test
  EXPECT_EQ(m_pSystem->GetEquipmentMapCount(), 2);
}

TEST_F(AhuBranchCommandsTest, KwsAhuFeedsOneAhuFromTheFirstFourKits) {
  struct Case {
    // A chain of n joints has n+1 free ends: one joint gives two kits and four joints give five,
    // one more than an AHU can take.
    int nJoints;  // joints in a chain along the main outlets
    int nStyle;
    int nKits;
  };
  // The second case also runs in style 2, which the AHU Box command refuses and this one accepts.
  for (const Case& c : {Case{1, -1, 2}, Case{4, 2, 5}}) {
    SCOPED_TRACE(c.nKits);
    m_pSystem->DeleteAllEquipmentMap();
    EmptyDiagram(&m_editor);
    m_pSystem->SetConnectPipeStyle(c.nStyle);
    m_pOdu = new COutUnitMap();
    m_pSystem->AddEquipmentMap(m_pOdu);
    CMP2Map* pTop = Joint(m_pOdu->NEXTEQUIPMENT, m_pOdu);
    Indoor(pTop->LEFT_EQUIPMENT, pTop);
    CMP2Map* pLast = pTop;
    for (int i = 1; i < c.nJoints; i++) pLast = Joint(pLast->RIGHT_EQUIPMENT, pLast);
    RightClick(pTop);
    // Sent as a command message instead of a direct call, so the test also covers the binding of
    // the menu id to its handler.
    EXPECT_TRUE(m_editor.OnCmdMsg(ID_IN_KWSAHU, CN_COMMAND, nullptr, nullptr));
    ASSERT_EQ(Count(EQUIPMENT_AHUBOX), c.nKits);
    ASSERT_EQ(Count(EQUIPMENT_AHU), 1);
    EXPECT_EQ(Count(EQUIPMENT_AHUMP2), 0);
    CAHUMap* pAhu = nullptr;
    for (int i = 0; i < m_pSystem->GetEquipmentMapCount(); i++)
      if (m_pSystem->GetEquipmentMap(i)->getType() == EQUIPMENT_AHU)
        pAhu = static_cast<CAHUMap*>(m_pSystem->GetEquipmentMap(i));
    // The kits are taken in the order of the system's node list, and the checks below rely on it:
    // the first is the AHU's parent and the next three fill its extra links in turn.
    std::vector<CAHUBoxMap*> kits;
    for (int i = 0; i < m_pSystem->GetEquipmentMapCount(); i++)
      if (m_pSystem->GetEquipmentMap(i)->getType() == EQUIPMENT_AHUBOX)
        kits.push_back(static_cast<CAHUBoxMap*>(m_pSystem->GetEquipmentMap(i)));
    EXPECT_EQ(pAhu->m_pParent, kits[0]);
    // The flag tells the two ways into the AHU apart: 0 for the kit that is its parent, 1 for a
    // kit held in an extra link.
    EXPECT_EQ(kits[0]->m_bConnectNextAHUMapIsAssist, 0);
    EXPECT_EQ(pAhu->LAST_EQUIPMENT1, kits[1]);
    EXPECT_EQ(kits[1]->m_bConnectNextAHUMapIsAssist, 1);
    EXPECT_EQ(pAhu->LAST_EQUIPMENT2, c.nKits > 2 ? kits[2] : nullptr);
    EXPECT_EQ(pAhu->LAST_EQUIPMENT3, c.nKits > 3 ? kits[3] : nullptr);
    for (size_t k = 0; k < kits.size(); k++) {
      if (k < 4)
        EXPECT_EQ(kits[k]->NEXTEQUIPMENT, pAhu);
      else
        EXPECT_EQ(kits[k]->NEXTEQUIPMENT->getType(), EQUIPMENT_NIL);  // not linked to the AHU
    }

    // Deleting the AHU takes every kit it reaches, the extra links' too.
    RightClick(pAhu);
    port::CScriptedResponder script;
    script.OnMessageBox(IDYES);
    m_editor.OnMenuDeleteAhuBranch();
    EXPECT_EQ(Count(EQUIPMENT_AHU), 0);
    // Of five kits the fifth has no link to the AHU, so the deletion does not reach it and 5 - 4 =
    // 1 stays. With two kits none is left.
    EXPECT_EQ(Count(EQUIPMENT_AHUBOX), c.nKits > 4 ? c.nKits - 4 : 0);
  }
}

TEST_F(AhuBranchCommandsTest, KwsAhuRefusesThreePipeSystemsOnly) {
  m_pSystem->SetConnectPipeStyle(1);
  CMP2Map* pJ = Joint(m_pOdu->NEXTEQUIPMENT, m_pOdu);
  Indoor(pJ->LEFT_EQUIPMENT, pJ);
  RightClick(pJ);
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);
  m_editor.OnInKwsahu();
  ASSERT_EQ(script.Shown().size(), 1u);
  // The text names mini systems too, but style 2 passes in the test above; only style 1 is refused
  // here.
  EXPECT_EQ(script.Shown()[0].strText, L"Three pipe and Mini vrf is't supported.");
  EXPECT_EQ(Count(EQUIPMENT_IN), 1);
}

TEST_F(AhuBranchCommandsTest, TwoOutputContinuationOfAJoint) {
  struct Case {
    const char* szName;
    int nLeft, nRight;  // 0 kit, 1 joint with two kits, 2 indoor unit
    int nResult;
  };
  const Case cases[] = {
      {"kit, kit", 0, 0, 1}, {"kit, joint", 0, 1, 1}, {"joint, kit", 1, 0, 1},
      {"joint, joint", 1, 1, 1}, {"indoor, kit", 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    m_pSystem->DeleteAllEquipmentMap();
    EmptyDiagram(&m_editor);
    m_pOdu = new COutUnitMap();
    m_pSystem->AddEquipmentMap(m_pOdu);
    CMP2Map* pJ = Joint(m_pOdu->NEXTEQUIPMENT, m_pOdu);
    // Fills one outlet of the joint by kind. A joint gets kits on both of its outlets, so that
    // side has two ends to be joined before it can be handed on.
    auto side = [&](CEquipmentMap*& slot, int nKind) -> CEquipmentMap* {
      if (nKind == 0) return Put(slot, pJ, new CAHUBoxMap(nullptr));
      if (nKind == 2) return Indoor(slot, pJ);
      CMP2Map* pInner = Joint(slot, pJ);
      Put(pInner->LEFT_EQUIPMENT, pInner, new CAHUBoxMap(nullptr));
      Put(pInner->RIGHT_EQUIPMENT, pInner, new CAHUBoxMap(nullptr));
      return pInner;
    };
    CEquipmentMap* pLeft = side(pJ->LEFT_EQUIPMENT, c.nLeft);
    CEquipmentMap* pRight = side(pJ->RIGHT_EQUIPMENT, c.nRight);
    // Both results start on a node the call has no reason to return, so an untouched result can be
    // told from one that was set.
    CEquipmentMap* pMarker = m_pOdu;
    CEquipmentMap* pFirst = pMarker;
    CEquipmentMap* pSecond = pMarker;
    EXPECT_EQ(m_editor.CreateAhuMp2AfterAhuBox(pJ, pFirst, pSecond), c.nResult);
    if (c.nResult == 0) {
      EXPECT_EQ(pFirst, pMarker);
      EXPECT_EQ(pSecond, pMarker);
      continue;
    }
    // A side that is a kit comes back as that kit. A side that is a joint comes back as a new AHU
    // joint over its two kits, recognised by its right link.
    auto expected = [&](CEquipmentMap* pSide, CEquipmentMap* pGot) {
      if (pSide->getType() == EQUIPMENT_AHUBOX)
        EXPECT_EQ(pGot, pSide);
      else
        EXPECT_EQ(AhuJoint(pGot)->LAST_RIGHT_EQUIPMENT, static_cast<CMP2Map*>(pSide)->RIGHT_EQUIPMENT);
    };
    expected(pRight, pFirst);  // the main side first
    expected(pLeft, pSecond);
  }
}

TEST_F(AhuBranchCommandsTest, FindUpStreamMp2) {
  // A kit with its AHU on the outdoor unit, one on a box port, one on a joint.
  RightClick(m_pOdu->NEXTEQUIPMENT);
  m_editor.OnMenuAhuBox();
  CAHUBoxMap* pOduKit = Kit(m_pOdu->NEXTEQUIPMENT);
  EXPECT_EQ(m_editor.FindUpStreamMp2(pOduKit), m_pOdu);
  EXPECT_EQ(m_editor.FindUpStreamMp2(pOduKit->NEXTEQUIPMENT), m_pOdu);  // the AHU climbs past its kit

  CUnitSystem* pOther = AddTestSystem(m_project, L"T");
  auto* pOdu = new COutUnitMap();
  pOther->AddEquipmentMap(pOdu);
  m_editor.SetUnitSystem(pOther);
  // Put works on the fixture's own system, so nodes for this second system have to go through
  // PutIntoTree directly.
  auto* pJ = PutIntoTree(pOther, pOdu->NEXTEQUIPMENT, pOdu, new CMP2Map());
  auto* pBox = PutIntoTree(pOther, pJ->RIGHT_EQUIPMENT, pJ, new CMSMap(1));
  RightClick(pBox->GetPort(1));
  m_editor.OnMenuAhuBox();
  RightClick(pJ->LEFT_EQUIPMENT);
  m_editor.OnMenuAhuBox();
  EXPECT_EQ(m_editor.FindUpStreamMp2(pBox->GetPort(1)), nullptr);           // a box above
  EXPECT_EQ(m_editor.FindUpStreamMp2(pJ->LEFT_EQUIPMENT), nullptr);         // the joint holds kits
  // Stands alone, in no system and with no kit linked to it, so the search has nothing to climb
  // from.
  CAHUMP2Map ahuJoint;
  EXPECT_EQ(m_editor.FindUpStreamMp2(&ahuJoint), nullptr);  // no start node
  EXPECT_EQ(m_editor.FindUpStreamMp2(pJ), nullptr);
  EXPECT_EQ(m_editor.FindUpStreamMp2(nullptr), nullptr);
}

TEST_F(AhuBranchCommandsTest, FirstBranchMethodIsKeptOnCancelAndSetOnOk) {
  // Starts from a known 0, so that the 1 chosen by the radio button is a visible change.
  m_pSystem->setCalFirstBranchMedhod(0);
  {
    port::CScriptedResponder script;
    script.OnDialog(IDD_FIRST_BRANCH_METHOD, [](port::CModalRequest& r) {
      // The choice is changed before Cancel, so the test shows that the dialog's state is dropped
      // and not merely that nothing was chosen.
      port::user::Click(r.pWnd->GetDlgItem(IDC_RADIO_BY_IDU));
      return IDCANCEL;
    });
    EXPECT_TRUE(m_editor.OnCmdMsg(ID_OUT_FIRSTBRANCHCALMETHOD, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(m_pSystem->GetCalFirstBranchMedhod(), 0);
  }
  // The first responder ended with its block, so this one alone answers the second dialog.
  port::CScriptedResponder script;
  script.OnDialog(IDD_FIRST_BRANCH_METHOD, [](port::CModalRequest& r) {
    port::user::Click(r.pWnd->GetDlgItem(IDC_RADIO_BY_IDU));
    return IDOK;
  });
  m_editor.OnOutFirstbranchcalmethod();
  EXPECT_EQ(m_pSystem->GetCalFirstBranchMedhod(), 1);
}

}  // namespace
