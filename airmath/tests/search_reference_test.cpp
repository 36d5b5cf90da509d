// The inverse searches against their plain forms, which evaluate the same
// relations far more often. The library finds the same results with fewer
// evaluations; over a table of states they must agree exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "AirState.h"
#include "Psychrometrics.h"
#include "psychro_formulas.h"

// The plain forms of the searches (psychro_formulas.h): the bracket tried
// interval by interval, the wet bulb scanned over every 0.01 K step, the secant
// evaluating both ends at each step.
namespace reference {
using formulas::DryBulb;
using formulas::WetBulb;
inline double TemperatureFromSaturationPressure(double p) { return formulas::TemperatureOfSaturation(p); }
}  // namespace reference

namespace {

// Equal values, NaN equal to NaN.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Dry bulbs -40..60 °C, relative humidities 5..100 %, pressures 80..101.325 kPa.
template <class Visit>
void ForEachState(Visit visit) {
  for (double B : {80000.0, 90000.0, 101325.0})
    for (double t = -40; t <= 60; t += 2.5)
      for (double rh : {0.05, 0.2, 0.35, 0.5, 0.65, 0.8, 0.95, 1.0}) visit(t, rh, B);
}

TEST(SearchReference, WetBulbIsTheScannedGridPoint) {
  int n = 0;
  ForEachState([&](double t, double rh, double B) {
    const double h = CalEnthalpyAtRH(B, t, rh);
    // The state's own enthalpy, and targets just beside a grid point.
    for (double target : {h, h + 1e-9, h - 1e-9, h + 0.004}) {
      const double expected = reference::WetBulb(B, target);
      const double got = CalWetBulbFromEnthalpy(B, target);
      if (!Same(got, expected)) {
        ADD_FAILURE() << t << " °C " << rh << " " << B << " Pa, h " << target << ": " << got << " instead of "
                      << expected;
        if (++n > 10) return;
      }
    }
  });
}

TEST(SearchReference, WetBulbOverRandomTargets) {
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525 + 1013904223;
    return (seed >> 8) / 16777216.0;  // 0..1
  };
  int n = 0;
  for (int i = 0; i < 3000 && n <= 10; ++i) {
    const double B = 80000 + 21325 * next();
    const double h = -45 + 600 * next() * next();
    const double expected = reference::WetBulb(B, h);
    const double got = CalWetBulbFromEnthalpy(B, h);
    if (!Same(got, expected) && ++n <= 10) ADD_FAILURE() << B << " Pa, h " << h << ": " << got << " instead of " << expected;
  }
}

TEST(SearchReference, WetBulbAtTheEdgesOfTheSearch) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double B, h;
  } cases[] = {
      // Every bracket end, exactly and just beside it.
      {101325, CalEnthalpyAtRH(101325, -40, 1)}, {101325, CalEnthalpyAtRH(101325, -30, 1)},
      {101325, CalEnthalpyAtRH(101325, 0, 1)},    {101325, CalEnthalpyAtRH(101325, 0, 1) + 1e-12},
      {101325, CalEnthalpyAtRH(101325, 80, 1)},   {101325, CalEnthalpyAtRH(101325, 80, 1) + 1e-9},
      // No bracket: the scan of 70..80 finds something near, or nothing.
      {101325, CalEnthalpyAtRH(101325, 80, 1) + 50}, {101325, CalEnthalpyAtRH(101325, -40, 1) - 1},
      {101325, -100}, {101325, 5000}, {101325, inf}, {101325, -inf}, {101325, nan},
      // Pressures at which saturated air above some temperature has no enthalpy
      // that rises with it: the search scans as before.
      {40000, 60}, {30000, 400}, {1000, 20}, {0, 20}, {-5, 20}, {nan, 20}, {inf, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.B << " Pa, h " << c.h);
    EXPECT_TRUE(Same(CalWetBulbFromEnthalpy(c.B, c.h), reference::WetBulb(c.B, c.h)));
  }
}

TEST(SearchReference, DryBulbAndSaturationTemperatureAreUnchanged) {
  ForEachState([](double t, double rh, double B) {
    SCOPED_TRACE(testing::Message() << t << " °C " << rh << " " << B << " Pa");
    const double h = CalEnthalpyAtRH(B, t, rh);
    EXPECT_TRUE(Same(CalDryBulbFromEnthalpy(h, rh, B), reference::DryBulb(h, rh, B)));
    const double ps = CalSaturationPressure(t) * (1 + 1e-6 * rh);
    EXPECT_TRUE(Same(CalTemperatureFromSaturationPressure(ps), reference::TemperatureFromSaturationPressure(ps)));
  });
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double p : {-1.0, 0.0, 1e-3, 1e6, nan, std::numeric_limits<double>::infinity()})
    EXPECT_TRUE(Same(CalTemperatureFromSaturationPressure(p), reference::TemperatureFromSaturationPressure(p))) << p;
  for (double rh : {-0.5, 0.0, 2.0, 5.0, nan})
    EXPECT_TRUE(Same(CalDryBulbFromEnthalpy(50, rh, 101325), reference::DryBulb(50, rh, 101325))) << rh;
}

// Every setter that derives the wet bulb takes it from the state's enthalpy.
TEST(SearchReference, SettersStoreTheScannedWetBulb) {
  using A = CAirState;
  const struct {
    const char* name;
    std::function<void(A&, const A&)> set;
  } setters[] = {
      {"D_Dew", [](A& a, const A& s) { a.SetD_Dew(s.GetD(), s.GetDew()); }},
      {"D_HR", [](A& a, const A& s) { a.SetD_HR(s.GetD(), s.GetHR()); }},
      {"D_RH", [](A& a, const A& s) { a.SetD_RH(s.GetD(), s.GetRH()); }},
      {"D_E", [](A& a, const A& s) { a.SetD_E(s.GetD(), s.GetE()); }},
      {"D_WP", [](A& a, const A& s) { a.SetD_WP(s.GetD(), s.GetWP()); }},
      {"E_Dew", [](A& a, const A& s) { a.SetE_Dew(s.GetE(), s.GetDew()); }},
      {"RH_Dew", [](A& a, const A& s) { a.SetRH_Dew(s.GetRH(), s.GetDew()); }},
      {"E_HR", [](A& a, const A& s) { a.SetE_HR(s.GetE(), s.GetHR()); }},
      {"E_WP", [](A& a, const A& s) { a.SetE_WP(s.GetE(), s.GetWP()); }},
      {"HR_RH", [](A& a, const A& s) { a.SetHR_RH(s.GetHR(), s.GetRH()); }},
      {"RH_WP", [](A& a, const A& s) { a.SetRH_WP(s.GetRH(), s.GetWP()); }},
      {"RH_E", [](A& a, const A& s) { a.SetRH_E(s.GetRH(), s.GetE()); }},
  };
  int n = 0;
  ForEachState([&](double t, double rh, double B) {
    A source(B);
    source.SetD_RH(t, rh);
    for (const auto& setter : setters) {
      A a(B);
      setter.set(a, source);
      const double expected = reference::WetBulb(B, a.GetE());
      if (!Same(a.GetW(), expected) && ++n <= 10)
        ADD_FAILURE() << setter.name << " at " << t << " °C " << rh << " " << B << " Pa: " << a.GetW()
                      << " instead of " << expected;
    }
  });
}

}  // namespace
