// What a project file brings in is checked as it is opened: a damaged value
// of each kind (a controller the catalogue lacks, a quantity below 0 or above
// what the rules allow, a controller listed twice, a central controller
// ticked without a quantity, a pipe size the size table lacks, a display
// unit none of whose choices the key holds, a site text that is no number)
// is named in the box of the damaged file, the model holds a sound value in
// its place, the material list counts that, and the project saves and opens
// again without a box.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ControllerFixtures.h"
#include "DemoControllers.h"
#include "IDPEx.h"
#include "InUnitMap.h"
#include "Material.h"
#include "Project.h"
#include "RowData.h"
#include "UnitSystem.h"
#include "Units.h"
#include "port/responder.h"
#include "testsupport/Text.h"
#include "win/paths.h"

namespace project_open_checks_test {

namespace fs = std::filesystem;
using testsupport::Utf8;

// The material totals' count of a controller model (0 when not listed).
int ControllerCount(CProject& project, const wchar_t* szModel) {
  project.m_ProjectMaterial.Collect();
  int n = 0;
  for (const CController* p : project.m_ProjectMaterial.m_ControllerAr)
    if (p != nullptr && p->m_szModel == szModel) n += p->m_nCount;
  return n;
}

CInUnitMap* Unit(CProject& project, int nSystem, int nNode) {
  return static_cast<CInUnitMap*>(project.m_ArrayUnitSystem[nSystem]->GetEquipmentMap(nNode));
}

class OpenChecksTest : public ControllerDbTest {
 protected:
  CString Path(const char* szName) { return m_folder.Win(szName); }

  // The demo with its controllers, saved: what every case changes.
  void SetUp() override {
    ControllerDbTest::SetUp();
    if (HasFatalFailure()) return;
    CProject project;
    const fs::path demo = fs::current_path() / "Projects" / "Demo.vrf";
    ASSERT_EQ(project.OpenProjectData(CString(port::WindowsPath(demo.string()).c_str())), 1);
    AddDemoControllers(project, Catalogue());
    ASSERT_EQ(project.SaveProjectToFile(Path("seed.vrf")), 1);
  }

