// The project file: the project's own keys, then floors, rows, systems and
// controller data below them, and the project's tests over its systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CenterControl.h"
#include "ControlSystemCatalogue.h"
#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "IDPEx.h"
#include "IDPFileReader.h"
#include "IDPFileWriter.h"
#include "Language.h"
#include "ListChildren.h"
#include "ObjectRooms.h"
#include "Project.h"
#include "ProductDb.h"
#include "ProjectSaveCache.h"
#include "ReadChecks.h"
#include "RowData.h"
#include "ProjectWindow.h"
#include "win/oleauto.h"
#include "win/paths.h"

namespace {

CString ProjectKey(const wchar_t* szPattern, int n) {
  CString szKey;
  szKey.Format(szPattern, n);
  return szKey;
}

bool IsAcceptedVersion(CIDPEx& root) {
  CString szVersion;
  root.GetSubValue(L"VER", szVersion);
  return szVersion == L"TALMO1.0" || szVersion == L"TALMO2.0";
}

void ShowVersionError() { _3MessageBox(TranslateString(L"\"The version of project data file is incorrect.\"")); }
// The box of a project file that could not be opened: the file as a person
// finds it and why.
void ShowOpenError(const CString& szPath, const CString& szReason) {
  _3MessageBox(TranslateString(L"\"File open failed\"") + L"\n" + CString(port::DisplayPath(szPath.str()).c_str()) +
               L"\n" + szReason);
}

// Why the file (native path) cannot be read as a project, found before it is
// read; empty when nothing stands in the way. What is no ordinary file (a
// pipe, a device) is refused unread: reading it may never end.
CString OpenProblem(const std::string& native) {
  const wchar_t* szKey = FileOpenProblemKey(native);
  return szKey != nullptr ? TranslateString(szKey) : CString();
}

// The reason of a file the reader refused after the checks above.
CString NoProjectFile() { return TranslateString(L"The file is no project file, or it is damaged."); }

// "System1 (2), System3 (1)": each system with its count, where it is not 0.
template <class Count>
CString SystemsWithCounts(const CArray<CUnitSystem*, CUnitSystem*>& systems, Count count) {
  CString szList;
  for (CUnitSystem* pSystem : systems) {
    const int n = pSystem != nullptr ? count(*pSystem) : 0;
    if (n <= 0) continue;
    CString szOne;
    szOne.Format(L"%s (%d)", pSystem->m_szSystemName.GetString(), n);
    if (!szList.IsEmpty()) szList += L", ";
    szList += szOne;
  }
  return szList;
}

// Shows the translated message with the list in place of its "%s".
void ShowWithList(const wchar_t* szKey, const CString& szList) {
  CString szText;
  szText.Format(TranslateString(szKey).GetString(), szList.GetString());
  _3MessageBox(szText);
}

// A text too long for the file: which field (as the person knows it where
// the key is one a person types, else the key itself), how it begins, its
// length and the limit.
void ShowRefusedText(const CIDPEx::SRefusedText& refused) {
  static constexpr struct {
    const wchar_t* szKey;
    const wchar_t* szField;
  } kFields[] = {
      {L"ProjectName", L"\"The project name\""},
      {L"ProjectSite", L"\"The project site\""},
      {L"m_szSystemName", L"\"The system name\""},
      {L"UnitSystem", L"\"The system name\""},  // a group's systems, numbered
      {L"m_szRoomName", L"\"The room name\""},
      {L"RoomName", L"\"The room name\""},
      {L"m_szName", L"\"The floor name\""},
      {L"AhuName", L"\"The air handling unit name\""},
  };
  // The last segment of a path names the field; the numbers of a list's keys
  // are left out.
  const int nSlash = refused.strKey.ReverseFind(L'\\');
  CString szLeaf = nSlash < 0 ? refused.strKey : refused.strKey.Mid(nSlash + 1);
  szLeaf.TrimRight(L"0123456789");
  CString szField;
  for (const auto& field : kFields)
    if (szLeaf == field.szKey) szField = TranslateString(field.szField);
  if (szField.IsEmpty())
    szField.Format(TranslateString(L"\"The text at the key \"%s\"\"").GetString(), refused.strKey.GetString());
  CString szStart = refused.strStart;
  if (refused.nLength > szStart.GetLength()) szStart += L"…";
  CString szText;
  szText.Format(TranslateString(L"\"%s beginning \"%s\" is %d characters long; a text in the project file "
                                L"holds at most %d characters. Shorten it and save again.\"")
                    .GetString(),
                szField.GetString(), szStart.GetString(), refused.nLength, refused.nLimit);
  _3MessageBox(szText);
}

void RefreshTitle() {
  if (g_pProjectWindow != nullptr) g_pProjectWindow->RefreshProjectTitle();
}

// A date text through the platform's date conversion: text to date, date to
// calendar fields, fields to local time (daylight saving as the system says).
// The writer stores "year-month-day", which reads as midnight of that day.
// False for a text that names no date the project can hold.
bool ParseDate(const CString& szText, CTime& date) {
  DATE dtValue = 0;
  if (FAILED(VarDateFromStr(szText.GetString(), LOCALE_USER_DEFAULT, 0, &dtValue))) return false;
  SYSTEMTIME st{};
  if (!VariantTimeToSystemTime(dtValue, &st)) return false;
  const CTime converted(st, -1);
  if (converted.GetTime() == -1) return false;
  date = converted;
  return true;
}

// The project's int, double and text keys with their fields, for the writer
// and the reader alike.
using IntKey = CProjectIntKey;
struct DoubleKey {
  const wchar_t* szKey;
  double CProject::*pField;
};
struct TextKey {
  const wchar_t* szKey;
  CString CProject::*pField;
};

const IntKey kStepMarks[] = {
    {L"m_bLoad", &CProject::m_bLoad},         {L"m_bSelect", &CProject::m_bSelect},
    {L"m_bIUGroup", &CProject::m_bIUGroup},   {L"m_bOUSelect", &CProject::m_bOUSelect},
    {L"m_bPipeDraw", &CProject::m_bPipeDraw}, {L"m_bControlSelct", &CProject::m_bControlSelct},
    {L"m_bElectricDraw", &CProject::m_bElectricDraw}, {L"m_bResult", &CProject::m_bResult},
    {L"m_bEnd", &CProject::m_bEnd},
};
const IntKey kUnitMode[] = {{L"m_nUnitMode", &CProject::m_nUnitMode}};
const IntKey kDisplayUnitKeys[] = {
    {L"m_nUnit_Load", &CProject::m_nUnit_Load},
    {L"m_nUnit_Length", &CProject::m_nUnit_Length},
    {L"m_nUnit_Temp", &CProject::m_nUnit_Temp},
    {L"m_nUnit_Dim", &CProject::m_nUnit_Dim},
    {L"m_nUnit_Weight", &CProject::m_nUnit_Weight},
    {L"m_nUnit_Pipe", &CProject::m_nUnit_Pipe},
    {L"m_nUnit_AirFlowRate", &CProject::m_nUnit_AirFlowRate},
    {L"m_nUnit_WaterFlowRate", &CProject::m_nUnit_WaterFlowRate},
    {L"m_nUnit_Pressure", &CProject::m_nUnit_Pressure},
};
const IntKey kHumidity[] = {{L"m_nHumidity", &CProject::m_nHumidity}};
const DoubleKey kConditions[] = {
    {L"m_dbCoolTemp", &CProject::m_dbCoolTemp},
    {L"m_dbCoolWet", &CProject::m_dbCoolWet},
    {L"m_dbCoolRH", &CProject::m_dbCoolRH},
    {L"m_dbSummerDry", &CProject::m_dbSummerDry},
    {L"m_dbSummeryWet", &CProject::m_dbSummeryWet},
    {L"m_dbSummeryRH", &CProject::m_dbSummeryRH},
    {L"m_dbHeatTemp", &CProject::m_dbHeatTemp},
    {L"m_dbHeatWet", &CProject::m_dbHeatWet},
    {L"m_dbWinterDry", &CProject::m_dbWinterDry},
    {L"m_dbWinterWet", &CProject::m_dbWinterWet},
    {L"m_dbWinterRH", &CProject::m_dbWinterRH},
    {L"m_dbCoolInletWaterTempature", &CProject::m_dbCoolInletWaterTempature},
    {L"m_dbHeatInletWaterTempature", &CProject::m_dbHeatInletWaterTempature},
    {L"m_dbCoolWaterFlowRate", &CProject::m_dbCoolWaterFlowRate},
    {L"m_dbHeatWaterFlowRate", &CProject::m_dbHeatWaterFlowRate},
};
const IntKey kSwitches[] = {
    {L"m_bPrintPrice", &CProject::m_bPrintPrice},
    {L"m_nLabelLoad", &CProject::m_nLabelLoad},
    {L"m_bShowRoomLabel", &CProject::m_bShowRoomLabel},
    {L"m_bManualCalAhu", &CProject::m_bManualCalAhu},
};
const TextKey kClientTexts[] = {
    {L"m_szSurName", &CProject::m_szSurName}, {L"m_szCountry", &CProject::m_szCountry},
    {L"m_szJobTitle", &CProject::m_szJobTitle}, {L"m_szLabel", &CProject::m_szLabel},
    {L"m_szCity", &CProject::m_szCity},       {L"m_szState", &CProject::m_szState},
};
const TextKey kSiteTexts[] = {
    {L"m_szLongitude", &CProject::m_szLongitude},
    {L"m_szLatitude", &CProject::m_szLatitude},
    {L"m_szAltitude", &CProject::m_szAltitude},
};
const TextKey kPrefixes[] = {
    {L"m_szOutdoorUnitPrefix", &CProject::m_szOutdoorUnitPrefix},
    {L"m_szIndoorUnitPrefix", &CProject::m_szIndoorUnitPrefix},
    {L"m_szRoomPrefix", &CProject::m_szRoomPrefix},
};

template <class TKey, size_t N>
void WriteKeys(CProject& project, CIDPEx& root, const TKey (&keys)[N]) {
  for (const TKey& key : keys) root.SetSubValue(key.szKey, project.*key.pField);
}

template <class TKey, size_t N>
void ReadKeys(CProject& project, CIDPEx& root, const TKey (&keys)[N]) {
  for (const TKey& key : keys) root.GetSubValue(key.szKey, project.*key.pField);
}

// The units, the design conditions and the label switches, in the file's
// order; the calculations and the diagram pictures are made from them.
void WriteConditionKeys(CProject& project, CIDPEx& root) {
  root.SetSubValue(L"m_szPress", project.m_szPress);
  root.SetSubValue(L"m_szVelocity", project.m_szVelocity);
  WriteKeys(project, root, kUnitMode);
  WriteKeys(project, root, kDisplayUnitKeys);
  WriteKeys(project, root, kHumidity);
  WriteKeys(project, root, kSiteTexts);
  WriteKeys(project, root, kConditions);
  WriteKeys(project, root, kSwitches);
}

// Drops the pipes' labels below the node: texts for the drafting program
// made from the pipe numbers the piping page gave when it last showed the
// system, which the project's reader never reads.
void DropPipeLabels(CInterDpData* pNode) {
  for (const char* szKey : {"m_strLabelLength", "m_strLabelDN"}) {
    std::string key = szKey;
    pNode->DeleteSubKey(key.data());
  }
  for (int i = 0; i < pNode->GetChildCount(); i++)
    if (CInterDpData* pChild = pNode->GetChildAt(i)) DropPipeLabels(pChild);
}

// The project file at the path as its reader sees it, the pipes' labels
// dropped, encoded; empty when it cannot be read.
std::string ReadableContent(const CString& szPath) {
  CIDPEx tree;
  if (!tree.Open(szPath)) return std::string();
  DropPipeLabels(tree.GetData());
  unsigned char* pBuffer = nullptr;
  const long nSize = tree.GetData()->WriteDataToBuffer(pBuffer);
  std::string content =
      nSize > 0 ? std::string(reinterpret_cast<const char*>(pBuffer), static_cast<size_t>(nSize)) : std::string();
  delete[] pBuffer;
  return content;
}

}  // namespace

