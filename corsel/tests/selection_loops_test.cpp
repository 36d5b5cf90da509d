// The selection loops at their bounds, over a copy of the demo catalogue:
// the indoor selection's five-times surplus limit, the outdoor selection at
// connection ratios other than 100 %, and two clamps that the demo tables
// hide because their grids end exactly there (the heating lookup's 16 °C
// floor and the 150 % ratio cap of the system's actual capacity): the test
// relabels a column or a row of its own copy so that the grid goes beyond.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AutoSelectIndoorUnit.h"
#include "AutoSelectOutdoorUnit.h"
#include "InUnitMap.h"
#include "ModelBuilding.h"
#include "NoTableIndoor.h"
#include "SystemPerformance.h"
#include "PipingCalculation.h"
#include "PipingCapacityLookups.h"
#include "PipingSystemBuilder.h"
#include "ProductCatalogue.h"
#include "ProductDbFixture.h"
#include "Units.h"
#include "port/responder.h"

namespace {

constexpr double kTol = 0.005;  // kW

// Nominal heating of a model: 1.125 C rounded half up to 0.1 kW.
double Heating(double c) { return std::floor(c * 1.125 * 10 + 0.5 + 1e-9) / 10; }

// The demo's outdoor module functions at the rating points (DB 35 °C,
// WB 19 °C in cooling; DB 7 °C in heating) over the ratio, and the heating
// function over the indoor dry bulb.
double CoolTC(double c, double pre) { return c * (0.6 + 0.004 * pre); }
double HeatTC(double c, double pre, double t) { return Heating(c) * (0.6 + 0.004 * pre) * (1 - 0.015 * (t - 20)); }

class SelectionLoopTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    m_pProject = std::make_unique<CProject>();
    SetRatingConditions(*m_pProject);
  }
  void TearDown() override {
    m_Units.clear();
    m_pProject.reset();
    ProductDbTest::TearDown();
  }
  std::unique_ptr<CProject> m_pProject;
  std::vector<std::unique_ptr<CUnit>> m_Units;
};

// ---------------------------------------------------------------------------
// Indoor selection: a surplus of exactly five times the requirement is
// accepted, the next larger one refused. The smallest wall unit gives 2.2 kW
// cooling (1.584 kW sensible) and 2.5 kW heating at the rating points, so a
// requirement of a sixth of that is on the limit; each other model leaves a
// larger surplus.

TEST_F(SelectionLoopTest, IndoorSurplusOfFiveTimesTheRequirementIsTheLimit) {
  enum Kind { Total, Sensible, Both, Heat };
  const struct {
    Kind kind;
    const wchar_t* szRequired;  // the requirement whose limit is tested
    double dbAvailable;         // the smallest model's capacity for it
    bool bChosen;
  } cases[] = {
      {Total, L"0.3666666666666667", 2.2, true},
      {Total, L"0.36666666666666664", 2.2, false},
      {Sensible, L"0.264", 1.584, true},
      {Sensible, L"0.26399999999999996", 1.584, false},
      {Both, L"0.264", 1.584, true},
      {Both, L"0.26399999999999996", 1.584, false},
      {Heat, L"0.4166666666666667", 2.5, true},
      {Heat, L"0.41666666666666663", 2.5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " requirement " << CStringA(c.szRequired).GetString());
    const double dbRequired = _wtof(c.szRequired);
    ASSERT_EQ((c.dbAvailable - dbRequired) / dbRequired <= 5, c.bChosen);  // the case sits where it should
    CAutoSelectIndoorUnit select(L"Heat Pump", L"Wall mounted unit", L"R410A", L"VRF_2", 0);
    int nResult = 0;
    if (c.kind == Heat) {
      HEATPARA para;
      para.m_szDryBulb = L"20.00";
      para.m_dbOutdoorWetBulb = 6;
      para.m_szRequired = c.szRequired;
      select.SetHeatPara(para);
      nResult = select.AutoSelectHeat();
    } else {
      COOLPARA para;
      para.m_szDryBulb = L"27.00";
      para.m_szRH = L"0";
      para.m_szWetBulb = L"19.00";
      // With both checks the total requirement (2 kW) is well inside its limit.
      para.m_szRequiredTotal = c.kind == Both ? CString(L"2") : CString(c.szRequired);
      para.m_szRequiredSensible = c.szRequired;
      para.m_bCheckTotal = c.kind != Sensible;
      para.m_bCheckSensible = c.kind != Total;
      select.SetCoolPara(para);
      nResult = select.AutoSelectCool();
    }
    EXPECT_EQ(nResult, c.bChosen ? 1 : 0);
    if (c.bChosen) {
      EXPECT_EQ(select.GetModel(), CString(L"WAL-22"));
    }
  }
}

