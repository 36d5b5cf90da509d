// The refrigerant system record: construction, the node list with its room
// rows, counts and tests, copies without an editor, and the candidate list
// from the catalogue. (Subtree deletion with the piping symbols and the copy
// beside a piping editor are tests of the piping editor's folder.)
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ModelSystemFixture.h"
#include "ProductCatalogue.h"
#include "Project.h"
#include "TestCatalogue.h"

namespace {

// The project's flow rate is set to 50 before the system is built, away from the 45 that a system
// without a project gets below, so the check on it passes only if the constructor reads the
// project.
TEST_F(SystemTest, NewSystemDefaults) {
  m_pProject->m_dbCoolWaterFlowRate = 50;
  auto pSystem = std::make_unique<CUnitSystem>(7);
  EXPECT_TRUE(pSystem->GetSystemName().IsEmpty());
  EXPECT_EQ(pSystem->m_nSystemStyle, 7);
  EXPECT_EQ(pSystem->GetConnectPipeStyle(), -1);
  EXPECT_EQ(pSystem->m_szEER, CString(L"3.2"));
  EXPECT_EQ(pSystem->getAhuType(), 1);
  EXPECT_EQ(pSystem->GetCalFirstBranchMedhod(), 2);
  EXPECT_EQ(pSystem->IsCustomSelectMode(), 0);
  EXPECT_EQ(pSystem->m_OutUnit.m_nCustomSelectMode, 0);
  EXPECT_EQ(pSystem->m_szSystemLabel, CString(L"System"));
  EXPECT_EQ(pSystem->GetEquipmentMapCount(), 0);
  EXPECT_EQ(pSystem->GetRowDataCount(), 0);
  EXPECT_EQ(pSystem->m_bCalculated, 0);
  EXPECT_DOUBLE_EQ(pSystem->m_dbCoolWaterFlowRate, 50);  // the project's water values
  EXPECT_DOUBLE_EQ(pSystem->m_dbCoolInletWaterTempature, 86);
  EXPECT_DOUBLE_EQ(pSystem->m_dbAllATH + pSystem->m_dbAllASH + pSystem->m_dbAllAHC + pSystem->m_dbODUATH, 0);
  for (double dbFactor : pSystem->m_dbCorrectFactor) EXPECT_DOUBLE_EQ(dbFactor, 1.0);
  // The last hour of the year is the one checked, so the fill has to reach the end of the array.
  EXPECT_DOUBLE_EQ(pSystem->m_dbHourFactorAr[YEAR_HOURS - 1], 0.7);
  // The material record points back to the system that contains it, and must name this very
  // object.
  EXPECT_EQ(pSystem->m_Material.m_pUnitSystem, pSystem.get());
  EXPECT_EQ(pSystem->Count(), 0);
  EXPECT_EQ(pSystem->StatisControlCount(), 0);

  // Style 1 gives group 2 and -1, the value of a new system, gives group 0. The other two styles
  // tried, 2 and -1000, both give 1, so it is -1 itself and not any negative number that leads to
  // group 0.
  const struct {
    int nStyle, nGroup;
  } groups[] = {{1, 2}, {-1, 0}, {2, 1}, {-1000, 1}};
  for (const auto& g : groups) {
    pSystem->SetConnectPipeStyle(g.nStyle);
    EXPECT_EQ(pSystem->get_groupType(), g.nGroup) << g.nStyle;
  }

  // Without a project a system takes the values a new project starts with.
  m_pProject.reset();
  // pSystem is still alive here, because the test owns it and not the project, so its destructor
  // also has to run with no project left.
  auto pLoose = std::make_unique<CUnitSystem>(2);
  EXPECT_DOUBLE_EQ(pLoose->m_dbCoolInletWaterTempature, 86);
  EXPECT_DOUBLE_EQ(pLoose->m_dbHeatInletWaterTempature, 68);
  EXPECT_DOUBLE_EQ(pLoose->m_dbCoolWaterFlowRate, 45);
  EXPECT_DOUBLE_EQ(pLoose->m_dbHeatWaterFlowRate, 45);
}

TEST_F(SystemTest, CustomSelectModeReachesTheOutdoorRecords) {
  CUnitSystem* pSystem = NewSystem(L"S1");
  auto* pOut = new COutUnitMap;
  // The node refers to the system's own m_OutUnit, so the single SetCustomSelectMode call has to
  // show both in the system's getter and in that record.
  pOut->SetOutUnit(&pSystem->m_OutUnit);
  pSystem->AddEquipmentMap(pOut);
  pSystem->SetCustomSelectMode(1);
  EXPECT_EQ(pSystem->IsCustomSelectMode(), 1);
  EXPECT_EQ(pSystem->m_OutUnit.m_nCustomSelectMode, 1);
  EXPECT_EQ(pSystem->getOutUnitMap(), pOut);
}

TEST_F(SystemTest, AddingNodesWithAndWithoutRoomRows) {
  // Each system already holds two rows when the node is added, so the new row is the third and its
  // room name ends in 3: prefix R- gives R-3. With selection method 0 neither kind of node gets a
  // row.
  const struct {
    int nSelection;  // the selection method in force
    bool bAhu;
    const wchar_t* szPrefix;
    const wchar_t* szRoom;  // null: no row is made
  } cases[] = {
      {1, false, L"ROOM", L"ROOM3"},
      {1, false, L"R-", L"R-3"},
      {1, true, L"R-", L"Room3"},  // an AHU's row takes the literal word
      {0, false, L"ROOM", nullptr},
      {0, true, L"ROOM", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szPrefix);
    m_pMain->m_nSelection = c.nSelection;
    m_pProject->m_szRoomPrefix = c.szPrefix;
    CUnitSystem* pSystem = NewSystem(L"North");
    for (int i = 0; i < 2; i++) {
      auto* pRow = new CRowData;
      m_pProject->m_ListRowData.AddTail(pRow);
      pSystem->AddRowData(pRow);
    }
    // The project is shared by all rounds and its row list keeps growing, so the count to compare
    // with is taken anew in each round, before the node is added.
    const INT_PTR nProjectRows = m_pProject->m_ListRowData.GetCount();
    // The outdoor unit takes place 0, which makes the node under test the second one.
    pSystem->AddEquipmentMap(new COutUnitMap);

    CUnit unit;
    unit.m_szModel = L"W-28";
    unit.m_szCapacityTH = L"2.8";
    unit.m_szCapacityHC = L"3.2";
    CEquipmentMap* pNode = nullptr;
    CUnit** ppUnit = nullptr;
    if (c.bAhu) {
      auto* pAhu = new CAHUMap(nullptr);
      pAhu->m_Unit.CopyFrom(unit);
      // The address of the node's pointer is kept, not its present value, because AddEquipmentMap
      // may redirect the pointer and the check further down must see the new target.
      ppUnit = &pAhu->m_pUnit;
      pNode = pAhu;
    } else {
      auto* pIn = NewIndoor(&unit);
      ppUnit = &pIn->m_pUnit;
      pNode = pIn;
    }
    // The call returns the number of nodes after adding, 2, while m_nTemp holds the node's index
    // from zero, 1.
    EXPECT_EQ(pSystem->AddEquipmentMap(pNode), 2);
    EXPECT_EQ(pNode->m_nTemp, 1);
    EXPECT_EQ(pNode->GetUnitSystem(), pSystem);
    if (c.szRoom == nullptr) {
      EXPECT_EQ(pSystem->GetRowDataCount(), 2);
      EXPECT_EQ(m_pProject->m_ListRowData.GetCount(), nProjectRows);
      continue;
    }
    ASSERT_EQ(pSystem->GetRowDataCount(), 3);
    CRowData* pRow = pSystem->GetRowData(2);
    EXPECT_EQ(pRow->m_szRoomName, CString(c.szRoom));
    EXPECT_EQ(pRow->m_szFloorName, CString(L"1"));
    EXPECT_EQ(pRow->m_szSystemName, CString(L"North"));
    EXPECT_EQ(pRow->m_Unit.m_szModel, CString(L"W-28"));
    EXPECT_EQ(pRow->m_szUnitCoolLoad + L"/" + pRow->m_szUnitHeatLoad, CString(L"2.8/3.2"));
    // The node must now use the unit inside the new row, so that node and row share one record. A
    // separate copy would let the two drift apart when either is edited.
    EXPECT_EQ(*ppUnit, &pRow->m_Unit);
    // One row object stands in both lists: at the end of the project's list and at index 2 of the
    // system's.
    EXPECT_EQ(m_pProject->m_ListRowData.GetTail(), pRow);
    EXPECT_EQ(pSystem->GetUnitIndex(&pRow->m_Unit), 2);
    EXPECT_EQ(pSystem->GetRowDataByUnit(&pRow->m_Unit), pRow);
  }
  // An indoor unit without a unit record still gets its row.
  m_pMain->m_nSelection = 1;
  CUnitSystem* pSystem = NewSystem(L"Empty");
  auto* pIn = new CInUnitMap;
  pSystem->AddEquipmentMap(pIn);
  ASSERT_EQ(pSystem->GetRowDataCount(), 1);
  EXPECT_EQ(pIn->m_pUnit, &pSystem->GetRowData(0)->m_Unit);
  // There was no unit to take capacities from, so the load text stays empty, yet the node still
  // points into its row.
  EXPECT_TRUE(pSystem->GetRowData(0)->m_szUnitCoolLoad.IsEmpty());
}

TEST_F(SystemTest, CountsAndTestsOverTheNodes) {
  CUnitSystem* pSystem = NewSystem(L"S1");
  auto* pOut = new COutUnitMap;
  auto* pJoint = new CMP2Map;
  auto* pKit = new CAHUBoxMap(pJoint);
  auto* pAhu = new CAHUMap(pKit);
  auto* pBox = new CMSMap(1);
  auto* pMP4 = new CMP4Map;
  CInUnitMap* arIn[] = {NewIndoor(nullptr, L"IDU1"), NewIndoor(nullptr, L"IDU2"), NewIndoor(nullptr, L"IDU4")};
  // The order fixes the indices: outdoor unit 0, joint 1, IDU1 2, kit 3, AHU 4, IDU2 5, MS box 6,
  // MP4 7, IDU4 8.
  for (CEquipmentMap* pNode : std::initializer_list<CEquipmentMap*>{pOut, pJoint, arIn[0], pKit, pAhu, arIn[1], pBox,
                                                                     pMP4, arIn[2]})
    pSystem->AddEquipmentMap(pNode);
  // Only the joint is linked to the outdoor unit. The indoor units, the MS box and the MP4 stay
  // unlinked, so their counts have to come from the node list and not from a walk along the links.
  Link(pOut->NEXTEQUIPMENT, pJoint, pOut);
  arIn[0]->MoveWindow(CPoint(300, 10));
  arIn[1]->MoveWindow(CPoint(420, 10));
  arIn[2]->MoveWindow(CPoint(-5, 10));
  pJoint->SetID(17);

  EXPECT_EQ(pSystem->GetInUnitCount(0), 3);
  // With 1 the count rises by one only, although the system has both an AHU and its kit: the pair
  // counts once.
  EXPECT_EQ(pSystem->GetInUnitCount(1), 4);
  EXPECT_EQ(pSystem->GetBranchMapCount(), 1);
  EXPECT_EQ(pSystem->GetMP4BoxMapCount(), 1);
  EXPECT_EQ(pSystem->GetMSBoxMapCount(), 1);
  EXPECT_EQ(pSystem->getAHUKitQuantity(), 1);
  // Nine nodes less the two left out are seven, and the second count of the kit makes eight.
  EXPECT_EQ(pSystem->GetPipeCount(), 8);  // not the outdoor unit and the AHU; the kit twice
  EXPECT_EQ(pSystem->IsHaveMP4(), 1);
  EXPECT_EQ(pSystem->IsHaveMSBox(), 1);
  EXPECT_EQ(pSystem->IsHaveAhuEquipment(), 1);
  EXPECT_EQ(pSystem->IsHaveAhuMp2(), 0);
  // The kit was built on the joint, but that alone gave 0 above. The answer changes only when the
  // AHU's own LAST_EQUIPMENT3 is the joint.
  pAhu->LAST_EQUIPMENT3 = pJoint;
  EXPECT_EQ(pSystem->IsHaveAhuMp2(), 1);
  pAhu->LAST_EQUIPMENT3 = nullptr;
  // IDU1, IDU2 and IDU4 are taken, so the first gap, 3, is offered and not the number after the
  // highest.
  EXPECT_EQ(pSystem->GetNextInUnitDefaultNo(), 3);
  // The names are compared with the project's current prefix. None of the units starts with IU-,
  // so numbering begins at 1 again.
  m_pProject->m_szIndoorUnitPrefix = L"IU-";
  EXPECT_EQ(pSystem->GetNextInUnitDefaultNo(), 1);
  EXPECT_EQ(pSystem->GetNoIUAtSystem(arIn[1]), 1);
  CInUnitMap stranger;
  // A unit that is not in the system gives the indoor unit count less one: 3 - 1 = 2 here and 0 -
  // 1 = -1 for the empty system below. A caller cannot take 2 as proof that the unit belongs to
  // the system.
  EXPECT_EQ(pSystem->GetNoIUAtSystem(&stranger), 2);
  // The greatest x belongs to the middle indoor unit, so taking simply the first or the last one
  // would not give 420.
  EXPECT_EQ(pSystem->GetMaxRightAxisInUnitPoint(), 420);
  EXPECT_EQ(pSystem->getEquipmentByID(17), pJoint);
  EXPECT_EQ(pSystem->getEquipmentByID(-1), pOut);  // every node starts with -1
  EXPECT_EQ(pSystem->getEquipmentByID(99), nullptr);
  EXPECT_EQ(pSystem->GetFirstBranchMap(), pJoint);
  EXPECT_EQ(pSystem->GetOutUnitMap(), pOut);
  EXPECT_EQ(pSystem->GetEquipmentMap(9), nullptr);
  CUnit unit;
  arIn[2]->m_pUnit = &unit;
  EXPECT_EQ(pSystem->IsHaveLayeredUnit(&unit), 1);
  CUnit other;
  // Both units are default-built and alike, so the match must go by address and not by content.
  EXPECT_EQ(pSystem->IsHaveLayeredUnit(&other), 0);

  CUnitSystem* pEmpty = NewSystem(L"S2");
  EXPECT_EQ(pEmpty->GetMaxRightAxisInUnitPoint(), 0);
  EXPECT_EQ(pEmpty->GetFirstBranchMap(), nullptr);
  EXPECT_EQ(pEmpty->GetNoIUAtSystem(&stranger), -1);
  EXPECT_EQ(pEmpty->IsHaveAhuEquipment(), 0);
}

TEST_F(SystemTest, RowListOperations) {
  CUnitSystem* pSystem = NewSystem(L"S1");
  CRowData* arRows[3];
  for (CRowData*& pRow : arRows) {
    pRow = new CRowData;
    m_pProject->m_ListRowData.AddTail(pRow);
  }
  // Style and contents must be set before the row is added, since AddRowData copies them to the
  // system at that moment.
  arRows[2]->m_Unit.m_nStyle = 1;
  arRows[2]->m_Unit.m_szContents = L"Heat Recovery";
  for (CRowData* pRow : arRows) pSystem->AddRowData(pRow);
  EXPECT_EQ(pSystem->m_nSystemStyle, 1);  // the style and contents of the last row added
  EXPECT_EQ(pSystem->m_szContents, CString(L"Heat Recovery"));
  EXPECT_EQ(pSystem->IsHaveRowData(arRows[1]), 1);
  pSystem->DeleteRowData(&arRows[1]->m_Unit);
  EXPECT_EQ(pSystem->IsHaveRowData(arRows[1]), 0);
  // The list closes up after a deletion: the third row moves from index 2 to 1, and an index
  // outside the list gives null.
  EXPECT_EQ(pSystem->GetRowData(1), arRows[2]);
  EXPECT_EQ(pSystem->GetRowData(2), nullptr);
  EXPECT_EQ(pSystem->GetRowData(-1), nullptr);
  pSystem->RemoveData(0);
  EXPECT_EQ(pSystem->GetRowData(0), arRows[2]);
  pSystem->DeleteRowData(arRows[2]);
  EXPECT_EQ(pSystem->GetRowDataCount(), 0);
  EXPECT_EQ(pSystem->GetUnitIndex(&arRows[0]->m_Unit), -1);
  // The removals above touched only the system, so the project still lists three rows and two
  // remain after this call. The call takes the row out without freeing it, which is why the test
  // deletes it next.
  EXPECT_EQ(pSystem->DeleteRowDataFromList(arRows[0], m_pProject->m_ListRowData), 2);
  delete arRows[0];
}

TEST_F(SystemTest, CandidatesFromTheCatalogue) {
  TestCatalogue catalogue;
  auto add = [&](const wchar_t* szProduct, const wchar_t* szContents, const wchar_t* szInOut, const wchar_t* szStyle,
                 const wchar_t* szCatalog) {
    CIndexContent& record = catalogue.Add(szProduct, szContents, L"HPX");
    record.m_szInOrOut = szInOut;
    record.m_szStyle = szStyle;
    record.m_szIduCatalog = szCatalog;
  };
  // The first four records are candidates. Each of the last four differs from Wall, apart from its
  // name, in one field that rules it out: IN or OUT, the style, the contents, and the letter case
  // of the contents.
  add(L"Wall", L"Heat Pump", L"IN", L"VRF", L"DC IDU");
  add(L"Duct", L"Heat Pump", L"IN", L"VRF", L"2nd DC IDU");
  add(L"Cassette", L"Heat Pump", L"IN", L"VRF", L"DC IDU");
  add(L"Console", L"Heat Pump", L"IN", L"VRF", L"");
  add(L"Outdoor", L"Heat Pump", L"OUT", L"VRF", L"DC IDU");
  add(L"Multi wall", L"Heat Pump", L"IN", L"MULTI", L"DC IDU");
  add(L"Recovery wall", L"Heat Recovery", L"IN", L"VRF", L"DC IDU");
  add(L"Lower case", L"heat pump", L"IN", L"VRF", L"DC IDU");

  CUnitSystem* pSystem = NewSystem(L"S1");
  pSystem->m_szContents = L"Heat Pump";
  pSystem->m_szRefrigerant = L"R410A";
  // The catalogue text is matched whole and by case: DC IDU does not bring in Duct, whose 2nd DC
  // IDU contains it, and dc idu finds nothing.
  const struct {
    const wchar_t* szCatalog;
    std::vector<const wchar_t*> products;
  } cases[] = {
      {L"", {L"Wall", L"Duct", L"Cassette", L"Console"}},
      {L"DC IDU", {L"Wall", L"Cassette"}},
      {L"2nd DC IDU", {L"Duct"}},
      {L"dc idu", {}},
  };
  for (const auto& c : cases) {
    // Each call replaces the earlier candidates; if it appended, the second case would hold six
    // units instead of two.
    pSystem->RefreshUnitAr(c.szCatalog);
    ASSERT_EQ(pSystem->m_UnitAr.GetSize(), static_cast<INT_PTR>(c.products.size())) << CStringA(c.szCatalog).GetString();
    for (size_t i = 0; i < c.products.size(); i++) {
      const CUnit* pUnit = pSystem->m_UnitAr[static_cast<INT_PTR>(i)];
      EXPECT_EQ(pUnit->m_szProductName, CString(c.products[i]));
      EXPECT_EQ(pUnit->m_nStyle, 2);
      EXPECT_EQ(pUnit->m_szContents, CString(L"Heat Pump"));
      EXPECT_EQ(pUnit->m_szSeries, CString(L"HPX"));
      EXPECT_EQ(pUnit->m_szRefrigerant, CString(L"R410A"));
    }
  }
  EXPECT_EQ(pSystem->m_UnitAr.GetSize(), 0);

  CStringArray arCatalogs;
  // This entry must disappear: the call clears the caller's array before filling it.
  arCatalogs.Add(L"stale");
  pSystem->RefreshUnitAr(L"");
  pSystem->RefreshUnitCatalogAr(arCatalogs);
  // Four candidates give two catalogues, because Wall and Cassette share one and Console has none.
  // They come in the order of first appearance.
  ASSERT_EQ(arCatalogs.GetSize(), 2);
  EXPECT_EQ(arCatalogs[0], CString(L"DC IDU"));
  EXPECT_EQ(arCatalogs[1], CString(L"2nd DC IDU"));
  // The candidate list is empty after the catalogues are collected, so RefreshUnitAr has to run
  // again before m_UnitAr is used.
  EXPECT_EQ(pSystem->m_UnitAr.GetSize(), 0);
  g_pProductCatalogue = nullptr;
  pSystem->RefreshUnitAr(L"");
  EXPECT_EQ(pSystem->m_UnitAr.GetSize(), 0);
}

// A node of a kind that is not copied leaves every link as the constructors made it.
TEST_F(SystemTest, CopyOfAnUnknownKindLinksNothing) {
  CUnitSystem* pSource = NewSystem(L"Source");
  auto* pOut = new COutUnitMap;
  auto* pJoint = new CMP2Map;
  pSource->AddEquipmentMap(pOut);
  pSource->AddEquipmentMap(pJoint);
  pSource->AddEquipmentMap(new CEquipmentMap(12));
  // The source is properly linked, so links absent from the copy are the doing of the assignment.
  Link(pOut->NEXTEQUIPMENT, pJoint, pOut);
  CUnitSystem* pCopy = NewSystem(L"Copy");
  *pCopy = *pSource;
  ASSERT_EQ(pCopy->GetEquipmentMapCount(), 2);
  // An unlinked NEXTEQUIPMENT is not null but leads to a node of type EQUIPMENT_NIL, so its type
  // is tested and not the pointer.
  EXPECT_EQ(static_cast<COutUnitMap*>(pCopy->GetEquipmentMap(0))->NEXTEQUIPMENT->getType(), EQUIPMENT_NIL);
  EXPECT_EQ(pCopy->GetEquipmentMap(1)->m_pParent, nullptr);
}

// A system that is overwritten lets go of its rows everywhere: the rooms that
// listed them no longer do, so copying into such a room later deletes nothing twice.
TEST_F(SystemTest, OverwritingASystemUnlinksItsRowsFromTheirRooms) {
  CFloor* pFloor = new CFloor;
  pFloor->m_szName = L"F1";
  m_pProject->m_ArrayFloor.Add(pFloor);
  CRoom* pRoom = pFloor->AddRoom();
  CUnitSystem* pTarget = NewSystem(L"Target");
  // Each row is entered by hand in the project, the room and the system, with m_pRoom pointing
  // back. An overwritten system has to undo all three entries.
  for (int i = 0; i < 2; i++) {
    auto* pRow = new CRowData;
    pRow->m_pRoom = pRoom;
    m_pProject->m_ListRowData.AddTail(pRow);
    pRoom->m_ListLinkedRow.AddTail(pRow);
    pTarget->AddRowData(pRow);
  }
  CUnitSystem* pSource = NewSystem(L"Source");
  *pTarget = *pSource;
  EXPECT_EQ(pTarget->GetRowDataCount(), 0);
  EXPECT_EQ(m_pProject->m_ListRowData.GetCount(), 0);
  EXPECT_EQ(pRoom->m_ListLinkedRow.GetCount(), 0);
  CRoom other;
  other.m_szRoomName = L"Copied";
  pRoom->CopyData(other);
  EXPECT_EQ(pRoom->m_szRoomName, CString(L"Copied"));
}

// A unit placed with selection method 1 copies its room into the new row's record;
// deleting that room leaves no record pointing at it, and the wiring label
// falls back to the unit's number.
TEST_F(SystemTest, DeletingARoomClearsItFromCopiedUnits) {
  // The two selection fields differ on purpose: a row is still made below, so the value in m_pMain
  // decides and not the project's.
  m_pMain->m_nSelection = 1;
  m_pProject->m_nSelection = 0;
  CFloor* pFloor = new CFloor;
  m_pProject->m_ArrayFloor.Add(pFloor);
  CRoom* pRoom = pFloor->AddRoom();
  pRoom->m_szRoomNo = L"R7";
  CUnit placed;
  placed.SetRoom(pRoom);
  CUnitSystem* pSystem = NewSystem(L"S1");
  CInUnitMap* pIn = NewIndoor(&placed, L"IDU9");
  pSystem->AddEquipmentMap(pIn);
  ASSERT_EQ(pSystem->GetRowDataCount(), 1);
  ASSERT_EQ(pIn->m_pUnit->GetRoom(), pRoom);
  auto* pOwn = NewIndoor(nullptr);
  pSystem->AddEquipmentMap(pOwn);
  // With method 0 the next node gets no row. Its unit hangs only on the node itself, so clearing
  // the room must go through the systems' nodes as well as the project's rows.
  m_pMain->m_nSelection = 0;
  auto* pLoose = new CInUnitMap;
  pLoose->m_pOwnUnit = new CUnit;
  pLoose->m_pOwnUnit->SetRoom(pRoom);
  pLoose->m_pUnit = pLoose->m_pOwnUnit;
  pSystem->AddEquipmentMap(pLoose);

  pFloor->DeleteRoomByName(L"R7");
  EXPECT_EQ(pIn->m_pUnit->GetRoom(), nullptr);
  EXPECT_EQ(pLoose->m_pUnit->GetRoom(), nullptr);
  EXPECT_EQ(pIn->GetElectricTitle(), CString(L"IDU9"));
  // The room is gone by now, so pRoom serves only as an address to compare and must not be
  // followed.
  EXPECT_EQ(placed.GetRoom(), pRoom);  // a record the project does not hold is not its business
}

}  // namespace
