#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "afx.h"

namespace {

// UTF-8 through iconv, one byte of each refused sequence replaced by U+FFFD:
// what the hand-written codec must give.
std::wstring IconvUtf8ToWide(const std::string& bytes) {
  iconv_t cd = iconv_open("WCHAR_T", "UTF-8");
  std::wstring out(bytes.size() + 1, L'\0');
  char* ip = const_cast<char*>(bytes.data());
  size_t il = bytes.size();
  char* op = reinterpret_cast<char*>(out.data());
  size_t ol = out.size() * sizeof(wchar_t);
  while (il > 0) {
    if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1)) break;
    *reinterpret_cast<wchar_t*>(op) = 0xFFFD;
    op += sizeof(wchar_t);
    ol -= sizeof(wchar_t);
    ++ip;
    --il;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  out.resize(out.size() - ol / sizeof(wchar_t));
  return out;
}

std::string IconvWideToUtf8(wchar_t ch) {
  iconv_t cd = iconv_open("UTF-8", "WCHAR_T");
  char buffer[8];
  char* ip = reinterpret_cast<char*>(&ch);
  size_t il = sizeof ch;
  char* op = buffer;
  size_t ol = sizeof buffer;
  const bool ok = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1);
  iconv_close(cd);
  return ok ? std::string(buffer, sizeof buffer - ol) : std::string("\xEF\xBF\xBD");
}

TEST(Utf8Codec, DecodesAsIconvWithEachRefusedByteReplaced) {
  std::vector<std::string> inputs;
  for (unsigned a = 0; a < 256; ++a) {
    inputs.push_back(std::string(1, static_cast<char>(a)));
    for (unsigned b = 0; b < 256; ++b) inputs.push_back({static_cast<char>(a), static_cast<char>(b)});
  }
  // Three- and four-byte forms around every boundary of the well-formed ranges.
  const unsigned char trails[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
  for (unsigned a : {0xE0u, 0xE1u, 0xECu, 0xEDu, 0xEEu, 0xEFu, 0xF0u, 0xF1u, 0xF3u, 0xF4u, 0xF5u, 0xF8u})
    for (unsigned b = 0x70; b < 0xD0; ++b)
      for (unsigned char c : trails) {
        inputs.push_back({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)});
        for (unsigned char d : trails)
          inputs.push_back({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), static_cast<char>(d), 'z'});
      }
  // Mixed texts.
  uint32_t seed = 7;
  const char alphabet[] = "aZ\x80\xBF\xC2\xC3\xDF\xE0\xE2\xED\xEF\xF0\xF4\x9F\xA0\x82\xAC";
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    for (int n = 1 + static_cast<int>(seed % 12); n > 0; --n) {
      seed = seed * 1103515245 + 12345;
      text.push_back(alphabet[(seed >> 16) % (sizeof alphabet - 1)]);
    }
    inputs.push_back(text);
  }
  int failures = 0;
  for (const std::string& bytes : inputs) {
    // iconv lets some forms beyond U+10FFFF through; they are not UTF-8 (below).
    const std::wstring expected = IconvUtf8ToWide(bytes);
    if (std::any_of(expected.begin(), expected.end(), [](wchar_t c) { return static_cast<unsigned long>(c) > 0x10FFFF; }))
      continue;
    if (port::MultiByteToWide(bytes, CP_UTF8) != expected && ++failures <= 5) {
      std::string hex;
      for (unsigned char c : bytes) hex += std::to_string(c) + " ";
      ADD_FAILURE() << hex;
    }
  }
  // Forms of values beyond U+10FFFF, overlong forms and surrogates: every byte
  // is refused.
  for (const char* bytes : {"\xF4\x90\x80\x9F", "\xF5\x80\x80\x80", "\xF8\x88\x80\x80\x80", "\xC0\x80", "\xED\xA0\x80"})
    EXPECT_EQ(port::MultiByteToWide(bytes, CP_UTF8), std::wstring(std::strlen(bytes), L'\xFFFD')) << bytes;
}