std::span<const CProjectIntKey> ProjectDisplayUnitKeys() { return kDisplayUnitKeys; }

// ---------------------------------------------------------------------------
// Writing

int CProject::WriteProjectData(CIDPFileWriter& file, bool bForFile) {
  // The product database does not change during a save: every table the save
  // reads (the rows' units, the systems, the floors and the controllers) is
  // read once for the whole save, not once per row.
  const CProductTableRun tables;
  // Every number the save formats (the labels kept for the drafting program
  // among them) keeps the point, whatever mark the program shows.
  const port::PointNumbers points;
  if (bForFile && g_pProjectWindow != nullptr) g_pProjectWindow->SetAutoSaveBase(CTime::GetCurrentTime());
  // The project's own values, floors and controllers in a tree of their own,
  // with the nodes of the rows and the systems holding their counts; the
  // file takes the rows and the systems from the lists themselves. None of
  // these parts reads what writing another changes.
  CIDPEx root;
  root.SetSubValue(L"VER", CString(L"TALMO2.0"));
  root.SetSubValue(L"DatabaseVersion",
                   g_pProjectWindow != nullptr ? g_pProjectWindow->GetDatabaseVersionInUse() : CString());
  root.SetSubValue(L"ProjectName", m_szProjectName);
  root.SetSubValue(L"ProjectSite", m_szProjectSite);
  root.SetSubValue(L"m_nSelection", m_nSelection);
  root.SetSubValue(L"m_nLoadCalculation", m_nLoadCalculation);
  WriteKeys(*this, root, kClientTexts);
  CString szDate;
  szDate.Format(L"%d-%d-%d", m_Date.GetYear(), m_Date.GetMonth(), m_Date.GetDay());
  root.SetSubValue(L"m_Date", szDate);
  WriteKeys(*this, root, kStepMarks);
  WriteConditionKeys(*this, root);
  root.SetSubValue(L"m_szRevision", m_szRevision);
  root.SetSubValue(L"m_szReference", m_szReference);
  root.SetSubValue(L"m_nSelectByCoolOrHeat", m_nSelectByCoolOrHeat);
  WriteKeys(*this, root, kPrefixes);
  root.SetSubValue(L"RowListContent", static_cast<int>(m_ListRowData.GetCount()));
  root.SetSubValue(L"UnitSystem", static_cast<int>(m_ArrayUnitSystem.GetSize()));

  root.SetSubValue(L"Building", static_cast<int>(m_ArrayFloor.GetSize()));
  CIDPEx* pBuilding = root.GetSubItem(L"Building");
  if (pBuilding == nullptr) return 0;
  for (int i = 0; i < GetFloorCount(); i++) {
    const CString szKey = ProjectKey(L"%d", i);
    pBuilding->SetSubValue(szKey, szKey);
    CIDPEx* pFloor = pBuilding->GetSubItem(szKey);
    if (pFloor == nullptr) return 0;
    if (m_ArrayFloor[i] != nullptr) m_ArrayFloor[i]->SaveData(pFloor);
  }

  root.SetSubValue(L"Control", CString());
  CIDPEx* pControl = root.GetSubItem(L"Control");
  if (pControl == nullptr) return 0;
  m_CenterControllers.SaveData(pControl);
  root.SetSubValue(L"CenterControl", CString());
  CIDPEx* pGroup = root.GetSubItem(L"CenterControl");
  if (pGroup == nullptr) return 0;
  m_CenterControlGroup.SaveData(pGroup);

  CProjectSaveCache cache(m_ListRowData);
  file.WriteItem(&root, [&](std::string_view key) {
    if (key == "RowListContent") {
      WriteRowData(file);
      return CIDPFileWriter::kWritten;
    }
    if (key == "UnitSystem") {
      WriteUnitSystemData(file, cache);
      return CIDPFileWriter::kWritten;
    }
    return CIDPFileWriter::kFromTree;
  });
  // A unit whose record no row of its system holds would open without it:
  // nothing is written, and the person is told where such units are.
  const CString szWithoutRows =
      SystemsWithCounts(m_ArrayUnitSystem, [](const CUnitSystem& system) { return system.m_nUnitsWithoutRow; });
  if (!szWithoutRows.IsEmpty()) {
    if (bForFile) ShowWithList(L"The project was not saved: indoor units without their unit data in %s.", szWithoutRows);
    return 0;
  }
  if (bForFile) RefreshTitle();
  return 1;
}

