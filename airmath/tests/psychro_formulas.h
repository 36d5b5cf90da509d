// The library's own moist-air relations, written out again for the tests from
// the constants the library prescribes (not from the ASHRAE handbook, see
// ashrae_reference.h): the saturation pressure raised from 2.718282, the molar
// mass ratio 0.621945 in the pressure relations and 0.622 in the enthalpy at a
// relative humidity, 273.13 in the density, and the same bracket, scan and secant
// searches. Units as in Psychrometrics.h: °C, Pa, g/kg, kJ/kg, fractions.
#pragma once

#include <cmath>

namespace formulas {

inline double RaiseHr(double hr) { return hr < 0.00001 ? 0.00001 : hr; }

inline double Ps(double t) {
  const double T = t + 273.15;
  const double x =
      0 < t ? -5800.2206 / T + 1.3914993 - 0.048640239 * T + 4.1764768e-5 * T * T -
                  1.4452093e-8 * T * T * T + 6.5459673 * std::log(T)
            : -5674.5359 / T + 6.3925247 - 9.677843e-3 * T + 6.2215701e-7 * T * T +
                  2.0747825e-9 * T * T * T - 9.484024e-13 * T * T * T * T + 4.1635019 * std::log(T);
  // 2.718282 raised to x, computed as the library computes it: exp(x ln 2.718282).
  return std::exp(x * std::log(2.718282));
}

// Humidity ratio in kg/kg.
inline double HumidityRatio(double ps, double rh, double B) {
  const double pw = rh * ps;
  return 0.621945 * pw / (B - pw);
}

inline double RelativeHumidity(double ps, double hr, double B) {
  const double W = RaiseHr(hr) / 1000;
  return W * B / (0.621945 * ps + W * ps);
}

inline double VapourPressure(double B, double hr) {
  hr = RaiseHr(hr);
  return B / (hr + 621.945) * hr;
}

inline double DewPoint(double pw) {
  if (pw <= 0) return 0;
  const double L = std::log(pw);
  return pw > 611.17 ? -35.957 - 1.8726 * L + 1.1689 * L * L : -60.45 + 7.0322 * L + 0.37 * L * L;
}

inline double Enthalpy(double t, double hr) {
  const double W = RaiseHr(hr) / 1000;
  return 1.006 * t + (1.86 * t + 2501) * W;
}

inline double EnthalpyAtRH(double B, double t, double rh) {
  const double pw = rh * Ps(t);
  return Enthalpy(t, pw / (B - pw) * 0.622 * 1000);
}

inline double Density(double B, double t, double hr) {
  hr = RaiseHr(hr);
  return (0.00348 * B - 0.00132 * VapourPressure(B, hr)) / (t + 273.13);
}

// First interval i..i+10 of i = -40, -30, ..., 70 with f(lo) <= y <= f(hi); 70..80 when none.
template <class F>
void Bracket(F f, double y, double& lo, double& hi) {
  for (int i = -40; i <= 70; i += 10) {
    lo = i;
    hi = i + 10;
    if (f(lo) <= y && y <= f(hi)) return;
  }
}

inline double WetBulb(double B, double h) {
  auto f = [B](double t) { return EnthalpyAtRH(B, t, 1.0); };
  double lo, hi;
  Bracket(f, h, lo, hi);
  double best = 100, result = -1;
  for (double t = lo; t <= hi; t += 0.01) {
    if (std::fabs(f(t) - h) < best) {
      best = std::fabs(f(t) - h);
      result = t;
    }
  }
  return result;
}

inline double DryBulb(double h, double rh, double B) {
  auto f = [B, rh](double t) { return EnthalpyAtRH(B, t, rh); };
  double lo, hi;
  Bracket(f, h, lo, hi);
  double d = hi - lo, result = -1;
  for (int i = 0; std::fabs(d) > 0.0001 && i < 1000; ++i) {
    const double next = hi - (f(hi) - h) * d / (f(hi) - f(lo));
    result = next;
    lo = hi;
    hi = next;
    d = hi - lo;
    if (!std::isfinite(d)) break;
  }
  return result;
}

inline double TemperatureOfSaturation(double p) {
  double lo, hi;
  Bracket(Ps, p, lo, hi);
  double d = hi - lo;
  for (int i = 0;;) {
    if (std::fabs(d) <= 0.0001) return hi;
    const double next = hi - (Ps(hi) - p) * d / (Ps(hi) - Ps(lo));
    lo = hi;
    hi = next;
    d = hi - lo;
    if (!std::isfinite(d)) return hi;
    if (++i >= 1000) return std::fabs(Ps(lo) - p) < std::fabs(Ps(hi) - p) ? lo : hi;
  }
}

// The eleven values of a moist-air state, in the order of CAirState.
struct AirValues {
  double B, D, Dew, W, RH, HR, E, WP, SHR, SWP, Density;
};

// The relations the setters write inline, at pressure B.
struct Relations {
  double B;
  double Wr(double ps, double rh) const { return 1000 * HumidityRatio(ps, rh, B); }
  double R1(double WP) const { return 621.98 * WP / (B - WP); }
  double R2(double HR) const { return (HR / 1000) * B / (HR / 1000 + 0.622); }
  double R3(double E, double HR) const { return (E - 2501 * HR / 1000) / (1.86 * HR / 1000 + 1.006); }
  double R4(double W) const {
    const double Ws = 0.622 * Ps(W) / (B - Ps(W));
    return 1.006 * W + (1.86 * W + 2501) * Ws;
  }
  double R5(double D, double W) const {
    const double Ws = 621.98 * Ps(W) / (B - Ps(W));
    return ((2501 - 2.381 * W) * 0.001 * Ws - (D - W)) / (1.805 * D + 2501 - 4.186 * W) * 1000;
  }
  double R6(double W, double WP) const { return (Ps(W) - WP) / (0.000667 * B) + W; }
};

}  // namespace formulas
