// Room rows: making and reducing a room's rows (with the confirmation),
// deleting, numbering and ordering, lookups, the row record, copies that
// must not leave freed rows in the project or its systems, and rows made
// while their memory is being made ready on another thread.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "IDPEx.h"
#include "IDPRecord.h"
#include "LoadItems.h"
#include "ObjectRooms.h"
#include "ModelBuilding.h"
#include "Project.h"
#include "port/responder.h"
#include "testsupport/Modals.h"

namespace {

class RowTest : public testsupport::ModalTest {
 protected:
  void SetUp() override {
    m_pProject = std::make_unique<CProject>();
    m_pFirst = NewFloor(1, L"F1");
    m_pSecond = NewFloor(2, L"F2");
  }
  void TearDown() override {
    m_pProject.reset();
    testsupport::ModalTest::TearDown();
  }

  CFloor* NewFloor(int nNo, const wchar_t* szName) { return AddTestFloor(*m_pProject, nNo, szName); }
  CUnitSystem* NewSystem(const wchar_t* szName) { return AddTestSystem(*m_pProject, szName); }

  // The project list as "room number/row number" texts.
  CString ListText() const {
    CString szText;
    for (POSITION pos = m_pProject->m_ListRowData.GetHeadPosition(); pos != nullptr;) {
      const CRowData* pRow = m_pProject->m_ListRowData.GetNext(pos);
      CString szRow;
      szRow.Format(L"%s/%d ", pRow->m_pRoom ? pRow->m_pRoom->m_szRoomNo.GetString() : L"-", pRow->m_nRowNo);
      szText += szRow;
    }
    return szText.Trim();
  }

  std::unique_ptr<CProject> m_pProject;
  CFloor* m_pFirst = nullptr;
  CFloor* m_pSecond = nullptr;
};

TEST_F(RowTest, NewRowDefaults) {
  CRowData row;
  EXPECT_EQ(row.m_pRoom, nullptr);
  EXPECT_EQ(row.m_szRoomName, CString(L"Room1"));
  EXPECT_EQ(row.m_nRowNo, 1);
  EXPECT_TRUE(row.m_szSystemName.IsEmpty());
}

TEST_F(RowTest, SetRowDataAddsRowsAfterTheRoomsLastRow) {
  CRoom* pRoom = m_pFirst->AddRoom();
  pRoom->m_szLoad = L"3456";
  pRoom->m_szHeatLoad = L"2100";
  // Empty list: three rows appended, not yet numbered.
  m_pProject->SetRowData(pRoom, 3);
  ASSERT_EQ(m_pProject->m_ListRowData.GetCount(), 3);
  EXPECT_EQ(ListText(), CString(L"1001/1 1001/1 1001/1"));
  const CRowData* pRow = m_pProject->m_ListRowData.GetHead();
  EXPECT_EQ(pRow->m_szNoofIDU, CString(L"3"));
  EXPECT_EQ(pRow->m_szRoomName, CString(L"1001"));
  EXPECT_EQ(pRow->m_szFloorName, CString(L"F1"));
  EXPECT_EQ(pRow->m_szCoolLoad, CString(L"3.5"));
  EXPECT_EQ(pRow->m_szHeatLoad, CString(L"2.1"));
  for (POSITION pos = m_pProject->m_ListRowData.GetHeadPosition(); pos != nullptr;)
    EXPECT_EQ(m_pProject->m_ListRowData.GetNext(pos)->m_Unit.GetRoom(), pRoom);  // the unit serves the room

  // A room without rows starts right after the head of a non-empty list.
  CRoom* pOther = m_pSecond->AddRoom();
  m_pProject->SetRowData(pOther, 2);
  EXPECT_EQ(ListText(), CString(L"1001/1 2001/1 2001/1 1001/1 1001/1"));
  EXPECT_EQ(m_pProject->GetExistDataNum(pOther), 2);
  EXPECT_EQ(m_pProject->GetExistDataLastIndex(pOther), 2);
  EXPECT_EQ(m_pProject->GetExistDataLastIndex(pRoom), 4);
  EXPECT_EQ(m_pProject->IsExistRoom(pOther), 1);
  EXPECT_EQ(m_pProject->GetExistData(pOther), m_pProject->m_ListRowData.GetAt(m_pProject->m_ListRowData.FindIndex(1)));

  // The same count only numbers and orders.
  m_pProject->SetRowData(pRoom, 3);
  EXPECT_EQ(ListText(), CString(L"1001/1 1001/2 1001/3 2001/1 2001/2"));
  ASSERT_EQ(pRoom->m_ListLinkedRow.GetCount(), 3);
  for (POSITION pos = pRoom->m_ListLinkedRow.GetHeadPosition(); pos != nullptr;)
    EXPECT_EQ(pRoom->m_ListLinkedRow.GetNext(pos)->m_szNoofIDU, CString(L"3"));
}

TEST_F(RowTest, FewerRowsOnlyAfterConfirmation) {
  CRoom* pRoom = m_pFirst->AddRoom();
  CRoom* pOther = m_pFirst->AddRoom();
  m_pProject->SetRowData(pOther, 1);
  m_pProject->SetRowData(pRoom, 2);
  m_pProject->SortRowDataNo();
  ASSERT_EQ(ListText(), CString(L"1001/1 1001/2 1002/1"));

  port::CScriptedResponder script;
  script.OnMessageBox(IDCANCEL).OnMessageBox(IDOK);
  m_pProject->SetRowData(pRoom, 0);  // declined
  EXPECT_EQ(ListText(), CString(L"1001/1 1001/2 1002/1"));
  m_pProject->SetRowData(pRoom, 0);  // agreed: at least one row stays
  EXPECT_EQ(ListText(), CString(L"1001/1 1002/1"));
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[0].strText, CString(L"The equipment of this room will be deleted,Confirm?"));
  EXPECT_EQ(script.Shown()[0].strCaption, CString(L"Warning"));
  ASSERT_EQ(pRoom->m_ListLinkedRow.GetCount(), 1);
  EXPECT_EQ(pRoom->m_ListLinkedRow.GetHead()->m_szNoofIDU, CString(L"1"));
}

