// The project record: defaults, floors, systems, pressure and design
// conditions, the queries over the systems, the save request to the host, and
// the temporary folder under hostile project names. (Emptying a project with
// its pages and diagrams open is a test of the controller page's folder.)
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "FileTools.h"
#include "ProductCatalogue.h"
#include "Project.h"
#include "SunRadiation.h"
#include "TestCatalogue.h"
#include "afxwin.h"
#include "atltime.h"
#include "testsupport/TempFolder.h"
#include "win/paths.h"

namespace {

// Numbers and texts are held in two tables so that one loop checks each kind. Flags, modes and
// counts are widened to double, which holds such small integers exactly, and szField only serves
// to name the row that fails.
TEST(ProjectRecord, NewProjectDefaults) {
  const CTime before = CTime::GetCurrentTime();
  CProject project;
  // Building a project already makes it the current one: nothing between the constructor and this
  // check sets g_pProject.
  EXPECT_EQ(g_pProject, &project);
  const struct {
    const char* szField;
    double dbValue, dbExpected;
  } numbers[] = {
      {"m_nDrawMode", double(project.m_nDrawMode), 0},
      {"m_nLabelLoad", double(project.m_nLabelLoad), 1},
      {"m_bShowRoomLabel", double(project.m_bShowRoomLabel), 0},
      {"m_nSelection", double(project.m_nSelection), 1},
      {"m_nLoadCalculation", double(project.m_nLoadCalculation), 1},
      {"m_nSelectByCoolOrHeat", double(project.m_nSelectByCoolOrHeat), 0},
      {"step marks", double(project.m_bLoad + project.m_bSelect + project.m_bIUGroup + project.m_bOUSelect +
                            project.m_bPipeDraw + project.m_bControlSelct + project.m_bElectricDraw + project.m_bResult +
                            project.m_bEnd),
       0},
      {"m_nUnitMode", double(project.m_nUnitMode), 0},
      {"m_nUnit_Load", double(project.m_nUnit_Load), 1},
      {"m_nUnit_Length", double(project.m_nUnit_Length), 1},
      {"m_nUnit_Temp", double(project.m_nUnit_Temp), 1},
      {"m_nUnit_Dim", double(project.m_nUnit_Dim), 1},
      {"m_nUnit_Weight", double(project.m_nUnit_Weight), 1},
      {"m_nUnit_Pipe", double(project.m_nUnit_Pipe), 1},
      {"m_nUnit_AirFlowRate", double(project.m_nUnit_AirFlowRate), 2},
      {"m_nUnit_Pressure", double(project.m_nUnit_Pressure), 1},
      {"m_nUnit_WaterFlowRate", double(project.m_nUnit_WaterFlowRate), 3},
      {"m_nHumidity", double(project.m_nHumidity), 0},
      {"m_bManualCalAhu", double(project.m_bManualCalAhu), 0},
      // Design temperatures in °F: 27, 19, 20, 18, 35, 24, 7, 6, 30 and 20 °C.
      {"m_dbCoolTemp", project.m_dbCoolTemp, 27 * 1.8 + 32},
      {"m_dbCoolWet", project.m_dbCoolWet, 19 * 1.8 + 32},
      {"m_dbHeatTemp", project.m_dbHeatTemp, 20 * 1.8 + 32},
      {"m_dbHeatWet", project.m_dbHeatWet, 18 * 1.8 + 32},
      {"m_dbSummerDry", project.m_dbSummerDry, 35 * 1.8 + 32},
      {"m_dbSummeryWet", project.m_dbSummeryWet, 24 * 1.8 + 32},
      {"m_dbWinterDry", project.m_dbWinterDry, 7 * 1.8 + 32},
      {"m_dbWinterWet", project.m_dbWinterWet, 6 * 1.8 + 32},
      {"m_dbCoolInletWaterTempature", project.m_dbCoolInletWaterTempature, 30 * 1.8 + 32},
      {"m_dbHeatInletWaterTempature", project.m_dbHeatInletWaterTempature, 20 * 1.8 + 32},
      {"m_dbCoolWaterFlowRate", project.m_dbCoolWaterFlowRate, 45},
      {"m_dbHeatWaterFlowRate", project.m_dbHeatWaterFlowRate, 45},
      {"relative humidities", project.m_dbCoolRH + project.m_dbSummeryRH + project.m_dbWinterRH, 0},
      {"m_bPrintPrice", double(project.m_bPrintPrice), 1},
      {"m_dbPriceRatio", project.m_dbPriceRatio, 1.0},
  };
  // The tolerance takes up rounding in the °F products, such as 27 * 1.8 + 32 = 80.6. The rows
  // "step marks" and "relative humidities" compare sums, so a failure there names the group and
  // not the single field.
  for (const auto& n : numbers) EXPECT_NEAR(n.dbValue, n.dbExpected, 1e-9) << n.szField;
  const struct {
    const char* szField;
    CString szValue;
    const wchar_t* szExpected;
  } texts[] = {
      {"m_szPress", project.m_szPress, L"98503"},
      {"m_szVelocity", project.m_szVelocity, L"0.7"},
      {"m_szLongitude", project.m_szLongitude, L"113"},
      {"m_szLatitude", project.m_szLatitude, L"23"},
      {"m_szAltitude", project.m_szAltitude, L"0"},
      {"m_szIndoorUnitPrefix", project.m_szIndoorUnitPrefix, L"IDU"},
      {"m_szOutdoorUnitPrefix", project.m_szOutdoorUnitPrefix, L"ODU"},
      {"m_szRoomPrefix", project.m_szRoomPrefix, L"ROOM"},
      {"m_szSystemNamePrefix", project.m_szSystemNamePrefix, L"System"},
      {"m_szProjectName", project.m_szProjectName, L""},
      {"m_szProjectFilePath", project.m_szProjectFilePath, L""},
      {"m_szCountry", project.m_szCountry, L""},
  };
  // m_szPress is read as a field on purpose. GetPress would overwrite the 98503 with 101325, as
  // the pressure test below shows.
  for (const auto& t : texts) EXPECT_EQ(t.szValue, CString(t.szExpected)) << t.szField;
  EXPECT_NE(project.m_pSunRadiation, nullptr);
  // The time was taken before the constructor ran, so it is a lower bound for the project's date.
  // CTime counts whole seconds, so both are often equal and the check has to accept that.
  EXPECT_GE(project.m_Date.GetTime(), before.GetTime());
  // This has to stop the test on failure, because the lines below index the array up to element 4.
  ASSERT_EQ(project.m_ArrayWallStruct.GetSize(), 5);
  EXPECT_DOUBLE_EQ(project.m_ArrayWallStruct[0].conductivity, 8.7);
  EXPECT_DOUBLE_EQ(project.m_ArrayWallStruct[3].thickness, 0.24);
  EXPECT_DOUBLE_EQ(project.m_ArrayWallStruct[3].specificHeat, 0.8792);
  EXPECT_DOUBLE_EQ(project.m_ArrayWallStruct[4].conductivity, 18.3);
  // None of the three counts can be negative, so a sum of 0 means that floors, systems and row
  // data are all empty.
  EXPECT_EQ(project.GetFloorCount() + project.m_ArrayUnitSystem.GetSize() + project.m_ListRowData.GetCount(), 0);
}

// The sun model works in °C; the project holds its outdoor temperatures in °F.
TEST(ProjectRecord, SunModelOfTheSite) {
  CProject project;
  // The constructor has already built the model, with no call of InitSunRadiation here. The
  // default outdoor temperature of 95 °F arrives as (95 - 32) / 1.8 = 35 °C, and the latitude is
  // the number in the text "23".
  EXPECT_DOUBLE_EQ(project.m_pSunRadiation->designDryBulb, 35);
  EXPECT_DOUBLE_EQ(project.m_pSunRadiation->latitude, 23);
  project.m_szLatitude = L"40.5";
  // A text without a number is accepted and counts as 0, which the longitude check below expects.
  project.m_szLongitude = L"abc";
  project.m_dbSummerDry = 86;  // 30 °C
  // The edited fields reach the model through this call. The checks then fetch m_pSunRadiation
  // from the project again instead of using a pointer kept from before.
  project.InitSunRadiation();
  ASSERT_NE(project.m_pSunRadiation, nullptr);
  EXPECT_DOUBLE_EQ(project.m_pSunRadiation->latitude, 40.5);
  EXPECT_DOUBLE_EQ(project.m_pSunRadiation->longitude, 0);
  EXPECT_NEAR(project.m_pSunRadiation->designDryBulb, 30, 1e-9);
  // The daily mean is set to the same value as the design temperature: (86 - 32) / 1.8 = 30 °C for
  // both.
  EXPECT_NEAR(project.m_pSunRadiation->dailyMeanTemperature, 30, 1e-9);
}

// SetPress stores whatever text it gets, while GetPress answers 101325 and writes that back into
// the field. One project serves all four texts, so each SetPress also has to replace the 101325
// left by the round before.
TEST(ProjectRecord, PressureIsAlwaysTheStandardOne) {
  CProject project;
  for (const wchar_t* szPress : {L"98503", L"90000", L"", L"abc"}) {
    project.SetPress(szPress);
    // The field must be checked before GetPress is called, because that call changes it.
    EXPECT_EQ(project.m_szPress, CString(szPress));
    EXPECT_EQ(project.GetPress(), CString(L"101325"));
    EXPECT_EQ(project.m_szPress, CString(L"101325"));
  }
}

TEST(ProjectRecord, FloorsAreNumberedNamedAndSorted) {
  CProject project;
  // Floors are added to the array directly and not through AddFloor, so that name and number can
  // be chosen freely and may disagree.
  auto addNamed = [&](const wchar_t* szName, int nNo) {
    auto* pFloor = new CFloor;
    pFloor->m_szName = szName;
    pFloor->m_nFloorNo = nNo;
    project.m_ArrayFloor.Add(pFloor);
  };
  addNamed(L"Floor1", 1);
  addNamed(L"Floor3", 3);
  addNamed(L"Roof", 2);  // a floor named otherwise never blocks a number
  // The check goes by the name "Floor" plus number, not by m_nFloorNo: Roof carries number 2, yet
  // 2 is reported as free.
  EXPECT_EQ(project.IsHavFloorNo(1), 1);
  EXPECT_EQ(project.IsHavFloorNo(2), 0);
  // AddFloor fills the lowest gap and appends the floor at the end. With Floor1 and Floor3 present
  // it makes Floor2 at index 3; the next call finds 1, 2 and 3 taken and makes Floor4.
  project.AddFloor();
  ASSERT_EQ(project.GetFloorCount(), 4);
  EXPECT_EQ(project.GetFloor(3)->m_szName, CString(L"Floor2"));
  EXPECT_EQ(project.GetFloor(3)->m_nFloorNo, 2);
  project.AddFloor();
  EXPECT_EQ(project.GetFloor(4)->m_szName, CString(L"Floor4"));

  project.SortFloorName();
  std::vector<int> numbers;
  for (int i = 0; i < project.GetFloorCount(); i++) numbers.push_back(project.GetFloor(i)->m_nFloorNo);
  // Despite its name, SortFloorName orders by m_nFloorNo: 1, 3, 2, 2, 4 becomes 1, 2, 2, 3, 4.
  // Sorting by name would put Roof last and give 1, 2, 3, 4, 2. Which of the two floors numbered 2
  // comes first is not checked.
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 2, 3, 4}));

  EXPECT_EQ(project.GetFloor(L"Floor3")->m_nFloorNo, 3);
  // The lookup is case-sensitive and answers null when no floor has the name, so callers must test
  // the result before using it.
  EXPECT_EQ(project.GetFloor(L"floor3"), nullptr);
  project.DelFloor(L"Floor3");
  EXPECT_EQ(project.GetFloor(L"Floor3"), nullptr);
  project.DelFloor(L"Cellar");  // nothing
  EXPECT_EQ(project.GetFloorCount(), 4);
  // The pointer has to be fetched before the removal; afterwards the project no longer leads to
  // this floor.
  CFloor* pTaken = project.GetFloor(0);
  project.DelFloor(0);  // taken out, not deleted
  // Removal by index hands the floor over to the caller, so the test must free it. As a later
  // local, the owner goes before the project does.
  std::unique_ptr<CFloor> owner(pTaken);
  EXPECT_EQ(project.GetFloorCount(), 3);
  EXPECT_NE(project.GetFloor(0), pTaken);
  // Only indexes 0 to 2 exist now. An index past the end is ignored and the count stays at 3.
  project.DelFloor(7);
  EXPECT_EQ(project.GetFloorCount(), 3);
}

