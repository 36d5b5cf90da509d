#include "Project.h"

#include "ControlSystemCatalogue.h"
#include "DesignClimate.h"
#include "FileTools.h"
#include "Language.h"
#include "Numbers.h"
#include "ProjectWindow.h"
#include "SunRadiation.h"
#include "SystemViews.h"
#include "Units.h"

CProject* g_pProject = nullptr;
HProjectWindow* g_pProjectWindow = nullptr;

int SelectionMethodInForce() {
  if (g_pProjectWindow != nullptr) return g_pProjectWindow->GetSelectionMark();
  return g_pProject != nullptr ? g_pProject->m_nSelection : 0;
}

HPipingDiagram* g_pPipingDiagram = nullptr;

namespace {

// The listed system views. Never destroyed, so that a view outliving the
// statics at exit can still take itself off the list.
std::vector<HSystemView*>& SystemViews() {
  static auto* pViews = new std::vector<HSystemView*>;
  return *pViews;
}

}  // namespace

HSystemView::HSystemView() { SystemViews().push_back(this); }

HSystemView::~HSystemView() { std::erase(SystemViews(), this); }

void ForgetSystemInViews(CUnitSystem* pSystem) {
  for (HSystemView* pView : SystemViews()) pView->ForgetSystem(pSystem);
}

void ForgetProjectInViews() {
  for (HSystemView* pView : SystemViews()) pView->ForgetProject();
}

namespace {

// The outdoor design temperatures a new project starts with, in °C.
constexpr double kSummerDry = 35, kSummerWet = 24, kWinterDry = 7, kWinterWet = 6;

// The open project's unit settings, for the conversions of the foundation.
SUnitSettings ProjectUnitSettings() {
  SUnitSettings settings;
  if (g_pProject == nullptr) return settings;
  const CProject& p = *g_pProject;
  settings.nLoad = p.m_nUnit_Load;
  settings.nLength = p.m_nUnit_Length;
  settings.nTemp = p.m_nUnit_Temp;
  settings.nDim = p.m_nUnit_Dim;
  settings.nWeight = p.m_nUnit_Weight;
  settings.nPipe = p.m_nUnit_Pipe;
  settings.nAirFlow = p.m_nUnit_AirFlowRate;
  settings.nWaterFlow = p.m_nUnit_WaterFlowRate;
  settings.nPressure = p.m_nUnit_Pressure;
  return settings;
}

// The open project's design climate, for the product lookups of the catalogue.
SDesignClimate ProjectDesignClimate() {
  SDesignClimate climate;
  if (g_pProject == nullptr) return climate;
  const CProject& p = *g_pProject;
  climate.bProject = true;
  climate.dbAltitude = _wtof(p.m_szAltitude);
  climate.dbSummerDry = p.m_dbSummerDry;
  climate.dbSummerWet = p.m_dbSummeryWet;
  climate.dbWinterDry = p.m_dbWinterDry;
  climate.dbWinterWet = p.m_dbWinterWet;
  climate.dbCoolInletWater = p.m_dbCoolInletWaterTempature;
  return climate;
}

// The open project's air pressure (GetPress also settles its text); the
// standard pressure without a project.
double ProjectDesignPressure() { return g_pProject ? __tstof(g_pProject->GetPress()) : 101325; }

}  // namespace

CProject::CProject() {
  g_pProject = this;
  SetUnitSettingsReader(&ProjectUnitSettings);
  SetDesignClimateReaders(&ProjectDesignClimate, &ProjectDesignPressure);
  m_nLoadCalculation = 1;
  m_nSelection = 1;
  m_szPress = L"98503";
  m_szVelocity = L"0.7";
  // Provisional °C values for the sun model below; stored in °F further on.
  m_dbSummerDry = kSummerDry;
  m_dbWinterDry = kWinterDry;
  m_dbSummeryWet = kSummerWet;
  m_dbWinterWet = kWinterWet;
  m_szLongitude = L"113";
  m_szLatitude = L"23";
  m_szAltitude = L"0";
  m_pSunRadiation = new CSunRadiation(__tstof(m_szLatitude), __tstof(m_szLongitude), 4, m_dbSummerDry, m_dbSummerDry);

  const WALLSTRUCT layers[] = {
      {0, 8.7, 0, 0, 1},
      {0.02, 0.93, 1800, 0.8374, 1},
      {0.025, 0.05, 130, 0.8374, 1},
      {0.24, 0.81, 1800, 0.8792, 1},
      {0, 18.3, 0, 0, 1},
  };
  for (const WALLSTRUCT& layer : layers) m_ArrayWallStruct.Add(layer);

  m_dbCoolTemp = CelsiusToFahrenheit(27);
  m_dbCoolWet = CelsiusToFahrenheit(19);
  m_dbHeatTemp = CelsiusToFahrenheit(20);
  m_dbHeatWet = CelsiusToFahrenheit(18);
  m_dbSummerDry = CelsiusToFahrenheit(kSummerDry);
  m_dbSummeryWet = CelsiusToFahrenheit(kSummerWet);
  m_dbWinterDry = CelsiusToFahrenheit(kWinterDry);
  m_dbWinterWet = CelsiusToFahrenheit(kWinterWet);
  m_dbCoolInletWaterTempature = CelsiusToFahrenheit(30);
  m_dbHeatInletWaterTempature = CelsiusToFahrenheit(20);
  m_dbCoolWaterFlowRate = 45;
  m_dbHeatWaterFlowRate = 45;
  m_Date = CTime::GetCurrentTime();
}

