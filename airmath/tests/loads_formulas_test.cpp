// Wall and room responses and the hourly load components, hour by hour, against
// the harmonic method written out again in harmonic_formulas.h: the Fourier
// terms of the excitation, the wall's amplitude factors and phase lags, and the
// room's divisors and phase delays of the heat kind each load is prescribed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "CalculationFunction.h"
#include "RoomHeatAttribute.h"
#include "SunRadiation.h"
#include "harmonic_formulas.h"

namespace {

namespace F = formulas;
using F::kPi;

// A surface film stored as a layer record: the coefficient sits in the conductivity field and the
// thickness is 0, so the film adds nothing to the thickness/conductivity sum. The correction must
// stay 1, because the reference divides by conductivity times correction.
WALLSTRUCT Film(double alpha) { return {0, alpha, 0, 0, 1}; }

// Keeps the order given, which has to run from the room outward with a film first and last: the
// reference reads the film coefficients from the first and last records.
CWallStructArray Layers(std::initializer_list<WALLSTRUCT> records) {
  CWallStructArray a;
  for (const auto& r : records) a.Add(r);
  return a;
}

// A brick wall with plaster, a concrete roof under insulation with a corrected
// conductivity (wet insulation, factor 1.3), and a light steel-sheet floor.
const CWallStructArray kWall = Layers({Film(8.7), {0.02, 0.87, 1700, 1.05, 1}, {0.24, 0.81, 1800, 1.05, 1},
                                       {0.02, 0.87, 1700, 1.05, 1}, Film(18.6)});
// The factor 1.3 gives the insulation two resistances: 0.08/0.06 = 1.33 in K, but 0.08/(0.06·1.3)
// = 1.03 in the harmonic response. The outer film of 19.0 must match the divisor in the roof's
// sol-air temperature below.
const CWallStructArray kRoof = Layers({Film(8.7), {0.12, 1.74, 2500, 0.92, 1}, {0.08, 0.06, 300, 1.38, 1.3},
                                       {0.02, 0.93, 1800, 1.05, 1}, Film(19.0)});
// The smallest build-up used here, one solid layer between two films; the reference's loop over
// further solid layers does not run for it.
const CWallStructArray kFloor = Layers({Film(8.7), {0.05, 0.93, 1800, 1.05, 1}, Film(23.0)});

// Hour-by-hour agreement to 1e-9 of the series' size.
void ExpectSeries(const double* actual, const std::vector<double>& expected) {
  // Starting at 1 keeps the tolerance from shrinking below 1e-9 for small series; a series peaking
  // at 500 is allowed 5e-7.
  double scale = 1;
  for (double v : expected) scale = std::max(scale, std::fabs(v));
  for (int h = 0; h < 24; ++h) EXPECT_NEAR(actual[h], expected[h], 1e-9 * scale) << "hour " << h;
}

// --- wall response ---

TEST(WallResponseFormulas, KDecrementAndLagOfEveryHarmonic) {
  const CWallStructArray walls[] = {kWall, kRoof, kFloor};
  for (const auto& layers : walls) {
    SCOPED_TRACE(&layers - walls);
    const F::WallResponse expected(layers);
    // The response follows from the layers alone, so no sun data is passed.
    CCalculationFunction calc(0, nullptr);
    double K, amplitude[12], decrement[12], phase[12], time[12], x[4][12];
    // The assertion ends the test on failure, before the uninitialised arrays are read. The four
    // outputs in x are not compared.
    ASSERT_TRUE(calc.CalWallAttribute(layers, K, amplitude, decrement, phase, time, x[0], x[1], x[2], x[3]));
    EXPECT_NEAR(K, expected.K, 1e-13);
    for (int m = 0; m < 12; ++m) {
      SCOPED_TRACE(m + 1);
      // Decrement and amplitude factor are compared relative to their size, the lags absolutely.
      // The phase is reduced to [0, 2π), so a time lag stays below 24/m hours: phase π in harmonic
      // 2 gives 12/2 = 6 h.
      EXPECT_NEAR(decrement[m], expected.decrement[m], 1e-10 * expected.decrement[m]);
      EXPECT_NEAR(amplitude[m], expected.amplitudeFactor[m], 1e-10 * expected.amplitudeFactor[m]);
      EXPECT_NEAR(phase[m], expected.phaseLag[m], 1e-10);
      EXPECT_NEAR(time[m], expected.timeLag[m], 1e-10);
    }
  }
}

TEST(WallResponseFormulas, TheCorrectionFactorActsOnTheResponseNotOnK) {
  CWallStructArray corrected = kWall;
  corrected[2].correction = 1.25;
  CCalculationFunction calc(0, nullptr);
  double K1, K2, a[8][12], b[8][12];
  // Row 0 receives the amplitude factors, row 1 the decrements, rows 2 and 3 the phase and time
  // lags.
  ASSERT_TRUE(calc.CalWallAttribute(kWall, K1, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]));
  ASSERT_TRUE(calc.CalWallAttribute(corrected, K2, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]));
  EXPECT_EQ(K1, K2);
  // About 1.957. The comparison is exact, so the terms are added in the reference's order, films
  // first and then the layers; another order can change the last bit.
  EXPECT_EQ(K2, 1 / (1 / 8.7 + 1 / 18.6 + 0.02 / 0.87 + 0.24 / 0.81 + 0.02 / 0.87));
  EXPECT_LT(b[1][0], a[1][0]);  // the layer's resistance δ/(λ·1.25) is smaller: less damping
  EXPECT_NEAR(b[1][0], F::WallResponse(corrected).decrement[0], 1e-10 * b[1][0]);
}

