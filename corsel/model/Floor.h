// The building of a project: floors, each owning its rooms, each room owning
// the load items of its detailed calculation. Loads are W, temperatures °C.
#pragma once

#include "ObjectRooms.h"
#include "ParameterBase.h"
#include "afx.h"

class CFloor;
class CIDPEx;
class CIDPRecordReader;
class CIDPRecordWriter;
class CRowData;
class CUnit;

class AFX_EXT_CLASS CRoom : public CParameterBase {
 public:
  MODEL_OBJECT_ROOMS
  CRoom();
  // Deletes the load items; the linked rows belong to the project.
  ~CRoom() override;

  // Estimated method (project's m_nLoadCalculation 1): index × area, or the
  // entered load in every hour. Detailed method: the sum of the load items.
  void Calculate() override;
  // Takes over the source's names, conditions, estimate and load items (not
  // the number or the height). The rows linked to this room are taken out of
  // every system and out of the project and deleted, except pKeepRow.
  void CopyData(const CRoom& source, CRowData* pKeepRow = nullptr);

  void SaveData(CIDPEx* pItem) const;
  void ReadData(CIDPEx* pItem);
  // The same from a record read from the file's bytes.
  void ReadRecord(const CIDPRecordReader& record);
  // SaveData's record: the room's keys with its load items below "Detail".
  void WriteRecord(CIDPRecordWriter& record) const;

  void RemoveAllRowData() { m_ListLinkedRow.RemoveAll(); }
  // 1-based position, among the linked rows, of the first row with a positive
  // row number that embeds the unit record; 1 when there is none.
  int GetUnitIndex(const CUnit* pUnit) const;
  // Index × estimate area; heating index × estimate area (W).
  double GetEstimateLoad() const;
  double GetEstimateHeatLoad() const;

  int GetItemCount() const { return static_cast<int>(m_ArrayItem.GetSize()); }
  // Deletes every load item.
  void DeleteAllItems();

  CFloor* m_pFloor = nullptr;  // the owning floor, not owned
  int m_nRoomNo = 0;
  CString m_szRoomNo;  // the identity by which rows find the room in its floor
  CString m_szRoomName;
  CString m_szArea;  // m²
  CString m_szWetTemp;
  CString m_szDryTemp;
  CString m_szHeight;  // m
  CArray<CParameterBase*, CParameterBase*> m_ArrayItem;  // load items, owned; a slot may be null
  int m_bLoadCalculate = 1;  // estimated method: 1 index × area, 0 the entered m_szLoad
  CString m_szIndex;         // cooling load per m²
  CString m_szEstimateArea;  // m²
  CString m_szHeatIndex;     // heating load per m²
  CList<CRowData*, CRowData*> m_ListLinkedRow;  // the project's rows of this room, not owned
};

class AFX_EXT_CLASS CFloor : public CParameterBase {
 public:
  CFloor() = default;
  // Deletes the rooms, each after the project's rows linked to it.
  ~CFloor() override;

  // Every room calculated, their hourly arrays summed into the floor's.
  void Calculate() override;
  // Takes over the area, the load and copies of the source's rooms, numbered
  // afresh on this floor. Name and number stay.
  virtual void CopyFrom(const CFloor* pSource);

  int GetRoomCount() const { return static_cast<int>(m_ArrayRoom.GetSize()); }
  CRoom* GetRoom(int nIndex) const { return m_ArrayRoom.GetAt(nIndex); }
  // A new room with the smallest free number of the floor, appended.
  CRoom* AddRoom();
  // The smallest n from m_nFloorNo × 1000 + 1 that no room has.
  int GetFreeRoomNo() const;
  int IsHaveRoomNo(int nNo) const;
  // Deletes the first room whose room-number text is the text, with its rows.
  void DeleteRoomByName(const CString& szRoomNo);

  void SaveData(CIDPEx* pItem) const;
  void ReadData(CIDPEx* pItem);

  CArray<CRoom*, CRoom*> m_ArrayRoom;  // owned
  int m_nFloorNo = 0;
  CString m_szName;  // rooms are found by floor name
  CString m_szArea;

 private:
  void DeleteRoomAt(int nIndex);
};

// The room's 1-based place counted over the rooms of all the project's
// floors in order; 0 without a project or for a room in none of its floors.
AFX_EXT_API int GetNo(CRoom* pRoom);
