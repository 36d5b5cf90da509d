#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "afx.h"
#include "testsupport/CommaLocale.h"

namespace {

struct FormatCase {
  const wchar_t* expected;
  CString actual;
};

TEST(CStringFormat, FollowsMsvcWideConventions) {
  CString name(L"Zone");
  const char* narrow = "abc";
  CString s;
  const FormatCase cases[] = {
      {L"Zone-7", [&] { s.Format(L"%s-%d", name, 7); return s; }()},
      {L"abc|abc", [&] { s.Format(L"%S|%hs", narrow, narrow); return s; }()},
      {L"x", [&] { s.Format(L"%c", L'x'); return s; }()},
      {L"12345678901", [&] { s.Format(L"%I64d", 12345678901LL); return s; }()},
      {L"  3.14|3.1416", [&] { s.Format(L"%6.2f|%.4f", 3.14159, 3.14159); return s; }()},
      {L"[ab   ]", [&] { s.Format(L"[%-5.2s]", L"abcdef"); return s; }()},
      {L"00ff|FF", [&] { s.Format(L"%04x|%X", 255, 255); return s; }()},
      {L"100%", [&] { s.Format(L"%d%%", 100); return s; }()},
      {L"-1|4294967295", [&] { s.Format(L"%d|%u", -1, -1); return s; }()},
      {L"(null)", [&] { s.Format(L"%s", static_cast<const wchar_t*>(nullptr)); return s; }()},
      {L"  7", [&] { s.Format(L"%*d", 3, 7); return s; }()},
      {L"2.5", [&] { s.Format(L"%g", 2.5); return s; }()},
  };
  for (const auto& c : cases) EXPECT_EQ(CString(c.expected), c.actual) << c.expected;
}

// A field wider than any text needs (a hostile or broken format, e.g. from a
// translation) is refused instead of allocating billions of characters: the
// conversion is copied as it stands and its argument is used up.
// Plain conversions take a shorter path than those with flags or a width;
// both must give what printf gives in the "C" locale, digit for digit
// (rounding ties, exponents, negative zero, tiny and huge numbers).
TEST(CStringFormat, PlainNumbersMatchPrintf) {
  const double values[] = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 1.0 / 3, 2.0 / 3, 123456.5, 1234567.0,
                           999999.5, 9999995.0, 1e-5, 0.0001, 0.00012345, 1e15, 1e16, 1.7976931348623157e308,
                           5e-324, -123.456, 1e39, 1e41, 0.045, 2.675, 1.005, 100.0, 1e6, 1e-7};
  const wchar_t* wideFormats[] = {L"%g", L"%.0g", L"%.1g", L"%.3g", L"%.10g", L"%.17g", L"%f", L"%.0f", L"%.1f",
                                  L"%.2f", L"%.3f", L"%.6f", L"%e", L"%.0e", L"%.3e", L"%8.2f", L"%-8g|", L"%+g"};
  const char* narrowFormats[] = {"%g", "%.0g", "%.1g", "%.3g", "%.10g", "%.17g", "%f", "%.0f", "%.1f",
                                 "%.2f", "%.3f", "%.6f", "%e", "%.0e", "%.3e", "%8.2f", "%-8g|", "%+g"};
  for (size_t f = 0; f < std::size(wideFormats); ++f) {
    for (double v : values) {
      char expected[512];
      std::snprintf(expected, sizeof expected, narrowFormats[f], v);
      CString s;
      s.Format(wideFormats[f], v);
      EXPECT_EQ(CString(expected), s) << narrowFormats[f] << " of " << v;
    }
  }
  const long long integers[] = {0, 1, -1, 9, 10, -10, 2147483647, -2147483647 - 1, 4294967295LL, 12345678901LL};
  for (long long n : integers) {
    char expected[64];
    CString s;
    std::snprintf(expected, sizeof expected, "%d|%u|%i", static_cast<int>(n), static_cast<unsigned>(n),
                  static_cast<int>(n));
    s.Format(L"%d|%u|%i", n, n, n);
    EXPECT_EQ(CString(expected), s) << n;
  }
  CString s;
  s.Format(L"%s|%s|%ls", L"abc", CString(L"\u00D8x"), L"");
  EXPECT_EQ(CString(L"abc|\u00D8x|"), s);
}