  // Opens the file as the host does; the damaged file's box, or "" when none.
  static std::string Open(CProject& project, const CString& szPath) {
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    EXPECT_EQ(project.OpenProjectData(szPath), 1);
    std::string box;
    if (!script.Shown().empty()) box = Utf8(script.Shown()[0].strText);
    script.Clear();
    return box;
  }
};

TEST_F(OpenChecksTest, EachDamagedValueIsNamedAndASoundOneTakesItsPlace) {
  const CString kUnit1 = L"UnitSystem\\System0\\EquipmentAr\\Equipment2\\";
  const CString kStandard = kUnit1 + L"m_ArrayStandardController\\m_ArrayController\\";
  const CString kGroup = kUnit1 + L"m_ArrayGroupController\\m_ArrayController\\";
  const CString kCentral = L"CenterControl\\m_ArrayController\\";
  const struct Case {
    const char* szWhat;
    std::function<void(CIDPEx&)> damage;
    const char* szLine;
    std::function<void(CProject&)> check;
  } cases[] = {
      {"a central controller ticked with the quantity 0",
       [&](CIDPEx& t) { t.SetSubValue(kCentral + L"controller1\\m_nNum", 0); },
       "Central controllers: the controller GTW-128 is ticked with the quantity 0; it is not chosen.",
       [&](CProject& p) {
         // As the controller rule has it: not chosen, nothing counted, and the
         // page's catalogue takes it so.
         EXPECT_FALSE(p.m_CenterControlGroup.m_ArrayController[1].m_bCheck);
         Catalogue().ReadFromProject();
         EXPECT_EQ(Catalogue().GetControlStyle(L"GTW-128").m_bSelect, 0);
         EXPECT_EQ(ControllerCount(p, L"GTW-128"), 0);
       }},
      {"a central controller's quantity below 0",
       [&](CIDPEx& t) { t.SetSubValue(kCentral + L"controller1\\m_nNum", -2); },
       "Central controllers, GTW-128: Quantity of -2 lies outside 0 to 999; 0 is used.",
       [&](CProject& p) {
         EXPECT_EQ(p.m_CenterControlGroup.m_ArrayController[1].m_nNum, 0);
         EXPECT_FALSE(p.m_CenterControlGroup.m_ArrayController[1].m_bCheck);
         EXPECT_EQ(ControllerCount(p, L"GTW-128"), 0);
       }},
      {"a wired controller's quantity above the rules' limit",
       [&](CIDPEx& t) { t.SetSubValue(kStandard + L"controller0\\m_nNum", INT_MAX); },
       "System1, IDU1, WRC-10: Quantity of 2147483647 lies outside 0 to 2; 2 is used.",
       [&](CProject& p) {
         EXPECT_EQ(Unit(p, 0, 2)->m_ArrayStandardController[0].m_nNum, 2);
         // The older list gives each of the 8 units one; the standard entry counts
         // what it holds beyond the one that comes with the unit.
         EXPECT_EQ(ControllerCount(p, L"WRC-10"), 8 + 1);
       }},
      {"a controller the catalogue lacks",
       [&](CIDPEx& t) { t.SetSubValue(kStandard + L"controller1\\m_szModel", CString(L"XX-999")); },
       "System1, IDU1: the controller \"XX-999\" is not in the controller catalogue; it was left out.",
       [&](CProject& p) {
         EXPECT_EQ(Unit(p, 0, 2)->m_ArrayStandardController.GetSize(), 1);
         EXPECT_EQ(ControllerCount(p, L"XX-999"), 0);
         EXPECT_EQ(ControllerCount(p, L"ACC-01"), 2 * 7);
       }},
      {"a group controller listed twice",
       [&](CIDPEx& t) {
         t.GetData()->SetValueToSubKey(port::WideToMultiByte((kGroup + L"controller1").str(), CP_ACP).data(),
                                       t.GetSubItem(kGroup + L"controller0")->GetData());
         t.SetSubValue(kGroup.Left(kGroup.GetLength() - 1), 2);
       },
       "System1, IDU1: the controller GRC-16 is listed more than once; its first entry is kept.",
       [&](CProject& p) {
         EXPECT_EQ(Unit(p, 0, 2)->m_ArrayGroupController.GetSize(), 1);
         EXPECT_EQ(ControllerCount(p, L"GRC-16"), 8);
       }},
      {"a pipe size that is no number",
       [&](CIDPEx& t) { t.SetSubValue(kUnit1 + L"PIPE\\m_szGasPipe", CString(L"@inf")); },
       "System1, IDU1: Gas pipe \"\u00D8inf\" is no size of the size table; it was left empty.",
       [&](CProject& p) { EXPECT_TRUE(Unit(p, 0, 2)->pipe.m_szGasPipe.IsEmpty()); }},
      {"a pipe size the size table lacks",
       [&](CIDPEx& t) { t.SetSubValue(kUnit1 + L"PIPE\\m_szLiquitPipe", CString(L"@7.7")); },
       "System1, IDU1: Liquid pipe \"\u00D87.7\" is no size of the size table; it was left empty.",
       [&](CProject& p) { EXPECT_TRUE(Unit(p, 0, 2)->pipe.m_szLiquitPipe.IsEmpty()); }},
      {"a control-zone number beyond any the dialog takes",
       [&](CIDPEx& t) { t.SetSubValue(kUnit1 + L"m_nControlZoneNo", 5000); },
       "System1, IDU1: Group Control No. of 5000 lies outside 1 to 999; 1 is used.",
       [&](CProject& p) { EXPECT_EQ(Unit(p, 0, 2)->m_nControlZoneNo, 1); }},
      {"a display unit none of whose choices the key holds",
       [&](CIDPEx& t) { t.SetSubValue(L"m_nUnit_Length", 6); },
       "Project: Length Unit 6 is none of its choices; m is used.",
       [&](CProject& p) { EXPECT_EQ(p.m_nUnit_Length, 1); }},
      // A ranged number the file holds as nan: named and replaced, never kept
      // (nan lies inside no range and outside none).
      {"a pipe length held as nan",
       [&](CIDPEx& t) { t.SetSubValue(kUnit1 + L"PIPE\\m_dbLength", std::nan("")); },
       "System1, IDU1: Pipe length is no number; it was set to 0 m.",
       [&](CProject& p) { EXPECT_EQ(Unit(p, 0, 2)->pipe.m_dbLength, 0.0); }},
      {"a design temperature held as nan",
       [&](CIDPEx& t) { t.SetSubValue(L"m_dbSummerDry", std::nan("")); },
       "Project: Summer outdoor dry bulb is no number; it was set to 35 \u00B0C.",
       [&](CProject& p) { EXPECT_DOUBLE_EQ(p.m_dbSummerDry, CelsiusToFahrenheit(35)); }},
      {"a site text that is no number",
       [&](CIDPEx& t) { t.SetSubValue(L"m_szLatitude", CString(L"nan")); },
       "Project: Latitude is no number; it was set to 23.",
       [&](CProject& p) { EXPECT_EQ(p.m_szLatitude, CString(L"23")); }},
      // Design temperatures just outside what the project page takes when
      // they are typed (16 to 32 °C indoors in cooling, 7 to 45 °C
      // for the water), though inside the widest range of any of them.
      {"a cooling indoor dry bulb just below the page's range",
       [&](CIDPEx& t) { t.SetSubValue(L"m_dbCoolTemp", CelsiusToFahrenheit(15.9)); },
       "Project: Cooling indoor dry bulb of 15.9 °C lies outside 16 to 32 °C; 16 °C is used.",
       [&](CProject& p) { EXPECT_NEAR(p.m_dbCoolTemp, CelsiusToFahrenheit(16), 1e-9); }},
      {"a cooling water inlet just above the page's range",
       [&](CIDPEx& t) { t.SetSubValue(L"m_dbCoolInletWaterTempature", CelsiusToFahrenheit(45.1)); },
       "Project: Cooling water inlet temperature of 45.1 °C lies outside 7 to 45 °C; 45 °C is used.",
       [&](CProject& p) { EXPECT_NEAR(p.m_dbCoolInletWaterTempature, CelsiusToFahrenheit(45), 1e-9); }},
      {"a list count past the entries the list holds",
       [&](CIDPEx& t) { t.SetSubValue(L"UnitSystem", 5); },
       "Systems: the file counts 5 entries but holds 2; the 2 it holds were opened.",
       [&](CProject& p) { EXPECT_EQ(p.m_ArrayUnitSystem.GetSize(), 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szWhat);
    CIDPEx tree;
    ASSERT_EQ(tree.Open(Path("seed.vrf")), 1);
    c.damage(tree);
    ASSERT_EQ(tree.Save(Path("damaged.vrf")), 1);
    {
      CProject project;
      const std::string box = Open(project, Path("damaged.vrf"));
      EXPECT_EQ(box, "The file holds damaged data. Check it before calculating:\n" + std::string(c.szLine));
      c.check(project);
      ASSERT_EQ(project.SaveProjectToFile(Path("saved.vrf")), 1);
    }
    // What was saved opens without a box, holds the sound value, and saves
    // as it was saved.
    CProject reopened;
    EXPECT_EQ(Open(reopened, Path("saved.vrf")), "");
    c.check(reopened);
    ASSERT_EQ(reopened.SaveProjectToFile(Path("again.vrf")), 1);
    EXPECT_EQ(m_folder.Read("again.vrf"), m_folder.Read("saved.vrf"));
  }
}

// A list whose count is far beyond any a file holds (2^31 - 1) and whose
// numbering has a gap (one entry numbered 2^31 - 2, past what a list item can
// hold) opens at once with the entries numbered within what an item holds:
// the reading stops there and never walks on to the count, which would not
// end.
TEST_F(OpenChecksTest, AHugeCountWithAGapReadsTheEntriesHeldWithoutWalkingToIt) {
  const CString kUnit1 = L"UnitSystem\\System0\\EquipmentAr\\Equipment2\\";
  auto systems = [](CProject& p) { return static_cast<int>(p.m_ArrayUnitSystem.GetSize()); };
  // The rows read from the list: a row the list lacks is made again for its
  // unit, without a room.
  auto rows = [](CProject& p) {
    int n = 0;
    for (POSITION pos = p.m_ListRowData.GetHeadPosition(); pos != nullptr;)
      if (p.m_ListRowData.GetNext(pos)->m_pRoom != nullptr) n++;
    return n;
  };
  auto floors = [](CProject& p) { return static_cast<int>(p.m_ArrayFloor.GetSize()); };
  auto standard = [](CProject& p) { return static_cast<int>(Unit(p, 0, 2)->m_ArrayStandardController.GetSize()); };
  auto central = [](CProject& p) { return static_cast<int>(p.m_CenterControlGroup.m_ArrayController.GetSize()); };
  const struct Case {
    const char* szWhat;
    CString szList;  // the list item, whose value is the count
    const char* szCut;
    std::function<int(CProject&)> count;
  } cases[] = {
      {"the systems", L"UnitSystem", "System0", systems},
      {"the rows", L"RowListContent", "Row1", rows},
      {"the floors", L"Building", "0", floors},
      {"a unit's wired controllers", kUnit1 + L"m_ArrayStandardController\\m_ArrayController", "controller0",
       standard},
      {"the central controllers", L"CenterControl\\m_ArrayController", "controller1", central},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szWhat);
    int nHeld = 0;
    {
      CProject seed;
      Open(seed, Path("seed.vrf"));
      nHeld = c.count(seed);
    }
    ASSERT_GE(nHeld, 2);
    CIDPEx tree;
    ASSERT_EQ(tree.Open(Path("seed.vrf")), 1);
    CIDPEx* pList = tree.GetSubItem(c.szList);
    ASSERT_NE(pList, nullptr);
    // The entry moved far out: the numbers between are a gap.
    std::string szCut = c.szCut;
    const CString szFar = CString(c.szCut).SpanExcluding(L"0123456789") + L"2147483646";
    CIDPEx* pEntry = pList->GetSubItem(CString(c.szCut));
    ASSERT_NE(pEntry, nullptr);
    tree.GetData()->SetValueToSubKey(port::WideToMultiByte((c.szList + L"\\" + szFar).str(), CP_ACP).data(),
                                     pEntry->GetData());
    ASSERT_EQ(pList->GetData()->DeleteSubKey(szCut.data()), 1);
    tree.SetSubValue(c.szList, INT_MAX);
    ASSERT_EQ(tree.Save(Path("gap.vrf")), 1);
    CProject project;
    port::CScriptedResponder script;
    for (int i = 0; i < 2; i++) script.OnMessageBox(IDOK);  // units without their data, the damaged file
    EXPECT_EQ(project.OpenProjectData(Path("gap.vrf")), 1);
    EXPECT_EQ(c.count(project), nHeld - 1);
    // The count past the entries of the rows and the systems is named.
    if (c.szList == L"UnitSystem" || c.szList == L"RowListContent") {
      std::string boxes;
      for (const port::CModalRequest& r : script.Shown()) boxes += Utf8(r.strText) + "\n";
      EXPECT_NE(boxes.find(": the file counts 2147483647 entries but holds "), std::string::npos) << boxes;
    }
    script.Clear();
  }
}

// The box names a unit in the letters of the program's language, as every
// other figure a person reads: the pressure's "Pa" in Russian.
TEST_F(OpenChecksTest, TheDamagedFilesBoxNamesUnitsInTheLanguage) {
  CIDPEx tree;
  ASSERT_EQ(tree.Open(Path("seed.vrf")), 1);
  tree.SetSubValue(L"m_szPress", CString(L"50"));
  ASSERT_EQ(tree.Save(Path("damaged.vrf")), 1);
  g_pLanguage->SetLanguage(L"Russian");
  CProject project;
  const std::string box = Open(project, Path("damaged.vrf"));
  g_pLanguage->SetLanguage(L"English");
  EXPECT_NE(box.find("50 \u041f\u0430"), std::string::npos) << box;
  EXPECT_EQ(box.find(" Pa"), std::string::npos) << box;
}

}  // namespace project_open_checks_test
