// The model's nodes beside their piping symbols: a node's error mark goes to
// its symbol; deleting a subtree of a system takes its symbols out of the
// diagram, and the deep copy of a system takes the editor's next free outdoor
// number.
#include <gtest/gtest.h>

#include <memory>

#include "DiagramContainer.h"
#include "DrawEquipmentEditor.h"
#include "EquipmentSymbols.h"
#include "ModelSystemFixture.h"
#include "Project.h"

namespace {

TEST(EquipmentNodes, ErrorMarksGoToTheSymbol) {
  CMP2Map joint;
  joint.SetError(1, L"no symbol yet");  // ignored
  CDrawMp2Map symbol(&joint);
  joint.m_pDrawMp2Map = &symbol;
  joint.SetError(1, L"Too long");
  CString szError;
  EXPECT_EQ(symbol.GetError(szError), 1);
  EXPECT_EQ(szError, CString(L"Too long"));
  joint.m_pDrawMp2Map = nullptr;
}

// A piping editor holding the symbols of a system's nodes.
class SystemWithEditor : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    m_pEditor = std::make_unique<CDrawEquipmentEditor>();
    m_pEditor->SetDiagramEntityContainer(&m_Container);
  }
  void TearDown() override {
    SystemTest::TearDown();
    m_pEditor.reset();
  }

  template <class Symbol, class Node>
  Symbol* Show(Node* pNode, Symbol*& pField) {
    pField = new Symbol(pNode);
    m_pEditor->AddObject(pField);
    return pField;
  }

  CContainer m_Container;
  std::unique_ptr<CDrawEquipmentEditor> m_pEditor;
};

TEST_F(SystemWithEditor, DeletingASubtreeTakesItsSymbolsAndRows) {
  m_pMain->m_nSelection = 1;
  CUnitSystem* pSystem = NewSystem(L"S1");
  auto* pOut = new COutUnitMap;
  auto* pJoint = new CMP2Map;
  auto* pBox = new CMP4Map;
  auto* pLeft = new CInUnitMap;
  auto* pBelow = new CInUnitMap;
  auto* pOther = new CInUnitMap;
  for (CEquipmentMap* pNode : std::initializer_list<CEquipmentMap*>{pOut, pJoint, pBox, pLeft, pBelow, pOther})
    pSystem->AddEquipmentMap(pNode);
  ASSERT_EQ(pSystem->GetRowDataCount(), 3);
  Link(pOut->NEXTEQUIPMENT, pJoint, pOut);
  Link(pJoint->RIGHT_EQUIPMENT, pBox, pJoint);
  Link(pJoint->LEFT_EQUIPMENT, pLeft, pJoint);
  Link(pBox->NEXTEQUIPMENT2, pBelow, pBox);
  CEntity* pOutSymbol = Show(pOut, pOut->m_pDrawOutMap);
  CEntity* pJointSymbol = Show(pJoint, pJoint->m_pDrawMp2Map);
  Show(pBox, pBox->m_pDrawMp4Map);
  Show(pLeft, pLeft->m_pDrawInMap);
  Show(pBelow, pBelow->m_pDrawInMap);
  Show(pOther, pOther->m_pDrawInMap);
  CEntity* pNilSymbol = Show(static_cast<CNILUnitMap*>(pBox->NEXTEQUIPMENT1), static_cast<CNILUnitMap*>(pBox->NEXTEQUIPMENT1)->m_pDrawNILUnitMap);
  ASSERT_EQ(m_Container.GetSize(), 7);

  // Nothing happens for no symbol, the outdoor unit, or a symbol of no node of the system.
  CDrawMp2Map stranger(nullptr);
  for (CEntity* pEntity : {static_cast<CEntity*>(nullptr), pOutSymbol, static_cast<CEntity*>(&stranger)})
    EXPECT_EQ(pSystem->DeleteEquipmentMap(pEntity), 6);
  EXPECT_EQ(m_Container.GetSize(), 7);

  // The left unit's row serves a room of the project.
  auto* pFloor = new CFloor;
  m_pProject->m_ArrayFloor.Add(pFloor);
  CRoom* pRoom = pFloor->AddRoom();
  CRowData* pRoomRow = pSystem->GetRowDataByUnit(pLeft->m_pUnit);
  ASSERT_NE(pRoomRow, nullptr);
  pRoomRow->m_pRoom = pRoom;
  pRoom->m_ListLinkedRow.AddTail(pRoomRow);

  // The joint goes with the distributor, both indoor units and the empty
  // outlet's symbol; the rows leave the system; the row made for a unit
  // alone leaves the project too, the room's row stays with its room.
  EXPECT_EQ(pSystem->DeleteEquipmentMap(pJointSymbol), 2);
  EXPECT_EQ(m_Container.GetSize(), 2);
  EXPECT_TRUE(m_pEditor->IsHave(pOutSymbol));
  EXPECT_FALSE(m_pEditor->IsHave(pNilSymbol));
  EXPECT_EQ(pSystem->GetEquipmentMap(0), pOut);
  EXPECT_EQ(pSystem->GetEquipmentMap(1), pOther);
  EXPECT_EQ(pSystem->GetRowDataCount(), 1);
  EXPECT_EQ(m_pProject->m_ListRowData.GetCount(), 2);
  EXPECT_NE(m_pProject->m_ListRowData.Find(pRoomRow), nullptr);
  EXPECT_EQ(pRoom->m_ListLinkedRow.GetCount(), 1);

  // An empty outlet's symbol: only the symbol goes.
  auto* pNil = static_cast<CNILUnitMap*>(pOut->NEXTEQUIPMENT = new CNILUnitMap(pOut));
  CEntity* pNilOfOut = Show(pNil, pNil->m_pDrawNILUnitMap);
  EXPECT_EQ(pSystem->DeleteEquipmentMap(pNilOfOut), 2);
  EXPECT_FALSE(m_pEditor->IsHave(pNilOfOut));
  pNil->m_pDrawNILUnitMap = nullptr;
}

