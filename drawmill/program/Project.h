// The drafting program's read-only project model: the project, its floors and
// rooms, room rows and controller lists. Filled only by reading a project file.
#pragma once

#include <vector>

#include "afx.h"
#include "afxtempl.h"
#include "atlcomtime.h"

class CIDPEx;
class CIDPRecordReader;
class CByteRecord;
class CFloor;
class CRoom;
class CUnitSystem;

// Base of floors and rooms: hourly values and the load texts.
class CParameterBase {
 public:
  CParameterBase() = default;
  virtual ~CParameterBase() = default;
  virtual void Reserved1() {}
  virtual void Reserved2() {}
  // Copies the first two hourly arrays and the item type.
  virtual void Copy(const CParameterBase& other);

  double m_dbHourly1[24] = {};
  double m_dbHourly2[24] = {};
  double m_dbHourly3[24] = {};
  int m_nItemType = 0;
  CString m_szLoad;      // cooling load of a room ("m_szLoad")
  CString m_szHeatLoad;  // heating load of a room ("m_szHeatLoad")
  CString m_szText3;
};

// One row of a room's unit list. The drafting program never creates rows.
class CRowData {
 public:
  CRowData() = default;
  virtual ~CRowData() = default;
  // Copies the texts and the int, and assigns the other row's room to this row's room.
  virtual CRowData& operator=(const CRowData& other);

  CRoom* m_pRoom = nullptr;
  CString m_szTexts[13];
  int m_nValue = 0;
};

class CRoom : public CParameterBase {
 public:
  CRoom() = default;
  ~CRoom() override;
  CRoom(const CRoom&) = delete;
  // Room assignment: name, area, temperatures, loads, calculation flag and the
  // estimate texts; this room's rows are destroyed. Number, number text and
  // height stay.
  CRoom& operator=(const CRoom& other);

  void ReadData(CIDPEx* pNode);
  // The same on a record (read through a tree or from a file's bytes).
  template <class R>
  void ReadRecord(const R& record);

  CFloor* m_pFloor = nullptr;  // not owned
  int m_nRoomNo = 0;
  CString m_szRoomNo;
  CString m_szRoomName;
  CString m_szArea;
  CString m_szWetTemp = L"18";
  CString m_szDryTemp = L"20";
  CString m_szHeight = L"3.0";
  int m_bLoadCalculate = 1;
  CString m_szEstimateArea;  // "EstimateNum\m_szArea"
  CString m_szIndex;
  CString m_szHeatIndex;
  CArray<CRowData*, CRowData*> m_ArrayRowData;  // references, not owned
};

class CFloor : public CParameterBase {
 public:
  CFloor() = default;
  ~CFloor() override;
  CFloor(const CFloor&) = delete;
  // Floor assignment: area and cooling load, and a copy of every room of the
  // other floor under this floor's free room numbers.
  virtual CFloor& operator=(const CFloor& other);

  void ReadData(CIDPEx* pNode);
  template <class R>
  void ReadRecord(const R& record);
  CRoom* AddRoom();
  void DeleteAllRoom();

  CArray<CRoom*, CRoom*> m_ArrayRoom;  // owned
  int m_nFloorNo = 0;
  CString m_szName;
  CString m_szArea;
};

struct HController {
  HController() = default;
  HController(const HController& other) = default;
  HController& operator=(const HController& other) = default;

  CString m_szModel;
  int m_nNum = 0;
  bool m_bCheck = false;
  int m_nType = 0;
};

class HArrayController : public CArray<HController, const HController&> {
 public:
  // Appends the entries of the node's controller list; a node without one
  // leaves the list unchanged.
  void ReadData(CIDPEx* pNode);
  // The same on a record (read through a tree or from a file's bytes).
  template <class R>
  void ReadRecord(const R& record);
};

// The box of a project file that could not be read: "File open failed", the
// file as a person finds it and why (missing, a folder, no ordinary file, no
// permission, empty, else no project file or damaged). The reason is looked
// up only after the read failed, and what is no ordinary file is not opened.
void ShowOpenFailed(const CString& szPath);

