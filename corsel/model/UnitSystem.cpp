/*
 * Keeps a system's flat array of equipment nodes in step with the outlet pointers that make it a
 * tree, the room rows that hold unit records, and the symbols of the piping editor. The array owns
 * the nodes, whereas the row list merely points at rows of the project. Adding a node can create a
 * row, and deleting a subtree works from the leaves upward, releasing indoor units' rows and
 * symbols on the way. Assignment copies the keys first, then the nodes, and links the copies last
 * by array position, so the order of the array matters.
 */
#include "UnitSystem.h"

#include <string>
#include <unordered_set>

#include "AHUBoxMap.h"
#include "AHUMP2Map.h"
#include "AHUMap.h"
#include "EquipmentEntity.h"
#include "EquipmentLinks.h"
#include "Geometry.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "NILUnitMap.h"
#include "NodeDrawing.h"
#include "NodeTexts.h"
#include "OutUnitMap.h"
#include "ProductCatalogue.h"
#include "Project.h"
#include "ProjectWindow.h"
#include "RowData.h"
#include "SystemViews.h"
#include "Units.h"

namespace {

// With selection method 1 every indoor unit and AHU put into a system gets a
// room row of its own. The rows follow the main window's copy of the method:
// without a main window (the tools and tests that build trees themselves)
// the builder gives each unit its row.
bool UnitsHaveOwnRows() { return g_pProjectWindow != nullptr && SelectionMethodInForce() == 1; }

}  // namespace

// The water values are copied from the project at this moment, so the system then holds its own
// set, which operator= leaves alone.
CUnitSystem::CUnitSystem(int nSystemStyle) : m_nSystemStyle(nSystemStyle) {
  if (g_pProject != nullptr) {
    m_dbCoolInletWaterTempature = g_pProject->m_dbCoolInletWaterTempature;
    m_dbHeatInletWaterTempature = g_pProject->m_dbHeatInletWaterTempature;
    m_dbCoolWaterFlowRate = g_pProject->m_dbCoolWaterFlowRate;
    m_dbHeatWaterFlowRate = g_pProject->m_dbHeatWaterFlowRate;
  } else {
    // Without a project, the values a new project starts with.
    m_dbCoolInletWaterTempature = CelsiusToFahrenheit(30);
    // The fields hold °F: 20 °C becomes 68, and the 30 °C of the cooling side becomes 86.
    m_dbHeatInletWaterTempature = CelsiusToFahrenheit(20);
    m_dbCoolWaterFlowRate = 45;
    m_dbHeatWaterFlowRate = 45;
  }
  for (double& dbFactor : m_dbCorrectFactor) dbFactor = 1.0;
  m_Material.m_pUnitSystem = this;
  // The node array is still empty here, so this reaches just the system's own field and m_OutUnit.
  SetCustomSelectMode(0);
}

// The nodes go first, while the rows and m_OutUnit that their unit pointers may name still exist.
// The row list is emptied without deleting the rows, because they belong to the project;
// candidates and panel totals are owned and deleted.
CUnitSystem::~CUnitSystem() {
  DeleteNodesAndSymbols();
  m_RowList.RemoveAll();
  for (CUnit* pUnit : m_UnitAr) delete pUnit;
  m_UnitAr.RemoveAll();
  for (CPanelInfo* pPanel : m_PanelAr) delete pPanel;
  m_PanelAr.RemoveAll();
}

int CUnitSystem::get_groupType() const {
  if (m_nConnectPiptStyle == 1) return 2;
  if (m_nConnectPiptStyle == -1) return 0;
  return 1;
}

void CUnitSystem::SetCustomSelectMode(int nMode) {
  m_nSelectODUMode = nMode;
  m_OutUnit.m_nCustomSelectMode = nMode;
  // The outdoor-unit node can point at a record other than m_OutUnit, so the mode is written
  // through the node's pointer as well.
  COutUnitMap* pOutMap = getOutUnitMap();
  if (pOutMap != nullptr && pOutMap->GetOutUnit() != nullptr) pOutMap->GetOutUnit()->m_nCustomSelectMode = nMode;
}

// ---------------------------------------------------------------------------
// Node list

CString CUnitSystem::NextRoomName(bool bAhu) const {
  // The number comes from the row count before the new row joins the list: with 4 rows listed, the
  // name ends in 5. It follows the count and does not look at the names in use.
  CString szRoomName;
  if (bAhu)
    szRoomName.Format(L"Room%d", GetRowDataCount() + 1);
  else
    szRoomName.Format(L"%s%d", g_pProject ? g_pProject->m_szRoomPrefix.GetString() : L"", GetRowDataCount() + 1);
  return szRoomName;
}