std::string CProject::WrittenContent() {
  // Through the file writer itself, into a file of its own in the temporary
  // folder, read back and removed.
  wchar_t szFolder[MAX_PATH] = {};
  wchar_t szFile[MAX_PATH] = {};
  if (GetTempPathW(MAX_PATH, szFolder) == 0 || GetTempFileNameW(szFolder, L"prj", 0, szFile) == 0) return std::string();
  std::string content;
  {
    CIDPFileWriter file{CString(szFile)};
    if (WriteProjectData(file, false) == 1 && file.Commit()) content = ReadableContent(szFile);
  }
  DeleteFileW(szFile);
  return content;
}

int CProject::IsChangedSinceFile() {
  if (m_szProjectFilePath.IsEmpty()) return 1;
  const std::string file = ReadableContent(m_szProjectFilePath);
  if (file.empty()) return 1;
  const std::string now = WrittenContent();
  return now.empty() || now != file ? 1 : 0;
}

void CProject::WriteDesignSettings(CIDPEx& root) {
  root.SetSubValue(L"m_nSelection", m_nSelection);
  root.SetSubValue(L"m_nLoadCalculation", m_nLoadCalculation);
  WriteConditionKeys(*this, root);
  root.SetSubValue(L"m_nSelectByCoolOrHeat", m_nSelectByCoolOrHeat);
  WriteKeys(*this, root, kPrefixes);
  root.SetSubValue(L"Control", CString());
  if (CIDPEx* pControl = root.GetSubItem(L"Control")) m_CenterControllers.SaveData(pControl);
  root.SetSubValue(L"CenterControl", CString());
  if (CIDPEx* pGroup = root.GetSubItem(L"CenterControl")) m_CenterControlGroup.SaveData(pGroup);
}

