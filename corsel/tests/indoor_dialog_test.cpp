// The indoor unit's property dialog on a node of a small hand-built system
// over a copy of the demo product database, driven as a user drives it.
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AirState.h"
#include "AutoSelectIndoorUnit.h"
#include "CapacityTableDlg.h"
#include "CorselModule.h"
#include "DrawEquipmentEditor.h"
#include "EquipmentSymbols.h"
#include "Numbers.h"
#include "EditInUnit.h"
#include "InUnitMap.h"
#include "MP4Map.h"
#include "PipingTree.h"
#include "ProductCatalogue.h"
#include "ProductDbFixture.h"
#include "Project.h"
#include "Unit.h"
#include "Units.h"
#include "port/responder.h"
#include "testsupport/Pictures.h"
#include "testsupport/Typing.h"

namespace {

// Gives a Celsius value as Fahrenheit text with one decimal, the form in which the unit records
// and the dialog's members hold temperatures. 27 °C becomes "80.6" and 19 °C becomes "66.2".
// Expected values go through the same function, so both sides of a comparison are rounded alike.
CString FtoText(double dbCelsius) {
  CString s;
  s.Format(L"%.1f", CelsiusToFahrenheit(dbCelsius));
  return s;
}

// Holds the project, the piping editor and one system tree for each test. Nodes are handed out as
// raw pointers into the tree, so a pointer from Indoor is good until the next ResetTree, which
// System and TearDown also call.
class IndoorDialogTest : public ProductDbTest {
 protected:
  // The base SetUp has to run first, because the steps below use m_pMain and m_folder. The values
  // set here are the defaults that the expectations rely on, so changing one of them shifts the
  // results of many tests.
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    m_pProject = std::make_unique<CProject>();
    CProject& p = *m_pProject;
    p.m_szAltitude = L"0";
    // With 1 the dialog shows kW, metres and °C; with 0 it shows Btu/h, feet and °F. Tests that
    // need the other units change these fields before they open the dialog.
    p.m_nUnit_Load = 1;
    p.m_nUnit_Length = 1;
    p.m_nUnit_Temp = 1;
    // With 1 the dialog's OK may write a chosen model to the unit; with 0 the model stays as it
    // is. The project and the main window each hold the value, so a test that changes it has to
    // set both.
    p.m_nSelection = 1;
    m_pMain->SetSelectionMark(1);  // the main window's copy, which the dialog works with
    // 0 makes the wet bulb the value to type and 1 makes it the relative humidity; the edit of the
    // other one is then hidden.
    p.m_nHumidity = 0;
    // 0 lets the automatic selection work from the cooling requirements, 1 from the heating
    // requirement.
    p.m_nSelectByCoolOrHeat = 0;
    p.m_szIndoorUnitPrefix = L"IDU";
    p.m_szRoomPrefix = L"Room";
    // The project holds its temperatures in Fahrenheit whatever the display unit is, so each
    // Celsius figure is converted first: 27 °C is stored as 80.6 and 7 °C as 44.6.
    p.m_dbCoolTemp = CelsiusToFahrenheit(27);
    p.m_dbCoolWet = CelsiusToFahrenheit(19);
    p.m_dbCoolRH = 50;
    p.m_dbHeatTemp = CelsiusToFahrenheit(20);
    p.m_dbSummerDry = CelsiusToFahrenheit(35);
    p.m_dbSummeryWet = CelsiusToFahrenheit(24);
    p.m_dbWinterDry = CelsiusToFahrenheit(7);
    p.m_dbWinterWet = CelsiusToFahrenheit(6);
    m_pEditor = std::make_unique<CDrawEquipmentEditor>();
    // The global is a plain pointer to the editor that m_pEditor owns. TearDown sets it to null
    // before the editor is deleted, so it does not dangle.
    g_pDrawEquipmentEditor = m_pEditor.get();
    // The unit pictures, for the pictures the tests grab.
    namespace fs = std::filesystem;
    // The source is the "pic" folder of the current directory, so the tests have to be started
    // where that folder is. copy_file without options throws when the target exists, so the test's
    // folder must not hold these pictures yet.
    fs::create_directories(m_folder.Path() / "pic");
    for (const auto& entry : fs::directory_iterator(fs::current_path() / "pic"))
      if (entry.path().extension() == ".bmp" && entry.path().filename().string().rfind("IDU_", 0) == 0)
        fs::copy_file(entry.path(), m_folder.Path() / "pic" / entry.path().filename());
  }
  // The limit rules of the demo data beside the program.
  void UseLimitRules() {
    namespace fs = std::filesystem;
    // Overwriting is allowed because a test may call this more than once in the same folder.
    // Without the option a second copy would throw.
    fs::copy_file(fs::current_path() / "Limit_Rule.json", m_folder.Path() / "Limit_Rule.json",
                  fs::copy_options::overwrite_existing);
  }
  // Three-pipe systems take the indoor series of the "Heat Recovery" family.
  void AllowThreePipeSeries() {
    // The flag is changed in the database, and the catalogue is then read again so that the dialog
    // works with the new value.
    Execute(L"update _INDEX set is_enable_connect_three_pipe_system = 'YES' where [_Contents] = 'Heat Recovery'");
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
  }
  void TearDown() override {
    // The tree goes first, while the editor still lives, because ResetTree asks the editor which
    // symbols it holds and tells it to drop the system. Then come the global pointer, the editor,
    // the project and, last, the base fixture. TearDown also runs after a failed SetUp, when some
    // of these members may still be null.
    ResetTree();
    g_pDrawEquipmentEditor = nullptr;
    m_pEditor.reset();
    m_pProject.reset();
    ProductDbTest::TearDown();
  }

  // A system of the connect-pipe style ("Heat Pump" two-pipe, or "Heat
  // Recovery" three-pipe) shown by the piping editor.
  // The editor lets a system go before it is deleted, as the program does.
  void ResetTree() {
    // A symbol a case made for its node outside the editor is the case's own.
    if (m_pTree)
      for (int i = 0; i < m_pTree->m_system.m_EquipmentAr.GetSize(); i++)
        if (auto* p = dynamic_cast<CInUnitMap*>(m_pTree->m_system.m_EquipmentAr[i]);
            p != nullptr && p->m_pDrawInMap != nullptr && !(m_pEditor && m_pEditor->IsHave(p->m_pDrawInMap))) {
          // Symbols the editor holds are left to it, since deleting them here would delete them
          // twice. The pointer is cleared so that the node does not keep the address of a deleted
          // symbol while the tree is taken down.
          delete p->m_pDrawInMap;
          p->m_pDrawInMap = nullptr;
        }
    // The editor keeps a pointer to the system, which lives inside the tree. It has to be cleared
    // before the tree is deleted.
    if (m_pEditor) m_pEditor->SetUnitSystem(nullptr);
    m_pTree.reset();
  }

  CUnitSystem& System(int nStyle = -1) {
    // Removes the former system and, with it, the nodes that earlier calls of Indoor returned. The
    // reference returned below points into m_pTree and has the same lifetime.
    ResetTree();
    m_pTree = std::make_unique<PipingTree>(nStyle);
    CUnitSystem& system = m_pTree->m_system;
    // 1 stands for a three-pipe system; any other value, the default -1 included, gets the
    // two-pipe texts. Indoor copies the family and series from here into the unit record, so they
    // have to be set before a node is made.
    system.m_szContents = nStyle == 1 ? L"Heat Recovery" : L"Heat Pump";
    system.m_szSeries = nStyle == 1 ? L"VRF_3" : L"VRF_2";
    system.m_szRefrigerant = L"R410A";
    m_pEditor->SetUnitSystem(&system);
    return system;
  }

  // An indoor unit of the series and model with its own unit record, in the
  // outlet of the holder (the outdoor unit when none is given).
  CInUnitMap* Indoor(const wchar_t* szProduct, const wchar_t* szModel, CEquipmentMap** pSlot = nullptr,
                     CEquipmentMap* pHolder = nullptr) {
    // A test that needs no special system can start with Indoor and gets a two-pipe one. A system
    // made before, such as System(1), is kept.
    if (m_pTree == nullptr) System();
    auto* pNode = new CInUnitMap();
    pNode->m_pOwnUnit = new CUnit();
    // Both pointers refer to the same record, so what the dialog writes through m_pUnit is the
    // node's own unit.
    pNode->m_pUnit = pNode->m_pOwnUnit;
    CUnit& unit = *pNode->m_pUnit;
    unit.m_szProductName = szProduct;
    unit.m_szModel = szModel;
    unit.m_szContents = m_pTree->m_system.m_szContents;
    unit.m_szSeries = m_pTree->m_system.m_szSeries;
    unit.m_szRefrigerant = L"R410A";
    unit.m_nStyle = 2;
    unit.m_nFanSpeed = 0;
    unit.m_szCoolDBT = FtoText(27);
    unit.m_szCoolWBT = FtoText(19);
    unit.m_szCoolRH = L"50";
    unit.m_szHeatDBT = FtoText(20);
    // The names that identify the model are filled in above this call. Nothing here depends on the
    // model being found: tests also build nodes with "WAL-99" or an empty model and still get a
    // usable node.
    unit.ReadModelInfo();
    pNode->m_nNo = 1;
    // The slot decides: without one the unit goes into the outdoor unit's outlet, and a holder
    // that was passed alone is replaced too. To place a unit below another node, pass both the
    // slot and its holder.
    if (pSlot == nullptr) {
      pSlot = &m_pTree->m_pOdu->NEXTEQUIPMENT;
      pHolder = m_pTree->m_pOdu;
    }
    return m_pTree->Put(*pSlot, pHolder, pNode);
  }

  // Runs the dialog modally over the node; each step sees the live dialog
  // and returns the button to press (0: none, the next step follows).
  // nBoxes message boxes (answered with OK) follow the dialog steps in the script.
  INT_PTR Run(CInUnitMap* pNode, std::vector<std::function<INT_PTR(CEditInUnit&)>> steps,
              port::CScriptedResponder* pScript = nullptr, int nBoxes = 0) {
    // A caller that wants to look at the message boxes afterwards passes its own script. Otherwise
    // a private one is made, and it has to live until DoModal returns, because the dialog steps
    // are played from it.
    std::unique_ptr<port::CScriptedResponder> own;
    if (pScript == nullptr) {
      own = std::make_unique<port::CScriptedResponder>();
      pScript = own.get();
    }
    // Each step is copied into the script as one answer to the indoor dialog, and the answers are
    // used up in the order they were added. A step that returns 0 leaves the dialog open, so a
    // further step must follow it.
    for (auto& step : steps)
      pScript->OnDialog(IDD_EDIT_INUNIT, [step](port::CModalRequest& r) -> port::CModalReply {
        return step(*static_cast<CEditInUnit*>(r.pWnd));
      });
    // The boxes are queued behind the dialog steps because they come up while a step is already
    // running, for example when the step presses the automatic selection button.
    for (int i = 0; i < nBoxes; i++) pScript->OnMessageBox(IDOK);
    CEditInUnit dlg(pNode, nullptr);
    return dlg.DoModal();
  }

