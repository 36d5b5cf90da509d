// Cost of the common air-state setters and of one room's 24-hour loads.
#include <benchmark/benchmark.h>

#include "AirState.h"
#include "CalculationFunction.h"
#include "SunRadiation.h"

namespace {

void BM_SetD_RH(benchmark::State& state) {
  CAirState a(101325);
  for (auto _ : state) {
    a.SetD_RH(27, 0.55);
    benchmark::DoNotOptimize(a.GetW());
  }
}
BENCHMARK(BM_SetD_RH);

void BM_SetD_W(benchmark::State& state) {
  CAirState a(101325);
  for (auto _ : state) {
    a.SetD_W(27, 19.5);
    benchmark::DoNotOptimize(a.GetRH());
  }
}
BENCHMARK(BM_SetD_W);

void BM_SetW_RH(benchmark::State& state) {
  CAirState a(101325);
  for (auto _ : state) {
    a.SetW_RH(19.5, 0.55);
    benchmark::DoNotOptimize(a.GetD());
  }
}
BENCHMARK(BM_SetW_RH);

void BM_SetD_E(benchmark::State& state) {
  CAirState a(101325);
  for (auto _ : state) {
    a.SetD_E(14, 36);
    benchmark::DoNotOptimize(a.GetW());
  }
}
BENCHMARK(BM_SetD_E);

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
BENCHMARK(BM_RoomLoad24);

}  // namespace
