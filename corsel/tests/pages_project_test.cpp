// The project settings page: design conditions on the page, location lists,
// the defaults file and the labels; the start window and the end page.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "EndDialog.h"
#include "FileTools.h"
#include "IDPEx.h"
#include "Language.h"
#include "LanguageSelectionDlg.h"
#include "MainWinRes.h"
#include "PagesRes.h"
#include "PagesHost.h"
#include "ProductDbFixture.h"
#include "Project.h"
#include "ProjectSetDlg.h"
#include "ResourceDll.h"
#include "StartWindow.h"
#include "UnitSetDlg.h"
#include "Units.h"
#include "port/responder.h"
#include "testsupport/Pictures.h"
#include "testsupport/Text.h"
#include "testsupport/Typing.h"
#include "win/paths.h"

namespace {

// The page as a child of a plain window, over the demo database's copy.
class ProjectPage : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    m_pProject = std::make_unique<CProject>();
    ASSERT_TRUE(m_host.Make());
    m_host.ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    if (m_pPage && m_pPage->GetSafeHwnd()) m_pPage->DestroyWindow();
    m_pPage.reset();
    m_pProject.reset();
    ProductDbTest::TearDown();
  }
  CProjectSetDlg& Page() {
    if (!m_pPage) {
      m_pPage = std::make_unique<CProjectSetDlg>(&m_host);
      EXPECT_TRUE(m_pPage->Create(IDD_PROJECT_SET, &m_host));
      m_pPage->ShowWindow(SW_SHOW);
    }
    return *m_pPage;
  }
  CString Text(int nID) {
    CString sz;
    Page().GetDlgItemText(nID, sz);
    return sz;
  }
  // A click on the arrow of an editable list opens it.
  static void OpenList(CComboBox& list) {
    CRect rc;
    list.GetClientRect(&rc);
    port::user::Mouse(&list, WM_LBUTTONDOWN, POINT{rc.right - 6, rc.Height() / 2}, MK_LBUTTON);
    port::user::Mouse(&list, WM_LBUTTONUP, POINT{rc.right - 6, rc.Height() / 2}, 0);
    ASSERT_TRUE(list.GetDroppedState());
  }
  bool Visible(int nID) { return Page().GetDlgItem(nID)->IsWindowVisible() != FALSE; }
  CString DefaultIni() { return FilePath() + L"\\default.ini"; }

  CPagesTestHost m_host;
  std::unique_ptr<CProject> m_pProject;
  std::unique_ptr<CProjectSetDlg> m_pPage;
};

TEST_F(ProjectPage, UnitsAndHumidityModesLabelAndShowTheRightFields) {
  const struct {
    int nTemp, nHumidity;
    const wchar_t* szCoolLabel;
    const char* png;
  } cases[] = {{1, 0, L"Indoor dry bulb(\u00B0C)", "pages_project_celsius_wetbulb.png"},
               {1, 1, L"Indoor dry bulb(\u00B0C)", "pages_project_celsius_humidity.png"},
               {0, 0, L"Indoor dry bulb(\u00B0F)", "pages_project_fahrenheit_wetbulb.png"},
               {0, 1, L"Indoor dry bulb(\u00B0F)", "pages_project_fahrenheit_humidity.png"}};
  for (const auto& c : cases) {
    m_pProject->m_nUnit_Temp = c.nTemp;
    m_pProject->m_nHumidity = c.nHumidity;
    Page().SetLanguage();
    EXPECT_EQ(Text(IDC_LABEL_COOL_TEMP), CString(c.szCoolLabel));
    for (int nID : {IDC_EDIT_COOL_RH, IDC_EDIT_WINTER_RH, IDC_EDIT_SUMMER_RH})
      EXPECT_EQ(Visible(nID), c.nHumidity == 1) << nID;
    for (int nID : {IDC_EDIT_COOL_WET, IDC_EDIT_WINTER_WET, IDC_EDIT_SUMMER_WET})
      EXPECT_EQ(Visible(nID), c.nHumidity == 0) << nID;
    EXPECT_TRUE(Visible(IDC_EDIT_HEAT_WET));  // the heating indoor wet bulb always shows
    // The edits show the °F page texts in the display unit.
    EXPECT_EQ(Text(IDC_EDIT_SUMMER_DRY), ConvertTempFromFahrenheit(Page().m_Cond.szSummerDry));
    EXPECT_TRUE(testsupport::SavePicture(&Page(), c.png));
  }
}

TEST_F(ProjectPage, TypedTemperaturesAreStoredInFahrenheitAndCheckedInRange) {
  m_pProject->m_nUnit_Temp = 1;
  m_pProject->m_nHumidity = 0;
  Page();
  // (The wet bulb down first: the dry bulb is never below it.)
  Page().SetDlgItemText(IDC_EDIT_COOL_WET, L"13");
  port::user::Type(Page().GetDlgItem(IDC_EDIT_COOL_TEMP), L"");
  Page().SetDlgItemText(IDC_EDIT_COOL_TEMP, L"16");
  EXPECT_EQ(Page().m_Cond.szCoolTemp, CString(L"60.8"));
  EXPECT_DOUBLE_EQ(m_pProject->m_dbCoolTemp, 60.8);
  // In wet-bulb mode a typed wet bulb rewrites the humidity; typing a
  // humidity changes nothing.
  Page().m_Cond.szCoolRH.Empty();
  Page().SetDlgItemText(IDC_EDIT_COOL_WET, L"13.5");
  EXPECT_FALSE(Page().m_Cond.szCoolRH.IsEmpty());
  EXPECT_EQ(Text(IDC_EDIT_COOL_RH), Page().m_Cond.szCoolRH);
  EXPECT_EQ(Page().TempIsOverRange(), 0);  // 16 °C passes, as 60.8 °F does
  const double dbRH = m_pProject->m_dbCoolRH;
  Page().SetDlgItemText(IDC_EDIT_COOL_RH, L"77");
  EXPECT_DOUBLE_EQ(m_pProject->m_dbCoolRH, dbRH);
  // A value out of range typed into its field is not taken: the field
  // refuses it (number_fields_test). One that came with the project is
  // checked when the page is left: one message, the check says 1.
  const CString szSummerDry = Page().m_Cond.szSummerDry;
  Page().SetDlgItemText(IDC_EDIT_SUMMER_DRY, L"60");
  EXPECT_EQ(Page().m_Cond.szSummerDry, szSummerDry);
  Page().m_Cond.szSummerDry = L"140.0";
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);
  EXPECT_EQ(Page().TempIsOverRange(), 1);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].strText.Find(L"Summer outdoor DBT exceed the temperature range "), 0);
}

