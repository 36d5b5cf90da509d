/*
 * Computes hourly solar radiation, glass heat gains and sol-air temperatures for one design day.
 * The constructor fills arrays of 24 values in turn: outdoor temperature, sun position with direct
 * and global radiation, then radiation and gains for eight facades and a horizontal surface. Later
 * methods combine these stored arrays with surface data from the caller, or work out a facade of
 * free azimuth on demand. Latitude is in degrees, but angles passed between methods are in
 * radians, with azimuth 0 at south, negative in the morning and positive in the afternoon. Output
 * pointers need room for 24 doubles.
 */
#include "SunRadiation.h"

#include <cmath>
#include <numbers>

#include "Orientations.h"

namespace {

const double kRadToDeg = 57.29577951308232;
const double kSolarConstant = 1353.0;       // W/m²
const double kGlassDiffuseFactor = 0.8227472527472528;

// Share of the daily swing by hour; the design dry bulb is reached at 14:00.
const double kTemperatureProfile[24] = {
    -0.26, -0.35, -0.38, -0.42, -0.45, -0.47, -0.41, -0.28, -0.12, 0.03, 0.16, 0.29,
    0.40,  0.48,  0.52,  0.51,  0.43,  0.39,  0.28,  0.14,  0.00, -0.10, -0.17, -0.23};

// Altitude nodes (degrees) of the transparency tables.
const double kAltitudeNodes[11] = {7, 10, 15, 20, 25, 30, 40, 50, 60, 75, 90};

// Direct (fd) and global (fg) factors of the six transparency tables.
const double kDirectFactor[6][11] = {
    {0.17, 0.26, 0.41, 0.54, 0.63, 0.70, 0.83, 0.94, 1.00, 1.04, 1.06},
    {0.25, 0.38, 0.55, 0.67, 0.76, 0.84, 0.98, 1.08, 1.13, 1.16, 1.17},
    {0.35, 0.49, 0.67, 0.79, 0.88, 0.96, 1.08, 1.16, 1.21, 1.25, 1.27},
    {0.48, 0.63, 0.81, 0.93, 1.02, 1.10, 1.21, 1.27, 1.32, 1.35, 1.37},
    {0.61, 0.76, 0.93, 1.06, 1.15, 1.22, 1.32, 1.37, 1.42, 1.44, 1.46},
    {0.77, 0.90, 1.08, 1.20, 1.29, 1.35, 1.42, 1.47, 1.51, 1.53, 1.54}};
const double kGlobalFactor[6][11] = {
    {0.07, 0.12, 0.22, 0.33, 0.45, 0.54, 0.76, 0.99, 1.15, 1.29, 1.36},
    {0.08, 0.15, 0.25, 0.37, 0.48, 0.59, 0.83, 1.05, 1.21, 1.36, 1.41},
    {0.10, 0.17, 0.28, 0.40, 0.51, 0.63, 0.86, 1.08, 1.24, 1.41, 1.47},
    {0.12, 0.19, 0.31, 0.43, 0.55, 0.68, 0.93, 1.13, 1.30, 1.46, 1.53},
    {0.13, 0.20, 0.32, 0.45, 0.59, 0.72, 0.97, 1.17, 1.37, 1.52, 1.59},
    {0.14, 0.22, 0.35, 0.49, 0.63, 0.77, 1.00, 1.23, 1.41, 1.58, 1.64}};

// Glass transmittance and absorptance by incidence angle (degrees).
const double kGlassAngles[8] = {0, 15, 30, 45, 60, 70, 80, 90};
const double kGlassTransmittance[8] = {0.811, 0.809, 0.802, 0.781, 0.713, 0.595, 0.354, 0};
const double kGlassAbsorptance[8] = {0.117, 0.119, 0.124, 0.131, 0.139, 0.143, 0.139, 0};

// Piecewise linear over (0,15], (15,30], ... (80,90]; 0 outside (0, 90].
double GlassTable(const double* values, double incidence) {
  // For example, 50° falls in the 45 to 60 segment, so the transmittance is 0.781 - 5 * 0.068 / 15
  // = 0.758.
  const double angle = incidence * kRadToDeg;
  if (angle <= 0 || angle > 90) return 0;
  for (int i = 1; i < 8; ++i) {
    if (angle <= kGlassAngles[i]) {
      return (angle - kGlassAngles[i - 1]) * (values[i] - values[i - 1]) /
                 (kGlassAngles[i] - kGlassAngles[i - 1]) +
             values[i - 1];
    }
  }
  // Reached only when the angle is NaN, since NaN fails both range tests and every comparison in
  // the loop.
  return 0;
}

}  // namespace