// The new row is entered in this system's list, which does not own it. A caller that has a project
// must add the row there too, as NewRoomRow does, or nobody will delete it.
CRowData* CUnitSystem::MakeRoomRow(const CString& szRoomName, const CUnit* pUnit) {
  auto* pRow = new CRowData;
  pRow->m_szSystemName = m_szSystemName;
  pRow->m_szRoomName = szRoomName;
  pRow->m_szFloorName = L"1";
  if (pUnit != nullptr) {
    pRow->m_Unit.CopyFrom(*pUnit);
    // The copy takes its model's catalogue facts (the model capacity the
    // system's ratio sums among them) now, not when a symbol is first painted.
    if (!pRow->m_Unit.m_szModel.IsEmpty()) pRow->m_Unit.ReadModelInfo();
    // These texts are taken after ReadModelInfo, from the row's own copy of the unit, so a row
    // made for a unit starts with loads equal to that unit's capacities.
    pRow->m_szUnitCoolLoad = pRow->m_Unit.GetCoolCapacity();
    pRow->m_szUnitHeatLoad = pRow->m_Unit.GetHeatCapacity();
  }
  m_RowList.AddTail(pRow);
  return pRow;
}

CRowData* CUnitSystem::NewRoomRow(const CString& szRoomName, const CUnit* pUnit) {
  CRowData* pRow = MakeRoomRow(szRoomName, pUnit);
  if (g_pProject != nullptr) g_pProject->m_ListRowData.AddTail(pRow);
  return pRow;
}

// Takes ownership of the node and returns the node count afterwards; a null node changes nothing.
// The node must come from new, since the system later deletes it.
int CUnitSystem::AddEquipmentMap(CEquipmentMap* pNode) {
  if (pNode == nullptr) return GetEquipmentMapCount();
  // The count before the node is added equals its index in the array: the first node gets 0, the
  // second 1.
  pNode->m_nTemp = GetEquipmentMapCount();
  pNode->SetUnitSystem(this);
  m_EquipmentAr.Add(pNode);
  if (UnitsHaveOwnRows()) {
    if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode)) {
      // The old m_pUnit is read as the source of the copy before the pointer is replaced.
      // Afterwards the node names the record inside its new row, so that record lives exactly as
      // long as the row. The record passed in is not freed here.
      pIn->m_pUnit = &NewRoomRow(NextRoomName(false), pIn->m_pUnit)->m_Unit;
    } else if (auto* pAhu = dynamic_cast<CAHUMap*>(pNode)) {
      pAhu->m_pUnit = &NewRoomRow(NextRoomName(true), pAhu->m_pUnit)->m_Unit;
    }
  }
  return GetEquipmentMapCount();
}

void CUnitSystem::RemoveEntityFromEditor(CEquipmentMap* pNode) {
  if (g_pPipingDiagram == nullptr) return;
  if (CEntity* pEntity = TranslateDiagramEntity(pNode)) g_pPipingDiagram->RemoveSymbol(pEntity);
}

void CUnitSystem::DeleteNodesAndSymbols() {
  // The symbols first, while every node they name is still there (without a
  // piping editor there are none).
  if (g_pPipingDiagram != nullptr)
    for (CEquipmentMap* pNode : m_EquipmentAr) RemoveEntitiesFromEditor(pNode);
  DeleteAllEquipmentMap();
}

// GetOutletSlots yields the addresses of the node's outlet pointers, so a write through arSlots
// changes the node itself. Real nodes can be cleared because the array still holds them; an empty
// outlet is not in the array, and clearing its slot would lose it.
void CUnitSystem::DetachOutlets() {
  for (CEquipmentMap* pNode : m_EquipmentAr) {
    CEquipmentMap** arSlots[MAX_OUTLET_SLOTS];
    const int nSlots = GetOutletSlots(pNode, arSlots);
    for (int i = 0; i < nSlots; i++)
      if (*arSlots[i] != nullptr && (*arSlots[i])->getType() != EQUIPMENT_NIL) *arSlots[i] = nullptr;
  }
}

void CUnitSystem::RemoveEntitiesFromEditor(CEquipmentMap* pNode) {
  RemoveEntityFromEditor(pNode);
  // The empty outlets go with the node, and so do their symbols.
  CEquipmentMap** arSlots[MAX_OUTLET_SLOTS];
  const int nSlots = GetOutletSlots(pNode, arSlots);
  for (int i = 0; i < nSlots; i++)
    if (*arSlots[i] != nullptr && (*arSlots[i])->getType() == EQUIPMENT_NIL) RemoveEntityFromEditor(*arSlots[i]);
}

// Works depth first. For a joint holding an indoor unit and an empty outlet, the unit is deleted
// and its slot cleared, the empty outlet loses its symbol but keeps its slot, and then the joint
// itself goes. The caller must clear its own pointer to the node when the result is true.
bool CUnitSystem::DeleteSubtree(CEquipmentMap* pNode) {
  if (pNode == nullptr) return false;
  if (pNode->getType() == EQUIPMENT_NIL) {
    // The empty outlet itself goes with the node whose outlet it fills.
    RemoveEntityFromEditor(pNode);
    return false;
  }
  // This is a membership test: a node that is not in this system's array is left untouched.
  const int nIndex = GetEquipmentMapIndex(pNode);
  if (nIndex < 0) return false;
  switch (pNode->getType()) {
    case EQUIPMENT_MP2:
    case EQUIPMENT_MP4:
    case EQUIPMENT_MS:
    case EQUIPMENT_AHUBOX:
    case EQUIPMENT_AHUMP2: {
      CEquipmentMap** arSlots[MAX_OUTLET_SLOTS];
      const int nSlots = GetOutletSlots(pNode, arSlots);
      // A slot whose node is gone is cleared, so that the holder's destructor
      // never looks at it.
      for (int i = 0; i < nSlots; i++)
        if (DeleteSubtree(*arSlots[i])) *arSlots[i] = nullptr;
      break;
    }
    case EQUIPMENT_IN:
      // With selection method 1 the record sits inside the row and may be deleted along with it,
      // so the unit must not be read after this call.
      ReleaseUnitRow(static_cast<CInUnitMap*>(pNode)->m_pUnit);
      break;
    case EQUIPMENT_AHU:
      break;
    default:
      return false;  // the outdoor unit and unknown kinds are never deleted here
  }
  RemoveEntityFromEditor(pNode);
  // The node is looked up again instead of using nIndex, because the recursive calls have removed
  // entries and may have shifted its place.
  RemoveEquipmentAt(pNode);
  delete pNode;
  return true;
}