CProject::~CProject() {
  for (CUnitSystem* pSystem : m_ArrayUnitSystem) delete pSystem;
  m_ArrayUnitSystem.RemoveAll();
  for (POSITION pos = m_ListRowData.GetHeadPosition(); pos != nullptr;) delete m_ListRowData.GetNext(pos);
  m_ListRowData.RemoveAll();
  for (CFloor* pFloor : m_ArrayFloor) delete pFloor;
  m_ArrayFloor.RemoveAll();
  delete m_pSunRadiation;
  m_pSunRadiation = nullptr;
  if (g_pProject == this) g_pProject = nullptr;
}

void CProject::DeleteAll() {
  // Systems, rows, then floors, as the destructor does: a room deleted after
  // the rows finds none of its own to take out of the systems, which keeps
  // clearing a project linear in its size.
  DeleteAllUnitSystem();
  for (POSITION pos = m_ListRowData.GetHeadPosition(); pos != nullptr;) delete m_ListRowData.GetNext(pos);
  m_ListRowData.RemoveAll();
  for (CFloor* pFloor : m_ArrayFloor) delete pFloor;
  m_ArrayFloor.RemoveAll();

  ForgetProjectInViews();
  if (CControlSystemCatalogue* pCatalogue = ControllerCatalogue()) pCatalogue->ReadControlSystemCatalogue();

  m_bLoad = m_bSelect = m_bIUGroup = m_bOUSelect = m_bPipeDraw = m_bControlSelct = m_bElectricDraw = m_bResult =
      m_bEnd = 0;
  m_dbSummerDry = CelsiusToFahrenheit(kSummerDry);
  m_dbSummeryWet = CelsiusToFahrenheit(kSummerWet);
  m_dbWinterDry = CelsiusToFahrenheit(kWinterDry);
  m_dbWinterWet = CelsiusToFahrenheit(kWinterWet);
  m_szProjectFilePath.Empty();
  m_nLoadCalculation = 1;
  m_Date = CTime::GetCurrentTime();
  m_nUnit_Temp = m_nUnit_Dim = m_nUnit_Length = m_nUnit_Pipe = m_nUnit_Load = m_nUnit_Weight = m_nUnit_Pressure = 1;
  m_nUnit_AirFlowRate = 2;
  m_nUnit_WaterFlowRate = 1;
  m_nHumidity = 0;
  m_nSelectByCoolOrHeat = 0;
  m_szIndoorUnitPrefix = L"IDU";
  m_szOutdoorUnitPrefix = L"ODU";
  m_szRoomPrefix = L"ROOM";

  m_CenterControllers.RemoveAll();
  m_CenterControlGroup.RemoveAllUnitSystem();
  // The project's central list too: a new project starts without central
  // equipment, and a file read next (either layout) fills it from nothing.
  m_CenterControlGroup.m_ArrayController.RemoveAll();
}

namespace {

// Forgets a system that is about to go: the controller groups and the
// diagrams that show it must not keep a pointer to it.
void ForgetSystem(CProject& project, CUnitSystem* pSystem) {
  for (CCenterControlGroup* pGroup : project.m_CenterControllers)
    if (pGroup != nullptr && pGroup->IsHaveUnitSystem(pSystem)) pGroup->RemoveUnitSystem(pSystem);
  project.m_CenterControlGroup.RemoveUnitSystem(pSystem);
  ForgetSystemInViews(pSystem);
}

}  // namespace

