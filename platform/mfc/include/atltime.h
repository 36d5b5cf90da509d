// CTime and CTimeSpan: whole seconds since 1970-01-01 UTC, shown in local time.
#pragma once

#include <ctime>
#include <string>

#include "afxstr.h"
#include "windows.h"

typedef long long __time64_t;

namespace port {
// Formats broken-down time with the strftime codes of the MSVC run-time in the
// "C" locale: %a %A %b %B %c %d %H %I %j %m %M %p %S %U %w %W %x %X %y %Y %z %Z %%,
// the C99 codes %D %e %F %h %n %R %t %T %u, and the '#' flag (%#d drops leading
// zeros, %#c and %#x give the long forms). An unknown code is copied as it is.
std::wstring FormatTm(const wchar_t* format, const tm& t);
}  // namespace port

class CTimeSpan {
 public:
  CTimeSpan() noexcept = default;
  CTimeSpan(__time64_t time) noexcept : m_timeSpan(time) {}
  CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept {
    m_timeSpan = nSecs + 60LL * (nMins + 60LL * (nHours + 24LL * lDays));
  }

  LONGLONG GetDays() const noexcept { return m_timeSpan / (24 * 3600); }
  LONGLONG GetTotalHours() const noexcept { return m_timeSpan / 3600; }
  LONG GetHours() const noexcept { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
  LONGLONG GetTotalMinutes() const noexcept { return m_timeSpan / 60; }
  LONG GetMinutes() const noexcept { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
  LONGLONG GetTotalSeconds() const noexcept { return m_timeSpan; }
  LONG GetSeconds() const noexcept { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
  __time64_t GetTimeSpan() const noexcept { return m_timeSpan; }

  CTimeSpan operator+(CTimeSpan span) const noexcept { return CTimeSpan(m_timeSpan + span.m_timeSpan); }
  CTimeSpan operator-(CTimeSpan span) const noexcept { return CTimeSpan(m_timeSpan - span.m_timeSpan); }
  CTimeSpan& operator+=(CTimeSpan span) noexcept {
    m_timeSpan += span.m_timeSpan;
    return *this;
  }
  CTimeSpan& operator-=(CTimeSpan span) noexcept {
    m_timeSpan -= span.m_timeSpan;
    return *this;
  }
  bool operator==(CTimeSpan span) const noexcept { return m_timeSpan == span.m_timeSpan; }
  bool operator!=(CTimeSpan span) const noexcept { return m_timeSpan != span.m_timeSpan; }
  bool operator<(CTimeSpan span) const noexcept { return m_timeSpan < span.m_timeSpan; }
  bool operator>(CTimeSpan span) const noexcept { return m_timeSpan > span.m_timeSpan; }
  bool operator<=(CTimeSpan span) const noexcept { return m_timeSpan <= span.m_timeSpan; }
  bool operator>=(CTimeSpan span) const noexcept { return m_timeSpan >= span.m_timeSpan; }

  // %D whole days, %H hours (00-23), %M minutes, %S seconds, %% a percent sign.
  CString Format(LPCTSTR pFormat) const;

 private:
  __time64_t m_timeSpan = 0;
};

class CTime {
 public:
  static CTime GetCurrentTime() noexcept;

  CTime() noexcept = default;
  CTime(__time64_t time) noexcept : m_time(time) {}
  // Local time. Parts out of range (month 1-12, day 1-31, hour 0-23, minute and
  // second 0-59, year 1900-3000) give the invalid time -1; a day beyond the end of
  // the month rolls into the next month as mktime does.
  CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
  CTime(const SYSTEMTIME& st, int nDST = -1);
  CTime(const FILETIME& ft, int nDST = -1);

  CTime& operator=(__time64_t time) noexcept {
    m_time = time;
    return *this;
  }
  CTime& operator+=(CTimeSpan span) noexcept {
    m_time += span.GetTimeSpan();
    return *this;
  }
  CTime& operator-=(CTimeSpan span) noexcept {
    m_time -= span.GetTimeSpan();
    return *this;
  }
  CTimeSpan operator-(CTime time) const noexcept { return CTimeSpan(m_time - time.m_time); }
  CTime operator-(CTimeSpan span) const noexcept { return CTime(m_time - span.GetTimeSpan()); }
  CTime operator+(CTimeSpan span) const noexcept { return CTime(m_time + span.GetTimeSpan()); }
  bool operator==(CTime time) const noexcept { return m_time == time.m_time; }
  bool operator!=(CTime time) const noexcept { return m_time != time.m_time; }
  bool operator<(CTime time) const noexcept { return m_time < time.m_time; }
  bool operator>(CTime time) const noexcept { return m_time > time.m_time; }
  bool operator<=(CTime time) const noexcept { return m_time <= time.m_time; }
  bool operator>=(CTime time) const noexcept { return m_time >= time.m_time; }

  tm* GetGmtTm(tm* ptm) const;
  tm* GetLocalTm(tm* ptm) const;
  bool GetAsSystemTime(SYSTEMTIME& st) const;
  __time64_t GetTime() const noexcept { return m_time; }

  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday

  CString Format(LPCTSTR pFormat) const;     // local time
  CString FormatGmt(LPCTSTR pFormat) const;  // UTC

 private:
  __time64_t m_time = 0;
};
