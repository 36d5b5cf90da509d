// The unit-preferences dialog driven through the modal responder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "IDPEx.h"
#include "MProjectDlg.h"
#include "NumberFieldCases.h"
#include "Project.h"
#include "ProjectSetDlg.h"
#include "UnitSetDlg.h"
#include "port/responder.h"
#include "testsupport/Modals.h"
#include "testsupport/Pictures.h"
#include "win/codepage.h"
#include "win/paths.h"

namespace fs = std::filesystem;

namespace {

// The project's settings that the dialog may write, for comparing before and after.
struct Settings {
  // Twelve settings in the order of the constructor's list; the thirteenth slot is a constant 0
  // and so can't make two snapshots differ.
  int n[13];
  double dbRatio;
  CString sz[4];
  // Copies the values out of the project, so a snapshot taken before the dialog keeps the old
  // state whatever OK writes later.
  explicit Settings(const CProject& p)
      : n{p.m_nUnitMode,     p.m_nUnit_Load,      p.m_nUnit_Length,       p.m_nUnit_Temp, p.m_nUnit_Dim,
          p.m_nUnit_Weight,  p.m_nUnit_Pipe,      p.m_nUnit_AirFlowRate,  p.m_nUnit_Pressure,
          p.m_nUnit_WaterFlowRate, p.m_nHumidity, p.m_bPrintPrice, 0},
        dbRatio(p.m_dbPriceRatio),
        sz{p.m_szIndoorUnitPrefix, p.m_szOutdoorUnitPrefix, p.m_szRoomPrefix, p.m_szSystemNamePrefix} {}
  // The ratio is compared exactly, without a tolerance: a project left alone must hold the very
  // same double, not one that went through percent and back.
  bool operator==(const Settings& o) const {
    for (int i = 0; i < 13; i++)
      if (n[i] != o.n[i]) return false;
    for (int i = 0; i < 4; i++)
      if (sz[i] != o.sz[i]) return false;
    return dbRatio == o.dbRatio;
  }
};

// The tests construct CUnitSetDlg without passing it a project, yet expect it to read and write
// m_pProject, so the project has to exist before DoModal.
class UnitSetDialog : public testsupport::ModalTest {
 protected:
  void SetUp() override { m_pProject = std::make_unique<CProject>(); }
  // The project goes before the base class cleans up; the temporary folder, a member, lasts until
  // the fixture itself is destroyed.
  void TearDown() override {
    m_pProject.reset();
    testsupport::ModalTest::TearDown();
  }

  // The cast is unchecked: nID must name a control of pDlg that really is a combo box.
  static CComboBox* Combo(CWnd* pDlg, int nID) { return static_cast<CComboBox*>(pDlg->GetDlgItem(nID)); }
  // The selections come back in the fixed order of the ID list; a list with nothing selected gives
  // -1.
  static std::vector<int> UnitIndices(CWnd* pDlg) {
    std::vector<int> v;
    for (int nID : {IDC_COMBO_UNIT_LOAD, IDC_COMBO_UNIT_LENGTH, IDC_COMBO_UNIT_TEMP, IDC_COMBO_UNIT_DIM,
                    IDC_COMBO_UNIT_WEIGHT, IDC_COMBO_UNIT_PIPE, IDC_COMBO_UNIT_AIRFLOW, IDC_COMBO_UNIT_PRESSURE,
                    IDC_COMBO_UNIT_WATERFLOW})
      v.push_back(Combo(pDlg, nID)->GetCurSel());
    return v;
  }
  // Chooses a preset in the dialog as the user would, after the grid is built.
  static void ChoosePreset(CWnd* pDlg, int nPreset) {
    static_cast<CUnitSetDlg*>(pDlg)->InitGrid();
    // A failed ASSERT only leaves this helper, not the test: the calling handler goes on with the
    // preset unchosen.
    ASSERT_EQ(Combo(pDlg, IDC_COMBO_UNIT_PRESET)->GetCount(), 2);
    // Uses the user helper because the nine unit lists must follow the choice; in Windows, a
    // selection set by SetCurSel sends no change notification.
    port::user::SelectItem(pDlg->GetDlgItem(IDC_COMBO_UNIT_PRESET), nPreset);
  }

