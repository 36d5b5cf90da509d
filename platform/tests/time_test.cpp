/*
 * Checks date and time classes against known calendar values: COleDateTime and its span, the Win32
 * SYSTEMTIME calls, and CTime with CTimeSpan. A DATE counts days from 1899-12-30, with the time of
 * day as a fraction that is added to the size of the number even when the day is negative, so many
 * cases sit on either side of that day. Most tests walk a table of cases and stream the input into
 * the failure message. The CTime test depends on the local time zone, so it fixes TZ for its own
 * scope before it builds any time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "afxdisp.h"

namespace {

// Sets a time zone for one test and restores the previous one.
class ZoneGuard {
 public:
  // TZ belongs to the whole process, so a guard must exist before the first local-time conversion
  // of its test, and two guards may only nest, not overlap.
  explicit ZoneGuard(const char* zone) {
    const char* old = std::getenv("TZ");
    m_bHadOld = old != nullptr;
    // The text is copied because setenv below may invalidate the pointer that getenv returned.
    if (old) m_old = old;
    setenv("TZ", zone, 1);
    // The C library keeps its own parsed copy of the zone; tzset makes it read the changed
    // variable.
    tzset();
  }
  // Runs on an early return from a failed ASSERT too, so a failing test doesn't leave its zone to
  // the next one.
  ~ZoneGuard() {
    if (m_bHadOld)
      setenv("TZ", m_old.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  // Keeps a TZ that was not set apart from one set to an empty text; the first must be removed
  // again, not set to "".
  bool m_bHadOld = false;
  std::string m_old;
};

TEST(OleDateTime, PartsToDateValues) {
  // For negative days the fraction still counts forward from midnight: 1899-12-29 06:00 is -1.25
  // and 18:00 is -1.75, not -0.75 and -0.25. The rows for the years 100 and 9999 are the ends of
  // the valid range.
  struct Case { int y, mo, d, h, mi, s; double dt; } cases[] = {
      {1899, 12, 30, 0, 0, 0, 0.0},     {1899, 12, 29, 6, 0, 0, -1.25},  {1899, 12, 29, 18, 0, 0, -1.75},
      {1900, 1, 1, 0, 0, 0, 2.0},       {2000, 2, 29, 12, 0, 0, 36585.5}, {1800, 1, 1, 0, 0, 0, -36522.0},
      {100, 1, 1, 0, 0, 0, -657434.0},  {9999, 12, 31, 0, 0, 0, 2958465.0},
  };
  for (const auto& c : cases) {
    COleDateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
    // An ASSERT, since the part getters below give no date once the status is invalid.
    ASSERT_EQ(t.GetStatus(), COleDateTime::valid) << c.y << "-" << c.mo << "-" << c.d;
    EXPECT_DOUBLE_EQ(t.m_dt, c.dt);
    EXPECT_EQ(t.GetYear(), c.y);
    EXPECT_EQ(t.GetMonth(), c.mo);
    EXPECT_EQ(t.GetDay(), c.d);
    EXPECT_EQ(t.GetHour(), c.h);
    // And back from the DATE value.
    COleDateTime back(c.dt);
    EXPECT_EQ(back.GetYear(), c.y);
    EXPECT_EQ(back.GetDay(), c.d);
    EXPECT_EQ(back.GetHour(), c.h);
  }
}

TEST(OleDateTime, InvalidPartsAndStatus) {
  // Each row breaks one rule: a day its month lacks, a month outside 1 to 12, a year outside 100
  // to 9999, hour 24 or minute 60. Unlike CTime, nothing rolls over into the next unit.
  const int bad[][6] = {{2023, 2, 29, 0, 0, 0},  {2024, 4, 31, 0, 0, 0}, {2024, 13, 1, 0, 0, 0},
                        {2024, 0, 1, 0, 0, 0},   {99, 1, 1, 0, 0, 0},    {10000, 1, 1, 0, 0, 0},
                        {2024, 1, 1, 24, 0, 0},  {2024, 1, 1, 0, 60, 0}, {-1, 1, 1, 0, 0, 0}};
  for (const auto& b : bad) {
    COleDateTime t(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_EQ(t.GetStatus(), COleDateTime::invalid) << b[0] << "-" << b[1] << "-" << b[2] << " " << b[3];
    // An invalid date answers -1 for its parts and a fixed text for any format, so callers must
    // look at the status first.
    EXPECT_EQ(t.GetYear(), -1);
    EXPECT_EQ(t.Format(L"%Y"), L"Invalid DateTime");
  }
  COleDateTime leap;
  EXPECT_EQ(leap.SetDate(2000, 2, 29), COleDateTime::valid);
  EXPECT_EQ(leap.SetDate(1900, 2, 29), COleDateTime::invalid);  // 1900 was no leap year

  COleDateTime nullDate;
  nullDate.SetStatus(COleDateTime::null);
  EXPECT_EQ(nullDate.Format(L"%Y"), L"");
  // Arithmetic carries the status on: null stays null and invalid stays invalid, while a valid
  // date pushed past 9999-12-31 becomes invalid.
  EXPECT_EQ((nullDate + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::null);
  EXPECT_EQ((COleDateTime(2023, 2, 29, 0, 0, 0) + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);
  EXPECT_EQ((COleDateTime(9999, 12, 31, 0, 0, 0) + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);
}

TEST(OleDateTime, ArithmeticAcrossMonthYearAndEpoch) {
  // Each row is used three ways: from + span, to - span, and to - from. The rows near 1899-12-30
  // fail if raw DATE values are simply added: -1.75 + 0.5 is -1.25, which reads as 06:00 on the
  // 29th instead of 06:00 on the 30th.
  struct Case { COleDateTime from; COleDateTimeSpan span; COleDateTime to; } cases[] = {
      {COleDateTime(2024, 1, 31, 0, 0, 0), COleDateTimeSpan(1, 0, 0, 0), COleDateTime(2024, 2, 1, 0, 0, 0)},
      {COleDateTime(2024, 2, 28, 0, 0, 0), COleDateTimeSpan(1, 0, 0, 0), COleDateTime(2024, 2, 29, 0, 0, 0)},
      {COleDateTime(2023, 2, 28, 0, 0, 0), COleDateTimeSpan(1, 0, 0, 0), COleDateTime(2023, 3, 1, 0, 0, 0)},
      {COleDateTime(2023, 12, 31, 23, 0, 0), COleDateTimeSpan(0, 2, 0, 0), COleDateTime(2024, 1, 1, 1, 0, 0)},
      {COleDateTime(2024, 3, 1, 0, 0, 0), COleDateTimeSpan(-1, 0, 0, 0), COleDateTime(2024, 2, 29, 0, 0, 0)},
      // Across 1899-12-30, where DATE values turn negative.
      {COleDateTime(1899, 12, 29, 18, 0, 0), COleDateTimeSpan(0, 12, 0, 0), COleDateTime(1899, 12, 30, 6, 0, 0)},
      {COleDateTime(1899, 12, 30, 6, 0, 0), COleDateTimeSpan(0, -12, 0, 0), COleDateTime(1899, 12, 29, 18, 0, 0)},
      {COleDateTime(1899, 12, 29, 6, 0, 0), COleDateTimeSpan(0, 6, 0, 0), COleDateTime(1899, 12, 29, 12, 0, 0)},
      {COleDateTime(1899, 12, 28, 23, 0, 0), COleDateTimeSpan(0, 2, 0, 0), COleDateTime(1899, 12, 29, 1, 0, 0)},
  };
  for (const auto& c : cases) {
    COleDateTime got = c.from + c.span;
    // Compared as text to the second, so a tiny rounding difference in the doubles doesn't matter.
    EXPECT_EQ(got.Format(L"%Y-%m-%d %H:%M:%S"), c.to.Format(L"%Y-%m-%d %H:%M:%S"))
        << static_cast<const wchar_t*>(c.from.Format(L"%Y-%m-%d %H:%M:%S"));
    EXPECT_EQ((c.to - c.span).Format(L"%Y-%m-%d %H:%M:%S"), c.from.Format(L"%Y-%m-%d %H:%M:%S"));
    EXPECT_TRUE(c.to - c.from == c.span);
  }
  // A span across the epoch counts the hours between, not the raw DATE difference.
  COleDateTimeSpan across = COleDateTime(1899, 12, 31, 0, 0, 0) - COleDateTime(1899, 12, 29, 12, 0, 0);
  // The raw values are 1.0 and -1.5, whose difference of 2.5 days would give 60 hours; the true
  // distance is 1.5 days.
  EXPECT_DOUBLE_EQ(across.GetTotalHours(), 36.0);
  // The raw values order the other way round here, -1.25 being greater than -1.75, so the
  // comparison must go by the moment in time.
  EXPECT_TRUE(COleDateTime(1899, 12, 29, 6, 0, 0) < COleDateTime(1899, 12, 29, 18, 0, 0));
  EXPECT_TRUE(COleDateTime(1899, 12, 29, 18, 0, 0) < COleDateTime(1899, 12, 30, 0, 0, 0));
}

TEST(OleDateTime, DayOfWeekAndYear) {
  // Weekdays count from 1 for Sunday, so 2024-05-14, a Tuesday, is 3. Its day of the year is 31 +
  // 29 + 31 + 30 + 14 = 135.
  struct Case { int y, m, d, dow, doy; } cases[] = {
      {2024, 5, 14, 3, 135}, {2024, 12, 31, 3, 366}, {2023, 12, 31, 1, 365},
      {1899, 12, 30, 7, 364}, {1899, 12, 29, 6, 363}, {2000, 1, 1, 7, 1},
  };
  for (const auto& c : cases) {
    // The hour of 10 gives the dates before the epoch a fraction: 1899-12-29 becomes about -1.42,
    // which rounding down would turn into the day before.
    COleDateTime t(c.y, c.m, c.d, 10, 0, 0);
    EXPECT_EQ(t.GetDayOfWeek(), c.dow) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(t.GetDayOfYear(), c.doy) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(OleDateTime, SpanParts) {
  COleDateTimeSpan span(1, 2, 3, 4);
  EXPECT_EQ(span.GetDays(), 1);
  EXPECT_EQ(span.GetHours(), 2);
  EXPECT_EQ(span.GetMinutes(), 3);
  EXPECT_EQ(span.GetSeconds(), 4);
  // Totals are whole units although they come as doubles: 1 day 02:03:04 is 26 hours, 26 * 60 + 3
  // = 1563 minutes and 1563 * 60 + 4 = 93784 seconds.
  EXPECT_DOUBLE_EQ(span.GetTotalHours(), 26.0);
  EXPECT_DOUBLE_EQ(span.GetTotalMinutes(), 1563.0);
  EXPECT_DOUBLE_EQ(span.GetTotalSeconds(), 93784.0);
  EXPECT_EQ(span.Format(L"%D:%H:%M:%S %%"), L"1:02:03:04 %");

  COleDateTimeSpan negative(-1.5);
  // Each part carries the sign of the span, so -1.5 days is -1 day and -12 hours, not -2 days and
  // +12 hours.
  EXPECT_EQ(negative.GetDays(), -1);
  EXPECT_EQ(negative.GetHours(), -12);
  EXPECT_DOUBLE_EQ(negative.GetTotalHours(), -36.0);
  // 59.9996 seconds round to a whole minute.
  COleDateTimeSpan almost(59.9996 / 86400.0);
  EXPECT_EQ(almost.GetMinutes(), 1);
  EXPECT_EQ(almost.GetSeconds(), 0);
  EXPECT_EQ(COleDateTimeSpan(4000000, 0, 0, 0).GetStatus(), COleDateTimeSpan::invalid);
}

TEST(OleDateTime, FormatCodes) {
  COleDateTime t(2024, 3, 5, 7, 8, 9);
  // The # flag drops leading zeros, or gives the long form with %x. %j is 31 + 29 + 5 = 065, and
  // %w counts from 0 for Sunday, so Tuesday is 2 here but 3 from GetDayOfWeek. A single % at the
  // end stays as it is.
  struct Case { const wchar_t* format; const wchar_t* text; } cases[] = {
      {L"%Y-%m-%d %H:%M:%S", L"2024-03-05 07:08:09"},
      {L"%#d.%#m.%Y %#H:%M", L"5.3.2024 7:08"},
      {L"%a %A %b %B", L"Tue Tuesday Mar March"},
      {L"%I %p %j %y %w", L"07 AM 065 24 2"},
      {L"%c|%x|%X", L"03/05/24 07:08:09|03/05/24|07:08:09"},
      {L"%#x", L"Tuesday, March 5, 2024"},
      {L"%F %T %%", L"2024-03-05 07:08:09 %"},
      {L"100%", L"100%"},
  };
  for (const auto& c : cases) EXPECT_EQ(t.Format(c.format), c.text) << c.format;
  EXPECT_EQ(COleDateTime(2024, 3, 5, 19, 0, 0).Format(L"%I %p"), L"07 PM");
  EXPECT_EQ(COleDateTime(2024, 3, 5, 0, 30, 0).Format(L"%I:%M %p"), L"12:30 AM");
  // Without a format, a time of midnight is left out, and so is the date when it is day zero,
  // 1899-12-30.
  EXPECT_EQ(t.Format(), L"2024-03-05 07:08:09");
  EXPECT_EQ(COleDateTime(2024, 3, 5, 0, 0, 0).Format(), L"2024-03-05");
  EXPECT_EQ(COleDateTime(1899, 12, 30, 13, 0, 0).Format(), L"13:00:00");
  EXPECT_EQ(t.Format(VAR_DATEVALUEONLY), L"2024-03-05");
  EXPECT_EQ(t.Format(VAR_TIMEVALUEONLY), L"07:08:09");
}

TEST(OleDateTime, ParseDateTime) {
  // Slashes put the month first unless a four-digit year leads, and dots put the day first.
  // Two-digit years fall in two centuries: 24 is read as 2024 but 45 as 1945. A time alone lands
  // on day zero.
  struct Case { const wchar_t* text; const wchar_t* expected; } cases[] = {
      {L"2024-05-14", L"2024-05-14 00:00:00"},
      {L"2024-05-14 13:45", L"2024-05-14 13:45:00"},
      {L"2024-05-14T13:45:10", L"2024-05-14 13:45:10"},
      {L"  2024/5/4 1:02:03 pm ", L"2024-05-04 13:02:03"},
      {L"5/14/2024", L"2024-05-14 00:00:00"},
      {L"5/14/24 12:00 AM", L"2024-05-14 00:00:00"},
      {L"14.05.2024 08:15", L"2024-05-14 08:15:00"},
      {L"14 May 2024", L"2024-05-14 00:00:00"},
      {L"May 14, 2024", L"2024-05-14 00:00:00"},
      {L"Sept 3, 1999", L"1999-09-03 00:00:00"},
      {L"1/1/45", L"1945-01-01 00:00:00"},
      {L"13:45:10", L"1899-12-30 13:45:10"},
      {L"2024-02-29", L"2024-02-29 00:00:00"},
  };
  for (const auto& c : cases) {
    COleDateTime t;
    ASSERT_TRUE(t.ParseDateTime(c.text)) << c.text;
    EXPECT_EQ(t.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(t.Format(L"%Y-%m-%d %H:%M:%S"), c.expected) << c.text;
  }
  const wchar_t* bad[] = {L"", L"yesterday", L"2023-02-29", L"2024-13-01", L"25:00", L"13:00 PM",
                          L"2024-05-14 10:61", L"2024-05-14x", L"Foo 14, 2024"};
  for (const wchar_t* text : bad) {
    // Starts from a valid date, so the check shows that a failed parse replaces the old status.
    COleDateTime t(2024, 1, 1, 0, 0, 0);
    EXPECT_FALSE(t.ParseDateTime(text)) << text;
    EXPECT_EQ(t.GetStatus(), COleDateTime::invalid) << text;
  }
  COleDateTime t;
  EXPECT_FALSE(t.ParseDateTime(nullptr));
  ASSERT_TRUE(t.ParseDateTime(L"2024-05-14 13:45", VAR_DATEVALUEONLY));
  // The flag drops the other half of the text: the time becomes midnight here, and below the date
  // becomes day zero, which the default format then leaves out.
  EXPECT_EQ(t.Format(), L"2024-05-14");
  ASSERT_TRUE(t.ParseDateTime(L"2024-05-14 13:45", VAR_TIMEVALUEONLY));
  EXPECT_EQ(t.Format(), L"13:45:00");
}

TEST(OleDateTime, SystemTimeConversions) {
  SYSTEMTIME st{};
  st.wYear = 2024;
  st.wMonth = 2;
  st.wDay = 29;
  st.wHour = 23;
  st.wMinute = 59;
  st.wSecond = 59;
  COleDateTime t(st);
  ASSERT_EQ(t.GetStatus(), COleDateTime::valid);
  SYSTEMTIME back{};
  ASSERT_TRUE(t.GetAsSystemTime(back));
  // SYSTEMTIME counts weekdays from 0 for Sunday, one less than GetDayOfWeek.
  EXPECT_EQ(back.wDayOfWeek, 4);  // Thursday
  EXPECT_EQ(back.wSecond, 59);

  // Rounds to the nearest second, carrying into the next day.
  DATE almost = 45351.0 + 86399.6 / 86400.0;
  ASSERT_TRUE(VariantTimeToSystemTime(almost, &back));
  EXPECT_EQ(back.wMonth, 3);
  EXPECT_EQ(back.wDay, 1);
  EXPECT_EQ(back.wHour, 0);
  EXPECT_FALSE(VariantTimeToSystemTime(-700000.0, &back));
  EXPECT_FALSE(VariantTimeToSystemTime(3000000.0, &back));

  // The raw Win32 call rolls days over and reads two-digit years.
  SYSTEMTIME rolled{};
  rolled.wYear = 2023;
  rolled.wMonth = 2;
  rolled.wDay = 30;
  DATE dt = 0;
  ASSERT_TRUE(SystemTimeToVariantTime(&rolled, &dt));
  // February 2023 has 28 days, so day 30 is two days past its end. Months get no such treatment:
  // 13 fails below.
  EXPECT_EQ(COleDateTime(dt).Format(L"%Y-%m-%d"), L"2023-03-02");
  rolled.wYear = 24;
  rolled.wDay = 1;
  ASSERT_TRUE(SystemTimeToVariantTime(&rolled, &dt));
  EXPECT_EQ(COleDateTime(dt).GetYear(), 2024);
  rolled.wMonth = 13;
  EXPECT_FALSE(SystemTimeToVariantTime(&rolled, &dt));

  SYSTEMTIME now{};
  GetLocalTime(&now);
  EXPECT_GE(now.wYear, 2024);
  EXPECT_EQ(COleDateTime::GetCurrentTime().GetStatus(), COleDateTime::valid);
}

TEST(OleDateTime, FromVariants) {
  EXPECT_EQ(COleDateTime(_variant_t(L"2024-05-14")).GetDay(), 14);
  EXPECT_EQ(COleDateTime(_variant_t(45426.5, VT_DATE)).GetHour(), 12);
  EXPECT_EQ(COleDateTime(_variant_t(L"not a date")).GetStatus(), COleDateTime::invalid);
  // 2024-05-14 is DATE 45426, and as it has no time of day its text is the date alone.
  COleVariant v(COleDateTime(2024, 5, 14, 0, 0, 0));
  EXPECT_EQ(v.vt, VT_DATE);
  EXPECT_DOUBLE_EQ(v.date, 45426.0);
  v.ChangeType(VT_BSTR);
  EXPECT_STREQ(v.bstrVal, L"2024-05-14");
}

TEST(Time, PartsFormatAndArithmetic) {
  // POSIX zone text counts hours west of Greenwich, so CET-1 is one hour ahead of UTC. Summer time
  // runs from the last Sunday of March to the last Sunday of October.
  ZoneGuard zone("CET-1CEST,M3.5.0,M10.5.0/3");
  CTime t(2024, 2, 29, 13, 5, 0);
  // 1709211900 is 13:05 in UTC; 13:05 in this zone comes one hour earlier.
  EXPECT_EQ(t.GetTime(), 1709211900 - 3600);
  EXPECT_EQ(t.GetYear(), 2024);
  EXPECT_EQ(t.GetMonth(), 2);
  EXPECT_EQ(t.GetDay(), 29);
  EXPECT_EQ(t.GetHour(), 13);
  EXPECT_EQ(t.GetDayOfWeek(), 5);  // Thursday
  EXPECT_EQ(t.Format(L"%Y-%m-%d %H:%M:%S %z"), L"2024-02-29 13:05:00 +0100");
  EXPECT_EQ(t.FormatGmt(L"%Y-%m-%d %H:%M"), L"2024-02-29 12:05");
  EXPECT_EQ(CTime(2024, 7, 1, 12, 0, 0).Format(L"%H %Z"), L"12 CEST");

  CTime next = t + CTimeSpan(1, 0, 0, 0);
  EXPECT_EQ(next.Format(L"%d.%m."), L"01.03.");
  // Across the change to summer time a calendar day has 23 hours.
  CTimeSpan day = CTime(2024, 3, 31, 12, 0, 0) - CTime(2024, 3, 30, 12, 0, 0);
  EXPECT_EQ(day.GetTotalHours(), 23);
  CTimeSpan span = CTime(2024, 3, 2, 1, 2, 3) - t;
  EXPECT_EQ(span.Format(L"%D days %H:%M:%S"), L"1 days 11:57:03");
  // The span is 35:57:03, and the three seconds are cut off: 35 * 60 + 57 = 2157 minutes.
  EXPECT_EQ(span.GetTotalMinutes(), 36 * 60 - 3);
  EXPECT_TRUE(next > t);

  EXPECT_EQ(CTime(2023, 2, 29, 0, 0, 0).Format(L"%m-%d"), L"03-01");  // rolls over
  // Only the day rolls over; a month of 13 or a year before the supported range gives -1.
  EXPECT_EQ(CTime(2024, 13, 1, 0, 0, 0).GetTime(), -1);
  EXPECT_EQ(CTime(1800, 1, 1, 0, 0, 0).GetTime(), -1);

  SYSTEMTIME st{};
  ASSERT_TRUE(t.GetAsSystemTime(st));
  EXPECT_EQ(st.wHour, 13);
  EXPECT_EQ(CTime(st).GetTime(), t.GetTime());
  FILETIME ft{};
  // FILETIME counts steps of 100 nanoseconds from 1601, and 11644473600 is the number of seconds
  // from then to 1970. The 64-bit count is split into two halves of 32 bits.
  const unsigned long long ticks = (1709211900ULL + 11644473600ULL) * 10000000ULL;
  ft.dwLowDateTime = static_cast<DWORD>(ticks);
  ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  EXPECT_EQ(CTime(ft).GetTime(), 1709211900);
  // The same moment read in local time, one hour after its 13:05 in UTC.
  EXPECT_EQ(COleDateTime(static_cast<__time64_t>(1709211900)).Format(L"%H:%M"), L"14:05");
}

}  // namespace
