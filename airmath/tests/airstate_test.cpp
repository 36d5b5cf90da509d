// CAirState setters against the ASHRAE formulas (ashrae_reference.h).
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <functional>

#include "AirState.h"
#include "ashrae_reference.h"

namespace {

TEST(AirState, DefaultStateIs20DegreesAt50Percent) {
  CAirState s;
  EXPECT_EQ(s.GetB(), 101000);
  EXPECT_EQ(s.GetD(), 20);
  EXPECT_EQ(s.GetRH(), 0.5);
  const ashrae::State ref(20, 0.5, 101000);
  EXPECT_NEAR(s.GetHR(), ref.W * 1000, 1e-3);
}

// Largest deviations of one setter's readbacks from the reference state. They
// follow from the relations each setter is built on: the constants 0.622 and
// 621.98 beside 0.621945 (a few 1e-3 g/kg), the two-range dew-point fit (0.2 K),
// the wet bulb taken as saturated air of equal enthalpy (up to 0.3 K, growing with
// the wet-bulb depression) and, for the setters given a wet bulb, the psychrometer
// equations without the 1.006 factor (up to about 1 K of dry bulb at a 26 K
// depression). Values a setter is given come back exactly.
struct SetterCase {
  const char* name;
  std::function<void(CAirState&, const ashrae::State&)> set;
  double dryBulb, rh, hr, enthalpy, dew, wetBulb;
  bool aboveFreezingOnly;
};

using A = CAirState;
using S = ashrae::State;
const double X = 1e-12;  // stored as given

const SetterCase kSetters[] = {
    {"D_RH", [](A& a, const S& s) { a.SetD_RH(s.t, s.rh); }, X, X, 1e-4, 1e-3, 0.2, 0.3, false},
    {"D_HR", [](A& a, const S& s) { a.SetD_HR(s.t, s.W * 1000); }, X, 1e-6, X, 1e-6, 0.2, 0.3, false},
    {"D_Dew", [](A& a, const S& s) { a.SetD_Dew(s.t, s.dew); }, X, 1e-6, 1e-4, 1e-3, X, 0.3, false},
    {"D_E", [](A& a, const S& s) { a.SetD_E(s.t, s.h); }, X, 1e-6, 1e-4, X, 0.2, 0.3, false},
    {"D_WP", [](A& a, const S& s) { a.SetD_WP(s.t, s.pw); }, X, 1e-6, 1e-4, 1e-6, 0.2, 0.3, false},
    // The psychrometer equation has over-water coefficients; below 0 °C see its own test.
    {"D_W", [](A& a, const S& s) { a.SetD_W(s.t, s.wb); }, X, 0.003, 0.08, 0.2, 0.6, X, true},
    {"W_RH", [](A& a, const S& s) { a.SetW_RH(s.wb, s.rh); }, 0.7, X, 0.3, 1.4, 0.35, X, false},
    {"W_HR", [](A& a, const S& s) { a.SetW_HR(s.wb, s.W * 1000); }, 1.4, 0.015, X, 1.4, 0.2, X, false},
    {"W_WP", [](A& a, const S& s) { a.SetW_WP(s.wb, s.pw); }, 1.4, 0.015, 0.003, 1.4, 0.2, X, false},
    {"W_Dew", [](A& a, const S& s) { a.SetW_Dew(s.wb, s.dew); }, 1.2, 0.017, 0.003, 1.2, X, X, false},
    {"E_Dew", [](A& a, const S& s) { a.SetE_Dew(s.h, s.dew); }, 0.006, 4e-4, 0.003, X, X, 0.3, false},
    {"E_HR", [](A& a, const S& s) { a.SetE_HR(s.h, s.W * 1000); }, 1e-9, 1e-4, X, X, 0.2, 0.3, false},
    {"E_WP", [](A& a, const S& s) { a.SetE_WP(s.h, s.pw); }, 0.006, 4e-4, 0.003, X, 0.2, 0.3, false},
    {"RH_Dew", [](A& a, const S& s) { a.SetRH_Dew(s.rh, s.dew); }, 1e-4, X, 0.003, 0.006, X, 0.3, false},
    {"RH_WP", [](A& a, const S& s) { a.SetRH_WP(s.rh, s.pw); }, 1e-4, X, 0.003, 0.006, 0.2, 0.3, false},
    {"RH_E", [](A& a, const S& s) { a.SetRH_E(s.rh, s.h); }, 0.002, X, 1e-3, X, 0.2, 0.3, false},
    {"HR_RH", [](A& a, const S& s) { a.SetHR_RH(s.W * 1000, s.rh); }, 0.003, X, X, 0.003, 0.2, 0.3, false},
};

TEST(AirState, EverySetterAgreesWithTheReferenceStates) {
  for (const auto& c : ashrae::kStates) {
    const ashrae::State ref(c.t, c.rh, c.p);
    for (const auto& sc : kSetters) {
      if (sc.aboveFreezingOnly && c.t <= 0) continue;
      SCOPED_TRACE(testing::Message() << sc.name << " at " << c.t << " °C " << c.rh << " "
                                      << c.p << " Pa");
      CAirState a(101000);
      a.SetB(c.p);
      sc.set(a, ref);
      EXPECT_EQ(a.GetB(), c.p);
      EXPECT_NEAR(a.GetD(), ref.t, sc.dryBulb);
      EXPECT_NEAR(a.GetRH(), ref.rh, sc.rh);
      EXPECT_NEAR(a.GetHR(), ref.W * 1000, sc.hr);
      EXPECT_NEAR(a.GetE(), ref.h, sc.enthalpy);
      EXPECT_NEAR(a.GetDew(), ref.dew, sc.dew);
      EXPECT_NEAR(a.GetW(), ref.wb, sc.wetBulb);
      // Values every setter derives the same way from its D and HR.
      EXPECT_NEAR(a.GetSWP() / ashrae::Pws(a.GetD()), 1.0, 2e-5);
      EXPECT_NEAR(a.GetSHR(), 621.945 * a.GetSWP() / (c.p - a.GetSWP()), 1e-9 * a.GetSHR());
      // The density follows the dry bulb (about 0.35 % per K) within its own 0.2 %.
      EXPECT_NEAR(a.GetDensity() / ref.rho, 1.0, 0.002 + 0.004 * std::fabs(a.GetD() - ref.t));
    }
  }
}

TEST(AirState, DryAndWetBulbBelowFreezing) {
  // Below 0 °C the psychrometer equation keeps its over-water coefficients, which
  // costs about 0.1 g/kg against the ice-bulb equation.
  for (const auto& c : ashrae::kStates) {
    if (c.t > 0) continue;
    SCOPED_TRACE(testing::Message() << c.t << " °C " << c.rh << " " << c.p << " Pa");
    const ashrae::State ref(c.t, c.rh, c.p);
    CAirState a(c.p);
    a.SetD_W(c.t, ref.wb);
    EXPECT_NEAR(a.GetRH(), c.rh, 0.06);
    EXPECT_NEAR(a.GetHR(), ref.W * 1000, 0.13);
  }
}

TEST(AirState, PressureChangeTakesEffectAtTheNextSetter) {
  CAirState a;
  const double seaLevel = a.GetDensity();
  a.SetB(90000);
  EXPECT_EQ(a.GetB(), 90000);
  EXPECT_EQ(a.GetDensity(), seaLevel);
  a.SetD_RH(20, 0.5);
  EXPECT_NEAR(a.GetDensity() / seaLevel, 90000.0 / 101000.0, 0.002);
  EXPECT_NEAR(a.GetDensity() / ashrae::State(20, 0.5, 90000).rho, 1.0, 0.002);
}

TEST(AirState, EdgeStates) {
  CAirState a;
  a.SetHR_RH(0, 0.5);
  EXPECT_EQ(a.GetHR(), 0.00001);
  EXPECT_EQ(a.GetRH(), 0.5);

  a.SetD_W(25, 25);
  EXPECT_NEAR(a.GetRH(), 1.0, 0.005);
  a.SetD_W(25, 27);  // wet bulb above dry bulb: supersaturated, no complaint
  EXPECT_GT(a.GetRH(), 1.0);

  // A relative humidity of 0 makes the saturation pressure infinite; the searches end.
  a.SetRH_Dew(0, 10);
  EXPECT_FALSE(std::isfinite(a.GetD()));
  a.SetRH_WP(0, 1000);
  EXPECT_FALSE(std::isfinite(a.GetD()));
}

TEST(AirState, CopiesCarryAllValues) {
  CAirState a(84556);
  a.SetD_W(31.5, 22.25);
  CAirState b(a);
  CAirState c;
  c = a;
  for (CAirState* x : {&b, &c}) {
    EXPECT_EQ(x->GetB(), a.GetB());
    EXPECT_EQ(x->GetD(), a.GetD());
    EXPECT_EQ(x->GetDew(), a.GetDew());
    EXPECT_EQ(x->GetW(), a.GetW());
    EXPECT_EQ(x->GetRH(), a.GetRH());
    EXPECT_EQ(x->GetHR(), a.GetHR());
    EXPECT_EQ(x->GetE(), a.GetE());
    EXPECT_EQ(x->GetWP(), a.GetWP());
    EXPECT_EQ(x->GetSHR(), a.GetSHR());
    EXPECT_EQ(x->GetSWP(), a.GetSWP());
    EXPECT_EQ(x->GetDensity(), a.GetDensity());
  }
}

TEST(AirState, NoticeTextHasEightLabelledLines) {
  CAirState a(101325);
  a.SetD_RH(26.0, 0.553);
  wchar_t expected[512];
  std::swprintf(expected, 512,
                L"大气压力:|%.0fPa\n干球温度:|%.1f°C\n湿球温度:|%.1f°C\n相对湿度:|%.1f%%\n"
                L"含 湿 量:|%.1fg/kg\n   焓   :|%.1fkJ/kg\n露点温度:|%.1f°C\n密    度:|%.1fkg/m^3",
                a.GetB(), a.GetD(), a.GetW(), a.GetRH() * 100, a.GetHR(), a.GetE(), a.GetDew(),
                a.GetDensity());
  const CString text = a.GetNoticeText();
  EXPECT_EQ(std::wstring(text.GetString()), std::wstring(expected));
  EXPECT_NE(std::wstring(text.GetString()).find(L"101325Pa\n"), std::wstring::npos);
  EXPECT_NE(std::wstring(text.GetString()).find(L"|55.3%\n"), std::wstring::npos);
}

}  // namespace