  static CString Text(CWnd& dlg, int nID) {
    CString s;
    // The control is used without a check, so nID has to be one that the dialog has.
    dlg.GetDlgItem(nID)->GetWindowText(s);
    return s;
  }
  // Replaces an edit's text as a user would: focus, clear, type.
  static void Enter(CWnd& dlg, int nID, const wchar_t* szText) {
    // Also used for the group combo, where it replaces the text in the same way. The typing goes
    // through the control key by key, so the dialog handles each change as it would for a person.
    CWnd* pEdit = dlg.GetDlgItem(nID);
    port::user::SetFocus(pEdit);
    pEdit->SetWindowText(L"");
    port::user::Type(pEdit, szText);
  }
  static int RowOf(CEditInUnit& dlg, const wchar_t* szModel) {
    for (int i = 0; i < dlg.m_ListUnit.GetItemCount(); i++)
      if (dlg.m_ListUnit.GetItemText(i, 0) == szModel) return i;
    return -1;
  }
  // A click (or a double click) on the model's row, near its left end: the
  // rows are wider than the list.
  static void ClickModel(CEditInUnit& dlg, const wchar_t* szModel, bool bDouble = false) {
    const int nRow = RowOf(dlg, szModel);
    // A failed ASSERT leaves this helper, not the test that called it. The caller goes on, with
    // the test already marked as failed.
    ASSERT_GE(nRow, 0) << "no row " << port::WideToMultiByte(szModel, CP_UTF8);
    // The row is scrolled into view before its rectangle is read. In the other order the rectangle
    // could lie outside the list and the click would miss.
    dlg.m_ListUnit.EnsureVisible(nRow, FALSE);
    CRect rc;
    dlg.m_ListUnit.GetItemRect(nRow, &rc, LVIR_BOUNDS);
    const POINT pt{rc.left + 20, rc.CenterPoint().y};
    port::user::Mouse(&dlg.m_ListUnit, WM_LBUTTONDOWN, pt, MK_LBUTTON);
    port::user::Mouse(&dlg.m_ListUnit, WM_LBUTTONUP, pt, 0);
    if (bDouble) {
      // Windows reports a double click as down, up, double click, up. The dialog therefore handles
      // a single click on the row first, and then the double click.
      port::user::Mouse(&dlg.m_ListUnit, WM_LBUTTONDBLCLK, pt, MK_LBUTTON);
      port::user::Mouse(&dlg.m_ListUnit, WM_LBUTTONUP, pt, 0);
    }
  }

  std::unique_ptr<CProject> m_pProject;
  // Owned here, while g_pDrawEquipmentEditor points to the same object for the program code.
  std::unique_ptr<CDrawEquipmentEditor> m_pEditor;
  // Null until System or Indoor builds a tree, and null again after ResetTree.
  std::unique_ptr<PipingTree> m_pTree;
};


// The texts of the message boxes the script saw, in order.
std::vector<CString> Boxes(const port::CScriptedResponder& script) {
  // The script records dialogs and message boxes together. Dialogs are left out, so the size of
  // the result is the number of boxes, and a test can compare it with the number it expects.
  std::vector<CString> texts;
  for (const port::CModalRequest& r : script.Shown())
    if (r.kind == port::ModalKind::MessageBox) texts.push_back(r.strText);
  return texts;
}

// Expected messages are looked up in the current language, like those of the dialog. Some keys
// have quotation marks as part of their text and have to be written with them, or the lookup is
// for a different key.
CString Key(const wchar_t* szKey) { return TranslateString(szKey); }

// The box of a text that is no number: the text, then the field and its range.
CString NotANumber(const wchar_t* szText, const wchar_t* szRange) {
  // The first part has to be a CString, because two plain literals cannot be joined with +. For
  // "abc" the result is the text in quotation marks, the words " is not a number.", a line break
  // and the range sentence.
  return CString(L"\"") + szText + L"\" is not a number.\n" + szRange;
}

TEST_F(IndoorDialogTest, ShowsTheNodeAndCancelLeavesIt) {
  CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"WAL-28");
  // Values that differ from what a fresh node would show, so that the checks below prove the
  // dialog reads the node and its record. The 2.75 differs from the model's listed capacity of
  // 2.80 and has to turn up in the information text.
  pNode->m_Coordinate.z = 2.5;
  pNode->m_pUnit->m_dbATH = 2.75;
  // The dialog sets the main window's page to 7 while it is open and puts the former page back
  // when it ends. Starting from 2 makes both changes visible.
  m_pMain->m_nCurrentPage = 2;
  EXPECT_EQ(Run(pNode, {[&](CEditInUnit& dlg) {
              EXPECT_EQ(m_pMain->m_nCurrentPage, 7);
              EXPECT_EQ(Text(dlg, IDC_INUNIT_EDIT_NAME), CString(L"IDU1"));
              EXPECT_EQ(Text(dlg, IDC_INUNIT_EDIT_ROOM), CString(L"Room1"));
              EXPECT_EQ(Text(dlg, IDC_INUNIT_EDIT_HEIGHT), CString(L"2.5"));
              EXPECT_EQ(Text(dlg, IDC_INUNIT_EDIT_COOL_DBT), CString(L"27.0"));
              EXPECT_EQ(dlg.m_ListUnit.GetItemCount(), 5);
              EXPECT_EQ(dlg.m_ListUnit.GetNextItem(-1, LVNI_SELECTED), RowOf(dlg, L"WAL-28"));
              EXPECT_EQ(dlg.m_ListUnit.GetItemText(RowOf(dlg, L"WAL-28"), 1), CString(L"2.80"));
              EXPECT_NE(Text(dlg, IDC_INUNIT_INFO).Find(L"WAL-28"), -1);
              EXPECT_NE(Text(dlg, IDC_INUNIT_INFO).Find(L"2.75"), -1);
              EXPECT_EQ(dlg.m_cbFan.GetCount(), 5);  // the fan-speed rule of WAL-28
              // The capacity button stays hidden unless the configuration turns it on, which a
              // later test does.
              EXPECT_FALSE(dlg.GetDlgItem(IDC_INUNIT_BTN_DETAILED)->IsWindowVisible());
              EXPECT_FALSE(dlg.GetDlgItem(IDC_INUNIT_CHECK_MANUAL)->IsWindowVisible());
              EXPECT_FALSE(dlg.GetDlgItem(IDC_INUNIT_EDIT_PIPE)->IsWindowVisible());
              EXPECT_TRUE(testsupport::SavePicture(&dlg, "indoor_dialog_kw.png"));
              Enter(dlg, IDC_INUNIT_EDIT_NAME, L"Typed");
              return IDCANCEL;
            }}),
            IDCANCEL);
  EXPECT_EQ(m_pMain->m_nCurrentPage, 2);
  // "IDU1" is the project's prefix with the node's number 1.
  EXPECT_EQ(pNode->m_szNo, CString(L"IDU1"));  // the default name stays, the typed one does not
  EXPECT_EQ(pNode->m_pUnit->m_szModel, CString(L"WAL-28"));
  EXPECT_EQ(pNode->m_pUnit->m_dbATH, 2.75);
}

// One OK of the dialog: what the user does, the message it answers with (none:
// the dialog ends with OK) and what the node then holds.
struct OkCase {
  const char* name;
  // Called after ResetTree at the start of each case, so it has to build the whole node itself.
  std::function<CInUnitMap*()> setup;
  // Runs in the open dialog just before OK is pressed.
  std::function<void(CEditInUnit&)> act;
  std::function<CString()> message;  // null: no message, the dialog closes
  // Runs after the dialog has closed, both when OK was accepted and when it was refused and the
  // dialog was cancelled.
  std::function<void(CInUnitMap*)> check;
};

