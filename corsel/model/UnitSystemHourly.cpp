// The system's three arrays of the year (one value per hour, 365 days): the
// working schedule and the hourly factor, filled when first used, and the
// hourly loads that the outside load library Heatcalc computes.
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FileTools.h"
#include "Numbers.h"
#include "UnitSystem.h"
#include "atlcomtime.h"
#include "windows.h"

namespace {

// The reference year of the schedule: 2001 starts on a Monday.
const int kScheduleYear = 2001;
// Working hours 08:00 to 16:59 of Monday to Friday.
const int kFirstWorkingHour = 8;
const int kLastWorkingHour = 16;
const double kHourFactor = 0.7;

// "GetDetailLoad": program folder, an unused text, seven values, 8760 loads out.
typedef bool (*GetDetailLoadProc)(const char*, const char*, float, float, float, float, float, float, float, float*);

// 1.0 in the working hours of the reference year's workdays, else 0.0.
std::vector<double> ScheduleOfTheYear() {
  std::vector<double> schedule(YEAR_HOURS, 0.0);
  for (COleDateTime day(kScheduleYear, 1, 1, 0, 0, 0); day.GetYear() == kScheduleYear; day += COleDateTimeSpan(1, 0, 0, 0)) {
    int nIndex = 0;
    if (!GetDay(day.GetMonth(), day.GetDay(), nIndex) || nIndex < 0 || nIndex + 24 > YEAR_HOURS) continue;
    const int nWeekDay = day.GetDayOfWeek();  // 1 Sunday, 7 Saturday
    const bool bWorkday = nWeekDay != 1 && nWeekDay != 7;
    for (int h = 0; h < 24; h++)
      schedule[static_cast<size_t>(nIndex + h)] = bWorkday && h >= kFirstWorkingHour && h <= kLastWorkingHour ? 1.0 : 0.0;
  }
  return schedule;
}

}  // namespace

void CHourArray::Make() const {
  m_pValues = std::make_unique_for_overwrite<double[]>(YEAR_HOURS);
  double* pValues = m_pValues.get();
  switch (m_eStart) {
    case WorkSchedule: {
      // The schedule depends on nothing but the reference year: worked out once.
      static const std::vector<double> s_schedule = ScheduleOfTheYear();
      std::copy(s_schedule.begin(), s_schedule.end(), pValues);
      break;
    }
    case HourFactor:
      std::fill(pValues, pValues + YEAR_HOURS, kHourFactor);
      break;
    case Zero:
      std::fill(pValues, pValues + YEAR_HOURS, 0.0);
      break;
  }
}

int CUnitSystem::Calculate(float fValue1, float fValue2, float fValue3, float fValue4, float fValue5, float fValue6,
                           float fValue7) {
  const CString szFolder = FilePath();
  // The folder in the file system's own form and encoding, whatever its length.
  const std::string szNativeFolder = port::NativePath(szFolder.GetString());
  std::vector<float> loads(YEAR_HOURS, 0.0f);
  HMODULE hLibrary = LoadLibraryW(szFolder + L"\\Heatcalc.dll");
  if (hLibrary == nullptr) return 0;
  auto pGetDetailLoad = reinterpret_cast<GetDetailLoadProc>(reinterpret_cast<void (*)()>(GetProcAddress(hLibrary, "GetDetailLoad")));
  if (pGetDetailLoad == nullptr) {
    FreeLibrary(hLibrary);
    return 0;
  }
  const bool bFilled = pGetDetailLoad(szNativeFolder.c_str(), "", fValue1, fValue2, fValue3, fValue4, fValue5, fValue6,
                                      fValue7, loads.data());
  FreeLibrary(hLibrary);
  if (!bFilled) return 0;
  for (int i = 0; i < YEAR_HOURS; i++) m_dbHourLoadAr[i] = loads[static_cast<size_t>(i)];
  return 1;
}