// Opened and saved without an edit, the page keeps the project's outdoor dry
// bulbs as they are: its texts of them (a tenth of a degree) are no values to
// store over the project's; a typed one is stored.
TEST_F(ProjectPage, SaveWithoutAnEditKeepsTheProjectsOwnDryBulbs) {
  Page();  // the page first, then the project the host reads
  m_pProject->m_nUnit_Temp = 0;
  m_pProject->m_dbSummerDry = 95.123456789;
  m_pProject->m_dbWinterDry = 44.56;
  m_pProject->m_szProjectFilePath = m_folder.Win("kept.vrf");
  Page().OnButtonOpen(CString());
  Page().OnButtonSave();
  EXPECT_EQ(m_pProject->m_dbSummerDry, 95.123456789);
  EXPECT_EQ(m_pProject->m_dbWinterDry, 44.56);
  Page().SetDlgItemText(IDC_EDIT_WINTER_DRY, L"41");
  Page().OnButtonSave();
  EXPECT_DOUBLE_EQ(m_pProject->m_dbWinterDry, 41);
  EXPECT_EQ(m_pProject->m_dbSummerDry, 95.123456789);
}

// Typed key by key, every edit of the page keeps what the person types while
// the page takes each change; once the focus leaves, the edit shows the value
// in the page's own format, and the project holds the typed value.
TEST_F(ProjectPage, EditsKeepWhatIsTypedKeyByKeyAndShowThePagesFormatOnceLeft) {
  const auto F = [](double dbCelsius) { return CelsiusToFahrenheit(dbCelsius); };
  const struct {
    const char* szWhat;
    int nTemp, nHumidity;  // the project's temperature unit and humidity mode
    int nID;
    const wchar_t* szKeys;
    const wchar_t* szLeft;  // what the edit shows once the focus has left it
    double CProject::*pField;
    double dbStored;
  } cases[] = {
      {"cooling indoor dry bulb", 1, 0, IDC_EDIT_COOL_TEMP, L"26", L"26.0", &CProject::m_dbCoolTemp, F(26)},
      {"cooling indoor dry bulb in °F", 0, 0, IDC_EDIT_COOL_TEMP, L"79", L"79", &CProject::m_dbCoolTemp, 79},
      {"cooling indoor wet bulb", 1, 0, IDC_EDIT_COOL_WET, L"18.5", L"18.5", &CProject::m_dbCoolWet, 65.3},
      {"summer outdoor dry bulb", 1, 0, IDC_EDIT_SUMMER_DRY, L"34", L"34", &CProject::m_dbSummerDry, F(34)},
      {"summer outdoor wet bulb", 1, 0, IDC_EDIT_SUMMER_WET, L"25", L"25.0", &CProject::m_dbSummeryWet, F(25)},
      {"heating indoor dry bulb", 1, 0, IDC_EDIT_HEAT_TEMP, L"21", L"21", &CProject::m_dbHeatTemp, F(21)},
      {"heating indoor wet bulb", 1, 0, IDC_EDIT_HEAT_WET, L"16", L"16", &CProject::m_dbHeatWet, F(16)},
      {"winter outdoor dry bulb", 1, 0, IDC_EDIT_WINTER_DRY, L"-2", L"-2.0", &CProject::m_dbWinterDry, F(-2)},
      // (Below the default winter dry bulb, which it keeps under.)
      {"winter outdoor wet bulb", 1, 0, IDC_EDIT_WINTER_WET, L"-20", L"-20.0", &CProject::m_dbWinterWet, F(-20)},
      {"cooling indoor humidity", 1, 1, IDC_EDIT_COOL_RH, L"55", L"55", &CProject::m_dbCoolRH, 55},
      {"summer outdoor humidity", 1, 1, IDC_EDIT_SUMMER_RH, L"60", L"60", &CProject::m_dbSummeryRH, 60},
      {"winter outdoor humidity", 1, 1, IDC_EDIT_WINTER_RH, L"70", L"70", &CProject::m_dbWinterRH, 70},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szWhat);
    if (m_pPage && m_pPage->GetSafeHwnd()) m_pPage->DestroyWindow();
    m_pPage.reset();
    m_pProject = std::make_unique<CProject>();
    Page();  // (reads the defaults file, units among them)
    m_pProject->m_nUnit_Temp = c.nTemp;
    m_pProject->m_nHumidity = c.nHumidity;
    Page().SetLanguage();
    EXPECT_EQ(testsupport::TypeThenLeave(Page().GetDlgItem(c.nID), c.szKeys, Page().GetDlgItem(IDC_PROJECT_NAME)),
              CString(c.szLeft));
    EXPECT_NEAR((*m_pProject).*c.pField, c.dbStored, 0.05);
  }
  // Texts without a format of their own stay as typed.
  EXPECT_EQ(testsupport::TypeThenLeave(Page().GetDlgItem(IDC_PROJECT_NAME), L"Hall 2", Page().GetDlgItem(IDC_EDIT_ALTITUDE)),
            CString(L"Hall 2"));
  EXPECT_EQ(m_pProject->m_szProjectName, CString(L"Hall 2"));
  EXPECT_EQ(testsupport::TypeThenLeave(Page().GetDlgItem(IDC_EDIT_ALTITUDE), L"120", Page().GetDlgItem(IDC_PROJECT_NAME)),
            CString(L"120"));
  EXPECT_EQ(m_pProject->m_szAltitude, CString(L"120"));
  // A fraction typed with a point shows in the language's decimal mark once
  // left, as the temperatures do.
  g_pLanguage->SetLanguage(L"Russian");
  Page().SetLanguage();
  EXPECT_EQ(testsupport::TypeThenLeave(Page().GetDlgItem(IDC_EDIT_ALTITUDE), L"1.5", Page().GetDlgItem(IDC_PROJECT_NAME)),
            CString(L"1,5"));
  EXPECT_EQ(m_pProject->m_szAltitude, CString(L"1.5"));
  g_pLanguage->SetLanguage(L"English");
}

