// The project: the root of the design model. It holds the project texts, site
// and climate, design conditions, unit choices, page-flow marks and naming
// prefixes, and owns the floors, room rows, refrigerant systems, central
// controller groups, price list and materials. Including this header gives
// every record of the model.
#pragma once

#include <vector>

#include "AHUBoxMap.h"
#include "AHUMP2Map.h"
#include "AHUMap.h"
#include "CalculationFunction.h"
#include "CenterControl.h"
#include "EquipmentMap.h"
#include "Floor.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "Material.h"
#include "PriceList.h"
#include "ModelLists.h"
#include "NILUnitMap.h"
#include "OutUnitMap.h"
#include "Pipe.h"
#include "RowData.h"
#include "Unit.h"
#include "UnitSystem.h"
#include "afx.h"
#include "atltime.h"

#include <span>
#include <string>

class CInUnitMap;
class CIDPFileReader;
class CIDPFileWriter;
class CProjectSaveCache;
class CSunRadiation;

// The drawing data of a project: one text.
struct AFX_EXT_CLASS CProjectDrawData {
  CString m_szText;
};

class AFX_EXT_CLASS CProject {
 public:
  // Sets the defaults, builds the sun-radiation model and the wall table, and
  // makes this the global project.
  CProject();
  CProject(const CProject&) = delete;
  CProject& operator=(const CProject&) = delete;
  virtual ~CProject();

  // Empties the project for a new one: floors, systems and rows, the piping
  // and wiring diagrams and the controller choice; resets the step marks,
  // outdoor conditions, units and prefixes.
  void DeleteAll();
  void DeleteAllUnitSystem();
  // Asks the host program to save the project now (WM_USER + 100 to the
  // application's main window).
  void SaveProject();

  // The project file (ProjectFile.cpp). The writer returns 0, and leaves the
  // previous file whole, when the project or the file cannot be written. The
  // reader refuses a file whose "VER" is not accepted or that lacks
  // "Control" before anything of the open project changes; the path is kept
  // only after a successful read.
  int SaveProjectToFile(CString szPath);
  int SaveProjectData(CIDPEx& root);
  int SaveProjectData(CString szText, int nValue);
  int OpenProjectData(CString szPath);
  int OpenProjectData(CIDPEx& root);
  // The same with the rows' and the systems' lists read from a file in
  // pieces, one element after the other (the root holds their counts).
  int OpenProjectData(CIDPEx& root, CIDPFileReader* pLists);
  // 1 when the project holds work its file (m_szProjectFilePath) does not:
  // written now, it would not give what the file gives its reader (the pipes'
  // labels aside, which follow what the piping page last numbered), or it
  // has no file that can be read. The project is written into a temporary
  // file to tell, without a message and without touching the auto-save time
  // or the title.
  int IsChangedSinceFile();
  // The product-database version a project file was written with; empty
  // when the file cannot be read or its version is not accepted.
  CString GetProjectDatabaseVersion(CString szPath);
  void SaveUnitSystemData(CIDPEx* pItem);
  // The whole project into a file's writer, front to back: its own values,
  // floors and controllers, then the rows and the systems, one record or
  // system after the other (both savers write through it). 0 when the
  // project cannot be written (nothing of the file is kept then).
  // bForFile: a save of the person's (the auto-save time starts again, a
  // project that cannot be written says why, the title follows); otherwise
  // the project's picture for IsChangedSinceFile, without any of these.
  int WriteProjectData(CIDPFileWriter& file, bool bForFile = true);
  // The project's keys that the systems' calculations and diagram pictures
  // are made from (the settings, the display units, the design conditions,
  // the label switches, the prefixes and the central controllers), as the
  // project file writes them; not the step marks, date or client texts.
  void WriteDesignSettings(CIDPEx& root);
  // The rows' and the systems' lists below their nodes.
  void WriteRowData(CIDPFileWriter& file);
  void WriteUnitSystemData(CIDPFileWriter& file, CProjectSaveCache& cache);
  void ReadUnitSystemData(CIDPEx* pItem);
  // The same from a file read in pieces (a list of nCount by its value);
  // false when the file could not be read on.
  bool ReadUnitSystemData(CIDPFileReader& file, int nCount);
  // A system read from its item, with its rows found in the project's rows.
  void AddReadSystem(CIDPEx* pItem, std::vector<CRowData*>& rows);
  // Gives every later system of a name an earlier system has a name of its
  // own ("<name> (2)"); the new names, separated by ", " (empty when none).
  CString MakeSystemNamesDistinct();
  // The box text of what the read of the systems found damaged (equipment
  // cut off the tree, values that are no number or out of range), a line
  // each; empty when nothing was.
  CString DamagedByReadText() const;
  // What the last read found damaged in the project's own record, its rooms
  // and rows and its central controllers, a line each (the systems keep
  // theirs); the box names them before the systems' lines.
  std::vector<CString> m_DamagedByRead;

