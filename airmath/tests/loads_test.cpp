// Room heat response and the hourly load components.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <initializer_list>

#include "CalculationFunction.h"
#include "RoomHeatAttribute.h"
#include "SunRadiation.h"

namespace {

// Checks the room heat response tables and the hourly loads built on them, mostly against
// independent calculations or 24-hour sums. The first tests read CRoomHeatAttribute directly; the
// load tests call a CCalculationFunction that was handed the address of a CSunRadiation.
// Temperatures that a test writes into that object, and sol-air values or shade lengths it reads
// from it, therefore belong to the same climate as the computed load. Each result is an array of
// 24 hourly values, and harmonic n of the day sits at index n - 1 of the 12-element arrays.
const double kPi = 3.14159265358979323846;

double Sum(const double* v, int n) {
  double s = 0;
  for (int i = 0; i < n; ++i) s += v[i];
  return s;
}

TEST(RoomHeatAttribute, SurfaceDataKeepsItsShape) {
  for (int type = 0; type < 3; ++type) {
    const CRoomHeatAttribute r(type, 0);
    for (int s = 0; s < 5; ++s) {
      SCOPED_TRACE(testing::Message() << "room type " << type << " surface " << s + 1);
      // The tolerance has to admit the fifth surface of PublishedSurfaceRows: 0.011432 + 0.987031
      // + 0.001535 + 0.001535 is about 1.00153.
      EXPECT_NEAR(Sum(r.releaseFactor[s], 24), 1.0, 0.0016);
      for (int n = 0; n < 12; ++n) {
        EXPECT_GE(r.surfaceDecrement[s][n], 1.0008);
        EXPECT_LE(r.surfaceDecrement[s][n], 7.45);
        EXPECT_GE(r.surfaceLag[s][n], 0.043);
        EXPECT_LE(r.surfaceLag[s][n], 0.95);
        // Faster swings must be damped more, so the divisor rises strictly with the harmonic. The
        // lag is only bounded, not ordered.
        if (n > 0) {
          EXPECT_GT(r.surfaceDecrement[s][n], r.surfaceDecrement[s][n - 1]);
        }
      }
    }
    // Divisor 1 and lag 0 pass a harmonic through unchanged, the counterpart of a release factor
    // of 1 in the first hour.
    EXPECT_EQ(r.surfaceDecrement[5][3], 1);  // the convective path
    EXPECT_EQ(r.surfaceLag[5][3], 0);
    EXPECT_EQ(r.releaseFactor[5][0], 1);
    EXPECT_EQ(Sum(r.releaseFactor[5], 24), 1);
  }
}

TEST(RoomHeatAttribute, PublishedSurfaceRows) {
  const CRoomHeatAttribute r(0, 0);
  const double decrement[12] = {1.389272, 1.560446, 1.690887, 1.80178, 1.902418, 1.995813,
                                2.0831,   2.165043, 2.242345, 2.315649, 2.385509, 2.452384};
  const double lag[12] = {0.261133, 0.313689, 0.349961, 0.379055, 0.402997, 0.422669,
                          0.438994, 0.452799, 0.464715, 0.475188, 0.484528, 0.492951};
  const double release[24] = {0.063375, 0.538739, 0.093683, 0.052042, 0.036279, 0.028091,
                              0.022959, 0.019396, 0.016782, 0.01479,  0.013224, 0.011957,
                              0.010904, 0.010007, 0.009227, 0.008538, 0.00792,  0.007361,
                              0.00685,  0.00638,  0.005947, 0.005546, 0.005174, 0.004828};
  for (int n = 0; n < 12; ++n) {
    // Compared exactly, so a table value rounded to float or mistyped in its last digit fails.
    EXPECT_EQ(r.surfaceDecrement[0][n], decrement[n]);
    EXPECT_EQ(r.surfaceLag[0][n], lag[n]);
  }
  for (int j = 0; j < 24; ++j) EXPECT_EQ(r.releaseFactor[0][j], release[j]);
  EXPECT_EQ(CRoomHeatAttribute(1, 0).surfaceDecrement[0][0], 1.718143);
  EXPECT_EQ(CRoomHeatAttribute(2, 0).surfaceDecrement[0][0], 1.651151);
  // The fifth surface holds the same values in all three room types, whereas the first surface
  // differs between them.
  for (int type = 0; type < 3; ++type) {
    const CRoomHeatAttribute t(type, 3);
    EXPECT_EQ(t.releaseFactor[4][0], 0.011432);
    EXPECT_EQ(t.releaseFactor[4][1], 0.987031);
    EXPECT_EQ(t.releaseFactor[4][2], 0.001535);
    EXPECT_EQ(t.releaseFactor[4][3], 0.0015352637125472025);
    for (int j = 4; j < 24; ++j) EXPECT_EQ(t.releaseFactor[4][j], 0);
    EXPECT_EQ(t.surfaceDecrement[4][0], 1.000843);
    EXPECT_EQ(t.surfaceDecrement[4][11], 1.116593);
  }
}

TEST(RoomHeatAttribute, ResponseOfEveryKind) {
  for (int type = 0; type < 3; ++type) {
    for (int kind = 0; kind <= 12; ++kind) {
      SCOPED_TRACE(testing::Message() << "room type " << type << " kind " << kind);
      const CRoomHeatAttribute r(type, kind);
      EXPECT_NEAR(Sum(r.loadFactor, 24), 1.0, 0.0016);
      // The convective share reaches the room in the hour of the gain, so the first factor can't
      // be smaller than it.
      EXPECT_GE(r.loadFactor[0], r.convectiveShare);
      // Harmonic response: the weighted sum of the surface responses.
      for (int n = 0; n < 12; ++n) {
        // The convective part enters with angle 0 and divisor 1. Each surface then adds a phasor
        // of length share · radiantShare / decrement, turned by its lag.
        std::complex<double> z = std::polar(r.convectiveShare, 0.0);
        for (int k = 0; k < 5; ++k)
          z += std::polar(r.surfaceShare[k] * r.radiantShare / r.surfaceDecrement[k][n], r.surfaceLag[k][n]);
        // The divisor is the inverse of the phasor sum's length: a sum of length 0.8 is stored as
        // 1.25.
        EXPECT_NEAR(r.amplitudeDivisor[n], 1 / std::abs(z), 1e-12);
        EXPECT_NEAR(r.phaseDelay[n], std::arg(z), 1e-12);  // an angle in (0, π/2) here
        EXPECT_GE(r.amplitudeDivisor[n], 1.0);
      }
    }
  }
  // Gains without a convective part are spread over the day.
  for (int kind : {9, 10, 11}) {
    const CRoomHeatAttribute r(0, kind);
    EXPECT_LT(r.loadFactor[0], 0.1);
    EXPECT_GT(r.loadFactor[12], 0.0);
  }
  EXPECT_GE(CRoomHeatAttribute(0, 4).loadFactor[0], 0.75);
}

TEST(RoomHeatAttribute, OutOfRangeArgumentsStillGiveAResponse) {
  // An unknown room type is treated as room type 0.
  const CRoomHeatAttribute type0(0, 3), bad(7, 3);
  for (int j = 0; j < 24; ++j) EXPECT_EQ(bad.loadFactor[j], type0.loadFactor[j]);
  for (int n = 0; n < 12; ++n) EXPECT_EQ(bad.amplitudeDivisor[n], type0.amplitudeDivisor[n]);
  // An unknown heat kind releases the gain at once.
  for (int kind : {-1, 13}) {
    const CRoomHeatAttribute r(0, kind);
    EXPECT_EQ(r.loadFactor[0], 1);
    EXPECT_EQ(Sum(r.loadFactor, 24), 1);
    for (int n = 0; n < 12; ++n) {
      // These values make an unknown kind the identity for every harmonic, which
      // AnImmediateResponseReproducesAnyTemperatureSeries relies on with kind 13.
      EXPECT_EQ(r.amplitudeDivisor[n], 1);
      EXPECT_EQ(r.phaseDelay[n], 0);
    }
  }
}

// --- load components ---

WALLSTRUCT Film(double alpha) { return {0, alpha, 0, 0, 1}; }

// Five records: a film at each end and three solid layers between them. Index 2 is the 0.24 layer
// that RefusedLayerListsLeaveTheOutputAlone alters, and 18.6 repeats the value passed to the
// sol-air calls.
CWallStructArray BrickWall() {
  CWallStructArray a;
  a.Add(Film(8.7));
  a.Add({0.02, 0.87, 1700, 1.05, 1});
  a.Add({0.24, 0.81, 1800, 1.05, 1});
  a.Add({0.02, 0.87, 1700, 1.05, 1});
  a.Add(Film(18.6));
  return a;
}

// sun is declared before calc because members are initialised in that order and calc takes its
// address. Each test gets a fresh pair, so temperatures changed in one test don't reach another.
class Loads : public testing::Test {
 protected:
  CSunRadiation sun{31.2, 121.5, 4, 30.8, 34.4};
  CCalculationFunction calc{0, &sun};
};

TEST_F(Loads, AnImmediateResponseReproducesAnyTemperatureSeries) {
  // Heat kind 13 has no storage, so the Fourier synthesis must give back the input,
  // the alternating (12th-harmonic) part included with its sign.
  const double series[][24] = {
      {30, 20, 30, 20, 30, 20, 30, 20, 30, 20, 30, 20, 30, 20, 30, 20, 30, 20, 30, 20, 30, 20, 30, 20},
      {20, 30, 20, 30, 20, 30, 20, 30, 20, 30, 20, 30, 20, 30, 20, 30, 20, 30, 20, 30, 20, 30, 20, 30},
      {25, 26, 24, 29, 33, 31, 28, 22, 21, 27, 35, 30, 26, 25, 24, 23, 28, 31, 36, 20, 22, 26, 27, 29}};
  for (const auto& s : series) {
    for (int h = 0; h < 24; ++h) sun.outdoorTemperature[h] = s[h];
    double out[24];
    calc.CalInLoad24(13, 10, 2.0, 26, out);
    // For the first series the even hours give 2.0 · 10 · (30 - 26) = 80 and the odd hours -120.
    // The second series swaps them, which catches a lost sign.
    for (int h = 0; h < 24; ++h) EXPECT_NEAR(out[h], 2.0 * 10 * (s[h] - 26), 1e-9) << h;
  }
}

TEST_F(Loads, WindowConductionThroughTheRoomResponse) {
  // Independent synthesis: each harmonic of the outdoor temperature times the room's
  // complex response e^{-j·delay}/divisor.
  for (int h = 0; h < 24; ++h) sun.outdoorTemperature[h] = 28 + 6 * std::cos((h - 14) * kPi / 12) + (h % 2 ? 1.5 : -1.5);
  // Must match what calc uses: the fixture's room type 0 and heat kind 6 for window conduction.
  const CRoomHeatAttribute room(0, 6);
  double out[24];
  calc.CalWinHeatConductionLoad(12, 2.8, 26, out);
  for (int h = 0; h < 24; ++h) {
    double value = 0;
    for (int n = 0; n < 24; ++n) {
      std::complex<double> c = 0;  // DFT coefficient of harmonic n (n > 12 mirrors 24 − n)
      for (int i = 0; i < 24; ++i) c += sun.outdoorTemperature[i] * std::polar(1.0, -2 * kPi * n * i / 24);
      c /= 24.0;
      const int k = n <= 12 ? n : 24 - n;
      std::complex<double> response = 1;
      // Mirrored harmonics take the conjugate response so that the sum stays real: n = 1 is turned
      // by -delay, n = 23 by +delay. For k = 0 the response stays 1, so the daily mean passes
      // undamped.
      if (k > 0) response = std::polar(1.0 / room.amplitudeDivisor[k - 1], (n <= 12 ? -1 : 1) * room.phaseDelay[k - 1]);
      // The alternating term of a 24-hour series is real: cos(πh − delay) = cos πh·cos delay.
      if (n == 12) response = std::cos(room.phaseDelay[11]) / room.amplitudeDivisor[11];
      value += (c * response * std::polar(1.0, 2 * kPi * n * h / 24)).real();
    }
    EXPECT_NEAR(out[h], 2.8 * 12 * (value - 26), 1e-6) << h;
  }
  // A constant outdoor temperature gives a constant load.
  for (double& t : sun.outdoorTemperature) t = 33;
  calc.CalWinHeatConductionLoad(12, 2.8, 26, out);
  for (double v : out) EXPECT_NEAR(v, 2.8 * 12 * 7, 1e-9);
}

// Harmonics sum to zero over 24 hours, so damping and delay can't change the daily mean. It must
// equal K · area · (mean sol-air temperature - room temperature).
TEST_F(Loads, EnvelopeLoadsKeepTheDailyMean) {
  const CWallStructArray wall = BrickWall();
  double solAir[24], out[24];
  CCalculationFunction probe(0, nullptr);
  double K, x[8][12];
  // Only K is needed; the eight rows of x just receive the other results. The assertion stops the
  // test before an unset K is used.
  ASSERT_TRUE(probe.CalWallAttribute(wall, K, x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7]));

