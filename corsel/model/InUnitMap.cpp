/*
 * Answers questions about one indoor unit: its capacities, wiring title, controllers and control
 * zone. Capacities start from the unit record; comparing the system's indoor totals with the
 * outdoor unit's capacity texts decides between the record's numbers and its texts, and a
 * pipe-length factor comes last. Controller queries read the node's own arrays, while the
 * catalogue supplies the default entry and the drawing flags. Zone methods compare zone numbers
 * across the system's equipment and choose the unit that carries a zone's controller. Record and
 * system must be linked first: without them the capacities are 0 and the zone searches find
 * nothing.
 */
#include "InUnitMap.h"

#include "AutoSelectIndoorUnit.h"
#include "ControlSystemCatalogue.h"
#include "NodeDrawing.h"
#include "Numbers.h"
#include "ProductCatalogue.h"
#include "Project.h"
#include "SystemViews.h"
#include "Unit.h"

CInUnitMap::CInUnitMap() : CEquipmentMap(EQUIPMENT_IN) {}

CInUnitMap::~CInUnitMap() {
  // Only m_pOwnUnit is owned here. m_pUnit may point at that same record or at a room row's, so it
  // is cleared and not deleted; the two drawing symbols are likewise only let go.
  delete m_pOwnUnit;
  m_pOwnUnit = nullptr;
  m_pUnit = nullptr;
  m_pDrawInMap = nullptr;
  m_pElectricInEntity = nullptr;
}

namespace {

// Without a project the selection counts as cooling.
bool SelectByHeating() { return g_pProject != nullptr && g_pProject->m_nSelectByCoolOrHeat != 0; }

// The system's sums of the indoor units' actual capacities, as the system's
// last capacity calculation left them; cooling adds the AHU load (GetAllATH),
// as the system's own totals do.
double SystemAllATH(CUnitSystem* pSystem) { return pSystem != nullptr ? pSystem->GetAllATH() : 0.0; }
double SystemAllAHC(const CUnitSystem* pSystem) { return pSystem != nullptr ? pSystem->m_dbAllAHC : 0.0; }

// True when the indoor total exceeds the outdoor unit's actual capacity text
// and that text is not 0: the piping calculation's shares then hold.
bool OutdoorLimits(double dbIndoorTotal, const CString& szOutdoor) {
  // A total of 30 against a text of "28" gives true, against "32" false. A text that reads as 0
  // gives false for any total.
  const double dbOutdoor = __tstof(szOutdoor);
  return dbIndoorTotal > dbOutdoor && dbOutdoor != 0;
}

}  // namespace

CInUnitMap& CInUnitMap::operator=(const CInUnitMap& other) {
  if (this == &other) return *this;
  CEquipmentMap::operator=(other);
  // Values go into the record this node already refers to; the pointer itself stays. If either
  // node has no record, the step is skipped.
  if (m_pUnit != nullptr && other.m_pUnit != nullptr) m_pUnit->CopyFrom(*other.m_pUnit);
  m_szCoolDryTemp = other.m_szCoolDryTemp;
  m_szCoolRH = other.m_szCoolRH;
  m_szCoolWetTemp = other.m_szCoolWetTemp;
  m_szHeatDryTemp = other.m_szHeatDryTemp;
  m_nNo = other.m_nNo;
  RoomName = other.RoomName;
  m_bZoneController = other.m_bZoneController;
  m_ArrayStandardController = other.m_ArrayStandardController;
  // With the number text empty, GetElectricTitle can build the title from the prefix and the
  // copied m_nNo. Clearing the flag lets InitDefaultController run once more, though it adds
  // nothing while ControllAr has entries.
  m_szNo.Empty();
  m_bIsSetedDefaultStandardControl = 0;
  InitControlZoneNo();
  return *this;
}