TEST_F(RowTest, DeleteRowDataTakesTheRowsOutOfEverySystem) {
  CRoom* pRoom = m_pFirst->AddRoom();
  CRoom* pOther = m_pFirst->AddRoom();
  m_pProject->SetRowData(pRoom, 2);
  m_pProject->SetRowData(pOther, 1);
  m_pProject->SortRowDataNo();
  ASSERT_EQ(ListText(), CString(L"1001/1 1001/2 1002/1"));
  CUnitSystem* pA = NewSystem(L"A");
  CUnitSystem* pB = NewSystem(L"B");
  for (POSITION pos = m_pProject->m_ListRowData.GetHeadPosition(); pos != nullptr;) {
    CRowData* pRow = m_pProject->m_ListRowData.GetNext(pos);
    pA->AddRowData(pRow);
    if (pRow->m_pRoom == pRoom) pB->AddRowData(pRow);
  }
  CRowData* pKept = m_pProject->GetExistData(pOther);

  m_pProject->DeleteRowData(pRoom);  // its rows stand first and second
  EXPECT_EQ(ListText(), CString(L"1002/1"));
  EXPECT_EQ(pA->GetRowDataCount(), 1);
  EXPECT_EQ(pA->GetRowData(0), pKept);
  EXPECT_EQ(pB->GetRowDataCount(), 0);
  EXPECT_EQ(pRoom->m_ListLinkedRow.GetCount(), 0);
  m_pProject->DeleteRowData(nullptr);
  EXPECT_EQ(m_pProject->m_ListRowData.GetCount(), 1);

  // A floor deleted with its rooms takes their rows along.
  m_pProject->DelFloor(L"F1");
  EXPECT_EQ(m_pProject->m_ListRowData.GetCount(), 0);
  EXPECT_EQ(pA->GetRowDataCount(), 0);
}

