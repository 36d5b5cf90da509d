// The controller page with its window, over the demo database: its layout,
// the rebuild whenever it is shown, and its keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ControlPicListDlg.h"
#include "ControllerPicture.h"
#include "CorselModule.h"
#include "ControllerFixtures.h"
#include "NumberFieldCases.h"
#include "DrawingDlg.h"
#include "ElectricSelectionDlg.h"
#include "MainWinRes.h"
#include "MyDialog.h"
#include "WireControllerDlg.h"
#include "CenterControllerDlg.h"
#include "port/responder.h"
#include "testsupport/Pictures.h"
#include "testsupport/Text.h"

namespace {

bool IsChecked(CGridCtrl& grid, int nRow) {
  const CString szFile = grid.GetItemPicture(nRow, 0);
  return szFile.Mid(szFile.ReverseFind(L'\\') + 1).CompareNoCase(L"check.bmp") == 0;
}

class ControllerPageTest : public ControllerDbTest {
 protected:
  void SetUp() override {
    ControllerDbTest::SetUp();
    CopyPictures({"Check.bmp", "unCheck.bmp", "CCM.bmp", "GTW.bmp", "GTW_LINK.bmp", "CCM_LINK.bmp"});
    ASSERT_TRUE(m_host.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1100, 600), nullptr, 0));
    ASSERT_TRUE(m_pPage->Create(IDD_ELECTRIC_SELECTION, &m_host));
    m_pPage->MoveWindow(0, 0, 1100, 600);
    g_pDrawingDlg = &m_drawing;
  }
  void TearDown() override {
    g_pDrawingDlg = nullptr;
    g_pJsonConfig = nullptr;
    if (m_pPage && m_pPage->GetSafeHwnd()) m_pPage->DestroyWindow();
    m_host.DestroyWindow();
    m_pProject.reset();
    ControllerDbTest::TearDown();
  }
  CProject& Project() {
    if (!m_pProject) m_pProject = std::make_unique<CProject>();
    return *m_pProject;
  }
  // Shows the page as the main window does (hidden first, then shown).
  void Show() {
    m_pPage->ShowWindow(SW_HIDE);
    m_pPage->ShowWindow(SW_SHOW);
  }
  CRect RectOf(CWnd& wnd) {
    CRect rc;
    wnd.GetWindowRect(&rc);
    m_pPage->ScreenToClient(&rc);
    return rc;
  }
  CRect RectOf(int nID) { return RectOf(*m_pPage->GetDlgItem(nID)); }
  CGridCtrl& Grid() { return m_pPage->m_Grid; }

  CWnd m_host;
  CDrawingDlg m_drawing;
  std::unique_ptr<CProject> m_pProject;
};

// The areas follow the client rectangle; the note takes the bottom of the
// indoor-unit area only while its switch is on.
TEST_F(ControllerPageTest, LayoutFollowsTheClientSizeWithAndWithoutTheNote) {
  JsonkitConfig config(m_folder.Win("config.json"));
  for (bool bNote : {false, true}) {
    g_pJsonConfig = &config;
    config.setValue("config", "is_enable_notice_electric_select_dialog", bNote);
    m_pPage->MoveWindow(0, 0, 1000, 500);
    m_pPage->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1000, 500));
    const CRect C(0, 0, 1000, 500);
    EXPECT_EQ(RectOf(IDC_GROUP_CONTROLLER_SELECTION), CRect(0, 0, 495, 500)) << bNote;
    // Below the group's title, the line that tells how a controller is
    // chosen; the grid below it.
    EXPECT_EQ(RectOf(IDC_STATIC_CONTROLLER_HINT), CRect(8, 26, 487, 44));
    CRect I(8, 48, 487, 492);
    CWnd* pNote = m_pPage->GetDlgItem(IDC_STATIC_CONTROLLER_NOTE);
    EXPECT_EQ((pNote->GetStyle() & WS_VISIBLE) != 0, bNote);
    if (bNote) {
      EXPECT_EQ(RectOf(*pNote), CRect(8, 397, 487, 492));
      I.bottom -= 100;
    }
    EXPECT_EQ(RectOf(Grid()), I) << bNote;
    // Right column from x 497: the central band to cy - 5, split at its centre.
    const int X = 497, mx = (X + 1000) / 2;
    EXPECT_EQ(RectOf(IDC_GROUP_ZPN_NETWORK), CRect(X, 0, mx - 5, 245));
    const CRect G(X + 8, 30, mx - 13, 237);
    EXPECT_EQ(RectOf(m_pPage->m_CenGrid), G);
    EXPECT_EQ(RectOf(m_pPage->m_TreeList), G);
    EXPECT_EQ(RectOf(m_pPage->m_PicGrid1), CRect(mx + 13, 15, 992, 237));
    EXPECT_EQ(RectOf(IDC_GROUP_BMS_SYSTEM), CRect(X, G.bottom + 10, mx - 5, 500));
    EXPECT_EQ(RectOf(m_pPage->m_NetGrid), CRect(X + 8, G.bottom + 40, mx - 13, 492));
    EXPECT_EQ(RectOf(m_pPage->m_PicGrid2), CRect(mx + 13, G.bottom + 25, 992, 492));
    EXPECT_FALSE(m_pPage->GetDlgItem(IDC_STATIC_ZPN_PICTURE)->GetStyle() & WS_VISIBLE);
    (void)C;
  }
}

