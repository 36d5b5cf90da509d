/*
 * Keeps 24 hourly loads and derives their peaks. The peak texts are refreshed only when their
 * getters run, so after the hourly values change the stored texts stay old until the next call.
 */
#include "ParameterBase.h"

CParameterBase::CParameterBase() : nStyle(0), m_pRoom(nullptr) {
  for (int h = 0; h < 24; h++) {
    m_dbHourLoad[h] = 0.0;
    m_dbHourLoad2[h] = 0.0;
    m_dbHourSensibleLoad[h] = 0.0;
  }
}

CParameterBase::~CParameterBase() = default;

void CParameterBase::CopyValues(const CParameterBase* pOther) {
  if (pOther == nullptr || pOther == this) return;
  for (int h = 0; h < 24; h++) {
    m_dbHourLoad[h] = pOther->m_dbHourLoad[h];
    m_dbHourLoad2[h] = pOther->m_dbHourLoad2[h];
  }
  nStyle = pOther->nStyle;
}

namespace {

// The search starts at 0, so hours that are all negative, say -50 to -10, give 0.
double MaxFromZero(const double* pValues) {
  double dbMax = 0.0;
  for (int h = 0; h < 24; h++)
    if (pValues[h] > dbMax) dbMax = pValues[h];
  return dbMax;
}

}  // namespace

double CParameterBase::GetMaxLoad() const { return MaxFromZero(m_dbHourLoad); }

double CParameterBase::GetMaxSensibleLoad() const { return MaxFromZero(m_dbHourSensibleLoad); }

CString CParameterBase::GetMaxLoadText() {
  m_szLoad.Format(L"%.0f", GetMaxLoad());
  return m_szLoad;
}

CString CParameterBase::GetMaxSensibleLoadText() {
  m_szSensibleLoad.Format(L"%.0f", GetMaxSensibleLoad());
  return m_szSensibleLoad;
}

// The comparison is exact, so "north" gives 0 just as "EAST" does, and a caller cannot tell an
// unknown text from east.
int CParameterBase::GetDirectionIndex(const CString& szDirection) {
  static const wchar_t* const s_directions[] = {L"EAST", L"NORTHEAST", L"NORTH", L"NORTHWEST",
                                                L"WEST", L"SOUTHWEST", L"SOUTH", L"SOUTHEAST"};
  for (int i = 0; i < 8; i++)
    if (szDirection == s_directions[i]) return i;
  return 0;
}
