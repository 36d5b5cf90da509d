// Cost of the common air-state setters, each against a direct computation of
// the same state in closed form (saturation pressure, humidity ratio, enthalpy,
// dew point, density) with the wet bulb found by Newton's method; and the cost of
// one room's 24-hour loads. The states vary in pressure as the sites of a
// project do, so that no answer kept for one pressure carries the measurement.
#include <benchmark/benchmark.h>

#include <cmath>

#include "AirState.h"
#include "CalculationFunction.h"
#include "SunRadiation.h"
#include "testsupport/BenchRatio.h"

namespace {

constexpr double kB = 101325;  // Pa
// Site pressures (Pa) from sea level to about 1,500 m.
constexpr double kPressures[] = {101325, 98503, 95461, 92500, 89875, 86500, 84556};

// Hyland-Wexler saturation pressure (Pa) at t (°C) and its derivative (Pa/K).
double Ps(double t, double* pDerivative = nullptr) {
  const double T = t + 273.15;
  double x, dx;
  if (t > 0) {
    x = -5800.2206 / T + 1.3914993 - 0.048640239 * T + 4.1764768e-5 * T * T - 1.4452093e-8 * T * T * T +
        6.5459673 * std::log(T);
    dx = 5800.2206 / (T * T) - 0.048640239 + 2 * 4.1764768e-5 * T - 3 * 1.4452093e-8 * T * T + 6.5459673 / T;
  } else {
    x = -5674.5359 / T + 6.3925247 - 9.677843e-3 * T + 6.2215701e-7 * T * T + 2.0747825e-9 * T * T * T -
        9.484024e-13 * T * T * T * T + 4.1635019 * std::log(T);
    dx = 5674.5359 / (T * T) - 9.677843e-3 + 2 * 6.2215701e-7 * T + 3 * 2.0747825e-9 * T * T -
         4 * 9.484024e-13 * T * T * T + 4.1635019 / T;
  }
  const double p = std::exp(x);
  if (pDerivative) *pDerivative = p * dx;
  return p;
}

double Enthalpy(double t, double W) { return 1.006 * t + (1.86 * t + 2501) * W; }  // kJ/kg, W kg/kg

// Temperature of saturated air of enthalpy h: Newton's method from a start near it.
double WetBulb(double h, double t0, double B) {
  double t = t0;
  for (int i = 0; i < 8; ++i) {
    double dp;
    const double p = Ps(t, &dp);
    const double Ws = 0.622 * p / (B - p);
    const double dWs = 0.622 * B * dp / ((B - p) * (B - p));
    const double g = Enthalpy(t, Ws) - h;
    const double step = g / (1.006 + 1.86 * Ws + (1.86 * t + 2501) * dWs);
    t -= step;
    if (std::fabs(step) < 1e-4) break;
  }
  return t;
}

double DewPoint(double pw) {
  const double L = std::log(pw);
  return pw > 611.17 ? -35.957 - 1.8726 * L + 1.1689 * L * L : -60.45 + 7.0322 * L + 0.37 * L * L;
}

double Density(double t, double pw, double B) { return (0.00348 * B - 0.00132 * pw) / (t + 273.13); }

struct Direct {
  double D, W, RH, HR, E, Dew, WP, SWP, Density;
};

void DirectFromDryBulbAndRH(double D, double RH, double B, Direct& s) {
  s.D = D;
  s.RH = RH;
  s.SWP = Ps(D);
  s.WP = RH * s.SWP;
  const double W = 0.621945 * s.WP / (B - s.WP);
  s.HR = W * 1000;
  s.E = Enthalpy(D, W);
  s.Dew = DewPoint(s.WP);
  s.W = WetBulb(s.E, s.Dew, B);
  s.Density = Density(D, s.WP, B);
}

void DirectFromDryAndWetBulb(double D, double Wb, double B, Direct& s) {
  s.D = D;
  s.W = Wb;
  s.SWP = Ps(D);
  const double Ws = 0.62198 * Ps(Wb) / (B - Ps(Wb));
  const double W = ((2501 - 2.381 * Wb) * Ws - (D - Wb)) / (1.805 * D + 2501 - 4.186 * Wb);
  s.HR = W * 1000;
  s.E = Enthalpy(D, W);
  s.WP = B * W / (0.621945 + W);
  s.RH = s.WP / s.SWP;
  s.Dew = DewPoint(s.WP);
  s.Density = Density(D, s.WP, B);
}

void DirectFromEnthalpyAndHR(double E, double HR, double B, Direct& s) {
  const double W = HR / 1000;
  s.E = E;
  s.HR = HR;
  s.D = (E - 2501 * W) / (1.86 * W + 1.006);
  s.WP = B * W / (0.622 + W);
  s.SWP = Ps(s.D);
  s.RH = s.WP / s.SWP;
  s.Dew = DewPoint(s.WP);
  s.W = WetBulb(E, s.Dew, B);
  s.Density = Density(s.D, s.WP, B);
}

// A day of outdoor states: dry bulbs 24..33 °C, humidities 45..75 %, at
// seven site pressures (the periods 10, 11 and 7 share no factor).
template <class F>
void OverStates(benchmark::State& state, F f) {
  int i = 0;
  for (auto _ : state) {
    const double D = 24 + (i % 10);
    const double RH = 0.45 + 0.03 * (i % 11);
    f(D, RH, kPressures[i % 7]);
    ++i;
  }
}

void Register() {
  suitebench::RatioBenchmark(
      "CAirState::SetD_RH", 3,
      [](benchmark::State& state) {
        CAirState a(kB);
        OverStates(state, [&](double D, double RH, double B) {
          a.SetB(B);
          a.SetD_RH(D, RH);
          benchmark::DoNotOptimize(a.GetW());
        });
      },
      [](benchmark::State& state) {
        Direct s;
        OverStates(state, [&](double D, double RH, double B) {
          DirectFromDryBulbAndRH(D, RH, B, s);
          benchmark::DoNotOptimize(s);
        });
      });
  suitebench::RatioBenchmark(
      "CAirState::SetD_W", 3,
      [](benchmark::State& state) {
        CAirState a(kB);
        OverStates(state, [&](double D, double RH, double B) {
          a.SetB(B);
          a.SetD_W(D, D - 2 - 8 * (1 - RH));
          benchmark::DoNotOptimize(a.GetRH());
        });
      },
      [](benchmark::State& state) {
        Direct s;
        OverStates(state, [&](double D, double RH, double B) {
          DirectFromDryAndWetBulb(D, D - 2 - 8 * (1 - RH), B, s);
          benchmark::DoNotOptimize(s);
        });
      });
  suitebench::RatioBenchmark(
      "CAirState::SetE_HR", 3,
      [](benchmark::State& state) {
        CAirState a(kB);
        OverStates(state, [&](double D, double RH, double B) {
          a.SetB(B);
          a.SetE_HR(30 + D, 8 + 10 * RH);
          benchmark::DoNotOptimize(a.GetW());
        });
      },
      [](benchmark::State& state) {
        Direct s;
        OverStates(state, [&](double D, double RH, double B) {
          DirectFromEnthalpyAndHR(30 + D, 8 + 10 * RH, B, s);
          benchmark::DoNotOptimize(s);
        });
      });
}

void BM_ConstructAirState(benchmark::State& state) {
  for (auto _ : state) {
    CAirState a(kB);
    benchmark::DoNotOptimize(a.GetW());
  }
}
BENCHMARK(BM_ConstructAirState)->Unit(benchmark::kMicrosecond);

CWallStructArray BrickWall() {
  CWallStructArray a;
  a.Add({0, 8.7, 0, 0, 1});
  a.Add({0.02, 0.87, 1700, 1.05, 1});
  a.Add({0.24, 0.81, 1800, 1.05, 1});
  a.Add({0.02, 0.87, 1700, 1.05, 1});
  a.Add({0, 18.6, 0, 0, 1});
  return a;
}

// One corner office: two outside walls, a roof, two windows, lights, people and
// equipment, summed hour by hour.
void BM_RoomLoad24(benchmark::State& state) {
  CSunRadiation sun(31.2, 121.5, 4, 30.8, 34.4);
  CCalculationFunction calc(0, &sun);
  const CWallStructArray wall = BrickWall();
  double lights[24] = {}, people[24] = {}, equipment[24] = {};
  for (int h = 8; h < 18; ++h) {
    lights[h] = 400;
    people[h] = 6 * 110;
    equipment[h] = 900;
  }
  for (auto _ : state) {
    double total[24] = {}, part[24];
    auto add = [&] {
      for (int h = 0; h < 24; ++h) total[h] += part[h];
    };
    calc.CalWallLoad(18, 0, 26, 0.7, wall, 1.5, part), add();
    calc.CalWallLoad(12, 2, 26, 0.7, wall, 1.5, part), add();
    calc.CalRoofLoad(40, 26, 0.75, wall, part), add();
    calc.CalWinHeatConductionLoad(6, 2.8, 26, part), add();
    calc.CalWinHeatConductionLoad(4, 2.8, 26, part), add();
    calc.CalWinHeatRadiationLoad(0, 2, 3, 0.6, 0, 0.3, 0, 1, part), add();
    calc.CalWinHeatRadiationLoad(2, 2, 2, 0, 0, 0, 0, 0, part), add();
    calc.CalLightLoad(lights, part), add();
    calc.CalBodyLoad(people, part), add();
    calc.CalEquipLoad(equipment, part), add();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_RoomLoad24)->Unit(benchmark::kMicrosecond);

}  // namespace

SUITE_BENCHMARK_MAIN(Register)
