#include "Psychrometrics.h"

#include <cmath>

namespace {

// Humidity ratios below this (g/kg) are raised to it before use.
constexpr double kMinHumidityRatio = 0.00001;

double RaiseHumidityRatio(double hr) {
  return hr < kMinHumidityRatio ? kMinHumidityRatio : hr;
}

// First 10 K interval of -40..80 °C over which the monotone f brackets the target;
// 70..80 when none does.
template <class F>
void BracketSearch(F f, double y, double& lo, double& hi) {
  for (int i = -40; i <= 70; i += 10) {
    lo = i;
    hi = i + 10;
    if (f(lo) <= y && y <= f(hi)) return;
  }
}

}  // namespace

double CalSaturationPressure(double t) {
  const double T = t + 273.15;
  double x;
  if (0 < t) {
    x = -5800.2206 / T + 1.3914993 - 0.048640239 * T + 4.1764768e-5 * T * T -
        1.4452093e-8 * T * T * T + 6.5459673 * std::log(T);
  } else {
    x = -5674.5359 / T + 6.3925247 - 9.677843e-3 * T + 6.2215701e-7 * T * T +
        2.0747825e-9 * T * T * T - 9.484024e-13 * T * T * T * T + 4.1635019 * std::log(T);
  }
  return std::pow(2.718282, x);
}

double CalHumidityRatio(double ps, double rh, double B) {
  const double pw = rh * ps;
  return 0.621945 * pw / (B - pw);
}

double CalRelativeHumidity(double ps, double hr, double B) {
  const double W = RaiseHumidityRatio(hr) / 1000.0;
  return W * B / (0.621945 * ps + W * ps);
}

double CalVapourPressure(double B, double hr) {
  hr = RaiseHumidityRatio(hr);
  return B / (hr + 621.945) * hr;
}

double CalDewPoint(double pw) {
  if (pw <= 0) return 0;
  const double L = std::log(pw);
  if (pw > 611.17) return -35.957 - 1.8726 * L + 1.1689 * L * L;
  return -60.45 + 7.0322 * L + 0.37 * L * L;
}

double CalEnthalpy(double t, double hr) {
  const double W = RaiseHumidityRatio(hr) / 1000.0;
  return 1.006 * t + (1.86 * t + 2501) * W;
}

double CalEnthalpyAtRH(double B, double t, double rh) {
  const double pw = rh * CalSaturationPressure(t);
  const double hr = pw / (B - pw) * 0.622 * 1000;
  return CalEnthalpy(t, hr);
}

double CalWetBulbFromEnthalpy(double B, double h) {
  auto f = [B](double t) { return CalEnthalpyAtRH(B, t, 1.0); };
  double lo, hi;
  BracketSearch(f, h, lo, hi);
  double best = 100;
  double result = -1;
  for (double t = lo; t <= hi; t += 0.01) {
    const double diff = std::fabs(f(t) - h);
    if (diff < best) {
      best = diff;
      result = t;
    }
  }
  return result;
}

double CalDryBulbFromEnthalpy(double h, double rh, double B) {
  auto f = [B, rh](double t) { return CalEnthalpyAtRH(B, t, rh); };
  double lo, hi;
  BracketSearch(f, h, lo, hi);
  double d = hi - lo;
  double result = -1;
  for (int iter = 0; std::fabs(d) > 0.0001 && iter < 1000; ++iter) {
    const double fhi = f(hi);
    const double next = hi - (fhi - h) * d / (fhi - f(lo));
    result = next;
    lo = hi;
    hi = next;
    d = hi - lo;
    if (!std::isfinite(d)) break;
  }
  return result;
}

double CalTemperatureFromSaturationPressure(double p) {
  double lo, hi;
  BracketSearch(CalSaturationPressure, p, lo, hi);
  double d = hi - lo;
  for (int iter = 0;;) {
    if (std::fabs(d) <= 0.0001) return hi;
    const double fhi = CalSaturationPressure(hi);
    const double next = hi - (fhi - p) * d / (fhi - CalSaturationPressure(lo));
    lo = hi;
    hi = next;
    d = hi - lo;
    // A non-finite step never settles; the newest estimate is as good as any.
    if (!std::isfinite(d)) return hi;
    if (++iter >= 1000) {
      const double errLo = std::fabs(CalSaturationPressure(lo) - p);
      const double errHi = std::fabs(CalSaturationPressure(hi) - p);
      return errLo < errHi ? lo : hi;
    }
  }
}

double CalDensity(double B, double t, double hr) {
  const double pw = CalVapourPressure(B, RaiseHumidityRatio(hr));
  return (0.00348 * B - 0.00132 * pw) / (t + 273.13);
}