// A mixed project shows the central and BMS grids with the project's choice;
// an all-Brio one shows the group tree.
TEST_F(ControllerPageTest, ShowingRebuildsTheGridsForMixedAndAllBrioProjects) {
  CProject& project = Project();
  AddSystem(project, L"S1", SeriesKind::Recovery, {L"HRX-224"}, 2);
  ASSERT_GT(Catalogue().m_ZPNArray.GetSize(), 0);
  const CString szCentral = Catalogue().m_ZPNArray[0].m_szModel;
  HController entry;
  entry.m_szModel = szCentral;
  entry.m_nNum = 3;
  entry.m_bCheck = true;
  project.m_CenterControlGroup.m_ArrayController.Add(entry);
  Show();
  EXPECT_TRUE(m_pPage->m_CenGrid.IsWindowVisible());
  EXPECT_TRUE(m_pPage->m_NetGrid.IsWindowVisible());
  EXPECT_FALSE(m_pPage->m_TreeList.IsWindowVisible());
  EXPECT_EQ(Grid().GetRowCount(), 3);
  EXPECT_EQ(Grid().GetItemText(1, 2), L"S1");
  EXPECT_EQ(Grid().GetItemText(0, 7), L"GC");
  EXPECT_EQ(m_pPage->m_CenGrid.GetRowCount(), 1 + Catalogue().m_ZPNArray.GetSize());
  EXPECT_EQ(m_pPage->m_CenGrid.GetItemText(1, 2), szCentral);
  EXPECT_EQ(m_pPage->m_CenGrid.GetItemText(1, 3), L"3");
  EXPECT_TRUE(IsChecked(m_pPage->m_CenGrid, 1));
  EXPECT_FALSE(IsChecked(m_pPage->m_CenGrid, 2));
  EXPECT_FALSE(m_pPage->m_CenGrid.GetItemState(1, 3) & GVIS_READONLY);
  EXPECT_TRUE(testsupport::SavePicture(m_pPage.get(), "controller-page-mixed.png"));

  // The same page for a project of Brio systems only: the choice of the grids
  // does not belong there and the tree takes their place.
  // The central choice the catalogue still holds does not fit there: shown
  // without the main window's question, the page asks before it deletes it.
  m_pProject.reset();
  CProject& brio = Project();
  AddSystem(brio, L"B1", SeriesKind::Brio, {L"HPX-224"}, 1);
  {
    port::CScriptedResponder script;
    script.OnMessageBox(IDYES);
    Show();
    EXPECT_EQ(script.Pending(), 0u) << "the page deleted the central choice without asking";
  }
  EXPECT_FALSE(m_pPage->m_CenGrid.IsWindowVisible());
  EXPECT_FALSE(m_pPage->m_NetGrid.IsWindowVisible());
  EXPECT_TRUE(m_pPage->m_TreeList.IsWindowVisible());
  EXPECT_FALSE(m_pPage->GetDlgItem(IDC_STATIC_CONTROLLER_NOTE)->IsWindowVisible());
  EXPECT_EQ(Grid().GetRowCount(), 2);
}

