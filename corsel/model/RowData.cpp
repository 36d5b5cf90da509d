/*
 * Copies, saves and loads a room row, and ties a loaded row to its room. Loading has two steps:
 * ReadFields takes the texts and the unit record, then LinkRoom looks the room up by the floor and
 * room names just read, so the order matters. The lookup uses a CRoomsByName table when one is
 * given, otherwise the global project. That table keeps views of the names and plain room
 * pointers, so it is good only while the rooms and their names stay unchanged.
 */
#include "RowData.h"

#include "Floor.h"
#include "IDPEx.h"
#include "IDPRecord.h"
#include "Numbers.h"
#include "Project.h"

CRowData& CRowData::operator=(const CRowData& other) {
  if (&other == this) return *this;
  // Room data is copied only between two different rooms, and m_pRoom is not assigned here. The
  // row's texts are assigned afterwards, so they end up as the other row's whatever CopyData did
  // to this one.
  if (m_pRoom != nullptr && other.m_pRoom != nullptr && m_pRoom != other.m_pRoom)
    m_pRoom->CopyData(*other.m_pRoom, this);
  m_szSystemName = other.m_szSystemName;
  m_szFloorName = other.m_szFloorName;
  m_szRoomName = other.m_szRoomName;
  m_szNoofIDU = other.m_szNoofIDU;
  m_szCoolLoad = other.m_szCoolLoad;
  m_szHeatLoad = other.m_szHeatLoad;
  m_szSCoolLoad = other.m_szSCoolLoad;
  m_szIUStyle = other.m_szIUStyle;
  m_nRowNo = other.m_nRowNo;
  m_Unit.CopyFrom(other.m_Unit);
  m_szRoomArea = other.m_szRoomArea;
  m_szUnitCoolLoad = other.m_szUnitCoolLoad;
  m_szUnitHeatLoad = other.m_szUnitHeatLoad;
  m_szTemperature = other.m_szTemperature;
  m_szRH = other.m_szRH;
  return *this;
}

double CRowData::GetIndoorWetTemp() const {
  // A row without a room falls back on its own temperature text.
  return __tstof(m_pRoom != nullptr ? m_pRoom->m_szWetTemp : m_szTemperature);
}

void CRowData::SaveData(CIDPEx* pItem) {
  if (pItem == nullptr) return;
  CIDPRecordWriter record;
  WriteRecord(record);
  record.WriteInto(pItem);
}

// The keys in the order the file holds them (ASCII order): nothing to sort.
void CRowData::WriteRecord(CIDPRecordWriter& record) {
  CIDPRecordWriter* pItem = &record;
  {
    // One writer for every row's unit record: its memory is kept between rows.
    [[gnu::tls_model("initial-exec")]] thread_local CIDPRecordWriter unit;
    // The writer still holds the previous row's unit, which would otherwise mix with this one.
    unit.Clear();
    unit.SetValue(CString());
    m_Unit.WriteRecord(unit);
    pItem->SetSubRecord(L"Unit"_key, unit);
  }
  pItem->SetSubValue(L"m_szCoolLoad"_key, m_szCoolLoad);
  pItem->SetSubValue(L"m_szFloorName"_key, m_szFloorName);
  pItem->SetSubValue(L"m_szHeatLoad"_key, m_szHeatLoad);
  pItem->SetSubValue(L"m_szIUStyle"_key, m_szIUStyle);
  pItem->SetSubValue(L"m_szNoofIDU"_key, m_szNoofIDU);
  pItem->SetSubValue(L"m_szRH"_key, m_szRH);
  pItem->SetSubValue(L"m_szRoomArea"_key, m_szRoomArea);
  pItem->SetSubValue(L"m_szRoomName"_key, m_szRoomName);
  pItem->SetSubValue(L"m_szSCoolLoad"_key, m_szSCoolLoad);
  pItem->SetSubValue(L"m_szSystemName"_key, m_szSystemName);
  pItem->SetSubValue(L"m_szTemperature"_key, m_szTemperature);
  pItem->SetSubValue(L"m_szUnitCoolLoad"_key, m_szUnitCoolLoad);
  pItem->SetSubValue(L"m_szUnitHeatLoad"_key, m_szUnitHeatLoad);
}

void CRowData::ReadData(CIDPEx* pItem) {
  if (pItem != nullptr) ReadRecord(CIDPRecordReader(pItem));
}

CRoomsByName::CRoomsByName(const CProject* pProject) {
  if (pProject == nullptr) return;
  size_t nRooms = 0;
  for (const CFloor* pFloor : pProject->m_ArrayFloor)
    if (pFloor != nullptr) nRooms += static_cast<size_t>(pFloor->m_ArrayRoom.GetSize());
  // The size is a power of two, at least 16 and at least twice the rooms: 20 rooms give 64 slots.
  // SlotOf needs both, the power of two for its mask and the free slots to end its search.
  size_t nSlots = 16;
  while (nSlots < 2 * nRooms) nSlots *= 2;
  m_slots.resize(nSlots);
  for (const CFloor* pFloor : pProject->m_ArrayFloor) {
    if (pFloor == nullptr) continue;
    const std::wstring_view floor = pFloor->m_szName.view();
    for (CRoom* pRoom : pFloor->m_ArrayRoom) {
      if (pRoom == nullptr) continue;
      const std::wstring_view room = pRoom->m_szRoomNo.view();
      const uint64_t nHash = Hash(floor, room);
      // The first room of the names keeps its slot.
      SSlot& slot = m_slots[SlotOf(floor, room, nHash)];
      if (slot.pRoom == nullptr) slot = SSlot{floor, room, pRoom, nHash};
    }
  }
}

