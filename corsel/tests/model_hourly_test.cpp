// A system's arrays of the year (the working schedule, the hourly factor and
// the hourly loads from the load library), and the indoor design
// temperatures that the largest share of a system's indoor capacity asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "FindCoolAndHeatIndoorTemp.h"
#include "TestProjectWindow.h"
#include "ModelBuilding.h"
#include "Project.h"
#include "testsupport/TempFolder.h"

namespace {

// ---------------------------------------------------------------------------
// Arrays of the year

TEST(YearArrays, ScheduleOfTheYear2001) {
  auto pSystem = std::make_unique<CUnitSystem>(2);
  const double* pSchedule = pSystem->m_dbWorkScheduleAr;
  double dbSum = 0;
  for (int i = 0; i < YEAR_HOURS; i++) dbSum += pSchedule[i];
  // 261 working days of 9 hours.
  EXPECT_EQ(dbSum, 2349.0);
  const struct {
    int nIndex;
    double dbValue;
  } entries[] = {
      {0, 0.0},                    // 1 January, 00:00
      {7, 0.0},   {8, 1.0},        // Monday 08:00
      {16, 1.0},  {17, 0.0},       // 16:00 is the last working hour
      {4 * 24 + 12, 1.0},          // Friday 5 January
      {5 * 24 + 12, 0.0},          // Saturday 6 January
      {6 * 24 + 12, 0.0},          // Sunday
      {7 * 24 + 8, 1.0},           // Monday 8 January
      {(31 + 28 + 31 + 30 + 31 + 30 + 31) * 24 + 10, 1.0},  // Wednesday 1 August
      {364 * 24 + 9, 1.0},         // Monday 31 December
      {YEAR_HOURS - 1, 0.0},
  };
  for (const auto& e : entries) EXPECT_EQ(pSchedule[e.nIndex], e.dbValue) << e.nIndex;
  for (int i = 120; i <= 143; i++) EXPECT_EQ(pSchedule[i], 0.0) << i;
  for (int i = 0; i < YEAR_HOURS; i++) {
    ASSERT_EQ(pSystem->m_dbHourFactorAr[i], 0.7) << i;
    ASSERT_EQ(pSystem->m_dbHourLoadAr[i], 0.0) << i;
  }
}

// The stand-in load library's documented profile (Heatcalc.h), hour i of day d.
double Profile(double dbPeak, double dbNightShare, double dbPeakHour, double dbSwing, int i) {
  const double kPi = 3.14159265358979323846;
  const int d = i / 24, h = i % 24;
  const double dbDaily = 0.5 + 0.5 * std::cos(2 * kPi * (h - dbPeakHour) / 24);
  const double dbSeason = 1 - dbSwing * (1 - std::cos(2 * kPi * (d - 196) / 365.0)) / 2;
  const bool bWorking = d % 7 < 5 && h >= 8 && h <= 16;
  return dbPeak * dbSeason * dbDaily * (bWorking ? 1.0 : dbNightShare);
}

void ExpectProfile(const CUnitSystem& system, double dbPeak, double dbNightShare, double dbPeakHour, double dbSwing) {
  for (int i = 0; i < YEAR_HOURS; i++)
    ASSERT_NEAR(system.m_dbHourLoadAr[i], Profile(dbPeak, dbNightShare, dbPeakHour, dbSwing, i), 1e-5) << i;
}

class HourlyLoadTest : public testsupport::TempFolderTest {};

TEST_F(HourlyLoadTest, CalculateTakesTheLibrarysProfile) {
  // Tests run in the program folder, where the build puts the library.
  testsupport::ScopedProgramFolder program(std::filesystem::current_path());
  auto pSystem = std::make_unique<CUnitSystem>(2);
  ASSERT_EQ(pSystem->Calculate(12.5f, 0.25f, 15.0f, 0.4f, 1, 2, 3), 1);
  ExpectProfile(*pSystem, 12.5, 0.25, 15, 0.4);
  // The peak: 16 July (day 196, a Monday) at 15:00.
  EXPECT_NEAR(pSystem->m_dbHourLoadAr[196 * 24 + 15], 12.5, 1e-5);

  // A refusal (a negative first value) leaves the loads as they were.
  EXPECT_EQ(pSystem->Calculate(-1, 0.25f, 15, 0.4f, 0, 0, 0), 0);
  ExpectProfile(*pSystem, 12.5, 0.25, 15, 0.4);
  EXPECT_EQ(pSystem->Calculate(NAN, 0, 0, 0, 0, 0, 0), 0);
  ExpectProfile(*pSystem, 12.5, 0.25, 15, 0.4);
}

TEST_F(HourlyLoadTest, WithoutTheLibraryNothingIsComputed) {
  testsupport::ScopedProgramFolder program(Path());
  auto pSystem = std::make_unique<CUnitSystem>(2);
  EXPECT_EQ(pSystem->Calculate(12.5f, 0.25f, 15, 0.4f, 0, 0, 0), 0);
  for (int i = 0; i < YEAR_HOURS; i++) ASSERT_EQ(pSystem->m_dbHourLoadAr[i], 0.0) << i;
  EXPECT_EQ(pSystem->m_dbWorkScheduleAr[8], 1.0);
}

// The library gets the program folder as the file system names it: a long
// folder name with letters beyond ASCII is not cut.
TEST_F(HourlyLoadTest, ProgramFolderReachesTheLibraryWhole) {
  namespace fs = std::filesystem;
  const std::string szPart = "Pr\xC3\xBC" "fung-" + std::string(120, 'x');
  const fs::path folder = Path() / szPart / szPart / szPart;
  ASSERT_GT(folder.string().size(), 360u);
  fs::create_directories(folder);
  fs::copy_file(fs::current_path() / "libHeatcalc.so", folder / "libHeatcalc.so");
  testsupport::ScopedProgramFolder program(folder);
  auto pSystem = std::make_unique<CUnitSystem>(2);
  ASSERT_EQ(pSystem->Calculate(3, 1, 12, 0, 0, 0, 0), 1);
  ExpectProfile(*pSystem, 3, 1, 12, 0);
}

// ---------------------------------------------------------------------------
// Indoor design temperatures

class IndoorTempTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pMain = std::make_unique<TestProjectWindow>();
    m_pProject = std::make_unique<CProject>();
  }
  void TearDown() override {
    m_pProject.reset();
    m_pMain.reset();
  }

  // A system of the project with its outdoor unit.
  CUnitSystem* NewSystem() {
    CUnitSystem* pSystem = AddTestSystem(*m_pProject, L"");
    pSystem->AddEquipmentMap(new COutUnitMap);
    return pSystem;
  }

  // An indoor unit designed for a cooling wet bulb and a heating dry bulb (°F).
  void AddIndoor(CUnitSystem* pSystem, const wchar_t* szCoolWet, const wchar_t* szHeatDry, const wchar_t* szCapacity) {
    auto pUnit = std::make_unique<CUnit>();
    pUnit->m_szCoolWBT = szCoolWet;
    pUnit->m_szHeatDBT = szHeatDry;
    pUnit->m_szModelCapacity = szCapacity;
    auto* pIn = new CInUnitMap;
    pIn->m_pUnit = pUnit.get();
    pSystem->AddEquipmentMap(pIn);
    m_units.push_back(std::move(pUnit));
  }

  std::vector<std::unique_ptr<CUnit>> m_units;  // outlive the nodes
  std::unique_ptr<TestProjectWindow> m_pMain;  // the main window's answers, without a window
  std::unique_ptr<CProject> m_pProject;
};

