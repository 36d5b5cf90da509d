// The outdoor side of the unit selection over a copy of the demo catalogue:
// the modules' performance-table lookups, the altitude and first-branch
// factors, and the combination selection. Expected values come from the
// functions docs/demo-catalogue.md states for the tables, never from the
// tables themselves.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AutoSelectOutdoorUnit.h"
#include "ControllerRules.h"
#include "CorrectionFactors.h"
#include "InUnitMap.h"
#include "ModelBuilding.h"
#include "NoTableIndoor.h"
#include "SystemPerformance.h"
#include "ProductCatalogue.h"
#include "ProductDb.h"
#include "ProductDbFixture.h"
#include "Units.h"
#include "testsupport/Text.h"

namespace {

using testsupport::Utf8;

constexpr double kTol = 0.005;  // kW

// Nominal heating of a module: 1.125 C rounded half up to 0.1 kW.
double Heating(double c) { return std::floor(c * 1.125 * 10 + 0.5 + 1e-9) / 10; }

// The demo's outdoor module functions (pre %, DB/Tw/T °C, F L/min).
double CoolTC(double c, double pre, double db, double wb) {
  return c * (0.6 + 0.004 * pre) * (1 - 0.01 * (db - 35)) * (1 + 0.03 * (wb - 19));
}
double CoolPI(double c, double pre, double db) { return (c / 3.6) * (0.5 + 0.005 * pre) * (1 + 0.015 * (db - 35)); }
double HeatTC(double c, double pre, double db, double t) {
  return Heating(c) * (0.6 + 0.004 * pre) * (1 + 0.02 * (db - 7)) * (1 - 0.015 * (t - 20));
}
double WaterCoolTC(double c, double pre, double tw, double f, double wb) {
  return c * (0.6 + 0.004 * pre) * (1 - 0.008 * (tw - 30)) * (1 + 0.002 * (f - 45)) * (1 + 0.03 * (wb - 19));
}
double WaterHeatTC(double c, double pre, double tw, double f, double t) {
  return Heating(c) * (0.6 + 0.004 * pre) * (1 + 0.01 * (tw - 20)) * (1 + 0.002 * (f - 45)) * (1 - 0.015 * (t - 20));
}

// The heat-pump series in ascending cooling order: model and module capacities.
struct Combination {
  const wchar_t* model;
  std::vector<double> modules;
  double Nominal() const {
    double sum = 0;
    for (double c : modules) sum += c;
    return sum;
  }
};
const std::vector<Combination>& HeatPumpSeries() {
  static const std::vector<Combination> series = {
      {L"HPX-224", {22.4}},       {L"HPX-280", {28}},         {L"HPX-335", {33.5}},
      {L"HPX-400", {40}},         {L"HPX-450", {45}},         {L"HPX-504", {22.4, 28}},
      {L"HPX-560", {28, 28}},     {L"HPX-615", {28, 33.5}},   {L"HPX-670", {33.5, 33.5}},
      {L"HPX-735", {33.5, 40}},   {L"HPX-785", {33.5, 45}},   {L"HPX-850", {40, 45}},
      {L"HPX-900", {45, 45}},     {L"HPX-1065", {28, 33.5, 45}}, {L"HPX-1350", {45, 45, 45}},
  };
  return series;
}

class SelectionOutdoorTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    m_pProject = std::make_unique<CProject>();
    m_pProject->m_dbSummerDry = CelsiusToFahrenheit(35);
    m_pProject->m_dbWinterDry = CelsiusToFahrenheit(7);
    m_pProject->m_szAltitude = L"0";
    m_pSystem = AddTestSystem(*m_pProject, L"S1");
    HeatPump(m_pSystem->m_OutUnit);
  }
  void TearDown() override {
    m_Units.clear();
    m_pProject.reset();
    ProductDbTest::TearDown();
  }

  static void HeatPump(CUnit& unit) {
    unit.m_szProductName = L"Heat pump outdoor unit";
    unit.m_szContents = L"Heat Pump";
    unit.m_szRefrigerant = L"R410A";
    unit.m_szSeries = L"VRF_2";
    unit.m_szPrefix = L"HPX";
  }
  static void WaterSource(CUnit& unit) {
    unit.m_szProductName = L"Water source outdoor unit";
    unit.m_szContents = L"Water Source";
    unit.m_szRefrigerant = L"R410A";
    unit.m_szSeries = L"VRF_2";
    unit.m_szPrefix = L"WSX";
  }
  CAutoSelectOutdoorUnit Selection() {
    const COutUnit& out = m_pSystem->m_OutUnit;
    return CAutoSelectOutdoorUnit(m_pSystem, out.m_szContents, out.m_szProductName, out.m_szRefrigerant,
                                  out.m_szSeries, out.m_szPrefix);
  }
  // A selection asked for cooling at 35 °C and a connection ratio in percent.
  CAutoSelectOutdoorUnit CoolingAt(double percent) {
    CAutoSelectOutdoorUnit select = Selection();
    select.SetCoolPara(CelsiusToFahrenheit(35), percent);
    return select;
  }
  CUnit* AddIndoor(double dbActualTH, double dbActualHC, double dbModelCapacity, bool bFreshAir = false) {
    return AddNoTableIndoor(*m_pSystem, m_Units, dbActualTH, dbActualHC, dbModelCapacity, bFreshAir);
  }

  std::unique_ptr<CProject> m_pProject;
  CUnitSystem* m_pSystem = nullptr;
  std::vector<std::unique_ptr<CUnit>> m_Units;
};