void CInUnitMap::CopyFrom(CInUnitMap* pOther) {
  if (pOther == nullptr || pOther == this) return;
  m_szCoolDryTemp = pOther->m_szCoolDryTemp;
  m_szCoolRH = pOther->m_szCoolRH;
  m_szCoolWetTemp = pOther->m_szCoolWetTemp;
  m_szHeatDryTemp = pOther->m_szHeatDryTemp;
  pipe = pOther->pipe;
  // Only z is taken from the coordinate, so the target keeps its own place in the plane. Its unit
  // record, control zone and zone-controller flag also stay, unlike under the assignment.
  m_Coordinate.z = pOther->m_Coordinate.z;
  m_bCheckOverrideProjectDesignPara = pOther->m_bCheckOverrideProjectDesignPara;
  m_nNo = pOther->m_nNo;
  RoomName = pOther->RoomName;
  m_ArrayStandardController = pOther->m_ArrayStandardController;
  m_szNo.Empty();
}

double CInUnitMap::GetLoad() {
  if (m_pUnit == nullptr) return 0;
  return __tstof(SelectByHeating() ? m_pUnit->GetHeatCapacity() : m_pUnit->GetCoolCapacity());
}

double CInUnitMap::GetActualCapcity() { return SelectByHeating() ? GetActiveHC() : GetActiveTH(); }

bool CInUnitMap::IsCoolingLimited() const {
  return m_pUnitSystem != nullptr &&
         OutdoorLimits(SystemAllATH(m_pUnitSystem), m_pUnitSystem->m_OutUnit.m_szActualCapacityTH);
}

bool CInUnitMap::IsHeatingLimited() const {
  return m_pUnitSystem != nullptr &&
         OutdoorLimits(SystemAllAHC(m_pUnitSystem), m_pUnitSystem->m_OutUnit.m_szActualCapacityHC);
}

double CInUnitMap::ActiveTH(bool bCoolingLimited) const {
  if (m_pUnit == nullptr) return 0;
  const double f = GetFactorIDUToFirstBranch(m_dbLengthToFirstBranch, 0);
  // When the outdoor unit limits, the share held in the capacity text applies, otherwise the
  // record's number. A capacity of 5.0 with a factor of 0.9 gives 4.5.
  return (bCoolingLimited ? __tstof(m_pUnit->m_szActualCapacityTH) : m_pUnit->m_dbATH) * f;
}

double CInUnitMap::ActiveSH(bool bCoolingLimited) const {
  if (m_pUnit == nullptr) return 0;
  const double f = GetFactorIDUToFirstBranch(m_dbLengthToFirstBranch, 0);
  return (bCoolingLimited ? __tstof(m_pUnit->m_szActualCapacitySH) : m_pUnit->m_dbASH) * f;
}

double CInUnitMap::ActiveHC(bool bHeatingLimited) const {
  if (m_pUnit == nullptr) return 0;
  const double f = GetFactorIDUToFirstBranch(m_dbLengthToFirstBranch, 1);
  // A heating number of 0 or less is passed over, so the text is used even when heating is not
  // limited. The cooling methods have no such fallback.
  if (!bHeatingLimited && m_pUnit->m_dbAHC > 0) return m_pUnit->m_dbAHC * f;
  return __tstof(m_pUnit->m_szActualCapacityHC) * f;
}

// The record is tested first, so that a node without one does not set off the system-wide
// comparison.
double CInUnitMap::GetActiveTH() { return m_pUnit != nullptr ? ActiveTH(IsCoolingLimited()) : 0; }
double CInUnitMap::GetActiveSH() { return m_pUnit != nullptr ? ActiveSH(IsCoolingLimited()) : 0; }
double CInUnitMap::GetActiveHC() { return m_pUnit != nullptr ? ActiveHC(IsHeatingLimited()) : 0; }

CInUnitMap::SOutdoorLimits CInUnitMap::GetOutdoorLimits() const { return {IsCoolingLimited(), IsHeatingLimited()}; }

CInUnitMap::SActive CInUnitMap::GetActive(const SOutdoorLimits& limits) const {
  // One cooling limit serves both total and sensible capacity. Each call tests the record itself,
  // so a node without one gives three zeros.
  return {ActiveTH(limits.bCooling), ActiveSH(limits.bCooling), ActiveHC(limits.bHeating)};
}

void CInUnitMap::DeleteAllEntity() { RemovePipingSymbol(this); }

