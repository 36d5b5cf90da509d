/*
 * Turns calendar times and time spans into text and converts between seconds since 1970, tm,
 * SYSTEMTIME, FILETIME and DATE values. CTime holds seconds and reads them through the C library
 * as local time or UTC; COleDateTime holds a DATE with a status and goes through SYSTEMTIME for
 * its parts. Both end in the same tm formatter, while COleDateTimeSpan borrows the formatter of
 * CTimeSpan. Arithmetic on DATE values first moves them onto a continuous line of days and then
 * back. The status travels with each result, and null takes precedence over invalid.
 */
#include <cmath>
#include <cstdio>
#include <ctime>

#include "atlcomtime.h"
#include "atltime.h"

// ---------------------------------------------------------------------------
// strftime with the MSVC run-time's "C" locale

namespace {

// The %a and %b codes take the first three letters of these names, so a replacement name needs at
// least three characters.
const wchar_t* const kDayNames[] = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                    L"Thursday", L"Friday", L"Saturday"};
const wchar_t* const kMonthNames[] = {L"January", L"February", L"March",     L"April",   L"May",      L"June",
                                      L"July",    L"August",   L"September", L"October", L"November", L"December"};

// The width is a minimum: a longer value is written whole. With noPad set, both width and pad are
// ignored, so 7 gives "7" instead of "07" or " 7".
void AppendNumber(std::wstring& out, long long value, int width, bool noPad, wchar_t pad = L'0') {
  wchar_t buffer[32];
  if (noPad)
    std::swprintf(buffer, 32, L"%lld", value);
  else if (pad == L' ')
    std::swprintf(buffer, 32, L"%*lld", width, value);
  else
    std::swprintf(buffer, 32, L"%0*lld", width, value);
  out += buffer;
}

// An index out of range falls back to 0, giving Sunday or January, so a bad tm field cannot read
// past the name tables.
int Index(int value, int count) { return value >= 0 && value < count ? value : 0; }

}  // namespace

