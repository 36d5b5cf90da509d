#include "Psychrometrics.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <mutex>
#include <vector>

namespace {

// Humidity ratios below this (g/kg) are raised to it before use.
constexpr double kMinHumidityRatio = 0.00001;

// The saturation pressure raises 2.718282 (not the exact e) to its exponent:
// 2.718282^x = exp(x * ln 2.718282).
const double kLnBase = std::log(2.718282);

double RaiseHumidityRatio(double hr) {
  return hr < kMinHumidityRatio ? kMinHumidityRatio : hr;
}

// Temperatures (°C) searched by the inverse functions: twelve 10 K intervals.
constexpr int kBracketLow = -40;
constexpr int kBracketStep = 10;
constexpr int kBracketCount = 12;

// First 10 K interval of -40..80 °C over which f brackets the target, that is
// f(lo) <= y <= f(hi); 70..80 when none does.
template <class F>
void BracketSearch(F f, double y, double& lo, double& hi) {
  for (int i = kBracketLow; i < kBracketLow + kBracketStep * kBracketCount; i += kBracketStep) {
    lo = i;
    hi = i + kBracketStep;
    if (f(lo) <= y && y <= f(hi)) return;
  }
}

// The same interval for an f known to increase over -40..80 °C, given its
// values at the interval ends: fEnd(m) = f(-40 + 10 m), m = 0..12. The first
// interval whose upper end reaches y is found by bisection (5 values instead of
// up to 24).
template <class FEnd>
void IncreasingBracketSearch(FEnd fEnd, double y, double& lo, double& hi) {
  lo = kBracketLow + kBracketStep * (kBracketCount - 1);
  hi = lo + kBracketStep;
  if (!(fEnd(0) <= y)) return;
  // The smallest m in 1..12 with y <= fEnd(m); 13 when there is none.
  int a = 1, b = kBracketCount + 1;
  while (a < b) {
    const int m = (a + b) / 2;
    if (y <= fEnd(m))
      b = m;
    else
      a = m + 1;
  }
  if (a > kBracketCount) return;
  lo = kBracketLow + kBracketStep * (a - 1);
  hi = lo + kBracketStep;
}

double SaturationPressureAt80() {
  static const double ps = CalSaturationPressure(80);
  return ps;
}

// Enthalpy of air at relative humidity rh rises with the temperature over
// -40..80 °C as long as its vapour pressure stays below B there.
bool EnthalpyAtRHIncreases(double B, double rh) { return rh >= 0 && rh * SaturationPressureAt80() < B; }

// The temperatures the wet-bulb scan visits in each interval (from lo upward
// by repeated addition of 0.01 while not above hi, exactly as accumulated),
// and the saturation pressures there and at the interval ends -40, -30, ...,
// 80 °C: they do not depend on the air pressure, so they are worked out once,
// each interval's when a search first lands in it (most programs use two or
// three of the twelve).
struct SWetBulbGrid {
  std::vector<double> grid;
  std::vector<double> ps;
};

struct SWetBulbTables {
  double psEnds[kBracketCount + 1];
  std::array<SWetBulbGrid, kBracketCount> grids;
  std::array<std::once_flag, kBracketCount> built;

  const SWetBulbGrid& Grid(int i) {
    const size_t at = static_cast<size_t>(i);
    std::call_once(built[at], [this, i, at] {
      const double lo = kBracketLow + kBracketStep * i;
      const double hi = lo + kBracketStep;
      for (double t = lo; t <= hi; t += 0.01) {
        grids[at].grid.push_back(t);
        grids[at].ps.push_back(CalSaturationPressure(t));
      }
    });
    return grids[at];
  }

