// The indoor side of the unit selection over a copy of the demo catalogue:
// automatic and manual selection against the functions that
// docs/demo-catalogue.md states for the indoor tables, the zero-cell
// estimate and the fan-speed correction factors.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AutoSelectIndoorUnit.h"
#include "ControllerRules.h"
#include "CorrectionFactors.h"
#include "ProductCatalogue.h"
#include "ProductDbFixture.h"
#include "Project.h"
#include "ShfCorrection.h"
#include "Units.h"

namespace {

// Accepted gap in kW between a looked-up capacity and the formula. It is well below the 0.056 kW
// by which the altitude factor lowers a 2.8 kW unit, so an unapplied factor still shows.
constexpr double kIndoorTol = 0.005;  // kW

// Nominal heating is 1.125 times the cooling size, rounded half up to 0.1 kW: 2.8 gives 3.15 and
// so 3.2. The 1e-9 keeps such a tie from falling to 3.1 when the binary product lands just under
// the half.
double IndoorHeating(double c) { return std::floor(c * 1.125 * 10 + 0.5 + 1e-9) / 10; }
double Clamp(double x, double lo, double hi) { return x < lo ? lo : (x > hi ? hi : x); }

// Indoor series functions (outdoor DB 35 for the automatic cooling lookup;
// indoor wet bulbs 14-24 and indoor dry bulbs 16-24 are the grid's edges).
double CoolTH(double c, double db, double wb) { return c * (1 - 0.012 * (db - 35)) * (1 + 0.04 * (Clamp(wb, 14, 24) - 19)); }
// Sensible capacity falls as the wet bulb rises, while the total rises, so the two can't stand in
// for each other away from 19 °C. Below the grid the clamp applies: at 12 °C the last factor is
// that of 14 °C, 1.1.
double CoolSH(double c, double db, double wb) {
  return 0.72 * c * (1 - 0.012 * (db - 35)) * (1 - 0.02 * (Clamp(wb, 14, 24) - 19));
}
// Builds on the rounded nominal heating, not on 1.125 c. Both temperatures are clamped to the
// grid: an indoor 14 with an outdoor -20 counts as 16 and -16, which gives 1.06 × 0.56 = 0.5936 of
// nominal.
double HeatTH(double c, double wbOut, double dbIn) {
  return IndoorHeating(c) * (1 + 0.02 * (Clamp(wbOut, -16, 12) - 6)) * (1 - 0.015 * (Clamp(dbIn, 16, 24) - 20));
}
// Fresh-air series.
double FreshCool(double c, double db, double wbOut) { return c * (1 + 0.01 * (db - 35)) * (1 + 0.05 * (wbOut - 24)); }
// Nothing is clamped here, unlike in the indoor series functions, so it describes the tables only
// for temperatures within their grid.
double FreshHeat(double c, double db, double wbOut) {
  return IndoorHeating(c) * (1 + 0.02 * (db - 7)) * (1 + 0.01 * (wbOut - 6));
}

// Must stay in ascending order: the automatic tests take index k + 1 as the next larger model.
const double kWallModels[] = {2.2, 2.8, 3.6, 4.5, 5.6};

// Builds a catalogue name from the size in tenths of a kW, so 2.2 becomes "WAL-22". Rounding
// matters, since truncating a product that lands just under a whole number would name a model one
// too small.
CString Model(const wchar_t* szCode, double c) {
  CString s;
  s.Format(L"%s-%d", szCode, static_cast<int>(std::lround(c * 10)));
  return s;
}

// Requirements reach the selection as text, so they carry six decimals; a computed 2.8 arrives as
// 2.800000 with no excess that would push it past a 2.8 kW model.
CString Text(double value) {
  CString s;
  s.Format(L"%.6f", value);
  return s;
}

class SelectionIndoorTest : public ProductDbTest {
 protected:
  // The base fixture comes first because m_pMain is used right after it. If the catalogue can't be
  // read, the fatal assertion leaves SetUp and GoogleTest skips the test body.
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    m_pProject = std::make_unique<CProject>();
    // At altitude 0 the capacities come out unscaled, as the formulas expect; the altitude test
    // overrides this.
    m_pProject->m_szAltitude = L"0";
  }
  // Undoes SetUp in reverse: the project goes while the base fixture is still up. After a failed
  // SetUp the pointer is null, and reset() accepts that.
  void TearDown() override {
    m_pProject.reset();
    ProductDbTest::TearDown();
  }
  // Returns a new selection object, so a case doesn't inherit parameters or results from the one
  // before.
  static CAutoSelectIndoorUnit Wall(int nFanSpeed = 0) {
    return CAutoSelectIndoorUnit(L"Heat Pump", L"Wall mounted unit", L"R410A", L"VRF_2", nFanSpeed);
  }
  static CAutoSelectIndoorUnit Fresh() {
    return CAutoSelectIndoorUnit(L"Heat Pump", L"Fresh air unit", L"R410A", L"VRF_2", 0);
  }
  // Cooling input at an indoor dry bulb of 27 °C and a humidity at which the
  // sensible-heat correction is 1.
  static COOLPARA Cool(double wb, double required, int checkTotal = 1, int checkSensible = 0) {
    COOLPARA para;
    para.m_szDryBulb = L"27.00";
    para.m_szRH = L"0";
    para.m_szWetBulb.Format(L"%.2f", wb);
    para.m_szRequiredTotal = Text(required);
    // Half the total stays below the 0.72 sensible share at 19 °C. It counts only when the
    // sensible check is on, and a test that needs another value overwrites it before SetCoolPara.
    para.m_szRequiredSensible = Text(required * 0.5);
    para.m_bCheckTotal = checkTotal;
    para.m_bCheckSensible = checkSensible;
    return para;
  }
  // The outdoor wet bulb is passed as a number in °C, whereas the indoor temperature and the
  // requirement are passed as text.
  static HEATPARA Heat(double dbIn, double wbOut, double required) {
    HEATPARA para;
    para.m_szDryBulb.Format(L"%.2f", dbIn);
    para.m_dbOutdoorWetBulb = wbOut;
    para.m_szRequired = Text(required);
    return para;
  }

