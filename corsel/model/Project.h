// The project model: the project's unit settings and preferences, its floors
// and rooms, room rows, refrigerant systems and equipment nodes.
#pragma once

#include "DiagramFwd.h"
#include "afx.h"

class CFloor;
class CRoom;
class CUnit;

// One unit record: model and catalogue keys of a selectable unit.
class AFX_EXT_CLASS CUnit {
 public:
  CUnit() = default;
  virtual ~CUnit() = default;

  CString m_szModel;
  CString m_szContents;
  CString m_szProductName;
  CString m_szRefrigerant;
  CString m_szSeries;
  CString m_szIduCatalog;
  CString m_szPrefix;
};

// A room of a floor.
class AFX_EXT_CLASS CRoom {
 public:
  CRoom() = default;
  virtual ~CRoom() = default;

  CFloor* m_pFloor = nullptr;
  int m_nRoomNo = 0;
  CString m_szRoomNo;
  CString m_szRoomName;
};

// A floor; it owns its rooms.
class AFX_EXT_CLASS CFloor {
 public:
  CFloor() = default;
  CFloor(const CFloor&) = delete;
  CFloor& operator=(const CFloor&) = delete;
  virtual ~CFloor();

  int GetRoomCount() const { return static_cast<int>(m_ArrayRoom.GetSize()); }
  CRoom* GetRoom(int nIndex) const { return m_ArrayRoom.GetAt(nIndex); }

  CArray<CRoom*, CRoom*> m_ArrayRoom;
  int m_nFloorNo = 0;
  CString m_szName;
};

// The drawing data of a project: one text.
struct AFX_EXT_CLASS CProjectDrawData {
  CString m_szText;
};

// The drawing data of a system: two texts.
struct AFX_EXT_CLASS CSysDrawData {
  CString m_szText1;
  CString m_szText2;
};

// A refrigerant system.
class AFX_EXT_CLASS CUnitSystem {
 public:
  CUnitSystem() = default;
  virtual ~CUnitSystem() = default;

  // -1 two-pipe, 1 three-pipe, 2 mini system.
  int GetConnectPipeStyle() const { return m_nConnectPipeStyle; }
  void setsysDrawData(const CSysDrawData& data) { m_SysDrawData = data; }

  int m_nConnectPipeStyle = -1;
  CSysDrawData m_SysDrawData;
};

// One room row of the project: the room's unit record is embedded.
class AFX_EXT_CLASS CRowData {
 public:
  CRowData() = default;
  virtual ~CRowData() = default;

  CUnit m_Unit;
  CString m_szRoomName;
};

// A node of a system's equipment tree. Each node class owns the diagram entity
// that draws it; the node keeps a pointer to it for look-ups by type code.
class AFX_EXT_CLASS CEquipmentMap {
 public:
  // Default construction gives the outdoor-unit code 0.
  explicit CEquipmentMap(int nType = 0) : m_nType(nType) {}
  virtual ~CEquipmentMap() = default;

  int GetType() const { return m_nType; }
  virtual CString GetModel() { return m_szModel; }
  CPoint GetLeftPt() const { return m_ptLeft; }
  CEntity* GetDiagramEntity_() const { return m_pDiagramEntity; }

  int m_nType;
  CString m_szModel;
  CPoint m_ptLeft;
  CEntity* m_pDiagramEntity = nullptr;  // owned by the node class
};

// The indoor-unit node (type code 1); it holds the unit placed at the node.
class AFX_EXT_CLASS CInUnitMap : public CEquipmentMap {
 public:
  CInUnitMap() : CEquipmentMap(1) {}
  CString GetModel() override { return m_pUnit ? m_pUnit->m_szModel : m_szModel; }

  CUnit* m_pUnit = nullptr;
};

// The two-way branch joint node (type code 2).
class AFX_EXT_CLASS CMP2Map : public CEquipmentMap {
 public:
  CMP2Map() : CEquipmentMap(2) {}
};

// The four-way distributor box node (type code 3).
class AFX_EXT_CLASS CMP4Map : public CEquipmentMap {
 public:
  CMP4Map() : CEquipmentMap(3) {}
};

// The mode-selection box node (type code 4) of a system with the given
// connect-pipe style; default construction takes the three-pipe style 1.
class AFX_EXT_CLASS CMSMap : public CEquipmentMap {
 public:
  explicit CMSMap(int nConnectPipeStyle = 1) : CEquipmentMap(4), m_nConnectPipeStyle(nConnectPipeStyle) {}

  int m_nConnectPipeStyle;
};

// The one project. Its constructor makes it the global project g_pProject.
class AFX_EXT_CLASS CProject {
 public:
  CProject();
  CProject(const CProject&) = delete;
  CProject& operator=(const CProject&) = delete;
  virtual ~CProject();

  void setprojectDrawData(const CProjectDrawData& data) { m_ProjectDrawData = data; }
  CProjectDrawData& getprojectDrawData() { return m_ProjectDrawData; }
  const CProjectDrawData& GetprojectDrawData() const { return m_ProjectDrawData; }

  int m_nUnitMode = 0;
  int m_nUnit_Load = 1;
  int m_nUnit_Length = 1;
  int m_nUnit_Temp = 1;
  int m_nUnit_Dim = 1;
  int m_nUnit_Weight = 1;
  int m_nUnit_Pipe = 1;
  int m_nUnit_AirFlowRate = 2;
  int m_nUnit_Pressure = 1;
  int m_nUnit_WaterFlowRate = 3;
  int m_nHumidity = 0;
  CString m_szOutdoorUnitPrefix = L"ODU";
  CString m_szIndoorUnitPrefix = L"IDU";
  CString m_szRoomPrefix = L"ROOM";
  CString m_szSystemNamePrefix = L"System";
  int m_bPrintPrice = 1;
  double m_dbPriceRatio = 1.0;

  CArray<CFloor*, CFloor*> m_ArrayFloor;
  CArray<CUnitSystem*, CUnitSystem*> m_ArrayUnitSystem;
  CList<CRowData*, CRowData*> m_listRowData;  // room rows, owned by the project
  CProjectDrawData m_ProjectDrawData;
};

AFX_EXT_DATA extern CProject* g_pProject;

// Distinct texts of a list with the number of times each occurs.
class AFX_EXT_CLASS ModelCountList {
 public:
  explicit ModelCountList(const CStringArray& arr);
  // "(%s)*%d" per distinct text, in order of first appearance, joined by "\n".
  CString GetText() const;
  void Reset() { m_arrText.RemoveAll(); }

 private:
  CStringArray m_arrText;
};