int CProject::SaveProjectData(CIDPEx& root) {
  CIDPFileWriter tree;
  return WriteProjectData(tree) == 1 && tree.Commit() && tree.TakeTree(root) ? 1 : 0;
}

int CProject::SaveProjectData(CString /*szText*/, int /*nValue*/) { return 0; }

void CProject::SaveUnitSystemData(CIDPEx* pItem) {
  if (pItem == nullptr) return;
  pItem->SetValue(static_cast<int>(m_ArrayUnitSystem.GetSize()));
  // Its tables read once and its data stamp taken once for all systems, not
  // per outdoor unit (a save's run, when one is alive, is shared).
  const CProductTableRun tables;
  CProjectSaveCache cache(m_ListRowData);
  for (int i = 0; i < m_ArrayUnitSystem.GetSize(); i++) {
    const CString szKey = ProjectKey(L"System%d", i);
    pItem->SetSubValue(szKey, CString());
    CIDPEx* pChild = pItem->GetSubItem(szKey);
    CUnitSystem* pSystem = m_ArrayUnitSystem[i];
    if (pChild == nullptr || pSystem == nullptr) continue;
    pSystem->m_pSaveCache = &cache;
    pSystem->SaveSystemData(pChild);
    pSystem->m_pSaveCache = nullptr;
  }
}