TEST_F(IndoorDialogTest, OkChecksThenWritesBack) {
  // A second series over the same model table, so that its list holds the
  // current model too.
  Execute(L"insert into _INDEX ([_TableName], [_ProductName], [_Contents], [_Refrigerant], [_Series], [_INOROUT], "
          L"[_STYLE], [idu_catalog], [FreshAirUnit]) values ('IDU_WALL', 'Wall mounted unit (new)', 'Heat Pump', "
          L"'R410A', 'VRF_2', 'IN', 'VRF', '2nd DC IDU', 'NO')");
  // The inserted series becomes known to the dialog with this second reading.
  ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
  // Gives back a function instead of a node. The node has to be made when its case runs, because
  // the ResetTree at the start of every case deletes the nodes made before.
  auto wall = [this](const wchar_t* szModel) { return [this, szModel] { return Indoor(L"Wall mounted unit", szModel); }; };
  // The requirements are in kW. The two check boxes are left unticked; the case ticks them in the
  // dialog, so the test covers the way from the click to the node as well.
  auto required = [this](double dbRTC, double dbRSC) {
    return [this, dbRTC, dbRSC] {
      CInUnitMap* p = Indoor(L"Wall mounted unit", L"WAL-28");
      p->m_pUnit->m_dbCoolRTC = dbRTC;
      p->m_pUnit->m_dbCoolRSC = dbRSC;
      return p;
    };
  };
  auto bulbs = [this](double dbDryC, double dbWetC) {
    return [this, dbDryC, dbWetC] {
      CInUnitMap* p = Indoor(L"Wall mounted unit", L"WAL-28");
      // Without the override the dialog would replace these temperatures by the project's 27 °C
      // and 19 °C when it is shown, and the bulb check would not see them.
      p->m_bCheckOverrideProjectDesignPara = 1;
      p->m_pUnit->m_szCoolDBT = FtoText(dbDryC);
      p->m_pUnit->m_szCoolWBT = FtoText(dbWetC);
      return p;
    };
  };
  auto underBox = [this] {
    // Builds outdoor unit, box, indoor unit. The indoor unit sits in the first outlet of the box,
    // and the system is marked as MP4; the capacity limit of these cases is checked in this
    // arrangement.
    CUnitSystem& system = System();
    system.m_bIsMP4 = 1;
    CMP4Map* pBox = m_pTree->Put(m_pTree->m_pOdu->NEXTEQUIPMENT, m_pTree->m_pOdu, new CMP4Map());
    CInUnitMap* p = Indoor(L"Four-way cassette", L"CS4-56", &pBox->NEXTEQUIPMENT1, pBox);
    // Makes the node's symbol outside the editor. ResetTree deletes such a symbol, because the
    // editor does not have it.
    p->CreateDrawEntity();
    return p;
  };
  auto zone = [this](int nOthers) {
    return [this, nOthers] {
      CInUnitMap* p = Indoor(L"Wall mounted unit", L"WAL-28");
      p->m_nControlZoneNo = 5;
      // The added nodes have no unit record; their group number alone makes them count. With
      // nOthers 15 the group has 16 units including the edited one, with 16 it has 17.
      for (int i = 0; i < nOthers; i++) m_pTree->Add(new CInUnitMap())->m_nControlZoneNo = 5;
      return p;
    };
  };
  // A click turns a check box over, so this ticks both boxes only when the node starts with both
  // flags at 0, as the nodes of required do.
  auto tickBoth = [](CEditInUnit& dlg) {
    port::user::Click(dlg.GetDlgItem(IDC_INUNIT_CHECK_RTC));
    port::user::Click(dlg.GetDlgItem(IDC_INUNIT_CHECK_RSC));
  };
  auto nothing = [](CEditInUnit&) {};
  auto flagsTicked = [](CInUnitMap* p) {
    EXPECT_EQ(p->m_bSelectByRTC, 1);
    EXPECT_EQ(p->m_bSelectByRSC, 1);
  };
  auto model = [](const wchar_t* szModel) {
    return [szModel](CInUnitMap* p) { EXPECT_EQ(p->m_pUnit->m_szModel, CString(szModel)); };
  };
  // The translation is looked up when the case runs, not when the table is built.
  auto text = [](const wchar_t* szKey) { return [szKey] { return Key(szKey); }; };

  // Each limit is tested on both sides. Equal values pass, so RSC 4 with RTC 4 closes the dialog,
  // and so does 22 °C wet with 22 °C dry; 4 over 3 and 23 °C over 22 °C are refused. A new case
  // needs a null message when OK is expected to close the dialog.
  const OkCase cases[] = {
      {"no row for the current model", wall(L"WAL-99"), nothing, text(L"\"Please select idu model.\""),
       model(L"WAL-99")},
      {"a chosen model is written with its capacities", wall(L"WAL-28"),
       [](CEditInUnit& dlg) { ClickModel(dlg, L"WAL-36"); }, nullptr,
       [](CInUnitMap* p) {
         EXPECT_EQ(p->m_pUnit->m_szModel, CString(L"WAL-36"));
         // The capacity comes as text and is read back as a number; 3.6 belongs to WAL-36, so the
         // old model's value has been replaced.
         EXPECT_EQ(__tstof(p->m_pUnit->GetCoolCapacity()), 3.6);
         EXPECT_GT(p->m_pUnit->m_dbATH, 3.0);
         EXPECT_GT(p->m_pUnit->m_dbAHC, 3.0);
       }},
      {"no model chosen: the record keeps its capacities",
       [this] {
         CInUnitMap* p = Indoor(L"Wall mounted unit", L"WAL-28");
         // A value unlike the 2.80 listed for WAL-28. If OK wrote capacities without a model
         // having been chosen, 1.25 would be lost.
         p->m_pUnit->m_dbATH = 1.25;
         return p;
       },
       nothing, nullptr,
       [](CInUnitMap* p) {
         EXPECT_EQ(p->m_pUnit->m_szModel, CString(L"WAL-28"));
         EXPECT_EQ(p->m_pUnit->m_dbATH, 1.25);
       }},
      {"RSC above RTC", required(3, 4), tickBoth, text(L"RSC must be less than RTC."),
       [](CInUnitMap* p) {
         EXPECT_EQ(p->m_bSelectByRTC, 1);  // written before the refusal
         EXPECT_EQ(p->m_bSelectByRSC, 1);
         EXPECT_EQ(p->m_szNo, CString(L"IDU1"));
       }},
      {"RSC equal to RTC", required(4, 4), tickBoth, nullptr, flagsTicked},
      {"RSC below RTC", required(4, 3), tickBoth, nullptr, flagsTicked},
      {"wet bulb above the dry bulb", bulbs(22, 23), nothing, text(L"Cooling WBT must be less than DBT."),
       [](CInUnitMap* p) { EXPECT_EQ(p->m_pUnit->m_szCoolWBT, FtoText(23)); }},
      {"wet bulb equal to the dry bulb", bulbs(22, 22), nothing, nullptr, model(L"WAL-28")},
      {"7.1 kW under a four-way box of an MP4 system", underBox,
       [](CEditInUnit& dlg) { ClickModel(dlg, L"CS4-71"); }, nullptr, model(L"CS4-71")},
      {"9.0 kW under a four-way box of an MP4 system", underBox,
       [](CEditInUnit& dlg) { ClickModel(dlg, L"CS4-90"); },
       text(L"The indoor unit capacity can't exceed 24000 Btu/h(7.1 kW)"), model(L"CS4-56")},
      {"a group of 16 units", zone(15), nothing, nullptr,
       [](CInUnitMap* p) { EXPECT_EQ(p->m_nControlZoneNo, 5); }},
      {"a group of 17 units", zone(16), nothing, text(L"\"The max IDU quantity is 16.\""),
       [](CInUnitMap* p) { EXPECT_EQ(p->m_nControlZoneNo, 5); }},
      {"moving into a full group",
       [this] {
         CInUnitMap* p = Indoor(L"Wall mounted unit", L"WAL-28");
         // The unit starts in group 2 while group 5 already has 16 units. Typing 5 would make it
         // the 17th, so OK refuses and the node stays in 2.
         p->m_nControlZoneNo = 2;
         for (int i = 0; i < 16; i++) m_pTree->Add(new CInUnitMap())->m_nControlZoneNo = 5;
         return p;
       },
       [](CEditInUnit& dlg) { Enter(dlg, IDC_INUNIT_COMBO_ZONE, L"5"); }, text(L"\"The max IDU quantity is 16.\""),
       [](CInUnitMap* p) { EXPECT_EQ(p->m_nControlZoneNo, 2); }},
      {"a group number that is not a number", wall(L"WAL-28"),
       [](CEditInUnit& dlg) { Enter(dlg, IDC_INUNIT_COMBO_ZONE, L"abc"); },
       [] { return NotANumber(L"abc", L"Group Control No. takes a whole number from 1 to 999."); },
       [](CInUnitMap* p) {
         // The node still has the group it had before, and no other field was written either: the
         // number is checked before the first write.
         EXPECT_EQ(p->m_nControlZoneNo, 1);
         EXPECT_EQ(p->m_bSelectByRTC, 0);
       }},
      {"a group number of 20 digits", wall(L"WAL-28"),
       [](CEditInUnit& dlg) { Enter(dlg, IDC_INUNIT_COMBO_ZONE, L"12345678901234567890"); },
       [] {
         // The text consists of digits but is larger than a 64-bit signed integer can hold, which
         // ends near 9.22e18. It has to be reported as out of range, not as text that is no
         // number.
         return CString(L"12345678901234567890 is outside the range.\n"
                        L"Group Control No. takes a whole number from 1 to 999.");
       },
       [](CInUnitMap* p) { EXPECT_EQ(p->m_nControlZoneNo, 1); }},
      {"a safety factor that is not a number", wall(L"WAL-28"),
       [](CEditInUnit& dlg) {
         // The name is valid and is typed first, yet it must not reach the node. This shows that
         // OK reads all its numbers before it writes, unlike the RSC check, which refuses after
         // the flags are written.
         Enter(dlg, IDC_INUNIT_EDIT_NAME, L"Not kept");
         Enter(dlg, IDC_INUNIT_EDIT_COOL_SAFETY, L"abc");
       },
       [] { return NotANumber(L"abc", L"Cooling safety factor takes a whole number from -10 to 20 %."); },
       [](CInUnitMap* p) {
         EXPECT_EQ(p->m_pUnit->m_nCoolSafelyFactor, 0);
         EXPECT_EQ(p->m_szNo, CString(L"IDU1"));
       }},
      {"a height that is not a number", wall(L"WAL-28"),
       [](CEditInUnit& dlg) { Enter(dlg, IDC_INUNIT_EDIT_HEIGHT, L"high"); },
       [] { return NotANumber(L"high", L"IDU height takes a number from -1000.0 to 1000.0 m."); },
       [](CInUnitMap* p) { EXPECT_EQ(p->m_Coordinate.z, 0); }},
      {"a series chosen without a model of it",
       wall(L"WAL-28"),
       [](CEditInUnit& dlg) {
         // The search starts at the first entry and wants the whole text. A search by beginning
         // would not do, since "Wall mounted unit" is also how the new series' name begins.
         const int nIndex = dlg.m_cbSeries.FindStringExact(-1, L"Wall mounted unit (new)");
         ASSERT_GE(nIndex, 0);
         port::user::SelectItem(&dlg.m_cbSeries, nIndex);
         EXPECT_GE(RowOf(dlg, L"WAL-28"), 0);  // the other series lists the current model too
         Enter(dlg, IDC_INUNIT_EDIT_NAME, L"Lost name");
       },
       text(L"\"Please select idu model.\""),
       [](CInUnitMap* p) {
         // The refusal keeps the series and the name of the node, although both were changed in
         // the dialog.
         EXPECT_EQ(p->m_pUnit->m_szProductName, CString(L"Wall mounted unit"));
         EXPECT_EQ(p->m_szNo, CString(L"IDU1"));
       }},
  };
  for (const OkCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Indoor reuses a system that exists. Without this the units of an earlier case, such as its
    // 16 group members, would still be in the tree and be counted.
    ResetTree();
    CInUnitMap* pNode = c.setup();
    port::CScriptedResponder script;
    CString szExpected = c.message ? c.message() : CString();
    // The references captured here are safe to use because the script and the dialog both end
    // within this round of the loop.
    script.OnDialog(IDD_EDIT_INUNIT, [&](port::CModalRequest& r) -> port::CModalReply {
      c.act(*static_cast<CEditInUnit*>(r.pWnd));
      return IDOK;
    });
    // A refused OK takes three answers: the dialog step, the box, and the dialog once more. The
    // second dialog answer is a Cancel, so a case with a message ends with IDCANCEL and one
    // without ends with IDOK.
    if (c.message) {
      script.OnMessageBox(IDOK);
      script.OnDialog(IDD_EDIT_INUNIT, IDCANCEL);  // the dialog is still open
    }
    CEditInUnit dlg(pNode, nullptr);
    EXPECT_EQ(dlg.DoModal(), c.message ? IDCANCEL : IDOK);
    const std::vector<CString> boxes = Boxes(script);
    if (c.message) {
      // Stops the test when there is no box, because the next line reads the first one.
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], szExpected);
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    c.check(pNode);
  }
}

