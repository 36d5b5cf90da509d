#include "Project.h"

#include "IDPEx.h"
#include "IDPRecord.h"
#include "TreeLists.h"
#include "UnitSystem.h"
#include "afxwin.h"

CProject* g_pProject = nullptr;

void CParameterBase::Copy(const CParameterBase& other) {
  for (int i = 0; i < 24; ++i) {
    m_dbHourly1[i] = other.m_dbHourly1[i];
    m_dbHourly2[i] = other.m_dbHourly2[i];
  }
  m_nItemType = other.m_nItemType;
}

CRowData& CRowData::operator=(const CRowData& other) {
  if (this == &other) return *this;
  for (int i = 0; i < 13; ++i) m_szTexts[i] = other.m_szTexts[i];
  m_nValue = other.m_nValue;
  if (m_pRoom != nullptr && other.m_pRoom != nullptr && m_pRoom != other.m_pRoom) *m_pRoom = *other.m_pRoom;
  return *this;
}

// ---------------------------------------------------------------------------
// Rooms

CRoom::~CRoom() { m_ArrayRowData.RemoveAll(); }

CRoom& CRoom::operator=(const CRoom& other) {
  if (this == &other) return *this;
  m_szRoomName = other.m_szRoomName;
  m_szArea = other.m_szArea;
  m_szWetTemp = other.m_szWetTemp;
  m_szDryTemp = other.m_szDryTemp;
  m_szLoad = other.m_szLoad;
  m_szHeatLoad = other.m_szHeatLoad;
  m_bLoadCalculate = other.m_bLoadCalculate;
  m_szEstimateArea = other.m_szEstimateArea;
  m_szIndex = other.m_szIndex;
  m_szHeatIndex = other.m_szHeatIndex;
  for (INT_PTR i = 0; i < m_ArrayRowData.GetSize(); ++i) delete m_ArrayRowData[i];
  m_ArrayRowData.RemoveAll();
  return *this;
}

void CRoom::ReadData(CIDPEx* p) {
  m_ArrayRowData.RemoveAll();
  if (p == nullptr) return;
  p->GetSubValue(L"m_nRoomNo", m_nRoomNo);
  p->GetSubValue(L"m_szRoomNo", m_szRoomNo);
  p->GetSubValue(L"m_szRoomName", m_szRoomName);
  p->GetSubValue(L"m_szArea", m_szArea);
  p->GetSubValue(L"m_szWetTemp", m_szWetTemp);
  p->GetSubValue(L"m_szDryTemp", m_szDryTemp);
  p->GetSubValue(L"m_szHeight", m_szHeight);
  p->GetSubValue(L"m_bLoadCalculate", m_bLoadCalculate);
  p->GetSubValue(L"m_szLoad", m_szLoad);
  p->GetSubValue(L"m_szHeatLoad", m_szHeatLoad);
  CIDPEx* pEstimate = p->GetSubItem(L"EstimateNum");
  if (pEstimate != nullptr) {
    pEstimate->GetSubValue(L"m_szArea", m_szEstimateArea);
    pEstimate->GetSubValue(L"m_szIndex", m_szIndex);
    pEstimate->GetSubValue(L"m_szHeatIndex", m_szHeatIndex);
  } else {
    m_szEstimateArea.Empty();
    m_szIndex.Empty();
    m_szHeatIndex.Empty();
  }
  p->GetSubItem(L"Detail");  // the room's load items are not read
}

// ---------------------------------------------------------------------------
// Floors

CFloor::~CFloor() { DeleteAllRoom(); }

void CFloor::DeleteAllRoom() {
  for (INT_PTR i = 0; i < m_ArrayRoom.GetSize(); ++i) delete m_ArrayRoom[i];
  m_ArrayRoom.RemoveAll();
}

CFloor& CFloor::operator=(const CFloor& other) {
  if (this == &other) return *this;
  m_szArea = other.m_szArea;
  m_szLoad = other.m_szLoad;
  DeleteAllRoom();
  for (INT_PTR i = 0; i < other.m_ArrayRoom.GetSize(); ++i) {
    CRoom* pRoom = AddRoom();
    *pRoom = *other.m_ArrayRoom[i];
    pRoom->m_pFloor = this;
  }
  return *this;
}

