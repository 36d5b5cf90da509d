// The indoor unit's property dialog on a node of a small hand-built system
// over a copy of the demo product database, driven as a user drives it.
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DrawEquipmentEditor.h"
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

namespace {

CString FtoText(double dbCelsius) {
  CString s;
  s.Format(L"%.1f", CelsiusToFahrenheit(dbCelsius));
  return s;
}

class IndoorDialogTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    m_pProject = std::make_unique<CProject>();
    CProject& p = *m_pProject;
    p.m_szAltitude = L"0";
    p.m_nUnit_Load = 1;
    p.m_nUnit_Length = 1;
    p.m_nUnit_Temp = 1;
    p.m_nSelection = 1;
    p.m_nHumidity = 0;
    p.m_nSelectByCoolOrHeat = 0;
    p.m_szIndoorUnitPrefix = L"IDU";
    p.m_szRoomPrefix = L"Room";
    p.m_dbCoolTemp = CelsiusToFahrenheit(27);
    p.m_dbCoolWet = CelsiusToFahrenheit(19);
    p.m_dbCoolRH = 50;
    p.m_dbHeatTemp = CelsiusToFahrenheit(20);
    p.m_dbSummerDry = CelsiusToFahrenheit(35);
    p.m_dbSummeryWet = CelsiusToFahrenheit(24);
    p.m_dbWinterDry = CelsiusToFahrenheit(7);
    p.m_dbWinterWet = CelsiusToFahrenheit(6);
    m_pEditor = std::make_unique<CDrawEquipmentEditor>();
    g_pDrawEquipmentEditor = m_pEditor.get();
    // The unit pictures, for the pictures the tests grab.
    namespace fs = std::filesystem;
    fs::create_directories(m_folder.Path() / "pic");
    for (const auto& entry : fs::directory_iterator(fs::current_path() / "pic"))
      if (entry.path().extension() == ".bmp" && entry.path().filename().string().rfind("IDU_", 0) == 0)
        fs::copy_file(entry.path(), m_folder.Path() / "pic" / entry.path().filename());
  }
  // The limit rules of the demo data beside the program.
  void UseLimitRules() {
    namespace fs = std::filesystem;
    fs::copy_file(fs::current_path() / "Limit_Rule.json", m_folder.Path() / "Limit_Rule.json",
                  fs::copy_options::overwrite_existing);
  }
  // Three-pipe systems take the indoor series of the "Heat Recovery" family.
  void AllowThreePipeSeries() {
    Execute(L"update _INDEX set is_enable_connect_three_pipe_system = 'YES' where [_Contents] = 'Heat Recovery'");
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
  }
  void TearDown() override {
    m_pTree.reset();
    g_pDrawEquipmentEditor = nullptr;
    m_pEditor.reset();
    m_pProject.reset();
    ProductDbTest::TearDown();
  }

  // A system of the connect-pipe style ("Heat Pump" two-pipe, or "Heat
  // Recovery" three-pipe) shown by the piping editor.
  CUnitSystem& System(int nStyle = -1) {
    m_pTree = std::make_unique<PipingTree>(nStyle);
    CUnitSystem& system = m_pTree->m_system;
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
    if (m_pTree == nullptr) System();
    auto* pNode = new CInUnitMap();
    pNode->m_pOwnUnit = new CUnit();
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
    unit.ReadModelInfo();
    pNode->m_nNo = 1;
    if (pSlot == nullptr) {
      pSlot = &m_pTree->m_pOdu->NEXTEQUIPMENT;
      pHolder = m_pTree->m_pOdu;
    }
    return m_pTree->Put(*pSlot, pHolder, pNode);
  }

  // Runs the dialog modally over the node; each step sees the live dialog
  // and returns the button to press (0: none, the next step follows).
  INT_PTR Run(CInUnitMap* pNode, std::vector<std::function<INT_PTR(CEditInUnit&)>> steps,
              port::CScriptedResponder* pScript = nullptr) {
    std::unique_ptr<port::CScriptedResponder> own;
    if (pScript == nullptr) {
      own = std::make_unique<port::CScriptedResponder>();
      pScript = own.get();
    }
    for (auto& step : steps)
      pScript->OnDialog(IDD_EDIT_INUNIT, [step](port::CModalRequest& r) -> port::CModalReply {
        return step(*static_cast<CEditInUnit*>(r.pWnd));
      });
    CEditInUnit dlg(pNode, nullptr);
    return dlg.DoModal();
  }

  static CString Text(CWnd& dlg, int nID) {
    CString s;
    dlg.GetDlgItem(nID)->GetWindowText(s);
    return s;
  }
  // Replaces an edit's text as a user would: focus, clear, type.
  static void Enter(CWnd& dlg, int nID, const wchar_t* szText) {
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
    ASSERT_GE(nRow, 0) << "no row " << port::WideToMultiByte(szModel, CP_UTF8);
    dlg.m_ListUnit.EnsureVisible(nRow, FALSE);
    CRect rc;
    dlg.m_ListUnit.GetItemRect(nRow, &rc, LVIR_BOUNDS);
    const POINT pt{rc.left + 20, rc.CenterPoint().y};
    port::user::Mouse(&dlg.m_ListUnit, WM_LBUTTONDOWN, pt, MK_LBUTTON);
    port::user::Mouse(&dlg.m_ListUnit, WM_LBUTTONUP, pt, 0);
    if (bDouble) {
      port::user::Mouse(&dlg.m_ListUnit, WM_LBUTTONDBLCLK, pt, MK_LBUTTON);
      port::user::Mouse(&dlg.m_ListUnit, WM_LBUTTONUP, pt, 0);
    }
  }

  std::unique_ptr<CProject> m_pProject;
  std::unique_ptr<CDrawEquipmentEditor> m_pEditor;
  std::unique_ptr<PipingTree> m_pTree;
};