// A page shown (without the main window's question) where choices no longer
// fit: a project of Brio systems only whose catalogue still holds a central
// choice of the grids. The page asks first: No keeps every choice, the unit's
// wireless remote controllers and the central one; Yes deletes them.
TEST_F(ControllerPageTest, AShowingThatWouldDeleteChoicesAsksFirst) {
  const struct Case {
    const char* what;
    INT_PTR nAnswer;
    bool bKept;
  } cases[] = {{"No", IDNO, true}, {"Yes", IDYES, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_pProject.reset();
    CProject& brio = Project();
    CUnitSystem* pSystem = AddSystem(brio, L"B1", SeriesKind::Brio, {L"HPX-224"}, 1);
    CInUnitMap* pUnit = nullptr;
    for (CEquipmentMap* pNode : pSystem->m_EquipmentAr)
      if (pNode->getType() == EQUIPMENT_IN) pUnit = static_cast<CInUnitMap*>(pNode);
    ASSERT_NE(pUnit, nullptr);
    HController wireless;
    wireless.m_szModel = L"IRC-20";
    wireless.m_nNum = 2;
    wireless.m_nType = 0;
    wireless.m_bCheck = true;
    pUnit->m_ArrayStandardController.Add(wireless);
    CControlStyle central = Catalogue().GetControlStyle(L"CCM-64");
    ASSERT_EQ(central.m_szModel, CString(L"CCM-64"));
    central.m_bSelect = 1;
    central.m_nNum = 1;
    Catalogue().SetAt(central);
    port::CScriptedResponder script;
    script.OnMessageBox(c.nAnswer);
    Show();
    EXPECT_EQ(script.Pending(), 0u) << "nothing was asked";
    CString szModel;
    EXPECT_EQ(pUnit->m_ArrayStandardController.GetTypeQuantity(0, szModel), c.bKept ? 2 : 0);
    const CControlStyle after = Catalogue().GetControlStyle(L"CCM-64");
    EXPECT_EQ(after.m_bSelect != 0 && after.m_nNum > 0, c.bKept);
  }
}

// A catalogue changed (a project read) shows in the central grid at once on
// the page on screen, and on a hidden page when it shows; a hidden page that
// its showing would not rebuild (no project) fills the grid at once.
TEST_F(ControllerPageTest, ACatalogueChangeShowsInTheCentralGridNowOrWhenThePageShows) {
  CProject& project = Project();
  AddSystem(project, L"S1", SeriesKind::Recovery, {L"HRX-224"}, 2);
  ASSERT_GT(Catalogue().m_ZPNArray.GetSize(), 0);
  const CString szCentral = Catalogue().m_ZPNArray[0].m_szModel;
  const auto choose = [&](int nNum) {
    CControlStyle style = Catalogue().GetControlStyle(szCentral);
    style.m_bSelect = nNum > 0;
    style.m_nNum = nNum;
    Catalogue().SetAt(style);
  };
  Show();
  choose(2);
  m_pPage->RefreshCentralGrids();
  EXPECT_EQ(m_pPage->m_CenGrid.GetItemText(1, 3), L"2");
  EXPECT_TRUE(IsChecked(m_pPage->m_CenGrid, 1));

  m_pPage->ShowWindow(SW_HIDE);
  choose(4);
  m_pPage->RefreshCentralGrids();
  m_pPage->ShowWindow(SW_SHOW);
  EXPECT_EQ(m_pPage->m_CenGrid.GetItemText(1, 3), L"4");
  EXPECT_TRUE(IsChecked(m_pPage->m_CenGrid, 1));

  m_pPage->ShowWindow(SW_HIDE);
  m_pProject.reset();
  choose(0);
  m_pPage->RefreshCentralGrids();
  EXPECT_EQ(m_pPage->m_CenGrid.GetItemText(1, 3), L"0");
  EXPECT_FALSE(IsChecked(m_pPage->m_CenGrid, 1));
}

// Without a piping page or a project, showing rebuilds nothing; a project
// without systems leaves the header row alone.
// The unit grid's pictures: a unit's picture and a single controller's show
// in every row that names them; a missing file leaves each such row's text
// (blank, or the quantity), and shows at the next showing once it is there.
TEST_F(ControllerPageTest, UnitGridPicturesShowInEveryRowOnceTheirFilesAreThere) {
  CProject& project = Project();
  CUnitSystem* pSystem = AddSystem(project, L"S1", SeriesKind::Recovery, {L"HRX-224"}, 3);
  for (CInUnitMap* pUnit : Indoors(*pSystem)) pUnit->m_ArrayStandardController.Add(Entry(L"WRC-30", 1, 1));
  const struct {
    int nCol;
    const char* szFile;
    const wchar_t* szTextWithout;
  } cells[] = {{4, "IDU_WALL.bmp", L""}, {10, "WRC.bmp", L"1"}};
  for (bool bThere : {false, true}) {
    if (bThere) CopyPictures({cells[0].szFile, cells[1].szFile});
    Show();
    ASSERT_EQ(Grid().GetRowCount(), 4);
    for (const auto& cell : cells) {
      for (int r = 1; r < 4; r++) {
        SCOPED_TRACE(::testing::Message() << cell.szFile << (bThere ? " there" : " missing") << ", row " << r);
        const CString szPicture = Grid().GetItemPicture(r, cell.nCol);
        if (bThere) {
          EXPECT_EQ(szPicture.Mid(szPicture.ReverseFind(L'\\') + 1), CString(cell.szFile));
        } else {
          EXPECT_EQ(szPicture, L"");
          EXPECT_EQ(Grid().GetItemText(r, cell.nCol), cell.szTextWithout);
        }
      }
    }
  }
}

TEST_F(ControllerPageTest, NothingToRebuildWithoutPipingPageProjectOrSystems) {
  Grid().SetRowCount(3);
  g_pDrawingDlg = nullptr;
  Project();
  Show();
  EXPECT_EQ(Grid().GetRowCount(), 3);
  g_pDrawingDlg = &m_drawing;
  Show();
  EXPECT_EQ(Grid().GetRowCount(), 1);
  EXPECT_EQ(m_pPage->m_CenGrid.GetRowCount(), 1 + Catalogue().m_ZPNArray.GetSize());
}

// Units stand grouped by zone in numeric order, and the zone's cells merge.
TEST_F(ControllerPageTest, RowsAreGroupedByZoneNumberInNumericOrder) {
  CUnitSystem* pSystem = AddSystem(Project(), L"S1", SeriesKind::Recovery, {L"HRX-224"}, 3);
  std::vector<CInUnitMap*> units = Indoors(*pSystem);
  const int zones[] = {10, 2, 10};
  for (size_t i = 0; i < units.size(); i++) {
    units[i]->m_nControlZoneNo = zones[i];
    units[i]->SetNo(static_cast<int>(i + 1));
  }
  Show();
  ASSERT_EQ(Grid().GetRowCount(), 4);
  EXPECT_EQ(Grid().GetItemData(1, 5), reinterpret_cast<LPARAM>(units[1]));
  EXPECT_EQ(Grid().GetItemData(2, 5), reinterpret_cast<LPARAM>(units[0]));
  EXPECT_EQ(Grid().GetItemData(3, 5), reinterpret_cast<LPARAM>(units[2]));
  EXPECT_TRUE(Grid().GetItemText(1, 1).Right(2) == L"-2");
  EXPECT_EQ(Grid().GetMergedRange(2, 1), CCellRange(2, 1, 3, 1));
  EXPECT_FALSE(Grid().IsMergedCell(1, 1));
}

// Enter copies the selected row's legacy controller to the unit of the next
// row as the grid shows it (not the project's unit at that position), and the
// last row continues with row 1.
TEST_F(ControllerPageTest, EnterCopiesTheControllerToTheNextRowsOwnUnit) {
  CUnitSystem* pSystem = AddSystem(Project(), L"S1", SeriesKind::Recovery, {L"HRX-224"}, 2);
  std::vector<CInUnitMap*> units = Indoors(*pSystem);
  units[0]->m_nControlZoneNo = 10;
  units[1]->m_nControlZoneNo = 2;
  Show();
  ASSERT_EQ(m_pPage->GetSelectInUnitMap(1), units[1]);
  units[1]->m_szControlModel = L"WRC-10";
  units[1]->m_bDrawControlModel = 1;
  units[0]->m_szControlModel.Empty();
  Grid().SetFocusCell(1, 1);
  MSG msg{};
  msg.hwnd = Grid().GetSafeHwnd();
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_RETURN;
  EXPECT_TRUE(m_pPage->PreTranslateMessage(&msg));
  EXPECT_EQ(units[0]->m_szControlModel, L"WRC-10");
  EXPECT_EQ(units[0]->m_bDrawControlModel, 1);
  EXPECT_EQ(Grid().GetItemText(2, 7), L"WRC-10");
  EXPECT_EQ(Grid().GetFocusCell().y, 2);
  // From the last row Enter goes on with row 1.
  units[0]->m_szControlModel = L"IRC-02";
  msg.message = WM_KEYDOWN;
  EXPECT_TRUE(m_pPage->PreTranslateMessage(&msg));
  EXPECT_EQ(units[1]->m_szControlModel, L"IRC-02");
  EXPECT_EQ(Grid().GetFocusCell().y, 1);
  // Escape never closes the page.
  msg.wParam = VK_ESCAPE;
  EXPECT_TRUE(m_pPage->PreTranslateMessage(&msg));
}

// Types a text into a cell through the grid's editor and ends the edit as
// Enter does.
void TypeIntoCell(CGridCtrl& grid, int nRow, int nCol, const wchar_t* szText) {
  ASSERT_TRUE(grid.EditCell(nRow, nCol));
  CWnd* pEdit = grid.GetDlgItem(IDC_INPLACE_CONTROL);
  ASSERT_NE(pEdit, nullptr);
  pEdit->SetWindowText(szText);
  grid.EndEditing();
}

int ProjectQuantity(const CString& szModel) {
  HController entry;
  return g_pProject->m_CenterControlGroup.FindHControllerByModel(szModel, entry) ? entry.m_nNum : -1;
}

// Checking a central controller chooses it with quantity 1 (and its associated
// models); unchecking drops it; checking again gives 1, not the old quantity.
TEST_F(ControllerPageTest, CentralClicksChooseDropAndChooseAgainWithQuantityOne) {
  AddSystem(Project(), L"S1", SeriesKind::Recovery, {L"HRX-224"}, 1);
  Show();
  CGridCtrl& cen = m_pPage->m_CenGrid;
  const CString szModel = cen.GetItemText(1, 2);
  ASSERT_FALSE(IsChecked(cen, 1));
  ASSERT_TRUE(port::user::ClickCell(&cen, 1, 0));
  EXPECT_TRUE(IsChecked(cen, 1));
  EXPECT_EQ(cen.GetItemText(1, 3), L"1");
  EXPECT_EQ(ProjectQuantity(szModel), 1);
  TypeIntoCell(cen, 1, 3, L"4");
  EXPECT_EQ(ProjectQuantity(szModel), 4);
  ASSERT_TRUE(port::user::ClickCell(&cen, 1, 0));
  EXPECT_FALSE(IsChecked(cen, 1));
  EXPECT_EQ(cen.GetItemText(1, 3), L"0");
  EXPECT_TRUE(cen.GetItemState(1, 3) & GVIS_READONLY);
  EXPECT_LE(ProjectQuantity(szModel), 0);
  ASSERT_TRUE(port::user::ClickCell(&cen, 1, 0));
  EXPECT_EQ(cen.GetItemText(1, 3), L"1");
  EXPECT_EQ(ProjectQuantity(szModel), 1);
  // A header click changes nothing.
  ASSERT_TRUE(port::user::ClickCell(&cen, 0, 0));
  EXPECT_EQ(ProjectQuantity(szModel), 1);
}

// A click on a row's name or note (columns 4 and 5) leaves the row's tick as
// it was, in the central grid as in the BMS grid: an unticked row stays
// unticked without a quantity, a ticked one keeps its tick and its quantity.
// The project holds what the grid shows, saved and read back too.
TEST_F(ControllerPageTest, ClicksOnANameOrNoteLeaveTheTickAsItWas) {
  AddSystem(Project(), L"S1", SeriesKind::Recovery, {L"HRX-224"}, 1);
  Show();
  struct Step {
    const char* szWhat;
    bool bTick;                 // a click on the tick first
    const wchar_t* szQuantity;  // then typed; null: none
    bool bTicked;               // the row after the clicks on its name and note
    const wchar_t* szShown;     // its quantity cell
    int nProject;               // its quantity in the project; 0: not held
  };
  const Step steps[] = {
      {"unticked", false, nullptr, false, L"0", 0},
      {"ticked with 3", true, L"3", true, L"3", 3},
  };
  // (The BMS grid first: a central controller chosen chooses its gateway too.)
  std::vector<std::pair<CString, int>> held;
  for (CGridCtrl* pGrid : {&m_pPage->m_NetGrid, &m_pPage->m_CenGrid}) {
    CGridCtrl& grid = *pGrid;
    int nRow = 1;
    while (nRow < grid.GetRowCount() && grid.GetRowHeight(nRow) == 0) nRow++;
    ASSERT_LT(nRow, grid.GetRowCount());
    const CString szModel = grid.GetItemText(nRow, 2);
    SCOPED_TRACE(testsupport::Utf8(szModel));
    for (const Step& step : steps) {
      SCOPED_TRACE(step.szWhat);
      if (step.bTick) {
        ASSERT_TRUE(grid.EnsureVisible(nRow, 0));
        ASSERT_TRUE(port::user::ClickCell(&grid, nRow, 0));
      }
      if (step.szQuantity != nullptr) TypeIntoCell(grid, nRow, 3, step.szQuantity);
      for (int nCol : {4, 5}) {
        // Scrolled to, as a person scrolls the narrow grid to read them.
        ASSERT_TRUE(grid.EnsureVisible(nRow, nCol));
        CRect rcCell, rcClient;
        ASSERT_TRUE(grid.GetCellRect(nRow, nCol, &rcCell));
        grid.GetClientRect(&rcClient);
        ASSERT_TRUE(rcClient.PtInRect(rcCell.CenterPoint())) << nCol;
        ASSERT_TRUE(port::user::ClickCell(&grid, nRow, nCol)) << nCol;
        EXPECT_EQ(IsChecked(grid, nRow), step.bTicked) << nCol;
        EXPECT_EQ(grid.GetItemText(nRow, 3), CString(step.szShown)) << nCol;
        EXPECT_EQ(std::max(0, ProjectQuantity(szModel)), step.nProject) << nCol;
      }
    }
    held.emplace_back(szModel, 3);
  }
  const CString szPath = m_folder.Win("ticks.vrf");
  ASSERT_EQ(Project().SaveProjectToFile(szPath), 1);
  CProject reopened;
  ASSERT_EQ(reopened.OpenProjectData(szPath), 1);
  for (const auto& [szModel, nNum] : held) {
    HController entry;
    ASSERT_TRUE(reopened.m_CenterControlGroup.FindHControllerByModel(szModel, entry)) << testsupport::Utf8(szModel);
    EXPECT_EQ(entry.m_nNum, nNum);
    EXPECT_TRUE(entry.m_bCheck);
  }
}

// A typed quantity must be a whole number: anything else is refused with a
// box that names the column and its range, and the cell keeps its number; 0
// is taken and unticks the row, as the project (which drops it) and the page
// shown again have it; a click on its name leaves it so. The picture box
// shows the connection of the chosen gateway only.
TEST_F(ControllerPageTest, TypedQuantitiesTakeWholeNumbersOnly) {
  AddSystem(Project(), L"S1", SeriesKind::Recovery, {L"HRX-224"}, 1);
  Show();
  CGridCtrl& net = m_pPage->m_NetGrid;
  auto connection = [this] { return testsupport::Utf8(m_pPage->m_PicGrid2.GetItemPicture(0, 0)); };
  const CString szModel = net.GetItemText(1, 2);
  ASSERT_TRUE(port::user::ClickCell(&net, 1, 0));
  EXPECT_NE(connection().find("GTW_LINK.bmp"), std::string::npos) << connection();
  TypeIntoCell(net, 1, 3, L"2");
  ASSERT_EQ(ProjectQuantity(szModel), 2);
  const CString szRange = L"\nQuantity takes a whole number from 0 to 999.";
  const struct {
    const wchar_t* szText;
    CString szBox;
  } bad[] = {{L"abc", L"\"abc\" is not a number." + szRange}, {L"-3", L"-3 is outside the range." + szRange},
             {L"1.5", L"1.5 is not a whole number." + szRange},   {L"x2", L"\"x2\" is not a number." + szRange},
             {L"", L"Nothing was typed." + szRange},            {L"-", L"\"-\" is not a number." + szRange},
             {L"1e400", L"\"1e400\" is not a number." + szRange}, {L"1000", L"1000 is outside the range." + szRange}};
  for (const auto& b : bad) {
    SCOPED_TRACE(CStringA(b.szText).GetString());
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    TypeIntoCell(net, 1, 3, b.szText);
    EXPECT_TRUE(numberfields::Settle());
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].strText, b.szBox);
    EXPECT_EQ(net.GetItemText(1, 3), L"2");
    EXPECT_EQ(ProjectQuantity(szModel), 2);
    EXPECT_EQ(Catalogue().GetControlStyle(szModel).m_nNum, 2);
  }
  TypeIntoCell(net, 1, 3, L"999");
  EXPECT_EQ(ProjectQuantity(szModel), 999);
  TypeIntoCell(net, 1, 3, L"0");
  EXPECT_FALSE(IsChecked(net, 1));
  EXPECT_LE(ProjectQuantity(szModel), 0);
  EXPECT_EQ(connection(), "");
  ASSERT_TRUE(net.EnsureVisible(1, 4));  // the name, scrolled to in the narrow grid
  ASSERT_TRUE(port::user::ClickCell(&net, 1, 4));
  EXPECT_FALSE(IsChecked(net, 1));
  EXPECT_LE(ProjectQuantity(szModel), 0);
  Show();
  EXPECT_FALSE(IsChecked(net, 1));
  EXPECT_EQ(net.GetItemText(1, 3), L"0");
  EXPECT_EQ(connection(), "");
  // One click on its tick chooses it again, with 1.
  ASSERT_TRUE(net.EnsureVisible(1, 0));
  ASSERT_TRUE(port::user::ClickCell(&net, 1, 0));
  EXPECT_TRUE(IsChecked(net, 1));
  EXPECT_EQ(ProjectQuantity(szModel), 1);
}

