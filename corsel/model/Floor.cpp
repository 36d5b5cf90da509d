/*
 * Keeps the floors and rooms of a building, works out their loads and moves them to and from the
 * project file. Calculation runs from floor to room to load item, and the hourly arrays are summed
 * on the way back; saving nests its records in the same way. The rows that use a room belong to
 * the project, so deleting a room, or copying over it, first has the project drop them. These
 * steps go through g_pProject, which may be null.
 */
#include "Floor.h"

#include "IDPEx.h"
#include "IDPRecord.h"
#include "ListChildren.h"
#include "LoadItems.h"
#include "NumberedKey.h"
#include "Numbers.h"
#include "Project.h"

namespace {

// Rounds to a whole number and gives it as text, so 1234.6 becomes "1235".
CString WholeWatts(double dbValue) {
  CString szText;
  szText.Format(L"%.0f", dbValue);
  return szText;
}

void AddHours(double* pTarget, const double* pSource) {
  for (int h = 0; h < 24; h++) pTarget[h] += pSource[h];
}

// The project's rows of a room taken out of every system and deleted.
void DeleteRowsOf(CRoom* pRoom) {
  if (g_pProject != nullptr) g_pProject->DeleteRowData(pRoom);
}

// 1 (estimated) without a project, as a new project has it.
int LoadCalculationMethod() { return g_pProject != nullptr ? g_pProject->m_nLoadCalculation : 1; }

}  // namespace

// ---------------------------------------------------------------------------
// CRoom

CRoom::CRoom() : m_szWetTemp(L"18"), m_szDryTemp(L"20"), m_szHeight(L"10"), m_szIndex(L"0"), m_szEstimateArea(L"0") {}

CRoom::~CRoom() {
  // Units copied from a row keep the row's room; none may keep it past here.
  if (g_pProject != nullptr) g_pProject->ForgetRoom(this);
  DeleteAllItems();
  m_ListLinkedRow.RemoveAll();
}

void CRoom::DeleteAllItems() {
  for (CParameterBase* pItem : m_ArrayItem) delete pItem;
  m_ArrayItem.RemoveAll();
}

double CRoom::GetEstimateLoad() const { return __tstof(m_szIndex) * __tstof(m_szEstimateArea); }

double CRoom::GetEstimateHeatLoad() const { return __tstof(m_szHeatIndex) * __tstof(m_szEstimateArea); }

void CRoom::Calculate() {
  // The estimated method leaves through the return below and does not touch the load items.
  if (LoadCalculationMethod() == 1) {
    if (m_bLoadCalculate != 0) {
      // An index of "150" and an estimate area of "20" give the load text "3000".
      m_szLoad.Format(L"%0.0f", GetEstimateLoad());
      m_szHeatLoad.Format(L"%0.0f", GetEstimateHeatLoad());
    } else {
      // Here the entered text is the input and stays as it is; only the hourly array is filled
      // from it.
      const double dbLoad = __tstof(m_szLoad);
      for (int h = 0; h < 24; h++) m_dbHourLoad[h] = dbLoad;
    }
    return;
  }
  // The items are added onto these arrays, so without the reset each further calculation would
  // pile its loads on top of the last.
  for (int h = 0; h < 24; h++) {
    m_dbHourLoad[h] = 0.0;
    m_dbHourSensibleLoad[h] = 0.0;
  }
  double dbHeat = 0.0;
  for (CParameterBase* pItem : m_ArrayItem) {
    if (pItem == nullptr) continue;
    // An item has to be calculated before its arrays and heating text are added, or the room would
    // sum the values of its previous run.
    pItem->Calculate();
    AddHours(m_dbHourLoad, pItem->m_dbHourLoad);
    AddHours(m_dbHourSensibleLoad, pItem->m_dbHourSensibleLoad);
    dbHeat += __tstof(pItem->m_szHeatLoad);
  }
  // Written last, when the arrays hold the sums of all items. The detailed method replaces any
  // load entered by hand. Heating is summed from the item texts without an hourly profile: "300"
  // and "450" give "750".
  m_szLoad = WholeWatts(GetMaxLoad());
  m_szHeatLoad = WholeWatts(dbHeat);
  m_szSensibleLoad = WholeWatts(GetMaxSensibleLoad());
}

