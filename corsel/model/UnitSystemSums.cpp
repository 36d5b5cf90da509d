// The loads, capacities and ratios of a system: sums over its indoor units,
// AHUs, rows and rooms, the outdoor unit's capacity, the combination and
// fresh-air ratios and the actual capacities the piping calculation leaves.
// Capacities are kW; capacity texts go through the tolerant parser.
#include <algorithm>
#include <functional>

#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "CustomSwitch.h"
#include "Floor.h"
#include "InUnitMap.h"
#include "Language.h"
#include "MSMap.h"
#include "MSModel.h"
#include "Numbers.h"
#include "OutUnitMap.h"
#include "ProductCatalogue.h"
#include "ProductRules.h"
#include "Project.h"
#include "RowData.h"
#include "SystemPerformance.h"
#include "SystemViews.h"
#include "UnitRules.h"
#include "UnitSystem.h"
#include "Units.h"

namespace {

// Without an open project the sums and capacities fall back to cooling.
bool SelectByHeating() { return g_pProject != nullptr && g_pProject->m_nSelectByCoolOrHeat != 0; }

// The quotient, 0 when the divisor is 0 or less.
double Quotient(double dbValue, double dbDivisor) { return dbDivisor > 0 ? dbValue / dbDivisor : 0.0; }

// The type tag alone justifies the static_cast. An indoor node that holds no unit gives null just
// like a node of another kind, so callers need only one test.
CUnit* IndoorUnit(CEquipmentMap* pNode) {
  return pNode != nullptr && pNode->getType() == EQUIPMENT_IN ? static_cast<CInUnitMap*>(pNode)->m_pUnit : nullptr;
}

CAHUMap* AhuNode(CEquipmentMap* pNode) {
  return pNode != nullptr && pNode->getType() == EQUIPMENT_AHU ? dynamic_cast<CAHUMap*>(pNode) : nullptr;
}

// Null stands for three cases: no node, a node of another kind, and an outdoor node whose record
// is absent. The capacity readers below turn them all into 0 or an empty text.
COutUnit* OutdoorRecord(CEquipmentMap* pNode) {
  if (pNode == nullptr || pNode->getType() != EQUIPMENT_OUT) return nullptr;
  auto* pOut = dynamic_cast<COutUnitMap*>(pNode);
  return pOut != nullptr ? pOut->GetOutUnit() : nullptr;
}

// Without a catalogue the name is empty and so differs from every series name the tests below
// compare it with.
CString IduCatalogOf(const CUnit* pUnit) {
  return g_pProductCatalogue != nullptr ? g_pProductCatalogue->GetIndexContent(pUnit).m_szIduCatalog : CString();
}

// The sum over the system's nodes of what each indoor unit and each AHU adds;
// a null function adds nothing for that kind.
double SumNodes(const CArray<CEquipmentMap*, CEquipmentMap*>& arNodes, const std::function<double(CUnit&)>& indoor,
                const std::function<double(CAHUMap&)>& ahu) {
  double dbSum = 0;
  for (CEquipmentMap* pNode : arNodes) {
    // An indoor node without a unit falls through to the second test, where its type rejects it,
    // so it adds nothing.
    if (CUnit* pUnit = IndoorUnit(pNode)) {
      if (indoor) dbSum += indoor(*pUnit);
    } else if (CAHUMap* pAhu = AhuNode(pNode)) {
      if (ahu) dbSum += ahu(*pAhu);
    }
  }
  return dbSum;
}

// The two AHU readers are not interchangeable: this one takes the capacity of the unit inside the
// AHU, the next one the load of the AHU itself. Which of them a sum passes decides what its AHUs
// count for.
double AhuUnitCool(CAHUMap& ahu) { return ahu.m_pUnit != nullptr ? __tstof(ahu.m_pUnit->GetCoolCapacity()) : 0.0; }
double AhuLoad(CAHUMap& ahu) { return ahu.GetLoad(); }

// The getter is a pointer to member, so the cooling, sensible and heating sums share one loop.
// They read the unit record kept in each row, not the units of the system's nodes.
double SumRows(const CList<CRowData*, CRowData*>& rows, CString (CUnit::*getter)()) {
  double dbSum = 0;
  for (POSITION pos = rows.GetHeadPosition(); pos != nullptr;) {
    // GetNext returns the current row and moves the position on, so a null row can be passed over
    // without stalling the loop.
    CRowData* pRow = rows.GetNext(pos);
    if (pRow != nullptr) dbSum += __tstof((pRow->m_Unit.*getter)());
  }
  return dbSum;
}

}  // namespace