// Walks the format once, copying plain characters and expanding each % code from t. The composite
// codes call this function again with a longer format made only of simple codes, so the recursion
// stops after one level. A null format gives an empty string.
std::wstring port::FormatTm(const wchar_t* format, const tm& t) {
  std::wstring out;
  if (!format) return out;
  for (const wchar_t* p = format; *p; ++p) {
    if (*p != L'%') {
      out += *p;
      continue;
    }
    // Remembers where the code began, so that an incomplete or unknown one can be copied out
    // unchanged, including its # flag.
    const wchar_t* start = p;
    bool alt = false;
    // The # flag drops the padding of numbers and selects the long form of %c and %x; codes that
    // never look at alt ignore it.
    if (p[1] == L'#') {
      alt = true;
      ++p;
    }
    const wchar_t code = p[1];
    // A format ending in "%" or "%#" keeps those characters. Stopping here also keeps p from
    // moving past the terminator.
    if (!code) {
      out.append(start);
      break;
    }
    ++p;
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    switch (code) {
      case L'a': out.append(kDayNames[Index(t.tm_wday, 7)], 3); break;
      case L'A': out += kDayNames[Index(t.tm_wday, 7)]; break;
      case L'b': case L'h': out.append(kMonthNames[Index(t.tm_mon, 12)], 3); break;
      case L'B': out += kMonthNames[Index(t.tm_mon, 12)]; break;
      case L'c':
        out += alt ? FormatTm(L"%A, %B %#d, %Y, %H:%M:%S", t) : FormatTm(L"%m/%d/%y %H:%M:%S", t);
        break;
      case L'x': out += alt ? FormatTm(L"%A, %B %#d, %Y", t) : FormatTm(L"%m/%d/%y", t); break;
      case L'X': case L'T': out += FormatTm(L"%H:%M:%S", t); break;
      case L'D': out += FormatTm(L"%m/%d/%y", t); break;
      case L'F': out += FormatTm(L"%Y-%m-%d", t); break;
      case L'R': out += FormatTm(L"%H:%M", t); break;
      case L'r': out += FormatTm(L"%I:%M:%S %p", t); break;
      case L'd': AppendNumber(out, t.tm_mday, 2, alt); break;
      case L'e': AppendNumber(out, t.tm_mday, 2, alt, L' '); break;
      case L'H': AppendNumber(out, t.tm_hour, 2, alt); break;
      case L'I': AppendNumber(out, hour12, 2, alt); break;
      case L'j': AppendNumber(out, t.tm_yday + 1, 3, alt); break;
      case L'm': AppendNumber(out, t.tm_mon + 1, 2, alt); break;
      case L'M': AppendNumber(out, t.tm_min, 2, alt); break;
      case L'S': AppendNumber(out, t.tm_sec, 2, alt); break;
      case L'p': out += t.tm_hour < 12 ? L"AM" : L"PM"; break;
      // Week of the year with Sunday as first day; days before the first Sunday are week 0. If 1
      // January is a Wednesday, it gives (0 + 7 - 3) / 7 = 0, and Sunday the 5th gives (4 + 7 - 0)
      // / 7 = 1.
      case L'U': AppendNumber(out, (t.tm_yday + 7 - t.tm_wday) / 7, 2, alt); break;
      // The same count with Monday as first day: (tm_wday + 6) % 7 renumbers Monday to 0 and
      // Sunday to 6.
      case L'W': AppendNumber(out, (t.tm_yday + 7 - (t.tm_wday + 6) % 7) / 7, 2, alt); break;
      case L'w': AppendNumber(out, t.tm_wday, 1, alt); break;
      case L'u': AppendNumber(out, t.tm_wday == 0 ? 7 : t.tm_wday, 1, alt); break;
      // The second remainder keeps the result within 0 to 99 for negative years too: -1 becomes
      // 99.
      case L'y': AppendNumber(out, ((t.tm_year + 1900) % 100 + 100) % 100, 2, alt); break;
      case L'Y': AppendNumber(out, t.tm_year + 1900L, 4, alt); break;
      case L'z': {
        // Fills the globals timezone and tzname, which are the fallback when t carries no zone of
        // its own.
        tzset();
        // The global timezone counts seconds west of UTC while tm_gmtoff counts seconds east,
        // hence the minus sign.
        long offset = t.tm_zone ? t.tm_gmtoff : -timezone;
        out += offset < 0 ? L'-' : L'+';
        offset = std::labs(offset) / 60;
        // Packs hours and minutes into one decimal number: 19800 seconds are 330 minutes, so 5 *
        // 100 + 30 prints as +0530. The sign is already written, which is why the absolute value
        // is used.
        AppendNumber(out, offset / 60 * 100 + offset % 60, 4, false);
        break;
      }
      case L'Z': {
        tzset();
        // Without a zone in t, only a positive tm_isdst picks the daylight name; 0 and the
        // "unknown" value -1 both give the standard name.
        const char* zone = t.tm_zone ? t.tm_zone : tzname[t.tm_isdst > 0 ? 1 : 0];
        for (const char* z = zone; z && *z; ++z) out += static_cast<wchar_t>(static_cast<unsigned char>(*z));
        break;
      }
      case L'n': out += L'\n'; break;
      case L't': out += L'\t'; break;
      case L'%': out += L'%'; break;
      // An unknown code stays in the output as written, for instance "%#Q".
      default: out.append(start, p + 1); break;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// CTimeSpan, CTime

CString CTimeSpan::Format(LPCTSTR pFormat) const {
  // Knows only %D, %H, %M, %S and %%. Unlike FormatTm, it drops an unknown code together with its
  // percent sign.
  CString out;
  if (!pFormat) return out;
  for (const wchar_t* p = pFormat; *p; ++p) {
    if (*p != L'%') {
      out.AppendChar(*p);
      continue;
    }
    switch (*++p) {
      case L'%': out.AppendChar(L'%'); break;
      case L'D': out.AppendFormat(L"%I64d", GetDays()); break;
      case L'H': out.AppendFormat(L"%02ld", GetHours()); break;
      case L'M': out.AppendFormat(L"%02ld", GetMinutes()); break;
      case L'S': out.AppendFormat(L"%02ld", GetSeconds()); break;
      // A lone % at the end is dropped. Returning at once matters, because the loop's own ++p
      // would step beyond the terminator.
      case L'\0': return out;
      default: break;  // not a span code
    }
  }
  return out;
}

CTime CTime::GetCurrentTime() noexcept { return CTime(static_cast<__time64_t>(std::time(nullptr))); }

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST) {
  // Only the range of each field is checked, not the length of the month: 30 February passes and
  // mktime rolls it over into March.
  if (nYear < 1900 || nYear > 3000 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 ||
      nHour > 23 || nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59) {
    // The same value mktime returns on failure, so both kinds of failure look alike to the caller.
    m_time = -1;
    return;
  }
  tm parts{};
  parts.tm_year = nYear - 1900;
  parts.tm_mon = nMonth - 1;
  parts.tm_mday = nDay;
  parts.tm_hour = nHour;
  parts.tm_min = nMin;
  parts.tm_sec = nSec;
  // Passed straight to mktime, which reads the parts as local time; a negative value lets it work
  // out daylight saving itself.
  parts.tm_isdst = nDST;
  m_time = static_cast<__time64_t>(std::mktime(&parts));
}

CTime::CTime(const SYSTEMTIME& st, int nDST) {
  // Years before 1900 give time 0 here, whereas the constructor taking separate parts gives -1.
  // Milliseconds are not carried over.
  if (st.wYear < 1900) {
    m_time = 0;
    return;
  }
  *this = CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST);
}

CTime::CTime(const FILETIME& ft, int) {
  // 100-nanosecond ticks since 1601-01-01 UTC.
  const unsigned long long ticks = (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  // Ticks become whole seconds, and the seconds between 1601 and 1970 are taken off. The cast to a
  // signed type comes before the subtraction so that times before 1970 turn out negative;
  // 116444736000000000 ticks give 0.
  m_time = static_cast<__time64_t>(ticks / 10000000ULL) - 11644473600LL;
}

// Returns ptm itself, or null if ptm is null or the time cannot be converted. The result lives in
// the caller's buffer, not in a shared static one.
tm* CTime::GetGmtTm(tm* ptm) const {
  if (!ptm) return nullptr;
  time_t t = static_cast<time_t>(m_time);
  return gmtime_r(&t, ptm);
}

tm* CTime::GetLocalTm(tm* ptm) const {
  if (!ptm) return nullptr;
  time_t t = static_cast<time_t>(m_time);
  return localtime_r(&t, ptm);
}

// Fills st with local time, and leaves it untouched when it returns false.
bool CTime::GetAsSystemTime(SYSTEMTIME& st) const {
  tm parts{};
  if (!GetLocalTm(&parts)) return false;
  st.wYear = static_cast<WORD>(parts.tm_year + 1900);
  st.wMonth = static_cast<WORD>(parts.tm_mon + 1);
  st.wDayOfWeek = static_cast<WORD>(parts.tm_wday);
  st.wDay = static_cast<WORD>(parts.tm_mday);
  st.wHour = static_cast<WORD>(parts.tm_hour);
  st.wMinute = static_cast<WORD>(parts.tm_min);
  st.wSecond = static_cast<WORD>(parts.tm_sec);
  st.wMilliseconds = 0;
  return true;
}

namespace {
tm LocalParts(__time64_t time) {
  tm parts{};
  time_t t = static_cast<time_t>(time);
  localtime_r(&t, &parts);
  return parts;
}
}  // namespace

// Each of these getters converts m_time afresh to local time, so the values follow the time zone
// of the process.
int CTime::GetYear() const { return LocalParts(m_time).tm_year + 1900; }
int CTime::GetMonth() const { return LocalParts(m_time).tm_mon + 1; }
int CTime::GetDay() const { return LocalParts(m_time).tm_mday; }
int CTime::GetHour() const { return LocalParts(m_time).tm_hour; }
int CTime::GetMinute() const { return LocalParts(m_time).tm_min; }
int CTime::GetSecond() const { return LocalParts(m_time).tm_sec; }
// Counts from 1 for Sunday to 7 for Saturday, one more than tm_wday.
int CTime::GetDayOfWeek() const { return LocalParts(m_time).tm_wday + 1; }

CString CTime::Format(LPCTSTR pFormat) const {
  tm parts{};
  // A null format or a time that cannot be converted gives an empty string.
  if (!pFormat || !GetLocalTm(&parts)) return CString();
  return CString(port::FormatTm(pFormat, parts));
}

CString CTime::FormatGmt(LPCTSTR pFormat) const {
  tm parts{};
  if (!pFormat || !GetGmtTm(&parts)) return CString();
  return CString(port::FormatTm(pFormat, parts));
}

// ---------------------------------------------------------------------------
// COleDateTimeSpan

namespace {

// Half a second expressed in days, the unit of m_span.
const double kHalfSecond = 1.0 / (2.0 * 86400.0);
const double kMaxDaysInSpan = 3615897.0;

// A DATE as a point on a continuous line (days before 1899-12-30 count the
// fraction forwards from the day), and back.
double DoubleFromDate(DATE date) {
  if (date >= 0) return date;
  // Example: the DATE -1.25 is day -1 at 06:00. The whole part is -1 and the fraction -0.25, so
  // the result is -1 + 0.25 = -0.75.
  double whole = std::ceil(date);
  return whole - (date - whole);
}

DATE DateFromDouble(double value) {
  if (value >= 0) return value;
  // The reverse: -0.75 has the floor -1 and lies 0.25 after it, which gives -1.25 again.
  double whole = std::floor(value);
  return whole + (whole - value);
}

double Rounded(double span) { return span + (span < 0 ? -kHalfSecond : kHalfSecond); }

}  // namespace

void COleDateTimeSpan::SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept {
  // The parts are simply added up, so they may be negative or exceed their usual range: 1 day and
  // 36 hours make 2.5.
  m_span = lDays + nHours / 24.0 + nMins / (24.0 * 60.0) + nSecs / (24.0 * 60.0 * 60.0);
  m_status = (m_span < -kMaxDaysInSpan || m_span > kMaxDaysInSpan) ? invalid : valid;
}

double COleDateTimeSpan::GetTotalDays() const noexcept {
  return static_cast<double>(static_cast<long long>(Rounded(m_span)));
}
double COleDateTimeSpan::GetTotalHours() const noexcept {
  return static_cast<double>(static_cast<long long>(Rounded(m_span) * 24));
}
double COleDateTimeSpan::GetTotalMinutes() const noexcept {
  return static_cast<double>(static_cast<long long>(Rounded(m_span) * 24 * 60));
}
double COleDateTimeSpan::GetTotalSeconds() const noexcept {
  return static_cast<double>(static_cast<long long>(Rounded(m_span) * 24 * 60 * 60));
}

bool COleDateTimeSpan::operator==(const COleDateTimeSpan& other) const noexcept {
  if (m_status != other.m_status) return false;
  // Two null spans are equal, but two invalid ones are not.
  if (m_status != valid) return m_status == null;
  // Equal within half a second.
  return m_span + kHalfSecond > other.m_span && m_span - kHalfSecond < other.m_span;
}

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& other) const noexcept {
  COleDateTimeSpan result;
  if (m_status == null || other.m_status == null) {
    result.m_status = null;
  } else if (m_status == invalid || other.m_status == invalid) {
    result.m_status = invalid;
  } else {
    result.m_span = m_span + other.m_span;
    // Neither path sets valid, so the sum relies on a default-constructed span starting out valid.
    // A sum beyond the limit keeps its m_span and only changes status.
    if (result.m_span < -kMaxDaysInSpan || result.m_span > kMaxDaysInSpan) result.m_status = invalid;
  }
  return result;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& other) const noexcept {
  return *this + (-other);
}

CString COleDateTimeSpan::Format(LPCTSTR pFormat) const {
  if (m_status == null) return CString();
  if (m_status == invalid) return CString(L"Invalid DateTimeSpan");
  // Splits the span into parts and lets CTimeSpan do the work, so only its few codes are available
  // here.
  return CTimeSpan(GetDays(), GetHours(), GetMinutes(), GetSeconds()).Format(pFormat);
}

// ---------------------------------------------------------------------------
// COleDateTime

namespace {

// SYSTEMTIME to DATE that fails unless the date converts back to the same parts
// (so 30 February or the year 99 are refused rather than rolled over).
bool ConvertExact(const SYSTEMTIME& st, DATE& dt) {
  DATE value = 0;
  SYSTEMTIME back{};
  if (!SystemTimeToVariantTime(&st, &value) || !VariantTimeToSystemTime(value, &back)) return false;
  // Milliseconds and the day of the week take no part in the comparison. dt is written only after
  // it succeeds, so callers keep their old value on failure.
  if (st.wYear != back.wYear || st.wMonth != back.wMonth || st.wDay != back.wDay || st.wHour != back.wHour ||
      st.wMinute != back.wMinute || st.wSecond != back.wSecond)
    return false;
  dt = value;
  return true;
}

bool ConvertLocal(__time64_t time, DATE& dt) {
  tm parts{};
  time_t t = static_cast<time_t>(time);
  if (!localtime_r(&t, &parts)) return false;
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(parts.tm_year + 1900);
  st.wMonth = static_cast<WORD>(parts.tm_mon + 1);
  st.wDay = static_cast<WORD>(parts.tm_mday);
  st.wHour = static_cast<WORD>(parts.tm_hour);
  st.wMinute = static_cast<WORD>(parts.tm_min);
  // A leap second, 60, is held at 59, since ConvertExact accepts only parts that read back
  // unchanged.
  st.wSecond = static_cast<WORD>(parts.tm_sec > 59 ? 59 : parts.tm_sec);
  return ConvertExact(st, dt);
}

}  // namespace

COleDateTime COleDateTime::GetCurrentTime() { return COleDateTime(static_cast<__time64_t>(std::time(nullptr))); }

COleDateTime& COleDateTime::operator=(const VARIANT& varSrc) {
  if (varSrc.vt == VT_DATE) {
    m_dt = varSrc.date;
    m_status = valid;
    return *this;
  }
  VARIANT converted;
  VariantInit(&converted);
  // The converted value is a plain number, so there is nothing to release afterwards.
  if (SUCCEEDED(VariantChangeType(&converted, &varSrc, 0, VT_DATE))) {
    m_dt = converted.date;
    m_status = valid;
  } else {
    m_dt = 0;
    m_status = invalid;
  }
  return *this;
}

COleDateTime& COleDateTime::operator=(const __time64_t& timeSrc) {
  // On failure only the status changes; m_dt keeps its former value. The same holds for the
  // SYSTEMTIME assignment below.
  m_status = ConvertLocal(timeSrc, m_dt) ? valid : invalid;
  return *this;
}

COleDateTime& COleDateTime::operator=(const SYSTEMTIME& systimeSrc) {
  m_status = ConvertExact(systimeSrc, m_dt) ? valid : invalid;
  return *this;
}

COleDateTime& COleDateTime::operator=(const FILETIME& filetimeSrc) {
  // Goes through CTime, so fractions of a second are lost and the UTC file time ends up as local
  // time.
  return *this = CTime(filetimeSrc).GetTime();
}

bool COleDateTime::operator==(const COleDateTime& date) const noexcept {
  if (m_status != date.m_status) return false;
  if (m_status == valid) return m_dt == date.m_dt;
  // Two null dates are equal, two invalid ones are not.
  return m_status == null;
}

bool COleDateTime::operator<(const COleDateTime& date) const noexcept {
  if (m_status != valid || date.m_status != valid) return false;
  // Raw DATE values do not sort properly before 1899-12-30: -1.25 is 06:00 and -1.75 is 18:00 of
  // the same day, though -1.75 is the smaller number.
  return DoubleFromDate(m_dt) < DoubleFromDate(date.m_dt);
}

COleDateTime COleDateTime::operator+(COleDateTimeSpan dateSpan) const noexcept {
  COleDateTime result;
  if (m_status == null || dateSpan.GetStatus() == COleDateTimeSpan::null) {
    result.m_status = null;
  } else if (m_status != valid || dateSpan.GetStatus() != COleDateTimeSpan::valid) {
    result.m_status = invalid;
  } else {
    // Adding has to happen on the continuous line. For -1.25 plus half a day: -0.75 + 0.5 = -0.25,
    // which converts back to -1.75, or 18:00 on the same day.
    result.m_dt = DateFromDouble(DoubleFromDate(m_dt) + static_cast<double>(dateSpan));
    SYSTEMTIME st;
    // The conversion serves only as a range check; its parts are discarded.
    if (!VariantTimeToSystemTime(result.m_dt, &st)) result.m_status = invalid;
  }
  return result;
}

COleDateTime COleDateTime::operator-(COleDateTimeSpan dateSpan) const noexcept { return *this + (-dateSpan); }

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& date) const noexcept {
  COleDateTimeSpan result;
  if (m_status == null || date.m_status == null)
    result.SetStatus(COleDateTimeSpan::null);
  else if (m_status != valid || date.m_status != valid)
    result.SetStatus(COleDateTimeSpan::invalid);
  else
    result.m_span = DoubleFromDate(m_dt) - DoubleFromDate(date.m_dt);
  return result;
}

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& sysTime) const {
  return m_status == valid && VariantTimeToSystemTime(m_dt, &sysTime);
}

