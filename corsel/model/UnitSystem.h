// One refrigerant system of a project: the outdoor unit and the tree of
// equipment nodes that hangs from it, the room rows it serves, its catalogue
// keys and design values, its candidate indoor models, its bill of materials
// and the result lines of its last piping calculation.
#pragma once

#include <cstdint>

#include <memory>
#include <vector>

#include "DiagramFwd.h"
#include "EquipmentMap.h"
#include "Material.h"
#include "OutUnit.h"
#include "ResultMarks.h"
#include "afxcoll.h"

class CIDPEx;
class CIDPRecordReader;
class CIDPRecordWriter;
class CInUnitMap;
class CMUnit;
class CMSMap;
class CProjectSaveCache;
class COutUnitMap;
class CRowData;
class CUnit;

// One decoration-panel total: a panel model and its quantity.
class AFX_EXT_CLASS CPanelInfo {
 public:
  CString m_szModel;
  int m_nQuantity = 0;
};

// The drawing data of a system, kept for the host.
struct AFX_EXT_CLASS CSysDrawData {
  CString m_szText1;
  CString m_szText2;
};

// Hours of a year, 365 days of 24 hours.
constexpr int YEAR_HOURS = 8760;

// One value per hour of the year, read and written as a double[YEAR_HOURS].
// The 8,760 values are made, with their first values, when the array is
// first used: most systems never use their arrays of the year, and a project
// of thousands of systems would otherwise fill 210 KB per system as it opens.
class AFX_EXT_CLASS CHourArray {
 public:
  // The values an array starts with.
  enum EStart { WorkSchedule, HourFactor, Zero };
  explicit CHourArray(EStart eStart) : m_eStart(eStart) {}
  CHourArray(const CHourArray&) = delete;
  CHourArray& operator=(const CHourArray&) = delete;

  operator double*() { return Values(); }
  operator const double*() const { return Values(); }

 private:
  double* Values() const {
    if (!m_pValues) Make();
    return m_pValues.get();
  }
  void Make() const;

  EStart m_eStart;
  mutable std::unique_ptr<double[]> m_pValues;
};

class AFX_EXT_CLASS CUnitSystem {
 public:
  explicit CUnitSystem(int nSystemStyle);
  CUnitSystem(const CUnitSystem&) = delete;
  // Makes this system a deep copy of the other: keys, outdoor unit,
  // candidates and a new node tree of the same shape. Name, water values and
  // settings stay.
  CUnitSystem& operator=(const CUnitSystem& other);
  virtual ~CUnitSystem();

  // Identity and settings.
  CString GetSystemName() const { return m_szSystemName; }
  void SetSystemName(CString szName) { m_szSystemName = szName; }
  int GetConnectPipeStyle() const { return m_nConnectPiptStyle; }
  void SetConnectPipeStyle(int nStyle) { m_nConnectPiptStyle = nStyle; }
  // 2 three-pipe, 0 two-pipe, 1 any other style.
  int get_groupType() const;
  // Sets the custom-select mode of the system, of its outdoor unit and of the
  // outdoor-unit node's record.
  void SetCustomSelectMode(int nMode);
  int IsCustomSelectMode() const { return m_nSelectODUMode != 0 ? 1 : 0; }
  void setAhuType(const int& nType) { m_nAhuType = nType; }
  const int& getAhuType() const { return m_nAhuType; }
  int& GetAhuType() { return m_nAhuType; }
  void setCalFirstBranchMedhod(const int& nMethod) { m_nCalFirstBranchMedhod = nMethod; }
  int& getCalFirstBranchMedhod() { return m_nCalFirstBranchMedhod; }
  int& GetCalFirstBranchMedhod() { return m_nCalFirstBranchMedhod; }
  CSysDrawData& getsysDrawData() { return m_sysDrawData; }
  const CSysDrawData& GetsysDrawData() const { return m_sysDrawData; }
  void setsysDrawData(const CSysDrawData& data) { m_sysDrawData = data; }
  // Recounts the bill of materials.
  int Count() { return m_Material.Count(); }
  int StatisControlCount() { return 0; }

