// The psychrometric functions and every CAirState setter against the library's
// own relations and constants (psychro_formulas.h), to a tolerance only those
// constants meet. The ASHRAE comparisons (airstate_test, psychrometrics_test)
// are the second, looser check that the relations are the right physics.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "AirState.h"
#include "Psychrometrics.h"
#include "psychro_formulas.h"

namespace {

namespace F = formulas;

// Agreement to about 1e-11: far below what any changed constant of a relation
// moves (2.718282 for e moves the saturation pressure by 5e-7 of itself).
void ExpectSame(double actual, double expected, const char* what) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << what;
    return;
  }
  EXPECT_NEAR(actual, expected, 1e-11 * (1 + std::fabs(expected))) << what;
}

TEST(PsychrometricFormulas, SaturationPressureAndItsInverse) {
  // Both branches, the switch at 0 °C (ice) against 0.001 °C (water), and the
  // ends of the bracket search.
  for (double t : {-45.0, -40.0, -39.99, -20.0, -0.5, 0.0, 0.001, 5.0, 20.0, 35.0, 50.0, 70.0, 80.0, 85.0}) {
    SCOPED_TRACE(t);
    ExpectSame(CalSaturationPressure(t), F::Ps(t), "Ps");
    ExpectSame(CalTemperatureFromSaturationPressure(F::Ps(t)), F::TemperatureOfSaturation(F::Ps(t)), "TPs");
  }
  for (double p : {50.0, 611.15, 611.2, 2338.8, 7000.0, 1e5}) {
    SCOPED_TRACE(p);
    ExpectSame(CalTemperatureFromSaturationPressure(p), F::TemperatureOfSaturation(p), "TPs");
  }
  // The over-ice and over-water values at the switch differ by about 0.1 Pa.
  EXPECT_GT(CalSaturationPressure(0.001) - CalSaturationPressure(0), 0.05);
}

TEST(PsychrometricFormulas, PressureHumidityAndEnthalpyRelations) {
  const double pressures[] = {101325, 84556};
  const double temperatures[] = {-15, 0, 12.5, 26, 41};
  const double humidities[] = {0.05, 0.5, 0.97};
  for (double B : pressures) {
    for (double t : temperatures) {
      for (double rh : humidities) {
        SCOPED_TRACE(testing::Message() << B << " Pa " << t << " °C " << rh);
        const double ps = F::Ps(t);
        const double hr = 1000 * F::HumidityRatio(ps, rh, B);
        ExpectSame(CalHumidityRatio(ps, rh, B), F::HumidityRatio(ps, rh, B), "humidity ratio");
        ExpectSame(CalRelativeHumidity(ps, hr, B), F::RelativeHumidity(ps, hr, B), "relative humidity");
        ExpectSame(CalVapourPressure(B, hr), F::VapourPressure(B, hr), "vapour pressure");
        ExpectSame(CalEnthalpy(t, hr), F::Enthalpy(t, hr), "enthalpy");
        ExpectSame(CalEnthalpyAtRH(B, t, rh), F::EnthalpyAtRH(B, t, rh), "enthalpy at rh");
        ExpectSame(CalDensity(B, t, hr), F::Density(B, t, hr), "density");
      }
    }
  }
  // Humidity ratios below the floor count as the floor.
  for (double hr : {-1.0, 0.0, 0.000005, 0.00001}) {
    SCOPED_TRACE(hr);
    ExpectSame(CalRelativeHumidity(3000, hr, 101325), F::RelativeHumidity(3000, hr, 101325), "relative humidity");
    ExpectSame(CalVapourPressure(101325, hr), F::VapourPressure(101325, hr), "vapour pressure");
    ExpectSame(CalEnthalpy(30, hr), F::Enthalpy(30, hr), "enthalpy");
    ExpectSame(CalDensity(101325, 30, hr), F::Density(101325, 30, hr), "density");
  }
}

TEST(PsychrometricFormulas, DewPointOnBothSidesOf61117) {
  for (double pw : {-5.0, 0.0, 1.0, 100.0, 611.16, 611.17, 611.18, 2000.0, 12000.0}) {
    SCOPED_TRACE(pw);
    ExpectSame(CalDewPoint(pw), F::DewPoint(pw), "dew point");
  }
}