// --- room response ---

TEST(RoomResponseFormulas, SharesOfEveryHeatKind) {
  for (int kind = 0; kind <= 12; ++kind) {
    SCOPED_TRACE(kind);
    const CRoomHeatAttribute r(0, kind);
    const F::Shares& s = F::kHeatKindShares[kind];
    for (int k = 0; k < 5; ++k) EXPECT_EQ(r.surfaceShare[k], s.s[k]);
    EXPECT_EQ(r.radiantShare, s.radiant);
    EXPECT_EQ(r.convectiveShare, s.convective);
  }
}

// The reference takes decrements, lags and release factors from CRoomHeatAttribute itself and only
// the shares from its own table. What is compared is therefore how these are combined, and the
// shares need the test above.
TEST(RoomResponseFormulas, DivisorDelayAndLoadFactorsOfEveryKindAndRoomType) {
  for (int type = 0; type < 3; ++type) {
    for (int kind = 0; kind <= 12; ++kind) {
      SCOPED_TRACE(testing::Message() << "room type " << type << " kind " << kind);
      const CRoomHeatAttribute r(type, kind);
      const F::RoomResponse expected(type, kind);
      for (int n = 0; n < 12; ++n) {
        EXPECT_NEAR(r.amplitudeDivisor[n], expected.divisor[n], 1e-12);
        // The delay as an angle in [0, 2π), not through its cosine.
        EXPECT_NEAR(r.phaseDelay[n], expected.delay[n], 1e-12);
      }
      // The convective share enters at hour 0 only; for kind 0 the first factor is 0.37 plus 0.63
      // times the share-weighted releases of that hour.
      for (int j = 0; j < 24; ++j) EXPECT_NEAR(r.loadFactor[j], expected.loadFactor[j], 1e-15);
      // The convective path and the fixed release of surface 5.
      EXPECT_EQ(r.surfaceDecrement[5][0], 1);
      EXPECT_EQ(r.surfaceLag[5][11], 0);
      EXPECT_EQ(r.releaseFactor[5][0], 1);
      EXPECT_EQ(r.releaseFactor[5][1], 0);
    }
  }
}

// --- load components ---

class LoadFormulas : public testing::Test {
 protected:
  // Declared before calc, which keeps its address: members are built in this order and destroyed
  // in reverse. The 0 given to calc is the room type that the expected RoomResponse(0, ...)
  // objects repeat.
  CSunRadiation sun{31.2, 121.5, 4, 30.8, 34.4};
  CCalculationFunction calc{0, &sun};

  // K·area·(filtered − indoor), the envelope form.
  static std::vector<double> Envelope(const std::vector<double>& filtered, double K, double area, double indoor) {
    std::vector<double> out(24);
    // Positive when heat flows into the room: K 1.9, area 12, filtered 31 and indoor 26 give 114.
    for (int h = 0; h < 24; ++h) out[h] = K * area * (filtered[h] - indoor);
    return out;
  }
};