// A loose symbol is simply taken off the diagram, with no change to the nodes. Otherwise the node
// is found by translating each node to its diagram entity until one matches.
int CUnitSystem::DeleteEquipmentMap(CEntity* pEntity) {
  if (pEntity == nullptr) return GetEquipmentMapCount();
  HPipingSymbols* pSymbols = GetPipingSymbols();
  if (pSymbols != nullptr && pSymbols->IsLooseSymbol(pEntity)) {
    if (g_pPipingDiagram != nullptr) g_pPipingDiagram->RemoveSymbol(pEntity);
    return GetEquipmentMapCount();
  }
  for (CEquipmentMap* pNode : m_EquipmentAr) {
    if (pNode != nullptr && TranslateDiagramEntity(pNode) == pEntity) {
      // The walk has to stop after this call, since it removes entries from the array being
      // iterated.
      DeleteSubtree(pNode);
      break;
    }
  }
  return GetEquipmentMapCount();
}

// Unlike DeleteSubtree, this leaves the nodes in the joint's outlets in the array and does not
// clear the outlet that points at the joint. The caller has to connect both sides anew.
int CUnitSystem::DeleteMP2EquipmentMap(CEquipmentMap* pNode) {
  if (pNode != nullptr && GetEquipmentMapIndex(pNode) >= 0) {
    RemoveEntitiesFromEditor(pNode);
    RemoveEquipmentAt(pNode);
    delete pNode;
  }
  return GetEquipmentMapCount();
}

// Takes the pointer out of the array without deleting the node. An index out of range is ignored,
// which covers the -1 that GetEquipmentMapIndex returns for an unknown node.
void CUnitSystem::RemoveEquipmentAt(int nIndex) {
  if (nIndex >= 0 && nIndex < GetEquipmentMapCount()) m_EquipmentAr.RemoveAt(nIndex);
}

void CUnitSystem::RemoveEquipmentAt(CEquipmentMap* pNode) { RemoveEquipmentAt(GetEquipmentMapIndex(pNode)); }

void CUnitSystem::DeleteAllEquipmentMap() {
  // The nodes go in array order: no destructor may look at a node in its
  // outlet that has gone before it.
  DetachOutlets();
  for (CEquipmentMap* pNode : m_EquipmentAr) delete pNode;
  m_EquipmentAr.RemoveAll();
}

void CUnitSystem::DeleteAllEntityMap() {
  for (CEquipmentMap* pNode : m_EquipmentAr)
    if (pNode != nullptr) pNode->DeleteAllEntity();
}

void CUnitSystem::SetErrorNULL() {
  // The test relies on the numeric order of the type constants from EQUIPMENT_OUT to EQUIPMENT_MS;
  // a new kind numbered within that range would have its error cleared too.
  for (CEquipmentMap* pNode : m_EquipmentAr)
    if (pNode != nullptr && pNode->getType() >= EQUIPMENT_OUT && pNode->getType() <= EQUIPMENT_MS)
      pNode->SetError(0, CString());
}

CEquipmentMap* CUnitSystem::GetEquipmentMap(int nIndex) const {
  return nIndex >= 0 && nIndex < GetEquipmentMapCount() ? m_EquipmentAr[nIndex] : nullptr;
}

int CUnitSystem::GetEquipmentMapIndex(CEquipmentMap* pNode) const {
  for (INT_PTR i = 0; i < m_EquipmentAr.GetSize(); i++)
    if (m_EquipmentAr[i] == pNode) return static_cast<int>(i);
  return -1;
}

CEquipmentMap* CUnitSystem::getEquipmentByID(int nID) const {
  for (CEquipmentMap* pNode : m_EquipmentAr)
    if (pNode != nullptr && pNode->GetID() == nID) return pNode;
  return nullptr;
}

CEquipmentMap* CUnitSystem::GetOutUnitMap() const { return getOutUnitMap(); }

// Searches by type instead of taking entry 0, so it also works while the array is empty, as during
// construction, and then returns null.
COutUnitMap* CUnitSystem::getOutUnitMap() const {
  for (CEquipmentMap* pNode : m_EquipmentAr)
    if (pNode != nullptr && pNode->getType() == EQUIPMENT_OUT) return dynamic_cast<COutUnitMap*>(pNode);
  return nullptr;
}

