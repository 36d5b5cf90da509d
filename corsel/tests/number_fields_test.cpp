// Every number typed into the project page is checked where it is typed:
// typed key by key as a person types and left for another field, a text that
// is no number or lies outside the field's range is refused with a box that
// names the field and its range, the field gets back the text last taken
// (shown by the page, or typed and left before) and the project keeps that
// value; every way off the page (a page button, NEXT, CALCULATION,
// Save) refuses a typed text that was not left yet, with one box; and a
// calculation after a refusal computes with the project's value.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "DrawEquipmentEditor.h"
#include "DrawingDlg.h"
#include "InUnitMap.h"
#include "Language.h"
#include "MainWindowFixture.h"
#include "NumberFieldCases.h"
#include "Numbers.h"
#include "Unit.h"
#include "UnitSystem.h"
#include "Units.h"
#include "testsupport/Text.h"

namespace {

using numberfields::Typed;

class ProjectPageNumbersTest : public MainWindowTest {
 protected:
  // The design conditions a person gives in the project's humidity mode (the
  // page works out the others) and the altitude, one text, as the page shows
  // them. (A refused text whose first keys the page took, "80" of "80.1",
  // gives the field back the text it showed, which the page takes again.)
  static std::string Conditions() {
    const CProject& p = *g_pProject;
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(1);
    for (double db : {p.m_dbSummerDry, p.m_dbWinterDry, p.m_dbCoolTemp, p.m_dbHeatTemp, p.m_dbHeatWet}) s << db << " ";
    if (p.m_nHumidity == 0)
      s << p.m_dbSummeryWet << " " << p.m_dbWinterWet << " " << p.m_dbCoolWet << " ";
    else
      s << p.m_dbSummeryRH << " " << p.m_dbWinterRH << " " << p.m_dbCoolRH << " ";
    s << testsupport::Utf8(p.m_szAltitude);
    return s.str();
  }
};

// A field of the page: its name and range as the box gives them, a text out
// of its range, one within it and where that goes in the project.
struct PageField {
  int nID;
  int nHumidity;  // the humidity mode that shows the field
  const wchar_t* szRange;
  const wchar_t* szOutOfRange;
  const wchar_t* szInRange;
  double CProject::*pField;  // nullptr: the altitude
  double dbTaken;
};

TEST_F(ProjectPageNumbersTest, EveryFieldRefusesWhatItCannotTakeAndTakesWhatItCan) {
  const auto F = [](double dbCelsius) { return CelsiusToFahrenheit(dbCelsius); };
  const PageField fields[] = {
      {IDC_EDIT_SUMMER_DRY, 0, L"Summer outdoor dry bulb takes a number from -5.0 to 55.0 \u00B0C.", L"55.1", L"34",
       &CProject::m_dbSummerDry, F(34)},
      {IDC_EDIT_SUMMER_WET, 0, L"Summer outdoor wet bulb takes a number from -5.0 to 55.0 \u00B0C.", L"-5.1", L"25",
       &CProject::m_dbSummeryWet, F(25)},
      // (Not below the demo's winter wet bulb of 6 °C, which it keeps to.)
      {IDC_EDIT_WINTER_DRY, 0, L"Winter outdoor dry bulb takes a number from -30.0 to 30.0 \u00B0C.", L"31", L"8",
       &CProject::m_dbWinterDry, F(8)},
      {IDC_EDIT_WINTER_WET, 0, L"Winter outdoor wet bulb takes a number from -30.0 to 30.0 \u00B0C.", L"-31", L"-3",
       &CProject::m_dbWinterWet, F(-3)},
      {IDC_EDIT_COOL_TEMP, 0, L"Cooling indoor dry bulb takes a number from 16.0 to 32.0 \u00B0C.", L"15", L"26",
       &CProject::m_dbCoolTemp, F(26)},
      {IDC_EDIT_COOL_WET, 0, L"Cooling indoor wet bulb takes a number from 11.5 to 29.0 \u00B0C.", L"29.1", L"18.5",
       &CProject::m_dbCoolWet, F(18.5)},
      {IDC_EDIT_HEAT_TEMP, 0, L"Heating indoor dry bulb takes a number from 15.0 to 27.0 \u00B0C.", L"28", L"21",
       &CProject::m_dbHeatTemp, F(21)},
      {IDC_EDIT_HEAT_WET, 0, L"Heating indoor wet bulb takes a number from 15.0 to 27.0 \u00B0C.", L"14.9", L"16",
       &CProject::m_dbHeatWet, F(16)},
      {IDC_EDIT_ALTITUDE, 0, L"Altitude takes a number from -500 to 9000 m.", L"99999", L"1200", nullptr, 1200},
      {IDC_EDIT_COOL_RH, 1, L"Cooling indoor relative humidity takes a number from 30.0 to 80.0 %.", L"80.1", L"55",
       &CProject::m_dbCoolRH, 55},
      {IDC_EDIT_SUMMER_RH, 1, L"Summer outdoor relative humidity takes a number from 0.0 to 100.0 %.", L"101", L"60",
       &CProject::m_dbSummeryRH, 60},
      {IDC_EDIT_WINTER_RH, 1, L"Winter outdoor relative humidity takes a number from 0.0 to 100.0 %.", L"-1", L"70",
       &CProject::m_dbWinterRH, 70},
  };
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    ShowDemoProject(main);
    CProjectSetDlg& page = *main.m_pProjectPage;
    CWnd* pName = page.GetDlgItem(IDC_PROJECT_NAME);
    for (const PageField& f : fields) {
      SCOPED_TRACE(testsupport::Utf8(f.szRange));
      if (g_pProject->m_nHumidity != f.nHumidity) {
        g_pProject->m_nHumidity = f.nHumidity;
        page.SetLanguage();  // shows the fields of the mode
      }
      CWnd* pField = page.GetDlgItem(f.nID);
      ASSERT_TRUE(pField->IsWindowVisible());
      for (const Typed& t : numberfields::Refused(f.szRange, f.szOutOfRange)) {
        SCOPED_TRACE(testsupport::Utf8(t.szKeys));
        const CString szBefore = numberfields::TextOf(pField);
        const std::string before = Conditions();
        numberfields::TypeAndLeave(pField, pName, t, szBefore);
        EXPECT_EQ(Conditions(), before);
        EXPECT_EQ(main.m_nCurrentPage, 1);
      }
      numberfields::TypeAndLeave(pField, pName, Typed{f.szInRange, CString()}, CString());
      const auto expectTaken = [&] {
        if (f.pField != nullptr)
          EXPECT_NEAR((*g_pProject).*f.pField, f.dbTaken, 0.05);
        else
          EXPECT_EQ(__tstof(g_pProject->m_szAltitude), f.dbTaken);
      };
      expectTaken();
      // Refused after that: the field and the project keep what was taken,
      // not what the page showed before it.
      const CString szTaken = numberfields::TextOf(pField);
      const std::string taken = Conditions();
      numberfields::TypeAndLeave(pField, pName,
                                 Typed{f.szOutOfRange, CString(f.szOutOfRange) + L" is outside the range.\n" + f.szRange},
                                 szTaken);
      EXPECT_EQ(Conditions(), taken);
      expectTaken();
    }
    // What was taken is the project's: saved and read back, the same.
    const std::string taken = Conditions();
    ASSERT_EQ(g_pProject->SaveProjectToFile(m_folder.Win("taken.vrf")), 1);
    ASSERT_EQ(g_pProject->OpenProjectData(m_folder.Win("taken.vrf")), 1);
    EXPECT_EQ(Conditions(), taken);
  });
}