// This and the following getters return the error constant unless the date is valid and converts.
int COleDateTime::GetYear() const {
  SYSTEMTIME st;
  return GetAsSystemTime(st) ? st.wYear : static_cast<int>(error);
}
int COleDateTime::GetMonth() const {
  SYSTEMTIME st;
  return GetAsSystemTime(st) ? st.wMonth : static_cast<int>(error);
}
int COleDateTime::GetDay() const {
  SYSTEMTIME st;
  return GetAsSystemTime(st) ? st.wDay : static_cast<int>(error);
}
int COleDateTime::GetHour() const {
  SYSTEMTIME st;
  return GetAsSystemTime(st) ? st.wHour : static_cast<int>(error);
}
int COleDateTime::GetMinute() const {
  SYSTEMTIME st;
  return GetAsSystemTime(st) ? st.wMinute : static_cast<int>(error);
}
int COleDateTime::GetSecond() const {
  SYSTEMTIME st;
  return GetAsSystemTime(st) ? st.wSecond : static_cast<int>(error);
}
int COleDateTime::GetDayOfWeek() const {
  SYSTEMTIME st;
  return GetAsSystemTime(st) ? st.wDayOfWeek + 1 : static_cast<int>(error);
}

int COleDateTime::GetDayOfYear() const {
  SYSTEMTIME st;
  if (!GetAsSystemTime(st)) return error;
  SYSTEMTIME first{};
  first.wYear = st.wYear;
  first.wMonth = 1;
  first.wDay = 1;
  // Both dates are taken at midnight, so the time of day cannot disturb the difference. For 1
  // February that is 31 days, plus one, giving 32.
  SYSTEMTIME day = first;
  day.wMonth = st.wMonth;
  day.wDay = st.wDay;
  DATE d0 = 0, d1 = 0;
  if (!SystemTimeToVariantTime(&first, &d0) || !SystemTimeToVariantTime(&day, &d1)) return error;
  return static_cast<int>(std::llround(DoubleFromDate(d1) - DoubleFromDate(d0))) + 1;
}

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) {
  SYSTEMTIME st{};
  // Tested on the original ints because the casts below wrap: a month of 65537 would otherwise
  // arrive as 1 and pass.
  const bool inWordRange = nYear >= 0 && nYear <= 0xFFFF && nMonth >= 0 && nMonth <= 0xFFFF && nDay >= 0 &&
                           nDay <= 0xFFFF && nHour >= 0 && nHour <= 0xFFFF && nMin >= 0 && nMin <= 0xFFFF &&
                           nSec >= 0 && nSec <= 0xFFFF;
  st.wYear = static_cast<WORD>(nYear);
  st.wMonth = static_cast<WORD>(nMonth);
  st.wDay = static_cast<WORD>(nDay);
  st.wHour = static_cast<WORD>(nHour);
  st.wMinute = static_cast<WORD>(nMin);
  st.wSecond = static_cast<WORD>(nSec);
  m_status = inWordRange && ConvertExact(st, m_dt) ? valid : invalid;
  return m_status;
}