TEST_F(IndoorDialogTest, WithSelectionByRoomsOkWritesTheUnitButNotItsModel) {
  // The project and the main window's copy are changed together, since the dialog works with the
  // copy.
  m_pProject->m_nSelection = 0;
  m_pMain->SetSelectionMark(0);
  CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"WAL-28");
  const CString szCapacity = pNode->m_pUnit->GetCoolCapacity();
  port::CScriptedResponder script;
  script.OnDialog(IDD_EDIT_INUNIT, [&](port::CModalRequest& r) -> port::CModalReply {
    auto& dlg = *static_cast<CEditInUnit*>(r.pWnd);
    // The double click brings up the message box that is queued after this step.
    ClickModel(dlg, L"WAL-45", true);  // the double click is refused
    ClickModel(dlg, L"WAL-36");  // a single click still makes it the current model
    EXPECT_EQ(dlg.m_szSelectedModel, CString(L"WAL-36"));
    Enter(dlg, IDC_INUNIT_EDIT_NAME, L"Kitchen unit");
    Enter(dlg, IDC_INUNIT_EDIT_ROOM, L"Kitchen");
    Enter(dlg, IDC_INUNIT_EDIT_HEIGHT, L"2.75");
    Enter(dlg, IDC_INUNIT_COMBO_ZONE, L"7");
    port::user::SelectItem(&dlg.m_cbFan, 2);
    port::user::Click(dlg.GetDlgItem(IDC_INUNIT_CHECK_RTC));
    return IDOK;
  });
  // Answers the box of the refused double click. The other inputs of the step raise none, so one
  // answer is enough.
  script.OnMessageBox(IDOK);
  CEditInUnit dlg(pNode, nullptr);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ASSERT_EQ(Boxes(script).size(), 1u);
  EXPECT_EQ(Boxes(script)[0], Key(L"Drawing according to Load and Selection,can't change."));
  EXPECT_EQ(pNode->m_szNo, CString(L"Kitchen unit"));
  EXPECT_EQ(pNode->RoomName, CString(L"Kitchen"));
  EXPECT_DOUBLE_EQ(pNode->m_Coordinate.z, 2.75);
  EXPECT_EQ(pNode->m_nControlZoneNo, 7);
  EXPECT_EQ(pNode->m_pUnit->m_nFanSpeed, 2);
  EXPECT_EQ(pNode->m_bSelectByRTC, 1);
  EXPECT_EQ(pNode->m_pUnit->m_szModel, CString(L"WAL-28"));
  // The fan speed was changed too, so the capacity may be lower than before. The small addition
  // lets an equal value pass.
  EXPECT_LT(__tstof(pNode->m_pUnit->GetCoolCapacity()), __tstof(szCapacity) + 1e-9);  // WAL-28's, at its fan speed
}

TEST_F(IndoorDialogTest, AnUntouchedHeightIsNotRoundedByOk) {
  // One case in metres and one in feet. The typed 10 ft is 3.048 m, which the node has to hold
  // whatever the display unit is.
  const struct {
    int nLength;
    const wchar_t* szTyped;
    double dbTypedMetres;
  } cases[] = {{1, L"3.25", 3.25}, {0, L"10", 3.048}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nLength);
    m_pProject->m_nUnit_Length = c.nLength;
    ResetTree();
    CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"WAL-28");
    pNode->m_Coordinate.z = 3.0;
    // Two rounds, because an error of rounding would grow with each OK.
    for (int nRound = 0; nRound < 2; nRound++) {
      EXPECT_EQ(Run(pNode, {[&](CEditInUnit& dlg) {
                  // 3 m in feet with the decimals that read back as 3 m.
                  EXPECT_EQ(Text(dlg, IDC_INUNIT_EDIT_HEIGHT), c.nLength == 1 ? CString(L"3.0") : CString(L"9.843"));
                  return IDOK;
                }}),
                IDOK);
      // The comparison is exact on purpose. Shown in feet, 3 m is 9.843, which read back gives
      // about 3.00015 m; z stays at 3.0 exactly when the untouched text is not converted again.
      EXPECT_EQ(pNode->m_Coordinate.z, 3.0);
    }
    EXPECT_EQ(Run(pNode, {[&](CEditInUnit& dlg) {
                Enter(dlg, IDC_INUNIT_EDIT_HEIGHT, c.szTyped);
                return IDOK;
              }}),
              IDOK);
    EXPECT_NEAR(pNode->m_Coordinate.z, c.dbTypedMetres, 1e-9);
  }
}

TEST_F(IndoorDialogTest, ThreePipeSystems) {
  AllowThreePipeSeries();
  // A fresh-air processing series that is allowed in three-pipe systems. It can therefore be
  // opened here, and OK has to refuse it by its series name.
  Execute(L"insert into _INDEX ([_TableName], [_ProductName], [_Contents], [_Refrigerant], [_Series], [_INOROUT], "
          L"[_STYLE], [idu_catalog], [FreshAirUnit], [is_enable_connect_three_pipe_system]) values ('IDU_FAU', "
          L"'Fresh air processing unit', 'Heat Recovery', 'R410A', 'VRF_3', 'IN', 'VRF', 'DC IDU', 'NO', 'YES')");
  ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
  CString szLimit;
  szLimit.Format(L"%s %s %s.", Key(L"\"For three pipe series, the IDU max capacity can not exceed\"").GetString(),
                 L"16.00", L" kW");  // two blanks before the unit
  // The limit is for the model chosen, not for the one the unit had: 14 kW to 20 kW is refused, 20
  // kW to 14 kW passes. Without the rules file 20 kW passes too. The last case is refused for its
  // series, and so gets another message. An empty message means that OK closes the dialog.
  const struct {
    const char* name;
    bool bRules;
    const wchar_t* szProduct;
    const wchar_t* szFrom;
    const wchar_t* szChosen;
    CString szMessage;
  } cases[] = {
      {"20 kW above the limit", true, L"High static duct unit", L"HSD-140", L"HSD-200", szLimit},
      {"14 kW within the limit", true, L"High static duct unit", L"HSD-200", L"HSD-140", CString()},
      {"no rules file", false, L"High static duct unit", L"HSD-140", L"HSD-200", CString()},
      {"the fresh-air processing series", true, L"Fresh air processing unit", L"FAU-140", L"FAU-125",
       Key(L"Not support Fresh air processing unit.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing a file that is not there is no error, so every case can start with this and then
    // copy the rules if it wants them. Otherwise the case without rules would find the file of the
    // case before.
    std::filesystem::remove(m_folder.Path() / "Limit_Rule.json");
    if (c.bRules) UseLimitRules();
    // Makes the three-pipe system first; Indoor alone would build a two-pipe one.
    System(1);
    CInUnitMap* pNode = Indoor(c.szProduct, c.szFrom);
    port::CScriptedResponder script;
    script.OnDialog(IDD_EDIT_INUNIT, [&](port::CModalRequest& r) -> port::CModalReply {
      auto& dlg = *static_cast<CEditInUnit*>(r.pWnd);
      // The fresh-air series of the catalogue is not offered in a three-pipe system.
      EXPECT_LT(dlg.m_cbSeries.FindStringExact(-1, L"Fresh air unit"), 0);
      ClickModel(dlg, c.szChosen);
      return IDOK;
    });
    if (!c.szMessage.IsEmpty()) {
      script.OnMessageBox(IDOK);
      script.OnDialog(IDD_EDIT_INUNIT, IDCANCEL);
    }
    CEditInUnit dlg(pNode, nullptr);
    EXPECT_EQ(dlg.DoModal(), c.szMessage.IsEmpty() ? IDOK : IDCANCEL);
    const std::vector<CString> boxes = Boxes(script);
    if (c.szMessage.IsEmpty()) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(pNode->m_pUnit->m_szModel, CString(c.szChosen));
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], c.szMessage);
      EXPECT_EQ(pNode->m_pUnit->m_szModel, CString(c.szFrom));
    }
  }
}


// The model the automatic selection chose is the first of the list that covers
// the requirement: every row above it falls short.
TEST_F(IndoorDialogTest, AutomaticSelectionTakesTheFirstModelThatCovers) {
  // Requirements are in kW, and a 0 belongs to a requirement that the case does not use. They are
  // set so that the first row falls short, because the test needs a row above the chosen one.
  const struct {
    const char* name;
    int bTotal, bSensible, nByHeating;
    double dbRTC, dbRSC, dbHeat;
  } cases[] = {
      {"by total", 1, 0, 0, 3.0, 0, 0},
      {"by sensible", 0, 1, 0, 0, 2.2, 0},
      {"by both", 1, 1, 0, 3.0, 2.5, 0},
      {"by heating", 0, 0, 1, 0, 0, 4.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_pProject->m_nSelectByCoolOrHeat = c.nByHeating;
    ResetTree();
    CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"WAL-22");
    pNode->m_bSelectByRTC = c.bTotal;
    pNode->m_bSelectByRSC = c.bSensible;
    pNode->m_pUnit->m_dbCoolRTC = c.dbRTC;
    pNode->m_pUnit->m_dbCoolRSC = c.dbRSC;
    pNode->m_pUnit->m_dbHeatRTC = c.dbHeat;
    // Filled inside the dialog step and compared with the node's model after the dialog has
    // closed.
    CString szChosen;
    EXPECT_EQ(Run(pNode, {[&](CEditInUnit& dlg) {
                port::user::Click(dlg.GetDlgItem(IDC_INUNIT_BTN_AUTO));
                szChosen = dlg.m_szSelectedModel;
                const int nRow = RowOf(dlg, szChosen);
                // Row 0 would leave nothing above to compare with.
                EXPECT_GT(nRow, 0);
                EXPECT_EQ(dlg.m_ListUnit.GetNextItem(-1, LVNI_SELECTED), nRow);
                EXPECT_NE(Text(dlg, IDC_INUNIT_INFO).Find(szChosen), -1);
                // Copied now, because the manual selections below overwrite these members of the
                // dialog.
                const double dbTH = dlg.m_dbAvailableTH, dbSH = dlg.m_dbAvailableSH, dbHC = dlg.m_dbAvailableHC;
                if (c.bTotal) {
                  EXPECT_GE(dbTH, c.dbRTC);
                }
                if (c.bSensible) {
                  EXPECT_GE(dbSH, c.dbRSC);
                }
                if (c.nByHeating) {
                  EXPECT_GE(dbHC, c.dbHeat);
                }
                const CString szAbove = dlg.m_ListUnit.GetItemText(nRow - 1, 0);
                // Calculates the model one row up under the same conditions. The cooling call
                // gives the total and sensible capacities, the heating call the heating capacity.
                dlg.ManualSelectCool(szAbove);
                dlg.ManualSelectHeat(szAbove);
                // Missing one of the required values is enough. With 3.0 total and 2.5 sensible
                // required, a row that covers the total but not the sensible capacity was rightly
                // passed over.
                const bool bShort = (c.bTotal && dlg.m_dbAvailableTH < c.dbRTC) ||
                                    (c.bSensible && dlg.m_dbAvailableSH < c.dbRSC) ||
                                    (c.nByHeating && dlg.m_dbAvailableHC < c.dbHeat);
                EXPECT_TRUE(bShort) << "the row above also covers";
                // The two manual calls left the dialog with the values of the row above. The click
                // brings back the chosen model before OK writes it.
                ClickModel(dlg, szChosen);
                return IDOK;
              }}),
              IDOK);
    EXPECT_EQ(pNode->m_pUnit->m_szModel, szChosen);
  }
}