// A wet bulb never lies above its dry bulb, in winter as in summer, outdoors
// and indoors: typed above it, it is refused with a box that names both and
// the range the dry bulb leaves; a dry bulb typed below the wet bulb the
// person gave is refused alike. Equal and just inside are taken. Where the
// page works the wet bulbs out of the humidities, a dry bulb keeps to no wet
// bulb. What was taken is the project's, saved and read back.
TEST_F(ProjectPageNumbersTest, AWetBulbNeverLiesAboveItsDryBulb) {
  struct Pair {
    const char* szName;
    int nWet, nDry;
    const wchar_t* szWet;  // the fields' names
    const wchar_t* szDry;
    const wchar_t* szWetRange;  // the ranges the fields take (°C)
    const wchar_t* szDryRange;
    double CProject::*pWet;
    double CProject::*pDry;
    double dbDry;  // the dry bulb the cases keep to (°C)
  };
  const Pair pairs[] = {
      {"summer outdoor", IDC_EDIT_SUMMER_WET, IDC_EDIT_SUMMER_DRY, L"Summer outdoor wet bulb", L"Summer outdoor dry bulb",
       L"-5.0", L"55.0", &CProject::m_dbSummeryWet, &CProject::m_dbSummerDry, 20},
      {"winter outdoor", IDC_EDIT_WINTER_WET, IDC_EDIT_WINTER_DRY, L"Winter outdoor wet bulb", L"Winter outdoor dry bulb",
       L"-30.0", L"30.0", &CProject::m_dbWinterWet, &CProject::m_dbWinterDry, -8.5},
      {"cooling indoor", IDC_EDIT_COOL_WET, IDC_EDIT_COOL_TEMP, L"Cooling indoor wet bulb", L"Cooling indoor dry bulb",
       L"11.5", L"32.0", &CProject::m_dbCoolWet, &CProject::m_dbCoolTemp, 20},
      {"heating indoor", IDC_EDIT_HEAT_WET, IDC_EDIT_HEAT_TEMP, L"Heating indoor wet bulb", L"Heating indoor dry bulb",
       L"15.0", L"27.0", &CProject::m_dbHeatWet, &CProject::m_dbHeatTemp, 20},
  };
  const auto C = [](double db) {
    CString sz;
    sz.Format(L"%.1f", db);
    return sz;
  };
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    ShowDemoProject(main);
    g_pProject->m_nHumidity = 0;
    CProjectSetDlg& page = *main.m_pProjectPage;
    page.SetLanguage();
    CWnd* pName = page.GetDlgItem(IDC_PROJECT_NAME);
    for (const Pair& p : pairs) {
      SCOPED_TRACE(p.szName);
      CWnd* pWet = page.GetDlgItem(p.nWet);
      CWnd* pDry = page.GetDlgItem(p.nDry);
      const double D = p.dbDry;
      // The wet bulb down first, then the dry bulb to its value.
      numberfields::TypeAndLeave(pWet, pName, {C(D - 5), CString()}, CString());
      numberfields::TypeAndLeave(pDry, pName, {C(D), CString()}, CString());
      ASSERT_NEAR((*g_pProject).*p.pDry, CelsiusToFahrenheit(D), 0.05);
      const CString szAbove = C(D) + L" \u00B0C.\n" + p.szWet + L" takes a number from " + p.szWetRange + L" to " + C(D) +
                              L" \u00B0C.";
      const struct {
        CWnd* pField;
        double dbTyped;
        CString szBox;  // empty: taken
      } cases[] = {
          {pWet, D, CString()},
          {pWet, D + 0.1, C(D + 0.1) + L" is above " + p.szDry + L" of " + szAbove},
          {pWet, D - 0.1, CString()},
          {pDry, D - 0.2,
           C(D - 0.2) + L" is below " + p.szWet + L" of " + C(D - 0.1) + L" \u00B0C.\n" + p.szDry +
               L" takes a number from " + C(D - 0.1) + L" to " + p.szDryRange + L" \u00B0C."},
          {pDry, D - 0.1, CString()},
      };
      for (const auto& c : cases) {
        SCOPED_TRACE(testsupport::Utf8(C(c.dbTyped)));
        const std::string before = Conditions();
        numberfields::TypeAndLeave(c.pField, pName, {C(c.dbTyped), c.szBox}, numberfields::TextOf(c.pField));
        if (c.szBox.IsEmpty()) {
          EXPECT_NEAR((*g_pProject).*(c.pField == pWet ? p.pWet : p.pDry), CelsiusToFahrenheit(c.dbTyped), 0.05);
        } else {
          EXPECT_EQ(Conditions(), before);
        }
      }
      EXPECT_NEAR((*g_pProject).*p.pWet, CelsiusToFahrenheit(D - 0.1), 0.05);
      EXPECT_NEAR((*g_pProject).*p.pDry, CelsiusToFahrenheit(D - 0.1), 0.05);
    }
    // Where the humidities are typed the outdoor dry bulb keeps to no wet
    // bulb: the page works the wet bulb out below it.
    g_pProject->m_nHumidity = 1;
    page.SetLanguage();
    numberfields::TypeAndLeave(page.GetDlgItem(IDC_EDIT_WINTER_DRY), pName, {L"-20", CString()}, CString());
    EXPECT_NEAR(g_pProject->m_dbWinterDry, CelsiusToFahrenheit(-20), 0.05);
    EXPECT_LE(g_pProject->m_dbWinterWet, g_pProject->m_dbWinterDry);
    // What was taken is the project's: saved and read back, the same.
    const std::string taken = Conditions();
    ASSERT_EQ(g_pProject->SaveProjectToFile(m_folder.Win("bulbs.vrf")), 1);
    ASSERT_EQ(g_pProject->OpenProjectData(m_folder.Win("bulbs.vrf")), 1);
    EXPECT_EQ(Conditions(), taken);
  });
}