// ---------------------------------------------------------------------------
// Sums over the nodes

double CUnitSystem::GetAllCapacityTH() {
  return SumNodes(m_EquipmentAr, [](CUnit& u) { return __tstof(u.GetCoolCapacity()); }, AhuUnitCool);
}

// AHUs add nothing here or to the heating sum below, unlike the cooling sum above, so the three
// totals cover different equipment once a system has an AHU.
double CUnitSystem::GetAllCapacitySH() {
  return SumNodes(m_EquipmentAr, [](CUnit& u) { return __tstof(u.GetSensibleCapacity()); }, nullptr);
}

double CUnitSystem::GetAllCapacityHC() {
  return SumNodes(m_EquipmentAr, [](CUnit& u) { return __tstof(u.GetHeatCapacity()); }, nullptr);
}

// Numerator of GetDrawRatio for systems without AHUs. It differs from GetAllInUnitLoad only when
// selecting by cooling, where it takes the model capacity instead of the cooling capacity.
double CUnitSystem::GetAllModelCapacityTH() {
  const bool bHeat = SelectByHeating();
  return SumNodes(
      m_EquipmentAr,
      [bHeat](CUnit& u) { return __tstof(bHeat ? u.GetHeatCapacity() : u.GetModelCapacity()); }, AhuLoad);
}

double CUnitSystem::GetAllInUnitLoad() {
  const bool bHeat = SelectByHeating();
  return SumNodes(
      m_EquipmentAr, [bHeat](CUnit& u) { return __tstof(bHeat ? u.GetHeatCapacity() : u.GetCoolCapacity()); },
      AhuLoad);
}

double CUnitSystem::GetAllInUnitSLoad() {
  return SumNodes(m_EquipmentAr, [](CUnit& u) { return __tstof(u.GetSensibleCapacity()); }, AhuLoad);
}

double CUnitSystem::GetAllInUnitHeatLoad() {
  return SumNodes(m_EquipmentAr, [](CUnit& u) { return __tstof(u.GetHeatCapacity()); }, AhuLoad);
}

// The three load sums from here on add numeric fields of the units directly, so no text is parsed,
// and AHUs are left out.
double CUnitSystem::GetAllCoolingLoad() {
  return SumNodes(m_EquipmentAr, [](CUnit& u) { return u.m_dbCoolRTC; }, nullptr);
}

double CUnitSystem::GetAllSCoolingLoad() {
  return SumNodes(m_EquipmentAr, [](CUnit& u) { return u.m_dbCoolRSC; }, nullptr);
}

double CUnitSystem::GetAllHeatingLoad() {
  return SumNodes(m_EquipmentAr, [](CUnit& u) { return u.m_dbHeatRTC; }, nullptr);
}

// Fresh units count by cooling capacity whatever mode the project selects by; an AHU counts with
// its load only when it is marked as a fresh-air one.
double CUnitSystem::GetAllFreshUnitLoad() {
  return SumNodes(
      m_EquipmentAr, [](CUnit& u) { return u.IsFreshUnit() ? __tstof(u.GetCoolCapacity()) : 0.0; },
      [](CAHUMap& a) { return a.GetAhuFreshUnit() != 0 ? a.GetLoad() : 0.0; });
}

double CUnitSystem::GetAllAhuLoad() { return SumNodes(m_EquipmentAr, nullptr, AhuLoad); }

namespace {

// The member function is called on the node and not on its unit, so the node's type alone decides
// whether it counts.
double SumActive(const CArray<CEquipmentMap*, CEquipmentMap*>& arNodes, double (CInUnitMap::*active)()) {
  double dbSum = 0;
  for (CEquipmentMap* pNode : arNodes)
    if (pNode != nullptr && pNode->getType() == EQUIPMENT_IN) dbSum += (static_cast<CInUnitMap*>(pNode)->*active)();
  return dbSum;
}

}  // namespace

