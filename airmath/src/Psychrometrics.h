// Moist-air property conversions used by CAirState. Internal to Airmath.
// Units: temperatures °C, pressures Pa, humidity ratio g/kg dry air (unless a
// function says kg/kg), enthalpy kJ/kg dry air, relative humidity a fraction.
#pragma once

// Saturation vapour pressure over water (t > 0) or ice (t <= 0), Hyland-Wexler.
double CalSaturationPressure(double t);
// Humidity ratio in kg/kg of air at relative humidity rh whose saturation pressure is ps.
double CalHumidityRatio(double ps, double rh, double B);
double CalRelativeHumidity(double ps, double hr, double B);
double CalVapourPressure(double B, double hr);
// Dew point from a two-range fit; 0 for a vapour pressure of 0 or less.
double CalDewPoint(double pw);
double CalEnthalpy(double t, double hr);
double CalEnthalpyAtRH(double B, double t, double rh);
// Temperature of saturated air of enthalpy h, 0.01 K resolution; -1 when none is near.
double CalWetBulbFromEnthalpy(double B, double h);
// Dry bulb of air of enthalpy h at relative humidity rh (secant search); -1 when none ran.
double CalDryBulbFromEnthalpy(double h, double rh, double B);
// Temperature whose saturation pressure is p (secant search).
double CalTemperatureFromSaturationPressure(double p);
double CalDensity(double B, double t, double hr);