TEST(PsychrometricFormulas, SearchesBracketScanAndIterate) {
  // At sea level and at two site pressures, alternating as the sites of a
  // project may.
  for (const double B : {101325.0, 84556.0, 101325.0, 70000.0}) {
    SCOPED_TRACE(B);
    // Enthalpies of saturated air in every 10 K interval, on the nodes, and
    // outside -40..80 °C (no bracket: the search runs over 70..80).
    const double temperatures[] = {-45, -40, -39.5, -35, -25.3, -0.7, 0,    9.99, 10,
                                   20,  33.3, 55,  69.9, 70,    79.5, 80, 81};
    for (double t : temperatures) {
      SCOPED_TRACE(t);
      const double h = F::EnthalpyAtRH(B, t, 1.0);
      ExpectSame(CalWetBulbFromEnthalpy(B, h), F::WetBulb(B, h), "wet bulb");
      for (double rh : {0.3, 0.8}) {
        const double hr = F::EnthalpyAtRH(B, t, rh);
        ExpectSame(CalDryBulbFromEnthalpy(hr, rh, B), F::DryBulb(hr, rh, B), "dry bulb");
      }
    }
    for (double h : {-100.0, 5000.0, 1e9}) {
      SCOPED_TRACE(h);
      ExpectSame(CalWetBulbFromEnthalpy(B, h), F::WetBulb(B, h), "wet bulb");
      ExpectSame(CalDryBulbFromEnthalpy(h, 0.5, B), F::DryBulb(h, 0.5, B), "dry bulb");
    }
    EXPECT_EQ(CalWetBulbFromEnthalpy(B, 5000), -1);
  }
}

TEST(PsychrometricFormulas, WetBulbScanKeepsTheFirstOfTwoEqualCandidates) {
  // A target enthalpy exactly halfway between the saturated enthalpies of two
  // neighbouring scan points (t accumulated from 20 by 0.01, as the scan does).
  const double B = 101325;
  double t = 20;
  for (int k = 0; k < 999; ++k, t += 0.01) {
    const double a = CalEnthalpyAtRH(B, t, 1.0), b = CalEnthalpyAtRH(B, t + 0.01, 1.0);
    const double h = a + (b - a) / 2;
    if (std::fabs(a - h) != std::fabs(b - h)) continue;
    EXPECT_EQ(CalWetBulbFromEnthalpy(B, h), t);
    EXPECT_EQ(F::WetBulb(B, h), t);
    return;
  }
  FAIL() << "no enthalpy lies exactly halfway between two scan points";
}

// --- the setters ---

using Setter = std::function<void(CAirState&)>;
using Expected = std::function<F::AirValues(const F::Relations&)>;

struct SetterCase {
  const char* name;
  Setter set;
  Expected expect;
};

// Arguments of a state at dry bulb t, relative humidity rh and pressure B,
// derived with the library's relations so that the searches stay in range.
struct Arguments {
  double D, RH, SWP, WP, HR, E, Dew, W;
  Arguments(double t, double rh, double B) : D(t), RH(rh) {
    SWP = F::Ps(t);
    WP = SWP * rh;
    HR = 1000 * F::HumidityRatio(SWP, rh, B);
    E = F::Enthalpy(t, HR);
    Dew = F::DewPoint(WP);
    W = F::WetBulb(B, E);
  }
};