CEquipmentMap* CUnitSystem::GetFirstBranchMap() const {
  COutUnitMap* pOutMap = getOutUnitMap();
  if (pOutMap == nullptr || pOutMap->NEXTEQUIPMENT == nullptr) return nullptr;
  return pOutMap->NEXTEQUIPMENT->getType() == EQUIPMENT_MP2 ? pOutMap->NEXTEQUIPMENT : nullptr;
}

// ---------------------------------------------------------------------------
// Counts and tests

int CUnitSystem::CountOfType(int nType) const {
  int nCount = 0;
  for (CEquipmentMap* pNode : m_EquipmentAr)
    if (pNode != nullptr && pNode->getType() == nType) nCount++;
  return nCount;
}

int CUnitSystem::GetInUnitCount(int bWithAhuKits) const {
  return CountOfType(EQUIPMENT_IN) + (bWithAhuKits ? CountOfType(EQUIPMENT_AHUBOX) : 0);
}

// Counts pipes by node kind: the outdoor unit and an AHU add none, an AHU box adds two, and other
// nodes add one. An outdoor unit with one joint and two indoor units gives 3; an outdoor unit with
// one box and its AHU gives 2.
int CUnitSystem::GetPipeCount() const {
  int nCount = 0;
  for (CEquipmentMap* pNode : m_EquipmentAr) {
    if (pNode == nullptr) continue;
    const int nType = pNode->getType();
    if (nType == EQUIPMENT_AHUBOX)
      nCount += 2;
    else if (nType != EQUIPMENT_OUT && nType != EQUIPMENT_AHU)
      nCount += 1;
  }
  return nCount;
}

int CUnitSystem::IsHaveAhuEquipment() const {
  return CountOfType(EQUIPMENT_AHUMP2) > 0 || CountOfType(EQUIPMENT_AHUBOX) > 0 ? 1 : 0;
}

// An AHU with one of its three LAST_EQUIPMENT links set also counts, even when the array holds no
// EQUIPMENT_AHUMP2 node.
int CUnitSystem::IsHaveAhuMp2() const {
  for (CEquipmentMap* pNode : m_EquipmentAr) {
    if (pNode == nullptr) continue;
    if (pNode->getType() == EQUIPMENT_AHUMP2) return 1;
    if (auto* pAhu = dynamic_cast<CAHUMap*>(pNode))
      if (pAhu->LAST_EQUIPMENT1 || pAhu->LAST_EQUIPMENT2 || pAhu->LAST_EQUIPMENT3) return 1;
  }
  return 0;
}

int CUnitSystem::IsHaveLayeredUnit(CUnit* pUnit) const {
  for (CEquipmentMap* pNode : m_EquipmentAr)
    if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode))
      if (pIn->m_pUnit == pUnit) return 1;
  return 0;
}

// The position counts indoor units alone, from 0, in array order. For a node that is not found the
// result is the last position: 2 with three indoor units, -1 with none.
int CUnitSystem::GetNoIUAtSystem(CInUnitMap* pNode) const {
  int nPosition = 0;
  for (CEquipmentMap* pEach : m_EquipmentAr) {
    if (pEach == nullptr || pEach->getType() != EQUIPMENT_IN) continue;
    if (pEach == pNode) return nPosition;
    nPosition++;
  }
  return nPosition - 1;
}

// bFirst lets the first unit set the maximum whatever its sign: units at -30 and -10 give -10,
// where a plain comparison with the starting 0 would give 0. Without indoor units the result is 0.
int CUnitSystem::GetMaxRightAxisInUnitPoint() const {
  int nMax = 0;
  bool bFirst = true;
  for (CEquipmentMap* pNode : m_EquipmentAr) {
    if (pNode == nullptr || pNode->getType() != EQUIPMENT_IN) continue;
    if (bFirst || pNode->m_LeftPt.x > nMax) nMax = pNode->m_LeftPt.x;
    bFirst = false;
  }
  return nMax;
}

namespace {

CString DefaultInUnitName(int nNo) {
  CString szNo;
  szNo.Format(L"%s%d", g_pProject ? g_pProject->m_szIndoorUnitPrefix.GetString() : L"", nNo);
  return szNo;
}

}  // namespace

// A unit not named yet (a pasted one, or one not drawn since it was placed)
// shows the prefix and its number: that name is taken as much as a typed one.
int CUnitSystem::IsHaveNo(int nNo) const {
  const CString szNo = DefaultInUnitName(nNo);
  for (CEquipmentMap* pNode : m_EquipmentAr)
    if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode))
      if (NodeNameText(pIn) == szNo) return 1;
  return 0;
}

// Gathering the names first avoids a walk over the nodes for every number tried. If units show the
// prefix with 1, 2 and 4, the result is 3, so a gap is filled before the numbering goes on.
int CUnitSystem::GetNextInUnitDefaultNo() const {
  // The names the units show, gathered once.
  std::unordered_set<std::wstring> taken;
  for (CEquipmentMap* pNode : m_EquipmentAr)
    if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode)) taken.insert(NodeNameText(pIn).GetString());
  // Every name rules out at most one number: the search ends.
  int nNo = 1;
  while (taken.count(DefaultInUnitName(nNo).GetString()) != 0) nNo++;
  return nNo;
}