// A double click on "GC" opens the chooser for the zone's controller unit
// when the unit shares its zone, and nothing for a unit alone in its zone.
TEST_F(ControllerPageTest, GroupControllerDoubleClickOpensTheChooserForTheZone) {
  CUnitSystem* pSystem = AddSystem(Project(), L"S1", SeriesKind::Recovery, {L"HRX-224"}, 3);
  std::vector<CInUnitMap*> units = Indoors(*pSystem);
  units[0]->m_nControlZoneNo = 1;
  units[1]->m_nControlZoneNo = 1;
  units[2]->m_nControlZoneNo = 2;
  Show();
  port::CScriptedResponder script;
  CInUnitMap* pChooserUnit = nullptr;
  script.OnDialog(IDD_WIRE_CONTROLLER, [&](port::CModalRequest& r) {
    pChooserUnit = static_cast<CWireControllerDlg*>(r.pWnd)->m_pInUnitMap;
    return port::CModalReply(IDCANCEL);
  });
  NM_GRIDVIEW nm{};
  nm.hdr.hwndFrom = Grid().GetSafeHwnd();
  nm.hdr.idFrom = IDC_GRID_IDU_CONTROLLER;
  nm.hdr.code = NM_DBLCLK;
  nm.iRow = 2;
  nm.iColumn = 7;
  m_pPage->SendMessage(WM_NOTIFY, IDC_GRID_IDU_CONTROLLER, reinterpret_cast<LPARAM>(&nm));
  EXPECT_EQ(pChooserUnit, units[1]->FindZoneControllerUnit());
  EXPECT_NE(pChooserUnit, nullptr);
  // The unit alone in zone 2: nothing opens.
  nm.iRow = 3;
  m_pPage->SendMessage(WM_NOTIFY, IDC_GRID_IDU_CONTROLLER, reinterpret_cast<LPARAM>(&nm));
  EXPECT_EQ(script.Shown().size(), 1u);
}

