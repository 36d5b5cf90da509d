// What a person chooses on the controller page, and the steps they have
// passed, survive the file: the demo project in a running main window, two
// units put into one control zone in their dialog, then the controller page's
// own grids and dialogs (central controllers and gateways ticked, unticked and
// quantities typed; the units' controllers chosen in the chooser, a zone's
// group controller, a copy to another unit), the page left and shown again
// and a gateway's note read, Next to the results and Save.
// The file is opened into a fresh project, and by a fresh main window as the
// host opens it (the main menu's Open and the start window's): the project
// holds the same choices, the page shows the same rows and ticks; after the
// main menu's Open the steps keep their marks and RESULT goes to the results
// without a word, after the start window's the steps are walked again.
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ControllersRes.h"
#include "CopyControlDlg.h"
#include "DrawEquipmentEditor.h"
#include "DrawingDlg.h"
#include "EditInUnit.h"
#include "ElectricSelectionDlg.h"
#include "EquipmentSymbols.h"
#include "GridCtrl.h"
#include "GridListCtrlEx.h"
#include "InUnitMap.h"
#include "MainWindowFixture.h"
#include "PagesRes.h"
#include "PipeEditorRes.h"
#include "ProductDb.h"
#include "RoundTripFixture.h"
#include "StartWindow.h"
#include "UnitSystem.h"
#include "WireControllerDlg.h"
#include "port/responder.h"
#include "testsupport/Pictures.h"
#include "testsupport/Text.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Utf8;

std::string Name(const CString& szPath) {
  const std::string s = Utf8(szPath);
  return s.substr(s.find_last_of("\\/") + 1);
}

// One grid cell as the page shows it: its picture's file name (in lower
// case: the page names the tick pictures in both cases), else its text.
std::string Cell(CGridCtrl& grid, int nRow, int nCol) {
  CString szPicture = grid.GetItemPicture(nRow, nCol);
  szPicture.MakeLower();
  return szPicture.IsEmpty() ? Utf8(grid.GetItemText(nRow, nCol)) : "[" + Name(szPicture) + "]";
}

std::string Rows(CGridCtrl& grid, std::initializer_list<int> columns) {
  std::ostringstream s;
  for (int r = 1; r < grid.GetRowCount(); r++) {
    s << (grid.GetRowHeight(r) == 0 ? " hidden" : " row");
    for (int c : columns) s << " | " << Cell(grid, r, c);
    s << "\n";
  }
  return s.str();
}

// The three grids of the page, row by row.
std::string DescribePage(CElectricSelectionDlg& page) {
  return "units\n" + Rows(page.m_Grid, {1, 2, 3, 5, 6, 7, 8, 9, 10, 11}) + "central\n" +
         Rows(page.m_CenGrid, {0, 2, 3}) + "gateways\n" + Rows(page.m_NetGrid, {0, 2, 3});
}

std::string Entries(const HArrayController& list) {
  std::string s;
  for (const HController& c : list)
    s += " " + Utf8(c.m_szModel) + "#" + std::to_string(c.m_nNum) + "/" + std::to_string(c.m_nType) +
         (c.m_bCheck ? "" : "-") + (c.m_bIsStandard ? "s" : "");
  return s;
}

// A unit's own controller list: model, drawn flag and quantity of each.
std::string OwnEntries(const CArray<Controller, const Controller&>& list) {
  std::string s;
  for (const Controller& c : list)
    s += " " + Utf8(c.m_szControlModel) + "/" + std::to_string(c.m_bDrawControlModel) + "#" + std::to_string(c.m_nNum);
  return s;
}