double CUnitSystem::GetAllActiveTH() { return SumActive(m_EquipmentAr, &CInUnitMap::GetActiveTH); }
double CUnitSystem::GetAllActiveSH() { return SumActive(m_EquipmentAr, &CInUnitMap::GetActiveSH); }
double CUnitSystem::GetAllActiveHC() { return SumActive(m_EquipmentAr, &CInUnitMap::GetActiveHC); }

// ---------------------------------------------------------------------------
// Rows and rooms

double CUnitSystem::GetAllRowCapacityTH() { return SumRows(m_RowList, &CUnit::GetCoolCapacity); }
double CUnitSystem::GetAllRowCapacitySH() { return SumRows(m_RowList, &CUnit::GetSensibleCapacity); }
double CUnitSystem::GetAllRowCapacityHC() { return SumRows(m_RowList, &CUnit::GetHeatCapacity); }

// With m_nLoadCalculation set, the rooms' own load texts are added up. Otherwise the hours are
// summed first and the peak taken after: rooms with 3 and 5 kW at two hours and 4 and 1 kW at the
// same hours give 7 and 6, so the result is 7, not the 9 that adding each room's peak would give.
float CUnitSystem::GetAllRoomCoolLoad() {
  if (g_pProject != nullptr && g_pProject->m_nLoadCalculation != 0) {
    double dbSum = 0;
    for (POSITION pos = m_RowList.GetHeadPosition(); pos != nullptr;) {
      CRowData* pRow = m_RowList.GetNext(pos);
      if (pRow != nullptr && pRow->m_pRoom != nullptr) dbSum += __tstof(pRow->m_pRoom->m_szLoad);
    }
    return static_cast<float>(dbSum);
  }
  // The block load: the greatest hourly sum of the rooms' cooling loads.
  double dbHours[24] = {};
  for (POSITION pos = m_RowList.GetHeadPosition(); pos != nullptr;) {
    CRowData* pRow = m_RowList.GetNext(pos);
    if (pRow == nullptr || pRow->m_pRoom == nullptr) continue;
    // The room has to be calculated before its hourly loads are read in the next line, so this
    // query also changes the rooms.
    pRow->m_pRoom->Calculate();
    for (int h = 0; h < 24; h++) dbHours[h] += pRow->m_pRoom->m_dbHourLoad[h];
  }
  // The lower bound of 0 keeps a system whose hourly sums are all negative from reporting a
  // negative cooling load; without rows the result is 0 too.
  return static_cast<float>(std::max(0.0, *std::max_element(dbHours, dbHours + 24)));
}

// Heating has no hourly profile here: the rooms' heating texts are simply added in both
// calculation modes.
float CUnitSystem::GetAllRoomHeatLoad() {
  double dbSum = 0;
  for (POSITION pos = m_RowList.GetHeadPosition(); pos != nullptr;) {
    CRowData* pRow = m_RowList.GetNext(pos);
    if (pRow != nullptr && pRow->m_pRoom != nullptr) dbSum += __tstof(pRow->m_pRoom->m_szHeatLoad);
  }
  return static_cast<float>(dbSum);
}

// ---------------------------------------------------------------------------
// Outdoor capacity

double CUnitSystem::GetOutUnitLoad() {
  // The outdoor unit is looked for only at index 0, so any code that reorders the nodes must keep
  // it first or the capacity and the ratios built on it become 0.
  COutUnit* pOut = GetEquipmentMapCount() > 0 ? OutdoorRecord(m_EquipmentAr[0]) : nullptr;
  if (pOut == nullptr) return 0;
  if (!SelectByHeating()) return __tstof(pOut->GetCoolCapacity());
  const double dbHeat = __tstof(pOut->GetHeatCapacity());
  // When selecting by heating, a unit without a heating capacity is measured by its cooling
  // capacity instead of counting as 0.
  return dbHeat > 0 ? dbHeat : __tstof(pOut->GetCoolCapacity());
}

double CUnitSystem::GetOutUnitModelLoad() {
  COutUnit* pOut = GetEquipmentMapCount() > 0 ? OutdoorRecord(m_EquipmentAr[0]) : nullptr;
  if (pOut == nullptr) return 0;
  // The returned text is dropped; the call stands before the capacities are read, so keep that
  // order.
  pOut->GetCombinationModules();
  if (!SelectByHeating()) return __tstof(pOut->GetModelCapacity());
  const double dbHeat = __tstof(pOut->GetHeatCapacity());
  return dbHeat > 0 ? dbHeat : __tstof(pOut->GetCoolCapacity());
}

