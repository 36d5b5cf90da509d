/*
 * Implements automation strings, dates, decimals and variants on top of malloc and the standard
 * library. Text and calendar fields become OLE day numbers through the calendar helpers, and back
 * again through the same helpers. A variant conversion looks through a reference, loads the source
 * into a neutral Scalar and stores that as the target type, calling the date and decimal routines
 * where the target needs them. The locale arguments are ignored, and no changing state is shared
 * between calls. Strings belong to whoever receives them and go back through SysFreeString, and a
 * variant has to be initialised before it is cleared, copied into or used as a destination.
 */
#include "win/oleauto.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <string>

#include "win/codepage.h"
#include "win/crt.h"
#include "win/datetime.h"

// ---------------------------------------------------------------------------
// BSTR: the character count sits in front of the characters.

namespace {

struct BstrHeader {
  size_t length;
};

// Steps back from the characters to the count in front of them. It works only for a non-null
// pointer that came from SysAllocStringLen; callers test for null first.
BstrHeader* HeaderOf(BSTR bstr) { return reinterpret_cast<BstrHeader*>(bstr) - 1; }

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
  // The count is widened before 1 is added, so the largest UINT does not wrap to 0. The extra
  // character is the terminator, which the stored length leaves out.
  auto* header = static_cast<BstrHeader*>(std::malloc(sizeof(BstrHeader) + (size_t(ui) + 1) * sizeof(OLECHAR)));
  if (!header) return nullptr;
  header->length = ui;
  BSTR text = reinterpret_cast<BSTR>(header + 1);
  // Copies exactly ui characters, embedded zeros included, so strIn must have that many. Without a
  // source the string is filled with zeros for the caller to write into.
  if (strIn)
    std::wmemcpy(text, strIn, ui);
  else
    std::wmemset(text, L'\0', ui);
  text[ui] = L'\0';
  return text;
}

BSTR SysAllocString(const OLECHAR* psz) {
  if (!psz) return nullptr;
  return SysAllocStringLen(psz, static_cast<UINT>(std::wcslen(psz)));
}

int SysReAllocString(BSTR* pbstr, const OLECHAR* psz) {
  if (!pbstr) return FALSE;
  // The copy is made before the old string is freed, so psz may point into *pbstr, and a failed
  // allocation leaves the old string in place. A null psz is no failure: it frees the old string
  // and stores null.
  BSTR copy = SysAllocString(psz);
  if (psz && !copy) return FALSE;
  SysFreeString(*pbstr);
  *pbstr = copy;
  return TRUE;
}

void SysFreeString(BSTR bstrString) {
  if (bstrString) std::free(HeaderOf(bstrString));
}

// Reads the stored count, so the length is right even when the text holds zeros; a null string
// counts as empty.
UINT SysStringLen(BSTR pbstr) { return pbstr ? static_cast<UINT>(HeaderOf(pbstr)->length) : 0; }

// ---------------------------------------------------------------------------
// Calendar arithmetic on OLE day numbers (day 0 = 1899-12-30).

namespace {

const double kMinDate = -657434.0;                 // 0100-01-01
const double kMaxDate = 2958465.0 + 86399.0 / 86400.0;  // 9999-12-31 23:59:59
const long long kOleEpochFromUnix = 25569;          // 1970-01-01 - 1899-12-30

// Counts in years that start in March, so that the leap day comes last, and in eras of 400 years,
// which have 146097 days each. For 1899-12-30 the era is 4, the year of the era 299 and the day of
// the year 304. That makes day 109511 of the era and 693899 in all; minus 719468 plus 25569 gives
// 0.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468 + kOleEpochFromUnix;
}