TEST_F(IndoorDialogTest, FreshAirSeriesSelectsAtOutdoorConditionsAndShowsHeatingAtTheRatingPoint) {
  // Well below the 7 °C and 6 °C at which heating is to be shown, so that a capacity calculated at
  // the wrong conditions cannot agree by chance.
  m_pProject->m_dbWinterDry = CelsiusToFahrenheit(-5);
  m_pProject->m_dbWinterWet = CelsiusToFahrenheit(-6);
  // Cooling: at the summer outdoor wet bulb (24 °C) the smallest model covers
  // 12 kW; at the indoor wet bulb it would not.
  CInUnitMap* pNode = Indoor(L"Fresh air unit", L"FAU-250");
  // The unit starts as FAU-250 so that the selection has to change the model to be seen. The first
  // half ends with Cancel, and the node is used again for heating.
  pNode->m_bSelectByRTC = 1;
  pNode->m_pUnit->m_dbCoolRTC = 12;
  EXPECT_EQ(Run(pNode, {[&](CEditInUnit& dlg) {
              // A fresh-air series has no sensible capacity to choose by, so its column is folded
              // to width 0, its check box is disabled and its line is left out of the information
              // text.
              EXPECT_EQ(dlg.m_ListUnit.GetColumnWidth(2), 0);  // no sensible column
              EXPECT_FALSE(dlg.GetDlgItem(IDC_INUNIT_CHECK_RSC)->IsWindowEnabled());
              EXPECT_TRUE(testsupport::SavePicture(&dlg, "indoor_dialog_fresh_air.png"));
              port::user::Click(dlg.GetDlgItem(IDC_INUNIT_BTN_AUTO));
              EXPECT_EQ(dlg.m_szSelectedModel, CString(L"FAU-125"));
              EXPECT_EQ(Text(dlg, IDC_INUNIT_INFO).Find(Key(L"Available Sensible Cooling Capacity")), -1);
              return IDCANCEL;
            }}),
            IDCANCEL);

  // Heating: chosen at the winter outdoor conditions, shown at 7 °C / 6 °C.
  m_pProject->m_nSelectByCoolOrHeat = 1;
  pNode->m_pUnit->m_dbHeatRTC = 13;
  double dbShown = 0;
  EXPECT_EQ(Run(pNode, {[&](CEditInUnit& dlg) {
              port::user::Click(dlg.GetDlgItem(IDC_INUNIT_BTN_AUTO));
              EXPECT_EQ(dlg.m_szSelectedModel, CString(L"FAU-200"));
              // Taken out of the dialog to be compared with a calculation made apart from it.
              dbShown = dlg.m_dbAvailableHC;
              return IDCANCEL;
            }}),
            IDCANCEL);
  // A separate calculation for the same family, series, refrigerant and model. It serves as the
  // reference, so the test needs no capacity figure of its own.
  CAutoSelectIndoorUnit rating(L"Heat Pump", L"Fresh air unit", L"R410A", L"VRF_2", 0);
  HEATPARA para;
  // 44.6 and 42.8 °F are 7 °C and 6 °C, the conditions of the display. The 13 is the heating
  // requirement given to the node above.
  para.Set(pNode->m_pUnit->m_szHeatDBT, L"13", 0, 44.6, 42.8);
  rating.SetHeatPara(para);
  ASSERT_EQ(rating.ManualSelectHeatAndCal(L"FAU-200"), 1);
  EXPECT_NEAR(dbShown, rating.GetActualCapacityHC(), 1e-9);
}

TEST_F(IndoorDialogTest, AutomaticSelectionFailuresNameTheRequirementInTheDisplayUnit) {
  // A null format marks the case with two requirements, whose message names both values. The
  // formats differ in the full stop at the end and are compared as they stand.
  const struct {
    const char* name;
    int bTotal, bSensible, nByHeating;
    const wchar_t* szKey;  // the first text of the message
    const wchar_t* szFormat;
  } cases[] = {
      {"total", 1, 0, 0, L"No indoor units in this series is suitable for cooling capacity", L"%s %s %s."},
      {"sensible", 0, 1, 0, L"No indoor units in this series is suitable for sensible cooling capacity", L"%s %s %s"},
      {"both", 1, 1, 0, L"No indoor units in this series is suitable for cooling capacity", nullptr},
      {"heating", 0, 0, 1, L"No indoor units in this series is suitable for heating capacity", L"%s %s %s."},
  };
  for (int nLoad : {1, 0}) {
    m_pProject->m_nUnit_Load = nLoad;
    // The requirement of 100 kW is the same in both rounds; in Btu/h it is 100 times 3411.9, which
    // is 341190 and is shown without a separator.
    const CString szValue = nLoad == 1 ? CString(L"100.00") : CString(L"341190");
    // The unit text starts with a blank of its own, so together with the blank in the format there
    // are two before the unit.
    const CString szUnit = nLoad == 1 ? CString(L" kW") : CString(L" Btu/h");
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << " in " << (nLoad ? "kW" : "Btu/h"));
      m_pProject->m_nSelectByCoolOrHeat = c.nByHeating;
      ResetTree();
      CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"WAL-22");
      pNode->m_bSelectByRTC = c.bTotal;
      pNode->m_bSelectByRSC = c.bSensible;
      // No model of the series reaches 100 kW. All three requirements are set in each case, so the
      // flags and the cooling or heating choice decide which of them the message names.
      pNode->m_pUnit->m_dbCoolRTC = 100;
      pNode->m_pUnit->m_dbCoolRSC = 100;
      pNode->m_pUnit->m_dbHeatRTC = 100;
      CString szExpected;
      if (c.szFormat != nullptr)
        szExpected.Format(c.szFormat, Key(c.szKey).GetString(), szValue.GetString(), szUnit.GetString());
      else
        szExpected.Format(L"%s %s %s %s %s %s.", Key(c.szKey).GetString(), szValue.GetString(), szUnit.GetString(),
                          Key(L"or sensible cooling capacity").GetString(), szValue.GetString(), szUnit.GetString());
      port::CScriptedResponder script;
      
      EXPECT_EQ(Run(pNode,
                    {[&](CEditInUnit& dlg) {
                      port::user::Click(dlg.GetDlgItem(IDC_INUNIT_BTN_AUTO));
                      // A failed selection must not count as a choice of model, or a later OK
                      // would write one.
                      EXPECT_EQ(dlg.m_bModelChosen, 0);
                      return IDCANCEL;
                    }},
                    &script, 1),
                IDCANCEL);
      ASSERT_EQ(Boxes(script).size(), 1u);
      EXPECT_EQ(Boxes(script)[0], szExpected);
    }
  }
}

TEST_F(IndoorDialogTest, TheNearestRowByCapacityWinsAndTheUpperOneOfATie) {
  CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"WAL-22");
  port::CScriptedResponder script;
  
  EXPECT_EQ(Run(pNode,
                {[&](CEditInUnit& dlg) {
                  // The rows below hold 2.00 and 3.00. 2.5 is 0.5 away from both, so the upper row
                  // wins; 2.6 is 0.6 and 0.4 away, so the lower one wins. 1.0 and 9.0 lie outside
                  // the rows and take the nearer end.
                  const struct {
                    double dbSelected;
                    const wchar_t* szExpected;
                  } cases[] = {{2.5, L"WAL-22"}, {2.6, L"WAL-28"}, {1.0, L"WAL-22"}, {9.0, L"WAL-28"}};
                  for (const auto& c : cases) {
                    // The real rows are replaced by two with round figures, so that the distances
                    // do not depend on the product data.
                    dlg.m_ListUnit.DeleteAllItems();
                    dlg.m_ListUnit.InsertItem(0, L"WAL-22");
                    dlg.m_ListUnit.SetItemText(0, 1, L"2.00");
                    dlg.m_ListUnit.InsertItem(1, L"WAL-28");
                    dlg.m_ListUnit.SetItemText(1, 1, L"3.00");
                    dlg.m_dbSelectedTH = c.dbSelected;
                    EXPECT_EQ(dlg.SelectedModelByCool(), 1);
                    EXPECT_EQ(dlg.m_szSelectedModel, CString(c.szExpected)) << c.dbSelected;
                    EXPECT_EQ(dlg.m_ListUnit.GetNextItem(-1, LVNI_SELECTED), RowOf(dlg, c.szExpected));
                  }
                  // With no rows there is nothing to take: the result is 0 and the one message box
                  // of this test appears.
                  dlg.m_ListUnit.DeleteAllItems();
                  EXPECT_EQ(dlg.SelectedModelByCool(), 0);
                  return IDCANCEL;
                }},
                &script, 1),
            IDCANCEL);
  ASSERT_EQ(Boxes(script).size(), 1u);
  EXPECT_EQ(Boxes(script)[0], CString(L"It has't finded suitable models at indoor unit table."));
}

TEST_F(IndoorDialogTest, RangeChecksListEveryViolationInOneBox) {
  CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"WAL-28");
  port::CScriptedResponder script;
  
  EXPECT_EQ(Run(pNode,
                {[&](CEditInUnit& dlg) {
                  // Both ends belong to the allowed range. Their Fahrenheit values have at most
                  // one decimal, such as 52.7 for 11.5 °C and 60.8 for 16 °C, so rounding in
                  // FtoText does not push a limit value outside.
                  const struct {
                    double dry, wet, rh, heat;
                  } ends[] = {{16, 11.5, 30, 15}, {32, 29, 80, 27}};
                  for (const auto& e : ends) {
                    // The members are set directly, so that no wet bulb or humidity is
                    // recalculated as it would be while typing.
                    dlg.m_szCoolDBT = FtoText(e.dry);
                    dlg.m_szCoolWBT = FtoText(e.wet);
                    dlg.m_szCoolRH = ToStringNoComma(e.rh);
                    dlg.m_szHeatDBT = FtoText(e.heat);
                    EXPECT_EQ(dlg.TempIsOverRange(), 0);
                    EXPECT_EQ(dlg.JusticCoolValueIsRight(), 1);
                    EXPECT_EQ(dlg.JusticHeatValueIsRight(), 1);
                  }
                  // Checked before the bad values are set, since the box expected later would
                  // otherwise hide one raised by a limit value.
                  EXPECT_TRUE(Boxes(script).empty());
                  dlg.m_szCoolDBT = FtoText(35);
                  dlg.m_szCoolWBT = FtoText(30);
                  dlg.m_szCoolRH = L"90";
                  dlg.m_szHeatDBT = FtoText(10);
                  // This call raises the one box. The two calls after it report the same
                  // violations by returning 0 and show nothing, as just one box is scripted.
                  EXPECT_EQ(dlg.TempIsOverRange(), 1);
                  EXPECT_EQ(dlg.JusticCoolValueIsRight(), 0);
                  EXPECT_EQ(dlg.JusticHeatValueIsRight(), 0);
                  return IDCANCEL;
                }},
                &script, 1),
            IDCANCEL);
  CString szRH;
  szRH.Format(L"%s: %.2f%%-%.2f%%", Key(L"Summer indoor RH exceed the range").GetString(), 30.0, 80.0);
  // One line for each violation, in the order cooling dry bulb, cooling wet bulb, humidity and
  // heating dry bulb, with no line break after the last.
  const CString szExpected = Key(L"Summer indoor DBT exceed the temperature range ") + GetTempRangeString(16, 32) +
                             L"\n" + Key(L"Summer indoor WBT exceed the temperature range ") +
                             GetTempRangeString(11.5, 29) + L"\n" + szRH + L"\n" +
                             Key(L"Winter indoor DBT exceed the temperature range ") + GetTempRangeString(15, 27);
  ASSERT_EQ(Boxes(script).size(), 1u);
  EXPECT_EQ(Boxes(script)[0], szExpected);
}