// The first outdoor node that has a record decides, wherever it stands in the array; a system
// without one gives an empty text.
CString CUnitSystem::GetODUCombinationModels() {
  for (CEquipmentMap* pNode : m_EquipmentAr)
    if (COutUnit* pOut = OutdoorRecord(pNode)) return pOut->GetCombinationModules();
  return CString();
}

// ---------------------------------------------------------------------------
// Ratios

double CUnitSystem::GetDrawRatio(int /*nUnused*/) {
  // Indoor over outdoor capacity as a fraction. With an AHU both sides use the selected cooling or
  // heating capacities; otherwise both use the model figures, so 33.6 kW of indoor units on a 28
  // kW outdoor unit gives 1.2.
  const double dbOut = GetOutUnitLoad();
  // This test also protects the plain division in the AHU branch, which does not go through
  // Quotient.
  if (dbOut <= 0) return 0;
  if (IsHaveAhuEquipment()) return GetAllInUnitLoad() / dbOut;
  return Quotient(GetAllModelCapacityTH(), GetOutUnitModelLoad());
}

double CUnitSystem::GetRatio() {
  const double r = Quotient(GetAllRowCapacityTH(), __tstof(m_OutUnit.GetCoolCapacity()));
  CString szRatio = port::PointFormat(L"%.2f", r);
  return __tstof(szRatio);
}

double CUnitSystem::GetActRatioInUnitSystem(CUnit* pUnit) {
  if (pUnit == nullptr || g_pProductCatalogue == nullptr) return 0;
  // The series of the given unit is looked up once and compared with that of each indoor unit. The
  // lambda holds it by reference, which is fine because SumNodes finishes before this variable
  // goes out of scope.
  const CIndexContent series = g_pProductCatalogue->GetIndexContent(pUnit);
  const double dbSum = SumNodes(
      m_EquipmentAr,
      [&series](CUnit& u) {
        return g_pProductCatalogue->GetIndexContent(&u).IsSameIndexContent(series) ? __tstof(u.GetModelCapacity())
                                                                                    : 0.0;
      },
      nullptr);
  return Quotient(dbSum, GetOutUnitModelLoad());
}

// Share of one series in the installed cooling capacity. The divisor includes the units inside
// AHUs while the sum skips them, so the shares of all series add up to less than 1 in a system
// with AHU capacity.
double CUnitSystem::GetActRatioInUnitSystemAllUnit(CUnit* pUnit) {
  if (pUnit == nullptr || g_pProductCatalogue == nullptr) return 0;
  const CIndexContent series = g_pProductCatalogue->GetIndexContent(pUnit);
  const double dbSum = SumNodes(
      m_EquipmentAr,
      [&series](CUnit& u) {
        return g_pProductCatalogue->GetIndexContent(&u).IsSameIndexContent(series) ? __tstof(u.GetCoolCapacity())
                                                                                    : 0.0;
      },
      nullptr);
  return Quotient(dbSum, GetAllCapacityTH());
}

double CUnitSystem::GetRatioAllFreshUnitToAllIDU() { return Quotient(GetAllFreshUnitLoad(), GetAllInUnitLoad()); }

// Measures fresh indoor units against the outdoor capacity, leaving AHUs out, whereas
// GetRatioAllFreshUnitToAllIDU above compares with the indoor load and includes them.
// IsOverMaxRatio relies on this one.
double CUnitSystem::GetAllFreshInUnitSystemAllIDUActRatio() {
  const double dbFresh = SumNodes(
      m_EquipmentAr, [](CUnit& u) { return u.IsFreshUnit() ? __tstof(u.GetCoolCapacity()) : 0.0; }, nullptr);
  return Quotient(dbFresh, GetOutUnitLoad());
}

