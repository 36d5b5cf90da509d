/*
 * Checks the conversions between millimetres, inch fractions and the other units the program
 * shows, from single sizes up to the dimension texts of a product catalogue. The unit tests create
 * a CProject, write its unit codes, mostly through Apply, and then call conversions that receive
 * no project argument, so the order matters: project first, codes next, calls last. The number
 * locale is state of the same kind, and the tests that change it set "en" again before they end.
 * Pipe-size tests run on the product database fixture and reach the size table through
 * g_pLanguage. Expected texts are literals, so a changed factor, rounding or separator shows up
 * here.
 */
#include <functional>
#include <vector>

#include "Metric.h"
#include "ProductDbFixture.h"
#include "Project.h"
#include "Units.h"

namespace {

// The diameter sign that marks a pipe size in the expected texts. Input may also carry the
// look-alike Cyrillic letter U+0424, which some cases below pass instead.
const CString kMark(L"\u00D8");

TEST(GasPipe, MillimetresToInchFractions) {
  const struct {
    double dbMm;
    const wchar_t* szInch;
  } cases[] = {{12.7, L"1/2"},  {25.4, L"1"},     {28.575, L"1-1/8"}, {6.35, L"1/4"}, {0, L""},
               {0.08, L"1/64"}, {15.88, L"5/8"},  {41.28, L"1-5/8"},  {53.98, L"2-1/8"},
               // A remainder that rounds up to 64/64 is a whole inch.
               {25.3, L"1"},    {50.7, L"2"}};
  for (const auto& c : cases) {
    CGasPipe pipe;
    // The result is 1 for zero as well; what tells zero apart is the empty text.
    EXPECT_EQ(pipe.SetMillimetre(c.dbMm), 1);
    EXPECT_EQ(pipe.m_szText, CString(c.szInch)) << c.dbMm;
  }
}

TEST(GasPipe, InchFractionsToMillimetres) {
  // A failure does not clear the value: "1-x" returns 0, yet m_dbValue holds 25.4 from the whole
  // inch in front of the bad fraction. Callers have to look at the result, not at the value alone.
  const struct {
    const wchar_t* szInch;
    int nResult;
    double dbMm;
  } cases[] = {{L"1-1/8", 1, 28.575}, {L"1/2", 1, 12.7}, {L"2", 1, 50.8}, {L"1-x", 0, 25.4}, {L"", 0, 0}};
  for (const auto& c : cases) {
    // A new pipe for each row, so that the value left by one row cannot pass for the result of the
    // next, which matters most for the rows that fail.
    CGasPipe pipe;
    EXPECT_EQ(pipe.SetInchText(c.szInch), c.nResult) << CStringA(c.szInch).GetString();
    EXPECT_NEAR(pipe.m_dbValue, c.dbMm, 1e-9) << CStringA(c.szInch).GetString();
  }
}

TEST(InchConversions, FreeFunctions) {
  EXPECT_DOUBLE_EQ(GetDNValue(kMark + L"12.7"), 12.7);
  EXPECT_DOUBLE_EQ(GetDNValue(kMark + L"1/2"), 12.7);
  // Without a mark or a fraction the number itself decides: "1" is read as one inch, while "2" on
  // the next line is taken as 2 mm.
  EXPECT_DOUBLE_EQ(GetDNValue(L"1"), 25.4);
  EXPECT_DOUBLE_EQ(GetDNValue(L"2"), 2);
  // 1-1/8 inch is 28.575 mm exactly; the result here is rounded to one decimal, and both the
  // Cyrillic letter and the blank after it are accepted.
  EXPECT_DOUBLE_EQ(GetDNValue(L"\u0424 1-1/8"), 28.6);
  EXPECT_EQ(Convertmm2In(25.4), CString(L"1"));
  EXPECT_EQ(Convertmm2In(12.7), CString(L"1/2"));
  EXPECT_EQ(Convertmm2In(0), CString());
  EXPECT_EQ(Convertmm2In(25.3), CString(L"1"));
  // The number of decimals depends on the form of the text: a whole number with a fraction comes
  // back in whole millimetres (38.1 gives "38"), but a lone fraction or a lone whole number keeps
  // two decimals.
  EXPECT_EQ(ConvertIn2mm(L"1-1/2"), CString(L"38"));
  EXPECT_EQ(ConvertIn2mm(L"1/2"), CString(L"12.70"));
  EXPECT_EQ(ConvertIn2mm(L"2"), CString(L"50.80"));
  EXPECT_EQ(ConvertIn2mm(L"1/2/3"), CString());
  // Each dimension is converted by itself and the "*" stays: 800 / 25.4 = 31.496, and 0.496 × 64 =
  // 31.7, which becomes 32/64 = 1/2.
  EXPECT_EQ(Convertmmstring2Instring(L"800*600*300"), CString(L"31-1/2*23-5/8*11-13/16"));
  EXPECT_EQ(DimmensionInchTomm(L"1/2*2"), CString(L"12.70*50.80"));
  EXPECT_EQ(MmListToInchFractionText(L"12.7,6.35"), kMark + L"1/2," + kMark + L"1/4");
  EXPECT_EQ(InchFractionToMmText(kMark + L"5/8"), CString(L"15.9"));
  EXPECT_EQ(InchFractionToMmText(L"a/b/c"), CString());
  EXPECT_EQ(GetLengthUnit(1), CString(L"mm"));
  EXPECT_EQ(GetLengthUnit(0), CString(L"ft"));
  EXPECT_EQ(GetLengthUnit(5), CString());
  // A mark with nothing but blanks around it counts as no size. In the next case the Cyrillic
  // letter is replaced by the real sign and the blank is dropped.
  EXPECT_EQ(NormalizePipeSizeText(L" \u00D8 "), CString());
  EXPECT_EQ(NormalizePipeSizeText(L"\u0424 1/2"), kMark + L"1/2");
}

using PipeSizeTableTest = ProductDbTest;

TEST_F(PipeSizeTableTest, LadderUpAndDown) {
  CMetric& metric = g_pLanguage->m_Metric;
  // An ASSERT, because the following lines index the table and rely on the ladder having the same
  // 14 sizes.
  ASSERT_EQ(metric.m_arrPipeSize.GetSize(), 14);
  EXPECT_EQ(metric.m_arrPipeSize[0].szMetric, CString(L"6.35"));
  // The whole ladder, British sizes and metric sizes alike.
  const wchar_t* ladder[] = {L"1/4", L"3/8", L"1/2", L"5/8", L"3/4", L"7/8", L"1", L"1-1/8", L"1-1/4",
                             L"1-3/8", L"1-1/2", L"1-5/8", L"1-3/4", L"2-1/8"};
  // Walks the 13 neighbouring pairs in both directions; i + 1 in the condition keeps ladder[i + 1]
  // inside the array.
  for (size_t i = 0; i + 1 < std::size(ladder); i++) {
    EXPECT_EQ(metric.AmplifyPipeDN(kMark + ladder[i], 0), kMark + ladder[i + 1]);
    EXPECT_EQ(metric.ReducePipeDN(kMark + ladder[i + 1], 0), kMark + ladder[i]);
  }
  // 22.22 is the metric form of 7/8. Either form finds the entry, but the answer is the marked
  // inch form.
  EXPECT_EQ(metric.AmplifyPipeDN(L"22.22", 0), kMark + L"1");
  // Skipped sizes are never the answer with the skip flag.
  EXPECT_EQ(metric.AmplifyPipeDN(kMark + L"7/8", 1), kMark + L"1-1/8");
  // With the flag set the step passes over 1-1/4 here, just as it passes over 1 going up from 7/8
  // and over 1-1/2 going down from 1-5/8.
  EXPECT_EQ(metric.AmplifyPipeDN(kMark + L"1-1/8", 1), kMark + L"1-3/8");
  EXPECT_EQ(metric.ReducePipeDN(kMark + L"1-5/8", 1), kMark + L"1-3/8");
  // The ends of the table stay where they are.
  EXPECT_EQ(metric.AmplifyPipeDN(kMark + L"2-1/8", 0), kMark + L"2-1/8");
  EXPECT_EQ(metric.ReducePipeDN(L"1/4", 0), kMark + L"1/4");
  EXPECT_EQ(g_pLanguage->AmplifyPipeDN(kMark + L"1/2", 0), kMark + L"5/8");
}

TEST_F(PipeSizeTableTest, MetricAndBritishLookups) {
  CMetric& metric = g_pLanguage->m_Metric;
  EXPECT_EQ(metric.GetBritish(L"12.70"), kMark + L"1/2");
  EXPECT_EQ(metric.GetBritish(kMark + L"28.58"), kMark + L"1-1/8");
  // A size that is not in the table comes back as it was given. GetMetric differs: it adds the
  // mark to an unknown size, as the 9/16 case shows.
  EXPECT_EQ(metric.GetBritish(L"13"), CString(L"13"));
  EXPECT_EQ(metric.GetMetric(kMark + L" 5/8"), kMark + L"15.88");
  EXPECT_EQ(metric.GetMetric(L"9/16"), kMark + L"9/16");
  // The lookup wants the bare size. With the mark in front it finds nothing and returns the mark
  // alone, so marked sizes have to go through GetBendEquipvalentLength of g_pLanguage, which
  // accepts them.
  EXPECT_EQ(metric.GetBendEquipvalent(L"1-1/8"), CString(L"0.5"));
  EXPECT_EQ(metric.GetBendEquipvalent(kMark + L"1-1/8"), kMark);
  EXPECT_EQ(g_pLanguage->GetBendEquipvalentLength(kMark + L"1-1/8"), CString(L"0.5"));
  EXPECT_DOUBLE_EQ(metric.GetHorse(28), 10);
  EXPECT_DOUBLE_EQ(metric.GetkW(10), 28);
  // Horsepower and kW are paired by lookup, not by a factor: 11 has no entry and yields 0 instead
  // of a value between its neighbours.
  EXPECT_DOUBLE_EQ(metric.GetkW(11), 0);
  // 12000 Btu/h make one ton, so 18000 / 12000 = 1.5.
  EXPECT_DOUBLE_EQ(metric.Btu_HToTon(18000), 1.5);
  EXPECT_DOUBLE_EQ(metric.Btu_HToTon(30000), 2.5);
  EXPECT_DOUBLE_EQ(metric.TonToBtu_H(3), 36000);
  EXPECT_DOUBLE_EQ(metric.TonToBtu_H(10), 120000);
  EXPECT_EQ(metric.GetSCoolLoad(L"2.8"), CString(L"2.02"));
  // A load without an entry is returned unchanged, so the caller cannot tell from the text whether
  // a conversion took place.
  EXPECT_EQ(metric.GetSCoolLoad(L"3.0"), CString(L"3.0"));
  // A reload mirrors the table instead of growing the lists.
  metric.Init();
  EXPECT_EQ(metric.m_arrPipeSize.GetSize(), 14);
  EXPECT_EQ(metric.m_arrCapacity.GetSize(), 19);
}

// The presets fill these fields by position and all of them are int, so reordering the fields
// would still compile and silently give the presets other units.
struct UnitSettings {
  int nLoad, nLength, nTemp, nDim, nWeight, nPipe, nAir, nPressure, nWater;
};

// Writes all nine codes, so nothing set by an earlier case on the same project survives a call.
void Apply(CProject& project, const UnitSettings& s) {
  project.m_nUnit_Load = s.nLoad;
  project.m_nUnit_Length = s.nLength;
  project.m_nUnit_Temp = s.nTemp;
  project.m_nUnit_Dim = s.nDim;
  project.m_nUnit_Weight = s.nWeight;
  project.m_nUnit_Pipe = s.nPipe;
  project.m_nUnit_AirFlowRate = s.nAir;
  project.m_nUnit_Pressure = s.nPressure;
  project.m_nUnit_WaterFlowRate = s.nWater;
}

const UnitSettings kEnglish{0, 0, 0, 0, 0, 0, 0, 0, 0};
// Air and water have more than two choices, hence the 2 and the 3. For air 0 is CFM, 1 is L/s and
// 2 is m³/h; water has the same three and L/min as 3.
const UnitSettings kMetric{1, 1, 1, 1, 1, 1, 2, 1, 3};

TEST(UnitConversions, FixedConstants) {
  EXPECT_DOUBLE_EQ(CelsiusToFahrenheit(20), 68);
  EXPECT_DOUBLE_EQ(FahrenheitToCelsius(68), 20);
  EXPECT_EQ(CelsiusTextToFahrenheit(L"27"), CString(L"80.6"));
  EXPECT_DOUBLE_EQ(FahrenheitTextToCelsius(L"95"), 35);
  EXPECT_DOUBLE_EQ(MetreToFeet(1), 3.2808398950131);
  EXPECT_DOUBLE_EQ(FeetToMetre(3.2808398950131), 1);
  EXPECT_DOUBLE_EQ(KgToLbs(1), 2.204622621848);
  EXPECT_DOUBLE_EQ(LpsToCfm(1), 2.118);
  EXPECT_DOUBLE_EQ(PerMinuteToPerSecond(120), 2);
  EXPECT_DOUBLE_EQ(PerSecondToPerMinute(2), 120);
  // This is 28.356 L/min, whereas going back through the 2.118 of LpsToCfm would give 60 / 2.118 =
  // 28.329. The two factors are not inverses, so one cannot replace the other without changing
  // shown digits.
  EXPECT_DOUBLE_EQ(CfmToLpm(1), 1.7 * 0.278 * 60);
  EXPECT_EQ(CubicMetrePerHourToCfmText(L"170"), CString(L"100.00"));
  EXPECT_EQ(CubicMetrePerHourToLpsText(L"100"), CString(L"27.80"));
  EXPECT_EQ(CubicMetrePerHourToLpmText(L"1"), CString(L"16.68"));
  // 120 / 16.68 = 7.194: the number returned is already rounded to two decimals, although it is a
  // double.
  EXPECT_DOUBLE_EQ(LpmToCubicMetrePerHour(120), 7.19);
  EXPECT_DOUBLE_EQ(PaToInWg(250), 250 * 0.004017);
  EXPECT_DOUBLE_EQ(InWgToPa(1), 1 / 0.004017);
}

TEST(UnitConversions, EnglishUnits) {
  CProject project;
  Apply(project, kEnglish);
  EXPECT_EQ(ConvertLoadFromKW(L"3.5", FALSE), CString(L"11942"));
  // 3.5 × 3411.9 = 11941.65, rounded to a whole number; TRUE adds the thousands separator.
  EXPECT_EQ(ConvertLoadFromKW(3.5, TRUE), CString(L"11,942"));
  EXPECT_EQ(ConvertLoadToKW(L"12000"), CString(L"3.52"));
  EXPECT_NEAR(ConvertLoadToKWValue(12000), 12000 / 3411.9, 1e-12);
  EXPECT_EQ(ConvertTempToFahrenheit(L"68"), CString(L"68"));
  EXPECT_EQ(ConvertTempFromCelsius(L"20"), CString(L"68.0"));
  EXPECT_EQ(ConvertLengthFromMetre(CString(L"10")), CString(L"32.8"));
  // 32.8 ft is 9.9974 m, so a length of 10 m does not survive the short display text of the line
  // before. The edit texts tested further down carry extra decimals for this reason.
  EXPECT_EQ(ConvertLengthToMetre(CString(L"32.8")), CString(L"9.997"));
  EXPECT_DOUBLE_EQ(ConvertLengthFromMetre(2.0), 2 * 3.2808398950131);
  EXPECT_EQ(FormatWeight(1), CString(L"2.20"));
  // The 3 does not divide the weight: 1 kg/m is 2.2046 / 3.2808 = 0.672 lb/ft, while a length of 3
  // m would give 0.224.
  EXPECT_EQ(FormatWeightPerLength(1, 3), CString(L"0.672"));
  EXPECT_EQ(ConvertAirFlowFromCubicMetrePerHour(L"170"), CString(L"100"));
  EXPECT_EQ(ConvertAirFlowFromCubicMetrePerHour(L"170/340"), CString(L"100/200"));
  EXPECT_EQ(ConvertWaterFlowFromLpm(CString(L"120")), CString(L"4"));
  EXPECT_EQ(ConvertPressureFromPa(L"250"), CString(L"1.004"));
  EXPECT_EQ(ConvertPressureFromInWg(L"1"), CString(L"1"));
  // Each number in the text is converted where it stands and the brackets and dashes are kept: 100
  // × 0.004017 = 0.402, 50 gives 0.201 and 150 gives 0.603.
  EXPECT_EQ(FromPaToCurrent(L"100(50-150)"), CString(L"0.402(0.201-0.603)"));
  EXPECT_EQ(GetTempRangeString(20, 30), CString(L"68.0 \u00B0F~86.0 \u00B0F"));
  EXPECT_EQ(ConvertDimensionFromMm(L"25.4"), CString(L"1"));
  EXPECT_EQ(ConvertDimensionListFromMm(L"800*600*300+800*600*300+500*400*200"),
            CString(L"(31-1/2*23-5/8*11-13/16)*2\n(19-11/16*15-3/4*7-7/8)*1"));
  // The argument picks the form of the unit: 0 puts a blank in front for use after a number, 1
  // puts it in parentheses, 2 gives it bare.
  EXPECT_EQ(GetLoadUnitText(0), CString(L" Btu/h"));
  EXPECT_EQ(GetAirFlowUnitText(1), CString(L"(CFM)"));
  EXPECT_EQ(GetPressureUnitText(2), CString(L"in.w.g."));
}

TEST(UnitConversions, MetricUnits) {
  CProject project;
  Apply(project, kMetric);
  EXPECT_EQ(ConvertLoadFromKW(L"3.5", TRUE), CString(L"3.50"));
  EXPECT_EQ(ConvertLoadToKW(L"3.5"), CString(L"3.5"));
  EXPECT_EQ(ConvertTempToFahrenheit(L"20"), CString(L"68.0"));
  EXPECT_EQ(ConvertTempFromFahrenheit(68.0), CString(L"20.0"));
  EXPECT_EQ(ConvertAirFlowFromCubicMetrePerHour(L"170"), CString(L"170"));
  EXPECT_EQ(ConvertWaterFlowFromLpm(CString(L"120")), CString(L"120"));
  EXPECT_EQ(FromPaToCurrent(L"50-100"), CString(L"50-100"));
  EXPECT_EQ(ConvertPressureFromInWg(L"1"), CString(L"249"));
  EXPECT_EQ(GetLoadUnitText(1), CString(L"(kW)"));
  EXPECT_EQ(GetLoadUnitText(2), CString(L"kW"));
  EXPECT_EQ(GetWaterFlowRateRangeString(50, 120), CString(L"50.00 L/m~120.00 L/m"));

  // Changing a single code on the living project is enough; the next call already follows it.
  project.m_nUnit_AirFlowRate = 1;
  EXPECT_EQ(ConvertAirFlowFromCubicMetrePerHour(L"100"), CString(L"27.80"));
  const struct {
    int nCode;
    const wchar_t* szShown;
    // Despite its name this is the result of the double overload for 120 L/min, not a value
    // converted back. It keeps 4.236 CFM where the text shows "4", but for m³/h it is rounded to
    // 7.19 just like the text.
    double dbBack;
  } water[] = {{0, L"4", 120 / 60.0 * 2.118}, {1, L"2", 2}, {2, L"7.19", 7.19}, {3, L"120", 120}};
  for (const auto& w : water) {
    project.m_nUnit_WaterFlowRate = w.nCode;
    EXPECT_EQ(ConvertWaterFlowFromLpm(CString(L"120")), CString(w.szShown));
    EXPECT_NEAR(ConvertWaterFlowFromLpm(120.0), w.dbBack, 1e-12);
  }
  project.m_nUnit_WaterFlowRate = 1;
  EXPECT_DOUBLE_EQ(ConvertWaterFlowToLpm(2), 120);
}

// A stored value shown in an edit keeps the decimals it needs to read back
// as itself (through the reading the dialogs use), beyond the display's own;
// the expected texts are worked out from the conversion constants.
TEST(UnitConversions, EditTextsReadBackAsTheStoredValue) {
  CProject project;
  // One row is a full round trip: set changes one code on top of the metric preset, show makes the
  // edit text, and read turns that text back into the stored unit.
  struct Case {
    const char* szCase;
    std::function<void(CProject&)> set;
    std::function<CString()> show;
    const wchar_t* szShown;
    std::function<double(const CString&)> read;
    // The tolerance follows from the decimals shown. "2.698" m³/h × 16.68 is 45.0026 L/min and
    // needs 0.005, while a tolerance of 0 demands the very same double.
    double dbStored, dbTolerance;
  };
  // Length and temperature are read through conversions that return rounded text, which absorbs a
  // small rest: 35.17 °C is 95.306 °F and reads as 95.3. Water and load convert the parsed number
  // directly.
  const auto length = [](const CString& sz) { return __tstof(ConvertLengthToMetre(sz)); };
  const auto temperature = [](const CString& sz) { return __tstof(ConvertTempToFahrenheit(sz)); };
  const auto water = [](const CString& sz) { return ConvertWaterFlowToLpm(__tstof(sz)); };
  const auto load = [](const CString& sz) { return ConvertLoadToKWValue(__tstof(sz)); };
  const Case cases[] = {
      // 3 m = 9.8425 ft: "9.8" is 2.987 m, "9.84" 2.999 m, "9.843" 3.000 m.
      {"3 m in ft", [](CProject& p) { p.m_nUnit_Length = 0; }, [] { return EditLengthText(3, 1); }, L"9.843", length, 3,
       0.0005},
      {"3 m in m", [](CProject& p) { p.m_nUnit_Length = 1; }, [] { return EditLengthText(3, 1); }, L"3.0", length, 3, 0},
      {"2.9876 m in m", [](CProject& p) { p.m_nUnit_Length = 1; }, [] { return EditLengthText(2.9876, 1); },
       L"2.9876", length, 2.9876, 1e-12},
      // 95 °F = 35 °C; 95.3 °F = 35.1667 °C: "35.2" would be 95.4 °F again.
      {"95 °F in °C", [](CProject& p) { p.m_nUnit_Temp = 1; }, [] { return EditTempText(95.0); }, L"35.0",
       temperature, 95, 1e-9},
      {"95.3 °F in °C", [](CProject& p) { p.m_nUnit_Temp = 1; }, [] { return EditTempText(95.3); }, L"35.17",
       temperature, 95.3, 1e-9},
      {"95.3 °F in °F", [](CProject& p) { p.m_nUnit_Temp = 0; }, [] { return EditTempText(95.3); }, L"95.3",
       temperature, 95.3, 1e-12},
      {"the °F text in °F", [](CProject& p) { p.m_nUnit_Temp = 0; }, [] { return EditTempText(CString(L"95")); },
       L"95", temperature, 95, 0},
      // 45 L/min = 0.75 L/s = 1.5885 CFM (× 2.118) = 2.6978 m³/h (÷ 16.68).
      {"45 L/min in CFM", [](CProject& p) { p.m_nUnit_WaterFlowRate = 0; }, [] { return EditWaterFlowText(45); },
       L"1.5885", water, 45, 1e-9},
      {"45 L/min in L/s", [](CProject& p) { p.m_nUnit_WaterFlowRate = 1; }, [] { return EditWaterFlowText(45); },
       L"0.75", water, 45, 1e-9},
      {"45 L/min in m³/h", [](CProject& p) { p.m_nUnit_WaterFlowRate = 2; }, [] { return EditWaterFlowText(45); },
       L"2.698", water, 45, 0.005},
      {"45 L/min in L/min", [](CProject& p) { p.m_nUnit_WaterFlowRate = 3; }, [] { return EditWaterFlowText(45); },
       L"45", water, 45, 0},
      // 5.6 kW = 19106.64 Btu/h (× 3411.9); 12000 Btu/h = 3.51710 kW.
      {"5.6 kW in Btu/h", [](CProject& p) { p.m_nUnit_Load = 0; }, [] { return EditLoadText(5.6); }, L"19106.64",
       load, 5.6, 1e-9},
      {"12000 Btu/h in Btu/h", [](CProject& p) { p.m_nUnit_Load = 0; }, [] { return EditLoadText(12000 / 3411.9); },
       L"12000", load, 12000 / 3411.9, 1e-9},
      {"5.6 kW in kW", [](CProject& p) { p.m_nUnit_Load = 1; }, [] { return EditLoadText(5.6); }, L"5.60", load, 5.6,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szCase);
    // Starts each row from the same preset; otherwise the code changed by the row before would
    // still be in force.
    Apply(project, kMetric);
    c.set(project);
    const CString szShown = c.show();
    EXPECT_EQ(szShown, CString(c.szShown));
    EXPECT_NEAR(c.read(szShown), c.dbStored, c.dbTolerance);
  }
  // The display's decimal mark; the text still reads back.
  Apply(project, kEnglish);
  SetNumberDisplayLocale(L"de-DE");
  EXPECT_EQ(EditLengthText(3, 1), CString(L"9,843"));
  EXPECT_NEAR(__tstof(ConvertLengthToMetre(EditLengthText(3, 1))), 3, 0.0005);
  // The locale outlives the test, so it has to be set back or later tests would get decimal
  // commas. The EXPECT checks above do not leave the function when they fail, so this line is
  // still reached.
  SetNumberDisplayLocale(L"en");
}

// A water flow shown in CFM reads back by the inverse of the display's own
// factor: 45 L/min shown as 1.5885 CFM is 45 L/min again (with 1.7 × 0.278
// × 60 it would be 45.04).
TEST(UnitConversions, WaterFlowInCfmReadsBackAsShown) {
  CProject project;
  Apply(project, kEnglish);
  EXPECT_DOUBLE_EQ(ConvertWaterFlowFromLpm(45.0), 45.0 / 60 * 2.118);
  EXPECT_NEAR(ConvertWaterFlowToLpm(ConvertWaterFlowFromLpm(45.0)), 45, 1e-12);
  // Ties the factor to a known point, 2.118 CFM = 1 L/s = 60 L/min. The round trip alone would
  // also pass if both directions shared the same wrong factor.
  EXPECT_NEAR(ConvertWaterFlowToLpm(2.118), 60, 1e-12);
}

TEST(UnitConversions, UnlistedCodes) {
  CProject project;
  // 7 is no known code for any unit, and the functions have no common answer to it: some return an
  // empty text, some the number unchanged and some 0. The blank or parentheses around a unit
  // remain even when the unit is empty.
  Apply(project, UnitSettings{7, 7, 7, 7, 7, 7, 7, 7, 7});
  EXPECT_EQ(GetLoadUnitText(1), CString(L"()"));
  EXPECT_EQ(GetLoadUnitText(0), CString(L" "));
  EXPECT_EQ(ConvertLoadFromKW(L"3.5", FALSE), CString());
  EXPECT_DOUBLE_EQ(ConvertLoadToKWValue(5), 5);
  EXPECT_DOUBLE_EQ(ConvertLengthToMetre(5.0), 0);
  EXPECT_DOUBLE_EQ(ConvertWaterFlowFromLpm(5.0), 5);
  EXPECT_DOUBLE_EQ(ConvertWaterFlowToLpm(5.0), 0);
  EXPECT_EQ(ConvertPipeSizeToDisplay(L"1/2"), CString());
}

TEST(UnitConversions, DisplayTextsFollowTheDecimalComma) {
  CProject project;
  Apply(project, kEnglish);
  SetNumberDisplayLocale(L"de-DE");
  // The comma is understood on input as well: 20.5 × 1.8 + 32 = 68.9.
  EXPECT_EQ(ConvertTempFromCelsius(L"20,5"), CString(L"68,9"));
  EXPECT_EQ(ConvertPressureFromPa(L"250"), CString(L"1,004"));
  // Texts stored in the model keep the point.
  project.m_nUnit_Temp = 1;
  EXPECT_EQ(ConvertTempToFahrenheit(L"20,5"), CString(L"68.9"));
  project.m_nUnit_WaterFlowRate = 2;
  // Both ends are divided by 16.68: 50 gives 2.998, shown as 3,00, and 120 gives 7,19.
  EXPECT_EQ(GetWaterFlowRateRangeString(50, 120), CString(L"3,00 m^3/h~7,19 m^3/h"));
  SetNumberDisplayLocale(L"en");
}

using PipeUnitTest = ProductDbTest;

TEST_F(PipeUnitTest, PipeSizesInBothUnitSystems) {
  CProject project;
  Apply(project, kEnglish);
  EXPECT_EQ(ConvertPipeSizeToDisplay(L"1/2"), kMark + L"1/2");
  EXPECT_EQ(ConvertPipeSizeListToDisplay(L"1/2,5/8"), kMark + L"1/2," + kMark + L"5/8");
  // Sizes held in millimetres show in inches as well: one unit on every label.
  EXPECT_EQ(ConvertPipeSizeToDisplay(L"15.88"), kMark + L"5/8");
  EXPECT_EQ(ConvertPipeSizeListToDisplay(kMark + L"28.58," + kMark + L"9.52"), kMark + L"1-1/8," + kMark + L"3/8");
  EXPECT_EQ(ClearLoneDiameterMark(kMark), CString());
  EXPECT_EQ(ClearLoneDiameterMark(kMark + L"3/8"), kMark + L"3/8");
  EXPECT_EQ(GetPipeUnitText(0), CString(L" inch"));
  Apply(project, kMetric);
  EXPECT_EQ(ConvertPipeSizeToDisplay(L"1/2"), kMark + L"12.7");
  EXPECT_EQ(ConvertPipeSizeToDisplay(L"15.88"), kMark + L"15.88");
  // 28.58 is the table's figure for 1-1/8; multiplying by 25.4 would give 28.575.
  EXPECT_EQ(ConvertPipeSizeListToDisplay(L"1/2,1-1/8"), kMark + L"12.7," + kMark + L"28.58");
  // Does more than drop a lone mark: a marked size in millimetres that the table knows comes back
  // as its inch form, even under the metric preset. A size it does not know, such as 13, is left
  // alone.
  EXPECT_EQ(ClearLoneDiameterMark(kMark + L"15.88"), kMark + L"5/8");
  EXPECT_EQ(ClearLoneDiameterMark(L"13"), CString(L"13"));
  EXPECT_EQ(ClearLoneDiameterMark(kMark), CString());
  EXPECT_EQ(GetPipeUnitText(1), CString(L"(mm)"));
}

// A balance pipe's size (kept in mm) in a sentence of a page or a document:
// in the project's pipe unit, with the unit, in the language's decimal mark.
TEST_F(PipeUnitTest, SizesInASentenceCarryTheirUnit) {
  CProject project;
  const struct {
    const UnitSettings& preset;
    const wchar_t* szLocale;
    // A leading blank is tolerated, and an empty size must give an empty text, without a stray
    // mark or unit.
    const wchar_t* szMm;
    CString szShown;
  } kCases[] = {{kEnglish, L"en", L"6.35", kMark + L"1/4 inch"},
                {kEnglish, L"en", L" 9.52", kMark + L"3/8 inch"},
                {kMetric, L"en", L"6.35", kMark + L"6.35 mm"},
                {kMetric, L"de-DE", L"9.52", kMark + L"9,52 mm"},
                {kMetric, L"en", L"", L""}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(CStringA(c.szShown).GetString());
    Apply(project, c.preset);
    // Set for each row, because the row after the German one expects the point again.
    SetNumberDisplayLocale(c.szLocale);
    EXPECT_EQ(ShownMmPipeSizeWithUnit(c.szMm), c.szShown);
  }
  SetNumberDisplayLocale(L"en");
}

// A unit's dimension text converts whole, every dimension of it, in each form
// the catalogues write: "x" (the demo catalogue), "*", "X" and "×", blanks
// around them, and the "+" of a combination's modules. Inches are whole
// inches and 64ths (25.4 mm the inch), reduced.
TEST(UnitConversions, DimensionTextsOfEveryFormUnderBothPresets) {
  // Modules joined by "+" are grouped under either preset: equal ones are counted, each distinct
  // one gets its own line, and a count of 1 is written out too. A text with a single module gets
  // neither parentheses nor a count.
  const struct {
    const wchar_t* szMm;
    // The 64ths are not rounded to the nearest. 1690 mm is 66 inches and 34.27 64ths and becomes
    // 35/64, and 330 mm, 12 inches and 63.496 64ths, becomes 13; but 235 mm, 9 inches and 16.13
    // 64ths, stays at 16/64 = 1/4.
    const wchar_t* szEnglish;
    const wchar_t* szMetric;
  } cases[] = {
      {L"1100", L"43-5/16", L"1100"},
      {L"1100x330x235", L"43-5/16x13x9-1/4", L"1100x330x235"},
      {L"800*600*300", L"31-1/2*23-5/8*11-13/16", L"800*600*300"},
      {L"1100 X 330 \u00D7 235", L"43-5/16 X 13 \u00D7 9-1/4", L"1100 X 330 \u00D7 235"},
      {L"930x1690x765+930x1690x765", L"(36-5/8x66-35/64x30-1/8)*2", L"(930x1690x765)*2"},
      {L"930x1690x765+1340x1690x765+1340x1690x765", L"(36-5/8x66-35/64x30-1/8)*1\n(52-49/64x66-35/64x30-1/8)*2",
       L"(930x1690x765)*1\n(1340x1690x765)*2"},
      {L"800*600*300+800*600*300+500*400*200", L"(31-1/2*23-5/8*11-13/16)*2\n(19-11/16*15-3/4*7-7/8)*1",
       L"(800*600*300)*2\n(500*400*200)*1"},
      {L"", L"", L""},
  };
  CProject project;
  for (const auto& c : cases) {
    SCOPED_TRACE(CStringA(c.szMm).GetString());
    Apply(project, kEnglish);
    EXPECT_EQ(ConvertDimensionListFromMm(c.szMm), CString(c.szEnglish));
    Apply(project, kMetric);
    EXPECT_EQ(ConvertDimensionListFromMm(c.szMm), CString(c.szMetric));
  }
}

using CatalogueDimensionTest = ProductDbTest;

// Every dimension text the demo catalogue holds shows in inches with as many
// dimensions as it has in millimetres, none of them empty.
TEST_F(CatalogueDimensionTest, EveryCatalogueDimensionConvertsWhole) {
  CProject project;
  Apply(project, kEnglish);
  std::vector<CString> tables;
  {
    // The names are collected first, in a block of their own, so this record set is gone before
    // the tables are opened on the same connection.
    CAdoRecordSet rs(&Connection());
    ASSERT_TRUE(rs.Open(L"select name from sqlite_master where type = 'table'"));
    for (; !rs.IsEOF(); rs.MoveNext()) {
      CString szName;
      rs.GetValueString(szName, L"name");
      tables.push_back(szName);
    }
  }
  int nTexts = 0;
  for (const CString& szTable : tables) {
    CAdoRecordSet rs(&Connection());
    // The brackets let a table name contain characters that plain SQL would not take. A table that
    // does not open is skipped and does not fail the test.
    if (!rs.Open(L"select * from [" + szTable + L"]")) continue;
    std::vector<CString> columns;
    for (long i = 0; i < rs.GetFieldsCount(); i++) {
      const CString szField = rs.GetFieldName(i);
      if (szField.Find(L"Dimension+") >= 0) columns.push_back(szField);
    }
    // Without a dimension column there is nothing to read, so the rows of such a table are not
    // walked at all.
    for (; !columns.empty() && !rs.IsEOF(); rs.MoveNext())
      for (const CString& szColumn : columns) {
        CString szMm;
        rs.GetValueString(szMm, szColumn);
        if (szMm.IsEmpty()) continue;
        SCOPED_TRACE(CStringA(szTable + L" " + szMm).GetString());
        nTexts++;
        const CString szInch = ConvertDimensionListFromMm(szMm);
        const auto count = [](const CString& sz, wchar_t ch) {
          int n = 0;
          for (int i = 0; i < sz.GetLength(); i++) n += sz[i] == ch;
          return n;
        };
        // Compares the separators, so a dimension that gets lost is noticed. This relies on the
        // texts not repeating a module: "930x1690x765+930x1690x765" has four "x", but its grouped
        // form has only two.
        EXPECT_EQ(count(szInch, L'x'), count(szMm, L'x')) << CStringA(szInch).GetString();
        // An empty dimension would leave the number of separators right, and shows only as two in
        // a row or as one at either end of the text.
        EXPECT_EQ(szInch.Find(L"xx"), -1) << CStringA(szInch).GetString();
        EXPECT_NE(szInch.Left(1), CString(L"x"));
        EXPECT_NE(szInch.Right(1), CString(L"x"));
      }
  }
  // Guards against passing without having checked anything, for instance when no table opens or no
  // column name matches.
  EXPECT_GT(nTexts, 0);
}

}  // namespace
