// Every label that names a unit follows the unit preset chosen in Unit
// selection each time its dialog shows: a dialog shown under one preset,
// closed, the preset switched and the dialog shown again gives its values and
// the labels over them in the one unit now chosen. The values read in the
// unit the label names are the values the project holds.
#include <functional>
#include <string>
#include <vector>

#include "EditPipeDlg.h"
#include "MainWindowFixture.h"
#include "ProjectSetDlg.h"
#include "InUnitMap.h"
#include "OutUnitMap.h"
#include "RoundTripFixture.h"
#include "Unit.h"
#include "UnitSetDlg.h"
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
