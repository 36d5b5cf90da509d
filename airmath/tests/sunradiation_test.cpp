// Design-day climate: outdoor temperatures, sun position, radiation and glass gains.
#include <gtest/gtest.h>

#include <cmath>

#include "SunRadiation.h"

namespace {

const double kPi = 3.14159265358979323846;
const double kDeg = kPi / 180;

// Rows of the transparency tables as printed (altitude nodes 7..90°).
const double kNodes[11] = {7, 10, 15, 20, 25, 30, 40, 50, 60, 75, 90};
// The Fd rows hold the direct factor and the Fg rows the global one, indexed like kNodes: at 25°
// (index 4) table 3 gives 0.88 direct and 0.51 global.
const double kTable1Fd[11] = {0.17, 0.26, 0.41, 0.54, 0.63, 0.70, 0.83, 0.94, 1.00, 1.04, 1.06};
const double kTable1Fg[11] = {0.07, 0.12, 0.22, 0.33, 0.45, 0.54, 0.76, 0.99, 1.15, 1.29, 1.36};
const double kTable3Fd[11] = {0.35, 0.49, 0.67, 0.79, 0.88, 0.96, 1.08, 1.16, 1.21, 1.25, 1.27};
const double kTable3Fg[11] = {0.10, 0.17, 0.28, 0.40, 0.51, 0.63, 0.86, 1.08, 1.24, 1.41, 1.47};
const double kTable6Fd[11] = {0.77, 0.90, 1.08, 1.20, 1.29, 1.35, 1.42, 1.47, 1.51, 1.53, 1.54};
const double kTable6Fg[11] = {0.14, 0.22, 0.35, 0.49, 0.63, 0.77, 1.00, 1.23, 1.41, 1.58, 1.64};

// Linear interpolation of a table row. For 22° in kTable3Fd the search stops at i = 4 (node 25),
// giving 0.79 + 2 · 0.09 / 5 = 0.826. Altitudes above 6° but below the first node stay on the 7–10
// segment with a negative offset, so they extrapolate. The cap i < 10 keeps an altitude rounded
// just above 90° on the last segment.
double Interpolate(const double* row, double altitudeDeg) {
  if (altitudeDeg <= 6) return 0;
  int i = 1;
  while (i < 10 && kNodes[i] < altitudeDeg) ++i;
  return row[i - 1] + (altitudeDeg - kNodes[i - 1]) * (row[i] - row[i - 1]) / (kNodes[i] - kNodes[i - 1]);
}

// Glass heat-gain factor at an incidence angle in degrees, from the printed tables.
double GlassFactor(double deg) {
  // The three arrays share one index. At 52.5° the search stops at i = 4 and f is 0.5, so tau is
  // 0.747 and the absorptance 0.135, and the factor is 0.747 + 0.135 · 8.7 / 27.3 ≈ 0.790.
  const double angle[8] = {0, 15, 30, 45, 60, 70, 80, 90};
  const double tau[8] = {0.811, 0.809, 0.802, 0.781, 0.713, 0.595, 0.354, 0};
  const double abs[8] = {0.117, 0.119, 0.124, 0.131, 0.139, 0.143, 0.139, 0};
  // An angle of exactly 0 yields 0 here, not the first table entry. The upper bound also ends the
  // search below, which has no index limit of its own: angle[7] is 90, so i cannot pass 7.
  if (deg <= 0 || deg > 90) return 0;
  int i = 1;
  while (angle[i] < deg) ++i;
  const double f = (deg - angle[i - 1]) / (angle[i] - angle[i - 1]);
  return tau[i - 1] + f * (tau[i] - tau[i - 1]) + (abs[i - 1] + f * (abs[i] - abs[i - 1])) * 8.7 / 27.3;
}

TEST(SunRadiation, OutdoorTemperatureFollowsTheDailyProfile) {
  CSunRadiation sun(30, 120, 4, 25, 30.2);  // swing 5.2 K: T = 25 + 10·β
  const struct {
    int hour;
    double beta;
  } samples[] = {{0, -0.26}, {3, -0.42}, {5, -0.47}, {9, 0.03}, {12, 0.40}, {14, 0.52}, {15, 0.51},
                 {20, 0.00}, {23, -0.23}};
  // The swing is the second temperature less the first, scaled by β / 0.52, so 5.2 K makes the
  // factor 10. Hour 14 reaches the peak of 25 + 5.2 = 30.2, and hour 3 falls to 25 − 4.2 = 20.8.
  for (const auto& s : samples) EXPECT_NEAR(sun.outdoorTemperature[s.hour], 25 + 10 * s.beta, 1e-9);
  // Equal temperatures make the swing zero, so the profile must drop out and leave 28 in every
  // hour.
  CSunRadiation flat(30, 120, 4, 28, 28);
  for (double t : flat.outdoorTemperature) EXPECT_DOUBLE_EQ(t, 28);
}

TEST(SunRadiation, SunPositionOnTheDesignDay) {
  CSunRadiation sun(40, 116, 4, 28, 34);
  // With this declination the noon altitude checked below is 90 − 40 + 20.109 ≈ 70.1°.
  EXPECT_NEAR(sun.declination / kDeg, 20.109, 0.001);
  EXPECT_NEAR(sun.hourAngle[0], -kPi, 1e-12);
  EXPECT_NEAR(sun.hourAngle[12], 0, 1e-12);
  // Noon: altitude 90° − latitude + declination, azimuth south.
  EXPECT_NEAR(sun.solarAltitude[12] / kDeg, 90 - 40 + sun.declination / kDeg, 1e-9);
  EXPECT_NEAR(sun.solarAzimuth[12], 0, 1e-9);
  for (int h = 0; h < 24; ++h) {
    SCOPED_TRACE(h);
    const double phi = 40 * kDeg, d = sun.declination, w = sun.hourAngle[h];
    const double sinAlt = std::sin(phi) * std::sin(d) + std::cos(phi) * std::cos(d) * std::cos(w);
    // Comparing sines avoids an arcsine in the expected value, which would magnify rounding near
    // 90°.
    EXPECT_NEAR(std::sin(sun.solarAltitude[h]), sinAlt, 1e-12);
    // Azimuth from south, west positive: the sun's direction in east/north/up.
    const double east = -std::cos(d) * std::sin(w);
    const double north = std::cos(phi) * std::sin(d) - std::sin(phi) * std::cos(d) * std::cos(w);
    // Negating both components turns the pair into west and south, so south gives 0 and west a
    // positive angle. Hour 0 lies at the ±π cut and the comparison does not wrap, so the sign of
    // the angle matters there.
    EXPECT_NEAR(sun.solarAzimuth[h], std::atan2(-east, -north), 1e-9);
  }
  EXPECT_LT(sun.solarAzimuth[9], 0);   // morning sun in the east
  EXPECT_GT(sun.solarAzimuth[15], 0);  // afternoon sun in the west
}

TEST(SunRadiation, TransparencyTablesByGrade) {
  // Grade 4 reads table 3, grades 1 and 7 table 6, grade 6 table 1.
  const struct {
    int grade;
    const double* fd;
    const double* fg;
  } cases[] = {{4, kTable3Fd, kTable3Fg}, {1, kTable6Fd, kTable6Fg}, {7, kTable6Fd, kTable6Fg},
               {6, kTable1Fd, kTable1Fg}};
  for (const auto& c : cases) {
    // The grade is the third constructor argument. Grades 4, 6 and 1 read table 7 − grade; for
    // grade 7 that would be 0, which is no table, and table 6 is expected instead.
    CSunRadiation sun(25, 110, c.grade, 28, 34);
    for (int h = 0; h < 24; ++h) {
      SCOPED_TRACE(testing::Message() << "grade " << c.grade << " hour " << h);
      const double alt = sun.solarAltitude[h] * 57.29577951308232;
      // The factor is scaled by 1353 · 1.03 / 2 = 696.795, so a factor of 0.826 means about 575.6.
      // In night hours Interpolate returns 0 and the same line checks for zero irradiance.
      EXPECT_NEAR(sun.directNormal[h], Interpolate(c.fd, alt) * 1353 * 1.03 / 2, 1e-9);
      EXPECT_NEAR(sun.globalHorizontal[h], Interpolate(c.fg, alt) * 1353 * 1.03 / 2, 1e-9);
    }
  }
}

TEST(SunRadiation, AltitudeBetween6And7DegreesExtrapolates) {
  // Find a site where some hour has the sun between 6° and 7°.
  for (double lat = 0; lat < 60; lat += 0.05) {
    CSunRadiation sun(lat, 100, 4, 28, 34);
    for (int h = 0; h < 24; ++h) {
      const double alt = sun.solarAltitude[h] * 57.29577951308232;
      // The margins of 0.1° keep the sample clear of the cutoff at 6° and the node at 7°. At 6.4°
      // the expected factor is 0.35 − 0.6 · 0.14 / 3 = 0.322, below the first table value.
      if (alt > 6.1 && alt < 6.9) {
        const double fd = 0.35 + (alt - 7) * (0.49 - 0.35) / 3;
        EXPECT_NEAR(sun.directNormal[h], fd * 1353 * 1.03 / 2, 1e-9);
        EXPECT_LT(sun.directNormal[h], 0.35 * 1353 * 1.03 / 2);
        return;
      }
    }
  }
  // Reached when the latitude scan ends without a hit, so the test cannot pass without having
  // checked an hour.
  FAIL() << "no hour with the sun between 6 and 7 degrees";
}

TEST(SunRadiation, NightHoursCarryNoRadiation) {
  CSunRadiation sun(35, 105, 4, 28, 34);
  int nights = 0;
  for (int h = 0; h < 24; ++h) {
    // Night here means an altitude up to 6°, not just below the horizon, so a low sun must also
    // leave the derived tables at exactly zero.
    if (sun.solarAltitude[h] * 57.29577951308232 > 6) continue;
    ++nights;
    SCOPED_TRACE(h);
    EXPECT_EQ(sun.directNormal[h], 0);
    EXPECT_EQ(sun.globalHorizontal[h], 0);
    EXPECT_EQ(sun.verticalDiffuse[h], 0);
    EXPECT_EQ(sun.horizontalTotal[h], 0);
    EXPECT_EQ(sun.skylightDirectGain[h], 0);
    EXPECT_EQ(sun.windowDiffuseGain[h], 0);
    for (int k = 0; k < 8; ++k) {
      EXPECT_EQ(sun.wallRadiation[k][h], 0);
      EXPECT_EQ(sun.windowDirectGain[k][h], 0);
    }
  }
  // Guards against a vacuous pass: if too few hours took the branch above, the zero checks would
  // prove little.
  EXPECT_GE(nights, 8);
}

TEST(SunRadiation, FacadeRadiationAndGlassGain) {
  // At latitude 31 the noon sun stands south of the zenith, as the declination is only about
  // 20.1°. That puts it behind facade 4, which the last check relies on.
  CSunRadiation sun(31, 121, 4, 28, 34);
  for (int h = 0; h < 24; ++h) {
    const double alt = sun.solarAltitude[h], A = sun.solarAzimuth[h];
    const double DN = sun.directNormal[h], GH = sun.globalHorizontal[h];
    // Half of the horizontal diffuse radiation plus half of 0.2 · GH. With GH 800, DN 700 and an
    // altitude of 30°, the horizontal diffuse part is 800 − 350 = 450 and the vertical one 0.5 ·
    // (960 − 350) = 305.
    const double diffuse = 0.5 * (1.2 * GH - std::sin(alt) * DN);
    EXPECT_NEAR(sun.verticalDiffuse[h], diffuse, 1e-9);
    EXPECT_NEAR(sun.windowDiffuseGain[h], diffuse * 0.8227472527472528, 1e-9);
    EXPECT_NEAR(sun.horizontalDiffuse[h], GH - std::sin(alt) * DN, 1e-9);
    for (int k = 0; k < 8; ++k) {
      SCOPED_TRACE(testing::Message() << "hour " << h << " facade " << k);
      // Facade normal and sun direction as vectors (x south, y west, z up).
      const double psi = k * kPi / 4;
      double cosGamma = std::cos(A) * std::cos(psi) + std::sin(A) * std::sin(psi);
      // The small threshold stops rounding at 90° off the normal from counting as sun in front.
      if (cosGamma <= 1e-12) cosGamma = 0;  // sun behind the facade
      const double direct = std::cos(alt) * DN * cosGamma;
      EXPECT_NEAR(sun.wallRadiation[k][h], direct + diffuse, 1e-6);
      // The clamp to 1 keeps acos from returning NaN when rounding pushes the product above it. An
      // altitude of 30° with the sun 60° off the normal gives acos(0.866 · 0.5) ≈ 64.3°.
      const double incidence = std::acos(std::min(1.0, std::cos(alt) * cosGamma)) / kDeg;
      const double gain = cosGamma > 0 ? direct * GlassFactor(incidence) : 0;
      EXPECT_NEAR(sun.windowDirectGain[k][h], gain, 1e-6);
    }
    // At night this exceeds 90°, for which GlassFactor returns 0.
    const double zenith = 90 - alt / kDeg;
    EXPECT_NEAR(sun.skylightDirectGain[h], std::sin(alt) * DN * GlassFactor(zenith), 1e-6);
  }
  // North facade at noon gets diffuse radiation only.
  EXPECT_DOUBLE_EQ(sun.wallRadiation[4][12], sun.verticalDiffuse[12]);
}

TEST(SunRadiation, ArbitraryAzimuthMatchesTheEightOrientations) {
  CSunRadiation sun(23, 113, 4, 29, 35);
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    double total[24], diffuse[24], direct[24], glassDiffuse[24];
    // The azimuths run up to 7π/4 without reduction into (−π, π], so the functions must cope with
    // that range. The wall's first output includes the diffuse part, while the window's first
    // output is direct gain alone.
    sun.CalculateWallSunRadiation(k * kPi / 4, total, diffuse);
    sun.CalculateWinSunRadiation(k * kPi / 4, direct, glassDiffuse);
    for (int h = 0; h < 24; ++h) {
      EXPECT_NEAR(total[h], sun.wallRadiation[k][h], 1e-9);
      EXPECT_NEAR(diffuse[h], sun.verticalDiffuse[h], 1e-9);
      EXPECT_NEAR(direct[h], sun.windowDirectGain[k][h], 1e-9);
      EXPECT_NEAR(glassDiffuse[h], sun.windowDiffuseGain[h], 1e-9);
    }
  }
}

