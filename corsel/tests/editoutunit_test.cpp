// The outdoor unit's property dialog on the outdoor node of a hand-built
// system over a copy of the demo catalogue: the model list in both modes, the
// summary and its ratio warnings, the customised combination with its
// quantity menu, automatic selection, OK and Cancel with what they write, the
// range checks and the design-condition marking.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AirState.h"
#include "AutoSelectOutdoorUnit.h"
#include "CatalogueRes.h"
#include "CorselModule.h"
#include "DrawEquipmentEditor.h"
#include "EditOutUnit.h"
#include "FileTools.h"
#include "NoTableIndoor.h"
#include "ModelBuilding.h"
#include "NumberFieldCases.h"
#include "Numbers.h"
#include "OutUnitMap.h"
#include "ProductDb.h"
#include "PipingCalculation.h"
#include "PipingSystemBuilder.h"
#include "PipingTree.h"
#include "ProductDbFixture.h"
#include "PropertyDialogHost.h"
#include "Project.h"
#include "ResourceDll.h"
#include "Units.h"
#include "port/responder.h"
#include "testsupport/Pictures.h"
#include "testsupport/Text.h"
#include "testsupport/Typing.h"

namespace {

using testsupport::Utf8;

const CString kNotSuitable = L"This outdoor unit is not suitable for this system.";
const CString kSmaller = L"No suitable unit can meet given combination ratio requirement, a smaller unit will be selected.";

// The dialog's protected colour handler, as the window's painting calls it.
class ColourProbe : public CEditOutUnit {
 public:
  using CEditOutUnit::CEditOutUnit;
  using CEditOutUnit::OnCtlColor;
};

class OutdoorDialog : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    namespace fs = std::filesystem;
    fs::create_directories(m_folder.Path() / "pic");
    for (const char* name : {"ODU1.bmp", "ODU2.bmp", "ODU3.bmp"})
      fs::copy_file(fs::current_path() / "pic" / name, m_folder.Path() / "pic" / name);
    ClearLastChoice();
    m_pProject = std::make_unique<CProject>();
    m_pProject->m_dbSummerDry = CelsiusToFahrenheit(35);
    m_pProject->m_dbWinterDry = CelsiusToFahrenheit(7);
    m_pProject->m_dbWinterWet = CelsiusToFahrenheit(6);
    m_pTree = std::make_unique<PipingTree>(-1);
    HeatPump(L"HPX-280");
  }
  void TearDown() override {
    m_pTree.reset();
    m_units.clear();
    m_pProject.reset();
    ClearLastChoice();
    ProductDbTest::TearDown();
  }
  static void ClearLastChoice() {
    g_szProductName.Empty();
    g_szModel.Empty();
    g_szLoad.Empty();
  }

  CUnitSystem& System() { return m_pTree->m_system; }
  COutUnit& Record() { return m_pTree->m_system.m_OutUnit; }
  COutUnitMap* Node() { return m_pTree->m_pOdu; }

  void Keys(const wchar_t* szProduct, const wchar_t* szContents, const wchar_t* szPrefix, const wchar_t* szModel) {
    COutUnit& r = Record();
    r.m_szProductName = szProduct;
    r.m_szContents = szContents;
    r.m_szRefrigerant = L"R410A";
    r.m_szSeries = L"VRF_2";
    r.m_szPrefix = szPrefix;
    r.m_nStyle = 2;
    r.m_szModel = szModel;
  }
  void HeatPump(const wchar_t* szModel) { Keys(L"Heat pump outdoor unit", L"Heat Pump", L"HPX", szModel); }
  void WaterSource(const wchar_t* szModel) { Keys(L"Water source outdoor unit", L"Water Source", L"WSX", szModel); }

  CUnit* AddIndoor(double dbActualTH, bool bFreshAir = false) {
    return AddNoTableIndoor(System(), m_units, dbActualTH, dbActualTH, dbActualTH, bFreshAir);
  }

  // The actual cooling capacity of a model at the design conditions, as the summary shows it.
  double ActualCooling(const wchar_t* szModel) {
    const COutUnit& r = Record();
    CAutoSelectOutdoorUnit select(&System(), r.m_szContents, r.m_szProductName, r.m_szRefrigerant, r.m_szSeries,
                                  r.m_szPrefix);
    select.GetActiveCapacity(szModel, 100.0);
    CString s;
    s.Format(L"%.2f", select.GetActualCapacityTH());
    return __tstof(s);
  }

  // Runs the dialog modally; the script sees it after it is shown.
  INT_PTR Run(port::CScriptedResponder& script, const std::function<INT_PTR(CEditOutUnit&)>& body) {
    script.OnDialog(IDD_EDIT_OUTUNIT, [&](port::CModalRequest& r) { return body(*static_cast<CEditOutUnit*>(r.pWnd)); });
    CEditOutUnit dlg(Node(), nullptr);
    return dlg.DoModal();
  }

  static CString Text(CWnd* pDlg, int nID) {
    CString s;
    pDlg->GetDlgItem(nID)->GetWindowText(s);
    return s;
  }
  static int Row(CEditOutUnit& dlg, const wchar_t* szModel) {
    for (int i = 0; i < dlg.m_List.GetItemCount(); i++)
      if (dlg.m_List.GetItemText(i, 0) == szModel) return i;
    return -1;
  }
  // A mouse click on a cell of the model list, as a user makes it.
  static void ClickCell(CEditOutUnit& dlg, int nRow, int nColumn, bool bRight = false) {
    CRect rc;
    ASSERT_TRUE(dlg.m_List.GetSubItemRect(nRow, nColumn, LVIR_BOUNDS, rc));
    const CPoint pt = rc.CenterPoint();
    port::user::Mouse(&dlg.m_List, bRight ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, pt, bRight ? MK_RBUTTON : MK_LBUTTON);
    port::user::Mouse(&dlg.m_List, bRight ? WM_RBUTTONUP : WM_LBUTTONUP, pt);
  }
  static void SwitchMode(CEditOutUnit& dlg, int nMode) {
    port::user::SelectItem(dlg.GetDlgItem(IDC_ODU_COMBO_SELECT_MODE), nMode);
  }
  static std::vector<CString> Lines(const CString& szText) {
    std::vector<CString> lines;
    int nStart = 0;
    for (CString szLine = szText.Tokenize(L"\n", nStart); nStart >= 0; szLine = szText.Tokenize(L"\n", nStart))
      lines.push_back(szLine);
    return lines;
  }
  static bool HasLine(const CString& szText, const CString& szLine) {
    for (const CString& s : Lines(szText))
      if (s == szLine) return true;
    return false;
  }

  std::unique_ptr<CProject> m_pProject;
  std::unique_ptr<PipingTree> m_pTree;
  std::vector<std::unique_ptr<CUnit>> m_units;
};

// ---------------------------------------------------------------------------
// The summary and its ratio warnings

struct RatioCase {
  double dbRatio;
  int bCheck;          // the "Ratio(%)" box
  const wchar_t* szPercent;
  bool bNotSuitable;
  int nSmaller;        // 1 warns, 0 does not, -1 either
};

TEST_F(OutdoorDialog, RatioWarningsFollowTheBoundsAndTheChosenLimitForEveryPipeStyle) {
  const RatioCase cases[] = {
      {0.4999, 0, L"100", true, -1},  {0.5, 0, L"100", false, 0},     {1.3001, 1, L"130", false, -1},
      {1.3002, 1, L"130", true, -1},  {1.05, 0, L"110", false, 1},     {1.05, 1, L"110", false, 0},
      {1.15, 1, L"110", false, 1},    {1.0, 0, L"100", false, 0},
  };
  const double dbActual = ActualCooling(L"HPX-280");
  ASSERT_GT(dbActual, 0);
  CUnit* pIndoor = AddIndoor(0);
  for (int nStyle : {-1, 1, 2}) {
    System().SetConnectPipeStyle(nStyle);
    port::CScriptedResponder script;
    Run(script, [&](CEditOutUnit& dlg) -> INT_PTR {
      for (const RatioCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << nStyle << " ratio " << c.dbRatio << " box " << c.bCheck);
        pIndoor->m_dbATH = c.dbRatio * dbActual;
        System().CalAllATH();
        dlg.m_bCheckRatio = c.bCheck;
        dlg.m_szRatio = c.szPercent;
        EXPECT_EQ(dlg.ManualSelect(L"HPX-280", 28, 31.5), 1);
        const std::vector<CString> lines = Lines(dlg.m_szInfo);
        if (lines.size() < 4) {
          ADD_FAILURE() << dlg.m_szInfo.GetString();
          continue;
        }
        EXPECT_EQ(lines[0], TranslateString(L"Equipment Model:") + L"HPX-280");
        CString szRatio;
        szRatio.Format(L"Combination ratio:%.2f%%", c.dbRatio * 100);
        EXPECT_EQ(lines[3], szRatio);
        EXPECT_EQ(HasLine(dlg.m_szInfo, kNotSuitable), c.bNotSuitable);
        if (c.nSmaller >= 0) {
          EXPECT_EQ(HasLine(dlg.m_szInfo, kSmaller), c.nSmaller == 1);
        }
        EXPECT_LE(lines.size(), 5u);  // one warning at most
        EXPECT_EQ(Text(&dlg, IDC_ODU_STATIC_INFO), dlg.m_szInfo);
      }
      return IDCANCEL;
    });
  }
}

TEST_F(OutdoorDialog, WithoutActualCapacityTheRatioReadsADashAndTheUnitIsNotSuitable) {
  AddIndoor(20);
  port::CScriptedResponder script;
  Run(script, [&](CEditOutUnit& dlg) -> INT_PTR {
    CStringArray none;
    EXPECT_EQ(dlg.ManualSelect(none, 0, 0), 1);
    EXPECT_TRUE(HasLine(dlg.m_szInfo, L"Combination ratio:-")) << dlg.m_szInfo.GetString();
    EXPECT_TRUE(HasLine(dlg.m_szInfo, kNotSuitable));
    return IDCANCEL;
  });
}

TEST_F(OutdoorDialog, ASystemWithoutIndoorUnitsIsNotSuitableWithARatioOfZero) {
  port::CScriptedResponder script;
  Run(script, [&](CEditOutUnit& dlg) -> INT_PTR {
    EXPECT_EQ(dlg.ManualSelect(L"HPX-280", 28, 31.5), 1);
    EXPECT_TRUE(HasLine(dlg.m_szInfo, L"Combination ratio:0.00%"));
    EXPECT_TRUE(HasLine(dlg.m_szInfo, kNotSuitable));
    return IDCANCEL;
  });
}

// ---------------------------------------------------------------------------
// Showing: the list, the ratio combo, the name, the labels