void CRoom::CopyData(const CRoom& source, CRowData* pKeepRow) {
  // Copying a room onto itself would delete its load items before they could be copied.
  if (&source == this) return;
  m_szRoomName = source.m_szRoomName;
  m_szArea = source.m_szArea;
  m_szLoad = source.m_szLoad;
  m_szWetTemp = source.m_szWetTemp;
  m_szDryTemp = source.m_szDryTemp;
  m_szHeatLoad = source.m_szHeatLoad;
  m_bLoadCalculate = source.m_bLoadCalculate;

  // The project and its systems hold these rows too: they let go of each one
  // before it is deleted. The row being assigned (pKeepRow) stays.
  CList<CRowData*, CRowData*> rows;
  // The loop works on a copy of the list, and the room's own list is emptied first, so nothing
  // that happens to that list while rows are deleted can upset the walk.
  rows.AddTail(&m_ListLinkedRow);
  m_ListLinkedRow.RemoveAll();
  for (POSITION pos = rows.GetHeadPosition(); pos != nullptr;) {
    CRowData* pRow = rows.GetNext(pos);
    if (pRow == nullptr) continue;
    if (pRow == pKeepRow) {
      m_ListLinkedRow.AddTail(pRow);
      continue;
    }
    if (g_pProject != nullptr) g_pProject->DeleteOneRowData(pRow);
    else delete pRow;
  }

  DeleteAllItems();
  m_szEstimateArea = source.m_szEstimateArea;
  m_szHeatIndex = source.m_szHeatIndex;
  m_szIndex = source.m_szIndex;
  for (const CParameterBase* pSourceItem : source.m_ArrayItem) {
    CParameterBase* pItem = CopyLoadItem(pSourceItem);
    if (pItem == nullptr) continue;
    // The copy belongs to this room from here on, so its back pointer has to name this room and
    // not the source.
    pItem->m_pRoom = this;
    m_ArrayItem.Add(pItem);
  }
}

// Compares addresses, so only the record embedded in a row is found, not an equal copy of it. Null
// rows and rows without a positive number still take up a position: with row numbers 0, 4 and 5,
// the unit of the last row gives 3.
int CRoom::GetUnitIndex(const CUnit* pUnit) const {
  int nIndex = 1;
  for (POSITION pos = m_ListLinkedRow.GetHeadPosition(); pos != nullptr; nIndex++) {
    const CRowData* pRow = m_ListLinkedRow.GetNext(pos);
    if (pRow != nullptr && pRow->m_nRowNo > 0 && &pRow->m_Unit == pUnit) return nIndex;
  }
  return 1;
}

void CRoom::SaveData(CIDPEx* pItem) const {
  if (pItem == nullptr) return;
  CIDPRecordWriter record;
  WriteRecord(record);
  record.WriteInto(pItem);
}

// The keys in the order the file holds them (ASCII order): nothing to sort.
void CRoom::WriteRecord(CIDPRecordWriter& record) const {
  // A new key has to go in at its ASCII place to keep the order: capitals come before "m_", and
  // "m_szHeatLoad" before "m_szHeight".
  if (GetItemCount() == 0) {
    record.SetSubValue(L"Detail"_key, 0);
  } else {
    // The load items below their count, each a record of its own; a missing
    // item leaves its number free.
    CIDPRecordWriter detail, item;
    // The count includes null slots: with items at 0 and 2 and null at 1, the value is 3 and only
    // numbers 0 and 2 are written.
    detail.SetValue(GetItemCount());
    for (int i = 0; i < GetItemCount(); i++) {
      if (m_ArrayItem[i] == nullptr) continue;
      item.Clear();
      item.SetValue(CString());
      WriteLoadItem(m_ArrayItem[i], item);
      detail.SetSubRecord(NumberedKey(L"Item", i), item);
    }
    record.SetSubRecord(L"Detail"_key, detail);
  }
  {
    [[gnu::tls_model("initial-exec")]] thread_local CIDPRecordWriter estimate;  // its memory kept from room to room
    // The writer outlives the call, so it still holds the previous room's estimate until it is
    // cleared.
    estimate.Clear();
    estimate.SetValue(CString());
    estimate.SetSubValue(L"m_szArea"_key, m_szEstimateArea);
    estimate.SetSubValue(L"m_szHeatIndex"_key, m_szHeatIndex);
    estimate.SetSubValue(L"m_szIndex"_key, m_szIndex);
    record.SetSubRecord(L"EstimateNum"_key, estimate);
  }
  record.SetSubValue(L"m_bLoadCalculate"_key, m_bLoadCalculate);
  record.SetSubValue(L"m_nRoomNo"_key, m_nRoomNo);
  record.SetSubValue(L"m_szArea"_key, m_szArea);
  record.SetSubValue(L"m_szDryTemp"_key, m_szDryTemp);
  record.SetSubValue(L"m_szHeatLoad"_key, m_szHeatLoad);
  record.SetSubValue(L"m_szHeight"_key, m_szHeight);
  record.SetSubValue(L"m_szLoad"_key, m_szLoad);
  record.SetSubValue(L"m_szRoomName"_key, m_szRoomName);
  record.SetSubValue(L"m_szRoomNo"_key, m_szRoomNo);
  record.SetSubValue(L"m_szWetTemp"_key, m_szWetTemp);
}