  std::unique_ptr<CProject> m_pProject;
};

// ---------------------------------------------------------------------------
// Automatic and manual selection against the functions

TEST_F(SelectionIndoorTest, AutomaticCoolingPicksTheSmallestSurplusAtEveryWetBulb) {
  struct WetBulb {
    const char* what;
    double wb;
  };
  // The three points cover a direct column hit, interpolation and the clamp. At 12 °C the expected
  // total is that of 14 °C, 0.8 of nominal, so the 2.8 model gives 2.24 kW.
  const WetBulb wetBulbs[] = {{"on a column", 19}, {"between columns", 19.5}, {"below the grid", 12}};
  const int nModels = static_cast<int>(std::size(kWallModels));
  for (const WetBulb& w : wetBulbs)
    for (int k = 0; k < nModels; k++)
      for (double share : {0.98, 1.02}) {
        const double c = kWallModels[k];
        // The requirement sits 2 % to either side of what model k delivers at this wet bulb. At 19
        // °C model 0 gives 2.2 kW: 2.156 is met by it, 2.244 needs the 2.8 model.
        const double required = share * CoolTH(c, 35, w.wb);
        const int expected = share < 1 ? k : k + 1;
        CAutoSelectIndoorUnit select = Wall();
        select.SetCoolPara(Cool(w.wb, required));
        const std::string what = std::string(w.what) + " model " + std::to_string(k) + " share " + std::to_string(share);
        // At 1.02 times the largest model's capacity no model is left, so the selection must
        // report 0. The continue also keeps the code below from reading past the end of
        // kWallModels.
        if (expected >= nModels) {
          EXPECT_EQ(select.AutoSelectCool(), 0) << what;
          continue;
        }
        const double chosen = kWallModels[expected];
        ASSERT_EQ(select.AutoSelectCool(), 1) << what;
        EXPECT_EQ(select.GetModel(), Model(L"WAL", chosen)) << what;
        // GetCapacityTH is the nominal size and doesn't move with the wet bulb; the two actual
        // capacities below do.
        EXPECT_NEAR(select.GetCapacityTH(), chosen, kIndoorTol) << what;
        EXPECT_NEAR(select.GetActualCapacityTH(), CoolTH(chosen, 35, w.wb), kIndoorTol) << what;
        EXPECT_NEAR(select.GetActualCapacitySH(), CoolSH(chosen, 35, w.wb), kIndoorTol) << what;
      }
}