TEST_F(OutdoorDialog, ShowingSelectsTheRecordsModelNamesTheUnitAndSetsThePageState) {
  m_pMain->m_nCurrentPage = 2;
  Node()->SetNo(1);
  Node()->m_Coordinate.z = 2.5;
  AddIndoor(25);
  port::CScriptedResponder script;
  Run(script, [&](CEditOutUnit& dlg) -> INT_PTR {
    EXPECT_EQ(m_pMain->m_nCurrentPage, 8);
    EXPECT_EQ(dlg.m_List.GetItemCount(), 15);  // the series' combinations
    const int nRow = Row(dlg, L"HPX-280");
    EXPECT_GE(nRow, 0);
    POSITION pos = dlg.m_List.GetFirstSelectedItemPosition();
    EXPECT_NE(pos, nullptr);
    if (pos != nullptr) {
      EXPECT_EQ(dlg.m_List.GetNextSelectedItem(pos), nRow);
    }
    EXPECT_EQ(dlg.m_List.GetItemText(nRow, 1), ConvertLoadFromKW(L"28", TRUE));
    EXPECT_EQ(Text(&dlg, IDC_ODU_COMBO_PRODUCT), L"Heat pump outdoor unit");
    EXPECT_EQ(Text(&dlg, IDC_ODU_COMBO_PREFIX), L"HPX");
    EXPECT_EQ(Text(&dlg, IDC_ODU_COMBO_SELECT_MODE), L"Recommend");
    EXPECT_EQ(Text(&dlg, IDC_ODU_EDIT_NAME), L"ODU1");  // the outdoor prefix and the node number
    EXPECT_EQ(Record().m_szNo, L"ODU1");
    EXPECT_EQ(Text(&dlg, IDC_ODU_EDIT_HEIGHT), L"2.5");
    EXPECT_EQ(Text(&dlg, IDC_ODU_EDIT_SUMMER_DBT), L"35.0");
    EXPECT_FALSE(dlg.GetDlgItem(IDC_ODU_EDIT_SUMMER_DBT)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(IDC_ODU_EDIT_COOL_INLET)->IsWindowEnabled());  // an air-source unit
    EXPECT_TRUE(dlg.GetDlgItem(IDC_ODU_EDIT_WINTER_WBT)->IsWindowVisible());
    EXPECT_FALSE(dlg.GetDlgItem(IDC_ODU_EDIT_WINTER_RH)->IsWindowVisible());
    EXPECT_TRUE(dlg.GetDlgItem(IDC_ODU_BUTTON_AUTO)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(IDC_ODU_BUTTON_CAPACITY)->IsWindowVisible());  // the switch is off
    EXPECT_TRUE(HasLine(Text(&dlg, IDC_ODU_STATIC_INFO),
                        TranslateString(L"Cooling Capacity") + L"(kW): " + ConvertLoadFromKW(L"28", TRUE)))
        << Text(&dlg, IDC_ODU_STATIC_INFO).GetString();
    EXPECT_EQ(dlg.m_szBmpFile, BMPFilePath() + L"ODU1.bmp");
    EXPECT_TRUE(testsupport::SavePicture(&dlg, "editoutunit_recommend_celsius.png"));
    return IDCANCEL;
  });
  EXPECT_EQ(m_pMain->m_nCurrentPage, 2);
}

TEST_F(OutdoorDialog, TheRatioComboOffersTenSteps_ToAHundredWithAFreshAirUnit) {
  struct Case {
    bool bFreshAir;
    double dbRatio;
    int nEntries;
    const wchar_t* szLast;
    int nSelected;  // -1 none
  } const cases[] = {{false, 1.0, 9, L"130", 5}, {false, 1.05, 9, L"130", -1}, {true, 0.8, 6, L"100", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dbRatio);
    m_units.clear();
    System().DeleteAllEquipmentMap();
    m_pTree = std::make_unique<PipingTree>(-1);
    HeatPump(L"HPX-280");
    AddIndoor(20, c.bFreshAir);
    Record().m_dbRatio = c.dbRatio;
    port::CScriptedResponder script;
    Run(script, [&](CEditOutUnit& dlg) -> INT_PTR {
      EXPECT_EQ(dlg.m_cbRatio.GetCount(), c.nEntries);
      CString szFirst, szLast;
      dlg.m_cbRatio.GetLBText(0, szFirst);
      dlg.m_cbRatio.GetLBText(dlg.m_cbRatio.GetCount() - 1, szLast);
      EXPECT_EQ(szFirst, L"50");
      EXPECT_EQ(szLast, c.szLast);
      EXPECT_EQ(dlg.m_cbRatio.GetCurSel(), c.nSelected);
      return IDCANCEL;
    });
  }
}

TEST_F(OutdoorDialog, ARatioOfOneShowsAHundredAndEightyChosenIsStoredOnOk) {
  Record().m_dbRatio = 1.0;
  AddIndoor(25);
  port::CScriptedResponder script;
  EXPECT_EQ(Run(script,
                [&](CEditOutUnit& dlg) -> INT_PTR {
                  EXPECT_EQ(Text(&dlg, IDC_ODU_COMBO_RATIO), L"100");
                  port::user::SelectItem(dlg.GetDlgItem(IDC_ODU_COMBO_RATIO), 3);
                  EXPECT_EQ(dlg.m_szRatio, L"80");
                  EXPECT_EQ(Text(&dlg, IDC_ODU_COMBO_RATIO), L"80");
                  port::user::Click(dlg.GetDlgItem(IDC_ODU_CHECK_RATIO));
                  return IDOK;
                }),
            IDOK);
  EXPECT_DOUBLE_EQ(Record().m_dbRatio, 0.8);
  EXPECT_EQ(Record().m_bCheckRatio, 1);
}

// ---------------------------------------------------------------------------
// OK, Cancel and the write-back

TEST_F(OutdoorDialog, OkWithAListedModelWritesTheRecordNodeSystemAndLastChoice) {
  m_pMain->m_nCurrentPage = 2;
  AddIndoor(50);
  port::CScriptedResponder script;
  EXPECT_EQ(Run(script,
                [&](CEditOutUnit& dlg) -> INT_PTR {
                  ClickCell(dlg, Row(dlg, L"HPX-560"), 0);
                  EXPECT_EQ(dlg.m_szSelectModel, L"HPX-560");
                  dlg.GetDlgItem(IDC_ODU_EDIT_NAME)->SetWindowText(L"");
                  port::user::Type(dlg.GetDlgItem(IDC_ODU_EDIT_NAME), L"Roof");
                  CWnd* pHeight = dlg.GetDlgItem(IDC_ODU_EDIT_HEIGHT);
                  pHeight->SetWindowText(L"");
                  port::user::Type(pHeight, L"4");
                  return IDOK;
                }),
            IDOK);
  EXPECT_EQ(Record().m_szModel, L"HPX-560");
  EXPECT_EQ(Record().m_szProductName, L"Heat pump outdoor unit");
  EXPECT_EQ(Record().m_szContents, L"Heat Pump");
  EXPECT_DOUBLE_EQ(__tstof(Record().GetCoolCapacity()), 56);
  EXPECT_DOUBLE_EQ(__tstof(Record().GetHeatCapacity()), 63);
  EXPECT_EQ(Record().m_szNo, L"Roof");
  EXPECT_DOUBLE_EQ(Node()->m_Coordinate.z, 4);
  EXPECT_EQ(System().m_nSelectODUMode, 0);
  EXPECT_EQ(Record().m_szUnitModelAr.GetSize(), 0);
  EXPECT_EQ(g_szModel, L"HPX-560");
  EXPECT_EQ(g_szProductName, L"Heat pump outdoor unit");
  EXPECT_DOUBLE_EQ(__tstof(g_szLoad), 56);
  EXPECT_EQ(m_pMain->m_nCurrentPage, 2);
}

TEST_F(OutdoorDialog, OkWithAModelOutsideTheListAsksForOneAndWritesNothing) {
  Record().m_szModel = L"HPX-999";
  port::CScriptedResponder script;
  script.OnDialog(IDD_EDIT_OUTUNIT, IDOK);
  script.OnMessageBox(IDOK);
  script.OnDialog(IDD_EDIT_OUTUNIT, IDCANCEL);
  CEditOutUnit dlg(Node(), nullptr);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(script.Shown().size(), 3u);
  EXPECT_EQ(script.Shown()[1].strText, L"Please select odu model.");
  EXPECT_EQ(Record().m_szModel, L"HPX-999");
  EXPECT_TRUE(g_szModel.IsEmpty());
}

TEST_F(OutdoorDialog, CancelAfterAListClickRestoresEverythingTheClickWrote) {
  m_pMain->m_nCurrentPage = 2;
  Record().m_szNo = L"Roof unit";
  Node()->m_Coordinate.z = 1.5;
  System().m_dbCoolWaterFlowRate = 50;
  g_szModel = L"HPX-224";
  g_szProductName = L"Heat pump outdoor unit";
  g_szLoad = L"22.4";
  System().SetCustomSelectMode(1);
  Record().m_szUnitModelAr.Add(L"HPX-280");
  AddIndoor(50);
  port::CScriptedResponder script;
  EXPECT_EQ(Run(script,
                [&](CEditOutUnit& dlg) -> INT_PTR {
                  SwitchMode(dlg, 0);
                  // An air-source unit's water edits are disabled: a text put there is never taken.
                  dlg.GetDlgItem(IDC_ODU_EDIT_COOL_FLOW)->SetWindowText(L"60");
                  EXPECT_DOUBLE_EQ(System().m_dbCoolWaterFlowRate, 50);
                  dlg.GetDlgItem(IDC_ODU_EDIT_NAME)->SetWindowText(L"");
                  port::user::Type(dlg.GetDlgItem(IDC_ODU_EDIT_NAME), L"Roof unit 2");
                  CWnd* pHeight = dlg.GetDlgItem(IDC_ODU_EDIT_HEIGHT);
                  pHeight->SetWindowText(L"");
                  port::user::Type(pHeight, L"9");
                  ClickCell(dlg, Row(dlg, L"HPX-560"), 0);
                  // The click writes at once.
                  EXPECT_EQ(Record().m_szModel, L"HPX-560");
                  EXPECT_EQ(Record().m_szNo, L"Roof unit 2");
                  EXPECT_DOUBLE_EQ(Node()->m_Coordinate.z, 9);
                  EXPECT_EQ(g_szModel, L"HPX-560");
                  EXPECT_EQ(System().m_nSelectODUMode, 0);
                  EXPECT_EQ(Record().m_szUnitModelAr.GetSize(), 0);
                  return IDCANCEL;
                }),
            IDCANCEL);
  EXPECT_EQ(Record().m_szModel, L"HPX-280");
  EXPECT_EQ(Record().m_szNo, L"Roof unit");
  EXPECT_DOUBLE_EQ(Node()->m_Coordinate.z, 1.5);
  EXPECT_DOUBLE_EQ(System().m_dbCoolWaterFlowRate, 50);
  EXPECT_EQ(System().m_nSelectODUMode, 1);
  EXPECT_EQ(Record().m_nCustomSelectMode, 1);
  ASSERT_EQ(Record().m_szUnitModelAr.GetSize(), 1);
  EXPECT_EQ(g_szModel, L"HPX-224");
  EXPECT_EQ(g_szLoad, L"22.4");
  EXPECT_EQ(m_pMain->m_nCurrentPage, 2);
}

TEST_F(OutdoorDialog, ANewUnitWithoutModelStartsFromTheLastChoice) {
  HeatPump(L"");
  g_szModel = L"HPX-450";
  g_szProductName = L"Heat pump outdoor unit";
  g_szLoad = L"45";
  port::CScriptedResponder script;
  Run(script, [&](CEditOutUnit& dlg) -> INT_PTR {
    EXPECT_EQ(dlg.m_szSelectModel, L"HPX-450");
    EXPECT_EQ(Record().m_szModel, L"HPX-450");
    return IDCANCEL;
  });
}

TEST_F(OutdoorDialog, ANewSystemOfAnotherSeriesTakesTheFirstModelOfItsOwnList) {
  // The last choice names a heat-pump product, which the water-source product
  // combo does not hold: the series' first row is taken instead.
  WaterSource(L"");
  g_szModel = L"HPX-450";
  g_szProductName = L"Heat pump outdoor unit";
  g_szLoad = L"45";
  System().m_dbCoolWaterFlowRate = System().m_dbHeatWaterFlowRate = 80;
  port::CScriptedResponder script;
  EXPECT_EQ(Run(script,
                [&](CEditOutUnit& dlg) -> INT_PTR {
                  EXPECT_EQ(dlg.m_szSelectModel, L"WSX-224");
                  EXPECT_EQ(Text(&dlg, IDC_ODU_COMBO_PRODUCT), L"Water source outdoor unit");
                  return IDOK;
                }),
            IDOK);
  EXPECT_EQ(Record().m_szModel, L"WSX-224");
  EXPECT_EQ(Record().m_szProductName, L"Water source outdoor unit");
  EXPECT_EQ(g_szModel, L"WSX-224");
}