TEST_F(RowTest, SortOrdersByFloorRoomAndRowWithRoomlessRowsLast) {
  CRoom* pHigh = m_pSecond->AddRoom();  // 2001
  CRoom* pLow2 = m_pFirst->AddRoom();   // 1001
  CRoom* pLow1 = m_pFirst->AddRoom();   // 1002
  pLow1->m_nRoomNo = 1000;              // the number, not its text, orders rooms
  auto* pLoose1 = new CRowData;
  pLoose1->m_szSystemName = L"loose 1";
  auto* pLoose2 = new CRowData;
  pLoose2->m_szSystemName = L"loose 2";
  m_pProject->m_ListRowData.AddTail(pLoose1);
  m_pProject->SetRowData(pHigh, 2);
  m_pProject->m_ListRowData.AddTail(pLoose2);
  m_pProject->SetRowData(pLow2, 1);
  m_pProject->SetRowData(pLow1, 2);
  m_pProject->SortRowDataNo();
  EXPECT_EQ(ListText(), CString(L"1002/1 1002/2 1001/1 2001/1 2001/2 -/1 -/1"));
  EXPECT_EQ(m_pProject->GetRowDataIndex(pLoose1), 5);
  EXPECT_EQ(m_pProject->GetRowDataIndex(pLoose2), 6);
  EXPECT_EQ(m_pProject->GetRowData(L"loose 2"), pLoose2);
  EXPECT_EQ(m_pProject->GetRowData(L"none"), nullptr);
  CRowData stranger;
  EXPECT_EQ(m_pProject->GetRowDataIndex(&stranger), -1);

  // Per room: numbers from 1 in list order, the room's list rebuilt.
  m_pProject->SortRowDataNo(pHigh);
  ASSERT_EQ(pHigh->m_ListLinkedRow.GetCount(), 2);
  EXPECT_EQ(pHigh->m_ListLinkedRow.GetHead()->m_nRowNo, 1);
  EXPECT_EQ(pHigh->m_ListLinkedRow.GetTail()->m_nRowNo, 2);
  EXPECT_EQ(pHigh->m_ListLinkedRow.GetTail()->m_szNoofIDU, CString(L"2"));
  EXPECT_EQ(pHigh->GetUnitIndex(&pHigh->m_ListLinkedRow.GetTail()->m_Unit), 2);
  EXPECT_EQ(pHigh->GetUnitIndex(&stranger.m_Unit), 1);  // not there: 1, as for the first
}

TEST_F(RowTest, RowsRoundTripAndFindTheirRooms) {
  CRoom* pRoom = m_pSecond->AddRoom();
  pRoom->m_szWetTemp = L"18";
  m_pProject->SetRowData(pRoom, 1);
  CRowData* pRow = m_pProject->m_ListRowData.GetHead();
  pRow->m_szSystemName = L"Sys A";
  pRow->m_szIUStyle = L"Cassette";
  pRow->m_szSCoolLoad = L"2.4";
  pRow->m_szRoomArea = L"30";
  pRow->m_szUnitCoolLoad = L"3.6";
  pRow->m_szUnitHeatLoad = L"4.0";
  pRow->m_szTemperature = L"26";
  pRow->m_szRH = L"50";
  pRow->m_Unit.m_szModel = L"IDU-36";
  auto* pLoose = new CRowData;  // its floor and room exist nowhere
  pLoose->m_szFloorName = L"F9";
  pLoose->m_szRoomName = L"9001";
  pLoose->m_szTemperature = L"17.5";
  m_pProject->m_ListRowData.AddTail(pLoose);
  auto* pElsewhere = new CRowData;  // the number of a room on another floor
  pElsewhere->m_szFloorName = L"F1";
  pElsewhere->m_szRoomName = L"2001";
  m_pProject->m_ListRowData.AddTail(pElsewhere);

  CIDPEx tree;
  tree.SetSubValue(L"RowListContent", CString());
  m_pProject->SaveRowData(tree.GetSubItem(L"RowListContent"));
  int nCount = 0;
  tree.GetSubValue(L"RowListContent", nCount);
  EXPECT_EQ(nCount, 3);
  CString szUnitModel;
  EXPECT_TRUE(tree.GetSubValue(L"RowListContent\\Row0\\Unit\\m_szModel", szUnitModel));
  EXPECT_EQ(szUnitModel, CString(L"IDU-36"));
  EXPECT_FALSE(tree.IsSubKeyExists(L"RowListContent\\Row0\\m_nRowNo"));

  pRoom->RemoveAllRowData();
  m_pProject->ReadRowData(tree.GetSubItem(L"RowListContent"));
  ASSERT_EQ(m_pProject->m_ListRowData.GetCount(), 3);
  CRowData* pRead = m_pProject->m_ListRowData.GetHead();
  EXPECT_EQ(pRead->m_pRoom, pRoom);
  EXPECT_EQ(pRead->m_Unit.GetRoom(), pRoom);
  ASSERT_EQ(pRoom->m_ListLinkedRow.GetCount(), 1);
  EXPECT_EQ(pRoom->m_ListLinkedRow.GetHead(), pRead);
  EXPECT_EQ(pRead->m_szSystemName, CString(L"Sys A"));
  EXPECT_EQ(pRead->m_szFloorName, CString(L"F2"));
  EXPECT_EQ(pRead->m_szRoomName, CString(L"2001"));
  EXPECT_EQ(pRead->m_szNoofIDU, CString(L"1"));
  EXPECT_EQ(pRead->m_szIUStyle, CString(L"Cassette"));
  EXPECT_EQ(pRead->m_szSCoolLoad, CString(L"2.4"));
  EXPECT_EQ(pRead->m_szRoomArea, CString(L"30"));
  EXPECT_EQ(pRead->m_szUnitCoolLoad, CString(L"3.6"));
  EXPECT_EQ(pRead->m_szUnitHeatLoad, CString(L"4.0"));
  EXPECT_EQ(pRead->m_szTemperature, CString(L"26"));
  EXPECT_EQ(pRead->m_szRH, CString(L"50"));
  EXPECT_EQ(pRead->m_Unit.m_szModel, CString(L"IDU-36"));
  // The room's wet bulb wins over the row's own temperature.
  EXPECT_EQ(pRead->GetIndoorWetTemp(), 18.0);

  CRowData* pReadLoose = m_pProject->m_ListRowData.GetAt(m_pProject->m_ListRowData.FindIndex(1));
  EXPECT_EQ(pReadLoose->m_pRoom, nullptr);
  EXPECT_EQ(pReadLoose->GetIndoorWetTemp(), 17.5);
  EXPECT_EQ(m_pProject->m_ListRowData.GetTail()->m_pRoom, nullptr);
}