  // Node list. Adding an indoor unit or an AHU with selection method 1 (the
  // main window's copy, SelectionMethodInForce) gives it a room row of its own.
  int AddEquipmentMap(CEquipmentMap* pNode);
  // Deletes the node behind the piping symbol with its subtree; returns the
  // node count afterwards.
  int DeleteEquipmentMap(CEntity* pEntity);
  // Deletes one branch joint whose subtree the piping editor keeps.
  int DeleteMP2EquipmentMap(CEquipmentMap* pNode);
  void RemoveEquipmentAt(int nIndex);
  void RemoveEquipmentAt(CEquipmentMap* pNode);
  // Deletes every node; the piping editor keeps the symbols.
  void DeleteAllEquipmentMap();
  void DeleteAllEntityMap();
  // Clears the error marks of the outdoor unit, indoor units, joints and boxes.
  void SetErrorNULL();
  int GetEquipmentMapCount() const { return static_cast<int>(m_EquipmentAr.GetSize()); }
  CEquipmentMap* GetEquipmentMap(int nIndex) const;
  int GetEquipmentMapIndex(CEquipmentMap* pNode) const;
  // The position of the node in the other system's node array, -1 when absent.
  int GetIndex(CEquipmentMap* pNode, CUnitSystem& other) const { return other.GetEquipmentMapIndex(pNode); }
  CEquipmentMap* getEquipmentByID(int nID) const;
  CEquipmentMap* GetOutUnitMap() const;
  COutUnitMap* getOutUnitMap() const;
  // The outdoor unit's next node when it is a two-way branch joint.
  CEquipmentMap* GetFirstBranchMap() const;

  // Counts and tests over the node array.
  int GetInUnitCount(int bWithAhuKits) const;
  int GetBranchMapCount() const { return CountOfType(EQUIPMENT_MP2); }
  int GetMP4BoxMapCount() const { return CountOfType(EQUIPMENT_MP4); }
  int GetMSBoxMapCount() const { return CountOfType(EQUIPMENT_MS); }
  int getAHUKitQuantity() const { return CountOfType(EQUIPMENT_AHUBOX); }
  int GetPipeCount() const;
  int IsHaveMP4() const { return CountOfType(EQUIPMENT_MP4) > 0 ? 1 : 0; }
  int IsHaveMSBox() const { return CountOfType(EQUIPMENT_MS) > 0 ? 1 : 0; }
  int IsHaveAhuEquipment() const;
  int IsHaveAhuMp2() const;
  int IsHaveLayeredUnit(CUnit* pUnit) const;
  int GetNoIUAtSystem(CInUnitMap* pNode) const;
  int GetMaxRightAxisInUnitPoint() const;
  // 1 when an indoor unit shows the indoor-unit prefix followed by the
  // number: its own name, or while it has none (pasted, or not drawn since it
  // was placed) the prefix and its number.
  int IsHaveNo(int nNo) const;
  // The smallest number from 1 whose name (the prefix and the number) no
  // indoor unit of the system shows.
  int GetNextInUnitDefaultNo() const;
  // Control zones: 1 when an indoor unit of the system has the zone number;
  // the smallest zone number from 1 that no indoor unit has.
  int IsUsedControlZoneNo(int nZone) const;
  int GetDefaultControlZoneNo() const;
  // The indoor units other than the given one in the zone.
  int GetQuantityInUnitOfNo(int nZone, CInUnitMap* pUnit) const;
  // The zone numbers in use as texts, ascending; their count.
  int FindAllZoneNo(CStringArray& arZones);
  // Among the units of one zone only the first with controllers keeps them,
  // and not a drawn controller that serves a single unit.
  void CheckControllerOfZone();
  // The panel totals: one entry per catalogue record that names a
  // decoration panel, counted over the bill of materials' unit items.
  void InitPanelAr();
  void StatisPanelAr();
  CPanelInfo* GetPanelInfo(CMUnit* pItem);

