// COleDateTime and COleDateTimeSpan: OLE automation dates (DATE, days since
// 1899-12-30, the fraction the time of day) with a status.
#pragma once

#include "afxstr.h"
#include "atltime.h"
#include "windows.h"

class COleDateTimeSpan {
 public:
  enum DateTimeSpanStatus { error = -1, valid = 0, invalid = 1, null = 2 };

  COleDateTimeSpan() noexcept = default;
  COleDateTimeSpan(double dblSpanSrc) noexcept : m_span(dblSpanSrc) {}
  COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept {
    SetDateTimeSpan(lDays, nHours, nMins, nSecs);
  }

  void SetStatus(DateTimeSpanStatus status) noexcept { m_status = status; }
  DateTimeSpanStatus GetStatus() const noexcept { return m_status; }
  void SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept;

  // Whole units, rounded to the nearest second first and then truncated.
  double GetTotalDays() const noexcept;
  double GetTotalHours() const noexcept;
  double GetTotalMinutes() const noexcept;
  double GetTotalSeconds() const noexcept;
  LONG GetDays() const noexcept { return static_cast<LONG>(GetTotalDays()); }
  LONG GetHours() const noexcept { return static_cast<LONG>(static_cast<long long>(GetTotalHours()) % 24); }
  LONG GetMinutes() const noexcept { return static_cast<LONG>(static_cast<long long>(GetTotalMinutes()) % 60); }
  LONG GetSeconds() const noexcept { return static_cast<LONG>(static_cast<long long>(GetTotalSeconds()) % 60); }

  operator double() const noexcept { return m_span; }
  COleDateTimeSpan& operator=(double dblSpanSrc) noexcept {
    m_span = dblSpanSrc;
    m_status = valid;
    return *this;
  }
  bool operator==(const COleDateTimeSpan& other) const noexcept;
  bool operator!=(const COleDateTimeSpan& other) const noexcept { return !(*this == other); }
  bool operator<(const COleDateTimeSpan& other) const noexcept { return m_span < other.m_span; }
  bool operator>(const COleDateTimeSpan& other) const noexcept { return m_span > other.m_span; }
  bool operator<=(const COleDateTimeSpan& other) const noexcept { return m_span <= other.m_span; }
  bool operator>=(const COleDateTimeSpan& other) const noexcept { return m_span >= other.m_span; }

  COleDateTimeSpan operator+(const COleDateTimeSpan& other) const noexcept;
  COleDateTimeSpan operator-(const COleDateTimeSpan& other) const noexcept;
  COleDateTimeSpan& operator+=(const COleDateTimeSpan& other) noexcept { return *this = *this + other; }
  COleDateTimeSpan& operator-=(const COleDateTimeSpan& other) noexcept { return *this = *this - other; }
  COleDateTimeSpan operator-() const noexcept {
    COleDateTimeSpan result(-m_span);
    result.m_status = m_status;
    return result;
  }

  // %D whole days, %H hours (00-23), %M minutes, %S seconds, %% a percent sign.
  // An invalid span gives "Invalid DateTimeSpan", a null one the empty text.
  CString Format(LPCTSTR pFormat) const;

  double m_span = 0;
  DateTimeSpanStatus m_status = valid;
};

class COleDateTime {
 public:
  enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

  static COleDateTime GetCurrentTime();

  COleDateTime() noexcept = default;  // 1899-12-30 00:00, valid
  COleDateTime(DATE dtSrc) noexcept : m_dt(dtSrc) {}
  COleDateTime(const VARIANT& varSrc) { *this = varSrc; }
  COleDateTime(__time64_t timeSrc) { *this = timeSrc; }
  COleDateTime(const SYSTEMTIME& systimeSrc) { *this = systimeSrc; }
  COleDateTime(const FILETIME& filetimeSrc) { *this = filetimeSrc; }
  COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) {
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
  }

  COleDateTime& operator=(const VARIANT& varSrc);
  COleDateTime& operator=(DATE dtSrc) noexcept {
    m_dt = dtSrc;
    m_status = valid;
    return *this;
  }
  COleDateTime& operator=(const __time64_t& timeSrc);  // local time
  COleDateTime& operator=(const SYSTEMTIME& systimeSrc);
  COleDateTime& operator=(const FILETIME& filetimeSrc);  // as local time

  bool operator==(const COleDateTime& date) const noexcept;
  bool operator!=(const COleDateTime& date) const noexcept { return !(*this == date); }
  bool operator<(const COleDateTime& date) const noexcept;
  bool operator>(const COleDateTime& date) const noexcept { return date < *this; }
  bool operator<=(const COleDateTime& date) const noexcept { return !(date < *this); }
  bool operator>=(const COleDateTime& date) const noexcept { return !(*this < date); }

  // Date arithmetic runs on a continuous time line, so that a span moves a date
  // before 1899-12-30 correctly. A null or invalid operand makes the result so.
  COleDateTime operator+(COleDateTimeSpan dateSpan) const noexcept;
  COleDateTime operator-(COleDateTimeSpan dateSpan) const noexcept;
  COleDateTime& operator+=(COleDateTimeSpan dateSpan) noexcept { return *this = *this + dateSpan; }
  COleDateTime& operator-=(COleDateTimeSpan dateSpan) noexcept { return *this = *this - dateSpan; }
  COleDateTimeSpan operator-(const COleDateTime& date) const noexcept;

  operator DATE() const noexcept { return m_dt; }

  DateTimeStatus GetStatus() const noexcept { return m_status; }
  void SetStatus(DateTimeStatus status) noexcept { m_status = status; }
  bool GetAsSystemTime(SYSTEMTIME& sysTime) const;

  // Parts of a valid date; -1 (error) when the date is not valid.
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday
  int GetDayOfYear() const;  // 1 = 1 January

  // Years 100-9999; parts out of range (30 February, hour 24) make the date invalid.
  int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
  int SetDate(int nYear, int nMonth, int nDay) { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }
  int SetTime(int nHour, int nMin, int nSec) { return SetDateTime(1899, 12, 30, nHour, nMin, nSec); }
  // Reads a date text (see VarDateFromStr); on failure the date becomes invalid and false is returned.
  bool ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT);

  // "YYYY-MM-DD HH:MM:SS" (see VarBstrFromDate); with the strftime codes of CTime::Format.
  // An invalid date gives "Invalid DateTime", a null one the empty text.
  CString Format(DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT) const;
  CString Format(LPCTSTR lpszFormat) const;

  DATE m_dt = 0;
  DateTimeStatus m_status = valid;
};