// ---------------------------------------------------------------------------
// Performance-table lookups

TEST(OutdoorTableNames, SeparatorsBecomeUnderscoresAndBlanksGo) {
  EXPECT_EQ(GetOutUnitTableName(L"AB-12.5 (X)", L"_C"), CString(L"AB_12_5_X__C"));
  EXPECT_EQ(GetOutUnitTableName(L"A/B C", L"_H"), CString(L"A_BC_H"));
  CStringArray names;
  for (const wchar_t* name : {L"ID", L"pre", L"DB", L"14TC", L"19SC", L"19TC", L"19PI", L"19.5TC"}) names.Add(name);
  EXPECT_EQ(FindValueColumn(19, names, L"TC"), CString(L"19TC"));
  EXPECT_EQ(FindValueColumn(19, names, L"PI"), CString(L"19PI"));
  EXPECT_EQ(FindValueColumn(19.5, names, L"TC"), CString(L"19.5TC"));
  EXPECT_EQ(FindValueColumn(21, names, L"TC"), CString());
}

TEST_F(SelectionOutdoorTest, CoolingLookupFollowsTheFunctionOnEveryAxisAndClamps) {
  struct Case {
    const char* what;
    double pre, db, wb;          // asked
    double atPre, atDb, atWb;    // where the function is evaluated
  };
  const Case cases[] = {
      {"on the grid", 100, 35, 19, 100, 35, 19},
      {"between rows and columns", 95, 32, 19.5, 95, 32, 19.5},
      {"within 0.001 of a grid value", 100.0004, 35, 19.0005, 100, 35, 19},
      {"ratio above the table", 160, 35, 19, 150, 35, 19},
      {"ratio below the table", 40, 35, 19, 50, 35, 19},
      {"dry bulb above and wet bulb below", 100, 50, 10, 100, 46, 14},
      {"dry bulb below and wet bulb above", 100, -10, 26, 100, -5, 24},
  };
  for (const Case& c : cases) {
    double flow = 0;
    EXPECT_NEAR(GetOutUnitCoolLoad(m_pSystem, c.pre, c.db, c.wb, L"HPX-280", flow, 0),
                CoolTC(28, c.atPre, c.atDb, c.atWb), kTol)
        << c.what;
    EXPECT_NEAR(GetOutUnitCoolLoad(m_pSystem, c.pre, c.db, c.wb, L"HPX-280", flow, 1), CoolPI(28, c.atPre, c.atDb),
                kTol)
        << c.what;
  }
  // The sensible lookup reads its columns and still gives 0.
  EXPECT_EQ(GetOutUnitSHCoolLoad(m_pSystem, 100, 35, 19, L"HPX-280"), 0.0);
}

TEST_F(SelectionOutdoorTest, HeatingLookupRaisesLowIndoorTemperaturesTo16) {
  double flow = 0;
  EXPECT_NEAR(GetOutUnitHeatLoad(m_pSystem, 100, 7, 20, L"HPX-224", flow, 0), HeatTC(22.4, 100, 7, 20), kTol);
  EXPECT_NEAR(GetOutUnitHeatLoad(m_pSystem, 85, 3, 21, L"HPX-224", flow, 0), HeatTC(22.4, 85, 3, 21), kTol);
  EXPECT_NEAR(GetOutUnitHeatLoad(m_pSystem, 100, 7, 12, L"HPX-224", flow, 0), HeatTC(22.4, 100, 7, 16), kTol);
  EXPECT_NEAR(GetOutUnitHeatLoad(m_pSystem, 100, -30, 20, L"HPX-224", flow, 0), HeatTC(22.4, 100, -20, 20), kTol);
  const double pi = (Heating(22.4) / 4) * (0.5 + 0.005 * 100) * (1 - 0.01 * (0 - 7));
  EXPECT_NEAR(GetOutUnitHeatLoad(m_pSystem, 100, 0, 20, L"HPX-224", flow, 1), pi, kTol);
}

TEST_F(SelectionOutdoorTest, WaterSourceLookupInterpolatesInletTemperatureAndFlow) {
  WaterSource(m_pSystem->m_OutUnit);
  double flow = 50;  // between the 40 and 60 L/min rows
  EXPECT_NEAR(GetOutUnitCoolLoad(m_pSystem, 95, 27, 19, L"WSX-280", flow, 0), WaterCoolTC(28, 95, 27, 50, 19), kTol);
  EXPECT_NEAR(GetOutUnitHeatLoad(m_pSystem, 100, 17, 20, L"WSX-280", flow, 0), WaterHeatTC(28, 100, 17, 50, 20),
              kTol);
  flow = 100;  // above the flows of the table: the 80 L/min rows
  EXPECT_NEAR(GetOutUnitCoolLoad(m_pSystem, 100, 30, 19, L"WSX-280", flow, 0), WaterCoolTC(28, 100, 30, 80, 19),
              kTol);
}