double CUnitSystem::GetFinalActualRatio(double& dbIndoorTotal, double& dbOutdoor) {
  // An actual capacity of 0 or less is taken as not yet worked out. The piping calculation must
  // run before anything below, because both the choice of outdoor capacity and SumIUTotal read the
  // texts of m_OutUnit.
  if (__tstof(m_OutUnit.m_szActualCapacityTH) <= 0 && g_pPipingDiagram != nullptr)
    g_pPipingDiagram->CalculateActualLoads(m_OutUnit.IsWaterSeries());
  // A system loaded to 100 % or more, or mode 1, uses the plain actual capacity; a less loaded one
  // uses the separate TH100 value.
  if (GetDrawRatio() >= 1.0 || getOdu_capacity_mode_for_ratio() == 1)
    dbOutdoor = __tstof(m_OutUnit.m_szActualCapacityTH);
  else
    dbOutdoor = __tstof(m_OutUnit.m_szActualCapacityTH100);
  // The indoor total in kW as GetIUTotal shows it in a kW project.
  double dbTH = 0, dbSH = 0, dbHC = 0;
  SumIUTotal(dbTH, dbSH, dbHC);
  CString szTotal = port::PointFormat(L"%.2f", dbTH);
  // The ratio is formed from the total rounded to two decimals, so it agrees with the figure
  // handed back in dbIndoorTotal.
  dbIndoorTotal = __tstof(szTotal);
  return Quotient(dbIndoorTotal, dbOutdoor);
}

// ---------------------------------------------------------------------------
// Fresh-air and series tests

int CUnitSystem::IsHaveFreshUnit() {
  for (CEquipmentMap* pNode : m_EquipmentAr) {
    if (CUnit* pUnit = IndoorUnit(pNode)) {
      if (pUnit->IsFreshUnit()) return 1;
    } else if (CAHUMap* pAhu = AhuNode(pNode)) {
      if (pAhu->GetAhuFreshUnit() != 0) return 1;
    }
  }
  return 0;
}

// Looks at indoor units only; IsHaveFreshUnit above also accepts a fresh-air AHU.
int CUnitSystem::IsHaveAirUnit() {
  for (CEquipmentMap* pNode : m_EquipmentAr)
    if (CUnit* pUnit = IndoorUnit(pNode); pUnit != nullptr && pUnit->IsFreshUnit()) return 1;
  return 0;
}

// A system with no indoor units also answers 1, since only a unit that is not a fresh one can
// refuse. IsOverMaxRatio asks only after it has found a positive fresh-air share.
int CUnitSystem::IsAllFreshUnit() {
  for (CEquipmentMap* pNode : m_EquipmentAr)
    if (CUnit* pUnit = IndoorUnit(pNode); pUnit != nullptr && !pUnit->IsFreshUnit()) return 0;
  return 1;
}

// The first outdoor node with a record settles the answer; later ones are not looked at.
int CUnitSystem::IsBrioOduUnit() {
  for (CEquipmentMap* pNode : m_EquipmentAr)
    if (COutUnit* pOut = OutdoorRecord(pNode)) return IduCatalogOf(pOut) == L"Brio" ? 1 : 0;
  return 0;
}

int CUnitSystem::IsBrioAllIduUnit() {
  for (CEquipmentMap* pNode : m_EquipmentAr)
    if (CUnit* pUnit = IndoorUnit(pNode); pUnit != nullptr && IduCatalogOf(pUnit) != L"2nd DC IDU") return 0;
  return 1;
}

// Joins the two tests above, but checks every outdoor node instead of the first. Nodes of other
// kinds, AHUs among them, do not affect the answer.
int CUnitSystem::IsAllBrioSystem() {
  for (CEquipmentMap* pNode : m_EquipmentAr) {
    if (CUnit* pUnit = IndoorUnit(pNode)) {
      if (IduCatalogOf(pUnit) != L"2nd DC IDU") return 0;
    } else if (pNode != nullptr && pNode->getType() == EQUIPMENT_OUT) {
      if (IduCatalogOf(OutdoorRecord(pNode)) != L"Brio") return 0;
    }
  }
  return 1;
}