  sun.CalWallSynthetizeTemperature(0, 18.6, 0.7, solAir);
  calc.CalWallLoad(15, 0, 26, 0.7, wall, 1.5, out);  // the caller's K
  EXPECT_NEAR(Sum(out, 24) / 24, 1.5 * 15 * (Sum(solAir, 24) / 24 - 26), 1e-6);

  sun.CalRoofSynthetizeTemperature(18.6, 0.7, solAir);
  calc.CalRoofLoad(40, 26, 0.7, wall, out);
  EXPECT_NEAR(Sum(out, 24) / 24, K * 40 * (Sum(solAir, 24) / 24 - 26), 1e-6);

  sun.CalHangFloorSynthetizeTemperature(18.6, 0.7, solAir);
  calc.CalHangFloorLoad(20, 26, 0.7, wall, out);
  EXPECT_NEAR(Sum(out, 24) / 24, K * 20 * (Sum(solAir, 24) / 24 - 26), 1e-6);

  // West wall: the same through the arbitrary-azimuth form; the heavy wall moves
  // the peak past the sol-air peak.
  double west[24];
  // Passing the derived K makes this call comparable with CalAnyWallLoad, which takes no K.
  // Orientation 2 corresponds to azimuth π/2.
  calc.CalWallLoad(15, 2, 26, 0.7, wall, K, out);
  calc.CalAnyWallLoad(15, kPi / 2, 26, 0.7, wall, west);
  sun.CalWallSynthetizeTemperature(2, 18.6, 0.7, solAir);
  int peakLoad = 0, peakSolAir = 0;
  for (int h = 0; h < 24; ++h) {
    EXPECT_NEAR(west[h], out[h], 1e-6);
    if (out[h] > out[peakLoad]) peakLoad = h;
    if (solAir[h] > solAir[peakSolAir]) peakSolAir = h;
  }
  // Adding 24 handles a load peak after midnight: peaks at hours 1 and 16 give (1 - 16 + 24) % 24
  // = 9.
  EXPECT_GT((peakLoad - peakSolAir + 24) % 24, 2);
}