bool COleDateTime::ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags, LCID lcid) {
  DATE value = 0;
  HRESULT hr = VarDateFromStr(lpszDate ? lpszDate : L"", lcid, dwFlags, &value);
  if (FAILED(hr)) {
    // The status is invalid either way; m_dt tells the causes apart, with -1 for a date out of
    // range and 0 for any other failure.
    m_dt = hr == DISP_E_OVERFLOW ? -1 : 0;
    m_status = invalid;
    return false;
  }
  m_dt = value;
  m_status = valid;
  return true;
}

CString COleDateTime::Format(DWORD dwFlags, LCID lcid) const {
  if (m_status == null) return CString();
  if (m_status != valid) return CString(L"Invalid DateTime");
  BSTR text = nullptr;
  if (FAILED(VarBstrFromDate(m_dt, lcid, dwFlags, &text))) return CString(L"Invalid DateTime");
  CString result(text);
  // VarBstrFromDate hands over a string that the caller must free, which can happen only after
  // result has been built from it.
  SysFreeString(text);
  return result;
}

CString COleDateTime::Format(LPCTSTR lpszFormat) const {
  if (m_status == null) return CString();
  SYSTEMTIME st;
  // GetAsSystemTime also fails for any status other than valid, so invalid dates end here as well.
  if (!GetAsSystemTime(st)) return CString(L"Invalid DateTime");
  tm parts{};
  parts.tm_year = st.wYear - 1900;
  parts.tm_mon = st.wMonth - 1;
  parts.tm_mday = st.wDay;
  parts.tm_hour = st.wHour;
  parts.tm_min = st.wMinute;
  parts.tm_sec = st.wSecond;
  parts.tm_wday = st.wDayOfWeek;
  // The codes %j, %U and %W depend on this field, which SYSTEMTIME does not supply. tm counts from
  // 0, GetDayOfYear from 1.
  parts.tm_yday = GetDayOfYear() - 1;
  // A DATE carries no zone, so daylight saving is marked unknown; %z and %Z then fall back to the
  // standard zone of the process.
  parts.tm_isdst = -1;
  return CString(port::FormatTm(lpszFormat, parts));
}