CRoom* CFloor::AddRoom() {
  int nNo = m_nFloorNo * 1000 + 1;
  for (;; ++nNo) {
    CString szNo;
    szNo.Format(L"%d", nNo);
    bool bTaken = false;
    for (INT_PTR i = 0; i < m_ArrayRoom.GetSize() && !bTaken; ++i) bTaken = m_ArrayRoom[i]->m_szRoomNo == szNo;
    if (!bTaken) break;
  }
  auto* pRoom = new CRoom;
  pRoom->m_pFloor = this;
  pRoom->m_nRoomNo = nNo;
  pRoom->m_szRoomNo.Format(L"%d", nNo);
  m_ArrayRoom.Add(pRoom);
  return pRoom;
}

void CFloor::ReadData(CIDPEx* p) {
  DeleteAllRoom();
  if (p == nullptr) return;
  p->GetSubValue(L"m_nFloorNo", m_nFloorNo);
  p->GetSubValue(L"m_szName", m_szName);
  p->GetSubValue(L"m_szArea", m_szArea);
  int nCount = 0;
  p->GetSubValue(L"RoomNum", nCount);
  for (const auto& entry : ListEntries(p->GetSubItem(L"RoomNum"), L"", nCount)) {
    auto* pRoom = new CRoom;
    pRoom->m_pFloor = this;
    pRoom->ReadData(entry.second);
    m_ArrayRoom.Add(pRoom);
  }
}

// ---------------------------------------------------------------------------
// Controller lists

void HArrayController::ReadData(CIDPEx* p) {
  if (p != nullptr) ReadRecord(CIDPRecordReader(p));
}

void HArrayController::ReadRecord(const CIDPRecordReader& record) {
  // The count first: a list without entries (most units) makes no record.
  int nCount = 0;
  if (!record.GetSubValue(L"m_ArrayController"_key, nCount) || nCount < 1) return;
  const CIDPRecordReader list = record.GetSubItem(L"m_ArrayController"_key);
  for (const auto& entry : ListRecords(list, L"controller", nCount)) {
    const CIDPRecordReader* pItem = &entry.second;
    HController controller;
    int nCheck = 0;
    pItem->GetSubValue(L"m_bCheck"_key, nCheck);
    controller.m_bCheck = nCheck != 0;
    pItem->GetSubValue(L"m_nNum"_key, controller.m_nNum);
    pItem->GetSubValue(L"m_nType"_key, controller.m_nType);
    pItem->GetSubValue(L"m_szModel"_key, controller.m_szModel);
    Add(controller);
  }
}

// ---------------------------------------------------------------------------
// The project

CProject::CProject() { g_pProject = this; }

CProject::~CProject() {
  DeleteAllUnitSystem();
  DeleteAllFloor();
  if (g_pProject == this) g_pProject = nullptr;
}

void CProject::DeleteAllUnitSystem() {
  for (INT_PTR i = 0; i < m_ArrayUnitSystem.GetSize(); ++i) delete m_ArrayUnitSystem[i];
  m_ArrayUnitSystem.RemoveAll();
}

void CProject::DeleteAllFloor() {
  for (INT_PTR i = 0; i < m_ArrayFloor.GetSize(); ++i) delete m_ArrayFloor[i];
  m_ArrayFloor.RemoveAll();
}

void CProject::Reset() {
  DeleteAllFloor();
  DeleteAllUnitSystem();
  m_bLoad = m_bSelect = m_bIUGroup = m_bOUSelect = m_bPipeDraw = 0;
  m_bControlSelct = m_bElectricDraw = m_bResult = m_bEnd = 0;
  m_nTempDegree = 0;
  m_nUnit = 0;
  m_szSummeryDry = L"35";
  m_szSummeryWet = L"24";
  m_szWinterDry = L"7";
  m_szWinterWet = L"6";
  m_szProjectFilePath.Empty();
  m_nLoadCalculation = 1;
}

BOOL CProject::OpenProjectData(const CString& szPath) {
  Reset();
  m_szProjectFilePath = szPath;
  CIDPEx tree;
  if (!tree.Open(szPath)) {
    AfxMessageBox(L"File open failed", MB_OK);
    return FALSE;
  }
  ReadTree(tree);
  return TRUE;
}

void CProject::OpenProjectData(CIDPEx& tree) {
  Reset();
  ReadTree(tree);
}