TEST(SunRadiation, SolAirTemperatures) {
  CSunRadiation sun(39, 117, 4, 29, 35);
  double wall[24], anyWall[24], roof[24], floor[24];
  sun.CalWallSynthetizeTemperature(6, 18.6, 0.7, wall);
  // Orientation 6 is 3π/2, the same direction as −π/2, so both calls must agree although the
  // angles differ by a full turn.
  sun.CalAnyWallSynthetizeTemperature(-kPi / 2, 18.6, 0.7, anyWall);  // east
  sun.CalRoofSynthetizeTemperature(18.6, 0.7, roof);
  sun.CalHangFloorSynthetizeTemperature(18.6, 0.7, floor);
  for (int h = 0; h < 24; ++h) {
    SCOPED_TRACE(h);
    const double t = sun.outdoorTemperature[h];
    // A radiation of 500 raises the temperature by 500 · 0.7 / 18.6 ≈ 18.8 K. The roof has a
    // further 3 K subtracted, and the hanging floor sees the vertical diffuse radiation alone.
    EXPECT_NEAR(wall[h], sun.wallRadiation[6][h] * 0.7 / 18.6 + t, 1e-9);
    EXPECT_NEAR(anyWall[h], wall[h], 1e-9);
    EXPECT_NEAR(roof[h], sun.horizontalTotal[h] * 0.7 / 18.6 + t - 3.0, 1e-9);
    EXPECT_NEAR(floor[h], sun.verticalDiffuse[h] * 0.7 / 18.6 + t, 1e-9);
  }
  double untouched[24] = {-7};
  // Valid orientations are 0 to 7; for 8 the output array must keep its contents, shown by the −7
  // in its first element.
  sun.CalWallSynthetizeTemperature(8, 18.6, 0.7, untouched);  // no such orientation
  EXPECT_EQ(untouched[0], -7);
}