uint64_t CRoomsByName::Hash(std::wstring_view floor, std::wstring_view room) {
  // FNV-1a over the characters of both names, the floor's length between them.
  uint64_t h = 0xCBF29CE484222325ull;
  auto add = [&h](uint64_t v) { h = (h ^ v) * 0x100000001B3ull; };
  for (wchar_t c : floor) add(static_cast<uint64_t>(c));
  // The length separates the names: floor "ab" with room "c" and floor "a" with room "bc" feed
  // different sequences. Bit 40 lies above any character value, so the separator cannot be
  // mistaken for a character.
  add(floor.size() | (uint64_t{1} << 40));
  for (wchar_t c : room) add(static_cast<uint64_t>(c));
  // Folds high bits into the low ones, the only bits the slot mask looks at.
  return h ^ (h >> 29);
}

// Gives the slot holding these names, or else the free slot where they would go; the constructor
// and Find both rely on this. A taken slot passes the search to the next, wrapping at the end:
// with 16 slots, 15 is followed by 0. The loop has no other end, so the table must have a free
// slot.
size_t CRoomsByName::SlotOf(std::wstring_view floor, std::wstring_view room, uint64_t nHash) const {
  const size_t nMask = m_slots.size() - 1;
  for (size_t i = nHash & nMask;; i = (i + 1) & nMask) {
    const SSlot& slot = m_slots[i];
    if (slot.pRoom == nullptr || (slot.nHash == nHash && slot.floor == floor && slot.room == room)) return i;
  }
}

CRoom* CRoomsByName::Find(const CString& szFloorName, const CString& szRoomNo) const {
  // A table built without a project has no slots, and the mask in SlotOf would be meaningless.
  if (m_slots.empty()) return nullptr;
  const std::wstring_view floor = szFloorName.view(), room = szRoomNo.view();
  // Unknown names land on a free slot, whose null pRoom is the answer.
  return m_slots[SlotOf(floor, room, Hash(floor, room))].pRoom;
}

void CRowData::ReadRecord(const CIDPRecordReader& record, const CRoomsByName* pRooms) {
  if (!record) return;
  ReadFields(record);
  LinkRoom(pRooms);
}

// Touches neither rooms nor the project, so linking can follow as a separate step.
void CRowData::ReadFields(const CIDPRecordReader& record) {
  if (!record) return;
  const CIDPRecordReader* pItem = &record;
  pItem->GetSubValue(L"m_szSystemName"_key, m_szSystemName);
  pItem->GetSubValue(L"m_szFloorName"_key, m_szFloorName);
  pItem->GetSubValue(L"m_szRoomName"_key, m_szRoomName);
  pItem->GetSubValue(L"m_szNoofIDU"_key, m_szNoofIDU);
  pItem->GetSubValue(L"m_szCoolLoad"_key, m_szCoolLoad);
  pItem->GetSubValue(L"m_szSCoolLoad"_key, m_szSCoolLoad);
  pItem->GetSubValue(L"m_szHeatLoad"_key, m_szHeatLoad);
  pItem->GetSubValue(L"m_szIUStyle"_key, m_szIUStyle);
  pItem->GetSubValue(L"m_szRoomArea"_key, m_szRoomArea);
  pItem->GetSubValue(L"m_szUnitCoolLoad"_key, m_szUnitCoolLoad);
  pItem->GetSubValue(L"m_szUnitHeatLoad"_key, m_szUnitHeatLoad);
  pItem->GetSubValue(L"m_szTemperature"_key, m_szTemperature);
  pItem->GetSubValue(L"m_szRH"_key, m_szRH);
  // A record without a unit item leaves m_Unit as it was.
  if (const CIDPRecordReader unit = pItem->GetSubItem(L"Unit"_key)) m_Unit.ReadRecord(unit);
}

void CRowData::LinkRoom(const CRoomsByName* pRooms) {
  // A given table has the last word: when it finds nothing, the project is not asked.
  CRoom* pRoom = pRooms != nullptr     ? pRooms->Find(m_szFloorName, m_szRoomName)
                 : g_pProject != nullptr ? g_pProject->GetRoom(m_szFloorName, m_szRoomName)
                                         : nullptr;
  // Names that match no room leave the row's present link alone.
  if (pRoom == nullptr) return;
  m_pRoom = pRoom;
  m_Unit.SetRoom(pRoom);
  // The room keeps a pointer to this row, so the row must stay at its address while it is listed
  // there.
  pRoom->m_ListLinkedRow.AddTail(this);
}