// The right-click menu of the indoor-unit grid offers "Copy to" alone, and
// none outside the rows.
TEST_F(ControllerPageTest, UnitGridMenuHoldsCopyToAlone) {
  AddSystem(Project(), L"S1", SeriesKind::Recovery, {L"HRX-224"}, 1);
  Show();
  port::CScriptedResponder script;
  script.OnPopupMenu(0);
  NM_GRIDVIEW nm{};
  nm.hdr.hwndFrom = Grid().GetSafeHwnd();
  nm.hdr.idFrom = IDC_GRID_IDU_CONTROLLER;
  nm.hdr.code = NM_RCLICK;
  nm.iRow = 0;
  m_pPage->SendMessage(WM_NOTIFY, IDC_GRID_IDU_CONTROLLER, reinterpret_cast<LPARAM>(&nm));
  EXPECT_TRUE(script.Shown().empty());
  nm.iRow = 1;
  m_pPage->SendMessage(WM_NOTIFY, IDC_GRID_IDU_CONTROLLER, reinterpret_cast<LPARAM>(&nm));
  ASSERT_EQ(script.Shown().size(), 1u);
  const auto& menu = script.Shown()[0].menu;
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_EQ(menu[0].strText, L"Copy to");
  EXPECT_EQ(menu[0].nID, static_cast<UINT>(ID_UNITGRID_COPY_TO));
}

