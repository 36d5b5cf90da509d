// The design climate that the catalogue's lookups read: the open project's
// values while it lives, the defaults before and after.
#include <gtest/gtest.h>

#include <memory>

#include "DesignClimate.h"
#include "Project.h"

namespace {

TEST(DesignClimateTest, FollowsTheOpenProjectAndFallsBackWhenItIsGone) {
  auto pProject = std::make_unique<CProject>();
  pProject->m_dbSummerDry = 95;  // °F
  pProject->m_dbSummeryWet = 75.2;
  pProject->m_dbWinterDry = 23;
  pProject->m_dbWinterWet = 21.2;
  pProject->m_dbCoolInletWaterTempature = 86;
  pProject->m_szAltitude = L"1500";
  pProject->m_szPress = L"98503";

  SDesignClimate climate = GetDesignClimate();
  EXPECT_TRUE(climate.bProject);
  EXPECT_DOUBLE_EQ(climate.dbAltitude, 1500);
  EXPECT_DOUBLE_EQ(climate.dbCoolInletWater, 86);
  struct Case {
    double SDesignClimate::*pField;
    double dbCelsius;
  };
  for (const Case& c : {Case{&SDesignClimate::dbSummerDry, 35}, Case{&SDesignClimate::dbSummerWet, 24},
                        Case{&SDesignClimate::dbWinterDry, -5}, Case{&SDesignClimate::dbWinterWet, -6}})
    EXPECT_NEAR(DesignCelsius(c.pField), c.dbCelsius, 1e-9);
  // The project's pressure is the standard one, and asking settles its text.
  EXPECT_DOUBLE_EQ(GetDesignPressure(), 101325);
  EXPECT_EQ(pProject->m_szPress, CString(L"101325"));

  pProject.reset();
  climate = GetDesignClimate();
  EXPECT_FALSE(climate.bProject);
  EXPECT_DOUBLE_EQ(DesignCelsius(&SDesignClimate::dbSummerDry), 0);
  EXPECT_DOUBLE_EQ(GetDesignPressure(), 101325);
}

}  // namespace