CSunRadiation::CSunRadiation(double latitude_, double longitude_, int grade_,
                             double dailyMeanTemperature_, double designDryBulb_)
    : latitude(latitude_),
      longitude(longitude_),
      grade(grade_),
      dailyMeanTemperature(dailyMeanTemperature_),
      designDryBulb(designDryBulb_),
      wallRadiation{},
      verticalDiffuse{},
      windowDirectGain{},
      windowDiffuseGain{},
      horizontalTotal{},
      horizontalDiffuse{},
      skylightDirectGain{},
      skylightDiffuseGain{},
      outdoorTemperature{},
      declination(0),
      hourAngle{},
      solarAltitude{},
      solarAzimuth{},
      directNormal{},
      globalHorizontal{} {
  // CalculatSunRadiation reads the altitude, azimuth and radiation arrays that
  // CalculateSunParameter fills, so it has to come last.
  CalOutDoorTemperature();
  CalculateSunParameter();
  CalculatSunRadiation();
}

void CSunRadiation::CalOutDoorTemperature() {
  for (int h = 0; h < 24; ++h) {
    // 0.52 is the largest profile value, so dividing by it makes hour 14 hit designDryBulb
    // exactly. With a mean of 30 and a design value of 34, hour 5 gives 30 - 4 * 0.47 / 0.52 =
    // 26.4.
    outdoorTemperature[h] = dailyMeanTemperature +
                            (designDryBulb - dailyMeanTemperature) * kTemperatureProfile[h] / 0.52;
  }
}

void CSunRadiation::CalculateSunParameter() {
  // Design day 202 of the year.
  const double x = 202 * 2 * std::numbers::pi / 360;
  // The series gives degrees, about 20.1 for this day, and is turned into radians below.
  const double deg = 0.3622133 - 23.24763 * std::cos(x + 0.153231) -
                     0.3368908 * std::cos(2 * x + 0.2070988) -
                     0.1852646 * std::cos(3 * x + 0.6201293);
  declination = deg * std::numbers::pi / 180;

  const double phi = latitude * std::numbers::pi / 180;
  const double delta = declination;
  for (int h = 0; h < 24; ++h) {
    // The sun moves 15° per hour: -π at midnight, 0 at noon, positive after noon.
    const double omega = h * std::numbers::pi / 12 - std::numbers::pi;
    hourAngle[h] = omega;
    const double s = std::sin(phi) * std::sin(delta) + std::cos(delta) * std::cos(phi) * std::cos(omega);
    double alpha;
    // s is the sine of the altitude. Rounding may push it just past 1, where the square root below
    // would be NaN.
    if (s > 1) {
      alpha = std::numbers::pi / 2;
    } else if (s < -1) {
      alpha = -std::numbers::pi / 2;  // rounding below -1 would give NaN
    } else {
      alpha = std::atan(s / std::sqrt(1 - s * s));
    }
    solarAltitude[h] = alpha;

    // X and Y are the southward and westward parts of the sun's horizontal direction, scaled by
    // the cosine of the altitude.
    const double X = (std::sin(phi) * std::cos(delta) * std::cos(omega) - std::cos(phi) * std::sin(delta)) /
                     std::cos(alpha);
    const double Y = std::cos(delta) * std::sin(omega) / std::cos(alpha);
    double A = std::atan(Y / X);
    // atan covers only -π/2 to π/2, so a sun on the north side is moved by half a turn towards the
    // sign of Y. This keeps the azimuth within -π to π.
    if (X < 0) A += (Y < 0) ? -std::numbers::pi : std::numbers::pi;
    solarAzimuth[h] = A;

    double fd, fg;
    // The tables run from hazy to clear while grade runs the other way: grade 1 picks table 6 with
    // the largest factors, grade 6 picks table 1.
    CalAtmosphereTransparence(7 - grade, alpha, fd, fg);
    // A factor of 1.00 corresponds to 1353 * 1.03 / 2 = 696.8 W/m².
    directNormal[h] = fd * kSolarConstant * 1.03 / 2;
    globalHorizontal[h] = fg * kSolarConstant * 1.03 / 2;
  }
}

// Cosine of the horizontal angle between sun and facade normal, or 0 when the sun is behind the
// facade. Differences above 270° count as in front because both angles may lie on either side of
// ±π: -170° against 180° differ by 350°, which is really 10°.
double CSunRadiation::FacadeCosine(int h, double psi) {
  const double A = solarAzimuth[h];
  const double d = std::fabs(A - psi);
  if (d < std::numbers::pi / 2 || d > 3 * std::numbers::pi / 2) return std::cos(A - psi);
  return 0;
}

