// The number texts a project file brings in, as the open's checks read them:
// plain figures are read where they stand and every other text as the
// program reads a typed number, with the same findings either way (at the
// range's ends, with a sign, a point first or last, blanks, an exponent, more
// figures than a plain reading takes); a text of several numbers is named
// only for a word that is no number or figures beyond any design (a text of
// thirteen figures is read, not judged by its length).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReadChecks.h"
#include "testsupport/Text.h"

namespace read_checks_test {

using testsupport::Utf8;

const SReadRange kLoad{0, 1000, L" kW", 0};

// What a check left in the text and the line it gave ("" for none).
struct SChecked {
  std::string text;
  std::string line;
};

template <class TCheck>
SChecked Checked(const wchar_t* szText, TCheck check) {
  std::vector<CString> lines;
  CReadChecks checks(lines);
  CString szValue = szText;
  check(checks, szValue);
  EXPECT_LE(lines.size(), 1u);
  return {Utf8(szValue), lines.empty() ? std::string() : Utf8(lines[0])};
}

TEST(ReadChecksTest, NumberTextsAreTakenOrReplacedAsTheProgramReadsThem) {
  const std::string k65Figures = "1" + std::string(64, '0');
  const std::wstring w65Figures(k65Figures.begin(), k65Figures.end());
  const struct {
    const wchar_t* szText;
    SChecked expected;
  } cases[] = {
      {L"1000", {"1000", ""}},
      {L"0", {"0", ""}},
      {L"+5", {"+5", ""}},
      {L".5", {".5", ""}},
      {L"5.", {"5.", ""}},
      {L" 7 ", {" 7 ", ""}},
      {L"1e3", {"1e3", ""}},
      {L"12abc", {"12abc", ""}},  // the catalogue's own text
      {L"1000.0000001", {"1000", "U1: Cooling capacity of 1000 kW lies outside 0 to 1000 kW; 1000 kW is used."}},
      {L"-0.5", {"0", "U1: Cooling capacity of -0.5 kW lies outside 0 to 1000 kW; 0 kW is used."}},
      {L"-+5", {"-+5", ""}},  // no number, and none beyond a design
      {L"1e4", {"1e4", ""}},  // an exponent makes no typed number
      {L"1e13", {"", "U1: Cooling capacity \"1e13\" is no number; it was left empty."}},
      {w65Figures.c_str(), {"1000", "U1: Cooling capacity of 1e+64 kW lies outside 0 to 1000 kW; 1000 kW is used."}},
      {L"inf", {"", "U1: Cooling capacity \"inf\" is no number; it was left empty."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.szText));
    const SChecked checked = Checked(c.szText, [](CReadChecks& checks, CString& szValue) {
      checks.NumberText(L"U1", L"Cooling capacity", szValue, kLoad);
    });
    EXPECT_EQ(checked.text, c.expected.text);
    EXPECT_EQ(checked.line, c.expected.line);
  }
  // A text that is no number takes the number given in its place, written
  // with the point.
  const SChecked replaced = Checked(L"nan", [](CReadChecks& checks, CString& szValue) {
    checks.NumberTextOr(L"U1", L"Cooling indoor dry bulb", szValue, kLoad, 80.6);
  });
  EXPECT_EQ(replaced.text, "80.6");
  EXPECT_NE(replaced.line.find("U1: Cooling indoor dry bulb is no number; it was set to 80"), std::string::npos)
      << replaced.line;
}

TEST(ReadChecksTest, TextsOfSeveralNumbersAreNamedForWhatNoDesignHolds) {
  const struct {
    const wchar_t* szText;
    bool bNamed;
  } cases[] = {
      {L"220-240V/1Ph/50Hz", false},
      {L"900x295x210", false},
      {L"999999999999x2", false},     // twelve figures
      {L"1000000000000x2", false},    // thirteen, and 1e12 is no more than a design holds
      {L"1000000000001x2", true},     // thirteen, beyond
      {L"39/9999999999999", true},    // thirteen, beyond, last in the text
      {L"1000000000000.5x2", true},   // beyond
      {L"0.000000000001/3", false},
      {L"1.5e13/2", true},
      {L"2e5", false},
      {L"39/INF/33", true},
      {L"Infinity dBA", true},
      {L"NaN", true},
      {L"info 39/36", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.szText));
    const SChecked checked = Checked(c.szText, [](CReadChecks& checks, CString& szValue) {
      checks.NumbersText(L"U1", L"Sound(dBA)", szValue);
    });
    if (c.bNamed) {
      EXPECT_EQ(checked.text, "");
      EXPECT_EQ(checked.line, "U1: Sound(dBA) \"" + Utf8(c.szText) + "\" is no number; it was left empty.");
    } else {
      EXPECT_EQ(checked.text, Utf8(c.szText));
      EXPECT_EQ(checked.line, "");
    }
  }
}

}  // namespace read_checks_test