// The winter air of the German page: the dry bulb typed below the wet bulb
// is told in German, with the decimal comma.
TEST_F(ProjectPageNumbersTest, TheWetBulbBoxSpeaksThePersonsLanguage) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    ShowDemoProject(main);
    g_pProject->m_nHumidity = 0;
    g_pLanguage->SetLanguage(L"German");
    SetNumberDisplayLocale(L"de-DE");
    CProjectSetDlg& page = *main.m_pProjectPage;
    page.OnButtonOpen(CString());  // the page shown again in the language
    CWnd* pName = page.GetDlgItem(IDC_PROJECT_NAME);
    CWnd* pWet = page.GetDlgItem(IDC_EDIT_WINTER_WET);
    CWnd* pDry = page.GetDlgItem(IDC_EDIT_WINTER_DRY);
    numberfields::TypeAndLeave(pWet, pName, {L"-10,0", CString()}, CString());
    numberfields::TypeAndLeave(pDry, pName, {L"7,0", CString()}, CString());
    numberfields::TypeAndLeave(pWet, pName, {L"6,0", CString()}, CString());
    const double dbDry = g_pProject->m_dbWinterDry;
    numberfields::TypeAndLeave(pDry, pName,
                               {L"-8,5", L"-8,5 liegt unter Au\u00DFentemperatur Winter (feucht) von 6,0 \u00B0C.\n"
                                         L"Au\u00DFentemperatur Winter (trocken): zul\u00E4ssig ist eine Zahl von 6,0 bis "
                                         L"30,0 \u00B0C."},
                               numberfields::TextOf(pDry));
    EXPECT_EQ(g_pProject->m_dbWinterDry, dbDry);
    SetNumberDisplayLocale(L"en-US");
    g_pLanguage->SetLanguage(L"English");
  });
}