void CSunRadiation::CalculatSunRadiation() {
  for (int h = 0; h < 24; ++h) {
    const double alpha = solarAltitude[h];
    const double DN = directNormal[h];
    const double GH = globalHorizontal[h];
    // Ground reflection of 0.2 times the global value plus the sky diffuse part, halved because a
    // vertical surface sees half of each. With GH 600, DN 500 and a sine of 0.8, this is (120 +
    // 200) / 2 = 160.
    verticalDiffuse[h] = (0.2 * GH + GH - std::sin(alpha) * DN) * 0.5;
    windowDiffuseGain[h] = verticalDiffuse[h] * kGlassDiffuseFactor;
    for (int k = 0; k < 8; ++k) {
      double psi = k * std::numbers::pi / 4;
      // Folds the 45° steps into the azimuth range, so k = 5 becomes -135° and k = 4 stays at
      // 180°.
      if (psi > std::numbers::pi) psi -= 2 * std::numbers::pi;
      const double cosGamma = FacadeCosine(h, psi);
      const double direct = std::cos(alpha) * DN * cosGamma;
      wallRadiation[k][h] = direct + verticalDiffuse[h];
      const double c = std::fabs(std::cos(alpha) * cosGamma);
      // c is the cosine of the incidence angle. When it is 0 the direct part is 0 too, so theta =
      // 0 merely avoids the division.
      const double theta = c > 0 ? std::atan(std::sqrt(1 - c * c) / c) : 0;
      windowDirectGain[k][h] = direct * GlassGainFactor(theta);
    }
    horizontalTotal[h] = GH;
    horizontalDiffuse[h] = GH - std::sin(alpha) * DN;
    // The incidence angle on a horizontal pane is the complement of the altitude.
    skylightDirectGain[h] = std::sin(alpha) * DN * GlassGainFactor(std::numbers::pi / 2 - alpha);
    skylightDiffuseGain[h] = horizontalDiffuse[h] * kGlassDiffuseFactor;
  }
}

void CSunRadiation::CalAtmosphereTransparence(int table, double altitude, double& fd, double& fg) {
  // Table numbers outside 1 to 5 fall back to row 6, which keeps the index valid for any grade.
  const int row = (table < 1 || table > 5) ? 6 : table;
  CalAtmosphereTransparence(kDirectFactor[row - 1], kGlobalFactor[row - 1], altitude, fd, fg);
}

void CSunRadiation::CalAtmosphereTransparence(const double* fdRow, const double* fgRow,
                                              double altitude, double& fd, double& fg) {
  const double deg = altitude * kRadToDeg;
  // A sun this low counts as giving no radiation, which also zeroes the night hours.
  if (deg <= 6) {
    fd = 0;
    fg = 0;
    return;
  }
  // Finds the segment whose upper node is at or above deg; stopping at 10 keeps the index in the
  // table. Between 6° and 7° the first segment is extended downwards, so 6.5° in table 1 gives fd
  // = 0.17 - 0.5 * 0.09 / 3 = 0.155.
  int i = 1;
  while (i < 10 && kAltitudeNodes[i] < deg) ++i;
  fd = InsertValue(kAltitudeNodes[i - 1], kAltitudeNodes[i], fdRow[i - 1], fdRow[i], deg);
  fg = InsertValue(kAltitudeNodes[i - 1], kAltitudeNodes[i], fgRow[i - 1], fgRow[i], deg);
}

// Straight line through two points, also valid for x outside them; x1 and x2 must differ.
double CSunRadiation::InsertValue(double x1, double x2, double y1, double y2, double x) {
  return (x - x1) * (y2 - y1) / (x2 - x1) + y1;
}

double CSunRadiation::CalRadiationPassRatio(double incidence) {
  return GlassTable(kGlassTransmittance, incidence);
}

double CSunRadiation::CalRadiationAbsorbRatio(double incidence) {
  return GlassTable(kGlassAbsorptance, incidence);
}

// Transmitted part plus the absorbed part that reaches the room (8.7 of 27.3).
double CSunRadiation::GlassGainFactor(double incidence) {
  // At 30° this is 0.802 + 0.124 * 8.7 / 27.3 = 0.842.
  return CalRadiationPassRatio(incidence) + CalRadiationAbsorbRatio(incidence) * 8.7 / 27.3;
}