std::vector<SetterCase> Setters(const Arguments& a) {
  using V = F::AirValues;
  using R = F::Relations;
  // Each expectation derives the values in the order the setter does.
  return {
      {"D_W", [a](CAirState& s) { s.SetD_W(a.D, a.W); },
       [a](const R& r) {
         V v{};
         v.B = r.B, v.D = a.D, v.W = a.W;
         v.SWP = F::Ps(a.D), v.HR = r.R5(a.D, a.W), v.E = F::Enthalpy(a.D, v.HR);
         v.WP = F::VapourPressure(r.B, v.HR), v.RH = F::RelativeHumidity(v.SWP, v.HR, r.B);
         v.Dew = F::DewPoint(v.WP), v.SHR = r.Wr(v.SWP, 1), v.Density = F::Density(r.B, a.D, v.HR);
         return v;
       }},
      {"D_Dew", [a](CAirState& s) { s.SetD_Dew(a.D, a.Dew); },
       [a](const R& r) {
         V v{};
         v.B = r.B, v.D = a.D, v.Dew = a.Dew;
         v.WP = F::Ps(a.Dew), v.SWP = F::Ps(a.D), v.RH = v.WP / v.SWP, v.HR = r.Wr(v.SWP, v.RH);
         v.E = F::Enthalpy(a.D, v.HR), v.SHR = r.Wr(v.SWP, 1), v.W = F::WetBulb(r.B, v.E);
         v.Density = F::Density(r.B, a.D, v.HR);
         return v;
       }},
      {"D_HR", [a](CAirState& s) { s.SetD_HR(a.D, a.HR); },
       [a](const R& r) {
         V v{};
         v.B = r.B, v.D = a.D;
         v.HR = a.HR, v.SWP = F::Ps(a.D), v.E = F::Enthalpy(a.D, a.HR);
         v.RH = F::RelativeHumidity(v.SWP, a.HR, r.B), v.WP = F::VapourPressure(r.B, a.HR);
         v.Dew = F::DewPoint(v.WP), v.W = F::WetBulb(r.B, v.E), v.SHR = r.Wr(v.SWP, 1);
         v.Density = F::Density(r.B, a.D, a.HR);
         return v;
       }},
      {"D_RH", [a](CAirState& s) { s.SetD_RH(a.D, a.RH); },
       [a](const R& r) {
         V v{};
         v.B = r.B, v.D = a.D;
         v.RH = a.RH, v.SWP = F::Ps(a.D), v.WP = v.SWP * a.RH, v.HR = r.Wr(v.SWP, a.RH);
         v.SHR = r.Wr(v.SWP, 1), v.E = F::Enthalpy(a.D, v.HR), v.Dew = F::DewPoint(v.WP);
         v.W = F::WetBulb(r.B, v.E), v.Density = F::Density(r.B, a.D, v.HR);
         return v;
       }},
      {"D_E", [a](CAirState& s) { s.SetD_E(a.D, a.E); },
       [a](const R& r) {
         V v{};
         v.B = r.B, v.D = a.D;
         v.E = a.E, v.SWP = F::Ps(a.D), v.HR = (a.E - 1.006 * a.D) / (1.86 * a.D + 2501) * 1000;
         v.RH = F::RelativeHumidity(v.SWP, v.HR, r.B), v.SHR = r.Wr(v.SWP, 1), v.WP = v.SWP * v.RH;
         v.Dew = F::DewPoint(v.WP), v.W = F::WetBulb(r.B, a.E), v.Density = F::Density(r.B, a.D, v.HR);
         return v;
       }},
      {"D_WP", [a](CAirState& s) { s.SetD_WP(a.D, a.WP); },
       [a](const R& r) {
         V v{};
         v.B = r.B, v.D = a.D;
         v.WP = a.WP, v.SWP = F::Ps(a.D), v.Dew = F::DewPoint(a.WP), v.RH = a.WP / v.SWP;
         v.HR = r.Wr(v.SWP, v.RH), v.E = F::Enthalpy(a.D, v.HR), v.W = F::WetBulb(r.B, v.E);
         v.SHR = r.Wr(v.SWP, 1), v.Density = F::Density(r.B, a.D, v.HR);
         return v;
       }},
      {"W_Dew", [a](CAirState& s) { s.SetW_Dew(a.W, a.Dew); },
       [a](const R& r) {
         V v{};
         v.B = r.B, v.Dew = a.Dew, v.W = a.W;
         v.WP = F::Ps(a.Dew), v.HR = r.R1(v.WP), v.D = r.R6(a.W, v.WP), v.SWP = F::Ps(v.D);
         v.RH = v.WP / v.SWP, v.E = F::Enthalpy(v.D, v.HR), v.SHR = r.Wr(v.SWP, 1);
         v.Density = F::Density(r.B, v.D, v.HR);
         return v;
       }},
      {"W_RH", [a](CAirState& s) { s.SetW_RH(a.W, a.RH); },
       [a](const R& r) {
         V v{};
         v.B = r.B, v.W = a.W, v.RH = a.RH;
         v.E = r.R4(a.W), v.D = F::DryBulb(v.E, a.RH, r.B), v.SWP = F::Ps(v.D), v.HR = r.Wr(v.SWP, a.RH);
         v.SHR = r.Wr(v.SWP, 1), v.WP = v.SWP * a.RH, v.Dew = F::DewPoint(v.WP);
         v.Density = F::Density(r.B, v.D, v.HR);
         return v;
       }},
      {"W_HR", [a](CAirState& s) { s.SetW_HR(a.W, a.HR); },
       [a](const R& r) {
         V v{};
         v.B = r.B, v.W = a.W;
         v.HR = a.HR, v.E = r.R4(a.W), v.D = r.R3(v.E, a.HR), v.SWP = F::Ps(v.D), v.SHR = r.Wr(v.SWP, 1);
         v.RH = F::RelativeHumidity(v.SWP, a.HR, r.B), v.WP = v.SWP * v.RH, v.Dew = F::DewPoint(v.WP);
         v.Density = F::Density(r.B, v.D, a.HR);
         return v;
       }},
      {"W_WP", [a](CAirState& s) { s.SetW_WP(a.W, a.WP); },
       [a](const R& r) {
         V v{};
         v.B = r.B, v.W = a.W;
         v.WP = a.WP, v.Dew = F::DewPoint(a.WP), v.E = r.R4(a.W), v.HR = r.R1(a.WP), v.D = r.R3(v.E, v.HR);
         v.SWP = F::Ps(v.D), v.SHR = r.Wr(v.SWP, 1), v.RH = F::RelativeHumidity(v.SWP, v.HR, r.B);
         v.Density = F::Density(r.B, v.D, v.HR);
         return v;
       }},
      {"E_Dew", [a](CAirState& s) { s.SetE_Dew(a.E, a.Dew); },
       [a](const R& r) {
         V v{};
         v.B = r.B, v.Dew = a.Dew;
         v.E = a.E, v.WP = F::Ps(a.Dew), v.HR = r.R1(v.WP), v.D = r.R3(a.E, v.HR), v.SWP = F::Ps(v.D);
         v.SHR = r.Wr(v.SWP, 1), v.RH = F::RelativeHumidity(v.SWP, v.HR, r.B), v.W = F::WetBulb(r.B, a.E);
         v.Density = F::Density(r.B, v.D, v.HR);
         return v;
       }},
      {"RH_Dew", [a](CAirState& s) { s.SetRH_Dew(a.RH, a.Dew); },
       [a](const R& r) {
         V v{};
         v.B = r.B, v.Dew = a.Dew, v.RH = a.RH;
         v.WP = F::Ps(a.Dew), v.HR = r.R1(v.WP), v.SWP = v.WP / a.RH, v.SHR = r.Wr(v.SWP, 1);
         v.D = F::TemperatureOfSaturation(v.SWP), v.E = F::Enthalpy(v.D, v.HR), v.W = F::WetBulb(r.B, v.E);
         v.Density = F::Density(r.B, v.D, v.HR);
         return v;
       }},
      {"E_HR", [a](CAirState& s) { s.SetE_HR(a.E, a.HR); },
       [a](const R& r) {
         V v{};
         v.B = r.B;
         v.E = a.E, v.HR = a.HR, v.WP = r.R2(a.HR), v.Dew = F::DewPoint(v.WP), v.D = r.R3(a.E, a.HR);
         v.SWP = F::Ps(v.D), v.RH = v.WP / v.SWP, v.SHR = r.Wr(v.SWP, 1), v.W = F::WetBulb(r.B, a.E);
         v.Density = F::Density(r.B, v.D, a.HR);
         return v;
       }},
      {"E_WP", [a](CAirState& s) { s.SetE_WP(a.E, a.WP); },
       [a](const R& r) {
         V v{};
         v.B = r.B;
         v.E = a.E, v.WP = a.WP, v.Dew = F::DewPoint(a.WP), v.HR = r.R1(a.WP), v.D = r.R3(a.E, v.HR);
         v.SWP = F::Ps(v.D), v.RH = a.WP / v.SWP, v.W = F::WetBulb(r.B, a.E), v.SHR = r.Wr(v.SWP, 1);
         v.Density = F::Density(r.B, v.D, v.HR);
         return v;
       }},
      {"HR_RH", [a](CAirState& s) { s.SetHR_RH(a.HR, a.RH); },
       [a](const R& r) {
         V v{};
         v.B = r.B, v.RH = a.RH;
         v.HR = F::RaiseHr(a.HR), v.WP = r.R2(v.HR), v.SWP = v.WP / a.RH, v.SHR = r.Wr(v.SWP, 1);
         v.Dew = F::DewPoint(v.WP), v.D = F::TemperatureOfSaturation(v.SWP), v.E = F::Enthalpy(v.D, v.HR);
         v.W = F::WetBulb(r.B, v.E), v.Density = F::Density(r.B, v.D, v.HR);
         return v;
       }},
      {"RH_WP", [a](CAirState& s) { s.SetRH_WP(a.RH, a.WP); },
       [a](const R& r) {
         V v{};
         v.B = r.B, v.RH = a.RH;
         v.WP = a.WP, v.Dew = F::DewPoint(a.WP), v.HR = r.R1(a.WP), v.SWP = a.WP / a.RH;
         v.D = F::TemperatureOfSaturation(v.SWP), v.E = F::Enthalpy(v.D, v.HR), v.W = F::WetBulb(r.B, v.E);
         v.SHR = r.Wr(v.SWP, 1), v.Density = F::Density(r.B, v.D, v.HR);
         return v;
       }},
      {"RH_E", [a](CAirState& s) { s.SetRH_E(a.RH, a.E); },
       [a](const R& r) {
         V v{};
         v.B = r.B, v.RH = a.RH;
         v.E = a.E, v.D = F::DryBulb(a.E, a.RH, r.B), v.SWP = F::Ps(v.D), v.WP = v.SWP * a.RH;
         v.Dew = F::DewPoint(v.WP), v.HR = r.R1(v.WP), v.SHR = r.Wr(v.SWP, 1), v.W = F::WetBulb(r.B, a.E);
         v.Density = F::Density(r.B, v.D, v.HR);
         return v;
       }},
  };
}