  // Systems.
  CUnitSystem* GetUnitSystem(CString szName) const;
  int IsHaveUntiSystem(CString szName) const;
  // 1 when a system other than the given one has the name.
  int IsHaveUntiSystem(CString szName, CUnitSystem* pSystem) const;
  void DeleteUnitSystem(CUnitSystem* pSystem);
  // "System%d" of each system's position.
  void InitSystemName();

  // Floors.
  int GetFloorCount() const { return static_cast<int>(m_ArrayFloor.GetSize()); }
  CFloor* GetFloor(int nIndex) const { return m_ArrayFloor.GetAt(nIndex); }
  CFloor* GetFloor(CString szName) const;
  // Appends a floor with the smallest free number, named with the translation
  // of "Floor" and the number.
  void AddFloor();
  int IsHavFloorNo(int nNo) const;
  void DelFloor(CString szName);
  // Takes the floor out without deleting it; the caller owns it from then on.
  void DelFloor(int nIndex);
  void SortFloorName();

  // Room rows (ProjectRows.cpp). The list item "RowListContent" holds the row
  // count and one "Row%d" per row.
  void SaveRowData(CIDPEx* pItem);
  // With pReload, each unit with a model reloads its catalogue fields right
  // after its row is read (see OpenProjectData).
  void ReadRowData(CIDPEx* pItem, CProjectSaveCache* pReload = nullptr);
  // The same from a file read in pieces: the rows read in the file's order,
  // then put in the list and linked to their rooms in the list's order.
  bool ReadRowData(CIDPFileReader& file, int nCount, CProjectSaveCache* pReload);
  void DeleteAllRowData();
  // The first room with the number text on a floor of the name; null when none.
  CRoom* GetRoom(CString szFloorName, CString szRoomNo) const;
  int IsExistRoom(CRoom* pRoom) const;
  CRowData* GetExistData(CRoom* pRoom) const;
  int GetExistDataNum(CRoom* pRoom) const;
  // List position of the room's last row; 0 when it has none.
  int GetExistDataLastIndex(CRoom* pRoom) const;
  // Gives the room n rows; fewer rows than it has only after the user agrees.
  void SetRowData(CRoom* pRoom, int n);
  // Every row of the room taken out of the systems and deleted.
  void DeleteRowData(CRoom* pRoom);
  // One row taken out of the systems, the project list and its room, and deleted.
  void DeleteOneRowData(CRowData* pRow);
  // Every unit record and row of the project that names the room forgets it;
  // a room calls it as it is deleted.
  void ForgetRoom(const CRoom* pRoom);
  void DeleteRowDataFromSystem(CRowData* pRow);
  // Whether a system other than the one given lists the row.
  bool IsRowOfOtherSystem(const CRowData* pRow, const CUnitSystem* pSystem) const;
  // Numbers the room's rows from 1 in list order and relinks them to the room.
  void SortRowDataNo(CRoom* pRoom);
  // Every room's rows numbered, then the list ordered by floor, room and row
  // number; rows without a room last.
  void SortRowDataNo();
  int GetRowDataIndex(CRowData* pRow) const;
  // The first row of the system name; null when none.
  CRowData* GetRowData(CString szSystemName) const;

  // Site, climate and conditions.
  void InitSunRadiation();
  void SetPress(CString szPress) { m_szPress = szPress; }
  // Every calculation works at the standard pressure: stores "101325" and
  // returns it.
  CString GetPress();
  // The project's indoor design conditions into every indoor unit that does
  // not keep its own.
  void UpdateAllDesignConditionsToEveryInUnit();