CString CInUnitMap::GetElectricTitle() {
  CRoom* pRoom = m_pUnit != nullptr ? m_pUnit->GetRoom() : nullptr;
  if (pRoom != nullptr && g_pProject != nullptr && g_pProject->m_nSelection != 1) {
    // Counted over the room's own linked rows.
    if (pRoom->m_ListLinkedRow.GetCount() < 2) return pRoom->m_szRoomNo;
    CString szTitle;
    // Room "101" with three linked rows and a unit index of 2 gives "101-2"; with a single row the
    // title is just "101".
    szTitle.Format(L"%s-%d", pRoom->m_szRoomNo.GetString(), pRoom->GetUnitIndex(m_pUnit));
    return szTitle;
  }
  if (!m_szNo.IsEmpty()) return m_szNo;
  CString szTitle;
  szTitle.Format(L"%s%d", g_pProject != nullptr ? g_pProject->m_szIndoorUnitPrefix.GetString() : L"", m_nNo);
  return szTitle;
}

void CInUnitMap::InitDefaultController() {
  if (m_bIsSetedDefaultStandardControl) return;
  // Set before the tests below, so a call that finds no catalogue or no default also counts as
  // done, until an assignment clears the flag.
  m_bIsSetedDefaultStandardControl = 1;
  CControlSystemCatalogue* pCatalogue = ControllerCatalogue();
  if (pCatalogue == nullptr || ControllAr.GetSize() != 0) return;
  CControlStyle style;
  if (!pCatalogue->GetDefaultControl(style)) return;
  m_szControlModel = style.m_szModel;
  m_bDrawControlModel = style.m_bIsDraw;
  Controller entry;
  entry.m_szControlModel = style.m_szModel;
  entry.m_bDrawControlModel = style.m_bIsDraw;
  entry.m_nNum = 1;
  ControllAr.Add(entry);
}

// Kind 4 looks only at the first group controller; kind 1 takes the first standard entry of type 1
// or 4. Other kinds give an empty text.
CString CInUnitMap::GetControllerModelOfKind(int nKind) {
  if (nKind == 4) return m_ArrayGroupController.IsEmpty() ? CString() : m_ArrayGroupController[0].m_szModel;
  if (nKind == 1)
    for (const HController& entry : m_ArrayStandardController)
      if (entry.m_nType == 1 || entry.m_nType == 4) return entry.m_szModel;
  return CString();
}

// The two texts hold the state of the search and must come in empty. Matches "A" and "B" fill both
// and give 1; "A" alone gives 0, yet szFirst keeps it.
int CInUnitMap::GetWiredControllerModels(int nKind, CString& szFirst, CString& szSecond) {
  if (nKind != 1) return 0;
  for (const HController& entry : m_ArrayStandardController) {
    if (entry.m_nType != 1 && entry.m_nType != 4) continue;
    if (szFirst.IsEmpty())
      szFirst = entry.m_szModel;
    else
      szSecond = entry.m_szModel;
    if (!szFirst.IsEmpty() && !szSecond.IsEmpty()) return 1;
  }
  return 0;
}

int CInUnitMap::FindController(CString szModel, int nKind, HController& found) {
  const HArrayController* pList = nullptr;
  if (nKind == 4 && !m_ArrayGroupController.IsEmpty()) pList = &m_ArrayGroupController;
  if (nKind == 1) pList = &m_ArrayStandardController;
  // Null here means a kind other than 1 or 4, or kind 4 without group controllers. The caller's
  // entry is written only on a match.
  if (pList == nullptr) return 0;
  for (const HController& entry : *pList) {
    if (entry.m_szModel == szModel) {
      found = entry;
      return 1;
    }
  }
  return 0;
}

// Searches ControllAr, where the default controller goes; IsHaveController searches the standard
// and group lists instead.
int CInUnitMap::IsHaveControllerModel(CString szModel, Controller& found) {
  for (const Controller& entry : ControllAr) {
    if (entry.m_szControlModel == szModel) {
      found = entry;
      return 1;
    }
  }
  return 0;
}

int CInUnitMap::IsHaveController(CString szModel) {
  for (const HArrayController* pList : {&m_ArrayStandardController, &m_ArrayGroupController})
    for (const HController& entry : *pList)
      if (entry.m_szModel == szModel) return 1;
  return 0;
}