void CProject::WriteUnitSystemData(CIDPFileWriter& file, CProjectSaveCache& cache) {
  std::vector<int> order;
  file.BeginList("System", static_cast<int>(m_ArrayUnitSystem.GetSize()), order);
  // Each system's own keys in a tree of their own, its nodes' records
  // written one after the other below them.
  CIDPEx head;
  CIDPRecordWriter record;
  std::vector<int> nodes;
  for (int i : order) {
    head.GetData()->ClearDataFromMemory();
    head.SetValue(CString());
    CUnitSystem* pSystem = m_ArrayUnitSystem[i];
    if (pSystem == nullptr) {
      file.WriteItem(&head);
      continue;
    }
    pSystem->m_pSaveCache = &cache;
    pSystem->SaveSystemHead(&head);
    file.WriteItem(&head, [&](std::string_view key) {
      if (key != "EquipmentAr") return CIDPFileWriter::kFromTree;
      file.BeginList("Equipment", pSystem->GetEquipmentMapCount(), nodes);
      for (int nNode : nodes) {
        pSystem->WriteEquipmentRecord(record, nNode);
        file.WriteRecord(record);
      }
      file.EndList();
      return CIDPFileWriter::kWritten;
    });
    pSystem->m_pSaveCache = nullptr;
  }
  file.EndList();
}