// The project's conditions are written as texts into each indoor node and into the unit record
// behind it. Three nodes cover the cases: one that follows the project, one that overrides it and
// one without a unit record.
TEST(ProjectRecord, DesignConditionsReachTheIndoorUnits) {
  CProject project;
  project.m_dbCoolTemp = 78.8;
  project.m_dbCoolWet = 66.2;
  project.m_dbCoolRH = 50;
  project.m_dbHeatTemp = 70;
  auto* pSystem = new CUnitSystem(2);
  project.m_ArrayUnitSystem.Add(pSystem);
  CUnit followUnit, ownUnit;
  ownUnit.m_szCoolDBT = L"75";
  auto* pFollow = new CInUnitMap;
  pFollow->m_pUnit = &followUnit;
  auto* pOwn = new CInUnitMap;
  pOwn->m_pUnit = &ownUnit;
  // With this mark set the node keeps its own design values, and the update must leave both the
  // node and its unit alone.
  pOwn->m_bCheckOverrideProjectDesignPara = 1;
  auto* pBare = new CInUnitMap;  // no unit record: only the node's texts
  // The list type is spelled out because the pointers have different classes and share only the
  // base. The outdoor node comes first, so the update has to pass over equipment that is not an
  // indoor unit.
  for (CEquipmentMap* pNode : std::initializer_list<CEquipmentMap*>{new COutUnitMap, pFollow, pOwn, pBare})
    pSystem->AddEquipmentMap(pNode);

  project.UpdateAllDesignConditionsToEveryInUnit();
  // Joining the four texts with bars checks them in one comparison and still shows which field is
  // wrong. Numbers are written without trailing zeros: 78.8 gives "78.8" and 70 gives "70".
  EXPECT_EQ(pFollow->m_szCoolDryTemp + L"|" + pFollow->m_szCoolWetTemp + L"|" + pFollow->m_szCoolRH + L"|" +
                pFollow->m_szHeatDryTemp,
            CString(L"78.8|66.2|50|70"));
  EXPECT_EQ(followUnit.m_szCoolDBT + L"|" + followUnit.m_szCoolWBT + L"|" + followUnit.m_szCoolRH + L"|" +
                followUnit.m_szHeatDBT,
            CString(L"78.8|66.2|50|70"));
  EXPECT_EQ(ownUnit.m_szCoolDBT, CString(L"75"));
  // The node's own texts were never filled, so being empty still proves that the update wrote
  // nothing here.
  EXPECT_TRUE(pOwn->m_szCoolDryTemp.IsEmpty());
  EXPECT_EQ(pBare->m_szHeatDryTemp, CString(L"70"));
}