void CRoom::ReadData(CIDPEx* pItem) {
  m_ListLinkedRow.RemoveAll();
  if (pItem != nullptr) ReadRecord(CIDPRecordReader(pItem));
}

void CRoom::ReadRecord(const CIDPRecordReader& record) {
  // Only the links are dropped; the rows themselves are the project's.
  m_ListLinkedRow.RemoveAll();
  if (!record) return;
  record.GetSubValue(L"m_nRoomNo"_key, m_nRoomNo);
  record.GetSubValue(L"m_szRoomNo"_key, m_szRoomNo);
  record.GetSubValue(L"m_szRoomName"_key, m_szRoomName);
  record.GetSubValue(L"m_szArea"_key, m_szArea);
  record.GetSubValue(L"m_szWetTemp"_key, m_szWetTemp);
  record.GetSubValue(L"m_szDryTemp"_key, m_szDryTemp);
  record.GetSubValue(L"m_szHeight"_key, m_szHeight);
  record.GetSubValue(L"m_bLoadCalculate"_key, m_bLoadCalculate);
  record.GetSubValue(L"m_szLoad"_key, m_szLoad);
  record.GetSubValue(L"m_szHeatLoad"_key, m_szHeatLoad);
  // A record without its estimate leaves the estimate texts as they are.
  if (const CIDPRecordReader estimate = record.GetSubItem(L"EstimateNum"_key)) {
    estimate.GetSubValue(L"m_szArea"_key, m_szEstimateArea);
    estimate.GetSubValue(L"m_szIndex"_key, m_szIndex);
    estimate.GetSubValue(L"m_szHeatIndex"_key, m_szHeatIndex);
  }
  const CIDPRecordReader detail = record.GetSubItem(L"Detail"_key);
  if (!detail || detail.GetChildCount() == 0) return;
  for (const CIDPRecordReader& item : GetListRecords(detail, L"Item%d")) {
    // An item that cannot be read is left out, so the array gets no null slot from here.
    if (CParameterBase* pLoadItem = ReadLoadItem(item, this)) m_ArrayItem.Add(pLoadItem);
  }
}

// ---------------------------------------------------------------------------
// CFloor

CFloor::~CFloor() {
  // Runs from the end, so removing a room never shifts one that is still to be deleted.
  for (int i = GetRoomCount() - 1; i >= 0; i--) DeleteRoomAt(i);
}

void CFloor::DeleteRoomAt(int nIndex) {
  CRoom* pRoom = m_ArrayRoom[nIndex];
  // The rows go first, while the room they refer to still exists; the slot is removed last, so the
  // index stays valid throughout.
  DeleteRowsOf(pRoom);
  delete pRoom;
  m_ArrayRoom.RemoveAt(nIndex);
}

void CFloor::Calculate() {
  // AddHours only adds, so the floor's totals have to start from zero on each run.
  for (int h = 0; h < 24; h++) {
    m_dbHourLoad[h] = 0.0;
    m_dbHourLoad2[h] = 0.0;
  }
  for (CRoom* pRoom : m_ArrayRoom) {
    if (pRoom == nullptr) continue;
    pRoom->Calculate();
    AddHours(m_dbHourLoad, pRoom->m_dbHourLoad);
    AddHours(m_dbHourLoad2, pRoom->m_dbHourLoad2);
  }
}

void CFloor::CopyFrom(const CFloor* pSource) {
  if (pSource == nullptr || pSource == this) return;
  m_szArea = pSource->m_szArea;
  m_szLoad = pSource->m_szLoad;
  while (GetRoomCount() > 0) DeleteRoomAt(GetRoomCount() - 1);
  for (const CRoom* pSourceRoom : pSource->m_ArrayRoom) {
    if (pSourceRoom == nullptr) continue;
    // AddRoom assigns a number of this floor and CopyData leaves it alone: source room 1005,
    // copied first onto floor 2, becomes 2001. The height is not copied either and keeps the new
    // room's default.
    CRoom* pRoom = AddRoom();
    pRoom->CopyData(*pSourceRoom);
    pRoom->m_pFloor = this;
  }
}

