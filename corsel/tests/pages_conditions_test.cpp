// The design conditions of the project page without the page: the range
// check and its lines, the colouring limits and the air-state completion.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AirState.h"
#include "DesignConditions.h"
#include "Numbers.h"
#include "Project.h"
#include "Units.h"
#include "testsupport/Text.h"

namespace {

// Feeds design conditions as °F texts to the range check, the colouring test and the air-state
// completion, then compares the results with limits written in °C or with states worked out by
// CAirState. F turns a Celsius figure into the one-decimal text the conditions hold, so 55 becomes
// "131.0", and CountLines measures the message that comes back. The fixture's project supplies the
// display unit, the humidity mode and the pressure, so a test sets those before it calls the code
// under test.
CString F(double dbCelsius) {
  CString sz;
  sz.Format(L"%.1f", CelsiusToFahrenheit(dbCelsius));
  return sz;
}

// Counts separators and adds one, so "a\nb" gives 2 and an empty message gives 0. A message that
// ended in a line break would count one line too many, so the expected counts also hold the
// message to having none at its end.
int CountLines(const CString& szText) {
  if (szText.IsEmpty()) return 0;
  int n = 1;
  for (int i = 0; i < szText.GetLength(); i++)
    if (szText[i] == L'\n') n++;
  return n;
}

using testsupport::Utf8;

// The test framework builds a new fixture for each test, so a unit or humidity mode set on the
// project in one test does not reach the next.
class DesignConditions : public ::testing::Test {
 protected:
  CProject m_project;  // the units of the range texts
};

// Limits are tried on the spot and 0.1 °C beyond. That step is 0.18 °F and survives the rounding
// in F: 55 gives "131.0" and passes, 55.1 gives 131.18, hence "131.2", and fails. At the low end
// -5.1 gives "22.8" against a limit of 23.0.
TEST_F(DesignConditions, RangeCheckLimitsPassAndJustBeyondFails) {
  using Set = std::function<void(CDesignConditionTexts&)>;
  // A row changes only what its setter writes; the other texts keep their defaults. The keys are
  // parts of the expected lines, and an empty list means the message must be empty.
  const struct {
    const char* szName;
    Set set;
    bool bFresh;
    std::vector<const wchar_t*> keys;  // the lines expected, in order
  } cases[] = {
      {"defaults", [](CDesignConditionTexts&) {}, false, {}},
      {"summer dry 55", [](CDesignConditionTexts& t) { t.szSummerDry = F(55); }, false, {}},
      {"summer dry 55.1", [](CDesignConditionTexts& t) { t.szSummerDry = F(55.1); }, false,
       {L"Summer outdoor DBT exceed"}},
      {"summer dry -5.1", [](CDesignConditionTexts& t) { t.szSummerDry = F(-5.1); }, false,
       {L"Summer outdoor DBT exceed"}},
      {"fresh air 43", [](CDesignConditionTexts& t) { t.szSummerDry = F(43); }, true, {}},
      {"fresh air 44", [](CDesignConditionTexts& t) { t.szSummerDry = F(44); }, true,
       {L"When the system includes fresh air"}},
      {"no fresh air 44", [](CDesignConditionTexts& t) { t.szSummerDry = F(44); }, false, {}},
      {"fresh air 60", [](CDesignConditionTexts& t) { t.szSummerDry = F(60); }, true,
       {L"Summer outdoor DBT exceed", L"When the system includes fresh air"}},
      {"summer wet 55.5", [](CDesignConditionTexts& t) { t.szSummerWet = F(55.5); }, false,
       {L"Summer outdoor WBT exceed"}},
      {"cooling indoor 16 as °C", [](CDesignConditionTexts& t) { t.szCoolTemp = F(16); }, false, {}},
      {"cooling indoor 60.8 as °F", [](CDesignConditionTexts& t) { t.szCoolTemp = L"60.8"; }, false, {}},
      {"cooling indoor 32 as °F", [](CDesignConditionTexts& t) { t.szCoolTemp = L"89.6"; }, false, {}},
      {"cooling indoor 15.9", [](CDesignConditionTexts& t) { t.szCoolTemp = F(15.9); }, false,
       {L"Summer indoor DBT exceed"}},
      {"cooling indoor not a number", [](CDesignConditionTexts& t) { t.szCoolTemp = L"warm"; }, false,
       {L"Summer indoor DBT exceed"}},
      {"cooling RH 80", [](CDesignConditionTexts& t) { t.szCoolRH = L"80"; }, false, {}},
      {"cooling RH 30", [](CDesignConditionTexts& t) { t.szCoolRH = L"30"; }, false, {}},
      {"cooling RH 80.01", [](CDesignConditionTexts& t) { t.szCoolRH = L"80.01"; }, false,
       {L"Summer indoor RH exceed the range: 30.00%-80.00%"}},
      {"cooling wet 11.5", [](CDesignConditionTexts& t) { t.szCoolWet = F(11.5); }, false, {}},
      {"cooling wet 11.4", [](CDesignConditionTexts& t) { t.szCoolWet = F(11.4); }, false,
       {L"Summer indoor WBT exceed"}},
      {"heating indoor 27.1", [](CDesignConditionTexts& t) { t.szHeatTemp = F(27.1); }, false,
       {L"Winter indoor DBT exceed"}},
      {"heating indoor 15", [](CDesignConditionTexts& t) { t.szHeatTemp = F(15); }, false, {}},
      {"heating wet 14.9", [](CDesignConditionTexts& t) { t.szHeatWet = F(14.9); }, false,
       {L"Winter indoor WBT exceed"}},
      {"winter dry -30", [](CDesignConditionTexts& t) { t.szWinterDry = F(-30); }, false, {}},
      {"winter dry -30.1", [](CDesignConditionTexts& t) { t.szWinterDry = F(-30.1); }, false,
       {L"Winter outdoor DBT exceed"}},
      {"winter wet 30.1", [](CDesignConditionTexts& t) { t.szWinterWet = F(30.1); }, false,
       {L"Winter outdoor WBT exceed"}},
      {"both water inlets out", [](CDesignConditionTexts& t) { t.szCoolInletWater = F(6.9), t.szHeatInletWater = F(45.1); },
       false, {L"The water inlet temperature exceed", L"The water inlet temperature exceed"}},
      {"outdoor humidities are not checked",
       [](CDesignConditionTexts& t) { t.szSummerRH = L"150", t.szWinterRH = L"-3"; }, false, {}},
      {"every check at once",
       [](CDesignConditionTexts& t) {
         // 100 °C is "212.0", above the upper limit of each temperature, and 99 % is above the 80
         // % limit. With fresh air on, this gives twelve lines, which fixes the order of the whole
         // message.
         t.szSummerDry = t.szSummerWet = t.szCoolTemp = t.szCoolWet = t.szHeatTemp = t.szHeatWet = F(100);
         t.szWinterDry = t.szWinterWet = t.szCoolInletWater = t.szHeatInletWater = F(100);
         t.szCoolRH = L"99";
       },
       true,
       {L"Summer outdoor DBT", L"When the system", L"Summer outdoor WBT", L"Summer indoor DBT",
        L"Summer indoor RH", L"Summer indoor WBT", L"Winter indoor DBT", L"Winter indoor WBT",
        L"Winter outdoor DBT", L"Winter outdoor WBT", L"The water inlet", L"The water inlet"}},
  };
  for (int nUnit : {1, 0}) {  // the checks compare °F whatever the display unit
    // The unit is set on the project because the check takes no unit argument; the same rows must
    // give the same lines under both settings.
    m_project.m_nUnit_Temp = nUnit;
    for (const auto& c : cases) {
      CDesignConditionTexts t;
      // The default texts leave the cooling humidity unset, which is reported as out of range.
      // Without this line each row would gain a humidity line.
      t.szCoolRH = L"50";
      c.set(t);
      const CString szText = DesignRangeMessage(t, c.bFresh, CWaterFlowRange());
      // A wrong count ends the test at once, with the row's name and the full message, since the
      // search for keys below would tell little after that.
      ASSERT_EQ(CountLines(szText), static_cast<int>(c.keys.size())) << c.szName << ": " << Utf8(szText);
      int nFrom = 0;
      for (const wchar_t* pszKey : c.keys) {
        // The search resumes one character past the last hit, so the keys must appear in the
        // listed order. Two equal keys, as for the two water inlets, need two separate lines and
        // cannot both match the first.
        const int nAt = szText.Find(pszKey, nFrom);
        EXPECT_GE(nAt, 0) << c.szName << " lacks " << Utf8(pszKey);
        nFrom = nAt + 1;
      }
    }
  }
}

TEST_F(DesignConditions, RangeTextFollowsTheTemperatureUnit) {
  CDesignConditionTexts t;
  t.szCoolRH = L"50";
  // 56 °C lies just past the 55 °C limit, so the message holds the summer dry bulb range whose
  // wording is examined here.
  t.szSummerDry = F(56);
  m_project.m_nUnit_Temp = 1;
  EXPECT_NE(DesignRangeMessage(t, false, {}).Find(GetTempRangeString(-5, 55)), -1);
  EXPECT_NE(DesignRangeMessage(t, false, {}).Find(L"\u00B0C"), -1);
  m_project.m_nUnit_Temp = 0;
  // The same limits in the other unit: -5 × 1.8 + 32 = 23.0 and 55 × 1.8 + 32 = 131.0. Only the
  // text changes; the entered value stays as it was.
  EXPECT_NE(DesignRangeMessage(t, false, {}).Find(L"23.0 \u00B0F~131.0 \u00B0F"), -1);
}

TEST_F(DesignConditions, WaterFlowAgainstTheConvertedRange) {
  CWaterFlowRange range;
  range.dbMin = 1.2;  // m³/h
  range.dbMax = 6;
  // The limits go through the L/min text of the range, as the page compares them.
  const double dbMin = __tstof(CubicMetrePerHourToLpmText(L"1.20"));
  const double dbMax = __tstof(CubicMetrePerHourToLpmText(L"6.00"));
  // 1.2 m³/h is 1200 litres in 60 minutes, so 20 L/min, and 6 m³/h is 100. The tolerances leave
  // room for the rounding of the text.
  EXPECT_NEAR(dbMin, 20, 0.05);
  EXPECT_NEAR(dbMax, 100, 0.2);
  // Exact equality matters: if the range kept unrounded limits, a flow typed exactly as the
  // displayed limit could be refused.
  EXPECT_DOUBLE_EQ(range.MinLpm(), dbMin);
  EXPECT_DOUBLE_EQ(range.MaxLpm(), dbMax);
  // Both limits belong to the range, and 0.01 L/min beyond either one adds a line. The cooling and
  // heating flows are judged separately, so 0 and 200 together give two lines.
  const struct {
    double dbCool, dbHeat;
    int nLines;
  } cases[] = {{dbMin, dbMax, 0}, {dbMin - 0.01, 45, 1}, {45, dbMax + 0.01, 1}, {0, 200, 2}};
  for (const auto& c : cases) {
    CDesignConditionTexts t;
    t.szCoolRH = L"50";
    t.dbCoolWaterFlow = c.dbCool;
    t.dbHeatWaterFlow = c.dbHeat;
    const CString szText = DesignRangeMessage(t, false, range);
    EXPECT_EQ(CountLines(szText), c.nLines) << c.dbCool << " " << c.dbHeat;
    if (c.nLines) {
      // Position 0 means that no other condition was reported ahead of the flow.
      EXPECT_EQ(szText.Find(L"The water flow rate exceed the range "), 0);
    }
    // The colour of the cooling field depends on the cooling flow alone. In the row with 45 and a
    // heating flow above the maximum, the message has a line but this field is not marked.
    EXPECT_EQ(IsDesignFieldOutOfRange(DesignField::CoolWaterFlow, t, range), c.dbCool < dbMin || c.dbCool > dbMax);
  }
  // Until the range is read every non-negative flow passes.
  CDesignConditionTexts t;
  t.szCoolRH = L"50";
  t.dbCoolWaterFlow = 1e6;
  EXPECT_TRUE(DesignRangeMessage(t, false, CWaterFlowRange()).IsEmpty());
}

TEST_F(DesignConditions, ColouringLimits) {
  // The inside value lies on a limit and must not be marked. Heating indoor dry bulb is the row
  // where colour and message part: 32 °C is unmarked though the check refuses it, and 15.5 °C is
  // marked though the check accepts it.
  const struct {
    DesignField field;
    std::function<void(CDesignConditionTexts&, const CString&)> set;
    double dbInside, dbOutside;
  } cases[] = {
      {DesignField::SummerDry, [](auto& t, auto& v) { t.szSummerDry = v; }, 55, 55.1},
      {DesignField::SummerWet, [](auto& t, auto& v) { t.szSummerWet = v; }, -5, -5.1},
      {DesignField::WinterDry, [](auto& t, auto& v) { t.szWinterDry = v; }, 30, 30.1},
      {DesignField::WinterWet, [](auto& t, auto& v) { t.szWinterWet = v; }, -30, -30.1},
      {DesignField::CoolTemp, [](auto& t, auto& v) { t.szCoolTemp = v; }, 16, 15.9},
      // The heating indoor dry bulb is coloured against 16-32 °C while its check uses 15-27 °C.
      {DesignField::HeatTemp, [](auto& t, auto& v) { t.szHeatTemp = v; }, 32, 15.5},
      {DesignField::HeatWet, [](auto& t, auto& v) { t.szHeatWet = v; }, 27, 27.1},
      {DesignField::CoolWet, [](auto& t, auto& v) { t.szCoolWet = v; }, 29, 29.1},
      {DesignField::CoolInletWater, [](auto& t, auto& v) { t.szCoolInletWater = v; }, 45, 45.1},
      {DesignField::HeatInletWater, [](auto& t, auto& v) { t.szHeatInletWater = v; }, 7, 6.9},
  };
  for (const auto& c : cases) {
    // The cooling humidity can stay unset here, because the colouring looks at the one field asked
    // for.
    CDesignConditionTexts t;
    c.set(t, F(c.dbInside));
    EXPECT_FALSE(IsDesignFieldOutOfRange(c.field, t, {})) << static_cast<int>(c.field);
    c.set(t, F(c.dbOutside));
    EXPECT_TRUE(IsDesignFieldOutOfRange(c.field, t, {})) << static_cast<int>(c.field);
  }
  CDesignConditionTexts t;
  t.szCoolRH = L"80.01";
  EXPECT_TRUE(IsDesignFieldOutOfRange(DesignField::CoolRH, t, {}));
  t.szCoolRH = L"30";
  EXPECT_FALSE(IsDesignFieldOutOfRange(DesignField::CoolRH, t, {}));
}

// The defaults are °F texts with one decimal, for example "95.0" for 35 °C outdoors in summer and
// "68.0" for 20 °C indoors in winter.
TEST_F(DesignConditions, DefaultsAreTheStoredFahrenheitTexts) {
  CDesignConditionTexts t;
  EXPECT_EQ(t.szSummerDry, CString(L"95.0"));
  EXPECT_EQ(t.szSummerWet, CString(L"75.2"));
  EXPECT_EQ(t.szWinterDry, CString(L"44.6"));
  EXPECT_EQ(t.szWinterWet, CString(L"42.8"));
  EXPECT_EQ(t.szCoolTemp, CString(L"80.6"));
  EXPECT_EQ(t.szCoolWet, CString(L"66.2"));
  EXPECT_EQ(t.szHeatTemp, CString(L"68.0"));
  EXPECT_EQ(t.szHeatWet, CString(L"64.4"));
  EXPECT_EQ(t.szCoolInletWater, CString(L"86.0"));
  EXPECT_EQ(t.szHeatInletWater, CString(L"68.0"));
  EXPECT_EQ(t.dbCoolWaterFlow, 45);
  // The humidity line stands at the very start, so the outdoor summer defaults pass even with
  // fresh air, where 35 °C is below the 43 °C that still passes.
  EXPECT_TRUE(DesignRangeMessage(t, true, {}).Find(L"Summer indoor RH") == 0);  // no RH yet: 0 %
}

// The completion agrees with CAirState at the project's pressure, in both modes.
TEST_F(DesignConditions, AirStatesInWetBulbMode) {
  // Mode 0 takes dry and wet bulb as given and works out the relative humidity. The cooling pair
  // is set in the project, the outdoor pairs in the texts.
  m_project.m_nHumidity = 0;
  m_project.m_dbCoolTemp = CelsiusToFahrenheit(27);
  m_project.m_dbCoolWet = CelsiusToFahrenheit(19);
  CDesignConditionTexts t;
  t.szWinterDry = F(7);
  t.szWinterWet = F(6);
  t.szSummerDry = F(35);
  t.szSummerWet = F(24);
  CompleteAirStates(m_project, t);

  // The comparison states need the project's own pressure, because the humidity for a given dry
  // and wet bulb depends on it.
  const double dbB = __tstof(m_project.GetPress());
  CAirState cool(dbB), winter(dbB), summer(dbB);
  cool.SetD_W(27, 19);
  // The inputs take the same way through the rounded text as in the completion, so a difference in
  // the results cannot come from the inputs.
  winter.SetD_W(FahrenheitTextToCelsius(F(7)), FahrenheitTextToCelsius(F(6)));
  summer.SetD_W(FahrenheitTextToCelsius(F(35)), FahrenheitTextToCelsius(F(24)));
  CString sz;
  sz.Format(L"%.1f", cool.GetRH() * 100);
  EXPECT_EQ(t.szCoolRH, sz);
  EXPECT_NEAR(m_project.m_dbCoolRH, cool.GetRH() * 100, 1e-9);  // full precision
  // Guards against the rounded text being written back to the project for cooling. The outdoor
  // humidities below are the opposite case: the project holds exactly the rounded figure.
  EXPECT_NE(m_project.m_dbCoolRH, __tstof(t.szCoolRH));
  sz.Format(L"%.1f", winter.GetRH() * 100);
  EXPECT_EQ(t.szWinterRH, sz);
  EXPECT_DOUBLE_EQ(m_project.m_dbWinterRH, __tstof(sz));
  sz.Format(L"%.1f", summer.GetRH() * 100);
  EXPECT_EQ(t.szSummerRH, sz);
  EXPECT_DOUBLE_EQ(m_project.m_dbSummeryRH, __tstof(sz));
  // The typed wet bulbs stay.
  EXPECT_EQ(t.szSummerWet, F(24));
  EXPECT_DOUBLE_EQ(m_project.m_dbCoolWet, CelsiusToFahrenheit(19));
}

TEST_F(DesignConditions, AirStatesInHumidityMode) {
  m_project.m_nHumidity = 1;
  // The project says 26 °C while the default text says 80.6 °F, which is 27 °C. The expected wet
  // bulb therefore comes out right only if the cooling dry bulb is read from the project.
  m_project.m_dbCoolTemp = CelsiusToFahrenheit(26);
  m_project.m_dbCoolRH = 55;
  CDesignConditionTexts t;
  t.szWinterDry = F(2);
  t.szWinterRH = L"80";
  t.szSummerDry = F(33);
  t.szSummerRH = L"60";
  CompleteAirStates(m_project, t);

  const double dbB = __tstof(m_project.GetPress());
  CAirState cool(dbB), winter(dbB), summer(dbB);
  // CAirState takes relative humidity as a fraction, so the project's 55 % is 0.55 here.
  cool.SetD_RH(26, 0.55);
  winter.SetD_RH(FahrenheitTextToCelsius(F(2)), 0.8);
  summer.SetD_RH(FahrenheitTextToCelsius(F(33)), 0.6);
  CString sz;
  sz.Format(L"%.1f", CelsiusToFahrenheit(cool.GetW()));
  EXPECT_EQ(t.szCoolWet, sz);
  EXPECT_DOUBLE_EQ(m_project.m_dbCoolWet, __tstof(sz));  // rounded to 0.1 °F
  sz.Format(L"%.1f", CelsiusToFahrenheit(winter.GetW()));
  EXPECT_EQ(t.szWinterWet, sz);
  EXPECT_DOUBLE_EQ(m_project.m_dbWinterWet, __tstof(sz));
  sz.Format(L"%.1f", CelsiusToFahrenheit(summer.GetW()));
  EXPECT_EQ(t.szSummerWet, sz);
  EXPECT_DOUBLE_EQ(m_project.m_dbSummeryWet, __tstof(sz));
  // The humidity is the input in this mode and must come through the completion unchanged.
  EXPECT_DOUBLE_EQ(m_project.m_dbCoolRH, 55);
  // A relative humidity wet bulb is below the dry bulb.
  EXPECT_LT(__tstof(t.szSummerWet), __tstof(t.szSummerDry));
}

}  // namespace