// The texts of the message boxes the script saw, in order.
std::vector<CString> Boxes(const port::CScriptedResponder& script) {
  std::vector<CString> texts;
  for (const port::CModalRequest& r : script.Shown())
    if (r.kind == port::ModalKind::MessageBox) texts.push_back(r.strText);
  return texts;
}

CString Key(const wchar_t* szKey) { return TranslateString(szKey); }

CString NotANumber(const wchar_t* szField) {
  CString s;
  s.Format(TranslateString(L"\"%s is not a number.\""), TranslateString(szField).GetString());
  return s;
}

TEST_F(IndoorDialogTest, ShowsTheNodeAndCancelLeavesIt) {
  CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"WAL-28");
  pNode->m_Coordinate.z = 2.5;
  pNode->m_pUnit->m_dbATH = 2.75;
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
              EXPECT_FALSE(dlg.GetDlgItem(IDC_INUNIT_BTN_DETAILED)->IsWindowVisible());
              EXPECT_FALSE(dlg.GetDlgItem(IDC_INUNIT_CHECK_MANUAL)->IsWindowVisible());
              EXPECT_FALSE(dlg.GetDlgItem(IDC_INUNIT_EDIT_PIPE)->IsWindowVisible());
              EXPECT_TRUE(testsupport::SavePicture(&dlg, "indoor_dialog_kw.png"));
              Enter(dlg, IDC_INUNIT_EDIT_NAME, L"Typed");
              return IDCANCEL;
            }}),
            IDCANCEL);
  EXPECT_EQ(m_pMain->m_nCurrentPage, 2);
  EXPECT_EQ(pNode->m_szNo, CString(L"IDU1"));  // the default name stays, the typed one does not
  EXPECT_EQ(pNode->m_pUnit->m_szModel, CString(L"WAL-28"));
  EXPECT_EQ(pNode->m_pUnit->m_dbATH, 2.75);
}

// One OK of the dialog: what the user does, the message it answers with (none:
// the dialog ends with OK) and what the node then holds.
struct OkCase {
  const char* name;
  std::function<CInUnitMap*()> setup;
  std::function<void(CEditInUnit&)> act;
  std::function<CString()> message;  // null: no message, the dialog closes
  std::function<void(CInUnitMap*)> check;
};