// The German page: the box in German, the range with the decimal comma.
TEST_F(ProjectPageNumbersTest, TheBoxSpeaksThePersonsLanguageAndDecimalMark) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    ShowDemoProject(main);
    g_pLanguage->SetLanguage(L"German");
    SetNumberDisplayLocale(L"de-DE");
    CProjectSetDlg& page = *main.m_pProjectPage;
    page.OnButtonOpen(CString());  // the page shown again in the language
    CWnd* pWet = page.GetDlgItem(IDC_EDIT_COOL_WET);
    numberfields::TypeAndLeave(pWet, page.GetDlgItem(IDC_PROJECT_NAME),
                               Typed{L"abc", L"\u201Eabc\u201C ist keine Zahl.\nInnentemperatur K\u00FChlen (feucht): "
                                             L"zul\u00E4ssig ist eine Zahl von 11,5 bis 29,0 \u00B0C."},
                               numberfields::TextOf(pWet));
    numberfields::TypeAndLeave(pWet, page.GetDlgItem(IDC_PROJECT_NAME), Typed{L"18,5", CString()}, CString());
    EXPECT_NEAR(g_pProject->m_dbCoolWet, CelsiusToFahrenheit(18.5), 0.05);
    SetNumberDisplayLocale(L"en-US");
    g_pLanguage->SetLanguage(L"English");
  });
}