TEST_F(IndoorDialogTest, AFreshAirSeriesIsNotWarnedOfItsDryBulbButNotSelectedOutsideTheRange) {
  CInUnitMap* pNode = Indoor(L"Fresh air unit", L"FAU-125");
  EXPECT_EQ(Run(pNode, {[&](CEditInUnit& dlg) {
              // 35 °C is above the 32 °C limit for indoor air. The fresh-air series passes the
              // warning check all the same, and no box is scripted, so one would fail the test.
              dlg.m_szCoolDBT = FtoText(35);
              EXPECT_EQ(dlg.TempIsOverRange(), 0);
              EXPECT_EQ(dlg.ManualSelectCool(L"FAU-125"), 0);  // refused without a word
              return IDCANCEL;
            }}),
            IDCANCEL);
}

TEST_F(IndoorDialogTest, OutOfRangeInputIsRed) {
  CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"WAL-28");
  pNode->m_bSelectByRTC = 1;
  EXPECT_EQ(Run(pNode, {[&](CEditInUnit& dlg) {
              // -10 and 20 are still allowed, -11 and 21 are not, and 0 is allowed for the
              // capacity. The last entry puts a good factor back and checks that the mark goes
              // away again.
              const struct {
                int nID;
                const wchar_t* szText;
                bool bRed;
              } typed[] = {
                  {IDC_INUNIT_EDIT_COOL_SAFETY, L"-10", false}, {IDC_INUNIT_EDIT_COOL_SAFETY, L"20", false},
                  {IDC_INUNIT_EDIT_COOL_SAFETY, L"-11", true},  {IDC_INUNIT_EDIT_COOL_SAFETY, L"21", true},
                  {IDC_INUNIT_EDIT_RTC, L"0", false},           {IDC_INUNIT_EDIT_RTC, L"-1", true},
                  {IDC_INUNIT_EDIT_COOL_SAFETY, L"5", false},
              };
              CClientDC dc(&dlg);
              for (const auto& t : typed) {
                SCOPED_TRACE(testing::Message() << t.nID << " " << port::WideToMultiByte(t.szText, CP_UTF8));
                Enter(dlg, t.nID, t.szText);
                EXPECT_EQ(dlg.IsEditMarked(t.nID), t.bRed ? 1 : 0);
                // Set to black before each call. Otherwise the red of an earlier edit could stay
                // in the device context and be taken for the answer for this one.
                dc.SetTextColor(RGB(0, 0, 0));
                dlg.SetEditColor(&dc, dlg.GetDlgItem(t.nID), CTLCOLOR_EDIT);
                EXPECT_EQ(dc.GetTextColor(), t.bRed ? RGB(255, 0, 0) : RGB(0, 0, 0));
              }
              // These values go straight into the dialog's members in Fahrenheit. 15.9 °C becomes
              // "60.6", just under the limit of 60.8, and 27.2 °C becomes "81.0", just over 80.6.
              // 27 °C is the upper limit for heating but lies inside the cooling range.
              const struct {
                CString* pValue;
                int nID;
                double dbCelsius;
                bool bRed;
              } temps[] = {{&dlg.m_szCoolDBT, IDC_INUNIT_EDIT_COOL_DBT, 16, false},
                           {&dlg.m_szCoolDBT, IDC_INUNIT_EDIT_COOL_DBT, 15.9, true},
                           {&dlg.m_szCoolDBT, IDC_INUNIT_EDIT_COOL_DBT, 27, false},
                           {&dlg.m_szHeatDBT, IDC_INUNIT_EDIT_HEAT_DBT, 27, false},
                           {&dlg.m_szHeatDBT, IDC_INUNIT_EDIT_HEAT_DBT, 27.2, true}};
              for (const auto& t : temps) {
                *t.pValue = FtoText(t.dbCelsius);
                EXPECT_EQ(dlg.IsEditMarked(t.nID), t.bRed ? 1 : 0) << t.dbCelsius;
              }
              // An edit without a range is not marked.
              EXPECT_EQ(dlg.IsEditMarked(IDC_INUNIT_EDIT_NAME), 0);
              return IDCANCEL;
            }}),
            IDCANCEL);
}

TEST_F(IndoorDialogTest, RangeTipsShowOnlyWithTheMouseOverTheEdit) {
  CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"WAL-28");
  // The design condition edits are disabled without the override.
  pNode->m_bCheckOverrideProjectDesignPara = 1;
  CString szRH;
  szRH.Format(L"%s:%.2f%%-%.2f%%", Key(L"Indoor RH range").GetString(), 30.0, 80.0);
  // The second round shows the humidity edit in place of the wet-bulb edit, so the third entry
  // below changes with it.
  for (int nHumidity : {0, 1}) {
    m_pProject->m_nHumidity = nHumidity;
    EXPECT_EQ(Run(pNode, {[&](CEditInUnit& dlg) {
                const struct {
                  int nID;
                  CString szTip;
                } edits[] = {
                    {IDC_INUNIT_EDIT_COOL_DBT, Key(L"Indoor DBT range:") + GetTempRangeString(16, 32)},
                    {IDC_INUNIT_EDIT_HEAT_DBT, Key(L"Indoor DBT range:") + GetTempRangeString(15, 27)},
                    {nHumidity ? IDC_INUNIT_EDIT_COOL_RH : IDC_INUNIT_EDIT_COOL_WBT,
                     nHumidity ? szRH : Key(L"Indoor WBT range:") + GetTempRangeString(11.5, 29)},
                };
                for (const auto& e : edits) {
                  for (bool bOver : {false, true}) {
                    SCOPED_TRACE(testing::Message() << e.nID << (bOver ? " under the mouse" : " away"));
                    CWnd* pEdit = dlg.GetDlgItem(e.nID);
                    CRect rc;
                    pEdit->GetWindowRect(&rc);
                    // The second point is 200 pixels beyond the lower right corner, clearly off
                    // the edit.
                    const CPoint pt = bOver ? rc.CenterPoint() : CPoint(rc.right + 200, rc.bottom + 200);
                    // The mouse is placed before the focus changes, because the dialog looks at
                    // its position when the edit gets the focus.
                    SetCursorPos(pt.x, pt.y);
                    // The focus leaves the edit and any old tip is hidden. Going back to the edit
                    // is then a new event, and a tip seen afterwards comes from it.
                    port::user::SetFocus(dlg.GetDlgItem(IDC_INUNIT_EDIT_NAME));
                    dlg.m_Tip.Hide();
                    port::user::SetFocus(pEdit);
                    EXPECT_EQ(dlg.MousePointIsAtEdit(e.nID), bOver ? 1 : 0);
                    // The text is compared as well, so a tip that belongs to another edit does not
                    // count.
                    const bool bTip = dlg.m_Tip.IsWindowVisible() && dlg.m_Tip.GetText() == e.szTip;
                    EXPECT_EQ(bTip, bOver);
                  }
                }
                return IDCANCEL;
              }}),
              IDCANCEL);
  }
}

TEST_F(IndoorDialogTest, WetBulbAndHumidityFollowEachOther) {
  CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"WAL-28");
  pNode->m_bCheckOverrideProjectDesignPara = 1;
  CAirState air(101000);
  // Uses the pressure the project gives for its altitude, so that this reference is calculated for
  // the same air as in the dialog.
  air.SetB(__tstof(m_pProject->GetPress()));
  // Wet-bulb mode: the humidity follows the wet bulb typed.
  air.SetD_W(27, 20);
  CString szRH;
  // GetRH gives a fraction, while the dialog shows per cent with one decimal.
  szRH.Format(L"%.1f", air.GetRH() * 100);
  EXPECT_EQ(Run(pNode, {[&](CEditInUnit& dlg) {
              Enter(dlg, IDC_INUNIT_EDIT_COOL_WBT, L"20");
              EXPECT_EQ(dlg.m_szCoolWBT, FtoText(20));
              EXPECT_EQ(dlg.m_szCoolRH, szRH);
              return IDCANCEL;
            }}),
            IDCANCEL);
  // Humidity mode: the wet bulb follows the humidity typed.
  m_pProject->m_nHumidity = 1;
  // 0.6 is the fraction for the 60 typed below. The pressure set above still holds.
  air.SetD_RH(27, 0.6);
  CString szWet;
  // The wet bulb comes in Celsius, and the dialog keeps it in Fahrenheit.
  szWet.Format(L"%.1f", CelsiusToFahrenheit(air.GetW()));
  EXPECT_EQ(Run(pNode, {[&](CEditInUnit& dlg) {
              EXPECT_TRUE(dlg.GetDlgItem(IDC_INUNIT_EDIT_COOL_RH)->IsWindowVisible());
              EXPECT_FALSE(dlg.GetDlgItem(IDC_INUNIT_EDIT_COOL_WBT)->IsWindowVisible());
              Enter(dlg, IDC_INUNIT_EDIT_COOL_RH, L"60");
              EXPECT_EQ(dlg.m_szCoolRH, CString(L"60"));
              EXPECT_EQ(dlg.m_szCoolWBT, szWet);
              EXPECT_TRUE(testsupport::SavePicture(&dlg, "indoor_dialog_humidity.png"));
              return IDCANCEL;
            }}),
            IDCANCEL);
}

// Typed key by key, the design conditions keep what the person types while
// the dialog completes the other air-state value at each change; the dialog
// holds the typed value in °F.
TEST_F(IndoorDialogTest, DesignConditionsKeepWhatIsTypedKeyByKey) {
  CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"WAL-28");
  pNode->m_bCheckOverrideProjectDesignPara = 1;
  const struct {
    const char* szWhat;
    int nHumidity;
    int nID;
    const wchar_t* szKeys;
    // Names the member of the dialog that receives the typed text, so one loop can check four
    // different fields.
    CString CEditInUnit::*pText;
    // Temperatures are held converted, 20.5 °C as "68.9", while the humidity is held as it was
    // typed.
    CString szStored;
  } cases[] = {
      {"cooling dry bulb", 0, IDC_INUNIT_EDIT_COOL_DBT, L"26", &CEditInUnit::m_szCoolDBT, FtoText(26)},
      {"cooling wet bulb", 0, IDC_INUNIT_EDIT_COOL_WBT, L"20.5", &CEditInUnit::m_szCoolWBT, FtoText(20.5)},
      {"heating dry bulb", 0, IDC_INUNIT_EDIT_HEAT_DBT, L"21", &CEditInUnit::m_szHeatDBT, FtoText(21)},
      {"cooling humidity", 1, IDC_INUNIT_EDIT_COOL_RH, L"65", &CEditInUnit::m_szCoolRH, L"65"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szWhat);
    m_pProject->m_nHumidity = c.nHumidity;
    EXPECT_EQ(Run(pNode, {[&](CEditInUnit& dlg) {
                // Types the keys and moves to the name edit, and the text must still be as typed.
                // A dialog that rewrote the field after the first key would spoil the rest of the
                // input.
                EXPECT_EQ(testsupport::TypeThenLeave(dlg.GetDlgItem(c.nID), c.szKeys,
                                                     dlg.GetDlgItem(IDC_INUNIT_EDIT_NAME)),
                          CString(c.szKeys));
                EXPECT_EQ(dlg.*c.pText, c.szStored);
                return IDCANCEL;
              }}),
              IDCANCEL);
  }
}