  // Sums over the nodes (kW): indoor units add their unit record's texts,
  // AHUs their load where the sum counts them (UnitSystemSums.cpp).
  double GetAllCapacityTH();
  double GetAllCapacitySH();
  double GetAllCapacityHC();
  double GetAllModelCapacityTH();
  double GetAllInUnitLoad();
  double GetAllInUnitSLoad();
  double GetAllInUnitHeatLoad();
  double GetAllCoolingLoad();
  double GetAllSCoolingLoad();
  double GetAllHeatingLoad();
  double GetAllFreshUnitLoad();
  double GetAllAhuLoad();
  double GetAllActiveTH();
  double GetAllActiveSH();
  double GetAllActiveHC();
  // Sums over the rows' unit records (kW).
  double GetAllRowCapacityTH();
  double GetAllRowsLoad() { return GetAllRowCapacityTH(); }
  double GetAllRowCapacitySH();
  double GetAllRowCapacityHC();
  // Room loads of the rooms the rows serve (W).
  float GetAllRoomCoolLoad();
  float GetAllRoomHeatLoad();
  // The outdoor unit's capacity by the project's selection mode (kW).
  double GetOutUnitLoad();
  double GetOutUnitModelLoad();
  CString GetODUCombinationModels();
  // Ratios as fractions (1.0 = 100 %). A division by a capacity of 0 or
  // less gives 0.
  double GetRatio();
  double GetDrawRatio(int nUnused = 0);
  double GetActRatioInUnitSystem(CUnit* pUnit);
  double GetActRatioInUnitSystemAllUnit(CUnit* pUnit);
  double GetRatioAllFreshUnitToAllIDU();
  double GetAllFreshInUnitSystemAllIDUActRatio();
  // Indoor total and outdoor capacity, both kW; their quotient.
  double GetFinalActualRatio(double& dbIndoorTotal, double& dbOutdoor);
  // Fresh-air and series tests, 0 or 1.
  int IsHaveFreshUnit();
  int IsHaveAirUnit();
  int IsAllFreshUnit();
  int IsAllBrioSystem();
  int IsBrioOduUnit();
  int IsBrioAllIduUnit();
  // Appends one translated message per violation of the fresh-air share and
  // the combination ratio; 1 when the array is not empty afterwards.
  int IsOverMaxRatio(CStringArray& arMessages);
  // Actual capacities: the sums cached by the calculation.
  void CalAllATH();
  void CalAllASH();
  void CalAllAHC();
  // The same sums of the units' actual capacities as their records hold them,
  // not evaluated again: a system read from a file gets back the totals its
  // last calculation left.
  void SumRecordedActualCapacities();
  void CalODUATH();
  void CalOutdoorUnitActuralCapacity();
  double GetAllATH();
  double GetAllASH() const { return m_dbAllASH; }
  double GetAllAHC() const { return m_dbAllAHC; }
  double GetODUATH();
  // "TH/SH/HC unit" of the indoor units' actual capacities in the project's
  // load unit; the middle value "--" when the system has an AHU.
  CString GetIUTotal();
  CString GetTotalMinCurrent();
  int getBigCapacityIDUQuantity();
  int getLargeIndoorUnitAndAHUKitQuantity();

  // The system record of the project file (UnitSystemFile.cpp). Reading
  // replaces the nodes and row links; a link that cannot be placed soundly
  // (a node in two outlets, a cycle) stays unresolved.
  void SaveSystemData(CIDPEx* pItem);
  void ReadSystemData(CIDPEx* pItem);
  // SaveSystemData in two parts, for a writer that writes the nodes' records
  // one after the other: the system's own keys with the node list's count
  // ("EquipmentAr"), false without an item; and the record of the node at a
  // place of the list.
  bool SaveSystemHead(CIDPEx* pItem);
  void WriteEquipmentRecord(CIDPRecordWriter& record, int nIndex);
  void SaveEquipmentData(CIDPEx* pItem, CEquipmentMap* pNode);
  void ReadEquipmentData(CIDPEx* pItem, CEquipmentMap* pNode);
  // The node record written whole and read from the file's bytes.
  void SaveEquipmentData(CIDPRecordWriter& record, CEquipmentMap* pNode);
  void ReadEquipmentData(const CIDPRecordReader& record, CEquipmentMap* pNode);
  // The "OutPipe" record of an AHU kit.
  void SavePipeData(CIDPEx* pItem, PIPE pipe);
  void ReadPipeData(CIDPEx* pItem, PIPE& pipe);
  // Gives every indoor unit without a control zone (-1) a zone of its own.
  void InitAllZoneNo();