TEST_F(OutdoorDialog, TheDetailButtonsWriteBackThenOpenTheirDialogs) {
  AddIndoor(50);
  HeatPump(L"HPX-560");  // a combination with unit pipes
  port::CScriptedResponder script;
  script.OnDialog(IDD_EDIT_OUTUNIT, [&](port::CModalRequest& r) {
    auto& dlg = *static_cast<CEditOutUnit*>(r.pWnd);
    EXPECT_TRUE(dlg.GetDlgItem(IDC_ODU_BUTTON_DETAIL)->IsWindowVisible());
    dlg.GetDlgItem(IDC_ODU_EDIT_NAME)->SetWindowText(L"North");
    port::user::Click(dlg.GetDlgItem(IDC_ODU_BUTTON_DETAIL));
    EXPECT_EQ(Record().m_szNo, L"North");  // written before the detail dialog
    // The capacity-table button is hidden while its switch is off; its command still works.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ODU_BUTTON_CAPACITY, BN_CLICKED),
                    reinterpret_cast<LPARAM>(dlg.GetDlgItem(IDC_ODU_BUTTON_CAPACITY)->GetSafeHwnd()));
    return IDCANCEL;
  });
  script.OnDialog(IDD_OUTUNIT_DETAIL, IDCANCEL);
  script.OnDialog(IDD_CAPACITY_TABLE, IDCANCEL);
  CEditOutUnit dlg(Node(), nullptr);
  dlg.DoModal();
  EXPECT_EQ(script.Shown().size(), 3u);
}

TEST_F(OutdoorDialog, TheWinterHumidityFollowsFromTheShownValueAndTheOtherEditChangesNothing) {
  m_pProject->m_dbWinterDry = CelsiusToFahrenheit(7);
  m_pProject->m_dbWinterWet = CelsiusToFahrenheit(6);
  m_pProject->m_dbWinterRH = 60;
  for (int nHumidity : {0, 1}) {
    SCOPED_TRACE(nHumidity);
    m_pProject->m_nHumidity = nHumidity;
    port::CScriptedResponder script;
    Run(script, [&](CEditOutUnit& dlg) -> INT_PTR {
      CAirState air(101000);
      air.SetB(__tstof(m_pProject->GetPress()));
      CString szExpected;
      if (nHumidity == 0) {
        air.SetD_W(7, 6);
        szExpected.Format(L"%.1f", air.GetRH() * 100);
        EXPECT_EQ(dlg.m_szWinterRH, szExpected);
        const CString szWet = dlg.m_szWinterWBT;
        dlg.GetDlgItem(IDC_ODU_EDIT_WINTER_RH)->SetWindowText(L"90");  // hidden: changes nothing else
        EXPECT_EQ(dlg.m_szWinterWBT, szWet);
      } else {
        air.SetD_RH(7, 0.6);
        szExpected.Format(L"%.1f", CelsiusToFahrenheit(air.GetW()));
        dlg.GetDlgItem(IDC_ODU_EDIT_WINTER_RH)->SetWindowText(L"60");
        EXPECT_EQ(dlg.m_szWinterWBT, szExpected);
        const CString szRH = dlg.m_szWinterRH;
        dlg.GetDlgItem(IDC_ODU_EDIT_WINTER_WBT)->SetWindowText(L"1");  // hidden: changes nothing else
        EXPECT_EQ(dlg.m_szWinterRH, szRH);
      }
      return IDCANCEL;
    });
  }
}

TEST_F(OutdoorDialog, TheSwitchesLockTheChoiceWhileAnOutletIsEmptyAndShowTheCapacityButton) {
  JsonkitConfig config;
  config.setValue("config", "is_enable_check_before_odu_edit", true);
  config.setValue("config", "is_enable_odu_capacity_button", true);
  JsonkitConfig* pBefore = g_pJsonConfig;
  g_pJsonConfig = &config;
  auto pEditor = std::make_unique<CDrawEquipmentEditor>();
  pEditor->SetUnitSystem(&System());
  // The outdoor unit's outlet is still empty.
  port::CScriptedResponder script;
  Run(script, [&](CEditOutUnit& dlg) -> INT_PTR {
    EXPECT_EQ(dlg.IsCanSelect(), 0);
    EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
    for (int nID : {IDC_ODU_COMBO_PRODUCT, IDC_ODU_COMBO_PREFIX, IDC_ODU_LIST_UNIT})
      EXPECT_FALSE(dlg.GetDlgItem(nID)->IsWindowEnabled()) << nID;
    EXPECT_TRUE(dlg.GetDlgItem(IDC_ODU_BUTTON_CAPACITY)->IsWindowVisible());
    return IDCANCEL;
  });
  // An indoor unit in the outlet: nothing is open any more.
  m_pTree->Put(Node()->NEXTEQUIPMENT, Node(), new LoadedInUnit(10));
  port::CScriptedResponder again;
  Run(again, [&](CEditOutUnit& dlg) -> INT_PTR {
    EXPECT_EQ(dlg.IsCanSelect(), 1);
    EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(IDC_ODU_LIST_UNIT)->IsWindowEnabled());
    return IDCANCEL;
  });
  pEditor.reset();
  g_pJsonConfig = pBefore;
}

// ---------------------------------------------------------------------------
// Customised combinations

TEST_F(OutdoorDialog, TwoRowsWithTwoAndThreeUnitsMakeFiveModulesWithSummedCapacities) {
  AddIndoor(120);
  port::CScriptedResponder script;
  EXPECT_EQ(Run(script,
                [&](CEditOutUnit& dlg) -> INT_PTR {
                  SwitchMode(dlg, 1);
                  EXPECT_EQ(dlg.m_nSelectMode, 1);
                  EXPECT_FALSE(dlg.GetDlgItem(IDC_ODU_COMBO_RATIO)->IsWindowEnabled());
                  EXPECT_FALSE(dlg.GetDlgItem(IDC_ODU_BUTTON_AUTO)->IsWindowEnabled());
                  const int a = Row(dlg, L"HPX-224"), b = Row(dlg, L"HPX-280");
                  port::user::SelectItem(&dlg.m_List, a);
                  dlg.clickMenu(2);
                  port::user::SelectItem(&dlg.m_List, b);
                  dlg.clickMenu(3);
                  EXPECT_TRUE(dlg.m_List.GetCheck(a));
                  EXPECT_EQ(dlg.m_List.GetItemText(b, 6), L"3");
                  EXPECT_EQ(dlg.m_szUnitModelAr.GetSize(), 5);
                  EXPECT_DOUBLE_EQ(__tstof(dlg.m_szSelectCapacityTH), 2 * 22.4 + 3 * 28);
                  EXPECT_DOUBLE_EQ(__tstof(dlg.m_szSelectCapacityHC), 2 * 25.2 + 3 * 31.5);
                  // Quantity 0 unchecks the row, which no longer counts.
                  port::user::SelectItem(&dlg.m_List, a);
                  dlg.clickMenu(0);
                  EXPECT_FALSE(dlg.m_List.GetCheck(a));
                  EXPECT_EQ(dlg.m_szUnitModelAr.GetSize(), 3);
                  EXPECT_EQ(dlg.m_szBmpFile, BMPFilePath() + L"ODU3.bmp");
                  // Quantity 2 of the second row alone: the two-module picture.
                  port::user::SelectItem(&dlg.m_List, b);
                  dlg.clickMenu(2);
                  EXPECT_EQ(dlg.m_szBmpFile, BMPFilePath() + L"ODU2.bmp");
                  EXPECT_TRUE(testsupport::SavePicture(&dlg, "editoutunit_customize_celsius.png"));
                  return IDOK;
                }),
            IDOK);
  EXPECT_EQ(System().m_nSelectODUMode, 1);
  EXPECT_EQ(Record().m_nCustomSelectMode, 1);
  ASSERT_EQ(Record().m_szUnitModelAr.GetSize(), 2);
  EXPECT_EQ(Record().m_szUnitModelAr[0], L"HPX-280");
}

TEST_F(OutdoorDialog, OkInCustomizeModeWithoutAModuleAsksForAModel) {
  port::CScriptedResponder script;
  script.OnDialog(IDD_EDIT_OUTUNIT, [&](port::CModalRequest& r) {
    SwitchMode(*static_cast<CEditOutUnit*>(r.pWnd), 1);
    return IDOK;
  });
  script.OnMessageBox(IDOK);
  script.OnDialog(IDD_EDIT_OUTUNIT, IDCANCEL);
  CEditOutUnit dlg(Node(), nullptr);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(script.Shown().size(), 3u);
  EXPECT_EQ(script.Shown()[1].strText, L"Please select odu model.");
  EXPECT_EQ(Record().m_szModel, L"HPX-280");
  EXPECT_EQ(System().m_nSelectODUMode, 0);
}

TEST_F(OutdoorDialog, ACheckedRowWithAnEmptyQuantityCountsAsOne) {
  port::CScriptedResponder script;
  Run(script, [&](CEditOutUnit& dlg) -> INT_PTR {
    SwitchMode(dlg, 1);
    const int a = Row(dlg, L"HPX-335");
    dlg.m_List.SetItemText(a, 6, L"");
    dlg.m_List.SetCheck(a, TRUE);
    EXPECT_EQ(dlg.CustomSelectUnitModel(), 1);
    EXPECT_EQ(dlg.m_List.GetItemText(a, 6), L"1");
    EXPECT_EQ(dlg.m_szUnitModelAr.GetSize(), 1);
    EXPECT_DOUBLE_EQ(__tstof(dlg.m_szSelectCapacityTH), 33.5);
    return IDCANCEL;
  });
}

TEST_F(OutdoorDialog, CheckingARowWithTheMouseCountsItAtOnce) {
  port::CScriptedResponder script;
  Run(script, [&](CEditOutUnit& dlg) -> INT_PTR {
    SwitchMode(dlg, 1);
    const int a = Row(dlg, L"HPX-400");
    CRect rc;
    dlg.m_List.GetSubItemRect(a, 0, LVIR_BOUNDS, rc);
    const CPoint pt(rc.left + 8, rc.CenterPoint().y);  // the row's check box
    port::user::Mouse(&dlg.m_List, WM_LBUTTONDOWN, pt, MK_LBUTTON);
    port::user::Mouse(&dlg.m_List, WM_LBUTTONUP, pt);
    EXPECT_TRUE(dlg.m_List.GetCheck(a));
    EXPECT_EQ(dlg.m_List.GetItemText(a, 6), L"1");
    EXPECT_EQ(dlg.m_szUnitModelAr.GetSize(), 1);
    EXPECT_DOUBLE_EQ(__tstof(dlg.m_szSelectCapacityTH), 40);
    return IDCANCEL;
  });
}

TEST_F(OutdoorDialog, TheQuantityMenuOffersUpToTheSeriesLimit) {
  struct Case {
    int nLimit;  // written into the catalogue copy
    int nItems;
  } const cases[] = {{3, 4}, {8, 9}, {0, 9}, {1000, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nLimit);
    CString szSQL;
    szSQL.Format(L"UPDATE [_INDEX] SET [max_combination_quantity] = %d WHERE [_TableName] = 'ODU_HPX_COMBINATION'",
                 c.nLimit);
    Execute(szSQL);
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    std::vector<CString> items;
    port::CScriptedResponder script;
    script.OnDialog(IDD_EDIT_OUTUNIT, [&](port::CModalRequest& r) {
      auto& dlg = *static_cast<CEditOutUnit*>(r.pWnd);
      SwitchMode(dlg, 1);
      const int a = Row(dlg, L"HPX-224");
      port::user::SelectItem(&dlg.m_List, a);
      ClickCell(dlg, a, 6, c.nLimit != 3);  // a left click on the quantity cell opens it as well
      EXPECT_EQ(dlg.m_List.GetItemText(a, 6), L"2");
      EXPECT_TRUE(dlg.m_List.GetCheck(a));
      return IDCANCEL;
    });
    script.On(port::ModalKind::PopupMenu, [&](port::CModalRequest& r) {
      for (const port::CModalMenuItem& item : r.menu) items.push_back(item.strText);
      return port::CModalReply(ID_ODU_QUANTITY_2);
    });
    CEditOutUnit dlg(Node(), nullptr);
    dlg.DoModal();
    ASSERT_EQ(items.size(), static_cast<size_t>(c.nItems));
    EXPECT_EQ(items.front(), L"0");
    EXPECT_EQ(items.back(), ToString(c.nItems - 1));
  }
}