void ExpectState(CAirState& a, const F::AirValues& v) {
  ExpectSame(a.GetB(), v.B, "B");
  ExpectSame(a.GetD(), v.D, "D");
  ExpectSame(a.GetDew(), v.Dew, "Dew");
  ExpectSame(a.GetW(), v.W, "W");
  ExpectSame(a.GetRH(), v.RH, "RH");
  ExpectSame(a.GetHR(), v.HR, "HR");
  ExpectSame(a.GetE(), v.E, "E");
  ExpectSame(a.GetWP(), v.WP, "WP");
  ExpectSame(a.GetSHR(), v.SHR, "SHR");
  ExpectSame(a.GetSWP(), v.SWP, "SWP");
  ExpectSame(a.GetDensity(), v.Density, "Density");
}

// States below and above 0 °C, dry and near saturation, at sea level and at
// about 1000, 1500 and 2000 m.
const struct {
  double t, rh, B;
} kStates[] = {{-15, 0.6, 101325}, {-5, 0.9, 101325}, {0.5, 0.95, 101325}, {10, 0.7, 89876},
               {20, 0.5, 101325},  {26, 0.55, 101000}, {27, 0.98, 101325}, {35, 0.4, 84556},
               {45, 0.2, 79495},   {50, 0.1, 101325}};

