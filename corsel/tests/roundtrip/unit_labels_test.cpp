// Every label that names a unit follows the unit preset chosen in Unit
// selection each time its dialog shows: a dialog shown under one preset,
// closed, the preset switched and the dialog shown again gives its values and
// the labels over them in the one unit now chosen. The values read in the
// unit the label names are the values the project holds.
#include <functional>
#include <string>
#include <vector>

#include "AHUMap.h"
#include "AhuDialogs.h"
#include "EditPipeDlg.h"
#include "MainWindowFixture.h"
#include "ProjectSetDlg.h"
#include "InUnitMap.h"
#include "OutUnitMap.h"
#include "RoundTripFixture.h"
#include "Unit.h"
#include "UnitSetDlg.h"
#include "testsupport/Pictures.h"
#include "testsupport/Text.h"

namespace {

using testsupport::Utf8;

// A quantity's units as labels name them, each with the way from a number
// shown in it to the model's unit.
struct ShownUnit {
  const wchar_t* szLabel;
  std::function<double(double)> toModel;
};
const std::vector<ShownUnit> kLengths = {{L"(m)", [](double v) { return v; }},
                                         {L"(ft)", [](double v) { return v / 3.2808398950131; }}};
const std::vector<ShownUnit> kTemperatures = {{L"(\u00B0C)", [](double v) { return v * 1.8 + 32; }},
                                              {L"(\u00B0F)", [](double v) { return v; }}};
const std::vector<ShownUnit> kLoads = {{L"(kW)", [](double v) { return v; }},
                                       {L"(Btu/h)", [](double v) { return v / 3411.9; }}};

// A labelled value of a dialog: its label, its edit, the units it may be
// shown in, the value the project holds (in the model's unit) and how near
// the shown value must read back to it.
struct LabelledValue {
  const char* szWhat;
  int nLabelID;
  int nEditID;
  const std::vector<ShownUnit>* pUnits;
  std::function<double()> stored;
  double dbTolerance;
};

// A dialog of the piping page: how it is opened and what it shows: labelled
// values, and lists that offer values in the shown unit (the value shown is
// one of them).
struct UnitDialog {
  const char* szName;
  std::function<CPropertyDlg*()> open;
  std::vector<LabelledValue> values;
  std::vector<int> lists;
};

CString Text(CWnd& wnd, int nID) {
  CString sz;
  wnd.GetDlgItemText(nID, sz);
  return sz;
}

// Each label names one unit of its quantity, the preset's, and its value
// read in that unit is the stored one.
void ExpectOneUnit(CWnd& dlg, const std::vector<LabelledValue>& values, int nPreset) {
  for (const LabelledValue& v : values) {
    SCOPED_TRACE(v.szWhat);
    const CString szLabel = Text(dlg, v.nLabelID);
    const ShownUnit* pUnit = nullptr;
    int nFound = 0;
    for (const ShownUnit& unit : *v.pUnits)
      if (szLabel.Find(unit.szLabel) >= 0) {
        pUnit = &unit;
        nFound++;
      }
    ASSERT_EQ(nFound, 1) << Utf8(szLabel);
    // The presets' units: English first, metric second in each list.
    EXPECT_EQ(pUnit, &(*v.pUnits)[nPreset == 0 ? 1 : 0]) << Utf8(szLabel);
    CString szValue = Text(dlg, v.nEditID);
    szValue.Remove(L',');
    EXPECT_NEAR(pUnit->toModel(__tstof(szValue)), v.stored(), v.dbTolerance) << Utf8(szLabel) << " " << Utf8(szValue);
  }
}

// Unit selection answered with the preset (0 English, 1 metric) and OK.
void AnswerPreset(port::CScriptedResponder& script, int nPreset) {
  script.OnDialog(IDD_UNITSET, [nPreset](port::CModalRequest& r) {
    port::user::SelectItem(r.pWnd->GetDlgItem(IDC_COMBO_UNIT_PRESET), nPreset);
    return IDOK;
  });
}

class UnitLabelsTest : public RoundTripTest {
 protected:
  void ChoosePreset(int nPreset) {
    port::CScriptedResponder script;
    AnswerPreset(script, nPreset);
    CUnitSetDlg dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(m_pProject->m_nUnitMode, nPreset);
  }
};

TEST_F(UnitLabelsTest, EveryDialogShowsItsValuesAndLabelsInThePresetChosenSinceItsLastShowing) {
  OpenDemo(1);
  CInUnitMap* pIdu = UnitNamed(L"IDU3");
  ASSERT_NE(pIdu, nullptr);
  pIdu->m_pUnit->m_dbCoolRTC = 4.5;
  COutUnitMap* pOdu = static_cast<COutUnitMap*>(System()->GetOutUnitMap());
  pOdu->m_Coordinate.z = 3;
  CEquipmentMap* pJoint = pOdu->NEXTEQUIPMENT;
  ASSERT_NE(pJoint, nullptr);
  pJoint->pipe.m_dbLength = 12.5;
  ASSERT_FALSE(pJoint->pipe.m_szGasPipe.IsEmpty() || pJoint->pipe.m_szLiquitPipe.IsEmpty());
  const UnitDialog dialogs[] = {
      {"outdoor unit",
       [&] { return static_cast<CPropertyDlg*>(OpenOutdoorDialog(pOdu)); },
       {{"height", IDC_ODU_LABEL_HEIGHT, IDC_ODU_EDIT_HEIGHT, &kLengths, [&] { return pOdu->m_Coordinate.z; }, 0.001},
        {"summer dry bulb", IDC_ODU_LABEL_SUMMER_DBT, IDC_ODU_EDIT_SUMMER_DBT, &kTemperatures,
         [&] { return m_pProject->m_dbSummerDry; }, 0.1},
        {"cooling water inlet", IDC_ODU_LABEL_COOL_INLET, IDC_ODU_EDIT_COOL_INLET, &kTemperatures,
         [&] { return System()->m_dbCoolInletWaterTempature; }, 0.1}},
       {}},
      {"indoor unit",
       [&] { return static_cast<CPropertyDlg*>(OpenIndoorDialog(pIdu)); },
       {{"height", IDC_INUNIT_LABEL_HEIGHT, IDC_INUNIT_EDIT_HEIGHT, &kLengths, [&] { return pIdu->m_Coordinate.z; },
         0.001},
        {"cooling dry bulb", IDC_INUNIT_LABEL_COOL_DBT, IDC_INUNIT_EDIT_COOL_DBT, &kTemperatures,
         [&] { return __tstof(pIdu->m_pUnit->m_szCoolDBT); }, 0.1},
        {"required cooling", IDC_INUNIT_CHECK_RTC, IDC_INUNIT_EDIT_RTC, &kLoads,
         [&] { return pIdu->m_pUnit->m_dbCoolRTC; }, 0.001}},
       {}},
      {"pipe",
       [&] { return OpenPipeDialog(pJoint); },
       {{"length", IDC_PIPE_LABEL_LENGTH, IDC_PIPE_EDIT_LENGTH, &kLengths, [&] { return pJoint->pipe.m_dbLength; },
         0.001}},
       {IDC_PIPE_COMBO_GAS, IDC_PIPE_COMBO_LIQUID}},
  };
  for (const UnitDialog& d : dialogs) {
    SCOPED_TRACE(d.szName);
    for (int nPreset : {1, 0, 1}) {
      SCOPED_TRACE(nPreset == 0 ? "English" : "metric");
      ChoosePreset(nPreset);
      CPropertyDlg* pDlg = d.open();
      ASSERT_NE(pDlg, nullptr);
      ExpectOneUnit(*pDlg, d.values, nPreset);
      for (int nID : d.lists) {
        auto* pList = static_cast<CComboBox*>(pDlg->GetDlgItem(nID));
        EXPECT_GE(pList->GetCurSel(), 0) << "list " << nID << " offers no " << Utf8(Text(*pDlg, nID));
      }
      port::user::Click(pDlg->GetDlgItem(IDCANCEL));
      ASSERT_FALSE(pDlg->IsWindowVisible());
    }
  }
}

// An AHU on a system drawn from nothing (an outdoor unit, an AHU kit dropped
// on it and the AHU the kit brings), in the units of the project's preset:
// the kit's model chosen in its dialog shows its capacity and range in the
// load unit; the AHU's dialog names its units, refuses a capacity beyond its
// range with the range in the unit typed and keeps what the AHU holds; what
// is typed in it is stored in kW and metres exactly as the constants convert
// it (3411.9 Btu/h per kW, 3.2808398950131 ft per m), shown again as typed,
// saved, reopened and compared.
struct AhuEntry {
  const char* szName;
  int nPreset;
  const wchar_t* szCapacityLabel;
  const wchar_t* szHeightLabel;
  const wchar_t* szCapacity;  // typed, inside the kit's range
  double dbKW;
  const wchar_t* szCapacityShown;
  const wchar_t* szHeight;
  double dbMetre;
  const wchar_t* szTooLarge;
};
const double kBtuhPerKW = 3411.9;
const double kFeetPerMetre = 3.2808398950131;
const AhuEntry kAhuEntries[] = {
    {"imperial", 0, L"Capacity (Btu/h)", L"Height (ft)", L"96,000", 96000 / kBtuhPerKW, L"96000", L"12",
     12 / kFeetPerMetre, L"4,000,000"},
    {"metric", 1, L"Capacity (kW)", L"Height (m)", L"28.1", 28.1, L"28.1", L"3.5", 3.5, L"1500"},
};

class AhuInProjectUnitsTest : public UnitLabelsTest, public ::testing::WithParamInterface<int> {
 protected:
  // A capacity as the dialogs show it: kW as "%g", Btu/h whole with the
  // thousands grouped.
  static CString Capacity(double dbKW, int nPreset) {
    CString szText;
    if (nPreset == 1) {
      szText.Format(L"%g", dbKW);
      return szText;
    }
    szText.Format(L"%.0f", dbKW * kBtuhPerKW);
    for (int i = szText.GetLength() - 3; i > 0; i -= 3) szText.Insert(i, L',');
    return szText;
  }
};

TEST_P(AhuInProjectUnitsTest, AnAhuDrawnFromNothingIsTypedAndKeptInTheProjectsUnits) {
  const AhuEntry& e = kAhuEntries[GetParam()];
  SCOPED_TRACE(e.szName);
  const CString szUnit = e.nPreset == 0 ? L" Btu/h" : L" kW";
  ASSERT_NO_FATAL_FAILURE(NewProject(L"School", L"Heat Pump", L"Two pipe system", L"HPX-280"));
  ASSERT_NO_FATAL_FAILURE(ChoosePreset(e.nPreset));
  ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_AHU_KIT, static_cast<COutUnitMap*>(System()->GetOutUnitMap())->NEXTEQUIPMENT));
  ASSERT_EQ(Nodes(EQUIPMENT_AHUBOX).size(), 1u);
  ASSERT_EQ(Nodes(EQUIPMENT_AHU).size(), 1u);
  CEquipmentMap* pKit = Nodes(EQUIPMENT_AHUBOX)[0];
  auto* pAhu = static_cast<CAHUMap*>(Nodes(EQUIPMENT_AHU)[0]);

  // The kit: the second generation's AHK-280 of 28 kW for 22.4 to 33.5 kW.
  CPropertyDlg* pKitDlg = OpenNodeDialog(pKit);
  ASSERT_NE(pKitDlg, nullptr);
  port::user::Click(pKitDlg->GetDlgItem(IDC_AHU_RADIO_SECOND));
  auto* pModels = static_cast<CComboBox*>(pKitDlg->GetDlgItem(IDC_AHU_COMBO_MODEL));
  ASSERT_TRUE(port::user::SelectItem(pModels, pModels->FindStringExact(-1, L"AHK-280")));
  const CString szRange = L"(" + Capacity(22.4, e.nPreset) + L"-" + Capacity(33.5, e.nPreset) + szUnit + L")";
  EXPECT_EQ(Utf8(Text(*pKitDlg, IDC_AHU_TEXT)), Utf8(Capacity(28, e.nPreset) + szUnit + L" " + szRange));
  port::user::Click(pKitDlg->GetDlgItem(IDOK));
  ASSERT_FALSE(pKitDlg->IsWindowVisible());

  CPropertyDlg* pDlg = OpenNodeDialog(pAhu);
  ASSERT_NE(pDlg, nullptr);
  EXPECT_EQ(Utf8(Text(*pDlg, IDC_AHU_LABEL_CAPACITY)), Utf8(e.szCapacityLabel));
  EXPECT_EQ(Utf8(Text(*pDlg, IDC_AHU_LABEL_HEIGHT)), Utf8(e.szHeightLabel));
  EXPECT_EQ(Utf8(Text(*pDlg, IDC_AHU_TEXT)), Utf8(szRange));
  testsupport::SavePicture(pDlg, std::string("ahu-dialog-") + e.szName + ".png");
  CWnd* pCapacity = pDlg->GetDlgItem(IDC_AHU_EDIT_CAPACITY);
  const CString szShownBefore = Text(*pDlg, IDC_AHU_EDIT_CAPACITY);
  const double dbLoadBefore = pAhu->GetLoad();
  // Beyond its range: refused with the range in the unit typed; the AHU and
  // its edit keep their values.
  {
    port::user::SetFocus(pCapacity);
    pCapacity->SendMessage(EM_SETSEL, 0, -1);
    port::user::Type(pCapacity, e.szTooLarge);
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    port::user::Click(pDlg->GetDlgItem(IDOK));
    ASSERT_EQ(script.Shown().size(), 1u);
    // 1000 kW; in Btu/h whole and grouped as the range above it is.
    const CString szHigh = Capacity(1000, e.nPreset);
    EXPECT_EQ(Utf8(script.Shown()[0].strText), Utf8(CString(e.szTooLarge) + L" is outside the range.\nAHU capacity " +
                                                     L"takes a number above 0 up to " + szHigh + szUnit + L"."));
    EXPECT_TRUE(pDlg->IsWindowVisible());
    EXPECT_EQ(pAhu->GetLoad(), dbLoadBefore);
    EXPECT_EQ(Utf8(Text(*pDlg, IDC_AHU_EDIT_CAPACITY)), Utf8(szShownBefore));
  }
  Retype(pCapacity, e.szCapacity);
  Retype(pDlg->GetDlgItem(IDC_AHU_EDIT_HEIGHT), e.szHeight);
  {
    port::CScriptedResponder script;
    port::user::Click(pDlg->GetDlgItem(IDOK));
    EXPECT_TRUE(script.Shown().empty());
  }
  ASSERT_FALSE(pDlg->IsWindowVisible());
  EXPECT_DOUBLE_EQ(pAhu->GetLoad(), e.dbKW);
  EXPECT_DOUBLE_EQ(pAhu->m_Coordinate.z, e.dbMetre);

  // Shown again as typed; OK as it stands keeps the values to the last bit.
  pDlg = OpenNodeDialog(pAhu);
  ASSERT_NE(pDlg, nullptr);
  EXPECT_EQ(Utf8(Text(*pDlg, IDC_AHU_EDIT_CAPACITY)), Utf8(e.szCapacityShown));
  EXPECT_EQ(Utf8(Text(*pDlg, IDC_AHU_EDIT_HEIGHT)), Utf8(e.szHeight));
  const double dbKW = pAhu->GetLoad(), dbMetre = pAhu->m_Coordinate.z;
  port::user::Click(pDlg->GetDlgItem(IDOK));
  EXPECT_EQ(pAhu->GetLoad(), dbKW);
  EXPECT_EQ(pAhu->m_Coordinate.z, dbMetre);

  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(std::string("ahu-units-") + e.szName));
  ASSERT_EQ(Nodes(EQUIPMENT_AHU).size(), 1u);
  pAhu = static_cast<CAHUMap*>(Nodes(EQUIPMENT_AHU)[0]);
  EXPECT_EQ(pAhu->GetLoad(), dbKW);
  EXPECT_EQ(pAhu->m_Coordinate.z, dbMetre);
  EXPECT_EQ(m_pProject->m_nUnit_Load, e.nPreset);
  pDlg = OpenNodeDialog(pAhu);
  ASSERT_NE(pDlg, nullptr);
  EXPECT_EQ(Utf8(Text(*pDlg, IDC_AHU_EDIT_CAPACITY)), Utf8(e.szCapacityShown));
  EXPECT_EQ(Utf8(Text(*pDlg, IDC_AHU_EDIT_HEIGHT)), Utf8(e.szHeight));
  port::user::Click(pDlg->GetDlgItem(IDCANCEL));
}