TEST(ProjectRecord, IndoorUnitsCountedOverAllSystems) {
  CProject project;
  // The index under test runs through the systems in the order they were added and counts indoor
  // units only. The outdoor nodes and the CMP2Map nodes placed between them must not shift it.
  CInUnitMap* arIn[3] = {new CInUnitMap, new CInUnitMap, new CInUnitMap};
  auto* pFirst = new CUnitSystem(2);
  auto* pSecond = new CUnitSystem(2);
  project.m_ArrayUnitSystem.Add(pFirst);
  project.m_ArrayUnitSystem.Add(pSecond);
  for (CEquipmentMap* pNode : std::initializer_list<CEquipmentMap*>{new COutUnitMap, arIn[0], new CMP2Map, arIn[1]})
    pFirst->AddEquipmentMap(pNode);
  for (CEquipmentMap* pNode : std::initializer_list<CEquipmentMap*>{new COutUnitMap, new CMP2Map, arIn[2]})
    pSecond->AddEquipmentMap(pNode);
  // Index 2 shows the step into the second system: the first holds two indoor units, so 2 means
  // the first one of the next system. Indexes outside 0 to 2 give null.
  const struct {
    int n;
    CInUnitMap* pExpected;
  } cases[] = {{0, arIn[0]}, {1, arIn[1]}, {2, arIn[2]}, {3, nullptr}, {-1, nullptr}};
  for (const auto& c : cases) EXPECT_EQ(project.GetIUAtProject(c.n), c.pExpected) << c.n;
  EXPECT_EQ(project.GetNoIUAtProject(arIn[2]), 2);
  CInUnitMap stranger;
  // A unit that belongs to no system gets the number of units less one: 3 - 1 = 2 here and 0 - 1 =
  // -1 in the empty project below. The result therefore does not prove that the unit was found.
  EXPECT_EQ(project.GetNoIUAtProject(&stranger), 2);
  CProject empty;
  EXPECT_EQ(empty.GetNoIUAtProject(&stranger), -1);
}