CRoom* CFloor::AddRoom() {
  auto* pRoom = new CRoom;
  pRoom->m_pFloor = this;
  pRoom->m_nRoomNo = GetFreeRoomNo();
  pRoom->m_szRoomNo.Format(L"%d", pRoom->m_nRoomNo);
  m_ArrayRoom.Add(pRoom);
  return pRoom;
}

// Counts up from the floor's first number to the first gap: floor 2 with rooms 2001 and 2003 gives
// 2002.
int CFloor::GetFreeRoomNo() const {
  int nNo = m_nFloorNo * 1000 + 1;
  while (IsHaveRoomNo(nNo)) nNo++;
  return nNo;
}

// Compares the number as plain decimal text with m_szRoomNo, not with m_nRoomNo, so a room whose
// text was changed to "02001" does not occupy 2001.
int CFloor::IsHaveRoomNo(int nNo) const {
  CString szNo;
  szNo.Format(L"%d", nNo);
  for (const CRoom* pRoom : m_ArrayRoom)
    if (pRoom != nullptr && pRoom->m_szRoomNo == szNo) return 1;
  return 0;
}

void CFloor::DeleteRoomByName(const CString& szRoomNo) {
  for (int i = 0; i < GetRoomCount(); i++) {
    if (m_ArrayRoom[i] != nullptr && m_ArrayRoom[i]->m_szRoomNo == szRoomNo) {
      // The array has shifted after this, so the loop must not go on with its old index.
      DeleteRoomAt(i);
      return;
    }
  }
}

void CFloor::SaveData(CIDPEx* pItem) const {
  if (pItem == nullptr) return;
  // The floor with its rooms and their load items one record written whole.
  CIDPRecordWriter record, rooms, room;
  record.SetSubValue(L"m_nFloorNo"_key, m_nFloorNo);
  record.SetSubValue(L"m_szName"_key, m_szName);
  record.SetSubValue(L"m_szArea"_key, m_szArea);
  rooms.SetValue(GetRoomCount());
  for (int i = 0; i < GetRoomCount(); i++) {
    const NumberedKey key(L"", i);
    room.Clear();
    room.SetValue(CString(key));
    // A null slot still gets a record, holding only its number as text, so the records match the
    // count written above.
    if (m_ArrayRoom[i] != nullptr) m_ArrayRoom[i]->WriteRecord(room);
    rooms.SetSubRecord(key, room);
  }
  record.SetSubRecord(L"RoomNum"_key, rooms);
  record.WriteInto(pItem);
}

void CFloor::ReadData(CIDPEx* pItem) {
  // A floor is read fresh: rooms already in the array are let go, not deleted.
  m_ArrayRoom.RemoveAll();
  if (pItem == nullptr) return;
  // The floor, its rooms and their load items read from the file's bytes.
  const CIDPRecordReader record(pItem);
  record.GetSubValue(L"m_nFloorNo"_key, m_nFloorNo);
  record.GetSubValue(L"m_szName"_key, m_szName);
  record.GetSubValue(L"m_szArea"_key, m_szArea);
  for (const CIDPRecordReader& room : GetListRecords(record.GetSubItem(L"RoomNum"_key), L"%d")) {
    auto* pRoom = new CRoom;
    // The back pointer is set here because the record does not hold it.
    pRoom->m_pFloor = this;
    pRoom->ReadRecord(room);
    m_ArrayRoom.Add(pRoom);
  }
}

int GetNo(CRoom* pRoom) {
  if (!g_pProject) return 0;
  int nCount = 0;
  for (INT_PTR i = 0; i < g_pProject->m_ArrayFloor.GetSize(); i++) {
    CFloor* pFloor = g_pProject->m_ArrayFloor[i];
    if (!pFloor) continue;
    for (int j = 0; j < pFloor->GetRoomCount(); j++) {
      // Each slot is counted before it is compared, which makes the result 1-based: the second
      // room of the second floor, after a first floor with 3 rooms, gives 5.
      nCount++;
      if (pFloor->GetRoom(j) == pRoom) return nCount;
    }
  }
  return 0;
}
