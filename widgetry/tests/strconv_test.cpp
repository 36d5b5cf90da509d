/*
 * Checks the conversions between CString and std::string, which go through the process's ANSI code
 * page: one byte for each character in 1252, two for a Chinese character in 936.
 */
#include <gtest/gtest.h>

#include "WidgetryConv.h"
#include "win/codepage.h"

namespace {

// Restores the process code page whatever a test set.
class StrConvTest : public ::testing::Test {
 protected:
  void TearDown() override { port::SetAnsiCodePage(1252); }
};

TEST_F(StrConvTest, RoundTripsInTheAnsiCodePage) {
  EXPECT_EQ(CString2string(CString(L"")), "");
  EXPECT_EQ(string2CString(std::string()), CString(L""));
  EXPECT_EQ(CString2string(CString(L"Caf\u00e9")), "Caf\xe9");
  EXPECT_EQ(string2CString("Caf\xe9"), CString(L"Caf\u00e9"));
}

TEST_F(StrConvTest, UnmappableCharacterBecomesDefaultCharacter) {
  EXPECT_EQ(CString2string(CString(L"a\u4e2db")), "a?b");
}

TEST_F(StrConvTest, StopsAtFirstNul) {
  // The explicit length keeps all five bytes; built from the literal alone, the string would
  // already end at the NUL.
  std::string text("ab\0cd", 5);
  EXPECT_EQ(string2CString(text), CString(L"ab"));
}

TEST_F(StrConvTest, FollowsTheChosenCodePage) {
  ASSERT_TRUE(port::SetAnsiCodePage(936));
  const std::string narrow = CString2string(CString(L"\u4e2d"));
  EXPECT_EQ(narrow, "\xd6\xd0");
  EXPECT_EQ(string2CString(narrow), CString(L"\u4e2d"));
}

}  // namespace