void CProject::ReadTree(CIDPEx& root) {
  CString szVersion;
  root.GetSubValue(L"VER", szVersion);  // any version is read alike
  root.GetSubValue(L"ProjectName", m_szProjectName);
  root.GetSubValue(L"ProjectSite", m_szProjectSite);
  root.GetSubValue(L"m_nSelection", m_nSelection);
  root.GetSubValue(L"m_nLoadCalculation", m_nLoadCalculation);
  root.GetSubValue(L"m_szSurName", m_szSurName);
  root.GetSubValue(L"m_szNation", m_szNation);
  root.GetSubValue(L"m_szJobTitle", m_szJobTitle);
  root.GetSubValue(L"m_szLabel", m_szLabel);
  root.GetSubValue(L"m_szLocation", m_szLocation);
  root.GetSubValue(L"m_szPress", m_szPress);
  root.GetSubValue(L"m_szVelocity", m_szVelocity);
  root.GetSubValue(L"m_nTempDegree", m_nTempDegree);
  root.GetSubValue(L"m_szLongitude", m_szLongitude);
  root.GetSubValue(L"m_szLatitude", m_szLatitude);
  root.GetSubValue(L"m_dbCoolTemp", m_dbCoolTemp);
  root.GetSubValue(L"m_dbHeatTemp", m_dbHeatTemp);
  root.GetSubValue(L"m_dbCoolInletWaterTempature", m_dbCoolInletWaterTempature);
  root.GetSubValue(L"m_dbHeatInletWaterTempature", m_dbHeatInletWaterTempature);
  root.GetSubValue(L"m_bPrintPrice", m_bPrintPrice);
  root.GetSubValue(L"m_nLabelLoad", m_nLabelLoad);
  root.GetSubValue(L"m_nUnit", m_nUnit);
  root.GetSubValue(L"m_nUnitIndex", m_nUnitIndex);
  root.GetSubValue(L"m_nUnit_Length", m_nUnit_Length);
  CString szDate;
  root.GetSubValue(L"m_Data", szDate);
  root.GetSubValue(L"m_bLoad", m_bLoad);
  root.GetSubValue(L"m_bSelect", m_bSelect);
  root.GetSubValue(L"m_bIUGroup", m_bIUGroup);
  root.GetSubValue(L"m_bOUSelect", m_bOUSelect);
  root.GetSubValue(L"m_bPipeDraw", m_bPipeDraw);
  root.GetSubValue(L"m_bControlSelct", m_bControlSelct);
  root.GetSubValue(L"m_bElectricDraw", m_bElectricDraw);
  root.GetSubValue(L"m_bResult", m_bResult);
  root.GetSubValue(L"m_bEnd", m_bEnd);
  root.GetSubValue(L"m_szSummeryDry", m_szSummeryDry);
  root.GetSubValue(L"m_szSummeryWet", m_szSummeryWet);
  root.GetSubValue(L"m_szWinterDry", m_szWinterDry);
  root.GetSubValue(L"m_szWinterWet", m_szWinterWet);

  if (!szDate.IsEmpty()) {
    COleDateTime date;
    if (date.ParseDateTime(szDate) && date.GetStatus() == COleDateTime::valid) m_Data = date;
  }

  int nFloors = 0;
  root.GetSubValue(L"Building", nFloors);
  for (const auto& entry : ListEntries(root.GetSubItem(L"Building"), L"", nFloors)) {
    auto* pFloor = new CFloor;
    pFloor->ReadData(entry.second);
    m_ArrayFloor.Add(pFloor);
  }

  ReadUnitSystemData(root.GetSubItem(L"UnitSystem"));
  root.GetSubItem(L"Control");  // the project's controllers are not read
}

void CProject::ReadUnitSystemData(CIDPEx* pNode) {
  if (pNode == nullptr) return;
  int nCount = 0;
  pNode->GetSubValue(L"", nCount);
  if (nCount < 1) return;
  for (const auto& entry : ListEntries(pNode, L"System", nCount)) {
    auto* pSystem = new CUnitSystem(-1);
    pSystem->ReadSystemData(entry.second);
    m_ArrayUnitSystem.Add(pSystem);
  }
  if (g_pProject != nullptr) g_pProject->InitSystemName();
}

CUnitSystem* CProject::GetUnitSystem(const CString& szName) {
  for (INT_PTR i = 0; i < m_ArrayUnitSystem.GetSize(); ++i) {
    CUnitSystem* pSystem = m_ArrayUnitSystem[i];
    if (pSystem != nullptr && pSystem->GetSystemName() == szName) return pSystem;
  }
  return nullptr;
}

void CProject::InitSystemName() {
  for (INT_PTR i = 0; i < m_ArrayUnitSystem.GetSize(); ++i) {
    CString szLabel;
    szLabel.Format(L"System%d", static_cast<int>(i));
    if (m_ArrayUnitSystem[i] != nullptr) m_ArrayUnitSystem[i]->SetSystemLabel(szLabel);
  }
}
