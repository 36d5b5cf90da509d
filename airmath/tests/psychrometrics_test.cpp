// Psychrometric functions against the ASHRAE formulas (ashrae_reference.h).
#include <gtest/gtest.h>

#include <cmath>

#include "Psychrometrics.h"
#include "ashrae_reference.h"

namespace {

TEST(Psychrometrics, SaturationPressureMatchesHylandWexler) {
  // The library raises 2.718282 instead of e: a relative difference below 1e-6.
  for (double t : {-40.0, -20.0, -5.0, -0.5, 0.0, 0.001, 5.0, 20.0, 35.0, 50.0, 70.0, 80.0}) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(CalSaturationPressure(t) / ashrae::Pws(t), 1.0, 1e-6);
  }
  EXPECT_NEAR(CalSaturationPressure(20), 2338.8, 0.05);
  EXPECT_NEAR(CalSaturationPressure(0), 611.15, 0.01);
}

TEST(Psychrometrics, SaturationPressureSwitchesToWaterAboveZero) {
  const double ice = CalSaturationPressure(0);
  const double water = CalSaturationPressure(0.001);
  EXPECT_NEAR(ice / ashrae::Pws(0), 1.0, 1e-6);  // 0 °C is over ice
  EXPECT_GT(std::fabs(water - ice), 0.05);
  EXPECT_LT(std::fabs(water - ice), 0.2);
}

TEST(Psychrometrics, HumidityRatioRelativeHumidityAndVapourPressure) {
  for (const auto& c : ashrae::kStates) {
    SCOPED_TRACE(testing::Message() << c.t << " °C " << c.rh << " " << c.p << " Pa");
    const ashrae::State s(c.t, c.rh, c.p);
    const double ps = CalSaturationPressure(c.t);
    EXPECT_NEAR(CalHumidityRatio(ps, c.rh, c.p) / s.W, 1.0, 2e-6);
    EXPECT_NEAR(CalRelativeHumidity(ps, s.W * 1000, c.p), c.rh * s.pws / ps, 1e-9);
    EXPECT_NEAR(CalVapourPressure(c.p, s.W * 1000), s.pw, s.pw * 1e-9);
    EXPECT_NEAR(CalEnthalpy(c.t, s.W * 1000), s.h, 1e-9);
    // The density formula uses rounded gas constants: within 0.3 %.
    EXPECT_NEAR(CalDensity(c.p, c.t, s.W * 1000) / s.rho, 1.0, 0.003);
  }
}

TEST(Psychrometrics, TinyHumidityRatiosAreRaised) {
  const double floor = 0.00001;
  for (double hr : {0.0, -2.0, 0.000001}) {
    SCOPED_TRACE(hr);
    EXPECT_DOUBLE_EQ(CalEnthalpy(30, hr), 1.006 * 30 + (1.86 * 30 + 2501) * 1e-8);
    EXPECT_DOUBLE_EQ(CalRelativeHumidity(4000, hr, 101325), CalRelativeHumidity(4000, floor, 101325));
    EXPECT_DOUBLE_EQ(CalVapourPressure(101325, hr), CalVapourPressure(101325, floor));
    EXPECT_DOUBLE_EQ(CalDensity(101325, 20, hr), CalDensity(101325, 20, floor));
  }
  // Exactly the floor stays as it is; just above it is used as given.
  EXPECT_LT(CalEnthalpy(30, floor), CalEnthalpy(30, 0.00002));
}

TEST(Psychrometrics, DewPointWithinTheFitOfTheSaturationCurve) {
  // The two-range fit stays within 0.2 K of the exact inverse from -40 to 60 °C.
  for (double t = -40; t <= 60; t += 2.5) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(CalDewPoint(ashrae::Pws(t)), t, 0.2);
  }
  const double L = std::log(611.17);
  EXPECT_DOUBLE_EQ(CalDewPoint(611.17), -60.45 + 7.0322 * L + 0.37 * L * L);
  EXPECT_EQ(CalDewPoint(0), 0);
  EXPECT_EQ(CalDewPoint(-50), 0);
}

TEST(Psychrometrics, WetBulbFromEnthalpyIsTheSaturatedTemperatureOfThatEnthalpy) {
  // Saturated air of equal enthalpy differs from the thermodynamic wet bulb by the
  // enthalpy of the evaporated water: within 0.3 K over these states.
  for (const auto& c : ashrae::kStates) {
    SCOPED_TRACE(testing::Message() << c.t << " °C " << c.rh << " " << c.p << " Pa");
    const ashrae::State s(c.t, c.rh, c.p);
    EXPECT_NEAR(CalWetBulbFromEnthalpy(c.p, s.h), s.wb, 0.3);
  }
}

TEST(Psychrometrics, WetBulbOutsideEveryBracket) {
  // Below saturated air at -40 °C: the scan runs over 70..80 °C and finds nothing near.
  EXPECT_EQ(CalWetBulbFromEnthalpy(101325, -100), -1);
  EXPECT_EQ(CalWetBulbFromEnthalpy(101325, 5000), -1);
  // Just above saturated air at 80 °C the scan still reaches it.
  const double h80 = CalEnthalpyAtRH(101325, 80, 1.0);
  EXPECT_NEAR(CalWetBulbFromEnthalpy(101325, h80 + 50), 80, 0.011);
}

TEST(Psychrometrics, BracketBoundariesSelectTheirInterval) {
  // A target equal to f at a node: the scan of 10..20 (or 20..30) ends at the node.
  const double h20 = CalEnthalpyAtRH(101325, 20, 1.0);
  EXPECT_NEAR(CalWetBulbFromEnthalpy(101325, h20), 20, 0.011);
  EXPECT_NEAR(CalTemperatureFromSaturationPressure(CalSaturationPressure(20)), 20, 1e-6);
  EXPECT_NEAR(CalDryBulbFromEnthalpy(CalEnthalpyAtRH(101325, 30, 0.5), 0.5, 101325), 30, 1e-6);
}

TEST(Psychrometrics, DryBulbFromEnthalpyAndRelativeHumidity) {
  // The search's enthalpy uses 0.622 where ASHRAE has 0.621945: within 0.02 K.
  for (const auto& c : ashrae::kStates) {
    SCOPED_TRACE(testing::Message() << c.t << " °C " << c.rh << " " << c.p << " Pa");
    const ashrae::State s(c.t, c.rh, c.p);
    EXPECT_NEAR(CalDryBulbFromEnthalpy(s.h, c.rh, c.p), c.t, 0.02);
  }
}

TEST(Psychrometrics, TemperatureFromSaturationPressure) {
  for (double t : {-35.0, -12.5, -0.3, 0.4, 7.0, 23.3, 41.0, 66.0}) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(CalTemperatureFromSaturationPressure(ashrae::Pws(t)), t, 1e-3);
  }
}

TEST(Psychrometrics, SearchesEndOnNonFiniteInput) {
  // An infinite saturation pressure (relative humidity 0 in a setter) ends quickly.
  EXPECT_FALSE(std::isfinite(CalTemperatureFromSaturationPressure(INFINITY)));
  const double d = CalDryBulbFromEnthalpy(NAN, 0.5, 101325);
  EXPECT_TRUE(std::isnan(d) || d == -1);
}

}  // namespace