TEST_F(IndoorDialogTest, OkChecksThenWritesBack) {
  // A second series over the same model table, so that its list holds the
  // current model too.
  Execute(L"insert into _INDEX ([_TableName], [_ProductName], [_Contents], [_Refrigerant], [_Series], [_INOROUT], "
          L"[_STYLE], [idu_catalog], [FreshAirUnit]) values ('IDU_WALL', 'Wall mounted unit (new)', 'Heat Pump', "
          L"'R410A', 'VRF_2', 'IN', 'VRF', '2nd DC IDU', 'NO')");
  ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
  auto wall = [this](const wchar_t* szModel) { return [this, szModel] { return Indoor(L"Wall mounted unit", szModel); }; };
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
      p->m_bCheckOverrideProjectDesignPara = 1;
      p->m_pUnit->m_szCoolDBT = FtoText(dbDryC);
      p->m_pUnit->m_szCoolWBT = FtoText(dbWetC);
      return p;
    };
  };
  auto underBox = [this] {
    CUnitSystem& system = System();
    system.m_bIsMP4 = 1;
    CMP4Map* pBox = m_pTree->Put(m_pTree->m_pOdu->NEXTEQUIPMENT, m_pTree->m_pOdu, new CMP4Map());
    CInUnitMap* p = Indoor(L"Four-way cassette", L"CS4-56", &pBox->NEXTEQUIPMENT1, pBox);
    p->CreateDrawEntity();
    return p;
  };
  auto zone = [this](int nOthers) {
    return [this, nOthers] {
      CInUnitMap* p = Indoor(L"Wall mounted unit", L"WAL-28");
      p->m_nControlZoneNo = 5;
      for (int i = 0; i < nOthers; i++) m_pTree->Add(new CInUnitMap())->m_nControlZoneNo = 5;
      return p;
    };
  };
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
  auto text = [](const wchar_t* szKey) { return [szKey] { return Key(szKey); }; };

  const OkCase cases[] = {
      {"no row for the current model", wall(L"WAL-99"), nothing, text(L"\"Please select idu model.\""),
       model(L"WAL-99")},
      {"a chosen model is written with its capacities", wall(L"WAL-28"),
       [](CEditInUnit& dlg) { ClickModel(dlg, L"WAL-36"); }, nullptr,
       [](CInUnitMap* p) {
         EXPECT_EQ(p->m_pUnit->m_szModel, CString(L"WAL-36"));
         EXPECT_EQ(__tstof(p->m_pUnit->GetCoolCapacity()), 3.6);
         EXPECT_GT(p->m_pUnit->m_dbATH, 3.0);
         EXPECT_GT(p->m_pUnit->m_dbAHC, 3.0);
       }},
      {"no model chosen: the record keeps its capacities",
       [this] {
         CInUnitMap* p = Indoor(L"Wall mounted unit", L"WAL-28");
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
         p->m_nControlZoneNo = 2;
         for (int i = 0; i < 16; i++) m_pTree->Add(new CInUnitMap())->m_nControlZoneNo = 5;
         return p;
       },
       [](CEditInUnit& dlg) { Enter(dlg, IDC_INUNIT_COMBO_ZONE, L"5"); }, text(L"\"The max IDU quantity is 16.\""),
       [](CInUnitMap* p) { EXPECT_EQ(p->m_nControlZoneNo, 2); }},
      {"a group number that is not a number", wall(L"WAL-28"),
       [](CEditInUnit& dlg) { Enter(dlg, IDC_INUNIT_COMBO_ZONE, L"abc"); },
       [] { return NotANumber(L"Group Control No."); },
       [](CInUnitMap* p) {
         EXPECT_EQ(p->m_nControlZoneNo, 1);
         EXPECT_EQ(p->m_bSelectByRTC, 0);
       }},
      {"a group number of 20 digits", wall(L"WAL-28"),
       [](CEditInUnit& dlg) { Enter(dlg, IDC_INUNIT_COMBO_ZONE, L"12345678901234567890"); },
       [] { return NotANumber(L"Group Control No."); }, [](CInUnitMap* p) { EXPECT_EQ(p->m_nControlZoneNo, 1); }},
      {"a height that is not a number", wall(L"WAL-28"),
       [](CEditInUnit& dlg) { Enter(dlg, IDC_INUNIT_EDIT_HEIGHT, L"high"); },
       [] { return NotANumber(L"IDU height"); }, [](CInUnitMap* p) { EXPECT_EQ(p->m_Coordinate.z, 0); }},
      {"a series chosen without a model of it",
       wall(L"WAL-28"),
       [](CEditInUnit& dlg) {
         const int nIndex = dlg.m_cbSeries.FindStringExact(-1, L"Wall mounted unit (new)");
         ASSERT_GE(nIndex, 0);
         port::user::SelectItem(&dlg.m_cbSeries, nIndex);
         EXPECT_GE(RowOf(dlg, L"WAL-28"), 0);  // the other series lists the current model too
         Enter(dlg, IDC_INUNIT_EDIT_NAME, L"Lost name");
       },
       text(L"\"Please select idu model.\""),
       [](CInUnitMap* p) {
         EXPECT_EQ(p->m_pUnit->m_szProductName, CString(L"Wall mounted unit"));
         EXPECT_EQ(p->m_szNo, CString(L"IDU1"));
       }},
  };
  for (const OkCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_pTree.reset();
    CInUnitMap* pNode = c.setup();
    port::CScriptedResponder script;
    CString szExpected = c.message ? c.message() : CString();
    script.OnDialog(IDD_EDIT_INUNIT, [&](port::CModalRequest& r) -> port::CModalReply {
      c.act(*static_cast<CEditInUnit*>(r.pWnd));
      return IDOK;
    });
    if (c.message) {
      script.OnMessageBox(IDOK);
      script.OnDialog(IDD_EDIT_INUNIT, IDCANCEL);  // the dialog is still open
    }
    CEditInUnit dlg(pNode, nullptr);
    EXPECT_EQ(dlg.DoModal(), c.message ? IDCANCEL : IDOK);
    const std::vector<CString> boxes = Boxes(script);
    if (c.message) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], szExpected);
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    c.check(pNode);
  }
}

