// Moist-air properties by the ASHRAE Handbook - Fundamentals (2017, ch. 1)
// formulas, written independently of the library: Hyland-Wexler saturation
// pressure with the exact e, W = 0.621945·pw/(p − pw), h = 1.006·t + W·(2501 + 1.86·t),
// the thermodynamic wet bulb from the psychrometric equations (33) and (35), the
// dew point by inverting the saturation pressure, and the density from the specific
// volume v = 0.287042·T·(1 + 1.607858·W)/p. Pressures Pa, W kg/kg, h kJ/kg.
#pragma once

#include <cmath>

namespace ashrae {

inline double Pws(double t) {
  const double T = t + 273.15;
  if (t > 0) {
    return std::exp(-5.8002206e3 / T + 1.3914993 - 4.8640239e-2 * T + 4.1764768e-5 * T * T -
                    1.4452093e-8 * T * T * T + 6.5459673 * std::log(T));
  }
  return std::exp(-5.6745359e3 / T + 6.3925247 - 9.677843e-3 * T + 6.2215701e-7 * T * T +
                  2.0747825e-9 * T * T * T - 9.484024e-13 * T * T * T * T +
                  4.1635019 * std::log(T));
}

inline double HumidityRatio(double pw, double p) { return 0.621945 * pw / (p - pw); }

inline double Enthalpy(double t, double W) { return 1.006 * t + W * (2501 + 1.86 * t); }

inline double DewPoint(double pw) {
  double lo = -100, hi = 100;
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    (Pws(mid) < pw ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// Thermodynamic wet bulb of air at t with humidity ratio W.
inline double WetBulb(double t, double W, double p) {
  double lo = -100, hi = t + 1;
  for (int i = 0; i < 200; ++i) {
    const double ts = (lo + hi) / 2;
    const double Ws = HumidityRatio(Pws(ts), p);
    const double Wc = ts >= 0
                          ? ((2501 - 2.326 * ts) * Ws - 1.006 * (t - ts)) / (2501 + 1.86 * t - 4.186 * ts)
                          : ((2830 - 0.24 * ts) * Ws - 1.006 * (t - ts)) / (2830 + 1.86 * t - 2.1 * ts);
    (Wc > W ? hi : lo) = ts;
  }
  return (lo + hi) / 2;
}

inline double Density(double t, double W, double p) {
  const double v = 0.287042 * (t + 273.15) * (1 + 1.607858 * W) / (p / 1000);
  return (1 + W) / v;
}

// A state of moist air at dry bulb t, relative humidity rh and pressure p.
struct State {
  double t, rh, p;
  double pws, pw, W, h, dew, wb, rho;
  State(double t_, double rh_, double p_) : t(t_), rh(rh_), p(p_) {
    pws = Pws(t);
    pw = rh * pws;
    W = HumidityRatio(pw, p);
    h = Enthalpy(t, W);
    dew = DewPoint(pw);
    wb = WetBulb(t, W, p);
    rho = Density(t, W, p);
  }
};

// States below and above 0 °C, dry and near saturation, at sea level
// (101325 Pa) and at about 1000, 1500 and 2000 m (89876, 84556, 79495 Pa).
struct Case {
  double t, rh, p;
};
inline const Case kStates[] = {
    {-15, 0.60, 101325}, {-5, 0.90, 101325}, {0.5, 0.95, 101325}, {10, 0.70, 89876},
    {20, 0.50, 101325},  {25, 0.05, 101325}, {27, 0.98, 101325},  {35, 0.40, 84556},
    {45, 0.20, 79495},   {50, 0.10, 101325}, {32, 0.85, 79495},   {-8, 0.40, 84556},
};

}  // namespace ashrae