// The heating requirement takes its margin: 10 % on 2.3 kW asks 2.53 kW,
// beyond WAL-22's 2.5 kW; 2.5 kW asked exactly is met by WAL-22.
TEST_F(SelectionLoopTest, HeatingRequirementTakesItsMargin) {
  const struct {
    const wchar_t* szRequired;
    double dbMargin;
    const wchar_t* szModel;
  } cases[] = {{L"2.3", 0, L"WAL-22"}, {L"2.3", 10, L"WAL-28"}, {L"2.5", 0, L"WAL-22"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << CStringA(c.szRequired).GetString() << " + " << c.dbMargin << " %");
    CAutoSelectIndoorUnit select(L"Heat Pump", L"Wall mounted unit", L"R410A", L"VRF_2", 0);
    HEATPARA para;
    para.m_szDryBulb = L"20.00";
    para.m_dbOutdoorWetBulb = 6;
    para.m_szRequired = c.szRequired;
    para.m_dbSafety = c.dbMargin;
    select.SetHeatPara(para);
    ASSERT_EQ(select.AutoSelectHeat(), 1);
    EXPECT_EQ(select.GetModel(), CString(c.szModel));
  }
}

// ---------------------------------------------------------------------------
// Outdoor selection at a connection ratio other than 100 %: the requirement
// is the indoor total divided by the ratio. At 100 % connection every
// module's actual cooling capacity is its nominal one and its heating
// capacity its nominal heating.

class OutdoorRatioTest : public SelectionLoopTest {
 protected:
  void SetUp() override {
    SelectionLoopTest::SetUp();
    m_pSystem = AddTestSystem(*m_pProject, L"S1");
    COutUnit& out = m_pSystem->m_OutUnit;
    out.m_szProductName = L"Heat pump outdoor unit";
    out.m_szContents = L"Heat Pump";
    out.m_szRefrigerant = L"R410A";
    out.m_szSeries = L"VRF_2";
    out.m_szPrefix = L"HPX";
  }
  void AddIndoor(double dbActualTH, double dbActualHC, double dbModelCapacity, bool bFreshAir = false) {
    AddNoTableIndoor(*m_pSystem, m_Units, dbActualTH, dbActualHC, dbModelCapacity, bFreshAir);
  }
  CAutoSelectOutdoorUnit At(double dbPercent) {
    const COutUnit& out = m_pSystem->m_OutUnit;
    CAutoSelectOutdoorUnit select(m_pSystem, out.m_szContents, out.m_szProductName, out.m_szRefrigerant,
                                  out.m_szSeries, out.m_szPrefix);
    select.SetCoolPara(CelsiusToFahrenheit(35), dbPercent);
    return select;
  }
  CUnitSystem* m_pSystem = nullptr;
};

TEST_F(OutdoorRatioTest, RequirementIsTheTotalDividedByTheRatio) {
  AddIndoor(40, 40, 40);
  {
    // Cooling at 125 %: 32 kW are asked; HPX-335 (33.5 kW) is the first row
    // that reaches it (at 100 % HPX-400 would be).
    CAutoSelectOutdoorUnit select = At(125);
    ASSERT_EQ(select.NewAutoSelect(1, 1), 1);
    EXPECT_EQ(select.GetModel(), CString(L"HPX-335"));
    EXPECT_NEAR(select.GetActualCapacityTH(), CoolTC(33.5, 40 / 33.5 * 100), kTol);
  }
  {
    // Heating at 80 %: 50 kW are asked; HPX-450 gives 50.6 kW, the smallest
    // surplus (at 100 % HPX-400's 45 kW would be).
    CAutoSelectOutdoorUnit select = At(80);
    ASSERT_EQ(select.NewAutoSelect(0, 1), 1);
    EXPECT_EQ(select.GetModel(), CString(L"HPX-450"));
    EXPECT_NEAR(select.GetActualCapacityHC(), HeatTC(45, 40.0 / 45 * 100, 20), kTol);
  }
  {
    // Cooling at 80 %: 50 kW are asked, but the value to beat is measured
    // against the unscaled 40 kW, so each later row that still reaches 50 kW
    // with a difference below the last row's distance from 40 kW replaces
    // it, up to HPX-900 (40 < 90 − 40); HPX-1065 (56.5) does not.
    AddIndoor(0, 0, 10);  // rated 50 kW: 50 / 90 lies in the ratio window
    CAutoSelectOutdoorUnit select = At(80);
    ASSERT_EQ(select.NewAutoSelect(1, 1), 1);
    EXPECT_EQ(select.GetModel(), CString(L"HPX-900"));
  }
}