// Modules the calculation could not take are refused on OK with a box naming
// why: more than the series combines (three in the demo), or a horsepower
// total that no combination row of the series has (the row that gives the
// system its indoor-unit limit). The dialog stays open and the system keeps
// the modules it had. A combination row chosen as a module counts with its
// whole total (8+10 is 18, not 8).
TEST_F(OutdoorDialog, ModulesTheCalculationCannotTakeAreRefusedAndThePreviousModulesStay) {
  System().SetCustomSelectMode(1);
  Record().m_szUnitModelAr.Add(L"HPX-450");
  Record().m_szUnitModelAr.Add(L"HPX-450");
  Record().m_szModel = L"HPX-450+HPX-450";
  auto noRow = [](int nTotalHP) {
    CString szText;
    szText.Format(L"The modules chosen make %d HP together, and the series has no combination of that total: a "
                  L"system with them cannot be calculated. Choose other modules.",
                  nTotalHP);
    return Utf8(szText);
  };
  const struct {
    const char* szName;
    std::vector<std::pair<const wchar_t*, int>> quantities;
    std::string szBox;
  } refused[] = {{"450 four times", {{L"HPX-450", 4}}, "It exceed ODU max combination quantity."},
                 {"280+335+335", {{L"HPX-280", 1}, {L"HPX-335", 2}}, noRow(34)},
                 {"224+335+450", {{L"HPX-224", 1}, {L"HPX-335", 1}, {L"HPX-450", 1}}, noRow(36)},
                 {"504+450", {{L"HPX-504", 1}, {L"HPX-450", 1}}, noRow(34)}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.szName);
    port::CScriptedResponder script;
    script.OnDialog(IDD_EDIT_OUTUNIT, [&](port::CModalRequest& r) {
      auto& dlg = *static_cast<CEditOutUnit*>(r.pWnd);
      port::user::SelectItem(&dlg.m_List, Row(dlg, L"HPX-450"));
      dlg.clickMenu(0);
      for (const auto& [szModel, nQuantity] : c.quantities) {
        port::user::SelectItem(&dlg.m_List, Row(dlg, szModel));
        dlg.clickMenu(nQuantity);
      }
      EXPECT_TRUE(testsupport::SavePicture(&dlg, std::string("editoutunit_refused_") + c.szName + ".png"));
      return IDOK;
    });
    script.OnMessageBox(IDOK);
    script.OnDialog(IDD_EDIT_OUTUNIT, [&](port::CModalRequest& r) {
      EXPECT_TRUE(r.pWnd->IsWindowVisible());  // still open
      return IDCANCEL;
    });
    CEditOutUnit dlg(Node(), nullptr);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(script.Shown().size(), 3u);
    EXPECT_EQ(Utf8(script.Shown()[1].strText), c.szBox);
    ASSERT_EQ(Record().m_szUnitModelAr.GetSize(), 2);
    EXPECT_EQ(Record().m_szUnitModelAr[0], L"HPX-450");
    EXPECT_EQ(Record().m_szModel, L"HPX-450+HPX-450");
    EXPECT_EQ(System().m_nSelectODUMode, 1);
  }
  // A set whose total has its row (10+12+16, a row of its own) is taken.
  port::CScriptedResponder script;
  script.OnDialog(IDD_EDIT_OUTUNIT, [&](port::CModalRequest& r) {
    auto& dlg = *static_cast<CEditOutUnit*>(r.pWnd);
    port::user::SelectItem(&dlg.m_List, Row(dlg, L"HPX-450"));
    dlg.clickMenu(1);
    for (const wchar_t* szModel : {L"HPX-280", L"HPX-335"}) {
      port::user::SelectItem(&dlg.m_List, Row(dlg, szModel));
      dlg.clickMenu(1);
    }
    return IDOK;
  });
  CEditOutUnit dlg(Node(), nullptr);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(Record().m_szUnitModelAr.GetSize(), 3);
  EXPECT_EQ(Record().CalMaxInUnitCount(), 63);
}

// ---------------------------------------------------------------------------
// Automatic selection

TEST_F(OutdoorDialog, AutomaticSelectionTakesTheSelectorsCombination) {
  AddIndoor(60);
  CString szExpected;
  {
    CAutoSelectOutdoorUnit select(&System(), L"Heat Pump", L"Heat pump outdoor unit", L"R410A", L"VRF_2", L"HPX");
    select.SetCoolPara(CelsiusToFahrenheit(35), 100);
    ASSERT_EQ(select.NewAutoSelect(1), 1);
    szExpected = select.GetModel();
  }
  Record().m_szModel = L"HPX-280";
  port::CScriptedResponder script;
  Run(script, [&](CEditOutUnit& dlg) -> INT_PTR {
    EXPECT_TRUE(dlg.GetDlgItem(IDC_ODU_BUTTON_AUTO)->IsWindowEnabled());
    port::user::Click(dlg.GetDlgItem(IDC_ODU_BUTTON_AUTO));
    EXPECT_EQ(dlg.AutoSelectCool(), 1);
    EXPECT_EQ(dlg.m_szSelectModel, szExpected);
    EXPECT_EQ(Record().m_szModel, szExpected);
    POSITION pos = dlg.m_List.GetFirstSelectedItemPosition();
    EXPECT_NE(pos, nullptr);
    if (pos != nullptr) {
      EXPECT_EQ(dlg.m_List.GetItemText(dlg.m_List.GetNextSelectedItem(pos), 0), szExpected);
    }
    return IDCANCEL;
  });
}

TEST_F(OutdoorDialog, AFailingSelectionKeepsThePreviousModelAndSpeaksOnlyWhenVisible) {
  AddIndoor(1000);  // beyond every combination
  port::CScriptedResponder script;
  script.OnDialog(IDD_EDIT_OUTUNIT, [&](port::CModalRequest& r) {
    auto& dlg = *static_cast<CEditOutUnit*>(r.pWnd);
    EXPECT_EQ(dlg.AutoSelectCool(), 0);
    EXPECT_EQ(dlg.m_szSelectModel, L"HPX-280");
    EXPECT_EQ(Record().m_szModel, L"HPX-280");
    return IDCANCEL;
  });
  script.OnMessageBox(IDOK);
  {
    CEditOutUnit dlg(Node(), nullptr);
    dlg.DoModal();
  }
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[1].strText, L"No outdoor unit is suitable for this system.");

  // Hidden: no message.
  port::CScriptedResponder quiet;
  CEditOutUnit hidden(Node(), nullptr);
  ASSERT_TRUE(hidden.Create(IDD_EDIT_OUTUNIT, nullptr));
  EXPECT_FALSE(hidden.IsWindowVisible());
  EXPECT_EQ(hidden.AutoSelectCool(), 0);
  EXPECT_EQ(Record().m_szModel, L"HPX-280");
  EXPECT_TRUE(quiet.Shown().empty());
  hidden.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Range checks and marking

TEST_F(OutdoorDialog, WaterInletTemperaturesAreCheckedOnOkForAWaterSourceUnit) {
  struct Case {
    double dbCool, dbHeat;  // °C
    std::vector<CString> lines;  // of the one message, none for no message
  } const cases[] = {
      {7, 45, {}},
      {6.9, 20, {L"Cooling water inlet temperature 6.9 °C is below the range 7.0 °C~45.0 °C."}},
      {20, 45.1, {L"Heating water inlet temperature 45.1 °C is above the range 7.0 °C~45.0 °C."}},
      {6.9, 45.1,
       {L"Cooling water inlet temperature 6.9 °C is below the range 7.0 °C~45.0 °C.",
        L"Heating water inlet temperature 45.1 °C is above the range 7.0 °C~45.0 °C."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dbCool);
    WaterSource(L"WSX-280");
    System().m_dbCoolInletWaterTempature = CelsiusToFahrenheit(c.dbCool);
    System().m_dbHeatInletWaterTempature = CelsiusToFahrenheit(c.dbHeat);
    System().m_dbCoolWaterFlowRate = 80;
    System().m_dbHeatWaterFlowRate = 80;
    port::CScriptedResponder script;
    script.OnDialog(IDD_EDIT_OUTUNIT, [&](port::CModalRequest& r) {
      EXPECT_TRUE(r.pWnd->GetDlgItem(IDC_ODU_EDIT_COOL_INLET)->IsWindowEnabled());
      return IDOK;
    });
    if (!c.lines.empty()) {
      script.OnMessageBox(IDOK);
      script.OnDialog(IDD_EDIT_OUTUNIT, IDCANCEL);
    }
    CEditOutUnit dlg(Node(), nullptr);
    EXPECT_EQ(dlg.DoModal(), c.lines.empty() ? IDOK : IDCANCEL);
    if (!c.lines.empty()) {
      ASSERT_EQ(script.Shown().size(), 3u);
      // One line per field: which field, below or above, and the range.
      EXPECT_EQ(Lines(script.Shown()[1].strText), c.lines);
    }
  }
}

// The water values of a water-source unit, typed key by key, keep what the
// person types; the system holds them in °F and litres per minute.
TEST_F(OutdoorDialog, WaterValuesKeepWhatIsTypedKeyByKey) {
  WaterSource(L"WSX-280");
  System().m_dbCoolWaterFlowRate = System().m_dbHeatWaterFlowRate = 80;
  const struct {
    int nID;
    const wchar_t* szKeys;
    double CUnitSystem::*pField;
    double dbStored;
  } cases[] = {
      {IDC_ODU_EDIT_COOL_INLET, L"30", &CUnitSystem::m_dbCoolInletWaterTempature, CelsiusToFahrenheit(30)},
      {IDC_ODU_EDIT_HEAT_INLET, L"18.5", &CUnitSystem::m_dbHeatInletWaterTempature, CelsiusToFahrenheit(18.5)},
      {IDC_ODU_EDIT_COOL_FLOW, L"90", &CUnitSystem::m_dbCoolWaterFlowRate, 90},
      {IDC_ODU_EDIT_HEAT_FLOW, L"85.5", &CUnitSystem::m_dbHeatWaterFlowRate, 85.5},
  };
  port::CScriptedResponder script;
  Run(script, [&](CEditOutUnit& dlg) -> INT_PTR {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.nID);
      EXPECT_EQ(testsupport::TypeThenLeave(dlg.GetDlgItem(c.nID), c.szKeys, dlg.GetDlgItem(IDC_ODU_EDIT_NAME)),
                CString(c.szKeys));
      EXPECT_NEAR(System().*c.pField, c.dbStored, 1e-9);
    }
    return IDCANCEL;
  });
}

TEST_F(OutdoorDialog, AnAirSourceUnitHasNoWaterFlowToCheck) {
  // 45 L/min lies below the 10 HP water range; an air-source unit has no water.
  for (const wchar_t* szModel : {L"HPX-280", L"HPX-1350"}) {
    SCOPED_TRACE(szModel);
    HeatPump(szModel);
    System().m_dbCoolWaterFlowRate = 45;
    System().m_dbHeatWaterFlowRate = 45;
    port::CScriptedResponder script;
    EXPECT_EQ(Run(script, [](CEditOutUnit&) -> INT_PTR { return IDOK; }), IDOK);
    EXPECT_EQ(Record().m_szModel, szModel);
  }
}

