// The design-condition blocks of the indoor selection: temperatures taken in
// °F and kept in °C, and the enthalpy at the project's pressure.
#include <gtest/gtest.h>

#include "AirState.h"
#include "AutoSelectIndoorUnit.h"

namespace {

CString Fixed2(double dbValue) {
  CString szText;
  szText.Format(L"%.2f", dbValue);
  return szText;
}

// The project's pressure is always 101325 Pa.
double EnthalpyAtRH(double dbDry, double dbRH) {
  CAirState air(101325);
  air.SetD_RH(dbDry, dbRH);
  return air.GetE();
}

TEST(DesignBlocks, CoolingBlock) {
  COOLPARA para;
  para.Set(L"80.6", L"50", L"66.2", L"3.2", L"2.1", 10, 1, 0);
  EXPECT_EQ(para.m_szDryBulb, CString(L"27.00"));
  EXPECT_EQ(para.m_szRH, CString(L"50"));
  EXPECT_EQ(para.m_szWetBulb, CString(L"19.00"));
  EXPECT_EQ(para.m_szEnthalpy, Fixed2(EnthalpyAtRH(27, 0.5)));
  EXPECT_EQ(para.m_szRequiredTotal, CString(L"3.2"));
  EXPECT_EQ(para.m_szRequiredSensible, CString(L"2.1"));
  EXPECT_EQ(para.m_dbSafety, 10.0);
  EXPECT_EQ(para.m_bCheckTotal, 1);
  EXPECT_EQ(para.m_bCheckSensible, 0);

  // The enthalpy follows the humidity text, not the wet bulb.
  COOLPARA wetter;
  wetter.Set(L"80.6", L"50", L"60", L"3.2", L"2.1", 10, 1, 0);
  EXPECT_EQ(wetter.m_szEnthalpy, para.m_szEnthalpy);
  EXPECT_EQ(wetter.m_szWetBulb, Fixed2((60 - 32) / 1.8));
  COOLPARA moister;
  moister.Set(L"80.6", L"60", L"66.2", L"3.2", L"2.1", 10, 1, 0);
  EXPECT_EQ(moister.m_szEnthalpy, Fixed2(EnthalpyAtRH(27, 0.6)));
  EXPECT_NE(moister.m_szEnthalpy, para.m_szEnthalpy);

  COOLPARA copy;
  copy = para;
  EXPECT_EQ(copy.m_szEnthalpy, para.m_szEnthalpy);
  EXPECT_EQ(copy.m_bCheckTotal, 1);
}

TEST(DesignBlocks, HeatingBlock) {
  HEATPARA para;
  para.Set(L"68", L"4.5", 5, 44.6, 42.8);  // 20 °C indoors; 7 °C and 6 °C outdoors
  EXPECT_EQ(para.m_szDryBulb, CString(L"20.00"));
  EXPECT_EQ(para.m_szRequired, CString(L"4.5"));
  EXPECT_NEAR(para.m_dbOutdoorDryBulb, 7.0, 1e-9);
  EXPECT_NEAR(para.m_dbOutdoorWetBulb, 6.0, 1e-9);
  CAirState air(101325);
  air.SetD_W(para.m_dbOutdoorDryBulb, para.m_dbOutdoorWetBulb);
  EXPECT_DOUBLE_EQ(para.m_dbOutdoorEnthalpy, air.GetE());
  EXPECT_EQ(para.m_dbSafety, 5.0);
}

}  // namespace