// The ratio window is applied to the chosen row alone: 30 kW asked with 14.5
// kW rated, the first pass takes HPX-335 (ratio 0.43) and gives up; the
// second keeps the rows that stay below the requirement, of which the last,
// HPX-280 (ratio 0.52), wins.
TEST_F(OutdoorRatioTest, SecondPassBelowTheRequirementAfterTheWindowFails) {
  AddIndoor(30, 30, 14.5);
  CAutoSelectOutdoorUnit first = At(100);
  EXPECT_EQ(first.NewAutoSelect(1, 1), 0);
  EXPECT_EQ(first.GetModel(), CString(L"HPX-335"));
  CAutoSelectOutdoorUnit both = At(100);
  ASSERT_EQ(both.NewAutoSelect(1), 1);
  EXPECT_EQ(both.GetModel(), CString(L"HPX-280"));
  EXPECT_NEAR(both.GetActualCapacityTH(), CoolTC(28, 14.5 / 28 * 100), kTol);
}

// A row that meets the requirement exactly counts in both directions:
// 28 kW asked, HPX-280 gives 28 kW at 100 %.
TEST_F(OutdoorRatioTest, ExactCapacityCountsInBothDirections) {
  AddIndoor(28, 28, 20);
  for (int nDirection : {1, 0}) {
    CAutoSelectOutdoorUnit select = At(100);
    ASSERT_EQ(select.NewAutoSelect(1, nDirection), 1) << nDirection;
    EXPECT_EQ(select.GetModel(), CString(L"HPX-280")) << nDirection;
  }
}

// With a fresh-air unit in the system rows above a connection ratio of 1 are
// skipped; a ratio of exactly 1 is kept. 27 kW are asked; HPX-280 (28 kW) is
// the first row that reaches them.
TEST_F(OutdoorRatioTest, FreshAirUnitsKeepRowsUpToFullRatio) {
  const struct {
    double dbRated;  // the units' rated total, kW
    const wchar_t* szModel;
  } cases[] = {{28, L"HPX-280"}, {28.01, L"HPX-335"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dbRated);
    m_pSystem->DeleteAllEquipmentMap();
    m_Units.clear();
    AddIndoor(15, 15, c.dbRated - 12);
    AddIndoor(12, 12, 12, true);
    for (int nMode : {1, 0}) {
      CAutoSelectOutdoorUnit select = At(100);
      ASSERT_EQ(select.NewAutoSelect(nMode, 1), 1) << nMode;
      EXPECT_EQ(select.GetModel(), CString(c.szModel)) << nMode;
    }
  }
}

// ---------------------------------------------------------------------------
// The heating lookup raises an indoor temperature below 16 °C to 16 before
// it brackets it. In the test's copy HPX-224's heating columns of 16 °C
// (and its power-input column) are named 12 °C, so the grid reaches below the floor: at 12 and 14 °C the
// lookup reads 16 °C, two thirds of the way from the column named 12 (which
// holds the 16 °C values) to the 18 °C column.