  // The project's temporary folder under "TEMP" in the program folder, made
  // afresh; false when it cannot be made.
  bool createProjectTempFolder();
  CString getProjectTempFolder();

  // Queries over the systems.
  int IsHaveWSeries() const;
  int IsHaveFreshUnit() const;
  int IsAllBrioSystem() const;
  int IsBrioAllIduUnit() const;
  int IsOldAllOduUnit() const;
  CInUnitMap* GetIUAtProject(int n) const;
  int GetNoIUAtProject(CInUnitMap* pNode) const;

  void setprojectDrawData(const CProjectDrawData& data) { m_ProjectDrawData = data; }
  CProjectDrawData& getprojectDrawData() { return m_ProjectDrawData; }
  const CProjectDrawData& GetprojectDrawData() const { return m_ProjectDrawData; }

  int m_nDrawMode = 0;
  int m_nLabelLoad = 1;
  int m_bShowRoomLabel = 0;
  CString m_szProjectFilePath;
  CString m_szProjectName;
  CString m_szProjectSite;
  CString m_szSurName;
  CString m_szCountry;
  CString m_szJobTitle;
  CString m_szLabel;
  CTime m_Date;
  CString m_szCity;
  CString m_szState;
  CString m_szVelocity;
  int m_nSelection = 1;
  int m_nLoadCalculation = 1;  // 1 estimated, 0 calculated from the load items
  int m_nSelectByCoolOrHeat = 0;
  int m_bLoad = 0, m_bSelect = 0, m_bIUGroup = 0, m_bOUSelect = 0, m_bPipeDraw = 0, m_bControlSelct = 0,
      m_bElectricDraw = 0, m_bResult = 0, m_bEnd = 0;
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
  CString m_szLongitude;
  CString m_szLatitude;
  CString m_szAltitude;
  CProjectMaterial m_ProjectMaterial;
  int m_bManualCalAhu = 0;
  // Design temperatures in °F.
  double m_dbCoolTemp;
  double m_dbCoolWet;
  double m_dbCoolRH = 0;
  double m_dbSummerDry;
  double m_dbSummeryWet;
  double m_dbSummeryRH = 0;
  double m_dbWinterDry;
  double m_dbWinterWet;
  double m_dbWinterRH = 0;
  double m_dbHeatTemp;
  double m_dbHeatWet;
  double m_dbCoolInletWaterTempature;
  double m_dbHeatInletWaterTempature;
  double m_dbCoolWaterFlowRate;
  double m_dbHeatWaterFlowRate;
  CPriceList m_PriceList;
  int m_bPrintPrice = 1;
  double m_dbPriceRatio = 1.0;
  CString m_szRevision;
  CString m_szReference;
  CCenterControllers m_CenterControllers;
  CCenterControlGroup m_CenterControlGroup;
  CString m_szPress;
  CArray<CFloor*, CFloor*> m_ArrayFloor;      // owned
  CSunRadiation* m_pSunRadiation = nullptr;   // owned
  CWallStructArray m_ArrayWallStruct;         // the default wall construction, inside to outside
  CString m_szTempFolder;
  CList<CRowData*, CRowData*> m_ListRowData;  // room rows, owned
  CArray<CUnitSystem*, CUnitSystem*> m_ArrayUnitSystem;  // owned
  CProjectDrawData m_ProjectDrawData;

 private:
  // What telling a change compares: the project written into a file of its
  // own, as the file's reader sees it; empty when it cannot be written.
  std::string WrittenContent();
};

AFX_EXT_DATA extern CProject* g_pProject;

// The room row of the open project that embeds this very unit record, or null.
AFX_EXT_API CRowData* GetRowData(CUnit* pUnit);

// An int setting of the project under its key of the project file.
struct CProjectIntKey {
  const wchar_t* szKey;
  int CProject::*pField;
};
// The nine display-unit keys ("m_nUnit_Load" to "m_nUnit_Pressure") in their
// order, shared by the project file and the defaults file.
AFX_EXT_API std::span<const CProjectIntKey> ProjectDisplayUnitKeys();