TEST_F(IndoorDialogTest, WithoutTheOverrideTheProjectsConditionsAreCopiedAtEveryShow) {
  CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"WAL-28");
  // 25 °C differs from the project's 27 °C, so it can be seen that the copy replaces it.
  pNode->m_pUnit->m_szCoolDBT = FtoText(25);
  EXPECT_EQ(Run(pNode, {[&](CEditInUnit& dlg) {
              EXPECT_FALSE(dlg.GetDlgItem(IDC_INUNIT_EDIT_COOL_DBT)->IsWindowEnabled());
              EXPECT_EQ(Text(dlg, IDC_INUNIT_EDIT_COOL_DBT), CString(L"27.0"));
              port::user::Click(dlg.GetDlgItem(IDC_INUNIT_CHECK_OVERRIDE));
              EXPECT_EQ(pNode->m_bCheckOverrideProjectDesignPara, 1);  // at once
              EXPECT_TRUE(dlg.GetDlgItem(IDC_INUNIT_EDIT_COOL_DBT)->IsWindowEnabled());
              return IDCANCEL;
            }}),
            IDCANCEL);
  // Copied into the node and its record at the show, whatever the ending.
  EXPECT_EQ(pNode->m_pUnit->m_szCoolDBT, FtoText(27));
  EXPECT_EQ(pNode->m_szCoolDryTemp, FtoText(27));
  EXPECT_EQ(pNode->m_pUnit->m_szHeatDBT, FtoText(20));
  // Ticked: the unit keeps its own conditions when the project's change.
  m_pProject->m_dbCoolTemp = CelsiusToFahrenheit(26);
  EXPECT_EQ(Run(pNode, {[&](CEditInUnit& dlg) {
              EXPECT_EQ(Text(dlg, IDC_INUNIT_EDIT_COOL_DBT), CString(L"27.0"));
              return IDCANCEL;
            }}),
            IDCANCEL);
  EXPECT_EQ(pNode->m_pUnit->m_szCoolDBT, FtoText(27));
}

TEST_F(IndoorDialogTest, GroupCombosListTheZonesInNumberOrderWithTheirCounts) {
  CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"WAL-28");
  pNode->m_nControlZoneNo = 3;
  // Group 9 appears twice but must be listed once. 10 shows the order by number: sorted as text it
  // would stand before 2.
  for (int nZone : {9, 10, 2, 9}) m_pTree->Add(new CInUnitMap())->m_nControlZoneNo = nZone;
  auto label = [](int n) {
    CString s;
    s.Format(L"%s[%d]", Key(L"Group Control No.").GetString(), n);
    return s;
  };
  EXPECT_EQ(Run(pNode, {[&](CEditInUnit& dlg) {
              std::vector<CString> entries;
              for (int i = 0; i < dlg.m_cbZone.GetCount(); i++) {
                CString s;
                dlg.m_cbZone.GetLBText(i, s);
                entries.push_back(s);
              }
              EXPECT_EQ(entries, (std::vector<CString>{L"2", L"3", L"9", L"10"}));
              // Entry 1 is group 3, the one the node is in.
              EXPECT_EQ(dlg.m_cbZone.GetCurSel(), 1);
              // The count includes the edited unit as if it were already in the group shown: 1 in
              // its own group 3, 3 in group 9 with its two units, and 2 in group 10 with its one.
              EXPECT_EQ(Text(dlg, IDC_INUNIT_LABEL_ZONE), label(1));
              port::user::SelectItem(&dlg.m_cbZone, 2);
              EXPECT_EQ(Text(dlg, IDC_INUNIT_LABEL_ZONE), label(3));
              Enter(dlg, IDC_INUNIT_COMBO_ZONE, L"10");
              EXPECT_EQ(Text(dlg, IDC_INUNIT_LABEL_ZONE), label(2));
              EXPECT_EQ(pNode->m_nControlZoneNo, 3);  // OK writes it
              return IDOK;
            }}),
            IDOK);
  EXPECT_EQ(pNode->m_nControlZoneNo, 10);
}

TEST_F(IndoorDialogTest, TypeAndSeriesLists) {
  CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"WAL-28");
  auto entries = [](CComboBox& combo) {
    std::vector<CString> v;
    for (int i = 0; i < combo.GetCount(); i++) {
      CString s;
      combo.GetLBText(i, s);
      v.push_back(s);
    }
    return v;
  };
  EXPECT_EQ(Run(pNode, {[&](CEditInUnit& dlg) {
              EXPECT_EQ(entries(dlg.m_cbType),
                        (std::vector<CString>{L"2nd DC IDU", L"DC IDU"}));
              EXPECT_EQ(dlg.m_cbType.GetCurSel(), 0);
              EXPECT_EQ(entries(dlg.m_cbSeries), std::vector<CString>{L"Wall mounted unit"});
              port::user::SelectItem(&dlg.m_cbType, 1);
              EXPECT_EQ(dlg.m_szIduCatalog, CString(L"DC IDU"));
              // The "2nd DC IDU" type holds one series and "DC IDU" eight. Without the types the
              // one combo lists all nine.
              EXPECT_EQ(dlg.m_cbSeries.GetCount(), 8);
              EXPECT_GE(dlg.m_cbSeries.FindStringExact(-1, L"Fresh air unit"), 0);
              return IDCANCEL;
            }}),
            IDCANCEL);

  // Without catalogue texts the series combo takes the type combo's place.
  Execute(L"update _INDEX set idu_catalog = NULL where [_Contents] = 'Heat Pump'");
  ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
  EXPECT_EQ(Run(pNode, {[&](CEditInUnit& dlg) {
              EXPECT_FALSE(dlg.m_cbType.IsWindowVisible());
              EXPECT_FALSE(dlg.m_cbType.IsWindowEnabled());
              CRect rcType, rcSeries;
              dlg.m_cbType.GetWindowRect(&rcType);
              dlg.m_cbSeries.GetWindowRect(&rcSeries);
              // The series combo starts where the type combo did and is wider than it, as it takes
              // over the room.
              EXPECT_EQ(rcSeries.left, rcType.left);
              EXPECT_GT(rcSeries.Width(), rcType.Width());
              EXPECT_EQ(dlg.m_cbSeries.GetCount(), 9);
              EXPECT_EQ(dlg.m_szProductName, CString(L"Wall mounted unit"));
              return IDCANCEL;
            }}),
            IDCANCEL);
}

TEST_F(IndoorDialogTest, PlacingANewUnitKeepsTheModelOnlyWithOk) {
  for (INT_PTR nButton : {IDOK, IDCANCEL}) {
    ResetTree();
    // An empty model stands for a unit just placed. No row of the list is selected for it.
    CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"");
    EXPECT_EQ(Run(pNode, {[&](CEditInUnit& dlg) {
                EXPECT_LT(dlg.m_ListUnit.GetNextItem(-1, LVNI_SELECTED), 0);
                ClickModel(dlg, L"WAL-36");
                // The same step serves both endings, and DoModal has to return the button that the
                // step pressed.
                return nButton;
              }}),
              nButton);
    EXPECT_EQ(pNode->m_pUnit->m_szModel, nButton == IDOK ? CString(L"WAL-36") : CString());
  }
}

TEST_F(IndoorDialogTest, PicturesInBtuhAndFahrenheit) {
  // 0 chooses Btu/h, °F and feet. The node's data does not change with it: the requirement is
  // still given as 10 kW.
  m_pProject->m_nUnit_Load = 0;
  m_pProject->m_nUnit_Temp = 0;
  m_pProject->m_nUnit_Length = 0;
  CInUnitMap* pNode = Indoor(L"Four-way cassette", L"CS4-112");
  pNode->m_bSelectByRTC = 1;
  pNode->m_pUnit->m_dbCoolRTC = 10;
  EXPECT_EQ(Run(pNode, {[&](CEditInUnit& dlg) {
              EXPECT_EQ(Text(dlg, IDC_INUNIT_EDIT_COOL_DBT), FtoText(27));
              // 10 kW times 3411.9 is 34119. The edit shows it without a separator, while the list
              // below writes 38,213 with one.
              EXPECT_EQ(Text(dlg, IDC_INUNIT_EDIT_RTC), CString(L"34119"));
              EXPECT_EQ(dlg.m_ListUnit.GetItemText(RowOf(dlg, L"CS4-112"), 1), CString(L"38,213"));
              ClickModel(dlg, L"CS4-112");
              EXPECT_NE(Text(dlg, IDC_INUNIT_INFO).Find(L"(Btu/h)"), -1);
              EXPECT_TRUE(testsupport::SavePicture(&dlg, "indoor_dialog_btuh.png"));
              return IDCANCEL;
            }}),
            IDCANCEL);
}

TEST_F(IndoorDialogTest, TheSymbolsDialogIsShownAgainWithTheNodesValues) {
  Execute(L"insert into _INDEX ([_TableName], [_ProductName], [_Contents], [_Refrigerant], [_Series], [_INOROUT], "
          L"[_STYLE], [idu_catalog], [FreshAirUnit]) values ('IDU_WALL', 'Wall mounted unit (new)', 'Heat Pump', "
          L"'R410A', 'VRF_2', 'IN', 'VRF', '2nd DC IDU', 'NO')");
  ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
  CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"WAL-28");
  // One dialog object is used for the whole test, shown without DoModal. It keeps its window and
  // its members from one showing to the next, so old values could stay behind.
  CEditInUnit dlg(pNode, nullptr);
  // What the symbol's double click does: the window is made once, then shown.
  auto showLikeTheSymbol = [&dlg] {
    if (dlg.GetSafeHwnd() == nullptr) dlg.Create(IDD_EDIT_INUNIT, nullptr);
    dlg.ShowWindow(SW_SHOW);
    // Loads the dialog from the node at every showing. Without this call the second showing would
    // still have the series and model chosen before the Cancel.
    dlg.SetValues();
    dlg.SetFocus();
  };

  showLikeTheSymbol();
  const HWND hFirst = dlg.GetSafeHwnd();
  ASSERT_NE(hFirst, nullptr);
  EXPECT_TRUE(dlg.IsWindowVisible());
  // Another series and one of its models, then Cancel.
  port::user::SelectItem(&dlg.m_cbSeries, dlg.m_cbSeries.FindStringExact(-1, L"Wall mounted unit (new)"));
  ClickModel(dlg, L"WAL-36");
  // The dialog's record takes the new series as soon as it is chosen, before any OK. The second
  // showing therefore has to set it back.
  EXPECT_EQ(dlg.m_pUnit->m_szProductName, CString(L"Wall mounted unit (new)"));
  port::user::Click(dlg.GetDlgItem(IDCANCEL));
  // Cancel hides the window and does not destroy it, as the equal handle further down confirms.
  EXPECT_FALSE(dlg.IsWindowVisible());

  showLikeTheSymbol();
  EXPECT_EQ(dlg.GetSafeHwnd(), hFirst);  // the same window, shown again
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(dlg.m_pUnit->m_szProductName, CString(L"Wall mounted unit"));
  EXPECT_EQ(dlg.m_szSelectedModel, CString(L"WAL-28"));
  // OK now closes and keeps the node's series and model.
  port::user::Click(dlg.GetDlgItem(IDOK));
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(pNode->m_pUnit->m_szProductName, CString(L"Wall mounted unit"));
  EXPECT_EQ(pNode->m_pUnit->m_szModel, CString(L"WAL-28"));
  // The window still exists although it is hidden, so it is destroyed before the dialog object
  // goes out of scope.
  dlg.DestroyWindow();
}