// The inverse of DaysFromCivil. Day 0 becomes 693899, which is era 4 and day 109511 of it; the
// corrections for leap days give year 299 and day 304, hence month index 9 counted from March, and
// so 1899-12-30.
void CivilFromDays(long long z, int& y, unsigned& m, unsigned& d) {
  z += 719468 - kOleEpochFromUnix;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long yy = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March year before, so they move on to the next calendar
  // year.
  y = static_cast<int>(yy + (m <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, since it indexes the table; ParseDate tests that before it calls.
unsigned DaysInMonth(int y, unsigned m) {
  static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Splits a DATE into its calendar day and the second of that day, rounded to the second.
void SplitDate(double dt, long long& day, long& second) {
  // The sign of a DATE belongs to the day alone, and the fraction counts forward from midnight
  // even before day 0. So -1.25 is day -1 at second 21600, 06:00 on 1899-12-29.
  double whole = std::trunc(dt);
  double fraction = std::fabs(dt - whole);
  day = static_cast<long long>(whole);
  long long s = std::llround(fraction * 86400.0);
  // A fraction within half a second of midnight rounds to 86400, which is second 0 of the next
  // day.
  if (s >= 86400) {
    s -= 86400;
    ++day;
  }
  second = static_cast<long>(s);
}

// Puts the time back with the sign of the day, as SplitDate expects it: day -1 and second 21600
// give -1 - 0.25 = -1.25. Simply adding the time would give -0.75, which reads as 18:00 on day 0.
double JoinDate(long long day, long second) {
  double time = second / 86400.0;
  return day >= 0 ? static_cast<double>(day) + time : static_cast<double>(day) - time;
}

bool InRange(double dt) { return dt >= kMinDate && dt <= kMaxDate + 0.5 / 86400.0; }

// Two-digit years fall between 1930 and 2029: 29 becomes 2029 and 30 becomes 1930. Other values
// pass unchanged.
int ExpandYear(int y) {
  if (y >= 0 && y < 30) return y + 2000;
  if (y >= 30 && y < 100) return y + 1900;
  return y;
}

}  // namespace

INT SystemTimeToVariantTime(const SYSTEMTIME* st, DOUBLE* pvtime) {
  if (!st || !pvtime) return FALSE;
  if (st->wMonth < 1 || st->wMonth > 12 || st->wDay > 31 || st->wYear > 9999) return FALSE;
  const int year = ExpandYear(st->wYear);
  // The day is added to the first of the month, so days that the month lacks carry over: February
  // 31 in a common year becomes March 3, and day 0 is the last day of the month before.
  long long day = DaysFromCivil(year, st->wMonth, 1) + static_cast<long long>(st->wDay) - 1;
  long long second = st->wHour * 3600LL + st->wMinute * 60LL + st->wSecond;
  // Times of 24 hours or more move whole days into the date, so hour 25 is 01:00 on the next day.
  // Milliseconds are not taken into account.
  day += second / 86400;
  second %= 86400;
  double dt = JoinDate(day, static_cast<long>(second));
  if (!InRange(dt)) return FALSE;
  *pvtime = dt;
  return TRUE;
}

INT VariantTimeToSystemTime(DOUBLE vtime, LPSYSTEMTIME st) {
  // NaN and infinity are refused before SplitDate casts the value to an integer. On every failure
  // the caller's structure stays as it was.
  if (!st || !std::isfinite(vtime) || !InRange(vtime)) return FALSE;
  long long day;
  long second;
  SplitDate(vtime, day, second);
  int y;
  unsigned m, d;
  CivilFromDays(day, y, m, d);
  // Rounding to the second can carry the last moment of 9999 into the year 10000, which InRange
  // does not catch.
  if (y < 100 || y > 9999) return FALSE;
  st->wYear = static_cast<WORD>(y);
  st->wMonth = static_cast<WORD>(m);
  st->wDay = static_cast<WORD>(d);
  // 1899-12-30 was a Saturday.
  st->wDayOfWeek = static_cast<WORD>(((day % 7) + 7 + 6) % 7);
  st->wHour = static_cast<WORD>(second / 3600);
  st->wMinute = static_cast<WORD>(second / 60 % 60);
  st->wSecond = static_cast<WORD>(second % 60);
  st->wMilliseconds = 0;
  return TRUE;
}

// ---------------------------------------------------------------------------
// Dates as text.

namespace {

// Accepts the full name, its first three letters or SEPT, in either case, and returns 1 to 12, or
// 0 for no month. Other shortenings such as JANU are refused.
int MonthFromName(const std::wstring& name) {
  static const wchar_t* names[] = {L"JANUARY", L"FEBRUARY", L"MARCH",     L"APRIL",   L"MAY",      L"JUNE",
                                   L"JULY",    L"AUGUST",   L"SEPTEMBER", L"OCTOBER", L"NOVEMBER", L"DECEMBER"};
  std::wstring upper;
  for (wchar_t c : name) upper += static_cast<wchar_t>(std::towupper(c));
  if (upper.size() < 3) return 0;
  for (int i = 0; i < 12; ++i) {
    std::wstring full = names[i];
    if (upper == full || (upper.size() == 3 && full.compare(0, 3, upper) == 0) ||
        (i == 8 && upper == L"SEPT"))
      return i + 1;
  }
  return 0;
}

// The defaults are day 0 of the OLE calendar at midnight, so text with only a time becomes a DATE
// with no day part.
struct DateFields {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;
};

// Reads the pieces of a date text one by one.
class Scanner {
 public:
  // Only a reference to the text is kept, so the string has to outlive the scanner. A read that
  // fails may already have moved m_pos; callers start a new scanner or set the position back.
  explicit Scanner(const std::wstring& text) : m_text(text) {}

  size_t m_pos = 0;

  bool AtEnd() const { return m_pos >= m_text.size(); }
  wchar_t Peek() const { return AtEnd() ? L'\0' : m_text[m_pos]; }
  // Skips blanks; TRUE when there were any.
  bool Spaces() {
    size_t before = m_pos;
    while (!AtEnd() && std::iswspace(m_text[m_pos])) ++m_pos;
    return m_pos > before;
  }
  // A run of digits whose length is one of minDigits..maxDigits.
  bool Number(int minDigits, int maxDigits, int& value, int* pDigits = nullptr) {
    size_t begin = m_pos;
    long long v = 0;
    while (!AtEnd() && m_text[m_pos] >= L'0' && m_text[m_pos] <= L'9') {
      v = v * 10 + (m_text[m_pos] - L'0');
      // The cap keeps a long run of digits from overflowing v. The run is still consumed and
      // counted in full, so the length test below sees its true length.
      if (v > 100000) v = 100000;  // beyond any date part
      ++m_pos;
    }
    const int digits = static_cast<int>(m_pos - begin);
    if (digits < minDigits || digits > maxDigits) return false;
    value = static_cast<int>(v);
    if (pDigits) *pDigits = digits;
    return true;
  }
  // The year: two or four digits.
  bool Year(int& value) {
    int digits = 0;
    // Three digits are refused, and only two-digit years are expanded: 24 becomes 2024, while 0024
    // stays 24 and is later refused as out of range.
    if (!Number(2, 4, value, &digits) || digits == 3) return false;
    if (digits == 2) value = ExpandYear(value);
    return true;
  }
  // One character of the set.
  bool Char(const wchar_t* set) {
    // wcschr also finds the terminator of the set, so the end of the text has to be tested first;
    // otherwise it would count as a match and m_pos would run past the end.
    if (AtEnd() || !std::wcschr(set, m_text[m_pos])) return false;
    ++m_pos;
    return true;
  }
  // A run of Latin letters.
  std::wstring Word() {
    std::wstring word;
    while (!AtEnd() && ((m_text[m_pos] >= L'A' && m_text[m_pos] <= L'Z') ||
                        (m_text[m_pos] >= L'a' && m_text[m_pos] <= L'z')))
      word += static_cast<wchar_t>(std::towupper(m_text[m_pos++]));
    return word;
  }
  // A month name (3-9 letters) and an optional point after it.
  bool MonthName(int& month) {
    // Word stops at the first character that is not a letter, so the whole run has to be the month
    // name: "Mayor" does not pass as May.
    std::wstring word = Word();
    if (word.size() < 3 || word.size() > 9) return false;
    month = MonthFromName(word);
    if (!month) return false;
    // The result is ignored on purpose, as the point may be absent.
    Char(L".");
    return true;
  }
  // One or more characters of the set, blanks included when asked.
  bool Separators(const wchar_t* set) {
    // Blanks count whatever the set is, but at least one character is needed. So "5-May-2024", "5
    // May 2024" and "5 May, 2024" can be read, and "5May2024" cannot.
    size_t before = m_pos;
    while (!AtEnd() && (std::wcschr(set, m_text[m_pos]) || std::iswspace(m_text[m_pos]))) ++m_pos;
    return m_pos > before;
  }

 private:
  const std::wstring& m_text;
};

// The date forms: ISO year first, month/day/year, day.month.year, day and month
// name, month name and day.
bool ReadDate(Scanner& s, int form, DateFields& f) {
  // Each form stops at its first missing piece and may leave earlier fields filled in, so
  // ParseDate hands over a fresh DateFields each time. Text with slashes is read month first:
  // 01/02/2024 is January 2.
  switch (form) {
    case 0: {
      int digits = 0;
      return s.Number(4, 4, f.year, &digits) && s.Char(L"-/.") && s.Number(1, 2, f.month) && s.Char(L"-/.") &&
             s.Number(1, 2, f.day);
    }
    case 1:
      return s.Number(1, 2, f.month) && s.Char(L"-/") && s.Number(1, 2, f.day) && s.Char(L"-/") && s.Year(f.year);
    case 2:
      return s.Number(1, 2, f.day) && s.Char(L".") && s.Number(1, 2, f.month) && s.Char(L".") && s.Year(f.year);
    case 3:
      return s.Number(1, 2, f.day) && s.Separators(L"-") && s.MonthName(f.month) && s.Separators(L"-,") &&
             s.Year(f.year);
    case 4: {
      if (!s.MonthName(f.month) || !s.Spaces() || !s.Number(1, 2, f.day)) return false;
      // The comma is optional but the blank after it is not: "May 5, 2024" and "May 5 2024" both
      // match.
      s.Char(L",");
      return s.Spaces() && s.Year(f.year);
    }
  }
  return false;
}

// hh:mm[:ss] with an optional AM/PM (or A/P). Returns false when the text is no
// time; sets bValid false when it is one but out of range.
bool ReadTime(Scanner& s, DateFields& f, bool& bValid) {
  if (!s.Number(1, 2, f.hour) || !s.Char(L":") || !s.Number(1, 2, f.minute)) return false;
  f.second = 0;
  // Once a second colon is there, the seconds must follow; "10:30:" is no time.
  if (s.Char(L":") && !s.Number(1, 2, f.second)) return false;
  s.Spaces();
  std::wstring marker = s.Word();
  bValid = true;
  if (!marker.empty()) {
    if (marker != L"AM" && marker != L"PM" && marker != L"A" && marker != L"P") return false;
    // With a marker the hour must be 1 to 12. The remainder by 12 then maps 12 AM to 0, 12 PM to
    // 12 and 3 PM to 15.
    if (f.hour < 1 || f.hour > 12) bValid = false;
    f.hour = f.hour % 12 + (marker[0] == L'P' ? 12 : 0);
  }
  if (f.hour >= 24 || f.minute >= 60 || f.second >= 60) bValid = false;
  return true;
}

// Returns S_OK, or DISP_E_TYPEMISMATCH for text that is no date.
HRESULT ParseDate(const std::wstring& text, DateFields& f) {
  // Tries the forms in turn and takes the first that accounts for the whole text, with or without
  // a time. Text that fits none of them is tried as a time alone after the loop.
  for (int form = 0; form < 5; ++form) {
    Scanner s(text);
    s.Spaces();
    DateFields g;
    if (!ReadDate(s, form, g)) continue;
    const size_t afterDate = s.m_pos;
    bool timeValid = true;
    bool matched = false;
    // A time after a 'T' or blanks, then only blanks.
    if (std::towupper(s.Peek()) == L'T' ? (++s.m_pos, true) : s.Spaces()) {
      // The time is read into a copy, so an attempt that fails leaves no stray hours or minutes in
      // the date.
      DateFields t = g;
      if (ReadTime(s, t, timeValid)) {
        s.Spaces();
        if (s.AtEnd()) {
          matched = true;
          g = t;
        }
      }
    }
    if (!matched) {
      // With no complete time, the scanner goes back to the end of the date, and only blanks may
      // follow there. Anything else sends the text to the next form.
      s.m_pos = afterDate;
      s.Spaces();
      if (!s.AtEnd()) continue;
      timeValid = true;
    }
    // A form that fits but has impossible values ends the search: 13/01/2024 is refused as month
    // 13 and not tried again as day 13. The month is tested before DaysInMonth uses it as an
    // index.
    if (!timeValid || g.month < 1 || g.month > 12 || g.day < 1 || g.year < 0 || g.year > 99999 ||
        g.day > static_cast<int>(DaysInMonth(g.year, static_cast<unsigned>(g.month))))
      return DISP_E_TYPEMISMATCH;
    f = g;
    return S_OK;
  }
  Scanner s(text);
  s.Spaces();
  DateFields t;
  bool timeValid = true;
  if (ReadTime(s, t, timeValid)) {
    s.Spaces();
    if (s.AtEnd()) {
      if (!timeValid) return DISP_E_TYPEMISMATCH;
      f = t;
      return S_OK;
    }
  }
  return DISP_E_TYPEMISMATCH;
}

}  // namespace

HRESULT VarDateFromStr(LPCOLESTR strIn, LCID, ULONG dwFlags, DATE* pdateOut) {
  if (!strIn || !pdateOut) return E_INVALIDARG;
  DateFields f;
  HRESULT hr = ParseDate(strIn, f);
  if (FAILED(hr)) return hr;
  // Such text is a proper date but lies outside the range of a DATE, hence an overflow and not a
  // type mismatch.
  if (f.year < 100 || f.year > 9999) return DISP_E_OVERFLOW;
  long long day = DaysFromCivil(f.year, static_cast<unsigned>(f.month), static_cast<unsigned>(f.day));
  long second = f.hour * 3600L + f.minute * 60L + f.second;
  // Dropping the day leaves a pure time between 0 and 1; dropping the seconds leaves a whole day
  // number.
  if (dwFlags & VAR_TIMEVALUEONLY) day = 0;
  if (dwFlags & VAR_DATEVALUEONLY) second = 0;
  *pdateOut = JoinDate(day, second);
  return S_OK;
}

HRESULT VarBstrFromDate(DATE dateIn, LCID, ULONG dwFlags, BSTR* pbstrOut) {
  if (!pbstrOut) return E_INVALIDARG;
  SYSTEMTIME st;
  if (!VariantTimeToSystemTime(dateIn, &st)) return E_INVALIDARG;
  const bool midnight = st.wHour == 0 && st.wMinute == 0 && st.wSecond == 0;
  const bool zeroDay = st.wYear == 1899 && st.wMonth == 12 && st.wDay == 30;
  // Day 0 usually means that there is only a time, so 0.25 is written as "06:00:00". A plain 0 has
  // neither part to show and is written as "1899-12-30". Other days at midnight are written
  // without a time, unless VAR_TIMEVALUEONLY asks for it.
  bool showDate = !(dwFlags & VAR_TIMEVALUEONLY) && (!zeroDay || midnight || (dwFlags & VAR_DATEVALUEONLY));
  bool showTime = !(dwFlags & VAR_DATEVALUEONLY) && (!midnight || !showDate);
  wchar_t buffer[64];
  std::wstring out;
  if (showDate) {
    // The year comes first with four digits, the first form that ParseDate tries, so the text can
    // be read back.
    std::swprintf(buffer, 64, L"%04u-%02u-%02u", st.wYear, st.wMonth, st.wDay);
    out += buffer;
  }
  if (showTime) {
    std::swprintf(buffer, 64, L"%02u:%02u:%02u", st.wHour, st.wMinute, st.wSecond);
    if (!out.empty()) out += L' ';
    out += buffer;
  }
  *pbstrOut = SysAllocString(out.c_str());
  return *pbstrOut ? S_OK : E_OUTOFMEMORY;
}

// ---------------------------------------------------------------------------
// DECIMAL

HRESULT VarR8FromDec(const DECIMAL* pdecIn, DOUBLE* pdblOut) {
  if (!pdecIn || !pdblOut) return E_INVALIDARG;
  if (pdecIn->scale > 28) return E_INVALIDARG;
  // The 96-bit integer is Hi32 times 2 to the 64th plus Lo64, and the scale says how many of its
  // decimal digits stand after the point: 15 with scale 1 is 1.5.
  double value = static_cast<double>(pdecIn->Hi32) * 18446744073709551616.0 + static_cast<double>(pdecIn->Lo64);
  value /= std::pow(10.0, pdecIn->scale);
  *pdblOut = (pdecIn->sign & DECIMAL_NEG) ? -value : value;
  return S_OK;
}

HRESULT VarDecFromR8(DOUBLE dblIn, DECIMAL* pdecOut) {
  if (!pdecOut) return E_INVALIDARG;
  // The limit is 2 to the 96th, the first integer too large for the three 32-bit parts.
  if (!std::isfinite(dblIn) || std::fabs(dblIn) >= 7.9228162514264337593543950335e28) return DISP_E_OVERFLOW;
  DECIMAL dec{};
  double magnitude = std::fabs(dblIn);
  // Keep 15 significant digits, as Windows does, with at most 28 decimals.
  int scale = 0;
  // Zero skips this, since it has no logarithm, and keeps scale 0. For 1.5 there is one digit
  // before the point, so the scale is 14 and the scaled value 150000000000000. From 1e15 up the
  // scale is 0.
  if (magnitude > 0) {
    int digitsBeforePoint = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    scale = std::max(0, std::min(28, 15 - digitsBeforePoint));
  }
  // Scale in steps that a long double holds exactly enough.
  long double scaled = static_cast<long double>(magnitude) * std::pow(10.0L, scale);
  scaled = std::nearbyint(scaled);
  // Drops trailing zeros so that the scale is as small as it can be: 150000000000000 with scale 14
  // becomes 15 with scale 1. It stops at scale 0, where further zeros are part of the whole
  // number.
  while (scale > 0 && std::fmod(scaled, 10.0L) == 0) {
    scaled /= 10;
    --scale;
  }
  const long double two64 = 18446744073709551616.0L;
  dec.Hi32 = static_cast<ULONG>(std::floor(scaled / two64));
  dec.Lo64 = static_cast<ULONGLONG>(scaled - static_cast<long double>(dec.Hi32) * two64);
  dec.scale = static_cast<BYTE>(scale);
  dec.sign = dblIn < 0 ? DECIMAL_NEG : 0;
  *pdecOut = dec;
  return S_OK;
}

// ---------------------------------------------------------------------------
// VARIANT

void VariantInit(VARIANTARG* pvarg) {
  if (!pvarg) return;
  // Overwrites without freeing, as the memory may hold anything before. A variant that already
  // owns a string needs VariantClear instead, or the string leaks.
  std::memset(pvarg, 0, sizeof(VARIANTARG));
  pvarg->vt = VT_EMPTY;
}

namespace {

// Accepts the types a variant may carry. References and arrays need an element type beyond
// VT_NULL. VT_LPSTR and VT_LPWSTR are not among the accepted types, although Load can read them as
// a source.
bool IsVariantType(VARTYPE vt) {
  if (vt & (VT_VECTOR | VT_RESERVED)) return false;
  const VARTYPE base = vt & VT_TYPEMASK;
  if ((vt & (VT_BYREF | VT_ARRAY)) && base <= VT_NULL) return false;
  return (base < VT_VOID && base != 15) || base == VT_RECORD || base == VT_INT_PTR || base == VT_UINT_PTR;
}

}  // namespace

HRESULT VariantClear(VARIANTARG* pvarg) {
  if (!pvarg) return E_INVALIDARG;
  if (!IsVariantType(pvarg->vt)) return DISP_E_BADVARTYPE;
  // The whole tag is compared, so a VT_BSTR with VT_BYREF does not match and the string it refers
  // to is left alone.
  if (pvarg->vt == VT_BSTR) SysFreeString(pvarg->bstrVal);
  // No COM objects or safe arrays live in this port's variants; by-reference
  // values belong to whoever passed them.
  pvarg->vt = VT_EMPTY;
  pvarg->llVal = 0;
  return S_OK;
}

HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc) {
  if (!pvargDest || !pvargSrc) return E_INVALIDARG;
  // Copying onto itself must end here, because clearing the destination would free the string
  // about to be copied.
  if (pvargDest == pvargSrc) return S_OK;
  if (!IsVariantType(pvargSrc->vt)) return DISP_E_BADVARTYPE;
  HRESULT hr = VariantClear(pvargDest);
  if (FAILED(hr)) return hr;
  *pvargDest = *pvargSrc;
  if (pvargSrc->vt == VT_BSTR && pvargSrc->bstrVal) {
    // The assignment above left both variants with the same string pointer. The copy gives the
    // destination its own, by length, so that embedded zeros survive.
    pvargDest->bstrVal = SysAllocStringLen(pvargSrc->bstrVal, SysStringLen(pvargSrc->bstrVal));
    if (!pvargDest->bstrVal) {
      // Without memory the destination becomes empty and does not remain a string variant with a
      // null pointer.
      pvargDest->vt = VT_EMPTY;
      return E_OUTOFMEMORY;
    }
  }
  return S_OK;
}

namespace {

// A scalar value on its way between two variant types.
struct Scalar {
  // The kind tells which field holds the value: i for Signed and Bool, u for Unsigned, d for Real
  // and text for Text.
  enum Kind { Signed, Unsigned, Real, Text, Bool } kind = Signed;
  bool isDate = false;   // a Real that is a DATE
  bool isEmpty = false;  // VT_EMPTY: zero, or the empty text
  long long i = 0;
  unsigned long long u = 0;
  double d = 0;
  std::wstring text;
};

// Rounds half to even, as the automation conversions do.
double RoundBankers(double v) { return std::nearbyint(v); }

bool ParseNumber(const std::wstring& text, double& value) {
  const wchar_t* begin = text.c_str();
  while (*begin && std::iswspace(*begin)) ++begin;
  if (!*begin) return false;
  wchar_t* end = nullptr;
  // The number must fill the text apart from blanks around it, so "12 " is accepted and "12x" is
  // not. Text without a number leaves end at begin.
  value = MsvcWcstod(begin, &end);
  if (end == begin) return false;
  while (*end && std::iswspace(*end)) ++end;
  return *end == L'\0' && std::isfinite(value);
}

HRESULT Load(const VARIANT& v, Scalar& s) {
  switch (v.vt) {
    case VT_EMPTY: s.kind = Scalar::Signed; s.i = 0; s.isEmpty = true; return S_OK;
    case VT_I1: s.kind = Scalar::Signed; s.i = v.cVal; return S_OK;
    case VT_I2: s.kind = Scalar::Signed; s.i = v.iVal; return S_OK;
    case VT_I4: case VT_INT: case VT_ERROR: s.kind = Scalar::Signed; s.i = v.lVal; return S_OK;
    case VT_I8: case VT_INT_PTR: s.kind = Scalar::Signed; s.i = v.llVal; return S_OK;
    case VT_UI1: s.kind = Scalar::Unsigned; s.u = v.bVal; return S_OK;
    case VT_UI2: s.kind = Scalar::Unsigned; s.u = v.uiVal; return S_OK;
    case VT_UI4: case VT_UINT: s.kind = Scalar::Unsigned; s.u = v.ulVal; return S_OK;
    case VT_UI8: case VT_UINT_PTR: s.kind = Scalar::Unsigned; s.u = v.ullVal; return S_OK;
    case VT_R4: s.kind = Scalar::Real; s.d = v.fltVal; return S_OK;
    case VT_R8: s.kind = Scalar::Real; s.d = v.dblVal; return S_OK;
    case VT_DATE: s.kind = Scalar::Real; s.isDate = true; s.d = v.date; return S_OK;
    // Currency counts ten-thousandths, so a stored 12500 is 1.25.
    case VT_CY: s.kind = Scalar::Real; s.d = static_cast<double>(v.cyVal.int64) / 10000.0; return S_OK;
    case VT_DECIMAL: s.kind = Scalar::Real; return VarR8FromDec(&v.decVal, &s.d);
    // True is loaded as -1, the automation value, so it becomes -1 in signed and real targets and
    // overflows in unsigned ones.
    case VT_BOOL: s.kind = Scalar::Bool; s.i = v.boolVal ? -1 : 0; return S_OK;
    // SysStringLen gives 0 for a null string, so null reads as empty text; otherwise the stored
    // length keeps embedded zeros.
    case VT_BSTR: s.kind = Scalar::Text; s.text.assign(v.bstrVal ? v.bstrVal : L"", SysStringLen(v.bstrVal)); return S_OK;
    case VT_LPWSTR: s.kind = Scalar::Text; s.text = v.pwszVal ? v.pwszVal : L""; return S_OK;
    case VT_LPSTR: s.kind = Scalar::Text; s.text = port::MultiByteToWide(v.pszVal ? v.pszVal : ""); return S_OK;
    case VT_NULL: return DISP_E_TYPEMISMATCH;
    default: return DISP_E_BADVARTYPE;
  }
}

// "%.*G" as the "C" locale writes it, whatever the process locale is.
std::wstring NumberText(double v, int digits) {
  // Values that are not finite get fixed spellings here, so to_chars sees only finite ones. With
  // 15 digits 0.1 is written as "0.1" and 1e20 as "1E+20".
  if (std::isnan(v)) return std::signbit(v) ? L"-NAN" : L"NAN";
  if (std::isinf(v)) return v < 0 ? L"-INF" : L"INF";
  char buffer[64];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, digits).ptr;
  std::wstring text;
  for (const char* p = buffer; p != end; ++p) text.push_back(*p == 'e' ? L'E' : static_cast<wchar_t>(*p));
  return text;
}

// The value as a double, for real and date targets.
HRESULT AsReal(const Scalar& s, double& out) {
  switch (s.kind) {
    case Scalar::Signed: case Scalar::Bool: out = static_cast<double>(s.i); return S_OK;
    case Scalar::Unsigned: out = static_cast<double>(s.u); return S_OK;
    case Scalar::Real: out = s.d; return S_OK;
    case Scalar::Text: return ParseNumber(s.text, out) ? S_OK : DISP_E_TYPEMISMATCH;
  }
  return DISP_E_TYPEMISMATCH;
}

// The value as an integer between lo and hi (as signed), or, for unsigned
// targets, as an unsigned value not above uhi.
HRESULT AsSigned(const Scalar& s, long long lo, long long hi, long long& out) {
  switch (s.kind) {
    case Scalar::Signed: case Scalar::Bool:
      if (s.i < lo || s.i > hi) return DISP_E_OVERFLOW;
      out = s.i;
      return S_OK;
    case Scalar::Unsigned:
      // Compared as unsigned, so that a value above the signed range is not first turned into a
      // negative one. This needs hi to be 0 or more.
      if (s.u > static_cast<unsigned long long>(hi)) return DISP_E_OVERFLOW;
      out = static_cast<long long>(s.u);
      return S_OK;
    default: {
      double d;
      HRESULT hr = AsReal(s, d);
      if (FAILED(hr)) return hr;
      d = RoundBankers(d);
      // The negated test also refuses NaN, which fails every comparison. The second test is needed
      // for 64-bit targets: their upper limit rounds up to 2 to the 63rd as a double, and that
      // value no longer fits.
      if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi)) || d >= 9223372036854775808.0)
        return DISP_E_OVERFLOW;
      out = static_cast<long long>(d);
      return S_OK;
    }
  }
}

