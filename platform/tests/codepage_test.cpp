#include <gtest/gtest.h>

#include <string>

#include "afx.h"

namespace {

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