void CProject::DeleteAllUnitSystem() {
  for (CUnitSystem* pSystem : m_ArrayUnitSystem) {
    ForgetSystem(*this, pSystem);
    delete pSystem;
  }
  m_ArrayUnitSystem.RemoveAll();
  if (g_pPipingDiagram != nullptr) g_pPipingDiagram->ClearDiagram();
}

void CProject::SaveProject() {
  if (CWnd* pMain = AfxGetMainWnd()) pMain->SendMessage(WM_USER + 100, 0, 0);
}

// ---------------------------------------------------------------------------
// Systems

CUnitSystem* CProject::GetUnitSystem(CString szName) const {
  for (CUnitSystem* pSystem : m_ArrayUnitSystem)
    if (pSystem != nullptr && pSystem->GetSystemName() == szName) return pSystem;
  return nullptr;
}

int CProject::IsHaveUntiSystem(CString szName) const { return GetUnitSystem(szName) != nullptr ? 1 : 0; }

int CProject::IsHaveUntiSystem(CString szName, CUnitSystem* pOther) const {
  for (CUnitSystem* pSystem : m_ArrayUnitSystem)
    if (pSystem != nullptr && pSystem != pOther && pSystem->GetSystemName() == szName) return 1;
  return 0;
}

void CProject::DeleteUnitSystem(CUnitSystem* pSystem) {
  ForgetSystem(*this, pSystem);
  for (INT_PTR i = 0; i < m_ArrayUnitSystem.GetSize(); i++) {
    if (m_ArrayUnitSystem[i] == pSystem) {
      delete pSystem;
      m_ArrayUnitSystem.RemoveAt(i);
      break;
    }
  }
  InitSystemName();
}

void CProject::InitSystemName() {
  for (INT_PTR i = 0; i < m_ArrayUnitSystem.GetSize(); i++)
    if (m_ArrayUnitSystem[i] != nullptr) m_ArrayUnitSystem[i]->m_szSystemLabel.Format(L"System%d", static_cast<int>(i));
}

// ---------------------------------------------------------------------------
// Floors

CFloor* CProject::GetFloor(CString szName) const {
  for (CFloor* pFloor : m_ArrayFloor)
    if (pFloor != nullptr && pFloor->m_szName == szName) return pFloor;
  return nullptr;
}

namespace {

CString FloorName(int nNo) {
  CString szName;
  szName.Format(L"%s%d", TranslateString(L"Floor").GetString(), nNo);
  return szName;
}

}  // namespace

int CProject::IsHavFloorNo(int nNo) const { return GetFloor(FloorName(nNo)) != nullptr ? 1 : 0; }

void CProject::AddFloor() {
  int nNo = 1;
  while (IsHavFloorNo(nNo)) nNo++;
  auto* pFloor = new CFloor;
  pFloor->m_nFloorNo = nNo;
  pFloor->m_szName = FloorName(nNo);
  m_ArrayFloor.Add(pFloor);
}

void CProject::DelFloor(CString szName) {
  for (INT_PTR i = 0; i < m_ArrayFloor.GetSize(); i++) {
    if (m_ArrayFloor[i] != nullptr && m_ArrayFloor[i]->m_szName == szName) {
      delete m_ArrayFloor[i];
      m_ArrayFloor.RemoveAt(i);
      return;
    }
  }
}

void CProject::DelFloor(int nIndex) {
  if (nIndex >= 0 && nIndex < GetFloorCount()) m_ArrayFloor.RemoveAt(nIndex);
}

void CProject::SortFloorName() {
  const int n = GetFloorCount();
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++)
      if (m_ArrayFloor[i] != nullptr && m_ArrayFloor[j] != nullptr &&
          m_ArrayFloor[i]->m_nFloorNo < m_ArrayFloor[j]->m_nFloorNo)
        std::swap(m_ArrayFloor[i], m_ArrayFloor[j]);
}

// ---------------------------------------------------------------------------
// Site, climate and conditions

void CProject::InitSunRadiation() {
  delete m_pSunRadiation;
  // The sun model and the load items work in °C; the project holds °F.
  const double dbSummerDry = FahrenheitToCelsius(m_dbSummerDry);
  m_pSunRadiation = new CSunRadiation(__tstof(m_szLatitude), __tstof(m_szLongitude), 4, dbSummerDry, dbSummerDry);
}

CString CProject::GetPress() {
  m_szPress = L"101325";
  return m_szPress;
}