int CProject::SaveProjectToFile(CString szPath) {
  // Nothing is put in the file's place after a failed save: the previous
  // file stays as it was.
  CIDPFileWriter file(szPath);
  if (!WriteProjectData(file)) return 0;
  const bool bSaved = file.Commit();
  const DWORD nError = bSaved ? ERROR_SUCCESS : GetLastError();
  // A failed save is told by the caller; one that failed for what the person
  // can mend (a text to shorten, a full disk, a folder that takes no files)
  // says so first.
  if (!bSaved && file.RefusedText() != nullptr)
    ShowRefusedText(*file.RefusedText());
  else if (!bSaved && file.Refused())
    _3MessageBox(TranslateString(L"\"A text is too long for the project file. Shorten it and save again.\""));
  else if (!bSaved && (nError == ERROR_DISK_FULL || nError == ERROR_HANDLE_DISK_FULL))
    _3MessageBox(TranslateString(L"\"The disk is full. Free some space, or save the project on another disk.\""));
  else if (!bSaved && nError == ERROR_ACCESS_DENIED)
    _3MessageBox(TranslateString(
        L"\"The project file or its folder may not be written to. Save the project in another folder.\""));
  RefreshTitle();
  return bSaved ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Reading

int CProject::OpenProjectData(CIDPEx& root) { return OpenProjectData(root, nullptr); }

int CProject::OpenProjectData(CIDPEx& root, CIDPFileReader* pLists) {
  // A file is refused before anything of the open project changes.
  if (!IsAcceptedVersion(root)) {
    ShowVersionError();
    return 0;
  }
  CIDPEx* pControl = root.GetSubItem(L"Control");
  if (pControl == nullptr) return 0;
  // The product tables the open reads (the rows' catalogue fields, the size
  // table and the controllers' limits each system's values are checked
  // against) are read once for the whole file, not once per row or system.
  const CProductTableRun tables;

  DeleteAll();
  root.GetSubValue(L"ProjectName", m_szProjectName);
  root.GetSubValue(L"ProjectSite", m_szProjectSite);
  root.GetSubValue(L"m_nSelection", m_nSelection);
  root.GetSubValue(L"m_nLoadCalculation", m_nLoadCalculation);
  ReadKeys(*this, root, kClientTexts);
  root.GetSubValue(L"m_szPress", m_szPress);
  root.GetSubValue(L"m_szVelocity", m_szVelocity);
  ReadKeys(*this, root, kUnitMode);
  ReadKeys(*this, root, kDisplayUnitKeys);
  ReadKeys(*this, root, kHumidity);
  ReadKeys(*this, root, kSiteTexts);
  ReadKeys(*this, root, kConditions);
  ReadKeys(*this, root, kSwitches);
  root.GetSubValue(L"m_nSelectByCoolOrHeat", m_nSelectByCoolOrHeat);
  root.GetSubValue(L"m_szRevision", m_szRevision);
  root.GetSubValue(L"m_szReference", m_szReference);
  ReadKeys(*this, root, kPrefixes);
  CString szDate;
  root.GetSubValue(L"m_Date", szDate);
  CTime date;
  const bool bDate = !szDate.IsEmpty() && ParseDate(szDate, date);
  m_Date = bDate ? date : CTime::GetCurrentTime();
  ReadKeys(*this, root, kStepMarks);
  // The project's own values are sound before anything is worked out from
  // them (the site's sun, the systems' conditions).
  m_DamagedByRead.clear();
  if (!bDate && !szDate.IsEmpty()) {
    CString szText;
    szText.Format(TranslateString(L"\"%s: the date \"%s\" is no date; today's date is used.\"").GetString(),
                  TranslateString(L"\"Project\"").GetString(), szDate.GetString());
    m_DamagedByRead.push_back(szText);
  }
  CheckProjectValues(*this, m_DamagedByRead);

  InitSunRadiation();
  // A read project puts the window into drawing mode: every unit placed from
  // now on gets a room row of its own, so that the next save keeps it.
  if (g_pProjectWindow != nullptr) {
    g_pProjectWindow->SetSelectionMark(1);
    g_pProjectWindow->SetDetailedCalculationBox(m_nLoadCalculation == 0);
  }

  // Floors and rooms first: the rows find their rooms by floor and room
  // name; then the rows, which the systems name by position.
  for (CIDPEx* pChild : GetListChildren(root.GetSubItem(L"Building"), L"%d")) {
    auto* pFloor = new CFloor;
    pFloor->ReadData(pChild);
    m_ArrayFloor.Add(pFloor);
  }
  // The file keeps a unit's design values but not its catalogue fields (model
  // capacity, currents, pipe sizes, pictures): the writer reloads them from
  // the catalogue before it saves, and so does the reader as it reads each
  // row (reading the systems only links their nodes to the rows' units), or
  // a reopened design would count its indoor capacity as 0 and fail its next
  // calculation. Without a product database nothing changes.
  // A list read from the file in pieces holds its count in the root.
  auto count = [&root](const wchar_t* szList) {
    int nCount = 0;
    root.GetSubItem(szList)->GetValue(nCount);
    return nCount;
  };
  bool bRead = true;
  {
    const CList<CRowData*, CRowData*> noRows;
    std::optional<CProjectSaveCache> reload;
    if (GetProductConnection() != nullptr) reload.emplace(noRows);
    if (pLists != nullptr && root.GetSubItem(L"RowListContent") != nullptr)
      bRead = ReadRowData(*pLists, count(L"RowListContent"), reload ? &*reload : nullptr);
    else
      ReadRowData(root.GetSubItem(L"RowListContent"), reload ? &*reload : nullptr);
  }
  const int nRowsRead = static_cast<int>(m_ListRowData.GetCount());
  if (pLists != nullptr && root.GetSubItem(L"UnitSystem") != nullptr)
    bRead = bRead && ReadUnitSystemData(*pLists, count(L"UnitSystem"));
  else
    ReadUnitSystemData(root.GetSubItem(L"UnitSystem"));
  // A list whose count goes past the entries it holds opens with those, and
  // says so.
  const struct {
    const wchar_t* szList;
    const wchar_t* szName;
    int nRead;
  } lists[] = {{L"RowListContent", L"\"Room rows\"", nRowsRead},
               {L"UnitSystem", L"\"Systems\"", static_cast<int>(m_ArrayUnitSystem.GetSize())}};
  for (const auto& list : lists) {
    if (root.GetSubItem(list.szList) == nullptr) continue;
    const int nCount = count(list.szList);
    if (nCount <= list.nRead) continue;
    CString szLine;
    szLine.Format(TranslateString(L"\"%s: the file counts %d entries but holds %d; the %d it holds were opened.\"")
                      .GetString(),
                  TranslateString(list.szName).GetString(), nCount, list.nRead, list.nRead);
    m_DamagedByRead.push_back(szLine);
  }
  // A file changed on the disk while it was read is not read on, and
  // nothing half-read stays behind.
  if (!bRead) {
    DeleteAll();
    ShowOpenError(pLists->GetPath(),
                  TranslateString(L"The file changed or could not be read on while it was read."));
    return 0;
  }
  // Systems are found by their names: a later system of a name an earlier
  // one has gets a name of its own.
  const CString szRenamed = MakeSystemNamesDistinct();
  if (!szRenamed.IsEmpty())
    ShowWithList(L"Systems named as an earlier system of the file were renamed: %s.", szRenamed);
  // Rows that a second system's list named too were left to the first.
  const CString szShared = SystemsWithCounts(
      m_ArrayUnitSystem, [](const CUnitSystem& system) { return system.m_nRowsTakenBefore; });
  if (!szShared.IsEmpty())
    ShowWithList(L"Room rows that an earlier system already lists were left to that system: %s.", szShared);
  // Indoor units whose unit data the file lacks opened without a model.
  const CString szWithoutModels =
      SystemsWithCounts(m_ArrayUnitSystem, [](const CUnitSystem& system) {
        return static_cast<int>(system.m_RowsMadeByRead.size());
      });
  if (!szWithoutModels.IsEmpty())
    ShowWithList(L"Indoor units whose unit data the file lacks were opened without a model: %s.", szWithoutModels);
  if (CIDPEx* pGroup = root.GetSubItem(L"CenterControl")) {
    m_CenterControlGroup.RemoveAllUnitSystem();
    m_CenterControlGroup.ReadData(pGroup);
  } else if (CControlSystemCatalogue* pCatalogue = ControllerCatalogue()) {
    pCatalogue->ReadData_New(pControl);
  }
  m_CenterControllers.ReadData(pControl);
  CheckRoomsAndRows(*this, m_DamagedByRead);
  CheckCentralControllers(*this, m_DamagedByRead);
  // A damaged file: loops cut out of a tree, values that are no number or out
  // of range, unknown controllers, all in one box, before any of them is
  // shown or calculated with.
  const CString szDamaged = DamagedByReadText();
  if (!szDamaged.IsEmpty()) _3MessageBox(szDamaged);
  RefreshTitle();
  return 1;
}

namespace {

// The project's rows by position: every system finds its rows in this one list.
std::vector<CRowData*> RowsByPosition(const CList<CRowData*, CRowData*>& list) {
  std::vector<CRowData*> rows;
  rows.reserve(static_cast<size_t>(list.GetCount()));
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) rows.push_back(list.GetNext(pos));
  return rows;
}

}  // namespace

