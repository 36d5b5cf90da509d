// Floors and rooms: numbering, estimated and detailed loads, floor sums,
// copies, and the floor, room and item records with damaged counts and
// missing children.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "IDPEx.h"
#include "LoadItems.h"
#include "ModelBuilding.h"
#include "Project.h"

namespace {

class RoomTest : public ::testing::Test {
 protected:
  // Each test gets a fresh project. Rooms take the load method from the current project even when
  // they belong to no floor, so it has to exist before a room calculates.
  void SetUp() override { m_pProject = std::make_unique<CProject>(); }

  CFloor* NewFloor(int nNo, const wchar_t* szName) { return AddTestFloor(*m_pProject, nNo, szName); }

  // With m_szK fixed at "1" the load is simply area times temperature difference. Area 10 with
  // differences 5 and 8 gives 50 W in every hour and 80 W for heating. The item goes into the
  // room's array and also points back to the room.
  static CParameterGround* AddGround(CRoom* pRoom, const wchar_t* szArea, const wchar_t* szSummer,
                                     const wchar_t* szWinter) {
    auto* pItem = new CParameterGround;
    pItem->m_szArea = szArea;
    pItem->m_szK = L"1";
    pItem->m_szSummerDifferentTemp = szSummer;
    pItem->m_szWinterDifferentTemp = szWinter;
    pItem->m_pRoom = pRoom;
    pRoom->m_ArrayItem.Add(pItem);
    return pItem;
  }

  // The load is people times 10 W, so 3 people give 30 W. Only sensible heat is set, which makes
  // the total equal to the sensible part, and nothing is added to heating.
  static CParameterFood* AddFood(CRoom* pRoom, const wchar_t* szPeople) {
    auto* pItem = new CParameterFood;
    pItem->m_szPeopleNum = szPeople;
    pItem->m_szPrecentCo = L"1";
    pItem->m_szSensibleHeat = L"10";
    pItem->m_pRoom = pRoom;
    pRoom->m_ArrayItem.Add(pItem);
    return pItem;
  }