TEST_F(SelectionIndoorTest, AutomaticHeatingPicksTheSmallestSurplusAtEveryIndoorAndOutdoorPoint) {
  struct Point {
    const char* what;
    double dbIn, wbOut;
  };
  // At 20 and 6 both correction factors are 1. At 21 and 7 they are 0.985 and 1.02, so both
  // directions must be interpolated, and the last point needs both clamps.
  const Point points[] = {{"on the grid", 20, 6}, {"between columns and rows", 21, 7}, {"below the grid", 14, -20}};
  const int nModels = static_cast<int>(std::size(kWallModels));
  for (const Point& p : points)
    for (int k = 0; k < nModels; k++)
      for (double share : {0.98, 1.02}) {
        // Taken from the rounded nominal heating, whose steps of 2.5, 3.2, 4.1, 5.1 and 6.3 kW lie
        // far more than 2 % apart, so the expected model is unambiguous.
        const double required = share * HeatTH(kWallModels[k], p.wbOut, p.dbIn);
        const int expected = share < 1 ? k : k + 1;
        CAutoSelectIndoorUnit select = Wall();
        select.SetHeatPara(Heat(p.dbIn, p.wbOut, required));
        const std::string what = std::string(p.what) + " model " + std::to_string(k) + " share " + std::to_string(share);
        if (expected >= nModels) {
          EXPECT_EQ(select.AutoSelectHeat(), 0) << what;
          continue;
        }
        const double chosen = kWallModels[expected];
        ASSERT_EQ(select.AutoSelectHeat(), 1) << what;
        EXPECT_EQ(select.GetModel(), Model(L"WAL", chosen)) << what;
        EXPECT_NEAR(select.GetCapacityHC(), IndoorHeating(chosen), kIndoorTol) << what;
        EXPECT_NEAR(select.GetActualCapacityHC(), HeatTH(chosen, p.wbOut, p.dbIn), kIndoorTol) << what;
      }
}

TEST_F(SelectionIndoorTest, SelectionRules) {
  // At 35 and 19 °C both factors are 1, so this is 2.8 kW.
  const double cap28 = CoolTH(2.8, 35, 19);
  // A margin of 10 % on 2.6 kW asks 2.86: the 2.8 model no longer covers it.
  CAutoSelectIndoorUnit margin = Wall();
  COOLPARA para = Cool(19, 2.6);
  para.m_dbSafety = 10;
  margin.SetCoolPara(para);
  ASSERT_EQ(margin.AutoSelectCool(), 1);
  EXPECT_EQ(margin.GetModel(), CString(L"WAL-36"));
  // A model that meets the load exactly is chosen.
  CAutoSelectIndoorUnit exact = Wall();
  exact.SetCoolPara(Cool(19, cap28));
  ASSERT_EQ(exact.AutoSelectCool(), 1);
  EXPECT_EQ(exact.GetModel(), CString(L"WAL-28"));
  // No check set, or a requirement of 0: nothing.
  CAutoSelectIndoorUnit none = Wall();
  // WAL-22 would cover 2 kW, so the result of 0 comes from the two cleared checks, not from the
  // load.
  none.SetCoolPara(Cool(19, 2, 0, 0));
  EXPECT_EQ(none.AutoSelectCool(), 0);
  none.SetCoolPara(Cool(19, 0));
  EXPECT_EQ(none.AutoSelectCool(), 0);
  // A surplus of more than five times the requirement is refused.
  none.SetCoolPara(Cool(19, 0.3));  // WAL-22 would leave 1.9 kW, 6.3 times as much
  EXPECT_EQ(none.AutoSelectCool(), 0);
  // Sensible only: the total capacity is still read from the total columns.
  CAutoSelectIndoorUnit sensible = Wall();
  // Cool() halves its argument for the sensible requirement, so doubling it here asks 0.99 × 2.016
  // = 1.996 kW sensible. The total requirement becomes 3.99 kW, which WAL-28 can't meet; it must
  // be ignored because its check is off.
  sensible.SetCoolPara(Cool(19, 2 * CoolSH(2.8, 35, 19) * 0.99, 0, 1));
  ASSERT_EQ(sensible.AutoSelectCool(), 1);
  EXPECT_EQ(sensible.GetModel(), CString(L"WAL-28"));
  EXPECT_NEAR(sensible.GetActualCapacityTH(), cap28, kIndoorTol);
  // Both: the sensible requirement can rule out the smaller model.
  CAutoSelectIndoorUnit both = Wall();
  COOLPARA bothPara = Cool(19, 2.0, 1, 1);
  // Asks 2.036 kW sensible, just above the 2.016 kW of WAL-28. The total of 2.0 kW alone would
  // already be met by WAL-22, so the step up to WAL-36 is due to the sensible check.
  bothPara.m_szRequiredSensible = Text(CoolSH(2.8, 35, 19) * 1.01);
  both.SetCoolPara(bothPara);
  ASSERT_EQ(both.AutoSelectCool(), 1);
  EXPECT_EQ(both.GetModel(), CString(L"WAL-36"));
}

