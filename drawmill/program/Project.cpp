/*
 * Fills the project model from a project file and tells the user what the read changed.
 * OpenProjectData empties the model, then ReadRoot takes the project's own values, the floors with
 * their rooms, and last the unit systems. The readers are templates over the record type, so the
 * same code runs on a file's bytes (CByteRecord) and on a tree (CIDPRecordReader); the tree takes
 * over when the bytes cannot be used. Floors and systems are appended to arrays the project owns,
 * so they must be cleared before each full read. The current project is shared through g_pProject.
 */
#include "Project.h"

#include "DrawmillTexts.h"
#include "FileTools.h"

#include "IDPEx.h"
#include "IDPRecord.h"
#include "ProjectBytes.h"
#include "TreeLists.h"
#include "UnitSystem.h"
#include "afxwin.h"
#include "win/paths.h"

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

// A null node only drops the row references; the room's texts and numbers stay as they were.
void CRoom::ReadData(CIDPEx* p) {
  if (p == nullptr) {
    m_ArrayRowData.RemoveAll();
    return;
  }
  ReadRecord(CIDPRecordReader(p));
}

// Through CByteRecord a missing number key leaves the field as it was, so its default survives,
// while a missing text key empties the text: a room without "m_szHeight" ends with an empty
// height, not "3.0".
template <class R>
void CRoom::ReadRecord(const R& p) {
  m_ArrayRowData.RemoveAll();
  // This test comes after the rows are dropped, so a missing record leaves a room without rows but
  // with its other fields untouched.
  if (!p) return;
  // The keys in their stored order; the room's load items ("Detail") are not read.
  if (const R estimate = p.GetSubItem(L"EstimateNum"_key)) {
    estimate.GetSubValue(L"m_szArea"_key, m_szEstimateArea);
    estimate.GetSubValue(L"m_szHeatIndex"_key, m_szHeatIndex);
    estimate.GetSubValue(L"m_szIndex"_key, m_szIndex);
  } else {
    // Without the parent record no key below it is looked up, so these texts are emptied by hand;
    // otherwise values of an earlier read would stay.
    m_szEstimateArea.Empty();
    m_szIndex.Empty();
    m_szHeatIndex.Empty();
  }
  p.GetSubValue(L"m_bLoadCalculate"_key, m_bLoadCalculate);
  p.GetSubValue(L"m_nRoomNo"_key, m_nRoomNo);
  p.GetSubValue(L"m_szArea"_key, m_szArea);
  p.GetSubValue(L"m_szDryTemp"_key, m_szDryTemp);
  p.GetSubValue(L"m_szHeatLoad"_key, m_szHeatLoad);
  p.GetSubValue(L"m_szHeight"_key, m_szHeight);
  p.GetSubValue(L"m_szLoad"_key, m_szLoad);
  p.GetSubValue(L"m_szRoomName"_key, m_szRoomName);
  p.GetSubValue(L"m_szRoomNo"_key, m_szRoomNo);
  p.GetSubValue(L"m_szWetTemp"_key, m_szWetTemp);
}

// ---------------------------------------------------------------------------
// Floors

CFloor::~CFloor() { DeleteAllRoom(); }

void CFloor::DeleteAllRoom() {
  for (INT_PTR i = 0; i < m_ArrayRoom.GetSize(); ++i) delete m_ArrayRoom[i];
  m_ArrayRoom.RemoveAll();
}

// The floor's number, name and heating load are not copied. The old rooms go first, so that their
// numbers are free again when AddRoom numbers the copies.
CFloor& CFloor::operator=(const CFloor& other) {
  if (this == &other) return *this;
  m_szArea = other.m_szArea;
  m_szLoad = other.m_szLoad;
  DeleteAllRoom();
  for (INT_PTR i = 0; i < other.m_ArrayRoom.GetSize(); ++i) {
    // AddRoom gives the number and the assignment after it fills in the rest; that works because
    // room assignment leaves the number and its text alone.
    CRoom* pRoom = AddRoom();
    *pRoom = *other.m_ArrayRoom[i];
    pRoom->m_pFloor = this;
  }
  return *this;
}

