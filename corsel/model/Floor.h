// The building of a project: floors, each owning its rooms.
#pragma once

#include "afx.h"

class CFloor;

class AFX_EXT_CLASS CRoom {
 public:
  CRoom() = default;
  virtual ~CRoom() = default;

  CFloor* m_pFloor = nullptr;  // the owning floor, not owned
  int m_nRoomNo = 0;
  CString m_szRoomNo;
  CString m_szRoomName;
};

class AFX_EXT_CLASS CFloor {
 public:
  CFloor() = default;
  CFloor(const CFloor&) = delete;
  CFloor& operator=(const CFloor&) = delete;
  virtual ~CFloor();

  int GetRoomCount() const { return static_cast<int>(m_ArrayRoom.GetSize()); }
  CRoom* GetRoom(int nIndex) const { return m_ArrayRoom.GetAt(nIndex); }

  CArray<CRoom*, CRoom*> m_ArrayRoom;  // owned
  int m_nFloorNo = 0;
  CString m_szName;  // rooms are found by floor name
};