// Groups of an all-Brio project: New appends on OK only; Delete asks and
// Cancel keeps the group.
TEST_F(ControllerPageTest, GroupCommandsNewAndDeleteWithItsQuestion) {
  AddSystem(Project(), L"B1", SeriesKind::Brio, {L"HPX-224"}, 1);
  Show();
  port::CScriptedResponder script;
  script.OnDialog(IDD_CENTER_CONTROLLER, IDCANCEL);
  m_pPage->SendMessage(WM_COMMAND, ID_CENTCONTROLLER_NEWGROUPS);
  EXPECT_EQ(g_pProject->m_CenterControllers.GetSize(), 0);
  auto* pGroup = new CCenterControlGroup;
  pGroup->m_szGroupName = L"G1";
  g_pProject->m_CenterControllers.Add(pGroup);
  pGroup->AddUnitSystem(g_pProject->m_ArrayUnitSystem[0]);
  m_pPage->ShowNewCenterController();
  HTREEITEM hRoot = m_pPage->m_TreeList.GetRootItem();
  EXPECT_EQ(m_pPage->m_TreeList.GetItemText(m_pPage->m_TreeList.GetChildItem(hRoot)), L"B1");
  EXPECT_TRUE(m_pPage->m_TreeList.IsExpanded(hRoot));
  EXPECT_TRUE(testsupport::SavePicture(m_pPage.get(), "controller-page-brio.png"));
  // Delete works on the group of a selected system item too.
  ASSERT_TRUE(m_pPage->m_TreeList.SelectItem(m_pPage->m_TreeList.GetChildItem(hRoot)));
  script.OnMessageBox(IDCANCEL);
  m_pPage->SendMessage(WM_COMMAND, ID_CENTCONTROLLER_DELETEGROUPS);
  EXPECT_EQ(g_pProject->m_CenterControllers.GetSize(), 1);
  script.OnMessageBox(IDOK);
  m_pPage->SendMessage(WM_COMMAND, ID_CENTCONTROLLER_DELETEGROUPS);
  EXPECT_EQ(g_pProject->m_CenterControllers.GetSize(), 0);
  EXPECT_EQ(m_pPage->m_TreeList.GetCount(), 0);
  ASSERT_EQ(script.Shown().size(), 3u);
  EXPECT_EQ(script.Shown()[1].strText, L"Do you want to delete G1?");
}