TEST_F(SelectionIndoorTest, ManualCalculationsFollowTheFunctions) {
  CAutoSelectIndoorUnit wall = Wall();
  // A requirement of 0 is fine here: the manual calculation is told its model and doesn't compare
  // it with a load.
  wall.SetCoolPara(Cool(19.5, 0));
  ASSERT_EQ(wall.ManualSelectCoolAndCal(L"WAL-45"), 1);
  EXPECT_EQ(wall.GetModel(), CString(L"WAL-45"));
  EXPECT_NEAR(wall.GetCapacityTH(), 4.5, kIndoorTol);
  EXPECT_NEAR(wall.GetActualCapacityTH(), CoolTH(4.5, 35, 19.5), kIndoorTol);
  EXPECT_NEAR(wall.GetActualCapacitySH(), CoolSH(4.5, 35, 19.5), kIndoorTol);
  // Model names match by exact case.
  EXPECT_EQ(wall.ManualSelectCoolAndCal(L"wal-45"), 0);
  // An apostrophe ends a quoted SQL string; such a name must come back as not found.
  EXPECT_EQ(wall.ManualSelectCoolAndCal(L"O'Brien"), 0);

  // Heating at an outdoor wet bulb between rows (7 between 6 and 8).
  wall.SetHeatPara(Heat(21, 7, 0));
  ASSERT_EQ(wall.ManualSelectHeatAndCal(L"WAL-56"), 1);
  EXPECT_NEAR(wall.GetCapacityHC(), IndoorHeating(5.6), kIndoorTol);
  EXPECT_NEAR(wall.GetActualCapacityHC(), HeatTH(5.6, 7, 21), kIndoorTol);

  // The console series names its heating columns "<t>_TH".
  CAutoSelectIndoorUnit console(L"Heat Pump", L"Console unit", L"R410A", L"VRF_2", 0);
  console.SetHeatPara(Heat(21, 6, 0));
  ASSERT_EQ(console.ManualSelectHeatAndCal(L"CNS-36"), 1);
  // One degree above 20 °C lowers the 4.1 kW nominal heating by 1.5 %, to 4.04 kW.
  EXPECT_NEAR(console.GetActualCapacityHC(), HeatTH(3.6, 6, 21), kIndoorTol);

  // A fresh-air model between outdoor rows and columns: the project's outdoor
  // summer and winter air.
  m_pProject->m_dbSummerDry = CelsiusToFahrenheit(37);
  // The project holds its design temperatures in °F, so the °C values of the formulas are
  // converted on the way in.
  m_pProject->m_dbSummeryWet = CelsiusToFahrenheit(25);
  m_pProject->m_dbWinterDry = CelsiusToFahrenheit(3);
  m_pProject->m_dbWinterWet = CelsiusToFahrenheit(-2);
  CAutoSelectIndoorUnit fresh = Fresh();
  fresh.SetCoolPara(Cool(25, 0));
  ASSERT_EQ(fresh.ManualSelectCoolAndCal(L"FAU-140"), 1);
  EXPECT_NEAR(fresh.GetActualCapacityTH(), FreshCool(14, 37, 25), kIndoorTol);
  // For the fresh-air series the sensible capacity is expected to equal the total: 14 × 1.02 ×
  // 1.05 = 14.99 kW for both.
  EXPECT_NEAR(fresh.GetActualCapacitySH(), FreshCool(14, 37, 25), kIndoorTol);
  // The outdoor wet bulb of 6 given here must not be used. The expected 13.37 kW follows from the
  // project's winter air of 3 and -2 °C; a wet bulb of 6 would give 14.54 kW.
  fresh.SetHeatPara(Heat(20, 6, 0));
  ASSERT_EQ(fresh.ManualSelectHeatAndCal(L"FAU-140"), 1);
  EXPECT_NEAR(fresh.GetActualCapacityHC(), FreshHeat(14, 3, -2), kIndoorTol);
  // Exactly on the -5 column ("F5_0").
  m_pProject->m_dbWinterWet = CelsiusToFahrenheit(-5);
  // The project's wet bulb changed after SetHeatPara, and the same object must follow it, so the
  // outdoor air is read at calculation time. Expected: 22.5 × 0.92 × 0.89 = 18.42 kW.
  ASSERT_EQ(fresh.ManualSelectHeatAndCal(L"FAU-200"), 1);
  EXPECT_NEAR(fresh.GetActualCapacityHC(), FreshHeat(20, 3, -5), kIndoorTol);
}

