/*
 * Pins down how number texts are read and written under the display's decimal mark, and then
 * checks small helpers for rounding, interpolation, hours of the year and room numbers. The mark
 * is state shared by the whole process: SetNumberDisplayLocale sets it, and __tstof and the
 * formatters follow it without being passed it. Tests that depend on the mark therefore choose a
 * language first and go back to a point language at the end, or the next test would start in the
 * wrong mode. The helper tests further down pass their own inputs, and the room count needs a live
 * CProject.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <memory>

#include "Numbers.h"
#include "Project.h"

namespace {

// Switches the display to a language and back to the point afterwards.
class DisplayLocale {
 public:
  explicit DisplayLocale(const wchar_t* szCode) { SetNumberDisplayLocale(szCode); }
  // Goes to en-US, not to the language set before, so nested objects would not restore the outer
  // one. It also runs when a failed ASSERT leaves the test early.
  ~DisplayLocale() { SetNumberDisplayLocale(L"en-US"); }
};

struct ParseCase {
  const wchar_t* szText;
  double dbExpected;
};

// One comma and no point is a decimal comma in every display mode; with both
// marks the later one is the decimal mark.
TEST(Tstof, DecimalMarkIsReadAlikeInEveryDisplayMode) {
  // "1,234" is left out on purpose: it depends on the mode, 1234 with the point and 1.234 with the
  // comma. A text without digits reads as 0.
  const ParseCase cases[] = {{L"2,5", 2.5},       {L"2.5", 2.5},   {L"1,234.5", 1234.5}, {L"1.234,5", 1234.5},
                             {L"2,", 2},          {L",5", 0.5},    {L"", 0},             {L"-0,5", -0.5},
                             {L"abc", 0},         {L"28", 28},     {L"-1,234.25", -1234.25}};
  for (const wchar_t* szCode : {L"en-US", L"de-DE", L"ru-RU"}) {
    DisplayLocale locale(szCode);
    for (const ParseCase& c : cases)
      EXPECT_DOUBLE_EQ(__tstof(c.szText), c.dbExpected)
          << CStringA(szCode).GetString() << " " << CStringA(c.szText).GetString();
  }
}

// Point mode keeps reading the thousands separators that the display writes:
// several commas, or one before exactly three final digits.
TEST(Tstof, PointModeReadsTheDisplaysThousandsGroups) {
  DisplayLocale locale(L"en-US");
  ASSERT_FALSE(IsEuropeNumberMode());
  // Three final digits alone do not make a group: "1234,567" has four digits before the comma, so
  // the comma is decimal. Reading stops at the first character that cannot belong to the number,
  // which makes "1.234.5" 1.234 and " 12abc" 12.
  const ParseCase cases[] = {{L"1,234,567", 1234567}, {L"1,234", 1234},   {L"-123,456", -123456},
                             {L"12,5", 12.5},         {L"1,2345", 1.2345}, {L"1234,567", 1234.567},
                             {L" 12abc", 12},         {L"2.5e3", 2500},   {L"1.234.5", 1.234}};
  for (const ParseCase& c : cases) EXPECT_DOUBLE_EQ(__tstof(c.szText), c.dbExpected) << CStringA(c.szText).GetString();
}

TEST(Tstof, CommaModeReadsSeveralPointsAsGrouping) {
  DisplayLocale locale(L"ru-RU");
  ASSERT_TRUE(IsEuropeNumberMode());
  // A single point is still decimal here; only repeated points group.
  const ParseCase cases[] = {{L"1.5", 1.5}, {L"1.234.567", 1234567}, {L"-0,75", -0.75}, {L"1,234", 1.234}, {L"12", 12}};
  for (const ParseCase& c : cases) EXPECT_DOUBLE_EQ(__tstof(c.szText), c.dbExpected) << CStringA(c.szText).GetString();
}

TEST(Tstof, ReadsBackWhatTheFormattersWrite) {
  // The values need at most six significant digits. FormatLargeNumber writes a longer double such
  // as 1234567.5 as 1.23457e+06, which could not read back equal.
  const double values[] = {0, 0.29, 1.5, -0.5, 1234.5, 1000000, -123456, 12.7};
  for (const wchar_t* szCode : {L"en-US", L"de-DE"}) {
    DisplayLocale locale(szCode);
    for (double v : values) {
      EXPECT_DOUBLE_EQ(__tstof(ToString(v)), v) << CStringA(szCode).GetString() << " " << v;
      EXPECT_DOUBLE_EQ(__tstof(FormatLargeNumber(v)), v) << CStringA(szCode).GetString() << " " << v;
      EXPECT_DOUBLE_EQ(__tstof(ToStringNoComma(v)), v) << CStringA(szCode).GetString() << " " << v;
      // Two decimals are kept, so the result may differ by half of the last one.
      EXPECT_NEAR(__tstof(ToStringBit(v, 2)), v, 0.005);
      // The cast picks the int overload and drops the decimals, so 0.29 and -0.5 both become 0.
      EXPECT_DOUBLE_EQ(__tstof(FormatLargeNumber(static_cast<int>(v))), static_cast<int>(v));
    }
  }
}

// The language's decimal mark is the platform's: every number the program
// formats shows it, a writer's point scope and the point forms keep the point,
// and the process locale never changes.
TEST(NumberDisplay, LanguageSetsTheMarkOfEveryFormattedNumber) {
  // With nullptr setlocale only asks. The text is copied because a later setlocale call may
  // overwrite the buffer it returned.
  const char* szBefore = std::setlocale(LC_NUMERIC, nullptr);
  std::string before = szBefore ? szBefore : "";
  {
    DisplayLocale locale(L"de-DE");
    EXPECT_EQ(ToString(1.5), CString(L"1,5"));
    EXPECT_EQ(ToStringNoComma(1.5), CString(L"1.5"));
    CString szShown;
    szShown.Format(L"%.2f", 1.5);
    EXPECT_EQ(szShown, CString(L"1,50"));
    EXPECT_EQ(port::PointFormat(L"%.2f", 1.5), CString(L"1.50"));
    // No thousands separators are written in the comma language, while the point scope below
    // groups the same number.
    EXPECT_EQ(FormatLargeNumber(1234567), CString(L"1234567"));
    EXPECT_EQ(FormatLargeNumber(1234.5), CString(L"1234,5"));
    EXPECT_EQ(ToStringBit(2.5, 2), CString(L"2,50"));
    EXPECT_EQ(ToDisplayNumber(L"0.7"), CString(L"0,7"));
    EXPECT_EQ(ToPointNumber(L"0,7"), CString(L"0.7"));
    EXPECT_EQ(ToPointNumber(L"1,234.5"), CString(L"1,234.5"));  // not one number in the mark: kept
    EXPECT_EQ(TranslateWTokW(L"2500"), CString(L"2.5"));          // the rows keep their kW text
    {
      const port::PointNumbers points;  // a file's writer
      EXPECT_FALSE(IsEuropeNumberMode());
      EXPECT_EQ(ToString(1.5), CString(L"1.5"));
      EXPECT_EQ(ToDisplayNumber(L"0.7"), CString(L"0.7"));
      EXPECT_EQ(FormatLargeNumber(1234567), CString(L"1,234,567"));
    }
    // The end of the point scope gives the language's mark back.
    EXPECT_TRUE(IsEuropeNumberMode());
  }
  EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), before);
  EXPECT_EQ(ToString(1.5), CString(L"1.5"));
  EXPECT_EQ(ToPointNumber(L"0,7"), CString(L"0,7"));  // the point's language groups with the comma
}

// Only the decimals of a text take the language's mark: a point between two
// digits of a number that has one point. Positions and dates with several
// points, points beside letters, and model names keep theirs; a writer's
// point scope does not change what a person reads.
TEST(NumberDisplay, OnlyRealDecimalsTakeTheLanguagesMark) {
  const struct {
    const wchar_t* szText;
    const wchar_t* szComma;  // German and Russian
  } cases[] = {
      {L"2 x 0.75 mm\u00B2", L"2 x 0,75 mm\u00B2"},
      {L"2 x 0.75 mm\u00B2 shielded PQE", L"2 x 0,75 mm\u00B2 shielded PQE"},
      {L"\u00D819.05", L"\u00D819,05"},
      {L"0.5-1.5", L"0,5-1,5"},
      {L"-3.25", L"-3,25"},
      {L"1.2.3", L"1.2.3"},
      {L"12.03.2026", L"12.03.2026"},
      {L"No. 5", L"No. 5"},
      {L"No.5", L"No.5"},
      {L"Fig. 2.", L"Fig. 2."},
      {L"VXK-52T/RM", L"VXK-52T/RM"},
      {L"X1X2", L"X1X2"},
      {L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CStringA(c.szText).GetString());
    // In the point language every text stays as it is.
    EXPECT_EQ(ShownDecimals(c.szText), CString(c.szText));
    EXPECT_EQ(ToDisplayNumber(CString(c.szText)), CString(c.szText));
    for (const wchar_t* szCode : {L"de-DE", L"ru-RU"}) {
      DisplayLocale locale(szCode);
      EXPECT_EQ(ShownDecimals(c.szText), CString(c.szComma));
      EXPECT_EQ(ToDisplayNumber(CString(c.szText)), CString(c.szComma));
      // From here to the end of the iteration the two functions part: ToDisplayNumber follows the
      // point scope, ShownDecimals still follows the language.
      const port::PointNumbers points;
      EXPECT_EQ(ShownDecimals(c.szText), CString(c.szComma));
      EXPECT_EQ(ToDisplayNumber(CString(c.szText)), CString(c.szText));
    }
  }
}

TEST(NumberDisplay, LocaleCodesOfTheLanguageTable) {
  // The region counts as well as the language: de_DE and es-ES take the comma, de-CH and es-MX the
  // point. An unknown code falls back to the point.
  struct {
    const wchar_t* szCode;
    bool bComma;
  } cases[] = {{L"en", false},    {L"en-US", false}, {L"ru-RU", true},       {L"rus", true},
               {L"Russian", true}, {L"de_DE.UTF-8", true}, {L"de-CH", false}, {L"es-MX", false},
               {L"es-ES", true},   {L"zh-CN", false}, {L"xx", false}};
  for (const auto& c : cases) {
    SetNumberDisplayLocale(c.szCode);
    EXPECT_EQ(IsEuropeNumberMode(), c.bComma) << CStringA(c.szCode).GetString();
  }
  // The loop sets the language without a DisplayLocale, so it is put back by hand.
  SetNumberDisplayLocale(L"en");
}

TEST(FormatLargeNumber, GroupsInPointMode) {
  DisplayLocale locale(L"en");
  // The sign is not counted as a digit, so -123 gets no separator.
  struct {
    int n;
    const wchar_t* sz;
  } ints[] = {{1234567, L"1,234,567"}, {123, L"123"}, {0, L"0"}, {-123456, L"-123,456"}, {-123, L"-123"}, {1000, L"1,000"}};
  for (const auto& c : ints) EXPECT_EQ(FormatLargeNumber(c.n), CString(c.sz));
  struct {
    double db;
    const wchar_t* sz;
  } doubles[] = {{1234.5, L"1,234.5"}, {1000000, L"1,000,000"}, {0.5, L"0.5"}, {-0.5, L"-0.5"},
                 {1234.05, L"1,234.05"}, {1234567.5, L"1.23457e+06"}};
  for (const auto& c : doubles) EXPECT_EQ(FormatLargeNumber(c.db), CString(c.sz));
}

TEST(NumberFormat, SmallFormatters) {
  DisplayLocale locale(L"en");
  EXPECT_EQ(ToStringBit(2.5, 2), CString(L"2.50"));
  EXPECT_EQ(ToString(7), CString(L"7"));
  EXPECT_EQ(TranslateWTokW(L"2800"), CString(L"2.8"));
  EXPECT_DOUBLE_EQ(FormatDouble_2(1.239), 1.23);
  EXPECT_DOUBLE_EQ(FormatDouble_2(-1.239), -1.23);
  // Decimals are cut toward zero, not rounded. In binary 0.29 * 100 falls just below 29 and 1.15 *
  // 100 just below 115, so a plain cut would give 0.28 and 1.14.
  EXPECT_DOUBLE_EQ(FormatDouble_2(0.29), 0.29);
  EXPECT_DOUBLE_EQ(FormatDouble_2(1.15), 1.15);
  EXPECT_DOUBLE_EQ(FormatDouble_2(2.999), 2.99);
  EXPECT_EQ(IsEqualNoCase(L"Abc", L"aBC"), 1);
  EXPECT_EQ(IsEqualNoCase(L"Abc", L"aBd"), 0);
  CStringArray arr;
  arr.Add(L"a");
  arr.Add(L"B");
  // Unlike IsEqualNoCase, this search heeds upper and lower case.
  EXPECT_EQ(IsHaveAr(L"B", arr), 1);
  EXPECT_EQ(IsHaveAr(L"b", arr), 0);
}

TEST(ToChar, NeverOverflowsItsBuffer) {
  // The caller owns the returned array and frees it with delete[].
  std::unique_ptr<char[]> p(ToChar(L"Caf\u00E9"));
  EXPECT_STREQ(p.get(), "Caf\xE9");
  CString szLong(L'x', 1000);
  std::unique_ptr<char[]> q(ToChar(szLong));
  // A longer text is cut to 259 characters, with the terminator after them.
  EXPECT_EQ(std::strlen(q.get()), 259u);
}

TEST(Interpolation, ChaZhiAndBewteen) {
  EXPECT_DOUBLE_EQ(ChaZhi(0, 0, 10, 100, 5), 50);
  // Beyond the two points the line is carried on: 20 is twice 10, so 200.
  EXPECT_DOUBLE_EQ(ChaZhi(0, 0, 10, 100, 20), 200);
  // Both points share x = 3; the first y is returned instead of dividing by zero.
  EXPECT_DOUBLE_EQ(ChaZhi(3, 7, 3, 9, 100), 7);

  auto list = [](std::initializer_list<double> values) {
    CArray<double, double> arr;
    for (double v : values) arr.Add(v);
    return arr;
  };
  CArray<double, double> arr = list({10, 0, 20});
  double lo = 99, hi = 99;
  // Sorts the caller's array in place, then gives the neighbours of 5, which are 0 and 10.
  Bewteen(5, arr, lo, hi);
  EXPECT_EQ(arr[0], 0);
  EXPECT_EQ(arr[1], 10);
  EXPECT_EQ(arr[2], 20);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 10);
  // Close enough to the element 10 to count as a hit: both bounds become the value asked for, not
  // the element.
  Bewteen(10.0005, arr, lo, hi);
  EXPECT_EQ(lo, 10.0005);
  EXPECT_EQ(hi, 10.0005);
  // Outside the list both bounds are the nearest end.
  Bewteen(-5, arr, lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
  Bewteen(25, arr, lo, hi);
  EXPECT_EQ(lo, 20);
  EXPECT_EQ(hi, 20);
  CArray<double, double> one = list({7});
  // With this single element the bounds stay as passed in, whereas an empty list sets both to -1.
  lo = 1, hi = 2;
  Bewteen(7, one, lo, hi);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 2);
  CArray<double, double> none;
  Bewteen(7, none, lo, hi);
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, -1);
}

TEST(GetDay, HourOfTheYear) {
  int nHour = -1;
  EXPECT_EQ(GetDay(1, 1, nHour), 1);
  EXPECT_EQ(nHour, 0);
  EXPECT_EQ(GetDay(3, 1, nHour), 1);
  // January and February have 31 + 28 = 59 days, and 59 * 24 = 1416. No leap day is counted, so
  // December 31 starts at 364 * 24 = 8736.
  EXPECT_EQ(nHour, 1416);
  EXPECT_EQ(GetDay(12, 31, nHour), 1);
  EXPECT_EQ(nHour, 8736);
  EXPECT_EQ(GetDay(13, 1, nHour), 0);
  // A refused month returns 0 and leaves the hour from the call before.
  EXPECT_EQ(nHour, 8736);
}

TEST(GetNo, CountsRoomsOverAllFloors) {
  EXPECT_EQ(GetNo(nullptr), 0);
  CProject project;
  CFloor* pFirst = new CFloor;
  CFloor* pSecond = new CFloor;
  CRoom* pRooms[3] = {new CRoom, new CRoom, new CRoom};
  pFirst->m_ArrayRoom.Add(pRooms[0]);
  pFirst->m_ArrayRoom.Add(pRooms[1]);
  pSecond->m_ArrayRoom.Add(pRooms[2]);
  project.m_ArrayFloor.Add(pFirst);
  // An empty floor slot must be skipped, not followed.
  project.m_ArrayFloor.Add(nullptr);
  project.m_ArrayFloor.Add(pSecond);
  EXPECT_EQ(GetNo(pRooms[0]), 1);
  // Numbering starts at 1 and runs on across floors: two rooms on the first, so this one is 3. A
  // room on no floor gives 0.
  EXPECT_EQ(GetNo(pRooms[2]), 3);
  CRoom stranger;
  EXPECT_EQ(GetNo(&stranger), 0);
}

}  // namespace