// Every controller choice the project holds, and its step marks.
std::string DescribeChoices(CProject& p) {
  std::ostringstream s;
  s << "marks " << p.m_bPipeDraw << p.m_bControlSelct << p.m_bElectricDraw << p.m_bResult << p.m_bEnd << "\n";
  s << "central" << Entries(p.m_CenterControlGroup.m_ArrayController) << "\n";
  for (CUnitSystem* pSystem : p.m_ArrayUnitSystem)
    for (CEquipmentMap* pNode : pSystem->m_EquipmentAr)
      if (auto* pUnit = dynamic_cast<CInUnitMap*>(pNode); pUnit != nullptr && pNode->getType() == EQUIPMENT_IN)
        s << Utf8(pSystem->GetSystemName()) << " " << Utf8(pUnit->m_szNo) << " zone " << pUnit->m_nControlZoneNo
          << " legacy " << Utf8(pUnit->m_szControlModel) << "/" << pUnit->m_bDrawControlModel << " default "
          << pUnit->m_bIsSetedDefaultStandardControl << " group" << Entries(pUnit->m_ArrayGroupController)
          << " standard" << Entries(pUnit->m_ArrayStandardController) << " own" << OwnEntries(pUnit->ControllAr)
          << "\n";
  return s.str();
}

// The marks of the main window: its step flags and whether the steps'
// buttons can be pressed.
std::string DescribeMarks(CMProjectDlg& main) {
  std::ostringstream s;
  s << "flags " << main.m_bPipeDraw << main.m_bControlSelct << main.m_bElectricDraw << main.m_bResult << " buttons "
    << main.m_btnController.IsWindowEnabled() << main.m_btnWiring.IsWindowEnabled()
    << main.m_btnResult.IsWindowEnabled();
  return s.str();
}

int ListRowOf(CListCtrl* pList, const CString& szText) {
  for (int i = 0; i < pList->GetItemCount(); i++)
    if (pList->GetItemText(i, 0) == szText) return i;
  ADD_FAILURE() << "the list offers no " << Utf8(szText);
  return -1;
}

// What the script was shown besides the main window.
std::string Boxes(const port::CScriptedResponder& script) {
  std::string s;
  for (const port::CModalRequest& r : script.Shown())
    if (r.nIDTemplate != IDD_MPROJECT) s += Utf8(r.strCaption) + ": " + Utf8(r.strText) + "\n";
  return s;
}

class ControllerRoundTripTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    fs::create_directory_symlink(fs::current_path() / "pic", m_folder.Path() / "pic");
    m_file = m_folder.Win("Choices.vrf");
    m_host.onSave = [this] {
      return LRESULT(g_pProject->SaveProjectToFile(g_pProject->m_szProjectFilePath) == 1 ? 1 : 0);
    };
    // The host's open: the file read through the model's reader, with the
    // product tables of the open read once.
    m_host.onOpen = [this] {
      const CProductTableRun tables;
      return LRESULT(g_pProject->OpenProjectData(m_file) == 1 ? 1 : 0);
    };
  }

  CElectricSelectionDlg& Page(CMProjectDlg& main) { return *main.m_pControllerPage; }

  // The unit's dialog, opened by a double click on its symbol on the piping
  // page: the zone typed, OK.
  void PutIntoZone(CMProjectDlg& main, CInUnitMap* pUnit, int nZone) {
    CDrawEquipmentEditor* pEditor = main.m_pDrawingPage->GetEditor();
    DoubleClickEditor(pEditor, SymbolCentre(pEditor, pUnit));
    auto* pSymbol = dynamic_cast<CDrawInMap*>(TranslateDiagramEntity(pUnit));
    ASSERT_NE(pSymbol, nullptr);
    ASSERT_NE(pSymbol->m_pDlg, nullptr);
    ASSERT_TRUE(pSymbol->m_pDlg->IsWindowVisible());
    CWnd* pZone = pSymbol->m_pDlg->GetDlgItem(IDC_INUNIT_COMBO_ZONE);
    port::user::SetFocus(pZone);
    pZone->SetWindowText(L"");
    port::user::Type(pZone, std::to_wstring(nZone).c_str());
    port::user::Click(pSymbol->m_pDlg->GetDlgItem(IDOK));
    EXPECT_EQ(pUnit->m_nControlZoneNo, nZone);
  }

  // The chooser of a unit's row opened by a double click on the column of a
  // kind; the models ticked, OK.
  void Choose(CMProjectDlg& main, const CString& szUnit, int nCol, std::vector<const wchar_t*> models) {
    CGridCtrl& grid = Page(main).m_Grid;
    port::CScriptedResponder script;
    script.OnDialog(IDD_WIRE_CONTROLLER, [&](port::CModalRequest& r) {
      auto* pList = static_cast<CListCtrl*>(r.pWnd->GetDlgItem(IDC_LIST_WIRE_CONTROLLER));
      for (const wchar_t* szModel : models) EXPECT_TRUE(port::user::ClickCheckBox(pList, ListRowOf(pList, szModel)));
      return IDOK;
    });
    DoubleClickCell(grid, RowOf(grid, 3, szUnit), nCol);
    EXPECT_EQ(script.Pending(), 0u) << Utf8(szUnit) << " column " << nCol;
  }

  // The person's choices on the page, from the demo's own (its central
  // controller ticked, every unit with its default wired controller).
  void MakeChoices(CMProjectDlg& main) {
    CElectricSelectionDlg& page = Page(main);
    CGridCtrl& cen = page.m_CenGrid;
    CGridCtrl& net = page.m_NetGrid;
    const int nCcm = RowOf(cen, 2, L"CCM-64"), nGateway = RowOf(net, 2, L"GTW-128");
    // The central controller unticked and ticked again brings its gateway;
    // the gateway's quantity typed 0 (none), 3 central controllers typed; a
    // second gateway ticked and unticked.
    ASSERT_TRUE(port::user::ClickCell(&cen, nCcm, 0));
    ASSERT_TRUE(port::user::ClickCell(&cen, nCcm, 0));
    EXPECT_EQ(Cell(net, nGateway, 0), "[check.bmp]");
    TypeQuantity(net, nGateway, L"0");
    EXPECT_EQ(Cell(net, nGateway, 0), "[uncheck.bmp]");
    TypeQuantity(cen, nCcm, L"3");
    const int nSecond = RowOf(net, 2, L"GTW-16");
    ASSERT_TRUE(port::user::ClickCell(&net, nSecond, 0));
    ASSERT_TRUE(port::user::ClickCell(&net, nSecond, 0));
    // The units' own controllers: a wired one added beside the default, a
    // wireless one, an accessory; the zone's group controller.
    Choose(main, L"1001", 10, {L"NTA-2"});
    Choose(main, L"2001", 9, {L"IRC-10"});
    Choose(main, L"2001", 11, {L"ACC-01"});
    Choose(main, L"1002", 7, {L"GRC-26"});
    // 2001's wireless controller copied to 2005 (IDU8; the wired and accessory kinds unticked).
    CGridCtrl& grid = page.m_Grid;
    port::CScriptedResponder script;
    script.OnPopupMenu(ID_UNITGRID_COPY_TO);
    script.OnDialog(IDD_COPY_CONTROL, [&](port::CModalRequest& r) {
      auto* pList = static_cast<CListCtrl*>(r.pWnd->GetDlgItem(IDC_LIST_COPY_UNITS));
      int nTarget = -1;
      for (int i = 0; i < pList->GetItemCount(); i++)
        if (pList->GetItemText(i, 1).Right(5) == L"-IDU8") nTarget = i;
      EXPECT_TRUE(port::user::SelectItem(pList, nTarget));
      port::user::Click(r.pWnd->GetDlgItem(IDC_CHECK_VXK));
      port::user::Click(r.pWnd->GetDlgItem(IDC_CHECK_ASSY));
      port::user::Click(r.pWnd->GetDlgItem(IDC_BUTTON_COPY));
      return 0;
    });
    const int nSource = RowOf(grid, 3, L"2001");
    ASSERT_TRUE(port::user::ClickCell(&grid, nSource, 3));
    CRect rc;
    ASSERT_TRUE(grid.GetCellRect(nSource, 3, &rc));
    port::user::Mouse(&grid, WM_RBUTTONDOWN, POINT{rc.CenterPoint().x, rc.CenterPoint().y}, MK_RBUTTON);
    port::user::Mouse(&grid, WM_RBUTTONUP, POINT{rc.CenterPoint().x, rc.CenterPoint().y});
    EXPECT_EQ(script.Pending(), 0u);
  }

  // The page left and shown again: the gateway's note read by a double
  // click on it leaves the gateway as it shows.
  void ReadGatewayNote(CMProjectDlg& main) {
    NextTo(main, 4);
    main.OnButtonController();
    ASSERT_EQ(main.m_nCurrentPage, 3);
    CGridCtrl& net = Page(main).m_NetGrid;
    const int nGateway = RowOf(net, 2, L"GTW-128");
    EXPECT_EQ(Cell(net, nGateway, 0), "[uncheck.bmp]");
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    DoubleClickCell(net, nGateway, 5);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(Cell(net, nGateway, 0), "[uncheck.bmp]");
  }

  // Next from the page shown to the results page; the notices answered.
  void NextTo(CMProjectDlg& main, int nPage) {
    port::CScriptedResponder script;
    for (int i = 0; i < 6 && main.m_nCurrentPage != nPage; i++) {
      script.OnMessageBox(IDOK);
      main.OnButtonNext();
      script.Clear();
    }
    ASSERT_EQ(main.m_nCurrentPage, nPage);
  }

  CString m_file;
};

