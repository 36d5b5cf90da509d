// The project's room rows: making a room's rows, deleting them, numbering and
// ordering them, and their list in the project file.
#include <algorithm>
#include <string_view>
#include <vector>

#include "DesignMessageBoxes.h"
#include "IDPEx.h"
#include "IDPFileReader.h"
#include "IDPFileWriter.h"
#include "IDPRecord.h"
#include "Language.h"
#include "ListChildren.h"
#include "NumberedKey.h"
#include "Numbers.h"
#include "Project.h"
#include "ProjectSaveCache.h"
#include "ProjectWindow.h"

namespace {

// Floor number, room number and row number of a row; a row without a room
// (or a room without a floor) sorts after every row with one.
bool ComesBefore(const CRowData* pA, const CRowData* pB) {
  const CRoom* pRoomA = pA != nullptr ? pA->m_pRoom : nullptr;
  const CRoom* pRoomB = pB != nullptr ? pB->m_pRoom : nullptr;
  const CFloor* pFloorA = pRoomA != nullptr ? pRoomA->m_pFloor : nullptr;
  const CFloor* pFloorB = pRoomB != nullptr ? pRoomB->m_pFloor : nullptr;
  // Two rows that both lack a floor give false in either direction, so they count as equal;
  // stable_sort needs such a consistent order.
  if (pFloorA == nullptr || pFloorB == nullptr) return pFloorA != nullptr && pFloorB == nullptr;
  if (pFloorA->m_nFloorNo != pFloorB->m_nFloorNo) return pFloorA->m_nFloorNo < pFloorB->m_nFloorNo;
  if (pRoomA->m_nRoomNo != pRoomB->m_nRoomNo) return pRoomA->m_nRoomNo < pRoomB->m_nRoomNo;
  return pA->m_nRowNo < pB->m_nRowNo;
}

CString RowCountText(int nCount) {
  CString szText;
  szText.Format(L"%d", nCount);
  return szText;
}


// A row's record, written whole.
void WriteRow(CRowData* pRow, CIDPRecordWriter& record) {
  // One record serves all the rows, so what the last row wrote has to go first. A null row still
  // leaves a record with an empty value, which keeps its number in the list taken.
  record.Clear();
  record.SetValue(CString());
  if (pRow != nullptr) pRow->WriteRecord(record);
}

}  // namespace

void CProject::SaveRowData(CIDPEx* pItem) {
  if (pItem == nullptr) return;
  pItem->SetValue(static_cast<int>(m_ListRowData.GetCount()));
  CIDPRecordWriter record;
  int i = 0;
  for (POSITION pos = m_ListRowData.GetHeadPosition(); pos != nullptr; i++) {
    WriteRow(m_ListRowData.GetNext(pos), record);
    record.WriteTo(pItem, NumberedKey(L"Row", i));
  }
}

void CProject::WriteRowData(CIDPFileWriter& file) {
  // BeginList fills in the order in which the rows are to be written, so they are copied to a
  // vector that can be reached by index.
  std::vector<CRowData*> rows;
  rows.reserve(static_cast<size_t>(m_ListRowData.GetCount()));
  for (POSITION pos = m_ListRowData.GetHeadPosition(); pos != nullptr;) rows.push_back(m_ListRowData.GetNext(pos));
  std::vector<int> order;
  file.BeginList("Row", static_cast<int>(rows.size()), order);
  CIDPRecordWriter record;
  for (int i : order) {
    WriteRow(rows[static_cast<size_t>(i)], record);
    file.WriteRecord(record);
  }
  file.EndList();
}

void CProject::ReadRowData(CIDPEx* pItem, CProjectSaveCache* pReload) {
  DeleteAllRowData();
  // Each row links to its room in the program's project, found by name.
  const CRoomsByName rooms(g_pProject);
  for (const CIDPRecordReader& child : GetListRecords(CIDPRecordReader(pItem), L"Row%d")) {
    auto* pRow = new CRowData;
    m_ListRowData.AddTail(pRow);
    pRow->ReadRecord(child, &rooms);
    // While the unit just read is still in the cache.
    if (pReload != nullptr && !pRow->m_Unit.m_szModel.IsEmpty()) pReload->ReadModelInfo(pRow->m_Unit);
  }
}