TEST_F(OutdoorDialog, DefaultFlowsOutsideTheModelsRangeTakeTheNearestBoundAndSaySoOnce) {
  // The 10 HP unit takes 3.00 to 7.50 m^3/h, that is 50.04 to 125.10 L/min
  // (16.68 L/min per m^3/h). A cooling flow of 45 L/min lies below, a heating
  // flow of 130 L/min above: each edit shows the nearest bound, and OK
  // without an edit takes them with one message that names both fields and
  // the range in the unit the person reads the flows in.
  const struct {
    int nUnit;
    const wchar_t* szMessage;
  } cases[] = {
      {3,
       L"Cooling water flow 45 L/m lies outside the range 50.04 L/m~125.10 L/m of WSX-280; it is set to 50.04 L/m.\n"
       L"Heating water flow 130 L/m lies outside the range 50.04 L/m~125.10 L/m of WSX-280; it is set to 125.1 L/m."},
      {2,
       L"Cooling water flow 2.698 m\u00B3/h lies outside the range 3.00 m\u00B3/h~7.50 m\u00B3/h of WSX-280; it is set to 3 m\u00B3/h.\n"
       L"Heating water flow 7.794 m\u00B3/h lies outside the range 3.00 m\u00B3/h~7.50 m\u00B3/h of WSX-280; it is set to 7.5 m\u00B3/h."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nUnit);
    m_pProject->m_nUnit_WaterFlowRate = c.nUnit;
    WaterSource(L"WSX-280");
    System().m_dbCoolWaterFlowRate = 45;
    System().m_dbHeatWaterFlowRate = 130;
    port::CScriptedResponder script;
    script.OnDialog(IDD_EDIT_OUTUNIT, [&](port::CModalRequest& r) {
      if (c.nUnit == 3) {
        EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "editoutunit_water_fitted.png"));
      }
      EXPECT_DOUBLE_EQ(__tstof(Text(r.pWnd, IDC_ODU_EDIT_COOL_FLOW)), c.nUnit == 3 ? 50.04 : 3);
      return IDOK;
    });
    script.OnMessageBox(IDOK);
    CEditOutUnit dlg(Node(), nullptr);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(script.Shown().size(), 2u);
    EXPECT_EQ(Utf8(script.Shown()[1].strText), Utf8(c.szMessage));
    EXPECT_EQ(script.Shown()[1].nIcon, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_NEAR(System().m_dbCoolWaterFlowRate, 50.04, 1e-9);
    EXPECT_NEAR(System().m_dbHeatWaterFlowRate, 125.1, 1e-9);
    // Once: the flows now lie inside, the next showing says nothing.
    port::CScriptedResponder again;
    again.OnDialog(IDD_EDIT_OUTUNIT, IDOK);
    CEditOutUnit next(Node(), nullptr);
    EXPECT_EQ(next.DoModal(), IDOK);
    EXPECT_EQ(again.Shown().size(), 1u);
  }
}

// ---------------------------------------------------------------------------
// The outdoor families, and a run of the dialog that answers every box

struct OutdoorFamily {
  const wchar_t* szName;
  const wchar_t* szContents;
  const wchar_t* szSeries;
  const wchar_t* szProduct;
  const wchar_t* szPrefix;  // of its model names
  const wchar_t* szModel;   // a model of the family
  int nConnectPipeStyle;
};

const OutdoorFamily kOutdoorFamilies[] = {
    {L"heat pump", L"Heat Pump", L"VRF_2", L"Heat pump outdoor unit", L"HPX-", L"HPX-335", -1},
    {L"heat recovery", L"Heat Recovery", L"VRF_3", L"Heat recovery outdoor unit", L"HRX-", L"HRX-335", 1},
    {L"water source", L"Water Source", L"VRF_2", L"Water source outdoor unit", L"WSX-", L"WSX-280", -1},
    {L"mini", L"Mini", L"Mini HP", L"Mini outdoor unit", L"MNX-", L"MNX-112", 2},
};

// Every modal the dialog run shows: the dialog's own run goes to the body,
// every message box is answered OK.
INT_PTR RunCollectingBoxes(port::CScriptedResponder& script, CEditOutUnit& dlg,
                           const std::function<INT_PTR(CEditOutUnit&)>& body) {
  for (int i = 0; i < 4; i++)
    script.On(port::ModalKind::Any, [&](port::CModalRequest& r) -> port::CModalReply {
      if (r.kind == port::ModalKind::Dialog) return body(*static_cast<CEditOutUnit*>(r.pWnd));
      return IDOK;
    });
  const INT_PTR nResult = dlg.DoModal();
  script.Clear();
  return nResult;
}

// Whatever flow the project starts its systems with, every water-source
// model the dialog takes is taken by OK without an edit: a default outside
// the model's range is moved inside it (said once in an information box),
// one inside stays as it was.
TEST_F(OutdoorDialog, OkWithoutAnEditTakesEveryWaterSourceModelWithEveryProjectDefault) {
  // The range of a model of h horsepower: 0.3 h to 0.75 h m^3/h, each bound
  // kept to 0.01 m^3/h and to 0.01 L/min (16.68 L/min per m^3/h).
  const struct {
    const wchar_t* szModel;
    double dbLow, dbHigh;  // L/min
  } models[] = {{L"WSX-224", 40.03, 100.08},
                {L"WSX-280", 50.04, 125.10},
                {L"WSX-335", 60.05, 150.12},
                {L"WSX-560", 100.08, 250.20}};
  AddIndoor(20);
  for (const auto& model : models) {
    for (double dbDefault : {10.0, 45.0, 60.0, 120.0, 400.0}) {
      SCOPED_TRACE(testing::Message() << Utf8(model.szModel) << " at " << dbDefault << " L/min");
      WaterSource(model.szModel);
      System().m_dbCoolWaterFlowRate = System().m_dbHeatWaterFlowRate = dbDefault;
      port::CScriptedResponder script;
      CEditOutUnit dlg(Node(), nullptr);
      EXPECT_EQ(RunCollectingBoxes(script, dlg, [](CEditOutUnit&) -> INT_PTR { return IDOK; }), IDOK);
      EXPECT_EQ(Record().m_szModel, model.szModel);
      const SNumberLimits range{model.dbLow, model.dbHigh};
      const bool bInside = dbDefault >= range.dbLow && dbDefault <= range.dbHigh;
      const double dbExpected = bInside ? dbDefault : dbDefault < range.dbLow ? range.dbLow : range.dbHigh;
      EXPECT_NEAR(System().m_dbCoolWaterFlowRate, dbExpected, 1e-9);
      EXPECT_NEAR(System().m_dbHeatWaterFlowRate, dbExpected, 1e-9);
      // One information box when the flows moved, none otherwise; never a refusal.
      std::vector<const port::CModalRequest*> boxes;
      for (const port::CModalRequest& r : script.Shown())
        if (r.kind == port::ModalKind::MessageBox) boxes.push_back(&r);
      ASSERT_EQ(boxes.size(), bInside ? 0u : 1u);
      if (!bInside) {
        EXPECT_EQ(boxes[0]->nIcon, static_cast<UINT>(MB_ICONINFORMATION));
        EXPECT_EQ(Lines(boxes[0]->strText).size(), 2u) << Utf8(boxes[0]->strText);
      }
    }
  }
}

TEST_F(OutdoorDialog, DesignTemperaturesOutsideTheirRangeAreRed) {
  struct Case {
    double dbSummerC;
    double dbRH;
    bool bSummerRed, bRHRed;
  } const cases[] = {{-5, 100, false, false}, {55, 50, false, false}, {-5.1, 100.5, true, true}, {55.1, 0, true, false}};
  m_pProject->m_nHumidity = 1;
  HeatPump(L"");  // no model whose table could refuse the design temperature
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dbSummerC);
    m_pProject->m_dbSummerDry = CelsiusToFahrenheit(c.dbSummerC);
    m_pProject->m_dbWinterRH = c.dbRH;
    port::CScriptedResponder script;
    script.OnDialog(IDD_EDIT_OUTUNIT, [&](port::CModalRequest& r) {
      auto& dlg = *static_cast<ColourProbe*>(r.pWnd);
      for (auto [nID, bRed] : {std::pair{IDC_ODU_EDIT_SUMMER_DBT, c.bSummerRed}, std::pair{IDC_ODU_EDIT_WINTER_RH, c.bRHRed}}) {
        CWnd* pEdit = dlg.GetDlgItem(nID);
        CClientDC dc(pEdit);
        dc.SetTextColor(RGB(0, 0, 0));
        dlg.OnCtlColor(&dc, pEdit, CTLCOLOR_EDIT);
        EXPECT_EQ(dc.GetTextColor() == RGB(255, 0, 0), bRed) << nID;
      }
      return IDCANCEL;
    });
    ColourProbe dlg(Node(), nullptr);
    dlg.DoModal();
  }
}

// ---------------------------------------------------------------------------
// Smaller answers

TEST_F(OutdoorDialog, AnEmptyListIsOutOfRangeOfAPositiveRequirementAndTheMiddleClickNamesTheTable) {
  CRowData row;
  row.m_Unit.m_szCapacityTH = L"30";
  System().AddRowData(&row);
  port::CScriptedResponder script;
  script.OnDialog(IDD_EDIT_OUTUNIT, [&](port::CModalRequest& r) {
    auto& dlg = *static_cast<CEditOutUnit*>(r.pWnd);
    EXPECT_EQ(dlg.IsOutOfRange(), 0);  // 30 kW lies within 22.4 to 135 kW
    dlg.m_List.DeleteAllItems();
    EXPECT_EQ(dlg.IsOutOfRange(), 1);
    dlg.SendMessage(WM_MBUTTONDBLCLK, 0, MAKELPARAM(2, 2));
    return IDCANCEL;
  });
  script.OnMessageBox(IDOK);
  CEditOutUnit dlg(Node(), nullptr);
  dlg.DoModal();
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[1].strText, L"ODU_HPX_COMBINATION");
  System().m_RowList.RemoveAll();
}

TEST_F(OutdoorDialog, ATableThatCannotBeReadLeavesTheListEmptyAndOkAsksForAModel) {
  Execute(L"DROP VIEW [ODU_HPX_]");
  port::CScriptedResponder script;
  script.OnDialog(IDD_EDIT_OUTUNIT, [&](port::CModalRequest& r) {
    EXPECT_EQ(static_cast<CEditOutUnit*>(r.pWnd)->m_List.GetItemCount(), 0);
    return IDOK;
  });
  script.OnMessageBox(IDOK);
  script.OnDialog(IDD_EDIT_OUTUNIT, IDCANCEL);
  CEditOutUnit dlg(Node(), nullptr);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(script.Shown().size(), 3u);
  EXPECT_EQ(script.Shown()[1].strText, L"Please select odu model.");
}

TEST_F(OutdoorDialog, AWaterInletThatIsNoNumberIsRefusedAndCancelRestoresTheSystem) {
  WaterSource(L"WSX-280");
  System().m_dbCoolWaterFlowRate = System().m_dbHeatWaterFlowRate = 80;
  const double dbInlet = System().m_dbCoolInletWaterTempature;
  port::CScriptedResponder script;
  script.OnDialog(IDD_EDIT_OUTUNIT, [&](port::CModalRequest& r) {
    CWnd* pEdit = r.pWnd->GetDlgItem(IDC_ODU_EDIT_COOL_INLET);
    pEdit->SetWindowText(L"");
    port::user::Type(pEdit, L"abc");
    return IDOK;
  });
  script.OnMessageBox(IDOK);
  script.OnDialog(IDD_EDIT_OUTUNIT, IDCANCEL);
  CEditOutUnit dlg(Node(), nullptr);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(script.Shown().size(), 3u);
  EXPECT_EQ(script.Shown()[1].strText, L"\"abc\" is not a number.\n"
                                       L"Cooling water inlet temperature takes a number from 7.0 to 45.0 \u00B0C.");
  EXPECT_DOUBLE_EQ(System().m_dbCoolInletWaterTempature, dbInlet);
}