TEST_F(Loads, RefusedLayerListsLeaveTheOutputAlone) {
  CWallStructArray twoRecords;
  twoRecords.Add(Film(8.7));
  twoRecords.Add(Film(18.6));
  CWallStructArray zeroConductivity = BrickWall();
  zeroConductivity[2].conductivity = 0;
  for (const CWallStructArray* layers : {&twoRecords, &zeroConductivity}) {
    double out[24];
    // -5 serves as a marker: all five calls share the array, so a write by any one of them shows
    // up.
    for (double& v : out) v = -5;
    calc.CalWallLoad(10, 0, 26, 0.7, *layers, 1.2, out);
    calc.CalAnyWallLoad(10, 0.3, 26, 0.7, *layers, out);
    calc.CalRoofLoad(10, 26, 0.7, *layers, out);
    calc.CalHangFloorLoad(10, 26, 0.7, *layers, out);
    calc.CalWinHeatConductionLoad(10, 26, *layers, out);
    for (double v : out) EXPECT_EQ(v, -5);
  }
  // No climate, or an orientation outside 0..7: nothing is written either.
  double out[24];
  for (double& v : out) v = -5;
  CCalculationFunction noSun(0, nullptr);
  noSun.CalWinHeatConductionLoad(10, 2.8, 26, out);
  // 8 and -1 are the nearest values on either side of the accepted orientations.
  calc.CalWallLoad(10, 8, 26, 0.7, BrickWall(), 1.2, out);
  calc.CalWinHeatRadiationLoad(-1, 1.5, 2, 0, 0, 0, 0, 0, out);
  for (double v : out) EXPECT_EQ(v, -5);
}

