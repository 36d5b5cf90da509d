#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <thread>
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

// The decimal mark of the program's own setting: every floating-point
// conversion writes it, in both of the engine's paths (plain conversions and
// those with flags or a width), and nothing else changes (no grouping, the
// integers, the texts). A writer's point scope gives the point back on its
// own thread only.
TEST(CStringFormat, FloatingPointFollowsTheDecimalMarkSetting) {
  struct MarkCase {
    const wchar_t* szFormat;
    double dbValue;
    const wchar_t* szComma;
  } cases[] = {{L"%g", 2.5, L"2,5"},          {L"%.2f", 1234567.5, L"1234567,50"}, {L"%8.2f|", -1.5, L"   -1,50|"},
               {L"%e", 12.5, L"1,250000e+01"}, {L"%.0f", 2.5, L"2"},                {L"%#.0f", 2.0, L"2,"},
               {L"%+g%%", 0.25, L"+0,25%"},    {L"%-6.1f|", 0.05, L"0,1   |"},      {L"%g", 1e20, L"1e+20"}};
  port::SetDecimalMark(L',');
  for (const auto& c : cases) {
    CString s;
    s.Format(c.szFormat, c.dbValue);
    EXPECT_EQ(CString(c.szComma), s) << CStringA(c.szFormat).GetString();
    EXPECT_EQ(port::PointFormat(c.szFormat, c.dbValue).Find(L','), -1) << CStringA(c.szFormat).GetString();
  }
  CString s;
  s.Format(L"%d|%s|%.1f", 1234, L"1.5", 1.25);
  EXPECT_EQ(CString(L"1234|1.5|1,2"), s);
  s.AppendFormat(L";%g", 0.5);
  EXPECT_EQ(CString(L"1234|1.5|1,2;0,5"), s);
  EXPECT_EQ(port::DecimalMark(), L',');
  CString szOtherThread;
  {
    const port::PointNumbers points;
    const port::PointNumbers nested;
    s.Format(L"%.2f", 1.5);
    EXPECT_EQ(CString(L"1.50"), s);
    EXPECT_EQ(port::DecimalMark(), L'.');
    EXPECT_EQ(port::LanguageDecimalMark(), L',');
    std::thread other([&] { szOtherThread.Format(L"%.2f", 1.5); });
    other.join();
  }
  EXPECT_EQ(CString(L"1,50"), szOtherThread);
  s.Format(L"%.2f", 1.5);
  EXPECT_EQ(CString(L"1,50"), s);
  port::SetDecimalMark(L'.');
  s.Format(L"%.2f", 1.5);
  EXPECT_EQ(CString(L"1.50"), s);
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

// Texts short enough to be kept inside the object and longer ones behave
// alike: every edit below is checked against the same edit of a standard
// string, from lengths on both sides of the inline limit to lengths that
// cross it either way.
std::wstring Letters(size_t n, wchar_t first = L'a') {
  std::wstring s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<wchar_t>(first + i % 26));
  return s;
}

struct EditCase {
  const char* name;
  void (*edit)(CString&);
  void (*expected)(std::wstring&);
};