TEST_F(SelectionOutdoorTest, MissingTablesAndOddModelTextsGiveZeroSilently) {
  double flow = 0;
  for (const wchar_t* szModel : {L"HPX-999", L"O'Brien", L"HPX-280'; drop table _INDEX; --", L""}) {
    EXPECT_EQ(GetOutUnitCoolLoad(m_pSystem, 100, 35, 19, szModel, flow, 0), 0.0);
    EXPECT_EQ(GetOutUnitHeatLoad(m_pSystem, 100, 7, 20, szModel, flow, 0), 0.0);
  }
  EXPECT_EQ(CountRows(L"select * from _INDEX") > 0, true);
}

TEST_F(SelectionOutdoorTest, LengthsThatDisagreeAreReported) {
  // A cooling row at one ratio corner with a value column the others lack
  // cannot be: remove the rows of one corner instead, so the two ratio lists
  // of the cooling lookup differ in length.
  Execute(L"delete from [HPX_280_C] where [pre] = 150 and [DB] = 46");
  double flow = 0;
  EXPECT_EQ(GetOutUnitCoolLoad(m_pSystem, 140, 46, 19, L"HPX-280", flow, 0), 0.0);
  std::vector<std::string> shown = TakeFailures();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("Please check table HPX_280_C"), std::string::npos) << shown[0];

  Execute(L"delete from [HPX_280_H] where [pre] = 150 and [DB] = 24");
  EXPECT_EQ(GetOutUnitHeatLoad(m_pSystem, 150, 22, 20, L"HPX-280", flow, 0), 0.0);
  shown = TakeFailures();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("pls check HPX_280_H table of data.mdb."), std::string::npos) << shown[0];
}

// A calculation run reads each performance table once and picks its corners
// from the rows it read: the same values and reports as a query per corner,
// also where a ratio cell is empty or a text; and the next run reads the
// tables again.
TEST_F(SelectionOutdoorTest, LookupsOfARunMatchQueriesAndEndWithTheRun) {
  Execute(L"update [HPX_280_C] set [pre] = NULL where [pre] = 50 and [DB] = -5");
  Execute(L"update [HPX_280_C] set [pre] = 'x' where [pre] = 150 and [DB] = 46");
  Execute(L"update [HPX_280_H] set [DB] = 'seven' where [pre] = 100 and [DB] = 7");
  struct Case {
    int what;  // 0 cooling total, 1 cooling power, 2 heating, 3 sensible, 4 water cooling
    double pre, db, indoor;
  };
  const Case cases[] = {{0, 100, 35, 19},     {0, 95, 32, 19.5}, {0, 50, -5, 19}, {0, 55, -3, 19},
                        {0, 150, 46, 19},     {0, 140, 46, 19},  {1, 100.0004, 35, 19}, {2, 100, 7, 20},
                        {2, 85, 3, 12},       {3, 100, 35, 19},  {4, 95, 27, 19}};
  auto evaluate = [&]() {
    std::vector<double> values;
    for (const Case& c : cases) {
      double flow = 50;
      if (c.what == 4) WaterSource(m_pSystem->m_OutUnit);
      const double value =
          c.what <= 1   ? GetOutUnitCoolLoad(m_pSystem, c.pre, c.db, c.indoor, L"HPX-280", flow, c.what)
          : c.what == 2 ? GetOutUnitHeatLoad(m_pSystem, c.pre, c.db, c.indoor, L"HPX-280", flow, 0)
          : c.what == 3 ? GetOutUnitSHCoolLoad(m_pSystem, c.pre, c.db, c.indoor, L"HPX-280")
                        : GetOutUnitCoolLoad(m_pSystem, c.pre, c.db, c.indoor, L"WSX-280", flow, 0);
      if (c.what == 4) HeatPump(m_pSystem->m_OutUnit);
      values.push_back(value);
    }
    return values;
  };
  const std::vector<double> queried = evaluate();
  const std::vector<std::string> queriedReports = TakeFailures();
  EXPECT_FALSE(queriedReports.empty());  // the damaged corners are reported
  double dbBefore = 0;
  {
    CProductTableRun run;
    const std::vector<double> cached = evaluate();
    ASSERT_EQ(cached.size(), queried.size());
    for (size_t i = 0; i < cached.size(); i++) EXPECT_EQ(cached[i], queried[i]) << "case " << i;
    EXPECT_EQ(TakeFailures(), queriedReports);
    double flow = 0;
    dbBefore = GetOutUnitCoolLoad(m_pSystem, 100, 35, 19, L"HPX-280", flow, 0);
  }
  Execute(L"update [HPX_280_C] set [19TC] = [19TC] * 2");
  CProductTableRun next;
  double flow = 0;
  EXPECT_NEAR(GetOutUnitCoolLoad(m_pSystem, 100, 35, 19, L"HPX-280", flow, 0), 2 * dbBefore, kTol);
}