  // Pipe sizes between an indoor unit and the first branch joint
  // (UnitSystemWalks.cpp): the path from the start node up to, not
  // including, the first branch; every pipe on it one size up, once per
  // node of the done array; and each pipe of the path reduced by one size
  // where it is larger than the pipe upstream. Hand-sized pipes stay.
  void FindAmplifyEquipment(CEquipmentMap* pFirstBranch, CEquipmentMap* pStart,
                            CArray<CEquipmentMap*, CEquipmentMap*>& arPath);
  void AmplifyPipeDNEquipmentToFirstBranch(CEquipmentMap* pNode, CEquipmentMap* pFirstBranch,
                                           CArray<CEquipmentMap*, CEquipmentMap*>& arDone);
  void CheckPipeDNEquipmentToFirstBranch(CEquipmentMap* pReference, CArray<CEquipmentMap*, CEquipmentMap*>& arPath,
                                         CArray<CEquipmentMap*, CEquipmentMap*>& arDone);
  // Turns a three-pipe system into one of the matching two-pipe line: the
  // units' identities from "_3To2_INDEX", the mode-selection boxes replaced
  // by two-way joints (UnitSystemThreeToTwo.cpp). 0, with nothing changed,
  // when an outdoor model has no two-pipe counterpart.
  int _3PipeTo2Pipe();

  // Rows: the project owns them, the system groups them.
  int AddRowData(CRowData* pRow);
  int IsHaveRowData(CRowData* pRow) const;
  CRowData* GetRowDataByUnit(CUnit* pUnit) const;
  int GetUnitIndex(CUnit* pUnit) const;
  CRowData* GetRowData(int nIndex) const;
  int GetRowDataCount() const { return static_cast<int>(m_RowList.GetCount()); }
  void DeleteRowData(CRowData* pRow);
  void DeleteRowData(CUnit* pUnit);
  // An indoor unit leaving the system: with selection method 1 its row leaves
  // the system's list, and a row made for the unit alone (no room, in no
  // other system) leaves the project with it.
  void ReleaseUnitRow(CUnit* pUnit);
  void RemoveData(int nIndex);
  int DeleteRowDataFromList(CRowData* pRow, CList<CRowData*, CRowData*>& list);

  // The hourly loads of the year from the load library Heatcalc in the program
  // folder, called with the seven values; 1 when it delivered them. Without the
  // library, or when it refuses, 0 and the loads stay (UnitSystemHourly.cpp).
  int Calculate(float fValue1, float fValue2, float fValue3, float fValue4, float fValue5, float fValue6,
                float fValue7);

  // Candidates: the indoor "VRF" series of the system's contents and
  // refrigerant, of one indoor catalogue or of all.
  void RefreshUnitAr(CString szCatalog);
  void RefreshUnitCatalogAr(CStringArray& arCatalogs);