TEST_F(SystemWithEditor, DeletingOneJointKeepsItsSubtree) {
  CUnitSystem* pSystem = NewSystem(L"S1");
  auto* pOut = new COutUnitMap;
  auto* pJoint = new CMP2Map;
  auto* pIn = new CInUnitMap;
  for (CEquipmentMap* pNode : std::initializer_list<CEquipmentMap*>{pOut, pJoint, pIn}) pSystem->AddEquipmentMap(pNode);
  Link(pJoint->RIGHT_EQUIPMENT, pIn, pJoint);
  Link(pOut->NEXTEQUIPMENT, pIn, pOut);  // the editor moves the kept subtree up before deleting
  pJoint->RIGHT_EQUIPMENT = nullptr;
  Show(pJoint, pJoint->m_pDrawMp2Map);
  auto* pPlaceholder = static_cast<CNILUnitMap*>(pJoint->LEFT_EQUIPMENT);
  Show(pPlaceholder, pPlaceholder->m_pDrawNILUnitMap);  // goes with the joint that owns it
  EXPECT_EQ(pSystem->DeleteMP2EquipmentMap(pJoint), 2);
  EXPECT_EQ(m_Container.GetSize(), 0);
  EXPECT_EQ(pSystem->GetEquipmentMapIndex(pIn), 1);
  CMP2Map stranger;
  EXPECT_EQ(pSystem->DeleteMP2EquipmentMap(&stranger), 2);
  pSystem->RemoveEquipmentAt(5);  // out of range: nothing
  pSystem->RemoveEquipmentAt(&stranger);
  EXPECT_EQ(pSystem->GetEquipmentMapCount(), 2);
}