void CProject::UpdateAllDesignConditionsToEveryInUnit() {
  CString szCoolDry, szCoolWet, szCoolRH, szHeatDry;
  szCoolDry = port::PointFormat(L"%g", m_dbCoolTemp);
  szCoolWet = port::PointFormat(L"%g", m_dbCoolWet);
  szCoolRH = port::PointFormat(L"%g", m_dbCoolRH);
  szHeatDry = port::PointFormat(L"%g", m_dbHeatTemp);
  for (CUnitSystem* pSystem : m_ArrayUnitSystem) {
    if (pSystem == nullptr) continue;
    for (CEquipmentMap* pNode : pSystem->m_EquipmentAr) {
      auto* pIn = dynamic_cast<CInUnitMap*>(pNode);
      if (pIn == nullptr || pIn->m_bCheckOverrideProjectDesignPara != 0) continue;
      pIn->SetCoolDryTemp(szCoolDry);
      pIn->SetCoolWetTemp(szCoolWet);
      pIn->SetCoolRH(szCoolRH);
      pIn->SetHeatDryTemp(szHeatDry);
      if (pIn->m_pUnit == nullptr) continue;
      pIn->m_pUnit->m_szCoolDBT = szCoolDry;
      pIn->m_pUnit->m_szCoolWBT = szCoolWet;
      pIn->m_pUnit->m_szCoolRH = szCoolRH;
      pIn->m_pUnit->m_szHeatDBT = szHeatDry;
    }
  }
}

// ---------------------------------------------------------------------------
// Temporary folder

namespace {

// The project name as one folder-name component: path separators and the
// characters a file name cannot hold become "_"; "." and ".." are no name.
CString TempFolderName(const CString& szProjectName) {
  CString szName = szProjectName;
  for (int i = 0; i < szName.GetLength(); i++) {
    const wchar_t c = szName[i];
    if (c < 0x20 || wcschr(L"\\/:*?\"<>|", c) != nullptr) szName.SetAt(i, L'_');
  }
  if (szName == L"." || szName == L"..") szName.Empty();
  return szName;
}

}  // namespace

bool CProject::createProjectTempFolder() {
  // A named project's folder is inside the program folder's TEMP folder,
  // deleted and made afresh; an unnamed one's is the program folder's
  // TEMP_<time>, made new. Nothing is made through a link or into what is
  // not the program's own: the next free name is taken instead.
  const CString szName = TempFolderName(m_szProjectName);
  CString szFolder;
  if (!szName.IsEmpty()) {
    const CString szTemp = FilePath() + L"\\TEMP";
    if (!FolderIsExist(szTemp)) NewFolder(szTemp);
    if (!IsOwnFolder(szTemp)) return false;  // a link, a file or another user's
    szFolder = NewOwnFolder(szTemp + L"\\TEMP_" + szName, true);
  } else {
    szFolder = NewOwnFolder(FilePath() + L"\\TEMP_" + CTime::GetCurrentTime().Format(L"%A%B%d%Y%H%M%S"), false);
  }
  if (szFolder.IsEmpty()) return false;
  m_szTempFolder = szFolder;
  return true;
}

CString CProject::getProjectTempFolder() {
  if (m_szTempFolder.IsEmpty()) createProjectTempFolder();
  return m_szTempFolder;
}

// ---------------------------------------------------------------------------
// Queries over the systems

int CProject::IsHaveWSeries() const {
  for (CUnitSystem* pSystem : m_ArrayUnitSystem)
    if (pSystem != nullptr && pSystem->m_OutUnit.IsWaterSeries()) return 1;
  return 0;
}

CInUnitMap* CProject::GetIUAtProject(int n) const {
  if (n < 0) return nullptr;
  int nCount = 0;
  for (CUnitSystem* pSystem : m_ArrayUnitSystem) {
    if (pSystem == nullptr) continue;
    for (CEquipmentMap* pNode : pSystem->m_EquipmentAr) {
      if (pNode == nullptr || pNode->getType() != EQUIPMENT_IN) continue;
      if (nCount++ == n) return dynamic_cast<CInUnitMap*>(pNode);
    }
  }
  return nullptr;
}

int CProject::GetNoIUAtProject(CInUnitMap* pNode) const {
  int nCount = 0;
  for (CUnitSystem* pSystem : m_ArrayUnitSystem) {
    if (pSystem == nullptr) continue;
    for (CEquipmentMap* pEach : pSystem->m_EquipmentAr) {
      if (pEach == nullptr || pEach->getType() != EQUIPMENT_IN) continue;
      if (pEach == pNode) return nCount;
      nCount++;
    }
  }
  return nCount - 1;
}
