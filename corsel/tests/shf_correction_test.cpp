// The sensible-heat-factor correction: its humidity bands, the reference dry
// bulbs of whole wet bulbs and the straight lines through the band ends.
#include <gtest/gtest.h>

#include <cmath>

#include "AirState.h"
#include "ShfCorrection.h"

namespace {

// The dry bulb (°C) of air at 101000 Pa with that wet bulb and humidity.
double DryBulbAt(double dbWetBulb, double dbRelativeHumidity) {
  CAirState air(101000);
  air.SetW_RH(dbWetBulb, dbRelativeHumidity);
  return air.GetD();
}

// The line through (reference, 1) and (band end, its factor) at the dry bulb.
double Line(double dbReference, double dbEnd, double dbEndFactor, double dbDryBulb) {
  return 1.0 + (dbDryBulb - dbReference) * (dbEndFactor - 1.0) / (dbEnd - dbReference);
}

TEST(ShfCorrection, HumidityBands) {
  struct Case {
    double dbDry, dbWet, dbRH;
    double dbExpected;
  };
  const double d30 = DryBulbAt(19, 0.3), d80 = DryBulbAt(19, 0.8);
  const Case cases[] = {
      {25, 19, 0.29, 1.0},                        // below the lower band
      {25, 19, 0.81, 1.0},                        // above the upper band
      {25, 19, 0.3, Line(27, d30, 1.085, 25)},    // 0.3 belongs to the lower band
      {25, 19, 0.49, Line(27, d30, 1.085, 25)},
      {25, 19, 0.5, Line(27, d80, 0.905, 25)},    // 0.5 belongs to the upper band
      {25, 19, 0.8, Line(27, d80, 0.905, 25)},    // and so does 0.8
      {27, 19, 0.5, 1.0},                         // the table's reference dry bulb of 19 °C
      {27, 19, 0.35, 1.0},
      {20, 14, 0.6, 1.0},                         // table entry 14 -> 20
      {32, 24, 0.6, 1.0},                         // table entry 24 -> 32
  };
  for (const Case& c : cases) {
    CShfCorrection shf(c.dbDry, c.dbWet, c.dbRH);
    EXPECT_NEAR(shf.GetFactor(), c.dbExpected, 1e-9) << c.dbDry << " / " << c.dbWet << " / " << c.dbRH;
  }
}

TEST(ShfCorrection, MoistAirBelowTheReferenceLowersTheFactor) {
  // At 60 % the 80 % dry bulb lies below 27 °C: warmer (drier) air is above 1.
  ASSERT_LT(DryBulbAt(19, 0.8), 27.0);
  EXPECT_GT(CShfCorrection(28, 19, 0.6).GetFactor(), 1.0);
  EXPECT_LT(CShfCorrection(26, 19, 0.6).GetFactor(), 1.0);
}

TEST(ShfCorrection, WetBulbsOffTheTableUseTheComputedReference) {
  for (double dbWet : {18.5, 17.0, 19.01}) {
    const double dbReference = DryBulbAt(dbWet, 0.5);
    EXPECT_NEAR(CShfCorrection(25, dbWet, 0.6).GetFactor(), Line(dbReference, DryBulbAt(dbWet, 0.8), 0.905, 25), 1e-9)
        << dbWet;
    EXPECT_NEAR(CShfCorrection(dbReference, dbWet, 0.4).GetFactor(), 1.0, 1e-9) << dbWet;
  }
  // 19.0005 lies within 0.001 of the whole wet bulb and takes its table entry.
  EXPECT_NEAR(CShfCorrection(27, 19.0005, 0.6).GetFactor(), 1.0, 1e-9);
}

TEST(ShfCorrection, NonsenseInputsGiveFiniteFactors) {
  EXPECT_EQ(CShfCorrection(25, 19, std::nan("")).GetFactor(), 1.0);
  // A wet bulb beyond any table entry is never cast to a whole number.
  CShfCorrection huge(25, 1e12, 0.6);
  (void)huge.GetFactor();
}

}  // namespace
