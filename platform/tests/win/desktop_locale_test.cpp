// The desktop's locale and the program's numbers: Qt's application takes the
// desktop's locale (LANG, LC_ALL) as it is made; the layer gives the C library
// back its "C" numbers at once, so that what the libraries we link read and
// write keeps the point. These cases run on a C, a German and a Russian
// desktop (the test program's locale runs).
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "afxstr.h"
#include "mfclayer.h"
#include "win/crt.h"

namespace {

TEST(DesktopLocale, TheApplicationLeavesTheCLibrarysNumbersInC) {
  port::qt::EnsureApplication();
  ASSERT_NE(QCoreApplication::instance(), nullptr);
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  EXPECT_DOUBLE_EQ(std::strtod("12.5", nullptr), 12.5);
  char written[32];
  std::snprintf(written, sizeof written, "%.2f", 12.5);
  EXPECT_STREQ(written, "12.50");
  // The desktop's characters stay: a UTF-8 desktop still converts its texts.
  const char* desktop = std::getenv("LC_ALL");
  if (desktop && std::strstr(desktop, "UTF-8")) {
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(ctype, nullptr);
    EXPECT_NE(std::string(ctype), "C") << "the desktop's characters were dropped";
  }
}

// The program's own readers and writers never depend on the C library's
// locale, not even while something sets it to a decimal comma.
TEST(DesktopLocale, ProgramNumbersKeepThePointUnderACommaLocale) {
  port::qt::EnsureApplication();
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  const struct Case {
    const wchar_t* text;
    double value;
    size_t used;
  } cases[] = {{L"12.5", 12.5, 4}, {L"  -0.25e2x", -25.0, 9}, {L"12,5", 12.0, 2}, {L"1e", 1.0, 1}};
  for (const Case& c : cases) {
    wchar_t* end = nullptr;
    EXPECT_DOUBLE_EQ(MsvcWcstod(c.text, &end), c.value) << c.text;
    EXPECT_EQ(static_cast<size_t>(end - c.text), c.used) << c.text;
    EXPECT_DOUBLE_EQ(_wtof(c.text), c.value) << c.text;
  }
  EXPECT_DOUBLE_EQ(atof_msvc("3.75"), 3.75);
  EXPECT_EQ(port::PointFormat(L"%.3f", 2.5), CString(L"2.500"));
  std::setlocale(LC_NUMERIC, before.c_str());
  if (!comma) GTEST_SKIP() << "no German locale installed: the point forms were read in C only";
}

}  // namespace