TEST_F(SelectionLoopTest, HeatingLookupFloorsTheIndoorTemperatureAt16) {
  Execute(L"ALTER TABLE HPX_224_H RENAME COLUMN [16TC] TO [12TC]");
  Execute(L"ALTER TABLE HPX_224_H RENAME COLUMN [16PI] TO [12PI]");
  CUnitSystem* pSystem = AddTestSystem(*m_pProject, L"S1");
  const double f16 = HeatTC(22.4, 100, 16), f18 = HeatTC(22.4, 100, 18);
  const double dbAt16 = f16 + (16 - 12) * (f18 - f16) / (18 - 12);
  const struct {
    double dbIndoor;
    double dbExpected;
  } cases[] = {
      {12, dbAt16},
      {14, dbAt16},
      {16, dbAt16},
      {17, f16 + (17 - 12) * (f18 - f16) / (18 - 12)},
      {18, f18},
  };
  for (const auto& c : cases) {
    double dbFlow = 0;
    EXPECT_NEAR(GetOutUnitHeatLoad(pSystem, 100, 7, c.dbIndoor, L"HPX-224", dbFlow, 0), c.dbExpected, 1e-4)
        << c.dbIndoor;
  }
  // The cooling lookup has no floor: its grid starts at 14 °C wet bulb.
  double dbFlow = 0;
  EXPECT_NEAR(GetOutUnitCoolLoad(pSystem, 100, 35, 14, L"HPX-224", dbFlow, 0), 22.4 * (1 + 0.03 * (14 - 19)), 1e-4);
}

// The range check of the design temperature against a model's cooling
// table (outdoor dry bulb -5 to 46 °C, water inlet 7 to 45 °C): both ends of
// the table pass, a tenth beyond them is reported.
TEST_F(SelectionLoopTest, DesignTemperatureRangeIncludesTheTableEnds) {
  CUnitSystem* pSystem = AddTestSystem(*m_pProject, L"S1");
  COutUnit& out = pSystem->m_OutUnit;
  out.m_szContents = L"Heat Pump";
  out.m_szRefrigerant = L"R410A";
  out.m_szSeries = L"VRF_2";
  const struct {
    bool bWater;
    double dbCelsius;
    int nResult;
  } cases[] = {{false, -5, 0}, {false, -5.1, 1}, {false, 46, 0}, {false, 46.1, 1},
               {true, 7, 0},   {true, 6.9, 1},   {true, 45, 0},   {true, 45.1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.bWater ? "water " : "air ") << c.dbCelsius);
    out.m_szProductName = c.bWater ? L"Water source outdoor unit" : L"Heat pump outdoor unit";
    out.m_szContents = c.bWater ? L"Water Source" : L"Heat Pump";
    out.m_szPrefix = c.bWater ? L"WSX" : L"HPX";
    (c.bWater ? m_pProject->m_dbCoolInletWaterTempature : m_pProject->m_dbSummerDry) = CelsiusToFahrenheit(c.dbCelsius);
    CString szMessage;
    EXPECT_EQ(IsSummerDBTOrWaterInletTempExceedTempRange(pSystem, c.bWater ? L"WSX-280" : L"HPX-280", szMessage),
              c.nResult);
  }
}

// ---------------------------------------------------------------------------
// The system's actual capacity looks the modules' tables up at the
// combination ratio, but at no more than 150 %. In the test's copy the rows
// of 150 % of both modules of HPX-615 are labelled 200 %, so the cap is seen:
// 160 % looks up 150 %, 20 / 70 of the way from the 130 % rows to the rows
// labelled 200 (which hold the 150 % values); the 100 % values stay.