TEST_F(IndoorDialogTest, WithSelectionByRoomsOkWritesTheUnitButNotItsModel) {
  m_pProject->m_nSelection = 0;
  CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"WAL-28");
  const CString szCapacity = pNode->m_pUnit->GetCoolCapacity();
  port::CScriptedResponder script;
  script.OnDialog(IDD_EDIT_INUNIT, [&](port::CModalRequest& r) -> port::CModalReply {
    auto& dlg = *static_cast<CEditInUnit*>(r.pWnd);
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
  EXPECT_LT(__tstof(pNode->m_pUnit->GetCoolCapacity()), __tstof(szCapacity) + 1e-9);  // WAL-28's, at its fan speed
}

TEST_F(IndoorDialogTest, AnUntouchedHeightIsNotRoundedByOk) {
  const struct {
    int nLength;
    const wchar_t* szTyped;
    double dbTypedMetres;
  } cases[] = {{1, L"3.25", 3.25}, {0, L"10", 3.048}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nLength);
    m_pProject->m_nUnit_Length = c.nLength;
    m_pTree.reset();
    CInUnitMap* pNode = Indoor(L"Wall mounted unit", L"WAL-28");
    pNode->m_Coordinate.z = 3.0;
    for (int nRound = 0; nRound < 2; nRound++) {
      EXPECT_EQ(Run(pNode, {[&](CEditInUnit& dlg) {
                  EXPECT_EQ(Text(dlg, IDC_INUNIT_EDIT_HEIGHT), c.nLength == 1 ? CString(L"3.0") : CString(L"9.8"));
                  return IDOK;
                }}),
                IDOK);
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
  Execute(L"insert into _INDEX ([_TableName], [_ProductName], [_Contents], [_Refrigerant], [_Series], [_INOROUT], "
          L"[_STYLE], [idu_catalog], [FreshAirUnit], [is_enable_connect_three_pipe_system]) values ('IDU_FAU', "
          L"'Fresh air processing unit', 'Heat Recovery', 'R410A', 'VRF_3', 'IN', 'VRF', 'DC IDU', 'NO', 'YES')");
  ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
  CString szLimit;
  szLimit.Format(L"%s %s %s.", Key(L"\"For three pipe series, the IDU max capacity can not exceed\"").GetString(),
                 L"16.00", L" kW");  // two blanks before the unit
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
    std::filesystem::remove(m_folder.Path() / "Limit_Rule.json");
    if (c.bRules) UseLimitRules();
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

}  // namespace