TEST(ProjectRecord, WaterSourceSystems) {
  // The catalogue is built before the project and so outlives it. IsHaveWSeries finds the record
  // in it by the name of a system's outdoor unit.
  TestCatalogue catalogue;
  CIndexContent& water = catalogue.Add(L"Water outdoor", L"", L"", L"");
  water.m_szInOrOut = L"OUT";
  water.m_szIsWSeries = L"yes";
  CProject project;
  auto* pSystem = new CUnitSystem(2);
  project.m_ArrayUnitSystem.Add(pSystem);
  // The catalogue already holds a water record, but the system names no outdoor product yet, so
  // the record alone does not count.
  EXPECT_EQ(project.IsHaveWSeries(), 0);
  pSystem->m_OutUnit.m_szProductName = L"Water outdoor";
  EXPECT_EQ(project.IsHaveWSeries(), 1);
  pSystem->m_OutUnit.m_szPrefix = L"W";  // an outdoor record matches its prefix too
  EXPECT_EQ(project.IsHaveWSeries(), 0);
}

// The host's main window answers the save request.
class CHostWindow : public CWnd {
 public:
  // Adding both parameters to a running sum lets the test see afterwards that the request carried
  // zeros, without storing each message.
  LRESULT OnSaveNow(WPARAM wParam, LPARAM lParam) {
    m_nSaves++;
    m_nParameters += static_cast<int>(wParam) + static_cast<int>(lParam);
    return 1;
  }
  int m_nSaves = 0;
  int m_nParameters = 0;
  DECLARE_MESSAGE_MAP()
};

