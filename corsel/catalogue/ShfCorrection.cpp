/*
 * Computes the factor in the constructor by linear interpolation between two dry bulbs of the same
 * wet bulb: the reference one and the one at 30 or 80 % humidity. After changing an input member,
 * call Calculate again, as GetFactor only returns the stored result.
 */
#include "ShfCorrection.h"

#include <cmath>

#include "AirState.h"
#include "Numbers.h"

namespace {

constexpr double kPressure = 101000;  // Pa

// The dry bulb (°C) of air with that wet bulb (°C) and relative humidity (fraction).
double DryBulbAt(double dbWetBulb, double dbRelativeHumidity) {
  CAirState air(kPressure);
  air.SetW_RH(dbWetBulb, dbRelativeHumidity);
  return air.GetD();
}

}  // namespace

CShfCorrection::CShfCorrection(double dbDryBulb, double dbWetBulb, double dbRelativeHumidity)
    : m_dbDryBulb(dbDryBulb), m_dbWetBulb(dbWetBulb), m_dbRelativeHumidity(dbRelativeHumidity) {
  Calculate();
}

void CShfCorrection::InitReferenceTable() {
  m_ReferenceTable = {{14, 20}, {16, 23}, {18, 26}, {19, 27}, {20, 28}, {22, 30}, {24, 32}};
}

void CShfCorrection::Calculate() {
  InitReferenceTable();
  m_dbFactor = 1.0;
  const double dbRH = m_dbRelativeHumidity;
  if (!(dbRH >= 0.3 && dbRH <= 0.8)) return;  // also a humidity that is no number

  double dbReference = DryBulbAt(m_dbWetBulb, 0.5);
  const double dbWhole = std::trunc(m_dbWetBulb);
  // A wet bulb at most 0.001 above a listed whole degree takes the table's dry bulb: 19.0 gives
  // 27, while 19.5 keeps the one computed at 50 %. The size limit keeps the cast to int in range.
  if (std::fabs(dbWhole) < 1000 && m_dbWetBulb - dbWhole < 0.001) {
    auto entry = m_ReferenceTable.find(static_cast<int>(dbWhole));
    if (entry != m_ReferenceTable.end() && entry->second > 0) dbReference = entry->second;
  }
  if (dbRH < 0.5)
    m_dbFactor = ChaZhi(dbReference, 1.0, DryBulbAt(m_dbWetBulb, 0.3), 1.085, m_dbDryBulb);
  else
    m_dbFactor = ChaZhi(dbReference, 1.0, DryBulbAt(m_dbWetBulb, 0.8), 0.905, m_dbDryBulb);
}