// The source of the deep copy: the outdoor unit, a joint with an indoor unit
// on the right and a box on the left; port 1 of the box an indoor unit, its
// main outlet a distributor with an indoor unit on outlet 2; and an AHU fed by
// a kit on the joint's branch and, through its extra link, by a second kit.
class SystemCopy : public SystemWithEditor {
 protected:
  void SetUp() override {
    SystemWithEditor::SetUp();
    m_pMain->m_nSelection = 1;
    m_pSource = NewSystem(L"Source");
    m_pSource->SetConnectPipeStyle(1);
    m_pSource->m_szContents = L"Heat Recovery";
    m_pSource->m_OutUnit.m_szModel = L"HRX-560";
    m_pSource->m_OutUnit.m_szUnitModelAr.Add(L"HRX-280");
    m_pSource->m_OutUnit.m_szNo = L"ODU1";
    auto* pCandidate = new CUnit;
    pCandidate->m_szProductName = L"Wall";
    m_pSource->m_UnitAr.Add(pCandidate);

    pOut = new COutUnitMap;
    pOut->SetOutUnit(&m_pSource->m_OutUnit);
    pJoint = new CMP2Map;
    pJoint->Model = L"BJ-02";
    pBox = new CMSMap(1);
    pBox->Model = L"MS-4";
    pBox->SetCount(4);
    pBox->MAIN_MS = 1;
    pMP4 = new CMP4Map;
    pMP4->Count = 2;
    for (int i = 0; i < 3; i++) {
      units[i].m_szModel.Format(L"W-%d", 22 + i);
      units[i].m_szCapacityTH = L"2.2";
      pIn[i] = NewIndoor(nullptr, L"IDU");
      pIn[i]->RoomName.Format(L"Office %d", i);
    }
    pKit = new CAHUBoxMap(nullptr);
    pKit2 = new CAHUBoxMap(nullptr);
    pKit2->m_bConnectNextAHUMapIsAssist = 1;
    pAhu = new CAHUMap(nullptr);
    pAhu->SetAhuName(L"Hall");
    for (CEquipmentMap* pNode : std::initializer_list<CEquipmentMap*>{pOut, pJoint, pIn[0], pBox, pIn[1], pMP4, pIn[2],
                                                                       pKit, pAhu, pKit2})
      m_pSource->AddEquipmentMap(pNode);
    // The rows of the source's units were made as the nodes came in.
    for (int i = 0; i < 3; i++) {
      pIn[i]->m_pUnit->CopyFrom(units[i]);
      pIn[i]->pipe.m_dbLength = 5 + i;
    }
    Link(pOut->NEXTEQUIPMENT, pJoint, pOut);
    Link(pJoint->RIGHT_EQUIPMENT, pIn[0], pJoint);
    Link(pJoint->LEFT_EQUIPMENT, pBox, pJoint);
    Link(pBox->NEXTEQUIPMENT1, pIn[1], pBox);
    Link(pBox->NEXTEQUIPMENT2, pKit, pBox);
    Link(pBox->NEXTEQUIPMENT_MAIN, pMP4, pBox);
    Link(pMP4->NEXTEQUIPMENT2, pIn[2], pMP4);
    Link(pKit->NEXTEQUIPMENT, pAhu, pKit);
    CEquipmentMap::DeleteEmptyOutlet(pKit2->NEXTEQUIPMENT);
    pKit2->NEXTEQUIPMENT = pAhu;
    pAhu->LAST_EQUIPMENT2 = pKit2;
  }

  CUnitSystem* m_pSource = nullptr;
  COutUnitMap* pOut;
  CMP2Map* pJoint;
  CMSMap* pBox;
  CMP4Map* pMP4;
  CInUnitMap* pIn[3];
  CAHUBoxMap *pKit, *pKit2;
  CAHUMap* pAhu;
  CUnit units[3];
};