TEST(Utf8Codec, EncodesAsIconvWithRefusedCharactersReplaced) {
  int failures = 0;
  auto check = [&](unsigned long cp) {
    const wchar_t ch = static_cast<wchar_t>(cp);
    if (port::WideToMultiByte(std::wstring(1, ch), CP_UTF8) != IconvWideToUtf8(ch) && ++failures <= 5)
      ADD_FAILURE() << std::hex << cp;
  };
  for (unsigned long cp = 1; cp < 0x10000; ++cp) check(cp);
  for (unsigned long cp = 0x10000; cp < 0x110000; cp += 97) check(cp);
  check(0x10FFFF);
  // Beyond Unicode there is no UTF-8 form (iconv would write one).
  for (wchar_t ch : {static_cast<wchar_t>(0x110000), static_cast<wchar_t>(0x7FFFFFFF)})
    EXPECT_EQ(port::WideToMultiByte(std::wstring(1, ch), CP_UTF8), std::string("\xEF\xBF\xBD"));
}

// Code pages 1255 and 1258 hold a letter back until they know whether a
// combining mark follows; the end of the text must release it.
// UTF-16LE units of texts: one unit per character of the basic plane, a
// surrogate pair beyond it, U+FFFD for a value no character has; read back
// whole (the replacement stays).
TEST(Utf16Codec, EncodesEachCharacterAsItsUnits) {
  const struct {
    std::wstring text;
    std::string bytes;
    std::wstring back;
  } cases[] = {
      {L"", "", L""},
      {L"A\u00e9\u4e2d", std::string("A\0\xe9\0\x2d\x4e", 6), L"A\u00e9\u4e2d"},
      {L"x\U0001F600y", std::string("x\0\x3d\xd8\x00\xdey\0", 8), L"x\U0001F600y"},
      {std::wstring(1, static_cast<wchar_t>(0x110000)) + L"z", std::string("\xfd\xffz\0", 4), L"\ufffdz"},
  };
  for (const auto& c : cases) {
    const std::string bytes = port::ToUtf16LE(c.text);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(port::FromUtf16LE(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size() / 2), c.back);
  }
}

TEST(CodePages, LettersHeldBackForCombiningMarksAreKept) {
  const struct {
    UINT cp;
    std::string bytes;
    std::wstring text;
  } cases[] = {
      {1258, "C\xE0", L"C\u00E0"},
      {1258, "Vi\xEAt", L"Vi\u00EAt"},
      {1258, "\xE2", L"\u00E2"},
      {1255, "\xF9\xEC\xE5\xED", L"\u05E9\u05DC\u05D5\u05DD"},
      {1255, "a\xE0", L"a\u05D0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cp);
    EXPECT_EQ(port::MultiByteToWide(c.bytes, c.cp), c.text);
    EXPECT_EQ(port::WideToMultiByte(c.text, c.cp), c.bytes);
    wchar_t out[16] = {};
    EXPECT_EQ(MultiByteToWideChar(c.cp, 0, c.bytes.data(), static_cast<int>(c.bytes.size()), out, 16),
              static_cast<int>(c.text.size()));
  }
  // Vietnamese letters with two marks survive the way through the code page.
  const std::wstring vietnamese = L"Vi\u1EC7t Nam \u0111\u1EB9p";
  EXPECT_EQ(port::MultiByteToWide(port::WideToMultiByte(vietnamese, 1258), 1258), vietnamese);
}

TEST(CodePages, TrailBytesBelow0x80StayInTheirCharacter) {
  // Katakana SO is 0x83 0x5C in code page 932: its second byte is a backslash.
  EXPECT_EQ(port::MultiByteToWide("\x83\x5C\\x", 932), std::wstring(L"\u30BD\\x"));
  EXPECT_EQ(port::WideToMultiByte(L"\u30BD\\x", 932), std::string("\x83\x5C\\x"));
  EXPECT_EQ(port::MultiByteToWide("C:\\dir\\a~b", 932), std::wstring(L"C:\\dir\\a~b"));
  EXPECT_EQ(port::WideToMultiByte(L"C:\\dir\\a~b", 932), std::string("C:\\dir\\a~b"));
  // A byte the code page refuses keeps its value; the letter before it is kept.
  EXPECT_EQ(port::MultiByteToWide("\xE0\x81", 1258), std::wstring(L"\u00E0\u0081"));
}

// Every byte of code page 1252 decodes as iconv decodes it; the five bytes
// iconv refuses keep their value, and all come back as the same byte.
TEST(CodePages, Cp1252DecodesAsIconvAndRoundTrips) {
  iconv_t cd = iconv_open("WCHAR_T", "CP1252");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (unsigned b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    char in = static_cast<char>(b);
    char* ip = &in;
    size_t il = 1;
    wchar_t expected = 0;
    char* op = reinterpret_cast<char*>(&expected);
    size_t ol = sizeof expected;
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) expected = static_cast<wchar_t>(b);
    const std::string byte(1, in);
    EXPECT_EQ(port::MultiByteToWide(byte, 1252), std::wstring(1, expected));
    EXPECT_EQ(port::WideToMultiByte(std::wstring(1, expected), 1252), byte);
  }
  iconv_close(cd);
}