HRESULT AsUnsigned(const Scalar& s, unsigned long long hi, unsigned long long& out) {
  switch (s.kind) {
    case Scalar::Signed: case Scalar::Bool:
      if (s.i < 0 || static_cast<unsigned long long>(s.i) > hi) return DISP_E_OVERFLOW;
      out = static_cast<unsigned long long>(s.i);
      return S_OK;
    case Scalar::Unsigned:
      if (s.u > hi) return DISP_E_OVERFLOW;
      out = s.u;
      return S_OK;
    default: {
      double d;
      HRESULT hr = AsReal(s, d);
      if (FAILED(hr)) return hr;
      // Rounding comes before the range test, so for a byte 255.4 becomes 255 and fits, while
      // 255.5 becomes 256 and overflows.
      d = RoundBankers(d);
      if (d < 0 || d > static_cast<double>(hi) || d >= 18446744073709551616.0) return DISP_E_OVERFLOW;
      out = static_cast<unsigned long long>(d);
      return S_OK;
    }
  }
}

HRESULT Store(const Scalar& s, VARTYPE vt, USHORT wFlags, VARIANT& out) {
  // The result is built in a local variant and handed to out only at the end, so a failed
  // conversion leaves out unchanged.
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  HRESULT hr = S_OK;
  long long i = 0;
  unsigned long long u = 0;
  double d = 0;
  switch (vt) {
    case VT_EMPTY: break;
    case VT_I1: hr = AsSigned(s, -128, 127, i); v.cVal = static_cast<CHAR>(i); break;
    case VT_I2: hr = AsSigned(s, -32768, 32767, i); v.iVal = static_cast<SHORT>(i); break;
    case VT_I4: case VT_INT: case VT_ERROR:
      hr = AsSigned(s, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max(), i);
      v.lVal = static_cast<LONG>(i);
      break;
    case VT_I8:
      hr = AsSigned(s, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), i);
      v.llVal = i;
      break;
    case VT_UI1: hr = AsUnsigned(s, 255, u); v.bVal = static_cast<BYTE>(u); break;
    case VT_UI2: hr = AsUnsigned(s, 65535, u); v.uiVal = static_cast<USHORT>(u); break;
    case VT_UI4: case VT_UINT: hr = AsUnsigned(s, 0xFFFFFFFFull, u); v.ulVal = static_cast<ULONG>(u); break;
    case VT_UI8: hr = AsUnsigned(s, std::numeric_limits<unsigned long long>::max(), u); v.ullVal = u; break;
    case VT_R4:
      hr = AsReal(s, d);
      if (SUCCEEDED(hr) && std::fabs(d) > std::numeric_limits<float>::max()) hr = DISP_E_OVERFLOW;
      v.fltVal = static_cast<float>(d);
      break;
    case VT_R8: hr = AsReal(s, d); v.dblVal = d; break;
    case VT_CY:
      hr = AsReal(s, d);
      if (SUCCEEDED(hr) && std::fabs(d) >= 922337203685477.5807) hr = DISP_E_OVERFLOW;
      // Scaling comes before rounding, so four decimals are kept: 1.23456 becomes 12345.6 and is
      // stored as 12346.
      v.cyVal.int64 = static_cast<LONGLONG>(RoundBankers(d * 10000.0));
      break;
    case VT_DECIMAL:
      hr = AsReal(s, d);
      if (SUCCEEDED(hr)) hr = VarDecFromR8(d, &v.decVal);
      v.vt = VT_DECIMAL;  // the DECIMAL overlays the tag
      break;
    case VT_DATE:
      // Text has to match one of the date or time forms, and a plain number such as "45000" is
      // refused. Numeric sources are taken as day numbers and only checked for range.
      if (s.kind == Scalar::Text) {
        hr = VarDateFromStr(s.text.c_str(), LOCALE_USER_DEFAULT, 0, &d);
      } else {
        hr = AsReal(s, d);
        if (SUCCEEDED(hr) && !InRange(d)) hr = DISP_E_OVERFLOW;
      }
      v.date = d;
      break;
    case VT_BOOL:
      if (s.kind == Scalar::Text) {
        std::wstring t = s.text;
        for (auto& c : t) c = static_cast<wchar_t>(std::towupper(c));
        while (!t.empty() && std::iswspace(t.back())) t.pop_back();
        size_t lead = t.find_first_not_of(L" \t");
        t = lead == std::wstring::npos ? L"" : t.substr(lead);
        if (t == L"TRUE" || t == L"#TRUE#") {
          d = 1;
        } else if (t == L"FALSE" || t == L"#FALSE#") {
          d = 0;
        } else {
          // Text that is neither word is read as a number, so "2" is true, "0" is false and "yes"
          // is a type mismatch.
          hr = AsReal(s, d);
        }
      } else {
        hr = AsReal(s, d);
      }
      v.boolVal = d != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case VT_BSTR: {
      if (s.isDate) {
        hr = VarBstrFromDate(s.d, LOCALE_USER_DEFAULT, 0, &v.bstrVal);
        if (FAILED(hr)) v.bstrVal = nullptr;
        break;
      }
      std::wstring text;
      switch (s.kind) {
        // An empty source gives empty text, not "0".
        case Scalar::Signed: text = s.isEmpty ? std::wstring() : std::to_wstring(s.i); break;
        case Scalar::Unsigned: text = std::to_wstring(s.u); break;
        case Scalar::Real: text = NumberText(s.d, 15); break;
        case Scalar::Text: text = s.text; break;
        case Scalar::Bool:
          // Without either flag a boolean is written as the number it stands for.
          if (wFlags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL))
            text = s.i ? L"True" : L"False";
          else
            text = s.i ? L"-1" : L"0";
          break;
      }
      v.bstrVal = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
      if (!v.bstrVal) hr = E_OUTOFMEMORY;
      break;
    }
    default: hr = DISP_E_TYPEMISMATCH; break;
  }
  if (FAILED(hr)) {
    if (vt == VT_BSTR && v.bstrVal) SysFreeString(v.bstrVal);
    return hr;
  }
  out = v;
  return S_OK;
}

}  // namespace