TEST(AirStateFormulas, EverySetterDerivesItsValuesByItsRelations) {
  for (const auto& st : kStates) {
    const Arguments args(st.t, st.rh, st.B);
    for (const SetterCase& c : Setters(args)) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << st.t << " °C " << st.rh << " " << st.B << " Pa");
      CAirState s(101000);
      s.SetB(st.B);
      c.set(s);
      ExpectState(s, c.expect(F::Relations{st.B}));
    }
  }
}

TEST(AirStateFormulas, SetHR_RHRaisesATinyHumidityRatio) {
  CAirState s(101325);
  s.SetHR_RH(0, 0.5);
  const F::Relations r{101325};
  EXPECT_EQ(s.GetHR(), 0.00001);
  ExpectSame(s.GetWP(), r.R2(0.00001), "WP");
}

// The three values of the water/air molar-mass ratio each stay in their places:
// 0.621945 in the pressure relations (Wr, the relative humidity, the vapour
// pressure), 621.98 in R1 and R5, 0.622 in R2, R4 and the enthalpy at a relative
// humidity. The same inputs through relations of different constants differ by
// exactly the constants' ratio.
TEST(AirStateFormulas, EachRelationKeepsItsOwnMolarMassRatio) {
  const double B = 101325, WP = 2000, HR = 10;
  CAirState viaWr(B), viaR1(B);
  viaWr.SetD_WP(25, WP);     // HR = Wr(SWP, WP/SWP) = 621.945·WP/(B − WP)
  viaR1.SetRH_WP(0.5, WP);   // HR = R1(WP) = 621.98·WP/(B − WP)
  EXPECT_NEAR(viaWr.GetHR(), 621.945 * WP / (B - WP), 1e-11);
  EXPECT_NEAR(viaR1.GetHR(), 621.98 * WP / (B - WP), 1e-11);

  CAirState viaPressure(B), viaR2(B);
  viaPressure.SetD_HR(25, HR);  // WP = B·HR/(HR + 621.945)
  viaR2.SetE_HR(50, HR);        // WP = B·HR/(HR + 622)
  EXPECT_NEAR(viaPressure.GetWP(), B * HR / (HR + 621.945), 1e-9);
  EXPECT_NEAR(viaR2.GetWP(), B * HR / (HR + 622), 1e-9);
  EXPECT_NEAR(viaPressure.GetWP() / viaR2.GetWP(), (HR + 622) / (HR + 621.945), 1e-13);

  // The enthalpy of air at a relative humidity takes 0.622 where the humidity
  // ratio at that relative humidity takes 0.621945.
  const double t = 30, rh = 0.6, pw = rh * CalSaturationPressure(t);
  const double moistureAtRH = CalEnthalpyAtRH(B, t, rh) - 1.006 * t;
  const double moistureOfRatio = CalEnthalpy(t, 1000 * CalHumidityRatio(CalSaturationPressure(t), rh, B)) - 1.006 * t;
  EXPECT_NEAR(moistureAtRH, (1.86 * t + 2501) * 0.622 * pw / (B - pw), 1e-10);
  EXPECT_NEAR(moistureAtRH / moistureOfRatio, 0.622 / 0.621945, 1e-12);

  // R4 (saturated enthalpy at the wet bulb) takes 0.622; R5 (psychrometer) 621.98.
  CAirState saturated(B);
  saturated.SetW_HR(20, 5);
  const double ps20 = CalSaturationPressure(20);
  EXPECT_NEAR(saturated.GetE(), 1.006 * 20 + (1.86 * 20 + 2501) * 0.622 * ps20 / (B - ps20), 1e-10);
  CAirState wetBulbAtDryBulb(B);
  wetBulbAtDryBulb.SetD_W(20, 20);  // no depression: HR = (2501 − 2.381·20)·Ws / (1.805·20 + 2501 − 4.186·20)
  const double Ws = 621.98 * ps20 / (B - ps20);
  EXPECT_NEAR(wetBulbAtDryBulb.GetHR(), (2501 - 2.381 * 20) * Ws / (1.805 * 20 + 2501 - 4.186 * 20), 1e-10);
}

TEST(AirStateFormulas, DensityTakes27313AsTheAbsoluteZero) {
  CAirState s(101325);
  s.SetD_HR(0, 0);
  const double pw = 101325.0 / (0.00001 + 621.945) * 0.00001;
  EXPECT_NEAR(s.GetDensity(), (0.00348 * 101325 - 0.00132 * pw) / 273.13, 1e-13);
}

}  // namespace