// A walk of a table inside a walk of the same table, within a run: each walk
// sees every row (the inner one does not move the outer one's cursor).
TEST_F(SelectionOutdoorTest, NestedWalksOfOneTableInARunSeeEveryRow) {
  const long nRows = CountRows(L"select * from [IDU_CS1_C]");
  ASSERT_GT(nRows, 1);
  CProductTableRun run;
  long nOuter = 0;
  std::vector<long> inner;
  EXPECT_TRUE(WalkProductTable(L"IDU_CS1_C", L"\"Database error\"", [&](CAdoRecordSet&) {
    nOuter++;
    long nInner = 0;
    WalkProductTable(L"IDU_CS1_C", L"\"Database error\"", [&](CAdoRecordSet&) { return ++nInner > 0; });
    inner.push_back(nInner);
    return true;
  }));
  EXPECT_EQ(nOuter, nRows);
  EXPECT_EQ(inner, std::vector<long>(static_cast<size_t>(nRows), nRows));
}

// A query asked again within a run is answered from the run's copy: the same
// rows as a query of its own, also to a reader inside another reader's walk;
// the next run reads the database as it is then.
TEST_F(SelectionOutdoorTest, AQueryRepeatedInARunGivesTheRowsOfItsOwnQuery) {
  const struct {
    const wchar_t* szProduct;
    const wchar_t* szModel;
  } units[] = {{L"Wall mounted unit", L"WAL-28"}, {L"Console unit", L"CNS-22"}, {L"Four-way cassette", L"CS4-56"}};
  auto speeds = [&] {
    std::vector<int> counts;
    for (const auto& u : units) {
      CStringArray arSpeeds;
      counts.push_back(getFanSpeedMode(u.szProduct, u.szModel, arSpeeds));
    }
    return counts;
  };
  const std::vector<int> direct = speeds();
  EXPECT_EQ(direct, (std::vector<int>{5, 2, 0}));
  {
    CProductTableRun run;
    EXPECT_EQ(speeds(), direct);
    EXPECT_EQ(speeds(), direct);
    const CString szSQL = L"select * from _fanSpeedRule";
    long nOuter = 0;
    std::vector<long> inner;
    CProductQuery outer(szSQL);
    ASSERT_TRUE(outer.IsOpen());
    for (outer.Rows().MoveFirst(); !outer.Rows().IsEOF(); outer.Rows().MoveNext()) {
      nOuter++;
      CProductQuery nested(szSQL);
      long nInner = 0;
      for (nested.Rows().MoveFirst(); !nested.Rows().IsEOF(); nested.Rows().MoveNext()) nInner++;
      inner.push_back(nInner);
    }
    EXPECT_EQ(nOuter, 2);
    EXPECT_EQ(inner, (std::vector<long>{2, 2}));
    EXPECT_FALSE(CProductQuery(L"select * from no_such_table").IsOpen());
  }
  Execute(L"update [_fanSpeedRule] set [speed] = 'High' where [model] = 'WAL-28'");
  CProductTableRun next;
  EXPECT_EQ(speeds(), (std::vector<int>{1, 2, 0}));
}

// A model's row found in a run's copy of a table is the row a walk finds: the
// first of its model (letter case counting), none for a model not there.
TEST_F(SelectionOutdoorTest, AModelsRowInARunIsTheRowAWalkFinds) {
  Execute(L"insert into [ODU_HPX_COMBINATION] ([Model+Model+Model], [_DWG]) values ('HPX-280', 'second.dwg')");
  auto drawing = [](const wchar_t* szModel) {
    CWholeProductTable table(L"ODU_HPX_COMBINATION");
    if (!table.IsOpen() || !table.MoveToModel(szModel)) return std::string("none");
    return Utf8(FieldText(table.Rows(), L"_DWG"));
  };
  const wchar_t* models[] = {L"HPX-280", L"HPX-224", L"hpx-280", L"HPX-9999", L""};
  std::vector<std::string> walked;
  for (const wchar_t* szModel : models) walked.push_back(drawing(szModel));
  EXPECT_EQ(walked[0], "ODU1.dwg");
  EXPECT_EQ(walked[2], "none");
  EXPECT_EQ(walked[3], "none");
  CProductTableRun run;
  for (size_t i = 0; i < std::size(models); i++) EXPECT_EQ(drawing(models[i]), walked[i]) << i;
}