TEST_F(LoadFormulas, OutsideWallsByOrientationAndByAzimuth) {
  // callerK differs on purpose from the layers' K of about 1.957, so the two forms give different
  // loads. It scales only the final load; the amplitude factors inside the filter still use the
  // layers' K.
  const double alphaW = 18.6, rho = 0.72, area = 15, indoor = 26, callerK = 1.5;
  const F::WallResponse wall(kWall);
  const F::RoomResponse room(0, 0);
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    double solAir[24], out[24];
    // Sol-air temperature: a radiation of 500 adds 500·0.72/18.6 = 19.4 degrees to the outdoor
    // air. The divisor is the outer film of kWall.
    for (int h = 0; h < 24; ++h) solAir[h] = sun.wallRadiation[k][h] * rho / alphaW + sun.outdoorTemperature[h];
    calc.CalWallLoad(area, k, indoor, rho, kWall, callerK, out);
    ExpectSeries(out, Envelope(F::Filtered(solAir, room, &wall), callerK, area, indoor));
    // The azimuth form takes K from the layers.
    calc.CalAnyWallLoad(area, k * kPi / 4, indoor, rho, kWall, out);
    ExpectSeries(out, Envelope(F::Filtered(solAir, room, &wall), wall.K, area, indoor));
  }
}

TEST_F(LoadFormulas, RoofAndFloorOverOutdoorAir) {
  const double rho = 0.65, indoor = 25;
  double solAir[24], out[24];
  const F::WallResponse roof(kRoof);
  // The fixed 3 degrees only shift the daily mean, which passes the filter undamped, so they lower
  // every hour's load by 3·K·80, about 151.
  for (int h = 0; h < 24; ++h) solAir[h] = sun.horizontalTotal[h] * rho / 19.0 + sun.outdoorTemperature[h] - 3.0;
  calc.CalRoofLoad(80, indoor, rho, kRoof, out);
  ExpectSeries(out, Envelope(F::Filtered(solAir, F::RoomResponse(0, 1), &roof), roof.K, 80, indoor));

  const F::WallResponse floor(kFloor);
  // Only diffuse radiation reaches the underside, and no fixed deduction applies here.
  for (int h = 0; h < 24; ++h) solAir[h] = sun.verticalDiffuse[h] * rho / 23.0 + sun.outdoorTemperature[h];
  calc.CalHangFloorLoad(30, indoor, rho, kFloor, out);
  ExpectSeries(out, Envelope(F::Filtered(solAir, F::RoomResponse(0, 5), &floor), floor.K, 30, indoor));
}

TEST_F(LoadFormulas, WindowConductionWithAndWithoutLayers) {
  double out[24];
  calc.CalWinHeatConductionLoad(6, 2.8, 26, out);
  ExpectSeries(out, Envelope(F::Filtered(sun.outdoorTemperature, F::RoomResponse(0, 6)), 2.8, 6, 26));
  const CWallStructArray glass = Layers({Film(8.7), {0.006, 0.76, 2500, 0.84, 1}, Film(18.6)});
  const F::WallResponse pane(glass);
  // Mind the argument order: the second argument is K in the overload without layers, but the
  // indoor temperature in this one.
  calc.CalWinHeatConductionLoad(6, 26, glass, out);
  ExpectSeries(out, Envelope(F::Filtered(sun.outdoorTemperature, F::RoomResponse(0, 6), &pane), pane.K, 6, 26));
}

TEST_F(LoadFormulas, PartitionsThroughTheResponseOfEveryKind) {
  for (int kind = 0; kind <= 12; ++kind) {
    SCOPED_TRACE(kind);
    double out[24];
    calc.CalInLoad24(kind, 12, 1.9, 26, out);
    ExpectSeries(out, Envelope(F::Filtered(sun.outdoorTemperature, F::RoomResponse(0, kind)), 1.9, 12, 26));
  }
}