TEST_F(OutdoorDialog, WithoutAProductNameSelectionTheSelectionsAnswerZero) {
  Keys(L"", L"No such contents", L"", L"");
  m_translations.Allow();  // the title names the contents, which the table lacks: the text is added
  port::CScriptedResponder script;
  Run(script, [&](CEditOutUnit& dlg) -> INT_PTR {
    EXPECT_EQ(dlg.m_cbProductName.GetCount(), 0);
    EXPECT_EQ(dlg.m_List.GetItemCount(), 0);
    EXPECT_EQ(dlg.SelectedModel(CString(L"HPX-280")), 0);
    CStringArray modules;
    EXPECT_EQ(dlg.SelectedModel(modules), 0);
    return IDCANCEL;
  });
}

// The model list opens at its first rows and follows the mouse wheel both ways.
TEST_F(OutdoorDialog, TheModelListOpensAtTheTopAndTheWheelScrollsIt) {
  port::CScriptedResponder script;
  Run(script, [&](CEditOutUnit& dlg) -> INT_PTR {
    CRect rc;
    dlg.m_List.GetClientRect(&rc);
    const int nRows = dlg.m_List.GetItemCount();
    EXPECT_GT(nRows, dlg.m_List.GetCountPerPage());  // more rows than the list shows
    EXPECT_EQ(dlg.m_List.GetTopIndex(), 0);
    const POINT pt{rc.CenterPoint().x, rc.CenterPoint().y};
    port::user::Wheel(&dlg.m_List, pt, -240);
    const int nDown = dlg.m_List.GetTopIndex();
    EXPECT_GT(nDown, 0);
    EXPECT_TRUE(testsupport::SavePicture(&dlg, "editoutunit_list_scrolled.png"));
    port::user::Wheel(&dlg.m_List, pt, 240);
    EXPECT_EQ(dlg.m_List.GetTopIndex(), 0);
    return IDCANCEL;
  });
}

TEST_F(OutdoorDialog, FahrenheitGrabsOfAnAirAndAWaterSourceUnit) {
  m_pProject->m_nUnit_Temp = 0;
  m_pProject->m_nUnit_Load = 0;
  AddIndoor(25);
  port::CScriptedResponder script;
  Run(script, [&](CEditOutUnit& dlg) -> INT_PTR {
    EXPECT_EQ(Text(&dlg, IDC_ODU_EDIT_SUMMER_DBT), L"95");
    EXPECT_TRUE(testsupport::SavePicture(&dlg, "editoutunit_recommend_fahrenheit.png"));
    SwitchMode(dlg, 1);
    port::user::SelectItem(&dlg.m_List, 1);
    dlg.clickMenu(2);
    EXPECT_TRUE(testsupport::SavePicture(&dlg, "editoutunit_customize_fahrenheit.png"));
    return IDCANCEL;
  });
  WaterSource(L"WSX-280");
  System().m_dbCoolWaterFlowRate = System().m_dbHeatWaterFlowRate = 80;
  port::CScriptedResponder water;
  Run(water, [&](CEditOutUnit& dlg) -> INT_PTR {
    EXPECT_EQ(Text(&dlg, IDC_ODU_EDIT_COOL_INLET), ConvertTempFromFahrenheit(System().m_dbCoolInletWaterTempature));
    EXPECT_TRUE(testsupport::SavePicture(&dlg, "editoutunit_water_fahrenheit.png"));
    return IDCANCEL;
  });
  // The longer German texts, with the comma as decimal mark.
  g_pLanguage->SetLanguage(L"German");
  HeatPump(L"HPX-560");
  port::CScriptedResponder german;
  Run(german, [&](CEditOutUnit& dlg) -> INT_PTR {
    EXPECT_EQ(Text(&dlg, IDC_ODU_BUTTON_AUTO), TranslateString(L"Auto select"));
    EXPECT_NE(Text(&dlg, IDC_ODU_BUTTON_AUTO), L"Auto select");
    EXPECT_TRUE(testsupport::SavePicture(&dlg, "editoutunit_recommend_german.png"));
    return IDCANCEL;
  });
}

// The water values of a water-source unit, typed key by key: each refuses
// what every number field refuses and its value out of range (the flows the
// range of the chosen model: 10 HP, 50.04 to 125.10 L/min) with one box,
// leaving the system's water values; what lies within is taken, OK keeps it.
TEST_F(OutdoorDialog, WaterValuesRefuseWhatTheyCannotTakeWhereTheyAreTyped) {
  WaterSource(L"WSX-280");
  System().m_dbCoolWaterFlowRate = System().m_dbHeatWaterFlowRate = 80;
  m_pProject->m_nUnit_WaterFlowRate = 3;  // L/min
  const auto water = [this] {
    const CUnitSystem& s = System();
    return std::to_string(s.m_dbCoolInletWaterTempature) + " " + std::to_string(s.m_dbHeatInletWaterTempature) +
           " " + std::to_string(s.m_dbCoolWaterFlowRate) + " " + std::to_string(s.m_dbHeatWaterFlowRate);
  };
  port::CScriptedResponder script;
  EXPECT_EQ(Run(script,
                [&](CEditOutUnit& dlg) -> INT_PTR {
                  numberfields::TypeIntoFields(
                      dlg, IDC_ODU_EDIT_NAME,
                      {
                          {IDC_ODU_EDIT_COOL_INLET,
                           L"Cooling water inlet temperature takes a number from 7.0 to 45.0 \u00B0C.", L"6", L"30"},
                          {IDC_ODU_EDIT_HEAT_INLET,
                           L"Heating water inlet temperature takes a number from 7.0 to 45.0 \u00B0C.", L"46", L"20"},
                          {IDC_ODU_EDIT_COOL_FLOW, L"Cooling water flow takes a number from 50.04 to 125.10 L/m.",
                           L"50", L"90"},
                          {IDC_ODU_EDIT_HEAT_FLOW, L"Heating water flow takes a number from 50.04 to 125.10 L/m.",
                           L"125.2", L"85.5"},
                      },
                      water);
                  return IDOK;
                }),
            IDOK);
  EXPECT_NEAR(System().m_dbCoolInletWaterTempature, CelsiusToFahrenheit(30), 1e-9);
  EXPECT_NEAR(System().m_dbHeatInletWaterTempature, CelsiusToFahrenheit(20), 1e-9);
  EXPECT_DOUBLE_EQ(System().m_dbCoolWaterFlowRate, 90);
  EXPECT_DOUBLE_EQ(System().m_dbHeatWaterFlowRate, 85.5);
  // In litres per second the range keeps its third decimal.
  m_pProject->m_nUnit_WaterFlowRate = 1;
  port::CScriptedResponder again;
  Run(again, [&](CEditOutUnit& dlg) -> INT_PTR {
    numberfields::TypeAndLeave(
        dlg.GetDlgItem(IDC_ODU_EDIT_COOL_FLOW), dlg.GetDlgItem(IDC_ODU_EDIT_NAME),
        numberfields::Typed{L"2.1", L"2.1 is outside the range.\nCooling water flow takes a number from 0.834 to 2.085 L/s."},
        numberfields::TextOf(dlg.GetDlgItem(IDC_ODU_EDIT_COOL_FLOW)));
    return IDCANCEL;
  });
  EXPECT_DOUBLE_EQ(System().m_dbCoolWaterFlowRate, 90);
}

// ---------------------------------------------------------------------------
// A new system's first outdoor dialog after another system's choice

TEST_F(OutdoorDialog, ANewSystemStartsWithoutAModelOrOneOfItsOwnSeriesAndCancelLeavesIt) {
  AddIndoor(20);
  for (const OutdoorFamily& last : kOutdoorFamilies) {
    for (const OutdoorFamily& made : kOutdoorFamilies) {
      SCOPED_TRACE(testing::Message() << "last " << Utf8(last.szName) << ", new " << Utf8(made.szName));
      // The last choice, as the other system's OK left it.
      g_szProductName = last.szProduct;
      g_szModel = last.szModel;
      g_szLoad = L"33.5";
      // The outdoor record of a new system: its family, no product, no model.
      Record().CopyFrom(COutUnit());
      Record().m_szContents = made.szContents;
      Record().m_szRefrigerant = L"R410A";
      Record().m_szSeries = made.szSeries;
      Record().m_nStyle = 2;
      System().m_szContents = made.szContents;
      System().m_szSeries = made.szSeries;
      System().m_szRefrigerant = L"R410A";
      System().SetConnectPipeStyle(made.nConnectPipeStyle);
      System().m_dbCoolWaterFlowRate = System().m_dbHeatWaterFlowRate = 45;
      const bool bOwn = &last == &made;

      port::CScriptedResponder script;
      CEditOutUnit dlg(Node(), nullptr);
      CString szShown;
      EXPECT_EQ(RunCollectingBoxes(script, dlg,
                                   [&](CEditOutUnit& d) -> INT_PTR {
                                     szShown = d.m_szSelectModel;
                                     EXPECT_EQ(Record().m_szModel, szShown);
                                     // The information text names the model shown and its
                                     // own capacities, as its list row gives them, never
                                     // the last choice's.
                                     const std::vector<CString> lines = Lines(Text(&d, IDC_ODU_STATIC_INFO));
                                     const int nRow = Row(d, szShown);
                                     if (szShown.IsEmpty() || nRow < 0) {
                                       ADD_FAILURE() << "no model of its own: " << Utf8(szShown);
                                       return IDCANCEL;
                                     }
                                     EXPECT_FALSE(lines.empty());
                                     if (!lines.empty()) {
                                       EXPECT_EQ(lines[0], L"Equipment Model:" + szShown);
                                     }
                                     const CString szCooling = L"Cooling Capacity(kW): " + d.m_List.GetItemText(nRow, 1);
                                     const CString szHeating = L"Heating Capacity(kW): " + d.m_List.GetItemText(nRow, 2);
                                     EXPECT_TRUE(HasLine(d.m_szInfo, szCooling)) << Utf8(d.m_szInfo);
                                     EXPECT_TRUE(HasLine(d.m_szInfo, szHeating)) << Utf8(d.m_szInfo);
                                     EXPECT_EQ(Record().GetCoolCapacity(), ConvertLoadToKW(d.m_List.GetItemText(nRow, 1)));
                                     return IDCANCEL;
                                   }),
                IDCANCEL);
      if (bOwn)
        EXPECT_EQ(szShown, last.szModel);
      else
        EXPECT_EQ(szShown.Find(made.szPrefix), 0) << Utf8(szShown);
      // No model of another series was read against this series' tables: no
      // range refused, no error shown.
      for (const port::CModalRequest& r : script.Shown())
        if (r.kind == port::ModalKind::MessageBox) {
          EXPECT_EQ(r.nIcon, static_cast<UINT>(MB_ICONINFORMATION)) << Utf8(r.strText);
          EXPECT_EQ(r.strText.Find(L"exceed"), -1) << Utf8(r.strText);
        }

      // Cancel leaves the record without a model (its product none or its
      // family's own, as the product combo shows it) and the system as it was.
      EXPECT_TRUE(Record().m_szModel.IsEmpty());
      EXPECT_TRUE(Record().m_szProductName.IsEmpty() || Record().m_szProductName == made.szProduct)
          << Utf8(Record().m_szProductName);
      EXPECT_DOUBLE_EQ(System().m_dbCoolWaterFlowRate, 45);
      EXPECT_EQ(g_szModel, last.szModel);

      // The calculation says the design is unfinished, not a count of -1.
      const CString szUnfinished =
          TranslateString(L"Calculation cannot be completed until design is finished. Please complete the design.");
      port::CScriptedResponder calculation;
      calculation.OnMessageBox(IDOK);
      CPipingCalculation calc;
      calc.m_pUnitSystem = &System();
      EXPECT_EQ(calc.Calculate(1), 0);
      EXPECT_EQ(calc.GetFailure(), szUnfinished);
      ASSERT_EQ(calculation.Shown().size(), 1u);
      EXPECT_EQ(calculation.Shown()[0].strText, szUnfinished);
    }
  }
}