TEST_F(SelectionOutdoorTest, RangeCheckNamesTheTableRangeInTheProjectsUnit) {
  struct Case {
    const char* what;
    double summerC;
    int unitTemp;  // 1 °C, 0 °F
    int result;
    const char* first;  // text the message holds
    const char* range;
  };
  const Case cases[] = {
      {"inside", 35, 1, 0, "", ""},
      {"at the top", 46, 1, 0, "", ""},
      {"above, °C", 48, 1, 1, "Summer outdoor DBT:48 \u00B0C\n", "-5.0 \u00B0C~46.0 \u00B0C"},
      {"below, °C", -8, 1, 1, "The summer outdoor DBT:-8 \u00B0C\n", "-5.0 \u00B0C~55.0 \u00B0C"},
      {"above, °F", 48, 0, 1, "Summer outdoor DBT:118.4 \u00B0F\n", "23.0 \u00B0F~114.8 \u00B0F"},
  };
  for (const Case& c : cases) {
    m_pProject->m_dbSummerDry = CelsiusToFahrenheit(c.summerC);
    m_pProject->m_nUnit_Temp = c.unitTemp;
    CString message = L"untouched";
    // A combination is checked on its first module's table.
    EXPECT_EQ(IsSummerDBTOrWaterInletTempExceedTempRange(m_pSystem, L"HPX-504", message), c.result) << c.what;
    EXPECT_EQ(m_pSystem->m_OutUnit.m_szModel, CString(L"HPX-504"));
    const std::string text = port::WideToMultiByte(message.str(), CP_UTF8);
    if (c.result == 0) {
      EXPECT_EQ(text, "untouched") << c.what;
      continue;
    }
    EXPECT_NE(text.find(c.first), std::string::npos) << c.what << ": " << text;
    EXPECT_NE(text.find("exceed the temperature range"), std::string::npos) << text;
    EXPECT_NE(text.find(c.range), std::string::npos) << c.what << ": " << text;
  }
  // Water source: the cooling inlet water temperature against the table's.
  WaterSource(m_pSystem->m_OutUnit);
  m_pProject->m_nUnit_Temp = 1;
  m_pProject->m_dbCoolInletWaterTempature = CelsiusToFahrenheit(50);
  CString message;
  EXPECT_EQ(IsSummerDBTOrWaterInletTempExceedTempRange(m_pSystem, L"WSX-280", message), 1);
  const std::string text = port::WideToMultiByte(message.str(), CP_UTF8);
  EXPECT_NE(text.find("Water inlet temperature:50 \u00B0C\n"), std::string::npos) << text;
  EXPECT_NE(text.find("7.0 \u00B0C~45.0 \u00B0C"), std::string::npos) << text;
}

// ---------------------------------------------------------------------------
// Factors

TEST(CorrectionFactorFormulas, FirstBranchFactorAndCoefficients) {
  struct Case {
    double length;
    int heating;
    double factor;
  };
  const Case cases[] = {{30, 0, 0.966},  {100, 0, 0.877}, {100, 1, 0.9537}, {5, 0, 1.0},     {200, 1, 1.0},
                        {-1, 0, 1.0},    {10, 0, 1.0},    {10, 1, 0.997},   {50, 0, 0.932},  {50, 1, 0.929},
                        {50.5, 0, 0.987 - 0.0011 * 50.5}, {150, 1, 0.9287}, {150.01, 0, 1.0}};
  for (const Case& c : cases)
    EXPECT_NEAR(GetFactorIDUToFirstBranch(c.length, c.heating), c.factor, 1e-9) << c.length << " " << c.heating;

  // The outdoor coefficient raises x to a fractional power: temperatures of
  // 0 and above.
  for (double x : {0.0, 7.0, 20.0, 35.0}) {
    EXPECT_DOUBLE_EQ(GetInModifyCo(x), std::exp(0.07628 * x - 1.02641 - 0.00116 * x * x));
    EXPECT_DOUBLE_EQ(GetOutModifyCo(x), 5213.31748 / (1 + std::pow(x / 249.12218, 5.38754)) - 5212.16198);
    EXPECT_DOUBLE_EQ(GetWinterInModifyCo(x), -0.08492 * std::exp(x / 19.88603) + 1.23178);
    EXPECT_DOUBLE_EQ(GetWinterOutModifyCo(x), -1.35118 * std::exp(-x / 51.55893) + 2.31531);
  }
  EXPECT_NEAR(GetInModifyCo(19), std::exp(0.07628 * 19 - 1.02641 - 0.00116 * 361), 1e-12);
}

TEST(AltitudeFactors, NearestRowFirstOfTiesAndOneWithoutRows) {
  AltitudeTable table;
  EXPECT_EQ(table.FindIUFactor(1500), 1.0);
  EXPECT_EQ(table.GetOUFactor(3000), 1.0);
  table.Add({1000, 0.99, 0.97});
  table.Add({2000, 0.98, 0.94});
  EXPECT_EQ(table.FindIUFactor(1500), 0.99);
  EXPECT_EQ(table.FindOUFactor(1500), 0.97);
  EXPECT_EQ(table.FindIUFactor(1501), 0.98);
  EXPECT_EQ(table.FindOUFactor(-50), 0.97);
  // Metres to feet: 457.2 m lies just below 1500 ft, 457.6 m above it.
  EXPECT_EQ(table.GetIUFactor(457.2), 0.99);
  EXPECT_EQ(table.GetOUFactor(457.6), 0.94);
}