int CInUnitMap::IsDrawWiredController() {
  const CControlSystemCatalogue* pCatalogue = ControllerCatalogue(true);
  if (pCatalogue == nullptr) return 0;
  const CControlSystemCatalogue& catalogue = *pCatalogue;
  for (const HController& entry : m_ArrayStandardController)
    if (entry.m_nType == 1 && catalogue.GetControlStyle(entry.m_szModel).m_bIsDraw) return 1;
  return 0;
}

void CInUnitMap::InitControlZoneNo() {
  // Without a diagram or system the present number stays; for a new node that is -1, no zone.
  if (g_pPipingDiagram == nullptr || m_pUnitSystem == nullptr) return;
  m_nControlZoneNo = m_pUnitSystem->GetDefaultControlZoneNo();
}

int CInUnitMap::GetSameZoneUnitsOfMS(CArray<CEquipmentMap*, CEquipmentMap*>& arUnits) {
  arUnits.RemoveAll();
  if (m_pUnitSystem == nullptr) return 0;
  auto collect = [&](CEquipmentMap* pNode) {
    auto* pIn = dynamic_cast<CInUnitMap*>(pNode);
    // The cast gives null for nodes that are not indoor units and SharesZoneWith turns null down,
    // so one test filters by kind and by zone.
    if (SharesZoneWith(pIn)) arUnits.Add(pIn);
  };
  // With style 1 the units are reached through their boxes, so one linked to no box is not
  // collected. The order of collection matters to RefreshDrawControlFlag.
  if (m_pUnitSystem->GetConnectPipeStyle() == 1) {
    for (CEquipmentMap* pNode : m_pUnitSystem->m_EquipmentAr) {
      auto* pBox = dynamic_cast<CMSMap*>(pNode);
      if (pBox == nullptr) continue;
      CArray<CEquipmentMap*, CEquipmentMap*> arLinked;
      GetMSLinkedInUnits(pBox, arLinked);
      for (CEquipmentMap* pLinked : arLinked) collect(pLinked);
    }
  } else {
    for (CEquipmentMap* pNode : m_pUnitSystem->m_EquipmentAr) collect(pNode);
  }
  return arUnits.GetSize() <= 1 ? 1 : 0;
}

bool CInUnitMap::SharesZoneWith(const CInUnitMap* pOther) const {
  if (pOther == nullptr) return false;
  if (pOther == this) return true;
  // Two units that are both at -1 do not match, because the number must be at least 1.
  return m_nControlZoneNo >= 1 && pOther->m_nControlZoneNo == m_nControlZoneNo;
}

void CInUnitMap::RefreshDrawControlFlag() {
  CArray<CEquipmentMap*, CEquipmentMap*> arUnits;
  if (GetSameZoneUnitsOfMS(arUnits)) {
    m_bZoneController = 1;
    return;
  }
  // The first unit collected gets the flag and the others lose it, so one call settles the whole
  // zone: of A, B and C only A ends with 1. Without a system the list is empty and no flag
  // changes.
  for (int i = 0; i < arUnits.GetSize(); i++) static_cast<CInUnitMap*>(arUnits[i])->m_bZoneController = i == 0 ? 1 : 0;
}

CInUnitMap* CInUnitMap::FindZoneControllerUnit() {
  if (m_pUnitSystem == nullptr) return nullptr;
  for (CEquipmentMap* pNode : m_pUnitSystem->m_EquipmentAr) {
    auto* pIn = dynamic_cast<CInUnitMap*>(pNode);
    // SharesZoneWith must come first: it rejects null, and only then is pIn read.
    if (SharesZoneWith(pIn) && pIn->m_bZoneController) return pIn;
  }
  return nullptr;
}

int CInUnitMap::IsBrioIdu() {
  if (m_pUnit == nullptr || g_pProductCatalogue == nullptr) return 0;
  const CIndexContent* pRecord = g_pProductCatalogue->FindIndexContent(m_pUnit);
  return pRecord != nullptr && pRecord->m_szIduCatalog == L"2nd DC IDU" ? 1 : 0;
}