TEST_F(ControllerRoundTripTest, EveryChoiceOfThePageAndTheStepMarksComeBack) {
  std::string choices, page, marks;
  port::CScriptedResponder none;
  RunMain(none, [&](CMProjectDlg& main) {
    main.MoveWindow(0, 0, 1280, 800);
    ShowDemoProject(main);
    g_pProject->m_szProjectFilePath = m_file;
    main.OnButtonDraw();
    ASSERT_EQ(main.m_nCurrentPage, 2);
    // 1002 and 1003 of System1 (shown first) share zone 5.
    std::vector<CInUnitMap*> units;
    for (CEquipmentMap* pNode : g_pProject->m_ArrayUnitSystem[0]->m_EquipmentAr)
      if (pNode->getType() == EQUIPMENT_IN) units.push_back(static_cast<CInUnitMap*>(pNode));
    ASSERT_EQ(units.size(), 3u);
    PutIntoZone(main, units[1], 5);
    PutIntoZone(main, units[2], 5);
    NextTo(main, 3);
    MakeChoices(main);
    EXPECT_TRUE(testsupport::SavePicture(&main, "controller_choices.png"));
    ReadGatewayNote(main);
    NextTo(main, 5);
    main.OnMenuSave();
    ASSERT_EQ(m_host.nSaves, 1);
    choices = DescribeChoices(*g_pProject);
    marks = DescribeMarks(main);
    main.OnButtonController();
    ASSERT_EQ(main.m_nCurrentPage, 3);
    page = DescribePage(Page(main));
  });
  EXPECT_EQ(Boxes(none), "");
  // What was chosen, as the project held it at the save.
  EXPECT_NE(choices.find("central CCM-64#3/2\n"), std::string::npos) << choices;
  EXPECT_NE(choices.find("System1 IDU2 zone 5"), std::string::npos) << choices;
  EXPECT_NE(choices.find("NTA-2#1/1"), std::string::npos) << choices;
  EXPECT_NE(choices.find("GRC-26#1/4"), std::string::npos) << choices;
  EXPECT_NE(choices.find(" own WRC-10/1#1\n"), std::string::npos) << choices;  // the default the page gave
  EXPECT_EQ(choices.find("GTW-128"), std::string::npos) << choices;
  EXPECT_EQ(marks, "flags 1111 buttons 111");

  // Into a fresh project, as the model reads it.
  {
    CProject* pBefore = g_pProject;
    CProject fresh;
    ASSERT_EQ(fresh.OpenProjectData(m_file), 1);
    EXPECT_EQ(DescribeChoices(fresh), choices);
    g_pProject = pBefore;
  }

  // A fresh main window, the file opened through the main menu (the same
  // marks; RESULT goes to the results) and through the start window; the
  // page shows the same rows.
  for (const bool bStartWindow : {false, true}) {
    SCOPED_TRACE(bStartWindow ? "the start window's Open" : "the main menu's Open");
    m_pProject = std::make_unique<CProject>();
    port::CScriptedResponder script;
    RunMain(script, [&](CMProjectDlg& main) {
      main.MoveWindow(0, 0, 1280, 800);
      if (bStartWindow) {
        COpenDialog start(&main);
        ASSERT_TRUE(start.CreateOver(&main));
        start.ShowWindow(SW_SHOW);
        port::user::Click(start.GetDlgItem(IDC_START_OPEN));
      } else {
        main.ShowAllBtn(1);
        main.OnMenuOpen();
      }
      ASSERT_EQ(m_host.nOpens, 1);
      EXPECT_EQ(DescribeChoices(*g_pProject), choices);
      if (bStartWindow) {
        // The start window's Open takes the person through the pages again:
        // the controller, wiring and result steps start unmarked, and NEXT
        // reaches each with the choices the file holds.
        EXPECT_EQ(DescribeMarks(main).substr(0, 10), "flags 1000");
        NextTo(main, 3);
        EXPECT_EQ(DescribePage(Page(main)), page);
        NextTo(main, 5);
      } else {
        EXPECT_EQ(DescribeMarks(main), marks);
        main.OnButtonResult();
        EXPECT_EQ(main.m_nCurrentPage, 5);
      }
      main.OnButtonController();
      ASSERT_EQ(main.m_nCurrentPage, 3);
      EXPECT_EQ(DescribePage(Page(main)), page);
      EXPECT_TRUE(testsupport::SavePicture(&main, bStartWindow ? "controller_reopened_start.png" : "controller_reopened.png"));
    });
    EXPECT_EQ(Boxes(script), "");
    m_host.nOpens = 0;
  }
}