// The range hint of a design-condition edit shows while that edit has the
// focus (with the cursor over it) and goes when the focus leaves, when the
// page is hidden and when a project is read into the page.
TEST_F(ProjectPage, RangeHintGoesWithTheFocusThePageAndAReopenedProject) {
  struct HintPage : CProjectSetDlg {
    using CProjectSetDlg::CProjectSetDlg;
    using CProjectSetDlg::m_Tip;
  } page(&m_host);
  ASSERT_TRUE(page.Create(IDD_PROJECT_SET, &m_host));
  page.ShowWindow(SW_SHOW);
  const auto focusCondition = [&](int nID) {
    CRect rc;
    page.GetDlgItem(nID)->GetWindowRect(&rc);
    SetCursorPos(rc.CenterPoint().x, rc.CenterPoint().y);
    page.GetDlgItem(nID)->SetFocus();
    return page.m_Tip.IsWindowVisible() != FALSE;
  };
  const std::vector<std::pair<const char*, std::function<void()>>> leaves = {
      {"focus to another edit", [&] { page.GetDlgItem(IDC_PROJECT_NAME)->SetFocus(); }},
      {"focus to another hinted edit", [&] {
         SetCursorPos(-50, -50);  // not over it: no new hint
         page.GetDlgItem(IDC_EDIT_WINTER_DRY)->SetFocus();
       }},
      {"page hidden", [&] { page.ShowWindow(SW_HIDE); }},
      {"project read into the page", [&] { page.OnButtonOpen(CString()); }},
  };
  for (const auto& [what, leave] : leaves) {
    SCOPED_TRACE(what);
    page.ShowWindow(SW_SHOW);
    page.GetDlgItem(IDC_PROJECT_NAME)->SetFocus();
    ASSERT_TRUE(focusCondition(IDC_EDIT_SUMMER_DRY));
    EXPECT_NE(page.m_Tip.GetText().Find(TranslateString(L"Outdoor DBT range:")), -1);
    leave();
    EXPECT_FALSE(page.m_Tip.IsWindowVisible());
  }
  page.DestroyWindow();
}

TEST_F(ProjectPage, LocationListsAndCities) {
  Page();
  // A country chosen from the list: its state and first city follow, the city's climate applies.
  const int nSolmira = Page().m_cbCountry.FindStringExact(-1, L"Solmira");
  ASSERT_GE(nSolmira, 0);
  EXPECT_EQ(Page().m_cbCountry.FindStringExact(-1, L"solmira"), nSolmira);  // one item for both cases
  port::user::SelectItem(&Page().m_cbCountry, nSolmira);
  EXPECT_EQ(Page().m_szState, CString(L"Solmira"));
  const int nLume = Page().m_cbCity.FindStringExact(-1, L"Santa Lume");
  ASSERT_GE(nLume, 0);
  port::user::SelectItem(&Page().m_cbCity, nLume);
  EXPECT_EQ(m_pProject->m_szCity, CString(L"Santa Lume"));
  EXPECT_EQ(Page().m_szPress, CString(L"98300"));
  EXPECT_DOUBLE_EQ(m_pProject->m_dbSummerDry, CelsiusToFahrenheit(36));
  EXPECT_DOUBLE_EQ(m_pProject->m_dbWinterWet, CelsiusToFahrenheit(3));
  EXPECT_EQ(Page().m_szAltitude, CString(L"820"));
  // A typed city the table lacks changes only the names.
  const double dbDry = m_pProject->m_dbSummerDry;
  Page().m_cbCity.SetWindowText(L"");
  port::user::Type(&Page().m_cbCity, L"Nowhere");
  EXPECT_EQ(m_pProject->m_szCity, CString(L"Nowhere"));
  EXPECT_DOUBLE_EQ(m_pProject->m_dbSummerDry, dbDry);
}

// Each location list opened by a click and closed without a new choice
// (Escape, the entry shown chosen again) keeps the design conditions and the
// altitude the person typed, in the project and after a save and reopen; a
// new city chosen on purpose still brings its climate.
TEST_F(ProjectPage, LocationListsClosedWithoutANewChoiceKeepTypedConditions) {
  const struct {
    const char* szWhat;
    CComboBox CProjectSetDlg::*pList;
    bool bEscape;  // else the entry shown is clicked again
  } cases[] = {
      {"country, Escape", &CProjectSetDlg::m_cbCountry, true},
      {"country, the same entry", &CProjectSetDlg::m_cbCountry, false},
      {"state, Escape", &CProjectSetDlg::m_cbState, true},
      {"state, the same entry", &CProjectSetDlg::m_cbState, false},
      {"city, Escape", &CProjectSetDlg::m_cbCity, true},
      {"city, the same entry", &CProjectSetDlg::m_cbCity, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szWhat);
    if (m_pPage && m_pPage->GetSafeHwnd()) m_pPage->DestroyWindow();
    m_pPage.reset();
    m_pProject = std::make_unique<CProject>();
    Page();
    m_pProject->m_nUnit_Temp = 1;
    m_pProject->m_nHumidity = 0;
    Page().SetLanguage();
    port::user::SelectItem(&Page().m_cbCountry, Page().m_cbCountry.FindStringExact(-1, L"Solmira"));
    port::user::SelectItem(&Page().m_cbCity, Page().m_cbCity.FindStringExact(-1, L"Santa Lume"));
    ASSERT_DOUBLE_EQ(m_pProject->m_dbSummerDry, CelsiusToFahrenheit(36));
    CWnd* pName = Page().GetDlgItem(IDC_PROJECT_NAME);
    testsupport::TypeThenLeave(Page().GetDlgItem(IDC_EDIT_SUMMER_DRY), L"24", pName);
    testsupport::TypeThenLeave(Page().GetDlgItem(IDC_EDIT_WINTER_WET), L"-7", pName);
    testsupport::TypeThenLeave(Page().GetDlgItem(IDC_EDIT_ALTITUDE), L"60", pName);
    const CString szShownDry = Text(IDC_EDIT_SUMMER_DRY), szShownWet = Text(IDC_EDIT_WINTER_WET);
    CComboBox& list = Page().*c.pList;
    list.ShowWindow(SW_SHOW);  // (the state list is hidden on the page)
    const int nShown = list.GetCurSel();
    ASSERT_GE(nShown, 0);
    OpenList(list);
    if (c.bEscape)
      port::user::Key(&list, VK_ESCAPE);
    else
      port::user::SelectItem(&list, nShown);
    EXPECT_FALSE(list.GetDroppedState());
    EXPECT_EQ(list.GetCurSel(), nShown);
    EXPECT_DOUBLE_EQ(m_pProject->m_dbSummerDry, CelsiusToFahrenheit(24));
    EXPECT_DOUBLE_EQ(m_pProject->m_dbWinterWet, CelsiusToFahrenheit(-7));
    EXPECT_EQ(m_pProject->m_szAltitude, CString(L"60"));
    EXPECT_EQ(Text(IDC_EDIT_SUMMER_DRY), szShownDry);
    EXPECT_EQ(Text(IDC_EDIT_WINTER_WET), szShownWet);
    EXPECT_EQ(Text(IDC_EDIT_ALTITUDE), CString(L"60"));
    EXPECT_EQ(m_pProject->m_szCity, CString(L"Santa Lume"));
    ASSERT_TRUE(m_pProject->SaveProjectToFile(m_folder.Win("typed.vrf")));
    m_pProject = std::make_unique<CProject>();
    ASSERT_TRUE(m_pProject->OpenProjectData(m_folder.Win("typed.vrf")));
    EXPECT_NEAR(m_pProject->m_dbSummerDry, CelsiusToFahrenheit(24), 1e-9);
    EXPECT_NEAR(m_pProject->m_dbWinterWet, CelsiusToFahrenheit(-7), 1e-9);
    EXPECT_EQ(m_pProject->m_szAltitude, CString(L"60"));
  }
  // Another city chosen on purpose brings its climate over the typed values.
  const int nOther = Page().m_cbCity.FindStringExact(-1, L"Santa Lume") == 0 ? 1 : 0;
  ASSERT_LT(nOther, Page().m_cbCity.GetCount());
  OpenList(Page().m_cbCity);
  port::user::SelectItem(&Page().m_cbCity, nOther);
  EXPECT_NE(m_pProject->m_dbSummerDry, CelsiusToFahrenheit(24));
  EXPECT_NE(m_pProject->m_szCity, CString(L"Santa Lume"));
}