  CString m_szSystemName;
  int m_nSystemStyle;
  CString m_szContents;
  CString m_szRefrigerant;
  CString m_szSeries;
  int m_bIsMP4 = 0;
  CString m_szEER = L"3.2";
  double m_dbCoolInletWaterTempature;  // °F
  double m_dbHeatInletWaterTempature;  // °F
  double m_dbCoolWaterFlowRate;
  double m_dbHeatWaterFlowRate;
  int m_nSelectODUMode = 0;
  int m_nAhuType = 1;
  int m_nCalFirstBranchMedhod = 2;
  CArray<CPanelInfo*, CPanelInfo*> m_PanelAr;  // owned
  double m_dbCorrectFactor[9];
  CSysDrawData m_sysDrawData;
  COutUnit m_OutUnit;
  CString m_szSystemLabel = L"System";  // "System%d" of the system's position
  CHourArray m_dbWorkScheduleAr{CHourArray::WorkSchedule};
  CHourArray m_dbHourFactorAr{CHourArray::HourFactor};
  CHourArray m_dbHourLoadAr{CHourArray::Zero};
  CStringArray m_CalResultAr;
  int m_bCalculated = 0;
  // What its result lines and diagram pictures were made from (ResultMarks.h).
  // Not kept in the file: a project opened is calculated and drawn again.
  SResultNotes m_ResultNotes;
  CArray<CUnit*, CUnit*> m_UnitAr;                   // candidates, owned
  CArray<CEquipmentMap*, CEquipmentMap*> m_EquipmentAr;  // nodes, owned; node 0 the outdoor unit
  CList<CRowData*, CRowData*> m_RowList{10};         // the project's rows, not owned
  int m_nConnectPiptStyle = -1;                      // -1 two-pipe, 1 three-pipe, 2 mini
  CMaterial m_Material;
  double m_dbAllATH = 0;
  double m_dbAllAHC = 0;
  double m_dbAllASH = 0;
  double m_dbODUATH = 0.0;
  // Catalogue answers kept for the duration of one project save; null
  // otherwise. Not owned.
  CProjectSaveCache* m_pSaveCache = nullptr;
  // The project's rows by position while the project reads its systems (one
  // list for all of them); null otherwise. Not owned. A row a system's list
  // takes is cleared from it, so that no other list takes it too.
  std::vector<CRowData*>* m_pProjectRows = nullptr;
  // Entries of the last read's row list naming a row that an earlier list
  // (this system's or another's) had taken: a row belongs to one system, so
  // the entry was left empty and the units naming it read without a model.
  int m_nRowsTakenBefore = 0;
  // Indoor units of the last save whose unit record no row of the system
  // holds: the file could not give them their records back.
  int m_nUnitsWithoutRow = 0;
  // The rows the last read made for indoor units whose unit record the file
  // does not give ("InUnitIndex" naming no row): each such unit is read
  // without a model, its record held by a new row of this system. The
  // project's reader adds them to its row list.
  std::vector<CRowData*> m_RowsMadeByRead;
  // What the last read found damaged, a text each: the nodes that the tree's
  // links do not reach from the outdoor unit (a link that would have closed
  // a loop or filled an outlet twice was left out: they are not on the
  // diagram, their records stay), and each value that is no number (set to
  // 0) or lies outside what the dialogs take (kept). The project's reader
  // names them to the person.
  std::vector<CString> m_DamagedByRead;

  // The node made for one source node by the deep copy (and the subtree copy
  // of TreeEdit.h), unlinked; null for a kind that is not copied.
  CEquipmentMap* CopyNode(CEquipmentMap* pSource);

 private:
  int CountOfType(int nType) const;
  // Links two-way joints in the box's place (three-pipe to two-pipe).
  void ReplaceModeBox(CMSMap* pBox);
  // A link's index in the node array; -1 for none or an empty outlet.
  int LinkIndex(CEquipmentMap* pNode) const;
  // A node's wiring place ("ELE_POINT") is written while the wiring diagram
  // shows its symbol, except for a stamp (see CProjectSaveCache).
  bool WritesWiringPlace(const void* pWiringSymbol) const;
  // The indoor-unit total of GetIUTotal in kW: cooling, sensible, heating.
  bool SumIUTotal(double& dbTH, double& dbSH, double& dbHC);
  // A new room row of this system for a node, appended to the system's and
  // the project's row lists (MakeRoomRow: to the system's only); its unit
  // record copies the unit when there is one.
  CRowData* NewRoomRow(const CString& szRoomName, const CUnit* pUnit);
  CRowData* MakeRoomRow(const CString& szRoomName, const CUnit* pUnit);
  // The name of the next unit row: the project's room prefix (an AHU's row the
  // word "Room") followed by the row count + 1.
  CString NextRoomName(bool bAhu) const;
  // The row of an indoor unit that the file read gives no record: a record
  // of the system's series without a model, in this system's row list only
  // (m_RowsMadeByRead).
  CRowData* RowWithoutModel();
  // Fills m_DamagedByRead from the nodes just read and those the tree's
  // links left unreached.
  void CheckReadValues(const std::vector<CEquipmentMap*>& offTree);
  // Deletes the node and everything below it, with their piping symbols;
  // false when the node was not deleted (an empty outlet, the outdoor unit, a
  // node of another system).
  bool DeleteSubtree(CEquipmentMap* pNode);
  void RemoveEntityFromEditor(CEquipmentMap* pNode);
  // Takes every node's symbols out of the piping editor, then deletes the nodes.
  void DeleteNodesAndSymbols();
  // Clears every outlet that holds a node of the array (the empty outlets stay
  // with their holders).
  void DetachOutlets();
  // The node's symbol and those of the empty outlets it holds.
  void RemoveEntitiesFromEditor(CEquipmentMap* pNode);
  void RelinkCopy(const CUnitSystem& source, int nIndex);
};