// The map binds the message number WM_USER + 100 to the handler. SaveProject has to send the same
// number, or the request would not reach OnSaveNow.
BEGIN_MESSAGE_MAP(CHostWindow, CWnd)
  ON_MESSAGE(WM_USER + 100, &CHostWindow::OnSaveNow)
END_MESSAGE_MAP()

TEST(ProjectRecord, SaveAsksTheHost) {
  CProject project;
  project.SaveProject();  // no host window: nothing happens
  CWinApp app(L"Selection");
  CHostWindow host;
  // The message needs a real window to go to, so the test stops if none can be made. A popup
  // without a parent is enough; it is not shown.
  ASSERT_TRUE(host.CreateEx(0, nullptr, L"Host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  app.m_pMainWnd = &host;
  project.SaveProject();
  // No message loop runs between the call and this check, so the request has to be handled before
  // SaveProject returns.
  EXPECT_EQ(host.m_nSaves, 1);
  EXPECT_EQ(host.m_nParameters, 0);
  // The application's pointer is cleared first, so that it does not refer to a window that is
  // already destroyed.
  app.m_pMainWnd = nullptr;
  host.DestroyWindow();
}

// A program folder of its own with sentinel folders and files inside and beside it.
class ProjectTempFolder : public ::testing::Test {
 protected:
  // The sentinels lie where hostile names would lead. Seen from program/TEMP, "../victim" is
  // program/victim and "../../victim" is the victim folder beside the program. TEMP itself starts
  // out empty.
  void SetUp() override {
    m_root.Write("victim/keep.txt", "keep");
    m_root.Write("program/keep.txt", "keep");
    m_root.Write("program/victim/keep.txt", "keep");
    m_root.MakeFolder("program/TEMP");
    m_pProgram = std::make_unique<testsupport::ScopedProgramFolder>(m_root.Native("program"));
  }

  bool SentinelsSurvive() const {
    return m_root.Exists("victim/keep.txt") && m_root.Exists("program/keep.txt") &&
           m_root.Exists("program/victim/keep.txt");
  }

  // The order of these two members matters: they are destroyed in reverse, so the program folder
  // setting ends before the folder it points to goes.
  testsupport::TempFolder m_root;
  std::unique_ptr<testsupport::ScopedProgramFolder> m_pProgram;
};

// Each separator or reserved character becomes an underscore and the name follows the prefix
// TEMP_. In "C:\victim" both the colon and the backslash are replaced, giving TEMP_C__victim. Dots
// may stay, because without separators they are ordinary characters of one folder name.
TEST_F(ProjectTempFolder, HostileProjectNamesStayInsideTemp) {
  const struct {
    const wchar_t* szName;
    const wchar_t* szFolder;  // null: a time stamp names the folder, beside TEMP
  } cases[] = {
      {L"Tower A", L"TEMP_Tower A"},
      {L"..\\..\\victim", L"TEMP_.._.._victim"},
      {L"../../victim", L"TEMP_.._.._victim"},
      {L"../victim", L"TEMP_.._victim"},
      {L"/victim", L"TEMP__victim"},
      {L"C:\\victim", L"TEMP_C__victim"},
      {L"a*b?c\"d<e>f|g", L"TEMP_a_b_c_d_e_f_g"},
      {L"..", nullptr},
      {L".", nullptr},
      {L"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CStringA(c.szName).GetString());
    CProject project;
    project.m_szProjectName = c.szName;
    ASSERT_TRUE(project.createProjectTempFolder());
    // Named projects go inside the program's TEMP folder, unnamed ones into
    // the program folder itself.
    const CString szParent = FilePath() + (c.szFolder != nullptr ? L"\\TEMP\\" : L"\\");
    // The leaf is cut off by the length of the parent, so the test cannot go on with a path that
    // starts differently.
    ASSERT_EQ(project.m_szTempFolder.Left(szParent.GetLength()), szParent);
    const CString szLeaf = project.m_szTempFolder.Mid(szParent.GetLength());
    // With no backslash left, the folder lies directly below its parent, whatever the project name
    // held.
    EXPECT_EQ(szLeaf.Find(L'\\'), -1);
    if (c.szFolder != nullptr) {
      EXPECT_EQ(szLeaf, CString(c.szFolder));
    } else {
      // The time stamp cannot be foretold, so only the prefix and the presence of something after
      // it are checked. The names "." and ".." take this path just as the empty name does.
      EXPECT_EQ(szLeaf.Left(5), CString(L"TEMP_"));
      EXPECT_GT(szLeaf.GetLength(), 5);
    }
    EXPECT_TRUE(FolderIsExist(project.m_szTempFolder));
    EXPECT_TRUE(SentinelsSurvive());
  }
}

TEST_F(ProjectTempFolder, FolderIsMadeAfreshAndKeptWhenItCannotBeMade) {
  CProject project;
  project.m_szProjectName = L"Tower";
  m_root.Write("program/TEMP/TEMP_Tower/old/stale.txt", "x");
  // The first request makes the folder and clears out what an earlier run left under the same
  // name, here old/stale.txt.
  EXPECT_EQ(project.getProjectTempFolder(), FilePath() + L"\\TEMP\\TEMP_Tower");
  EXPECT_FALSE(m_root.Exists("program/TEMP/TEMP_Tower/old"));
  EXPECT_TRUE(m_root.Exists("program/TEMP/TEMP_Tower"));
  // This file is a marker: a second request that emptied the folder again would remove it.
  m_root.Write("program/TEMP/TEMP_Tower/new.txt", "x");
  EXPECT_EQ(project.getProjectTempFolder(), FilePath() + L"\\TEMP\\TEMP_Tower");  // made once
  EXPECT_TRUE(m_root.Exists("program/TEMP/TEMP_Tower/new.txt"));

  // TEMP is a file: no folder can be made, and the stored one stays.
  std::filesystem::remove_all(m_root.Native("program/TEMP"));
  m_root.Write("program/TEMP", "not a folder");
  project.m_szProjectName = L"Other";
  // The folder is asked for directly here, since the getter has just shown that it does not make
  // one again. On failure the call returns false and leaves the stored path as it was.
  EXPECT_FALSE(project.createProjectTempFolder());
  EXPECT_EQ(project.m_szTempFolder, FilePath() + L"\\TEMP\\TEMP_Tower");
  EXPECT_TRUE(SentinelsSurvive());
}

// What lies at a temporary folder's name and is not the program's own
// folder (a link to a folder elsewhere or to a file, a file, another user's
// folder, another program's folder of the same second) is neither written
// into nor removed: the folder is made new at the next free name. A TEMP
// folder that is a link gives no folder.
TEST_F(ProjectTempFolder, NothingIsWrittenThroughWhatLiesAtItsName) {
  namespace fs = std::filesystem;
  // This folder has the project's folder name but lies outside TEMP. Its file is read after each
  // case to show that nothing reached it.
  m_root.Write("victim/TEMP_Tower/keep.txt", "keep");
  // Describes what lies at a name as one string: the target of a link, the owner and keep.txt of a
  // folder, or the content of a file. Equal strings before and after mean that the planted thing
  // was left alone.
  const auto kept = [&](const std::string& name) {
    const fs::path path = m_root.Native("program/TEMP/" + name);
    // lstat looks at the link itself, so a link to nothing is recognised too. The link test has to
    // come first, because is_directory follows links and would take a link to a folder for a
    // folder.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) ? fs::read_symlink(path).string()
           : fs::is_directory(path)                               ? std::to_string(st.st_uid) + ":" +
                                                 testsupport::ReadFile(path / "keep.txt")
                                                                  : testsupport::ReadFile(path);
  };
  const struct {
    const char* szWhat;
    std::function<void(const std::string&)> plant;
  } cases[] = {
      {"a link to a folder", [&](const std::string& path) { fs::create_directory_symlink(m_root.Native("victim"), path); }},
      {"a link to a file", [&](const std::string& path) { fs::create_symlink(m_root.Native("victim/keep.txt"), path); }},
      {"a link to nothing", [&](const std::string& path) { fs::create_symlink(m_root.Native("victim/none"), path); }},
      {"a file", [&](const std::string& path) { testsupport::WriteFile(path, "a file"); }},
      {"another user's folder", [&](const std::string& path) {
         testsupport::WriteFile(path + "/keep.txt", "another user's");
         if (::geteuid() != 0) return;  // only root gives a folder away; then it is the program's own
         ASSERT_EQ(::chown(path.c_str(), 4321, 4321), 0);
         ASSERT_EQ(::chown((path + "/keep.txt").c_str(), 4321, 4321), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szWhat);
    const bool bOwn = std::string(c.szWhat) == "another user's folder" && ::geteuid() != 0;
    // TEMP is rebuilt for each case; otherwise the TEMP_Tower-1 of the case before would push the
    // next folder to another name. remove_all deletes a planted link and not what it points to.
    fs::remove_all(m_root.Native("program/TEMP"));
    m_root.MakeFolder("program/TEMP");
    c.plant(m_root.Native("program/TEMP/TEMP_Tower"));
    // A failed ASSERT inside the plant function only leaves that function, so the test has to ask
    // for it and stop here itself.
    if (HasFatalFailure()) return;
    const std::string before = kept("TEMP_Tower");
    CProject project;
    project.m_szProjectName = L"Tower";
    ASSERT_TRUE(project.createProjectTempFolder());
    // A folder of this user at the name is the project's own: made afresh.
    EXPECT_EQ(project.m_szTempFolder, FilePath() + (bOwn ? L"\\TEMP\\TEMP_Tower" : L"\\TEMP\\TEMP_Tower-1"));
    EXPECT_TRUE(IsOwnFolder(project.m_szTempFolder));
    EXPECT_TRUE(fs::is_empty(m_root.Native(bOwn ? "program/TEMP/TEMP_Tower" : "program/TEMP/TEMP_Tower-1")));
    // In the own-folder case the planted keep.txt is expected to be gone, so before and after are
    // compared only for the other cases.
    if (!bOwn) {
      EXPECT_EQ(kept("TEMP_Tower"), before);
    }
    EXPECT_EQ(m_root.Read("victim/TEMP_Tower/keep.txt"), "keep");
    EXPECT_EQ(m_root.Read("victim/keep.txt"), "keep");
    EXPECT_TRUE(SentinelsSurvive());
  }

  // An unnamed project's folder of the same second as another program's.
  const CTime now = CTime::GetCurrentTime();
  std::vector<std::string> others;
  // The clock may move on between planting and creating, so the names for this second and the next
  // two are all taken.
  for (int i = 0; i < 3; i++) {
    // The stamp must be built with the same format as the project's own, from weekday name down to
    // seconds. Otherwise the planted folders would not collide with anything.
    others.push_back("program/TEMP_" + std::string(CStringA((now + CTimeSpan(0, 0, 0, i)).Format(L"%A%B%d%Y%H%M%S")).GetString()));
    m_root.Write(others.back() + "/keep.txt", "another program's");
  }
  CProject unnamed;
  ASSERT_TRUE(unnamed.createProjectTempFolder());
  // The planted folders each hold keep.txt, so an empty folder cannot be one of them.
  EXPECT_TRUE(fs::is_empty(port::NativePath(unnamed.m_szTempFolder.GetString())));
  for (const std::string& other : others) EXPECT_EQ(m_root.Read(other + "/keep.txt"), "another program's");

  // TEMP a link to a folder elsewhere: nothing is made there.
  fs::remove_all(m_root.Native("program/TEMP"));
  fs::create_directory_symlink(m_root.Native("victim"), m_root.Native("program/TEMP"));
  CProject project;
  project.m_szProjectName = L"Other";
  EXPECT_FALSE(project.createProjectTempFolder());
  // Had the link been followed, the new folder would have appeared here, inside victim.
  EXPECT_FALSE(m_root.Exists("victim/TEMP_Other"));
  EXPECT_TRUE(SentinelsSurvive());
}

}  // namespace