bool CProject::ReadRowData(CIDPFileReader& file, int nCount, CProjectSaveCache* pReload) {
  DeleteAllRowData();
  const CRoomsByName rooms(g_pProject);
  // The rows GetListRecords finds ("Row0" to the count's), read in the
  // file's order; then, in the list's order, each put in the list, linked
  // to its room (rooms list their rows in that order) and reloaded.
  const int nLimit = std::min(nCount, static_cast<int>(IDP_MAX_CHILDREN));
  // A negative count gives an empty vector, and the test of i against nLimit below then turns down
  // each key. With a count of 5, Row4 is the last row taken.
  std::vector<CRowData*> rows(static_cast<size_t>(std::max(nLimit, 0)), nullptr);
  const bool bRead = file.ForEachChild("RowListContent", [&](std::string_view key, const CIDPRecordReader& record) {
    int i = 0;
    // The index is checked against the limit before it is used on the vector, and a slot already
    // filled keeps its first record when a key comes twice.
    if (!ListIndexOfKey(key, "Row", i) || i >= nLimit || rows[static_cast<size_t>(i)] != nullptr) return;
    auto* pRow = new CRowData;
    pRow->ReadFields(record);
    rows[static_cast<size_t>(i)] = pRow;
  });
  for (CRowData* pRow : rows) {
    // A number without a record leaves a gap, which closes here: Row0 and Row2 alone become the
    // first and second rows of the list.
    if (pRow == nullptr) continue;
    m_ListRowData.AddTail(pRow);
    pRow->LinkRoom(&rooms);
    if (pReload != nullptr && !pRow->m_Unit.m_szModel.IsEmpty()) pReload->ReadModelInfo(pRow->m_Unit);
  }
  return bRead;
}

void CProject::DeleteAllRowData() {
  // GetNext moves pos on before the row is freed. Systems and the rooms' m_ListLinkedRow are not
  // visited, unlike in DeleteOneRowData.
  for (POSITION pos = m_ListRowData.GetHeadPosition(); pos != nullptr;) delete m_ListRowData.GetNext(pos);
  m_ListRowData.RemoveAll();
}

CRoom* CProject::GetRoom(CString szFloorName, CString szRoomNo) const {
  for (const CFloor* pFloor : m_ArrayFloor) {
    // When a floor of this name lacks the room, the search goes on to a later floor of the same
    // name.
    if (pFloor == nullptr || pFloor->m_szName != szFloorName) continue;
    for (CRoom* pRoom : pFloor->m_ArrayRoom)
      if (pRoom != nullptr && pRoom->m_szRoomNo == szRoomNo) return pRoom;
  }
  return nullptr;
}

int CProject::IsExistRoom(CRoom* pRoom) const { return GetExistData(pRoom) != nullptr ? 1 : 0; }

CRowData* CProject::GetExistData(CRoom* pRoom) const {
  for (POSITION pos = m_ListRowData.GetHeadPosition(); pos != nullptr;) {
    CRowData* pRow = m_ListRowData.GetNext(pos);
    // A null pRoom matches a row without a room.
    if (pRow != nullptr && pRow->m_pRoom == pRoom) return pRow;
  }
  return nullptr;
}

int CProject::GetExistDataNum(CRoom* pRoom) const {
  int nCount = 0;
  for (POSITION pos = m_ListRowData.GetHeadPosition(); pos != nullptr;) {
    const CRowData* pRow = m_ListRowData.GetNext(pos);
    if (pRow != nullptr && pRow->m_pRoom == pRoom) nCount++;
  }
  return nCount;
}

int CProject::GetExistDataLastIndex(CRoom* pRoom) const {
  // 0 stands both for a room whose last row is at the head and for a room without rows; a caller
  // that must tell them apart needs GetExistDataNum.
  int nLast = 0;
  int i = 0;
  for (POSITION pos = m_ListRowData.GetHeadPosition(); pos != nullptr; i++) {
    const CRowData* pRow = m_ListRowData.GetNext(pos);
    if (pRow != nullptr && pRow->m_pRoom == pRoom) nLast = i;
  }
  return nLast;
}