// A new project's page shows its country as a name, no entry of the list
// chosen. That entry chosen from the list is no new choice: the conditions
// and the altitude typed meanwhile stay, in the project and after a save and
// reopen.
TEST_F(ProjectPage, TheCountryShownAsANameAndChosenFromTheListKeepsTypedConditions) {
  m_pProject->m_nUnit_Temp = 1;
  m_pProject->m_nHumidity = 0;
  Page().SetLanguage();
  Page().InitNationCmb(L"Solmira");
  CComboBox& list = Page().m_cbCountry;
  ASSERT_EQ(list.GetCurSel(), CB_ERR);
  CWnd* pName = Page().GetDlgItem(IDC_PROJECT_NAME);
  testsupport::TypeThenLeave(Page().GetDlgItem(IDC_EDIT_SUMMER_DRY), L"24", pName);
  testsupport::TypeThenLeave(Page().GetDlgItem(IDC_EDIT_ALTITUDE), L"60", pName);
  ASSERT_DOUBLE_EQ(m_pProject->m_dbSummerDry, CelsiusToFahrenheit(24));
  const CString szCity = m_pProject->m_szCity;
  OpenList(list);
  port::user::SelectItem(&list, list.FindStringExact(-1, L"Solmira"));
  EXPECT_FALSE(list.GetDroppedState());
  EXPECT_DOUBLE_EQ(m_pProject->m_dbSummerDry, CelsiusToFahrenheit(24));
  EXPECT_EQ(m_pProject->m_szAltitude, CString(L"60"));
  EXPECT_EQ(Text(IDC_EDIT_ALTITUDE), CString(L"60"));
  EXPECT_EQ(m_pProject->m_szCity, szCity);
  ASSERT_TRUE(m_pProject->SaveProjectToFile(m_folder.Win("typed.vrf")));
  m_pProject = std::make_unique<CProject>();
  ASSERT_TRUE(m_pProject->OpenProjectData(m_folder.Win("typed.vrf")));
  EXPECT_NEAR(m_pProject->m_dbSummerDry, CelsiusToFahrenheit(24), 1e-9);
  EXPECT_EQ(m_pProject->m_szAltitude, CString(L"60"));
}

TEST_F(ProjectPage, DefaultsFileRoundTripsEveryKeyAndKeepsOtherOwnersKeys) {
  {
    CIDPEx ini;
    ini.SetSubValue(L"HELP_DIALOG_LEFT", 77);
    ini.SetSubValue(L"m_szLanguage", L"German");
    ASSERT_TRUE(ini.Save(DefaultIni()));
  }
  Page();
  m_pProject->m_dbSummerDry = 99.5;
  m_pProject->m_dbCoolRH = 55.25;
  m_pProject->m_szSystemNamePrefix = L"Sys";
  m_pProject->m_nHumidity = 1;
  Page().SetDlgItemText(IDC_PROJECT_REFERENCE, L"Ref-7");
  Page().m_szCountry = L"Tarkesh";
  Page().SaveDefaultData();
  CIDPEx ini;
  ASSERT_TRUE(ini.Open(DefaultIni()));
  for (const wchar_t* szKey :
       {L"m_szProjectSite", L"m_szSurName", L"m_szCountry", L"m_szJobTitle", L"m_szCity", L"m_szState",
        L"m_szSummeryDry", L"m_szWinterDry", L"m_szSummeryWet", L"m_dbSummeryRH", L"m_szWinterWet", L"m_szCoolWet",
        L"m_dbCoolRH", L"m_dbWinterRH", L"m_szPress", L"m_szVelocity", L"m_szLongitude", L"m_szLatitude",
        L"m_szAltitude", L"m_dbCoolTemp", L"m_dbHeatTemp", L"m_dbCoolInletWaterTempature",
        L"m_dbHeatInletWaterTempature", L"m_dbCoolWaterFlowRate", L"m_dbHeatWaterFlowRate", L"m_bLoad", L"m_bDraw",
        L"m_bCheckLoad", L"m_bCheckGusuan", L"m_nSelectByCoolOrHeat", L"m_szReference", L"m_szRevision",
        L"m_nUnit_Load", L"m_szSystemNamePrefix", L"m_nHumidity", L"m_dbPriceRatio", L"HELP_DIALOG_LEFT",
        L"m_szLanguage"})
    EXPECT_TRUE(ini.IsSubKeyExists(szKey)) << CStringA(szKey).GetString();

  // A new project reads them back; a stored pressure has no effect.
  ini.SetSubValue(L"m_szPress", L"12345");
  ini.Save(DefaultIni());
  m_pProject = std::make_unique<CProject>();
  Page().ReadDefaultData();
  EXPECT_DOUBLE_EQ(m_pProject->m_dbSummerDry, 99.5);
  EXPECT_DOUBLE_EQ(m_pProject->m_dbCoolRH, 55.25);
  EXPECT_EQ(m_pProject->m_szSystemNamePrefix, CString(L"Sys"));
  EXPECT_EQ(m_pProject->m_nHumidity, 1);
  EXPECT_EQ(Page().m_szReference, CString(L"Ref-7"));
  EXPECT_NE(Page().m_szPress, CString(L"12345"));
  EXPECT_EQ(Page().m_bDraw, 1);
}