TEST(CodePages, ThreadsConvertAtTheSameTime) {
  const std::wstring text = L"\u4E2D\u6587 ABC \u6587\u5B57";
  const std::string bytes = port::WideToMultiByte(text, 936);
  ASSERT_EQ(port::MultiByteToWide(bytes, 936), text);
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        if (port::MultiByteToWide(bytes, 936) != text) ++wrong[t];
        if (port::WideToMultiByte(text, 936) != bytes) ++wrong[t];
      }
    });
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(wrong[t], 0);
}

class CodePageTest : public ::testing::Test {
 protected:
  void TearDown() override { port::SetAnsiCodePage(1252); }
};

TEST_F(CodePageTest, RoundTripsThroughTheAnsiCodePage) {
  const std::wstring text = L"Caf\u00e9 \u20ac 5";
  std::string bytes = port::WideToMultiByte(text, CP_ACP);
  EXPECT_EQ(std::string("Caf\xe9 \x80 5"), bytes);
  EXPECT_EQ(text, port::MultiByteToWide(bytes, CP_ACP));
}

TEST_F(CodePageTest, UsesTheDefaultCharacterForWhatTheCodePageCannotHold) {
  const wchar_t* text = L"\u4e2d1";
  BOOL usedDefault = FALSE;
  char out[16] = {};
  int n = WideCharToMultiByte(CP_ACP, 0, text, -1, out, sizeof out, "#", &usedDefault);
  EXPECT_EQ(3, n);  // '#', '1' and the terminator
  EXPECT_STREQ("#1", out);
  EXPECT_TRUE(usedDefault);

  ASSERT_TRUE(port::SetAnsiCodePage(936));
  n = WideCharToMultiByte(CP_THREAD_ACP, 0, text, -1, out, sizeof out, nullptr, &usedDefault);
  EXPECT_EQ(4, n);
  EXPECT_FALSE(usedDefault);
  EXPECT_EQ(std::wstring(text), port::MultiByteToWide(out, CP_ACP));
}

TEST_F(CodePageTest, SizeQueriesAndSmallBuffersBehaveAsWindows) {
  const char* utf8 = "\xc3\xa4\xe2\x82\xac";  // U+00E4 U+20AC
  EXPECT_EQ(3, MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0));
  wchar_t small[1];
  EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, 0, utf8, -1, small, 1));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  // UTF-8 refuses a default character, as Windows does
  char out[8];
  EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, 0, L"x", -1, out, 8, "?", nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  // invalid UTF-8 fails only when asked to
  EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xff", 2, nullptr, 0));
  wchar_t w[4] = {};
  EXPECT_EQ(2, MultiByteToWideChar(CP_UTF8, 0, "a\xff", 2, w, 4));
  EXPECT_EQ(L'\xfffd', w[1]);
}

TEST_F(CodePageTest, CStringConvertsNarrowTextWithTheAnsiCodePage) {
  CString s("\xe4");
  EXPECT_EQ(CString(L"\u00e4"), s);
  CStringA a(L"\u00e4\u4e2d");
  EXPECT_EQ(std::string("\xe4?"), a.str());
}

TEST(Crt, NumberParsingAsMsvc) {
  EXPECT_DOUBLE_EQ(22.4, _wtof(L"  22.4kW"));
  EXPECT_DOUBLE_EQ(0.0, _wtof(L"abc"));
  EXPECT_DOUBLE_EQ(1500.0, _wtof(L"1.5e3"));
  EXPECT_DOUBLE_EQ(2.0, _wtof(L"2,5"));  // the comma is not a decimal mark here
  EXPECT_EQ(2147483647, _wtoi(L"99999999999"));
  EXPECT_EQ(-2147483647 - 1, _wtoi(L"-99999999999"));
  EXPECT_EQ(-12, _wtoi(L" -12x"));
}

}  // namespace
