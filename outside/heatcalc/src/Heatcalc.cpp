/*
 * Fills a year of hourly loads from a closed formula; the folder is only checked for existence.
 * GetDetailLoad refuses bad input before its first write to pOut, tabulates the 24 daily factors
 * once, and then scales them by each day's season factor.
 */
#include "Heatcalc.h"

#include <sys/stat.h>

#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;
const int kDays = 365;
const int kPeakDay = 196;           // 16 July
const int kFirstWorkingHour = 8;    // working hours 08:00 to 16:59
const int kLastWorkingHour = 16;

double Clamp01(float fValue) {
  // NaN compares false with both bounds and would pass through, so it is caught first; infinity
  // gives 0 too, not 1.
  if (!std::isfinite(fValue) || fValue < 0.0f) return 0.0;
  return fValue > 1.0f ? 1.0 : fValue;
}

bool IsFolder(const char* szFolder) {
  struct stat st;
  return szFolder && *szFolder && stat(szFolder, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool GetDetailLoad(const char* szFolder, const char* /*szReserved*/, float fPeak, float fNightShare, float fPeakHour,
                   float fSwing, float /*fValue5*/, float /*fValue6*/, float /*fValue7*/, float* pOut) {
  if (!pOut || !std::isfinite(fPeak) || fPeak < 0.0f || !IsFolder(szFolder)) return false;
  const double dbNightShare = Clamp01(fNightShare);
  const double dbSwing = Clamp01(fSwing);
  const double dbPeakHour = std::isfinite(fPeakHour) ? fPeakHour : 0.0;
  double dbDaily[24];
  for (int h = 0; h < 24; h++) dbDaily[h] = 0.5 + 0.5 * std::cos(2.0 * kPi * (h - dbPeakHour) / 24.0);
  for (int d = 0; d < kDays; d++) {
    const double dbSeason = 1.0 - dbSwing * (1.0 - std::cos(2.0 * kPi * (d - kPeakDay) / kDays)) / 2.0;
    const bool bWorkday = d % 7 < 5;  // day 0 is a Monday
    for (int h = 0; h < 24; h++) {
      const bool bWorking = bWorkday && h >= kFirstWorkingHour && h <= kLastWorkingHour;
      // Example: day 196 is a Monday (196 % 7 = 0), so with fPeakHour 12 its hour 12, index 4716,
      // gets exactly fPeak.
      pOut[d * 24 + h] = static_cast<float>(fPeak * dbSeason * dbDaily[h] * (bWorking ? 1.0 : dbNightShare));
    }
  }
  return true;
}