TEST(SunRadiation, ShadeLengths) {
  CSunRadiation sun(30, 120, 4, 28, 34);
  for (int k = 0; k < 8; ++k) {
    double vertical[24], horizontal[24];
    sun.CalSunShadeLength(k, 0.8, 0.5, vertical, horizontal);
    for (int h = 0; h < 24; ++h) {
      SCOPED_TRACE(testing::Message() << "facade " << k << " hour " << h);
      const double alt = sun.solarAltitude[h];
      // Angle between the sun's azimuth and the facade normal, in [0, π].
      double d = std::fabs(std::remainder(sun.solarAzimuth[h] - k * kPi / 4, 2 * kPi));
      if (std::fabs(d - kPi / 2) < 1e-9) continue;  // edge-on: either answer
      // The limit is the horizon itself, unlike the 6° cutoff of the irradiance tables. The value
      // 100 marks full shade.
      if (alt <= 0 || d > kPi / 2) {  // night, or the sun behind the facade
        EXPECT_EQ(vertical[h], 100);
        EXPECT_EQ(horizontal[h], 100);
        continue;
      }
      // With the sun 45° high and 60° off the normal, the vertical length is 1 · 0.8 / 0.5 = 1.6
      // and the horizontal one 1.732 · 0.5 ≈ 0.87. As d is below π/2 here, both expected lengths
      // are non-negative whichever side the sun is on.
      EXPECT_NEAR(vertical[h], std::tan(alt) * 0.8 / std::cos(d), 1e-9);
      EXPECT_NEAR(horizontal[h], std::tan(d) * 0.5, 1e-9);
    }
  }
}

}  // namespace
