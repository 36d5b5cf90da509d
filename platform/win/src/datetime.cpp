/*
 * Fills a SYSTEMTIME with the current local or UTC time; a null pointer is ignored. One clock
 * reading supplies both the seconds and the milliseconds, so the two always belong together.
 */
#include "win/datetime.h"

#include <ctime>

namespace {

void Fill(LPSYSTEMTIME st, bool local) {
  if (!st) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  time_t seconds = now.tv_sec;
  tm parts{};
  if (local)
    localtime_r(&seconds, &parts);
  else
    gmtime_r(&seconds, &parts);
  st->wYear = static_cast<WORD>(parts.tm_year + 1900);
  st->wMonth = static_cast<WORD>(parts.tm_mon + 1);
  st->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
  st->wDay = static_cast<WORD>(parts.tm_mday);
  st->wHour = static_cast<WORD>(parts.tm_hour);
  st->wMinute = static_cast<WORD>(parts.tm_min);
  // A leap second, reported as 60, is held at 59 to stay within 0..59.
  st->wSecond = static_cast<WORD>(parts.tm_sec > 59 ? 59 : parts.tm_sec);
  st->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
}

}  // namespace

void GetLocalTime(LPSYSTEMTIME lpSystemTime) { Fill(lpSystemTime, true); }
void GetSystemTime(LPSYSTEMTIME lpSystemTime) { Fill(lpSystemTime, false); }