// A row read from the file links to the room GetRoom gives: the first room of
// its number on the first floor of its name that has one, even where two
// floors share a name or two rooms a number.
TEST_F(RowTest, ReadRowsLinkToTheRoomGetRoomFinds) {
  CFloor* pSameName = NewFloor(3, L"F1");  // a second floor called F1
  auto room = [](CFloor* pFloor, const wchar_t* szNo) {
    CRoom* pRoom = pFloor->AddRoom();
    pRoom->m_szRoomNo = szNo;
    return pRoom;
  };
  CRoom* pFirst = room(m_pFirst, L"101");
  room(m_pFirst, L"101");  // the same number twice on one floor
  room(pSameName, L"101");
  CRoom* pOnlyOnSecond = room(pSameName, L"102");
  CRoom* pOther = room(m_pSecond, L"101");
  struct SCase {
    const wchar_t* szFloor;
    const wchar_t* szRoom;
    CRoom* pExpected;
  };
  const SCase cases[] = {{L"F1", L"101", pFirst},     {L"F1", L"102", pOnlyOnSecond}, {L"F2", L"101", pOther},
                         {L"F2", L"102", nullptr},     {L"F9", L"101", nullptr},       {L"F1", L"", nullptr},
                         {L"", L"101", nullptr},       {L"F110", L"1", nullptr}};
  for (const SCase& c : cases) {
    auto* pRow = new CRowData;
    pRow->m_szFloorName = c.szFloor;
    pRow->m_szRoomName = c.szRoom;
    m_pProject->m_ListRowData.AddTail(pRow);
  }
  CIDPEx tree;
  tree.SetSubValue(L"RowListContent", CString());
  m_pProject->SaveRowData(tree.GetSubItem(L"RowListContent"));
  m_pProject->ReadRowData(tree.GetSubItem(L"RowListContent"));
  ASSERT_EQ(m_pProject->m_ListRowData.GetCount(), static_cast<INT_PTR>(std::size(cases)));
  POSITION pos = m_pProject->m_ListRowData.GetHeadPosition();
  for (const SCase& c : cases) {
    const CRowData* pRow = m_pProject->m_ListRowData.GetNext(pos);
    EXPECT_EQ(pRow->m_pRoom, c.pExpected) << c.szFloor << "/" << c.szRoom;
    EXPECT_EQ(pRow->m_pRoom, m_pProject->GetRoom(c.szFloor, c.szRoom)) << c.szFloor << "/" << c.szRoom;
  }
}

