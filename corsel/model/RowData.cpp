#include "RowData.h"

#include "Floor.h"
#include "IDPEx.h"
#include "IDPRecord.h"
#include "Numbers.h"
#include "Project.h"

CRowData& CRowData::operator=(const CRowData& other) {
  if (&other == this) return *this;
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
    thread_local CIDPRecordWriter unit;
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
  for (const CFloor* pFloor : pProject->m_ArrayFloor) {
    if (pFloor == nullptr) continue;
    for (CRoom* pRoom : pFloor->m_ArrayRoom)
      if (pRoom != nullptr) m_rooms.try_emplace(Key(pFloor->m_szName.view(), pRoom->m_szRoomNo.view()), pRoom);
  }
}

size_t CRoomsByName::SHash::operator()(const Key& key) const {
  const size_t h = std::hash<std::wstring_view>()(key.first);
  return h ^ (std::hash<std::wstring_view>()(key.second) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

CRoom* CRoomsByName::Find(const CString& szFloorName, const CString& szRoomNo) const {
  const auto it = m_rooms.find(Key(szFloorName.view(), szRoomNo.view()));
  return it != m_rooms.end() ? it->second : nullptr;
}

void CRowData::ReadRecord(const CIDPRecordReader& record, const CRoomsByName* pRooms) {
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
  if (const CIDPRecordReader unit = pItem->GetSubItem(L"Unit"_key)) m_Unit.ReadRecord(unit);
  CRoom* pRoom = pRooms != nullptr     ? pRooms->Find(m_szFloorName, m_szRoomName)
                 : g_pProject != nullptr ? g_pProject->GetRoom(m_szFloorName, m_szRoomName)
                                         : nullptr;
  if (pRoom == nullptr) return;
  m_pRoom = pRoom;
  m_Unit.SetRoom(pRoom);
  pRoom->m_ListLinkedRow.AddTail(this);
}
