// The fixed tables and boundaries of the climate model, cell by cell: the daily
// temperature profile, the design-day declination, the six transparency tables,
// the glass transmittance and absorptance, and the facade and shade boundaries.
// Sun positions that real sites never give exactly are set by hand and the
// radiation recomputed (CalculatSunRadiation reads the public sun tables).
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "SunRadiation.h"

namespace {

const double kPi = 3.14159265358979323846;
const double kDegPerRad = 57.29577951308232;

const double kBeta[24] = {-0.26, -0.35, -0.38, -0.42, -0.45, -0.47, -0.41, -0.28, -0.12, 0.03, 0.16, 0.29,
                          0.40,  0.48,  0.52,  0.51,  0.43,  0.39,  0.28,  0.14,  0.00, -0.10, -0.17, -0.23};

const double kNodes[11] = {7, 10, 15, 20, 25, 30, 40, 50, 60, 75, 90};
// Transparency tables 1..6: direct (fd) and global (fg) factors per altitude node.
const double kFd[6][11] = {{0.17, 0.26, 0.41, 0.54, 0.63, 0.70, 0.83, 0.94, 1.00, 1.04, 1.06},
                           {0.25, 0.38, 0.55, 0.67, 0.76, 0.84, 0.98, 1.08, 1.13, 1.16, 1.17},
                           {0.35, 0.49, 0.67, 0.79, 0.88, 0.96, 1.08, 1.16, 1.21, 1.25, 1.27},
                           {0.48, 0.63, 0.81, 0.93, 1.02, 1.10, 1.21, 1.27, 1.32, 1.35, 1.37},
                           {0.61, 0.76, 0.93, 1.06, 1.15, 1.22, 1.32, 1.37, 1.42, 1.44, 1.46},
                           {0.77, 0.90, 1.08, 1.20, 1.29, 1.35, 1.42, 1.47, 1.51, 1.53, 1.54}};
const double kFg[6][11] = {{0.07, 0.12, 0.22, 0.33, 0.45, 0.54, 0.76, 0.99, 1.15, 1.29, 1.36},
                           {0.08, 0.15, 0.25, 0.37, 0.48, 0.59, 0.83, 1.05, 1.21, 1.36, 1.41},
                           {0.10, 0.17, 0.28, 0.40, 0.51, 0.63, 0.86, 1.08, 1.24, 1.41, 1.47},
                           {0.12, 0.19, 0.31, 0.43, 0.55, 0.68, 0.93, 1.13, 1.30, 1.46, 1.53},
                           {0.13, 0.20, 0.32, 0.45, 0.59, 0.72, 0.97, 1.17, 1.37, 1.52, 1.59},
                           {0.14, 0.22, 0.35, 0.49, 0.63, 0.77, 1.00, 1.23, 1.41, 1.58, 1.64}};

// Segment of the altitude nodes an altitude (degrees) interpolates on; -1 at night.
int Segment(double deg) {
  if (deg <= 6) return -1;
  int i = 1;
  while (i < 10 && kNodes[i] < deg) ++i;
  return i - 1;
}

double Interpolate(const double* row, double deg) {
  const int s = Segment(deg);
  if (s < 0) return 0;
  return (deg - kNodes[s]) * (row[s + 1] - row[s]) / (kNodes[s + 1] - kNodes[s]) + row[s];
}

const double kGlassAngles[8] = {0, 15, 30, 45, 60, 70, 80, 90};
const double kTau[8] = {0.811, 0.809, 0.802, 0.781, 0.713, 0.595, 0.354, 0};
const double kAbsorb[8] = {0.117, 0.119, 0.124, 0.131, 0.139, 0.143, 0.139, 0};

// Glass segment (0,15] .. (80,90] of an incidence angle in degrees; -1 outside.
int GlassSegment(double deg) {
  if (deg <= 0 || deg > 90) return -1;
  int i = 1;
  while (kGlassAngles[i] < deg) ++i;
  return i - 1;
}

// τ + a·8.7/27.3 at an incidence angle (radians).
double GlassFactor(double incidence) {
  const double deg = incidence * kDegPerRad;
  const int s = GlassSegment(deg);
  if (s < 0) return 0;
  const double f = (deg - kGlassAngles[s]) / (kGlassAngles[s + 1] - kGlassAngles[s]);
  const double tau = kTau[s] + f * (kTau[s + 1] - kTau[s]);
  const double a = kAbsorb[s] + f * (kAbsorb[s + 1] - kAbsorb[s]);
  return tau + a * 8.7 / 27.3;
}

TEST(SunTables, OutdoorTemperatureOfEveryHour) {
  CSunRadiation sun(30, 120, 4, 25, 30.2);  // swing 5.2 K: 25 + 10·β
  for (int h = 0; h < 24; ++h) EXPECT_NEAR(sun.outdoorTemperature[h], 25 + 5.2 * kBeta[h] / 0.52, 1e-12) << h;
}

TEST(SunTables, DeclinationOfDay202) {
  const double x = 202 * 2 * kPi / 360;
  const double deg = 0.3622133 - 23.24763 * std::cos(x + 0.153231) - 0.3368908 * std::cos(2 * x + 0.2070988) -
                     0.1852646 * std::cos(3 * x + 0.6201293);
  EXPECT_NEAR(CSunRadiation(40, 116, 4, 28, 34).declination, deg * kPi / 180, 1e-15);
}

TEST(SunTables, EveryCellOfTheSixTransparencyTables) {
  // Grade g reads table 7 − g; indexes outside 1..5 read table 6.
  const struct {
    int grade, table;
  } grades[] = {{6, 1}, {5, 2}, {4, 3}, {3, 4}, {2, 5}, {1, 6}, {0, 6}, {7, 6}, {8, 6}, {-3, 6}};
  for (const auto& g : grades) {
    SCOPED_TRACE(testing::Message() << "grade " << g.grade << " table " << g.table);
    std::set<int> segments;
    for (double latitude = 0; latitude <= 65; latitude += 2.5) {
      CSunRadiation sun(latitude, 110, g.grade, 28, 34);
      for (int h = 0; h < 24; ++h) {
        const double deg = sun.solarAltitude[h] * kDegPerRad;
        segments.insert(Segment(deg));
        EXPECT_NEAR(sun.directNormal[h], Interpolate(kFd[g.table - 1], deg) * 1353 * 1.03 / 2, 1e-9);
        EXPECT_NEAR(sun.globalHorizontal[h], Interpolate(kFg[g.table - 1], deg) * 1353 * 1.03 / 2, 1e-9);
      }
    }
    // Every segment was sampled, so every node value entered some hour.
    for (int s = 0; s < 10; ++s) EXPECT_TRUE(segments.count(s)) << "segment " << s;
  }
}

TEST(SunTables, NoIrradianceAtOrBelowSixDegrees) {
  // Sites whose sun stands just above and just below 6° in some hour.
  bool above = false, below = false;
  for (double latitude = 0; latitude < 66 && !(above && below); latitude += 0.01) {
    CSunRadiation sun(latitude, 110, 4, 28, 34);
    for (int h = 0; h < 24; ++h) {
      const double deg = sun.solarAltitude[h] * kDegPerRad;
      if (deg > 6 && deg < 6.3 && !above) {
        above = true;
        EXPECT_NEAR(sun.directNormal[h], Interpolate(kFd[2], deg) * 1353 * 1.03 / 2, 1e-9);
        EXPECT_GT(sun.directNormal[h], 0);
      }
      if (deg > 5.7 && deg <= 6 && !below) {
        below = true;
        EXPECT_EQ(sun.directNormal[h], 0);
        EXPECT_EQ(sun.globalHorizontal[h], 0);
      }
    }
  }
  EXPECT_TRUE(above && below);
}

// A climate whose sun is placed by hand: altitude and azimuth (degrees) per hour,
// direct normal and global irradiance set, the radiation tables recomputed.
class HandPlacedSun : public testing::Test {
 protected:
  CSunRadiation sun{30, 120, 4, 28, 34};
  void Place(int h, double altitudeDeg, double azimuth, double DN = 700, double GH = 800) {
    sun.solarAltitude[h] = altitudeDeg / kDegPerRad;
    sun.solarAzimuth[h] = azimuth;
    sun.directNormal[h] = DN;
    sun.globalHorizontal[h] = GH;
  }
  // Facade azimuth of orientation k, reduced into (−π, π] as the radiation tables take it.
  static double Facade(int k) {
    double psi = k * kPi / 4;
    return psi > kPi ? psi - 2 * kPi : psi;
  }
};

TEST_F(HandPlacedSun, GlassTablesAtEveryIncidenceSegment) {
  // Sun in front of the south facade: the incidence angle on its glass is the
  // altitude, on a skylight 90° minus the altitude.
  const double altitudes[] = {0, 4, 7.5, 15, 22.5, 30, 37.5, 45, 52.5, 60, 65, 70, 75, 80, 85, 88, 89.5};
  for (int h = 0; h < 24; ++h) Place(h, altitudes[h % 17], 0);
  sun.CalculatSunRadiation();
  std::set<int> wall, skylight;
  for (int h = 0; h < 24; ++h) {
    SCOPED_TRACE(h);
    const double a = sun.solarAltitude[h], DN = sun.directNormal[h];
    const double c = std::fabs(std::cos(a));
    const double theta = c > 0 ? std::atan(std::sqrt(1 - c * c) / c) : 0;
    wall.insert(GlassSegment(theta * kDegPerRad));
    skylight.insert(GlassSegment((kPi / 2 - a) * kDegPerRad));
    EXPECT_NEAR(sun.windowDirectGain[0][h], std::cos(a) * DN * GlassFactor(theta), 1e-9);
    EXPECT_NEAR(sun.skylightDirectGain[h], std::sin(a) * DN * GlassFactor(kPi / 2 - a), 1e-9);
    EXPECT_NEAR(sun.windowDiffuseGain[h], (0.2 * 800 + 800 - std::sin(a) * DN) * 0.5 * 0.8227472527472528, 1e-9);
  }
  for (int s = 0; s < 7; ++s) {
    EXPECT_TRUE(wall.count(s)) << "segment " << s;
    EXPECT_TRUE(skylight.count(s)) << "segment " << s;
  }
  // An incidence of exactly 0 (the sun on the glass's normal) gives nothing.
  EXPECT_EQ(sun.windowDirectGain[0][0], 0);
  EXPECT_GT(sun.windowDirectGain[0][1], 0);
}

TEST_F(HandPlacedSun, FacadeBoundaries) {
  // Hour 0: sun exactly 90° off the south facade; hour 1: exactly 270° off the
  // east facade (azimuth π against −π/2); hours 2..: a sweep all round.
  Place(0, 20, kPi / 2, 1e4, 3000);
  Place(1, 20, kPi, 1e4, 3000);
  for (int h = 2; h < 24; ++h) Place(h, 25, -kPi + (h - 1) * 2 * kPi / 23);
  ASSERT_EQ(std::fabs(sun.solarAzimuth[0] - Facade(0)), kPi / 2);
  ASSERT_EQ(std::fabs(sun.solarAzimuth[1] - Facade(6)), 3 * kPi / 2);
  sun.CalculatSunRadiation();
  // On a boundary the sun counts as behind: diffuse radiation only, exactly.
  EXPECT_EQ(sun.wallRadiation[0][0], sun.verticalDiffuse[0]);
  EXPECT_EQ(sun.wallRadiation[6][1], sun.verticalDiffuse[1]);
  EXPECT_EQ(sun.windowDirectGain[0][0], 0);
  for (int h = 2; h < 24; ++h) {
    for (int k = 0; k < 8; ++k) {
      SCOPED_TRACE(testing::Message() << "hour " << h << " facade " << k);
      const double a = sun.solarAltitude[h], DN = sun.directNormal[h];
      const double cosGamma = std::max(0.0, std::cos(sun.solarAzimuth[h] - k * kPi / 4));
      EXPECT_NEAR(sun.wallRadiation[k][h], std::cos(a) * DN * cosGamma + sun.verticalDiffuse[h], 1e-9);
      EXPECT_GE(sun.windowDirectGain[k][h], 0);
    }
  }
  // The arbitrary-azimuth forms draw the same boundary.
  double total[24], diffuse[24], direct[24], glassDiffuse[24];
  sun.CalculateWallSunRadiation(0, total, diffuse);
  EXPECT_EQ(total[0], sun.verticalDiffuse[0]);
  sun.CalculateWinSunRadiation(0, direct, glassDiffuse);
  EXPECT_EQ(direct[0], 0);
}

TEST_F(HandPlacedSun, ShadeBoundaries) {
  // Facade 2 (west, ψ = π/2 unreduced) and facade 7 (ψ = 7π/4 unreduced).
  Place(0, 0, kPi / 2);                     // on the horizon, straight in front: shade everywhere
  Place(1, 30, kPi / 2 + kPi / 2);          // exactly 90° off facade 2
  Place(2, 30, kPi / 2 + kPi / 2 - 0.01);   // just in front of it
  Place(3, 30, 0.5);                        // facade 7: |d| = 7π/4 − 0.5 > 3π/2, taken as 2π − d
  ASSERT_EQ(std::fabs(sun.solarAzimuth[1] - 2 * kPi / 4), kPi / 2);
  double vertical[24], horizontal[24];
  sun.CalSunShadeLength(2, 0.8, 0.5, vertical, horizontal);
  EXPECT_EQ(vertical[0], 100);
  EXPECT_EQ(horizontal[0], 100);
  EXPECT_EQ(vertical[1], 100);
  EXPECT_EQ(horizontal[1], 100);
  const double d2 = kPi / 2 - 0.01;
  EXPECT_NEAR(vertical[2], std::tan(30 / kDegPerRad) * 0.8 / std::cos(d2), 1e-9);
  EXPECT_NEAR(horizontal[2], std::tan(d2) * 0.5, 1e-9);
  sun.CalSunShadeLength(7, 0.8, 0.5, vertical, horizontal);
  const double d7 = 2 * kPi - (7 * kPi / 4 - 0.5);
  EXPECT_NEAR(vertical[3], std::tan(30 / kDegPerRad) * 0.8 / std::cos(d7), 1e-9);
  EXPECT_NEAR(horizontal[3], std::fabs(std::tan(d7) * 0.5), 1e-9);
}

}  // namespace