TEST_F(SelectionOutdoorTest, AltitudeTableComesFromTheDatabase) {
  const AltitudeTable& table = g_pLanguage->m_Altitude;
  EXPECT_EQ(table.GetOUFactor(305), 0.97);  // 1000.7 ft
  EXPECT_EQ(table.GetIUFactor(305), 0.99);
  EXPECT_EQ(table.GetOUFactor(5000), 0.82);  // beyond the last row
}

// ---------------------------------------------------------------------------
// The combination selection

// The model the cooling selection (ratio factor 1, direction 1) predicts and
// its total at the row's connection ratio.
struct Prediction {
  CString model;
  double ratio = 0;
  double th = 0;
};
Prediction PredictCooling(double required, double rated, double db, double altitudeFactor,
                          double freshLimit = 1e9) {
  Prediction p;
  double best = 1e300;
  for (const Combination& combo : HeatPumpSeries()) {
    double actual = 0;
    for (double c : combo.modules) actual += CoolTC(c, 100, db, 19);
    actual *= altitudeFactor;
    if (required > actual) continue;
    if (rated / combo.Nominal() > freshLimit) continue;
    if (actual - required < best) {
      best = actual - required;
      p.model = combo.model;
      p.ratio = rated / combo.Nominal();
    }
  }
  for (const Combination& combo : HeatPumpSeries())
    if (p.model == combo.model)
      for (double c : combo.modules) p.th += CoolTC(c, p.ratio * 100, db, 19) * altitudeFactor;
  return p;
}

TEST_F(SelectionOutdoorTest, CoolingSelectionPicksThePredictedRow) {
  struct Case {
    const char* what;
    std::vector<double> indoorATH;  // actual, kW
    double rated;                   // total model capacity, kW
    double summerC;
    const wchar_t* altitude;
    double altitudeFactor;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {"one module", {12.5, 12.5}, 26, 35, L"0", 1.0, L"HPX-280"},
      {"two modules", {20, 20, 12}, 54, 35, L"0", 1.0, L"HPX-560"},
      {"three modules, hot day, altitude", {40, 40, 10}, 100, 40, L"305", 0.97, L"HPX-1065"},
  };
  for (const Case& c : cases) {
    m_pSystem->DeleteAllEquipmentMap();
    m_Units.clear();
    m_pProject->m_dbSummerDry = CelsiusToFahrenheit(c.summerC);
    m_pProject->m_szAltitude = c.altitude;
    double required = 0;
    for (double th : c.indoorATH) {
      AddIndoor(th, th, c.rated / c.indoorATH.size());
      required += th;
    }
    const Prediction p = PredictCooling(required, c.rated, c.summerC, c.altitudeFactor);
    ASSERT_EQ(p.model, CString(c.expected)) << c.what;
    CAutoSelectOutdoorUnit select = Selection();
    select.SetCoolPara(CelsiusToFahrenheit(c.summerC), 100);
    ASSERT_EQ(select.NewAutoSelect(1), 1) << c.what;
    EXPECT_EQ(select.GetModel(), p.model) << c.what;
    EXPECT_NEAR(select.GetActualCapacityTH(), p.th, kTol) << c.what;
    EXPECT_EQ(select.GetActualCapacitySH(), 0.0);
    // The record names the model evaluated last: the chosen one, at its ratio.
    EXPECT_EQ(m_pSystem->m_OutUnit.m_szModel, p.model);
  }
}

TEST_F(SelectionOutdoorTest, FreshAirUnitsBarRowsAboveFullRatio) {
  AddIndoor(15, 15, 15);
  AddIndoor(12, 12, 14, true);
  ASSERT_EQ(m_pSystem->m_OutUnit.IsWaterSeries(), 0);
  // Without the filter HPX-280 (29 / 28 = 1.04) would win.
  EXPECT_EQ(PredictCooling(27, 29, 35, 1).model, CString(L"HPX-280"));
  const Prediction p = PredictCooling(27, 29, 35, 1, 1.0);
  EXPECT_EQ(p.model, CString(L"HPX-335"));
  for (int mode : {1, 0}) {
    CAutoSelectOutdoorUnit select = CoolingAt(100);
    ASSERT_EQ(select.NewAutoSelect(mode), 1) << mode;
    EXPECT_EQ(select.GetModel(), p.model) << mode;
  }
}

TEST_F(SelectionOutdoorTest, HeatingSelectionTakesTheSmallestSurplus) {
  AddIndoor(20, 30, 26);
  CAutoSelectOutdoorUnit select = CoolingAt(100);
  ASSERT_EQ(select.NewAutoSelect(0), 1);
  // 30 kW of heating at 7 °C: HPX-280 gives 31.5 at 100 %.
  EXPECT_EQ(select.GetModel(), CString(L"HPX-280"));
  EXPECT_NEAR(select.GetActualCapacityHC(), HeatTC(28, 26.0 / 28 * 100, 7, 20), kTol);
  // Direction 0 in heating: the first row that stays below wins.
  CAutoSelectOutdoorUnit below = CoolingAt(100);
  EXPECT_EQ(below.NewAutoSelect(0, 0), 1);
  EXPECT_EQ(below.GetModel(), CString(L"HPX-224"));
}