// The picture list stacks its pictures (30 pixels high when built, 36 after
// new files), applies a pick to the page's rows and hides on focus loss.
TEST_F(ControllerPageTest, PictureListStacksPicksAndHides) {
  CUnitSystem* pSystem = AddSystem(Project(), L"S1", SeriesKind::Recovery, {L"HRX-224"}, 2);
  Show();
  ASSERT_GE(Catalogue().m_ControllerArray.GetSize(), 2);
  CStringArray arFiles;
  for (const char* szName : {"CCM.bmp", "GTW.bmp", "CCM_LINK.bmp"}) arFiles.Add(m_folder.Win(std::string("pic/") + szName));
  CControlPicListDlg list(arFiles, m_pPage.get());
  list.m_FileNameAr.Append(arFiles);
  ASSERT_TRUE(list.Create(IDD_CONTROL_PIC_LIST, m_pPage.get()));
  auto check = [&](int h) {
    list.ShowWindow(SW_HIDE);
    list.ShowWindow(SW_SHOW);
    ASSERT_EQ(list.m_PictureArray.GetSize(), 3);
    for (int i = 0; i < 3; i++) {
      CRect rc;
      list.m_PictureArray[i]->GetWindowRect(&rc);
      list.ScreenToClient(&rc);
      EXPECT_EQ(rc.top, h * i) << i;
      EXPECT_EQ(rc.Height(), h) << i;
    }
    CRect rcList;
    list.GetWindowRect(&rcList);
    EXPECT_EQ(rcList.Height(), 3 * h);
  };
  check(30);
  list.UpdateFileNameAr(arFiles);
  check(36);
  EXPECT_TRUE(testsupport::SavePicture(&list, "controller-picture-list.png"));

  // A pick of the second picture applies catalogue record 1 to rows 1 to 2.
  list.m_nStartRow = 1;
  list.m_nEndRow = 2;
  CPictureStatic* pSecond = list.m_PictureArray[1];
  pSecond->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  pSecond->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  const CString szModel = Catalogue().m_ControllerArray[1].m_szModel;
  for (CInUnitMap* pUnit : Indoors(*pSystem)) EXPECT_EQ(pUnit->m_szControlModel, szModel);
  EXPECT_EQ(Grid().GetItemText(2, 7), szModel);
  EXPECT_FALSE(list.IsWindowVisible());

  // Losing the focus hides the list and stores nothing.
  for (CInUnitMap* pUnit : Indoors(*pSystem)) pUnit->m_szControlModel.Empty();
  list.ShowWindow(SW_SHOW);
  list.SendMessage(WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(list.IsWindowVisible());
  for (CInUnitMap* pUnit : Indoors(*pSystem)) EXPECT_EQ(pUnit->m_szControlModel, L"");
  list.DestroyWindow();
}

// A list without files has no pictures and nothing to show: shown, it hides
// again instead of standing as a strip of one pixel; given files again, it
// shows them.
TEST_F(ControllerPageTest, PictureListWithoutFilesShowsNothing) {
  Show();
  CStringArray arNone;
  CControlPicListDlg list(arNone, m_pPage.get());
  ASSERT_TRUE(list.Create(IDD_CONTROL_PIC_LIST, m_pPage.get()));
  for (int nRound = 0; nRound < 2; ++nRound) {
    list.ShowWindow(SW_SHOW);
    port::PumpMessages();
    EXPECT_EQ(list.m_PictureArray.GetSize(), 0) << nRound;
    EXPECT_FALSE(list.IsWindowVisible()) << nRound;
    list.UpdateFileNameAr(arNone);
  }
  CStringArray arFiles;
  arFiles.Add(m_folder.Win("pic/CCM.bmp"));
  list.UpdateFileNameAr(arFiles);
  list.ShowWindow(SW_SHOW);
  port::PumpMessages();
  EXPECT_TRUE(list.IsWindowVisible());
  CRect rcList;
  list.GetWindowRect(&rcList);
  EXPECT_EQ(rcList.Height(), 36);
  list.DestroyWindow();
}

// Resting the mouse on a central model's picture shows its picture and notice
// in the page's hint window; leaving the column hides it.
TEST_F(ControllerPageTest, HoverHintShowsTheModelsPictureAndNotice) {
  AddSystem(Project(), L"S1", SeriesKind::Recovery, {L"HRX-224"}, 1);
  Show();
  CGridCtrl& cen = m_pPage->m_CenGrid;
  const CString szModel = cen.GetItemText(1, 2);
  CRect rc;
  ASSERT_TRUE(cen.GetCellRect(1, 1, &rc));
  ASSERT_TRUE(port::user::Mouse(&cen, WM_MOUSEMOVE, rc.CenterPoint()));
  EXPECT_TRUE(m_pPage->m_InfoTip.IsWindowVisible());
  EXPECT_EQ(m_pPage->m_InfoTip.GetText(), Catalogue().GetNoticeInfo(szModel));
  EXPECT_EQ(m_pPage->m_InfoTip.GetTipBitmap(), Catalogue().GetBmpFile_(szModel));
  EXPECT_TRUE(testsupport::SavePicture(m_pPage.get(), "controller-page-hint.png"));
  ASSERT_TRUE(cen.GetCellRect(1, 3, &rc));
  ASSERT_TRUE(port::user::Mouse(&cen, WM_MOUSEMOVE, rc.CenterPoint()));
  EXPECT_FALSE(m_pPage->m_InfoTip.IsWindowVisible());
}

// The legacy controller of rows: SaveControlModel applies a catalogue record to
// a range of rows and stops at a row without a unit or a record outside the
// list; DelControlModel clears the zone's controller unit.
TEST_F(ControllerPageTest, LegacyControllerIsSavedToRowsAndDeletedForTheZone) {
  CUnitSystem* pSystem = AddSystem(Project(), L"S1", SeriesKind::Recovery, {L"HRX-224"}, 3);
  std::vector<CInUnitMap*> units = Indoors(*pSystem);
  for (CInUnitMap* pUnit : units) pUnit->m_nControlZoneNo = 1;
  Show();
  ASSERT_EQ(Grid().GetRowCount(), 4);
  for (CInUnitMap* pUnit : units) pUnit->m_szControlModel.Empty();  // the default the show gave
  const CControlStyle& rec = Catalogue().m_ControllerArray[0];
  m_pPage->SaveControlModel(1, 2, static_cast<int>(Catalogue().m_ControllerArray.GetSize()));  // no such record
  for (CInUnitMap* pUnit : units) EXPECT_EQ(pUnit->m_szControlModel, L"");
  m_pPage->SaveControlModel(2, 9, 0);  // rows past the last have no unit
  EXPECT_EQ(m_pPage->GetSelectInUnitMap(1)->m_szControlModel, L"");
  EXPECT_EQ(m_pPage->GetSelectInUnitMap(2)->m_szControlModel, rec.m_szModel);
  EXPECT_EQ(m_pPage->GetSelectInUnitMap(3)->m_szControlModel, rec.m_szModel);
  EXPECT_EQ(Grid().GetItemText(3, 7), rec.m_szModel);

  CInUnitMap* pZoneUnit = units[0]->FindZoneControllerUnit();
  ASSERT_NE(pZoneUnit, nullptr);
  pZoneUnit->m_szControlModel = rec.m_szModel;
  pZoneUnit->m_bDrawControlModel = 1;
  Controller legacy;
  legacy.m_szControlModel = rec.m_szModel;
  pZoneUnit->ControllAr.Add(legacy);
  m_pPage->DelControlModel(0);  // the header row: nothing
  EXPECT_EQ(pZoneUnit->m_szControlModel, rec.m_szModel);
  m_pPage->DelControlModel(3);
  EXPECT_EQ(pZoneUnit->m_szControlModel, L"");
  EXPECT_EQ(pZoneUnit->m_bDrawControlModel, 0);
  EXPECT_EQ(pZoneUnit->ControllAr.GetSize(), 0);
  EXPECT_EQ(Grid().GetItemText(3, 7), L"");
  // The zone's controller unit now lacks its controller: the check says so.
  EXPECT_EQ(m_pPage->JusticeUnitSystemRight(), 0);
}

}  // namespace