// The defaults file is a tree data file too: prefixes typed in any script
// come back for the next project as they were typed.
TEST_F(ProjectPage, DefaultsFileKeepsTextsInAnyScript) {
  for (const wchar_t* szText : {L"Система", L"系统", L"Größe", L"ï»¿Größe"}) {
    Page();
    m_pProject->m_szSystemNamePrefix = szText;
    m_pProject->m_szIndoorUnitPrefix = CString(szText) + L"-1";
    Page().SaveDefaultData();
    m_pProject = std::make_unique<CProject>();
    Page().ReadDefaultData();
    EXPECT_EQ(m_pProject->m_szSystemNamePrefix, CString(szText));
    EXPECT_EQ(m_pProject->m_szIndoorUnitPrefix, CString(szText) + L"-1");
  }
}

TEST_F(ProjectPage, DamagedDefaultsFileLeavesTheConstructionDefaults) {
  testsupport::WriteFile(std::filesystem::path(port::NativePath(DefaultIni().GetString())), "not a tree file \x01\x02");
  Page();
  const CString szPrefix = m_pProject->m_szSystemNamePrefix;
  const int nTemp = m_pProject->m_nUnit_Temp;
  const double dbDry = m_pProject->m_dbSummerDry;
  const CString szReference = Page().m_szReference;
  Page().ReadDefaultData();
  EXPECT_EQ(m_pProject->m_szSystemNamePrefix, szPrefix);
  EXPECT_EQ(m_pProject->m_nUnit_Temp, nTemp);
  EXPECT_DOUBLE_EQ(m_pProject->m_dbSummerDry, dbDry);
  EXPECT_EQ(Page().m_szReference, szReference);
}

}  // namespace

namespace {

TEST(StartWindowIcons, LanguagePairsFallBackByTheFixedTable) {
  port::SetProgramFolder(L"");
  CResourceDll::InitResourceDll(::FilePath() + L"\\Pictora.dll");
  const struct {
    const wchar_t* szLanguage;
    const wchar_t* szOpen;
    const wchar_t* szNew;
  } cases[] = {{L"German", L"IDI_ICON_OPEN_GE", L"IDI_ICON_NEW_GE"},
               {L"Turkish", L"IDI_ICON_OPEN_KO", L"IDI_ICON_NEW_KO"},
               {L"Traditional Chinese", L"IDI_ICON_OPEN_TR", L"IDI_ICON_NEW_TR"},
               {L"English", L"IDI_ICON_OPEN", L"IDI_ICON_NEW"},
               {L"german", L"IDI_ICON_OPEN", L"IDI_ICON_NEW"}};  // the table compares exactly
  for (const auto& c : cases) {
    CString szOpen, szNew;
    COpenDialog::GetLanguageIcons(c.szLanguage, szOpen, szNew);
    EXPECT_EQ(szOpen, CString(c.szOpen)) << CStringA(c.szLanguage).GetString();
    EXPECT_EQ(szNew, CString(c.szNew));
  }
}

}  // namespace

// The start window and the end page over a running main window.
#include "MainWindowFixture.h"
#include "DeleteAskDlg.h"
#include "PipeLineEntity.h"
#include "DrawEquipmentEditor.h"
#include "MP2Map.h"
#include "OutUnitMap.h"
#include "PipeEditorRes.h"
#include "SystemManagerDlg.h"
#include "EquipmentSymbols.h"

namespace {

class StartAndEnd : public MainWindowTest {};

TEST_F(StartAndEnd, StartWindowNewLeadsToTheProjectPageWithTheLanguageDefaults) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    CResourceDll::InitResourceDll(testsupport::WinPath(std::filesystem::current_path() / "Pictora.dll"));
    std::filesystem::copy_file(std::filesystem::current_path() / "main.bmp", m_folder.Native("main.bmp"));
    main.MoveWindow(0, 0, 1280, 1024);
    COpenDialog start(&main);
    ASSERT_TRUE(start.Create(IDD_OPEN_DIALOG, &main));
    start.ShowWindow(SW_SHOW);
    EXPECT_EQ(main.getCurrentShowPage(), 0);
    EXPECT_FALSE(main.m_pProjectPage->IsWindowVisible());
    // The window covers the main window's client area, larger than its
    // background picture (800 x 600), and the picture reaches every edge: no
    // bare face shows in its corners.
    CRect rc, rcMain;
    start.GetWindowRect(&rc);
    main.GetClientRect(&rcMain);
    main.ClientToScreen(&rcMain);
    EXPECT_EQ(rc, rcMain);
    {
      CClientDC dcWindow(&start);
      CDC dc;
      ASSERT_TRUE(dc.CreateCompatibleDC(&dcWindow));
      CBitmap bitmap;
      ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dcWindow, rc.Width(), rc.Height()));
      CBitmap* pOld = dc.SelectObject(&bitmap);
      start.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()));
      const COLORREF face = GetSysColor(COLOR_BTNFACE) & 0xFFFFFF;
      for (const CPoint& pt : {CPoint(2, 2), CPoint(rc.Width() - 3, 2), CPoint(2, rc.Height() - 3),
                               CPoint(rc.Width() - 3, rc.Height() - 3), CPoint(rc.Width() - 3, rc.Height() / 2)})
        EXPECT_NE(dc.GetPixel(pt) & 0xFFFFFF, face) << pt.x << "," << pt.y;
      dc.SelectObject(pOld);
    }
    // Its bottom row and its New and Open buttons stay inside it.
    for (CWnd* pButton : std::initializer_list<CWnd*>{&start.m_btnMain, &start.m_btnOptions, &start.m_btnHelp,
                                                      &start.m_btnNew, &start.m_btnOpen}) {
      CRect rcButton;
      pButton->GetWindowRect(&rcButton);
      EXPECT_EQ(rcButton & rc, rcButton);
    }
    EXPECT_TRUE(testsupport::SavePicture(&start, "pages_start_window.png"));
    // The Main menu never holds the Unit item; the Options menu does.
    script.On(port::ModalKind::PopupMenu, [](port::CModalRequest& r) {
      for (const auto& item : r.menu) EXPECT_NE(item.nID, static_cast<UINT>(ID_MENU_SET));
      return port::CModalReply(0);
    });
    port::user::Click(&start.m_btnMain);
    // An empty project: New asks nothing and shows the project page.
    port::user::Click(&start.m_btnNew);
    EXPECT_FALSE(start.IsWindowVisible());
    EXPECT_TRUE(main.m_pProjectPage->IsWindowVisible());
    EXPECT_EQ(main.getCurrentShowPage(), 1);
    EXPECT_EQ(main.m_pProjectPage->m_szProjectName, CString(L"New project"));  // English row of the database
    EXPECT_EQ(g_pProject->m_szProjectName, CString(L"New project"));
    start.DestroyWindow();
  });
}