// As the piping editor shows it (created on the first showing, hidden by
// OK and Cancel, shown again): Cancel leaves a new water-source system's
// outdoor unit without the model the dialog started from, each time.
TEST_F(OutdoorDialog, ShownAsTheEditorShowsItCancelLeavesANewSystemsUnitAsItWas) {
  AddIndoor(20);
  g_szProductName = L"Heat recovery outdoor unit";
  g_szModel = L"HRX-224";
  g_szLoad = L"22.4";
  Record().CopyFrom(COutUnit());
  Record().m_szContents = L"Water Source";
  Record().m_szRefrigerant = L"R410A";
  Record().m_szSeries = L"VRF_2";
  Record().m_nStyle = 2;
  System().m_dbCoolWaterFlowRate = System().m_dbHeatWaterFlowRate = 45;
  port::CScriptedResponder script;
  CEditOutUnit dlg(Node(), nullptr);
  for (int nShowing = 1; nShowing <= 2; nShowing++) {
    SCOPED_TRACE(nShowing);
    ShowPropertyDlg(dlg, IDD_EDIT_OUTUNIT);
    EXPECT_EQ(dlg.m_szSelectModel, L"WSX-224");
    EXPECT_EQ(Record().m_szModel, L"WSX-224");
    PressButton(dlg, IDCANCEL);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_TRUE(Record().m_szModel.IsEmpty());
    EXPECT_EQ(Record().m_szProductName, L"Water source outdoor unit");
    EXPECT_DOUBLE_EQ(System().m_dbCoolWaterFlowRate, 45);
  }
  EXPECT_TRUE(script.Shown().empty());
}


// ---------------------------------------------------------------------------
// The water flows of a new water-source system follow the model chosen last

// A water-source model's row of the catalogue.
CString WaterModelText(const wchar_t* szTable, const wchar_t* szModel, const wchar_t* szColumn) {
  CAdoRecordSet rs;
  CString szSQL;
  szSQL.Format(L"select * from %s where [Model+Model+Model] = %s", szTable, SqlQuoted(szModel).GetString());
  if (!OpenProductQuery(rs, szSQL) || rs.IsEOF()) return CString();
  return FieldText(rs, szColumn);
}

// The flow range (L/min) of a water-source model worked out from the
// catalogue: its horsepower (the row's "HorsePower", a combination's modules
// added), that horsepower's row of "_waterflowrange" in m^3/h, each bound
// kept to 0.01 m^3/h, then at 0.278 L/s per m^3/h kept to 0.01 L/min.
SNumberLimits CatalogueFlowRange(const wchar_t* szModel) {
  CStringArray arParts;
  SplitCString(arParts, WaterModelText(L"ODU_WSX_COMBINATION", szModel, L"HorsePower"), L"+");
  int nHorse = 0;
  for (int i = 0; i < arParts.GetSize(); i++) nHorse += _wtoi(arParts[i]);
  CAdoRecordSet rs;
  CString szSQL;
  szSQL.Format(L"select * from _waterflowrange where [HP] = %d", nHorse);
  EXPECT_TRUE(OpenProductQuery(rs, szSQL) && !rs.IsEOF()) << nHorse;
  const auto lpm = [](double dbCubicMetres) {
    const double dbKept = std::round(dbCubicMetres * 100) / 100;
    return std::round(dbKept * 0.278 * 60 * 100) / 100;
  };
  return SNumberLimits{lpm(_wtof(FieldText(rs, L"min_value"))), lpm(_wtof(FieldText(rs, L"max_value")))};
}

double Fitted(double dbFlow, const SNumberLimits& range) {
  return dbFlow < range.dbLow ? range.dbLow : dbFlow > range.dbHigh ? range.dbHigh : dbFlow;
}

// The notice of the cooling and heating flows (L/min) fitted to a model: a
// line for each flow that moves.
CString FittedNotice(double dbCool, double dbHeat, const SNumberLimits& range, const wchar_t* szModel) {
  CString szText;
  for (const auto& flow : {std::make_pair(L"Cooling water flow", dbCool), std::make_pair(L"Heating water flow", dbHeat)}) {
    if (Fitted(flow.second, range) == flow.second) continue;
    CString szLine;
    szLine.Format(L"%s %g L/m lies outside the range %.2f L/m~%.2f L/m of %s; it is set to %g L/m.", flow.first,
                  flow.second, range.dbLow, range.dbHigh, szModel, Fitted(flow.second, range));
    szText += (szText.IsEmpty() ? L"" : L"\n") + szLine;
  }
  return szText;
}

class WaterFlowChoices : public OutdoorDialog {
 protected:
  // A new water-source system of a new project whose systems start at the
  // flow (L/min): its outdoor record has the family and no model.
  COutUnitMap* NewWaterSystem(double dbFlow) {
    m_pProject = std::make_unique<CProject>();
    m_pProject->m_nUnit_WaterFlowRate = 3;  // L/min
    m_pProject->m_dbCoolWaterFlowRate = m_pProject->m_dbHeatWaterFlowRate = dbFlow;
    m_pSystem = AddTestSystem(*m_pProject, L"Water");
    m_pSystem->m_szContents = L"Water Source";
    m_pSystem->m_szSeries = L"VRF_2";
    m_pSystem->m_szRefrigerant = L"R410A";
    COutUnit& record = m_pSystem->m_OutUnit;
    record.m_szContents = L"Water Source";
    record.m_szRefrigerant = L"R410A";
    record.m_szSeries = L"VRF_2";
    record.m_nStyle = 2;
    auto* pOdu = new COutUnitMap();
    pOdu->SetOutUnit(&record);
    m_pSystem->AddEquipmentMap(pOdu);
    return pOdu;
  }
  // The last choice as another system's OK leaves it (none for nullptr).
  static void LastChoice(const wchar_t* szModel) {
    ClearLastChoice();
    if (szModel == nullptr) return;
    const bool bWater = CString(szModel).Left(3) == L"WSX";
    g_szModel = szModel;
    g_szProductName = bWater ? L"Water source outdoor unit" : L"Heat pump outdoor unit";
    g_szLoad = WaterModelText(bWater ? L"ODU_WSX_COMBINATION" : L"ODU_HPX_COMBINATION", szModel, L"Capacity+Cooling+kW");
  }
  // Saves the project, reads it into another and gives the water values and
  // the model of its one system.
  std::string Reopened() {
    const CString szPath = m_folder.Win("water.vrf");
    EXPECT_EQ(m_pProject->SaveProjectToFile(szPath), 1);
    std::string values;
    {
      CProject reopened;
      EXPECT_EQ(reopened.OpenProjectData(szPath), 1);
      if (reopened.m_ArrayUnitSystem.GetSize() == 1) values = Water(*reopened.m_ArrayUnitSystem[0]);
    }
    g_pProject = m_pProject.get();
    return values;
  }
  static std::string Water(const CUnitSystem& system) {
    return Utf8(system.m_OutUnit.m_szModel) + " " + std::to_string(system.m_dbCoolWaterFlowRate) + " " +
           std::to_string(system.m_dbHeatWaterFlowRate);
  }
  // The message boxes of a run.
  static std::vector<const port::CModalRequest*> Boxes(const port::CScriptedResponder& script) {
    std::vector<const port::CModalRequest*> boxes;
    for (const port::CModalRequest& r : script.Shown())
      if (r.kind == port::ModalKind::MessageBox) boxes.push_back(&r);
    return boxes;
  }

  CUnitSystem* m_pSystem = nullptr;
};

// Whatever the dialog showed first (the last choice, the first row of the
// list, a first click), the system stores its own flow fitted once to the
// model chosen last, and the one notice, when the flow moved, names that model.
TEST_F(WaterFlowChoices, TheFlowsFitTheModelChosenLastOnce) {
  const struct {
    const wchar_t* szLast;        // the last choice; nullptr: none
    const wchar_t* szShown;       // the model the dialog shows first
    const wchar_t* szFirstClick;  // nullptr: none
    const wchar_t* szChosen;      // nullptr: OK on the model shown
  } choices[] = {
      {L"WSX-560", L"WSX-560", nullptr, L"WSX-224"},
      {L"WSX-224", L"WSX-224", nullptr, L"WSX-560"},
      {L"WSX-560", L"WSX-560", L"WSX-335", L"WSX-224"},
      {nullptr, L"", L"WSX-560", L"WSX-280"},  // no model until one is clicked
      {L"HPX-450", L"WSX-224", nullptr, L"WSX-335"},  // another series: its own first row
      {L"WSX-280", L"WSX-280", nullptr, nullptr},
      {L"WSX-224", L"WSX-224", L"WSX-560", L"WSX-224"},
  };
  for (const auto& c : choices) {
    for (double dbFlow : {10.0, 45.0, 400.0}) {
      const wchar_t* szChosen = c.szChosen != nullptr ? c.szChosen : c.szShown;
      SCOPED_TRACE(testing::Message() << "last " << (c.szLast ? Utf8(c.szLast) : "none") << ", first click "
                                      << (c.szFirstClick ? Utf8(c.szFirstClick) : "none") << ", chosen "
                                      << Utf8(szChosen) << ", " << dbFlow << " L/min");
      const SNumberLimits range = CatalogueFlowRange(szChosen);
      const double dbStored = Fitted(dbFlow, range);
      LastChoice(c.szLast);
      COutUnitMap* pOdu = NewWaterSystem(dbFlow);
      port::CScriptedResponder script;
      CEditOutUnit dlg(pOdu, nullptr);
      EXPECT_EQ(RunCollectingBoxes(script, dlg,
                                   [&](CEditOutUnit& d) -> INT_PTR {
                                     EXPECT_EQ(d.m_szSelectModel, c.szShown);
                                     if (c.szFirstClick != nullptr) ClickCell(d, Row(d, c.szFirstClick), 0);
                                     if (c.szChosen != nullptr) ClickCell(d, Row(d, c.szChosen), 0);
                                     EXPECT_EQ(d.m_szSelectModel, szChosen);
                                     // The edits show what OK stores.
                                     EXPECT_DOUBLE_EQ(__tstof(Text(&d, IDC_ODU_EDIT_COOL_FLOW)), dbStored);
                                     EXPECT_DOUBLE_EQ(__tstof(Text(&d, IDC_ODU_EDIT_HEAT_FLOW)), dbStored);
                                     return IDOK;
                                   }),
                IDOK);
      EXPECT_EQ(m_pSystem->m_OutUnit.m_szModel, szChosen);
      EXPECT_DOUBLE_EQ(m_pSystem->m_dbCoolWaterFlowRate, dbStored);
      EXPECT_DOUBLE_EQ(m_pSystem->m_dbHeatWaterFlowRate, dbStored);
      const auto boxes = Boxes(script);
      if (dbStored == dbFlow) {
        EXPECT_TRUE(boxes.empty()) << Utf8(boxes.front()->strText);
      } else {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(Utf8(boxes[0]->strText), Utf8(FittedNotice(dbFlow, dbFlow, range, szChosen)));
        EXPECT_EQ(boxes[0]->nIcon, static_cast<UINT>(MB_ICONINFORMATION));
      }
      EXPECT_EQ(Reopened(), Water(*m_pSystem));
    }
  }
}