// Growing keeps the present rows and adds the difference. Shrinking, once confirmed, deletes all
// of the room's rows and makes new ones, so what the old ones held is lost. An equal count only
// renumbers.
void CProject::SetRowData(CRoom* pRoom, int n) {
  if (pRoom == nullptr) return;
  const int nCount = GetExistDataNum(pRoom);
  if (nCount < n) {
    for (int i = nCount; i < n; i++) {
      auto* pRow = new CRowData;
      pRow->m_pRoom = pRoom;
      pRow->m_Unit.SetRoom(pRoom);
      pRow->m_szNoofIDU = RowCountText(n);
      pRow->m_szRoomName = pRoom->m_szRoomNo;
      if (pRoom->m_pFloor != nullptr) pRow->m_szFloorName = pRoom->m_pFloor->m_szName;
      pRow->m_szHeatLoad = TranslateWTokW(pRoom->m_szHeatLoad);
      pRow->m_szCoolLoad = TranslateWTokW(pRoom->m_szLoad);
      // Right after the room's last row; a room without rows starts after the head.
      POSITION posAfter = m_ListRowData.FindIndex(GetExistDataLastIndex(pRoom));
      // The last index is looked up anew for each row, so several new rows follow one another.
      // posAfter is null when the project's list is empty, and the row then becomes its first.
      if (posAfter != nullptr) m_ListRowData.InsertAfter(posAfter, pRow);
      else m_ListRowData.AddTail(pRow);
    }
    // Growing ends before the renumbering: the older rows keep their former count text until
    // SortRowDataNo runs.
    return;
  }
  if (n < nCount) {
    const HWND hOwner = g_pProjectWindow != nullptr ? g_pProjectWindow->GetQueryOwner() : nullptr;
    if (!MessageQuery(hOwner, TranslateString(L"Warning"),
                      TranslateString(L"The equipment of this room will be deleted,Confirm?")))
      return;
    // At least one row is left: n of 0 with three rows deletes the three and makes one.
    if (n < 1) n = 1;
    DeleteRowData(pRoom);
    pRoom->RemoveAllRowData();
    // The room has no rows now, so this inner call takes the growing branch and does not ask
    // again; the numbering follows below.
    SetRowData(pRoom, n);
  }
  SortRowDataNo();
}

void CProject::DeleteRowData(CRoom* pRoom) {
  // Each pass searches from the head again, because DeleteOneRowData removes the entry and frees
  // the row, so a position kept across it could be lost.
  if (pRoom == nullptr) return;
  while (CRowData* pRow = GetExistData(pRoom)) DeleteOneRowData(pRow);
}

void CProject::DeleteOneRowData(CRowData* pRow) {
  if (pRow == nullptr) return;
  // The systems go first, while the row is still alive. CUnitSystem::DeleteRowData must only
  // unlink it, since the row is read and freed further down.
  DeleteRowDataFromSystem(pRow);
  if (POSITION pos = m_ListRowData.Find(pRow)) m_ListRowData.RemoveAt(pos);
  // Its room forgets it too, so no list keeps a deleted row.
  if (pRow->m_pRoom != nullptr) {
    if (POSITION pos = pRow->m_pRoom->m_ListLinkedRow.Find(pRow)) pRow->m_pRoom->m_ListLinkedRow.RemoveAt(pos);
  }
  delete pRow;
}

// Clears the links to the room from rows, units and diagram nodes but deletes none of them. The
// room is only compared by address here, and its own m_ListLinkedRow stays as it is.
void CProject::ForgetRoom(const CRoom* pRoom) {
  if (pRoom == nullptr) return;
  auto forgetUnit = [pRoom](CUnit* pUnit) {
    if (pUnit != nullptr && pUnit->GetRoom() == pRoom) pUnit->SetRoom(nullptr);
  };
  auto forgetRow = [&](CRowData* pRow) {
    if (pRow == nullptr) return;
    // The row and its unit each hold a link to the room, so each is tested on its own. A row met
    // twice, in the list and in a system, is simply found cleared.
    if (pRow->m_pRoom == pRoom) pRow->m_pRoom = nullptr;
    forgetUnit(&pRow->m_Unit);
  };
  for (POSITION pos = m_ListRowData.GetHeadPosition(); pos != nullptr;) forgetRow(m_ListRowData.GetNext(pos));
  for (CUnitSystem* pSystem : m_ArrayUnitSystem) {
    if (pSystem == nullptr) continue;
    for (int i = 0; i < pSystem->GetRowDataCount(); i++) forgetRow(pSystem->GetRowData(i));
    for (CUnit* pUnit : pSystem->m_UnitAr) forgetUnit(pUnit);
    forgetUnit(&pSystem->m_OutUnit);
    for (CEquipmentMap* pNode : pSystem->m_EquipmentAr) {
      // This node points to its unit, while a CAHUMap holds it by value; other kinds of node are
      // passed over.
      if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode)) forgetUnit(pIn->m_pOwnUnit);
      else if (auto* pAhu = dynamic_cast<CAHUMap*>(pNode)) forgetUnit(&pAhu->m_Unit);
    }
  }
}