const EditCase kEdits[] = {
    {"append a character", [](CString& s) { s += L'#'; }, [](std::wstring& s) { s += L'#'; }},
    {"append a long text", [](CString& s) { s += Letters(9, L'A').c_str(); },
     [](std::wstring& s) { s += Letters(9, L'A'); }},
    {"append itself", [](CString& s) { s += s; }, [](std::wstring& s) { s += std::wstring(s); }},
    {"append its own tail",
     [](CString& s) { s += s.GetString() + s.GetLength() / 2; },
     [](std::wstring& s) { s += s.substr(s.size() / 2); }},
    {"assign its own tail", [](CString& s) { s = s.GetString() + s.GetLength() / 2; },
     [](std::wstring& s) { s = s.substr(s.size() / 2); }},
    {"assign itself", [](CString& s) { s = static_cast<const CString&>(s); }, [](std::wstring&) {}},
    {"move into itself", [](CString& s) { s = std::move(s); }, [](std::wstring&) {}},
    {"insert a text in the middle", [](CString& s) { s.Insert(s.GetLength() / 2, L"<ins>"); },
     [](std::wstring& s) { s.insert(s.size() / 2, L"<ins>"); }},
    {"insert a NUL", [](CString& s) { s.Insert(1, L'\0'); },
     [](std::wstring& s) { s.insert(std::min<size_t>(1, s.size()), 1, L'\0'); }},
    {"insert its own text", [](CString& s) { s.Insert(0, s.GetString()); },
     [](std::wstring& s) { s.insert(0, std::wstring(s)); }},
    {"replace a letter by a longer text", [](CString& s) { s.Replace(L"b", L"bbbbbbbbb"); },
     [](std::wstring& s) {
       for (size_t at = s.find(L'b'); at != std::wstring::npos; at = s.find(L'b', at + 9)) s.replace(at, 1, L"bbbbbbbbb");
     }},
    {"replace letters by nothing", [](CString& s) { s.Replace(L"a", L""); },
     [](std::wstring& s) { s.erase(std::remove(s.begin(), s.end(), L'a'), s.end()); }},
    {"delete the first half", [](CString& s) { s.Delete(0, s.GetLength() / 2); },
     [](std::wstring& s) { s.erase(0, s.size() / 2); }},
    {"trim both ends", [](CString& s) { s.Trim(L"ab"); },
     [](std::wstring& s) {
       const size_t first = s.find_first_not_of(L"ab");
       s = first == std::wstring::npos ? std::wstring() : s.substr(first, s.find_last_not_of(L"ab") - first + 1);
     }},
    {"grow through the buffer and release",
     [](CString& s) {
       const int n = s.GetLength();
       wchar_t* p = s.GetBuffer(n + 9);
       for (int i = 0; i < 9; ++i) p[n + i] = L'0' + i;
       s.ReleaseBuffer(n + 9);
     },
     [](std::wstring& s) { s += L"012345678"; }},
    {"cut through the buffer",
     [](CString& s) {
       wchar_t* p = s.GetBuffer(20);
       p[std::min(s.GetLength(), 3)] = 0;
       s.ReleaseBuffer();
     },
     [](std::wstring& s) { s.resize(std::min<size_t>(s.size(), 3)); }},
    {"set the length", [](CString& s) { s.GetBufferSetLength(8)[0] = L'Z'; },
     [](std::wstring& s) {
       s.resize(8, L'\0');
       s[0] = L'Z';
     }},
    {"format a longer text", [](CString& s) { s.Format(L"%s|%d", static_cast<const wchar_t*>(s), 12345); },
     [](std::wstring& s) { s += L"|12345"; }},
    {"append a format", [](CString& s) { s.AppendFormat(L"%05d", 42); }, [](std::wstring& s) { s += L"00042"; }},
    {"free the extra room", [](CString& s) {
       s.Preallocate(64);
       s.FreeExtra();
     },
     [](std::wstring&) {}},
    {"grow, cut and free the room", [](CString& s) {
       s += Letters(20, L'A').c_str();
       s.Truncate(3);
       s.FreeExtra();
       s += L'!';
     },
     [](std::wstring& s) { s = (s + Letters(20, L'A')).substr(0, 3) + L'!'; }},
    {"truncate and empty then append", [](CString& s) {
       s.Truncate(2);
       s.Empty();
       s += L"x";
     },
     [](std::wstring& s) { s = L"x"; }},
};

TEST(CStringStorage, EditsAcrossTheInlineLimitMatchAStandardString) {
  constexpr size_t kLimit = CString::kInline;
  for (size_t nLength : {size_t{0}, size_t{1}, kLimit - 1, kLimit, kLimit + 1, 2 * kLimit, 5 * kLimit}) {
    for (const EditCase& c : kEdits) {
      SCOPED_TRACE(testing::Message() << c.name << ", length " << nLength);
      std::wstring expected = Letters(nLength);
      CString text(expected.c_str());
      c.edit(text);
      c.expected(expected);
      ASSERT_EQ(expected.size(), static_cast<size_t>(text.GetLength()));
      EXPECT_EQ(expected, std::wstring(text.view()));
      EXPECT_EQ(L'\0', text.GetString()[text.GetLength()]);  // always terminated
      // A copy, a moved text and the emptied source are whole texts too.
      CString copy(text);
      EXPECT_EQ(expected, copy.str());
      CString moved(std::move(copy));
      EXPECT_EQ(expected, moved.str());
      EXPECT_TRUE(copy.IsEmpty());
      EXPECT_EQ(L'\0', copy.GetString()[0]);
      copy += L"again";
      EXPECT_EQ(CString(L"again"), copy);
    }
  }
}

TEST(CStringStorage, AssignmentsBetweenShortAndLongTexts) {
  const CString shortText(L"abc"), longText(Letters(40).c_str());
  struct Case {
    const CString& from;
    const CString& to;
  } cases[] = {{shortText, longText}, {longText, shortText}, {longText, longText}, {shortText, shortText}};
  for (const Case& c : cases) {
    CString copied(c.from), moved(c.from);
    copied = c.to;
    EXPECT_EQ(c.to, copied);
    CString source(c.to);
    moved = std::move(source);
    EXPECT_EQ(c.to, moved);
    EXPECT_TRUE(source.IsEmpty());
    source = c.from;  // a moved-from text takes a value again
    EXPECT_EQ(c.from, source);
  }
  // Texts in containers keep their characters when the container moves them.
  std::vector<CString> texts;
  for (int i = 0; i < 50; ++i) texts.emplace_back(Letters(static_cast<size_t>(i)).c_str());
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Letters(static_cast<size_t>(i)), texts[static_cast<size_t>(i)].str());
  // Embedded NULs count in the length and in equality, as before.
  const CString withNul(L"ab\0cd", 5);
  EXPECT_EQ(5, withNul.GetLength());
  EXPECT_NE(CString(L"ab"), withNul);
  EXPECT_EQ(withNul, CString(withNul));
}