// Two combinations of the same modules give the same surplus: the selection
// keeps the one earlier in the table's order of the mode's capacity column,
// whichever of the two that is, in cooling and in heating.
TEST_F(SelectionOutdoorTest, ATieBetweenTwoCombinationsKeepsTheEarlierOne) {
  // 53 kW cooling and 60 kW heating: HPX-504 gives 50.4 and 56.7, too little;
  // HPX-560 (two HPX-280) 56 and 63, the smallest surplus; so does its twin.
  AddIndoor(53, 60, 54);
  const struct Case {
    const char* what;
    double dbCoolOrder, dbHeatOrder;  // the twin's capacity columns, which order the rows
    const wchar_t* expected;
  } cases[] = {
      {"the twin listed first", 55.9, 62.9, L"HPX-560T"},
      {"the twin listed after", 56.1, 63.1, L"HPX-560"},
  };
  for (const Case& c : cases) {
    Execute(L"DELETE FROM [ODU_HPX_COMBINATION] WHERE [Model+Model+Model] = 'HPX-560T'");
    CString sql;
    sql.Format(L"INSERT INTO [ODU_HPX_COMBINATION] ([Model+Model+Model], [_Model], [Capacity+Cooling+kW], "
               L"[Capacity+Heating+kW], [ModelCapacity]) VALUES ('HPX-560T', 'HPX-280+HPX-280', %g, %g, 56)",
               c.dbCoolOrder, c.dbHeatOrder);
    Execute(sql);
    for (int nMode : {1, 0}) {
      SCOPED_TRACE(testing::Message() << c.what << (nMode ? ", cooling" : ", heating"));
      CAutoSelectOutdoorUnit select = CoolingAt(100);
      ASSERT_EQ(select.NewAutoSelect(nMode, 1), 1);
      EXPECT_EQ(Utf8(select.GetModel()), Utf8(c.expected));
      EXPECT_NEAR(nMode ? select.GetActualCapacityTH() : select.GetActualCapacityHC(),
                  2 * (nMode ? CoolTC(28, 54.0 / 56 * 100, 35, 19) : HeatTC(28, 54.0 / 56 * 100, 7, 20)), kTol);
    }
  }
}

TEST_F(SelectionOutdoorTest, CoolingDirectionZeroKeepsTheLastRowBelow) {
  AddIndoor(30, 30, 30);
  CAutoSelectOutdoorUnit select = CoolingAt(100);
  // Rows that do not exceed 30 kW: HPX-224 and HPX-280; the later stays.
  ASSERT_EQ(select.NewAutoSelect(1, 0), 1);
  EXPECT_EQ(select.GetModel(), CString(L"HPX-280"));
}

TEST_F(SelectionOutdoorTest, RatioWindowEndsOnFixtureRows) {
  struct Case {
    double index;  // ModelCapacity of HPX-280
    double rated;  // indoor model capacity
    int result;
  };
  const Case cases[] = {{26, 13, 1}, {10, 13.001, 1}, {10, 13.0011, 0}, {30, 14.9, 0}};
  for (const Case& c : cases) {
    m_pSystem->DeleteAllEquipmentMap();
    m_Units.clear();
    CString sql;
    sql.Format(L"update [ODU_HPX_COMBINATION] set [ModelCapacity] = %g where [Model+Model+Model] = 'HPX-280'",
               c.index);
    Execute(sql);
    AddIndoor(25, 25, c.rated);
    CAutoSelectOutdoorUnit select = CoolingAt(100);
    EXPECT_EQ(select.NewAutoSelect(1, 1), c.result) << c.index << " " << c.rated;
    EXPECT_EQ(select.GetModel(), CString(L"HPX-280"));
  }
}

TEST_F(SelectionOutdoorTest, NoRequirementOrNoIndoorUnitsSelectsNothing) {
  CAutoSelectOutdoorUnit empty = CoolingAt(100);
  EXPECT_EQ(empty.NewAutoSelect(1), 0);
  AddIndoor(10, 10, 10);
  for (double percent : {0.0, -5.0}) {
    CAutoSelectOutdoorUnit select = CoolingAt(percent);
    EXPECT_EQ(select.NewAutoSelect(1), 0);
    EXPECT_EQ(select.AutoSelect2(1), 0);
    EXPECT_EQ(select.GetModel(), CString());
  }
  CAutoSelectOutdoorUnit unknown(m_pSystem, L"Heat Pump", L"No such product", L"R410A", L"VRF_2", L"HPX");
  unknown.SetCoolPara(CelsiusToFahrenheit(35), 100);
  EXPECT_EQ(unknown.NewAutoSelect(1), 0);
  EXPECT_EQ(unknown.GetModelCapacity(L"HPX-280"), 0.0);
}