// Takes the lowest free number from floor number * 1000 + 1 upwards: on floor 3 with rooms "3001"
// and "3003" the new room is 3002. Nothing stops the count at the next thousand, so a floor 3 with
// 3001 to 3999 all taken goes on with 4000. The floor owns the room returned.
CRoom* CFloor::AddRoom() {
  int nNo = m_nFloorNo * 1000 + 1;
  for (;; ++nNo) {
    CString szNo;
    szNo.Format(L"%d", nNo);
    bool bTaken = false;
    // Taken numbers are compared as text, so a room whose number text is, say, "3001A" does not
    // block 3001.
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
  if (p == nullptr) {
    DeleteAllRoom();
    return;
  }
  ReadRecord(CIDPRecordReader(p));
}

// Rooms read from a record keep the numbers stored with them; AddRoom and its numbering are not
// used here. A missing record leaves the floor without rooms, with its number, name and area
// unchanged.
template <class R>
void CFloor::ReadRecord(const R& p) {
  DeleteAllRoom();
  if (!p) return;
  int nCount = 0;
  // The one key serves twice: its value is the number of rooms and the records below it are the
  // rooms. Without the key the count stays 0.
  p.GetSubValue(L"RoomNum"_key, nCount);
  for (const auto& entry : ListRecords(p.GetSubItem(L"RoomNum"_key), L"", nCount)) {
    auto* pRoom = new CRoom;
    pRoom->m_pFloor = this;
    pRoom->ReadRecord(entry.second);
    m_ArrayRoom.Add(pRoom);
  }
  p.GetSubValue(L"m_nFloorNo"_key, m_nFloorNo);
  p.GetSubValue(L"m_szArea"_key, m_szArea);
  p.GetSubValue(L"m_szName"_key, m_szName);
}

// ---------------------------------------------------------------------------
// Controller lists

void HArrayController::ReadData(CIDPEx* p) {
  if (p != nullptr) ReadRecord(CIDPRecordReader(p));
}

// Entries are added to those already in the list, so reading a second record into the same list
// keeps the first one's controllers.
template <class R>
void HArrayController::ReadRecord(const R& record) {
  // The count first: a list without entries (most units) makes no record.
  int nCount = 0;
  if (!record.GetSubValue(L"m_ArrayController"_key, nCount) || nCount < 1) return;
  const R list = record.GetSubItem(L"m_ArrayController"_key);
  for (const auto& entry : ListRecords(list, L"controller", nCount)) {
    const R* pItem = &entry.second;
    HController controller;
    // The file holds the check mark as an int while the field is a bool, so it is read through a
    // local. The local starts at 0 for each entry, so an entry without the key is unchecked and
    // does not take over the mark of the one before.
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

namespace {

// Whether a system's record may be read: through a tree always; from a
// file's bytes once what lies below it is checked (see CProjectBytes).
bool ReadyToRead(const CIDPRecordReader&) { return true; }
// A failed check stays noted in the image: systems after the damaged one are turned down as well,
// and CheckRest fails at the end of the read.
bool ReadyToRead(const CByteRecord& record) { return record.CheckBelow(); }

}  // namespace

CProject::CProject() { g_pProject = this; }

CProject::~CProject() {
  DeleteAllUnitSystem();
  DeleteAllFloor();
  // Only the project that is still current clears the pointer. When a newer project has been
  // constructed meanwhile, destroying the older one must leave the pointer to the newer in place.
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

// Must run before ReadRoot, which appends floors and systems to whatever the arrays hold. It
// empties the path too, so a caller that knows the path sets it again afterwards.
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
  m_szRenamedSystems.Empty();
  m_nLoadCalculation = 1;
}

namespace {

// Why the file cannot be read as a project.
CString OpenFailureReason(const CString& szPath) {
  // A null key means that no problem with opening the file was found, so the blame falls on its
  // contents.
  const wchar_t* szKey = FileOpenProblemKey(port::NativePath(szPath.GetString()));
  return drawmill::Text(szKey != nullptr ? szKey : L"The file is no project file, or it is damaged.");
}

}  // namespace

void ShowOpenFailed(const CString& szPath) {
  drawmill::ShowMessage(drawmill::Text(L"File open failed") + L"\n" + CString(port::DisplayPath(szPath.GetString()).c_str()) +
                            L"\n" + OpenFailureReason(szPath),
                        MB_OK | MB_ICONEXCLAMATION);
}

// When both ways of reading fail, the project is left without floors and systems but with the path
// set, and the user has been told why.
BOOL CProject::OpenProjectData(const CString& szPath) {
  Reset();
  m_szProjectFilePath = szPath;
  {
    // A file as the suite writes it is read from its bytes. Any other (keys
    // out of order, or not plain) is read through the tree, whose search
    // decides what it holds, as is a file the bytes reader cannot take or
    // finds damaged (the tree refuses it too).
    CProjectBytes bytes;
    if (bytes.Read(szPath)) {
      // The sections are read before the whole image is known to be sound, because each system is
      // checked only when the read reaches it. What is filled in here counts only once the test
      // below has passed.
      ReadRoot(bytes.Root());
      // CheckRest checks the systems the read did not reach. Irregular is asked after the read
      // because the mark is set while the tables of keys are being searched; asked earlier, it
      // would miss them.
      if (bytes.CheckRest() && !bytes.Irregular()) {
        TellWhatWasMended();
        return TRUE;
      }
      // Throws away what the bytes gave. Without this the tree's floors and systems would be added
      // behind them and each would appear twice. No message has been shown yet, so the user hears
      // only of the read that is kept.
      Reset();
      m_szProjectFilePath = szPath;
    }
  }
  CIDPEx tree;
  if (!tree.Open(szPath)) {
    ShowOpenFailed(szPath);
    return FALSE;
  }
  ReadRoot(CIDPRecordReader(&tree));
  TellWhatWasMended();
  return TRUE;
}

// The path stays empty after this call, since a tree brings none with it.
void CProject::OpenProjectData(CIDPEx& tree) {
  Reset();
  ReadRoot(CIDPRecordReader(&tree));
  TellWhatWasMended();
}

// Works on a list of names in step with the array, an empty name standing for a null entry, so
// that an index into one fits the other. MakeNamesDistinct changes the list in place and returns
// the indexes of the names it changed.
void CProject::MakeSystemNamesDistinct() {
  std::vector<CString> names;
  for (INT_PTR i = 0; i < m_ArrayUnitSystem.GetSize(); ++i)
    names.push_back(m_ArrayUnitSystem[i] != nullptr ? m_ArrayUnitSystem[i]->m_szSystemName : CString());
  m_szRenamedSystems.Empty();
  for (size_t i : MakeNamesDistinct(names)) {
    CUnitSystem* pSystem = m_ArrayUnitSystem[static_cast<INT_PTR>(i)];
    if (pSystem == nullptr) continue;
    pSystem->m_szSystemName = names[i];
    if (!m_szRenamedSystems.IsEmpty()) m_szRenamedSystems += L", ";
    m_szRenamedSystems += names[i];
  }
}

// The three messages are chained: this method calls TellUnitsWithoutModel, which calls
// TellValuesLeftOut. Each shows a box only when it has something to name, so a read with nothing
// to report shows none.
void CProject::TellWhatWasMended() const {
  if (!m_szRenamedSystems.IsEmpty()) {
    CString szText;
    szText.Format(drawmill::Text(L"Systems named as an earlier system of the file are listed and drawn as: %s."),
                  m_szRenamedSystems.GetString());
    drawmill::ShowMessage(szText, MB_OK | MB_ICONWARNING);
  }
  TellUnitsWithoutModel();
}

void CProject::TellUnitsWithoutModel() const {
  // One message names every system with such units and their count.
  CString szList;
  for (INT_PTR i = 0; i < m_ArrayUnitSystem.GetSize(); ++i) {
    const CUnitSystem* pSystem = m_ArrayUnitSystem[i];
    if (pSystem == nullptr || pSystem->m_nUnitsWithoutModel <= 0) continue;
    CString szOne;
    // Gives, for two systems with 2 and 1 such units, a list like "A (2), B (1)".
    szOne.Format(L"%s (%d)", pSystem->m_szSystemName.GetString(), pSystem->m_nUnitsWithoutModel);
    if (!szList.IsEmpty()) szList += L", ";
    szList += szOne;
  }
  // An early return for an empty list would be wrong here, because the call after this block must
  // still be made.
  if (!szList.IsEmpty()) {
    CString szText;
    szText.Format(drawmill::Text(L"Indoor units whose unit data the file lacks are drawn without a model: %s."),
                  szList.GetString());
    drawmill::ShowMessage(szText, MB_OK | MB_ICONWARNING);
  }
  TellValuesLeftOut();
}

void CProject::TellValuesLeftOut() const {
  // One message names every system with such values and their count.
  CString szList;
  for (INT_PTR i = 0; i < m_ArrayUnitSystem.GetSize(); ++i) {
    const CUnitSystem* pSystem = m_ArrayUnitSystem[i];
    if (pSystem == nullptr || pSystem->m_nValuesLeftOut <= 0) continue;
    CString szOne;
    szOne.Format(L"%s (%d)", pSystem->m_szSystemName.GetString(), pSystem->m_nValuesLeftOut);
    if (!szList.IsEmpty()) szList += L", ";
    szList += szOne;
  }
  if (szList.IsEmpty()) return;
  CString szText;
  szText.Format(drawmill::Text(L"Values of the file that are no numbers, or lie beyond any design, are left out of the "
                               L"drawings: %s. Open the project in the design program to see which."),
                szList.GetString());
  drawmill::ShowMessage(szText, MB_OK | MB_ICONWARNING);
}

template <class R>
void CProject::ReadRoot(const R& root) {
  // Any version ("VER") is read alike; the project's controllers ("Control")
  // are not read.
  int nFloors = 0;
  CString szDate;
  // The value under "Building" is the number of floors, and the records below the same key are the
  // floors themselves.
  root.GetSubValue(L"Building"_key, nFloors);
  const R building = root.GetSubItem(L"Building"_key);
  root.GetSubValue(L"ProjectName"_key, m_szProjectName);
  root.GetSubValue(L"ProjectSite"_key, m_szProjectSite);
  root.GetSubValue(L"m_Data"_key, szDate);
  root.GetSubValue(L"m_bControlSelct"_key, m_bControlSelct);
  root.GetSubValue(L"m_bElectricDraw"_key, m_bElectricDraw);
  root.GetSubValue(L"m_bEnd"_key, m_bEnd);
  root.GetSubValue(L"m_bIUGroup"_key, m_bIUGroup);
  root.GetSubValue(L"m_bLoad"_key, m_bLoad);
  root.GetSubValue(L"m_bOUSelect"_key, m_bOUSelect);
  root.GetSubValue(L"m_bPipeDraw"_key, m_bPipeDraw);
  root.GetSubValue(L"m_bPrintPrice"_key, m_bPrintPrice);
  root.GetSubValue(L"m_bResult"_key, m_bResult);
  root.GetSubValue(L"m_bSelect"_key, m_bSelect);
  root.GetSubValue(L"m_dbCoolInletWaterTempature"_key, m_dbCoolInletWaterTempature);
  root.GetSubValue(L"m_dbCoolTemp"_key, m_dbCoolTemp);
  root.GetSubValue(L"m_dbHeatInletWaterTempature"_key, m_dbHeatInletWaterTempature);
  root.GetSubValue(L"m_dbHeatTemp"_key, m_dbHeatTemp);
  root.GetSubValue(L"m_nLabelLoad"_key, m_nLabelLoad);
  root.GetSubValue(L"m_nLoadCalculation"_key, m_nLoadCalculation);
  root.GetSubValue(L"m_nSelection"_key, m_nSelection);
  root.GetSubValue(L"m_nTempDegree"_key, m_nTempDegree);
  root.GetSubValue(L"m_nUnit"_key, m_nUnit);
  root.GetSubValue(L"m_nUnitIndex"_key, m_nUnitIndex);
  root.GetSubValue(L"m_nUnit_Length"_key, m_nUnit_Length);
  root.GetSubValue(L"m_szJobTitle"_key, m_szJobTitle);
  root.GetSubValue(L"m_szLabel"_key, m_szLabel);
  root.GetSubValue(L"m_szLatitude"_key, m_szLatitude);
  root.GetSubValue(L"m_szLocation"_key, m_szLocation);
  root.GetSubValue(L"m_szLongitude"_key, m_szLongitude);
  root.GetSubValue(L"m_szNation"_key, m_szNation);
  root.GetSubValue(L"m_szPress"_key, m_szPress);
  root.GetSubValue(L"m_szSummeryDry"_key, m_szSummeryDry);
  root.GetSubValue(L"m_szSummeryWet"_key, m_szSummeryWet);
  root.GetSubValue(L"m_szSurName"_key, m_szSurName);
  root.GetSubValue(L"m_szVelocity"_key, m_szVelocity);
  root.GetSubValue(L"m_szWinterDry"_key, m_szWinterDry);
  root.GetSubValue(L"m_szWinterWet"_key, m_szWinterWet);

  // A date that is missing or cannot be parsed leaves m_Data as it was.
  if (!szDate.IsEmpty()) {
    COleDateTime date;
    if (date.ParseDateTime(szDate) && date.GetStatus() == COleDateTime::valid) m_Data = date;
  }

  for (const auto& entry : ListRecords(building, L"", nFloors)) {
    auto* pFloor = new CFloor;
    pFloor->ReadRecord(entry.second);
    m_ArrayFloor.Add(pFloor);
  }

  // The room rows the design program reads, which the systems' row lists name
  // by position.
  int nRows = 0;
  const R rows = root.GetSubItem(L"RowListContent"_key);
  // One flag for each row found, all 0 at first. The same flags go to every system in turn, so a
  // mark set while one system is read is seen by those read after it.
  if (rows) rows.GetValue(nRows);
  std::vector<char> rowsTaken(ListPlaces(rows, L"Row", nRows).size(), 0);

  // Systems last: a new system takes the project's water temperatures. The
  // chooser finds a system by its name, and a drawing is named after it: a
  // later system of an earlier one's name gets a name of its own, as the
  // design program gives it when it opens the file.
  ReadUnitSystems(root.GetSubItem(L"UnitSystem"_key), &rowsTaken);
  MakeSystemNamesDistinct();
}

void CProject::ReadUnitSystemData(CIDPEx* pNode) {
  if (pNode != nullptr) ReadUnitSystems(CIDPRecordReader(pNode));
}

// Appends to the systems already present. A missing list or a count below 1 changes nothing, and
// the labels are then left alone too.
template <class R>
void CProject::ReadUnitSystems(const R& list, std::vector<char>* pRowsTaken) {
  if (!list) return;
  int nCount = 0;
  list.GetValue(nCount);
  if (nCount < 1) return;
  for (const auto& [nIndex, nPlace] : ListPlaces(list, L"System", nCount)) {
    // The record is made for one place at a time, so that it can be checked before anything below
    // it is read.
    const R system = ListRecordAt(list, nPlace);
    if (!ReadyToRead(system)) continue;  // damaged: the file is refused
    auto* pSystem = new CUnitSystem(-1);
    pSystem->m_pRowsTaken = pRowsTaken;
    pSystem->ReadSystemRecord(system);
    // The flags belong to the caller and are gone when ReadRoot returns, while the system lives
    // on, so the pointer must not stay in it.
    pSystem->m_pRowsTaken = nullptr;
    m_ArrayUnitSystem.Add(pSystem);
  }
  if (g_pProject != nullptr) g_pProject->InitSystemName();
}

// Finds the first system whose name matches exactly, case included, or returns null. The project
// still owns the result, which is valid only until the systems are deleted, as a new read does.
CUnitSystem* CProject::GetUnitSystem(const CString& szName) {
  for (INT_PTR i = 0; i < m_ArrayUnitSystem.GetSize(); ++i) {
    CUnitSystem* pSystem = m_ArrayUnitSystem[i];
    if (pSystem != nullptr && pSystem->GetSystemName() == szName) return pSystem;
  }
  return nullptr;
}

// Labels follow the position in the array, from "System0". A null entry uses up its number, so the
// third system is "System2" whatever stands before it.
void CProject::InitSystemName() {
  for (INT_PTR i = 0; i < m_ArrayUnitSystem.GetSize(); ++i) {
    CString szLabel;
    szLabel.Format(L"System%d", static_cast<int>(i));
    if (m_ArrayUnitSystem[i] != nullptr) m_ArrayUnitSystem[i]->SetSystemLabel(szLabel);
  }
}

// The template's body is visible only here, so other sources that call it need these two
// instantiations to link. A further record type would need its own line.
template void HArrayController::ReadRecord(const CIDPRecordReader&);
template void HArrayController::ReadRecord(const CByteRecord&);