// Return in a quantity cell being typed into takes what was typed, as a click
// elsewhere does, and goes no further: the page stays, nothing else is asked.
TEST_F(ControllerRoundTripTest, ReturnInAQuantityCellTakesIt) {
  port::CScriptedResponder none;
  RunMain(none, [&](CMProjectDlg& main) {
    main.MoveWindow(0, 0, 1280, 800);
    ShowDemoProject(main);
    NextTo(main, 3);
    CGridCtrl& cen = Page(main).m_CenGrid;
    const int nCcm = RowOf(cen, 2, L"CCM-64");
    DoubleClickCell(cen, nCcm, 3);
    CWnd* pEdit = cen.GetDlgItem(IDC_INPLACE_CONTROL);
    ASSERT_NE(pEdit, nullptr);
    ASSERT_TRUE(pEdit->IsWindowVisible());
    pEdit->SetWindowText(L"");
    port::user::Type(pEdit, L"4");
    port::user::Key(pEdit, VK_RETURN);
    EXPECT_FALSE(cen.IsEditing());
    EXPECT_EQ(Cell(cen, nCcm, 3), "4");
    EXPECT_EQ(Cell(cen, nCcm, 0), "[check.bmp]");
    EXPECT_EQ(main.m_nCurrentPage, 3);
    EXPECT_NE(DescribeChoices(*g_pProject).find("central CCM-64#4/2\n"), std::string::npos)
        << DescribeChoices(*g_pProject);
  });
  EXPECT_EQ(Boxes(none), "");
}

}  // namespace