void CSunRadiation::CalWallSynthetizeTemperature(int orientation, double alphaW, double rho,
                                                 double* out) {
  // An invalid orientation leaves out untouched, so the caller must not rely on it being filled.
  if (!ValidOrientation(orientation)) return;
  // Absorbed radiation over the surface coefficient is a temperature rise: 460 * 0.5 / 23 adds 10
  // K. alphaW must not be zero.
  for (int h = 0; h < 24; ++h)
    out[h] = wallRadiation[orientation][h] * rho / alphaW + outdoorTemperature[h];
}

void CSunRadiation::CalAnyWallSynthetizeTemperature(double azimuth, double alphaW, double rho,
                                                    double* out) {
  // Refills the shared outdoorTemperature array from the current mean and design values; the solar
  // arrays are used as they stand.
  CalOutDoorTemperature();
  double total[24], diffuse[24];
  CalculateWallSunRadiation(azimuth, total, diffuse);
  for (int h = 0; h < 24; ++h) out[h] = total[h] * rho / alphaW + outdoorTemperature[h];
}

void CSunRadiation::CalRoofSynthetizeTemperature(double alphaW, double rho, double* out) {
  // The 3 K deduction applies at night as well, when the radiation term is 0 and the result lies
  // below the outdoor air.
  for (int h = 0; h < 24; ++h)
    out[h] = horizontalTotal[h] * rho / alphaW + outdoorTemperature[h] - 3.0;
}

void CSunRadiation::CalHangFloorSynthetizeTemperature(double alphaW, double rho, double* out) {
  // A downward-facing surface gets no direct sun, so only the vertical diffuse value is used.
  for (int h = 0; h < 24; ++h) out[h] = verticalDiffuse[h] * rho / alphaW + outdoorTemperature[h];
}

void CSunRadiation::CalculateWallSunRadiation(double azimuth, double* total, double* diffuse) {
  // Only one turn is taken off, so azimuth should lie between -π and 2π.
  if (azimuth > std::numbers::pi) azimuth -= 2 * std::numbers::pi;
  for (int h = 0; h < 24; ++h) {
    const double alpha = solarAltitude[h];
    const double DN = directNormal[h];
    const double GH = globalHorizontal[h];
    const double cosGamma = FacadeCosine(h, azimuth);
    diffuse[h] = (0.2 * GH + GH - std::sin(alpha) * DN) * 0.5;
    // The stored verticalDiffuse equals diffuse[h], as both come from the same formula and arrays.
    total[h] = std::cos(alpha) * DN * cosGamma + verticalDiffuse[h];
  }
}

void CSunRadiation::CalculateWinSunRadiation(double azimuth, double* direct, double* diffuse) {
  if (azimuth > std::numbers::pi) azimuth -= 2 * std::numbers::pi;
  for (int h = 0; h < 24; ++h) {
    const double alpha = solarAltitude[h];
    const double DN = directNormal[h];
    const double GH = globalHorizontal[h];
    const double cosGamma = FacadeCosine(h, azimuth);
    const double c = std::fabs(std::cos(alpha) * cosGamma);
    // c = 0 gives 90°, where the glass passes nothing.
    const double theta = std::atan(std::sqrt(1 - c * c) / c);
    // Both outputs are gains behind the glass, and direct excludes the diffuse part, unlike total
    // in CalculateWallSunRadiation.
    direct[h] = std::cos(alpha) * DN * cosGamma * GlassGainFactor(theta);
    diffuse[h] = (0.2 * GH + GH - std::sin(alpha) * DN) * 0.5 * kGlassDiffuseFactor;
  }
}

void CSunRadiation::CalSunShadeLength(int orientation, double overhangDepth, double finDepth,
                                      double* vertical, double* horizontal) {
  if (!ValidOrientation(orientation)) return;
  const double psi = orientation * std::numbers::pi / 4;
  for (int h = 0; h < 24; ++h) {
    const double alpha = solarAltitude[h];
    double d = std::fabs(solarAzimuth[h] - psi);
    // psi is not folded here, so d can exceed a full turn and become negative: 415° turns into
    // -55°. The fabs calls below and the even cosine absorb the sign.
    if (d > 3 * std::numbers::pi / 2) d = 2 * std::numbers::pi - d;
    if (alpha <= 0 || std::fabs(d) >= std::numbers::pi / 2) {
      // With the sun down or behind the facade, a fixed length of 100 replaces the formulas,
      // whatever the depths.
      vertical[h] = 100;
      horizontal[h] = 100;
    } else {
      // Lengths take the unit of the depths. At altitude 45° and d = 60°, an overhang of 1 casts 2
      // down and a fin of 1 casts 1.73 sideways.
      vertical[h] = std::tan(alpha) * overhangDepth / std::cos(d);
      horizontal[h] = std::fabs(std::tan(d) * finDepth);
    }
  }
}