// ---------------------------------------------------------------------------
// Rows

int CUnitSystem::AddRowData(CRowData* pRow) {
  if (pRow == nullptr) return GetRowDataCount();
  m_RowList.AddTail(pRow);
  // The system takes its style and contents from the row just added, so after several calls the
  // last row decides. The contents matter later, when the candidates are filtered.
  m_nSystemStyle = pRow->m_Unit.m_nStyle;
  m_szContents = pRow->m_Unit.m_szContents;
  return GetRowDataCount();
}

int CUnitSystem::IsHaveRowData(CRowData* pRow) const { return m_RowList.Find(pRow) != nullptr ? 1 : 0; }

// Compares addresses, not contents: the record is a member of its row, so only a pointer into a
// listed row finds one. An equal copy held elsewhere gives null.
CRowData* CUnitSystem::GetRowDataByUnit(CUnit* pUnit) const {
  for (POSITION pos = m_RowList.GetHeadPosition(); pos != nullptr;) {
    CRowData* pRow = m_RowList.GetNext(pos);
    if (pRow != nullptr && &pRow->m_Unit == pUnit) return pRow;
  }
  return nullptr;
}

// Null entries are counted as well, so the index returned is the one GetRowData accepts.
int CUnitSystem::GetUnitIndex(CUnit* pUnit) const {
  int nIndex = 0;
  for (POSITION pos = m_RowList.GetHeadPosition(); pos != nullptr; nIndex++) {
    CRowData* pRow = m_RowList.GetNext(pos);
    if (pRow != nullptr && &pRow->m_Unit == pUnit) return nIndex;
  }
  return -1;
}

CRowData* CUnitSystem::GetRowData(int nIndex) const {
  POSITION pos = nIndex >= 0 ? m_RowList.FindIndex(nIndex) : nullptr;
  return pos != nullptr ? m_RowList.GetAt(pos) : nullptr;
}

// Unlinks the first entry for the row and leaves the row itself alive, which is why ReleaseUnitRow
// can go on using it afterwards.
void CUnitSystem::DeleteRowData(CRowData* pRow) {
  POSITION pos = m_RowList.Find(pRow);
  if (pos != nullptr) m_RowList.RemoveAt(pos);
}

void CUnitSystem::DeleteRowData(CUnit* pUnit) {
  for (POSITION pos = m_RowList.GetHeadPosition(); pos != nullptr;) {
    // GetNext moves pos on to the following entry, so the position of the current row is kept for
    // RemoveAt.
    POSITION posRow = pos;
    CRowData* pRow = m_RowList.GetNext(pos);
    if (pRow != nullptr && &pRow->m_Unit == pUnit) {
      m_RowList.RemoveAt(posRow);
      return;
    }
  }
}

void CUnitSystem::ReleaseUnitRow(CUnit* pUnit) {
  if (pUnit == nullptr || !UnitsHaveOwnRows()) return;
  CRowData* pRow = GetRowDataByUnit(pUnit);
  if (pRow == nullptr) return;
  DeleteRowData(pRow);
  // A row that has a room stays in the project when its unit goes, because it still describes that
  // room. Without a project there is no row list to take it from.
  if (pRow->m_pRoom != nullptr || g_pProject == nullptr) return;
  // The row is kept as soon as another system lists it; deleting it would leave that system with a
  // pointer to freed memory.
  for (CUnitSystem* pSystem : g_pProject->m_ArrayUnitSystem)
    if (pSystem != nullptr && pSystem != this && pSystem->IsHaveRowData(pRow)) return;
  g_pProject->DeleteOneRowData(pRow);
}

void CUnitSystem::RemoveData(int nIndex) {
  POSITION pos = nIndex >= 0 ? m_RowList.FindIndex(nIndex) : nullptr;
  if (pos != nullptr) m_RowList.RemoveAt(pos);
}

// Works on the list passed in, not on m_RowList, and returns how many entries remain in it. The
// row is not deleted.
int CUnitSystem::DeleteRowDataFromList(CRowData* pRow, CList<CRowData*, CRowData*>& list) {
  POSITION pos = list.Find(pRow);
  if (pos != nullptr) list.RemoveAt(pos);
  return static_cast<int>(list.GetCount());
}

// ---------------------------------------------------------------------------
// Candidates

namespace {

bool IsIndoorVrfOf(const CIndexContent& record, const CUnitSystem& system) {
  return record.m_szInOrOut == L"IN" && record.m_szContents == system.m_szContents &&
         record.m_szRefrigerant == system.m_szRefrigerant && record.m_szStyle == L"VRF";
}

}  // namespace

// An empty catalogue name accepts every indoor catalogue. The old candidates are deleted first, so
// a pointer into m_UnitAr must not be kept across this call. The new records carry catalogue keys
// but no model.
void CUnitSystem::RefreshUnitAr(CString szCatalog) {
  for (CUnit* pUnit : m_UnitAr) delete pUnit;
  m_UnitAr.RemoveAll();
  if (g_pProductCatalogue == nullptr) return;
  for (const CIndexContent& record : g_pProductCatalogue->m_arrIndexContent) {
    if (!IsIndoorVrfOf(record, *this) || (!szCatalog.IsEmpty() && record.m_szIduCatalog != szCatalog)) continue;
    auto* pUnit = new CUnit;
    pUnit->m_nStyle = 2;
    pUnit->m_szContents = m_szContents;
    pUnit->m_szIduCatalog = record.m_szIduCatalog;
    pUnit->m_szProductName = record.m_szProductName;
    pUnit->m_szRefrigerant = record.m_szRefrigerant;
    pUnit->m_szSeries = record.m_szSeries;
    m_UnitAr.Add(pUnit);
  }
}