// A flow typed and taken for one model, then another model chosen: the field
// holds the typed flow fitted to the new model's range, and a text refused
// after that gives back that flow, inside the new range. OK stores it (the
// notice names the model chosen), saved and read back the same.
TEST_F(WaterFlowChoices, AFlowRefusedAfterAnotherModelGivesBackOneInsideItsRange) {
  const struct {
    const wchar_t* szShown;
    const wchar_t* szTyped;
    const wchar_t* szChosen;
    const wchar_t* szRefused;
  } cases[] = {
      {L"WSX-224", L"90", L"WSX-560", L"abc"},
      {L"WSX-224", L"90", L"WSX-560", L"300"},
      {L"WSX-560", L"200", L"WSX-224", L"30"},
      {L"WSX-280", L"110", L"WSX-560", L"abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << Utf8(c.szShown) << " " << Utf8(c.szTyped) << " then " << Utf8(c.szChosen)
                                    << ", " << Utf8(c.szRefused));
    const double dbTyped = _wtof(c.szTyped);
    const SNumberLimits range = CatalogueFlowRange(c.szChosen);
    const double dbBack = Fitted(dbTyped, range);
    CString szRange;
    szRange.Format(L"Cooling water flow takes a number from %.2f to %.2f L/m.", range.dbLow, range.dbHigh);
    const CString szBox = CString(c.szRefused) == L"abc" ? L"\"abc\" is not a number.\n" + szRange
                                                          : CString(c.szRefused) + L" is outside the range.\n" + szRange;
    LastChoice(c.szShown);
    const double dbProject = CatalogueFlowRange(c.szShown).dbLow;
    COutUnitMap* pOdu = NewWaterSystem(dbProject);
    port::CScriptedResponder script;
    CEditOutUnit dlg(pOdu, nullptr);
    EXPECT_EQ(RunCollectingBoxes(script, dlg,
                                 [&](CEditOutUnit& d) -> INT_PTR {
                                   CWnd* pFlow = d.GetDlgItem(IDC_ODU_EDIT_COOL_FLOW);
                                   CWnd* pName = d.GetDlgItem(IDC_ODU_EDIT_NAME);
                                   numberfields::TypeAndLeave(pFlow, pName, numberfields::Typed{c.szTyped, CString()},
                                                              CString());
                                   EXPECT_DOUBLE_EQ(m_pSystem->m_dbCoolWaterFlowRate, dbTyped);
                                   ClickCell(d, Row(d, c.szChosen), 0);
                                   EXPECT_DOUBLE_EQ(__tstof(numberfields::TextOf(pFlow)), dbBack);
                                   const CString szShown = numberfields::TextOf(pFlow);
                                   numberfields::TypeAndLeave(pFlow, pName, numberfields::Typed{c.szRefused, szBox},
                                                              szShown);
                                   EXPECT_DOUBLE_EQ(m_pSystem->m_dbCoolWaterFlowRate, dbBack);
                                   return IDOK;
                                 }),
              IDOK);
    EXPECT_DOUBLE_EQ(m_pSystem->m_dbCoolWaterFlowRate, dbBack);
    EXPECT_DOUBLE_EQ(m_pSystem->m_dbHeatWaterFlowRate, Fitted(dbProject, range));
    // The heating flow is the project's, fitted as well.
    const CString szNotice = FittedNotice(dbTyped, dbProject, range, c.szChosen);
    const auto boxes = Boxes(script);
    ASSERT_EQ(boxes.size(), szNotice.IsEmpty() ? 0u : 1u);
    if (!boxes.empty()) {
      EXPECT_EQ(Utf8(boxes[0]->strText), Utf8(szNotice));
    }
    EXPECT_EQ(Reopened(), Water(*m_pSystem));
  }
}

}  // namespace

namespace {

// Every module set of every outdoor series of both demo catalogues, as the
// dialog's Customize list offers its rows (up to the series' combination
// limit, eight where it has none): each set the dialog takes calculates on a
// system of four indoor units sized to it, and each it refuses is refused for
// its total's missing combination row, which the calculation would need.
class ModuleSetsTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    SetNumberDisplayLocale(L"en");
  }
  void TearDown() override {
    m_pProject.reset();
    ProductDbTest::TearDown();
  }

  // A new project with the test's system: the outdoor unit of the series in
  // Customize mode, a 10 m main pipe, three joints and four cassettes.
  PipingSystemBuilder& NewSystem(const CIndexContent& series) {
    m_pSystem.reset();
    m_units.clear();
    m_pProject = std::make_unique<CProject>();
    SetRatingConditions(*m_pProject);
    m_pSystem = std::make_unique<PipingSystemBuilder>(*m_pProject, L"");
    PipingSystemBuilder& b = *m_pSystem;
    COutUnit& out = b.m_pSystem->m_OutUnit;
    out.m_szProductName = series.m_szProductName;
    out.m_szContents = series.m_szContents;
    out.m_szRefrigerant = series.m_szRefrigerant;
    out.m_szSeries = series.m_szSeries;
    out.m_szPrefix = series.m_szProductNamePrefix;
    out.m_nStyle = series.StyleCode();  // as the piping editor gives a new system's unit
    b.m_pSystem->m_szContents = series.m_szContents;
    b.m_pSystem->m_szSeries = series.m_szSeries;
    b.m_pSystem->SetCustomSelectMode(1);
    CEquipmentMap* pHolder = b.m_pOdu;
    CEquipmentMap** pSlot = &b.m_pOdu->NEXTEQUIPMENT;
    for (int i = 0; i < 3; i++) {
      CMP2Map* pJoint = b.Joint(*pSlot, pHolder, i == 0 ? 10 : 3);
      m_units.push_back(b.Indoor(pJoint->LEFT_EQUIPMENT, pJoint, L"CS4-56", 5, 0));
      pHolder = pJoint;
      pSlot = &pJoint->RIGHT_EQUIPMENT;
    }
    m_units.push_back(b.Indoor(*pSlot, pHolder, L"CS4-56", 5, 0));
    return b;
  }

  // The sets of the rows with at most nMost modules, rows in list order.
  static std::vector<std::vector<CString>> Sets(const std::vector<CString>& rows, int nMost) {
    std::vector<std::vector<CString>> sets;
    std::vector<CString> set;
    std::function<void(size_t)> grow = [&](size_t nFrom) {
      if (!set.empty()) sets.push_back(set);
      if (static_cast<int>(set.size()) == nMost) return;
      for (size_t i = nFrom; i < rows.size(); i++) {
        set.push_back(rows[i]);
        grow(i);
        set.pop_back();
      }
    };
    grow(0);
    return sets;
  }

  // The dialog's answer for every set of its Customize list.
  std::vector<std::pair<std::vector<CString>, CString>> Answers(int nMost) {
    std::vector<std::pair<std::vector<CString>, CString>> answers;
    port::CScriptedResponder script;
    script.OnDialog(IDD_EDIT_OUTUNIT, [&](port::CModalRequest& r) -> INT_PTR {
      auto& dlg = *static_cast<CEditOutUnit*>(r.pWnd);
      EXPECT_EQ(dlg.m_nSelectMode, 1);
      std::vector<CString> rows;
      for (int i = 0; i < dlg.m_List.GetItemCount(); i++) rows.push_back(dlg.m_List.GetItemText(i, 0));
      // The dialog offers the products of the VRF family (style 2) alone.
      EXPECT_EQ(rows.empty(), m_pSystem->m_pSystem->m_OutUnit.m_nStyle != 2);
      const CProductTableRun tables;
      for (const std::vector<CString>& set : Sets(rows, nMost)) {
        CStringArray modules;
        for (const CString& sz : set) modules.Add(sz);
        answers.emplace_back(set, dlg.CustomCombinationRefusal(modules));
      }
      return IDCANCEL;
    });
    CEditOutUnit dlg(m_pSystem->m_pOdu, nullptr);
    dlg.DoModal();
    return answers;
  }

  // The boxes of one calculation of the system with the modules, its
  // indoor units given model capacities for a combination ratio of 1.
  std::vector<std::string> Calculate(const std::vector<CString>& set, int& nResult) {
    CUnitSystem& system = *m_pSystem->m_pSystem;
    COutUnit& out = system.m_OutUnit;
    out.m_szUnitModelAr.RemoveAll();
    CString szModel;
    for (const CString& sz : set) {
      out.m_szUnitModelAr.Add(sz);
      szModel += (szModel.IsEmpty() ? L"" : L"+") + sz;
    }
    out.m_szModel = szModel;
    for (CInUnitMap* pUnit : m_units) pUnit->m_pUnit->m_szModelCapacity = L"1";
    const double dbRatioOfOne = system.GetDrawRatio(1);
    CString szEach;
    szEach.Format(L"%.12g", 1 / dbRatioOfOne);
    for (CInUnitMap* pUnit : m_units) pUnit->m_pUnit->m_szModelCapacity = szEach;
    port::CScriptedResponder script;
    for (int i = 0; i < 3; i++) script.OnMessageBox(IDOK);
    CPipingCalculation calc;
    calc.m_pUnitSystem = &system;
    nResult = calc.Calculate(1);
    std::vector<std::string> boxes;
    for (const port::CModalRequest& r : script.Shown()) boxes.push_back(Utf8(r.strText));
    script.Clear();
    return boxes;
  }

  void EverySetOfEverySeries(const char* szVersion) {
    std::vector<CIndexContent> series;
    for (const CIndexContent& record : g_pProductCatalogue->m_arrIndexContent)
      if (record.m_szInOrOut == L"OUT") series.push_back(record);
    ASSERT_FALSE(series.empty());
    int nTaken = 0, nRefused = 0;
    for (const CIndexContent& record : series) {
      SCOPED_TRACE(std::string(szVersion) + " " + Utf8(record.m_szProductName));
      NewSystem(record);
      const int nMost = std::min(record.m_nMaxCombinationQuantity > 0 ? record.m_nMaxCombinationQuantity : 1000, 8);
      for (const auto& [set, szRefusal] : Answers(nMost)) {
        std::string szSet;
        for (const CString& sz : set) szSet += (szSet.empty() ? "" : "+") + Utf8(sz);
        SCOPED_TRACE(szSet);
        CStringArray modules;
        for (const CString& sz : set) modules.Add(sz);
        int nTotalHP = 0;
        const bool bRow = HasCombinationOfTotal(m_pSystem->m_pSystem->m_OutUnit, modules, nTotalHP);
        if (!szRefusal.IsEmpty()) {
          // The one reason there is: no combination row of that total.
          nRefused++;
          EXPECT_FALSE(bRow);
          CString szExpected;
          szExpected.Format(L"The modules chosen make %d HP together, and the series has no combination of that "
                            L"total: a system with them cannot be calculated. Choose other modules.",
                            nTotalHP);
          EXPECT_EQ(Utf8(szRefusal), Utf8(szExpected));
          continue;
        }
        nTaken++;
        int nResult = 0;
        const std::vector<std::string> boxes = Calculate(set, nResult);
        EXPECT_EQ(nResult, 1);
        EXPECT_EQ(boxes, std::vector<std::string>{});
        EXPECT_GT(m_pSystem->m_pSystem->m_CalResultAr.GetSize(), 0);
      }
    }
    // The demo catalogues hold both kinds.
    EXPECT_GT(nTaken, 100);
    EXPECT_GT(nRefused, 100);
  }

  std::unique_ptr<CProject> m_pProject;
  std::unique_ptr<PipingSystemBuilder> m_pSystem;
  std::vector<CInUnitMap*> m_units;
};

TEST_F(ModuleSetsTest, EverySetTheDialogTakesCalculatesInBothCatalogues) {
  EverySetOfEverySeries("V1.0");
  if (HasFatalFailure()) return;
  namespace fs = std::filesystem;
  fs::copy_file(fs::current_path() / "Database" / "ProductV1.1.mdb", m_folder.Path() / "Database" / "ProductV1.1.mdb");
  ASSERT_EQ(m_pMain->OpenDatabase(L"V1.1"), 1);
  ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
  EverySetOfEverySeries("V1.1");
}

}  // namespace