TEST_F(StartAndEnd, StartWindowNewKeepsTheProjectWhenTheSaveFails) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    COpenDialog start(&main);
    ASSERT_TRUE(start.Create(IDD_OPEN_DIALOG, &main));
    start.ShowWindow(SW_SHOW);
    g_pProject->m_ArrayUnitSystem.Add(new CUnitSystem(2));
    g_pProject->m_szProjectFilePath = m_folder.Win("demo.vrf");
    m_host.onSave = [] { return LRESULT(0); };  // the host could not write
    script.OnMessageBox(IDYES);
    port::user::Click(&start.m_btnNew);
    EXPECT_EQ(g_pProject->m_ArrayUnitSystem.GetSize(), 1);  // nothing deleted
    EXPECT_TRUE(start.IsWindowVisible());
    script.OnMessageBox(IDCANCEL);
    port::user::Click(&start.m_btnNew);
    EXPECT_EQ(g_pProject->m_ArrayUnitSystem.GetSize(), 1);
    start.DestroyWindow();
  });
}

// A new project, from the start window and from the main menu, keeps the
// units the person chose (°F here), shows its values in them, starts without
// the old file, and saves what its page shows.
TEST_F(StartAndEnd, ANewProjectKeepsTheUnitsAndSavesWhatThePageShows) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    CProjectSetDlg& page = *main.m_pProjectPage;
    COpenDialog start(&main);
    ASSERT_TRUE(start.Create(IDD_OPEN_DIALOG, &main));
    const std::function<void()> fromStartWindow = [&] {
      start.ShowWindow(SW_SHOW);
      port::user::Click(&start.m_btnNew);
    };
    const std::function<void()> fromMainMenu = [&] { main.OnMenuNew(); };
    for (const auto* pNew : {&fromStartWindow, &fromMainMenu}) {
      g_pProject->m_nUnit_Temp = 0;
      g_pProject->m_szProjectFilePath = m_folder.Win("old.vrf");
      g_pProject->m_szSurName = L"Old client";
      main.OnButtonProject();
      page.OnButtonOpen(CString());  // the page shows the project before
      page.SetDlgItemText(IDC_PROJECT_NAME, L"Old office");
      page.SetDlgItemText(IDC_PROJECT_SITE, L"Old street 1");
      page.SetDlgItemText(IDC_PROJECT_REFERENCE, L"DEMO-1");
      page.SetDlgItemText(IDC_PROJECT_REVISION, L"A");
      main.UpdateDialogTitle();
      (*pNew)();
      const CProject& p = *g_pProject;
      EXPECT_EQ(p.m_nUnit_Temp, 0);
      CString szLabel, szDry, szCool, szTitle, szReference, szRevision;
      page.GetDlgItemText(IDC_LABEL_SUMMER_DRY, szLabel);
      page.GetDlgItemText(IDC_EDIT_SUMMER_DRY, szDry);
      page.GetDlgItemText(IDC_EDIT_COOL_TEMP, szCool);
      EXPECT_NE(szLabel.Find(L"\u00B0F"), -1) << CStringA(szLabel).GetString();
      EXPECT_NEAR(__tstof(szDry), p.m_dbSummerDry, 0.05);  // °F shown as °F
      EXPECT_NEAR(__tstof(szCool), p.m_dbCoolTemp, 0.05);
      EXPECT_GT(__tstof(szCool), 60);  // an indoor temperature in °F, not in °C
      EXPECT_TRUE(p.m_szProjectFilePath.IsEmpty());
      main.GetWindowText(szTitle);
      EXPECT_EQ(szTitle.Find(L"old.vrf"), -1) << CStringA(szTitle).GetString();
      page.GetDlgItemText(IDC_PROJECT_REFERENCE, szReference);
      page.GetDlgItemText(IDC_PROJECT_REVISION, szRevision);
      EXPECT_EQ(p.m_szReference, szReference);
      EXPECT_EQ(p.m_szRevision, szRevision);
      // Either New clears what named the project before, on the page and in
      // the project, and the new project saves without it (reference and
      // revision carry over as the defaults of new projects).
      for (int nID : {IDC_PROJECT_SITE, IDC_PROJECT_CLIENT}) {
        CString szShown;
        page.GetDlgItemText(nID, szShown);
        EXPECT_TRUE(szShown.IsEmpty()) << nID << " " << CStringA(szShown).GetString();
      }
      CString szName;
      page.GetDlgItemText(IDC_PROJECT_NAME, szName);
      EXPECT_NE(szName, CString(L"Old office"));
      EXPECT_EQ(p.m_szProjectName, szName);
      if (pNew == &fromMainMenu) {
        EXPECT_TRUE(testsupport::SavePicture(&page, "pages_new_from_main_menu.png"));
      }
      const CString szSaved = m_folder.Win(pNew == &fromMainMenu ? "new-menu.vrf" : "new-start.vrf");
      ASSERT_EQ(g_pProject->SaveProjectToFile(szSaved), 1);
      CProject reopened;
      ASSERT_EQ(reopened.OpenProjectData(szSaved), 1);
      g_pProject = const_cast<CProject*>(&p);  // (the reopened copy made itself the current project)
      for (const CString* pField : {&reopened.m_szProjectSite, &reopened.m_szSurName})
        EXPECT_TRUE(pField->IsEmpty()) << CStringA(*pField).GetString();
      EXPECT_EQ(reopened.m_szProjectName, szName);
      EXPECT_EQ(reopened.m_szReference, szReference);
    }
    start.DestroyWindow();
  });
}