// Hundreds of rooms, names that run into each other across floor and room,
// repeated names: the index finds what GetRoom finds, and nothing else.
TEST_F(RowTest, RoomIndexFindsWhatGetRoomFinds) {
  std::vector<std::pair<CString, CString>> names;
  for (int f = 0; f < 12; f++) {
    CString szFloor;
    szFloor.Format(L"F%d", f % 10);  // floors 10 and 11 repeat the names of 0 and 1
    CFloor* pFloor = NewFloor(10 + f, szFloor);
    for (int r = 0; r < 30; r++) {
      CString szRoom;
      szRoom.Format(L"%d", (r * 7) % 25);  // numbers repeat on a floor
      pFloor->AddRoom()->m_szRoomNo = szRoom;
      names.emplace_back(szFloor, szRoom);
    }
  }
  names.emplace_back(L"F1", L"01");
  names.emplace_back(L"F", L"11");
  names.emplace_back(L"F11", L"1");
  names.emplace_back(L"", L"");
  const CRoomsByName rooms(m_pProject.get());
  for (const auto& [szFloor, szRoom] : names)
    EXPECT_EQ(rooms.Find(szFloor, szRoom), m_pProject->GetRoom(szFloor, szRoom))
        << szFloor.GetString() << "/" << szRoom.GetString();
  EXPECT_EQ(CRoomsByName(nullptr).Find(L"F1", L"1"), nullptr);
}

TEST_F(RowTest, DamagedRowListReadsWhatIsThere) {
  CIDPEx tree;
  tree.SetSubValue(L"RowListContent", 2000000000);
  tree.SetSubValue(L"RowListContent\\Row1\\m_szSystemName", CString(L"B"));
  tree.SetSubValue(L"RowListContent\\Row4\\m_szSystemName", CString(L"E"));
  m_pProject->m_ListRowData.AddTail(new CRowData);
  m_pProject->ReadRowData(tree.GetSubItem(L"RowListContent"));
  ASSERT_EQ(m_pProject->m_ListRowData.GetCount(), 2);
  EXPECT_EQ(m_pProject->m_ListRowData.GetHead()->m_szSystemName, CString(L"B"));
  EXPECT_EQ(m_pProject->m_ListRowData.GetTail()->m_szSystemName, CString(L"E"));

  // No value: no rows.
  CIDPEx bare;
  bare.SetSubValue(L"RowListContent\\Row0\\m_szSystemName", CString(L"A"));
  m_pProject->ReadRowData(bare.GetSubItem(L"RowListContent"));
  EXPECT_EQ(m_pProject->m_ListRowData.GetCount(), 0);
  m_pProject->ReadRowData(nullptr);
  EXPECT_EQ(m_pProject->m_ListRowData.GetCount(), 0);
}