// Besides filling the list of names, this empties the candidates; RefreshUnitAr has to run
// afterwards to provide them again.
void CUnitSystem::RefreshUnitCatalogAr(CStringArray& arCatalogs) {
  arCatalogs.RemoveAll();
  for (CUnit* pUnit : m_UnitAr) delete pUnit;
  m_UnitAr.RemoveAll();
  if (g_pProductCatalogue == nullptr) return;
  for (const CIndexContent& record : g_pProductCatalogue->m_arrIndexContent) {
    if (!IsIndoorVrfOf(record, *this) || record.m_szIduCatalog.IsEmpty()) continue;
    // Keeps each name once, in the order of first appearance: records of catalogues A, B, A give
    // the list A, B.
    bool bHave = false;
    for (const CString& szCatalog : arCatalogs) bHave |= szCatalog == record.m_szIduCatalog;
    if (!bHave) arCatalogs.Add(record.m_szIduCatalog);
  }
}

// ---------------------------------------------------------------------------
// Deep copy

CEquipmentMap* CUnitSystem::CopyNode(CEquipmentMap* pSource) {
  switch (pSource->getType()) {
    case EQUIPMENT_OUT: {
      auto* pNode = new COutUnitMap;
      pNode->CEquipmentMap::operator=(*pSource);
      // The copy's outdoor unit is this system's own record, which has just
      // taken the source system's.
      pNode->SetOutUnit(&m_OutUnit);
      // With a piping editor the copy gets the next default number instead of the source's,
      // written to both the node and the record so that the two agree. Without one, the record
      // keeps the number it was copied with.
      if (g_pPipingDiagram != nullptr) {
        const int nNo = g_pPipingDiagram->GetDefaultOutdoorNo();
        pNode->SetNo(nNo);
        m_OutUnit.m_szNo.Format(L"%s%d", g_pProject ? g_pProject->m_szOutdoorUnitPrefix.GetString() : L"", nNo);
      }
      return pNode;
    }
    case EQUIPMENT_IN: {
      auto* pFrom = static_cast<CInUnitMap*>(pSource);
      auto* pNode = new CInUnitMap;
      // Naming the base class limits this assignment to the members of CEquipmentMap. Each member
      // of CInUnitMap needs its own line below, so a field added to that class is not copied until
      // a line is added here.
      pNode->CEquipmentMap::operator=(*pSource);
      pNode->m_nControlZoneNo = pFrom->m_nControlZoneNo;
      pNode->RoomName = pFrom->RoomName;
      pNode->m_szNo = pFrom->m_szNo;
      pNode->ControllAr.Copy(pFrom->ControllAr);
      pNode->m_ArrayGroupController = pFrom->m_ArrayGroupController;
      pNode->m_ArrayStandardController = pFrom->m_ArrayStandardController;
      pNode->m_bCheckOverrideProjectDesignPara = pFrom->m_bCheckOverrideProjectDesignPara;
      pNode->m_bIsSetedDefaultStandardControl = pFrom->m_bIsSetedDefaultStandardControl;
      pNode->m_bDrawControlModel = pFrom->m_bDrawControlModel;
      pNode->m_szControlModel = pFrom->m_szControlModel;
      pNode->m_bZoneController = pFrom->m_bZoneController;
      pNode->m_bSelectByRTC = pFrom->m_bSelectByRTC;
      pNode->m_bSelectByRSC = pFrom->m_bSelectByRSC;
      pNode->m_dbLengthToFirstBranch = pFrom->m_dbLengthToFirstBranch;
      pNode->m_ElePoint = pFrom->m_ElePoint;
      pNode->m_szCoolDryTemp = pFrom->m_szCoolDryTemp;
      pNode->m_szCoolRH = pFrom->m_szCoolRH;
      pNode->m_szCoolWetTemp = pFrom->m_szCoolWetTemp;
      pNode->m_szHeatDryTemp = pFrom->m_szHeatDryTemp;
      // The copy's record is held by a room row of its own with either
      // selection method: a record in no row of its system could not be saved.
      // Rows belong to the project; a tree copied outside any project keeps
      // the record in its node.
      if (g_pProject != nullptr) {
        pNode->m_pUnit = &NewRoomRow(NextRoomName(false), pFrom->m_pUnit)->m_Unit;
      } else if (pFrom->m_pUnit != nullptr) {
        pNode->m_pOwnUnit = new CUnit;
        pNode->m_pOwnUnit->CopyFrom(*pFrom->m_pUnit);
        pNode->m_pUnit = pNode->m_pOwnUnit;
      }
      return pNode;
    }
    case EQUIPMENT_MP2: {
      auto* pNode = new CMP2Map;
      pNode->CEquipmentMap::operator=(*pSource);
      pNode->Model = static_cast<CMP2Map*>(pSource)->Model;
      return pNode;
    }
    case EQUIPMENT_MP4: {
      auto* pFrom = static_cast<CMP4Map*>(pSource);
      auto* pNode = new CMP4Map;
      pNode->CEquipmentMap::operator=(*pSource);
      pNode->Model = pFrom->Model;
      pNode->Count = pFrom->Count;
      return pNode;
    }
    case EQUIPMENT_MS: {
      auto* pFrom = static_cast<CMSMap*>(pSource);
      // The box is built with this system's pipe style, so operator= has to copy
      // m_nConnectPiptStyle before it copies the nodes.
      auto* pNode = new CMSMap(m_nConnectPiptStyle);
      pNode->CEquipmentMap::operator=(*pSource);
      pNode->Model = pFrom->Model;
      pNode->SetCount(pFrom->GetCount());
      return pNode;
    }
    case EQUIPMENT_AHUBOX: {
      auto* pNode = new CAHUBoxMap(nullptr);
      *pNode = *static_cast<CAHUBoxMap*>(pSource);
      return pNode;
    }
    case EQUIPMENT_AHU: {
      auto* pNode = new CAHUMap(nullptr);
      *pNode = *static_cast<CAHUMap*>(pSource);
      return pNode;
    }
    case EQUIPMENT_AHUMP2: {
      auto* pNode = new CAHUMP2Map;
      *pNode = *static_cast<CAHUMP2Map*>(pSource);
      return pNode;
    }
    default:
      return nullptr;
  }
}

