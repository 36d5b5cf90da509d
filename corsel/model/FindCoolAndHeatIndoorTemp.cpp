/*
 * Picks one cooling and one heating temperature for a system by a capacity-weighted vote among its
 * indoor units. Each mode runs Search with its own case list, unit text member and project
 * fallback; Search groups the units through IsHaveTemp, and FindMaxTemp picks the heaviest group.
 * The results are stored, so Calculate has to run before they are read and again after units
 * change.
 */
#include "FindCoolAndHeatIndoorTemp.h"

#include <cmath>

#include "InUnitMap.h"
#include "Numbers.h"
#include "Project.h"
#include "Unit.h"
#include "UnitSystem.h"

namespace {

// Temperatures closer than this fall into one case (°F).
const double kSameTemp = 0.0001;

}  // namespace

CFindCoolAndHeatIndoorTemp::CFindCoolAndHeatIndoorTemp(CUnitSystem* pSystem) : m_pSystem(pSystem) {}

CFindCoolAndHeatIndoorTemp::~CFindCoolAndHeatIndoorTemp() { m_pSystem = nullptr; }

void CFindCoolAndHeatIndoorTemp::Calculate() {
  CalculateCool();
  CalculateHeat();
}

void CFindCoolAndHeatIndoorTemp::CalculateCool() {
  if (m_pSystem == nullptr) return;
  m_dbCoolWetTemp = Search(m_CoolCases, &CUnit::m_szCoolWBT, g_pProject != nullptr ? g_pProject->m_dbCoolWet : 0.0);
}

void CFindCoolAndHeatIndoorTemp::CalculateHeat() {
  if (m_pSystem == nullptr) return;
  m_dbHeatDryTemp = Search(m_HeatCases, &CUnit::m_szHeatDBT, g_pProject != nullptr ? g_pProject->m_dbHeatTemp : 0.0);
}

double CFindCoolAndHeatIndoorTemp::Search(std::vector<TEMPCASE>& cases, CString CUnit::*pTempText,
                                          double dbProjectTemp) {
  // Without this, a second calculation would add every unit's weight to the cases of the first.
  cases.clear();
  for (CEquipmentMap* pNode : m_pSystem->m_EquipmentAr) {
    auto* pIndoor = dynamic_cast<CInUnitMap*>(pNode);
    if (pIndoor == nullptr || pIndoor->m_pUnit == nullptr) continue;
    CUnit& unit = *pIndoor->m_pUnit;
    IsHaveTemp(cases, __tstof(unit.*pTempText), __tstof(unit.GetModelCapacity()));
  }
  // Model capacities are not kept in the project file: right after reading a
  // project no weight is positive, and the project's design value applies, as
  // for a system without indoor units.
  for (const TEMPCASE& c : cases)
    if (c.dbWeight > 0) return FindMaxTemp(cases);
  return dbProjectTemp;
}

int CFindCoolAndHeatIndoorTemp::IsHaveTemp(std::vector<TEMPCASE>& cases, double dbTemp, double dbWeight) {
  for (TEMPCASE& c : cases) {
    if (std::fabs(c.dbTemp - dbTemp) < kSameTemp) {
      // The case keeps the temperature of its first unit; later units within the tolerance only
      // add weight.
      c.dbWeight += dbWeight;
      return 1;
    }
  }
  cases.push_back({dbTemp, dbWeight});
  return 0;
}

double CFindCoolAndHeatIndoorTemp::FindMaxTemp(std::vector<TEMPCASE>& cases) {
  double dbBestWeight = 0.0;
  double dbTemp = 0.0;
  for (const TEMPCASE& c : cases) {
    // Strictly greater, so on equal weights the earlier case wins. Units of 9000 and 12000 at 67
    // °F outvote one of 18000 at 64 °F, 21000 against 18000, and the result is 67.
    if (c.dbWeight > dbBestWeight) {
      dbBestWeight = c.dbWeight;
      dbTemp = c.dbTemp;
    }
  }
  return dbTemp;
}

double CFindCoolAndHeatIndoorTemp::FindAverageTemp(std::vector<TEMPCASE>& cases) {
  double dbSum = 0.0;
  double dbWeights = 0.0;
  for (const TEMPCASE& c : cases) {
    dbSum += c.dbTemp * c.dbWeight;
    dbWeights += c.dbWeight;
  }
  return dbWeights > 0 ? dbSum / dbWeights : 0.0;
}