TEST_F(IndoorTempTest, TheLargestShareOfCapacityDecides) {
  const struct {
    const char* szCase;
    std::vector<std::vector<const wchar_t*>> units;  // cooling, heating, capacity
    double dbCool, dbHeat;
  } cases[] = {
      {"weights add up", {{L"66.2", L"68", L"28"}, {L"66.2", L"70", L"28"}, {L"64.4", L"70", L"50"}}, 66.2, 70},
      {"a tie keeps the first", {{L"64.4", L"68", L"30"}, {L"66.2", L"70", L"30"}}, 64.4, 68},
      {"within 0.0001 is one case", {{L"66.20005", L"68", L"20"}, {L"66.2", L"70", L"20"}, {L"64", L"70", L"30"}},
       66.20005, 70},
      {"fractions", {{L"62.6", L"71.6", L"2.8"}, {L"64.4", L"71.6", L"2.5"}}, 62.6, 71.6},
      // Capacities are not stored in the project file: without any the
      // project's indoor design values apply.
      {"no capacity", {{L"60", L"65", L""}, {L"61", L"66", L""}}, 19 * 1.8 + 32, 20 * 1.8 + 32},
      {"no indoor unit", {}, 19 * 1.8 + 32, 20 * 1.8 + 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szCase);
    CUnitSystem* pSystem = NewSystem();
    for (const auto& u : c.units) AddIndoor(pSystem, u[0], u[1], u[2]);
    CFindCoolAndHeatIndoorTemp find(pSystem);
    EXPECT_EQ(find.GetCoolWetTemp(), 0.0);
    EXPECT_EQ(find.GetHeatDryTemp(), 0.0);
    find.Calculate();
    EXPECT_NEAR(find.GetCoolWetTemp(), c.dbCool, 1e-9);
    EXPECT_NEAR(find.GetHeatDryTemp(), c.dbHeat, 1e-9);
  }
}

TEST_F(IndoorTempTest, NullSystemLeavesZero) {
  CFindCoolAndHeatIndoorTemp find(nullptr);
  find.Calculate();
  EXPECT_EQ(find.GetCoolWetTemp(), 0.0);
  EXPECT_EQ(find.GetHeatDryTemp(), 0.0);
}

}  // namespace