namespace {

// The node at the same position in this array as the linked node has in the
// source array; null when the link names no node of the source array.
CEquipmentMap* Counterpart(const CUnitSystem& source, const CUnitSystem& copy, CEquipmentMap* pLinked) {
  // An empty outlet is not in the node array, so its index is -1 and the result null; the copy
  // then keeps the outlet it was made with.
  const int nIndex = pLinked ? source.GetEquipmentMapIndex(pLinked) : -1;
  return nIndex >= 0 ? copy.GetEquipmentMap(nIndex) : nullptr;
}

// Puts the node into the outlet, deleting the empty outlet it held, and sets
// the node's parent when its type is among the given ones.
void Link(CEquipmentMap*& pSlot, CEquipmentMap* pNode, CEquipmentMap* pParent, std::initializer_list<int> parentTypes) {
  // This must come before the assignment, which overwrites the slot's pointer to the empty outlet.
  CEquipmentMap::DeleteEmptyOutlet(pSlot);
  pSlot = pNode;
  for (int nType : parentTypes)
    if (pNode->getType() == nType) pNode->m_pParent = pParent;
}

}  // namespace

// Needs both arrays complete and in the same order, because a link is carried over as an index: if
// the source joint's left outlet names node 4, the copy's left outlet gets node 4 of this array.
// Each call fills the outlets of one node, so the calls do not depend on each other's order.
void CUnitSystem::RelinkCopy(const CUnitSystem& source, int nIndex) {
  CEquipmentMap* pFrom = source.GetEquipmentMap(nIndex);
  CEquipmentMap* pTo = GetEquipmentMap(nIndex);
  if (pFrom == nullptr || pTo == nullptr) return;
  // The type list names the kinds of linked node whose parent is set; a node of another kind goes
  // into the outlet with its parent unchanged.
  auto relink = [&](CEquipmentMap* pSourceLink, CEquipmentMap*& pSlot, std::initializer_list<int> parentTypes) {
    if (CEquipmentMap* pLinked = Counterpart(source, *this, pSourceLink)) Link(pSlot, pLinked, pTo, parentTypes);
  };
  if (auto* pOut = dynamic_cast<COutUnitMap*>(pFrom)) {
    relink(pOut->NEXTEQUIPMENT, static_cast<COutUnitMap*>(pTo)->NEXTEQUIPMENT, {1, 2, 3, 4, 5});
  } else if (auto* pMP2 = dynamic_cast<CMP2Map*>(pFrom)) {
    auto* pCopy = static_cast<CMP2Map*>(pTo);
    relink(pMP2->LEFT_EQUIPMENT, pCopy->LEFT_EQUIPMENT, {1, 2, 3, 4, 5});
    relink(pMP2->RIGHT_EQUIPMENT, pCopy->RIGHT_EQUIPMENT, {1, 2, 3, 4, 5});
  } else if (auto* pMP4 = dynamic_cast<CMP4Map*>(pFrom)) {
    auto* pCopy = static_cast<CMP4Map*>(pTo);
    for (int i = 1; i <= 4; i++) relink(pMP4->GetOutlet(i), *pCopy->GetOutletSlot(i), {1, 2, 3});
  } else if (auto* pMS = dynamic_cast<CMSMap*>(pFrom)) {
    auto* pCopy = static_cast<CMSMap*>(pTo);
    for (int i = 1; i <= 6; i++) relink(pMS->GetPort(i), *pCopy->GetPortSlot(i), {1, 2, 3});
    // The main outlet too, so that no copied node is left outside the copied tree.
    relink(pMS->NEXTEQUIPMENT_MAIN, pCopy->NEXTEQUIPMENT_MAIN, {1, 2, 3, 4});
  } else if (pFrom->getType() == EQUIPMENT_AHUBOX || pFrom->getType() == EQUIPMENT_AHUMP2) {
    CEquipmentMap** arFrom[MAX_OUTLET_SLOTS];
    CEquipmentMap** arTo[MAX_OUTLET_SLOTS];
    if (GetOutletSlots(pFrom, arFrom) != 1 || GetOutletSlots(pTo, arTo) != 1) return;
    CEquipmentMap* pLinked = Counterpart(source, *this, *arFrom[0]);
    if (pLinked == nullptr) return;
    // No parent is set through the type list here. An AHU or an AHU joint can be reached from
    // several nodes, so its links back are matched one by one below.
    Link(*arTo[0], pLinked, pTo, {});
    // The linked node's links back to the source node now name its copy.
    if (auto* pAhu = dynamic_cast<CAHUMap*>(*arFrom[0])) {
      // The cast holds because CopyNode makes a node of the same class as its source, and pLinked
      // is the copy at the AHU's index.
      auto* pAhuCopy = static_cast<CAHUMap*>(pLinked);
      if (pAhu->m_pParent == pFrom) pAhuCopy->m_pParent = pTo;
      // Each link back is tested in the source, so the copy is filled in the same place. If the
      // source AHU names this box in LAST_EQUIPMENT2, then the copied box goes into
      // LAST_EQUIPMENT2 of the copied AHU.
      if (pAhu->LAST_EQUIPMENT1 == pFrom) pAhuCopy->LAST_EQUIPMENT1 = pTo;
      if (pAhu->LAST_EQUIPMENT2 == pFrom) pAhuCopy->LAST_EQUIPMENT2 = pTo;
      if (pAhu->LAST_EQUIPMENT3 == pFrom) pAhuCopy->LAST_EQUIPMENT3 = pTo;
    } else if (auto* pJoint = dynamic_cast<CAHUMP2Map*>(*arFrom[0])) {
      auto* pJointCopy = static_cast<CAHUMP2Map*>(pLinked);
      if (pJoint->LAST_LEFT_EQUIPMENT == pFrom) pJointCopy->LAST_LEFT_EQUIPMENT = pTo;
      if (pJoint->LAST_RIGHT_EQUIPMENT == pFrom) pJointCopy->LAST_RIGHT_EQUIPMENT = pTo;
    }
  }
}