// A room whose two rows are in a system takes over another room's content:
// its other rows leave the system and the project before they are deleted,
// and the row being assigned stays.
TEST_F(RowTest, CopyingARoomOverRowsLeavesNoFreedRowBehind) {
  CRoom* pSource = m_pFirst->AddRoom();
  pSource->m_szRoomName = L"Source";
  pSource->m_szDryTemp = L"23";
  auto* pItem = new CParameterFood;
  pItem->m_szPeopleNum = L"5";
  pSource->m_ArrayItem.Add(pItem);
  CRoom* pTarget = m_pFirst->AddRoom();
  m_pProject->SetRowData(pSource, 1);
  m_pProject->SetRowData(pTarget, 2);
  m_pProject->SortRowDataNo();
  CUnitSystem* pSystem = NewSystem(L"A");
  for (POSITION pos = m_pProject->m_ListRowData.GetHeadPosition(); pos != nullptr;)
    pSystem->AddRowData(m_pProject->m_ListRowData.GetNext(pos));
  ASSERT_EQ(pSystem->GetRowDataCount(), 3);

  // The room copy alone: both rows of the target go.
  pTarget->CopyData(*pSource);
  EXPECT_EQ(pTarget->m_szRoomName, CString(L"Source"));
  EXPECT_EQ(pTarget->m_szDryTemp, CString(L"23"));
  ASSERT_EQ(pTarget->GetItemCount(), 1);
  EXPECT_EQ(pTarget->m_ArrayItem[0]->m_pRoom, pTarget);
  EXPECT_EQ(pTarget->m_ListLinkedRow.GetCount(), 0);
  EXPECT_EQ(ListText(), CString(L"1001/1"));
  EXPECT_EQ(pSystem->GetRowDataCount(), 1);
  EXPECT_EQ(m_pProject->GetExistDataNum(pTarget), 0);

  // Assignment of a row: its room copies the source row's room; the other
  // row of that room goes, the assigned row stays in the project, the system
  // and its room.
  m_pProject->SetRowData(pTarget, 2);
  m_pProject->SortRowDataNo();
  for (POSITION pos = m_pProject->m_ListRowData.GetHeadPosition(); pos != nullptr;) {
    CRowData* pRow = m_pProject->m_ListRowData.GetNext(pos);
    if (!pSystem->IsHaveRowData(pRow)) pSystem->AddRowData(pRow);
  }
  CRowData* pSourceRow = m_pProject->GetExistData(pSource);
  pSourceRow->m_szIUStyle = L"Wall";
  pSourceRow->m_nRowNo = 7;
  pSourceRow->m_Unit.m_szModel = L"IDU-22";
  CRowData* pAssigned = pTarget->m_ListLinkedRow.GetTail();
  *pAssigned = *pSourceRow;
  EXPECT_EQ(pAssigned->m_pRoom, pTarget);
  EXPECT_EQ(pAssigned->m_szIUStyle, CString(L"Wall"));
  EXPECT_EQ(pAssigned->m_nRowNo, 7);
  EXPECT_EQ(pAssigned->m_Unit.m_szModel, CString(L"IDU-22"));
  EXPECT_EQ(m_pProject->GetExistDataNum(pTarget), 1);
  EXPECT_NE(m_pProject->GetRowDataIndex(pAssigned), -1);
  EXPECT_TRUE(pSystem->IsHaveRowData(pAssigned));
  EXPECT_EQ(pSystem->GetRowDataCount(), 2);
  ASSERT_EQ(pTarget->m_ListLinkedRow.GetCount(), 1);
  EXPECT_EQ(pTarget->m_ListLinkedRow.GetHead(), pAssigned);

  // Rows of one room, or without a room, copy no room.
  m_pProject->SetRowData(pSource, 2);
  m_pProject->SortRowDataNo();
  *m_pProject->m_ListRowData.GetHead() = *m_pProject->GetExistData(pSource);
  EXPECT_EQ(m_pProject->GetExistDataNum(pSource), 2);
  CRowData loose;
  loose = *pAssigned;
  EXPECT_EQ(loose.m_szIUStyle, CString(L"Wall"));
  EXPECT_EQ(loose.m_pRoom, nullptr);
  EXPECT_EQ(m_pProject->GetExistDataNum(pTarget), 1);
}

// The memory of a project's rows is made ready by another thread while the
// file is read (it writes each page once): rows made meanwhile, straight
// into the pages it is at, keep every value they are given, as the record
// of a row made apart from them shows. The rows are made on a thread of
// their own, which keeps no rooms of rows deleted before.
TEST(RowRooms, RowsMadeWhileTheirMemoryIsMadeReadyKeepTheirValues) {
  constexpr int kRows = 4000;  // 12 MB of rows
  auto fill = [](CRowData& row, int i) {
    row.m_nRowNo = i;
    row.m_szSystemName.Format(L"System %d", i);
    row.m_szCoolLoad.Format(L"%d.5", i);
    row.m_Unit.m_szModel.Format(L"Model of row %d", i);
    row.m_Unit.m_dbCoolRTC = i;
    row.m_Unit.m_nNoise[6] = i;
    row.m_szRH.Format(L"%d", i % 100);
  };
  auto record = [](CRowData& row) {
    CIDPRecordWriter writer;
    writer.SetValue(CString());
    row.WriteRecord(writer);
    std::vector<unsigned char> bytes;
    writer.Encode(bytes);
    return bytes;
  };
  std::vector<int> differing;
  std::thread reader([&] {
    modelrooms::Expect(std::size_t{16} << 20);
    std::vector<std::unique_ptr<CRowData>> rows;
    for (int i = 0; i < kRows; i++) {
      rows.push_back(std::make_unique<CRowData>());
      fill(*rows.back(), i);
    }
    for (int i = 0; i < kRows; i++) {
      std::vector<CRowData> apart(1);
      fill(apart.front(), i);
      if (record(*rows[static_cast<size_t>(i)]) != record(apart.front())) differing.push_back(i);
    }
  });
  reader.join();
  EXPECT_EQ(differing, std::vector<int>{});
}

}  // namespace