TEST_F(LoadFormulas, WindowSolarGainWithOverhangAndFin) {
  const double H = 1.6, W = 2.2;
  for (int k : {0, 2, 6, 7}) {
    for (int flag : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "facade " << k << " shading flag " << flag);
      double vertical[24], horizontal[24], out[24];
      sun.CalSunShadeLength(k, 0.5, 0.3, vertical, horizontal);
      // The shading flag selects the heat kinds: 7 and 8 with shading, 9 and 10 without, for
      // direct and diffuse gain.
      const auto direct = F::Filtered(sun.windowDirectGain[k], F::RoomResponse(0, flag ? 7 : 9));
      const auto diffuse = F::Filtered(sun.windowDiffuseGain, F::RoomResponse(0, flag ? 8 : 10));
      std::vector<double> expected(24);
      for (int h = 0; h < 24; ++h) {
        const double y = vertical[h], x = horizontal[h], e = 0.25, f = 0.1;
        // A shadow first has to cross the gap e above the glass. With y = 0.65 the lit height is
        // 0.25 + 1.6 − 0.65 = 1.2; from y = 1.85 on it is 0.
        const double litHeight = y <= e ? H : (y < e + H ? e + H - y : 0);
        const double litWidth = x <= f ? W : (x < f + W ? f + W - x : 0);
        const double sunlit = litHeight * litWidth, shaded = H * W - sunlit;
        // The hour's sunlit area multiplies the already filtered direct gain; the area itself is
        // not filtered. Diffuse gain counts over the whole window.
        expected[h] = (direct[h] + diffuse[h]) * sunlit + diffuse[h] * shaded;
      }
      calc.CalWinHeatRadiationLoad(k, H, W, 0.5, 0.3, 0.25, 0.1, flag, out);
      ExpectSeries(out, expected);
    }
  }
}

TEST_F(LoadFormulas, WindowOfAnyAzimuthAndSkylights) {
  for (int flag : {0, 1}) {
    SCOPED_TRACE(flag);
    double directGain[24], diffuseGain[24], out[24];
    // 0.4 is none of the eight k·π/4 directions, so the gains cannot come from the orientation
    // tables.
    sun.CalculateWinSunRadiation(0.4, directGain, diffuseGain);
    const auto direct = F::Filtered(directGain, F::RoomResponse(0, flag ? 7 : 9));
    const auto diffuse = F::Filtered(diffuseGain, F::RoomResponse(0, flag ? 8 : 10));
    std::vector<double> expected(24);
    for (int h = 0; h < 24; ++h) expected[h] = (direct[h] + diffuse[h]) * 1.5 * 2.0;
    calc.CalAnyWinHeatRadiationLoad(0.4, 1.5, 2.0, flag, out);
    ExpectSeries(out, expected);

    // Skylights: both gains through one response, kind 12 with shading, 11 without.
    const F::RoomResponse skylight(0, flag ? 12 : 11);
    const auto skyDirect = F::Filtered(sun.skylightDirectGain, skylight);
    const auto skyDiffuse = F::Filtered(sun.skylightDiffuseGain, skylight);
    for (int h = 0; h < 24; ++h) expected[h] = (skyDirect[h] + skyDiffuse[h]) * 4.5;
    calc.CalRoofWinHeatRadiationLoad(4.5, flag, out);
    ExpectSeries(out, expected);
  }
}

TEST_F(LoadFormulas, InternalGainsConvolveWithTheLoadFactors) {
  double profile[24];
  for (int h = 0; h < 24; ++h) profile[h] = (h >= 8 && h < 18) ? 900 + 30 * h : 60;
  const struct {
    void (CCalculationFunction::*fn)(double*, double*);
    int kind;
  } gains[] = {{&CCalculationFunction::CalLightLoad, 2},
               {&CCalculationFunction::CalBodyLoad, 3},
               {&CCalculationFunction::CalEquipLoad, 4}};
  for (const auto& g : gains) {
    SCOPED_TRACE(g.kind);
    const F::RoomResponse room(0, g.kind);
    std::vector<double> expected(24, 0.0);
    // The day repeats, so late gains wrap into the next morning: a gain at i = 22 reaches j = 1
    // with load factor (1 − 22 + 24) % 24 = 3.
    for (int i = 0; i < 24; ++i)
      for (int j = 0; j < 24; ++j) expected[j] += profile[i] * room.loadFactor[(j - i + 24) % 24];
    double out[24];
    (calc.*g.fn)(profile, out);
    ExpectSeries(out, expected);
  }
}

}  // namespace