CString CProject::DamagedByReadText() const {
  CString szLines;
  for (const CString& szLine : m_DamagedByRead) szLines += L"\n" + szLine;
  for (CUnitSystem* pSystem : m_ArrayUnitSystem) {
    if (pSystem == nullptr) continue;
    for (const CString& szLine : pSystem->m_DamagedByRead) szLines += L"\n" + szLine;
  }
  if (szLines.IsEmpty()) return szLines;
  return TranslateString(L"\"The file holds damaged data. Check it before calculating:\"") + szLines;
}

CString CProject::MakeSystemNamesDistinct() {
  std::vector<CString> names;
  for (CUnitSystem* pSystem : m_ArrayUnitSystem) names.push_back(pSystem != nullptr ? pSystem->m_szSystemName : CString());
  CString szList;
  for (size_t i : MakeNamesDistinct(names)) {
    CUnitSystem* pSystem = m_ArrayUnitSystem[static_cast<INT_PTR>(i)];
    if (pSystem == nullptr) continue;
    pSystem->m_szSystemName = names[i];
    if (!szList.IsEmpty()) szList += L", ";
    szList += names[i];
  }
  return szList;
}

void CProject::AddReadSystem(CIDPEx* pItem, std::vector<CRowData*>& rows) {
  auto* pSystem = new CUnitSystem(-1);
  pSystem->m_pProjectRows = &rows;
  pSystem->ReadSystemData(pItem);
  pSystem->m_pProjectRows = nullptr;
  // The rows made for units the file gives no record keep them on the next save.
  for (CRowData* pRow : pSystem->m_RowsMadeByRead) m_ListRowData.AddTail(pRow);
  m_ArrayUnitSystem.Add(pSystem);
}