TEST_F(SystemCopy, CopyMirrorsNodesLinksParentsAndRows) {
  m_pProject->m_szOutdoorUnitPrefix = L"OU";
  CUnitSystem* pCopy = NewSystem(L"Copy");
  pCopy->m_dbCoolWaterFlowRate = 60;
  // The copy's own nodes and rows go first; its rows leave the project.
  auto* pOldRow = new CRowData;
  pOldRow->m_szRoomName = L"old row";
  m_pProject->m_ListRowData.AddTail(pOldRow);
  pCopy->AddRowData(pOldRow);
  pCopy->AddEquipmentMap(new COutUnitMap);
  const INT_PTR nProjectRows = m_pProject->m_ListRowData.GetCount();

  *pCopy = *m_pSource;
  EXPECT_EQ(pCopy->GetSystemName(), CString(L"Copy"));
  EXPECT_DOUBLE_EQ(pCopy->m_dbCoolWaterFlowRate, 60);
  EXPECT_EQ(pCopy->GetConnectPipeStyle(), 1);
  EXPECT_EQ(pCopy->m_szContents, CString(L"Heat Recovery"));
  EXPECT_EQ(pCopy->m_OutUnit.m_szModel, CString(L"HRX-560"));
  ASSERT_EQ(pCopy->m_UnitAr.GetSize(), 1);
  EXPECT_NE(pCopy->m_UnitAr[0], m_pSource->m_UnitAr[0]);
  EXPECT_EQ(pCopy->m_UnitAr[0]->m_szProductName, CString(L"Wall"));

  ASSERT_EQ(pCopy->GetEquipmentMapCount(), m_pSource->GetEquipmentMapCount());
  for (int i = 0; i < pCopy->GetEquipmentMapCount(); i++) {
    CEquipmentMap* pFrom = m_pSource->GetEquipmentMap(i);
    CEquipmentMap* pTo = pCopy->GetEquipmentMap(i);
    EXPECT_NE(pFrom, pTo);
    EXPECT_EQ(pTo->getType(), pFrom->getType());
    EXPECT_EQ(pTo->m_nTemp, pFrom->m_nTemp);
    EXPECT_EQ(pTo->GetUnitSystem(), pCopy);
    EXPECT_DOUBLE_EQ(pTo->GetLength(), pFrom->GetLength());
    // Every parent names the node at the same position, except the kit's (below).
    if (i == 7) continue;
    const int nParent = m_pSource->GetEquipmentMapIndex(pFrom->m_pParent);
    EXPECT_EQ(pCopy->GetEquipmentMapIndex(pTo->m_pParent), nParent) << i;
  }
  auto at = [&](int i) { return pCopy->GetEquipmentMap(i); };
  auto* pOutCopy = static_cast<COutUnitMap*>(at(0));
  auto* pJointCopy = static_cast<CMP2Map*>(at(1));
  auto* pBoxCopy = static_cast<CMSMap*>(at(3));
  auto* pMP4Copy = static_cast<CMP4Map*>(at(5));
  auto* pKitCopy = static_cast<CAHUBoxMap*>(at(7));
  auto* pAhuCopy = static_cast<CAHUMap*>(at(8));
  auto* pKit2Copy = static_cast<CAHUBoxMap*>(at(9));
  EXPECT_EQ(pOutCopy->NEXTEQUIPMENT, at(1));
  EXPECT_EQ(pJointCopy->RIGHT_EQUIPMENT, at(2));
  EXPECT_EQ(pJointCopy->LEFT_EQUIPMENT, at(3));
  EXPECT_EQ(pJointCopy->Model, CString(L"BJ-02"));
  EXPECT_EQ(pBoxCopy->NEXTEQUIPMENT1, at(4));
  EXPECT_EQ(pBoxCopy->NEXTEQUIPMENT2, at(7));
  EXPECT_EQ(pBoxCopy->NEXTEQUIPMENT_MAIN, at(5));
  EXPECT_EQ(pBoxCopy->NEXTEQUIPMENT3->getType(), EQUIPMENT_NIL);  // the copy's own placeholder
  EXPECT_EQ(pBoxCopy->NEXTEQUIPMENT3->m_pParent, pBoxCopy);
  EXPECT_EQ(pBoxCopy->GetCount(), 4);
  EXPECT_EQ(pBoxCopy->Model, CString(L"MS-4"));
  EXPECT_EQ(pMP4Copy->NEXTEQUIPMENT2, at(6));
  EXPECT_EQ(pMP4Copy->Count, 2);
  EXPECT_EQ(pKitCopy->NEXTEQUIPMENT, pAhuCopy);
  EXPECT_EQ(pKit2Copy->NEXTEQUIPMENT, pAhuCopy);
  EXPECT_EQ(pAhuCopy->m_pParent, pKitCopy);
  EXPECT_EQ(pAhuCopy->LAST_EQUIPMENT2, pKit2Copy);
  EXPECT_EQ(pAhuCopy->LAST_EQUIPMENT1, nullptr);
  EXPECT_EQ(pAhuCopy->GetAhuName(), CString(L"Hall"));
  // The kit's parent is the box: not among the kinds whose parent a port sets.
  EXPECT_EQ(pKitCopy->m_pParent, nullptr);
  EXPECT_EQ(pKit->m_pParent, pBox);

  // The outdoor unit refers to the copy's own record and takes the editor's
  // next free number.
  EXPECT_EQ(pOutCopy->GetOutUnit(), &pCopy->m_OutUnit);
  EXPECT_EQ(pOutCopy->GetNo(), 1);
  EXPECT_EQ(pCopy->m_OutUnit.m_szNo, CString(L"OU1"));

  // Three new rows, one per indoor unit, in the copy and in the project.
  ASSERT_EQ(pCopy->GetRowDataCount(), 3);
  EXPECT_EQ(m_pProject->m_ListRowData.GetCount(), nProjectRows - 1 + 3);
  for (POSITION pos = m_pProject->m_ListRowData.GetHeadPosition(); pos != nullptr;)
    EXPECT_NE(m_pProject->m_ListRowData.GetNext(pos)->m_szRoomName, CString(L"old row"));
  for (int i = 0; i < 3; i++) {
    auto* pInCopy = static_cast<CInUnitMap*>(at(i == 0 ? 2 : i == 1 ? 4 : 6));
    CRowData* pRow = pCopy->GetRowData(i);
    EXPECT_EQ(pInCopy->m_pUnit, &pRow->m_Unit);
    EXPECT_EQ(pRow->m_Unit.m_szModel, units[i].m_szModel);
    CString szRoom;
    szRoom.Format(L"ROOM%d", i + 1);
    EXPECT_EQ(pRow->m_szRoomName, szRoom);
    EXPECT_EQ(pRow->m_szSystemName, CString(L"Copy"));
    EXPECT_EQ(pInCopy->RoomName, pIn[i]->RoomName);
    EXPECT_EQ(pInCopy->m_szNo, CString(L"IDU"));
  }
  // The source is untouched.
  EXPECT_EQ(pJoint->RIGHT_EQUIPMENT, pIn[0]);
  EXPECT_EQ(pAhu->LAST_EQUIPMENT2, pKit2);
  EXPECT_EQ(m_pSource->GetRowDataCount(), 4);  // three indoor units and the AHU
}

