// One room row of the project: a room's demand for one unit, with the unit
// record that realises it embedded. The project owns the rows; rooms and
// systems refer to them. Loads are kW texts, temperatures °C texts.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ObjectRooms.h"
#include "Unit.h"

class CIDPEx;
class CIDPRecordReader;
class CIDPRecordWriter;
class CProject;
class CRoom;

// The rooms of a project by floor name and room number: the room
// CProject::GetRoom gives (the first in the project's order), found in one
// step while a file's thousands of rows are read. The names are the floors'
// and rooms' own: the index lasts while they stay as they are. One table of
// slots, found by a hash of both names and the slots after it.
class AFX_EXT_CLASS CRoomsByName {
 public:
  explicit CRoomsByName(const CProject* pProject);
  CRoom* Find(const CString& szFloorName, const CString& szRoomNo) const;

 private:
  struct SSlot {
    std::wstring_view floor;
    std::wstring_view room;
    CRoom* pRoom = nullptr;  // null for a free slot
    uint64_t nHash = 0;
  };
  static uint64_t Hash(std::wstring_view floor, std::wstring_view room);
  // The place of the names' slot, or of the free slot where they would go.
  size_t SlotOf(std::wstring_view floor, std::wstring_view room, uint64_t nHash) const;
  std::vector<SSlot> m_slots;  // a power of two of them, at most half in use
};

class AFX_EXT_CLASS CRowData {
 public:
  MODEL_OBJECT_ROOMS
  CRowData() = default;
  CRowData(const CRowData&) = delete;
  virtual ~CRowData() = default;

  // Copies the other row's room into this row's room (its other rows are
  // deleted, this one stays), then every text, the row number and the unit
  // record. The room link stays. A row without a room, or one sharing the
  // other row's room, copies no room.
  virtual CRowData& operator=(const CRowData& other);

  // The room's design wet bulb when the row has a room, else m_szTemperature (°C).
  double GetIndoorWetTemp() const;

  void SaveData(CIDPEx* pItem);
  // Reads the row and links it to its room, found by floor name and room
  // number in the project.
  void ReadData(CIDPEx* pItem);
  // The same on a record written whole or read from the file's bytes.
  void WriteRecord(CIDPRecordWriter& record);
  // The room is found in the index when one is given.
  void ReadRecord(const CIDPRecordReader& record, const CRoomsByName* pRooms = nullptr);
  // ReadRecord in two steps, for rows read in another order than their
  // rooms list them: the row's own values, then the link to its room.
  void ReadFields(const CIDPRecordReader& record);
  void LinkRoom(const CRoomsByName* pRooms);

  CRoom* m_pRoom = nullptr;  // not owned
  CString m_szSystemName;
  CString m_szFloorName;
  CString m_szRoomName = L"Room1";  // the room's number text
  CString m_szNoofIDU;              // rows of the room
  CString m_szCoolLoad;             // kW
  CString m_szHeatLoad;             // kW
  CString m_szSCoolLoad;            // kW
  CString m_szIUStyle;
  int m_nRowNo = 1;  // position among the room's rows, from 1
  CUnit m_Unit;
  CString m_szRoomArea;
  CString m_szUnitCoolLoad;  // the unit's cooling capacity text
  CString m_szUnitHeatLoad;  // the unit's heating capacity text
  CString m_szTemperature;   // used when the row has no room
  CString m_szRH;            // %
};