// The three menus of the start window offer their own items; New or Open
// chosen there reaches the main window, and the start window then gives way to
// the project page and the navigation buttons.
TEST_F(StartAndEnd, StartWindowMenusOfferTheirItemsAndNewFromTheMenuLeavesTheStartWindow) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    COpenDialog start(&main);
    ASSERT_TRUE(start.Create(IDD_OPEN_DIALOG, &main));
    start.ShowWindow(SW_SHOW);
    const struct {
      CButtonST* pButton;
      std::vector<UINT> items;
    } menus[] = {
        {&start.m_btnMain,
         {ID_MENU_NEW, ID_MENU_OPEN, ID_MENU_SAVE, ID_MENU_SAVEAS, ID_MENU_AUTOSAVEW, ID_START_CAD, ID_MENU_CLOSE}},
        {&start.m_btnOptions, {ID_MENU_SET, ID_MENU_LANGUAGE}},
        {&start.m_btnHelp, {ID_HELP_HELP, ID_HELP_DISCLAIMER, ID_HELP_ABOUT}},
    };
    for (const auto& m : menus) {
      std::vector<UINT> shown;
      script.On(port::ModalKind::PopupMenu, [&](port::CModalRequest& r) {
        for (const auto& item : r.menu) shown.push_back(item.nID);
        return port::CModalReply(0);
      });
      port::user::Click(m.pButton);
      EXPECT_EQ(shown, m.items);
    }
    EXPECT_TRUE(start.IsWindowVisible());  // nothing chosen: the start window stays
    EXPECT_EQ(main.getCurrentShowPage(), 0);
    script.OnPopupMenu(ID_MENU_NEW);
    port::user::Click(&start.m_btnMain);
    EXPECT_FALSE(start.IsWindowVisible());
    EXPECT_TRUE(main.m_pProjectPage->IsWindowVisible());
    EXPECT_EQ(main.getCurrentShowPage(), 1);
    EXPECT_TRUE(main.m_btnProject.IsWindowVisible());
    EXPECT_TRUE(main.m_btnClose.IsWindowVisible());
    start.DestroyWindow();
  });
}

TEST_F(StartAndEnd, StartWindowRetranslatesItsButtonsOnALanguageChange) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    COpenDialog start(&main);
    ASSERT_TRUE(start.Create(IDD_OPEN_DIALOG, &main));
    start.ShowWindow(SW_SHOW);
    script.OnDialog(IDD_LANGUAGE_SELECTION, [](port::CModalRequest& r) {
      auto* pList = static_cast<CListCtrl*>(r.pWnd->GetDlgItem(IDC_LANGUAGE_LIST));
      for (int i = 0; i < pList->GetItemCount(); i++)
        pList->SetItemState(i, pList->GetItemText(i, 0) == L"Deutsch" ? LVIS_SELECTED : 0, LVIS_SELECTED);
      return IDOK;
    });
    start.TransLanguage();
    ASSERT_EQ(g_pLanguage->m_szLanguage, CString(L"German"));
    const struct {
      CButtonST* pButton;
      const wchar_t* szKey;
    } buttons[] = {{&start.m_btnMain, L"MAIN"},
                   {&start.m_btnOptions, L"Options"},
                   {&start.m_btnHelp, L"HELP"},
                   {&start.m_btnNew, L"New project"},
                   {&start.m_btnOpen, L"Open a project"}};
    for (const auto& b : buttons) {
      CString sz;
      b.pButton->GetWindowText(sz);
      EXPECT_EQ(sz, TranslateString(b.szKey));
      EXPECT_NE(sz, CString(b.szKey)) << CStringA(b.szKey).GetString();
    }
    g_pLanguage->SetLanguage(L"English");
    start.DestroyWindow();
  });
}

TEST_F(StartAndEnd, EndPageRetranslatesAndKeepsTwoButtonsHidden) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    CEndDialog* pEnd = main.m_pEndPage;
    ASSERT_NE(pEnd, nullptr);
    pEnd->ShowWindow(SW_SHOW);
    g_pLanguage->SetLanguage(L"German");
    pEnd->SetLanguage();
    CString sz;
    pEnd->GetDlgItemText(IDC_END_TITLE, sz);
    EXPECT_EQ(sz, CString(L"Herzlichen Glückwunsch!"));
    pEnd->GetDlgItemText(IDC_END_BACK, sz);
    EXPECT_EQ(sz, CString(L"ZUM ANFANG"));
    EXPECT_FALSE(pEnd->GetDlgItem(IDC_END_YES)->IsWindowVisible());
    EXPECT_FALSE(pEnd->GetDlgItem(IDC_END_NO)->IsWindowVisible());
    EXPECT_TRUE(testsupport::SavePicture(pEnd, "pages_end_page.png"));
    g_pLanguage->SetLanguage(L"English");
  });
}

}  // namespace

namespace {

// The system manager's two status lines follow the tree: a unit deleted on
// the piping page is counted at once, and a new project shows no numbers of
// the project before.
TEST_F(StartAndEnd, SystemManagerStatusFollowsEveryChangeOfTheTree) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    ShowDemoProject(main);
    main.OnButtonDraw();
    ASSERT_NE(g_pSystemManagerDlg, nullptr);
    ASSERT_NE(g_pDrawEquipmentEditor, nullptr);
    const auto status = [] {
      CString szQuantity, szRatio;
      g_pSystemManagerDlg->GetDlgItemText(IDC_STATIC_IDU_QUANTITY, szQuantity);
      g_pSystemManagerDlg->GetDlgItemText(IDC_STATIC_COMBINATION_RATIO, szRatio);
      return std::string(CStringA(szQuantity + L" | " + szRatio).GetString());
    };
    EXPECT_EQ(status(), "IDU quantity: 3/13 | CR:70.09%(15.70/22.40 kW)");
    // IDU1 (4.5 kW) sits on the first joint's branch outlet: a click on it,
    // the Delete key, and "Delete" (the unit alone) in the question.
    CUnitSystem* pSystem = g_pDrawEquipmentEditor->m_pUnitSystem;
    ASSERT_NE(pSystem, nullptr);
    auto* pOdu = dynamic_cast<COutUnitMap*>(pSystem->GetEquipmentMap(0));
    ASSERT_NE(pOdu, nullptr);
    auto* pJoint = dynamic_cast<CMP2Map*>(pOdu->NEXTEQUIPMENT);
    ASSERT_NE(pJoint, nullptr);
    CEntity* pSymbol = TranslateDiagramEntity(pJoint->LEFT_EQUIPMENT);
    ASSERT_NE(pSymbol, nullptr);
    const CPoint pt = pSymbol->GetRect().CenterPoint();
    port::user::Mouse(g_pDrawEquipmentEditor, WM_LBUTTONDOWN, pt, MK_LBUTTON);
    port::user::Mouse(g_pDrawEquipmentEditor, WM_LBUTTONUP, pt);
    script.OnDialog(IDD_DELETE_ASK, IDC_DELASK_DELETE);
    port::user::Key(g_pDrawEquipmentEditor, VK_DELETE);
    EXPECT_EQ(status(), "IDU quantity: 2/13 | CR:50.00%(11.20/22.40 kW)");
    EXPECT_TRUE(testsupport::SavePicture(g_pSystemManagerDlg, "pages_system_manager_after_delete.png"));
    // The deletion is the project's: saved and read back, the system has two units.
    ASSERT_EQ(g_pProject->SaveProjectToFile(m_folder.Win("deleted.vrf")), 1);
    ASSERT_EQ(g_pProject->OpenProjectData(m_folder.Win("deleted.vrf")), 1);
    EXPECT_EQ(g_pProject->m_ArrayUnitSystem[0]->GetInUnitCount(1), 2);
    script.OnMessageBox(IDNO);  // New: not saved first
    main.OnMenuNew();
    EXPECT_EQ(status(), "IDU quantity | Combination ratio");
  });
}

}  // namespace