void CProject::ReadUnitSystemData(CIDPEx* pItem) {
  std::vector<CRowData*> rows = RowsByPosition(m_ListRowData);
  for (CIDPEx* pChild : GetListChildren(pItem, L"System%d")) AddReadSystem(pChild, rows);
  InitSystemName();
}

bool CProject::ReadUnitSystemData(CIDPFileReader& file, int nCount) {
  std::vector<CRowData*> rows = RowsByPosition(m_ListRowData);
  // The systems in the list's order, as GetListChildren finds them, each
  // read into a tree of its own and let go before the next.
  const int nLimit = std::min(nCount, static_cast<int>(IDP_MAX_CHILDREN));
  const int nPresent = file.ChildCount("UnitSystem");
  int nFound = 0;
  CIDPEx system;
  for (int i = 0; i < nLimit && nFound < nPresent; i++) {
    if (!file.ReadChild("UnitSystem", "System" + std::to_string(i), system)) {
      if (file.Failed()) return false;
      continue;
    }
    nFound++;
    AddReadSystem(&system, rows);
  }
  InitSystemName();
  return true;
}

int CProject::OpenProjectData(CString szPath) {
  // A save that was killed leaves its temporary beside the file: opening the
  // file removes it, and a temporary is never read as a project.
  const std::string native = port::NativePath(szPath.GetString());
  port::RemoveStaleTemporaries(native);
  if (port::IsSaveTemporary(native)) {
    ShowOpenError(szPath, TranslateString(L"The file is the temporary copy of a save that did not end."));
    return 0;
  }
  if (const CString szProblem = OpenProblem(native); !szProblem.IsEmpty()) {
    ShowOpenError(szPath, szProblem);
    return 0;
  }
  // The rows and the systems are read in pieces, one after the other, not
  // the whole file into memory at once; a file whose lists are not as the
  // writer writes them is read as a tree.
  // The memory of the rows and nodes is made ready on another thread while
  // the file is checked and read: a project's objects take about as many
  // bytes as its file (56 MB of rows and nodes for the 55 MB of 12,000
  // units in systems of 60).
  std::error_code ec;
  const std::uintmax_t nFileBytes = std::filesystem::file_size(native, ec);
  if (!ec) modelrooms::Expect(static_cast<std::size_t>(nFileBytes));
  CIDPFileReader file;
  const CIDPFileReader::EOpened eOpened = file.Open(szPath, {"RowListContent", "UnitSystem"});
  int bRead = 0;
  if (eOpened == CIDPFileReader::kRead) {
    CIDPEx root;
    if (!file.ReadRoot(root)) {
      ShowOpenError(szPath, NoProjectFile());
      return 0;
    }
    bRead = OpenProjectData(root, &file);
  } else {
    auto pTree = std::make_unique<CIDPEx>();
    if (eOpened == CIDPFileReader::kRefused || !pTree->Open(szPath)) {
      ShowOpenError(szPath, NoProjectFile());
      return 0;
    }
    bRead = OpenProjectData(*pTree);
  }
  if (!bRead) return 0;
  m_szProjectFilePath = szPath;
  return 1;
}

CString CProject::GetProjectDatabaseVersion(CString szPath) {
  const CString szProblem = OpenProblem(port::NativePath(szPath.GetString()));
  auto pTree = std::make_unique<CIDPEx>();
  if (!szProblem.IsEmpty() || !pTree->Open(szPath)) {
    ShowOpenError(szPath, szProblem.IsEmpty() ? NoProjectFile() : szProblem);
    return CString();
  }
  if (!IsAcceptedVersion(*pTree)) {
    ShowVersionError();
    return CString();
  }
  CString szVersion;
  pTree->GetSubValue(L"DatabaseVersion", szVersion);
  return szVersion;
}

// ---------------------------------------------------------------------------
// Tests over the systems

int CProject::IsHaveFreshUnit() const {
  for (CUnitSystem* pSystem : m_ArrayUnitSystem)
    if (pSystem != nullptr && pSystem->IsHaveFreshUnit()) return 1;
  return 0;
}

int CProject::IsAllBrioSystem() const {
  for (CUnitSystem* pSystem : m_ArrayUnitSystem)
    if (pSystem != nullptr && !pSystem->IsAllBrioSystem()) return 0;
  return 1;
}

int CProject::IsBrioAllIduUnit() const {
  for (CUnitSystem* pSystem : m_ArrayUnitSystem)
    if (pSystem != nullptr && !pSystem->IsBrioAllIduUnit()) return 0;
  return 1;
}

int CProject::IsOldAllOduUnit() const {
  for (CUnitSystem* pSystem : m_ArrayUnitSystem)
    if (pSystem != nullptr && pSystem->IsBrioOduUnit()) return 0;
  return 1;
}
