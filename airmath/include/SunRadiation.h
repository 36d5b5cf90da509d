// CSunRadiation: the design-day climate of one site: hourly outdoor air
// temperatures, sun position, radiation on walls of eight orientations and on
// horizontal surfaces, and solar heat gain through glass. Entry h of every hourly
// table belongs to solar time h:00; radiation and gains in W/m², angles in radians.
//
// Orientation index k: the facade faces k·45° from south toward west
// (0 south, 1 south-west, 2 west, 3 north-west, 4 north, 5 north-east, 6 east,
// 7 south-east). An arbitrary facade azimuth is in radians, west positive.
#pragma once

#include "afx.h"

class AFX_EXT_CLASS CSunRadiation {
 public:
  // Latitude and longitude in degrees, transparency grade 1 (clearest) to 6,
  // temperatures in °C. Computes every table at once.
  CSunRadiation(double latitude, double longitude, int grade, double dailyMeanTemperature,
                double designDryBulb);
  CSunRadiation(const CSunRadiation&) = default;
  CSunRadiation& operator=(const CSunRadiation&) = default;
  ~CSunRadiation() = default;

  void CalculateSunParameter();
  void CalculatSunRadiation();

  // Sol-air temperatures (°C) for an outside coefficient alphaW (W/m²·K) and a
  // solar absorptance rho. An orientation outside 0..7 leaves out untouched.
  void CalWallSynthetizeTemperature(int orientation, double alphaW, double rho, double* out);
  void CalAnyWallSynthetizeTemperature(double azimuth, double alphaW, double rho, double* out);
  void CalRoofSynthetizeTemperature(double alphaW, double rho, double* out);
  void CalHangFloorSynthetizeTemperature(double alphaW, double rho, double* out);

  void CalculateWallSunRadiation(double azimuth, double* total, double* diffuse);
  void CalculateWinSunRadiation(double azimuth, double* direct, double* diffuse);
  // Hourly depth of the shade below an overhang and beside a fin; 100 when the sun
  // is down or behind the facade. An orientation outside 0..7 leaves both untouched.
  void CalSunShadeLength(int orientation, double overhangDepth, double finDepth,
                         double* vertical, double* horizontal);

  double latitude;
  double longitude;
  int grade;
  double dailyMeanTemperature;
  double designDryBulb;
  double wallRadiation[8][24];
  double verticalDiffuse[24];
  double windowDirectGain[8][24];
  double windowDiffuseGain[24];
  double horizontalTotal[24];
  double horizontalDiffuse[24];
  double skylightDirectGain[24];
  double skylightDiffuseGain[24];
  double outdoorTemperature[24];
  double declination;
  double hourAngle[24];
  double solarAltitude[24];
  double solarAzimuth[24];
  double directNormal[24];
  double globalHorizontal[24];

 private:
  void CalOutDoorTemperature();
  // Direct and global factors of transparency table (7 − grade) at an altitude (rad).
  void CalAtmosphereTransparence(int table, double altitude, double& fd, double& fg);
  // Interpolates one table's factors at an altitude (rad).
  void CalAtmosphereTransparence(const double* fdRow, const double* fgRow, double altitude,
                                 double& fd, double& fg);
  double InsertValue(double x1, double x2, double y1, double y2, double x);
  double CalRadiationPassRatio(double incidence);
  double CalRadiationAbsorbRatio(double incidence);
  double GlassGainFactor(double incidence);
  // cos of the incidence angle on a facade of azimuth psi in hour h; 0 when behind.
  double FacadeCosine(int h, double psi);
};