  SWetBulbTables() {
    for (int m = 0; m <= kBracketCount; ++m) psEnds[m] = CalSaturationPressure(kBracketLow + kBracketStep * m);
  }
};

SWetBulbTables& WetBulbTables() {
  static SWetBulbTables tables;
  return tables;
}

// CalEnthalpyAtRH(B, t, 1) for the saturation pressure ps of t.
double SaturatedEnthalpy(double B, double t, double ps) {
  const double pw = 1.0 * ps;
  const double hr = pw / (B - pw) * 0.622 * 1000;
  return CalEnthalpy(t, hr);
}

// The scan over the grid: the first point nearest h, if nearer than 100 kJ/kg.
template <class F>
double ScanWetBulb(F f, double h, double lo, double hi) {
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

// The scan's result for an f that increases along the grid: |f - h| falls up
// to the crossing and rises after it, so the scan keeps one of the two grid
// points around the crossing, the lower on a tie. The first point at or above
// h is found by interpolating between the points known on either side and
// trying the neighbours of each guess; when a guess does not halve the range,
// the next step bisects. fLo is f at the grid's first point (lo); fHi is f at
// hi, just past or at its last point; fAt(i) is f at the grid's point i.
template <class F>
double ScanWetBulbIncreasing(F fAt, const std::vector<double>& grid, double h, double fLo, double fHi) {
  const ptrdiff_t n = static_cast<ptrdiff_t>(grid.size());
  const double t0 = grid[0];
  // f(grid[a]) < h and f(grid[b]) >= h; b == n stands for hi (with fHi).
  ptrdiff_t a = -1, b = n;
  double fa = 0, fb = fHi;
  auto probe = [&](ptrdiff_t i) {
    const double v = fAt(i);
    if (v >= h) {
      b = i;
      fb = v;
    } else {
      a = i;
      fa = v;
    }
  };
  if (fLo >= h) {
    b = 0;
    fb = fLo;
  } else {
    a = 0;
    fa = fLo;
  }
  bool bBisect = false;
  while (b - a > 1) {
    const ptrdiff_t width = b - a;
    if (bBisect || !(fb > fa)) {
      probe((a + b) / 2);
    } else {
      const double ta = grid[a], tb = b < n ? grid[b] : t0 + kBracketStep;
      double guess = std::ceil((ta + (h - fa) * (tb - ta) / (fb - fa) - t0) / 0.01);
      if (!(guess > a)) guess = static_cast<double>(a + 1);
      if (!(guess < b)) guess = static_cast<double>(b - 1);
      const auto m = static_cast<ptrdiff_t>(guess);
      probe(m);
      if (b == m && m - 1 > a)
        probe(m - 1);
      else if (a == m && m + 1 < b)
        probe(m + 1);
    }
    bBisect = b - a > width / 2;
  }
  double best = 100;
  double result = -1;
  if (a >= 0 && std::fabs(fa - h) < best) {
    best = std::fabs(fa - h);
    result = grid[a];
  }
  if (b < n && std::fabs(fb - h) < best) result = grid[b];
  return result;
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
  return std::exp(x * kLnBase);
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
  if (!EnthalpyAtRHIncreases(B, 1.0)) {
    BracketSearch(f, h, lo, hi);
    return ScanWetBulb(f, h, lo, hi);
  }
  SWetBulbTables& tables = WetBulbTables();
  auto fEnd = [B, &tables](int m) { return SaturatedEnthalpy(B, kBracketLow + kBracketStep * m, tables.psEnds[m]); };
  IncreasingBracketSearch(fEnd, h, lo, hi);
  const int nInterval = (static_cast<int>(lo) - kBracketLow) / kBracketStep;
  const SWetBulbGrid& interval = tables.Grid(nInterval);
  const std::vector<double>& grid = interval.grid;
  const std::vector<double>& ps = interval.ps;
  auto fAt = [B, &grid, &ps](ptrdiff_t i) {
    return SaturatedEnthalpy(B, grid[static_cast<size_t>(i)], ps[static_cast<size_t>(i)]);
  };
  return ScanWetBulbIncreasing(fAt, grid, h, fEnd(nInterval), fEnd(nInterval + 1));
}

double CalDryBulbFromEnthalpy(double h, double rh, double B) {
  auto f = [B, rh](double t) { return CalEnthalpyAtRH(B, t, rh); };
  double lo, hi;
  if (EnthalpyAtRHIncreases(B, rh))
    IncreasingBracketSearch([&f](int m) { return f(kBracketLow + kBracketStep * m); }, h, lo, hi);
  else
    BracketSearch(f, h, lo, hi);
  double d = hi - lo;
  double result = -1;
  // Each step's new lo is the old hi, whose f is already known.
  double flo = f(lo);
  for (int iter = 0; std::fabs(d) > 0.0001 && iter < 1000; ++iter) {
    const double fhi = f(hi);
    const double next = hi - (fhi - h) * d / (fhi - flo);
    result = next;
    lo = hi;
    flo = fhi;
    hi = next;
    d = hi - lo;
    if (!std::isfinite(d)) break;
  }
  return result;
}

double CalTemperatureFromSaturationPressure(double p) {
  double lo, hi;
  IncreasingBracketSearch([](int m) { return CalSaturationPressure(kBracketLow + kBracketStep * m); }, p, lo, hi);
  double d = hi - lo;
  double flo = CalSaturationPressure(lo);
  for (int iter = 0;;) {
    if (std::fabs(d) <= 0.0001) return hi;
    const double fhi = CalSaturationPressure(hi);
    const double next = hi - (fhi - p) * d / (fhi - flo);
    lo = hi;
    flo = fhi;
    hi = next;
    d = hi - lo;
    // A non-finite step never settles; the newest estimate is as good as any.
    if (!std::isfinite(d)) return hi;
    if (++iter >= 1000) {
      const double errLo = std::fabs(flo - p);
      const double errHi = std::fabs(CalSaturationPressure(hi) - p);
      return errLo < errHi ? lo : hi;
    }
  }
}

double CalDensity(double B, double t, double hr) {
  const double pw = CalVapourPressure(B, RaiseHumidityRatio(hr));
  return (0.00348 * B - 0.00132 * pw) / (t + 273.13);
}