// A text typed and not left yet: every way off the page refuses it with one
// box (the leave that the click starts says nothing more), the page stays and
// the project keeps its value. Cancel of the main window's question asks
// nothing of the page.
TEST_F(ProjectPageNumbersTest, EveryWayOffThePageRefusesATypedTextOnce) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    ShowDemoProject(main);
    CProjectSetDlg& page = *main.m_pProjectPage;
    CWnd* pWet = page.GetDlgItem(IDC_EDIT_COOL_WET);
    const CString szShown = numberfields::TextOf(pWet);
    const std::string before = Conditions();
    const CString szBox = L"\"abc\" is not a number.\nCooling indoor wet bulb takes a number from 11.5 to 29.0 \u00B0C.";
    struct WayOff {
      const char* szWhat;
      std::function<void()> go;
    } ways[] = {
        {"PIPING DRAWING", [&] { port::user::Click(&main.m_btnDraw); }},
        {"INDOOR UNITS", [&] { port::user::Click(&main.m_btnIndoor); }},
        // (enabled once the shown system is calculated)
        {"CALCULATION", [&] { main.OnBnClickedButtonCalculate(); }},
        {"NEXT", [&] { main.OnButtonNext(); }},
        {"Save", [&] { main.OnMenuSave(); }},
        {"Save as", [&] { main.OnMenuSaveas(); }},
    };
    const int nSaves = m_host.nSaves;
    for (const WayOff& way : ways) {
      SCOPED_TRACE(way.szWhat);
      ASSERT_TRUE(port::user::SetFocus(pWet));
      pWet->SendMessage(EM_SETSEL, 0, -1);
      port::user::Type(pWet, L"abc");
      port::CScriptedResponder boxes;
      boxes.OnMessageBox(IDOK);
      way.go();
      EXPECT_TRUE(numberfields::Settle());
      ASSERT_EQ(boxes.Shown().size(), 1u);
      EXPECT_EQ(boxes.Shown()[0].strText, szBox);
      EXPECT_EQ(main.m_nCurrentPage, 1);
      EXPECT_TRUE(page.IsWindowVisible());
      EXPECT_EQ(numberfields::TextOf(pWet), szShown);
      EXPECT_EQ(CWnd::GetFocus(), pWet);
      EXPECT_EQ(Conditions(), before);
    }
    EXPECT_EQ(m_host.nSaves, nSaves);
    // With nothing refused the page lets the person go.
    port::user::Click(&main.m_btnDraw);
    EXPECT_TRUE(numberfields::Settle());
    EXPECT_EQ(main.m_nCurrentPage, 2);
  });
}

// The indoor units' capacities at the project's conditions, one text.
std::string Capacities(CUnitSystem& system) {
  std::ostringstream s;
  for (int i = 0; i < system.GetEquipmentMapCount(); i++) {
    auto* pUnit = dynamic_cast<CInUnitMap*>(system.GetEquipmentMap(i));
    if (pUnit != nullptr && pUnit->m_pUnit != nullptr)
      s << testsupport::Utf8(pUnit->m_szNo) << " " << pUnit->m_pUnit->m_dbATH << " " << pUnit->m_pUnit->m_dbAHC
        << "\n";
  }
  s << system.GetAllATH();
  return s.str();
}

// Letters typed into the indoor wet bulb and left: refused; the calculation
// that follows computes with the project's own wet bulb, as one before it did.
TEST_F(ProjectPageNumbersTest, ACalculationAfterARefusalComputesWithTheProjectsValue) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    ShowDemoProject(main);
    const auto calculate = [&] {
      // CALCULATION (enabled once the shown system is calculated): from the
      // project page it shows the piping page, there it calculates.
      main.OnBnClickedButtonCalculate();
      if (main.m_nCurrentPage != 9 || !main.m_pDrawingPage->IsWindowVisible()) return std::string("not shown");
      main.OnBnClickedButtonCalculate();
      CDrawEquipmentEditor* pEditor = main.m_pDrawingPage->GetEditor();
      return pEditor != nullptr && pEditor->m_pUnitSystem != nullptr ? Capacities(*pEditor->m_pUnitSystem)
                                                                     : std::string("no system");
    };
    const double dbWet = g_pProject->m_dbCoolWet;
    const std::string baseline = calculate();
    ASSERT_NE(baseline.find("IDU"), std::string::npos) << baseline;
    main.OnButtonProject();
    CProjectSetDlg& page = *main.m_pProjectPage;
    CWnd* pWet = page.GetDlgItem(IDC_EDIT_COOL_WET);
    numberfields::TypeAndLeave(
        pWet, page.GetDlgItem(IDC_PROJECT_NAME),
        Typed{L"abc", L"\"abc\" is not a number.\nCooling indoor wet bulb takes a number from 11.5 to 29.0 \u00B0C."},
        numberfields::TextOf(pWet));
    EXPECT_EQ(g_pProject->m_dbCoolWet, dbWet);
    EXPECT_EQ(calculate(), baseline);
    EXPECT_EQ(g_pProject->m_dbCoolWet, dbWet);
  });
}

}  // namespace