TEST(CStringFormat, RefusesHugeWidthsAndPrecisions) {
  CString s;
  const FormatCase cases[] = {
      {L"%2000000000d|5", [&] { s.Format(L"%2000000000d|%d", 4, 5); return s; }()},
      {L"%99999999999d|5", [&] { s.Format(L"%99999999999d|%d", 4, 5); return s; }()},
      {L"%.2000000000f|5", [&] { s.Format(L"%.2000000000f|%d", 1.5, 5); return s; }()},
      {L"%*d|5", [&] { s.Format(L"%*d|%d", 2000000000, 4, 5); return s; }()},
      {L"%*d|5", [&] { s.Format(L"%*d|%d", LLONG_MIN, 4, 5); return s; }()},
      {L"%.*e|5", [&] { s.Format(L"%.*e|%d", 100000, 1.5, 5); return s; }()},
      {L"%70000s|5", [&] { s.Format(L"%70000s|%d", L"x", 5); return s; }()},
      // A precision only limits a text, so a large one stays harmless.
      {L"[abc]", [&] { s.Format(L"[%.2000000000s]", L"abc"); return s; }()},
      {L"[abc]", [&] { s.Format(L"[%.*s]", 2000000000, L"abc"); return s; }()},
      // Numbers too large for an integer conversion saturate.
      {L"9223372036854775807|-9223372036854775808|0",
       [&] { s.Format(L"%I64d|%I64d|%I64d", 1e300, -1e300, std::nan("")); return s; }()},
  };
  for (const auto& c : cases) EXPECT_EQ(CString(c.expected), c.actual) << c.expected;
  s.Format(L"%65536d", 7);
  EXPECT_EQ(65536, s.GetLength());
}

TEST(CStringFormat, NumbersKeepThePointAndWrongTypesAreConverted) {
  CString s;
  s.Format(L"%d/%.1f", 2.9, 3);
  EXPECT_EQ(CString(L"2/3.0"), s);
  s.AppendFormat(L"+%s", CString(L"x"));
  EXPECT_EQ(CString(L"2/3.0+x"), s);
}

TEST(CStringCompare, OrdinalVersusNoCase) {
  EXPECT_LT(CString(L"B").Compare(L"a"), 0);  // 'B' (0x42) < 'a' (0x61)
  EXPECT_GT(CString(L"b").CompareNoCase(L"A"), 0);
  EXPECT_EQ(0, CString(L"\u00C4pfel").CompareNoCase(L"\u00E4PFEL"));
  // UTF-16 order: a supplementary character (surrogates) sorts before U+E000.
  EXPECT_LT(CString(L"\U0001F600").Compare(L"\uE000"), 0);
}

TEST(CStringEdit, MidLeftRightAndFindFollowMfc) {
  CString s(L"Indoor unit");
  EXPECT_EQ(CString(L"Ind"), s.Left(3));
  EXPECT_EQ(CString(L""), s.Left(-1));
  EXPECT_EQ(CString(L"unit"), s.Right(4));
  EXPECT_EQ(CString(L"Indoor unit"), s.Right(99));
  EXPECT_EQ(CString(L"unit"), s.Mid(7));
  EXPECT_EQ(CString(L"door"), s.Mid(2, 4));
  EXPECT_EQ(CString(L""), s.Mid(50, 2));
  EXPECT_EQ(CString(L"Indo"), s.Mid(-3, 4));
  EXPECT_EQ(7, s.Find(L"unit"));
  EXPECT_EQ(-1, s.Find(L'o', 20));
  EXPECT_EQ(4, s.Find(L'o', 4));
  EXPECT_EQ(9, s.ReverseFind(L'i'));
  EXPECT_EQ(2, s.FindOneOf(L"dx"));
}

TEST(CStringEdit, ReplaceRemoveInsertDeleteTrim) {
  CString s(L"a,b,,c");
  EXPECT_EQ(3, s.Replace(L",", L", "));
  EXPECT_EQ(CString(L"a, b, , c"), s);
  EXPECT_EQ(3, s.Remove(L' '));
  EXPECT_EQ(CString(L"a,b,,c"), s);
  EXPECT_EQ(0, s.Replace(L"", L"x"));
  s.Insert(100, L'!');
  EXPECT_EQ(CString(L"a,b,,c!"), s);
  s.Delete(1, 100);
  EXPECT_EQ(CString(L"a"), s);

  CString t(L"  \t pipe \r\n");
  t.Trim();
  EXPECT_EQ(CString(L"pipe"), t);
  CString u(L"xxabcxy");
  u.Trim(L"xy");
  EXPECT_EQ(CString(L"abc"), u);
}

// Replacing with a text of the same length edits in place; the hits are
// still found left to right without overlapping, and a replacement is never
// searched again.
TEST(CStringEdit, ReplaceWithTextOfTheSameLength) {
  struct Case {
    const wchar_t* szText;
    const wchar_t* szOld;
    const wchar_t* szNew;
    int nCount;
    const wchar_t* szResult;
  };
  const Case cases[] = {
      {L"\u00D812.7,\u00D86.35", L"\u00D8", L"@", 2, L"@12.7,@6.35"},
      {L"aaaa", L"aa", L"ba", 2, L"baba"},
      {L"aaa", L"aa", L"ab", 1, L"aba"},
      {L"abab", L"ab", L"ba", 2, L"baba"},
      {L"xyz", L"q", L"r", 0, L"xyz"},
      {L"", L"a", L"b", 0, L""},
  };
  for (const Case& c : cases) {
    CString s(c.szText);
    EXPECT_EQ(c.nCount, s.Replace(c.szOld, c.szNew)) << c.szText;
    EXPECT_EQ(CString(c.szResult), s) << c.szText;
  }
}