int CUnitSystem::IsOverMaxRatio(CStringArray& arMessages) {
  const double dbLimit = 0.3;
  const double dbShare = GetAllFreshInUnitSystemAllIDUActRatio();
  // Without fresh indoor units the combination ratio is not checked either, and the texts already
  // in the array stay as they are.
  if (dbShare <= 0) return 0;
  auto addCombination = [this, &arMessages]() {
    const double dbRatio = GetDrawRatio();
    // Exactly 100 % is still allowed; 1.25 is reported as 125%.
    if (dbRatio <= 1.0) return;
    CString szMessage;
    szMessage.Format(L"%s:%.0f%%,%s 100%%!", TranslateString(L"Combination ratio is").GetString(), dbRatio * 100,
                     TranslateString(L"and exceed").GetString());
    arMessages.Add(szMessage);
  };
  // A system made up of fresh units only is exempt from the 30 % share limit and checked for the
  // combination ratio alone. In a mixed system both texts can appear, a share of 0.45 giving
  // (45%/30%).
  if (IsAllFreshUnit()) {
    addCombination();
  } else {
    if (dbShare > dbLimit) {
      CString szMessage;
      szMessage.Format(L"%s(%.f%%/%.f%%)",
                       TranslateString(L"\"Fresh unit's capacity exceed max ratio of System.\"").GetString(),
                       dbShare * 100, dbLimit * 100);
      arMessages.Add(szMessage);
    }
    addCombination();
  }
  // Each text once, at its first place.
  for (int i = static_cast<int>(arMessages.GetSize()) - 1; i > 0; i--) {
    for (int j = 0; j < i; j++) {
      if (arMessages[j] == arMessages[i]) {
        // Walking i from the end keeps the entries still to be visited at their places after a
        // removal. The break is needed because index i no longer holds the text being compared.
        arMessages.RemoveAt(i);
        break;
      }
    }
  }
  // Texts the caller had in the array on entry count as well, so pass an empty array to learn the
  // result of this check alone.
  return arMessages.GetSize() > 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Actual capacities

void CUnitSystem::CalAllATH() {
  m_dbAllATH = SumNodes(
      m_EquipmentAr,
      [](CUnit& u) {
        // Each unit recalculates first and is read afterwards, so this total and the next two
        // change the units as well as the system.
        u.CalActualCapacity();
        return u.m_dbATH;
      },
      nullptr);
}

void CUnitSystem::CalAllASH() {
  m_dbAllASH = SumNodes(
      m_EquipmentAr,
      [](CUnit& u) {
        u.CalActualCapacity();
        return u.m_dbASH;
      },
      nullptr);
}

void CUnitSystem::CalAllAHC() {
  m_dbAllAHC = SumNodes(
      m_EquipmentAr,
      [](CUnit& u) {
        u.CalActualCapacity();
        return u.m_dbAHC;
      },
      nullptr);
}

// Adds what the units hold now, without calling CalActualCapacity, so values recorded in them
// beforehand are not recalculated.
void CUnitSystem::SumRecordedActualCapacities() {
  m_dbAllATH = SumNodes(m_EquipmentAr, [](CUnit& u) { return u.m_dbATH; }, nullptr);
  m_dbAllASH = SumNodes(m_EquipmentAr, [](CUnit& u) { return u.m_dbASH; }, nullptr);
  m_dbAllAHC = SumNodes(m_EquipmentAr, [](CUnit& u) { return u.m_dbAHC; }, nullptr);
}

void CUnitSystem::CalODUATH() { CalOutdoorUnitActuralCapacity(); }

void CUnitSystem::CalOutdoorUnitActuralCapacity() {
  m_dbODUATH = GetOutdoorActualCapacities(this, m_szContents, m_OutUnit.m_szProductName, m_szRefrigerant, m_szSeries,
                                          m_OutUnit.m_szPrefix, m_OutUnit.m_szModel, 100)
                   .dbTH;
}

// The stored total covers indoor units only, so the AHU loads are added on reading. It is as
// current as the last run of CalAllATH or SumRecordedActualCapacities.
double CUnitSystem::GetAllATH() { return m_dbAllATH + (IsHaveAhuEquipment() ? GetAllAhuLoad() : 0.0); }

double CUnitSystem::GetODUATH() {
  // A negative capacity is reset in the member itself, so later direct reads of it see 0 too.
  if (m_dbODUATH < 0) m_dbODUATH = 0;
  return m_dbODUATH;
}

bool CUnitSystem::SumIUTotal(double& dbTH, double& dbSH, double& dbHC) {
  dbTH = dbSH = dbHC = 0;
  bool bAhu = false;
  const double dbOutTH = __tstof(m_OutUnit.m_szActualCapacityTH);
  const double dbOutHC = __tstof(m_OutUnit.m_szActualCapacityHC);
  // Once the indoor total reaches the outdoor unit's actual capacity, the units' capacity texts
  // are summed instead of their calculated numbers: 30 kW indoors against 28 kW uses the texts, 20
  // kW the numbers. An outdoor value of 0 also leads to the numbers.
  const bool bShareTH = GetAllATH() >= dbOutTH && dbOutTH != 0;
  const bool bShareHC = GetAllAHC() >= dbOutHC && dbOutHC != 0;
  for (CEquipmentMap* pNode : m_EquipmentAr) {
    if (CUnit* pUnit = IndoorUnit(pNode)) {
      dbTH += bShareTH ? __tstof(pUnit->m_szActualCapacityTH) : pUnit->m_dbATH;
      // Sensible capacity follows the cooling decision, while heating is decided by its own
      // comparison.
      dbSH += bShareTH ? __tstof(pUnit->m_szActualCapacitySH) : pUnit->m_dbASH;
      dbHC += bShareHC ? __tstof(pUnit->m_szActualCapacityHC) : pUnit->m_dbAHC;
    } else if (CAHUMap* pAhu = AhuNode(pNode)) {
      // Set before the unit is checked, so even an AHU without a unit makes GetIUTotal print
      // dashes for the sensible total.
      bAhu = true;
      if (pAhu->m_pUnit == nullptr) continue;
      dbTH += __tstof(pAhu->m_pUnit->m_szActualCapacityTH);
      dbSH += __tstof(pAhu->m_pUnit->m_szActualCapacitySH);
      dbHC += __tstof(pAhu->m_pUnit->m_szActualCapacityHC);
    }
  }
  return bAhu;
}

CString CUnitSystem::GetIUTotal() {
  double dbTH = 0, dbSH = 0, dbHC = 0;
  const bool bAhu = SumIUTotal(dbTH, dbSH, dbHC);
  CString szText;
  // Grouped as the outdoor unit's capacities beside it are.
  szText.Format(L"%s/%s/%s%s", ConvertLoadFromKW(dbTH, TRUE).GetString(),
                bAhu ? L"--" : ConvertLoadFromKW(dbSH, TRUE).GetString(), ConvertLoadFromKW(dbHC, TRUE).GetString(),
                GetLoadUnitText(0).GetString());
  return szText;
}

// ---------------------------------------------------------------------------
// Electrical total and large units

CString CUnitSystem::GetTotalMinCurrent() {
  // Adds the indoor units and the mode-selection boxes, whose current is looked up by model;
  // outdoor units are not part of this total.
  double dbSum = 0;
  for (CEquipmentMap* pNode : m_EquipmentAr) {
    if (CUnit* pUnit = IndoorUnit(pNode))
      dbSum += __tstof(pUnit->m_szMinCurrent);
    else if (pNode != nullptr && pNode->getType() == EQUIPMENT_MS)
      dbSum += __tstof(GetMSMinCurrent(static_cast<CMSMap*>(pNode)->Model));
  }
  return port::PointFormat(L"%.1f", dbSum);
}

// A unit of exactly 20 kW cooling counts as large, and the project's heating selection plays no
// part.
int CUnitSystem::getBigCapacityIDUQuantity() {
  int nCount = 0;
  for (CEquipmentMap* pNode : m_EquipmentAr)
    if (CUnit* pUnit = IndoorUnit(pNode); pUnit != nullptr && __tstof(pUnit->GetCoolCapacity()) >= 20) nCount++;
  return nCount;
}

int CUnitSystem::getLargeIndoorUnitAndAHUKitQuantity() {
  int nCount = 0;
  for (CEquipmentMap* pNode : m_EquipmentAr) {
    if (pNode == nullptr) continue;
    // Indoor units are judged by the shared rule IsLargeCapacityUnit, AHU boxes by their minimum
    // capacity from 20 upwards, so this count need not match getBigCapacityIDUQuantity even
    // without boxes.
    if (pNode->getType() == EQUIPMENT_IN && IsLargeCapacityUnit(static_cast<CInUnitMap*>(pNode))) nCount++;
    if (auto* pKit = pNode->getType() == EQUIPMENT_AHUBOX ? dynamic_cast<CAHUBoxMap*>(pNode) : nullptr)
      if (pKit->GetCapacityMin() >= 20) nCount++;
  }
  return nCount;
}
