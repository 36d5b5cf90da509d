#include "UnitSystem.h"

// The three hourly arrays of the year start empty, with the hourly factor 0.7;
// the working schedule of the year is the hourly-load code's.
void CUnitSystem::InitYearArrays() {
  for (int i = 0; i < YEAR_HOURS; i++) {
    m_dbWorkScheduleAr[i] = 0.0;
    m_dbHourFactorAr[i] = 0.7;
    m_dbHourLoadAr[i] = 0.0;
  }
}