TEST_F(Loads, SolarGainThroughGlassKeepsTheDailyEnergy) {
  // The room delays the gain but releases all of it within the day.
  for (int flag : {0, 1}) {
    SCOPED_TRACE(flag);
    double direct[24], diffuse[24], out[24];
    sun.CalculateWinSunRadiation(-kPi / 4, direct, diffuse);
    calc.CalAnyWinHeatRadiationLoad(-kPi / 4, 1.5, 2.0, flag, out);
    // 3.0 is the window area, 1.5 · 2.0; the gains from sun are per unit of area.
    EXPECT_NEAR(Sum(out, 24), (Sum(direct, 24) + Sum(diffuse, 24)) * 3.0, 1e-6);

    calc.CalRoofWinHeatRadiationLoad(4, flag, out);
    EXPECT_NEAR(Sum(out, 24), (Sum(sun.skylightDirectGain, 24) + Sum(sun.skylightDiffuseGain, 24)) * 4, 1e-6);

    // Without overhang and fin the window is sunlit whenever the sun is in front,
    // and then takes the same load as the unshaded form.
    double shadedForm[24];
    calc.CalWinHeatRadiationLoad(7, 1.5, 2.0, 0, 0, 0, 0, flag, shadedForm);
    double sunlit[24], shaded[24];
    calc.CalWindowShadeArea(7, 1.5, 2.0, 0, 0, 0, 0, sunlit, shaded);
    calc.CalAnyWinHeatRadiationLoad(-kPi / 4, 1.5, 2.0, flag, out);
    int lit = 0;
    for (int h = 0; h < 24; ++h) {
      // The exact comparison picks the fully sunlit hours, since 1.5 · 2.0 is exactly 3. Other
      // hours are skipped because the two forms need not agree there.
      if (sunlit[h] != 3.0) continue;
      ++lit;
      EXPECT_NEAR(shadedForm[h], out[h], 1e-9) << h;
    }
    // Guards against a loop that skipped nearly every hour and so compared almost nothing.
    EXPECT_GT(lit, 3);
  }
}