  // Starts without Price.mdb, which keeps the print-price list disabled; a test that needs the
  // list writes that file before opening the dialog.
  testsupport::TempProgramFolder m_folder;
  std::unique_ptr<CProject> m_pProject;
};

TEST_F(UnitSetDialog, PresetsSetEveryUnitAndOkStoresThem) {
  // Both rows run on one project: the metric row leaves every unit at 1, so the English row has to
  // change all nine back to 0.
  const struct {
    int nPreset;
    int nIndex;
    const char* png;
  } cases[] = {{1, 1, "unitset_metric.png"}, {0, 0, "unitset_english.png"}};
  for (const auto& c : cases) {
    // Starts from the opposite preset, 1 - 1 = 0 for the metric row, so the mode found afterwards
    // can only have been stored by OK.
    m_pProject->m_nUnitMode = 1 - c.nPreset;
    port::CScriptedResponder script;
    // The handler runs inside DoModal while the dialog is open, and the value it returns is the
    // button that closes it.
    script.OnDialog(IDD_UNITSET, [&](port::CModalRequest& r) {
      ChoosePreset(r.pWnd, c.nPreset);
      EXPECT_EQ(UnitIndices(r.pWnd), std::vector<int>(9, c.nIndex));
      // The project is not touched before OK.
      EXPECT_EQ(m_pProject->m_nUnitMode, 1 - c.nPreset);
      EXPECT_TRUE(testsupport::SavePicture(r.pWnd, c.png));
      return IDOK;
    });
    CUnitSetDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    const CProject& p = *m_pProject;
    EXPECT_EQ(p.m_nUnitMode, c.nPreset);
    for (int n : {p.m_nUnit_Load, p.m_nUnit_Length, p.m_nUnit_Temp, p.m_nUnit_Dim, p.m_nUnit_Weight, p.m_nUnit_Pipe,
                  p.m_nUnit_AirFlowRate, p.m_nUnit_Pressure, p.m_nUnit_WaterFlowRate})
      EXPECT_EQ(n, c.nIndex);  // metric water flow is L/s (1), not L/m
    EXPECT_TRUE(fs::exists(testsupport::OutputPath(c.png)));
  }
}

// The preset shown is the one the units are set to, whatever preset the
// project last chose; a mix of units shows neither and keeps every unit.
TEST_F(UnitSetDialog, PresetListShowsThePresetTheUnitsAreSetTo) {
  // The first two rows set the project's mode against its units: mode 0 with every unit at 1 must
  // show preset 1. Rows three and four let only the temperature differ, which is enough for -1.
  const struct {
    int nMode;     // the project's preset
    int nUnits;    // every unit's index
    int nTemp;     // the temperature's index
    int nShown;    // the preset shown, -1 for none
  } cases[] = {{0, 1, 1, 1}, {1, 0, 0, 0}, {0, 0, 1, -1}, {1, 1, 0, -1}, {0, 2, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nMode << " " << c.nUnits << " " << c.nTemp);
    CProject& p = *m_pProject;
    p.m_nUnitMode = c.nMode;
    // Held to 1 here, while the two flow units below take nUnits as it is. In the last row the
    // flows get 2 and the others 1, and the metric preset is still expected.
    p.m_nUnit_Load = p.m_nUnit_Length = p.m_nUnit_Dim = p.m_nUnit_Weight = p.m_nUnit_Pipe = p.m_nUnit_Pressure =
        std::min(c.nUnits, 1);
    p.m_nUnit_AirFlowRate = p.m_nUnit_WaterFlowRate = c.nUnits;
    p.m_nUnit_Temp = c.nTemp;
    const Settings before(p);
    port::CScriptedResponder script;
    script.OnDialog(IDD_UNITSET, [&](port::CModalRequest& r) {
      CComboBox* pPreset = Combo(r.pWnd, IDC_COMBO_UNIT_PRESET);
      EXPECT_EQ(pPreset->GetCount(), 2);
      EXPECT_EQ(pPreset->GetCurSel(), c.nShown);
      EXPECT_EQ(Combo(r.pWnd, IDC_COMBO_UNIT_TEMP)->GetCurSel(), c.nTemp);
      // True for the first row alone, so the picture is saved once.
      if (c.nMode == 0 && c.nUnits == 1) {
        EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "unitset_metric_units.png"));
      }
      return IDCANCEL;
    });
    CUnitSetDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(Settings(p) == before);
  }
}