CUnitSystem& CUnitSystem::operator=(const CUnitSystem& other) {
  if (this == &other) return *this;
  m_nSystemStyle = other.m_nSystemStyle;
  m_szContents = other.m_szContents;
  m_szRefrigerant = other.m_szRefrigerant;
  m_szSeries = other.m_szSeries;
  m_szEER = other.m_szEER;
  m_nConnectPiptStyle = other.m_nConnectPiptStyle;
  // Copied before the nodes, because CopyNode gives the new outdoor-unit node the address of
  // m_OutUnit and may then write a new number into the record.
  m_OutUnit.CopyFrom(other.m_OutUnit);

  for (CUnit* pUnit : m_UnitAr) delete pUnit;
  m_UnitAr.RemoveAll();
  for (CUnit* pUnit : other.m_UnitAr) {
    auto* pCopy = new CUnit;
    // A null candidate becomes an empty record instead of being skipped, so the positions in both
    // arrays stay the same.
    if (pUnit != nullptr) pCopy->CopyFrom(*pUnit);
    m_UnitAr.Add(pCopy);
  }

  // The project, its systems and the rows' rooms all let go of each row
  // before it is deleted. A row another system lists as well (no file read
  // lets that happen, but a row is deleted only when no one holds it) stays
  // that system's.
  while (!m_RowList.IsEmpty()) {
    // The entry is taken out before the search, so Find sees just the later ones. For a list A, B,
    // A the first A is passed over, B is handled, and A is handled at its last entry, so no row is
    // deleted twice.
    CRowData* pRow = m_RowList.RemoveHead();
    if (m_RowList.Find(pRow) != nullptr) continue;  // listed twice: let go of at its last entry
    if (g_pProject == nullptr) delete pRow;
    else if (!g_pProject->IsRowOfOtherSystem(pRow, this)) g_pProject->DeleteOneRowData(pRow);
  }

  DeleteNodesAndSymbols();

  for (CEquipmentMap* pSource : other.m_EquipmentAr) {
    if (pSource == nullptr) continue;
    CEquipmentMap* pNode = CopyNode(pSource);
    if (pNode == nullptr) continue;
    pNode->SetUnitSystem(this);
    pNode->m_nTemp = pSource->m_nTemp;
    m_EquipmentAr.Add(pNode);
  }
  // Positions correspond only if every source node was copied. One skipped node would shift those
  // after it and links would join the wrong nodes, so with unequal counts no links are made.
  if (GetEquipmentMapCount() == other.GetEquipmentMapCount())
    for (int i = 0; i < GetEquipmentMapCount(); i++) RelinkCopy(other, i);

  // Comes last, when the new nodes are in the array and linked, so that the count is made on the
  // finished copy.
  m_Material.Count();
  return *this;
}