TEST_F(Loads, SunlitAndShadedWindowArea) {
  const double H = 1.5, W = 2.0;
  double sunlit[24], shaded[24], vertical[24], horizontal[24];
  calc.CalWindowShadeArea(6, H, W, 0, 0, 0.3, 0.2, sunlit, shaded);
  sun.CalSunShadeLength(6, 0, 0, vertical, horizontal);
  for (int h = 0; h < 24; ++h) {
    EXPECT_EQ(sunlit[h] + shaded[h], H * W);
    // A vertical length of 100 marks an hour in which the window gets no direct sun. Otherwise,
    // without overhang and fin, the whole window is lit.
    EXPECT_EQ(sunlit[h], vertical[h] == 100 ? 0 : H * W) << h;
  }
  // Overhang 0.6 m deep 0.3 m above the window, fin 0.4 m deep 0.2 m aside.
  calc.CalWindowShadeArea(6, H, W, 0.6, 0.4, 0.3, 0.2, sunlit, shaded);
  sun.CalSunShadeLength(6, 0.6, 0.4, vertical, horizontal);
  int partial = 0;
  for (int h = 0; h < 24; ++h) {
    SCOPED_TRACE(h);
    const double y = vertical[h], x = horizontal[h];
    // The gap above the window absorbs the first 0.3 m of shade. With y = 0.9 and x = 0.7 the lit
    // part is 0.9 by 1.5, so 1.35 is sunlit and 1.65 shaded. The mark 100 falls into the zero
    // case.
    const double litHeight = y <= 0.3 ? H : (y < 0.3 + H ? 0.3 + H - y : 0);
    const double litWidth = x <= 0.2 ? W : (x < 0.2 + W ? 0.2 + W - x : 0);
    EXPECT_NEAR(sunlit[h], litHeight * litWidth, 1e-12);
    EXPECT_NEAR(shaded[h], H * W - litHeight * litWidth, 1e-12);
    if (sunlit[h] > 0 && sunlit[h] < H * W) ++partial;
  }
  EXPECT_GT(partial, 0);
  // A shade reaching exactly the bottom edge leaves nothing sunlit.
  for (int h = 0; h < 24; ++h) {
    if (vertical[h] == 100 || vertical[h] <= 0) continue;
    // The reach grows in proportion to the depth: if 0.6 m reaches 0.9 m down, 1.2 m reaches 1.8
    // m, the bottom edge. The first suitable hour is enough.
    const double depth = (0.3 + H) / vertical[h] * 0.6;  // scales the reach to 0.3 + H
    calc.CalWindowShadeArea(6, H, W, depth, 0, 0.3, 0, sunlit, shaded);
    EXPECT_NEAR(sunlit[h], 0, 1e-9);
    EXPECT_NEAR(shaded[h], H * W, 1e-9);
    break;
  }
}