TEST_F(IndoorDialogTest, AHiddenDialogFailsSilently) {
  CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"WAL-28");
  pNode->m_bSelectByRTC = 1;
  // More than any model of the series can give, so the automatic selection is bound to fail.
  pNode->m_pUnit->m_dbCoolRTC = 100;
  CEditInUnit dlg(pNode, nullptr);
  ASSERT_TRUE(dlg.Create(IDD_EDIT_INUNIT, nullptr));
  dlg.ShowWindow(SW_SHOW);
  // Shown and then hidden, so that the window exists with its list and only its visibility differs
  // between the two halves of the test.
  dlg.ShowWindow(SW_HIDE);
  ASSERT_FALSE(dlg.IsWindowVisible());
  // Hidden: no box (an unexpected one fails the test).
  EXPECT_EQ(dlg.AutoSelectCool(), 0);
  dlg.m_ListUnit.DeleteAllItems();
  EXPECT_EQ(dlg.SelectedModelByCool(), 0);
  EXPECT_EQ(dlg.ManualSelectCool(L"NOT-A-MODEL"), 0);
  // Shown: the same failures are told.
  dlg.ShowWindow(SW_SHOW);
  port::CScriptedResponder script;
  // One answer for the failed automatic selection and one for the empty list. The script is made
  // after the hidden part, so it cannot answer a box there.
  script.OnMessageBox(IDOK).OnMessageBox(IDOK);
  EXPECT_EQ(dlg.AutoSelectCool(), 0);
  dlg.m_ListUnit.DeleteAllItems();
  EXPECT_EQ(dlg.SelectedModelByCool(), 0);
  EXPECT_EQ(Boxes(script).size(), 2u);
  dlg.DestroyWindow();
}

TEST_F(IndoorDialogTest, BrokenInputRefusesWithoutHarm) {
  const struct {
    const char* name;
    std::function<CInUnitMap*()> setup;
  } cases[] = {
      {"no database connection",
       [this] {
         CInUnitMap* p = Indoor(L"Wall mounted unit", L"WAL-28");
         // Closed after Indoor has run, so the node is complete and the dialog is the first to
         // meet the missing connection.
         m_pMain->CloseDatabase();
         return p;
       }},
      {"a node without unit record",
       [this] {
         System();
         // This node has no CUnit, so its m_pUnit is null and the dialog has to open without a
         // record. The checks below allow for that.
         return m_pTree->Put(m_pTree->m_pOdu->NEXTEQUIPMENT, m_pTree->m_pOdu, new CInUnitMap());
       }},
      {"a unit whose family the catalogue lacks",
       [this] {
         CInUnitMap* p = Indoor(L"Wall mounted unit", L"WAL-28");
         // Changed after the node is built, so it disagrees with the system the unit is in.
         p->m_pUnit->m_szContents = L"Unknown";
         return p;
       }},
      {"an empty series table",
       [this] {
         // Nothing puts the rows back afterwards, so this case has to stay last: the cases before
         // it use the same table.
         Execute(L"delete from IDU_WALL");
         return Indoor(L"Wall mounted unit", L"WAL-28");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetTree();
    CInUnitMap* pNode = c.setup();
    const CString szModel = pNode->m_pUnit != nullptr ? pNode->m_pUnit->m_szModel : CString();
    port::CScriptedResponder script;
    // All four cases end alike: the list is empty, OK asks for a model, and the dialog stays open
    // until it is cancelled.
    script.OnDialog(IDD_EDIT_INUNIT, [&](port::CModalRequest& r) -> port::CModalReply {
      EXPECT_EQ(static_cast<CEditInUnit*>(r.pWnd)->m_ListUnit.GetItemCount(), 0);
      return IDOK;
    });
    script.OnMessageBox(IDOK);
    script.OnDialog(IDD_EDIT_INUNIT, IDCANCEL);
    CEditInUnit dlg(pNode, nullptr);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(Boxes(script).size(), 1u);
    EXPECT_EQ(Boxes(script)[0], Key(L"\"Please select idu model.\""));
    if (pNode->m_pUnit != nullptr) {
      EXPECT_EQ(pNode->m_pUnit->m_szModel, szModel);
    }
    // The first case closed the connection, and the next ones need it to build their nodes.
    m_pMain->OpenDatabase(L"");
  }
}

TEST_F(IndoorDialogTest, ANodeOutsideAnySystemIsEditedWithoutAGroup) {
  // The editor is given a system, but the node is not put into it. It therefore belongs to this
  // test, which deletes it through the unique_ptr.
  System();
  auto pNode = std::make_unique<CInUnitMap>();
  pNode->m_pOwnUnit = new CUnit();
  pNode->m_pUnit = pNode->m_pOwnUnit;
  pNode->m_pUnit->m_szProductName = L"Wall mounted unit";
  pNode->m_pUnit->m_szModel = L"WAL-28";
  pNode->m_pUnit->m_szContents = L"Heat Pump";
  pNode->m_pUnit->m_szSeries = L"VRF_2";
  pNode->m_pUnit->m_szRefrigerant = L"R410A";
  pNode->m_pUnit->m_nStyle = 2;
  EXPECT_EQ(Run(pNode.get(), {[&](CEditInUnit& dlg) {
              // Without a system there are no groups to list. OK still writes the name and leaves
              // the group number at -1.
              EXPECT_EQ(dlg.m_cbZone.GetCount(), 0);
              Enter(dlg, IDC_INUNIT_EDIT_NAME, L"Loose unit");
              return IDOK;
            }}),
            IDOK);
  EXPECT_EQ(pNode->m_szNo, CString(L"Loose unit"));
  EXPECT_EQ(pNode->m_nControlZoneNo, -1);
}

TEST_F(IndoorDialogTest, TheCapacityButtonFollowsTheConfigurationAndShowsTheSeriesTables) {
  JsonkitConfig config(m_folder.Win("config.json"));
  // The global points to a local object. It is set back to null below, before the object goes out
  // of scope and before the ASSERT, which could leave the test early.
  g_pJsonConfig = &config;
  config.setValue("config", "is_enable_idu_capacity_button", true);
  CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"WAL-28");
  port::CScriptedResponder script;
  EXPECT_EQ(Run(pNode,
                {[&](CEditInUnit& dlg) {
                  // The click opens a second modal dialog inside the first and returns after that
                  // has closed. Its answer has to be in the script before the click.
                  script.OnDialog(IDD_CAPACITY_TABLE, IDCANCEL);
                  EXPECT_TRUE(dlg.GetDlgItem(IDC_INUNIT_BTN_DETAILED)->IsWindowVisible());
                  port::user::Click(dlg.GetDlgItem(IDC_INUNIT_BTN_DETAILED));
                  return IDCANCEL;
                }},
                &script),
            IDCANCEL);
  g_pJsonConfig = nullptr;
  // The indoor dialog is recorded first and the capacity table second.
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[1].nIDTemplate, static_cast<UINT>(IDD_CAPACITY_TABLE));
}

}  // namespace

namespace {

TEST_F(IndoorDialogTest, PicturesInGermanAndRussian) {
  CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"WAL-28");
  for (const wchar_t* szLanguage : {L"German", L"Russian"}) {
    // Set before the dialog is made, so that its title and labels are built in this language.
    m_pLanguage->SetLanguage(szLanguage);
    const std::string png = std::string("indoor_dialog_") + (szLanguage[0] == L'G' ? "german" : "russian") + ".png";
    EXPECT_EQ(Run(pNode, {[&](CEditInUnit& dlg) {
                CString szTitle;
                dlg.GetWindowText(szTitle);
                EXPECT_EQ(szTitle, TranslateString(L"IDU edit"));
                // Differing from the key shows that a translation was found; the comparison above
                // would also hold if the key itself came back.
                EXPECT_NE(szTitle, CString(L"IDU edit"));
                EXPECT_TRUE(testsupport::SavePicture(&dlg, png));
                return IDCANCEL;
              }}),
              IDCANCEL);
  }
  // Back to the language that the other texts in these tests are written in.
  m_pLanguage->SetLanguage(L"English");
}

}  // namespace

namespace {

// A unit that is in no system yet (its group count unknown) shows the group
// label in the language too.
TEST_F(IndoorDialogTest, TheGroupLabelOfAUnitInNoSystemIsInTheLanguage) {
  // The system supplies the family and series texts for the record. The node itself stays outside
  // it.
  System();
  CInUnitMap node;
  node.m_pOwnUnit = new CUnit();
  node.m_pUnit = node.m_pOwnUnit;
  node.m_pUnit->m_szProductName = L"Wall mounted unit";
  node.m_pUnit->m_szModel = L"WAL-28";
  node.m_pUnit->m_szContents = m_pTree->m_system.m_szContents;
  node.m_pUnit->m_szSeries = m_pTree->m_system.m_szSeries;
  node.m_pUnit->m_szRefrigerant = L"R410A";
  // The condition this test depends on: in a system the label would carry a count in brackets.
  ASSERT_EQ(node.GetUnitSystem(), nullptr);
  m_pLanguage->SetLanguage(L"German");
  EXPECT_EQ(Run(&node, {[&](CEditInUnit& dlg) {
              // The label is the translated text alone, with no count after it. The second check
              // makes sure that it is not the English key.
              EXPECT_EQ(Text(dlg, IDC_INUNIT_LABEL_ZONE), TranslateString(L"Group Control No."));
              EXPECT_NE(Text(dlg, IDC_INUNIT_LABEL_ZONE), CString(L"Group Control No."));
              return IDCANCEL;
            }}),
            IDCANCEL);
  m_pLanguage->SetLanguage(L"English");
}

}  // namespace