TEST_F(SelectionIndoorTest, AltitudeScalesEveryCapacity) {
  m_pProject->m_szAltitude = L"610";  // 2001 ft: the 2000 ft row, IU 0.98
  CAutoSelectIndoorUnit wall = Wall();
  wall.SetCoolPara(Cool(19, 0));
  ASSERT_EQ(wall.ManualSelectCoolAndCal(L"WAL-28"), 1);
  // 2.744 kW, far enough from the unscaled 2.8 kW for the tolerance to tell them apart.
  EXPECT_NEAR(wall.GetActualCapacityTH(), 0.98 * 2.8, kIndoorTol);
  wall.SetHeatPara(Heat(20, 6, 0));
  ASSERT_EQ(wall.ManualSelectHeatAndCal(L"WAL-28"), 1);
  EXPECT_NEAR(wall.GetActualCapacityHC(), 0.98 * IndoorHeating(2.8), kIndoorTol);
}

TEST_F(SelectionIndoorTest, SeriesWithoutTablesSelectNothingAndShowNothing) {
  CAutoSelectIndoorUnit unknown(L"Heat Pump", L"No such series", L"R410A", L"VRF_2", 0);
  // With no series found, the base name is empty and just the suffix is left. The selections below
  // must then return 0 although their requirement of 2 kW is a valid one.
  EXPECT_EQ(unknown.GetIndoorUnitTableName_C(), CString(L"_C"));
  EXPECT_EQ(unknown.GetIndoorUnitTableName_H(), CString(L"_H"));
  unknown.SetCoolPara(Cool(19, 2));
  unknown.SetHeatPara(Heat(20, 6, 2));
  EXPECT_EQ(unknown.AutoSelectCool(), 0);
  EXPECT_EQ(unknown.AutoSelectHeat(), 0);
  EXPECT_EQ(unknown.ManualSelectCoolAndCal(L"WAL-28"), 0);
  EXPECT_EQ(unknown.ManualSelectHeatAndCal(L"WAL-28"), 0);
  CAutoSelectIndoorUnit wall = Wall();
  EXPECT_EQ(wall.GetIndoorUnitTableName_C(), CString(L"IDU_WALL_C"));
  // The answer depends on the table name passed in, not on the series of the object, so a wall
  // selection can be asked about fresh-air tables.
  EXPECT_EQ(wall.IsFreshAirUnitTable(L"IDU_WALL_C"), 0);
  EXPECT_EQ(wall.IsFreshAirUnitTable(L"IDU_FAU_C"), 1);
  EXPECT_EQ(wall.IsFreshAirUnitTable(L"IDU_FAU_H"), 1);
  EXPECT_EQ(wall.IsFreshAirUnitTable(L"NO_SUCH_TABLE"), 0);
}

// ---------------------------------------------------------------------------
// Zero cells

class ZeroCellTest : public SelectionIndoorTest {
 protected:
  // Builds a one-row table from six comma-separated cell values and returns the estimate for one
  // column. Recreating the table on each call keeps the cases independent.
  double Estimate(const wchar_t* szValues, const wchar_t* szColumn) {
    Execute(L"drop table if exists [ZERO_CELLS]");
    Execute(L"create table [ZERO_CELLS] (ID INTEGER PRIMARY KEY, [Model] TEXT, [DB] REAL, [18_TH] REAL, "
            L"[18_SH] REAL, [20_TH] REAL, [20_SH] REAL, [22_TH] REAL, [22_SH] REAL)");
    Execute(CString(L"insert into [ZERO_CELLS] ([Model], [DB], [18_TH], [18_SH], [20_TH], [20_SH], [22_TH], [22_SH]) "
                    L"values ('M', 35, ") +
            szValues + L")");
    CAdoRecordSet rs(&m_pMain->m_AdoConnection);
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function returning
    // double doesn't allow.
    EXPECT_TRUE(rs.Open(L"select * from [ZERO_CELLS]"));
    return Wall().GetNextOrLastValueOfField(rs, szColumn);
  }
};