TEST_F(UnitSetDialog, ReferenceGridShowsBothSystems) {
  port::CScriptedResponder script;
  script.OnDialog(IDD_UNITSET, [&](port::CModalRequest& r) {
    EXPECT_EQ(r.pWnd->GetDlgItem(IDC_GRID_UNIT_REFERENCE), nullptr);  // built only by InitGrid
    auto* pDlg = static_cast<CUnitSetDlg*>(r.pWnd);
    pDlg->InitGrid();
    CGridCtrl& grid = pDlg->m_Grid;
    EXPECT_TRUE(grid.IsWindowVisible());
    // Row 0 holds the column headings, which leaves eight rows of units; column 0 names the
    // quantity, column 1 is English and column 2 metric.
    EXPECT_EQ(grid.GetRowCount(), 9);
    EXPECT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.GetColumnWidth(0), 150);
    EXPECT_EQ(grid.GetItemText(0, 1), CString(L"English"));
    EXPECT_EQ(grid.GetItemText(1, 2), CString(L"kW"));
    EXPECT_EQ(grid.GetItemText(5, 0), CString(L"Airflow Rate"));
    EXPECT_EQ(grid.GetItemText(5, 2), CString(L"m^3/h"));
    EXPECT_EQ(grid.GetItemText(6, 1), CString(L"\u00B0F"));
    return IDCANCEL;
  });
  CUnitSetDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(UnitSetDialog, CancelLeavesTheProjectUntouched) {
  // The list runs opposite to the stored value: item 0 stores 1. Here the project asks for prices,
  // but without a database the list is fixed on "No", and Cancel must still keep the 1.
  m_pProject->m_bPrintPrice = 1;  // no price database in the program folder
  m_pProject->m_dbPriceRatio = 0.85;
  const Settings before(*m_pProject);
  port::CScriptedResponder script;
  script.OnDialog(IDD_UNITSET, [&](port::CModalRequest& r) {
    EXPECT_EQ(Combo(r.pWnd, IDC_COMBO_PRINT_PRICE)->GetCurSel(), 1);  // "No"
    EXPECT_FALSE(r.pWnd->GetDlgItem(IDC_COMBO_PRINT_PRICE)->IsWindowEnabled());
    CString szRatio;
    r.pWnd->GetDlgItemText(IDC_EDIT_PRICE_RATIO, szRatio);
    EXPECT_EQ(szRatio, CString(L"85"));
    // The preset and the room prefix are changed so that Cancel has edits to discard.
    ChoosePreset(r.pWnd, 1);
    r.pWnd->SetDlgItemText(IDC_EDIT_ROOM_PREFIX, L"R-");
    return IDCANCEL;
  });
  CUnitSetDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(Settings(*m_pProject) == before);
  EXPECT_EQ(m_pProject->m_bPrintPrice, 1);
}

TEST_F(UnitSetDialog, RatioOutsideRangeIsRefused) {
  // The field is in percent and the project stores a fraction: 85 becomes 0.85. Both limits, 1 and
  // 200, are accepted; 0.5 and 200.5 lie just outside.
  const struct {
    const wchar_t* szRatio;
    bool bAccepted;
    double dbStored;
  } cases[] = {{L"1", true, 0.01},   {L"200", true, 2.0}, {L"85", true, 0.85},
               {L"0.5", false, 0},   {L"200.5", false, 0}, {L"abc", false, 0}};
  for (const auto& c : cases) {
    // Set again for each row, to a value that no accepted row stores, so a ratio left over from
    // the row before can't pass.
    m_pProject->m_dbPriceRatio = 1.0;
    port::CScriptedResponder script;
    script.OnDialog(IDD_UNITSET, [&](port::CModalRequest& r) {
      r.pWnd->SetDlgItemText(IDC_EDIT_PRICE_RATIO, c.szRatio);
      return IDOK;
    });
    // A refused OK doesn't end DoModal: the same call goes on to the message box and then to the
    // dialog again, where Cancel closes it. The answers are queued in that order.
    if (!c.bAccepted) {
      script.OnMessageBox(IDOK);
      script.OnDialog(IDD_UNITSET, IDCANCEL);  // still open after the message
    }
    CUnitSetDlg dlg;
    EXPECT_EQ(dlg.DoModal(), c.bAccepted ? IDOK : IDCANCEL) << CStringA(c.szRatio).GetString();
    if (c.bAccepted) {
      EXPECT_NEAR(m_pProject->m_dbPriceRatio, c.dbStored, 1e-12);
    } else {
      EXPECT_EQ(m_pProject->m_dbPriceRatio, 1.0);
      // Entry 0 is the dialog and entry 1 the message, so the size must be checked before the text
      // is read.
      ASSERT_GE(script.Shown().size(), 2u);
      EXPECT_EQ(script.Shown()[1].strText, CString(L"The ratio of price range is [1%-200%]"));
    }
  }
}