// With selection method 0 the copied units get rows of their own too: a unit
// record in no row of its system could not be saved.
TEST_F(SystemCopy, CopyWithSelectionMethodZeroGivesTheUnitsRowsToo) {
  m_pMain->m_nSelection = 0;
  m_pEditor.reset();
  CUnitSystem* pCopy = NewSystem(L"Copy");
  const INT_PTR nProjectRows = m_pProject->m_ListRowData.GetCount();
  *pCopy = *m_pSource;
  EXPECT_EQ(pCopy->GetRowDataCount(), 3);
  EXPECT_EQ(m_pProject->m_ListRowData.GetCount(), nProjectRows + 3);
  auto* pInCopy = static_cast<CInUnitMap*>(pCopy->GetEquipmentMap(2));
  ASSERT_NE(pInCopy->m_pUnit, nullptr);
  EXPECT_NE(pInCopy->m_pUnit, pIn[0]->m_pUnit);
  EXPECT_EQ(pInCopy->m_pUnit, &pCopy->GetRowData(0)->m_Unit);
  EXPECT_EQ(pInCopy->m_pUnit->m_szModel, CString(L"W-22"));
  EXPECT_EQ(static_cast<COutUnitMap*>(pCopy->GetEquipmentMap(0))->GetNo(), 0);  // no editor: no number
  EXPECT_EQ(pCopy->m_OutUnit.m_szNo, CString());  // the number text is not copied with the record
}

}  // namespace