void CProject::DeleteRowDataFromSystem(CRowData* pRow) {
  for (CUnitSystem* pSystem : m_ArrayUnitSystem) {
    if (pSystem == nullptr) continue;
    while (pSystem->IsHaveRowData(pRow)) pSystem->DeleteRowData(pRow);
  }
}

// A null pSystem makes this a search of all systems. The cast is there because IsHaveRowData takes
// a non-const row.
bool CProject::IsRowOfOtherSystem(const CRowData* pRow, const CUnitSystem* pSystem) const {
  for (CUnitSystem* pOther : m_ArrayUnitSystem)
    if (pOther != nullptr && pOther != pSystem && pOther->IsHaveRowData(const_cast<CRowData*>(pRow))) return true;
  return false;
}

void CProject::SortRowDataNo(CRoom* pRoom) {
  if (pRoom == nullptr) return;
  pRoom->m_ListLinkedRow.RemoveAll();
  int nNo = 1;
  for (POSITION pos = m_ListRowData.GetHeadPosition(); pos != nullptr;) {
    CRowData* pRow = m_ListRowData.GetNext(pos);
    if (pRow == nullptr || pRow->m_pRoom != pRoom) continue;
    pRow->m_nRowNo = nNo++;
    pRoom->m_ListLinkedRow.AddTail(pRow);
  }
  const CString szCount = RowCountText(static_cast<int>(pRoom->m_ListLinkedRow.GetCount()));
  // The count is known only after the first pass, so it is set in a second one: three rows get the
  // numbers 1, 2 and 3 and each the text "3".
  for (POSITION pos = pRoom->m_ListLinkedRow.GetHeadPosition(); pos != nullptr;)
    pRoom->m_ListLinkedRow.GetNext(pos)->m_szNoofIDU = szCount;
}

void CProject::SortRowDataNo() {
  for (CFloor* pFloor : m_ArrayFloor) {
    if (pFloor == nullptr) continue;
    // Numbering comes before sorting because ComesBefore reads m_nRowNo. Null rooms may be passed,
    // as the call returns on them.
    for (CRoom* pRoom : pFloor->m_ArrayRoom) SortRowDataNo(pRoom);
  }
  // A stable sort: rows that compare equal (rows without rooms among them) keep
  // their order.
  std::vector<CRowData*> rows;
  rows.reserve(static_cast<size_t>(m_ListRowData.GetCount()));
  for (POSITION pos = m_ListRowData.GetHeadPosition(); pos != nullptr;) rows.push_back(m_ListRowData.GetNext(pos));
  std::stable_sort(rows.begin(), rows.end(), ComesBefore);
  POSITION pos = m_ListRowData.GetHeadPosition();
  for (CRowData* pRow : rows) {
    // The sorted pointers are written over the list's entries one for one, so their number stays
    // the same; GetNext is called just to move pos on.
    m_ListRowData.SetAt(pos, pRow);
    m_ListRowData.GetNext(pos);
  }
}

int CProject::GetRowDataIndex(CRowData* pRow) const {
  int i = 0;
  for (POSITION pos = m_ListRowData.GetHeadPosition(); pos != nullptr; i++)
    if (m_ListRowData.GetNext(pos) == pRow) return i;
  return -1;
}

CRowData* CProject::GetRowData(CString szSystemName) const {
  for (POSITION pos = m_ListRowData.GetHeadPosition(); pos != nullptr;) {
    CRowData* pRow = m_ListRowData.GetNext(pos);
    if (pRow != nullptr && pRow->m_szSystemName == szSystemName) return pRow;
  }
  return nullptr;
}

CRowData* GetRowData(CUnit* pUnit) {
  if (g_pProject == nullptr || pUnit == nullptr) return nullptr;
  for (POSITION pos = g_pProject->m_ListRowData.GetHeadPosition(); pos != nullptr;) {
    CRowData* pRow = g_pProject->m_ListRowData.GetNext(pos);
    // The unit is a member of its row and is found by address, so a copy of a unit with equal
    // fields gives null.
    if (pRow != nullptr && &pRow->m_Unit == pUnit) return pRow;
  }
  return nullptr;
}