INSTANTIATE_TEST_SUITE_P(Presets, AhuInProjectUnitsTest, ::testing::Range(0, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kAhuEntries[info.param].szName);
                         });

// The project page, shown again by Unit selection as the main window runs it.
class UnitLabelsPageTest : public MainWindowTest {};

TEST_F(UnitLabelsPageTest, TheProjectPageShowsItsValuesAndLabelsInThePresetChosen) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    ShowDemoProject(main);
    g_pProject->m_szAltitude = L"120";
    main.m_pProjectPage->OnButtonOpen(CString());  // the page shows the project's values
    const std::vector<LabelledValue> values = {
        {"altitude", IDC_LABEL_ALTITUDE, IDC_EDIT_ALTITUDE, &kLengths, [] { return __tstof(g_pProject->m_szAltitude); },
         0.001},
        {"summer dry bulb", IDC_LABEL_SUMMER_DRY, IDC_EDIT_SUMMER_DRY, &kTemperatures,
         [] { return g_pProject->m_dbSummerDry; }, 0.1},
        {"cooling indoor dry bulb", IDC_LABEL_COOL_TEMP, IDC_EDIT_COOL_TEMP, &kTemperatures,
         [] { return g_pProject->m_dbCoolTemp; }, 0.1},
    };
    CProjectSetDlg& page = *main.m_pProjectPage;
    for (int nPreset : {1, 0, 1}) {
      SCOPED_TRACE(nPreset == 0 ? "English" : "metric");
      AnswerPreset(script, nPreset);
      main.OnMenuSet();
      ASSERT_EQ(g_pProject->m_nUnitMode, nPreset);
      ASSERT_TRUE(page.IsWindowVisible());
      ExpectOneUnit(page, values, nPreset);
    }
  });
}

}  // namespace
