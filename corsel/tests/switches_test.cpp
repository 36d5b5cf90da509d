/*
 * Checks that the switch getters give built-in defaults when Custom.ini is absent and the file's
 * values when it is there. Each fixture test writes its settings into a temporary program folder
 * and then calls the getters. Some tests write the file again after a first read and expect the
 * new value, so the getters must read it afresh and not keep an earlier result. The final test
 * needs no folder and covers two text helpers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "CustomSwitch.h"
#include "DesignMessageBoxes.h"
#include "Language.h"
#include "testsupport/TempFolder.h"

namespace {

// A temporary program folder with a Custom.ini of the given lines.
class SwitchTest : public ::testing::Test {
 protected:
  // Puts the UTF-8 byte order mark (EF BB BF) before the text. The shipped-file test writes
  // through m_folder directly, so its text goes out exactly as it was read.
  void Write(const char* szName, const std::string& text) { m_folder.Write(szName, "\xEF\xBB\xBF" + text); }
  testsupport::TempProgramFolder m_folder;
};

// No Write call comes first, so these values are the fallbacks that OddValues meets again for
// unusable entries.
TEST_F(SwitchTest, DefaultsWithoutTheFile) {
  EXPECT_EQ(getSpecialControllerModel(), CString(L"CCM-256"));
  EXPECT_EQ(getOdu_capacity_mode_for_ratio(), 0);
  EXPECT_EQ(GetBigCapacityIndoorUnit(), 20);
  EXPECT_EQ(GetBigCapacityIndoorUnitMaxQuantity(), 8);
  EXPECT_EQ(IsCalculateODUPower(), 0);
  EXPECT_EQ(_8kWLimitModeInMiniSystem(), 0);
  EXPECT_EQ(_8kWLimit_MinODUCapacity(), 1000);
  EXPECT_EQ(_8kWLimit_MaxIDUCapacity(), 8);
  EXPECT_EQ(IsOutputRatedCurrent(), 0);
  EXPECT_EQ(MaxConnectRatioLimitMode(), 0);
}

TEST_F(SwitchTest, ValuesOfTheFile) {
  // The mode key has a space before its equals sign, and the two capacity keys hold U+206A inside
  // the word. The escape \xAA ends by itself because the next letter, i, is no hex digit.
  Write("Custom.ini",
        "[Global]\r\nCalculateOduPower=TRUE\r\n"
        "[other]\r\nSpecialGroupControllerModel=CCM-64\r\nodu_capacity_mode_for_ratio=1\r\n"
        "big_capacity_of_idu=14.5\r\nmax_quantity_of_big_capacity_idu=12\r\n"
        "[Config]\r\n_8kWLimitModeOfMiniSystem =-1\r\n_8kWLimit_MinODUCapac\xE2\x81\xAAity=0\r\n"
        "_8kWLimit_MaxIDUCapac\xE2\x81\xAAity=7.1\r\nIsOutputRatedCurrent=1\r\nMaxConnectRatioLimitMode=1\r\n");
  EXPECT_EQ(getSpecialControllerModel(), CString(L"CCM-64"));
  EXPECT_EQ(getOdu_capacity_mode_for_ratio(), 1);
  EXPECT_DOUBLE_EQ(GetBigCapacityIndoorUnit(), 14.5);
  EXPECT_EQ(GetBigCapacityIndoorUnitMaxQuantity(), 12);
  EXPECT_EQ(IsCalculateODUPower(), 1);
  EXPECT_EQ(_8kWLimitModeInMiniSystem(), -1);
  // A written 0 counts as a value and does not fall back to 1000, unlike the empty value in
  // OddValues.
  EXPECT_EQ(_8kWLimit_MinODUCapacity(), 0);
  EXPECT_DOUBLE_EQ(_8kWLimit_MaxIDUCapacity(), 7.1);
  EXPECT_EQ(IsOutputRatedCurrent(), 1);
  EXPECT_EQ(MaxConnectRatioLimitMode(), 1);
}

TEST_F(SwitchTest, OddValues) {
  Write("Custom.ini",
        "[Global]\r\nCalculateOduPower=true\r\n"
        "[other]\r\nmax_quantity_of_big_capacity_idu=-3\r\n"
        "[Config]\r\n_8kWLimit_MinODUCapac\xE2\x81\xAAity=\r\n_8kWLimit_MinODUCapacity=5\r\nIsOutputRatedCurrent=abc\r\n");
  // The switch is case-sensitive: TRUE gives 1, true gives 0.
  EXPECT_EQ(IsCalculateODUPower(), 0);
  // A negative quantity is refused and the default of 8 returned.
  EXPECT_EQ(GetBigCapacityIndoorUnitMaxQuantity(), 8);
  EXPECT_EQ(_8kWLimit_MinODUCapacity(), 1000);  // empty value; the key without U+206A is another key
  EXPECT_EQ(IsOutputRatedCurrent(), 0);
}

// The shipped Custom.ini spells the mini-system keys as the code reads them
// (the two capacity keys carry U+206A): a changed value in the shipped text is
// the value read.
TEST_F(SwitchTest, ShippedMiniSystemKeysAreRead) {
  // Read from the working directory, so the test must run where the built Custom.ini lies.
  const std::string shipped = testsupport::ReadFile(std::filesystem::current_path() / "Custom.ini");
  ASSERT_FALSE(shipped.empty()) << "build the data first";
  m_folder.Write("Custom.ini", shipped);
  EXPECT_EQ(_8kWLimitModeInMiniSystem(), 0);
  EXPECT_EQ(_8kWLimit_MinODUCapacity(), 1000);
  EXPECT_EQ(_8kWLimit_MaxIDUCapacity(), 8);

  const struct {
    const char* szLine;  // key and shipped value, as the file holds them
    const char* szValue;  // the value written instead
    // Integer getters are cast to double so that one table serves both result types.
    std::function<double()> read;
    double dbExpected;
  } cases[] = {
      {"_8kWLimitModeOfMiniSystem =0\r\n", "-1", [] { return double(_8kWLimitModeInMiniSystem()); }, -1},
      {"_8kWLimit_MinODUCapac\xE2\x81\xAAity=1000\r\n", "1500", [] { return double(_8kWLimit_MinODUCapacity()); },
       1500},
      {"_8kWLimit_MaxIDUCapac\xE2\x81\xAAity=8\r\n", "10", [] { return _8kWLimit_MaxIDUCapacity(); }, 10},
  };
  for (const auto& c : cases) {
    const std::string line = c.szLine;
    const size_t nAt = shipped.find(line);
    ASSERT_NE(nAt, std::string::npos) << line;
    // Keeps everything up to and including the equals sign, so "_8kWLimit_MaxIDUCapac…ity=8"
    // becomes the same key with 10.
    const std::string changed = line.substr(0, line.find('=') + 1) + c.szValue + "\r\n";
    // The replacement works on a copy of the shipped text, so each round changes one key and
    // leaves the others at their shipped values.
    m_folder.Write("Custom.ini", std::string(shipped).replace(nAt, line.size(), changed));
    EXPECT_DOUBLE_EQ(c.read(), c.dbExpected) << line;
  }
}

TEST_F(SwitchTest, TitleCarriesTheVersion) {
  // Without version.ini the title still ends in a space, to which the version is appended.
  EXPECT_EQ(GetSoftwareTitle(), CString(L"VRF selection software "));
  Write("version.ini", "[Software info]\r\nVersion =V2.1.0\r\n");
  EXPECT_EQ(GetSoftwareTitle(), CString(L"VRF selection software V2.1.0"));
}

TEST(MessageHelpers, AmperSignAndNumberSort) {
  EXPECT_EQ(AddAmperSign(L"16"), CString(L"16A"));
  EXPECT_EQ(AddAmperSign(L"16a"), CString(L"16a"));
  EXPECT_EQ(AddAmperSign(L""), CString(L"A"));
  CStringArray arr;
  for (const wchar_t* sz : {L"10", L"9", L"x", L"2"}) arr.Add(sz);
  SortStringArrayByNumber(arr);
  // Text that is no number sorts ahead of the numbers; 9 comes before 10, which plain text order
  // would reverse.
  EXPECT_EQ(arr[0], CString(L"x"));
  EXPECT_EQ(arr[1], CString(L"2"));
  EXPECT_EQ(arr[2], CString(L"9"));
  EXPECT_EQ(arr[3], CString(L"10"));
}

}  // namespace