class CProject {
 public:
  CProject();
  virtual ~CProject();
  CProject(const CProject&) = delete;
  CProject& operator=(const CProject&) = delete;

  // Reads the file at the path; "File open failed" (ShowOpenFailed) when it
  // cannot be read.
  // Returns whether the file was read. A file as the suite writes it is read
  // from its bytes; any other through the tree its bytes make.
  BOOL OpenProjectData(const CString& szPath);
  // Reads a tree the caller has filled. Both reads name the systems with
  // indoor units that the file gives no record, and their count, in one message.
  void OpenProjectData(CIDPEx& tree);
  void ReadUnitSystemData(CIDPEx* pNode);
  CUnitSystem* GetUnitSystem(const CString& szName);
  void InitSystemName();
  void DeleteAllUnitSystem();
  void DeleteAllFloor();

  int GetUnitSystemCount() const { return static_cast<int>(m_ArrayUnitSystem.GetSize()); }
  CUnitSystem* GetUnitSystemAt(int i) const { return i >= 0 && i < GetUnitSystemCount() ? m_ArrayUnitSystem[i] : nullptr; }

  CString m_szProjectFilePath;
  CString m_szProjectName = L"New Project";
  CString m_szProjectSite;
  CString m_szSurName;
  CString m_szNation = L"China";
  CString m_szJobTitle;
  CString m_szLabel;
  COleDateTime m_Data;  // unset until a date is read
  CString m_szLocation = L"GuangZhou";
  CString m_szSummeryDry = L"35";
  CString m_szSummeryWet = L"24";
  CString m_szWinterDry = L"7";
  CString m_szWinterWet = L"6";
  CString m_szPress = L"98503";
  CString m_szVelocity = L"0.7";
  int m_nSelection = 0;
  int m_nLoadCalculation = 1;
  int m_bLoad = 0;
  int m_bSelect = 0;
  int m_bIUGroup = 0;
  int m_bOUSelect = 0;
  int m_bPipeDraw = 0;
  int m_bControlSelct = 0;
  int m_bElectricDraw = 0;
  int m_bResult = 0;
  int m_bEnd = 0;
  int m_nTempDegree = 0;
  int m_nUnit = 0;
  int m_nUnitIndex = 0;
  // Length unit of the drawings' labels: 1 metres, else feet. A file without
  // the key gives metres.
  int m_nUnit_Length = 1;
  CString m_szLongitude = L"113";
  CString m_szLatitude = L"23";
  double m_dbCoolTemp = 19.0;
  double m_dbHeatTemp = 20.0;
  double m_dbCoolInletWaterTempature = 30.0;
  double m_dbHeatInletWaterTempature = 20.0;
  int m_bPrintPrice = 1;
  int m_nLabelLoad = 1;
  int m_nAlignInUnits = 0;  // layout switch; the reader never sets it
  CArray<CFloor*, CFloor*> m_ArrayFloor;            // owned
  CArray<CUnitSystem*, CUnitSystem*> m_ArrayUnitSystem;  // owned
  // The new names of the systems the read renamed, separated by ", ".
  CString m_szRenamedSystems;

 private:
  void Reset();
  // What the read mended, told in one message each: systems renamed, units
  // without a model.
  void TellWhatWasMended() const;
  void TellUnitsWithoutModel() const;
  // Names the systems whose values the read left out of the drawings.
  void TellValuesLeftOut() const;
  void MakeSystemNamesDistinct();
  template <class R>
  void ReadRoot(const R& root);
  // The systems of the list; pRowsTaken, when given, the project's room rows
  // that their row lists may take (CUnitSystem::m_pRowsTaken).
  template <class R>
  void ReadUnitSystems(const R& list, std::vector<char>* pRowsTaken = nullptr);
};

// The current project: set by every CProject constructor.
extern CProject* g_pProject;