TEST(CStringEdit, TokenizeSkipsEmptyTokens) {
  CString s(L";a;;b;");
  int pos = 0;
  std::vector<CString> tokens;
  for (CString t = s.Tokenize(L";", pos); pos != -1; t = s.Tokenize(L";", pos)) tokens.push_back(t);
  ASSERT_EQ(2u, tokens.size());
  EXPECT_EQ(CString(L"a"), tokens[0]);
  EXPECT_EQ(CString(L"b"), tokens[1]);
}

TEST(CStringBuffer, GetBufferAndReleaseBuffer) {
  CString s;
  wchar_t* p = s.GetBuffer(10);
  wcscpy(p, L"abc");
  s.ReleaseBuffer();
  EXPECT_EQ(3, s.GetLength());
  p = s.GetBuffer(10);
  p[1] = 0;
  s.ReleaseBuffer(2);
  EXPECT_EQ(2, s.GetLength());
}

}  // namespace

namespace {

TEST(CStringFormat, TextFieldsCountUtf16Units) {
  // U+1F600 takes two UTF-16 units, as on Windows.
  struct Case { const wchar_t* format; const wchar_t* arg; const wchar_t* expected; } cases[] = {
      {L"[%4s]", L"\U0001F600", L"[  \U0001F600]"},
      {L"[%-4s]", L"a\U0001F600", L"[a\U0001F600 ]"},
      {L"[%.2s]", L"\U0001F600b", L"[\U0001F600]"},
      {L"[%.2s]", L"a\U0001F600", L"[a]"},  // the pair is not split
      {L"[%05s]", L"ab", L"[000ab]"},        // MSVC pads texts with zeros too
  };
  for (const auto& c : cases) {
    CString s;
    s.Format(c.format, c.arg);
    EXPECT_EQ(CString(c.expected), s) << c.format;
  }
}

TEST(CStringCompare, NoCaseFoldsToLowerCase) {
  // Lowercase folding puts '_' (0x5F) before letters without case, after them with it.
  EXPECT_LT(CString(L"A").Compare(L"_"), 0);
  EXPECT_GT(CString(L"A").CompareNoCase(L"_"), 0);
  EXPECT_EQ(CString(L"Pipe_1").CompareNoCase(L"PIPE_1"), 0);
  EXPECT_NE(CString(L"Pipe_1").Compare(L"PIPE_1"), 0);
  // Without case the texts still order by their UTF-16 forms.
  EXPECT_LT(CString(L"\U0001F600").CompareNoCase(L"\uE000"), 0);
  EXPECT_LT(_wcsnicmp(L"x\U0001F600", L"X\uFF21", 2), 0);
}

TEST(CStringHash, HashesUtf16Units) {
  EXPECT_EQ(HashKeyText(L"a"), 97u);
  EXPECT_EQ(HashKeyText(L"ab"), 97u * 33 + 98);
  EXPECT_EQ(HashKeyText(L"\U0001F600"), 0xD83Du * 33 + 0xDE00u);
  EXPECT_EQ(HashKeyText(nullptr), 0u);
}

}  // namespace

namespace {

// Numbers keep the point whatever locale the process runs in, as Qt sets the
// locale from the environment at start-up.
TEST(CStringFormat, IgnoresTheProcessLocale) {
  CString s;
  double parsed = 0;
  {
    testsupport::ScopedCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma can be set";
    s.Format(L"%.2f", 1.5);
    parsed = _wtof(L"2.25");
  }
  EXPECT_EQ(CString(L"1.50"), s);
  EXPECT_DOUBLE_EQ(2.25, parsed);
}

}  // namespace

// Lists, pairs and tuples of texts compare by the texts, as the texts do
// themselves, never by where the texts are kept.
TEST(CStringOrder, ComposedComparisonsFollowTheText) {
  std::vector<CString> b{L"b"}, a{L"a"};
  std::vector<CString> a2{CString(L"a")};
  EXPECT_TRUE(a < b);
  EXPECT_FALSE(b < a);
  EXPECT_FALSE(a < a2);
  EXPECT_TRUE(a == a2);
  std::map<std::vector<CString>, int> keyed;
  keyed[{CString(L"x"), CString(L"1")}] = 1;
  EXPECT_EQ(keyed.count({CString(L"x"), CString(L"1")}), 1u);
  EXPECT_TRUE(std::make_pair(CString(L"k"), 1) < std::make_pair(CString(L"l"), 0));
  EXPECT_TRUE(std::make_tuple(CString(L"k"), CString(L"b")) > std::make_tuple(CString(L"k"), CString(L"a")));
  EXPECT_TRUE((CString(L"a") <=> L"b") < 0);
}