TEST_F(ZeroCellTest, EstimateWalksOnlyTheCellsOfTheSameQuantity) {
  struct Case {
    const char* what;
    const wchar_t* values;  // 18_TH, 18_SH, 20_TH, 20_SH, 22_TH, 22_SH
    const wchar_t* column;
    double expected;
  };
  // With two usable cells on one side the line through them is extended: 10 at 20 and 12 at 22
  // give 8 at 18. With a single one its value is taken as it is. The sensible cells beside a zero
  // total, and the 35 in DB, must not be used as neighbours.
  const Case cases[] = {
      {"non-zero cell", L"9, 5, 10, 6, 12, 7", L"18_TH", 9},
      {"two after, sensible beside", L"0, 5, 10, 6, 12, 7", L"18_TH", 8},
      {"one after", L"0, 5, 0, 6, 12, 7", L"18_TH", 12},
      {"last column", L"0, 5, 0, 6, 12, 7", L"22_TH", 12},
      {"none after, two before", L"8, 5, 10, 6, 0, 7", L"22_TH", 12},
      {"sensible from sensible", L"8, 0, 10, 6, 12, 7", L"18_SH", 5},
      {"all zero: DB is not a capacity", L"0, 5, 0, 6, 0, 7", L"20_TH", 0},
      {"unknown column", L"0, 5, 0, 6, 0, 7", L"19_TH", 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(Estimate(c.values, c.column), c.expected, 1e-9) << c.what;
}

TEST_F(ZeroCellTest, ZeroTotalCellOfTheDemoTableIsEstimatedFromTotals) {
  // Blanks just the total cell; its sensible neighbour keeps its value, which the last check
  // confirms.
  Execute(L"update [IDU_WALL_C] set [19_27_TH] = 0 where [Model] = 'WAL-28' and [DB] = 35");
  CAutoSelectIndoorUnit wall = Wall();
  wall.SetCoolPara(Cool(19, 0));
  ASSERT_EQ(wall.ManualSelectCoolAndCal(L"WAL-28"), 1);
  // From 20_28_TH and 22_30_TH (positions 20.28 and 22.30) at 19.27: the line
  // of the function gives the missing cell's own value.
  EXPECT_NEAR(wall.GetActualCapacityTH(), 2.8, kIndoorTol);
  EXPECT_NEAR(wall.GetActualCapacitySH(), CoolSH(2.8, 35, 19), kIndoorTol);
}

// ---------------------------------------------------------------------------
// Correction factors

class FactorTest : public SelectionIndoorTest {
 protected:
  // Reads the six plain factors into a vector so that a whole set can be compared at once. The
  // caller supplies the array, which must have room for six.
  std::vector<double> Plain() {
    double values[6];
    EXPECT_EQ(GetIDUSensiableCapcacityCorrectionFactor(values), 1);
    return std::vector<double>(values, values + 6);
  }
  // The rule factors come in a CArray that the function fills itself; the tests below expect 14
  // entries.
  std::vector<double> Rule() {
    CArray<double, double> values;
    EXPECT_EQ(GetIDUSensiableCapcacityCorrectionFactor_New(values), 1);
    return std::vector<double>(values.GetData(), values.GetData() + values.GetSize());
  }
  // Keys count from 1 while the vectors count from 0, so correctionfactor2 ends up at index 1. The
  // 0 for the third plain factor is there on purpose: in the file it counts as no correction.
  void WriteIni() {
    m_folder.Write("Custom.ini",
                   "[Correction]\ncorrectionfactor2=0.92\ncorrectionfactor3=0\n"
                   "[Correction_New]\ncorrectionfactor3=0.9\ncorrectionfactor10=0.8\n");
  }
};

TEST_F(FactorTest, DatabaseRowsAreTheOnlySourceOnceTheQueryOpens) {
  WriteIni();
  // Emptying the table, rather than dropping it, lets the query still open, so the file written
  // above must be ignored.
  Execute(L"delete from [_rule_correctionfactor]");
  Execute(L"insert into [_rule_correctionfactor] ([type], [index], [value]) values (0, 1, '0.95'), (0, 6, '0.9'), "
          L"(0, 0, '0.5'), (0, 7, '0.5'), (1, 2, '0')");
  // Type 0 fills the plain factors at index 1 to 6; the rows at 0 and 7 lie just outside and must
  // be skipped. The second factor stays 1, not the file's 0.92.
  EXPECT_EQ(Plain(), (std::vector<double>{0.95, 1, 1, 1, 1, 0.9}));
  std::vector<double> rule(14, 1.0);
  rule[1] = 0;  // a 0 in the database is a factor of 0
  EXPECT_EQ(Rule(), rule);
}

TEST_F(FactorTest, CustomIniWhenTheDatabaseHasNoTable) {
  WriteIni();
  Execute(L"drop table [_rule_correctionfactor]");
  // The third factor is 1 although the file says 0, the opposite of how a 0 from the database is
  // treated.
  EXPECT_EQ(Plain(), (std::vector<double>{1, 0.92, 1, 1, 1, 1}));
  std::vector<double> rule(14, 1.0);
  rule[2] = 0.9;
  rule[9] = 0.8;
  EXPECT_EQ(Rule(), rule);
  // Without the file every factor is 1.
  m_folder.Write("Custom.ini", "");
  // The new file content shows up in the next call, so the factors are read again and not kept
  // from the earlier one.
  EXPECT_EQ(Plain(), std::vector<double>(6, 1.0));
}

TEST_F(FactorTest, FanSpeedPicksPlainOrRuleEntries) {
  // Without the table the factors come from the file written next.
  Execute(L"drop table [_rule_correctionfactor]");
  m_folder.Write("Custom.ini",
                 "[Correction]\ncorrectionfactor1=0.99\ncorrectionfactor2=0.95\ncorrectionfactor3=0.9\n"
                 "correctionfactor4=0.98\ncorrectionfactor5=0.96\ncorrectionfactor6=0.92\n"
                 "[Correction_New]\ncorrectionfactor3=0.85\ncorrectionfactor10=0.75\n");
  COOLPARA para = Cool(19, 0);
  para.m_szRH = L"60";
  // The humidity is a percentage in the text above but a fraction here. This factor is expected in
  // the sensible results alone, not in the total or heating ones.
  const double shf = CShfCorrection(27, 19, 0.6).GetFactor();
  struct Case {
    const wchar_t* model;
    int speed;
    double total, sensible;
  };
  // WAL-22 uses the plain entries: speed 0 takes the first for the total and the fourth for the
  // sensible capacity, speed 1 the second and fifth. WAL-28 has a rule: speed 2 takes rule entries
  // 3 and 10. Speeds outside the list, such as 3, 7 and -1, fall back to 1.
  const Case cases[] = {
      {L"WAL-22", 1, 0.95, 0.96 * shf}, {L"WAL-22", 0, 0.99, 0.98 * shf}, {L"WAL-22", 3, 1.0, 1.0 * shf},
      {L"WAL-28", 2, 0.85, 0.75 * shf}, {L"WAL-28", 7, 1.0, 1.0 * shf},   {L"WAL-28", -1, 1.0, 1.0 * shf},
  };
  for (const Case& c : cases) {
    CAutoSelectIndoorUnit select = Wall(c.speed);
    select.SetCoolPara(para);
    EXPECT_NEAR(select.GetActualCapacityTHFactor(c.model), c.total, 1e-12) << c.speed;
    // Heating shares the factor of the cooling total.
    EXPECT_NEAR(select.GetActualCapacityHCFactor(c.model), c.total, 1e-12) << c.speed;
    EXPECT_NEAR(select.GetActualCapacitySHFactor(c.model), c.sensible, 1e-12) << c.speed;
  }
  CStringArray speeds;
  // The calls share one list and their order matters: the next one finds no rule and returns 5
  // only because this call filled the list.
  EXPECT_EQ(getFanSpeedMode(L"Wall mounted unit", L"WAL-28", speeds), 5);
  EXPECT_EQ(getFanSpeedMode(L"Wall mounted unit", L"WAL-22", speeds), 5);  // no rule: the list stays
  // Without clearing, the five entries left over would hide the 0 expected for a name with an
  // apostrophe.
  speeds.RemoveAll();
  EXPECT_EQ(getFanSpeedMode(L"Wall mounted unit", L"WAL'22", speeds), 0);
  EXPECT_EQ(getFanSpeedMode(L"Console unit", L"CNS-22", speeds), 2);
}

}  // namespace