TEST_F(Loads, PartitionsAndInternalGains) {
  double out[24];
  calc.CalInLoad(1.8, 12, 26, 3, 30, out);
  // No room response is applied here: every hour gets 21.6 · 7 = 151.2.
  for (double v : out) EXPECT_DOUBLE_EQ(v, 1.8 * 12 * (30 + 3 - 26));

  const struct {
    void (CCalculationFunction::*fn)(double*, double*);
    int kind;
  } gains[] = {{&CCalculationFunction::CalLightLoad, 2},
               {&CCalculationFunction::CalBodyLoad, 3},
               {&CCalculationFunction::CalEquipLoad, 4}};
  for (const auto& g : gains) {
    SCOPED_TRACE(g.kind);
    const CRoomHeatAttribute room(0, g.kind);
    double pulse[24] = {};
    pulse[0] = 500;
    (calc.*g.fn)(pulse, out);
    // A pulse in hour 0 lays the response open: hour j receives the pulse times load factor j.
    for (int j = 0; j < 24; ++j) EXPECT_NEAR(out[j], 500 * room.loadFactor[j], 1e-9);
    pulse[0] = 0;
    pulse[20] = 300;
    (calc.*g.fn)(pulse, out);
    // The day repeats, so a pulse at hour 20 carries on past midnight: hour 20 takes factor 0,
    // hour 23 factor 3 and hour 0 factor 4.
    for (int j = 0; j < 24; ++j) EXPECT_NEAR(out[j], 300 * room.loadFactor[(j + 4) % 24], 1e-9);
    // Office hours; the same array as source and result.
    double profile[24] = {};
    for (int h = 8; h < 18; ++h) profile[h] = 800;
    (calc.*g.fn)(profile, profile);
    // Ten hours of 800 make 8000. The factor sum stays in the expectation because it may differ
    // slightly from 1. Overwriting the profile before all its hours are read would break this
    // total.
    EXPECT_NEAR(Sum(profile, 24), 8000 * Sum(room.loadFactor, 24), 1e-6);
    // The gain ends after hour 17, so a load at hour 20 can only be heat released late.
    EXPECT_GT(profile[20], 0);
  }
}

}  // namespace