// The price ratio typed key by key: what is no number from 1 to 200 % is
// refused where it is typed, the project keeps its ratio; 85 is taken by OK.
TEST_F(UnitSetDialog, ATypedPriceRatioIsCheckedWhereItIsTyped) {
  m_pProject->m_dbPriceRatio = 1.0;
  // Gives the helper the stored ratio as text, 1.0 as "1.000000", so it can tell whether the
  // project changed.
  const auto describe = [this] { return std::to_string(m_pProject->m_dbPriceRatio); };
  port::CScriptedResponder script;
  script.OnDialog(IDD_UNITSET, [&](port::CModalRequest& r) {
    numberfields::TypeIntoFields(*r.pWnd, IDC_EDIT_INDOOR_PREFIX,
                                 {{IDC_EDIT_PRICE_RATIO, L"Price ratio takes a number from 1 to 200 %.", L"0.5",
                                   L"85"}},
                                 describe);
    return IDOK;
  });
  CUnitSetDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_NEAR(m_pProject->m_dbPriceRatio, 0.85, 1e-12);
}

TEST_F(UnitSetDialog, OkWritesDefaultsThroughTheSettingsPage) {
  // An empty file is enough to enable the print-price list; it must be there before the dialog
  // opens.
  m_folder.Write("Price.mdb", "");
  m_pProject->m_bPrintPrice = 0;
  CMProjectDlg main;
  CProjectSetDlg page;
  // main keeps a plain pointer to page, so both locals must stay in scope until DoModal returns.
  main.m_pProjectPage = &page;
  port::CScriptedResponder script;
  script.OnDialog(IDD_UNITSET, [&](port::CModalRequest& r) {
    EXPECT_TRUE(r.pWnd->GetDlgItem(IDC_COMBO_PRINT_PRICE)->IsWindowEnabled());
    port::user::SelectItem(r.pWnd->GetDlgItem(IDC_COMBO_PRINT_PRICE), 0);
    port::user::SelectItem(r.pWnd->GetDlgItem(IDC_COMBO_HUMIDITY), 1);
    // Item 3 is reached by neither preset, which store 0 or 1, so the value can only come from
    // this choice.
    port::user::SelectItem(r.pWnd->GetDlgItem(IDC_COMBO_UNIT_WATERFLOW), 3);
    r.pWnd->SetDlgItemText(IDC_EDIT_INDOOR_PREFIX, L"IU");
    return IDOK;
  });
  CUnitSetDlg dlg;
  // The rest reads what OK wrote, so there is no point in going on if the dialog ended otherwise.
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(m_pProject->m_bPrintPrice, 1);
  EXPECT_EQ(m_pProject->m_nHumidity, 1);
  EXPECT_EQ(m_pProject->m_nUnit_WaterFlowRate, 3);
  EXPECT_EQ(m_pProject->m_szIndoorUnitPrefix, CString(L"IU"));

  CIDPEx defaults;
  ASSERT_EQ(defaults.Open(m_folder.Win("default.ini")), 1);
  // Starts at a value no list item has, so a failed read can't look like the expected 3.
  int nValue = -1;
  EXPECT_EQ(defaults.GetSubValue(L"m_nUnit_WaterFlowRate", nValue), 1);
  EXPECT_EQ(nValue, 3);
  CString szPrefix;
  EXPECT_EQ(defaults.GetSubValue(L"m_szIndoorUnitPrefix", szPrefix), 1);
  EXPECT_EQ(szPrefix, CString(L"IU"));
  // The test never changes the ratio: the file must also carry settings the user left alone.
  double dbRatio = 0;
  EXPECT_EQ(defaults.GetSubValue(L"m_dbPriceRatio", dbRatio), 1);
  EXPECT_DOUBLE_EQ(dbRatio, 1.0);
}

}  // namespace