TEST_F(SelectionLoopTest, ActualCapacityCapsTheRatioAt150) {
  for (const wchar_t* szTable : {L"HPX_280_C", L"HPX_335_C", L"HPX_280_H", L"HPX_335_H"}) {
    CString szSQL;
    szSQL.Format(L"UPDATE %s SET pre = 200 WHERE pre = 150", szTable);
    Execute(szSQL);
  }
  auto at = [](double c, double (*f)(double, double)) {
    const double v130 = f(c, 130), v150 = f(c, 150);
    return v130 + (150 - 130) * (v150 - v130) / (200 - 130);
  };
  auto heat = [](double c, double pre) { return HeatTC(c, pre, 20); };
  const struct {
    double dbRatio;
    double dbCool, dbHeat;
  } cases[] = {
      {1.6, at(28, CoolTC) + at(33.5, CoolTC), at(28, heat) + at(33.5, heat)},
      {1.5, at(28, CoolTC) + at(33.5, CoolTC), at(28, heat) + at(33.5, heat)},
      {1.3, CoolTC(28, 130) + CoolTC(33.5, 130), heat(28, 130) + heat(33.5, 130)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dbRatio);
    ChainSystem chain(*m_pProject);
    CString szEach;
    szEach.Format(L"%.12g", c.dbRatio * 61.5 / 8);
    for (CInUnitMap* pUnit : chain.U) pUnit->m_pUnit->m_szModelCapacity = szEach;
    ASSERT_NEAR(chain.m_pSystem->GetDrawRatio(1), c.dbRatio, 1e-12);
    CPipingCalculation calc;
    calc.m_pUnitSystem = chain.m_pSystem;
    calc.CalculateActiveLoad();
    const COutUnit& out = chain.m_pSystem->m_OutUnit;
    EXPECT_NEAR(out.m_dbCalCoolCapacity, c.dbCool, 1e-3);
    EXPECT_NEAR(out.m_dbCalHeatCapacity, c.dbHeat, 1e-3);
    // The texts at 100 % are the nominal capacities with the same corrections.
    const double dbFactor = _wtof(out.m_szActualCapacityTH) / c.dbCool;
    EXPECT_NEAR(_wtof(out.m_szActualCapacityTH100), (28 + 33.5) * dbFactor, 0.01);
  }
}

// The indoor temperatures at which the system's actual capacity is looked
// up (cooling wet bulb 20 °C, heating dry bulb 22 °C here; the eight-unit
// system has no room rows): with estimated loads the project's two values;
// otherwise the heating lookup keeps the cooling temperature, which is above
// 0. The ratio is 54 / 61.5.
TEST_F(SelectionLoopTest, ActualCapacityIndoorTemperaturesByLoadMethod) {
  m_pProject->m_dbCoolWet = CelsiusToFahrenheit(20);
  m_pProject->m_dbHeatTemp = CelsiusToFahrenheit(22);
  const double dbPre = 54 / 61.5 * 100;
  auto cool = [&](double c) { return CoolTC(c, dbPre) * (1 + 0.03 * (20 - 19)); };
  for (int nLoadCalculation : {1, 0}) {
    SCOPED_TRACE(nLoadCalculation);
    m_pProject->m_nLoadCalculation = nLoadCalculation;
    ChainSystem chain(*m_pProject);
    CPipingCalculation calc;
    calc.m_pUnitSystem = chain.m_pSystem;
    calc.CalculateActiveLoad();
    const double dbHeatAt = nLoadCalculation == 1 ? 22 : 20;
    EXPECT_NEAR(chain.m_pSystem->m_OutUnit.m_dbCalCoolCapacity, cool(28) + cool(33.5), 1e-3);
    EXPECT_NEAR(chain.m_pSystem->m_OutUnit.m_dbCalHeatCapacity,
                HeatTC(28, dbPre, dbHeatAt) + HeatTC(33.5, dbPre, dbHeatAt), 1e-3);
  }
}

// A summer design temperature beyond the outdoor tables (50 °C against
// 46 °C) is reported and the capacities keep their earlier values, while the
// system's piping factors are already written.
TEST_F(SelectionLoopTest, ActualCapacityStopsOutsideTheTableRange) {
  m_pProject->m_dbSummerDry = CelsiusToFahrenheit(50);
  ChainSystem chain(*m_pProject);
  COutUnit& out = chain.m_pSystem->m_OutUnit;
  out.m_szActualCapacityTH = L"earlier";
  out.m_dbCalCoolCapacity = -1;
  chain.m_pSystem->m_dbCorrectFactor[FACTOR_COOL_PIPING_CALC] = -1;
  CPipingCalculation calc;
  calc.m_pUnitSystem = chain.m_pSystem;
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);
  calc.CalculateActiveLoad();
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_NE(script.Shown()[0].strText.Find(L"Summer outdoor DBT:"), -1);
  EXPECT_EQ(out.m_szActualCapacityTH, CString(L"earlier"));
  EXPECT_EQ(out.m_dbCalCoolCapacity, -1);
  EXPECT_GT(chain.m_pSystem->m_dbCorrectFactor[FACTOR_COOL_PIPING_CALC], 0);
}

}  // namespace
