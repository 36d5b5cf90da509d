// Supply-air state for cooling and heating.
#include <gtest/gtest.h>

#include <cmath>

#include "AirState.h"
#include "SupplyAirState.h"
#include "ashrae_reference.h"

namespace {

// Temperatures are in °C and B is the pressure in Pa; the lower pressures check that density and
// humidity follow B.
struct Indoor {
  double dryBulb, wetBulb, B;
};
const Indoor kIndoor[] = {{27, 19.5, 101325}, {24, 17, 84556}, {22, 15, 79495}};

TEST(SupplyAir, CoolingFollowsTheEnergyBalance) {
  for (const auto& in : kIndoor) {
    SCOPED_TRACE(in.B);
    HSupplyAirStateCal calc(in.B);
    // The arguments after the two temperatures are air flow in m³/h, total load and sensible load
    // in kW.
    calc.setCoolingParameters(in.dryBulb, in.wetBulb, 1600, 5.0, 3.5);
    double ds = 0, ws = 0;
    ASSERT_TRUE(calc.claculateCooling(ds, ws));

    // Independent balance: mass flow from the ASHRAE density of the indoor air.
    const double W = [&] {  // humidity ratio at the indoor wet bulb, ASHRAE eq. (35)
      const double Ws = ashrae::HumidityRatio(ashrae::Pws(in.wetBulb), in.B);
      return ((2501 - 2.326 * in.wetBulb) * Ws - 1.006 * (in.dryBulb - in.wetBulb)) /
             (2501 + 1.86 * in.dryBulb - 4.186 * in.wetBulb);
    }();
    // Dividing by 3600 turns the hourly flow into m³/s. At a density of 1.2 this gives 0.533 kg/s,
    // so 3.5 kW of sensible cooling lowers the dry bulb by about 6.5 K.
    const double m = 1600.0 / 3600 * ashrae::Density(in.dryBulb, W, in.B);
    EXPECT_NEAR(ds, in.dryBulb - 3.5 / 1.004 / m, 0.05);
    const double hs = ashrae::Enthalpy(in.dryBulb, W) - 5.0 / m;
    // Solves h = 1.006·t + W·(2501 + 1.86·t) for W at the supply temperature.
    const double Wsupply = (hs - 1.006 * ds) / (2501 + 1.86 * ds);
    // Keeps the case out of the supersaturated branch, where the wet bulb no longer follows from
    // the energy balance.
    ASSERT_LT(Wsupply, ashrae::HumidityRatio(ashrae::Pws(ds), in.B));  // not saturated
    EXPECT_NEAR(ws, ashrae::WetBulb(ds, Wsupply, in.B), 0.35);
    EXPECT_LT(ws, ds);
  }
}

TEST(SupplyAir, ZeroLoadSuppliesTheIndoorState) {
  HSupplyAirStateCal calc(101325);
  calc.setCoolingParameters(26, 19, 800, 0, 0);
  double ds = 0, ws = 0;
  ASSERT_TRUE(calc.claculateCooling(ds, ws));
  EXPECT_DOUBLE_EQ(ds, 26);
  CAirState indoor(101325);
  indoor.SetD_W(26, 19);
  CAirState same(101325);
  // The expected wet bulb comes from the indoor enthalpy rather than from 19 itself, so it can be
  // compared exactly; the direct comparison with 19 needs a wider tolerance.
  same.SetD_E(26, indoor.GetE());
  EXPECT_DOUBLE_EQ(ws, same.GetW());
  EXPECT_NEAR(ws, 19, 0.3);
}

TEST(SupplyAir, SupersaturatedSupplyIsTakenAt80Percent) {
  HSupplyAirStateCal calc(101325);
  // Sensible cooling beyond the total leaves more moisture than the cold air holds.
  calc.setCoolingParameters(27, 19.5, 1000, 4.0, 5.0);
  double ds = 0, ws = 0;
  ASSERT_TRUE(calc.claculateCooling(ds, ws));
  CAirState indoor(101325);
  indoor.SetD_W(27, 19.5);
  CAirState raw(101325);
  // Rebuilds the state before any limiting: the same dry bulb, with the enthalpy lowered by total
  // load over mass flow. The assertion after it proves that this input really is supersaturated.
  raw.SetD_E(ds, indoor.GetE() - 4.0 / (1000.0 / 3600 * indoor.GetDensity()));
  ASSERT_GT(raw.GetRH(), 1.0);
  CAirState at80(101325);
  at80.SetD_RH(ds, 0.8);
  EXPECT_DOUBLE_EQ(ws, at80.GetW());
}

TEST(SupplyAir, HeatingRaisesTheDryBulb) {
  HSupplyAirStateCal calc(101325);
  calc.setHeatingParameters(20, 13, 1000, 5.0);
  double ds = 0;
  ASSERT_TRUE(calc.claculateHeating(ds));
  CAirState indoor(101325);
  indoor.SetD_W(20, 13);
  // At a density of 1.2 the mass flow is 0.333 kg/s and the rise 5 / 1.004 / 0.333 ≈ 14.9 K, which
  // is why the looser check below expects about 35.
  EXPECT_NEAR(ds, 20 + 5.0 / 1.004 / (1000.0 / 3600 * indoor.GetDensity()), 1e-9);
  EXPECT_NEAR(ds, 35.0, 1.0);
}

TEST(SupplyAir, NoAirFlowOrNonFiniteResultIsRefused) {
  struct Case {
    // An infinite total load spoils cooling but not heating, which takes just the sensible value.
    // An infinite air flow would still give a finite temperature, as load over flow becomes 0, so
    // testing the result for finiteness would not be enough to refuse it.
    double airFlow, total, sensible;  // the sensible load doubles as the heating load
    bool heatingRefused;
  };
  const Case cases[] = {{0, 5, 4, true},          {-300, 5, 4, true},
                        {NAN, 5, 4, true},        {INFINITY, 5, 4, true},
                        {800, INFINITY, 4, false}, {800, 5, NAN, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.airFlow << " " << c.total << " " << c.sensible);
    HSupplyAirStateCal calc(101325);
    calc.setCoolingParameters(26, 19, c.airFlow, c.total, c.sensible);
    // The −99 marks show that a refused calculation leaves its outputs untouched.
    double ds = -99, ws = -99;
    EXPECT_FALSE(calc.claculateCooling(ds, ws));
    EXPECT_EQ(ds, -99);
    EXPECT_EQ(ws, -99);
    calc.setHeatingParameters(20, 13, c.airFlow, c.sensible);
    if (c.heatingRefused) {
      EXPECT_FALSE(calc.claculateHeating(ds));
      EXPECT_EQ(ds, -99);
    }
  }
  // Nothing set yet: no air flow.
  HSupplyAirStateCal fresh(101325);
  double ds = -99, ws = -99;
  EXPECT_FALSE(fresh.claculateCooling(ds, ws));
  EXPECT_FALSE(fresh.claculateHeating(ds));
  EXPECT_EQ(ds, -99);
}

}  // namespace