namespace {

// One decimal mark per language: in German the piping page's numbers (the
// pipes' lengths, the system manager's ratio and capacities) all take the
// comma, in English all the point.
TEST_F(StartAndEnd, ThePipingPageShowsOneDecimalMarkPerLanguage) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    ShowDemoProject(main);
    for (const wchar_t* szLanguage : {L"German", L"English"}) {
      SCOPED_TRACE(CStringA(szLanguage).GetString());
      g_pLanguage->SetLanguage(szLanguage);
      main.SetLanguage();
      main.OnButtonDraw();
      const wchar_t cMark = CString(szLanguage) == L"German" ? L',' : L'.';
      const wchar_t cOther = cMark == L',' ? L'.' : L',';
      ASSERT_NE(g_pDrawEquipmentEditor, nullptr);
      ASSERT_GT(g_pDrawEquipmentEditor->m_PipeLineEntityAr.GetSize(), 0);
      for (INT_PTR i = 0; i < g_pDrawEquipmentEditor->m_PipeLineEntityAr.GetSize(); i++) {
        CString szLength, szDiameter, szNote;
        static_cast<CPipeLineEntity*>(g_pDrawEquipmentEditor->m_PipeLineEntityAr[i])
            ->GetLabelTexts(szLength, szDiameter, szNote);
        // "(n)3,0 m,0": the length's mark; the comma before the bends separates.
        const CString szNumber = szLength.Mid(szLength.Find(L')') + 1);
        EXPECT_NE(szNumber.Find(cMark), -1) << CStringA(szLength).GetString();
        EXPECT_EQ(szNumber.Left(szNumber.Find(L' ')).Find(cOther), -1) << CStringA(szLength).GetString();
      }
      CString szRatio;
      g_pSystemManagerDlg->GetDlgItemText(IDC_STATIC_COMBINATION_RATIO, szRatio);
      EXPECT_EQ(szRatio.Find(cOther), -1) << CStringA(szRatio).GetString();
      EXPECT_NE(szRatio.Find(cMark), -1) << CStringA(szRatio).GetString();
      if (cMark == L',') {
        EXPECT_TRUE(testsupport::SavePicture(&main, "pages_piping_german_decimal_marks.png"));
      }
    }
  });
}

}  // namespace

namespace {

// The system manager's lines follow Unit selection and a change of language
// as they follow a change of the tree: the capacities in the load unit chosen
// last, which the line names, and the words in the language chosen last
// (HPX-224 of 22.4 kW against 15.7 kW of indoor units; 3411.9 Btu/h a kW).
// Cancel in Unit selection changes nothing; the chosen unit is the project's.
TEST_F(StartAndEnd, SystemManagerStatusFollowsUnitSelectionAndTheLanguage) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    ShowDemoProject(main);
    main.OnButtonDraw();
    ASSERT_NE(g_pSystemManagerDlg, nullptr);
    const auto status = [] {
      CString szQuantity, szRatio;
      g_pSystemManagerDlg->GetDlgItemText(IDC_STATIC_IDU_QUANTITY, szQuantity);
      g_pSystemManagerDlg->GetDlgItemText(IDC_STATIC_COMBINATION_RATIO, szRatio);
      return testsupport::Utf8(szQuantity + L" | " + szRatio);
    };
    const auto preset = [&](int nPreset, INT_PTR nAnswer) {
      return [&main, nPreset, nAnswer, &script] {
        script.OnDialog(IDD_UNITSET, [nPreset, nAnswer](port::CModalRequest& r) {
          port::user::SelectItem(r.pWnd->GetDlgItem(IDC_COMBO_UNIT_PRESET), nPreset);
          return static_cast<int>(nAnswer);
        });
        main.OnMenuSet();
      };
    };
    const auto language = [&main](const wchar_t* szLanguage) {
      return [&main, szLanguage] {
        g_pLanguage->SetLanguage(szLanguage);
        main.SetLanguage();
      };
    };
    const struct {
      const char* szStep;
      std::function<void()> go;
      const char* szStatus;
    } steps[] = {
        {"as drawn", [] {}, "IDU quantity: 3/13 | CR:70.09%(15.70/22.40 kW)"},
        {"English units", preset(0, IDOK), "IDU quantity: 3/13 | CR:70.09%(53,567/76,427 Btu/h)"},
        {"metric chosen, then Cancel", preset(1, IDCANCEL), "IDU quantity: 3/13 | CR:70.09%(53,567/76,427 Btu/h)"},
        {"German", language(L"German"), "Anzahl Innenger\u00E4te: 3/13 | KV:70,09%(53567/76427 Btu/h)"},
        {"metric units", preset(1, IDOK), "Anzahl Innenger\u00E4te: 3/13 | KV:70,09%(15,70/22,40 kW)"},
        {"English", language(L"English"), "IDU quantity: 3/13 | CR:70.09%(15.70/22.40 kW)"},
        {"English units again", preset(0, IDOK), "IDU quantity: 3/13 | CR:70.09%(53,567/76,427 Btu/h)"},
    };
    for (const auto& step : steps) {
      SCOPED_TRACE(step.szStep);
      step.go();
      EXPECT_TRUE(g_pSystemManagerDlg->IsWindowVisible());
      EXPECT_EQ(status(), step.szStatus);
    }
    EXPECT_TRUE(testsupport::SavePicture(g_pSystemManagerDlg, "pages_system_manager_btuh.png"));
    // The units chosen are the project's: saved and read back, the same.
    ASSERT_EQ(g_pProject->SaveProjectToFile(m_folder.Win("units.vrf")), 1);
    ASSERT_EQ(g_pProject->OpenProjectData(m_folder.Win("units.vrf")), 1);
    EXPECT_EQ(g_pProject->m_nUnitMode, 0);
    EXPECT_EQ(g_pProject->m_nUnit_Load, 0);
  });
}

}  // namespace