TEST_F(SelectionOutdoorTest, ModelCapacityFallsBackOnlyForAnEmptyText) {
  CAutoSelectOutdoorUnit select = Selection();
  EXPECT_EQ(select.GetModelCapacity(L"HPX-504"), 50.4);
  EXPECT_EQ(select.GetModelCapacity(L"hpx-504"), 0.0);
  Execute(L"update [ODU_HPX_COMBINATION] set [ModelCapacity] = NULL where [Model+Model+Model] = 'HPX-224'");
  Execute(L"update [ODU_HPX_COMBINATION] set [ModelCapacity] = 0 where [Model+Model+Model] = 'HPX-280'");
  EXPECT_EQ(select.GetModelCapacity(L"HPX-224"), 22.4);
  EXPECT_EQ(select.GetModelCapacity(L"HPX-280"), 0.0);
}

TEST_F(SelectionOutdoorTest, ActiveCapacityLeavesTheModelInTheRecordAndSumsModules) {
  m_pProject->m_szAltitude = L"305";
  CAutoSelectOutdoorUnit select = Selection();
  m_pSystem->m_OutUnit.m_szPrefix = L"changed";
  EXPECT_EQ(select.GetActiveCapacity(L"HPX-615", 80), 1);
  EXPECT_EQ(m_pSystem->m_OutUnit.m_szModel, CString(L"HPX-615"));
  EXPECT_EQ(m_pSystem->m_OutUnit.m_szPrefix, CString(L"HPX"));
  EXPECT_NEAR(select.GetActualCapacityTH(), 0.97 * (CoolTC(28, 80, 35, 19) + CoolTC(33.5, 80, 35, 19)), kTol);
  EXPECT_NEAR(select.GetActualCapacityHC(), 0.97 * (HeatTC(28, 80, 7, 20) + HeatTC(33.5, 80, 7, 20)), kTol);

  // The module-list form leaves the record alone.
  CStringArray modules;
  modules.Add(L"HPX-450");
  modules.Add(L"HPX-450");
  EXPECT_EQ(select.GetActiveCapacity(modules, 100), 1);
  EXPECT_EQ(m_pSystem->m_OutUnit.m_szModel, CString(L"HPX-615"));
  EXPECT_NEAR(select.GetActualCapacityTH(), 0.97 * 2 * CoolTC(45, 100, 35, 19), kTol);
}

TEST_F(SelectionOutdoorTest, WaterSourceSystemUsesItsInletTemperatureAndFlow) {
  WaterSource(m_pSystem->m_OutUnit);
  m_pSystem->m_dbCoolInletWaterTempature = CelsiusToFahrenheit(25);
  m_pSystem->m_dbHeatInletWaterTempature = CelsiusToFahrenheit(15);
  m_pSystem->m_dbCoolWaterFlowRate = 50;
  m_pSystem->m_dbHeatWaterFlowRate = 70;
  AddIndoor(24, 24, 26);
  CAutoSelectOutdoorUnit select = CoolingAt(100);
  ASSERT_EQ(select.NewAutoSelect(1), 1);
  // WSX-224 gives 22.4 x 1.04 x 1.01 = 23.5 at 100 %: too little; WSX-280 29.4.
  EXPECT_EQ(select.GetModel(), CString(L"WSX-280"));
  const double ratio = 26.0 / 28;
  EXPECT_NEAR(select.GetActualCapacityTH(), WaterCoolTC(28, ratio * 100, 25, 50, 19), kTol);
  EXPECT_NEAR(select.GetActualCapacityHC(), WaterHeatTC(28, ratio * 100, 15, 70, 20), kTol);
}

TEST_F(SelectionOutdoorTest, OlderFormsSelectByRatioOrStepAlongTheCandidates) {
  AddIndoor(25, 25, 26);
  CAutoSelectOutdoorUnit closest = CoolingAt(80);
  // The ratio nearest 0.8: 26 / 33.5 = 0.776.
  ASSERT_EQ(closest.AutoSelect2(1), 1);
  EXPECT_EQ(closest.GetModel(), CString(L"HPX-335"));
  EXPECT_NEAR(closest.GetActualCapacityTH(), CoolTC(33.5, 80, 35, 19), kTol);

  CAutoSelectOutdoorUnit first = CoolingAt(100);
  ASSERT_EQ(first.AutoSelect1(1), 1);
  EXPECT_EQ(first.GetModel(), CString(L"HPX-280"));
  EXPECT_EQ(first.AutoSelectHeat1(), 1);

  // Stepping: a ratio below the window moves to the smaller neighbour.
  CStringArray candidates;
  for (const Combination& combo : HeatPumpSeries()) candidates.Add(combo.model);
  CAutoSelectOutdoorUnit step = Selection();
  EXPECT_EQ(step.ReSelectOutUnit(L"HPX-1350", 0.2, 0, candidates, 1), 1);
  EXPECT_EQ(step.GetModel(), CString(L"HPX-504"));  // 26 / 50.4 = 0.52, the first in the window going down
  EXPECT_EQ(step.ReSelectOutUnit(L"HPX-224", 0.2, 0, candidates, 1), 0);
}

}  // namespace