HRESULT VariantChangeTypeEx(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, LCID, USHORT wFlags, VARTYPE vt) {
  if (!pvargDest || !pvarSrc) return E_INVALIDARG;
  // A shallow copy that owns nothing: its string still belongs to the source, so src is not
  // cleared on any path.
  VARIANT src = *pvarSrc;
  // Look through a reference to a scalar.
  if (src.vt & VT_BYREF) {
    if (!src.byref) return E_INVALIDARG;
    VARTYPE base = src.vt & VT_TYPEMASK;
    if (base == VT_VARIANT) {
      // Only one level is followed. If the inner variant is itself a reference, it keeps VT_BYREF
      // and Load refuses it.
      src = *src.pvarVal;
    } else {
      VARIANT deref;
      VariantInit(&deref);
      deref.vt = base;
      switch (base) {
        // Types of the same width share a copy, since the members of the union start at the same
        // address and only the bytes matter.
        case VT_I1: case VT_UI1: std::memcpy(&deref.bVal, src.byref, 1); break;
        case VT_I2: case VT_UI2: case VT_BOOL: std::memcpy(&deref.iVal, src.byref, 2); break;
        case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR:
          std::memcpy(&deref.lVal, src.byref, 4);
          break;
        case VT_I8: case VT_UI8: case VT_R8: case VT_DATE: case VT_CY: std::memcpy(&deref.llVal, src.byref, 8); break;
        case VT_BSTR: deref.bstrVal = *src.pbstrVal; break;
        // The tag is set again because the copied DECIMAL overlays it.
        case VT_DECIMAL: deref.decVal = *src.pdecVal; deref.vt = VT_DECIMAL; break;
        default: return DISP_E_BADVARTYPE;
      }
      src = deref;
    }
  }
  if (!IsVariantType(vt) || (vt & (VT_BYREF | VT_ARRAY))) return DISP_E_BADVARTYPE;
  VARIANT result;
  VariantInit(&result);
  // Strings are left out of this shortcut because a plain copy would share the pointer with the
  // source. They go through Load and Store, which allocate a new one.
  if (src.vt == vt && vt != VT_BSTR) {
    result = src;
  } else if (vt == VT_NULL) {
    if (src.vt != VT_NULL) return DISP_E_TYPEMISMATCH;
    result.vt = VT_NULL;
  } else {
    Scalar s;
    HRESULT hr = Load(src, s);
    if (FAILED(hr)) return hr;
    hr = Store(s, vt, wFlags, result);
    if (FAILED(hr)) return hr;
  }
  // The source may be the destination: clear only after the value is taken.
  HRESULT hr = VariantClear(pvargDest);
  if (FAILED(hr)) {
    // A destination with an unknown tag cannot be cleared and is left as it is; the new value is
    // released here so that its string does not leak.
    VariantClear(&result);
    return hr;
  }
  *pvargDest = result;
  return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt) {
  return VariantChangeTypeEx(pvargDest, pvarSrc, LOCALE_USER_DEFAULT, wFlags, vt);
}