  std::unique_ptr<CProject> m_pProject;
};

// The defaults are not uniform: the cooling index and the estimate area start as "0", the heating
// index as an empty text. The record tests below depend on which fields start with a text.
TEST_F(RoomTest, NewRoomDefaults) {
  CRoom room;
  EXPECT_EQ(room.m_szWetTemp, CString(L"18"));
  EXPECT_EQ(room.m_szDryTemp, CString(L"20"));
  EXPECT_EQ(room.m_szHeight, CString(L"10"));
  EXPECT_EQ(room.m_bLoadCalculate, 1);
  EXPECT_EQ(room.m_szIndex, CString(L"0"));
  EXPECT_EQ(room.m_szEstimateArea, CString(L"0"));
  EXPECT_TRUE(room.m_szHeatIndex.IsEmpty());
  EXPECT_EQ(room.GetItemCount(), 0);
  EXPECT_EQ(room.nStyle, 0);
}

// Room numbers are the floor number times 1000 plus a counter from 1, so floor 2 starts at 2001.
TEST_F(RoomTest, AddRoomTakesTheSmallestFreeNumberOfTheFloor) {
  CFloor* pSecond = NewFloor(2, L"F2");
  pSecond->AddRoom()->m_szRoomNo = L"2001";
  CRoom* pThird = pSecond->AddRoom();
  // AddRoom had given this room 2002, and only the text is changed here. The next room gets 2002,
  // so the search for a free number goes by m_szRoomNo.
  pThird->m_szRoomNo = L"2003";
  CRoom* pNew = pSecond->AddRoom();
  EXPECT_EQ(pNew->m_nRoomNo, 2002);
  EXPECT_EQ(pNew->m_szRoomNo, CString(L"2002"));
  EXPECT_EQ(pNew->m_pFloor, pSecond);
  // 2001, 2002 and 2003 are taken by now, so the next free number is 2004.
  EXPECT_EQ(pSecond->AddRoom()->m_szRoomNo, CString(L"2004"));
  EXPECT_EQ(pSecond->IsHaveRoomNo(2003), 1);
  EXPECT_EQ(pSecond->IsHaveRoomNo(2005), 0);

  CFloor* pGround = NewFloor(0, L"G");
  // On floor 0 the thousands vanish: 0 * 1000 + 1 is written as "1", without leading zeros.
  EXPECT_EQ(pGround->AddRoom()->m_szRoomNo, CString(L"1"));
  EXPECT_EQ(pGround->GetFreeRoomNo(), 2);
}

TEST_F(RoomTest, DeleteRoomByNameMatchesTheNumberText) {
  CFloor* pFloor = NewFloor(1, L"F1");
  CRoom* pFirst = pFloor->AddRoom();
  // The names are crossed on purpose. This room has number 1001 and is named "1002", while the
  // second has number 1002 and is named "Office", so a match by name would delete the wrong room.
  pFirst->m_szRoomName = L"1002";
  CRoom* pSecond = pFloor->AddRoom();
  pSecond->m_szRoomName = L"Office";
  // Both rooms get rows, so that the deletion can be seen to take the rows of one room and leave
  // those of the other.
  m_pProject->SetRowData(pSecond, 2);
  m_pProject->SetRowData(pFirst, 1);

  pFloor->DeleteRoomByName(L"Office");  // a name, not a number: nothing
  pFloor->DeleteRoomByName(L"1003");
  EXPECT_EQ(pFloor->GetRoomCount(), 2);

  pFloor->DeleteRoomByName(L"1002");  // the second room, whose name is "Office"
  ASSERT_EQ(pFloor->GetRoomCount(), 1);
  EXPECT_EQ(pFloor->GetRoom(0), pFirst);
  // Its rows went with it.
  ASSERT_EQ(m_pProject->m_ListRowData.GetCount(), 1);
  EXPECT_EQ(m_pProject->m_ListRowData.GetHead()->m_pRoom, pFirst);
}

// A new project starts with m_nLoadCalculation 1, the estimated method, so nothing has to be
// switched here.
TEST_F(RoomTest, EstimatedLoads) {
  const struct {
    int bLoadCalculate;
    const wchar_t *szIndex, *szHeatIndex, *szArea, *szLoad;
    const wchar_t *szExpectedLoad, *szExpectedHeat;
    double dbExpectedHour;  // every hour of m_dbHourLoad
  } cases[] = {
      {1, L"150", L"", L"20", L"", L"3000", L"0", 0},
      {1, L"150", L"120", L"20", L"", L"3000", L"2400", 0},
      {1, L"85.5", L"x", L"12", L"", L"1026", L"0", 0},
      {1, L"", L"", L"", L"", L"0", L"0", 0},
      // Entered load: the hours take it, the texts stay.
      {0, L"150", L"120", L"20", L"4321.5", L"4321.5", L"heat", 4321.5},
      {0, L"150", L"120", L"20", L"", L"", L"heat", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CStringA(c.szIndex).GetString());
    CRoom room;
    room.m_bLoadCalculate = c.bLoadCalculate;
    room.m_szIndex = c.szIndex;
    room.m_szHeatIndex = c.szHeatIndex;
    room.m_szEstimateArea = c.szArea;
    room.m_szLoad = c.szLoad;
    // The word is a marker: a computed heating load replaces it, and an entered load leaves it
    // standing.
    room.m_szHeatLoad = L"heat";
    AddGround(&room, L"10", L"5", L"8");  // items take no part in the estimate
    // The estimate is index times area: 150 * 20 = 3000, 120 * 20 = 2400 for heating and 85.5 * 12
    // = 1026. Empty texts and texts like "x" count as 0. A computed estimate leaves the hours at
    // 0; only an entered load fills them.
    room.Calculate();
    EXPECT_EQ(room.m_szLoad, CString(c.szExpectedLoad));
    EXPECT_EQ(room.m_szHeatLoad, CString(c.szExpectedHeat));
    for (int h = 0; h < 24; h++) EXPECT_EQ(room.m_dbHourLoad[h], c.dbExpectedHour);
  }
}

TEST_F(RoomTest, DetailedLoadSumsTheItems) {
  // 0 selects the detailed method, in which the items decide and the estimate fields play no part.
  m_pProject->m_nLoadCalculation = 0;
  CRoom empty;
  // The old text shows that a room without items is written as "0" and does not keep its last
  // result.
  empty.m_szLoad = L"old";
  empty.Calculate();
  EXPECT_EQ(empty.m_szLoad, CString(L"0"));
  EXPECT_EQ(empty.m_szHeatLoad, CString(L"0"));
  EXPECT_EQ(empty.m_szSensibleLoad, CString(L"0"));

  CRoom room;
  AddGround(&room, L"10", L"5", L"8");  // 50 W every hour, heating 80 W
  AddGround(&room, L"4", L"2.5", L"6");  // 10 W, heating 24 W
  AddFood(&room, L"3");                  // 30 W total and sensible
  room.m_ArrayItem.Add(nullptr);         // a null slot counts for nothing
  auto* pBody = new CParameterBody;
  pBody->m_pRoom = &room;
  room.m_ArrayItem.Add(pBody);  // no people: nothing
  room.Calculate();
  for (int h = 0; h < 24; h++) {
    // The total is 50 + 10 + 30 = 90 W. Only the food item has a sensible part, so the ground
    // items are missing from the 30 W below.
    EXPECT_NEAR(room.m_dbHourLoad[h], 90, 1e-9);
    EXPECT_NEAR(room.m_dbHourSensibleLoad[h], 30, 1e-9);
  }
  EXPECT_EQ(room.m_szLoad, CString(L"90"));
  // Heating is 80 + 24 = 104 W; the food item adds nothing to it.
  EXPECT_EQ(room.m_szHeatLoad, CString(L"104"));
  EXPECT_EQ(room.m_szSensibleLoad, CString(L"30"));

  // Negative hours: the peak is searched from 0.
  CRoom cold;
  AddGround(&cold, L"10", L"-3", L"1");
  cold.Calculate();
  // The hour itself keeps its negative value, 10 * -3 = -30. Only the peak written to m_szLoad
  // stops at 0.
  EXPECT_EQ(cold.m_dbHourLoad[0], -30);
  EXPECT_EQ(cold.m_szLoad, CString(L"0"));
}

TEST_F(RoomTest, FloorSumsItsRooms) {
  m_pProject->m_nLoadCalculation = 0;
  CFloor* pFloor = NewFloor(1, L"F1");
  AddGround(pFloor->AddRoom(), L"10", L"5", L"8");
  CRoom* pSecond = pFloor->AddRoom();
  AddFood(pSecond, L"2");
  pSecond->m_dbHourLoad2[5] = 7;  // summed though nothing computes it
  pFloor->m_szLoad = L"kept";
  // The floor has its rooms calculated first and then adds their hours: 50 W of ground and 2 * 10
  // W of food make 70. That is why the second room's text reads "20" below, though the test never
  // calculates that room itself.
  pFloor->Calculate();
  for (int h = 0; h < 24; h++) {
    EXPECT_NEAR(pFloor->m_dbHourLoad[h], 70, 1e-9);
    EXPECT_EQ(pFloor->m_dbHourLoad2[h], h == 5 ? 7 : 0);
  }
  // Only the hour arrays of the floor are results here; its load text is left alone.
  EXPECT_EQ(pFloor->m_szLoad, CString(L"kept"));
  EXPECT_EQ(pSecond->m_szLoad, CString(L"20"));

  // Estimated method: the entered loads of the rooms add up.
  m_pProject->m_nLoadCalculation = 1;
  for (CRoom* pRoom : pFloor->m_ArrayRoom) {
    pRoom->m_bLoadCalculate = 0;
    pRoom->m_szLoad = L"1000";
  }
  pFloor->Calculate();
  // Two rooms with 1000 each give 2000. The 70 from the first run is not in it, so the sums start
  // from 0 on each call.
  EXPECT_EQ(pFloor->m_dbHourLoad[12], 2000);
}

TEST_F(RoomTest, CopiesTakeInputsAndNumberRoomsAfresh) {
  CFloor* pSource = NewFloor(1, L"F1");
  CRoom* pA = pSource->AddRoom();
  pA->m_szRoomName = L"Lab";
  pA->m_szArea = L"35";
  pA->m_szLoad = L"4200";
  pA->m_szHeatLoad = L"3100";
  pA->m_szWetTemp = L"17";
  pA->m_szDryTemp = L"22";
  pA->m_szHeight = L"4";
  pA->m_bLoadCalculate = 0;
  pA->m_szIndex = L"120";
  pA->m_szEstimateArea = L"35";
  pA->m_szHeatIndex = L"90";
  // The source item is calculated so that it holds results. Only then do the checks for empty
  // results in the copy prove anything.
  AddGround(pA, L"10", L"5", L"8")->Calculate();
  auto* pLight = new CParameterLight;
  pLight->m_szPower = L"300";
  // Each hour gets its own value, so a schedule copied only in part or shifted would show.
  for (int h = 0; h < 24; h++) pLight->m_dbTime[h] = h;
  pA->m_ArrayItem.Add(pLight);
  auto* pOdd = new CParameterBase;  // a type that is not copied
  pOdd->nStyle = 13;
  pA->m_ArrayItem.Add(pOdd);
  pSource->AddRoom()->m_szRoomName = L"Store";
  pSource->m_szArea = L"80";
  pSource->m_szLoad = L"9000";

  CFloor* pTarget = NewFloor(3, L"F3");
  CRoom* pOld = pTarget->AddRoom();
  m_pProject->SetRowData(pOld, 2);
  // Copying replaces the target's rooms but keeps its name and floor number. The old room goes
  // before the new ones are numbered, which is why they start at 3001 again and not at 3002.
  pTarget->CopyFrom(pSource);

  EXPECT_EQ(pTarget->m_szName, CString(L"F3"));
  EXPECT_EQ(pTarget->m_nFloorNo, 3);
  EXPECT_EQ(pTarget->m_szArea, CString(L"80"));
  EXPECT_EQ(pTarget->m_szLoad, CString(L"9000"));
  EXPECT_EQ(m_pProject->m_ListRowData.GetCount(), 0);  // the old room's rows went with it
  ASSERT_EQ(pTarget->GetRoomCount(), 2);
  CRoom* pCopy = pTarget->GetRoom(0);
  EXPECT_EQ(pCopy->m_pFloor, pTarget);
  EXPECT_EQ(pCopy->m_szRoomNo, CString(L"3001"));
  EXPECT_EQ(pTarget->GetRoom(1)->m_szRoomNo, CString(L"3002"));
  EXPECT_EQ(pTarget->GetRoom(1)->m_szRoomName, CString(L"Store"));
  EXPECT_EQ(pCopy->m_szRoomName, CString(L"Lab"));
  EXPECT_EQ(pCopy->m_szArea, CString(L"35"));
  EXPECT_EQ(pCopy->m_szLoad, CString(L"4200"));
  EXPECT_EQ(pCopy->m_szHeatLoad, CString(L"3100"));
  EXPECT_EQ(pCopy->m_szWetTemp, CString(L"17"));
  EXPECT_EQ(pCopy->m_szDryTemp, CString(L"22"));
  EXPECT_EQ(pCopy->m_szHeight, CString(L"10"));  // the height is not copied
  EXPECT_EQ(pCopy->m_bLoadCalculate, 0);
  EXPECT_EQ(pCopy->m_szIndex, CString(L"120"));
  EXPECT_EQ(pCopy->m_szEstimateArea, CString(L"35"));
  EXPECT_EQ(pCopy->m_szHeatIndex, CString(L"90"));
  ASSERT_EQ(pCopy->GetItemCount(), 2);  // type 13 left out
  auto* pGround = dynamic_cast<CParameterGround*>(pCopy->m_ArrayItem[0]);
  ASSERT_NE(pGround, nullptr);
  EXPECT_EQ(pGround->m_szSummerDifferentTemp, CString(L"5"));
  // The copied item must point to its new room; a pointer to the source room would break once that
  // room is deleted.
  EXPECT_EQ(pGround->m_pRoom, pCopy);
  EXPECT_EQ(pGround->m_dbHourLoad[0], 0.0);  // results are not copied
  EXPECT_TRUE(pGround->m_szLoad.IsEmpty());
  auto* pLightCopy = dynamic_cast<CParameterLight*>(pCopy->m_ArrayItem[1]);
  ASSERT_NE(pLightCopy, nullptr);
  EXPECT_EQ(pLightCopy->m_szPower, CString(L"300"));
  EXPECT_EQ(pLightCopy->m_dbTime[23], 23.0);

  // A room copied onto itself, and a floor onto itself, keep everything.
  pCopy->CopyData(*pCopy);
  EXPECT_EQ(pCopy->GetItemCount(), 2);
  // CopyFrom drops the target's old rooms, so a floor copied onto itself would lose its source if
  // this case were not kept apart.
  pTarget->CopyFrom(pTarget);
  EXPECT_EQ(pTarget->GetRoomCount(), 2);
}

// ---------------------------------------------------------------------------
// Records

TEST_F(RoomTest, FloorsRoomsAndItemsRoundTrip) {
  CFloor* pFloor = NewFloor(2, L"Second");
  pFloor->m_szArea = L"300";
  CRoom* pRoom = pFloor->AddRoom();
  pRoom->m_szRoomName = L"Meeting";
  pRoom->m_szArea = L"42";
  pRoom->m_szWetTemp = L"19";
  pRoom->m_szDryTemp = L"24";
  // The decimal comma shows that the height is carried as text: reading it as a number on the way
  // could change it.
  pRoom->m_szHeight = L"3,2";
  pRoom->m_bLoadCalculate = 0;
  pRoom->m_szLoad = L"5100";
  pRoom->m_szHeatLoad = L"2900";
  pRoom->m_szSensibleLoad = L"not written";
  pRoom->m_szIndex = L"140";
  pRoom->m_szEstimateArea = L"40";
  pRoom->m_szHeatIndex = L"75";
  AddGround(pRoom, L"42", L"3", L"9");
  pRoom->m_ArrayItem.Add(nullptr);  // its number stays free
  AddFood(pRoom, L"12");
  pFloor->AddRoom()->m_szRoomName = L"Hall";

  CIDPEx tree;
  // The node has to exist before GetSubItem can hand it to SaveData, so it is made with an empty
  // value first.
  tree.SetSubValue(L"Floor", CString());
  pFloor->SaveData(tree.GetSubItem(L"Floor"));
  int nDetail = 0;
  EXPECT_TRUE(tree.GetSubValue(L"Floor\\RoomNum\\0\\Detail", nDetail));
  // The count is the size of the array, not the number of items written. Item numbers are array
  // positions, so Item1 is missing and Item2 keeps its number.
  EXPECT_EQ(nDetail, 3);  // the null slot counts
  EXPECT_NE(tree.GetSubItem(L"Floor\\RoomNum\\0\\Detail\\Item0"), nullptr);
  EXPECT_EQ(tree.GetSubItem(L"Floor\\RoomNum\\0\\Detail\\Item1"), nullptr);
  EXPECT_NE(tree.GetSubItem(L"Floor\\RoomNum\\0\\Detail\\Item2"), nullptr);
  CString szChild;
  EXPECT_TRUE(tree.GetSubValue(L"Floor\\RoomNum\\1", szChild));
  // Each room node carries its own index as its value, with the fields below it.
  EXPECT_EQ(szChild, CString(L"1"));
  EXPECT_FALSE(tree.IsSubKeyExists(L"Floor\\RoomNum\\0\\m_szSensibleLoad"));

  CFloor read;
  read.ReadData(tree.GetSubItem(L"Floor"));
  EXPECT_EQ(read.m_nFloorNo, 2);
  EXPECT_EQ(read.m_szName, CString(L"Second"));
  EXPECT_EQ(read.m_szArea, CString(L"300"));
  ASSERT_EQ(read.GetRoomCount(), 2);
  CRoom* pRead = read.GetRoom(0);
  // The pointer back to the floor is not part of the record; reading sets it to the floor that was
  // read into.
  EXPECT_EQ(pRead->m_pFloor, &read);
  EXPECT_EQ(pRead->m_nRoomNo, 2001);
  EXPECT_EQ(pRead->m_szRoomNo, CString(L"2001"));
  EXPECT_EQ(pRead->m_szRoomName, CString(L"Meeting"));
  EXPECT_EQ(pRead->m_szArea, CString(L"42"));
  EXPECT_EQ(pRead->m_szWetTemp, CString(L"19"));
  EXPECT_EQ(pRead->m_szDryTemp, CString(L"24"));
  EXPECT_EQ(pRead->m_szHeight, CString(L"3,2"));
  EXPECT_EQ(pRead->m_bLoadCalculate, 0);
  EXPECT_EQ(pRead->m_szLoad, CString(L"5100"));
  EXPECT_EQ(pRead->m_szHeatLoad, CString(L"2900"));
  EXPECT_TRUE(pRead->m_szSensibleLoad.IsEmpty());
  EXPECT_EQ(pRead->m_szIndex, CString(L"140"));
  EXPECT_EQ(pRead->m_szEstimateArea, CString(L"40"));
  EXPECT_EQ(pRead->m_szHeatIndex, CString(L"75"));
  // Reading closes the gap left by the null slot: Item2 of the record becomes element 1 of the
  // array.
  ASSERT_EQ(pRead->GetItemCount(), 2);
  EXPECT_EQ(pRead->m_ArrayItem[0]->nStyle, 3);
  EXPECT_EQ(pRead->m_ArrayItem[1]->nStyle, 10);
  EXPECT_EQ(pRead->m_ArrayItem[1]->m_pRoom, pRead);
  // The cast is unchecked and relies on type 10 being the food item, which the check of nStyle
  // above covers.
  EXPECT_EQ(static_cast<CParameterFood*>(pRead->m_ArrayItem[1])->m_szPeopleNum, CString(L"12"));
  EXPECT_EQ(read.GetRoom(1)->m_szRoomName, CString(L"Hall"));
  EXPECT_EQ(read.GetRoom(1)->GetItemCount(), 0);
}

TEST_F(RoomTest, DamagedRecordsReadWhatIsThere) {
  CIDPEx tree;
  // A floor that claims two thousand million rooms and holds children 0 and 2.
  tree.SetSubValue(L"Floor\\m_nFloorNo", 4);
  // The count is only a claim. Child 1 is missing as well, so reading must neither trust the
  // number nor stop at the first gap.
  tree.SetSubValue(L"Floor\\RoomNum", 2000000000);
  tree.SetSubValue(L"Floor\\RoomNum\\0\\m_szRoomNo", CString(L"4001"));
  tree.SetSubValue(L"Floor\\RoomNum\\2\\m_szRoomNo", CString(L"4003"));
  // Room 4001: "Detail" claims 9 items, holds a ground item, a people item
  // whose schedule has 23 values, an item of type 13 and one without a type.
  tree.SetSubValue(L"Floor\\RoomNum\\0\\Detail", 9);
  tree.SetSubValue(L"Floor\\RoomNum\\0\\Detail\\Item0\\nStyle", 3);
  tree.SetSubValue(L"Floor\\RoomNum\\0\\Detail\\Item0\\m_szArea", CString(L"6"));
  tree.SetSubValue(L"Floor\\RoomNum\\0\\Detail\\Item3\\nStyle", 5);
  // A schedule needs 24 values, one for each hour. With 23 the whole item is left out.
  tree.SetSubValue(L"Floor\\RoomNum\\0\\Detail\\Item3\\Time", CString(L"1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,"));
  tree.SetSubValue(L"Floor\\RoomNum\\0\\Detail\\Item4\\nStyle", 13);
  tree.SetSubValue(L"Floor\\RoomNum\\0\\Detail\\Item5\\m_szArea", CString(L"2"));
  // Room 4003 has no "EstimateNum" and no "Detail".
  tree.SetSubValue(L"Floor\\RoomNum\\2\\m_szIndex", CString(L"ignored"));

  const auto start = std::chrono::steady_clock::now();
  CFloor floor;
  floor.ReadData(tree.GetSubItem(L"Floor"));
  // Trying each of the claimed child numbers in turn would take far longer than this. The limit is
  // wide enough not to fail on a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(floor.m_nFloorNo, 4);
  ASSERT_EQ(floor.GetRoomCount(), 2);
  EXPECT_EQ(floor.GetRoom(0)->m_szRoomNo, CString(L"4001"));
  EXPECT_EQ(floor.GetRoom(1)->m_szRoomNo, CString(L"4003"));
  // Of the four items only the ground item is kept. The short schedule, type 13 and the item
  // without a type are each dropped, and the items around them are still read.
  ASSERT_EQ(floor.GetRoom(0)->GetItemCount(), 1);
  EXPECT_EQ(static_cast<CParameterGround*>(floor.GetRoom(0)->m_ArrayItem[0])->m_szArea, CString(L"6"));
  EXPECT_EQ(floor.GetRoom(1)->GetItemCount(), 0);
  // Without "EstimateNum" the estimate keeps its texts; missing text keys are empty.
  EXPECT_EQ(floor.GetRoom(1)->m_szIndex, CString(L"0"));
  EXPECT_EQ(floor.GetRoom(1)->m_szEstimateArea, CString(L"0"));
  // A new room has "20" here, so empty means that a missing text key overwrites the default. A
  // missing whole number does not.
  EXPECT_TRUE(floor.GetRoom(1)->m_szDryTemp.IsEmpty());
  EXPECT_EQ(floor.GetRoom(1)->m_bLoadCalculate, 1);  // a missing int keeps its value

  // A floor without "RoomNum" has no rooms; a null item reads nothing.
  CIDPEx bare;
  bare.SetSubValue(L"Floor\\m_szName", CString(L"Roof"));
  CFloor roof;
  roof.ReadData(bare.GetSubItem(L"Floor"));
  EXPECT_EQ(roof.m_szName, CString(L"Roof"));
  EXPECT_EQ(roof.GetRoomCount(), 0);
  // Without a record the call must simply return; there is no node to look up keys in.
  roof.ReadData(nullptr);
  CRoom room;
  room.ReadData(nullptr);
  // This differs from a record with missing keys: with no record at all even the texts keep their
  // defaults.
  EXPECT_EQ(room.m_szDryTemp, CString(L"20"));
}

}  // namespace
